// The one HTTP exchange against a server of the test on 127.0.0.1: what it
// sends (credentials, proxy form) and every bound that ends it.
#include "kernel/base/http/HttpGet.h"
#include "support/LoopbackHttp.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace httpgettest {

namespace {

// The false closes the exchange after the reply; an action with true keeps the connection open
// instead.
TLoopbackAction answer(const QByteArray& Body)
{
    return {LoopbackReply("HTTP/1.1 200 OK", "text/plain; charset=UTF-8", Body), false};
}

// A port nothing listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The probe is destroyed on return and stops
    // listening, so a connection to that number is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

TEST(HttpGetExchange, AnswerOfTheServerComesWhole)
{
    TLoopbackHttp server([](const TLoopbackRequest&) { return answer("hello"); });
    THttpRequest request;
    request.Url = QString::fromLatin1(server.Base() + "/a/b?x=1");
    const THttpAnswer a = HttpGet(request);
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    EXPECT_EQ(a.Status, 200);
    EXPECT_EQ(a.StatusText(), QStringLiteral("OK"));
    EXPECT_EQ(a.Body, QByteArray("hello"));
    // The header arrives as "text/plain; charset=UTF-8"; the two helpers split it into the type
    // and the charset.
    EXPECT_EQ(HttpMimeType(a.ContentType), QByteArray("text/plain"));
    EXPECT_EQ(HttpCharset(a.ContentType), QByteArray("UTF-8"));
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_EQ(server.Requests().first().RequestLine, QByteArray("GET /a/b?x=1 HTTP/1.1"));
}

TEST(HttpGetExchange, ErrorStatusAndRedirectAreAnswersNotFollowed)
{
    // Ok() speaks of the exchange and not of the status: 302 and 500 both count as answers. The
    // two calls leave exactly two requests, which shows that /elsewhere was not fetched on the
    // way.
    TLoopbackHttp server([](const TLoopbackRequest& r) {
        if (r.Target.startsWith("/moved"))
            return TLoopbackAction{LoopbackReply("HTTP/1.1 302 Found", "text/plain", "away", "Location: /elsewhere\r\n"), false};
        return TLoopbackAction{LoopbackReply("HTTP/1.1 500 Internal Server Error", "text/html", "<html/>"), false};
    });
    THttpRequest request;
    request.Url = QString::fromLatin1(server.Base() + "/moved");
    THttpAnswer a = HttpGet(request);
    ASSERT_TRUE(a.Ok());
    EXPECT_EQ(a.Status, 302);
    request.Url = QString::fromLatin1(server.Base() + "/broken");
    a = HttpGet(request);
    ASSERT_TRUE(a.Ok());
    EXPECT_EQ(a.Status, 500);
    EXPECT_EQ(a.StatusLine, QByteArray("HTTP/1.1 500 Internal Server Error"));
    EXPECT_EQ(a.StatusText(), QStringLiteral("Internal Server Error"));
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST(HttpGetExchange, PreemptiveCredentialsGoWithTheFirstRequest)
{
    TLoopbackHttp server([](const TLoopbackRequest&) { return answer("ok"); });
    THttpRequest request;
    request.Url = QString::fromLatin1(server.Base() + "/caps");
    request.UserName = QStringLiteral("jan");
    request.Password = QStringLiteral("tajné");
    request.PreemptiveAuth = true;
    ASSERT_TRUE(HttpGet(request).Ok());
    const QList<TLoopbackRequest> got = server.Requests();
    ASSERT_EQ(got.size(), 1);
    // The expected value is built from the UTF-8 bytes of this source, so the accented letter goes
    // into the Base64 text as two bytes.
    EXPECT_EQ(got.first().Header("Authorization"), "Basic " + QByteArray("jan:tajné").toBase64());
    EXPECT_FALSE(got.first().RequestLine.contains("jan"));
}

TEST(HttpGetExchange, OtherwiseCredentialsFollowTheChallenge)
{
    TLoopbackHttp server([](const TLoopbackRequest& r) {
        // The challenge goes out just to a request without credentials; repeating it for the
        // second one would leave HttpGet without a 200 answer.
        if (r.Header("Authorization").isEmpty())
            return TLoopbackAction{LoopbackReply("HTTP/1.1 401 Unauthorized", "text/plain", "who?",
                                                 "WWW-Authenticate: Basic realm=\"wms\"\r\n"),
                                   false};
        return answer("map");
    });
    THttpRequest request;
    request.Url = QString::fromLatin1(server.Base() + "/map");
    request.UserName = QStringLiteral("jan");
    request.Password = QStringLiteral("heslo");
    const THttpAnswer a = HttpGet(request);
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    EXPECT_EQ(a.Status, 200);
    EXPECT_EQ(a.Body, QByteArray("map"));
    const QList<TLoopbackRequest> got = server.Requests();
    // Two requests for one call: the first goes out bare and gets the 401, the second repeats it
    // with the credentials.
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got.at(0).Header("Authorization").isEmpty());
    EXPECT_EQ(got.at(1).Header("Authorization"), "Basic " + QByteArray("jan:heslo").toBase64());
}

TEST(HttpGetExchange, ManualProxyGetsTheAbsoluteFormAndItsCredentials)
{
    TLoopbackHttp proxy([](const TLoopbackRequest&) { return answer("via proxy"); });
    THttpRequest request;
    // The host lies under the reserved name "example", so the answer can come from the proxy
    // alone. A proxy needs the whole address in the request line, where a server gets just path
    // and query.
    request.Url = QStringLiteral("http://wms.example/service?request=GetMap");
    request.Proxy.Server = QStringLiteral("127.0.0.1");
    request.Proxy.Port = proxy.Port();
    request.Proxy.UserName = QStringLiteral("pu");
    request.Proxy.Password = QStringLiteral("pp");
    const THttpAnswer a = HttpGet(request);
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    EXPECT_EQ(a.Body, QByteArray("via proxy"));
    const QList<TLoopbackRequest> got = proxy.Requests();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().RequestLine, QByteArray("GET http://wms.example/service?request=GetMap HTTP/1.1"));
    EXPECT_EQ(got.first().Header("Proxy-Authorization"), "Basic " + QByteArray("pu:pp").toBase64());
}

