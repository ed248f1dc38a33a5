// The archive manager over real store files of the embedded engine: two
// databases, each with an application table, a table of map objects and
// its own archive tables. Blocks become one action per database and one
// undo step; what must not be archived is not; every failure is shown and
// recording goes on.
#include "kernel/server/ArchiveMgr.h"
#include "kernel/base/RotatedRect.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/server/AscIdentity.h"
#include "platform/engine/Engine.h"
#include "support/AscDouble.h"
#include "support/CfgRegRecorder.h"
#include "support/EmptyRegistry.h"
#include "support/EngineSession.h"
#include "support/ShownMessages.h"
#include "support/StoreFile.h"
#include "support/SysAdminDouble.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

namespace archivemgrtest {

using namespace Qt::StringLiterals;

namespace {

// Session, database and table names shared by the tests. Several expectations spell the database
// and table names out again as text, such as "Data:1" or "1|1|Nehody_Hl|1|0", so a change here has
// to be carried into those strings.
const QString Ses = QStringLiteral("Local");
const QString Db = QStringLiteral("Data");
const QString Db2 = QStringLiteral("Other");
const QString AppTbl = QStringLiteral("Nehody_Hl");
const QString GrfTbl = QStringLiteral("Mapa");

// Built once on the first call and kept for the whole run, so the returned reference stays valid
// for every table opened with it. Name holds 40 characters, a limit that the test of the stored
// images fills exactly.
const TidaFields& AppFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    });
    return f;
}
// The index on Id gives the key order in which a difference of two record sets is archived.
const TidaIndices& AppIndices()
{
    static const TidaIndices i =
        MakeIdaIndices({TidaIndex::Make("Id", "Id", "Číslo", true, true, false, false)});
    return i;
}
// The columns of a graphic file that the archive reads of a map object.
const TidaFields& GrfFields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("RectY1", "", idaWord32, 0, fmData, "Mez Y1"),
        TidaField::Make("RectX1", "", idaWord32, 0, fmData, "Mez X1"),
        TidaField::Make("RectY2", "", idaWord32, 0, fmData, "Mez Y2"),
        TidaField::Make("RectX2", "", idaWord32, 0, fmData, "Mez X2"),
    });
    return f;
}
// The key lists Kind, Level, Specif and Number in the order in which ObjChange passes the parts to
// TGrfIdt::Make.
const TidaIndices& GrfIndices()
{
    static const TidaIndices i = MakeIdaIndices(
        {TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo", true, true, false, false)});
    return i;
}

// The server client of these tests: a fixed server time and number, and a
// synchronisation report that is recorded and answered as told.
class TAsc : public karbo::test::TAscDouble
{
public:
    // These values come back in the expectations. AppName and the owner 9 are used again by Images
    // to open the archive, and Id 12 is expected as OriginalServerId in the headers.
    TAsc()
    {
        AppName = QStringLiteral("Karbolinex");
        AppOwner = 9;
        Time = 46100.5;
        Id = 12;
    }
    // Notes each report as "Database:GroupId", for example "Data:1", before answering. An empty
    // Refusal accepts the report; any other text is handed back as the error together with false.
    bool SyncArchiveUpdate(const QString& DatabaseName, uint32_t GroupId, QString& Error) override
    {
        Reports << DatabaseName + u':' + QString::number(GroupId);
        Error = Refusal;
        return Refusal.isEmpty();
    }
    QStringList Reports;
    QString Refusal;
};

// The members stay null until SetUp fills them. Code that takes no manager as an argument, such as
// ArchiveMemoryBegin, depends on this registry being set as Map.
class TRegistry : public TEmptyRegistry
{
public:
    std::shared_ptr<IidaManager> Ida;
    IAscPtr Asc;
    ISysAdminMgrPtr SysAdmin;
    IArchiveMgrPtr Archive;
    std::shared_ptr<IidaManager> GetIda() const override { return Ida; }
    IAscPtr GetAsc() const override { return Asc; }
    ISysAdminMgrPtr GetSysAdmin() const override { return SysAdmin; }
    IArchiveMgrPtr GetArchive() const override { return Archive; }
};

// Reads the store file in the folder directly instead of through the manager, so a test sees what
// has really been written. Each row comes back as one text with its columns joined by "|".
QStringList StoreRows(const QString& Folder, const QString& Sql)
{
    return karbo::test::StoreFileRows(Folder, Sql);
}

// Gives every test two fresh databases in their own temporary folders and an activated manager.
// Table opens tables, DbChange and ObjChange feed changes to the manager, and Acts, DbRows and
// Images read back the headers and records that resulted.
class ArchiveMgrFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to run before any settings object is created, because QSettings applies a new path
        // only to objects made afterwards.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsDir.path());
        Ida = std::make_shared<TidaManager>();
        // A failed ASSERT leaves SetUp at once and the test body is skipped, but TearDown still
        // runs. Ida is therefore assigned before the first check, and TearDown tests the session
        // before using it.
        ASSERT_TRUE(AddEngineSession(*Ida, Ses, QStringLiteral("MaxRAM=64")));
        ASSERT_TRUE(AddEngineSession(*Ida, QStringLiteral("Jiná"), QStringLiteral("MaxRAM=64")));
        Ida->SetDefaultSession(Ses);
        const IidaSessionPtr s = Ida->SessionOpen(Ses);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->DatabaseCreate(Db, {Dir.path()}));
        ASSERT_TRUE(s->DatabaseCreate(Db2, {Dir2.path()}));
        // The second session reaches the first database's store too.
        ASSERT_TRUE(Ida->SessionOpen(QStringLiteral("Jiná"))->DatabaseCreate(Db, {Dir.path()}));
        // Both databases get tables of the same names and structure, so a test can tell them apart
        // only by the database it passes.
        for (const QString& db : {Db, Db2}) {
            ASSERT_TRUE(Ida->TableCreate(Ses, db, AppTbl, QString(), AppFields(), AppIndices(), TidaTableInfo(),
                                         false, QString()));
            ASSERT_TRUE(Ida->TableCreate(Ses, db, GrfTbl, QString(), GrfFields(), GrfIndices(), TidaTableInfo(),
                                         false, QString()));
        }
        // The registry is filled completely and set as Map before Activate, so the manager finds
        // the engine, the server client and the rights when it starts.
        Registry->Ida = Ida;
        Registry->Asc = Asc;
        Registry->SysAdmin = std::make_shared<karbo::test::TSysAdminDouble>(5);
        Registry->Archive = Mgr;
        Map = Registry;
        Mgr->Activate();
        // Collects the size of each batch of records written, in order. It is how a test sees the
        // batches, since the finished table shows just their sum.
        Mgr->OnRecordsAdd = [this](const QString&, int Count) { Adds << Count; };
    }
    void TearDown() override
    {
        // The open tables are released before their databases are deleted from the session, and
        // Map is emptied so that the next test does not start with this one's registry.
        Tables.clear();
        Map.reset();
        if (const IidaSessionPtr s = Ida->SessionOpen(Ses)) {
            s->DatabaseDelete(Db);
            s->DatabaseDelete(Db2);
        }
    }
    // Chooses the structure by name: the map table gets the graphic fields, any other name the
    // application fields, including the table in memory. The handle is also kept in Tables, so a
    // table opened as a mere argument, as in DbChange(Table(Db2, AppTbl), ...), stays open until
    // TearDown.
    IidaTablePtr Table(const QString& Database, const QString& Name, const QString& Session = Ses,
                       TidaTableOpenOptions Options = {})
    {
        const bool grf = Name == GrfTbl;
        IidaTablePtr t = Ida->TableOpen(Session, Database, Name, QString(), grf ? GrfFields() : AppFields(),
                                        grf ? GrfIndices() : AppIndices(), TidaTableInfo(), Options, nullptr, nullptr);
        EXPECT_TRUE(t) << Name.toStdString();
        Tables << t;
        return t;
    }
    // A record of the application table changed from Old to New (empty: none).
    void DbChange(const IidaTablePtr& T, int Id, const QString& Old, const QString& New)
    {
        // Both buffers are filled every time, but one with an empty name is replaced by null
        // below. An empty Old thus means a created record and an empty New a deleted one, so a
        // record with an empty name cannot be expressed here.
        TidaRecordBuffer o(T);
        TidaRecordBuffer n(T);
        o.Set(QStringLiteral("Id"), Id);
        o.Set(QStringLiteral("Name"), Old);
        n.Set(QStringLiteral("Id"), Id);
        n.Set(QStringLiteral("Name"), New);
        // The pointers lead into local buffers and are valid just for this call, so the manager
        // must take what it needs before returning. The identification carries the record's Id as
        // its number.
        Mgr->MemoryDb(T, TGrfIdt::Make(0, 0, 0, Id), Old.isEmpty() ? nullptr : o.Data(),
                      New.isEmpty() ? nullptr : n.Data());
    }
    // A map object of kind 1 with its bounds, created.
    void ObjChange(const IidaTablePtr& T, int Number, const QString& Name, uint32_t Y1 = 1000, uint32_t X1 = 2000,
                   uint32_t Y2 = 1500, uint32_t X2 = 2600)
    {
        // The key parts in the record repeat those of idt: kind 1, level 2 and the given number;
        // Specif is left unset against the 0 in idt. The bounds are whole numbers in thousandths
        // of a map unit, so 1000 stands for the coordinate 1.0.
        TidaRecordBuffer n(T);
        const TGrfIdt idt = TGrfIdt::Make(1, 2, 0, Number);
        n.Set(QStringLiteral("Kind"), 1);
        n.Set(QStringLiteral("Level"), 2);
        n.Set(QStringLiteral("Number"), Number);
        n.Set(QStringLiteral("RectY1"), Y1);
        n.Set(QStringLiteral("RectX1"), X1);
        n.Set(QStringLiteral("RectY2"), Y2);
        n.Set(QStringLiteral("RectX2"), X2);
        // No old record is passed, so the change is archived as a creation.
        Mgr->MemoryObj(T, idt, Name, nullptr, n.Data());
    }
    // The last default column turns the lock into a yes or no: it is 1 when Lock is empty or zero
    // and 0 while the header is locked. "1|A||0" is therefore a locked action A that has no
    // summary yet.
    QStringList Acts(const QString& Folder, const QString& Columns = QStringLiteral("\"GroupId\", \"GroupName\", "
                                                                                   "\"ObjectName\", coalesce(\"Lock\", 0) = 0"))
    {
        return StoreRows(Folder, QStringLiteral("SELECT %1 FROM \"Archive_Act\" ORDER BY \"GroupId\"").arg(Columns));
    }
    // In "1|1|Nehody_Hl|1|0" the action is 1, the record within it 1, the state 1 a creation, and
    // the closing 0 says that the change came from MemoryDb and not from MemoryObj. State 2 is a
    // deletion and 3 an edit.
    QStringList DbRows(const QString& Folder)
    {
        return StoreRows(Folder, QStringLiteral("SELECT \"GroupId\", \"Id\", \"TableName\", \"State\", \"GrfObject\" "
                                                "FROM \"Archive_Db\" ORDER BY \"GroupId\", \"Id\""));
    }

    // The archived changes of the database's action as the engine reads
    // them: "Id|OldRec|NewRec", each image the XML document it carries.
    QStringList Images(const QString& Database, int32_t GroupId)
    {
        // The application name and the owner 9 have to agree with those set in TAsc.
        const IArchiveDbFilePtr recs =
            TArchiveDbFile::Open(Ida->SessionOpen(Ses), Database, cArchiveDbTable, Asc->AppName, 9, false);
        // An archive that cannot be opened gives an empty list, not a failure, so callers check
        // the size before they index into it.
        QStringList images;
        if (recs)
            recs->ReadActionRecs(pmNone, QString(), GroupId, rdForward, [&](const TArchiveDbRec& R) {
                // The document's UTF-8 bytes are carried one per character.
                images << QString::number(R.Id) + u'|' + QString::fromUtf8(AnsiEncode(R.OldRec)) + u'|' +
                              QString::fromUtf8(AnsiEncode(R.NewRec));
            });
        return images;
    }

    // Members are destroyed in reverse order. The folders come first so that they outlive the
    // tables, the manager and the engine whose files lie in them.
    karbo::test::TempDir SettingsDir;
    karbo::test::TempDir Dir;
    karbo::test::TempDir Dir2;
    std::shared_ptr<TidaManager> Ida;
    std::shared_ptr<TAsc> Asc = std::make_shared<TAsc>();
    std::shared_ptr<TRegistry> Registry = std::make_shared<TRegistry>();
    std::shared_ptr<TArchiveMgr> Mgr = std::make_shared<TArchiveMgr>();
    QList<IidaTablePtr> Tables;
    QList<int> Adds;
};

} // namespace

