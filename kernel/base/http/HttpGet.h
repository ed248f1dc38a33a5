#pragma once
// One bounded HTTP GET over libcurl, shared by everything of the program that
// asks a server over the network. Each call makes its own connection and ends
// it; it blocks the calling thread until the answer is in or a bound ends it:
// the connect time-out, the time-out of the whole exchange, the body limit or
// the caller's abort hook. Only "http" and "https" addresses are accepted and
// redirects are not followed. Credentials go to libcurl, never into the
// address, so they never show in a log or a message.
#include <QByteArray>
#include <QString>
#include <functional>

// How an exchange ended.
enum class THttpFailure {
    None,             // an answer came (of any status)
    ReadTimeout,      // the time-out ran out before the whole answer was in
    ProxyPortMissing, // a proxy server without a port: nothing was sent
    BodyTooLarge,     // the body exceeded the request's limit
    Aborted,          // the abort hook asked to stop
    Library,          // any other failure of the transfer (Message says which)
};

struct THttpProxy
{
    // Empty: straight to the server, whatever proxy the environment names.
    QString Server;
    int Port = 0;
    QString UserName;
    QString Password;
};

struct THttpRequest
{
    QString Url;
    // Time to establish the connection, and for the whole exchange; 0 leaves
    // that bound to libcurl's default (no bound for the whole exchange).
    int ConnectTimeoutMs = 0;
    int TotalTimeoutMs = 0;
    // The largest body accepted; 0 for no limit.
    qint64 MaxBodyBytes = 0;
    THttpProxy Proxy;
    // A proxy server with port 0 is refused before anything is sent; off, the
    // port written in Proxy.Server (or libcurl's default) applies.
    bool ProxyPortRequired = true;
    // The server's credentials; with PreemptiveAuth they go with the first
    // request as basic authentication, else only after the server's challenge.
    QString UserName;
    QString Password;
    bool PreemptiveAuth = false;
    // Polled at least every 50 ms while the exchange runs; true ends it at once.
    std::function<bool()> Abort;
};

struct THttpAnswer
{
    THttpFailure Failure = THttpFailure::Library;
    // Why it failed, for people (libcurl's own text for a library failure).
    QString Message;
    long Status = 0;
    // "HTTP/1.1 404 Not Found", of the last response of the exchange.
    QByteArray StatusLine;
    QByteArray ContentType;
    QByteArray Body;

    bool Ok() const { return Failure == THttpFailure::None; }
    // The reason phrase of the status line; "HTTP <status>" without one.
    QString StatusText() const;
};

THttpAnswer HttpGet(const THttpRequest& Request);

// The media type of a Content-Type value without its parameters, in lower case.
QByteArray HttpMimeType(const QByteArray& ContentType);
// The "charset" parameter of a Content-Type value; empty without one.
QByteArray HttpCharset(const QByteArray& ContentType);
