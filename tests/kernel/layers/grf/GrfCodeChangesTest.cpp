// Saved code-book changes carried into the application databases of an
// attached graphic file, over real tables of a store of the embedded engine:
// the change log, the application table and the graphic file live in one
// database; the dialog that picks the log is answered on screen (offscreen);
// the archive is the stand-in server's, which keeps its steps.
#include "GrfAdminWorld.h"

#include "kernel/browsers/CodeChanges.h"
#include "kernel/layers/grf/GrfCodeChanges.h"
#include "kernel/server/StandInServer.h"
#include "support/EngineSession.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <ostream>

namespace grfcodechangestest {

using namespace grfadmin_world;

namespace {

// SetUp registers the engine session under this name and Session() opens it by the same name, so
// both must go on using this one constant.
const QString Applic = u("applic");

// The application table ROADS_ACC: a key, a 64-bit code field and a text.
TGrfAppDatabaseRec AccRec(TWizardDataType NumKind, TWizardDataType TxtKind, TVersion Version = TVersion::Make(1, 0),
                          bool WithNote = false)
{
    TGrfAppDatabaseRec rec;
    rec.SuffixName = u("_ACC");
    rec.Version = Version;
    rec.FieldDef = MakeIdaFields({TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
                                  TidaField::Make("Num", "", idaInt64, 0, fmData, "Kód"),
                                  TidaField::Make("Txt", "", idaUniString, 60, fmData, "Kódy")});
    if (WithNote)
        rec.FieldDef << TidaField::Make("Note", "", idaUniString, 20, fmData, "Poznámka");
    rec.IndexDef = MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    const auto wizard = [](const char* Name, TWizardDataType Kind, const char* Params) {
        TWizardField w;
        w.Name = u(Name);
        w.DataType = Kind;
        w.Params = u(Params);
        return w;
    };
    // Both code fields name the code book Druhy. A change in a log reaches them when it was
    // written under that same name, so MakeLog calls that expect a rewrite have to pass it too.
    rec.WizardDef = {wizard("Id", wtUnchanged, ""), wizard("Num", NumKind, "Druhy"), wizard("Txt", TxtKind, "Druhy")};
    if (WithNote)
        rec.WizardDef << wizard("Note", wtUnchanged, "");
    return rec;
}

struct TRow
{
    int32_t Id;
    int64_t Num;
    QString Txt;
};

// A code set of the listed codes.
int64_t Set(std::initializer_list<int> Codes)
{
    // One bit stands for one code: Set({3, 5}) gives 8 + 32 = 40. The one is widened to 64 bits
    // before the shift, because shifting a plain int by 32 or more is undefined. Codes should stay
    // within 0..62, the range a set field accepts.
    int64_t m = 0;
    for (int c : Codes)
        m |= int64_t(1) << c;
    return m;
}

class GrfCodeChanges : public GrfAdminWorld
{
public:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the lines below already use Store, Cfg
        // and Map. The engine session comes next because Session() depends on it, and a failed
        // ASSERT here makes the framework skip the test body.
        GrfAdminWorld::SetUp();
        ASSERT_TRUE(AddEngineSession(*Store->Ida, Applic, u("MaxRAM=64")));
        MakeFile(u("ROADS"));
        // ROADS becomes the one attached file that these tests run on. SIGNS is deliberately not
        // added anywhere, which is what the refusal test relies on.
        Cfg->FileAdd(true, u("ROADS"), QString());
        Cfg->SetActiveFileIndex(0);
        // The fixture keeps its own shared pointer, so a test can take the archive away from Map
        // with SetArchive(nullptr) and still ask this object whether any step reached it.
        Archive = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Archive);
    }

    IidaSessionPtr Session() const { return Store->Ida->SessionOpen(Applic); }

