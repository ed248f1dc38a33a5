/*
 * Turns setice records, each a name and an origin in whole kilometres, into grid lines, sheet
 * objects and sheet names. Activate opens the setice table into FDatFile, which is tested for null
 * before each use, and Deactivate closes it again. Draw, Preview and Ident widen their rectangle
 * with ReadRect, let the table find the setices by origin, and do their work in a callback run for
 * each record. A sheet becomes an object through NewSheetObject, while a grid line is drawn
 * directly and carries only an identifier from GridLineIdt. Identifiers hold the scale index plus
 * one as their level, and ObjectName, GetObject and IsIdent depend on that when they read one
 * back.
 */
#include "kernel/layers/mapsheets/LayerMsh.h"
#include "kernel/layers/LayerReadReport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapCanvasIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapsheets/MapSheetBrw.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/mapsheets/MSHFile.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/layers/ScaleRange.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cmath>
#include <limits>

using layerscale::OutOfScaleRange;

namespace {

// Every setice of a view, the grid drawn once per shared line.
constexpr int GridSteps = 160;
// 160 steps of 156.25 m make the 25 km a setice measures in Y, and 160 steps of 125 m the 20 km in
// X, so the two steps must not be swapped.
constexpr double StepY = SeticeSizeY / GridSteps; // 156.25 m
constexpr double StepX = SeticeSizeX / GridSteps; // 125 m

// The setice corner with the smallest coordinates, in metres. A record with Y 700 and X 1040 gives
// (700000, 1040000); TMapCoordF takes Y first.
TMapCoordF originOf(const TMshFileRec& R)
{
    return TMapCoordF(R.Y * 1000.0, R.X * 1000.0);
}

} // namespace

// Without an identification window the frame registration is skipped and the layer still works.
// The palette is emptied first, so a repeated activation starts again from the built-in colours.
void TLayerMSH::Activate()
{
    FDatFile = TMSHFile::Attach();
    if (TTWIdent* window = TTWIdent::Find())
        window->SetLayerFrame(ltMsh, IdentFrameClassOf<TMSHIdentFrame>());
    FPalette.clear();
    SetDefaultPalette(FPalette);
}

// The table is closed explicitly because DatFile() hands the pointer out, so dropping the layer's
// own reference need not be the last release.
void TLayerMSH::Deactivate()
{
    if (FDatFile)
        FDatFile->Close();
    FDatFile.reset();
}

// Setices are found by their origin, the smallest corner, so the lower bound moves down by one
// whole setice while the upper one stays. For a view starting at Y 700000 the search starts at
// 675000 and so finds the setice with origin 680000, which reaches to 705000. P1 and P2 may come
// in either order. The angle of View is ignored, so a rotated rectangle has to be replaced by its
// bounds first, as Ident does.
TMapRectF TLayerMSH::ReadRect(const TMapRectF& View)
{
    TMapRectF r;
    r.P1 = TMapCoordF(std::min(View.P1.Y, View.P2.Y) - SeticeSizeY, std::min(View.P1.X, View.P2.X) - SeticeSizeX);
    r.P2 = TMapCoordF(std::max(View.P1.Y, View.P2.Y), std::max(View.P1.X, View.P2.X));
    r.Angle = 0;
    return r;
}

// Both the layer's switch for the window and the scale range must agree. A true result also
// guarantees that the configuration and the projection exist, so Draw and Ident use the
// configuration afterwards without testing it again.
bool TLayerMSH::Visible(bool ForIdent, TWinID WinID, IMapCanvas& MapCanvas)
{
    const ILayerMshCfgPtr cfg = GetCfg();
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!cfg || !projection)
        return false;
    const bool on = ForIdent ? cfg->GetIdent(WinID) : cfg->GetDraw(WinID);
    return on && !OutOfScaleRange(cfg->GetScaleRange(), projection->Scale());
}

// With no table open there is no file object to ask for its name, so the constant table name is
// reported and a null file is passed along.
void TLayerMSH::ReportReadError()
{
    ReportLayerReadError(FDatFile ? FDatFile->GetTableName() : TMSHFile::TableName, FDatFile.get(),
                                QStringLiteral("soubor neotevřen"));
}

