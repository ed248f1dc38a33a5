// An analyst's program dies (kill -9) in the middle of a long command that
// changes what is stored: the fast deletion of a level's objects, the bulk
// update of its records, the packing of the accident file, its copy into a
// new graphic file, and in the variant that has them the refill of the
// analysis of the accidents and the cross test that localises them to the
// nearest node of the reduced network, drawn by hand. Before it, the program imported a big police file
// through its wizard. The next start on the same data folder, runtime folder
// and settings logs in at once and asks nothing; the store holds the state
// before the command or after it, never a part; the same command run again
// ends whole, with a log free of errors and warnings.
#include "journeys/AccidentCommandSteps.h"
#include "journeys/ActiveFileToolSteps.h"
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ProgressDlg.h"

#include "accidents/data/NehodaPolDefs.h"
#include "support/StoreFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace killedcommandjourney {

using journey::TJourney;
using journey::TScript;

const char* const cFolderVariable = "KARBO_JOURNEY_KILLED_COMMAND_FOLDER";
const char* const cCommandVariable = "KARBO_JOURNEY_KILLED_COMMAND";
const char* const cKilledTest = "KilledCommandJourney.DISABLED_TheProgramKilledInTheMiddleOfACommand";
const QString cPassword = QStringLiteral("Nove-Heslo-2026");
// Enough accidents that each command runs for a while past its progress
// window's first turn.
constexpr int cAccidents = 20000;
constexpr uint16_t cAccidentLevel = 10;
constexpr int cLongRunMs = 300000;
// The value the bulk update types into every accident's damage.
const QString cDamage = QStringLiteral("4321");

// ---- the commands, as a person runs them

// The fast deletion of the accident level's points (all the file holds).
TScript FastDelete(TJourney& J)
{
    auto asked = journey::FastDeleteByHand(J, 1, cAccidentLevel,
                                           QStringLiteral("Nenávratně odstranit všechny objekty (20 000)"));
    co_await asked;
}

// The bulk update of the accident level: the damage typed, "Provést".
TScript BulkUpdate(TJourney& J)
{
    QWidget* dialog = nullptr;
    QString levelText;
    auto opened = journey::OpenBulkUpdate(J, cAccidentLevel, dialog, levelText, cLongRunMs);
    co_await opened;
    auto started = journey::TypeBulkValueAndStart(J, dialog, cAccidentLevel, tNehodaPolDef::Fields(),
                                                  QStringLiteral("CelkovaSkoda"), cDamage);
    co_await started;
}

// The accident file's name, as the table of attached files lists it.
QString AccidentFile()
{
    const ILayerGRFPtr layer = GrfLayer();
    return layer ? layer->ActiveTableName() : QString();
}

const QString cFilesTable = QStringLiteral("Tabulka připojených aplikačních souborů");
// The name the copy of the accident file gets.
const QString cCopy = QStringLiteral("Kopie");

// "Nástroje → Aplikační soubory ...", the accident file's row picked, the
// item Item of the table's menu "Soubor".
TScript ChooseForAccidentFile(TJourney& J, QString Item)
{
    const QString file = AccidentFile();
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory ...")});
    auto shown = J.Window(cFilesTable);
    QWidget* table = co_await shown;
    auto picked = journey::PickTableRow(J, table, file);
    co_await picked;
    J.ChooseWindowMenu(table, {QStringLiteral("Soubor"), Item});
}

// The accident file's "Stlačit", the question confirmed.
TScript Pack(TJourney& J)
{
    auto chosen = ChooseForAccidentFile(J, QStringLiteral("Stlačit"));
    co_await chosen;
    auto asked = J.Message(QStringLiteral("Stlačit volné místo v souboru"));
    QWidget* ask = co_await asked;
    J.Click(ask, QStringLiteral("Ano"));
}

// The accident file's "Zkopírovat": the new name typed, no passwords, OK.
TScript Duplicate(TJourney& J)
{
    auto chosen = ChooseForAccidentFile(J, QStringLiteral("Zkopírovat"));
    co_await chosen;
    auto asked = J.Window(QStringLiteral("Zkopírovat aplikační soubor"));
    QWidget* dialog = co_await asked;
    J.Type(dialog, QStringLiteral("Edi0"), cCopy);
    J.Click(dialog, QStringLiteral("OkBtn"));
}

