/*
 * Reads and writes the definition files. A read decodes the bytes by the mark they start with, or
 * as the 8-bit code page when there is none, then splits them into lines. A write joins the lines,
 * encodes them with the mark of the chosen encoding and passes the bytes to writeWholeFile. The
 * encoding travels through a reference parameter both ways, so a read records it and a failed
 * 8-bit encode reports UTF-8 back.
 */
#include "panelui/buttons/DefinitionTextFile.h"

#include "common/Cp1252.h"
#include "common/WholeFile.h"
#include "panelui/script/RawScript.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF", 3);
const QByteArray Utf16LeMark("\xFF\xFE", 2);
const QByteArray Utf16BeMark("\xFE\xFF", 2);

QString decode(const QByteArray& bytes, DefinitionEncoding& encoding) {
    auto decodeWith = [&bytes](QStringConverter::Encoding e, qsizetype skip) {
        QStringDecoder decoder(e);
        // The mark is sliced off before decoding, so the text begins with the file's first real
        // character.
        return QString(decoder(QByteArrayView(bytes).sliced(skip)));
    };
    if (bytes.startsWith(Utf8Mark)) {
        encoding = DefinitionEncoding::Utf8;
        return decodeWith(QStringConverter::Utf8, Utf8Mark.size());
    }
    if (bytes.startsWith(Utf16LeMark)) {
        encoding = DefinitionEncoding::Utf16Le;
        return decodeWith(QStringConverter::Utf16LE, Utf16LeMark.size());
    }
    if (bytes.startsWith(Utf16BeMark)) {
        encoding = DefinitionEncoding::Utf16Be;
        return decodeWith(QStringConverter::Utf16BE, Utf16BeMark.size());
    }
    encoding = DefinitionEncoding::Ansi;
    return decodeCp1252(bytes);
}

QByteArray encode(const QString& text, DefinitionEncoding& encoding) {
    if (encoding == DefinitionEncoding::Ansi) {
        bool lossy = false;
        QByteArray bytes = encodeCp1252(text, &lossy);
        if (!lossy)
            return bytes;
        // Changing the reference is how writeDefinitionFile learns that UTF-8 was used, and so
        // what to report through `written`.
        encoding = DefinitionEncoding::Utf8;
    }
    switch (encoding) {
    case DefinitionEncoding::Utf16Le:
        return Utf16LeMark + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text));
    case DefinitionEncoding::Utf16Be:
        return Utf16BeMark + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(text));
    default:
        return Utf8Mark + text.toUtf8();
    }
}

} // namespace

DefinitionFileRead readDefinitionFile(const QString& path) {
    DefinitionFileRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return result;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxDefinitionFileSize) {
        result.error = QStringLiteral("\"%1\" is too large for a button-type definition file.").arg(path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
        return result;
    }
    result.lines = RawScript::fromText(decode(bytes, result.encoding)).lines();
    result.ok = true;
    return result;
}

QString writeDefinitionFile(const QString& path, const QStringList& lines, DefinitionEncoding encoding,
                            DefinitionEncoding* written) {
    QString text;
    // Every line, the last one included, ends with the line break, so n lines give n breaks.
    for (const QString& line : lines)
        text += line + RawScript::LineBreak;
    const QByteArray bytes = encode(text, encoding);
    if (QString error = writeWholeFile(path, bytes); !error.isEmpty())
        return error;
    // `written` is set only after a successful write; on an error it keeps whatever it held.
    if (written)
        *written = encoding;
    return {};
}