TEST_F(ArchiveMgrFixture, NestedBlocksMakeOneActionWhoseHeaderIsLockedUntilTheOuterEnd)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    Mgr->MemoryBegin(QStringLiteral("A"), {Db}, 0, 0);
    // The upper-case "DATA" names the same database as "Data". Were the names compared exactly,
    // the inner block would count as work on another database.
    Mgr->MemoryBegin(QStringLiteral("B"), {Db.toUpper()}, 0, 0);
    DbChange(app, 1, QString(), QStringLiteral("první"));
    // Ends just the inner block. The action stays open, which the lock in the header and the
    // missing undo step show below.
    Mgr->MemoryEnd();
    // Another connection sees the unfinished action with its lock.
    EXPECT_EQ(Acts(Dir.path()), QStringList{QStringLiteral("1|A||0")});
    EXPECT_FALSE(Mgr->HasUndoStep());
    Mgr->MemoryEnd();
    // The caption comes from the outer block; "B" leaves no trace. The summary "1 zázn." appears
    // and the lock goes only with the outer end.
    EXPECT_EQ(Acts(Dir.path()), QStringList{QStringLiteral("1|A|1 zázn.|1")});
    EXPECT_EQ(DbRows(Dir.path()), QStringList{QStringLiteral("1|1|Nehody_Hl|1|0")});
    ASSERT_EQ(Mgr->Steps().size(), 1);
    // A step holds the caption, the summary and, for each database, the number of the action made
    // there, here action 1 in Data.
    EXPECT_EQ(Mgr->Steps()[0], (TArchiveMemoryStep{QStringLiteral("A"), QStringLiteral("1 zázn."), {{Db, 1}}}));
    EXPECT_TRUE(Mgr->HasUndoStep());
    EXPECT_FALSE(Mgr->HasRedoStep());
    // The step is offered for undo; nothing to repeat yet.
    EXPECT_TRUE(Mgr->CanUndo());
    EXPECT_FALSE(Mgr->CanRedo());
    EXPECT_EQ(Mgr->UndoCaption(), QStringLiteral("A - 1 zázn."));
    EXPECT_TRUE(Mgr->RedoCaption().isEmpty());
    // Two begins and two ends make a single report to the server, since there is one action.
    EXPECT_EQ(Asc->Reports, QStringList{QStringLiteral("Data:1")});

    // A block that changed nothing writes nothing and makes no step.
    Mgr->MemoryBegin(QStringLiteral("nic"), {Db}, 0, 0);
    Mgr->MemoryEnd();
    EXPECT_EQ(Acts(Dir.path()).size(), 1);
    EXPECT_EQ(Mgr->Steps().size(), 1);
}

