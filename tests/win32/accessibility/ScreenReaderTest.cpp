// Zarkel.exe as a screen reader meets it: from a process of its own, the
// windows read through AccessibleObjectFromWindow and the speed buttons and
// "OK" pressed through accDoDefaultAction, in a fresh folder of the prefix.
#include "AccessibleTree.h"
#include "forms/WindowLayout.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

using namespace accessible_tree;

// Tests the condition first and then sleeps for up to 20 ms or until a message arrives. Messages
// are dispatched meanwhile, because COM calls into this thread's apartment arrive that way. The
// unsigned subtraction survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool waitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }
    return true;
}

// Carries the question into the EnumWindows callback and the answer back out; found stays null
// when nothing matches.
struct Search {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    // All three must hold, so a window that exists but is still hidden does not count as open.
    if (process == search->process && IsWindowVisible(window) &&
        std::string(name) == search->className) {
        search->found = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of that class in the process.
HWND windowOf(DWORD process, const char* className) {
    Search search = {process, className, nullptr};
    // Enumerates the desktop of the calling thread, which is why SetUp moves this thread to the
    // desktop the program is started on.
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool isDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // The invalid value has all bits set and would pass the directory test, so it is ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Starts the program for each test in an empty folder and on a separate desktop, and clears both
// process and folder away afterwards.
class ScreenReader : public testing::Test {
protected:
    void SetUp() override {
        // A desktop of the test's own, made while this thread has no window
        // yet, for the reader and the program: windows on it belong to this
        // run's display whatever desktop the prefix's services started on.
        const std::string desktop = "zarkel-reader-" + std::to_string(GetCurrentProcessId());
        m_desktop = CreateDesktopA(desktop.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        ASSERT_TRUE(m_desktop);
        ASSERT_TRUE(SetThreadDesktop(m_desktop));
        // Follows the desktop switch, since a single-threaded apartment may create a hidden window
        // and SetThreadDesktop fails for a thread that owns one.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const char* program = std::getenv("ZARKEL_EXE");
        ASSERT_TRUE(program) << "ZARKEL_EXE names the program";
        // A path of the build machine: Wine shows its root as drive Z:.
        std::string path = program;
        if (!path.empty() && path[0] == '/') {
            // With the loop below, "/build/Zarkel.exe" becomes "Z:\build\Zarkel.exe".
            path = "Z:" + path;
        }
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // GetTempPathA ends its result with a backslash, so the name can follow directly. The
        // process id keeps simultaneous runs apart.
        m_folder = std::string(temp) + "zarkel-reader-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(m_folder.c_str(), nullptr));

        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.lpDesktop = const_cast<char*>(desktop.c_str());
        // The quotes keep a path with spaces together as the program name.
        std::string command = "\"" + path + "\"";
        // The new folder is the program's current directory, so the batch makes its directories
        // there.
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   m_folder.c_str(), &startup, &m_process))
            << path;
        ASSERT_TRUE(waitFor([this] { return windowOf(m_process.dwProcessId, "TForm1"); }, 30000));
        m_main = windowOf(m_process.dwProcessId, "TForm1");
    }

    // Also runs when an ASSERT in SetUp has failed, so the process may not exist yet.
    void TearDown() override {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(m_process.hProcess, 1);
                // Termination is not immediate, and the folder cannot be removed while it is the
                // current directory of a running process.
                WaitForSingleObject(m_process.hProcess, 10000);
            }
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
        for (const char* name : {"Dir1", "Dir2", "Dir3"}) {
            // Fails without harm for a directory that was not made. These go first because
            // RemoveDirectoryA removes an empty folder and no other.
            RemoveDirectoryA((m_folder + "\\" + name).c_str());
        }
        RemoveDirectoryA(m_folder.c_str());
        CoUninitialize();
    }

    // Waits up to 20 seconds and returns null if no such window became visible, so callers check
    // the result.
    HWND boxOpen(const char* className) {
        HWND box = nullptr;
        waitFor(
            [&] {
                box = windowOf(m_process.dwProcessId, className);
                return box != nullptr;
            },
            20000);
        return box;
    }

    HDESK m_desktop = nullptr;
    std::string m_folder;
    // Zeroed so that TearDown can tell from a null hProcess that nothing was started.
    PROCESS_INFORMATION m_process = {};
    HWND m_main = nullptr;
};

// Takes one session from start to end: read the window, run a batch, answer its box and leave. The
// button elements are fetched once and used until the end.
TEST_F(ScreenReader, ReadsTheMainWindowRunsABatchWithStartAndEndsWithExit) {
    const Element client = clientOf(m_main);
    ASSERT_TRUE(client.object);
    EXPECT_EQ(nameOf(client), "Zarkel");
    const std::vector<Element> children = childrenOf(client);
    // Must hold before the loop, which pairs child i with control i of the layout.
    ASSERT_EQ(children.size(), forms::mainWindowLayout.controlCount);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const forms::Control& control = forms::mainWindowLayout.controls[i];
        // Controls without an accessible name of their own are skipped here; their names are not
        // compared.
        if (control.accessibleName) {
            EXPECT_EQ(nameOf(children[i]), control.accessibleName) << control.name;
        }
    }
    const Element start = childNamed(client, "Start!");
    const Element exit = childNamed(client, "- EXIT -");
    const Element create = childNamed(client, "NEW...");
    for (const Element& button : {start, exit, create}) {
        ASSERT_TRUE(button.object);
        EXPECT_EQ(roleOf(button), ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(defaultActionOf(button), "Press");
    }

    // From empty, To 3: typed into the fields, then "Start!" pressed.
    HWND base = GetDlgItem(m_main, 1000 + int(forms::mainWindowLayout.find("Edit1") -
                                              forms::mainWindowLayout.begin()));
    // A control's id is 1000 plus its place in the layout. Edit3, the field "To", is the
    // thirteenth control, so its offset is 12 and its id 1012.
    HWND to = GetDlgItem(m_main, 1000 + int(forms::mainWindowLayout.find("Edit3") -
                                            forms::mainWindowLayout.begin()));
    ASSERT_TRUE(base && to);
    // WM_SETTEXT is one of the messages whose text Windows carries over to another process, so a
    // local pointer will do.
    SendMessageA(base, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Dir"));
    SendMessageA(to, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
    EXPECT_EQ(start.object->accDoDefaultAction(idOf(start)), S_OK);

    // "Done!" is read from the box and its "OK" pressed the same way.
    HWND box = boxOpen("TMessageForm");
    ASSERT_TRUE(box);
    {
        // The inner block releases the box's objects before the test waits for the box to go away.
        const Element boxClient = clientOf(box);
        ASSERT_TRUE(boxClient.object);
        EXPECT_EQ(roleOf(childNamed(boxClient, "Done!")), ROLE_SYSTEM_STATICTEXT);
        const Element ok = childNamed(boxClient, "OK");
        ASSERT_TRUE(ok.object);
        EXPECT_EQ(ok.object->accDoDefaultAction(idOf(ok)), S_OK);
    }
    // Accepts a box that was destroyed as well as one that was merely hidden.
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 10000));
    for (const char* name : {"Dir1", "Dir2", "Dir3"}) {
        EXPECT_TRUE(isDirectory(m_folder + "\\" + name)) << name;
    }

    // "- EXIT -" ends the program.
    EXPECT_EQ(exit.object->accDoDefaultAction(idOf(exit)), S_OK);
    // Waits on the process itself, so the test proves that the program ended and not just that its
    // window closed. TearDown then finds nothing to terminate.
    EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 20000), WAIT_OBJECT_0);
}

} // namespace
