// Drawing the common controls do not do as the windows need it.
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
