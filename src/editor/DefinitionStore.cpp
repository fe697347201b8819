/*
 * Holds device definitions by type name in parallel slots of names and decoded lines. Loading
 * reads the file from DevicesDir (or takes its bytes given directly), checks the name, the slot
 * count, the size and General/EEPROMSize, then appends a slot. Reads find the slot by
 * case-insensitive name and scan its lines. Unloading one type blanks its slot instead of removing
 * it, so other slots keep their indices; only UnloadAllDeviceInis frees slots.
 */
#include "editor/DefinitionStore.h"

#include "editor/DefinitionText.h"
#include "editor/IniInteger.h"

#include <QDir>
#include <QFile>

#include <algorithm>

int DefinitionStore::slotOf(const QString& typeName) const {
    if (typeName.isEmpty())
        return -1;
    for (int i = 0; i < DevIniNames.size(); ++i) {
        // Empty names are skipped because unloaded slots keep an empty name.
        if (!DevIniNames[i].isEmpty() && DevIniNames[i].compare(typeName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool DefinitionStore::LoadDeviceIni(const QString& typeName) {
    // A type that is already loaded counts as success, and the file is not read again.
    if (slotOf(typeName) >= 0)
        return true;
    // Blanked slots still count towards MaxSlots.
    if (!isValidTypeName(typeName) || DevIniNames.size() >= MaxSlots)
        return false;
    QFile file(QDir(DevicesDir).filePath(typeName + QStringLiteral(".ini")));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open still fails the load.
    if (file.error() != QFileDevice::NoError)
        return false;
    return LoadDeviceIniFromBytes(typeName, bytes);
}

bool DefinitionStore::LoadDeviceIniFromBytes(const QString& typeName, const QByteArray& bytes) {
    if (slotOf(typeName) >= 0)
        return true;
    if (!isValidTypeName(typeName) || DevIniNames.size() >= MaxSlots || bytes.size() > MaxFileSize)
        return false;
    QStringList lines = decodeDefinitionLines(bytes);
    // A missing key gives an empty string, which is read as the default 0 and then must pass the
    // range check.
    const int size = iniStrToIntDef(
        scanDefinitionValue(lines, QStringLiteral("General"), QStringLiteral("EEPROMSize"), QString()), 0);
    if (size < MinEEPROMSize || size > MaxEEPROMSize)
        return false;
    DevIniNames.append(typeName);
    DevIniLists.push_back(std::move(lines));
    return true;
}

void DefinitionStore::UnloadDeviceIni(const QString& typeName) {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return;
    DevIniNames[slot].clear();
    DevIniLists[slot] = QStringList();
}

void DefinitionStore::UnloadAllDeviceInis() {
    DevIniNames.clear();
    DevIniLists.clear();
}

QString DefinitionStore::ReadDeviceIniString(const QString& typeName, const QString& section,
                                             const QString& key, const QString& def) const {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return def;
    return scanDefinitionValue(DevIniLists[slot], section, key, def);
}

int DefinitionStore::ReadDeviceIniInteger(const QString& typeName, const QString& section, const QString& key,
                                          int def) const {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return def;
    return iniStrToIntDef(scanDefinitionValue(DevIniLists[slot], section, key, QString()), def);
}

int DefinitionStore::itemCount(const QString& typeName, const QString& section) const {
    // Negative or too large counts are clamped into 0..MaxItemCount, so callers can bound loops by
    // the result.
    return std::clamp(ReadDeviceIniInteger(typeName, section, QStringLiteral("Count"), 0), 0, MaxItemCount);
}

int DefinitionStore::eepromSize(const QString& typeName) const {
    return ReadDeviceIniInteger(typeName, QStringLiteral("General"), QStringLiteral("EEPROMSize"), 0);
}
