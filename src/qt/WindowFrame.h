// The frame a window manager puts around a top-level window, known before
// the window is first shown where the window manager can tell.
//
// On X11 the frame's size reaches the program as a property of the window
// (_NET_FRAME_EXTENTS) that the window manager sets some time after it took
// the window over, with no event of its own. A window centred before it
// arrives is centred on its inner size. Window managers that follow the
// desktop's conventions answer a request for that property before the
// window is mapped; this is what lets a window open centred on its outer
// size without moving afterwards.
#pragma once

#include <QMargins>

class QWidget;

namespace zarkel {

struct WindowFrame {
    // Left, top, right and bottom widths of the frame.
    QMargins margins;
    // True when the window manager itself gave the frame: it stays so once
    // the window is on screen. False when only the frame Qt has seen so far
    // is known (none on a window not yet shown): it may still change.
    bool fromWindowManager = false;
};

// The frame of the top-level window, shown or not yet shown. For a window
// not yet mapped on X11 the window manager is asked (waiting a moment at
// most for its answer); elsewhere, and when it does not answer, the frame Qt
// knows.
WindowFrame frameOf(QWidget* window);

} // namespace zarkel
