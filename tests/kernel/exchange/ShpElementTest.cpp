// Shapefile elements: records built from map objects and read back into
// them, compared byte by byte with records written by hand here; the
// factories; hostile content; WGS84 files; pile elements.
#include "kernel/exchange/ShpElement.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"
#include "support/TestSupport.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <optional>
#include <ostream>

namespace shpelementtest {

namespace {

// A national-grid corner of the test shapes, and the same in the file.
constexpr double Y0 = 700000;
// Both offsets are added to positive bases, so map coordinates here stay positive and their file
// forms stay negative: M(0, 0) is Y 700000, X 1100000, while F(0, 0) is X -700000, Y -1100000.
constexpr double X0 = 1100000;

// Arguments go Y before X, as in TMapCoordF. In the file the negated Y becomes X and the negated X
// becomes Y. Negation also swaps the ends of a range, so the F of the largest offsets is the
// minimum corner; boxes below therefore read F(100, 100), F(0, 0).
TMapCoordF M(double dY, double dX) { return {Y0 + dY, X0 + dX}; }
// The file form of M(dY, dX).
TShpCoord F(double dY, double dX) { return {-(Y0 + dY), -(X0 + dX)}; }

// Record content written by hand, little-endian.
class TBytes
{
public:
    TBytes() = default;
    // Continues a record begun elsewhere, such as the head made by PartsHead. Appending changes
    // FData alone, the given array stays as it was.
    explicit TBytes(const QByteArray& Start) : FData(Start) {}
    // Returns itself so that a record can be written as one chain in file order; the order of the
    // calls is the layout.
    TBytes& I32(int32_t v)
    {
        char b[4];
        qToLittleEndian(v, b);
        // The length is given because the bytes may hold zeros: the value 1 is stored as 01 00 00
        // 00, and a copy up to the first zero would stop after one byte.
        FData.append(b, 4);
        return *this;
    }
    TBytes& F64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        FData.append(b, 8);
        return *this;
    }
    // Sixteen bytes, X first. Decode relies on the same order when it reads Y eight bytes after X.
    TBytes& C(const TShpCoord& c) { return F64(c.X).F64(c.Y); }
    // Takes 32 bytes and writes the corners as given without sorting them, so the caller must pass
    // the file minimum first.
    TBytes& Box(const TShpCoord& Min, const TShpCoord& Max) { return C(Min).C(Max); }
    // The implicit conversion lets a finished chain be returned or passed where a QByteArray is
    // expected.
    operator QByteArray() const { return FData; }

private:
    QByteArray FData;
};

// An element of Kind whose header announces Content, loaded from it.
IShpElementPtr Loaded(TShpKind Kind, const QByteArray& Content, TCoordType CT = ctJTSK,
                      TUnitOfMeasureType UoM = uomtMetre, int32_t Number = 1)
{
    // Kind must have a class in the factory: the result is used at once, without a null check.
    IShpElementPtr e = ShpElementByType(Kind, CT, UoM);
    TShpElmHdrRec h = e->GetHdr();
    // The header counts 16-bit words and includes the four bytes of the shape type, which Content
    // does not hold. An empty polyline of 40 bytes gives (4 + 40) / 2 = 22. The header goes in
    // before the content because a load goes by the announced length, as
    // ShortPointLengthTakesItsBytesOnly shows.
    h.CntLength.SetValue(int32_t((4 + Content.size()) / 2));
    h.Number.SetValue(Number);
    e->SetHdr(h);
    // An ASSERT cannot stand here, since it needs a function returning void. After a refusal the
    // element is still returned and the test goes on with the failure recorded.
    EXPECT_TRUE(e->LoadFromData(Content)) << ShpTypeName(Kind).toStdString();
    return e;
}

// ---- objects ----

std::shared_ptr<TObjPoint> Point(const TMapCoordF& P)
{
    auto o = NewMapObject<TObjPoint>();
    o->SetOrigin(P);
    return o;
}
std::shared_ptr<TObjLine> Line(const TLines& L)
{
    auto o = NewMapObject<TObjLine>();
    o->SetElements(L);
    return o;
}
std::shared_ptr<tObjArea> Area(const TLines& L)
{
    auto o = NewMapObject<tObjArea>();
    o->SetElements(L);
    return o;
}
// A circle of radius 10 at M(50, 50) whose polyline has Density points per turn.
std::shared_ptr<tObjEllipse> Circle(int32_t Density)
{
    auto o = NewMapObject<tObjEllipse>();
    o->SetOrigin(M(50, 50));
    o->SetAxisA(10);
    o->SetAxisB(10);
    o->SetDensity(Density);
    return o;
}
// Angles are in radians, so this is a quarter of a turn. With a density of 12 per turn it is
// written as three points, the open part expected by the arc_open case.
std::shared_ptr<tObjArc> QuarterArc(int32_t Density)
{
    auto o = NewMapObject<tObjArc>();
    o->SetOrigin(M(50, 50));
    o->SetAxisA(10);
    o->SetAxisB(10);
    o->SetStartAngle(0);
    o->SetEndAngle(std::numbers::pi / 2);
    o->SetDensity(Density);
    return o;
}
// A measured length of 10 along X with leaders of 2. The exported line runs from A to the offset
// line, along it and back to B: dY, dX of 0, 0, then -2, 0, then -2, 10, then 0, 10.
std::shared_ptr<TObjDimension> Dimension()
{
    auto o = NewMapObject<TObjDimension>();
    o->SetPointA(M(0, 0));
    o->SetPointB(M(0, 10));
    o->SetLeaderDistance(2);
    return o;
}

// What an object holds as lines: a point its origin, lines and areas their
// elements.
struct TShape
{
    uint8_t Kind = 0;
    TLines Lines;
};

// Reduces different object classes to one comparable form. A null object gives kind 0 without
// lines; whatever is neither line nor area is represented by its origin, as one line of one point.
TShape ShapeOf(const IGrfObjectPtr& O)
{
    if (!O)
        return {};
    if (const auto l = std::dynamic_pointer_cast<IObjLine>(O))
        return {O->GetKind(), l->GetElements()};
    if (const auto a = std::dynamic_pointer_cast<IObjArea>(O))
        return {O->GetKind(), a->GetElements()};
    return {O->GetKind(), {TDynCoordFArray{O->GetOrigin()}}};
}

// The ASSERT macros leave this function alone, not the calling test. They guard the indexing
// below: the counts of lines and points must agree before they are compared one by one.
void ExpectShape(const IGrfObjectPtr& O, const TShape& Expected, int32_t Number)
{
    ASSERT_TRUE(O) << "no object";
    const TShape s = ShapeOf(O);
    EXPECT_EQ(s.Kind, Expected.Kind);
    EXPECT_EQ(O->GetNumber(), Number);
    ASSERT_EQ(s.Lines.size(), Expected.Lines.size());
    for (qsizetype i = 0; i < s.Lines.size(); ++i) {
        ASSERT_EQ(s.Lines[i].size(), Expected.Lines[i].size()) << "line " << i;
        for (qsizetype k = 0; k < s.Lines[i].size(); ++k) {
            // Compared with a tolerance because the coordinates have been through the file form
            // and back, and floating-point results need not match to the last bit.
            EXPECT_NEAR(s.Lines[i][k].Y, Expected.Lines[i][k].Y, 1e-6) << "line " << i << " point " << k;
            EXPECT_NEAR(s.Lines[i][k].X, Expected.Lines[i][k].X, 1e-6) << "line " << i << " point " << k;
        }
    }
}

// ---- reading records back, independently of the element ----

struct TDecoded
{
    TShpRect Box;
    QList<QList<TShpCoord>> Parts;
};

// Works on raw offsets without any bounds check, so the content must be complete. Callers check
// its size first or pass what an element has just saved. Heights and measures behind the points
// are not read.
TDecoded Decode(TShpKind Kind, const QByteArray& B)
{
    auto d = [&B](qsizetype at) { return qFromLittleEndian<double>(B.constData() + at); };
    auto i = [&B](qsizetype at) { return qFromLittleEndian<int32_t>(B.constData() + at); };
    TDecoded r;
    const int geometry = ShpTypeToGeometry(Kind);
    if (geometry == sgPoint) {
        // A point record has no box: X at byte 0, Y at byte 8, and the Box of the result stays as
        // default-constructed.
        r.Parts = {{TShpCoord{d(0), d(8)}}};
        return r;
    }
    r.Box = {{d(0), d(8)}, {d(16), d(24)}};
    // Multi-points have one count, at byte 32, and their points start at byte 36. Polylines and
    // polygons have a second count there, so reading one as the other would shift every
    // coordinate.
    if (Kind == skMultiPoint || Kind == skMultiPointM || Kind == skMultiPointZ) {
        QList<TShpCoord> points;
        for (int k = 0; k < i(32); ++k)
            points.append({d(36 + 16 * k), d(44 + 16 * k)});
        r.Parts = {points};
        return r;
    }
    const int parts = i(32), points = i(36);
    // Points follow the table of part starts, four bytes for each part: two parts put the first
    // point at byte 48.
    const qsizetype at = 40 + 4 * parts;
    for (int p = 0; p < parts; ++p) {
        // The table holds starts only, so a part ends where the next begins and the last one at
        // the total. Starts 0 and 3 with five points give points 0 to 2 and 3 to 4.
        const int end = p + 1 < parts ? i(40 + 4 * (p + 1)) : points;
        QList<TShpCoord> part;
        for (int k = i(40 + 4 * p); k < end; ++k)
            part.append({d(at + 16 * k), d(at + 16 * k + 8)});
        r.Parts.append(part);
    }
    return r;
}

// Twice the signed area in the file's X/Y plane: negative for clockwise.
double FileTurn(const QList<TShpCoord>& Part)
{
    // Sums the cross products of neighbouring points and adds no edge from the last point to the
    // first, so the ring must be closed. The ring F(0, 0), F(0, 100), F(100, 100), F(100, 0), F(0,
    // 0) gives 0 - 10000 - 10000 + 0 = -20000: clockwise, twice an area of 10000. For a closed
    // ring the large base offsets cancel out.
    double s = 0;
    for (qsizetype k = 0; k + 1 < Part.size(); ++k)
        s += Part[k].X * Part[k + 1].Y - Part[k + 1].X * Part[k].Y;
    return s;
}

void ExpectParts(const QList<QList<TShpCoord>>& Actual, const QList<QList<TShpCoord>>& Expected)
{
    // Equal counts are asserted at both levels before indexing, so a short list ends the
    // comparison instead of being read past its end.
    ASSERT_EQ(Actual.size(), Expected.size());
    for (qsizetype p = 0; p < Actual.size(); ++p) {
        ASSERT_EQ(Actual[p].size(), Expected[p].size()) << "part " << p;
        for (qsizetype k = 0; k < Actual[p].size(); ++k) {
            EXPECT_NEAR(Actual[p][k].X, Expected[p][k].X, 1e-6) << "part " << p << " point " << k;
            EXPECT_NEAR(Actual[p][k].Y, Expected[p][k].Y, 1e-6) << "part " << p << " point " << k;
        }
    }
}

void ExpectBox(const TShpRect& Actual, const TShpRect& Expected)
{
    EXPECT_NEAR(Actual.Pmin.X, Expected.Pmin.X, 1e-6);
    EXPECT_NEAR(Actual.Pmin.Y, Expected.Pmin.Y, 1e-6);
    EXPECT_NEAR(Actual.Pmax.X, Expected.Pmax.X, 1e-6);
    EXPECT_NEAR(Actual.Pmax.Y, Expected.Pmax.Y, 1e-6);
}

// ---- the edge cases ----------------------------------------------------------------

enum TTurn { tnAny, tnClockwise, tnCounterClockwise };

// Describes a written part where exact coordinates are not worth listing, as for curves. Closed
// means that the last point repeats the first, and Count includes that repeated point.
struct TPartShape
{
    int Count;
    bool Closed;
    TTurn Turn;
};

// Cases are filled by designated initializers, which must follow the order of the fields here. A
// field left out keeps its empty default and is then not checked.
struct TEdgeCase
{
    const char* name;
    // Called inside the test body, so a failed expectation within Loaded is reported for the case
    // that caused it.
    std::function<IShpElementPtr()> Make;
    // Content length as the header states it, in 16-bit words with the shape type counted.
    int32_t Words;
    // Checked when set: the exact parts, their shapes, the box, the exact
    // content and the object the record converts to.
    std::optional<QList<QList<TShpCoord>>> Parts = {};
    // An empty list here means not checked. Parts is different: it is optional, so a set but empty
    // list demands a record without parts.
    QList<TPartShape> Shapes = {};
    std::optional<TShpRect> Box = {};
    std::optional<QByteArray> Content = {};
    std::optional<TShape> Object = {};
};

// Found by gtest through the namespace of its argument, so it must stay in the same namespace as
// the struct. Failures then show the case name instead of a dump of bytes. The same holds for the
// other PrintTo overloads.
void PrintTo(const TEdgeCase& c, std::ostream* os) { *os << c.name; }

class ShpEdgeCases : public ::testing::TestWithParam<TEdgeCase>
{
};

TEST_P(ShpEdgeCases, RecordAsExpected)
{
    const TEdgeCase& c = GetParam();
    const IShpElementPtr e = c.Make();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetHdr().CntLength.Value(), c.Words);
    // The same length in two measures: the header counts words with the shape type, GetCntLength
    // bytes without it. 22 words are 22 * 2 - 4 = 40 bytes.
    EXPECT_EQ(e->GetCntLength(), c.Words * 2 - 4);
    const QByteArray content = e->SaveToData();
    // Asserted rather than expected, because Decode below reads at fixed offsets and trusts the
    // size.
    ASSERT_EQ(content.size(), c.Words * 2 - 4);
    if (c.Content) {
        EXPECT_EQ(content, *c.Content);
    }
    const TDecoded d = Decode(e->GetShpKind(), content);
    if (c.Parts)
        ExpectParts(d.Parts, *c.Parts);
    if (!c.Shapes.isEmpty()) {
        ASSERT_EQ(d.Parts.size(), c.Shapes.size());
        for (qsizetype p = 0; p < d.Parts.size(); ++p) {
            const QList<TShpCoord>& part = d.Parts[p];
            EXPECT_EQ(part.size(), c.Shapes[p].Count) << "part " << p;
            // The first and last points are taken next, which an empty part does not have.
            ASSERT_FALSE(part.isEmpty());
            // Closure is judged by the coordinates with a tolerance, so points computed along a
            // curve need not be equal bit for bit.
            const bool closed = std::abs(part.first().X - part.last().X) < 1e-6
                                && std::abs(part.first().Y - part.last().Y) < 1e-6;
            EXPECT_EQ(closed, c.Shapes[p].Closed) << "part " << p;
            if (c.Shapes[p].Turn == tnClockwise) {
                EXPECT_LT(FileTurn(part), 0) << "part " << p;
            }
            if (c.Shapes[p].Turn == tnCounterClockwise) {
                EXPECT_GT(FileTurn(part), 0) << "part " << p;
            }
        }
    }
    // The box comes from the element, not from the decoded bytes, since a point has a basic
    // rectangle but no box in its record.
    if (c.Box)
        ExpectBox(e->GetBasicRect(), *c.Box);
    // The converted object must carry the number of the element it came from.
    if (c.Object)
        ExpectShape(e->SaveToGrf(), *c.Object, e->GetNumber());
}

