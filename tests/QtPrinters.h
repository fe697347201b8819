/*
 * GoogleTest PrintTo overloads: a QString prints quoted, and a QStringList prints as braced,
 * space-separated quoted items.
 */
#pragma once

// Readable Qt values in test failure messages.

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (const QString& text : list) {
        PrintTo(text, os);
        *os << ' ';
    }
    *os << '}';
}
