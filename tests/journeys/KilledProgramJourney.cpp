// An analyst's program is killed (kill -9) or told to end (SIGTERM, as a
// logout of the desktop or a shutdown tells it) in the middle of a big police
// import on the built-in server. The next program on the same data folder
// starts at once: the login takes, the sessions list only its own, nothing of
// the ended import stayed, and the same file imported again brings every
// accident in as new, once, with a log free of errors and warnings.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/forms/ProgressDlg.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

namespace killedprogramjourney {

using journey::TJourney;
using journey::TScript;

// The killed program is a second process of this test binary: the case
// below, told by the environment which installation folder it works in.
const char* const cFolderVariable = "KARBO_JOURNEY_KILLED_FOLDER";
const char* const cKilledTest = "KilledProgramJourney.DISABLED_TheProgramKilledInTheMiddleOfAnImport";
const QString cPassword = QStringLiteral("Nove-Heslo-2026");
constexpr int cAccidents = 50000;

journey::TImportFiles WriteBigImport(TJourney& J)
{
    return journey::WriteAccidentsOnAGrid(J, QStringLiteral("velky"), cAccidents);
}

// The program that is killed: a fresh installation's first login, then the
// import of the big file through its wizard; once its progress runs, it
// says so and waits to be killed.
TEST(KilledProgramJourney, DISABLED_TheProgramKilledInTheMiddleOfAnImport)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    TJourney j;
    // Its connection file names the other journey's data folder.
    ASSERT_TRUE(journey::UseDataFolderOf(j, folder));
    j.Run([&](TJourney& J) -> TScript {
        auto firstLogin = journey::FirstLogIn(J, cPassword);
        co_await firstLogin;
        const journey::TImportFiles files = WriteBigImport(J);
        QPointer<QWidget> wizard, progress;
        auto started = journey::StartPoliceImport(J, files.Accidents, wizard, progress);
        co_await started;
        journey::MarkReached(folder, QStringLiteral("importing"));
        auto ended = J.Until(QStringLiteral("the kill (the import ended first)"),
                             [] { return static_cast<QWidget*>(journey::FinishedProgress()); }, 600000);
        co_await ended;
        journey::MarkReached(folder, QStringLiteral("import-ended"));
    });
    ADD_FAILURE() << "the program was not killed";
}

struct TSeen
{
    QStringList SessionCells;
    QString SessionsCount;
    journey::TImportSeen Import;
};

// How the program is ended.
enum class TEnd { Killed, Terminated };

void PrintTo(TEnd End, std::ostream* Os)
{
    *Os << (End == TEnd::Killed ? "Killed" : "Terminated");
}

class KilledProgramJourneyEnd : public testing::TestWithParam<TEnd>
{
};

TEST_P(KilledProgramJourneyEnd, AProgramEndedInTheMiddleOfAnImportLeavesItWholeOrNothingAndTheNextStartsAtOnce)
{
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    QProcess killed;
    const bool importing =
        journey::StartSecondProgramUntil(killed, cFolderVariable, folder, cKilledTest, QStringLiteral("importing"));
    if (GetParam() == TEnd::Killed) {
        killed.kill();
        killed.waitForFinished(10000);
    } else {
        killed.terminate();
        // Told to end, the program closes in order once the running command
        // has returned: it ends by itself, never hangs or crashes.
        const bool ended = killed.waitForFinished(60000);
        if (!ended) {
            killed.kill();
            killed.waitForFinished(10000);
        }
        EXPECT_TRUE(ended) << "the program did not end within 60 s of SIGTERM";
        EXPECT_EQ(killed.exitStatus(), QProcess::NormalExit) << "the program crashed on SIGTERM";
    }
    const QByteArray killedOutput = killed.readAll();
    ASSERT_TRUE(importing) << "the program never got to its import:\n" << killedOutput.toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("import-ended")))
        << "the import ended before the program could be ended:\n" << killedOutput.toStdString();

    TSeen seen;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The killed program's folder and its user are free at once.
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        auto mapUp =
            J.UntilTrue(QStringLiteral("the first map window"), [] { return TJourney::ActiveMapWindow() != nullptr; });
        co_await mapUp;
        J.ChooseMenu({QStringLiteral("Systém"), QStringLiteral("Aktivní relace ...")});
        auto sessionsShown = J.Window(QStringLiteral("Aktivní relace"));
        QWidget* sessions = co_await sessionsShown;
        auto listed = J.UntilTrue(QStringLiteral("the sessions listed"), [&seen, sessions] {
            seen.SessionCells = journey::Cells(sessions);
            return seen.SessionCells.contains(QStringLiteral("ADMIN"));
        });
        co_await listed;
        if (auto* count = sessions->findChild<QLabel*>(QStringLiteral("stbClients")))
            seen.SessionsCount = count->text().trimmed();
        J.Key(sessions, Qt::Key_Escape);
        auto sessionsGone = J.Gone(QStringLiteral("Aktivní relace"));
        co_await sessionsGone;
        // The same file again, to its end.
        auto imported = journey::ImportPolice(J, false, WriteBigImport(J), seen.Import, false, 600000);
        co_await imported;
        auto ended = journey::EndThroughTheMenu(J);
        co_await ended;
    });
    EXPECT_EQ(code, 0);
    // The killed program's session is gone with it.
    EXPECT_EQ(seen.SessionsCount, QStringLiteral("Počet aktivních relací : 1")) << seen.SessionCells.join(u'|').toStdString();
    const QString report = seen.Import.Report.join(QStringLiteral(" | "));
    const bool noneStayed = seen.Import.Report.contains(QStringLiteral("Nových záznamů: %1").arg(cAccidents)) &&
                            seen.Import.Report.contains(QStringLiteral("Nových objektů: %1").arg(cAccidents));
    EXPECT_FALSE(report.contains(QStringLiteral("Přepsáno"))) << report.toStdString();
    if (GetParam() == TEnd::Killed) {
        // Nothing of the killed run lasted: every accident is new.
        EXPECT_TRUE(noneStayed) << report.toStdString();
        return;
    }
    // Told to end, the program closes once the running import has returned:
    // the import is then whole; had the end come first, nothing of it
    // stays. Never a part.
    const bool allStayed = seen.Import.Report.contains(QStringLiteral("Přeskočeno záznamů: %1").arg(cAccidents)) &&
                           !report.contains(QStringLiteral("Nových záznamů: "));
    EXPECT_TRUE(noneStayed || allStayed) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(KilledProgramJourney, KilledProgramJourneyEnd, testing::Values(TEnd::Killed, TEnd::Terminated),
                         [](const testing::TestParamInfo<TEnd>& Info) {
                             return Info.param == TEnd::Killed ? "Killed" : "Terminated";
                         });

} // namespace killedprogramjourney
