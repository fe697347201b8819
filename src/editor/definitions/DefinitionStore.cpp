/*
 * Keeps device definitions in numbered slots, where the name in DevIniNames[i] belongs to the
 * parsed text in DevIniTexts[i]. A load checks the type name and the free slots (admits), reads
 * the file (readDefinitionFile) and checks its size, EEPROMSize and section Counts
 * (parseDefinition) before the name and text are appended together. Each refusal records its
 * reason through refuse into LoadError, which every load clears first. All reads go through
 * slotOf, which first tries the slot it found last and then scans all slots, and they fall back to
 * the caller's default when the type is not loaded.
 */
#include "editor/definitions/DefinitionStore.h"

#include "common/ShownText.h"
#include "editor/definitions/DefinitionText.h"
#include "editor/definitions/IniInteger.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// These sections are the ones whose Count is checked when a definition is loaded.
const QString ItemSections[] = {QStringLiteral("Properties"),  QStringLiteral("Events"),
                                QStringLiteral("Watches"),     QStringLiteral("PublicVars"),
                                QStringLiteral("PushButtons"), QStringLiteral("Commands"),
                                QStringLiteral("Broadcast")};

} // namespace

QString DefinitionStore::tooLarge() {
    // MaxFileSize is 4 * 1024 * 1024 bytes; shifting right by 20 gives 4, so the message reads
    // "larger than 4 MB".
    return QStringLiteral("The definition file is larger than %1 MB.").arg(MaxFileSize >> 20);
}

int DefinitionStore::maxItemCount(const QString& section) {
    // Events and PublicVars are bounded by 256 items; every other section is bounded by 4096.
    return section == QLatin1String("Events") || section == QLatin1String("PublicVars") ? MaxByteItemCount
                                                                                        : MaxItemCount;
}

bool DefinitionStore::refuse(const QString& reason) {
    LoadError = reason;
    return false;
}

bool DefinitionStore::admits(const QString& typeName) {
    // A name that cannot name a definition file names no definition.
    if (typeName.size() > TypeNameBound)
        return refuse(QStringLiteral("The type name is %1 characters long; a definition's file name holds "
                                     "at most %2.")
                          .arg(typeName.size())
                          .arg(TypeNameBound));
    if (!isValidTypeName(typeName))
        return refuse(QStringLiteral("The type name \"%1\" is not made of letters, digits and \"_\".")
                          .arg(shownText(typeName)));
    // Unloaded slots keep their place in DevIniNames, so they still count here: after 100 loads
    // the store stays full until UnloadAllDeviceInis, even if every type has been unloaded.
    if (DevIniNames.size() >= MaxSlots)
        return refuse(
            QStringLiteral("No more than %1 device types can be loaded in one project.").arg(MaxSlots));
    return true;
}

int DefinitionStore::slotOf(const QString& typeName) const {
    // An empty name could otherwise match an unloaded slot, whose name is empty.
    if (typeName.isEmpty())
        return -1;
    auto names = [&](int i) {
        // The length check is a cheap way out before the comparisons; the exact comparison comes
        // before the case-insensitive one, so "Dev_A" finds a slot named "DEV_a".
        return !DevIniNames[i].isEmpty() && DevIniNames[i].size() == typeName.size() &&
               (DevIniNames[i] == typeName || DevIniNames[i].compare(typeName, Qt::CaseInsensitive) == 0);
    };
    // Relaxed ordering is enough because the hint is never trusted: any value it holds is checked
    // against the range and the name before use.
    const int hint = LastSlot.slot.load(std::memory_order_relaxed);
    if (hint >= 0 && hint < DevIniNames.size() && names(hint))
        return hint;
    for (int i = 0; i < DevIniNames.size(); ++i) {
        if (names(i)) {
            LastSlot.slot.store(i, std::memory_order_relaxed);
            return i;
        }
    }
    return -1;
}

