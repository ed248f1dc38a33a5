#pragma once
// A web map service of the tests' own on 127.0.0.1, speaking the protocol as
// a real server does: GetCapabilities answers a document of its levels,
// GetMap draws its features (squares in map coordinates) into an image of
// the size and East-North box asked for, north up, and GetFeatureInfo
// answers a text of the asked position in the asked information type. What
// each service does is chosen by the first part of the address path; the
// faults of real servers are services of their own.
#include "support/LoopbackHttp.h"

#include "kernel/base/MapTypes.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QUrl>
#include <QThread>
#include <QUrlQuery>

#include <array>
#include <cmath>

namespace wmstestserver {

// A square of Side metres around a map point, drawn in Colour.
struct TFeature
{
    TMapCoordF Point;
    QColor Colour;
    double Side = 40;
};

// How a service answers its map requests.
enum class TMapAnswer { Image, Jpeg, Report, Html, OtherXml, HugePng, Stall, BrokenPng };

struct TService
{
    QList<TFeature> Features;
    TMapAnswer Answer = TMapAnswer::Image;
    // The CRS names its capabilities offer.
    QStringList CRS{QStringLiteral("EPSG:102067")};
    bool Queryable = true;
    // Its capabilities request is met with silence.
    bool StallCapabilities = false;
    // Milliseconds it takes to draw each map picture.
    int MapDelayMs = 0;
    // The largest picture its capabilities allow.
    int MaxWidth = 2048;
    int MaxHeight = 2048;
    QString Title = QStringLiteral("Zkušební mapa");
    // When set, the capabilities request is met with this document instead
    // (a proxy's login page, another service's report).
    QByteArray CapabilitiesBody = {};
    // What the whole picture is filled with before the features.
    QColor Background = Qt::transparent;
    // Besides the features, a square of GridSide metres on every point
    // whose map coordinates are both multiples of GridStep metres.
    double GridStep = 0;
    double GridSide = 0;
    QColor GridColour = Qt::red;
};

// The grid points of S inside a box of map coordinates (Y across, X down).
inline QList<TMapCoordF> gridPoints(const TService& S, double MinY, double MinX, double MaxY, double MaxX)
{
    QList<TMapCoordF> points;
    if (S.GridStep <= 0)
        return points;
    const double m = S.GridSide;
    for (double y = std::ceil((MinY - m) / S.GridStep) * S.GridStep; y <= MaxY + m; y += S.GridStep)
        for (double x = std::ceil((MinX - m) / S.GridStep) * S.GridStep; x <= MaxX + m; x += S.GridStep)
            points << TMapCoordF(y, x);
    return points;
}

inline QByteArray capabilities(const TService& S)
{
    QByteArray crs;
    for (const QString& c : S.CRS)
        crs += "<CRS>" + c.toUtf8() + "</CRS>";
    const QByteArray q = S.Queryable ? " queryable=\"1\"" : "";
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE WMT_MS_Capabilities SYSTEM "http://schemas.example/capabilities.dtd" [ <!ELEMENT VendorSpecificCapabilities EMPTY> ]>
<WMS_Capabilities version="1.3.0"><Service><Name>WMS</Name><Title>)" +
           S.Title.toUtf8() + R"(</Title><Abstract>Služba testů</Abstract><MaxWidth>)" + QByteArray::number(S.MaxWidth) +
           "</MaxWidth><MaxHeight>" + QByteArray::number(S.MaxHeight) + R"(</MaxHeight></Service>
<Capability><Request>
<GetMap><Format>image/png</Format><Format>image/jpeg</Format></GetMap>
<GetFeatureInfo><Format>text/plain</Format><Format>text/html</Format><Format>application/vnd.ogc.gml</Format></GetFeatureInfo>
</Request>
<Layer><Title>Mapa</Title>)" +
           crs + R"(<Layer)" + q + R"(><Name>budovy</Name><Title>Budovy</Title></Layer>
<Layer><Name>silnice</Name><Title>Silnice</Title><Layer><Name>dalnice</Name><Title>Dálnice</Title></Layer></Layer>
</Layer></Capability></WMS_Capabilities>)";
}

inline const QByteArray cReport = R"(<?xml version="1.0" encoding="UTF-8"?>
<ServiceExceptionReport version="1.3.0"><ServiceException code="LayerNotDefined">msWMSLoadGetMapParams(): vrstva nenalezena</ServiceException></ServiceExceptionReport>)";

inline quint32 crc32(const QByteArray& Data)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (const char b : Data)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A small PNG whose header claims Width x Height pixels.
inline QByteArray claimedPng(quint32 Width, quint32 Height)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The signature (8), the chunk's length (4), "IHDR" (4), then width and height.
    const auto put = [&png](int At, quint32 V) {
        for (int i = 0; i < 4; ++i)
            png[At + i] = char((V >> (24 - 8 * i)) & 0xFF);
    };
    put(16, Width);
    put(20, Height);
    put(29, crc32(png.mid(12, 17)));
    return png;
}

inline QByteArray encoded(const QImage& Image, const char* Format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, Format);
    return bytes;
}

