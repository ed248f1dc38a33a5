// The shared drawing, identification and location of the administrative
// layers. The pile hands over the blocks of one level and one kind of each
// tile in view; the hook before a block sets the canvas up for its level
// (only when the level changes, so a one-level layer sets its pen and font
// once per draw) and says whether the block is read, the hook for each
// element brackets and draws it, the hook after a block advances the
// process control and stops the read on the user's abort.
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/layers/ScaleRange.h"
#include "kernel/layers/LayerReadReport.h"
#include "kernel/layers/PileDrawCount.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/PilePoint.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>

using layerscale::InScaleRange;

namespace {

// The kinds of pile element that this code asks for. Element masks an element's GetKind with 127
// before comparing it with one of these.
constexpr uint8_t KindFill = 1;
constexpr uint8_t KindLine = 2;
constexpr uint8_t KindText = 5;

IProcessControlMgrPtr processControl()
{
    return Map ? Map->GetProcessControl() : nullptr;
}

// The pen of a line look: the pile palette's colour with the look's
// opacity, no caps at either end, flat dash caps.
void setPen(IMapCanvas& MC, const TPalette& Palette, TMCDashStyle Dash, const TMapSize& Width, TPaletteColor Color,
            TOpacity Opacity)
{
    MC.Pen()->Assign(Dash, Width, PaletteIndexToColor(MC, Palette, Color, Opacity), lcNone, lcwStandard,
                     lchStandard, lcsCenter, lcNone, lcwStandard, lchStandard, lcsCenter, dcFlat);
}

// The look's text colour is an index into the pile's palette, as in setPen, so a font set up with
// another file's palette would show other colours.
void setFont(IMapCanvas& MC, const TPalette& Palette, const IObjTextCfg& Text)
{
    MC.Font()->Assign(Text.GetFontName(), Text.GetHeight(), Text.GetFontStyle(), Text.GetJustification(),
                      TMapSize{0, muMeter}, 0x00FFFFFFu,
                      PaletteIndexToColor(MC, Palette, Text.GetColor(), Text.GetOpacity()));
}

} // namespace

// The state the hooks of one drawing read share.
class TLayerAdmin::TDrawPass
{
public:
    // Styles is moved into a const member because StyleOf and FCurrent hand out pointers into it;
    // the list must not change while the pass lives.
    TDrawPass(IMapCanvas& MC, TLayerType Layer, const QString& Table, TPalette Palette,
              QList<TLevelStyle> Styles)
        : FMC(MC), FCount(MC), FLayer(Layer), FTable(Table),
          FPalette(std::move(Palette)), FStyles(std::move(Styles))
    {
    }

    // Sets Read for the block and, on a change of level, the canvas. A level without a style is
    // refused, so an empty style list draws nothing.
    void BeforeBlock(uint16_t Level, uint8_t Kind, bool& Read)
    {
        // Runs before the refusals below, so blocks that are then skipped are begun as well.
        FCount.BeginLevel();
        const TLevelStyle* style = StyleOf(Level);
        if (!style) {
            Read = false;
            return;
        }
        // Lines follow the border check, texts the label check, and other kinds are read whenever
        // the level has a style. This matters with FixedKinds: with borders on and labels off both
        // kinds are requested, and the text blocks are turned away here.
        Read = Kind == KindLine ? style->Border : Kind == KindText ? style->Label : true;
        // A refused block leaves FCurrent alone, so the next block read of that level still sets
        // pen and font. For blocks of levels 120, 120, 121, all read, the canvas is set up at the
        // first and the third.
        if (!Read || FCurrent == style)
            return;
        FCurrent = style;
        // Pen and font are set together, whatever the block's kind, because the next block of the
        // same level may be of the other kind and returns early above. A missing look leaves the
        // canvas's pen or font as it was.
        if (style->Line)
            setPen(FMC, FPalette, style->Line->GetDashStyle(), style->Line->GetWidth(), style->Line->GetColor(),
                   style->Line->GetOpacity());
        if (style->Text)
            setFont(FMC, FPalette, *style->Text);
    }

