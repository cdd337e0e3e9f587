// The operations the directory-creation commands work through
// (creation::Operations), over the main window's fields and directory list,
// the progress window (Form2) and the new-directory dialog (OKRightDlg), as
// the toolkit in use (Toolkit.h) reads and drives them; the main window's
// handlers run the commands through it with the functions below.
#pragma once

#include "creation/Operations.h"
#include "forms/Toolkit.h"

#include <cstdint>
#include <string>

namespace zarkel {

class WindowOperations final : public creation::Operations {
public:
    explicit WindowOperations(forms::Toolkit& toolkit = forms::toolkit()) : m_toolkit(toolkit) {}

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
    forms::Toolkit& m_toolkit;
};

// Runs one of the commands (creation::ProcessIt, creation::BaseDirClick)
// over the windows as an event handler: an error it raises is shown in the
// standard error box.
void runCommand(void (&command)(creation::Operations&));

// Waits at least ms milliseconds while the windows stay live
// (creation::Delay over the windows).
void delay(std::int32_t ms);

} // namespace zarkel