// One case: how many map objects and records are changed in a block, and the summary that has to
// come of it.
struct TSummaryCase
{
    const char* Name;
    int Objects;
    int Records;
    const char* Summary;
};
// Without this, GoogleTest would print a failing case as raw bytes.
void PrintTo(const TSummaryCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveSummary : public ArchiveMgrFixture, public testing::WithParamInterface<TSummaryCase>
{
};

TEST_P(ArchiveSummary, TheStepAndTheHeaderNameWhatChanged)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    const IidaTablePtr grf = Table(Db, GrfTbl);
    // The objects are changed before the records, all within one block, so the counts of both
    // kinds meet in one summary.
    Mgr->MemoryBegin(QStringLiteral("úprava"), {Db}, 0, 0);
    for (int i = 1; i <= GetParam().Objects; ++i)
        ObjChange(grf, i, QStringLiteral("Most %1").arg(i));
    for (int i = 1; i <= GetParam().Records; ++i)
        DbChange(app, i, QString(), QStringLiteral("r"));
    Mgr->MemoryEnd();
    // Summary is a narrow literal with Czech letters and has to be read as UTF-8 before it is
    // compared.
    const QString summary = QString::fromUtf8(GetParam().Summary);
    ASSERT_EQ(Mgr->Steps().size(), 1);
    EXPECT_EQ(Mgr->Steps()[0].ObjectName, summary);
    // The header repeats the summary and also keeps the two counts by themselves. For three
    // objects and two records the row is "3 obj., 2 zázn.|3|2".
    EXPECT_EQ(Acts(Dir.path(), QStringLiteral("\"ObjectName\", \"GrfCount\", \"DbCount\"")),
              QStringList{summary + QStringLiteral("|%1|%2").arg(GetParam().Objects).arg(GetParam().Records)});
}

// A single object is named, several are counted. Records are counted even when there is just one,
// and they follow the objects after a comma. The case names become part of the test names and so
// have to be plain letters and digits.
INSTANTIATE_TEST_SUITE_P(Counts, ArchiveSummary,
                         testing::Values(TSummaryCase{"OneObject", 1, 0, "Most 1"},
                                         TSummaryCase{"ThreeObjectsTwoRecords", 3, 2, "3 obj., 2 zázn."},
                                         TSummaryCase{"TwoRecords", 0, 2, "2 zázn."},
                                         TSummaryCase{"OneObjectOneRecord", 1, 1, "Most 1, 1 zázn."}),
                         [](const testing::TestParamInfo<TSummaryCase>& i) { return std::string(i.param.Name); });

