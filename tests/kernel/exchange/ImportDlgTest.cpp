// The import wizard, offscreen, over real graphic files of the stand-in
// server's store: a start with a known destination (its page skipped, the
// permitted levels gathered, never emptied), a start without one (the
// destination page proposed from the source, created when confirmed), the
// warnings that keep the wizard on its page in both directions, and the
// settings kept per kind of start.
#include "ImportWorld.h"

#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/PageControl.h"
#include "kernel/ida/gui/OpenTableDlg.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <ostream>

namespace importdlgtest {

using namespace importtest;

namespace {

// Fixture for runs of the whole wizard. Execute hands control back only when the wizard has
// closed, so a test acts through the callback that fires once the form is shown and checks the
// results afterwards.
class ImportDlg : public ImportWorld
{
public:
    // Runs the wizard; Answer acts once it shows. A wizard the answer
    // leaves open is cancelled and the test fails.
    bool Run(const QString& Database, const QString& Table, const std::function<void(TTestImportDlg&)>& Answer)
    {
        // Set inside the callback and checked after Execute, because the callback can only close
        // the form, not end the test.
        bool leftOpen = false;
        TfrmProcessing::OnShownForTest = [&](TfrmProcessing& Form) {
            // A cast to a reference: if another form is shown while the hook is set, this throws
            // std::bad_cast instead of working on the wrong object.
            auto& d = dynamic_cast<TTestImportDlg&>(Form);
            Answer(d);
            // An ASSERT_ that fails inside Answer returns from Answer alone and leaves the wizard
            // waiting. Cancelling here lets Execute return, and leftOpen then turns the run into a
            // failure.
            if (d.isVisible()) {
                leftOpen = true;
                d.sbtCancel->click();
            }
        };
        const bool result = TfrmImport::Execute<TTestImportDlg>(ltGrf, Database, Table);
        // The hook is static and holds references to leftOpen and Answer, so it must be cleared
        // before this function returns. Otherwise the next form shown would reach into a dead
        // stack frame.
        TfrmProcessing::OnShownForTest = nullptr;
        EXPECT_FALSE(leftOpen) << "the answer left the wizard open";
        return result;
    }
    // A source file in the test's folder.
    QString Source(const char* Name)
    {
        // One byte is enough: the file has to exist and have a name, while the points 101 to 103
        // expected after an import do not come from its content.
        const QString name = Dir.file(u(Name));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return name;
    }
    // Index 0 is the source page and 1 the destination page.
    static int ActivePage(const TTestImportDlg& d) { return d.pgcProcessingOptions->ActivePageIndex(); }
    // Keeps the order of Levels, so a comparison with the result checks the order in which the
    // levels were gathered too.
    static QList<uint16_t> NumbersOf(const tGrfLevelRecs& Levels)
    {
        QList<uint16_t> out;
        for (const tGrfLevelRec& l : Levels)
            out << l.Number;
        return out;
    }
    // Takes the list by value and sorts that copy. Expected numbers can then be written in
    // ascending order whatever order the store returns them in.
    static QList<int32_t> Sorted(QList<int32_t> Values)
    {
        std::sort(Values.begin(), Values.end());
        return Values;
    }
};

// The section is the class name followed by the kind of start, and the controller keeps its own
// keys in a "Controller" subsection below it. Two sections keep a start with a known destination
// from overwriting what the other start remembers.
const QString KnownSection = QStringLiteral("TTestImportDlg\\KnownDestFileName");
const QString UnknownSection = QStringLiteral("TTestImportDlg\\UnknownDestFileName");

TEST_F(ImportDlg, AKnownDestinationIsNeverShownNorEmptiedAndItsPermittedLevelsAreGathered)
{
    // The table starts with the points 1 and 2, which must still be there at the end.
    MakeFile(Tbl, 2, {{1, u("Silnice")}, {2, u("Vodstvo")}, {3, u("Budovy")}, {4, u("Mosty")}});
    // The two refusals hit different questions: level 2 is refused at the action, level 3 at the
    // access. Either one is enough to drop a level, which leaves 1 and 4.
    GrfApp->ActionRefused = {2};
    GrfApp->AccessRefused = {3};
    const QString source = Source("zdroj.dgn");
    // The stored settings of this kind of start ask to empty the file.
    Cfg->Dyn->WriteString(KnownSection + u("\\Controller"), u("SourceFileName"), source);
    Cfg->Dyn->WriteBoolean(KnownSection + u("\\Controller"), u("ClearDestFile"), true);
    tGrfLevelRecs levels;
    // Starts as true so that the check after the run also fails when the answer did not get as far
    // as reading the controller.
    bool clear = true;
    EXPECT_TRUE(Run(Db, Tbl, [&](TTestImportDlg& d) {
        EXPECT_TRUE(d.KnownDestFileName());
        EXPECT_EQ(d.FormStorage.Section, KnownSection);
        // Both pages exist, but the last index is 0: the destination page is skipped, not removed.
        // That is why the first page already carries the finishing caption on its button.
        EXPECT_EQ(d.pgcProcessingOptions->PageCount(), 2);
        EXPECT_EQ(d.LastPageIndex(), 0);
        EXPECT_EQ(ActivePage(d), 0);
        EXPECT_EQ(d.sbtNext->text(), u("Dokončit"));
        EXPECT_EQ(d.sttSourceFileName->text(), u("Volba zdrojového souboru"));
        EXPECT_EQ(d.cbeSourceFileName->text(), source);
        EXPECT_EQ(d.Controller()->GetDestDatabaseName(), Db);
        EXPECT_EQ(d.Controller()->GetDestTableName(), Tbl);
        // Levels and the clear flag are read while the wizard is open; the checks on them follow
        // once it has closed.
        levels = d.PermitLevels();
        clear = d.Controller()->GetClearDestFile();
        d.sbtNext->click();
    }));
    EXPECT_EQ(NumbersOf(levels), (QList<uint16_t>{1, 4}));
    EXPECT_EQ(levels.value(1).Name, u("Mosty"));
    const QString a = QString::number(int(dbaGrfImport));
    // The exact list fixes the order of questions: per level the action comes first, and the
    // access is asked only if the action was allowed. Level 2 therefore has no access entry, which
    // makes seven entries for four levels, each level asked about once.
    EXPECT_EQ(GrfApp->Asked, (QStringList{u("action ") + a + u(" 1"), u("access Cil 1 ") + a + u(" []"),
                                          u("action ") + a + u(" 2"), u("action ") + a + u(" 3"),
                                          u("access Cil 3 ") + a + u(" []"), u("action ") + a + u(" 4"),
                                          u("access Cil 4 ") + a + u(" []")}));
    EXPECT_FALSE(clear);
    // Points 1 and 2 survive beside the imported 101 to 103, although the stored setting asked for
    // emptying.
    EXPECT_EQ(Sorted(Numbers(Tbl)), (QList<int32_t>{1, 2, 101, 102, 103}));
    // The default passed is true, so a false result proves that the wizard wrote the key back as
    // false over the stored true.
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(KnownSection + u("\\Controller"), u("ClearDestFile"), true));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
}

// One way for a run to end, with what the wizard must answer, show and leave in the table.
struct TAnswerCase
{
    const char* Name;
    TRunEnd End;
    bool Answer;
    QStringList Shown;
    // The points of the destination afterwards.
    QList<int32_t> After;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const TAnswerCase& c, std::ostream* os) { *os << c.Name; }

class WhatTheWizardAnswers : public ImportDlg, public testing::WithParamInterface<TAnswerCase>
{
};

TEST_P(WhatTheWizardAnswers, IsTrueOnlyForARunThatEndedNormally)
{
    const TAnswerCase& c = GetParam();
    MakeFile(Tbl, 1);
    // The end is scripted through a static member, so it has to be set before the wizard runs its
    // controller.
    TTestController::End = c.End;
    const QString source = Source("zdroj.dgn");
    EXPECT_EQ(Run(Db, Tbl,
                  [&](TTestImportDlg& d) {
                      d.cbeSourceFileName->setText(source);
                      d.sbtNext->click();
                  }),
              c.Answer);
    EXPECT_EQ(Shown, c.Shown);
    // The point 1 was there before the run. An aborted run still leaves 101 to 103 beside it
    // although the answer is false, so false does not mean that the table is unchanged.
    EXPECT_EQ(Sorted(Numbers(Tbl)), c.After);
}

// Only reNormal answers true. Of the four other ends just the raised one shows a message; the
// aborted, unreadable and cancelled ones stay silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhatTheWizardAnswers,
    testing::Values(TAnswerCase{"normal", reNormal, true, {}, {1, 101, 102, 103}},
                    TAnswerCase{"aborted", reAbort, false, {}, {1, 101, 102, 103}},
                    TAnswerCase{"unreadable", reUnreadable, false, {}, {1}},
                    TAnswerCase{"raising", reRaise, false, {QStringLiteral("E: zdroj je poškozen")}, {1}},
                    TAnswerCase{"cancelled", reCancel, false, {}, {1}}));

