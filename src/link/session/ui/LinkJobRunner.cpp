#include "link/session/ui/LinkJobRunner.h"

#include "link/session/LinkJob.h"
#include "link/session/LinkWorker.h"
#include "link/session/ui/LinkJobDisplay.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

LinkJobRunner::LinkJobRunner(QWidget& window, QPushButton& button, const LinkJobDisplay& display,
                             ListenerHub* hub, Texts texts)
    : Window(window)
    , Button(button)
    , Display(display)
    , Hub(hub)
    , Captions(std::move(texts)) {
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
    if (!Worker) {
        Worker = std::make_unique<LinkWorker>(LinkSession::Variant::Full, Hub);
        Display.showLog(*Worker);
        connect(Worker.get(), &LinkWorker::errorMessage, this, &LinkJobRunner::showError);
        connect(Worker.get(), &LinkWorker::finished, this, &LinkJobRunner::jobEnded);
    }
    return *Worker;
}

LinkSession& LinkJobRunner::session() {
    return worker().session();
}

void LinkJobRunner::start(std::unique_ptr<LinkJob> job, std::function<void(LinkSession&)> body) {
    if (Running || !job)
        return;
    LinkWorker& w = worker();
    Running = true;
    showButton(true);
    Window.setCursor(Qt::BusyCursor);
    Job = std::move(job);
    Display.begin(*Job);
    connect(Job.get(), &LinkJob::connected, this, &LinkJobRunner::addressWorked);
    connect(Job.get(), &LinkJob::errorMessage, this, &LinkJobRunner::showError);
    w.start(std::move(body));
}

void LinkJobRunner::requestStop() {
    if (Running)
        Worker->requestStop();
}

void LinkJobRunner::showError(const QString& message) {
    if (ShowError)
        ShowError(message);
    else
        QMessageBox::critical(&Window, QStringLiteral("Error"), message);
}

void LinkJobRunner::showButton(bool running) {
    Button.setText(running ? Captions.stopCaption : Captions.startCaption);
    const QString hint = running ? Captions.stopHint : Captions.startHint;
    Button.setToolTip(hint);
    emit buttonHintChanged(hint);
}

void LinkJobRunner::jobEnded() {
    Worker->wait(-1);
    Job.reset();
    Running = false;
    showButton(false);
    Display.end();
    Window.unsetCursor();
    emit ended();
}