    void Element(const IPileElementPtr& E)
    {
        // Held in a local until the method returns, so that the drawing below falls within the
        // element's bracket.
        const auto bracket = FCount.Element(FLayer, FTable, TGrfIdt::Make(3, E->GetLevel(), 0, E->GetNumber()),
                                            TMapCoordF());
        // The mask drops the top bit of the kind: 133 (128 + 5) counts as a text just as 5 does.
        if ((E->GetKind() & 127) == KindText)
            if (auto* text = dynamic_cast<IPileText*>(E.get())) {
                // The current style nearly always fits, which saves the search; the level is still
                // compared, so that a text takes the rotation of its own level.
                const TLevelStyle* style = FCurrent && FCurrent->Level == E->GetLevel() ? FCurrent
                                                                                        : StyleOf(E->GetLevel());
                if (style && style->Text)
                    text->SymbolRotation(FMC, uint8_t(style->Text->GetRotation()));
            }
        // Comes after the rotation, which has to be set before the text is drawn.
        E->DrawDescription(FMC);
    }

    void AfterBlock(bool& Stop) { FCount.AfterLevel(Stop); }
    bool Aborted() const { return FCount.Aborted(); }

private:
    // The first style of the level wins if a level is listed twice; null when the level has none.
    const TLevelStyle* StyleOf(uint16_t Level) const
    {
        for (const TLevelStyle& s : FStyles)
            if (s.Level == Level)
                return &s;
        return nullptr;
    }

    IMapCanvas& FMC;
    TPileDrawCount FCount;
    const TLayerType FLayer;
    const QString FTable;
    const TPalette FPalette;
    const QList<TLevelStyle> FStyles;
    // Points into FStyles and is compared by address; null until the first block is accepted.
    const TLevelStyle* FCurrent = nullptr;
};

// For the numbers 5 and 7 and the field "Number" the condition reads "(Number in (5,7))". The
// field name goes in unquoted, unlike the table names, so it must be a plain column name. Numbers
// must not be empty, as the brackets would then be too; ChooseNumbers checks this before the call.
QString TLayerAdmin::SelectiveInsert(const QString& TempTable, const QString& Table, const QString& NumberField,
                                     const QList<uint32_t>& Numbers)
{
    TIntegerDynArray numbers;
    // Numbers are written signed: 4294967295 goes into the statement as -1. ChooseNumbers casts
    // back the same way when it reads the choice.
    for (uint32_t n : Numbers)
        numbers << int32_t(n);
    return Format(QStringLiteral("INSERT INTO %s SELECT * FROM %s WHERE (%s in (%s))"),
                  {SqlQuotedIdent(TempTable), SqlQuotedIdent(Table), NumberField,
                   ArrayToStrInteger(numbers, QStringLiteral(","))});
}

void TLayerAdmin::FillSelective(const IidaFilePtr& Temp, const QString& Statement, TLayerType Layer,
                                const QString& What, const std::function<void(const QString&)>& Heard)
{
    // The time-out of the statement that fills a selective table.
    constexpr int SelectiveTimeOut = 60000;
    // Heard gets the statement before the database is looked up, so it hears it even when the
    // statement cannot run.
    if (Heard)
        Heard(Statement);
    // The statement runs in the database of the selective table itself. A data source that is no
    // table gives no database, which is logged like a failed statement, with an empty error text.
    const auto table = std::dynamic_pointer_cast<IidaTable>(Temp->GetDataSource());
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    if (!db || !db->ExecQuery(QString(), Statement, SelectiveTimeOut))
        WriteLogLineFmt(mtErr, QStringLiteral("%s: the selective %s was not filled (%s)"),
                        {LayerTypeSigns[Layer], What, db ? db->GetLastErrorText() : QString()});
}

bool TLayerAdmin::ChooseNumbers(const IidaFilePtr& File, const IidaFilePtr& Temp, const TNumberChoice& Choice,
                                QList<uint32_t>& Numbers)
{
    // Without preselected numbers the selective table stays as it came and no statement is run. A
    // failed fill does not stop the choice either: the browser opens all the same.
    if (!Numbers.isEmpty())
        FillSelective(Temp, SelectiveInsert(Temp->GetTableName(), File->GetTableName(), Choice.NumberField, Numbers),
                      Choice.Layer, Choice.What, Choice.Heard);
    if (!TbrwMulti::MultiSelect(File->GetDataSource(), Temp->GetDataSource(), Choice.Wizards, Choice.BrowserName,
                                QString(), Choice.Caption))
        return false;
    // Collected apart from Numbers, which is replaced only after the read, so a cancelled choice
    // above leaves the caller's list untouched.
    QList<uint32_t> chosen;
    const IidaDataSourcePtr source = Temp->GetDataSource();
    // Must precede the read, since the active index decides the order in which the records arrive.
    if (!Choice.OrderIndex.isEmpty())
        source->SetActiveIndex(Choice.OrderIndex);
    Temp->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Rec) {
        chosen << uint32_t(source->GetTrueValue(Rec, Choice.NumberField).toInt());
    });
    Numbers = chosen;
    return true;
}

