// The lines of the directory list for one open directory: the root, every
// directory on the path, the open directory, then its subdirectories in the
// order of a NameOrder. The front ends draw these lines and open the path a
// line gives; they keep none of their own.
//
//   row 0          the root ("/", "C:\")             level 0  Path
//   rows 1..k-1    each directory on the path        level i  Path
//   row k          the open directory                level k  Open
//   rows k+1..     its subdirectories                level k+1 Subdirectory
//
// At a root the root line is the open line. A subdirectory line keeps only
// its name; its path is made when asked for.
#pragma once

#include "chooser/NameOrder.h"
#include "chooser/PathRules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chooser {

// What a line stands for; each kind has its own glyph.
enum class LineKind { Path, Open, Subdirectory };

class DirectoryLines {
public:
    explicit DirectoryLines(const PathRules& rules = kNativeRules) : m_rules(rules) {}

    // Rebuilds the lines for dir (absolute, no trailing separator except at
    // a root), its subdirectories read through rtl::currentFileSystem() and
    // sorted by order. The old lines are dropped before the new ones are
    // read; the slots of the largest listing so far (32 bytes a name) are
    // kept for the next one. Never throws for a directory that cannot be read: it then has
    // its path lines and no subdirectories, and the system's error number is
    // returned (0 when it was read). An empty dir (a current directory that
    // has no name) gives only the root line, and that line can be opened.
    int build(const std::string& dir, const NameOrder& order);

    const std::string& directory() const { return m_directory; }
    std::size_t size() const { return m_path.size() + m_order.size(); }
    LineKind kind(std::size_t row) const;
    int level(std::size_t row) const;
    // What the line shows: the root as it is spelled ("/", "C:\"), otherwise
    // the last component. Valid until the next build.
    std::string_view text(std::size_t row) const;
    // The directory that opening the line goes to.
    std::string path(std::size_t row) const;
    // The row of the open line; -1 when there is none.
    int openRow() const { return m_openRow; }

private:
    struct PathLine {
        // The line's path is the first `length` characters of the directory,
        // its text the characters from `textStart` to there.
        std::size_t length;
        std::size_t textStart;
    };

    // The path lines of dir alone, with no subdirectories.
    void buildPath(const std::string& dir);
    void clear();

    PathRules m_rules;
    std::string m_directory;
    std::vector<PathLine> m_path;
    // The subdirectories as read, and the order they are shown in.
    std::vector<std::string> m_names;
    std::vector<std::uint32_t> m_order;
    int m_openRow = -1;
};

} // namespace chooser
