#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

// One definition's decoded text, held once, with the index of what the line
// scan finds in it: for the first block of each section, the first line of
// each key. Sections and keys are spans of the text, found through one
// open-addressing table, so that a definition costs a small multiple of its
// text instead of a heap block per line, key and value.
class IndexedDefinition {
public:
    IndexedDefinition() = default;
    // Text of fewer than 2^32 characters (the store's size bound keeps it
    // far below).
    explicit IndexedDefinition(QString text);

    // The value the line scan gives for section and key (both matched
    // case-sensitively), or nothing. The view lives as long as this
    // definition is neither changed nor destroyed.
    std::optional<QStringView> value(QStringView section, QStringView key) const;

private:
    struct Span {
        std::uint32_t start;
        std::uint32_t length;
    };
    // A key's line: the key from `start`, "=", then the value to `end`.
    struct Entry {
        std::uint32_t section;
        std::uint32_t start;
        std::uint32_t keyLength;
        std::uint32_t end;
    };

    QStringView span(std::uint32_t start, std::uint32_t length) const {
        return QStringView(Text).sliced(start, length);
    }
    QStringView keyOf(const Entry& e) const { return span(e.start, e.keyLength); }
    QStringView sectionOf(const Entry& e) const {
        const Span& s = Sections[e.section];
        return span(s.start, s.length);
    }
    std::size_t hashOf(QStringView section, QStringView key) const;
    // The table slot that holds the entry of section and key, or the empty
    // slot where it would go.
    std::size_t slotOf(QStringView section, QStringView key) const;
    void buildTable(const std::vector<Entry>& candidates);

    QString Text;
    std::vector<Span> Sections;
    std::vector<Entry> Entries;
    // Entry index + 1 per slot, 0 for an empty slot; a power of two in size
    // and never more than half full, so every probe ends.
    std::vector<std::uint32_t> Table;
    // The seed this table was built with: the process's seed could change.
    std::size_t Seed = 0;
};
