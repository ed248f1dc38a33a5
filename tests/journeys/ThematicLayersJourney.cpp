// A user logs in on a fresh installation: the water, green-area and
// processed-territory layers come with the login for the databases the
// application record names for them, and the layer display tree lists them,
// each with the red row saying that its pile is not there yet. Their piles
// are then imported into those databases while the program runs (a lake,
// a wood and a stretch of the territory's outline beside the centre of the
// view); the user turns the mouse wheel over the map, and the map window
// draws all three, the lake and the wood each in its own colour. The
// program ends through its window.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerThematic.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/PileElement.h"

#include <QColor>
#include <gtest/gtest.h>

namespace thematiclayersjourney {

using journey::DisplayTree;
using journey::TJourney;
using journey::TreeRow;
using journey::TScript;

// A square of Half map units either way about Centre.
TLines Square(const TMapCoordF& Centre, double Half)
{
    const double y1 = Centre.Y - Half, y2 = Centre.Y + Half, x1 = Centre.X - Half, x2 = Centre.X + Half;
    return {{TMapCoordF(y1, x1), TMapCoordF(y1, x2), TMapCoordF(y2, x2), TMapCoordF(y2, x1), TMapCoordF(y1, x1)}};
}

// What an import leaves in the database of the layer's kind: a pile of
// Elements with the default palette.
bool ImportPile(TLayerType Kind, const QString& Table, const QList<IPileElementPtr>& Elements)
{
    const QString database = Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(Kind) : QString();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (database.isEmpty() || !ida)
        return false;
    TIdaError error;
    const IPileFilePtr pile =
        TPileFile::Open(ida->GetSession(QStringLiteral("applic")), database, Table, QString(), true, error);
    if (!pile)
        return false;
    TPalette palette;
    SetDefaultPalette(palette);
    bool ok = pile->SetPalette(palette);
    for (const IPileElementPtr& e : Elements)
        ok = pile->Write(e) && ok;
    ok = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && ok;
    pile->Close();
    return ok;
}

IPileElementPtr AreaElement(uint16_t Level, int32_t Specif, const TLines& Rings)
{
    auto e = std::make_shared<TPileArea>();
    e->SetIdt(TGrfIdt::Make(1, Level, Specif, 0));
    e->SetDescription(Rings);
    return e;
}

IPileElementPtr LineElement(uint16_t Level, const TMapCoordF& From, const TMapCoordF& To)
{
    auto e = std::make_shared<TPileLine>();
    e->SetIdt(TGrfIdt::Make(2, Level, 0, 1));
    e->SetDescription({From, To});
    return e;
}

// The colour of the active map window at the pixel of P; invalid outside.
QColor MapColour(const TMapCoordF& P)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    if (!map)
        return {};
    const QPoint p = TJourney::MapPixel(P);
    const QImage& bmp = map->MapBmp();
    return bmp.rect().contains(p) ? QColor(bmp.pixel(p)) : QColor();
}

// Whether a pixel within two of P's differs from Before, as a thin line
// may fall beside the exact pixel.
bool ChangedNear(const TMapCoordF& P, const QColor& Before)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    if (!map)
        return false;
    const QPoint c = TJourney::MapPixel(P);
    const QImage& bmp = map->MapBmp();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint p = c + QPoint(dx, dy);
            if (bmp.rect().contains(p) && QColor(bmp.pixel(p)) != Before)
                return true;
        }
    return false;
}

TEST(ThematicLayersJourney, TheLayersComeWithTheLoginAndAreDrawnOnceTheirPilesAreImported)
{
    TJourney j;
    bool layersThere = false, rowsThere = false, imported = false, drawn = false;
    QColor blank, lake, wood;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto layers = J.UntilTrue(QStringLiteral("the water, green-area and processed-territory layers"), [] {
            const ILayerMgrPtr m = Map ? Map->GetLayers() : nullptr;
            return m && m->GetWtr() && m->GetGrn() && m->GetCnt();
        });
        co_await layers;
        layersThere = true;
        // Each layer's row and, under it, the red row of its missing pile.
        auto rows = J.UntilTrue(QStringLiteral("the three layers and their missing piles in the display tree"), [] {
            TldTreeView* tree = DisplayTree();
            for (const char* text : {"Vodní plochy a toky", "Water_Pile: soubor nenalezen", "Plochy zeleně",
                                     "Green_Pile: soubor nenlezen", "Zpracovávané území",
                                     "Contour_Pile: soubor nenalezen"})
                if (!TreeRow(tree, QString::fromUtf8(text)))
                    return false;
            return true;
        }, 10000);
        co_await rows;
        rowsThere = true;
        auto settled = J.Pause(300);
        co_await settled;

        // The import, beside the centre of the view: a lake (surface water
        // level 20) to one side, a wood (level 10) to the other, the
        // outline (level 1) across a third corner.
        const IMapProjectionPtr view = TJourney::ActiveMapWindow()->GetProjection();
        const TMapCoordF centre = view->Center();
        const double px = view->OnePixelSize();
        const TMapCoordF lakeAt = centre + TMapCoordF(-30 * px, -30 * px);
        const TMapCoordF woodAt = centre + TMapCoordF(30 * px, 30 * px);
        const TMapCoordF outlineAt = centre + TMapCoordF(-30 * px, 30 * px);
        const QColor before = MapColour(outlineAt);
        imported = ImportPile(ltWtr, QStringLiteral("Water_Pile"), {AreaElement(20, 1, Square(lakeAt, 15 * px))}) &&
                   ImportPile(ltGrn, QStringLiteral("Green_Pile"), {AreaElement(10, 5, Square(woodAt, 15 * px))}) &&
                   ImportPile(ltCnt, QStringLiteral("Contour_Pile"),
                              {LineElement(1, outlineAt + TMapCoordF(0, -15 * px),
                                           outlineAt + TMapCoordF(0, 15 * px))});

        // The user zooms in a notch over the centre; the view is drawn anew.
        J.MapWheel(centre, 1);
        auto shown = J.UntilTrue(QStringLiteral("the lake, the wood and the outline in the map window"), [&] {
            return ChangedNear(lakeAt, before) && ChangedNear(woodAt, before) && ChangedNear(outlineAt, before);
        }, 15000);
        co_await shown;
        drawn = true;
        blank = MapColour(centre);
        lake = MapColour(lakeAt);
        wood = MapColour(woodAt);

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(layersThere) << "the layer manager made the three layers at login";
    EXPECT_TRUE(rowsThere);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(drawn);
    // The lake and the wood are filled, each in its own colour.
    EXPECT_TRUE(lake.isValid() && wood.isValid());
    EXPECT_NE(lake, blank);
    EXPECT_NE(wood, blank);
    EXPECT_NE(lake, wood);
}

} // namespace thematiclayersjourney