// The coordinate is kept in whole millimetres: origin X 1040000 m with offset 125 m gives
// 1040125000. The 32-bit limit of 2147483647 therefore lies a little above 2147 km. Just one of
// the last two fields is filled and the other stays zero, which is how ObjectName tells a constant
// X from a constant Y.
TGrfIdt TLayerMSH::GridLineIdt(TMapSheetScale Scale, bool ConstantX, double Offset, const TMapCoordF& Origin)
{
    // The sum is formed in 64 bits, so a value too large for the identifier can still be
    // recognised by the range test instead of overflowing before it.
    const int64_t origin = std::llround(ConstantX ? Origin.X : Origin.Y) * 1000;
    const int64_t value = int64_t(std::trunc(Offset * 1000)) + origin;
    if (value < 0 || value > std::numeric_limits<int32_t>::max())
        return TGrfIdt();
    return ConstantX ? TGrfIdt::Make(2, uint16_t(Scale + 1), 0, int32_t(value))
                     : TGrfIdt::Make(2, uint16_t(Scale + 1), int32_t(value), 0);
}

// A hidden layer returns before the table is looked at, so a table that is not open counts as an
// error just where the layer should be seen. Read errors are reported to the user for twPaint
// alone; other targets get only the result. A standard exception is logged and becomes lrError, so
// it does not reach the caller.
TReadResult TLayerMSH::Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas)
{
    TReadResult result = lrOK;
    try {
        if (!Visible(false, WinID, MapCanvas))
            return lrOK;
        const ILayerMshCfgPtr cfg = GetCfg();
        const IMapProjectionPtr projection = MapCanvas.Projection();
        const TMapRectF view = projection->BoundingRect();
        if (!FDatFile) {
            if (Target == twPaint)
                ReportReadError();
            return lrError;
        }
        // A database without the table has no grid to draw; the display
        // tree says so once instead of every drawing.
        if (!FDatFile->GetTableExists())
            return lrOK;
        // A scale draws only while its sheets stand wider than 10 points.
        const double least = projection->MapSize(10, muPoint);
        // Decided once per drawing, because neither the switches nor the view scale depend on the
        // setice being read.
        std::array<bool, MapSheetScaleCount> wanted{};
        for (int s = 0; s < MapSheetScaleCount; ++s)
            wanted[size_t(s)] = cfg->GetScaleDraw(WinID, TMapSheetScale(s)) && MapSheetSize[s].X > least;
        // Only a window canvas records which object a line belongs to. On another canvas the cast
        // gives null and the lines are drawn without identifiers.
        auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
        const bool labels = cfg->GetCentLabelDraw(WinID);
        const IObjTextCfgPtr label = cfg->DisplayCentLabel();
        // A line wholly outside the view returns before ObjectBegin, so no empty object is opened
        // and each ObjectBegin is paired with its ObjectEnd.
        const auto drawLine = [&](const TDynCoordFArray& Line, const TGrfIdt& Idt) {
            const TLines clipped = ClipLineToRect(Line, view);
            if (clipped.isEmpty())
                return;
            if (window)
                window->ObjectBegin(ltMsh, QString(), Idt, TMapCoordF());
            MapCanvas.DrawLines(clipped);
            if (window)
                window->ObjectEnd();
        };
        result = FDatFile->ReadRect(pmNone, QString(), ReadRect(view), [&](void* Rec) {
            const TMshFileRec& r = *static_cast<const TMshFileRec*>(Rec);
            const TMapCoordF o = originOf(r);
            // The loop includes step 160, the far edge, which is needed where no neighbouring
            // setice exists. Where one does, its step 0 gives the same line and the same
            // identifier: origin plus 20000 m here equals the neighbour's origin plus 0.
            for (int k = 0; k <= GridSteps; ++k)
                for (int s = 0; s < MapSheetScaleCount; ++s) {
                    // Scales are tried from index 0, and the first wanted one whose step divides k
                    // draws the line in its own look. Step 0 is divisible by every step, so the
                    // setice edge goes to the first wanted scale.
                    if (!wanted[size_t(s)] || k % MapSheetStep[s] != 0)
                        continue;
                    const TPileAttr a = cfg->GetDisplay(TMapSheetScale(s));
                    MapCanvas.Pen()->Assign(a.LineStyle, a.LineWidth,
                                            PaletteIndexToColor(MapCanvas, FPalette, a.LineColor, a.LineOpacity),
                                            lcNone, lcwStandard, lchStandard, lcsCenter, lcNone, lcwStandard,
                                            lchStandard, lcsCenter, dcFlat);
                    // The same k gives one line of constant X and one of constant Y, both with the
                    // pen just set. Each spans the whole setice and is cut to the view in
                    // drawLine.
                    const double x = o.X + k * StepX;
                    drawLine({TMapCoordF(o.Y, x), TMapCoordF(o.Y + SeticeSizeY, x)},
                             GridLineIdt(TMapSheetScale(s), true, k * StepX, o));
                    const double y = o.Y + k * StepY;
                    drawLine({TMapCoordF(y, o.X), TMapCoordF(y, o.X + SeticeSizeX)},
                             GridLineIdt(TMapSheetScale(s), false, k * StepY, o));
                    // Leaving the scale loop here keeps a line shared by several scales from being
                    // drawn again, and from getting a second identifier, for a later scale.
                    break;
                }
            // The name comes after the setice's own grid lines and so lies over them. It is
            // anchored at the centre, 12500 m in Y and 10000 m in X from the origin.
            if (labels && label) {
                const TTextCfg t = label->GetDisplay();
                MapCanvas.Font()->Assign(t.FontName, t.Height, t.FontStyles, t.Justification, TMapSize{0, muPoint},
                                         0x00FFFFFFu, PaletteIndexToColor(MapCanvas, FPalette, t.Color, t.Opacity));
                MapCanvas.DrawString(o + TMapCoordF(SeticeSizeY / 2, SeticeSizeX / 2), 0, 1, 0, r.Name);
            }
        });
        // An exception skips this report, since control goes straight to the handler below, which
        // logs it instead.
        if (result == lrError && Target == twPaint)
            ReportReadError();
    } catch (const std::exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerMSH: Error in Draw (%s)"), {LayerExceptionText(e)});
        result = lrError;
    }
    return result;
}

