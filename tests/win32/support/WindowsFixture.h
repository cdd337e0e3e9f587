// The program's three windows, created as the program body creates them,
// in a fresh temporary folder that is the current directory meanwhile.
#pragma once

#include "TempDir.h"
#include "Win32Support.h"
#include "forms/Forms.h"
#include "win32/DrivDir1.h"
#include "win32/Progress.h"
#include "win32/main.h"

#include <gtest/gtest.h>
#include <optional>

namespace win32_test {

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
        Form1->showForm(SW_SHOWNORMAL);
        SetForegroundWindow(Form1->Handle());
        SetActiveWindow(Form1->Handle());
        ASSERT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
    }

    testing_support::TempDir m_dir;
    std::optional<zarkel::Forms> m_forms;
};

} // namespace win32_test
