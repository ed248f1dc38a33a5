// Drawing of the graphic-file layer: each attached file that the window and
// the scale let draw is read through its read handle within the view, level
// by level and kind by kind in the window's order, and every record goes
// through LoadRecord, which decides whether and how its object is drawn.
//
// A file that cannot be read (its rows, or its draw mask) adds a line to the
// drawing report and the next file is drawn; an abort ends the drawing.
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/ScaleRange.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"
#include "platform/engine/SqlLiterals.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

namespace {

using layerscale::InScaleRange;

constexpr uint8_t LineKind = 2;

// "1 : 0 až 1 : 20 000", an open upper bound "od 1 : 5 000".
QString ScaleRangeText(const TMapScaleRange& Range)
{
    const auto scale = [](double S) -> QString { return QStringLiteral("1 : ") + FloatToStrGrouped(0, false, S); };
    if (Range.Max == 0)
        return QStringLiteral("od ") + scale(Range.Min);
    return scale(Range.Min) + QStringLiteral(" až ") + scale(Range.Max);
}

// Tells the user which files the window's scale leaves out: the data are
// there, only not drawn at this scale. The note stays in the status bar
// until a drawing at another scale tells otherwise (an empty list takes it
// away). The text does not change with the scale itself: the status bar
// takes a note it already shows as no change, so that the note cannot bring
// the map window to draw again and again. The bar, not this routine,
// remembers the note: a main window made anew (after a logout) starts
// without one.
void ReportHiddenByScale(const QStringList& Hidden)
{
    const QString text = Hidden.isEmpty() ? QString() : QStringLiteral("V tomto měřítku se nekreslí: ") + Hidden.join(QStringLiteral(", "));
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    IMapMainForm* form = gui ? gui->GetMainForm() : nullptr;
    if (form && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [text] {
            const IMapGUIPtr g = Map ? Map->GetGUI() : nullptr;
            if (IMapMainForm* f = g ? g->GetMainForm() : nullptr)
                f->StatusScaleNote(text);
        });
}

// The line interface of Obj. A drawing loads one reusable object per kind
// again and again, so the cast is made once per object, not once per row;
// the weak pointer keeps the object's control block, so that no other
// object can come to stand where a freed one stood.
IObjLine* LineOf(const IGrfObjectPtr& Obj)
{
    thread_local std::weak_ptr<IGrfObject> last;
    thread_local const IGrfObject* lastObj = nullptr;
    thread_local IObjLine* lastLine = nullptr;
    if (Obj.get() != lastObj || last.owner_before(Obj) || Obj.owner_before(last) || last.expired()) {
        last = Obj;
        lastObj = Obj.get();
        lastLine = dynamic_cast<IObjLine*>(Obj.get());
    }
    return lastLine;
}

} // namespace

std::shared_ptr<ILayerGrfCfg> TLayerGRF::DrawConfig()
{
    return std::dynamic_pointer_cast<ILayerGrfCfg>(Cfg());
}

void TLayerGRF::DrawingReport(const QString& Line)
{
    AddToDrawingReport(Line);
}

QString TLayerGRF::DrawFilter(const IGrfFileCfg& FileCfg, TWinID WinID, TGrfSequenceType SequenceType)
{
    QString own;
    if (!FileCfg.GetAcceptExpiried()) {
        const IAscPtr asc = SequenceType == stIdent && Map ? Map->GetAsc() : nullptr;
        own = QStringLiteral("ExpireTime > ") + DateTimeToSqlStr(asc ? asc->ServerTime() : Now());
    }
    const QString app = FAppInterface->GetDrawIdentFilter(FileCfg.GetTableName(), WinID, SequenceType);
    if (!own.isEmpty() && !app.isEmpty())
        return QLatin1Char('(') + own + QStringLiteral(")AND(") + app + QLatin1Char(')');
    return own.isEmpty() ? app : own;
}

void TLayerGRF::BindExecutive(TGrfExecutive& Executive, TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    Executive.SetTargetId(TTargetID{Target, WinID});
    Executive.SetMapCanvas(&MapCanvas);
    Executive.SetOnLoadData([this](TCommExecutive& Sender, TTargetID TargetId, const TGrfFileRec& Data,
                                   IGrfObjectPtr& Obj) {
        LoadRecord(static_cast<TGrfExecutive&>(Sender), TargetId, Data, Obj);
    });
}

bool TLayerGRF::LayerReadable(ILayerGrfCfg& Cfg, TWinID WinID, double Scale, TGrfSequenceType Sequence)
{
    return (Sequence == stIdent ? Cfg.GetIdent(WinID) : Cfg.GetDraw(WinID)) && InScaleRange(Cfg.GetScaleRange(), Scale);
}

