/*
 * Builds a project file of a chosen shape by saving a small sample project with mark texts in its
 * memo and first copy name, then rewriting the saved bytes around those marks. The marks are found
 * in the saved file as UTF-16. The bytes before and after them are copied unchanged, while the
 * grown section (copies, groups or memo lines) is streamed through Out, so a full-size file is
 * never held in memory. Each text's length comes from the target size unless the shape fixes it.
 * The result is not ok when the base cannot be read, a mark is missing or too near the start, a
 * write fails, or the file exceeds the maximum size.
 */
#include "CapProjects.h"

#include "editor/project/Project.h"
#include "editor/projectfile/ProjectFileData.h"
#include "editor/tree/ObjectTree.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace {

const QString MemoMark = QStringLiteral("@@memo@@");
const QString CopyMark = QStringLiteral("@@copy@@");

// Two bytes per code unit, low byte first; this is the form in which the marks are searched for in
// the saved bytes.
QByteArray utf16(QStringView text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

// The four-byte little-endian form used here for the copy count and the active copy's index.
QByteArray le(quint32 value) {
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// Writes through a buffer of a few megabytes.
class Out {
public:
    explicit Out(const QString& path)
        : File(path) {
        Ok = File.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    // Writes the buffer out once it reaches 4 << 20 = 4,194,304 bytes, so memory stays bounded
    // however large the file grows.
    void add(const QByteArray& bytes) {
        Buffer += bytes;
        if (Buffer.size() >= (4 << 20))
            flush();
    }
    // `n` code units of the text that repeats `pattern`.
    void text(const QByteArray& pattern, qint64 n) {
        // The pattern is written from its start each round and cut to what remains. For example, n
        // = 5 with a 16-byte pattern writes one 10-byte piece, and n = 12 with it writes 16 bytes
        // and then 8.
        qint64 left = 2 * n;
        while (left > 0) {
            const qint64 part = std::min<qint64>(left, pattern.size());
            add(pattern.left(part));
            left -= part;
        }
    }
    // Call once after the last add: flushes the rest and reports whether the open and every write
    // succeeded.
    bool finish() {
        flush();
        File.close();
        return Ok;
    }

private:
    void flush() {
        // Once false, Ok stays false, so one failed open or short write fails the whole file.
        Ok = Ok && File.write(Buffer) == Buffer.size();
        Buffer.clear();
    }
    QFile File;
    QByteArray Buffer;
    bool Ok = false;
};

// A name's repeated words in UTF-16, long enough for any part of a write.
QByteArray words(const QString& word) {
    // Repeats by code units: "Kitchen " is 8 characters, so it is repeated 8,192 times, giving
    // 65,536 characters or 131,072 bytes.
    return utf16(word.repeated(64 * 1024 / word.size()));
}

} // namespace

BenchProject capProject(const QString& name, const CapShape& shape, qint64* longest) {
    // The marks go into the memo and the first copy's name so that those sections can be located
    // in the saved bytes.
    BenchProject base = changedSampleProject(name + QStringLiteral("-base"), [](Project& p) {
        p.setMemo(MemoMark);
        p.renameCopy(0, CopyMark);
    });
    BenchProject p;
    p.devicesDir = base.devicesDir;
    p.file = base.file;
    // The result sits beside the base file, under the name without "-base".
    p.file.replace(QStringLiteral("-base.ovp"), QStringLiteral(".ovp"));
    QFile in(base.file);
    if (!base.ok || !in.open(QIODevice::ReadOnly))
        return p;
    const QByteArray bytes = in.readAll();
    in.close();
    // The base file is removed once read; only its bytes are used from here on.
    QFile::remove(base.file);
    const qint64 memoAt = bytes.indexOf(utf16(MemoMark));
    const qint64 copyAt = bytes.indexOf(utf16(CopyMark));
    // Each case cuts before its mark, four bytes before the copy name and two before the memo, so
    // a mark nearer the start than that means the layout is not the one expected.
    if (memoAt < 2 || copyAt < 4)
        return p;
    const qint64 target = shape.bytes > 0 ? shape.bytes : ProjectFileFormat::MaxFileSize;
    // At least one item, so fill never divides by zero.
    const qint64 count = std::max<qint64>(1, shape.count);
    // Example: a target of 1,000,000 bytes, a 10,000-byte base, 100 items and 5 fixed bytes per
    // item give (990,000 / 100 − 5) / 2 = 4,947 characters each.
    const auto fill = [&](qint64 perItem) {
        // The characters of each text that take the file to its size.
        return shape.textLength > 0 ? shape.textLength
                                    : std::max<qint64>(1, ((target - bytes.size()) / count - perItem) / 2);
    };
    const QByteArray name16 = words(QStringLiteral("Kitchen "));
    Out out(p.file);
    qint64 length = 0;
    switch (shape.kind) {
    case CapShape::Kind::Copies: {
        // The copies section: M, the copy's name and end mark, its devices'
        // IDs and states, then the active copy's index.
        const qint64 nameEnd = copyAt + 2 * CopyMark.size() + 2;
        // Everything after the name except the last four bytes (the active index); it is repeated
        // unchanged for every copy.
        const QByteArray devices = bytes.mid(nameEnd, bytes.size() - 4 - nameEnd);
        length = fill(2 + devices.size());
        // The four bytes before the name are dropped and replaced by the new count.
        out.add(bytes.left(copyAt - 4));
        out.add(le(quint32(count)));
        for (qint64 c = 0; c < count; ++c) {
            const QByteArray number = utf16(QStringLiteral("Copy %1 ").arg(c));
            // The number prefix is cut to the length so that a short text is not exceeded, and the
            // words fill the rest. For example, "Copy 12 " is 8 characters, so a length of 100
            // leaves 92 for the words.
            out.add(number.left(2 * length));
            out.text(name16, length - std::min<qint64>(length, number.size() / 2));
            out.add(QByteArray(2, 0));
            out.add(devices);
        }
        out.add(le(0));
        break;
    }
    case CapShape::Kind::Groups: {
        // Groups after the last node, before the tree's end mark.
        length = fill(5);
        out.add(bytes.left(memoAt - 2));
        for (qint64 g = 0; g < count; ++g) {
            const QByteArray number = utf16(QStringLiteral("Group %1 ").arg(g));
            out.add(number.left(2 * length));
            out.text(name16, length - std::min<qint64>(length, number.size() / 2));
            out.add(QByteArray::fromHex("0000FFFF01"));
        }
        // Resumes two bytes before the memo mark, so the new groups fall between the last node and
        // those bytes.
        out.add(bytes.mid(memoAt - 2));
        break;
    }
    case CapShape::Kind::MemoLines: {
        // The four fixed bytes per line are the CR LF written between lines.
        length = fill(4);
        const QByteArray line16 = words(QStringLiteral("Memo text "));
        out.add(bytes.left(memoAt));
        for (qint64 l = 0; l < count; ++l) {
            out.text(line16, length);
            // A line break goes only between lines, never after the last one.
            if (l + 1 < count)
                out.add(utf16(u"\r\n"));
        }
        out.add(bytes.mid(memoAt + 2 * MemoMark.size()));
        break;
    }
    }
    p.ok = out.finish();
    // The size is read back from disk rather than counted.
    p.bytes = QFile(p.file).size();
    if (longest)
        *longest = length;
    // A file over the maximum is not ok, for example when a fixed textLength is too long for the
    // count.
    if (p.bytes > ProjectFileFormat::MaxFileSize)
        p.ok = false;
    return p;
}
