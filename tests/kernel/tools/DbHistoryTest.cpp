// The record history of one object over a real store of the stand-in
// server: the level's attribute table, the archive tables "Archive_Act" and
// "Archive_Db" written as the archive writes them, the graphic file with the
// object, and a server client whose synchronisation history the test sets.
// The states and their marks, the deleted record and the missing object,
// the server's entries added once, a failing request, the stores that are
// not there and the report.
#include "kernel/browsers/grf/GrfBrwWorld.h"

#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/server/ArchiveFiles.h"
#include "kernel/server/StandInServer.h"
#include "kernel/tools/DbHistory.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace dbhistorytest {

using grfbrwtest::GrfDb;
using grfbrwtest::P;
using grfbrwtest::Tbl;
using grfbrwtest::u;

// The name THistoryApp opens the attribute table under and PutChange writes into the archive
// entries. Both sides must agree, or the archived changes would refer to another table than the
// one the dialog works with.
const QString AttrTbl = QStringLiteral("Atributy");

// The order of the fields is relied on elsewhere: Fill sets them by position 0 to 4, and
// HistoryWorld::Note reads the row four below the first field. A new field belongs at the end, or
// those positions must move with it.
const TidaFields& AttrFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Note", "", idaUniString, 40, fmData, "Poznámka"),
    });
    return fields;
}

// Pairs the fields with their wizard types by name, so the names must be spelt as in AttrFields.
// The four identifier fields are also the ones the index "Idt" is built on.
TWizardFields AttrWizards()
{
    TWizardFields out;
    const std::pair<const char*, TWizardDataType> w[] = {{"Kind", wtGrfKind},     {"Level", wtGrfLevel},
                                                         {"Specif", wtGrfSpecif}, {"Number", wtGrfNumber},
                                                         {"Note", wtUnchanged}};
    for (const auto& [name, type] : w) {
        TWizardField f;
        f.Name = QString::fromLatin1(name);
        f.DataType = type;
        out << f;
    }
    return out;
}

// The application gives the level's attribute table.
class THistoryApp : public grfbrwtest::TRecordingApp
{
public:
    // Makes the next PrimaryWorkDatabase call give null. It has to be set in the test body,
    // because HistoryWorld::SetUp itself needs the database for Attr.
    bool NoDatabase = false;
    // Ignores the level and both flags, so whatever level is asked for gets the same table. Each
    // call opens a file object of its own, and the error is dropped: the caller sees just the
    // result of Open.
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t, bool, bool) override
    {
        if (NoDatabase)
            return nullptr;
        TIdaError error;
        return TDbFile::Open(GrfDb, Tbl, AttrTbl, QString(), AttrFields(),
                             MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true,
                                                             false, false)}),
                             AttrWizards(), TVersion::Make(1, 0), IdaRecordSize(AttrFields()), true, error);
    }
};

// The server client with the synchronisation history the test sets.
class TSyncAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    // The entries the server answers with. Left unset, the request succeeds with an empty history.
    std::optional<TArchiveDbHistoryRecs> Server;
    // A text here makes the request fail with that text; empty means success.
    QString Refusal;
    // Counts the requests, so that a test can tell an empty answer from a request that was not
    // made.
    int Asked = 0;
    // The caller's History is replaced on failure too, and MsgType is an error even on success.
    // The returned value alone tells the two apart.
    bool SyncDbHistory(const QList<TGrfIdt>&, const QString&, TArchiveDbHistoryRecs& History, TMsgType& MsgType,
                       QString& Msg) override
    {
        ++Asked;
        History = Server.value_or(TArchiveDbHistoryRecs());
        MsgType = mtErr;
        Msg = Refusal;
        return Refusal.isEmpty();
    }
};

// What the dialog showed while it was open.
struct TShownHistory
{
    QString Caption;
    // Per column from the left: the title, shown, and the cells top down
    // with "*" after a marked one.
    QStringList Titles;
    QList<bool> Shown;
    QList<QStringList> Cells;
};

