// The main window: the base directory chooser, the base name, the range,
// "Start!", "- EXIT -", "NEW..." and the link label.
//
// The window provides the operations the directory-creation commands work
// through (creation::Operations) over its real controls, the progress window
// (Form2) and the new-directory dialog (OKRightDlg); its click handlers
// ProcessIt and BaseDirClick hand the two commands to that code.
#pragma once

#include "creation/Operations.h"
#include "win32/FileCtrls.h"
#include "win32/Form.h"

#include <cstdint>
#include <memory>
#include <string>

class TForm1 : public zarkel::Form, public creation::Operations {
public:
    // Created hidden; the program body shows it.
    TForm1();
    ~TForm1() override;

    std::unique_ptr<zarkel::TDriveComboBox> DriveComboBox1;
    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    std::unique_ptr<zarkel::TDirectoryListBox> DirectoryListBox1;

    // "NEW...": asks for a name and makes that one directory.
    void BaseDirClick();
    // "- EXIT -": closes the main window, which ends the program.
    void ExitClick();
    // "Start!": the batch run. A From or To text that is not a number is
    // shown in the standard error box.
    void ProcessIt();
    // Waits at least ms milliseconds while the windows stay live.
    void Delay(std::int32_t ms);
    // The link label: opens the maker's web address; the result is ignored.
    void SurfIt();
    // The drive chooser's change: the directory list follows its drive.
    void DrvCmbChng();

    // creation::Operations over the controls and the other two windows.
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

protected:
    LRESULT handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onCommand(int id, int code, HWND control) override;
    bool onDrawItem(const DRAWITEMSTRUCT& item) override;
    bool controlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT& result) override;
    void onFirstShow() override;

private:
    HICON m_captionIcon = nullptr;
    HICON m_applicationIcon = nullptr;
};

// The main window, created first by the program body.
extern TForm1* Form1;

// The text of a window: what an edit control holds, a caption.
std::string windowText(HWND window);
