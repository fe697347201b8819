/*
 * Runs device programming on a worker thread against a JobProject copy. run resets the per-run
 * state and, under runRegistered, walks connectProgrammer, prepareData, listDevices and
 * deviceLoop, then closeLink; finishOutputs saves the loader script after that. Each programmable
 * device goes through addressStep, dataPhase and endOfDevice, and sendPacket chooses between a
 * verified write and a script line. Direct, ZeroingBeforWrite, Progress and Failed are per-device
 * members shared by these steps, and the file-transfer choices send nothing on the link.
 */
#include "link/programming/ProgrammingJob.h"

#include "editor/project/ByteState.h"
#include "editor/project/Project.h"
#include "link/frames/DeviceProtocols.h"
#include "link/frames/LinkFrames.h"
#include "link/frames/WritePacket.h"
#include "link/programming/FileTransferOutput.h"
#include "link/programming/ProgrammerChoices.h"
#include "link/session/LinkSession.h"

#include <QMetaObject>

#include <algorithm>

namespace {

const QString ProgrammingPrefix = QStringLiteral("Programming ");
const QString CannotPrefix = QStringLiteral("Selected programmer can not program ");

// The image header's Group, Subgroup and Device bytes form the bus address used for every frame to
// the device.
std::array<quint8, 3> busAddress(const JobDevice& item) {
    return {item.EEPROM[ImageHeader::Group], item.EEPROM[ImageHeader::Subgroup],
            item.EEPROM[ImageHeader::Device]};
}

} // namespace

ProgrammingJob::ProgrammingJob(Project& project, ProgrammingOptions options, QObject* parent)
    : LinkJob(parent)
    , Proj(project)
    , Options(std::move(options)) {}

ProgrammingJob::~ProgrammingJob() = default;

bool ProgrammingJob::isBootlyn() const {
    return Options.programmer == ProgrammerChoices::Bootlyn;
}

bool ProgrammingJob::isManual() const {
    return Options.programmer == ProgrammerChoices::Manual;
}

bool ProgrammingJob::isFileTransfer() const {
    return isBootlyn() || isManual();
}

bool ProgrammingJob::stopped() const {
    return Link->StopProg;
}

// A device beyond the options' list gets an empty text.
QString ProgrammingJob::nodeText(int device) const {
    return device < Options.nodeTexts.size() ? Options.nodeTexts[device] : QString();
}

// Unset and device-ID bytes are never written. With "Only program changes" a byte is written only
// while it is not in sync; without it, every other byte is written.
bool ProgrammingJob::NeedsWrite(quint8 state) const {
    const quint8 kind = ByteState::kind(state);
    if (kind == ByteState::Unset || kind == ByteState::DeviceId)
        return false;
    return !Options.onlyChanges || !ByteState::inSync(state);
}

// Counting starts at ImageHeader::Group, so the address bytes are included. With onlySelected, a
// device outside the selection counts 0, and so does every device when there is no selection.
// freeArea reports whether a counted byte lies at or above EEPROMFreeStart.
int ProgrammingJob::CountBytesToWrite(int device, bool* freeArea) const {
    if (freeArea)
        *freeArea = false;
    if (Options.onlySelected) {
        const auto& sel = Options.selection;
        if (!sel || device >= int(sel->size()) || !(*sel)[size_t(device)])
            return 0;
    }
    const JobDevice& item = Devices.device(device);
    const int length = int(item.EEPROM.size());
    int count = 0;
    for (int a = ImageHeader::Group; a < length; ++a) {
        if (NeedsWrite(Devices.state(device, a))) {
            ++count;
            if (freeArea && a >= item.EEPROMFreeStart)
                *freeArea = true;
        }
    }
    return count;
}

