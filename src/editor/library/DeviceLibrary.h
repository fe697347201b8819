#pragma once

#include <QObject>
#include <QString>

#include <vector>

// One device type of the library: its name and its icon in the tree images.
struct LibraryEntry {
    QString Caption;
    int Image = -1;
};

// The device types the project works with (`LibraryLst`), sorted by name,
// each name at most once (compared exactly).
class DeviceLibrary : public QObject {
    Q_OBJECT
public:
    explicit DeviceLibrary(QObject* parent = nullptr);

    int count() const { return int(Entries.size()); }
    bool isEmpty() const { return Entries.empty(); }
    const LibraryEntry& entry(int row) const { return Entries[row]; }
    const std::vector<LibraryEntry>& entries() const { return Entries; }
    // Row of the entry with exactly this caption, -1 when none.
    int indexOf(const QString& caption) const;
    // Image of the type's entry, -1 when the type is not in the library.
    int imageOf(const QString& caption) const;

    // Inserts in sorted place; an existing caption keeps its entry. Returns the row.
    int insert(const QString& caption, int image);
    void removeAt(int row);
    void clear();

signals:
    void aboutToChange();
    void changed();
    // A type joined the library (its property controls are built on this).
    void entryAdded(const QString& caption);

private:
    std::vector<LibraryEntry> Entries;
};
