// The main window: the base directory chooser, the base name, the range,
// "Start!", "- EXIT -", "NEW..." and the link label.
//
// Its click handlers ProcessIt and BaseDirClick hand the two commands the
// operations over the windows (WindowOperations.h).
#pragma once

#include "qt/WindowBuilder.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QGroupBox;
class QLineEdit;
class TDirectoryListBox;
class TDriveComboBox;
class TLabel;
class TSpeedButton;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // Created hidden; the program body shows it.
    explicit TForm1(QWidget* parent = nullptr);

    QGroupBox* GroupBox1 = nullptr;
    TDriveComboBox* DriveComboBox1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    TLabel* Label3 = nullptr;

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
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // On restoring: the program's other windows that the window manager
    // minimised along with this one.
    void restoreOtherWindows();
};

// The main window, created first by the program body.
extern TForm1* Form1;
