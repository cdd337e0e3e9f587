#include "win32/FileCtrls.h"

#include "forms/FormLayout.h"
#include "rtl/CurrentDir.h"
#include "rtl/Drives.h"
#include "win32/Dialogs.h"
#include "win32/Form.h"
#include "win32/Glyphs.h"

#include <algorithm>
#include <commctrl.h>

namespace zarkel {

namespace {

// Asks the list to open a line once the double-click that chose it is over.
constexpr UINT kOpenLineMessage = WM_APP + 1;
// How much further each level of the directory list is indented.
constexpr int kIndentPerLevel = 8;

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
    FillRect(dc, &rect, GetSysColorBrush(colours.background));
    const int height = rect.bottom - rect.top;
    const int glyph = std::max(1, std::min(height - 2, forms::scaleLength(16, textHeight) - 2));
    const int glyphLeft = rect.left + forms::scaleLength(2, textHeight) + indent;
    drawGlyph(dc, glyphLeft, rect.top + (height - glyph) / 2, glyph);
    RECT textRect = rect;
    textRect.left = glyphLeft + glyph + forms::scaleLength(4, textHeight);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colours.text);
    DrawTextA(dc, text.c_str(), int(text.size()), &textRect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        DrawFocusRect(dc, &rect);
    }
}

} // namespace

int LocaleOrder::compare(std::string_view a, std::string_view b) const {
    const int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), int(a.size()),
                                      b.data(), int(b.size()));
    return result == 0 ? a.compare(b) : result - CSTR_EQUAL;
}

const std::vector<chooser::DriveItem>& startupDriveItems() {
    static const std::vector<chooser::DriveItem> items = chooser::driveItems(rtl::readDrives());
    return items;
}

// --- TDirectoryListBox ---

TDirectoryListBox::TDirectoryListBox(HWND list, int textHeight)
    : m_list(list), m_textHeight(textHeight), m_directory(rtl::GetCurrentDir()) {
    rebuild();
}

TDirectoryListBox::~TDirectoryListBox() = default;

void TDirectoryListBox::SetDirectory(const std::string& dir) {
    if (dir == m_directory) {
        return;
    }
    rtl::ChDir(dir);
    m_directory = rtl::GetCurrentDir();
    rebuild();
    if (DirectoryChanged) {
        DirectoryChanged();
    }
}

char TDirectoryListBox::Drive() const {
    return chooser::driveLetterOf(m_directory);
}

void TDirectoryListBox::SetDrive(const chooser::DriveItem& item) {
    if (item.letter == '\0' || item.letter == Drive()) {
        return;
    }
    rtl::ChDir(item.target);
    m_directory = rtl::GetCurrentDir();
    rebuild();
    if (DirectoryChanged) {
        DirectoryChanged();
    }
}

void TDirectoryListBox::Update() {
    rebuild();
}

void TDirectoryListBox::openRow(int row) {
    if (row < 0 || std::size_t(row) >= m_lines.size() ||
        m_lines.kind(std::size_t(row)) == chooser::LineKind::Open) {
        return;
    }
    const std::string path = m_lines.path(std::size_t(row));
    runHandler([&] { SetDirectory(path); });
}

void TDirectoryListBox::onCommand(int code) {
    if (code == LBN_DBLCLK) {
        const LRESULT row = SendMessageA(m_list, LB_GETCURSEL, 0, 0);
        if (row != LB_ERR) {
            PostMessageA(m_list, kOpenLineMessage, WPARAM(row), 0);
        }
    }
}

bool TDirectoryListBox::drawItem(const DRAWITEMSTRUCT& item) const {
    if (item.itemID == UINT(-1) || item.itemID >= m_lines.size()) {
        if (item.itemState & ODS_FOCUS) {
            DrawFocusRect(item.hDC, &item.rcItem);
        }
        return true;
    }
    const std::size_t row = item.itemID;
    const chooser::LineKind kind = m_lines.kind(row);
    const int indent = m_lines.level(row) * forms::scaleLength(kIndentPerLevel, m_textHeight);
    drawLine(item, indent, m_textHeight, std::string(m_lines.text(row)),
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
        result = classMessage(m_list, message, wParam, lParam);
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
            result |= DLGC_WANTMESSAGE;
        }
        return true;
    }
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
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

