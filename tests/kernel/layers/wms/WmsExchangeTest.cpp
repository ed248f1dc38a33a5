// The web map service requests against an HTTP server of the test's own on
// 127.0.0.1: credentials, proxies, the bounds of each request and how the
// answers of failing servers come back.
#include "WmsFixture.h"

#include "kernel/display/MapProjection.h"
#include "kernel/layers/wms/WmsRequests.h"
#include "support/LoopbackHttp.h"

#include <QElapsedTimer>
#include <QThread>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace wmsexchangetest {

using namespace wmsfixture;

namespace {

// The encoding named in the prolog has to match the bytes of this source file, because the title
// has accented letters that the capabilities test compares after parsing.
const QByteArray cCapabilities = R"(<?xml version="1.0" encoding="UTF-8"?>
<WMS_Capabilities version="1.3.0"><Service><Title>Zkušební služba</Title></Service>
<Capability><Layer><Name>a</Name><CRS>EPSG:102067</CRS></Layer></Capability></WMS_Capabilities>)";

const QByteArray cReport = R"(<?xml version="1.0" encoding="UTF-8"?>
<ServiceExceptionReport version="1.3.0"><ServiceException code="LayerNotDefined">msWMSLoadGetMapParams(): no layer</ServiceException></ServiceExceptionReport>)";

TLoopbackAction reply(const QByteArray& Status, const QByteArray& Type, const QByteArray& Body,
                      const QByteArray& Extra = {})
{
    // The second member is false here and true in the /stall answer, the one reply built without
    // this helper.
    return {LoopbackReply(Status, Type, Body, Extra), false};
}

// The server's behaviour by the first part of the path.
TLoopbackAction serve(const TLoopbackRequest& R)
{
    // The client puts its parameters behind the path, so /caps arrives as
    // "/caps?service=WMS&request=GetCapabilities" and must be cut at the question mark before it
    // is compared.
    const qsizetype q = R.Target.indexOf('?');
    const QByteArray path = q >= 0 ? R.Target.left(q) : R.Target;
    if (path == "/caps")
        return reply("HTTP/1.1 200 OK", "text/xml", cCapabilities);
    // This check has to stand before the plain /secured one, which would otherwise answer with the
    // picture and no challenge would be sent.
    if (path == "/secured" && R.Header("Authorization").isEmpty())
        return reply("HTTP/1.1 401 Unauthorized", "text/plain", "login", "WWW-Authenticate: Basic realm=\"wms\"\r\n");
    if (path == "/secured")
        return reply("HTTP/1.1 200 OK", "image/png", "PNGDATA");
    // The header promises 1000 bytes and 3 follow, so the client has a good status and then waits
    // for the other 997 until a time limit or an abort ends it.
    if (path == "/stall")
        return {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1000\r\n\r\nPNG", true};
    if (path == "/slow") {
        // Connected at once, the picture only after three times the connect time-out.
        QThread::msleep(1500);
        return reply("HTTP/1.1 200 OK", "image/png", "SLOWPNG");
    }
    // 2 MiB is chosen to lie above the body limit of a 256 x 256 image and to fit that of a 512 x
    // 512 one.
    if (path == "/large")
        return reply("HTTP/1.1 200 OK", "image/png", QByteArray(2 * 1024 * 1024, 'p'));
    if (path == "/report500")
        return reply("HTTP/1.1 500 Internal Server Error", "text/xml", cReport);
    if (path == "/html500")
        return reply("HTTP/1.1 500 Internal Server Error", "text/html", "<html><body>oops</body></html>");
    // Service is never closed, so the exchange itself succeeds with status 200 and the failure
    // comes from the parsing.
    if (path == "/broken")
        return reply("HTTP/1.1 200 OK", "text/xml", "<WMS_Capabilities><Service></WMS_Capabilities>");
    return reply("HTTP/1.1 200 OK", "image/png", "PNGDATA");
}

// googletest builds a new fixture for each test, so each has its own server and the request counts
// in the tests start from zero.
class WmsExchange : public testing::Test
{
protected:
    void SetUp() override
    {
        Layer = TLayerConfig::Create<TLayerWmsCfg>();
        // Requests go straight to the loopback server; the proxy test switches this over for
        // itself.
        Layer->SetProxyConnectionType(pctNone);
        // Milliseconds, kept well under the 1500 ms delay of /slow so that the two can be told
        // apart.
        Layer->SetConnectionTimeout(500);
    }
    QString url(const char* Path) const { return QString::fromLatin1(Server.Base() + Path); }
    THttpAnswer get(TWmsRequestKind Kind, const char* Path, qint64 Limit = 1024 * 1024,
                    const std::function<bool()>& Abort = {})
    {
        return WmsHttpGet(Kind, url(Path), *Layer, u("jan"), u("heslo"), Limit, Abort);
    }

    TLoopbackHttp Server{serve};
    TLayerWmsCfgPtr Layer;
};

// Flattens a report to "code | description". WmsFetchCapabilities hands back its own failures as
// such documents too, so the same helper reads both those and the reports a server sent.
QString reportOf(const IXmlDocumentPtr& Doc)
{
    TExceptionReportRec r;
    return ReadExceptionReport(Doc, r) ? r.Code + u(" | ") + r.Description : u("no report");
}

} // namespace

