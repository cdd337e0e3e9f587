#include "qt/Application.h"

#include "forms/Dialogs.h"
#include "qt/Toolkit.h"
#include "qt/icons/IconPixels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace zarkel {

namespace {

bool g_terminated = false;
QString g_title;
bool g_startingUp = false;
bool g_startUpFailed = false;
std::function<void()> g_startUpWork;

// Waits for the main window's first paint. The rest of the start-up is done
// in a call queued then, which runs after the window's controls have been
// painted and the window has gone to the screen.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                finishStartUp();
                deleteLater();
            });
        }
        return false;
    }
};

// An icon from its rows of colour letters. Built from pixels rather than
// read from an image file, so that no image reader probes Qt's format
// plugins (GIF, ICO, JPEG and libjpeg would be loaded at start-up).
QIcon iconFromRows(const char* const (&rows)[32]) {
    // Each letter's pixel, looked up once, written straight into the rows:
    // the icons are made at start-up.
    QRgb byLetter[256] = {};
    for (const icons::IconColour& colour : icons::kIconColours) {
        byLetter[static_cast<unsigned char>(colour.letter)] = 0xFF000000u | colour.rgb;
    }
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 32; ++x) {
            line[x] = byLetter[static_cast<unsigned char>(rows[y][x])];
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// Alt+F4 is a close request to the window that has the keyboard, as on
// Windows: the main window's ends the program, the progress window's hides
// it, a box's dismisses it and the dialog's cancels it. Where the window
// manager binds the key (most do) the program never sees it; i3, awesome,
// fvwm, wmaker, twm and ctwm bind nothing to it and leave it to the window.
class AltF4Closes final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier) {
                static_cast<QWidget*>(watched)->window()->close();
                return true;
            }
        }
        return false;
    }
};

} // namespace

void Initialize() {
    QApplication::setWindowIcon(applicationIcon());
    forms::useToolkit(&windowToolkit());
    // Once for the application, which owns the filter.
    static QPointer<QObject> altF4Closes;
    if (!altF4Closes) {
        altF4Closes = new AltF4Closes(qApp);
        qApp->installEventFilter(altF4Closes);
    }
}

// Kept apart from QGuiApplication::applicationDisplayName: the X11 platform
// appends that name to every window caption, and the captions are fixed.
void SetTitle(const QString& title) {
    g_title = title;
}

QString Title() {
    return g_title;
}

void Terminate() {
    g_terminated = true;
    // exit, not quit: quit would first try to close every window, and the
    // main window has to stay on screen while a batch finishes. exit makes
    // the running loops return and every loop entered later return at once.
    QCoreApplication::exit(0);
}

bool Terminated() {
    return g_terminated;
}

void BeginStartUp() {
    g_startingUp = true;
}

void afterFirstPaint(QWidget* window, std::function<void()> work) {
    if (!g_startingUp) {
        work();
        return;
    }
    g_startUpWork = std::move(work);
    new FirstPaintWatch(window);
}

bool finishStartUp() {
    // The start-up is over: work given from now on is done at once.
    g_startingUp = false;
    if (!g_startUpWork) {
        return !g_startUpFailed;
    }
    const std::function<void()> work = std::exchange(g_startUpWork, nullptr);
    // A window that cannot be made is shown in the standard error box, and
    // the program ends as at a failed start-up.
    bool made = false;
    runHandler([&] {
        work();
        made = true;
    });
    if (!made) {
        g_startUpFailed = true;
        Terminate();
    }
    return !g_startUpFailed;
}

void ProcessMessages() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Beep() {
    QApplication::beep();
}

QIcon applicationIcon() {
    return iconFromRows(icons::kApplicationIcon);
}

QIcon mainWindowIcon() {
    return iconFromRows(icons::kMainWindowIcon);
}

} // namespace zarkel
