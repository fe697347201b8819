#include "editor/report/ProjectReport.h"

#include "common/Cp1252.h"
#include "common/FileReplace.h"
#include "common/WholeFile.h"
#include "editor/project/Project.h"

#include <QBuffer>

#include <unordered_map>

namespace {

// The end of a report line: where the text so far may go on to the file.
struct LineEnd {};
constexpr LineEnd Crlf;
const QLatin1Char Semicolon(';');

// The report's text on its way to a device, in Windows-1252 a block at a
// time: a large report never stands whole in memory, neither as text nor as
// bytes, and the same few pages of memory serve all of it. Blocks end with a
// line, so no character is ever split between two of them.
class ReportOut {
public:
    explicit ReportOut(QIODevice& device)
        : Device(device) {
        Text.reserve(BlockChars + 1024);
    }
    template <typename T> ReportOut& operator+=(const T& text) {
        Text += text;
        return *this;
    }
    ReportOut& operator+=(LineEnd) {
        Text += QLatin1String("\r\n");
        if (Text.size() >= BlockChars)
            flush();
        return *this;
    }
    // Whether every byte reached the device.
    bool finish() {
        flush();
        return Ok;
    }

private:
    static constexpr qsizetype BlockChars = 16 * 1024;

    void flush() {
        if (Ok && !Text.isEmpty()) {
            const QByteArray bytes = encodeCp1252(Text);
            Ok = Device.write(bytes) == bytes.size();
        }
        Text.resize(0); // its room serves the next block
    }

    QIODevice& Device;
    QString Text;
    bool Ok = true;
};

bool isLineBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// A one-line field as it stands, except that each line break (CR LF, CR or
// LF) becomes one blank.
void appendField(ReportOut& out, const QString& field) {
    bool hasBreak = false;
    for (const QChar c : field)
        hasBreak = hasBreak || isLineBreak(c);
    if (!hasBreak) {
        out += field;
        return;
    }
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        out += QLatin1Char(' ');
        if (c == QLatin1Char('\r') && i + 1 < field.size() && field[i + 1] == QLatin1Char('\n'))
            ++i;
    }
}

// The memo keeps its own lines; whatever break separates them, each report
// line ends with CR LF.
void appendMemo(ReportOut& out, const QString& memo) {
    for (qsizetype i = 0; i < memo.size(); ++i) {
        const QChar c = memo[i];
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        out += Crlf;
        if (c == QLatin1Char('\r') && i + 1 < memo.size() && memo[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    out += Crlf;
}

void appendHexByte(ReportOut& out, quint8 value) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += QLatin1Char(Digits[value >> 4]);
    out += QLatin1Char(Digits[value & 0x0F]);
}

void appendDevice(ReportOut& out, const Project& project, int device, const QString& nodeText) {
    const TDeviceItem& item = project.device(device);
    out += QLatin1String(";;");
    appendField(out, nodeText);
    out += QLatin1String(";;");
    appendField(out, item.DeviceType);
    out += Semicolon;
    // An image too short for its header (a malformed definition) shows 0
    // where its address bytes would be.
    auto addressByte = [&item](int at) {
        return item.contains(at) ? int(item.EEPROM[at]) : 0;
    };
    out += QString::number(addressByte(ImageHeader::Group));
    out += QLatin1Char('.');
    out += QString::number(addressByte(ImageHeader::Subgroup));
    out += QLatin1Char('.');
    out += QString::number(addressByte(ImageHeader::Device));
    out += Semicolon;
    for (const TProjectCopy& copy : project.copies().copies()) {
        const DeviceId id =
            std::size_t(device) < copy.Devices.size() ? copy.Devices[device].DeviceID : DeviceId{};
        for (const quint8 b : id)
            appendHexByte(out, b);
        out += Semicolon;
    }
    out += Crlf;
}

// Sub-items tagged as input or output, nested or not, and push buttons have
// a line; untagged and nested entries (state 0 and 8) have none.
bool isReportedSubItem(int stateIndex) {
    return stateIndex > 0 && stateIndex != NodeState::Nested;
}

// The whole report into `device`; false when a write failed.
bool writeReport(const Project& project, QIODevice& device) {
    const ObjectTree& tree = project.tree();
    ReportOut out(device);

    appendField(out, project.fileName());
    out += Crlf;
    appendMemo(out, project.memo());
    out += Crlf;
    out += QLatin1String(";;;;;;");
    for (const TProjectCopy& copy : project.copies().copies()) {
        appendField(out, copy.Name);
        out += Semicolon;
    }
    out += Crlf;

    // Device nodes are looked up once each; the first device that claims a
    // node is its device, as everywhere else.
    std::unordered_map<NodeId, int> deviceOfNode;
    deviceOfNode.reserve(std::size_t(project.deviceCount()));
    for (int d = 0; d < project.deviceCount(); ++d)
        deviceOfNode.emplace(project.device(d).TreeNode, d);

    struct Pending {
        NodeId node;
        int level;
    };
    std::vector<Pending> stack;
    const std::span<const NodeId> roots = tree.children(NoNode);
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back({*it, 0});
    while (!stack.empty()) {
        const Pending p = stack.back();
        stack.pop_back();
        switch (p.level) {
        case 0:
            appendField(out, tree.text(p.node));
            out += Semicolon;
            out += Crlf;
            break;
        case 1:
            out += Semicolon;
            appendField(out, tree.text(p.node));
            out += Semicolon;
            out += Crlf;
            break;
        case 2: {
            // A device node whose device is gone has nothing to report, nor
            // has anything below it: its sub-items would land under the
            // device before.
            const auto found = deviceOfNode.find(p.node);
            if (found == deviceOfNode.end())
                continue;
            appendDevice(out, project, found->second, tree.text(p.node));
            break;
        }
        case 3:
            if (isReportedSubItem(tree.stateIndex(p.node))) {
                out += QLatin1String(";;;");
                appendField(out, tree.text(p.node));
                out += Semicolon;
                out += Crlf;
            }
            break;
        default:
            break;
        }
        // Nothing below a sub-item has a line.
        if (p.level >= 3)
            continue;
        const std::span<const NodeId> kids = tree.children(p.node);
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back({*it, p.level + 1});
    }
    return out.finish();
}

} // namespace

QByteArray projectReport(const Project& project) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeReport(project, buffer);
    return bytes;
}

QString saveProjectReport(const Project& project, const QString& fileName) {
    const FileWriteResult result =
        replaceFileThrough(fileName, [&project](QIODevice& file) { return writeReport(project, file); });
    return result.ok ? QString() : cannotWriteFile(fileName, result.reason);
}
