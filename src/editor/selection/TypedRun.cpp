/*
 * Classifies a run of typed characters against a fixed prefix and the editable part's places. Both
 * the run and the prefix are normalized first, so blanks and letter case never decide the outcome.
 */
#include "editor/selection/TypedRun.h"

namespace TypedRun {

namespace {

// A run longer than the places, or with a letter when the places are decimal, does not fit, while
// an empty run fits. Only upper-case hex letters count, so callers pass normalized text.
bool fitsPlaces(const QString& digits, const Places& places) {
    if (digits.size() > places.count)
        return false;
    for (const QChar c : digits) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool hexLetter = c >= u'A' && c <= u'F';
        if (!digit && !(places.hex && hexLetter))
            return false;
    }
    return true;
}

} // namespace

QString normalized(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            kept += c.toUpper();
    }
    return kept;
}

Reading read(const QString& run, const QString& fixedPrefix, const Places& places) {
    const QString typed = normalized(run);
    const QString fixed = normalized(fixedPrefix);
    // The order matters. With prefix "1.1.", "1" fits and is Editable, "1." is PrefixUnderWay, and
    // "1.1.3" is Whole with "3". An empty prefix leaves only Editable or Refused.
    if (fitsPlaces(typed, places))
        return {Reading::Kind::Editable, {}};
    if (!fixed.isEmpty() && fixed.startsWith(typed))
        return {Reading::Kind::PrefixUnderWay, {}};
    if (!fixed.isEmpty() && typed.startsWith(fixed)) {
        const QString rest = typed.mid(fixed.size());
        if (fitsPlaces(rest, places))
            return {Reading::Kind::Whole, rest};
    }
    return {Reading::Kind::Refused, {}};
}

Places placesOf(const QString& editableMask) {
    Places places;
    for (const QChar c : editableMask) {
        // Only the four place characters count: ">HHHH HHHH" gives 8 hex places.
        if (c == u'0' || c == u'9') {
            ++places.count;
        } else if (c == u'h' || c == u'H') {
            ++places.count;
            places.hex = true;
        }
    }
    return places;
}

} // namespace TypedRun
