/*
 * Runs each job on a new thread of its own against the worker's single session, and relays the
 * session's log lines and error messages to the worker's thread. start() replaces the finished
 * thread of the previous job. wait() and the destructor poll that thread while serving events, so
 * that a job blocked on a relayed error message can go on and end.
 */
#include "link/session/LinkWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

LinkWorker::LinkWorker(LinkSession::Variant variant, ListenerHub* hub, const LinkTimings& timings,
                       QObject* parent)
    : QObject(parent)
    , Session(std::make_unique<LinkSession>(variant, hub, timings)) {
    // Queued from the job's thread, direct when the session is set up on ours.
    connect(Session.get(), &LinkSession::logLine, this, &LinkWorker::logLine);
    connect(
        Session.get(), &LinkSession::errorMessage, this,
        [this](const QString& message) {
            // Emitted on the worker's own thread during set-up between jobs: a blocking queued
            // call from that same thread would deadlock, so the signal goes out directly.
            if (QThread::currentThread() == thread())
                emit errorMessage(message);
            else
                QMetaObject::invokeMethod(
                    this, [this, message] { emit errorMessage(message); }, Qt::BlockingQueuedConnection);
        },
        Qt::DirectConnection);
}

LinkWorker::~LinkWorker() {
    if (isRunning()) {
        requestStop();
        // Each round serves events for up to 100 ms, so a job waiting on errorMessage is answered
        // and can see the stop flag.
        while (!wait(100)) {
        }
    }
    Thread.reset();
}

bool LinkWorker::start(Job job) {
    if (isRunning())
        return false;
    Thread.reset(QThread::create([this, job = std::move(job)] { job(*Session); }));
    Thread->setObjectName(QStringLiteral("LinkWorker"));
    connect(Thread.get(), &QThread::finished, this, &LinkWorker::finished);
    Thread->start();
    return true;
}

bool LinkWorker::isRunning() const {
    return Thread && Thread->isRunning();
}

bool LinkWorker::wait(int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    while (isRunning()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Sleeps at most 10 ms for the thread to end before serving events again.
        Thread->wait(10);
    }
    QCoreApplication::processEvents(); // deliver what the job sent last
    return true;
}
