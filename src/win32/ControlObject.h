// The object of a form's control with a window of its own, named and
// described from the table, with the items of the drive chooser and the
// directory list as its children; index is its place in the layout table.
#pragma once

#include <cstddef>
#include <oleacc.h>
#include <windows.h>

namespace zarkel::accessible {

IAccessible* newControlObject(HWND form, std::size_t index, HWND window);

} // namespace zarkel::accessible