// The base is initialised before FDef, so Def.Layer is read while Def is still whole; the move
// comes after.
TLayerAdmin::TLayerAdmin(TAdminLayerDef Def) : TLayerComm(Def.Layer), FDef(std::move(Def)) {}

QString TLayerAdmin::BracketTable() const
{
    return FDef.BracketWithTable ? FDef.ObjTable : QString();
}

// Empty without the map or its application server service; the attach methods then receive an
// empty database name.
QString TLayerAdmin::Database() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(FDef.Layer) : QString();
}

// Null without the database manager, so FPileFile may be null after Activate; go through
// PileExists before using it.
IPileFilePtr TLayerAdmin::AttachPile() const
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? TPileFile::Attach(ida->GetSession(admintables::AdminSession), Database(), FDef.PileTable, QString(),
                                   false)
               : nullptr;
}

IGrfFilePtr TLayerAdmin::AttachObj() const
{
    return TGrfFile::PublicAttach(FDef.Layer, Database(), FDef.ObjTable, QString());
}

void TLayerAdmin::Activate()
{
    // What was noted about missing tables in an earlier activation is dropped first, so that
    // PileExists and ObjExists start afresh with the files attached below.
    FPileMissing = {};
    FObjMissing = {};
    FPileFile = AttachPile();
    FObjFile = AttachObj();
    AttachData(Database());
    RegisterIdentFrame();
}

bool TLayerAdmin::PileExists()
{
    // The attach function lets TableThere fill FPileFile later, so this call is more than a query:
    // it can change the member. Call it before each use of the file, as Draw, Preview and Ident
    // do.
    return TableThere(FPileFile, [this] { return AttachPile(); }, FPileMissing);
}

bool TLayerAdmin::ObjExists()
{
    return TableThere(FObjFile, [this] { return AttachObj(); }, FObjMissing);
}

void TLayerAdmin::Deactivate()
{
    CloseAndNil(FPileFile);
    CloseAndNil(FObjFile);
    DetachData();
}

// A configuration that is missing or of another class gives the default range.
TMapScaleRange TLayerAdmin::ScaleRange()
{
    const auto cfg = std::dynamic_pointer_cast<TAdminLayerCfg>(Cfg());
    return cfg ? cfg->ScaleRange() : TMapScaleRange{};
}

// Levels must hold at least one level, as first() needs an element. Without a matching
// configuration the list is empty, and Draw then has no style for any block.
QList<TLayerAdmin::TLevelStyle> TLayerAdmin::DrawLevels(TWinID WinID)
{
    const auto cfg = std::dynamic_pointer_cast<TAdminLayerCfg>(Cfg());
    if (!cfg)
        return {};
    // The one-level layers number their checks alike (TLayerRegCfg, TLayerTwsCfg).
    return {TLevelStyle{FDef.Levels.first(), cfg->Line(0), cfg->Text(0), cfg->Check(TLayerRegCfg::ckBorderDraw, WinID),
                        cfg->Check(TLayerRegCfg::ckLabelDraw, WinID)}};
}

QList<uint16_t> TLayerAdmin::IdentLevels(TWinID)
{
    return {FDef.Levels.first()};
}

// False has two causes: the choice was cancelled, or the chosen number has no area object at
// Level. GrfObj is emptied first, so it is null in both.
bool TLayerAdmin::BrowseArea(const std::function<bool(int32_t&)>& Select, uint16_t Level,
                             std::shared_ptr<IGrfObject>& GrfObj)
{
    GrfObj.reset();
    int32_t number = 0;
    if (!Select(number))
        return false;
    GrfObj = std::dynamic_pointer_cast<IGrfObject>(AreaObject(number, Level));
    return GrfObj != nullptr;
}

void TLayerAdmin::ReportReadError()
{
    if (FPileFile)
        ReportLayerReadError(FDef.PileTable, FPileFile.get());
}

