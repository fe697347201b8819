#include "editor/projectfile/ProjectFileWriter.h"

#include "common/FileReplace.h"
#include "editor/definitions/DefinitionText.h"
#include "editor/project/ProjectTextBounds.h"
#include "editor/projectfile/ProjectFileReader.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

// Little-endian fields into a byte array, which goes to `device` in blocks
// as it fills when there is one.
class ByteWriter {
public:
    explicit ByteWriter(QIODevice* device = nullptr)
        : Device(device) {}

    bool ok() const { return Ok; }
    void u8(quint8 v) {
        Out.append(char(v));
        spill();
    }
    void u16(quint16 v) { number(v); }
    void i32(qint32 v) { number(v); }
    void bytes(std::span<const quint8> v) {
        Out.append(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
        spill();
    }
    void raw(const QByteArray& v) {
        Out.append(v);
        spill();
    }
    void reserve(qsizetype n) { Out.reserve(n); }
    // A text of UTF-16 code units without its end mark, whole. Code units
    // up to `highestMark` would read as marks, so they are left out.
    void text(QStringView v, char16_t highestMark) {
        const char16_t* at = v.utf16();
        const char16_t* const end = at + v.size();
        while (at != end) {
            const char16_t* run = at;
            while (at != end && *at > highestMark)
                ++at;
            units(run, at - run);
            while (at != end && *at <= highestMark)
                ++at;
        }
    }
    // Whatever is still held goes to the device.
    bool finish() {
        if (Device && !Out.isEmpty())
            write();
        return Ok;
    }
    QByteArray take() { return std::move(Out); }

private:
    static constexpr qsizetype Block = 64 * 1024;

    // In blocks, so that a long text never waits whole in the buffer.
    void units(const char16_t* v, qsizetype n) {
        while (n > 0) {
            const qsizetype part = std::min(n, Block / 2);
            const qsizetype old = Out.size();
            Out.resize(old + 2 * part);
            qToLittleEndian<quint16>(v, part, Out.data() + old);
            v += part;
            n -= part;
            spill();
        }
    }
    template <typename T> void number(T v) {
        char b[sizeof(T)];
        qToLittleEndian(v, b);
        Out.append(b, qsizetype(sizeof(T)));
        spill();
    }
    void spill() {
        if (Device && Out.size() >= Block)
            write();
    }
    void write() {
        Ok = Ok && Device->write(Out) == Out.size();
        Out.clear();
    }

    QIODevice* Device;
    QByteArray Out;
    bool Ok = true;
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
bool withinLimits(const ProjectFileView& data) {
    using namespace ProjectFileFormat;
    const auto longerThan = [](qsizetype bound) {
        return [bound](const QString& text) {
            return text.size() > bound;
        };
    };
    return data.Library.size() <= MaxLibraryTypes && data.Devices.size() <= std::size_t(MaxDevices) &&
           data.Copies.size() <= std::size_t(MaxCopies) && data.Tree.size() <= std::size_t(MaxTreeRecords) &&
           std::ranges::none_of(data.Library, longerThan(TypeNameBound)) &&
           std::ranges::none_of(data.Devices, longerThan(TypeNameBound),
                                &ProjectFileDeviceView::DeviceType) &&
           RawUiScriptBound.holds(data.RawScript);
}

// The copies must describe exactly the devices that are written, or the
// reader would place every later byte wrongly.
bool copiesMatchDevices(const ProjectFileView& data) {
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

bool canBeReadBack(const ProjectFileView& data) {
    return withinLimits(data) && copiesMatchDevices(data) &&
           isWellFormedTree(data.Tree, int(data.Devices.size()));
}

// Sections 1 to 8. False when a name holds a mark byte or the device fails.
bool encode(const ProjectFileView& data, ByteWriter& w) {
    using namespace ProjectFileFormat;
    w.raw(QByteArray(Magic, MagicSize));
    w.u8(Version);

    for (const QString& type : data.Library) {
        const QByteArray name = encodeName(type);
        if (hasMarkByte(name, LibraryEnd))
            return false;
        w.raw(name);
        w.u8(NameEnd);
    }
    w.u8(LibraryEnd);

    w.i32(qint32(data.Devices.size()));
    for (const ProjectFileDeviceView& device : data.Devices) {
        const QByteArray name = encodeName(device.DeviceType);
        if (hasMarkByte(name, NameEnd))
            return false;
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
    Bytes states; // one buffer for every device's states
    for (const TProjectCopy& copy : data.Copies) {
        w.text(copy.Name, TextEnd);
        w.u16(TextEnd);
        for (const TCopyDevice& device : copy.Devices) {
            w.bytes(device.DeviceID);
            states.resize(device.ByteStates.size());
            device.ByteStates.copyTo(states);
            w.bytes(states);
        }
    }
    w.i32(data.ActiveCopy);
    return w.finish();
}

// An upper bound of the file's size: growing the buffer piece by piece
// would copy a large project's megabytes over and over.
qsizetype sizeBound(const ProjectFileView& data) {
    qsizetype size = 64 + 2 * (data.ProjMem.size() + data.RawScript.size());
    for (const QString& type : data.Library)
        size += type.size() + 1;
    qsizetype images = 0;
    for (const ProjectFileDeviceView& device : data.Devices) {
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

std::optional<QByteArray> encodeProjectFile(const ProjectFileView& project) {
    if (!canBeReadBack(project))
        return std::nullopt;
    ByteWriter w;
    w.reserve(sizeBound(project));
    if (!encode(project, w))
        return std::nullopt;
    return w.take();
}

std::optional<QByteArray> encodeProjectFile(const ProjectFileData& data) {
    const std::vector<ProjectTreeRecord> tree(data.Tree.begin(), data.Tree.end());
    return encodeProjectFile(ProjectFileView::of(data, tree));
}

bool saveProjectFile(const QString& path, const ProjectFileView& project, bool makeBackup) {
    if (!canBeReadBack(project))
        return false;
    // The backup is replaced the way the project is: until its copy is whole
    // on the disk the old backup stays. A failed copy does not stop the save.
    const QString backup = path + QStringLiteral(".bak");
    if (makeBackup && QFile::exists(path))
        replaceFileWithCopyOf(backup, path);
    const auto write = [&project](QIODevice& file) {
        ByteWriter w(&file);
        return encode(project, w);
    };
    return replaceFileThrough(path, write).ok;
}

bool saveProjectFile(const QString& path, const ProjectFileData& data, bool makeBackup) {
    const std::vector<ProjectTreeRecord> tree(data.Tree.begin(), data.Tree.end());
    return saveProjectFile(path, ProjectFileView::of(data, tree), makeBackup);
}
