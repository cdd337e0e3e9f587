// The program body: prepares the application, creates the three windows
// once, shows the main window and runs the message loop until the main
// window is closed. The two windows not shown at start are made once the
// main window has been painted (Application.h, afterFirstPaint).
#include "ZarkelVersion.h"
#include "forms/WindowSet.h"
#include "qt/Application.h"
#include "qt/DisplayServer.h"
#include "qt/StyleAndFonts.h"
#include "qt/main.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

bool environmentSet(const char* name) {
    return !qEnvironmentVariableIsEmpty(name);
}

// Picks the display before Qt does. In a Wayland session the compositor
// decides where windows go and which stays on top; through XWayland the
// program centres its windows and keeps the progress window on top itself,
// so the X11 platform comes first when both are there, Wayland second when
// the X display cannot be reached. The platforms to try, empty with one
// line on stderr when there is no display at all.
struct DisplayChoice {
    std::vector<std::string> platforms;
    bool setHere = false; // QT_QPA_PLATFORM set by the program, not the user
};

DisplayChoice chooseDisplay(int argc, char** argv) {
    std::vector<std::string> platforms = zarkel::platformsToTry(argc, argv);
    if (!platforms.empty()) {
        return {std::move(platforms), false};
    }
    const bool x11 = environmentSet("DISPLAY");
    const bool wayland = environmentSet("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        std::fputs("zarkel: no display available (DISPLAY is not set)\n", stderr);
        return {};
    }
    qputenv("QT_QPA_PLATFORM", x11 && wayland ? "xcb;wayland" : x11 ? "xcb" : "wayland");
    return {zarkel::platformsToTry(argc, argv), true};
}

} // namespace

int main(int argc, char** argv) {
    DisplayChoice display = chooseDisplay(argc, argv);
    if (display.platforms.empty()) {
        return 1;
    }
    const bool userStyle = zarkel::styleChosenByUser(argc, argv);

    auto guard = std::make_unique<zarkel::DisplayConnectionGuard>(std::move(display.platforms));
    QApplication app(argc, argv);
    guard.reset();
    if (display.setHere) {
        // Programs started from this one (the web browser) choose their own.
        qunsetenv("QT_QPA_PLATFORM");
    }
    QApplication::setApplicationVersion(QStringLiteral(ZARKEL_FILE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZARKEL_APP_ID));
    // The main window's close ends the program, not its last window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    if (!userStyle) {
        zarkel::useClassicStyle();
    }

    zarkel::Initialize();
    zarkel::SetTitle(QStringLiteral("Zarkel"));
    zarkel::BeginStartUp();

    const zarkel::WindowSet forms;
    int result = 0;
    if (!zarkel::Terminated()) {
        Form1->show();
        result = app.exec();
    }
    return result;
}
