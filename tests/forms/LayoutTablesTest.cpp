// The three windows' layout tables against the windows as designed: each
// window's own properties and every control's row (class, parent, bounds at
// the design size, caption, tab order, settings, event and handler, what a
// screen reader reads). These are the design's values, written here once;
// the front ends' tests check their built windows against the tables, and
// the order Tab takes through them is TabOrderTest's.
#include "forms/FormLayout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using forms::FormLayout;

const char* className(forms::ControlClass controlClass) {
    switch (controlClass) {
    case forms::ControlClass::TSpeedButton:
        return "TSpeedButton";
    case forms::ControlClass::TGroupBox:
        return "TGroupBox";
    case forms::ControlClass::TDriveComboBox:
        return "TDriveComboBox";
    case forms::ControlClass::TDirectoryListBox:
        return "TDirectoryListBox";
    case forms::ControlClass::TEdit:
        return "TEdit";
    case forms::ControlClass::TLabel:
        return "TLabel";
    case forms::ControlClass::TBevel:
        return "TBevel";
    case forms::ControlClass::TButton:
        return "TButton";
    case forms::ControlClass::TProgressBar:
        return "TProgressBar";
    }
    return "?";
}

std::string describe(const forms::Font& font) {
    std::ostringstream out;
    out << font.name << ' ' << font.height
        << (font.color == forms::FontColor::clBlue ? " blue" : "")
        << (font.underline ? " underlined" : "")
        << (font.charset == forms::FontCharset::fcAnsi ? " ansi" : "");
    return out.str();
}

// One control's row as one line: the four fixed columns, then each setting
// that differs from its class's default.
std::string describe(const forms::Control& c) {
    std::ostringstream out;
    out << c.name << ' ' << className(c.controlClass) << " in " << c.parent << " at "
        << c.bounds.left << ',' << c.bounds.top << ' ' << c.bounds.width << 'x' << c.bounds.height;
    if (c.caption) {
        out << " caption '" << c.caption << "'";
    }
    if (c.tabOrder >= 0) {
        out << " tab " << c.tabOrder;
    }
    if (c.isDefault) {
        out << " default";
    }
    if (c.isCancel) {
        out << " cancel";
    }
    if (c.modalResult != 0) {
        out << " result " << c.modalResult;
    }
    if (c.itemHeight != 0) {
        out << " items " << c.itemHeight;
    }
    if (c.controlClass == forms::ControlClass::TProgressBar) {
        out << " range " << c.min << ".." << c.max << " at " << c.position;
    }
    if (c.font) {
        out << " font '" << describe(*c.font) << "'";
    }
    if (c.cursor == forms::Cursor::crHandPoint) {
        out << " hand";
    }
    if (c.hint) {
        out << " hint '" << c.hint << "'";
    }
    if (c.controlClass == forms::ControlClass::TBevel) {
        out << (c.shape == forms::BevelShape::bsFrame ? " frame" : " box")
            << (c.bevelStyle == forms::BevelStyle::bsRaised ? " raised" : " lowered");
    }
    if (c.dirList) {
        out << " drives " << c.dirList;
    }
    if (c.event != forms::Event::None) {
        out << (c.event == forms::Event::OnClick ? " OnClick " : " OnChange ") << c.handler;
    }
    if (c.accessibleName) {
        out << " read '" << c.accessibleName << "'";
    }
    if (c.accessibleDescription) {
        out << " described '" << c.accessibleDescription << "'";
    }
    if (c.accessibleRole == forms::AccessibleRole::Link) {
        out << " link";
    }
    return out.str();
}

std::string describeWindow(const FormLayout& layout) {
    std::ostringstream out;
    out << layout.name << ' ' << layout.className << " caption '" << layout.caption << "' "
        << layout.clientWidth << 'x' << layout.clientHeight;
    switch (layout.borderStyle) {
    case forms::BorderStyle::bsNone:
        out << " no border";
        break;
    case forms::BorderStyle::bsSingle:
        out << " single border";
        break;
    case forms::BorderStyle::bsToolWindow:
        out << " tool window";
        break;
    }
    out << ((layout.borderIcons & forms::biSystemMenu) ? " system menu" : "")
        << ((layout.borderIcons & forms::biMinimize) ? " minimise" : "")
        << ((layout.borderIcons & forms::biMaximize) ? " maximise" : "")
        << (layout.formStyle == forms::FormStyle::fsStayOnTop ? " on top" : "")
        << (layout.position == forms::Position::poScreenCenter ? " centred" : " designed")
        << " font '" << describe(layout.font) << "'";
    return out.str();
}

struct Window {
    const char* tag;
    const FormLayout* layout;
    std::string window;
    std::vector<std::string> controls;
};

// The row's name, in place of its bytes in the test's name.
void PrintTo(const Window& row, std::ostream* out) {
    *out << row.tag;
}

