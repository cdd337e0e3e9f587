// The drive chooser and the directory list in a temporary folder: the lines
// they show, opening by double-click and Enter, Update, the change events
// and a failed opening.
#include "Win32Support.h"
#include "WindowsFixture.h"
#include "forms/WindowOperations.h"
#include "rtl/CurrentDir.h"
#include "rtl/Exceptions.h"
#include "rtl/IoErrors.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace win32_test {
namespace {

std::vector<std::string> listLines(HWND list) {
    std::vector<std::string> lines;
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        // LB_GETTEXT is told no buffer size, so this array must hold the longest line and its
        // terminating null. If LB_GETCOUNT fails it gives LB_ERR, -1, and the loop does not run:
        // the result is then empty.
        char text[MAX_PATH * 2] = {};
        SendMessageA(list, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// The first row whose text equals text exactly, case included, or -1. The search runs from the
// top, so a path line comes before a subdirectory of the same name.
int rowOf(HWND list, const std::string& text) {
    const std::vector<std::string> lines = listLines(list);
    for (std::size_t row = 0; row < lines.size(); ++row) {
        if (lines[row] == text) {
            return int(row);
        }
    }
    return -1;
}

// LB_GETITEMRECT answers in the list's own client coordinates, so the point goes with a click
// posted to the list, not to the main window.
POINT rowCentre(HWND list, int row) {
    RECT rect = {};
    SendMessageA(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect));
    return centre(rect);
}

class ChooserTest : public WindowsTest {
protected:
    // WindowsTest::SetUp calls this before it creates the windows, so the list's first filling
    // finds the folders already there. They are made out of order, and the hidden folder and the
    // plain file are there to be left out of the list.
    void prepareFolder(const testing_support::TempDir& dir) override {
        dir.makeDir("beta");
        dir.makeDir("Alpha");
        dir.makeDir("gamma");
        dir.makeDir("hidden");
        SetFileAttributesA((dir.str() + "\\hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
        dir.makeFile("file");
    }

    // The base SetUp must come first, since it creates Form1. The two handles stay good until
    // TearDown destroys the windows.
    void SetUp() override {
        WindowsTest::SetUp();
        list = Form1->controlWindow("DirectoryListBox1");
        combo = Form1->controlWindow("DriveComboBox1");
        showMain();
    }

    std::string folderName() const { return m_dir.path().filename().string(); }

    HWND list = nullptr;
    HWND combo = nullptr;
};

TEST_F(ChooserTest, TheListShowsThePathTheOpenDirectoryAndItsVisibleSubdirectoriesSorted) {
    EXPECT_EQ(zarkel::WindowOperations().directory(), rtl::GetCurrentDir());
    const std::vector<std::string> lines = listLines(list);
    const int open = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    ASSERT_GE(open, 1);
    // Rows 0 to open are the path, open + 1 lines, and the three visible subdirectories follow.
    // With the open directory in row 3, that makes 7 lines. The check is fatal because the lines
    // below index into the vector.
    ASSERT_EQ(lines.size(), std::size_t(open) + 4);
    // Leaves out the drive letter, which depends on the machine; the rest of the first line must
    // be exactly the root's colon and backslash.
    EXPECT_EQ(lines[0].substr(1), ":\\");
    EXPECT_EQ(lines[std::size_t(open)], folderName());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + open + 1, lines.end()),
              (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST_F(ChooserTest, ASingleClickOnlyHighlights) {
    const int row = rowOf(list, "gamma");
    postClick(list, rowCentre(list, row));
    // The click is only posted, so the highlight is awaited first. Without that, the checks below
    // would pass before the click had been handled.
    ASSERT_TRUE(waitFor([&] { return SendMessageA(list, LB_GETCURSEL, 0, 0) == row; }));
    EXPECT_EQ(zarkel::WindowOperations().directory(), m_dir.str());
    EXPECT_EQ(rtl::GetCurrentDir(), m_dir.str());
}

TEST_F(ChooserTest, ADoubleClickOpensTheLineThroughTheCurrentDirectory) {
    postDoubleClick(list, rowCentre(list, rowOf(list, "beta")));
    const std::string beta = m_dir.str() + "\\beta";
    ASSERT_TRUE(waitFor([&] { return zarkel::WindowOperations().directory() == beta; }));
    EXPECT_EQ(rtl::GetCurrentDir(), beta);
    // beta has no subdirectories, so once open it is both the last line and the selected one.
    EXPECT_EQ(listLines(list).back(), "beta");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LRESULT(listLines(list).size() - 1));
}

TEST_F(ChooserTest, EnterOpensTheHighlightedLineAndAnAncestorOpensToo) {
    // pressKey names no window, so the list needs the focus before Enter is pressed.
    SetFocus(list);
    SendMessageA(list, LB_SETCURSEL, WPARAM(rowOf(list, "gamma")), 0);
    pressKey(VK_RETURN);
    const std::string gamma = m_dir.str() + "\\gamma";
    ASSERT_TRUE(waitFor([&] { return zarkel::WindowOperations().directory() == gamma; }));

    // The line above the open one is its parent.
    const int open = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    SendMessageA(list, LB_SETCURSEL, WPARAM(open - 1), 0);
    pressKey(VK_RETURN);
    ASSERT_TRUE(waitFor([&] { return zarkel::WindowOperations().directory() == m_dir.str(); }));
    EXPECT_EQ(rtl::GetCurrentDir(), m_dir.str());
}

TEST_F(ChooserTest, UpdateShowsANewDirectoryAndKeepsTheOpenOne) {
    m_dir.makeDir("delta");
    // The list does not follow the disk by itself: delta is missing until the update.
    EXPECT_EQ(rowOf(list, "delta"), -1);
    zarkel::WindowOperations().updateDirectoryList();
    // delta sorts between beta and gamma. Were both names missing, this would compare -1 with 0
    // and still fail.
    EXPECT_EQ(rowOf(list, "delta"), rowOf(list, "beta") + 1);
    EXPECT_EQ(zarkel::WindowOperations().directory(), m_dir.str());
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), rowOf(list, folderName()));
}

TEST_F(ChooserTest, OpeningAVanishedDirectoryShowsTheErrorBoxAndChangesNothing) {
    const int row = rowOf(list, "gamma");
    ASSERT_TRUE(RemoveDirectoryA((m_dir.str() + "\\gamma").c_str()));
    // Read after the folder is gone but before Enter, so it still holds the gamma line. The last
    // check therefore expects the failed opening to leave even that line in place.
    const std::vector<std::string> before = listLines(list);
    std::string text;
    // Set up before Enter is pressed, so that it is waiting when the box opens. It only posts the
    // click on OK, which is why the test waits for the action and then for the box to go.
    whenOpen("TErrorBox", [&](HWND box) {
        text = textOf(GetDlgItem(box, 100));
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        return true;
    });
    SendMessageA(list, LB_SETCURSEL, WPARAM(row), 0);
    SetFocus(list);
    pressKey(VK_RETURN);
    ASSERT_TRUE(waitFor([] { return actionDone(); }));
    ASSERT_TRUE(waitFor([] { return findThreadWindow("TErrorBox") == nullptr; }));
    // Not found as a file or as a path, whichever the system says.
    EXPECT_TRUE(text == rtl::ErrorBoxText(rtl::ioErrorTextFromSystem(ERROR_FILE_NOT_FOUND)) ||
                text == rtl::ErrorBoxText(rtl::ioErrorTextFromSystem(ERROR_PATH_NOT_FOUND)))
        << text;
    EXPECT_EQ(zarkel::WindowOperations().directory(), m_dir.str());
    EXPECT_EQ(rtl::GetCurrentDir(), m_dir.str());
    EXPECT_EQ(listLines(list), before);
}

TEST_F(ChooserTest, TheChooserListsTheDrivesOfTheChooserLayer) {
    const std::vector<chooser::DriveItem>& items = zarkel::startupDriveItems();
    ASSERT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), LRESULT(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        char text[256] = {};
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(text, items[i].text);
    }
}

TEST_F(ChooserTest, PickingTheChosenDriveRaisesOneChangeAnotherDriveTwo) {
    int changes = 0;
    // Replaces the handler for this test. The two controls must agree on the drive at each call,
    // also at the first of the two that another drive raises.
    Form1->DriveComboBox1->Change = [&] {
        // The list has followed before the event.
        EXPECT_EQ(Form1->DirectoryListBox1->Drive(), Form1->DriveComboBox1->Drive());
        ++changes;
    };
    const int id = GetDlgCtrlID(combo);
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE a user's pick would cause is sent
    // to the main window by hand. SendMessageA returns only when it has been handled, so changes
    // can be read straight after.
    const auto pick = [&](int index) {
        SendMessageA(combo, CB_SETCURSEL, WPARAM(index), 0);
        SendMessageA(Form1->Handle(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    };
    const int chosen = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    pick(chosen);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(zarkel::WindowOperations().directory(), m_dir.str());

    // Wine offers z: beside c:.
    const std::vector<chooser::DriveItem>& items = zarkel::startupDriveItems();
    int other = -1;
    // Without a break, the last fixed drive other than the chosen one wins. Other kinds of drive
    // are passed over.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (int(i) != chosen && items[i].kind == rtl::DriveKind::Fixed) {
            other = int(i);
        }
    }
    if (other < 0) {
        // This leaves the test here; the checks on picking the chosen drive again have already run
        // and still count.
        GTEST_SKIP() << "only one fixed drive";
    }
    changes = 0;
    pick(other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Form1->DirectoryListBox1->Drive(), items[std::size_t(other)].root);
    EXPECT_EQ(zarkel::WindowOperations().directory(), rtl::GetCurrentDir());

    // Back: the system chooses the directory of that drive.
    changes = 0;
    pick(chosen);
    EXPECT_EQ(changes, 2);
    // Compared with the current directory and not with m_dir, as returning to the drive need not
    // return to the test's folder.
    EXPECT_EQ(zarkel::WindowOperations().directory(), rtl::GetCurrentDir());
    EXPECT_EQ(Form1->DirectoryListBox1->Drive(), items[std::size_t(chosen)].root);
}

// The list's order against the locale's own comparison, also where it
// answers without asking: names that part at a digit, at a letter, at
// punctuation the comparison weighs last, at a case difference, beyond
// ASCII (code page 1252's é), one name the start of the other.
const char* const kOrderNames[] = {
    "",
    "a",
    "A",
    "a0",
    "a1",
    "a9",
    "a10",
    "a01",
    "a-1",
    "a1-",
    "a-",
    "A1",
    "a1a",
    "a1A",
    "a1b",
    "a 1",
    "a.1",
    "a1.5",
    "a1,5",
    "a'1",
    "1",
    "10",
    "9",
    "1a",
    "Dir9",
    "Dir10",
    "dir10",
    "Dir100",
    "Dir1x",
    "b1",
    "ab1",
    "a\xe9"
    "1",
    "a\xe9"
    "2",
    "\xe9"
    "1",
    "\xe9",
    "co1",
    "ch1",
    "c1",
    "cz1",
};

// Reduces a comparison's result to -1, 0 or 1: 7 gives 1 - 0 = 1, and -3 gives 0 - 1 = -1. Two
// comparisons can then be held against each other whatever the size of their results.
int sign(int value) {
    return (value > 0) - (value < 0);
}

// CompareStringA without regard to case, the bytes where it finds no
// difference.
int systemOrder(const std::string& a, const std::string& b) {
    const int result = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), int(a.size()),
                                      b.data(), int(b.size()));
    return result == 0 ? a.compare(b) : result - CSTR_EQUAL;
}

