// Finding the handler a control's event calls by the name its table gives.
#include "forms/HandlerLookup.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using forms::Control;
using C = forms::ControlClass;
using Handlers = std::map<std::string, std::function<int()>>;

const forms::Bounds kAny = {0, 0, 10, 10};

class HandlerLookup : public testing::Test {
protected:
    Handlers handlers = {
        {"ProcessIt", [] { return 1; }}, {"DrvCmbChng", [] { return 2; }}, {"Unbound", nullptr}};
};

TEST_F(HandlerLookup, FindsTheNamedHandlerForEachEvent) {
    const auto* click = forms::findHandler(
        handlers, Control("SpeedButton2", C::TSpeedButton, "Form1", kAny).OnClick("ProcessIt"));
    const auto* change = forms::findHandler(
        handlers,
        Control("DriveComboBox1", C::TDriveComboBox, "Form1", kAny).OnChange("DrvCmbChng"));
    ASSERT_NE(click, nullptr);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ((*click)(), 1);
    EXPECT_EQ((*change)(), 2);
}

TEST_F(HandlerLookup, NoneForAControlWithoutAnEvent) {
    EXPECT_EQ(forms::findHandler(handlers, Control("Edit1", C::TEdit, "Form1", kAny)), nullptr);
}

TEST_F(HandlerLookup, MissingOrEmptyHandlerIsAFault) {
    for (const char* name : {"SurfIt", "Unbound", "processit"}) {
        const Control control = Control("Label3", C::TLabel, "Form1", kAny).OnClick(name);
        try {
            forms::findHandler(handlers, control);
            ADD_FAILURE() << name << " was found";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("no handler named ") + name + " for Label3");
        }
    }
}

} // namespace
