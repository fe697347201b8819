#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The cache of the device definitions that the project's library holds, read
// by type name, section and key. Slots are taken in order and never reused
// until the whole store is cleared; an unloaded slot keeps an empty name and
// is never matched.
class DefinitionStore {
public:
    static constexpr int MaxSlots = 100;
    static constexpr int MinEEPROMSize = 9;
    static constexpr int MaxEEPROMSize = 65536;
    // A `Count` from a definition is capped here so that no caller allocates
    // or loops on a hostile number.
    static constexpr int MaxItemCount = 256;
    // Definition files are small; anything larger is not a definition.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    void setDevicesDir(const QString& dir) { DevicesDir = dir; }
    const QString& devicesDir() const { return DevicesDir; }

    // True at once when loaded; else reads DevicesDir/name.ini into the next
    // slot. False (nothing stored) for a missing or unreadable file, a name
    // that is not letters, digits and "_", a full store, or an `EEPROMSize`
    // outside 9..65536.
    bool LoadDeviceIni(const QString& typeName);
    // Loads from text already in memory (downloads, tests); same rules.
    bool LoadDeviceIniFromBytes(const QString& typeName, const QByteArray& bytes);
    // Reads a loaded type's file again into its slot (after a download
    // replaced it). False, keeping what was loaded, when the type is not
    // loaded or the new file would not load.
    bool ReloadDeviceIni(const QString& typeName);
    void UnloadDeviceIni(const QString& typeName);
    void UnloadAllDeviceInis();

    bool isLoaded(const QString& typeName) const { return slotOf(typeName) >= 0; }
    // The slot of a loaded type, -1 when not loaded.
    int slotOf(const QString& typeName) const;
    int slotsUsed() const { return int(DevIniNames.size()); }

    QString ReadDeviceIniString(const QString& typeName, const QString& section, const QString& key,
                                const QString& def) const;
    int ReadDeviceIniInteger(const QString& typeName, const QString& section, const QString& key,
                             int def) const;

    // `Count` of an item section, 0..MaxItemCount.
    int itemCount(const QString& typeName, const QString& section) const;
    // `General` `EEPROMSize`, or 0 when not loaded.
    int eepromSize(const QString& typeName) const;

private:
    // Per section name, the keys of its first block with their first values:
    // what the line scan finds, without scanning on every read.
    using SectionIndex = QHash<QString, QHash<QString, QString>>;
    struct Parsed {
        QStringList lines;
        SectionIndex index;
    };
    // The bytes of DevicesDir/name.ini; nothing when missing, unreadable or too large.
    std::optional<QByteArray> readDefinitionFile(const QString& typeName) const;
    // The lines and their index; nothing when too large or the EEPROMSize is outside its range.
    static std::optional<Parsed> parseDefinition(const QByteArray& bytes);
    QString lookup(int slot, const QString& section, const QString& key, const QString& def) const;

    QString DevicesDir;
    QStringList DevIniNames;
    std::vector<QStringList> DevIniLists;
    std::vector<SectionIndex> DevIniIndex;
};
