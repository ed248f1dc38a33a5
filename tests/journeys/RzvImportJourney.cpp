// The RZV import from the menu, on a fresh installation: "Nástroje →
// Aktivní soubor → Importovat → ze souboru z oddělení dopravních darad ..."
// opens "Import dat z oddělení dopravních darad" on its FTP page with the
// time-out of 5000 ms; "Další" opens the dates page, which searches the
// provider's server at once: an installation without the provider's account
// cannot reach it and says so; "Dokončit" then finds nothing to import and
// says that too, and the wizard closes.
#include "journeys/Journey.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

namespace rzvimportjourney {

using journey::TJourney;
using journey::TScript;

TEST(RzvImportJourney, TheWizardSearchesTheServerAndFindsNothingToImport)
{
    TJourney j;
    // The provider's server does not answer.
    j.ExpectInLog(QStringLiteral("Spojení FTP se nezdařilo."));
    QString timeOut;
    QString searchMessage;
    QString finishMessage;
    bool datesShown = false;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        J.ChooseMenu({QStringLiteral("Režimy"), QStringLiteral("Přerušit režim")});
        auto idle = J.UntilTrue(QStringLiteral("no picking mode"), [] {
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            return omd && !omd->RunningModes().Contains(omIdent);
        });
        co_await idle;
        const QStringList path = {QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"),
                                  QStringLiteral("Importovat"),
                                  QStringLiteral("ze souboru z oddělení dopravních darad ...")};
        auto enabled = J.UntilTrue(QStringLiteral("the RZV import enabled"), [&] {
            QAction* a = TJourney::MenuItem(path);
            return a && a->isEnabled();
        });
        co_await enabled;
        J.ChooseMenu(path);
        auto shown = J.Window(QStringLiteral("Import dat z oddělení dopravních darad"));
        QWidget* wizard = co_await shown;
        QPointer<QWidget> guard(wizard);
        if (auto* edit = qobject_cast<QLineEdit*>(TJourney::Control(wizard, QStringLiteral("edtTime"))))
            timeOut = edit->text();

        J.Click(wizard, QStringLiteral("sbtNext"));
        auto failed = J.Message(QStringLiteral("Spojení FTP se nezdařilo."));
        QWidget* message = co_await failed;
        searchMessage = TJourney::MessageText(message);
        J.Key(message, Qt::Key_Return);
        auto second = J.UntilTrue(QStringLiteral("the dates page"), [guard] {
            QWidget* dates = guard ? TJourney::Control(guard, QStringLiteral("dedIntNeh")) : nullptr;
            QWidget* modal = QApplication::activeModalWidget();
            return dates && dates->isVisible() && (!modal || TJourney::MessageText(modal).isEmpty());
        });
        co_await second;
        datesShown = true;

        J.Click(guard, QStringLiteral("sbtNext"));
        auto nothing = J.Message(QStringLiteral("Na internetu se nenachází novější data."));
        QWidget* info = co_await nothing;
        finishMessage = TJourney::MessageText(info);
        J.Key(info, Qt::Key_Return);
        auto closed = J.UntilTrue(QStringLiteral("the wizard to close"), [guard] { return !guard || !guard->isVisible(); });
        co_await closed;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(timeOut, QStringLiteral("5000"));
    EXPECT_TRUE(searchMessage.contains(QStringLiteral("Spojení FTP se nezdařilo."))) << searchMessage.toStdString();
    EXPECT_TRUE(datesShown);
    EXPECT_TRUE(finishMessage.contains(QStringLiteral("Na internetu se nenachází novější data.")))
        << finishMessage.toStdString();
}

} // namespace rzvimportjourney
