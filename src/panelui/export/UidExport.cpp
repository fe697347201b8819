#include "panelui/export/UidExport.h"

#include "panelui/export/GroupPass.h"
#include "panelui/export/HardwarePass.h"
#include "panelui/export/UidLists.h"
#include "panelui/script/RawScript.h"
#include "panelui/script/ScriptLayout.h"

#include <QStringEncoder>

#include <algorithm>
#include <vector>

using namespace ScriptLayout;

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// A section of the file: its name, its lines and its end word; left out
// when it has no lines.
struct Section {
    QStringList head, end;
};
const Section ExecuteSection{{QStringLiteral("Execute")}, {QStringLiteral("EndExecute")}};
const Section ListenSection{{QStringLiteral("Listen")}, {QStringLiteral("EndListen")}};
const QStringList LastLine{QString()};

using Parts = std::vector<const QStringList*>;

void addSection(Parts& parts, const Section& section, const QStringList& lines) {
    if (!lines.isEmpty())
        parts.insert(parts.end(), {&section.head, &lines, &section.end});
}

// Every line, the last one too, ends with CR LF; the text is UTF-8 whatever
// it holds. The lines are encoded straight into the file's bytes, which a
// big script makes worth it.
QByteArray fileBytes(const Parts& parts) {
    QStringEncoder utf8(QStringEncoder::Utf8);
    qsizetype chars = 0;
    for (const QStringList* part : parts) {
        for (const QString& line : *part)
            chars += line.size() + RawScript::LineBreak.size();
    }
    QByteArray bytes(ByteOrderMark.size() + utf8.requiredSpace(chars), Qt::Uninitialized);
    char* const start = bytes.data();
    char* out = std::copy(ByteOrderMark.begin(), ByteOrderMark.end(), start);
    for (const QStringList* part : parts) {
        for (const QString& line : *part) {
            out = utf8.appendToBuffer(out, line);
            out = utf8.appendToBuffer(out, RawScript::LineBreak);
        }
    }
    bytes.truncate(out - start);
    return bytes;
}

} // namespace

UidExport exportUid(const RawScript& script, const Project& project, const UidExportOptions& options) {
    UidExport result;
    if (options.format == UidFormat::Raw) {
        result.bytes = fileBytes({&script.lines()});
        return result;
    }
    UidLists lists;
    lists.output << UidFormats::headerLine(options.format) << script.line(AboutLine)
                 << script.line(GroupsLine);
    groupPass(script, options, lists);
    hardwarePass(script, project, options.format, lists);
    Parts parts{&lists.output};
    addSection(parts, ExecuteSection, lists.execute);
    addSection(parts, ListenSection, lists.listen);
    parts.push_back(&LastLine);
    result.bytes = fileBytes(parts);
    result.macros = std::move(lists.macros);
    return result;
}
