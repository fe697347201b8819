/*
 * Builds the messages and notes that windows show when a project text is at or past its bound,
 * formatting each number with English digit grouping.
 */
#include "editor/project/ProjectTextBounds.h"

#include <QLocale>

namespace {

QString count(qsizetype n) {
    // Example: 4096 becomes "4,096", whatever the user's locale.
    return QLocale(QLocale::English).toString(n);
}

} // namespace

QString tooLongMessage(const QString& what, const TextBound& bound) {
    return QStringLiteral(
               "%1 can hold at most %2 characters in %3 lines of at most %4 characters; the change "
               "was not made.")
        .arg(what, count(bound.Length), count(bound.Lines), count(bound.LineLength));
}

QString tooLongMessage(const QString& what, qsizetype length) {
    return QStringLiteral("%1 can hold at most %2 characters; the change was not made.")
        .arg(what, count(length));
}

QString memoTooLongMessage() {
    // The same wording wherever a memo edit is refused.
    return tooLongMessage(QStringLiteral("The memo"), ProjectMemoBound);
}

QString tooLongToEditNote(const QString& what, qsizetype length) {
    return QStringLiteral("%1 is too long to edit here (%2 characters): only its beginning is shown, and it "
                          "is kept whole.")
        .arg(what, count(length));
}
