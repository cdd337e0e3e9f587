// The window and platform operations the directory-creation commands use.
//
// The commands never touch a window directly: the main window implements
// this interface over its real controls, and the tests implement it with a
// recorder. Every call happens on the user-interface thread, and any call
// that dispatches messages (processMessages, showMessage, showNewDirDialog)
// may run a whole other command before it returns.
#pragma once

#include "creation/ModalResult.h"

#include <cstdint>
#include <string>

namespace creation {

class Operations {
public:
    Operations() = default;
    Operations(const Operations&) = delete;
    Operations& operator=(const Operations&) = delete;
    virtual ~Operations() = default;

    // Edit1: the base name field of the main window.
    virtual std::string edit1Text() = 0;
    // Edit2: the From field.
    virtual std::string edit2Text() = 0;
    virtual void setEdit2Text(const std::string& text) = 0;
    // Edit3: the To field.
    virtual std::string edit3Text() = 0;
    virtual void setEdit3Text(const std::string& text) = 0;

    // DirectoryListBox1.Directory: the base directory, absolute, no trailing
    // separator except at a root; also the process's current directory.
    virtual std::string directory() = 0;
    // DirectoryListBox1.Update: re-read the subdirectories of the open
    // directory so that new ones show; the open directory stays. Never raises.
    virtual void updateDirectoryList() = 0;

    // Form2.Show: show the progress window without waiting.
    virtual void showProgress() = 0;
    // Form2.Close: hide the progress window.
    virtual void closeProgress() = 0;
    // Form2.ProgressBar1.Min / Max / Position.
    virtual void setProgressMin(int value) = 0;
    virtual void setProgressMax(int value) = 0;
    virtual void setProgressPosition(int value) = 0;

    // ShowMessage: modal message box; returns when the user dismisses it.
    virtual void showMessage(const std::string& text) = 0;
    // Beep: the system's default sound; does not wait.
    virtual void beep() = 0;
    // Application.ProcessMessages: dispatch every waiting message, then return.
    virtual void processMessages() = 0;
    // GetTickCount: milliseconds, unsigned 32-bit, wrapping.
    virtual std::uint32_t tickCount() = 0;

    // OKRightDlg.ShowModal: the new-directory dialog; mrOk or mrCancel.
    virtual int showNewDirDialog() = 0;
    // OKRightDlg.Edit1.Text: the name typed in the dialog.
    virtual std::string newDirName() = 0;
};

} // namespace creation