// The dialog is not run modally here. SetUp replaces TAplikRes::ExecDialog with a function that
// copies the columns into Seen and returns at once, so the tests call Run and then compare the
// copy, when the dialog is no longer at hand.
class HistoryWorld : public grfbrwtest::GrfBrwWorld
{
protected:
    void SetUp() override
    {
        GrfBrwWorld::SetUp();
        // A failed ASSERT in the base class leaves that function only, so the failure is asked for
        // here before its results are used. The same holds after MakeFile.
        if (HasFatalFailure())
            return;
        HistApp = std::make_shared<THistoryApp>();
        Layers->Grf->SetApp(HistApp);
        MakeFile(2);
        if (HasFatalFailure())
            return;
        Sync = std::make_shared<TSyncAsc>(Map->GetIda(), Server);
        // Kept before it is replaced, so that TearDown can give the map its former client back.
        FOldAsc = Map->GetAsc();
        Map->SetAsc(Sync);
        Layers->Grf->WorkActivate(u("Historie"), Tbl, QString(), P(1));
        const IidaSessionPtr session = Map->GetIda()->GetSession(Map->GetIda()->GetDefaultSession());
        // Both archive files are opened in the same session, under the application name and owner
        // of the client under test.
        Acts = TArchiveActFile::Open(session, GrfDb, cArchiveActTable, Sync->GetAppName(), Sync->GetAppOwner(), true);
        Recs = TArchiveDbFile::Open(session, GrfDb, cArchiveDbTable, Sync->GetAppName(), Sync->GetAppOwner(), true);
        ASSERT_TRUE(Acts && Recs);
        // The fixture's own handle on the attribute table: PutRow writes through it and RowXml
        // takes the record layout from it.
        Attr = HistApp->PrimaryWorkDatabase(1, true, true);
        ASSERT_TRUE(Attr);
        TDbHistoryDlg::Register();
        FOldExec = TAplikRes::ExecDialog;
        // The function holds this, so TearDown has to put the former one back before the fixture
        // is gone. Dialogs of other classes are passed on to the former function and are not
        // counted.
        TAplikRes::ExecDialog = [this](QDialog& D) {
            auto* dlg = dynamic_cast<TDbHistoryDlg*>(&D);
            if (!dlg)
                return FOldExec(D);
            ++Opened;
            // Cleared first, because a test may open the dialog twice and the second columns would
            // otherwise be added to the first.
            Seen = TShownHistory();
            Seen.Caption = dlg->windowTitle();
            // Column 0 holds the row captions and the states follow from 1, hence the inclusive
            // bound: three states give columns 0 to 3.
            for (int c = 0; c <= dlg->StateCount(); ++c) {
                TVirtualTreeColumn* col = dlg->Tree->Header().Columns().Items(c);
                // A column that is not there adds an empty title, which keeps the positions in
                // Titles, Shown and Cells the same.
                Seen.Titles << (col ? col->Text() : QString());
                Seen.Shown << dlg->ColumnShown(c);
                QStringList cells;
                for (int r = 0; r < dlg->RowCount(); ++r)
                    cells << dlg->CellText(r, c) + (dlg->CellChanged(r, c) ? u("*") : QString());
                Seen.Cells << cells;
            }
            // Called after the copy is made and while the dialog still exists, so a test can use
            // Seen and the dialog together.
            if (OnDialog)
                OnDialog(*dlg);
            return int(QDialog::Accepted);
        };
    }
    // GoogleTest calls this even when SetUp ended early, so what SetUp may not have reached is
    // checked before it is undone.
    void TearDown() override
    {
        if (FOldExec)
            TAplikRes::ExecDialog = FOldExec;
        RegisterClassCreator(u("TDbHistoryDlg"), nullptr);
        if (Attr)
            Attr->Close();
        // A test that closes this file itself also resets the pointer, so that it is not closed a
        // second time here.
        if (Acts)
            Acts->Close();
        if (Recs)
            Recs->Close();
        if (FOldAsc)
            Map->SetAsc(FOldAsc);
        GrfBrwWorld::TearDown();
    }

