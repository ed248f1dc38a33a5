// Drawing, identification, finding and deleting the elements of the DSPS
// layer. The pile reader visits its blocks (one level and one element kind
// of one tile) in the window's level and kind sequences; one pass object per
// call holds what its three hooks share: the palette, the level's style, the
// last action number seen with its drawn flag (asked of the configuration
// only when the number changes), and the count of drawn elements.
#include "kernel/layers/dsps/LayerDsp.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/PileDrawCount.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/WindowChecks.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/layers/dsps/LayerDspCfg.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/PilePoint.h"
#include "kernel/objects/PileTypes.h"
#include "kernel/layers/ScaleRange.h"

#include <QHash>
#include <QSet>
#include <QScopeGuard>

using namespace dspstables;

using layerscale::InScaleRange;

namespace {

// Kinds are compared after masking with 127, so the top bit of a stored kind plays no part: 133
// and 5 both count as this kind.
constexpr uint8_t KindText = 5;
constexpr uint8_t KindPoint = 8;
// Fully transparent white: nothing is filled.
constexpr uint32_t NoFilling = 0x00FFFFFFu;

} // namespace

class TLayerDsp::TPass
{
public:
    // The palette is kept by reference, so it has to be a named object that outlives the pass. A
    // mono style in use is copied here once and holds for the whole call.
    TPass(IMapCanvas& MC, const std::shared_ptr<ILayerDspCfg>& Cfg, const TPalette& Palette)
        : FMC(MC), FCount(MC), FCfg(Cfg), FPalette(Palette)
    {
        if (const auto mono = Cfg->MonoStyle(); mono && mono->GetUse()) {
            FMono = true;
            FMonoRec = mono->GetCfg();
        }
    }

    IMapCanvasWindow* Window() const { return FCount.Window(); }
    bool Aborted() const { return FCount.Aborted(); }

    // Whether the element's action is drawn; the configuration is asked
    // only when the number differs from the previous element's.
    bool ActionDrawn(int32_t Action)
    {
        // FHaveAction is needed because FAction starts at 0: without it, elements of action 0 met
        // first would get the initial false and the configuration would never be asked. Only the
        // last number is remembered, so the sequence 7, 7, 9, 7 asks three times.
        if (!FHaveAction || Action != FAction) {
            FHaveAction = true;
            FAction = Action;
            FActionDrawn = FCfg->GetActionDraw(Action);
        }
        return FActionDrawn;
    }

    // PrepareText reads FStyle, so each block has to load its level's style before its first
    // element. Identification calls this alone, since it needs no brush or pen.
    void StyleOf(uint16_t Level) { FStyle = FCfg->GetLevelStyle(Level); }

    // Sets the canvas tools once for the whole block, and the elements that follow are drawn with
    // them. The style is loaded in mono mode too, because the text zoom still comes from it.
    void BeforeLevel(uint16_t Level)
    {
        FCount.BeginLevel();
        StyleOf(Level);
        // Mono mode replaces the level's filling, outline and text colour by one set. Texts share
        // the outline colour, and the return keeps the level's own colours from being put over it.
        if (FMono) {
            FMC.Brush()->AssignSolid(FMonoRec.FillingColor);
            FMC.Pen()->SetDashStyle(FMonoRec.OutlineDashStyle);
            FMC.Pen()->SetWidth(FMonoRec.OutlineWidth);
            FMC.Pen()->SetColor(FMonoRec.OutlineColor);
            FMC.Font()->SetFillingColor(FMonoRec.OutlineColor);
            return;
        }
        // A level without filling still assigns a brush, otherwise the one left by the previous
        // block would go on filling.
        if (FStyle.FillingUse)
            FMC.Brush()->Assign(FStyle.FillingStyle, FStyle.FillingSize, FStyle.FillingSize,
                                TMapSize{0, FStyle.FillingSize.Units}, TMapSize{0, FStyle.FillingSize.Units},
                                FStyle.FillingAngle,
                                PaletteIndexToColor(FMC, FPalette, FStyle.FillingFgColor, FStyle.FillingFgOpacity),
                                PaletteIndexToColor(FMC, FPalette, FStyle.FillingBgColor, FStyle.FillingBgOpacity));
        else
            FMC.Brush()->AssignSolid(NoFilling);
        FMC.Pen()->SetDashStyle(FStyle.LineStyle);
        FMC.Pen()->SetWidth(FStyle.LineWidth);
        FMC.Pen()->SetColor(PaletteIndexToColor(FMC, FPalette, FStyle.LineColor, FStyle.LineOpacity));
        FMC.Font()->SetFillingColor(PaletteIndexToColor(FMC, FPalette, FStyle.TextColor, FStyle.TextOpacity));
    }