std::optional<QByteArray> DefinitionStore::readDefinitionFile(const QString& typeName) {
    QFile file(QDir(DevicesDir).filePath(typeName + QStringLiteral(".ini")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The size is checked before anything is read, so a huge file is never loaded into memory.
    if (file.size() > MaxFileSize) {
        refuse(tooLarge());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // A read error returns nothing without a reason, like a missing file, so LoadError stays
    // empty.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<IndexedDefinition> DefinitionStore::parseDefinition(const QByteArray& bytes) {
    // This check repeats the one in readDefinitionFile because bytes passed straight to
    // LoadDeviceIniFromBytes have not been checked yet.
    if (bytes.size() > MaxFileSize) {
        refuse(tooLarge());
        return std::nullopt;
    }
    IndexedDefinition definition(decodeDefinitionText(bytes));
    // A missing key, or one that iniStrToIntDef cannot read, counts as 0: a missing EEPROMSize is
    // then refused as below 9, and a missing Count is accepted as 0.
    auto number = [&](const QString& section, const QString& key) {
        const std::optional<QStringView> value = definition.value(section, key);
        return value ? iniStrToIntDef(*value, 0) : 0;
    };
    const int size = number(QStringLiteral("General"), QStringLiteral("EEPROMSize"));
    if (size < MinEEPROMSize || size > MaxEEPROMSize) {
        refuse(QStringLiteral("Its EEPROMSize is not a number from %1 to %2.")
                   .arg(MinEEPROMSize)
                   .arg(MaxEEPROMSize));
        return std::nullopt;
    }
    for (const QString& section : ItemSections) {
        const int count = number(section, QStringLiteral("Count"));
        // For example, an Events section with Count=300 is refused because 300 is above 256;
        // Commands with Count=300 is accepted.
        if (count > maxItemCount(section)) {
            refuse(QStringLiteral("Its section %1 lists %2 items; at most %3 can be used.")
                       .arg(section)
                       .arg(count)
                       .arg(maxItemCount(section)));
            return std::nullopt;
        }
    }
    return definition;
}

bool DefinitionStore::LoadDeviceIni(const QString& typeName) {
    LoadError.clear();
    // An already loaded type returns true without reading its file again; a changed file only
    // takes effect through ReloadDeviceIni.
    if (slotOf(typeName) >= 0)
        return true;
    if (!admits(typeName))
        return false;
    const std::optional<QByteArray> bytes = readDefinitionFile(typeName);
    return bytes && LoadDeviceIniFromBytes(typeName, *bytes);
}

bool DefinitionStore::LoadDeviceIniFromBytes(const QString& typeName, const QByteArray& bytes) {
    LoadError.clear();
    if (slotOf(typeName) >= 0)
        return true;
    if (!admits(typeName))
        return false;
    std::optional<IndexedDefinition> parsed = parseDefinition(bytes);
    if (!parsed)
        return false;
    // The name and the text are appended together, so the two containers keep the same length and
    // slot numbers.
    DevIniNames.append(typeName);
    DevIniTexts.push_back(std::move(*parsed));
    return true;
}

bool DefinitionStore::ReloadDeviceIni(const QString& typeName) {
    LoadError.clear();
    const int slot = slotOf(typeName);
    if (slot < 0)
        return false;
    // The file of the loaded name: names match without regard to case.
    const std::optional<QByteArray> bytes = readDefinitionFile(DevIniNames[slot]);
    std::optional<IndexedDefinition> parsed = bytes ? parseDefinition(*bytes) : std::nullopt;
    if (!parsed)
        return false;
    DevIniTexts[slot] = std::move(*parsed);
    return true;
}

void DefinitionStore::UnloadDeviceIni(const QString& typeName) {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return;
    // Clearing the slot instead of removing it keeps the slot numbers of all other types
    // unchanged.
    DevIniNames[slot].clear();
    DevIniTexts[slot] = IndexedDefinition();
}

void DefinitionStore::UnloadAllDeviceInis() {
    // This is the only way to free slots. A stale hint left behind is rejected by the range check
    // in slotOf.
    DevIniNames.clear();
    DevIniTexts.clear();
}

std::optional<QStringView> DefinitionStore::lookup(const QString& typeName, const QString& section,
                                                   const QString& key) const {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return std::nullopt;
    return DevIniTexts[slot].value(section, key);
}

QString DefinitionStore::ReadDeviceIniString(const QString& typeName, const QString& section,
                                             const QString& key, const QString& def) const {
    const std::optional<QStringView> value = lookup(typeName, section, key);
    // A copy: a view would dangle once the type is reloaded or unloaded.
    return value ? value->toString() : def;
}

int DefinitionStore::ReadDeviceIniInteger(const QString& typeName, const QString& section, const QString& key,
                                          int def) const {
    const std::optional<QStringView> value = lookup(typeName, section, key);
    return value ? iniStrToIntDef(*value, def) : def;
}

int DefinitionStore::itemCount(const QString& typeName, const QString& section) const {
    // A negative Count reads as 0 and a Count above the bound reads as the bound, so callers can
    // loop on the result without further checks.
    return std::clamp(ReadDeviceIniInteger(typeName, section, QStringLiteral("Count"), 0), 0,
                      maxItemCount(section));
}

int DefinitionStore::eepromSize(const QString& typeName) const {
    return ReadDeviceIniInteger(typeName, QStringLiteral("General"), QStringLiteral("EEPROMSize"), 0);
}

QString DefinitionStore::protocols(const QString& typeName) const {
    return ReadDeviceIniString(typeName, QStringLiteral("General"), QStringLiteral("Protocols"), QString());
}

bool DefinitionStore::hasCommand(const QString& typeName, int cmd) const {
    const QString section = QStringLiteral("Commands");
    // The scan reads Cmd0Valu, Cmd1Valu and so on up to Count - 1. An item without a Valu key
    // reads as 0, so it matches cmd 0.
    const int count = itemCount(typeName, section);
    for (int i = 0; i < count; ++i) {
        if (ReadDeviceIniInteger(typeName, section, QStringLiteral("Cmd%1Valu").arg(i), 0) == cmd)
            return true;
    }
    return false;
}
