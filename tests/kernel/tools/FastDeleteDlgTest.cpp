// The fast delete on real stores: a graphic file of 20 000 objects of kinds
// 1 to 9 on levels 3, 5 and 7 (some with a negative specif or number), its
// document links, the lock manager's temporary and permanent locks and three
// level databases, all in one database; the questions answered through the
// message presenter, the interrupts through the progress presenter.
#include "CrossTestWorld.h"
#include "StoreProcess.h"

#include "kernel/base/services/LockMgr.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/server/LockMgr.h"
#include "kernel/tools/FastDeleteDlg.h"
#include "platform/engine/SqlFunctions.h"

#include <QProcess>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace fastdeletetest {

using namespace crosstest;

// Also the number of identifiers TemporaryLocks() probes, whatever Count a test passed to Fill().
constexpr int Objects = 20000;
const QList<uint16_t> FileLevels{3, 5, 7};

// The file's documentation links: opened by the name the program gives,
// kept by the document store in a table of its own.
inline QString DocTable()
{
    return grftest::Tbl + u("_Doc");
}
inline QString DocLinkRows()
{
    return grftest::Tbl + u("_DocX");
}

// Level databases of levels 3, 5 and 7; the tool refused when Refuse says why.
class TFastApp : public TCrossApp
{
public:
    TFastApp() { DbLevels = {3, 5, 7}; }
    // Empty means the tool is allowed.
    QString Refuse;
    // The level whose database is described with a record size its table
    // does not have, so that it does not open.
    int BadLevel = -1;
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec = TCrossApp::GetDatabaseRec(Index);
        // The default -1 matches none of levels 3, 5 and 7. A test sets BadLevel only after
        // Fill(), because Fill() opens and writes these same databases.
        if (rec.LevelNumber == BadLevel)
            rec.RecordSize += 8;
        return rec;
    }
    bool FileAccessTool(const QString&, int Tool, QString& LogText) override
    {
        // Only the fast delete can be refused, and only while Refuse holds a reason; a request for
        // another tool passes with LogText untouched.
        if (Tool != fanFastDelete || Refuse.isEmpty())
            return true;
        LogText = Refuse;
        return false;
    }
};

// Hands the dialog the fixture's own lock manager, so the locks taken in Fill() are the ones the
// deletion meets and TemporaryLocks() counts.
class TLockTools : public TToolsDouble
{
public:
    std::shared_ptr<ILockMgr> Locks;
    std::shared_ptr<ILockMgr> GetLock() override { return Locks; }
};

class FastDelete : public CrossTestWorld
{
public:
    // The base world has to exist first, since Grf, Map and the store come from it. The
    // application and the tools are then put in place before a test opens a file or a dialog.
    void SetUp() override
    {
        CrossTestWorld::SetUp();
        App = std::make_shared<TFastApp>();
        Grf->App = App;
        Temporary = std::make_shared<TLockTable>();
        auto locks = std::make_shared<TLockMgr>(
            Temporary, [] { return 11u; }, [](uint32_t) { return u("Jan Novák"); }, [] { return int32_t(21); });
        locks->Activate();
        Locks = locks;
        Tools = std::make_shared<TLockTools>();
        Tools->Locks = Locks;
        Map->SetDbTools(Tools);
        ClearPlacement();
    }
    // The map lets go of the tools, and with them their hold on the lock manager, before the base
    // class takes its world down.
    void TearDown() override
    {
        ClearPlacement();
        Map->SetDbTools(nullptr);
        Locks.reset();
        CrossTestWorld::TearDown();
    }
    // Forgets the layout stored under the dialog's class name. Without this a root left collapsed
    // by one test would still be collapsed in the next, and the check in Open() that both roots
    // start expanded would fail.
    static void ClearPlacement()
    {
        QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
        s.remove(TFastDeleteDlg::ClassName);
    }

