#include "editor/projectfile/ProjectFileReader.h"

#include "editor/project/DeviceItem.h"
#include "editor/project/ProjectTextBounds.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

namespace {

using Status = ProjectFileReadResult::Status;

// Reads little-endian fields from the file's bytes, either all in memory or
// streamed from the file in blocks, so that opening holds no second copy of
// the file beside what it decodes. Every read checks that the bytes are
// there; after the first failure all reads fail.
class ByteReader {
public:
    explicit ByteReader(const QByteArray& bytes)
        : Cur(reinterpret_cast<const quint8*>(bytes.constData()))
        , End(Cur + bytes.size()) {}
    ByteReader(QIODevice& device, qint64 size)
        : Device(&device)
        , Left(std::max<qint64>(0, size)) {}

    bool ok() const { return Ok; }
    qint64 remaining() const { return (End - Cur) + Left; }

    bool has(qint64 n) {
        if (Ok && n >= 0 && n <= remaining())
            return true;
        Ok = false;
        return false;
    }
    quint8 u8() { return ensure(1) ? *Cur++ : 0; }
    quint16 u16() { return number<quint16>(); }
    qint32 i32() { return number<qint32>(); }
    Bytes bytes(qint64 n) {
        Bytes v;
        return bytesInto(v, n) ? v : Bytes();
    }
    // Into `v`, made n bytes long: a buffer used again and again keeps its room.
    bool bytesInto(Bytes& v, qint64 n) {
        if (!has(n))
            return false;
        v.resize(std::size_t(n));
        copyOut(v.data(), n);
        return Ok;
    }
    // Bytes up to the end mark, which is consumed: the whole name.
    QByteArray name() {
        QByteArray v;
        bytesAbove(ProjectFileFormat::NameEnd, v);
        u8();
        return v;
    }
    // UTF-16 code units up to the end mark, which is consumed: the whole
    // text, however long (the file's size bounds it).
    QString text() { return text(-1); }
    // The same, but a text of more than `maxLength` units fails the read.
    QString text(qsizetype maxLength) {
        QString v;
        unitsAbove(ProjectFileFormat::TextEnd, v, maxLength);
        if (u16() != ProjectFileFormat::TextEnd)
            Ok = false;
        return v;
    }
    // Appends the bytes that follow while each is above `highestMark`; the
    // first that is not stays unread.
    void bytesAbove(quint8 highestMark, QByteArray& v) {
        while (window(1)) {
            const quint8* at = Cur;
            while (at != End && *at > highestMark)
                ++at;
            v.append(reinterpret_cast<const char*>(Cur), at - Cur);
            Cur = at;
            if (at < End)
                return;
        }
    }
    // Appends the code units that follow while each is above `highestMark`,
    // at most `maxLength` of them in `v` when that is not negative; the
    // first that is not stays unread.
    void unitsAbove(quint16 highestMark, QString& v, qsizetype maxLength = -1) {
        while (window(2)) {
            qint64 units = (End - Cur) / 2;
            if (maxLength >= 0)
                units = std::min<qint64>(units, maxLength - v.size());
            qint64 n = 0;
            while (n < units && qFromLittleEndian<quint16>(Cur + 2 * n) > highestMark)
                ++n;
            const qsizetype old = v.size();
            if (v.capacity() < old + n)
                v.reserve(std::max<qsizetype>(old + n, 2 * v.capacity()));
            v.resize(old + n);
            qFromLittleEndian<quint16>(Cur, n, v.data() + old);
            Cur += 2 * n;
            if (n < units || n == 0)
                return;
        }
    }

private:
    static constexpr qint64 BlockSize = 64 * 1024;

    template <typename T> T number() {
        if (!ensure(qint64(sizeof(T))))
            return 0;
        const T v = qFromLittleEndian<T>(Cur);
        Cur += sizeof(T);
        return v;
    }

    // At least n (one or two) bytes stand in the window; false, with
    // nothing failed, when the file holds fewer (the read after fails).
    bool window(qint64 n) {
        if (Ok && End - Cur >= n)
            return true;
        if (!Ok || remaining() < n)
            return false;
        refill();
        return Ok;
    }

    // At least n (a few) bytes stand in the window.
    bool ensure(qint64 n) {
        if (Ok && End - Cur >= n)
            return true;
        if (!has(n))
            return false;
        refill();
        return Ok;
    }

    void refill() {
        const qint64 kept = End - Cur;
        Buffer.resize(std::size_t(BlockSize));
        if (kept > 0)
            std::memmove(Buffer.data(), Cur, std::size_t(kept));
        const qint64 wanted = std::min(BlockSize - kept, Left);
        if (Device->read(reinterpret_cast<char*>(Buffer.data()) + kept, wanted) != wanted) {
            Ok = false;
            return;
        }
        Left -= wanted;
        Cur = Buffer.data();
        End = Cur + kept + wanted;
    }

