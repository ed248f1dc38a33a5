/*
 * Carries linear and area elements between their stored bodies, map objects and pile elements. On
 * import ReadBody fills the vertices in units of resolution, and Convert2000 or ConvertPile turns
 * them into map coordinates with the element's settings. On export LoadGrfObject takes the
 * vertices and display of a map object, and SaveToFile writes them. Complex elements hold a list
 * of polylines, FElmLines: import appends to it through AddElmLine after the header's ReadBody,
 * export fills it by splitting one long line. MakeTransformace changes the stored vertices, so it
 * must run before a conversion that should show its effect.
 */
#include "kernel/exchange/dgn/DgnLineElements.h"

#include "kernel/base/EllipticArc.h"
#include "kernel/base/Log.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/PolylineBuild.h"
#include "kernel/exchange/dgn/DgnTextElements.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/PileElement.h"

#include <cmath>
#include <limits>

namespace {

// Neighbouring components share a vertex, so a full one covers 100 segments.
constexpr int componentPoints = 101;
// Arc components are stroked with this many segments for a full turn.
constexpr int arcSegments = 120;
// How close, in units of resolution, an arc's end must lie to a component's
// end to count as joined to it.
constexpr int joinTolerance = 10;
// Word counts are stored in 16 bits, so longer elements are refused before anything is written.
constexpr int maxWords = 0xFFFF;
// The vertices of one written piece: every piece fits the file's buffer.
constexpr int verticesPerPiece = 1024;

QByteArray wordRaw(uint16_t w)
{
    return DgnWordsToRaw(&w, 1);
}

TDynCoordFArray toMap(const tDgnSettings& S, const tDgnPoints& Points)
{
    TDynCoordFArray out;
    out.reserve(Points.size());
    for (const tDgnPoint2d& p : Points)
        out.append(S.ConvertToMapCoord(p));
    return out;
}

tDgnPoints fromMap(const tDgnSettings& S, const TDynCoordFArray& Coords)
{
    tDgnPoints out;
    out.reserve(Coords.size());
    for (const TMapCoordF& c : Coords)
        out.append(S.ConvertFromMapCoord(c));
    return out;
}

tDgnPoints reversed(const tDgnPoints& P)
{
    return tDgnPoints(P.rbegin(), P.rend());
}

// Each axis is tested alone, so an offset of 10 in both still counts as joined. Widening to 64
// bits keeps the difference of two far coordinates from overflowing.
bool joined(const tDgnPoint2d& A, const tDgnPoint2d& B)
{
    return std::abs(int64_t(A.X) - B.X) <= joinTolerance && std::abs(int64_t(A.Y) - B.Y) <= joinTolerance;
}

void transformPoints(const tDgnTrans& T, tDgnPoints& Points)
{
    for (tDgnPoint2d& p : Points)
        T.New_Point2D(p.X, p.Y);
}

// The display of a linear element from a map line.
void loadLineDisplay(tDgnDisplayElement& E, const IObjLine& Line)
{
    E.InitDisplayHdr();
    tDisplayHdr& d = E.DisplayHdrRef();
    // Derived from the link attributes, which therefore have to be settled before this call.
    d.AttributesExists = E.LinkAttrs() != 0;
    d.LineStyle = GetDGNLineStyle(Line.GetLineDashStyle());
    d.LineWidth = GetDGNLineWidth(Line.GetLineWidth());
    d.Color = uint8_t(Line.GetLineColor());
}

// The display and fill of an area element from a map area.
void loadAreaDisplay(tDgnDisplayElement& E, const IObjArea& Area)
{
    // The fill travels as a linkage, so laFill must be added before AttributesExists is worked out
    // below.
    if (Area.GetFillingMode() == dmStandard) {
        E.SetLinkAttrs(E.LinkAttrs() | laFill);
        E.SetFillColor(uint8_t(Area.GetFillingFgColor()));
    }
    E.InitDisplayHdr();
    tDisplayHdr& d = E.DisplayHdrRef();
    d.AttributesExists = E.LinkAttrs() != 0;
    if (Area.GetOutlineMode() != dmNone) {
        d.LineStyle = GetDGNLineStyle(Area.GetOutlineDashStyle());
        d.LineWidth = GetDGNLineWidth(Area.GetOutlineWidth());
        d.Color = uint8_t(Area.GetOutlineColor());
    } else {
        // outlineHidden takes a solid line in the fill colour for no outline, so an area without
        // one is stored with its fill colour as line colour.
        d.LineStyle = 0;
        d.LineWidth = 0;
        d.Color = uint8_t(Area.GetFillingFgColor());
    }
}

// The map line an element gives, or null when the kernel's correction
// rejects it.
IGrfObjectPtr lineOf(const tDgnDisplayElement& E, const TDynCoordFArray& Coords, bool Width, bool Colour, bool Mode)
{
    auto line = NewMapObject<TObjLine>();
    line->SetLevel(E.Level());
    const tDisplayHdr& d = E.DisplayHdr();
    line->SetLineDashStyle(GetGrfLineStyle(d.LineStyle));
    // The flags choose what is taken from the element; what they leave out keeps the new object's
    // default. Lines and multi-lines pass no width, complex chains no mode.
    if (Width)
        line->SetLineWidth(GetGrfLineWidth(d.LineWidth));
    if (Colour)
        line->SetLineColor(d.Color);
    if (Mode) {
        line->SetLineMode(dmStandard);
        line->SetLineOpacity(255);
    }
    line->ElementAdd(Coords);
    if (!line->Correct())
        return nullptr;
    return line;
}

// The outline is left out when it is a solid line in the fill colour.
bool outlineHidden(const tDgnDisplayElement& E)
{
    const tDisplayHdr& d = E.DisplayHdr();
    return E.Attributes().FillArea() && GetGrfLineStyle(d.LineStyle) == dsSolid &&
           d.Color == E.Attributes().FillColor();
}

// Expects an open ring, without the repeated first vertex, and gives null for fewer than three
// vertices.
IGrfObjectPtr areaOf(const tDgnDisplayElement& E, const TDynCoordFArray& Ring)
{
    if (Ring.size() < 3)
        return nullptr;
    auto area = NewMapObject<tObjArea>();
    area->SetLevel(E.Level());
    const tDisplayHdr& d = E.DisplayHdr();
    area->SetOutlineDashStyle(GetGrfLineStyle(d.LineStyle));
    area->SetOutlineWidth(GetGrfLineWidth(d.LineWidth));
    area->SetOutlineColor(d.Color);
    if (E.Attributes().FillArea()) {
        area->SetFillingMode(dmStandard);
        area->SetFillingFgColor(E.Attributes().FillColor());
        if (outlineHidden(E))
            area->SetOutlineMode(dmNone);
    }
    area->ElementAdd(Ring);
    return area;
}

// Opacity is set for lines, line strings, curves and multi-lines, but not for the outlines of
// shapes or for complex elements. Short coordinate lists are not rejected here.
std::shared_ptr<TPileLine> pileLine(const tDgnDisplayElement& E, const TDynCoordFArray& Coords, bool Width,
                                    bool Opacity)
{
    auto p = std::make_shared<TPileLine>();
    const tDisplayHdr& d = E.DisplayHdr();
    p->SetLevel(E.Level());
    p->SetDgnKind(E.GetElementType());
    p->SetDashStyle(GetGrfLineStyle(d.LineStyle));
    p->SetColor(d.Color);
    if (Width)
        p->SetWidth(GetGrfLineWidth(d.LineWidth));
    if (Opacity)
        p->SetOpacity(255);
    p->SetDescription(Coords);
    return p;
}

// Reads the fill colour without asking whether there is a fill; callers test FillArea first.
std::shared_ptr<TPileArea> pileArea(const tDgnDisplayElement& E, const TDynCoordFArray& Ring)
{
    auto a = std::make_shared<TPileArea>();
    a->SetLevel(E.Level());
    a->SetDgnKind(E.GetElementType());
    a->SetFgColor(E.Attributes().FillColor());
    a->SetDescription({Ring});
    return a;
}

// The points of a map object's element, or nothing for a bad index.
template <class T>
bool elementCoords(const T& Obj, int IndElm, TDynCoordFArray& Coords)
{
    if (IndElm < 0 || IndElm >= Obj.GetElementCount())
        return false;
    Coords = Obj.GetElementCoords(IndElm);
    return true;
}

// Map coordinates for a curve component and back, exact but for the
// rounding: the import's shift and zoom take no part.
struct tRoundTrip
{
    // fS is a copy, so resetting the shift and zoom leaves the element's own settings as they
    // were. The rounded global origin is kept for back, which adds it so that the points return in
    // the units mapOf received; while a cell is defined it is not taken over.
    explicit tRoundTrip(const tDgnSettings& S) : fS(S)
    {
        fS.ImportMove = TMapCoordF();
        fS.ImportZoom = 1.0;
        if (!fS.IsDefineCell) {
            fOrigin.X = int32_t(DgnRound(S.GlobalOrigin.X));
            fOrigin.Y = int32_t(DgnRound(S.GlobalOrigin.Y));
        }
    }
    TDynCoordFArray mapOf(const tDgnPoints& P) const { return toMap(fS, P); }
    tDgnPoints back(const TDynCoordFArray& C) const
    {
        tDgnPoints out = fromMap(fS, C);
        for (tDgnPoint2d& p : out) {
            p.X += fOrigin.X;
            p.Y += fOrigin.Y;
        }
        return out;
    }
    tDgnSettings fS;
    tDgnPoint2d fOrigin;
};

} // namespace