void ProgrammingJob::run(LinkSession& link) {
    Link = &link;
    link.StopProg = false;
    link.CommandError = 0;
    link.setTimings(Options.timings);
    // This first copy lets connectProgrammer read the file name and the programmer's image.
    // prepareData replaces it after the event lists are compiled.
    JobProject::onProjectThread(Proj, [this] { Devices = JobProject::take(Proj); });
    Writer.emplace(link, Devices, Options.writeTimings);
    clearTasks();
    Script.clear();
    Entries.clear();
    // Per-run defaults, which listDevices replaces when a device is the programmer.
    ProgrammerBufferSize = 35;
    CanSetAddress = true;
    Direct = false;
    ProgrammerProgrammed = false;
    Failed = false;
    addTask(QStringLiteral("Establishing Connection"));
    addTask(QStringLiteral("Preparing Data"));
    addTask(QStringLiteral("Listing Devices"));
    setCurrent(ConnectionLine);
    emit taskbarValue(0);

    // The chain stops at the first failed step. Once markConnection passes, closeLink runs even
    // when preparing failed, and finishOutputs runs after runRegistered returns.
    runRegistered(
        link,
        [this] {
            if (!markConnection(connectProgrammer()))
                return;
            if (prepareData()) {
                listDevices();
                deviceLoop();
            }
            closeLink();
        },
        QStringLiteral("The programming job ended with an unexpected error."));
    finishOutputs();
    emit taskbarValue(0);
    emit progressValue(0);
    Writer.reset();
    Link = nullptr;
}

bool ProgrammingJob::prepareData() {
    // The images take the event lists first; the job then works on what
    // they hold.
    QString error;
    JobProject::onProjectThread(Proj, [this, &error] {
        if (Options.compileEvents)
            error = Options.compileEvents();
        if (error.isEmpty())
            Devices = JobProject::take(Proj);
    });
    // The false return skips the listing and the device loop. The cleared OutputFolder stops
    // finishOutputs from saving a script.
    if (error.isEmpty()) {
        MarkTask(PreparingLine, true);
        return true;
    }
    // The images may not hold the lists the user sees: nothing is
    // programmed and no loader script is written.
    MarkTask(PreparingLine, false);
    setCurrent(PreparingLine);
    OutputFolder.clear();
    emit errorMessage(error);
    return false;
}

bool ProgrammingJob::connectProgrammer() {
    // File transfers need only a saved project, since the output folder is the project path
    // without its extension.
    if (isFileTransfer()) {
        const std::optional<QString> folder = FileTransfer::projectOutputFolder(Devices.fileName());
        if (!folder) {
            emit errorMessage(FileTransfer::untitledProjectMessage());
            return false;
        }
        OutputFolder = *folder;
        return true;
    }
    Link->setHost(Options.host);
    Link->setAccessKey(LinkFrames::readAccessKey(Options.accessKey));
    if (!Link->EstablishConnection())
        return false;
    const int programmer = Options.programmer;
    if (programmer >= 0 && Devices.isDeviceIndex(programmer)) {
        // The chosen device must be the one we are connected to: its own
        // memory begins with its ID.
        const Bytes& image = Devices.device(programmer).EEPROM;
        // The expected answer carries the programmer's first six image bytes from position 5 on;
        // an image shorter than six leaves the rest zero.
        Bytes expected{0x80, 0x00, 0x00, 0x00, 0x06, 0, 0, 0, 0, 0, 0};
        std::copy_n(image.begin(), std::min<size_t>(image.size(), 6), expected.begin() + 5);
        if (!Link->TrySendAndRespect(LinkFrames::readOwnCommand(0, 6), expected)) {
            emit errorMessage(
                QStringLiteral("Selected programmer deivce id does not match the connected device."));
            return false;
        }
    }
    emit connected(Options.host);
    return true;
}

