/*
 * Records drawing as map objects instead of pixels. Draw and fill calls read the current pen,
 * brush or font, make an object through the factory and append it to one collection, with the
 * table and level given at construction. A colour is stored as its nearest palette entry, its
 * opacity and its exact ARGB value. With the split options on, dashes, wide lines and hatches are
 * broken up into plain areas and lines. The order of calls matters: an outline that directly
 * follows the fill of the same shape is put on the filled object.
 */
#include "kernel/display/group/MapCanvasGroup.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/ObjectFactory.h"

#include <algorithm>

namespace {

// The object kinds the canvas makes.
constexpr uint8_t KindLine = 2;
constexpr uint8_t KindArea = 3;
constexpr uint8_t KindText = 4;
constexpr uint8_t KindEllipse = 5;
constexpr uint8_t KindPicture = 7;
constexpr uint8_t KindArc = 9;

// The client of the canvas; only the projection's view matters.
constexpr int GroupClientSize = 100;
// The first length of the collection.
constexpr qsizetype MinCapacity = 8;
// What a picture drawn in its natural colours passes as its one colour.
constexpr uint32_t NoMonoColor = 0xFFFFFFFFu;

// Decimal, not hexadecimal: opaque red 0xFFFF0000 becomes "4294901760".
QString ArgbText(uint32_t Color)
{
    return QString::number(Color);
}

// The lines of a piece that have at least MinPoints points.
TLines Usable(const TLines& Piece, qsizetype MinPoints)
{
    TLines r;
    for (const TDynCoordFArray& Line : Piece)
        if (Line.size() >= MinPoints)
            r.append(Line);
    return r;
}

// Only an alpha of 0 counts; a colour with alpha 1 is still recorded, with that opacity.
bool Transparent(uint32_t Color)
{
    return ColorAlpha(Color) == 0;
}

} // namespace

// The projection is not set here. The maker in RegisterMapCanvasGroup sets it before it hands the
// canvas out.
TMapCanvasGroup::TMapCanvasGroup(const TIdaFullName& Table, const TPalette& Palette, uint16_t Level,
                                 bool DashSplit, bool HatchSplit)
    : TMapCanvas(GroupClientSize, GroupClientSize),
      FTable(Table),
      FPalette(Palette),
      FDashSplit(DashSplit),
      FHatchSplit(HatchSplit),
      FLevel(Level)
{
}

TGrfObjects TMapCanvasGroup::Objects()
{
    // The list is usually longer than the number of objects in it, so the unused null tail is cut
    // off: after nine objects it has 16 places and nine are returned.
    return FObjects.mid(0, FCount);
}

void TMapCanvasGroup::Clear()
{
    // Both go together, because Add compares the count with the length of the list to decide when
    // to grow.
    FObjects.clear();
    FCount = 0;
}

// The colour is ignored: a collection of objects has no background to paint.
void TMapCanvasGroup::Clear(uint32_t)
{
    Clear();
}

// Makes an object of the kind, lets Fill set it up and then adds it, so that the collection never
// holds a half-filled object. When the factory gives nothing, or an object without the interface
// I, the drawing call adds nothing and Fill is not run.
template <class I, class F>
void TMapCanvasGroup::AddNew(uint8_t Kind, const F& Fill)
{
    const std::shared_ptr<I> Obj = std::dynamic_pointer_cast<I>(CreateMapObjectByKind(Kind));
    if (!Obj)
        return;
    Fill(*Obj);
    Add(Obj);
}

void TMapCanvasGroup::Add(const std::shared_ptr<IGrfObject>& Obj)
{
    if (!Obj)
        return;
    // Set after Fill has run, so the level and table of the canvas win over anything set there.
    Obj->SetLevel(FLevel);
    Obj->SetTable(FTable);
    // The length grows 0, 8, 16, 32 and so on; doubling keeps the cost of many single additions
    // low.
    if (FCount == FObjects.size())
        FObjects.resize(std::max(MinCapacity, FObjects.size() * 2));
    FObjects[FCount++] = Obj;
}

// The entry may differ from the colour asked for, which is why the callers store the ARGB value
// beside it.
TPaletteColor TMapCanvasGroup::ColorIndex(uint32_t Color) const
{
    return NearestPaletteIndex(Color, FPalette);
}

