// The merge of accidents from the menu, on a fresh installation: "Nástroje →
// Spojit nehody do aktivního souboru ..." opens "Spojení darad" over the
// active file; with no other graphic file in the layer's configuration
// nothing can be chosen and the merge button stays disabled; "Zavřít"
// closes it.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace mergeaccidentjourney {

using journey::TJourney;
using journey::TScript;

// The steps run as a coroutine inside Run and only write what they read from the dialog into the
// locals above it; the expectations are checked after Run has returned its exit code.
TEST(MergeAccidentJourney, TheMergeDialogOpensOverTheActiveFileAndCloses)
{
    TJourney j;
    QString active;
    // Like the empty name and the true below, -1 is a value the final checks reject, so a widget
    // that is not found fails the test instead of passing unnoticed.
    int candidates = -1;
    bool mergeEnabled = true;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
        // A missing Map or mode service counts as not yet idle, so the wait goes on until omIdent
        // has left the running modes.
        auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && !omd->RunningModes().Contains(omIdent);
        });
        co_await idle;
        const QStringList path = {QStringLiteral("Nástroje"), QStringLiteral("Spojit nehody do aktivního souboru ...")};
        // The item is looked up anew at each check, and a null one counts as disabled. The lambda
        // holds path by reference, which stays valid because the coroutine keeps its locals across
        // co_await.
        auto enabled = J.UntilTrue(QStringLiteral("the merge command enabled"), [&] {
            QAction* a = TJourney::MenuItem(path);
            return a && a->isEnabled();
        });
        co_await enabled;
        J.ChooseMenu(path);
        auto shown = J.Window(QStringLiteral("Spojení darad"));
        QWidget* dialog = co_await shown;
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtActive")))
            active = edit->text();
        // Only top-level rows are counted; children would not show in this number.
        if (auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("Tree")))
            candidates = tree->topLevelItemCount();
        if (auto* merge = dialog->findChild<QPushButton*>(QStringLiteral("sbtMerge")))
            mergeEnabled = merge->isEnabled();
        // Everything needed from the dialog has been read by now; its pointer is not used after
        // this click.
        J.Click(dialog, QStringLiteral("Zavřít"));
        auto gone = J.Gone(QStringLiteral("Spojení darad"));
        co_await gone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(active.isEmpty()) << "the active file is named";
    EXPECT_EQ(candidates, 0) << "no other file is configured";
    EXPECT_FALSE(mergeEnabled) << "nothing chosen, nothing to merge";
}

} // namespace mergeaccidentjourney
