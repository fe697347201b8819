#include "editor/projectfile/ProjectFileWriter.h"

#include "editor/common/FileReplace.h"
#include "editor/projectfile/ProjectFileReader.h"

#include <QFile>
#include <QtEndian>

#include <utility>

namespace {

class ByteWriter {
public:
    void u8(quint8 v) { out_.append(char(v)); }
    void u16(quint16 v) { number(v); }
    void i32(qint32 v) { number(v); }
    void bytes(const Bytes& v) { out_.append(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }
    void raw(const QByteArray& v) { out_.append(v); }
    void reserve(qsizetype n) { out_.reserve(n); }
    // A text of UTF-16 code units without its end mark. Code units up to
    // `highestMark` would read as marks, so they are left out.
    void text(const QString& v, char16_t highestMark) {
        for (const QChar c : v) {
            if (c.unicode() > highestMark)
                u16(c.unicode());
        }
    }
    QByteArray take() { return std::move(out_); }

private:
    template <typename T> void number(T v) {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        out_.append(b, qsizetype(sizeof(T)));
    }

    QByteArray out_;
};

bool hasMarkByte(const QByteArray& name, quint8 highestMark) {
    for (const char c : name) {
        if (quint8(c) <= highestMark)
            return true;
    }
    return false;
}

// What the reader would refuse is never written: a file that cannot be
// opened again is a lost project.
bool withinLimits(const ProjectFileData& data) {
    using namespace ProjectFileFormat;
    return data.Library.size() <= MaxLibraryTypes && data.Devices.size() <= std::size_t(MaxDevices) &&
           data.Copies.size() <= std::size_t(MaxCopies) && data.Tree.size() <= std::size_t(MaxTreeRecords);
}

// The copies must describe exactly the devices that are written, or the
// reader would place every later byte wrongly.
bool copiesMatchDevices(const ProjectFileData& data) {
    if (data.Copies.empty() || data.ActiveCopy < 0 || data.ActiveCopy >= int(data.Copies.size()))
        return false;
    for (const TProjectCopy& copy : data.Copies) {
        if (copy.Devices.size() != data.Devices.size())
            return false;
        for (std::size_t d = 0; d < data.Devices.size(); ++d) {
            if (copy.Devices[d].ByteStates.size() != data.Devices[d].EEPROM.size())
                return false;
        }
    }
    return true;
}

// An upper bound of the file's size: growing the buffer piece by piece
// would copy a large project's megabytes over and over.
qsizetype sizeBound(const ProjectFileData& data) {
    qsizetype size = 64 + 2 * (data.ProjMem.size() + data.RawScript.size());
    for (const QString& type : data.Library)
        size += type.size() + 1;
    qsizetype images = 0;
    for (const ProjectFileDevice& device : data.Devices) {
        size += device.DeviceType.size() + 1 + qsizetype(device.EventSameAs.size());
        images += qsizetype(device.EEPROM.size()) + 6;
    }
    for (const ProjectTreeRecord& node : data.Tree)
        size += 2 * (node.Level + node.Text.size()) + 5;
    for (const TProjectCopy& copy : data.Copies)
        size += 2 * copy.Name.size() + 2 + images;
    return size + images;
}

} // namespace

std::optional<QByteArray> encodeProjectFile(const ProjectFileData& data) {
    using namespace ProjectFileFormat;
    if (!withinLimits(data) || !copiesMatchDevices(data) ||
        !isWellFormedTree(data.Tree, int(data.Devices.size())))
        return std::nullopt;

    ByteWriter w;
    w.reserve(sizeBound(data));
    w.raw(QByteArray(Magic, MagicSize));
    w.u8(Version);

    for (const QString& type : data.Library) {
        const QByteArray name = encodeName(type);
        if (hasMarkByte(name, LibraryEnd))
            return std::nullopt;
        w.raw(name);
        w.u8(NameEnd);
    }
    w.u8(LibraryEnd);

    w.i32(qint32(data.Devices.size()));
    for (const ProjectFileDevice& device : data.Devices) {
        const QByteArray name = encodeName(device.DeviceType);
        if (hasMarkByte(name, NameEnd))
            return std::nullopt;
        w.raw(name);
        w.u8(NameEnd);
        w.bytes(device.EEPROM);
        w.bytes(device.EventSameAs);
    }

    for (const ProjectTreeRecord& node : data.Tree) {
        for (int i = 0; i < node.Level; ++i)
            w.u16(LevelMark);
        w.text(node.Text, LevelMark);
        w.u16(TextEnd);
        w.u16(node.Level == 2 ? quint16(node.DeviceIndex) : node.IconCode);
        w.u8(node.Level <= 2 ? node.Address : 0);
    }
    w.u16(TreeEnd);

    w.text(data.ProjMem, TextEnd);
    w.u16(TextEnd);
    w.text(data.RawScript, TextEnd);
    w.u16(TextEnd);

    w.i32(qint32(data.Copies.size()));
    for (const TProjectCopy& copy : data.Copies) {
        w.text(copy.Name, TextEnd);
        w.u16(TextEnd);
        for (const TCopyDevice& device : copy.Devices) {
            for (const quint8 b : device.DeviceID)
                w.u8(b);
            w.bytes(device.ByteStates);
        }
    }
    w.i32(data.ActiveCopy);
    return w.take();
}

bool saveProjectFile(const QString& path, const ProjectFileData& data, bool makeBackup) {
    const std::optional<QByteArray> bytes = encodeProjectFile(data);
    if (!bytes)
        return false;
    // The backup is replaced the way the project is: until its copy is whole
    // on the disk the old backup stays. A failed copy does not stop the save.
    const QString backup = path + QStringLiteral(".bak");
    if (makeBackup && QFile::exists(path))
        replaceFileWithCopyOf(backup, path);
    else
        QFile::remove(sideFileOf(backup)); // a leftover of an interrupted save
    return replaceFileWith(path, *bytes);
}
