// A surveyor's program is killed (kill -9) in the middle of the import of a
// new DSPS action. At the next start the list of actions holds nothing of
// the killed action but its number, named "Nedokončený import: …" with no
// element and no registry number; he deletes it as any action, and the same
// import with the same registry number then comes in whole.
#include "journeys/DspsSteps.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/exchange/dgn/DgnFixtures.h"
#include "kernel/forms/ProgressDlg.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/dsps/BrDsps.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace dspskilledjourney {

using journey::TJourney;
using journey::TScript;

// The killed program is a second process of this test binary, told by the
// environment which installation folder it works in.
const char* const cFolderVariable = "KARBO_JOURNEY_DSPS_KILLED_FOLDER";
const char* const cKilledTest = "DspsKilledJourney.DISABLED_TheProgramKilledInTheMiddleOfADspsImport";
const QString cPassword = QStringLiteral("Nove-Heslo-2026");
const QString cEc = QStringLiteral("7/2026");
const QString cName = QStringLiteral("Kanalizace");
constexpr int cLines = 60000;

// A survey of Count line strings on DGN level 5 around Y 740 000,
// X 1 045 000 (millimetres of the national grid), in Folder.
bool WriteSurvey(const QString& Folder)
{
    if (!QDir().mkpath(Folder))
        return false;
    QByteArray data = dgnfixtures::Seed();
    for (int i = 0; i < cLines; ++i) {
        const int y = 740000000 + (i % 200) * 10000, x = 1045000000 + (i / 200) * 10000;
        data += dgnfixtures::Vertices(4, {{y, x}, {y + 4000, x + 1000}, {y + 8000, x}}, {.Level = 5});
    }
    return dgnfixtures::WriteFile(Folder + QStringLiteral("/kanalizace.dgn"), data + dgnfixtures::EndOfDesign());
}

using journey::MarkReached;
using journey::WasReached;

// The program that is killed: a fresh installation's first login, the new
// action's wizard from the list, and once the import's progress runs, it
// says so and waits to be killed.
TEST(DspsKilledJourney, DISABLED_TheProgramKilledInTheMiddleOfADspsImport)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    TJourney j;
    // Its connection file names the other journey's data folder.
    ASSERT_TRUE(journey::UseDataFolderOf(j, folder));
    const QString survey = folder + QStringLiteral("/pruzkum");
    ASSERT_TRUE(WriteSurvey(survey));
    j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = J.LogIn(TJourney::FirstPassword, cPassword);
        co_await loggedIn;
        auto mapUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        QWidget* list = nullptr;
        auto listed = journey::OpenDspsList(J, list);
        co_await listed;
        journey::ChooseDspsListItem(list, QStringLiteral("NewMnu"));
        auto wizardShown = J.Window(QStringLiteral("Nová akce DSPS"));
        QPointer<QWidget> wizard = co_await wizardShown;
        auto firstPage = journey::DspsFirstPage(J, wizard, cEc, cName, survey, QStringLiteral("kanalizace.dgn"));
        co_await firstPage;
        J.Click(wizard, QStringLiteral("sbtNext"));
        auto parameters = J.UntilTrue(QStringLiteral("the wizard's page of parameters"), [wizard] {
            auto* next = qobject_cast<QAbstractButton*>(TJourney::Control(wizard, QStringLiteral("sbtNext")));
            return next && TJourney::Plain(next->text()) == QStringLiteral("Dokončit");
        });
        co_await parameters;
        J.Click(wizard, QStringLiteral("sbtNext"));
        auto running = J.Until(QStringLiteral("the import's progress"),
                               [] { return static_cast<QWidget*>(journey::RunningProgress()); }, 60000);
        co_await running;
        MarkReached(folder, QStringLiteral("importing"));
        auto ended = J.Until(QStringLiteral("the kill (the import ended first)"),
                             [] { return static_cast<QWidget*>(journey::FinishedProgress()); }, 600000);
        co_await ended;
        MarkReached(folder, QStringLiteral("import-ended"));
    });
    ADD_FAILURE() << "the program was not killed";
}

// The row of the list whose cell in Column reads Text, clicked as a person
// does; false when there is none.
bool ClickListRow(QWidget* List, const QString& Text, int Column)
{
    auto* form = qobject_cast<TfrmBrDsps*>(List);
    TidaBrowser* grid = form ? form->IdaBrowser : nullptr;
    if (!grid)
        return false;
    for (PVirtualNode n = grid->GetFirst(); n; n = grid->GetNext(n))
        if (grid->Text(n, Column) == Text) {
            grid->ScrollIntoView(n);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->GetDisplayRect(n, Column).center());
            return true;
        }
    return false;
}

