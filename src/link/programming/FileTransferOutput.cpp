/*
 * Produces the two file-transfer outputs of device programming. The path helpers turn the project
 * file name and a device's node text into folders. parseFileEntry and isPlainFileName take the
 * image-file name from a definition's protocols. writeManualOutput writes one device's folder and
 * then marks that device's bytes in sync on the JobProject. Each script helper builds one text
 * line, WriteToScript also records the packet's bytes, and saveScript writes all collected lines
 * at once.
 */
#include "link/programming/FileTransferOutput.h"

#include "common/Cp1252.h"
#include "common/HexText.h"
#include "common/WholeFile.h"
#include "editor/project/ByteState.h"
#include "link/frames/WritePacket.h"
#include "link/session/JobProject.h"

#include <QDir>
#include <QFileInfo>

namespace FileTransfer {

namespace {

// writeWholeFile reports a failure as a non-empty message, so an empty string means the file was
// written.
Result writeWhole(const QString& path, const QByteArray& content) {
    if (QString error = writeWholeFile(path, content); !error.isEmpty())
        return Result::failure(error);
    return {};
}

Result makeFolder(const QString& path) {
    if (QDir().mkpath(path))
        return {};
    return Result::failure(QStringLiteral("Cannot create the folder \"%1\".").arg(path));
}

} // namespace

// Only the text after the last dot is dropped. Example: "/work/house.prj" gives "/work/house", and
// "/work/a.b.prj" gives "/work/a.b".
std::optional<QString> projectOutputFolder(const QString& projectFileName) {
    if (projectFileName.isEmpty())
        return std::nullopt;
    const QFileInfo info(projectFileName);
    const QString suffix = info.suffix();
    QString folder = info.filePath();
    if (!suffix.isEmpty())
        folder.chop(suffix.size() + 1);
    return folder;
}

QString untitledProjectMessage() {
    return QStringLiteral("Save the project first: file-transfer outputs are written into a folder "
                          "beside the project file.");
}

// Only the listed characters are removed; spaces and everything else stay. Example: "Hall 1/2
// *east*" becomes "Hall 12 east".
std::optional<QString> folderNameFor(const QString& nodeText) {
    static const QString refused = QStringLiteral("\"*/:<>?\\|");
    QString name;
    name.reserve(nodeText.size());
    for (const QChar c : nodeText) {
        if (!refused.contains(c))
            name += c;
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

// Only the first "file(" counts, and the info text ends at the first ")" after it, so it cannot
// hold ")". Example: "bus,file(img.bin;Type A)" gives image "img.bin" and info "Type A". A missing
// ")" or ";" leaves both fields empty.
FileEntry parseFileEntry(const QString& protocols) {
    FileEntry entry;
    const int open = protocols.indexOf(QLatin1String("file("));
    if (open < 0)
        return entry;
    const QString rest = protocols.mid(open + 5);
    const int close = rest.indexOf(QLatin1Char(')'));
    if (close < 0)
        return entry;
    const QString inner = rest.left(close);
    const int semicolon = inner.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return entry;
    entry.imageFileName = inner.left(semicolon);
    entry.infoText = inner.mid(semicolon + 1);
    return entry;
}

// Rejects empty, "." and "..", both path separators and NUL, so the name stays a single entry
// inside the device's folder.
bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

Result writeManualOutput(JobProject& project, int device, const QString& outputFolder,
                         const QString& nodeText) {
    if (!project.isDeviceIndex(device))
        return Result::failure(QStringLiteral("No such device."));
    const JobDevice& item = project.device(device);
    const FileEntry entry = parseFileEntry(item.protocols);
    if (!isPlainFileName(entry.imageFileName))
        return Result::failure(
            QStringLiteral("The definition %1 names no usable image file in its file( ; ) entry.")
                .arg(item.DeviceType));
    const std::optional<QString> folderName = folderNameFor(nodeText);
    if (!folderName)
        return Result::failure(QStringLiteral("\"%1\" cannot be used as a folder name.").arg(nodeText));

    // Nothing is created until the device index, the image name and the folder name have all
    // passed their checks.
    const QString folder = outputFolder + QLatin1Char('/') + *folderName;
    if (Result made = makeFolder(folder); !made.ok)
        return made;
    const QByteArray image(reinterpret_cast<const char*>(item.EEPROM.data()), qsizetype(item.EEPROM.size()));
    if (Result written = writeWhole(folder + QLatin1Char('/') + entry.imageFileName, image); !written.ok)
        return written;
    // One byte per character: the low eight bits of each code unit.
    QByteArray info;
    info.reserve(entry.infoText.size());
    for (const QChar c : entry.infoText)
        info.append(char(c.unicode() & 0xFF));
    if (Result written = writeWhole(folder + QLatin1Char('/') + QLatin1String(InfoFileName), info);
        !written.ok)
        return written;

    // Every byte except unset and device-ID ones is marked in sync, even if it already was, and
    // changed is set whenever such a byte exists. setStates replaces the states from address 0 on.
    bool changed = false;
    Bytes states = item.states;
    for (quint8& state : states) {
        const quint8 kind = ByteState::kind(state);
        if (kind != ByteState::Unset && kind != ByteState::DeviceId) {
            state |= ByteState::InSync;
            changed = true;
        }
    }
    if (changed) {
        project.setStates(device, 0, states);
        project.markModified();
    }
    return {};
}

QString scriptDeviceLine(const QString& nodeText) {
    return QStringLiteral("S") + nodeText;
}

QString scriptEndLine(const std::array<quint8, 3>& address) {
    return hexBytes(address.begin(), address.end()) + QStringLiteral("04");
}

QString scriptPacketLine(const Bytes& packet) {
    const std::optional<WritePacket::Range> range = WritePacket::range(packet, false);
    if (!range)
        return {};
    // Bytes 1 to 3 are the target and byte 5 the command. Bytes from 6 on are the address, the
    // count and the data. The read part repeats only the address and count: three bytes for
    // Write16, two otherwise.
    const quint8 command = packet[5];
    const QString target = hexBytes(packet.begin() + 1, packet.begin() + 4);
    const int addressBytes = command == WritePacket::Write16 ? 3 : 2; // address (1 or 2) and count
    // The line holds the write from the command on, the pause marker, and the read of the same
    // range with the command one lower. After W comes the expected answer, with the command raised
    // by 0x7F and the written address, count and data.
    QString line = target + hexBytes(packet.begin() + 5, packet.end());
    line += QStringLiteral("-DELAY500-");
    line += target + hexByte(command - 1) + hexBytes(packet.begin() + 6, packet.begin() + 6 + addressBytes);
    line +=
        QStringLiteral("W") + target + hexByte(command + 0x7F) + hexBytes(packet.begin() + 6, packet.end());
    return line;
}

// scriptPacketLine returns empty exactly when range() finds nothing, so the second range() call
// here always has a value.
QString WriteToScript(JobProject& project, int device, const Bytes& packet, bool zeroing) {
    QString line = scriptPacketLine(packet);
    if (!line.isEmpty())
        project.recordWritten(device, *WritePacket::range(packet, false), zeroing);
    return line;
}

// The folder is created first because the script may be the first file written there. Each encoded
// line gets CR LF, and one more CR LF closes the file, so an empty list still writes two bytes.
Result saveScript(const QStringList& lines, const QString& outputFolder) {
    if (Result made = makeFolder(outputFolder); !made.ok)
        return made;
    QByteArray content;
    for (const QString& line : lines)
        content += encodeCp1252(line) + "\r\n";
    content += "\r\n";
    return writeWhole(outputFolder + QLatin1Char('/') + QLatin1String(ScriptFileName), content);
}

} // namespace FileTransfer
