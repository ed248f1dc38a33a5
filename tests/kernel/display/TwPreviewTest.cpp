// The overview tool window over map-window doubles, a paint manager that
// fills the preview with one colour and the working rectangle of an
// application-server double, offscreen.
#include "kernel/display/TwPreview.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "support/AscDouble.h"

#include <QAction>
#include <QMainWindow>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace twpreviewtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// The preview drawing fills the working rectangle in green.
class TPreviewPaint : public IPaintMgr
{
public:
    uint32_t GetBackgroundColor() const override { return 0xFFFFFFFF; }
    TLayerSet GetPreviewLayers() const override { return Layers; }
    void DrawPreview(IMapCanvas& MapCanvas, const TLayerSet& Asked) override
    {
        ++Draws;
        AskedLayers = Asked;
        MapCanvas.Brush()->AssignSolid(0xFF00A000);
        MapCanvas.FillPolygons(TLines{Ring});
    }
    // SetUp gives it the four corners of the application server's working rectangle; the corner
    // and colour checks hold only while the two agree.
    TDynCoordFArray Ring;
    TLayerSet Layers = TLayerSet{ltDst, ltGrf};
    TLayerSet AskedLayers;
    int Draws = 0;
};

// GoogleTest builds a new fixture for each test, so the draw counter, the registry and the window
// start fresh every time.
class TwPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Asc->Working = {{-800000, -1100000}, {-700000, -1000000}};
        Paint->Ring = {{-800000, -1100000}, {-700000, -1100000}, {-700000, -1000000}, {-800000, -1000000}};
        // The doubles are attached before the window is created and shown, so even its first
        // drawing goes through them.
        Map->SetAsc(Asc);
        Map->SetPaint(Paint);
        Window = TMapToolWindow::Create<TTwPreview>(&Main);
        Window->SetProperties();
        Window->ToolWin()->setFloating(true);
        Window->ToolWin()->resize(320, 220);
        Window->SetToolVisible(true);
        QApplication::processEvents();
        // The size is set after the pending events have run, because a layout pass still in the
        // queue could resize the paint box again. The explicit rebuild then makes the picture in
        // the 300 by 200 size the tests count on.
        Window->Paint->resize(300, 200);
        Window->Rebuild();
    }
    // TearDown runs before the fixture's members are destroyed, so the window goes while the main
    // window, the doubles and the registry still exist.
    void TearDown() override { delete Window; }

    // The paint-box pixel of a map point.
    QPoint At(const TMapCoordF& P) const
    {
        // Rounding to whole pixels loses the exact map point, so tests that need the coordinate
        // behind a click convert the pixel back with TransformW2R.
        const TPointF p = Window->Projection()->TransformR2WF(P);
        return QPoint(int(std::lround(p.X)), int(std::lround(p.Y)));
    }
    // A click is a drag that ends where it began, so the press, move and release all carry the
    // same point.
    void Click(const QPoint& P) { Drag(P, P); }
    void Drag(const QPoint& From, const QPoint& To)
    {
        QTest::mousePress(Window->Paint, Qt::LeftButton, {}, From);
        QTest::mouseMove(Window->Paint, To);
        QTest::mouseRelease(Window->Paint, Qt::LeftButton, {}, To);
    }

    TOverlayRegistry Registry;
    std::shared_ptr<TAscDouble> Asc = std::make_shared<TAscDouble>();
    std::shared_ptr<TPreviewPaint> Paint = std::make_shared<TPreviewPaint>();
    QMainWindow Main;
    // A raw pointer owned by the fixture: created in SetUp, deleted in TearDown.
    TTwPreview* Window = nullptr;
};

TEST_F(TwPreview, ItsCaptionPlaceAndMenu)
{
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Mapový přehled"));
    EXPECT_EQ(Window->ImageIndex, 534);
    EXPECT_EQ(Window->DockPlaces(), int(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea));
    EXPECT_TRUE(Window->DefaultVisible);
    EXPECT_EQ(Window->CfgFrame(), u("Paint\\PreviewLayers"));
    EXPECT_EQ(Window->mniSelfSelection->text(), u("Vlastní výběr"));
    EXPECT_TRUE(Window->mniSelfSelection->isChecked());
    // No area layer is in the layer manager: nothing else to name.
    EXPECT_TRUE(Window->IdentItems.isEmpty());
}

