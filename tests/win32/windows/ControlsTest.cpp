// The drawn controls of the main window: speed buttons and the link label,
// driven by the mouse messages a real click sends.
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "win32/LayoutWindow.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace win32_test {
namespace {

// The main window's layout with handlers that only count their calls.
class CountingWindow : public zarkel::LayoutWindow {
public:
    CountingWindow() : LayoutWindow(forms::mainWindowLayout) {
        zarkel::HandlerMap handlers;
        for (const char* name :
             {"BaseDirClick", "ExitClick", "ProcessIt", "SurfIt", "DrvCmbChng"}) {
            clicks[name] = 0;
            handlers[name] = [this, name](zarkel::Sender) { ++clicks[name]; };
        }
        build(nullptr, handlers);
    }

    std::map<std::string, int> clicks;
};

enum class Gesture { Click, DoubleClick, ReleaseOutside, RightClick };

struct ClickCase {
    const char* tag;
    const char* control;
    Gesture gesture;
    const char* handler;
    int expected;
};

class DrawnControlClick : public testing::TestWithParam<ClickCase> {};

TEST_P(DrawnControlClick, FiresAsOften) {
    const ClickCase& c = GetParam();
    CountingWindow form;
    form.showLayoutWindow(SW_SHOWNORMAL);
    // What the first show raises (the drive chooser's change) is not the
    // click: counted are the calls from here on.
    pump();
    const std::map<std::string, int> before = form.clicks;
    HWND window = form.Handle();
    const POINT at = centre(form.controlRect(c.control));
    const LPARAM atParam = MAKELPARAM(at.x, at.y);
    switch (c.gesture) {
    case Gesture::Click:
        postClick(window, at);
        break;
    case Gesture::DoubleClick:
        postDoubleClick(window, at);
        break;
    case Gesture::ReleaseOutside:
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, atParam);
        PostMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 1));
        PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        break;
    case Gesture::RightClick:
        PostMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, atParam);
        PostMessageA(window, WM_RBUTTONUP, 0, atParam);
        break;
    }
    // The posted messages are all handled, in order, before pump returns.
    pump();
    for (const auto& [name, count] : form.clicks) {
        EXPECT_EQ(count - before.at(name), name == c.handler ? c.expected : 0) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Win32, DrawnControlClick,
    testing::Values(
        ClickCase{"StartClick", "SpeedButton2", Gesture::Click, "ProcessIt", 1},
        ClickCase{"StartDoubleClickIsTwoClicks", "SpeedButton2", Gesture::DoubleClick, "ProcessIt",
                  2},
        ClickCase{"ReleasedOutsideIsNoClick", "SpeedButton2", Gesture::ReleaseOutside, "ProcessIt",
                  0},
        ClickCase{"RightButtonIsNoClick", "SpeedButton3", Gesture::RightClick, "ExitClick", 0},
        ClickCase{"NewClick", "SpeedButton1", Gesture::Click, "BaseDirClick", 1},
        ClickCase{"LinkClick", "Label3", Gesture::Click, "SurfIt", 1},
        ClickCase{"LinkDoubleClickIsOneClick", "Label3", Gesture::DoubleClick, "SurfIt", 1}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.tag); });

TEST(DrawnControls, ASpeedButtonNeverTakesTheFocus) {
    CountingWindow form;
    form.showLayoutWindow(SW_SHOWNORMAL);
    SetForegroundWindow(form.Handle());
    HWND edit = form.controlWindow("Edit2");
    SetFocus(edit);
    postClick(form.Handle(), centre(form.controlRect("SpeedButton2")));
    ASSERT_TRUE(waitFor([&] { return form.clicks["ProcessIt"] == 1; }));
    EXPECT_EQ(GetFocus(), edit);
}

// The hint on the program's own main window.
class LinkHint : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        showMain();
        at = centre(Form1->controlRect("Label3"));
    }

    // The hint shows only while the program is the active one; another
    // program of the Wine prefix may take the activation meanwhile, so the
    // main window is made active again before each try.
    HWND waitForHint() {
        // The pointer itself rests on the label, as the window checks
        // where it is when it asks to hear of its leaving.
        POINT screen = at;
        ClientToScreen(Form1->Handle(), &screen);
        for (int attempt = 0; attempt < 5; ++attempt) {
            SetCursorPos(screen.x, screen.y);
            SetActiveWindow(Form1->Handle());
            PostMessageA(Form1->Handle(), WM_MOUSELEAVE, 0, 0);
            PostMessageA(Form1->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
            HWND hint = nullptr;
            if (waitFor([&] { return (hint = findThreadWindow("THintWindow")) != nullptr; },
                        2000)) {
                return hint;
            }
        }
        return nullptr;
    }

    POINT at = {};
};

TEST_F(LinkHint, ComesUpBelowThePointerAndGoesOnAPress) {
    HWND hint = waitForHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(textOf(hint), "Click here!");
    RECT hintRect;
    GetWindowRect(hint, &hintRect);
    POINT pointer = at;
    ClientToScreen(Form1->Handle(), &pointer);
    EXPECT_GT(hintRect.top, pointer.y);
    PostMessageA(Form1->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(hint); }));
    // Released away from the label: no click, the address is not opened.
    PostMessageA(Form1->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    pump();
}

TEST_F(LinkHint, GoesWhenThePointerLeavesTheWindowOrOnAKey) {
    HWND hint = waitForHint();
    ASSERT_NE(hint, nullptr);
    PostMessageA(Form1->Handle(), WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(hint); }));

    hint = waitForHint();
    ASSERT_NE(hint, nullptr);
    pressKey('A');
    EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(hint); }));
}

TEST(DrawnControls, NoOtherControlShowsAHint) {
    CountingWindow form;
    form.showLayoutWindow(SW_SHOWNORMAL);
    SetForegroundWindow(form.Handle());
    SetActiveWindow(form.Handle());
    ASSERT_TRUE(waitFor([&] { return GetActiveWindow() == form.Handle(); }));
    const POINT at = centre(form.controlRect("SpeedButton2"));
    PostMessageA(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    // Longer than the hint's pause: nothing comes up.
    EXPECT_FALSE(waitFor([] { return findThreadWindow("THintWindow") != nullptr; }, 800));
}

} // namespace
} // namespace win32_test