// Having nothing to draw (layer switched off, scale out of range, no pile table) counts as lrOK,
// not as an error.
TReadResult TLayerAdmin::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    TReadResult result = lrOK;
    try {
        const ILayerConfigPtr cfg = Cfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        if (!cfg || !projection)
            return lrOK;
        // The table is looked for last, so a layer that is switched off or out of scale does not
        // touch the database.
        if (!cfg->GetDraw(WinID) || !InScaleRange(ScaleRange(), projection->Scale()) || !PileExists())
            return lrOK;
        QList<TLevelStyle> styles = DrawLevels(WinID);
        QList<uint16_t> levels;
        bool border = false;
        bool label = false;
        for (const TLevelStyle& s : styles) {
            levels << s.Level;
            border = border || s.Border;
            label = label || s.Label;
        }
        // With labels alone switched on, kinds is {5}; with FixedKinds it is {2, 5} whatever the
        // checks say, and BeforeBlock sorts out the blocks.
        QList<uint8_t> kinds;
        if (FDef.FixedKinds || border)
            kinds << KindLine;
        if (FDef.FixedKinds || label)
            kinds << KindText;
        if (FDef.DrawBrush)
            MapCanvas.Brush()->AssignSolid(0x00FFFFFFu);
        // Styles is given away here, so levels and the two flags had to be gathered before. The
        // hooks below hold the pass by reference, so it must outlive the read.
        TDrawPass pass(MapCanvas, FDef.Layer, BracketTable(), FPileFile->GetPalette(), std::move(styles));
        result = FPileFile->ReadRect(
            pmNone, QString(), levels, kinds, projection->OnePixelSize(),
            projection->BoundingRect(),
            [&pass](uint16_t Level, uint8_t Kind, bool& Read) { pass.BeforeBlock(Level, Kind, Read); },
            [&pass](const IPileElementPtr& E) { pass.Element(E); },
            [&pass](uint16_t, uint8_t, bool& Stop) { pass.AfterBlock(Stop); }, true);
        // A read stopped by the hook after a block can still come back as lrOK; the pass knows of
        // the abort and turns the result into lrAbort.
        if (result == lrOK && pass.Aborted())
            result = lrAbort;
        // Read errors are reported for window painting only; for other targets the caller gets
        // just the result.
        if (result == lrError && Target == twPaint)
            ReportReadError();
    } catch (const std::exception& e) {
        // An exception thrown by the read leaves result at lrOK, so the log is the only trace of
        // it.
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (%s)"),
                        {LayerTypeSigns[FDef.Layer], LayerExceptionText(e)});
    }
    return result;
}

// Takes no notice of the settings, the checks or the scale range: levels, pen and brush come from
// the layer's definition. One look serves all elements, so it is set once before the read and no
// hook before a block is needed.
TReadResult TLayerAdmin::Preview(IMapCanvas& MapCanvas)
{
    TReadResult result = lrOK;
    try {
        const IMapProjectionPtr projection = MapCanvas.Projection();
        if (!projection || !PileExists())
            return lrOK;
        const TPalette palette = FPileFile->GetPalette();
        setPen(MapCanvas, palette, dsSolid, TMapSize{FDef.PreviewWidth, muPoint}, FDef.PreviewColor,
               FDef.PreviewOpacity);
        MapCanvas.Brush()->AssignSolid(FDef.PreviewBrush);
        // Null for a canvas that is no window; the elements are then drawn without object
        // brackets.
        auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
        const TLayerType layer = FDef.Layer;
        const QString table = BracketTable();
        result = FPileFile->ReadRect(
            pmNone, QString(), FDef.PreviewLevels, MakePileKindArray({KindLine, KindFill}),
            projection->OnePixelSize(), projection->BoundingRect(), nullptr,
            [&](const IPileElementPtr& E) {
                if (window)
                    window->ObjectBegin(layer, table, TGrfIdt::Make(3, E->GetLevel(), 0, E->GetNumber()),
                                        TMapCoordF());
                // Closes the bracket on leaving the lambda, also when DrawDescription throws, so
                // that each ObjectBegin has its ObjectEnd.
                const auto end = qScopeGuard([window] {
                    if (window)
                        window->ObjectEnd();
                });
                E->DrawDescription(MapCanvas);
            },
            nullptr, true);
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Preview (%s)"),
                        {LayerTypeSigns[FDef.Layer], LayerExceptionText(e)});
    }
    return result;
}

