// The message box and the standard error box: their parts, their keys, the
// windows they disable and the one they activate again.
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "forms/Placement.h"
#include "win32/Dialogs.h"

#include <string>

namespace win32_test {
namespace {

struct BoxSeen {
    std::string caption;
    std::string text;
    bool hasIcon = false;
    bool iconIsIcon = false;
    bool okIsDefault = false;
    bool mainDisabled = false;
    bool progressDisabled = false;
    RECT outer = {};
    RECT textRect = {};
};

// Reads the box, then presses key on it (or clicks "OK" for 0).
std::function<bool(HWND)> readAndClose(BoxSeen& seen, WPARAM key) {
    return [&seen, key](HWND box) {
        seen.caption = textOf(box);
        HWND text = GetDlgItem(box, zarkel::kBoxTextId);
        seen.text = textOf(text);
        GetWindowRect(text, &seen.textRect);
        HWND icon = GetDlgItem(box, zarkel::kBoxIconId);
        seen.hasIcon = icon != nullptr;
        seen.iconIsIcon = icon && (GetWindowLongA(icon, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
        HWND ok = GetDlgItem(box, zarkel::kBoxOkId);
        seen.okIsDefault =
            ok && (GetWindowLongA(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON && textOf(ok) == "OK";
        seen.mainDisabled = !IsWindowEnabled(Form1->Handle());
        seen.progressDisabled = !IsWindowEnabled(Form2->Handle());
        GetWindowRect(box, &seen.outer);
        if (key == 0) {
            PostMessageA(ok, BM_CLICK, 0, 0);
        } else {
            pressKey(key);
        }
        return true;
    };
}

class MessageBoxKeys : public WindowsTest, public testing::WithParamInterface<WPARAM> {};

TEST_P(MessageBoxKeys, TheBoxHoldsTheTextAndOkAndDisablesTheOtherWindows) {
    showMain();
    BoxSeen seen;
    whenOpen("TMessageForm", readAndClose(seen, GetParam()));
    zarkel::ShowMessage("Done!");
    ASSERT_TRUE(actionDone());
    EXPECT_EQ(seen.caption, "Zarkel");
    EXPECT_EQ(seen.text, "Done!");
    EXPECT_FALSE(seen.hasIcon);
    EXPECT_TRUE(seen.okIsDefault);
    EXPECT_TRUE(seen.mainDisabled);
    const forms::Point centred = forms::centredOrigin(
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
        seen.outer.right - seen.outer.left, seen.outer.bottom - seen.outer.top);
    EXPECT_EQ(seen.outer.left, centred.x);
    EXPECT_EQ(seen.outer.top, centred.y);
    EXPECT_EQ(findThreadWindow("TMessageForm"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));
    // The main window was the active one before.
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
}

INSTANTIATE_TEST_SUITE_P(Win32, MessageBoxKeys,
                         testing::Values(WPARAM(0), WPARAM(VK_RETURN), WPARAM(VK_ESCAPE)),
                         [](const testing::TestParamInfo<WPARAM>& info) {
                             return info.param == 0           ? std::string("OkClicked")
                                    : info.param == VK_RETURN ? std::string("Enter")
                                                              : std::string("Esc");
                         });

class Boxes : public WindowsTest {};

TEST_F(Boxes, TheProgressWindowIsDisabledWhileABoxIsOpen) {
    showMain();
    Form2->Show();
    BoxSeen seen;
    whenOpen("TMessageForm", readAndClose(seen, VK_RETURN));
    zarkel::ShowMessage("Done!");
    ASSERT_TRUE(actionDone());
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_TRUE(seen.progressDisabled);
    EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));
    EXPECT_TRUE(IsWindowEnabled(Form2->Handle()));
}

TEST_F(Boxes, ALongTextWrapsWithinHalfTheScreen) {
    const int half = forms::messageTextWidth(GetSystemMetrics(SM_CXSCREEN));
    for (const std::string& text : {std::string(400, 'W'), [] {
                                        std::string words;
                                        for (int i = 0; i < 80; ++i) {
                                            words += "directory ";
                                        }
                                        return words;
                                    }()}) {
        BoxSeen seen;
        whenOpen("TMessageForm", readAndClose(seen, VK_RETURN));
        zarkel::ShowMessage(text);
        ASSERT_TRUE(actionDone());
        EXPECT_EQ(seen.text, text);
        EXPECT_LE(seen.textRect.right - seen.textRect.left, half);
        // More than one line.
        EXPECT_GT(seen.textRect.bottom - seen.textRect.top, 2 * Form1->textHeight());
    }
}

TEST_F(Boxes, TheErrorBoxAddsTheFullStopAndShowsTheErrorIcon) {
    showMain();
    BoxSeen seen;
    whenOpen("TErrorBox", readAndClose(seen, VK_RETURN));
    zarkel::showErrorBox("'x' is not a valid integer value");
    ASSERT_TRUE(actionDone());
    EXPECT_EQ(seen.caption, "Zarkel");
    EXPECT_EQ(seen.text, "'x' is not a valid integer value.");
    EXPECT_TRUE(seen.iconIsIcon);
    EXPECT_TRUE(seen.okIsDefault);
    EXPECT_TRUE(seen.mainDisabled);
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
}

TEST_F(Boxes, AConversionErrorInStartIsShownInTheErrorBoxAndNothingIsCleared) {
    showMain();
    SetWindowTextA(Form1->Edit2, "7 ");
    SetWindowTextA(Form1->Edit3, "9");
    BoxSeen seen;
    whenOpen("TErrorBox", readAndClose(seen, 0));
    postClick(Form1->Handle(), centre(Form1->controlRect("SpeedButton2")));
    ASSERT_TRUE(waitFor([] { return actionDone(); }));
    ASSERT_TRUE(waitFor([] { return findThreadWindow("TErrorBox") == nullptr; }));
    EXPECT_EQ(seen.text, "'7 ' is not a valid integer value.");
    EXPECT_EQ(textOf(Form1->Edit2), "7 ");
    EXPECT_EQ(textOf(Form1->Edit3), "9");
    EXPECT_FALSE(IsWindowVisible(Form2->Handle()));
}

} // namespace
} // namespace win32_test
