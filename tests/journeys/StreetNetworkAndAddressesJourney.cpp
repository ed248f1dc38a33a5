// The administrator logs in on a fresh installation: the street-network and
// address-point layers come with the login. The street network's commands
// hang under the tools and find menus, each under its own "Uliční síť"
// item (the searches greyed until the network has data); the address layer's row of the layer display tree says that its
// pile is not there yet. The browser of streets, chosen from the tools menu,
// says that the network has no table of street names yet. The program ends through
// the menu.
#include "journeys/Journey.h"
#include "journeys/LayerDisplayRows.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/address/LayerAdr.h"
#include "kernel/layers/streets/layer/LayerStn.h"

#include <QAction>
#include <QWidget>
#include <gtest/gtest.h>

namespace streetnetworkandaddressesjourney {

using journey::TJourney;
using journey::TScript;

bool TreeHasRow(const QString& Text)
{
    return journey::TreeRow(journey::DisplayTree(), Text) != nullptr;
}

bool Shown(const QStringList& Path)
{
    const QAction* a = TJourney::MenuItem(Path);
    return a && a->isVisible() && a->isEnabled();
}

TEST(StreetNetworkAndAddressesJourney, TheNetworksCommandsAndTheAddressLayerComeWithTheLogin)
{
    TJourney j;
    // The street names' data file is missing and the user is told.
    j.ExpectInLog(QStringLiteral("Datový soubor názvů ulic nenalezen!"));
    bool browseStreets = false;
    bool browseLaps = false;
    bool findCrossings = false;
    bool addressRows = false;
    bool pileMissing = false;
    QString warning;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto layersThere = J.UntilTrue(QStringLiteral("the street-network and address layers"), [] {
            const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
            return layers && layers->GetStn() && AdrLayerOf(layers);
        });
        co_await layersThere;
        auto rowsThere = J.UntilTrue(QStringLiteral("the address layer's row of the display tree"),
                                     [] { return TreeHasRow(QStringLiteral("Adresní body")); }, 5000);
        co_await rowsThere;
        addressRows = true;
        pileMissing = TreeHasRow(QStringLiteral("Address_Pile: soubor nenalezen"));

        auto menus = J.UntilTrue(QStringLiteral("the street network's commands"), [] {
            return Shown({QStringLiteral("Nástroje"), QStringLiteral("Uliční síť"), QStringLiteral("Ulice ...")});
        }, 5000);
        co_await menus;
        browseStreets = true;
        browseLaps = Shown({QStringLiteral("Nástroje"), QStringLiteral("Uliční síť"), QStringLiteral("Úseky ...")});
        // The search reads the network's crossings, which come with its
        // import: it is there, greyed, and says why.
        const QAction* find =
            TJourney::MenuItem({QStringLiteral("Vyhledat"), QStringLiteral("Uliční síť"), QStringLiteral("Křižovatky ...")});
        findCrossings = find && find->isVisible() && !find->isEnabled() &&
                        find->statusTip().contains(QStringLiteral("nemá zatím data"));

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Uliční síť"), QStringLiteral("Ulice ...")});
        auto missing = J.Message(TLayerStn::StreetNamesMissingText);
        QWidget* message = co_await missing;
        warning = TJourney::MessageText(message);
        J.Click(message, QStringLiteral("Ok"));

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(browseStreets);
    EXPECT_TRUE(browseLaps);
    EXPECT_TRUE(findCrossings);
    EXPECT_TRUE(addressRows);
    EXPECT_TRUE(pileMissing);
    EXPECT_TRUE(warning.contains(TLayerStn::StreetNamesMissingText)) << warning.toStdString();
}

} // namespace streetnetworkandaddressesjourney
