#pragma once

#include "common/Bytes.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

// The texts of the object tree's nodes, one copy of each. Most nodes show a
// text that many others show too (a sub-item's name on every device of its
// type), so a node keeps a four-byte id instead of a string of its own, and
// the table that finds an id by its text costs one id per slot. The texts
// themselves stand one after another in one array, a byte a character when
// they are Latin-1 (most are) and two otherwise: a project's thousands of
// device names would otherwise each take a block of the heap with its
// header. Ids are counted: a text is forgotten when the last node that shows
// it is renamed or removed, and its id is handed out again.
class NodeTexts {
public:
    using Id = quint32;
    static constexpr Id Empty = 0; // the empty text, never counted
    // How many texts, of how many characters in all, a table is to hold.
    // How many texts, of how many bytes as held (see bytesFor), a table is
    // to hold.
    struct Room {
        std::size_t texts = 0;
        std::size_t bytes = 0;
        Room& operator+=(const Room& more) {
            texts += more.texts;
            bytes += more.bytes;
            return *this;
        }
        // One more text.
        void add(QStringView text) {
            ++texts;
            bytes += bytesFor(text);
        }
    };
    static std::size_t bytesFor(QStringView text);

    // The id of `text`, counted once more.
    Id take(QStringView text);
    // Counts the id once less.
    void release(Id id);
    // Room for more texts beyond those held: a table filled whole from a
    // known count grows neither its arrays nor its slots on the way.
    void reserve(const Room& more);
    // A copy; the empty text is a null string.
    QString text(Id id) const;
    // A copy of the first `count` characters at most: a window shows the
    // beginning of a long text without copying all of it.
    QString text(Id id, qsizetype count) const;
    qsizetype length(Id id) const;
    bool equals(Id id, QStringView text) const;
    // The number of different texts held, the empty one aside.
    int count() const { return int(Held); }
    void clear();

private:
    struct Span {
        quint32 at = 0;        // where its bytes start in Store
        quint32 size : 31 = 0; // characters
        quint32 wide : 1 = 0;  // two bytes a character, else Latin-1
    };
    static std::size_t bytesOf(const Span& span);
    static constexpr Id Vacant = Empty; // an unused slot of the table
    std::size_t home(QStringView text) const;
    std::size_t homeOf(Id id) const;
    // The slot that holds `text`'s id, or the vacant one where it would go.
    std::size_t slotOf(QStringView text) const;
    void rehash(std::size_t size);
    void forget(std::size_t slot);
    // Drops the bytes of forgotten texts once they are most of the array.
    void pack();

    Bytes Store;
    std::vector<Span> Spans{Span{}}; // by id; a forgotten id's span is empty
    std::vector<quint32> Uses{0};
    std::vector<Id> FreeIds;
    // Open addressing with linear probing, at most half full, so that a
    // lookup meets a vacant slot after a few steps.
    std::vector<Id> Table;
    std::size_t Held = 0;
    std::size_t Dropped = 0; // bytes of forgotten texts still in Store
};
