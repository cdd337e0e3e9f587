#include "win32/Accessibility.h"

#include "win32/Dialogs.h"
#include "win32/Form.h"
#include "win32/WindowText.h"
#include "win32/main.h"

#include <commctrl.h>
#include <cstring>
#include <map>
#include <oleacc.h>
#include <optional>
#include <string>
#include <vector>

namespace zarkel {

namespace {

using forms::ControlClass;

// The built forms by window; an object whose form has gone fails its calls.
std::map<HWND, const Form*>& registeredForms() {
    static std::map<HWND, const Form*> registered;
    return registered;
}

const Form* formOf(HWND window) {
    const auto found = registeredForms().find(window);
    return found == registeredForms().end() ? nullptr : found->second;
}

// The COM and accessibility functions the objects need, loaded from the
// system's libraries the first time a client asks: a start-up that no screen
// reader watches loads none of them.
struct OleFunctions {
    HRESULT(WINAPI* coInitializeEx)(LPVOID, DWORD) = nullptr;
    LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI* accessibleObjectFromWindow)(HWND, DWORD, REFIID, void**) = nullptr;
    BSTR(WINAPI* sysAllocStringLen)(const OLECHAR*, UINT) = nullptr;
};

template <typename Function>
void resolve(Function& function, const char* library, const char* name) {
    HMODULE module = LoadLibraryExA(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) {
        module = LoadLibraryA(library);
    }
    function =
        module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

const OleFunctions& ole() {
    static const OleFunctions functions = [] {
        OleFunctions loaded;
        resolve(loaded.coInitializeEx, "ole32.dll", "CoInitializeEx");
        resolve(loaded.lresultFromObject, "oleacc.dll", "LresultFromObject");
        resolve(loaded.accessibleObjectFromWindow, "oleacc.dll", "AccessibleObjectFromWindow");
        resolve(loaded.sysAllocStringLen, "oleaut32.dll", "SysAllocStringLen");
        return loaded;
    }();
    return functions;
}

// The objects are handed out through COM, which the thread of the windows
// joins the first time a client asks.
void joinCom() {
    static const bool joined = [] {
        if (ole().coInitializeEx) {
            ole().coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        }
        return true;
    }();
    (void)joined;
}

// What VariantInit does: an empty VARIANT.
void clearVariant(VARIANT* out) {
    std::memset(out, 0, sizeof(*out));
    out->vt = VT_EMPTY;
}

BSTR toBstr(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    BSTR result =
        ole().sysAllocStringLen ? ole().sysAllocStringLen(nullptr, UINT(length)) : nullptr;
    if (result && length > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), result, length);
    }
    return result;
}

