// The model behind the drive chooser and the directory list: path rules,
// drive items, the lines of an open directory and their order. Every table
// has rows in the Windows form (drive roots, backslashes; some of them in the
// Japanese code page 932) and in the POSIX form, and all of them run on both
// systems: the file system is a fake.

#include "CodePage932.h"
#include "NamedCase.h"
#include "chooser/DirectoryLines.h"
#include "chooser/DriveItems.h"
#include "chooser/NameOrder.h"
#include "chooser/PathRules.h"
#include "rtl/FileSystem.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::CaseName;
using testing_support::NamedCase;

using chooser::kPosixRules;
using chooser::kWindowsRules;
using chooser::LineKind;
using chooser::PathRules;
using testing_support::kA;
using testing_support::kDeetaHyo;
using testing_support::kHyo;
using testing_support::kSofuto;

// Windows in the Japanese code page 932, whose double-byte characters may
// end in the backslash's byte (表 is 95 5C, ソ is 83 5C).
constexpr PathRules kWindows932Rules{'\\', true, testing_support::isCp932LeadByte};

const char* RulesName(const PathRules& rules) {
    if (rules.leadByte != nullptr)
        return "windows932";
    return rules.driveLetters ? "windows" : "posix";
}

// Names a case that holds for one platform's rules by the rules and its tag
// ("posix_deep").
struct RulesCaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseName::identifier(std::string(RulesName(info.param.rules)) + "_" +
                                    info.param.tag);
    }
};

// --- Path rules ---

struct RootCase {
    const char* tag;
    PathRules rules;
    std::string path;
    std::string root;
    char letter;
};

void PrintTo(const RootCase& c, std::ostream* os) {
    *os << c.tag << " (" << RulesName(c.rules) << ")";
}

class RootOf : public testing::TestWithParam<RootCase> {};

TEST_P(RootOf, FindsTheRootAndTheDriveLetter) {
    const RootCase& c = GetParam();
    EXPECT_EQ(chooser::rootOf(c.path, c.rules), c.root);
    EXPECT_EQ(chooser::driveLetterOf(c.path, c.rules), c.letter);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RootOf,
    testing::Values(
        RootCase{"posix root", kPosixRules, "/", "/", '\0'},
        RootCase{"posix deep", kPosixRules, "/home/anna", "/", '\0'},
        RootCase{"posix relative", kPosixRules, "home", "", '\0'},
        RootCase{"posix drive-like name", kPosixRules, "C:\\x", "", '\0'},
        RootCase{"drive root", kWindowsRules, "C:\\", "C:\\", 'C'},
        RootCase{"lower-case letter", kWindowsRules, "d:\\Data", "d:\\", 'D'},
        RootCase{"bare letter", kWindowsRules, "E:", "", 'E'},
        RootCase{"network share", kWindowsRules, "\\\\srv\\share\\docs", "\\\\srv\\share\\", '\0'},
        RootCase{"network share root", kWindowsRules, "\\\\srv\\share", "\\\\srv\\share", '\0'},
        RootCase{"server alone", kWindowsRules, "\\\\srv", "", '\0'},
        RootCase{"windows relative", kWindowsRules, "Data\\x", "", '\0'},
        RootCase{"drive root", kWindows932Rules, "C:\\" + kDeetaHyo, "C:\\", 'C'},
        // The server's name ends in 表 (95 5C), the share's holds ソ (83 5C).
        RootCase{"network share", kWindows932Rules, "\\\\" + kHyo + "\\" + kSofuto + "\\x",
                 "\\\\" + kHyo + "\\" + kSofuto + "\\", '\0'}),
    RulesCaseName());

struct JoinCase {
    PathRules rules;
    std::string dir;
    std::string name;
    std::string path;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << RulesName(c.rules) << " " << c.dir << " + " << c.name;
}

class ChildPath : public testing::TestWithParam<JoinCase> {};