    // A text takes the level's zoom, colour and opacity, then sets the font.
    void PrepareText(IPileElement& E)
    {
        // Elements of other kinds need no preparation and keep the tools as BeforeLevel set them.
        if ((E.GetKind() & 127) != KindText)
            return;
        // The zoom is written into the element itself, so an element should pass here once per
        // reading: a height of 2 with zoom 1.5 becomes 3, and a second pass would start from that
        // 3.
        if (auto* text = dynamic_cast<IPileText*>(&E)) {
            TMapSize height = text->GetHeight();
            height.Size *= FStyle.TextZoom;
            text->SetHeight(height);
            text->SetColor(FStyle.TextColor);
            text->SetOpacity(FStyle.TextOpacity);
        }
        E.DrawDisplay(FMC, FPalette);
        // DrawDisplay comes after the level's tools were set, and the text has just been given the
        // level's own colour, so the mono colour has to be set once more behind it.
        if (FMono)
            FMC.Font()->SetFillingColor(FMonoRec.OutlineColor);
    }

    void DrawElement(const IPileElementPtr& E)
    {
        // An element of a hidden action leaves before the bracket is opened, so it does not enter
        // the count.
        if (!ActionDrawn(E->GetIdt().Number))
            return;
        // The bracket is a local held to the end of the method, so both the text preparation and
        // the drawing happen inside it.
        const auto bracket = FCount.Element(ltDsp, QString(), E->GetIdt(), E->GetOrigin());
        PrepareText(*E);
        E->DrawDescription(FMC);
    }

    void AfterLevel(bool& Stop) { FCount.AfterLevel(Stop); }

    // Tests one element against the sought rectangle and adds an object for a hit. Elements of
    // actions that are not drawn are passed over, so nothing invisible can be picked.
    void IdentElement(const IPileElementPtr& E, const TMapRectF& Rect, const TIdaFullName& Table,
                      IMapObjects& Objects)
    {
        const int32_t action = E->GetIdt().Number;
        if (!ActionDrawn(action))
            return;
        // The text has to be zoomed and its font set before the test, so that the hit is judged on
        // the size the text has when drawn.
        PrepareText(*E);
        if (E->TestDescription(FMC, Rect)) {
            if (const IMapObjectPtr object =
                    TPileDrawCount::IdentObject(FMC, E, (E->GetKind() & 127) == KindPoint)) {
                object->SetLayerType(ltDsp);
                object->SetTable(Table);
                // The action number travels with the object as text, for example "42" for action
                // 42. An object without the IGrfObject interface is still added below, only
                // without this datum.
                if (const auto grf = std::dynamic_pointer_cast<IGrfObject>(object))
                    grf->SetAppData(ActionIdDatum, QString::number(action));
                Objects.Add(object);
            }
        }
        // Reached for each element of a drawn action, hit or not.
        TPileDrawCount::IdentCounted();
    }

private:
    IMapCanvas& FMC;
    TPileDrawCount FCount;
    std::shared_ptr<ILayerDspCfg> FCfg;
    // A reference to the caller's local palette, which must outlive the pass.
    const TPalette& FPalette;
    bool FMono = false;
    // Filled only when FMono is true.
    THighLightedCfgRec FMonoRec;
    // Style of the block being visited, replaced by StyleOf at each block start.
    TPileAttr FStyle;
    bool FHaveAction = false;
    int32_t FAction = 0;
    bool FActionDrawn = false;
};

