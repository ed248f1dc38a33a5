// The traffic-intensity import over a real store with a generated network:
// both file forms, sections stored the other way round, missing sections and
// lines that cannot be converted, the node intensities compared with what
// SQL computes beside the engine, and the runs that must leave every stored
// intensity as it was (an unreadable file, an interruption, a failure of the
// store). Then the wizard's checks of its column numbers and its options.
#include "PolImportWorld.h"

#include "accidents/data/RedNetDefs.h"
#include "accidents/import/ImportIntenzity.h"
#include "accidents/import/ImportIntenzityDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/ida/IdaNxDriver.h"
#include "AddressSpaceLimit.h"
#include "support/DamagedInput.h"
#include "support/StoreFile.h"

#include <QThread>

#include <functional>

#include <sys/stat.h>

namespace importintenzitytest {

using namespace polimport_world;

// InfoLines picks the progress lines by this prefix and cuts it off. The blank at its end belongs
// to it, so the texts the tests compare begin with their first letter.
const QString iconInfo = u("<icon=40> ");

// The accident application's tables of the nodes (level 1) and sections
// (level 2).
class TNetApp : public TAccidentApp
{
public:
    // Open gives TDaradDbFile the same suffix, version, record size and definitions for each
    // level. A change made in one place has to be made in the other too, or the tests would read
    // the tables by another description than the application's.
    TNetApp()
    {
        RegisterDatabase(1, cUzelSuffix, cUzelVersion, cUzelRecordSize, tUzelDef::UzelFieldDef(),
                         tUzelDef::UzelIndexDef(), tUzelDef::UzelWizardDef(), QString());
        RegisterDatabase(2, cUsekSuffix, cUsekVersion, cUsekRecordSize, tUsekDef::UsekFieldDef(),
                         tUsekDef::UsekIndexDef(), tUsekDef::UsekWizardDef(), QString());
    }
};

// A run with hooks: the user's interruption after some lines or in a node
// pass, the store made full after some lines.
class TScripted : public TImportIntenzity
{
public:
    int Lines = 0;
    // Counted in lines already handled. Lines is at least 1 when it is compared, so 0, here and in
    // FillAfter, means that the hook does not fire.
    int InterruptAfter = 0;
    int FillAfter = 0;
    bool InterruptInNodePass = false;

protected:
    void ImportLine(int Line, const QByteArray& Bytes) override
    {
        // The line is handled first and counted afterwards, so a hook set to 2 acts when the
        // second line has been through the import. The comparison is for equality, so each hook
        // fires at one line only.
        TImportIntenzity::ImportLine(Line, Bytes);
        ++Lines;
        if (Lines == InterruptAfter)
            ProgressInterrupt();
        if (Lines == FillAfter) {
            // The size limit is set on the engine's database, reached through the sections' open
            // table, and not on this run. It therefore has to be set back by the test:
            // LeavesEveryStoredIntensity does so before it reads the rows again.
            const IidaTablePtr t = std::dynamic_pointer_cast<IidaTable>(FUsek->GetDataSource());
            dynamic_cast<TidaNexusDatabase*>(t->GetDatabase().get())->GetEngineDatabase().SetMaxSize(1);
        }
    }
    void SumNodes(bool Forward) override
    {
        TImportIntenzity::SumNodes(Forward);
        // The pass itself has run by now, so the interruption comes when node sums have already
        // been worked out and the run has to give them up.
        if (InterruptInNodePass && !Forward)
            ProgressInterrupt();
    }
};

// The common ground of the tests. MakeNetwork stores sections and nodes with known values, Run
// takes a file through the import, and Section, Node and StoredNodeSums open the tables anew and
// read what is stored. SqlNodeSums goes round the engine to the store file itself, and Dump and
// Stamping show whether anything changed.
class Intensity : public PolImportWorld
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, as the next line reaches through Layers.
        PolImportWorld::SetUp();
        Layers->Grf->App = std::make_shared<TNetApp>();
    }
    // Level 1 opens the nodes, any other value the sections. When the table cannot be opened, the
    // test is marked as failed and the result is null, which MakeNetwork, Section and Node check.
    // The caller closes the file.
    IDaradDbFilePtr Open(uint16_t Level)
    {
        TIdaError error;
        const bool nodes = Level == 1;
        const IDbFilePtr f = TDaradDbFile::Open(
            Db, Table(), Table() + (nodes ? cUzelSuffix : cUsekSuffix), QString(),
            nodes ? tUzelDef::UzelFieldDef() : tUsekDef::UsekFieldDef(),
            nodes ? tUzelDef::UzelIndexDef() : tUsekDef::UsekIndexDef(),
            nodes ? tUzelDef::UzelWizardDef() : tUsekDef::UsekWizardDef(), nodes ? cUzelVersion : cUsekVersion,
            nodes ? cUzelRecordSize : cUsekRecordSize, true, error);
        // EXPECT and not ASSERT, because ASSERT returns without a value and can stand only in a
        // function returning void.
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return std::dynamic_pointer_cast<IDaradDbFile>(f);
    }
    QString Table() const { return Layers->Grf->ActiveTable; }
    // Sections (Red1, Red2) numbered from 1, and the nodes 1 to Nodes, the
    // sections' counts and texts given stored values to be kept or replaced.
    void MakeNetwork(const QList<QPair<int, int>>& Sections, int Nodes)
    {
        // The rows are written while the map has no archive; the last line gives it back, so the
        // import itself runs with the archive in place.
        Map->SetArchive(nullptr);
        const IDaradDbFilePtr usek = Open(2);
        ASSERT_TRUE(usek);
        int n = 0;
        for (const auto& [a, b] : Sections) {
            TUsekRec r;
            // The number is raised before use, so the first section gets 1. The leading 2, 2 goes
            // with the sections' level, as 1, 1 does with the nodes below.
            r.Idt = TGrfIdt::Make(2, 2, 0, ++n);
            r.Red1 = a;
            r.Red2 = b;
            // The stored values differ from what the test files give, so a test can tell a kept
            // value from a replaced one: the length stays 999 unless a line writes it, a forward
            // count stays 7 and a backward one 8.
            r.Ulice = u("stará");
            r.Length = 999;
            r.Comment = u("poznámka úseku");
            for (int t = 0; t < IntenzitaTypeCount; ++t) {
                r.Tam.Values[t] = 7;
                r.Zpet.Values[t] = 8;
            }
            TidaRecordBuffer buf(usek->GetDataSource());
            ASSERT_TRUE(WriteRow(tUsekDef::UsekFieldDef(), r, buf.Data()));
            ASSERT_TRUE(usek->Write(buf.Data())) << usek->GetLastErrorStr().toStdString();
        }
        usek->Close();
        const IDaradDbFilePtr uzel = Open(1);
        ASSERT_TRUE(uzel);
        for (int i = 1; i <= Nodes; ++i) {
            TUzelRec r;
            r.Idt = TGrfIdt::Make(1, 1, 0, i);
            // The node's number is its place in the loop, so the pair {1, 2} joins the first two
            // nodes. For a section's end to have a node, its number must lie between 1 and Nodes.
            r.Red = i;
            r.Comment = u("poznámka uzlu");
            // Only the total is given a value. A node that no section enters must lose this 5 when
            // the sums are written.
            r.Intenzit.Values[iVoz] = 5;
            TidaRecordBuffer buf(uzel->GetDataSource());
            ASSERT_TRUE(WriteRow(tUzelDef::UzelFieldDef(), r, buf.Data()));
            ASSERT_TRUE(uzel->Write(buf.Data())) << uzel->GetLastErrorStr().toStdString();
        }
        uzel->Close();
        Map->SetArchive(Archive);
    }
    // Reads the row from a newly opened table, so it shows what the run stored. The tests ask for
    // a section in its stored order, Red1 first. If the table does not open, a default record
    // comes back.
    TUsekRec Section(int A, int B)
    {
        const IDaradDbFilePtr f = Open(2);
        const TUsekRec r = f ? f->Usek(A, B) : TUsekRec();
        if (f)
            f->Close();
        return r;
    }
    TUzelRec Node(int Red)
    {
        const IDaradDbFilePtr f = Open(1);
        TUzelRec r;
        if (!f)
            return r;
        // The lookup by number serves only to learn the Idt; the values come from the whole row
        // read by it. If that read fails, the record returned keeps its defaults.
        const TGrfIdt idt = f->Uzel(Red).Idt;
        TidaRecordBuffer buf(f->GetDataSource());
        if (f->Read(idt, buf.Data(), true))
            ReadRow(tUzelDef::UzelFieldDef(), buf.Data(), r);
        f->Close();
        return r;
    }
    std::shared_ptr<TScripted> Run(const QString& File, const std::function<void(TScripted&)>& Setup = {})
    {
        auto c = std::make_shared<TScripted>();
        c->SetSourceFileName(File);
        // The options and hooks have to be set before PerformProcessing, which does the whole run.
        // An empty Setup is skipped, as calling an empty std::function throws.
        if (Setup)
            Setup(*c);
        c->PerformProcessing(pmProgress);
        // The controller is handed back after the run so that the test can still ask it for
        // Completed and Counts.
        return c;
    }
    QStringList InfoLines() const
    {
        QStringList out;
        for (const QString& l : Progress->Lines)
            if (l.startsWith(iconInfo))
                out << l.mid(iconInfo.size());
        return out;
    }
    // The node totals as SQL computes them beside the engine: what enters
    // each node forward and backward, per count column.
    QStringList SqlNodeSums()
    {
        QStringList out;
        const QString usek = Table() + cUsekSuffix;
        const QString uzel = Table() + cUzelSuffix;
        sqlite3* db = nullptr;
        // The store file is opened by SQLite directly and for reading only, so these sums do not
        // depend on the engine's own reading or adding.
        const QByteArray path = QDir(World.DatabaseDir(Db)).filePath(EngineStoreFileName).toUtf8();
        EXPECT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        QString sql = u("SELECT n.\"Red\"");
        // A section gives its forward count (suffix 1) to the node at Red2 and its backward count
        // (suffix 2) to the node at Red1. With 10 cars forward and 20 backward, section 1-2 adds
        // 10 to node 2 and 20 to node 1. COALESCE is needed because SUM over no rows is NULL, and
        // NULL plus a number is NULL again. The order of the columns must match the list of types
        // in StoredNodeSums.
        for (const char* c : {"Osobni", "Pomala", "Lnv", "Tnv", "Bus", "TramMhd", "BusMhd", "Celkem"})
            sql += u(", (SELECT COALESCE(SUM(s.\"%1%2\"), 0) FROM \"%3\" s WHERE s.\"Red2\" = n.\"Red\") + "
                     "(SELECT COALESCE(SUM(s.\"%1%4\"), 0) FROM \"%3\" s WHERE s.\"Red1\" = n.\"Red\")")
                       .arg(u(c), u("1"), usek, u("2"));
        sql += u(" FROM \"%1\" n ORDER BY n.\"Red\"").arg(uzel);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // After a failed prepare the statement is null, so no row is read and the list stays
        // empty; finalizing a null statement does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::number(sqlite3_column_int64(st, c));
            out << row.join(u' ');
        }
        // The statement goes before the connection: sqlite3_close refuses to close a connection
        // that still has an unfinalized statement.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    QStringList StoredNodeSums()
    {
        QStringList out;
        const IDaradDbFilePtr f = Open(1);
        f->ReadRecords(pmNone, QString(), QString(), false, rdForward, [&](void* Buf) {
            TUzelRec r;
            ReadRow(tUzelDef::UzelFieldDef(), Buf, r);
            QStringList row{QString::number(r.Red)};
            // The same order as the column names in SqlNodeSums, with iVoz standing against
            // Celkem; the two lists are compared as text, row by row.
            for (const TIntenzitaType t : {iOsobni, iPomala, iLnv, iTnv, iBus, iTramMhd, iBusMhd, iVoz})
                row << QString::number(r.Intenzit.Values[t]);
            out << row.join(u' ');
        });
        f->Close();
        // This sorts text while the SQL orders by number. The two agree while the node numbers
        // have one digit; a row starting with 10 would come before the one starting with 2.
        out.sort();
        return out;
    }
};

