// Zarkel.exe as a screen reader meets it: from a process of its own, the
// windows read through AccessibleObjectFromWindow and the speed buttons and
// "OK" pressed through accDoDefaultAction, in a fresh folder of the prefix.
#include "FormLayout.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// One object of the tree and the child id within it.
struct Element {
    // Null means nothing was found. The pointer is borrowed: the reference belongs to the Objects
    // that kept it, so an Element must not outlive that Objects.
    IAccessible* object = nullptr;
    LONG id = CHILDID_SELF;
};

// Keeps the objects a test reads until it ends.
class Objects {
public:
    Objects() = default;
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;
    // Releases each kept pointer once per keep call. Copying is deleted because two holders would
    // release the same references twice.
    ~Objects() {
        for (IAccessible* object : m_objects) {
            object->Release();
        }
    }
    // Takes over a reference the caller already holds, without adding one. Null is passed through
    // unrecorded, so a failed lookup can be handed in directly.
    IAccessible* keep(IAccessible* object) {
        if (object) {
            m_objects.push_back(object);
        }
        return object;
    }

private:
    std::vector<IAccessible*> m_objects;
};

VARIANT idOf(const Element& element) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = element.id;
    return id;
}

// Takes ownership of the BSTR and frees it, so a caller must not use the string afterwards. Null
// gives an empty string.
std::string narrow(BSTR text) {
    if (!text) {
        return std::string();
    }
    const int size = int(SysStringLen(text));
    // The first call only measures. Because the size is passed explicitly, no terminating null is
    // counted: "OK" gives a length of 2 and a result of exactly two characters.
    const int length = WideCharToMultiByte(CP_ACP, 0, text, size, nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, size, result.data(), length, nullptr, nullptr);
    SysFreeString(text);
    return result;
}

std::string nameOf(const Element& element) {
    BSTR text = nullptr;
    return SUCCEEDED(element.object->get_accName(idOf(element), &text)) ? narrow(text)
                                                                        : std::string();
}

LONG roleOf(const Element& element) {
    VARIANT role;
    VariantInit(&role);
    // A role may also come back as a string, which VariantClear then frees. Both that and a failed
    // call are reported as -1.
    if (FAILED(element.object->get_accRole(idOf(element), &role)) || role.vt != VT_I4) {
        VariantClear(&role);
        return -1;
    }
    return role.lVal;
}

// Lists the direct children in the order the parent gives them. A child is either an object of its
// own, addressed as CHILDID_SELF, or a plain number that has meaning only together with the
// parent's object.
std::vector<Element> childrenOf(Objects& objects, const Element& parent) {
    std::vector<Element> children;
    LONG count = 0;
    if (FAILED(parent.object->get_accChildCount(&count)) || count <= 0) {
        return children;
    }
    std::vector<VARIANT> found(static_cast<std::size_t>(count));
    LONG obtained = 0;
    AccessibleChildren(parent.object, 0, count, found.data(), &obtained);
    // Goes by the number actually obtained, which may be lower than the count asked for.
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = found[std::size_t(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* object = nullptr;
            // QueryInterface adds a reference that goes to objects, while VariantClear below drops
            // the one held by the VARIANT. The kept pointer therefore stays valid after the clear.
            child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
            if (object) {
                children.push_back(Element{objects.keep(object), CHILDID_SELF});
            }
        } else if (child.vt == VT_I4) {
            // Shares the parent's pointer without a new reference, so it is not kept a second
            // time.
            children.push_back(Element{parent.object, child.lVal});
        }
        VariantClear(&child);
    }
    return children;
}

Element clientOf(Objects& objects, HWND window) {
    IAccessible* object = nullptr;
    AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                               reinterpret_cast<void**>(&object));
    return Element{objects.keep(object), CHILDID_SELF};
}

// The child of that name; no object when there is none.
Element childNamed(Objects& objects, const Element& parent, const std::string& name) {
    for (const Element& child : childrenOf(objects, parent)) {
        if (nameOf(child) == name) {
            return child;
        }
    }
    return Element{};
}

