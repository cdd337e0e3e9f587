#include "chooser/DriveChoice.h"

#include "rtl/CurrentDir.h"

#include <utility>

namespace chooser {

DriveChoice::DriveChoice(Display& display, std::vector<DriveItem> items, const PathRules& rules)
    : m_display(display), m_items(std::move(items)), m_rules(rules) {}

DriveChoice::~DriveChoice() {
    link(nullptr);
}

const DriveItem* DriveChoice::chosenItem() const {
    return m_chosen < 0 ? nullptr : &m_items[static_cast<std::size_t>(m_chosen)];
}

void DriveChoice::chooseCurrentDrive() {
    choose(holdingDrive(rtl::GetCurrentDir(), m_items, m_rules));
}

void DriveChoice::link(DirectoryNavigation* list) {
    if (m_list != nullptr)
        m_list->setFollower(nullptr);
    if (list == nullptr)
        return;
    // A list follows one chooser: the last one linked. The one before is
    // told it is unlinked.
    list->setFollower(this);
    m_list = list;
    m_list->setRoots(driveRoots(m_items));
    follow();
}

void DriveChoice::pick(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size())
        return;
    if (index != m_chosen) {
        choose(index);
        if (m_list != nullptr) {
            const DriveItem& item = m_items[static_cast<std::size_t>(index)];
            m_list->enterDrive(item.root, item.target);
        }
        m_display.raiseChange();
    }
    // The selection itself.
    m_display.raiseChange();
}

void DriveChoice::shown() {
    if (m_shown)
        return;
    m_shown = true;
    m_display.raiseChange();
}

void DriveChoice::choose(int index) {
    m_chosen = index;
    m_display.showChosen(index);
}

void DriveChoice::follow() {
    // Following needs no change event: the list is where the chooser points.
    choose(holdingDrive(m_list->directory(), m_items, m_rules));
}

} // namespace chooser
