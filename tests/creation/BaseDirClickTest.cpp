/*
 * Checks creation::BaseDirClick, which shows the new-directory dialog, reads the name, tests
 * whether it exists and, if not, makes it under the base directory. RecordingOperations plays the
 * dialog and logs the calls, and each test compares that log in exact order. The first suite works
 * on a real temporary tree and also compares what is left there. The other two install a
 * FakeFileSystem, one to see which path gets tested, the other to raise exceptions at chosen
 * steps.
 */
#include "FakeFileSystem.h"
#include "NamedCase.h"
#include "RecordingOperations.h"
#include "ShownTexts.h"
#include "TempDir.h"
#include "creation/Creation.h"
#include "rtl/Exceptions.h"
#include "rtl/FileSystem.h"
#include "rtl/IoErrors.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <new>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

using testing_support::FakeFileSystem;
using testing_support::message;
using testing_support::RecordingOperations;
using testing_support::TempDir;
using Calls = std::vector<std::string>;

struct OnDisk : NamedCase {
    // Just mrOk leads on to reading the name; mrCancel and 0 both end after the dialog, even with
    // a usable name filled in.
    int dialogResult;
    std::string name;
    std::vector<std::string> dirs;  // inside the base directory Work, made first
    std::vector<std::string> files; // likewise
    Calls log;
    // Directories end in a slash and files do not, so Work/Dir7 and Work/Dir7/ tell a file from a
    // directory.
    std::set<std::string> after; // the whole temporary tree afterwards
};

// The base directory is Work inside a fresh temporary directory, and also
// the current directory, so that a directory made beside it would show.
class NewDirectory : public testing::TestWithParam<OnDisk> {
protected:
    TempDir m_temp;
};

TEST_P(NewDirectory, AsksForANameAndMakesIt) {
    const OnDisk& c = GetParam();
    m_temp.makeDir("Work");
    // Directories come before files, so that a case can put a file inside one of them.
    for (const auto& dir : c.dirs)
        m_temp.makeDir("Work/" + dir);
    for (const auto& file : c.files)
        m_temp.makeFile("Work/" + file);
    // The existence test gets the name as typed, not joined to the base, so "Old" is found only
    // while Work is the current directory.
    std::filesystem::current_path(m_temp.path() / "Work");
    RecordingOperations ops;
    ops.directoryPath = m_temp.str() + "/Work";
    ops.dialogResult = c.dialogResult;
    ops.dialogName = c.name;
    creation::BaseDirClick(ops);
    EXPECT_EQ(ops.log, c.log);
    EXPECT_EQ(m_temp.tree(), c.after);
}

// The base directory is read after the existence test, so "directory" in a log shows that the
// click got past that test.
const Calls kMade = {"showNewDirDialog", "newDirName", "directory", "updateDirectoryList"};
// A refused creation still refreshes the list, after the message. A file called Dir7 ends up here:
// it does not count as an existing directory, so creation is tried and fails.
const Calls kNotMade = {"showNewDirDialog", "newDirName", "directory",
                        message(shown::kCouldNotCreate), "updateDirectoryList"};

// Only one level is made per click: "A/B" succeeds when Work/A is there and is refused, leaving
// Work empty, when it is not.
INSTANTIATE_TEST_SUITE_P(
    BaseDirClick, NewDirectory,
    testing::Values(
        OnDisk{"ok_new_name", creation::mrOk, "Fresh", {}, {}, kMade, {"Work/", "Work/Fresh/"}},
        OnDisk{"cancel", creation::mrCancel, "Fresh", {}, {}, {"showNewDirDialog"}, {"Work/"}},
        OnDisk{"closed_otherwise", 0, "Fresh", {}, {}, {"showNewDirDialog"}, {"Work/"}},
        OnDisk{"existing_directory",
               creation::mrOk,
               "Old",
               {"Old"},
               {},
               {"showNewDirDialog", "newDirName", "beep", message(shown::kNewNameExists)},
               {"Work/", "Work/Old/"}},
        OnDisk{"empty_name", creation::mrOk, "", {}, {}, kNotMade, {"Work/"}},
        OnDisk{"parent_missing", creation::mrOk, "A/B", {}, {}, kNotMade, {"Work/"}},
        OnDisk{"nested_with_parent",
               creation::mrOk,
               "A/B",
               {"A"},
               {},
               kMade,
               {"Work/", "Work/A/", "Work/A/B/"}},
        // A file of that name: refused, and nothing is made beside the base
        // directory either, as the name joined to it without the separator
        // (WorkDir7) would be.
        OnDisk{"file_of_that_name",
               creation::mrOk,
               "Dir7",
               {},
               {"Dir7"},
               kNotMade,
               {"Work/", "Work/Dir7"}},
        // Passed on as typed: ".." leads out of the base directory.
        OnDisk{
            "name_climbing_out", creation::mrOk, "../Beside", {}, {}, kMade, {"Work/", "Beside/"}}),
    CaseName());

struct OwnPlace : NamedCase {
    std::string name;
    // Absolute paths, matched against the typed name, so "/work/Fresh" does not make "/Fresh"
    // exist.
    std::set<std::string> directories; // what the existence test finds
    Calls fileSystem;                  // what reached the file system
    Calls log;
};