void TDirectoryListBox::rebuild() {
    // Never raises: a directory that cannot be read gets its path lines only.
    m_lines.build(m_directory, m_order);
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
    SendMessageA(m_list, LB_INITSTORAGE, WPARAM(m_lines.size()), LPARAM(m_lines.size() * 16));
    std::string text;
    for (std::size_t row = 0; row < m_lines.size(); ++row) {
        text.assign(m_lines.text(row));
        SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageA(m_list, LB_SETCURSEL, WPARAM(m_lines.openRow()), 0);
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
    : m_combo(combo), m_textHeight(textHeight), m_items(std::move(items)) {
    for (const chooser::DriveItem& item : m_items) {
        SendMessageA(m_combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.text.c_str()));
    }
    // The dropped-down list is as wide as its widest item needs.
    HDC dc = GetDC(m_combo);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(m_combo, WM_GETFONT, 0, 0)));
    int widest = 0;
    for (const chooser::DriveItem& item : m_items) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, item.text.c_str(), int(item.text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(m_combo, dc);
    const int glyphWidth = forms::scaleLength(2 + 16 + 4 + 4, m_textHeight);
    SendMessageA(m_combo, CB_SETDROPPEDWIDTH,
                 WPARAM(widest + glyphWidth + GetSystemMetrics(SM_CXVSCROLL)), 0);
    const int holding = chooser::holdingDrive(rtl::GetCurrentDir(), m_items);
    selectDrive(holding < 0 ? '\0' : m_items[std::size_t(holding)].letter);
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
    m_dirList = list;
    if (!m_dirList) {
        return;
    }
    selectDrive(m_dirList->Drive());
    // Follows the list onto another drive without a change event: the list
    // is where the chooser points, so there is nothing to tell.
    m_dirList->DirectoryChanged = [this] { selectDrive(m_dirList->Drive()); };
}

const chooser::DriveItem* TDriveComboBox::driveItem() const {
    for (const chooser::DriveItem& item : m_items) {
        if (item.letter == m_drive && m_drive != '\0') {
            return &item;
        }
    }
    return nullptr;
}

void TDriveComboBox::firstShown() {
    // The one change event of start-up; the list is on this drive already,
    // so a handler that follows it finds nothing to do.
    runHandler([this] { raiseChange(); });
}

void TDriveComboBox::onCommand(int code) {
    // A pick from the dropped-down list counts when the list closes on it; a
    // change by the arrow keys while it is closed counts at once.
    switch (code) {
    case CBN_DROPDOWN:
        m_dropped = true;
        break;
    case CBN_SELCHANGE:
        if (!m_dropped) {
            pick(int(SendMessageA(m_combo, CB_GETCURSEL, 0, 0)));
        }
        break;
    case CBN_SELENDOK:
        if (m_dropped) {
            m_dropped = false;
            pick(int(SendMessageA(m_combo, CB_GETCURSEL, 0, 0)));
        }
        break;
    case CBN_SELENDCANCEL:
        if (m_dropped) {
            m_dropped = false;
            selectDrive(m_drive);
        }
        break;
    default:
        break;
    }
}

bool TDriveComboBox::drawItem(const DRAWITEMSTRUCT& item) const {
    if (item.itemID == UINT(-1) || item.itemID >= m_items.size()) {
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
        if (item.itemState & ODS_FOCUS) {
            DrawFocusRect(item.hDC, &item.rcItem);
        }
        return true;
    }
    const chooser::DriveItem& drive = m_items[item.itemID];
    const chooser::DriveGlyph glyph = drive.glyph;
    drawLine(item, 0, m_textHeight, drive.text, [glyph](HDC dc, int left, int top, int size) {
        drawDriveGlyph(dc, left, top, size, glyph);
    });
    return true;
}

void TDriveComboBox::pick(int index) {
    if (index < 0 || std::size_t(index) >= m_items.size()) {
        return;
    }
    const chooser::DriveItem item = m_items[std::size_t(index)];
    runHandler([&] {
        if (item.letter != m_drive) {
            // The chooser takes the new drive before the list follows, so a
            // list that cannot enter it leaves the chooser showing it.
            selectDrive(item.letter);
            if (m_dirList) {
                m_dirList->SetDrive(item);
            }
            raiseChange();
        }
        // The selection itself.
        raiseChange();
    });
}

void TDriveComboBox::selectDrive(char letter) {
    m_drive = letter;
    int index = -1;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].letter == letter && letter != '\0') {
            index = int(i);
        }
    }
    SendMessageA(m_combo, CB_SETCURSEL, WPARAM(index), 0);
}

void TDriveComboBox::raiseChange() {
    if (Change) {
        Change();
    }
}

} // namespace zarkel
