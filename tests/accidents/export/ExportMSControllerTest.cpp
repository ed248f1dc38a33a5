// The collision-place export over real stores: all, selected and not yet
// exported places packed into the archive that the RZV import reads back
// into another graphic file (round trip), each archive holding exactly its
// tables, the definitions copied, the export dates written only after a
// complete run (not after an interruption or a failed packing), the
// warning of a run with errors of single objects, nothing but the
// archives left in the chosen folder (after a failure, an interruption or
// over what a killed run left), a full disk said with its file and cause
// and taken back whole (an earlier archive kept), the mapping kept in the
// configuration, and the protocol texts converted as the police write them.
#include "tests/accidents/import/RzvImportWorld.h"

#include "accidents/export/ExportMSController.h"
#include "kernel/base/OutputFiles.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/objects/ObjLine.h"
#include "support/LogCapture.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"
#include "tests/accidents/data/OdbcStore.h"

#include <QDateTime>
#include <sqlite3.h>

namespace exportmscontrollertest {

namespace {

using namespace rzvimport_world;

QByteArray readAll(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MSExport : public RzvImportWorld
{
protected:
    void SetUp() override
    {
        RzvImportWorld::SetUp();
        Out = std::make_unique<karbo::test::TempDir>();
        // Three collision places of the source, with their points.
        WriteSource([](const IGrfFilePtr& grf, const INehodaRZVPtr& places) { AddThree(grf, places); });
    }
    // Writes the source's objects and places, outside the archive.
    void WriteSource(const std::function<void(const IGrfFilePtr&, const INehodaRZVPtr&)>& Write)
    {
        const IGrfFilePtr grf = Layers->Grf->ActiveFile(false);
        ASSERT_TRUE(grf);
        Map->SetArchive(nullptr);
        const auto archive = qScopeGuard([this] { Map->SetArchive(Archive); });
        const INehodaRZVPtr places = OpenPlaces();
        ASSERT_TRUE(places);
        Write(grf, places);
        places->Close();
        ReopenActive();
    }
    static void AddThree(const IGrfFilePtr& grf, const INehodaRZVPtr& places)
    {
        for (int i = 1; i <= 3; ++i) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(TGrfIdt::Make(1, 11, 0, i));
            p->SetOrigin(TMapCoordF(cBase + 20 + i, cBase + 20));
            p->SetLabelText(0, u("E%1").arg(i));
            ASSERT_TRUE(grf->ObjectInsert(p, false));
            TNehodaRzvRec r;
            r.Idt = TGrfIdt::Make(1, 11, 0, i);
            r.IdNeh = u("E%1").arg(i);
            r.ObjNeh = u("strom");
            r.DatumNeh = 45000 + i;
            ASSERT_TRUE(places->RecordAdd(r));
        }
    }
    std::shared_ptr<TExportMSController> Controller(tExportSource Source, bool Comp = true)
    {
        auto c = std::make_shared<TExportMSController>(Db, Grf, QString());
        c->SetExportSet(ExportDefBit(edMS));
        c->SetExportSrc(Source);
        c->SetComp(Comp);
        c->SetDestFileName(Out->path());
        c->SetAllCount(3);
        c->SetMSCount(3);
        c->SetSelCount(0);
        return c;
    }
    QList<TDateTime> ExportDates()
    {
        QList<TDateTime> out;
        for (const TNehodaRzvRec& r : Places())
            out << r.Dat_Export;
        return out;
    }
    // The archive read back by the RZV import into the file "KOPIE".
    QList<TNehodaRzvRec> ReadBack(const QString& Archive, bool AnyRow = true)
    {
        ReopenActive();
        Layers->Grf->ActiveTable = u("KOPIE");
        const QString name = ColName();
        QFile::remove(Temp + name);
        EXPECT_TRUE(QFile::copy(Archive, Temp + name));
        TImportRZVController c(ltGrf);
        c.SetClearDestFile(false);
        c.SetProgress(Prog);
        // The import answers whether it wrote a row.
        EXPECT_EQ(c.Actual_Internal(name, true), AnyRow) << Shown.join(u'|').toStdString();
        QList<TNehodaRzvRec> out;
        TIdaError error;
        const INehodaRZVPtr t =
            TNehodaRZV::Open(World.Ida->GetSession(World.Session), Db, u("KOPIE") + cNehRzvSuffix, false, error);
        if (t) {
            t->ReadRecords(pmNone, QString(), QString(), true, rdForward, [&](void* Rec) {
                TNehodaRzvRec r;
                if (ReadRow(tNehodaRzvDef::Fields(), Rec, r))
                    out << r;
            });
            t->Close();
        }
        ReopenActive();
        Layers->Grf->ActiveTable = Grf;
        return out;
    }
    // What the chosen folder holds, hidden entries too.
    QStringList OutEntries() const
    {
        return QDir(Out->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    std::unique_ptr<karbo::test::TempDir> Out;
};

TEST_F(MSExport, AllPlacesArePackedAndTheImportReadsThemBackIntoAnotherFile)
{
    const QDateTime now(QDate(2025, 5, 6), QTime(8, 15), QTimeZone::utc());
    const TScopedClock clock(now);
    const auto c = Controller(esAll);
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Shown, QStringList{u("I: Export úspěšně dokončen.")});
    EXPECT_EQ(c->GetLastExp(), Now());
    const QString archive = Out->file(TExportMSController::ArchiveMS);
    ASSERT_TRUE(QFileInfo::exists(archive));
    EXPECT_FALSE(QFileInfo::exists(Out->file(TExportMSController::ArchiveProt)));
    EXPECT_EQ(RzvEntries(archive), QStringList{EngineStoreFileName});
    // Nothing but the archive stays: no working store, no store or lock
    // file of the engine beside it.
    EXPECT_EQ(OutEntries(), QStringList{TExportMSController::ArchiveMS});
    // Every exported record carries the run's time.
    EXPECT_EQ(ExportDates(), (QList<TDateTime>{Now(), Now(), Now()}));

    // The archive holds exactly the graphic file and the places' table.
    karbo::test::TempDir unpacked;
    QString error;
    ASSERT_TRUE(RzvUnpack(archive, unpacked.path(), error)) << error.toStdString();
    const IidaSessionPtr local = World.Ida->SessionOpen(TImportRZVController::LocalSession);
    ASSERT_TRUE(local->DatabaseCreate(u("KONTROLA"), {unpacked.path()}));
    QStringList tables;
    World.Ida->TableList(TImportRZVController::LocalSession, u("KONTROLA"), tables);
    local->DatabaseClose(u("KONTROLA"));
    local->DatabaseDelete(u("KONTROLA"));
    tables.sort();
    EXPECT_EQ(tables, (QStringList{u("NEHODY"), u("NEHODY_NehRzv")}));

    Shown.clear();
    const QList<TNehodaRzvRec> back = ReadBack(archive);
    ASSERT_EQ(back.size(), 3);
    QStringList ids;
    for (const TNehodaRzvRec& r : back)
        ids << r.IdNeh + u("@") + QString::number(r.Idt.Number) + u("/") + QString::number(r.DatumNeh);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u("E1@1/45001"), u("E2@2/45002"), u("E3@3/45003")}));
}

