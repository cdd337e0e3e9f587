// The program body: prepares the application, creates the three windows
// once (the main window, then the new-directory dialog, then the progress
// window), shows the main window as the program was asked to start, runs
// the message loop until the main window is closed, and ends. The two
// windows not shown at start are made once the main window is up
// (Application.h, afterStartUp).
#include "forms/WindowSet.h"
#include "rtl/Exceptions.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/main.h"

#include <exception>
#include <optional>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    zarkel::Initialize(instance);
    zarkel::SetTitle("Zarkel");
    zarkel::BeginStartUp();

    std::optional<zarkel::WindowSet> forms;
    try {
        forms.emplace();
    } catch (const std::exception& error) {
        zarkel::showErrorBox(rtl::messageOf(error));
        return 1;
    }

    if (!zarkel::Terminated()) {
        // Normal, maximised or minimised, as the program was started.
        Form1->showLayoutWindow(showCommand);
        zarkel::Run();
    }
    return 0;
}
