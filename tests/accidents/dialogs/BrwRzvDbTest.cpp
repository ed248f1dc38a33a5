// The browser of the police protocol database over a real store: a SQLite
// file reached through the SQLite ODBC driver by a data source. Choosing,
// finding by case number, browsing only, an empty table, a data source that
// does not exist; the field names; reading every protocol through a callback
// under a progress run that records what it is given.
#include "accidents/data/ConnectionRec.h"
#include "accidents/dialogs/BrwRzvDb.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace brwrzvdbtest {

namespace {

namespace odbc = karbo::test::odbc;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The tests count on this order and these values: rows 0, 1 and 2 in the browser are the three
// inserts as written. The first MISTO holds a tab and a CR LF pair, the second SKODA is NULL, and
// the first two case numbers share the start WDLO-12, so a search has to tell them apart.
const QStringList cProtocols{
    u("CREATE TABLE Protokoly (CJ TEXT, DCN TEXT, MISTO TEXT, SKODA TEXT)"),
    u("INSERT INTO Protokoly VALUES ('WDLO-1234/2010', '2010-03-05 14:30:15', 'Na\tnávsi\r\nu kostela', '1000 Kč')"),
    u("INSERT INTO Protokoly VALUES ('WDLO-1299/2010', '2010-04-01 08:00:00', 'Karlovo náměstí', NULL)"),
    u("INSERT INTO Protokoly VALUES ('WDLO-77/2011', '2011-01-02 10:00:00', 'Výpadová', '50 Kč')"),
};

// The defaults reach the store that SetUp builds; a test passes another source or table name to
// make opening fail. The last text is looked for again in the shown error message, which must not
// contain it.
TConnectionRec Protocols(const char* Dsn = "ProtokolyPraha", const char* Table = "Protokoly")
{
    return TConnectionRec::Create(QString(), ConnStrSample(1), QString(), u(Table), u(Dsn), QString(), u("Tajne;1"));
}

// Keeps what a progress run is given.
class TProgressRecorder : public TProgressPresenter
{
public:
    // Kept in the recorder and not in the dialog, so a test can still read it after ReadRecs has
    // let its dialog go. Counts starts at -1 to tell a run that never began from one over zero
    // records.
    struct TRun
    {
        QStringList Captions, Questions, Lines;
        int Counts = -1;
        int Steps = 0;
    };
    // Writes through a reference into the recorder's TRun, so the recorder has to outlive the
    // dialogs it creates.
    class TDialog : public IProgressDialog
    {
    public:
        explicit TDialog(TRun& Run) : FRun(Run) {}
        void ProgressInit(TProgressMode, int Count, const QString& Caption, const QString& Question) override
        {
            FRun.Captions << Caption;
            FRun.Questions << Question;
            FRun.Counts = Count;
        }
        void ProgressDone() override {}
        void ProgressMessage(const QString& LogText) override { FRun.Lines << LogText; }
        bool ProgressMessagesExists() const override { return !FRun.Lines.isEmpty(); }
        void ProgressMessagesClear() override { FRun.Lines.clear(); }
        // Counts calls and ignores the amount, so Steps equals the number of records finished as
        // long as each is reported by one call.
        void ProgressIncrement(int) override { ++FRun.Steps; }
        void ProgressSetTo(int) override {}
        void ProgressUpdate() override {}

    private:
        TRun& FRun;
    };
    // Dialogs of one recorder share the same Run: captions, questions and steps of a second
    // reading add to those of the first, while Counts is overwritten.
    std::unique_ptr<IProgressDialog> CreateDialog() override { return std::make_unique<TDialog>(Run); }
    TRun Run;
};

// Replaces the three ways out to a user, namely modal dialogs, messages and progress windows, with
// recorders. The hooks are global and the lambdas capture this fixture, so TearDown must take them
// back before the fixture is destroyed.
class BrwRzvDb : public testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(odbc::Reset(cProtocols, why)) << why.toStdString();
        FOldExec = TAplikRes::ExecDialog;
        // Runs the test's Act in place of the modal loop, on a dialog that is built but not shown
        // here. Without an Act the dialog counts as cancelled. The cast to a reference throws
        // std::bad_cast if some other dialog arrives.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            ++Shows;
            return Act ? Act(dynamic_cast<TbrwRZVDb&>(d)) : int(QDialog::Rejected);
        };
        // Answers true to whatever is asked and keeps the text, so a test can also prove that no
        // message came up.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return true;
            });
        Progress = std::make_shared<TProgressRecorder>();
        FProgress = std::make_unique<TProgressPresenterScope>(Progress);
    }
    void TearDown() override
    {
        // The finding test's hook captures local variables by reference; left in place, it would
        // write to dead variables when a later test opens the input dialog.
        TInputEditDlg::OnShownForTest = nullptr;
        FProgress.reset();
        FPresenter.reset();
        TAplikRes::ExecDialog = FOldExec;
    }

    std::function<int(TbrwRZVDb&)> Act;
    int Shows = 0;
    QStringList Shown;
    std::shared_ptr<TProgressRecorder> Progress;