// The store's stamping of its tables' change times: its triggers, and the
// time and table id of each of the two tables of the network.
struct TStamping
{
    QStringList Triggers;
    // The change time of the table, or -1 when the store does not have exactly one such row for
    // it.
    qint64 Sections = 0;
    qint64 Nodes = 0;
    // The owner kept in the change row with table id 0, as text. It is compared with NodesId to
    // see that the nodes were written last.
    QString Latest;
    QString NodesId;
};

TStamping Stamping(const QString& Folder, const QString& Table)
{
    TStamping s;
    // The name and the text of each trigger are joined, so one put back with a different body is
    // noticed as well. Sorting by name makes two readings comparable.
    s.Triggers = karbo::test::StoreFileRows(Folder, u("SELECT name || ' ' || sql FROM sqlite_master WHERE type = "
                                                      "'trigger' ORDER BY name"));
    const auto time = [&](const QString& Name) {
        const QStringList t = karbo::test::StoreFileRows(
            Folder, u("SELECT c.changed FROM \"nx$changes\" c JOIN \"nx$tables\" t ON t.id = c.table_id WHERE t.name = '%1'")
                        .arg(Name));
        // A missing or doubled row gives -1, which the ASSERT_GT against 0 in the stamping test
        // then refuses.
        return t.size() == 1 ? t[0].toLongLong() : -1;
    };
    s.Sections = time(Table + cUsekSuffix);
    s.Nodes = time(Table + cUzelSuffix);
    s.Latest = karbo::test::StoreFileRows(Folder, u("SELECT owner FROM \"nx$changes\" WHERE table_id = 0")).value(0);
    s.NodesId = karbo::test::StoreFileRows(Folder, u("SELECT id FROM \"nx$tables\" WHERE name = '%1'").arg(Table + cUzelSuffix))
                    .value(0);
    return s;
}

