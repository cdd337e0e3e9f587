// The client object of a form: the controls of its layout table as children,
// child id = table index + 1.
#pragma once

#include <oleacc.h>
#include <windows.h>

namespace zarkel::accessible {

IAccessible* newWindowObject(HWND form);

} // namespace zarkel::accessible