private:
    std::function<int(QDialog&)> FOldExec;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

TEST_F(BrwRzvDb, ChosenProtocolComesBackAsPairsWithBlanksForControlCharacters)
{
    // The clicks visit rows 2, 0, 1, 2, 1 and 0, so OK is pressed on the first record after each
    // navigation button has moved the row.
    Act = [](TbrwRZVDb& F) {
        EXPECT_EQ(F.windowTitle(), u("Seznam darad  (počet darad: 3)"));
        EXPECT_TRUE(F.OKBtn->isEnabled());
        EXPECT_TRUE(F.btnFind->isEnabled());
        EXPECT_EQ(F.btnFind->toolTip(), u("Vyhledání nehody dle čísla jednacího"));
        EXPECT_EQ(F.dbgRZV->model()->rowCount(), 3);
        EXPECT_EQ(F.CurrentRow(), 0);
        F.nbLast->click();
        EXPECT_EQ(F.CurrentRow(), 2);
        F.nbFirst->click();
        F.nbNext->click();
        F.nbNext->click();
        F.nbPrior->click();
        EXPECT_EQ(F.CurrentRow(), 1);
        F.nbFirst->click();
        F.OKBtn->click();
        return F.result();
    };
    // Starts with a stale pair to show that Execute replaces the content and does not append to
    // it.
    TProtocolData data{{u("stará"), u("hodnota")}};
    ASSERT_TRUE(TbrwRZVDb::Execute(Protocols(), data));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    // Each control character becomes one blank: the tab gives one, CR LF gives two, hence the
    // double blank before "u kostela".
    const TProtocolData expected{{u("CJ"), u("WDLO-1234/2010")},
                                 {u("DCN"), u("2010-03-05 14:30:15")},
                                 {u("MISTO"), u("Na návsi  u kostela")},
                                 {u("SKODA"), u("1000 Kč")}};
    EXPECT_EQ(data, expected);
}

TEST_F(BrwRzvDb, DoubleClickChoosesAndCancelKeepsThePairs)
{
    Act = [](TbrwRZVDb& F) {
        F.SetCurrentRow(1);
        // The signal carries the current index, so the row has to be set before it is emitted.
        Q_EMIT F.dbgRZV->doubleClicked(F.dbgRZV->currentIndex());
        return F.result();
    };
    TProtocolData data;
    ASSERT_TRUE(TbrwRZVDb::Execute(Protocols(), data));
    ASSERT_EQ(data.size(), 4);
    EXPECT_EQ(data[0].second, u("WDLO-1299/2010"));
    // QString() compares equal to any empty text, so this does not tell a null string from an
    // empty one.
    EXPECT_EQ(data[3].second, QString()) << "a null is an empty text";

    Act = [](TbrwRZVDb& F) {
        F.CancelBtn->click();
        return F.result();
    };
    // Uses the same data again: after the cancel it must still hold the record chosen by the
    // double click.
    EXPECT_FALSE(TbrwRZVDb::Execute(Protocols(), data));
    EXPECT_EQ(data[0].second, u("WDLO-1299/2010"));
}

