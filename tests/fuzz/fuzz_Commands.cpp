// The batch run ("Start!") and the new-directory command ("NEW...") against
// a reference of their rules written here apart from the code: its own
// reading of the integers (IntegerGrammar.h), its own bar positions
// (ProgressValueReference.h), its own existence test and creation straight
// through stat and mkdir, and its own order of steps. Each input is run
// twice, in two identical sandboxes, once by the commands and once by the
// reference, each against a scripted window whose base name, range, dialog
// name, directory and pauses come from the input: names with separators,
// "..", bytes from 0x80 up, empty or very long names; range texts in every
// form the integer grammar tells apart (blanks and other whitespace, signs,
// leading zeros, hexadecimal of either case, the characters beside each
// range of digits, the limits), From near the edges of the 32-bit range;
// ranges of a few numbers, or of any length up to a numbered name that
// stops the batch within kLongestRange numbers; a click, a change of the
// open directory or of the current directory arriving during a pause; ticks
// that start anywhere (just before the counter wraps, or before its signed
// reading turns, too) and make a pause one or several dispatches.
//
// Before anything runs, the range the commands read from the two texts
// (creation::readRange) must be the grammar's: the same From and To, or the
// same refusal, whatever the range's length. The reference then runs first,
// and the commands are stopped, and fail, as soon as they make one call
// more than the reference did: a range read longer than it is ends there.
//
// The two runs must agree on everything the window saw, in order (every
// message, beep, bar value, refresh, field change, dispatch and read), on
// whether the range raised and with which text, and on the sandbox they
// leave (the same entries, of the same kinds, with the same contents). On
// top, in the commands' sandbox, everything that was there before is still
// there unchanged (same kind, inode and contents), and everything new is a
// directory at a place the rules give: a base directory read by the command,
// one separator, the name, resolved as the file system resolves it.
//
// Inputs whose names would lead out of the sandbox (enough ".." to climb
// above it) are skipped, so nothing outside it is ever touched.
#include "IntegerGrammar.h"
#include "ProgressValueReference.h"
#include "RecordingOperations.h"
#include "creation/Creation.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef ZARKEL_HAVE_EXTENDED_REFERENCE
#error "the reference bar positions need the 80-bit extended long double"
#endif

namespace {

constexpr std::int32_t kLongestRange = 40;

void removeTree(const std::string& dir);

// The sandboxes of the input being run, removed also when a check fails.
std::vector<std::string> g_sandboxes;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    const std::vector<std::string> dirs = g_sandboxes;
    g_sandboxes.clear();
    for (const std::string& dir : dirs)
        removeTree(dir);
    std::abort();
}
// path resolved lexically (".", ".." and repeated separators); nullopt when
// ".." climbs above the root. Without symbolic links in the sandbox, this is
// where the file system puts a directory made under that path, if it makes
// one at all.
std::optional<std::string> resolve(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        const std::size_t end = std::min(path.find('/', pos), path.size());
        const std::string part = path.substr(pos, end - pos);
        if (part == "..") {
            if (parts.empty())
                return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = end + 1;
    }
    std::string joined;
    for (const std::string& part : parts)
        joined += "/" + part;
    return joined.empty() ? "/" : joined;
}

bool inside(const std::string& path, const std::string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
           path[root.size()] == '/';
}

struct Entry {
    bool directory;
    ino_t inode;
    std::string contents; // files only
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void scan(const std::string& dir, std::map<std::string, Entry>& tree) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    for (const std::string& name : names) {
        const std::string path = dir + "/" + name;
        struct stat info = {};
        if (::lstat(path.c_str(), &info) != 0)
            fail("cannot stat " + path);
        const bool directory = S_ISDIR(info.st_mode);
        tree[path] = {directory, info.st_ino, directory ? std::string() : readFile(path)};
        if (directory)
            scan(path, tree);
    }
}

