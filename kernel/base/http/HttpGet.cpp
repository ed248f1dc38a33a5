/*
 * Performs one blocking HTTP GET with libcurl and takes its status line and content type apart.
 * HttpGet creates its own handles for each call; curl passes the arriving data to writeHeader and
 * writeBody, which collect it in a TTransfer on the stack, and the result is moved into a
 * THttpAnswer. Redirects are not followed, and a status such as 404 is an answer with Failure
 * None, so callers have to look at Status too.
 */
#include "kernel/base/http/HttpGet.h"

#include <QList>
#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

// How often the abort hook is asked while nothing arrives.
constexpr int cPollMs = 50;

struct TTransfer
{
    qint64 MaxBody = 0;
    QByteArray Body;
    QByteArray StatusLine;
    bool TooBig = false;
};

size_t writeBody(char* Data, size_t Size, size_t Count, void* User)
{
    auto* t = static_cast<TTransfer*>(User);
    const size_t n = Size * Count;
    // A MaxBody of 0 means no limit. With a limit of 100 and 90 bytes held, 10 more are accepted
    // and 11 are refused. Curl reports the refusal as a mere write error, so TooBig keeps the real
    // reason.
    if (t->MaxBody > 0 && t->Body.size() + qint64(n) > t->MaxBody) {
        t->TooBig = true;
        return 0; // ends the transfer
    }
    t->Body.append(Data, qsizetype(n));
    return n;
}

size_t writeHeader(char* Data, size_t Size, size_t Count, void* User)
{
    auto* t = static_cast<TTransfer*>(User);
    const size_t n = Size * Count;
    const QByteArray line = QByteArray(Data, qsizetype(n)).trimmed();
    // Every response of the exchange (an interim 100 or a challenge among
    // them) starts with its status line; the last one is the answer.
    if (line.startsWith("HTTP/"))
        t->StatusLine = line;
    return n;
}

struct TEasyDeleter
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TMultiDeleter
{
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

THttpAnswer failed(THttpFailure Failure, const QString& Message)
{
    THttpAnswer a;
    a.Failure = Failure;
    a.Message = Message;
    return a;
}

} // namespace

// The reason phrase starts after the first two words and their spaces: "HTTP/1.1 404 Not Found" is
// cut at 8 + 3 + 2 = 13. HTTP/2 sends no phrase, which gives "HTTP 200" from Status.
QString THttpAnswer::StatusText() const
{
    const QList<QByteArray> parts = StatusLine.split(' ');
    if (parts.size() >= 3)
        return QString::fromLatin1(StatusLine.mid(parts.at(0).size() + parts.at(1).size() + 2)).trimmed();
    return QStringLiteral("HTTP %1").arg(Status);
}

QByteArray HttpMimeType(const QByteArray& ContentType)
{
    const qsizetype semi = ContentType.indexOf(';');
    return (semi >= 0 ? ContentType.left(semi) : ContentType).trimmed().toLower();
}