// Neither the switches nor the scale range are consulted, so the preview shows the sheets even
// where the layer is turned off in the map windows.
TReadResult TLayerMSH::Preview(IMapCanvas& MapCanvas)
{
    const IMapProjectionPtr projection = MapCanvas.Projection();
    if (!projection || !FDatFile)
        return lrError;
    if (!FDatFile->GetTableExists())
        return lrOK;
    const TGrfDrawCfg drawCfg;
    return FDatFile->ReadRect(pmNone, QString(), ReadRect(projection->BoundingRect()), [&](void* Rec) {
        const TMshFileRec& r = *static_cast<const TMshFileRec*>(Rec);
        // A setice holds d by d sheets numbered from zero along X and then along Y: iY 2 and iX 3
        // give number 2 * d + 3. NewSheetObject derives the sheet's rectangle and name from this
        // number, so the order must match the sheet numbering.
        const int32_t d = MapSheetDivision[MapSheetPreviewScale];
        for (int iY = 0; iY < d; ++iY)
            for (int iX = 0; iX < d; ++iX)
                NewSheetObject(originOf(r), MapSheetPreviewScale, r.Name, iY * d + iX)
                    ->Draw(MapCanvas, drawCfg, dmNormal);
    });
}

// What is identified is the setice and sheets under the middle of Rect; its extent only serves to
// find the records. At most one sheet per enabled scale is added for each setice containing that
// point.
TReadResult TLayerMSH::Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects)
{
    if (!Visible(true, WinID, MapCanvas))
        return lrOK;
    const ILayerMshCfgPtr cfg = GetCfg();
    if (!FDatFile) {
        ReportReadError();
        return lrError;
    }
    if (!FDatFile->GetTableExists())
        return lrOK;
    const TMapCoordF c((Rect.P1.Y + Rect.P2.Y) / 2, (Rect.P1.X + Rect.P2.X) / 2);
    // Rect may be rotated, so its corners are enclosed in an upright rectangle before ReadRect,
    // which drops the angle.
    const auto corners = MapRectToCoords(Rect);
    TMapRectF bounds{corners[0], corners[0], 0};
    for (const TMapCoordF& p : corners) {
        bounds.P1 = TMapCoordF(std::min(bounds.P1.Y, p.Y), std::min(bounds.P1.X, p.X));
        bounds.P2 = TMapCoordF(std::max(bounds.P2.Y, p.Y), std::max(bounds.P2.X, p.X));
    }
    const TReadResult result = FDatFile->ReadRect(pmNone, QString(), ReadRect(bounds), [&](void* Rec) {
        const TMshFileRec& r = *static_cast<const TMshFileRec*>(Rec);
        const TMapCoordF o = originOf(r);
        // The widened search also returns neighbouring setices that do not contain the point, and
        // these are passed over here.
        if (!CoordInRect(c, TMapRectF{o, o + TMapCoordF(SeticeSizeY, SeticeSizeX), 0}))
            return;
        // Scales are added from the highest index down, the same order in which the display tree
        // lists them.
        for (int s = MapSheetScaleCount - 1; s >= 0; --s)
            if (cfg->GetScaleIdent(WinID, TMapSheetScale(s)))
                Objects.Add(MapSheetObject(o, TMapSheetScale(s), r.Name, MapSheetNumber(c, TMapSheetScale(s))));
    });
    if (result == lrError)
        ReportReadError();
    return result;
}

