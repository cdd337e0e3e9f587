// The program's three windows, created as the program body creates them,
// in a fresh temporary folder that is the current directory meanwhile.
#pragma once

#include "TempDir.h"
#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

#include <gtest/gtest.h>
#include <memory>

namespace win32_test {

class WindowsTest : public testing::Test {
protected:
    // Makes the folders the list is to show before the windows exist.
    virtual void prepareFolder(const testing_support::TempDir&) {}

    void SetUp() override {
        prepareFolder(m_dir);
        m_form1 = std::make_unique<TForm1>();
        Form1 = m_form1.get();
        m_dialog = std::make_unique<TOKRightDlg>(Form1->Handle());
        OKRightDlg = m_dialog.get();
        m_form2 = std::make_unique<TForm2>(Form1->Handle());
        Form2 = m_form2.get();
    }

    void TearDown() override {
        Form2 = nullptr;
        m_form2.reset();
        OKRightDlg = nullptr;
        m_dialog.reset();
        Form1 = nullptr;
        m_form1.reset();
    }

    // Shows the main window as the program does and waits until it is the
    // active window.
    void showMain() {
        Form1->showForm(SW_SHOWNORMAL);
        SetForegroundWindow(Form1->Handle());
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
    }

    testing_support::TempDir m_dir;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TOKRightDlg> m_dialog;
    std::unique_ptr<TForm2> m_form2;
};

} // namespace win32_test
