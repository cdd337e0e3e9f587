#include "win32/Application.h"

#include "win32/Dialogs.h"

#include <algorithm>
#include <commctrl.h>
#include <vector>

namespace zarkel {

struct ModalState {
    HWND modal = nullptr;
    std::vector<HWND> disabled;
};

namespace {

HINSTANCE g_instance = nullptr;
bool g_terminated = false;
std::string g_title;
std::vector<HWND> g_keyboardWindows;
std::function<void()> g_keyListener;
std::function<void()> g_modalListener;
int g_modalDepth = 0;

bool isKeyboardWindow(HWND window) {
    return std::find(g_keyboardWindows.begin(), g_keyboardWindows.end(), window) !=
           g_keyboardWindows.end();
}

// Keys go to the window they belong to as in a dialog: Tab and Shift+Tab
// move the focus, Enter presses the default button, Esc the cancel one.
bool preTranslate(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
        return false;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && g_keyListener) {
        g_keyListener();
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root || !isKeyboardWindow(root)) {
        return false;
    }
    // Alt+F4 on a control goes to its window, which closes as it would
    // from its own keyboard, whichever control has the focus: some controls
    // (Wine's combo box) keep the key to themselves. The window's default
    // handling also sees that a key came with Alt, so releasing Alt does not
    // then open the system menu.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && msg.hwnd != root) {
        msg.hwnd = root;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        return true;
    }
    return IsDialogMessageA(root, &msg);
}

void dispatch(MSG& msg) {
    if (!preTranslate(msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

BOOL CALLBACK collectEnabled(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<ModalState*>(param);
    if (window != state->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        state->disabled.push_back(window);
    }
    return TRUE;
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

void addKeyboardWindow(HWND window) {
    if (!isKeyboardWindow(window)) {
        g_keyboardWindows.push_back(window);
    }
}

void removeKeyboardWindow(HWND window) {
    g_keyboardWindows.erase(std::remove(g_keyboardWindows.begin(), g_keyboardWindows.end(), window),
                            g_keyboardWindows.end());
}

void setKeyListener(std::function<void()> listener) {
    g_keyListener = std::move(listener);
}

ModalState* beginModal(HWND modalWindow) {
    auto* state = new ModalState;
    state->modal = modalWindow;
    EnumThreadWindows(GetCurrentThreadId(), collectEnabled, reinterpret_cast<LPARAM>(state));
    for (HWND window : state->disabled) {
        EnableWindow(window, FALSE);
    }
    ++g_modalDepth;
    if (g_modalListener) {
        g_modalListener();
    }
    return state;
}

void endModal(ModalState* state) {
    for (auto it = state->disabled.rbegin(); it != state->disabled.rend(); ++it) {
        if (IsWindow(*it)) {
            EnableWindow(*it, TRUE);
        }
    }
    delete state;
    --g_modalDepth;
    if (g_modalListener) {
        g_modalListener();
    }
}

bool modalOpen() {
    return g_modalDepth > 0;
}

void setModalListener(std::function<void()> listener) {
    g_modalListener = std::move(listener);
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
