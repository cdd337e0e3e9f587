// The rules of the directory list and the drive chooser above the widgets:
// opening a line or a drive through the current directory and reading it
// back, refusing the open line, a failed change, and the chooser's choice
// and change events around a pick. The file system is a fake tree in which
// the current directory moves; every table has rows in the POSIX and the
// Windows form and runs on both systems.

#include "FakeFileSystem.h"
#include "NamedCase.h"
#include "chooser/DirectoryNavigation.h"
#include "chooser/DriveChoice.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using chooser::DirectoryNavigation;
using chooser::DriveChoice;
using chooser::kPosixRules;
using chooser::kWindowsRules;
using chooser::PathRules;
using testing_support::CaseName;
using testing_support::NamedCase;
using Strings = std::vector<std::string>;

// The system's number for a directory that is not there.
constexpr int kNotThere = 2;

// A tree of directories that the current directory moves in. A bare drive
// ("D:") lands on the directory the system keeps for that drive; a directory
// outside the tree, or one of the refused ones, cannot be entered.
class TreeFileSystem final : public testing_support::FakeFileSystem {
public:
    std::map<std::string, Strings> tree; // directory -> its subdirectories
    std::map<std::string, std::string> landing;
    std::map<std::string, int> refused; // directory -> the system's error

    int setCurrentDir(const std::string& dir) override {
        calls.push_back("setCurrentDir(" + dir + ")");
        if (refused.count(dir) != 0)
            return refused.at(dir);
        const auto landed = landing.find(dir);
        const std::string target = landed == landing.end() ? dir : landed->second;
        if (tree.count(target) == 0)
            return kNotThere;
        current = target;
        return 0;
    }
    int listSubdirectories(const std::string& dir, Strings& names) override {
        names.clear();
        const auto found = tree.find(dir);
        if (found == tree.end())
            return kNotThere;
        names = found->second;
        return 0;
    }

    // The directories the program tried to enter, in order.
    Strings entered() const {
        Strings dirs;
        for (const std::string& call : calls) {
            if (call.rfind("setCurrentDir(", 0) == 0)
                dirs.push_back(call.substr(14, call.size() - 15));
        }
        return dirs;
    }
};

// What a front end is told, in order, as one log: the list's rebuilds and
// openings, the chooser's choices and change events (with where the list and
// the current directory are at that moment).
class Screen final : public DirectoryNavigation::Display, public DriveChoice::Display {
public:
    Strings log;
    const DirectoryNavigation* list = nullptr;

    std::unique_ptr<chooser::NameOrder> lineOrder() const override {
        return std::make_unique<chooser::FoldedOrder>();
    }
    void linesChanging() override { log.push_back("drop lines"); }
    void linesChanged() override { log.push_back("lines of " + list->lines().directory()); }
    void directoryOpened() override { log.push_back("opened " + list->directory()); }
    void showChosen(int index) override { log.push_back("chosen " + std::to_string(index)); }
    void raiseChange() override {
        log.push_back(list == nullptr ? "change" : "change at " + list->directory());
    }
};

// The lines' texts, each with its kind (P path, O open, S subdirectory).
Strings LineTexts(const chooser::DirectoryLines& lines) {
    Strings texts;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const chooser::LineKind kind = lines.kind(row);
        const char* mark = kind == chooser::LineKind::Path   ? "P "
                           : kind == chooser::LineKind::Open ? "O "
                                                             : "S ";
        texts.push_back(mark + std::string(lines.text(row)));
    }
    return texts;
}

// A list opened on start in a tree of the rules' form, its lines built.
class ListFixture {
public:
    ListFixture(const PathRules& rules, const std::string& start, Strings roots = {})
        : scoped(installed(start, rules)), list(screen, std::move(roots), rules) {
        screen.list = &list;
        list.update();
        screen.log.clear();
        fileSystem.calls.clear();
    }