// The import writes its rows with the stamping of the two tables held and
// stamps each once at its end: both tables are newer, the nodes (summed
// last) the latest written, and the store's triggers are what they were.
TEST_F(Intensity, AnImportStampsBothTablesOnceAndKeepsTheStoresStamping)
{
    MakeNetwork({{1, 2}, {2, 3}}, 3);
    const TStamping before = Stamping(World.DatabaseDir(Db), Table());
    // Without this check, two empty lists of triggers would pass as equal after the run.
    ASSERT_FALSE(before.Triggers.filter(u("nx$c")).isEmpty());
    ASSERT_GT(before.Sections, 0);
    // The store's clock moves on past the network's millisecond.
    QThread::msleep(3);
    const auto c = Run(WriteFile(u("intenzity.csv"), "1;2;;;;;9\n2;3;;;;;8\n"));
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    const TStamping after = Stamping(World.DatabaseDir(Db), Table());
    EXPECT_EQ(after.Triggers, before.Triggers);
    EXPECT_GT(after.Sections, before.Sections);
    // Strictly greater: the nodes must have a later time than the sections, not merely the same
    // one.
    EXPECT_GT(after.Nodes, after.Sections);
    EXPECT_EQ(after.Latest, after.NodesId);
}

// ---- the delimited form

