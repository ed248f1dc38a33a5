// The cross-test run on real stores: the summaries, the list, select and
// repair modes, the database and documentation pages, failures of single
// writes, the interrupt, and the standard record and history tests.
#include "CrossTestWorld.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/server/ArchiveFiles.h"
#include "kernel/server/ArchiveMgr.h"

#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace crosstestruntest {

using namespace crosstest;

// The dialog's state as the record tests see it, opened for the tests.
class TProbeDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FDbFile;
    using TCrossTestDlg::FDbFileLevel;
    using TCrossTestDlg::FLevels;
    using TCrossTestDlg::FTest;
    // Tests that the case adds: (type, name, description, action, method).
    struct TExtra
    {
        // The type decides what the run hands to Test. A ttGrfRec test gets the raw TGrfFileRec
        // through the untyped pointer, a ttGrf test the loaded object, a ttDb test the record
        // buffer and its object or null, and a ttDoc test a TDocumentLinkRec. A Test that casts
        // the pointer must match this type.
        TTestType Type;
        QString Name;
        QString Description;
        // The declared action does not bind the outcome: what Test returns decides for each item.
        // A taRepair test may return trDelete for one record, and a taDelete test may return
        // trList.
        TTestActionType Action;
        // Called with the test's name, the object, the raw record and two output strings, the
        // error and the repair text. Changes go into the passed object or buffer; the run does the
        // storing after Test has returned its result.
        TOnTestObject Test;
    };
    // Static because FormCreate takes no arguments. A case must fill the list before it creates
    // its dialog, as later entries would miss the registration.
    static inline QList<TExtra> Extra;

protected:
    void FormCreate() override
    {
        // The base class registers the standard tests first, so the added ones come after them and
        // the standard ones keep their order.
        TCrossTestDlg::FormCreate();
        for (const TExtra& e : Extra)
            AddTest(e.Type, e.Name, e.Description, e.Description, e.Action, {}, {}, {}, e.Test);
    }
};

// Fixture for whole runs of the dialog. It keeps the static list of added tests from leaking
// between cases, and its helpers read the store back, so that a case can compare the printed list
// with what was really written.
class CrossTestRun : public CrossTestWorld
{
public:
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        TProbeDlg::Extra.clear();
    }
    void TearDown() override
    {
        // The added tests hold lambdas that capture database pointers and references to locals of
        // the case. They are dropped before the base class takes the store down, so no captured
        // database outlives it.
        TProbeDlg::Extra.clear();
        CrossTestWorld::TearDown();
    }

    // The objects of the file (kinds 1 to 9) by number.
    QList<int32_t> Numbers()
    {
        QList<int32_t> out;
        const IGrfFilePtr file = OpenFile();
        file->ReadObjects(pmNone, QString(), [&out](const IGrfObjectPtr& O) { out << O->GetNumber(); });
        // Sorting makes the comparison independent of the reading order. In the usual file object
        // 5 lies on level 2 and object 4 on level 9, so an order by identifier would give 1, 2, 3,
        // 5, 4. Repeated numbers stay in the list.
        std::sort(out.begin(), out.end());
        return out;
    }
    IMapObjectPtr Object(uint16_t Level, int32_t Number)
    {
        // Looks up kind 1 with Specif 0 only. The cases use the result without a null check, so
        // ask only for objects that must exist at that point.
        return OpenFile()->ObjectRead(TGrfIdt::Make(1, Level, 0, Number));
    }
    // Whether a line of the list holds Text.
    bool HasLine(const QString& Text) const { return Plain().contains(Text); }
    // Counts the lines that contain Part anywhere, each line once. HasLine differs: its lookup in
    // the string list matches a whole line, so "první" does not match the line "první - smazáno".
    // Use this one where the rest of the line varies, such as the coordinates after "mimo pracovní
    // meze [".
    int LinesWith(const QString& Part) const
    {
        int n = 0;
        for (const QString& l : Plain())
            if (l.contains(Part))
                ++n;
        return n;
    }

    // The usual file: the level list, objects 1 to 3 on level 1 (object 3
    // made by an unknown user), object 4 on level 9 (not in the list) and
    // object 5 outside the working bounds.
    void Usual()
    {
        // The three bad objects fail one test each: object 3 the history, object 4 the level,
        // object 5 the bounds. The counts in the cases rely on this, so a second defect in any of
        // them would change several expected numbers.
        WriteLevels();
        AddPoint(1, 1);
        AddPoint(1, 2);
        THistoryRec unknown = GoodHistory();
        unknown.CreationUser = 77;
        AddPoint(1, 3, unknown);
        AddPoint(9, 4);
        const IGrfFilePtr file = OpenFile();
        // The position 100, 100 lies below the lower bounds 1000 and 2000. Level 2 is in the level
        // list and the history is a good one, so nothing but the bounds test objects to it.
        auto outside = Point(2, 0, 5, 100, 100, 1);
        outside->SetHistory(GoodHistory());
        ASSERT_TRUE(file->ObjectInsert(outside, false));
    }
};

TEST_F(CrossTestRun, ARunThatFindsNothingSaysSoAndAsksNothing)
{
    WriteLevels();
    AddPoint(1, 1);
    AddPoint(2, 2);
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel"), u("GrfRect"), u("GrfBody"), u("GrfHistory")});
    // Select mode is the one that ends with a question about the new selection, so an empty Shown
    // proves that the question is left out when no object failed.
    shown.Mode(shown->SelectChk);
    shown.Run();
    EXPECT_TRUE(HasLine(u("Nenalezena žádná chyba"))) << Plain().join(QLatin1Char('\n')).toStdString();
    // The level list is a record of the file as well.
    EXPECT_TRUE(HasLine(u("Testováno 3 objektů")));
    EXPECT_FALSE(HasLine(u("Celkem chybných testů:")));
    EXPECT_FALSE(HasLine(u("Opravy:")));
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(QLatin1Char('|')).toStdString();
    // The dialog is accepted only when a new selection was made, and a run without findings makes
    // none.
    EXPECT_NE(shown->result(), int(QDialog::Accepted));
}

TEST_F(CrossTestRun, ListModeReportsEachFailureAndTheCountsAndChangesNothing)
{
    Usual();
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel"), u("GrfRect"), u("GrfHistory")});
    shown.Run();
    const QStringList lines = Plain();
    EXPECT_TRUE(HasLine(GrfIdtToStr(TGrfIdt::Make(1, 9, 0, 4)))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("neexistující vrstva č. 9")));
    // Counted by a part of the line because the rectangle's coordinates follow the bracket.
    EXPECT_EQ(LinesWith(u("mimo pracovní meze [")), 1);
    EXPECT_TRUE(HasLine(u("tvořitel 77 nenalezen")));
    EXPECT_EQ(LinesWith(u(" - smazáno")), 0);
    EXPECT_EQ(LinesWith(u(" - opraveno")), 0);
    EXPECT_TRUE(HasLine(u("Celkem chybných testů:")));
    EXPECT_TRUE(HasLine(u("Druh, Vrstva - 1")));
    EXPECT_TRUE(HasLine(u("Meze - 1")));
    EXPECT_TRUE(HasLine(u("Historie - 1")));
    // The repairs section belongs to repair mode; its absence goes with the unchanged numbers and
    // the creation user 77 checked below.
    EXPECT_FALSE(HasLine(u("Opravy:")));
    EXPECT_EQ(LinesWith(u("Vybráno - ")), 0);
    // Nothing changed, nothing selected, nothing asked.
    EXPECT_EQ(Numbers(), (QList<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Object(1, 3)->GetCreationUser(), 77u);
    EXPECT_FALSE(Grf->Selection);
    EXPECT_TRUE(Shown.isEmpty());
}

