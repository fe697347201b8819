#pragma once

// The two file-transfer outputs of the programming job: the manual folder of
// one device (its raw image and info.txt) and the Bootlyn loader script.
// Names that come from definitions or the object tree become file names only
// after they were checked to stay inside the output folder. Every file is
// written to a temporary file and renamed into place, so a failure never
// leaves a half-written one, and byte states are recorded only for output
// that was written whole.
#include "common/Bytes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class JobProject;

namespace FileTransfer {

inline constexpr char ScriptFileName[] = "bootlyn.txt";
inline constexpr char InfoFileName[] = "info.txt";

struct Result {
    bool ok = true;
    QString error; // what went wrong, for the device's line and the log
    static Result failure(const QString& message) { return {false, message}; }
};

// The folder beside the project file that both outputs go into: the project
// file's path without its extension. Nothing for a project never saved.
std::optional<QString> projectOutputFolder(const QString& projectFileName);
QString untitledProjectMessage();

// A device's folder name: its node text without the characters a file name
// cannot hold (" * / : < > ? \ |). Nothing when what is left is empty, "." or
// "..", which would not name a folder of its own.
std::optional<QString> folderNameFor(const QString& nodeText);

// The entry file(image;info) of a definition's Protocols list.
struct FileEntry {
    QString imageFileName; // empty when the entry lacks its ")" or ";"
    QString infoText;
};
FileEntry parseFileEntry(const QString& protocols);
// True when the name can stand as a file in the device's folder.
bool isPlainFileName(const QString& name);

// Writes the device's folder below `outputFolder`: the whole image under the
// definition's image-file name and info.txt, then counts every byte of a kind
// other than unset and device ID as in sync and marks the project modified.
Result writeManualOutput(JobProject& project, int device, const QString& outputFolder,
                         const QString& nodeText);

// --- the Bootlyn script ------------------------------------------------
QString scriptDeviceLine(const QString& nodeText);
QString scriptEndLine(const std::array<quint8, 3>& address);
// The line of one bus write packet (write, pause, read, expected answer);
// empty when the packet is not a bus write.
QString scriptPacketLine(const Bytes& packet);
// Builds the packet's line and records the packet's bytes for `device` as a
// verified write would (cleared in the zeroing pass, else in sync). Nothing
// is recorded when the line is empty.
QString WriteToScript(JobProject& project, int device, const Bytes& packet, bool zeroing);
// Saves the lines and the closing empty line to bootlyn.txt in the output
// folder, CR LF after each, one byte per character (Windows-1252, '?' for others).
Result saveScript(const QStringList& lines, const QString& outputFolder);

} // namespace FileTransfer