    TreeFileSystem fileSystem;
    Screen screen;
    rtl::ScopedFileSystem scoped;
    DirectoryNavigation list;

private:
    rtl::FileSystem& installed(const std::string& start, const PathRules& rules) {
        if (rules.driveLetters) {
            fileSystem.tree = {{"C:\\", {"Users"}},
                               {"C:\\Users", {"anna", "Bob"}},
                               {"C:\\Users\\anna", {"docs"}},
                               {"C:\\Users\\anna\\docs", {}},
                               {"C:\\Users\\Bob", {}},
                               {"D:\\", {"work"}},
                               {"D:\\work", {}},
                               {"\\\\srv\\share\\", {}}};
            fileSystem.landing = {{"C:", "C:\\Users\\Bob"}, {"D:", "D:\\work"}};
        } else {
            fileSystem.tree = {{"/", {"home", "mnt"}},   {"/home", {"anna", "Bob"}},
                               {"/home/anna", {"docs"}}, {"/home/anna/docs", {}},
                               {"/home/Bob", {}},        {"/mnt", {"usb"}},
                               {"/mnt/usb", {"photos"}}, {"/mnt/usb/photos", {}}};
        }
        fileSystem.current = start;
        return fileSystem;
    }
};

// --- Opening a line ---

struct OpenLineCase : NamedCase {
    PathRules rules;
    std::string start;
    int row;
    // Where the list is afterwards; the start when nothing is opened.
    std::string opened;
};

class OpenLine : public testing::TestWithParam<OpenLineCase> {};

TEST_P(OpenLine, EntersTheLineReadsItBackAndRebuildsOrOpensNothing) {
    const OpenLineCase& c = GetParam();
    ListFixture f(c.rules, c.start);

    f.list.openLine(c.row);

    EXPECT_EQ(f.list.directory(), c.opened);
    EXPECT_EQ(f.fileSystem.current, c.opened);
    if (c.opened == c.start) {
        EXPECT_EQ(f.fileSystem.entered(), Strings{});
        EXPECT_EQ(f.screen.log, Strings{});
    } else {
        EXPECT_EQ(f.fileSystem.entered(), Strings{c.opened});
        EXPECT_EQ(f.screen.log,
                  (Strings{"drop lines", "lines of " + c.opened, "opened " + c.opened}));
        EXPECT_EQ(f.list.lines().directory(), c.opened);
    }
}

// Lines at /home/anna: 0 "/", 1 "home", 2 "anna" (open), 3 "docs".
INSTANTIATE_TEST_SUITE_P(
    Rows, OpenLine,
    testing::Values(
        OpenLineCase{{"posix subdirectory"}, kPosixRules, "/home/anna", 3, "/home/anna/docs"},
        OpenLineCase{{"posix parent"}, kPosixRules, "/home/anna", 1, "/home"},
        OpenLineCase{{"posix root"}, kPosixRules, "/home/anna", 0, "/"},
        OpenLineCase{{"posix open line"}, kPosixRules, "/home/anna", 2, "/home/anna"},
        OpenLineCase{{"posix open root line"}, kPosixRules, "/", 0, "/"},
        OpenLineCase{{"posix past the last line"}, kPosixRules, "/home/anna", 4, "/home/anna"},
        OpenLineCase{{"posix no line"}, kPosixRules, "/home/anna", -1, "/home/anna"},
        OpenLineCase{
            {"windows subdirectory"}, kWindowsRules, "C:\\Users\\anna", 3, "C:\\Users\\anna\\docs"},
        OpenLineCase{{"windows drive root"}, kWindowsRules, "C:\\Users\\anna", 0, "C:\\"},
        OpenLineCase{
            {"windows open line"}, kWindowsRules, "C:\\Users\\anna", 2, "C:\\Users\\anna"}),
    CaseName());

TEST(DirectoryNavigation, TheOpenDirectoryIsWhatTheSystemSaysAfterTheChange) {
    ListFixture f(kPosixRules, "/home");
    // A link the system resolves.
    f.fileSystem.landing["/home/link"] = "/home/anna";

    f.list.open("/home/link");

    EXPECT_EQ(f.list.directory(), "/home/anna");
    EXPECT_EQ(LineTexts(f.list.lines()), (Strings{"P /", "P home", "O anna", "S docs"}));
    EXPECT_EQ(f.screen.log, (Strings{"drop lines", "lines of /home/anna", "opened /home/anna"}));
}

