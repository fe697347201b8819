#include "editor/download/HttpFetch.h"

#include "support/LocalHttpServer.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

DownloadTimings shortTimings() {
    DownloadTimings t;
    t.Connect = 300ms;
    t.Read = 300ms;
    return t;
}

// Runs one fetch to its end, into memory or into `sink`.
FetchResult fetch(const QUrl& url, qint64 maxBytes = 1 << 20, std::chrono::milliseconds deadline = 60s,
                  QIODevice* sink = nullptr, const DownloadTimings& timings = shortTimings()) {
    QNetworkAccessManager manager;
    HttpFetch request(manager, timings);
    std::optional<FetchResult> result;
    QObject::connect(&request, &HttpFetch::done, [&](const FetchResult& r) { result = r; });
    request.start(url, maxBytes, deadline, sink);
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 90000)) << url.toString().toStdString();
    return result.value_or(FetchResult{{}, QStringLiteral("no result")});
}

} // namespace

TEST(HttpFetch, BringsTheBodyAndNamesTheProgram) {
    LocalHttpServer server;
    server.serve(QStringLiteral("/list.ovx"), "Dimmer4,120,0,http://a.test/d.zip\r\n");
    server.redirect(QStringLiteral("/moved.ovx"), server.url(QStringLiteral("/list.ovx")).toEncoded());

    for (const char* path : {"/list.ovx", "/moved.ovx"}) {
        const FetchResult r = fetch(server.url(QLatin1String(path)));
        EXPECT_TRUE(r.ok()) << path << ": " << r.Error.toStdString();
        EXPECT_EQ(r.Body, QByteArray("Dimmer4,120,0,http://a.test/d.zip\r\n")) << path;
    }
    EXPECT_EQ(server.lastUserAgent(), QByteArray("Tessivo Ovira Device Downloader"));
    EXPECT_EQ(server.hits(QStringLiteral("/list.ovx")), 2);
}

TEST(HttpFetch, FailuresCarryTheirCauseAndNoBody) {
    LocalHttpServer server;
    const QByteArray body(4000, 'z');
    HttpRoute error;
    error.Status = 500;
    error.Reason = "Internal Server Error";
    error.Body = "<html>oops</html>";
    server.route(QStringLiteral("/error"), error);
    HttpRoute cut;
    cut.Body = body;
    cut.Answer = HttpRoute::Mode::Truncated;
    cut.CutAt = 1000;
    server.route(QStringLiteral("/cut"), cut);
    HttpRoute stall = cut;
    stall.Answer = HttpRoute::Mode::Stall;
    server.route(QStringLiteral("/stall"), stall);
    HttpRoute silent;
    silent.Answer = HttpRoute::Mode::Silent;
    server.route(QStringLiteral("/silent"), silent);
    server.serve(QStringLiteral("/big"), body);
    server.redirect(QStringLiteral("/to-file"), "file:///etc/passwd");
    server.redirect(QStringLiteral("/loop"), server.url(QStringLiteral("/loop")).toEncoded());

    struct Case {
        QUrl url;
        qint64 maxBytes;
        const char* cause;
    };
    const Case cases[] = {
        {server.url(QStringLiteral("/missing")), 1 << 20, "the server answered 404 Not Found"},
        {server.url(QStringLiteral("/error")), 1 << 20, "the server answered 500 Internal Server Error"},
        {server.url(QStringLiteral("/cut")), 1 << 20, "the connection closed after 1000 of 4000 bytes"},
        {server.url(QStringLiteral("/stall")), 1 << 20, "no data arrived for 300 ms"},
        {server.url(QStringLiteral("/silent")), 1 << 20, "no data arrived for 300 ms"},
        {server.url(QStringLiteral("/big")), 3999, "the file is larger than 3.9 KB"},
        {server.url(QStringLiteral("/to-file")), 1 << 20, "redirected to file:///etc/passwd"},
        {server.url(QStringLiteral("/loop")), 1 << 20, "the server redirected more than 5 times"},
        {QUrl(QStringLiteral("ftp://127.0.0.1/list.ovx")), 1 << 20, "only http and https"},
        {QUrl(QStringLiteral("file:///etc/passwd")), 1 << 20, "only http and https"},
        {QUrl(QStringLiteral("list.ovx")), 1 << 20, "only http and https"},
    };
    for (const Case& c : cases) {
        const FetchResult r = fetch(c.url, c.maxBytes);
        EXPECT_FALSE(r.ok()) << c.url.toString().toStdString();
        EXPECT_TRUE(r.Error.contains(QLatin1String(c.cause)))
            << c.url.toString().toStdString() << ": " << r.Error.toStdString();
        EXPECT_TRUE(r.Body.isEmpty()) << c.url.toString().toStdString();
    }
}

