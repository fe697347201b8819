/*
 * Parses one device property's definition texts into a checked field of the device's byte image,
 * then converts between those bytes and what a control shows. parse records any Problem once;
 * decode and encode refuse an unavailable field or a too-short image. Numbers pass through the
 * GetF and SetF formulas on a ScriptHost, with [Value] replaced by the number. Multi-byte values
 * are big-endian.
 */
#include "editor/properties/PropertyField.h"

#include "common/Cp1252.h"
#include "editor/definitions/IniInteger.h"
#include "editor/script/RunExpression.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString ValueToken = QStringLiteral("[Value]");

// A typed number with a decimal fraction ("20.5"): handed to the formula as
// it stands, which is why nothing else may pass.
bool isDecimalFraction(const QString& text) {
    // Accepts blanks around the number, a sign, and forms like "20.", ".5" or "20.5", but no
    // exponent, since the text enters the formula verbatim.
    static const QRegularExpression re(QStringLiteral("^ *[+-]?(\\d+\\.?\\d*|\\.\\d+) *$"));
    return re.match(text).hasMatch();
}

// A number as a formula operand: negative numbers in parentheses, so that
// "10-[Value]" stays an expression.
QString operand(const QString& number) {
    QString t = number.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // "-5" becomes "(-5)", so "10-[Value]" gives "10-(-5)" rather than "10--5"; "+7" becomes "7".
    return t.startsWith(QLatin1Char('-')) ? QLatin1Char('(') + t + QLatin1Char(')') : t;
}

QString substitute(QString formula, const QString& value) {
    return formula.replace(ValueToken, value);
}

quint32 fieldMaximum(int size) {
    // Four or more bytes give the full 32 bits, which also keeps the shift below 32; two bytes
    // give 65535.
    return size >= 4 ? std::numeric_limits<quint32>::max() : (quint32(1) << (8 * size)) - 1;
}

QString joinNotes(const QString& a, const QString& b) {
    if (a.isEmpty())
        return b;
    return b.isEmpty() ? a : a + QLatin1Char(' ') + b;
}

} // namespace

int BitsForCount(int count) {
    // Only the low 8 bits of count are used, so 256 counts as 0. The loop finds the smallest bits
    // with 2^bits >= c: 5 choices need 3 bits; 0 or 1 choices need none.
    const int c = count & 0xFF;
    int bits = 0;
    while (c > 1 && (1 << bits) < c)
        ++bits;
    return bits;
}

std::optional<qint64> readFormulaNumber(const QString& text) {
    if (const auto i = readInteger(text))
        return i;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    // Capping at ±9e18 keeps llround within qint64: "1e30" gives 9000000000000000000.
    constexpr double limit = 9.0e18;
    if (d >= limit)
        return qint64(limit);
    if (d <= -limit)
        return -qint64(limit);
    // Halves go away from zero: "2.5" gives 3, "-2.5" gives -3.
    return qint64(std::llround(d));
}

PropertyField PropertyField::parse(int index, const PropertyTexts& texts, int imageSize) {
    PropertyField f;
    f.Index = index;
    f.Texts = texts;
    const PropertyLayout layout = PropertyLayout::read(texts.SAdr, texts.Rang, texts.GetF);
    f.FieldKind = layout.kind;
    f.parseKind(layout, imageSize);
    return f;
}

void PropertyField::parseKind(const PropertyLayout& layout, int imageSize) {
    // An unplaced field stops parsing here with Start still -1. The message adds how the place was
    // read when that differs from SAdr as written.
    if (!layout.isPlaced(imageSize)) {
        const QString read = QStringLiteral("%1|%2").arg(layout.start).arg(layout.size);
        Problem =
            QStringLiteral("its place \"%1\"%2 is not within bytes 9 to %3 of the image")
                .arg(Texts.SAdr, read == Texts.SAdr ? QString() : QStringLiteral(" (read as %1)").arg(read))
                .arg(imageSize - 1);
        return;
    }
    Start = int(layout.start);
    Size = int(layout.size);

    switch (FieldKind) {
    case Kind::Check:
        if (layout.bit < 0 || layout.bit > 7)
            Problem =
                QStringLiteral("\"%1\" names bit %2, not a bit from 0 to 7").arg(Texts.Rang).arg(layout.bit);
        else if (Size != 1)
            Problem = QStringLiteral("a check box needs a field of one byte");
        else
            Bit = int(layout.bit);
        break;
    case Kind::ComboSet:
        if (Size > MaxNumberBytes)
            Problem = QStringLiteral("a choice field holds at most %1 bytes").arg(MaxNumberBytes);
        else
            parseChoices();
        break;
    case Kind::Text8:
    case Kind::Text16:
        // A one-byte Text16 field has maxLength 0 and is refused here.
        if (Size > MaxTextBytes)
            Problem = QStringLiteral("a text field holds at most %1 bytes").arg(MaxTextBytes);
        else if (maxLength() < 1)
            Problem = QStringLiteral("the field holds no character");
        break;
    case Kind::Number:
        if (Size > MaxNumberBytes)
            Problem = QStringLiteral("a number field holds at most %1 bytes").arg(MaxNumberBytes);
        else
            parseRange(layout);
        break;
    }
}