// The records are read by column through the data source: 0 is the name, 1 the Y and 2 the X in
// kilometres. Each hit becomes the 1:50 000 sheet number 0 of its setice. Without a localization
// service at most 20 hits are asked for.
TReadResult TLayerMSH::FindText(const QString& Text, IMapObjects& Objects)
{
    if (!FDatFile)
        return lrError;
    const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr;
    const int max = localization ? localization->GetFindTextMax() : 20;
    const IidaDataSourcePtr source = FDatFile->GetDataSource();
    return FDatFile->FindText(Text, TMSHFile::Wizards(), max, false, [&](void* Rec) {
        if (!source)
            return;
        const QString name = source->GetValue(Rec, 0).toString();
        const TMapCoordF o(source->GetValue(Rec, 1).toInt() * 1000.0, source->GetValue(Rec, 2).toInt() * 1000.0);
        Objects.Add(MapSheetObject(o, ss50000, name, 0));
    });
}

// The object's level, specification and number are what GetObject later needs to rebuild the same
// sheet, so they must come from MapSheetKey. The label text is set although label drawing is off,
// because ObjectName and the identification frame read the sheet's name from it.
std::shared_ptr<TObjMapSheet> TLayerMSH::NewSheetObject(const TMapCoordF& Coord, TMapSheetScale Scale,
                                                        const QString& CentName, int32_t SheetNumber) const
{
    auto obj = NewMapObject<TObjMapSheet>();
    obj->SetLayerType(ltMsh);
    obj->SetMapSheet(TMapSheetRec{Scale, CentName, SheetNumber});
    const TGrfIdt key = MapSheetKey(Coord, Scale, SheetNumber);
    obj->SetLevel(uint16_t(Scale + 1));
    obj->SetSpecif(key.Specif);
    obj->SetNumber(key.Number);
    obj->SetLabelText(0, MapSheetName(CentName, Scale, SheetNumber));
    obj->SetMapRect(MapSheetRect(Coord, Scale, SheetNumber));
    obj->SetBodyDraw(true);
    obj->SetLabelDraw(false);
    return obj;
}

std::shared_ptr<IGrfObject> TLayerMSH::MapSheetObject(const TMapCoordF& Coord, TMapSheetScale Scale,
                                                      const QString& CentName, int32_t SheetNumber)
{
    return NewSheetObject(Coord, Scale, CentName, SheetNumber);
}

// The inverse of the key made in NewSheetObject. An identifier that is not a sheet key gives null.
// The setice name is not part of the key and is looked up by origin, so without an open table the
// sheet is still built, with an empty setice name.
std::shared_ptr<IGrfObject> TLayerMSH::GetObject(const TGrfIdt& Idt)
{
    TMapCoordF origin;
    TMapSheetScale scale = ss50000;
    int32_t number = 0;
    if (!MapSheetFromKey(Idt, origin, scale, number))
        return nullptr;
    return MapSheetObject(origin, scale, CentName(origin, QString()), number);
}

QString TLayerMSH::ObjectName(const IMapObject& MapObject)
{
    const auto* sheet = dynamic_cast<const IObjMapSheet*>(&MapObject);
    if (!sheet)
        return QString();
    return MapSheetScaleCaption[sheet->GetMapSheet().Scale] + QLatin1Char(' ') + sheet->GetLabelText(0);
}

// Kind 3 is a sheet, named by rebuilding its object; kind 2 is a grid line, named from the
// identifier alone. Dividing by 1000 undoes the millimetres of GridLineIdt, so Number 1040125000
// reads as X 1040125 m. Another kind, or a level outside the scales, gives an empty name.
QString TLayerMSH::ObjectName(const QString&, const TGrfIdt& aIdt)
{
    if (aIdt.Kind == 3) {
        const std::shared_ptr<IGrfObject> obj = GetObject(aIdt);
        return obj ? ObjectName(*obj) : QString();
    }
    if (aIdt.Kind == 2 && aIdt.Level >= 1 && aIdt.Level <= MapSheetScaleCount) {
        QString name = MapSheetScaleCaption[aIdt.Level - 1] + QLatin1Char(' ');
        if (aIdt.Specif > 9)
            name += QStringLiteral("Y: ") + FloatToStrGrouped(3, false, aIdt.Specif / 1000.0);
        else if (aIdt.Number > 9)
            name += QStringLiteral("X: ") + FloatToStrGrouped(3, false, aIdt.Number / 1000.0);
        return name;
    }
    return QString();
}