class NewDirectoryBeginningWithSeparator : public testing::TestWithParam<OwnPlace> {};

// A name that begins with the separator stands for a place of its own, from
// the root: that place is what is tested, and nothing is made in the base
// directory.
TEST_P(NewDirectoryBeginningWithSeparator, IsTestedAsTypedAndNeverMadeInTheBase) {
    FakeFileSystem fake;
    fake.directories = GetParam().directories;
    // Declared after fake and therefore destroyed before it, so the installed file system never
    // outlives the object behind it.
    rtl::ScopedFileSystem install(fake);
    RecordingOperations ops;
    // No dialogResult is set here: the cases rely on the default acting as mrOk, since their logs
    // go on to newDirName.
    ops.directoryPath = "/work";
    ops.dialogName = GetParam().name;
    creation::BaseDirClick(ops);
    // The log alone cannot show a creation attempt that failed; here one would add a createDir
    // entry after the directoryExists one.
    EXPECT_EQ(fake.calls, GetParam().fileSystem);
    EXPECT_EQ(ops.log, GetParam().log);
}

// An existing name ends the click after the message: the base directory is not read and the list
// is not refreshed.
const Calls kExists = {"showNewDirDialog", "newDirName", "beep", message(shown::kNewNameExists)};

// With "/Fresh" typed and only "/work/Fresh" present, a test of the joined path would give
// kExists; kNotMade shows that the root path was the one tested.
INSTANTIATE_TEST_SUITE_P(
    BaseDirClick, NewDirectoryBeginningWithSeparator,
    testing::Values(OwnPlace{"absent", "/Fresh", {"/work"}, {"directoryExists(/Fresh)"}, kNotMade},
                    // An existing directory from the root is reported as there.
                    OwnPlace{
                        "present", "/tmp", {"/work", "/tmp"}, {"directoryExists(/tmp)"}, kExists},
                    OwnPlace{"lone_separator", "/", {"/"}, {"directoryExists(/)"}, kExists},
                    OwnPlace{"present_only_in_the_base",
                             "/Fresh",
                             {"/work", "/work/Fresh"},
                             {"directoryExists(/Fresh)"},
                             kNotMade}),
    CaseName());

struct Fault : NamedCase {
    // Sets up the one step that raises; the exception itself comes later, inside BaseDirClick.
    std::function<void(FakeFileSystem&, RecordingOperations&)> arrange;
    Calls log;
};

class NewDirectoryFault : public testing::TestWithParam<Fault> {};

TEST_P(NewDirectoryFault, ShowsUnexpectedErrorAndRefreshes) {
    FakeFileSystem fake;
    rtl::ScopedFileSystem install(fake);
    RecordingOperations ops;
    ops.directoryPath = "/work";
    ops.dialogName = "Dir7";
    // Runs after the common setup, so a case can override any of it, and before the click that
    // triggers the fault.
    GetParam().arrange(fake, ops);
    creation::BaseDirClick(ops);
    EXPECT_EQ(ops.log, GetParam().log);
}

INSTANTIATE_TEST_SUITE_P(
    BaseDirClick, NewDirectoryFault,
    testing::Values(Fault{"existence_test_raises",
                          [](FakeFileSystem& fake, RecordingOperations&) {
                              // Raised before the base directory is read, hence no "directory" in
                              // the expected log.
                              fake.onDirectoryExists = [] {
                                  throw rtl::EInOutError(rtl::kFileAccessDenied);
                              };
                          },
                          {"showNewDirDialog", "newDirName", message(shown::kUnexpectedError),
                           "updateDirectoryList"}},
                    Fault{"creation_raises",
                          [](FakeFileSystem& fake, RecordingOperations&) {
                              // Not one of the rtl exceptions, so the handler must catch more than
                              // EInOutError. The message is the unexpected-error one, not
                              // kCouldNotCreate.
                              fake.onCreateDir = [] { throw std::bad_alloc(); };
                          },
                          {"showNewDirDialog", "newDirName", "directory",
                           message(shown::kUnexpectedError), "updateDirectoryList"}},
                    Fault{"name_read_raises",
                          [](FakeFileSystem&, RecordingOperations& ops) {
                              // RecordingOperations logs a call before raising on it, so
                              // newDirName still appears in the expected log.
                              ops.raiseOn = "newDirName";
                          },
                          {"showNewDirDialog", "newDirName", message(shown::kUnexpectedError),
                           "updateDirectoryList"}},
                    Fault{"existing_message_raises",
                          [](FakeFileSystem& fake, RecordingOperations& ops) {
                              // The bare name, without "/work", because that is what the existence
                              // test receives; it leads the click to the message that raises.
                              fake.directories = {"Dir7"};
                              // Without a fault this path ends with no refresh; the exception adds
                              // both the second message and updateDirectoryList.
                              ops.raiseOn = message(shown::kNewNameExists);
                          },
                          {"showNewDirDialog", "newDirName", "beep", message(shown::kNewNameExists),
                           message(shown::kUnexpectedError), "updateDirectoryList"}}),
    CaseName());

} // namespace