// ---- line -------------------------------------------------------------------

void tDgnLine2d::ReadBody(const tDgnData& Data, int& Pos)
{
    fP1 = ReadDgnPoint(Data, Pos);
    fP2 = ReadDgnPoint(Data, Pos);
}

void tDgnLine2d::SetPoints(const tDgnPoint2d& P1, const tDgnPoint2d& P2)
{
    fP1 = P1;
    fP2 = P2;
}

bool tDgnLine2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    // SetPoints leaves the range alone, so it is worked out here from the end points as they are
    // now.
    tDgnRange& r = fElementHdr.Range;
    r.xLow = std::min(fP1.X, fP2.X);
    r.xHigh = std::max(fP1.X, fP2.X);
    r.yLow = std::min(fP1.Y, fP2.Y);
    r.yHigh = std::max(fP1.Y, fP2.Y);
    // The 24 words are 12 for the element header after its first four bytes, 4 for the display
    // header and 8 for two points. The attribute index 10 counts from the word after itself: 2
    // words of display header and the 8 of the points.
    return saveElement(aSaveData, Error, 24, 10, {DgnPointToRaw(fP1) + DgnPointToRaw(fP2)}, DgnErrNoSaveData);
}

IGrfObjectPtr tDgnLine2d::Convert2000()
{
    // A line of no length is how GDAL and other writers store a point.
    if (fP1 == fP2) {
        auto point = NewMapObject<TObjPoint>();
        point->SetLevel(Level());
        point->SetOrigin(settings().ConvertToMapCoord(fP1));
        return point;
    }
    return lineOf(*this, toMap(settings(), {fP1, fP2}), false, true, true);
}