// Level 0 gives scale -1 and is refused, so the cast to a scale happens only for a valid index.
// The view scale is not considered here.
bool TLayerMSH::IsIdent(TWinID WinID, const TSnapInfo& Info)
{
    const ILayerMshCfgPtr cfg = GetCfg();
    const int scale = int(Info.Idt.Level) - 1;
    return cfg && scale >= 0 && scale < MapSheetScaleCount && cfg->GetIdent(WinID) &&
           cfg->GetScaleIdent(WinID, TMapSheetScale(scale));
}

bool TLayerMSH::HasData()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return asc && ida && ida->TableExists(ida->GetDefaultSession(), asc->GetDbProxy(ltMsh), TMSHFile::TableName);
}

// The result is cleared first, so a cancelled search leaves no earlier object with the caller. The
// search returns only names and numbers; the position comes from the setice table.
bool TLayerMSH::Browser(std::shared_ptr<IGrfObject>& GrfObj)
{
    GrfObj.reset();
    TMapSheetRec rec;
    if (!Select(rec))
        return false;
    const TMapCoordF origin = FDatFile ? FDatFile->CentPos(rec.CentName) : TMapCoordF();
    GrfObj = MapSheetObject(origin, rec.Scale, rec.CentName, rec.Number);
    return true;
}

bool TLayerMSH::Select(TMapSheetRec& Rec)
{
    return SelectSheet ? SelectSheet(Rec) : TMapSheetBrw::Select(Rec);
}

TPalette TLayerMSH::DrawPalette(const QString&)
{
    return FPalette;
}

QString TLayerMSH::DataFileInfo()
{
    return FDatFile ? FDatFile->GetAppData(QStringLiteral("Info")) : QString();
}

bool TLayerMSH::ExistsCentFile()
{
    return FDatFile && FDatFile->GetTableExists();
}

// Default is passed on only to an open table; with none open the result is empty whatever Default
// holds.
QString TLayerMSH::CentName(const TMapCoordF& Coord, const QString& Default)
{
    return FDatFile ? FDatFile->CentName(Coord, Default) : QString();
}

// ---------------------------------------------------------------- frame

TMSHIdentFrame::TMSHIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    setObjectName(QStringLiteral("MSHIdentFrame"));
    auto* form = new QFormLayout();
    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setReadOnly(true);
    edtName->setToolTip(QStringLiteral("Název mapového listu"));
    edtScale = new QLineEdit(this);
    edtScale->setObjectName(QStringLiteral("edtScale"));
    edtScale->setReadOnly(true);
    edtScale->setToolTip(QStringLiteral("Měřítko mapového listu"));
    memRect = new QPlainTextEdit(this);
    memRect->setObjectName(QStringLiteral("memRect"));
    memRect->setReadOnly(true);
    memRect->setToolTip(QStringLiteral("Rozměr mapového listu"));
    form->addRow(QStringLiteral("Název"), edtName);
    form->addRow(QStringLiteral("Měřítko"), edtScale);
    form->addRow(QStringLiteral("Rozměr"), memRect);
    // The cast holds only while a layout already set by the base frame is a box layout. Either
    // branch hands the form over to Qt, which then owns it.
    if (layout())
        static_cast<QBoxLayout*>(layout())->addLayout(form);
    else
        setLayout(form);
}

// An object that is not a map sheet, or a null one, empties the fields so that the previous sheet
// does not stay on display.
void TMSHIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    if (HeadPnl)
        HeadPnl->setText(LayerTypeCaptions[ltMsh]);
    const auto sheet = std::dynamic_pointer_cast<IObjMapSheet>(MapObject);
    if (!sheet) {
        edtName->clear();
        edtScale->clear();
        memRect->clear();
        return;
    }
    edtName->setText(sheet->GetLabelText(0));
    edtScale->setText(MapSheetScaleCaption[sheet->GetMapSheet().Scale]);
    memRect->setPlainText(FormatRect(sheet->GetMapRect(), cfJTSKcm));
}

// Sheet objects are created by this layer, so their class is registered together with it.
void RegisterLayerMshClass()
{
    RegisterLayerClass(ltMsh, [] { return std::make_shared<TLayerMSH>(); });
    RegisterObjMapSheet();
}
