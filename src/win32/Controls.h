// The controls a form draws itself and drawing the common controls do not do
// as the windows need it. Controls.cpp also holds the painting of a form's
// speed buttons, labels, bevels and group boxes and the pressing of the
// clickable ones (members of LayoutWindow, LayoutWindow.h).
//
// These stay the form's own rather than Windows' button and static
// controls: a speed button has no window, so it never takes the focus (a
// button control takes it on every click) and no key reaches it; the
// labels, bevels and group boxes are no windows either, and screen readers
// find them all through the form's accessible object. The progress bar is the common
// control, drawn in blocks here: Windows' classic control draws blocks by
// itself, but Wine's (8) draws the bar smooth.
#pragma once

#include <windows.h>

namespace zarkel {

// Draws a progress bar's bar in blocks with a gap between them, the
// system's standard kind, also where the common control draws it smooth: the
// bar's window procedure hands every message here before the control's
// class; true when this answered it (the result in result). The control
// keeps answering PBM_GETPOS and PBM_GETRANGE.
bool progressBlocksMessage(HWND progressBar, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT& result);

} // namespace zarkel
