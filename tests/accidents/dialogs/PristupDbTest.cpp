// The connection dialogs of the outside databases, offscreen: the list of
// named connections (first opening, saving, renaming, overwriting, deleting,
// choosing, OK), the protocol connection without names, and the test of a
// connection against a real SQLite store reached through the SQLite ODBC
// driver. The dialog is answered through the modal seam, the messages and
// questions through the presenter.
#include "accidents/app/KarbolinexActions.h"
#include "accidents/data/ConnectionRec.h"
#include "accidents/dialogs/PristupDb.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "support/TestSupport.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace pristupdbtest {

namespace {

namespace odbc = karbo::test::odbc;

// The source literals hold Czech text in UTF-8, so each string goes through this decoder before it
// is compared with or typed into a widget.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Builds a record that differs from its siblings only in name, host and password. The connection
// string is the second sample, and the database, table and user are fixed, so a check of the host
// is enough to tell which record a test got. An empty Name gives the shape used by the protocol
// connection.
TConnectionRec Con(const char* Name, const char* Host, const char* Pass = "")
{
    return TConnectionRec::Create(u(Name), ConnStrSample(1), u("db"), u("Protokoly"), u(Host), u("novak"), u(Pass));
}

QStringList Names(const TConnectionRecs& C)
{
    QStringList n;
    for (const TConnectionRec& c : C)
        n << c.Name;
    return n;
}

QStringList Items(const QComboBox* Box)
{
    QStringList n;
    for (int i = 0; i < Box->count(); ++i)
        n << Box->itemText(i);
    return n;
}

// Runs a dialog without a modal loop. A test sets Act, which plays the user on the finished
// dialog, and its return value becomes the dialog's result. Messages and questions land in Shown
// in the order they came.
class TDialogs : public testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is static, so the old value has to be kept and put back, or later tests would
        // call into a fixture that no longer exists.
        FOldExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            ++Shows;
            // The cast is to a reference, so a dialog of another class throws std::bad_cast
            // instead of being answered by mistake. The protocol dialog passes through the same
            // cast.
            auto& dlg = dynamic_cast<TfrmPristupDb&>(d);
            // A test that sets no Act gets a cancelled dialog, still counted in Shows.
            if (!Act)
                return int(QDialog::Rejected);
            const int r = Act(dlg);
            return r;
        };
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                // Questions get the test's Answer; other kinds of message are simply acknowledged
                // with true.
                return Kind == dtQST ? Answer : true;
            });
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. Both lambdas capture this, so both must be gone
        // before the fixture is destroyed.
        FPresenter.reset();
        TAplikRes::ExecDialog = FOldExec;
    }

    std::function<int(TfrmPristupDb&)> Act;
    bool Answer = true;
    int Shows = 0;
    QStringList Shown;

private:
    std::function<int(QDialog&)> FOldExec;
    std::unique_ptr<TMessagePresenterScope> FPresenter;
};

// Presses OK as the user would and reports what the dialog made of it. When the dialog refuses,
// its result is still the initial 0, which equals QDialog::Rejected, so a refusal reaches Execute
// as a cancel.
int Ok(TfrmPristupDb& D)
{
    D.OKBtn->click();
    return D.result();
}

// ---------------------------------------------------------------- the list of named connections

struct TListCase
{
    // Printed by PrintTo in place of a byte dump when a case fails.
    const char* name;
    TConnectionRecs Start;
    const char* Active;
    // The answer to whatever question the dialog asks; it has no effect in cases whose Messages
    // hold no question.
    bool AnswerYes;
    std::function<int(TfrmPristupDb&)> Act;
    // The expected return of Execute. When false, Names and ActiveAfter are ignored and the
    // caller's list and active name are compared with Start and Active instead, which is why such
    // cases leave them empty.
    bool Confirmed;
    QStringList Names; // the list afterwards (when confirmed)
    const char* ActiveAfter;
    // The complete expected sequence, so an extra or repeated message fails the case too.
    QStringList Messages;
    // Optional look at the dialog's own list and widgets after Act, while the dialog still exists.
    // It can therefore see changes that have not yet been handed to the caller.
    std::function<void(const TConnectionRecs&, const TfrmPristupDb&)> Check;
};

