#include "chooser/DirectoryNavigation.h"

#include "chooser/DriveItems.h"
#include "rtl/CurrentDir.h"

#include <utility>

namespace chooser {

DirectoryNavigation::DirectoryNavigation(Display& display, std::vector<std::string> roots,
                                         const PathRules& rules)
    : m_display(display), m_rules(rules), m_roots(std::move(roots)),
      m_directory(rtl::GetCurrentDir()), m_lines(rules) {}

DirectoryNavigation::~DirectoryNavigation() {
    setFollower(nullptr);
}

void DirectoryNavigation::setFollower(Follower* follower) {
    if (follower == m_follower)
        return;
    Follower* const previous = m_follower;
    m_follower = follower;
    if (previous != nullptr)
        previous->unlinked();
}

std::string DirectoryNavigation::drive() const {
    return holdingMountPoint(m_directory, m_roots, m_rules);
}

void DirectoryNavigation::setRoots(std::vector<std::string> roots) {
    m_roots = std::move(roots);
}

void DirectoryNavigation::open(const std::string& dir) {
    if (dir == m_directory)
        return;
    rtl::ChDir(dir);
    m_directory = rtl::GetCurrentDir();
    update();
    if (m_follower != nullptr)
        m_follower->directoryOpened();
    m_display.directoryOpened();
}

void DirectoryNavigation::openLine(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_lines.size())
        return;
    const auto line = static_cast<std::size_t>(row);
    // The open line is the open directory: there is nothing to open.
    if (m_lines.kind(line) == LineKind::Open)
        return;
    open(m_lines.path(line));
}

void DirectoryNavigation::enterDrive(const std::string& root, const std::string& target) {
    if (root.empty() || root == drive())
        return;
    open(target);
}

void DirectoryNavigation::update() {
    const std::unique_ptr<NameOrder> order = m_display.lineOrder();
    m_display.linesChanging();
    m_lines.build(m_directory, *order);
    m_display.linesChanged();
}

} // namespace chooser
