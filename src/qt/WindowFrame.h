// What the program asks of an X11 window manager for its top-level windows,
// through the X connection Qt draws on, beyond what Qt asks by itself. Where
// Qt draws on anything but X11 every function here does nothing.
//
// The frame a window manager puts around a window is known to the program
// only once the window is mapped (_NET_FRAME_EXTENTS), and a request for it
// beforehand is answered with an estimate, late or not at all. A window is
// therefore centred on its outer size by the window manager itself: the
// window's size hints ask that the centre of the frame go where the centre
// of the window is (ICCCM's CenterGravity), so that a window centred on its
// own size comes out centred on its outer size, whatever the frame.
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>
#include <optional>

class QWidget;

namespace zarkel {

// True when Qt draws on an X11 display.
bool onX11();

struct WindowManagerHints {
    // Kept out of the taskbar and the pager (_NET_WM_STATE_SKIP_TASKBAR,
    // _NET_WM_STATE_SKIP_PAGER).
    bool skipTaskbar = false;
    // Only a border and a caption drawn around the window: no menu button
    // (nor the icon that stands for it), no close, minimise or maximise
    // buttons (the Motif "decorations" hint besides Qt's "functions").
    // Closing stays among the functions, so that Alt+F4 and the window
    // manager's own close action ask the window to close: metacity, mutter,
    // kwin and icewm offer no close at all to a window without it (metacity
    // and its kin then draw a close button all the same).
    bool titleAndBorderOnly = false;
};

// Gives the window these hints each time it is shown, before it is mapped.
void keepWindowManagerHints(QWidget* window, WindowManagerHints hints);

// Call on the window's Show event, before Qt maps it, once its geometry is
// set: holds the X server while Qt maps the window, then sets the window's
// size hints so that the window manager centres the frame where the window
// is centred (CenterGravity, at the window's own position) and lets the
// server go, when the program's event loop next runs. No window manager sees
// the window between Qt's hints and these. With centreFrame false the
// window is to stay where it is, frame around it (StaticGravity); either way
// the position is the program's own (USPosition and PPosition), which every
// window manager takes.
void mapWithCentredFrame(QWidget* window, bool centreFrame = true);

// Asks the window manager to keep the window above every other window or
// among the ordinary ones (_NET_WM_STATE_ABOVE and
// _NET_WM_STATE_STAYS_ON_TOP): in place while the window is on screen, and
// for its next mapping while it is hidden; call it on the window's Show
// event too, before Qt maps the window, as the window manager forgets the
// states of a window it has let go. It stands for Qt's
// WindowStaysOnTopHint, which is to stay clear on the window: once that
// flag has changed, Qt destroys the X window at its next showing and maps a
// new one in its place, a flicker and a new window for the window manager
// and a screen reader. Does nothing before the window's native window is
// made.
void setStaysOnTopOnX11(QWidget* window, bool onTop);

struct FrameOnX11 {
    // The window with its frame.
    QRect outer;
    // The frame's widths.
    QMargins frame;
};

// The mapped window's place and frame as the X server has them now, in the
// window's device-independent pixels; none while the window manager has
// neither said how wide the frame is (_NET_FRAME_EXTENTS) nor put the window
// in a frame window of its own (twm, ctwm and i3 say nothing of it).
std::optional<FrameOnX11> frameOnX11(QWidget* window);

// Calls changed, from the program's event loop, each time the window
// manager changes the window's WM_STATE or _NET_FRAME_EXTENTS, for as long
// as the window lives: the frame becomes known then, with no event of Qt's
// for it when the window does not move.
void watchFrameChanges(QWidget* window, std::function<void()> changed);

// Asks for the mapped window at inner, its own top-left corner in
// device-independent pixels, straight from the X server, whatever Qt holds
// as its place: Qt learns of the window manager's moves only as it reads
// their events, and asks for nothing where it believes the window already is.
void moveOnX11(QWidget* window, const QPoint& inner);

} // namespace zarkel
