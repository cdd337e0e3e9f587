// The fonts the windows draw with: the layout tables' fonts and the
// system's own fonts for hints, boxes and their captions.
#pragma once

#include "forms/WindowLayout.h"

#include <windows.h>

namespace zarkel {

// The font a layout gives: its face ("Default" is the platform's default
// face), its pixel height scaled from 96 dpi to the screen's, underline and
// character set. The caller owns the font.
HFONT createLayoutFont(const forms::Font& font);

// The height of a line of text in font, in pixels.
int fontTextHeight(HFONT font);

// The system's fonts for the parts of a window the user chose them for.
enum class SystemFont { Status, Message, Caption };

// A new font as the system's settings give it for which, or the default GUI
// font where the system gives none. The caller owns the font.
HFONT createSystemFont(SystemFont which);

} // namespace zarkel
