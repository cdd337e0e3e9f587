/*
 * Carries out the toolkit calls of the form code on the Qt windows. A call names a window and
 * often a control; windowOf picks the widget from the global form pointers and control finds the
 * child by the object name buildWindow gave it. Edit text crosses in the locale's 8-bit encoding.
 * The object holds no state of its own.
 */
#include "qt/Toolkit.h"

#include "forms/WindowSet.h"
#include "qt/Application.h"
#include "qt/Dialogs.h"
#include "qt/DrivDir1.h"
#include "qt/FileCtrls.h"
#include "qt/LocalText.h"
#include "qt/Progress.h"
#include "qt/main.h"

#include <QLineEdit>
#include <QProgressBar>
#include <stdexcept>

namespace zarkel {

namespace {

QWidget* windowOf(forms::Window window) {
    return forms::windowOf<QWidget>(window, Form1, OKRightDlg, Form2);
}

// The control of that name on the window, as its builder named it.
template <typename T> T* control(forms::Window window, const char* name) {
    QWidget* const form = windowOf(window);
    // A window not made yet ends in the same exception as an unknown name. The class counts too:
    // asking for a QLineEdit under a label's name finds nothing.
    T* const found = form ? form->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    if (!found) {
        throw std::logic_error(std::string("no such control: ") + name);
    }
    return found;
}

class QtToolkit final : public forms::Toolkit {
public:
    // The two tool windows are the main window's children, made once the
    // main window has been painted or when a command first needs them.
    void createWindows(forms::WindowStack& windows) override {
        windows.create(Form1);
        // The callback keeps a reference to windows, so the stack must still exist when it runs.
        // Each window is tested by itself, as one may have been made already without the other.
        afterFirstPaint(Form1, [&windows] {
            // Nothing to make once the main window has gone.
            if (Form1 && !OKRightDlg) {
                windows.create(OKRightDlg, Form1);
            }
            if (Form1 && !Form2) {
                windows.create(Form2, Form1);
            }
        });
    }

    void show(forms::Window window) override {
        if (window == forms::Window::Form2) {
            // Show also raises and activates the window, which plain show() would not do.
            Form2->Show();
        } else {
            windowOf(window)->show();
        }
    }

    void close(forms::Window window) override {
        if (window == forms::Window::Form2) {
            Form2->Close();
        } else {
            windowOf(window)->close();
        }
    }

    int showModal(forms::Window window) override {
        if (window != forms::Window::OKRightDlg) {
            throw std::logic_error("only the new-directory dialog is shown modally");
        }
        return OKRightDlg->ShowModal();
    }

    std::string text(forms::Window window, const char* edit) override {
        return toLocal8Bit(control<QLineEdit>(window, edit)->text());
    }

    void setText(forms::Window window, const char* edit, const std::string& text) override {
        control<QLineEdit>(window, edit)->setText(fromLocal8Bit(text));
    }

    void setProgressMin(forms::Window window, const char* bar, int value) override {
        control<QProgressBar>(window, bar)->setMinimum(value);
    }

    void setProgressMax(forms::Window window, const char* bar, int value) override {
        control<QProgressBar>(window, bar)->setMaximum(value);
    }

    void setProgressPosition(forms::Window window, const char* bar, int value) override {
        // QProgressBar ignores a value outside its range, so the range must be set first: with 0
        // to 10, position 11 leaves the bar where it was.
        control<QProgressBar>(window, bar)->setValue(value);
    }

    std::string directory(forms::Window window, const char* list) override {
        return control<TDirectoryListBox>(window, list)->Directory();
    }

    void updateDirectory(forms::Window window, const char* list) override {
        control<TDirectoryListBox>(window, list)->Update();
    }

    void showMessage(const std::string& text) override { ShowMessage(text); }
    // Qualified, since the bare name would find this method and call it again without end.
    void showErrorBox(const std::string& message) override { zarkel::showErrorBox(message); }
    void beep() override { Beep(); }
    void processMessages() override { ProcessMessages(); }
};

} // namespace

forms::Toolkit& windowToolkit() {
    static QtToolkit toolkit;
    return toolkit;
}

} // namespace zarkel
