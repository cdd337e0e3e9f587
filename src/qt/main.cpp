#include "qt/main.h"

#include "creation/Creation.h"
#include "forms/HandlerLookup.h"
#include "forms/WindowOperations.h"
#include "qt/Application.h"
#include "qt/Controls.h"
#include "qt/Dialogs.h"
#include "qt/FileCtrls.h"
#include "qt/Progress.h"
#include "qt/WindowBuilder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QUrl>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    const auto handlers = forms::mainWindowHandlers<zarkel::HandlerMap>(this);
    const zarkel::BuiltWindow built = zarkel::buildWindow(this, forms::mainWindowLayout, handlers);
    GroupBox1 = built.get<QGroupBox>("GroupBox1");
    DriveComboBox1 = built.get<TDriveComboBox>("DriveComboBox1");
    SpeedButton1 = built.get<TSpeedButton>("SpeedButton1");
    GroupBox2 = built.get<QGroupBox>("GroupBox2");
    GroupBox3 = built.get<QGroupBox>("GroupBox3");
    Edit1 = built.get<QLineEdit>("Edit1");
    Edit2 = built.get<QLineEdit>("Edit2");
    Edit3 = built.get<QLineEdit>("Edit3");
    Label1 = built.get<TLabel>("Label1");
    Label2 = built.get<TLabel>("Label2");
    SpeedButton2 = built.get<TSpeedButton>("SpeedButton2");
    SpeedButton3 = built.get<TSpeedButton>("SpeedButton3");
    DirectoryListBox1 = built.get<TDirectoryListBox>("DirectoryListBox1");
    GroupBox4 = built.get<QGroupBox>("GroupBox4");
    Label3 = built.get<TLabel>("Label3");

    setWindowIcon(zarkel::mainWindowIcon());
    // The first control in tab order has the focus when the window opens.
    DriveComboBox1->setFocus(Qt::OtherFocusReason);
}

void TForm1::BaseDirClick(zarkel::Sender) {
    // The dialog may not have been made yet.
    if (zarkel::finishStartUp()) {
        zarkel::runCommand(creation::BaseDirClick);
    }
}

void TForm1::ExitClick(zarkel::Sender) {
    close();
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
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(forms::kMakerAddress)));
}

void TForm1::DrvCmbChng(zarkel::Sender) {
    if (const chooser::DriveItem* item = DriveComboBox1->driveItem()) {
        DirectoryListBox1->SetDrive(*item);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window asks the program to end, with no question. The
    // window stays on screen: a batch still running in one of its pauses
    // goes on to its end first, and the program ends when its click returns.
    event->ignore();
    zarkel::Terminate();
}

void TForm1::changeEvent(QEvent* event) {
    // Minimising the main window minimises the whole program: the progress
    // window is hidden here and shown again on restoring, whatever the window
    // manager does with the main window's transient windows (some minimise
    // them along with it, some leave them on screen).
    if (event->type() == QEvent::WindowStateChange && Form2) {
        if (isMinimized()) {
            Form2->hideWithMainWindow();
        } else {
            Form2->restoreWithMainWindow();
            restoreOtherWindows();
        }
    }
    QWidget::changeEvent(event);
}

void TForm1::restoreOtherWindows() {
    // A message box raised from the progress window is its transient, and
    // the progress window is hidden while the main window is minimised: a
    // window manager that minimised the box along with the main window
    // (openbox, fluxbox, icewm, jwm, wmaker) restores only the main
    // window's own transients with it, and left the box minimised, out of
    // the taskbar, with every other window blocked behind it. Every window
    // still minimised comes back, and the modal one has the keyboard again.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window != Form2 && window->isVisible() && window->isMinimized()) {
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}