    // The level table, the palette, Count objects with their links, records
    // and locks, written as raw rows in one transaction, and the system
    // information calculated from them.
    void Fill(int Count = Objects, bool WithLevels = true)
    {
        // The ASSERT macros return from Fill() only, so the calling test carries on after a
        // failure here; the tests that need the content assert their own row counts.
        const IGrfFilePtr file = OpenFile();
        ASSERT_TRUE(file);
        // Left out by the test that wants the levels listed by bare number.
        if (WithLevels) {
            auto levels = NewMapObject<TObjLevels>();
            levels->SetLayerType(ltGrf);
            levels->AddLevel(3, u("Silnice\\Dálnice"));
            levels->AddLevel(5, u("Voda"));
            levels->AddLevel(7, u("Budovy"));
            ASSERT_TRUE(file->ObjectWrite(levels, false));
        }
        PutRow(file, Row(TGrfIdt::Make(130, 0, 0, 0), 0, 0, 0, 0));
        TIdaError error;
        const IDocumentLinkFilePtr links =
            TDocumentLinkFile::Open(file->GetSessionName(), grftest::Db, DocTable(), QString(), true, error);
        ASSERT_TRUE(links) << IdaErrorToStr(error).toStdString();
        QMap<uint16_t, IDbFilePtr> dbs;
        // The level databases and the link file are opened before the transaction starts; inside
        // it there are only writes.
        for (uint16_t l : FileLevels)
            dbs[l] = App->PrimaryActiveDatabase(l, true, false);
        // The transaction is started on the graphic file's database. The links and level records
        // written below belong to that same database, so one commit covers them all.
        const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
        ASSERT_TRUE(table && table->GetDatabase()->TransactionStart(false));
        for (int i = 0; i < Count; ++i) {
            const TGrfIdt idt = Idt(i);
            // Boxes of one unit laid out in rows of 100. Object 250 gets x from 1050 to 1051 and y
            // from 2002 to 2003.
            PutRow(file, Row(idt, 1000 + i % 100, 2000 + i / 100, 1001 + i % 100, 2001 + i / 100));
            // Every tenth object has a link. Idt() gives negative values only where i % 50 is 1 or
            // 2, so no linked object has a negative specif or number.
            if (i % 10 == 0) {
                ASSERT_TRUE(links->WriteDocLinks(idt, u("Site"), {i}));
            }
            // Every seventh object has a record, written to the database of its own level under
            // the same four identifier fields. Object 14 is kind 6 on level 5, so its record goes
            // to dbs[5].
            if (i % 7 == 0) {
                const IDbFilePtr& db = dbs[idt.Level];
                TidaRecordBuffer rec(db->GetDataSource());
                rec.Set(u("Kind"), idt.Kind);
                rec.Set(u("Level"), idt.Level);
                rec.Set(u("Specif"), idt.Specif);
                rec.Set(u("Number"), idt.Number);
                rec.Set(u("Nazev"), u("záznam"));
                ASSERT_TRUE(db->Write(rec.Data()));
            }
        }
        ASSERT_TRUE(table->GetDatabase()->TransactionCommit());
        // A few locks of each kind, temporary and permanent.
        for (int i = 0; i < 90; i += 9) {
            // Ten rounds, i = 0, 9, ... 81: the temporary locks fall on objects of kind 1 and the
            // permanent ones on their neighbours of kind 2. The last object locked is number 82
            // counted from 0, so Count must be at least 83 for every lock to have its object.
            ASSERT_TRUE(Locks->Acquire(grftest::Db, grftest::Tbl, Idt(i), u("editace"), true));
            ASSERT_TRUE(Locks->AcquirePermanent(grftest::Db, grftest::Tbl, Idt(i + 1), u("oprava"), PermanentLockNoExpiry))
                << Locks->LastMsg().toStdString();
        }
        // Comes last because it counts the rows as they are now. A row put in later stays unknown
        // to the statistics, which FastDeleteRecalc relies on.
        file->CalcSystemInfo();
    }
    // Object i: kind 1 + i % 9 on level 3, 5 or 7; every 50th with a
    // negative specif, every 50th (shifted) with a negative number.
    static TGrfIdt Idt(int i)
    {
        // Object 51 is kind 7 on level 7 with specif -52 and number 52; object 2 is kind 3 on
        // level 3 with specif 0 and number -3. As i + 1 and -1 - i differ for every i, no two
        // objects share an identifier.
        const int32_t specif = i % 50 == 1 ? -1 - i : 0;
        const int32_t number = i % 50 == 2 ? -1 - i : i + 1;
        return TGrfIdt::Make(uint8_t(1 + i % 9), FileLevels[(i / 9) % 3], specif, number);
    }