    // Creates ROADS_ACC of Rec with the rows.
    void MakeTable(TGrfAppDatabaseRec& Rec, const QList<TRow>& Rows)
    {
        // The table name is ROADS plus the suffix of Rec, so one helper makes both _ACC and _VEH
        // tables. An ASSERT that fails in here leaves just this helper and the calling test goes
        // on.
        TIdaError error;
        const auto file = TIdaFile::Open(Session(), Db, u("ROADS") + Rec.SuffixName, QString(), Rec.FieldDef,
                                         Rec.IndexDef, TidaTableInfo::Make(ftAppDatabase, Rec.Version, 0),
                                         {ooCanCreate}, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        // The size the engine worked out goes back into the caller's record. Tests therefore call
        // MakeTable before they put the record into App->Databases; the other way round the list
        // would hold a copy without the size.
        Rec.RecordSize = file->RecordSize();
        const IidaDataSourcePtr t = file->GetDataSource();
        std::vector<char> rec(size_t(file->RecordSize()), 0);
        for (const TRow& r : Rows) {
            t->SetValue(rec.data(), u("Id"), r.Id);
            t->SetValue(rec.data(), u("Num"), qlonglong(r.Num));
            t->SetValue(rec.data(), u("Txt"), r.Txt);
            // A table with a note gives each record its own.
            if (t->FieldIndex(u("Note")) >= 0)
                t->SetValue(rec.data(), u("Note"), u("pozn. %1").arg(r.Id));
            ASSERT_TRUE(file->RecordWrite(rec.data()));
            // One buffer serves all the rows, so it is nulled after each write and nothing of one
            // row can show up in the next.
            t->RecordNull(rec.data());
        }
        file->Close();
    }
    // Writes the changes of the code book into the log _CHG_<Name>.
    void MakeLog(const QString& Name, const QString& CodeName, const QList<std::pair<int64_t, int64_t>>& Changes)
    {
        // The table gets the prefix _CHG_, while the dialog shows the name without it, so Apply is
        // given the bare name. Pairs are written in the order listed, which is also the order of
        // the count lines the tests expect. An empty list still leaves a log behind, just one
        // without changes.
        TIdaError error;
        const ICodeChangesPtr log = TCodeChanges::Open(Session(), Db, u("_CHG_") + Name, true, error);
        ASSERT_TRUE(log) << IdaErrorToStr(error).toStdString();
        for (const auto& [o, n] : Changes)
            ASSERT_TRUE(log->Write(CodeName, o, n, u("položka")));
        log->Close();
    }
    // The rows of ROADS_ACC by Id (memos too).
    QList<TRow> Rows(const TGrfAppDatabaseRec& Rec)
    {
        QList<TRow> out;
        TIdaError error;
        const auto file = TIdaFile::Open(Session(), Db, u("ROADS_ACC"), QString(), Rec.FieldDef, Rec.IndexDef,
                                         TidaTableInfo(), {}, error);
        // A table that cannot be opened gives an empty list and no failure of its own, so it shows
        // up in the caller's check of the size.
        if (!file)
            return out;
        const IidaDataSourcePtr t = file->GetDataSource();
        file->ReadRecords(pmNone, QString(), QString(), true, rdForward, [&](void* r) {
            out << TRow{t->GetTrueValue(r, u("Id")).toInt(), t->GetTrueValue(r, u("Num")).toLongLong(),
                        t->GetTrueValue(r, u("Txt")).toString()};
        });
        file->Close();
        return out;
    }
    // Runs FileCodeChanges of Table, answering the dialog with the line
    // Pick (empty: Cancel). Listed gets the dialog's lines.
    void Apply(const QString& Table, const QString& Pick, QStringList* Listed = nullptr)
    {
        // FileCodeChanges blocks while its modal dialog is open, so the answer has to come from
        // inside the dialog's own event loop. A timer started beforehand looks every 5 ms for the
        // active modal widget and does nothing until that is the log dialog with its lines filled
        // in. A cancel does not wait for lines.
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* codes = dynamic_cast<TCodeChangesDlg*>(QApplication::activeModalWidget());
            // The lines come once the dialog is on screen.
            if (!codes || (codes->Tree->topLevelItemCount() == 0 && !Pick.isEmpty()))
                return;
            // Stopped before the click, because the click ends the dialog and lets the run go on;
            // a later tick must not answer a second time.
            timer.stop();
            if (Listed)
                for (int i = 0; i < codes->Tree->topLevelItemCount(); ++i)
                    *Listed << codes->Tree->topLevelItem(i)->text(0);
            if (Pick.isEmpty()) {
                codes->CancelBtn->click();
                return;
            }
            const QList<QTreeWidgetItem*> found = codes->Tree->findItems(Pick, Qt::MatchExactly, 0);
            // If no line matches Pick, the current line stays as it was and OK is clicked all the
            // same. A mistyped name would thus run another log or none, not fail here.
            if (!found.isEmpty())
                codes->Tree->setCurrentItem(found.first());
            codes->OkBtn->click();
        });
        timer.start();
        Grf->FileCodeChanges(Table);
        // Needed when no dialog came up at all, as with a file that is not attached: then no tick
        // has stopped the timer.
        timer.stop();
    }

    std::shared_ptr<TStandInArchiveMgr> Archive;
};

// --- the record step of each kind --------------------------------------------------

struct TKindCase
{
    const char* Name;
    TWizardDataType NumKind;
    TWizardDataType TxtKind;
    QList<TRow> Before;
    QList<std::pair<int64_t, int64_t>> Changes;
    QList<TRow> After;
    QStringList Lines; // the progress lines, "W: ", "E: ", "I: " marked
};