// S_OK with the text, S_FALSE with no string when there is none.
HRESULT giveText(const std::string* text, BSTR* out) {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    if (!text) {
        return S_FALSE;
    }
    *out = toBstr(*text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT giveI4(VARIANT* out, LONG value) {
    if (!out) {
        return E_POINTER;
    }
    clearVariant(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

HRESULT giveNothing(VARIANT* out) {
    if (!out) {
        return E_POINTER;
    }
    clearVariant(out);
    return S_FALSE;
}

HRESULT giveObject(VARIANT* out, IDispatch* object) {
    if (!out) {
        return E_POINTER;
    }
    clearVariant(out);
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

// The child id a VARIANT holds; -1 for none.
LONG childId(const VARIANT& id) {
    if (id.vt == VT_I4) {
        return id.lVal;
    }
    if (id.vt == VT_I2) {
        return id.iVal;
    }
    return -1;
}

// A caption as it is read: without the blanks that pad a group's caption.
std::string spoken(const char* caption) {
    std::string text = caption ? caption : "";
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool hasName(const forms::Control& control) {
    return control.accessibleName || (control.caption && !spoken(control.caption).empty() &&
                                      control.controlClass != ControlClass::TEdit);
}

std::string nameOf(const forms::Control& control) {
    return control.accessibleName ? control.accessibleName : spoken(control.caption);
}

LONG roleOf(const forms::Control& control) {
    if (control.accessibleRole == forms::AccessibleRole::Link) {
        return ROLE_SYSTEM_LINK;
    }
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
    case ControlClass::TButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case ControlClass::TGroupBox:
        return ROLE_SYSTEM_GROUPING;
    case ControlClass::TDriveComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case ControlClass::TDirectoryListBox:
        return ROLE_SYSTEM_LIST;
    case ControlClass::TEdit:
        return ROLE_SYSTEM_TEXT;
    case ControlClass::TLabel:
        return ROLE_SYSTEM_STATICTEXT;
    case ControlClass::TBevel:
        return ROLE_SYSTEM_GRAPHIC;
    case ControlClass::TProgressBar:
        return ROLE_SYSTEM_PROGRESSBAR;
    }
    return ROLE_SYSTEM_CLIENT;
}

// What the default action of a control is called; nullptr for none.
const char* defaultActionOf(const forms::Control& control) {
    if (control.accessibleRole == forms::AccessibleRole::Link) {
        return "Jump";
    }
    switch (control.controlClass) {
    case ControlClass::TSpeedButton:
    case ControlClass::TButton:
        return "Press";
    default:
        return nullptr;
    }
}

// Where a window lies on the screen.
RECT screenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientToScreen(HWND window, RECT rect) {
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// An object of the tree and its simple children. Every call names a child
// by id: CHILDID_SELF for the object itself, 1 to Count() for a child; the
// calls check the id and that the window behind the object still exists,
// then ask the hooks below.
class AccessibleObject : public IAccessible {
public:
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object) {
            return E_POINTER;
        }
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
            IsEqualIID(iid, IID_IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&m_references);
        if (left == 0) {
            delete this;
        }
        return ULONG(left);
    }

    // IDispatch: clients call IAccessible directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info) {
            *info = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) {
            return E_POINTER;
        }
        *parent = nullptr;
        if (!Alive()) {
            return E_FAIL;
        }
        *parent = Parent();
        return *parent ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) {
            return E_POINTER;
        }
        *count = 0;
        if (!Alive()) {
            return E_FAIL;
        }
        *count = Count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (!child) {
            return E_POINTER;
        }
        *child = nullptr;
        const HRESULT checked = check(id);
        if (checked != S_OK) {
            return checked;
        }
        const LONG index = childId(id);
        if (index == CHILDID_SELF) {
            return E_INVALIDARG;
        }
        *child = ChildObject(index);
        return *child ? S_OK : S_FALSE;
    }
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
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        const HRESULT checked = check(id);
        return checked == S_OK ? giveI4(role, Role(childId(id))) : checked;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        const HRESULT checked = check(id);
        return checked == S_OK ? giveI4(state, State(childId(id))) : checked;
    }
    // Nothing here has help, a help topic or a keyboard shortcut (the
    // speed buttons have no access keys).
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return giveText(nullptr, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (file) {
            *file = nullptr;
        }
        if (topic) {
            *topic = 0;
        }
        return S_FALSE;
    }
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
                                          VARIANT id) override {
        if (!left || !top || !width || !height) {
            return E_POINTER;
        }
        const HRESULT checked = check(id);
        if (checked != S_OK) {
            return checked;
        }
        const RECT rect = Location(childId(id));
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        const HRESULT checked = check(start);
        if (checked != S_OK) {
            return checked;
        }
        const LONG from = childId(start);
        LONG to = -1;
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
            to = from == CHILDID_SELF && Count() > 0 ? 1 : -1;
            break;
        case NAVDIR_LASTCHILD:
            to = from == CHILDID_SELF && Count() > 0 ? Count() : -1;
            break;
        case NAVDIR_NEXT:
            to = from != CHILDID_SELF && from < Count() ? from + 1 : -1;
            break;
        case NAVDIR_PREVIOUS:
            to = from > 1 ? from - 1 : -1;
            break;
        default:
            break;
        }
        return give(to, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* id) override {
        return Alive() ? give(HitTest(POINT{x, y}), id) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        const HRESULT checked = check(id);
        return checked == S_OK ? DoDefaultAction(childId(id)) : checked;
    }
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
    virtual LONG HitTest(POINT point) const {
        const RECT self = Location(CHILDID_SELF);
        if (!PtInRect(&self, point)) {
            return -1;
        }
        for (LONG child = Count(); child >= 1; --child) {
            const RECT rect = Location(child);
            if (PtInRect(&rect, point)) {
                return child;
            }
        }
        return CHILDID_SELF;
    }
    virtual HRESULT DoDefaultAction(LONG) { return DISP_E_MEMBERNOTFOUND; }

