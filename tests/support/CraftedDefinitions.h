#pragma once

// Device definitions made to stress the property editors: many properties
// (with short or long names), and formulas that never finish, take all the
// memory they may, recurse without end or build huge strings. They are what
// a download could bring; the tests and benchmarks show the window answering
// within its formula budget whatever they hold.

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <vector>

namespace CraftedDefinitions {

// The formulas of one hostile kind; "[Value]" keeps each one a formula of
// the stored value, as definitions write them.
enum class Hostile { Loop, MemoryBomb, DeepRecursion, HugeString };
inline constexpr Hostile AllHostile[] = {Hostile::Loop, Hostile::MemoryBomb, Hostile::DeepRecursion,
                                         Hostile::HugeString};

inline QByteArray hostileFormula(Hostile kind) {
    switch (kind) {
    case Hostile::Loop:
        return "(function(){for(var i=[Value];;i++){}})()";
    case Hostile::MemoryBomb:
        return "(function(){var a=[];for(;;)a.push(new Array(1000000).fill([Value]))})()";
    case Hostile::DeepRecursion:
        return "(function f(n){return f(n+1)+1})([Value])";
    case Hostile::HugeString:
        // One long built-in call: the engine cannot interrupt it.
        return "new Array(1<<25).fill('[Value]').join('ab').length";
    }
    return {};
}

struct Shape {
    int properties = 1;
    // Property i gets formulas(i) as GetF and SetF; "[Value]" when empty.
    std::function<QByteArray(int index)> formulas = {};
    // Characters of each name beyond its number.
    int nameLength = 0;
    // Blanks that pad each property's description (to reach a file size).
    int descriptionPadding = 0;
    // Property i gets setF(i) as SetF instead, when set.
    std::function<QByteArray(int index)> setF = {};
    // Bytes of each number field, and its range.
    int fieldBytes = 1;
    QByteArray range = "0-255";
};

// A definition whose single sub-item "Main" holds every property (no Rel2:
// sub-item 0): number fields one after another from byte 9, of one byte and
// the range 0-255 unless the shape says otherwise.
inline QByteArray definition(const Shape& shape) {
    const int imageSize = std::max(16, 9 + shape.properties * shape.fieldBytes);
    QByteArray text =
        "[General]\r\nPartID=Crafted\r\nEEPROMSize=" + QByteArray::number(imageSize) +
        "\r\nSubItems=Main[O]\r\n[Properties]\r\nCount=" + QByteArray::number(shape.properties) + "\r\n";
    const QByteArray name(shape.nameLength, 'n');
    const QByteArray padding(shape.descriptionPadding, ' ');
    text.reserve(shape.properties * (160 + shape.nameLength + shape.descriptionPadding));
    for (int i = 0; i < shape.properties; ++i) {
        const QByteArray p = "Prp" + QByteArray::number(i);
        const QByteArray formula = shape.formulas ? shape.formulas(i) : QByteArray("[Value]");
        text += p + "SAdr=" + QByteArray::number(9 + i * shape.fieldBytes) + "|" +
                QByteArray::number(shape.fieldBytes) + "\r\n";
        text += p + "GetF=" + formula + "\r\n";
        text += p + "SetF=" + (shape.setF ? shape.setF(i) : formula) + "\r\n";
        text += p + "Rang=" + shape.range + "\r\n";
        text += p + "Name=Field " + QByteArray::number(i) + name + "\r\n";
        text += p + "Desc=The field numbered " + QByteArray::number(i) + "." + padding + "\r\n";
    }
    return text;
}

// Two-byte fields of the range 100-6000, shown as stored, whose values are
// converted by the SetFs given: one that fails stores 100, the minimum.
inline QByteArray conversions(const std::vector<QByteArray>& setFs) {
    return definition({.properties = int(setFs.size()),
                       .setF = [setFs](int i) { return setFs[size_t(i)]; },
                       .fieldBytes = 2,
                       .range = "100-6000"});
}

inline QByteArray plain(int properties) {
    return definition({.properties = properties});
}

// As many properties with names as long as a file just under `fileBytes`
// allows.
inline QByteArray longNamed(int properties, qsizetype fileBytes) {
    const qsizetype plainSize = plain(properties).size();
    const qsizetype perProperty = (fileBytes - plainSize) / properties;
    return definition({.properties = properties, .nameLength = int(std::max<qsizetype>(0, perProperty - 1))});
}

// `count` hostile formulas, the four kinds in turn.
inline QByteArray mixedHostile(int count) {
    return definition({.properties = count, .formulas = [](int i) {
                           return hostileFormula(AllHostile[i % 4]);
                       }});
}

inline QByteArray memoryBombs(int count) {
    return definition({.properties = count, .formulas = [](int) {
                           return hostileFormula(Hostile::MemoryBomb);
                       }});
}

// Short looping formulas, padded so that the file holds about `fileBytes`.
inline QByteArray loops(int count, qsizetype fileBytes) {
    const Shape shape{.properties = count, .formulas = [](int) {
                          return QByteArray("for(;;){}");
                      }};
    const qsizetype bare = definition(shape).size();
    return definition({.properties = count,
                       .formulas = shape.formulas,
                       .descriptionPadding = int(std::max<qsizetype>(0, (fileBytes - bare) / count))});
}

} // namespace CraftedDefinitions
