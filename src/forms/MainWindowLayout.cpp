// The main window: the base directory chooser on the left, the base name,
// the range and the two big buttons on the right, the link label below.
#include "forms/WindowLayout.h"

namespace forms {

namespace {

using C = ControlClass;

// The link label's own font: the platform's default face, blue, underlined.
constexpr Font kLinkFont = {"Default", -11, FontColor::clBlue, true, FontCharset::fcAnsi};

constexpr Control kControls[] = {
    Control("SpeedButton2", C::TSpeedButton, "Form1", {162, 166, 183, 21})
        .Caption("Start!")
        .OnClick("ProcessIt")
        .Accessible("Start!"),
    Control("SpeedButton3", C::TSpeedButton, "Form1", {162, 188, 183, 17})
        .Caption("- EXIT -")
        .OnClick("ExitClick")
        .Accessible("- EXIT -"),
    Control("GroupBox1", C::TGroupBox, "Form1", {2, 10, 157, 197})
        .Caption(" Base directory ")
        .TabOrder(0),
    Control("SpeedButton1", C::TSpeedButton, "GroupBox1", {6, 176, 145, 17})
        .Caption("NEW...")
        .OnClick("BaseDirClick")
        .Accessible("NEW..."),
    Control("DriveComboBox1", C::TDriveComboBox, "GroupBox1", {6, 16, 145, 19})
        .DirList("DirectoryListBox1")
        .TabOrder(0)
        .OnChange("DrvCmbChng")
        // A combo box on Linux reads its chosen item as its name; its
        // description carries its purpose.
        .Accessible("Drive", "Drive"),
    Control("DirectoryListBox1", C::TDirectoryListBox, "GroupBox1", {6, 38, 145, 135})
        .ItemHeight(16)
        .TabOrder(1)
        .Accessible("Directories"),
    Control("GroupBox2", C::TGroupBox, "Form1", {160, 10, 185, 53})
        .Caption(" Base Name ")
        .TabOrder(1),
    Control("Edit1", C::TEdit, "GroupBox2", {6, 16, 171, 21})
        .Caption("")
        .TabOrder(0)
        .Accessible("Base Name"),
    Control("GroupBox3", C::TGroupBox, "Form1", {160, 66, 185, 97}).Caption(" Range ").TabOrder(2),
    Control("Label1", C::TLabel, "GroupBox3", {22, 24, 26, 13}).Caption("From:"),
    Control("Label2", C::TLabel, "GroupBox3", {24, 64, 16, 13}).Caption("To:"),
    Control("Edit2", C::TEdit, "GroupBox3", {54, 20, 121, 21})
        .Caption("")
        .TabOrder(0)
        .Accessible("From"),
    Control("Edit3", C::TEdit, "GroupBox3", {54, 60, 121, 21})
        .Caption("")
        .TabOrder(1)
        .Accessible("To"),
    Control("GroupBox4", C::TGroupBox, "Form1", {2, 208, 345, 25}).TabOrder(3),
    Control("Label3", C::TLabel, "GroupBox4", {69, 8, 206, 13})
        .Caption(kMakerAddress)
        .WithCursor(Cursor::crHandPoint)
        .Hint("Click here!")
        .OwnFont(&kLinkFont)
        .OnClick("SurfIt")
        .Accessible(kMakerAddress, "Click here!", AccessibleRole::Link),
};

} // namespace

const WindowLayout mainWindowLayout = {
    "Form1",
    "TForm1",
    "Zarkel",
    351,
    234,
    BorderStyle::bsSingle,
    biSystemMenu | biMinimize,
    FormStyle::fsNormal,
    Position::poScreenCenter,
    210,
    103,
    kWindowFont,
    kControls,
    sizeof(kControls) / sizeof(kControls[0]),
};

} // namespace forms