// The factory only picks the class by the object; LoadFromGrf then fills it. An object without a
// shape type gives null, which the edge cases turn into a failure. O itself must not be null.
IShpElementPtr Exported(const IGrfObjectPtr& O)
{
    IShpElementPtr e = ShpElementByObject(*O, ctJTSK, uomtMetre);
    if (e)
        e->LoadFromGrf(*O);
    return e;
}

// A closed triangle of four points followed by heights and measures. The polygon part takes 44 + 4
// * 16 = 108 bytes and the two blocks of six doubles 96, together 204, hence the (4 + 204) / 2 =
// 104 words of its case.
QByteArray PolygonZRecord()
{
    TBytes b;
    b.Box(F(100, 100), F(0, 0)).I32(1).I32(4).I32(0);
    b.C(F(0, 0)).C(F(0, 100)).C(F(100, 100)).C(F(0, 0));
    b.F64(1).F64(4).F64(1).F64(2).F64(3).F64(4);   // Z range and heights
    b.F64(10).F64(40).F64(10).F64(20).F64(30).F64(40); // M range and measures
    return b;
}

// The box is fixed whatever the points are, so tests must not expect it to fit them. The size is
// 36 bytes plus 16 for each point: one point makes 52 bytes or 28 words, three make 84 bytes or 44
// words. An empty list gives a valid head with count 0.
QByteArray MultiPointRecord(const QList<TShpCoord>& Points)
{
    TBytes b;
    b.Box(F(100, 100), F(0, 0)).I32(int32_t(Points.size()));
    for (const TShpCoord& p : Points)
        b.C(p);
    return b;
}

