#include "FakeFileSystem.h"
#include "NamedCase.h"
#include "Platform.h"
#include "RecordingOperations.h"
#include "ShownTexts.h"
#include "TempDir.h"
#include "creation/Creation.h"
#include "rtl/Convert.h"
#include "rtl/Exceptions.h"
#include "rtl/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

using testing_support::calls;
using testing_support::FakeFileSystem;
using testing_support::message;
using testing_support::RecordingOperations;
using testing_support::TempDir;
using Calls = std::vector<std::string>;

std::string position(int value) {
    return "setProgressPosition(" + std::to_string(value) + ")";
}

// From the reads of the range to the bar's range, for an accepted range.
const Calls kStart = {"edit2Text", "edit3Text", "showProgress",      "Delay",
                      "directory", "edit1Text", "setProgressMin(0)", "setProgressMax(100)"};
// One directory made and the bar moved to value.
Calls made(int value) {
    return {position(value), "Delay"};
}
// The end of a run that went through the range or stopped at a failure.
const Calls kFinish = {"updateDirectoryList", message(shown::kDone), position(0), "closeProgress"};
// The end of a run that met an existing directory.
const Calls kStopExisting = {"beep",
                             message(shown::kBatchNameExists),
                             position(0),
                             "closeProgress",
                             "updateDirectoryList",
                             "setEdit2Text()",
                             "setEdit3Text()",
                             "Delay"};

// The machine's file system, with a bound on the calls a run may make: the
// call past it raises, which ends the run and fails the test at once. A run
// that should have made a few directories, or none, can then never go on to
// fill the disk (a range accepted by mistake, a loop that does not end).
class BoundedFileSystem : public rtl::FileSystem {
public:
    static constexpr int kLimit = 64;

    bool directoryExists(const std::string& name) override {
        count();
        return m_real.directoryExists(name);
    }
    bool createDir(const std::string& dir) override {
        count();
        return m_real.createDir(dir);
    }
    std::string currentDir() override { return m_real.currentDir(); }
    int setCurrentDir(const std::string& dir) override { return m_real.setCurrentDir(dir); }
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override {
        return m_real.listSubdirectories(dir, names);
    }

private:
    void count() {
        if (++m_calls > kLimit)
            throw std::runtime_error("a runaway run: more than " + std::to_string(kLimit) +
                                     " file-system calls");
    }

    rtl::FileSystem& m_real = rtl::systemFileSystem();
    int m_calls = 0;
};

// Every run works in a fresh temporary directory that is both the base
// directory and the current directory, as the chooser keeps them, and
// reaches the disk through the bound above.
class Batch : public testing::Test {
protected:
    Batch() { m_ops.directoryPath = m_temp.str(); }
    void enter(const std::string& from, const std::string& to,
               const std::string& baseName = "Dir") {
        m_ops.edit1 = baseName;
        m_ops.edit2 = from;
        m_ops.edit3 = to;
    }

    TempDir m_temp;
    RecordingOperations m_ops;
    BoundedFileSystem m_bounded;
    rtl::ScopedFileSystem m_install{m_bounded};
};

struct Accepted : NamedCase {
    std::string from;
    std::string to;
    std::string baseName;
    std::vector<int> positions;
    std::set<std::string> made;
};

class BatchAccepted : public Batch, public testing::WithParamInterface<Accepted> {};

TEST_P(BatchAccepted, MakesTheWholeRangeAndSaysDone) {
    const Accepted& c = GetParam();
    enter(c.from, c.to, c.baseName);
    creation::ProcessIt(m_ops);
    Calls expected = calls({kStart});
    for (const int value : c.positions)
        expected = calls({expected, made(value)});
    EXPECT_EQ(m_ops.log, calls({expected, kFinish}));
    EXPECT_EQ(m_temp.tree(), c.made);
    // The fields keep their texts after a complete run.
    EXPECT_EQ(m_ops.edit2, c.from);
    EXPECT_EQ(m_ops.edit3, c.to);
}

