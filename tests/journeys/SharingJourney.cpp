// The administrator logs in on a fresh installation: the sharing layer comes
// with the login and has no sharings yet. A sharing of a water file is in
// the table (left by another administrator); through "Nástroje" → "Správa
// sdílených souborů ..." it is listed, a second sharing is added and named
// in "Nastavení sdílení", the list is confirmed, the table holds both rows
// and the layer has reloaded them. "Vyhledat" → "Sdílené soubory" →
// "Vodstvo (Voda)" opens the browser of the shared file, which is left; the
// administration is opened again and left with "Návrat", and the program
// ends through the menu.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/sharing/SgfInfoFile.h"

#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace sharingjourney {

using journey::TJourney;
using journey::TScript;

// A shared graphic file "Voda" with one line in the graphic-file database
// and the sharing "Vodstvo" that offers it, as another administrator left
// them: data of the installation, not steps of this user.
bool ShareWaterFile()
{
    const QString db = Map->GetAsc()->GetDbProxy(ltGrf);
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(db, QStringLiteral("Voda"), QString(), true, error);
    if (!file)
        return false;
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 1, 0, 1));
    line->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 1000), TMapCoordF(1000, 1100)});
    const bool written = file->ObjectInsert(line, false);
    file->Close();
    auto def = TMapCfgStorage::Create();
    def->WriteInteger(Sgf::GrfSection, Sgf::CountKey, 1);
    Sgf::WriteGraphicFile(*def, 0, {db, QStringLiteral("Voda"), QString()});
    const TSgfInfoFilePtr table = TSgfInfoFile::Open(true, error);
    const bool stored =
        table && table->WriteAll({TSgfInfo{QStringLiteral("Vodstvo"), true, TSgfInfoFile::DefinitionStream(def)}});
    if (table)
        table->Close();
    return written && stored;
}

std::shared_ptr<TLayerSgf> SharingLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
}

TEST(SharingJourney, AnAdministratorAddsASharingThatTheLayerTakesAtOnce)
{
    TJourney j;
    int before = -1;
    QStringList stored;
    bool shared = false;
    bool browserShown = false;
    QStringList layerNames;
    int listedAgain = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the sharing layer"), [] { return SharingLayer() != nullptr; });
        co_await layerThere;
        before = SharingLayer()->GetInfoCount();
        shared = ShareWaterFile();

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
        auto listShown = J.Window(QStringLiteral("Správa sdílených souborů"));
        QWidget* list = co_await listShown;
        auto waterListed = J.UntilTrue(QStringLiteral("the stored sharing listed"), [list] {
            const auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("Tree"));
            return tree && tree->topLevelItemCount() == 1;
        });
        co_await waterListed;
        J.Click(list, QStringLiteral("btnAdd"));
        auto editShown = J.Window(QStringLiteral("Nastavení sdílení"));
        QWidget* edit = co_await editShown;
        J.Type(edit, QStringLiteral("edtName"), QStringLiteral("Silnice kraje"));
        J.Click(edit, QStringLiteral("btnOk"));
        auto editGone = J.Gone(QStringLiteral("Nastavení sdílení"));
        co_await editGone;
        auto listed = J.UntilTrue(QStringLiteral("the new sharing listed"), [list] {
            const auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("Tree"));
            return tree && tree->topLevelItemCount() == 2;
        });
        co_await listed;
        J.Click(list, QStringLiteral("btnOk"));
        auto listGone = J.Gone(QStringLiteral("Správa sdílených souborů"));
        co_await listGone;
        auto reloaded = J.UntilTrue(QStringLiteral("the layer to reload"),
                                    [] { return SharingLayer() && SharingLayer()->GetInfoCount() == 2; });
        co_await reloaded;
        for (int i = 0; i < SharingLayer()->GetInfoCount(); ++i)
            layerNames << SharingLayer()->GetInfoName(i);
        {
            TIdaError error;
            const TSgfInfoFilePtr table = TSgfInfoFile::Open(true, error);
            TSgfInfoArray rows;
            if (table && table->ReadAll(rows))
                for (const TSgfInfo& r : rows)
                    stored << r.SharingName + (r.Use ? QStringLiteral("+") : QStringLiteral("-"));
            if (table)
                table->Close();
        }

        // The shared file is found through the find menu: its browser opens.
        auto inMenu = J.UntilTrue(QStringLiteral("the shared file in the find menu"), [] {
            return TJourney::MenuItem({QStringLiteral("Vyhledat"), QStringLiteral("Sdílené soubory"),
                                       QStringLiteral("Vodstvo (Voda)")}) != nullptr;
        });
        co_await inMenu;
        J.ChooseMenu({QStringLiteral("Vyhledat"), QStringLiteral("Sdílené soubory"), QStringLiteral("Vodstvo (Voda)")});
        auto browserOpen = J.Window(QStringLiteral("Sdílený soubor Voda"));
        QWidget* browser = co_await browserOpen;
        browserShown = browser != nullptr;
        J.Key(browser, Qt::Key_Escape);
        auto browserGone = J.Gone(QStringLiteral("Sdílený soubor Voda"));
        co_await browserGone;

        // Opened again, the list shows the sharings; "Návrat" leaves it.
        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
        auto againShown = J.Window(QStringLiteral("Správa sdílených souborů"));
        QWidget* again = co_await againShown;
        auto rowsThere = J.UntilTrue(QStringLiteral("the stored sharing listed"), [again] {
            const auto* tree = again->findChild<QTreeWidget*>(QStringLiteral("Tree"));
            return tree && tree->topLevelItemCount() > 0;
        });
        co_await rowsThere;
        listedAgain = again->findChild<QTreeWidget*>(QStringLiteral("Tree"))->topLevelItemCount();
        J.Click(again, QStringLiteral("btnCancel"));
        auto againGone = J.Gone(QStringLiteral("Správa sdílených souborů"));
        co_await againGone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(before, 0);
    EXPECT_TRUE(shared);
    EXPECT_EQ(stored, QStringList({QStringLiteral("Silnice kraje+"), QStringLiteral("Vodstvo+")}));
    EXPECT_EQ(layerNames, QStringList({QStringLiteral("Silnice kraje"), QStringLiteral("Vodstvo")}));
    EXPECT_TRUE(browserShown);
    EXPECT_EQ(listedAgain, 2);
}

} // namespace sharingjourney
