#include "qt/WindowPlacement.h"

#include "forms/Placement.h"
#include "qt/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace zarkel {

namespace {

// Centres a window on its outer size the first time it is shown, before it
// is mapped: the frame is asked of the window manager where it can tell
// (WindowFrame.h). Where only the frame Qt has seen is known, it may still
// grow once the window is on screen, and its arrival raises no event of its
// own; when the window is exposed, activated, moved or resized with an outer
// size other than the one it was centred for, it is centred again. A move
// by the user changes no size and is left alone.
class FirstShowCentring : public QObject {
public:
    FirstShowCentring(QWidget* window, const QRect& area)
        : QObject(window), m_window(window), m_area(area) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_window && !m_shown) {
                m_shown = true;
                if (QWindow* handle = m_window->windowHandle()) {
                    handle->installEventFilter(this);
                }
                centre();
            }
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (m_shown && m_window->isVisible() && outerSize() != m_centredFor) {
                centre();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QSize outerSize() const {
        return m_frame.fromWindowManager ? m_window->size().grownBy(m_frame.margins)
                                         : m_window->frameGeometry().size();
    }

    void centre() {
        QRect area = m_area;
        if (area.isEmpty()) {
            const QScreen* screen =
                m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
            if (!screen) {
                return;
            }
            area = screen->geometry();
        }
        m_frame = frameOf(m_window);
        m_centredFor = m_window->size().grownBy(m_frame.margins);
        const forms::Point centred = forms::centredOrigin(
            area.width(), area.height(), m_centredFor.width(), m_centredFor.height());
        const QPoint origin(area.x() + centred.x, area.y() + centred.y);
        // The inner rectangle: where it goes does not depend on how much of
        // the frame Qt has seen yet.
        m_window->setGeometry(QRect(origin + QPoint(m_frame.margins.left(), m_frame.margins.top()),
                                    m_window->size()));
    }

    QWidget* m_window;
    QRect m_area;
    bool m_shown = false;
    WindowFrame m_frame;
    QSize m_centredFor;
};

} // namespace

void centreWhenFirstShown(QWidget* window, const QRect& area) {
    new FirstShowCentring(window, area);
}

} // namespace zarkel
