#include "forms/Placement.h"

#include <algorithm>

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

int boxCaptionWidth(int captionTextWidth, int captionButtonWidth) {
    return captionTextWidth + kBoxCaptionButtons * captionButtonWidth;
}

int boxClientWidth(int contentWidth, int buttonRowWidth, int captionWidth) {
    return std::max({contentWidth, buttonRowWidth, captionWidth});
}

} // namespace forms
