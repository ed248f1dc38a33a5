#include "kernel/layers/wms/LayerWms.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/wms/LayerWmsActions.h"
#include "kernel/layers/wms/WmsIdentFrame.h"
#include "kernel/layers/wms/WmsRequests.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/layers/ScaleRange.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QScopeGuard>

#include <cmath>

using layerscale::OutOfScaleRange;

namespace {

// A screen of the kind nothing has told the paint service of.
constexpr double cDefaultMonitorDpi = 96;
// Half the arms of the cross of an identified point, in pixels.
constexpr double cCrossPixels = 7;

// The open map window of that number; null when none is shown.
IMapWindowPtr openWindow(TWinID WinID)
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetWindow(WinID) : nullptr;
}

// What the layer needs of the registry during one drawing or identification.
struct TRun
{
    IPaintMgrPtr Paint = Map ? Map->GetPaint() : nullptr;
    IProcessControlMgrPtr Process = Map ? Map->GetProcessControl() : nullptr;

    // Asked by the exchange while it waits: the display is kept up to date
    // (the process control spaces its updates) and the user's abort counts.
    std::function<bool()> AbortHook() const
    {
        const IProcessControlMgrPtr process = Process;
        return [process] {
            if (!process)
                return false;
            process->Increment(0);
            return process->Aborted();
        };
    }
    bool Aborted() const { return Process && Process->Aborted(); }
    void Step() const
    {
        if (Process)
            Process->Increment(1);
    }
    TWmsCanvas Canvas(const IMapCanvas& MapCanvas) const
    {
        const double dpi = Paint && Paint->GetMonitorResolution() > 0 ? Paint->GetMonitorResolution()
                                                                       : cDefaultMonitorDpi;
        return TWmsCanvas{*MapCanvas.Projection(), MapCanvas.BkColor(), dpi};
    }
    void Report(TTarget Target, const QString& Caption, const TExceptionReportRec& R) const
    {
        if (Target != twPaint)
            return;
        if (const IDrawingReportMgrPtr report = Paint ? Paint->GetDrawingReport() : nullptr)
            report->Add(Format(TLayerWms::ReportFormat, {Caption, R.Code, R.Description}));
    }
};

// How a tile's answer ended.
enum class TTileEnd { Drawn, Reported, Failed, Aborted };

struct TTileAnswer
{
    TTileEnd End = TTileEnd::Drawn;
    TExceptionReportRec Report;
    // For a failure: the log's text.
    QString Message;
};

// Decodes an image only when its header keeps within twice the size asked
// for, so that a server's claim of a huge picture allocates nothing.
TTileAnswer readTile(const QByteArray& Body, const QByteArray& ContentType, const QSize& Asked,
                     IGdiPicturePtr& Picture)
{
    QByteArray bytes = Body;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only raster pictures: an XML answer is no drawing of vector markup.
    const QByteArray format = reader.canRead() ? reader.format().toLower() : QByteArray();
    if (!format.isEmpty() && !format.startsWith("svg")) {
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > 2 * std::max(Asked.width(), 1) ||
                               size.height() > 2 * std::max(Asked.height(), 1)))
            return {TTileEnd::Failed, {TLayerWms::CodeUnexpected, TLayerWms::TextImageTooLarge},
                    TLayerWms::TextImageTooLarge};
        if (size.isValid()) {
            auto picture = std::make_shared<TGdiPicture>();
            picture->LoadFromBytes(Body);
            if (!picture->IsEmpty()) {
                Picture = picture;
                return {};
            }
        }
        return {TTileEnd::Failed, {TLayerWms::CodeUnexpected, TLayerWms::TextNoImage}, TLayerWms::TextNoImage};
    }
    // An answer that claims a picture, or is no markup at all, is a broken
    // picture: calling it a broken XML document would mislead the user.
    const bool markup = Body.trimmed().startsWith('<') || Body.startsWith("\xEF\xBB\xBF");
    const QByteArray mime = HttpMimeType(ContentType);
    if ((mime.startsWith("image/") && !mime.startsWith("image/svg")) || !markup)
        return {TTileEnd::Failed, {TLayerWms::CodeUnexpected, TLayerWms::TextNoImage}, TLayerWms::TextNoImage};
    QString error;
    const IXmlDocumentPtr doc = WmsParseDocument(Body, &error);
    if (!doc)
        return {TTileEnd::Failed, {TLayerWms::CodeUnexpected, error}, error};
    TExceptionReportRec report;
    if (ReadExceptionReport(doc, report))
        return {TTileEnd::Reported, report, {}};
    return {TTileEnd::Reported, {TLayerWms::CodeUnexpected, TLayerWms::TextUnknownAnswer}, {}};
}

} // namespace

TLayerWms::TLayerWms() : TLayerComm(ltWms) {}

TLayerWms::~TLayerWms() = default;