TEST_F(ArchiveMgrFixture, StepsAreKeptUpToTheMostAndANewOperationDropsTheRedoSteps)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    // One complete operation: N goes into the caption and is also the Id of the created record, so
    // each step can be told by its caption.
    const auto operation = [&](int N) {
        Mgr->MemoryBegin(QStringLiteral("krok %1").arg(N), {Db}, 0, 0);
        DbChange(app, N, QString(), QStringLiteral("r"));
        Mgr->MemoryEnd();
    };
    // The limit starts at 20. The 21st operation pushes out the oldest step, "krok 1", and the
    // list then begins with "krok 2".
    for (int n = 1; n <= 21; ++n)
        operation(n);
    EXPECT_EQ(Mgr->Steps().size(), 20);
    EXPECT_EQ(Mgr->MemoryIndex(), 20);
    EXPECT_EQ(Mgr->Steps().first().Caption, QStringLiteral("krok 2"));

    TArchiveCfg all = Mgr->Cfg();
    // Zero means no limit, so the next operation adds a step without dropping one: 20 becomes 21.
    all.MemoryMaxStep = 0;
    Mgr->SetCfg(all);
    operation(22);
    EXPECT_EQ(Mgr->Steps().size(), 21);

    // Two steps taken back (as a stored configuration leaves them), then a
    // new operation: the two redoable steps go.
    const auto cfg = TMapCfgStorage::Create();
    Mgr->SaveConfiguration(cfg, QStringLiteral("Environment\\Archive"));
    const IXmlDocumentPtr xml = cfg->ReadXml(QStringLiteral("Environment\\Archive"), QStringLiteral("Memory"),
                                             QStringLiteral("Memory"));
    // MemoryIndex counts the steps that are applied. The list runs from "krok 2" to "krok 22", 21
    // steps, so an index of 19 leaves the last two, "krok 21" and "krok 22", to be repeated.
    xml->DocumentElement()->Find(QStringLiteral("MemoryIndex"))->SetValue(19);
    cfg->WriteXml(QStringLiteral("Environment\\Archive"), QStringLiteral("Memory"), xml);
    Mgr->LoadConfiguration(cfg, QStringLiteral("Environment\\Archive"));
    EXPECT_TRUE(Mgr->HasRedoStep());
    // The step offered for redo is the one at position MemoryIndex. Counted from zero, position 19
    // holds "krok 21".
    EXPECT_EQ(Mgr->RedoCaption(), QStringLiteral("krok 21 - 1 zázn."));
    operation(23);
    // The two redoable steps are dropped before the new one is added: 21 - 2 + 1 = 20. The limit
    // of 20 plays no part, as it is still switched off.
    EXPECT_EQ(Mgr->Steps().size(), 20);
    EXPECT_EQ(Mgr->Steps().last().Caption, QStringLiteral("krok 23"));
    EXPECT_FALSE(Mgr->HasRedoStep());
}

TEST_F(ArchiveMgrFixture, ManyRecordsReachTheTableInBatches)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    Mgr->MemoryBegin(QStringLiteral("hromadná úprava"), {Db}, 0, 0);
    // All the changes belong to one block, so the batches come from the number of records and not
    // from separate actions.
    for (int i = 1; i <= 2500; ++i)
        DbChange(app, i, QString(), QStringLiteral("r"));
    Mgr->MemoryEnd();
    // A full batch of 1000 is written while the block is still open; the remaining 500 go out with
    // MemoryEnd. The record numbers run on across the batches from 1 to 2500 without starting
    // again.
    EXPECT_EQ(Adds, (QList<int>{1000, 1000, 500}));
    EXPECT_EQ(StoreRows(Dir.path(), QStringLiteral("SELECT count(*), min(\"Id\"), max(\"Id\") FROM \"Archive_Db\"")),
              QStringList{QStringLiteral("2500|1|2500")});
}

TEST_F(ArchiveMgrFixture, ADifferenceOfTwoSetsArchivesWhatWasDeletedEditedAndCreated)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    std::vector<std::unique_ptr<TidaRecordBuffer>> bufs;
    // Keeps the buffers alive until the end of the test and returns a pointer to the record's
    // data. Each buffer is held by its own pointer, so growth of the vector does not move the
    // records already handed out.
    const auto rec = [&](int Id, const QString& Name) {
        bufs.push_back(std::make_unique<TidaRecordBuffer>(app));
        bufs.back()->Set(QStringLiteral("Id"), Id);
        bufs.back()->Set(QStringLiteral("Name"), Name);
        return static_cast<const void*>(bufs.back()->Data());
    };
    // Given out of key order: the archive sorts them. Record 2 differs only
    // in case, which the primary index does not tell apart.
    const QList<const void*> olds = {rec(3, u"tři"_s), rec(1, u"jedna"_s), rec(2, u"dva"_s)};
    // Compared by Id, record 1 is found only among the old ones (deleted), 3 in both with another
    // name (edited) and 4 only among the new ones (created). Record 2 is in both as "dva" and
    // "DVA" and leaves nothing in the archive.
    const QList<const void*> news = {rec(4, u"čtyři"_s), rec(2, u"DVA"_s), rec(3, u"třetí"_s)};
    ArchiveMemoryBegin(QStringLiteral("úprava sady"), {Db});
    // The identification belongs to the whole difference: its number 7 is written with each of the
    // three records, whatever their own Id.
    ArchiveMemoryDbArray(app, TGrfIdt::Make(1, 2, 0, 7), olds, news);
    ArchiveMemoryEnd();
    // The rows follow the key order 1, 3, 4 and not the order of the lists: the deletion comes
    // first, then the edit, then the creation.
    EXPECT_EQ(StoreRows(Dir.path(), QStringLiteral("SELECT \"Id\", \"State\", \"Number\" FROM \"Archive_Db\" "
                                                   "ORDER BY \"Id\"")),
              (QStringList{u"1|2|7"_s, u"2|3|7"_s, u"3|1|7"_s}));
    // The images: the old record 1, the edited record 3 before and after.
    const QStringList images = Images(Db, 1);
    ASSERT_EQ(images.size(), 3);
    // A deleted record has no new image, so its text ends with the separator. A created one has no
    // old image and therefore starts with "3||".
    EXPECT_TRUE(images[0].contains(u">jedna<"_s) && images[0].endsWith(u'|')) << images[0].toStdString();
    EXPECT_TRUE(images[1].contains(u">tři<"_s) && images[1].contains(u">třetí<"_s)) << images[1].toStdString();
    EXPECT_TRUE(images[2].startsWith(u"3||"_s) && images[2].contains(u">čtyři<"_s)) << images[2].toStdString();
    // Records carry their captions.
    EXPECT_TRUE(images[0].contains(u"caption=\"Název\""_s)) << images[0].toStdString();
}