TEST_F(BrwRzvDb, FindingByCaseNumberComparesWithoutCaseFromTheFirstRow)
{
    QString title, prefilled;
    QString typed = u("wdlo-129");
    // Fills in and confirms the input dialog each time it opens. It reads typed by reference, so
    // Act can change the text between clicks. The prefilled text is overwritten each time, so the
    // later check sees the third opening: still WDLO-, not the text typed before.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
        title = d.windowTitle();
        auto* e = qobject_cast<QLineEdit*>(d.RowControl(0));
        prefilled = e ? e->text() : u("<none>");
        if (e)
            e->setText(typed);
        d.OkBtn()->click();
    };
    QList<int> rows;
    Act = [&](TbrwRZVDb& F) {
        // Starting on the last row shows that the search begins at the top: "wdlo-129" is found at
        // row 1, above the current one. "WDLO-1" then fits rows 0 and 1 and gives 0. The text with
        // a quote fits nothing, so the row stays 0, and it must raise no message either.
        F.SetCurrentRow(2);
        F.btnFind->click();
        rows << F.CurrentRow();
        typed = u("WDLO-1");
        F.btnFind->click();
        rows << F.CurrentRow();
        typed = u("WDLO-9' OR 1=1 --");
        F.btnFind->click();
        rows << F.CurrentRow();
        return int(QDialog::Rejected);
    };
    TProtocolData data;
    EXPECT_FALSE(TbrwRZVDb::Execute(Protocols(), data));
    EXPECT_TRUE(title.contains(u("Jednací číslo nehody"))) << title.toStdString();
    EXPECT_EQ(prefilled, u("WDLO-"));
    EXPECT_EQ(rows, (QList<int>{1, 0, 0})) << "a text that no case number starts with leaves the row";
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(BrwRzvDb, EmptyTableDisablesOkAndFind)
{
    QString why;
    // Replaces the three records from SetUp with a table that has a column but no rows; this must
    // happen before Execute opens the source.
    ASSERT_TRUE(odbc::Reset({u("CREATE TABLE Protokoly (CJ TEXT)")}, why)) << why.toStdString();
    Act = [](TbrwRZVDb& F) {
        EXPECT_FALSE(F.OKBtn->isEnabled());
        EXPECT_FALSE(F.btnFind->isEnabled());
        EXPECT_EQ(F.windowTitle(), u("Seznam darad  (počet darad: 0)"));
        return int(QDialog::Rejected);
    };
    TProtocolData data;
    EXPECT_FALSE(TbrwRZVDb::Execute(Protocols(), data));
    EXPECT_EQ(Shows, 1);
}

TEST_F(BrwRzvDb, BrowsingOnlyHidesOk)
{
    bool hidden = false;
    Act = [&](TbrwRZVDb& F) {
        // Asks isHidden and not isVisible, because in a dialog that has not been shown no button
        // is visible, whether hidden on purpose or not.
        hidden = F.OKBtn->isHidden();
        EXPECT_TRUE(F.btnFind->isEnabled());
        return int(QDialog::Rejected);
    };
    TbrwRZVDb::Execute(Protocols());
    EXPECT_EQ(Shows, 1);
    EXPECT_TRUE(hidden);
}

TEST_F(BrwRzvDb, MissingDataSourceShowsItsErrorInDialogModeOnly)
{
    // The dialog still opens when the source cannot be reached, with an empty grid and OK
    // disabled.
    Act = [](TbrwRZVDb& F) {
        EXPECT_FALSE(F.OKBtn->isEnabled());
        EXPECT_EQ(F.dbgRZV->model()->rowCount(), 0);
        return int(QDialog::Rejected);
    };
    TProtocolData data;
    EXPECT_FALSE(TbrwRZVDb::Execute(Protocols("NeniTakovy"), data));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].contains(u("Data source name not found"), Qt::CaseInsensitive)) << Shown[0].toStdString();
    // Looks for the part before the semicolon, so a text cut off at that sign would be noticed
    // too.
    EXPECT_FALSE(Shown[0].contains(u("Tajne"))) << Shown[0].toStdString();

    // Cleared so that the last check covers just the calls without a dialog, which report failure
    // by the result 2 or an empty field list and show nothing.
    Shown.clear();
    int calls = 0;
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols("NeniTakovy"), [&](const TProtocolData&, bool&, QString&) { ++calls; }),
              2);
    // Filled beforehand, so an empty map afterwards proves that FldNames clears it even when it
    // fails.
    TProtocolFields fields{{7, u("x")}};
    TbrwRZVDb::FldNames(Protocols("NeniTakovy"), fields);
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols("ProtokolyPraha", "Nic"), {}), 2) << "a table the server lacks";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
}

