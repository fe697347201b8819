// The export reads the raw script, which is outside input: any project file
// brings one, and the user may type anything into it. Whatever the script,
// every format gives a whole file: the byte-order mark, lines that each end
// with CR LF and hold no other break, the raw format the script's own lines,
// the others the header, the about and groups lines and an empty last line.
// Joining a get-state command never changes a line's other fields or what
// follows its ":".
#include "editor/project/Project.h"
#include "panelui/export/AddGetToItem.h"
#include "panelui/export/UidExport.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QStringList fileLines(const QByteArray& bytes) {
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        std::abort();
    if (bytes.size() == 3) // an empty raw script
        return {};
    if (!bytes.endsWith("\r\n"))
        std::abort();
    const QString text = QString::fromUtf8(bytes.mid(3));
    if (text.count(QLatin1Char('\n')) != text.count(QStringLiteral("\r\n")) ||
        text.count(QLatin1Char('\r')) != text.count(QStringLiteral("\r\n")))
        std::abort();
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

void checkAddGet(const QString& line) {
    const QString joined = AddGetToItem(line);
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        if (joined != line)
            std::abort();
        return;
    }
    const qsizetype menu = line.left(colon).lastIndexOf(QLatin1Char(','));
    if (!joined.startsWith(line.left(menu + 1)) || !joined.endsWith(QStringView(line).mid(colon)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte chooses the options, the rest is the script.
    const quint8 choice = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const RawScript script = RawScript::fromText(text);
    static const Project project;
    const UidExportOptions options{UidFormat(choice & 3), (choice & 4) != 0, quint32(choice) * 0x45u};

    const UidExport result = exportUid(script, project, options);
    const QStringList lines = fileLines(result.bytes);
    if (options.format == UidFormat::Raw) {
        if (lines != script.lines())
            std::abort();
    } else if (lines.size() < 4 || lines[1] != script.line(ScriptLayout::AboutLine) ||
               lines[2] != script.line(ScriptLayout::GroupsLine) || !lines.last().isEmpty()) {
        std::abort();
    }
    for (const QString& line : script.lines().mid(0, 64))
        checkAddGet(line);
    return 0;
}
