#pragma once

// Threading contract: a ListenerHub is created and destroyed on one thread (the
// GUI thread in the program). It owns a thread of its own, started by the
// first subscription, on which its server sockets and every accepted
// connection live; nothing else touches them (before that thread starts, the
// calls below run on their caller's thread, one at a time). That
// thread waits on the sockets itself (no event loop): a message is handed
// over as soon as it has ended, at the cost of no more than the system calls
// that receiving it takes. activate(), deactivate(), setTimings(),
// isListening(), boundAddress() and lastError() may be called from any thread
// except the hub's own: they run on the hub's thread and return when it is
// done, so a job knows that the listener is up before its next request.
// Messages go to the subscribed mailboxes (ListenerMailbox::push on the hub's
// thread, so a slot connected directly to `arrived` runs there and must not
// call the hub). Shut-down: the destructor closes the servers and every
// connection on the hub's thread, then ends that thread and waits for it.
#include "link/session/LinkTimings.h"

#include <QHostAddress>
#include <QString>

#include <memory>
#include <mutex>

class ListenerMailbox;
class ListenerServer;
class QThread;

// The program's own listener on port 3187, one for the whole program: the
// connection device opens connections to it for its bus messages. Every tool
// that carries a link (a programming or relay job, the bus monitor)
// subscribes while it is registered with a connection device; every message
// goes to every current subscriber of the device it came from, in the order
// the messages began. The hub listens on each local address that a
// subscriber needs, from the first subscription that needs it to the last
// that ends, so one subscriber never stops another's server.
// A connection is served only when it comes from the connection device that
// a subscriber registered with; at most ListenerMaxConnections are open, and
// when all are, the one that has been idle longest makes way (while every one
// is receiving a message, new ones wait their turn); anything else is closed
// unread. A message ends when the peer closes or when no byte has
// come for ReplyGap, as a reply does, and is handed over at once; it never
// takes longer than TCPTimeOut, and one longer than LinkMaxBytes is dropped.
// A connection that brings no byte for TCPTimeOut, the read time-out, is
// closed: a connection device whose first bytes are held up on the network
// (or by a busy machine) still has that long to send its message.
class ListenerHub {
public:
    explicit ListenerHub(const LinkTimings& timings = {}, quint16 port = LinkPort);
    ~ListenerHub();
    ListenerHub(const ListenerHub&) = delete;
    ListenerHub& operator=(const ListenerHub&) = delete;

    // Subscribes `mailbox` to the messages that come from `connectionDevice`
    // and makes sure the hub listens on `bindAddress` (a new registration of
    // the same mailbox replaces its old one, address and all). False when the
    // address cannot be bound; lastError() then says why.
    bool activate(const std::shared_ptr<ListenerMailbox>& mailbox, const QHostAddress& bindAddress,
                  const QHostAddress& connectionDevice);
    // Unsubscribes; the hub stops listening on an address that no subscriber
    // needs any more.
    void deactivate(const std::shared_ptr<ListenerMailbox>& mailbox);

    // The read time-out and connection limit of the connections accepted
    // from now on (the settings changed).
    void setTimings(const LinkTimings& timings);

    bool isListening() const;
    // The address the newest subscription listens on; null when none.
    QHostAddress boundAddress() const;
    quint16 port() const { return Port; }
    QString lastError() const;

private:
    // Runs `f` on the hub's thread, starting it when `starts`; until it has
    // started, `f` runs on the calling thread instead.
    template <typename F> auto onHubThread(F&& f, bool starts = false) const;

    const quint16 Port;
    std::unique_ptr<ListenerServer> Server; // used on Thread only, deleted after it has ended
    std::unique_ptr<QThread> Thread;
    mutable std::mutex StartMutex;
    mutable bool Started = false; // guarded by StartMutex
};
