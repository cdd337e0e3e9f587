#include "win32/Dialogs.h"

#include "forms/Placement.h"
#include "rtl/Exceptions.h"
#include "win32/Accessibility.h"
#include "win32/Application.h"
#include "win32/Modality.h"
#include "win32/StyleAndFonts.h"

#include <algorithm>
#include <string>

namespace zarkel {

namespace {

const char* const kMessageClass = "TMessageForm";
const char* const kErrorClass = "TErrorBox";

// One open box: its window, its OK button, whether it has been dismissed,
// and the text it shows when that is not the whole of its text (cut to fit
// the screen; the text control then draws it, and keeps the whole text as
// its window text for screen readers).
struct Box {
    HWND window = nullptr;
    HWND ok = nullptr;
    bool closed = false;
    std::string shown;
};

void drawShownText(const DRAWITEMSTRUCT& item, const std::string& shown);

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* box = reinterpret_cast<Box*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (box) {
        switch (message) {
        case WM_COMMAND:
            // "OK", Enter (IDOK) and Esc (IDCANCEL) all dismiss the box.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                box->closed = true;
                return 0;
            }
            break;
        case WM_CLOSE:
            box->closed = true;
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(IDOK, DC_HASDEFID);
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == kBoxTextId) {
                drawShownText(*item, box->shown);
                return TRUE;
            }
            break;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && box->ok) {
                SetFocus(box->ok);
                return 0;
            }
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerBoxClass(const char* name) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = boxProc;
    windowClass.hInstance = instance();
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
}

// The font message boxes use on this system.
HFONT messageFont() {
    return createSystemFont(SystemFont::Message);
}

HFONT captionFont() {
    return createSystemFont(SystemFont::Caption);
}

// The static control draws its text with these flags, so measuring with
// them gives the lines it shows: words wrap, an overlong word breaks
// between characters, "&" stands for itself.
constexpr UINT kTextFlags = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

// The text control of a box whose text was cut: the shown text drawn as the
// static control draws its own, in the control's font and colours.
void drawShownText(const DRAWITEMSTRUCT& item, const std::string& shown) {
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT lines = item.rcItem;
    DrawTextA(dc, shown.c_str(), int(shown.size()), &lines, kTextFlags);
    SelectObject(dc, old);
}

// ANSI text and its UTF-16 form, in the system's ANSI code page.
std::u16string toUtf16(const std::string& text) {
    std::u16string wide(text.size(), u'\0');
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()),
                            reinterpret_cast<wchar_t*>(wide.data()), int(wide.size()));
    wide.resize(std::size_t(std::max(length, 0)));
    return wide;
}