TEST_F(Intensity, DelimitedLinesFillTheirDirection)
{
    // Fields count from 1: 1 and 2 are the nodes, 3 to 5 the texts, 6 the length, 7 iOsobni, 8
    // iPomala, 10 iBusMhd and 12 iTramMhd. The fields holding x, 9 and 11, give none of the counts
    // checked here.
    MakeNetwork({{1, 2}, {2, 3}}, 3);
    // 1-2 forward with its texts; 2-1 the other way; 3-2 stored as 2-3 and
    // shorter than the trams' column.
    // The delimited form is in the system's 8-bit code page (á is 0xE1).
    const QString file = WriteFile(u("intenzity.csv"),
                                   "1;2;Dlouh\xE1;od A;do B;250;100;20;x;3;x;4;500;600\n"
                                   "2;1;Kr\xE1tk\xE1;od B;do A;111;200;30;x;5;x;6;700;800\n"
                                   "3;2;Jin\xE1;;;77;300;40;x;7\n");
    const auto c = Run(file, [](TScripted& s) {
        s.SetUlice(true);
        s.SetZacatek(true);
        s.SetKonec(true);
        s.SetDelka(true);
        // These columns count from 1 too: in the first line, field 13 is 500 and field 14 is 600.
        s.SetVozTam(13);
        s.SetVozZpet(14);
    });
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    const TUsekRec a = Section(1, 2);
    EXPECT_EQ(a.Ulice, u("Dlouhá"));
    EXPECT_EQ(a.Zacatek, u("od A"));
    EXPECT_EQ(a.Konec, u("do B"));
    EXPECT_EQ(a.Length, 250);
    EXPECT_EQ(a.Tam.Values[iOsobni], 100);
    EXPECT_EQ(a.Tam.Values[iPomala], 20);
    EXPECT_EQ(a.Tam.Values[iBusMhd], 3);
    EXPECT_EQ(a.Tam.Values[iTramMhd], 4);
    EXPECT_EQ(a.Zpet.Values[iOsobni], 200);
    EXPECT_EQ(a.Zpet.Values[iTramMhd], 6);
    // The totals' columns are taken from every line: the second line's last.
    EXPECT_EQ(a.Tam.Values[iVoz], 700);
    EXPECT_EQ(a.Zpet.Values[iVoz], 800);
    // Counts no line gives stay as stored.
    EXPECT_EQ(a.Tam.Values[iTnv], 7);
    EXPECT_EQ(a.Comment, u("poznámka úseku"));
    const TUsekRec b = Section(2, 3);
    // The opposite direction never touches the texts or the length.
    EXPECT_EQ(b.Ulice, u("stará"));
    EXPECT_EQ(b.Length, 999);
    EXPECT_EQ(b.Zpet.Values[iOsobni], 300);
    EXPECT_EQ(b.Zpet.Values[iBusMhd], 7);
    // That line ends with its tenth field, so the twelfth is absent and the stored 8 is kept
    // rather than replaced by 0.
    EXPECT_EQ(b.Zpet.Values[iTramMhd], 8);
    EXPECT_EQ(b.Tam.Values[iOsobni], 7);
    // Three lines went into two sections, so it is the written lines that are counted, not the
    // sections touched.
    EXPECT_EQ(c->Counts(), (TIntenzityCounts{3, 0, 0}));
    EXPECT_TRUE(InfoLines().contains(u("Zapsané úseky: 3")));
    EXPECT_FALSE(InfoLines().join(u'|').contains(u("Nenalezené")));
    EXPECT_EQ(Section(1, 2).History.UpdateTime, World.Asc->Time);
}

TEST_F(Intensity, MissingSectionsAndShortLinesAreNotWritten)
{
    MakeNetwork({{1, 2}}, 2);
    // Four lines, one of each kind: a section that does not exist, a line too short to name one,
    // an empty line, and a valid line. The empty one appears in none of the three counts.
    const QString file = WriteFile(u("intenzity.csv"), "4;5;x\n1\n\n1;2;;;;;9\n");
    const auto c = Run(file);
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(c->Counts(), (TIntenzityCounts{1, 1, 1}));
    const QStringList info = InfoLines();
    // The line reads 4;5, but the message names the section with its ends exchanged, 5-4.
    EXPECT_TRUE(info.contains(u("Úsek 5-4 nenalezen"))) << info.join(u'|').toStdString();
    EXPECT_TRUE(info.contains(u("Nenalezené úseky: 1")));
    EXPECT_TRUE(info.contains(u("Zapsané úseky: 1")));
    EXPECT_EQ(Section(1, 2).Tam.Values[iOsobni], 9);
}

