/*
 * Keeps the library's entries in a vector ordered by captionLess, each caption at most once, and
 * brackets every change with aboutToChange and changed. insert looks for a duplicate with a linear
 * exact search, then places the new entry by binary search.
 */
#include "editor/library/DeviceLibrary.h"

#include <algorithm>

namespace {
// The list sorts as a reader expects: letters without regard to case, and
// names that differ only in case in a fixed order.
bool captionLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Case is ignored first, and exact order breaks ties: "relay" and "Relay" match ignoring case,
    // so "Relay" goes first because 'R' sorts before 'r'.
    return c != 0 ? c < 0 : a < b;
}
} // namespace

DeviceLibrary::DeviceLibrary(QObject* parent)
    : QObject(parent) {}

int DeviceLibrary::indexOf(const QString& caption) const {
    for (int i = 0; i < count(); ++i) {
        if (Entries[i].Caption == caption)
            return i;
    }
    return -1;
}

int DeviceLibrary::imageOf(const QString& caption) const {
    const int row = indexOf(caption);
    return row < 0 ? -1 : Entries[row].Image;
}

int DeviceLibrary::insert(const QString& caption, int image) {
    if (const int existing = indexOf(caption); existing >= 0)
        return existing;
    // upper_bound places the caption after every entry that does not sort after it, keeping the
    // vector sorted.
    const auto at =
        std::upper_bound(Entries.begin(), Entries.end(), caption,
                         [](const QString& c, const LibraryEntry& e) { return captionLess(c, e.Caption); });
    emit aboutToChange();
    const auto inserted = Entries.insert(at, LibraryEntry{caption, image});
    const int row = int(inserted - Entries.begin());
    emit changed();
    emit entryAdded(caption);
    return row;
}

void DeviceLibrary::removeAt(int row) {
    if (row < 0 || row >= count())
        return;
    emit aboutToChange();
    Entries.erase(Entries.begin() + row);
    emit changed();
}

void DeviceLibrary::clear() {
    // The signals are sent even when the library is already empty.
    emit aboutToChange();
    Entries.clear();
    emit changed();
}
