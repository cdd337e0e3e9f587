// The program body: prepares the application, creates the three windows
// once (the main window, then the new-directory dialog, then the progress
// window), shows the main window as the program was asked to start, runs
// the message loop until the main window is closed, and ends.
#include "rtl/Exceptions.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

#include <exception>
#include <memory>

namespace {

// Application.CreateForm: the window is created, kept by the application
// for the program's life, and reachable through its global.
template <typename Form, typename... Arguments>
void CreateForm(std::unique_ptr<Form>& holder, Form*& global, Arguments... arguments) {
    holder = std::make_unique<Form>(arguments...);
    global = holder.get();
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    zarkel::Initialize(instance);
    zarkel::SetTitle("Zarkel");

    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TOKRightDlg> okRightDlg;
    std::unique_ptr<TForm2> form2;
    try {
        CreateForm(form1, Form1);
        CreateForm(okRightDlg, OKRightDlg, Form1->Handle());
        CreateForm(form2, Form2, Form1->Handle());
    } catch (const std::exception& error) {
        zarkel::showErrorBox(rtl::messageOf(error));
        return 1;
    }

    if (!zarkel::Terminated()) {
        // Normal, maximised or minimised, as the program was started.
        Form1->showForm(showCommand);
        zarkel::Run();
    }

    // Freed in the reverse order of creation: the dialog and the progress
    // window belong to the main window.
    Form2 = nullptr;
    form2.reset();
    OKRightDlg = nullptr;
    okRightDlg.reset();
    Form1 = nullptr;
    form1.reset();
    return 0;
}