void PropertyField::parseRange(const PropertyLayout& layout) {
    // Bounds are clamped to what the field holds: a one-byte field with range -5..300 gets 0..255,
    // and RangeChanged makes the hint show the clamped bounds.
    const qint64 top = fieldMaximum(Size);
    Minimum = quint32(std::clamp<qint64>(layout.minimum, 0, top));
    Maximum = quint32(std::clamp<qint64>(layout.maximum, 0, top));
    RangeChanged = Minimum != layout.minimum || Maximum != layout.maximum;
}

void PropertyField::parseChoices() {
    // Each "{" opens a list that runs to the next "}" (or the end); text
    // between lists, a trailing blank say, is not part of any.
    const QString& getF = Texts.GetF;
    qsizetype pos = getF.indexOf(QLatin1Char('{'));
    while (pos >= 0) {
        const qsizetype close = getF.indexOf(QLatin1Char('}'), pos + 1);
        const QString inner = close < 0 ? getF.mid(pos + 1) : getF.mid(pos + 1, close - pos - 1);
        ComboGroup g;
        // An empty "{}" gets no items rather than the single empty item that split would give.
        if (!inner.isEmpty())
            g.items = inner.split(QLatin1Char(','));
        // One over-long list makes the whole property unavailable and drops the lists already
        // found.
        if (g.items.size() > MaxComboItems) {
            Problem = QStringLiteral("a choice list holds at most %1 items").arg(MaxComboItems);
            Groups.clear();
            return;
        }
        g.bits = BitsForCount(int(g.items.size()));
        Groups.push_back(g);
        pos = close < 0 ? -1 : getF.indexOf(QLatin1Char('{'), close + 1);
    }
    // The last list takes the lowest bits, each earlier one lies above it.
    int offset = 0;
    // Lists of 3, 2 and 5 items (2, 1 and 3 bits) get offsets 4, 3 and 0, using 6 bits in all.
    for (auto it = Groups.rbegin(); it != Groups.rend(); ++it) {
        it->offset = offset;
        offset += it->bits;
    }
    // All lists together must fit in the field's bits, or the property becomes unavailable.
    if (offset > 8 * Size) {
        Problem = QStringLiteral("its choices need %1 bits, the field has %2").arg(offset).arg(8 * Size);
        Groups.clear();
    }
}

int PropertyField::maxLength() const {
    if (FieldKind == Kind::Text8)
        return Size;
    if (FieldKind == Kind::Text16)
        return Size / 2;
    return 0;
}

bool PropertyField::fits(const Bytes& image) const {
    // The image length is checked on each call, because the image passed in may be shorter than
    // the size the field was parsed against.
    return isAvailable() && Start >= 9 && qsizetype(Start) + Size <= qsizetype(image.size());
}

quint32 PropertyField::readNumber(const Bytes& image) const {
    quint32 v = 0;
    // Bytes 0x01 0x2C read as 300.
    for (int k = 0; k < Size; ++k)
        v = (v << 8) | image[Start + k];
    return v;
}

FieldWrite PropertyField::writeNumber(quint32 value) const {
    FieldWrite w{Start, Bytes(Size)};
    // The lowest byte of value goes last, mirroring readNumber; bits above 8*Size are dropped.
    for (int k = 0; k < Size; ++k)
        w.bytes[Size - 1 - k] = quint8(value >> (8 * k));
    return w;
}

FormulaResult PropertyField::shownValue(quint32 value, ScriptHost& host) const {
    // What the engine gives for a whole number of 32 bits is its decimal
    // text; most fields show their value so, and need no round trip.
    if (Texts.GetF == ValueToken)
        return {QString::number(value), FormulaCut::None};
    // Any other formula gets the decimal number in place of [Value] and may be cut off by a limit
    // of the host.
    return host.evaluate(substitute(Texts.GetF, QString::number(value)));
}

