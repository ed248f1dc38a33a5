// Arcs, and the shape that arcs and ellipses share: the stored description
// (binary versions 0 and 1, XML), the setters and their locking, the curve's
// points by density and scale, foci, the circle through three points, the
// transformation, the attribute kinds, and the arc's measures and
// conversions.
#include "ArcTestSupport.h"
#include "LineTestSupport.h"
#include "kernel/base/Xml.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArc.h"
#include "kernel/objects/ObjEllipse.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/PileElement.h"
#include "support/LogCapture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace objarctest {

using namespace objtest;
using arctest::Decimals3;

namespace {

constexpr double Pi = std::numbers::pi;
// The first number is Y and the second X. They differ, so a swap of the two cannot pass unnoticed.
const TMapCoordF Centre(1000, 2000);

QByteArray U8(int v) { return U8Field(v); }
QByteArray U16(int v) { return U16Field(v); }

// Opens InfoDescription to the test, which reads the lines of text directly.
class TInfoArc : public tObjArc
{
public:
    using tObjArc::InfoDescription;
};

// A projection whose pixel is Pixel metres.
IMapProjectionPtr PixelProjection(double Pixel)
{
    IMapProjectionPtr P = TMapProjection::Create(400, 300);
    // At 25.4 dpi a pixel is 1 mm on the display, so a scale of 1 : Pixel * 1000 makes it Pixel
    // metres on the map. For 0.1 the scale is 1:100.
    P->SetProjection(25.4, Centre, Pixel * 1000, 0);
    return P;
}

// Takes semi-axis B before A, and the angles in radians. The fields are filled as given: nothing
// is normalised, and unequal semi-axes may go with Lock, which several tests rely on.
TArcDescription Shape(double B, double A, double Rot, double Start, double End, bool Lock = false, int Density = 0)
{
    TArcDescription d;
    d.Origin = Centre;
    d.AxisB = B;
    d.AxisA = A;
    d.Rotation = Rot;
    d.StartAngle = Start;
    d.EndAngle = End;
    d.LockAxes = Lock;
    d.Density = Density;
    return d;
}

double Dist(const TMapCoordF& P, const TMapCoordF& Q) { return std::hypot(P.Y - Q.Y, P.X - Q.X); }

// The do-while makes the two checks one statement, usable after an if without braces. P is
// evaluated twice, so a call passed as P runs twice.
#define EXPECT_ARC_AT(P, Y_, X_)                                                                                           \
    do {                                                                                                               \
        EXPECT_NEAR((P).Y, (Y_), 1e-6);                                                                                \
        EXPECT_NEAR((P).X, (X_), 1e-6);                                                                                \
    } while (0)

// ---- what arcs and ellipses share ------------------------------------------------------

template <class T>
class ArcShape : public testing::Test
{
protected:
    // Without an argument the object receives a default description, with zero sizes and angles,
    // locked axes and automatic density.
    std::shared_ptr<T> New(const TArcDescription& D = TArcDescription())
    {
        auto o = NewMapObject<T>();
        o->SetArcDescription(D);
        return o;
    }
};
struct TShapeNames
{
    // Gives the typed tests readable names in place of the type's index. Any type other than
    // tObjArc is named Ellipse, so a third class in the list would need its own branch.
    template <class T>
    static std::string GetName(int)
    {
        return std::is_same_v<T, tObjArc> ? "Arc" : "Ellipse";
    }
};
using TShapeClasses = testing::Types<tObjArc, tObjEllipse>;
TYPED_TEST_SUITE(ArcShape, TShapeClasses, TShapeNames);

TYPED_TEST(ArcShape, AClearedShapeWritesVersionOneWithLockedAxes)
{
    auto o = this->New();
    // The order of the record is: version byte, origin, semi-axes B and A as 32-bit integers,
    // rotation, start and end angle as doubles, lock byte and a 16-bit density. Stored objects
    // depend on this order.
    EXPECT_EQ(DescriptionSectionOf(*o),
              U8(1) + PointField(0, 0) + UInt32Field(0) + UInt32Field(0) + DoubleField(0) + DoubleField(0)
                  + DoubleField(0) + U8(1) + U16(0));
    EXPECT_TRUE(o->GetLockAxes());
}

TYPED_TEST(ArcShape, VersionOneHoldsTheSemiAxesInMillimetres)
{
    // 12.3456 m is 12345.6 mm, written as 12346 and read back as 12.346. The semi-axes therefore
    // lose anything below a millimetre, while the angles survive exactly as doubles.
    auto o = this->New(Shape(12.3456, 7.8, 0.5, 1, 2, false, 40));
    const QByteArray Bytes = DescriptionSectionOf(*o);
    EXPECT_EQ(Bytes, U8(1) + PointField(1000, 2000) + UInt32Field(12346) + UInt32Field(7800) + DoubleField(0.5)
                         + DoubleField(1) + DoubleField(2) + U8(0) + U16(40));
    auto back = this->New();
    LoadDescriptionOf(*back, Bytes);
    EXPECT_EQ(back->GetArcDescription(), Shape(12.346, 7.8, 0.5, 1, 2, false, 40));
}

TYPED_TEST(ArcShape, VersionZeroReadsFloatsAndKeepsTheDensity)
{
    auto o = this->New();
    // Version 0 has no version byte of its own; the number comes from the TVersion argument. The
    // trailing 0x55 must not find its way into the density, which stays 0. The chosen sizes and
    // angles are exact in a float, so they can be compared for equality.
    LoadDescriptionOf(*o,
                      PointField(10, 20) + FloatField(3.5f) + FloatField(1.25f) + FloatField(0.5f) + FloatField(1)
                          + FloatField(2) + U8(0) + U8(0x55),
                      TVersion{0, 0});
    // Shape always puts the origin at Centre, so the expected value is patched in a lambda called
    // on the spot.
    EXPECT_EQ(o->GetArcDescription(), [] {
        TArcDescription d = Shape(3.5, 1.25, 0.5, 1, 2);
        d.Origin = TMapCoordF(10, 20);
        return d;
    }());
}

TYPED_TEST(ArcShape, AnUnknownVersionFailsTheRead)
{
    auto o = this->New();
    try {
        LoadDescriptionOf(*o, U8(2) + QByteArray(50, '\0'));
        FAIL() << "no error";
    } catch (const EObjectReadError& E) {
        // Checking the text, and not just the type of the exception, proves that the version
        // stopped the read and not some other fault in the data.
        EXPECT_EQ(E.Message(), QStringLiteral("neznámá verze popisu tvaru (2)"));
    }
}

TYPED_TEST(ArcShape, TheWholeObjectRoundTripsThroughItsRecord)
{
    RegisterGrfObjectClasses();
    auto o = this->New(Shape(4, 3, 0.25, 0.5, 4, false, 72));
    // The identifier takes the object's own kind, so that the same test serves both classes.
    o->SetIdt(TGrfIdt::Make(o->GetKind(), 3, 1, 77));
    TGrfFileRec Rec;
    o->SaveToData(Rec);
    auto back = this->New();
    QString Log;
    ASSERT_TRUE(back->LoadFromData(Rec, Log)) << Log.toStdString();
    EXPECT_EQ(back->GetArcDescription(), o->GetArcDescription());
    EXPECT_EQ(back->GetIdt(), o->GetIdt());
}

// Density is kept where its stored 16 bits hold it, so that the value that
// is drawn is the value that comes back.
struct TDensityCase
{
    const char* name;
    int32_t set;
    int32_t kept;
};
void PrintTo(const TDensityCase& c, std::ostream* os) { *os << c.name; }
class ArcDensity : public testing::TestWithParam<TDensityCase>
{
};
TEST_P(ArcDensity, TheSetterKeepsItStorable)
{
    const TDensityCase& c = GetParam();
    // Both classes are reached through the shared interface. A cast to a reference throws if a
    // class does not offer it, so a missing interface fails the test instead of yielding a null
    // pointer.
    for (const IMapObjectPtr& Obj : {IMapObjectPtr(NewMapObject<tObjArc>()), IMapObjectPtr(NewMapObject<tObjEllipse>())}) {
        auto& Shape = dynamic_cast<IObjArcShape&>(*Obj);
        Shape.SetDensity(c.set);
        EXPECT_EQ(Shape.GetDensity(), c.kept);
        RegisterGrfObjectClasses();
        // The factory knows only registered classes, so the registration above has to come first.
        // The copy starts out cleared, and its density can only come from the bytes.
        auto back = CreateMapObjectByKind(Obj->GetKind());
        LoadDescriptionOf(dynamic_cast<IGrfObject&>(*back), DescriptionSectionOf(dynamic_cast<IGrfObject&>(*Obj)));
        EXPECT_EQ(dynamic_cast<IObjArcShape&>(*back).GetDensity(), c.kept) << Obj->ClassName().toStdString();
    }
}
// The setter limits the value to 0 to 3600 before it is stored. 70000 would not fit 16 bits at
// all, and 3601 marks the first value that is cut.
INSTANTIATE_TEST_SUITE_P(Values, ArcDensity,
                         testing::Values(TDensityCase{"negative", -5, 0}, TDensityCase{"automatic", 0, 0},
                                         TDensityCase{"six", 6, 6}, TDensityCase{"top", 3600, 3600},
                                         TDensityCase{"above", 3601, 3600}, TDensityCase{"beyond16bits", 70000, 3600}));

TEST(ArcDensityStored, AStoredValueAboveTheTopReadsAsTheTop)
{
    auto o = NewMapObject<tObjArc>();
    // 65531 is the bit pattern of -5 in 16 bits. The field is read as unsigned, so it becomes
    // 3600, whereas SetDensity(-5) gives 0.
    LoadDescriptionOf(*o, U8(1) + PointField(0, 0) + UInt32Field(1000) + UInt32Field(1000) + DoubleField(0)
                              + DoubleField(0) + DoubleField(0) + U8(1) + U16(65531));
    EXPECT_EQ(o->GetDensity(), 3600);
}

TYPED_TEST(ArcShape, XmlKeepsTheShapeAndShowsTheAnglesInDegrees)
{
    auto o = this->New(Shape(12.5, 7.25, Pi / 2, Pi / 4, Pi, false, 90));
    const IXmlNodePtr Node = o->SaveToXML();
    const IXmlNodePtr Desc = Node->Find(QStringLiteral("description"));
    ASSERT_TRUE(Desc);
    // The description of a node is text for the reader, in degrees. The value that is loaded back
    // is in radians, as the comparisons below show.
    EXPECT_EQ(Desc->Find(QStringLiteral("rotation"))->Description(), QStringLiteral("90 °"));
    EXPECT_EQ(Desc->Find(QStringLiteral("start-angle"))->Description(), QStringLiteral("45 °"));
    EXPECT_EQ(Desc->Find(QStringLiteral("end-angle"))->Description(), QStringLiteral("180 °"));
    EXPECT_EQ(Desc->Find(QStringLiteral("axis-b"))->Caption(), QStringLiteral("poloosa B"));
    auto back = this->New();
    back->LoadFromXML(Node);
    const TArcDescription d = back->GetArcDescription();
    EXPECT_EQ(d.Origin, Centre);
    EXPECT_DOUBLE_EQ(d.AxisB, 12.5);
    EXPECT_DOUBLE_EQ(d.AxisA, 7.25);
    // Half of the third decimal is the largest rounding error: pi / 2 is kept as 1.571, about
    // 0.0002 off. The semi-axes here have few enough decimals to return unchanged.
    EXPECT_NEAR(d.Rotation, Pi / 2, 5e-4) << "three decimals";
    EXPECT_NEAR(d.StartAngle, Pi / 4, 5e-4);
    EXPECT_NEAR(d.EndAngle, Pi, 5e-4);
    EXPECT_FALSE(d.LockAxes);
    EXPECT_EQ(d.Density, 90);
}

TYPED_TEST(ArcShape, XmlValuesThatAreMissingTakeTheDefaults)
{
    auto o = this->New(Shape(5, 5, 1, 1, 1, false, 10));
    const IXmlNodePtr Node = o->SaveToXML();
    // A missing description node must leave the object alone, in contrast to missing values inside
    // an existing one, which are reset below.
    o->LoadDescriptionXML(Node->Find(QStringLiteral("nothing-here")));
    EXPECT_EQ(o->GetArcDescription(), Shape(5, 5, 1, 1, 1, false, 10)) << "nothing without a description";
    const IXmlNodePtr Desc = Node->Find(QStringLiteral("description"));
    // Only the semi-axis B left.
    for (const char* Name : {"origin", "axis-a", "rotation", "start-angle", "end-angle", "lock-axes", "density"})
        ASSERT_TRUE(Desc->Delete(QString::fromUtf8(Name))) << Name;
    // Loaded into the same object, whose old values are not defaults, so a value that was merely
    // skipped would show. The lock falls back to true, yet AxisA becomes 0 and not 5: loading does
    // not pull one semi-axis along with the other.
    o->LoadDescriptionXML(Node);
    TArcDescription Expected;
    Expected.AxisB = 5;
    EXPECT_EQ(o->GetArcDescription(), Expected);
}

TYPED_TEST(ArcShape, LockingTheAxesMakesACircleTurnedByTheRotation)
{
    auto o = this->New(Shape(4, 2, Pi / 2, 0.5, 1));
    // Both semi-axes take the mean, (4 + 2) / 2 = 3. A circle has no visible rotation, so the
    // angle is added to the start and the end instead, which keeps the arc's directions: 0.5
    // becomes 0.5 + pi / 2.
    o->SetLockAxes(true);
    const TArcDescription d = o->GetArcDescription();
    EXPECT_DOUBLE_EQ(d.AxisB, 3);
    EXPECT_DOUBLE_EQ(d.AxisA, 3);
    EXPECT_DOUBLE_EQ(d.StartAngle, 0.5 + Pi / 2);
    EXPECT_DOUBLE_EQ(d.EndAngle, 1 + Pi / 2);
    EXPECT_EQ(d.Rotation, 0);
    // Locked, each semi-axis sets both; unlocked only itself.
    o->SetAxisA(7);
    EXPECT_EQ(o->GetAxisB(), 7);
    // Unlocking alone changes no size. After it B can be 2 while A stays 7, and the focal distance
    // is sqrt(49 - 4), the root of 45.
    o->SetLockAxes(false);
    o->SetAxisB(2);
    EXPECT_EQ(o->GetAxisA(), 7);
    EXPECT_DOUBLE_EQ(o->GetFocus(), std::sqrt(45.0));
}

TYPED_TEST(ArcShape, AngleSettersNormalise)
{
    auto o = this->New();
    o->SetStartAngle(-Pi / 2);
    EXPECT_DOUBLE_EQ(o->GetStartAngle(), 3 * Pi / 2);
    // The setters bring an angle into the range from 0 up to, but not including, 2 pi. A value a
    // hair below the full turn snaps to exactly 0, which matters because the whole curve is
    // recognised by two zero angles.
    o->SetEndAngle(2 * Pi - 1e-9);
    EXPECT_EQ(o->GetEndAngle(), 0);
    o->SetRotation(5 * Pi);
    EXPECT_NEAR(o->GetRotation(), Pi, 1e-12);
}

// The curve's point counts by density and scale.
struct TCoordsCase
{
    // The expected count is that of all returned points, including the centre that closes an
    // ellipse's sector.
    const char* name;
    bool ellipse;
    TArcDescription shape;
    double pixel; // 0: no projection
    int count;
};
void PrintTo(const TCoordsCase& c, std::ostream* os) { *os << c.name; }
class ArcCoords : public testing::TestWithParam<TCoordsCase>
{
};
TEST_P(ArcCoords, CountsAndEnds)
{
    const TCoordsCase& c = GetParam();
    std::shared_ptr<IObjArcShape> o;
    if (c.ellipse)
        o = NewMapObject<tObjEllipse>();
    else
        o = NewMapObject<tObjArc>();
    o->SetArcDescription(c.shape);
    const TDynCoordFArray Points = c.pixel > 0 ? o->Coords(*PixelProjection(c.pixel)) : o->Coords();
    ASSERT_EQ(Points.size(), c.count);
    const double Start = c.shape.StartAngle, End = c.shape.EndAngle;
    // Only two exact zeros mean the whole curve. Its last point is then the first one again,
    // reached at 2 pi, so 120 points make 119 chords.
    const bool Whole = Start == 0 && End == 0;
    EXPECT_LT(Dist(Points.first(), o->Point(Start)), 1e-9);
    // A sector of an ellipse has its centre appended after the end point. With the two points of
    // ellipseQuarter6 there is no such closing point, so that case is checked like an open arc.
    const bool Closed = c.ellipse && !Whole && c.count >= 4;
    if (Closed) {
        EXPECT_EQ(Points.last(), c.shape.Origin) << "a sector closes through its centre";
        EXPECT_LT(Dist(Points[c.count - 2], o->Point(End)), 1e-9);
    } else {
        EXPECT_LT(Dist(Points.last(), o->Point(Whole ? 2 * Pi : End)), 1e-9);
    }
}
// A set density is shared out by the angle: 40 over a quarter gives 10 points, 6 gives 1.5 and so
// 2, and 6 over a half gives 3. An ellipse's sector adds one for the centre, hence 11. With
// density 0 the count is 120 without a projection, and otherwise follows the larger semi-axis: 20
// m gives 80 whichever of the two it is.
INSTANTIATE_TEST_SUITE_P(
    Table, ArcCoords,
    testing::Values(TCoordsCase{"arcWhole120", false, Shape(5, 8, 0.3, 0, 0), 0, 120},
                    TCoordsCase{"arcQuarterDensity6", false, Shape(5, 5, 0, 0, Pi / 2, true, 6), 0, 2},
                    TCoordsCase{"arcQuarterDensity40", false, Shape(5, 5, 0, 0, Pi / 2, true, 40), 0, 10},
                    TCoordsCase{"arcAuto20m", false, Shape(20, 10, 0, 0, 0), 0.1, 80},
                    TCoordsCase{"arcAuto2m", false, Shape(2, 1, 0, 0, 0), 0.1, 36},
                    TCoordsCase{"arcAuto1000m", false, Shape(1000, 10, 0, 0, 0), 0.1, 360},
                    TCoordsCase{"arcThroughZero", false, Shape(5, 5, 0, 3 * Pi / 2, Pi / 2, true, 6), 0, 3},
                    TCoordsCase{"ellipseWhole120", true, Shape(5, 8, 0.3, 0, 0), 0, 120},
                    TCoordsCase{"ellipseQuarter40", true, Shape(5, 5, 0, 0, Pi / 2, true, 40), 0, 11},
                    TCoordsCase{"ellipseQuarter6", true, Shape(5, 5, 0, 0, Pi / 2, true, 6), 0, 2},
                    TCoordsCase{"ellipseAuto20m", true, Shape(10, 20, 0, 0, 0), 0.1, 80}));

TEST(ArcCoordsThroughZero, TheArcRunsOverTheZeroAngle)
{
    auto o = NewMapObject<tObjArc>();
    // The start lies above the end, so the curve runs upward through 2 pi and covers half a turn.
    // The three points fall at 3 pi / 2, 0 and pi / 2, that is at -Y, +X and +Y from the centre.
    o->SetArcDescription(Shape(5, 5, 0, 3 * Pi / 2, Pi / 2, true, 6));
    const TDynCoordFArray Points = o->Coords();
    ASSERT_EQ(Points.size(), 3);
    // Parameter 0 lies along the own X axis.
    EXPECT_ARC_AT(Points[1], 1000, 2005);
    EXPECT_ARC_AT(Points[0], 995, 2000);
    EXPECT_ARC_AT(Points[2], 1005, 2000);
}

TYPED_TEST(ArcShape, FociLieOnTheMajorAxis)
{
    auto o = this->New(Shape(3, 5, 0, 0, 0));
    // The distance from the centre is sqrt(25 - 9) = 4. With A the larger the foci lie along X,
    // with B the larger along Y, and on a circle both fall into the centre.
    EXPECT_ARC_AT(o->F1(), 1000, 2004);
    EXPECT_ARC_AT(o->F2(), 1000, 1996);
    o->SetArcDescription(Shape(5, 3, 0, 0, 0));
    EXPECT_ARC_AT(o->F1(), 1004, 2000);
    EXPECT_ARC_AT(o->F2(), 996, 2000);
    o->SetArcDescription(Shape(6, 6, 1, 0, 0, true));
    EXPECT_ARC_AT(o->F1(), 1000, 2000);
    EXPECT_ARC_AT(o->F2(), 1000, 2000);
}

TYPED_TEST(ArcShape, ACircleThroughThreePoints)
{
    auto o = this->New(Shape(4, 2, 1, 0.5, 1.5));
    // The points define only the circle, here of radius 10 about Centre; they do not become the
    // ends of the arc. The old rotation goes into the angles as it does when locking, so the start
    // is 0.5 + 1 = 1.5.
    o->Circle3Points(TMapCoordF(1010, 2000), TMapCoordF(1000, 2010), TMapCoordF(990, 2000));
    const TArcDescription d = o->GetArcDescription();
    EXPECT_ARC_AT(d.Origin, 1000, 2000);
    EXPECT_NEAR(d.AxisB, 10, 1e-9);
    EXPECT_NEAR(d.AxisA, 10, 1e-9);
    EXPECT_TRUE(d.LockAxes);
    EXPECT_EQ(d.Rotation, 0);
    EXPECT_DOUBLE_EQ(d.StartAngle, 1.5);
}

TYPED_TEST(ArcShape, ThreePointsOnALineLeaveTheShapeAndAreLogged)
{
    karbo::test::LogCapture Log;
    const TArcDescription Before = Shape(4, 2, 1, 0.5, 1.5);
    auto o = this->New(Before);
    // The first call passes three points in a row, the second the same point twice. Neither
    // determines a circle, so each leaves one warning and the whole description as it was.
    o->Circle3Points(TMapCoordF(0, 0), TMapCoordF(10, 10), TMapCoordF(30, 30));
    o->Circle3Points(TMapCoordF(5, 5), TMapCoordF(5, 5), TMapCoordF(30, 30));
    EXPECT_EQ(o->GetArcDescription(), Before);
    const QStringList Lines = Log.Lines(mtWrn);
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_TRUE(Lines[0].startsWith(o->ClassName() + QStringLiteral(": Circle3Points"))) << Lines[0].toStdString();
}

TYPED_TEST(ArcShape, TheRectOfAWholeCircleIsItsSquare)
{
    auto o = this->New(Shape(5, 5, 0, 0, 0, true));
    // The default 119 chords have no vertex exactly at pi / 2 or pi. A box round those vertices
    // would fall short by up to 2 mm, far beyond the tolerance, so the full extent of the curve is
    // required here.
    const TMapRectF R = o->Rect(0);
    EXPECT_ARC_AT(R.P1, 995, 1995);
    EXPECT_ARC_AT(R.P2, 1005, 2005);
    // For a quarter the rectangle covers only the drawn part, from the centre's coordinates out to
    // the radius, and not the whole circle.
    o->SetArcDescription(Shape(5, 5, 0, 0, Pi / 2, true, 360));
    const TMapRectF Q = o->Rect(0);
    EXPECT_NEAR(Q.P1.Y, 1000, 1e-6);
    EXPECT_NEAR(Q.P1.X, 2000, 1e-6);
    EXPECT_NEAR(Q.P2.Y, 1005, 1e-6);
    EXPECT_NEAR(Q.P2.X, 2005, 1e-6);
}

TYPED_TEST(ArcShape, TransformationCarriesTheCurve)
{
    auto o = this->New(Shape(2, 4, 0.3, 0.2, 2.5, false, 36));
    const TMapCoordF From = o->Point(0.2), To = o->Point(2.5);
    TTransformation T;
    T.Rotation(Centre, 0.7);
    T.Move(100, -50);
    o->Transformation(T);
    const TArcDescription d = o->GetArcDescription();
    EXPECT_LT(Dist(d.Origin, T.T(Centre)), 1e-9);
    // The two semi-axes may come back in exchanged roles, with the rotation and angles to match.
    // The test therefore compares the larger and the smaller one, and the end points on the map,
    // not the raw fields.
    EXPECT_NEAR(std::max(d.AxisA, d.AxisB), 4, 1e-6);
    EXPECT_NEAR(std::min(d.AxisA, d.AxisB), 2, 1e-6);
    EXPECT_FALSE(d.LockAxes);
    EXPECT_LT(Dist(o->Point(d.StartAngle), T.T(From)), 1e-6);
    EXPECT_LT(Dist(o->Point(d.EndAngle), T.T(To)), 1e-6);
}

TYPED_TEST(ArcShape, AMirrorTurnsTheArcRound)
{
    auto o = this->New(Shape(2, 4, 0.3, 0.2, 2.5));
    const TMapCoordF From = o->Point(0.2), Mid = o->Point(1.35), To = o->Point(2.5);
    TTransformation T;
    // Scaling one direction by -1 reverses the sense of rotation. An arc always runs toward
    // growing angles, so the start and the end have to change places to describe the same curve.
    T.Zoom(Centre, 1, -1);
    o->Transformation(T);
    const TArcDescription d = o->GetArcDescription();
    // The image runs from the image of the old end to the image of the old
    // start, through the image of the old middle.
    EXPECT_LT(Dist(o->Point(d.StartAngle), T.T(To)), 1e-6);
    EXPECT_LT(Dist(o->Point(d.EndAngle), T.T(From)), 1e-6);
    double MidAngle = (d.StartAngle + d.EndAngle) / 2;
    // If the image runs over the zero angle, the plain mean lies on the opposite side. From 6 to
    // 2, for example, the mean is 4 but the middle of the arc is 4 + pi.
    if (d.EndAngle < d.StartAngle)
        MidAngle += Pi;
    EXPECT_LT(Dist(o->Point(MidAngle), T.T(Mid)), 1e-6);
}

TYPED_TEST(ArcShape, AMovedCircleStaysLocked)
{
    auto o = this->New(Shape(3, 3, 0, 1, 2, true));
    TTransformation T;
    T.Move(5, 5);
    o->Transformation(T);
    // Moving keeps a circle a circle, so the lock must not be dropped the way it stays off for the
    // ellipse above.
    EXPECT_TRUE(o->GetLockAxes());
    EXPECT_ARC_AT(o->GetOrigin(), 1005, 2005);
}

TYPED_TEST(ArcShape, TheArcKindsReadAndWriteTheFields)
{
    auto o = this->New(Shape(4, 2, 1, 0.5, 1.5, true));
    const TGrfAttrKinds Kinds = o->GetAttrKinds();
    // The loop relies on the arc kinds being consecutive in the enumeration; a kind inserted
    // between them would be demanded of both classes.
    for (int k = akArcAxisB; k <= akArcEndAngle; ++k)
        EXPECT_TRUE(Kinds.Contains(TGrfAttrKind(k))) << k;
    EXPECT_TRUE(Kinds.Contains(akLineDashCap));
    EXPECT_TRUE(Kinds.Contains(akCrossOutKind));
    EXPECT_FALSE(Kinds.Contains(akLabelSymbolRotation));
    EXPECT_EQ(o->GetAttributeByKind(akArcAxisA).toDouble(), 2);
    EXPECT_EQ(o->GetAttributeByKind(akArcStartAngle).toDouble(), 0.5);
    // Written directly: the lock does not pull the other semi-axis along.
    o->SetAttributeByKind(akArcAxisB, QStringLiteral("7.25"));
    EXPECT_EQ(o->GetAxisB(), 7.25);
    EXPECT_EQ(o->GetAxisA(), 2);
    o->SetAttributeByKind(akArcEndAngle, QStringLiteral("9"));
    // 9 is more than a full turn. SetEndAngle would bring it into range, but the access by kind
    // stores the number as it is.
    EXPECT_EQ(o->GetEndAngle(), 9) << "no normalising";
    o->SetAttributeByKind(akArcRotation, QStringLiteral("nic"));
    EXPECT_EQ(o->GetRotation(), 1) << "unreadable text keeps the value";
    o->SetAttributeByKind(akLineColor, 3);
    EXPECT_EQ(o->GetAttributeByKind(akLineColor).toInt(), 3);
}

TYPED_TEST(ArcShape, AssignCopiesTheShapeAsItIs)
{
    // The angles exceed 2 pi and the semi-axes differ in spite of the lock. Any detour through the
    // setters would change these values, so equality proves a plain copy.
    auto o = this->New(Shape(4, 2, 9, 8, 7, true, 55));
    auto c = this->New();
    c->Assign(*o);
    EXPECT_EQ(c->GetArcDescription(), o->GetArcDescription());
    // A line offers no arc shape, and assigning from it throws instead of copying just the common
    // part.
    auto Line = NewMapObject<TObjLine>();
    EXPECT_THROW(c->Assign(*Line), EIntfCastError);
}

TEST(ArcFactory, KindsNineAndFiveMakeArcsAndEllipses)
{
    RegisterGrfObjectClasses();
    const IMapObjectPtr Arc = CreateMapObjectByKind(9);
    const IMapObjectPtr Ellipse = CreateMapObjectByKind(5);
    ASSERT_TRUE(Arc && Ellipse);
    EXPECT_EQ(Arc->ClassName(), QStringLiteral("tObjArc"));
    EXPECT_EQ(Arc->GetKind(), 9);
    EXPECT_EQ(Ellipse->ClassName(), QStringLiteral("tObjEllipse"));
    EXPECT_EQ(Ellipse->GetKind(), 5);
}

// ---- the arc's own -------------------------------------------------------------------

std::shared_ptr<tObjArc> NewArc(const TArcDescription& D)
{
    auto o = NewMapObject<tObjArc>();
    o->SetArcDescription(D);
    return o;
}

TEST(ObjArc, ItsKindsHaveNoCaps)
{
    const TGrfAttrKinds Kinds = NewMapObject<tObjArc>()->GetAttrKinds();
    // Relies on the cap kinds of both ends being consecutive. The dash cap is outside this range
    // and stays available for arcs.
    for (int k = akLineStartCapStyle; k <= akLineEndCapShift; ++k)
        EXPECT_FALSE(Kinds.Contains(TGrfAttrKind(k))) << k;
    EXPECT_TRUE(Kinds.Contains(akLineCustomTextAdaptation));
    EXPECT_FALSE(Kinds.Contains(akFillingMode));
}

TEST(ObjArc, LengthIsTheLengthOfItsPoints)
{
    // The length is summed over chords, so it depends on the density. At 3600 it is about 0.00001
    // m short of the circumference; the default 120 points would be some 0.007 m short and miss
    // the tolerance.
    auto o = NewArc(Shape(10, 10, 0, 0, 0, true, 3600));
    EXPECT_NEAR(o->LineLength(), 2 * Pi * 10, 1e-3);
    o->SetArcDescription(Shape(10, 10, 0, 0, Pi / 2, true, 3600));
    EXPECT_NEAR(o->LineLength(), Pi * 5, 1e-3);
}

TEST(ObjArc, InAreaIsTheShareOfItsLengthInside)
{
    auto o = NewArc(Shape(10, 10, 0, 0, 0, true, 360));
    // The half plane X >= 2000 near the circle.
    const TLines Half{{TMapCoordF(980, 2000), TMapCoordF(980, 2020), TMapCoordF(1020, 2020), TMapCoordF(1020, 2000)}};
    EXPECT_NEAR(o->InArea(Half), 0.5, 2e-3);
    // An arc of zero size has no length to take a share of, and the answer is 0, not the result of
    // a division by zero.
    EXPECT_EQ(NewArc(Shape(0, 0, 0, 0, 0))->InArea(Half), 0);
}

TEST(ObjArc, OverlapWithItselfIsWholeAndWithAnotherCentreNone)
{
    auto o = NewArc(Shape(10, 10, 0, 0.5, 3, true, 180));
    EXPECT_NEAR(o->Overlap(*o), 1, 1e-9);
    auto Moved = NewArc(Shape(10, 10, 0, 0.5, 3, true, 180));
    // The two circles still cross after a shift of one metre, but without a common centre they
    // share no stretch, and the result is exactly 0.
    Moved->SetOrigin(TMapCoordF(1000, 2001));
    EXPECT_EQ(o->Overlap(*Moved), 0);
    // Half the curve shared: the other runs on from the middle.
    auto Half = NewArc(Shape(10, 10, 0, 1.75, 4.5, true, 180));
    // The common stretch from 1.75 to 3 is 1.25 of this arc's 2.5 rad. The share is taken of the
    // object asked: measured by the other's 2.75 rad it would be about 0.45, outside the
    // tolerance.
    EXPECT_NEAR(o->Overlap(*Half), 0.5, 0.03);
    auto Line = NewMapObject<TObjLine>();
    EXPECT_THROW(o->Overlap(*Line), EIntfCastError);
}

TEST(ObjArc, AsLineTakesPointsLayerTableAndDisplayOnly)
{
    auto o = NewArc(Shape(10, 6, 0.4, 0.5, 3, false, 72));
    o->SetIdt(TGrfIdt::Make(9, 4, 5, 6));
    o->SetLayerType(ltSgf);
    o->SetTable(TIdaFullName::Make(QStringLiteral("db"), QStringLiteral("tab"), QString()));
    o->SetLineColor(3);
    o->SetLineWidth({2, muPixel});
    o->SetLabelText(0, QStringLiteral("popis"));
    const IObjLinePtr Line = o->AsLine();
    ASSERT_EQ(Line->GetElementCount(), 1);
    // The line is the same polyline that Coords gives, compared exactly. The overload with a
    // projection uses the points of that scale instead.
    EXPECT_EQ(Line->GetElement(0), o->Coords());
    EXPECT_EQ(Line->GetLayerType(), ltSgf);
    EXPECT_EQ(Line->GetTable().TableName, QStringLiteral("tab"));
    EXPECT_TRUE(SameLineDisplay(Line->GetDisplay(), o->GetDisplay()));
    EXPECT_EQ(Line->GetKind(), 2);
    // The arc's level is 4, so a 0 here shows that its identifier is not carried over. Its label
    // is left behind too.
    EXPECT_EQ(Line->GetLevel(), 0);
    EXPECT_TRUE(Line->GetLabelText(0).isEmpty());
    const IObjLinePtr Scaled = o->AsLine(*PixelProjection(0.01));
    EXPECT_EQ(Scaled->GetElement(0), o->Coords(*PixelProjection(0.01)));
}

TEST(ObjArc, AsPileElementsGivesOnePileArc)
{
    auto o = NewArc(Shape(12.5, 6, 0.4, 0.5, 3, false, 72));
    o->SetIdt(TGrfIdt::Make(9, 4, 5, 6));
    o->SetLineDashStyle(dsDash);
    o->SetLineWidth({0.5, muMeter});
    o->SetLineColor(2);
    o->SetLineOpacity(128);
    const TPileElements Piles = o->AsPileElements();
    ASSERT_EQ(Piles.size(), 1);
    // The pointer is borrowed from Piles, which has to live as long as Arc is used.
    const auto* Arc = dynamic_cast<const IPileArc*>(Piles[0].get());
    ASSERT_TRUE(Arc);
    // The level comes from the arc's identifier, while the sizes and angles pass over unrounded,
    // unlike in the stored record.
    EXPECT_EQ(Arc->GetLevel(), 4);
    EXPECT_EQ(Arc->GetOrigin(), Centre);
    EXPECT_EQ(Arc->GetAxisB(), 12.5);
    EXPECT_EQ(Arc->GetAxisA(), 6);
    EXPECT_EQ(Arc->GetRotation(), 0.4);
    EXPECT_EQ(Arc->GetStartAngle(), 0.5);
    EXPECT_EQ(Arc->GetEndAngle(), 3);
    EXPECT_EQ(Arc->GetDashStyle(), dsDash);
    EXPECT_EQ(Arc->GetWidth(), (TMapSize{0.5, muMeter}));
    EXPECT_EQ(Arc->GetColor(), 2);
    EXPECT_EQ(Arc->GetOpacity(), 128);
}

TEST(ObjArc, InfoDescriptionLines)
{
    auto o = NewMapObject<TInfoArc>();
    o->SetArcDescription(Shape(12.3456, 7.8, Pi / 2, Pi / 4, Pi, false, 40));
    QStringList Info;
    o->InfoDescription(Info);
    ASSERT_EQ(Info.size(), 9);
    // The length depends on the vertices, so only the frame of its text is checked here; the exact
    // figure is checked on the circle below.
    EXPECT_TRUE(Info[0].startsWith(QStringLiteral("Délka: ")) && Info[0].endsWith(QStringLiteral(" m")));
    // Lengths have a decimal comma and at most three decimals, without trailing zeros: 12.3456
    // reads 12,346 and 7.8 reads 7,8.
    EXPECT_EQ(Info.mid(1), (QStringList{QStringLiteral("Střed: ") + o->CoordText(Centre),
                                        QStringLiteral("Poloosa B: 12,346 m"), QStringLiteral("Poloosa A: 7,8 m"),
                                        QStringLiteral("Natočení: 90 °"), QStringLiteral("Počáteční úhel: 45 °"),
                                        QStringLiteral("Koncový úhel: 180 °"), QStringLiteral("Zámek os: ne (elipsa)"),
                                        QStringLiteral("Hustota: 40 vrcholů/360°")}));
    // With automatic density and no projection the length is 238 * sin(pi / 119), about 6.2825 m,
    // against 6.2832 m for the true circle. Three decimals are enough to tell them apart, so the
    // text must report the length of the polyline.
    o->SetArcDescription(Shape(1, 1, 0, 0, 0, true, 0));
    Info.clear();
    o->InfoDescription(Info);
    // 119 chords round a circle of a metre.
    EXPECT_EQ(Info[0], QString(QStringLiteral("Délka: ") + Decimals3(2 * 119 * std::sin(Pi / 119)) + QStringLiteral(" m")));
    EXPECT_EQ(Info[7], QStringLiteral("Zámek os: ano (kružnice)"));
    EXPECT_EQ(Info[8], QStringLiteral("Hustota: automaticky"));
}

#undef EXPECT_ARC_AT

} // namespace

} // namespace objarctest
