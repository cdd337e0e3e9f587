#include "win32/FileCtrls.h"

#include "forms/WindowLayout.h"
#include "win32/Dialogs.h"
#include "win32/Glyphs.h"
#include "win32/LayoutWindow.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>

namespace zarkel {

namespace {

// Asks the list to open a line once the double-click that chose it is over.
constexpr UINT kOpenLineMessage = WM_APP + 1;
// How much further each level of the directory list is indented.
constexpr int kIndentPerLevel = 8;

// The two members are not interchangeable: text is a colour value for SetTextColor, background a
// system colour index for GetSysColorBrush.
struct ItemColours {
    COLORREF text;
    int background;
};

ItemColours coloursOf(const DRAWITEMSTRUCT& item) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    return {GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT),
            selected ? COLOR_HIGHLIGHT : COLOR_WINDOW};
}

// Draws a line of either control: the background, the glyph drawn by
// drawGlyph at left + indent, the text after it, the focus frame.
template <typename DrawGlyph>
void drawLine(const DRAWITEMSTRUCT& item, int indent, int textHeight, const std::string& text,
              DrawGlyph drawGlyph) {
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const ItemColours colours = coloursOf(item);
    // The whole line is filled each time, whatever part of its state changed. The brush belongs to
    // the system and must not be deleted.
    FillRect(dc, &rect, GetSysColorBrush(colours.background));
    const int height = rect.bottom - rect.top;
    // The glyph leaves a pixel free above and below and never shrinks under 1, even in a very low
    // line. With a line height of 18 and 16 scaled to 16, the size is min(16, 14) = 14, and it is
    // drawn (18 - 14) / 2 = 2 below the top.
    const int glyph = std::max(1, std::min(height - 2, forms::scaleLength(16, textHeight) - 2));
    const int glyphLeft = rect.left + forms::scaleLength(2, textHeight) + indent;
    drawGlyph(dc, glyphLeft, rect.top + (height - glyph) / 2, glyph);
    RECT textRect = rect;
    textRect.left = glyphLeft + glyph + forms::scaleLength(4, textHeight);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours.text);
    DrawTextA(dc, text.c_str(), int(text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // DrawFocusRect inverts pixels, so a second call on the same background would erase the frame;
    // the fill above gives it a fresh one. ODS_NOFOCUSRECT is set while Windows hides the keyboard
    // cues.
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        DrawFocusRect(dc, &rect);
    }
}

} // namespace

namespace {

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The order of two ASCII names that the locale's comparison would give
// without being asked, where the names are the same up to a digit: from
// there on the first digit's weight decides, as digits weigh 0 to 9 in
// every locale, no contraction takes in a digit and nothing before it
// differs (a name that ends where the other goes on with a digit comes
// first). 0 when that does not apply. A folder of numbered subfolders
// (Dir1 ... Dir100000) is sorted with the locale's comparison between most
// neighbouring names, each a call of CompareStringA that costs more than
// reading the name.
int digitOrder(std::string_view a, std::string_view b) {
    const std::size_t common =
        std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const bool moreA = common < a.size();
    const bool moreB = common < b.size();
    if ((moreA && !isAsciiDigit(a[common])) || (moreB && !isAsciiDigit(b[common])) ||
        (!moreA && !moreB) || !isAscii(a) || !isAscii(b)) {
        return 0;
    }
    if (!moreA) {
        return -1;
    }
    if (!moreB) {
        return 1;
    }
    return a[common] < b[common] ? -1 : 1;
}

} // namespace

int LocaleOrder::compare(std::string_view a, std::string_view b) const {
    if (const int quick = digitOrder(a, b)) {
        return quick;
    }
    const int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), int(a.size()),
                                      b.data(), int(b.size()));
    return result == 0 ? a.compare(b) : result - CSTR_EQUAL;
}

// --- TDirectoryListBox ---

TDirectoryListBox::TDirectoryListBox(HWND list, int textHeight)
    : DirectoryListCalls(static_cast<Display&>(*this)), m_list(list), m_textHeight(textHeight) {
    m_navigation.update();
}

TDirectoryListBox::~TDirectoryListBox() = default;

// Goes through runHandler since the call comes from a window message and has no caller to catch an
// error. SetDirectory, in contrast, lets the exception reach its caller.
void TDirectoryListBox::openRow(int row) {
    runHandler([&] { m_navigation.openLine(row); });
}

