#include "win32/ControlObject.h"

#include "forms/AccessibleNames.h"
#include "win32/AccessibleObject.h"
#include "win32/LayoutWindow.h"
#include "win32/WindowObject.h"
#include "win32/WindowText.h"

#include <commctrl.h>
#include <string>
#include <vector>

namespace zarkel::accessible {

namespace {

using forms::ControlClass;

// A control with a window of its own, named and described from the table,
// with the items of the drive chooser and the directory list as its
// children.
class ControlObject final : public AccessibleObject {
public:
    ControlObject(HWND form, std::size_t index, HWND window)
        : m_form(form), m_index(index), m_window(window) {}

protected:
    bool Alive() const override {
        const LayoutWindow* form = layoutWindowOf(m_form);
        return form && IsWindow(m_window) && m_index < form->layout().controlCount;
    }
    IDispatch* Parent() const override { return newWindowObject(m_form); }
    LONG Count() const override {
        if (!hasItems()) {
            return 0;
        }
        const LRESULT count = SendMessageA(m_window, isList() ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
        return count > 0 ? LONG(count) : 0;
    }
    Text Name(LONG child) const override {
        if (child != CHILDID_SELF) {
            return itemText(child - 1);
        }
        return forms::accessibleName(control());
    }
    Text Value(LONG child) const override {
        if (child != CHILDID_SELF) {
            return std::nullopt;
        }
        switch (control().controlClass) {
        case ControlClass::TEdit:
            return windowText(m_window);
        case ControlClass::TDriveComboBox: {
            const LONG chosen = chosenItem();
            return chosen >= 0 ? itemText(chosen) : std::string();
        }
        case ControlClass::TProgressBar: {
            const int position = int(SendMessageA(m_window, PBM_GETPOS, 0, 0));
            const int low = int(SendMessageA(m_window, PBM_GETRANGE, TRUE, 0));
            const int high = int(SendMessageA(m_window, PBM_GETRANGE, FALSE, 0));
            const int percent = high > low ? MulDiv(position - low, 100, high - low) : 0;
            return std::to_string(percent) + "%";
        }
        default:
            return std::nullopt;
        }
    }
    Text Description(LONG child) const override {
        const char* description = child == CHILDID_SELF ? control().accessibleDescription : nullptr;
        return description ? Text(description) : std::nullopt;
    }
    Text DefaultAction(LONG child) const override {
        if (child != CHILDID_SELF) {
            return isList() ? Text("Open") : std::nullopt;
        }
        if (control().controlClass == ControlClass::TDriveComboBox) {
            return std::string(dropped() ? "Close" : "Open");
        }
        const char* action = forms::defaultActionOf(control());
        return action ? Text(action) : std::nullopt;
    }
    LONG Role(LONG child) const override {
        return child == CHILDID_SELF ? systemRole(control()) : ROLE_SYSTEM_LISTITEM;
    }
    LONG State(LONG child) const override {
        LONG bits = windowState(m_window) | (windowState(m_form) & STATE_SYSTEM_UNAVAILABLE);
        if (child != CHILDID_SELF) {
            bits |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
            if (child - 1 == chosenItem()) {
                bits |= STATE_SYSTEM_SELECTED | (hasFocus(m_window) ? STATE_SYSTEM_FOCUSED : 0);
            }
            // The open directory's line: the one the lines below it belong to.
            if (isList() && child - 1 == openItem()) {
                bits |= STATE_SYSTEM_EXPANDED;
            }
            return bits;
        }
        const LONG style = GetWindowLongA(m_window, GWL_STYLE);
        if (control().tabOrder >= 0 && (style & WS_TABSTOP)) {
            bits |= STATE_SYSTEM_FOCUSABLE;
        }
        if (hasFocus(m_window)) {
            bits |= STATE_SYSTEM_FOCUSED;
        }
        switch (control().controlClass) {
        case ControlClass::TButton:
            return bits | ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? STATE_SYSTEM_DEFAULT : 0);
        case ControlClass::TDriveComboBox:
            return bits | (dropped() ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED);
        case ControlClass::TProgressBar:
            return bits | STATE_SYSTEM_READONLY;
        default:
            return bits;
        }
    }
    RECT Location(LONG child) const override {
        RECT item = {};
        if (child != CHILDID_SELF && isList() &&
            SendMessageA(m_window, LB_GETITEMRECT, WPARAM(child - 1),
                         reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
            return clientToScreen(m_window, item);
        }
        // A drive lies where the chooser shows it, closed or in its list.
        return screenRect(m_window);
    }
    LONG Focused() const override {
        if (!hasFocus(m_window)) {
            return -1;
        }
        const LONG chosen = hasItems() ? chosenItem() : -1;
        return chosen >= 0 ? chosen + 1 : CHILDID_SELF;
    }
    LONG Selected() const override {
        const LONG chosen = hasItems() ? chosenItem() : -1;
        return chosen >= 0 ? chosen + 1 : -1;
    }
    LONG HitTest(POINT point) const override {
        const RECT rect = screenRect(m_window);
        if (!PtInRect(&rect, point)) {
            return -1;
        }
        if (isList()) {
            ScreenToClient(m_window, &point);
            const LRESULT hit =
                SendMessageA(m_window, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
            if (HIWORD(hit) == 0 && LONG(LOWORD(hit)) < Count()) {
                return LONG(LOWORD(hit)) + 1;
            }
        }
        return CHILDID_SELF;
    }
    HRESULT DoDefaultAction(LONG child) override {
        if (!DefaultAction(child)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if ((windowState(m_window) | windowState(m_form)) != 0) {
            return E_FAIL;
        }
        if (child != CHILDID_SELF) {
            // A double-click on the line: it is highlighted, then opened.
            PostMessageA(m_window, LB_SETCURSEL, WPARAM(child - 1), 0);
            PostMessageA(m_form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(m_window));
        } else if (control().controlClass == ControlClass::TDriveComboBox) {
            PostMessageA(m_window, CB_SHOWDROPDOWN, dropped() ? FALSE : TRUE, 0);
        } else {
            PostMessageA(m_window, BM_CLICK, 0, 0);
        }
        return S_OK;
    }

private:
    // Only called once Alive() has said yes.
    const forms::Control& control() const {
        return layoutWindowOf(m_form)->layout().controls[m_index];
    }
    bool hasItems() const {
        return control().controlClass == ControlClass::TDriveComboBox || isList();
    }
    bool isList() const { return control().controlClass == ControlClass::TDirectoryListBox; }
    bool dropped() const { return SendMessageA(m_window, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    std::string itemText(LONG item) const {
        const bool list = isList();
        const LRESULT length =
            SendMessageA(m_window, list ? LB_GETTEXTLEN : CB_GETLBTEXTLEN, WPARAM(item), 0);
        if (length <= 0) {
            return std::string();
        }
        std::vector<char> text(std::size_t(length) + 1, '\0');
        const LRESULT copied = SendMessageA(m_window, list ? LB_GETTEXT : CB_GETLBTEXT,
                                            WPARAM(item), reinterpret_cast<LPARAM>(text.data()));
        return std::string(text.data(), std::size_t(copied > 0 ? copied : 0));
    }
    // The highlighted line or the chosen drive; -1 for none.
    LONG chosenItem() const {
        const LRESULT chosen = SendMessageA(m_window, isList() ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
        return chosen >= 0 ? LONG(chosen) : -1;
    }
    // The line of the open directory; -1 for none.
    LONG openItem() const { return layoutWindowOf(m_form)->openDirectoryLine(m_window); }

    HWND m_form;
    std::size_t m_index;
    HWND m_window;
};

} // namespace

IAccessible* newControlObject(HWND form, std::size_t index, HWND window) {
    return new ControlObject(form, index, window);
}

} // namespace zarkel::accessible
