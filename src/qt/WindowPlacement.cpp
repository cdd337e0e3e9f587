#include "qt/WindowPlacement.h"

#include "forms/Placement.h"
#include "qt/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <optional>

namespace zarkel {

namespace {

// Centres a window on its outer size the first time it is shown, before it
// is mapped, and opens it again where it last was, frame included, each time
// it is shown again; never moves it once it has been painted.
//
// On X11 the window is placed on its own size and the window manager is
// asked to put the frame's centre where the window's centre is
// (WindowFrame.h): no frame size needs to be known beforehand. A window
// manager that places the window where it was asked but not so is caught
// when the window is exposed, before it is painted, if the frame is known by
// then (it is on those seen doing so, openbox and icewm; window managers
// that take no gravity at all, as wmaker, fvwm and i3 do on a window shown
// again, put the frame's corner there): the window then goes where its
// outer size puts it. One that has not framed the window yet has moved it,
// if at all, to make room for the frame, and is left to it. Under a window
// manager seen not to centre by gravity, the boxes are placed for the frame
// the last window got, and are only moved when their own frame differs.
//
// Where the window was is the frame's place as last seen while it was
// shown, not the window's own: Qt keeps the window's last position when it
// is hidden and asks for it when it is shown again, and a window manager
// that puts the frame's corner there opens it lower by the caption's height
// each time.
//
// Elsewhere the frame Qt knows is counted in (none before the window was
// first shown).
// The frame of the last window the window manager did not centre by its
// gravity (openbox and icewm put the frame's corner where the window was
// asked to be), once one was seen.
std::optional<QMargins> g_frameOfMisplacingManager;

class ShowPlacement : public QObject {
public:
    ShowPlacement(QWidget* window, const QRect& area)
        : QObject(window), m_window(window), m_area(area) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            // Once for each showing: a filter installed meanwhile (the map's,
            // WindowFrame.h) goes before this one and has Qt hand this one
            // the same event again.
            if (!m_shownNow) {
                m_shownNow = true;
                place();
            }
        } else if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) {
            m_shownNow = false;
        } else if (watched == m_window && event->type() == QEvent::Move && event->spontaneous() &&
                   m_placed && m_window->isVisible()) {
            if (m_settling) {
                // The window manager had not said where the frame is when
                // the window was exposed (kwin at times): as soon as it has.
                m_settling = !correct();
            } else if (const std::optional<FrameOnX11> seen = frameOnX11(m_window)) {
                // Moved by the user, as the X server says: opened there next
                // time. A pixel or two off where the program put it is the
                // window manager's answer to the program's own move (wmaker
                // counts its frame's border in), not the user's.
                const QPoint moved = seen->outer.topLeft() - m_lastOuter->topLeft();
                if (seen->outer.size() != m_lastOuter->size() || std::abs(moved.x()) > 2 ||
                    std::abs(moved.y()) > 2) {
                    m_lastOuter = seen->outer;
                }
            }
        } else if (event->type() == QEvent::Expose && m_settling && m_window->windowHandle() &&
                   watched == m_window->windowHandle() && m_window->windowHandle()->isExposed()) {
            // Before the window is painted: the filter sees the event first.
            m_settling = !correct();
        }
        return false;
    }