std::string toAnsi(const std::u16string& wide) {
    const auto* units = reinterpret_cast<const wchar_t*>(wide.data());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, units, int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(std::max(length, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, units, int(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

// Where the ink of text ends when drawn as the static control draws it
// (the font selected in dc, kTextFlags, its lines broken at width), and
// unclipped: one past the rightmost column and the lowest row that it
// touches. The measure DrawText's DT_CALCRECT gives can be a few pixels
// short of that (Wine's Tahoma at 120 DPI draws about 2 % wider than it
// measures), and a control of the measured width would cut the line's end.
SIZE inkExtent(HDC dc, const std::string& text, int width, int height) {
    const int bitmapWidth = width + width / 4 + 64;
    const int bitmapHeight = height + height / 2 + 64;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bitmapWidth;
    info.bmiHeader.biHeight = -bitmapHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    SIZE ink = {0, 0};
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!memory || !bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        return ink;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, GetCurrentObject(dc, OBJ_FONT));
    RECT all = {0, 0, bitmapWidth, bitmapHeight};
    FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    RECT lines = {0, 0, width, height};
    DrawTextA(memory, text.c_str(), int(text.size()), &lines, kTextFlags | DT_NOCLIP);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; y < bitmapHeight; ++y) {
        const DWORD* row = pixels + std::size_t(y) * std::size_t(bitmapWidth);
        for (int x = bitmapWidth - 1; x >= 0; --x) {
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) {
                ink.cx = std::max<LONG>(ink.cx, x + 1);
                ink.cy = y + 1;
                break;
            }
        }
    }
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return ink;
}

// The text control's size: the text word-wrapped within maxWidth, wide and
// high enough for its ink as drawn, with the couple of pixels' slack on the
// right that the system's own message box leaves. Lines broken at any width
// from the widest line's measure up to the width they were broken at are
// the same lines, so the control gets those very lines; where the ink needs
// more than the width the lines were broken at, they are broken shorter.
SIZE textSize(HDC dc, const std::string& text, int maxWidth, int slack) {
    int wrap = maxWidth;
    SIZE size = {0, 0};
    for (int attempt = 0; attempt < 8; ++attempt) {
        RECT measured = {0, 0, wrap, 0};
        DrawTextA(dc, text.c_str(), int(text.size()), &measured, kTextFlags | DT_CALCRECT);
        const SIZE ink = inkExtent(dc, text, wrap, measured.bottom);
        size.cx = std::max<LONG>(measured.right, ink.cx) + slack;
        size.cy = std::max<LONG>(measured.bottom, ink.cy);
        if (size.cx <= wrap || wrap <= slack + 1)
            break;
        wrap = std::max(slack + 1, wrap - int(size.cx - wrap));
    }
    return size;
}

struct BoxMetrics {
    int clientWidth;
    int clientHeight;
    RECT text;
    RECT icon;
    RECT button;
};

BoxMetrics measure(const std::string& text, HFONT font, bool withIcon, int screenWidth) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SIZE alphabet = {};
    const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32A(dc, letters, 52, &alphabet);
    // Dialog units of the font: a quarter of an average character's width,
    // an eighth of a line's height.
    const int baseX = std::max<int>(1, (alphabet.cx / 26 + 1) / 2);
    const int baseY = std::max<int>(1, tm.tmHeight);

    RECT textRect = {0, 0, 0, tm.tmHeight};
    if (!text.empty()) {
        const SIZE size =
            textSize(dc, text, forms::messageTextWidth(screenWidth), MulDiv(2, baseX, 4));
        textRect.right = size.cx;
        textRect.bottom = size.cy;
    }
    SelectObject(dc, captionFont());
    SIZE caption = {};
    const std::string title = Title();
    GetTextExtentPoint32A(dc, title.c_str(), int(title.size()), &caption);
    DeleteObject(SelectObject(dc, old));
    ReleaseDC(nullptr, dc);

    const int horizontalMargin = MulDiv(8, baseX, 4);
    const int verticalMargin = MulDiv(8, baseY, 8);
    const int buttonWidth = MulDiv(50, baseX, 4);
    const int buttonHeight = MulDiv(14, baseY, 8);
    const int iconWidth = withIcon ? GetSystemMetrics(SM_CXICON) : 0;
    const int iconHeight = withIcon ? GetSystemMetrics(SM_CYICON) : 0;

    BoxMetrics metrics = {};
    const int textLeft = horizontalMargin + (withIcon ? iconWidth + horizontalMargin : 0);
    const int textWidth = textRect.right - textRect.left;
    const int textHeight = textRect.bottom - textRect.top;
    const int contentHeight = std::max(textHeight, iconHeight);
    const int textTop = verticalMargin + (contentHeight - textHeight) / 2;
    metrics.text = {textLeft, textTop, textLeft + textWidth, textTop + textHeight};
    metrics.icon = {horizontalMargin, verticalMargin, horizontalMargin + iconWidth,
                    verticalMargin + iconHeight};
    metrics.clientWidth = forms::boxClientWidth(
        textLeft + textWidth + horizontalMargin, buttonWidth + 2 * horizontalMargin,
        forms::boxCaptionWidth(caption.cx, GetSystemMetrics(SM_CXSIZE)));
    const int buttonTop = verticalMargin + contentHeight + verticalMargin;
    const int buttonLeft = (metrics.clientWidth - buttonWidth) / 2;
    metrics.button = {buttonLeft, buttonTop, buttonLeft + buttonWidth, buttonTop + buttonHeight};
    metrics.clientHeight = buttonTop + buttonHeight + verticalMargin;
    return metrics;
}

