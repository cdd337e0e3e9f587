// The progress window: three box bevels, the bar inside the innermost one
// and the "Working....." label beneath it.
#include "forms/WindowLayout.h"

namespace forms {

namespace {

using C = ControlClass;

constexpr Control kControls[] = {
    // The window has no border of its own: the raised outer bevel is its edge.
    Control("Bevel1", C::TBevel, "Form2", {0, 0, 229, 55})
        .Bevel(BevelShape::bsBox, BevelStyle::bsRaised),
    Control("Bevel2", C::TBevel, "Form2", {4, 4, 221, 47})
        .Bevel(BevelShape::bsBox, BevelStyle::bsLowered),
    Control("Bevel3", C::TBevel, "Form2", {8, 8, 213, 22})
        .Bevel(BevelShape::bsBox, BevelStyle::bsRaised),
    Control("Label1", C::TLabel, "Form2", {8, 32, 55, 13}).Caption("Working....."),
    Control("ProgressBar1", C::TProgressBar, "Form2", {12, 12, 205, 14})
        .Range(0, 100, 0)
        .TabOrder(0)
        .Accessible("Progress"),
};

} // namespace

const WindowLayout progressWindowLayout = {
    "Form2",
    "TForm2",
    "Progress",
    229,
    55,
    BorderStyle::bsNone,
    biNone,
    FormStyle::fsStayOnTop,
    Position::poScreenCenter,
    0,
    0,
    kWindowFont,
    kControls,
    sizeof(kControls) / sizeof(kControls[0]),
};

} // namespace forms
