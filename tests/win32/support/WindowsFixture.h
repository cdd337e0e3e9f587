// The program's three windows, created as the program body creates them,
// in a fresh temporary folder that is the current directory meanwhile.
#pragma once

#include "TempDir.h"
#include "Win32Support.h"
#include "forms/WindowSet.h"
#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

#include <gtest/gtest.h>
#include <optional>

namespace win32_test {

// What the user does in the main window, by what the controls say rather
// than by their names in the layout: a click posted at the middle of a
// button, and a field's whole text put in at once, as a paste would.
inline void clickStart() {
    postClick(Form1->Handle(), centre(Form1->controlRect("SpeedButton2")));
}

inline void clickNew() {
    postClick(Form1->Handle(), centre(Form1->controlRect("SpeedButton1")));
}

inline void clickExit() {
    postClick(Form1->Handle(), centre(Form1->controlRect("SpeedButton3")));
}

inline void typeBaseName(const char* name) {
    SetWindowTextA(Form1->Edit1, name);
}

// Puts from into "From" and to into "To".
inline void typeRange(const char* from, const char* to) {
    SetWindowTextA(Form1->Edit2, from);
    SetWindowTextA(Form1->Edit3, to);
}

// Puts name into the new-directory dialog's name field.
inline void typeNewName(const char* name) {
    SetWindowTextA(OKRightDlg->Edit1, name);
}

class WindowsTest : public testing::Test {
protected:
    // Makes the folders the list is to show before the windows exist.
    virtual void prepareFolder(const testing_support::TempDir&) {}

    void SetUp() override {
        prepareFolder(m_dir);
        recordShownRects();
        m_forms.emplace();
    }

    void TearDown() override {
        m_forms.reset();
        stopRecordingShownRects();
    }

    // Shows the main window as the program does and waits until it is the
    // active window.
    void showMain() {
        Form1->showLayoutWindow(SW_SHOWNORMAL);
        SetForegroundWindow(Form1->Handle());
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
    }

    testing_support::TempDir m_dir;
    std::optional<zarkel::WindowSet> m_forms;
};

} // namespace win32_test