TEST_P(ChildPath, PutsOneSeparatorBetween) {
    EXPECT_EQ(chooser::childPath(GetParam().dir, GetParam().name, GetParam().rules),
              GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Joins, ChildPath,
    testing::Values(JoinCase{kPosixRules, "/", "tmp", "/tmp"},
                    JoinCase{kPosixRules, "/home", "anna", "/home/anna"},
                    JoinCase{kPosixRules, "/a\\b", "c", "/a\\b/c"},
                    JoinCase{kWindowsRules, "C:\\", "Temp", "C:\\Temp"},
                    JoinCase{kWindowsRules, "C:\\Temp", "x y", "C:\\Temp\\x y"},
                    JoinCase{kWindowsRules, "\\\\srv\\share\\", "d", "\\\\srv\\share\\d"},
                    // データ表 ends in 5C, yet no separator.
                    JoinCase{kWindows932Rules, "C:\\" + kDeetaHyo, kHyo + "1",
                             "C:\\" + kDeetaHyo + "\\" + kHyo + "1"},
                    JoinCase{kWindows932Rules, "C:\\", kSofuto, "C:\\" + kSofuto}));

// --- Lines of an open directory, on a file system of fixed answers ---

// Answers listSubdirectories from a table; a directory missing from it
// cannot be read. Nothing else is asked of it.
class TableFileSystem final : public rtl::FileSystem {
public:
    std::map<std::string, std::vector<std::string>> dirs;
    int missingError = 2;
    std::vector<std::string> listed;

    bool directoryExists(const std::string& name) override { return dirs.count(name) != 0; }
    bool createDir(const std::string&) override { return false; }
    std::string currentDir() override { return {}; }
    int setCurrentDir(const std::string&) override { return missingError; }
    int listSubdirectories(const std::string& dir, std::vector<std::string>& names) override {
        listed.push_back(dir);
        names.clear();
        const auto found = dirs.find(dir);
        if (found == dirs.end())
            return missingError;
        names = found->second;
        return 0;
    }
};

struct Line {
    LineKind kind;
    int level;
    std::string text;
    std::string path;

    bool operator==(const Line& other) const {
        return kind == other.kind && level == other.level && text == other.text &&
               path == other.path;
    }
};

void PrintTo(const Line& line, std::ostream* os) {
    const char* kind = line.kind == LineKind::Path ? "P" : line.kind == LineKind::Open ? "O" : "S";
    *os << kind << line.level << " '" << line.text << "' -> '" << line.path << "'";
}

std::vector<Line> LinesOf(const chooser::DirectoryLines& lines) {
    std::vector<Line> out;
    for (std::size_t row = 0; row < lines.size(); ++row)
        out.push_back(
            {lines.kind(row), lines.level(row), std::string(lines.text(row)), lines.path(row)});
    return out;
}

struct LinesCase {
    const char* tag;
    PathRules rules;
    std::string dir;
    std::vector<std::string> subdirectories; // as the system lists them
    std::vector<Line> expected;
    int openRow;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.tag << " (" << RulesName(c.rules) << ")";
}

class DirectoryLines : public testing::TestWithParam<LinesCase> {};

TEST_P(DirectoryLines, ShowsRootPathOpenAndSortedSubdirectories) {
    const LinesCase& c = GetParam();
    TableFileSystem fileSystem;
    if (!c.subdirectories.empty() || c.openRow >= 0)
        fileSystem.dirs[c.dir] = c.subdirectories;
    const rtl::ScopedFileSystem scoped(fileSystem);
    chooser::DirectoryLines lines(c.rules);
    const chooser::FoldedOrder order;

    EXPECT_EQ(lines.build(c.dir, order), 0);

    EXPECT_EQ(LinesOf(lines), c.expected);
    EXPECT_EQ(lines.openRow(), c.openRow);
    EXPECT_EQ(lines.directory(), c.dir);
}

constexpr LineKind P = LineKind::Path;
constexpr LineKind O = LineKind::Open;
constexpr LineKind S = LineKind::Subdirectory;

INSTANTIATE_TEST_SUITE_P(
    OpenDirectories, DirectoryLines,
    testing::Values(LinesCase{"nested with subdirectories",
                              kPosixRules,
                              "/home/anna",
                              {"src", "Bin", "doc"},
                              {{P, 0, "/", "/"},
                               {P, 1, "home", "/home"},
                               {O, 2, "anna", "/home/anna"},
                               {S, 3, "Bin", "/home/anna/Bin"},
                               {S, 3, "doc", "/home/anna/doc"},
                               {S, 3, "src", "/home/anna/src"}},
                              2},
                    LinesCase{"root open",
                              kPosixRules,
                              "/",
                              {"usr", "etc"},
                              {{O, 0, "/", "/"}, {S, 1, "etc", "/etc"}, {S, 1, "usr", "/usr"}},
                              0},
                    LinesCase{"backslash is part of a name",
                              kPosixRules,
                              "/a\\b",
                              {"c"},
                              {{P, 0, "/", "/"}, {O, 1, "a\\b", "/a\\b"}, {S, 2, "c", "/a\\b/c"}},
                              1},
                    LinesCase{"nested with subdirectories",
                              kWindowsRules,
                              "C:\\Users\\Anna",
                              {"Documents", "desktop", "AppData"},
                              {{P, 0, "C:\\", "C:\\"},
                               {P, 1, "Users", "C:\\Users"},
                               {O, 2, "Anna", "C:\\Users\\Anna"},
                               {S, 3, "AppData", "C:\\Users\\Anna\\AppData"},
                               {S, 3, "desktop", "C:\\Users\\Anna\\desktop"},
                               {S, 3, "Documents", "C:\\Users\\Anna\\Documents"}},
                              2},
                    LinesCase{"drive root open",
                              kWindowsRules,
                              "D:\\",
                              {"Temp"},
                              {{O, 0, "D:\\", "D:\\"}, {S, 1, "Temp", "D:\\Temp"}},
                              0},
                    LinesCase{"blank in a name",
                              kWindowsRules,
                              "C:\\a b",
                              {},
                              {{P, 0, "C:\\", "C:\\"}, {O, 1, "a b", "C:\\a b"}},
                              1},
                    LinesCase{"network share",
                              kWindowsRules,
                              "\\\\srv\\share\\docs",
                              {"old"},
                              {{P, 0, "\\\\srv\\share\\", "\\\\srv\\share\\"},
                               {O, 1, "docs", "\\\\srv\\share\\docs"},
                               {S, 2, "old", "\\\\srv\\share\\docs\\old"}},
                              1},
                    // ソフト holds 5C, データ表 ends in it: each is one line,
                    // and each line opens the directory it names.
                    LinesCase{"names with the byte 5C",
                              kWindows932Rules,
                              "C:\\" + kSofuto + "\\" + kDeetaHyo,
                              {kHyo, "a"},
                              {{P, 0, "C:\\", "C:\\"},
                               {P, 1, kSofuto, "C:\\" + kSofuto},
                               {O, 2, kDeetaHyo, "C:\\" + kSofuto + "\\" + kDeetaHyo},
                               {S, 3, "a", "C:\\" + kSofuto + "\\" + kDeetaHyo + "\\a"},
                               {S, 3, kHyo, "C:\\" + kSofuto + "\\" + kDeetaHyo + "\\" + kHyo}},
                              2},
                    LinesCase{"name ending in 5C under the root",
                              kWindows932Rules,
                              "C:\\" + kDeetaHyo,
                              {kSofuto},
                              {{P, 0, "C:\\", "C:\\"},
                               {O, 1, kDeetaHyo, "C:\\" + kDeetaHyo},
                               {S, 2, kSofuto, "C:\\" + kDeetaHyo + "\\" + kSofuto}},
                              1},
                    LinesCase{"unnamed current directory leaves the root to open",
                              kPosixRules,
                              "",
                              {},
                              {{P, 0, "/", "/"}},
                              -1}),
    RulesCaseName());

TEST(DirectoryLinesBuild, UnreadableDirectoryKeepsItsPathLines) {
    for (const PathRules& rules : {kPosixRules, kWindowsRules}) {
        SCOPED_TRACE(RulesName(rules));
        const std::string dir = rules.driveLetters ? "C:\\gone" : "/gone";
        TableFileSystem fileSystem;
        fileSystem.missingError = 3;
        const rtl::ScopedFileSystem scoped(fileSystem);
        chooser::DirectoryLines lines(rules);

        EXPECT_EQ(lines.build(dir, chooser::FoldedOrder()), 3);

        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines.kind(1), LineKind::Open);
        EXPECT_EQ(lines.path(1), dir);
    }
}

