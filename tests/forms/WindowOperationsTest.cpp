// The commands run over the windows through the shared window operations:
// each read and each act reaches the control of its window by name, in the
// toolkit in use, and what a command raises goes to that toolkit's error
// box. The toolkit is a fake one with a temporary directory in its list.
#include "forms/WindowOperations.h"

#include "FakeToolkit.h"
#include "TempDir.h"
#include "creation/Creation.h"
#include "creation/ModalResult.h"
#include "forms/WindowSet.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using forms::Window;
using testing_support::FakeToolkit;
using testing_support::TempDir;
using Calls = std::vector<std::string>;

class WindowOperationsTest : public testing::Test {
protected:
    WindowOperationsTest() { m_toolkit.listDirectory = m_dir.str(); }

    TempDir m_dir;
    FakeToolkit m_toolkit;
};

TEST_F(WindowOperationsTest, StartMakesTheRangeInTheListsDirectoryThroughTheWindows) {
    m_toolkit.field(Window::Form1, "Edit1") = "Dir";
    m_toolkit.field(Window::Form1, "Edit2") = "1";
    m_toolkit.field(Window::Form1, "Edit3") = "2";
    zarkel::runCommand(creation::ProcessIt);

    EXPECT_EQ(m_dir.entries(), (std::set<std::string>{"Dir1/", "Dir2/"}));
    EXPECT_EQ(
        m_toolkit.calls,
        (Calls{"show(Form2)", "directory(Form1.DirectoryListBox1)",
               "setProgressMin(Form2.ProgressBar1, 0)", "setProgressMax(Form2.ProgressBar1, 100)",
               "setProgressPosition(Form2.ProgressBar1, 0)",
               "setProgressPosition(Form2.ProgressBar1, 100)",
               "updateDirectory(Form1.DirectoryListBox1)", "showMessage(Done!)",
               "setProgressPosition(Form2.ProgressBar1, 0)", "close(Form2)"}));
    // The pauses kept the windows live.
    EXPECT_GT(m_toolkit.dispatches(), 0);
}

TEST_F(WindowOperationsTest, AShortRangeIsRefusedAndItsFieldsCleared) {
    m_toolkit.field(Window::Form1, "Edit2") = "1";
    m_toolkit.field(Window::Form1, "Edit3") = "1";
    zarkel::runCommand(creation::ProcessIt);

    EXPECT_EQ(m_toolkit.messages, Calls{creation::kMsgToTooSmall});
    EXPECT_EQ(m_toolkit.field(Window::Form1, "Edit2"), "");
    EXPECT_EQ(m_toolkit.field(Window::Form1, "Edit3"), "");
    EXPECT_TRUE(m_dir.entries().empty());
}

TEST_F(WindowOperationsTest, AFromThatIsNotANumberGoesToTheErrorBox) {
    m_toolkit.field(Window::Form1, "Edit2") = "abc";
    m_toolkit.field(Window::Form1, "Edit3") = "5";
    zarkel::runCommand(creation::ProcessIt);

    EXPECT_EQ(m_toolkit.errorBoxes, Calls{"'abc' is not a valid integer value"});
    EXPECT_TRUE(m_toolkit.messages.empty());
    EXPECT_EQ(m_toolkit.field(Window::Form1, "Edit2"), "abc");
    EXPECT_TRUE(m_dir.entries().empty());
}

struct NewDirCase {
    const char* name;
    int modalResult;
    std::set<std::string> made;
};

std::ostream& operator<<(std::ostream& out, const NewDirCase& c) {
    return out << c.name;
}

class NewDirTest : public WindowOperationsTest, public testing::WithParamInterface<NewDirCase> {};

// "NEW..." asks the new-directory dialog modally and makes the name typed in
// its own field, not the main window's, only when it closes with OK.
TEST_P(NewDirTest, TheDialogsNameIsMadeOnOk) {
    m_toolkit.field(Window::Form1, "Edit1") = "Main";
    m_toolkit.field(Window::OKRightDlg, "Edit1") = "Fresh";
    m_toolkit.modalResult = GetParam().modalResult;
    zarkel::runCommand(creation::BaseDirClick);

    EXPECT_EQ(m_dir.entries(), GetParam().made);
    EXPECT_EQ(std::count(m_toolkit.calls.begin(), m_toolkit.calls.end(), "showModal(OKRightDlg)"),
              1);
    EXPECT_TRUE(m_toolkit.errorBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Results, NewDirTest,
                         testing::Values(NewDirCase{"Ok", creation::mrOk, {"Fresh/"}},
                                         NewDirCase{"Cancel", creation::mrCancel, {}}),
                         [](const testing::TestParamInfo<NewDirCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowOperationsTest, TheWindowSetIsCreatedByTheToolkitInUse) {
    const zarkel::WindowSet windows;
    EXPECT_EQ(m_toolkit.windowsCreated, 1);
}

TEST(WindowOperationsWithoutToolkitTest, NoToolkitInUseIsAnErrorNotASilence) {
    EXPECT_FALSE(forms::hasToolkit());
    EXPECT_THROW(zarkel::WindowOperations{}, std::logic_error);
    EXPECT_THROW(zarkel::WindowSet{}, std::logic_error);
}

} // namespace