TEST_F(MSExport, TheNotExportedRunOffersOnlyWhatNoEarlierRunPacked)
{
    ASSERT_TRUE(Controller(esAll)->PerformProcessing());
    Shown.clear();
    // Nothing left: the tables are written all the same, and the run succeeds.
    const auto c = Controller(esNotExp);
    c->SetMSCount(0);
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Shown, QStringList{u("I: Export úspěšně dokončen.")});
    Shown.clear();
    EXPECT_TRUE(QFileInfo::exists(Out->file(TExportMSController::ArchiveMS)));
    EXPECT_TRUE(ReadBack(Out->file(TExportMSController::ArchiveMS), false).isEmpty());
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
}

TEST_F(MSExport, AnInterruptedRunLeavesEveryPlaceUnexported)
{
    auto lines = std::make_shared<karbo::test::TInterruptingLines>(1);
    const TProgressPresenterScope scope(lines);
    const auto c = Controller(esNotExp);
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("I: Export přerušen uživatelem.")});
    EXPECT_EQ(ExportDates(), (QList<TDateTime>{0, 0, 0}));
    EXPECT_EQ(c->GetLastExp(), 0);
    const INehodaRZVPtr t = OpenPlaces(false);
    EXPECT_EQ(t->NotExportCount(), 3u);
    t->Close();
    // Nor does it leave its working store behind.
    EXPECT_EQ(OutEntries(), QStringList());
}

// A run killed while packing left its half archive and its working store;
// the next run writes the archive anew and leaves only it.
TEST_F(MSExport, WhatAKilledRunLeftIsReplacedNeverKeptOrPacked)
{
    const QString part = RzvPartFile(Out->file(TExportMSController::ArchiveMS));
    const QString otherPart = RzvPartFile(Out->file(TExportMSController::ArchiveProt));
    for (const QString& f : {part, otherPart}) {
        QFile stale(f);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("PK half an archive");
    }
    ASSERT_TRUE(QDir(Out->path()).mkdir(u(".stret-export")));
    QFile leftover(Out->file(u(".stret-export/zbytek.txt")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const auto c = Controller(esAll);
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(OutEntries(), QStringList{TExportMSController::ArchiveMS});
    EXPECT_EQ(RzvEntries(Out->file(TExportMSController::ArchiveMS)), QStringList{EngineStoreFileName});
    EXPECT_EQ(ReadBack(Out->file(TExportMSController::ArchiveMS)).size(), 3);
}

// Unpacked, the tables go into the store of the chosen folder itself.
TEST_F(MSExport, UnpackedTheTablesStayInTheFoldersStore)
{
    const auto c = Controller(esAll, false);
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(OutEntries().contains(EngineStoreFileName)) << OutEntries().join(u'|').toStdString();
    EXPECT_TRUE(OutEntries().filter(u(".ZIP")).isEmpty()) << OutEntries().join(u'|').toStdString();
}

TEST_F(MSExport, AFailedPackingLeavesEveryPlaceUnexported)
{
    // A folder where the archive should go: it cannot be written.
    ASSERT_TRUE(QDir(Out->path()).mkdir(TExportMSController::ArchiveMS));
    QFile(Out->file(TExportMSController::ArchiveMS + u("/x"))).open(QIODevice::WriteOnly);
    const auto c = Controller(esAll);
    EXPECT_FALSE(c->PerformProcessing());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u("E: Chyba komprimace: "))) << Shown[0].toStdString();
    EXPECT_EQ(ExportDates(), (QList<TDateTime>{0, 0, 0}));
    EXPECT_EQ(c->GetLastExp(), 0);
    // Only what was there before stays: no working store, no half archive.
    EXPECT_EQ(OutEntries(), QStringList{TExportMSController::ArchiveMS});
}

