#include "win32/AccessibleObject.h"

#include "forms/AccessibleNames.h"
#include "win32/SystemLibrary.h"

#include <commctrl.h>
#include <cstring>

namespace zarkel {

namespace accessible {

namespace {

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
    function = systemLibraryFunction<Function>(library, name);
}

const OleFunctions& ole() {
    // A local static is filled once, on the first call, and only read afterwards.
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
    // The static makes this run once, on the first thread to arrive. In a single-threaded
    // apartment, calls from other processes are delivered through that thread's message loop.
    static const bool joined = [] {
        if (ole().coInitializeEx) {
            ole().coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        }
        return true;
    }();
    (void)joined;
}

} // namespace

// What VariantInit does: an empty VARIANT.
void clearVariant(VARIANT* out) {
    std::memset(out, 0, sizeof(*out));
    out->vt = VT_EMPTY;
}

BSTR toBstr(const std::string& text) {
    // This first call only measures. Because the size is passed explicitly, length leaves out the
    // final NUL, for which SysAllocStringLen adds room itself.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    BSTR result =
        ole().sysAllocStringLen ? ole().sysAllocStringLen(nullptr, UINT(length)) : nullptr;
    // An empty text skips the conversion but still returns an allocated string of length 0, so
    // null means failure alone. The caller owns the result.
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
    // S_FALSE with an empty VARIANT tells the client that there is no such element, which is not
    // an error.
    clearVariant(out);
    return S_FALSE;
}

HRESULT giveObject(VARIANT* out, IDispatch* object) {
    if (!out) {
        return E_POINTER;
    }
    // There is no AddRef: the caller's reference moves into the VARIANT, and the client releases
    // it.
    clearVariant(out);
    out->vt = VT_DISPATCH;
    out->pdispVal = object;
    return S_OK;
}

// The child id a VARIANT holds; -1 for none.
LONG childId(const VARIANT& id) {
    // The value is returned unchecked, so a VT_I4 of -7 comes back as -7; check() does the range
    // test.
    if (id.vt == VT_I4) {
        return id.lVal;
    }
    if (id.vt == VT_I2) {
        return id.iVal;
    }
    return -1;
}

LONG systemRole(const forms::Control& control) {
    switch (forms::roleOf(control)) {
    case forms::Role::PushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case forms::Role::Grouping:
        return ROLE_SYSTEM_GROUPING;
    case forms::Role::ComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case forms::Role::List:
        return ROLE_SYSTEM_LIST;
    case forms::Role::Text:
        return ROLE_SYSTEM_TEXT;
    case forms::Role::StaticText:
        return ROLE_SYSTEM_STATICTEXT;
    case forms::Role::Graphic:
        return ROLE_SYSTEM_GRAPHIC;
    case forms::Role::ProgressBar:
        return ROLE_SYSTEM_PROGRESSBAR;
    case forms::Role::Link:
        return ROLE_SYSTEM_LINK;
    }
    // Reached only by a value that no case names. Leaving out a default lets a compiler warn when
    // a new Role has no case.
    return ROLE_SYSTEM_CLIENT;
}

// Where a window lies on the screen.
RECT screenRect(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientToScreen(HWND window, RECT rect) {
    // The RECT is mapped as two points, its top left and bottom right corners; the null target
    // window stands for the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The states every object shares: hidden, or in a disabled window.
LONG windowState(HWND window) {
    LONG bits = 0;
    // IsWindowVisible also answers false when a parent is hidden, while IsWindowEnabled looks at
    // this window alone.
    if (!IsWindowVisible(window)) {
        bits |= STATE_SYSTEM_INVISIBLE;
    }
    if (!IsWindowEnabled(window)) {
        bits |= STATE_SYSTEM_UNAVAILABLE;
    }
    return bits;
}

// Returns a new reference to the system's object for the whole window, or null when the function
// is missing or the call fails.
IDispatch* windowObject(HWND window) {
    void* object = nullptr;
    if (ole().accessibleObjectFromWindow) {
        ole().accessibleObjectFromWindow(window, DWORD(OBJID_WINDOW), IID_IDispatch, &object);
    }
    return static_cast<IDispatch*>(object);
}

RECT clientOnScreen(HWND window) {
    // A client rectangle starts at (0, 0): an area of 300 by 200 whose corner lies at (50, 80) on
    // the screen becomes (50, 80) to (350, 280).
    RECT client = {};
    GetClientRect(window, &client);
    return clientToScreen(window, client);
}

bool hasFocus(HWND window) {
    // GetFocus sees only windows of the calling thread's message queue. IsChild counts focus in
    // any descendant as focus here.
    HWND focus = GetFocus();
    return focus && (focus == window || IsChild(window, focus));
}

// Hands an object to the client that sent WM_GETOBJECT; 0 when it cannot.
LRESULT answer(IAccessible* object, WPARAM wParam) {
    joinCom();
    const LRESULT result =
        ole().lresultFromObject ? ole().lresultFromObject(IID_IAccessible, wParam, object) : 0;
    // This drops the reference the object was created with. On success the system holds its own;
    // otherwise this deletes the object, so it must not be used afterwards.
    object->Release();
    return FAILED(result) ? 0 : result;
}

bool asksForClient(LPARAM lParam) {
    // Object ids are negative 32-bit numbers, and lParam may arrive sign-extended or not in a
    // 64-bit process. Cutting it to 32 bits makes 0xFFFFFFFC and 0xFFFFFFFFFFFFFFFC both compare
    // as -4.
    return LONG(DWORD(lParam)) == LONG(OBJID_CLIENT);
}

HRESULT STDMETHODCALLTYPE AccessibleObject::QueryInterface(REFIID iid, void** object) {
    if (!object) {
        return E_POINTER;
    }
    // The three interfaces form one chain of single inheritance, so the same pointer serves for
    // each.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) ||
        IsEqualIID(iid, IID_IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE AccessibleObject::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0) {
        delete this;
    }
    return ULONG(left);
}

HRESULT STDMETHODCALLTYPE AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) {
        return E_POINTER;
    }
    *parent = nullptr;
    // The out value is already null here, so a client never reads a stale pointer after a failure.
    if (!Alive()) {
        return E_FAIL;
    }
    *parent = Parent();
    return *parent ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accChildCount(LONG* count) {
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

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accChild(VARIANT id, IDispatch** child) {
    if (!child) {
        return E_POINTER;
    }
    *child = nullptr;
    const HRESULT checked = check(id);
    if (checked != S_OK) {
        return checked;
    }
    const LONG index = childId(id);
    // An object is not its own child, though check() accepts CHILDID_SELF.
    if (index == CHILDID_SELF) {
        return E_INVALIDARG;
    }
    *child = ChildObject(index);
    // S_FALSE with null marks a simple child: the client goes on asking this object, passing the
    // child's id.
    return *child ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accRole(VARIANT id, VARIANT* role) {
    const HRESULT checked = check(id);
    // A null role pointer is caught by giveI4, after the id has been checked.
    return checked == S_OK ? giveI4(role, Role(childId(id))) : checked;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accState(VARIANT id, VARIANT* state) {
    const HRESULT checked = check(id);
    return checked == S_OK ? giveI4(state, State(childId(id))) : checked;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
    if (file) {
        *file = nullptr;
    }
    if (topic) {
        *topic = 0;
    }
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::accLocation(LONG* left, LONG* top, LONG* width,
                                                        LONG* height, VARIANT id) {
    if (!left || !top || !width || !height) {
        return E_POINTER;
    }
    const HRESULT checked = check(id);
    if (checked != S_OK) {
        return checked;
    }
    // The client wants a size, not a second corner: left 50 and right 350 give a width of 300.
    const RECT rect = Location(childId(id));
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AccessibleObject::accNavigate(LONG direction, VARIANT start,
                                                        VARIANT* end) {
    const HRESULT checked = check(start);
    if (checked != S_OK) {
        return checked;
    }
    const LONG from = childId(start);
    // -1 stands for "nothing there" throughout, and give() turns it into an empty answer.
    LONG to = -1;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
        to = from == CHILDID_SELF && Count() > 0 ? 1 : -1;
        break;
    case NAVDIR_LASTCHILD:
        to = from == CHILDID_SELF && Count() > 0 ? Count() : -1;
        break;
    case NAVDIR_NEXT:
        // With three children, 1 leads to 2 and 3 leads nowhere. The object itself has no next or
        // previous here, since its siblings are not known to it.
        to = from != CHILDID_SELF && from < Count() ? from + 1 : -1;
        break;
    case NAVDIR_PREVIOUS:
        to = from > 1 ? from - 1 : -1;
        break;
    // Directions by position, such as up or left, find nothing.
    default:
        break;
    }
    return give(to, end);
}

HRESULT STDMETHODCALLTYPE AccessibleObject::accDoDefaultAction(VARIANT id) {
    const HRESULT checked = check(id);
    return checked == S_OK ? DoDefaultAction(childId(id)) : checked;
}

LONG AccessibleObject::HitTest(POINT point) const {
    const RECT self = Location(CHILDID_SELF);
    if (!PtInRect(&self, point)) {
        return -1;
    }
    // Going from the last child down returns the topmost one: if children 2 and 5 both cover the
    // point, the answer is 5.
    for (LONG child = Count(); child >= 1; --child) {
        const RECT rect = Location(child);
        if (PtInRect(&rect, point)) {
            return child;
        }
    }
    return CHILDID_SELF;
}

HRESULT AccessibleObject::check(const VARIANT& id) const {
    // The window is tested before Count(), so no other hook is asked about a window that has gone.
    if (!Alive()) {
        return E_FAIL;
    }
    const LONG child = childId(id);
    // With three children the ids 0 to 3 pass, and 4 or the -1 of an unreadable VARIANT is
    // refused. Without children only 0 passes.
    return child == CHILDID_SELF || (child >= 1 && child <= Count()) ? S_OK : E_INVALIDARG;
}

HRESULT AccessibleObject::text(const VARIANT& id, BSTR* out,
                               Text (AccessibleObject::*hook)(LONG) const) const {
    if (!out) {
        return E_POINTER;
    }
    *out = nullptr;
    const HRESULT checked = check(id);
    if (checked != S_OK) {
        return checked;
    }
    // The hook is a pointer to a virtual member, so the call reaches the derived object's
    // override.
    const Text found = (this->*hook)(childId(id));
    // The pointer refers into found, which lives until giveText has copied the text; no value
    // becomes S_FALSE.
    return giveText(found ? &*found : nullptr, out);
}

HRESULT AccessibleObject::give(LONG child, VARIANT* out) const {
    if (child < 0) {
        return giveNothing(out);
    }
    // The object itself is answered by its id, 0, without asking ChildObject. A simple child has
    // no object and also falls through to its id.
    if (child != CHILDID_SELF) {
        if (IDispatch* object = ChildObject(child)) {
            return giveObject(out, object);
        }
    }
    return giveI4(out, child);
}

} // namespace accessible

} // namespace zarkel
