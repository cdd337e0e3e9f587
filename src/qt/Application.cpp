#include "qt/Application.h"

#include "qt/Toolkit.h"
#include "qt/icons/IconPixels.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPixmap>

namespace zarkel {

namespace {

bool g_terminated = false;
QString g_title;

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

} // namespace

void Initialize() {
    QApplication::setWindowIcon(applicationIcon());
    forms::useToolkit(&windowToolkit());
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
