#include "Accessibility.h"

#include "Dialogs.h"
#include "Form.h"
#include "main.h"

#include <commctrl.h>
#include <map>
#include <oleacc.h>
#include <string>
#include <vector>

namespace zarkel {

namespace {

using forms::ControlClass;

constexpr UINT_PTR kSubclassId = 0x2a11;

// The built forms by window; an object whose form has gone fails its calls.
std::map<HWND, const Form*>& registeredForms() {
    static std::map<HWND, const Form*> registered;
    return registered;
}

const Form* formOf(HWND window) {
    const auto found = registeredForms().find(window);
    return found == registeredForms().end() ? nullptr : found->second;
}

// The objects are handed out through COM, which the thread of the windows
// joins the first time a client asks.
void joinCom() {
    static const bool joined = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return true;
    }();
    (void)joined;
}

BSTR toBstr(const std::string& text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    BSTR result = SysAllocStringLen(nullptr, UINT(length));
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
    VariantInit(out);
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

HRESULT giveNothing(VARIANT* out) {
    if (!out) {
        return E_POINTER;
    }
    VariantInit(out);
    return S_FALSE;
}

HRESULT giveObject(VARIANT* out, IDispatch* object) {
    if (!out) {
        return E_POINTER;
    }
    VariantInit(out);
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

std::string windowText(HWND window) {
    const int length = GetWindowTextLengthA(window);
    std::vector<char> text(std::size_t(length) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    return std::string(text.data(), std::size_t(copied > 0 ? copied : 0));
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

HRESULT giveLocation(const RECT& rect, LONG* left, LONG* top, LONG* width, LONG* height) {
    if (!left || !top || !width || !height) {
        return E_POINTER;
    }
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

// The parts of IAccessible every object here answers the same way.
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

    // Nothing here has help, a help topic or a keyboard shortcut (the
    // speed buttons have no access keys), and no name or value is set from
    // outside.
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
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }

protected:
    AccessibleObject() = default;
    virtual ~AccessibleObject() = default;

private:
    LONG m_references = 1;
};

// The client object of a form: the controls of its layout as children.
class FormObject final : public AccessibleObject {
public:
    explicit FormObject(HWND form) : m_form(form) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) {
            return E_POINTER;
        }
        return AccessibleObjectFromWindow(m_form, DWORD(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        const Form* form = formOf(m_form);
        if (!count) {
            return E_POINTER;
        }
        if (!form) {
            return E_FAIL;
        }
        *count = LONG(form->Layout().controlCount);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        const Form* form = formOf(m_form);
        if (!form) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            const std::string caption = windowText(m_form);
            return giveText(&caption, name);
        }
        const forms::Control* control = controlOf(*form, child);
        if (!control) {
            return E_INVALIDARG;
        }
        const std::string text = nameOf(*control);
        return giveText(hasName(*control) ? &text : nullptr, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        const Form* form = formOf(m_form);
        if (!form) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (child != CHILDID_SELF && !controlOf(*form, child)) {
            return E_INVALIDARG;
        }
        // The link's value is the address it opens.
        const forms::Control* control = controlOf(*form, child);
        if (control && control->accessibleRole == forms::AccessibleRole::Link) {
            const std::string address = control->caption ? control->caption : "";
            return giveText(&address, value);
        }
        return giveText(nullptr, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        const Form* form = formOf(m_form);
        if (!form) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            return giveText(nullptr, description);
        }
        const forms::Control* control = controlOf(*form, child);
        if (!control) {
            return E_INVALIDARG;
        }
        const std::string text =
            control->accessibleDescription ? control->accessibleDescription : "";
        return giveText(control->accessibleDescription ? &text : nullptr, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        const Form* form = formOf(m_form);
        if (!form) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            return giveI4(role, ROLE_SYSTEM_CLIENT);
        }
        const forms::Control* control = controlOf(*form, child);
        return control ? giveI4(role, roleOf(*control)) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return giveNothing(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        const Form* form = formOf(m_form);
        if (!form) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            return giveText(nullptr, action);
        }
        const forms::Control* control = controlOf(*form, child);
        if (!control) {
            return E_INVALIDARG;
        }
        const char* name = defaultActionOf(*control);
        const std::string text = name ? name : "";
        return giveText(name ? &text : nullptr, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT id) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* id) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    static const forms::Control* controlOf(const Form& form, LONG child) {
        if (child < 1 || std::size_t(child) > form.Layout().controlCount) {
            return nullptr;
        }
        return &form.Layout().controls[child - 1];
    }
    // The child at a table index: its object when it has a window of its
    // own (the caller owns it), or its id.
    HRESULT giveChild(const Form& form, std::size_t index, VARIANT* out) const;

    HWND m_form;
};

// A control with a window of its own, over the system's standard object of
// that window: named and described from the table, with the items of the
// drive chooser and the directory list as its children.
class ControlObject final : public AccessibleObject {
public:
    ControlObject(HWND form, std::size_t index, HWND window)
        : m_form(form), m_index(index), m_window(window) {
        void* standard = nullptr;
        if (SUCCEEDED(
                CreateStdAccessibleObject(window, OBJID_CLIENT, IID_IAccessible, &standard))) {
            m_standard = static_cast<IAccessible*>(standard);
        }
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) {
            return E_POINTER;
        }
        *parent = nullptr;
        if (!formOf(m_form)) {
            return E_FAIL;
        }
        *parent = new FormObject(m_form);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) {
            return E_POINTER;
        }
        const forms::Control* control = this->control();
        if (!control) {
            return E_FAIL;
        }
        *count = hasItems(*control) ? itemCount() : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (!child) {
            return E_POINTER;
        }
        *child = nullptr;
        if (!control()) {
            return E_FAIL;
        }
        // The items are simple children of the control.
        return validChild(childId(id)) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        const forms::Control* control = this->control();
        if (!control) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (!validChild(child)) {
            return E_INVALIDARG;
        }
        if (child == CHILDID_SELF) {
            const std::string text = nameOf(*control);
            return giveText(hasName(*control) ? &text : nullptr, name);
        }
        const std::string text = itemText(child - 1);
        return giveText(&text, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        const forms::Control* control = this->control();
        if (!control) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (!validChild(child)) {
            return E_INVALIDARG;
        }
        const std::string text =
            control->accessibleDescription ? control->accessibleDescription : "";
        const bool has = child == CHILDID_SELF && control->accessibleDescription;
        return giveText(has ? &text : nullptr, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        const forms::Control* control = this->control();
        if (!control) {
            return E_FAIL;
        }
        const LONG child = childId(id);
        if (!validChild(child)) {
            return E_INVALIDARG;
        }
        return giveI4(role, child == CHILDID_SELF ? roleOf(*control) : ROLE_SYSTEM_LISTITEM);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        const forms::Control* control = this->control();
        if (!control) {
            return E_FAIL;
        }
        if (!hasFocus()) {
            return giveNothing(focus);
        }
        const LONG chosen = hasItems(*control) ? chosenItem() : -1;
        return giveI4(focus, chosen >= 0 ? chosen + 1 : CHILDID_SELF);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        const forms::Control* control = this->control();
        if (!control) {
            return E_FAIL;
        }
        const LONG chosen = hasItems(*control) ? chosenItem() : -1;
        return chosen >= 0 ? giveI4(selection, chosen + 1) : giveNothing(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT id) override {
        return m_standard && control() ? m_standard->accSelect(flags, id) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT id) override;
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        if (!control()) {
            return E_FAIL;
        }
        return m_standard ? m_standard->accNavigate(direction, start, end) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* id) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT id, BSTR value) override {
        if (!control()) {
            return E_FAIL;
        }
        return m_standard ? m_standard->put_accValue(id, value) : E_NOTIMPL;
    }

private:
    ~ControlObject() override {
        if (m_standard) {
            m_standard->Release();
        }
    }

    // The control of the table; nullptr once the form or its window is gone.
    const forms::Control* control() const {
        const Form* form = formOf(m_form);
        if (!form || !IsWindow(m_window) || m_index >= form->Layout().controlCount) {
            return nullptr;
        }
        return &form->Layout().controls[m_index];
    }
    static bool hasItems(const forms::Control& control) {
        return control.controlClass == ControlClass::TDriveComboBox ||
               control.controlClass == ControlClass::TDirectoryListBox;
    }
    bool isList() const {
        const forms::Control* control = this->control();
        return control && control->controlClass == ControlClass::TDirectoryListBox;
    }
    LONG itemCount() const {
        const LRESULT count = SendMessageA(m_window, isList() ? LB_GETCOUNT : CB_GETCOUNT, 0, 0);
        return count > 0 ? LONG(count) : 0;
    }
    bool validChild(LONG child) const {
        if (child == CHILDID_SELF) {
            return true;
        }
        const forms::Control* control = this->control();
        return control && hasItems(*control) && child >= 1 && child <= itemCount();
    }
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
            return Form1->DirectoryListBox1->Lines().openRow();
        }
        return -1;
    }
    bool hasFocus() const {
        HWND focus = GetFocus();
        return focus && (focus == m_window || IsChild(m_window, focus));
    }

    HWND m_form;
    std::size_t m_index;
    HWND m_window;
    IAccessible* m_standard = nullptr;
};

HRESULT FormObject::giveChild(const Form& form, std::size_t index, VARIANT* out) const {
    const forms::Control& control = form.Layout().controls[index];
    if (HWND window = form.ControlWindow(control.name)) {
        return giveObject(out, new ControlObject(m_form, index, window));
    }
    return giveI4(out, LONG(index + 1));
}

HRESULT FormObject::get_accChild(VARIANT id, IDispatch** child) {
    if (!child) {
        return E_POINTER;
    }
    *child = nullptr;
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    const LONG index = childId(id);
    const forms::Control* control = controlOf(*form, index);
    if (!control) {
        return E_INVALIDARG;
    }
    if (HWND window = form->ControlWindow(control->name)) {
        *child = new ControlObject(m_form, std::size_t(index - 1), window);
        return S_OK;
    }
    // A drawn control is a simple child of the form.
    return S_FALSE;
}

HRESULT FormObject::get_accState(VARIANT id, VARIANT* state) {
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    LONG bits = 0;
    if (!IsWindowVisible(m_form)) {
        bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (!IsWindowEnabled(m_form)) {
        bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    if (child == CHILDID_SELF) {
        bits |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == m_form) {
            bits |= STATE_SYSTEM_FOCUSED;
        }
        return giveI4(state, bits);
    }
    const forms::Control* control = controlOf(*form, child);
    if (!control) {
        return E_INVALIDARG;
    }
    if (HWND window = form->ControlWindow(control->name)) {
        // Its own object says more; this is what the form knows of it.
        if (!IsWindowVisible(window)) {
            bits |= STATE_SYSTEM_INVISIBLE;
        }
        if (!IsWindowEnabled(window)) {
            bits |= STATE_SYSTEM_UNAVAILABLE;
        }
        return giveI4(state, bits);
    }
    if (control->accessibleRole == forms::AccessibleRole::Link) {
        bits |= STATE_SYSTEM_LINKED;
    } else if (control->controlClass == ControlClass::TLabel) {
        bits |= STATE_SYSTEM_READONLY;
    }
    return giveI4(state, bits);
}

HRESULT FormObject::get_accFocus(VARIANT* focus) {
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    HWND window = GetFocus();
    if (window == m_form) {
        return giveI4(focus, CHILDID_SELF);
    }
    for (std::size_t i = 0; i < form->Layout().controlCount; ++i) {
        HWND control = form->ControlWindow(form->Layout().controls[i].name);
        if (control && window && (window == control || IsChild(control, window))) {
            return giveChild(*form, i, focus);
        }
    }
    return giveNothing(focus);
}

HRESULT FormObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) {
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    if (child == CHILDID_SELF) {
        RECT client = {};
        GetClientRect(m_form, &client);
        return giveLocation(clientToScreen(m_form, client), left, top, width, height);
    }
    const forms::Control* control = controlOf(*form, child);
    if (!control) {
        return E_INVALIDARG;
    }
    if (HWND window = form->ControlWindow(control->name)) {
        return giveLocation(screenRect(window), left, top, width, height);
    }
    return giveLocation(clientToScreen(m_form, form->ControlRect(control->name)), left, top, width,
                        height);
}

HRESULT FormObject::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    const LONG count = LONG(form->Layout().controlCount);
    const LONG from = childId(start);
    LONG to = 0;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
        to = from == CHILDID_SELF ? 1 : 0;
        break;
    case NAVDIR_LASTCHILD:
        to = from == CHILDID_SELF ? count : 0;
        break;
    case NAVDIR_NEXT:
        to = from >= 1 ? from + 1 : 0;
        break;
    case NAVDIR_PREVIOUS:
        to = from >= 1 ? from - 1 : 0;
        break;
    default:
        return giveNothing(end);
    }
    if (to < 1 || to > count || from < 0 || from > count) {
        return giveNothing(end);
    }
    return giveChild(*form, std::size_t(to - 1), end);
}

