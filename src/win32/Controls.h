// Drawing the common controls do not do as the windows need it.
#pragma once

#include <windows.h>

namespace zarkel {

// Makes the progress bar draw its bar in blocks with a gap between them,
// the system's standard kind, also where the common control draws it smooth.
// The control keeps answering PBM_GETPOS and PBM_GETRANGE.
void drawProgressInBlocks(HWND progressBar);

} // namespace zarkel
