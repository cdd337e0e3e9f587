#include "win32/Form.h"

#include "forms/DrawnShapes.h"
#include "forms/Placement.h"
#include "win32/Accessibility.h"
#include "win32/Application.h"
#include "win32/Controls.h"
#include "win32/Dialogs.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <stdexcept>

namespace zarkel {

namespace {

using forms::ControlClass;

// Below the pointer: the height of the pointer's picture.
constexpr int kHintBelowPointer = 20;

constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;

const char* const kHintClass = "THintWindow";

HWND g_hintWindow = nullptr;
Form* g_hintOwner = nullptr;

HFONT hintFont() {
    static HFONT font = [] {
        NONCLIENTMETRICSA metrics = {};
        metrics.cbSize = sizeof(metrics);
        if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            return CreateFontIndirectA(&metrics.lfStatusFont);
        }
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }();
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
        char text[256] = {};
        GetWindowTextA(window, text, sizeof(text));
        HGDIOBJ old = SelectObject(dc, hintFont());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        InflateRect(&client, -2, -1);
        DrawTextA(dc, text, -1, &client, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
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

COLORREF textColour(const forms::Font& font) {
    return font.color == forms::FontColor::clBlue ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT);
}

HWND makeChild(const char* className, const char* text, DWORD style, DWORD exStyle,
               const RECT& rect, int height, HWND parent, int id) {
    return CreateWindowExA(exStyle, className, text ? text : "", WS_CHILD | WS_VISIBLE | style,
                           rect.left, rect.top, rect.right - rect.left, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
}

} // namespace

HFONT createLayoutFont(const forms::Font& font) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const int pixels = font.height < 0 ? -font.height : font.height;
    const int height = -std::max(1, forms::MulDiv(pixels, dpi, forms::kDesignPixelsPerInch));
    // "Default" is the platform's default face, the one the design was made
    // with.
    const char* face = std::strcmp(font.name, "Default") == 0 ? "MS Sans Serif" : font.name;
    const BYTE charset =
        font.charset == forms::FontCharset::fcAnsi ? ANSI_CHARSET : DEFAULT_CHARSET;
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, font.underline ? TRUE : FALSE, FALSE,
                       charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face);
}

int fontTextHeight(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return metrics.tmHeight > 0 ? metrics.tmHeight : forms::kDesignTextHeight;
}

void registerFormClass(const char* className) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    // Without this style a second quick press arrives as another WM_LBUTTONDOWN, and
    // WM_LBUTTONDBLCLK is not sent.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &Form::WindowProc;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

// Keeps a reference to the layout, not a copy, so the table must outlive the form. No window
// exists until build runs.
Form::Form(const forms::FormLayout& layout) : m_layout(layout) {}

Form::~Form() {
    if (g_hintOwner == this) {
        hideHintWindow();
        g_hintOwner = nullptr;
    }
    if (m_window) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        removeKeyboardWindow(m_window);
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

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The create parameter is the this pointer that build passes to CreateWindowExA. Setting
    // m_window here lets handlers use it for messages that arrive before CreateWindowExA returns.
    // Messages sent before this one, such as WM_GETMINMAXINFO, find no form and get the default
    // treatment.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        auto* form = static_cast<Form*>(create->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    if (message == WM_GETOBJECT) {
        if (const LRESULT object = answerFormObject(window, wParam, lParam)) {
            return object;
        }
    } else if (message == WM_NCDESTROY) {
        // Done before the form is looked up, because the destructor has cleared the pointer by the
        // time its DestroyWindow leads here.
        forgetAccessible(window);
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!form) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // The last guard: nothing raised in a handler leaves the procedure.
    try {
        return form->handleFormMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        HandleException(error);
    } catch (...) {
    }
    return 0;
}

