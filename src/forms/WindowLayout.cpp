#include "forms/WindowLayout.h"

#include <cstring>

namespace forms {

const Control* WindowLayout::find(const char* controlName) const {
    for (const Control& control : *this) {
        if (std::strcmp(control.name, controlName) == 0) {
            return &control;
        }
    }
    return nullptr;
}

int MulDiv(int a, int b, int c) {
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = (c < 0 ? -std::int64_t(c) : std::int64_t(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (product < 0 ? -product : product) + half;
    const std::int64_t quotient = magnitude / (c < 0 ? -std::int64_t(c) : std::int64_t(c));
    return int(negative ? -quotient : quotient);
}

Bounds scaleBounds(const Bounds& bounds, int textHeight) {
    const int left = MulDiv(bounds.left, textHeight, kDesignTextHeight);
    const int top = MulDiv(bounds.top, textHeight, kDesignTextHeight);
    const int right = MulDiv(bounds.left + bounds.width, textHeight, kDesignTextHeight);
    const int bottom = MulDiv(bounds.top + bounds.height, textHeight, kDesignTextHeight);
    return {left, top, right - left, bottom - top};
}

int scaleLength(int length, int textHeight) {
    return MulDiv(length, textHeight, kDesignTextHeight);
}

} // namespace forms