class LocaleOrderPairs : public testing::TestWithParam<const char*> {};

// One test per name, each run against the whole table, the name itself included. Each pair is thus
// compared both ways round, which also shows an order that is not symmetric.
TEST_P(LocaleOrderPairs, AgreesWithTheSystemsComparisonForEveryOtherName) {
    const zarkel::LocaleOrder order;
    const std::string a = GetParam();
    for (const char* other : kOrderNames) {
        const std::string b = other;
        EXPECT_EQ(sign(order.compare(a, b)), sign(systemOrder(a, b))) << a << " against " << b;
    }
}

// No name generator is given, so the tests are named by their index. The names themselves would
// not do: GoogleTest takes neither an empty test name nor one with punctuation.
INSTANTIATE_TEST_SUITE_P(Names, LocaleOrderPairs, testing::ValuesIn(kOrderNames));

// A folder of numbered subfolders, as the batch makes them, and a few
// others: the list shows each name once, as the system sorts them.
class NumberedFolder : public WindowsTest {
protected:
    // Makes 120 numbered folders and six others, and keeps their names for the comparison. Numbers
    // of one, two and three digits meet, as in Dir9, Dir10 and Dir100. A name added here must
    // differ from the rest by more than case, or the file system would take the two for one
    // folder.
    void prepareFolder(const testing_support::TempDir& dir) override {
        for (int i = 1; i <= 120; ++i) {
            names.push_back("Dir" + std::to_string(i));
        }
        for (const char* name : {"dir7a", "Dir-3", "Dir", "alpha", "Zeta", "Dir 5"}) {
            names.push_back(name);
        }
        for (const std::string& name : names) {
            dir.makeDir(name);
        }
    }

    std::vector<std::string> names;
};

TEST_F(NumberedFolder, TheListShowsEveryNameInTheSystemsOrder) {
    showMain();
    HWND list = Form1->controlWindow("DirectoryListBox1");
    const std::vector<std::string> lines = listLines(list);
    const int open = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    ASSERT_GE(open, 0);
    // Sorts the expected names with the system's comparison itself. As whole vectors are compared
    // below, a missing, repeated or misplaced line fails the test.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return systemOrder(a, b) < 0; });
    EXPECT_EQ(std::vector<std::string>(lines.begin() + open + 1, lines.end()), names);
}

// Built on WindowsTest because ChooserTest shows the main window in its SetUp, and the first show
// would be over before the test could count its change.
class StartupChange : public WindowsTest {};

TEST_F(StartupChange, TheChooserRaisesOneChangeWhenTheWindowFirstShows) {
    int changes = 0;
    Form1->DriveComboBox1->Change = [&] { ++changes; };
    showMain();
    EXPECT_EQ(changes, 1);
    // Hiding and showing again must leave the count at 1, so the event belongs to the first show
    // alone.
    ShowWindow(Form1->Handle(), SW_HIDE);
    Form1->showLayoutWindow(SW_SHOWNORMAL);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace win32_test