    // Returns the first column of the first row as text. It reads through a connection of its own,
    // so it sees what has been committed and not what the program merely holds in memory or in an
    // open transaction.
    QString Ask(const QString& Query)
    {
        sqlite3* db = nullptr;
        const QByteArray path = (Dir.path() + u("/karbolinex.sqlite")).toUtf8();
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return u("(cannot open)");
        // Registered before the query is prepared, because SQLite refuses a statement that needs a
        // collation the connection does not know.
        RegisterStoreCollations(db);
        QString answer;
        sqlite3_stmt* stmt = nullptr;
        // A query that fails or yields no row answers with a text starting "(error) ", which
        // cannot pass for a count or a sum.
        if (sqlite3_prepare_v2(db, Query.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        else
            answer = u("(error) ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return answer;
    }
    // A text that is not a number turns into 0, so a failed query also reads as no rows. That is
    // why the tests assert a count above zero before deleting and expecting 0.
    int Rows(const QString& Table, const QString& Where = u("1"))
    {
        return Ask(u("SELECT COUNT(*) FROM \"") + Table + u("\" WHERE ") + Where).toInt();
    }
    // The store's content: the rows of every table of the file, and the
    // spatial index.
    QString StoreDump()
    {
        QStringList parts;
        // Each table contributes its row count and a weighted sum of its identifiers, so one row
        // swapped for another usually shows as well. A single row of kind 1, level 3, specif 0,
        // number 1 gives 7 + 39 + 0 + 1, that is "1/47". COALESCE turns the NULL sum of an empty
        // table into 0, giving "0/0".
        for (const QString& t : {grftest::Tbl, DocLinkRows(), DbTable(3), DbTable(5), DbTable(7), u("Locks")})
            parts << t + u(":") +
                         Ask(u("SELECT COUNT(*) || '/' || COALESCE(SUM(Kind * 7 + Level * 13 + Specif + Number), 0) "
                               "FROM \"") +
                             t + u("\""));
        parts << u("rtree:") + QString::number(SpatialRows());
        return parts.join(u' ');
    }
    int SpatialRows()
    {
        // The store's one spatial index is the graphic file's.
        const QString index = Ask(u("SELECT name FROM sqlite_master WHERE sql LIKE 'CREATE VIRTUAL TABLE%rtree%'"));
        return Ask(u("SELECT COUNT(*) FROM \"") + index + u("\"")).toInt();
    }
    // Temporary locks have no rows in the Locks table, so neither Rows() nor StoreDump() sees
    // them. The lock manager is asked about each possible object instead.
    int TemporaryLocks()
    {
        int n = 0;
        for (int i = 0; i < Objects; ++i) {
            TLockRec rec;
            if (Locks->Info(grftest::Db, grftest::Tbl, Idt(i), rec) == ltTemporary)
                ++n;
        }
        return n;
    }

    // Null when Prepare() refuses, so callers assert the result. The dialog is shown and not
    // executed, which leaves the test free to work its controls and call OkBtnClick() itself.
    std::unique_ptr<TFastDeleteDlg> Open()
    {
        auto dialog = std::make_unique<TFastDeleteDlg>();
        if (!dialog->Prepare({grftest::Db, grftest::Tbl, QString()}))
            return nullptr;
        dialog->show();
        // Both roots open at the first opening.
        EXPECT_TRUE(FirstOpening == false || (dialog->KindTree->Expanded(dialog->KindTree->GetFirst()) &&
                                              dialog->LevelTree->Expanded(dialog->LevelTree->GetFirst())));
        FirstOpening = false;
        return dialog;
    }
    // Numbers are kinds in one tree and levels in the other; -1 is the root. The walk goes over
    // the whole tree and gives null when nothing matches.
    static PVirtualNode Node(TcrTreeView& Tree, int Number)
    {
        for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
            if (const auto* d = Tree.GetNodeData<TFastDeleteDlg::TNode>(n); d && d->Number == Number)
                return n;
        return nullptr;
    }
    // Checking the root with -1 selects everything below it. A number missing from the tree fails
    // the test and leaves the remaining ones unchecked.
    static void Check(TcrTreeView& Tree, const QList<int>& Numbers)
    {
        for (int number : Numbers) {
            const PVirtualNode n = Node(Tree, number);
            ASSERT_TRUE(n) << number;
            Tree.SetCheckState(n, csCheckedNormal);
        }
    }
    // Asks the tree's own text handler for both columns, the name and the object count, and joins
    // them, for example "Bod=10".
    static QStringList Captions(TcrTreeView& Tree)
    {
        QStringList out;
        for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n)) {
            QString text, count;
            Tree.OnGetText(&Tree, n, 0, ttNormal, text);
            Tree.OnGetText(&Tree, n, 1, ttNormal, count);
            out << text + u("=") + count;
        }
        return out;
    }
    // Keeps only the questions out of everything shown, so warnings and refusals do not disturb
    // the comparison.
    QStringList Questions() const
    {
        QStringList out;
        for (const grftest::TShownMessage& m : Shown)
            if (m.Kind == dtQST)
                out << m.Msg;
        return out;
    }

    bool FirstOpening = true;
    std::shared_ptr<TFastApp> App;
    TLockTablePtr Temporary;
    std::shared_ptr<ILockMgr> Locks;
    std::shared_ptr<TLockTools> Tools;
};

// What the file holds of the selection (kinds 1 and 4, levels 3 and 7) with
// a non-negative specif and number, and of everything else.
QString InRanges()
{
    // The same condition fits the graphic table, the link rows and the level databases, since all
    // of them carry these four columns.
    return u("Kind IN (1, 4) AND Level IN (3, 7) AND Specif >= 0 AND Number >= 0");
}

TEST_F(FastDelete, WithoutTheRightToTheToolOnlyTheReasonIsShown)
{
    Fill(90);
    App->Refuse = u("Nemáte oprávnění k rychlému mazání objektů");
    const QString before = StoreDump();
    // The refusal comes back as false with the reason as the one message, and nothing in the store
    // has changed.
    EXPECT_FALSE(TFastDeleteDlg::Execute({grftest::Db, grftest::Tbl, QString()}));
    EXPECT_EQ(ShownTexts(), QStringList{App->Refuse});
    EXPECT_EQ(StoreDump(), before);
}

TEST_F(FastDelete, TheTreesListTheKindsAndLevelsOfTheSystemInformationWithNothingChecked)
{
    Fill(90);
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), u("Rychle odstranění objektů  - ") + grftest::Tbl);
    // 90 objects over nine kinds make 10 of each. The level table and the palette are not among
    // the 90.
    EXPECT_EQ(Captions(*dialog->KindTree),
              (QStringList{u("Druhy=90"), u("Bod=10"), u("Linie=10"), u("Plocha=10"), u("Text=10"), u("Elipsa=10"),
                           u("Kóta=10"), u("Obrázek=10"), u("Skupina=10"), u("Oblouk=10")}));
    // Levels change every nine objects: the ten groups of 90 go 3, 5, 7, 3 and so on, so level 3
    // gets four groups (36) and levels 5 and 7 three each (27).
    EXPECT_EQ(Captions(*dialog->LevelTree),
              (QStringList{u("Vrstvy=90"), u("3 Silnice\\Dálnice=36"), u("5 Voda=27"), u("7 Budovy=27")}));
    for (TcrTreeView* tree : {dialog->KindTree, dialog->LevelTree})
        for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
            EXPECT_EQ(tree->CheckState(n), csUncheckedNormal);
    EXPECT_TRUE(dialog->CalcChk->isChecked());
}

