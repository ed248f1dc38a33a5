// The view-control manager: its settings and page, and showing the active
// mode's rectangle in the active window of window doubles.
#include "kernel/display/ViewControlMgr.h"

#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/display/PaintMgr.h"
#include "support/CfgRegRecorder.h"

#include <gtest/gtest.h>
#include <cmath>

namespace viewcontrolmgrtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// A mode whose active rectangle the test sets; it records the angle it
// was asked at.
class TRectMode : public TOperatingMode
{
public:
    TRectMode() : TOperatingMode(omGrfSelect, dbaNone) {}
    // Returns the test's rectangle with the asked angle written into it, so the angle set in Rect
    // has no effect.
    TMapRectF ActiveRect(float Angle) override
    {
        Asked.append(Angle);
        TMapRectF r = Rect;
        r.Angle = Angle;
        return r;
    }
    TMapRectF Rect;
    QList<float> Asked;
};

class TOneModeOmd : public IMapOMD
{
public:
    void RefreshCfg() override {}
    TOperatingModeType ActiveMode() override { return Mode ? Mode->GetModeType() : omNone; }
    // Hands the mode out just for its own type. With no mode set, ActiveMode gives omNone and this
    // gives null.
    IOperatingModePtr GetRunningMode(TOperatingModeType ModeType) override
    {
        return Mode && Mode->GetModeType() == ModeType ? Mode : nullptr;
    }
    IOperatingModePtr Mode;
};

// Wires one mode and one active window double to a manager with default settings. Registry is
// declared first because Window is placed through it while the members are being initialised.
// Window is also held here, so its state can be read after a test has taken it out of the
// registry.
struct TViewFixture
{
    TOverlayRegistry Registry;
    std::shared_ptr<TOneModeOmd> Omd = std::make_shared<TOneModeOmd>();
    std::shared_ptr<TRectMode> Mode = TOperatingMode::Create<TRectMode>();
    std::shared_ptr<TMapWindowDouble> Window = Registry.Windows().Place(1);
    TViewControlMgr View;

    TViewFixture()
    {
        Map->SetOMD(Omd);
        Omd->Mode = Mode;
        Registry.Windows().Active = Window;
        // The storage is empty, so the manager works with its defaults, among them 200 as the
        // least scale for showing a view.
        View.LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Modes\\ViewControl"));
    }
    IMapProjectionPtr Pr() const { return Window->GetProjection(); }
    // True while the window is as the fixture made it: not redrawn, no view remembered, scale 1000
    // and the same centre. Each case that must do nothing needs a fresh fixture for this to mean
    // anything.
    bool Unchanged() const
    {
        return Window->MapRedraws == 0 && Window->Memories.isEmpty() && Pr()->Scale() == 1000 &&
               Pr()->Center() == TMapCoordF(-740000, -1045000);
    }
};

TEST(ViewControlMgr, AFreshManagerReportsZeros)
{
    // Before LoadConfiguration the settings are plain zeros and false. The defaults, such as a
    // zoom factor of 2, come in by loading, even from an empty storage.
    TViewControlMgr view;
    EXPECT_EQ(view.Cfg(), TViewControlCfg());
    EXPECT_EQ(view.GetZoomKoef(), 0);
    EXPECT_EQ(view.GetZoomScaleRange(), (TMapScaleRange{0, 0}));
    EXPECT_EQ(view.GetViewScaleRange(), (TMapScaleRange{0, 0}));
    EXPECT_EQ(view.GetMemorySteps(), 0);
    EXPECT_FALSE(view.GetIntelligentUnzoom());
    EXPECT_FALSE(view.GetZoomDestination());
    EXPECT_FALSE(view.GetMemoryPictures());
}

