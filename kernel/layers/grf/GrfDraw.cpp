// Drawing of the graphic-file layer: each attached file that the window and
// the scale let draw is read through its read handle within the view, level
// by level and kind by kind in the window's order, and every record goes
// through LoadRecord, which decides whether and how its object is drawn.
//
// A file that cannot be read (its rows, or its draw mask) adds a line to the
// drawing report and the next file is drawn; an abort ends the drawing.
#include "kernel/layers/grf/LayerGrf.h"

#include "kernel/base/MapInterface.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/PaletteRoutines.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "platform/engine/SqlLiterals.h"

namespace {

// A bound of 0 leaves the upper side open.
bool InScaleRange(const TMapScaleRange& Range, double Scale)
{
    return Range.Min <= Scale && (Range.Max == 0 || Scale <= Range.Max);
}

// The table of the saved selection that serves as draw mask.
QString MaskTableName(const QString& GrfTableName, const QString& MaskName)
{
    return QStringLiteral("_SAVE_") + GrfTableName + QLatin1Char('_') + MaskName;
}

constexpr uint8_t LineKind = 2;

} // namespace

std::shared_ptr<ILayerGrfCfg> TLayerGRF::DrawConfig()
{
    return std::dynamic_pointer_cast<ILayerGrfCfg>(Cfg());
}

void TLayerGRF::DrawingReport(const QString& Line)
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    if (const auto report = paint ? paint->GetDrawingReport() : nullptr)
        report->Add(Line);
}

QString TLayerGRF::DrawFilter(const IGrfFileCfg& FileCfg, TWinID WinID, TGrfSequenceType SequenceType)
{
    QString own;
    if (!FileCfg.GetAcceptExpiried())
        own = QStringLiteral("ExpireTime > ") + DateTimeToSqlStr(Now());
    const QString app = FAppInterface->GetDrawIdentFilter(FileCfg.GetTableName(), WinID, SequenceType);
    if (!own.isEmpty() && !app.isEmpty())
        return QLatin1Char('(') + own + QStringLiteral(")AND(") + app + QLatin1Char(')');
    return own.isEmpty() ? app : own;
}

TReadResult TLayerGRF::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection || !cfg->GetDraw(WinID))
        return lrOK;
    const double scale = projection->Scale();
    if (!InScaleRange(cfg->GetScaleRange(), scale))
        return lrOK;

    const TIntegerDynArray order = cfg->GetWindowFileOrder(WinID);
    TGrfExecutive executive;
    executive.SetTargetId(TTargetID{Target, WinID});
    executive.SetMapCanvas(&MapCanvas);
    executive.SetOnLoadData([this](TCommExecutive& Sender, TTargetID TargetId, const TGrfFileRec& Data,
                                   IGrfObjectPtr& Obj) {
        LoadRecord(static_cast<TGrfExecutive&>(Sender), TargetId, Data, Obj);
    });
    auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString session = ida ? ida->GetDefaultSession() : QString();

    TReadResult result = lrOK;
    for (const int index : order) {
        const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(index);
        executive.SetCfg(fileCfg);
        if (!fileCfg || !cfg->GetFileUse(index) || !fileCfg->GetDraw(WinID) ||
            !InScaleRange(fileCfg->GetScaleRange(), scale))
            continue;
        TGrfDrawCfg drawCfg;
        cfg->GetDrawCfg(QString(), fileCfg->GetTable(), drawCfg);
        executive.SetDrawCfg(drawCfg);
        const QString tableName = fileCfg->GetTableName();

        // A mask that cannot be opened (its saved selection was deleted) is
        // reported like a read error of the file; the other files still draw.
        executive.SetMaskFile(nullptr);
        const QString maskName = fileCfg->GetActiveDrawMask();
        if (!maskName.isEmpty()) {
            QString failure;
            try {
                const ISelectFilePtr mask =
                    TSelectFile::Open(session, fileCfg->GetDatabaseName(), MaskTableName(tableName, maskName),
                                      tableName, fileCfg->GetPassword());
                if (mask && !mask->GetTableName().isEmpty())
                    executive.SetMaskFile(mask);
                else
                    failure = QStringLiteral("maska kreslení ") + maskName + QStringLiteral(" nelze otevřít");
            } catch (const std::exception& e) {
                failure = LayerExceptionText(e);
            }
            if (!failure.isEmpty()) {
                DrawingReport(tableName + QStringLiteral(": ") + failure);
                result = lrError;
                continue;
            }
        }

        const TWordDynArray levels = fileCfg->GetLevelSequence(stDraw, WinID);
        const TGrfKinds kinds = fileCfg->GetKindSequence(stDraw, WinID);
        const QString filter = DrawFilter(*fileCfg, WinID, stDraw);

        const TGrfVerticesCfgRec vertices = fileCfg->GetVertices();
        const bool marking = window && fileCfg->GetVerticesDraw(WinID) && InScaleRange(vertices.ScaleRange, scale);
        if (marking) {
            const TPalette palette = drawCfg.Palette ? drawCfg.Palette->GetPalette() : TPalette();
            window->VerticesBegin(vertices.Symbol, vertices.Size,
                                  PaletteIndexToColor(MapCanvas, palette, vertices.Color, vertices.Opacity));
        }
        const IGrfFilePtr reader = cfg->GetFileReadCache(index);
        const IidaDataSourcePtr source = reader ? reader->GetDataSource() : nullptr;
        if (!reader || !source) {
            if (window)
                window->VerticesEnd();
            DrawingReport(tableName + QStringLiteral(": ") +
                          (reader ? reader->GetLastErrorStr() : QStringLiteral("soubor nelze otevřít")));
            result = lrError;
            continue;
        }
        result = reader->ReadRecordsRect(pmNone, QString(), kinds, levels, fileCfg->GetReadingOrder(),
                                         projection->BoundingRect(), filter,
                                         SpreadToMapUnits(fileCfg->GetSpread(), *projection), rdForward,
                                         executive.RowReader(*source));
        if (window)
            window->VerticesEnd();
        if (result == lrAbort)
            break;
        if (result == lrError)
            DrawingReport(tableName + QStringLiteral(": ") + reader->GetLastErrorStr());
    }
    return result;
}