// Refuses whatever it is given: a line gets its points from ReadBody or SetPoints.
bool tDgnLine2d::LoadGrfObject(const IGrfObjectPtr&)
{
    return false;
}

bool tDgnLine2d::LoadGrfObject(const IGrfObjectPtr&, int)
{
    return false;
}

// There is no point case here as in Convert2000: a line of no length stays a line with two equal
// vertices.
TPileElements tDgnLine2d::ConvertPile()
{
    return {pileLine(*this, toMap(settings(), {fP1, fP2}), false, true)};
}

void tDgnLine2d::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    // A deleted element keeps its coordinates; the other overrides below follow the same rule.
    if (fElementHdr.Deleted)
        return;
    aTrans.New_Point2D(fP1.X, fP1.Y);
    aTrans.New_Point2D(fP2.X, fP2.Y);
}

// ---- vertices -----------------------------------------------------------------

void tDgnStringElement2d::ReadBody(const tDgnData& Data, int& Pos)
{
    ReadDgnWord(Data, Pos); // the count word says what the attribute index says
    // The index counts words: read unsigned, as a long body may need it.
    const int a = uint16_t(fDisplayHdr.AttributeIndex);
    // The index is 3 + 4n, the reverse of what saveVertices writes: 23 gives 5 vertices. An index
    // that does not fit this form gives none.
    int n = (a - 3 >= 0 && (a - 3) % 4 == 0) ? (a - 3) / 4 : 0;
    // The data has the last word: with 33 bytes left there is room for 4 vertices, whatever the
    // index announces.
    const int room = Pos < Data.size() ? int((Data.size() - Pos) / 8) : 0;
    n = std::min(n, room);
    fPoints.clear();
    fPoints.reserve(n);
    for (int i = 0; i < n; ++i)
        fPoints.append(ReadDgnPoint(Data, Pos));
}

