#include "editor/download/RepositoryList.h"

#include "editor/definitions/DefinitionText.h"
#include "editor/definitions/IniInteger.h"
#include "editor/download/FetchableUrl.h"

#include <QUrl>

namespace {

// The four fields. Each ends at the next comma; where a comma is missing the
// field is empty and the rest of the line stays for the fields after it, so
// the address always gets what is left.
void splitFields(const QString& line, QString (&fields)[4]) {
    qsizetype from = 0;
    for (int f = 0; f < 3; ++f) {
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        if (comma < 0)
            continue;
        fields[f] = line.mid(from, comma - from).trimmed();
        from = comma + 1;
    }
    fields[3] = line.mid(from).trimmed();
}

} // namespace

QString RepositoryEntry::listText() const {
    return Name + QStringLiteral("  [") + SizeKB + QStringLiteral("KB]");
}

std::vector<RepositoryEntry> parseRepositoryList(const QByteArray& bytes) {
    std::vector<RepositoryEntry> entries;
    for (const QString& line : decodeDefinitionLines(bytes)) {
        QString fields[4];
        splitFields(line, fields);
        // An empty name is an entry all the same; any other must be a type
        // name, since it names a file in the devices folder.
        if (!fields[0].isEmpty() && !isValidTypeName(fields[0]))
            continue;
        const QUrl url(fields[3]);
        if (!isFetchableUrl(url))
            continue;
        entries.push_back({fields[0], fields[1], strToIntDef(fields[2], 0), fields[3]});
    }
    return entries;
}

QString downloadingLine(const QString& listText) {
    const qsizetype bracket = listText.indexOf(QStringLiteral(" ["));
    return QStringLiteral("Downloading ") + (bracket < 0 ? listText : listText.left(bracket + 1));
}
