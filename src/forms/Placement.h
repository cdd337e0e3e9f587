// Where the windows go and how wide the message boxes may grow: the plain
// rules every front end follows, whatever draws the windows.
#pragma once

#include <functional>
#include <string>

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

// What stands for the part of a box's text that was cut out to fit.
inline constexpr char16_t kBoxTextEllipsis[] = u"...";

// The text a box shows so that it is no taller than maxHeight: the text
// itself when heightOf(text), the height it takes as the box wraps it, is
// within maxHeight; otherwise as much of its beginning and its end as fits
// around kBoxTextEllipsis, the end getting the larger half. What is cut is
// the middle, where a long text the user typed stands in a message about it
// ("'...' is not a valid integer value."), so the message's own words stay
// whole and the typed text keeps its first and last characters. A character
// is never split (a surrogate pair stays whole). The box's screen-reader
// name keeps the whole text.
std::u16string fitBoxText(const std::u16string& text, int maxHeight,
                          const std::function<int(const std::u16string&)>& heightOf);

} // namespace forms
