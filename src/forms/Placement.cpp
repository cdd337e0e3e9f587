#include "forms/Placement.h"

#include <algorithm>
#include <cstddef>

namespace forms {

namespace {

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// text with its middle cut out, kept characters of it left around the
// ellipsis; kept is below the text's length.
std::u16string cutMiddle(const std::u16string& text, std::size_t kept) {
    std::size_t head = kept / 2;
    std::size_t tail = kept - head;
    if (head > 0 && isHighSurrogate(text[head - 1]))
        --head;
    if (tail > 0 && isLowSurrogate(text[text.size() - tail]))
        --tail;
    return text.substr(0, head) + kBoxTextEllipsis + text.substr(text.size() - tail);
}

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

std::u16string fitBoxText(const std::u16string& text, int maxHeight,
                          const std::function<int(const std::u16string&)>& heightOf) {
    if (heightOf(text) <= maxHeight)
        return text;
    // The most characters kept that still fit: the height grows with the
    // characters kept, so halving the interval finds it in a few measures.
    std::size_t fits = 0;
    std::size_t tooMany = text.size();
    while (tooMany - fits > 1) {
        const std::size_t kept = fits + (tooMany - fits) / 2;
        if (heightOf(cutMiddle(text, kept)) <= maxHeight)
            fits = kept;
        else
            tooMany = kept;
    }
    return cutMiddle(text, fits);
}

} // namespace forms
