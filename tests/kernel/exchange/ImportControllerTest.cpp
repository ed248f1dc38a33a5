// The import controller base on real graphic files of the stand-in server's
// store: what a new controller holds, its settings in the user's
// configuration, the destination opened once per name and created when
// missing, the password prompt of a protected destination (and a password
// that never reaches the log, a message or the configuration), and the
// destination released after every run.
#include "ImportWorld.h"

#include <QFile>
#include <ostream>

namespace importcontrollertest {

using namespace importtest;

namespace {

class ImportController : public ImportWorld
{
};

struct TNewCase
{
    const char* Name;
    bool WithServer;
    QString DestDatabaseName;
};
// These suites have no name generator, so their tests are numbered and the case name appears
// through this printer.
void PrintTo(const TNewCase& c, std::ostream* os) { *os << c.Name; }

class NewController : public ImportController, public testing::WithParamInterface<TNewCase>
{
};

TEST_P(NewController, StartsFromTheServersDatabaseOfTheLayerKind)
{
    // Must come before the controller is built, since the constructor takes the database name from
    // the server. Without one the name stays empty.
    if (!GetParam().WithServer)
        Map->SetAsc(nullptr);
    const TTestController c(ltGrf);
    EXPECT_EQ(c.GetDestDatabaseName(), GetParam().DestDatabaseName);
    EXPECT_TRUE(c.GetSourceFileName().isEmpty());
    EXPECT_TRUE(c.GetDestTableName().isEmpty());
    EXPECT_TRUE(c.GetDestPassword().isEmpty());
    EXPECT_TRUE(c.GetClearDestFile());
    EXPECT_EQ(c.GetLayerType(), ltGrf);
    // Building a controller opens nothing; the destination is opened at the first GetDestFile.
    EXPECT_FALSE(c.HeldDestFile());
}

INSTANTIATE_TEST_SUITE_P(Cases, NewController,
                         testing::Values(TNewCase{"with_server", true, Db}, TNewCase{"without_server", false, QString()}));

TEST_F(ImportController, KeepsThreeKeysInOrderAndNeverTheDatabaseOrPassword)
{
    const auto store = Cfg->Dyn;
    const QString section = u("Forms\\TTestImportDlg\\UnknownDestFileName");
    const QString keys = section + u("\\Controller");
    TTestController c(ltGrf);
    c.SetSourceFileName(u("/data/Silnice.dgn"));
    c.SetDestTableName(u("Silnice"));
    // Set so that there is something to leak: the checks below look for its first word in the
    // saved text.
    c.SetDestPassword(u("tajné heslo"));
    // The opposite of the default true, so the second controller can show false only by having
    // read it.
    c.SetClearDestFile(false);

    // Nothing stored yet: every value stays as it is.
    c.LoadConfiguration(store, section);
    EXPECT_EQ(c.GetSourceFileName(), u("/data/Silnice.dgn"));
    EXPECT_EQ(c.GetDestTableName(), u("Silnice"));
    EXPECT_FALSE(c.GetClearDestFile());

    c.SaveConfiguration(store, section);
    // Written lists the keys in order of writing, so this fixes both their order and that there is
    // no fourth.
    EXPECT_EQ(store->Written, (QStringList{keys + u("|SourceFileName"), keys + u("|DestTableName"),
                                           keys + u("|ClearDestFile")}));
    // The store is saved and read back as plain text, so key names and values alike are searched,
    // not just the keys the controller asks for.
    const QString file = Dir.file(u("cfg.ini"));
    ASSERT_TRUE(store->SaveToFile(file));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(text.readAll());
    EXPECT_FALSE(saved.contains(u("tajné"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(u("DestDatabaseName"))) << saved.toStdString();
    EXPECT_FALSE(saved.contains(u("DestPassword"))) << saved.toStdString();

    // A fresh controller reads them back; its database stays the server's.
    TTestController read(ltGrf);
    read.LoadConfiguration(store, section);
    EXPECT_EQ(read.GetSourceFileName(), u("/data/Silnice.dgn"));
    EXPECT_EQ(read.GetDestTableName(), u("Silnice"));
    EXPECT_FALSE(read.GetClearDestFile());
    // The database comes from the constructor. As it is never stored, a configuration made against
    // one server cannot redirect the import on another.
    EXPECT_EQ(read.GetDestDatabaseName(), Db);
    EXPECT_TRUE(read.GetDestPassword().isEmpty());
}

TEST_F(ImportController, OpensTheDestinationOncePerNameAndCreatesAMissingOne)
{
    MakeFile(Tbl, 2);
    TTestController c(ltGrf);
    // No table name: nothing to open, nothing raised.
    IGrfFilePtr none;
    EXPECT_NO_THROW(none = c.GetDestFile());
    EXPECT_FALSE(none);

    c.SetDestTableName(Tbl);
    const IGrfFilePtr first = c.GetDestFile();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetTableName(), Tbl);
    EXPECT_EQ(first->GetDroCount(), 2);
    // The same pointer, not merely an equal file: repeated calls share one open destination.
    EXPECT_EQ(c.GetDestFile(), first);

    // Checked first, so that its existence below can be put down to GetDestFile.
    ASSERT_FALSE(Exists(u("Novy")));
    c.SetDestTableName(u("Novy"));
    const IGrfFilePtr second = c.GetDestFile();
    ASSERT_TRUE(second);
    // The test still holds the first file, so its address cannot be reused and unequal pointers do
    // mean two files.
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTableName(), u("Novy"));
    EXPECT_TRUE(Exists(u("Novy")));
    EXPECT_EQ(second->GetDroCount(), 0);

    // An empty table name leaves the open file as it was.
    c.SetDestTableName(QString());
    EXPECT_EQ(c.GetDestFile(), second);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
}

struct TPasswordCase
{
    const char* Name;
    // One entry per prompt, in order; nullopt stands for a cancelled prompt.
    QList<std::optional<QString>> Answers;
    bool Opens;
    // Expected prompts and warnings in order, with P short for the prompt text, which the test
    // fills in through Prompt().
    QStringList Shown;
};
void PrintTo(const TPasswordCase& c, std::ostream* os) { *os << c.Name; }

class ProtectedDestination : public ImportController, public testing::WithParamInterface<TPasswordCase>
{
};

const QString Secret = QStringLiteral("tajne");
const QString Wrong = QStringLiteral("spatne");
const QString WrongAgain = QStringLiteral("vedle");
const QString Warning = QStringLiteral("W: Chybné přístupové heslo!<BR>Zadejte prosím heslo znovu.");

TEST_P(ProtectedDestination, AsksForThePasswordAndWarnsOnlyAfterAWrongOne)
{
    const TPasswordCase& c = GetParam();
    MakeFile(u("Tajny"), 2, {}, Secret);
    // Capture starts before the controller exists, so its log lines are covered from the
    // beginning.
    const karbo::test::LogCapture log;
    TTestController controller(ltGrf);
    controller.SetDestTableName(u("Tajny"));
    AnswerPasswords(c.Answers);
    QString raised;
    IGrfFilePtr file;
    // The exception is caught and kept as text, so the messages and the search for passwords can
    // be checked for both endings.
    try {
        file = controller.GetDestFile();
    } catch (const EMsg& e) {
        raised = e.Msg();
    }
    QStringList expected;
    for (const QString& s : c.Shown)
        expected << (s == u("P") ? Prompt() : s);
    // The whole sequence is compared, so a warning before the first answer or a prompt too many
    // fails as well.
    EXPECT_EQ(Shown, expected);
    if (c.Opens) {
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GetDroCount(), 2);
        // The accepted password stays in the controller, in place of the wrong ones typed before
        // it.
        EXPECT_EQ(controller.GetDestPassword(), Secret);
        EXPECT_TRUE(raised.isEmpty()) << raised.toStdString();
    } else {
        EXPECT_FALSE(file);
        // Compared by its beginning, because the description of the error that follows is left
        // open.
        EXPECT_TRUE(raised.startsWith(u("<B>Nepodařilo se otevřít cílový grafický soubor ...</B><BR>Databáze: <I>") +
                                      Db + u("</I><BR>Soubor: <I>Tajny</I><BR>Popis chyby: <I>")))
            << raised.toStdString();
    }
    // The typed passwords appear nowhere.
    for (const QString& p : {Secret, Wrong, WrongAgain}) {
        EXPECT_FALSE(raised.contains(p));
        EXPECT_FALSE(Shown.join(u("\n")).contains(p));
        EXPECT_FALSE(AllLogLines(log).join(u("\n")).contains(p)) << AllLogLines(log).join(u("\n")).toStdString();
    }
}

// A wrong answer adds a warning and another prompt, so two wrong answers before the right one give
// P, warning, P, warning, P. Cancelling ends the asking without a warning of its own, and
// GetDestFile then raises instead of returning null.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProtectedDestination,
    testing::Values(TPasswordCase{"right_at_once", {Secret}, true, {u("P")}},
                    TPasswordCase{"wrong_then_right", {Wrong, Secret}, true, {u("P"), Warning, u("P")}},
                    TPasswordCase{"wrong_twice_then_right",
                                  {Wrong, WrongAgain, Secret},
                                  true,
                                  {u("P"), Warning, u("P"), Warning, u("P")}},
                    TPasswordCase{"cancelled_at_once", {std::nullopt}, false, {u("P")}},
                    TPasswordCase{"wrong_then_cancelled", {Wrong, std::nullopt}, false, {u("P"), Warning, u("P")}}));

