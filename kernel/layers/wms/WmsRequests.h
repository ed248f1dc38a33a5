#pragma once
// The protocol side of the web map service layer: map windows cut into
// image tiles, the request addresses of GetCapabilities, GetMap and
// GetFeatureInfo for versions 1.3.0 and 1.1.1, service exception reports,
// capabilities documents, and the HTTP exchange of the layer and its dialog
// with the bounds of each kind of request.
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/base/Xml.h"
#include "kernel/base/http/HttpGet.h"
#include "kernel/layers/wms/LayerWmsCfg.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// A tile of a window: column and row, counted from the top left corner.
struct TWmsTile
{
    int Column = 0;
    int Row = 0;
    friend bool operator==(const TWmsTile&, const TWmsTile&) = default;
};

// What the requests need of the canvas being drawn.
struct TWmsCanvas
{
    const IMapProjection& Projection;
    // The canvas's background colour; its low 24 bits are sent.
    uint32_t BackgroundColor = 0;
    // The screen's resolution: a printed map asks for images of it.
    double MonitorDpi = 96;
};

// The tile holding a map point: the point's window pixel divided by the
// service's image limits (a zero limit stands for the whole window).
TWmsTile WmsTileOfPoint(const TWmsCanvas& Canvas, const TMapCoordF& Point, const TWmsServiceCfg& Service);
// The window pixels a tile covers, X1 and Y1 excluded.
struct TWmsPixels
{
    int X0 = 0;
    int Y0 = 0;
    int X1 = 0;
    int Y1 = 0;
    friend bool operator==(const TWmsPixels&, const TWmsPixels&) = default;
};
TWmsPixels WmsTilePixels(const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service);
// The map rectangle of a tile: the bounding box of its four corners.
TMapRectF WmsTileRect(const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service);

// "0x" and six upper-case hexadecimal digits of the colour's low 24 bits.
QString WmsColorToStr(uint32_t Color);
// The box of a map rectangle in the East-North form the requests carry:
// the negated horizontal and vertical maxima, then the negated minima.
QString WmsBoxText(const TMapRectF& Rect);
// A query value with everything but unreserved characters and the list
// comma percent-encoded (UTF-8).
QString WmsQueryValue(const QString& Value);

enum class TWmsRequestKind { Capabilities, Map, FeatureInfo };

QString GetCapabilitiesUrl(const QString& Address);
QString GetMapUrl(uint16_t TargetID, const TWmsCanvas& Canvas, const TWmsTile& Tile, const TWmsServiceCfg& Service);
QString GetFeatureInfoUrl(uint16_t TargetID, const TWmsCanvas& Canvas, const TMapCoordF& Point,
                          const TWmsServiceCfg& Service);
// The pixel size of a tile's image: width and height.
QSize WmsTileImageSize(uint16_t TargetID, const TWmsCanvas& Canvas, const TWmsTile& Tile,
                       const TWmsServiceCfg& Service);

// ---- documents ------------------------------------------------------------------

// A new report document: "ServiceExceptionReport" version 1.1.1 with one
// "ServiceException" of that code and text.
IXmlDocumentPtr MakeExceptionReport(const QString& Code, const QString& Description);
// True with the code and description when the document is a report.
bool ReadExceptionReport(const IXmlDocumentPtr& Document, TExceptionReportRec& Report);
// The text without its document type declaration (an internal subset in
// brackets included); unchanged without one or without its closing ">".
QString RemoveDocType(const QString& Text);
// A received body made a document: its type declaration removed, the
// bytes read with the encoding they declare (UTF-8 when none). Null with
// the reader's complaint in Error when the body is no well-formed XML.
IXmlDocumentPtr WmsParseDocument(const QByteArray& Body, QString* Error = nullptr);

// What a capabilities document says of its service.
struct TWmsCapabilities
{
    QString Version; // "1.3.0" for any version text other than "1.1.1"
    QString Caption; // empty when the service has no title
    QString Description;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    QStringList MapFormats;  // the image types offered, in document order
    QStringList InfoFormats; // the text types offered
    QStringList CRSNames;    // the supported coordinate systems, in order of first appearance
    TWmsLevelPtr Levels;     // the tree, with opaque flags and scale ranges
};
// False when the document is no capabilities document (an exception report,
// a login page of a proxy, any other XML), with the reason in Error; the
// service's values otherwise. Only the roots WMS_Capabilities (1.3.0) and
// WMT_MS_Capabilities (1.1.1 and older) are capabilities.
bool ReadCapabilities(const IXmlDocumentPtr& Document, TWmsCapabilities& Capabilities, QString* Error = nullptr);

// ---- the exchange -----------------------------------------------------------------

// The largest bodies accepted: an image of 4 bytes a pixel and 1 MiB more,
// feature information 4 MiB, capabilities 16 MiB.
qint64 WmsBodyLimit(TWmsRequestKind Kind, int Width = 0, int Height = 0);
extern const QString WmsTooLargeMessage; // "Odpověď serveru je příliš velká"

// One request of the layer or the dialog: the layer's time-out bounds the
// whole exchange, its proxy applies, the credentials go at once for
// capabilities and after the server's challenge otherwise. The failure is
// one of ReadTimeout, ProxyPortMissing, Aborted and Library (a body over the
// limit is a Library failure with WmsTooLargeMessage; an HTTP status of 400
// or more too, with the status line, unless the body is a service exception
// report, which comes as the answer).
// The request WmsHttpGet sends, without its abort hook: made on the main
// thread from the layer's settings, it may then be sent from any thread.
THttpRequest WmsHttpRequest(TWmsRequestKind Kind, const QString& Url, const TLayerWmsCfg& Layer,
                            const QString& UserName, const QString& Password, qint64 MaxBodyBytes);
// What WmsHttpGet makes of HttpGet's answer to that request.
THttpAnswer WmsHttpAnswer(THttpAnswer Answer);
THttpAnswer WmsHttpGet(TWmsRequestKind Kind, const QString& Url, const TLayerWmsCfg& Layer, const QString& UserName,
                       const QString& Password, qint64 MaxBodyBytes, const std::function<bool()>& Abort = {});

// The code and description under which a failed exchange is reported:
// the communication code with the time-out's, the missing proxy port's or
// the transfer's own text.
TExceptionReportRec WmsFailureReport(const THttpAnswer& Answer);

// The capabilities of an address as a document; any failure comes as a
// report document made here, coded as the dialog shows it.
IXmlDocumentPtr WmsFetchCapabilities(const TLayerWmsCfg& Layer, const QString& Address, const QString& UserName,
                                     const QString& Password);