TEST_F(WmsExchange, CapabilitiesSendTheCredentialsAtOnce)
{
    const IXmlDocumentPtr doc = WmsFetchCapabilities(*Layer, url("/caps"), u("jan"), u("heslo"));
    TWmsCapabilities caps;
    ASSERT_TRUE(ReadCapabilities(doc, caps)) << reportOf(doc).toStdString();
    EXPECT_EQ(caps.Caption, u("Zkušební služba"));
    const QList<TLoopbackRequest> got = Server.Requests();
    // A single request shows that the credentials were not held back for a 401 answer.
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got.first().Target, QByteArray("/caps?service=WMS&request=GetCapabilities"));
    EXPECT_EQ(got.first().Header("Authorization"), "Basic " + QByteArray("jan:heslo").toBase64());
}

TEST_F(WmsExchange, MapRequestsSendThemOnlyAfterTheChallenge)
{
    const THttpAnswer a = get(TWmsRequestKind::Map, "/secured");
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    EXPECT_EQ(a.Body, QByteArray("PNGDATA"));
    const QList<TLoopbackRequest> got = Server.Requests();
    // The first request goes out bare and gets the 401, the second repeats it with the
    // credentials.
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got.at(0).Header("Authorization").isEmpty());
    EXPECT_FALSE(got.at(1).Header("Authorization").isEmpty());
}

TEST_F(WmsExchange, ManualProxyGetsTheWholeAddressAndPortZeroSendsNothing)
{
    Layer->SetProxyConnectionType(pctManual);
    // The test's server plays the proxy here. The host wms.example need not exist, since a proxy
    // client sends the whole address in the request line and leaves the lookup to the proxy.
    Layer->ManualConnectionInfo() = {u("127.0.0.1"), Server.Port(), QString(), QString()};
    THttpAnswer a = WmsHttpGet(TWmsRequestKind::Map, u("http://wms.example/ows?request=GetMap"), *Layer, {}, {},
                               1024);
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    ASSERT_EQ(Server.Requests().size(), 1);
    EXPECT_EQ(Server.Requests().first().RequestLine, QByteArray("GET http://wms.example/ows?request=GetMap HTTP/1.1"));

    Layer->ManualConnectionInfo().Port = 0;
    a = WmsHttpGet(TWmsRequestKind::Map, u("http://wms.example/ows?request=GetMap"), *Layer, {}, {}, 1024);
    EXPECT_EQ(a.Failure, THttpFailure::ProxyPortMissing);
    // Still the one request from before, so the missing port was noticed before anything was sent.
    EXPECT_EQ(Server.Requests().size(), 1);
    EXPECT_EQ(reportOf(WmsFetchCapabilities(*Layer, u("http://wms.example/ows"), {}, {})),
              u("Chyba komunikace s http serverem | Port proxy serveru není nastaven"));
}