void removeTree(const std::string& dir) {
    std::map<std::string, Entry> tree;
    scan(dir, tree);
    // Deepest first: map order puts a directory before its contents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        if (it->second.directory)
            ::rmdir(it->first.c_str());
        else
            ::unlink(it->first.c_str());
    }
    ::rmdir(dir.c_str());
}

// One component for the sandbox's own entries: no separator, no NUL, not
// "." or "..", not empty.
std::string component(FuzzedDataProvider& input) {
    std::string name = input.ConsumeRandomLengthString(12);
    for (char& c : name) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = "n" + name;
    return name;
}

// A user-typed name: as the input gives it, sometimes with a prefix that
// names a separator, a parent or a long run of characters.
std::string typedName(FuzzedDataProvider& input, const std::vector<std::string>& existing) {
    std::string name = input.ConsumeRandomLengthString(64);
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 8:
        if (!existing.empty())
            return existing[input.ConsumeIntegralInRange<std::size_t>(0, existing.size() - 1)];
        return name;
    case 0:
        return "/" + name;
    case 1:
        return "../" + name;
    case 2:
        return std::string(input.ConsumeIntegralInRange<std::size_t>(200, 4200), 'x') + name;
    case 3:
        return "\xC3\xA4" + name + "\xFF";
    case 4:
        return std::string();
    default:
        return name;
    }
}

// The characters the integer grammar tells apart around a number: the one
// blank it skips (code 32) and the whitespace it refuses, the signs and the
// hexadecimal mark, and the characters on either side of each range of
// digits ("/" and ":" about 0-9, "@" and "G" about A-F, "`" and "g" about
// a-f), with bytes that are digits in other code pages or encodings.
const char kBlanks[] = {' ', '\t', '\n', '\v', '\f', '\r', '\xA0', '\x85'};
const char* const kEdgeCharacters[] = {"/", ":", "@",  "G",    "`",           "g", "0",
                                       "9", "A", "F",  "a",    "f",           "$", "+",
                                       "-", " ", "\t", "\xB2", "\xEF\xBC\x91"};
// Texts at the grammar's limits.
const char* const kLimitTexts[] = {
    "2147483647",  "2147483648", "-2147483647", "-2147483648",  "+2147483647", "02147483647",
    "99999999999", "-0",         "+0",          "$0",           "$",           "+",
    "-",           "+-1",        "$-1",         "-$1",          "$7FFFFFFF",   "$80000000",
    "$FFFFFFFF",   "$ffffffff",  "$100000000",  "$0000000001",  "$00000000FF", " $10",
    "$ 10",        "0x10",       "1e3",         "\xEF\xBC\x91", "\xD9\xA3"};

// A blank or another whitespace character, blanks mostly.
char blank(FuzzedDataProvider& input) {
    const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, 2 * sizeof kBlanks);
    return pick < sizeof kBlanks ? kBlanks[pick] : ' ';
}

std::string hexDigits(std::uint32_t value, int letterCase) {
    char digits[16];
    std::snprintf(digits, sizeof digits, letterCase == 1 ? "%x" : "%X", value);
    std::string text = digits;
    if (letterCase == 2) {
        for (std::size_t n = 0; n < text.size(); n += 2)
            text[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[n])));
    }
    return text;
}

