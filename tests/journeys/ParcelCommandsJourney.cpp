// On a fresh installation the parcels and the cadastre's parcel table lie in
// the parcel layer's database before the administrator logs in. Under
// "Nástroje" the submenu "Parcely" now holds the parcel commands: the user
// opens the saved-selection dialog (empty, only a new selection offered),
// links the parcel graphics with the cadastral data (the question, then the
// counts) and ends the program through the menu.
#include "journeys/Journey.h"
#include "journeys/ParcelSteps.h"

#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/layer/ParTablesWriter.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace parcelcommandsjourney {

using journey::TJourney;
using journey::TScript;
using namespace partest;

TEST(ParcelCommandsJourney, TheParcelMenuOpensTheSavedSelectionsAndLinksTheParcelGraphics)
{
    TJourney j;
    QStringList submenu;
    bool dialogShown = false;
    bool onlyNew = false;
    bool okDisabled = false;
    QString question;
    QString counts;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The parcels and the cadastre's parcel table are put into the
        // parcel layer's database before the administrator logs in, as an
        // import by another program would leave them.
        auto loginDlg = journey::UntilTheFirstLoginDialog(J);
        co_await loginDlg;
        const QString database = Map->GetAsc() ? Map->GetAsc()->GetDbProxy(ltPar) : QString();
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        WriteParObj(database);
        WriteParPile(ida->GetSession(cadtables::AreaSession), database);
        WriteParList(*ida, ida->GetDefaultSession(), database);
        journey::WriteSmallParTable(database);
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto cadastre = journey::UntilTheCadastre(J);
        co_await cadastre;
        for (const QStringList& path : TJourney::MenuPaths())
            if (path.size() == 3 && path[0] == QStringLiteral("Nástroje") && path[1] == QStringLiteral("Parcely"))
                submenu << path[2];

        J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                      QStringLiteral("Nahrání uloženého výběru parcel ...")});
        auto dialog = J.Window(QStringLiteral("Nahrání uložených výběrů  parcel"));
        QWidget* d = co_await dialog;
        dialogShown = true;
        auto* newRad = d->findChild<QRadioButton*>(QStringLiteral("NewRad"));
        auto* conj = d->findChild<QRadioButton*>(QStringLiteral("ConjunctionRad"));
        auto* ok = d->findChild<QPushButton*>(QStringLiteral("OkBtn"));
        onlyNew = newRad && newRad->isChecked() && conj && !conj->isEnabled();
        okDisabled = ok && !ok->isEnabled();
        J.Click(d, QStringLiteral("Návrat"));
        auto closed = J.Gone(QStringLiteral("Nahrání uložených výběrů  parcel"));
        co_await closed;

        auto linked = journey::LinkTheGraphics(J, counts, 20000, &question);
        co_await linked;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* quit = co_await questionShown;
        J.Click(quit, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(submenu.contains(QStringLiteral("Seznam parcel...")) &&
                submenu.contains(QStringLiteral("Nahrání uloženého výběru parcel ...")) &&
                submenu.contains(QStringLiteral("Umístění definičního bodu parcely ...")))
        << submenu.join(u'|').toStdString();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(onlyNew);
    EXPECT_TRUE(okDisabled);
    EXPECT_TRUE(question.contains(QStringLiteral("Přejete si operaci zahájit ?"))) << question.toStdString();
    EXPECT_TRUE(counts.contains(QStringLiteral("5")) && counts.contains(QStringLiteral("4"))) << counts.toStdString();
}

} // namespace parcelcommandsjourney
