#pragma once

#include <QString>

#include <cstddef>
#include <vector>

// The texts of the object tree's nodes, one copy of each. Most nodes show a
// text that many others show too (a sub-item's name on every device of its
// type), so a node keeps a four-byte id instead of a string of its own, and
// the table that finds an id by its text costs one id per slot. Ids are
// counted: a text is forgotten when the last node that shows it is renamed or
// removed, and its id is handed out again.
class NodeTexts {
public:
    using Id = quint32;
    static constexpr Id Empty = 0; // the empty text, never counted

    // The id of `text`, counted once more.
    Id take(const QString& text);
    // Counts the id once less.
    void release(Id id);
    // Room for `more` texts beyond those held: a table filled whole from a
    // known count grows neither its lists nor its slots on the way.
    void reserve(std::size_t more);
    const QString& text(Id id) const { return Texts[id]; }
    // The number of different texts held, the empty one aside.
    int count() const { return int(Held); }
    void clear();

private:
    static constexpr Id Vacant = Empty; // an unused slot of the table
    std::size_t home(QStringView text) const;
    // The slot that holds `text`'s id, or the vacant one where it would go.
    std::size_t slotOf(QStringView text) const;
    void rehash(std::size_t size);
    void forget(std::size_t slot);

    std::vector<QString> Texts{QString()}; // by id; a forgotten id's text is empty
    std::vector<quint32> Uses{0};
    std::vector<Id> FreeIds;
    // Open addressing with linear probing, at most half full, so that a
    // lookup meets a vacant slot after a few steps.
    std::vector<Id> Table;
    std::size_t Held = 0;
};