INSTANTIATE_TEST_SUITE_P(
    ProcessIt, BatchAccepted,
    testing::Values(Accepted{"from_empty_to_5",
                             "",
                             "5",
                             "Dir",
                             {0, 25, 50, 75, 100},
                             {"Dir1/", "Dir2/", "Dir3/", "Dir4/", "Dir5/"}},
                    Accepted{"one_to_nine",
                             "1",
                             "9",
                             "Dir",
                             {0, 12, 25, 38, 50, 62, 75, 88, 100},
                             {"Dir1/", "Dir2/", "Dir3/", "Dir4/", "Dir5/", "Dir6/", "Dir7/",
                              "Dir8/", "Dir9/"}},
                    Accepted{"negative_numbers",
                             "-2",
                             "2",
                             "Dir",
                             {0, 25, 50, 75, 100},
                             {"Dir-2/", "Dir-1/", "Dir0/", "Dir1/", "Dir2/"}},
                    Accepted{"empty_base_name", "8", "10", "", {0, 50, 100}, {"8/", "9/", "10/"}},
                    Accepted{"space_and_hex",
                             " 7",
                             "$A",
                             "Dir",
                             {0, 33, 67, 100},
                             {"Dir7/", "Dir8/", "Dir9/", "Dir10/"}},
                    Accepted{"ends_at_largest_number",
                             "2147483646",
                             "2147483647",
                             "Dir",
                             {0, 100},
                             {"Dir2147483646/", "Dir2147483647/"}}),
    CaseName());

struct Refusal : NamedCase {
    std::string from;
    std::string to;
    const char* message;
};

class BatchRefused : public Batch, public testing::WithParamInterface<Refusal> {};

TEST_P(BatchRefused, ShowsTheMessageAndEmptiesTheRange) {
    const Refusal& c = GetParam();
    enter(c.from, c.to);
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log, (Calls{"edit2Text", "edit3Text", message(c.message), "setEdit2Text()",
                                "setEdit3Text()"}));
    EXPECT_EQ(m_ops.edit2, "");
    EXPECT_EQ(m_ops.edit3, "");
    EXPECT_TRUE(m_temp.tree().empty());
}

INSTANTIATE_TEST_SUITE_P(ProcessIt, BatchRefused,
                         testing::Values(Refusal{"both_empty", "", "", shown::kToTooSmall},
                                         Refusal{"from_empty_to_1", "", "1", shown::kToTooSmall},
                                         Refusal{"from_0_to_1", "0", "1", shown::kToTooSmall},
                                         Refusal{"to_negative", "-9", "-5", shown::kToTooSmall},
                                         Refusal{"from_3_to_3", "3", "3", shown::kToNotAboveFrom},
                                         Refusal{"from_4_to_2", "4", "2", shown::kToNotAboveFrom},
                                         Refusal{"from_largest", "2147483647", "2147483647",
                                                 shown::kToNotAboveFrom}),
                         CaseName());

struct BadNumber : NamedCase {
    std::string from;
    std::string to;
    Calls reads; // what happened before the error
    std::string typed;
};

class BatchBadNumber : public Batch, public testing::WithParamInterface<BadNumber> {};

// Against a file system that refuses every creation: a text read by mistake
// as a number (-2147483648 would start a run of 2^31 directories) then ends
// the run at its first name.
TEST_P(BatchBadNumber, RaisesTheConversionErrorWithNothingElseDone) {
    const BadNumber& c = GetParam();
    FakeFileSystem fake;
    fake.createSucceeds = false;
    rtl::ScopedFileSystem install(fake);
    enter(c.from, c.to);
    try {
        creation::ProcessIt(m_ops);
        ADD_FAILURE() << "no conversion error";
    } catch (const rtl::EConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + c.typed + "' is not a valid integer value");
    }
    EXPECT_EQ(m_ops.log, c.reads);
    EXPECT_EQ(m_ops.edit2, c.from);
    EXPECT_EQ(m_ops.edit3, c.to);
    EXPECT_EQ(fake.calls, Calls{});
}