TEST_F(MSExport, AFolderThatCannotHoldADatabaseIsTheTemporaryDatabasesError)
{
    const auto c = Controller(esAll);
    c->SetDestFileName(Out->file(u("chybí")));
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("E: Chyba založení dočasné databáze !")});
}

TEST_F(MSExport, ErrorsOfSingleObjectsEndInAWarningAndKeepTheLastExport)
{
    {
        const IGrfFilePtr grf = Layers->Grf->ActiveFile(false);
        ASSERT_TRUE(grf->ObjectDelete(TGrfIdt::Make(1, 11, 0, 2)));
        ReopenActive();
    }
    const auto c = Controller(esNotExp);
    c->SetLastExp(45000);
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("W: Export byl dokončen s chybami (1).")});
    EXPECT_EQ(c->GetLastExp(), 45000);
    EXPECT_EQ(c->ObjectErrors(), 1);
    // What reached the package is marked; the place without its object is not.
    const QList<TDateTime> dates = ExportDates();
    ASSERT_EQ(dates.size(), 3);
    EXPECT_NE(dates[0], 0);
    EXPECT_EQ(dates[1], 0);
    EXPECT_NE(dates[2], 0);
}

// All the places: each object meets its record by going on through the
// records beside the objects; an object without one is an error of its own,
// and the objects after it still find theirs.
TEST_F(MSExport, AnObjectWithoutItsRecordIsAnErrorAndTheOthersAreExported)
{
    {
        const INehodaRZVPtr places = OpenPlaces();
        ASSERT_TRUE(places);
        ASSERT_TRUE(places->RecordDelete(TGrfIdt::Make(1, 11, 0, 2)));
        places->Close();
        ReopenActive();
    }
    const auto c = Controller(esAll);
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("W: Export byl dokončen s chybami (1).")});
    EXPECT_EQ(c->ObjectErrors(), 1);
    Shown.clear();
    QStringList ids;
    for (const TNehodaRzvRec& r : ReadBack(Out->file(TExportMSController::ArchiveMS)))
        ids << r.IdNeh + u("@") + QString::number(r.Idt.Number);
    ids.sort();
    EXPECT_EQ(ids, (QStringList{u("E1@1"), u("E3@3")}));
}

TEST_F(MSExport, ASecondRunOverTheSameFolderReplacesTheArchive)
{
    ASSERT_TRUE(Controller(esAll)->PerformProcessing());
    const auto c = Controller(esAll);
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(ReadBack(Out->file(TExportMSController::ArchiveMS)).size(), 3);
}

// The rows of a statement on an open store, each row's columns joined with "|".
QStringList StoreRows(sqlite3* Db, const QString& Sql)
{
    QStringList lines;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(Db, Sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << Sql.toStdString() << ": " << sqlite3_errmsg(Db);
        return lines;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        lines << cells.join(u'|');
    }
    sqlite3_finalize(st);
    return lines;
}

