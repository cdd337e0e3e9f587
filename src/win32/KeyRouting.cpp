// The key routing, and a form's part in it: keeping the focus across
// activations, the default button and the buttons Enter and Esc press.
#include "win32/KeyRouting.h"

#include "win32/Form.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace zarkel {

namespace {

using forms::ControlClass;

std::vector<HWND> g_keyboardWindows;
std::function<void()> g_keyListener;

bool isKeyboardWindow(HWND window) {
    return std::find(g_keyboardWindows.begin(), g_keyboardWindows.end(), window) !=
           g_keyboardWindows.end();
}

} // namespace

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

bool routeKey(MSG& msg) {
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

void Form::saveFocus() {
    HWND focus = GetFocus();
    if (focus && IsChild(m_window, focus)) {
        // A combo box's focus may sit in a child window of its own.
        while (GetParent(focus) != m_window) {
            focus = GetParent(focus);
        }
        m_focus = focus;
    }
}

void Form::restoreFocus() {
    if (m_focus && IsWindow(m_focus) && IsWindowVisible(m_focus) && IsWindowEnabled(m_focus)) {
        SetFocus(m_focus);
    } else if (!m_focusChain.empty()) {
        m_focus = m_focusChain.front();
        SetFocus(m_focus);
    } else {
        SetFocus(m_window);
    }
}

int Form::keyButtonIndex(bool enter) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        const forms::Control& control = m_layout.controls[i];
        if (control.controlClass == ControlClass::TButton &&
            (enter ? control.isDefault : control.isCancel)) {
            return int(i);
        }
    }
    return -1;
}

void Form::pressKeyButton(bool enter) {
    const int index = keyButtonIndex(enter);
    if (index >= 0) {
        clickButton(m_layout.controls[index]);
    }
}

LRESULT Form::defaultButtonId() const {
    const int index = keyButtonIndex(true);
    return index < 0 ? 0 : MAKELRESULT(kFirstControlId + index, DC_HASDEFID);
}

void Form::trackDefaultButton(HWND control, int code) {
    // The focused button is the one Enter presses; away from the buttons,
    // the default one.
    if (control && code == BN_SETFOCUS) {
        makeDefaultButton(control);
    } else if (control && code == EN_SETFOCUS) {
        makeDefaultButton(nullptr);
    }
}

void Form::makeDefaultButton(HWND button) {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        const forms::Control& control = m_layout.controls[i];
        HWND window = m_controlWindows[i];
        if (control.controlClass != ControlClass::TButton || !window) {
            continue;
        }
        const bool isDefault = button ? window == button : control.isDefault;
        SendMessageA(window, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

} // namespace zarkel
