#include "chooser/NameOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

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

// One name in the quick pass: the weights of its first kKeyChars characters
// (0 past its end) and its index, 16 bytes, so that a million of them pass
// through the cache quickly and the passes over them compare bytes, with no
// table to look up.
struct Keyed {
    std::array<unsigned char, kKeyChars> weights;
    std::uint32_t index;
};

bool sameKey(const Keyed& a, const Keyed& b) {
    return std::memcmp(a.weights.data(), b.weights.data(), kKeyChars) == 0;
}

// Room for the keys of every name, not zeroed first (each key is written
// before it is read): for a million names that is 16 MB less to clear, and
// as much again for the radix passes' spare room.
class Keys {
public:
    explicit Keys(std::size_t size) : m_keys(new Keyed[size]), m_size(size) {}

    std::size_t size() const { return m_size; }
    Keyed* begin() { return m_keys.get(); }
    Keyed* end() { return m_keys.get() + m_size; }
    const Keyed* begin() const { return m_keys.get(); }
    const Keyed* end() const { return m_keys.get() + m_size; }
    Keyed& operator[](std::size_t i) { return m_keys[i]; }
    void swap(Keys& other) noexcept {
        m_keys.swap(other.m_keys);
        std::swap(m_size, other.m_size);
    }

private:
    std::unique_ptr<Keyed[]> m_keys;
    std::size_t m_size;
};

// How many names have each weight at each position of the key.
using Counts = std::array<std::array<std::uint32_t, 128>, kKeyChars>;

// Packs name and counts the weights of its key, all but the padding's,
// which is what the other names leave; false when it has a byte outside
// printable ASCII.
bool pack(const std::string& name, std::uint32_t index, const Weights& weights, Keyed& keyed,
          Counts& counts) {
    keyed.weights = {};
    const std::size_t inKey = std::min(name.size(), kKeyChars);
    for (std::size_t i = 0; i < inKey; ++i) {
        const unsigned char weight = weights[static_cast<unsigned char>(name[i])];
        if (weight == 0)
            return false;
        keyed.weights[i] = weight;
        ++counts[i][weight];
    }
    for (std::size_t i = inKey; i < name.size(); ++i) {
        if (weights[static_cast<unsigned char>(name[i])] == 0)
            return false;
    }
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

// Sorts by the weights of the key's characters, the last first, from the
// counts pack made; positions where all names have the same weight (the
// "Dir" of Dir1 ... Dir100000, the padding of short names) are left out.
void radixSort(Keys& keyed, Counts& counts) {
    Keys spare(keyed.size());
    for (std::size_t position = kKeyChars; position-- > 0;) {
        auto& starts = counts[position];
        std::uint32_t counted = 0;
        for (const std::uint32_t count : starts)
            counted += count;
        starts[0] = static_cast<std::uint32_t>(keyed.size()) - counted;
        if (std::find(starts.begin(), starts.end(), keyed.size()) != starts.end())
            continue;
        std::uint32_t start = 0;
        for (std::uint32_t& count : starts) {
            const std::uint32_t n = count;
            count = start;
            start += n;
        }
        for (const Keyed& entry : keyed)
            spare[starts[entry.weights[position]]++] = entry;
        keyed.swap(spare);
    }
}

// Asks for a name some steps ahead of its use: the names are visited in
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
    Keys keyed(names.size());
    Counts counts{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!pack(names[i], static_cast<std::uint32_t>(i), weights, keyed[i], counts))
            return false;
    }
    radixSort(keyed, counts);
    // Names of one key go by what follows it.
    for (std::size_t first = 0; first < keyed.size();) {
        std::size_t last = first + 1;
        while (last < keyed.size() && sameKey(keyed[last], keyed[first]))
            ++last;
        if (last - first > 1)
            std::sort(keyed.begin() + first, keyed.begin() + last,
                      [&](const Keyed& a, const Keyed& b) {
                          return tailBefore(names[a.index], names[b.index], weights);
                      });
        first = last;
    }
    // An order of character weights is the table's own: its result needs no
    // check.
    if (!order.weighsEachCharacter()) {
        for (std::size_t i = 1; i < keyed.size(); ++i) {
            if (i + kPrefetchAhead < keyed.size())
                prefetch(names[keyed[i + kPrefetchAhead].index]);
            if (!nameBefore(order, names[keyed[i - 1].index], names[keyed[i].index]))
                return false;
        }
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