TEST_F(FastDelete, AFileWithoutALevelTableWarnsOnceAndListsItsLevelsByNumber)
{
    Fill(90, false);
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(ShownTexts(), QStringList{u("Záznam vrstev nenalezen!")});
    EXPECT_EQ(Captions(*dialog->LevelTree), (QStringList{u("Vrstvy=90"), u("3=36"), u("5=27"), u("7=27")}));
}

TEST_F(FastDelete, NothingCheckedInATreeIsRefusedWithTheFocusThere)
{
    Fill(90);
    const QString before = StoreDump();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    dialog->activateWindow();
    // The focus is put on the button first, so finding it in the tree afterwards shows that the
    // refusal moved it.
    dialog->OkBtn->setFocus();
    dialog->OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Není vybrán žádný druh!")});
    EXPECT_EQ(dialog->focusWidget(), dialog->KindTree);
    // With a kind checked the first refusal no longer applies, and the level tree is the next to
    // be tested.
    Check(*dialog->KindTree, {1});
    Shown.clear();
    dialog->OkBtnClick();
    EXPECT_EQ(ShownTexts(), QStringList{u("Není vybrána žádná vrstva!")});
    EXPECT_EQ(dialog->focusWidget(), dialog->LevelTree);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(StoreDump(), before);
}

