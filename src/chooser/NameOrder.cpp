#include "chooser/NameOrder.h"

#include <algorithm>
#include <array>
#include <memory>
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

// How many names have each byte at each position of the key.
using Counts = std::array<std::array<std::uint32_t, 256>, kKeyChars>;

// Counts the bytes of the first kKeyChars characters of name, which the
// caller checks once for all names; false when a byte past them is outside
// printable ASCII.
bool count(const std::string& name, const Weights& weights, Counts& counts) {
    const char* const chars = name.data();
    const std::size_t inKey = std::min(name.size(), kKeyChars);
    for (std::size_t i = 0; i < inKey; ++i)
        ++counts[i][static_cast<unsigned char>(chars[i])];
    for (std::size_t i = inKey; i < name.size(); ++i) {
        if (weights[static_cast<unsigned char>(name[i])] == 0)
            return false;
    }
    return true;
}

// How many bits hold every value up to n.
unsigned bitsFor(std::size_t n) {
    unsigned bits = 0;
    while (n >> bits != 0)
        ++bits;
    return bits;
}

// Each name's key is one 64-bit number: the index of the name in its low
// bits, above them, position by position with the first highest, the rank of
// the character's weight among the weights that occur at that position. A
// position where every name has the same weight (the "Dir" of Dir1 ...
// Dir100000, the padding of short names) takes no bits; a position with
// eleven weights (ten digits and the padding) takes four. The key holds the
// leading positions that fit; for Dir1 ... Dir1000000 that is 28 bits of the
// weights and 20 of the index, two radix passes over 8 bytes a name where
// the keys of the weights alone took seven over 16.
struct KeyLayout {
    // The positions that take bits, first to last, and how many of them a
    // name of each length up to kKeyChars has.
    std::vector<std::size_t> positions;
    std::array<std::size_t, kKeyChars + 1> positionsWithin{};
    // What each printable byte at each of those positions adds to the key,
    // 128 a position.
    std::vector<std::uint64_t> parts;
    // The first position the key does not hold.
    std::size_t tailFrom = kKeyChars;
    unsigned indexBits = 0;
    unsigned weightBits = 0;
};

KeyLayout layoutKeys(std::size_t size, const Counts& counts, const Weights& weights) {
    KeyLayout layout;
    layout.indexBits = bitsFor(size - 1);
    const unsigned room = 64 - layout.indexBits;
    std::array<std::array<unsigned char, 128>, kKeyChars> ranks{};
    std::array<unsigned, kKeyChars> bits{};
    for (std::size_t position = 0; position < kKeyChars; ++position) {
        std::array<std::uint32_t, 128> counted{};
        std::size_t present = 0;
        for (unsigned c = kFirstPrintable; c <= kLastPrintable; ++c) {
            counted[weights[c]] += counts[position][c];
            present += counts[position][c];
        }
        // Names that end before this position have weight 0 here.
        const bool padded = present < size;
        unsigned distinct = padded ? 1 : 0;
        for (std::size_t weight = 1; weight < counted.size(); ++weight) {
            if (counted[weight] != 0)
                ranks[position][weight] = static_cast<unsigned char>(distinct++);
        }
        if (distinct <= 1)
            continue;
        bits[position] = bitsFor(distinct - 1);
        if (layout.weightBits + bits[position] > room) {
            layout.tailFrom = position;
            bits[position] = 0;
            break;
        }
        layout.weightBits += bits[position];
        layout.positions.push_back(position);
    }
    for (std::size_t length = 0; length <= kKeyChars; ++length)
        layout.positionsWithin[length] = static_cast<std::size_t>(
            std::lower_bound(layout.positions.begin(), layout.positions.end(), length) -
            layout.positions.begin());
    layout.parts.assign(layout.positions.size() * 128, 0);
    unsigned shift = layout.indexBits;
    for (std::size_t slot = layout.positions.size(); slot-- > 0;) {
        const std::size_t position = layout.positions[slot];
        for (unsigned c = kFirstPrintable; c <= kLastPrintable; ++c)
            layout.parts[slot * 128 + c] = std::uint64_t{ranks[position][weights[c]]} << shift;
        shift += bits[position];
    }
    return layout;
}