TReadResult TLayerAdmin::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    TReadResult result = lrOK;
    try {
        // Both tables are needed: the pile finds the area under the click, the object table
        // supplies the object handed out.
        if (!ObjExists() || !PileExists())
            return lrOK;
        const ILayerConfigPtr cfg = Cfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        if (!cfg || !projection)
            return lrOK;
        if (!cfg->GetIdent(WinID) || !InScaleRange(ScaleRange(), projection->Scale()))
            return lrOK;
        const QList<uint16_t> levels = IdentLevels(WinID);
        if (levels.isEmpty())
            return lrOK;
        // Only the middle of Rect counts, Y before X: for Y from 100 to 104 and X from 200 to 210
        // it is (102, 205). The read below gets a rectangle shrunk to this point.
        const TMapCoordF centre((Rect.P1.Y + Rect.P2.Y) / 2, (Rect.P1.X + Rect.P2.X) / 2);
        int32_t count = 0;
        result = FPileFile->ReadRect(
            pmNone, QString(), levels, MakePileKindArray({KindFill}), 0, TMapRectF{centre, centre, 0}, nullptr,
            [&](const IPileElementPtr& E) {
                // Counts each fill the read delivers, hit or not; the process control is advanced
                // by this sum after the read.
                ++count;
                const auto* area = dynamic_cast<const IPileArea*>(E.get());
                // The read may deliver fills that merely lie near the point, so each outline is
                // tested against it exactly.
                if (!area || !CoordInAreas(centre, area->GetDescription()))
                    return;
                // An area whose object is missing identifies nothing.
                if (const auto obj = std::dynamic_pointer_cast<IMapObject>(AreaObject(E->GetNumber(), E->GetLevel())))
                    Objects.Add(obj);
            },
            nullptr, false);
        if (const IProcessControlMgrPtr control = processControl())
            control->Increment(count);
        if (result == lrError)
            ReportReadError();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Ident (%s)"),
                        {LayerTypeSigns[FDef.Layer], LayerExceptionText(e)});
    }
    return result;
}

// Null when the object table is missing or holds no such object; an object found is marked with
// this layer's type before it goes out.
std::shared_ptr<IGrfObject> TLayerAdmin::GetObject(const TGrfIdt& Idt)
{
    if (!ObjExists())
        return nullptr;
    const IGrfObjectPtr obj = FObjFile->ObjectReadGrf(Idt);
    if (obj)
        obj->SetLayerType(FDef.Layer);
    return obj;
}

std::shared_ptr<IObjArea> TLayerAdmin::AreaObject(int32_t Number, uint16_t Level)
{
    // The identifier must be built as in the drawing and preview brackets, so that a drawn element
    // and its stored object share one identity. The cast gives null for an object that is no area.
    return std::dynamic_pointer_cast<IObjArea>(GetObject(TGrfIdt::Make(3, Level, 0, Number)));
}

// One pile serves the whole layer, so the table name plays no part; without the pile the palette
// is a default one.
TPalette TLayerAdmin::DrawPalette(const QString& TableName)
{
    (void)TableName;
    return PileExists() ? FPileFile->GetPalette() : TPalette();
}

// Gives 0 without an object or object table, just as the overload for a coordinate does without a
// pile.
int32_t TLayerAdmin::LocateAt(uint16_t Level, const std::shared_ptr<IGrfObject>& Obj, double Sum)
{
    return Obj && ObjExists() ? LocateArea1(*FObjFile, Level, *Obj, Sum) : 0;
}

int32_t TLayerAdmin::LocateAt(uint16_t Level, const TMapCoordF& Coord)
{
    return PileExists() ? LocateArea2(*FPileFile, Level, Coord) : 0;
}

TIntersections TLayerAdmin::IntersectAt(uint16_t Level, const TLines& Lines)
{
    return ObjExists() ? LineIntersectionInternall(*FObjFile, Level, Lines) : TIntersections();
}

// The returned function holds the data source itself but refers to this layer and to Objects, so
// it must not be kept beyond either. Without Data it does nothing.
TRecReadProc TLayerAdmin::FoundObjects(const IidaFilePtr& Data, uint16_t Level, IMapObjects& Objects,
                                       const QString& NumberField)
{
    const IidaDataSourcePtr source = Data ? Data->GetDataSource() : nullptr;
    return [this, source, Level, &Objects, NumberField](void* Rec) {
        if (!source)
            return;
        // A value that does not convert to an integer gives 0. A number without an area object at
        // Level is passed over, so Objects can end up with fewer entries than records were found.
        const int32_t number = source->GetTrueValue(Rec, NumberField).toInt();
        if (const auto obj = std::dynamic_pointer_cast<IMapObject>(AreaObject(number, Level)))
            Objects.Add(obj);
    };
}

int TLayerAdmin::FindTextMax()
{
    const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr;
    // 20 stands in when the map or its localization service is not there.
    return location ? location->GetFindTextMax() : 20;
}

QString TLayerAdmin::LabelText(const IMapObject& MapObject)
{
    const auto* obj = dynamic_cast<const IGrfObject*>(&MapObject);
    return obj ? obj->GetLabelText(0) : QString();
}
