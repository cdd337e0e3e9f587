// The main window: the base directory chooser, the base name, the range,
// "Start!", "- EXIT -", "NEW..." and the link label.
//
// Its click handlers ProcessIt and BaseDirClick hand the two commands the
// operations over the windows (WindowOperations.h).
#pragma once

#include "win32/FileCtrls.h"
#include "win32/LayoutWindow.h"

#include <cstdint>
#include <string>

class TForm1 : public zarkel::LayoutWindow {
public:
    // Created hidden; the program body shows it.
    TForm1();
    ~TForm1() override;

    zarkel::TDriveComboBox* DriveComboBox1 = nullptr;
    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    zarkel::TDirectoryListBox* DirectoryListBox1 = nullptr;

    // "NEW...": asks for a name and makes that one directory.
    void BaseDirClick(zarkel::Sender Sender = nullptr);
    // "- EXIT -": closes the main window, which ends the program.
    void ExitClick(zarkel::Sender Sender = nullptr);
    // "Start!": the batch run. A From or To text that is not a number is
    // shown in the standard error box.
    void ProcessIt(zarkel::Sender Sender = nullptr);
    // Waits at least ms milliseconds while the windows stay live.
    void Delay(std::int32_t ms);
    // The link label: opens the maker's web address; the result is ignored.
    void SurfIt(zarkel::Sender Sender = nullptr);
    // The drive chooser's change: the directory list follows its drive.
    void DrvCmbChng(zarkel::Sender Sender = nullptr);

protected:
    LRESULT handleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HICON m_captionIcon = nullptr;
    HICON m_applicationIcon = nullptr;
};

// The main window, created first by the program body.
extern TForm1* Form1;
