/*
 * Hands the bus messages the hub accepted to one subscriber. push() drops messages shorter than
 * MinLength, queues the rest while queueing is on, and emits arrived for each one it keeps. take()
 * sleeps on the wait condition until a message is queued or the deadline passes. One mutex guards
 * the queue and the queueing flag.
 */
#include "link/session/ListenerMailbox.h"

#include <QMutexLocker>

ListenerMailbox::ListenerMailbox(int minLength, int capacity, QObject* parent)
    : QObject(parent)
    , MinLength(minLength)
    , Capacity(capacity < 1 ? 1 : capacity) {}

void ListenerMailbox::setQueueing(bool on) {
    const QMutexLocker lock(&Mutex);
    Queueing = on;
    // Turning queueing off also drops what waits, so a later take() finds nothing queued from
    // before.
    if (!on)
        Queue.clear();
}

void ListenerMailbox::push(const Bytes& message) {
    if (int(message.size()) < MinLength)
        return;
    bool queued = false;
    {
        const QMutexLocker lock(&Mutex);
        if (Queueing) {
            // When the queue is full, the oldest message goes first: with capacity 3 and three
            // waiting, the fourth push drops the first.
            if (int(Queue.size()) >= Capacity)
                Queue.pop_front();
            Queue.push_back(message);
            queued = true;
        }
    }
    // Woken once the lock is free: woken under it, the taker would only wait
    // for the lock next.
    if (queued)
        NotEmpty.wakeAll();
    emit arrived(QByteArray(reinterpret_cast<const char*>(message.data()), qsizetype(message.size())));
}

std::optional<Bytes> ListenerMailbox::take(QDeadlineTimer deadline) {
    const QMutexLocker lock(&Mutex);
    // The loop rechecks after each wake, because a wait can also return on timeout or spuriously.
    while (Queue.empty()) {
        if (deadline.hasExpired())
            return std::nullopt;
        NotEmpty.wait(&Mutex, deadline);
    }
    Bytes message = std::move(Queue.front());
    Queue.pop_front();
    return message;
}

void ListenerMailbox::clear() {
    const QMutexLocker lock(&Mutex);
    Queue.clear();
}
