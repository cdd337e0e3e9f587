// The new-directory dialog: its results, the focus it gives and keeps, the
// field's caret and selection.
#include "Win32Support.h"
#include "WindowsFixture.h"

#include <functional>
#include <string>

namespace win32_test {
namespace {

struct ResultCase {
    const char* tag;
    // Done inside the open dialog; closes it.
    std::function<void(TOKRightDlg&)> act;
    int expected;
};

class DialogResult : public WindowsTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(DialogResult, ClosesWithItsModalResult) {
    showMain();
    bool mainDisabled = false;
    whenOpen("TOKRightDlg", [&](HWND) {
        mainDisabled = !IsWindowEnabled(Form1->Handle());
        GetParam().act(*OKRightDlg);
        return true;
    });
    EXPECT_EQ(OKRightDlg->ShowModal(), GetParam().expected);
    EXPECT_TRUE(actionDone());
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));
    EXPECT_FALSE(IsWindowVisible(OKRightDlg->Handle()));
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
}

void clickButton(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Win32, DialogResult,
    testing::Values(
        ResultCase{"OkClicked", [](TOKRightDlg& d) { clickButton(d.OKBtn); }, 1},
        ResultCase{"CancelClicked", [](TOKRightDlg& d) { clickButton(d.CancelBtn); }, 2},
        // The first time the focus is on "OK".
        ResultCase{"EnterAtOnce", [](TOKRightDlg&) { pressKey(VK_RETURN); }, 1},
        ResultCase{"EnterOnTheField",
                   [](TOKRightDlg& d) {
                       SetFocus(d.Edit1);
                       pressKey(VK_RETURN);
                   },
                   1},
        ResultCase{"EnterOnCancel",
                   [](TOKRightDlg& d) {
                       SetFocus(d.CancelBtn);
                       pressKey(VK_RETURN);
                   },
                   2},
        ResultCase{"EscOnTheField",
                   [](TOKRightDlg& d) {
                       SetFocus(d.Edit1);
                       pressKey(VK_ESCAPE);
                   },
                   2},
        ResultCase{"EscOnOk", [](TOKRightDlg&) { pressKey(VK_ESCAPE); }, 2},
        ResultCase{"CloseRequest", [](TOKRightDlg& d) { PostMessageA(d.Handle(), WM_CLOSE, 0, 0); },
                   2}),
    [](const testing::TestParamInfo<ResultCase>& info) { return std::string(info.param.tag); });

class DialogFocus : public WindowsTest {};

TEST_F(DialogFocus, OkFirstThenTheFieldWithItsCaretKept) {
    showMain();
    HWND firstFocus = nullptr;
    whenOpen("TOKRightDlg", [&](HWND) {
        firstFocus = GetFocus();
        // Typed into the field: the caret stands at the end.
        SetFocus(OKRightDlg->Edit1);
        typeNewName("abc");
        SendMessageA(OKRightDlg->Edit1, EM_SETSEL, 3, 3);
        pressKey(VK_RETURN);
        return true;
    });
    ASSERT_EQ(OKRightDlg->ShowModal(), 1);
    EXPECT_EQ(firstFocus, OKRightDlg->OKBtn);
    EXPECT_EQ(OKRightDlg->edit1Text(), "abc");

    HWND secondFocus = nullptr;
    DWORD start = 99;
    DWORD end = 99;
    whenOpen("TOKRightDlg", [&](HWND) {
        secondFocus = GetFocus();
        SendMessageA(OKRightDlg->Edit1, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        pressKey(VK_ESCAPE);
        return true;
    });
    ASSERT_EQ(OKRightDlg->ShowModal(), 2);
    EXPECT_EQ(secondFocus, OKRightDlg->Edit1);
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
}

TEST_F(DialogFocus, AFieldReachedWithTabHasItsWholeTextSelected) {
    showMain();
    typeNewName("name");
    SendMessageA(OKRightDlg->Edit1, EM_SETSEL, 1, 1);
    int step = 0;
    DWORD start = 99;
    DWORD end = 99;
    whenOpen("TOKRightDlg", [&](HWND) {
        // OK, Tab to Cancel, Tab to the field.
        if (step < 2) {
            if (GetFocus() == (step == 0 ? OKRightDlg->OKBtn : OKRightDlg->CancelBtn)) {
                pressKey(VK_TAB);
                ++step;
            }
            return false;
        }
        if (GetFocus() != OKRightDlg->Edit1) {
            return false;
        }
        SendMessageA(OKRightDlg->Edit1, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        pressKey(VK_ESCAPE);
        return true;
    });
    ASSERT_EQ(OKRightDlg->ShowModal(), 2);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
}

TEST_F(DialogFocus, TheDialogOpensCentredTheFirstTime) {
    showMain();
    RECT outer = {};
    whenOpen("TOKRightDlg", [&](HWND dialog) {
        outer = shownRect(dialog);
        pressKey(VK_ESCAPE);
        return true;
    });
    OKRightDlg->ShowModal();
    // The dialog is 140 x 60 inside a tool window's frame, whose size is
    // the system's, and centred on the screen.
    expectClientSize(OKRightDlg->Handle(), outer, 140, 60);
    expectCentred(outer);
}

} // namespace
} // namespace win32_test
