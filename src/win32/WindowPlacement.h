// Where the program's forms open: centred on the screen by their outer size,
// frame included, the first time they are shown when their layout says so
// (LayoutWindow::showLayoutWindow, WindowPlacement.cpp).
#pragma once

#include <windows.h>

namespace zarkel {

// Moves window to the middle of the screen by its outer size, frame
// included: left = (screen width - window width) / 2, top likewise, whole
// numbers, each at least 0. Its size, place in the z-order and activation
// stay as they are.
void centreOnScreen(HWND window);

} // namespace zarkel
