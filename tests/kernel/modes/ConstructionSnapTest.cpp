// The intersection construction as the program runs it: the real snapping
// manager over the real line edit mode (see EditLineWorld.h) with two
// segments drawn in the active window; right-button picks through the
// dispatcher start the construction and give the crossing to the line as
// its new vertex.
#include "EditLineWorld.h"

#include "kernel/base/Geometry.h"
#include "kernel/display/OmConstruction.h"
#include "kernel/display/SnapMgr.h"

#include <gtest/gtest.h>

namespace constructionsnaptest {

using namespace editlineworld;

QString u(const char* Text) { return QString::fromUtf8(Text); }

TDynCoordIArray Segment(const TMapCoordF& A, const TMapCoordF& B) { return {CoordFToI(A), CoordFToI(B)}; }

class IntersectionOverLine : public LineMode
{
public:
    void SetUp() override
    {
        LineMode::SetUp();
        RegisterConstructionModeClasses();
        for (const char* name : {"TOMIntersection", "TOMInterpolation"}) {
            QVariantMap params;
            ASSERT_TRUE(RunClassCreator(QLatin1String(name), params, QStringLiteral("test")));
        }
        Map->SetSnap(Snap);
        const TWinID id = Win()->GetWinID();
        const auto add = [&](int Number, const TMapCoordF& A, const TMapCoordF& B) {
            // Outlines of no layer: the snapping takes them whatever the
            // layers show.
            Snap->ObjectAdd(id, TSnapInfo{ltNone, QStringLiteral("Lines"), TGrfIdt::Make(2, 1, 0, Number), A});
            Snap->OutlineAdd(id, Segment(A, B), false);
        };
        // Along X at Y 1030, across it at X 2050, and one parallel to the first.
        add(1, {1030, 2000}, {1030, 2100});
        add(2, {1000, 2050}, {1060, 2050});
        add(3, {1045, 2000}, {1045, 2100});
    }
    void TearDown() override
    {
        Map->SetSnap(nullptr);
        RegisterClassCreator(QStringLiteral("TOMIntersection"), nullptr);
        RegisterClassCreator(QStringLiteral("TOMInterpolation"), nullptr);
        LineMode::TearDown();
    }
    void RightPick(const TMapCoordF& P)
    {
        Omd->PointingDeviceDown(Win(), P, Qt::RightButton, TShiftState{{}, Qt::RightButton});
    }
    std::shared_ptr<TSnapMgr> Snap = std::make_shared<TSnapMgr>();
};

TEST_F(IntersectionOverLine, TwoPickedSegmentsGiveTheLineTheirCrossing)
{
    const auto line = LineWith({TDynCoordFArray{{1010, 2010}, {1020, 2020}}});
    ASSERT_NE(line, nullptr);
    Snap->SetSnapOnce(smIntersection);
    RightPick({1030.5, 2030});
    ASSERT_EQ(Omd->ActiveMode(), omIntersection);
    EXPECT_TRUE(Kinded->Form.Status.contains(u("Konstrukce průsečíku - zadej druhou úsečku")));
    EXPECT_EQ(Line(line)->GetElements()[0].size(), 2);
    // A parallel segment gives nothing and the construction stays.
    RightPick({1045.5, 2030});
    EXPECT_EQ(Omd->ActiveMode(), omIntersection);
    EXPECT_EQ(Line(line)->GetElements()[0].size(), 2);
    RightPick({1040, 2050.5});
    EXPECT_FALSE(Omd->GetIsRunning(omIntersection));
    const TLines elements = Line(line)->GetElements();
    ASSERT_EQ(elements[0].size(), 3);
    EXPECT_NEAR(elements[0][2].Y, 1030, 1e-6);
    EXPECT_NEAR(elements[0][2].X, 2050, 1e-6);
}

} // namespace constructionsnaptest