// Word counts follow from the layout. square_area gives four points and gets a fifth to close the
// ring: 40 bytes of head, 4 for the part start and 5 * 16 for points are 124, and (4 + 124) / 2 =
// 64. For polygonz_ignores_z_and_m the saved content keeps all 204 bytes, while its parts and
// object take nothing from the last 96.
INSTANTIATE_TEST_SUITE_P(
    Edges, ShpEdgeCases,
    ::testing::Values(
        TEdgeCase{.name = "fresh_polyline",
                  .Make = [] { return ShpElementByType(skPolyLine, ctJTSK, uomtMetre); },
                  .Words = 22,
                  .Parts = QList<QList<TShpCoord>>{},
                  .Content = QByteArray(40, '\0')},
        TEdgeCase{.name = "point_signed_east_north",
                  .Make = [] { return Exported(Point(M(0, 0))); },
                  .Words = 10,
                  .Parts = QList<QList<TShpCoord>>{{{-700000, -1100000}}}},
        TEdgeCase{.name = "centimetre_file",
                  .Make = [] { return Loaded(skPoint, TBytes().F64(-70000000).F64(-110000000), ctJTSK, uomtCentimetre); },
                  .Words = 10,
                  .Object = TShape{1, {{M(0, 0)}}}},
        // Given counter-clockwise in the file's plane, written reversed.
        TEdgeCase{.name = "square_area",
                  .Make = [] { return Exported(Area({{M(0, 0), M(100, 0), M(100, 100), M(0, 100)}})); },
                  .Words = 64,
                  .Parts = QList<QList<TShpCoord>>{{F(0, 100), F(100, 100), F(100, 0), F(0, 0), F(0, 100)}},
                  .Shapes = {{5, true, tnClockwise}},
                  .Box = TShpRect{F(100, 100), F(0, 0)}},
        // Both given clockwise: the hole is written the other way.
        TEdgeCase{.name = "area_with_hole",
                  .Make =
                      [] {
                          // The hole is reversed first and closed afterwards: it starts at the
                          // former last point, F(60, 40), and that point is repeated at the end.
                          // Closing before reversing would make F(40, 40) the start. Ten points in
                          // two parts take 48 + 160 = 208 bytes, which is 106 words.
                          return Exported(Area({{M(0, 0), M(0, 100), M(100, 100), M(100, 0)},
                                                {M(40, 40), M(40, 60), M(60, 60), M(60, 40)}}));
                      },
                  .Words = 106,
                  .Parts = QList<QList<TShpCoord>>{{F(0, 0), F(0, 100), F(100, 100), F(100, 0), F(0, 0)},
                                                   {F(60, 40), F(60, 60), F(40, 60), F(40, 40), F(60, 40)}},
                  .Shapes = {{5, true, tnClockwise}, {5, true, tnCounterClockwise}}},
        // A hole listed before its outer ring is still told by lying inside it.
        TEdgeCase{.name = "hole_listed_first",
                  .Make =
                      [] {
                          // Both rings are given counter-clockwise in the file's plane, so here
                          // the outer one is reversed and the hole keeps its direction. The order
                          // of the rings stays as given.
                          return Exported(Area({{M(40, 40), M(60, 40), M(60, 60), M(40, 60)},
                                                {M(0, 0), M(100, 0), M(100, 100), M(0, 100)}}));
                      },
                  .Words = 106,
                  .Shapes = {{5, true, tnCounterClockwise}, {5, true, tnClockwise}}},
        // The curve's twelve points already end where they start.
        TEdgeCase{.name = "ellipse_closed",
                  .Make = [] { return Exported(Circle(12)); },
                  .Words = 120,
                  .Shapes = {{12, true, tnClockwise}}},
        TEdgeCase{.name = "arc_open",
                  .Make = [] { return Exported(QuarterArc(12)); },
                  .Words = 48,
                  .Shapes = {{3, false, tnAny}}},
        TEdgeCase{.name = "dimension_contour",
                  .Make = [] { return Exported(Dimension()); },
                  .Words = 56,
                  .Parts = QList<QList<TShpCoord>>{{F(0, 0), F(-2, 0), F(-2, 10), F(0, 10)}}},
        TEdgeCase{.name = "polygonz_ignores_z_and_m",
                  .Make = [] { return Loaded(skPolygonZ, PolygonZRecord()); },
                  .Words = 104,
                  .Parts = QList<QList<TShpCoord>>{{F(0, 0), F(0, 100), F(100, 100), F(0, 0)}},
                  .Box = TShpRect{F(100, 100), F(0, 0)},
                  .Object = TShape{3, {{M(0, 0), M(0, 100), M(100, 100), M(0, 0)}}}},
        TEdgeCase{.name = "multipoint_of_one",
                  .Make = [] { return Loaded(skMultiPoint, MultiPointRecord({F(5, 7)})); },
                  .Words = 28,
                  .Object = TShape{1, {{M(5, 7)}}}},
        TEdgeCase{.name = "multipoint_of_three",
                  .Make = [] { return Loaded(skMultiPoint, MultiPointRecord({F(5, 7), F(6, 8), F(9, 9)})); },
                  .Words = 44,
                  .Object = TShape{2, {{M(5, 7), M(6, 8), M(9, 9)}}}},
        TEdgeCase{.name = "collapsed_area",
                  .Make =
                      [] {
                          // Each ring has just two distinct points once repeats are left out, and
                          // so encloses nothing. Both are dropped and the record is the same
                          // length as an empty one, 22 words.
                          return Exported(Area({{M(0, 0), M(0, 0), M(1, 1)}, {M(5, 5), M(5, 5), M(5, 5), M(6, 6)}}));
                      },
                  .Words = 22,
                  .Parts = QList<QList<TShpCoord>>{}},
        TEdgeCase{.name = "point_box_margin",
                  .Make = [] { return Exported(Point(M(0, 0))); },
                  .Words = 10,
                  .Box = TShpRect{{-700001, -1100001}, {-699999, -1099999}}}),
    karbo::test::CaseName());

