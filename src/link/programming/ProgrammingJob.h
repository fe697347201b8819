#pragma once

// Threading contract: a ProgrammingJob is made on the GUI thread and run()
// runs once, on a worker thread (or on the calling thread in tests), with the
// link session of that thread; only the session's StopProg is set from
// another thread while it runs. The job never touches a widget: it reports
// task lines, log lines, progress and messages through its signals, which a
// window connects to queued. Nor does it touch the project from its own
// thread: it works on a copy (JobProject) taken on the project's thread, at
// the start and again after the event lists were compiled there, and its
// results (byte states, the modified flag) reach the project queued.
// Shut-down: set the link's StopProg, then wait for run() to return; every way out of
// run() ends the listener registration and runs the closing steps.
#include "common/Bytes.h"
#include "link/session/JobProject.h"
#include "link/session/LinkJob.h"
#include "link/session/LinkTimings.h"
#include "link/session/VerifiedWrite.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class LinkSession;
class Project;

struct ProgrammingOptions {
    int programmer = -1;       // the Programmer map's value of the chosen item
    bool onlySelected = false; // "Only program selected device."
    bool onlyChanges = true;   // "Only program changes."
    // The devices below the main window's selected node; nothing when no node
    // is selected.
    std::optional<std::vector<bool>> selection;
    QStringList nodeTexts; // per device index: the text of its tree node
    QString host;          // the programmer's address
    QString accessKey;     // the key edit's text, read when the job connects
    LinkTimings timings;
    WriteTimings writeTimings;
    // Compiles every device's event lists into its image and returns why it
    // could not (empty when it did); called on the project's thread while
    // the job waits.
    std::function<QString()> compileEvents;
};

class ProgrammingJob : public LinkJob {
    Q_OBJECT
public:
    // Task lines of every job.
    static constexpr int ConnectionLine = 0;
    static constexpr int PreparingLine = 1;
    static constexpr int ListingLine = 2;

    ProgrammingJob(Project& project, ProgrammingOptions options, QObject* parent = nullptr);
    ~ProgrammingJob() override;

    // Runs the job over `link`, whose StopProg is the job's stop flag. The
    // file-transfer choices send nothing on it.
    void run(LinkSession& link);

    const QStringList& script() const { return Script; }

private:
    struct Entry {
        int device = -1;
        int count = 0;
        bool programmable = true;
    };

    bool isFileTransfer() const;
    bool isBootlyn() const;
    bool isManual() const;
    bool stopped() const;

    void MarkTask(int index, bool done) { markTask(index, done); }

    bool NeedsWrite(quint8 state) const;
    int CountBytesToWrite(int device, bool* freeArea) const;
    QString nodeText(int device) const;

    bool connectProgrammer();
    bool prepareData();
    void listDevices();
    void deviceLoop();
    bool addressStep(int device);
    bool readBackId(int device);
    bool dataPhase(int device);
    bool sendPacket(int device, const Bytes& packet);
    void endOfDevice(int device);
    void closeLink();
    void finishOutputs();
    void setAddressInSync(int device);

    Project& Proj;
    JobProject Devices; // the job's copy of the project
    const ProgrammingOptions Options;
    LinkSession* Link = nullptr;
    std::optional<VerifiedWrite> Writer;
    QStringList Script;
    std::vector<Entry> Entries;
    QString OutputFolder;

    int ProgrammerBufferSize = 35;
    bool CanSetAddress = true;
    bool Direct = false;
    bool ProgrammerProgrammed = false;
    bool Failed = false;
    bool ZeroingBeforWrite = false;
    int Progress = 0;
};