// "Seznamy → Analýza dat → Nehody policie ...": the analysis table filled
// for the browser that shows it.
TScript AnalyseAccidents(TJourney& J)
{
    J.ChooseMenu({QStringLiteral("Seznamy"), QStringLiteral("Analýza dat"), QStringLiteral("Nehody policie ...")});
    co_return;
}

// The node the accidents are localised to.
constexpr int cNode = 11;

// The node of the reduced network drawn by hand in the middle of the view.
TScript DrawNode(TJourney& J)
{
    return journey::DrawNodeInTheView(J, cNode);
}

// What the store holds of the accident level, read from its file with a
// connection of its own once the program has ended.
struct TStored
{
    int Objects = -1;
    int Records = -1;
    // Records whose damage is the one the bulk update types.
    int Updated = -1;
    // The copy of the accident file: "none", "whole" (every table of the
    // file with every object and record), else what it holds.
    QString Copy;
    QString Integrity;
    // The rows of the analysis of the accidents; -1 without its table.
    int Analysed = -1;
    // The accidents localised outside the network near the drawn node.
    int Localised = 0;
    bool operator==(const TStored&) const = default;
};

void PrintTo(const TStored& S, std::ostream* Os)
{
    *Os << "objects " << S.Objects << ", records " << S.Records << ", updated " << S.Updated << ", copy "
        << S.Copy.toStdString() << ", integrity " << S.Integrity.toStdString() << ", analysed " << S.Analysed
        << ", localised " << S.Localised;
}

struct TCommand
{
    const char* Name;
    std::function<TScript(TJourney&)> Start;
    // The window the command runs from, gone once its run has ended.
    QString Window;
    // The captions of a progress level whose steps, once one is done and
    // more are to come, mark the middle of the run.
    QString RunCaption;
    TStored After;
    // The files that the table of attached files lists after the run, when
    // the command runs from it.
    QStringList Listed = {};
    // The window the run ends in, closed by its "Návrat".
    QString Shows = {};
    // The variant the administrator set up ("/setup zefu=true").
    bool Zefu = false;
    // What the killed program does once, before the command.
    std::function<TScript(TJourney&)> Prepare = {};
    // A line the run's list ends with; none: the run says nothing.
    QString Said = {};
};

void PrintTo(const TCommand& C, std::ostream* Os)
{
    *Os << C.Name;
}

const TStored cBefore{cAccidents, cAccidents, 0, QStringLiteral("none"), QStringLiteral("ok")};

const TCommand cCommands[] = {
    {"FastDelete", FastDelete, QStringLiteral("Rychle odstranění objektů "), QStringLiteral("Odstanení všech objektů"),
     {0, 0, 0, QStringLiteral("none"), QStringLiteral("ok")}},
    {"BulkUpdate", BulkUpdate, QStringLiteral("Nastavení databázových položek"),
     QString::number(cAccidentLevel) + QLatin1Char(' '),
     {cAccidents, cAccidents, cAccidents, QStringLiteral("none"), QStringLiteral("ok")}},
    {"Pack", Pack, QString(), QStringLiteral("Stlačení připojených databází k "), cBefore, {QStringLiteral("Nehody")}},
    {"Duplicate", Duplicate, QString(), QStringLiteral("Duplikování připojených databází k "),
     {cAccidents, cAccidents, 0, QStringLiteral("whole"), QStringLiteral("ok")},
     {QStringLiteral("Nehody"), cCopy}},
    {"AnalyseAccidents", AnalyseAccidents, QString(), QStringLiteral("Naplnění tabulky pro analýzu darad"),
     {cAccidents, cAccidents, 0, QStringLiteral("none"), QStringLiteral("ok"), cAccidents}, {},
     QStringLiteral("Analýza dat nad nehodami"), true},
    {"LocaliseToTheNode", journey::StartLocalisationRepair, QString(), QStringLiteral("Nehody_NehPol"),
     {cAccidents, cAccidents, 0, QStringLiteral("none"), QStringLiteral("ok"), -1, cAccidents}, {}, journey::CrossTestCaption, true,
     DrawNode, QStringLiteral("Opraveno - ")},
};