TEST(DirectoryLinesBuild, RebuildShowsTheDirectoryAsItIsNow) {
    TableFileSystem fileSystem;
    fileSystem.dirs["/d"] = {"b", "a"};
    const rtl::ScopedFileSystem scoped(fileSystem);
    chooser::DirectoryLines lines(kPosixRules);
    const chooser::FoldedOrder order;
    lines.build("/d", order);
    ASSERT_EQ(lines.size(), 4u);

    fileSystem.dirs["/d"] = {"c", "a", "b", "Aa"};
    lines.build("/d", order);
    EXPECT_EQ(LinesOf(lines), (std::vector<Line>{{P, 0, "/", "/"},
                                                 {O, 1, "d", "/d"},
                                                 {S, 2, "a", "/d/a"},
                                                 {S, 2, "Aa", "/d/Aa"},
                                                 {S, 2, "b", "/d/b"},
                                                 {S, 2, "c", "/d/c"}}));

    // Moving on to a small directory leaves nothing of the big one.
    fileSystem.dirs["/"] = {"d"};
    lines.build("/", order);
    EXPECT_EQ(LinesOf(lines), (std::vector<Line>{{O, 0, "/", "/"}, {S, 1, "d", "/d"}}));
    EXPECT_EQ(fileSystem.listed, (std::vector<std::string>{"/d", "/d", "/"}));
}

