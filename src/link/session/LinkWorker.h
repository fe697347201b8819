#pragma once

// Threading contract: a LinkWorker is created, used and destroyed on the GUI
// thread. start() runs one job at a time on the worker's own thread; the job
// gets the worker's LinkSession and is the only code that touches it while it
// runs (blocking sockets, waits). requestStop() may be called at any time and
// sets the session's StopProg, which the job sees between its steps. The
// worker's signals are delivered on the GUI thread: logLine queued;
// errorMessage blocking, so the job waits until the window has shown the
// message (as the link always has); finished once the job has returned.
// Shut-down: the destructor sets the stop flag and waits for the job, serving
// the GUI thread's events meanwhile so that a job blocked on errorMessage can
// go on; the session goes last.
#include "link/session/LinkSession.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

class LinkWorker : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void(LinkSession&)>;

    LinkWorker(LinkSession::Variant variant, ListenerHub* hub, const LinkTimings& timings = {},
               QObject* parent = nullptr);
    ~LinkWorker() override;

    // Set-up between jobs (GUI thread, while no job runs).
    LinkSession& session() { return *Session; }

    // Runs `job` on the worker thread; false when a job is still running.
    bool start(Job job);
    void requestStop() { Session->requestStop(); }
    bool isRunning() const;
    // Waits for the running job, serving the calling thread's events meanwhile.
    bool wait(int milliseconds);

signals:
    void logLine(const QString& line);
    void errorMessage(const QString& message);
    void finished();

private:
    std::unique_ptr<LinkSession> Session;
    std::unique_ptr<QThread> Thread;
};
