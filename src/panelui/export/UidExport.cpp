#include "panelui/export/UidExport.h"

#include "editor/project/Project.h"
#include "panelui/export/GroupPass.h"
#include "panelui/export/HardwarePass.h"
#include "panelui/export/UidLists.h"
#include "panelui/script/ScriptLayout.h"
#include "panelui/script/ScriptView.h"

using namespace ScriptLayout;

namespace {

// The file starts with it, encoded as UTF-8 like all its text.
constexpr QStringView ByteOrderMark = u"\uFEFF";

// A section of the file: its name and its end word around its lines; left
// out when it has no lines. Both are ASCII, as written.
struct Section {
    QByteArrayView head, end;
};
constexpr Section ExecuteSection{"Execute\r\n", "EndExecute\r\n"};
constexpr Section ListenSection{"Listen\r\n", "EndListen\r\n"};

// Every line before ends with CR LF, so the bytes can simply follow.
void addSection(QByteArray& bytes, const Section& section, const UidLines& lines) {
    if (lines.isEmpty())
        return;
    bytes += section.head;
    bytes += lines.bytes();
    bytes += section.end;
}

// The characters of the script's lines with their breaks.
qsizetype scriptChars(const ScriptView& script) {
    qsizetype chars = 0;
    for (const QStringView line : script.lines())
        chars += line.size() + RawScript::LineBreak.size();
    return chars;
}

} // namespace

UidExport exportUid(const ScriptView& script, const Project& project, const UidExportOptions& options) {
    UidExport result;
    UidLists lists;
    // The file holds about the script's text again, the listen rules taken
    // out of its lines among it: room for twice that once keeps a big file
    // from moving as it grows, and the room it does not use is never touched.
    const qsizetype chars = scriptChars(script);
    lists.output.reserve(2 * chars);
    lists.output += ByteOrderMark;
    if (options.format == UidFormat::Raw) {
        for (const QStringView line : script.lines())
            lists.output.append(line);
        result.bytes = lists.output.takeBytes();
        return result;
    }
    lists.listen.reserve(chars);
    lists.output.append(UidFormats::headerLine(options.format));
    lists.output.append(script.line(AboutLine));
    lists.output.append(script.line(GroupsLine));
    groupPass(script, options, lists);
    hardwarePass(script, project, options.format, lists);
    result.bytes = lists.output.takeBytes();
    addSection(result.bytes, ExecuteSection, lists.execute);
    addSection(result.bytes, ListenSection, lists.listen);
    result.bytes += "\r\n"; // the empty last line
    result.macros = std::move(lists.macros);
    return result;
}

UidExport exportUid(const RawScript& script, const Project& project, const UidExportOptions& options) {
    return exportUid(ScriptView(script), project, options);
}

UidExport exportUid(const Project& project, const UidExportOptions& options) {
    const QString text = project.rawUiScript();
    return exportUid(ScriptView(text), project, options);
}
