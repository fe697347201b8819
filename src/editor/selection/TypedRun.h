#pragma once

#include <QString>

// How the characters typed in one go into an edit with a fixed prefix (an
// address after its parents' numbers, a device ID after its first bytes)
// read. The user may type just the editable part, or the whole value with
// the prefix as it is shown ("1.1.3" where "1.1." is fixed; blanks and
// letter case do not count), in which case what follows the prefix is the
// editable part. Anything else cannot be held by the field.
namespace TypedRun {

// The editable part's places: how many characters, decimal or hex digits.
struct Places {
    int count = 0;
    bool hex = false;
};

struct Reading {
    enum class Kind {
        Editable,       // the run is the editable part (or the start of it)
        PrefixUnderWay, // the run is the start of the prefix: nothing editable yet
        Whole,          // the prefix, then `editable`
        Refused,        // neither: the field cannot hold it
    };
    Kind kind = Kind::Editable;
    QString editable; // for Whole: what follows the prefix, digits only
};

// The characters of a run that count: blanks dropped, letters upper case.
QString normalized(const QString& text);

Reading read(const QString& run, const QString& fixedPrefix, const Places& places);

// The places of an editable mask in QLineEdit's syntax: "0" and "9" are
// decimal digits, "h" and "H" hex digits; the rest are literals or modifiers.
Places placesOf(const QString& editableMask);

} // namespace TypedRun
