#include "forms/WindowOperations.h"

#include "rtl/Ticks.h"
#include "win32/Application.h"
#include "win32/Dialogs.h"
#include "win32/DrivDir1.h"
#include "win32/FileCtrls.h"
#include "win32/Progress.h"
#include "win32/WindowText.h"
#include "win32/main.h"

namespace zarkel {

std::string WindowOperations::edit1Text() {
    return windowText(m_form1.Edit1);
}

std::string WindowOperations::edit2Text() {
    return windowText(m_form1.Edit2);
}

void WindowOperations::setEdit2Text(const std::string& text) {
    SetWindowTextA(m_form1.Edit2, text.c_str());
}

std::string WindowOperations::edit3Text() {
    return windowText(m_form1.Edit3);
}

void WindowOperations::setEdit3Text(const std::string& text) {
    SetWindowTextA(m_form1.Edit3, text.c_str());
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
    Form2->SetMin(value);
}

void WindowOperations::setProgressMax(int value) {
    Form2->SetMax(value);
}

void WindowOperations::setProgressPosition(int value) {
    Form2->SetPosition(value);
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

int WindowOperations::showNewDirDialog() {
    return OKRightDlg->ShowModal();
}

std::string WindowOperations::newDirName() {
    return OKRightDlg->edit1Text();
}

} // namespace zarkel
