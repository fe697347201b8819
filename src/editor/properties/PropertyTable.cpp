/*
 * Reads a device type's property definitions into PropertyFields and sorts them into groups, one
 * for each piece of the General SubItems list, using each property's Rel2 index. A group's entry
 * text and an identifier made from it come from that list, and group() hands out only groups that
 * received at least one property. writeField stores a field's bytes in a device's image as user
 * data and marks the project modified.
 */
#include "editor/properties/PropertyTable.h"

#include "editor/definitions/DefinitionStore.h"
#include "editor/project/ByteState.h"
#include "editor/project/Project.h"

QString MakeIdent(const QString& text) {
    QString source = text;
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    const qsizetype close = text.indexOf(QLatin1Char('>'));
    // Only the text between the first "<" and the first ">" is used, when both occur in that
    // order: "Lamp <Out 1>" gives the identifier "Out1".
    if (open >= 0 && close >= 0 && open < close)
        source = text.mid(open + 1, close - open - 1);
    QString ident;
    for (const QChar c : source) {
        const char16_t u = c.unicode();
        const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
        const bool digit = u >= '0' && u <= '9';
        // An identifier never starts with a digit: "1st" becomes "G1st", and text without letters
        // or digits gives "G".
        if (digit && ident.isEmpty())
            ident += QLatin1Char('G');
        if (letter || digit)
            ident += c;
    }
    return ident.isEmpty() ? QStringLiteral("G") : ident;
}

PropertyTable PropertyTable::read(const DefinitionStore& store, const QString& typeName) {
    PropertyTable table;
    table.TypeName = typeName;
    table.ImageSize = store.eepromSize(typeName);

    const QString props = QStringLiteral("Properties");
    const int count = store.itemCount(typeName, props);
    table.Fields.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString prefix = QStringLiteral("Prp") + QString::number(i);
        const auto text = [&](const char* suffix) {
            return store.ReadDeviceIniString(typeName, props, prefix + QLatin1String(suffix), QString());
        };
        PropertyTexts t{text("SAdr"),
                        text("GetF"),
                        text("SetF"),
                        text("Rang"),
                        text("Name"),
                        text("Desc"),
                        store.ReadDeviceIniInteger(typeName, props, prefix + QLatin1String("Rel2"), 0)};
        table.Fields.push_back(PropertyField::parse(i, t, table.ImageSize));
    }

    const QString subItems =
        store.ReadDeviceIniString(typeName, QStringLiteral("General"), QStringLiteral("SubItems"), QString());
    const QStringList pieces = subItems.split(QLatin1Char(','));
    table.Groups.resize(size_t(pieces.size()));
    // One pass over the properties, whatever the number of entries.
    for (int i = 0; i < count; ++i) {
        const int rel2 = table.Fields[i].texts().Rel2;
        // A property whose Rel2 lies outside the list belongs to no group.
        if (rel2 >= 0 && rel2 < int(table.Groups.size()))
            table.Groups[size_t(rel2)].fields.push_back(i);
    }
    for (size_t g = 0; g < table.Groups.size(); ++g) {
        const QString& piece = pieces[qsizetype(g)];
        // The last three characters of each piece are cut off, and shorter pieces give an empty
        // entry. An empty SubItems still yields one group, because split returns one empty piece.
        table.Groups[g].entry = piece.left(std::max<qsizetype>(0, piece.size() - 3));
        table.Groups[g].ident = MakeIdent(table.Groups[g].entry);
    }
    return table;
}

const PropertyGroup* PropertyTable::group(int subItem) const {
    if (subItem < 0 || subItem >= int(Groups.size()) || Groups[subItem].fields.empty())
        return nullptr;
    return &Groups[subItem];
}

void writeField(Project& project, int device, const FieldWrite& write) {
    for (size_t k = 0; k < write.bytes.size(); ++k)
        project.SetEEPROMByte(device, write.address + int(k), write.bytes[k], ByteState::UserData);
    project.MarkAsModified();
}