void ProgrammingJob::listDevices() {
    // With the option on but no node selected, nothing is listed, and a range of 1 covers only the
    // listing line.
    if (Options.onlySelected && !Options.selection)
        return emit taskbarRange(1);
    std::vector<Entry> cannot;
    const int programmer = Options.programmer;
    // The programmer is listed first, whatever its protocols. Its buffer size and address setting
    // then bound the writes to every other device.
    if (programmer >= 0 && Devices.isDeviceIndex(programmer)) {
        const int count = CountBytesToWrite(programmer, nullptr);
        if (count > 0) {
            Entries.push_back({programmer, count, true});
            ProgrammerProgrammed = true;
        }
        ProgrammerBufferSize = Devices.device(programmer).bufferSize;
        CanSetAddress = Devices.device(programmer).canSetAddress;
    }
    for (int d = 0; d < Devices.deviceCount(); ++d) {
        if (d == programmer)
            continue;
        const int count = CountBytesToWrite(d, nullptr);
        if (count <= 0)
            continue;
        const QString& protocols = Devices.device(d).protocols;
        // Manual output needs the file entry protocol; the other choices need the network or the
        // bus protocol. A device without it still gets a task line, as not programmable.
        const bool speaks = isManual() ? DeviceProtocols::HasProtocol(protocols, DeviceProtocols::FileEntry)
                                       : DeviceProtocols::HasProtocol(protocols, DeviceProtocols::Network) ||
                                             DeviceProtocols::HasProtocol(protocols, DeviceProtocols::Bus);
        (speaks ? Entries : cannot).push_back({d, count, speaks});
    }
    for (const Entry& e : Entries)
        addTask(ProgrammingPrefix + nodeText(e.device));
    for (const Entry& e : cannot)
        addTask(CannotPrefix + nodeText(e.device) + QLatin1Char('.'));
    // Entries follows the order of the task lines: programmable devices first, then the rest. So
    // entry j owns task line ListingLine + 1 + j.
    Entries.insert(Entries.end(), cannot.begin(), cannot.end());
    emit taskbarRange(int(Entries.size()) + 1);
}

void ProgrammingJob::deviceLoop() {
    int j = 0;
    for (; !stopped() && j < int(Entries.size()); ++j) {
        // Each pass marks the line before its own: pass 0 marks the listing line, and pass j marks
        // entry j - 1's line with the Failed that entry left. The mark after the loop covers the
        // last entry. Failed is set before the skip, so a not-programmable entry's line is marked
        // failed.
        MarkTask(j + ListingLine, !Failed);
        emit taskbarValue(j + 1);
        emit progressValue(0);
        Progress = 0;
        Failed = true;
        const Entry& entry = Entries[size_t(j)];
        if (!entry.programmable)
            continue;
        const int device = entry.device;
        // Every programmable device starts a script line, even for choices other than Bootlyn,
        // whose Script finishOutputs does not save.
        Script.append(FileTransfer::scriptDeviceLine(nodeText(device)));
        Failed = false;

        if (isManual()) {
            const FileTransfer::Result r =
                FileTransfer::writeManualOutput(Devices, device, OutputFolder, nodeText(device));
            emit progressRange(int(Devices.device(device).EEPROM.size()));
            if (!r.ok) {
                Failed = true;
                emit logLine(r.error);
            } else {
                emit progressValue(int(Devices.device(device).EEPROM.size()));
            }
            continue;
        }

        const JobDevice& item = Devices.device(device);
        int maximum = entry.count;
        // The range adds one step for each listed address inside the image, two when that byte is
        // in sync. Example: 40 bytes to write and two such addresses, one of them in sync, give
        // 43.
        for (const quint16 a : item.BytesToZeroBeforeProg) {
            if (item.contains(a))
                maximum += ByteState::inSync(Devices.state(device, a)) ? 2 : 1;
        }
        emit progressRange(maximum);
        ZeroingBeforWrite = false;
        // Direct means that the device being programmed is the programmer itself.
        Direct = device == Options.programmer;

        if (!addressStep(device)) {
            Failed = true;
            Direct = false;
            continue;
        }
        // A stop during the address step leaves the device without its data phase and its end
        // frame.
        if (stopped())
            break;
        if (!dataPhase(device))
            Failed = true;
        endOfDevice(device);
        Direct = false;
    }
    MarkTask(j + ListingLine, !Failed);
}

void ProgrammingJob::setAddressInSync(int device) {
    Devices.setStates(device, ImageHeader::Group, Bytes(3, ByteState::Address | ByteState::InSync));
    Devices.markModified();
}