// Tells whether a line has to become filled bands and gives their width W in map units. A dashed
// pen is split whatever the units of its width, a solid one only when its width is in muMeter or
// muDynamic. A solid pen of one pixel therefore stays a line. W is meaningful only when the result
// is true.
bool TMapCanvasGroup::DashSplitting(double& W) const
{
    const TMCPenData P = Pen()->Data();
    if (!FDashSplit || (P.DashStyle == dsSolid && P.Width.Units != muMeter && P.Width.Units != muDynamic))
        return false;
    W = Projection()->MapSize(P.Width);
    // A band of no width shows nothing: such a line stays a line, drawn
    // with its pen.
    return W > 0;
}

// A solid brush has no pattern to break up, so it stays one area even with the option on.
bool TMapCanvasGroup::HatchSplitting() const
{
    return FHatchSplit && Brush()->HatchStyle() != hsSolid;
}

void TMapCanvasGroup::SetLineColor(IObjLineDisplay& Obj, uint32_t Color)
{
    Obj.SetLineColor(ColorIndex(Color));
    Obj.SetLineOpacity(ColorAlpha(Color));
    Obj.SetAppData(QStringLiteral("LineColor"), ArgbText(Color));
}

void TMapCanvasGroup::SetLinePen(IObjLineDisplay& Obj, const TMCPenData& P)
{
    Obj.SetLineMode(dmStandard);
    Obj.SetLineDashStyle(P.DashStyle);
    Obj.SetLineWidth(P.Width);
    // Goes through the shared helper so that the index, the opacity and the stored ARGB value
    // cannot drift apart.
    SetLineColor(Obj, P.Color);
    Obj.SetLineStartCap(P.StartCap);
    Obj.SetLineStartCapZoom(P.StartCapZoom);
    Obj.SetLineStartCapShift(P.StartCapShift);
    Obj.SetLineEndCap(P.EndCap);
    Obj.SetLineEndCapZoom(P.EndCapZoom);
    Obj.SetLineEndCapShift(P.EndCapShift);
    Obj.SetLineDashCap(P.DashCap);
}

// A closed outline has no ends, so unlike SetLinePen this passes on the dash cap but no start or
// end cap.
void TMapCanvasGroup::SetOutlinePen(IObjAreaDisplay& Obj, const TMCPenData& P)
{
    Obj.SetOutlineMode(dmStandard);
    Obj.SetOutlineDashStyle(P.DashStyle);
    Obj.SetOutlineWidth(P.Width);
    Obj.SetOutlineColor(ColorIndex(P.Color));
    Obj.SetOutlineOpacity(ColorAlpha(P.Color));
    Obj.SetOutlineDashCap(P.DashCap);
    Obj.SetAppData(QStringLiteral("OutlineColor"), ArgbText(P.Color));
}

void TMapCanvasGroup::SetSolidFilling(IObjAreaDisplay& Obj, uint32_t Color)
{
    // The band or hatch piece is the whole picture of the stroke; an outline would make it wider
    // than it was drawn.
    Obj.SetOutlineMode(dmNone);
    Obj.SetFillingMode(dmStandard);
    Obj.SetFillingHatchStyle(hsSolid);
    Obj.SetFillingFgColor(ColorIndex(Color));
    Obj.SetFillingFgOpacity(ColorAlpha(Color));
    Obj.SetAppData(QStringLiteral("FillingFgColor"), ArgbText(Color));
}

void TMapCanvasGroup::SetBrushFilling(IObjAreaDisplay& Obj, const TMCBrushData& B)
{
    // A fill starts without an outline, and this mode is the mark by which DrawPolygons and
    // DrawEllipse recognize a fill that may still take one.
    Obj.SetOutlineMode(dmNone);
    Obj.SetFillingMode(dmStandard);
    Obj.SetFillingHatchStyle(B.HatchStyle);
    Obj.SetFillingHatchSize(B.SizeY);
    Obj.SetFillingHatchAngle(B.Angle);
    Obj.SetFillingFgColor(ColorIndex(B.FgColor));
    Obj.SetFillingFgOpacity(ColorAlpha(B.FgColor));
    Obj.SetAppData(QStringLiteral("FillingFgColor"), ArgbText(B.FgColor));
    Obj.SetFillingBgColor(ColorIndex(B.BgColor));
    Obj.SetFillingBgOpacity(ColorAlpha(B.BgColor));
    Obj.SetAppData(QStringLiteral("FillingBgColor"), ArgbText(B.BgColor));
}

