#include "win32/Progress.h"

#include "win32/Application.h"
#include "win32/Modality.h"

#include <commctrl.h>

TForm2* Form2 = nullptr;

namespace {

// Back on top once the box that has just closed has gone.
constexpr UINT kUpdateStaysOnTopMessage = WM_APP + 2;

} // namespace

TForm2::TForm2(HWND owner) : LayoutWindow(forms::progressWindowLayout) {
    build(owner, {});
    ProgressBar1 = controlWindow("ProgressBar1");
    zarkel::setModalListener([this] {
        if (zarkel::modalOpen()) {
            updateStaysOnTop();
        } else {
            PostMessageA(Handle(), kUpdateStaysOnTopMessage, 0, 0);
        }
    });
}

TForm2::~TForm2() {
    zarkel::setModalListener(nullptr);
}

void TForm2::Show() {
    m_hiddenWithMainWindow = false;
    m_applicationActive = true;
    showLayoutWindow(SW_SHOW);
    SetForegroundWindow(Handle());
    SetActiveWindow(Handle());
    updateStaysOnTop();
    // No control takes the keyboard: the window holds the focus itself.
    SetFocus(Handle());
}

void TForm2::Close() {
    m_hiddenWithMainWindow = false;
    ShowWindow(Handle(), SW_HIDE);
}

void TForm2::SetPosition(int value) {
    SendMessageA(ProgressBar1, PBM_SETPOS, WPARAM(value), 0);
}

int TForm2::Position() const {
    return int(SendMessageA(ProgressBar1, PBM_GETPOS, 0, 0));
}

void TForm2::hideWithMainWindow() {
    if (Visible()) {
        m_hiddenWithMainWindow = true;
        ShowWindow(Handle(), SW_HIDE);
    }
}

void TForm2::restoreWithMainWindow() {
    if (m_hiddenWithMainWindow) {
        m_hiddenWithMainWindow = false;
        ShowWindow(Handle(), SW_SHOWNOACTIVATE);
        updateStaysOnTop();
    }
}

LRESULT TForm2::handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // A close request (Alt+F4) only hides the window; the run goes on.
        Close();
        return 0;
    case WM_SHOWWINDOW:
        // The main window's minimising and restoring hide and show the
        // window here (hideWithMainWindow), not the system's own handling
        // of owned windows, which would bring it back after a run ended.
        if (lParam != 0) {
            return 0;
        }
        break;
    case kUpdateStaysOnTopMessage:
        m_applicationActive = zarkel::applicationActive();
        updateStaysOnTop();
        return 0;
    case WM_ACTIVATEAPP:
        m_applicationActive = wParam != FALSE;
        updateStaysOnTop();
        break;
    default:
        break;
    }
    return defaultMessage(message, wParam, lParam);
}

void TForm2::updateStaysOnTop() {
    const bool onTop = m_applicationActive && !zarkel::modalOpen();
    if (onTop == m_onTop) {
        return;
    }
    m_onTop = onTop;
    SetWindowPos(Handle(), onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