TEST(HttpFetch, AServerThatTakesNoConnectionTimesOut) {
    // A listening socket whose queue of unaccepted connections is full:
    // the kernel drops further connection attempts, as an unreachable host
    // would.
    QTcpServer full;
    full.setListenBacklogSize(0);
    ASSERT_TRUE(full.listen(QHostAddress(QHostAddress::LocalHost), 0));
    full.pauseAccepting();
    std::vector<std::unique_ptr<QTcpSocket>> queued;
    for (int i = 0; i < 16; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), full.serverPort());
        const bool connected = socket->waitForConnected(200);
        queued.push_back(std::move(socket));
        if (!connected)
            break;
    }
    ASSERT_NE(queued.back()->state(), QAbstractSocket::ConnectedState) << "the queue never filled";

    const FetchResult r = fetch(QUrl(QStringLiteral("http://127.0.0.1:%1/list.ovx").arg(full.serverPort())));
    EXPECT_TRUE(r.Error.contains(QLatin1String("the server could not be reached within 300 ms")))
        << r.Error.toStdString();
}

// A body without a declared length goes to the sink piece by piece: only a
// small part of it ever stands in memory, and the limit holds without a
// length to check it against.
TEST(HttpFetch, ABodyWithoutLengthStreamsIntoTheSinkWithinItsLimit) {
    LocalHttpServer server;
    QByteArray body(24 * 1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 + i / 4096);
    // The server sends no more than a window ahead of what has reached the
    // sink, so that what the fetch holds at once does not depend on how
    // fast this thread drains it; a fetch that kept the body instead of
    // passing it on would stall at the window.
    QTemporaryFile whole;
    ASSERT_TRUE(whole.open());
    QTemporaryFile limited;
    ASSERT_TRUE(limited.open());
    QFile* sink = &whole;
    HttpRoute unsized;
    unsized.Body = body;
    unsized.DeclareLength = false;
    unsized.Answer = HttpRoute::Mode::Paced;
    unsized.Consumed = [&sink] {
        return sink->pos();
    };
    server.route(QStringLiteral("/unsized.zip"), unsized);
    const qint64 held = unsized.Window + unsized.Piece;

    const FetchResult ok = fetch(server.url(QStringLiteral("/unsized.zip")), body.size(), 60s, &whole);
    EXPECT_TRUE(ok.ok()) << ok.Error.toStdString();
    EXPECT_TRUE(ok.Body.isEmpty());
    EXPECT_EQ(ok.Received, body.size());
    EXPECT_GT(ok.PeakBuffered, 0);
    EXPECT_LE(ok.PeakBuffered, held);
    whole.flush();
    whole.seek(0);
    EXPECT_TRUE(whole.readAll() == body);

    sink = &limited;
    const qint64 limit = 2 * 1024 * 1024;
    const FetchResult over = fetch(server.url(QStringLiteral("/unsized.zip")), limit, 60s, &limited);
    EXPECT_EQ(over.Error, QStringLiteral("the file is larger than 2 MB"));
    // Stopped at the limit, not at the end of the body.
    EXPECT_GT(over.Received, limit);
    EXPECT_LE(over.Received, limit + HttpFetch::ChunkSize);
    EXPECT_LE(limited.size(), limit);
    EXPECT_LE(over.PeakBuffered, held);
}

// A server that sends a byte now and then, never quiet for the read time,
// is ended by the request's deadline.
TEST(HttpFetch, ATricklingServerIsEndedByTheDeadline) {
    LocalHttpServer server;
    HttpRoute trickle;
    trickle.Body = QByteArray(100000, 'z');
    trickle.Answer = HttpRoute::Mode::Trickle;
    trickle.TrickleMs = 20;
    DownloadTimings patient = shortTimings();
    patient.Read = 10s; // far more than any pause between two bytes
    server.route(QStringLiteral("/slow.zip"), trickle);
    trickle.DeclareLength = false;
    server.route(QStringLiteral("/slow-unsized.zip"), trickle);

    for (const char* path : {"/slow.zip", "/slow-unsized.zip"}) {
        QTemporaryFile sink;
        ASSERT_TRUE(sink.open());
        const FetchResult r = fetch(server.url(QLatin1String(path)), 1 << 20, 1500ms, &sink, patient);
        EXPECT_EQ(r.Error, QStringLiteral("the download did not end within 1.5 s")) << path;
        EXPECT_GT(r.Received, 0) << path << ": the bytes kept arriving";
    }
}