// A range text for a number: as IntToStr writes it, behind blanks or other
// whitespace, with a sign or leading zeros, in hexadecimal of either case
// (with leading zeros, or a digit more in front), followed by something,
// with one character changed for one that the grammar tells apart, at the
// grammar's limits, or a text from the input that may not be a number.
std::string rangeText(FuzzedDataProvider& input, std::int32_t value) {
    const std::string decimal = std::to_string(value);
    switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: {
        std::string blanks(input.ConsumeIntegralInRange<std::size_t>(1, 3), ' ');
        for (char& c : blanks)
            c = blank(input);
        return blanks + decimal;
    }
    case 1:
        return value >= 0 ? "+" + decimal : decimal;
    case 2: {
        // Up to two leading zeros, or a ninth significant digit.
        const int letterCase = input.ConsumeIntegralInRange(0, 2);
        const std::size_t zeros = input.ConsumeIntegralInRange<std::size_t>(0, 3);
        return "$" + (zeros == 3 ? std::string("1") : std::string(zeros, '0')) +
               hexDigits(static_cast<std::uint32_t>(value), letterCase);
    }
    case 3:
        return input.ConsumeRandomLengthString(12);
    case 4:
        return std::string(); // From 1, To 0
    case 6: {
        const std::string zeros(input.ConsumeIntegralInRange<std::size_t>(1, 3), '0');
        return value < 0 ? "-" + zeros + decimal.substr(1) : zeros + decimal;
    }
    case 7:
        return decimal + (input.ConsumeBool() ? std::string(1, blank(input)) : std::string("x"));
    case 8: {
        std::string text =
            input.ConsumeBool() ? decimal : "$" + hexDigits(static_cast<std::uint32_t>(value), 0);
        const std::size_t at = input.ConsumeIntegralInRange<std::size_t>(0, text.size() - 1);
        const std::size_t pick =
            input.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdgeCharacters) - 1);
        return text.replace(at, 1, kEdgeCharacters[pick]);
    }
    case 9:
        return kLimitTexts[input.ConsumeIntegralInRange<std::size_t>(0,
                                                                     std::size(kLimitTexts) - 1)];
    default:
        return decimal;
    }
}

// A From value: anywhere, or near an edge of the 32-bit range or near 0, so
// that ranges ending at the largest number and beginning at the smallest
// come up often.
std::int32_t fromValue(FuzzedDataProvider& input) {
    const int kind = input.ConsumeIntegralInRange(0, 3);
    if (kind == 0)
        return input.ConsumeIntegral<std::int32_t>();
    const std::int32_t near = input.ConsumeIntegralInRange<std::int32_t>(0, kLongestRange + 4);
    if (kind == 1)
        return INT32_MAX - near;
    if (kind == 2)
        return INT32_MIN + near;
    return near - kLongestRange / 2;
}

// The first tick: anywhere, or a little before the counter wraps, before
// the sign of its signed reading turns, or after it starts from 0, so that
// any pause may span the wrap.
std::uint32_t firstTick(FuzzedDataProvider& input) {
    const int kind = input.ConsumeIntegralInRange(0, 3);
    if (kind == 0)
        return input.ConsumeIntegral<std::uint32_t>();
    const std::uint32_t before = input.ConsumeIntegralInRange<std::uint32_t>(0, 1100);
    if (kind == 1)
        return 0xFFFFFFFFu - before;
    if (kind == 2)
        return 0x7FFFFFFFu - before;
    return before;
}