// Turns the record's integer rectangle into map coordinates: Y goes first, and both are divided by
// 1000. P1 with Y 1234567 and X 7654321 gives (1234.567, 7654.321). The cast to double comes
// before the division, which would otherwise drop the fraction.
TMapRectF TLayerDsp::ActionRect(const TMapRectI& Rect)
{
    return TMapRectF{TMapCoordF(double(Rect.P1.Y) / 1000, double(Rect.P1.X) / 1000),
                     TMapCoordF(double(Rect.P2.Y) / 1000, double(Rect.P2.X) / 1000), 0};
}

void TLayerDsp::reportReadError()
{
    if (FFile)
        ReportLayerReadError(FFile->GetTableName(), FFile.get());
}

// Returns lrOK when there is nothing to draw: no configuration, projection or file, the layer
// switched off for the window, a scale out of range, or a view that misses the layer. An exception
// is logged and goes no further, leaving the result at its last value.
TReadResult TLayerDsp::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    TReadResult result = lrOK;
    try {
        const std::shared_ptr<ILayerDspCfg> cfg = GetCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        if (!cfg || !projection || !FFile)
            return lrOK;
        const double scale = projection->Scale();
        if (!cfg->GetDraw(WinID) || !InScaleRange(cfg->GetScaleRange(), scale))
            return lrOK;
        const TPalette palette = FFile->GetPalette();
        const QList<uint16_t> levels = cfg->GetLevelDrawSequence(WinID);
        const QList<uint8_t> kinds = cfg->GetKindDrawSequence(WinID);
        const TMapRectF view = projection->BoundingRect();
        if (!RectIntersect(view, FInfo.Rect))
            return lrOK;
        // The pass refers to the palette declared above, so that local has to stay declared before
        // it.
        TPass pass(MapCanvas, cfg, palette);
        IMapCanvasWindow* window = pass.Window();
        const TPileVerticesCfg vertices = cfg->GetVertices();
        // Vertex marks have their own window switch and scale range, tested in addition to those
        // of the layer.
        if (window && WindowChecked(vertices.Draw, int(WinID)) && InScaleRange(vertices.ScaleRange, scale))
            window->VerticesBegin(vertices.Symbol, vertices.Size,
                                  PaletteIndexToColor(MapCanvas, palette, vertices.Color, vertices.Opacity));
        // The marks end even when a block fails to draw.
        const auto end = qScopeGuard([window] {
            if (window)
                window->VerticesEnd();
        });
        // For each block the reader calls the first hook to set the tools, the second for each
        // element, and the third, which can ask it to stop. The hooks refer to the local pass, so
        // they are valid only during this call.
        result = FFile->ReadRect(
            pmNone, QString(), levels, kinds, projection->OnePixelSize(), view,
            [&pass](uint16_t Level, uint8_t, bool&) { pass.BeforeLevel(Level); },
            [&pass](const IPileElementPtr& E) { pass.DrawElement(E); },
            [&pass](uint16_t, uint8_t, bool& Stop) { pass.AfterLevel(Stop); }, true);
        // A reading stopped through the hook can still come back as lrOK. It is turned into
        // lrAbort so that the caller can tell a partial drawing from a complete one.
        if (result == lrOK && pass.Aborted())
            result = lrAbort;
        // Only painting to twPaint shows the read error to the user; for other targets the caller
        // gets just the result code.
        if (result == lrError && Target == twPaint)
            reportReadError();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerDsp: Error in Draw (%s)"), {LayerExceptionText(e)});
    }
    return result;
}