std::optional<quint32> PropertyField::valueFromText(const QString& text, ScriptHost& host, QString* note,
                                                    FormulaCut* cut) const {
    QString notes;
    QString arg;
    // Integer text is rewritten as a plain number, a decimal fraction goes in as typed, and
    // anything else becomes 0 with a note.
    if (const auto i = readInteger(text))
        arg = operand(QString::number(*i));
    else if (isDecimalFraction(text))
        arg = operand(text);
    else {
        arg = QStringLiteral("0");
        notes = QStringLiteral("\"%1\" is not a number; 0 is used.").arg(text);
    }
    const FormulaResult converted = host.evaluate(substitute(Texts.SetF, arg));
    if (cut)
        *cut = converted.cut;
    // When a limit cut SetF off, the stored value is unknown, so there is neither a value nor a
    // note.
    if (converted.isCut()) {
        if (note)
            note->clear();
        return std::nullopt;
    }
    const auto result = readFormulaNumber(converted.text);
    if (!result)
        notes = joinNotes(notes, QStringLiteral("The conversion formula gives no number for it."));
    // A result that is no number becomes 0, which the clamp below may still raise to the minimum.
    const qint64 r = result.value_or(0);
    // Raised to the minimum first: a range written the wrong way round
    // gives its maximum.
    const qint64 v = std::min<qint64>(std::max<qint64>(r, Minimum), Maximum);
    // With range 10..100, a result of 250 is stored as 100, and the note names the range.
    if (v != r) {
        notes = joinNotes(notes, QStringLiteral("It lies outside the allowed range%1; the nearest allowed "
                                                "value is stored.")
                                     .arg(rangeText(host)));
    }
    if (note)
        *note = notes;
    return quint32(v);
}

QString PropertyField::rangeText(ScriptHost& host) const {
    QString r;
    // The range of a text field is Rang followed by its character count in brackets: an empty Rang
    // and 16 characters give " ([16])".
    if (FieldKind == Kind::Text8 || FieldKind == Kind::Text16)
        r = Texts.Rang + QLatin1Char('[') + QString::number(maxLength()) + QLatin1Char(']');
    else if (FieldKind != Kind::Number || Texts.Rang.isEmpty())
        return QString();
    else if (Texts.GetF == ValueToken)
        r = RangeChanged ? QStringLiteral("%1-%2").arg(Minimum).arg(Maximum) : Texts.Rang;
    else {
        // A bound that a limit kept from its value is unknown: no range
        // rather than a made-up one.
        const FormulaResult low = shownValue(Minimum, host);
        if (low.isCut())
            return QString();
        const FormulaResult high = shownValue(Maximum, host);
        if (high.isCut())
            return QString();
        const auto shown = [](const FormulaResult& v) {
            return readFormulaNumber(v.text).value_or(0);
        };
        // Each bound is shown as the whole number read from GetF's result; a result that is no
        // number shows as 0.
        r = QStringLiteral("%1-%2").arg(shown(low)).arg(shown(high));
    }
    return QStringLiteral(" (") + r + QLatin1Char(')');
}

bool PropertyField::hintNeedsFormulas() const {
    return isAvailable() && FieldKind == Kind::Number && !Texts.Rang.isEmpty() && Texts.GetF != ValueToken;
}

QString PropertyField::hint(ScriptHost& host) const {
    if (!isAvailable()) {
        const QString why = QStringLiteral("(Unavailable: %1.)").arg(Problem);
        return Texts.Desc.isEmpty() ? why : Texts.Desc + QLatin1Char(' ') + why;
    }
    return Texts.Desc + rangeText(host);
}