TEST(ShpEdgeCases, ExportLeavesTheAreaAsItWas)
{
    // The ring has a repeated point and runs in the direction that export reverses, so work done
    // on the object's own points instead of a copy would show.
    const TLines rings{{M(0, 0), M(0, 0), M(100, 0), M(100, 100), M(0, 100)}};
    const auto area = Area(rings);
    // The element is thrown away; what matters here is what the export does to its source.
    Exported(area);
    EXPECT_EQ(area->GetElements(), rings);
}

// ---- each class: record bytes from objects and back --------------------------------

struct TClassCase
{
    const char* name;
    // Stated explicitly instead of being derived from the object, because the factory by object
    // gives the plain kinds, while these cases need the measured and height ones too.
    TShpKind Kind;
    // The exported object; none for the multi-points, which nothing exports.
    std::function<IGrfObjectPtr()> Object;
    // Serves twice: as the bytes an exported object must produce and as the input of the read
    // back.
    QByteArray Content;
    // May differ from the exported object: an area given as an open ring comes back with its
    // closing point.
    TShape Back;
};

void PrintTo(const TClassCase& c, std::ostream* os) { *os << c.name; }

class ShpClassRecords : public ::testing::TestWithParam<TClassCase>
{
};

// Runs both directions. Bytes made from the object must equal the handwritten ones, and a second
// element loaded from those handwritten bytes must save them again and yield the expected object.
// Two matching errors in writing and reading would therefore still be caught.
TEST_P(ShpClassRecords, BytesEqualTheHandMadeRecordAndReadBack)
{
    const TClassCase& c = GetParam();
    IShpElementPtr e = ShpElementByType(c.Kind, ctJTSK, uomtMetre);
    ASSERT_TRUE(e);
    if (c.Object) {
        e->LoadFromGrf(*c.Object());
        // LoadFromGrf has to set the length itself; nothing here fills in the header beforehand.
        EXPECT_EQ(e->GetHdr().CntLength.Value(), (4 + c.Content.size()) / 2);
    } else {
        // Replaces the fresh element by a loaded one, since LoadFromGrf throws for multi-points.
        e = Loaded(c.Kind, c.Content);
    }
    EXPECT_EQ(e->SaveToData(), c.Content);

    IShpElementPtr back = ShpElementByType(c.Kind, ctJTSK, uomtMetre);
    // The header is taken over from the first element for its content length, which LoadFromData
    // needs. Number 17 differs from the default 1, so an object that lost its record number is
    // noticed.
    TShpElmHdrRec h = e->GetHdr();
    h.Number.SetValue(17);
    back->SetHdr(h);
    ASSERT_TRUE(back->LoadFromData(c.Content));
    EXPECT_EQ(back->SaveToData(), c.Content);
    ExpectShape(back->SaveToGrf(), c.Back, 17);
}

// Defined ahead of LinesBack and the case lists, which copy it during static initialization;
// within one source file that runs in order of definition. The fractions .5 and .25 are exact in
// binary, so whole records can be compared byte for byte.
const TLines TwoLines{{M(1, 2), M(3, 4), M(5, 2)}, {M(10, 10), M(12.5, 11.25)}};
// Open, and already clockwise in the file's plane, so export has just the closing point to add and
// the written order can be read off directly.
const TLines OneRing{{M(0, 0), M(0, 20), M(20, 20), M(20, 0)}};

// Extra is the number of zero doubles behind the coordinates: none for a plain point, one measure
// for the measured kind, a height and a measure for the height kind. That gives 16, 24 and 32
// bytes.
QByteArray PointBytes(int Extra)
{
    TBytes b;
    b.C(F(1.5, 2.25));
    for (int i = 0; i < Extra; ++i)
        b.F64(0);
    return b;
}

// The minimum corner comes from the largest offsets over both lines, 12.5 and 11.25, the maximum
// from the smallest, 1 and 2. The second line starts at point 3 of 5.
QByteArray TwoLinesBytes()
{
    return TBytes()
        .Box(F(12.5, 11.25), F(1, 2))
        .I32(2)
        .I32(5)
        .I32(0)
        .I32(3)
        .C(F(1, 2))
        .C(F(3, 4))
        .C(F(5, 2))
        .C(F(10, 10))
        .C(F(12.5, 11.25));
}

// Four given points and the repeated first one: the count is 5 and the content 44 + 80 = 124
// bytes.
QByteArray OneRingBytes()
{
    return TBytes()
        .Box(F(20, 20), F(0, 0))
        .I32(1)
        .I32(5)
        .I32(0)
        .C(F(0, 0))
        .C(F(0, 20))
        .C(F(20, 20))
        .C(F(20, 0))
        .C(F(0, 0));
}

// The leading number is the object kind: 1 for a point, 2 for lines, 3 for an area.
const TShape PointBack{1, {{M(1.5, 2.25)}}};
const TShape LinesBack{2, TwoLines};
// Reading keeps the closing point of the file, so five points come back for the four of OneRing.
const TShape RingBack{3, {{M(0, 0), M(0, 20), M(20, 20), M(20, 0), M(0, 0)}}};
// Two points of a multi-point become one line through them in file order, not two point objects.
const TShape MultiBack{2, {{M(5, 7), M(6, 8)}}};

// These functions build a new object on each call and return it as the base pointer that
// TClassCase expects.
IGrfObjectPtr PointObject() { return Point(M(1.5, 2.25)); }
IGrfObjectPtr LinesObject() { return Line(TwoLines); }
IGrfObjectPtr RingObject() { return Area(OneRing); }

// The measured and height polylines and polygons expect exactly the bytes of the plain kinds: an
// export writes no height or measure block for them. Points differ, their record grows by zero
// doubles. A null Object sends the multi-points down the loading branch of the test.
INSTANTIATE_TEST_SUITE_P(
    Classes, ShpClassRecords,
    ::testing::Values(TClassCase{"point", skPoint, PointObject, PointBytes(0), PointBack},
                      TClassCase{"pointm", skPointM, PointObject, PointBytes(1), PointBack},
                      TClassCase{"pointz", skPointZ, PointObject, PointBytes(2), PointBack},
                      TClassCase{"polyline", skPolyLine, LinesObject, TwoLinesBytes(), LinesBack},
                      TClassCase{"polylinem", skPolyLineM, LinesObject, TwoLinesBytes(), LinesBack},
                      TClassCase{"polylinez", skPolyLineZ, LinesObject, TwoLinesBytes(), LinesBack},
                      TClassCase{"polygon", skPolygon, RingObject, OneRingBytes(), RingBack},
                      TClassCase{"polygonm", skPolygonM, RingObject, OneRingBytes(), RingBack},
                      TClassCase{"polygonz", skPolygonZ, RingObject, OneRingBytes(), RingBack},
                      TClassCase{"multipoint", skMultiPoint, nullptr, MultiPointRecord({F(5, 7), F(6, 8)}), MultiBack},
                      TClassCase{"multipointm", skMultiPointM, nullptr, MultiPointRecord({F(5, 7), F(6, 8)}), MultiBack},
                      TClassCase{"multipointz", skMultiPointZ, nullptr, MultiPointRecord({F(5, 7), F(6, 8)}), MultiBack}),
    karbo::test::CaseName());

