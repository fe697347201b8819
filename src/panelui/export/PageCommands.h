#pragma once

#include <QString>

// The pause that follows each command of a page's refresh and of the
// hardware's combined commands.
inline const QString PageCommandPause = QStringLiteral("-DELAY250");

// The refresh command text of one page: the page commands `pageCommands`
// (commands joined by "-") cut at every "-"; each piece longer than six
// characters is taken once, in upper case, in the order first met, and
// followed by a pause:
//   aabbcc05-AABBCC05-DDEEFF01  ->  AABBCC05-DELAY250-DDEEFF01-DELAY250
// Empty when no piece is long enough.
QString MergePageCommands(const QString& pageCommands);