TEST(HttpGetExchange, AbortDuringAStallEndsAtOnce)
{
    // The headers promise 100 bytes and none follows, so the client is left waiting in the body
    // when the abort comes.
    TLoopbackHttp server([](const TLoopbackRequest&) {
        return TLoopbackAction{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n", true};
    });
    QElapsedTimer clock;
    clock.start();
    // Stays at -1 until the callback decides to stop, then holds that moment on the same clock for
    // the check at the end.
    qint64 abortedAt = -1;
    THttpRequest request;
    request.Url = QString::fromLatin1(server.Base() + "/stall");
    request.TotalTimeoutMs = 20000;
    // HttpGet asks this again and again while it waits. Once it has said true it keeps saying so,
    // and the time of the first true is not overwritten.
    request.Abort = [&] {
        // The user stops it once the server has gone quiet.
        if (abortedAt < 0 && clock.elapsed() >= 300)
            abortedAt = clock.elapsed();
        return abortedAt >= 0;
    };
    const THttpAnswer a = HttpGet(request);
    EXPECT_EQ(a.Failure, THttpFailure::Aborted);
    ASSERT_GE(abortedAt, 0);
    // Measured from the abort and not from the start. The total limit of 20 seconds is far off, so
    // it cannot be what ended the call.
    EXPECT_LT(clock.elapsed() - abortedAt, 200);
}

// ---- failures as a table ---------------------------------------------------

enum class TServe { Stall, StallAfterHeaders, Large, LargeUnannounced, Closed, Nothing };

// One row of the table: how the server behaves, the limits given to the request, and the failure
// expected. Requests tells a failure found before anything was sent (0) from one met during the
// exchange (1).
struct FailureCase
{
    const char* Name;
    TServe Serve;
    const char* UrlForm; // %1 the server's base
    int ConnectMs;
    int TotalMs;
    qint64 MaxBody;
    int ProxyPort; // -1: no proxy
    THttpFailure Expected;
    int Requests; // how many reach the server
};

void PrintTo(const FailureCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class HttpGetFailures : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(HttpGetFailures, EndWithTheirKindWithinTheirBound)
{
    const FailureCase& c = GetParam();
    // Well above the limit of 1000 bytes in the rows that set one, so both large replies must be
    // refused.
    const QByteArray big(4096, 'x');
    TLoopbackHttp server([&c, &big](const TLoopbackRequest&) {
        switch (c.Serve) {
        case TServe::Stall:
            return TLoopbackAction{{}, true};
        case TServe::StallAfterHeaders:
            // Five of the fifty announced bytes arrive and then nothing more, so the timeout
            // strikes with part of the body already received.
            return TLoopbackAction{"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 50\r\n\r\n12345", true};
        case TServe::Large:
            return TLoopbackAction{LoopbackReply("HTTP/1.1 200 OK", "image/png", big), false};
        case TServe::LargeUnannounced:
            // Without a Content-Length the size is not known beforehand; the client has to count
            // the bytes as they come.
            return TLoopbackAction{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + big, false};
        default:
            return answer("should not come");
        }
    });
    const QByteArray base = c.Serve == TServe::Closed ? "http://127.0.0.1:" + QByteArray::number(closedPort())
                                                      : server.Base();
    THttpRequest request;
    // Replacing the marker leaves an address without one, such as the file and ftp rows, just as
    // it stands.
    request.Url = QString::fromLatin1(c.UrlForm).replace(QStringLiteral("%1"), QString::fromLatin1(base));
    request.ConnectTimeoutMs = c.ConnectMs;
    request.TotalTimeoutMs = c.TotalMs;
    request.MaxBodyBytes = c.MaxBody;
    // Port 0 passes this test on purpose: it sets a proxy server without a usable port, which must
    // end as ProxyPortMissing. With -1 the proxy stays unset.
    if (c.ProxyPort >= 0) {
        request.Proxy.Server = QStringLiteral("127.0.0.1");
        request.Proxy.Port = c.ProxyPort;
    }
    QElapsedTimer clock;
    clock.start();
    const THttpAnswer a = HttpGet(request);
    EXPECT_EQ(int(a.Failure), int(c.Expected)) << a.Message.toStdString();
    EXPECT_FALSE(a.Message.isEmpty());
    // Holds also where bytes had come in before the failure: a partial body is not handed out.
    EXPECT_TRUE(a.Body.isEmpty());
    // Rows with a total of 0 have no time to check against. The others get a second of slack, so a
    // limit of 400 ms must end before 1400 ms.
    if (c.TotalMs > 0) {
        EXPECT_LT(clock.elapsed(), c.TotalMs + 1000);
    }
    // Asking with the expected count gives the server time to record a request that it notes after
    // the client has already returned.
    EXPECT_EQ(server.Requests(c.Requests).size(), c.Requests);
}

// A limit of 0 does not mean that nothing is allowed: StallAfterHeaders receives five bytes under
// a MaxBody of 0 and must still end as ReadTimeout, not as BodyTooLarge.
INSTANTIATE_TEST_SUITE_P(
    Bounds, HttpGetFailures,
    ::testing::Values(
        FailureCase{"SilentServer", TServe::Stall, "%1/x", 1000, 400, 0, -1, THttpFailure::ReadTimeout, 1},
        FailureCase{"StallAfterHeaders", TServe::StallAfterHeaders, "%1/x", 1000, 400, 0, -1,
                    THttpFailure::ReadTimeout, 1},
        FailureCase{"BodyAnnouncedTooLarge", TServe::Large, "%1/x", 0, 0, 1000, -1, THttpFailure::BodyTooLarge, 1},
        FailureCase{"BodyFoundTooLarge", TServe::LargeUnannounced, "%1/x", 0, 0, 1000, -1,
                    THttpFailure::BodyTooLarge, 1},
        FailureCase{"RefusedPort", TServe::Closed, "%1/x", 1000, 2000, 0, -1, THttpFailure::Library, 0},
        FailureCase{"FileAddress", TServe::Nothing, "file:///etc/hostname", 0, 0, 0, -1, THttpFailure::Library, 0},
        FailureCase{"FtpAddress", TServe::Nothing, "ftp://127.0.0.1/x", 0, 0, 0, -1, THttpFailure::Library, 0},
        FailureCase{"ProxyWithoutPort", TServe::Nothing, "%1/x", 0, 0, 0, 0, THttpFailure::ProxyPortMissing, 0}),
    [](const ::testing::TestParamInfo<FailureCase>& Info) { return std::string(Info.param.Name); });

TEST(HttpGetExchange, BodyOfExactlyTheLimitIsAccepted)
{
    // The edge beside the BodyFoundTooLarge row: 1000 bytes under a limit of 1000 must pass. The
    // reply carries no length, so it is the count of received bytes that must not refuse at
    // equality.
    const QByteArray body(1000, 'y');
    TLoopbackHttp server([&body](const TLoopbackRequest&) {
        return TLoopbackAction{"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body, false};
    });
    THttpRequest request;
    request.Url = QString::fromLatin1(server.Base() + "/x");
    request.MaxBodyBytes = 1000;
    const THttpAnswer a = HttpGet(request);
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    EXPECT_EQ(a.Body, body);
}

} // namespace httpgettest