// The test framework finds this overload through the argument's namespace and prints the case name
// in messages instead of the raw bytes of the struct.
void PrintTo(const TKindCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class GrfCodeChangesKinds : public GrfCodeChanges, public testing::WithParamInterface<TKindCase>
{
protected:
    // Runs the case and checks its lines and records; answers the records
    // rewritten.
    int RunCase(const TKindCase& C)
    {
        // Table, list of databases and log must all exist before Apply, which runs the whole
        // change from the dialog to the last line. The count returned is of records, not of
        // changes: a row that two changes touch adds one.
        TGrfAppDatabaseRec rec = AccRec(C.NumKind, C.TxtKind);
        MakeTable(rec, C.Before);
        App->Databases = {rec};
        MakeLog(u("zmeny"), u("Druhy"), C.Changes);
        Apply(u("ROADS"), u("zmeny"));
        EXPECT_TRUE(ShownTexts().isEmpty()) << ShownTexts().join(u("|")).toStdString();
        EXPECT_EQ(Runs->Marked(), C.Lines) << Runs->Marked().join(u("|")).toStdString();
        const QList<TRow> after = Rows(rec);
        EXPECT_EQ(after.size(), C.After.size());
        int rewritten = 0;
        // EXPECT_EQ on the sizes does not stop the function, so the loop is bounded by the shorter
        // list to stay in range when they differ.
        for (int i = 0; i < std::min(after.size(), C.After.size()); ++i) {
            EXPECT_EQ(after[i].Num, C.After[i].Num) << "row " << i;
            EXPECT_EQ(after[i].Txt, C.After[i].Txt) << "row " << i;
            rewritten += after[i].Num != C.Before[i].Num || after[i].Txt != C.Before[i].Txt;
        }
        return rewritten;
    }
};

TEST_P(GrfCodeChangesKinds, RewritesTheFieldAndCountsPerChange)
{
    const int rewritten = RunCase(GetParam());
    // One archive entry per rewritten record, in one step named after the log.
    const auto begins = Archive->StepsOf(TStandInArchiveStep::skBegin);
    // Fatal on purpose, since the next line reads begins[0].
    ASSERT_EQ(begins.size(), 1);
    EXPECT_EQ(begins[0].Caption, u("Aplikace číselníkových změn zmeny"));
    // Compared with the number of records that really differ from Before. In SetSwapTradesCodes
    // that is 3; in SetCodeOutsideTheSetIsRefused it is 1, as the refused change leaves its record
    // alone and must not be archived.
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), rewritten);
    EXPECT_EQ(Archive->Depth(), 0);
}

// Without an archive the run reads the key and the field alone: the same
// records change, with the same counts and lines.
TEST_P(GrfCodeChangesKinds, WithoutAnArchiveRewritesTheSameRecords)
{
    // Has to happen before RunCase, as the run then finds no archive. Every case changes at least
    // one record, so a result of 0 would mean that the run without an archive did nothing.
    Map->SetArchive(nullptr);
    EXPECT_GT(RunCase(GetParam()), 0);
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

// In the first case the mask 40 (codes 3 and 5) becomes 32: code 3 goes, 5 was there already, and
// it still counts as one change. In the second, 40 becomes 48, codes 4 and 5. Swaps show that
// changes act on the value as read: 3 becomes 5 and is not turned back by 5 -> 3. A refused change
// gives a warning line and the rest of the log still applies. Text codes count once per record, so
// ;3;3; adds one. Company numbers are printed with grouped digits, 12 000.
const QList<TKindCase> KindCases = {
    {"SetMemberBecomesPresentMember", wtCodeSet, wtUnchanged,
     {{1, Set({3, 5}), u("")}}, {{3, 5}}, {{1, Set({5}), u("")}},
     {u("I: ROADS_ACC:"), u("Num: 3 -> 5 .. 1 změn"), u("Celkem 1 změn")}},
    {"SetMemberBecomesNewMember", wtCodeSet, wtUnchanged,
     {{1, Set({3, 5}), u("")}, {2, Set({6}), u("")}}, {{3, 4}}, {{1, Set({4, 5}), u("")}, {2, Set({6}), u("")}},
     {u("I: ROADS_ACC:"), u("Num: 3 -> 4 .. 1 změn"), u("Celkem 1 změn")}},
    {"SetSwapTradesCodes", wtCodeSet, wtUnchanged,
     {{1, Set({3}), u("")}, {2, Set({3, 8}), u("")}, {3, Set({5}), u("")}},
     {{3, 5}, {5, 3}},
     {{1, Set({5}), u("")}, {2, Set({5, 8}), u("")}, {3, Set({3}), u("")}},
     {u("I: ROADS_ACC:"), u("Num: 3 -> 5 .. 2 změn"), u("Num: 5 -> 3 .. 1 změn"), u("Celkem 3 změn")}},
    {"SetCodeOutsideTheSetIsRefused", wtCodeSet, wtUnchanged,
     {{1, Set({3}), u("")}, {2, Set({4}), u("")}}, {{3, 70}, {4, 6}},
     {{1, Set({3}), u("")}, {2, Set({6}), u("")}},
     {u("I: ROADS_ACC:"), u("W: Num: 3 -> 70 .. kód mimo rozsah množiny 0..62, změna vynechána"),
      u("Num: 4 -> 6 .. 1 změn"), u("Celkem 1 změn")}},
    {"TextCodeReplacedWholeOnly", wtUnchanged, wtCodeText,
     {{1, 0, u(";12;3;")}, {2, 0, u(";13;")}, {3, 0, u(";3;3;")}}, {{3, 7}, {1, 9}, {2, 9}},
     {{1, 0, u(";12;7;")}, {2, 0, u(";13;")}, {3, 0, u(";7;7;")}},
     {u("I: ROADS_ACC:"), u("Txt: 3 -> 7 .. 2 změn"), u("Txt: 1 -> 9 .. 0 změn"), u("Txt: 2 -> 9 .. 0 změn"),
      u("Celkem 2 změn")}},
    {"SingleCodeOnlyWhereItHeldTheOldCode", wtCodeBook, wtUnchanged,
     {{1, 3, u("")}, {2, 3, u("")}, {3, 7, u("")}, {4, 30, u("")}}, {{3, 5}},
     {{1, 5, u("")}, {2, 5, u("")}, {3, 7, u("")}, {4, 30, u("")}},
     {u("I: ROADS_ACC:"), u("Num: 3 -> 5 .. 2 změn"), u("Celkem 2 změn")}},
    {"SingleCodeSwapTradesCounts", wtCodeBook, wtUnchanged,
     {{1, 3, u("")}, {2, 3, u("")}, {3, 5, u("")}}, {{3, 5}, {5, 3}},
     {{1, 5, u("")}, {2, 5, u("")}, {3, 3, u("")}},
     {u("I: ROADS_ACC:"), u("Num: 3 -> 5 .. 2 změn"), u("Num: 5 -> 3 .. 1 změn"), u("Celkem 3 změn")}},
    {"CompanyCodeWithGroupedNumbers", wtCompany, wtUnchanged,
     {{1, 12000, u("")}, {2, 11, u("")}}, {{12000, 1500000}},
     {{1, 1500000, u("")}, {2, 11, u("")}},
     {u("I: ROADS_ACC:"), u("Num: 12 000 -> 1 500 000 .. 1 změn"), u("Celkem 1 změn")}},
};

// The case name becomes part of the test name, so names must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, GrfCodeChangesKinds, testing::ValuesIn(KindCases),
                         [](const testing::TestParamInfo<TKindCase>& I) { return std::string(I.param.Name); });

