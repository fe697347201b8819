/*
 * Reads where one push button keeps its name, icon and command in a device image from the type's
 * PushButtons section, then pulls its four command bytes out of a given image.
 */
#include "editor/definitions/PushButtonRecord.h"

#include "editor/definitions/DefinitionStore.h"
#include "editor/project/DeviceItem.h"

namespace {
const QString Section = QStringLiteral("PushButtons");
}

std::optional<PushButtonRecord> PushButtonRecord::read(const DefinitionStore& store, const QString& typeName,
                                                       int number, int imageSize) {
    if (number < 0)
        return std::nullopt;
    // For button 2 the keys are Btn2DAdr, Btn2NameSize, Btn2IconSize and Btn2NameEnc.
    const QString key = QStringLiteral("Btn%1").arg(number);
    PushButtonRecord r;
    r.number = number;
    r.nameAddr = store.ReadDeviceIniInteger(typeName, Section, key + QStringLiteral("DAdr"), 0);
    r.nameSize = store.ReadDeviceIniInteger(typeName, Section, key + QStringLiteral("NameSize"), 0);
    r.iconSize = store.ReadDeviceIniInteger(typeName, Section, key + QStringLiteral("IconSize"), 0);
    r.wide = store.ReadDeviceIniString(typeName, Section, key + QStringLiteral("NameEnc"), QString()) ==
             QLatin1String("WideString");
    // The sum is taken in 64 bits, so large definition values cannot overflow int before the bound
    // check: address 100, name 20 and icon 0 end at 124.
    const qint64 end = qint64(r.nameAddr) + r.nameSize + r.iconSize + CommandSize;
    // Negative sizes are refused as well, since they could pull the command address back into the
    // header.
    if (r.nameAddr < ImageHeader::Size || r.nameSize < 0 || r.iconSize < 0 || end > imageSize)
        return std::nullopt;
    return r;
}

std::optional<std::array<quint8, PushButtonRecord::CommandSize>>
PushButtonRecord::command(const Bytes& image) const {
    const int at = commandAddr();
    // The bounds are checked again against the image actually given, which need not be the size
    // that read was checked against.
    if (at < 0 || qsizetype(at) + CommandSize > qsizetype(image.size()) || image[at] == 0)
        return std::nullopt;
    return std::array<quint8, CommandSize>{image[at], image[at + 1], image[at + 2], image[at + 3]};
}