private:
    HRESULT check(const VARIANT& id) const {
        if (!Alive()) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        return child == CHILDID_SELF || (child >= 1 && child <= Count()) ? S_OK : E_INVALIDARG;
    }
    HRESULT text(const VARIANT& id, BSTR* out, Text (AccessibleObject::*hook)(LONG) const) const {
        if (!out) {
            return E_POINTER;
        }
        *out = nullptr;
        const HRESULT checked = check(id);
        if (checked != S_OK) {
            return checked;
        }
        const Text found = (this->*hook)(childId(id));
        return giveText(found ? &*found : nullptr, out);
    }
    // A child as a VARIANT: its object when it has one, else its id;
    // nothing for -1.
    HRESULT give(LONG child, VARIANT* out) const {
        if (child < 0) {
            return giveNothing(out);
        }
        if (child != CHILDID_SELF) {
            if (IDispatch* object = ChildObject(child)) {
                return giveObject(out, object);
            }
        }
        return giveI4(out, child);
    }

    LONG m_references = 1;
};

// The states every object shares: hidden, or in a disabled window.
LONG windowState(HWND window) {
    LONG bits = 0;
    if (!IsWindowVisible(window)) {
        bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (!IsWindowEnabled(window)) {
        bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    return bits;
}

IDispatch* windowObject(HWND window) {
    void* object = nullptr;
    if (ole().accessibleObjectFromWindow) {
        ole().accessibleObjectFromWindow(window, DWORD(OBJID_WINDOW), IID_IDispatch, &object);
    }
    return static_cast<IDispatch*>(object);
}

RECT clientOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return clientToScreen(window, client);
}

bool hasFocus(HWND window) {
    HWND focus = GetFocus();
    return focus && (focus == window || IsChild(window, focus));
}

// The client object of a form: the controls of its layout as children.
class FormObject final : public AccessibleObject {
public:
    explicit FormObject(HWND form) : m_form(form) {}

protected:
    bool Alive() const override { return formOf(m_form) != nullptr; }
    IDispatch* Parent() const override { return windowObject(m_form); }
    LONG Count() const override { return LONG(form().layout().controlCount); }
    IDispatch* ChildObject(LONG child) const override;
    Text Name(LONG child) const override {
        if (child == CHILDID_SELF) {
            return windowText(m_form);
        }
        const forms::Control& control = controlOf(child);
        return hasName(control) ? Text(nameOf(control)) : std::nullopt;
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
        const char* action = child == CHILDID_SELF ? nullptr : defaultActionOf(controlOf(child));
        return action ? Text(action) : std::nullopt;
    }
    LONG Role(LONG child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_CLIENT : roleOf(controlOf(child));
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
    const Form& form() const { return *formOf(m_form); }
    const forms::Control& controlOf(LONG child) const {
        return form().layout().controls[child - 1];
    }

    HWND m_form;
};

// A control with a window of its own, named and described from the table,
// with the items of the drive chooser and the directory list as its
// children.
class ControlObject final : public AccessibleObject {
public:
    ControlObject(HWND form, std::size_t index, HWND window)
        : m_form(form), m_index(index), m_window(window) {}

protected:
    bool Alive() const override {
        const Form* form = formOf(m_form);
        return form && IsWindow(m_window) && m_index < form->layout().controlCount;
    }
    IDispatch* Parent() const override { return new FormObject(m_form); }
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
        return hasName(control()) ? Text(nameOf(control())) : std::nullopt;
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
        const char* action = defaultActionOf(control());
        return action ? Text(action) : std::nullopt;
    }
    LONG Role(LONG child) const override {
        return child == CHILDID_SELF ? roleOf(control()) : ROLE_SYSTEM_LISTITEM;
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
    const forms::Control& control() const { return formOf(m_form)->layout().controls[m_index]; }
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
    LONG openItem() const {
        if (Form1 && Form1->DirectoryListBox1 && Form1->DirectoryListBox1->Handle() == m_window) {
            return Form1->DirectoryListBox1->lines().openRow();
        }
        return -1;
    }

    HWND m_form;
    std::size_t m_index;
    HWND m_window;
};

IDispatch* FormObject::ChildObject(LONG child) const {
    HWND window = form().controlWindow(controlOf(child).name);
    return window ? new ControlObject(m_form, std::size_t(child - 1), window) : nullptr;
}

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
        return GetFocus() == m_box ? CHILDID_SELF : -1;
    }
    HRESULT DoDefaultAction(LONG child) override {
        if (!DefaultAction(child)) {
            return DISP_E_MEMBERNOTFOUND;
        }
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
        return lstrcmpiA(classOf(window).c_str(), "Static") == 0 &&
               (GetWindowLongA(window, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    }

    HWND m_box;
};

// Hands an object to the client that sent WM_GETOBJECT; 0 when it cannot.
LRESULT answer(IAccessible* object, WPARAM wParam) {
    joinCom();
    const LRESULT result =
        ole().lresultFromObject ? ole().lresultFromObject(IID_IAccessible, wParam, object) : 0;
    object->Release();
    return FAILED(result) ? 0 : result;
}

bool asksForClient(LPARAM lParam) {
    return LONG(DWORD(lParam)) == LONG(OBJID_CLIENT);
}

// The procedures the boxes had before they answered WM_GETOBJECT. A box is
// one of a few windows, and the lookup stays in this process: no property of
// the window is read per message.
std::map<HWND, WNDPROC>& boxProcedures() {
    static std::map<HWND, WNDPROC> procedures;
    return procedures;
}

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto found = boxProcedures().find(window);
    const WNDPROC next = found == boxProcedures().end() ? DefWindowProcA : found->second;
    if (message == WM_GETOBJECT && asksForClient(lParam)) {
        if (const LRESULT result = answer(new BoxObject(window), wParam)) {
            return result;
        }
    } else if (message == WM_NCDESTROY && found != boxProcedures().end()) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        boxProcedures().erase(found);
    }
    return CallWindowProcA(next, window, message, wParam, lParam);
}

} // namespace

void makeBoxAccessible(HWND box) {
    if (box && boxProcedures().find(box) == boxProcedures().end()) {
        boxProcedures()[box] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&boxProc)));
    }
}

void makeAccessible(const Form& form) {
    if (HWND window = form.Handle()) {
        registeredForms()[window] = &form;
    }
}

void forgetAccessible(HWND form) {
    registeredForms().erase(form);
}

LRESULT answerFormObject(HWND form, WPARAM wParam, LPARAM lParam) {
    if (!asksForClient(lParam) || !formOf(form)) {
        return 0;
    }
    return answer(new FormObject(form), wParam);
}

LRESULT answerControlObject(HWND control, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(control);
    const Form* form = formOf(parent);
    const int index = GetDlgCtrlID(control) - kFirstControlId;
    if (!asksForClient(lParam) || !form || index < 0 ||
        std::size_t(index) >= form->layout().controlCount) {
        return 0;
    }
    return answer(new ControlObject(parent, std::size_t(index), control), wParam);
}

} // namespace zarkel
