// The drawing, identification, search and names of a thematic area layer.
// The pile reader visits its blocks (one level and one element kind of one
// tile); the hook before a block sets the brush or font from the level's
// style, the hook for each element draws it, the hook after a block
// advances the progress and stops on the user's abort.
#include "kernel/layers/thematic/ThemLayer.h"
#include "kernel/layers/ScaleRange.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <QScopeGuard>

using layerscale::InScaleRange;

namespace {

// The one hatch size serves as both width and height. The two zero sizes carry the hatch's own
// units, so all the measures given to the brush agree. The colours are palette indexes and need
// the palette of the pile being drawn.
void setBrush(IMapCanvas& MC, const TPalette& Palette, const TAreaCfg& A)
{
    MC.Brush()->Assign(A.HatchStyle, A.HatchSize, A.HatchSize, TMapSize{0, A.HatchSize.Units},
                       TMapSize{0, A.HatchSize.Units}, A.HatchAngle,
                       PaletteIndexToColor(MC, Palette, A.FgColor, A.FgOpacity),
                       PaletteIndexToColor(MC, Palette, A.BgColor, A.BgOpacity));
}

} // namespace

// The state the three hooks of one drawing share.
class TLayerThemArea::TDrawPass
{
public:
    // The canvas, layer and palette are held by reference and must outlive the pass. FWindow is
    // null for a canvas that is not a window, and Element then leaves out the object marks.
    TDrawPass(TLayerThemArea& Layer, IMapCanvas& MC, const ILayerThemCfgPtr& Cfg, const TPalette& Palette)
        : FLayer(Layer), FMC(MC), FWindow(dynamic_cast<IMapCanvasWindow*>(&MC)), FCfg(Cfg), FPalette(Palette)
    {
    }

    void BeforeLevel(uint16_t Level, uint8_t Kind, bool& Read)
    {
        (void)Read;
        // Count and rotation start afresh in each block: AfterLevel reports this block's elements
        // alone, and a label block without a style turns its texts by srObject, not by the rule of
        // the block before.
        FCount = 0;
        FRotation = srObject;
        if (Kind == KindArea) {
            if (const IObjAreaCfgPtr style = FCfg->GetDisplay(FLayer.AreaStyleOf(Level)))
                setBrush(FMC, FPalette, style->GetDisplay());
        } else if (Kind == KindLabel) {
            if (const IObjTextCfgPtr style = FCfg->GetLabelDisplay(FLayer.LevelTypeOf(Level))) {
                const TTextCfg t = style->GetDisplay();
                FMC.Font()->Assign(t.FontName, t.Height, t.FontStyles, t.Justification, TMapSize{0, t.Height.Units},
                                   0x00FFFFFFu, PaletteIndexToColor(FMC, FPalette, t.Color, t.Opacity));
                // The rotation is not among the values given to the font. It is kept for Element,
                // which combines it with the angle of each text.
                FRotation = t.Rotation;
            }
        }
    }

    void Element(const IPileElementPtr& E)
    {
        ++FCount;
        IMapCanvasWindow* window = FWindow;
        if (window)
            window->ObjectBegin(FLayer.FTable.Type, FLayer.FTable.PileTable, E->GetIdt(), E->GetOrigin());
        // The guard closes the object on every way out. If DrawDescription throws, DrawPile
        // catches the exception further up, and without the guard the canvas would be left with an
        // object begun and not ended.
        const auto end = qScopeGuard([window] {
            if (window)
                window->ObjectEnd();
        });
        // Only the low seven bits name the kind, so 133 (128 + 5) counts as a label just as 5
        // does. The angle is written into the element before DrawDescription, which takes no angle
        // of its own.
        if ((E->GetKind() & 127) == KindLabel)
            if (auto* text = dynamic_cast<IPileText*>(E.get()))
                text->SetRotation(float(SymbolRotationAngle(FMC, FRotation, text->GetRotation())));
        E->DrawDescription(FMC);
    }

    void AfterLevel(bool& Stop)
    {
        // Stop is only ever raised here and not cleared, so a stop already requested stays. As the
        // test comes after a block, an abort lets the current block finish.
        if (AdvanceProgress(FCount))
            Stop = true;
    }

private:
    TLayerThemArea& FLayer;
    IMapCanvas& FMC;
    IMapCanvasWindow* FWindow;
    ILayerThemCfgPtr FCfg;
    const TPalette& FPalette;
    TSymbolRotation FRotation = srObject;
    int32_t FCount = 0;
};

