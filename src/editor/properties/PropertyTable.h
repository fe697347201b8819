#pragma once

#include "editor/properties/PropertyField.h"

#include <QString>

#include <vector>

class DefinitionStore;
class Project;

// An identifier made of the letters, digits and "_" of a text (only the part
// between "<" and ">" when it has one); "G" in front of a leading digit, "G"
// for nothing.
QString MakeIdent(const QString& text);

// One entry of the definition's SubItems list and the properties that belong
// to it, in index order.
struct PropertyGroup {
    QString entry;           // the entry text without its three-character tag
    QString ident;           // MakeIdent(entry)
    std::vector<int> fields; // positions in PropertyTable::fields()
};

// The properties of one device type, read once from its definition: the
// texts of every property and the groups that the property editors show per
// sub-item. Later showing and committing use this table, not the definition.
class PropertyTable {
public:
    static PropertyTable read(const DefinitionStore& store, const QString& typeName);

    const QString& typeName() const { return TypeName; }
    int imageSize() const { return ImageSize; }
    const std::vector<PropertyField>& fields() const { return Fields; }
    const std::vector<PropertyGroup>& groups() const { return Groups; }
    // The group of SubItems entry `subItem`, nullptr when it has no property.
    const PropertyGroup* group(int subItem) const;

private:
    QString TypeName;
    int ImageSize = 0;
    std::vector<PropertyField> Fields;
    std::vector<PropertyGroup> Groups; // one per SubItems entry
};

// Stores a committed property into a device: every byte with the user-data
// state in every copy, then the project is marked modified. Bytes outside
// the image are never written.
void writeField(Project& project, int device, const FieldWrite& write);
