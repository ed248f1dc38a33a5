// A user opens the list of DSPS actions from the tools menu: on a fresh
// installation the list is empty, "Nová akce" opens the wizard of a new
// action, which the user leaves with "Návrat", and the list closes with
// Escape; the search menu's "Akce DSPS ..." opens the selection form, which
// the user leaves too.
#include "journeys/Journey.h"

#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/dsps/BrDsps.h"

#include <QAction>
#include <gtest/gtest.h>

namespace dspslistjourney {

using journey::TJourney;
using journey::TScript;

const QString Tools = QStringLiteral("Nástroje");
const QString Dsps = QStringLiteral("DSPS");

TEST(DspsListJourney, TheActionListAndTheNewActionWizard)
{
    TJourney j;
    bool listEnabled = false, findEnabled = false, listSeen = false, wizardSeen = false, selectSeen = false;
    int rows = -1;
    QString wizardPage;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapUp = J.UntilTrue(QStringLiteral("the first map window"),
                                 [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        if (QAction* list = TJourney::MenuItem({Tools, Dsps, QStringLiteral("Seznam akcí ...")}))
            listEnabled = list->isEnabled();
        if (QAction* find = TJourney::MenuItem({QStringLiteral("Vyhledat"), QStringLiteral("Akce DSPS ...")}))
            findEnabled = find->isEnabled();

        J.ChooseMenu({Tools, Dsps, QStringLiteral("Seznam akcí ...")});
        auto listShown = J.Window(QStringLiteral("Seznam akcí DSPS"));
        QWidget* list = co_await listShown;
        listSeen = list != nullptr;
        if (auto* form = qobject_cast<TfrmBrDsps*>(list); form && form->IdaBrowser->DataSource())
            rows = form->IdaBrowser->DataSource()->GetRecordCount();

        // The tool bar's item, as the user chooses it (the bar may fold it
        // into its extension menu on a small screen).
        if (QAction* add = list ? list->findChild<QAction*>(QStringLiteral("NewMnu")) : nullptr)
            QMetaObject::invokeMethod(add, &QAction::trigger, Qt::QueuedConnection);
        auto wizardShown = J.Window(QStringLiteral("Nová akce DSPS"));
        QWidget* wizard = co_await wizardShown;
        wizardSeen = wizard != nullptr;
        if (QWidget* folder = TJourney::Control(wizard, QStringLiteral("edSource")))
            wizardPage = folder->objectName();
        J.Click(wizard, QStringLiteral("Návrat"));
        auto wizardGone = J.Gone(QStringLiteral("Nová akce DSPS"));
        co_await wizardGone;

        J.Key(list, Qt::Key_Escape);
        auto listGone = J.Gone(QStringLiteral("Seznam akcí DSPS"));
        co_await listGone;

        J.ChooseMenu({QStringLiteral("Vyhledat"), QStringLiteral("Akce DSPS ...")});
        auto selectShown = J.Window(QStringLiteral("Vyhledat akci DSPS"));
        QWidget* select = co_await selectShown;
        selectSeen = select != nullptr;
        J.Key(select, Qt::Key_Escape);
        auto selectGone = J.Gone(QStringLiteral("Vyhledat akci DSPS"));
        co_await selectGone;

        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(listEnabled);
    EXPECT_TRUE(findEnabled);
    EXPECT_TRUE(listSeen);
    EXPECT_EQ(rows, 0) << "a fresh installation has no action";
    EXPECT_TRUE(wizardSeen);
    EXPECT_EQ(wizardPage, QStringLiteral("edSource")) << "the wizard opens on its page of drawings";
    EXPECT_TRUE(selectSeen);
}

} // namespace dspslistjourney
