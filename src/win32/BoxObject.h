// The object of a message or error box: a dialog named by its caption and
// described by its text, its child windows as simple children.
#pragma once

#include <oleacc.h>
#include <windows.h>

namespace zarkel::accessible {

IAccessible* newBoxObject(HWND box);

} // namespace zarkel::accessible