// Found sections whose every line the table refuses are no import: the
// stored counts stay and the error says so.
TEST_F(Intensity, EveryLineTheTableRefusesWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    MakeNetwork({{1, 2}, {2, 3}}, 3);
    // The trigger aborts every update of a section's row, so both lines find their section and
    // then fail in the store.
    karbo::test::StoreFileExec(World.DatabaseDir(Db), u("CREATE TRIGGER odmitni BEFORE UPDATE ON \"%1\" "
                                                        "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END")
                                                          .arg(Table() + cUsekSuffix));
    const QString file = WriteFile(u("intenzity.csv"), "1;2;;;;;9\n2;3;;;;;8\n");
    // Taken after the trigger was added, as is the stamping below; otherwise the test's own
    // trigger would show up as a difference.
    const QStringList before = Dump();
    const TStamping stampingBefore = Stamping(World.DatabaseDir(Db), Table());
    const auto c = Run(file);
    EXPECT_FALSE(c->Completed());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se "
                                      "nepodařilo zapsat: <I>2</I><BR>Soubor: <I>") +
                                    file))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << Shown[0].toStdString();
    // The two refused lines are named in the message only; after a failed run Counts is all zeros.
    EXPECT_EQ(c->Counts(), TIntenzityCounts());
    EXPECT_EQ(Dump(), before);
    // Nothing written, nothing stamped, and the stamping is back.
    const TStamping stamped = Stamping(World.DatabaseDir(Db), Table());
    EXPECT_EQ(stamped.Triggers, stampingBefore.Triggers);
    EXPECT_EQ(stamped.Sections, stampingBefore.Sections);
    EXPECT_EQ(stamped.Nodes, stampingBefore.Nodes);
}

TEST_F(Intensity, ALineWritesOnlyTheFieldsItChangesOfItsSection)
{
    // A store rule on the sections' comments: a write of the whole row
    // would touch it, the import changes only the counts and the stamp.
    MakeNetwork({{1, 2}, {2, 3}}, 3);
    // SQLite fires an UPDATE OF trigger when the column is named in the SET list, even if its
    // value stays the same. Writing back an unchanged comment would therefore be refused as well.
    karbo::test::StoreFileExec(World.DatabaseDir(Db), u("CREATE TRIGGER chran BEFORE UPDATE OF \"Comment\" ON \"%1\" "
                                                        "BEGIN SELECT RAISE(ABORT, 'poznámka chráněna'); END")
                                                          .arg(Table() + cUsekSuffix));
    const QString file = WriteFile(u("intenzity.csv"), "1;2;;;;;9\n3;2;;;;;8\n");
    const auto c = Run(file);
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(c->Counts().Written, 2);
    EXPECT_EQ(Section(1, 2).Tam.Values[iOsobni], 9);
    EXPECT_EQ(Section(2, 3).Zpet.Values[iOsobni], 8);
    EXPECT_EQ(Section(2, 3).Comment, u("poznámka úseku"));
}

// ---- the fixed-width form

QByteArray fixedLine(int A, int B, const QByteArray& Street, const QList<int>& First, const QList<int>& Second)
{
    // Padding does not shorten: a number of more than 6 digits, or a text of more than 13 bytes,
    // would push all later fields out of their columns.
    const auto num = [](int V) { return QByteArray::number(V).rightJustified(6, ' '); };
    QByteArray l = num(A) + num(B) + Street.leftJustified(13, ' ') + QByteArray("zacatek").leftJustified(13, ' ') +
                   QByteArray("konec").leftJustified(13, ' ') + num(0);
    for (int v : First)
        l += num(v);
    // A six-character field stands between the two blocks. The head takes 6 + 6 + 3 x 13 + 6 = 57
    // characters and a block of six numbers 36, so the second block starts after 57 + 36 + 6 = 99.
    l += num(0);
    for (int v : Second)
        l += num(v);
    return l + "\n";
}

TEST_F(Intensity, FixedWidthLinesFillBothDirectionsAndRoundPerMilleToEven)
{
    MakeNetwork({{1, 2}, {2, 3}}, 3);
    // "Křižní" in code page 852: K, ř (0xFD), i, ž (0xA7), n, í (0xA1).
    const QByteArray street("K\xFDi\xA7n\xA1");
    const QString file =
        WriteFile(u("intenzity.txt"), fixedLine(1, 2, street, {100, 125, 500, 100, 3, 4}, {200, 250, 300, 10, 5, 6}) +
                                          fixedLine(3, 2, "Jina", {11, 1000, 501, 1, 0, 0}, {22, 0, 0, 0, 1, 1}));
    // Only the street is asked for, so the text "zacatek", which every line carries, must not
    // reach the section.
    const auto c = Run(file, [](TScripted& s) { s.SetUlice(true); });
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    const TUsekRec a = Section(1, 2);
    EXPECT_EQ(a.Ulice, u("Křižní"));
    EXPECT_EQ(a.Zacatek, QString());
    EXPECT_EQ(a.Tam.Values[iOsobni], 100);
    EXPECT_EQ(a.Tam.Values[iPomala], 125);
    // 125 x 500 / 1000 = 62.5: to the even 62.
    EXPECT_EQ(a.Tam.Values[iTnv], 62);
    // 125 x 100 / 1000 = 12.5: 12.
    EXPECT_EQ(a.Tam.Values[iBus], 12);
    // The rest of the 125 after both rounded shares, 51, so the three parts add up to the whole
    // whatever the rounding did.
    EXPECT_EQ(a.Tam.Values[iLnv], 125 - 62 - 12);
    // The third and fourth numbers of a block are shares per mille of the second, not counts, so
    // they do not enter the total: 232.
    EXPECT_EQ(a.Tam.Values[iVoz], 100 + 125 + 3 + 4);
    EXPECT_EQ(a.Zpet.Values[iTnv], 75);
    // 250 x 10 / 1000 = 2.5, which goes to the even 2; rounding halves up would give 3.
    EXPECT_EQ(a.Zpet.Values[iBus], 2);
    // 2-3 is stored the other way: the blocks are exchanged.
    const TUsekRec b = Section(2, 3);
    EXPECT_EQ(b.Tam.Values[iOsobni], 22);
    EXPECT_EQ(b.Zpet.Values[iOsobni], 11);
    // 1000 x 501 / 1000 = 501 exactly.
    EXPECT_EQ(b.Zpet.Values[iTnv], 501);
    EXPECT_EQ(b.Length, 999);
}