// The archive writes a record's images as the bytes of their documents:
// the store holds the very bytes of the texts the table gives of them.
TEST_F(ArchiveMgrFixture, TheStoredImagesAreTheBytesOfTheTablesTexts)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    std::vector<std::unique_ptr<TidaRecordBuffer>> bufs;
    const auto rec = [&](int Id, const QString& Name) {
        bufs.push_back(std::make_unique<TidaRecordBuffer>(app));
        bufs.back()->Set(QStringLiteral("Id"), Id);
        bufs.back()->Set(QStringLiteral("Name"), Name);
        return static_cast<const void*>(bufs.back()->Data());
    };
    // A creation with characters that XML has to escape, an edit with signs outside Latin-1, a
    // deletion, and an edit that fills the name. The 40 letters "ř" take 80 bytes in UTF-8 and the
    // 40 letters "x" take 40, so a length counted in characters would cut the first one short.
    const std::pair<const void*, const void*> changes[] = {
        {nullptr, rec(1, u"Žďár nad Sázavou & \"Ořechov\" <1>"_s)},
        {rec(2, u"dva"_s), rec(2, u"dvě stě € ‰"_s)},
        {rec(3, u"tři"_s), nullptr},
        {rec(4, QString(40, u'ř')), rec(4, QString(40, u'x'))},
    };
    ArchiveMemoryBegin(QStringLiteral("úprava"), {Db});
    for (const auto& [before, after] : changes)
        ArchiveMemoryDb(app, TGrfIdt(), before, after);
    ArchiveMemoryEnd();
    QStringList expected;
    int id = 0;
    // The expected texts are asked of the table itself, with the same pair of records and in the
    // same order, so the counter agrees with the numbers the archive gives to its records.
    for (const auto& [before, after] : changes) {
        QString oldText, newText;
        app->RecordsToXMLText(before, after, true, true, oldText, newText);
        // Bytes are compared as hexadecimal text. SQLite's hex() writes capitals, hence toUpper.
        // It also gives an empty text for NULL, which agrees with the empty image of a missing
        // record.
        expected << QString::number(++id) + u'|' + QString::fromLatin1(oldText.toUtf8().toHex().toUpper()) + u'|' +
                        QString::fromLatin1(newText.toUtf8().toHex().toUpper());
    }
    EXPECT_EQ(StoreRows(Dir.path(), QStringLiteral("SELECT \"Id\", hex(\"OldRec\"), hex(\"NewRec\") FROM "
                                                   "\"Archive_Db\" ORDER BY \"Id\"")),
              expected);
}

TEST_F(ArchiveMgrFixture, BackToTheMarkDropsTheChangesSinceIt)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    // A mark before the first change: the header goes as well.
    Mgr->MemoryBegin(QStringLiteral("skupiny"), {Db}, 0, 0);
    // Nothing has been changed yet, so the mark stands before the header was written.
    Mgr->MemoryMark();
    DbChange(app, 1, QString(), QStringLiteral("a"));
    // Going back does not end the block. The changes below are still recorded, under action number
    // 1 again.
    Mgr->MemoryBackToMark();
    EXPECT_TRUE(Acts(Dir.path()).isEmpty());
    EXPECT_TRUE(DbRows(Dir.path()).isEmpty());
    // A mark after two changes: only the later ones go.
    DbChange(app, 2, QString(), QStringLiteral("b"));
    DbChange(app, 3, QString(), QStringLiteral("c"));
    // Records 1 and 2 of the action, "b" and "c", stand before this mark.
    Mgr->MemoryMark();
    DbChange(app, 4, QString(), QStringLiteral("d"));
    DbChange(app, 5, QString(), QStringLiteral("e"));
    Mgr->MemoryBackToMark();
    // "d" and "e" had been the third and fourth change. Their numbers are free again, so this
    // record gets 3 and the numbering has no gap.
    DbChange(app, 6, QString(), QStringLiteral("šestý"));
    Mgr->MemoryEnd();
    ASSERT_EQ(Acts(Dir.path()).size(), 1);
    const QStringList images = Images(Db, 1);
    ASSERT_EQ(images.size(), 3);
    EXPECT_TRUE(images[0].startsWith(u"1||"_s) && images[0].contains(u">b<"_s)) << images[0].toStdString();
    EXPECT_TRUE(images[1].startsWith(u"2||"_s) && images[1].contains(u">c<"_s)) << images[1].toStdString();
    EXPECT_TRUE(images[2].startsWith(u"3||"_s) && images[2].contains(u">šestý<"_s)) << images[2].toStdString();
    // The summary counts what remained, not the six changes that were made.
    EXPECT_EQ(Mgr->Steps().last().ObjectName, QStringLiteral("3 zázn."));
}