tDgnPoint2d tDgnStringElement2d::Point(int I) const
{
    if (I < 0 || I >= fPoints.size())
        throw ERangeError(QStringLiteral("Index out of bouds"));
    return fPoints[I];
}

void tDgnStringElement2d::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    if (!fElementHdr.Deleted)
        transformPoints(aTrans, fPoints);
}

TDynCoordFArray tDgnStringElement2d::mapPoints() const
{
    return toMap(settings(), fPoints);
}

// Writes the given vertices rather than fPoints, so a shape can pass a closed copy. It computes no
// range; the caller must have set it.
bool tDgnStringElement2d::saveVertices(const tSaveDgnData& aSaveData, QString& Error, const tDgnPoints& Vertices)
{
    const int n = int(Vertices.size());
    // 12 words of element header, 4 of display header, 1 for the count and 4 per vertex. Without
    // linkages the 16-bit limit allows 16379 vertices: 17 + 4 * 16379 = 65533.
    const int w = 17 + 4 * n;
    if (w + (fDisplayHdr.AttributesExists ? LinkageWords() : 0) > maxWords || n > 0xFFFF) {
        Error = DgnErrWrite;
        return false;
    }
    QList<tDgnData> body{wordRaw(uint16_t(n))};
    // tDGNFile::WriteData refuses a piece larger than its buffer. 1024 vertices take 8192 bytes;
    // 2500 vertices go out as 1024, 1024 and 452.
    for (int i = 0; i < n; i += verticesPerPiece)
        body.append(DgnPointsToRaw(Vertices.mid(i, verticesPerPiece)));
    return saveElement(aSaveData, Error, w, 3 + 4 * n, body, DgnErrNoSaveData);
}

// ---- line string ----------------------------------------------------------------

bool tDgnLineString2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    return saveVertices(aSaveData, Error, fPoints);
}

IGrfObjectPtr tDgnLineString2d::Convert2000()
{
    return lineOf(*this, mapPoints(), true, true, true);
}

bool tDgnLineString2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject)
{
    return LoadGrfObject(aGrfObject, 0);
}

bool tDgnLineString2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm)
{
    auto line = std::dynamic_pointer_cast<IObjLine>(aGrfObject);
    TDynCoordFArray coords;
    if (!line || !elementCoords(*line, IndElm, coords))
        return false;
    // Cleared after the checks, so an object of the wrong type or a bad index leaves the element
    // as it was.
    clearForLoad();
    fPoints = fromMap(settings(), coords);
    SetRangeFromPoints(fPoints);
    loadLineDisplay(*this, *line);
    return true;
}

TPileElements tDgnLineString2d::ConvertPile()
{
    return {pileLine(*this, mapPoints(), true, true)};
}

// ---- shape ----------------------------------------------------------------------

bool tDgnShape2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    // A shape filled from a map area gets its first vertex again; one read
    // from a file is closed already.
    tDgnPoints closed = fPoints;
    // A lone vertex is its own first and last, so it needs the size test to be doubled. The
    // closing vertex goes into the copy and fPoints stays unchanged.
    if (!closed.isEmpty() && (closed.size() == 1 || !(closed.first() == closed.last())))
        closed.append(closed.first());
    return saveVertices(aSaveData, Error, closed);
}

// The vertices are kept as the map area gives them; closing them is left to SaveToFile.
bool tDgnShape2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm)
{
    auto area = std::dynamic_pointer_cast<IObjArea>(aGrfObject);
    TDynCoordFArray coords;
    if (!area || !elementCoords(*area, IndElm, coords))
        return false;
    clearForLoad();
    fPoints = fromMap(settings(), coords);
    SetRangeFromPoints(fPoints);
    loadAreaDisplay(*this, *area);
    return true;
}

