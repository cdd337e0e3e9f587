#include "forms/Placement.h"

namespace forms {

namespace {

int centred(int screen, int outer) {
    const int origin = (screen - outer) / 2;
    return origin < 0 ? 0 : origin;
}

} // namespace

Point centredOrigin(int screenWidth, int screenHeight, int outerWidth, int outerHeight) {
    return {centred(screenWidth, outerWidth), centred(screenHeight, outerHeight)};
}

int messageTextWidth(int screenWidth) {
    return screenWidth / 2;
}

} // namespace forms