TEST(ViewControlMgr, MissingKeysTakeTheirDefaultsAndSavingRoundTrips)
{
    const QString section = QStringLiteral("Modes\\ViewControl");
    TViewControlMgr view;
    view.LoadConfiguration(TMapCfgStorage::Create(), section);
    EXPECT_EQ(view.GetZoomScaleRange(), (TMapScaleRange{1, 500000}));
    EXPECT_EQ(view.GetZoomKoef(), 2.0);
    EXPECT_TRUE(view.GetIntelligentUnzoom());
    EXPECT_FALSE(view.GetZoomDestination());
    EXPECT_EQ(view.GetViewScaleRange(), (TMapScaleRange{200, 0}));
    EXPECT_EQ(view.GetMemorySteps(), 20);
    EXPECT_TRUE(view.GetMemoryPictures());

    const auto cfg = TMapCfgStorage::Create();
    cfg->WriteMapScaleRange(section, QStringLiteral("ZoomScaleRange"), {10, 100000});
    cfg->WriteFloat(section, QStringLiteral("ZoomKoef"), 1.5);
    cfg->WriteBoolean(section, QStringLiteral("IntelligentUnzoom"), false);
    cfg->WriteBoolean(section, QStringLiteral("ZoomDestination"), true);
    cfg->WriteMapScaleRange(section, QStringLiteral("ViewScaleRange"), {500, 20000});
    cfg->WriteInteger(section, QStringLiteral("MemorySteps"), 35);
    cfg->WriteBoolean(section, QStringLiteral("MemoryPictures"), false);
    view.LoadConfiguration(cfg, section);
    // The order is zoom range, zoom factor, the two zoom switches, view range, memory steps and
    // memory pictures. Each value differs from its default, so a key that was not read would show
    // up here.
    const TViewControlCfg loaded{{10, 100000}, 1.5, false, true, {500, 20000}, 35, false};
    EXPECT_EQ(view.Cfg(), loaded);

    const auto saved = TMapCfgStorage::Create();
    // Saved into an empty storage and read by a new manager, so a key missing from
    // SaveConfiguration would come back as its default and fail the comparison.
    view.SaveConfiguration(saved, section);
    TViewControlMgr again;
    again.LoadConfiguration(saved, section);
    EXPECT_EQ(again.Cfg(), loaded);
    // The two switches of the zoom tool bar are stored by the manager.
    again.SetIntelligentUnzoom(true);
    again.SetZoomDestination(false);
    EXPECT_TRUE(again.GetIntelligentUnzoom());
    EXPECT_FALSE(again.GetZoomDestination());
}

TEST(ViewControlMgr, ItsPage)
{
    TViewControlMgr view;
    const auto reg = std::make_shared<TCfgRegRecorder>();
    view.RegisterConfiguration(reg, QStringLiteral("Modes\\ViewControl"), u("Režimy\\Ovládání pohledu"));
    // Stops the test when no page was registered, since the lines below read entry 0.
    ASSERT_EQ(reg->GetRegFrames().size(), 1);
    EXPECT_EQ(reg->GetRegFrames()[0].Caption, u("Ovládání výřezu"));
    EXPECT_EQ(reg->GetRegFrames()[0].Section, QStringLiteral("Modes\\ViewControl"));
    // The page is compared as a list of strings, so the order of the controls counts as well as
    // their captions, limits and defaults.
    EXPECT_EQ(RecordPage(reg->GetRegFrames()[0]),
              (QStringList{u("ScaleRange 0,0 | ZoomScaleRange | Maximální rozsah měřítka |  | ") +
                               ScaleRangeToStr({1, 500000}),
                           u("Float 1,0 | ZoomKoef | Koeficient zvětšení lupy |  | 1.01..9.99 | step 0.1 | 2 dec | "
                             "w80 | [x] | 2"),
                           u("Check 2,0 | IntelligentUnzoom | Inteligentní zmenšení |  | true"),
                           u("Check 3,0 | ZoomDestination | Vynucení zadání cílového okna pro zoom |  | false"),
                           u("ScaleRange 4,0 | ViewScaleRange | Rozsah měřítka pro přesun výřezu |  | ") +
                               ScaleRangeToStr({200, 0}),
                           u("Numeric 5,0 | MemorySteps | Počet zapamatovaných výřezů |  | 0..1000 | step 5 | w60 | "
                             "[] | 20"),
                           u("Check 6,0 | MemoryPictures | Zapamatovávat náhledy |  | true")}));
}

TEST(ViewControlMgr, ARectangle100mWideIsShown105mWideAndRemembered)
{
    TViewFixture f;
    // 100 m wide and 10 m high, centred on (-740000, -1045000). A margin of 5 percent makes the
    // width 100 * 1.05 = 105 m.
    f.Mode->Rect = {TMapCoordF(-740050, -1045005), TMapCoordF(-739950, -1044995), 0};
    f.View.ViewActive();
    EXPECT_NEAR(f.Pr()->ViewWidth(), 105, 1e-6);
    EXPECT_TRUE(f.Pr()->Center() == TMapCoordF(-740000, -1045000));
    EXPECT_EQ(f.Window->MapRedraws, 1);
    ASSERT_EQ(f.Window->Memories.size(), 1);
    EXPECT_EQ(f.Window->Memories[0].Caption, u("vybrané objekty"));
    EXPECT_EQ(f.Window->Memories[0].IconIndex, 31);
    EXPECT_EQ(f.Window->Memories[0].Zoom, wzClear);
}