// --- the run ----------------------------------------------------------------------------

TEST_F(GrfCodeChanges, AFileNotAttachedIsRefusedBeforeTheDialog)
{
    // The warning has to come before the dialog: nothing gets listed and no run caption appears,
    // although the log name passed in would be a valid pick elsewhere.
    QStringList listed;
    Apply(u("SIGNS"), u("zmeny"), &listed);
    EXPECT_EQ(Warnings(), QStringList{u("Aplikační soubor SIGNS není v tabulce připojených aplikačních souborů!")});
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_TRUE(Runs->Captions.isEmpty());
}

TEST_F(GrfCodeChanges, ALogWithoutAChangeOfAUsedCodeBookRewritesNothing)
{
    // Both fields use the code book Druhy while the log holds a change of Barvy. The run starts
    // and shows its caption, but writes no line at all, not even the heading of the table.
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtCodeText);
    MakeTable(rec, {{1, 3, u(";3;")}});
    App->Databases = {rec};
    MakeLog(u("jine"), u("Barvy"), {{3, 5}});
    Apply(u("ROADS"), u("jine"));
    EXPECT_EQ(Runs->Captions, QStringList{u("Aplikace číselníkových změn")});
    EXPECT_TRUE(Runs->Lines.isEmpty()) << Runs->Lines.join(u("|")).toStdString();
    EXPECT_EQ(Rows(rec).first().Num, 3);
    EXPECT_TRUE(Archive->StepsOf(TStandInArchiveStep::skDb).isEmpty());
}

TEST_F(GrfCodeChanges, CancelWritesNothing)
{
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtUnchanged);
    MakeTable(rec, {{1, 3, u("")}});
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 5}});
    // An empty pick presses Cancel. The archive must then have no steps whatever, not even an
    // opened and closed empty one.
    Apply(u("ROADS"), QString());
    EXPECT_EQ(Rows(rec).first().Num, 3);
    EXPECT_TRUE(Runs->Captions.isEmpty());
    EXPECT_TRUE(Archive->Steps().isEmpty());
}

TEST_F(GrfCodeChanges, ATableRestructuredOnOpeningIsReportedWithItsVersions)
{
    // The table on disk is made as version 1.0 without the note field, then the file is described
    // as version 1.2 with it. Opening the table for the run has to bring it to the new structure
    // first, and the changes are applied after that.
    TGrfAppDatabaseRec old = AccRec(wtCodeBook, wtUnchanged, TVersion::Make(1, 0));
    MakeTable(old, {{1, 3, u("")}, {2, 4, u("")}});
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtUnchanged, TVersion::Make(1, 2), true);
    // MakeTable, which normally fills in the size, was called for the old layout, so the size of
    // the new one is computed from its fields.
    rec.RecordSize = IdaRecordSize(rec.FieldDef);
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{4, 9}});
    Apply(u("ROADS"), u("zmeny"));
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC: restrukturalizováno z verze 1.0 na verzi 1.2"),
                                           u("I: ROADS_ACC:"), u("Num: 4 -> 9 .. 1 změn"), u("Celkem 1 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
    const QList<TRow> after = Rows(rec);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[1].Num, 9);
}

