#pragma once

// A small HTTP server on 127.0.0.1 (a fresh port each time) for the download
// tests. Each path has a route that says how to answer, so every failure a
// real server can produce is made exactly: an error status, a body cut off
// before its declared length, a body that stops half-way, a body without a
// declared length, one that trickles in a byte at a time and never ends, one
// that sends no faster than its client takes it, no answer at all, a redirect. Every connection is closed
// after its answer.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <utility>

struct HttpRoute {
    enum class Mode {
        Answer,    // status line, headers with Content-Length, the whole body
        Truncated, // the whole body's Content-Length, then only CutAt bytes, then the connection closes
        Stall,     // headers and CutAt bytes of the body, then nothing more; the connection stays open
        Trickle,   // headers, then one byte of the body every TrickleMs, over and over, never ending
        Silent,    // reads the request and never answers
        // Headers, then the body a Piece at a time, each only once Consumed()
        // says the client has taken all but Window bytes of what went out;
        // the connection closes after the last piece. What the client holds
        // at once is then bounded whatever the machine's speed.
        Paced,
    };
    int Status = 200;
    QByteArray Reason = "OK";
    QByteArray Body;
    QList<std::pair<QByteArray, QByteArray>> Headers;
    Mode Answer = Mode::Answer;
    qsizetype CutAt = 0;
    // Without a Content-Length the body ends when the connection closes.
    bool DeclareLength = true;
    int TrickleMs = 50;
    std::function<qint64()> Consumed;
    qsizetype Window = 1 << 20;
    qsizetype Piece = 256 * 1024;
    // Runs when the request has arrived, before the answer goes out.
    std::function<void()> OnRequest;
};

class LocalHttpServer {
public:
    LocalHttpServer() {
        Server.listen(QHostAddress(QHostAddress::LocalHost), 0);
        QObject::connect(&Server, &QTcpServer::newConnection, &Server, [this] {
            while (QTcpSocket* socket = Server.nextPendingConnection())
                accept(socket);
        });
    }

    bool isListening() const { return Server.isListening(); }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Server.serverPort()).arg(path));
    }

    void route(const QString& path, HttpRoute route) { Routes.insert(path.toUtf8(), std::move(route)); }
    void serve(const QString& path, const QByteArray& body) {
        HttpRoute r;
        r.Body = body;
        route(path, std::move(r));
    }
    void redirect(const QString& path, const QByteArray& location, int status = 302) {
        HttpRoute r;
        r.Status = status;
        r.Reason = "Found";
        r.Headers = {{"Location", location}};
        route(path, std::move(r));
    }

    // Requests seen per path, and the last request's User-Agent.
    int hits(const QString& path) const { return Hits.value(path.toUtf8()); }
    int totalHits() const {
        int n = 0;
        for (int h : Hits)
            n += h;
        return n;
    }
    QByteArray lastUserAgent() const { return UserAgent; }

private:
    void accept(QTcpSocket* socket) {
        struct Connection {
            QByteArray request;
            bool answered = false;
        };
        auto* connection = new Connection;
        QObject::connect(socket, &QObject::destroyed, [connection] { delete connection; });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, connection] {
            connection->request += socket->readAll();
            if (!connection->answered && connection->request.contains("\r\n\r\n")) {
                connection->answered = true;
                answer(socket, connection->request);
            }
        });
    }

    void answer(QTcpSocket* socket, const QByteArray& request) {
        const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QByteArray path = requestLine.value(1);
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("user-agent:"))
                UserAgent = line.mid(11).trimmed();
        }
        ++Hits[path];
        const auto found = Routes.constFind(path);
        HttpRoute route;
        if (found != Routes.cend()) {
            route = *found;
        } else {
            route.Status = 404;
            route.Reason = "Not Found";
            route.Body = "<html><body>Not Found</body></html>";
        }
        QPointer<QTcpSocket> guard(socket);
        if (route.OnRequest)
            route.OnRequest();
        if (!guard || route.Answer == HttpRoute::Mode::Silent)
            return;

        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.Status) + ' ' + route.Reason + "\r\n";
        if (route.DeclareLength)
            head += "Content-Length: " + QByteArray::number(route.Body.size()) + "\r\n";
        head += "Connection: close\r\n";
        for (const auto& [name, value] : route.Headers)
            head += name + ": " + value + "\r\n";
        head += "\r\n";
        socket->write(head);
        switch (route.Answer) {
        case HttpRoute::Mode::Answer:
            socket->write(route.Body);
            socket->disconnectFromHost();
            break;
        case HttpRoute::Mode::Truncated:
            socket->write(route.Body.left(route.CutAt));
            socket->disconnectFromHost();
            break;
        case HttpRoute::Mode::Stall:
            socket->write(route.Body.left(route.CutAt));
            break;
        case HttpRoute::Mode::Trickle: {
            auto* drip = new QTimer(socket);
            QObject::connect(
                drip, &QTimer::timeout, socket, [socket, body = route.Body, at = qsizetype(0)]() mutable {
                    socket->write(
                        body.mid(at % std::max<qsizetype>(1, body.size()), 1).leftJustified(1, 'x'));
                    ++at;
                });
            drip->start(route.TrickleMs);
            break;
        }
        case HttpRoute::Mode::Paced: {
            auto* pace = new QTimer(socket);
            QObject::connect(pace, &QTimer::timeout, socket,
                             [socket, pace, route, sent = qsizetype(0)]() mutable {
                                 if (sent - route.Consumed() > route.Window)
                                     return;
                                 if (sent >= route.Body.size()) {
                                     pace->stop();
                                     socket->disconnectFromHost();
                                     return;
                                 }
                                 const qsizetype n = std::min(route.Piece, route.Body.size() - sent);
                                 socket->write(route.Body.constData() + sent, n);
                                 sent += n;
                             });
            pace->start(1);
            break;
        }
        case HttpRoute::Mode::Silent:
            break;
        }
    }

    QTcpServer Server;
    QHash<QByteArray, HttpRoute> Routes;
    QHash<QByteArray, int> Hits;
    QByteArray UserAgent;
};

// Runs the event loop until `done` holds or `ms` have passed; true when it
// holds.
template <typename Predicate> bool waitUntil(Predicate done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() > ms)
            loop.quit();
    });
    tick.start(2);
    if (!done())
        loop.exec();
    return done();
}
