/*
 * Holds the pile that the thematic layers draw from and puts a common frame around its reading.
 * Activate attaches the pile, and ExistsPileFile can attach it later; both go through AttachPile,
 * so the database and session are chosen in one place. Derived layers pass their reading to
 * DrawPile, which decides whether it runs and turns failures into a result.
 */
#include "kernel/layers/thematic/ThemPile.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/layers/LayerReadReport.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"

using layerscale::InScaleRange;

TLayerThemPile::TLayerThemPile(TLayerType Type, const QString& PileTable) : TLayerComm(Type), FPileTable(PileTable) {}

QString TLayerThemPile::Database()
{
    // Without a map or an application server the name is empty.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(GetLayerType()) : QString();
}

IPileFilePtr TLayerThemPile::AttachPile()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? TPileFile::Attach(ida->GetSession(PileSessionName), Database(), FPileTable, QString(), false)
               : nullptr;
}

void TLayerThemPile::Activate()
{
    FPileFile = AttachPile();
}

void TLayerThemPile::Deactivate()
{
    CloseAndNil(FPileFile);
}

bool TLayerThemPile::ExistsPileFile()
{
    return TableThere(FPileFile, [this] { return AttachPile(); });
}

TPalette TLayerThemPile::DrawPalette(const QString& TableName)
{
    (void)TableName;
    return FPileFile ? FPileFile->GetPalette() : TPalette();
}

QString TLayerThemPile::DataFileInfo()
{
    return FPileFile ? FPileFile->GetAppData(QStringLiteral("Info")) : QString();
}

void TLayerThemPile::ReportReadError()
{
    ReportLayerReadError(FPileTable, FPileFile.get(), QStringLiteral("soubor nenalezen"));
}

bool TLayerThemPile::AdvanceProgress(int32_t Count)
{
    const IProcessControlMgrPtr control = Map ? Map->GetProcessControl() : nullptr;
    // With no process control there is nobody to abort, so the reading goes on.
    if (!control)
        return false;
    control->Increment(Count);
    return control->Aborted();
}

TReadResult TLayerThemPile::DrawPile(TTarget Target, IMapCanvas& MapCanvas, bool Draw, const TMapScaleRange& Range,
                                     const std::function<TReadResult()>& Read)
{
    TReadResult result = lrOK;
    try {
        const IMapProjectionPtr projection = MapCanvas.Projection();
        // Tested before the pile is touched, so a layer that is hidden or out of scale causes no
        // attempt to attach it and no error.
        if (!Draw || !projection || !InScaleRange(Range, projection->Scale()))
            return lrOK;
        // A missing pile is still read, so that its error reaches the report.
        ExistsPileFile();
        if (!FPileFile) {
            if (Target == twPaint)
                ReportReadError();
            return lrError;
        }
        result = Read();
        // Only lrError is reported, and only for the screen; other results pass to the caller
        // unchanged.
        if (result == lrError && Target == twPaint)
            ReportReadError();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (%s)"),
                        {LayerTypeSigns[GetLayerType()], LayerExceptionText(e)});
        result = lrError;
    }
    return result;
}