// FTable is a reference, so the table passed in must live as long as the layer. The base class
// gets its own copy of the pile table's name.
TLayerThemArea::TLayerThemArea(const TThemLayerTable& Table)
    : TLayerThemPile(Table.Type, Table.PileTable), FTable(Table)
{
}

ILayerThemCfgPtr TLayerThemArea::GetThemCfg()
{
    // Null when the layer has no configuration or one of another type; Draw and Ident then do
    // nothing and answer lrOK.
    return std::dynamic_pointer_cast<ILayerThemCfg>(Cfg());
}

int TLayerThemArea::LevelTypeOf(uint16_t Level) const
{
    // The answer is the index of the first type that lists the level. A level listed nowhere gives
    // -1, which must not be used as an index into the level types; both ObjectName methods test
    // for it.
    for (int t = 0; t < ThemLevelTypeCount; ++t)
        if (FTable.LevelsOfType[size_t(t)].contains(Level))
            return t;
    return -1;
}

// ---- activation --------------------------------------------------------------------

void TLayerThemArea::Activate()
{
    // The pile, the object table and the name data are attached before the test below, which needs
    // the last two. If either is missing, the layer is excluded from localization, but it can
    // still be drawn, since Draw needs only the pile.
    TLayerThemPile::Activate();
    FObjFile = TGrfFile::PublicAttach(FTable.Type, Database(), FTable.ObjTable, QString());
    AttachData();
    if (!ExistsObjFile() || !ExistsDataFile())
        if (const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr)
            location->ExcludeLayer(FTable.Type);
    RegisterIdentFrame();
}

void TLayerThemArea::Deactivate()
{
    TLayerThemPile::Deactivate();
    // Closed explicitly before the pointer is dropped, because ObjFile hands the pointer out and
    // another holder may still have it.
    if (FObjFile)
        FObjFile->Close();
    FObjFile.reset();
    ReleaseData();
}

bool TLayerThemArea::ExistsObjFile()
{
    return FObjFile && FObjFile->GetTableExists();
}

// ---- drawing --------------------------------------------------------------------------

QList<uint16_t> TLayerThemArea::DrawLevels(const ILayerThemCfgPtr& Cfg, TWinID WinID) const
{
    // Levels come out by type and, within a type, in the table's order: with {10, 11} for type 0
    // and {20} for type 1, both switched on, the list is 10, 11, 20. Ident uses the same list, so
    // a level hidden in a window cannot be identified there.
    QList<uint16_t> levels;
    for (int t = 0; t < ThemLevelTypeCount; ++t)
        if (Cfg->GetLevelDraw(WinID, t))
            levels << FTable.LevelsOfType[size_t(t)];
    return levels;
}

TReadResult TLayerThemArea::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    const ILayerThemCfgPtr cfg = GetThemCfg();
    if (!cfg)
        return lrOK;
    // DrawPile runs this function only after it has found a projection and an attached pile, which
    // is why neither is tested inside. The palette and the pass are locals that the hooks refer
    // to, so they have to last until ReadRect returns.
    return DrawPile(Target, MapCanvas, cfg->GetDraw(WinID), cfg->GetScaleRange(), [&] {
        const IMapProjectionPtr projection = MapCanvas.Projection();
        const TPalette palette = FPileFile->GetPalette();
        const QList<uint16_t> levels = DrawLevels(cfg, WinID);
        const TPileKindArray kinds =
            cfg->GetLabelDraw(WinID) ? TPileKindArray{KindArea, KindLabel} : TPileKindArray{KindArea};
        TDrawPass pass(*this, MapCanvas, cfg, palette);
        return FPileFile->ReadRect(
            pmNone, QString(), levels, kinds, projection->OnePixelSize(), projection->BoundingRect(),
            [&pass](uint16_t Level, uint8_t Kind, bool& Read) { pass.BeforeLevel(Level, Kind, Read); },
            [&pass](const IPileElementPtr& E) { pass.Element(E); },
            [&pass](uint16_t, uint8_t, bool& Stop) { pass.AfterLevel(Stop); }, true);
    });
}