// Every row of every table of an unpacked package's store, as SQLite quotes
// its values, but the times of the last change of each table (the store's
// own clock): what differs between two packages of the same content.
QMap<QString, QStringList> PackageRows(const QString& Archive)
{
    QMap<QString, QStringList> out;
    karbo::test::TempDir unpacked;
    QString error;
    if (!RzvUnpack(Archive, unpacked.path(), error)) {
        ADD_FAILURE() << error.toStdString();
        return out;
    }
    sqlite3* db = nullptr;
    const QByteArray path = QDir(unpacked.path()).filePath(EngineStoreFileName).toUtf8();
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "no store in " << Archive.toStdString();
        sqlite3_close(db);
        return out;
    }
    const auto rows = [&](const QString& Sql) { return StoreRows(db, Sql); };
    out[u("schema")] = rows(u("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    for (const QString& table : rows(u("SELECT name FROM sqlite_master WHERE type = 'table' AND sql NOT LIKE "
                                       "'CREATE VIRTUAL%' AND name <> 'nx$changes' ORDER BY name"))) {
        QStringList quoted;
        for (const QString& column : rows(u("SELECT name FROM pragma_table_info('%1')").arg(table)))
            quoted << u("quote(\"%1\")").arg(column);
        out[table] = rows(u("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(quoted.join(u(", ")), table));
    }
    // What the spatial index answers for an area of the points.
    for (const QString& tree : rows(u("SELECT name FROM sqlite_master WHERE sql LIKE 'CREATE VIRTUAL%rtree%'")))
        out[tree + u(" area")] = rows(u("SELECT id FROM \"%1\" WHERE x2 >= %2 AND x1 <= %3 ORDER BY id")
                                          .arg(tree)
                                          .arg(qint64((cBase + 21.5) * 1000) - GrfRectIndexOffset)
                                          .arg(qint64((cBase + 40) * 1000) - GrfRectIndexOffset));
    sqlite3_close(db);
    return out;
}

// The places copied from store to store make the package that the places
// written object by object make: the same rows of every table (the
// objects with their stamps and the table's statistics, the records, the
// spatial index), the same answers of the index, the same export dates,
// the same errors and what the RZV import reads back; over places left out
// (another level, another kind, a record without its object), a place
// without its record, another specif and Czech texts.
TEST_F(MSExport, ThePlacesCopiedFromStoreToStoreMakeThePackageOfThePlacesWrittenOneByOne)
{
    WriteSource([](const IGrfFilePtr& grf, const INehodaRZVPtr& places) {
        const auto point = [&](const TGrfIdt& Idt, double X, bool Stamped) {
            auto p = NewMapObject<TObjPoint>();
            p->SetIdt(Idt);
            p->SetOrigin(TMapCoordF(cBase + 20, cBase + X));
            p->SetLabelText(0, u("Žďár nad Sázavou %1").arg(Idt.Number));
            ASSERT_TRUE(grf->ObjectInsert(p, Stamped));
        };
        const auto record = [&](const TGrfIdt& Idt, const QString& IdNeh, const QString& Text) {
            TNehodaRzvRec r;
            r.Idt = Idt;
            r.IdNeh = IdNeh;
            r.ObjNeh = Text;
            r.Vina = u("řidič");
            r.SpecMista = Text.isEmpty() ? QString() : u("křižovatka U Čápa");
            r.DatumNeh = 45100 + Idt.Number;
            ASSERT_TRUE(places->RecordAdd(r));
        };
        // Without its record: an error.
        point(TGrfIdt::Make(1, 11, 0, 4), 24, true);
        // Another specif, with empty texts.
        point(TGrfIdt::Make(1, 11, 5, 1), 25, true);
        record(TGrfIdt::Make(1, 11, 5, 1), u("S1"), QString());
        // Left out: another level, another kind, a record without its object.
        point(TGrfIdt::Make(1, 12, 0, 1), 26, false);
        record(TGrfIdt::Make(1, 12, 0, 1), u("L12"), u("jiná hladina"));
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 11, 0, 1));
        line->SetElements({{TMapCoordF(cBase + 20, cBase + 27), TMapCoordF(cBase + 21, cBase + 28)}});
        ASSERT_TRUE(grf->ObjectInsert(line, false));
        record(TGrfIdt::Make(2, 11, 0, 1), u("K2"), u("čára"));
        record(TGrfIdt::Make(1, 11, 0, 9), u("B9"), u("bez objektu"));
        // A place whose object is stamped, with a long Czech text.
        point(TGrfIdt::Make(1, 11, 0, 5), 29, true);
        record(TGrfIdt::Make(1, 11, 0, 5), u("E5"), u("náraz do stromu – příčina: nepřiměřená rychlost, smyk"));
    });
    QList<TGrfIdt> all;
    for (const TNehodaRzvRec& r : Places())
        all << r.Idt;
    const TScopedClock clock(QDateTime(QDate(2025, 5, 6), QTime(8, 15), QTimeZone::utc()));
    struct TRun
    {
        bool Done = true;
        QStringList Shown;
        int Errors = 0;
        QList<TDateTime> Dates;
        QMap<QString, QStringList> Rows;
        QStringList Back;
        bool InStore = false;
    };
    const auto run = [&](bool InStore) {
        TRun r;
        {
            const INehodaRZVPtr places = OpenPlaces(false);
            EXPECT_TRUE(places && places->WriteExportDates(all, 0));
            places->Close();
            ReopenActive();
        }
        Shown.clear();
        const auto c = Controller(esAll);
        c->SetAllCount(6);
        c->SetCopyInStore(InStore);
        r.Done = c->PerformProcessing();
        r.Shown = Shown;
        r.Errors = c->ObjectErrors();
        r.InStore = c->CopiedInStore();
        r.Dates = ExportDates();
        const QString archive = Out->file(TExportMSController::ArchiveMS);
        r.Rows = PackageRows(archive);
        // Read back into a file of its own each time.
        for (const QString& t : QStringList{u("KOPIE"), u("KOPIE") + cNehRzvSuffix}) {
            if (World.Ida->TableExists(World.Session, Db, t)) {
                EXPECT_TRUE(World.Ida->TableDelete(World.Session, Db, t)) << t.toStdString();
            }
        }
        for (const TNehodaRzvRec& p : ReadBack(archive))
            r.Back << u("%1:%2:%3:%4|%5|%6|%7|%8|%9")
                          .arg(p.Idt.Kind)
                          .arg(p.Idt.Level)
                          .arg(p.Idt.Specif)
                          .arg(p.Idt.Number)
                          .arg(p.IdNeh, p.ObjNeh, p.Vina, p.SpecMista)
                          .arg(p.DatumNeh);
        return r;
    };
    const TRun one = run(false);
    const TRun copied = run(true);
    EXPECT_FALSE(one.Done);
    EXPECT_EQ(one.Shown, QStringList{u("W: Export byl dokončen s chybami (1).")});
    EXPECT_EQ(one.Errors, 1);
    // The four places with their records, and nothing else.
    EXPECT_EQ(one.Back.size(), 5) << one.Back.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(one.Dates.count(Now()), 5);
    ASSERT_TRUE(one.Rows.contains(u("NEHODY")));
    ASSERT_TRUE(one.Rows.contains(u("NEHODY_NehRzv")));
    EXPECT_EQ(one.Rows[u("NEHODY_NehRzv")].size(), 5);
    const QStringList trees = one.Rows.keys().filter(u(" area"));
    ASSERT_EQ(trees.size(), 1);
    // Some of the points, not all of them.
    EXPECT_FALSE(one.Rows[trees[0]].isEmpty());
    EXPECT_LT(one.Rows[trees[0]].size(), 5) << one.Rows[trees[0]].join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(one.InStore);
    EXPECT_TRUE(copied.InStore);

    EXPECT_EQ(copied.Done, one.Done);
    EXPECT_EQ(copied.Shown, one.Shown);
    EXPECT_EQ(copied.Errors, one.Errors);
    EXPECT_EQ(copied.Dates, one.Dates);
    EXPECT_EQ(copied.Back, one.Back);
    EXPECT_EQ(copied.Rows.keys(), one.Rows.keys());
    for (auto it = one.Rows.cbegin(); it != one.Rows.cend(); ++it)
        EXPECT_EQ(copied.Rows.value(it.key()), it.value()) << it.key().toStdString();
}

