#include "panelui/export/UidExport.h"

#include "panelui/export/GroupPass.h"
#include "panelui/export/HardwarePass.h"
#include "panelui/export/UidLists.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

using namespace ScriptLayout;

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Every line, the last one too, ends with CR LF; the text is UTF-8 whatever
// it holds.
QByteArray fileBytes(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + RawScript::LineBreak.size();
    QString text;
    text.reserve(size);
    for (const QString& line : lines)
        text += line + RawScript::LineBreak;
    return ByteOrderMark + text.toUtf8();
}

void appendSection(QStringList& output, const QString& name, const QStringList& lines) {
    if (lines.isEmpty())
        return;
    output.append(name);
    output.append(lines);
    output.append(QStringLiteral("End") + name);
}

} // namespace

UidExport exportUid(const RawScript& script, const Project& project, const UidExportOptions& options) {
    UidExport result;
    if (options.format == UidFormat::Raw) {
        result.bytes = fileBytes(script.lines());
        return result;
    }
    UidLists lists;
    lists.output << UidFormats::headerLine(options.format) << script.line(AboutLine)
                 << script.line(GroupsLine);
    groupPass(script, options, lists);
    hardwarePass(script, project, options.format, lists);
    appendSection(lists.output, QStringLiteral("Execute"), lists.execute);
    appendSection(lists.output, QStringLiteral("Listen"), lists.listen);
    lists.output.append(QString());
    result.bytes = fileBytes(lists.output);
    result.macros = std::move(lists.macros);
    return result;
}
