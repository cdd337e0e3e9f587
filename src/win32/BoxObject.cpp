/*
 * Describes a box window to accessibility clients from the window tree itself. Child number n
 * stands for the nth window that parts() finds, and the list is read anew on each use, so no child
 * handle is kept between calls. Role, name, state and default action then follow from the child's
 * window class and style. The only state held is the box's handle, and Alive tells whether it
 * still names a window.
 */
#include "win32/BoxObject.h"

#include "win32/AccessibleObject.h"
#include "win32/Dialogs.h"
#include "win32/WindowText.h"

#include <string>
#include <vector>

namespace zarkel::accessible {

namespace {

using forms::ControlClass;

// A message or error box: its child windows as simple children.
class BoxObject final : public AccessibleObject {
public:
    explicit BoxObject(HWND box) : m_box(box) {}

protected:
    bool Alive() const override { return IsWindow(m_box) != FALSE; }
    IDispatch* Parent() const override { return windowObject(m_box); }
    LONG Count() const override { return LONG(parts().size()); }
    Text Name(LONG child) const override {
        if (child == CHILDID_SELF) {
            return windowText(m_box);
        }
        HWND window = part(child);
        // The icon's static control is created without text, so it gets a fixed name.
        return isIcon(window) ? std::string("Error") : windowText(window);
    }
    Text Description(LONG child) const override {
        // What the box says, read as it opens.
        HWND text = GetDlgItem(m_box, kBoxTextId);
        return child == CHILDID_SELF && text ? Text(windowText(text)) : std::nullopt;
    }
    Text DefaultAction(LONG child) const override {
        return child != CHILDID_SELF && isButton(part(child)) ? Text("Press") : std::nullopt;
    }
    LONG Role(LONG child) const override {
        if (child == CHILDID_SELF) {
            return ROLE_SYSTEM_DIALOG;
        }
        HWND window = part(child);
        return isButton(window) ? ROLE_SYSTEM_PUSHBUTTON
               : isIcon(window) ? ROLE_SYSTEM_GRAPHIC
                                : ROLE_SYSTEM_STATICTEXT;
    }
    LONG State(LONG child) const override {
        HWND window = child == CHILDID_SELF ? m_box : part(child);
        LONG bits = windowState(window) | (hasFocus(window) ? STATE_SYSTEM_FOCUSED : 0);
        if (window == m_box) {
            return bits;
        }
        // The button is reported as the default one without a look at its style, because a box has
        // a single button, created with BS_DEFPUSHBUTTON.
        return bits | (isButton(window) ? STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_DEFAULT
                                        : STATE_SYSTEM_READONLY);
    }
    RECT Location(LONG child) const override {
        return child == CHILDID_SELF ? clientOnScreen(m_box) : screenRect(part(child));
    }
    LONG Focused() const override {
        for (LONG child = 1; child <= Count(); ++child) {
            if (GetFocus() == part(child)) {
                return child;
            }
        }
        // Zero means the box itself has the focus, -1 that the focus is outside it.
        return GetFocus() == m_box ? CHILDID_SELF : -1;
    }
    HRESULT DoDefaultAction(LONG child) override {
        if (!DefaultAction(child)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // Posted rather than sent, so this call returns before the click is carried out by the
        // box's own message loop.
        PostMessageA(part(child), BM_CLICK, 0, 0);
        return S_OK;
    }

private:
    std::vector<HWND> parts() const {
        std::vector<HWND> windows;
        for (HWND child = GetWindow(m_box, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            windows.push_back(child);
        }
        return windows;
    }
    HWND part(LONG child) const {
        const std::vector<HWND> windows = parts();
        // Child numbers start at 1 and the vector at 0: with three windows, child 3 gives
        // windows[2], while children 0 and 4 give nullptr. The test for at least 1 comes first, so
        // a negative number is never cast to an unsigned index.
        return child >= 1 && std::size_t(child) <= windows.size() ? windows[std::size_t(child - 1)]
                                                                  : nullptr;
    }
    static std::string classOf(HWND window) {
        char name[64] = {};
        GetClassNameA(window, name, sizeof(name));
        return name;
    }
    static bool isButton(HWND window) { return lstrcmpiA(classOf(window).c_str(), "Button") == 0; }
    static bool isIcon(HWND window) {
        // The class must be checked as well, because the low style bits mean something else for
        // each class: SS_ICON and a button's BS_AUTOCHECKBOX are both 3.
        return lstrcmpiA(classOf(window).c_str(), "Static") == 0 &&
               (GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    }

    HWND m_box;
};

} // namespace

IAccessible* newBoxObject(HWND box) {
    return new BoxObject(box);
}

} // namespace zarkel::accessible
