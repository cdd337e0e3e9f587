// The order of the directory list's subdirectory lines: the user's locale
// order without regard to case. The front end brings the comparison (QCollator,
// CompareStringA); sortedOrder makes sorting a large directory cheap with it.
//
// sortedOrder first sorts by a table of character weights that it reads from
// the comparison itself, one printable ASCII character against another, and
// then checks each neighbouring pair of the result with the comparison. The
// comparison is a total order, so when every neighbouring pair agrees the whole
// result is exactly what sorting by the comparison gives; that costs one
// comparison per name instead of one per name and level of a comparison sort.
// When a pair disagrees (contractions such as "ch" in Czech, names outside
// printable ASCII) the order's own sort takes over. An order that compares
// printable ASCII one character at a time by such a table (weighsEachCharacter)
// needs no check: the table's sort is its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace chooser {

class NameOrder {
public:
    NameOrder() = default;
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;
    virtual ~NameOrder() = default;

    // Negative, zero or positive as a sorts before, with or after b. Zero for
    // names that differ only in case.
    virtual int compare(std::string_view a, std::string_view b) const = 0;

    // Sorts indices, which index names, by compare and names that compare
    // equal by their bytes. sortedOrder calls it when its quick pass cannot
    // serve. This one sorts with compare; an order with cheaper sort keys
    // sorts by those.
    virtual void sortIndices(const std::vector<std::string>& names,
                             std::vector<std::uint32_t>& indices) const;

    // True when compare, for two names of printable ASCII, compares them one
    // character at a time by a weight of each character alone, the shorter
    // first where one begins with the other: no contractions, nothing
    // ignored. sortedOrder then trusts its table without comparing the
    // sorted neighbours. False unless an order is sure of it.
    virtual bool weighsEachCharacter() const { return false; }
};

// Case-folded byte order: ASCII letters compare as lower case, every other
// byte by its value. The order of the C locale.
class FoldedOrder final : public NameOrder {
public:
    int compare(std::string_view a, std::string_view b) const override;
    bool weighsEachCharacter() const override { return true; }
};

// Compares by compare, then by the bytes, so that names equal but for case
// still come in a fixed order.
bool nameBefore(const NameOrder& order, std::string_view a, std::string_view b);

// The indices of names in the order the list shows them: by order, names
// that compare equal by their bytes.
std::vector<std::uint32_t> sortedOrder(const std::vector<std::string>& names,
                                       const NameOrder& order);

} // namespace chooser
