// A user logs in on a fresh installation: the public-lighting layer comes
// with the login for the database the application record names for it, and
// the layer display tree lists it with the red row saying that its pile is
// not there yet. The device register, its code list and its pile are then
// imported into that database while the program runs (two lamps beside the
// centre of the view); the user turns the mouse wheel over the map, and the
// map window draws the lamps; the layer describes one of them by its code
// texts. The program ends through its window.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/lighting/LgtFile.h"
#include "kernel/objects/PileElement.h"
#include "kernel/objects/PilePoint.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cmath>

namespace lightinglayerjourney {

using journey::DisplayTree;
using journey::TJourney;
using journey::TreeRow;
using journey::TScript;

QString Database()
{
    return Map && Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltLgt) : QString();
}

// What an import of the register leaves in the lighting database: the
// devices, the code texts and a pile with a symbol and a label per device.
bool ImportLighting(const QList<TLightingRec>& Devices)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (Database().isEmpty() || !ida)
        return false;
    TIdaError error;
    ILgtFilePtr file;
    TLgtFile::Open(QStringLiteral("applic"), Database(), file, error, true);
    if (!file)
        return false;
    bool ok = true;
    for (const TLightingRec& d : Devices)
        ok = file->RecordWrite(d) && ok;
    file->Close();
    const ICodeFilePtr codes =
        TCodeFile::Open(ftLgtCode, Database(), QStringLiteral("Lighting_Code"), true, error);
    if (!codes)
        return false;
    ok = codes->Add(QStringLiteral("DeviceType"), QStringLiteral("Typ zařízení"), 1, QStringLiteral("Výbojka")) &&
         codes->Add(QStringLiteral("PoleType"), QStringLiteral("Typ stožáru"), 1, QStringLiteral("Ocelový")) && ok;
    codes->Close();
    const IPileFilePtr pile = TPileFile::Open(ida->GetSession(QStringLiteral("applic")), Database(),
                                              QStringLiteral("Lighting_Pile"), QString(), true, error);
    if (!pile)
        return false;
    TPalette palette;
    SetDefaultPalette(palette);
    ok = pile->SetPalette(palette) && ok;
    for (const TLightingRec& d : Devices) {
        const TMapCoordF at(d.Coord.Y / 1000.0, d.Coord.X / 1000.0);
        auto point = std::make_shared<TPilePoint>();
        point->SetIdt(TGrfIdt::Make(1, 60, 0, d.ID));
        point->SetOrigin(at);
        point->SetDefNumber(d.DeviceType);
        auto label = std::make_shared<TPileText>();
        label->SetIdt(TGrfIdt::Make(1, 60, 0, d.ID));
        label->SetOrigin(at);
        label->SetText(d.InventoryNumber);
        ok = pile->Write(point) && pile->Write(label) && ok;
    }
    ok = pile->Flush() && pile->RecalcGlobalInfo(pmNone, QString()) == lrOK && ok;
    pile->Close();
    return ok;
}

TLightingRec Lamp(int32_t ID, const QString& Number, const TMapCoordF& At)
{
    TLightingRec r;
    r.ID = ID;
    r.InventoryNumber = Number;
    r.DeviceType = 1;
    r.PoleType = 1;
    r.StreetName = QStringLiteral("Husova");
    r.StreetNumber = 7;
    r.Coord = TMapCoordI(uint32_t(std::lround(At.Y * 1000)), uint32_t(std::lround(At.X * 1000)));
    return r;
}

// Whether a pixel within three of P's differs from Before.
bool ChangedNear(const TMapCoordF& P, const QColor& Before)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    if (!map)
        return false;
    const QPoint c = TJourney::MapPixel(P);
    const QImage& bmp = map->MapBmp();
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = c + QPoint(dx, dy);
            if (bmp.rect().contains(p) && QColor(bmp.pixel(p)) != Before)
                return true;
        }
    return false;
}

