// The order Tab takes through a window's controls.
#include "forms/TabOrder.h"

#include "LayoutOf.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::Control;
using C = forms::ControlClass;
using testing_support::layoutOf;

std::vector<std::string> chainNames(const forms::WindowLayout& layout) {
    std::vector<std::string> names;
    for (std::size_t index : forms::tabChain(layout)) {
        names.emplace_back(layout.controls[index].name);
    }
    return names;
}

struct ChainCase {
    const char* tag;
    std::vector<Control> controls;
    std::vector<std::string> chain;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const ChainCase& row, std::ostream* out) {
    *out << row.tag;
}

class TabChain : public testing::TestWithParam<ChainCase> {};

TEST_P(TabChain, GoesThroughTheControlsThatTakeTab) {
    const ChainCase& c = GetParam();
    EXPECT_EQ(chainNames(layoutOf("W", c.controls)), c.chain);
}

const forms::Bounds kAny = {0, 0, 10, 10};

INSTANTIATE_TEST_SUITE_P(
    Rules, TabChain,
    testing::Values(ChainCase{"ByTabOrderNotTableOrder",
                              {Control("A", C::TEdit, "W", kAny).TabOrder(2),
                               Control("B", C::TButton, "W", kAny).TabOrder(0),
                               Control("C", C::TDirectoryListBox, "W", kAny).TabOrder(1)},
                              {"B", "C", "A"}},
                    ChainCase{"EqualTabOrdersInTableOrder",
                              {Control("A", C::TEdit, "W", kAny).TabOrder(1),
                               Control("B", C::TEdit, "W", kAny).TabOrder(0),
                               Control("C", C::TEdit, "W", kAny).TabOrder(1)},
                              {"B", "A", "C"}},
                    // A group's controls come where the group stands, before the next
                    // control of the window, whatever their own tab orders say.
                    ChainCase{"GroupsDepthFirst",
                              {Control("G2", C::TGroupBox, "W", kAny).TabOrder(2),
                               Control("G2b", C::TEdit, "G2", kAny).TabOrder(1),
                               Control("G2a", C::TEdit, "G2", kAny).TabOrder(0),
                               Control("G1", C::TGroupBox, "W", kAny).TabOrder(1),
                               Control("G1a", C::TDriveComboBox, "G1", kAny).TabOrder(5),
                               Control("E", C::TEdit, "W", kAny).TabOrder(0),
                               Control("After", C::TButton, "W", kAny).TabOrder(3)},
                              {"E", "G1a", "G2a", "G2b", "After"}},
                    ChainCase{"OutOfTheOrderWithItsChildren",
                              {Control("G", C::TGroupBox, "W", kAny),
                               Control("InG", C::TEdit, "G", kAny).TabOrder(0),
                               Control("Untabbed", C::TEdit, "W", kAny),
                               Control("Tabbed", C::TEdit, "W", kAny).TabOrder(0)},
                              {"Tabbed"}},
                    // Drawn controls and the bar are never focused, even with a tab
                    // order of their own.
                    ChainCase{"PassesOverWhatTakesNoFocus",
                              {Control("Bar", C::TProgressBar, "W", kAny).TabOrder(0),
                               Control("Speed", C::TSpeedButton, "W", kAny).TabOrder(1),
                               Control("Label", C::TLabel, "W", kAny).TabOrder(2),
                               Control("Bevel", C::TBevel, "W", kAny).TabOrder(3),
                               Control("Ok", C::TButton, "W", kAny).TabOrder(4)},
                              {"Ok"}},
                    ChainCase{"ControlsOfAnotherParentLeftOut",
                              {Control("Stray", C::TEdit, "Elsewhere", kAny).TabOrder(0),
                               Control("Own", C::TEdit, "W", kAny).TabOrder(1)},
                              {"Own"}},
                    ChainCase{"EmptyWindow", {}, {}}),
    [](const testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.tag); });

struct WindowCase {
    const char* tag;
    const forms::WindowLayout* layout;
    std::vector<std::string> chain;
};

void PrintTo(const WindowCase& row, std::ostream* out) {
    *out << row.tag;
}

class WindowTabChain : public testing::TestWithParam<WindowCase> {};

TEST_P(WindowTabChain, IsTheWindowsTabOrder) {
    EXPECT_EQ(chainNames(*GetParam().layout), GetParam().chain);
}

// The progress window takes no focus by Tab: its bar is the only control
// with a tab order.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowTabChain,
    testing::Values(WindowCase{"Form1",
                               &forms::mainWindowLayout,
                               {"DriveComboBox1", "DirectoryListBox1", "Edit1", "Edit2", "Edit3"}},
                    WindowCase{"Form2", &forms::progressWindowLayout, {}},
                    WindowCase{
                        "OKRightDlg", &forms::newDirDialogLayout, {"OKBtn", "CancelBtn", "Edit1"}}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.tag); });

} // namespace