// ---- the nodes

struct TNodeCase
{
    const char* Name;
    bool Empty;
};

// GoogleTest finds this function by the type's namespace and prints the case by its name instead
// of as raw bytes.
void PrintTo(const TNodeCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TNodeCase nodeCases[] = {{"WithTheClearingOption", true}, {"WithoutTheClearingOption", false}};

class IntensityNodes : public Intensity, public testing::WithParamInterface<TNodeCase>
{
};

TEST_P(IntensityNodes, EqualWhatEntersThemAsSqlComputesIt)
{
    // Node 6 has no section at all.
    MakeNetwork({{1, 2}, {2, 3}, {3, 1}, {4, 2}, {2, 5}}, 6);
    const QString file = WriteFile(u("intenzity.csv"), "1;2;;;;;10;1;x;2;x;3\n"
                                                       "2;1;;;;;20;4;x;5;x;6\n"
                                                       "3;2;;;;;30;7;x;8;x;9\n"
                                                       "4;2;;;;;40;1;x;1;x;1\n"
                                                       "5;2;;;;;50;2;x;2;x;2\n");
    const auto c = Run(file, [&](TScripted& s) { s.SetEmpty(GetParam().Empty); });
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    const QStringList sql = SqlNodeSums();
    ASSERT_EQ(sql.size(), 6);
    EXPECT_EQ(StoredNodeSums(), sql);
    // The SQL orders by number, so the last row is node 6. Its stored total of 5 has become 0 in
    // both cases, so the sums replace the old values even without the clearing option.
    EXPECT_EQ(sql.last(), u("6 0 0 0 0 0 0 0 0"));
    EXPECT_EQ(Node(2).Comment, u("poznámka uzlu"));
    EXPECT_TRUE(InfoLines().contains(u("Zpracování intenzit uzlů, směr: TAM")));
    EXPECT_TRUE(InfoLines().contains(u("Zpracování intenzit uzlů, směr: ZPĚT")));
}

// The names become parts of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Intensity, IntensityNodes, testing::ValuesIn(nodeCases),
                         [](const testing::TestParamInfo<TNodeCase>& i) { return std::string(i.param.Name); });

// Two sections of two thousand million cars each enter node 2: the sum is
// taken whole and the node keeps the largest count its field holds, never a
// wrapped negative one.
TEST_F(Intensity, NodeSumsBeyondThirtyTwoBitsKeepTheLargestCount)
{
    MakeNetwork({{1, 2}, {3, 2}}, 3);
    const QString file = WriteFile(u("intenzity.csv"), "1;2;;;;;2000000000;2000000000;x;1;x;1\n"
                                                       "3;2;;;;;2000000000;147483647;x;1;x;1\n");
    const auto c = Run(file, [](TScripted& s) { s.SetEmpty(true); });
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    const TUzelRec n = Node(2);
    EXPECT_EQ(n.Intenzit.Values[iOsobni], std::numeric_limits<int32_t>::max());
    // 2000000000 + 147483647 is exactly 2147483647, the largest value that fits, while the cars'
    // 4000000000 lies beyond it. Both the exact limit and the overflow are thus covered.
    EXPECT_EQ(n.Intenzit.Values[iPomala], std::numeric_limits<int32_t>::max());
    EXPECT_EQ(n.Intenzit.Values[iBusMhd], 2);
    // The total over the kinds is limited in the same way, as two of its parts are already at the
    // largest value.
    EXPECT_EQ(n.IntenzitaCelkem(), std::numeric_limits<int32_t>::max());
}

// ---- runs that change nothing

struct TNothingCase
{
    const char* Name;
    int InterruptAfter;
    int FillAfter;
    bool InterruptInNodePass;
    // The file is not written, only its name is handed to the import. A pipe case needs this set
    // too, because mkfifo fails when the name is already taken.
    bool Unreadable;
    // A named pipe under the name, that nothing writes into.
    bool Pipe = false;
};