IGrfFileCfgPtr TLayerGRF::ReadableFileCfg(ILayerGrfCfg& Cfg, int Index, TWinID WinID, double Scale,
                                          TGrfSequenceType Sequence)
{
    IGrfFileCfgPtr fileCfg = Cfg.GetFileCfg(Index);
    if (!fileCfg || !Cfg.GetFileUse(Index) ||
        !(Sequence == stIdent ? fileCfg->GetIdent(WinID) : fileCfg->GetDraw(WinID)) ||
        !InScaleRange(fileCfg->GetScaleRange(), Scale))
        return nullptr;
    return fileCfg;
}

TReadResult TLayerGRF::ReadFile(TGrfExecutive& Executive, ILayerGrfCfg& Cfg, int Index, const IGrfFileCfgPtr& FileCfg,
                                TWinID WinID, TGrfSequenceType Sequence, const TMapRectF& ReadRect,
                                TidaTableReadingDirection Direction, const std::function<void()>& Begin,
                                const std::function<void()>& End)
{
    Executive.SetCfg(FileCfg);
    TGrfDrawCfg drawCfg;
    Cfg.GetDrawCfg(QString(), FileCfg->GetTable(), drawCfg);
    Executive.SetDrawCfg(drawCfg);
    const QString tableName = FileCfg->GetTableName();

    // A mask that cannot be opened (its saved selection was deleted) is
    // reported like a read error of the file; the other files are still read.
    Executive.SetMaskFile(nullptr);
    const QString maskName = FileCfg->GetActiveDrawMask();
    if (!maskName.isEmpty()) {
        QString failure;
        try {
            const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
            const ISelectFilePtr mask =
                TSelectFile::Open(ida ? ida->GetDefaultSession() : QString(), FileCfg->GetDatabaseName(),
                                  SavedSelectionTable(tableName, maskName), tableName, FileCfg->GetPassword());
            if (mask && !mask->GetTableName().isEmpty())
                Executive.SetMaskFile(mask);
            else
                failure = QStringLiteral("maska kreslení ") + maskName + QStringLiteral(" nelze otevřít");
        } catch (const std::exception& e) {
            failure = LayerExceptionText(e);
        }
        if (!failure.isEmpty()) {
            DrawingReport(tableName + QStringLiteral(": ") + failure);
            return lrError;
        }
    }

    const TWordDynArray levels = FileCfg->GetLevelSequence(Sequence, WinID);
    const TGrfKinds kinds = FileCfg->GetKindSequence(Sequence, WinID);
    const QString filter = DrawFilter(*FileCfg, WinID, Sequence);
    if (Begin)
        Begin();
    const auto end = qScopeGuard([&End] {
        if (End)
            End();
    });
    const IGrfFilePtr reader = Cfg.GetFileReadCache(Index);
    const IidaDataSourcePtr source = reader ? reader->GetDataSource() : nullptr;
    if (!reader || !source) {
        DrawingReport(tableName + QStringLiteral(": ") +
                      (reader ? reader->GetLastErrorStr() : QStringLiteral("soubor nelze otevřít")));
        return lrError;
    }
    const IMapProjectionPtr projection = Executive.MapCanvas() ? Executive.MapCanvas()->Projection() : nullptr;
    const TMapSpread spread = projection ? SpreadToMapUnits(FileCfg->GetSpread(), *projection) : TMapSpread();
    // Drawing keeps the order of levels and kinds but not of the rows within
    // a pair, so the store may give those in its cheapest order; the other
    // reads (identification) take them in the index's order and direction.
    const TReadResult result =
        Sequence == stDraw && Direction == rdForward
            ? reader->ReadFileRecsRectToDraw(kinds, levels, FileCfg->GetReadingOrder(), ReadRect, filter, spread,
                                             [&Executive](const TGrfFileRec& Rec) { Executive.RecExecute(Rec); })
        : Sequence == stIdent
            ? reader->ReadIdentRecsRect(kinds, levels, FileCfg->GetReadingOrder(), ReadRect, filter, spread, Direction,
                                        [&Executive](const TGrfFileRec& Rec) { Executive.RecExecute(Rec); })
            : reader->ReadRecordsRect(pmNone, QString(), kinds, levels, FileCfg->GetReadingOrder(), ReadRect, filter,
                                      spread, Direction, Executive.RowReader(*source));
    if (result == lrError)
        DrawingReport(tableName + QStringLiteral(": ") + reader->GetLastErrorStr());
    return result;
}