TEST_F(FastDelete, EverythingCheckedDeletesEveryDrawingObjectWithItsLinksLocksAndRecords)
{
    Fill();
    ASSERT_GT(Rows(DocLinkRows()), 0);
    ASSERT_GT(Rows(DbTable(5)), 0);
    // The Locks table holds only the ten permanent locks; the ten temporary ones are counted on
    // the next line.
    ASSERT_EQ(Rows(u("Locks")), 10);
    ASSERT_EQ(TemporaryLocks(), 10);
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Check(*dialog->KindTree, {-1});
    Check(*dialog->LevelTree, {-1});
    dialog->OkBtnClick();
    EXPECT_EQ(Questions(), QStringList{u("Nenávratně odstranit všechny objekty (20 000) ?")});
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(Rows(grftest::Tbl, u("Kind BETWEEN 1 AND 9")), 0);
    // The level table and the palette stay.
    EXPECT_EQ(Rows(grftest::Tbl, u("Kind IN (128, 130)")), 2);
    // Every row left in the file has its entry in the spatial index, the level table and the
    // palette included.
    EXPECT_EQ(SpatialRows(), Rows(grftest::Tbl));
    EXPECT_EQ(Rows(DocLinkRows()), 0);
    for (uint16_t l : FileLevels)
        EXPECT_EQ(Rows(DbTable(l)), 0) << l;
    EXPECT_EQ(Rows(u("Locks")), 0);
    EXPECT_EQ(TemporaryLocks(), 0);
    // Recalculated: the file counts nothing more.
    const IGrfFilePtr file = OpenFile();
    // Read from the store by a newly opened file, so it is the saved statistics that are tested.
    ASSERT_TRUE(file->LoadSystemInfo());
    EXPECT_EQ(file->GetSystemInfo()->GetIncludedLevels(), QList<uint16_t>());
}

TEST_F(FastDelete, KindsPointAndTextOnLevelsThreeAndSevenGoWithExactlyTheirRanges)
{
    Fill();
    // The expected numbers are all taken before the deletion; afterwards the selected rows are no
    // longer there to count.
    const int selected = Rows(grftest::Tbl, InRanges());
    ASSERT_GT(selected, 0);
    const int others = Rows(grftest::Tbl) - selected;
    const int docsOthers = Ask(u("SELECT COUNT(*) FROM \"") + DocLinkRows() + u("\" WHERE NOT (") + InRanges() + u(")")).toInt();
    const int level5 = Rows(DbTable(5));
    const int level3Others = Rows(DbTable(3), u("NOT (") + InRanges() + u(")"));
    ASSERT_GT(Rows(DbTable(3), InRanges()), 0);
    // Makes sure there are objects of the chosen kinds and levels that must survive. Object 351 is
    // one: kind 1, level 3, number 352, but specif -352, which is outside the ranges.
    ASSERT_GT(Rows(grftest::Tbl, u("Kind IN (1, 4) AND Level IN (3, 7) AND (Specif < 0 OR Number < 0)")), 0);
    int locksInRanges = 0;
    for (int i = 0; i < 90; ++i) {
        const TGrfIdt idt = Idt(i);
        // Only the temporary locks can match, as the permanent ones are on kind 2. Of the ten,
        // those on levels 3 and 7 count: i = 0, 18, 27, 45, 54, 72 and 81, seven in all, none with
        // a negative specif or number. That leaves 13 of the 20 locks.
        if ((idt.Kind == 1 || idt.Kind == 4) && (idt.Level == 3 || idt.Level == 7) && (i % 9 == 0 || i % 9 == 1))
            ++locksInRanges;
    }
    ASSERT_GT(locksInRanges, 0);

    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Check(*dialog->KindTree, {1, 4});
    Check(*dialog->LevelTree, {3, 7});
    EXPECT_EQ(TFastDeleteDlg::CheckedNumbers(*dialog->KindTree), (QList<int>{1, 4}));
    // Two of nine kinds checked leave the root in the mixed state.
    EXPECT_EQ(dialog->KindTree->CheckState(dialog->KindTree->GetFirst()), csMixedNormal);
    dialog->OkBtnClick();
    EXPECT_EQ(Questions(), QStringList{u("Nenávratně odstranit objekty (") + FloatToStrGrouped(0, false, selected) +
                                       u(") ?")});
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(Rows(grftest::Tbl, InRanges()), 0);
    EXPECT_EQ(Rows(grftest::Tbl), others);
    EXPECT_EQ(SpatialRows(), others);
    EXPECT_EQ(Rows(DocLinkRows(), InRanges()), 0);
    EXPECT_EQ(Rows(DocLinkRows()), docsOthers);
    EXPECT_EQ(Rows(DbTable(3), InRanges()), 0);
    EXPECT_EQ(Rows(DbTable(3)), level3Others);
    EXPECT_EQ(Rows(DbTable(5)), level5);
    EXPECT_EQ(Rows(u("Locks")) + TemporaryLocks(), 20 - locksInRanges);
}

