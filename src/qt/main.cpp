#include "main.h"

#include "Application.h"
#include "Controls.h"
#include "Creation.h"
#include "Dialogs.h"
#include "DrivDir1.h"
#include "FileCtrls.h"
#include "FormBuilder.h"
#include "LocalText.h"
#include "Progress.h"
#include "Ticks.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QUrl>

TForm1* Form1 = nullptr;

// The fields hold text in the locale's 8-bit encoding for the commands.
using zarkel::fromLocal8Bit;
using zarkel::toLocal8Bit;

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    const zarkel::HandlerMap handlers = {
        {"BaseDirClick", [this](QObject* sender) { BaseDirClick(sender); }},
        {"ExitClick", [this](QObject* sender) { ExitClick(sender); }},
        {"ProcessIt", [this](QObject* sender) { ProcessIt(sender); }},
        {"SurfIt", [this](QObject* sender) { SurfIt(sender); }},
        {"DrvCmbChng", [this](QObject* sender) { DrvCmbChng(sender); }},
    };
    const zarkel::BuiltForm built = zarkel::buildForm(this, forms::Form1Layout, handlers);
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

void TForm1::BaseDirClick(QObject*) {
    zarkel::runHandler([this] { creation::BaseDirClick(*this); });
}

void TForm1::ExitClick(QObject*) {
    close();
}

void TForm1::ProcessIt(QObject*) {
    zarkel::runHandler([this] { creation::ProcessIt(*this); });
}

void TForm1::Delay(std::int32_t ms) {
    creation::Delay(*this, ms);
}

void TForm1::SurfIt(QObject*) {
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(forms::kMakerAddress)));
}

void TForm1::DrvCmbChng(QObject*) {
    DirectoryListBox1->SetDrive(DriveComboBox1->Drive());
}

std::string TForm1::edit1Text() {
    return toLocal8Bit(Edit1->text());
}

std::string TForm1::edit2Text() {
    return toLocal8Bit(Edit2->text());
}

void TForm1::setEdit2Text(const std::string& text) {
    Edit2->setText(fromLocal8Bit(text));
}

std::string TForm1::edit3Text() {
    return toLocal8Bit(Edit3->text());
}

void TForm1::setEdit3Text(const std::string& text) {
    Edit3->setText(fromLocal8Bit(text));
}

std::string TForm1::directory() {
    return DirectoryListBox1->Directory();
}

void TForm1::updateDirectoryList() {
    DirectoryListBox1->Update();
}

void TForm1::showProgress() {
    Form2->Show();
}

void TForm1::closeProgress() {
    Form2->Close();
}

void TForm1::setProgressMin(int value) {
    Form2->ProgressBar1->setMinimum(value);
}

void TForm1::setProgressMax(int value) {
    Form2->ProgressBar1->setMaximum(value);
}

void TForm1::setProgressPosition(int value) {
    Form2->ProgressBar1->setValue(value);
}

void TForm1::showMessage(const std::string& text) {
    zarkel::ShowMessage(text);
}

void TForm1::beep() {
    zarkel::Beep();
}

void TForm1::processMessages() {
    zarkel::ProcessMessages();
}

std::uint32_t TForm1::tickCount() {
    return rtl::GetTickCount();
}

int TForm1::showNewDirDialog() {
    return OKRightDlg->ShowModal();
}

std::string TForm1::newDirName() {
    return toLocal8Bit(OKRightDlg->Edit1->text());
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Closing the main window asks the program to end, with no question. The
    // window stays on screen: a batch still running in one of its pauses
    // goes on to its end first, and the program ends when its click returns.
    event->ignore();
    zarkel::Terminate();
}

void TForm1::changeEvent(QEvent* event) {
    // Minimising the main window minimises the whole program. On X11 the
    // window manager minimises and restores the progress window, one of the
    // main window's transient windows, along with it; hiding it here as
    // well would take it from the window manager and race with its restore.
    if (event->type() == QEvent::WindowStateChange && Form2 &&
        QGuiApplication::platformName() != QLatin1String("xcb")) {
        if (isMinimized()) {
            Form2->HideWithMainWindow();
        } else {
            Form2->RestoreWithMainWindow();
        }
    }
    QWidget::changeEvent(event);
}