HRESULT FormObject::accHitTest(LONG x, LONG y, VARIANT* id) {
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    POINT point = {x, y};
    ScreenToClient(m_form, &point);
    RECT client = {};
    GetClientRect(m_form, &client);
    if (!PtInRect(&client, point)) {
        return giveNothing(id);
    }
    // A later control lies above an earlier one.
    const forms::FormLayout& layout = form->Layout();
    for (std::size_t i = layout.controlCount; i-- > 0;) {
        const forms::Control& control = layout.controls[i];
        RECT rect = form->ControlRect(control.name);
        if (HWND window = form->ControlWindow(control.name)) {
            rect = screenRect(window);
            MapWindowPoints(nullptr, m_form, reinterpret_cast<POINT*>(&rect), 2);
        }
        if (PtInRect(&rect, point)) {
            return giveChild(*form, i, id);
        }
    }
    return giveI4(id, CHILDID_SELF);
}

HRESULT FormObject::accDoDefaultAction(VARIANT id) {
    const Form* form = formOf(m_form);
    if (!form) {
        return E_FAIL;
    }
    const forms::Control* control = controlOf(*form, childId(id));
    if (!control || form->ControlWindow(control->name)) {
        return E_INVALIDARG;
    }
    if (!defaultActionOf(*control)) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // What cannot be clicked cannot be pressed either.
    if (!IsWindowVisible(m_form) || !IsWindowEnabled(m_form)) {
        return E_FAIL;
    }
    // The click a user makes: the left button pressed and released in the
    // middle of the control. The handler runs when the loop gets to it.
    const RECT rect = form->ControlRect(control->name);
    const LPARAM middle = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageA(m_form, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageA(m_form, WM_LBUTTONUP, 0, middle);
    return S_OK;
}

HRESULT ControlObject::get_accValue(VARIANT id, BSTR* value) {
    const forms::Control* control = this->control();
    if (!control) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    if (!validChild(child)) {
        return E_INVALIDARG;
    }
    if (child != CHILDID_SELF) {
        return giveText(nullptr, value);
    }
    switch (control->controlClass) {
    case ControlClass::TEdit: {
        const std::string text = windowText(m_window);
        return giveText(&text, value);
    }
    case ControlClass::TDriveComboBox: {
        const LONG chosen = chosenItem();
        const std::string text = chosen >= 0 ? itemText(chosen) : std::string();
        return giveText(&text, value);
    }
    case ControlClass::TProgressBar: {
        const int position = int(SendMessageA(m_window, PBM_GETPOS, 0, 0));
        const int low = int(SendMessageA(m_window, PBM_GETRANGE, TRUE, 0));
        const int high = int(SendMessageA(m_window, PBM_GETRANGE, FALSE, 0));
        const int percent = high > low ? MulDiv(position - low, 100, high - low) : 0;
        const std::string text = std::to_string(percent) + "%";
        return giveText(&text, value);
    }
    default:
        return giveText(nullptr, value);
    }
}

HRESULT ControlObject::get_accState(VARIANT id, VARIANT* state) {
    const forms::Control* control = this->control();
    if (!control) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    if (!validChild(child)) {
        return E_INVALIDARG;
    }
    LONG bits = 0;
    if (!IsWindowVisible(m_window)) {
        bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (!IsWindowEnabled(m_window) || !IsWindowEnabled(m_form)) {
        bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    if (child != CHILDID_SELF) {
        bits |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (child - 1 == chosenItem()) {
            bits |= STATE_SYSTEM_SELECTED;
            if (hasFocus()) {
                bits |= STATE_SYSTEM_FOCUSED;
            }
        }
        // The open directory's line: the one the lines below it belong to.
        if (isList() && child - 1 == openItem()) {
            bits |= STATE_SYSTEM_EXPANDED;
        }
        return giveI4(state, bits);
    }
    if (control->tabOrder >= 0 && (GetWindowLongA(m_window, GWL_STYLE) & WS_TABSTOP)) {
        bits |= STATE_SYSTEM_FOCUSABLE;
    }
    if (hasFocus()) {
        bits |= STATE_SYSTEM_FOCUSED;
    }
    switch (control->controlClass) {
    case ControlClass::TButton:
        if ((GetWindowLongA(m_window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            bits |= STATE_SYSTEM_DEFAULT;
        }
        break;
    case ControlClass::TDriveComboBox:
        bits |= SendMessageA(m_window, CB_GETDROPPEDSTATE, 0, 0) ? STATE_SYSTEM_EXPANDED
                                                                 : STATE_SYSTEM_COLLAPSED;
        break;
    case ControlClass::TProgressBar:
        bits |= STATE_SYSTEM_READONLY;
        break;
    default:
        break;
    }
    return giveI4(state, bits);
}

HRESULT ControlObject::get_accDefaultAction(VARIANT id, BSTR* action) {
    const forms::Control* control = this->control();
    if (!control) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    if (!validChild(child)) {
        return E_INVALIDARG;
    }
    std::string name;
    if (child == CHILDID_SELF) {
        if (control->controlClass == ControlClass::TDriveComboBox) {
            name = SendMessageA(m_window, CB_GETDROPPEDSTATE, 0, 0) ? "Close" : "Open";
        } else if (const char* text = defaultActionOf(*control)) {
            name = text;
        }
    } else if (isList()) {
        name = "Open";
    }
    return giveText(name.empty() ? nullptr : &name, action);
}

HRESULT ControlObject::accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT id) {
    const forms::Control* control = this->control();
    if (!control) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    if (!validChild(child)) {
        return E_INVALIDARG;
    }
    if (child == CHILDID_SELF) {
        return giveLocation(screenRect(m_window), left, top, width, height);
    }
    if (isList()) {
        RECT item = {};
        if (SendMessageA(m_window, LB_GETITEMRECT, WPARAM(child - 1),
                         reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
            return giveLocation(clientToScreen(m_window, item), left, top, width, height);
        }
    }
    // A drive lies where the chooser shows it, closed or in its list.
    return giveLocation(screenRect(m_window), left, top, width, height);
}

HRESULT ControlObject::accHitTest(LONG x, LONG y, VARIANT* id) {
    if (!control()) {
        return E_FAIL;
    }
    const RECT rect = screenRect(m_window);
    const POINT point = {x, y};
    if (!PtInRect(&rect, point)) {
        return giveNothing(id);
    }
    if (isList()) {
        POINT inside = point;
        ScreenToClient(m_window, &inside);
        const LRESULT hit =
            SendMessageA(m_window, LB_ITEMFROMPOINT, 0, MAKELPARAM(inside.x, inside.y));
        if (HIWORD(hit) == 0 && LONG(LOWORD(hit)) < itemCount()) {
            return giveI4(id, LONG(LOWORD(hit)) + 1);
        }
    }
    return giveI4(id, CHILDID_SELF);
}

HRESULT ControlObject::accDoDefaultAction(VARIANT id) {
    const forms::Control* control = this->control();
    if (!control) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    if (!validChild(child)) {
        return E_INVALIDARG;
    }
    if (!IsWindowVisible(m_window) || !IsWindowEnabled(m_window) || !IsWindowEnabled(m_form)) {
        return E_FAIL;
    }
    if (child == CHILDID_SELF) {
        switch (control->controlClass) {
        case ControlClass::TButton:
            PostMessageA(m_window, BM_CLICK, 0, 0);
            return S_OK;
        case ControlClass::TDriveComboBox: {
            const BOOL dropped = SendMessageA(m_window, CB_GETDROPPEDSTATE, 0, 0) != 0;
            PostMessageA(m_window, CB_SHOWDROPDOWN, dropped ? FALSE : TRUE, 0);
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }
    if (!isList()) {
        return DISP_E_MEMBERNOTFOUND;
    }
    // A double-click on the line: it is highlighted, then opened.
    PostMessageA(m_window, LB_SETCURSEL, WPARAM(child - 1), 0);
    PostMessageA(m_form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m_window), LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(m_window));
    return S_OK;
}

// A message or error box: its child windows as simple children.
class BoxObject final : public AccessibleObject {
public:
    explicit BoxObject(HWND box) : m_box(box) {}

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) {
            return E_POINTER;
        }
        return AccessibleObjectFromWindow(m_box, DWORD(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!count) {
            return E_POINTER;
        }
        *count = LONG(parts().size());
        return IsWindow(m_box) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT id, IDispatch** child) override {
        if (!child) {
            return E_POINTER;
        }
        *child = nullptr;
        return part(childId(id)) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT id, BSTR* name) override {
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            const std::string caption = windowText(m_box);
            return giveText(&caption, name);
        }
        HWND window = part(child);
        if (!window) {
            return E_INVALIDARG;
        }
        const std::string text = isIcon(window) ? std::string("Error") : windowText(window);
        return giveText(&text, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT id, BSTR* value) override {
        const LONG child = childId(id);
        return child == CHILDID_SELF || part(child) ? giveText(nullptr, value) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT id, BSTR* description) override {
        const LONG child = childId(id);
        if (child != CHILDID_SELF) {
            return part(child) ? giveText(nullptr, description) : E_INVALIDARG;
        }
        // What the box says, read as it opens.
        HWND text = GetDlgItem(m_box, kBoxTextId);
        const std::string said = text ? windowText(text) : std::string();
        return giveText(text ? &said : nullptr, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT id, VARIANT* role) override {
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            return giveI4(role, ROLE_SYSTEM_DIALOG);
        }
        HWND window = part(child);
        if (!window) {
            return E_INVALIDARG;
        }
        return giveI4(role, isButton(window) ? ROLE_SYSTEM_PUSHBUTTON
                            : isIcon(window) ? ROLE_SYSTEM_GRAPHIC
                                             : ROLE_SYSTEM_STATICTEXT);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT id, VARIANT* state) override {
        const LONG child = childId(id);
        HWND window = child == CHILDID_SELF ? m_box : part(child);
        if (!window) {
            return E_INVALIDARG;
        }
        LONG bits = IsWindowVisible(window) ? 0 : STATE_SYSTEM_INVISIBLE;
        if (GetFocus() == window) {
            bits |= STATE_SYSTEM_FOCUSED;
        }
        if (window != m_box && isButton(window)) {
            bits |= STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_DEFAULT;
        } else if (window != m_box) {
            bits |= STATE_SYSTEM_READONLY;
        }
        return giveI4(state, bits);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        const std::vector<HWND> windows = parts();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            if (GetFocus() == windows[i]) {
                return giveI4(focus, LONG(i + 1));
            }
        }
        return GetFocus() == m_box ? giveI4(focus, CHILDID_SELF) : giveNothing(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return giveNothing(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT id, BSTR* action) override {
        const LONG child = childId(id);
        HWND window = child == CHILDID_SELF ? m_box : part(child);
        if (!window) {
            return E_INVALIDARG;
        }
        const std::string press = "Press";
        return giveText(window != m_box && isButton(window) ? &press : nullptr, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT id) override {
        const LONG child = childId(id);
        if (child == CHILDID_SELF) {
            RECT client = {};
            GetClientRect(m_box, &client);
            return giveLocation(clientToScreen(m_box, client), left, top, width, height);
        }
        HWND window = part(child);
        return window ? giveLocation(screenRect(window), left, top, width, height) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG, VARIANT, VARIANT* end) override {
        return giveNothing(end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* id) override {
        const POINT point = {x, y};
        const std::vector<HWND> windows = parts();
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const RECT rect = screenRect(windows[i]);
            if (PtInRect(&rect, point)) {
                return giveI4(id, LONG(i + 1));
            }
        }
        RECT client = {};
        GetClientRect(m_box, &client);
        client = clientToScreen(m_box, client);
        return PtInRect(&client, point) ? giveI4(id, CHILDID_SELF) : giveNothing(id);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT id) override {
        HWND window = part(childId(id));
        if (!window || !isButton(window)) {
            return childId(id) == CHILDID_SELF || window ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
        }
        PostMessageA(window, BM_CLICK, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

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
    const LRESULT result = LresultFromObject(IID_IAccessible, wParam, object);
    object->Release();
    return FAILED(result) ? 0 : result;
}

bool asksForClient(LPARAM lParam) {
    return LONG(DWORD(lParam)) == LONG(OBJID_CLIENT);
}

LRESULT CALLBACK formProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    if (message == WM_GETOBJECT && asksForClient(lParam) && formOf(window)) {
        if (const LRESULT result = answer(new FormObject(window), wParam)) {
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        registeredForms().erase(window);
        RemoveWindowSubclass(window, formProc, kSubclassId);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK controlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR index) {
    if (message == WM_GETOBJECT && asksForClient(lParam) && formOf(GetParent(window))) {
        if (const LRESULT result =
                answer(new ControlObject(GetParent(window), std::size_t(index), window), wParam)) {
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, controlProc, kSubclassId);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR) {
    if (message == WM_GETOBJECT && asksForClient(lParam)) {
        if (const LRESULT result = answer(new BoxObject(window), wParam)) {
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, boxProc, kSubclassId);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void MakeBoxAccessible(HWND box) {
    if (box) {
        SetWindowSubclass(box, boxProc, kSubclassId, 0);
    }
}

void MakeAccessible(const Form& form) {
    HWND window = form.Handle();
    if (!window) {
        return;
    }
    registeredForms()[window] = &form;
    SetWindowSubclass(window, formProc, kSubclassId, 0);
    const forms::FormLayout& layout = form.Layout();
    for (std::size_t i = 0; i < layout.controlCount; ++i) {
        if (HWND control = form.ControlWindow(layout.controls[i].name)) {
            SetWindowSubclass(control, controlProc, kSubclassId, DWORD_PTR(i));
        }
    }
}

} // namespace zarkel
