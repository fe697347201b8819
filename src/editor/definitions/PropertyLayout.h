#pragma once

#include <QString>

// Where a property lies in a device's image and what kind of field it is,
// read from its definition texts: `SAdr` (start "|" size), `Rang` and, for
// choice lists, whether `GetF` begins with "{". Device creation lays the
// field out by this reading and the property editors show and store it by
// the same one. Numbers follow the definition files' integer rule: leading
// blanks are skipped and a text that is not a number reads 0, so "0 - 100"
// is the range 0 to 100 and "Boolean" the check box of bit 0.
struct PropertyLayout {
    enum class Kind { Check, ComboSet, Text8, Text16, Number };

    Kind kind = Kind::Number;
    qint64 start = 0;
    qint64 size = 0;
    qint64 bit = 0;     // a check box's bit
    qint64 minimum = 0; // a number's range as written, minimum first
    qint64 maximum = 0;

    static PropertyLayout read(const QString& sadr, const QString& rang, const QString& getF);

    // The field lies in the image after the header: the definition may
    // write it and the editors may show and store it.
    bool isPlaced(qint64 imageSize) const;
};
