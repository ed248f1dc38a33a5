// The location search reached as identification reaches it, through the
// registry's slot, over a real map window shown offscreen: the view moves
// onto the object, enters the window's view memory, and the object flashes;
// remembered objects are drawn over the map by the window's own repaint.
#include "kernel/layers/localisation/LocalizationMgr.h"

#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/display/MapWindowFixture.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/objects/ObjLine.h"
#include "support/StandInGrfCache.h"

#include <gtest/gtest.h>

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

} // namespace

} // namespace localizationwindowtest