struct TReleaseCase
{
    const char* Name;
    TRunEnd End;
    bool Raises;
};
void PrintTo(const TReleaseCase& c, std::ostream* os) { *os << c.Name; }

class ReleasedAfterTheRun : public ImportController, public testing::WithParamInterface<TReleaseCase>
{
};

TEST_P(ReleasedAfterTheRun, LetsTheDestinationGoHoweverTheRunEnds)
{
    MakeFile(Tbl, 1);
    // The way the run ends is a static setting of the test controller, so each case sets it before
    // its run.
    TTestController::End = GetParam().End;
    TTestController c(ltGrf);
    c.SetDestTableName(Tbl);
    c.SetClearDestFile(false);
    // Opened ahead of the run, or the check that nothing is held afterwards would prove nothing.
    ASSERT_TRUE(c.GetDestFile());
    ASSERT_TRUE(c.HeldDestFile());
    bool raised = false;
    try {
        c.PerformProcessing(pmLog);
    } catch (const Exception& e) {
        raised = true;
        EXPECT_EQ(e.Message(), u("zdroj je poškozen"));
    }
    // Only reRaise reaches the caller. An abort and an unreadable source end inside
    // PerformProcessing, and Completed is what tells them from a normal run.
    EXPECT_EQ(raised, GetParam().Raises);
    // Shows that the run did take place, so the release is not that of a run that never began.
    EXPECT_EQ(c.Runs, 1);
    EXPECT_EQ(c.ProgressType(), pmLog);
    EXPECT_FALSE(c.HeldDestFile());
    EXPECT_EQ(c.Completed(), GetParam().End == reNormal);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReleasedAfterTheRun,
                         testing::Values(TReleaseCase{"normal", reNormal, false},
                                         TReleaseCase{"aborted", reAbort, false},
                                         TReleaseCase{"unreadable", reUnreadable, false},
                                         TReleaseCase{"raising", reRaise, true}));

} // namespace

} // namespace importcontrollertest
