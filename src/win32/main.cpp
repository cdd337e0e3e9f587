#include "win32/main.h"

#include "creation/Creation.h"
#include "forms/HandlerLookup.h"
#include "forms/WindowOperations.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/DrivDir1.h"
#include "win32/KeyRouting.h"
#include "win32/Progress.h"
#include "win32/Resources.h"
#include "win32/SystemLibrary.h"

#include <vector>

TForm1* Form1 = nullptr;

namespace {

HICON loadIcon(int id, int size) {
    return static_cast<HICON>(
        LoadImageA(zarkel::instance(), MAKEINTRESOURCEA(id), IMAGE_ICON, size, size, 0));
}

} // namespace

TForm1::TForm1() : LayoutWindow(forms::mainWindowLayout) {
    const auto handlers = forms::mainWindowHandlers<zarkel::HandlerMap>(this);
    build(nullptr, handlers);
    Edit1 = controlWindow("Edit1");
    Edit2 = controlWindow("Edit2");
    Edit3 = controlWindow("Edit3");
    DirectoryListBox1 = directoryList("DirectoryListBox1");
    DriveComboBox1 = driveChooser("DriveComboBox1");

    // The caption shows the window's own icon, the taskbar the program's.
    m_captionIcon = loadIcon(kCaptionIconId, GetSystemMetrics(SM_CXSMICON));
    m_applicationIcon = loadIcon(kApplicationIconId, GetSystemMetrics(SM_CXICON));
    if (m_captionIcon) {
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_captionIcon));
    }
    if (m_applicationIcon) {
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_applicationIcon));
    }
    // The hint goes on any key press.
    zarkel::setKeyListener([] { zarkel::LayoutWindow::cancelAnyHint(); });
}

TForm1::~TForm1() {
    zarkel::setKeyListener(nullptr);
    if (m_captionIcon) {
        DestroyIcon(m_captionIcon);
    }
    if (m_applicationIcon) {
        DestroyIcon(m_applicationIcon);
    }
}

void TForm1::BaseDirClick(zarkel::Sender) {
    // The dialog may not have been made yet.
    if (zarkel::finishStartUp()) {
        zarkel::runCommand(creation::BaseDirClick);
    }
}

void TForm1::ExitClick(zarkel::Sender) {
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TForm1::ProcessIt(zarkel::Sender) {
    // The progress window may not have been made yet.
    if (zarkel::finishStartUp()) {
        zarkel::runCommand(creation::ProcessIt);
    }
}

void TForm1::Delay(std::int32_t ms) {
    zarkel::delay(ms);
}

void TForm1::SurfIt(zarkel::Sender) {
    // The shell is loaded only now: it brings a dozen libraries that the
    // start-up would otherwise wait for.
    using ShellExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    if (const auto shellExecute =
            zarkel::systemLibraryFunction<ShellExecuteFunction>("shell32.dll", "ShellExecuteA")) {
        shellExecute(Handle(), nullptr, forms::kMakerAddress, nullptr, nullptr, SW_SHOWMAXIMIZED);
    }
}

void TForm1::DrvCmbChng(zarkel::Sender) {
    if (const chooser::DriveItem* item = DriveComboBox1->driveItem()) {
        DirectoryListBox1->SetDrive(*item);
    }
}

LRESULT TForm1::handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Closing the main window asks the program to end, with no
        // question. The window stays on screen: a batch still running in one
        // of its pauses goes on to its end first, and the program ends when
        // its click returns.
        zarkel::Terminate();
        return 0;
    case WM_SIZE:
        // Minimising the main window minimises the whole program. A window
        // started maximised is restored maximised.
        if (Form2) {
            if (wParam == SIZE_MINIMIZED) {
                Form2->hideWithMainWindow();
            } else if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
                Form2->restoreWithMainWindow();
            }
        }
        break;
    default:
        break;
    }
    return defaultMessage(message, wParam, lParam);
}
