#include "win32/WindowObject.h"

#include "forms/AccessibleNames.h"
#include "win32/AccessibleObject.h"
#include "win32/ControlObject.h"
#include "win32/LayoutWindow.h"
#include "win32/WindowText.h"

#include <cstddef>

namespace zarkel::accessible {

namespace {

using forms::ControlClass;

// The client object of a form: the controls of its layout as children.
class WindowObject final : public AccessibleObject {
public:
    explicit WindowObject(HWND form) : m_form(form) {}

protected:
    bool Alive() const override { return layoutWindowOf(m_form) != nullptr; }
    IDispatch* Parent() const override { return windowObject(m_form); }
    LONG Count() const override { return LONG(form().layout().controlCount); }
    IDispatch* ChildObject(LONG child) const override {
        HWND window = form().controlWindow(controlOf(child).name);
        return window ? newControlObject(m_form, std::size_t(child - 1), window) : nullptr;
    }
    Text Name(LONG child) const override {
        if (child == CHILDID_SELF) {
            return windowText(m_form);
        }
        return forms::accessibleName(controlOf(child));
    }
    Text Value(LONG child) const override {
        // The link's value is the address it opens.
        if (child != CHILDID_SELF &&
            controlOf(child).accessibleRole == forms::AccessibleRole::Link) {
            const char* address = controlOf(child).caption;
            return std::string(address ? address : "");
        }
        return std::nullopt;
    }
    Text Description(LONG child) const override {
        const char* description =
            child == CHILDID_SELF ? nullptr : controlOf(child).accessibleDescription;
        return description ? Text(description) : std::nullopt;
    }
    Text DefaultAction(LONG child) const override {
        const char* action =
            child == CHILDID_SELF ? nullptr : forms::defaultActionOf(controlOf(child));
        return action ? Text(action) : std::nullopt;
    }
    LONG Role(LONG child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : systemRole(controlOf(child));
    }
    LONG State(LONG child) const override {
        LONG bits = windowState(m_form);
        if (child == CHILDID_SELF) {
            return bits | STATE_SYSTEM_FOCUSABLE |
                   (GetFocus() == m_form ? STATE_SYSTEM_FOCUSED : 0);
        }
        const forms::Control& control = controlOf(child);
        if (HWND window = form().controlWindow(control.name)) {
            // Its own object says more; this is what the form knows of it.
            return bits | windowState(window);
        }
        if (control.accessibleRole == forms::AccessibleRole::Link) {
            bits |= STATE_SYSTEM_LINKED;
        } else if (control.controlClass == ControlClass::TLabel) {
            bits |= STATE_SYSTEM_READONLY;
        }
        return bits;
    }
    RECT Location(LONG child) const override {
        if (child == CHILDID_SELF) {
            return clientOnScreen(m_form);
        }
        const forms::Control& control = controlOf(child);
        if (HWND window = form().controlWindow(control.name)) {
            return screenRect(window);
        }
        return clientToScreen(m_form, form().controlRect(control.name));
    }
    LONG Focused() const override {
        if (GetFocus() == m_form) {
            return CHILDID_SELF;
        }
        for (LONG child = 1; child <= Count(); ++child) {
            HWND window = form().controlWindow(controlOf(child).name);
            if (window && hasFocus(window)) {
                return child;
            }
        }
        return -1;
    }
    HRESULT DoDefaultAction(LONG child) override {
        if (child == CHILDID_SELF || !DefaultAction(child)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // What cannot be clicked cannot be pressed either.
        if (windowState(m_form) != 0) {
            return E_FAIL;
        }
        // The click a user makes: the left button pressed and released in
        // the middle of the control. The handler runs when the loop gets to
        // it.
        const RECT rect = form().controlRect(controlOf(child).name);
        const LPARAM middle =
            MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        PostMessageA(m_form, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageA(m_form, WM_LBUTTONUP, 0, middle);
        return S_OK;
    }

private:
    // Only called once Alive() has said yes.
    const LayoutWindow& form() const { return *layoutWindowOf(m_form); }
    const forms::Control& controlOf(LONG child) const {
        return form().layout().controls[child - 1];
    }

    HWND m_form;
};

} // namespace

IAccessible* newWindowObject(HWND form) {
    return new WindowObject(form);
}

} // namespace zarkel::accessible
