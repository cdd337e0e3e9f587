#include "NameOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace chooser {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7e;
// How many leading characters the quick pass packs into its keys.
constexpr std::size_t kKeyChars = 16;

unsigned char FoldByte(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool AllPrintableAscii(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        for (const char c : name) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < kFirstPrintable || byte > kLastPrintable)
                return false;
        }
    }
    return true;
}

// The weight of each printable ASCII character in order, from 1 up;
// characters that compare equal (a letter and its capital) share one.
using Weights = std::array<unsigned char, 128>;

Weights WeightsOf(const NameOrder& order) {
    std::vector<char> chars;
    for (unsigned c = kFirstPrintable; c <= kLastPrintable; ++c)
        chars.push_back(static_cast<char>(c));
    const auto compareChars = [&](char a, char b) {
        return order.compare(std::string_view(&a, 1), std::string_view(&b, 1));
    };
    std::stable_sort(chars.begin(), chars.end(),
                     [&](char a, char b) { return compareChars(a, b) < 0; });
    Weights weights{};
    unsigned char weight = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i == 0 || compareChars(chars[i - 1], chars[i]) != 0)
            ++weight;
        weights[static_cast<unsigned char>(chars[i])] = weight;
    }
    return weights;
}

struct Keyed {
    std::uint64_t high;
    std::uint64_t low;
    std::uint32_t index;
};

// The weights of name's first kKeyChars characters, big-end first, so that
// comparing the two words compares the weights in order; 0 pads a short name.
void Pack(const std::string& name, const Weights& weights, Keyed& keyed) {
    std::array<unsigned char, kKeyChars> packed{};
    const std::size_t count = std::min(name.size(), kKeyChars);
    for (std::size_t i = 0; i < count; ++i)
        packed[i] = weights[static_cast<unsigned char>(name[i])];
    keyed.high = 0;
    keyed.low = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        keyed.high = keyed.high << 8 | packed[i];
        keyed.low = keyed.low << 8 | packed[i + 8];
    }
}

// By weights after the packed characters, then by bytes.
bool TailBefore(const std::string& a, const std::string& b, const Weights& weights) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = kKeyChars; i < common; ++i) {
        const unsigned char wa = weights[static_cast<unsigned char>(a[i])];
        const unsigned char wb = weights[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Sorts by the character weights alone; true when every neighbouring pair
// of the result is in order by order itself.
bool QuickSort(const std::vector<std::string>& names, const NameOrder& order,
               std::vector<std::uint32_t>& indices) {
    if (!AllPrintableAscii(names))
        return false;
    const Weights weights = WeightsOf(order);
    std::vector<Keyed> keyed(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Pack(names[i], weights, keyed[i]);
        keyed[i].index = static_cast<std::uint32_t>(i);
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return TailBefore(names[a.index], names[b.index], weights);
    });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        indices[i] = keyed[i].index;
    for (std::size_t i = 1; i < indices.size(); ++i) {
        if (!NameBefore(order, names[indices[i - 1]], names[indices[i]]))
            return false;
    }
    return true;
}

} // namespace

void NameOrder::sortIndices(const std::vector<std::string>& names,
                            std::vector<std::uint32_t>& indices) const {
    std::sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) {
        return NameBefore(*this, names[a], names[b]);
    });
}

int FoldedOrder::compare(std::string_view a, std::string_view b) const {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = FoldByte(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldByte(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool NameBefore(const NameOrder& order, std::string_view a, std::string_view b) {
    const int byOrder = order.compare(a, b);
    return byOrder != 0 ? byOrder < 0 : a < b;
}

std::vector<std::uint32_t> SortedOrder(const std::vector<std::string>& names,
                                       const NameOrder& order) {
    std::vector<std::uint32_t> indices(names.size());
    if (names.size() < 2) {
        std::iota(indices.begin(), indices.end(), 0u);
        return indices;
    }
    if (QuickSort(names, order, indices))
        return indices;
    std::iota(indices.begin(), indices.end(), 0u);
    order.sortIndices(names, indices);
    return indices;
}

} // namespace chooser