TEST(ShpClassRecords, MeasuredAndHeightPointsKeepTheirValues)
{
    // The height comes before the measure. The two values differ, so swapped fields would fail the
    // checks below.
    const QByteArray z = TBytes().C(F(1, 1)).F64(312.5).F64(7.25);
    const IShpElementPtr e = Loaded(skPointZ, z);
    const TShpElmCntPointZ c = std::dynamic_pointer_cast<IShpPointZ>(e)->GetCnt();
    EXPECT_EQ(c.Z, 312.5);
    EXPECT_EQ(c.Measure, 7.25);
    // Values read from a file must survive saving, although an export from a point object writes
    // zeros in their place.
    EXPECT_EQ(e->SaveToData(), z);
}

TEST(ShpClassRecords, MeasuredAndHeightPointsTakePointsOnly)
{
    for (TShpKind kind : {skPointM, skPointZ}) {
        const IShpElementPtr e = ShpElementByType(kind, ctJTSK, uomtMetre);
        // A line cannot be cast to the point interface these kinds ask for, which shows as an
        // exception and not as an empty record.
        EXPECT_THROW(e->LoadFromGrf(*Line(TwoLines)), EIntfCastError) << kind;
    }
    const IShpElementPtr plain = ShpElementByType(skPoint, ctJTSK, uomtMetre);
    // The plain point takes other objects too: a line from 0, 0 to 10, 20 is placed midway, at 5,
    // 10. Narrowing it to point objects would break this.
    plain->LoadFromGrf(*Line({{M(0, 0), M(10, 20)}}));
    ExpectParts(Decode(skPoint, plain->SaveToData()).Parts, {{F(5, 10)}});
}

// Even a point object, the simplest candidate, is refused with the abstract error, so the
// conversion is not available for these kinds at all.
TEST(ShpClassRecords, MultiPointsAreNeverExported)
{
    for (TShpKind kind : {skMultiPoint, skMultiPointM, skMultiPointZ})
        EXPECT_THROW(ShpElementByType(kind, ctJTSK, uomtMetre)->LoadFromGrf(*PointObject()), EAbstractError) << kind;
}

TEST(ShpClassRecords, LinesWithoutTwoDistinctPointsGiveNothing)
{
    // Two parts over three points, starting at 0 and 2. The first holds the same point twice and
    // the second a single point, so neither has a length.
    const QByteArray one = TBytes().Box(F(0, 0), F(0, 0)).I32(2).I32(3).I32(0).I32(2).C(F(1, 1)).C(F(1, 1)).C(F(2, 2));
    EXPECT_FALSE(Loaded(skPolyLine, one)->SaveToGrf());
    EXPECT_TRUE(Loaded(skPolyLine, one)->SaveToPile().isEmpty());
    // Two equal points give no object, whereas a multi-point holding a single point gives a point
    // object, as multipoint_of_one expects.
    EXPECT_FALSE(Loaded(skMultiPoint, MultiPointRecord({F(3, 3), F(3, 3)}))->SaveToGrf());
    EXPECT_FALSE(Loaded(skMultiPoint, MultiPointRecord({}))->SaveToGrf());
}

// ---- factories ---------------------------------------------------------------------

struct TTypeCase
{
    const char* name;
    TShpKind Code;
    // The interface of the class, when there is one.
    std::function<bool(IShpElement*)> IsClass;
    // Length of a newly created element in words, with the shape type counted.
    int32_t Words;
};

void PrintTo(const TTypeCase& c, std::ostream* os) { *os << c.name; }

template <class I>
std::function<bool(IShpElement*)> Is()
{
    // The pointer form of dynamic_cast yields null when the class does not implement I, so the
    // result is a plain yes or no without an exception.
    return [](IShpElement* e) { return dynamic_cast<I*>(e) != nullptr; };
}

class ShpFactoryByType : public ::testing::TestWithParam<TTypeCase>
{
};

TEST_P(ShpFactoryByType, ClassOfTheCodeAsCreated)
{
    const TTypeCase& c = GetParam();
    // The coordinate type and the unit are unlike those of most other tests, so a factory that
    // ignored its arguments would be caught by the checks further down.
    const IShpElementPtr e = ShpElementByType(c.Code, ctWGS, uomtMillimetre);
    if (!c.IsClass) {
        EXPECT_FALSE(e);
        return;
    }
    ASSERT_TRUE(e);
    EXPECT_TRUE(c.IsClass(e.get()));
    EXPECT_EQ(e->GetShpKind(), c.Code);
    EXPECT_EQ(e->GetNumber(), 1);
    EXPECT_EQ(e->GetHdr().CntLength.Value(), c.Words);
    // A fresh element is saved as zeros of its full fixed length: 18 words for a height point are
    // 32 bytes.
    EXPECT_EQ(e->SaveToData(), QByteArray(c.Words * 2 - 4, '\0'));
    // The coordinate type and the unit are read through the base class TShpElement, so every class
    // the factory makes has to derive from it.
    const auto* base = dynamic_cast<TShpElement*>(e.get());
    ASSERT_TRUE(base);
    EXPECT_EQ(base->CoordType(), ctWGS);
    EXPECT_EQ(base->UoM(), uomtMillimetre);
    // No class answers to a neighbour's interface.
    EXPECT_EQ(dynamic_cast<IShpPolyLine*>(e.get()) != nullptr, c.Code == skPolyLine);
    // Checked in both directions: a height or measured class that also implemented the plain
    // interface would be taken for a plain one by code that tests with a cast.
    EXPECT_EQ(dynamic_cast<IShpPoint*>(e.get()) != nullptr, c.Code == skPoint);
}

// The codes are those of the shapefile format, written as numbers so that a changed constant is
// noticed. An empty multi-point is 20 words against 22 for polylines and polygons, having one
// count where they have two. Codes without a class, a gap, a negative and a large value must all
// end in null.
INSTANTIATE_TEST_SUITE_P(AllCodes, ShpFactoryByType,
                         ::testing::Values(TTypeCase{"null", 0, nullptr, 0},
                                           TTypeCase{"point", 1, Is<IShpPoint>(), 10},
                                           TTypeCase{"polyline", 3, Is<IShpPolyLine>(), 22},
                                           TTypeCase{"polygon", 5, Is<IShpPolygon>(), 22},
                                           TTypeCase{"multipoint", 8, Is<IShpMultiPoint>(), 20},
                                           TTypeCase{"pointz", 11, Is<IShpPointZ>(), 18},
                                           TTypeCase{"polylinez", 13, Is<IShpPolyLineZ>(), 22},
                                           TTypeCase{"polygonz", 15, Is<IShpPolygonZ>(), 22},
                                           TTypeCase{"multipointz", 18, Is<IShpMultiPointZ>(), 20},
                                           TTypeCase{"pointm", 21, Is<IShpPointM>(), 14},
                                           TTypeCase{"polylinem", 23, Is<IShpPolyLineM>(), 22},
                                           TTypeCase{"polygonm", 25, Is<IShpPolygonM>(), 22},
                                           TTypeCase{"multipointm", 28, Is<IShpMultiPointM>(), 20},
                                           TTypeCase{"multipatch", 31, nullptr, 0},
                                           TTypeCase{"gap2", 2, nullptr, 0},
                                           TTypeCase{"negative", -3, nullptr, 0},
                                           TTypeCase{"large", 4096, nullptr, 0}),
                         karbo::test::CaseName());

struct TKindCase
{
    const char* name;
    std::function<IGrfObjectPtr()> Object;
    // The shape type of the element, 0 for none.
    TShpKind Expected;
};

void PrintTo(const TKindCase& c, std::ostream* os) { *os << c.name; }

class ShpFactoryByObject : public ::testing::TestWithParam<TKindCase>
{
};

