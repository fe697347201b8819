/*
 * Runs one GET on the owning thread's event loop, following redirects itself and reporting through
 * `done`. `start` resets the state of the whole request and starts the overall deadline, `get`
 * sends each hop and arms the connect wait, and the reply's signals re-arm the read wait, hold the
 * answer to the byte limit and route the body to memory or the sink. `onFinished` either sends the
 * next hop or builds the result. A failure of our own goes through `fail`, which keeps the first
 * cause and aborts the reply, so that it too comes back through `onFinished`.
 */
#include "editor/download/HttpFetch.h"

#include "editor/download/DownloadText.h"
#include "editor/download/FetchableUrl.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

HttpFetch::HttpFetch(QNetworkAccessManager& manager, const DownloadTimings& timings, QObject* parent)
    : QObject(parent)
    , Manager(manager)
    , Timings(timings) {
    Timer.setSingleShot(true);
    // One timer serves both idle waits; Waiting tells which one ran out, so the cause names the
    // connect time before the request is sent and the read time after it.
    connect(&Timer, &QTimer::timeout, this, [this] {
        fail(Waiting == Wait::Connect
                 ? QStringLiteral("the server could not be reached within %1")
                       .arg(durationText(Timings.Connect))
                 : QStringLiteral("no data arrived for %1").arg(durationText(Timings.Read)));
    });
    Deadline.setSingleShot(true);
    Deadline.setTimerType(Qt::PreciseTimer); // a coarse one may end half a minute early
    connect(&Deadline, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the download did not end within %1")
                 .arg(durationText(std::chrono::milliseconds(Deadline.interval()))));
    });
}

HttpFetch::~HttpFetch() {
    // Disconnecting before the abort keeps the reply's finished signal from reaching onFinished,
    // so a dropped request emits no done.
    if (Reply) {
        Reply->disconnect(this);
        Reply->abort();
        delete Reply;
    }
}

void HttpFetch::start(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds deadline, QIODevice* sink) {
    MaxBytes = maxBytes;
    Sink = sink;
    // Hops and PeakBuffered span every hop of one start, so they are reset here and not in get.
    Hops = 0;
    PeakBuffered = 0;
    Failure.clear();
    if (!isFetchableUrl(url)) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] {
            finishWith({{}, QStringLiteral("only http and https addresses are downloaded")});
        });
        return;
    }
    // Started once per start and not by redirects, so every hop shares the one deadline.
    Deadline.start(deadline);
    get(url);
}

void HttpFetch::get(const QUrl& url) {
    Current = url;
    // Body and Received restart with each hop, so the byte limit applies to each answer on its own
    // and a redirect's page leaves nothing in the final body.
    Body.clear();
    Received = 0;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, DownloadUserAgent);
    // The declared length must be the length of the body we read, so that a
    // cut-off body is seen.
    request.setRawHeader("Accept-Encoding", "identity");
    // Redirects are followed here, each hop vetted (onFinished).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(0); // our own timers tell the waits apart

    Reply = Manager.get(request);
    // Without a bound the reply would keep whatever the network brings
    // until it is read.
    Reply->setReadBufferSize(ReadBufferSize);
    // Once the request is out the wait becomes a read wait, which is how an unreachable server and
    // a silent one are told apart.
    connect(Reply, &QNetworkReply::requestSent, this, [this] { arm(Wait::Read); });
    connect(Reply, &QNetworkReply::metaDataChanged, this, &HttpFetch::onMetaData);
    connect(Reply, &QNetworkReply::readyRead, this, &HttpFetch::onReadyRead);
    connect(Reply, &QNetworkReply::finished, this, &HttpFetch::onFinished);
    arm(Wait::Connect);
}

void HttpFetch::arm(Wait wait) {
    Waiting = wait;
    Timer.start(wait == Wait::Connect ? Timings.Connect : Timings.Read);
}

void HttpFetch::fail(const QString& cause) {
    if (Failure.isEmpty())
        Failure = cause;
    if (Reply)
        Reply->abort(); // finished follows at once
}

