#pragma once

#include "editor/definitions/IndexedDefinition.h"

#include <QString>
#include <QStringList>

#include <atomic>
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
    // The most items a section may list (its `Count`). Events and public
    // variables are named by one byte (an event's same-as entry, a
    // variable's index in command data); the other sections get a bound no
    // real definition reaches. A definition beyond a bound is refused, so no
    // item is ever cut off silently and no caller loops on a hostile number.
    static constexpr int MaxByteItemCount = 256;
    static constexpr int MaxItemCount = 4096;
    static int maxItemCount(const QString& section);
    // Definition files are small; anything larger is not a definition.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    void setDevicesDir(const QString& dir) { DevicesDir = dir; }
    const QString& devicesDir() const { return DevicesDir; }

    // True at once when loaded; else reads DevicesDir/name.ini into the next
    // slot. False (nothing stored) for a missing or unreadable file, a name
    // that is not letters, digits and "_" or is longer than a definition's
    // file name can be (TypeNameBound), a full store, an `EEPROMSize`
    // outside 9..65536, or a `Count` beyond its section's bound.
    bool LoadDeviceIni(const QString& typeName);
    // Loads from text already in memory (downloads, tests); same rules.
    bool LoadDeviceIniFromBytes(const QString& typeName, const QByteArray& bytes);
    // Reads a loaded type's file again into its slot (after a download
    // replaced it). False, keeping what was loaded, when the type is not
    // loaded or the new file would not load.
    bool ReloadDeviceIni(const QString& typeName);
    // Why the last load failed, for the user; empty after a load that
    // succeeded or that found no readable file.
    const QString& lastLoadError() const { return LoadError; }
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

    // `Count` of an item section, 0..maxItemCount(section).
    int itemCount(const QString& typeName, const QString& section) const;
    // `General` `EEPROMSize`, or 0 when not loaded.
    int eepromSize(const QString& typeName) const;
    // `General` `Protocols`, or empty when not loaded.
    QString protocols(const QString& typeName) const;
    // Whether the `Commands` section has an entry of value `cmd`.
    bool hasCommand(const QString& typeName, int cmd) const;

private:
    // The bytes of DevicesDir/name.ini; nothing when missing, unreadable or
    // too large (which is recorded as refused).
    std::optional<QByteArray> readDefinitionFile(const QString& typeName);
    // The text and its index; nothing, recorded as refused, when too large,
    // the EEPROMSize is outside its range or a Count beyond its bound.
    std::optional<IndexedDefinition> parseDefinition(const QByteArray& bytes);
    // The value in a loaded type's text, or nothing.
    std::optional<QStringView> lookup(const QString& typeName, const QString& section,
                                      const QString& key) const;

    // Records why a load is refused and answers false.
    bool refuse(const QString& reason);
    // A valid type name and a free slot; else refused.
    bool admits(const QString& typeName);
    static QString tooLarge();

    QString DevicesDir;
    QString LoadError;
    QStringList DevIniNames;
    std::vector<IndexedDefinition> DevIniTexts;
    // The slot found last: building a device asks for its type's values many
    // times in a row. Only a hint, checked against the name at every use; a
    // copy of the store starts without one.
    struct SlotHint {
        mutable std::atomic<int> slot{-1};
        SlotHint() = default;
        SlotHint(const SlotHint&) {}
        SlotHint& operator=(const SlotHint&) { return *this; }
    } LastSlot;
};
