#pragma once

#include "panelui/export/UnexpandedMacros.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringEncoder>
#include <QStringView>

// Lines as the file holds them: UTF-8, each ended by CR LF, in one buffer. A
// big script's export fills one buffer per list instead of a string per
// line, and no text of the whole file is kept in UTF-16 besides.
class UidLines {
public:
    // Part of a line. The pieces of a line may split a character's UTF-16
    // pair: they are encoded as one text.
    UidLines& operator+=(QStringView text);
    UidLines& operator+=(QChar c) { return *this += QStringView(&c, 1); }
    // Whole lines, already encoded.
    void appendBytes(QByteArrayView lines);
    void endLine();
    void append(QStringView line) {
        *this += line;
        endLine();
    }
    void reserve(qsizetype bytes) { Bytes.reserve(bytes); }
    bool isEmpty() const { return Bytes.isEmpty(); }
    const QByteArray& bytes() const { return Bytes; }
    QByteArray takeBytes() { return std::move(Bytes); }

    // From now on the lines go on to `device` a block at a time, each block
    // ending with a line: a big file is never whole in memory, and the same
    // few pages of it serve every block.
    void streamTo(QIODevice& device) { Sink = &device; }
    // The rest to the device; whether every byte reached it.
    bool finish();

private:
    static constexpr qsizetype BlockBytes = 64 * 1024;
    void flush();

    QByteArray Bytes;
    QStringEncoder Utf8{QStringEncoder::Utf8};
    QIODevice* Sink = nullptr;
    bool Written = true;
};

// The lines an export collects before it writes them: the file's lines
// proper, the execute lines ("name:commands") and the listen lines (a
// six-character source, then a listen rule).
struct UidLists {
    static inline const QString AnySender = QStringLiteral("??????");
    static inline const QString OwnVariables = QStringLiteral("MYADDR");

    UidLines output;
    UidLines execute;
    UidLines listen;
    UnexpandedMacros macros;
};

// Appends a listen rule with `text` put in after its action word: six
// characters after its first "-" (the "-", the four-letter word and its
// blank), or after the first five characters when it has no "-"; at its end
// when it is shorter than that. `prefix` goes before it all; the line ends.
void appendListenRule(UidLines& out, QStringView rule, QStringView text, QStringView prefix = {});
