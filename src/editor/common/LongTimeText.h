#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The time of day as the locale's long time format shows it to a user, but
// without the time zone: a memo line or a bus message's arrival is read on the
// machine that wrote it, and "UTC" or "CET" after every time says nothing.
namespace LongTimeText {

// `format` (QLocale's time format syntax) with its time-zone field, and the
// blanks that set it apart, taken out; quoted literal text stays as it is.
QString stripZone(const QString& format);

QString text(const QLocale& locale, const QTime& time);

} // namespace LongTimeText