const TCommand* CommandNamed(const QString& Name)
{
    for (const TCommand& c : cCommands)
        if (Name == QLatin1String(c.Name))
            return &c;
    return nullptr;
}

// Until the command's run has ended: its progress window closed (its
// messages, when it shows some, read into Messages, as is a box shown
// instead of the run), its window gone; the
// table of attached files, when it is shown, read into Files and closed.
TScript UntilItsEnd(TJourney& J, const TCommand& Command, QStringList& Messages, QStringList& Files)
{
    // The run lasts past its window's first turn: it is seen going first.
    auto seen = std::make_shared<bool>(false);
    auto ran = J.UntilTrue(QStringLiteral("the run of ") + QLatin1String(Command.Name) + QStringLiteral(" to end"),
                           [&Command, seen] {
                               *seen = *seen || journey::RunningProgress();
                               const bool ended = *seen && !journey::RunningProgress() &&
                                                  (Command.Window.isEmpty() || !TJourney::ShownWindow(Command.Window));
                               const bool shown = *seen && !journey::RunningProgress() && !Command.Shows.isEmpty() &&
                                                  TJourney::ShownWindow(Command.Shows);
                               return shown || ended ||
                                      !TJourney::MessageText(QApplication::activeModalWidget()).isEmpty();
                           },
                           cLongRunMs);
    co_await ran;
    auto settled = J.Pause(200);
    co_await settled;
    // A refusal or a failure told in a box instead of the run.
    if (QWidget* box = QApplication::activeModalWidget(); box && !TJourney::MessageText(box).isEmpty()) {
        Messages << TJourney::MessageText(box);
        J.Key(box, Qt::Key_Return);
        auto answered = J.UntilTrue(QStringLiteral("the box to close"),
                                    [box = QPointer<QWidget>(box)] { return !box || !box->isVisible(); });
        co_await answered;
    }
    if (TMultiProgressDlg* progress = journey::EndedProgressWindow()) {
        for (int i = 0; i < progress->MessageCount(); ++i)
            Messages << progress->MessageText(i);
        J.Click(progress->sbtClose);
        auto closed = J.UntilTrue(QStringLiteral("the run's messages closed"), [] { return !journey::EndedProgressWindow(); });
        co_await closed;
    }
    if (QWidget* shown = Command.Shows.isEmpty() ? nullptr : TJourney::ShownWindow(Command.Shows)) {
        J.Click(shown, QStringLiteral("Návrat"));
        auto gone = J.Gone(Command.Shows);
        co_await gone;
    }
    if (QWidget* table = TJourney::ShownWindow(cFilesTable)) {
        if (auto* tree = table->findChild<QTreeWidget*>(QStringLiteral("Tree")))
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                Files << tree->topLevelItem(i)->text(0);
        J.Key(table, Qt::Key_Escape);
        auto gone = J.Gone(cFilesTable);
        co_await gone;
    }
}

// The first of a statement's rows on the store file of Folder.
QString StoreValue(const QString& Folder, const QString& Sql)
{
    const QStringList rows = karbo::test::StoreFileRows(Folder, Sql);
    return rows.isEmpty() ? QString() : rows.first();
}