// Records the store cannot take in one go are rewritten one by one: the one
// that fails is reported and left as it was, the others are written,
// counted and archived.
TEST_F(GrfCodeChanges, ARecordLockedByAnotherUserIsLeftAndTheOthersRewritten)
{
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtUnchanged);
    MakeTable(rec, {{1, 3, u("")}, {2, 3, u("")}, {3, 3, u("")}, {4, 8, u("")}});
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 5}});
    TIdaError error;
    // A second opening of the same table plays the other user. It has to stay open with its lock
    // held throughout Apply.
    const auto other = TIdaFile::Open(Session(), Db, u("ROADS_ACC"), QString(), rec.FieldDef, rec.IndexDef,
                                      TidaTableInfo(), {}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    const IidaTablePtr locked = std::dynamic_pointer_cast<IidaTable>(other->GetDataSource());
    ASSERT_TRUE(locked);
    // The lock applies to the current record, so the table is first placed on the one with Id 2.
    // Three records hold code 3, and this is the middle one, which shows that the run goes on past
    // a failure.
    ASSERT_TRUE(locked->SeekF({2}, true));
    ASSERT_TRUE(locked->RecordLockAcquire());
    Apply(u("ROADS"), u("zmeny"));
    // The count covers what was really written: three records matched, one failed, so the line
    // says 2. The error line comes before the count because the counts are printed after the
    // writing.
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("E: Chyba při zápisu záznamu"),
                                           u("Num: 3 -> 5 .. 2 změn"), u("Celkem 2 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
    // Released and closed before the table is read back, so that the other opening plays no part
    // in the check.
    locked->RecordLockRelease();
    other->Close();
    const QList<TRow> after = Rows(rec);
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[0].Num, 5);
    EXPECT_EQ(after[1].Num, 3);
    EXPECT_EQ(after[2].Num, 5);
    EXPECT_EQ(after[3].Num, 8);
    // Two entries for the records 1 and 3; the one that could not be written must not leave an
    // entry in the archive.
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 2);
}

// Without an archive the read takes the key and the field alone; a record
// rewritten one by one is read again whole, so that its other fields stay.
TEST_F(GrfCodeChanges, RecordsRewrittenOneByOneAfterAReadOfTheFieldKeepTheirOtherFields)
{
    Map->SetArchive(nullptr);
    // The extra note field gives each record a value that the run has no reason to read, so losing
    // it in a rewrite would be noticed.
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtUnchanged, TVersion::Make(1, 0), true);
    MakeTable(rec, {{1, 3, u(";1;")}, {2, 3, u(";2;")}, {3, 3, u(";3;")}});
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 5}});
    TIdaError error;
    const auto other = TIdaFile::Open(Session(), Db, u("ROADS_ACC"), QString(), rec.FieldDef, rec.IndexDef,
                                      TidaTableInfo(), {}, error);
    ASSERT_TRUE(other) << IdaErrorToStr(error).toStdString();
    const IidaTablePtr locked = std::dynamic_pointer_cast<IidaTable>(other->GetDataSource());
    ASSERT_TRUE(locked);
    ASSERT_TRUE(locked->SeekF({2}, true));
    ASSERT_TRUE(locked->RecordLockAcquire());
    Apply(u("ROADS"), u("zmeny"));
    locked->RecordLockRelease();
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("E: Chyba při zápisu záznamu"),
                                           u("Num: 3 -> 5 .. 2 změn"), u("Celkem 2 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
    QStringList after;
    const IidaDataSourcePtr t = other->GetDataSource();
    // Read through the opening that is still there, with all four fields, since Rows() returns no
    // note. The text here is a plain string field, so memos need not be read.
    other->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* r) {
        QStringList values;
        for (const QString& n : {u("Id"), u("Num"), u("Txt"), u("Note")})
            values << t->GetTrueValue(r, n).toString();
        after << values.join(u'|');
    });
    other->Close();
    // Records 1 and 3 have the new code and their own text and note; record 2 was locked and keeps
    // code 3. A record written back from the key and the code alone would show empty parts here.
    EXPECT_EQ(after, (QStringList{u("1|5|;1;|pozn. 1"), u("2|3|;2;|pozn. 2"), u("3|5|;3;|pozn. 3")}));
}

