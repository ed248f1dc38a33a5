/*
 * Builds the addresses of map service requests from a window tile, carries out the HTTP exchange
 * and turns the XML answers into reports or a capabilities record. A tile goes from pixels to a
 * map rectangle to an image size, and mapParameters joins these with the drawn levels for both
 * GetMap and GetFeatureInfo, so the two describe the same picture. Answers pass through
 * WmsHttpAnswer, then WmsParseDocument, then ReadExceptionReport or ReadCapabilities, which builds
 * the level tree by recursion. The functions keep no state between calls; the service version
 * decides parameter names and element names throughout.
 */
#include "kernel/layers/wms/WmsRequests.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/StripChars.h"
#include "kernel/base/PictureTypes.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be private to this source.
const QString WmsTooLargeMessage = QStringLiteral("Odpověď serveru je příliš velká");

namespace {

// These two fill the gaps of a report that has no code attribute or no text.
const QString cUnknownCode = QStringLiteral("Unknown error code");
const QString cUnknownDescription = QStringLiteral("Unknown error description");
// The code for a transfer that failed; the next one is for a transfer that succeeded but brought
// no readable XML.
const QString cCommunication = QStringLiteral("Chyba komunikace s http serverem");
const QString cUnexpected = QStringLiteral("Neočekávaná chyba");

// Element names are compared with regard to case, unlike the model's own
// lookup; a missing child reads as nothing.
IXmlNodePtr child(const IXmlNodePtr& Node, const QString& Name)
{
    if (!Node)
        return nullptr;
    // Direct children only, and the first match wins: a layer without a title does not pick up the
    // title of a layer nested in it.
    for (int i = 0; i < Node->ChildCount(); ++i) {
        IXmlNodePtr c = Node->GetChildNodes(i);
        if (c && c->Name() == Name)
            return c;
    }
    return nullptr;
}

// A missing node and an empty one both give an empty text, so callers test only for emptiness.
QString text(const IXmlNodePtr& Node)
{
    return Node ? Node->Value().toString() : QString();
}

bool hasAttribute(const IXmlNodePtr& Node, const QString& Name)
{
    return Node && !Node->GetAttributes(Name).isNull();
}

// A missing attribute counts as false; case and surrounding blanks do not matter, so " True " is
// true, while "yes" is false.
bool attributeTrue(const IXmlNodePtr& Node, const QString& Name)
{
    if (!hasAttribute(Node, Name))
        return false;
    const QString v = Node->GetAttributes(Name).toString().trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("true");
}

// A report's text through the 8-bit code page, its line breaks left out.
QString reportText(const QString& Text)
{
    return AnsiDecode(StripChars(AnsiEncode(Text), "\r\n"));
}

// A limit of zero or less means none is set, and the whole window side takes its place.
int divisorOr(int Limit, int Whole)
{
    return Limit > 0 ? Limit : Whole;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double Value)
{
    return int(std::nearbyint(Value));
}

// Negating 0 gives a negative zero in floating point, hence the replacement of "-0" so that the
// box never carries a signed zero.
QString negated(double Value)
{
    QString s = FloatToStrDot(3, -Value);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

// The whole text must match one of the known types, case included; a type with a parameter added
// to it does not match a plain one.
bool isImageMime(const QString& Mime)
{
    for (int t = 0; t < ImagePictureTypeCount; ++t)
        if (ImagePictureMime(TImagePictureType(t)) == Mime)
            return true;
    return false;
}

bool isTextMime(const QString& Mime)
{
    return std::find(TextTypeMimeTypes.begin(), TextTypeMimeTypes.end(), Mime) != TextTypeMimeTypes.end();
}

// The same tree serves every window; the window number matters only later, in DrawNames. The
// result may be null, which mapParameters checks.
TWmsLevelPtr windowLevels(const TWmsServiceCfg& Service)
{
    return Service.Levels();
}

// The map parameters of a tile, in the order the protocol lists them.
QString mapParameters(uint16_t TargetID, const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service)
{
    // The high byte of TargetID is the window and the low byte the kind of target: 0x0203 is
    // window 2, target 3.
    const TWinID window = TWinID(TargetID >> 8);
    const int v = WmsVersionIndex(Service.Version());
    const TWmsLevelPtr levels = windowLevels(Service);
    const QSize size = WmsTileImageSize(TargetID, Canvas, Tile, Service);
    QString s;
    s += QStringLiteral("&layers=") + WmsQueryValue(levels ? levels->DrawNames(window, Service.DrawNodeLevel()) : QString());
    // An empty list of styles asks the service for the default style of each layer.
    s += QStringLiteral("&styles=");
    // Index 0 is version 1.3.0, which renamed the parameter srs to crs.
    s += (v == 0 ? QStringLiteral("&crs=") : QStringLiteral("&srs=")) + WmsQueryValue(CRSCodeNames[Service.CRSCode()]);
    s += QStringLiteral("&bbox=") + WmsBoxText(WmsTileRect(Canvas, Tile, Service));
    s += QStringLiteral("&width=") + QString::number(size.width());
    s += QStringLiteral("&height=") + QString::number(size.height());
    // The slash of the type is encoded: image/png is sent as image%2Fpng.
    s += QStringLiteral("&format=") + WmsQueryValue(ImagePictureMime(Service.MapFormat()));
    s += QStringLiteral("&transparent=") + (Service.Transparent() ? QStringLiteral("True") : QStringLiteral("False"));
    s += QStringLiteral("&bgcolor=") + WmsColorToStr(Canvas.BackgroundColor);
    return s;
}

// Fills Level from one Layer element and calls itself for each nested Layer. Groups and Caps are
// shared by the whole recursion: the numbering of nameless groups runs on through the tree and the
// coordinate systems gather in one list.
void readLevel(const IXmlNodePtr& Element, const TWmsLevelPtr& Level, int Version, int& Groups,
               TWmsCapabilities& Caps)
{
    const QString title = text(child(Element, QStringLiteral("Title")));
    QString name = text(child(Element, QStringLiteral("Name")));
    // A layer without a name cannot be requested from the service, it only holds others; it is
    // marked as a group and its title serves as the name. Only a layer lacking both takes a
    // number, so a titled group leaves no gap between "Skupina 1" and "Skupina 2".
    const bool group = name.isEmpty();
    if (group) {
        name = title;
        if (name.isEmpty())
            name = QStringLiteral("Skupina ") + QString::number(++Groups);
    }
    Level->SetName(name);
    Level->SetGroup(group);
    Level->SetCaption(title.isEmpty() ? name : title);
    Level->SetDescription(text(child(Element, QStringLiteral("Abstract"))));
    Level->SetIdentifiable(attributeTrue(Element, QStringLiteral("queryable")));
    Level->SetOpaque(attributeTrue(Element, QStringLiteral("Opaque")));
    // A freshly read level is switched on for drawing and identification in every window, whatever
    // the queryable attribute says; that attribute is kept apart as Identifiable.
    for (TWinID w = 0; w < WinIDCount; ++w) {
        Level->SetDraw(w, true);
        Level->SetIdent(w, true);
    }
    TMapScaleRange range;
    // Version 1.3.0 gives the scale limits as child elements, 1.1.1 as the min and max attributes
    // of one ScaleHint element. A limit that is missing or no number in the 1.3.0 form becomes 0.
    if (Version == 0) {
        range.Min = StrToFloatDefDot(text(child(Element, QStringLiteral("MinScaleDenominator"))).trimmed(), 0);
        range.Max = StrToFloatDefDot(text(child(Element, QStringLiteral("MaxScaleDenominator"))).trimmed(), 0);
    } else if (const IXmlNodePtr hint = child(Element, QStringLiteral("ScaleHint"))) {
        if (hasAttribute(hint, QStringLiteral("min")))
            range.Min = StrToFloatDefDot(hint->GetAttributes(QStringLiteral("min")).toString().trimmed(), 0);
        if (hasAttribute(hint, QStringLiteral("max")))
            range.Max = StrToFloatDefDot(hint->GetAttributes(QStringLiteral("max")).toString().trimmed(), 0);
    }
    Level->SetScaleRange(range);
    const QString crsName = Version == 0 ? QStringLiteral("CRS") : QStringLiteral("SRS");
    // This pass runs before the descent, so a layer's own systems stand in the list ahead of those
    // its sub-layers add. A system repeated further down is not added again.
    for (int i = 0; i < Element->ChildCount(); ++i) {
        const IXmlNodePtr c = Element->GetChildNodes(i);
        if (!c)
            continue;
        if (c->Name() == crsName) {
            const QString crs = text(c).trimmed();
            if (IsSupportedCRS(crs) && !Caps.CRSNames.contains(crs))
                Caps.CRSNames << crs;
        }
    }
    // AddLevel appends, so the sub-levels keep the order of the document.
    for (int i = 0; i < Element->ChildCount(); ++i) {
        const IXmlNodePtr c = Element->GetChildNodes(i);
        if (c && c->Name() == QLatin1String("Layer"))
            readLevel(c, Level->AddLevel(), Version, Groups, Caps);
    }
}

} // namespace

// ---- tiles ---------------------------------------------------------------------------

TWmsTile WmsTileOfPoint(const TWmsCanvas& Canvas, const TMapCoordF& Point, const TWmsServiceCfg& Service)
{
    const QPoint p = Canvas.Projection.TransformR2W(Point);
    // With a limit of 1000 a point at pixel x 2300 falls into column 2. The tests for zero below
    // guard the division when the window itself has no size.
    const int w = divisorOr(Service.MaxWidth(), Canvas.Projection.ClientWidth());
    const int h = divisorOr(Service.MaxHeight(), Canvas.Projection.ClientHeight());
    return {w > 0 ? p.x() / w : 0, h > 0 ? p.y() / h : 0};
}

TWmsPixels WmsTilePixels(const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service)
{
    const int W = Canvas.Projection.ClientWidth();
    const int H = Canvas.Projection.ClientHeight();
    const int mw = Service.MaxWidth();
    const int mh = Service.MaxHeight();
    // Unless both limits are set the window is not cut at all, and the tile given plays no part.
    if (mw <= 0 || mh <= 0)
        return {0, 0, W, H};
    // The last column and row are cut at the window's edge: limit 1000 and window width 2300 give
    // column 2 the pixels 2000 to 2300. The tile must start inside the window; column 3 would have
    // X0 3000 beyond X1 2300.
    return {mw * Tile.Column, mh * Tile.Row, std::min(mw * (Tile.Column + 1), W), std::min(mh * (Tile.Row + 1), H)};
}

TMapRectF WmsTileRect(const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service)
{
    const TWmsPixels px = WmsTilePixels(Canvas, Tile, Service);
    // All four corners are needed, as a projection that turns the window can put an extreme of the
    // map coordinates at any of them.
    const QPoint corners[4] = {{px.X0, px.Y0}, {px.X1, px.Y0}, {px.X1, px.Y1}, {px.X0, px.Y1}};
    TMapRectF r;
    for (int i = 0; i < 4; ++i) {
        const TMapCoordF c = Canvas.Projection.TransformW2R(corners[i]);
        if (i == 0) {
            // The first corner starts both ends of the box; starting from zeros would stretch the
            // box to the map's origin.
            r.P1 = r.P2 = c;
            continue;
        }
        r.P1.Y = std::min(r.P1.Y, c.Y);
        r.P1.X = std::min(r.P1.X, c.X);
        r.P2.Y = std::max(r.P2.Y, c.Y);
        r.P2.X = std::max(r.P2.X, c.X);
    }
    return r;
}

QSize WmsTileImageSize(uint16_t TargetID, const TWmsCanvas& Canvas, const TWmsTile& Tile,
                       const TWmsServiceCfg& Service)
{
    const TMapRectF r = WmsTileRect(Canvas, Tile, Service);
    const double ps = Canvas.Projection.OnePixelSize();
    // No pixel size means no image size: the empty QSize is -1 by -1, and WmsBodyLimit counts
    // negative sides as 0.
    if (ps <= 0)
        return {};
    // The map's Y runs across the window, its X down it.
    double w = (r.P2.Y - r.P1.Y) / ps;
    double h = (r.P2.X - r.P1.X) / ps;
    // A print is asked for at screen resolution over the same map rectangle: 2400 pixels at 600
    // dpi with a 96 dpi screen become 2400 / 600 * 96 = 384.
    if (TTarget(TargetID & 0xFF) == twPrint && Canvas.Projection.ClientDpi() > 0) {
        w = w / Canvas.Projection.ClientDpi() * Canvas.MonitorDpi;
        h = h / Canvas.Projection.ClientDpi() * Canvas.MonitorDpi;
    }
    return {roundEven(w), roundEven(h)};
}

// ---- addresses -------------------------------------------------------------------------

QString WmsColorToStr(uint32_t Color)
{
    // The mask drops the top byte, which would make the text longer than six digits: 0xFF00A1B2
    // gives 0x00A1B2. Only the digits are put in upper case, the x of the prefix stays small.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(Color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

QString WmsBoxText(const TMapRectF& Rect)
{
    // Negation swaps the extremes, so the maxima come first to give the smaller values. Y from
    // 700000 to 702000 and X from 1000000 to 1001000 give -702000, -1001000, -700000, -1000000:
    // west, south, east, north.
    return negated(Rect.P2.Y) + QLatin1Char(',') + negated(Rect.P2.X) + QLatin1Char(',') + negated(Rect.P1.Y) +
           QLatin1Char(',') + negated(Rect.P1.X);
}

QString WmsQueryValue(const QString& Value)
{
    // The comma stays because it separates the names of a layer list: "a b,c" becomes "a%20b,c".
    return QString::fromLatin1(QUrl::toPercentEncoding(Value, ","));
}

QString GetCapabilitiesUrl(const QString& Address)
{
    // The question mark is added here, so Address must come without a query part. No version is
    // asked for; the one the service chose is read from the document's root by ReadCapabilities.
    return Address + QStringLiteral("?service=WMS&request=GetCapabilities");
}

QString GetMapUrl(uint16_t TargetID, const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service)
{
    return Service.Url() + QStringLiteral("?service=WMS&request=GetMap&version=") + Service.Version() +
           mapParameters(TargetID, Canvas, Tile, Service);
}

// The map parameters are repeated for the tile holding the point, and the pixel is then counted
// from that tile's corner, not the window's. With a limit of 1000, window pixel x 2300 lies in
// column 2 and is sent as 300; with no limits set nothing is subtracted.
QString GetFeatureInfoUrl(uint16_t TargetID, const TWmsCanvas& Canvas, const TMapCoordF& Point,
                          const TWmsServiceCfg& Service)
{
    const TWmsTile tile = WmsTileOfPoint(Canvas, Point, Service);
    const QPoint p = Canvas.Projection.TransformR2W(Point);
    const TWinID window = TWinID(TargetID >> 8);
    const int v = WmsVersionIndex(Service.Version());
    const TWmsLevelPtr levels = Service.Levels();
    QString s = Service.Url() + QStringLiteral("?service=WMS&request=GetFeatureInfo&version=") + Service.Version() +
                mapParameters(TargetID, Canvas, tile, Service);
    s += QStringLiteral("&query_layers=") + WmsQueryValue(levels ? levels->IdentNames(window) : QString());
    s += QStringLiteral("&info_format=") + WmsQueryValue(TextTypeMimeTypes[size_t(Service.InfoFormat())]);
    // Version 1.3.0 calls the pixel i and j, 1.1.1 calls it x and y.
    s += (v == 0 ? QStringLiteral("&i=") : QStringLiteral("&x=")) +
         QString::number(p.x() - Service.MaxWidth() * tile.Column);
    s += (v == 0 ? QStringLiteral("&j=") : QStringLiteral("&y=")) +
         QString::number(p.y() - Service.MaxHeight() * tile.Row);
    return s;
}

// ---- documents ----------------------------------------------------------------------------

IXmlDocumentPtr MakeExceptionReport(const QString& Code, const QString& Description)
{
    // This is the first form ReadExceptionReport recognises, so a failure found on this side can
    // be shown the same way as one reported by the service.
    const IXmlDocumentPtr doc = TXmlDocument::Create(QStringLiteral("ServiceExceptionReport"));
    const IXmlNodePtr root = doc->DocumentElement();
    root->SetAttributes(QStringLiteral("version"), QStringLiteral("1.1.1"));
    const IXmlNodePtr exception = root->WriteUniStr(QStringLiteral("ServiceException"), Description);
    exception->SetAttributes(QStringLiteral("code"), Code);
    return doc;
}

// Knows two forms: the ServiceExceptionReport root, of which the first ServiceException is read,
// and an Exception root whose text is in its Format child. A recognised root is enough for true,
// with the unknown texts standing in for missing parts; on false Report is left untouched.
bool ReadExceptionReport(const IXmlDocumentPtr& Document, TExceptionReportRec& Report)
{
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    if (!root)
        return false;
    if (root->Name() == QLatin1String("ServiceExceptionReport")) {
        const IXmlNodePtr exception = child(root, QStringLiteral("ServiceException"));
        Report.Code = hasAttribute(exception, QStringLiteral("code"))
                          ? exception->GetAttributes(QStringLiteral("code")).toString()
                          : cUnknownCode;
        const QString t = text(exception);
        Report.Description = t.isEmpty() ? cUnknownDescription : reportText(t);
        return true;
    }
    if (root->Name() == QLatin1String("Exception")) {
        Report.Code = cUnknownCode;
        const QString t = text(child(root, QStringLiteral("Format")));
        Report.Description = t.isEmpty() ? cUnknownDescription : reportText(t);
        return true;
    }
    return false;
}

QString RemoveDocType(const QString& Text)
{
    const qsizetype p = Text.indexOf(QLatin1String("<!DOCTYPE"));
    if (p < 0)
        return Text;
    qsizetype e = Text.indexOf(QLatin1Char('>'), p);
    if (e < 0)
        return Text;
    // Each declaration of an internal subset opens before the end found so
    // far: the end moves on to the next ">" until none does.
    qsizetype lt = Text.indexOf(QLatin1Char('<'), p + 1);
    // Every "<" inside the declaration pushes the end one ">" further. With two declarations in
    // the brackets, the end starts at the first one's ">", moves to the second one's and then to
    // the one after the closing bracket; the next "<" lies beyond it and the loop stops.
    while (lt >= 0 && lt < e) {
        e = Text.indexOf(QLatin1Char('>'), e + 1);
        if (e < 0)
            return Text;
        lt = Text.indexOf(QLatin1Char('<'), lt + 1);
    }
    QString result = Text;
    result.remove(p, e - p + 1);
    return result;
}

IXmlDocumentPtr WmsParseDocument(const QByteArray& Body, QString* Error)
{
    // Byte for character, so the markup is found whatever the encoding and
    // the reader still gets the bytes with the encoding they declare.
    const QByteArray cleaned = RemoveDocType(QString::fromLatin1(Body)).toLatin1();
    auto doc = std::make_shared<TXmlDocument>();
    // A body that loads but has no root element is refused too, so callers may use the root of a
    // result that is not null. Error gets this fixed text and is not touched on success.
    if (!doc->LoadFromBytes(cleaned) || !doc->DocumentElement()) {
        if (Error)
            *Error = QStringLiteral("Odpověď serveru není platný XML dokument");
        return nullptr;
    }
    return doc;
}

bool ReadCapabilities(const IXmlDocumentPtr& Document, TWmsCapabilities& Caps, QString* Error)
{
    // Cleared first, and nothing is filled in until the last refusal is passed: after false, Caps
    // holds only its defaults.
    Caps = TWmsCapabilities();
    const IXmlNodePtr root = Document ? Document->DocumentElement() : nullptr;
    const auto refuse = [&](const QString& Why) {
        if (Error)
            *Error = Why;
        return false;
    };
    if (!root)
        return refuse(QStringLiteral("Odpověď služby není dokument XML."));
    // Tested before the root's name, so that the service's own explanation reaches the user
    // instead of the general message about a wrong document.
    TExceptionReportRec report;
    if (ReadExceptionReport(Document, report))
        return refuse(QStringLiteral("Služba odpověděla chybou: %1").arg(report.Description));
    // A prefix of a namespace may stand before the name.
    const QString name = root->Name().section(QLatin1Char(':'), -1);
    if (name != QLatin1String("WMS_Capabilities") && name != QLatin1String("WMT_MS_Capabilities"))
        return refuse(QStringLiteral("Odpověď služby není popis služby WMS (dokument „%1“). Adresa možná nevede "
                                     "na službu WMS, nebo server chce přihlášení.")
                          .arg(root->Name()));
    // The index stands for one of the known versions, whatever the text was. It sets the stored
    // version and also tells readLevel which elements to look for.
    const int v = WmsVersionIndex(root->GetAttributes(QStringLiteral("version")).toString());
    Caps.Version = WmsVersions[size_t(v)];

    // A missing element needs no test on the way: child passes null on, and the lists and texts
    // read from it come out empty.
    const IXmlNodePtr capability = child(root, QStringLiteral("Capability"));
    const IXmlNodePtr request = child(capability, QStringLiteral("Request"));
    // Keeps the types that Accept knows, in document order; a null Node ends the loop before its
    // first pass.
    const auto formats = [](const IXmlNodePtr& Node, bool (*Accept)(const QString&)) {
        QStringList list;
        for (int i = 0; Node && i < Node->ChildCount(); ++i) {
            const IXmlNodePtr c = Node->GetChildNodes(i);
            if (c && c->Name() == QLatin1String("Format") && Accept(text(c).trimmed()))
                list << text(c).trimmed();
        }
        return list;
    };
    Caps.MapFormats = formats(child(request, QStringLiteral("GetMap")), isImageMime);
    Caps.InfoFormats = formats(child(request, QStringLiteral("GetFeatureInfo")), isTextMime);

    const IXmlNodePtr service = child(root, QStringLiteral("Service"));
    Caps.Caption = text(child(service, QStringLiteral("Title")));
    Caps.Description = text(child(service, QStringLiteral("Abstract")));
    // A limit that is missing or no number becomes 0, which the tile functions take as no limit.
    bool ok = false;
    Caps.MaxWidth = text(child(service, QStringLiteral("MaxWidth"))).trimmed().toInt(&ok);
    if (!ok)
        Caps.MaxWidth = 0;
    Caps.MaxHeight = text(child(service, QStringLiteral("MaxHeight"))).trimmed().toInt(&ok);
    if (!ok)
        Caps.MaxHeight = 0;

    // Without any layer an empty element is read instead, so Levels is never null after success;
    // it then holds a single group named "Skupina 1".
    IXmlNodePtr top = child(capability, QStringLiteral("Layer"));
    if (!top)
        top = TXmlNode::Create(QStringLiteral("Layer"));
    Caps.Levels = TWmsLevel::Create();
    // Counted per document, so each reading starts again from 1.
    int groups = 0;
    readLevel(top, Caps.Levels, v, groups, Caps);
    return true;
}

// ---- the exchange -----------------------------------------------------------------------------

qint64 WmsBodyLimit(TWmsRequestKind Kind, int Width, int Height)
{
    constexpr qint64 MiB = 1024 * 1024;
    switch (Kind) {
    case TWmsRequestKind::Map:
        // Widened before multiplying: 30000 by 30000 pixels need 3600000000 bytes, more than a
        // 32-bit int holds. An image of 1000 by 1000 may take 4000000 + 1048576 = 5048576 bytes,
        // and one of no size still 1 MiB.
        return 4 * qint64(std::max(Width, 0)) * qint64(std::max(Height, 0)) + MiB;
    case TWmsRequestKind::FeatureInfo:
        return 4 * MiB;
    default:
        return 16 * MiB;
    }
}

THttpRequest WmsHttpRequest(TWmsRequestKind Kind, const QString& Url, const TLayerWmsCfg& Layer,
                            const QString& UserName, const QString& Password, qint64 MaxBodyBytes)
{
    THttpRequest request;
    request.Url = Url;
    // Within the ranges of the configuration page, whatever was set: the
    // milliseconds of a whole request never overflow.
    request.ConnectTimeoutMs = std::clamp(Layer.ConnectionTimeout(), 100, 1000000);
    // The connect time-out bounds the connecting only: a service that
    // connects at once may still draw its picture for seconds.
    request.TotalTimeoutMs = int(std::clamp<qint64>(Layer.RequestTimeout(), 1, 3600) * 1000);
    request.MaxBodyBytes = MaxBodyBytes;
    request.Proxy = Layer.ProxyConnectionInfo();
    request.UserName = UserName;
    request.Password = Password;
    request.PreemptiveAuth = Kind == TWmsRequestKind::Capabilities;
    return request;
}

THttpAnswer WmsHttpAnswer(THttpAnswer Answer)
{
    // Turned into a Library failure because WmsFailureReport shows the message of such failures as
    // it stands.
    if (Answer.Failure == THttpFailure::BodyTooLarge) {
        Answer.Failure = THttpFailure::Library;
        Answer.Message = WmsTooLargeMessage;
    }
    if (Answer.Ok() && Answer.Status >= 400) {
        TExceptionReportRec report;
        const IXmlDocumentPtr doc = WmsParseDocument(Answer.Body);
        // A page of HTML sent with status 404 becomes a failure with the status line as its
        // message, and its body is dropped so it cannot be taken for a result. A report sent with
        // status 500 stays a successful answer, so callers must still look for a report in the
        // body.
        if (!doc || !ReadExceptionReport(doc, report)) {
            Answer.Failure = THttpFailure::Library;
            Answer.Message = QString::fromLatin1(Answer.StatusLine);
            Answer.Body.clear();
        }
    }
    return Answer;
}

THttpAnswer WmsHttpGet(TWmsRequestKind Kind, const QString& Url, const TLayerWmsCfg& Layer, const QString& UserName,
                       const QString& Password, qint64 MaxBodyBytes, const std::function<bool()>& Abort)
{
    THttpRequest request = WmsHttpRequest(Kind, Url, Layer, UserName, Password, MaxBodyBytes);
    request.Abort = Abort;
    return WmsHttpAnswer(HttpGet(request));
}

// Meant for failed answers. Two failures have texts of their own here; the others, the oversized
// body and the HTTP status among them, show the message already in the answer.
TExceptionReportRec WmsFailureReport(const THttpAnswer& Answer)
{
    switch (Answer.Failure) {
    case THttpFailure::ReadTimeout:
        return {cCommunication, QStringLiteral("Vypršel časový limit pro zpracování požadavku")};
    case THttpFailure::ProxyPortMissing:
        return {cCommunication, QStringLiteral("Port proxy serveru není nastaven")};
    default:
        return {cCommunication, Answer.Message};
    }
}

// Gives a document in every case, never null. It may be a report or some other XML, so the caller
// has to pass it to ReadCapabilities, which refuses these with a reason.
IXmlDocumentPtr WmsFetchCapabilities(const TLayerWmsCfg& Layer, const QString& Address, const QString& UserName,
                                     const QString& Password)
{
    const THttpAnswer answer = WmsHttpGet(TWmsRequestKind::Capabilities, GetCapabilitiesUrl(Address), Layer,
                                          UserName, Password, WmsBodyLimit(TWmsRequestKind::Capabilities));
    if (!answer.Ok()) {
        const TExceptionReportRec report = WmsFailureReport(answer);
        return MakeExceptionReport(report.Code, report.Description);
    }
    QString error;
    if (const IXmlDocumentPtr doc = WmsParseDocument(answer.Body, &error))
        return doc;
    // The transfer itself worked, so this is coded as an unexpected error and not as one of
    // communication.
    return MakeExceptionReport(cUnexpected, error);
}
