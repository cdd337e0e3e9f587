#include "chooser/DirectoryLines.h"

#include "rtl/FileSystem.h"
#include "rtl/Path.h"

namespace chooser {

void DirectoryLines::clear() {
    m_path.clear();
    m_order = {};
    // The names go, their slots stay: the next read fills them without
    // growing the vector, which for a million names costs more than reading
    // them (every doubling maps, copies and unmaps the lot).
    m_names.clear();
    m_openRow = -1;
}

void DirectoryLines::buildPath(const std::string& dir) {
    clear();
    m_directory = dir;
    if (dir.empty()) {
        // Nothing to name: the root alone, as a line that can be opened.
        if (!m_rules.driveLetters)
            m_path.push_back({1, 0});
        return;
    }
    const std::string_view root = rootOf(m_directory, m_rules);
    std::size_t start = root.size();
    if (!root.empty())
        m_path.push_back({root.size(), 0});
    while (start < m_directory.size()) {
        // A separator of its own, not the second byte of a double-byte
        // character (ソ is 83 5C in code page 932).
        std::size_t end = rtl::findChar(m_directory, m_rules.delim, start, m_rules.leadByte);
        if (end == std::string::npos)
            end = m_directory.size();
        if (end > start)
            m_path.push_back({end, start});
        start = end + 1;
    }
    if (!m_path.empty())
        m_openRow = static_cast<int>(m_path.size()) - 1;
}

int DirectoryLines::build(const std::string& dir, const NameOrder& order) {
    buildPath(dir);
    if (dir.empty())
        return 0;
    const int error = rtl::currentFileSystem().listSubdirectories(m_directory, m_names);
    if (error != 0)
        m_names.clear();
    m_order = sortedOrder(m_names, order);
    return error;
}

LineKind DirectoryLines::kind(std::size_t row) const {
    if (row >= m_path.size())
        return LineKind::Subdirectory;
    return static_cast<int>(row) == m_openRow ? LineKind::Open : LineKind::Path;
}

int DirectoryLines::level(std::size_t row) const {
    return static_cast<int>(row < m_path.size() ? row : m_path.size());
}

std::string_view DirectoryLines::text(std::size_t row) const {
    if (row >= m_path.size())
        return m_names[m_order[row - m_path.size()]];
    if (m_directory.empty())
        return "/";
    const PathLine& line = m_path[row];
    return std::string_view(m_directory).substr(line.textStart, line.length - line.textStart);
}

std::string DirectoryLines::path(std::size_t row) const {
    if (row >= m_path.size())
        return childPath(m_directory, text(row), m_rules);
    if (m_directory.empty())
        return "/";
    return m_directory.substr(0, m_path[row].length);
}

} // namespace chooser
