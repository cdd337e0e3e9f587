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

// How many caption buttons' widths a box leaves beside its caption's text,
// as the system's own message box does: the close box and the two it has no
// use for, so that the title stays readable over a short text.
constexpr int kBoxCaptionButtons = 3;

// The room a box's caption needs: its text's width in the caption font and
// kBoxCaptionButtons caption buttons of captionButtonWidth each.
int boxCaptionWidth(int captionTextWidth, int captionButtonWidth);

// A box's client width: whichever is widest of its content (icon, text
// wrapped at messageTextWidth, and their margins), its row of buttons with
// their margins, and what its caption needs (boxCaptionWidth).
int boxClientWidth(int contentWidth, int buttonRowWidth, int captionWidth);

} // namespace forms