// The package's tables are written with the stamping of their change times
// held and stamped once at the end: the package keeps the stamping of each
// of its tables as a store written row by row has it, and a later write of
// a table in the unpacked store still stamps it.
TEST_F(MSExport, ThePackagesTablesKeepTheStampingOfTheirChangeTimes)
{
    ASSERT_TRUE(Controller(esAll)->PerformProcessing()) << Shown.join(u'|').toStdString();
    karbo::test::TempDir unpacked;
    QString error;
    ASSERT_TRUE(RzvUnpack(Out->file(TExportMSController::ArchiveMS), unpacked.path(), error)) << error.toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QDir(unpacked.path()).filePath(EngineStoreFileName).toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const auto rows = [&](const QString& Sql) { return StoreRows(db, Sql); };
    const QStringList ids = rows(u("SELECT id || '|' || name FROM \"nx$tables\" WHERE name IN ('NEHODY', "
                                   "'NEHODY_NehRzv') ORDER BY name"));
    ASSERT_EQ(ids.size(), 2);
    qint64 latest = 0;
    for (const QString& row : ids) {
        const QString id = row.section(u'|', 0, 0);
        const QString table = row.section(u'|', 1, 1);
        EXPECT_EQ(rows(u("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = '%1' AND name LIKE "
                         "'nx$c%%' ORDER BY name").arg(table)),
                  (QStringList{u("nx$c%1_D").arg(id), u("nx$c%1_I").arg(id), u("nx$c%1_U").arg(id)}))
            << table.toStdString();
        const QStringList stamp = rows(u("SELECT changed FROM \"nx$changes\" WHERE table_id = %1").arg(id));
        ASSERT_EQ(stamp.size(), 1) << table.toStdString();
        EXPECT_GT(stamp[0].toLongLong(), latest) << table.toStdString();
        latest = stamp[0].toLongLong();
    }
    // The records went after the objects: their table is the latest written.
    EXPECT_EQ(rows(u("SELECT owner FROM \"nx$changes\" WHERE table_id = 0")), QStringList{ids[1].section(u'|', 0, 0)});
    ASSERT_EQ(sqlite3_exec(db, "UPDATE \"NEHODY\" SET \"Specif\" = \"Specif\" WHERE \"Number\" = 1", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    EXPECT_EQ(rows(u("SELECT owner FROM \"nx$changes\" WHERE table_id = 0")), QStringList{ids[0].section(u'|', 0, 0)});
    sqlite3_close(db);
}

TEST_F(MSExport, TheMappingIsReadBackSkippingBadRowsAndCompletedToSixteen)
{
    const IMapCfgStoragePtr cfg = TMapCfgStorage::Create();
    const QString section = u("Forms\\TfrmExportMS");
    const QString ctl = TExportController::ControllerSection(section);
    cfg->WriteString(ctl, u("FldProt0"), u("0|3"));
    cfg->WriteString(ctl, u("FldProt1"), u("16|2"));
    cfg->WriteString(ctl, u("FldProt2"), u("x"));
    cfg->WriteString(ctl, u("FldProt3"), u("1|-1"));
    cfg->WriteString(ctl, u("FldProt4"), u("15|7"));
    const auto c = Controller(esAll);
    c->LoadConfiguration(cfg, section);
    const tFldProts rows = c->GetFldsProt();
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows[0], (tFldProt{0, 3}));
    EXPECT_EQ(rows[1], (tFldProt{1, -1}));
    EXPECT_EQ(rows[2], (tFldProt{15, 7}));
    EXPECT_EQ(rows[3], (tFldProt{3, -1}));
    EXPECT_EQ(rows[15], (tFldProt{15, -1}));
    // A shorter list saved clears the rows of the longer one.
    tFldProts longer = TExportMSController::DefaultMapping();
    longer << tFldProt{15, 4} << tFldProt{15, 5};
    c->SetFldsProt(longer);
    c->SaveConfiguration(cfg, section);
    EXPECT_EQ(cfg->ReadString(ctl, u("FldProt17"), QString()), u("15|5"));
    c->SetFldsProt(TExportMSController::DefaultMapping());
    c->SaveConfiguration(cfg, section);
    EXPECT_EQ(cfg->ReadString(ctl, u("FldProt15"), QString()), u("15|-1"));
    EXPECT_TRUE(cfg->ReadString(ctl, u("FldProt16"), QString()).isEmpty());
    EXPECT_TRUE(cfg->ReadString(ctl, u("FldProt17"), QString()).isEmpty());
}

// The protocols of a real outside database (SQLite through its ODBC driver).
// A disk without room (files may not grow past the limit), struck while the
// store is made, while its tables are made and while the places are
// written, packed and unpacked: the run says which file failed and why,
// never that it was done; the folder holds what it held before (an earlier
// archive as it was, no store that would pass for an export) and the
// places keep the dates of the earlier run; with room again the run is
// whole.
struct TMSFullCase
{
    const char* name;
    bool Comp;
    rlim_t Limit;
};
void PrintTo(const TMSFullCase& c, std::ostream* os) { *os << c.name; }

class MSExportFullDisk : public MSExport, public testing::WithParamInterface<TMSFullCase>
{
};

TEST_P(MSExportFullDisk, SaysWhichFileAndWhyAndLeavesTheFolderAsItWas)
{
    const TMSFullCase& p = GetParam();
    {
        const TScopedClock clock(QDateTime(QDate(2025, 5, 6), QTime(8, 15), QTimeZone::utc()));
        if (p.Comp)
            ASSERT_TRUE(Controller(esAll)->PerformProcessing()) << Shown.join(u'|').toStdString();
        else
            ASSERT_TRUE(WriteWholeFile(Out->file(u("jiný.txt")), "earlier"));
    }
    const QList<TDateTime> dates = ExportDates();
    const QStringList entries = OutEntries();
    const QString archive = Out->file(TExportMSController::ArchiveMS);
    const QByteArray earlier = p.Comp ? readAll(archive) : QByteArray();
    Shown.clear();
    const auto c = Controller(esAll, p.Comp);
    {
        karbo::test::TFileSizeLimit full{p.Limit};
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(c->PerformProcessing());
    }
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    const QString failed = u("E: ") + TExportMSController::MsgWriteFailed.left(TExportMSController::MsgWriteFailed.indexOf(u("%s")));
    EXPECT_TRUE(Shown[0].startsWith(failed + Out->path() + u("/"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(EngineStoreFileName + u("</I><BR>Popis chyby: <I>"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].endsWith(TExportMSController::MsgOutputTakenBack)) << Shown[0].toStdString();
    EXPECT_EQ(OutEntries(), entries);
    if (p.Comp) {
        EXPECT_EQ(readAll(archive), earlier);
    }
    EXPECT_EQ(ExportDates(), dates);
    EXPECT_EQ(c->GetLastExp(), 0);

    Shown.clear();
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Shown, QStringList{u("I: Export úspěšně dokončen.")});
    if (p.Comp) {
        EXPECT_EQ(ReadBack(archive).size(), 3);
    } else {
        EXPECT_TRUE(OutEntries().contains(EngineStoreFileName)) << OutEntries().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MSExportFullDisk,
                         testing::Values(TMSFullCase{"PackedAtTheStoresStart", true, 16 << 10},
                                         TMSFullCase{"PackedWhileTheTablesAreMade", true, 96 << 10},
                                         TMSFullCase{"PackedWhileThePlacesAreWritten", true, 240 << 10},
                                         TMSFullCase{"UnpackedAtTheStoresStart", false, 16 << 10},
                                         TMSFullCase{"UnpackedWhileTheTablesAreMade", false, 96 << 10},
                                         TMSFullCase{"UnpackedWhileThePlacesAreWritten", false, 240 << 10}),
                         karbo::test::CaseName());

// Unpacked over the store of an earlier export, which is the folder's own
// and stays: a disk full before the run has replaced a table leaves the
// earlier export as it was, and one that strikes after it has begun to
// replace them drops the earlier tables of that kind too, or, where the
// full disk lets no table go, says that what was written is not whole.
struct TEarlierStoreCase
{
    const char* name;
    rlim_t Limit;
    QStringList Tables; // the store's tables after the failed run
    bool TakenBack;     // what the failure says of them
};
void PrintTo(const TEarlierStoreCase& c, std::ostream* os) { *os << c.name; }

class MSExportOverAnEarlierStore : public MSExport, public testing::WithParamInterface<TEarlierStoreCase>
{
};

TEST_P(MSExportOverAnEarlierStore, KeepsNoCutTable)
{
    ASSERT_TRUE(Controller(esAll, false)->PerformProcessing()) << Shown.join(u'|').toStdString();
    Shown.clear();
    const auto c = Controller(esAll, false);
    {
        karbo::test::TFileSizeLimit full{GetParam().Limit};
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(c->PerformProcessing());
    }
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].contains(u("<I>") + Out->file(EngineStoreFileName) + u("</I>"))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].endsWith(GetParam().TakenBack ? TExportMSController::MsgOutputTakenBack
                                                        : TExportMSController::MsgOutputLeft))
        << Shown[0].toStdString();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(Out->file(EngineStoreFileName).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    EXPECT_EQ(StoreRows(db, u("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'NEHODY%' ORDER BY name")),
              GetParam().Tables);
    sqlite3_close(db);
    Shown.clear();
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, MSExportOverAnEarlierStore,
                         testing::Values(TEarlierStoreCase{"BeforeATableIsReplaced", 64 << 10,
                                                           {u("NEHODY"), u("NEHODY_NehRzv")}, true},
                                         TEarlierStoreCase{"WhileTheTablesAreReplaced", 448 << 10,
                                                           {u("NEHODY_NehRzv")}, false}),
                         karbo::test::CaseName());

class MSExportProtocols : public MSExport
{
protected:
    void SetUp() override
    {
        MSExport::SetUp();
        FOld = TExportMSController::ProtocolConnection;
        TExportMSController::ProtocolConnection = [] {
            return TConnectionRec::Create(QString(), ConnStrSample(1), QString(), u("Protokoly"),
                                          karbo::test::odbc::cDsn, QString(), QString());
        };
    }
    void TearDown() override
    {
        TExportMSController::ProtocolConnection = FOld;
        MSExport::TearDown();
    }
    std::shared_ptr<TExportMSController> ProtocolController()
    {
        auto c = Controller(esAll);
        c->SetExportSet(ExportDefBit(edProt));
        tFldProts m = TExportMSController::DefaultMapping();
        m[0].Lotus = 0;
        m[2].Lotus = 1;
        m[6].Lotus = m[7].Lotus = m[8].Lotus = 2;
        m[15].Lotus = 3;
        m.append({15, 4});
        c->SetFldsProt(m);
        return c;
    }

private:
    std::function<TConnectionRec()> FOld;
};

TEST_F(MSExportProtocols, ProtocolsAloneGiveOnlyTheirArchiveWhichTheImportReadsBack)
{
    QString why;
    ASSERT_TRUE(karbo::test::odbc::Reset(
        {u("CREATE TABLE Protokoly (CJ TEXT, DATUM TEXT, VOZ TEXT, POPIS TEXT, DALSI TEXT)"),
         u("INSERT INTO Protokoly VALUES ('E1', '31.05.2012', "
           "'OSOBNÍ REGISTRAČNÍ ZNAČKA : 1AB2345 VLASTNÍK: DOPRAVNÍ PODNIK', 'Srážka ', 'dvou vozidel')"),
         u("INSERT INTO Protokoly VALUES ('X9', '2012', 'NÁKLADNÍ', 'Smyk', NULL)")},
        why))
        << why.toStdString();
    karbo::test::LogCapture log;
    const auto c = ProtocolController();
    ASSERT_TRUE(c->PerformProcessing()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(Out->file(TExportMSController::ArchiveProt)));
    EXPECT_FALSE(QFileInfo::exists(Out->file(TExportMSController::ArchiveMS)));
    EXPECT_TRUE(log.Lines(mtErr).contains(u("Chyba naplnění položka DATUMNEH -> 2012")))
        << log.Lines(mtErr).join(u'|').toStdString();

    // Read back by the import into the descriptions of the source file.
    const QString name = AccName();
    QFile::remove(Temp + name);
    ASSERT_TRUE(QFile::copy(Out->file(TExportMSController::ArchiveProt), Temp + name));
    TImportRZVController imp(ltGrf);
    imp.SetClearDestFile(false);
    imp.SetProgress(Prog);
    ASSERT_TRUE(imp.Actual_Internal(name, false)) << Shown.join(u'|').toStdString();
    const QList<tNehodaPopisRec> d = Descriptions();
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].IdNeh, u("E1"));
    EXPECT_TRUE(d[0].GrfObj);
    EXPECT_EQ(d[0].DatumNeh, 41060);
    EXPECT_EQ(d[0].Vozidlo, u("OSOBNÍ"));
    EXPECT_EQ(d[0].SPZ, u("1AB2345"));
    EXPECT_EQ(d[0].Vlastnik, u("DOPRAVNÍ PODNIK"));
    EXPECT_EQ(d[0].Popis, u("Srážka dvou vozidel"));
    EXPECT_EQ(d[1].IdNeh, u("X9"));
    EXPECT_FALSE(d[1].GrfObj);
    EXPECT_EQ(d[1].DatumNeh, 0);
}

