#pragma once

#include "common/Bytes.h"
#include "common/ShortBytes.h"
#include "editor/definitions/DefinitionStore.h"
#include "editor/project/DeviceItem.h"
#include "editor/project/ProjectCopies.h"
#include "editor/tree/NodeTexts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <span>
#include <utility>
#include <vector>

// What a project file holds, as plain values: the file reader fills it and the
// writer takes it, so neither knows about the tree view or the windows.

// One stored node of the object tree, in tree pre-order. Groups are level 0,
// subgroups 1, devices 2, a device's sub-item entries 3, and at level 4 only
// nested entries and push buttons; the rest of a device's sub-tree is rebuilt
// from its definition.
struct ProjectTreeRecord {
    static constexpr quint16 NoIcon = 0xFFFF; // the node shows a built-in image

    ProjectTreeRecord() = default;
    ProjectTreeRecord(int level, QString text, quint16 iconCode = NoIcon, int deviceIndex = -1,
                      quint8 address = 0)
        : Text(std::move(text))
        , DeviceIndex(deviceIndex)
        , IconCode(iconCode)
        , Level(qint8(level))
        , Address(address) {}

    // The records of a large project are all held while its tree is built
    // from them: the fields are ordered to leave no padding.
    QString Text;
    int DeviceIndex = -1;      // level 2: the device the node shows
    quint16 IconCode = NoIcon; // levels other than 2: the user icon's code
    qint8 Level = 0;           // 0 to MaxTreeLevel
    quint8 Address = 0;        // levels 0 to 2: the node's address byte

    bool operator==(const ProjectTreeRecord&) const = default;
};

struct ProjectFileDevice {
    QString DeviceType;
    Bytes EEPROM;
    // One byte per event, held as the device holds it: reading a project
    // makes no heap block per device for them.
    ShortBytes EventSameAs;

    bool operator==(const ProjectFileDevice&) const = default;
};

struct ProjectFileData {
    static constexpr int MaxTreeLevel = 4;

    QStringList Library; // type names in the library list's order
    std::vector<ProjectFileDevice> Devices;
    // In blocks, which the tree that is built from them frees one by one:
    // an open never holds all of them beside the whole tree.
    std::deque<ProjectTreeRecord> Tree;
    NodeTexts::Room TreeTexts; // different texts among Tree's records
    QString ProjMem;
    QString RawScript;                // lines separated by CR LF
    std::vector<TProjectCopy> Copies; // each with one entry per device
    int ActiveCopy = 0;
};

// What the writer reads: the parts of a project by view, so that saving a
// large project copies none of its images, tables or byte states. A view is
// valid while what it looks at is unchanged.
struct ProjectFileDeviceView {
    QString DeviceType;
    std::span<const quint8> EEPROM;
    std::span<const quint8> EventSameAs;
};

struct ProjectFileView {
    QStringList Library;
    std::vector<ProjectFileDeviceView> Devices;
    std::span<const ProjectTreeRecord> Tree;
    QString ProjMem;
    QString RawScript;
    std::span<const TProjectCopy> Copies;
    int ActiveCopy = 0;

    // `tree` holds data's tree records in one array.
    static ProjectFileView of(const ProjectFileData& data, std::span<const ProjectTreeRecord> tree) {
        ProjectFileView v{data.Library, {}, tree, data.ProjMem, data.RawScript, data.Copies, data.ActiveCopy};
        v.Devices.reserve(data.Devices.size());
        for (const ProjectFileDevice& d : data.Devices)
            v.Devices.push_back({d.DeviceType, d.EEPROM, d.EventSameAs});
        return v;
    }
};

// The sizes of a device type's arrays, which the file does not store: the
// reader takes them from the definitions as they are when it reads.
struct DeviceShape {
    int EEPROMSize = 0;
    int EventCount = 0;
};

namespace ProjectFileText {
inline const QString CouldNotSave = QStringLiteral("Could not save project.");
inline const QString CouldNotOpen = QStringLiteral("Could not open project.");
inline const QString NotAProject = QStringLiteral("This file is not a valid project.");
inline const QString NewerVersion = QStringLiteral("To open this project you need a newer version of Ovira.");
} // namespace ProjectFileText

// The file's fixed parts.
namespace ProjectFileFormat {
inline constexpr char Magic[] = "Ovira";
inline constexpr int MagicSize = 5;
inline constexpr quint8 Version = 1;
inline constexpr quint8 NameEnd = 0x00;
inline constexpr quint8 LibraryEnd = 0x01;
inline constexpr quint16 TextEnd = 0x0000;
inline constexpr quint16 TreeEnd = 0x0001;
inline constexpr quint16 LevelMark = 0x0002;
// Larger files are not projects; refusing them early keeps a wrong file from
// filling the memory.
inline constexpr qint64 MaxFileSize = qint64(512) * 1024 * 1024;

// What a file may claim. A count is also bounded by the bytes left to back
// it, so memory stays a small multiple of the file, whatever a count says.
// A device node stores its device index in a Word whose top value means
// "none": no file can show more devices than this.
inline constexpr int MaxDevices = 0xFFFF;
// Copies cost no file bytes per device when there are no devices; this keeps
// a file of empty copies from claiming millions of them.
inline constexpr int MaxCopies = 0xFFFF;
// Groups and subgroups cost five bytes each in the file and a few hundred in
// the tree; a project of the largest size holds far fewer records.
inline constexpr int MaxTreeRecords = 1 << 20;
// The library's types share the definition store's slots.
inline constexpr int MaxLibraryTypes = DefinitionStore::MaxSlots;
// The fewest bytes one device takes: its type name's end byte and a header
// image here, and its ID and the header's states in the first copy.
inline constexpr int MinDeviceBytes = 1 + ImageHeader::Size + 6 + ImageHeader::Size;

// Type names are stored one byte per character. Latin-1 stands in for the
// writing machine's 8-bit code page; a character outside it is stored as '?'.
// Type names are plain ASCII in practice, which every choice stores alike.
inline QByteArray encodeName(const QString& name) {
    return name.toLatin1();
}
inline QString decodeName(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}
} // namespace ProjectFileFormat
