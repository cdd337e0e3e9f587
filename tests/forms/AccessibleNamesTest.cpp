// What a screen reader is told the controls of a layout table are.
#include "forms/AccessibleNames.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

using forms::Control;
using forms::Role;
using C = forms::ControlClass;

const forms::Bounds kAny = {0, 0, 10, 10};

struct NameCase {
    const char* tag;
    Control control;
    std::optional<std::string> name;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.tag;
}

class AccessibleName : public testing::TestWithParam<NameCase> {};

TEST_P(AccessibleName, FromTheTableOrTheCaption) {
    EXPECT_EQ(forms::accessibleName(GetParam().control), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, AccessibleName,
    testing::Values(
        NameCase{"GivenNameOverCaption",
                 Control("B", C::TSpeedButton, "W", kAny).Caption("Start!").Accessible("Go"), "Go"},
        NameCase{"GroupCaptionWithoutPadding",
                 Control("G", C::TGroupBox, "W", kAny).Caption(" Base directory "),
                 "Base directory"},
        NameCase{"InnerBlanksKept", Control("L", C::TLabel, "W", kAny).Caption("  a  b "), "a  b"},
        NameCase{"LabelCaption", Control("L", C::TLabel, "W", kAny).Caption("From:"), "From:"},
        NameCase{"BlankCaptionNoName", Control("G", C::TGroupBox, "W", kAny).Caption("   "),
                 std::nullopt},
        NameCase{"NoCaptionNoName", Control("G", C::TGroupBox, "W", kAny), std::nullopt},
        NameCase{"EditTextIsNoName", Control("E", C::TEdit, "W", kAny).Caption("Dir"),
                 std::nullopt},
        NameCase{"EditGivenName",
                 Control("E", C::TEdit, "W", kAny).Caption("").Accessible("Base Name"),
                 "Base Name"}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.tag); });

struct RoleCase {
    const char* tag;
    Control control;
    Role role;
    const char* defaultAction;
};

void PrintTo(const RoleCase& row, std::ostream* out) {
    *out << row.tag;
}

class AccessibleRole : public testing::TestWithParam<RoleCase> {};

TEST_P(AccessibleRole, ByClassUnlessTheTableSaysOtherwise) {
    const RoleCase& c = GetParam();
    EXPECT_EQ(forms::roleOf(c.control), c.role);
    const char* action = forms::defaultActionOf(c.control);
    EXPECT_EQ(std::string(action ? action : "(none)"),
              std::string(c.defaultAction ? c.defaultAction : "(none)"));
}

INSTANTIATE_TEST_SUITE_P(
    Roles, AccessibleRole,
    testing::Values(
        RoleCase{"SpeedButton", Control("S", C::TSpeedButton, "W", kAny), Role::PushButton,
                 "Press"},
        RoleCase{"Button", Control("B", C::TButton, "W", kAny), Role::PushButton, "Press"},
        RoleCase{"GroupBox", Control("G", C::TGroupBox, "W", kAny), Role::Grouping, nullptr},
        RoleCase{"DriveChooser", Control("D", C::TDriveComboBox, "W", kAny), Role::ComboBox,
                 nullptr},
        RoleCase{"DirectoryList", Control("L", C::TDirectoryListBox, "W", kAny), Role::List,
                 nullptr},
        RoleCase{"Edit", Control("E", C::TEdit, "W", kAny), Role::Text, nullptr},
        RoleCase{"Label", Control("L", C::TLabel, "W", kAny), Role::StaticText, nullptr},
        RoleCase{"Bevel", Control("V", C::TBevel, "W", kAny), Role::Graphic, nullptr},
        RoleCase{"ProgressBar", Control("P", C::TProgressBar, "W", kAny), Role::ProgressBar,
                 nullptr},
        RoleCase{"LinkLabel",
                 Control("L", C::TLabel, "W", kAny)
                     .Accessible("address", "Click here!", forms::AccessibleRole::Link),
                 Role::Link, "Jump"}),
    [](const testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.tag); });

// The main window's link label is read as a link to the maker's address.
TEST(AccessibleLink, MainWindowsLinkLabel) {
    const Control* link = forms::mainWindowLayout.find("Label3");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(forms::roleOf(*link), Role::Link);
    EXPECT_EQ(forms::accessibleName(*link), std::string(forms::kMakerAddress));
}

} // namespace
