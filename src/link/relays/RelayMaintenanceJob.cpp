#include "link/relays/RelayMaintenanceJob.h"

#include "common/HexText.h"
#include "link/frames/LinkFrames.h"
#include "link/frames/WritePacket.h"
#include "link/session/LinkSession.h"

namespace {

const QString MaintainingPrefix = QStringLiteral("Maintaining ");

// One byte written at `address` of the board, with an 8-bit address.
Bytes writeByte(const RelayBoards::BusAddress& board, int address, int value) {
    return LinkFrames::busCommand(board, WritePacket::Write8, {quint8(address), 0x01, quint8(value)});
}

} // namespace

RelayMaintenanceJob::RelayMaintenanceJob(RelayJobOptions options, QObject* parent)
    : LinkJob(parent)
    , Options(std::move(options)) {}

RelayMaintenanceJob::~RelayMaintenanceJob() = default;

QString RelayMaintenanceJob::moveNote(int pointer) {
    return hexByte(pointer) + QStringLiteral("->") + hexByte(pointer - 2);
}

bool RelayMaintenanceJob::stopped() const {
    return Link->StopProg;
}

void RelayMaintenanceJob::MarkTask(int index, bool done) {
    markTask(index, done, done && index > ListingLine ? moveNote(Pointer) : QString());
}

void RelayMaintenanceJob::run(LinkSession& link) {
    Link = &link;
    link.StopProg = false;
    link.CommandError = 0;
    link.setTimings(Options.timings);
    link.setRelayCapture(true);
    Writer.emplace(link, Options.writeTimings);
    clearTasks();
    Failed = false;
    Pointer = 0;
    addTask(QStringLiteral("Establishing Connection"));
    addTask(QStringLiteral("Listing Devices"));
    setCurrent(ConnectionLine);
    emit progressRange(BoardSteps);
    emit taskbarValue(0);

    runRegistered(
        link,
        [this] {
            if (!markConnection(connectDevice()))
                return;
            listBoards();
            boardLoop();
        },
        QStringLiteral("The maintenance job ended with an unexpected error."));
    emit taskbarValue(0);
    emit progressValue(0);
    Writer.reset();
    Link = nullptr;
}

bool RelayMaintenanceJob::connectDevice() {
    Link->setHost(Options.host);
    Link->setAccessKey(LinkFrames::readAccessKey(Options.accessKey));
    if (!Link->EstablishConnection())
        return false;
    emit connected(Options.host);
    return true;
}

void RelayMaintenanceJob::listBoards() {
    for (const RelayBoards::Board& board : Options.boards)
        addTask(MaintainingPrefix + board.nodeText);
    emit taskbarRange(int(Options.boards.size()) + 1);
}

void RelayMaintenanceJob::boardLoop() {
    const int count = int(Options.boards.size());
    int j = 0;
    // A stop is honoured between boards and by the link inside a board; a
    // board whose steps all went through is marked done even when the stop
    // came during it, since its pointer has moved.
    for (; !stopped() && j < count; ++j) {
        MarkTask(j + ListingLine, !Failed);
        emit taskbarValue(j + 1);
        emit progressValue(0);
        Failed = !maintain(Options.boards[size_t(j)]);
    }
    MarkTask(j + ListingLine, !Failed);
}

bool RelayMaintenanceJob::maintain(const RelayBoards::Board& board) {
    // Looked up again now: the device may have been deleted, or given
    // another address, since the job started.
    const std::optional<RelayBoards::BusAddress> found =
        Options.lookup ? Options.lookup(board.key) : std::nullopt;
    if (!found)
        return false;
    const RelayBoards::BusAddress& address = *found;
    Link->processListenerMessages();

    // Read the pointer; the listener takes any value in place of the 00.
    Link->WaitFor = {address[0], address[1], address[2], LinkFrames::ReadAnswer, RelayBoards::PointerAddress,
                     0x01,       0x00};
    Link->EERead = 256;
    const Bytes read = LinkFrames::busCommand(address, 0x00, {RelayBoards::PointerAddress, 0x01});
    if (!Link->TrySendAndRespect(read, Bytes{}) || !RelayBoards::acceptsPointer(Link->EERead))
        return false;
    Pointer = Link->EERead;

    const Bytes steps[] = {
        writeByte(address, Pointer - 2, 0x00),
        writeByte(address, Pointer - 1, 0x00),
        writeByte(address, RelayBoards::PointerAddress, Pointer - 2),
    };
    int progress = 0;
    for (const Bytes& packet : steps) {
        emit progressValue(++progress);
        if (!Writer->TryWriteAndVerify(packet, false, -1, false))
            return false;
    }
    emit progressValue(++progress);
    // What the board makes of command 04 is its own affair: the outcome is not awaited.
    Link->TrySendAndRespect(LinkFrames::busCommand(address, WritePacket::EndOfProgramming, {}), Bytes{0x00});
    emit progressValue(BoardSteps);
    return true;
}
