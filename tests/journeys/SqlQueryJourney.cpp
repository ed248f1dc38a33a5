// The administrator logs in, makes a graphic file of his own active and
// writes an SQL query in the wizard of "Seznamy → SQL dotazování → Nový
// dotaz ...": a statement that would change data is refused with the word
// it begins with and the wizard stays; a SELECT of the file's objects runs
// and its rows come up in the SQL result browser with the selection panel;
// the browser is left with Escape and the program ends through the menu.
#include "journeys/Journey.h"

#include "kernel/attributes/BrwSql.h"
#include "kernel/attributes/SqlWizard.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

namespace sqlqueryjourney {

using journey::CreateGraphicFile;
using journey::TJourney;
using journey::TScript;

TEST(SqlQueryJourney, AQueryWrittenInTheWizardRunsIntoTheResultBrowser)
{
    TJourney j;
    // The query that would delete is refused.
    j.ExpectInLog(QStringLiteral("nesmí obsahovat klíčové slovo"));
    QString refusal;
    bool wizardStayed = false;
    bool panelShown = false;
    QString caption;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto noticeShown = J.Message(QStringLiteral("KARBOLINEX_ADMIN_PASSWORD"));
        QWidget* notice = co_await noticeShown;
        J.Click(notice, QStringLiteral("Ok"));
        auto loggedIn = J.LogIn(TJourney::FirstPassword);
        co_await loggedIn;
        auto mapWindowUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapWindowUp;
        auto file = CreateGraphicFile(J, QStringLiteral("SILNICE"));
        co_await file;

        J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("SQL dotazování"), QStringLiteral("Nový dotaz ...")});
        auto wizardShown = J.Until(QStringLiteral("the SQL query wizard"),
                                   [] { return qobject_cast<TfrmSqlWizard*>(QApplication::activeModalWidget()); });
        QWidget* wizard = co_await wizardShown;
        QPointer<QWidget> wizardGuard(wizard);

        J.Type(wizard, QStringLiteral("memSqlQuery"), QStringLiteral("DELETE FROM SILNICE"));
        J.Click(wizard, QStringLiteral("OK"));
        auto refused = J.Message(QStringLiteral("nesmí obsahovat klíčové slovo"));
        QWidget* warning = co_await refused;
        refusal = TJourney::MessageText(warning);
        J.Key(warning, Qt::Key_Return);
        auto back = J.UntilTrue(QStringLiteral("the wizard in front again"), [wizardGuard] {
            return wizardGuard && QApplication::activeModalWidget() == wizardGuard.data();
        });
        co_await back;
        wizardStayed = wizardGuard && wizardGuard->isVisible();

        J.Type(wizard, QStringLiteral("memSqlQuery"), QStringLiteral("SELECT Kind, Level, Specif, Number FROM SILNICE"));
        J.Click(wizard, QStringLiteral("OK"));
        auto browserShown = J.Until(QStringLiteral("the SQL result browser"),
                                    [] { return qobject_cast<TbrwSql*>(QApplication::activeModalWidget()); });
        QWidget* shown = co_await browserShown;
        caption = shown->windowTitle();
        if (auto* browser = qobject_cast<TbrwSql*>(shown))
            panelShown = browser->pnlSelect->isVisible();
        QPointer<QWidget> guard(shown);
        J.Key(shown, Qt::Key_Escape);
        auto gone = J.UntilTrue(QStringLiteral("the browser to close"), [guard] { return !guard || !guard->isVisible(); });
        co_await gone;

        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Konec")});
        auto questionShown = J.Message(QStringLiteral("Ukončit program?"));
        QWidget* question = co_await questionShown;
        J.Click(question, QStringLiteral("Ano"));
        auto ended = J.UntilTrue(QStringLiteral("the program to end"), [] { return !TJourney::MainWindow(); });
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(refusal.contains(QStringLiteral("\"DELETE\""))) << refusal.toStdString();
    EXPECT_TRUE(wizardStayed);
    EXPECT_EQ(caption, QStringLiteral("Sql sestava"));
    EXPECT_TRUE(panelShown);
}

} // namespace sqlqueryjourney