    // The attribute row of Idt with Note.
    void Fill(const IidaDataSourcePtr& S, void* Rec, const TGrfIdt& Idt, const QString& Note)
    {
        S->SetValue(Rec, 0, int(Idt.Kind));
        S->SetValue(Rec, 1, int(Idt.Level));
        S->SetValue(Rec, 2, Idt.Specif);
        S->SetValue(Rec, 3, Idt.Number);
        S->SetValue(Rec, 4, Note);
    }
    // That row as XML, or empty for none.
    QString RowXml(const TGrfIdt& Idt, const std::optional<QString>& Note)
    {
        // No note means that this side of the change has no record, which gives an empty text. A
        // record whose note is empty still gives XML.
        if (!Note)
            return QString();
        const IidaDataSourcePtr s = Attr->GetDataSource();
        TidaRecordBuffer rec(s);
        Fill(s, rec.Data(), Idt, *Note);
        return s->RecordToXMLText(rec.Data(), true, true);
    }
    // Writes the live row and leaves the archive alone. A test that wants a change and its current
    // state calls this and PutChange with the same note.
    void PutRow(const TGrfIdt& Idt, const QString& Note)
    {
        const IidaDataSourcePtr s = Attr->GetDataSource();
        TidaRecordBuffer rec(s);
        Fill(s, rec.Data(), Idt, Note);
        ASSERT_TRUE(Attr->Write(rec.Data()));
    }
    // One archived action of one record change.
    TArchiveDbHistoryRec PutChange(int32_t Group, const QString& Name, double Time, const TGrfIdt& Idt,
                                   const std::optional<QString>& Old, const std::optional<QString>& New,
                                   uint32_t Server = 1, int32_t Original = 0)
    {
        TArchiveActRec act;
        act.GroupId = Group;
        act.OriginalServerId = Server;
        // Zero stands for an action that began here, whose original identifier is its own group.
        // With Group 1 and Original 100 the entry keeps 100, as one taken over from elsewhere
        // would.
        act.OriginalId = Original ? Original : Group;
        act.User = grfbrwtest::User;
        act.GrfTableName = Tbl;
        act.GroupName = Name;
        act.UpdateTime = Time;
        act.DbCount = 1;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing.
        EXPECT_TRUE(Acts->Write(act));
        TArchiveDbRec r;
        r.GroupId = Group;
        r.Id = 1;
        r.TableName = AttrTbl;
        r.Idt = Idt;
        // The state follows from which sides exist: old absent and new present is a creation, the
        // reverse a deletion, both a change.
        r.State = ArchiveStateOf(Old.has_value(), New.has_value());
        r.OldRec = RowXml(Idt, Old);
        r.NewRec = RowXml(Idt, New);
        EXPECT_TRUE(Recs->RecordsAdd({r}, 1));
        // The same change in the form the server client answers with, so a test can alter a copy
        // and hand it to Sync->Server.
        TArchiveDbHistoryRec h;
        h.GroupName = Name;
        h.User = grfbrwtest::User;
        h.UpdateTime = Time;
        h.GroupId = uint32_t(Group);
        h.OriginalServerId = Server;
        h.OriginalId = act.OriginalId;
        h.Id = 1;
        h.State = r.State;
        h.OldRec = r.OldRec;
        h.NewRec = r.NewRec;
        return h;
    }
    // Opens the dialog through the registered class creator, with the identifier passed as a list
    // of four numbers in the order kind, level, specification, number. The result is false in the
    // tests where no dialog comes up.
    bool Run(const TGrfIdt& Idt = P(1))
    {
        QVariantMap params{{u("Idt"), QVariantList{int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number}}};
        return RunClassCreator(u("TDbHistoryDlg"), params, u("test"));
    }
    // The note row (the fifth field) of column c.
    QString Note(int Column) const { return Seen.Cells.value(Column).value(TDbHistoryDlg::FirstFieldRow + 4); }

    std::shared_ptr<THistoryApp> HistApp;
    std::shared_ptr<TSyncAsc> Sync;
    IArchiveActFilePtr Acts;
    IArchiveDbFilePtr Recs;
    IDbFilePtr Attr;
    TShownHistory Seen;
    std::function<void(TDbHistoryDlg&)> OnDialog;
    int Opened = 0;

private:
    IAscPtr FOldAsc;
    // Empty until SetUp has taken over ExecDialog, which is how TearDown knows whether there is
    // something to put back.
    std::function<int(QDialog&)> FOldExec;
};

