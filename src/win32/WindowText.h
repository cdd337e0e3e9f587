// Reading a window's text: what an edit control holds, a caption.
#pragma once

#include <string>
#include <windows.h>

namespace zarkel {

// The whole text of window, whatever its length; a NUL the window's text
// holds is kept with what follows it.
std::string windowText(HWND window);

} // namespace zarkel