void TLayerGRF::LoadRecord(TGrfExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data,
                           IGrfObjectPtr& Obj)
{
    Obj.reset();
    const IGrfFileCfgPtr& fileCfg = Executive.Cfg();
    const QString tableName = fileCfg ? fileCfg->GetTableName() : Executive.DrawCfg().Table.TableName;
    if (FJustEditedCount > 0 && IsJustEditedObject(Data.Idt) &&
        tableName.compare(ActiveTableName(), Qt::CaseInsensitive) == 0)
        return;
    if (const ISelectFilePtr& mask = Executive.MaskFile()) {
        const bool masked = fileCfg && fileCfg->GetDrawMasked();
        if (mask->Exists(Data.Idt))
            Executive.SetMonostyleUse(masked ? false : Executive.MonostyleUse());
        else if (!masked)
            return;
        else
            Executive.SetMonostyleUse(true);
    }
    // A kind byte outside 1 to 9 has no object slot: the record is reported
    // and skipped.
    Obj = Executive.GetObj(Data.Idt.Kind);
    if (!Obj) {
        DrawingReport(tableName + QStringLiteral(": ") + GrfIdtToStr(Data.Idt) +
                      QStringLiteral(" neznámý druh objektu %1").arg(int(Data.Idt.Kind)));
        return;
    }
    QString problem;
    if (!Obj->LoadFromData(Data, problem))
        DrawingReport(tableName + QStringLiteral(": ") + GrfIdtToStr(Data.Idt) + QLatin1Char(' ') + problem);
    Obj->SetLayerType(ltGrf);
    Obj->SetTable(Executive.DrawCfg().Table);

    const TWinID winId = TargetId.WinID;
    bool label = false;
    if (fileCfg && fileCfg->GetLabelDraw(winId) && fileCfg->GetLevelCfg(Data.Idt.Level, winId, lcLabelDraw)) {
        const IMapProjectionPtr projection =
            Executive.MapCanvas() ? Executive.MapCanvas()->Projection() : IMapProjectionPtr();
        label = !Executive.MapCanvas() ||
                (projection && InScaleRange(fileCfg->GetLabelScaleRange(), projection->Scale()));
    }
    Obj->SetLabelDraw(label);
    if (Data.Idt.Kind == LineKind)
        if (auto* line = dynamic_cast<IObjLine*>(Obj.get()))
            line->SetStatDraw(label && FAppInterface->UseStationing());

    const TGrfSequenceType sequence =
        TargetId.Target == twIdent || TargetId.Target == twFind ? stIdent : stDraw;
    if (!FAppInterface->GetDrawIdentObject(Obj, winId, sequence))
        Obj.reset();
}