// The parameter name is matched without regard to case, but the value keeps its case and loses its
// quotes: text/html; Charset="UTF-8" gives UTF-8. Empty when there is no such parameter.
QByteArray HttpCharset(const QByteArray& ContentType)
{
    for (const QByteArray& p : ContentType.split(';')) {
        const QByteArray t = p.trimmed();
        if (t.toLower().startsWith("charset=")) {
            QByteArray v = t.mid(8).trimmed();
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return {};
}

THttpAnswer HttpGet(const THttpRequest& Request)
{
    // The global set-up has to run once, before the first handle is made, even when several
    // threads call HttpGet.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    if (!Request.Proxy.Server.isEmpty() && Request.Proxy.Port == 0 && Request.ProxyPortRequired)
        return failed(THttpFailure::ProxyPortMissing, QStringLiteral("Port proxy serveru není nastaven"));

    std::unique_ptr<CURL, TEasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, TMultiDeleter> multi(curl_multi_init());
    if (!easy || !multi)
        return failed(THttpFailure::Library, QStringLiteral("Nelze vytvořit spojení"));
    CURL* c = easy.get();

    TTransfer transfer;
    transfer.MaxBody = Request.MaxBodyBytes;
    char error[CURL_ERROR_SIZE] = {};
    const QByteArray url = Request.Url.toUtf8();
    const QByteArray proxy = Request.Proxy.Server.toUtf8();
    const QByteArray proxyUser = Request.Proxy.UserName.toUtf8();
    const QByteArray proxyPassword = Request.Proxy.Password.toUtf8();
    const QByteArray user = Request.UserName.toUtf8();
    const QByteArray password = Request.Password.toUtf8();

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    if (Request.ConnectTimeoutMs > 0)
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(Request.ConnectTimeoutMs));
    if (Request.TotalTimeoutMs > 0)
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(Request.TotalTimeoutMs));
    // This lets curl refuse a body whose declared length is too large before it arrives; writeBody
    // counts the real bytes, which also covers answers that declare no length.
    if (Request.MaxBodyBytes > 0)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Request.MaxBodyBytes));
    // An empty proxy text means no proxy at all, not the environment's.
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
    if (!proxy.isEmpty()) {
        if (Request.Proxy.Port > 0)
            curl_easy_setopt(c, CURLOPT_PROXYPORT, long(Request.Proxy.Port));
        if (!proxyUser.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPassword.constData());
        }
    }
    if (!user.isEmpty() || !password.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
        // With Basic alone curl sends the credentials in the first request. With any method
        // allowed it first asks without them and chooses from the server's challenge, so one call
        // can see several status lines.
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, Request.PreemptiveAuth ? long(CURLAUTH_BASIC) : long(CURLAUTH_ANY));
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    // The multi interface lets the exchange wait in short steps, so that an
    // abort is seen at once even while the server says nothing.
    curl_multi_add_handle(multi.get(), c);
    CURLcode rc = CURLE_OK;
    bool done = false;
    bool aborted = false;
    while (!done) {
        int running = 0;
        const CURLMcode mc = curl_multi_perform(multi.get(), &running);
        if (mc != CURLM_OK) {
            curl_multi_remove_handle(multi.get(), c);
            return failed(THttpFailure::Library, QString::fromUtf8(curl_multi_strerror(mc)));
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) {
                // The result is copied now because the message does not outlive the removal of the
                // handle.
                rc = msg->data.result;
                done = true;
            }
        // Completion is checked before the abort hook, so a transfer that has just finished is
        // still returned.
        if (done)
            break;
        if (Request.Abort && Request.Abort()) {
            aborted = true;
            break;
        }
        // Returns early when there is traffic and after cPollMs at the latest, so the hook is
        // asked again within about 50 ms. The hook runs on the calling thread.
        curl_multi_poll(multi.get(), nullptr, 0, cPollMs, nullptr);
    }
    curl_multi_remove_handle(multi.get(), c);

    if (aborted)
        return failed(THttpFailure::Aborted, QStringLiteral("Přerušeno"));
    // This has to come before the general check of rc, which would report the refusal by writeBody
    // as a library failure.
    if (transfer.TooBig || rc == CURLE_FILESIZE_EXCEEDED)
        return failed(THttpFailure::BodyTooLarge, QStringLiteral("Odpověď serveru je příliš velká"));
    // Curl uses this one code for the connect limit and the total limit alike, so both end as
    // ReadTimeout.
    if (rc == CURLE_OPERATION_TIMEDOUT)
        return failed(THttpFailure::ReadTimeout, QStringLiteral("Vypršel časový limit pro zpracování požadavku"));
    if (rc != CURLE_OK)
        return failed(THttpFailure::Library,
                      error[0] ? QString::fromUtf8(error).trimmed() : QString::fromUtf8(curl_easy_strerror(rc)));

    THttpAnswer a;
    a.Failure = THttpFailure::None;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.Status);
    // The text belongs to the curl handle and goes with it, so it is copied into the answer; it is
    // null when the server sent no content type.
    char* type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    a.ContentType = type ? QByteArray(type) : QByteArray();
    a.StatusLine = transfer.StatusLine;
    a.Body = std::move(transfer.Body);
    return a;
}