// The map of a GetMap request: the box is "minE,minN,maxE,maxN" with E = -Y, N = -X.
inline QImage drawMap(const TService& S, const QUrlQuery& Q)
{
    const int w = Q.queryItemValue(QStringLiteral("width")).toInt();
    const int h = Q.queryItemValue(QStringLiteral("height")).toInt();
    const QStringList box = Q.queryItemValue(QStringLiteral("bbox")).split(QLatin1Char(','));
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
    image.fill(S.Background);
    if (box.size() != 4)
        return image;
    const double minE = box[0].toDouble(), minN = box[1].toDouble(), maxE = box[2].toDouble(),
                 maxN = box[3].toDouble();
    QPainter painter(&image);
    QList<TFeature> features = S.Features;
    for (const TMapCoordF& p : gridPoints(S, -maxE, -maxN, -minE, -minN))
        features << TFeature{p, S.GridColour, S.GridSide};
    for (const TFeature& f : features) {
        const double e0 = -(f.Point.Y + f.Side / 2), e1 = -(f.Point.Y - f.Side / 2);
        const double n0 = -(f.Point.X + f.Side / 2), n1 = -(f.Point.X - f.Side / 2);
        const double x0 = (e0 - minE) / (maxE - minE) * w, x1 = (e1 - minE) / (maxE - minE) * w;
        const double y0 = (maxN - n1) / (maxN - minN) * h, y1 = (maxN - n0) / (maxN - minN) * h;
        painter.fillRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)), f.Colour);
    }
    return image;
}

// The services by the first part of their path ("/a/wms" is service "a").
class TWmsTestServer
{
public:
    // Concurrent: each request served in a thread of its own, as a real
    // server does; else one after another.
    explicit TWmsTestServer(bool Concurrent = false)
        : FHttp([this](const TLoopbackRequest& R) { return serve(R); }, Concurrent)
    {
    }

    QMap<QString, TService> Services;
    QString Url(const QString& Service) const
    {
        return QString::fromLatin1(FHttp.Base()) + QLatin1Char('/') + Service + QStringLiteral("/wms");
    }
    quint16 Port() const { return FHttp.Port(); }
    // The requests that came, and their queries.
    QList<TLoopbackRequest> Requests() const { return FHttp.Requests(); }
    QList<QUrlQuery> Queries(const QString& Service = QString(), const QString& Request = QString()) const
    {
        QList<QUrlQuery> list;
        for (const TLoopbackRequest& r : FHttp.Requests()) {
            const QUrl url(QString::fromLatin1(r.Target));
            const QUrlQuery q(url.query());
            if (!Service.isEmpty() && !url.path().startsWith(QLatin1Char('/') + Service + QLatin1Char('/')))
                continue;
            if (!Request.isEmpty() && q.queryItemValue(QStringLiteral("request")) != Request)
                continue;
            list << q;
        }
        return list;
    }

private:
    TLoopbackAction serve(const TLoopbackRequest& R)
    {
        const QUrl url(QString::fromLatin1(R.Target));
        const QString service = url.path().section(QLatin1Char('/'), 1, 1);
        const QUrlQuery q(url.query());
        const QString request = q.queryItemValue(QStringLiteral("request"));
        if (!Services.contains(service))
            return {LoopbackReply("HTTP/1.1 404 Not Found", "text/plain", "no such service"), false};
        const TService& s = Services[service];
        if (request == QLatin1String("GetCapabilities") && s.StallCapabilities)
            return {"HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 5000\r\n\r\n<?xml", true};
        if (request == QLatin1String("GetCapabilities"))
            return {LoopbackReply("HTTP/1.1 200 OK", "text/xml",
                                  s.CapabilitiesBody.isEmpty() ? capabilities(s) : s.CapabilitiesBody),
                    false};
        if (request == QLatin1String("GetFeatureInfo")) {
            const QString type = q.queryItemValue(QStringLiteral("info_format"), QUrl::FullyDecoded);
            const QByteArray body =
                type == QLatin1String("text/html")
                    ? QByteArray("<html><body><p>Budova č. 7 <a href=\"http://x.example/\">odkaz</a></p></body></html>")
                    : QByteArray("Budova č. 7 at ") + q.queryItemValue(QStringLiteral("i")).toUtf8() + "," +
                          q.queryItemValue(QStringLiteral("j")).toUtf8();
            return {LoopbackReply("HTTP/1.1 200 OK", type.toUtf8(), body), false};
        }
        if (s.MapDelayMs > 0)
            QThread::msleep(static_cast<unsigned long>(s.MapDelayMs));
        switch (s.Answer) {
        case TMapAnswer::Image:
            return {LoopbackReply("HTTP/1.1 200 OK", "image/png", encoded(drawMap(s, q), "PNG")), false};
        case TMapAnswer::Jpeg:
            return {LoopbackReply("HTTP/1.1 200 OK", "image/jpeg", encoded(drawMap(s, q), "JPG")), false};
        case TMapAnswer::Report:
            return {LoopbackReply("HTTP/1.1 200 OK", "application/vnd.ogc.se_xml", cReport), false};
        case TMapAnswer::Html:
            return {LoopbackReply("HTTP/1.1 200 OK", "text/html", "<html><body><p>Chyba<br></body></html>"), false};
        case TMapAnswer::OtherXml:
            return {LoopbackReply("HTTP/1.1 200 OK", "text/xml", "<?xml version=\"1.0\"?><Stav>v pořádku</Stav>"),
                    false};
        case TMapAnswer::HugePng:
            return {LoopbackReply("HTTP/1.1 200 OK", "image/png", claimedPng(60000, 60000)), false};
        case TMapAnswer::BrokenPng:
            // A picture cut off after its signature.
            return {LoopbackReply("HTTP/1.1 200 OK", "image/png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)),
                    false};
        case TMapAnswer::Stall:
            return {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n\x89PNG", true};
        }
        return {LoopbackReply("HTTP/1.1 500 Internal Server Error", "text/plain", "?"), false};
    }

    TLoopbackHttp FHttp;
};

} // namespace wmstestserver
