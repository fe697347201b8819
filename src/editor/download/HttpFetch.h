#pragma once

#include "editor/download/DownloadTimings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

// What one request of the definition download brought.
struct FetchResult {
    QByteArray Body;     // the whole body after a success without a sink; empty otherwise
    QString Error;       // the cause of a failure, empty after a success
    qint64 Received = 0; // body bytes of the answer taken, in memory or in the sink
    // The most bytes of the answer that stood in memory at one time, waiting
    // in the reply or on their way to the sink: with a sink, a small part of
    // the body whatever its length.
    qint64 PeakBuffered = 0;
    bool ok() const { return Error.isEmpty(); }
};

// One HTTP GET of the definition download, driven by the event loop of the
// thread that owns it (the GUI thread); nothing here blocks.
//
// Only http and https addresses are fetched, redirects included. The body
// of the answer is kept in memory, or written piece by piece to a sink as it
// arrives, so that a large one never stands whole in memory. A failure
// carries its real cause: no connection within the connect time, no data for
// the read time, no whole answer by the deadline, an HTTP error status, a
// body that ends before its declared length, a body larger than the caller's
// limit, a sink that cannot take it, or the network's own error. An error
// page is never handed on as a body.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRedirects = 5;
    // What the reply may hold before it stops reading from the network, and
    // the most bytes taken from it at once on their way to a sink.
    static constexpr qint64 ReadBufferSize = 256 * 1024;
    static constexpr qint64 ChunkSize = 64 * 1024;

    HttpFetch(QNetworkAccessManager& manager, const DownloadTimings& timings, QObject* parent = nullptr);
    // A request still under way is dropped without a `done`.
    ~HttpFetch() override;

    // Starts the GET of `url`; a body of more than `maxBytes`, or an answer
    // not complete after `deadline` (redirects included), fails. With a
    // `sink`, open for writing and owned by the caller, the body goes there
    // and not into the result. `done` follows exactly once, from the event
    // loop, also for an address that is refused at once.
    void start(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds deadline,
               QIODevice* sink = nullptr);

signals:
    void done(const FetchResult& result);

private:
    enum class Wait { Connect, Read };
    void arm(Wait wait);
    void fail(const QString& cause);
    void get(const QUrl& url);
    // Why a redirect to `target` is not followed; empty when it is.
    QString redirectRefusal(const QUrl& target) const;
    // The answer's body is the one asked for (not a redirect or an error page).
    bool isWantedAnswer() const;
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void finishWith(FetchResult result);

    QNetworkAccessManager& Manager;
    DownloadTimings Timings;
    QTimer Timer;
    QTimer Deadline;
    Wait Waiting = Wait::Connect;
    QNetworkReply* Reply = nullptr;
    QIODevice* Sink = nullptr;
    QUrl Current;
    QByteArray Body;
    qint64 Received = 0;
    qint64 PeakBuffered = 0;
    qint64 MaxBytes = 0;
    int Hops = 0;    // redirects followed
    QString Failure; // set when we end the request ourselves
};