TEST_F(FastDelete, ALevelDatabaseThatDoesNotOpenIsNamedAndTheOtherStagesRun)
{
    Fill(900);
    ASSERT_GT(Rows(DbTable(7)), 0);
    // Set after Fill(), which needs level 7's database to open.
    App->BadLevel = 7;
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Check(*dialog->KindTree, {-1});
    Check(*dialog->LevelTree, {-1});
    dialog->OkBtnClick();
    // A database that does not open costs a warning line in the log, not the deletion: the dialog
    // is still accepted, and only the records of level 7 remain.
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted)) << ShownTexts().join(u'\n').toStdString();
    QStringList warnings;
    for (const QString& line : Lines->Lines)
        if (line.startsWith(u("<icon=491> ")))
            warnings << line;
    ASSERT_EQ(warnings.size(), 1) << Lines->Lines.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(DbTable(7))) << warnings.first().toStdString();
    EXPECT_EQ(Rows(grftest::Tbl, u("Kind BETWEEN 1 AND 9")), 0);
    EXPECT_EQ(Rows(DocLinkRows()), 0);
    EXPECT_EQ(Rows(DbTable(3)), 0);
    EXPECT_EQ(Rows(DbTable(5)), 0);
    EXPECT_GT(Rows(DbTable(7)), 0);
}

TEST_F(FastDelete, ALevelDatabaseThatCannotBeClearedTakesTheWholeDeletionBack)
{
    Fill(900);
    const QString before = StoreDump();
    // Level 7's table replaced by one of another layout: it opens, but
    // holds no identifier to clear by.
    Sql(u("DROP TABLE \"") + DbTable(7) + u("\""));
    {
        TIdaError error;
        // Has Kind but none of Level, Specif and Number, so the deletion has nothing to match its
        // ranges against.
        const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                 TidaField::Make("Cizi", "", idaInt32, 0, fmData, "")});
        TidaTableOpenOptions options;
        options.Include(ooCanCreate);
        ASSERT_TRUE(TIdaFile::Open(Store->Session, grftest::Db, DbTable(7), QString(), fields, TidaIndices(),
                                   TidaTableInfo::Make(ftAppDatabase, TVersion::Make(9, 0), IdaRecordSize(fields)),
                                   options, error))
            << IdaErrorToStr(error).toStdString();
    }
    // The dump's own query fails on the new table for want of those columns, so its part is an
    // error text. It is the same text before and after the deletion, and the other parts can still
    // be compared.
    const QString withForeign = StoreDump();
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Check(*dialog->KindTree, {-1});
    Check(*dialog->LevelTree, {-1});
    dialog->OkBtnClick();
    EXPECT_NE(dialog->result(), int(QDialog::Accepted));
    EXPECT_TRUE(dialog->isVisible());
    bool error = false;
    for (const QString& line : Lines->Lines)
        error = error || (line.startsWith(u("<icon=157> ")) && line.contains(DbTable(7)));
    EXPECT_TRUE(error) << Lines->Lines.join(u'\n').toStdString();
    EXPECT_EQ(StoreDump(), withForeign);
    EXPECT_EQ(Rows(grftest::Tbl, u("Kind BETWEEN 1 AND 9")), 900);
    // Shows that the dump did notice the replaced table, which gives the equality above its
    // weight.
    EXPECT_NE(before, withForeign);
}

