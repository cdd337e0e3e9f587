// The order of the directory list's subdirectory lines in the Qt program:
// without regard to case, in the user's locale order, by QCollator. The
// collator's keys for the C locale keep case apart, though; that locale sorts
// by case-folded names instead.
#pragma once

#include "chooser/NameOrder.h"

#include <QCollator>

namespace zarkel {

class CollatorOrder final : public chooser::NameOrder {
public:
    // In the order of the default locale as it is now.
    CollatorOrder();

    int compare(std::string_view a, std::string_view b) const override;
    // One sort key per name, compared many times over, is far quicker than
    // collating pairs.
    void sortIndices(const std::vector<std::string>& names,
                     std::vector<std::uint32_t>& indices) const override;
    // Where the collator's keys keep case apart, ASCII names compare
    // case-folded byte by byte.
    bool weighsEachCharacter() const override { return !m_keysIgnoreCase; }

private:
    QCollator m_collator;
    bool m_keysIgnoreCase = true;
    chooser::FoldedOrder m_folded;
};

} // namespace zarkel