// A database alone does not make the destination known, even when it already holds a table with
// levels. The destination page comes into play, and the application is not asked about any level.
TEST_F(ImportDlg, ADatabaseWithoutATableStartsAsAnUnknownDestination)
{
    MakeFile(Tbl, 1, {{1, u("Silnice")}});
    EXPECT_FALSE(Run(Db, QString(), [&](TTestImportDlg& d) {
        EXPECT_FALSE(d.KnownDestFileName());
        EXPECT_EQ(d.FormStorage.Section, UnknownSection);
        EXPECT_EQ(d.LastPageIndex(), 1);
        EXPECT_EQ(d.sbtNext->text(), u("Další"));
        EXPECT_TRUE(d.PermitLevels().isEmpty());
        d.sbtCancel->click();
    }));
    EXPECT_TRUE(GrfApp->Asked.isEmpty());
}

struct TDestCase
{
    const char* Name;
    // Points of a table "Silnice" that exists before; -1: none.
    int Existing;
    bool Uncheck;
    // Whether the emptying box can be used; it is disabled while the proposed table does not
    // exist.
    bool ClearEnabled;
    QList<int32_t> After;
};
void PrintTo(const TDestCase& c, std::ostream* os) { *os << c.Name; }

class ProposedDestination : public ImportDlg, public testing::WithParamInterface<TDestCase>
{
};

