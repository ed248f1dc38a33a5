// The definition editor's window, offscreen: the search for objects on an
// off-screen picture (a point or a rectangle by the drag's size, the upper
// object first), wheel notches and a middle-button drag sent as real events
// and applied as one view change a second after the last of them (the
// clock pinned), the grid that is too dense to draw or to snap to, a line
// definition showing one section, and the status texts.
#include "ObjDefEditorFixture.h"

#include "kernel/base/DateTime.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/ObjDefTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ostream>

namespace objdefdrawtest {

namespace {

using karbo::test::TObjDefEditorTest;

// Shared helpers for the editor tests: View fixes the pixel size, Pixel and At convert between map
// and picture positions, PinnedClock stops time and Wheel sends notches. A test calls View before
// using Pixel or At, since both depend on the projection it sets up.
class ObjDefDraw : public TObjDefEditorTest
{
protected:
    // The window shows the origin in its centre at MetresPerPixel.
    static IMapProjectionPtr View(TObjDefDlg& D, double MetresPerPixel)
    {
        // The projection belongs to the window and is changed in place, so the returned pointer
        // shows later view changes too; the wheel tests read the new scale through it.
        const IMapProjectionPtr pr = D.Window().GetProjection();
        // One pixel is 0.0254 / dpi metres wide on the screen, so the scale is the wanted metres
        // per pixel divided by that. At 96 dpi and 0.1 m per pixel it comes to 0.1 * 96 / 0.0254,
        // about 378.
        pr->SetProjection(pr->ClientDpi(), DefOrigin, MetresPerPixel * pr->ClientDpi() / 0.0254, 0);
        EXPECT_NEAR(pr->OnePixelSize(), MetresPerPixel, MetresPerPixel * 1e-9);
        D.Window().RedrawMap();
        return pr;
    }

    // The time stands still until a test calls Advance, so the one-second wait can be checked to
    // the millisecond. The shared pointer lets a test install the clock through TScopedClock and
    // still move it afterwards.
    static std::shared_ptr<TFixedClock> PinnedClock()
    {
        return std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
    }

    static QPointF Pixel(const IMapProjection& Pr, const TMapCoordF& P)
    {
        const TPointF p = Pr.TransformR2WF(P);
        return {p.X, p.Y};
    }

    // The casts are required: Qt's coordinates are normally doubles, and brace initialisation
    // refuses to narrow them to float.
    static TMapCoordF At(const IMapProjection& Pr, const QPointF& P)
    {
        return Pr.TransformWF2R(TPointF{float(P.x()), float(P.y())});
    }

