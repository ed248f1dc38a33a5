/*
 * Checks the location mark: how it is drawn inside and outside a view, when the position sensor
 * runs, how the active window follows the position, and how the settings load and save. Most tests
 * feed WGS84 degrees through a fake source, which the manager turns into planar map coordinates,
 * and then read back the shapes caught by a recording canvas or the redraw counters of fake
 * windows. A window has to be placed in the registry before switching its mark on can start the
 * sensor. The last test leaves the manager out and drives the adapter around a Qt position source
 * directly.
 */
#include "kernel/display/LocationMgr.h"

#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"

#include <gtest/gtest.h>

#include <QGeoPositionInfoSource>
#include <cmath>

namespace locationmgrtest {

namespace {

using namespace karbo::test;

// Degrees inside the area the conversion accepts, unlike (0, 0), which the tests use as an unknown
// position.
constexpr double Lat = 50.08, Lon = 14.42;

// Converts an expected point for comparison with the manager's result. A failed conversion marks
// the test as failed but still returns, so call it only with points inside the conversion's area.
TMapCoordF Jtsk(double Latitude, double Longitude)
{
    TMapCoordF p;
    EXPECT_TRUE(Wgs84ToJtsk(p, Latitude, Longitude));
    return p;
}

// Members are destroyed in reverse order, so the manager's reference goes first and the registry
// outlives it. Source stays shared with the test, which feeds it directly.
struct TFixture
{
    TOverlayRegistry Registry;
    std::shared_ptr<TFedSource> Source = std::make_shared<TFedSource>();
    std::shared_ptr<TLocationMgr> Mgr;