IGrfObjectPtr tDgnShape2d::Convert2000()
{
    if (fPoints.isEmpty())
        return nullptr;
    TDynCoordFArray ring = mapPoints();
    // The repeated first vertex closes the shape; the area's ring is open.
    if (ring.size() > 1 && fPoints.first() == fPoints.last())
        ring.removeLast();
    return areaOf(*this, RemoveDuplicateCoords(ring));
}

// The outline comes from the vertices with the closing one still in place. It is added even when
// it has the fill colour, which tDgnComplexShapes2d leaves out.
TPileElements tDgnShape2d::ConvertPile()
{
    const TDynCoordFArray coords = mapPoints();
    TPileElements out{pileLine(*this, RemoveDuplicateCoords(coords), true, false)};
    if (fAttributes->FillArea())
        out.append(pileArea(*this, RemoveDuplicateCoordsRing(coords)));
    return out;
}

// ---- curve and B-spline -----------------------------------------------------------

double DgnCurveStep(const TDynCoordFArray& Points)
{
    const int n = int(Points.size());
    const int k = n <= 4 ? 10 : 10 * (n - 4);
    return PolylineLength(Points) / k;
}

bool tDgnCurve2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    return saveVertices(aSaveData, Error, fPoints);
}

TDynCoordFArray tDgnCurve2d::Interpolated() const
{
    const TDynCoordFArray p = mapPoints();
    return CurveToCoords(p, DgnCurveStep(p));
}

// Differs from the curve in the interpolation alone; the step follows the same rule.
TDynCoordFArray tDgnBSpLine2d::Interpolated() const
{
    const TDynCoordFArray p = mapPoints();
    return BSplineToCoords(p, DgnCurveStep(p));
}

IGrfObjectPtr tDgnCurve2d::Convert2000()
{
    const TDynCoordFArray coords = Interpolated();
    if (coords.size() < 2)
        return nullptr;
    // Not built by lineOf: dash style and width are the display values taken, and Correct is not
    // called, so the size test above does the rejecting.
    auto line = NewMapObject<TObjLine>();
    line->SetLevel(Level());
    line->SetLineDashStyle(GetGrfLineStyle(fDisplayHdr.LineStyle));
    line->SetLineWidth(GetGrfLineWidth(fDisplayHdr.LineWidth));
    line->ElementAdd(coords);
    return line;
}

TPileElements tDgnCurve2d::ConvertPile()
{
    return {pileLine(*this, Interpolated(), true, true)};
}

// ---- multi-line -----------------------------------------------------------------

void tDgnMultiLine2d::ReadBody(const tDgnData& Data, int& Pos)
{
    // Body offsets: the element's byte less the 28 of the element header.
    constexpr int profileCountAt = 55 - DgnElementHdrSize;
    constexpr int vertexCountAt = 56 - DgnElementHdrSize;
    constexpr int profilesAt = 108 - DgnElementHdrSize;
    constexpr int vertexSize = 16;
    constexpr int tailSize = 26;
    fPoints.clear();
    int p = profileCountAt;
    fProfileCount = ReadDgnByte(Data, p);
    p = vertexCountAt;
    fAnnouncedCount = ReadDgnWord(Data, p);
    int64_t at = int64_t(profilesAt) + int64_t(fProfileCount) * 8;
    // Of a vertex's 16 bytes the first 8 are used, so a last vertex cut off after them still
    // counts. fPoints may end up shorter than fAnnouncedCount.
    for (int i = 0; i < fAnnouncedCount && at + 8 <= Data.size(); ++i, at += vertexSize) {
        // These coordinates are plain little-endian, without the exchanged halves that
        // ReadDgnInt32 expects.
        const auto le = [&](int64_t o) {
            uint32_t v = 0;
            for (int b = 0; b < 4; ++b)
                v |= uint32_t(uint8_t(Data[qsizetype(o + b)])) << (8 * b);
            return int32_t(v);
        };
        fPoints.append({le(at), le(at + 4)});
    }
    // Skips the tail behind the last vertex read, but does not go past the end of the data.
    Pos = int(std::min<int64_t>(Data.size(), at + tailSize));
}

// Multi-lines are read but not written; the refusal comes before any byte is saved.
bool tDgnMultiLine2d::SaveToFile(const tSaveDgnData&, QString& Error)
{
    Error = DgnErrWrite;
    return false;
}

