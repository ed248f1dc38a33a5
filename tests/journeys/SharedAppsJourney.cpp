// The administrator logs in on a fresh installation whose server also serves
// a second application, "Vodárna", over the installation's graphic files (its
// data folder lists it). Through "Nástroje" → "Sdílené aplikace ..." the
// table of shared application files opens empty; "Připojit" offers the
// server's other application, then the graphic files of its database, and
// the chosen file "Vodovod" is listed, in use, with its object; the table is
// left. "Vyhledat" → "Sdílené aplikace" now offers the file; the program
// ends.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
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

// A graphic file "Vodovod" with one line, and the data folder's list naming
// the application "Vodárna" that keeps its graphic files in the same
// database: data of the installation, not steps of this user.
bool OfferWaterworks()
{
    const QString db = Map->GetAsc()->GetDbProxy(ltGrf);
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(db, QStringLiteral("Vodovod"), QString(), true, error);
    if (!file)
        return false;
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 1000), TMapCoordF(1000, 1100)});
    const bool written = file->ObjectInsert(line, false);
    file->Close();
    QSettings ini(QDir(AppServerDataPath(AppServerConnectionFile())).filePath(cAppServerAppsFile),
                  QSettings::IniFormat);
    ini.setValue(QStringLiteral("Vodarna/AppName"), QStringLiteral("Vodarna"));
    ini.setValue(QStringLiteral("Vodarna/Title"), QString::fromUtf8("Vodárna"));
    ini.setValue(QStringLiteral("Vodarna/Databases"), db);
    ini.setValue(QStringLiteral("Vodarna/Proxy-%1").arg(int(ltGrf)), db);
    ini.sync();
    return written && ini.status() == QSettings::NoError;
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
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the shared-applications layer"),
                                      [] { return SapLayer() != nullptr; });
        co_await layerThere;
        offered = OfferWaterworks();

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
}

} // namespace sharedappsjourney