void PrintTo(const TListCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConnectionList : public TDialogs, public testing::WithParamInterface<TListCase>
{
};

TEST_P(ConnectionList, EditsCopiesAndAnswersThemOnlyOnOk)
{
    const TListCase& c = GetParam();
    Answer = c.AnswerYes;
    bool checked = false;
    // Wraps the case's action so that Check sees the state the action left. The flag proves later
    // that Check really ran, since a dialog that did not open would otherwise skip its
    // expectations silently.
    Act = [&](TfrmPristupDb& D) {
        const int r = c.Act(D);
        if (c.Check) {
            c.Check(D.DbConnects(), D);
            checked = true;
        }
        return r;
    };
    // Copies of the case's values, because Execute takes both as in and out parameters and the
    // case is const.
    TConnectionRecs connects = c.Start;
    QString active = u(c.Active);
    const bool ok = TfrmPristupDb::Execute(connects, active);
    EXPECT_EQ(Shows, 1);
    EXPECT_EQ(ok, c.Confirmed);
    EXPECT_EQ(Shown, c.Messages);
    EXPECT_EQ(checked, bool(c.Check));
    if (c.Confirmed) {
        EXPECT_EQ(Names(connects), c.Names);
        EXPECT_EQ(active, u(c.ActiveAfter));
    } else {
        EXPECT_EQ(Names(connects), Names(c.Start)) << "a cancelled dialog changes nothing";
        EXPECT_EQ(active, u(c.Active));
    }
}

const TConnectionRecs cAB{Con("Praha", "SrvA"), Con("Brno", "SrvB")};
const TConnectionRecs cABC{Con("Praha", "SrvA"), Con("Brno", "SrvB"), Con("Ostrava", "SrvC")};

INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionList,
    testing::Values(
        TListCase{"FirstOpeningShowsTheFirstSampleAndOkStoresNothing", {}, "", true,
                  [](TfrmPristupDb& D) {
                      EXPECT_EQ(D.edtConStr->toPlainText(), ConnStrSample(0));
                      EXPECT_EQ(D.cmbConnStr->currentIndex(), 0);
                      EXPECT_EQ(Items(D.cmbConnStr).size(), 4);
                      EXPECT_EQ(D.cmbConnStr->itemText(1), u("poskytovatel: MSDASQL (uživatelské/systémové DSN)"));
                      // Nothing is stored, so there is nothing to delete. OK is still accepted
                      // without a name or a message here, unlike in the case with an empty name
                      // over stored connections.
                      EXPECT_FALSE(D.sbtDelete->isEnabled());
                      return Ok(D);
                  },
                  true, {}, "", {}, nullptr},
        TListCase{"NewNameWithStoredParametersRenamesThatOne", cAB, "Praha", true,
                  [](TfrmPristupDb& D) {
                      D.cmbNames->setCurrentIndex(1);
                      // Choosing the second entry first loads Brno's values. Only the name then
                      // differs from a stored record, so saving renames it: Praha, Brno becomes
                      // Praha, Brno nové, with the host still SrvB and no question asked.
                      D.cmbNames->setEditText(u("Brno nové"));
                      D.sbtSave->click();
                      return Ok(D);
                  },
                  true, {u("Praha"), u("Brno nové")}, "Brno nové", {},
                  [](const TConnectionRecs& C, const TfrmPristupDb& D) {
                      EXPECT_EQ(Items(D.cmbNames), (QStringList{u("Praha"), u("Brno nové")}));
                      EXPECT_EQ(D.cmbNames->currentText(), u("Brno nové"));
                      EXPECT_EQ(C[1].Host, u("SrvB"));
                  }},
        TListCase{"NewNameWithNewParametersIsAppended", cAB, "Praha", true,
                  [](TfrmPristupDb& D) {
                      D.cmbNames->setEditText(u("Ostrava"));
                      // With both name and host changed, the fields match no stored record, so
                      // saving appends a third one. Praha, whose values were the starting point of
                      // the edit, must keep SrvA.
                      D.edtServer->setText(u("SrvC"));
                      D.sbtSave->click();
                      return Ok(D);
                  },
                  true, {u("Praha"), u("Brno"), u("Ostrava")}, "Ostrava", {},
                  [](const TConnectionRecs& C, const TfrmPristupDb& D) {
                      EXPECT_EQ(Items(D.cmbNames), (QStringList{u("Praha"), u("Brno"), u("Ostrava")}));
                      EXPECT_EQ(C[0].Host, u("SrvA")) << "the shown connection keeps its values";
                      EXPECT_EQ(C[2].Host, u("SrvC"));
                  }},
        TListCase{"ExistingNameAskedAndNoKeepsIt", cAB, "Praha", false,
                  [](TfrmPristupDb& D) {
                      // Written in lower case on purpose: "praha" has to be recognised as the
                      // stored "Praha", otherwise the save would add or rename instead of asking.
                      D.cmbNames->setEditText(u("praha"));
                      D.edtServer->setText(u("Jiný"));
                      D.sbtSave->click();
                      // Accepted is returned without pressing OK, because OK itself stores the
                      // fields under the shown name without asking and would hide what the answer
                      // to the question did.
                      return int(QDialog::Accepted);
                  },
                  true, {u("Praha"), u("Brno")}, "Praha",
                  {u("Parametry spojení s tímto jménem již existují.<br>Mají se přepsat ?")},
                  [](const TConnectionRecs& C, const TfrmPristupDb&) { EXPECT_EQ(C[0].Host, u("SrvA")); }},
        TListCase{"ExistingNameAskedAndYesOverwrites", cAB, "Brno", true,
                  [](TfrmPristupDb& D) {
                      // The name stays Brno, so saving a connection over itself asks as well.
                      // After yes, the second record carries the new host and the list keeps its
                      // length and order.
                      D.edtServer->setText(u("Jiný"));
                      D.sbtSave->click();
                      return int(QDialog::Accepted);
                  },
                  true, {u("Praha"), u("Brno")}, "Brno",
                  {u("Parametry spojení s tímto jménem již existují.<br>Mají se přepsat ?")},
                  [](const TConnectionRecs& C, const TfrmPristupDb&) { EXPECT_EQ(C[1].Host, u("Jiný")); }},
        TListCase{"EmptyNameRefused", cAB, "Praha", true,
                  [](TfrmPristupDb& D) {
                      D.cmbNames->setEditText(QString());
                      // Save and OK each refuse the empty name, hence the same message twice in
                      // the expected list. OK leaves the dialog unaccepted, so Execute returns
                      // false.
                      D.sbtSave->click();
                      return Ok(D);
                  },
                  false, {}, "",
                  {u("Nezadán název spojení nebo řetězec spojení !"), u("Nezadán název spojení nebo řetězec spojení !")},
                  nullptr},
        TListCase{"EmptyStringRefused", cAB, "Praha", true,
                  [](TfrmPristupDb& D) {
                      // The name is valid here; the missing connection string alone is enough for
                      // OK to refuse, with one message.
                      D.edtConStr->clear();
                      return Ok(D);
                  },
                  false, {}, "", {u("Nezadán název spojení nebo řetězec spojení !")}, nullptr},
        TListCase{"DeleteAsksAndKeepsTheOrderOfTheOthers", cABC, "Brno", true,
                  [](TfrmPristupDb& D) {
                      // Removing the middle one of three shows that the rest close up in order and
                      // that the selection goes to the first entry, Praha, not to the neighbour
                      // Ostrava. Praha also becomes the active name.
                      D.sbtDelete->click();
                      EXPECT_EQ(Items(D.cmbNames), (QStringList{u("Praha"), u("Ostrava")}));
                      EXPECT_EQ(D.edtServer->text(), u("SrvA")) << "the first one is shown";
                      return Ok(D);
                  },
                  true, {u("Praha"), u("Ostrava")}, "Praha", {u("Vymazat parametry spojení ?")}, nullptr},
        TListCase{"DeleteAnsweredNoKeepsAll", cAB, "Brno", false,
                  [](TfrmPristupDb& D) {
                      D.sbtDelete->click();
                      return int(QDialog::Accepted);
                  },
                  true, {u("Praha"), u("Brno")}, "Brno", {u("Vymazat parametry spojení ?")}, nullptr},
        TListCase{"DeletingTheLastClearsTheActiveNameAndTheButton", {Con("Praha", "SrvA")}, "Praha", true,
                  [](TfrmPristupDb& D) {
                      EXPECT_TRUE(D.sbtDelete->isEnabled());
                      D.sbtDelete->click();
                      EXPECT_FALSE(D.sbtDelete->isEnabled());
                      // With the list empty the dialog returns to the state of a first opening:
                      // first sample in the string field, no active name, deletion disabled.
                      EXPECT_EQ(D.edtConStr->toPlainText(), ConnStrSample(0));
                      return int(QDialog::Accepted);
                  },
                  true, {}, "", {u("Vymazat parametry spojení ?")}, nullptr},
        TListCase{"ChoosingANameShowsItsStoredValues", cAB, "Praha", true,
                  [](TfrmPristupDb& D) {
                      EXPECT_EQ(D.edtServer->text(), u("SrvA"));
                      // The stored string is the text of the second sample, yet no sample is
                      // selected: the box reports a choice made by the user, not a match with the
                      // text.
                      EXPECT_EQ(D.cmbConnStr->currentIndex(), -1);
                      // An unsaved edit, there to be thrown away: choosing another name must
                      // replace it with SrvB. The active name follows the choice even though OK is
                      // not pressed.
                      D.edtServer->setText(u("rozepsané"));
                      D.cmbNames->setCurrentIndex(1);
                      EXPECT_EQ(D.edtServer->text(), u("SrvB"));
                      EXPECT_EQ(D.edtTable->currentText(), u("Protokoly"));
                      // The table field does not bring the stored values back.
                      D.edtServer->setText(u("SrvB2"));
                      D.edtTable->setEditText(u("Jiná"));
                      EXPECT_EQ(D.edtServer->text(), u("SrvB2"));
                      return int(QDialog::Accepted);
                  },
                  true, {u("Praha"), u("Brno")}, "Brno", {}, nullptr},
        TListCase{"OkStoresTheEditsUnderTheShownNameWithoutAsking", cAB, "Brno", true,
                  [](TfrmPristupDb& D) {
                      D.edtPass->setText(u("Tajné"));
                      // Line breaks typed for readability are dropped on storing, so the two lines
                      // come back as one string with the parts still separated by their
                      // semicolons.
                      D.edtConStr->setPlainText(u("Provider=MSDASQL.1;\r\nData Source=%HOST%;\n"));
                      return Ok(D);
                  },
                  true, {u("Praha"), u("Brno")}, "Brno", {},
                  [](const TConnectionRecs& C, const TfrmPristupDb&) {
                      EXPECT_EQ(C[1].Pass, u("Tajné"));
                      EXPECT_EQ(C[1].ConStr, u("Provider=MSDASQL.1;Data Source=%HOST%;"));
                  }},
        TListCase{"ChosenSampleReplacesTheString", {}, "", true,
                  [](TfrmPristupDb& D) {
                      // Starts from an empty list, so OK alone has to turn the fields into a new
                      // named record; the save button is not pressed.
                      D.cmbConnStr->setCurrentIndex(2);
                      EXPECT_EQ(D.edtConStr->toPlainText(), u("FILE NAME=%HOST%;"));
                      D.cmbNames->setEditText(u("Soubor"));
                      D.edtServer->setText(u("/data/Prot.dsn"));
                      return Ok(D);
                  },
                  true, {u("Soubor")}, "Soubor", {},
                  [](const TConnectionRecs& C, const TfrmPristupDb&) {
                      EXPECT_EQ(C[0].ConStr, u("FILE NAME=%HOST%;"));
                      EXPECT_EQ(C[0].Host, u("/data/Prot.dsn"));
                  }},
        TListCase{"CancelChangesNothing", cAB, "Praha", true,
                  [](TfrmPristupDb& D) {
                      // The deletion is confirmed first, so the dialog's own list has already lost
                      // Praha when Cancel is pressed. The caller must still get both names back,
                      // which shows that the dialog works on a copy.
                      D.sbtDelete->click();
                      D.CancelBtn->click();
                      return D.result();
                  },
                  false, {}, "", {u("Vymazat parametry spojení ?")}, nullptr}),
    karbo::test::CaseName());