    static void Wheel(QWidget* W, const QPointF& Pos, int Delta)
    {
        // The pixel delta stays empty and only the vertical angle delta is set, as with an
        // ordinary wheel. In Qt's units 120 is one notch.
        QWheelEvent e(Pos, W->mapToGlobal(Pos), QPoint(), QPoint(0, Delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // sendEvent delivers at once, so the event may live on the stack and its effect can be
        // checked on the next line.
        QApplication::sendEvent(W, &e);
    }

};

// ---- the object search ----------------------------------------------------------------------------

struct TSearchCase
{
    const char* Name;
    // Signed: a positive drag leads further from the line, a negative one back towards it and
    // across.
    double Drag; // pixels away from the line, after a press 4 pixels from it
    bool Found;
};

// GoogleTest finds this through the parameter's namespace and prints the case name in failures
// instead of the raw bytes.
void PrintTo(const TSearchCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefDrawSearch : public ObjDefDraw, public testing::WithParamInterface<TSearchCase>
{
};

// A drag of 3 pixels ends 7 from the line, yet still counts as a point search at the press, which
// is near enough to hit. A drag of 4 becomes a rectangle from 4 to 8 pixels beside the line and
// misses it. A drag of -8 gives a rectangle from 4 pixels on one side to 4 on the other, so it
// crosses the line.
TEST_P(ObjDefDrawSearch, UpToThreePixelsIsAPointSearchBeyondARectangle)
{
    const TSearchCase& c = GetParam();
    auto def = defsamples::Point(2, QStringLiteral("Čára"));
    // The sample's own objects are dropped, so the line added next has index 0 and nothing else
    // can be found.
    def->SetObjectCount(0);
    def->ObjectAdd(deftest::FrameLine({{-5, 0}, {5, 0}}));
    TObjDefDlg& d = OpenEditor(134, def);
    const IMapProjectionPtr pr = View(d, 0.1);
    // A press 4 pixels beside the line lies within the pointing sensitivity.
    ASSERT_GT(SensitivityGridPixels(Map->GetOMD()->Sensitivity()), 4);
    const QPointF onLine = Pixel(*pr, DefOrigin);
    const QPointF press = onLine + QPointF(0, 4);
    const QPointF release = press + QPointF(0, c.Drag);
    const QList<int> found = d.FindObjects(At(*pr, press), At(*pr, release));
    EXPECT_EQ(found, c.Found ? QList<int>{0} : QList<int>{});
}

// The last argument makes the case name part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Drags, ObjDefDrawSearch,
                         testing::Values(TSearchCase{"NoDrag", 0, true}, TSearchCase{"ThreePixels", 3, true},
                                         TSearchCase{"FourPixels", 4, false}, TSearchCase{"FourPixelsBack", -8, true}),
                         [](const testing::TestParamInfo<TSearchCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefDraw, OverlappingObjectsAreFoundTheUpperFirst)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    View(d, 0.1);
    // Later objects lie above earlier ones, so the higher index comes first. QuickInfo reports
    // just one object and must agree with the head of this list.
    EXPECT_EQ(d.FindObjects(DefOrigin, DefOrigin), (QList<int>{1, 0}));
    EXPECT_EQ(d.Window().QuickInfo(DefOrigin, {}).Idt.Number, 1);
    // A rectangle across the box and the vertical line only.
    EXPECT_EQ(d.FindObjects(deftest::Off(-2, 8), deftest::Off(12, 12)), (QList<int>{2, 1}));
}

// ---- the wheel and the drag ---------------------------------------------------------------------

TEST_F(ObjDefDraw, NotchesWithinASecondOfEachOtherMakeOneViewChange)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    const auto clock = PinnedClock();
    TScopedClock pinned(clock);
    const IMapProjectionPtr pr = View(d, 0.1);
    const double scale = pr->Scale();
    const size_t views = d.Window().Views().size();
    const QPointF pointer(120, 90);
    const TMapCoordF under = At(*pr, pointer);
    // The five notches span 3 seconds, but the gaps of 600 ms stay under a second, so each one
    // restarts the wait and the scale must not move yet.
    for (int delta : {120, 120, 120, -120, -120}) {
        Wheel(d.PaintPnl, pointer, delta);
        clock->Advance(600);
        d.OnWheelTimer();
        EXPECT_TRUE(d.WheelPending());
        EXPECT_DOUBLE_EQ(pr->Scale(), scale);
    }
    // Three notches of +120 and two of -120 leave one of +120, which counts as -1 and later
    // multiplies the scale by 1.2.
    EXPECT_EQ(d.WheelCount(), -1);
    // The loop already let 600 ms pass after the last notch; 400 more make exactly 1000, which is
    // not enough. The next millisecond applies the change.
    clock->Advance(400);
    d.OnWheelTimer();
    EXPECT_TRUE(d.WheelPending()) << "exactly a second after the last notch";
    clock->Advance(1);
    d.OnWheelTimer();
    EXPECT_FALSE(d.WheelPending());
    EXPECT_NEAR(pr->Scale(), scale * 1.2, scale * 1e-9);
    ASSERT_EQ(d.Window().Views().size(), views + 1);
    EXPECT_EQ(d.Window().Views().back().Caption, QStringLiteral("ovládání kolečkem"));
    EXPECT_EQ(d.Window().Views().back().IconIndex, 32);
    // The place under the pointer stayed there.
    const TMapCoordF now = At(*pr, pointer);
    // The tolerance of 0.1 m is one pixel of the view before the zoom.
    EXPECT_NEAR(now.Y, under.Y, 0.1);
    EXPECT_NEAR(now.X, under.X, 0.1);
    // With nothing pending, a further tick must not add another view.
    d.OnWheelTimer();
    EXPECT_EQ(d.Window().Views().size(), views + 1);
}

TEST_F(ObjDefDraw, AMiddleButtonDragPansWithoutZoomingAndReachesNoMode)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    const auto clock = PinnedClock();
    TScopedClock pinned(clock);
    const IMapProjectionPtr pr = View(d, 0.1);
    const double scale = pr->Scale();
    const TMapCoordF grabbed = At(*pr, QPointF(100, 100));
    QTest::mousePress(d.PaintPnl, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    // No button causes a move, so the button is NoButton and the held middle button appears only
    // in the buttons state.
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 130), d.PaintPnl->mapToGlobal(QPointF(160, 130)), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(d.PaintPnl, &move);
    QTest::mouseRelease(d.PaintPnl, Qt::MiddleButton, Qt::NoModifier, QPoint(160, 130));
    EXPECT_TRUE(d.WheelPending());
    clock->Advance(1001);
    d.OnWheelTimer();
    EXPECT_DOUBLE_EQ(pr->Scale(), scale);
    // The place grabbed at (100, 100) must now lie under (160, 130), where the button was
    // released.
    const TMapCoordF now = At(*pr, QPointF(160, 130));
    EXPECT_NEAR(now.Y, grabbed.Y, 0.1);
    EXPECT_NEAR(now.X, grabbed.X, 0.1);
    EXPECT_EQ(d.Window().Views().back().Caption, QStringLiteral("ovládání kolečkem"));
}

TEST_F(ObjDefDraw, ALeftPressReachesTheModeAndLeavesTheViewAlone)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    View(d, 0.1);
    QTest::mousePress(d.PaintPnl, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_FALSE(d.WheelPending());
    // No notch counts while a press is passed on.
    Wheel(d.PaintPnl, QPointF(100, 100), 120);
    EXPECT_FALSE(d.WheelPending());
    QTest::mouseRelease(d.PaintPnl, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // The same notch counts once the button is up, which shows that the held press was what
    // blocked it.
    Wheel(d.PaintPnl, QPointF(100, 100), 120);
    EXPECT_TRUE(d.WheelPending());
}

// ---- the grid -------------------------------------------------------------------------------------

struct TGridCase
{
    const char* Name;
    // The grid step is 0.1 m, so the spacing in pixels is 0.1 divided by this: 0.025 gives 4
    // pixels, still too dense, and 0.02 gives 5, which is drawn.
    double MetresPerPixel;
    bool Drawn;
};

void PrintTo(const TGridCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefDrawGrid : public ObjDefDraw, public testing::WithParamInterface<TGridCase>
{
};

TEST_P(ObjDefDrawGrid, AGridOfFourPixelsOrLessIsNeitherDrawnNorSnappedTo)
{
    const TGridCase& c = GetParam();
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    d.GridSize = 0.1;
    d.A_GridUse->setChecked(true);
    // The picture and the outline count are first taken with the grid hidden. Snapping to the grid
    // stays switched on throughout, so any later difference comes from showing it.
    d.A_GridShow->setChecked(false);
    View(d, c.MetresPerPixel);
    const QImage without = d.Window().Picture();
    const int outlines = Map->GetSnap()->OutlineCount(0);
    d.A_GridShow->setChecked(true);
    d.Window().RedrawMap();
    // Comparing with c.Drawn checks both directions: a dense grid must leave the picture and the
    // snap outlines unchanged, a wider one must change both.
    EXPECT_EQ(d.Window().Picture() != without, c.Drawn);
    EXPECT_EQ(Map->GetSnap()->OutlineCount(0) > outlines, c.Drawn);
}

INSTANTIATE_TEST_SUITE_P(Spacings, ObjDefDrawGrid,
                         testing::Values(TGridCase{"TwoPixels", 0.05, false}, TGridCase{"FourPixels", 0.025, false},
                                         TGridCase{"FivePixels", 0.02, true}, TGridCase{"TenPixels", 0.01, true}),
                         [](const testing::TestParamInfo<TGridCase>& I) { return std::string(I.param.Name); });

// ---- a line definition --------------------------------------------------------------------------

TEST_F(ObjDefDraw, TheStartSectionShowsOnlyItsObjects)
{
    auto line = defsamples::Line(3, QStringLiteral("Plot"));
    // The added line gets index 1 and is moved to the start section, while the sample's object 0
    // stays in the normal one.
    line->ObjectAdd(deftest::FrameLine({{1, 0}, {3, 0}}, 4));
    line->SetObjectPlacement(1, lopStart);
    TObjDefDlg& d = OpenEditor(135, line);
    View(d, 0.1);
    d.SetLinePlacement(lopStart);
    // Object 0 is outside the section shown, so the selection keeps only object 1.
    d.SetSelected({0, 1});
    EXPECT_EQ(d.StatusText(1), QStringLiteral(" Zahájení čáry [4,00 , 6,00] m"));
    EXPECT_EQ(d.GetSelected(), QList<int>{1});
    EXPECT_EQ(d.FindObjects(deftest::Off(2.5, 0), deftest::Off(2.5, 0)), QList<int>{1});
    // Object 0 does lie at this place, as the last check shows, but it cannot be found while the
    // start section is shown.
    EXPECT_EQ(d.FindObjects(deftest::Off(10, 0), deftest::Off(10, 0)), QList<int>{});
    d.SetLinePlacement(lopNormal);
    EXPECT_EQ(d.StatusText(1), QStringLiteral(" Běžný úsek [20,00 , 6,00] m"));
    EXPECT_EQ(d.FindObjects(deftest::Off(10, 0), deftest::Off(10, 0)), QList<int>{0});
}

TEST_F(ObjDefDraw, TheSelectionIsNamedInTheThirdPanel)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    EXPECT_EQ(d.StatusText(1), QStringLiteral(" Rozměry [40,00 , 40,00] m"));
    d.SetSelected({2});
    // A single object is named by its kind and its number counted from 1, so index 2 reads as 3.
    // Several are only counted, and an empty selection clears the panel.
    EXPECT_EQ(d.StatusText(2), QStringLiteral(" Vybrán objekt Plocha č. 3"));
    d.SetSelected({0, 2});
    EXPECT_EQ(d.StatusText(2), QStringLiteral(" Vybráno 2 objektů"));
    d.SetSelected({});
    EXPECT_EQ(d.StatusText(2), QString());
}

// ---- status texts -------------------------------------------------------------------------------

struct THintCase
{
    const char* Name;
    const char* Hint;
    const char* Shown;
};

void PrintTo(const THintCase& C, std::ostream* Os) { *Os << C.Name; }

class ObjDefDrawHint : public ObjDefDraw, public testing::WithParamInterface<THintCase>
{
};

// A %LOGTEXT: hint shows what follows the last backslash, or the whole text without one; a hint
// with a bar shows the part after it. %VIEWTO: gives the number of steps, the direction and the
// caption of the view. The shown text starts with a space.
TEST_P(ObjDefDrawHint, TheFirstPanelShowsTheHintsLongPart)
{
    const THintCase& c = GetParam();
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    // Puts a view with a known caption into the history, which the step back then names. Two steps
    // forward lead past the end, so that caption stays empty.
    d.Window().Memory(QStringLiteral("druhý"), 6, wzIgnore);
    d.DisplayHint(QString::fromUtf8(c.Hint));
    EXPECT_EQ(d.StatusText(0), QString::fromUtf8(c.Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Hints, ObjDefDrawHint,
    testing::Values(THintCase{"LogTextPath", "%LOGTEXT:C:\\Data\\Mapy\\kraj.grf", " kraj.grf"},
                    THintCase{"LogTextWithoutFolders", "%LOGTEXT:hotovo", " hotovo"},
                    THintCase{"LongPart", "Posun|Posune mapový výřez", " Posune mapový výřez"},
                    THintCase{"ViewBack", "%VIEWTO:-1", " 1. Zpět druhý"},
                    THintCase{"ViewForwardBeyondTheEnd", "%VIEWTO:2", " 2. Znovu "}),
    [](const testing::TestParamInfo<THintCase>& I) { return std::string(I.param.Name); });

TEST_F(ObjDefDraw, AMessageOutranksHintsUntilItsTimerEnds)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(2, QStringLiteral("Kříž")));
    d.ShowMessage(QStringLiteral("Uloženo"));
    EXPECT_EQ(d.StatusText(0), QStringLiteral(" Uloženo"));
    d.DisplayHint(QStringLiteral("Jiná nápověda"));
    EXPECT_EQ(d.StatusText(0), QStringLiteral(" Uloženo"));
    // The timer's handler is called directly, so the test need not wait. The hint is then sent
    // again, so the check does not depend on the earlier one having been kept.
    d.MsgTimerTimer();
    d.DisplayHint(QStringLiteral("Jiná nápověda"));
    EXPECT_EQ(d.StatusText(0), QStringLiteral(" Jiná nápověda"));
}

} // namespace

} // namespace objdefdrawtest