TEST_F(WmsExchange, StallingServerEndsAsReadTimeOutWithinTheWholeExchangesLimit)
{
    // This limit is in seconds, unlike the connect time-out, which is in milliseconds.
    Layer->SetRequestTimeout(1);
    QElapsedTimer clock;
    clock.start();
    const THttpAnswer a = get(TWmsRequestKind::Map, "/stall");
    EXPECT_EQ(a.Failure, THttpFailure::ReadTimeout);
    EXPECT_GE(clock.elapsed(), 900) << "the connect time-out of 500 ms bounds the connecting only";
    EXPECT_LT(clock.elapsed(), 1000 + 1000);
    EXPECT_EQ(reportOf(WmsFetchCapabilities(*Layer, url("/stall"), {}, {})),
              u("Chyba komunikace s http serverem | Vypršel časový limit pro zpracování požadavku"));
}

TEST_F(WmsExchange, AnAnswerSlowerThanTheConnectTimeOutArrives)
{
    // WmsHttpGet returns the body unparsed, so the same bytes do for both kinds. The 1.5 s wait
    // fits into the default request limit of 30 s.
    for (const TWmsRequestKind kind : {TWmsRequestKind::Map, TWmsRequestKind::Capabilities}) {
        const THttpAnswer a = get(kind, "/slow");
        ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
        EXPECT_EQ(a.Body, QByteArray("SLOWPNG"));
    }
}

TEST_F(WmsExchange, TheWholeExchangesLimitIsStoredAndThirtySecondsByDefault)
{
    EXPECT_EQ(Layer->RequestTimeout(), 30);
}

TEST_F(WmsExchange, AbortDuringAStallEndsItAtOnce)
{
    // With 30 s here and 30 s for the whole exchange by default, neither limit can end the stall
    // before the abort does.
    Layer->SetConnectionTimeout(30000);
    QElapsedTimer clock;
    clock.start();
    qint64 abortedAt = -1;
    // The callback is polled during the transfer. It notes the time of its first true answer and
    // stays true afterwards: if that is at 210 ms, the call has to return before 410 ms.
    const THttpAnswer a = get(TWmsRequestKind::Map, "/stall", 1024, [&] {
        if (abortedAt < 0 && clock.elapsed() >= 200)
            abortedAt = clock.elapsed();
        return abortedAt >= 0;
    });
    EXPECT_EQ(a.Failure, THttpFailure::Aborted);
    // Without this the difference below would be reckoned from -1 when the callback never asked
    // for the abort.
    ASSERT_GE(abortedAt, 0);
    EXPECT_LT(clock.elapsed() - abortedAt, 200);
}

TEST_F(WmsExchange, RefusedPortIsALibraryError)
{
    quint16 closed = 0;
    {
        // Port 0 lets the system pick a free one. The probe must be gone before the request, as
        // its listening socket would accept the connection.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closed = probe.serverPort();
    }
    const THttpAnswer a = WmsHttpGet(TWmsRequestKind::Map, QStringLiteral("http://127.0.0.1:%1/x").arg(closed),
                                     *Layer, {}, {}, 1024);
    EXPECT_EQ(a.Failure, THttpFailure::Library);
    EXPECT_FALSE(a.Message.isEmpty());
}

TEST_F(WmsExchange, BodyOverTheLimitIsRefused)
{
    // A 256 x 256 image may take 4 bytes a pixel and 1 MiB more: 2 MiB is too much.
    const THttpAnswer a = get(TWmsRequestKind::Map, "/large", WmsBodyLimit(TWmsRequestKind::Map, 256, 256));
    EXPECT_EQ(a.Failure, THttpFailure::Library);
    EXPECT_EQ(a.Message, u("Odpověď serveru je příliš velká"));
    // 512 x 512 x 4 bytes is 1 MiB, and with 1 MiB more the limit is 2097152 bytes, exactly the
    // size of the body: a body that just reaches the limit still passes.
    EXPECT_TRUE(get(TWmsRequestKind::Map, "/large", WmsBodyLimit(TWmsRequestKind::Map, 512, 512)).Ok());
    EXPECT_EQ(WmsBodyLimit(TWmsRequestKind::FeatureInfo), 4 * 1024 * 1024);
    EXPECT_EQ(WmsBodyLimit(TWmsRequestKind::Capabilities), 16 * 1024 * 1024);
}