bool ProgrammingJob::addressStep(int device) {
    // The loader script writes no address; the address bytes are only marked in sync.
    if (isBootlyn()) {
        setAddressInSync(device);
        return true;
    }
    // The step always runs without "Only program changes". With it, the step runs when any address
    // byte's state is exactly Address, that is, without the InSync flag that setAddressInSync
    // adds.
    bool runs = !Options.onlyChanges;
    for (int a = ImageHeader::Group; a <= ImageHeader::Device; ++a)
        runs = runs || Devices.state(device, a) == ByteState::Address;
    if (!runs)
        return true;

    const JobDevice& item = Devices.device(device);
    const auto target = busAddress(item);
    // The programmer writes its own three address bytes at Group as one verified write.
    if (Direct) {
        const Bytes packet{
            WritePacket::DirectWrite, 0x00, ImageHeader::Group, 0x00, 0x03, target[0], target[1], target[2]};
        if (!Writer->TryWriteAndVerify(packet, true, device, false))
            return false;
    } else if (CanSetAddress) {
        // Other devices get a set-address frame carrying the whole image header, then the settle
        // delay, an optional ID read-back and an end-of-programming frame whose answer is not
        // checked. When the programmer cannot set addresses, nothing is sent and the step still
        // succeeds.
        Bytes setAddress(1 + ImageHeader::Size, 0);
        setAddress[0] = LinkFrames::SetAddress;
        std::copy_n(item.EEPROM.begin(), ImageHeader::Size, setAddress.begin() + 1);
        if (!Link->TrySendAndRespect(setAddress, Bytes{0x00}))
            return false;
        Link->Delay(Options.writeTimings.AddressSettle);
        if (item.readsId && !readBackId(device))
            return false;
        setAddressInSync(device);
        Link->TrySendAndRespect(LinkFrames::busCommand(target, WritePacket::EndOfProgramming, {}),
                                Bytes{0x00});
    }
    // The three address bytes count as the first progress steps.
    emit progressValue(Progress = 3);
    return true;
}

bool ProgrammingJob::readBackId(int device) {
    // As many ID bytes per read as the device's receive buffer takes.
    const JobDevice& item = Devices.device(device);
    const auto target = busAddress(item);
    // Example: a receive buffer of 8 gives two reads of 3 bytes, at offsets 0 and 3. A buffer of 5
    // gives six single-byte reads, and 9 or more gives one read of 6. Each split read waits the
    // settle time first.
    const int perRead = item.tvnwBufferSize < 6 ? 1 : item.tvnwBufferSize < 9 ? 3 : 6;
    for (int start = 0; start < 6; start += perRead) {
        if (perRead < 6)
            Link->Delay(Options.writeTimings.AddressSettle);
        // The expected reply, which ends with the image's ID bytes for this range, is placed in
        // WaitFor before the read is sent with an empty answer pattern.
        Link->WaitFor = {target[0], target[1], target[2], 0x80, quint8(start), quint8(perRead)};
        Link->WaitFor.insert(Link->WaitFor.end(), item.EEPROM.begin() + start,
                             item.EEPROM.begin() + start + perRead);
        const Bytes read = LinkFrames::busCommand(target, 0x00, {quint8(start), quint8(perRead)});
        if (!Link->TrySendAndRespect(read, Bytes{}))
            return false;
    }
    return true;
}

