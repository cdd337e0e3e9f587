// The keys and the focus as the dialog manager handles them: Tab moves the
// default button with the focus, Enter presses the focused button or else the
// default one, and a window that was inactive gets back the focus it had.
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "win32/Dialogs.h"

#include <string>

namespace win32_test {
namespace {

bool looksDefault(HWND button) {
    return (GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// One of the dialog's controls, as a member of the dialog.
using DialogControl = HWND TOKRightDlg::*;

struct TabCase {
    const char* tag;
    // Tabs pressed from "OK", where the focus is the first time.
    int tabs;
    // Where they leave the focus, and the button shown as the default there.
    DialogControl focus;
    DialogControl shownDefault;
    int expected;
};

class DialogTabThenEnter : public WindowsTest, public testing::WithParamInterface<TabCase> {};

TEST_P(DialogTabThenEnter, PressesTheButtonShownAsTheDefault) {
    const TabCase& c = GetParam();
    // The focus round the dialog in tab order.
    const DialogControl chain[] = {&TOKRightDlg::OKBtn, &TOKRightDlg::CancelBtn,
                                   &TOKRightDlg::Edit1};
    showMain();
    int pressed = 0;
    bool otherLooksDefault = true;
    bool shownLooksDefault = false;
    whenOpen("TOKRightDlg", [&](HWND) {
        // Each key once the one before has moved the focus.
        if (GetFocus() != OKRightDlg->*chain[pressed % 3]) {
            return false;
        }
        if (pressed < c.tabs) {
            pressKey(VK_TAB);
            ++pressed;
            return false;
        }
        HWND shown = OKRightDlg->*c.shownDefault;
        HWND other = shown == OKRightDlg->OKBtn ? OKRightDlg->CancelBtn : OKRightDlg->OKBtn;
        shownLooksDefault = looksDefault(shown);
        otherLooksDefault = looksDefault(other);
        pressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(OKRightDlg->ShowModal(), c.expected);
    ASSERT_TRUE(actionDone());
    EXPECT_EQ(OKRightDlg->*chain[c.tabs % 3], OKRightDlg->*c.focus);
    EXPECT_TRUE(shownLooksDefault);
    EXPECT_FALSE(otherLooksDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Win32, DialogTabThenEnter,
    testing::Values(TabCase{"OnOk", 0, &TOKRightDlg::OKBtn, &TOKRightDlg::OKBtn, 1},
                    TabCase{"OnCancel", 1, &TOKRightDlg::CancelBtn, &TOKRightDlg::CancelBtn, 2},
                    // Past "Cancel", "OK" is the default again.
                    TabCase{"OnTheField", 2, &TOKRightDlg::Edit1, &TOKRightDlg::OKBtn, 1},
                    TabCase{"RoundToOk", 3, &TOKRightDlg::OKBtn, &TOKRightDlg::OKBtn, 1}),
    [](const testing::TestParamInfo<TabCase>& info) { return std::string(info.param.tag); });

class FocusKept : public WindowsTest {};

TEST_F(FocusKept, TheDialogOpensOnCancelAgainWithEnterPressingIt) {
    showMain();
    whenOpen("TOKRightDlg", [](HWND) {
        if (GetFocus() == OKRightDlg->OKBtn) {
            pressKey(VK_TAB);
            return false;
        }
        if (GetFocus() != OKRightDlg->CancelBtn) {
            return false;
        }
        pressKey(VK_ESCAPE);
        return true;
    });
    ASSERT_EQ(OKRightDlg->ShowModal(), 2);

    HWND focus = nullptr;
    bool cancelLooksDefault = false;
    bool okLooksDefault = true;
    whenOpen("TOKRightDlg", [&](HWND) {
        focus = GetFocus();
        cancelLooksDefault = looksDefault(OKRightDlg->CancelBtn);
        okLooksDefault = looksDefault(OKRightDlg->OKBtn);
        pressKey(VK_RETURN);
        return true;
    });
    EXPECT_EQ(OKRightDlg->ShowModal(), 2);
    EXPECT_EQ(focus, OKRightDlg->CancelBtn);
    EXPECT_TRUE(cancelLooksDefault);
    EXPECT_FALSE(okLooksDefault);
}

TEST_F(FocusKept, TheMainWindowGivesTheFieldItsFocusBackAfterABox) {
    showMain();
    SetFocus(Form1->Edit2);
    SetWindowTextA(Form1->Edit2, "12");
    SendMessageA(Form1->Edit2, EM_SETSEL, 1, 1);
    whenOpen("TMessageForm", [](HWND) {
        pressKey(VK_RETURN);
        return true;
    });
    zarkel::ShowMessage("Done!");
    ASSERT_TRUE(actionDone());
    EXPECT_TRUE(waitFor([] { return GetFocus() == Form1->Edit2; }));
    // The caret stands where it stood: the text is not selected.
    DWORD start = 99;
    DWORD end = 99;
    SendMessageA(Form1->Edit2, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(end, 1u);
}

} // namespace
} // namespace win32_test