TEST_P(ProposedDestination, IsNamedAfterTheSourceAndOpenedOrCreatedWhenConfirmed)
{
    const TDestCase& c = GetParam();
    // Zero would create an empty table, so only a negative value stands for no table at all.
    if (c.Existing >= 0)
        MakeFile(u("Silnice"), c.Existing);
    const QString source = Source("Silnice.dgn");
    EXPECT_TRUE(Run(Db, QString(), [&](TTestImportDlg& d) {
        d.cbeSourceFileName->setText(source);
        d.sbtNext->click();
        // Failing here leaves this lambda only; Run then finds the wizard open, cancels it and
        // reports that as well.
        ASSERT_EQ(ActivePage(d), 1);
        EXPECT_EQ(d.sttDestFileName->text(), u("Volba cílového souboru"));
        // The proposal takes the base name of the source: Silnice.dgn becomes Silnice.nx3 in the
        // database given at the start. The settings checked below keep the table name without the
        // extension.
        EXPECT_EQ(d.cbeDestFileName->text(), Db + u("->Silnice.nx3"));
        EXPECT_EQ(d.chbClearDestFile->text(), u("Vyprázdnit soubor před importem"));
        EXPECT_EQ(d.chbClearDestFile->isEnabled(), c.ClearEnabled);
        // The box is checked even when disabled, as for a missing table.
        EXPECT_TRUE(d.chbClearDestFile->isChecked());
        EXPECT_EQ(d.sbtNext->text(), u("Dokončit"));
        if (c.Uncheck)
            d.chbClearDestFile->setChecked(false);
        d.sbtNext->click();
    }));
    // With two existing points, a checked box gives 101 to 103 alone, and an unchecked one gives
    // 1, 2 and 101 to 103.
    EXPECT_EQ(Sorted(Numbers(u("Silnice"))), c.After);
    const QString keys = UnknownSection + u("\\Controller");
    EXPECT_EQ(Cfg->Dyn->ReadString(keys, u("SourceFileName"), QString()), source);
    EXPECT_EQ(Cfg->Dyn->ReadString(keys, u("DestTableName"), QString()), u("Silnice"));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProposedDestination,
    testing::Values(TDestCase{"missing_table_created", -1, false, false, {101, 102, 103}},
                    TDestCase{"existing_table_emptied", 2, false, true, {101, 102, 103}},
                    TDestCase{"existing_table_kept", 2, true, true, {1, 2, 101, 102, 103}}));

