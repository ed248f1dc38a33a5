// A map window over a real graphic file end to end: a line and an area in a
// store of the embedded engine, the graphic-file layer with its real
// configuration, the layer manager, the painting service and the process
// control; the window offscreen. What it shows is read from its pictures.
#include "LayerGrfDrawFixture.h"
#include "kernel/display/ProcessControl.h"

#include <QApplication>
#include <QWheelEvent>
#include <cmath>

namespace mapwindowgrftest {

using namespace grftest;

namespace {

// The dispatcher as the window asks it: no mode runs.
class TIdleOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
};

class MapWindowGrf : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        if (HasFatalFailure())
            return;
        ShowRoadsAlone();
        Map->SetProcessControl(std::make_shared<TProcessControlMgr>());
        Map->SetOMD(std::make_shared<TIdleOmd>());
        AppState = 0;
    }
    void TearDown() override
    {
        SetAppState(1);
        Window.reset();
        AppState = 0;
        Map->SetOMD(nullptr);
        LayerGrfDraw::TearDown();
    }
    void Open() { Window = OpenWindow(); }
    QPointF Pixel(const TMapCoordF& P) const
    {
        const TPointF w = Window->GetProjection()->TransformR2WF(P);
        return {w.X, w.Y};
    }
    uint32_t Shown(const TMapCoordF& P) const
    {
        const QPointF w = Pixel(P);
        return Window->CreateCachedBitmap().pixel(int(w.x()), int(w.y())) | 0xFF000000u;
    }

    std::unique_ptr<TMapWindow> Window;
};

TEST_F(MapWindowGrf, ShowsIdentifiesAndZoomsOverTheRealFile)
{
    Open();
    EXPECT_EQ(Shown(OnLine), Colour(LineColor));
    EXPECT_EQ(Shown(OnArea), Colour(AreaColor));
    EXPECT_EQ(Shown(Nowhere), 0xFFFFFFFFu);

    const TSnapInfo info = Window->QuickInfo(OnLine, {ltGrf});
    EXPECT_EQ(info.Layer, ltGrf);
    EXPECT_EQ(info.TableName.toUpper(), u("ROADS"));
    EXPECT_TRUE(info.Idt == LineIdt);
    EXPECT_TRUE(Window->QuickInfo(OnArea, {ltGrf}).Idt == AreaIdt);
    EXPECT_EQ(Window->QuickInfo(Nowhere, {ltGrf}).Layer, ltNone);

    // Three wheel steps up over the line: one redraw when the timer fires.
    const QPointF at = Pixel(OnLine);
    const double scale = Window->GetProjection()->Scale();
    const int draws = Window->RedrawCount();
    for (int i = 0; i < 3; ++i) {
        QWheelEvent e(at, Window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Window.get(), &e);
    }
    EXPECT_EQ(Window->RedrawCount(), draws);
    TTimerEx::TimerProc(Window->WheelTimer().TimerID());
    EXPECT_EQ(Window->RedrawCount(), draws + 1);
    EXPECT_NEAR(Window->GetProjection()->Scale(), scale / std::pow(1.2, 3), 1e-9);
    const QPointF after = Pixel(OnLine);
    EXPECT_NEAR(after.x(), at.x(), 1e-3);
    EXPECT_NEAR(after.y(), at.y(), 1e-3);
    EXPECT_EQ(Shown(OnLine), Colour(LineColor));
    EXPECT_TRUE(Window->QuickInfo(OnLine, {ltGrf}).Idt == LineIdt);
}

} // namespace

} // namespace mapwindowgrftest