// ---------------------------------------------------------------- the protocol connection

class ProtocolConnection : public TDialogs
{
};

TEST_F(ProtocolConnection, HidesTheNamesAndShowsTheFirstSampleForAnEmptyConnection)
{
    Act = [](TfrmPristupDb& D) {
        // isHidden() reports an explicit hide even while the dialog itself is not on screen;
        // isVisible() would be false for every widget then and would prove nothing.
        EXPECT_TRUE(D.cmbNames->isHidden());
        EXPECT_TRUE(D.lblName->isHidden());
        EXPECT_TRUE(D.sbtSave->isHidden());
        EXPECT_TRUE(D.sbtDelete->isHidden());
        EXPECT_EQ(D.pnlName->height(), 10);
        EXPECT_EQ(D.windowTitle(), u("Přístup k protokolům darad"));
        EXPECT_EQ(D.edtConStr->toPlainText(), ConnStrSample(0));
        EXPECT_EQ(D.cmbConnStr->currentIndex(), 0);
        // Picking a sample fills the string field, so the result is expected to hold the second
        // sample without any typing there.
        D.cmbConnStr->setCurrentIndex(1);
        D.edtServer->setText(u("ProtokolyPraha"));
        D.edtTable->setEditText(u("Protokoly"));
        return Ok(D);
    };
    TConnectionRec con;
    ASSERT_TRUE(TfrmProtDb::Execute(con));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    EXPECT_EQ(con.ConStr, ConnStrSample(1));
    EXPECT_EQ(con.Host, u("ProtokolyPraha"));
    EXPECT_EQ(con.Table, u("Protokoly"));
    EXPECT_TRUE(con.Name.isEmpty());
}