void TLayerWms::startLoader()
{
    FLoader = std::make_unique<TWmsTileLoader>();
    FLoader->OnArrived = [this] {
        // Each window that waits is drawn again; what is still on its way
        // brings another drawing.
        const QSet<TWinID> windows = std::exchange(FWaitingWindows, {});
        for (const TWinID id : windows)
            if (const IMapWindowPtr window = openWindow(id))
                window->RedrawMap();
    };
    FLoader->OnCancelled = [this] {
        FWaitingWindows.clear();
        WriteLogLineFmt(mtInf, QStringLiteral("%s.Draw: kreslení WMS přerušeno"), {ClassName});
    };
}

ILayerConfigPtr TLayerWms::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerWmsCfg>();
}

TLayerWmsCfgPtr TLayerWms::WmsCfg()
{
    return std::dynamic_pointer_cast<TLayerWmsCfg>(Cfg());
}

void TLayerWms::Activate()
{
    const QString caller = ClassName + QStringLiteral(".Activate");
    QVariantMap frame{{QStringLiteral("LayerType"), int(ltWms)}};
    RunClassCreator(IdentFrameClass, frame, caller);
    QVariantMap module;
    RunClassCreator(ActionModuleClass, module, caller);
}

TReadResult TLayerWms::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const TLayerWmsCfgPtr cfg = WmsCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !cfg->GetDraw(WinID) || OutOfScaleRange(cfg->ScaleRange(), projection->Scale()))
        return lrOK;
    const TRun run;
    const TWmsCanvas canvas = run.Canvas(MapCanvas);
    const uint16_t target = MakeTargetID(Target, WinID);
    auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
    const int W = projection->ClientWidth();
    const int H = projection->ClientHeight();
    TReadResult result = lrOK;
    // A map window that is open is drawn again when its pictures come; a
    // print, an export or a window nobody shows waits for them.
    const bool background = Target == twPaint && openWindow(WinID) != nullptr;
    if (!FLoader)
        startLoader();
    // The tiles this drawing of the window asks for; those of the window's
    // view before that no other window shows are not fetched any more.
    QStringList viewKeys;
    const auto forgetOldView = qScopeGuard([&] {
        if (!background)
            return;
        QStringList obsolete = FWindowKeys.value(WinID);
        FWindowKeys.insert(WinID, viewKeys);
        for (auto it = FWindowKeys.cbegin(); it != FWindowKeys.cend(); ++it)
            for (const QString& key : it.value())
                obsolete.removeAll(key);
        FLoader->Cancel(obsolete);
    });
    for (const int32_t index : cfg->GetServiceOrder(WinID)) {
        const TWmsServiceCfgPtr service = cfg->GetServices(index);
        if (!service || !service->Use() || !service->GetDraw(WinID) || !service->Levels() ||
            !service->Levels()->HasAnyDraw(WinID, service->DrawNodeLevel()))
            continue;
        // A window without a limit on both sides is one tile, as the tile's
        // rectangle is the whole window then.
        const bool cut = service->MaxWidth() > 0 && service->MaxHeight() > 0;
        const int columns = cut ? (W + service->MaxWidth() - 1) / service->MaxWidth() : 1;
        const int rows = cut ? (H + service->MaxHeight() - 1) / service->MaxHeight() : 1;
        const QString password = service->Password();
        const QString passwordDigest = QString::fromLatin1(
            QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex());
        struct TAsked
        {
            TWmsTile Tile;
            QSize Size;
            QString Key;
        };
        // Every tile of the view is asked for at once, in columns as before.
        QList<TAsked> asked;
        QStringList keys;
        for (int column = 0; column < std::max(columns, 1); ++column)
            for (int row = 0; row < std::max(rows, 1); ++row) {
                const TWmsTile tile{column, row};
                const QSize size = WmsTileImageSize(target, canvas, tile, *service);
                const QString url = GetMapUrl(target, canvas, tile, *service);
                // The credentials are part of what was asked (another user's
                // picture is not ours); the password only as its digest.
                const QString key = url + u'\n' + service->UserName() + u'\n' + passwordDigest;
                asked.append({tile, size, key});
                keys.append(key);
                FLoader->Request(key, WmsHttpRequest(TWmsRequestKind::Map, url, *cfg, service->UserName(), password,
                                                     WmsBodyLimit(TWmsRequestKind::Map, size.width(), size.height())));
            }
        if (background) {
            // Drawn again as the pictures come; the window stays usable meanwhile.
            if (FLoader->Pending() > 0)
                FWaitingWindows.insert(WinID);
            viewKeys += keys;
        } else if (!FLoader->WaitFor(keys, run.AbortHook())) {
            return lrAbort;
        }
        for (const TAsked& a : asked) {
            if (run.Aborted())
                return lrAbort;
            const THttpAnswer* answer = FLoader->Answer(a.Key);
            if (!answer)
                continue;
            if (answer->Failure == THttpFailure::Aborted)
                continue;
            TTileAnswer tileAnswer;
            IGdiPicturePtr picture;
            if (!answer->Ok())
                tileAnswer = {TTileEnd::Failed, WmsFailureReport(*answer), answer->Message};
            else
                tileAnswer = readTile(answer->Body, answer->ContentType, a.Size, picture);
            if (tileAnswer.End == TTileEnd::Failed) {
                WriteLogLineFmt(mtErr, QStringLiteral("%s.Draw: %s"), {ClassName, tileAnswer.Message});
                run.Report(Target, service->Caption(), tileAnswer.Report);
                result = lrError;
                // One failing tile tells what the others would.
                break;
            }
            if (tileAnswer.End == TTileEnd::Reported) {
                run.Report(Target, service->Caption(), tileAnswer.Report);
                continue;
            }
            const TMapRectF r = WmsTileRect(canvas, a.Tile, *service);
            if (window)
                window->ObjectBegin(ltWms, service->Name(), TGrfIdt(), TMapCoordF());
            const auto end = qScopeGuard([window] {
                if (window)
                    window->ObjectEnd();
            });
            MapCanvas.DrawImage(picture, TMapCoordF(r.P2.Y, r.P1.X), TMapCoordF(r.P1.Y, r.P1.X),
                                TMapCoordF(r.P2.Y, r.P2.X),
                                service->MonochromeUse() ? service->MonochromeColor() : uint32_t(-1),
                                float(service->Brightness()) / 100, float(service->Contrast()) / 100,
                                service->Gamma(), service->Opacity());
        }
        run.Step();
        if (run.Aborted())
            return lrAbort;
    }
    return result;
}

