/*
 * Keeps the job's TaskList and its window in step: each change to the list is followed by the
 * matching signal, and runRegistered turns exceptions from a job body into errorMessage.
 */
#include "link/session/LinkJob.h"

#include "link/session/LinkSession.h"

#include <exception>

void LinkJob::addTask(const QString& text) {
    Tasks.add(text);
    emit taskAdded(text);
}

void LinkJob::markTask(int index, bool done, const QString& note) {
    if (Tasks.mark(index, done, note))
        emit taskMarked(index, Tasks.state(index), Tasks.line(index).note);
    setCurrent(index + 1);
}

bool LinkJob::markConnection(bool made) {
    markTask(0, made);
    if (!made)
        setCurrent(0);
    return made;
}

void LinkJob::runRegistered(LinkSession& link, const std::function<void()>& body, const QString& unexpected) {
    // Declared before the try, so its destructor unregisters only after a catch has emitted its
    // message.
    const ListenerRegistration registration(link);
    try {
        body();
    } catch (const std::exception& e) {
        emit errorMessage(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        emit errorMessage(unexpected);
    }
}