// An interrupt in a stage of either form of the deletion.
struct TAbortCase
{
    const char* Name;
    // True checks both roots; false checks kinds 1 and 4 on levels 3 and 7.
    bool All;
    // UTF-8 text, compared with the stage name the dialog passes to OnStep.
    const char* Stage;
};
// Found by GoogleTest through the namespace of TAbortCase, so it has to stay in this one; failures
// then print the case's name instead of its bytes.
void PrintTo(const TAbortCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class FastDeleteAbort : public FastDelete, public ::testing::WithParamInterface<TAbortCase>
{
};

TEST_P(FastDeleteAbort, AnInterruptLeavesTheStoreAndTheSystemInformationAsTheyWereAndTheDialogOpen)
{
    const TAbortCase& c = GetParam();
    Fill(2000);
    const QString before = StoreDump();
    // The stored bytes of the statistics are kept apart from the row dump, which would not show a
    // change inside them.
    const QByteArray info = StoredSystemInfo(OpenFile());
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Check(*dialog->KindTree, c.All ? QList<int>{-1} : QList<int>{1, 4});
    Check(*dialog->LevelTree, c.All ? QList<int>{-1} : QList<int>{3, 7});
    QStringList stages;
    // Holds stages and c by reference; both outlive the OkBtnClick() call that runs it.
    dialog->OnStep = [&](const QString& Stage) {
        stages << Stage;
        if (Stage == QString::fromUtf8(c.Stage))
            ProgressInterrupt();
    };
    dialog->OkBtnClick();
    // The interrupted stage is the last one reported, so no further stage began after it.
    ASSERT_EQ(stages.last(), QString::fromUtf8(c.Stage));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), int(QDialog::Accepted));
    EXPECT_EQ(StoreDump(), before);
    // The temporary locks are outside the database and a rollback does not bring them back by
    // itself, hence a check of their own.
    EXPECT_EQ(TemporaryLocks(), 10);
    EXPECT_EQ(StoredSystemInfo(OpenFile()), info);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, FastDeleteAbort,
    ::testing::Values(TAbortCase{"all_objects", true, "Grafické objekty"}, TAbortCase{"all_docs", true, "Dokumentace"},
                      TAbortCase{"all_locks", true, "Zámky"}, TAbortCase{"all_databases", true, "Databáze"},
                      TAbortCase{"some_objects", false, "Grafické objekty"},
                      TAbortCase{"some_docs", false, "Dokumentace"}, TAbortCase{"some_locks", false, "Zámky"},
                      TAbortCase{"some_databases", false, "Databáze"}),
    [](const ::testing::TestParamInfo<TAbortCase>& I) { return std::string(I.param.Name); });

class FastDeleteRecalc : public FastDelete, public ::testing::WithParamInterface<bool>
{
};

TEST_P(FastDeleteRecalc, TheSystemInformationIsRecalculatedOnlyWhenTheBoxIsTicked)
{
    const bool ticked = GetParam();
    Fill(90);
    // A row the statistics do not know of yet.
    PutRow(OpenFile(), Row(TGrfIdt::Make(2, 9, 0, 1), 5, 5, 6, 6));
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    dialog->CalcChk->setChecked(ticked);
    Check(*dialog->KindTree, {1});
    Check(*dialog->LevelTree, {3});
    dialog->OkBtnClick();
    EXPECT_EQ(dialog->result(), int(QDialog::Accepted));
    const IGrfFilePtr after = OpenFile();
    ASSERT_TRUE(after->LoadSystemInfo());
    EXPECT_EQ(after->GetSystemInfo()->GetIncludedLevels().contains(9), ticked);
    // The deleted objects are gone from the statistics either way.
    EXPECT_EQ(after->GetSystemInfo()->GetObjCount(1, 3), 0);
    EXPECT_GT(after->GetSystemInfo()->GetObjCount(2, 3), 0);
}

INSTANTIATE_TEST_SUITE_P(Box, FastDeleteRecalc, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& I) { return I.param ? "ticked" : "unticked"; });