bool ProgrammingJob::dataPhase(int device) {
    const JobDevice& item = Devices.device(device);
    const int length = int(item.EEPROM.size());
    // freeStart is kept between the header end and the image length, so both loops below stay
    // inside the image.
    const int freeStart = std::clamp(int(item.EEPROMFreeStart), int(ImageHeader::Size), length);
    const int maxAtOnce = item.maxWrEEBytesAtOnce;
    // The packet buffer bounds what the device and the programmer would allow.
    const int limit = std::min(std::min({maxAtOnce + 3, int(item.tvnwBufferSize), ProgrammerBufferSize}) + 5,
                               WritePacket::BufferSize);
    bool freeArea = false;
    CountBytesToWrite(device, &freeArea);
    const auto target = busAddress(item);

    Bytes packet;
    auto flush = [&]() -> bool {
        if (packet.empty())
            return true;
        const bool ok = sendPacket(device, packet);
        // Progress counts only data bytes: the packet size less its header.
        Progress += int(packet.size()) - WritePacket::headerLength(packet, Direct);
        packet.clear();
        emit progressValue(Progress);
        return ok;
    };
    auto join = [&](int a, quint8 value) {
        if (packet.empty())
            packet = WritePacket::startPacket(Direct, target, a);
        WritePacket::appendData(packet, Direct, value);
    };
    auto closes = [&](int a) {
        // A packet closes at address 0xFF, at the size limit, at the image's last byte and at the
        // byte just before the free area, so no packet crosses these boundaries.
        return a == 0xFF || int(packet.size()) >= limit || a == length - 1 || a == freeStart - 1;
    };

    // Zeroing runs only when some byte to write lies in the free area. Each listed address and the
    // pointer's following bytes are cleared, when they lie between the header end and the image
    // length.
    if (freeArea) {
        ZeroingBeforWrite = true;
        std::vector<int> zeros;
        // A two-byte chain pointer is cleared whole: with only its high byte
        // zeroed, the low byte could still lead the device into old records.
        const int width = item.pointerWidth();
        for (const quint16 a : item.BytesToZeroBeforeProg) {
            for (int b = a; b < a + width; ++b) {
                if (b >= ImageHeader::Size && b < length)
                    zeros.push_back(b);
            }
        }
        for (size_t k = 0; k < zeros.size(); ++k) {
            const int a = zeros[k];
            join(a, 0);
            // Consecutive addresses share a packet; a gap or a closing boundary sends it.
            const bool nextFollows = k + 1 < zeros.size() && zeros[k + 1] == a + 1;
            if ((!nextFollows || closes(a)) && !flush())
                return false;
        }
        ZeroingBeforWrite = false;
    }
    // A byte that needs no write sends the pending packet, so each packet holds one unbroken run
    // of addresses.
    auto visit = [&](int a) -> bool {
        const bool joins = NeedsWrite(Devices.state(device, a));
        if (joins)
            join(a, item.EEPROM[size_t(a)]);
        if (!joins || closes(a))
            return flush();
        return true;
    };
    // The free area is written first, then the bytes from the header end up to it.
    for (int a = freeStart; a < length; ++a) {
        if (!visit(a))
            return false;
    }
    for (int a = ImageHeader::Size; a < freeStart; ++a) {
        if (!visit(a))
            return false;
    }
    // Sends whatever packet is still pending after the last address.
    return flush();
}

bool ProgrammingJob::sendPacket(int device, const Bytes& packet) {
    if (isBootlyn()) {
        // For the script, WriteToScript records the byte states itself, and a packet that yields
        // no line counts as a failed write.
        const QString line = FileTransfer::WriteToScript(Devices, device, packet, ZeroingBeforWrite);
        if (line.isEmpty())
            return false;
        Script.append(line);
        return true;
    }
    return Writer->TryWriteAndVerify(packet, Direct, device, ZeroingBeforWrite);
}

void ProgrammingJob::endOfDevice(int device) {
    if (isBootlyn()) {
        Script.append(FileTransfer::scriptEndLine(busAddress(Devices.device(device))));
        return;
    }
    // The programmer gets no end frame here; closeLink sends it FinishOwn when it was programmed.
    // The answer to this frame is not checked.
    if (!Direct)
        Link->TrySendAndRespect(
            LinkFrames::busCommand(busAddress(Devices.device(device)), WritePacket::EndOfProgramming, {}),
            Bytes{0x00});
}

void ProgrammingJob::closeLink() {
    if (isFileTransfer())
        return;
    // The listener registration ends before the closing frame is sent.
    Link->UnregisterListener();
    if (ProgrammerProgrammed)
        Link->TrySendAndRespect(Bytes{LinkFrames::FinishOwn}, Bytes{0x00});
}

void ProgrammingJob::finishOutputs() {
    // Only the loader script is saved here, and only when an output folder was set and not cleared
    // by a preparing failure. It is saved whatever the devices' outcome, including after a stop.
    if (!isBootlyn() || OutputFolder.isEmpty())
        return;
    const FileTransfer::Result r = FileTransfer::saveScript(Script, OutputFolder);
    if (!r.ok)
        emit errorMessage(r.error);
}