TEST(LightingLayerJourney, TheLayerComesWithTheLoginAndDrawsItsLampsOnceImported)
{
    TJourney j;
    bool layerThere = false, rowsThere = false, imported = false, drawn = false;
    QStringList info;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto layer = J.UntilTrue(QStringLiteral("the public-lighting layer"), [] {
            const ILayerMgrPtr m = Map ? Map->GetLayers() : nullptr;
            return m && m->GetLgt();
        });
        co_await layer;
        layerThere = true;
        auto rows = J.UntilTrue(QStringLiteral("the lighting layer and its missing pile in the display tree"), [] {
            TldTreeView* tree = DisplayTree();
            return TreeRow(tree, QString::fromUtf8("Světelná zařízení")) &&
                   TreeRow(tree, QStringLiteral("Lighting_Pile: soubor nenalezen"));
        }, 10000);
        co_await rows;
        rowsThere = true;
        auto settled = J.Pause(300);
        co_await settled;

        // The user zooms in with the rubber band of the zoom mode until the
        // view is street-sized, where the layer is shown.
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto zoomMode = J.UntilTrue(QStringLiteral("the zoom mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && omd->RunningModesStr().contains(QStringLiteral("Lupa"));
        }, 5000);
        co_await zoomMode;
        TMapCoordF centre = TJourney::ActiveMapWindow()->GetProjection()->Center();
        for (int drag = 0; drag < 3 && TJourney::ActiveMapWindow()->GetProjection()->Scale() > 3000; ++drag) {
            const double before = TJourney::ActiveMapWindow()->GetProjection()->Scale();
            const double px = TJourney::ActiveMapWindow()->GetProjection()->OnePixelSize();
            J.MapDrag(centre + TMapCoordF(-10 * px, -10 * px), centre + TMapCoordF(10 * px, 10 * px));
            auto zoomed = J.UntilTrue(QStringLiteral("a zoom of the rubber band"), [before] {
                TMapWindow* w = TJourney::ActiveMapWindow();
                return w && w->GetProjection()->Scale() < before / 2;
            }, 5000);
            co_await zoomed;
            centre = TJourney::ActiveMapWindow()->GetProjection()->Center();
        }
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Zvětšit/zmenšit výřez")});
        auto settledAgain = J.Pause(300);
        co_await settledAgain;

        // The register comes from the lighting administration's system,
        // which loads it into the layer's database; this program makes no
        // lamps. Two lamps beside the centre of the view.
        TMapWindow* window = TJourney::ActiveMapWindow();
        const double px = window->GetProjection()->OnePixelSize();
        const TMapCoordF first = centre + TMapCoordF(-20 * px, -20 * px);
        const TMapCoordF second = centre + TMapCoordF(20 * px, 20 * px);
        const QColor before = QColor(window->MapBmp().pixel(TJourney::MapPixel(first)));
        imported = ImportLighting({Lamp(1, QStringLiteral("SZ-001"), first), Lamp(2, QStringLiteral("SZ-002"), second)});

        J.MapWheel(centre, 1);
        auto shown = J.UntilTrue(QStringLiteral("the two lamps in the map window"), [&] {
            return ChangedNear(first, before) && ChangedNear(second, before);
        }, 15000);
        co_await shown;
        drawn = true;
        const std::shared_ptr<ILayerLgt> lgt = Map->GetLayers()->GetLgt();
        lgt->ObjectInfo(lgt->GetObject(TGrfIdt::Make(1, 60, 0, 1)), info);

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(layerThere) << "the layer manager made the lighting layer at login";
    EXPECT_TRUE(rowsThere);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(drawn);
    ASSERT_GE(info.size(), 3);
    EXPECT_EQ(info[0], QStringLiteral("Inventární číslo: SZ-001"));
    EXPECT_EQ(info[1], QString::fromUtf8("Typ zařízení: Výbojka"));
    EXPECT_EQ(info[2], QString::fromUtf8("Typ stožáru: Ocelový"));
}

} // namespace lightinglayerjourney
