// The move of one object by the alignment rules: three boxes in the
// alignment frame, each rule's shift of each box worked out by hand from
// their edges; the same boxes in a frame turned by 30 degrees move along the
// turned axes; one object stays where a distributing rule would put it.
#include "TestObjects.h"

#include "kernel/base/RotatedRect.h"
#include "kernel/objects/GrfAlign.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <ostream>

namespace grfaligntest {

namespace {

// A box whose outline is its rectangle: Y from Right to Left (Y grows to
// the left), X from Top to Bottom (X grows downwards).
class TBox : public TTestObj<1>
{
public:
    QString ClassName() const override { return QStringLiteral("TBox"); }
    static std::shared_ptr<TBox> Make(double Right, double Left, double Top, double Bottom,
                                      const TTransformation& Frame = TTransformation())
    {
        auto b = NewMapObject<TBox>();
        for (const TMapCoordF& p : {TMapCoordF(Right, Top), TMapCoordF(Left, Top), TMapCoordF(Left, Bottom),
                                    TMapCoordF(Right, Bottom), TMapCoordF(Right, Top)})
            b->Corners << Frame.T(p);
        return b;
    }
    TLines BasicContour() override { return {Corners}; }
    void Transformation(const TTransformation& Tran) override
    {
        TTestObj<1>::Transformation(Tran);
        for (TMapCoordF& c : Corners)
            c = Tran.T(c);
    }
    void Assign(const IMapObject& Source) override
    {
        TTestObj<1>::Assign(Source);
        if (auto* b = dynamic_cast<const TBox*>(&Source))
            Corners = b->Corners;
    }
    TDynCoordFArray Corners;

protected:
    IMapObjectPtr NewInstance() const override { return NewMapObject<TBox>(); }
};

// First A: Y 0..10, X 0..4; middle B: Y 13..17, X 10..20; last C: Y 30..40,
// X 5..7. Left edges 10, 17, 40; right edges 0, 13, 30; tops 0, 10, 5;
// bottoms 4, 20, 7.
constexpr std::array<std::array<double, 4>, 3> Boxes = {
    {{0, 10, 0, 4}, {13, 17, 10, 20}, {30, 40, 5, 7}}};

struct TAlignCase
{
    const char* Name;
    TGrfHorzAlign Horz;
    TGrfVertAlign Vert;
    // The shift of each box along Y and along X of the frame.
    std::array<TMapCoordF, 3> Shift;
};

void PrintTo(const TAlignCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

const TAlignCase AlignCases[] = {
    {"AlignLeft", haAlignLeft, vaNone, {TMapCoordF(30, 0), TMapCoordF(23, 0), TMapCoordF(0, 0)}},
    {"AlignHorzCenter", haAlignCenter, vaNone, {TMapCoordF(30, 0), TMapCoordF(20, 0), TMapCoordF(0, 0)}},
    {"AlignRight", haAlignRight, vaNone, {TMapCoordF(30, 0), TMapCoordF(17, 0), TMapCoordF(0, 0)}},
    {"ArrangeLeft", haArrangeLeft, vaNone, {TMapCoordF(0, 0), TMapCoordF(8, 0), TMapCoordF(0, 0)}},
    {"ArrangeHorzCenter", haArrangeCenter, vaNone, {TMapCoordF(0, 0), TMapCoordF(5, 0), TMapCoordF(0, 0)}},
    {"ArrangeRight", haArrangeRight, vaNone, {TMapCoordF(0, 0), TMapCoordF(2, 0), TMapCoordF(0, 0)}},
    {"AlignTop", haNone, vaAlignTop, {TMapCoordF(0, 5), TMapCoordF(0, -5), TMapCoordF(0, 0)}},
    {"AlignVertCenter", haNone, vaAlignCenter, {TMapCoordF(0, 4), TMapCoordF(0, -9), TMapCoordF(0, 0)}},
    {"AlignBottom", haNone, vaAlignBottom, {TMapCoordF(0, 3), TMapCoordF(0, -13), TMapCoordF(0, 0)}},
    {"ArrangeTop", haNone, vaArrangeTop, {TMapCoordF(0, 0), TMapCoordF(0, -7.5), TMapCoordF(0, 0)}},
    {"ArrangeVertCenter", haNone, vaArrangeCenter, {TMapCoordF(0, 0), TMapCoordF(0, -11), TMapCoordF(0, 0)}},
    {"ArrangeBottom", haNone, vaArrangeBottom, {TMapCoordF(0, 0), TMapCoordF(0, -14.5), TMapCoordF(0, 0)}},
    {"ArrangeLeftAndAlignTop", haArrangeLeft, vaAlignTop, {TMapCoordF(0, 5), TMapCoordF(8, -5), TMapCoordF(0, 0)}},
    {"NoRule", haNone, vaNone, {TMapCoordF(0, 0), TMapCoordF(0, 0), TMapCoordF(0, 0)}},
};

// The boxes placed by Frame, and the alignment record around them at the
// frame's angle.
struct TScene
{
    std::array<std::shared_ptr<TBox>, 3> Box;
    TGrfAlign Align;
};

TScene Scene(const TAlignCase& Case, const TTransformation& Frame, float Angle)
{
    TScene s;
    TLines all;
    for (size_t i = 0; i < 3; ++i) {
        const auto& b = Boxes[i];
        s.Box[i] = TBox::Make(b[0], b[1], b[2], b[3], Frame);
        all << s.Box[i]->Corners;
    }
    s.Align.HorzAlign = Case.Horz;
    s.Align.VertAlign = Case.Vert;
    s.Align.Rect = LinesRect(all, Angle);
    s.Align.RectFirst = LinesRect({s.Box[0]->Corners}, Angle);
    s.Align.RectLast = LinesRect({s.Box[2]->Corners}, Angle);
    return s;
}

class AlignTransformation : public ::testing::TestWithParam<TAlignCase>
{
};

TEST_P(AlignTransformation, MovesEachBoxByItsShiftInTheUprightFrame)
{
    const TAlignCase& c = GetParam();
    TScene s = Scene(c, TTransformation(), 0);
    for (int i = 0; i < 3; ++i) {
        const TDynCoordFArray before = s.Box[size_t(i)]->Corners;
        const TTransformation t =
            CalcAlignTransformation(*s.Box[size_t(i)], s.Align, i, 3, nullptr, TGrfDrawCfg());
        for (int k = 0; k < before.size(); ++k) {
            const TMapCoordF moved = t.T(before[k]);
            EXPECT_NEAR(moved.Y, before[k].Y + c.Shift[size_t(i)].Y, 1e-9) << "box " << i << " corner " << k;
            EXPECT_NEAR(moved.X, before[k].X + c.Shift[size_t(i)].X, 1e-9) << "box " << i << " corner " << k;
        }
    }
}

TEST_P(AlignTransformation, InAFrameTurnedBy30DegreesTheShiftsRunAlongTheTurnedAxes)
{
    const TAlignCase& c = GetParam();
    const double angle = -30 * std::numbers::pi / 180;
    // The boxes are placed by the turn and a move; the inverse brings the
    // moved boxes back upright, where the shifts are read.
    TTransformation frame;
    frame.Rotation(TMapCoordF(), angle);
    frame.Move(500, 700);
    TTransformation back = frame;
    back.Inversion();
    TScene s = Scene(c, frame, float(angle));
    for (int i = 0; i < 3; ++i) {
        const auto& b = Boxes[size_t(i)];
        const TTransformation t =
            CalcAlignTransformation(*s.Box[size_t(i)], s.Align, i, 3, nullptr, TGrfDrawCfg());
        // The right-top corner of the box, moved and seen upright again.
        const TMapCoordF moved = back.T(t.T(frame.T(TMapCoordF(b[0], b[2]))));
        EXPECT_NEAR(moved.Y, b[0] + c.Shift[size_t(i)].Y, 1e-6) << "box " << i;
        EXPECT_NEAR(moved.X, b[2] + c.Shift[size_t(i)].X, 1e-6) << "box " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, AlignTransformation, ::testing::ValuesIn(AlignCases),
                         [](const ::testing::TestParamInfo<TAlignCase>& Info) { return std::string(Info.param.Name); });

TEST(AlignTransformationOfOne, TheDistributingRulesLeaveASingleObjectInPlace)
{
    const auto box = TBox::Make(13, 17, 10, 20);
    TGrfAlign align;
    align.HorzAlign = haArrangeCenter;
    align.VertAlign = vaArrangeBottom;
    align.Rect = align.RectFirst = align.RectLast = LinesRect({box->Corners}, 0);
    const TTransformation t = CalcAlignTransformation(*box, align, 0, 1, nullptr, TGrfDrawCfg());
    for (const TMapCoordF& p : box->Corners) {
        EXPECT_NEAR(t.T(p).Y, p.Y, 1e-12);
        EXPECT_NEAR(t.T(p).X, p.X, 1e-12);
    }
}

TEST(AlignTransformationOfOne, AnAligningRuleTakesASingleObjectToTheLastRectangle)
{
    // The layer hands over the same first and last rectangle for one object;
    // a last rectangle elsewhere shows that the rule measures from it.
    const auto box = TBox::Make(0, 10, 0, 4);
    TGrfAlign align;
    align.HorzAlign = haAlignLeft;
    align.Rect = LinesRect({box->Corners}, 0);
    align.RectFirst = align.Rect;
    align.RectLast = TMapRectF{TMapCoordF(20, 0), TMapCoordF(25, 4), 0};
    const TTransformation t = CalcAlignTransformation(*box, align, 0, 1, nullptr, TGrfDrawCfg());
    EXPECT_NEAR(t.T(TMapCoordF(10, 0)).Y, 25, 1e-12);
    EXPECT_NEAR(t.T(TMapCoordF(10, 0)).X, 0, 1e-12);
}

} // namespace

} // namespace grfaligntest