// Goes straight to the kept class procedure, past controlMessage, so code handling a control's
// message can ask for the built-in behaviour without calling itself again. The A or W call follows
// the window's character set, which decides how text parameters are read.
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
LRESULT Form::controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto next = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_GETOBJECT) {
        if (const LRESULT object = answerControlObject(window, wParam, lParam)) {
            return object;
        }
    } else if (HWND parent = GetParent(window)) {
        if (auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(parent, GWLP_USERDATA))) {
            try {
                LRESULT result = 0;
                // A true answer ends the message here with the form's result; on false the result
                // is ignored and the class procedure runs. When the parent has no form pointer, as
                // during destruction, this step is skipped.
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

LRESULT CALLBACK Form::ControlProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc<false>(window, message, wParam, lParam);
}

LRESULT CALLBACK Form::ControlProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return controlProc<true>(window, message, wParam, lParam);
}

bool Form::controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT& result) {
    const forms::Control* table = controlOfId(GetDlgCtrlID(control));
    if (table && table->controlClass == ControlClass::TProgressBar) {
        return progressBlocksMessage(control, message, wParam, lParam, result);
    }
    return false;
}

RECT Form::scaledRect(const forms::Control& control) const {
    const forms::Bounds bounds = forms::scaleBounds(control.bounds, m_textHeight);
    RECT rect = {bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
    // Children lie relative to their parent control.
    if (const forms::Control* parent = m_layout.find(control.parent)) {
        const RECT outer = scaledRect(*parent);
        OffsetRect(&rect, outer.left, outer.top);
    }
    return rect;
}

void Form::build(HWND owner, const HandlerMap& handlers) {
    m_font = createLayoutFont(m_layout.font);
    m_textHeight = fontTextHeight(m_font);
    m_comboFieldHeight = std::max(forms::scaleLength(16, m_textHeight), m_textHeight);

    DWORD style = WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    switch (m_layout.borderStyle) {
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
    if (m_layout.borderStyle != forms::BorderStyle::bsNone) {
        if (m_layout.borderIcons & forms::biSystemMenu) {
            style |= WS_SYSMENU;
            if (m_layout.borderIcons & forms::biMinimize) {
                style |= WS_MINIMIZEBOX;
            }
            if (m_layout.borderIcons & forms::biMaximize) {
                style |= WS_MAXIMIZEBOX;
            }
        }
    }
    if (m_layout.formStyle == forms::FormStyle::fsStayOnTop) {
        exStyle |= WS_EX_TOPMOST;
    }
    WNDCLASSEXA registered = {};
    registered.cbSize = sizeof(registered);
    if (!GetClassInfoExA(instance(), m_layout.className, &registered)) {
        registerFormClass(m_layout.className);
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
    addKeyboardWindow(m_window);

    const std::size_t count = m_layout.controlCount;
    m_controlWindows.assign(count, nullptr);
    m_rects.assign(count, RECT{});
    for (std::size_t i = 0; i < count; ++i) {
        const forms::Control& control = m_layout.controls[i];
        if (control.handler) {
            const auto found = handlers.find(control.handler);
            if (found == handlers.end() || !found->second) {
                throw std::logic_error(std::string("no handler named ") + control.handler +
                                       " for " + control.name);
            }
            m_handlers.emplace(int(i), found->second);
        }
        m_rects[i] = scaledRect(control);
        createControl(i, m_rects[i]);
    }
    m_drawn.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const forms::Control& control = m_layout.controls[i];
        if (m_controlWindows[i]) {
            continue;
        }
        HFONT font = m_font;
        if (control.font) {
            font = createLayoutFont(*control.font);
            m_ownFonts.push_back(font);
        }
        const auto handler = m_handlers.find(int(i));
        Drawn drawn = {&control, m_rects[i], font,
                       handler == m_handlers.end() ? nullptr : &handler->second};
        if (control.controlClass == ControlClass::TLabel && control.caption) {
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

    // The focusable controls in tab order, depth first, also as the order of
    // the windows, which is what Tab follows.
    std::function<void(const char*)> collect = [&](const char* parentName) {
        std::vector<std::size_t> children;
        for (std::size_t i = 0; i < count; ++i) {
            const forms::Control& control = m_layout.controls[i];
            if (std::strcmp(control.parent, parentName) == 0 && control.tabOrder >= 0) {
                children.push_back(i);
            }
        }
        std::stable_sort(children.begin(), children.end(), [&](std::size_t a, std::size_t b) {
            return m_layout.controls[a].tabOrder < m_layout.controls[b].tabOrder;
        });
        for (std::size_t i : children) {
            HWND control = m_controlWindows[i];
            if (control && (GetWindowLongA(control, GWL_STYLE) & WS_TABSTOP)) {
                m_focusChain.push_back(control);
            }
            collect(m_layout.controls[i].name);
        }
    };
    collect(m_layout.name);
    for (std::size_t i = 0; i < m_focusChain.size(); ++i) {
        SetWindowPos(m_focusChain[i], i == 0 ? HWND_TOP : m_focusChain[i - 1], 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // Screen readers see every control of the table, drawn or not.
    makeAccessible(*this);
}

void Form::createControl(std::size_t index, const RECT& rect) {
    const forms::Control& control = m_layout.controls[index];
    const int id = kFirstControlId + int(index);
    const int height = rect.bottom - rect.top;
    HWND child = nullptr;
    switch (control.controlClass) {
    case ControlClass::TEdit:
        child = makeChild("Edit", control.caption, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                          rect, height, m_window, id);
        // No length limit.
        SendMessageA(child, EM_SETLIMITTEXT, 0, 0);
        break;
    case ControlClass::TButton:
        child = makeChild("Button", control.caption,
                          WS_TABSTOP | BS_NOTIFY | (control.isDefault ? BS_DEFPUSHBUTTON : 0), 0,
                          rect, height, m_window, id);
        break;
    case ControlClass::TProgressBar:
        child = makeChild(PROGRESS_CLASSA, nullptr, 0, 0, rect, height, m_window, id);
        SendMessageA(child, PBM_SETRANGE32, WPARAM(control.min), LPARAM(control.max));
        SendMessageA(child, PBM_SETPOS, WPARAM(control.position), 0);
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
                                     reinterpret_cast<LONG_PTR>(&Form::ControlProcW))
                 : SetWindowLongPtrA(child, GWLP_WNDPROC,
                                     reinterpret_cast<LONG_PTR>(&Form::ControlProcA));
        SetWindowLongPtrA(child, GWLP_USERDATA, classProc);
        if (control.controlClass == ControlClass::TProgressBar) {
            // Drawn in blocks from now on.
            InvalidateRect(child, nullptr, TRUE);
        }
    }
    if (child && control.controlClass == ControlClass::TDriveComboBox) {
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

// Compares names exactly, including case. The answer is nullptr both for an unknown name and for a
// control the form draws itself. The index is shared with m_controlWindows, which is filled in
// build, so call this only after build.
HWND Form::controlWindow(const char* name) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        if (std::strcmp(m_layout.controls[i].name, name) == 0) {
            return m_controlWindows[i];
        }
    }
    return nullptr;
}

// An unknown name gives an empty rectangle at 0, 0. For a label with a caption this is the
// measured text area, not the table's bounds.
RECT Form::controlRect(const char* name) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        if (std::strcmp(m_layout.controls[i].name, name) == 0) {
            return m_rects[i];
        }
    }
    return RECT{};
}

// Reverses the numbering of createControl: id 1003 is index 3. Ids below 1000, such as IDOK, give
// a negative index and so nullptr, as do ids past the end of the table.
const forms::Control* Form::controlOfId(int id) const {
    const int index = id - kFirstControlId;
    if (index < 0 || std::size_t(index) >= m_layout.controlCount) {
        return nullptr;
    }
    return &m_layout.controls[index];
}

// The pointer leads into m_handlers and stays valid while that map keeps the entry, since map
// entries do not move when others are added.
const Handler* Form::eventHandler(const char* name) const {
    for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
        if (std::strcmp(m_layout.controls[i].name, name) == 0) {
            const auto found = m_handlers.find(int(i));
            return found == m_handlers.end() ? nullptr : &found->second;
        }
    }
    return nullptr;
}

bool Form::Visible() const {
    return m_window && IsWindowVisible(m_window);
}

void Form::showForm(int showCommand) {
    if (!m_shown && m_layout.position == forms::Position::poScreenCenter) {
        RECT outer;
        GetWindowRect(m_window, &outer);
        const forms::Point origin =
            forms::centredOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                 outer.right - outer.left, outer.bottom - outer.top);
        SetWindowPos(m_window, nullptr, origin.x, origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const bool first = !m_shown;
    m_shown = true;
    ShowWindow(m_window, showCommand);
    if (first) {
        onFirstShow();
    }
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

void Form::cancelAnyHint() {
    if (Form* owner = g_hintOwner) {
        owner->cancelHint();
    }
}

LRESULT Form::handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultMessage(message, wParam, lParam);
}

void Form::onCommand(int id, int code, HWND) {
    if (id == IDOK || id == IDCANCEL) {
        // Enter and Esc: the default or the cancel button, if there is one.
        for (const forms::Control& control : m_layout) {
            if (control.controlClass == ControlClass::TButton &&
                (id == IDOK ? control.isDefault : control.isCancel)) {
                clickButton(control);
                return;
            }
        }
        return;
    }
    const forms::Control* control = controlOfId(id);
    if (control && control->controlClass == ControlClass::TButton && code == BN_CLICKED) {
        clickButton(*control);
    }
}

// The modal result is stored before the handler runs, so the handler can already read or reset it.
// A button with a zero result leaves an earlier one in place.
void Form::clickButton(const forms::Control& control) {
    if (control.modalResult != 0) {
        m_modalResult = control.modalResult;
    }
    if (const Handler* handler = eventHandler(control.name)) {
        runHandler(*handler);
    }
}

bool Form::onDrawItem(const DRAWITEMSTRUCT&) {
    return false;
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

LRESULT Form::defaultMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            saveFocus();
            if (g_hintOwner == this) {
                cancelHint();
            }
        } else if (!IsIconic(m_window)) {
            restoreFocus();
        }
        return 0;
    case WM_ACTIVATEAPP:
        if (!wParam && g_hintOwner == this) {
            cancelHint();
        }
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        // The focused button is the one Enter presses; away from the
        // buttons, the default one.
        if (control && code == BN_SETFOCUS) {
            makeDefaultButton(control);
        } else if (control && code == EN_SETFOCUS) {
            makeDefaultButton(nullptr);
        }
        onCommand(id, code, control);
        return 0;
    }
    case DM_GETDEFID:
        for (std::size_t i = 0; i < m_layout.controlCount; ++i) {
            if (m_layout.controls[i].isDefault) {
                return MAKELRESULT(kFirstControlId + int(i), DC_HASDEFID);
            }
        }
        return 0;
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
        if (g_hintOwner == this) {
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
        if (wParam == kHintShowTimer) {
            KillTimer(m_window, kHintShowTimer);
            showHint();
            return 0;
        }
        if (wParam == kHintHideTimer) {
            // Gone by itself; it comes back only when the pointer enters again.
            endHint(true);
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
        if (!wParam && g_hintOwner == this) {
            cancelHint();
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(m_window, message, wParam, lParam);
}

void Form::paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    for (const Drawn& drawn : m_drawn) {
        RECT overlap;
        if (IntersectRect(&overlap, &drawn.rect, &paint.rcPaint)) {
            drawControl(dc, drawn);
        }
    }
    EndPaint(m_window, &paint);
}

void Form::drawControl(HDC dc, const Drawn& drawn) const {
    const forms::Control& control = *drawn.control;
    RECT rect = drawn.rect;
    HGDIOBJ oldFont = SelectObject(dc, drawn.font);
    const forms::Font& font = control.font ? *control.font : m_layout.font;
    switch (control.controlClass) {
    case ControlClass::TSpeedButton: {
        const bool down = m_pressed == &drawn && m_pressedInside;
        DrawFrameControl(dc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
        RECT text = drawn.rect;
        if (down) {
            OffsetRect(&text, 1, 1);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        // No access keys: an "&" shows as it stands.
        DrawTextA(dc, control.caption ? control.caption : "", -1, &text,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        break;
    }
    case ControlClass::TGroupBox: {
        RECT frame = rect;
        frame.top += m_textHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (control.caption && *control.caption) {
            SIZE size = {};
            GetTextExtentPoint32A(dc, control.caption, int(std::strlen(control.caption)), &size);
            const int left = rect.left + forms::scaleLength(8, m_textHeight);
            RECT text = {left, rect.top, left + size.cx, rect.top + size.cy};
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, textColour(font));
            DrawTextA(dc, control.caption, -1, &text,
                      DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        }
        break;
    }
    case ControlClass::TLabel:
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, textColour(font));
        DrawTextA(dc, control.caption ? control.caption : "", -1, &rect,
                  DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        break;
    case ControlClass::TBevel:
        for (const forms::EdgeLine& line :
             forms::bevelLines(control.shape, control.bevelStyle, rect.right - rect.left,
                               rect.bottom - rect.top)) {
            const RECT edge = {rect.left + line.rect.left, rect.top + line.rect.top,
                               rect.left + line.rect.right, rect.top + line.rect.bottom};
            FillRect(dc, &edge,
                     GetSysColorBrush(line.colour == forms::EdgeColour::Shadow
                                          ? COLOR_BTNSHADOW
                                          : COLOR_BTNHIGHLIGHT));
        }
        break;
    default:
        break;
    }
    SelectObject(dc, oldFont);
}

const Form::Drawn* Form::drawnAt(POINT point, bool clickable) const {
    // A later control lies above an earlier one.
    for (auto it = m_drawn.rbegin(); it != m_drawn.rend(); ++it) {
        const ControlClass controlClass = it->control->controlClass;
        if (controlClass == ControlClass::TBevel || controlClass == ControlClass::TGroupBox) {
            continue;
        }
        if (clickable && !it->handler) {
            continue;
        }
        if (PtInRect(&it->rect, point)) {
            return &*it;
        }
    }
    return nullptr;
}

void Form::pressed(POINT point, bool doubleClick) {
    cancelAnyHint();
    const Drawn* drawn = drawnAt(point, true);
    if (!drawn) {
        return;
    }
    if (drawn->control->controlClass == ControlClass::TLabel && doubleClick) {
        // The second press of a double-click on a label is no click of its
        // own: the first one has fired already.
        return;
    }
    // A speed button's second press of a double-click is a press like any
    // other, so that its release is the second click.
    m_pressed = drawn;
    m_pressedInside = true;
    SetCapture(m_window);
    InvalidateRect(m_window, &drawn->rect, TRUE);
}

void Form::released(POINT point) {
    const Drawn* drawn = m_pressed;
    if (!drawn) {
        return;
    }
    m_pressed = nullptr;
    ReleaseCapture();
    InvalidateRect(m_window, &drawn->rect, TRUE);
    UpdateWindow(m_window);
    if (PtInRect(&drawn->rect, point) && drawn->handler) {
        runHandler(*drawn->handler);
    }
}

void Form::mouseMoved(POINT point) {
    if (m_pressed) {
        const bool inside = PtInRect(&m_pressed->rect, point) != FALSE;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            InvalidateRect(m_window, &m_pressed->rect, TRUE);
        }
    }
    if (!m_trackingLeave) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_window, 0};
        m_trackingLeave = TrackMouseEvent(&track) != FALSE;
    }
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

void Form::startHintTimer(int pause) {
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

void Form::showHint() {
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

void Form::cancelHint() {
    endHint(false);
}

void Form::endHint(bool timeUp) {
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