// The two factories decide separately, one by the object and one by its kind byte, and must give
// the same shape type. A new kind has to be added to both.
TEST_P(ShpFactoryByObject, ByKindAndByObjectAgree)
{
    const TKindCase& c = GetParam();
    const IGrfObjectPtr o = c.Object();
    const IShpElementPtr byObject = ShpElementByObject(*o, ctJTSK, uomtMetre);
    // The unit differs from the call above, but just the shape type is compared, so it must have
    // no influence on the choice.
    const IShpElementPtr byKind = ShpElementByKind(o->GetKind(), ctJTSK, uomtCentimetre);
    if (c.Expected == skNullShape) {
        EXPECT_FALSE(byObject);
        EXPECT_FALSE(byKind);
        return;
    }
    ASSERT_TRUE(byObject);
    ASSERT_TRUE(byKind);
    EXPECT_EQ(byObject->GetShpKind(), c.Expected);
    EXPECT_EQ(byKind->GetShpKind(), c.Expected);
}

// Objects are freshly created and hold no geometry, which is enough because nothing is loaded from
// them here. Text and pictures have no shape type, and a group is represented by a point.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShpFactoryByObject,
    ::testing::Values(TKindCase{"point", [] { return IGrfObjectPtr(NewMapObject<TObjPoint>()); }, skPoint},
                      TKindCase{"line", [] { return IGrfObjectPtr(NewMapObject<TObjLine>()); }, skPolyLine},
                      TKindCase{"area", [] { return IGrfObjectPtr(NewMapObject<tObjArea>()); }, skPolygon},
                      TKindCase{"text", [] { return IGrfObjectPtr(NewMapObject<TObjText>()); }, skNullShape},
                      TKindCase{"ellipse", [] { return IGrfObjectPtr(NewMapObject<tObjEllipse>()); }, skPolygon},
                      TKindCase{"dimension", [] { return IGrfObjectPtr(NewMapObject<TObjDimension>()); }, skPolyLine},
                      TKindCase{"picture", [] { return IGrfObjectPtr(NewMapObject<TObjPicture>()); }, skNullShape},
                      TKindCase{"group", [] { return IGrfObjectPtr(NewMapObject<tObjGroup>()); }, skPoint},
                      TKindCase{"arc", [] { return IGrfObjectPtr(NewMapObject<tObjArc>()); }, skPolyLine}),
    karbo::test::CaseName());

TEST(ShpFactoryByKind, UnknownKindsGiveNothing)
{
    // The int is what a failure prints; a uint8_t would be streamed as a character.
    for (int kind : {0, 4, 7, 10, 134, 255})
        EXPECT_FALSE(ShpElementByKind(uint8_t(kind), ctJTSK, uomtMetre)) << kind;
}

// ---- hostile content ---------------------------------------------------------------

struct THostileCase
{
    const char* name;
    TShpKind Kind;
    // The header's content length in words, and the content handed over.
    int32_t Words;
    QByteArray Content;
    // Accepted means that the load reports success, which an empty buffer does as well, although
    // it leaves the former record in place.
    bool Accepted;
};

void PrintTo(const THostileCase& c, std::ostream* os) { *os << c.name; }

class ShpHostile : public ::testing::TestWithParam<THostileCase>
{
};

TEST_P(ShpHostile, RefusedWithoutReadingPastTheData)
{
    const THostileCase& c = GetParam();
    // An element holding a good record first: a refusal must keep it.
    const QByteArray good = ShpTypeToGeometry(c.Kind) == sgPoint ? OneRingBytes().left(16) : OneRingBytes();
    // Each geometry starts from a record of its own layout. For a point, the first 16 bytes of the
    // ring record will do: they are one coordinate pair. A multi-point needs its own, as it has a
    // single count.
    const IShpElementPtr e =
        c.Kind == skMultiPoint ? Loaded(c.Kind, MultiPointRecord({F(5, 7), F(6, 8)})) : Loaded(c.Kind, good);
    // Taken before the header is changed, while length and content still agree.
    const QByteArray before = e->SaveToData();
    TShpElmHdrRec h = e->GetHdr();
    h.CntLength.SetValue(c.Words);
    e->SetHdr(h);
    // The content alone on the heap, so that a read past it is caught.
    const QByteArray exact(c.Content.constData(), c.Content.size());
    // After a refusal the element must be unchanged, so counts and part starts have to be checked
    // before anything is stored.
    EXPECT_EQ(e->LoadFromData(exact), c.Accepted);
    // What the element holds now: the refused or empty content left the
    // old record, an accepted one replaced it.
    const QByteArray now = c.Accepted && !c.Content.isEmpty() ? c.Content : before;
    // The header still carries the length of the case, so one matching the held content goes back
    // before saving: 16 bytes of a point give (4 + 16) / 2 = 10 words.
    h.CntLength.SetValue(int32_t((4 + now.size()) / 2));
    e->SetHdr(h);
    EXPECT_EQ(e->SaveToData(), now);
}

// The fixed 40 bytes of a polyline or polygon, with counts that nothing behind them has to honour.
// The part starts and points are appended by the caller.
QByteArray PartsHead(int32_t Parts, int32_t Points) { return TBytes().Box(F(9, 9), F(0, 0)).I32(Parts).I32(Points); }

// The 100 words announce 196 bytes, more than any of those contents has, and empty_parts_accepted
// passes with them; so the refusals rest on the counts and bytes. 1000 parts need 4000 bytes of
// starts, and 0x7fffffff points times 16 do not fit in 32 bits. For points the length itself
// decides: 12 words are 20 bytes against the 16 of a point, and 1 word gives 2 - 4 = -2.
INSTANTIATE_TEST_SUITE_P(
    Records, ShpHostile,
    ::testing::Values(
        THostileCase{"parts_beyond_bytes", skPolyLine, 100, TBytes(PartsHead(1000, 1)).I32(0).C(F(1, 1)), false},
        THostileCase{"points_beyond_bytes", skPolygon, 100, TBytes(PartsHead(1, 1000)).I32(0).C(F(1, 1)), false},
        THostileCase{"huge_counts", skPolyLine, 100, TBytes(PartsHead(0x7fffffff, 0x7fffffff)).I32(0), false},
        THostileCase{"negative_points", skPolyLine, 100, TBytes(PartsHead(1, -1)).I32(0), false},
        THostileCase{"negative_parts", skPolygon, 100, TBytes(PartsHead(-1, 1)).C(F(1, 1)), false},
        THostileCase{"decreasing_parts", skPolyLine, 100,
                     TBytes(PartsHead(3, 4)).I32(0).I32(3).I32(2).C(F(1, 1)).C(F(2, 2)).C(F(3, 3)).C(F(4, 4)),
                     false},
        THostileCase{"part_beyond_points", skPolyLine, 100,
                     TBytes(PartsHead(2, 2)).I32(0).I32(3).C(F(1, 1)).C(F(2, 2)), false},
        THostileCase{"negative_part_start", skPolygon, 100, TBytes(PartsHead(1, 1)).I32(-1).C(F(1, 1)), false},
        THostileCase{"fixed_part_cut", skPolygon, 100, PartsHead(0, 0).left(39), false},
        THostileCase{"multipoint_beyond_bytes", skMultiPoint, 100, TBytes(MultiPointRecord({F(1, 1)}).left(36)).I32(7), false},
        THostileCase{"multipoint_negative", skMultiPoint, 100, TBytes().Box(F(1, 1), F(0, 0)).I32(-2), false},
        THostileCase{"point_longer_than_record", skPoint, 12, TBytes().C(F(1, 1)).F64(5), false},
        THostileCase{"point_longer_than_data", skPoint, 10, TBytes().F64(-700001), false},
        THostileCase{"point_negative_length", skPoint, 1, TBytes().C(F(1, 1)), false},
        THostileCase{"point_length_beyond_range", skPoint, 0x7fffffff, TBytes().C(F(1, 1)), false},
        THostileCase{"empty_buffer", skPolyLine, 22, QByteArray(), true},
        THostileCase{"empty_point", skPoint, 10, QByteArray(), true},
        THostileCase{"empty_parts_accepted", skPolyLine, 100, TBytes(PartsHead(2, 0)).I32(0).I32(0), true}),
    karbo::test::CaseName());

