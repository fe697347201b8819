#include "panelui/export/UidExport.h"

#include "common/FileReplace.h"
#include "common/WholeFile.h"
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
void addSection(UidLines& out, const Section& section, const UidLines& lines) {
    if (lines.isEmpty())
        return;
    out.appendBytes(section.head);
    out.appendBytes(lines.bytes());
    out.appendBytes(section.end);
}

// The characters of the script's lines with their breaks.
qsizetype scriptChars(const ScriptView& script) {
    qsizetype chars = 0;
    for (const QStringView line : script.lines())
        chars += line.size() + RawScript::LineBreak.size();
    return chars;
}

// The whole file into `lists.output`, which may be on its way to the disk;
// the macros left unexpanded into `lists.macros`.
void writeFile(const ScriptView& script, const Project& project, const UidExportOptions& options,
               UidLists& lists) {
    lists.output += ByteOrderMark;
    if (options.format == UidFormat::Raw) {
        for (const QStringView line : script.lines())
            lists.output.append(line);
        return;
    }
    lists.listen.reserve(scriptChars(script));
    lists.output.append(UidFormats::headerLine(options.format));
    lists.output.append(script.line(AboutLine));
    lists.output.append(script.line(GroupsLine));
    groupPass(script, options, lists);
    hardwarePass(script, project, options.format, lists);
    addSection(lists.output, ExecuteSection, lists.execute);
    addSection(lists.output, ListenSection, lists.listen);
    lists.output.appendBytes("\r\n"); // the empty last line
}

} // namespace

UidExport exportUid(const ScriptView& script, const Project& project, const UidExportOptions& options) {
    UidLists lists;
    // The file holds about the script's text again, the listen rules taken
    // out of its lines among it: room for twice that once keeps a big file
    // from moving as it grows, and the room it does not use is never touched.
    lists.output.reserve(2 * scriptChars(script));
    writeFile(script, project, options, lists);
    return {lists.output.takeBytes(), std::move(lists.macros)};
}

UidExport exportUid(const RawScript& script, const Project& project, const UidExportOptions& options) {
    return exportUid(ScriptView(script), project, options);
}

UidExport exportUid(const Project& project, const UidExportOptions& options) {
    const QString text = project.rawUiScript();
    return exportUid(ScriptView(text), project, options);
}

UidFileExport exportUidToFile(const Project& project, const UidExportOptions& options, const QString& path) {
    const QString text = project.rawUiScript();
    UidLists lists;
    const FileWriteResult written = replaceFileThrough(path, [&](QIODevice& file) {
        lists.output.streamTo(file);
        writeFile(ScriptView(text), project, options, lists);
        return lists.output.finish();
    });
    if (!written.ok)
        return {cannotWriteFile(path, written.reason), {}};
    return {QString(), std::move(lists.macros)};
}