// The two archives are one package: when the second cannot be packed, the
// first, already in place, gives way to the earlier one again.
TEST_F(MSExportProtocols, ASecondArchiveThatFailsTakesTheFirstBackToTheEarlierOne)
{
    QString why;
    ASSERT_TRUE(karbo::test::odbc::Reset(
        {u("CREATE TABLE Protokoly (CJ TEXT, DATUM TEXT, VOZ TEXT, POPIS TEXT, DALSI TEXT)"),
         u("INSERT INTO Protokoly VALUES ('E1', '31.05.2012', 'OSOBNÍ', 'Srážka', NULL)")},
        why))
        << why.toStdString();
    const QString places = Out->file(TExportMSController::ArchiveMS);
    const QString protocols = Out->file(TExportMSController::ArchiveProt);
    {
        const TScopedClock clock(QDateTime(QDate(2025, 5, 6), QTime(8, 15), QTimeZone::utc()));
        const auto first = ProtocolController();
        first->SetExportSet(ExportDefBit(edMS) | ExportDefBit(edProt));
        ASSERT_TRUE(first->PerformProcessing()) << Shown.join(u'|').toStdString();
    }
    const QByteArray earlier = readAll(places);
    ASSERT_FALSE(earlier.isEmpty());
    const QList<TDateTime> dates = ExportDates();
    // A folder where the second archive should go: it cannot be written.
    ASSERT_TRUE(QFile::remove(protocols));
    ASSERT_TRUE(QDir(Out->path()).mkdir(TExportMSController::ArchiveProt));
    ASSERT_TRUE(WriteWholeFile(protocols + u("/x"), "x"));
    const QStringList entries = OutEntries();
    Shown.clear();
    const auto c = ProtocolController();
    c->SetExportSet(ExportDefBit(edMS) | ExportDefBit(edProt));
    EXPECT_FALSE(c->PerformProcessing());
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: ") + TExportMSController::MsgCompress + protocols)) << Shown[0].toStdString();
    EXPECT_EQ(readAll(places), earlier);
    EXPECT_EQ(OutEntries(), entries);
    EXPECT_EQ(ExportDates(), dates);
}

