/*
 * Looks up commands, broadcasts and public variables of a device type in the definition store and
 * builds the texts the command panel shows. Every key is the section's prefix, the item index and
 * a suffix, so item 3 of Commands reads its description from "Cmd3Desc".
 */
#include "editor/chains/CommandInfo.h"

#include "common/HexText.h"

#include "editor/chains/CommandLine.h"
#include "editor/definitions/DefinitionStore.h"
#include "editor/definitions/FindDefEntry.h"
#include "editor/definitions/IniInteger.h"

namespace CommandInfo {
namespace {

const QString CrLf = QStringLiteral("\r\n");

struct Section {
    QString name;
    QString prefix;
};

Section sectionOf(Kind kind) {
    // Variable, and any value outside the enum, falls to the public variables section.
    switch (kind) {
    case Kind::Command:
        return {QStringLiteral("Commands"), QStringLiteral("Cmd")};
    case Kind::Broadcast:
        return {QStringLiteral("Broadcast"), QStringLiteral("Msg")};
    case Kind::Variable:
        break;
    }
    return {QStringLiteral("PublicVars"), QStringLiteral("Var")};
}

QString lineBreaks(QString text) {
    return text.replace(QLatin1Char('~'), CrLf);
}

} // namespace

int indexOf(const DefinitionStore& store, const QString& type, Kind kind, const QString& name) {
    const Section s = sectionOf(kind);
    const QString entry = FindDefEntry(store, type, s.name, s.prefix, QStringLiteral("Name"), name);
    // The entry found is read after its prefix as the index, so "Cmd12" gives 12; a remainder that
    // is not a number gives 0.
    return entry.isEmpty() ? -1 : entry.mid(s.prefix.size()).toInt();
}

int count(const DefinitionStore& store, const QString& type, Kind kind) {
    return store.itemCount(type, sectionOf(kind).name);
}

QString name(const DefinitionStore& store, const QString& type, Kind kind, int index) {
    const Section s = sectionOf(kind);
    return store.ReadDeviceIniString(type, s.name, s.prefix + QString::number(index) + QStringLiteral("Name"),
                                     QString());
}

QString parameterBlock(const QString& heading, const QString& size, const QString& text) {
    // Only the exact text "1" is singular: size "2" with heading "Input parameter" gives "Input
    // parameters [2 bytes]", and an empty size gives " [ bytes]".
    const QString plural = size == QLatin1String("1") ? QString() : QStringLiteral("s");
    return heading + plural + QStringLiteral(" [") + size + QStringLiteral(" byte") + plural +
           QStringLiteral("]") + CrLf + QString(40, QLatin1Char('-')) + CrLf + lineBreaks(text);
}

Texts texts(const DefinitionStore& store, const QString& type, Kind kind, int index) {
    const Section s = sectionOf(kind);
    const QString prefix = s.prefix + QString::number(index);
    auto key = [&](const char* suffix) {
        return store.ReadDeviceIniString(type, s.name, prefix + QLatin1String(suffix), QString());
    };
    Texts t;
    t.description = key("Desc");
    switch (kind) {
    case Kind::Command: {
        // The code is one byte on the bus; anything else reads as 255.
        const int code = strToIntDef(key("Valu"), 255);
        t.code = code >= 0 && code <= 255 ? code : 255;
        // The description gets the code after a blank line, as two hex digits from hexByte.
        t.description += CrLf + CrLf + QStringLiteral("Command Code: 0x") + hexByte(t.code);
        // Input and output blocks are separated by two blank lines; a broadcast shows only what it
        // presents and a variable only its Strg text, and neither sets code, which stays -1.
        t.parameters = parameterBlock(QStringLiteral("Input parameter"), key("InSz"), key("InStr")) + CrLf +
                       CrLf + CrLf +
                       parameterBlock(QStringLiteral("Output result"), key("OutSz"), key("OutStr"));
        break;
    }
    case Kind::Broadcast:
        t.parameters = parameterBlock(QStringLiteral("Presenting parameter"), key("OutSz"), key("OutStr"));
        break;
    case Kind::Variable:
        t.parameters = lineBreaks(key("Strg"));
        break;
    }
    return t;
}

} // namespace CommandInfo
