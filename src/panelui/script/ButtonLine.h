#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// One listen rule of a button line: pattern "-" action word " " arguments.
struct ListenRule {
    QString text;      // the whole segment after its "|"
    QString pattern;   // hex: address, reply code and maybe more
    QString action;    // the four-letter word after the first "-"
    QString arguments; // what follows the action word and its blank
};

// A button line taken apart: nine fields, ":", the title, listen rules and the
// page commands. The export walks the same pieces.
struct ButtonLine {
    static constexpr int FieldCount = 9;
    static constexpr int GetCommandField = 3;
    static constexpr int MenuField = 8;
    static inline const QString PageSuffix = QStringLiteral("-PAGE");
    static inline const QString ShsvMark = QStringLiteral("-SHSV ");

    bool isButton = false; // a ":" and exactly nine fields before it
    QStringList fields;    // the fields before the first ":"
    QString title;
    QString displayPart;                 // everything before the first "|" after the fields
    QStringList segments;                // the texts after each "|", in order
    std::vector<ListenRule> listenRules; // SHSV rules among them
    QStringList pageCommands;            // from the page segments, "-PAGE" dropped, in order

    // Icon index and kind: f0's first two and next two characters as hex.
    std::optional<int> iconIndex() const;
    QString kind() const { return fields.value(0).mid(2, 2); }
};

ButtonLine parseButtonLine(const QString& line);

// What the export takes of a line, as views into it: everything before the
// first "|", and the texts after each "|".
struct ButtonLineCut {
    QStringView displayPart;
    QList<QStringView> segments;
};
ButtonLineCut cutButtonLine(QStringView line);
// The same into `cut`, whose list of segments is reused: a walk over many
// lines makes it once.
void cutButtonLine(QStringView line, ButtonLineCut& cut);

// The segment kinds of the export, tested in this order.
bool isShsvSegment(QStringView segment);
bool isPageSegment(QStringView segment);

// The first two characters of a line as a hex number (the icon index of a
// button line), when they are hex digits.
std::optional<int> leadingHexByte(const QString& line);

// A text that goes into a button line verbatim (a variable of a button type)
// must not carry the characters that separate the parts where it stands: in
// the fields ",", ":" and "|", after them (title and rules) "|". Empty when
// the text is fine, else the message to show.
QString buttonTextProblem(const QString& name, const QString& text, bool inFields);
