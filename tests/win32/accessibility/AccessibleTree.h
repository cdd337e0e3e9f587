// Reading the MSAA tree in tests, as a screen reader reads it: an object
// and a child id, their texts, role and state, the children through
// AccessibleChildren. A call that fails reads as an empty text or -1.
#pragma once

#include <memory>
#include <oleacc.h>
#include <string>
#include <vector>
#include <windows.h>

namespace accessible_tree {

// One object of the tree: an IAccessible and the child id within it.
struct Element {
    std::shared_ptr<IAccessible> object;
    LONG id = CHILDID_SELF;
};

// Takes over the reference.
std::shared_ptr<IAccessible> own(IAccessible* object);

VARIANT idOf(const Element& element);

// The client object of a window (AccessibleObjectFromWindow, OBJID_CLIENT).
Element clientOf(HWND window);
// The children in order: objects of their own or simple children.
std::vector<Element> childrenOf(const Element& parent);
// The child of that name; an element with no object (and a test failure)
// when there is none.
Element childNamed(const Element& parent, const std::string& name);

std::string nameOf(const Element& element);
std::string descriptionOf(const Element& element);
std::string valueOf(const Element& element);
std::string defaultActionOf(const Element& element);
LONG roleOf(const Element& element);
LONG stateOf(const Element& element);

// Runs this test program again on a desktop of its own, made now, and
// returns its exit code; -1 when this is that run (or no desktop could be
// made): go on with the tests then. A program started on a fresh desktop
// gets that desktop's windows on this run's display, whatever desktop the
// prefix's services started on.
int runOnOwnDesktop(const char* name);

} // namespace accessible_tree