TEST_F(ArchiveMgrFixture, TablesInMemoryOtherSessionsAndChangesOutsideABlockAreNotArchived)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    // No block is open here, so the change is passed over without an error.
    DbChange(app, 1, QString(), QStringLiteral("mimo blok"));
    const IidaTablePtr memory = Table(Db, QStringLiteral("<Pomocná>"), Ses, {ooInMemory, ooCanCreate, ooTemporary});
    const IidaTablePtr other = Table(Db, AppTbl, QStringLiteral("Jiná"));
    // The block covers Data alone. Each change below fails a different condition: its table is in
    // memory, in another session or in another database.
    Mgr->MemoryBegin(QStringLiteral("blok"), {Db}, 0, 0);
    DbChange(memory, 2, QString(), QStringLiteral("v paměti"));
    DbChange(other, 3, QString(), QStringLiteral("jiná relace"));
    // A database without a block is not archived either.
    DbChange(Table(Db2, AppTbl), 4, QString(), QStringLiteral("jiná databáze"));
    Mgr->MemoryEnd();
    // The archive tables are created with the first change that is really archived. Counting them
    // in sqlite_master therefore proves more than empty tables would.
    EXPECT_EQ(StoreRows(Dir.path(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'Archive%'")),
              QStringList{u"0"_s});
    EXPECT_TRUE(Mgr->Steps().isEmpty());
    EXPECT_TRUE(Asc->Reports.isEmpty());
}

TEST_F(ArchiveMgrFixture, ABlockOverTwoDatabasesMakesAnActionInEachAndOneStep)
{
    const IidaTablePtr grf = Table(Db, GrfTbl);
    const IidaTablePtr app2 = Table(Db2, AppTbl);
    // The databases are given as Other, then Data. The same order returns below in the databases
    // of the step and in the reports.
    Mgr->MemoryBegin(QStringLiteral("přesun"), {Db2, Db}, 33, 0);
    ObjChange(grf, 1, QStringLiteral("Most"), 1000, 2000, 1500, 2600);
    ObjChange(grf, 2, QStringLiteral("Lávka"), 900, 2100, 1400, 2700);
    // Widens the bounds of the action but does not count as a changed object: GrfCount stays 2,
    // and the name "jiné" does not enter the summary. The coordinates are in map units, so 0.5 and
    // 1.0 become 500 and 1000 in the header.
    Mgr->MemoryObjInfo(Db, QStringLiteral("jiné"), TMapRectF{TMapCoordF{0.5, 1.0}, TMapCoordF{0.8, 1.25}, 0});
    // A turned rectangle has no bounds to add.
    Mgr->MemoryObjInfo(Db, QString(), TMapRectF{TMapCoordF{0, 0}, TMapCoordF{9, 9}, 0.5f});
    // The street stays 4711 in the header; the 0 that follows does not overwrite it.
    Mgr->MemoryStreet(Db, 4711);
    Mgr->MemoryStreet(Db, 0);
    DbChange(app2, 1, QString(), QStringLiteral("nové"));
    Mgr->MemoryEnd();

    // The original number and the update time cannot be foretold, so the query only asks whether
    // they are present. The other columns are compared by value.
    const QString columns = QStringLiteral(
        "\"GroupId\", \"User\", \"GrfTableName\", \"ObjectName\", \"Street\", \"RectY1\", \"RectX1\", \"RectY2\", "
        "\"RectX2\", \"GrfCount\", \"DbCount\", \"DeviceId\", \"OriginalServerId\", \"OriginalId\" > 0, "
        "\"UpdateTime\" IS NOT NULL");
    const QString device = WorkstationId(ClientIdentity().MachineId);
    // The bounds are the union of three rectangles: Y1 is the least of 1000, 900 and 500, X1 of
    // 2000, 2100 and 1000, Y2 the greatest of 1500, 1400 and 800, X2 of 2600, 2700 and 1250. The
    // summary describes the whole step, so it also names the record changed in the other database,
    // while the counts 2 and 0 belong to this one.
    EXPECT_EQ(Acts(Dir.path(), columns),
              QStringList{u"1|33|Mapa|2 obj., 1 zázn.|4711|500|1000|1500|2700|2|0|"_s + device + u"|12|1|1"_s});
    // The same summary, but the counts are 0 and 1. There was no map object here, so the bounds
    // and the street stay zero.
    EXPECT_EQ(Acts(Dir2.path(), columns),
              QStringList{u"1|33|Nehody|2 obj., 1 zázn.|0|0|0|0|0|0|1|"_s + device + u"|12|1|1"_s});
    ASSERT_EQ(Mgr->Steps().size(), 1);
    EXPECT_EQ(Mgr->Steps()[0].Db, (QList<TArchiveMemoryDb>{{Db2, 1}, {Db, 1}}));
    EXPECT_EQ(DbRows(Dir.path()), (QStringList{u"1|1|Mapa|1|1"_s, u"1|2|Mapa|1|1"_s}));
    EXPECT_EQ(Asc->Reports, (QStringList{u"Other:1"_s, u"Data:1"_s}));
    // Two actions of one server never share their original number.
    const QStringList originals =
        Acts(Dir.path(), u"\"OriginalId\""_s) + Acts(Dir2.path(), u"\"OriginalId\""_s);
    EXPECT_NE(originals[0], originals[1]);
}

TEST_F(ArchiveMgrFixture, TheOpenStepGivesTheBoundsOfTheObjectsItChangedInEachDatabase)
{
    const IidaTablePtr grf = Table(Db, GrfTbl);
    const IidaTablePtr app2 = Table(Db2, AppTbl);
    Mgr->MemoryBegin(QStringLiteral("import"), {Db2, Db}, 33, 0);
    // A block that has changed no object yet gives a null rectangle, not one at the origin that a
    // later union would take in.
    EXPECT_TRUE(RectFIsNull(Mgr->MemoryRect(Db)));
    ObjChange(grf, 1, QStringLiteral("Most"), 1000, 2000, 1500, 2600);
    ObjChange(grf, 2, QStringLiteral("Lávka"), 900, 2100, 1400, 2700);
    const TMapRectF r = Mgr->MemoryRect(Db);
    // The result is the union of both objects in map units: the least Y1, 900, is returned as 0.9
    // and the greatest X2, 2700, as 2.7.
    EXPECT_DOUBLE_EQ(r.P1.Y, 0.9);
    EXPECT_DOUBLE_EQ(r.P1.X, 2.0);
    EXPECT_DOUBLE_EQ(r.P2.Y, 1.5);
    EXPECT_DOUBLE_EQ(r.P2.X, 2.7);
    // Records of a database that are no map objects have no bounds.
    DbChange(app2, 1, QString(), QStringLiteral("nové"));
    EXPECT_TRUE(RectFIsNull(Mgr->MemoryRect(Db2)));
    Mgr->MemoryEnd();
    // No step is open any more.
    EXPECT_TRUE(RectFIsNull(Mgr->MemoryRect(Db)));
}

// One wrong use of the manager: the call that provokes it and the beginning of the message that
// must be shown.
struct TErrorCase
{
    const char* Name;
    std::function<void(TArchiveMgr&, const IidaTablePtr&)> Run;
    const char* Message;
};
void PrintTo(const TErrorCase& c, std::ostream* os) { *os << c.Name; }

class ArchiveErrors : public ArchiveMgrFixture, public testing::WithParamInterface<TErrorCase>
{
};

TEST_P(ArchiveErrors, EachFailureIsShownAndNothingRaises)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    // Has to exist before the call, so that the messages are collected in Texts.
    TShownMessages shown;
    GetParam().Run(*Mgr, app);
    ASSERT_FALSE(shown.Texts.isEmpty());
    // Compares the beginning alone, because details may follow the fixed text.
    EXPECT_TRUE(shown.Texts.first().startsWith(QString::fromUtf8(GetParam().Message)))
        << shown.Texts.first().toStdString();
}