class LayoutTable : public testing::TestWithParam<Window> {};

TEST_P(LayoutTable, HoldsTheWindowAsDesigned) {
    const Window& w = GetParam();
    EXPECT_EQ(describeWindow(*w.layout), w.window);
    std::vector<std::string> controls;
    for (const forms::Control& control : *w.layout) {
        controls.push_back(describe(control));
    }
    EXPECT_EQ(controls, w.controls);
}

TEST_P(LayoutTable, FindsEachControlByItsName) {
    const FormLayout& layout = *GetParam().layout;
    for (const forms::Control& control : layout) {
        EXPECT_EQ(layout.find(control.name), &control) << control.name;
    }
    EXPECT_EQ(layout.find("NoSuchControl"), nullptr);
}

const std::string kMaker = "https://www.zarkel.example/";

INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTable,
    testing::Values(
        Window{"MainWindow",
               &forms::Form1Layout,
               "Form1 TForm1 caption 'Zarkel' 351x234 single border system menu minimise "
               "centred font 'MS Sans Serif -11'",
               {
                   "SpeedButton2 TSpeedButton in Form1 at 162,166 183x21 caption 'Start!' "
                   "OnClick ProcessIt read 'Start!'",
                   "SpeedButton3 TSpeedButton in Form1 at 162,188 183x17 caption '- EXIT -' "
                   "OnClick ExitClick read '- EXIT -'",
                   "GroupBox1 TGroupBox in Form1 at 2,10 157x197 caption ' Base directory ' tab 0",
                   "SpeedButton1 TSpeedButton in GroupBox1 at 6,176 145x17 caption 'NEW...' "
                   "OnClick BaseDirClick read 'NEW...'",
                   "DriveComboBox1 TDriveComboBox in GroupBox1 at 6,16 145x19 tab 0 drives "
                   "DirectoryListBox1 OnChange DrvCmbChng read 'Drive' described 'Drive'",
                   "DirectoryListBox1 TDirectoryListBox in GroupBox1 at 6,38 145x135 tab 1 "
                   "items 16 read 'Directories'",
                   "GroupBox2 TGroupBox in Form1 at 160,10 185x53 caption ' Base Name ' tab 1",
                   "Edit1 TEdit in GroupBox2 at 6,16 171x21 caption '' tab 0 read 'Base Name'",
                   "GroupBox3 TGroupBox in Form1 at 160,66 185x97 caption ' Range ' tab 2",
                   "Label1 TLabel in GroupBox3 at 22,24 26x13 caption 'From:'",
                   "Label2 TLabel in GroupBox3 at 24,64 16x13 caption 'To:'",
                   "Edit2 TEdit in GroupBox3 at 54,20 121x21 caption '' tab 0 read 'From'",
                   "Edit3 TEdit in GroupBox3 at 54,60 121x21 caption '' tab 1 read 'To'",
                   "GroupBox4 TGroupBox in Form1 at 2,208 345x25 tab 3",
                   "Label3 TLabel in GroupBox4 at 69,8 206x13 caption '" + kMaker +
                       "' font 'Default -11 blue underlined ansi' hand hint 'Click here!' "
                       "OnClick SurfIt read '" +
                       kMaker + "' described 'Click here!' link",
               }},
        Window{"ProgressWindow",
               &forms::Form2Layout,
               "Form2 TForm2 caption 'Progress' 229x55 no border on top centred "
               "font 'MS Sans Serif -11'",
               {
                   "Bevel1 TBevel in Form2 at 0,0 229x55 box raised",
                   "Bevel2 TBevel in Form2 at 4,4 221x47 box lowered",
                   "Bevel3 TBevel in Form2 at 8,8 213x22 box raised",
                   "Label1 TLabel in Form2 at 8,32 55x13 caption 'Working.....'",
                   "ProgressBar1 TProgressBar in Form2 at 12,12 205x14 tab 0 range 0..100 at 0 "
                   "read 'Progress'",
               }},
        Window{"NewDirectoryDialog",
               &forms::OKRightDlgLayout,
               "OKRightDlg TOKRightDlg caption 'New dir' 140x60 tool window centred "
               "font 'MS Sans Serif -11'",
               {
                   "Bevel1 TBevel in OKRightDlg at 2,2 133x35 frame lowered",
                   "OKBtn TButton in OKRightDlg at 4,40 63x17 caption 'OK' tab 0 default "
                   "result 1 read 'OK'",
                   "CancelBtn TButton in OKRightDlg at 70,40 63x17 caption 'Cancel' tab 1 "
                   "cancel result 2 read 'Cancel'",
                   "Edit1 TEdit in OKRightDlg at 8,8 121x21 caption '' tab 2 "
                   "read 'New directory name'",
               }}),
    [](const testing::TestParamInfo<Window>& info) { return std::string(info.param.tag); });

} // namespace