private:
    void place() {
        const QRect area = screenArea();
        if (area.isEmpty()) {
            return;
        }
        if (!onX11()) {
            if (m_placed) {
                // Qt's own place for it, where it was.
                return;
            }
            m_placed = true;
            const QMargins frame = qtFrame();
            const QPoint origin = centredOrigin(area, m_window->size().grownBy(frame));
            m_window->setGeometry(
                QRect(origin + QPoint(frame.left(), frame.top()), m_window->size()));
            return;
        }
        if (!m_placed) {
            // The window manager may say where the frame is only after the
            // window was exposed and has stopped moving (openbox under load
            // sets WM_STATE after the map): no Qt event would follow, and
            // the window would stay where the window manager put it.
            watchFrameChanges(m_window, [this] {
                if (m_settling && m_window->isVisible()) {
                    m_settling = !correct();
                }
            });
        }
        m_placed = true;
        // Set first: a move on the way is not one of the user's.
        m_settling = true;
        // A box is a window of its own each time, answered at once; a window
        // shown again has had a frame before. Under a window manager that did
        // not centre an earlier window by its gravity, either is placed for
        // the frame that one got, and stays where it is asked to be
        // (StaticGravity, as Qt asks).
        const bool box = m_window->windowType() == Qt::Dialog &&
                         !m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
        const std::optional<QMargins> knownFrame =
            (box && !m_lastOuter) ? g_frameOfMisplacingManager : std::nullopt;
        if (knownFrame) {
            const QPoint origin = m_lastOuter
                                      ? m_lastOuter->topLeft()
                                      : centredOrigin(area, m_window->size().grownBy(*knownFrame));
            m_window->setGeometry(
                QRect(origin + QPoint(knownFrame->left(), knownFrame->top()), m_window->size()));
            mapWithCentredFrame(m_window, false);
        } else {
            // The window's centre where the frame's is to be.
            const QPoint origin = m_lastOuter
                                      ? m_lastOuter->topLeft() +
                                            QPoint((m_lastOuter->width() - m_window->width()) / 2,
                                                   (m_lastOuter->height() - m_window->height()) / 2)
                                      : centredOrigin(area, m_window->size());
            m_window->setGeometry(QRect(origin, m_window->size()));
            mapWithCentredFrame(m_window);
        }
        if (QWindow* handle = m_window->windowHandle()) {
            // Once only, however often the window is shown.
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        } else {
            m_settling = false;
        }
    }

    QRect screenArea() const {
        if (!m_area.isEmpty()) {
            return m_area;
        }
        const QScreen* screen =
            m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect();
    }

    static QPoint centredOrigin(const QRect& area, const QSize& size) {
        const forms::Point centred =
            forms::centredOrigin(area.width(), area.height(), size.width(), size.height());
        return QPoint(area.x() + centred.x, area.y() + centred.y);
    }

    // The frame Qt has seen so far.
    QMargins qtFrame() const {
        const QRect inner = m_window->geometry();
        const QRect outer = m_window->frameGeometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                        outer.right() - inner.right(), outer.bottom() - inner.bottom());
    }

    // Moves the window where it is to be, its outer size centred or where
    // it last was, when the window manager placed it elsewhere; within a
    // pixel is where the frame's centre falls on a window of odd size the
    // first time. False while the frame is not known.
    bool correct() {
        const std::optional<FrameOnX11> placed = frameOnX11(m_window);
        const QRect area = screenArea();
        if (area.isEmpty()) {
            return true;
        }
        if (!placed) {
            return false;
        }
        // Shown again, it goes exactly where it was: the pixel left to the
        // centring of the frame each time would add up.
        const bool again = m_lastOuter && m_lastOuter->size() == placed->outer.size();
        const QPoint wanted =
            again ? m_lastOuter->topLeft() : centredOrigin(area, placed->outer.size());
        const QPoint offset = wanted - placed->outer.topLeft();
        m_lastOuter = QRect(wanted, placed->outer.size());
        const bool misplaced = std::abs(offset.x()) > 1 || std::abs(offset.y()) > 1;
        if (misplaced && !placed->frame.isNull()) {
            g_frameOfMisplacingManager = placed->frame;
        }
        if (misplaced || (again && !offset.isNull())) {
            const QPoint inner = wanted + QPoint(placed->frame.left(), placed->frame.top());
            if (m_window->geometry().topLeft() == inner) {
                // Qt has not yet read the window manager's move (under load,
                // openbox's frame put where the window was asked to be), so
                // it still holds the window where it is to be and would ask
                // for nothing: the window would stay a caption's height low.
                moveOnX11(m_window, inner);
            } else {
                m_window->setGeometry(QRect(inner, m_window->size()));
            }
        }
        return true;
    }

    QWidget* m_window;
    QRect m_area;
    // Where the window with its frame was last seen while shown.
    std::optional<QRect> m_lastOuter;
    bool m_placed = false;
    bool m_shownNow = false;
    // From the showing until the window manager has said where the frame is.
    bool m_settling = false;
};

} // namespace

void centreWhenFirstShown(QWidget* window, const QRect& area) {
    new ShowPlacement(window, area);
}

} // namespace zarkel
