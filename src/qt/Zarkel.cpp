// The program body: prepares the application, creates the three windows
// once, shows the main window and runs the message loop until the main
// window is closed.
#include "ZarkelVersion.h"
#include "qt/Application.h"
#include "qt/Forms.h"
#include "qt/StyleAndFonts.h"
#include "qt/main.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

bool environmentSet(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

bool platformChosenOnCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
            std::strncmp(argv[i], "-platform=", 10) == 0) {
            return true;
        }
    }
    return false;
}

// Picks the display before Qt does. In a Wayland session the compositor
// decides where windows go and which stays on top; through XWayland the
// program centres its windows and keeps the progress window on top itself,
// so the X11 platform is preferred when it is there and the user chose no
// platform. False, with one line on stderr, when there is no display.
bool chooseDisplay(int argc, char** argv) {
    if (environmentSet("QT_QPA_PLATFORM") || platformChosenOnCommandLine(argc, argv)) {
        return true;
    }
    const bool x11 = environmentSet("DISPLAY");
    const bool wayland = environmentSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        std::fputs("zarkel: no display available (DISPLAY is not set)\n", stderr);
        return false;
    }
    if (x11 && wayland) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (!chooseDisplay(argc, argv)) {
        return 1;
    }
    const bool userStyle = zarkel::styleChosenByUser(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(ZARKEL_FILE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARKEL_APP_ID));
    // The main window's close ends the program, not its last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!userStyle) {
        zarkel::useClassicStyle();
    }

    zarkel::Initialize();
    zarkel::SetTitle(QStringLiteral("Zarkel"));

    const zarkel::Forms forms;
    int result = 0;
    if (!zarkel::Terminated()) {
        Form1->show();
        result = app.exec();
    }
    return result;
}
