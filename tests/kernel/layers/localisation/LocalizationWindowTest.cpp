// The location search reached as identification reaches it, through the
// registry's slot, over a real map window shown offscreen: the view moves
// onto the object, enters the window's view memory, and the object flashes;
// remembered objects are drawn over the map by the window's own repaint.
#include "kernel/layers/localisation/LocalizationMgr.h"

#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/display/MapWindowFixture.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjLine.h"
#include "support/ShownMessages.h"
#include "support/StandInGrfCache.h"

#include <gtest/gtest.h>

#include <ostream>

namespace localizationwindowtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

struct TLocalizationWindowFixture : TMapWindowFixture
{
    std::shared_ptr<TLocalizationMgr> Mgr = std::make_shared<TLocalizationMgr>();

    TLocalizationWindowFixture()
    {
        Gui->Windows->Active = Window->Intf();
        // Graphic objects draw only where these services are.
        Map->SetIda(std::make_shared<TidaManager>());
        Map->SetGRFCache(std::make_shared<TStandInGrfCache>());
        Map->SetLocalization(Mgr);
        Mgr->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("Modes\\Localization"));
    }
    ~TLocalizationWindowFixture() { Window->StopFlashing(); }
};

// A line of the graphic-file layer 200 m long, 2 km east of the view.
IGrfObjectPtr FarLine()
{
    auto line = NewMapObject<TObjLine>();
    line->SetLayerType(ltGrf);
    line->SetNumber(42);
    line->ElementAdd({TMapCoordF(Home.Y + 1900, Home.X), TMapCoordF(Home.Y + 2100, Home.X)});
    return line;
}

TEST(LocalizationWindow, LocalizeThroughTheSlotMovesTheViewRemembersItAndFlashes)
{
    TLocalizationWindowFixture f;
    const IGrfObjectPtr line = FarLine();
    auto* search = dynamic_cast<ILocalizationSearch*>(Map->GetLocalization().get());
    ASSERT_NE(search, nullptr);
    search->Localize(std::static_pointer_cast<IMapObject>(line));

    const IMapProjectionPtr pr = f.Window->GetProjection();
    EXPECT_NEAR(pr->Center().Y, Home.Y + 2000, 1.0);
    EXPECT_NEAR(pr->Center().X, Home.X, 1.0);
    // The whole line is in view, with its margin and no more.
    EXPECT_GE(pr->ViewWidth(), 200 * 1.05 - 1);
    EXPECT_LE(pr->ViewWidth(), 200 * 1.05 * 1.5);
    ASSERT_FALSE(f.Window->Views().empty());
    EXPECT_EQ(f.Window->Views().back().Caption, u("vyhledat Aplikační objekt ") + line->GetObjectName());
    EXPECT_EQ(f.Window->Views().back().IconIndex, 150);
    EXPECT_TRUE(f.Window->Flashing());
    EXPECT_EQ(f.Mgr->GetLastObj(), line);
}

TEST(LocalizationWindow, RememberedObjectsAreDrawnOverTheMapByTheWindow)
{
    TLocalizationWindowFixture f;
    f.Mgr->SetMemory(lmAll);
    f.Mgr->SetScaleRange({0, 0});
    // Found objects in the look of the paint settings.
    f.Paint->DisplayLocalization()->SetUse(true);
    const IGrfObjectPtr line = FarLine();
    f.Mgr->Localize(line);
    f.Window->StopFlashing();
    ASSERT_TRUE(f.Mgr->HasFoundObjects());
    f.Log.clear();
    f.Window->RedrawSelect();
    EXPECT_TRUE(f.Log.contains(u("step Vyhledané objekty")));
    const QImage shown = f.Window->CreateCachedBitmap();
    const TPointF mid = f.Pixel(TMapCoordF(Home.Y + 2000, Home.X));
    bool marked = false;
    for (int dv = -3; dv <= 3 && !marked; ++dv)
        marked = shown.pixel(int(mid.X), int(mid.Y) + dv) != White;
    EXPECT_TRUE(marked);
}

// ---- points typed as text --------------------------------------------------------------------

struct TTypedCase
{
    const char* Name;
    const char* Text;
    // Taken as a point, and shown (not refused as outside the territory).
    bool Point;
    bool Shown;
    TMapCoordF Expected;
    double Tolerance;
};

