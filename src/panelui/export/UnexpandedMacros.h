#pragma once

#include <QString>
#include <QStringList>

// Macros of the maker's templates ({ICON}, {STRING_...}, {DEVICE_...}) that
// are still in a line the export writes: a button whose device or variable
// was never filled in. The panel cannot use such a line, so the export lists
// them for a warning; the file is written all the same.
class UnexpandedMacros {
public:
    // How many the warning names one by one; the rest are counted.
    static constexpr int MostListed = 20;

    // Notes the macros of raw line `index` (0-based). The passes scan the
    // lines in their own order; the list keeps script order.
    void scan(int index, QStringView line);
    bool isEmpty() const { return Found.isEmpty(); }
    // "line 13: {DEVICE_Relay_COMMAND_On}", in script order.
    const QStringList& found() const { return Found; }
    // The warning's text; empty when there is nothing to warn about.
    QString warning() const;

private:
    QStringList Found;
    QList<int> Lines; // the raw line of each entry of Found
};
