// The hint of the drawn controls: one window for the whole program, shown
// below the pointer after it rests on a control with a hint, its pauses and
// states kept by forms::HintTiming.
#include "win32/Hint.h"

#include "forms/HintTiming.h"
#include "win32/Application.h"
#include "win32/LayoutWindow.h"
#include "win32/Modality.h"
#include "win32/StyleAndFonts.h"
#include "win32/WindowText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zarkel {

namespace {

// Below the pointer: the height of the pointer's picture.
constexpr int kHintBelowPointer = 20;

constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;

const char* const kHintClass = "THintWindow";

HWND g_hintWindow = nullptr;
LayoutWindow* g_hintOwner = nullptr;

HFONT hintFont() {
    static HFONT font = createSystemFont(SystemFont::Status);
    return font;
}

LRESULT CALLBACK hintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
        const std::string text = windowText(window);
        HGDIOBJ old = SelectObject(dc, hintFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        InflateRect(&client, -2, -1);
        DrawTextA(dc, text.c_str(), -1, &client,
                  DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void showHintWindow(const char* text, POINT pointer) {
    if (!g_hintWindow) {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_SAVEBITS;
        windowClass.lpfnWndProc = hintProc;
        windowClass.hInstance = instance();
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kHintClass;
        RegisterClassExA(&windowClass);
        g_hintWindow = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                       kHintClass, "", WS_POPUP | WS_BORDER, 0, 0, 0, 0, nullptr,
                                       nullptr, instance(), nullptr);
    }
    SetWindowTextA(g_hintWindow, text);
    HDC dc = GetDC(g_hintWindow);
    HGDIOBJ old = SelectObject(dc, hintFont());
    SIZE size = {};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(g_hintWindow, dc);
    RECT outer = {0, 0, size.cx + 4, size.cy + 2};
    AdjustWindowRectEx(&outer, WS_POPUP | WS_BORDER, FALSE, WS_EX_TOOLWINDOW);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Kept on the screen.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int left = std::max(0, std::min<int>(pointer.x, screenWidth - width));
    int top = pointer.y + kHintBelowPointer;
    if (top + height > screenHeight) {
        top = std::max<int>(0, pointer.y - height);
    }
    SetWindowPos(g_hintWindow, HWND_TOPMOST, left, top, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(g_hintWindow, nullptr, TRUE);
}

void hideHintWindow() {
    if (g_hintWindow && IsWindowVisible(g_hintWindow)) {
        ShowWindow(g_hintWindow, SW_HIDE);
    }
}

bool LayoutWindow::ownsHint() const {
    return g_hintOwner == this;
}

void LayoutWindow::releaseHint() {
    if (g_hintOwner == this) {
        hideHintWindow();
        g_hintOwner = nullptr;
    }
}

void LayoutWindow::cancelAnyHint() {
    if (LayoutWindow* owner = g_hintOwner) {
        owner->cancelHint();
    }
}

bool LayoutWindow::hintTimer(WPARAM timer) {
    if (timer == kHintShowTimer) {
        KillTimer(m_window, kHintShowTimer);
        showHint();
        return true;
    }
    if (timer == kHintHideTimer) {
        // Gone by itself; it comes back only when the pointer enters again.
        endHint(true);
        return true;
    }
    return false;
}

void LayoutWindow::hintPointerMoved(POINT point) {
    POINT screen = point;
    ClientToScreen(m_window, &screen);
    const Drawn* under = drawnAt(point, false);
    if (under && !under->control->hint) {
        under = nullptr;
    }
    if (under != m_hintControl) {
        if (m_hintControl) {
            cancelHint();
        }
        m_hintControl = under;
        m_pointer = screen;
        if (under) {
            startHintTimer(m_hint.entered(GetTickCount()));
        }
        return;
    }
    if (under && (screen.x != m_pointer.x || screen.y != m_pointer.y)) {
        m_pointer = screen;
        startHintTimer(m_hint.moved(GetTickCount()));
    }
}

void LayoutWindow::startHintTimer(int pause) {
    if (pause <= 0) {
        return;
    }
    if (g_hintOwner && g_hintOwner != this) {
        g_hintOwner->cancelHint();
    }
    // The owner hears of a click or key press from here on.
    g_hintOwner = this;
    SetTimer(m_window, kHintShowTimer, UINT(pause), nullptr);
}

void LayoutWindow::showHint() {
    if (!m_hint.rested(m_hintControl && Visible() && applicationActive() && !modalOpen())) {
        return;
    }
    if (g_hintOwner && g_hintOwner != this) {
        g_hintOwner->cancelHint();
    }
    g_hintOwner = this;
    showHintWindow(m_hintControl->control->hint, m_pointer);
    SetTimer(m_window, kHintHideTimer, UINT(forms::kHintHidePause), nullptr);
}

void LayoutWindow::cancelHint() {
    endHint(false);
}

void LayoutWindow::endHint(bool timeUp) {
    KillTimer(m_window, kHintShowTimer);
    KillTimer(m_window, kHintHideTimer);
    const DWORD now = GetTickCount();
    if (timeUp ? m_hint.timeUp(now) : m_hint.cancel(now)) {
        hideHintWindow();
    }
    if (g_hintOwner == this) {
        g_hintOwner = nullptr;
    }
}

} // namespace zarkel