// A code text in a memo is read with the whole records, also without an
// archive: a read of the fields alone leaves memos out.
TEST_F(GrfCodeChanges, ACodeTextInAMemoIsRewrittenWithoutAnArchive)
{
    Map->SetArchive(nullptr);
    TGrfAppDatabaseRec rec = AccRec(wtUnchanged, wtCodeText);
    // The text field is turned into a memo before MakeTable, so the table is created that way.
    // Index 2 is Txt in the list AccRec builds, and a memo has no fixed length, hence the size 0.
    rec.FieldDef[2].DataType = idaUniText;
    rec.FieldDef[2].DataSize = 0;
    MakeTable(rec, {{1, 0, u(";12;3;")}, {2, 0, u(";4;")}});
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 7}});
    Apply(u("ROADS"), u("zmeny"));
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("Txt: 3 -> 7 .. 1 změn"), u("Celkem 1 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
    const QList<TRow> after = Rows(rec);
    ASSERT_EQ(after.size(), 2);
    EXPECT_EQ(after[0].Txt, u(";12;7;"));
    EXPECT_EQ(after[1].Txt, u(";4;"));
}

TEST_F(GrfCodeChanges, ACodeTextTooLongForItsFieldIsLeftAndTheOthersRewritten)
{
    TGrfAppDatabaseRec rec = AccRec(wtUnchanged, wtCodeText);
    // 60 characters, the field's size: one more does not fit.
    const QString full = u(";3;") + QString(57, u'x');
    MakeTable(rec, {{1, 0, full}, {2, 0, u(";3;")}, {3, 0, u(";4;")}});
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 70}});
    Apply(u("ROADS"), u("zmeny"));
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("E: Chyba při zápisu záznamu"),
                                           u("Txt: 3 -> 70 .. 1 změn"), u("Celkem 1 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
    // The row that did not fit keeps its old text whole: it is neither cut to 60 characters nor
    // left half changed.
    const QList<TRow> after = Rows(rec);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0].Txt, full);
    EXPECT_EQ(after[1].Txt, u(";70;"));
    EXPECT_EQ(after[2].Txt, u(";4;"));
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 1);
}

TEST_F(GrfCodeChanges, MissingTablesArePassedOverAndTheOthersRewritten)
{
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtUnchanged);
    MakeTable(rec, {{1, 3, u("")}});
    // Copied and renamed without a table being made for it. It stands first in the list, so the
    // test also shows that a missing table does not end the run before the existing one, and that
    // no line mentions it.
    TGrfAppDatabaseRec missing = rec;
    missing.SuffixName = u("_VEH");
    App->Databases = {missing, rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 5}});
    Apply(u("ROADS"), u("zmeny"));
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("Num: 3 -> 5 .. 1 změn"), u("Celkem 1 změn")}));
    EXPECT_EQ(Rows(rec).first().Num, 5);
}

TEST_F(GrfCodeChanges, AnInterruptKeepsWhatWasReadAndStopsTheOtherDatabases)
{
    TGrfAppDatabaseRec acc = AccRec(wtCodeBook, wtUnchanged);
    MakeTable(acc, {{1, 3, u("")}, {2, 3, u("")}, {3, 3, u("")}});
    // Copied after MakeTable, then given a table of its own with the same code 3. Being second in
    // the list, it must be left alone once the run is interrupted.
    TGrfAppDatabaseRec veh = acc;
    veh.SuffixName = u("_VEH");
    MakeTable(veh, {{1, 3, u("")}});
    App->Databases = {acc, veh};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 5}});
    // The first record read interrupts the run (the key field's step comes first).
    Runs->InterruptAt = 2;
    Apply(u("ROADS"), u("zmeny"));
    const QList<TRow> rows = Rows(acc);
    ASSERT_EQ(rows.size(), 3);
    // The record read before the interrupt is still written, counted and archived, while the
    // second one keeps its old code. The totals speak of 1 change, not of the 3 that a full run
    // would make.
    EXPECT_EQ(rows[0].Num, 5);
    EXPECT_EQ(rows[1].Num, 3);
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("Num: 3 -> 5 .. 1 změn"), u("Celkem 1 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
    EXPECT_EQ(Archive->StepsOf(TStandInArchiveStep::skDb).size(), 1);
    // An interrupt must still end the archive step that was begun.
    EXPECT_EQ(Archive->Depth(), 0);
    TIdaError error;
    const auto file = TIdaFile::Open(Session(), Db, u("ROADS_VEH"), QString(), veh.FieldDef, veh.IndexDef,
                                     TidaTableInfo(), {}, error);
    ASSERT_TRUE(file);
    // Read by hand because Rows() opens ROADS_ACC by name. The start value 0 differs from the
    // expected 3, so an empty table cannot pass for an untouched one.
    int64_t code = 0;
    file->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* R) {
        code = file->GetDataSource()->GetTrueValue(R, u("Num")).toLongLong();
    });
    file->Close();
    EXPECT_EQ(code, 3);
}

