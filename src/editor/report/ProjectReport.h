#pragma once

#include <QByteArray>
#include <QString>

class Project;

// The project report: a semicolon-separated text that lists the groups,
// subgroups and devices in tree order, each device with its type, its bus
// address and its device ID in every copy, and under it the sub-items tagged
// as inputs or outputs. Windows-1252, every line ended by CR LF, fields never
// quoted. Reading the project is all it does.
//
// Lines 1 to 4 are the project file's path, the memo (one report line per
// memo line), an empty line and the copies header; then one line per group,
// subgroup, device and tagged sub-item. A field that is one line by nature
// (a path, a copy, node or type name) has its line breaks replaced by a
// blank, so that no name can split a record in two.
QByteArray projectReport(const Project& project);

// Writes the report to `fileName`, replacing the file only once every byte
// is written (an existing report is never left half-written). Returns the
// message to show on failure (the file and the system's reason), empty on
// success.
QString saveProjectReport(const Project& project, const QString& fileName);
