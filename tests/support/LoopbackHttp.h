#pragma once
// A small HTTP server of the tests on 127.0.0.1, run in a thread of its own
// so that a blocking client can talk to it from the test's thread. It serves
// one connection at a time (or, made Concurrent, each in a thread of its
// own, as a real server does): reads the request head, records it with the
// times it came and was answered, and answers with what the test's handler
// says for it: bytes to send, then either the end of the connection or
// silence while the client waits (a stall).
#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <vector>

struct TLoopbackRequest
{
    QByteArray Head;        // the request line and headers, as they came
    QByteArray RequestLine; // "GET /path?query HTTP/1.1"
    QByteArray Target;      // "/path?query", or the absolute form through a proxy
    // Milliseconds since the server started: when the head was in, and when
    // the answer was sent (-1 while it is not).
    qint64 ArrivedMs = -1;
    qint64 AnsweredMs = -1;

    // The value of a header (name without regard to case); empty without it.
    QByteArray Header(const QByteArray& Name) const
    {
        for (const QByteArray& line : Head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == Name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return {};
    }
};

// The most of Requests that the server had under way at one time (came in
// and not yet answered).
inline int LoopbackMostAtOnce(const QList<TLoopbackRequest>& Requests)
{
    int most = 0;
    for (const TLoopbackRequest& r : Requests) {
        int during = 0;
        for (const TLoopbackRequest& o : Requests)
            if (o.ArrivedMs <= r.ArrivedMs && (o.AnsweredMs < 0 || o.AnsweredMs > r.ArrivedMs))
                ++during;
        most = std::max(most, during);
    }
    return most;
}

struct TLoopbackAction
{
    QByteArray Send;
    // After sending, keep the connection open and silent until the client leaves.
    bool Stall = false;
};

// A whole answer with its length, closing the connection.
inline QByteArray LoopbackReply(const QByteArray& StatusLine, const QByteArray& ContentType, const QByteArray& Body,
                                const QByteArray& ExtraHeaders = {})
{
    QByteArray r = StatusLine + "\r\n";
    if (!ContentType.isEmpty())
        r += "Content-Type: " + ContentType + "\r\n";
    r += ExtraHeaders;
    r += "Content-Length: " + QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n";
    return r + Body;
}

class TLoopbackHttp
{
public:
    using THandler = std::function<TLoopbackAction(const TLoopbackRequest&)>;

    explicit TLoopbackHttp(THandler Handler, bool Concurrent = false)
        : FHandler(std::move(Handler)), FConcurrent(Concurrent)
    {
        FClock.start();
        std::promise<quint16> ready;
        std::future<quint16> port = ready.get_future();
        FThread.reset(QThread::create([this, &ready] { serve(ready); }));
        FThread->start();
        FPort = port.get();
    }
    ~TLoopbackHttp()
    {
        FStop = true;
        FThread->wait();
        for (const std::unique_ptr<QThread>& t : FConnections)
            t->wait();
    }
    TLoopbackHttp(const TLoopbackHttp&) = delete;
    TLoopbackHttp& operator=(const TLoopbackHttp&) = delete;

    quint16 Port() const { return FPort; }
    QByteArray Base() const { return "http://127.0.0.1:" + QByteArray::number(FPort); }
    QList<TLoopbackRequest> Requests() const
    {
        QMutexLocker lock(&FMutex);
        return FRequests;
    }
    // The requests once Count have come in, or after two seconds those there are.
    QList<TLoopbackRequest> Requests(int Count) const
    {
        for (int i = 0; i < 200 && Requests().size() < Count; ++i)
            QThread::msleep(10);
        return Requests();
    }

private:
    void serve(std::promise<quint16>& Ready)
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        Ready.set_value(server.serverPort());
        while (!FStop) {
            // Connections that came together wait in the server's own list:
            // the listening socket says nothing more of them.
            if (!server.hasPendingConnections() && !server.waitForNewConnection(20))
                continue;
            QTcpSocket* socket = server.nextPendingConnection();
            if (!FConcurrent) {
                handle(std::unique_ptr<QTcpSocket>(socket));
                continue;
            }
            socket->setParent(nullptr);
            std::unique_ptr<QThread> thread(QThread::create([this, socket] { handle(std::unique_ptr<QTcpSocket>(socket)); }));
            socket->moveToThread(thread.get());
            thread->start();
            FConnections.push_back(std::move(thread));
        }
    }

    void handle(std::unique_ptr<QTcpSocket> socket)
    {
        QByteArray head;
        while (!FStop && !head.contains("\r\n\r\n") && socket->state() == QAbstractSocket::ConnectedState)
            if (socket->waitForReadyRead(20))
                head += socket->readAll();
        // What came of a head the client never finished (the start of
        // a TLS handshake, say) is recorded once the client gives up.
        const bool complete = head.contains("\r\n\r\n");
        if (!complete && head.isEmpty())
            return;
        TLoopbackRequest request;
        request.Head = complete ? head.left(head.indexOf("\r\n\r\n")) : head;
        const qsizetype lineEnd = head.indexOf("\r\n");
        request.RequestLine = lineEnd >= 0 ? head.left(lineEnd) : head;
        const QList<QByteArray> parts = request.RequestLine.split(' ');
        request.Target = parts.size() >= 2 ? parts.at(1) : QByteArray();
        qsizetype index = 0;
        {
            QMutexLocker lock(&FMutex);
            request.ArrivedMs = FClock.elapsed();
            index = FRequests.size();
            FRequests << request;
        }
        if (!complete)
            return;
        const TLoopbackAction action = FHandler(request);
        socket->write(action.Send);
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(2000)) {
        }
        {
            QMutexLocker lock(&FMutex);
            FRequests[index].AnsweredMs = FClock.elapsed();
        }
        if (action.Stall) {
            while (!FStop && socket->state() == QAbstractSocket::ConnectedState)
                socket->waitForReadyRead(20);
            return;
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(2000);
    }

    THandler FHandler;
    bool FConcurrent = false;
    QElapsedTimer FClock;
    // The threads of the connections served at once (Concurrent).
    std::vector<std::unique_ptr<QThread>> FConnections;
    std::unique_ptr<QThread> FThread;
    quint16 FPort = 0;
    std::atomic<bool> FStop = false;
    mutable QMutex FMutex;
    QList<TLoopbackRequest> FRequests;
};
