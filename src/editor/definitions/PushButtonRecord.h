#pragma once

#include "common/Bytes.h"

#include <QString>

#include <array>
#include <optional>

class DefinitionStore;

// Where one push button of a device keeps its name and its command in the
// image: the name, the icon (not edited here) and four command bytes
// (group, subgroup, device, code; group 0: no command).
struct PushButtonRecord {
    static constexpr int CommandSize = 4;

    int number = -1;
    int nameAddr = 0;
    int nameSize = 0;
    int iconSize = 0;
    bool wide = false; // 16-bit characters, high byte first
    // Characters the name edit accepts.
    int nameLimit() const { return wide ? nameSize / 2 : nameSize; }
    int commandAddr() const { return nameAddr + nameSize + iconSize; }

    // Button `number` of the type's PushButtons section, when its whole
    // record lies in an image of `imageSize` bytes after the header; a
    // definition that places it elsewhere gets nothing, so no edit can
    // reach outside the image or into the ID and address bytes.
    static std::optional<PushButtonRecord> read(const DefinitionStore& store, const QString& typeName,
                                                int number, int imageSize);

    // The assigned command, nothing when its group byte is 0.
    std::optional<std::array<quint8, CommandSize>> command(const Bytes& image) const;
};