// A sandbox: root/a/b/base, with a sibling of the base, and the entries of
// the user's that the input puts into the base. Two sandboxes filled alike
// hold the same tree under roots of the same length.
class Sandbox {
public:
    Sandbox() : m_home(::open(".", O_RDONLY | O_DIRECTORY)) {
        char pattern[] = "/tmp/zarkel-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            fail("cannot make the sandbox");
        root = pattern;
        g_sandboxes.push_back(root);
        dirs = {root + "/a", root + "/a/b", root + "/a/b/base", root + "/a/b/other"};
        for (const std::string& dir : dirs)
            ::mkdir(dir.c_str(), 0777);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // A directory or a file of the user's in the base directory.
    void add(const std::string& name, bool directory) {
        addIn(2, name, directory);
        names.push_back(name);
    }
    void add(FuzzedDataProvider& input, const std::string& name) { add(name, input.ConsumeBool()); }

    // The same, in the directory dirs[dir].
    void addIn(std::size_t dir, const std::string& name, bool directory) {
        const std::string path = dirs[dir] + "/" + name;
        if (directory)
            ::mkdir(path.c_str(), 0777);
        else
            std::ofstream(path, std::ios::binary) << "user data " << name.size();
        m_added.push_back({dir, name, directory});
    }

    // The same entries, made in the same order, in other.
    void copyInto(Sandbox& other) const {
        for (const Added& added : m_added)
            other.addIn(added.dir, added.name, added.directory);
        other.names = names;
    }

    // The tree below the root, by path relative to it.
    std::map<std::string, Entry> tree() const {
        std::map<std::string, Entry> all;
        scan(root, all);
        std::map<std::string, Entry> relative;
        for (auto& [path, entry] : all)
            relative[path.substr(root.size())] = entry;
        return relative;
    }

    ~Sandbox() {
        // Back where the fuzzer started, which reads its inputs from there.
        if (::fchdir(m_home) != 0)
            std::perror("fchdir");
        ::close(m_home);
        g_sandboxes.erase(std::remove(g_sandboxes.begin(), g_sandboxes.end(), root),
                          g_sandboxes.end());
        removeTree(root);
    }

    std::string root;
    std::vector<std::string> dirs;
    std::vector<std::string> names; // entries made by add

private:
    struct Added {
        std::size_t dir;
        std::string name;
        bool directory;
    };
    std::vector<Added> m_added;
    int m_home;
};

// The rules of the two commands, step by step as the user sees them, over the
// same window operations as the commands and straight over the system's
// stat and mkdir.
namespace reference {

const char* const kToBelowTwo = "Please assign a \"To\" - value greater than 1!";
const char* const kToNotAboveFrom = "\"To\" - value must be greater than \"From\" - value!";
const char* const kBatchNameTaken =
    "A directory with the specified name already exists, please restart in an empty directory!";
const char* const kNotCreated = "Could not create directory!";
const char* const kDone = "Done!";
const char* const kNewNameTaken =
    "A directory with the specified name already exists, please choose another directory name!";
const char* const kUnexpected = "Unexpected error!";

// The error a range text that is no integer raises, with its message.
struct NotAnInteger {
    std::string message;
};

std::int32_t fieldValue(const std::string& text, std::int32_t whenEmpty) {
    if (text.empty())
        return whenEmpty;
    const integer_grammar::Reading reading = integer_grammar::model(text);
    if (!reading.valid)
        throw NotAnInteger{"'" + text + "' is not a valid integer value"};
    return reading.value;
}

// No byte of a name the system is given may be NUL: such a name reaches
// nothing, so it does not exist and cannot be made.
bool reachable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

bool isDirectory(const std::string& name) {
    struct stat info = {};
    return reachable(name) && ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeDirectory(const std::string& path) {
    return reachable(path) && ::mkdir(path.c_str(), 0777) == 0;
}

// One attempt, inside the base: the base, one separator (none after a base
// that ends in one), the name. No base, or a name that starts at the root of
// its own, makes nothing.
bool makeUnder(const std::string& base, const std::string& name) {
    if (base.empty() || (!name.empty() && name[0] == '/'))
        return false;
    return makeDirectory(base.back() == '/' ? base + name : base + "/" + name);
}

// At least ms milliseconds by the tick counter, modulo 2^32, with a dispatch
// before every look at the clock.
void pause(creation::Operations& ops, std::int32_t ms) {
    const std::uint32_t start = ops.tickCount();
    for (;;) {
        ops.processMessages();
        std::int64_t passed = static_cast<std::uint32_t>(ops.tickCount() - start);
        if (passed >= (std::int64_t{1} << 31))
            passed -= std::int64_t{1} << 32;
        if (passed >= ms)
            return;
    }
}

void emptyRange(creation::Operations& ops) {
    ops.setEdit2Text("");
    ops.setEdit3Text("");
}

void startClick(creation::Operations& ops) {
    const std::string fromText = ops.edit2Text();
    const std::int32_t from = fieldValue(fromText, 1);
    const std::string toText = ops.edit3Text();
    const std::int32_t to = fieldValue(toText, 0);
    if (to < 2) {
        ops.showMessage(kToBelowTwo);
        emptyRange(ops);
        return;
    }
    if (!(to > from)) {
        ops.showMessage(kToNotAboveFrom);
        emptyRange(ops);
        return;
    }
    ops.showProgress();
    pause(ops, 1000);
    const std::string base = ops.directory();
    const std::string baseName = ops.edit1Text();
    ops.setProgressMin(0);
    ops.setProgressMax(100);
    for (std::int64_t i = from; i <= to; ++i) {
        const std::string name = baseName + std::to_string(i);
        if (isDirectory(name)) {
            ops.beep();
            ops.showMessage(kBatchNameTaken);
            ops.setProgressPosition(0);
            ops.closeProgress();
            ops.updateDirectoryList();
            emptyRange(ops);
            pause(ops, 8);
            return; // no "Done!"
        }
        const bool made = makeUnder(base, name);
        if (!made)
            ops.showMessage(kNotCreated);
        ops.setProgressPosition(testing_support::extendedReference(i, from, to));
        pause(ops, 8);
        if (!made)
            break;
    }
    ops.updateDirectoryList();
    ops.showMessage(kDone);
    ops.setProgressPosition(0);
    ops.closeProgress();
}

void newClick(creation::Operations& ops) {
    if (ops.showNewDirDialog() != 1)
        return;
    try {
        const std::string name = ops.newDirName();
        if (isDirectory(name)) {
            ops.beep();
            ops.showMessage(kNewNameTaken);
            return; // no refresh
        }
        if (!makeUnder(ops.directory(), name))
            ops.showMessage(kNotCreated);
    } catch (...) {
        ops.showMessage(kUnexpected);
    }
    ops.updateDirectoryList();
}

} // namespace reference

// One side of the comparison: "Start!" (with the conversion error's text
// when the range raised) and "NEW...".
struct Commands {
    std::function<std::optional<std::string>(creation::Operations&)> start;
    std::function<void(creation::Operations&)> newDir;
};

const Commands kUnderTest{[](creation::Operations& ops) -> std::optional<std::string> {
                              try {
                                  creation::ProcessIt(ops);
                              } catch (const rtl::EConvertError& error) {
                                  return error.Message();
                              }
                              return std::nullopt;
                          },
                          [](creation::Operations& ops) { creation::BaseDirClick(ops); }};

const Commands kReference{[](creation::Operations& ops) -> std::optional<std::string> {
                              try {
                                  reference::startClick(ops);
                              } catch (const reference::NotAnInteger& error) {
                                  return error.message;
                              }
                              return std::nullopt;
                          },
                          [](creation::Operations& ops) { reference::newClick(ops); }};

// Something that happens during the pause of the given dispatch.
struct Event {
    enum Kind { OpenDirectory, MoveCurrentDirectory, ClickStart, ClickNew };
    int when;
    Kind kind;
    std::size_t dir; // index into Sandbox::dirs
};

// What the input asks for, apart from the sandbox's entries.
struct Script {
    bool batch = false;
    bool rootLike = false; // the base directory read with a trailing separator
    std::string edit1, edit2, edit3, dialogName;
    int dialogResult = creation::mrOk;
    std::uint32_t firstTick = 0;
    std::uint32_t tickStep = 1000;
    std::vector<Event> events;
};

struct Outcome {
    std::vector<std::string> log;
    std::optional<std::string> raised;
};

void compareLogs(const Script& script, const std::vector<std::string>& actual,
                 const std::vector<std::string>& expected);
std::string describe(const Script& script);

// One side's run in its sandbox. With the rules' log given, a run that goes
// on past the rules' last call is stopped there and fails, so that a range
// read too long never has to run to its end.
Outcome run(const Sandbox& sandbox, const Script& script, const Commands& commands,
            const std::vector<std::string>* rulesLog = nullptr) {
    testing_support::RecordingOperations ops;
    if (rulesLog) {
        ops.callLimit = rulesLog->size();
        ops.onCallLimit = [&ops, &script, rulesLog] {
            compareLogs(script, ops.log, *rulesLog);
            fail("the commands went on past the rules' last call; " + describe(script));
        };
    }
    ops.directoryPath = sandbox.dirs[2] + (script.rootLike ? "/" : "");
    ops.edit1 = script.edit1;
    ops.edit2 = script.edit2;
    ops.edit3 = script.edit3;
    ops.dialogName = script.dialogName;
    ops.dialogResult = script.dialogResult;
    ops.ticks.push_back(script.firstTick);
    ops.tickStep = script.tickStep;
    for (const Event& event : script.events) {
        const std::string dir = sandbox.dirs[event.dir];
        std::function<void()> hook;
        switch (event.kind) {
        case Event::OpenDirectory:
            hook = [&ops, dir] {
                ops.directoryPath = dir;
                if (::chdir(dir.c_str()) != 0)
                    fail("chdir");
            };
            break;
        case Event::MoveCurrentDirectory:
            hook = [dir] {
                if (::chdir(dir.c_str()) != 0)
                    fail("chdir");
            };
            break;
        case Event::ClickStart:
            hook = [&ops, &commands] { commands.start(ops); };
            break;
        case Event::ClickNew:
            hook = [&ops, &commands] { commands.newDir(ops); };
            break;
        }
        ops.onProcessMessages[event.when] = hook;
    }
    if (::chdir(sandbox.dirs[2].c_str()) != 0)
        fail("chdir to the base directory");
    Outcome outcome;
    if (script.batch)
        outcome.raised = commands.start(ops);
    else
        commands.newDir(ops);
    outcome.log = ops.log;
    return outcome;
}

// A text for a failure report: bytes outside printable ASCII escaped, a long
// text cut.
std::string shown(const std::string& text) {
    std::string out;
    for (std::size_t n = 0; n < text.size() && n < 80; ++n) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (text.size() > 80)
        out += "... (" + std::to_string(text.size()) + " bytes)";
    return "\"" + out + "\"";
}

std::string describe(const Script& script) {
    std::string out = script.batch ? "Start!" : "NEW...";
    out += " base name " + shown(script.edit1) + ", From " + shown(script.edit2) + ", To " +
           shown(script.edit3) + ", dialog " + shown(script.dialogName) +
           (script.dialogResult == creation::mrOk ? " OK" : " Cancel") +
           (script.rootLike ? ", base read with a trailing separator" : "") + ", first tick " +
           std::to_string(script.firstTick) + ", tick step " + std::to_string(script.tickStep);
    for (const Event& event : script.events)
        out += ", at dispatch " + std::to_string(event.when) + " event " +
               std::to_string(event.kind) + " on dir " + std::to_string(event.dir);
    return out;
}

void compareLogs(const Script& script, const std::vector<std::string>& actual,
                 const std::vector<std::string>& expected) {
    if (actual == expected)
        return;
    std::size_t first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first])
        ++first;
    std::string report = "the window saw other calls than the rules give; " + describe(script) +
                         "\nfirst difference at call " + std::to_string(first) + ":\n";
    const std::size_t from = first > 12 ? first - 12 : 0;
    for (std::size_t n = from; n < first + 4; ++n) {
        report += "  " + std::to_string(n) + ": commands " +
                  (n < actual.size() ? shown(actual[n]) : std::string("(none)")) + ", rules " +
                  (n < expected.size() ? shown(expected[n]) : std::string("(none)")) + "\n";
    }
    fail(report);
}