QString HttpFetch::redirectRefusal(const QUrl& target) const {
    // An https address that redirects to plain http is refused, as is any target isFetchableUrl
    // rejects; the count is checked after that, so with MaxRedirects 5 the sixth redirect is
    // refused.
    const bool downgrade = Current.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
                           target.scheme().compare(u"http", Qt::CaseInsensitive) == 0;
    if (!isFetchableUrl(target) || downgrade)
        return QStringLiteral("the server redirected to %1, which is not followed")
            .arg(target.toDisplayString());
    if (Hops >= MaxRedirects)
        return QStringLiteral("the server redirected more than %1 times").arg(MaxRedirects);
    return {};
}

bool HttpFetch::isWantedAnswer() const {
    const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 200 && status < 300;
}

void HttpFetch::onMetaData() {
    arm(Wait::Read);
    const QVariant length = Reply->header(QNetworkRequest::ContentLengthHeader);
    // A declared length above the limit fails before any body is read; one within it, for a wanted
    // answer kept in memory, reserves the body at once.
    if (length.isValid() && length.toLongLong() > MaxBytes)
        fail(QStringLiteral("the file is larger than %1").arg(sizeText(MaxBytes)));
    else if (length.isValid() && !Sink && isWantedAnswer())
        Body.reserve(qsizetype(length.toLongLong())); // one buffer, not a growing one
}

void HttpFetch::onReadyRead() {
    arm(Wait::Read);
    // Taken before this drain, when the reply holds the most it will hold, a bound set by
    // ReadBufferSize in get.
    PeakBuffered = std::max(PeakBuffered, Reply->bytesAvailable());
    // The pages of redirects and errors are read and dropped: only their
    // status matters, and they too are held to the limit.
    const bool wanted = isWantedAnswer();
    char chunk[ChunkSize];
    // Drains the reply in ChunkSize pieces until it is empty or a failure is recorded; Received
    // counts the bytes of dropped pages too, so an oversized error page fails as well.
    while (Failure.isEmpty()) {
        const qint64 got = Reply->read(chunk, ChunkSize);
        if (got <= 0)
            break;
        Received += got;
        if (Received > MaxBytes) {
            fail(QStringLiteral("the file is larger than %1").arg(sizeText(MaxBytes)));
            break;
        }
        if (!wanted)
            continue;
        if (!Sink)
            Body.append(chunk, got);
        else if (Sink->write(chunk, got) != got)
            fail(QStringLiteral("the download cannot be stored (%1)").arg(Sink->errorString()));
    }
    if (!Sink)
        PeakBuffered = std::max(PeakBuffered, qint64(Body.size()));
}

void HttpFetch::onFinished() {
    Timer.stop();
    // What still waits in the reply is drained first, so that Received is final before it is
    // compared with the declared length.
    if (Failure.isEmpty() && Reply->bytesAvailable() > 0)
        onReadyRead();
    const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = Reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const QVariant length = Reply->header(QNetworkRequest::ContentLengthHeader);
    const QVariant location = Reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    const QNetworkReply::NetworkError error = Reply->error();
    const QString errorText = Reply->errorString();
    Reply->disconnect(this);
    Reply->deleteLater();
    Reply = nullptr;

    FetchResult result;
    result.Received = Received;
    // The order decides which cause wins: our own failure, then a redirect, then an HTTP error
    // status, then a short body, then a network error, then no status at all; only a 2xx answer
    // with its whole body is a success.
    if (!Failure.isEmpty()) {
        result.Error = Failure;
    } else if (status >= 300 && status < 400 && location.isValid()) {
        // A relative Location is resolved against the address of this hop; a followed redirect
        // returns here without done, which comes from the last hop.
        const QUrl target = Current.resolved(location.toUrl());
        result.Error = redirectRefusal(target);
        if (result.Error.isEmpty()) {
            ++Hops;
            get(target);
            return;
        }
    } else if (status >= 300) {
        result.Error = QStringLiteral("the server answered %1 %2").arg(status).arg(reason).trimmed();
    } else if (length.isValid() && Received < length.toLongLong()) {
        result.Error = QStringLiteral("the connection closed after %1 of %2 bytes")
                           .arg(Received)
                           .arg(length.toLongLong());
    } else if (error != QNetworkReply::NoError) {
        result.Error = errorText;
    } else if (status < 200) {
        result.Error = QStringLiteral("the server gave no HTTP answer");
    } else {
        result.Body = std::move(Body);
    }
    finishWith(std::move(result));
}

void HttpFetch::finishWith(FetchResult result) {
    Deadline.stop();
    Body.clear();
    result.PeakBuffered = PeakBuffered;
    emit done(result);
}