HWND createChild(HWND parent, const char* className, const char* text, DWORD style,
                 const RECT& rect, int id, HFONT font) {
    HWND child =
        CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

void runBox(const char* className, const std::string& text, bool withIcon) {
    if (Terminated()) {
        return;
    }
    HWND previous = windowToReactivate();
    Box box;
    HFONT font = messageFont();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT workArea = {0, 0, screenWidth, screenHeight};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    BoxMetrics metrics = measure(text, font, withIcon, screenWidth);

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME;
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    // No taller than the work area, frame included: a text that would make
    // it so is shown with its middle cut out (forms::fitBoxText), so that OK
    // stays on the screen. Such a box is centred in the work area.
    const int workHeight = workArea.bottom - workArea.top;
    const bool cut = metrics.clientHeight + frameHeight > workHeight;
    if (cut) {
        box.shown = toAnsi(forms::fitBoxText(
            toUtf16(text), workHeight - frameHeight, [&](const std::u16string& part) {
                return measure(toAnsi(part), font, withIcon, screenWidth).clientHeight;
            }));
        metrics = measure(box.shown, font, withIcon, screenWidth);
    }
    const RECT area = cut ? workArea : RECT{0, 0, screenWidth, screenHeight};
    const auto centredIn = [&area](int outerWidth, int outerHeight) {
        const forms::Point origin = forms::centredOrigin(
            area.right - area.left, area.bottom - area.top, outerWidth, outerHeight);
        return forms::Point{area.left + origin.x, area.top + origin.y};
    };
    const int outerWidth = metrics.clientWidth + frameWidth;
    const int outerHeight = metrics.clientHeight + frameHeight;
    const forms::Point origin = centredIn(outerWidth, outerHeight);

    ModalState* modal = beginModal(nullptr);
    const std::string title = Title();
    box.window = CreateWindowExA(exStyle, className, title.c_str(), style, origin.x, origin.y,
                                 outerWidth, outerHeight, previous, nullptr, instance(), &box);
    if (!box.window) {
        endModal(modal);
        DeleteObject(font);
        return;
    }
    if (withIcon) {
        HWND icon =
            createChild(box.window, "Static", nullptr, SS_ICON, metrics.icon, kBoxIconId, font);
        SendMessageA(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_HAND)), 0);
    }
    createChild(box.window, "Static", text.c_str(),
                cut ? SS_OWNERDRAW : SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, metrics.text,
                kBoxTextId, font);
    box.ok = createChild(box.window, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, metrics.button,
                         kBoxOkId, font);
    makeBoxAccessible(box.window);
    // The frame may differ from what AdjustWindowRectEx said; centre on the
    // window's real outer size.
    RECT real = {};
    GetWindowRect(box.window, &real);
    const forms::Point centred = centredIn(real.right - real.left, real.bottom - real.top);
    SetWindowPos(box.window, nullptr, centred.x, centred.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(box.window, SW_SHOW);
    SetForegroundWindow(box.window);
    SetFocus(box.ok);

    while (!box.closed && !Terminated() && HandleMessage()) {
    }

    // Enabled again before the box goes, so that the activation returns to
    // the program and not to another one.
    endModal(modal);
    DestroyWindow(box.window);
    DeleteObject(font);
    reactivate(previous);
}

} // namespace

void registerBoxClasses() {
    registerBoxClass(kMessageClass);
    registerBoxClass(kErrorClass);
}

void ShowMessage(const std::string& text) {
    runBox(kMessageClass, text, false);
}

void showErrorBox(const std::string& message) {
    if (Terminated()) {
        return;
    }
    // The standard error box sounds the system's error sound, as the
    // platform's own one does.
    MessageBeep(MB_ICONHAND);
    runBox(kErrorClass, rtl::ErrorBoxText(message), true);
}

} // namespace zarkel