TEST(ShpHostile, ShortPointLengthTakesItsBytesOnly)
{
    // A header of 8 content bytes over a full record: X alone is taken.
    const IShpElementPtr e = Loaded(skPoint, TBytes().C(F(1, 1)));
    TShpElmHdrRec h = e->GetHdr();
    // 6 * 2 - 4 = 8 bytes, exactly one double.
    h.CntLength.SetValue(6);
    e->SetHdr(h);
    ASSERT_TRUE(e->LoadFromData(TBytes().C(F(3, 4))));
    const TShpElmCntPoint c = std::dynamic_pointer_cast<IShpPoint>(e)->GetCnt();
    EXPECT_EQ(c.Coord.X, F(3, 4).X);
    // Bytes the announced length does not cover keep their former value: Y is still that of the
    // first record, though the buffer offered a new one.
    EXPECT_EQ(c.Coord.Y, F(1, 1).Y);
}

// ---- WGS84 files and coordinates that a graphic file cannot hold -------------------

TEST(ShpWgs, PointThereAndBackWithinAMillimetre)
{
    // A national-grid position in metres; the geographic position expected for it is checked only
    // roughly below, to prove the axis order. The precision is proved by the way back.
    const TMapCoordF p(744123.456, 1043210.987);
    const IShpElementPtr out = ShpElementByType(skPoint, ctWGS, uomtMetre);
    out->LoadFromGrf(*Point(p));
    const TShpCoord f = Decode(skPoint, out->SaveToData()).Parts[0][0];
    EXPECT_NEAR(f.Y, 50.09, 0.05) << "latitude in Y";
    EXPECT_NEAR(f.X, 14.40, 0.05) << "longitude in X";

    // Read with another unit than it was written with: degrees are not scaled by the unit of
    // measure. If they were, the position would be far outside the millimetre allowed below.
    const IShpElementPtr in = Loaded(skPoint, out->SaveToData(), ctWGS, uomtCentimetre);
    const IGrfObjectPtr o = in->SaveToGrf();
    ASSERT_TRUE(o);
    EXPECT_NEAR(o->GetOrigin().Y, p.Y, 0.001);
    EXPECT_NEAR(o->GetOrigin().X, p.X, 0.001);
}

TEST(ShpWgs, PointBoxHoldsItsPoint)
{
    const IShpElementPtr e = ShpElementByType(skPoint, ctWGS, uomtMetre);
    e->LoadFromGrf(*Point(TMapCoordF(744000, 1043000)));
    const TShpCoord f = Decode(skPoint, e->SaveToData()).Parts[0][0];
    // The strict comparisons below need a box with a margin on every side; a box shrunk to the
    // point itself would fail.
    const TShpRect box = e->GetBasicRect();
    EXPECT_LT(box.Pmin.X, f.X);
    EXPECT_LT(box.Pmin.Y, f.Y);
    EXPECT_GT(box.Pmax.X, f.X);
    EXPECT_GT(box.Pmax.Y, f.Y);
    // About one metre in degrees.
    EXPECT_LT(box.Pmax.Y - box.Pmin.Y, 0.0001);
}

// Older Czech data keep the national grid's own form, both coordinates
// positive: a point of it lands where its east-north twin does.
TEST(ShpJtskForms, BothFormsOfAPointLandOnTheSameMapPoint)
{
    // The same point in both sign forms. The sign must select the form and not be carried into the
    // map, where both coordinates are positive.
    for (const QByteArray& content :
         {QByteArray(TBytes().F64(-700000.5).F64(-1100000.25)), QByteArray(TBytes().F64(700000.5).F64(1100000.25))}) {
        const IGrfObjectPtr o = Loaded(skPoint, content, ctJTSK)->SaveToGrf();
        ASSERT_TRUE(o);
        EXPECT_NEAR(o->GetOrigin().Y, 700000.5, 0.001);
        EXPECT_NEAR(o->GetOrigin().X, 1100000.25, 0.001);
    }
}

// Unlike the hostile records, these are well formed and load successfully; the refusal comes when
// they are turned into map objects.
struct TRefusedCase
{
    const char* name;
    TShpKind Kind;
    TCoordType CoordType;
    QByteArray Content;
};

void PrintTo(const TRefusedCase& c, std::ostream* os) { *os << c.name; }

class ShpUnplaceable : public ::testing::TestWithParam<TRefusedCase>
{
};

TEST_P(ShpUnplaceable, GivesNoObjectAndNoPile)
{
    const TRefusedCase& c = GetParam();
    // Loaded expects the load to succeed, so a record refused already at that stage fails the case
    // too.
    const IShpElementPtr e = Loaded(c.Kind, c.Content, c.CoordType);
    EXPECT_FALSE(e->SaveToGrf());
    // Both conversions must agree: a record without an object must not leave pile elements either.
    EXPECT_TRUE(e->SaveToPile().isEmpty());
}

// One unplaceable point rejects the whole record: the line with a good start and a latitude of 35
// gives nothing, not a shortened line. Mixed signs are refused within one point as well as between
// the points of one polygon. The closed ring of two points has a count of 3, so the rule must look
// at distinct points and not at the count.
INSTANTIATE_TEST_SUITE_P(
    Records, ShpUnplaceable,
    ::testing::Values(
        TRefusedCase{"wgs_point_east_of_range", skPoint, ctWGS, TBytes().F64(30).F64(50)},
        TRefusedCase{"wgs_line_one_point_south", skPolyLine, ctWGS,
                     TBytes().Box({14, 35}, {15, 50}).I32(1).I32(2).I32(0).F64(14).F64(50).F64(15).F64(35)},
        TRefusedCase{"wgs_multipoint_west", skMultiPoint, ctWGS,
                     TBytes().Box({1, 50}, {1, 50}).I32(1).F64(1).F64(50)},
        TRefusedCase{"jtsk_one_sign_each_point", skPoint, ctJTSK, TBytes().F64(700000).F64(-1100000)},
        TRefusedCase{"jtsk_both_forms_polygon", skPolygon, ctJTSK,
                     TBytes().Box({0, 0}, {0, 0}).I32(1).I32(3).I32(0).C({-700000, -1100000}).C({700000, 1100000})
                         .C({-700000, -1100000})},
        TRefusedCase{"jtsk_beyond_stored_range", skMultiPointZ, ctJTSK,
                     TBytes().Box({0, 0}, {0, 0}).I32(1).C({-5000000, -1100000})},
        // Polygons that enclose nothing: no part, empty parts, rings of fewer
        // than three distinct points.
        TRefusedCase{"polygon_without_parts", skPolygon, ctJTSK, TBytes().Box({0, 0}, {0, 0}).I32(0).I32(0)},
        TRefusedCase{"polygon_of_empty_parts", skPolygon, ctJTSK,
                     TBytes().Box({0, 0}, {0, 0}).I32(2).I32(0).I32(0).I32(0)},
        TRefusedCase{"polygon_ring_of_one_point", skPolygon, ctJTSK,
                     TBytes().Box({0, 0}, {0, 0}).I32(1).I32(1).I32(0).C({-700000, -1100000})},
        TRefusedCase{"polygonz_closed_ring_of_two_points", skPolygonZ, ctJTSK,
                     TBytes().Box({0, 0}, {0, 0}).I32(1).I32(3).I32(0).C({-700000, -1100000})
                         .C({-700010, -1100000}).C({-700000, -1100000})},
        TRefusedCase{"polygonm_rings_of_one_repeated_point", skPolygonM, ctJTSK,
                     TBytes().Box({0, 0}, {0, 0}).I32(2).I32(4).I32(0).I32(2).C({-700000, -1100000})
                         .C({-700000, -1100000}).C({-700020, -1100020}).C({-700020, -1100020})}),
    karbo::test::CaseName());