// Gives the receiver that turns each dash into an area of width W. It keeps a pointer to this
// canvas and must not outlive it; the colour is copied when the receiver is made.
TLinesSink TMapCanvasGroup::DashSink(double W)
{
    const uint32_t Color = Pen()->Color();
    return [this, W, Color](const TLines& Pieces) {
        for (const TDynCoordFArray& Piece : Pieces) {
            // A dash that begins beyond the end of its line has no length.
            if (Piece.size() < 2)
                continue;
            // Half the width goes to each side of the dash: W = 3 puts the edges at 1.5 and -1.5.
            const TDynCoordFArray Band = OffsetBand(Piece, W / 2, -W / 2);
            // Fewer than three points enclose no area.
            if (Band.size() < 3)
                continue;
            AddNew<IObjArea>(KindArea, [&](IObjArea& Area) {
                Area.ElementAdd(Band);
                SetSolidFilling(Area, Color);
            });
        }
    };
}

// True means that the split has dealt with the line and the caller must add nothing more, even if
// no dash came out of it. Lines is a function, not a value, so that the points of an arc are
// worked out only when a split needs them.
template <class F>
bool TMapCanvasGroup::DashesSplit(const F& Lines)
{
    double W = 0;
    if (!DashSplitting(W))
        return false;
    SplitDashes(Lines(), Pen()->DashStyle(), DashSink(W), W);
    return true;
}

void TMapCanvasGroup::DrawLine(const TDynCoordFArray& Line)
{
    if (Line.size() < 2 || Transparent(Pen()->Color()))
        return;
    if (DashesSplit([&] { return TLines{Line}; }))
        return;
    AddNew<IObjLine>(KindLine, [&](IObjLine& Obj) {
        Obj.ElementAdd(Line);
        SetLinePen(Obj, Pen()->Data());
    });
}

void TMapCanvasGroup::DrawPolygon(const TDynCoordFArray& Line)
{
    DrawPolygons(TLines{Line});
}

void TMapCanvasGroup::DrawPolygons(const TLines& Lines)
{
    if (Lines.isEmpty() || Transparent(Pen()->Color()))
        return;
    // The dashes follow only the points they are given, so the rings are closed first; otherwise
    // the side from the last point back to the first would get none.
    if (DashesSplit([&] { return CloseLines(Lines); }))
        return;
    // The fill just added of the same rings takes the outline, unless it
    // already has one: a ring outlined twice (a highlight under the pen)
    // keeps both outlines.
    if (const auto Last = std::dynamic_pointer_cast<IObjArea>(LastObject());
        Last && Last->GetOutlineMode() == dmNone && SameLines(Last->GetElements(), Lines)) {
        // This also moves the mode away from dmNone, so a second outline of the same rings fails
        // the test above and becomes an object of its own.
        SetOutlinePen(*Last, Pen()->Data());
        return;
    }
    AddNew<IObjArea>(KindArea, [&](IObjArea& Obj) {
        Obj.ElementsAdd(Lines);
        // An outline without a matching fill is an area that shows only its edge.
        Obj.SetFillingMode(dmNone);
        SetOutlinePen(Obj, Pen()->Data());
    });
}

// Breaks a hatched region into separate objects. HatchFill delivers its pieces to one of two
// receivers, areas or lines, and both use only the foreground colour; the background colour of the
// brush is not drawn. The receivers refer to the local copy of the brush, so they are valid only
// while this method runs.
void TMapCanvasGroup::HatchPieces(const TLines& Areas)
{
    const TMCBrushData B = Brush()->Data();
    // The pieces are fixed geometry, so the pattern size is turned into map units with the
    // projection in force now.
    const double Size = Projection()->MapSize(B.SizeY);
    const TLinesSink AreaSink = [this, &B](const TLines& Hatch) {
        // A ring needs three points to enclose anything, whereas the line receiver below keeps
        // pieces of two.
        const TLines Piece = Usable(Hatch, 3);
        if (Piece.isEmpty())
            return;
        AddNew<IObjArea>(KindArea, [&](IObjArea& Obj) {
            Obj.ElementsAdd(Piece);
            SetSolidFilling(Obj, B.FgColor);
        });
    };
    const TLinesSink LineSink = [this, &B](const TLines& Hatch) {
        const TLines Piece = Usable(Hatch, 2);
        if (Piece.isEmpty())
            return;
        AddNew<IObjLine>(KindLine, [&](IObjLine& Obj) {
            Obj.ElementsAdd(Piece);
            Obj.SetLineMode(dmStandard);
            Obj.SetLineDashStyle(dsSolid);
            // Hatch lines are one pixel wide and solid whatever the current pen is.
            Obj.SetLineWidth(TMapSize{1, muPixel});
            SetLineColor(Obj, B.FgColor);
        });
    };
    HatchFill(Areas, B.HatchStyle, LineSink, Size, Size, 0, 0, B.Angle, AreaSink);
}

