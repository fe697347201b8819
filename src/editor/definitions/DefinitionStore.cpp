#include "editor/definitions/DefinitionStore.h"

#include "editor/definitions/DefinitionText.h"
#include "editor/definitions/IniInteger.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Follows the line scan: only the first block of a section counts, any
// header ends a block, and the first line of a key wins.
QHash<QString, QHash<QString, QString>> indexDefinition(const QStringList& lines) {
    QHash<QString, QHash<QString, QString>> index;
    QHash<QString, QString>* block = nullptr;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.front() == u'[') {
            block = nullptr;
            if (line.size() >= 2) {
                const QString name = line.mid(1, line.size() - 2);
                if (!index.contains(name))
                    block = &index[name];
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (block && eq >= 0) {
            const QString key = line.left(eq);
            if (!block->contains(key))
                block->insert(key, line.mid(eq + 1));
        }
    }
    return index;
}

const QString ItemSections[] = {QStringLiteral("Properties"),  QStringLiteral("Events"),
                                QStringLiteral("Watches"),     QStringLiteral("PublicVars"),
                                QStringLiteral("PushButtons"), QStringLiteral("Commands"),
                                QStringLiteral("Broadcast")};

} // namespace

QString DefinitionStore::tooLarge() {
    return QStringLiteral("The definition file is larger than %1 MB.").arg(MaxFileSize >> 20);
}

int DefinitionStore::maxItemCount(const QString& section) {
    return section == QLatin1String("Events") || section == QLatin1String("PublicVars") ? MaxByteItemCount
                                                                                        : MaxItemCount;
}

bool DefinitionStore::refuse(const QString& reason) {
    LoadError = reason;
    return false;
}

bool DefinitionStore::admits(const QString& typeName) {
    if (!isValidTypeName(typeName))
        return refuse(
            QStringLiteral("The type name \"%1\" is not made of letters, digits and \"_\".").arg(typeName));
    if (DevIniNames.size() >= MaxSlots)
        return refuse(
            QStringLiteral("No more than %1 device types can be loaded in one project.").arg(MaxSlots));
    return true;
}

int DefinitionStore::slotOf(const QString& typeName) const {
    if (typeName.isEmpty())
        return -1;
    auto names = [&](int i) {
        return !DevIniNames[i].isEmpty() && DevIniNames[i].size() == typeName.size() &&
               (DevIniNames[i] == typeName || DevIniNames[i].compare(typeName, Qt::CaseInsensitive) == 0);
    };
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
    if (file.size() > MaxFileSize) {
        refuse(tooLarge());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<DefinitionStore::Parsed> DefinitionStore::parseDefinition(const QByteArray& bytes) {
    if (bytes.size() > MaxFileSize) {
        refuse(tooLarge());
        return std::nullopt;
    }
    QStringList lines = decodeDefinitionLines(bytes);
    const int size = iniStrToIntDef(
        scanDefinitionValue(lines, QStringLiteral("General"), QStringLiteral("EEPROMSize"), QString()), 0);
    if (size < MinEEPROMSize || size > MaxEEPROMSize) {
        refuse(QStringLiteral("Its EEPROMSize is not a number from %1 to %2.")
                   .arg(MinEEPROMSize)
                   .arg(MaxEEPROMSize));
        return std::nullopt;
    }
    SectionIndex index = indexDefinition(lines);
    for (const QString& section : ItemSections) {
        const int count = iniStrToIntDef(index.value(section).value(QStringLiteral("Count"), QString()), 0);
        if (count > maxItemCount(section)) {
            refuse(QStringLiteral("Its section %1 lists %2 items; at most %3 can be used.")
                       .arg(section)
                       .arg(count)
                       .arg(maxItemCount(section)));
            return std::nullopt;
        }
    }
    return Parsed{std::move(lines), std::move(index)};
}

bool DefinitionStore::LoadDeviceIni(const QString& typeName) {
    LoadError.clear();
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
    std::optional<Parsed> parsed = parseDefinition(bytes);
    if (!parsed)
        return false;
    DevIniNames.append(typeName);
    DevIniIndex.push_back(std::move(parsed->index));
    DevIniLists.push_back(std::move(parsed->lines));
    return true;
}

bool DefinitionStore::ReloadDeviceIni(const QString& typeName) {
    LoadError.clear();
    const int slot = slotOf(typeName);
    if (slot < 0)
        return false;
    // The file of the loaded name: names match without regard to case.
    const std::optional<QByteArray> bytes = readDefinitionFile(DevIniNames[slot]);
    std::optional<Parsed> parsed = bytes ? parseDefinition(*bytes) : std::nullopt;
    if (!parsed)
        return false;
    DevIniLists[slot] = std::move(parsed->lines);
    DevIniIndex[slot] = std::move(parsed->index);
    return true;
}

void DefinitionStore::UnloadDeviceIni(const QString& typeName) {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return;
    DevIniNames[slot].clear();
    DevIniLists[slot] = QStringList();
    DevIniIndex[slot] = SectionIndex();
}

void DefinitionStore::UnloadAllDeviceInis() {
    DevIniNames.clear();
    DevIniLists.clear();
    DevIniIndex.clear();
}

QString DefinitionStore::ReadDeviceIniString(const QString& typeName, const QString& section,
                                             const QString& key, const QString& def) const {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return def;
    return lookup(slot, section, key, def);
}

QString DefinitionStore::lookup(int slot, const QString& section, const QString& key,
                                const QString& def) const {
    // A key holding "=" can match a line by more than its first "=": only
    // the scan answers that.
    if (key.contains(QLatin1Char('=')))
        return scanDefinitionValue(DevIniLists[slot], section, key, def);
    const auto block = DevIniIndex[slot].constFind(section);
    if (block == DevIniIndex[slot].cend())
        return def;
    return block->value(key, def);
}

int DefinitionStore::ReadDeviceIniInteger(const QString& typeName, const QString& section, const QString& key,
                                          int def) const {
    const int slot = slotOf(typeName);
    if (slot < 0)
        return def;
    return iniStrToIntDef(lookup(slot, section, key, QString()), def);
}

int DefinitionStore::itemCount(const QString& typeName, const QString& section) const {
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
    const int count = itemCount(typeName, section);
    for (int i = 0; i < count; ++i) {
        if (ReadDeviceIniInteger(typeName, section, QStringLiteral("Cmd%1Valu").arg(i), 0) == cmd)
            return true;
    }
    return false;
}