TEST_F(HistoryWorld, AnUnchangedObjectShowsTheCurrentStateOnly)
{
    PutRow(P(1), u("b"));
    EXPECT_TRUE(Run());
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("Aktuální stav")}));
    EXPECT_EQ(Note(1), u("b"));
    // The caption column begins with the rows for user and date; the fields follow, starting with
    // the caption of Kind.
    EXPECT_EQ(Seen.Cells[0].mid(0, 3), (QStringList{u("Uživatel"), u("Datum"), u("Druh")}));
    EXPECT_EQ(Seen.Caption, u("Historie databáze ") + Layers->Grf->ObjectName(File->ObjectRead(P(1))));
}

// The single change a to b gives two columns of the same title: the new record, shown, and the old
// one, hidden since no archived action made it. Note 2 differs from note 3 and is marked; the
// current state equals column 2 and is not.
TEST_F(HistoryWorld, AnEarlierRecordIsAHiddenStateAgainstWhichTheFirstChangeIsMarked)
{
    PutRow(P(1), u("b"));
    PutChange(1, u("úprava"), 45000, P(1), u("a"), u("b"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("Aktuální stav"), u("úprava"), u("úprava")}));
    EXPECT_EQ(Seen.Shown, (QList<bool>{true, true, true, false}));
    EXPECT_EQ(Note(1), u("b"));
    EXPECT_EQ(Note(2), u("b*"));
    EXPECT_EQ(Note(3), u("a"));
    EXPECT_EQ(Seen.Cells[2][TDbHistoryDlg::rowUser], u("novak"));
}

// The first action has no old record, so no hidden column follows it. The mark belongs to the
// action that made the difference: c against b marks column 2, while the current state, equal to
// it, and the oldest column stay plain.
TEST_F(HistoryWorld, AFieldChangedByTheNewestActionIsMarkedInItsColumn)
{
    PutRow(P(1), u("c"));
    PutChange(2, u("druhá"), 45001, P(1), u("b"), u("c"));
    PutChange(1, u("první"), 45000, P(1), std::nullopt, u("b"));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("Aktuální stav"), u("druhá"), u("první")}));
    EXPECT_EQ(Seen.Shown, (QList<bool>{true, true, true, true}));
    EXPECT_EQ(Note(1), u("c"));
    EXPECT_EQ(Note(2), u("c*"));
    EXPECT_EQ(Note(3), u("b"));
}

// No live row is written, so there is no column for the current state. The deletion has no new
// record and its old one is what the creation left, so just the creation's column remains.
TEST_F(HistoryWorld, ADeletedRecordShowsItsArchivedStates)
{
    PutChange(1, u("založení"), 45000, P(1), std::nullopt, u("x"));
    PutChange(2, u("smazání"), 45001, P(1), u("x"), std::nullopt);
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Seen.Caption.endsWith(u(" (databáze neexistuje)"))) << Seen.Caption.toStdString();
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("založení")}));
    EXPECT_EQ(Note(1), u("x"));
}

// The caption falls back to the identifier's text, there being no object to name. The entry of
// P(1) is there to show that the history is picked by identifier.
TEST_F(HistoryWorld, AnObjectMissingFromTheFileShowsItsIdentifiersHistory)
{
    PutChange(1, u("založení"), 45000, P(9), std::nullopt, u("z"));
    PutChange(2, u("cizí"), 45001, P(1), std::nullopt, u("q"));
    ASSERT_TRUE(Run(P(9)));
    EXPECT_EQ(Seen.Caption,
              u("Historie databáze ") + GrfIdtToStr(P(9)) + u(" - objekt neexistuje (databáze neexistuje)"));
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("založení")}));
}

