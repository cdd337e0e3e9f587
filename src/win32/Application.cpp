#include "win32/Application.h"

#include "win32/Dialogs.h"
#include "win32/KeyRouting.h"
#include "win32/Toolkit.h"

#include <commctrl.h>

namespace zarkel {

namespace {

HINSTANCE g_instance = nullptr;
bool g_terminated = false;
std::string g_title;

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

} // namespace

void Initialize(HINSTANCE instance) {
    g_instance = instance;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    registerBoxClasses();
    forms::useToolkit(&windowToolkit());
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
    return !g_terminated;
}

void Run() {
    while (!g_terminated && HandleMessage()) {
    }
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