// --- The order of the subdirectory lines ---

// Punctuation before digits before letters, letters without regard to
// case: the shape of the orders of most locales, unlike the byte order.
class PunctuationFirstOrder final : public chooser::NameOrder {
public:
    int compare(std::string_view a, std::string_view b) const override {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const int wa = weight(a[i]), wb = weight(b[i]);
            if (wa != wb)
                return wa < wb ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    }

private:
    static int weight(char c) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte))
            return 0x200 + std::tolower(byte);
        if (std::isdigit(byte))
            return 0x100 + byte;
        return byte;
    }
};

// "ch" is one letter that sorts after "h", as in Czech: no table of
// single characters can give this order.
class DigraphOrder final : public chooser::NameOrder {
public:
    int compare(std::string_view a, std::string_view b) const override {
        const std::vector<int> wa = weights(a), wb = weights(b);
        return wa < wb ? -1 : wb < wa ? 1 : 0;
    }

private:
    static std::vector<int> weights(std::string_view name) {
        std::vector<int> out;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const int c = std::tolower(static_cast<unsigned char>(name[i]));
            if (c == 'c' && i + 1 < name.size() &&
                std::tolower(static_cast<unsigned char>(name[i + 1])) == 'h') {
                out.push_back('h' * 2 + 1);
                ++i;
            } else {
                out.push_back(c * 2);
            }
        }
        return out;
    }
};

std::vector<std::string> Sorted(const std::vector<std::string>& names,
                                const chooser::NameOrder& order) {
    std::vector<std::string> out;
    for (const std::uint32_t i : chooser::sortedOrder(names, order))
        out.push_back(names[i]);
    return out;
}