void TMapCanvasGroup::FillPolygons(const TLines& Lines)
{
    // The foreground colour alone decides whether anything is filled.
    if (Lines.isEmpty() || Transparent(Brush()->FgColor()))
        return;
    if (HatchSplitting()) {
        HatchPieces(Lines);
        return;
    }
    AddNew<IObjArea>(KindArea, [&](IObjArea& Obj) {
        Obj.ElementsAdd(Lines);
        SetBrushFilling(Obj, Brush()->Data());
    });
}

// Fills and outlines both build their description here. The same arguments therefore give equal
// descriptions, which DrawEllipse relies on to find the ellipse just filled.
TArcDescription TMapCanvasGroup::ArcOf(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                                       double StartAngle, double EndAngle, int Density) const
{
    TArcDescription D;
    D.Origin = Origin;
    D.AxisB = AxisB;
    D.AxisA = AxisA;
    D.Rotation = Rotation;
    D.StartAngle = StartAngle;
    D.EndAngle = EndAngle;
    // Set only when the two axes are exactly equal, that is for a circle.
    D.LockAxes = AxisB == AxisA;
    D.Density = BoundedArcDensity(Density);
    return D;
}

void TMapCanvasGroup::DrawArc(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                              double StartAngle, double EndAngle, int Density)
{
    if (Transparent(Pen()->Color()))
        return;
    const TArcDescription D = ArcOf(Origin, AxisB, AxisA, Rotation, StartAngle, EndAngle, Density);
    // Only the split turns the curve into points. Otherwise the object keeps the description
    // itself and remains an arc.
    if (DashesSplit([&] { return TLines{ArcShapeCoords(D, Projection()->OnePixelSize(), false)}; }))
        return;
    AddNew<IObjArc>(KindArc, [&](IObjArc& Obj) {
        Obj.SetArcDescription(D);
        SetLinePen(Obj, Pen()->Data());
    });
}

void TMapCanvasGroup::DrawEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                                  double StartAngle, double EndAngle, int Density)
{
    if (Transparent(Pen()->Color()))
        return;
    const TArcDescription D = ArcOf(Origin, AxisB, AxisA, Rotation, StartAngle, EndAngle, Density);
    // Closed for the same reason as in DrawPolygons: the dashes have to run along the closing side
    // too.
    if (DashesSplit([&] { return TLines{CloseCoords(ArcShapeCoords(D, Projection()->OnePixelSize(), true))}; }))
        return;
    // As with areas, the ellipse just filled takes the outline.
    if (const auto Last = std::dynamic_pointer_cast<IObjEllipse>(LastObject());
        Last && Last->GetOutlineMode() == dmNone && Last->GetArcDescription() == D) {
        SetOutlinePen(*Last, Pen()->Data());
        return;
    }
    AddNew<IObjEllipse>(KindEllipse, [&](IObjEllipse& Obj) {
        Obj.SetArcDescription(D);
        Obj.SetFillingMode(dmNone);
        SetOutlinePen(Obj, Pen()->Data());
    });
}

void TMapCanvasGroup::FillEllipse(const TMapCoordF& Origin, double AxisB, double AxisA, double Rotation,
                                  double StartAngle, double EndAngle, int Density)
{
    if (Transparent(Brush()->FgColor()))
        return;
    const TArcDescription D = ArcOf(Origin, AxisB, AxisA, Rotation, StartAngle, EndAngle, Density);
    if (HatchSplitting()) {
        // The region filled: a part of the ellipse is a sector, closed
        // through the centre as every canvas fills it.
        HatchPieces(TLines{ArcShapeCoords(D, Projection()->OnePixelSize(), true)});
        return;
    }
    // Added without an outline, so a DrawEllipse with the same arguments straight afterwards
    // completes this object instead of adding another.
    AddNew<IObjEllipse>(KindEllipse, [&](IObjEllipse& Obj) {
        Obj.SetArcDescription(D);
        SetBrushFilling(Obj, Brush()->Data());
    });
}