TReadResult TLayerThemArea::Preview(IMapCanvas& MapCanvas)
{
    const IMapProjectionPtr projection = MapCanvas.Projection();
    const auto cfg = std::dynamic_pointer_cast<TLayerThemCfg>(Cfg());
    // Called for its effect, not its answer: it attaches a pile that was made after the login. A
    // pile still missing gives lrError below, whereas a missing projection or configuration gives
    // lrOK with nothing drawn.
    ExistsPileFile();
    if (!FPileFile || !projection || !cfg)
        return FPileFile ? lrOK : lrError;
    const TPalette palette = FPileFile->GetPalette();
    const TThemCfgTable& styles = cfg->Table();
    return FPileFile->ReadRect(
        pmNone, QString(), FTable.PreviewLevels, TPileKindArray{KindArea}, projection->OnePixelSize(),
        projection->BoundingRect(),
        [&](uint16_t Level, uint8_t, bool&) {
            // The built-in style is used, not the configured one, so the user's settings do not
            // change the overview map. The index is checked at both ends before it reaches the
            // list.
            const int style = AreaStyleOf(Level);
            if (style >= 0 && style < styles.AreaStyles.size())
                setBrush(MapCanvas, palette, styles.AreaStyles[style].Default);
        },
        [&MapCanvas](const IPileElementPtr& E) { E->DrawDescription(MapCanvas); }, nullptr, true);
}

// ---- identification -----------------------------------------------------------------

TReadResult TLayerThemArea::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    TReadResult result = lrOK;
    try {
        const ILayerThemCfgPtr cfg = GetThemCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        // A missing object table, a layer not identified in this window and a scale out of range
        // are ordinary cases and give lrOK with no objects. A missing pile, tested next, is an
        // error and is reported.
        if (!ExistsObjFile() || !cfg || !projection || !cfg->GetIdent(WinID) ||
            !InScaleRange(cfg->GetScaleRange(), projection->Scale()))
            return lrOK;
        if (!FPileFile) {
            ReportReadError();
            return lrError;
        }
        // The coordinate takes Y before X. Corners with Y 100 and 110 and X 200 and 220 give the
        // centre Y 105, X 210. Both corners of the search rectangle are then set to it, so the
        // size of Rect has no influence on the result.
        const TMapCoordF centre((Rect.P1.Y + Rect.P2.Y) / 2, (Rect.P1.X + Rect.P2.X) / 2);
        TMapRectF point;
        point.P1 = point.P2 = centre;
        int32_t count = 0;
        result = FPileFile->ReadRect(
            pmNone, QString(), DrawLevels(cfg, WinID), TPileKindArray{KindArea}, 0, point, nullptr,
            [&](const IPileElementPtr& E) {
                // Counted before the tests, so that the progress covers what was read and not just
                // what was hit. Being read for this point does not prove that an element contains
                // it, hence the exact test against its outline.
                ++count;
                const auto* area = dynamic_cast<const IPileArea*>(E.get());
                if (!area || !CoordInAreas(centre, area->GetDescription()))
                    return;
                // A positive number leads to the whole area, gathered from the object table, and
                // not just to the piece that was hit. Other elements belong to no numbered area,
                // and the layer kind makes an object from the element itself.
                const IGrfObjectPtr object = E->GetSpecif() > 0 ? GetObject(E->GetSpecif()) : ElementObject(*E);
                if (object)
                    Objects.Add(object);
            },
            nullptr, true);
        AdvanceProgress(count);
        if (result == lrError)
            ReportReadError();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Ident (%s)"),
                        {LayerTypeSigns[FTable.Type], LayerExceptionText(e)});
        result = lrError;
    }
    return result;
}

TReadResult TLayerThemArea::FindText(const QString& Text, IMapObjects& Objects)
{
    if (!ExistsObjFile() || !ExistsDataFile())
        return lrOK;
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    // The limit applies to the names found, and is 20 without a localization manager. Names whose
    // number has no shape in the object table are dropped afterwards, so fewer objects may be
    // added than names were found.
    const int max = location ? location->GetFindTextMax() : 20;
    for (int32_t number : FindNames(Text, max))
        if (const IGrfObjectPtr object = GetObject(number))
            Objects.Add(object);
    return lrOK;
}

// ---- the areas --------------------------------------------------------------------------