TEST_F(CrossTestRun, SelectModeOffersTheFailingObjectsAsTheNewSelection)
{
    Usual();
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel"), u("GrfRect"), u("GrfHistory")});
    shown.Mode(shown->SelectChk);
    shown.Run();
    EXPECT_TRUE(HasLine(u("Vybráno - 3"))) << Plain().join(QLatin1Char('\n')).toStdString();
    // The question counts the distinct failing objects of all three tests together: one each from
    // the level, the bounds and the history test.
    ASSERT_EQ(ShownTexts(), QStringList{u("Nalezeno 3 objektů. Ustavit je jako nový výběr?")});
    ASSERT_TRUE(Grf->Selection);
    EXPECT_EQ(Grf->Selection->Count(), 3);
    EXPECT_TRUE(Grf->Selection->Exists(TGrfIdt::Make(1, 9, 0, 4)));
    EXPECT_TRUE(Grf->Selection->Exists(TGrfIdt::Make(1, 2, 0, 5)));
    EXPECT_TRUE(Grf->Selection->Exists(TGrfIdt::Make(1, 1, 0, 3)));
    // The dialog closes with OK; nothing of the file changed.
    EXPECT_EQ(shown->result(), int(QDialog::Accepted));
    EXPECT_EQ(Numbers(), (QList<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(CrossTestRun, AddedToOrIntersectedWithTheCurrentSelection)
{
    Usual();
    // Builds a fresh selection holding object 1 alone. Both halves of the case need the same
    // starting point, and the first half replaces Grf->Selection.
    const auto current = [] {
        auto set = TSelectFile::Create();
        set->Assign(u("Local"), grftest::Db, grftest::Tbl, QString(), false);
        set->Insert(TGrfIdt::Make(1, 1, 0, 1), 1);
        return set;
    };
    Grf->Selection = current();
    {
        TShownDialog<TProbeDlg> shown;
        shown.Use({u("GrfKindlevel")});
        shown.Mode(shown->SelectChk);
        // With a selection present the dialog starts on the selected objects. Object 1 has no
        // defect, so without this switch the run would never meet object 4.
        shown->AllObjectsRad->setChecked(true);
        // Disjunction is the union: {1} joined with the failing {4} gives two objects, and the
        // question names this size of the result, not the single failure found.
        shown->DisjunctionRad->setChecked(true);
        shown.Run();
    }
    ASSERT_EQ(ShownTexts(), QStringList{u("Nalezeno 2 objektů. Ustavit je jako nový výběr?")});
    EXPECT_EQ(Grf->Selection->Count(), 2);
    EXPECT_TRUE(Grf->Selection->Exists(TGrfIdt::Make(1, 1, 0, 1)));
    EXPECT_TRUE(Grf->Selection->Exists(TGrfIdt::Make(1, 9, 0, 4)));

    // No overlap with the current selection: no question, nothing changes.
    Shown.clear();
    Grf->Selection = current();
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel")});
    shown.Mode(shown->SelectChk);
    shown->AllObjectsRad->setChecked(true);
    // Conjunction is the intersection: {1} and {4} share nothing. The empty result must neither
    // raise the question nor replace the selection, which keeps its one object.
    shown->ConjunctionRad->setChecked(true);
    shown.Run();
    EXPECT_TRUE(Shown.isEmpty()) << ShownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Grf->Selection->Count(), 1);
    EXPECT_NE(shown->result(), int(QDialog::Accepted));
}

TEST_F(CrossTestRun, RepairModeDeletesAndRewritesAndCountsOnlyWhatHappened)
{
    Usual();
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel"), u("GrfRect"), u("GrfHistory")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    const QStringList lines = Plain();
    EXPECT_TRUE(HasLine(u("neexistující vrstva č. 9 - smazáno"))) << lines.join(QLatin1Char('\n')).toStdString();
    // Objects 4 and 5 were deleted for their level and their position. Object 3 had just a wrong
    // history, which can be rewritten, so it stays.
    EXPECT_EQ(Numbers(), (QList<int32_t>{1, 2, 3}));
    // The object of the unknown user is the logged-in user's now.
    EXPECT_EQ(Object(1, 3)->GetCreationUser(), 11u);
    EXPECT_TRUE(HasLine(u("Opravy:")));
    EXPECT_TRUE(HasLine(u("Smazáno - 2")));
    EXPECT_TRUE(HasLine(u("Opraveno - 1")));
    // A kind of result that did not occur gets no line, instead of a line with zero.
    EXPECT_FALSE(HasLine(u("Vyhledáno - 0")));
    EXPECT_EQ(LinesWith(u("V pořádku")), 0);
}

TEST_F(CrossTestRun, AWriteThatFailsIsReportedAndTheRunGoesOn)
{
    Usual();
    // The store refuses to delete object 4 and to rewrite object 3.
    Sql(u("CREATE TRIGGER NoDelete BEFORE DELETE ON \"Mapa\" WHEN OLD.Number = 4 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    // RAISE(ABORT) undoes just the refused statement and leaves an open SQLite transaction usable,
    // so the run can go on writing. The WHEN clause confines each refusal to one object.
    Sql(u("CREATE TRIGGER NoUpdate BEFORE UPDATE ON \"Mapa\" WHEN OLD.Number = 3 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel"), u("GrfRect"), u("GrfHistory")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    EXPECT_TRUE(HasLine(u("objekt nelze smazat!"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("objekt nelze přepsat!")));
    // Object 5 after the failures was deleted all the same.
    EXPECT_EQ(Numbers(), (QList<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Object(1, 3)->GetCreationUser(), 77u);
    // Two deletions were tried, but only that of object 5 went through. The summary counts
    // finished writes, not the attempts, so the refused rewrite of object 3 gives no "Opraveno"
    // line at all.
    EXPECT_TRUE(HasLine(u("Smazáno - 1")));
    EXPECT_FALSE(HasLine(u("Opraveno - 1")));
}

TEST_F(CrossTestRun, WithoutALevelListTheRunWarnsAndTheDatabasePageSkipsEveryDatabase)
{
    AddPoint(1, 1);
    AddRecord(1, 1, u("a"));
    // This test would object to every record. The summary without errors and with zero records
    // therefore proves that no record reached it, not that the records were good.
    TProbeDlg::Extra << TProbeDlg::TExtra{ttDb, u("DbAll"), u("Vše"), taList,
                                          [](const QString&, const IGrfObjectPtr&, void*, QString& E, QString&) {
                                              E = u("vadný");
                                              return trList;
                                          }};
    TShownDialog<TProbeDlg> shown;
    // Page 0 holds the tests of the graphics file, page 1 those of the databases and page 2 those
    // of the documentation links. The page must be chosen to suit the type of the test that is
    // switched on.
    shown.Page(1);
    shown.Use({u("DbAll")});
    shown.Run();
    EXPECT_TRUE(HasLine(u("Seznam vrstev nenalezen!"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(LinesWith(u("Test databáze k vrstvě")), 0);
    EXPECT_TRUE(HasLine(u("Testováno 0 záznamů")));
    EXPECT_TRUE(HasLine(u("Nenalezena žádná chyba")));
}

TEST_F(CrossTestRun, TheDatabasePageRewritesRecordsAndTheirChangedObjectsAndDeletes)
{
    WriteLevels();
    for (int32_t n : {1, 2, 3})
        AddPoint(1, n);
    AddPoint(2, 4);
    for (int32_t n : {1, 2, 3})
        AddRecord(1, n, u("úsek %1").arg(n), n);
    AddRecord(2, 4, u("trať"), 4);
    // A record whose object is missing.
    AddRecord(2, 5, u("bez objektu"), 5);
    // Opened ahead of the dialog because the test below captures it: reading and changing a value
    // in the raw record goes through the data source of its own table.
    IDbFilePtr level1 = Grf->App->PrimaryActiveDatabase(1, false, false);
    IDbFilePtr level2 = Grf->App->PrimaryActiveDatabase(2, false, false);
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDb, u("DbValue"), u("Hodnota"), taRepair,
        [level1](const QString&, const IGrfObjectPtr& Obj, void* Rec, QString& Error, QString& Repair) {
            const IidaDataSourcePtr table = level1->GetDataSource();
            // The run calls this test for level 2 as well, and there the record 5 comes with a
            // null object. Only records of level 1 may go through level1's data source.
            if (!Obj || Obj->GetLevel() != 1)
                return trOk;
            Error = u("hodnota %1").arg(table->GetValue(Rec, u("Hodnota")).toInt());
            Repair = u("nastavena na 99");
            // Changes just the buffer. The row is written by the run once trRepair is returned,
            // which is why the error text above had to read the old value first.
            table->SetValue(Rec, u("Hodnota"), 99);
            // The record of object 2 also changes its object.
            if (Obj->GetNumber() == 2)
                Obj->SetUpdateUser(13);
            return trRepair;
        }};
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDb, u("DbOrphan"), u("Sirotek"), taDelete,
        [](const QString&, const IGrfObjectPtr& Obj, void*, QString& Error, QString& Repair) {
            // The run passes a null object when the record's identifier has no object in the file,
            // as with record 5.
            if (Obj)
                return trOk;
            Error = u("objekt chybí");
            Repair = u("smazáno");
            return trDelete;
        }};
    TShownDialog<TProbeDlg> shown;
    shown.Page(1);
    shown.Use({u("DbValue"), u("DbOrphan")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    const QStringList lines = Plain();
    EXPECT_TRUE(HasLine(u("<b>Test databáze k vrstvě Silnice</b>"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("hodnota 1 - nastavena na 99")));
    EXPECT_TRUE(HasLine(GrfIdtToStr(TGrfIdt::Make(1, 2, 0, 5))));
    EXPECT_TRUE(HasLine(u("objekt chybí - smazáno")));
    // Three records of level 1 and two of level 2; the record without an object counts as tested
    // too.
    EXPECT_TRUE(HasLine(u("Testováno 5 záznamů")));
    for (int32_t n : {1, 2, 3})
        EXPECT_EQ(RecordValue(1, n, u("Hodnota")).toInt(), 99) << n;
    EXPECT_EQ(RecordValue(2, 4, u("Hodnota")).toInt(), 4);
    // An invalid value means that the row is gone, while record 4 above kept its 4 because neither
    // test objected to it.
    EXPECT_FALSE(RecordValue(2, 5, u("Hodnota")).isValid());
    // The test put 13 into the object in memory, yet 11 is stored, because writing the object
    // stamps it with the logged-in user. A stored 11 thus shows that the object was written, and
    // 12 that it was left alone.
    EXPECT_EQ(Object(1, 2)->GetUpdateUser(), 11u) << "the changed object is written, stamped by the run's user";
    EXPECT_EQ(Object(1, 1)->GetUpdateUser(), 12u) << "an unchanged object is not written";
    // The count is of records. Object 2, rewritten along with its record, adds nothing, so the
    // three repaired records give 3.
    EXPECT_TRUE(HasLine(u("Opraveno - 3")));
    EXPECT_TRUE(HasLine(u("Smazáno - 1")));
}

TEST_F(CrossTestRun, DatabaseWritesThatFailAreReportedAndTheRunGoesOn)
{
    WriteLevels();
    for (int32_t n : {1, 2, 3, 4})
        AddPoint(1, n);
    for (int32_t n : {1, 2, 3, 4})
        AddRecord(1, n, u("úsek"), n);
    IDbFilePtr level1 = Grf->App->PrimaryActiveDatabase(1, false, false);
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDb, u("DbValue"), u("Hodnota"), taRepair,
        [level1](const QString&, const IGrfObjectPtr& Obj, void* Rec, QString& Error, QString& Repair) {
            const int32_t n = Obj ? Obj->GetNumber() : 0;
            Error = u("záznam %1").arg(n);
            // One added test covers all the write paths: for record 4 it asks for a deletion
            // although it is declared as a repair.
            if (n == 4) {
                Repair = u("smazáno");
                return trDelete;
            }
            Repair = u("opraveno");
            // The repaired values are 51, 52 and 53, distinct from the stored 1, 2 and 3, so each
            // record shows by itself whether its write was kept.
            level1->GetDataSource()->SetValue(Rec, u("Hodnota"), 50 + n);
            // The record of object 3 changes its object too.
            if (n == 3)
                Obj->SetUpdateUser(13);
            return trRepair;
        }};
    // The store refuses: the record of 1, the object of 3, deleting 4.
    Sql(u("CREATE TRIGGER NoRec BEFORE UPDATE ON \"Mapa_L1\" WHEN OLD.Number = 1 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    // "Mapa" is the table of the graphic objects and "Mapa_L1" that of level 1's records. Refusing
    // the update in "Mapa" lets the record of 3 be written first and the object fail after it.
    Sql(u("CREATE TRIGGER NoObj BEFORE UPDATE ON \"Mapa\" WHEN OLD.Number = 3 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    Sql(u("CREATE TRIGGER NoDel BEFORE DELETE ON \"Mapa_L1\" WHEN OLD.Number = 4 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    TShownDialog<TProbeDlg> shown;
    shown.Page(1);
    shown.Use({u("DbValue")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    EXPECT_TRUE(HasLine(u("záznam nejde přepsat!"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("grafický objekt nelze přepsat!")));
    EXPECT_TRUE(HasLine(u("záznam nelze smazat!")));
    EXPECT_EQ(RecordValue(1, 1, u("Hodnota")).toInt(), 1);
    // Record 2 is the only one without a trigger against it, so it alone gets its new value, 50 +
    // 2.
    EXPECT_EQ(RecordValue(1, 2, u("Hodnota")).toInt(), 52);
    // Record and object of 3 as before the run: they never disagree.
    EXPECT_EQ(RecordValue(1, 3, u("Hodnota")).toInt(), 3);
    EXPECT_EQ(Object(1, 3)->GetUpdateUser(), 12u);
    EXPECT_TRUE(RecordValue(1, 4, u("Hodnota")).isValid());
    // Record 3 is not counted either: its own write succeeded but was taken back when its object
    // could not be written.
    EXPECT_TRUE(HasLine(u("Opraveno - 1")));
    EXPECT_FALSE(HasLine(u("Smazáno - 1")));
}

TEST_F(CrossTestRun, ADatabaseOfAMissingLevelIsSkippedAndAMissingColumnEndsTheRun)
{
    WriteLevels();
    AddPoint(1, 1);
    AddRecord(1, 1, u("a"));
    // Level 7 has a database but no place in the level list.
    Grf->App->DbLevels = {7, 1, 2};
    // The table of level 2 has no column "Chybi", so the requirement fails there, and not before
    // level 1 has had its turn.
    Grf->App->WizardColumns[2] = {u("Nazev"), u("Chybi")};
    AddRecord(2, 2, u("b"));
    TProbeDlg::Extra << TProbeDlg::TExtra{ttDb, u("DbAll"), u("Vše"), taList,
                                          [](const QString&, const IGrfObjectPtr&, void*, QString&, QString&) {
                                              return trOk;
                                          }};
    TShownDialog<TProbeDlg> shown;
    shown.Page(1);
    shown.Use({u("DbAll")});
    shown.Run();
    // The level list is consulted before the database is opened, so a level missing from it costs
    // no opening.
    EXPECT_EQ(Grf->App->Opened.value(7), 0);
    // The heading of level 1 proves that the skipped level 7 did not stop the run, which ended
    // later, at level 2.
    EXPECT_TRUE(HasLine(u("<b>Test databáze k vrstvě Silnice</b>"))) << Plain().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(ShownTexts(), QStringList{u("Položka Chybi nenalezena v databázi Mapa_L2")});
    // A run broken off by a missing column must not claim in its summary that it found no errors.
    EXPECT_FALSE(HasLine(u("Nenalezena žádná chyba")));
}

TEST_F(CrossTestRun, DocumentationLinksAreVisitedUnderTheirHeadings)
{
    WriteLevels();
    AddPoint(1, 1);
    AddPoint(1, 2);
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(u("Local"), grftest::Db, grftest::Tbl + u("_Doc"), QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    ASSERT_TRUE(links->AddLink(TGrfIdt::Make(1, 1, 0, 1), TDocumentLink{QString(), 7}));
    ASSERT_TRUE(links->AddLink(TGrfIdt::Make(1, 1, 0, 2), TDocumentLink{u("Fotky"), 12}));
    ASSERT_TRUE(links->AddLink(TGrfIdt::Make(1, 1, 0, 2), TDocumentLink{u("Fotky"), 13}));
    // Links to 7 move to 8 of the file's own store; 13 goes.
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDoc, u("DocMove"), u("Přesun"), taRepair,
        [](const QString&, const IGrfObjectPtr&, void* Rec, QString& Error, QString& Repair) {
            // Taken as a reference, because the new document number has to reach the run through
            // this record. A copy would lose the repair.
            auto& link = *static_cast<TDocumentLinkRec*>(Rec);
            if (link.Doc.Id == 13) {
                Error = u("ztracený");
                Repair = u("smazáno");
                return trDelete;
            }
            // Document 12 passes here, so the case has one link of each outcome: one repaired, one
            // deleted and one left alone.
            if (link.Doc.Id != 7)
                return trOk;
            Error = u("přesunutý");
            Repair = u("na 8");
            link.Doc.Id = 8;
            return trRepair;
        }};
    TShownDialog<TProbeDlg> shown;
    shown.Page(2);
    shown.Use({u("DocMove")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    const QString one = GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 1));
    const QString two = GrfIdtToStr(TGrfIdt::Make(1, 1, 0, 2));
    // The heading names the link as it was found, with 7, although the test has changed the number
    // to 8 by then. The old identity has to be kept for it before the test runs.
    EXPECT_TRUE(HasLine(u("Vazba ") + one + u(" x 7"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("Vazba ") + two + u(" x Fotky:13")));
    // A link without findings gets no heading, even though it shares its object with the deleted
    // link to 13.
    EXPECT_FALSE(HasLine(u("Vazba ") + two + u(" x Fotky:12")));
    EXPECT_TRUE(HasLine(u("přesunutý - na 8")));
    EXPECT_TRUE(HasLine(u("Testováno 3 vazeb")));
    QList<int64_t> ids;
    links->ForLinks(pmNone, QString(), [&ids](const TDocumentLinkRec& L) { ids << L.Doc.Id; });
    // The link file promises no order here, so the numbers are sorted before they are compared: 7
    // became 8, 12 stayed and 13 is gone.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int64_t>{8, 12}));
    EXPECT_TRUE(HasLine(u("Opraveno - 1")));
    EXPECT_TRUE(HasLine(u("Smazáno - 1")));
}

// The standard documentation tests in a run of repair mode, on the file's
// real store and link table: the links to a document the store lacks, to
// a store the table of stores does not name and of an object the file
// lacks go; the link to an existing document of an existing object stays.
TEST_F(CrossTestRun, ARepairRunOfTheDocumentationPageDeletesTheBrokenLinks)
{
    WriteLevels();
    AddPoint(1, 1);
    TIdaError error;
    const IDocumentSiteFilePtr store =
        TDocumentSiteFile::Open(u("Local"), grftest::Db, grftest::Tbl + u("_Doc"), QString(), true, error);
    ASSERT_TRUE(store) << IdaErrorToStr(error).toStdString();
    TDocumentSiteRec head;
    head.DocId = 1;
    head.DocType = dtPicture;
    head.SourceName = head.Caption = u("most.jpg");
    head.AcquisitionDate = 45000.25;
    // The topic is written before the document, as the head carries the number that WriteTopic
    // returns.
    head.Topic = store->WriteTopic(QString());
    ASSERT_EQ(store->WriteDoc(head, NewMemoryIStream(QByteArray("obsah")), pmNone, QString()), lrOK)
        << store->GetLastErrorStr().toStdString();
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(u("Local"), grftest::Db, grftest::Tbl + u("_Doc"), QString(), true, error);
    ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
    const TGrfIdt one = TGrfIdt::Make(1, 1, 0, 1);
    const TGrfIdt gone = TGrfIdt::Make(1, 1, 0, 5);
    ASSERT_TRUE(links->AddLink(one, TDocumentLink{QString(), 1}));
    // Each of the three bad links fails for one reason alone: this one names a document that was
    // never written, the next a store called Q, and the last an object that is not in the file.
    // Three deletions are therefore expected from four links, with no link reported twice.
    ASSERT_TRUE(links->AddLink(one, TDocumentLink{QString(), 9}));
    ASSERT_TRUE(links->AddLink(one, TDocumentLink{u("Q"), 1}));
    ASSERT_TRUE(links->AddLink(gone, TDocumentLink{QString(), 1}));
    {
        TShownDialog<TProbeDlg> shown;
        shown.Page(2);
        shown.Use({u("DocLinkExists"), u("DocObject")});
        shown.Mode(shown->RepairChk);
        shown.Run();
    }
    const QStringList lines = Plain();
    const std::string all = lines.join(QLatin1Char('\n')).toStdString();
    // Collected with filter, as the texts before the repair differ. The two checks below make sure
    // that the reasons are the expected ones and not the same one repeated.
    EXPECT_EQ(lines.filter(u(" - smazáno")).size(), 3) << all;
    EXPECT_EQ(lines.filter(u("Úložiště Q nenalezeno v tabulce připojených úložišť")).size(), 1) << all;
    EXPECT_EQ(lines.filter(u("neexistuje grafický objekt ") + GrfIdtToStr(gone)).size(), 1) << all;
    EXPECT_TRUE(HasLine(u("Testováno 4 vazeb"))) << all;
    EXPECT_TRUE(HasLine(u("Smazáno - 3"))) << all;
    QList<std::pair<TGrfIdt, TDocumentLink>> kept;
    links->ForLinks(pmNone, QString(), [&kept](const TDocumentLinkRec& L) { kept << std::make_pair(L.Idt, L.Doc); });
    // Asserted before first() is called, which must not be used on an empty list.
    ASSERT_EQ(kept.size(), 1) << all;
    EXPECT_EQ(kept.first().first, one);
    EXPECT_EQ(kept.first().second, (TDocumentLink{QString(), 1}));
}

TEST_F(CrossTestRun, CountsAreGroupedByThousands)
{
    WriteLevels();
    {
        const IGrfFilePtr file = OpenFile();
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        // One transaction around the 1200 inserts spares SQLite a commit for each row. It must be
        // committed before the dialog reads the file.
        ASSERT_TRUE(table->GetDatabase()->TransactionStart(false));
        // Kind 143 is unknown to the level test, so each of these rows fails it and the failures
        // pass the thousand. The rows are written raw, as no object class is needed for them.
        for (int i = 1; i <= 1200; ++i)
            PutRow(file, Row(TGrfIdt::Make(143, 0, 0, i), 0, 0, 0, 0));
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfKindlevel")});
    shown.Mode(shown->SelectChk);
    shown.Run();
    // A blank between the groups of three digits.
    EXPECT_TRUE(HasLine(u("Druh, Vrstva - 1 200")))
        << Plain().mid(Plain().size() - 6).join(QLatin1Char('\n')).toStdString();
    // 1201 is the 1200 rows and the record of the level list, which passes the test and so is
    // missing from the 1 200 failures above.
    EXPECT_TRUE(HasLine(u("Testováno 1 201 objektů")));
}

// ---------------------------------------------------------------- interrupt and archive

class CrossTestRunArchived : public CrossTestRun
{
public:
    void SetUp() override
    {
        // The base class must come first, because it creates the map that receives the archive
        // here.
        CrossTestRun::SetUp();
        RealArchive = std::make_shared<TArchiveMgr>();
        Map->SetArchive(RealArchive);
        RealArchive->Activate();
    }
    // The archived changes of the action: (table, number) each.
    QList<std::pair<QString, int32_t>> Archived(int32_t Group)
    {
        QList<std::pair<QString, int32_t>> out;
        const IArchiveDbFilePtr recs =
            TArchiveDbFile::Open(Store->Session, grftest::Db, cArchiveDbTable, grftest::AppName, grftest::AppOwner, false);
        if (!recs)
            return out;
        recs->ReadActionRecs(pmNone, QString(), Group, rdForward,
                             [&out](const TArchiveDbRec& R) { out << std::pair{R.TableName, R.Idt.Number}; });
        return out;
    }
    // Found is false both when the table of actions cannot be opened and when it has no such
    // group. The returned record then holds nothing to rely on, so look at Found first.
    TArchiveActRec Act(int32_t Group, bool& Found)
    {
        TArchiveActRec act;
        const IArchiveActFilePtr acts =
            TArchiveActFile::Open(Store->Session, grftest::Db, cArchiveActTable, grftest::AppName, grftest::AppOwner, false);
        Found = acts && acts->Read(Group, act);
        return act;
    }
    std::shared_ptr<TArchiveMgr> RealArchive;
};

// An interrupt differs from a killed process: the items finished before it are kept, each with its
// record, its object and both archive entries, and the item in progress or still to come leaves no
// trace.
TEST_F(CrossTestRunArchived, AnInterruptKeepsTheItemsRepairedBeforeItWholeAndArchivesThemAsOneAction)
{
    WriteLevels();
    constexpr int n = 8;
    constexpr int k = 3;
    for (int32_t i = 1; i <= n; ++i) {
        AddPoint(1, i);
        AddRecord(1, i, u("úsek"), i);
    }
    IDbFilePtr level1 = Grf->App->PrimaryActiveDatabase(1, false, false);
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDb, u("DbValue"), u("Hodnota"), taRepair,
        [level1](const QString&, const IGrfObjectPtr& Obj, void* Rec, QString& Error, QString& Repair) {
            Error = u("hodnota");
            Repair = u("opravena");
            level1->GetDataSource()->SetValue(Rec, u("Hodnota"), 100 + Obj->GetNumber());
            // Every item now consists of two writes, the record and its object, so an interrupt in
            // the wrong place could separate them.
            Obj->SetUpdateUser(13);
            return trRepair;
        }};
    TShownDialog<TProbeDlg> shown;
    shown.Page(1);
    shown.Use({u("DbValue")});
    shown.Mode(shown->RepairChk);
    // The user answers Yes to the question after the k-th item.
    shown->OnItemDone = [](int, int Count) {
        // The hook runs after an item is complete. Raised at count 3, the interrupt leaves items 1
        // to 3 repaired and 4 to 8 untouched.
        if (Count == k)
            ProgressInterrupt();
    };
    shown.Run();
    EXPECT_TRUE(HasLine(u("Přerušeno uživatelem"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("Opraveno - 3")));
    for (int32_t i = 1; i <= n; ++i) {
        // For item 3 the value is 103 and the user 11; for item 4 they are still 4 and 12.
        const bool repaired = i <= k;
        EXPECT_EQ(RecordValue(1, i, u("Hodnota")).toInt(), repaired ? 100 + i : i) << i;
        // Record and object agree.
        EXPECT_EQ(Object(1, i)->GetUpdateUser(), repaired ? 11u : 12u) << i;
    }
    bool found = false;
    // The archive is new in this case, so the run's action has the number 1, and a second one
    // would have been found under 2.
    const TArchiveActRec act = Act(1, found);
    ASSERT_TRUE(found);
    EXPECT_EQ(act.GroupName, u("Křížový test: Hodnota"));
    EXPECT_EQ(act.DbCount, k);
    EXPECT_EQ(act.GrfCount, k);
    const auto archived = Archived(1);
    // Three items with two entries each make six. The loop below shows that none of them belongs
    // to an item after the interrupt.
    EXPECT_EQ(archived.size(), 2 * k);
    for (const auto& [table, number] : archived)
        EXPECT_LE(number, k) << table.toStdString();
    Act(2, found);
    EXPECT_FALSE(found) << "one action only";
}

// A record and its object are stored as one unit. When the object of item 2 is refused, the record
// written before it and the archive entries of the pair must go back, while items 1, 3 and 4 stay.
TEST_F(CrossTestRunArchived, AFailedObjectWriteTakesItsRecordAndTheirArchiveEntriesBack)
{
    WriteLevels();
    for (int32_t i = 1; i <= 4; ++i) {
        AddPoint(1, i);
        AddRecord(1, i, u("úsek"), i);
    }
    IDbFilePtr level1 = Grf->App->PrimaryActiveDatabase(1, false, false);
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDb, u("DbValue"), u("Hodnota"), taRepair,
        [level1](const QString&, const IGrfObjectPtr& Obj, void* Rec, QString& Error, QString& Repair) {
            Error = u("hodnota");
            Repair = u("opravena");
            level1->GetDataSource()->SetValue(Rec, u("Hodnota"), 100 + Obj->GetNumber());
            Obj->SetUpdateUser(13);
            return trRepair;
        }};
    Sql(u("CREATE TRIGGER NoObj BEFORE UPDATE ON \"Mapa\" WHEN OLD.Number = 2 "
          "BEGIN SELECT RAISE(ABORT, 'zamítnuto'); END"));
    TShownDialog<TProbeDlg> shown;
    shown.Page(1);
    shown.Use({u("DbValue")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    EXPECT_TRUE(HasLine(u("grafický objekt nelze přepsat!"))) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(RecordValue(1, 2, u("Hodnota")).toInt(), 2);
    EXPECT_EQ(Object(1, 2)->GetUpdateUser(), 12u);
    for (int32_t i : {1, 3, 4})
        EXPECT_EQ(RecordValue(1, i, u("Hodnota")).toInt(), 100 + i) << i;
    EXPECT_TRUE(HasLine(u("Opraveno - 3")));
    for (const auto& [table, number] : Archived(1))
        EXPECT_NE(number, 2) << table.toStdString();
    // Three surviving items with a record and an object each. The size check also gives the loop
    // above its force, since that would pass on an empty archive.
    EXPECT_EQ(Archived(1).size(), 6);
}

// ---------------------------------------------------------------- the record tests

struct TRecCase
{
    // Becomes the name of the test instance, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest requires.
    const char* Label;
    const char* Test;
    uint8_t Kind;
    uint16_t Level;
    // The rectangle in millimetres.
    uint32_t Y1, X1, Y2, X2;
    // When false the dialog keeps no level list, and the level check must then accept any level
    // instead of rejecting all of them.
    bool WithLevels;
    TTestResultType Result;
    // The whole expected text, except for the texts that start with "mimo": these are just the
    // beginning, and the test body appends the rectangle.
    const char* Error;
};

// GoogleTest finds this function by argument lookup and prints the label in place of the raw bytes
// of the struct. It has to stay in the namespace of TRecCase.
void PrintTo(const TRecCase& C, std::ostream* os)
{
    *os << C.Label;
}

class CrossTestRecord : public CrossTestRun, public testing::WithParamInterface<TRecCase>
{
};

TEST_P(CrossTestRecord, ARecordTestJudgesTheRawRecord)
{
    const TRecCase& c = GetParam();
    // The dialog is never shown or run here. After Init its tests are registered and can be called
    // directly, which allows records that no ordinary object could produce.
    TProbeDlg dialog;
    dialog.Init();
    if (c.WithLevels) {
        auto levels = NewMapObject<TObjLevels>();
        levels->AddLevel(1, u("Silnice"));
        dialog.FLevels = levels;
    }
    TGrfFileRec rec = Row(TGrfIdt::Make(c.Kind, c.Level, 0, 1), c.Y1, c.X1, c.Y2, c.X2);
    QString error, repair;
    // A reference into the dialog's own list, valid as long as the dialog lives and no test is
    // added.
    const TCrossTest& test = dialog.Tests()[dialog.TestIndex(u(c.Test))];
    EXPECT_EQ(test.OnTestObject(test.Name, nullptr, &rec, error, repair), c.Result);
    // The record holds millimetres and the message metres, so the corners are divided by 1000. The
    // case with 5000001 reads 5000.001, a single millimetre past the bound of 5000, while exactly
    // 5000000 still counts as inside.
    if (QString(c.Error).startsWith(u("mimo")))
        EXPECT_EQ(error, u(c.Error) + FormatRect(TMapRectF{{c.Y1 / 1000.0, c.X1 / 1000.0},
                                                           {c.Y2 / 1000.0, c.X2 / 1000.0}, 0},
                                                 cfJTSKmm));
    else
        EXPECT_EQ(error, u(c.Error));
    // Only a deletion carries a repair text in these cases; a record that passes must leave the
    // string empty.
    EXPECT_EQ(repair, c.Result == trDelete ? u("smazáno") : QString());
}

// The working bounds are (1000, 2000) - (5000, 9000) metres.
INSTANTIATE_TEST_SUITE_P(
    Records, CrossTestRecord,
    testing::Values(
        TRecCase{"palette_is_a_system_object", "GrfKindlevel", 130, 0, 0, 0, 0, 0, true, trOk, ""},
        TRecCase{"kind_143_unknown", "GrfKindlevel", 143, 0, 0, 0, 0, 0, true, trDelete, "neexistující druh č. 143"},
        TRecCase{"kind_0_unknown", "GrfKindlevel", 0, 0, 0, 0, 0, 0, true, trDelete, "neexistující druh č. 0"},
        TRecCase{"kind_10_unknown", "GrfKindlevel", 10, 1, 0, 0, 0, 0, true, trDelete, "neexistující druh č. 10"},
        TRecCase{"level_in_list", "GrfKindlevel", 1, 1, 0, 0, 0, 0, true, trOk, ""},
        TRecCase{"level_missing_from_list", "GrfKindlevel", 9, 4, 0, 0, 0, 0, true, trDelete,
                 "neexistující vrstva č. 4"},
        TRecCase{"no_level_list_no_check", "GrfKindlevel", 1, 4, 0, 0, 0, 0, false, trOk, ""},
        TRecCase{"inside_touching_the_bounds", "GrfRect", 1, 1, 1000000, 2000000, 5000000, 9000000, true, trOk, ""},
        TRecCase{"one_corner_outside", "GrfRect", 2, 1, 1000000, 2000000, 5000001, 9000000, true, trDelete,
                 "mimo pracovní meze "},
        TRecCase{"below_the_bounds", "GrfRect", 1, 1, 999999, 2500000, 1500000, 3000000, true, trDelete,
                 "mimo pracovní meze "},
        TRecCase{"system_object_has_no_bounds", "GrfRect", 128, 0, 0, 0, 0, 0, true, trOk, ""},
        TRecCase{"body_of_unknown_kind", "GrfBody", 143, 0, 0, 0, 0, 0, true, trDelete, "neznámý druh č. 143"}),
    [](const testing::TestParamInfo<TRecCase>& I) { return std::string(I.param.Label); });

TEST_F(CrossTestRun, TheBodyTestDeletesAnEmptyRecordAndRepairsAnUnreadableOne)
{
    TProbeDlg dialog;
    dialog.Init();
    const TCrossTest& test = dialog.Tests()[dialog.TestIndex(u("GrfBody"))];
    QString error, repair;
    TGrfFileRec empty = Row(TGrfIdt::Make(1, 1, 0, 1), 0, 0, 0, 0);
    // A record without any body has nothing to rebuild from, so the test deletes it, unlike the
    // shortened body further down.
    empty.Data.reset();
    EXPECT_EQ(test.OnTestObject(test.Name, nullptr, &empty, error, repair), trDelete);
    EXPECT_EQ(error, u("dynamická část záznamu nenalezena"));
    EXPECT_EQ(repair, u("smazáno"));

    // A stored object whose body was damaged after its sections: the run
    // rebuilds the record and stores the object, which loads again.
    WriteLevels();
    AddPoint(1, 1);
    AddPoint(1, 2);
    {
        const IGrfFilePtr file = OpenFile();
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        TGrfFileRec good;
        auto obj = Object(1, 2);
        obj->SaveToData(good);
        QByteArray bytes = IdaStreamContent(good.Data);
        // Two bytes off the end leave the earlier sections readable, so the record can be rebuilt
        // although the object does not load.
        bytes.chop(2);
        // The good object has to go first, as the damaged row is inserted under the same
        // identifier.
        ASSERT_TRUE(file->ObjectDelete(TGrfIdt::Make(1, 1, 0, 2)));
        good.Data = NewMemoryIStream(bytes);
        // PutRow stores the record as it stands, so the rectangle is set by hand: 2000 to 2004 by
        // 3000 to 3004 metres, within the working bounds.
        good.Rect = TMapRectI{TMapCoordI(2000000, 3000000), TMapCoordI(2004000, 3004000)};
        PutRow(file, good);
        QString log;
        // Checks the starting point. If the shortened body still loaded, the run would have
        // nothing to repair and the case would prove nothing.
        ASSERT_FALSE(file->ObjectRead(TGrfIdt::Make(1, 1, 0, 2), log)) << "the body must be damaged";
    }
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfBody")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    // Exactly one, because object 1 beside it is intact and must not be rewritten.
    EXPECT_EQ(LinesWith(u(" - opraveno")), 1) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(HasLine(u("Opraveno - 1")));
    QString log;
    EXPECT_TRUE(OpenFile()->ObjectRead(TGrfIdt::Make(1, 1, 0, 2), log)) << log.toStdString();
}

TEST_F(CrossTestRun, TheHistoryTestNamesEveryGapAndTheLastRepair)
{
    TProbeDlg dialog;
    dialog.Init();
    const TCrossTest& test = dialog.Tests()[dialog.TestIndex(u("GrfHistory"))];
    auto p = Point(1, 0, 1);
    THistoryRec h;
    // Neither user exists and both times are left unset, so all four parts of the history are
    // wrong at once.
    h.CreationUser = 77;
    h.UpdateUser = 78;
    p->SetHistory(h);
    QString error, repair;
    EXPECT_EQ(test.OnTestObject(test.Name, p, nullptr, error, repair), trRepair);
    EXPECT_EQ(error, u("datum tvorby nezadán; tvořitel 77 nenalezen; datum aktualizace nezadán; "
                       "aktualizující 78 nenalezen"));
    // All the gaps are listed in the error, but the repair text names only the last thing
    // repaired, here the update user. That is why the next part leaves out just the time.
    EXPECT_EQ(repair, u("opraveno na ") + Admin->GetUserName(11));
    const THistoryRec after = p->GetHistory();
    EXPECT_EQ(after.CreationTime, CrossAsc->Time);
    EXPECT_EQ(after.UpdateTime, CrossAsc->Time);
    EXPECT_EQ(after.CreationUser, 11u);
    EXPECT_EQ(after.UpdateUser, 11u);

    // Only the update time missing: its repair names the new time.
    THistoryRec late = GoodHistory();
    late.UpdateTime = 0;
    p->SetHistory(late);
    // Emptied so that texts left from the first call cannot satisfy the checks of the second.
    error.clear();
    repair.clear();
    EXPECT_EQ(test.OnTestObject(test.Name, p, nullptr, error, repair), trRepair);
    EXPECT_EQ(error, u("datum aktualizace nezadán"));
    EXPECT_EQ(repair, u("opraveno na ") + DateTimeToStr(CrossAsc->Time));
    error.clear();
    repair.clear();
    // The object repaired in memory passes at once, so a repair does not lead to another repair in
    // the next run.
    EXPECT_EQ(test.OnTestObject(test.Name, p, nullptr, error, repair), trOk);
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(CrossTestRun, ThePrimaryDatabaseTestOpensEachLevelsDatabaseOnce)
{
    WriteLevels();
    AddPoint(1, 1);
    AddPoint(1, 2);
    AddPoint(1, 3);
    AddPoint(3, 4);
    AddRecord(1, 1, u("a"));
    AddRecord(1, 3, u("c"));
    // Level 2 has a database registered whose table does not exist.
    AddPoint(2, 5);
    // Adding the records may already have opened databases. The counters start again here, so that
    // they show the openings of the run alone.
    Grf->App->Opened.clear();
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("GrfPrimaryDatabase")});
    shown.Run();
    EXPECT_EQ(Grf->App->Opened.value(1), 1);
    // The failed opening is remembered too: it is tried once.
    EXPECT_EQ(Grf->App->Opened.value(2), 1);
    EXPECT_EQ(Grf->App->Opened.value(3), 0) << "level 3 has no database";
    EXPECT_EQ(LinesWith(u("nenalezen záznam databáze")), 1) << Plain().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(LinesWith(u("neexistuje databázový soubor")), 1);
    // The two failures are object 2, which has no record, and object 5, whose level has no table.
    // Object 4 is no failure, because level 3 has no database to look in.
    EXPECT_TRUE(HasLine(u("Primární databáze - 2")));
}

} // namespace crosstestruntest

// ---------------------------------------------------------------- a killed run

namespace crosstestruntest {

// The folder of the store a second process repairs; empty in the test's own run.
const char* const StoreVariable = "KARBO_CROSSTEST_KILLED_STORE";
// Other values depend on this number: the case compares with the text 20000:200010000, where the
// second part is 20000 * 20001 / 2, and the child process stops at half of it.
constexpr int KilledRecords = 20000;

class CrossTestKilled : public CrossTestRun
{
public:
    // Fills the primary database of level 1 with Count records in one transaction.
    void FillRecords(int Count)
    {
        const IDbFilePtr db = Grf->App->PrimaryActiveDatabase(1, true, false);
        ASSERT_TRUE(db);
        const auto table = std::dynamic_pointer_cast<IidaTable>(db->GetDataSource());
        // All rows go into one transaction, which keeps filling the table quick. Its commit below
        // must come before another process or connection can see them.
        ASSERT_TRUE(table && table->GetDatabase()->TransactionStart(false));
        TidaRecordBuffer rec(db->GetDataSource());
        for (int32_t n = 1; n <= Count; ++n) {
            rec.Set(u("Kind"), 1);
            rec.Set(u("Level"), 1);
            rec.Set(u("Specif"), 0);
            // Number and Hodnota get the same value. The queries later use this equality to
            // recognise rows that no repair has touched.
            rec.Set(u("Number"), n);
            rec.Set(u("Nazev"), u("úsek"));
            rec.Set(u("Hodnota"), n);
            // The one buffer is reused for all rows. Each pass sets every field again, so nothing
            // depends on what the previous row left in it.
            ASSERT_TRUE(table->RecordAdd(rec.Data())) << table->GetLastErrorText().toStdString();
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
    }
    // One answer of an SQL query straight on the store's file.
    QString Ask(const QString& Query)
    {
        // Uses a connection of its own beside the program's classes, so it sees committed data
        // only.
        sqlite3* db = nullptr;
        const QByteArray path = (Dir.path() + u("/karbolinex.sqlite")).toUtf8();
        // Write access matters after a kill: SQLite needs it to roll back a journal that the dead
        // process left behind. The text returned on failure equals no expected answer, so the
        // comparison in the case fails visibly.
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return u("(cannot open)");
        QString answer;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, Query.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The answer was copied before this point, as the text belongs to the statement and ends
        // with it. The statement must in turn be finalized before the connection can be closed. A
        // query that fails or has no rows gives an empty string.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return answer;
    }
};

// The second process's part: a repair of every record of the store named by
// the environment, which says "half" when it is half way and waits there to
// be killed. Run only by KilledMidwayTheStoreIsAsBeforeTheRun.
TEST_F(CrossTestKilled, DISABLED_RepairsUntilKilled)
{
    const QString folder = qEnvironmentVariable(StoreVariable);
    ASSERT_FALSE(folder.isEmpty());
    // SetUp has made a database for this process. It is replaced by one of the same name over the
    // other process's folder, and the files are opened only after that, so that they lead to the
    // shared store.
    ASSERT_TRUE(Store->Session->DatabaseDelete(grftest::Db));
    ASSERT_TRUE(Store->Session->DatabaseCreate(grftest::Db, {folder}));
    IDbFilePtr level1 = Grf->App->PrimaryActiveDatabase(1, false, false);
    ASSERT_TRUE(level1);
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttDb, u("DbValue"), u("Hodnota"), taRepair,
        [level1](const QString&, const IGrfObjectPtr&, void* Rec, QString& Error, QString& Repair) {
            Error = u("hodnota");
            Repair = u("opravena");
            // No record has the number -1, so a repaired row no longer fulfils Hodnota = Number
            // and drops out of the parent's count and sum.
            level1->GetDataSource()->SetValue(Rec, u("Hodnota"), -1);
            return trRepair;
        }};
    TShownDialog<TProbeDlg> shown;
    shown.Page(1);
    shown.Use({u("DbValue")});
    shown.Mode(shown->RepairChk);
    shown->OnItemDone = [](int, int Count) {
        if (Count != KilledRecords / 2)
            return;
        std::fputs("half\n", stdout);
        // Output into a pipe is buffered, so without the flush the signal would stay in this
        // process while it sleeps and the parent would go on waiting for it.
        std::fflush(stdout);
        // Holds the run after 10000 repaired records, before it can finish. The loop has no exit;
        // the process ends by being killed.
        for (;;)
            QThread::sleep(1);
    };
    shown.Run();
    FAIL() << "the run was to be killed half way";
}

TEST_F(CrossTestKilled, KilledMidwayTheStoreIsAsBeforeTheRun)
{
    // Without the level list the database page would skip level 1, and the second process would
    // never reach the half.
    WriteLevels();
    FillRecords(KilledRecords);
    const QString before = Ask(u("SELECT COUNT(*) || ':' || SUM(Hodnota) FROM \"Mapa_L1\" WHERE Hodnota = Number"));
    ASSERT_EQ(before, u("20000:200010000"));

    ASSERT_TRUE(KillHalfWay(u("CrossTestKilled.DISABLED_RepairsUntilKilled"), {{StoreVariable, Dir.path()}}));

    EXPECT_EQ(Ask(u("PRAGMA integrity_check")), u("ok"));
    // A single repaired row would lower both the count and the sum, so equal text means that all
    // 10000 repairs were rolled back and not just some of them.
    EXPECT_EQ(Ask(u("SELECT COUNT(*) || ':' || SUM(Hodnota) FROM \"Mapa_L1\" WHERE Hodnota = Number")), before);
    // Counted without the condition, so that rows added beside the original ones would show as
    // well.
    EXPECT_EQ(Ask(u("SELECT COUNT(*) FROM \"Mapa_L1\"")), u("20000"));
}

} // namespace crosstestruntest

namespace crosstestruntest {

TEST_F(CrossTestRun, OnSelectedObjectsOnlyTheirRecordsAndObjectsAreTested)
{
    WriteLevels();
    for (int32_t n : {1, 2, 3})
        AddPoint(1, n);
    AddPoint(2, 4);
    AddPoint(2, 5);
    for (int32_t n : {1, 2, 3})
        AddRecord(1, n, u("úsek"), n);
    AddRecord(2, 4, u("trať"), 4);
    AddRecord(2, 5, u("trať"), 5);
    auto selection = TSelectFile::Create();
    selection->Assign(u("Local"), grftest::Db, grftest::Tbl, QString(), false);
    selection->Insert(TGrfIdt::Make(1, 1, 0, 2), 1);
    selection->Insert(TGrfIdt::Make(1, 2, 0, 5), 1);
    Grf->Selection = selection;
    QList<int32_t> seen;
    TProbeDlg::Extra << TProbeDlg::TExtra{ttDb, u("DbSeen"), u("Viděno"), taList,
                                          [&seen](const QString&, const IGrfObjectPtr& Obj, void*, QString&, QString&) {
                                              seen << (Obj ? Obj->GetNumber() : -1);
                                              return trOk;
                                          }};
    TProbeDlg::Extra << TProbeDlg::TExtra{ttGrf, u("GrfSeen"), u("Viděno"), taList,
                                          [&seen](const QString&, const IGrfObjectPtr& Obj, void*, QString&, QString&) {
                                              // The offset of 100 tells the two tests apart in the
                                              // shared list: object 2 gives 2 from the database
                                              // test and 102 from the graphics test.
                                              seen << 100 + Obj->GetNumber();
                                              return trOk;
                                          }};
    {
        TShownDialog<TProbeDlg> shown;
        // The existing selection alone switches the dialog to the selected objects. The case sets
        // nothing itself, so this is checked before the run relies on it.
        ASSERT_TRUE(shown->SelectedObjectsRad->isChecked());
        shown.Page(1);
        shown.Use({u("DbSeen")});
        shown.Run();
        EXPECT_TRUE(HasLine(u("Testováno 2 záznamů"))) << Plain().join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_EQ(seen, (QList<int32_t>{2, 5}));
    seen.clear();
    TShownDialog<TProbeDlg> shown;
    shown.Page(0);
    shown.Use({u("GrfSeen")});
    shown.Run();
    EXPECT_EQ(seen, (QList<int32_t>{102, 105}));
    // Here the level list is not counted, in contrast to a run over all objects, because it is not
    // part of the selection.
    EXPECT_TRUE(HasLine(u("Testováno 2 objektů")));
}

} // namespace crosstestruntest

namespace crosstestruntest {

TEST_F(CrossTestRun, AfterADeletingRecordTestNoFurtherTestRunsAndListedItemsAreCountedAsFound)
{
    WriteLevels();
    AddPoint(1, 1);
    AddPoint(1, 2);
    QList<int32_t> later;
    // Object 1 fails with a deletion, object 2 with a listing only.
    TProbeDlg::Extra << TProbeDlg::TExtra{
        ttGrfRec, u("RecFirst"), u("První"), taDelete,
        [](const QString&, const IGrfObjectPtr&, void* Rec, QString& Error, QString& Repair) {
            const TGrfIdt idt = static_cast<TGrfFileRec*>(Rec)->Idt;
            // The raw record of the level list passes through this test too. It is let through, so
            // that it can be met by the second test.
            if (idt.Kind != 1)
                return trOk;
            Error = u("první");
            Repair = u("smazáno");
            // Object 1 is to be deleted and object 2 just listed. Only the deletion ends the tests
            // of its record; after a listing the next test still follows.
            return idt.Number == 1 ? trDelete : trList;
        }};
    TProbeDlg::Extra << TProbeDlg::TExtra{ttGrfRec, u("RecSecond"), u("Druhý"), taList,
                                          [&later](const QString&, const IGrfObjectPtr&, void* Rec, QString&,
                                                   QString&) {
                                              later << static_cast<TGrfFileRec*>(Rec)->Idt.Number;
                                              return trOk;
                                          }};
    TShownDialog<TProbeDlg> shown;
    shown.Use({u("RecFirst"), u("RecSecond")});
    shown.Mode(shown->RepairChk);
    shown.Run();
    // Object 2 and then the level list (kind 128, number 0) met the second
    // test, in the order of the identifiers; object 1 did not.
    EXPECT_EQ(later, (QList<int32_t>{2, 0}));
    EXPECT_EQ(Numbers(), QList<int32_t>{2});
    EXPECT_TRUE(HasLine(u("první - smazáno"))) << Plain().join(QLatin1Char('\n')).toStdString();
    // A listing carries no repair text, also in repair mode.
    EXPECT_TRUE(HasLine(u("první")));
    EXPECT_TRUE(HasLine(u("Vyhledáno - 1")));
    EXPECT_TRUE(HasLine(u("Smazáno - 1")));
    // This line counts the failures of the test whatever became of them: one deletion and one
    // listing make 2.
    EXPECT_TRUE(HasLine(u("První - 2")));
}

} // namespace crosstestruntest