// Polls the condition until it holds or the timeout passes. It is tested before the first wait, so
// one that already holds returns at once.
bool waitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and
        // a current value of 0x10 give 32 ms.
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        // With no handles to wait for, this sleeps until a message arrives or 20 ms pass.
        // Dispatching messages matters because the thread is a single-threaded apartment, which
        // COM serves through its message queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }
    return true;
}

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
    if (process == search->process && IsWindowVisible(window) &&
        std::string(name) == search->className) {
        search->found = window;
        // Stops the enumeration at the first match. EnumWindows then returns FALSE too, so
        // windowOf goes by the found handle, which stays null without a match.
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of that class in the process.
HWND windowOf(DWORD process, const char* className) {
    Search search = {process, className, nullptr};
    EnumWindows(findWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool isDirectory(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass as a directory.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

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
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const char* program = std::getenv("ZARKEL_EXE");
        ASSERT_TRUE(program) << "ZARKEL_EXE names the program";
        // A path of the build machine: Wine shows its root as drive Z:.
        std::string path = program;
        // For example, /out/Zarkel.exe becomes Z:/out/Zarkel.exe and, after the loop,
        // Z:\out\Zarkel.exe.
        if (!path.empty() && path[0] == '/') {
            path = "Z:" + path;
        }
        for (char& c : path) {
            c = c == '/' ? '\\' : c;
        }
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "zarkel-reader-" + std::to_string(GetCurrentProcessId());
        // Fails if the folder already exists, so the run cannot start among leftovers.
        ASSERT_TRUE(CreateDirectoryA(m_folder.c_str(), nullptr));

        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        startup.lpDesktop = const_cast<char*>(desktop.c_str());
        // The quotes keep a path with spaces together, since no separate application name is
        // passed and the program is taken from the command line.
        std::string command = "\"" + path + "\"";
        ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   m_folder.c_str(), &startup, &m_process))
            << path;
        ASSERT_TRUE(waitFor([this] { return windowOf(m_process.dwProcessId, "TForm1"); }, 30000));
        m_main = windowOf(m_process.dwProcessId, "TForm1");
    }

    // The process has to end before the folder is removed, because the folder is its current
    // directory. RemoveDirectoryA deletes only empty directories, and its failure for names that
    // were not created is ignored.
    void TearDown() override {
        if (m_process.hProcess) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(m_process.hProcess, 1);
                WaitForSingleObject(m_process.hProcess, 10000);
            }
            CloseHandle(m_process.hThread);
            CloseHandle(m_process.hProcess);
        }
        for (const char* name : {"Dir1", "Dir2", "Dir3"}) {
            RemoveDirectoryA((m_folder + "\\" + name).c_str());
        }
        RemoveDirectoryA(m_folder.c_str());
        CoUninitialize();
    }

    // Waits up to 20 seconds for a visible window of that class and returns null if none appears.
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
    PROCESS_INFORMATION m_process = {};
    HWND m_main = nullptr;
};

TEST_F(ScreenReader, ReadsTheMainWindowRunsABatchWithStartAndEndsWithExit) {
    Objects objects;
    const Element client = clientOf(objects, m_main);
    ASSERT_TRUE(client.object);
    EXPECT_EQ(nameOf(client), "Zarkel");
    const std::vector<Element> children = childrenOf(objects, client);
    // The loop below pairs child i with control i, so the count must match and the children must
    // come in layout order. Controls without an accessibleName are not compared.
    ASSERT_EQ(children.size(), forms::Form1Layout.controlCount);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const forms::Control& control = forms::Form1Layout.controls[i];
        if (control.accessibleName) {
            EXPECT_EQ(nameOf(children[i]), control.accessibleName) << control.name;
        }
    }
    const Element start = childNamed(objects, client, "Start!");
    const Element exit = childNamed(objects, client, "- EXIT -");
    const Element create = childNamed(objects, client, "NEW...");
    for (const Element& button : {start, exit, create}) {
        ASSERT_TRUE(button.object);
        EXPECT_EQ(roleOf(button), ROLE_SYSTEM_PUSHBUTTON);
        BSTR action = nullptr;
        button.object->get_accDefaultAction(idOf(button), &action);
        EXPECT_EQ(narrow(action), "Press");
    }

    // From empty, To 3: typed into the fields, then "Start!" pressed.
    HWND base = GetDlgItem(
        m_main, 1000 + int(forms::Form1Layout.find("Edit1") - forms::Form1Layout.begin()));
    // Control ids are 1000 plus the index in the layout: a control at index 4 would have id 1004.
    HWND to = GetDlgItem(m_main,
                         1000 + int(forms::Form1Layout.find("Edit3") - forms::Form1Layout.begin()));
    ASSERT_TRUE(base && to);
    SendMessageA(base, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Dir"));
    SendMessageA(to, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("3"));
    EXPECT_EQ(start.object->accDoDefaultAction(idOf(start)), S_OK);

    // "Done!" is read from the box and its "OK" pressed the same way.
    HWND box = boxOpen("TMessageForm");
    ASSERT_TRUE(box);
    {
        // The inner scope releases the box's objects before the wait for the box to go away.
        Objects boxObjects;
        const Element boxClient = clientOf(boxObjects, box);
        ASSERT_TRUE(boxClient.object);
        EXPECT_EQ(roleOf(childNamed(boxObjects, boxClient, "Done!")), ROLE_SYSTEM_STATICTEXT);
        const Element ok = childNamed(boxObjects, boxClient, "OK");
        ASSERT_TRUE(ok.object);
        EXPECT_EQ(ok.object->accDoDefaultAction(idOf(ok)), S_OK);
    }
    // Closing may either destroy the window or merely hide it, and both count.
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 10000));
    // The base "Dir" with an empty From and a To of 3 gives Dir1 to Dir3 in the program's current
    // directory.
    for (const char* name : {"Dir1", "Dir2", "Dir3"}) {
        EXPECT_TRUE(isDirectory(m_folder + "\\" + name)) << name;
    }

    // "- EXIT -" ends the program.
    EXPECT_EQ(exit.object->accDoDefaultAction(idOf(exit)), S_OK);
    // The process handle is signalled once the program has ended, so TearDown has nothing left to
    // terminate.
    EXPECT_EQ(WaitForSingleObject(m_process.hProcess, 20000), WAIT_OBJECT_0);
}

} // namespace
