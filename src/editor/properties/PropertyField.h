#pragma once

#include "common/Bytes.h"
#include "editor/definitions/PropertyLayout.h"
#include "editor/script/FormulaResult.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ScriptHost;

// The texts of one property as its definition gives them (section
// Properties, keys "Prp" + index + suffix), untrimmed.
struct PropertyTexts {
    QString SAdr;
    QString GetF;
    QString SetF;
    QString Rang;
    QString Name;
    QString Desc;
    int Rel2 = 0;
};

// One drop-down list of a combo set: its items and the bit field it selects.
struct ComboGroup {
    QStringList items;
    int offset = 0; // lowest bit of the field
    int bits = 0;   // BitsForCount(items)
};

// What a commit writes: consecutive bytes from `address`.
struct FieldWrite {
    int address = 0;
    Bytes bytes;
};

// A value as a control shows it.
struct PropertyValue {
    bool checked = false;     // check box
    std::vector<int> choices; // combo set: item per list, -1 for none
    QString text;             // text and number edits
};

// Number of bits that `count` choices need (count taken as 8 bits).
int BitsForCount(int count);

// A formula result as a whole number: integers as they stand, decimal
// fractions and exponent forms rounded to the nearest (halves away from 0).
// Empty when the text is no finite number.
std::optional<qint64> readFormulaNumber(const QString& text);

// One property of a device type, parsed once from its texts and checked
// against the image length. Irregular texts are read by the definition
// files' rules; a property that cannot be laid out safely (a field outside
// the image, a bit outside its byte, more choices than its field holds) is
// kept but unavailable: `problem` says why, and it neither shows nor writes
// a value.
class PropertyField {
public:
    using Kind = PropertyLayout::Kind;

    // Text fields never exceed this many bytes.
    static constexpr int MaxTextBytes = 255;
    // Numbers are unsigned and at most 32 bits wide.
    static constexpr int MaxNumberBytes = 4;
    // A list holds at most this many items (its count is an 8-bit number).
    static constexpr int MaxComboItems = 255;

    static PropertyField parse(int index, const PropertyTexts& texts, int imageSize);

    int index() const { return Index; }
    Kind kind() const { return FieldKind; }
    const PropertyTexts& texts() const { return Texts; }
    bool isAvailable() const { return Problem.isEmpty(); }
    const QString& problem() const { return Problem; }

    int start() const { return Start; }
    int size() const { return Size; }
    int bit() const { return Bit; }
    const std::vector<ComboGroup>& groups() const { return Groups; }
    // The range's bounds, brought within what the field can hold. A
    // committed number is raised to the minimum, then lowered to the
    // maximum.
    quint32 minimum() const { return Minimum; }
    quint32 maximum() const { return Maximum; }
    // Characters a text field holds (0 for other kinds).
    int maxLength() const;

    // The description followed by the range as the user sees it, or by the
    // reason why the property is unavailable.
    QString hint(ScriptHost& host) const;
    // The range as the user sees it needs formulas (GetF of its bounds);
    // without them the hint is the description alone.
    bool hintNeedsFormulas() const;

    // The field as its control shows it. Empty for an unavailable property
    // or an image too short for the field.
    std::optional<PropertyValue> decode(const Bytes& image, ScriptHost& host) const;

    // The bytes that storing `value` writes. Other bytes of the image, and of
    // a text field beyond its terminator, are kept. Empty when nothing may be
    // written: also when a limit of the program ended SetF (its time limit,
    // the formula budget, the helper's end), as the value to store is then
    // unknown (`cut`, when given, says which limit). A SetF that fails on its
    // own (an error, no number) is not cut: it gives 0. `note` (when given)
    // gets validate's text for an edit's text, worked out with the same
    // formula evaluation.
    std::optional<FieldWrite> encode(const PropertyValue& value, const Bytes& image, ScriptHost& host,
                                     QString* note = nullptr, FormulaCut* cut = nullptr) const;

    // A note for the user on typed text that is not stored as typed (not a
    // number, outside the range, too long, characters the field cannot
    // hold); empty when it is stored as typed. The text is still stored in
    // its corrected form: a note, never a refusal.
    QString validate(const QString& text, ScriptHost& host) const;

    // The stored number of a number edit for typed text: through SetF,
    // rounded, clamped to the range. Empty when a limit of the program ended
    // SetF (`cut`, when given, says which). `note` (when given) gets
    // validate's text.
    std::optional<quint32> valueFromText(const QString& text, ScriptHost& host, QString* note = nullptr,
                                         FormulaCut* cut = nullptr) const;
    // The shown text of a stored number: GetF evaluated ("[Value]" alone
    // shows the number without asking the script host). Empty also when a
    // limit ended GetF.
    QString textFromValue(quint32 value, ScriptHost& host) const { return shownValue(value, host).text; }

private:
    bool fits(const Bytes& image) const;
    quint32 readNumber(const Bytes& image) const;
    FieldWrite writeNumber(quint32 value) const;
    FormulaResult shownValue(quint32 value, ScriptHost& host) const;
    QString rangeText(ScriptHost& host) const;
    void parseKind(const PropertyLayout& layout, int imageSize);
    void parseRange(const PropertyLayout& layout);
    void parseChoices();

    int Index = 0;
    PropertyTexts Texts;
    Kind FieldKind = Kind::Number;
    QString Problem;
    int Start = -1;
    int Size = 0;
    int Bit = 0;
    std::vector<ComboGroup> Groups;
    quint32 Minimum = 0;
    quint32 Maximum = 0;
    bool RangeChanged = false; // the bounds are not the ones written
};
