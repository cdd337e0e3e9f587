// The batch run ("Start!") and the new-directory command ("NEW...") against
// a real temporary directory, driven by a scripted window whose base name,
// range, dialog name, directory and pauses come from the input: names with
// separators, "..", bytes from 0x80 up, empty or very long names; ranges of
// at most kLongestRange numbers; a click, a change of the open directory or
// of the current directory arriving during a pause.
//
// After every command:
//   - everything that was in the sandbox before is still there, unchanged
//     (same kind, same inode, same contents for files);
//   - everything new is a directory, at the place the rules give: the base
//     directory read by the command, one separator, the name (a numbered name
//     for the batch), resolved as the file system resolves it;
//   - a batch that ended with "Done!" alone made every numbered directory, and
//     a new-directory command that showed nothing made its directory.
//
// Inputs whose names would lead out of the sandbox (enough ".." to climb
// above it) are skipped, so nothing outside it is ever touched.
#include "RecordingOperations.h"
#include "creation/Creation.h"
#include "rtl/Convert.h"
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
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kLongestRange = 40;

void removeTree(const std::string& dir);

// The sandbox of the input being run, removed also when a check fails.
std::string g_sandbox;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    if (!g_sandbox.empty()) {
        const std::string dir = g_sandbox;
        g_sandbox.clear();
        removeTree(dir);
    }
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
        struct stat info {};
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

// A range text for a number: as IntToStr writes it, with blanks, a sign,
// in hexadecimal, or a text from the input that may not be a number.
std::string rangeText(FuzzedDataProvider& input, std::int32_t value) {
    switch (input.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return " " + rtl::IntToStr(value);
    case 1:
        return value >= 0 ? "+" + rtl::IntToStr(value) : rtl::IntToStr(value);
    case 2: {
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(value));
        return hex;
    }
    case 3:
        return input.ConsumeRandomLengthString(12);
    case 4:
        return std::string(); // From 1, To 0
    default:
        return rtl::IntToStr(value);
    }
}

std::optional<std::int32_t> read(const std::string& text, std::int32_t ifEmpty) {
    if (text.empty())
        return ifEmpty;
    try {
        return rtl::StrToInt(text);
    } catch (const rtl::EConvertError&) {
        return std::nullopt;
    }
}

class Sandbox {
public:
    explicit Sandbox(FuzzedDataProvider& input) : m_home(::open(".", O_RDONLY | O_DIRECTORY)) {
        char pattern[] = "/tmp/zarkel-fuzz-XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            fail("cannot make the sandbox");
        root = pattern;
        g_sandbox = root;
        // root/a/b/base, with a sibling of the base and a few entries of its own.
        dirs = {root + "/a", root + "/a/b", root + "/a/b/base", root + "/a/b/other"};
        for (const std::string& dir : dirs)
            ::mkdir(dir.c_str(), 0777);
        const int entries = input.ConsumeIntegralInRange(0, 3);
        for (int n = 0; n < entries; ++n)
            add(input, component(input));
    }

    // A directory or a file of the user's in the base directory.
    void add(FuzzedDataProvider& input, const std::string& name) {
        const std::string path = root + "/a/b/base/" + name;
        if (input.ConsumeBool()) {
            ::mkdir(path.c_str(), 0777);
        } else {
            std::ofstream(path, std::ios::binary) << "user data " << name.size();
        }
        names.push_back(name);
    }
    ~Sandbox() {
        // Back where the fuzzer started, which reads its inputs from there.
        if (::fchdir(m_home) != 0)
            std::perror("fchdir");
        ::close(m_home);
        g_sandbox.clear();
        removeTree(root);
    }

    std::string root;
    std::vector<std::string> dirs;
    std::vector<std::string> names; // entries made by add

private:
    int m_home;
};

// The numbered names of a range, bounded; none when the texts do not read
// as a range the run would make, or when it is too long to run here.
struct Range {
    bool runs = false;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Sandbox sandbox(input);
    testing_support::RecordingOperations ops;