TEST_F(FastDelete, SpaceChecksOrUnchecksEverySelectedNodeAndTheLayoutKeepsNoCheckMarks)
{
    Fill(90);
    {
        auto dialog = Open();
        ASSERT_TRUE(dialog);
        TcrTreeView& tree = *dialog->LevelTree;
        tree.setFocus();
        // Two nodes are selected but only one has the focus; the key has to act on both.
        tree.SetSelected(Node(tree, 3), true);
        tree.SetSelected(Node(tree, 7), true);
        tree.SetFocusedNode(Node(tree, 7));
        QTest::keyClick(&tree, Qt::Key_Space);
        EXPECT_EQ(TFastDeleteDlg::CheckedNumbers(tree), (QList<int>{3, 7}));
        QTest::keyClick(&tree, Qt::Key_Space);
        EXPECT_TRUE(TFastDeleteDlg::CheckedNumbers(tree).isEmpty());
        // Checked once more before hiding, so that the empty selection in the second dialog proves
        // the marks were not kept.
        QTest::keyClick(&tree, Qt::Key_Space);
        // Collapsed with the focus on the root, so that no focused child
        // opens it again.
        tree.SetFocusedNode(tree.GetFirst());
        tree.SetExpanded(tree.GetFirst(), false);
        dialog->hide();
    }
    // A second opening in the same test, so Open() skips its check for expanded roots, and the
    // layout saved by the first dialog is still there.
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->LevelTree->Expanded(dialog->LevelTree->GetFirst()));
    EXPECT_TRUE(TFastDeleteDlg::CheckedNumbers(*dialog->LevelTree).isEmpty());
}

} // namespace fastdeletetest

// ---------------------------------------------------------------- a killed run

namespace fastdeletetest {

// Carries the first process's store folder to the second one.
const char* const KilledStoreVariable = "KARBO_FASTDELETE_KILLED_STORE";

class FastDeleteKilled : public FastDelete
{
};

// The second process's part: deletes everything of the store named by the
// environment, says "half" once the objects are gone and waits there to be
// killed. Run only by KilledHalfWayEverythingIsStillThere.
TEST_F(FastDeleteKilled, DISABLED_DeletesUntilKilled)
{
    const QString folder = qEnvironmentVariable(KilledStoreVariable);
    ASSERT_FALSE(folder.isEmpty());
    // The fixture's own database gives way to one of the same name over the folder passed in, so
    // the dialog opened below works on the first process's store.
    ASSERT_TRUE(Store->Session->DatabaseDelete(grftest::Db));
    ASSERT_TRUE(Store->Session->DatabaseCreate(grftest::Db, {folder}));
    auto dialog = Open();
    ASSERT_TRUE(dialog);
    Check(*dialog->KindTree, {-1});
    Check(*dialog->LevelTree, {-1});
    // Runs inside OkBtnClick() when the documentation stage is reported. It never returns from
    // there, so the deletion cannot go on to finish.
    dialog->OnStep = [](const QString& Stage) {
        if (Stage != u("Dokumentace"))
            return;
        std::fputs("half\n", stdout);
        // Output to a pipe is buffered, and without the flush the waiting process might never see
        // the word.
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    dialog->OkBtnClick();
    // Reached only when OkBtnClick() returned, which means the documentation stage was never
    // reported.
    FAIL() << "the run was to be killed half way";
}

TEST_F(FastDeleteKilled, KilledHalfWayEverythingIsStillThere)
{
    Fill();
    const QString before = StoreDump();
    // Establishes that index and table agree before the kill, so the same comparison at the end
    // says something about the kill.
    ASSERT_EQ(SpatialRows(), Rows(grftest::Tbl));

    ASSERT_TRUE(KillHalfWay(u("FastDeleteKilled.DISABLED_DeletesUntilKilled"), {{KilledStoreVariable, Dir.path()}}));

    // SQLite answers "ok" in a single row when it finds the database file intact.
    EXPECT_EQ(Ask(u("PRAGMA integrity_check")), u("ok"));
    EXPECT_EQ(StoreDump(), before);
    EXPECT_EQ(SpatialRows(), Rows(grftest::Tbl));
}

} // namespace fastdeletetest
