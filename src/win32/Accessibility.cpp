#include "win32/Accessibility.h"

#include "win32/AccessibleObject.h"
#include "win32/BoxObject.h"
#include "win32/ControlObject.h"
#include "win32/LayoutWindow.h"
#include "win32/WindowObject.h"

#include <map>

namespace zarkel {

namespace accessible {

namespace {

// The built forms by window; an object whose form has gone fails its calls.
std::map<HWND, const LayoutWindow*>& registeredWindows() {
    static std::map<HWND, const LayoutWindow*> registered;
    return registered;
}

} // namespace

const LayoutWindow* layoutWindowOf(HWND window) {
    const auto found = registeredWindows().find(window);
    return found == registeredWindows().end() ? nullptr : found->second;
}

} // namespace accessible

using namespace accessible;

namespace {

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
        if (const LRESULT result = answer(newBoxObject(window), wParam)) {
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

void makeAccessible(const LayoutWindow& form) {
    if (HWND window = form.Handle()) {
        registeredWindows()[window] = &form;
    }
}

void forgetAccessible(HWND form) {
    registeredWindows().erase(form);
}

LRESULT answerWindowObject(HWND form, WPARAM wParam, LPARAM lParam) {
    if (!asksForClient(lParam) || !layoutWindowOf(form)) {
        return 0;
    }
    return answer(newWindowObject(form), wParam);
}

LRESULT answerControlObject(HWND control, WPARAM wParam, LPARAM lParam) {
    HWND parent = GetParent(control);
    const LayoutWindow* form = layoutWindowOf(parent);
    const int index = GetDlgCtrlID(control) - kFirstControlId;
    if (!asksForClient(lParam) || !form || index < 0 ||
        std::size_t(index) >= form->layout().controlCount) {
        return 0;
    }
    return answer(newControlObject(parent, std::size_t(index), control), wParam);
}

} // namespace zarkel
