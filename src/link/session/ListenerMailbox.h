#pragma once

// Threading contract: push() is called on the listener hub's thread; take(),
// clear() and setQueueing() on the thread of the one job that owns the
// mailbox. `arrived` is emitted on the hub's thread, so a window connected to
// it receives the message queued on its own thread. All members are guarded
// by one mutex; take() sleeps on a wait condition and never spins.
#include "common/Bytes.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <deque>
#include <optional>

// The receiving end of the listener hand-off for one subscriber (a job's
// link session or the bus monitor): the bus messages the hub accepted for it,
// in the order they arrived.
class ListenerMailbox : public QObject {
    Q_OBJECT
public:
    // Messages shorter than minLength are not handed over; at most capacity
    // messages wait, the oldest going first when more arrive.
    ListenerMailbox(int minLength, int capacity, QObject* parent = nullptr);

    int minLength() const { return MinLength; }
    // A subscriber that only listens to `arrived` (the bus monitor) keeps no queue.
    void setQueueing(bool on);

    void push(const Bytes& message);
    // The oldest waiting message, waiting for one until the deadline.
    std::optional<Bytes> take(QDeadlineTimer deadline);
    void clear();

signals:
    void arrived(const QByteArray& message);

private:
    const int MinLength;
    const int Capacity;
    mutable QMutex Mutex;
    QWaitCondition NotEmpty;
    std::deque<Bytes> Queue;
    bool Queueing = true;
};