void PrintTo(const TNothingCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TNothingCase nothingCases[] = {
    {"UnreadableFile", 0, 0, false, true},
    {"InterruptedDuringTheLines", 2, 0, false, false},
    {"InterruptedDuringANodePass", 0, 0, true, false},
    {"StoreFailsHalfWay", 0, 200, false, false},
    {"NamedPipe", 0, 0, false, true, true},
};

class IntensityNothing : public Intensity, public testing::WithParamInterface<TNothingCase>
{
};

TEST_P(IntensityNothing, LeavesEveryStoredIntensity)
{
    const TNothingCase& c = GetParam();
    // Enough lines, each making its row longer (three texts of 40
    // characters), that the store fills up half way.
    QList<QPair<int, int>> sections;
    QByteArray lines;
    const QByteArray longText(40, 'x');
    for (int i = 1; i <= 400; ++i) {
        // A chain of 400 sections, i to i + 1, which is why the network below needs 401 nodes.
        sections.append({i, i + 1});
        lines += QByteArray::number(i) + ";" + QByteArray::number(i + 1) + ";" + longText + ";" + longText + ";" +
                 longText + ";;" + QByteArray::number(i) + "\n";
    }
    MakeNetwork(sections, 401);
    const QString file = c.Unreadable ? FilePath(u("chybi.csv")) : WriteFile(u("intenzity.csv"), lines);
    if (c.Pipe) {
        // Opening a pipe for reading normally waits for a writer, and none comes here. The run has
        // to end with the same message as for a missing file instead of waiting.
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    const QStringList before = Dump();
    const karbo::test::TCaseWatch watch(c.Name);
    const auto run = Run(file, [&](TScripted& s) {
        // With clearing on, the unchanged Dump also proves that no stored count was left at zero
        // by a run that did not complete.
        s.SetEmpty(true);
        s.SetUlice(true);
        s.SetZacatek(true);
        s.SetKonec(true);
        s.InterruptAfter = c.InterruptAfter;
        s.FillAfter = c.FillAfter;
        s.InterruptInNodePass = c.InterruptInNodePass;
    });
    if (c.FillAfter) {
        const IDaradDbFilePtr f = Open(2);
        const IidaTablePtr t = std::dynamic_pointer_cast<IidaTable>(f->GetDataSource());
        // The limit set in ImportLine outlasts the run, so it is set back to 0 through a newly
        // opened table before Dump reads the store.
        dynamic_cast<TidaNexusDatabase*>(t->GetDatabase().get())->GetEngineDatabase().SetMaxSize(0);
        f->Close();
    }
    EXPECT_FALSE(run->Completed());
    EXPECT_EQ(Dump(), before);
    if (c.Unreadable) {
        EXPECT_EQ(Shown, QStringList{u("E: Chyba při otevření souboru ") + file});
    }
}

INSTANTIATE_TEST_SUITE_P(Intensity, IntensityNothing, testing::ValuesIn(nothingCases),
                         [](const testing::TestParamInfo<TNothingCase>& i) { return std::string(i.param.Name); });

// Files that are huge for what they hold; each is read in memory of about
// its own size and gives its one section.
struct TDamagedCase
{
    const char* Name;
    // The file after its one valid line.
    std::function<QByteArray()> Rest;
};

void PrintTo(const TDamagedCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The first case continues the valid line with 104857600 more separators; the second ends it and
// adds a hundred million empty lines.
const TDamagedCase damagedCases[] = {
    {"LineOfAHundredMegabytes", []() -> QByteArray { return QByteArray(100 << 20, ';'); }},
    {"HundredMillionEmptyLines", []() -> QByteArray { return "\n" + QByteArray(100'000'000, '\n'); }},
};

class IntensityDamaged : public Intensity, public testing::WithParamInterface<TDamagedCase>
{
};

TEST_P(IntensityDamaged, IsReadInMemoryOfItsOwnSize)
{
    MakeNetwork({{1, 2}}, 2);
    const QString file = WriteFile(u("intenzity.csv"), "1;2;;;;;9;10" + GetParam().Rest());
    std::shared_ptr<TScripted> c;
    {
        // One GiB on top of what the process has mapped already. The file takes about a tenth of
        // it, but a list with an entry of just 16 bytes for each field or line would need 1.6 GB.
        // The block ends the limit before the checks, and the file is written before it begins.
        const karbo::test::TAddressSpaceLimit limit(qint64(1) << 30);
        c = Run(file);
    }
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(c->Counts(), (TIntenzityCounts{1, 0, 0}));
    EXPECT_EQ(Section(1, 2).Tam.Values[iOsobni], 9);
    EXPECT_EQ(Section(1, 2).Tam.Values[iPomala], 10);
}

INSTANTIATE_TEST_SUITE_P(Intensity, IntensityDamaged, testing::ValuesIn(damagedCases),
                         [](const testing::TestParamInfo<TDamagedCase>& i) { return std::string(i.param.Name); });

TEST_F(Intensity, ClearingStatementsQuoteTheTableAndClearEveryCount)
{
    EXPECT_EQ(TImportIntenzity::ClearNodesSql(u("Mapa \"B\"_Uzel"), EncodeDate(2024, 5, 6), 5),
              u("UPDATE \"Mapa \"\"B\"\"_Uzel\" SET Osobni=0, Pomala=0, Tnv=0, Bus=0, Lnv=0, TramMhd=0, BusMhd=0, "
                "Celkem=0, UpdateTime=TIMESTAMP '2024-05-06 00:00:00', UpdateUser=5"));
    // A table whose name needs quoting, cleared for real.
    Layers->Grf->ActiveTable = u("Mapa-Brno");
    // Table() follows ActiveTable, so the names are changed before MakeNetwork opens the tables
    // under them.
    Layers->Grf->WorkTable = u("Mapa-Brno");
    MakeNetwork({{1, 2}}, 2);
    // No section 9-9 exists, so whatever changes in section 1-2 comes from the clearing alone.
    const QString file = WriteFile(u("intenzity.csv"), "9;9\n");
    const auto c = Run(file, [](TScripted& s) {
        s.SetEmpty(true);
        s.SetUlice(true);
    });
    // A file whose sections are all missing still completes and shows no message, unlike one whose
    // found sections the table refuses.
    ASSERT_TRUE(c->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    const TUsekRec r = Section(1, 2);
    // The street is emptied as well, since its option is on together with the clearing.
    EXPECT_EQ(r.Ulice, QString());
    EXPECT_EQ(r.Tam, TIntenzitaRec());
    EXPECT_EQ(r.Zpet, TIntenzitaRec());
    EXPECT_EQ(r.History.UpdateUser, 5u);
    EXPECT_DOUBLE_EQ(r.History.UpdateTime, World.Asc->Time);
    EXPECT_EQ(Node(1).Intenzit, TIntenzitaRec());
}

// ---- the wizard

class TTestDlg : public TImportIntenzityDlg
{
public:
    using TImportIntenzityDlg::SaveOptions;
};

struct TColumnsCase
{
    const char* Name;
    int Tam;
    int Zpet;
    bool Accepted;
};

void PrintTo(const TColumnsCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Equal numbers alone are not refused: 13 with 13 is, 0 with 0 is not.
const TColumnsCase columnsCases[] = {
    {"EqualNonZeroRefused", 13, 13, false},
    {"BothZeroAccepted", 0, 0, true},
    {"DifferentAccepted", 13, 14, true},
};

class IntensityDlgColumns : public Intensity, public testing::WithParamInterface<TColumnsCase>
{
};

TEST_P(IntensityDlgColumns, AreCheckedOnTheFirstPage)
{
    const TColumnsCase& c = GetParam();
    TTestDlg d;
    d.Open(ltGrf, QString(), QString());
    d.cbeSourceFileName->setText(WriteFile(u("i.csv"), "1;2\n"));
    d.edtVozTam->SetValue(c.Tam);
    d.edtVozZpet->SetValue(c.Zpet);
    EXPECT_EQ(d.SaveOptions(0, true), c.Accepted);
    // Checked both ways: the warning has to appear when the numbers are refused and must be absent
    // when they are accepted.
    EXPECT_EQ(Shown.contains(u("W: Čísla sloupců obou směrů nemohou být stejná.")), !c.Accepted);
}

INSTANTIATE_TEST_SUITE_P(Intensity, IntensityDlgColumns, testing::ValuesIn(columnsCases),
                         [](const testing::TestParamInfo<TColumnsCase>& i) { return std::string(i.param.Name); });

TEST_F(Intensity, TheWizardHandsAllSevenOptionsToTheController)
{
    TTestDlg d;
    d.Open(ltGrf, QString(), QString());
    EXPECT_EQ(d.windowTitle(), u("Import ze souboru dopravních intenzit"));
    d.cbeSourceFileName->setText(WriteFile(u("i.csv"), "1;2\n"));
    d.chbUlice->setChecked(true);
    d.chbKonec->setChecked(true);
    d.EmptyBtn->setChecked(true);
    d.edtVozTam->SetValue(3);
    d.edtVozZpet->SetValue(4);
    ASSERT_TRUE(d.SaveOptions(0, true));
    // Fetched once and read again after the second SaveOptions, so the dialog must hand the new
    // options to the same controller. The pointer does not own it and is used only while the
    // dialog lives.
    const auto* c = dynamic_cast<const IImportIntenzity*>(d.Controller().get());
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->GetUlice());
    EXPECT_FALSE(c->GetZacatek());
    EXPECT_TRUE(c->GetKonec());
    EXPECT_FALSE(c->GetDelka());
    EXPECT_TRUE(c->GetEmpty());
    EXPECT_EQ(c->GetVozTam(), 3);
    EXPECT_EQ(c->GetVozZpet(), 4);
    // The second round turns off what was on and sets the two boxes left out before, so an option
    // that is only ever switched on, or mixed up with its neighbour, would show.
    d.chbUlice->setChecked(false);
    d.chbZac->setChecked(true);
    d.chbDelka->setChecked(true);
    d.EmptyBtn->setChecked(false);
    ASSERT_TRUE(d.SaveOptions(0, true));
    EXPECT_FALSE(c->GetUlice());
    EXPECT_TRUE(c->GetZacatek());
    EXPECT_TRUE(c->GetDelka());
    EXPECT_FALSE(c->GetEmpty());
}

} // namespace importintenzitytest
