/*
 * Drives and reads windows from the thread that owns them. Two sets of globals carry state between
 * calls: whenOpen stores one pending action, which actionTick runs from a timer and actionDone
 * reports on; recordShownRects installs a hook that fills a map, which shownRect reads until
 * stopRecordingShownRects empties it. Keys and clicks are only posted, so they take effect when a
 * message loop next runs, such as the one in pump or waitFor.
 */
#include "Win32Support.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace win32_test {

namespace {

std::function<bool(HWND)> g_action;
std::string g_actionClass;
DWORD g_actionStart = 0;
DWORD g_actionTimeout = 0;
UINT_PTR g_actionTimer = 0;
bool g_actionDone = false;

HHOOK g_shownHook = nullptr;
std::map<HWND, RECT> g_shownRects;

LRESULT CALLBACK recordShown(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        // This hook is called after the window procedure has handled the message, so the window
        // already stands in its place. The count test keeps the first showing and ignores later
        // ones.
        if (call->message == WM_WINDOWPOSCHANGED &&
            (reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_SHOWWINDOW) &&
            g_shownRects.count(call->hwnd) == 0) {
            RECT rect;
            GetWindowRect(call->hwnd, &rect);
            g_shownRects[call->hwnd] = rect;
        }
    }
    return CallNextHookEx(g_shownHook, code, wParam, lParam);
}

// Carries the class name into the enumeration and the window found back out, through its single
// parameter.
struct FindQuery {
    const char* className;
    HWND found;
};

BOOL CALLBACK findWindow(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<FindQuery*>(param);
    if (IsWindowVisible(window) && classOf(window) == query->className) {
        query->found = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK actionTick(HWND, UINT, UINT_PTR, DWORD) {
    // KillTimer leaves timer messages already queued, so a tick can still arrive after the action
    // was cleared.
    if (!g_action) {
        return;
    }
    HWND window = findThreadWindow(g_actionClass.c_str());
    if (window) {
        // Taken out first: the action may run a loop of its own.
        std::function<bool(HWND)> action = g_action;
        if (action(window)) {
            g_action = nullptr;
            g_actionDone = true;
            KillTimer(nullptr, g_actionTimer);
            return;
        }
    }
    // Also reached when the window is open but the action keeps returning false. The unsigned
    // subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - g_actionStart > g_actionTimeout) {
        ADD_FAILURE() << "no " << g_actionClass << " came up, or it could not be handled";
        g_action = nullptr;
        KillTimer(nullptr, g_actionTimer);
        if (window) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
    }
}

} // namespace

void pump() {
    zarkel::ProcessMessages();
}

bool waitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        zarkel::ProcessMessages();
        if (done()) {
            return true;
        }
        if (GetTickCount() - start > timeoutMs) {
            return false;
        }
        // Wakes at the first message, or after 10 ms, so that a condition that changes without any
        // message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

HWND findThreadWindow(const char* className) {
    FindQuery query = {className, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), findWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

void whenOpen(const char* className, std::function<bool(HWND)> action, DWORD timeoutMs) {
    g_action = std::move(action);
    g_actionClass = className;
    g_actionStart = GetTickCount();
    g_actionTimeout = timeoutMs;
    g_actionDone = false;
    // With no window given, the system chooses the timer's id, and KillTimer needs the one
    // returned here.
    g_actionTimer = SetTimer(nullptr, 0, 20, actionTick);
}

bool actionDone() {
    return g_actionDone;
}

void pressKey(WPARAM key) {
    HWND focus = GetFocus();
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    // Bits 30 and 31 mark a key that was down and is now released; the low 1 is the repeat count.
    PostMessageA(focus, WM_KEYUP, key, LPARAM(0xC0000001u));
}

RECT shownRect(HWND window) {
    const auto found = g_shownRects.find(window);
    return found == g_shownRects.end() ? RECT{} : found->second;
}

void recordShownRects() {
    g_shownRects.clear();
    g_shownHook = SetWindowsHookExA(WH_CALLWNDPROCRET, recordShown, nullptr, GetCurrentThreadId());
}

void stopRecordingShownRects() {
    if (g_shownHook) {
        UnhookWindowsHookEx(g_shownHook);
        g_shownHook = nullptr;
    }
    g_shownRects.clear();
}

void postClick(HWND window, POINT point) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
}

void postDoubleClick(HWND window, POINT point) {
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
    // Takes the place of the second button down, as the system itself delivers a double-click.
    PostMessageA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
}

std::string textOf(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> text(std::size_t(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    return std::string(text.data(), std::size_t(copied > 0 ? copied : 0));
}

std::string classOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof(name));
    return name;
}

RECT rectInParent(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    // A null source window means the points are screen coordinates.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

POINT centre(const RECT& rect) {
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::string screenSize() {
    return std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
           std::to_string(GetSystemMetrics(SM_CYSCREEN));
}

void expectClientSize(HWND window, const RECT& outer, int width, int height) {
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right - client.left, width);
    EXPECT_EQ(client.bottom - client.top, height);
    // AdjustWindowRectEx grows this rectangle outwards from 0,0, so its left and top may turn
    // negative; only widths and heights are compared.
    RECT framed = {0, 0, width, height};
    AdjustWindowRectEx(&framed, DWORD(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongA(window, GWL_EXSTYLE)));
    EXPECT_EQ(outer.right - outer.left, framed.right - framed.left);
    EXPECT_EQ(outer.bottom - outer.top, framed.bottom - framed.top);
}

void expectCentred(const RECT& outer) {
    const std::string screen = screenSize();
    ASSERT_TRUE(screen == "1024x768" || screen == "1280x1024") << "a screen of " << screen;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1024 wide, a window 301 wide leaves 723, so its left edge is expected at 361.
    EXPECT_EQ(outer.left, (width - (outer.right - outer.left)) / 2) << "on a screen of " << screen;
    EXPECT_EQ(outer.top, (height - (outer.bottom - outer.top)) / 2) << "on a screen of " << screen;
}

} // namespace win32_test