TEST_F(TwPreview, TheOverviewShowsTheWholeWorkingRectangleAndARepaintDrawsNoLayers)
{
    EXPECT_EQ(Paint->AskedLayers, Paint->Layers);
    // A repaint reuses the picture; only a rebuild draws the layers.
    const int draws = Paint->Draws;
    // Counted against a baseline, since showing the window and rebuilding it in SetUp may already
    // have drawn more than once.
    Window->Paint->repaint();
    EXPECT_EQ(Paint->Draws, draws);
    Window->Rebuild();
    EXPECT_EQ(Paint->Draws, draws + 1);
    ASSERT_TRUE(Window->Projection() && Window->Projection()->Assigned());
    EXPECT_EQ(Window->Picture().size(), QSize(300, 200));
    const QRect box(QPoint(0, 0), QSize(300, 200));
    // The box covers pixels 0 to 299 across and 0 to 199 down. A corner lying exactly on the
    // border may round to 300 or 200, hence the one-pixel margin on each side.
    for (const TMapCoordF& corner : Paint->Ring)
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(At(corner))) << At(corner).x() << "," << At(corner).y();
    // The working area in the preview's colour, its surroundings in the background's.
    const QPoint middle = At({-750000, -1050000});
    EXPECT_EQ(Window->Picture().pixel(middle), 0xFF00A000);

    // Hidden, it keeps no pictures.
    Window->SetToolVisible(false);
    // An explicit rebuild while hidden must not bring the picture or the projection back.
    Window->Rebuild();
    EXPECT_TRUE(Window->Picture().isNull());
    EXPECT_FALSE(Window->Projection());
}

TEST_F(TwPreview, AClickCentresTheActiveWindowAndKeepsItsScale)
{
    auto window = Registry.Windows().Place(0);
    Registry.Windows().Active = window;
    const IMapProjectionPtr pr = window->GetProjection();
    // A centre away from the target and a rotation other than zero make a lost setting show up in
    // the checks below.
    pr->SetProjection(96, TMapCoordF(-760000, -1060000), 5000, 10);
    const QPoint target = At({-720000, -1030000});
    Click(target);
    // The expected centre comes from the clicked pixel, not from the map point. With 100000 units
    // fitted into 200 pixels, one pixel is about 500 units, so rounding alone can shift the point
    // by some 250, far beyond the tolerance of 1e-6.
    const TMapCoordF expected = Window->Projection()->TransformW2R(target);
    EXPECT_NEAR(pr->Center().Y, expected.Y, 1e-6);
    EXPECT_NEAR(pr->Center().X, expected.X, 1e-6);
    EXPECT_DOUBLE_EQ(pr->Scale(), 5000);
    EXPECT_FLOAT_EQ(pr->Rotation(), 10);
    EXPECT_EQ(window->MapRedraws, 1);
    ASSERT_EQ(window->Memories.size(), 1);
    EXPECT_EQ(window->Memories[0].Caption, u("přesunout podle přehledu"));
    EXPECT_EQ(window->Memories[0].IconIndex, 0);
}

TEST_F(TwPreview, ADragGivesTheActiveWindowTheRectangleAndALineStillGivesAView)
{
    auto window = Registry.Windows().Place(1);
    Registry.Windows().Active = window;
    const IMapProjectionPtr pr = window->GetProjection();

    const QPoint a = At({-780000, -1080000}), b = At({-740000, -1040000});
    Drag(a, b);
    const TMapCoordF p1 = Window->Projection()->TransformW2R(a), p2 = Window->Projection()->TransformW2R(b);
    // The new centre is the midpoint of the two dragged corners, again taken from the whole
    // pixels.
    EXPECT_NEAR(pr->Center().Y, (p1.Y + p2.Y) / 2, 1e-6);
    EXPECT_NEAR(pr->Center().X, (p1.X + p2.X) / 2, 1e-6);
    // The whole dragged rectangle is in the window's view.
    const TMapRectF view = pr->BoundingRect();
    // Inequalities, because the view may be larger than the dragged rectangle when the proportions
    // of the two differ.
    EXPECT_LE(view.P1.Y, std::min(p1.Y, p2.Y) + 1e-6);
    EXPECT_GE(view.P2.Y, std::max(p1.Y, p2.Y) - 1e-6);
    ASSERT_EQ(window->Memories.size(), 1);
    EXPECT_EQ(window->Memories[0].Caption, u("výřez podle přehledu"));

    // A vertical line: one pixel across, and a finite view.
    Drag(QPoint(100, 40), QPoint(100, 140));
    // Press and release share x = 100, so the raw width is zero; a scale worked out from it
    // directly could come out as zero or infinite.
    EXPECT_TRUE(std::isfinite(pr->Scale()));
    EXPECT_GT(pr->Scale(), 0);
    // The totals include the first drag, so the line adds exactly one redraw and one remembered
    // view.
    EXPECT_EQ(window->MapRedraws, 2);
    EXPECT_EQ(window->Memories.size(), 2);
}

