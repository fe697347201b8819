#pragma once

#include <QString>
#include <QStringList>

// The project search: the n-th node (pre-order) whose text contains the
// search text, comparing with A-Z lower-cased only.
class TreeSearch {
public:
    // Called on every change of the search text: the next search starts again.
    void reset() { Visited = 0; }
    int visited() const { return Visited; }

    // Returns the index in `textsInPreOrder` to select, or -1 when nothing
    // matches (then the Enter key is not swallowed). After the last match
    // the search wraps to the first.
    int next(const QString& search, const QStringList& textsInPreOrder);

    static QString lowerAscii(const QString& text);

private:
    int Visited = 0;
};