// What sorting by the order alone gives.
std::vector<std::string> Reference(std::vector<std::string> names,
                                   const chooser::NameOrder& order) {
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return chooser::nameBefore(order, a, b);
    });
    return names;
}

struct OrderCase : NamedCase {
    const chooser::NameOrder* order;
    std::vector<std::string> names;
    std::vector<std::string> expected;
};

const chooser::FoldedOrder kFolded;
const PunctuationFirstOrder kPunctuationFirst;
const DigraphOrder kDigraph;

class SortedOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(SortedOrder, FollowsTheOrderThenTheBytes) {
    EXPECT_EQ(Sorted(GetParam().names, *GetParam().order), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SortedOrder,
    testing::Values(
        OrderCase{"case ignored",
                  &kFolded,
                  {"beta", "Alpha", "alpha2", "Gamma", "delta"},
                  {"Alpha", "alpha2", "beta", "delta", "Gamma"}},
        OrderCase{
            "equal but for case by bytes", &kFolded, {"abc", "ABC", "Abc"}, {"ABC", "Abc", "abc"}},
        OrderCase{"numbers character by character",
                  &kFolded,
                  {"Dir10", "Dir9", "Dir1", "Dir100", "dir2"},
                  {"Dir1", "Dir10", "Dir100", "dir2", "Dir9"}},
        OrderCase{"shorter first",
                  &kFolded,
                  {"abcdefghijklmnopqrs", "abcdefghijklmnopqr", "abc"},
                  {"abc", "abcdefghijklmnopqr", "abcdefghijklmnopqrs"}},
        OrderCase{"long names alike at the front",
                  &kFolded,
                  {"same-long-prefix-0002", "same-long-prefix-0010", "SAME-long-prefix-0001"},
                  {"SAME-long-prefix-0001", "same-long-prefix-0002", "same-long-prefix-0010"}},
        OrderCase{"punctuation before digits",
                  &kPunctuationFirst,
                  {"a1", "a_b", "A-c", "ab"},
                  {"A-c", "a_b", "a1", "ab"}},
        OrderCase{"digraph after its letter",
                  &kDigraph,
                  {"chata", "hrad", "cesta", "ibis"},
                  {"cesta", "hrad", "chata", "ibis"}},
        OrderCase{"bytes above 0x7f",
                  &kFolded,
                  {"\xc3\xa9t\xc3\xa9", "zoo", "Eagle"},
                  {"Eagle", "zoo", "\xc3\xa9t\xc3\xa9"}},
        OrderCase{"one name", &kFolded, {"only"}, {"only"}}, OrderCase{"none", &kFolded, {}, {}}),
    CaseName());

// Many names from a small alphabet, so that long common prefixes, names
// equal but for case and names that only an order's own sort gets right
// all occur; the result must be what sorting by the order gives.
TEST(SortedOrderAtScale, AgreesWithSortingByTheOrder) {
    std::mt19937 random(12345);
    const std::string alphabet = "aAbBcChH0123_- .";
    for (const chooser::NameOrder* order :
         std::vector<const chooser::NameOrder*>{&kFolded, &kPunctuationFirst, &kDigraph}) {
        std::map<std::string, bool> unique;
        std::vector<std::string> names;
        while (names.size() < 3000) {
            std::string name;
            const int length = 1 + static_cast<int>(random() % 20);
            for (int i = 0; i < length; ++i)
                name += alphabet[random() % alphabet.size()];
            if (unique.emplace(name, true).second)
                names.push_back(name);
        }
        EXPECT_EQ(Sorted(names, *order), Reference(names, *order));
    }
}

// --- Drive items ---

rtl::DriveInfo Letter(char letter, rtl::DriveKind kind, std::string label,
                      std::string source = {}) {
    rtl::DriveInfo drive;
    drive.kind = kind;
    drive.letter = letter;
    drive.mountPoint = std::string(1, letter) + ":\\";
    drive.label = std::move(label);
    drive.source = std::move(source);
    return drive;
}

rtl::DriveInfo Mount(std::string mountPoint, rtl::DriveKind kind, std::string label,
                     std::string source = {}) {
    rtl::DriveInfo drive;
    drive.kind = kind;
    drive.mountPoint = std::move(mountPoint);
    drive.label = std::move(label);
    drive.source = std::move(source);
    return drive;
}

struct ItemCase : NamedCase {
    rtl::DriveInfo drive;
    std::string text;
    chooser::DriveGlyph glyph;
    std::string root;
    std::string target;
};

class DriveItem : public testing::TestWithParam<ItemCase> {};

TEST_P(DriveItem, ShowsTheDriveByItsKind) {
    const std::vector<chooser::DriveItem> items = chooser::driveItems({GetParam().drive});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, GetParam().text);
    EXPECT_EQ(chooser::driveText(GetParam().drive), GetParam().text);
    EXPECT_EQ(items[0].kind, GetParam().drive.kind);
    EXPECT_EQ(items[0].glyph, GetParam().glyph);
    EXPECT_EQ(items[0].root, GetParam().root);
    EXPECT_EQ(items[0].target, GetParam().target);
}

