#include "kernel/display/ident/IdentMgr.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/objects/MapObjects.h"

#include <QImage>
#include <QScopeGuard>
#include <utility>

namespace {

const TMapScaleRange QuickInfoRangeDefault{0, 2000};

// Puts back the cursor and stops the process that identification started,
// however the walk ends.
class TIdentRun
{
public:
    TIdentRun(const IProcessControlMgrPtr& Process, TWinID WinID)
        : FProcess(Process && !Process->GetRunning() ? Process : nullptr)
    {
        SetScreenCursor(crHourGlass);
        if (FProcess)
            FProcess->Start(QStringLiteral("Identifikace - okno č. ") + QString::number(WinID + 1));
    }
    ~TIdentRun()
    {
        if (FProcess)
            FProcess->Stop();
        SetScreenCursor(-1);
    }
    TIdentRun(const TIdentRun&) = delete;
    TIdentRun& operator=(const TIdentRun&) = delete;

private:
    IProcessControlMgrPtr FProcess;
};

} // namespace

std::shared_ptr<IMapObjects> TIdentMgr::Ident(TWinID WinID, const std::shared_ptr<IMapProjection>& Pr,
                                              const TMapRectF& Rect, const TLayerSet& Layers)
{
    auto result = std::make_shared<TMapObjects>();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers || !Pr || Layers.IsEmpty())
        return result;
    const IProcessControlMgrPtr process = Map->GetProcessControl();
    const TIdentRun run(process, WinID);
    if (const IPaintMgrPtr paint = Map->GetPaint())
        if (const auto report = paint->GetDrawingReport())
            report->Clear();
    // The layers test their objects on a canvas that is never shown. Its
    // picture is kept from one identification to the next of the same size;
    // one started from within a layer's identification (while the process
    // control keeps the interface alive) draws on a picture of its own.
    QImage nested;
    QImage& picture = FPictureBusy ? nested : FPicture;
    const QSize size(std::max(1, Pr->ClientWidth()), std::max(1, Pr->ClientHeight()));
    if (picture.size() != size)
        picture = QImage(size, QImage::Format_ARGB32);
    // Whatever an earlier identification (or the memory of a new picture)
    // left would count as drawn in the rectangle.
    picture.fill(Qt::transparent);
    const bool busyBefore = std::exchange(FPictureBusy, true);
    const auto release = qScopeGuard([this, busyBefore] { FPictureBusy = busyBefore; });
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
    canvas->Projection()->SetProjection(*Pr);
    canvas->SetErrorColor(0xFFFFFFFF);
    canvas->SetQuality(rqStandard);
    try {
        const TLayerArray order = layers->GetDrawOrder(WinID);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (!Layers.Contains(*it))
                continue;
            if (process)
                process->StartLayer(LayerTypeCaptions[*it]);
            const auto layer = layers->GetLayer(*it);
            if (layer && layer->Ident(WinID, *canvas, Rect, *result) == lrAbort)
                break;
            if (process && process->Aborted())
                break;
        }
    } catch (const std::exception& e) {
        // The user asked for the identification: the failure is shown.
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TIdentMgr"), ExceptionText(e)});
    }
    return result;
}

void TIdentMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    FCfg.QuickInfoRange = Cfg->ReadMapScaleRange(Section, QStringLiteral("QuickInfoRange"), QuickInfoRangeDefault);
}

void TIdentMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteMapScaleRange(Section, QStringLiteral("QuickInfoRange"), FCfg.QuickInfoRange);
}

void TIdentMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                      const QString& Description)
{
    if (Cfg)
        Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                           QStringLiteral("Identifikace"));
}

void TIdentMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    UniFrame.ScaleRange(0, 0, QStringLiteral("QuickInfoRange"), QStringLiteral("Rychlá informace"),
                        QStringLiteral("Zobrazí rychlou informaci o kresbě pod kurzorem ve stvovém řádku"),
                        QuickInfoRangeDefault);
}
