// The hint of the drawn controls (the hint members of LayoutWindow, Hint.cpp): one
// window for the whole program, in the system's status font on the tooltip
// colours, shown below the pointer and kept on the screen. When it shows and
// hides is forms::HintTiming's.
#pragma once

#include <windows.h>

namespace zarkel {

// Shows the hint window with text below pointer (screen coordinates), made
// the first time; above the pointer where below would leave the screen.
void showHintWindow(const char* text, POINT pointer);

// Hides the hint window if it is showing.
void hideHintWindow();

} // namespace zarkel