IGrfObjectPtr TLayerThemArea::GetObject(int32_t Number)
{
    // Number 0 means no area, so it is refused before any reading.
    if (!FObjFile || Number == 0)
        return nullptr;
    const IGrfObjectPtr area = NewArea(Number);
    // A second view of the same object, not a copy: what is added through rings ends up in area,
    // which keeps the object alive.
    auto* rings = dynamic_cast<IObjArea*>(area.get());
    if (!rings)
        return nullptr;
    // An area's parts may be spread over several levels, so every level of every type is read and
    // the parts are added to one object. A type with an empty list reads nothing and leaves the
    // level set by an earlier type.
    for (int t = 0; t < ThemLevelTypeCount; ++t)
        for (int i = 0; i < FTable.LevelsOfType[size_t(t)].size(); ++i) {
            const uint16_t level = FTable.LevelsOfType[size_t(t)][i];
            // The level ends as the first level of the last type.
            if (i == 0)
                area->SetLevel(level);
            FObjFile->ReadObjectsSpecif(pmNone, QString(), Number, level, QString(), [rings](const IGrfObjectPtr& O) {
                if (const auto* source = dynamic_cast<const IObjArea*>(O.get()))
                    rings->ElementsAdd(source->GetElements());
            });
        }
    // An area without a single element means that the table holds nothing under this number;
    // callers get null instead of an empty shape.
    return rings->GetElementCount() > 0 ? area : nullptr;
}

QString TLayerThemArea::ObjectName(const QString& TableName, const TGrfIdt& aIdt)
{
    (void)TableName;
    if (aIdt.Kind < 1 || aIdt.Kind > 9)
        return QStringLiteral("Neznámý druh objektu");
    if (!KnownLevel(aIdt.Level))
        return QStringLiteral("Neznámá vrstva objektu");
    const auto cfg = std::dynamic_pointer_cast<TLayerThemCfg>(Cfg());
    // KnownLevel tests a range, not the lists, so a level between the first and the last may still
    // belong to no type. The type is then -1 and the caption stays empty.
    const int type = LevelTypeOf(aIdt.Level);
    const QString caption = cfg && type >= 0 ? cfg->Table().LevelTypes[size_t(type)].Caption : QString();
    return GetName(aIdt.Specif, caption);
}

QString TLayerThemArea::ObjectName(const IMapObject& MapObject)
{
    const uint8_t kind = MapObject.GetKind();
    if (kind < 1 || kind > 9)
        return QStringLiteral("Neznámý druh objektu");
    if (!KnownLevel(MapObject.GetLevel()))
        return QStringLiteral("Neznámá vrstva objektu");
    // The object's own label comes first; the caption of its level type is the fallback for an
    // object with no label.
    if (const auto* grf = dynamic_cast<const IGrfObject*>(&MapObject))
        if (const QString label = grf->GetLabelText(0); !label.isEmpty())
            return label;
    const auto cfg = std::dynamic_pointer_cast<TLayerThemCfg>(Cfg());
    const int type = LevelTypeOf(MapObject.GetLevel());
    return cfg && type >= 0 ? cfg->Table().LevelTypes[size_t(type)].Caption : QString();
}

void TLayerThemArea::ObjectInfo(const IGrfObjectPtr& GrfObj, QStringList& Info)
{
    if (!GrfObj)
        return;
    // The lines are appended, so what Info already holds is kept. A number without a name still
    // gets its name line, with nothing after the heading.
    const int32_t number = AreaNumber(*GrfObj);
    Info << QStringLiteral("Název: ") + DataName(number);
    Info << QStringLiteral("Číslo: ") + FloatToStrGrouped(3, false, number);
    Info << QStringLiteral("Výměra: ") + FloatToStrGrouped(0, false, GrfObj->AreaSize()) + QStringLiteral(" m2");
}

// ---- the browser ------------------------------------------------------------------------

bool TLayerThemArea::Select(int32_t& Number)
{
    const IidaFilePtr file = OpenForSelect();
    return WithOpenSource(file, [&](const IidaDataSourcePtr& source) {
        // One zeroed buffer of the source's record size passes through all three steps:
        // SelectStart prepares it from Number, the browser puts the choice in it, and
        // SelectedNumber reads the number back.
        QByteArray rec(source->GetRecordSize(), '\0');
        SelectStart(file, Number, rec.data());
        const bool chosen = SelectRecord
                                ? SelectRecord(source, SelectWizards(), SelectName(), SelectCaption(), rec.data())
                                : TBrowserDlg::Select(source, SelectWizards(), SelectName(), QString(),
                                                      SelectCaption(), rec.data());
        // Without a choice Number keeps the caller's value, as the buffer then still describes the
        // starting record.
        if (chosen)
            Number = SelectedNumber(file, rec.data());
        return chosen;
    });
}

bool TLayerThemArea::Browser(IGrfObjectPtr& GrfObj)
{
    int32_t number = 0;
    const bool chosen = Select(number);
    // GrfObj is overwritten in either case. A chosen number that has no shape in the object table
    // gives true with a null object, so a caller has to test both.
    GrfObj = chosen ? GetObject(number) : nullptr;
    return chosen;
}