// One page that must refuse to be left, with the button used and the messages expected.
struct TStayCase
{
    const char* Name;
    // On the destination page (else the source page) and left backwards.
    bool DestPage;
    bool Back;
    // The source text, or the destination the browse button left.
    QString Database;
    // On the source page this holds the source path typed by the test, and Database is not used.
    QString Table;
    // The messages shown, by their beginnings ("P" a password prompt).
    QStringList Shown;
};
void PrintTo(const TStayCase& c, std::ostream* os) { *os << c.Name; }

class StaysOnItsPage : public ImportDlg, public testing::WithParamInterface<TStayCase>
{
};

// Expected messages are compared by their beginnings, so a constant may stop before a variable
// part. W marks a warning and E an error.
const QString NoSource = QStringLiteral("W: Zadejte prosím umístění a název zdrojového souboru.");
const QString NoDestination = QStringLiteral("W: Zadejte prosím databázi a název cílové tabulky.");
const QString BadTable =
    QStringLiteral("W: Název cílové tabulky obsahuje nepovolené znaky. <BR>Zadejte prosím název znovu.");
const QString OpenFailed = QStringLiteral("E: <B>Nepodařilo se otevřít cílový grafický soubor ...</B>");

TEST_P(StaysOnItsPage, WhenThePageDoesNotValidate)
{
    const TStayCase& c = GetParam();
    MakeFile(u("Tajny"), 1, {}, u("tajne"));
    const QString source = Source("zdroj.dgn");
    // The single scripted answer is empty, which cancels the password prompt for the protected
    // table.
    AnswerPasswords({std::nullopt});
    QStringList shown;
    EXPECT_FALSE(Run(Db, QString(), [&](TTestImportDlg& d) {
        if (c.DestPage) {
            d.cbeSourceFileName->setText(source);
            d.sbtNext->click();
            ASSERT_EQ(ActivePage(d), 1);
            d.PickDestination(c.Database, c.Table);
        } else {
            d.cbeSourceFileName->setText(c.Table);
        }
        // Drops whatever was shown on the way to the page, so that only messages caused by the
        // tested button are compared.
        Shown.clear();
        (c.Back ? d.sbtPrev : d.sbtNext)->click();
        EXPECT_EQ(ActivePage(d), c.DestPage ? 1 : 0);
        // Copied before cancelling, so nothing shown while the wizard closes can slip into the
        // comparison.
        shown = Shown;
        d.sbtCancel->click();
    }));
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(shown.size(), c.Shown.size()) << shown.join(u("\n")).toStdString();
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(shown[i].startsWith(c.Shown[i] == u("P") ? Prompt() : c.Shown[i])) << shown[i].toStdString();
    EXPECT_EQ(TTestController::Last, nullptr);
}

// An empty database, an unknown one and a missing table name share one warning. The cases going
// back repeat those going forward: leaving the destination page validates it in both directions.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaysOnItsPage,
    testing::Values(TStayCase{"no_source", false, false, {}, QString(), {NoSource}},
                    // A name that leads nowhere is named, not asked for again.
                    TStayCase{"missing_source", false, false, {}, QStringLiteral("/nikde/zdroj.dgn"),
                              {QStringLiteral("W: Zdrojový soubor <I>/nikde/zdroj.dgn</I> neexistuje.")}},
                    TStayCase{"no_database", true, false, QString(), Tbl, {NoDestination}},
                    TStayCase{"unknown_database", true, false, QStringLiteral("Nikde"), Tbl, {NoDestination}},
                    TStayCase{"no_table", true, false, Db, QString(), {NoDestination}},
                    TStayCase{"no_table_going_back", true, true, Db, QString(), {NoDestination}},
                    TStayCase{"refused_table_name", true, false, Db, QStringLiteral("a.b.c"), {BadTable}},
                    TStayCase{"refused_table_name_going_back", true, true, Db, QStringLiteral("a.b.c"), {BadTable}},
                    TStayCase{"password_cancelled", true, false, Db, QStringLiteral("Tajny"), {u("P"), OpenFailed}},
                    TStayCase{"password_cancelled_going_back",
                              true,
                              true,
                              Db,
                              QStringLiteral("Tajny"),
                              {u("P"), OpenFailed}}));