INSTANTIATE_TEST_SUITE_P(
    ProcessIt, BatchBadNumber,
    testing::Values(
        BadNumber{"from_letters", "abc", "5", {"edit2Text"}, "abc"},
        BadNumber{"from_trailing_space", "7 ", "9", {"edit2Text"}, "7 "},
        BadNumber{"from_only_spaces", "  ", "9", {"edit2Text"}, "  "},
        BadNumber{"to_leading_tab", "1", "\t7", {"edit2Text", "edit3Text"}, "\t7"},
        BadNumber{"to_trailing_space", "", "7 ", {"edit2Text", "edit3Text"}, "7 "},
        BadNumber{"to_above_largest", "", "2147483648", {"edit2Text", "edit3Text"}, "2147483648"},
        BadNumber{"from_smallest_int32", "-2147483648", "5", {"edit2Text"}, "-2147483648"},
        BadNumber{
            "to_smallest_int32", "", "-2147483648", {"edit2Text", "edit3Text"}, "-2147483648"}),
    CaseName());

TEST_F(Batch, StopsAtAnExistingDirectoryWithABeep) {
    m_temp.makeDir("Dir3");
    enter("1", "5");
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log, calls({kStart, made(0), made(25), kStopExisting}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Dir1/", "Dir2/", "Dir3/"}));
    EXPECT_EQ(m_ops.edit2, "");
    EXPECT_EQ(m_ops.edit3, "");
}

TEST_F(Batch, ReportsAFailedCreationThenMovesTheBarAndSaysDone) {
    m_temp.makeFile("Dir3"); // not a directory, so not "existing", but in the way
    enter("1", "5");
    creation::ProcessIt(m_ops);
    EXPECT_EQ(
        m_ops.log,
        calls({kStart, made(0), made(25), {message(shown::kCouldNotCreate)}, made(50), kFinish}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Dir1/", "Dir2/", "Dir3"}));
    EXPECT_EQ(m_ops.edit2, "1");
    EXPECT_EQ(m_ops.edit3, "5");
}

TEST_F(Batch, TheWidestRangeCountsWithoutOverflow) {
    // $80000000 is the one way to type the smallest 32-bit number.
    m_temp.makeFile("Dir-2147483647");
    enter("$80000000", "2147483647");
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log,
              calls({kStart, made(0), {message(shown::kCouldNotCreate)}, made(0), kFinish}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Dir-2147483648/", "Dir-2147483647"}));
}

// The lengths of the batch's pauses, with a clock that moves one millisecond
// between two looks: each pause dispatches once per millisecond it waits.
struct Pauses : NamedCase {
    std::string existing; // a directory the run meets, or none
    std::vector<int> dispatches;
};

class BatchPauses : public Batch, public testing::WithParamInterface<Pauses> {};

TEST_P(BatchPauses, LastASecondBeforeTheFirstDirectoryAndEightMillisecondsAfterEach) {
    if (!GetParam().existing.empty())
        m_temp.makeDir(GetParam().existing);
    enter("1", "3");
    m_ops.ticks = {0xFFFFFF00u}; // the opening pause spans the wrap too
    m_ops.tickStep = 1;
    creation::ProcessIt(m_ops);
    std::vector<int> dispatches;
    bool inPause = false;
    for (const std::string& call : m_ops.log) {
        if (call == "processMessages") {
            if (!inPause)
                dispatches.push_back(0);
            ++dispatches.back();
            inPause = true;
        } else if (call != "tickCount") {
            inPause = false;
        }
    }
    EXPECT_EQ(dispatches, GetParam().dispatches);
}

INSTANTIATE_TEST_SUITE_P(ProcessIt, BatchPauses,
                         testing::Values(Pauses{"whole_range", "", {1000, 8, 8, 8}},
                                         Pauses{
                                             "stopped_at_an_existing_name", "Dir2", {1000, 8, 8}}),
                         CaseName());

TEST_F(Batch, ReadsTheBaseDirectoryAndNameAfterTheOpeningPause) {
    m_temp.makeDir("Other");
    enter("1", "2", "Old");
    m_ops.onProcessMessages[1] = [this] {
        m_ops.edit1 = "New";
        m_ops.directoryPath = m_temp.str() + "/Other";
    };
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log, calls({kStart, made(0), made(100), kFinish}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Other/", "Other/New1/", "Other/New2/"}));
}

TEST_F(Batch, OpeningAnotherDirectoryDuringALaterPauseMovesOnlyTheExistenceTest) {
    m_temp.makeDir("Base");
    m_temp.makeDir("Opened/Dir3");
    std::filesystem::current_path(m_temp.path() / "Base");
    m_ops.directoryPath = m_temp.str() + "/Base";
    enter("1", "4");
    // The pause after Dir1: the user opens another directory in the list.
    m_ops.onProcessMessages[2] = [this] {
        std::filesystem::current_path(m_temp.path() / "Opened");
        m_ops.directoryPath = m_temp.str() + "/Opened";
    };
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log, calls({kStart, made(0), made(33), kStopExisting}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Base/", "Base/Dir1/", "Base/Dir2/", "Opened/",
                                                    "Opened/Dir3/"}));
}

TEST_F(Batch, ASecondStartDuringTheOpeningPauseMakesTheRangeAndTheFirstStops) {
    enter("1", "3");
    m_ops.onProcessMessages[1] = [this] { creation::ProcessIt(m_ops); };
    creation::ProcessIt(m_ops);
    const Calls inner = calls({kStart, made(0), made(50), made(100), kFinish});
    EXPECT_EQ(
        m_ops.log,
        calls({{"edit2Text", "edit3Text", "showProgress", "tickCount", "processMessages"},
               inner,
               {"tickCount", "directory", "edit1Text", "setProgressMin(0)", "setProgressMax(100)"},
               kStopExisting}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Dir1/", "Dir2/", "Dir3/"}));
    EXPECT_EQ(m_ops.edit2, "");
    EXPECT_EQ(m_ops.edit3, "");
}

TEST_F(Batch, ASecondStartDuringALaterPauseStopsAndTheFirstCarriesOn) {
    enter("1", "3");
    // Dispatch 1 is the opening pause, 2 the pause after Dir1.
    m_ops.onProcessMessages[2] = [this] { creation::ProcessIt(m_ops); };
    creation::ProcessIt(m_ops);
    const Calls inner = calls({kStart, kStopExisting});
    EXPECT_EQ(m_ops.log, calls({kStart,
                                {position(0), "tickCount", "processMessages"},
                                inner,
                                {"tickCount"},
                                made(50),
                                made(100),
                                kFinish}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Dir1/", "Dir2/", "Dir3/"}));
    // The inner run emptied the range; the outer one read it before.
    EXPECT_EQ(m_ops.edit2, "");
    EXPECT_EQ(m_ops.edit3, "");
}

TEST_F(Batch, ANewDirectoryMadeDuringAPauseIsMetByTheRun) {
    enter("1", "3");
    m_ops.dialogName = "Dir3";
    // The pause after Dir1: "NEW..." makes Dir3 and ends inside it.
    m_ops.onProcessMessages[2] = [this] { creation::BaseDirClick(m_ops); };
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log,
              calls({kStart,
                     {position(0), "tickCount", "processMessages"},
                     {"showNewDirDialog", "newDirName", "directory", "updateDirectoryList"},
                     {"tickCount"},
                     made(50),
                     kStopExisting}));
    EXPECT_EQ(m_temp.tree(), (std::set<std::string>{"Dir1/", "Dir2/", "Dir3/"}));
    EXPECT_EQ(m_ops.edit2, "");
    EXPECT_EQ(m_ops.edit3, "");
}

TEST_F(Batch, WithoutABaseDirectoryReportsTheFailureAndSaysDone) {
    m_ops.directoryPath = "";
    enter("1", "3");
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log, calls({kStart, {message(shown::kCouldNotCreate)}, made(0), kFinish}));
    EXPECT_TRUE(m_temp.tree().empty());
    EXPECT_EQ(m_ops.edit2, "1");
    EXPECT_EQ(m_ops.edit3, "3");
}

TEST_F(Batch, TheOpeningPauseSurvivesTheWrapOfTheTickCounter) {
    enter("1", "2");
    m_ops.ticks = {0xFFFFFE00u, 0xFFFFFF00u, 0x000001E7u, 0x000001E8u};
    creation::ProcessIt(m_ops);
    EXPECT_EQ(m_ops.log,
              calls({{"edit2Text", "edit3Text", "showProgress", "tickCount", "processMessages",
                      "tickCount", "processMessages", "tickCount", "processMessages", "tickCount",
                      "directory", "edit1Text", "setProgressMin(0)", "setProgressMax(100)"},
                     made(0),
                     made(100),
                     kFinish}));
}

TEST(BatchAtARoot, MakesTheDirectoriesDirectlyInTheRoot) {
    FakeFileSystem fake;
    rtl::ScopedFileSystem install(fake);
    RecordingOperations ops;
    ops.directoryPath = testing_support::SystemPath("/");
    ops.edit1 = "Dir";
    ops.edit3 = "2";
    creation::ProcessIt(ops);
    const std::string root = ops.directoryPath; // "/" or "C:\\"
    EXPECT_EQ(fake.calls, (Calls{"directoryExists(Dir1)", "createDir(" + root + "Dir1)",
                                 "directoryExists(Dir2)", "createDir(" + root + "Dir2)"}));
    EXPECT_EQ(ops.log, calls({kStart, made(0), made(100), kFinish}));
}

struct OwnPlace : NamedCase {
    std::set<std::string> directories; // what the existence test finds
    Calls fileSystem;                  // what reached the file system
    Calls end;                         // the log after the bar's range
};

class BatchNameBeginningWithSeparator : public testing::TestWithParam<OwnPlace> {};

// Base name /Dir: the numbered names are absolute, so their existence is
// tested at the root as typed, and none is made in the base instead.
TEST_P(BatchNameBeginningWithSeparator, IsTestedAsTypedAndNeverMadeInTheBase) {
    FakeFileSystem fake;
    fake.directories = GetParam().directories;
    rtl::ScopedFileSystem install(fake);
    RecordingOperations ops;
    ops.directoryPath = "/work";
    ops.edit1 = "/Dir";
    ops.edit2 = "1";
    ops.edit3 = "3";
    creation::ProcessIt(ops);
    EXPECT_EQ(fake.calls, GetParam().fileSystem);
    EXPECT_EQ(ops.log, calls({kStart, GetParam().end}));
}

INSTANTIATE_TEST_SUITE_P(
    ProcessIt, BatchNameBeginningWithSeparator,
    testing::Values(OwnPlace{"absent_could_not_create",
                             {"/work"},
                             {"directoryExists(/Dir1)"},
                             calls({{message(shown::kCouldNotCreate)}, made(0), kFinish})},
                    OwnPlace{"present_at_the_root",
                             {"/work", "/Dir1"},
                             {"directoryExists(/Dir1)"},
                             kStopExisting}),
    CaseName());

struct Wait : NamedCase {
    std::int32_t ms;
    std::deque<std::uint32_t> ticks;
    int dispatches;
};

class DelayFor : public testing::TestWithParam<Wait> {};

TEST_P(DelayFor, DispatchesUntilTheSignedDifferenceReachesTheWait) {
    RecordingOperations ops;
    ops.ticks = GetParam().ticks;
    ops.tickStep = 0; // past the script the clock stands still
    creation::Delay(ops, GetParam().ms);
    Calls expected = {"tickCount"};
    for (int n = 0; n < GetParam().dispatches; ++n)
        expected = calls({expected, {"processMessages", "tickCount"}});
    EXPECT_EQ(ops.log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Delay, DelayFor,
    testing::Values(Wait{"zero_wait_without_time_passing", 0, {500, 500}, 1},
                    Wait{"negative_wait", -5, {500, 500}, 1},
                    Wait{"reached_exactly", 8, {100, 104, 108}, 2},
                    Wait{"passed_at_once", 8, {100, 5000}, 1},
                    Wait{"full_second", 1000, {0, 400, 999, 1000}, 3},
                    Wait{"across_the_wrap", 16, {0xFFFFFFF0u, 0xFFFFFFF8u, 0x00000002u}, 2},
                    // Read unsigned, 50 - 100 would count as long past.
                    Wait{"counter_steps_back", 8, {100, 50, 107, 108}, 3},
                    Wait{"longest_wait", INT32_MAX, {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}, 2}),
    CaseName());

} // namespace