TEST_F(GrfCodeChanges, AFieldNameWithAQuoteIsQuotedInTheFilter)
{
    TGrfAppDatabaseRec rec = AccRec(wtCodeBook, wtUnchanged);
    // Field and wizard entry are renamed together, as the run has to find the same name in both.
    // MakeTable cannot be used here, because it fills a field called Num, so the table is created
    // and filled by hand.
    rec.FieldDef[1].Name = u("N\"um");
    rec.WizardDef[1].Name = u("N\"um");
    TIdaError error;
    const auto file = TIdaFile::Open(Session(), Db, u("ROADS_ACC"), QString(), rec.FieldDef, rec.IndexDef,
                                     TidaTableInfo::Make(ftAppDatabase, rec.Version, 0), {ooCanCreate}, error);
    ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
    rec.RecordSize = file->RecordSize();
    std::vector<char> buf(size_t(file->RecordSize()), 0);
    const IidaDataSourcePtr t = file->GetDataSource();
    t->SetValue(buf.data(), u("Id"), 1);
    t->SetValue(buf.data(), u("N\"um"), qlonglong(3));
    ASSERT_TRUE(file->RecordWrite(buf.data()));
    t->RecordNull(buf.data());
    file->Close();
    App->Databases = {rec};
    MakeLog(u("zmeny"), u("Druhy"), {{3, 5}});
    Apply(u("ROADS"), u("zmeny"));
    // The count of 1 shows that the filter with the quoted name found the record. In the progress
    // line the quote appears as &quot;, because the name is escaped for markup there.
    EXPECT_EQ(Runs->Marked(), (QStringList{u("I: ROADS_ACC:"), u("N&quot;um: 3 -> 5 .. 1 změn"), u("Celkem 1 změn")}))
        << Runs->Marked().join(u("|")).toStdString();
}

// --- the dialog ------------------------------------------------------------------------

TEST_F(GrfCodeChanges, TheDialogListsLogsByTheirNamesAndSkipsOtherTables)
{
    {
        // The prefix in lower case is a log all the same.
        TIdaError error;
        // Opened directly, since MakeLog would put the prefix in upper case.
        const ICodeChangesPtr log = TCodeChanges::Open(Session(), Db, u("_chg_roads"), true, error);
        ASSERT_TRUE(log) << IdaErrorToStr(error).toStdString();
        ASSERT_TRUE(log->Write(u("Druhy"), 1, 2, QString()));
        ASSERT_TRUE(log->Write(u("Druhy"), 3, 4, QString()));
        log->Close();
    }
    MakeLog(u("lower"), u("Druhy"), {});
    // A table whose name looks like a log but that is not one.
    MakeFile(u("_CHG_bad"));
    // The dialog is filled without being shown, so no timer is needed. DatabaseName must be set
    // before FillTree, which looks for the logs in that database.
    TCodeChangesDlg dlg;
    dlg.DatabaseName = Db;
    dlg.FillTree();
    QStringList names, counts;
    for (int i = 0; i < dlg.Tree->topLevelItemCount(); ++i) {
        names << dlg.Tree->topLevelItem(i)->text(0);
        counts << dlg.Tree->topLevelItem(i)->text(1);
    }
    // Sorted here so that the test does not depend on the order of the lines in the tree.
    names.sort(Qt::CaseInsensitive);
    EXPECT_EQ(names, (QStringList{u("lower"), u("roads")}));
    // The second column holds the number of changes in a log: two were written to roads and none
    // to lower.
    EXPECT_TRUE(counts.contains(u("2")));
    EXPECT_EQ(dlg.FocusedName(), dlg.Tree->topLevelItem(0)->text(0));
    EXPECT_TRUE(dlg.OkBtn->isEnabled());
    EXPECT_TRUE(dlg.DeleteBtn->isEnabled());
}

TEST_F(GrfCodeChanges, ExecuteHandsBackTheFocusedName)
{
    MakeLog(u("zmeny"), u("Druhy"), {{1, 2}});
    MakeLog(u("dalsi"), u("Druhy"), {{1, 2}});
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dlg = dynamic_cast<TCodeChangesDlg*>(QApplication::activeModalWidget());
        // Waits until both logs are listed, so that choosing zmeny is a real choice between two
        // lines.
        if (!dlg || dlg->Tree->topLevelItemCount() < 2)
            return;
        dlg->Tree->setCurrentItem(dlg->Tree->findItems(u("zmeny"), Qt::MatchExactly, 0).first());
        dlg->OkBtn->click();
    });
    timer.start();
    // Starts with a wrong value, so the check below passes only if Execute really overwrites it.
    QString name = u("stale");
    EXPECT_TRUE(TCodeChangesDlg::Execute(Db, name));
    EXPECT_EQ(name, u("zmeny"));
}