    // Window 0 open and active; the mark switched on there and the position fed.
    TFixture()
    {
        Registry.Windows().Active = Registry.Windows().Place(0);
        Mgr = TLocationMgr::Create(Source);
        // The empty store yields the factory defaults, in which no window draws the mark. Loading
        // replaces the window switches, so the switch for window 0 has to be set after this call.
        Mgr->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint\\Location"));
        Mgr->SetWindowDraw(0, true);
        Source->Feed(Lat, Lon);
    }
};

TEST(LocationMgr, WithoutASensorItStaysSilent)
{
    TOverlayRegistry registry;
    registry.Windows().Place(0);
    // A null source stands for a device without a sensor. The switch for window 0 is still
    // accepted, but it starts nothing, adds no display item and draws nothing.
    auto mgr = TLocationMgr::Create(nullptr);
    EXPECT_FALSE(mgr->GetSensorExists());
    mgr->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint\\Location"));
    mgr->SetWindowDraw(0, true);
    EXPECT_FALSE(mgr->GetSensorActive());
    const IldItemPtr root = TldItem::CreateRoot();
    mgr->WDADefine(root);
    EXPECT_EQ(root->ItemCount(), 0);
    TRecordingCanvas canvas;
    mgr->Draw(0, canvas);
    EXPECT_TRUE(canvas.Empty());
}

TEST(LocationMgr, APositionInsideTheViewIsMarkedThere)
{
    TFixture f;
    const TMapCoordF p = Jtsk(Lat, Lon);
    EXPECT_TRUE(f.Mgr->GetPosition() == p);
    TRecordingCanvas canvas(0.4f, p + TMapCoordF(20, -10));
    f.Mgr->Draw(0, canvas);
    // Stops the test here when nothing was drawn, because the loop below would pass on an empty
    // list.
    ASSERT_FALSE(canvas.Circles.isEmpty());
    for (const TMapCoordF& c : canvas.Circles)
        EXPECT_TRUE(c == p);
    EXPECT_TRUE(canvas.Strings.isEmpty());
    // A zero coordinate means that the mark is not on the border, since the position itself is in
    // view.
    EXPECT_TRUE(f.Mgr->GetBorderPosition(0) == TMapCoordF());
    // Another window, switched off, gets nothing.
    TRecordingCanvas other(0, p);
    f.Mgr->Draw(1, other);
    EXPECT_TRUE(other.Empty());
}

TEST(LocationMgr, NearTheEdgeTheMarkSitsOnTheShrunkBorderPointingOut)
{
    // The rotated pass shows that the border is worked out in view pixels and not along the map
    // axes.
    for (const float rotation : {0.0f, 1.0f}) {
        TFixture f;
        const TMapCoordF p = Jtsk(Lat, Lon);
        TRecordingCanvas canvas(rotation);
        // The view's centre 190 px right of the position: it lies 10 px
        // inside the left edge (at -0.5), less than the 16 pt (21.3 px) mark size.
        const IMapProjectionPtr pr = canvas.Projection();
        // Centring on the position first makes its pixel the view's centre, 199.5 across. The
        // point 190 px to the right then becomes the new centre, which leaves the position at
        // 199.5 - 190 = 9.5 for either rotation.
        pr->SetProjection(96, p, 1000, rotation);
        const TPointF at = pr->TransformR2WF(p);
        pr->SetProjection(96, pr->TransformWF2R(TPointF{float(at.X + 190), at.Y}), 1000, rotation);
        ASSERT_NEAR(pr->TransformR2WF(p).X, 9.5, 1e-3);

        f.Mgr->Draw(0, canvas);
        const TMapCoordF b = f.Mgr->GetBorderPosition(0);
        ASSERT_FALSE(b == TMapCoordF());
        const TPointF bp = pr->TransformR2WF(b);
        // 16 pt at 96 dpi is 16 * 96 / 72 = 21.33 px. Measured from the left edge at -0.5, the
        // mark is expected at about 20.83.
        const double mark = 16 * 96.0 / 72;
        EXPECT_NEAR(bp.X, mark - 0.5, 1e-2) << rotation;
        // Position and view centre share a pixel row, so the line between them meets the shrunk
        // border on that same row.
        EXPECT_NEAR(bp.Y, at.Y, 1e-2) << rotation;
        // The pin's tip lies towards the position, the label tells the distance.
        ASSERT_EQ(canvas.Fills.size(), 1);
        // The last vertex of the filled outline is the pin's tip, so this check depends on the
        // order in which the outline is built.
        const TMapCoordF tip = canvas.Fills[0].last();
        EXPECT_LT(CoordDistance(tip, p), CoordDistance(b, p)) << rotation;
        EXPECT_NEAR(DirectionAngle(b, tip, true), DirectionAngle(b, p, true), 1e-4);
        ASSERT_EQ(canvas.Strings.size(), 1);
        // The label measures from the mark on the border to the position, not from the view's
        // centre.
        EXPECT_EQ(canvas.Strings[0].Text, DistanceToStr(CoordDistance(b, p)));
    }
}

TEST(LocationMgr, FarOutsideTheMarkPointsAtThePositionWithoutLabelWhenSwitchedOff)
{
    TFixture f;
    const TMapCoordF p = Jtsk(Lat, Lon);
    const auto store = TMapCfgStorage::Create();
    store->WriteBoolean(QStringLiteral("L"), QStringLiteral("ShowDistance"), false);
    // Draw lists window indices as digits. Loading replaces the switches set by the fixture, so
    // window 0 has to be named here to keep its mark.
    store->WriteString(QStringLiteral("L"), QStringLiteral("Draw"), QStringLiteral("0"));
    f.Mgr->LoadConfiguration(store, QStringLiteral("L"));
    // The centre is 5000 map units from the position (3000 and 4000 along the axes), far beyond
    // the view.
    TRecordingCanvas canvas(0, p + TMapCoordF(-3000, 4000));
    f.Mgr->Draw(0, canvas);
    const TMapCoordF b = f.Mgr->GetBorderPosition(0);
    ASSERT_FALSE(b == TMapCoordF());
    EXPECT_TRUE(canvas.Strings.isEmpty());
    // On the line from the view's centre towards the position.
    const TMapCoordF c = canvas.Projection()->Center();
    EXPECT_NEAR(DirectionAngle(c, b, true), DirectionAngle(c, p, true), 1e-4);
}

TEST(LocationMgr, UnknownPositionsDrawNothing)
{
    TFixture f;
    f.Source->Feed(0, 0);   // outside the conversion's area
    // A failed conversion resets the position to zero and does not keep the last good one, which
    // the fixture had already fed.
    EXPECT_TRUE(f.Mgr->GetPosition() == TMapCoordF());
    TRecordingCanvas canvas;
    f.Mgr->Draw(0, canvas);
    EXPECT_TRUE(canvas.Empty());
    f.Source->Feed(-33.9, 18.4);
    EXPECT_TRUE(f.Mgr->GetPosition() == TMapCoordF());
    f.Mgr->Draw(0, canvas);
    EXPECT_TRUE(canvas.Empty());
}

TEST(LocationMgr, TheSensorRunsOnlyWhileAnOpenWindowWantsTheMark)
{
    TOverlayRegistry registry;
    registry.Windows().Place(1);
    auto source = std::make_shared<TFedSource>();
    auto mgr = TLocationMgr::Create(source);
    EXPECT_TRUE(mgr->GetSensorExists());
    mgr->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint\\Location"));
    EXPECT_EQ(source->Starts, 0);

    mgr->SetWindowDraw(2, true);   // not open
    EXPECT_FALSE(mgr->GetSensorActive());
    EXPECT_EQ(source->Starts, 0);
    mgr->SetWindowDraw(1, true);
    EXPECT_TRUE(mgr->GetSensorActive());
    EXPECT_TRUE(source->Running());
    // Window 3 is not open, and the sensor already runs for window 1, so there is no second start.
    mgr->SetWindowDraw(3, true);
    EXPECT_EQ(source->Starts, 1);
    // Window 3 still wants the mark, but as it is not open it cannot keep the sensor running.
    mgr->SetWindowDraw(1, false);
    EXPECT_FALSE(mgr->GetSensorActive());
    EXPECT_FALSE(source->Running());
    EXPECT_EQ(source->Stops, 1);

    // Loading a configuration that wants window 1 starts it again; the
    // position stays known after the sensor stops.
    const auto store = TMapCfgStorage::Create();
    store->WriteString(QStringLiteral("L"), QStringLiteral("Draw"), QStringLiteral("1"));
    mgr->LoadConfiguration(store, QStringLiteral("L"));
    EXPECT_TRUE(mgr->GetSensorActive());
    source->Feed(Lat, Lon);
    mgr->SetWindowDraw(1, false);
    EXPECT_TRUE(mgr->GetPosition() == Jtsk(Lat, Lon));

    // Gone with its manager.
    mgr->SetWindowDraw(1, true);
    // The count is taken while the sensor runs. The test holds its own reference to the source, so
    // it can still be inspected once the manager is gone.
    const int stops = source->Stops;
    mgr.reset();
    EXPECT_GT(source->Stops, stops);
    EXPECT_FALSE(source->Running());
}

TEST(LocationMgr, ASensorThatFailsToStartLeavesItInactive)
{
    TOverlayRegistry registry;
    registry.Windows().Place(0);
    // A start can fail by returning false or by throwing. Both have to end the same way, with no
    // exception leaving SetWindowDraw.
    for (const bool throws : {false, true}) {
        auto source = std::make_shared<TFedSource>();
        source->StartResult = false;
        source->ThrowOnStart = throws;
        auto mgr = TLocationMgr::Create(source);
        mgr->SetWindowDraw(0, true);
        EXPECT_FALSE(mgr->GetSensorActive()) << throws;
        // Window 2 is not open, but changing its switch makes the manager look again at what is
        // wanted. Window 0 still wants the mark, so a second start is tried.
        mgr->SetWindowDraw(2, true);   // asked again while wanted
        EXPECT_EQ(source->Starts, 2) << throws;
    }
}

TEST(LocationMgr, AutoFollowRecentresTheActiveWindowWhenThePositionLeavesIt)
{
    TFixture f;
    f.Mgr->SetAutoFollow(true);
    auto& window = *f.Registry.Windows().Windows[0];
    const IMapProjectionPtr pr = window.GetProjection();
    pr->SetProjection(96, Jtsk(Lat, Lon), 2500, 0.3f);
    const int redraws = window.ModeRedraws;

    // Inside 95 % of the view: nothing moves.
    f.Source->Feed(Lat + 0.0001, Lon);
    EXPECT_EQ(window.MapRedraws, 0);
    EXPECT_EQ(window.ModeRedraws, redraws + 1);

    // Roughly 6.6 km away, so the view is recentred. Scale and rotation have to survive that, and
    // one view memory is recorded for the move.
    f.Source->Feed(Lat + 0.05, Lon + 0.05);
    const TMapCoordF p = Jtsk(Lat + 0.05, Lon + 0.05);
    EXPECT_TRUE(pr->Center() == p);
    EXPECT_DOUBLE_EQ(pr->Scale(), 2500);
    EXPECT_FLOAT_EQ(pr->Rotation(), 0.3f);
    EXPECT_EQ(window.MapRedraws, 1);
    ASSERT_EQ(window.Memories.size(), 1);
    EXPECT_EQ(window.Memories[0].Caption, QStringLiteral("automatická lokace"));
    EXPECT_EQ(window.Memories[0].IconIndex, 547);
    EXPECT_EQ(window.Memories[0].Zoom, wzIgnore);

    // An unknown position is never followed.
    f.Source->Feed(0, 0);
    EXPECT_TRUE(pr->Center() == p);
    EXPECT_EQ(window.MapRedraws, 1);

    // Without the switch nothing moves.
    f.Mgr->SetAutoFollow(false);
    f.Source->Feed(Lat, Lon);
    EXPECT_TRUE(pr->Center() == p);
}

TEST(LocationMgr, NoActiveWindowOrNoRegistryIsNoFault)
{
    TFixture f;
    f.Mgr->SetAutoFollow(true);
    f.Registry.Windows().Active = nullptr;
    f.Source->Feed(Lat + 0.1, Lon);
    EXPECT_TRUE(f.Mgr->GetPosition() == Jtsk(Lat + 0.1, Lon));
    // Map is global, so it is put back at the end for the fixture's teardown and later tests. The
    // checks in between use EXPECT, which does not return early and skip that step.
    const IMapInterfacePtr saved = Map;
    Map = nullptr;
    f.Source->Feed(Lat, Lon);
    EXPECT_TRUE(f.Mgr->GetPosition() == Jtsk(Lat, Lon));
    Map = saved;
}

TEST(LocationMgr, DisplayItemSwitchesTheMarkAndRepaints)
{
    TFixture f;
    const IldItemPtr root = TldItem::CreateRoot();
    f.Mgr->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 1);
    const IldItemPtr item = root->Items(0);
    EXPECT_EQ(item->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(item->Tag(), QVariant(QStringLiteral("Location")));
    EXPECT_EQ(item->Text(), QStringLiteral("Poloha"));
    EXPECT_TRUE(item->TextStyle().Contains(fsBold));
    EXPECT_TRUE(item->DrawVisible());
    // The frame name comes back in lower case although the configuration was loaded as
    // "Paint\\Location".
    EXPECT_EQ(item->CfgFrame(), QStringLiteral("paint\\location"));
    // The callbacks take an attribute, the item and a window index. Only atDraw for window 0 reads
    // as true, as window 1 is switched off.
    EXPECT_TRUE(item->OnLoadValue()(atDraw, item, 0));
    EXPECT_FALSE(item->OnLoadValue()(atIdent, item, 0));
    EXPECT_FALSE(item->OnLoadValue()(atDraw, item, 1));

    const int before = f.Registry.Windows().ModeRedraws;
    // Saving another attribute must neither change the switch nor repaint, even though the value
    // passed is false.
    item->OnSaveValue()(atIdent, item, 0, false);
    EXPECT_TRUE(f.Mgr->GetWindowDraw(0));
    EXPECT_EQ(f.Registry.Windows().ModeRedraws, before);
    item->OnSaveValue()(atDraw, item, 0, false);
    EXPECT_FALSE(f.Mgr->GetWindowDraw(0));
    EXPECT_FALSE(f.Mgr->GetSensorActive());
    EXPECT_EQ(f.Registry.Windows().ModeRedraws, before + 1);
}

TEST(LocationMgr, ConfigurationRoundTripAndFactoryDefaults)
{
    auto mgr = TLocationMgr::Create(std::make_shared<TFedSource>());
    const auto store = TMapCfgStorage::Create();
    mgr->LoadConfiguration(store, QStringLiteral("Paint\\Location"));
    EXPECT_EQ(mgr->Cfg(), LocationCfgDefault);
    EXPECT_EQ(LocationCfgDefault.Draw, TWindowCheck{});
    EXPECT_FALSE(LocationCfgDefault.AutoFollow);
    EXPECT_EQ(LocationCfgDefault.Size, (TMapSize{16, muPoint}));
    EXPECT_EQ(LocationCfgDefault.Color, 0xFF0080FFu);
    EXPECT_TRUE(LocationCfgDefault.ShowDistance);
    EXPECT_EQ(LocationCfgDefault.ViewScaleRange, (TMapScaleRange{100, 2000}));

    // The digits 2 and 3 switch on the windows with those indices, giving {false, false, true,
    // true}. Each value stored here differs from its default, so a setting that is not loaded or
    // saved shows up in the comparison.
    store->WriteString(QStringLiteral("A"), QStringLiteral("Draw"), QStringLiteral("23"));
    store->WriteBoolean(QStringLiteral("A"), QStringLiteral("AutoFollow"), true);
    store->WriteMapSize(QStringLiteral("A"), QStringLiteral("Size"), {5, muMeter});
    store->WriteLongWord(QStringLiteral("A"), QStringLiteral("Color"), 0x11223344);
    store->WriteBoolean(QStringLiteral("A"), QStringLiteral("ShowDistance"), false);
    store->WriteMapScaleRange(QStringLiteral("A"), QStringLiteral("ViewScaleRange"), {500, 10000});
    mgr->LoadConfiguration(store, QStringLiteral("A"));
    const TLocationCfgRec custom{{false, false, true, true}, true, {5, muMeter}, 0x11223344, false, {500, 10000}};
    EXPECT_EQ(mgr->Cfg(), custom);
    mgr->SaveConfiguration(store, QStringLiteral("B"));
    // A second manager reads the saved section, so the values can only come from the store. It has
    // no sensor, which loading does not need.
    auto other = TLocationMgr::Create(nullptr);
    other->LoadConfiguration(store, QStringLiteral("B"));
    EXPECT_EQ(other->Cfg(), custom);
}

// A position source of the platform's kind, fed by the test.
class TTestGeoSource : public QGeoPositionInfoSource
{
public:
    TTestGeoSource() : QGeoPositionInfoSource(nullptr) {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override { ++Started; }
    void stopUpdates() override { ++Stopped; }
    void requestUpdate(int) override {}
    void Emit(double Latitude, double Longitude)
    {
        // Qt treats a position info as valid only with both a valid coordinate and a valid
        // timestamp, hence the current time.
        Q_EMIT positionUpdated(QGeoPositionInfo(QGeoCoordinate(Latitude, Longitude), QDateTime::currentDateTimeUtc()));
    }
    int Started = 0;
    int Stopped = 0;
};

TEST(LocationSource, AQtPositionSourceReportsThroughTheSeam)
{
    auto* geo = new TTestGeoSource;
    const ILocationSourcePtr source = CreateLocationSource(geo);
    ASSERT_TRUE(source);
    QList<std::pair<double, double>> got;
    EXPECT_TRUE(source->Start([&](double la, double lo) { got.append({la, lo}); }));
    EXPECT_EQ(geo->Started, 1);
    geo->Emit(49.5, 17.25);
    ASSERT_EQ(got.size(), 1);
    EXPECT_DOUBLE_EQ(got[0].first, 49.5);
    EXPECT_DOUBLE_EQ(got[0].second, 17.25);
    source->Stop();
    EXPECT_EQ(geo->Stopped, 1);
    // After Stop a report from the Qt source must no longer reach the callback, which holds a
    // reference to the local list.
    geo->Emit(49.6, 17.3);
    EXPECT_EQ(got.size(), 1);
    // Without a Qt source there is no adapter either, and the null result is what the manager
    // takes as having no sensor.
    EXPECT_FALSE(CreateLocationSource(nullptr));
}

} // namespace

} // namespace locationmgrtest
