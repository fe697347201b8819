/*
 * Builds the monitor's export in memory as a header line, then one line per grid row, each line
 * encoded to the 8-bit code page on its own, and hands the whole text to writeWholeFile.
 */
#include "link/monitor/MonitorExport.h"

#include "common/Cp1252.h"
#include "common/WholeFile.h"
#include "link/monitor/MonitorModel.h"

namespace MonitorExport {

namespace {

const QString Separator = QStringLiteral(";");
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

bool needsQuotes(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return true;
    }
    return false;
}

} // namespace

QString field(const QString& text) {
    if (!needsQuotes(text))
        return text;
    QString quoted = text;
    // For example a"b;c becomes "a""b;c".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray text(const MonitorModel& model) {
    QStringList header;
    for (int c = 0; c < MonitorModel::ColumnCount; ++c)
        header << MonitorModel::headerText(c);
    header << QStringLiteral("Full Message");

    QByteArray out = encodeCp1252(header.join(Separator)) + LineEnd;
    QString line;
    for (int r = 0; r < model.rowCount(); ++r) {
        line.clear();
        for (int c = 0; c < MonitorModel::ColumnCount; ++c)
            line += field(model.cell(r, c)) + Separator;
        // The full line is added without field() and ends the line with no separator after it,
        // since it holds only hex digits and blanks.
        line += model.fullLine(r);
        out += encodeCp1252(line);
        out += LineEnd;
    }
    return out;
}

std::optional<QString> write(const MonitorModel& model, const QString& path) {
    // An empty error text from writeWholeFile means the file was written.
    if (QString error = writeWholeFile(path, text(model)); !error.isEmpty())
        return error;
    return std::nullopt;
}

} // namespace MonitorExport
