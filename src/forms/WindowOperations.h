// The operations the directory-creation commands work through
// (creation::Operations), over the main window's controls, the progress
// window (Form2) and the new-directory dialog (OKRightDlg). Each front end's
// WindowOperations.cpp reads and drives its own windows; the main window's
// handlers run the commands through it with the functions below.
#pragma once

#include "creation/Creation.h"
#include "creation/Operations.h"
#include "forms/Dialogs.h"

#include <cstdint>
#include <string>

class TForm1;

namespace zarkel {

class WindowOperations final : public creation::Operations {
public:
    explicit WindowOperations(TForm1& form1) : m_form1(form1) {}

    std::string edit1Text() override;
    std::string edit2Text() override;
    void setEdit2Text(const std::string& text) override;
    std::string edit3Text() override;
    void setEdit3Text(const std::string& text) override;
    std::string directory() override;
    void updateDirectoryList() override;
    void showProgress() override;
    void closeProgress() override;
    void setProgressMin(int value) override;
    void setProgressMax(int value) override;
    void setProgressPosition(int value) override;
    void showMessage(const std::string& text) override;
    void beep() override;
    void processMessages() override;
    std::uint32_t tickCount() override;
    int showNewDirDialog() override;
    std::string newDirName() override;

private:
    TForm1& m_form1;
};

// Runs one of the commands (creation::ProcessIt, creation::BaseDirClick)
// over the main window as an event handler: an error it raises is shown in
// the standard error box.
inline void runCommand(TForm1& form1, void (&command)(creation::Operations&)) {
    runHandler([&form1, &command] {
        WindowOperations operations(form1);
        command(operations);
    });
}

// Waits at least ms milliseconds while the windows stay live
// (creation::Delay over the main window).
inline void delay(TForm1& form1, std::int32_t ms) {
    WindowOperations operations(form1);
    creation::Delay(operations, ms);
}

} // namespace zarkel
