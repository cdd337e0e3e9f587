// The three windows' layout tables against the windows as designed: each
// window's own properties and every control's four fixed columns, caption
// and tab order, then each setting that only some controls have (event and
// handler, what a screen reader reads, the dialog buttons' roles, and the
// few settings of one control each). The design's values are written here
// once, as values, each setting in a table of its kind that names the
// controls which have it; every other control must have the setting's
// default. The front ends' tests check their built windows against the
// tables, and the order Tab takes through them is TabOrderTest's.
#include "forms/WindowLayout.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace forms {

// Bounds in a failure's message as the design writes them.
void PrintTo(const Bounds& bounds, std::ostream* out) {
    *out << bounds.left << ',' << bounds.top << ' ' << bounds.width << 'x' << bounds.height;
}

} // namespace forms

namespace {

using forms::AccessibleRole;
using forms::BevelShape;
using forms::BevelStyle;
using forms::Bounds;
using forms::Control;
using forms::Event;
using forms::WindowLayout;
using C = forms::ControlClass;

const char* const kMaker = forms::kMakerAddress;

// A window's own properties.
struct WindowRow {
    const char* name;
    const char* className;
    const char* caption;
    int clientWidth;
    int clientHeight;
    forms::BorderStyle borderStyle;
    unsigned borderIcons;
    forms::FormStyle formStyle;
    forms::Position position;
};

// A control's four fixed columns, its caption (nullptr for none) and its
// place in the tab order (-1 for none).
struct ControlRow {
    const char* name;
    C controlClass;
    const char* parent;
    Bounds bounds;
    const char* caption;
    int tabOrder;
};

struct Window {
    const char* tag;
    const WindowLayout* layout;
    WindowRow window;
    std::vector<ControlRow> controls;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const Window& row, std::ostream* out) {
    *out << row.tag;
}

// The settings only some controls have, by window and control.
struct EventRow {
    const char* window;
    const char* control;
    Event event;
    const char* handler;
};

const EventRow kEvents[] = {
    {"Form1", "SpeedButton2", Event::OnClick, "ProcessIt"},
    {"Form1", "SpeedButton3", Event::OnClick, "ExitClick"},
    {"Form1", "SpeedButton1", Event::OnClick, "BaseDirClick"},
    {"Form1", "DriveComboBox1", Event::OnChange, "DrvCmbChng"},
    {"Form1", "Label3", Event::OnClick, "SurfIt"},
};

struct ReadRow {
    const char* window;
    const char* control;
    const char* name;
    const char* description;
    AccessibleRole role;
};

const ReadRow kRead[] = {
    {"Form1", "SpeedButton2", "Start!", nullptr, AccessibleRole::Default},
    {"Form1", "SpeedButton3", "- EXIT -", nullptr, AccessibleRole::Default},
    {"Form1", "SpeedButton1", "NEW...", nullptr, AccessibleRole::Default},
    {"Form1", "DriveComboBox1", "Drive", "Drive", AccessibleRole::Default},
    {"Form1", "DirectoryListBox1", "Directories", nullptr, AccessibleRole::Default},
    {"Form1", "Edit1", "Base Name", nullptr, AccessibleRole::Default},
    {"Form1", "Edit2", "From", nullptr, AccessibleRole::Default},
    {"Form1", "Edit3", "To", nullptr, AccessibleRole::Default},
    {"Form1", "Label3", kMaker, "Click here!", AccessibleRole::Link},
    {"Form2", "ProgressBar1", "Progress", nullptr, AccessibleRole::Default},
    {"OKRightDlg", "OKBtn", "OK", nullptr, AccessibleRole::Default},
    {"OKRightDlg", "CancelBtn", "Cancel", nullptr, AccessibleRole::Default},
    {"OKRightDlg", "Edit1", "New directory name", nullptr, AccessibleRole::Default},
};

struct ButtonRow {
    const char* window;
    const char* control;
    bool isDefault;
    bool isCancel;
    int modalResult;
};

// The modal results: 1 is OK's, 2 is Cancel's.
const ButtonRow kButtons[] = {
    {"OKRightDlg", "OKBtn", true, false, 1},
    {"OKRightDlg", "CancelBtn", false, true, 2},
};

struct BevelRow {
    const char* window;
    const char* control;
    BevelShape shape;
    BevelStyle style;
};

const BevelRow kBevels[] = {
    {"Form2", "Bevel1", BevelShape::bsBox, BevelStyle::bsRaised},
    {"Form2", "Bevel2", BevelShape::bsBox, BevelStyle::bsLowered},
    {"Form2", "Bevel3", BevelShape::bsBox, BevelStyle::bsRaised},
    {"OKRightDlg", "Bevel1", BevelShape::bsFrame, BevelStyle::bsLowered},
};

// The row of a table for that window's control, or unset.
template <typename Row, std::size_t N>
Row rowFor(const Row (&table)[N], const WindowLayout& layout, const Control& control,
           const Row& unset) {
    const auto found = std::find_if(std::begin(table), std::end(table), [&](const Row& row) {
        return std::strcmp(row.window, layout.name) == 0 &&
               std::strcmp(row.control, control.name) == 0;
    });
    return found == std::end(table) ? unset : *found;
}

// Every control a table names for that window is in its layout.
template <typename Row, std::size_t N>
void expectNamedControlsExist(const Row (&table)[N], const WindowLayout& layout) {
    for (const Row& row : table) {
        if (std::strcmp(row.window, layout.name) == 0) {
            EXPECT_NE(layout.find(row.control), nullptr) << row.control;
        }
    }
}

// The settings of one control each, as designed: the drive chooser drives
// the directory list, the list's lines are 16 high, the bar counts 0 to 100
// from 0, and the link label has its own font, a hand and a hint.
void expectSingleSettings(const WindowLayout& layout, const Control& c) {
    const bool chooser =
        layout.name == std::string("Form1") && c.name == std::string("DriveComboBox1");
    EXPECT_STREQ(c.dirList, chooser ? "DirectoryListBox1" : nullptr);
    const bool list =
        layout.name == std::string("Form1") && c.name == std::string("DirectoryListBox1");
    EXPECT_EQ(c.itemHeight, list ? 16 : 0);
    // Every control carries the bar's range: 0 to 100 from 0 is the default.
    EXPECT_EQ(c.min, 0);
    EXPECT_EQ(c.max, 100);
    EXPECT_EQ(c.position, 0);
    const bool link = layout.name == std::string("Form1") && c.name == std::string("Label3");
    EXPECT_EQ(c.cursor, link ? forms::Cursor::crHandPoint : forms::Cursor::crDefault);
    EXPECT_STREQ(c.hint, link ? "Click here!" : nullptr);
    if (!link) {
        EXPECT_EQ(c.font, nullptr);
        return;
    }
    ASSERT_NE(c.font, nullptr);
    EXPECT_STREQ(c.font->name, "Default");
    EXPECT_EQ(c.font->height, -11);
    EXPECT_EQ(c.font->color, forms::FontColor::clBlue);
    EXPECT_TRUE(c.font->underline);
    EXPECT_EQ(c.font->charset, forms::FontCharset::fcAnsi);
}

class LayoutTable : public testing::TestWithParam<Window> {};

TEST_P(LayoutTable, HoldsTheWindowAsDesigned) {
    const Window& w = GetParam();
    const WindowLayout& layout = *w.layout;
    EXPECT_STREQ(layout.name, w.window.name);
    EXPECT_STREQ(layout.className, w.window.className);
    EXPECT_STREQ(layout.caption, w.window.caption);
    EXPECT_EQ(layout.clientWidth, w.window.clientWidth);
    EXPECT_EQ(layout.clientHeight, w.window.clientHeight);
    EXPECT_EQ(layout.borderStyle, w.window.borderStyle);
    EXPECT_EQ(layout.borderIcons, w.window.borderIcons);
    EXPECT_EQ(layout.formStyle, w.window.formStyle);
    EXPECT_EQ(layout.position, w.window.position);
    // The three windows' font: MS Sans Serif, 8 point at 96 DPI.
    EXPECT_STREQ(layout.font.name, "MS Sans Serif");
    EXPECT_EQ(layout.font.height, -11);
    EXPECT_EQ(layout.font.color, forms::FontColor::clWindowText);
    EXPECT_FALSE(layout.font.underline);
    EXPECT_EQ(layout.font.charset, forms::FontCharset::fcDefault);

    ASSERT_EQ(layout.controlCount, w.controls.size());
    for (std::size_t i = 0; i < w.controls.size(); ++i) {
        const ControlRow& row = w.controls[i];
        const Control& c = layout.controls[i];
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(c.name, row.name);
        EXPECT_EQ(c.controlClass, row.controlClass);
        EXPECT_STREQ(c.parent, row.parent);
        EXPECT_EQ(c.bounds, row.bounds);
        EXPECT_STREQ(c.caption, row.caption);
        EXPECT_EQ(c.tabOrder, row.tabOrder);

        const EventRow event = rowFor(kEvents, layout, c, {"", "", Event::None, nullptr});
        EXPECT_EQ(c.event, event.event);
        EXPECT_STREQ(c.handler, event.handler);
        const ReadRow read =
            rowFor(kRead, layout, c, {"", "", nullptr, nullptr, AccessibleRole::Default});
        EXPECT_STREQ(c.accessibleName, read.name);
        EXPECT_STREQ(c.accessibleDescription, read.description);
        EXPECT_EQ(c.accessibleRole, read.role);
        const ButtonRow button = rowFor(kButtons, layout, c, {"", "", false, false, 0});
        EXPECT_EQ(c.isDefault, button.isDefault);
        EXPECT_EQ(c.isCancel, button.isCancel);
        EXPECT_EQ(c.modalResult, button.modalResult);
        const BevelRow bevel =
            rowFor(kBevels, layout, c, {"", "", BevelShape::bsBox, BevelStyle::bsLowered});
        EXPECT_EQ(c.shape, bevel.shape);
        EXPECT_EQ(c.bevelStyle, bevel.style);
        expectSingleSettings(layout, c);
    }
    expectNamedControlsExist(kEvents, layout);
    expectNamedControlsExist(kRead, layout);
    expectNamedControlsExist(kButtons, layout);
    expectNamedControlsExist(kBevels, layout);
}

TEST_P(LayoutTable, FindsEachControlByItsName) {
    const WindowLayout& layout = *GetParam().layout;
    for (const forms::Control& control : layout) {
        EXPECT_EQ(layout.find(control.name), &control) << control.name;
    }
    EXPECT_EQ(layout.find("NoSuchControl"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTable,
    testing::Values(
        Window{"MainWindow",
               &forms::mainWindowLayout,
               {"Form1", "TForm1", "Zarkel", 351, 234, forms::BorderStyle::bsSingle,
                forms::biSystemMenu | forms::biMinimize, forms::FormStyle::fsNormal,
                forms::Position::poScreenCenter},
               {
                   {"SpeedButton2", C::TSpeedButton, "Form1", {162, 166, 183, 21}, "Start!", -1},
                   {"SpeedButton3", C::TSpeedButton, "Form1", {162, 188, 183, 17}, "- EXIT -", -1},
                   {"GroupBox1", C::TGroupBox, "Form1", {2, 10, 157, 197}, " Base directory ", 0},
                   {"SpeedButton1", C::TSpeedButton, "GroupBox1", {6, 176, 145, 17}, "NEW...", -1},
                   {"DriveComboBox1", C::TDriveComboBox, "GroupBox1", {6, 16, 145, 19}, nullptr, 0},
                   {"DirectoryListBox1",
                    C::TDirectoryListBox,
                    "GroupBox1",
                    {6, 38, 145, 135},
                    nullptr,
                    1},
                   {"GroupBox2", C::TGroupBox, "Form1", {160, 10, 185, 53}, " Base Name ", 1},
                   {"Edit1", C::TEdit, "GroupBox2", {6, 16, 171, 21}, "", 0},
                   {"GroupBox3", C::TGroupBox, "Form1", {160, 66, 185, 97}, " Range ", 2},
                   {"Label1", C::TLabel, "GroupBox3", {22, 24, 26, 13}, "From:", -1},
                   {"Label2", C::TLabel, "GroupBox3", {24, 64, 16, 13}, "To:", -1},
                   {"Edit2", C::TEdit, "GroupBox3", {54, 20, 121, 21}, "", 0},
                   {"Edit3", C::TEdit, "GroupBox3", {54, 60, 121, 21}, "", 1},
                   {"GroupBox4", C::TGroupBox, "Form1", {2, 208, 345, 25}, nullptr, 3},
                   {"Label3", C::TLabel, "GroupBox4", {69, 8, 206, 13}, kMaker, -1},
               }},
        Window{"ProgressWindow",
               &forms::progressWindowLayout,
               {"Form2", "TForm2", "Progress", 229, 55, forms::BorderStyle::bsNone, forms::biNone,
                forms::FormStyle::fsStayOnTop, forms::Position::poScreenCenter},
               {
                   {"Bevel1", C::TBevel, "Form2", {0, 0, 229, 55}, nullptr, -1},
                   {"Bevel2", C::TBevel, "Form2", {4, 4, 221, 47}, nullptr, -1},
                   {"Bevel3", C::TBevel, "Form2", {8, 8, 213, 22}, nullptr, -1},
                   {"Label1", C::TLabel, "Form2", {8, 32, 55, 13}, "Working.....", -1},
                   {"ProgressBar1", C::TProgressBar, "Form2", {12, 12, 205, 14}, nullptr, 0},
               }},
        Window{"NewDirectoryDialog",
               &forms::newDirDialogLayout,
               {"OKRightDlg", "TOKRightDlg", "New dir", 140, 60, forms::BorderStyle::bsToolWindow,
                forms::biNone, forms::FormStyle::fsNormal, forms::Position::poScreenCenter},
               {
                   {"Bevel1", C::TBevel, "OKRightDlg", {2, 2, 133, 35}, nullptr, -1},
                   {"OKBtn", C::TButton, "OKRightDlg", {4, 40, 63, 17}, "OK", 0},
                   {"CancelBtn", C::TButton, "OKRightDlg", {70, 40, 63, 17}, "Cancel", 1},
                   {"Edit1", C::TEdit, "OKRightDlg", {8, 8, 121, 21}, "", 2},
               }}),
    [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.tag); });

} // namespace
