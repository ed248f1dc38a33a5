// The administrator logs in on a fresh installation whose server also serves
// a second application, "Vodárna", over the installation's graphic files (its
// data folder lists it). Through "Nástroje" → "Sdílené aplikace ..." the
// table of shared application files opens empty; "Připojit" offers the
// server's other application, then the graphic files of its database, and
// the chosen file "Vodovod" is listed, in use, with its object; the table is
// left, and a turn of the wheel over the map draws the file's line. "Vyhledat" → "Sdílené aplikace" now offers the file; the program
// ends.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/MapWindow.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/objects/ObjLine.h"
#include "platform/appserver/AppServerData.h"

#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace sharedappsjourney {

using journey::TJourney;
using journey::TScript;

// A graphic file "Vodovod" with its level and palette and one line, and the data folder's list naming
// the application "Vodárna" that keeps its graphic files in the same
// database: data of the installation, not steps of this user.
bool OfferWaterworks(const TMapCoordF& Centre, double Pixel)
{
    const QString db = Map->GetAsc()->GetDbProxy(ltGrf);
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(db, QStringLiteral("Vodovod"), QString(), true, error);
    if (!file)
        return false;
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltGrf);
    levels->SectionAdd(QStringLiteral("Sítě"));
    levels->AddLevel(1, QStringLiteral("Řady"));
    auto palette = NewMapObject<TObjPalette>();
    palette->SetLayerType(ltGrf);
    palette->LoadDefault();
    const bool defined = file->ObjectWrite(levels, false) && file->ObjectWrite(palette, false);
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    line->ElementAdd(TDynCoordFArray{Centre + TMapCoordF(0, -40 * Pixel), Centre + TMapCoordF(0, 40 * Pixel)});
    line->SetLineWidth({5, muPixel});
    const bool written = file->ObjectInsert(line, false);
    file->Close();
    QSettings ini(QDir(AppServerDataPath(AppServerConnectionFile())).filePath(cAppServerAppsFile),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("Vodarna/AppName"), QStringLiteral("Vodarna"));
    ini.setValue(QStringLiteral("Vodarna/Title"), QString::fromUtf8("Vodárna"));
    ini.setValue(QStringLiteral("Vodarna/Databases"), db);
    ini.setValue(QStringLiteral("Vodarna/Proxy-%1").arg(int(ltGrf)), db);
    ini.sync();
    return defined && written && ini.status() == QSettings::NoError;
}

// Whether a pixel within two of P's in the active map window differs from
// Before, as a thin line may fall beside the exact pixel.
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

std::shared_ptr<TLayerSap> SapLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerSap>(layers->GetLayer(ltSap)) : nullptr;
}

TEST(SharedAppsJourney, AFileOfAnotherApplicationIsAttachedAndOfferedForFinding)
{
    TJourney j;
    bool offered = false;
    int emptyRows = -1;
    QString rowFile, rowObjects;
    bool rowInUse = false;
    bool fileInMenu = false;
    bool drawn = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the shared-applications layer"),
                                      [] { return SapLayer() != nullptr; });
        co_await layerThere;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        auto settled = J.Pause(300);
        co_await settled;
        const IMapProjectionPtr view = TJourney::ActiveMapWindow()->GetProjection();
        const TMapCoordF centre = view->Center();
        const QImage& bmp = TJourney::ActiveMapWindow()->MapBmp();
        const QPoint cp = TJourney::MapPixel(centre);
        const QColor before = bmp.rect().contains(cp) ? QColor(bmp.pixel(cp)) : QColor();
        offered = OfferWaterworks(centre, view->OnePixelSize());
        // The user's configuration lets the layer draw at every scale (the
        // whole country is beyond its default range).
        SapLayer()->GetCfg()->SetScaleRange({0, 0});

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Sdílené aplikace ...")});
        auto tableShown = J.Window(QStringLiteral("Tabulka připojených sdílených aplikací"));
        QWidget* table = co_await tableShown;
        auto* tree = table->findChild<QTreeWidget*>(QStringLiteral("Tree"));
        emptyRows = tree ? tree->topLevelItemCount() : -1;
        J.Click(table, QStringLiteral("InsertBtn"));
        auto pickerShown = J.Window(QStringLiteral("Aplikace serveru"));
        QWidget* picker = co_await pickerShown;
        J.Click(picker, QStringLiteral("OkBtn"));
        auto pickerGone = J.Gone(QStringLiteral("Aplikace serveru"));
        co_await pickerGone;
        auto chooserShown = J.Window(QStringLiteral("Výběr tabulky"));
        QWidget* chooser = co_await chooserShown;
        journey::ClickTreePath(chooser->findChild<TcrTreeView*>(),
                               {Map->GetAsc()->GetDbProxy(ltGrf), QStringLiteral("Vodovod")}, 0);
        J.Click(chooser, QStringLiteral("OkBtn"));
        auto chooserGone = J.Gone(QStringLiteral("Výběr tabulky"));
        co_await chooserGone;
        auto listed = J.UntilTrue(QStringLiteral("the attached file listed"),
                                  [tree] { return tree && tree->topLevelItemCount() == 1; });
        co_await listed;
        QTreeWidgetItem* row = tree->topLevelItem(0);
        rowFile = row->text(1);
        rowObjects = row->text(4);
        rowInUse = row->checkState(0) == Qt::Checked;
        J.Key(table, Qt::Key_Escape);
        auto tableGone = J.Gone(QStringLiteral("Tabulka připojených sdílených aplikací"));
        co_await tableGone;

        // A notch of the wheel over the centre: the view is drawn anew with
        // the attached file's line across it.
        J.MapWheel(centre, 1);
        auto shown = J.UntilTrue(QStringLiteral("the shared file's line in the map window"),
                                 [&] { return ChangedNear(centre, before); }, 15000);
        co_await shown;
        drawn = true;

        auto inMenu = J.UntilTrue(QStringLiteral("the file in the find menu"), [] {
            return TJourney::MenuItem({QStringLiteral("Vyhledat"), QStringLiteral("Sdílené aplikace"),
                                       QStringLiteral("Vodovod")}) != nullptr;
        });
        co_await inMenu;
        fileInMenu = true;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(offered);
    EXPECT_EQ(emptyRows, 0);
    EXPECT_EQ(rowFile, QStringLiteral("Vodovod"));
    EXPECT_EQ(rowObjects, QStringLiteral("1"));
    EXPECT_TRUE(rowInUse);
    EXPECT_TRUE(fileInMenu);
    EXPECT_TRUE(drawn);
}

} // namespace sharedappsjourney
