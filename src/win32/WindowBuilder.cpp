#include "win32/WindowBuilder.h"

#include "forms/HandlerLookup.h"
#include "forms/Placement.h"
#include "forms/WindowPlan.h"
#include "win32/Accessibility.h"
#include "win32/Application.h"
#include "win32/LayoutWindow.h"
#include "win32/StyleAndFonts.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zarkel {

namespace {

using forms::ControlClass;

HWND makeChild(const char* className, const char* text, DWORD style, DWORD exStyle,
               const RECT& rect, int height, HWND parent, int id) {
    return CreateWindowExA(exStyle, className, text ? text : "", WS_CHILD | WS_VISIBLE | style,
                           rect.left, rect.top, rect.right - rect.left, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
}

} // namespace

WindowStyles windowStylesFor(const forms::WindowLayout& layout) {
    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    switch (layout.borderStyle) {
    case forms::BorderStyle::bsNone:
        style |= WS_POPUP;
        break;
    case forms::BorderStyle::bsSingle:
        style |= WS_OVERLAPPED | WS_CAPTION;
        break;
    case forms::BorderStyle::bsToolWindow:
        style |= WS_POPUP | WS_CAPTION;
        exStyle |= WS_EX_TOOLWINDOW;
        break;
    }
    if (layout.borderStyle != forms::BorderStyle::bsNone) {
        if (layout.borderIcons & forms::biSystemMenu) {
            style |= WS_SYSMENU;
            if (layout.borderIcons & forms::biMinimize) {
                style |= WS_MINIMIZEBOX;
            }
            if (layout.borderIcons & forms::biMaximize) {
                style |= WS_MAXIMIZEBOX;
            }
        }
    }
    if (layout.formStyle == forms::FormStyle::fsStayOnTop) {
        exStyle |= WS_EX_TOPMOST;
    }
    return {style, exStyle};
}

void LayoutWindow::build(HWND owner, const HandlerMap& handlers) {
    m_font = createLayoutFont(m_layout.font);
    m_textHeight = fontTextHeight(m_font);
    m_comboFieldHeight = std::max(forms::scaleLength(16, m_textHeight), m_textHeight);

    const WindowStyles styles = windowStylesFor(m_layout);
    const DWORD style = styles.style;
    const DWORD exStyle = styles.exStyle;
    WNDCLASSEXA registered = {};
    registered.cbSize = sizeof(registered);
    if (!GetClassInfoExA(instance(), m_layout.className, &registered)) {
        registerWindowClass(m_layout.className);
    }
    RECT outer = {0, 0, forms::scaleLength(m_layout.clientWidth, m_textHeight),
                  forms::scaleLength(m_layout.clientHeight, m_textHeight)};
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
    int left = CW_USEDEFAULT;
    int top = CW_USEDEFAULT;
    if (m_layout.position == forms::Position::poDesigned) {
        left = forms::scaleLength(m_layout.left, m_textHeight);
        top = forms::scaleLength(m_layout.top, m_textHeight);
    } else if (style & WS_POPUP) {
        left = 0;
        top = 0;
    }
    HWND created = CreateWindowExA(exStyle, m_layout.className, m_layout.caption, style, left, top,
                                   outer.right - outer.left, outer.bottom - outer.top, owner,
                                   nullptr, instance(), this);
    if (!created) {
        m_window = nullptr;
        throw std::runtime_error(std::string("cannot create window ") + m_layout.className +
                                 " (error " + std::to_string(GetLastError()) + ")");
    }
    // The frame may be another size than AdjustWindowRectEx said: make the
    // client area the layout's.
    RECT client;
    GetClientRect(m_window, &client);
    RECT window;
    GetWindowRect(m_window, &window);
    const int wantWidth = forms::scaleLength(m_layout.clientWidth, m_textHeight);
    const int wantHeight = forms::scaleLength(m_layout.clientHeight, m_textHeight);
    if (client.right != wantWidth || client.bottom != wantHeight) {
        SetWindowPos(m_window, nullptr, 0, 0, window.right - window.left + wantWidth - client.right,
                     window.bottom - window.top + wantHeight - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetPropA(m_window, kTextHeightProperty,
             reinterpret_cast<HANDLE>(static_cast<INT_PTR>(m_textHeight)));

    const forms::WindowPlan plan = forms::planWindow(m_layout);
    const std::size_t count = plan.controls.size();
    m_controlWindows.assign(count, nullptr);
    m_rects.assign(count, RECT{});
    for (std::size_t i = 0; i < count; ++i) {
        const forms::PlannedControl& control = plan.controls[i];
        if (const Handler* handler = forms::findHandler(handlers, control)) {
            m_handlers.emplace(int(i), *handler);
        }
        const forms::Bounds bounds = forms::scaleBounds(control.bounds, m_textHeight);
        RECT rect = {bounds.left, bounds.top, bounds.left + bounds.width,
                     bounds.top + bounds.height};
        // Children lie relative to their parent control.
        if (control.parent >= 0) {
            const RECT& outer = m_rects[std::size_t(control.parent)];
            OffsetRect(&rect, outer.left, outer.top);
        }
        m_rects[i] = rect;
        createControl(control, i, m_rects[i]);
    }
    m_drawn.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const forms::PlannedControl& control = plan.controls[i];
        if (m_controlWindows[i]) {
            continue;
        }
        HFONT font = m_font;
        if (control.font) {
            font = createLayoutFont(*control.font);
            m_ownFonts.push_back(font);
        }
        const auto handler = m_handlers.find(int(i));
        Drawn drawn = {control.row, m_rects[i], font,
                       handler == m_handlers.end() ? nullptr : &handler->second};
        if (control.kind == ControlClass::TLabel && control.caption) {
            // A label is as large as its text, from its top-left corner.
            HDC dc = GetDC(m_window);
            HGDIOBJ old = SelectObject(dc, font);
            SIZE size = {};
            GetTextExtentPoint32A(dc, control.caption, int(std::strlen(control.caption)), &size);
            SelectObject(dc, old);
            ReleaseDC(m_window, dc);
            drawn.rect.right = drawn.rect.left + size.cx;
            drawn.rect.bottom = drawn.rect.top + size.cy;
            m_rects[i] = drawn.rect;
        }
        m_drawn.push_back(drawn);
    }

    // The controls Tab goes through, also as the order of the windows, which
    // is what Tab follows.
    for (std::size_t i : plan.tabChain) {
        if (HWND control = m_controlWindows[i]) {
            m_focusChain.push_back(control);
        }
    }
    for (std::size_t i = 0; i < m_focusChain.size(); ++i) {
        SetWindowPos(m_focusChain[i], i == 0 ? HWND_TOP : m_focusChain[i - 1], 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Screen readers see every control of the table, drawn or not.
    makeAccessible(*this);
    m_fileControls.build(plan, m_controlWindows, m_textHeight, m_handlers);
}

void LayoutWindow::createControl(const forms::PlannedControl& control, std::size_t index,
                                 const RECT& rect) {
    const forms::Control& row = *control.row;
    const int id = kFirstControlId + int(index);
    const int height = rect.bottom - rect.top;
    HWND child = nullptr;
    switch (control.kind) {
    case ControlClass::TEdit:
        child = makeChild("Edit", control.caption, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                          rect, height, m_window, id);
        // No length limit.
        SendMessageA(child, EM_SETLIMITTEXT, 0, 0);
        break;
    case ControlClass::TButton:
        child = makeChild("Button", control.caption,
                          WS_TABSTOP | BS_NOTIFY | (row.isDefault ? BS_DEFPUSHBUTTON : 0), 0, rect,
                          height, m_window, id);
        break;
    case ControlClass::TProgressBar:
        registerProgressClass();
        child = makeChild(PROGRESS_CLASSA, nullptr, 0, 0, rect, height, m_window, id);
        SendMessageA(child, PBM_SETRANGE32, WPARAM(row.min), LPARAM(row.max));
        SendMessageA(child, PBM_SETPOS, WPARAM(row.position), 0);
        break;
    case ControlClass::TDriveComboBox: {
        // The height given is that of the dropped-down list as well.
        const int listHeight = 8 * forms::scaleLength(16, m_textHeight);
        child = makeChild("ComboBox", nullptr,
                          WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                              CBS_HASSTRINGS,
                          0, rect, height + listHeight, m_window, id);
        // The closed box is as high as the layout says: the selection field
        // takes what the frame leaves in the box's font, also when the box
        // measures its field again later.
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        COMBOBOXINFO info = {};
        info.cbSize = sizeof(info);
        for (int attempt = 0; attempt < 3 && GetComboBoxInfo(child, &info); ++attempt) {
            RECT client;
            GetClientRect(child, &client);
            RECT outer;
            GetWindowRect(child, &outer);
            const int closed = (outer.bottom - outer.top) - (client.bottom - client.top) +
                               (info.rcButton.bottom + info.rcButton.top);
            const int field = m_comboFieldHeight + height - closed;
            if (field <= 0 || field == m_comboFieldHeight) {
                break;
            }
            m_comboFieldHeight = field;
            SendMessageA(child, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(field));
        }
        break;
    }
    case ControlClass::TDirectoryListBox:
        child = makeChild("ListBox", nullptr,
                          WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                              LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                          WS_EX_CLIENTEDGE, rect, height, m_window, id);
        break;
    case ControlClass::TSpeedButton:
    case ControlClass::TGroupBox:
    case ControlClass::TLabel:
    case ControlClass::TBevel:
        return;
    }
    if (child) {
        // The form's own procedure in front of the class's, in the class's
        // character set.
        const bool wide = IsWindowUnicode(child) != FALSE;
        const LONG_PTR classProc =
            wide ? SetWindowLongPtrW(child, GWLP_WNDPROC,
                                     reinterpret_cast<LONG_PTR>(&LayoutWindow::ControlProcW))
                 : SetWindowLongPtrA(child, GWLP_WNDPROC,
                                     reinterpret_cast<LONG_PTR>(&LayoutWindow::ControlProcA));
        SetWindowLongPtrA(child, GWLP_USERDATA, classProc);
        if (control.kind == ControlClass::TProgressBar) {
            // Drawn in blocks from now on.
            InvalidateRect(child, nullptr, TRUE);
        }
    }
    if (child && control.kind == ControlClass::TDriveComboBox) {
        m_controlWindows[index] = child;
    } else if (child) {
        HFONT font = m_font;
        if (control.font) {
            font = createLayoutFont(*control.font);
            m_ownFonts.push_back(font);
        }
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        m_controlWindows[index] = child;
    }
}

} // namespace zarkel