using K = rtl::DriveKind;
using G = chooser::DriveGlyph;

INSTANTIATE_TEST_SUITE_P(
    Drives, DriveItem,
    testing::Values(
        ItemCase{"floppy", Letter('A', K::Removable, "ignored"), "a:", G::Removable, "A:\\", "A:"},
        ItemCase{"fixed with label", Letter('C', K::Fixed, "SYSTEM"), "c: [system]", G::Fixed,
                 "C:\\", "C:"},
        ItemCase{"fixed without label", Letter('D', K::Fixed, ""), "d: []", G::Fixed, "D:\\", "D:"},
        ItemCase{"cd-rom", Letter('E', K::CdRom, "Disc_1"), "e: [disc_1]", G::CdRom, "E:\\", "E:"},
        ItemCase{"ram drive", Letter('R', K::Ram, "RamDisk"), "r: [ramdisk]", G::Ram, "R:\\", "R:"},
        ItemCase{"network with remote name", Letter('N', K::Network, "", "\\\\Server\\Share"),
                 "n: \\\\server\\share", G::Network, "N:\\", "N:"},
        ItemCase{"network without remote name", Letter('M', K::Network, "Backup"), "m: [backup]",
                 G::Network, "M:\\", "M:"},
        ItemCase{"mount point with label", Mount("/", K::Fixed, "System"), "/ [System]", G::Fixed,
                 "/", "/"},
        ItemCase{"ram mount point", Mount("/tmp", K::Ram, ""), "/tmp []", G::Ram, "/tmp", "/tmp"},
        ItemCase{"removable mount point", Mount("/media/Stick", K::Removable, "STICK"),
                 "/media/Stick", G::Removable, "/media/Stick", "/media/Stick"},
        ItemCase{"network mount", Mount("/net", K::Network, "", "Srv:/Export"), "/net Srv:/Export",
                 G::Network, "/net", "/net"},
        ItemCase{"network mount without source", Mount("/net", K::Network, "", "none"), "/net []",
                 G::Network, "/net", "/net"}),
    CaseName());

TEST(DriveItems, LettersInLetterOrderMountPointsAsGiven) {
    const auto texts = [](const std::vector<chooser::DriveItem>& items) {
        std::vector<std::string> out;
        for (const chooser::DriveItem& item : items)
            out.push_back(item.text);
        return out;
    };
    EXPECT_EQ(texts(chooser::driveItems({Letter('D', K::CdRom, ""), Letter('A', K::Removable, ""),
                                         Letter('C', K::Fixed, "Win")})),
              (std::vector<std::string>{"a:", "c: [win]", "d: []"}));
    EXPECT_EQ(texts(chooser::driveItems({Mount("/", K::Fixed, ""), Mount("/home", K::Fixed, ""),
                                         Mount("/boot", K::Fixed, "")})),
              (std::vector<std::string>{"/ []", "/home []", "/boot []"}));
}