// The export's page asks for the names on every fresh installation, which
// has no protocol database: nothing failed, so nothing is logged; a
// database set up but out of reach still says why.
TEST_F(BrwRzvDb, WithoutAProtocolDatabaseThereAreNoFieldNamesAndNoWarning)
{
    karbo::test::LogCapture log;
    TProtocolFields fields{{7, u("x")}};
    TbrwRZVDb::FldNames(TConnectionRec(), fields);
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_TRUE(log.Lines(mtWrn).isEmpty()) << log.Raw().toStdString();
    TbrwRZVDb::FldNames(Protocols("NeniTakovy"), fields);
    EXPECT_TRUE(fields.isEmpty());
    // The same log was empty after the first call, so this one warning belongs to the source that
    // cannot be reached.
    EXPECT_EQ(log.Lines(mtWrn).size(), 1) << log.Raw().toStdString();
    EXPECT_EQ(Shows, 0);
}

TEST_F(BrwRzvDb, FieldNamesCountFromZero)
{
    TProtocolFields fields;
    TbrwRZVDb::FldNames(Protocols(), fields);
    const TProtocolFields expected{{0, u("CJ")}, {1, u("DCN")}, {2, u("MISTO")}, {3, u("SKODA")}};
    EXPECT_EQ(fields, expected);
    EXPECT_EQ(Shows, 0);
}

TEST_F(BrwRzvDb, ReadingEveryProtocolAnswersZeroUnderItsProgressRun)
{
    QStringList cases;
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols(),
                                  [&](const TProtocolData& D, bool&, QString&) {
                                      cases << D[0].second;
                                      EXPECT_EQ(D[2].first, u("MISTO"));
                                  }),
              0);
    EXPECT_EQ(cases, (QStringList{u("WDLO-1234/2010"), u("WDLO-1299/2010"), u("WDLO-77/2011")}));
    EXPECT_EQ(Progress->Run.Captions, QStringList{u("Export protokolů darad")});
    EXPECT_EQ(Progress->Run.Questions, QStringList{u("Chcete skutečně přerušit průběh?")});
    EXPECT_EQ(Progress->Run.Counts, 3);
    EXPECT_EQ(Progress->Run.Steps, 3);
    EXPECT_TRUE(Progress->Run.Lines.isEmpty());
    // Comes after the checks of the run, since a second reading would add its caption and steps to
    // the same record.
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols(), {}), 0) << "without a callback every record is passed over";
}

TEST_F(BrwRzvDb, CallbackAbortingOnTheThirdEndsWithOneAfterThreeCalls)
{
    int calls = 0;
    // The comparison is made before the assignment, so Abort is false, false, then true. ReadRecs
    // answers 1 for an aborted run, against 0 for a full one and 2 for a failed one.
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols(), [&](const TProtocolData&, bool& Abort, QString&) { Abort = ++calls == 3; }),
              1);
    EXPECT_EQ(calls, 3);
    // The record on which the callback aborts is not stepped, so three calls leave two steps.
    EXPECT_EQ(Progress->Run.Steps, 2);
}

TEST_F(BrwRzvDb, ARowTheCallbackCannotTakeEndsTheReadingAsAReadError)
{
    int calls = 0;
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols(),
                                  [&](const TProtocolData&, bool&, QString&) {
                                      // The exception must not leave ReadRecs: it ends the run
                                      // with 2, the third record is never handed over, and just
                                      // the first is counted as a step.
                                      if (++calls == 2)
                                          throw EConvertError(u("31.13.2012 není platné datum"));
                                  }),
              2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Progress->Run.Steps, 1);
}

TEST_F(BrwRzvDb, LogTextSetOnceIsListedForEveryLaterRecord)
{
    int calls = 0;
    EXPECT_EQ(TbrwRZVDb::ReadRecs(Protocols(),
                                  [&](const TProtocolData&, bool&, QString& LogText) {
                                      // The text is set on the second call and never cleared by
                                      // the callback. ReadRecs keeps it between records, so
                                      // records 2 and 3 each give a line and record 1 none.
                                      if (++calls == 2)
                                          LogText = u("Protokol bez místa");
                                  }),
              0);
    ASSERT_EQ(Progress->Run.Lines.size(), 2);
    for (const QString& line : Progress->Run.Lines)
        EXPECT_TRUE(line.endsWith(u("Protokol bez místa"))) << line.toStdString();
}

} // namespace

} // namespace brwrzvdbtest
