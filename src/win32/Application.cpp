#include "win32/Application.h"

#include "rtl/Exceptions.h"
#include "win32/Dialogs.h"
#include "win32/KeyRouting.h"
#include "win32/SystemLibrary.h"
#include "win32/Toolkit.h"

#include <commctrl.h>
#include <exception>
#include <utility>

namespace zarkel {

namespace {

HINSTANCE g_instance = nullptr;
bool g_terminated = false;
std::string g_title;
bool g_startingUp = false;
bool g_startUpFailed = false;
std::function<void()> g_afterStartUp;

void dispatch(MSG& msg) {
    if (!routeKey(msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct ProgramWindowQuery {
    HWND window;
    bool found;
};

BOOL CALLBACK findProgramWindow(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<ProgramWindowQuery*>(param);
    if (window == query->window) {
        query->found = true;
        return FALSE;
    }
    return TRUE;
}

// A drive with no disk in it, or one not ready, fails the call that reads
// it and the program reports that in its own box: Windows is asked not to
// stop the program first with a question of its own about the disk.
void failCriticalErrorsQuietly() {
    SetErrorMode(SetErrorMode(0) | SEM_FAILCRITICALERRORS);
}

} // namespace

void Initialize(HINSTANCE instance) {
    failCriticalErrorsQuietly();
    keepCurrentDirectoryOutOfLibrarySearch();
    g_instance = instance;
    registerBoxClasses();
    forms::useToolkit(&windowToolkit());
}

void registerProgressClass() {
    // The one common control the windows use, in the progress window: the
    // library is loaded only for it, which the main window need not wait for.
    static const bool registered = [] {
        using Initialize = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto initialize =
            systemLibraryFunction<Initialize>("comctl32.dll", "InitCommonControlsEx");
        const INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_PROGRESS_CLASS};
        return initialize && initialize(&classes);
    }();
    (void)registered;
}

HINSTANCE instance() {
    return g_instance ? g_instance : GetModuleHandleA(nullptr);
}

void SetTitle(const std::string& title) {
    g_title = title;
}

std::string Title() {
    return g_title;
}

void Terminate() {
    // The flag stops loops that test it, while the posted WM_QUIT wakes a loop blocked in
    // GetMessage, which would otherwise sit until some other message came.
    g_terminated = true;
    PostQuitMessage(0);
}

bool Terminated() {
    return g_terminated;
}

void ProcessMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            g_terminated = true;
            // WM_QUIT is used up here and not posted again, so outer loops learn of it from the
            // flag; the rest of the queue is still drained.
            continue;
        }
        dispatch(msg);
    }
}

bool HandleMessage() {
    MSG msg;
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        g_terminated = true;
        return false;
    }
    dispatch(msg);
    // A handler run by dispatch may have called Terminate, so the flag is read again afterwards.
    return !g_terminated;
}

void Run() {
    while (!g_terminated) {
        MSG msg;
        if (g_afterStartUp && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            finishStartUp();
            continue;
        }
        if (!HandleMessage()) {
            break;
        }
    }
}

void BeginStartUp() {
    g_startingUp = true;
}

void afterStartUp(std::function<void()> work) {
    if (!g_startingUp) {
        work();
        return;
    }
    g_afterStartUp = std::move(work);
}

bool finishStartUp() {
    if (g_afterStartUp) {
        const std::function<void()> work = std::move(g_afterStartUp);
        g_afterStartUp = nullptr;
        try {
            work();
        } catch (const std::exception& error) {
            g_startUpFailed = true;
            showErrorBox(rtl::messageOf(error));
            Terminate();
        }
    }
    return !g_startUpFailed;
}

void Beep() {
    MessageBeep(0);
}

bool applicationActive() {
    // The thread's active window: none while another program is active.
    HWND active = GetActiveWindow();
    return active != nullptr && isProgramWindow(active);
}

bool isProgramWindow(HWND window) {
    ProgramWindowQuery query = {window, false};
    EnumThreadWindows(GetCurrentThreadId(), findProgramWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

} // namespace zarkel
