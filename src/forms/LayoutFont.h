// What a layout table's font comes to on a screen: the face a stored name
// stands for and the character height in pixels.
#pragma once

#include "forms/WindowLayout.h"

namespace forms {

// The face the design was made with, which "Default" stands for.
constexpr const char* kDefaultFace = "MS Sans Serif";

// The face a stored name asks for: "Default" (exactly so) is the platform's
// default dialog face, kDefaultFace; any other name is that face.
const char* faceOf(const char* storedName);

// The character height in pixels of font on a screen of pixelsPerInch: the
// stored height (negative, or positive in some tables) as a height at 96
// pixels per inch, scaled and rounded to the nearest pixel, at least 1.
int pixelHeight(const Font& font, int pixelsPerInch);

} // namespace forms