TEST(ViewControlMgr, TheRectangleIsAskedAtTheNegatedRotationAndShownTurned)
{
    TViewFixture f;
    // The rotation is set on the window before the view is shown. The mode must then be asked for
    // its rectangle at -0.5, while the window keeps 0.5.
    f.Pr()->SetProjection(96, TMapCoordF(-740000, -1045000), 1000, 0.5f);
    f.Mode->Rect = {TMapCoordF(-740050, -1045005), TMapCoordF(-739950, -1044995), 0};
    f.View.ViewActive();
    ASSERT_EQ(f.Mode->Asked.size(), 1);
    EXPECT_FLOAT_EQ(f.Mode->Asked[0], -0.5f);
    EXPECT_FLOAT_EQ(f.Pr()->Rotation(), 0.5f);
}

TEST(ViewControlMgr, ATinyRectangleIsShownAtTheLeastScaleOfTheRange)
{
    TViewFixture f;
    // A square of 1 m would need a scale below 200 to fill the window, so the lower end of the
    // view range decides.
    f.Mode->Rect = {TMapCoordF(-740000.5, -1045000.5), TMapCoordF(-739999.5, -1044999.5), 0};
    f.View.ViewActive();
    EXPECT_DOUBLE_EQ(f.Pr()->Scale(), 200);
}

TEST(ViewControlMgr, TheDefinitionEditorHasNoLimitButOneToOne)
{
    TViewFixture f;
    // This kind lifts the lower end of the view range, which would otherwise hold the scale at
    // 200.
    f.Registry.Gui->Kind = 2;
    // A square of 2 cm, small enough that filling the window would take a scale below 1, so the
    // result stops at 1.
    f.Mode->Rect = {TMapCoordF(-740000.01, -1045000.01), TMapCoordF(-739999.99, -1044999.99), 0};
    f.View.ViewActive();
    // Below 1:200, but never below 1:1.
    EXPECT_DOUBLE_EQ(f.Pr()->Scale(), 1);
    // The 1 m square that is held at 200 elsewhere now gets the scale that fits it, somewhere
    // between the two limits.
    f.Mode->Rect = {TMapCoordF(-740000.5, -1045000.5), TMapCoordF(-739999.5, -1044999.5), 0};
    f.View.ViewActive();
    EXPECT_GT(f.Pr()->Scale(), 1);
    EXPECT_LT(f.Pr()->Scale(), 200);
}

TEST(ViewControlMgr, WithoutAModeAWindowOrARectangleNothingChanges)
{
    {
        TViewFixture f;
        f.Omd->Mode = nullptr;
        f.View.ViewActive();
        EXPECT_TRUE(f.Unchanged());
    }
    {
        TViewFixture f;
        // The corners are even in the wrong order, but all coordinates lie within 0.0001 of zero,
        // and that counts as no rectangle.
        f.Mode->Rect = {TMapCoordF(0.00005, -0.00005), TMapCoordF(-0.00009, 0.00002), 0};
        f.View.ViewActive();
        EXPECT_TRUE(f.Unchanged());
    }
    {
        TViewFixture f;
        // The rectangle is a good one, so the absent window alone must stop the view. The mode
        // must not even be asked, as the angle comes from the window.
        f.Registry.Windows().Active = nullptr;
        f.Mode->Rect = {TMapCoordF(-740050, -1045005), TMapCoordF(-739950, -1044995), 0};
        f.View.ViewActive();
        EXPECT_TRUE(f.Unchanged());
        EXPECT_TRUE(f.Mode->Asked.isEmpty());
    }
    {
        TViewFixture f;
        // Differs from the first case: there the mode manager is present and has no mode, here
        // there is no mode manager to ask.
        Map->SetOMD(nullptr);
        f.View.ViewActive();
        EXPECT_TRUE(f.Unchanged());
    }
}

TEST(ViewControlMgr, ThePaintManagersResolutionSetsTheView)
{
    TViewFixture f;
    auto paint = TPaintMgr::Create(nullptr);
    // Loaded from an empty storage, so the resolution is the paint manager's default. The test
    // compares with what the manager reports instead of a fixed number.
    paint->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint"));
    Map->SetPaint(paint);
    f.Mode->Rect = {TMapCoordF(-740050, -1045005), TMapCoordF(-739950, -1044995), 0};
    f.View.ViewActive();
    EXPECT_DOUBLE_EQ(f.Pr()->ClientDpi(), paint->GetMonitorResolution());
    // A different resolution must not change the stretch of map shown: the scale makes up for it
    // and the width is still 105 m.
    EXPECT_NEAR(f.Pr()->ViewWidth(), 105, 1e-6);
}

} // namespace

} // namespace viewcontrolmgrtest