TEST_F(GrfCodeChanges, DeletingTheLastLogLeavesNoLineAndDisabledButtons)
{
    MakeLog(u("zmeny"), u("Druhy"), {{1, 2}});
    TCodeChangesDlg dlg;
    dlg.DatabaseName = Db;
    dlg.FillTree();
    ASSERT_EQ(dlg.Tree->topLevelItemCount(), 1);
    // The fixture answers the question with no the first time: line and table must both remain.
    // The same call is then repeated with yes, which is why the question is expected twice below.
    Answer = false;
    dlg.DeleteFocused();
    EXPECT_EQ(dlg.Tree->topLevelItemCount(), 1);
    EXPECT_TRUE(Tables().contains(u("_CHG_zmeny")));
    Answer = true;
    dlg.DeleteFocused();
    EXPECT_EQ(ShownOf(dtQST), QStringList(2, u("Odstranit soubor zmeny?")));
    EXPECT_EQ(dlg.Tree->topLevelItemCount(), 0);
    // With no line left there is nothing to apply or delete, so both buttons have to be off.
    EXPECT_FALSE(dlg.OkBtn->isEnabled());
    EXPECT_FALSE(dlg.DeleteBtn->isEnabled());
    EXPECT_FALSE(Tables().contains(u("_CHG_zmeny")));
}

// --- the mapping alone ------------------------------------------------------------------

struct TTextCase
{
    const char* Name;
    const char* Before;
    const char* After;
    std::vector<int> Hits;
};

void PrintTo(const TTextCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class CodeRemapTextCases : public testing::TestWithParam<TTextCase>
{
};

// 3 -> 7, 7 -> 3, 12 -> 120 at once.
TEST_P(CodeRemapTextCases, ReplacesWholeCodesAtOnce)
{
    std::vector<int> refused;
    const TCodeRemaps map = CodeRemapMake(wtCodeText, {{3, 7}, {7, 3}, {12, 120}}, refused);
    EXPECT_TRUE(refused.empty());
    // Done one after another, the changes would turn ;3;7; into ;7;7; and then into ;3;3;. Applied
    // at once they give ;7;3;.
    QString text = u(GetParam().Before);
    std::vector<int> hits;
    // The result is true exactly when some change was hit, so an untouched text must give false
    // and an empty list.
    EXPECT_EQ(CodeRemapText(text, map, hits), !GetParam().Hits.empty());
    EXPECT_EQ(text, u(GetParam().After));
    EXPECT_EQ(hits, GetParam().Hits);
}

// Neighbours share one semicolon, which must serve as the end of the first code and the start of
// the second; its change is listed once although it hit twice. In 33 and 13 the digit 3 is part of
// a longer code, and a bare 3 without semicolons is not a code at all.
INSTANTIATE_TEST_SUITE_P(Texts, CodeRemapTextCases,
                         testing::Values(TTextCase{"Swap", ";3;7;", ";7;3;", {0, 1}},
                                         TTextCase{"Neighbours", ";3;3;", ";7;7;", {0}},
                                         TTextCase{"LongerCodeUntouched", ";33;13;", ";33;13;", {}},
                                         TTextCase{"GrowsInPlace", "x;12;y", "x;120;y", {2}},
                                         TTextCase{"NoSemicolons", "3", "3", {}}),
                         [](const testing::TestParamInfo<TTextCase>& I) { return std::string(I.param.Name); });

TEST(CodeRemap, TheFirstChangeOfAnOldCodeWinsAndSetsRefuseCodesOutside)
{
    std::vector<int> refused;
    // Of the five changes, 1 repeats the old code 3 and is dropped without being refused. Change 2
    // has an old code below 0 and change 3 a new code of 63, past the top of 62, so these two are
    // refused. Changes 0 and 4 remain.
    const TCodeRemaps set = CodeRemapMake(wtCodeSet, {{3, 5}, {3, 6}, {-1, 2}, {2, 63}, {62, 0}}, refused);
    EXPECT_EQ(refused, (std::vector<int>{2, 3}));
    std::vector<bool> applies;
    for (const TCodeRemap& r : set)
        applies.push_back(r.Applies);
    EXPECT_EQ(applies, (std::vector<bool>{true, false, false, false, true}));
    // Bits 62 and 3 are set, the highest code and one with two changes. Afterwards bit 62 has
    // become 0 and bit 3 has become 5, not 6, by the changes 4 and 0.
    int64_t mask = int64_t(1) << 62 | int64_t(1) << 3;
    std::vector<int> hits;
    EXPECT_TRUE(CodeRemapSet(mask, set, hits));
    EXPECT_EQ(mask, int64_t(1) << 0 | int64_t(1) << 5);
    EXPECT_EQ(hits, (std::vector<int>{0, 4}));
    // A single code has no range: its changes never refuse.
    const TCodeRemaps single = CodeRemapMake(wtCodeBook, {{3, 5}, {3, 6}, {100, -1}}, refused);
    EXPECT_TRUE(refused.empty());
    int64_t code = 100;
    EXPECT_TRUE(CodeRemapSingle(code, single, hits));
    EXPECT_EQ(code, -1);
    // Code 3 has two changes here as well, and the first one gives 5.
    code = 3;
    EXPECT_TRUE(CodeRemapSingle(code, single, hits));
    EXPECT_EQ(code, 5);
}

} // namespace
} // namespace grfcodechangestest