TEST_F(TwPreview, ARubberRectangleStartedInTheFirstColumnIsShown)
{
    auto window = Registry.Windows().Place(1);
    Registry.Windows().Active = window;
    // The button stays down until the grab is done, since the band is looked for while the drag is
    // still going on. Starting at x = 0 checks that a zero coordinate still counts as a started
    // drag.
    QTest::mousePress(Window->Paint, Qt::LeftButton, {}, QPoint(0, 20));
    QTest::mouseMove(Window->Paint, QPoint(80, 60));
    const QImage shown = Window->Paint->grab().toImage();
    QTest::mouseRelease(Window->Paint, Qt::LeftButton, {}, QPoint(80, 60));
    // The dotted bottom edge of the band runs along row 60.
    int dark = 0;
    // The green fill has a qGray of 160 * 16 / 32 = 80 and white has 255, so neither passes the
    // limit of 60. The edge is dotted, so only some of the 81 pixels need to be dark.
    for (int x = 0; x <= 80; ++x)
        if (qGray(shown.pixel(x, 60)) < 60)
            ++dark;
    EXPECT_GT(dark, 10);
}

TEST_F(TwPreview, WithoutAnActiveWindowAClickChangesNothing)
{
    // The window is open but is not made active, so the click has nothing to move.
    auto window = Registry.Windows().Place(0);
    const TMapCoordF before = window->GetProjection()->Center();
    Click(QPoint(150, 100));
    EXPECT_EQ(window->GetProjection()->Center().Y, before.Y);
    EXPECT_EQ(window->MapRedraws, 0);
}

TEST_F(TwPreview, EveryOpenWindowHasItsFrameInRed)
{
    std::array<std::shared_ptr<TMapWindowDouble>, 4> windows;
    // One centre in each quarter of the working rectangle, 20000 units in from its sides, which
    // keeps the frames apart.
    const TMapCoordF centres[4] = {
        {-780000, -1080000}, {-720000, -1080000}, {-780000, -1020000}, {-720000, -1020000}};
    for (TWinID n = 0; n < 4; ++n) {
        windows[n] = Registry.Windows().Place(n);
        windows[n]->GetProjection()->SetProjection(96, centres[n], 20000, 0);
    }
    // One window is active and three are not, so both ways of drawing a frame are covered.
    Registry.Windows().Active = windows[2];
    const QImage shot = Window->Paint->grab().toImage();
    for (TWinID n = 0; n < 4; ++n) {
        // The left edge of the frame, halfway down, away from the number.
        const IMapProjectionPtr pr = windows[n]->GetProjection();
        // Two projections in turn: the window's own takes its left edge pixel to the map, then the
        // preview's takes that map point to the paint box.
        const TPointF left = Window->Projection()->TransformR2WF(pr->TransformW2R(QPoint(0, pr->ClientHeight() / 2)));
        // The pen is thinner than a pixel for the other windows: the
        // reddest pixel around the edge tells.
        int reddest = -255;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = shot.pixelColor(int(std::lround(left.X)) + dx, int(std::lround(left.Y)) + dy);
                // Red minus green is 255 for pure red, 0 for white and -160 for the green fill, so
                // only a clearly red pixel can exceed 100.
                reddest = std::max(reddest, c.red() - c.green());
            }
        EXPECT_GT(reddest, 100) << int(n);
    }
}

TEST_F(TwPreview, TheChosenLayerIsKeptByItsSignAndAnUnknownSignMeansTheFrames)
{
    const auto cfg = TMapCfgStorage::Create();
    Window->SaveConfiguration(cfg, u("ToolWins\\Map\\TTwPreview"));
    // No layer has been chosen yet, so the sign for ltNone is what gets saved.
    EXPECT_EQ(cfg->ReadString(u("ToolWins\\Map\\TTwPreview"), u("ActiveLayer"), QString()), LayerTypeSigns[ltNone]);

    // Written in lower case to check that loading matches signs regardless of case.
    cfg->WriteString(u("ToolWins\\Map\\TTwPreview"), u("ActiveLayer"), LayerTypeSigns[ltCad].toLower());
    Window->LoadConfiguration(cfg, u("ToolWins\\Map\\TTwPreview"));
    EXPECT_EQ(Window->ActiveLayer(), ltCad);

    // ltCad is still active from the previous load, so the unknown sign has to reset the choice,
    // not just leave it alone.
    cfg->WriteString(u("ToolWins\\Map\\TTwPreview"), u("ActiveLayer"), u("???"));
    Window->LoadConfiguration(cfg, u("ToolWins\\Map\\TTwPreview"));
    EXPECT_EQ(Window->ActiveLayer(), ltNone);
    EXPECT_TRUE(Window->mniSelfSelection->isChecked());
}

TEST_F(TwPreview, AChosenLayerThatIsNotThereFallsBackToTheFramesOnTheFirstMove)
{
    // The choice is made with no such layer available; it is the mouse move that finds this out
    // and returns to ltNone.
    Window->SetActiveLayer(ltDst);
    QTest::mouseMove(Window->Paint, QPoint(150, 100));
    EXPECT_EQ(Window->ActiveLayer(), ltNone);
    // Only the beginning is compared, so the hint may go on after the %COORD: mark.
    EXPECT_TRUE(Window->PaintHint().startsWith(u("kliknutím nebo tažením myši určit výřez%COORD:")))
        << Window->PaintHint().toStdString();
}

} // namespace

} // namespace twpreviewtest
