#include "win32/Toolkit.h"

#include "forms/WindowSet.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/DrivDir1.h"
#include "win32/FileCtrls.h"
#include "win32/Progress.h"
#include "win32/WindowText.h"
#include "win32/main.h"

#include <commctrl.h>
#include <stdexcept>

namespace zarkel {

namespace {

LayoutWindow& layoutWindowOf(forms::Window window) {
    LayoutWindow* const form = forms::windowOf<LayoutWindow>(window, Form1, OKRightDlg, Form2);
    if (!form) {
        throw std::logic_error("window not created");
    }
    return *form;
}

// The window of the control of that name, as the builder made it.
HWND control(forms::Window window, const char* name) {
    const HWND found = layoutWindowOf(window).controlWindow(name);
    if (!found) {
        throw std::logic_error(std::string("no such control: ") + name);
    }
    return found;
}

TDirectoryListBox& directoryList(forms::Window window, const char* name) {
    TDirectoryListBox* const found = layoutWindowOf(window).directoryList(name);
    if (!found) {
        throw std::logic_error(std::string("no such directory list: ") + name);
    }
    return *found;
}

class Win32Toolkit final : public forms::Toolkit {
public:
    // The two tool windows are owned by the main window. At the program's
    // start-up they are made once the main window is up, or when a command
    // first needs them: neither shows before a command does.
    void createWindows(forms::WindowStack& windows) override {
        windows.create(Form1);
        afterStartUp([&windows] {
            // Nothing to make once the main window has gone.
            if (Form1 && !OKRightDlg) {
                windows.create(OKRightDlg, Form1->Handle());
            }
            if (Form1 && !Form2) {
                windows.create(Form2, Form1->Handle());
            }
        });
    }

    void show(forms::Window window) override {
        if (window == forms::Window::Form2) {
            Form2->Show();
        } else {
            layoutWindowOf(window).showLayoutWindow(SW_SHOW);
        }
    }

    void close(forms::Window window) override {
        if (window == forms::Window::Form2) {
            Form2->Close();
        } else {
            ShowWindow(layoutWindowOf(window).Handle(), SW_HIDE);
        }
    }

    int showModal(forms::Window window) override {
        if (window != forms::Window::OKRightDlg) {
            throw std::logic_error("only the new-directory dialog is shown modally");
        }
        return OKRightDlg->ShowModal();
    }

    std::string text(forms::Window window, const char* edit) override {
        return windowText(control(window, edit));
    }

    void setText(forms::Window window, const char* edit, const std::string& text) override {
        SetWindowTextA(control(window, edit), text.c_str());
    }

    void setProgressMin(forms::Window window, const char* bar, int value) override {
        const HWND progress = control(window, bar);
        const LRESULT high = SendMessageA(progress, PBM_GETRANGE, FALSE, 0);
        SendMessageA(progress, PBM_SETRANGE32, WPARAM(value), LPARAM(high));
    }

    void setProgressMax(forms::Window window, const char* bar, int value) override {
        const HWND progress = control(window, bar);
        const LRESULT low = SendMessageA(progress, PBM_GETRANGE, TRUE, 0);
        SendMessageA(progress, PBM_SETRANGE32, WPARAM(low), LPARAM(value));
    }

    void setProgressPosition(forms::Window window, const char* bar, int value) override {
        SendMessageA(control(window, bar), PBM_SETPOS, WPARAM(value), 0);
    }

    std::string directory(forms::Window window, const char* list) override {
        return directoryList(window, list).Directory();
    }

    void updateDirectory(forms::Window window, const char* list) override {
        directoryList(window, list).Update();
    }

    void showMessage(const std::string& text) override { ShowMessage(text); }
    void showErrorBox(const std::string& message) override { zarkel::showErrorBox(message); }
    void beep() override { Beep(); }
    void processMessages() override { ProcessMessages(); }
};

} // namespace

forms::Toolkit& windowToolkit() {
    static Win32Toolkit toolkit;
    return toolkit;
}

} // namespace zarkel