// Going back opens the destination like finishing does, so the missing table "Zpet" is created at
// that moment and remains after the wizard is cancelled.
TEST_F(ImportDlg, GoingBackFromAValidDestinationOpensItAndMovesBack)
{
    const QString source = Source("zdroj.dgn");
    EXPECT_FALSE(Run(Db, QString(), [&](TTestImportDlg& d) {
        d.cbeSourceFileName->setText(source);
        d.sbtNext->click();
        ASSERT_EQ(ActivePage(d), 1);
        d.PickDestination(Db, u("Zpet"));
        d.sbtPrev->click();
        EXPECT_EQ(ActivePage(d), 0);
        EXPECT_EQ(d.Controller()->GetDestTableName(), u("Zpet"));
        d.sbtCancel->click();
    }));
    EXPECT_TRUE(Exists(u("Zpet")));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
}

TEST_F(ImportDlg, TheDestinationButtonPicksATableOfTheLockedDatabase)
{
    MakeFile(u("Silnice"), 2);
    const QString source = Source("zdroj.dgn");
    QStringList asked;
    EXPECT_TRUE(Run(Db, QString(), [&](TTestImportDlg& d) {
        d.cbeSourceFileName->setText(source);
        d.sbtNext->click();
        ASSERT_EQ(ActivePage(d), 1);
        EXPECT_EQ(d.cbeDestFileName->text(), Db + u("->zdroj.nx3"));
        EXPECT_FALSE(d.chbClearDestFile->isEnabled());
        // The table dialog, answered once it runs: the existing table typed.
        QTimer::singleShot(0, &d, [&] {
            // Null when some other window is modal; asked then stays empty and the comparison
            // after the run fails.
            auto* t = qobject_cast<TOpenTableDlg*>(QApplication::activeModalWidget());
            if (!t)
                return;
            // The dialog's options are recorded as text so that one list comparison covers them
            // all. Each of the last four entries is "1" when the option is as expected.
            asked << t->FSession->GetName() << t->FTable.DatabaseName << t->FTable.TableName
                  << QString::number(t->FDatabaseLock) << QString::number(t->FAllowCreateTable)
                  << QString::number(t->FReadTableInfo) << QString::number(t->FFileTypes == TidaFileTypes{ftGrf});
            t->edtTable->setText(u("Silnice"));
            t->OkBtnClick();
        });
        // Runs the table dialog and returns after it has closed, so the timer that answers it has
        // to be queued beforehand.
        d.cbeDestFileNameButtonClick();
        EXPECT_TRUE(d.ChangeDestFileName());
        EXPECT_EQ(d.cbeDestFileName->text(), Db + u("->Silnice.nx3"));
        // The box was disabled for the proposed "zdroj", which does not exist; picking the
        // existing "Silnice" enables it.
        EXPECT_TRUE(d.chbClearDestFile->isEnabled());
        EXPECT_TRUE(d.chbClearDestFile->isChecked());
        d.sbtNext->click();
    }));
    EXPECT_EQ(asked, (QStringList{Map->GetIda()->GetDefaultSession(), Db, u("zdroj"), u("1"), u("1"), u("1"), u("1")}));
    // Emptied, as the check asked, and filled.
    EXPECT_EQ(Sorted(Numbers(u("Silnice"))), (QList<int32_t>{101, 102, 103}));
    // The proposed table was replaced before the page was confirmed, so it must not have been
    // created.
    EXPECT_FALSE(Exists(u("zdroj")));
}

TEST_F(ImportDlg, TheDestinationButtonWantsADatabase)
{
    // Opened directly and not through Execute, so the test can call the button's handler without a
    // callback.
    TTestImportDlg d;
    d.Open(ltGrf, QString(), QString());
    d.PickDestination(QString(), QString());
    d.cbeDestFileNameButtonClick();
    EXPECT_EQ(Shown, QStringList{u("E: Neexistuje cílová databáze!")});
    EXPECT_TRUE(d.cbeDestFileName->text().isEmpty());
}

} // namespace

} // namespace importdlgtest
