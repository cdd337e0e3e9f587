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
// is mapped, and never moves it once it has been painted.
//
// On X11 the window is centred on its own size and the window manager is
// asked to put the frame's centre where the window's centre is
// (WindowFrame.h): no frame size needs to be known beforehand. A window
// manager that places the window where it was asked but not so is caught
// when the window is first exposed, before it is painted, if the frame is
// known by then (it is on those seen doing so, openbox and icewm): the
// window then goes where its outer size puts it. One that has not framed
// the window yet has moved it, if at all, to make room for the frame, and is
// left to it. Under a window manager seen not to centre by gravity, the
// boxes are placed for the frame the last window got, and are only moved
// when their own frame differs.
//
// Elsewhere the frame Qt knows is counted in (none before the window was
// first shown).
// The frame of the last window the window manager did not centre by its
// gravity (openbox and icewm put the frame's corner where the window was
// asked to be), once one was seen.
std::optional<QMargins> g_frameOfMisplacingManager;

class FirstShowCentring : public QObject {
public:
    FirstShowCentring(QWidget* window, const QRect& area)
        : QObject(window), m_window(window), m_area(area) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == m_window && !m_shown) {
            m_shown = true;
            const QRect area = screenArea();
            if (area.isEmpty()) {
                return false;
            }
            if (onX11()) {
                // A box is a window of its own each time, answered at once:
                // under a window manager that did not centre an earlier
                // window by its gravity, it is placed for the frame that one
                // got, and stays where it is asked to be (StaticGravity, as
                // Qt asks).
                const bool box = m_window->windowType() == Qt::Dialog &&
                                 !m_window->windowFlags().testFlag(Qt::FramelessWindowHint);
                if (box && g_frameOfMisplacingManager) {
                    const QMargins frame = *g_frameOfMisplacingManager;
                    const QPoint origin = centredOrigin(area, m_window->size().grownBy(frame));
                    m_window->setGeometry(
                        QRect(origin + QPoint(frame.left(), frame.top()), m_window->size()));
                    mapWithCentredFrame(m_window, false);
                } else {
                    m_window->setGeometry(
                        QRect(centredOrigin(area, m_window->size()), m_window->size()));
                    mapWithCentredFrame(m_window);
                }
                if (QWindow* handle = m_window->windowHandle()) {
                    handle->installEventFilter(this);
                    m_checkWhenExposed = true;
                }
            } else {
                const QMargins frame = qtFrame();
                const QPoint origin = centredOrigin(area, m_window->size().grownBy(frame));
                m_window->setGeometry(
                    QRect(origin + QPoint(frame.left(), frame.top()), m_window->size()));
            }
        } else if (event->type() == QEvent::Expose && m_checkWhenExposed &&
                   watched == m_window->windowHandle() && m_window->windowHandle()->isExposed()) {
            // Before the window is painted: the filter sees the event first.
            m_checkWhenExposed = false;
            correct();
        }
        return false;
    }

private:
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

    // Moves the window where its outer size puts it when the window manager
    // placed it elsewhere; within a pixel is where the frame's centre falls
    // on a window of odd size.
    void correct() {
        const std::optional<FrameOnX11> placed = frameOnX11(m_window);
        const QRect area = screenArea();
        if (!placed || area.isEmpty()) {
            return;
        }
        const QPoint wanted = centredOrigin(area, placed->outer.size());
        const QPoint offset = wanted - placed->outer.topLeft();
        if (std::abs(offset.x()) > 1 || std::abs(offset.y()) > 1) {
            if (!placed->frame.isNull()) {
                g_frameOfMisplacingManager = placed->frame;
            }
            const QPoint inner = wanted + QPoint(placed->frame.left(), placed->frame.top());
            m_window->setGeometry(QRect(inner, m_window->size()));
        }
    }

    QWidget* m_window;
    QRect m_area;
    bool m_shown = false;
    bool m_checkWhenExposed = false;
};

} // namespace

void centreWhenFirstShown(QWidget* window, const QRect& area) {
    new FirstShowCentring(window, area);
}

} // namespace zarkel