// Follows the same path as Draw with the identification switches and sequences. It reads the whole
// view, and Rect comes into play for each element in IdentElement. Objects found before an error
// or exception stay in the list.
TReadResult TLayerDsp::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    TReadResult result = lrOK;
    try {
        const std::shared_ptr<ILayerDspCfg> cfg = GetCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        if (!cfg || !projection || !FFile)
            return lrOK;
        if (!cfg->GetIdent(WinID) || !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
            return lrOK;
        const TPalette palette = FFile->GetPalette();
        const QList<uint16_t> levels = cfg->GetLevelIdentSequence(WinID);
        const QList<uint8_t> kinds = cfg->GetKindIdentSequence(WinID);
        // Rect may be rotated, so its bounds are used for this first rough test; the exact one is
        // left to each element.
        if (!RectIntersect(GetRectBounds(Rect), FInfo.Rect))
            return lrOK;
        TPass pass(MapCanvas, cfg, palette);
        const TIdaFullName table = FFile->GetFullName();
        // The level hook loads only the style, as nothing is painted, and there is no hook after a
        // level, so this pass does not stop the reader.
        result = FFile->ReadRect(
            pmNone, QString(), levels, kinds, projection->OnePixelSize(), projection->BoundingRect(),
            [&pass](uint16_t Level, uint8_t, bool&) { pass.StyleOf(Level); },
            [&](const IPileElementPtr& E) { pass.IdentElement(E, Rect, table, Objects); }, nullptr, true);
        if (result == lrError)
            reportReadError();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerDsp: Error in Ident (%s)"), {LayerExceptionText(e)});
    }
    return result;
}

// Decides from the identifier alone, without reading the element. The window, the level, the
// element type and the action must all allow it.
bool TLayerDsp::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const std::shared_ptr<ILayerDspCfg> cfg = GetCfg();
    if (!cfg || !cfg->GetIdent(WinID) || !cfg->GetLevelIdent(Info.Idt.Level, WinID))
        return false;
    const uint8_t kind = Info.Idt.Kind & 127;
    // The kind is checked against the table size first because the next test uses it as an index.
    if (kind >= PileKindCount || !cfg->GetTypeIdent(PileKindTypes[kind], WinID))
        return false;
    return cfg->GetActionDraw(Info.Idt.Number);
}

QString TLayerDsp::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    QString level;
    if (aIdt.Level != 0) {
        const std::shared_ptr<ILayerDspCfg> cfg = GetCfg();
        const QString unknown = QStringLiteral("???");
        level = cfg ? cfg->LevelName(aIdt.Level, unknown, QStringLiteral("\\"), true, true)
                    : QString::number(aIdt.Level) + QLatin1Char(' ') + unknown;
    }
    TDspsDatRec rec;
    const QString action = FDatFile && FDatFile->RecordRead(aIdt.Number, rec)
                               ? QString(QStringLiteral("Akce ") + rec.Ec + QLatin1Char('-') + rec.Nazev)
                               : QString(QStringLiteral("Akce ") + QString::number(aIdt.Number) + QStringLiteral("-???"));
    return level.isEmpty() ? action : level + QStringLiteral(", ") + action;
}

// Collects the elements of one action into a group. Null means that a file or the record is
// missing; an action without elements gives an empty group.
std::shared_ptr<IGrfObject> TLayerDsp::FindAction(int32_t Id, uint16_t MaxObjs)
{
    TDspsDatRec rec;
    if (!FFile || !FDatFile || !FDatFile->RecordRead(Id, rec))
        return nullptr;
    const auto group = NewMapObject<tObjGroup>();
    group->SetLayerType(ltDsp);
    group->SetTable(TIdaFullName::Make(DspsDatabase(), PileTable, QString()));
    const TMapRectF rect = ActionRect(rec.Rect);
    // A count of 0 is taken as not yet counted: the elements are counted and the number is stored,
    // so the next search can skip this reading. An action that really has none is counted again
    // each time.
    if (rec.Count == 0) {
        int32_t count = 0;
        FFile->Read(pmNone, QString(), 0, rect, nullptr,
                    [&count, Id](const IPileElementPtr& E) {
                        // The rectangle can also hold elements of other actions, so the number
                        // decides.
                        if (E->GetIdt().Number == Id)
                            ++count;
                    },
                    nullptr);
        rec.Count = count;
        FDatFile->RecordWrite(rec);
    }
    // A limit of 0 means no limit. With a limit of 500, an action of 500 elements is returned in
    // full and one of 501 as an outline.
    if (MaxObjs != 0 && rec.Count > MaxObjs) {
        // A large action is shown by its outline only.
        const auto outline = NewMapObject<TObjLine>();
        const std::array<TMapCoordF, 4> corners = MapRectToCoords(rect);
        // The first corner is repeated to close the line.
        outline->ElementAdd({corners[0], corners[1], corners[2], corners[3], corners[0]});
        group->ObjectAdd(outline);
        return group;
    }
    FFile->Read(pmNone, QString(), 0, rect, nullptr,
                [&group, Id](const IPileElementPtr& E) {
                    if (E->GetIdt().Number != Id)
                        return;
                    if (const auto object = std::dynamic_pointer_cast<IGrfObject>(E->AsGrfObject()))
                        group->ObjectAdd(object);
                },
                nullptr);
    return group;
}

