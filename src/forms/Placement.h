// Where the windows go and how wide the message boxes may grow: the plain
// rules every front end follows, whatever draws the windows.
#pragma once

namespace forms {

struct Point {
    int x;
    int y;

    constexpr bool operator==(const Point& other) const { return x == other.x && y == other.y; }
};

// The top-left corner that centres a window of the given outer size (frame
// included) on a screen of the given size: (screen - window) / 2 on each
// axis, whole numbers truncating, never below 0.
Point centredOrigin(int screenWidth, int screenHeight, int outerWidth, int outerHeight);

// The widest a message box's text may be before it wraps: half the screen.
int messageTextWidth(int screenWidth);

} // namespace forms