TStored ReadStored(const QString& Folder)
{
    const auto count = [&Folder](const QString& Sql) {
        bool ok = false;
        const int n = StoreValue(Folder, Sql).toInt(&ok);
        return ok ? n : -1;
    };
    const auto tables = [&count](const QString& File) {
        return count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND (name = '%1' OR "
                                    "name LIKE '%1\\_%' ESCAPE '\\')")
                         .arg(File));
    };
    const QString objects = QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Level\" = %2");
    const QString records = QStringLiteral("SELECT count(*) FROM \"%1_NehPol\"");
    TStored s{count(objects.arg(QStringLiteral("Nehody")).arg(cAccidentLevel)),
              count(records.arg(QStringLiteral("Nehody"))),
              count(QStringLiteral("SELECT count(*) FROM \"Nehody_NehPol\" WHERE \"CelkovaSkoda\" = %1").arg(cDamage)),
              QString(), karbo::test::StoreFileIntegrity(Folder),
              count(QStringLiteral("SELECT count(*) FROM \"_ANAL_Nehody_NehPol\"")),
              count(QStringLiteral("SELECT count(*) FROM \"Nehody_NehPol\" WHERE \"Red1\" = %1 AND \"Red2\" = 0")
                        .arg(cNode))};
    const int copyTables = tables(cCopy);
    const int copyObjects = count(objects.arg(cCopy).arg(cAccidentLevel));
    const int copyRecords = count(records.arg(cCopy));
    if (copyTables == 0)
        s.Copy = QStringLiteral("none");
    else if (copyTables == tables(QStringLiteral("Nehody")) && copyObjects == s.Objects && copyRecords == s.Records)
        s.Copy = QStringLiteral("whole");
    else
        s.Copy = QStringLiteral("%1 tables, %2 objects, %3 records").arg(copyTables).arg(copyObjects).arg(copyRecords);
    return s;
}

// The archive's steps and their records: a command that did not happen
// leaves none of its own.
QString Archived(const QString& Folder)
{
    return StoreValue(Folder, QStringLiteral("SELECT (SELECT count(*) FROM \"Archive_Act\") || '/' || "
                                             "(SELECT count(*) FROM \"Archive_Db\")"));
}

// The big police file: in the variant that reads the detail files, its
// main file alone.
journey::TImportFiles AccidentsOnAGrid(TJourney& J, bool Zefu)
{
    if (!Zefu)
        return journey::WriteAccidentsOnAGrid(J, QStringLiteral("rok"), cAccidents);
    // Around the middle of the view, where the node is drawn.
    return journey::AccidentsAroundTheView(J, QStringLiteral("rok"), cAccidents);
}

// The killed program: a fresh installation's first login, the big police
// file imported to its end, then the command started; in the middle of its
// run the program holds still until the journey kills it.
TEST(KilledCommandJourney, DISABLED_TheProgramKilledInTheMiddleOfACommand)
{
    const QString folder = qEnvironmentVariable(cFolderVariable);
    ASSERT_FALSE(folder.isEmpty()) << "run by the journey that kills it, which names " << cFolderVariable;
    const TCommand* command = CommandNamed(qEnvironmentVariable(cCommandVariable));
    ASSERT_TRUE(command) << qPrintable(qEnvironmentVariable(cCommandVariable));
    TJourney j;
    // The same person's program: the other journey's data, settings and
    // runtime folder.
    QFile::remove(j.File(QStringLiteral("karbolinex.asc")));
    ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/karbolinex.asc"), j.File(QStringLiteral("karbolinex.asc"))));
    qputenv("XDG_RUNTIME_DIR", (folder + QStringLiteral("/run")).toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder + QStringLiteral("/config"));
    // The administrator chooses the variant when he sets the server up.
    if (command->Zefu) {
        ASSERT_TRUE(journey::SetUpVariant("zefu=true"));
    }
    j.Run([&](TJourney& J) -> TScript {
        auto firstLogin = journey::FirstLogIn(J, cPassword);
        co_await firstLogin;
        journey::TImportSeen imported;
        auto filled = journey::ImportPolice(J, command->Zefu, AccidentsOnAGrid(J, command->Zefu), imported, false,
                                            cLongRunMs);
        co_await filled;
        EXPECT_TRUE(imported.Report.contains(QStringLiteral("Nových záznamů: %1").arg(cAccidents)))
            << imported.Report.join(QStringLiteral(" | ")).toStdString();
        auto fileUp = J.UntilTrue(QStringLiteral("the accident file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return layer && layer->IsActiveFile();
        });
        co_await fileUp;
        if (command->Prepare) {
            auto prepared = command->Prepare(J);
            co_await prepared;
        }
        journey::MarkReached(folder, QStringLiteral("filled"), Archived(folder + QStringLiteral("/data/grf")));
        auto started = command->Start(J);
        co_await started;
        auto struck = journey::HoldInTheMiddle(J, folder, command->RunCaption, 0, QStringLiteral("running"), 60000);
        co_await struck;
    });
    ADD_FAILURE() << "the program was not killed";
}

