#include "qt/CollatorOrder.h"

#include "qt/LocalText.h"

#include <QString>
#include <algorithm>
#include <array>

namespace zarkel {

namespace {

// The key a name sorts by where the collator's own keys cannot serve: the
// name case-folded, as UTF-8, so that plain byte order is code point order.
// Names of ASCII letters only, by far the most common, fold without a
// detour through QString.
bool isAscii(std::string_view name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string foldedKey(std::string_view name) {
    if (!isAscii(name))
        return fromLocal8Bit(name).toCaseFolded().toStdString();
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// Sorts entries of a key and an index by key, then by the name's bytes, so
// that names that collate equal still come in a fixed order.
template <typename Entry, typename Compare>
void orderByKey(std::vector<Entry>& entries, const std::vector<std::string>& names,
                std::vector<std::uint32_t>& indices, Compare compareKeys) {
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const int byKey = compareKeys(a.key, b.key);
        return byKey != 0 ? byKey < 0 : names[a.index] < names[b.index];
    });
    for (std::size_t i = 0; i < entries.size(); ++i)
        indices[i] = entries[i].index;
}

} // namespace

CollatorOrder::CollatorOrder() {
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_keysIgnoreCase =
        m_collator.sortKey(QStringLiteral("a")).compare(m_collator.sortKey(QStringLiteral("A"))) ==
        0;
}

int CollatorOrder::compare(std::string_view a, std::string_view b) const {
    if (!m_keysIgnoreCase) {
        if (isAscii(a) && isAscii(b))
            return m_folded.compare(a, b);
        return foldedKey(a).compare(foldedKey(b));
    }
    // ASCII names, nearly all of them, reach the collator without a QString
    // of their own.
    std::array<char16_t, 128> wideA, wideB;
    if (a.size() <= wideA.size() && b.size() <= wideB.size() && isAscii(a) && isAscii(b)) {
        std::copy(a.begin(), a.end(), wideA.begin());
        std::copy(b.begin(), b.end(), wideB.begin());
        return m_collator.compare(QStringView(wideA.data(), static_cast<qsizetype>(a.size())),
                                  QStringView(wideB.data(), static_cast<qsizetype>(b.size())));
    }
    return m_collator.compare(fromLocal8Bit(a), fromLocal8Bit(b));
}

void CollatorOrder::sortIndices(const std::vector<std::string>& names,
                                std::vector<std::uint32_t>& indices) const {
    if (m_keysIgnoreCase) {
        struct Keyed {
            QCollatorSortKey key;
            std::uint32_t index;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(indices.size());
        for (const std::uint32_t i : indices)
            keyed.push_back({m_collator.sortKey(fromLocal8Bit(names[i])), i});
        orderByKey(keyed, names, indices, [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
            return a.compare(b);
        });
        return;
    }
    struct Folded {
        std::string key;
        std::uint32_t index;
    };
    std::vector<Folded> folded;
    folded.reserve(indices.size());
    for (const std::uint32_t i : indices)
        folded.push_back({foldedKey(names[i]), i});
    orderByKey(folded, names, indices,
               [](const std::string& a, const std::string& b) { return a.compare(b); });
}

} // namespace zarkel
