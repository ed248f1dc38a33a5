/*
 * Checks the placing, drawing, per-window switches and stored settings of the navigation manager,
 * which puts a direction rose and a scale bar into the corners of a map view. Placement is tested
 * by turning the computed map points back into pixels, drawing by scanning a painted image or by
 * recording canvas calls. Switches are exercised through the display items the manager defines,
 * with window doubles counting the repaints. Settings go through a configuration store and are
 * compared as whole records. A manager draws only after its configuration has been loaded, so most
 * tests start from one loaded from an empty store.
 */
#include "kernel/display/NavigationMgr.h"

#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapProjection.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"
#include "support/CfgRegRecorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRect>
#include <numbers>

namespace navigationmgrtest {

namespace {

using namespace karbo::test;

constexpr double PxPerPt = 96.0 / 72.0;

// Loading from an empty store gives every setting its default. The load cannot be left out, since
// a manager that has not loaded draws nothing.
std::shared_ptr<TNavigationMgr> NewNavigation()
{
    auto nav = std::make_shared<TNavigationMgr>();
    nav->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Paint"));
    return nav;
}

// A view of 400 x 300 pixels at 96 dpi, so 1 pt is 96 / 72 px and the default 60 pt rose measures
// 80 px. Rotation is in radians.
IMapProjectionPtr View(float Rotation)
{
    auto pr = TMapProjection::Create(400, 300);
    pr->SetProjection(96, TMapCoordF(-740000, -1045000), 1000, Rotation);
    return pr;
}

// Returns the smallest rectangle around all pixels in Within that are not white, or a null
// rectangle when there are none. Within must lie inside the image. The loops include bottom() and
// right(), which in QRect are the last row and column.
QRect InkBounds(const QImage& Image, const QRect& Within)
{
    QRect r;
    for (int y = Within.top(); y <= Within.bottom(); ++y)
        for (int x = Within.left(); x <= Within.right(); ++x)
            if ((Image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                r |= QRect(x, y, 1, 1);
    return r;
}

struct CornerCase
{
    const char* Name;
    uint8_t Position;
    // For the left top corner 0.75 * 80 = 60 px from the edge at -0.5 gives 59.5; at the right
    // edge it is 399.5 - 60 = 339.5 and at the bottom 299.5 - 60 = 239.5.
    double RoseX, RoseY;     // pixels of the rose's centre, 60 pt rose
    // On the left the anchor is at -0.5 + 160 + 10 = 169.5, on the right at 399.5 - 10 = 389.5;
    // the top gives -0.5 + 10 = 9.5 and the bottom 299.5 - 40 = 259.5.
    double ScaleX, ScaleY;   // pixels of the bar's anchor, 120 x 30 pt bar
};

void PrintTo(const CornerCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NavigationCorners : public ::testing::TestWithParam<CornerCase>
{
};

// RoseCenter and ScaleAnchor return map points, which do depend on the rotation. Projected back
// through the same view they must give the same pixels for every angle, here 0, 30 degrees and 4
// radians (about 229 degrees).
TEST_P(NavigationCorners, StayInTheirCornerWhateverTheRotation)
{
    const CornerCase& c = GetParam();
    for (const float rotation : {0.0f, float(std::numbers::pi / 6), 4.0f}) {
        const IMapProjectionPtr pr = View(rotation);
        TMapCoordF at;
        ASSERT_TRUE(TNavigationMgr::RoseCenter(*pr, c.Position, {60, muPoint}, at));
        TPointF p = pr->TransformR2WF(at);
        EXPECT_NEAR(p.X, c.RoseX, 1e-3) << rotation;
        EXPECT_NEAR(p.Y, c.RoseY, 1e-3) << rotation;
        ASSERT_TRUE(TNavigationMgr::ScaleAnchor(*pr, c.Position, {120, muPoint}, {30, muPoint}, at));
        p = pr->TransformR2WF(at);
        EXPECT_NEAR(p.X, c.ScaleX, 1e-3) << rotation;
        EXPECT_NEAR(p.Y, c.ScaleY, 1e-3) << rotation;
    }
}

// S = 80 px, Hs = 40 px, Ws = 160 px: the rose 0.75 S inside both edges; the
// anchor 0.25 Hs inside the right edge or Ws + 0.25 Hs from the left one, and
// 0.25 Hs below the top or Hs above the bottom. The view's edges lie half a
// pixel outside the pixel centres (-0.5 and 399.5, -0.5 and 299.5).
INSTANTIATE_TEST_SUITE_P(Cases, NavigationCorners,
                         ::testing::Values(CornerCase{"left_top", npLeftTop, 59.5, 59.5, 169.5, 9.5},
                                           CornerCase{"right_top", npRightTop, 339.5, 59.5, 389.5, 9.5},
                                           CornerCase{"left_bottom", npLeftBottom, 59.5, 239.5, 169.5, 259.5},
                                           CornerCase{"right_bottom", npRightBottom, 339.5, 239.5, 389.5, 259.5}));

TEST(NavigationMgr, PositionsOutsideTheFourCornersAreNotPlaced)
{
    const IMapProjectionPtr pr = View(0);
    // A recognisable value that shows both calls leave the output point untouched when they return
    // false.
    TMapCoordF at(1, 2);
    EXPECT_FALSE(TNavigationMgr::RoseCenter(*pr, 4, {60, muPoint}, at));
    EXPECT_FALSE(TNavigationMgr::ScaleAnchor(*pr, 255, {120, muPoint}, {30, muPoint}, at));
    EXPECT_TRUE(at == TMapCoordF(1, 2));

    auto nav = NewNavigation();
    TNavigationCfgRec cfg = nav->Cfg();
    // Neither 4 nor 9 names a corner. Drawing must then leave out both parts instead of falling
    // back to a default corner.
    cfg.RosePosition = 4;
    cfg.ScalePosition = 9;
    nav->SetCfg(cfg);
    TRecordingCanvas canvas;
    nav->Draw(0, canvas);
    EXPECT_TRUE(canvas.Empty());
}

TEST(NavigationMgr, DefaultsDrawTheRoseTopRightAndTheBarBottomRightOnAnImage)
{
    for (const float rotation : {0.0f, float(std::numbers::pi / 6)}) {
        auto nav = NewNavigation();
        QImage image(400, 300, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFF);
        {
            // The canvas lives in a block of its own, so it is finished and destroyed before the
            // image's pixels are read.
            auto canvas = TMapCanvasGdi::CreateFromImage(&image);
            // The manager places its parts by the canvas's projection, so this must be set before
            // Draw.
            canvas->Projection()->SetProjection(96, TMapCoordF(-740000, -1045000), 1000, rotation);
            nav->Draw(0, *canvas);
        }
        const QRect all = InkBounds(image, image.rect());
        ASSERT_FALSE(all.isEmpty());
        EXPECT_GE(all.left(), 150) << rotation;   // nothing in the left part
        // The two search areas do not overlap: rows 0 to 129 for the rose, rows 200 to 299 for the
        // bar.
        const QRect rose = InkBounds(image, QRect(200, 0, 200, 130));
        const QRect bar = InkBounds(image, QRect(150, 200, 250, 100));
        ASSERT_FALSE(rose.isEmpty());
        ASSERT_FALSE(bar.isEmpty());
        // The rose's 80 px circle about (340, 60), whole in the window.
        EXPECT_NEAR(rose.center().x(), 340, 8) << rotation;
        EXPECT_NEAR(rose.center().y(), 60, 12) << rotation;
        EXPECT_LE(rose.right(), 399);
        // The bar ends 10 px inside the right edge, at most 40 px above the bottom.
        EXPECT_NEAR(bar.right(), 390, 4) << rotation;
        // The 40 px bar starts at about 299.5 - 40 = 259.5, so 255 leaves a few pixels of slack.
        EXPECT_GE(bar.top(), 255) << rotation;
        EXPECT_LE(bar.bottom(), 299) << rotation;
    }
}

TEST(NavigationMgr, WindowSwitchesAndTheirDisplayItems)
{
    TOverlayRegistry registry;
    // Gives each of the four window slots a double that counts its repaints.
    for (TWinID w = 0; w < 4; ++w)
        registry.Windows().Place(w);
    auto nav = NewNavigation();
    const IldItemPtr root = TldItem::CreateRoot();
    nav->WDADefine(root);
    ASSERT_EQ(root->ItemCount(), 2);
    // The manager adds the rose first and the scale second, and the rest of the test relies on
    // that order.
    const IldItemPtr rose = root->Items(0), scale = root->Items(1);
    EXPECT_EQ(rose->Name(), QStringLiteral("Layer"));
    EXPECT_EQ(rose->Tag(), QVariant(QStringLiteral("Rose")));
    EXPECT_EQ(rose->Text(), QStringLiteral("Směrová růžice"));
    EXPECT_EQ(rose->CfgFrame(), QStringLiteral("paint\\rose"));
    EXPECT_EQ(scale->Tag(), QVariant(QStringLiteral("Scale")));
    EXPECT_EQ(scale->Text(), QStringLiteral("Měřítko"));
    EXPECT_EQ(scale->CfgFrame(), QStringLiteral("paint\\scale"));
    for (const IldItemPtr& i : {rose, scale}) {
        EXPECT_TRUE(i->TextStyle().Contains(fsBold));
        EXPECT_TRUE(i->DrawVisible());
        EXPECT_FALSE(i->IdentVisible());
        EXPECT_FALSE(i->ChangeOrderEnabled());
    }

    // By tag, whatever the action.
    EXPECT_TRUE(rose->OnLoadValue()(atIdent, rose, 1));
    EXPECT_TRUE(scale->OnLoadValue()(atActive, scale, 1));
    // An item with a foreign tag is passed to the rose's own handler. The false result shows that
    // the handler goes by the item it is given, not by the one it was taken from.
    const IldItemPtr stranger = root->AddItem(QStringLiteral("Layer"), QStringLiteral("Grid"));
    EXPECT_FALSE(rose->OnLoadValue()(atDraw, stranger, 1));

    // Loads the items' states for window 1, so that the click below switches the rose from on to
    // off in that window.
    root->UpdateData(1, true, true, true);
    rose->DoState1Click(false, false);
    EXPECT_FALSE(nav->GetRoseDraw(1));
    for (TWinID w : {0, 2, 3})
        EXPECT_TRUE(nav->GetRoseDraw(w)) << int(w);
    for (TWinID w = 0; w < 4; ++w) {
        EXPECT_TRUE(nav->GetScaleDraw(w));
        // Only window 1 changed, yet each of the four windows is repainted, exactly once.
        EXPECT_EQ(registry.Windows().Windows[w]->ModeRedraws, 1);
    }
    // Any other tag still repaints, and changes nothing.
    rose->OnSaveValue()(atDraw, stranger, 0, false);
    // One repaint from the click and one from the foreign item.
    EXPECT_EQ(registry.Windows().ModeRedraws, 2);
    // The call passed false for window 0, and the rose there must still be on.
    EXPECT_TRUE(nav->GetRoseDraw(0));

    TRecordingCanvas one, zero;
    nav->Draw(1, one);
    nav->Draw(0, zero);
    EXPECT_FALSE(one.Empty());   // the bar
    // Window 1 has lost its rose, so window 0 must record more circles. The comparison holds
    // whether or not the bar draws circles of its own.
    EXPECT_GT(zero.Circles.size(), one.Circles.size());
}

TEST(NavigationMgr, NothingIsDrawnBeforeTheFirstLoad)
{
    // Constructed directly and not through NewNavigation, which would load a configuration.
    TNavigationMgr nav;
    TRecordingCanvas canvas;
    nav.Draw(0, canvas);
    EXPECT_TRUE(canvas.Empty());
}

TEST(NavigationMgr, ConfigurationRoundTripInRoseAndScale)
{
    const auto store = TMapCfgStorage::Create();
    auto nav = NewNavigation();
    const TNavigationCfgRec& d = NavigationCfgDefault;
    EXPECT_EQ(nav->Cfg(), d);
    EXPECT_EQ(d.RoseDraw, (TWindowCheck{true, true, true, true}));
    EXPECT_EQ(d.RosePosition, npRightTop);
    EXPECT_EQ(d.RoseNorth, rnJTSK);
    EXPECT_EQ(d.RoseSize, (TMapSize{60, muPoint}));
    EXPECT_EQ(d.RosePenWidth, (TMapSize{1, muPoint}));
    EXPECT_EQ(d.RoseShadeOpacity, 128);
    EXPECT_EQ(d.ScalePosition, npRightBottom);
    EXPECT_EQ(d.ScaleWidth, (TMapSize{120, muPoint}));
    EXPECT_EQ(d.ScaleHeight, (TMapSize{30, muPoint}));
    EXPECT_EQ(d.ScaleFontSize, (TMapSize{8, muPoint}));
    EXPECT_EQ(d.ScaleShadeOpacity, 128);
    EXPECT_EQ(NavigationPositionNames[npLeftBottom], QStringLiteral("vlevo dole"));
    EXPECT_EQ(RoseNorthNames[rnAstronomical], QStringLiteral("Astronomický sever"));

    // Filled by position, so the values must follow the order of the record's fields.
    const TNavigationCfgRec custom{{true, false, false, true}, npLeftBottom,   rnAstronomical, {2, muMeter},
                                   {3, muPixel},              40,             {false, true, false, false},
                                   npLeftTop,                 {50, muMeter},  {12, muPixel},  {0.5, muPoint},
                                   {9, muPoint},              0};
    nav->SetCfg(custom);
    nav->SaveConfiguration(store, QStringLiteral("Paint"));
    // The north is stored as a number, 1 for rnAstronomical; the fallback -1 would reveal a
    // missing key.
    EXPECT_EQ(store->ReadInteger(QStringLiteral("Paint\\Rose"), QStringLiteral("North"), -1), 1);
    // The switches are {false, true, false, false}, and the stored text is the index of the one
    // window that is on.
    EXPECT_EQ(store->ReadString(QStringLiteral("Paint\\Scale"), QStringLiteral("Draw"), {}), QStringLiteral("1"));
    auto other = std::make_shared<TNavigationMgr>();
    other->LoadConfiguration(store, QStringLiteral("Paint"));
    EXPECT_EQ(other->Cfg(), custom);

    store->Clear();
    store->WriteByte(QStringLiteral("Paint\\Scale"), QStringLiteral("Position"), npLeftTop);
    // This manager still holds the custom settings, while the store now has a single key. Loading
    // must therefore reset every missing key to its default and not keep the earlier value.
    other->LoadConfiguration(store, QStringLiteral("Paint"));
    TNavigationCfgRec expected = NavigationCfgDefault;
    expected.ScalePosition = npLeftTop;
    EXPECT_EQ(other->Cfg(), expected);
}

// Every setting away from its default.
TNavigationCfgRec CustomNavigation()
{
    // Also filled by position: a new or moved field in the record shifts the values after it. The
    // two opacities, 40 and 7, differ from each other as well as from the default 128, so swapped
    // keys would be noticed.
    return {{true, false, false, true}, npLeftBottom,   rnAstronomical, {2, muMeter},  {3, muPixel},
            40,                         {false, true, false, false}, npLeftTop, {50, muMeter}, {12, muPixel},
            {0.5, muPoint},             {9, muPoint},   7};
}

// The saved fixture holds what the manager wrote and registered before its
// keys became one table: the same keys, values and order, byte for byte, and
// the stored sections load back into the same settings.
TEST(NavigationMgr, StoresAndRegistersItsKeysAsTheSavedFixture)
{
    // Read from the Qt resources built into the test program, so it does not depend on the working
    // directory.
    QFile fixture(QStringLiteral(":/display/navigation-sections.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray saved = fixture.readAll();

    auto nav = std::make_shared<TNavigationMgr>();
    nav->SetCfg(CustomNavigation());
    // Compared as UTF-8 bytes, so a changed key, value, order or line end makes it fail.
    EXPECT_EQ(StoredAndRegistered(*nav, QStringLiteral("Paint"), QStringLiteral("Zobrazení")).toUtf8(), saved);

    const auto store = TMapCfgStorage::Create();
    // Loads from the saved text and not from what was just written, which checks that settings
    // stored in that form can still be read.
    store->SetStrings(FixtureSections(QString::fromUtf8(saved)));
    auto other = std::make_shared<TNavigationMgr>();
    other->LoadConfiguration(store, QStringLiteral("Paint"));
    EXPECT_EQ(other->Cfg(), CustomNavigation());
}

} // namespace

} // namespace navigationmgrtest
