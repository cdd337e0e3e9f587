// What each control of a window is built with, as the plan gives it to
// both front ends' builders.
#include "forms/WindowPlan.h"

#include "LayoutOf.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using forms::Role;
using C = forms::ControlClass;

struct PlannedCase {
    const forms::WindowLayout* layout;
    const char* name;
    // What the plan gives for the control, as plannedText writes it.
    std::string planned;
};

void PrintTo(const PlannedCase& row, std::ostream* out) {
    *out << row.layout->name << "." << row.name;
}

const char* kindName(C kind) {
    static const char* const names[] = {
        "TSpeedButton", "TGroupBox", "TDriveComboBox", "TDirectoryListBox", "TEdit",
        "TLabel",       "TBevel",    "TButton",        "TProgressBar"};
    return names[int(kind)];
}

const char* roleName(Role role) {
    static const char* const names[] = {"PushButton", "Grouping", "ComboBox",    "List", "Text",
                                        "StaticText", "Graphic",  "ProgressBar", "Link"};
    return names[int(role)];
}

// One line for a planned control: its kind, parent and bounds, then each
// setting it has.
std::string plannedText(const forms::WindowPlan& plan, const forms::PlannedControl& control) {
    std::ostringstream out;
    out << kindName(control.kind) << " in "
        << (control.parent < 0 ? plan.layout->name
                               : plan.controls[std::size_t(control.parent)].name)
        << " at " << control.bounds.left << "," << control.bounds.top << " " << control.bounds.width
        << "x" << control.bounds.height;
    if (control.caption) {
        out << " caption '" << control.caption << "'";
    }
    if (control.tabStop()) {
        out << " tab " << control.tabPosition;
    }
    if (control.font) {
        out << " font " << control.font->name;
    }
    if (control.hint) {
        out << " hint '" << control.hint << "'";
    }
    if (control.accessibleName) {
        out << " name '" << control.accessibleName << "'";
    }
    if (control.accessibleDescription) {
        out << " description '" << control.accessibleDescription << "'";
    }
    out << " role " << roleName(control.role);
    if (control.dirList >= 0) {
        out << " drives " << plan.controls[std::size_t(control.dirList)].name;
    }
    if (control.handler) {
        out << " calls " << control.handler;
    }
    return out.str();
}

const forms::PlannedControl& plannedControl(const forms::WindowPlan& plan, const char* name) {
    for (const forms::PlannedControl& control : plan.controls) {
        if (std::string(control.name) == name) {
            return control;
        }
    }
    throw std::logic_error(std::string("not planned: ") + name);
}

class PlannedControl : public testing::TestWithParam<PlannedCase> {};

TEST_P(PlannedControl, CarriesWhatTheBuildersNeed) {
    const PlannedCase& c = GetParam();
    const forms::WindowPlan plan = forms::planWindow(*c.layout);
    const forms::PlannedControl& control = plannedControl(plan, c.name);
    EXPECT_EQ(plannedText(plan, control), c.planned);
    EXPECT_EQ(control.name, std::string(control.row->name));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlannedControl,
    testing::Values(
        PlannedCase{&forms::mainWindowLayout, "SpeedButton2",
                    "TSpeedButton in Form1 at 162,166 183x21 caption 'Start!' name 'Start!' role "
                    "PushButton calls ProcessIt"},
        PlannedCase{&forms::mainWindowLayout, "DriveComboBox1",
                    "TDriveComboBox in GroupBox1 at 6,16 145x19 tab 0 name 'Drive' description "
                    "'Drive' role ComboBox drives DirectoryListBox1 calls DrvCmbChng"},
        PlannedCase{&forms::mainWindowLayout, "GroupBox3",
                    "TGroupBox in Form1 at 160,66 185x97 caption ' Range ' role Grouping"},
        PlannedCase{&forms::mainWindowLayout, "Edit3",
                    "TEdit in GroupBox3 at 54,60 121x21 caption '' tab 4 name 'To' role Text"},
        PlannedCase{&forms::mainWindowLayout, "Label3",
                    "TLabel in GroupBox4 at 69,8 206x13 caption 'https://www.zarkel.example/' "
                    "font Default hint 'Click here!' name 'https://www.zarkel.example/' "
                    "description 'Click here!' role Link calls SurfIt"},
        PlannedCase{&forms::newDirDialogLayout, "CancelBtn",
                    "TButton in OKRightDlg at 70,40 63x17 caption 'Cancel' tab 1 name 'Cancel' "
                    "role PushButton"},
        PlannedCase{&forms::newDirDialogLayout, "Bevel1",
                    "TBevel in OKRightDlg at 2,2 133x35 role Graphic"}));

TEST(WindowPlan, TabChainOfTheMainWindowByName) {
    const forms::WindowPlan plan = forms::planWindow(forms::mainWindowLayout);
    std::vector<std::string> names;
    for (std::size_t index : plan.tabChain) {
        names.emplace_back(plan.controls[index].name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DriveComboBox1", "DirectoryListBox1", "Edit1",
                                               "Edit2", "Edit3"}));
}

TEST(WindowPlan, OneRecordPerControlInTableOrder) {
    const forms::WindowPlan plan = forms::planWindow(forms::newDirDialogLayout);
    std::vector<std::string> names;
    for (const forms::PlannedControl& control : plan.controls) {
        names.emplace_back(control.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Bevel1", "OKBtn", "CancelBtn", "Edit1"}));
    EXPECT_EQ(plan.layout, &forms::newDirDialogLayout);
}

const forms::Bounds kAny = {0, 0, 10, 10};

TEST(WindowPlan, RefusesAParentNotBeforeItsChild) {
    const std::vector<forms::Control> controls = {
        forms::Control("Edit1", C::TEdit, "Group", kAny),
        forms::Control("Group", C::TGroupBox, "W", kAny),
    };
    EXPECT_THROW(forms::planWindow(testing_support::layoutOf("W", controls)), std::logic_error);
}

TEST(WindowPlan, RefusesADrivenListTheTableLacks) {
    const std::vector<forms::Control> controls = {
        forms::Control("Drive", C::TDriveComboBox, "W", kAny).DirList("Nowhere"),
    };
    EXPECT_THROW(forms::planWindow(testing_support::layoutOf("W", controls)), std::logic_error);
}

} // namespace
