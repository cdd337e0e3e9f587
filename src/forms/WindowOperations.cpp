#include "forms/WindowOperations.h"

#include "creation/Creation.h"
#include "forms/Dialogs.h"
#include "rtl/Ticks.h"

namespace zarkel {

using forms::Window;

std::string WindowOperations::edit1Text() {
    return m_toolkit.text(Window::Form1, "Edit1");
}

std::string WindowOperations::edit2Text() {
    return m_toolkit.text(Window::Form1, "Edit2");
}

void WindowOperations::setEdit2Text(const std::string& text) {
    m_toolkit.setText(Window::Form1, "Edit2", text);
}

std::string WindowOperations::edit3Text() {
    return m_toolkit.text(Window::Form1, "Edit3");
}

void WindowOperations::setEdit3Text(const std::string& text) {
    m_toolkit.setText(Window::Form1, "Edit3", text);
}

std::string WindowOperations::directory() {
    return m_toolkit.directory(Window::Form1, "DirectoryListBox1");
}

void WindowOperations::updateDirectoryList() {
    m_toolkit.updateDirectory(Window::Form1, "DirectoryListBox1");
}

void WindowOperations::showProgress() {
    m_toolkit.show(Window::Form2);
}

void WindowOperations::closeProgress() {
    m_toolkit.close(Window::Form2);
}

void WindowOperations::setProgressMin(int value) {
    m_toolkit.setProgressMin(Window::Form2, "ProgressBar1", value);
}

void WindowOperations::setProgressMax(int value) {
    m_toolkit.setProgressMax(Window::Form2, "ProgressBar1", value);
}

void WindowOperations::setProgressPosition(int value) {
    m_toolkit.setProgressPosition(Window::Form2, "ProgressBar1", value);
}

void WindowOperations::showMessage(const std::string& text) {
    m_toolkit.showMessage(text);
}

void WindowOperations::beep() {
    m_toolkit.beep();
}

void WindowOperations::processMessages() {
    m_toolkit.processMessages();
}

std::uint32_t WindowOperations::tickCount() {
    return rtl::GetTickCount();
}

int WindowOperations::showNewDirDialog() {
    return m_toolkit.showModal(Window::OKRightDlg);
}

std::string WindowOperations::newDirName() {
    return m_toolkit.text(Window::OKRightDlg, "Edit1");
}

void runCommand(void (&command)(creation::Operations&)) {
    runHandler([&command] {
        WindowOperations operations;
        command(operations);
    });
}

void delay(std::int32_t ms) {
    WindowOperations operations;
    creation::Delay(operations, ms);
}

} // namespace zarkel