// For names of one key: by the weights of the characters after the positions
// it holds, then shorter first, then by bytes. Names of one key have the same
// weights before tailFrom, so both are at least that long or equally long.
bool tailBefore(std::string_view a, std::string_view b, const Weights& weights,
                std::size_t tailFrom) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = tailFrom; i < common; ++i) {
        const unsigned char wa = weights[static_cast<unsigned char>(a[i])];
        const unsigned char wb = weights[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// Room for the keys of every name, not zeroed first (each key is written
// before it is read): for a million names that is 8 MB less to clear, and as
// much again for the radix passes' spare room.
using Keys = std::unique_ptr<std::uint64_t[]>;

// The radix passes over the key's weight bits, each of at most kDigitBits,
// and of fewer for fewer names, whose counts would cost more than their
// passes: two passes of 14 bits for Dir1 ... Dir1000000 instead of three
// of 10 (16,384 counts of a pass fit the cache beside the keys).
constexpr unsigned kDigitBits = 14;
constexpr unsigned kLeastDigitBits = 8;

struct Passes {
    unsigned count = 0;
    unsigned digitBits = 0;
    // How many keys have each digit, pass by pass.
    std::vector<std::uint32_t> counts;

    std::size_t buckets() const { return std::size_t{1} << digitBits; }
    unsigned shift(const KeyLayout& layout, unsigned pass) const {
        return layout.indexBits + pass * digitBits;
    }
};

Passes planPasses(const KeyLayout& layout, std::size_t size) {
    // No more buckets than a quarter of the names, and at least 256.
    const unsigned digitBits =
        std::clamp(bitsFor(size) - std::min(bitsFor(size), 3u), kLeastDigitBits, kDigitBits);
    Passes passes;
    passes.count = (layout.weightBits + digitBits - 1) / digitBits;
    if (passes.count == 0)
        return passes;
    passes.digitBits = (layout.weightBits + passes.count - 1) / passes.count;
    passes.counts.assign(passes.count * passes.buckets(), 0);
    return passes;
}

// Sorts the keys by their weight bits, the lowest digit first, from the
// counts made as the keys were built; a pass whose digit is the same in every
// key is left out.
void radixSort(Keys& keys, std::size_t size, const KeyLayout& layout, Passes& passes) {
    if (passes.count == 0)
        return;
    Keys spare(new std::uint64_t[size]);
    const std::uint64_t mask = passes.buckets() - 1;
    for (unsigned pass = 0; pass < passes.count; ++pass) {
        std::uint32_t* starts = passes.counts.data() + pass * passes.buckets();
        if (std::find(starts, starts + passes.buckets(), size) != starts + passes.buckets())
            continue;
        std::uint32_t start = 0;
        for (std::size_t digit = 0; digit < passes.buckets(); ++digit) {
            const std::uint32_t n = starts[digit];
            starts[digit] = start;
            start += n;
        }
        const unsigned shift = passes.shift(layout, pass);
        const std::uint64_t* from = keys.get();
        std::uint64_t* to = spare.get();
        for (std::size_t i = 0; i < size; ++i)
            to[starts[(from[i] >> shift) & mask]++] = from[i];
        keys.swap(spare);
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
    const std::size_t size = names.size();
    Counts counts{};
    for (const std::string& name : names) {
        if (!count(name, weights, counts))
            return false;
    }
    for (const auto& atPosition : counts) {
        for (std::size_t byte = 0; byte < atPosition.size(); ++byte) {
            if (atPosition[byte] != 0 && weights[byte] == 0)
                return false;
        }
    }
    const KeyLayout layout = layoutKeys(size, counts, weights);
    Passes passes = planPasses(layout, size);
    const std::uint64_t digitMask = passes.buckets() - 1;
    Keys keys(new std::uint64_t[size]);
    // Read once into locals: the counts' stores could otherwise alias them.
    const std::uint64_t* const parts = layout.parts.data();
    const std::size_t* const positions = layout.positions.data();
    const std::array<std::size_t, kKeyChars + 1> positionsWithin = layout.positionsWithin;
    const unsigned passCount = passes.count;
    const std::size_t buckets = passes.buckets();
    const unsigned firstShift = passes.shift(layout, 0);
    const unsigned digitBits = passes.digitBits;
    std::uint32_t* const digitCounts = passes.counts.data();
    for (std::size_t i = 0; i < size; ++i) {
        const std::string& name = names[i];
        const char* const chars = name.data();
        std::uint64_t key = i;
        const std::size_t inKey = positionsWithin[std::min(name.size(), kKeyChars)];
        const std::uint64_t* slotParts = parts;
        for (std::size_t p = 0; p < inKey; ++p, slotParts += 128)
            key += slotParts[static_cast<unsigned char>(chars[positions[p]])];
        keys[i] = key;
        std::uint64_t digits = key >> firstShift;
        for (unsigned pass = 0; pass < passCount; ++pass, digits >>= digitBits)
            ++digitCounts[pass * buckets + (digits & digitMask)];
    }
    radixSort(keys, size, layout, passes);
    // Names of one key go by what follows it.
    const std::uint64_t indexMask = (std::uint64_t{1} << layout.indexBits) - 1;
    const auto indexOf = [&](std::uint64_t key) {
        return static_cast<std::uint32_t>(key & indexMask);
    };
    for (std::size_t first = 0; first < size;) {
        const std::uint64_t weightsOfRun = keys[first] >> layout.indexBits;
        std::size_t last = first + 1;
        while (last < size && keys[last] >> layout.indexBits == weightsOfRun)
            ++last;
        if (last - first > 1)
            std::sort(keys.get() + first, keys.get() + last, [&](std::uint64_t a, std::uint64_t b) {
                return tailBefore(names[indexOf(a)], names[indexOf(b)], weights, layout.tailFrom);
            });
        first = last;
    }
    // An order of character weights is the table's own: its result needs no
    // check.
    if (!order.weighsEachCharacter()) {
        for (std::size_t i = 1; i < size; ++i) {
            if (i + kPrefetchAhead < size)
                prefetch(names[indexOf(keys[i + kPrefetchAhead])]);
            if (!nameBefore(order, names[indexOf(keys[i - 1])], names[indexOf(keys[i])]))
                return false;
        }
    }
    for (std::size_t i = 0; i < size; ++i)
        indices[i] = indexOf(keys[i]);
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