// Unlike lines and fills, text is added without a test for transparent colours; their alpha is
// passed on as opacity.
void TMapCanvasGroup::DrawString(const TMapCoordF& Pos, float Rotation, float Proportion, float Skew,
                                 const QString& Text)
{
    AddNew<IObjTextEx>(KindText, [&](IObjTextEx& Obj) {
        const TMCFontData F = Font()->Data();
        Obj.SetOrigin(Pos);
        Obj.SetRotation(Rotation);
        Obj.SetProportion(Proportion);
        Obj.SetSkew(Skew);
        Obj.SetText(Text);
        Obj.SetFontName(F.Name);
        // The height is fixed in map units through the current projection, so a font height given
        // in other units no longer follows later changes of scale.
        Obj.SetHeight(TMapSize{Projection()->MapSize(F.Height), muMeter});
        Obj.SetFontStyles(F.FontStyles);
        Obj.SetJustification(F.Justify);
        Obj.SetOutlineWidth(F.OutlineWidth);
        Obj.SetOutlineColor(ColorIndex(F.OutlineColor));
        Obj.SetOutlineOpacity(ColorAlpha(F.OutlineColor));
        Obj.SetAppData(QStringLiteral("OutlineColor"), ArgbText(F.OutlineColor));
        Obj.SetFillingColor(ColorIndex(F.HatchColor));
        Obj.SetFillingOpacity(ColorAlpha(F.HatchColor));
        Obj.SetAppData(QStringLiteral("FillingColor"), ArgbText(F.HatchColor));
    });
}

// A null picture still adds an object with its place, size and colour settings, only without an
// image loaded into it.
void TMapCanvasGroup::DrawPicture(const IPicturePtr& Picture, const TMapCoordF& Origin, double Width,
                                  double Height, double Skew, double Rotation, uint32_t MonoColor,
                                  float Brightness, float Contrast, float Gamma, uint8_t Alpha)
{
    AddNew<IObjPicture>(KindPicture, [&](IObjPicture& Obj) {
        // Through the stream the object holds its own picture: the
        // caller's may change or go after this call.
        if (Picture)
            Obj.GetPicture()->LoadFromStream(Picture->SaveToStream());
        Obj.SetOrigin(Origin);
        Obj.SetWidth(float(Width));
        Obj.SetHeight(float(Height));
        Obj.SetSkew(float(Skew));
        Obj.SetRotation(float(Rotation));
        // The value 0xFFFFFFFF stands for natural colours, so opaque white cannot be chosen as the
        // single colour.
        Obj.SetMonochromeUse(MonoColor != NoMonoColor);
        if (MonoColor != NoMonoColor)
            Obj.SetMonochromeColor(ColorIndex(MonoColor));
        Obj.SetBrightness(Brightness);
        Obj.SetContrast(Contrast);
        Obj.SetGamma(Gamma);
        Obj.SetOpacity(Alpha);
    });
}

// Neither form of DrawImage adds an object; only DrawPicture records a picture.
void TMapCanvasGroup::DrawImage(const IPicturePtr&, const TMapCoordF&, const TMapCoordF&, const TMapCoordF&,
                                uint32_t, float, float, float, uint8_t)
{
}

void TMapCanvasGroup::DrawImage(const IPicturePtr&, const TMapCoordF&) {}

// Has to run before the first group canvas is asked for through the registered maker.
void RegisterMapCanvasGroup()
{
    SetMapCanvasGroupMaker([](const IMapProjection& Projection, const TIdaFullName& Table, const TPalette& Palette,
                              uint16_t Level, bool SplitDashes, bool SplitHatches) {
        auto Group = std::make_unique<TMapCanvasGroup>(Table, Palette, Level, SplitDashes, SplitHatches);
        // Done before the canvas is handed out, because band widths, hatch sizes, arc points and
        // text heights are all worked out from its projection.
        Group->Projection()->SetProjection(Projection);
        return std::unique_ptr<IMapCanvasGroup>(std::move(Group));
    });
}
