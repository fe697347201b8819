#pragma once

// The bus monitor's export: semicolon-separated text in the 8-bit code page,
// lines ended by CR LF. The header line "From;To;Type;Name;Data;Time;Full
// Message", then one line per row: its six cells and its full hex line.
#include <QByteArray>
#include <QString>

#include <optional>

class MonitorModel;

namespace MonitorExport {

inline const QString DefaultExtension = QStringLiteral("csv");
inline const QString Filter = QStringLiteral("CSV files (*.csv)");
inline const QString DialogTitle = QStringLiteral("Export to ...");

// A field as it stands, or in double quotes (with its quotes doubled) when it
// holds a ";", a double quote or a line break, which would otherwise split it.
QString field(const QString& text);

QByteArray text(const MonitorModel& model);

// Writes the export whole or not at all (an existing file stays as it was
// until the new one is complete). The error to show when it fails.
std::optional<QString> write(const MonitorModel& model, const QString& path);

} // namespace MonitorExport