TReadResult TLayerWms::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    const TLayerWmsCfgPtr cfg = WmsCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !cfg->GetIdent(WinID) || OutOfScaleRange(cfg->ScaleRange(), projection->Scale()) ||
        !cfg->HasAnyIdentifiableLevels())
        return lrOK;
    const TRun run;
    const TWmsCanvas canvas = run.Canvas(MapCanvas);
    const uint16_t target = MakeTargetID(twIdent, WinID);
    const TMapCoordF p((Rect.P1.Y + Rect.P2.Y) / 2, (Rect.P1.X + Rect.P2.X) / 2);
    const double d = cCrossPixels * projection->OnePixelSize();
    for (const int32_t index : cfg->GetServiceOrder(WinID)) {
        const TWmsServiceCfgPtr service = cfg->GetServices(index);
        if (!service || !service->Use() || !service->GetIdent(WinID) || !service->Levels() ||
            !service->Levels()->HasAnyIdentifiable() || !service->Levels()->HasAnyIdent(WinID))
            continue;
        const THttpAnswer answer =
            WmsHttpGet(TWmsRequestKind::FeatureInfo, GetFeatureInfoUrl(target, canvas, p, *service), *cfg,
                       service->UserName(), service->Password(), WmsBodyLimit(TWmsRequestKind::FeatureInfo),
                       run.AbortHook());
        if (answer.Failure == THttpFailure::Aborted)
            return lrAbort;
        if (!answer.Ok()) {
            WriteLogLineFmt(mtErr, QStringLiteral("%s.Ident: %s"), {ClassName, answer.Message});
            return lrError;
        }
        auto line = NewMapObject<TObjLine>();
        line->SetLayerType(ltWms);
        line->ElementAdd({TMapCoordF(p.Y - d, p.X), TMapCoordF(p.Y + d, p.X)});
        line->ElementAdd({TMapCoordF(p.Y, p.X - d), TMapCoordF(p.Y, p.X + d)});
        line->SetAppData(QStringLiteral("Service_Caption"), service->Caption());
        line->SetAppData(QStringLiteral("Service_InfoFormat"), TextTypeMimeTypes[size_t(service->InfoFormat())]);
        QByteArray body = answer.Body;
        QBuffer stream(&body);
        stream.open(QIODevice::ReadOnly);
        line->SetAppData(QStringLiteral("Response"), EncodeStreamToText(stream));
        Objects.Add(line);
        run.Step();
        if (run.Aborted())
            return lrAbort;
    }
    return lrOK;
}

QString TLayerWms::ObjectName(const IMapObject& MapObject)
{
    const auto* obj = dynamic_cast<const IGrfObject*>(&MapObject);
    return obj ? obj->GetAppData(QStringLiteral("Service_Caption")) : QString();
}

QString TLayerWms::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    // Asked on every mouse move over a drawn picture: the picture's service
    // by the name it was drawn under, never a box that takes the next click.
    (void)aIdt;
    if (const TLayerWmsCfgPtr cfg = WmsCfg())
        for (int i = 0; i < cfg->ServiceCount(); ++i)
            if (const TWmsServiceCfgPtr service = cfg->GetServices(i); service && service->Name() == TableName)
                return service->Caption().isEmpty() ? TableName : service->Caption();
    return TableName;
}

void RegisterLayerWmsClass()
{
    RegisterLayerClass(ltWms, [] { return std::make_shared<TLayerWms>(); });
    RegisterWmsIdentFrameClass();
    RegisterLayerWmsActions();
}
