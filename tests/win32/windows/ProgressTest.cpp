// The progress window: shown active and on top, off the top while a box is
// open, only hidden by a close request, hidden with the minimised main
// window.
#include "NamedCase.h"
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "forms/WindowOperations.h"
#include "win32/Dialogs.h"

#include <commctrl.h>

namespace win32_test {
namespace {

bool topMost(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

class ProgressTest : public WindowsTest {};

TEST_F(ProgressTest, ShowMakesItActiveAndTopMostCloseHidesIt) {
    showMain();
    Form2->Show();
    EXPECT_TRUE(IsWindowVisible(Form2->Handle()));
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form2->Handle(); }));
    EXPECT_EQ(GetFocus(), Form2->Handle());
    EXPECT_TRUE(topMost(Form2->Handle()));
    Form2->Close();
    EXPECT_FALSE(IsWindowVisible(Form2->Handle()));
    EXPECT_TRUE(waitFor([] { return GetActiveWindow() == Form1->Handle(); }));
}

TEST_F(ProgressTest, ItLeavesTheTopWhileABoxIsOpen) {
    showMain();
    Form2->Show();
    bool topWhileOpen = true;
    whenOpen("TMessageForm", [&](HWND) {
        topWhileOpen = topMost(Form2->Handle());
        pressKey(VK_RETURN);
        return true;
    });
    zarkel::ShowMessage("Done!");
    EXPECT_FALSE(topWhileOpen);
    // Back on top once the program is the active one again.
    EXPECT_TRUE(waitFor([] { return topMost(Form2->Handle()); }));
}

TEST_F(ProgressTest, ACloseRequestOnlyHidesItAndTheBarKeepsItsSettings) {
    showMain();
    zarkel::WindowOperations().setProgressMin(0);
    zarkel::WindowOperations().setProgressMax(100);
    zarkel::WindowOperations().setProgressPosition(38);
    Form2->Show();
    PostMessageA(Form2->Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitFor([] { return !IsWindowVisible(Form2->Handle()); }));
    EXPECT_TRUE(IsWindow(Form2->Handle()));
    EXPECT_EQ(SendMessageA(Form2->ProgressBar1, PBM_GETPOS, 0, 0), 38);
    EXPECT_EQ(SendMessageA(Form2->ProgressBar1, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageA(Form2->ProgressBar1, PBM_GETRANGE, FALSE, 0), 100);
}

// Restores the main window and waits until the progress window is shown
// again. The window manager answers a minimise late: its word that the
// window is iconic may come after the restore and minimise it once more,
// as a user's second minimise would; the restore is then asked again.
bool restoreMainAndWaitForProgress() {
    ShowWindow(Form1->Handle(), SW_RESTORE);
    return waitFor([] {
        if (IsIconic(Form1->Handle())) {
            ShowWindow(Form1->Handle(), SW_RESTORE);
        }
        return !IsIconic(Form1->Handle()) && IsWindowVisible(Form2->Handle());
    });
}

TEST_F(ProgressTest, ItHidesWithTheMinimisedMainWindowAndComesBack) {
    showMain();
    Form2->Show();
    ShowWindow(Form1->Handle(), SW_MINIMIZE);
    ASSERT_TRUE(waitFor([] { return !IsWindowVisible(Form2->Handle()); }));
    EXPECT_TRUE(restoreMainAndWaitForProgress());
}

// What the system tells the main window when it is minimised and then
// restored to the state it had before: normal, or maximised, as the program
// started maximised is restored.
struct RestoredAs : testing_support::NamedCase {
    WPARAM sizeType;
};

const RestoredAs kRestoredAs[] = {
    {{"normal"}, SIZE_RESTORED},
    {{"maximised"}, SIZE_MAXIMIZED},
};

class ProgressRestoredWithTheMainWindow : public ProgressTest,
                                          public testing::WithParamInterface<RestoredAs> {};

TEST_P(ProgressRestoredWithTheMainWindow, ComesBackWhateverTheStateRestored) {
    showMain();
    Form2->Show();
    SendMessageA(Form1->Handle(), WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_FALSE(IsWindowVisible(Form2->Handle()));
    RECT client = {};
    GetClientRect(Form1->Handle(), &client);
    SendMessageA(Form1->Handle(), WM_SIZE, GetParam().sizeType,
                 MAKELPARAM(client.right, client.bottom));
    EXPECT_TRUE(IsWindowVisible(Form2->Handle()));
}

INSTANTIATE_TEST_SUITE_P(Win32, ProgressRestoredWithTheMainWindow, testing::ValuesIn(kRestoredAs),
                         testing_support::CaseName());

TEST_F(ProgressTest, AClosedWindowStaysHiddenWhenTheMainWindowIsRestored) {
    showMain();
    Form2->Show();
    ShowWindow(Form1->Handle(), SW_MINIMIZE);
    ASSERT_TRUE(waitFor([] { return !IsWindowVisible(Form2->Handle()); }));
    // The run ended while the program was minimised.
    Form2->Close();
    ShowWindow(Form1->Handle(), SW_RESTORE);
    pump();
    EXPECT_FALSE(IsWindowVisible(Form2->Handle()));
}

} // namespace
} // namespace win32_test
