#include "forms/LayoutFont.h"

#include <algorithm>
#include <cstring>

namespace forms {

const char* faceOf(const char* storedName) {
    return std::strcmp(storedName, "Default") == 0 ? kDefaultFace : storedName;
}

int pixelHeight(const Font& font, int pixelsPerInch) {
    const int pixels = font.height < 0 ? -font.height : font.height;
    return std::max(1, MulDiv(pixels, pixelsPerInch, kDesignPixelsPerInch));
}

} // namespace forms
