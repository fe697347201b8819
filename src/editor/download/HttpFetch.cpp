#include "editor/download/HttpFetch.h"

#include "editor/download/DownloadText.h"
#include "editor/download/FetchableUrl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpFetch::HttpFetch(QNetworkAccessManager& manager, const DownloadTimings& timings, QObject* parent)
    : QObject(parent)
    , Manager(manager)
    , Timings(timings) {
    Timer.setSingleShot(true);
    connect(&Timer, &QTimer::timeout, this, [this] {
        fail(Waiting == Wait::Connect
                 ? QStringLiteral("the server could not be reached within %1")
                       .arg(durationText(Timings.Connect))
                 : QStringLiteral("no data arrived for %1").arg(durationText(Timings.Read)));
    });
}

HttpFetch::~HttpFetch() {
    if (Reply) {
        Reply->disconnect(this);
        Reply->abort();
        delete Reply;
    }
}

void HttpFetch::start(const QUrl& url, qint64 maxBytes) {
    MaxBytes = maxBytes;
    Hops = 0;
    Failure.clear();
    if (!isFetchableUrl(url)) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] {
            finishWith({{}, QStringLiteral("only http and https addresses are downloaded")});
        });
        return;
    }
    get(url);
}

void HttpFetch::get(const QUrl& url) {
    Current = url;
    Body.clear();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, DownloadUserAgent);
    // The declared length must be the length of the body we read, so that a
    // cut-off body is seen.
    request.setRawHeader("Accept-Encoding", "identity");
    // Redirects are followed here, each hop vetted (onFinished).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(0); // our own timer tells connect and read waits apart

    Reply = Manager.get(request);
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
    const bool downgrade = Current.scheme().compare(u"https", Qt::CaseInsensitive) == 0 &&
                           target.scheme().compare(u"http", Qt::CaseInsensitive) == 0;
    if (!isFetchableUrl(target) || downgrade)
        return QStringLiteral("the server redirected to %1, which is not followed")
            .arg(target.toDisplayString());
    if (Hops >= MaxRedirects)
        return QStringLiteral("the server redirected more than %1 times").arg(MaxRedirects);
    return {};
}

void HttpFetch::onMetaData() {
    arm(Wait::Read);
    const QVariant length = Reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > MaxBytes)
        fail(QStringLiteral("the file is larger than %1").arg(sizeText(MaxBytes)));
    else if (length.isValid())
        Body.reserve(qsizetype(length.toLongLong())); // one buffer, not a growing one
}

void HttpFetch::onReadyRead() {
    arm(Wait::Read);
    Body += Reply->readAll();
    if (Body.size() > MaxBytes)
        fail(QStringLiteral("the file is larger than %1").arg(sizeText(MaxBytes)));
}

void HttpFetch::onFinished() {
    Timer.stop();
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
    if (!Failure.isEmpty()) {
        result.Error = Failure;
    } else if (status >= 300 && status < 400 && location.isValid()) {
        const QUrl target = Current.resolved(location.toUrl());
        result.Error = redirectRefusal(target);
        if (result.Error.isEmpty()) {
            ++Hops;
            get(target);
            return;
        }
    } else if (status >= 300) {
        result.Error = QStringLiteral("the server answered %1 %2").arg(status).arg(reason).trimmed();
    } else if (length.isValid() && Body.size() < length.toLongLong()) {
        result.Error = QStringLiteral("the connection closed after %1 of %2 bytes")
                           .arg(Body.size())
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
    Body.clear();
    emit done(result);
}