// Where a case needs a record but no table, T.get() merely supplies a pointer that is not null. It
// leads to no record data, so the missing table has to be noticed before the record is read.
const TErrorCase ErrorCases[] = {
    {"UnnamedAction", [](TArchiveMgr& M, const IidaTablePtr&) { M.MemoryBegin(QString(), {Db}, 0, 0); },
     "MemoryBegin: Nepojmenovaná akce!"},
    {"UnnamedDatabase", [](TArchiveMgr& M, const IidaTablePtr&) { M.MemoryBegin(u"a"_s, {}, 0, 0); },
     "MemoryBegin: Nepojmenovaná databáze!"},
    {"EndWithoutBegin", [](TArchiveMgr& M, const IidaTablePtr&) { M.MemoryEnd(); },
     "Voláno MemoryEnd bez MemoryBegin"},
    {"ObjectWithoutRecords",
     [](TArchiveMgr& M, const IidaTablePtr& T) { M.MemoryObj(T, TGrfIdt(), QString(), nullptr, nullptr); },
     "MemoryObj: Musí být zadán alespoň jeden objekt!"},
    {"ObjectOfNoTable",
     [](TArchiveMgr& M, const IidaTablePtr& T) { M.MemoryObj(nullptr, TGrfIdt(), QString(), T.get(), nullptr); },
     "MemoryObj: Table musí být IIdaTable!"},
    {"RecordWithoutRecords", [](TArchiveMgr& M, const IidaTablePtr& T) { M.MemoryDb(T, TGrfIdt(), nullptr, nullptr); },
     "MemoryDb: Musí být zadán alespoň jeden záznam!"},
    {"RecordOfNoTable", [](TArchiveMgr& M, const IidaTablePtr& T) { M.MemoryDb(nullptr, TGrfIdt(), T.get(), nullptr); },
     "MemoryDb: Table musí být IIdaTable!"},
    {"OpenBlockAtDeactivation",
     [](TArchiveMgr& M, const IidaTablePtr&) {
         // Both blocks are left open on purpose. The message lists their captions from the
         // outermost inwards.
         M.MemoryBegin(u"vnější"_s, {Db}, 0, 0);
         M.MemoryBegin(u"vnitřní"_s, {Db}, 0, 0);
         M.Deactivate();
     },
     "Archive: V zásobníku akcí zůstala neukončené akce:<br>vnější, vnitřní"},
};
INSTANTIATE_TEST_SUITE_P(Texts, ArchiveErrors, testing::ValuesIn(ErrorCases),
                         [](const testing::TestParamInfo<TErrorCase>& i) { return std::string(i.param.Name); });

TEST_F(ArchiveMgrFixture, AFailedWriteOfRecordsIsShownWithTheTableAndRecordingGoesOn)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    // The archive's tables exist; the store refuses records of action 1.
    Mgr->MemoryBegin(QStringLiteral("založení"), {Db}, 0, 0);
    // This first action makes the archive tables. The trigger below needs Archive_Db to exist.
    DbChange(app, 1, QString(), QStringLiteral("a"));
    Mgr->MemoryEnd();
    // The trigger lets the insert fail for action 2 alone, so action 3 can show that recording
    // continues.
    karbo::test::StoreFileExec(Dir.path(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"Archive_Db\" WHEN "
                                                          "NEW.\"GroupId\" = 2 BEGIN SELECT RAISE(ABORT, 'odmítnuto'); "
                                                          "END"));
    TShownMessages shown;
    Mgr->MemoryBegin(QStringLiteral("úprava"), {Db}, 0, 0);
    DbChange(app, 1, QStringLiteral("a"), QStringLiteral("b"));
    Mgr->MemoryEnd();
    // One failed batch gives one message. The single record waits in memory until the block ends,
    // which is why the message names MemoryEnd.
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].startsWith(u"MemoryEnd: Chyba při zápisu záznamů v souboru Archive_Db - "_s))
        << shown.Texts[0].toStdString();
    // The header was finished all the same, and the next operation records.
    EXPECT_EQ(Acts(Dir.path()), (QStringList{u"1|založení|1 zázn.|1"_s, u"2|úprava|1 zázn.|1"_s}));
    Mgr->MemoryBegin(QStringLiteral("další"), {Db}, 0, 0);
    DbChange(app, 1, QStringLiteral("b"), QStringLiteral("c"));
    Mgr->MemoryEnd();
    // Records exist for actions 1 and 3. The step of action 2 is kept although its record was
    // refused, which makes three steps.
    EXPECT_EQ(DbRows(Dir.path()).size(), 2);
    EXPECT_EQ(Mgr->Steps().size(), 3);
}