IGrfObjectPtr tDgnMultiLine2d::Convert2000()
{
    return lineOf(*this, toMap(settings(), fPoints), false, true, true);
}

TPileElements tDgnMultiLine2d::ConvertPile()
{
    return {pileLine(*this, toMap(settings(), fPoints), false, true)};
}

void tDgnMultiLine2d::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    if (!fElementHdr.Deleted)
        transformPoints(aTrans, fPoints);
}

// ---- complex chain and shape --------------------------------------------------------

void tDgnComplexChains2d::ReadBody(const tDgnData& Data, int& Pos)
{
    fWords = ReadDgnWord(Data, Pos);
    fComponentCount = ReadDgnWord(Data, Pos);
    int skip = std::min<int>(8, std::max<int>(0, int(Data.size()) - Pos));
    Pos += skip;
}

// Vertices shared by neighbouring components count twice: a line of 250 vertices split into 101,
// 101 and 50 gives 252.
int tDgnComplexChains2d::GetPointCount() const
{
    int n = 0;
    for (const tDgnPoints& l : FElmLines)
        n += int(l.size());
    return n;
}

tDgnPoints tDgnComplexChains2d::allPoints() const
{
    tDgnPoints all;
    for (const tDgnPoints& l : FElmLines)
        all += l;
    return all;
}

// Repeats the last vertex of a component as the first of the next, so no segment is lost between
// them. The division rounds up over segments: 101 vertices make one component, 102 make two, the
// second with 2 vertices.
tElmLines tDgnComplexChains2d::SplitComponents(const tDgnPoints& Points)
{
    tElmLines out;
    const int n = int(Points.size());
    if (n < 2)
        return out;
    const int step = componentPoints - 1;
    const int c = (n - 1 + step - 1) / step;
    for (int k = 0; k < c; ++k) {
        const int from = k * step;
        const int to = std::min(from + step, n - 1);
        out.append(Points.mid(from, to - from + 1));
    }
    return out;
}

// The callers have already cleared the element, so a refusal here leaves it empty. The undivided
// vertices stay in fPoints beside the components, and MakeTransformace has to move both.
bool tDgnComplexChains2d::loadComponents(const TDynCoordFArray& Coords)
{
    if (Coords.size() < 2)
        return false;
    const tDgnPoints points = fromMap(settings(), Coords);
    FElmLines = SplitComponents(points);
    fPoints = points;
    SetRangeFromPoints(points);
    return true;
}

bool tDgnComplexChains2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm)
{
    auto line = std::dynamic_pointer_cast<IObjLine>(aGrfObject);
    TDynCoordFArray coords;
    if (!line || !elementCoords(*line, IndElm, coords))
        return false;
    clearForLoad();
    if (!loadComponents(coords))
        return false;
    loadLineDisplay(*this, *line);
    return true;
}

bool tDgnComplexShapes2d::LoadGrfObject(const IGrfObjectPtr& aGrfObject, int IndElm)
{
    auto area = std::dynamic_pointer_cast<IObjArea>(aGrfObject);
    TDynCoordFArray coords;
    if (!area || !elementCoords(*area, IndElm, coords))
        return false;
    clearForLoad();
    if (!loadComponents(coords))
        return false;
    loadAreaDisplay(*this, *area);
    return true;
}

void tDgnComplexChains2d::copyAttributes(tDgnDisplayElement& Component) const
{
    Component.SetSettings(fSettings);
    Component.SetComplex(true);
    Component.SetLinkAttrs(0);
    Component.SetLevel(Level());
    tDisplayHdr& d = Component.DisplayHdrRef();
    // The whole display is copied first, then the values that belong to the complex header itself
    // are reset.
    d = fDisplayHdr;
    d.GroupNumber = 0;
    d.AttributeIndex = 0;
    // Components carry no linkages of their own.
    d.AttributesExists = false;
}