TReadResult TLayerGRF::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = DrawConfig();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
    if (!cfg || !projection)
        return lrOK;
    const double scale = projection->Scale();
    if (!LayerReadable(*cfg, WinID, scale, stDraw)) {
        if (window && cfg->GetDraw(WinID)) {
            QStringList files;
            for (const int index : cfg->GetWindowFileOrder(WinID))
                if (const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(index);
                    fileCfg && cfg->GetFileUse(index) && fileCfg->GetDraw(WinID))
                    files << fileCfg->GetTableName();
            if (!files.isEmpty())
                ReportHiddenByScale({files.join(QStringLiteral(", ")) + QStringLiteral(" (grafické soubory se kreslí v měřítku ") +
                                     ScaleRangeText(cfg->GetScaleRange()) + u')'});
        }
        return lrOK;
    }

    TGrfExecutive executive;
    BindExecutive(executive, Target, WinID, MapCanvas);
    TReadResult result = lrOK;
    QStringList hidden;
    const auto report = qScopeGuard([&] {
        if (window)
            ReportHiddenByScale(hidden);
    });
    for (const int index : cfg->GetWindowFileOrder(WinID)) {
        const IGrfFileCfgPtr fileCfg = ReadableFileCfg(*cfg, index, WinID, scale, stDraw);
        if (!fileCfg) {
            const IGrfFileCfgPtr off = cfg->GetFileCfg(index);
            if (window && off && cfg->GetFileUse(index) && off->GetDraw(WinID) &&
                !InScaleRange(off->GetScaleRange(), scale))
                hidden << off->GetTableName() + QStringLiteral(" (") + ScaleRangeText(off->GetScaleRange()) + u')';
            continue;
        }
        std::function<void()> begin, end;
        const TGrfVerticesCfgRec vertices = fileCfg->GetVertices();
        if (window && fileCfg->GetVerticesDraw(WinID) && InScaleRange(vertices.ScaleRange, scale))
            begin = [&] {
                const TGrfDrawCfg& drawCfg = executive.DrawCfg();
                const TPalette palette = drawCfg.Palette ? drawCfg.Palette->GetPalette() : TPalette();
                window->VerticesBegin(vertices.Symbol, vertices.Size,
                                      PaletteIndexToColor(MapCanvas, palette, vertices.Color, vertices.Opacity));
            };
        if (window)
            end = [window] { window->VerticesEnd(); };
        result = ReadFile(executive, *cfg, index, fileCfg, WinID, stDraw, projection->BoundingRect(), rdForward,
                          begin, end);
        if (result == lrAbort)
            break;
    }
    return result;
}

void TLayerGRF::LoadRecord(TGrfExecutive& Executive, TTargetID TargetId, const TGrfFileRec& Data,
                           IGrfObjectPtr& Obj)
{
    // Obj keeps the object of the record before until this record is known
    // to load: every row drawn passes here, and the next record of the kind
    // gets the same object without a new reference to it.
    const IGrfFileCfgPtr& fileCfg = Executive.Cfg();
    // Every row drawn passes here: the file's name is asked for only where
    // it is compared (or reported).
    if (FJustEditedCount > 0 && IsJustEditedObject(Data.Idt) &&
        Executive.FileTableName().compare(ActiveTableName(), Qt::CaseInsensitive) == 0) {
        Obj.reset();
        return;
    }
    if (const ISelectFilePtr& mask = Executive.MaskFile()) {
        const bool masked = fileCfg && fileCfg->GetDrawMasked();
        if (mask->Exists(Data.Idt))
            Executive.SetMonostyleUse(masked ? false : Executive.MonostyleUse());
        else if (!masked) {
            Obj.reset();
            return;
        } else
            Executive.SetMonostyleUse(true);
    }
    // A kind byte outside 1 to 9 has no object slot: the record is reported
    // and skipped.
    if (!Executive.LoadSlot(Data, Obj))
        return;
    Obj->SetLayerType(ltGrf);
    Obj->SetTable(Executive.DrawCfg().Table);

    const bool label = Executive.LabelShown(TargetId, Data.Idt.Level);
    Obj->SetLabelDraw(label);
    if (Data.Idt.Kind == LineKind)
        if (IObjLine* line = LineOf(Obj))
            line->SetStatDraw(label && FAppInterface->UseStationing());

    const TGrfSequenceType sequence =
        TargetId.Target == twIdent || TargetId.Target == twFind ? stIdent : stDraw;
    if (!FAppInterface->GetDrawIdentObject(Obj, TargetId.WinID, sequence))
        Obj.reset();
}