TEST_F(ArchiveMgrFixture, ARefusedSynchronisationReportIsShown)
{
    Asc->Refusal = QStringLiteral("server nedostupný");
    TShownMessages shown;
    Mgr->MemoryBegin(QStringLiteral("úprava"), {Db}, 0, 0);
    DbChange(Table(Db, AppTbl), 1, QString(), QStringLiteral("a"));
    Mgr->MemoryEnd();
    // The action is written and reported first; a refusal is shown afterwards, under the heading
    // of the synchronisation.
    EXPECT_EQ(Asc->Reports, QStringList{u"Data:1"_s});
    EXPECT_EQ(shown.Texts, QStringList{u"<b>Synchronizace</b><br>server nedostupný"_s});
}

TEST_F(ArchiveMgrFixture, TheStepsConfigurationPageAndRightsAreTheManagers)
{
    const IidaTablePtr app = Table(Db, AppTbl);
    for (int n = 1; n <= 3; ++n) {
        // The block ends when it goes out of scope at the end of each pass, so the three passes
        // make three steps. The second one works in the other database.
        TArchiveMemoryBlock block(QStringLiteral("krok %1").arg(n), {n == 2 ? Db2 : Db});
        DbChange(n == 2 ? Table(Db2, AppTbl) : app, n, QString(), QStringLiteral("r"));
    }
    TArchiveCfg cfg = Mgr->Cfg();
    cfg.MemoryMaxStep = 7;
    Mgr->SetCfg(cfg);
    const auto store = TMapCfgStorage::Create();
    Mgr->SaveConfiguration(store, QStringLiteral("Environment\\Archive"));

    // A second manager that is never activated: the steps and settings have to come from the
    // stored configuration alone.
    TArchiveMgr loaded;
    loaded.LoadConfiguration(store, QStringLiteral("Environment\\Archive"));
    EXPECT_EQ(loaded.Steps(), Mgr->Steps());
    EXPECT_EQ(loaded.MemoryIndex(), 3);
    EXPECT_EQ(loaded.Cfg().MemoryMaxStep, 7);
    // Actions are numbered separately in each database, so the second step refers to action 1 of
    // Other.
    EXPECT_EQ(loaded.Steps()[1].Db, (QList<TArchiveMemoryDb>{{Db2, 1}}));

    // A stored index beyond the steps is brought within them.
    const IXmlDocumentPtr xml = store->ReadXml(u"Environment\\Archive"_s, u"Memory"_s, u"Memory"_s);
    // With three steps, 9 would point past the end of the list. It is lowered to 3, which means
    // that all steps are applied.
    xml->DocumentElement()->Find(QStringLiteral("MemoryIndex"))->SetValue(9);
    store->WriteXml(u"Environment\\Archive"_s, u"Memory"_s, xml);
    loaded.LoadConfiguration(store, QStringLiteral("Environment\\Archive"));
    EXPECT_EQ(loaded.MemoryIndex(), 3);

    // Not remembered after switching off: the steps are not read back.
    cfg.MemorySave = false;
    Mgr->SetCfg(cfg);
    // A new store, so that no steps from the earlier save can be read by mistake.
    const auto fresh = TMapCfgStorage::Create();
    Mgr->SaveConfiguration(fresh, QStringLiteral("Environment\\Archive"));
    TArchiveMgr notSaved;
    notSaved.LoadConfiguration(fresh, QStringLiteral("Environment\\Archive"));
    EXPECT_TRUE(notSaved.Steps().isEmpty());
    EXPECT_FALSE(notSaved.Cfg().MemorySave);

    // The recorder keeps the registered page. Its caption is the last part of the path, "Krok
    // zpět" out of "Prostředí\Krok zpět".
    const auto reg = std::make_shared<TCfgRegRecorder>();
    Mgr->RegisterConfiguration(reg, u"Environment\\Archive"_s, u"Prostředí\\Krok zpět"_s);
    const TRegisterFrame* page = reg->Find(u"Environment\\Archive"_s);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Caption, QStringLiteral("Krok zpět"));
    // The page lists true for MemorySave and 20 for the number of steps although the manager now
    // holds false and 7, so these are the initial values and not the current ones.
    EXPECT_EQ(RecordPage(*page),
              (QStringList{u"Check 0,0 | MemoryUse | Umožnit krok zpět | Umožnit UNDO - obnovu grafických i "
                           "databázových změn provedených aktivním uživatelem | true"_s,
                           u"Check 1,0 | MemorySave | Pamatovat po vypnutí | Pamatovat kroky UNDO i po vypnutí "
                           "aplikace | true"_s,
                           u"Numeric 2,0 | MemoryMaxStep | Max. počet kroků | 0 - neomezeno | 0..1000 | step 1 | w80 "
                           "| [] | 20"_s}));

    // Writes each right on one line as path, description and group number, which lets the whole
    // registration be compared at once, including its order.
    struct TRights : IRightsReg
    {
        QStringList Lines;
        void RegisterRight(const QStringList& Name, TSystemGroup Group, const QStringList& Description) override
        {
            Lines << Name.join(u'\\') + u'=' + Description.join(u'\\') + u'=' + QString::number(Group);
        }
    };
    const auto rights = std::make_shared<TRights>();
    Mgr->RegisterRights(rights);
    EXPECT_EQ(rights->Lines, (QStringList{u"Tools\\DbArchive\\Show=Nástroje\\Archiv změn\\Prohlížet=1"_s,
                                          u"Tools\\DbArchive\\Edit=Nástroje\\Archiv změn\\Upravovat=2"_s,
                                          u"Tools\\DbArchive\\Restore=Nástroje\\Archiv změn\\Obnovovat=2"_s,
                                          u"Tools\\DbArchive\\Admin=Nástroje\\Archiv změn\\Spravovat=2"_s}));
}

} // namespace archivemgrtest