void PrintTo(const TTypedCase& Case, std::ostream* Os) { *Os << Case.Name; }

class LocalizationTypedPoint : public testing::TestWithParam<TTypedCase>
{
};

// Prague's centre in S-JTSK, as the office's key converts 50.087465 N,
// 14.421254 E; the grid points below lie on it.
const TMapCoordF Prague{742809.6271, 1043012.9084};
const TMapCoordF Grid{743000, 1043000};

TEST_P(LocalizationTypedPoint, ThePointIsShownUnderItsCrossOrRefused)
{
    const TTypedCase& c = GetParam();
    TLocalizationWindowFixture f;
    f.Asc->Working = {TMapCoordF(430000, 930000), TMapCoordF(910000, 1230000), 0};
    TShownMessages shown;
    const size_t views = f.Window->Views().size();
    EXPECT_EQ(f.Mgr->LocateText(QString::fromUtf8(c.Text)), c.Point);
    const IMapProjectionPtr pr = f.Window->GetProjection();
    if (!c.Shown) {
        EXPECT_NEAR(pr->Center().Y, Home.Y, 1e-3);
        EXPECT_NEAR(pr->Center().X, Home.X, 1e-3);
        EXPECT_EQ(f.Window->Views().size(), views);
        EXPECT_EQ(shown.Texts, c.Point ? QStringList{u("Souřadnice jsou mimo pracovní výřez")} : QStringList());
        return;
    }
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
    // The cross stands on the point: its first stroke runs through it.
    const auto cross = std::dynamic_pointer_cast<IObjLine>(f.Mgr->GetLastObj());
    ASSERT_NE(cross, nullptr);
    const TDynCoordFArray stroke = cross->GetElement(0);
    ASSERT_EQ(stroke.size(), 2);
    EXPECT_NEAR(stroke[0].Y, c.Expected.Y, c.Tolerance);
    EXPECT_NEAR((stroke[0].X + stroke[1].X) / 2, c.Expected.X, c.Tolerance);
    // The view is on it, close enough to see the street, not the country.
    EXPECT_NEAR(pr->Center().Y, stroke[0].Y, 50);
    EXPECT_NEAR(pr->Center().X, (stroke[0].X + stroke[1].X) / 2, 50);
    EXPECT_LT(pr->ViewWidth(), 500);
    ASSERT_GT(f.Window->Views().size(), views);
    EXPECT_TRUE(f.Window->Views().back().Caption.startsWith(u("vyhledat souřadnici ")))
        << f.Window->Views().back().Caption.toStdString();
    EXPECT_TRUE(f.Window->Flashing());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationTypedPoint,
    testing::Values(TTypedCase{"GridYThenX", "743000 1043000", true, true, Grid, 0.01},
                    TTypedCase{"GridNegativeXFirst", "-1043000 -743000", true, true, Grid, 0.01},
                    TTypedCase{"GridDecimalsAndSemicolon", "743000,5; 1043000.25", true, true,
                               TMapCoordF(743000.5, 1043000.25), 0.01},
                    TTypedCase{"GridComma", "743000,1043000", true, true, Grid, 0.01},
                    TTypedCase{"WgsDecimalPoint", "50.087465 14.421254", true, true, Prague, 2},
                    TTypedCase{"WgsDecimalCommaLongitudeFirst", "14,421254, 50,087465", true, true, Prague, 2},
                    TTypedCase{"WgsDegreesCzech", "50°5'14,874'' s.š. 14°25'16,5144'' v.d.", true, true, Prague, 2},
                    TTypedCase{"WgsDegreesWithBlanks", "50° 5' 14.874\" N, 14° 25' 16.5144\" E", true, true,
                               Prague, 2},
                    TTypedCase{"GridOutsideTheTerritory", "300000 1100000", true, false, {}, 0},
                    TTypedCase{"WgsOutsideTheTerritory", "48.2082 16.3738", true, false, {}, 0},
                    TTypedCase{"StreetAndNumber", "Husova 12", false, false, {}, 0},
                    TTypedCase{"TwoWholeNumbers", "12 34", false, false, {}, 0},
                    TTypedCase{"OneNumber", "743000", false, false, {}, 0},
                    TTypedCase{"ThreeNumbers", "743000 1043000 250", false, false, {}, 0}));

} // namespace

} // namespace localizationwindowtest
