#include "chooser/NameOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace chooser {

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kLastPrintable = 0x7e;
// How many leading characters the quick pass packs into its keys.
constexpr std::size_t kKeyChars = 12;

unsigned char foldByte(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The weight of each printable ASCII character in order, from 1 up;
// characters that compare equal (a letter and its capital) share one. 0
// stands for any other byte.
using Weights = std::array<unsigned char, 256>;

Weights weightsOf(const NameOrder& order) {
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

// One name in the quick pass: its first kKeyChars bytes (0-padded) and its
// index, 16 bytes, so that a million of them pass through the cache quickly
// and a name shorter than kKeyChars is read from here rather than from
// wherever its string lies.
struct Keyed {
    std::array<char, kKeyChars> chars;
    std::uint32_t index;

    // True when the name ends inside chars.
    bool whole() const { return chars[kKeyChars - 1] == '\0'; }
    std::string_view head() const {
        const auto end = std::find(chars.begin(), chars.end(), '\0');
        return std::string_view(chars.data(), static_cast<std::size_t>(end - chars.begin()));
    }
};

std::string_view nameOf(const Keyed& keyed, const std::vector<std::string>& names) {
    return keyed.whole() ? keyed.head() : std::string_view(names[keyed.index]);
}

unsigned weightAt(const Keyed& keyed, std::size_t position, const Weights& weights) {
    return weights[static_cast<unsigned char>(keyed.chars[position])];
}

bool sameKey(const Keyed& a, const Keyed& b, const Weights& weights) {
    for (std::size_t i = 0; i < kKeyChars; ++i) {
        if (weightAt(a, i, weights) != weightAt(b, i, weights))
            return false;
    }
    return true;
}

// Packs name; false when it has a byte outside printable ASCII.
bool pack(const std::string& name, std::uint32_t index, const Weights& weights, Keyed& keyed) {
    for (const char c : name) {
        if (weights[static_cast<unsigned char>(c)] == 0)
            return false;
    }
    keyed.chars = {};
    std::copy_n(name.begin(), std::min(name.size(), kKeyChars), keyed.chars.begin());
    keyed.index = index;
    return true;
}

// For names of one key: by the weights of the characters after it, then
// shorter first, then by bytes.
bool tailBefore(std::string_view a, std::string_view b, const Weights& weights) {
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

// Sorts by the weights of the key's characters, the last first. One pass
// counts every position; positions where all names have the same weight
// (the "Dir" of Dir1 ... Dir100000, the padding of short names) are left
// out.
void radixSort(std::vector<Keyed>& keyed, const Weights& weights) {
    using Counts = std::array<std::size_t, 128>;
    std::vector<Counts> counts(kKeyChars, Counts{});
    for (const Keyed& entry : keyed) {
        for (std::size_t position = 0; position < kKeyChars; ++position)
            ++counts[position][weightAt(entry, position, weights)];
    }
    std::vector<Keyed> spare(keyed.size());
    for (std::size_t position = kKeyChars; position-- > 0;) {
        Counts& starts = counts[position];
        if (std::find(starts.begin(), starts.end(), keyed.size()) != starts.end())
            continue;
        std::size_t start = 0;
        for (std::size_t& count : starts) {
            const std::size_t n = count;
            count = start;
            start += n;
        }
        for (const Keyed& entry : keyed)
            spare[starts[weightAt(entry, position, weights)]++] = entry;
        keyed.swap(spare);
    }
}

// Asks for a long name some steps ahead of its use: the names are visited in
// sorted order, which is no order in memory.
void prefetch(const std::string& name) {
#if defined(__GNUC__)
    __builtin_prefetch(&name);
#else
    (void)name;
#endif
}

constexpr std::size_t kPrefetchAhead = 16;

// Sorts by the character weights alone; true when every neighbouring pair
// of the result is in order by order itself.
bool quickSort(const std::vector<std::string>& names, const NameOrder& order,
               std::vector<std::uint32_t>& indices) {
    const Weights weights = weightsOf(order);
    std::vector<Keyed> keyed(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!pack(names[i], static_cast<std::uint32_t>(i), weights, keyed[i]))
            return false;
    }
    radixSort(keyed, weights);
    // Names of one key go by what follows it.
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t last = first + 1;
        while (last < keyed.size() && sameKey(keyed[last], keyed[first], weights))
            ++last;
        if (last - first > 1)
            std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(first),
                      keyed.begin() + static_cast<std::ptrdiff_t>(last),
                      [&](const Keyed& a, const Keyed& b) {
                          return tailBefore(nameOf(a, names), nameOf(b, names), weights);
                      });
        first = last;
    }
    for (std::size_t i = 1; i < keyed.size(); ++i) {
        if (i + kPrefetchAhead < keyed.size() && !keyed[i + kPrefetchAhead].whole())
            prefetch(names[keyed[i + kPrefetchAhead].index]);
        if (!nameBefore(order, nameOf(keyed[i - 1], names), nameOf(keyed[i], names)))
            return false;
    }
    for (std::size_t i = 0; i < keyed.size(); ++i)
        indices[i] = keyed[i].index;
    return true;
}

} // namespace

void NameOrder::sortIndices(const std::vector<std::string>& names,
                            std::vector<std::uint32_t>& indices) const {
    std::sort(indices.begin(), indices.end(), [&](std::uint32_t a, std::uint32_t b) {
        return nameBefore(*this, names[a], names[b]);
    });
}

int FoldedOrder::compare(std::string_view a, std::string_view b) const {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = foldByte(static_cast<unsigned char>(a[i]));
        const unsigned char cb = foldByte(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool nameBefore(const NameOrder& order, std::string_view a, std::string_view b) {
    const int byOrder = order.compare(a, b);
    return byOrder != 0 ? byOrder < 0 : a < b;
}

std::vector<std::uint32_t> sortedOrder(const std::vector<std::string>& names,
                                       const NameOrder& order) {
    std::vector<std::uint32_t> indices(names.size());
    if (names.size() < 2) {
        std::iota(indices.begin(), indices.end(), 0u);
        return indices;
    }
    if (quickSort(names, order, indices))
        return indices;
    std::iota(indices.begin(), indices.end(), 0u);
    order.sortIndices(names, indices);
    return indices;
}

} // namespace chooser
