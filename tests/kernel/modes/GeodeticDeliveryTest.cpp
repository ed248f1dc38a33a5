// The geodetic mode over the real line edit mode (see EditLineWorld.h): the
// constructed point reaches the line as its new vertex through the line
// mode's own snapping, recorded under the line mode's snap caption.
#include "EditLineWorld.h"

#include "kernel/display/OmGeodetic.h"

#include <gtest/gtest.h>

namespace geodeticdeliverytest {

using namespace editlineworld;

QString u(const char* Text) { return QString::fromUtf8(Text); }

// Each test gets the geodetic mode's creator registered on top of the line world. Tests open the
// line first and only then call Constructed().
class GeodeticOverLine : public LineMode
{
public:
    void SetUp() override
    {
        LineMode::SetUp();
        RegisterGeodeticModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omGeodetic)}};
        // A fatal failure here makes gtest skip the test body, so no test runs without the
        // creator.
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMGeodetic"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        // The creator is set by name outside the fixture's own members, so it is overwritten with
        // null here rather than left for later tests.
        RegisterClassCreator(QStringLiteral("TOMGeodetic"), nullptr);
        LineMode::TearDown();
    }
    // The station 30 and offset 5 from A along A->B, typed in.
    std::shared_ptr<TOMGeodetic> Constructed()
    {
        // Yields null if the running mode is not a TOMGeodetic; callers assert on that before
        // using it.
        Omd->ModeActivate(omGeodetic, dbaNone);
        auto g = std::dynamic_pointer_cast<TOMGeodetic>(Omd->GetRunningMode(omGeodetic));
        if (!g)
            return nullptr;
        g->SetGeodeticMode(gmVerticalLine);
        // A and B differ only in X, by 100, so station 30 falls at X 2030 and offset 5 moves Y
        // five units off 1000.
        g->SnapTo(Win(), {1000, 2000}, stPrecissionInput, TSnapInfo());
        g->SnapTo(Win(), {1000, 2100}, stPrecissionInput, TSnapInfo());
        g->SetRA(30);
        g->SetRB(5);
        return g;
    }
};

TEST_F(GeodeticOverLine, TheLineModeTakesGeodeticPoints)
{
    const auto line = LineWith({TDynCoordFArray{{1010, 2010}, {1020, 2020}}});
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->CanSnap().Contains(stGeodetic));
}

TEST_F(GeodeticOverLine, TheDispatchersAcceptHandsTheSolutionToTheLineAsANewVertex)
{
    const auto line = LineWith({TDynCoordFArray{{1010, 2010}, {1020, 2020}}});
    const auto g = Constructed();
    ASSERT_NE(g, nullptr);
    // Copied before the accept, which ends the geodetic mode.
    const TMapCoordF solution = g->GetSolution();
    ASSERT_FALSE(solution.IsNull());
    ASSERT_TRUE(Omd->CanAccept());
    Omd->Accept();
    EXPECT_FALSE(Omd->GetIsRunning(omGeodetic));
    const TLines elements = Line(line)->GetElements();
    ASSERT_EQ(elements.size(), 1);
    // Two starting vertices plus the new one, appended at index 2; the caption counts from one,
    // hence point 3 of element 1.
    ASSERT_EQ(elements[0].size(), 3);
    EXPECT_NEAR(elements[0][2].Y, solution.Y, 1e-6);
    EXPECT_NEAR(elements[0][2].X, solution.X, 1e-6);
    EXPECT_EQ(line->UndoCaption(), u("v prvku č. 1 přichytit nový bod č. 3"));
}

TEST_F(GeodeticOverLine, WithoutAnActiveWindowTheLineGetsNothing)
{
    const auto line = LineWith({TDynCoordFArray{{1010, 2010}, {1020, 2020}}});
    const auto g = Constructed();
    ASSERT_NE(g, nullptr);
    // Cleared only after the construction is complete, so the missing window is all that differs.
    // Accept is then called on the mode directly, not through the dispatcher.
    Gui->Windows->HasActive = false;
    g->Accept();
    EXPECT_EQ(Line(line)->GetElements()[0].size(), 2);
}

} // namespace geodeticdeliverytest
