// The administrator logs in on a fresh installation: the sharing layer comes
// with the login and has no sharings yet. Through "Nástroje" → "Správa
// sdílených souborů ..." a sharing is added and named in "Nastavení
// sdílení", the list is confirmed, the sharing table holds the new row and
// the layer has reloaded it; the administration is opened again and left
// with "Návrat", and the program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/sharing/LayerSgf.h"
#include "kernel/layers/sharing/SgfInfoFile.h"

#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace sharingjourney {

using journey::TJourney;
using journey::TScript;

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

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Správa sdílených souborů ...")});
        auto listShown = J.Window(QStringLiteral("Správa sdílených souborů"));
        QWidget* list = co_await listShown;
        J.Click(list, QStringLiteral("btnAdd"));
        auto editShown = J.Window(QStringLiteral("Nastavení sdílení"));
        QWidget* edit = co_await editShown;
        J.Type(edit, QStringLiteral("edtName"), QStringLiteral("Silnice kraje"));
        J.Click(edit, QStringLiteral("btnOk"));
        auto editGone = J.Gone(QStringLiteral("Nastavení sdílení"));
        co_await editGone;
        auto listed = J.UntilTrue(QStringLiteral("the new sharing listed"), [list] {
            const auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("Tree"));
            return tree && tree->topLevelItemCount() == 1;
        });
        co_await listed;
        J.Click(list, QStringLiteral("btnOk"));
        auto listGone = J.Gone(QStringLiteral("Správa sdílených souborů"));
        co_await listGone;
        auto reloaded = J.UntilTrue(QStringLiteral("the layer to reload"),
                                    [] { return SharingLayer() && SharingLayer()->GetInfoCount() == 1; });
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

        // Opened again, the list shows the sharing; "Návrat" leaves it.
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
    EXPECT_EQ(stored, QStringList({QStringLiteral("Silnice kraje+")}));
    EXPECT_EQ(layerNames, QStringList({QStringLiteral("Silnice kraje")}));
    EXPECT_EQ(listedAgain, 1);
}

} // namespace sharingjourney
