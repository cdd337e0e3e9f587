// The base of the objects screen readers get of the windows (IAccessible
// over IDispatch and IUnknown), and what the form, control and box objects
// share: the COM functions loaded when a client first asks, the BSTR and
// VARIANT answers, the system's role for a control of a layout table, where
// windows lie. The base's calls are in AccessibleObject.cpp; only those that
// hand a call on in one line stay here.
#pragma once

#include "forms/WindowLayout.h"

#include <oleacc.h>
#include <optional>
#include <string>
#include <windows.h>

namespace zarkel {

class LayoutWindow;

namespace accessible {

// The form registered for a window (makeAccessible); nullptr for none. An
// object whose form has gone fails its calls.
const LayoutWindow* layoutWindowOf(HWND window);

// What VariantInit does: an empty VARIANT.
void clearVariant(VARIANT* out);

BSTR toBstr(const std::string& text);

// S_OK with the text, S_FALSE with no string when there is none.
HRESULT giveText(const std::string* text, BSTR* out);

HRESULT giveI4(VARIANT* out, LONG value);

HRESULT giveNothing(VARIANT* out);

HRESULT giveObject(VARIANT* out, IDispatch* object);

// The child id a VARIANT holds; -1 for none.
LONG childId(const VARIANT& id);

// The system's role for what the table says the control is.
LONG systemRole(const forms::Control& control);

// Where a window lies on the screen.
RECT screenRect(HWND window);

RECT clientToScreen(HWND window, RECT rect);

// The states every object shares: hidden, or in a disabled window.
LONG windowState(HWND window);

IDispatch* windowObject(HWND window);

RECT clientOnScreen(HWND window);

bool hasFocus(HWND window);

// Hands an object to the client that sent WM_GETOBJECT; 0 when it cannot.
LRESULT answer(IAccessible* object, WPARAM wParam);

bool asksForClient(LPARAM lParam);

// An object of the tree and its simple children. Every call names a child
// by id: CHILDID_SELF for the object itself, 1 to Count() for a child; the
// calls check the id and that the window behind the object still exists,
// then ask the hooks below.
class AccessibleObject : public IAccessible {
public:
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        return text(id, name, &AccessibleObject::Name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        return text(id, value, &AccessibleObject::Value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        return text(id, description, &AccessibleObject::Description);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        return text(id, action, &AccessibleObject::DefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override;
    // Nothing here has help, a help topic or a keyboard shortcut (the
    // speed buttons have no access keys).
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return giveText(nullptr, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        return giveText(nullptr, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return Alive() ? give(Focused(), focus) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return Alive() ? give(Selected(), selection) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT id) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* id) override {
        return Alive() ? give(HitTest(POINT{x, y}), id) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    AccessibleObject() = default;
    virtual ~AccessibleObject() = default;

    using Text = std::optional<std::string>;

    // The window behind the object is still there.
    virtual bool Alive() const = 0;
    // The parent's object, a new reference; nullptr for none.
    virtual IDispatch* Parent() const = 0;
    virtual LONG Count() const { return 0; }
    // A child that is an object of its own, a new reference; nullptr for a
    // simple child.
    virtual IDispatch* ChildObject(LONG) const { return nullptr; }
    virtual Text Name(LONG child) const = 0;
    virtual Text Value(LONG) const { return std::nullopt; }
    virtual Text Description(LONG) const { return std::nullopt; }
    virtual Text DefaultAction(LONG) const { return std::nullopt; }
    virtual LONG Role(LONG child) const = 0;
    virtual LONG State(LONG child) const = 0;
    // On the screen.
    virtual RECT Location(LONG child) const = 0;
    // The child with the focus, or the one chosen; -1 for none.
    virtual LONG Focused() const { return -1; }
    virtual LONG Selected() const { return -1; }
    // The child at a point of the screen, CHILDID_SELF for the object
    // itself, -1 outside it: the last child there, as a later control lies
    // above an earlier one.
    virtual LONG HitTest(POINT point) const;
    virtual HRESULT DoDefaultAction(LONG) { return DISP_E_MEMBERNOTFOUND; }

private:
    HRESULT check(const VARIANT& id) const;
    HRESULT text(const VARIANT& id, BSTR* out, Text (AccessibleObject::*hook)(LONG) const) const;
    // A child as a VARIANT: its object when it has one, else its id;
    // nothing for -1.
    HRESULT give(LONG child, VARIANT* out) const;

    LONG m_references = 1;
};

} // namespace accessible

} // namespace zarkel