    // Large runs (images, byte states) go from the file straight into place.
    void copyOut(quint8* out, qint64 n) {
        const qint64 here = std::min(n, qint64(End - Cur));
        // Nothing buffered yet leaves Cur null, which memcpy may not take even for no bytes.
        if (here > 0)
            std::memcpy(out, Cur, std::size_t(here));
        Cur += here;
        n -= here;
        if (n == 0)
            return;
        if (Device->read(reinterpret_cast<char*>(out + here), n) != n) {
            Ok = false;
            return;
        }
        Left -= n;
    }

    const quint8* Cur = nullptr;
    const quint8* End = nullptr;
    QIODevice* Device = nullptr;
    qint64 Left = 0; // bytes of the file not yet in the window
    Bytes Buffer;
    bool Ok = true;
};

// The text as the project keeps it: made to its size (the one being read
// grows as it goes), and one copy for equal texts, such as a sub-item's name
// or the type name of every device of a type.
QString keptText(const QString& text, QSet<QString>& kept) {
    const auto known = kept.constFind(text);
    return known != kept.cend() ? *known : *kept.insert(QString(text.constData(), text.size()));
}

bool readLibrary(ByteReader& r, ProjectFileData& data, const ProjectFileHooks& hooks) {
    QByteArray name;
    for (;;) {
        r.bytesAbove(ProjectFileFormat::LibraryEnd, name);
        const quint8 b = r.u8();
        if (!r.ok() || b == ProjectFileFormat::LibraryEnd)
            break;
        // A name that cannot name a definition file is a definition that
        // cannot be loaded, which the hook tells; the reading goes on.
        const QString type = ProjectFileFormat::decodeName(name);
        if (!data.Library.contains(type, Qt::CaseInsensitive)) {
            // More types than the store can hold never came from a save.
            if (data.Library.size() >= ProjectFileFormat::MaxLibraryTypes)
                return false;
            data.Library.append(type);
            if (hooks.addLibraryType)
                hooks.addLibraryType(type);
        }
        name.clear();
    }
    return r.ok();
}

bool readDevices(ByteReader& r, ProjectFileData& data, const ProjectFileHooks& hooks) {
    using namespace ProjectFileFormat;
    const qint32 count = r.i32();
    if (!r.ok() || count < 0 || count > MaxDevices || count > r.remaining() / MinDeviceBytes)
        return false;
    data.Devices.reserve(std::size_t(count));
    QSet<QString> types;
    for (qint32 i = 0; i < count; ++i) {
        ProjectFileDevice device;
        device.DeviceType = keptText(ProjectFileFormat::decodeName(r.name()), types);
        const DeviceShape shape = hooks.shapeOf ? hooks.shapeOf(device.DeviceType) : DeviceShape{};
        // Without its definition a device has no usable image, and every
        // later byte of the file would be misplaced.
        if (!r.ok() || shape.EEPROMSize < ImageHeader::Size || shape.EventCount < 0 || shape.EventCount > 256)
            return false;
        device.EEPROM = r.bytes(shape.EEPROMSize);
        device.EventSameAs = r.bytes(shape.EventCount);
        if (!r.ok())
            return false;
        for (const quint8 same : device.EventSameAs) {
            if (same >= shape.EventCount)
                return false;
        }
        data.Devices.push_back(std::move(device));
    }
    return true;
}

bool readTree(ByteReader& r, ProjectFileData& data) {
    using namespace ProjectFileFormat;
    int level = 0;
    QString text;
    QSet<QString> kept;
    for (;;) {
        // A level mark counts wherever it stands; the other code units above
        // the marks are the text, however long.
        r.unitsAbove(LevelMark, text);
        const quint16 c = r.u16();
        if (!r.ok() || c == TreeEnd)
            break;
        if (data.Tree.size() >= std::size_t(MaxTreeRecords))
            return false;
        if (c == LevelMark) {
            if (++level > ProjectFileData::MaxTreeLevel)
                return false;
            continue;
        }
        ProjectTreeRecord node;
        node.Level = qint8(level);
        if (text.size() <= NodeTextBound) {
            node.Text = keptText(text, kept);
            text.resize(0); // its room serves the next text
        } else {
            // Equal texts are the short names a definition gives; a long
            // one is taken as it is, room and all, not copied and hashed.
            data.TreeTexts.add(text);
            node.Text = std::exchange(text, QString());
        }
        const quint16 w = r.u16();
        const quint8 b = r.u8();
        if (level == 2)
            node.DeviceIndex = w;
        else
            node.IconCode = w;
        node.Address = level <= 2 ? b : 0;
        data.Tree.push_back(std::move(node));
        level = 0;
    }
    for (const QString& text : std::as_const(kept))
        data.TreeTexts.add(text);
    return r.ok() && isWellFormedTree(data.Tree, int(data.Devices.size()));
}

bool readCopies(ByteReader& r, ProjectFileData& data) {
    // Each copy takes at least its name's end mark and every device's ID and
    // states; the active copy's index follows the last one.
    qint64 perCopy = 2;
    for (const ProjectFileDevice& device : data.Devices)
        perCopy += 6 + qint64(device.EEPROM.size());
    const qint32 count = r.i32();
    if (!r.ok() || count < 1 || count > ProjectFileFormat::MaxCopies || count > (r.remaining() - 4) / perCopy)
        return false;
    data.Copies.reserve(std::size_t(count));
    // The states are read through one buffer and kept as runs.
    Bytes states;
    for (qint32 c = 0; c < count; ++c) {
        TProjectCopy copy;
        copy.Name = r.text();
        copy.Devices.reserve(data.Devices.size());
        for (const ProjectFileDevice& device : data.Devices) {
            TCopyDevice entry;
            const Bytes id = r.bytes(qsizetype(entry.DeviceID.size()));
            if (!r.ok())
                return false;
            std::copy(id.begin(), id.end(), entry.DeviceID.begin());
            if (!r.bytesInto(states, qint64(device.EEPROM.size())))
                return false;
            entry.ByteStates.assign(states);
            copy.Devices.push_back(std::move(entry));
        }
        if (!r.ok())
            return false;
        data.Copies.push_back(std::move(copy));
    }
    data.ActiveCopy = r.i32();
    return r.ok() && data.ActiveCopy >= 0 && data.ActiveCopy < count;
}

} // namespace