// Writes the header with a zero in place of the words in description, then the linkages and
// components, and at last puts the real number at the remembered position. A failure midway
// returns false with part of the element already handed to aSaveData, so the caller has to cut it
// back.
bool tDgnComplexChains2d::SaveToFile(const tSaveDgnData& aSaveData, QString& Error)
{
    // Set in advance so that the bare false returns below carry a text.
    Error = DgnErrWrite;
    if (!aSaveData) {
        Error = closing() ? DgnErrNoASaveData : DgnErrNoSaveData;
        return false;
    }
    // Without the position the words in description could not be filled in at the end.
    if (!FGetDgnPos) {
        Error = DgnErrNoGetDgnPos;
        return false;
    }
    const bool links = fDisplayHdr.AttributesExists;
    const int linkWords = links ? LinkageWords() : 0;
    // What the words in description will count, known before anything is
    // written: the rest of the header, the linkages and every component.
    int64_t bytes = 12 + 2 * int64_t(linkWords);
    for (const tDgnPoints& l : FElmLines)
        bytes += 2 * (17 + 4 * int64_t(l.size())) + 4;
    // The closing line written further down: 24 counted words and the 4 bytes before them.
    if (closing() && !FElmLines.isEmpty())
        bytes += 2 * 24 + 4;
    if (bytes / 2 - 1 > maxWords || FElmLines.size() > maxWords) {
        Error = QStringLiteral("Složený prvek je pro formát DGN příliš velký");
        return false;
    }
    // 12 words of element header, 4 of display header, 2 for the counts and 4 for the eight zero
    // bytes. The attribute index of 4 leads to the start of those zero bytes.
    fElementHdr.Words = uint16_t(22 + linkWords);
    fDisplayHdr.AttributeIndex = 4;
    if (!MakeSaveData(aSaveData, EncodeElementHdr(fElementHdr)) ||
        !MakeSaveData(aSaveData, EncodeDisplayHdr(fDisplayHdr)))
        return false;
    // Taken after both headers and before the first count word, which is the one rewritten at the
    // end. FSavedBytes restarts here so that the headers stay out of the count.
    const int p = FGetDgnPos();
    FSavedBytes = 0;
    const uint16_t count = uint16_t(FElmLines.size() + (closing() && !FElmLines.isEmpty() ? 1 : 0));
    if (!MakeSaveData(aSaveData, wordRaw(0)) || !MakeSaveData(aSaveData, wordRaw(count)) ||
        !MakeSaveData(aSaveData, QByteArray(8, '\0')))
        return false;
    if (links && !SaveLinkages(aSaveData))
        return false;
    QString componentError;
    for (const tDgnPoints& l : FElmLines) {
        tDgnLineString2d c;
        copyAttributes(c);
        c.SetPoints(l);
        // A line string does not work out its range when saved, so it is given here; the closing
        // line below does that itself.
        c.ElementHdrRef().Range = PointsRange(l);
        if (!c.SaveToFile(aSaveData, componentError))
            return false;
        FSavedBytes += c.SavedBytes();
    }
    if (closing() && !FElmLines.isEmpty()) {
        tDgnLine2d c;
        copyAttributes(c);
        // Runs from the last vertex of the last component to the first of the first. This relies
        // on FElmLines having no empty entries, which SplitComponents and addComponent both
        // observe.
        c.SetPoints(FElmLines.last().last(), FElmLines.first().first());
        if (!c.SaveToFile(aSaveData, componentError))
            return false;
        FSavedBytes += c.SavedBytes();
    }
    fWords = uint16_t(FSavedBytes / 2 - 1);
    fComponentCount = count;
    return aSaveData(wordRaw(fWords), p);
}

IGrfObjectPtr tDgnComplexChains2d::Convert2000()
{
    return lineOf(*this, toMap(settings(), allPoints()), true, true, false);
}

IGrfObjectPtr tDgnComplexShapes2d::Convert2000()
{
    const tDgnPoints all = allPoints();
    if (all.isEmpty())
        return nullptr;
    return areaOf(*this, RemoveDuplicateCoordsRing(toMap(settings(), all)));
}

// Fewer than two vertices left after removing duplicates give no pile element.
TPileElements tDgnComplexChains2d::ConvertPile()
{
    const TDynCoordFArray coords = RemoveDuplicateCoords(toMap(settings(), allPoints()));
    if (coords.size() <= 1)
        return {};
    return {pileLine(*this, coords, true, false)};
}