// An empty string on OK means leaving the connection alone: the dialog is accepted without a
// message, and the other edits are dropped too, so the host stays ProtokolyPraha and not Jiný.
TEST_F(ProtocolConnection, StoredConnectionShownWithoutASampleAndOkWithAnEmptyStringKeepsIt)
{
    const TConnectionRec start = Con("", "ProtokolyPraha", "x");
    Act = [](TfrmPristupDb& D) {
        EXPECT_EQ(D.cmbConnStr->currentIndex(), -1);
        EXPECT_EQ(D.edtServer->text(), u("ProtokolyPraha"));
        EXPECT_EQ(D.edtPass->text(), u("x"));
        D.edtConStr->clear();
        D.edtServer->setText(u("Jiný"));
        return Ok(D);
    };
    TConnectionRec con = start;
    ASSERT_TRUE(TfrmProtDb::Execute(con));
    EXPECT_TRUE(SameConnection(con, start));
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(ProtocolConnection, SavingAnEmptyStringIsRefused)
{
    Act = [](TfrmPristupDb& D) {
        D.edtConStr->clear();
        // The direct save reports the empty string and fails, in contrast to OK on a stored
        // connection, which accepts it quietly.
        EXPECT_FALSE(D.SaveConnection(true));
        return int(QDialog::Rejected);
    };
    TConnectionRec con;
    EXPECT_FALSE(TfrmProtDb::Execute(con));
    EXPECT_EQ(Shown, QStringList{u("Nezadán řetězec spojení !")});
}

// ---------------------------------------------------------------- the test against a real server

const QStringList cThreeTables{
    QStringLiteral("CREATE TABLE Protokoly (CJ TEXT)"),
    QStringLiteral("CREATE TABLE archiv (Kod INTEGER)"),
    QStringLiteral("CREATE TABLE Obce (Kod INTEGER)"),
};

// Drives the test button against a store rebuilt before each test, so the table list read from the
// server is known exactly.
class ConnectionTest : public TDialogs
{
protected:
    void SetUp() override
    {
        // The base hooks go in first. If the store cannot be prepared, the assertion keeps the
        // test body from running and prints the reason.
        TDialogs::SetUp();
        QString why;
        ASSERT_TRUE(odbc::Reset(cThreeTables, why)) << why.toStdString();
    }
    // Runs the test button on the typed values; the table field afterwards.
    void RunTest(const QString& ConStr, const QString& Host, const QString& Table, const QString& Pass = QString())
    {
        // The arguments are captured by reference, which works because Execute runs the lambda
        // before RunTest returns. The widgets are read inside it, while the dialog still exists,
        // and the rejection keeps the typed values out of any list.
        Act = [&](TfrmPristupDb& D) {
            D.edtConStr->setPlainText(ConStr);
            D.edtServer->setText(Host);
            D.edtPass->setText(Pass);
            D.edtTable->setEditText(Table);
            D.sbtTest->click();
            TableText = D.edtTable->currentText();
            TableList = Items(D.edtTable);
            return int(QDialog::Rejected);
        };
        TConnectionRecs none;
        QString active;
        TfrmPristupDb::Execute(none, active);
    }
    QString TableText;
    QStringList TableList;
};

TEST_F(ConnectionTest, DataSourceOfMixedCaseConnectsAndListsTheTablesSorted)
{
    RunTest(ConnStrSample(1), odbc::cDsn, u("PROTOKOLY"));
    EXPECT_EQ(Shown, QStringList{u("Úspěšné spojení s DB serverem.")});
    // The order ignores case: a plain comparison of character codes would put archiv last, since
    // lower case letters follow upper case ones. The typed PROTOKOLY counts as the table
    // Protokoly.
    EXPECT_EQ(TableList, (QStringList{u("archiv"), u("Obce"), u("Protokoly")}));
    EXPECT_EQ(TableText, u("PROTOKOLY")) << "the remembered table stays as typed";
}

TEST_F(ConnectionTest, TableTheServerLacksLeavesTheFieldEmpty)
{
    // The placeholder is in lower case here and must still be replaced by the host. The connection
    // succeeds and lists three tables, but Nehody is not among them, so the typed name is cleared.
    RunTest(u("Provider=MSDASQL.1;Data Source=%host%;"), odbc::cDsn, u("Nehody"));
    EXPECT_EQ(Shown, QStringList{u("Úspěšné spojení s DB serverem.")});
    EXPECT_EQ(TableList.size(), 3);
    EXPECT_TRUE(TableText.isEmpty());
}

TEST_F(ConnectionTest, MissingDataSourceShowsTheDriversTextWithoutThePassword)
{
    // The password contains a semicolon and a closing brace, both special in ODBC connection
    // strings. Such a value is quoted in braces with the closing brace doubled, so the check looks
    // for "a;b", which would appear in the raw and in the quoted form alike.
    RunTest(u("Provider=MSDASQL.1;Data Source=%HOST%;Password=%PASS%;"), u("NeniTakovy"), u("Protokoly"),
            u("a;b}c"));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u("Chyba spojení s DB serverem !<br>("))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u("Data source name not found"), Qt::CaseInsensitive)) << Shown[0].toStdString();
    EXPECT_FALSE(Shown[0].contains(u("a;b"))) << Shown[0].toStdString();
    EXPECT_TRUE(TableList.isEmpty()) << "a failed test changes no table list";
    EXPECT_EQ(TableText, u("Protokoly"));
}