TEST(DirectoryNavigation, ADirectoryThatCannotBeEnteredRaisesAndChangesNothing) {
    for (const int refusal : {kNotThere, 5}) {
        SCOPED_TRACE(refusal);
        ListFixture f(kPosixRules, "/home/anna");
        const Strings before = LineTexts(f.list.lines());
        if (refusal == kNotThere)
            f.fileSystem.tree.erase("/home/anna/docs"); // removed since the list was built
        else
            f.fileSystem.refused["/home/anna/docs"] = refusal;

        EXPECT_THROW(f.list.openLine(3), rtl::EInOutError);

        EXPECT_EQ(f.list.directory(), "/home/anna");
        EXPECT_EQ(f.fileSystem.current, "/home/anna");
        EXPECT_EQ(LineTexts(f.list.lines()), before);
        EXPECT_EQ(f.screen.log, Strings{});
    }
}

TEST(DirectoryNavigation, UpdateRebuildsTheSameDirectoryAndNeverRaises) {
    ListFixture f(kPosixRules, "/home/anna");
    f.fileSystem.tree["/home/anna"] = {"new", "docs"};

    f.list.update();
    EXPECT_EQ(LineTexts(f.list.lines()), (Strings{"P /", "P home", "O anna", "S docs", "S new"}));

    // Removed by another program: the path lines stay.
    f.fileSystem.tree.erase("/home/anna");
    f.list.update();
    EXPECT_EQ(LineTexts(f.list.lines()), (Strings{"P /", "P home", "O anna"}));

    EXPECT_EQ(f.list.directory(), "/home/anna");
    EXPECT_EQ(f.fileSystem.entered(), Strings{});
    EXPECT_EQ(f.screen.log,
              (Strings{"drop lines", "lines of /home/anna", "drop lines", "lines of /home/anna"}));
}

TEST(DirectoryNavigation, EnteringADriveOpensItsTargetUnlessTheListIsOnIt) {
    ListFixture f(kWindowsRules, "C:\\Users\\anna", {"C:\\", "D:\\"});
    EXPECT_EQ(f.list.drive(), "C:\\");

    f.list.enterDrive("C:\\", "C:");
    f.list.enterDrive("", "");
    EXPECT_EQ(f.fileSystem.entered(), Strings{});

    // The system chooses the directory of the drive.
    f.list.enterDrive("D:\\", "D:");
    EXPECT_EQ(f.fileSystem.entered(), Strings{"D:"});
    EXPECT_EQ(f.list.directory(), "D:\\work");
    EXPECT_EQ(f.list.drive(), "D:\\");
}

// --- The drive chooser and its list ---

std::vector<chooser::DriveItem> DrivesOf(const PathRules& rules) {
    const auto drive = [](char letter, const char* mountPoint) {
        rtl::DriveInfo info;
        info.letter = letter;
        info.mountPoint = mountPoint;
        return info;
    };
    if (rules.driveLetters)
        return chooser::driveItems({drive('C', "C:\\"), drive('D', "D:\\")}, rules);
    return chooser::driveItems({drive('\0', "/"), drive('\0', "/mnt/usb")}, rules);
}

// A list and a chooser linked as the main window links them.
class ChooserFixture : public ListFixture {
public:
    ChooserFixture(const PathRules& rules, const std::string& start)
        : ListFixture(rules, start), chooser(screen, DrivesOf(rules), rules) {
        chooser.chooseCurrentDrive();
        chooser.link(&list);
        screen.log.clear();
    }

    DriveChoice chooser;
};

struct PickCase : NamedCase {
    PathRules rules;
    std::string start;
    int pick;
    // What the front ends are told, from the pick on.
    Strings log;
};

class Pick : public testing::TestWithParam<PickCase> {};

TEST_P(Pick, TakesTheDriveHasTheListFollowThenRaisesTheChanges) {
    const PickCase& c = GetParam();
    ChooserFixture f(c.rules, c.start);

    f.chooser.pick(c.pick);

    EXPECT_EQ(f.screen.log, c.log);
    EXPECT_EQ(f.chooser.chosen(), c.pick);
    EXPECT_EQ(f.list.drive(), f.chooser.chosenItem()->root);
}

// What a pick of another drive tells the front ends, in order, when the list
// lands on dir: the choice, the list's rebuild, the choice once more as the
// chooser follows the list, the opening, then the two change events.
Strings Switched(int index, const std::string& dir) {
    const std::string chosen = "chosen " + std::to_string(index);
    return {chosen,          "drop lines",       "lines of " + dir, chosen,
            "opened " + dir, "change at " + dir, "change at " + dir};
}