TPileElements tDgnComplexShapes2d::ConvertPile()
{
    const TDynCoordFArray coords = toMap(settings(), allPoints());
    TPileElements out;
    const bool filled = fAttributes->FillArea();
    // The outline is dropped just when a fill of the same colour takes its place, so at least one
    // of the two comes back.
    if (!(filled && outlineHidden(*this)))
        out.append(pileLine(*this, RemoveDuplicateCoords(coords), true, false));
    if (filled)
        out.append(pileArea(*this, RemoveDuplicateCoordsRing(coords)));
    return out;
}

void tDgnComplexChains2d::MakeTransformace(const tDgnTrans& aTrans)
{
    tDgnDisplayElement::MakeTransformace(aTrans);
    if (fElementHdr.Deleted)
        return;
    transformPoints(aTrans, fPoints);
    for (tDgnPoints& l : FElmLines)
        transformPoints(aTrans, l);
}

// A component that cannot be read costs itself and a warning in the log, while the rest of the
// complex element is kept.
void tDgnComplexChains2d::AddElmLine(const tElementHdr& Hdr, const tDgnData& Data)
{
    try {
        addComponent(Hdr, Data);
    } catch (const std::exception& e) {
        WriteLogLine(mtWrn, QStringLiteral("DGN: složka prvku %1 (typ %2) na pozici %3 vynechána: %4")
                                .arg(DgnElementTypeName(Hdr.Kind))
                                .arg(Hdr.Kind)
                                .arg(Hdr.FileOffset)
                                .arg(QString::fromUtf8(e.what())));
    }
}

// Reduces a component to a polyline in units of resolution and appends it. Components must come in
// file order, because an arc is oriented by the one before it. Other element types add nothing.
void tDgnComplexChains2d::addComponent(const tElementHdr& Hdr, const tDgnData& Data)
{
    switch (Hdr.Kind) {
    case 3: {
        tDgnLine2d l;
        l.Create(Hdr, Data, fSettings);
        FElmLines.append({l.P1(), l.P2()});
        break;
    }
    case 4: {
        tDgnLineString2d l;
        l.Create(Hdr, Data, fSettings);
        if (!l.Points().isEmpty())
            FElmLines.append(l.Points());
        break;
    }
    case 11: {
        tDgnCurve2d c;
        c.Create(Hdr, Data, fSettings);
        // Interpolation works in map coordinates, so the points go there and back with shift and
        // zoom neutral. Otherwise a later conversion would apply these a second time.
        const tRoundTrip trip(settings());
        const TDynCoordFArray map = trip.mapOf(c.Points());
        const tDgnPoints back = trip.back(CurveToCoords(map, DgnCurveStep(map)));
        if (!back.isEmpty())
            FElmLines.append(back);
        break;
    }
    case 16: {
        tDgnArc2d a;
        a.Create(Hdr, Data, fSettings);
        const tRoundTrip trip(settings());
        const tDgnSettings& s = trip.fS;
        double start = 0, end = 0;
        a.MapAngles(start, end);
        TDynCoordFArray coords;
        ArcToCoords(s.ConvertToMapCoord(a.Origin()), arcSegments, coords, s.ConvertToMapDist(a.Primary()),
                    s.ConvertToMapDist(a.Secondary()), s.ConvertToMapAngle(a.Rotation()), start, end, 0);
        const tDgnPoints arc = trip.back(coords);
        // The joins below read the first and last vertex of the arc, so an empty one must leave
        // here.
        if (arc.isEmpty())
            break;
        // An arc may be stored against the direction of the chain, so it is turned to continue
        // from the previous end when its own end lies there.
        if (FElmLines.isEmpty() || joined(arc.first(), FElmLines.last().last())) {
            FElmLines.append(arc);
        } else if (joined(arc.last(), FElmLines.last().last())) {
            FElmLines.append(reversed(arc));
        } else if (FElmLines.size() == 1 && joined(FElmLines.first().first(), arc.first())) {
            FElmLines.first() = reversed(FElmLines.first());
            FElmLines.append(arc);
        } else if (FElmLines.size() == 1 && joined(FElmLines.first().first(), arc.last())) {
            FElmLines.first() = reversed(FElmLines.first());
            FElmLines.append(reversed(arc));
        } else {
            // Nothing meets, so the arc is appended as it stands and the gap remains.
            FElmLines.append(arc);
        }
        break;
    }
    default:
        break;
    }
}