TEST_F(HistoryWorld, TheServersEntriesComeOnceAndInTimeOrder)
{
    PutRow(P(1), u("c"));
    // The local action carries the origin server 1, identifier 100, which is what the server's
    // copy below is recognised by.
    const TArchiveDbHistoryRec local = PutChange(1, u("místní"), 45002, P(1), u("b"), u("c"), 1, 100);
    TArchiveDbHistoryRec remote = local;
    remote.GroupName = u("serverová");
    remote.UpdateTime = 45001;
    remote.OriginalServerId = 2;
    remote.OriginalId = 7;
    // The remote change a to b comes before the local b to c, so the expected columns are c, b
    // and, hidden, a.
    remote.OldRec = RowXml(P(1), u("a"));
    remote.NewRec = RowXml(P(1), u("b"));
    TArchiveDbHistoryRec again = local;
    // A copy of the local entry under another title. Its origin is the same, so it must be left
    // out, and the title would show up if it were not.
    again.GroupName = u("dvojí");
    Sync->Server = TArchiveDbHistoryRecs{remote, again};
    ASSERT_TRUE(Run());
    EXPECT_EQ(Sync->Asked, 1);
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("Aktuální stav"), u("místní"), u("serverová"), u("serverová")}));
    EXPECT_EQ(Seen.Shown, (QList<bool>{true, true, true, true, false}));
    EXPECT_EQ(Note(3), u("b*"));
}

// The refusal is shown as an error, but Run still succeeds and the local column is there.
TEST_F(HistoryWorld, AFailingServerRequestShowsItsTextAndTheLocalHistory)
{
    PutRow(P(1), u("b"));
    PutChange(1, u("místní"), 45000, P(1), std::nullopt, u("b"));
    Sync->Refusal = u("Server není dostupný");
    ASSERT_TRUE(Run());
    EXPECT_TRUE(Texts(dtERR).contains(u("Server není dostupný")));
    EXPECT_EQ(Seen.Titles, (QStringList{QString(), u("Aktuální stav"), u("místní")}));
}

TEST_F(HistoryWorld, TheQuestionSwitchedOffKeepsItsAnswer)
{
    PutRow(P(1), u("b"));
    {
        // This presenter answers No and switches the question off. It lasts to the closing brace,
        // so the second Run has the usual presenter again, and the server is still not asked
        // because the answer was kept.
        TMessagePresenterScope no([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool,
                                     bool& Off) {
            Off = true;
            return false;
        });
        ASSERT_TRUE(Run());
    }
    EXPECT_EQ(Sync->Asked, 0);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Sync->Asked, 0);
    EXPECT_EQ(Opened, 2);
}

TEST_F(HistoryWorld, WithoutTheDatabaseFileNoDialogIsShown)
{
    HistApp->NoDatabase = true;
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 0);
}

TEST_F(HistoryWorld, TheReportHasTheCaptionAsHeading)
{
    PutRow(P(1), u("b"));
    QStringList body;
    // The report has to be filled in here, during Run, while the dialog exists. Seen.Caption is
    // already set by then.
    OnDialog = [&](TDbHistoryDlg& D) {
        THtmlReport report(D.windowTitle());
        D.FillReport(report);
        body = report.Body();
    };
    ASSERT_TRUE(Run());
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(body[0], u("<h1>") + Seen.Caption.toHtmlEscaped() + u("</h1>"));
    EXPECT_TRUE(body.join(u("\n")).contains(u("Aktuální stav")));
}

} // namespace dbhistorytest

namespace dbhistorytest {

TEST_F(HistoryWorld, AnArchiveTableThatCannotBeOpenedShowsItsErrorAndNoDialog)
{
    PutRow(P(1), u("b"));
    // Closed before its table is deleted, and reset so that TearDown does not close it again.
    Acts->Close();
    Acts.reset();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const QString session = ida->GetDefaultSession();
    ASSERT_TRUE(ida->TableDelete(session, GrfDb, cArchiveActTable)) << ida->GetLastErrorText().toStdString();
    // A table of that name that is no archive.
    ASSERT_TRUE(ida->TableCreate(session, GrfDb, cArchiveActTable, QString(),
                                 MakeIdaFields({TidaField::Make("Other", "", idaInt32, 0, fmData, "X")}), TidaIndices(),
                                 TidaTableInfo(), false, QString()));
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 0);
    EXPECT_FALSE(Texts(dtERR).isEmpty());
}

TEST_F(HistoryWorld, WithoutTheLayersWorkFileNoDialogIsShown)
{
    PutRow(P(1), u("b"));
    // Replaces the work file SetUp activated by a name that has none. The attribute row exists, so
    // a missing record is not what keeps the dialog away.
    Layers->Grf->WorkActivate(u("Historie"), u("NENI"), QString(), P(1));
    EXPECT_FALSE(Run());
    EXPECT_EQ(Opened, 0);
}

} // namespace dbhistorytest
