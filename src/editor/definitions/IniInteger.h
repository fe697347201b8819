#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The integer rule of definition files: "0x" (lower-case x, value longer than
// two characters) becomes "$", then leading blanks, one sign, and either
// decimal digits or a hex prefix ("$", "x", "X", "0x", "0X") with one to
// eight hex digits. Anything else, a trailing blank included, gives `def`.
// QString::toInt accepts forms this rule rejects, hence our own converter.
int iniStrToIntDef(QStringView text, int def);

// The conversion proper, without the "0x" -> "$" step.
int strToIntDef(QStringView text, int def);

// 0-15 for a hex digit of either case, -1 for anything else.
int hexDigitValue(QChar c);

// The integer rule (without the "0x" step) answering whether the text is a
// number at all; plain decimal digits beyond 32 bits still count.
std::optional<qint64> readInteger(const QString& text);