TEST_F(WmsExchange, ErrorStatusGivesTheServersReportOrTheStatusLine)
{
    THttpAnswer a = get(TWmsRequestKind::Map, "/report500");
    // Ok despite status 500, because the body is a service exception report and the caller needs
    // it to show the server's own reason.
    ASSERT_TRUE(a.Ok()) << a.Message.toStdString();
    EXPECT_EQ(reportOf(WmsParseDocument(a.Body)), u("LayerNotDefined | msWMSLoadGetMapParams(): no layer"));
    a = get(TWmsRequestKind::Map, "/html500");
    EXPECT_EQ(a.Failure, THttpFailure::Library);
    EXPECT_EQ(a.Message, u("HTTP/1.1 500 Internal Server Error"));
    // The HTML page is dropped and the status line stands in for it as the message.
    EXPECT_TRUE(a.Body.isEmpty());
    EXPECT_EQ(reportOf(WmsFetchCapabilities(*Layer, url("/html500"), {}, {})),
              u("Chyba komunikace s http serverem | HTTP/1.1 500 Internal Server Error"));
}

TEST_F(WmsExchange, BrokenDocumentIsAnUnexpectedError)
{
    // Just the beginning is compared, which leaves the wording of the parser's message open.
    EXPECT_TRUE(reportOf(WmsFetchCapabilities(*Layer, url("/broken"), {}, {})).startsWith(u("Neočekávaná chyba | ")));
}

TEST_F(WmsExchange, FileAddressIsRefused)
{
    const THttpAnswer a = WmsHttpGet(TWmsRequestKind::Capabilities, u("file:///etc/passwd"), *Layer, {}, {}, 1024);
    EXPECT_EQ(a.Failure, THttpFailure::Library);
    // Nothing of the local file may reach the caller.
    EXPECT_TRUE(a.Body.isEmpty());
}

TEST_F(WmsExchange, LevelNamesArriveIntact)
{
    const IMapProjectionPtr p = TMapProjection::Create(200, 100);
    p->SetProjection(96, TMapCoordF(600000, 1100000), 5000, 0);
    TWmsServiceCfg s;
    s.SetUrl(url("/map"));
    // Version 1.3.0 names the reference system parameter crs, where older versions say srs; the
    // check below relies on it.
    s.SetVersion(u("1.3.0"));
    const TWmsLevelPtr top = TWmsLevel::Create();
    setLevel(top, u("top"), u("top"), true, false);
    // The space, ampersand, equals sign and accented letter all need escaping. A bare ampersand
    // would end the layers value after "a b".
    setLevel(top->AddLevel(), u("a b&c"), u("x"), false, false);
    setLevel(top->AddLevel(), u("Železnice=1"), u("y"), false, false);
    s.SetLevels(top);
    const QString address = GetMapUrl(MakeTargetID(twPaint, 0), TWmsCanvas{*p}, {0, 0}, s);
    ASSERT_TRUE(WmsHttpGet(TWmsRequestKind::Map, address, *Layer, {}, {}, 1024).Ok());
    ASSERT_EQ(Server.Requests().size(), 1);
    const QByteArray target = Server.Requests().first().Target;
    const QUrlQuery q(QUrl(QString::fromLatin1(target)).query());
    // The two child names arrive joined by a comma, without the parent's name. Full decoding is
    // needed to compare them with the plain text.
    EXPECT_EQ(q.queryItemValue(u("layers"), QUrl::FullyDecoded), u("a b&c,Železnice=1"));
    EXPECT_EQ(q.queryItemValue(u("crs"), QUrl::FullyDecoded), u("Unknown"));
    EXPECT_EQ(q.queryItemValue(u("width"), QUrl::FullyDecoded), u("200"));
}

} // namespace wmsexchangetest