void TDirectoryListBox::onCommand(int code) {
    if (code == LBN_DBLCLK) {
        const LRESULT row = SendMessageA(m_list, LB_GETCURSEL, 0, 0);
        if (row != LB_ERR) {
            // Opening a line empties and refills the list box, which is still inside its own
            // double-click handling when it sends this notification. The row travels in wParam and
            // comes back through listMessage.
            PostMessageA(m_list, kOpenLineMessage, WPARAM(row), 0);
        }
    }
}

bool TDirectoryListBox::drawItem(const DRAWITEMSTRUCT& item) const {
    const chooser::DirectoryLines& shown = lines();
    // An empty list box that has the focus asks for item -1; there is no line to look up then,
    // only the focus frame to draw.
    if (item.itemID == UINT(-1) || item.itemID >= shown.size()) {
        if (item.itemState & ODS_FOCUS) {
            DrawFocusRect(item.hDC, &item.rcItem);
        }
        return true;
    }
    const std::size_t row = item.itemID;
    const chooser::LineKind kind = shown.kind(row);
    // One level is scaled first and then multiplied, so that every level is the same step: if 8
    // scales to 10, level 3 is indented by 30.
    const int indent = shown.level(row) * forms::scaleLength(kIndentPerLevel, m_textHeight);
    drawLine(item, indent, m_textHeight, std::string(shown.text(row)),
             [kind](HDC dc, int left, int top, int size) {
                 drawFolderGlyph(dc, left, top, size, kind);
             });
    return true;
}

bool TDirectoryListBox::listMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter opens the highlighted line rather than going to the window.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        // The class answers first so that its own flags are kept. Only Enter is added, which
        // leaves Tab and Esc to the dialog's keyboard handling. lParam is null when the query is
        // not about a particular message.
        result = classMessage(m_list, message, wParam, lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
            result |= DLGC_WANTMESSAGE;
        }
        return true;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            // GetKeyState is negative while a key is down, so Enter opens the line only without
            // Shift, Ctrl or Alt. With one of them it is still swallowed below.
            if (GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
                GetKeyState(VK_MENU) >= 0) {
                const LRESULT row = SendMessageA(m_list, LB_GETCURSEL, 0, 0);
                if (row != LB_ERR) {
                    openRow(int(row));
                }
            }
            result = 0;
            return true;
        }
        return false;
    case WM_CHAR:
        // The character that follows the Enter key press, which has been dealt with in WM_KEYDOWN.
        // The list box would otherwise take it as typed text to search for.
        if (wParam == '\r') {
            result = 0;
            return true;
        }
        return false;
    case kOpenLineMessage:
        openRow(int(wParam));
        result = 0;
        return true;
    default:
        return false;
    }
}

std::unique_ptr<chooser::NameOrder> TDirectoryListBox::lineOrder() const {
    return std::make_unique<LocaleOrder>();
}

void TDirectoryListBox::directoryOpened() {
    // Calling an empty std::function throws, so an unset handler has to be tested for.
    if (DirectoryChanged) {
        DirectoryChanged();
    }
}