// ---- pile elements -----------------------------------------------------------------

struct TPileExpect
{
    uint8_t Kind;
    // The outline the element keeps (a circle: its centre); empty: not compared.
    TLines Contour;
};

// Pile lists the expected elements in the order in which they must be returned, since the test
// compares them by index.
struct TPileCase
{
    const char* name;
    TShpKind Kind;
    QByteArray Content;
    QList<TPileExpect> Pile;
};

void PrintTo(const TPileCase& c, std::ostream* os) { *os << c.name; }

class ShpPile : public ::testing::TestWithParam<TPileCase>
{
};

// An element that offers neither interface passes unchecked. The two tests are independent, so an
// element offering both has both displays compared.
void ExpectDefaultDisplay(const IPileElementPtr& P)
{
    if (const auto d = std::dynamic_pointer_cast<IPileDraw>(P)) {
        EXPECT_TRUE(d->GetDisplay() == TPileDrawDisplay()) << "stroke display";
    }
    if (const auto a = std::dynamic_pointer_cast<IPileArea>(P)) {
        EXPECT_TRUE(a->GetDisplay() == TPileFillDisplay()) << "fill display";
    }
}

TEST_P(ShpPile, ElementsAsListed)
{
    const TPileCase& c = GetParam();
    // The unit and coordinate type are spelled out to reach the last parameter. Number 23 must
    // appear on all elements made from the record, not just on the first.
    const TPileElements pile = Loaded(c.Kind, c.Content, ctJTSK, uomtMetre, 23)->SaveToPile();
    ASSERT_EQ(pile.size(), c.Pile.size());
    for (qsizetype i = 0; i < pile.size(); ++i) {
        const IPileElementPtr& p = pile[i];
        EXPECT_EQ(p->GetKind(), c.Pile[i].Kind) << i;
        EXPECT_EQ(p->GetNumber(), 23) << i;
        ExpectDefaultDisplay(p);
        if (c.Pile[i].Contour.isEmpty())
            continue;
        // The outline is read through the base class TPileElement, so a pile element must derive
        // from it to be compared here.
        const auto* elm = dynamic_cast<const TPileElement*>(p.get());
        ASSERT_TRUE(elm);
        const TLines contour = elm->Contour();
        ASSERT_EQ(contour.size(), c.Pile[i].Contour.size()) << i;
        for (qsizetype l = 0; l < contour.size(); ++l) {
            ASSERT_EQ(contour[l].size(), c.Pile[i].Contour[l].size()) << i << '/' << l;
            for (qsizetype k = 0; k < contour[l].size(); ++k) {
                // Half a millimetre is allowed, more than for map objects above, so this does not
                // ask a pile element to keep full double precision.
                EXPECT_NEAR(contour[l][k].Y, c.Pile[i].Contour[l][k].Y, 0.0005) << i << '/' << l << '/' << k;
                EXPECT_NEAR(contour[l][k].X, c.Pile[i].Contour[l][k].X, 0.0005) << i << '/' << l << '/' << k;
            }
        }
    }
}

// A single line with its closing point included, used for the area and for its outline alike.
const TLines RingClosed{{M(0, 0), M(0, 20), M(20, 20), M(20, 0), M(0, 0)}};

// A polyline gives one line element for each part, not one for the record. A polygon gives the
// area first and its outline second. A single multi-point gives a circle and an area; the area's
// outline is left empty and so not compared, its extent is checked in the last test.
INSTANTIATE_TEST_SUITE_P(
    Classes, ShpPile,
    ::testing::Values(
        TPileCase{"point", skPoint, PointBytes(0), {{pkPoint, {{M(1.5, 2.25)}}}}},
        TPileCase{"pointm", skPointM, PointBytes(1), {{pkPoint, {{M(1.5, 2.25)}}}}},
        TPileCase{"pointz", skPointZ, PointBytes(2), {{pkPoint, {{M(1.5, 2.25)}}}}},
        TPileCase{"polyline", skPolyLine, TwoLinesBytes(), {{pkLine, {TwoLines[0]}}, {pkLine, {TwoLines[1]}}}},
        TPileCase{"polylinem", skPolyLineM, TwoLinesBytes(), {{pkLine, {TwoLines[0]}}, {pkLine, {TwoLines[1]}}}},
        TPileCase{"polylinez", skPolyLineZ, TwoLinesBytes(), {{pkLine, {TwoLines[0]}}, {pkLine, {TwoLines[1]}}}},
        TPileCase{"polygon", skPolygon, OneRingBytes(), {{pkArea, RingClosed}, {pkLine, RingClosed}}},
        TPileCase{"polygonm", skPolygonM, OneRingBytes(), {{pkArea, RingClosed}, {pkLine, RingClosed}}},
        TPileCase{"polygonz", skPolygonZ, OneRingBytes(), {{pkArea, RingClosed}, {pkLine, RingClosed}}},
        TPileCase{"multipoint_lone", skMultiPoint, MultiPointRecord({F(5, 7)}), {{pkCircle, {{M(5, 7)}}}, {pkArea, {}}}},
        TPileCase{"multipointm_lone", skMultiPointM, MultiPointRecord({F(5, 7)}), {{pkCircle, {{M(5, 7)}}}, {pkArea, {}}}},
        TPileCase{"multipointz_two", skMultiPointZ, MultiPointRecord({F(5, 7), F(6, 8)}),
                  {{pkLine, {{M(5, 7), M(6, 8)}}}}}),
    karbo::test::CaseName());

TEST(ShpPile, PointShowsTheFirstDefinitionOnTheFirstLevel)
{
    const TPileElements pile = Loaded(skPoint, PointBytes(0))->SaveToPile();
    ASSERT_EQ(pile.size(), 1);
    const auto p = std::dynamic_pointer_cast<IPilePoint>(pile[0]);
    ASSERT_TRUE(p);
    // Kind, definition number and level are all 1, because the record carries no such information
    // and fixed values have to stand in.
    EXPECT_EQ(p->GetGrfKind(), 1);
    EXPECT_EQ(p->GetDefNumber(), 1);
    EXPECT_EQ(p->GetLevel(), 1);
}

TEST(ShpPile, LonePointIsAQuarterMetreCircleAndItsArea)
{
    const TPileElements pile = Loaded(skMultiPoint, MultiPointRecord({F(5, 7)}))->SaveToPile();
    ASSERT_EQ(pile.size(), 2);
    const auto circle = std::dynamic_pointer_cast<IPileCircle>(pile[0]);
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->GetRadius(), 0.25);
    const auto area = std::dynamic_pointer_cast<IPileArea>(pile[1]);
    ASSERT_TRUE(area);
    // P1 holds the smaller and P2 the larger coordinates. Around dY 5 and dX 7 a radius of 0.25
    // gives a lowest Y of Y0 + 4.75 and a highest X of X0 + 7.25, so one corner of each axis
    // proves position and size.
    const TMapRectF r = area->Rect();
    EXPECT_NEAR(r.P1.Y, Y0 + 5 - 0.25, 0.002);
    EXPECT_NEAR(r.P2.X, X0 + 7 + 0.25, 0.002);
}

} // namespace

} // namespace shpelementtest
