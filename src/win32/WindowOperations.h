// The operations the directory-creation commands work through
// (creation::Operations), over the main window's controls, the progress
// window (Form2) and the new-directory dialog (OKRightDlg).
#pragma once

#include "creation/Operations.h"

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

} // namespace zarkel
