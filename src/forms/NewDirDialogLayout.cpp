// The new-directory dialog: the name field in an etched frame above "OK"
// and "Cancel".
#include "creation/ModalResult.h"
#include "forms/WindowLayout.h"

namespace forms {

namespace {

using C = ControlClass;

constexpr Control kControls[] = {
    Control("Bevel1", C::TBevel, "OKRightDlg", {2, 2, 133, 35})
        .Bevel(BevelShape::bsFrame, BevelStyle::bsLowered),
    Control("OKBtn", C::TButton, "OKRightDlg", {4, 40, 63, 17})
        .Caption("OK")
        .Default()
        .ModalResult(creation::mrOk)
        .TabOrder(0)
        .Accessible("OK"),
    Control("CancelBtn", C::TButton, "OKRightDlg", {70, 40, 63, 17})
        .Caption("Cancel")
        .Cancel()
        .ModalResult(creation::mrCancel)
        .TabOrder(1)
        .Accessible("Cancel"),
    Control("Edit1", C::TEdit, "OKRightDlg", {8, 8, 121, 21})
        .Caption("")
        .TabOrder(2)
        .Accessible("New directory name"),
};

} // namespace

const WindowLayout newDirDialogLayout = {
    "OKRightDlg",
    "TOKRightDlg",
    "New dir",
    140,
    60,
    BorderStyle::bsToolWindow,
    biNone,
    FormStyle::fsNormal,
    Position::poScreenCenter,
    0,
    0,
    kWindowFont,
    kControls,
    sizeof(kControls) / sizeof(kControls[0]),
};

} // namespace forms
