/*
 * Builds, from one definition text, a compact index that answers section-and-key lookups with
 * views into that text. The constructor runs the line scan once. It records each distinct section
 * name as a span, and each key line in a section's first block as a candidate entry. buildTable
 * then puts the first candidate of each section and key pair into a linear-probing table hashed
 * with the seed taken at construction. value looks a pair up through slotOf, and falls back to the
 * full text scan only for keys that contain "=".
 */
#include "editor/definitions/IndexedDefinition.h"

#include "editor/definitions/DefinitionText.h"

#include <QHashFunctions>
#include <QSet>

#include <algorithm>
#include <bit>

IndexedDefinition::IndexedDefinition(QString text)
    : Text(std::move(text))
    , Seed(QHashSeed::globalSeed()) {
    Q_ASSERT(Text.size() < qsizetype(UINT32_MAX));
    // Squeezing may reallocate, so it happens before base is taken; every offset below is measured
    // from base, so the text must not change afterwards.
    Text.squeeze();
    const QChar* const base = Text.constData();
    auto offset = [&](QStringView part) {
        return std::uint32_t(part.data() - base);
    };

    // Follows the line scan: only the first block of a section counts, any
    // header ends a block, and (in buildTable) the first line of a key wins.
    std::vector<Entry> candidates;
    QSet<QStringView> named;
    constexpr std::uint32_t NoBlock = UINT32_MAX;
    std::uint32_t block = NoBlock;
    DefinitionLines lines(Text);
    while (const std::optional<QStringView> line = lines.next()) {
        if (line->isEmpty())
            continue;
        if (line->front() == u'[') {
            // Any header line, even a short or repeated one, ends the current block, so the lines
            // after it are not indexed until a new name appears.
            block = NoBlock;
            if (line->size() >= 2) {
                // This drops the first and last character, whatever the last one is: "[Main]"
                // gives "Main", and "[]" gives an empty name that still counts as a section.
                const QStringView name = line->sliced(1, line->size() - 2);
                // A repeated name leaves block at NoBlock, so only the first block of a section is
                // indexed.
                if (!named.contains(name)) {
                    named.insert(name);
                    block = std::uint32_t(Sections.size());
                    Sections.push_back({offset(name), std::uint32_t(name.size())});
                }
            }
            continue;
        }
        // The key ends at the first "=", so a stored key never holds one; lines without "=" or
        // outside an indexed block are dropped.
        const qsizetype eq = line->indexOf(QChar(u'='));
        if (block != NoBlock && eq >= 0)
            candidates.push_back(
                {block, offset(*line), std::uint32_t(eq), offset(*line) + std::uint32_t(line->size())});
    }
    Sections.shrink_to_fit();
    buildTable(candidates);
}

void IndexedDefinition::buildTable(const std::vector<Entry>& candidates) {
    if (candidates.empty())
        return;
    // Twice the candidate count, rounded up to a power of two, keeps the table at most half full:
    // 3 candidates give 8 slots.
    Table.assign(std::bit_ceil(2 * candidates.size()), 0);
    Entries.reserve(candidates.size());
    for (const Entry& c : candidates) {
        std::uint32_t& slot = Table[slotOf(sectionOf(c), keyOf(c))];
        if (slot != 0)
            continue; // a later line of a key already found
        Entries.push_back(c);
        // The slot stores the entry index plus one, so that 0 can mean an empty slot.
        slot = std::uint32_t(Entries.size());
    }
    Entries.shrink_to_fit();
}

std::size_t IndexedDefinition::hashOf(QStringView section, QStringView key) const {
    return qHash(key, qHash(section, Seed));
}

std::size_t IndexedDefinition::slotOf(QStringView section, QStringView key) const {
    const std::size_t mask = Table.size() - 1;
    // Masking works because the size is a power of two; probing steps linearly and wraps, stopping
    // at the matching entry or the first empty slot.
    std::size_t i = hashOf(section, key) & mask;
    while (Table[i] != 0) {
        const Entry& e = Entries[Table[i] - 1];
        if (keyOf(e) == key && sectionOf(e) == section)
            break;
        i = (i + 1) & mask;
    }
    return i;
}

std::optional<QStringView> IndexedDefinition::value(QStringView section, QStringView key) const {
    if (!Table.empty()) {
        if (const std::uint32_t slot = Table[slotOf(section, key)]) {
            const Entry& e = Entries[slot - 1];
            // The value starts one past the "=" and runs to the line's end: for start 10,
            // keyLength 3 and end 17, the value is at 14 with length 3.
            return span(e.start + e.keyLength + 1, e.end - e.start - e.keyLength - 1);
        }
    }
    // No key of the table holds "=", but a key holding "=" can match a line
    // by more than its first "=": only the scan answers that.
    if (std::find(key.begin(), key.end(), u'=') != key.end())
        return scanDefinitionText(Text, section, key);
    return std::nullopt;
}