INSTANTIATE_TEST_SUITE_P(
    Picks, Pick,
    testing::Values(
        PickCase{{"posix another drive"}, kPosixRules, "/home/anna", 1, Switched(1, "/mnt/usb")},
        PickCase{{"posix the chosen drive again"},
                 kPosixRules,
                 "/home/anna",
                 0,
                 {"change at /home/anna"}},
        PickCase{
            {"posix back to the root drive"}, kPosixRules, "/mnt/usb/photos", 0, Switched(0, "/")},
        // The system chooses the directory of the drive.
        PickCase{{"windows another drive"},
                 kWindowsRules,
                 "C:\\Users\\anna",
                 1,
                 Switched(1, "D:\\work")},
        PickCase{{"windows the chosen drive again"},
                 kWindowsRules,
                 "C:\\Users\\anna",
                 0,
                 {"change at C:\\Users\\anna"}},
        PickCase{{"windows from a share"},
                 kWindowsRules,
                 "\\\\srv\\share\\",
                 0,
                 Switched(0, "C:\\Users\\Bob")}),
    CaseName());

TEST(DriveChoice, AFailedSwitchLeavesTheNewDriveShownTheListWhereItWasAndNoChange) {
    for (const PathRules& rules : {kPosixRules, kWindowsRules}) {
        SCOPED_TRACE(rules.driveLetters ? "windows" : "posix");
        const std::string start = rules.driveLetters ? "C:\\Users\\anna" : "/home/anna";
        ChooserFixture f(rules, start);
        f.fileSystem.refused[f.chooser.items()[1].target] = 5;

        EXPECT_THROW(f.chooser.pick(1), rtl::EInOutError);

        EXPECT_EQ(f.screen.log, Strings{"chosen 1"});
        EXPECT_EQ(f.chooser.chosen(), 1);
        EXPECT_EQ(f.list.directory(), start);
        EXPECT_EQ(f.fileSystem.current, start);
    }
}

TEST(DriveChoice, StartsOnTheCurrentDriveAndFollowsTheListWithoutAChange) {
    ChooserFixture f(kWindowsRules, "C:\\Users\\anna");
    EXPECT_EQ(f.chooser.chosen(), 0);
    EXPECT_EQ(f.list.drive(), "C:\\");

    f.list.open("D:\\work");
    f.list.open("\\\\srv\\share\\");

    EXPECT_EQ(f.screen.log, (Strings{"drop lines", "lines of D:\\work", "chosen 1",
                                     "opened D:\\work", "drop lines", "lines of \\\\srv\\share\\",
                                     "chosen -1", "opened \\\\srv\\share\\"}));
    EXPECT_EQ(f.chooser.chosenItem(), nullptr);
}

TEST(DriveChoice, RaisesOneChangeWhenFirstShown) {
    ChooserFixture f(kPosixRules, "/home/anna");

    f.chooser.shown();
    f.chooser.shown();

    EXPECT_EQ(f.screen.log, Strings{"change at /home/anna"});
    EXPECT_EQ(f.fileSystem.entered(), Strings{});
}

TEST(DriveChoice, OutlivesItsListAndTheListOutlivesIt) {
    TreeFileSystem fileSystem;
    fileSystem.tree = {{"/", {"mnt"}}, {"/mnt", {"usb"}}, {"/mnt/usb", {}}};
    fileSystem.current = "/";
    const rtl::ScopedFileSystem scoped(fileSystem);
    Screen screen;
    auto chooser = std::make_unique<DriveChoice>(screen, DrivesOf(kPosixRules), kPosixRules);
    {
        DirectoryNavigation list(screen, {}, kPosixRules);
        screen.list = &list;
        chooser->link(&list);
    }
    screen.list = nullptr;
    screen.log.clear();
    // Without its list the chooser only chooses.
    chooser->pick(1);
    EXPECT_EQ(screen.log, (Strings{"chosen 1", "change", "change"}));

    DirectoryNavigation list(screen, {}, kPosixRules);
    screen.list = &list;
    chooser->link(&list);
    chooser.reset();
    screen.log.clear();
    list.open("/mnt");
    EXPECT_EQ(screen.log, (Strings{"drop lines", "lines of /mnt", "opened /mnt"}));
}

} // namespace