TEST_F(ConnectionTest, EmptyStringIsNotTested)
{
    // The string is cleared explicitly because an empty list opens with the first sample filled
    // in. The single expected message shows that no connection result is reported.
    RunTest(QString(), odbc::cDsn, QString());
    EXPECT_EQ(Shown, QStringList{u("Řetězec spojení není zadán !")});
}

// ---------------------------------------------------------------- by class name

class ConnectionClassNames : public TDialogs
{
};

// Goes through the class creators, where the parameter map carries the input in and the answer out
// under the same keys.
TEST_F(ConnectionClassNames, AnswerThroughTheirParameters)
{
    TfrmPristupDb::Register();
    using namespace karbolinex_params;
    Act = [](TfrmPristupDb& D) {
        D.edtServer->setText(u("Nový"));
        return Ok(D);
    };
    // Brno is active, so the edit must land in the second record; the active name comes back
    // unchanged.
    QVariantMap list{{DbConnects, QVariant::fromValue(cAB)}, {ActiveCon, u("Brno")}};
    ASSERT_TRUE(RunClassCreator(u("TfrmPristupDb"), list, u("test")));
    const TConnectionRecs after = list.value(DbConnects).value<TConnectionRecs>();
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1].Host, u("Nový"));
    EXPECT_EQ(list.value(ActiveCon).toString(), u("Brno"));

    QVariantMap prot{{ProtocolCon, QVariant::fromValue(Con("", "Stary"))}};
    ASSERT_TRUE(RunClassCreator(u("TfrmProtDb"), prot, u("test")));
    EXPECT_EQ(prot.value(ProtocolCon).value<TConnectionRec>().Host, u("Nový"));

    Act = [](TfrmPristupDb& D) {
        D.edtServer->setText(u("Zrušený"));
        return int(QDialog::Rejected);
    };
    // A rejected dialog makes the creator return false, and the map must still hold the old host.
    QVariantMap cancelled{{ProtocolCon, QVariant::fromValue(Con("", "Stary"))}};
    EXPECT_FALSE(RunClassCreator(u("TfrmProtDb"), cancelled, u("test")));
    EXPECT_EQ(cancelled.value(ProtocolCon).value<TConnectionRec>().Host, u("Stary"));
}

} // namespace

} // namespace pristupdbtest
