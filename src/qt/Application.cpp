#include "Application.h"

#include <QApplication>
#include <QCoreApplication>

// The icons are compiled into the static library; their resource has to be
// registered by hand, and from outside any namespace.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace zarkel {

namespace {

bool g_terminated = false;
QString g_title;

} // namespace

void Initialize() {
    initIconResources();
    QApplication::setWindowIcon(ApplicationIcon());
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

QIcon ApplicationIcon() {
    return QIcon(QStringLiteral(":/icons/zarkel.png"));
}

QIcon MainWindowIcon() {
    return QIcon(QStringLiteral(":/icons/form1.png"));
}

} // namespace zarkel
