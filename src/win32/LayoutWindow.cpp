#include "win32/LayoutWindow.h"

#include "forms/Placement.h"
#include "win32/Accessibility.h"
#include "win32/Application.h"
#include "win32/Controls.h"
#include "win32/Dialogs.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zarkel {

namespace {

using forms::ControlClass;

} // namespace

void registerWindowClass(const char* className) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &LayoutWindow::WindowProc;
    // A dialog's extra bytes: a form whose controls take the keyboard ends
    // its procedure in DefDlgProc (KeyRouting.h).
    windowClass.cbWndExtra = DLGWINDOWEXTRA;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

LayoutWindow::LayoutWindow(const forms::WindowLayout& layout) : m_layout(layout) {}

LayoutWindow::~LayoutWindow() {
    releaseHint();
    if (m_window) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        RemovePropA(m_window, kTextHeightProperty);
        DestroyWindow(m_window);
    }
    for (HFONT font : m_ownFonts) {
        DeleteObject(font);
    }
    if (m_font) {
        DeleteObject(m_font);
    }
}

LRESULT CALLBACK LayoutWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* form = static_cast<LayoutWindow*>(create->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (message == WM_GETOBJECT) {
        if (const LRESULT object = answerWindowObject(window, wParam, lParam)) {
            return object;
        }
    } else if (message == WM_NCDESTROY) {
        forgetAccessible(window);
    }
    auto* form = reinterpret_cast<LayoutWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // The last guard: nothing raised in a handler leaves the procedure.
    try {
        return form->handleWindowMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
    }
    return 0;
}

LRESULT classMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto next = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_USERDATA));
    if (IsWindowUnicode(control)) {
        return next ? CallWindowProcW(next, control, message, wParam, lParam)
                    : DefWindowProcW(control, message, wParam, lParam);
    }
    return next ? CallWindowProcA(next, control, message, wParam, lParam)
                : DefWindowProcA(control, message, wParam, lParam);
}

// Nothing here asks the system for more than the window's own words: a
// procedure in front of a control's runs for every message the control
// gets, filling a list of a hundred thousand lines among them.
template <bool Wide>
LRESULT LayoutWindow::controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto next = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_GETOBJECT) {
        if (const LRESULT object = answerControlObject(window, wParam, lParam)) {
            return object;
        }
    } else if (HWND parent = GetParent(window)) {
        if (auto* form =
                reinterpret_cast<LayoutWindow*>(GetWindowLongPtrA(parent, GWLP_USERDATA))) {
            try {
                LRESULT result = 0;
                if (form->controlMessage(window, message, wParam, lParam, result)) {
                    return result;
                }
            } catch (const std::exception& error) {
                HandleException(error);
                return 0;
            } catch (...) {
                return 0;
            }
        }
    }
    if (!next) {
        return Wide ? DefWindowProcW(window, message, wParam, lParam)
                    : DefWindowProcA(window, message, wParam, lParam);
    }
    return Wide ? CallWindowProcW(next, window, message, wParam, lParam)
                : CallWindowProcA(next, window, message, wParam, lParam);
}

LRESULT CALLBACK LayoutWindow::ControlProcA(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    return controlProc<false>(window, message, wParam, lParam);
}

LRESULT CALLBACK LayoutWindow::ControlProcW(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    return controlProc<true>(window, message, wParam, lParam);
}

bool LayoutWindow::controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result) {
    if (m_fileControls.controlMessage(control, message, wParam, lParam, result)) {
        return true;
    }
    const forms::Control* table = controlOfId(GetDlgCtrlID(control));
    if (table && table->controlClass == ControlClass::TProgressBar) {
        return progressBlocksMessage(control, message, wParam, lParam, result);
    }
    return false;
}

HWND LayoutWindow::controlWindow(const char* name) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        if (std::strcmp(m_layout.controls[i].name, name) == 0) {
            return m_controlWindows[i];
        }
    }
    return nullptr;
}

RECT LayoutWindow::controlRect(const char* name) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        if (std::strcmp(m_layout.controls[i].name, name) == 0) {
            return m_rects[i];
        }
    }
    return RECT{};
}

const forms::Control* LayoutWindow::controlOfId(int id) const {
    const int index = id - kFirstControlId;
    if (index < 0 || std::size_t(index) >= m_layout.controlCount) {
        return nullptr;
    }
    return &m_layout.controls[index];
}

const Handler* LayoutWindow::eventHandler(const char* name) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        if (std::strcmp(m_layout.controls[i].name, name) == 0) {
            const auto found = m_handlers.find(int(i));
            return found == m_handlers.end() ? nullptr : &found->second;
        }
    }
    return nullptr;
}

