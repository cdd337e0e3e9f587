// The key routing, and a form's part in it: the default button that follows
// the focus and the cancel button Esc presses.
#include "win32/KeyRouting.h"

#include "win32/LayoutWindow.h"

#include <utility>

namespace zarkel {

namespace {

using forms::ControlClass;

std::function<void()> g_keyListener;

} // namespace

void setKeyListener(std::function<void()> listener) {
    g_keyListener = std::move(listener);
}

bool routeKey(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) {
        return false;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && g_keyListener) {
        g_keyListener();
    }
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (!root) {
        return false;
    }
    // Alt+F4 on a control goes to its window, which closes as it would
    // from its own keyboard, whichever control has the focus: Wine's combo
    // box keeps the key to itself, where Windows' passes it on. The
    // window's default handling also sees that a key came with Alt, so
    // releasing Alt does not then open the system menu.
    if (msg.message == WM_SYSKEYDOWN && msg.wParam == VK_F4 && msg.hwnd != root) {
        msg.hwnd = root;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        return true;
    }
    return IsDialogMessageA(root, &msg) != FALSE;
}

int LayoutWindow::defaultButtonId() const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        const forms::Control& control = m_layout.controls[i];
        if (control.controlClass == ControlClass::TButton && control.isDefault) {
            return kFirstControlId + int(i);
        }
    }
    return 0;
}

void LayoutWindow::pressCancelButton() {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        const forms::Control& control = m_layout.controls[i];
        if (control.controlClass == ControlClass::TButton && control.isCancel) {
            clickButton(control);
            return;
        }
    }
}

void LayoutWindow::trackDefaultButton(HWND control, int code) {
    // The focused button is the one Enter presses; away from the buttons,
    // the form's default one. The dialog manager moves the default itself
    // only when Tab moves the focus, not when a click or a call does.
    if (control && code == BN_SETFOCUS) {
        SendMessageA(m_window, DM_SETDEFID, WPARAM(GetDlgCtrlID(control)), 0);
    } else if (control && code == EN_SETFOCUS) {
        SendMessageA(m_window, DM_SETDEFID, WPARAM(defaultButtonId()), 0);
    }
}

} // namespace zarkel
