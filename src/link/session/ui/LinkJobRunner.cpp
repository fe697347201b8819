/*
 * Runs one job at a time on a LinkWorker that is made on first use. start() sets the running flag,
 * switches the button to its stop caption, shows the busy cursor, feeds the displays and hands the
 * body to the worker. The worker's finished signal leads to jobEnded(). jobEnded() waits for the
 * worker, releases the job, and restores the button, bars and cursor.
 */
#include "link/session/ui/LinkJobRunner.h"

#include "link/session/LinkJob.h"
#include "link/session/LinkWorker.h"
#include "link/session/ui/LinkJobDisplay.h"

#include <QPushButton>
#include <QWidget>

LinkJobRunner::LinkJobRunner(QWidget& window, QPushButton& button, const LinkJobDisplay& display,
                             ListenerHub* hub, Texts texts, Presenter showError)
    : Window(window)
    , Button(button)
    , Display(display)
    , Hub(hub)
    , Captions(std::move(texts))
    , ShowError(std::move(showError)) {
    // The button begins with its start caption and hint.
    showButton(false);
}

LinkJobRunner::~LinkJobRunner() {
    // Nothing the job still reports reaches a window that is going.
    if (Job)
        Job->disconnect(this);
    if (Worker)
        Worker->disconnect(this);
    Worker.reset();
}

LinkWorker& LinkJobRunner::worker() {
    // Made once, so session() can set the link up before any start, and the log, error and
    // finished connections are made only once.
    if (!Worker) {
        Worker = std::make_unique<LinkWorker>(LinkSession::Variant::Full, Hub);
        Display.showLog(*Worker);
        connect(Worker.get(), &LinkWorker::errorMessage, this, [this](const QString& m) { ShowError(m); });
        connect(Worker.get(), &LinkWorker::finished, this, &LinkJobRunner::jobEnded);
    }
    return *Worker;
}

LinkSession& LinkJobRunner::session() {
    return worker().session();
}

void LinkJobRunner::start(std::unique_ptr<LinkJob> job, std::function<void(LinkSession&)> body) {
    // A start while a job runs, or with a null job, is ignored.
    if (Running || !job)
        return;
    // The worker exists before Running is set, so requestStop() always finds one.
    LinkWorker& w = worker();
    Running = true;
    showButton(true);
    Window.setCursor(Qt::BusyCursor);
    Job = std::move(job);
    Display.begin(*Job);
    connect(Job.get(), &LinkJob::connected, this, &LinkJobRunner::addressWorked);
    connect(Job.get(), &LinkJob::errorMessage, this, [this](const QString& m) { ShowError(m); });
    w.start(std::move(body));
}

void LinkJobRunner::requestStop() {
    if (Running)
        Worker->requestStop();
}

void LinkJobRunner::showButton(bool running) {
    Button.setText(running ? Captions.stopCaption : Captions.startCaption);
    const QString hint = running ? Captions.stopHint : Captions.startHint;
    Button.setToolTip(hint);
    emit buttonHintChanged(hint);
}

void LinkJobRunner::jobEnded() {
    // The worker is waited for before the job is released, so the job is not destroyed while the
    // worker may still use it.
    Worker->wait(-1);
    Job.reset();
    Running = false;
    showButton(false);
    Display.end();
    Window.unsetCursor();
    emit ended();
}
