// The administrator logs in on a fresh installation whose server also serves
// a second application, "Vodárna", over the installation's graphic files (its
// data folder lists it). He makes that application's file "Vodovod" as a
// person does: a graphic file created in the table of attached files, a
// level of its own added and a point drawn on it, the file then detached
// from his own application (its point leaves the map). Through "Nástroje" →
// "Sdílené aplikace ..." the table of shared application files opens empty;
// "Připojit" offers the server's other application, then the graphic files
// of its database, and the chosen file "Vodovod" is listed, in use, with its
// object; the table is left, and a turn of the wheel over the map draws the
// file's point again. "Vyhledat" → "Sdílené aplikace" now offers the file;
// the program ends.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/display/MapWindow.h"
#include "kernel/layers/sharedapps/LayerSap.h"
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

// The data folder's list naming the application "Vodárna" that keeps its
// graphic files in the database Db: a setting of the server, not a step of
// this user.
bool OfferWaterworks(const QString& Db)
{
    QSettings ini(QDir(AppServerDataPath(AppServerConnectionFile())).filePath(cAppServerAppsFile),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("Vodarna/AppName"), QStringLiteral("Vodarna"));
    ini.setValue(QStringLiteral("Vodarna/Title"), QString::fromUtf8("Vodárna"));
    ini.setValue(QStringLiteral("Vodarna/Databases"), Db);
    ini.setValue(QStringLiteral("Vodarna/Proxy-%1").arg(int(ltGrf)), Db);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// The colour of the active map window's pixel at P.
QColor MapColour(const TMapCoordF& P)
{
    TMapWindow* map = TJourney::ActiveMapWindow();
    const QPoint c = map ? TJourney::MapPixel(P) : QPoint();
    return map && map->MapBmp().rect().contains(c) ? QColor(map->MapBmp().pixel(c)) : QColor();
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
        const QString db = Map->GetAsc()->GetDbProxy(ltGrf);
        offered = OfferWaterworks(db);

        // The waterworks' file, made in this installation's database and
        // then left to the other application.
        auto created = journey::CreateGraphicFile(J, QStringLiteral("Vodovod"));
        co_await created;
        TMapCoordF at;
        auto pointDrawn = journey::DrawPointOfOwnLevel(J, QStringLiteral("Vodovod"), at);
        co_await pointDrawn;
        journey::ClickActivePath({QStringLiteral("Aplikační soubory"), QStringLiteral("Nehody")});
        auto ownActive = J.UntilTrue(QStringLiteral("the application's file active again"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
            return grf && grf->ActiveTableName().compare(QStringLiteral("Vodovod"), Qt::CaseInsensitive) != 0;
        });
        co_await ownActive;
        auto detached = journey::DetachFile(J, {QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory ...")},
                                            QStringLiteral("Tabulka připojených aplikačních souborů"),
                                            QStringLiteral("Vodovod"));
        co_await detached;
        // The map's background beside the point; the point itself leaves the map.
        const QColor before = MapColour(at + TMapCoordF(0, 40 * TJourney::ActiveMapWindow()->GetProjection()->OnePixelSize()));
        auto left = J.UntilTrue(QStringLiteral("the point gone from the map"), [&] { return !ChangedNear(at, before); }, 15000);
        co_await left;
        const TMapCoordF centre = at;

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
                               {db, QStringLiteral("Vodovod")}, 0);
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

        // A notch of the wheel over the point: the view is drawn anew with
        // the attached file's point.
        J.MapWheel(centre, 1);
        auto shown = J.UntilTrue(QStringLiteral("the shared file's point in the map window"),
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