bool LayoutWindow::Visible() const {
    return m_window && IsWindowVisible(m_window);
}

LRESULT LayoutWindow::handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultMessage(message, wParam, lParam);
}

void LayoutWindow::onCommand(int id, int code, HWND window) {
    if (m_fileControls.onCommand(window, code)) {
        return;
    }
    if (id == IDCANCEL) {
        // Esc (KeyRouting.h).
        pressCancelButton();
        return;
    }
    const forms::Control* control = controlOfId(id);
    if (control && control->controlClass == ControlClass::TButton && code == BN_CLICKED) {
        clickButton(*control);
    }
}

void LayoutWindow::clickButton(const forms::Control& control) {
    if (control.modalResult != 0) {
        m_modalResult = control.modalResult;
    }
    if (const Handler* handler = eventHandler(control.name)) {
        runHandler([&] { (*handler)(&control); });
    }
}

bool LayoutWindow::onDrawItem(const DRAWITEMSTRUCT& item) {
    return m_fileControls.drawItem(item);
}

void LayoutWindow::onFirstShow() {
    SendMessageA(m_window, DM_SETDEFID, WPARAM(defaultButtonId()), 0);
    m_fileControls.firstShown();
}

LRESULT LayoutWindow::defaultMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ACTIVATE: {
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (ownsHint()) {
                cancelHint();
            }
            break;
        }
        // Windows gives back the focus it kept (DefDlgProc). With none kept
        // (the first time) the window takes it, and a dialog passes it on to
        // its first control in tab order. Wine gives the focus to a window
        // activated without it in any case; Windows documents that as
        // DefWindowProc's part, which DefDlgProc leaves out here.
        const LRESULT result = systemDefault(message, wParam, lParam);
        HWND focus = GetFocus();
        if (!IsIconic(m_window) && focus != m_window && !IsChild(m_window, focus)) {
            SetFocus(m_window);
        }
        return result;
    }
    case WM_ACTIVATEAPP:
        if (!wParam && ownsHint()) {
            cancelHint();
        }
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        trackDefaultButton(control, code);
        onCommand(id, code, control);
        return 0;
    }
    case WM_MEASUREITEM: {
        auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const forms::Control* control = controlOfId(int(item->CtlID));
        if (!control) {
            break;
        }
        if (control->controlClass == ControlClass::TDirectoryListBox) {
            item->itemHeight = UINT(forms::scaleLength(
                control->itemHeight > 0 ? control->itemHeight : 16, m_textHeight));
            return TRUE;
        }
        if (control->controlClass == ControlClass::TDriveComboBox) {
            const int glyph = forms::scaleLength(16, m_textHeight);
            item->itemHeight = UINT(item->itemID == UINT(-1) && m_comboFieldHeight > 0
                                        ? m_comboFieldHeight
                                        : std::max(glyph, m_textHeight));
            return TRUE;
        }
        break;
    }
    case WM_DRAWITEM:
        if (onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))}, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (ownsHint()) {
            cancelHint();
        }
        break;
    case WM_LBUTTONUP:
        released(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    case WM_MOUSEMOVE:
        mouseMoved(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        return 0;
    case WM_MOUSELEAVE:
        m_trackingLeave = false;
        if (m_hintControl) {
            cancelHint();
            m_hintControl = nullptr;
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (m_pressed && reinterpret_cast<HWND>(lParam) != m_window) {
            const RECT rect = m_pressed->rect;
            m_pressed = nullptr;
            InvalidateRect(m_window, &rect, TRUE);
        }
        return 0;
    case WM_TIMER:
        if (hintTimer(wParam)) {
            return 0;
        }
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == m_window && LOWORD(lParam) == HTCLIENT) {
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(m_window, &point);
            const Drawn* drawn = drawnAt(point, false);
            if (drawn && drawn->control->cursor == forms::Cursor::crHandPoint) {
                SetCursor(LoadCursor(nullptr, IDC_HAND));
                return TRUE;
            }
        }
        break;
    case WM_SHOWWINDOW:
        if (!wParam && ownsHint()) {
            cancelHint();
        }
        break;
    default:
        break;
    }
    return systemDefault(message, wParam, lParam);
}

LRESULT LayoutWindow::systemDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    // The progress window's only control takes no keyboard: it holds the
    // focus itself, where a dialog would give it to the bar.
    return m_focusChain.empty() ? DefWindowProcA(m_window, message, wParam, lParam)
                                : DefDlgProcA(m_window, message, wParam, lParam);
}

} // namespace zarkel
