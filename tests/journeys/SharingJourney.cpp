// The administrator logs in on a fresh installation: the sharing layer comes
// with the login and has no sharings yet. A graphic file "Voda" is made in
// the table of attached files and gets a point drawn by hand in a level of
// its own. Through "Nástroje" → "Správa sdílených souborů ..." the sharing
// "Vodstvo" is added in "Nastavení sdílení" and offers that file, chosen in
// the multiple choice of databases and tables; a second sharing, "Silnice
// kraje", is added with no file. The list is confirmed, the table holds
// both rows and the layer has reloaded them. "Vyhledat" → "Sdílené soubory"
// → "Vodstvo (Voda)" opens the browser of the shared file, which is left;
// the administration is opened again and left with "Návrat", and the
// program ends through the menu.
#include "journeys/Journey.h"
#include "journeys/SharingSteps.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/base/MapTypes.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/sharing/SgfInfoFile.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace sharingjourney {

using journey::TJourney;
using journey::TScript;

using sharingsteps::AddSharing;
using sharingsteps::SharingLayer;

TEST(SharingJourney, AnAdministratorAddsASharingThatTheLayerTakesAtOnce)
{
    TJourney j;
    int before = -1;
    QStringList stored;
    QString sharedFiles;
    bool browserShown = false;
    QStringList layerNames;
    int listedAgain = -1;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = sharingsteps::AdministratorsFirstLogIn(J);
        co_await loggedIn;
        auto layerThere = J.UntilTrue(QStringLiteral("the sharing layer"), [] { return SharingLayer() != nullptr; });
        co_await layerThere;
        before = SharingLayer()->GetInfoCount();

        // The water file of one's own, with a point in it.
        auto fileMade = journey::CreateGraphicFile(J, QStringLiteral("Voda"));
        co_await fileMade;
        TMapCoordF at;
        auto pointDrawn = journey::DrawPointOfOwnLevel(J, QStringLiteral("Voda"), at);
        co_await pointDrawn;

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
        auto listShown = J.Window(QStringLiteral("Správa sdílených souborů"));
        QWidget* list = co_await listShown;
        auto waterAdded = AddSharing(J, list, QStringLiteral("Vodstvo"), 1, &sharedFiles);
        co_await waterAdded;
        auto roadsAdded = AddSharing(J, list, QStringLiteral("Silnice kraje"), 2, nullptr);
        co_await roadsAdded;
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
    EXPECT_EQ(sharedFiles, QStringLiteral("KarbolinexGrf -> Voda"));
    EXPECT_EQ(stored, QStringList({QStringLiteral("Silnice kraje+"), QStringLiteral("Vodstvo+")}));
    EXPECT_EQ(layerNames, QStringList({QStringLiteral("Silnice kraje"), QStringLiteral("Vodstvo")}));
    EXPECT_TRUE(browserShown);
    EXPECT_EQ(listedAgain, 2);
}

} // namespace sharingjourney
