/*
 * Turns MSAA calls into plain strings, numbers and vectors that tests can compare. An element
 * pairs a shared object with a child id, and idOf packs that id for each property call. clientOf
 * gives the starting point, childrenOf goes one level down, and childNamed searches that level by
 * name. Ownership is settled here: own releases interface pointers and narrow frees the strings
 * that calls return. Apart from that, runOnOwnDesktop starts the test program again on a new
 * desktop and waits for it.
 */
#include "AccessibleTree.h"

#include <gtest/gtest.h>

namespace accessible_tree {

namespace {

// Frees the string it is given, so the caller must not use it afterwards. The first conversion
// measures and the second fills; passing SysStringLen keeps the terminator out, so "Open" gives
// four characters.
std::string narrow(BSTR text) {
    if (!text) {
        return std::string();
    }
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text, int(SysStringLen(text)), nullptr, 0, nullptr, nullptr);
    std::string result(std::size_t(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, int(SysStringLen(text)), result.data(), length, nullptr,
                        nullptr);
    SysFreeString(text);
    return result;
}

} // namespace

std::shared_ptr<IAccessible> own(IAccessible* object) {
    // The null check is needed because a shared_ptr built from a null pointer with a deleter still
    // calls that deleter.
    return std::shared_ptr<IAccessible>(object, [](IAccessible* p) {
        if (p) {
            p->Release();
        }
    });
}

VARIANT idOf(const Element& element) {
    VARIANT id;
    VariantInit(&id);
    id.vt = VT_I4;
    id.lVal = element.id;
    return id;
}

Element clientOf(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT result = AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                                      reinterpret_cast<void**>(&object));
    EXPECT_EQ(result, S_OK);
    return Element{own(object), CHILDID_SELF};
}

std::vector<Element> childrenOf(const Element& parent) {
    std::vector<Element> children;
    // A simple child has no object of its own; asking its object would list the children of the
    // parent instead.
    if (!parent.object || parent.id != CHILDID_SELF) {
        return children;
    }
    LONG count = 0;
    EXPECT_EQ(parent.object->get_accChildCount(&count), S_OK);
    if (count <= 0) {
        return children;
    }
    std::vector<VARIANT> found(static_cast<std::size_t>(count));
    LONG obtained = 0;
    EXPECT_EQ(AccessibleChildren(parent.object.get(), 0, count, found.data(), &obtained), S_OK);
    // Goes by the number delivered, which may be less than the number asked for.
    for (LONG i = 0; i < obtained; ++i) {
        VARIANT& child = found[std::size_t(i)];
        if (child.vt == VT_DISPATCH && child.pdispVal) {
            IAccessible* object = nullptr;
            // QueryInterface adds a reference of its own, which own takes over; the one held by
            // the variant is dropped by VariantClear below.
            child.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&object));
            children.push_back(Element{own(object), CHILDID_SELF});
        } else if (child.vt == VT_I4) {
            // Shares the parent's object, so the object lives as long as one of its children is
            // held.
            children.push_back(Element{parent.object, child.lVal});
        } else {
            ADD_FAILURE() << "child " << i << " has variant type " << child.vt;
        }
        VariantClear(&child);
    }
    return children;
}

// A failed read gives a text of its own, so it cannot pass for a control whose name is empty.
std::string nameOf(const Element& element) {
    BSTR text = nullptr;
    return element.object && SUCCEEDED(element.object->get_accName(idOf(element), &text))
               ? narrow(text)
               : std::string("<no object>");
}

std::string descriptionOf(const Element& element) {
    BSTR text = nullptr;
    if (!element.object || FAILED(element.object->get_accDescription(idOf(element), &text))) {
        return std::string();
    }
    return narrow(text);
}

std::string valueOf(const Element& element) {
    BSTR text = nullptr;
    if (!element.object || FAILED(element.object->get_accValue(idOf(element), &text))) {
        return std::string();
    }
    return narrow(text);
}

std::string defaultActionOf(const Element& element) {
    BSTR text = nullptr;
    if (!element.object || FAILED(element.object->get_accDefaultAction(idOf(element), &text))) {
        return std::string();
    }
    return narrow(text);
}

// MSAA also allows a role given as a string; that is cleared and reads as -1. A VT_I4 value owns
// nothing and needs no clearing.
LONG roleOf(const Element& element) {
    VARIANT role;
    VariantInit(&role);
    if (!element.object || FAILED(element.object->get_accRole(idOf(element), &role)) ||
        role.vt != VT_I4) {
        VariantClear(&role);
        return -1;
    }
    return role.lVal;
}

LONG stateOf(const Element& element) {
    VARIANT state;
    VariantInit(&state);
    if (!element.object || FAILED(element.object->get_accState(idOf(element), &state)) ||
        state.vt != VT_I4) {
        VariantClear(&state);
        return -1;
    }
    return state.lVal;
}

// Returns the first child whose whole name matches, in tree order, so a name that occurs twice
// gives the earlier one.
Element childNamed(const Element& parent, const std::string& name) {
    for (const Element& child : childrenOf(parent)) {
        if (nameOf(child) == name) {
            return child;
        }
    }
    ADD_FAILURE() << "no child named " << name;
    return Element{};
}

int runOnOwnDesktop(const char* name) {
    const char* const kMarker = "ZARKEL_OWN_DESKTOP";
    char marker[8] = {};
    // The second run inherits this variable, finds it set and goes on to the tests instead of
    // starting a third.
    if (GetEnvironmentVariableA(kMarker, marker, sizeof(marker)) > 0) {
        return -1;
    }
    std::string desktop = std::string(name) + "-" + std::to_string(GetCurrentProcessId());
    if (!CreateDesktopA(desktop.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr)) {
        return -1;
    }
    // Has to be set before CreateProcessA, which passes on this process's environment when given
    // none.
    SetEnvironmentVariableA(kMarker, "1");
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.lpDesktop = desktop.data();
    // The standard handles are passed on, with inheritance switched on below, so the second run's
    // test output goes where this run's would.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = GetCommandLineA();
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    // Stays 1, a failure, if the exit code cannot be read.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(code);
}

} // namespace accessible_tree