    const bool batch = input.ConsumeBool();
    ops.directoryPath = sandbox.dirs[2];
    if (input.ConsumeIntegralInRange(0, 3) == 0) // now and then a root-like form
        ops.directoryPath += "/";
    ops.edit1 = typedName(input, sandbox.names);
    const std::int32_t from = input.ConsumeIntegral<std::int32_t>();
    const std::int32_t span = input.ConsumeIntegralInRange<std::int32_t>(-2, kLongestRange);
    const std::int64_t wanted = static_cast<std::int64_t>(from) + span;
    const std::int32_t to = static_cast<std::int32_t>(std::min<std::int64_t>(wanted, INT32_MAX));
    ops.edit2 = rangeText(input, from);
    ops.edit3 = rangeText(input, to);
    // Now and then one of the numbered names is there already, as a
    // directory (the batch stops) or as a file (its creation fails).
    if (input.ConsumeBool() && !ops.edit1.empty() && ops.edit1.find('/') == std::string::npos &&
        ops.edit1.find('\0') == std::string::npos && ops.edit1.size() < 200)
        sandbox.add(input, ops.edit1 + rtl::IntToStr(input.ConsumeIntegralInRange(
                                           std::min(from, to), std::max(from, to))));
    ops.dialogName = typedName(input, sandbox.names);
    ops.dialogResult =
        input.ConsumeIntegralInRange(0, 5) == 0 ? creation::mrCancel : creation::mrOk;
    // Ticks near the wrap of the counter now and then.
    ops.ticks.push_back(input.ConsumeBool() ? 0xFFFFFF00u : input.ConsumeIntegral<std::uint32_t>());

    // Every range the commands may run (the outer one, and a batch clicked
    // during a pause); a longer one is not run.
    std::vector<Range> ranges{rangeOf(ops.edit2, ops.edit3)};
    if (ranges[0].runs && static_cast<std::int64_t>(ranges[0].to) - ranges[0].from > kLongestRange)
        return 0;

    // Bases the commands may read, and where the current directory may go.
    std::set<std::string> bases{ops.directoryPath};
    bool interfered = false;
    const int events = input.ConsumeIntegralInRange(0, 2);
    for (int n = 0; n < events; ++n) {
        const int when = input.ConsumeIntegralInRange(1, 6);
        const std::string dir = sandbox.dirs[input.ConsumeIntegralInRange<std::size_t>(0, 3)];
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: // another directory opened in the list
            bases.insert(dir);
            ops.onProcessMessages[when] = [&ops, dir] {
                ops.directoryPath = dir;
                if (::chdir(dir.c_str()) != 0)
                    fail("chdir");
            };
            break;
        case 1: // the current directory alone moves
            ops.onProcessMessages[when] = [dir] {
                if (::chdir(dir.c_str()) != 0)
                    fail("chdir");
            };
            break;
        case 2: // "Start!" clicked during a pause
            ops.onProcessMessages[when] = [&ops] {
                try {
                    creation::ProcessIt(ops);
                } catch (const rtl::EConvertError&) {
                }
            };
            break;
        default: // "NEW..." clicked during a pause
            ops.onProcessMessages[when] = [&ops] { creation::BaseDirClick(ops); };
            break;
        }
        interfered = true;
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
    if (!allow(ops.dialogName))
        return 0;
    for (std::int64_t i = ranges[0].from; ranges[0].runs && i <= ranges[0].to; ++i) {
        if (!allow(ops.edit1 + rtl::IntToStr(static_cast<std::int32_t>(i))))
            return 0;
    }
    // Inner batches see the same fields, or emptied ones (From 1, To 0:
    // nothing runs); the digits decide nothing about the way out.
    if (!allow(ops.edit1 + "0"))
        return 0;

    if (::chdir(ops.directoryPath.c_str()) != 0)
        fail("chdir to the base directory");
    std::map<std::string, Entry> before;
    scan(sandbox.root, before);

    bool raised = false;
    if (batch) {
        try {
            creation::ProcessIt(ops);
        } catch (const rtl::EConvertError&) {
            raised = true;
        }
    } else {
        creation::BaseDirClick(ops);
    }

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
    std::vector<std::string> made;
    for (const auto& [path, entry] : after) {
        if (before.count(path))
            continue;
        if (!entry.directory)
            fail("made something that is not a directory: " + path);
        if (!places.count(path))
            fail("made a directory where no rule puts it: " + path);
        made.push_back(path);
    }
    if (raised && !made.empty())
        fail("made directories although the range did not read");

    // Without interference the outcome is known.
    std::vector<std::string> messages;
    for (const std::string& call : ops.log) {
        if (call.rfind("showMessage(", 0) == 0)
            messages.push_back(call);
    }
    if (!interfered && batch &&
        messages == std::vector<std::string>{testing_support::message(creation::kMsgDone)}) {
        const std::string base = *bases.begin();
        for (std::int64_t i = ranges[0].from; i <= ranges[0].to; ++i) {
            const std::string place =
                *resolve(base + "/" + ops.edit1 + rtl::IntToStr(static_cast<std::int32_t>(i)));
            if (!after.count(place) || !after.at(place).directory)
                fail("\"Done!\" alone, but missing: " + place);
        }
    }
    if (!interfered && !batch && ops.dialogResult == creation::mrOk && messages.empty()) {
        const std::string place = *resolve(*bases.begin() + "/" + ops.dialogName);
        if (!after.count(place) || !after.at(place).directory)
            fail("no message, but not made: " + place);
    }
    return 0;
}