TEST_F(MSExportProtocols, AProtocolDateThatIsNoDateEndsTheProtocolsAsAReadError)
{
    QString why;
    ASSERT_TRUE(karbo::test::odbc::Reset({u("CREATE TABLE Protokoly (CJ TEXT, DATUM TEXT, VOZ TEXT, POPIS TEXT, DALSI TEXT)"),
                                          u("INSERT INTO Protokoly VALUES ('E1', '31.13.2012', '', '', '')")},
                                         why))
        << why.toStdString();
    const auto c = ProtocolController();
    c->SetLastExp(45000);
    EXPECT_FALSE(c->PerformProcessing());
    EXPECT_EQ(Shown, QStringList{u("E: Chyba při čtení zdrojového souboru!")});
    EXPECT_FALSE(QFileInfo::exists(Out->file(TExportMSController::ArchiveProt)));
    EXPECT_EQ(c->GetLastExp(), 45000);
}

// ---- the protocol texts

struct TProtocolCase
{
    const char* Name;
    QList<QPair<int, const char*>> Columns; // position of the field -> text
    const char* Field;
    const char* Expected;
};

void PrintTo(const TProtocolCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ProtocolText : public testing::TestWithParam<TProtocolCase>
{
};

QString FieldOf(const tNehodaPopisRec& R, const QString& Name)
{
    if (Name == u("Vozidlo")) return R.Vozidlo;
    if (Name == u("SPZ")) return R.SPZ;
    if (Name == u("Vlastnik")) return R.Vlastnik;
    if (Name == u("Skoda")) return R.Skoda;
    if (Name == u("Majitel")) return R.Majitel;
    if (Name == u("VztahVoz")) return R.VztahVoz;
    if (Name == u("Popis")) return R.Popis;
    if (Name == u("IdNeh")) return R.IdNeh;
    if (Name == u("DatumNeh")) return QString::number(R.DatumNeh);
    return QString();
}

TEST_P(ProtocolText, IsSplitAsThePoliceWriteIt)
{
    const TProtocolCase& k = GetParam();
    tProtocolRow row;
    tFldProts mapping = TExportMSController::DefaultMapping();
    for (const auto& [field, text] : k.Columns) {
        if (field < 16) {
            mapping[field].Lotus = int16_t(row.size());
        } else {
            mapping.append({15, int16_t(row.size())});
        }
        row.append({u("c%1").arg(row.size()), QString::fromUtf8(text)});
    }
    bool dateFailed = false;
    const tNehodaPopisRec r = TExportMSController::ConvertProtocol(row, mapping, dateFailed);
    EXPECT_EQ(FieldOf(r, QString::fromUtf8(k.Field)), QString::fromUtf8(k.Expected));
}

const char* const cVehicle = "OSOBNÍ REGISTRAČNÍ ZNAČKA : 1AB2345 VLASTNÍK: DOPRAVNÍ PODNIK";
const TProtocolCase protocolCases[] = {
    {"VehicleBeforeTheLabel", {{6, cVehicle}, {7, cVehicle}, {8, cVehicle}}, "Vozidlo", "OSOBNÍ"},
    {"PlateBetweenTheLabels", {{6, cVehicle}, {7, cVehicle}, {8, cVehicle}}, "SPZ", "1AB2345"},
    {"OwnerAfterItsLabel", {{6, cVehicle}, {7, cVehicle}, {8, cVehicle}}, "Vlastnik", "DOPRAVNÍ PODNIK"},
    {"NoLabelNoVehicle", {{6, "OSOBNÍ"}}, "Vozidlo", ""},
    {"DamageBeforeMajitel", {{9, "plot 5000 Kč MAJITEL obec"}}, "Skoda", "plot 5000 Kč"},
    {"DamageWithoutMajitelWhole", {{9, "plot 5000 Kč "}}, "Skoda", "plot 5000 Kč "},
    {"OwnerAfterMajitelUntrimmed", {{10, "plot MAJITEL obec Lhota"}}, "Majitel", " obec Lhota"},
    {"RelationWithoutItsColon", {{11, "vlastník:"}}, "VztahVoz", "vlastník"},
    {"DescriptionWithItsExtraColumns", {{15, "Srážka "}, {16, "dvou "}, {17, "vozidel"}}, "Popis", "Srážka dvou vozidel"},
    {"IsoDate", {{2, "2012-05-31"}}, "DatumNeh", "41060"},
    {"CzechDate", {{2, "31.05.2012"}}, "DatumNeh", "41060"},
    {"DateOfOnePartIsZero", {{2, "2012"}}, "DatumNeh", "0"},
};

INSTANTIATE_TEST_SUITE_P(Fields, ProtocolText, testing::ValuesIn(protocolCases),
                         [](const testing::TestParamInfo<TProtocolCase>& i) { return std::string(i.param.Name); });

TEST(ProtocolDate, ThreePartsThatAreNoDateRaise)
{
    tFldProts mapping = TExportMSController::DefaultMapping();
    mapping[2].Lotus = 0;
    bool failed = false;
    EXPECT_THROW(TExportMSController::ConvertProtocol({{u("d"), u("31.13.2012")}}, mapping, failed), Exception);
    TExportMSController::ConvertProtocol({{u("d"), u("2012")}}, mapping, failed);
    EXPECT_TRUE(failed);
}

} // namespace

} // namespace exportmscontrollertest