void TDirectoryListBox::linesChanged() {
    const chooser::DirectoryLines& shown = lines();
    // Filling a visible list line by line would redraw it for every line,
    // and even with its redraw off the list draws its scroll bar at once
    // when redraw comes back on (under Wine every such drawing waits for the
    // display). Hidden, it draws nothing until the repaint below.
    const LONG style = GetWindowLongA(m_list, GWL_STYLE);
    const bool visible = (style & WS_VISIBLE) != 0;
    if (visible) {
        SetWindowLongA(m_list, GWL_STYLE, style & ~WS_VISIBLE);
    }
    SendMessageA(m_list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(m_list, LB_RESETCONTENT, 0, 0);
    SendMessageA(m_list, LB_INITSTORAGE, WPARAM(shown.size()), LPARAM(shown.size() * 16));
    // Straight to the list box's own procedure, in its character set: a
    // message sent goes through the system's dispatch, the conversion of its
    // text and the form's procedure in front of the list's, which has
    // nothing to do with a line added, and under Wine that costs about as
    // much again as the list's adding it.
    const auto classProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_list, GWLP_USERDATA));
    const bool wide = IsWindowUnicode(m_list) != FALSE;
    std::string text;
    std::wstring wideText;
    for (std::size_t row = 0; row < shown.size(); ++row) {
        text.assign(shown.text(row));
        if (!classProc) {
            SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        } else if (wide) {
            wideText.resize(text.size() + 1);
            const int length = text.empty()
                                   ? 0
                                   : MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()),
                                                         wideText.data(), int(wideText.size()));
            wideText[std::size_t(std::max(length, 0))] = L'\0';
            CallWindowProcW(classProc, m_list, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(wideText.c_str()));
        } else {
            CallWindowProcA(classProc, m_list, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    SendMessageA(m_list, LB_SETCURSEL, WPARAM(shown.openRow()), 0);
    SendMessageA(m_list, WM_SETREDRAW, TRUE, 0);
    if (visible) {
        SetWindowLongA(m_list, GWL_STYLE, GetWindowLongA(m_list, GWL_STYLE) | WS_VISIBLE);
    } else {
        SetWindowLongA(m_list, GWL_STYLE, GetWindowLongA(m_list, GWL_STYLE) & ~WS_VISIBLE);
    }
    // The scroll bar too, which may have come or gone while redraw was off.
    RedrawWindow(m_list, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// --- TDriveComboBox ---

TDriveComboBox::TDriveComboBox(HWND combo, int textHeight, std::vector<chooser::DriveItem> items)
    : m_combo(combo), m_textHeight(textHeight), m_choice(*this, std::move(items)) {
    // Added in the order of items(), because a combo box index is used directly as an index into
    // it.
    for (const chooser::DriveItem& item : m_choice.items()) {
        SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
    }
    // The dropped-down list is as wide as its widest item needs.
    HDC dc = GetDC(m_combo);
    // A fresh device context holds the system font, so the combo box's own is selected for
    // measuring. The old one goes back before the context is released.
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(m_combo, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const chooser::DriveItem& item : m_choice.items()) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, item.text.c_str(), int(item.text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(m_combo, dc);
    // The gaps and glyph width of drawLine, 2 + 16 + 4, with 4 more to spare. Unscaled, a widest
    // text of 100 and a scroll bar of 17 give 100 + 26 + 17 = 143.
    const int glyphWidth = forms::scaleLength(2 + 16 + 4 + 4, m_textHeight);
    SendMessageA(m_combo, CB_SETDROPPEDWIDTH,
                 WPARAM(widest + glyphWidth + GetSystemMetrics(SM_CXVSCROLL)), 0);
    // Comes after the filling, since an index can be selected only once its item is in the box.
    m_choice.chooseCurrentDrive();
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    m_choice.link(list ? &list->navigation() : nullptr);
}

std::string TDriveComboBox::Drive() const {
    const chooser::DriveItem* chosen = m_choice.chosenItem();
    return chosen ? chosen->root : std::string();
}

const chooser::DriveItem* TDriveComboBox::driveItem() const {
    return m_choice.chosenItem();
}

void TDriveComboBox::firstShown() {
    runHandler([this] { m_choice.shown(); });
}

void TDriveComboBox::onCommand(int code) {
    // A pick from the dropped-down list counts when the list closes on it; a
    // change by the arrow keys while it is closed counts at once.
    switch (code) {
    case CBN_DROPDOWN:
        m_dropped = true;
        break;
    case CBN_SELCHANGE:
        // While the list is down this only means that the highlight moved, so nothing is picked
        // yet.
        if (!m_dropped) {
            pick(int(SendMessageA(m_combo, CB_GETCURSEL, 0, 0)));
        }
        break;
    case CBN_SELENDOK:
        if (m_dropped) {
            // Cleared before the pick, which can run the Change handler; messages handled
            // meanwhile then find the list counted as closed.
            m_dropped = false;
            pick(int(SendMessageA(m_combo, CB_GETCURSEL, 0, 0)));
        }
        break;
    case CBN_SELENDCANCEL:
        if (m_dropped) {
            m_dropped = false;
            // The highlight may have moved while the list was down, but chosen() still holds the
            // last pick, so the box is set back to it.
            showChosen(m_choice.chosen());
        }
        break;
    default:
        break;
    }
}

bool TDriveComboBox::drawItem(const DRAWITEMSTRUCT& item) const {
    const std::vector<chooser::DriveItem>& items = m_choice.items();
    // Item -1 is the closed box with no drive chosen. It is filled here so that the text of an
    // earlier choice does not stay on screen.
    if (item.itemID == UINT(-1) || item.itemID >= items.size()) {
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
        if (item.itemState & ODS_FOCUS) {
            DrawFocusRect(item.hDC, &item.rcItem);
        }
        return true;
    }
    const chooser::DriveItem& drive = items[item.itemID];
    const chooser::DriveGlyph glyph = drive.glyph;
    drawLine(item, 0, m_textHeight, drive.text, [glyph](HDC dc, int left, int top, int size) {
        drawDriveGlyph(dc, left, top, size, glyph);
    });
    return true;
}

void TDriveComboBox::pick(int index) {
    runHandler([&] { m_choice.pick(index); });
}

void TDriveComboBox::showChosen(int index) {
    // CB_SETCURSEL sends no CBN_SELCHANGE, so showing a drive is not mistaken for a pick by the
    // user. An index of -1 leaves the box without a selection.
    SendMessageA(m_combo, CB_SETCURSEL, WPARAM(index), 0);
}

void TDriveComboBox::raiseChange() {
    if (Change) {
        Change();
    }
}

// --- FileControls ---

void FileControls::build(
    const forms::WindowPlan& plan, const std::vector<HWND>& windows, int textHeight,
    const std::map<int, std::function<void(const forms::Control*)>>& handlers) {
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        const forms::PlannedControl& control = plan.controls[i];
        if (control.kind == forms::ControlClass::TDirectoryListBox && windows[i]) {
            m_lists.push_back(
                {control.name, std::make_unique<TDirectoryListBox>(windows[i], textHeight)});
        } else if (control.kind == forms::ControlClass::TDriveComboBox && windows[i]) {
            m_choosers.push_back({control.name, std::make_unique<TDriveComboBox>(
                                                    windows[i], textHeight, startupDriveItems())});
        }
    }
    // Links and events once every list exists: a chooser may drive a list
    // made after it.
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        const forms::PlannedControl& control = plan.controls[i];
        TDriveComboBox* drive = chooser(control.name);
        if (!drive) {
            continue;
        }
        if (control.dirList >= 0) {
            drive->SetDirList(list(plan.controls[std::size_t(control.dirList)].name));
        }
        const auto handler = handlers.find(int(i));
        if (handler != handlers.end()) {
            drive->Change = [handler = handler->second, row = control.row] { handler(row); };
        }
    }
}

// The match is exact, case included, and the first one wins. name must not be null, which is why
// build tests dirList before asking.
TDirectoryListBox* FileControls::list(const char* name) const {
    for (const Named<TDirectoryListBox>& list : m_lists) {
        if (std::strcmp(list.name, name) == 0) {
            return list.control.get();
        }
    }
    return nullptr;
}

TDriveComboBox* FileControls::chooser(const char* name) const {
    for (const Named<TDriveComboBox>& chooser : m_choosers) {
        if (std::strcmp(chooser.name, name) == 0) {
            return chooser.control.get();
        }
    }
    return nullptr;
}

bool FileControls::onCommand(HWND control, int code) {
    for (const Named<TDriveComboBox>& chooser : m_choosers) {
        // Menu and accelerator commands arrive with a null control handle and must match nothing
        // here. A match returns true even for a code the control ignores.
        if (control && chooser.control->Handle() == control) {
            chooser.control->onCommand(code);
            return true;
        }
    }
    for (const Named<TDirectoryListBox>& list : m_lists) {
        if (control && list.control->Handle() == control) {
            list.control->onCommand(code);
            return true;
        }
    }
    return false;
}

bool FileControls::drawItem(const DRAWITEMSTRUCT& item) const {
    for (const Named<TDriveComboBox>& chooser : m_choosers) {
        if (chooser.control->Handle() == item.hwndItem) {
            return chooser.control->drawItem(item);
        }
    }
    for (const Named<TDirectoryListBox>& list : m_lists) {
        if (list.control->Handle() == item.hwndItem) {
            return list.control->drawItem(item);
        }
    }
    return false;
}

// Only the lists take messages ahead of their class; for a chooser's window the answer is false.
// It is false too for a list message that listMessage leaves alone, and the class then handles it.
bool FileControls::controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT& result) {
    for (const Named<TDirectoryListBox>& list : m_lists) {
        if (list.control->Handle() == control) {
            return list.control->listMessage(message, wParam, lParam, result);
        }
    }
    return false;
}

void FileControls::firstShown() {
    for (const Named<TDriveComboBox>& chooser : m_choosers) {
        chooser.control->firstShown();
    }
}

int FileControls::openLine(HWND window) const {
    for (const Named<TDirectoryListBox>& list : m_lists) {
        if (list.control->Handle() == window) {
            return list.control->lines().openRow();
        }
    }
    return -1;
}

} // namespace zarkel
