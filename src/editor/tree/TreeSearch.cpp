/*
 * Finds the next match for the project search by recounting matches from the list's start on each
 * call and returning the one after the last visited, wrapping to the first.
 */
#include "editor/tree/TreeSearch.h"

QString TreeSearch::lowerAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return out;
}

int TreeSearch::next(const QString& search, const QStringList& textsInPreOrder) {
    const QString needle = lowerAscii(search);
    if (needle.isEmpty())
        return -1;
    const int target = Visited + 1;
    int matches = 0;
    int first = -1;
    for (int i = 0; i < textsInPreOrder.size(); ++i) {
        if (!lowerAscii(textsInPreOrder[i]).contains(needle))
            continue;
        if (first < 0)
            first = i;
        // Example: matches at 2, 5 and 9 are returned in turn; a fourth call finds no fourth match
        // and wraps to 2 with Visited back at 1.
        if (++matches == target) {
            Visited = target;
            return i;
        }
    }
    if (first >= 0)
        Visited = 1;
    return first;
}
