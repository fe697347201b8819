#pragma once

// Threading contract: a RelayMaintenanceJob is made on the GUI thread and
// run() runs once, on a worker thread (or on the calling thread in tests),
// with the link session of that thread; only the session's StopProg is set
// from another thread while it runs. The job never touches a widget or the
// project: the boards are handed over as keys when the job is made, and each
// board's address is looked up through `lookup` (which must reach the
// project on its own thread) just before the board's turn. Its signals are
// emitted on the running thread; a window connects to them queued.
// Shut-down: set the link's StopProg, then wait for run() to return; every
// way out of run() gives the listener registration back.
#include "link/relays/RelayBoards.h"
#include "link/session/LinkJob.h"
#include "link/session/LinkTimings.h"
#include "link/session/VerifiedWrite.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class LinkSession;

struct RelayJobOptions {
    QString host;      // the connection device's address
    QString accessKey; // the key edit's text, read when the job connects
    LinkTimings timings;
    WriteTimings writeTimings;
    std::vector<RelayBoards::Board> boards; // taken when the job starts
    std::function<std::optional<RelayBoards::BusAddress>(RelayBoards::Key)> lookup;
};

// Moves every listed relay board's pointer (at FC) down by two onto two
// cleared bytes, each write verified, and reports every board with its old
// and new pointer.
class RelayMaintenanceJob : public LinkJob {
    Q_OBJECT
public:
    static constexpr int ConnectionLine = 0;
    static constexpr int ListingLine = 1;
    // The steps of one board that the progress bar counts.
    static constexpr int BoardSteps = 5;

    explicit RelayMaintenanceJob(RelayJobOptions options, QObject* parent = nullptr);
    ~RelayMaintenanceJob() override;

    // Runs the job over `link`, whose StopProg is the job's stop flag.
    void run(LinkSession& link);

    // The done mark of a board whose pointer moved from `pointer`: "F0->EE".
    static QString moveNote(int pointer);

private:
    bool stopped() const;
    // A board line's done mark names the pointer it moved.
    void MarkTask(int index, bool done);

    bool connectDevice();
    void listBoards();
    void boardLoop();
    bool maintain(const RelayBoards::Board& board);

    const RelayJobOptions Options;
    LinkSession* Link = nullptr;
    std::optional<VerifiedWrite> Writer;
    bool Failed = false;
    int Pointer = 0; // the last board's pointer as read
};