// The column of the list headed Heading; -1 when none is.
int ListColumn(QWidget* List, const QString& Heading)
{
    auto* form = qobject_cast<TfrmBrDsps*>(List);
    TidaBrowser* grid = form ? form->IdaBrowser : nullptr;
    if (!grid)
        return -1;
    const TVirtualTreeColumns& columns = grid->Header().Columns();
    for (int c = 0; c < columns.Count(); ++c)
        if (columns.Items(c)->Text() == Heading)
            return c;
    return -1;
}

TEST(DspsKilledJourney, AProgramKilledInTheMiddleOfAnImportLeavesOnlyANamedNumberAndTheSameImportIsThenWhole)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    QByteArray killedOutput;
    const bool importing =
        journey::KillSecondProgramAt(cFolderVariable, folder, cKilledTest, QStringLiteral("importing"), killedOutput);
    ASSERT_TRUE(importing) << "the program never got to its import:\n" << killedOutput.right(20000).toStdString();
    ASSERT_FALSE(WasReached(folder, QStringLiteral("import-ended")))
        << "the import ended before the program could be killed:\n" << killedOutput.right(20000).toStdString();

    QStringList afterKill, afterDelete, afterImport, messages;
    QString question;
    const int code = j.Run([&](TJourney& J) -> TScript {
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        auto mapUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        QWidget* found = nullptr;
        auto listed = journey::OpenDspsList(J, found);
        co_await listed;
        QPointer<QWidget> list(found);
        auto rows = J.UntilTrue(QStringLiteral("the killed action's number in the list"), [list] {
            return list && journey::Cells(list).join(u'|').contains(QStringLiteral("Nedokončený import"));
        }, 10000);
        co_await rows;
        afterKill = journey::Cells(list);

        // The unfinished import deleted as any action.
        const int name = ListColumn(list, QStringLiteral("Název akce"));
        QTimer::singleShot(0, qApp, [list, name] {
            ClickListRow(list, QStringLiteral("Nedokončený import: ") + cName, name);
        });
        auto picked = J.UntilTrue(QStringLiteral("the row picked"), [list] {
            auto* item = list ? list->findChild<QAction*>(QStringLiteral("DeleteMnu")) : nullptr;
            return item && item->isEnabled();
        });
        co_await picked;
        journey::ChooseDspsListItem(list, QStringLiteral("DeleteMnu"));
        auto asked = J.Message(QStringLiteral("Smazat akci"));
        QWidget* ask = co_await asked;
        question = TJourney::MessageText(ask);
        J.Click(ask, QStringLiteral("Ano"));
        auto deleted = J.UntilTrue(QStringLiteral("the row gone"), [list] {
            return list && !journey::Cells(list).join(u'|').contains(QStringLiteral("Nedokončený import"));
        }, 60000);
        co_await deleted;
        afterDelete = journey::Cells(list);

        // The same import again, to its end.
        auto imported = journey::ImportDspsAction(J, list, cEc, cName, folder + QStringLiteral("/pruzkum"),
                                                  QStringLiteral("kanalizace.dgn"), &messages, &afterImport);
        co_await imported;
        auto closed = J.CloseProgram();
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    // Of the killed action only its number, with no element and no
    // registry number that would keep the same import from running again.
    const QString killedRow = afterKill.join(u'|');
    EXPECT_TRUE(afterKill.contains(QStringLiteral("Nedokončený import: ") + cName)) << killedRow.toStdString();
    EXPECT_FALSE(afterKill.contains(cEc)) << killedRow.toStdString();
    EXPECT_TRUE(afterKill.contains(QStringLiteral("0"))) << killedRow.toStdString();
    EXPECT_EQ(question, QStringLiteral("Smazat akci Nedokončený import: ") + cName + u'?');
    EXPECT_FALSE(afterDelete.join(u'|').contains(cName)) << afterDelete.join(u'|').toStdString();
    // The same import whole: every line of the survey in one action.
    const QString importedRows = afterImport.join(u'|');
    EXPECT_TRUE(afterImport.contains(cName)) << importedRows.toStdString();
    EXPECT_TRUE(afterImport.contains(QString::number(cLines)) || afterImport.contains(QStringLiteral("60 000")))
        << importedRows.toStdString();
    EXPECT_FALSE(importedRows.contains(QStringLiteral("Nedokončený import"))) << importedRows.toStdString();
    EXPECT_FALSE(messages.join(u'|').contains(QStringLiteral("nebyla importována"))) << messages.join(u'|').toStdString();
}

} // namespace dspskilledjourney
