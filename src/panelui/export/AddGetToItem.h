#pragma once

#include <QString>
#include <QStringView>

class UidLines;

// A button line with its get-state command (field 3) joined to each of its
// change-menu commands (field 8, separated by ";"), so that the panel reads
// the state back after every change:
//   61,AABBCC01,,AABBCC03,,,,,AABBCC05;AABBCC06:Hall
//   61,AABBCC01,,AABBCC03,,,,,AABBCC05-AABBCC03;AABBCC06-AABBCC03:Hall
// Empty menu commands stay empty. A line that is not a button line with a
// get-state command (no ":", not nine fields, an empty field 3) comes back
// unchanged. Running it twice joins the command twice, as the UID tool does
// when its button is pressed twice.
QString AddGetToItem(QStringView line);
inline QString AddGetToItem(const QString& line) {
    return AddGetToItem(QStringView(line));
}
// The same appended to the line being made in `out`.
void appendWithGet(UidLines& out, QStringView line);