// ア is 83 41 in code page 932: lower-casing the label leaves it whole.
TEST(DriveItems, LowerCaseLeavesDoubleByteCharactersWhole) {
    EXPECT_EQ(chooser::driveText(Letter('C', K::Fixed, kA + "B"), kWindows932Rules),
              "c: [" + kA + "b]");
    EXPECT_EQ(
        chooser::driveItems({Letter('N', K::Network, "", "\\\\" + kA + "\\S")}, kWindows932Rules)[0]
            .text,
        "n: \\\\" + kA + "\\s");
}

struct HoldingCase {
    const char* tag;
    PathRules rules;
    std::string path;
    std::vector<std::string> roots;
    std::string expected;
};

void PrintTo(const HoldingCase& c, std::ostream* os) {
    *os << c.tag << " (" << RulesName(c.rules) << ")";
}

class HoldingDrive : public testing::TestWithParam<HoldingCase> {};

TEST_P(HoldingDrive, TakesLongestWholeComponentPrefix) {
    const HoldingCase& c = GetParam();
    EXPECT_EQ(chooser::holdingMountPoint(c.path, c.roots, c.rules), c.expected);

    std::vector<chooser::DriveItem> items;
    for (const std::string& root : c.roots) {
        chooser::DriveItem item;
        item.root = root;
        items.push_back(item);
    }
    const int index = chooser::holdingDrive(c.path, items, c.rules);
    EXPECT_EQ(index < 0 ? std::string() : c.roots[static_cast<std::size_t>(index)], c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, HoldingDrive,
    testing::Values(
        HoldingCase{"root", kPosixRules, "/", {"/", "/home"}, "/"},
        HoldingCase{
            "deep", kPosixRules, "/home/anna/src", {"/", "/home", "/home/anna/src/x"}, "/home"},
        HoldingCase{
            "prefix that is not a component", kPosixRules, "/homework", {"/", "/home"}, "/"},
        HoldingCase{"case counts", kPosixRules, "/Home/x", {"/home"}, ""},
        HoldingCase{"drive root", kWindowsRules, "C:\\", {"A:\\", "C:\\", "D:\\"}, "C:\\"},
        HoldingCase{"deep on a drive", kWindowsRules, "D:\\Data\\x", {"C:\\", "D:\\"}, "D:\\"},
        HoldingCase{"letter in either case", kWindowsRules, "d:\\data", {"C:\\", "D:\\"}, "D:\\"},
        HoldingCase{"drive not listed", kWindowsRules, "Q:\\x", {"C:\\", "D:\\"}, ""},
        HoldingCase{"network path has no drive", kWindowsRules, "\\\\srv\\share\\x", {"C:\\"}, ""},
        // A root (a mount point) ending in 表 holds no path that merely
        // goes on after its 5C.
        HoldingCase{"name ending in 5C is no separator",
                    kWindows932Rules,
                    "C:\\" + kDeetaHyo + kHyo + "1",
                    {"C:\\", "C:\\" + kDeetaHyo},
                    "C:\\"},
        HoldingCase{"inside a name ending in 5C",
                    kWindows932Rules,
                    "C:\\" + kDeetaHyo + "\\x",
                    {"C:\\", "C:\\" + kDeetaHyo},
                    "C:\\" + kDeetaHyo},
        // ア is 83 41: its second byte is no 'A' that could match 'a'.
        HoldingCase{"second byte is no letter",
                    kWindows932Rules,
                    "C:\\\x83\x61\\x",
                    {"C:\\", "C:\\" + kA},
                    "C:\\"}),
    RulesCaseName());

} // namespace
