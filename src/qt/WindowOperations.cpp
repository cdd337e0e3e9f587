/*
 * Carries the commands' requests to the windows, keeping nothing of its own between calls. Field
 * texts are turned from Qt's strings to local 8-bit ones on reading and back on writing. The main
 * window is reached through m_form1, the progress window and the name box through the globals
 * Form2 and OKRightDlg, which must exist before their methods are called.
 */
#include "forms/WindowOperations.h"

#include "qt/Application.h"
#include "qt/Dialogs.h"
#include "qt/DrivDir1.h"
#include "qt/FileCtrls.h"
#include "qt/LocalText.h"
#include "qt/Progress.h"
#include "qt/main.h"
#include "rtl/Ticks.h"

#include <QLineEdit>
#include <QProgressBar>

namespace zarkel {

std::string WindowOperations::edit1Text() {
    return toLocal8Bit(m_form1.Edit1->text());
}

std::string WindowOperations::edit2Text() {
    return toLocal8Bit(m_form1.Edit2->text());
}

void WindowOperations::setEdit2Text(const std::string& text) {
    m_form1.Edit2->setText(fromLocal8Bit(text));
}

std::string WindowOperations::edit3Text() {
    return toLocal8Bit(m_form1.Edit3->text());
}

void WindowOperations::setEdit3Text(const std::string& text) {
    m_form1.Edit3->setText(fromLocal8Bit(text));
}

std::string WindowOperations::directory() {
    return m_form1.DirectoryListBox1->Directory();
}

void WindowOperations::updateDirectoryList() {
    m_form1.DirectoryListBox1->Update();
}

void WindowOperations::showProgress() {
    Form2->Show();
}

void WindowOperations::closeProgress() {
    Form2->Close();
}

void WindowOperations::setProgressMin(int value) {
    Form2->ProgressBar1->setMinimum(value);
}

void WindowOperations::setProgressMax(int value) {
    Form2->ProgressBar1->setMaximum(value);
}

// QProgressBar ignores a value outside its range, so set the limits first: with 0 to 10, a
// position of 11 leaves the bar as it was.
void WindowOperations::setProgressPosition(int value) {
    Form2->ProgressBar1->setValue(value);
}

void WindowOperations::showMessage(const std::string& text) {
    ShowMessage(text);
}

void WindowOperations::beep() {
    Beep();
}

void WindowOperations::processMessages() {
    ProcessMessages();
}

std::uint32_t WindowOperations::tickCount() {
    return rtl::GetTickCount();
}

// Returns once the box is closed; newDirName then reads the text left in it.
int WindowOperations::showNewDirDialog() {
    return OKRightDlg->ShowModal();
}

std::string WindowOperations::newDirName() {
    return toLocal8Bit(OKRightDlg->Edit1->text());
}

} // namespace zarkel