std::optional<PropertyValue> PropertyField::decode(const Bytes& image, ScriptHost& host) const {
    if (!fits(image))
        return std::nullopt;
    PropertyValue value;
    switch (FieldKind) {
    case Kind::Check:
        // With Bit 3, a byte of 0x08 shows as checked.
        value.checked = (image[Start] >> Bit) & 1;
        break;
    case Kind::ComboSet: {
        const quint32 v = readNumber(image);
        for (const ComboGroup& g : Groups) {
            // Each list's item is the value of its bits at its offset; a value past the list's
            // items shows as -1, meaning no selection.
            const quint32 item = (v >> g.offset) & ((quint32(1) << g.bits) - 1);
            value.choices.push_back(item < quint32(g.items.size()) ? int(item) : -1);
        }
        break;
    }
    case Kind::Text8: {
        const auto first = image.begin() + Start;
        // Text8 text stops at the first zero byte, or spans all Size bytes when none is found.
        const auto end = std::find(first, first + Size, quint8(0));
        value.text = decodeCp1252(QByteArrayView(&*first, end - first));
        break;
    }
    case Kind::Text16:
        for (int k = 0; k < maxLength(); ++k) {
            // Each unit is a big-endian byte pair, and a zero unit ends the text.
            const char16_t unit = char16_t((image[Start + 2 * k] << 8) | image[Start + 2 * k + 1]);
            if (unit == 0)
                break;
            value.text.append(QChar(unit));
        }
        break;
    case Kind::Number:
        value.text = textFromValue(readNumber(image), host);
        break;
    }
    return value;
}

std::optional<FieldWrite> PropertyField::encode(const PropertyValue& value, const Bytes& image,
                                                ScriptHost& host, QString* note, FormulaCut* cut) const {
    if (cut)
        *cut = FormulaCut::None;
    if (!fits(image))
        return std::nullopt;
    // Non-number kinds get their note here; a number gets its note from valueFromText, so its
    // formula runs only once.
    if (note && FieldKind != Kind::Number)
        *note = validate(value.text, host);
    switch (FieldKind) {
    case Kind::Check: {
        const quint8 b = quint8(1u << Bit);
        // Only the check box's bit changes; the other seven bits of the byte are kept.
        const quint8 v = quint8((image[Start] & ~b) | (value.checked ? b : 0));
        return FieldWrite{Start, Bytes{v}};
    }
    case Kind::ComboSet: {
        // Starting from the stored number keeps the bits of lists with no selection and any bits
        // outside all lists.
        quint32 v = readNumber(image);
        for (size_t j = 0; j < Groups.size() && j < value.choices.size(); ++j) {
            const ComboGroup& g = Groups[j];
            const int c = value.choices[j];
            if (c < 0 || c >= g.items.size())
                continue; // a list without selection keeps its bits
            const quint32 mask = (quint32(1) << g.bits) - 1;
            v = (v & ~(mask << g.offset)) | (quint32(c) << g.offset);
        }
        return writeNumber(v);
    }
    case Kind::Text8: {
        // At most Size characters are encoded, and a zero terminator is added only when room is
        // left, so a full field has none.
        const QByteArray bytes = encodeCp1252(QStringView(value.text).left(Size));
        FieldWrite w{Start, Bytes(bytes.begin(), bytes.end())};
        if (int(w.bytes.size()) < Size)
            w.bytes.push_back(0);
        return w;
    }
    case Kind::Text16: {
        const int n = int(std::min<qsizetype>(value.text.size(), maxLength()));
        FieldWrite w{Start, {}};
        for (int k = 0; k < n; ++k) {
            const char16_t u = value.text[k].unicode();
            w.bytes.push_back(quint8(u >> 8));
            w.bytes.push_back(quint8(u));
        }
        // A shorter text likewise ends with two zero bytes; bytes after the terminator are not
        // part of the write.
        if (n < maxLength())
            w.bytes.insert(w.bytes.end(), {0, 0});
        return w;
    }
    case Kind::Number: {
        const std::optional<quint32> v = valueFromText(value.text, host, note, cut);
        if (!v)
            return std::nullopt;
        return writeNumber(*v);
    }
    }
    return std::nullopt;
}

QString PropertyField::validate(const QString& text, ScriptHost& host) const {
    if (!isAvailable())
        return QString();
    switch (FieldKind) {
    case Kind::Number: {
        QString note;
        valueFromText(text, host, &note);
        return note;
    }
    case Kind::Text8:
    case Kind::Text16: {
        QString note;
        if (text.size() > maxLength())
            note = QStringLiteral("Only the first %1 characters are stored.").arg(maxLength());
        bool lossy = false;
        if (FieldKind == Kind::Text8)
            encodeCp1252(QStringView(text).left(maxLength()), &lossy);
        if (lossy)
            note =
                joinNotes(note, QStringLiteral("Characters that the field cannot hold are stored as \"?\"."));
        return note;
    }
    case Kind::Check:
    case Kind::ComboSet:
        break;
    }
    return QString();
}
