#pragma once

#include "panelui/export/UidFormat.h"
#include "panelui/export/UnexpandedMacros.h"

#include <QByteArray>
#include <QString>

class Project;
class RawScript;
class ScriptView;

struct UidExportOptions {
    UidFormat format = UidFormat::Raw;
    bool addGet = false;      // "Add Get to Menu" is ticked
    quint32 addGetGroups = 0; // `AutoAddGet`: bit i for button group i
};

struct UidExport {
    QByteArray bytes;        // the whole file
    UnexpandedMacros macros; // left in the lines written, for a warning
};

// The user-interface data file of `script` in `options.format`: UTF-8 with
// a byte-order mark, every line ended by CR LF. The raw format holds the
// script's lines; the others the header line, the about and groups lines,
// the exported group blocks, the Remote1 block, the Execute and Listen
// sections and an empty last line. `project` gives the device IDs of WiFi
// and GSM modules whose line names only an address. Reads, never changes.
UidExport exportUid(const RawScript& script, const Project& project, const UidExportOptions& options);
UidExport exportUid(const ScriptView& script, const Project& project, const UidExportOptions& options);
// The project's own raw script, read in place: a big script is not copied
// line by line first.
UidExport exportUid(const Project& project, const UidExportOptions& options);

struct UidFileExport {
    QString error;           // the message to show; empty when the file was written
    UnexpandedMacros macros; // left in the lines written, for a warning
};

// The export of the project's script written to `path` as it is made, as
// the export button does it: the file replaces one of that name only once
// every byte is written, so a failure never leaves half a file.
UidFileExport exportUidToFile(const Project& project, const UidExportOptions& options, const QString& path);