QString ProjectFileReadResult::message() const {
    switch (status) {
    case Status::Ok:
        return {};
    case Status::NotAProject:
        return ProjectFileText::NotAProject;
    case Status::NewerVersion:
        return ProjectFileText::NewerVersion;
    case Status::Damaged:
        break;
    }
    return ProjectFileText::CouldNotOpen;
}

namespace {

template <typename Records> bool wellFormed(const Records& tree, int deviceCount) {
    int previous = -1;
    std::set<int> devices;
    for (const ProjectTreeRecord& node : tree) {
        if (node.Level < 0 || node.Level > ProjectFileData::MaxTreeLevel || node.Level > previous + 1)
            return false;
        // 0xFFFF is what a device node without a device would be stored as.
        if (node.Level == 2 && (node.DeviceIndex < 0 || node.DeviceIndex >= std::min(deviceCount, 0xFFFF) ||
                                !devices.insert(node.DeviceIndex).second))
            return false;
        previous = node.Level;
    }
    return true;
}

} // namespace

bool isWellFormedTree(std::span<const ProjectTreeRecord> tree, int deviceCount) {
    return wellFormed(tree, deviceCount);
}

bool isWellFormedTree(const std::deque<ProjectTreeRecord>& tree, int deviceCount) {
    return wellFormed(tree, deviceCount);
}

namespace {

ProjectFileReadResult decode(ByteReader& r, const ProjectFileHooks& hooks) {
    using namespace ProjectFileFormat;
    ProjectFileReadResult result;
    const Bytes header = r.bytes(MagicSize + 1);
    if (!r.ok())
        return result;
    if (!std::equal(header.begin(), header.begin() + MagicSize, Magic)) {
        result.status = Status::NotAProject;
        return result;
    }
    if (header[MagicSize] != Version) {
        result.status = Status::NewerVersion;
        return result;
    }
    // Filled aside and handed out only when the whole file has been checked.
    ProjectFileData data;
    if (!readLibrary(r, data, hooks) || !readDevices(r, data, hooks) || !readTree(r, data))
        return result;
    // The memo is read whole, however long; the raw script is held to its
    // bound as it is read, so that a huge one is never whole in memory.
    data.ProjMem = r.text();
    if (!r.ok())
        return result;
    data.RawScript = r.text(RawUiScriptBound.Length);
    if (!r.ok() || !RawUiScriptBound.holds(data.RawScript) || !readCopies(r, data))
        return result;
    result.status = Status::Ok;
    result.data = std::move(data);
    return result;
}

} // namespace

ProjectFileReadResult decodeProjectFile(const QByteArray& bytes, const ProjectFileHooks& hooks) {
    ByteReader r(bytes);
    return decode(r, hooks);
}

ProjectFileReadResult readProjectFile(const QString& path, const ProjectFileHooks& hooks) {
    // Only a regular file: opening a pipe or a device would block or never end.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > ProjectFileFormat::MaxFileSize)
        return {};
    ByteReader r(file, file.size());
    return decode(r, hooks);
}