class KilledCommandJourneyOf : public testing::TestWithParam<TCommand>
{
};

TEST_P(KilledCommandJourneyOf, KilledInTheMiddleTheCommandLeavesItsDataWholeAndTheNextStartRunsItAgainToItsEnd)
{
    const TCommand& command = GetParam();
    TJourney j;
    const QString folder = QFileInfo(j.File(QStringLiteral("karbolinex.asc"))).absolutePath();
    QProcess killed;
    journey::PrepareSecondProgram(killed, cFolderVariable, folder);
    QProcessEnvironment env = killed.processEnvironment();
    env.insert(QString::fromLatin1(cCommandVariable), QString::fromLatin1(command.Name));
    killed.setProcessEnvironment(env);
    journey::StartSecondProgram(killed, cKilledTest);
    ASSERT_TRUE(killed.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    while (!journey::WasReached(folder, QStringLiteral("running")) && killed.state() != QProcess::NotRunning &&
           clock.elapsed() < cLongRunMs)
        killed.waitForFinished(20);
    const bool running = journey::WasReached(folder, QStringLiteral("running"));
    killed.kill();
    killed.waitForFinished(10000);
    const QByteArray killedOutput = killed.readAll();
    ASSERT_TRUE(running) << "the program never got to the middle of its command:\n" << killedOutput.toStdString();
    ASSERT_FALSE(journey::WasReached(folder, QStringLiteral("ended"))) << killedOutput.toStdString();

    // Read as the killed program left it, before anything else opens it.
    const QString store = folder + QStringLiteral("/data/grf");
    const TStored left = ReadStored(store);
    EXPECT_TRUE(left == cBefore || left == command.After) << testing::PrintToString(left);
    if (left == cBefore) {
        EXPECT_EQ(Archived(store), journey::ReachedText(folder, QStringLiteral("filled")));
    }

    QStringList loginMessages, runMessages, files;
    int shownObjects = -2;
    const int code = j.Run([&](TJourney& J) -> TScript {
        // The killed program's folder, its user and its data are free at once.
        auto loggedIn = journey::LogInAs(J, QStringLiteral("ADMIN"), cPassword, QString());
        co_await loggedIn;
        loginMessages = J.LoginMessages;
        auto fileUp = J.UntilTrue(QStringLiteral("the accident file active"), [] {
            const ILayerGRFPtr layer = GrfLayer();
            return TJourney::ActiveMapWindow() && layer && layer->IsActiveFile();
        });
        co_await fileUp;
        shownObjects = journey::ActiveObjectCount();
        // The same command again, to its end.
        auto started = command.Start(J);
        co_await started;
        auto ended = UntilItsEnd(J, command, runMessages, files);
        co_await ended;
        auto closed = journey::EndThroughTheMenu(J);
        co_await closed;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(loginMessages.isEmpty()) << loginMessages.join(QStringLiteral(" | ")).toStdString();
    // The file's objects: the accidents, and what the killed program drew.
    EXPECT_EQ(shownObjects, left.Objects + (command.Prepare ? 1 : 0));
    if (command.Said.isEmpty()) {
        EXPECT_TRUE(runMessages.isEmpty()) << runMessages.join(QStringLiteral(" | ")).toStdString();
    } else {
        EXPECT_TRUE(runMessages.value(runMessages.size() - 1).contains(command.Said))
            << runMessages.mid(std::max<qsizetype>(0, runMessages.size() - 5)).join(QStringLiteral(" | ")).toStdString();
    }
    for (const QString& file : command.Listed)
        EXPECT_TRUE(files.contains(file, Qt::CaseInsensitive))
            << file.toStdString() << ": " << files.join(u' ').toStdString();
    EXPECT_EQ(ReadStored(store), command.After);
}

INSTANTIATE_TEST_SUITE_P(KilledCommandJourney, KilledCommandJourneyOf, testing::ValuesIn(cCommands),
                         [](const testing::TestParamInfo<TCommand>& Info) { return std::string(Info.param.Name); });

} // namespace killedcommandjourney