// The range the texts give by the grammar, when it is one the batch runs.
struct Range {
    bool runs = false;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

std::optional<std::int32_t> read(const std::string& text, std::int32_t ifEmpty) {
    if (text.empty())
        return ifEmpty;
    const integer_grammar::Reading reading = integer_grammar::model(text);
    if (!reading.valid)
        return std::nullopt;
    return reading.value;
}

Range rangeOf(const std::string& fromText, const std::string& toText) {
    const auto from = read(fromText, 1);
    const auto to = read(toText, 0);
    Range range;
    if (from && to && *to >= 2 && *to > *from) {
        range.runs = true;
        range.from = *from;
        range.to = *to;
    }
    return range;
}

// The range creation::readRange reads from the script's From and To texts
// (the one "Start!" runs with) against the grammar: the same two numbers,
// or the same refusal with the same text.
void compareReading(const Script& script) {
    testing_support::RecordingOperations ops;
    ops.edit2 = script.edit2;
    ops.edit3 = script.edit3;
    const auto from = read(script.edit2, 1);
    const auto to = read(script.edit3, 0);
    std::string rules;
    if (!from)
        rules = "refused \"'" + script.edit2 + "' is not a valid integer value\"";
    else if (!to)
        rules = "refused \"'" + script.edit3 + "' is not a valid integer value\"";
    else
        rules = "From " + std::to_string(*from) + ", To " + std::to_string(*to);
    std::string commands;
    try {
        const creation::Range range = creation::readRange(ops);
        commands = "From " + std::to_string(range.from) + ", To " + std::to_string(range.to);
    } catch (const rtl::EConvertError& error) {
        commands = "refused \"" + error.Message() + "\"";
    }
    if (commands != rules)
        fail("the commands read " + shown(commands) + ", the rules read " + shown(rules) + "; " +
             describe(script));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Sandbox sandbox;
    const int entries = input.ConsumeIntegralInRange(0, 3);
    for (int n = 0; n < entries; ++n)
        sandbox.add(input, component(input));

    Script script;
    script.batch = input.ConsumeBool();
    script.rootLike = input.ConsumeIntegralInRange(0, 3) == 0; // now and then a root-like form
    script.edit1 = typedName(input, sandbox.names);
    const std::int32_t from = fromValue(input);
    // A range of a few numbers, or one to anywhere.
    std::int32_t to = 0;
    if (input.ConsumeBool()) {
        to = input.ConsumeIntegral<std::int32_t>();
    } else {
        const std::int32_t span = input.ConsumeIntegralInRange<std::int32_t>(-2, kLongestRange);
        const std::int64_t wanted = static_cast<std::int64_t>(from) + span;
        to = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, INT32_MAX));
    }
    script.edit2 = rangeText(input, from);
    script.edit3 = rangeText(input, to);
    // What the commands read from the two fields, whatever the range.
    compareReading(script);
    // Numbered names the batch may meet.
    const bool plainBaseName =
        !script.edit1.empty() && script.edit1.find('/') == std::string::npos &&
        script.edit1.find('\0') == std::string::npos && script.edit1.size() < 200;
    // Now and then one of the numbered names is there already, as a
    // directory (the batch stops) or as a file (its creation fails).
    if (input.ConsumeBool() && plainBaseName)
        sandbox.add(input, script.edit1 + std::to_string(input.ConsumeIntegralInRange(
                                              std::min(from, to), std::max(from, to))));
    script.dialogName = typedName(input, sandbox.names);
    script.dialogResult =
        input.ConsumeIntegralInRange(0, 5) == 0 ? creation::mrCancel : creation::mrOk;
    script.firstTick = firstTick(input);

    // Every range the commands may run (the outer one, and a batch clicked
    // during a pause). A longer one than kLongestRange runs too, up to a
    // numbered name near its start that is there in every directory the
    // commands may look in or make it in: as a directory (the batch stops)
    // or as a file (its creation fails, and the batch ends).
    const Range range = rangeOf(script.edit2, script.edit3);
    std::int64_t last = range.to;
    if (range.runs && static_cast<std::int64_t>(range.to) - range.from > kLongestRange) {
        if (!plainBaseName)
            return 0;
        last = range.from + input.ConsumeIntegralInRange<std::int64_t>(0, kLongestRange);
        const std::string name = script.edit1 + std::to_string(last);
        const bool directory = input.ConsumeBool();
        for (std::size_t dir = 0; dir < sandbox.dirs.size(); ++dir)
            sandbox.addIn(dir, name, directory);
    }

    // Bases the commands may read, and where the current directory may go.
    std::set<std::string> bases{sandbox.dirs[2] + (script.rootLike ? "/" : "")};
    const int events = input.ConsumeIntegralInRange(0, 2);
    for (int n = 0; n < events; ++n) {
        Event event{};
        event.when = input.ConsumeIntegralInRange(1, 6);
        event.dir = input.ConsumeIntegralInRange<std::size_t>(0, 3);
        event.kind = static_cast<Event::Kind>(input.ConsumeIntegralInRange(0, 3));
        if (event.kind == Event::OpenDirectory)
            bases.insert(sandbox.dirs[event.dir]);
        script.events.push_back(event);
    }
    // How far the clock moves between two looks: a pause of one dispatch
    // (the default), or of several.
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 1:
        script.tickStep = 1;
        break;
    case 2:
        script.tickStep = 5;
        break;
    case 3:
        script.tickStep = 500;
        break;
    case 4:
        script.tickStep = 3;
        break;
    default:
        break;
    }

    // The names the commands may be given, and where they may make them.
    std::set<std::string> places;
    const auto allow = [&](const std::string& name) {
        for (const std::string& base : bases) {
            const auto place = resolve(base + "/" + name);
            if (!place || !inside(*place, sandbox.root))
                return false;
            places.insert(*place);
        }
        return true;
    };
    if (!allow(script.dialogName))
        return 0;
    for (std::int64_t i = range.from; range.runs && i <= last; ++i) {
        if (!allow(script.edit1 + std::to_string(i)))
            return 0;
    }
    // Inner batches see the same fields, or emptied ones (From 1, To 0:
    // nothing runs); the digits decide nothing about the way out.
    if (!allow(script.edit1 + "0"))
        return 0;

    Sandbox twin;
    sandbox.copyInto(twin);
    std::map<std::string, Entry> before;
    scan(sandbox.root, before);

    // The rules first: the commands may then go no further than they do.
    const Outcome expected = run(twin, script, kReference);
    const Outcome actual = run(sandbox, script, kUnderTest, &expected.log);

    compareLogs(script, actual.log, expected.log);
    if (actual.raised != expected.raised)
        fail("the range raised " + (actual.raised ? shown(*actual.raised) : "nothing") +
             ", the rules say " + (expected.raised ? shown(*expected.raised) : "nothing") + "; " +
             describe(script));

    std::map<std::string, Entry> after;
    scan(sandbox.root, after);
    for (const auto& [path, entry] : before) {
        const auto now = after.find(path);
        if (now == after.end())
            fail("removed or renamed: " + path);
        if (now->second.directory != entry.directory || now->second.inode != entry.inode ||
            now->second.contents != entry.contents)
            fail("changed: " + path);
    }
    for (const auto& [path, entry] : after) {
        if (before.count(path))
            continue;
        if (!entry.directory)
            fail("made something that is not a directory: " + path);
        if (!places.count(path))
            fail("made a directory where no rule puts it: " + path);
    }

    const auto made = sandbox.tree();
    const auto ruled = twin.tree();
    for (const auto& [path, entry] : made) {
        const auto other = ruled.find(path);
        if (other == ruled.end())
            fail("made " + shown(path) + ", which the rules do not make; " + describe(script));
        if (other->second.directory != entry.directory || other->second.contents != entry.contents)
            fail("left " + shown(path) + " otherwise than the rules; " + describe(script));
    }
    for (const auto& [path, entry] : ruled) {
        if (!made.count(path))
            fail("did not make " + shown(path) + ", which the rules make; " + describe(script));
    }
    return 0;
}
