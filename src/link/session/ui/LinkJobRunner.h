#pragma once

// Threading contract: a LinkJobRunner is made, used and destroyed on the GUI
// thread, like the window it serves. The job runs on its LinkWorker's thread
// (see LinkWorker); what the job reports reaches the window's displays and
// this runner queued, and the worker's messages block the job until they
// have been shown. Shut-down: the destructor cuts the job and the worker off
// from the window, then the worker stops the job and waits for it (serving
// the GUI thread's events meanwhile), and the job goes last.
#include "link/session/LinkSession.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class LinkJob;
class LinkJobDisplay;
class LinkWorker;
class ListenerHub;
class QPushButton;
class QWidget;

// Runs the jobs on the link of one window (the programming dialog, the relays
// tool): one job at a time, started and stopped with the window's start
// button, whose caption and hint say which it does; the busy cursor over the
// window while a job runs; the job's task list, progress and log on the
// window's displays; its messages for the user through the window's presenter.
class LinkJobRunner : public QObject {
    Q_OBJECT
public:
    struct Texts {
        QString startCaption;
        QString startHint;
        QString stopCaption;
        QString stopHint;
    };
    using Presenter = std::function<void(const QString&)>;

    // `window`, `button` and `display` must outlive the runner; its jobs use
    // `hub` for their listener, and their messages go to `showError`.
    LinkJobRunner(QWidget& window, QPushButton& button, const LinkJobDisplay& display, ListenerHub* hub,
                  Texts texts, Presenter showError);
    ~LinkJobRunner() override;

    bool isRunning() const { return Running; }
    // The worker's link, for its set-up before a start (no job runs then).
    LinkSession& session();

    // Runs `job` on the worker: `Job::run(LinkSession&)` with the worker's link.
    template <typename Job> void start(std::unique_ptr<Job> job) {
        Job* running = job.get();
        start(std::move(job), [running](LinkSession& link) { running->run(link); });
    }
    void start(std::unique_ptr<LinkJob> job, std::function<void(LinkSession&)> body);
    // Asks the running job to stop at its next step.
    void requestStop();

signals:
    // The button's hint changed with its caption (it is also its tool tip).
    void buttonHintChanged(const QString& text);
    // The connection device answered at this address: it may be offered next time.
    void addressWorked(const QString& host);
    // The job has ended, the worker is idle and the button starts again.
    void ended();

private:
    void showButton(bool running);
    void jobEnded();
    LinkWorker& worker();

    QWidget& Window;
    QPushButton& Button;
    const LinkJobDisplay& Display;
    ListenerHub* Hub;
    const Texts Captions;
    const Presenter ShowError;
    bool Running = false;
    // Destroyed in reverse: the worker (and its link) before the job it runs.
    std::unique_ptr<LinkJob> Job;
    std::unique_ptr<LinkWorker> Worker;
};