// Removes the record first, then the elements, then the documentation. The record is read before
// that because its rectangle and Ec are still needed after it is gone. If the record cannot be
// found or deleted, nothing else is touched.
void TLayerDsp::DeleteAction(int32_t Id)
{
    TDspsDatRec rec;
    if (!FDatFile || !FDatFile->RecordRead(Id, rec)) {
        MessageError(QStringLiteral("Záznam akce nenalezen"));
        return;
    }
    if (!FDatFile->RecordDelete(Id)) {
        MessageError(QStringLiteral("Chyba při mazání záznamu akce"));
        return;
    }
    // The record is gone: whatever happens to the elements, the
    // documentation goes too, or it would hang on a number no record knows.
    if (FFile) {
        // Only the action's recorded rectangle is searched, and within it the callback marks the
        // elements bearing this number. An abort or error is reported, and the method goes on to
        // the documentation.
        const TReadResult deleted = FFile->Delete(
            pmProgress, QStringLiteral("Mazání objektů akce ") + rec.Ec, ActionRect(rec.Rect),
            [Id](const IPileElementPtr& E, bool& Delete) { Delete = E->GetIdt().Number == Id; });
        if (deleted == lrAbort)
            MessageWarning(QStringLiteral("Mazání objektů akcí bylo přerušeno"));
        else if (deleted == lrError)
            MessageError(QStringLiteral("Chyba při mazání objektů akcí: ") + FFile->GetLastErrorStr());
    }
    const QString database = DspsDatabase();
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(QStringLiteral("applic"), database, DocTable, QString(), true, error);
    if (!links) {
        MessageOpenTableError(database, DocTable, error);
        return;
    }
    const TReadResult docs = links->Delete(ActionDocIdt(Id), pmProgress, QStringLiteral("Mazání dokumentace akce ") + rec.Ec);
    if (docs == lrAbort)
        MessageWarning(QStringLiteral("Mazání dokumentace akcí bylo přerušeno"));
    else if (docs == lrError)
        MessageError(QStringLiteral("Chyba při mazání dokumentace akcí: ") + links->GetLastErrorStr());
}

// Goes through the whole country rectangle and deletes each element whose action number has no
// record.
void TLayerDsp::DeleteElementsNonexistentAction()
{
    if (!FFile || !FDatFile)
        return;
    // One look-up per action number, not per element. The pile keeps an
    // element once per generalised level and tile it reaches: each deleted
    // element is listed once, not once per stored copy.
    QHash<int32_t, bool> exists;
    QSet<QString> listed;
    FFile->Delete(pmProgress, QStringLiteral("Mazání objektů neexistujících akcí"), SjtskCountryRect,
                  [this, &exists, &listed](const IPileElementPtr& E, bool& Delete) {
                      const TGrfIdt idt = E->GetIdt();
                      auto it = exists.find(idt.Number);
                      if (it == exists.end())
                          it = exists.insert(idt.Number, FDatFile->RecordExists(idt.Number));
                      Delete = !it.value();
                      if (!Delete)
                          return;
                      const uint8_t kind = E->GetKind() & 127;
                      // A kind beyond the table falls back to entry 0, so the name look-ups below
                      // stay within their arrays.
                      const uint8_t known = kind < PileKindCount ? kind : 0;
                      // asprintf reads its %s arguments as UTF-8, hence the conversions of the
                      // names.
                      const QString line = QString::asprintf("Smazán element %s (%s), vrstva %d, DspsActionId %d",
                                                             qUtf8Printable(PileKindNames[known]),
                                                             qUtf8Printable(PileTypeNames[PileKindTypes[known]]),
                                                             int(idt.Level), int(idt.Number));
                      if (!listed.contains(line)) {
                          listed.insert(line);
                          ProgressMessage(line);
                      }
                  });
}
