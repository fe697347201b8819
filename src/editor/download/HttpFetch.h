#pragma once

#include "editor/download/DownloadTimings.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// What one request of the definition download brought.
struct FetchResult {
    QByteArray Body; // the whole body after a success, empty after a failure
    QString Error;   // the cause of a failure, empty after a success
    bool ok() const { return Error.isEmpty(); }
};

// One HTTP GET of the definition download, driven by the event loop of the
// thread that owns it (the GUI thread); nothing here blocks.
//
// Only http and https addresses are fetched, redirects included. A failure
// carries its real cause: no connection within the connect time, no data for
// the read time, an HTTP error status, a body that ends before its declared
// length, a body larger than the caller's limit, or the network's own error.
// An error page is never handed on as a body.
class HttpFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRedirects = 5;

    HttpFetch(QNetworkAccessManager& manager, const DownloadTimings& timings, QObject* parent = nullptr);
    // A request still under way is dropped without a `done`.
    ~HttpFetch() override;

    // Starts the GET of `url`; a body of more than `maxBytes` fails. `done`
    // follows exactly once, from the event loop, also for an address that is
    // refused at once.
    void start(const QUrl& url, qint64 maxBytes);

signals:
    void done(const FetchResult& result);

private:
    enum class Wait { Connect, Read };
    void arm(Wait wait);
    void fail(const QString& cause);
    void get(const QUrl& url);
    // Why a redirect to `target` is not followed; empty when it is.
    QString redirectRefusal(const QUrl& target) const;
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void finishWith(FetchResult result);

    QNetworkAccessManager& Manager;
    DownloadTimings Timings;
    QTimer Timer;
    Wait Waiting = Wait::Connect;
    QNetworkReply* Reply = nullptr;
    QUrl Current;
    QByteArray Body;
    qint64 MaxBytes = 0;
    int Hops = 0;    // redirects followed
    QString Failure; // set when we end the request ourselves
};
