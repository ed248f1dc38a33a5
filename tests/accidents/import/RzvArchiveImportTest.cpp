// One RZV archive imported into the active graphic file over real stores:
// packages made as the provider makes them, the descriptions with their
// collision-place flag and the replaced description, the row without a
// number, the collision places localised on node and section areas, the
// skipped, renumbered and missing places, the clear option once per kind,
// the refused object insert, a failure of the store that rolls the archive
// back, the unsafe archives refused whole, the missing destination, and the
// temporary folder left clean.
#include "RzvImportWorld.h"

#include "kernel/ida/IdaNxDriver.h"
#include "support/StoreFile.h"

#include <QDateTime>
#include <zip.h>

namespace rzvarchiveimporttest {

namespace {

using namespace rzvimport_world;

// Calls the import of a single archive directly, with no server: a test builds a package with
// MakeArchive or RawZip, hands its path through Downloaded and runs Actual_Internal, with true for
// collision places and false for descriptions. The outcome is read from three sides: message boxes
// in Shown, progress lines in Prog->Log, and the store through Places, Descriptions, PlacePoints
// or a Dump compared with an earlier one. Objects a test puts into the active file come before
// ReopenActive, and ReopenActive before the import. The RzvPackage tests need no store and check
// packing and unpacking alone.
class RzvArchive : public RzvImportWorld
{
protected:
    // Clearing is off here so that records put in before the import survive it; the test of the
    // clear option switches it on itself. Prog is shared with the fixture, which lets a test read
    // the log lines and hook the increments.
    std::shared_ptr<TImportRZVController> Controller()
    {
        auto c = std::make_shared<TImportRZVController>(ltGrf);
        c->SetClearDestFile(false);
        c->SetProgress(Prog);
        return c;
    }
    // Identifier of a collision place's point: kind 1, level 11, specif 0. Only the number varies,
    // so comparing with Pt(5) checks the whole identifier.
    static TGrfIdt Pt(int32_t Number) { return TGrfIdt::Make(1, 11, 0, Number); }
    // A trigger of the store that refuses the active file's objects When
    // holds, and the archive of two places for it.
    QString RefuseObjectsAndArchivePlaces(const QString& When)
    {
        // A trigger can be created only on an existing table, so the active file and the place
        // table are opened before it. A Dump the caller takes afterwards then already includes
        // both tables and the trigger.
        EXPECT_TRUE(Layers->Grf->ActiveFile(false));
        ReopenActive();
        OpenPlaces()->Close();
        // RAISE(ABORT) undoes just the failing insert and leaves an open transaction usable, so
        // the importer meets one refused object and can go on to the next place. When is pasted in
        // as SQL and sees the new row as NEW.
        karbo::test::StoreFileExec(World.DatabaseDir(Db), u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA\" WHEN ") +
                                                              When + u(" BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
        return MakeArchive(ColName(), {Place(u("R1"), 1, 20, 20, u("strom")), Place(u("R2"), 2, 20, 20, u("sloup"))}, {});
    }
    void PutPlaceRecord(const QString& IdNeh, int32_t Number)
    {
        // The record is written with no archive set on the map. The guard sets the archive again
        // on every way out, including the early return of a failed ASSERT.
        Map->SetArchive(nullptr);
        const auto archive = qScopeGuard([this] { Map->SetArchive(Archive); });
        const INehodaRZVPtr t = OpenPlaces();
        ASSERT_TRUE(t);
        TNehodaRzvRec r;
        r.Idt = Pt(Number);
        r.IdNeh = IdNeh;
        ASSERT_TRUE(t->RecordAdd(r));
        t->Close();
    }
    static TEngineDatabase& EngineOf(const IGrfFilePtr& File)
    {
        // Goes from the file to its table, to the table's database, to the engine below it. It
        // holds only for a file kept by the Nexus driver, since both casts depend on those types.
        const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
        auto* nx = dynamic_cast<TidaNexusDatabase*>(table->GetDatabase().get());
        return nx->GetEngineDatabase();
    }
    // A zip with the entries given (name, bytes).
    QString RawZip(const QString& Name, const QList<QPair<QByteArray, QByteArray>>& Entries, bool AsLink = false)
    {
        const QString path = Files.file(Name);
        int code = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_TRUE(z);
        for (const auto& [name, bytes] : Entries) {
            // At least one byte is allocated because malloc(0) may return null. The last argument
            // of zip_source_buffer hands the copy to libzip, which frees it; the bytes are read
            // only in zip_close, so they must outlive this loop and can't be a local buffer.
            auto* copy = static_cast<char*>(malloc(size_t(std::max<qsizetype>(bytes.size(), 1))));
            memcpy(copy, bytes.constData(), size_t(bytes.size()));
            zip_source_t* s = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
            const zip_int64_t i = zip_file_add(z, name.constData(), s, ZIP_FL_OVERWRITE);
            EXPECT_GE(i, 0) << name.constData();
            // The upper 16 bits of the external attributes hold the Unix mode, here that of a
            // symbolic link. The entry's bytes then act as the link's target.
            if (AsLink)
                zip_file_set_external_attributes(z, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }
};

TEST_F(RzvArchive, DescriptionsAreWrittenWithTheirCollisionPlaceFlagAndReplaceEarlierOnes)
{
    // The only collision place in the store belongs to N1, so of the two descriptions written just
    // N1's gets GrfObj; N2 shows the opposite case.
    PutPlaceRecord(u("N1"), 1);
    {
        const INehodaPopisPtr pop = OpenDescriptions();
        ASSERT_TRUE(pop);
        tNehodaPopisRec old;
        old.IdNeh = u("N2");
        old.Popis = u("stará verze");
        ASSERT_TRUE(pop->RecordAdd(old));
        pop->Close();
    }
    // N2 is already stored with an older text. Two records afterwards, not three, show that the
    // row replaced it instead of being added beside it.
    const QString zip = MakeArchive(AccName(), {},
                                    {Description(u("N1"), 45000, u("první"), u("OSOBNÍ"), 3),
                                     Description(u("N2"), 45001, u("nová verze")),
                                     Description(QString(), 45002, u("bez čísla"))});
    const auto c = Controller();
    ASSERT_TRUE(c->Actual_Internal(Downloaded(zip), false)) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();

    const QList<tNehodaPopisRec> d = Descriptions();
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].IdNeh, u("N1"));
    EXPECT_TRUE(d[0].GrfObj);
    EXPECT_EQ(d[0].DatumNeh, 45000);
    EXPECT_EQ(d[0].Popis, u("první"));
    EXPECT_EQ(d[0].Vozidlo, u("OSOBNÍ"));
    EXPECT_EQ(d[0].SpecMista, u("Praha"));
    EXPECT_EQ(d[0].StavNeh, 3);
    EXPECT_EQ(d[1].IdNeh, u("N2"));
    EXPECT_FALSE(d[1].GrfObj);
    EXPECT_EQ(d[1].Popis, u("nová verze"));
    // The row without a number is the third by date, and is named.
    EXPECT_EQ(Prog->Log, QStringList{u("Popis na pozici 3 nemá číslo nehody a byl přeskočen.")});
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(u'|').toStdString();
}

TEST_F(RzvArchive, CollisionPlacesBecomeLocalisedPointsOfLevelElevenWithTheirRecords)
{
    // Node 120's area with the section area 20-21 over it, node 121's area
    // beside them; a point of level 11 numbered 5 is in the way.
    PutArea(3, 1, 0, 120, Square(0, 0));
    PutArea(4, 1, 20, 21, Square(0, 0));
    PutArea(3, 2, 0, 121, Square(200, 0));
    PutActivePoint(11, 5);
    ReopenActive();
    PutPlaceRecord(u("OLD"), 5);
    // The clock is pinned for the whole import, so the creation time in the record can be compared
    // with Now() exactly.
    const QDateTime now(QDate(2024, 6, 3), QTime(10, 30), QTimeZone::utc());
    const TScopedClock clock(now);
    // Each place takes a different way: (20, 20) lies in node area 120 and section area 20-21,
    // (250, 20) only in node area 121, (5000, 5000) in none. OLD already has a record, P5 asks for
    // the taken number 5, and P6 comes without a graphic object.
    const QString zip = MakeArchive(ColName(), {Place(u("P1 "), 1, 20, 20, u("strom"), 45100.25),
                                                Place(u("P2"), 2, 250, 20, u("sloup")),
                                                Place(u("P3"), 3, 5000, 5000, u("zeď")),
                                                Place(u("OLD"), 4, 20, 20, u("plot")),
                                                Place(u("P5"), 5, 20, 20, u("auto")),
                                                Place(u("P6"), 6, 20, 20, u("chodec"), 0, false)},
                                    {});
    const auto c = Controller();
    ASSERT_TRUE(c->Actual_Internal(Downloaded(zip), true)) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Prog->Log.isEmpty()) << Prog->Log.join(u'|').toStdString();

    const QList<TNehodaRzvRec> places = Places();
    ASSERT_EQ(places.size(), 5);
    // Sorted by number: OLD (the earlier one), P1, P2, P3, P5.
    EXPECT_EQ(places[0].IdNeh, u("OLD"));
    // The earlier record keeps its identifier 5; the archive's OLD, numbered 4, is skipped, so no
    // point 4 appears in the list below either.
    EXPECT_EQ(places[0].Idt, Pt(5));
    const TNehodaRzvRec& p1 = places[1];
    // The trailing blank of the number stays in the record, while the list of points below shows
    // P1 without it.
    EXPECT_EQ(p1.IdNeh, u("P1 "));
    EXPECT_EQ(p1.Idt, Pt(1));
    // In a node area and a section area: the section's numbers.
    EXPECT_EQ(p1.Red1, 20);
    EXPECT_EQ(p1.Red2, 21);
    EXPECT_EQ(p1.ObjNeh, u("strom"));
    EXPECT_EQ(p1.Vina, u("řidič"));
    EXPECT_EQ(p1.PorCisNeh, 7u);
    EXPECT_EQ(p1.DatumNeh, 45100.25);
    EXPECT_EQ(p1.Dat_Export, 0);
    EXPECT_EQ(p1.History.CreationUser, 5u);
    EXPECT_EQ(p1.History.CreationTime, Now());
    // Without their layers, street, district and cadastre stay 0.
    EXPECT_EQ(p1.Street, 0);
    EXPECT_EQ(p1.District, 0);
    EXPECT_EQ(p1.Cadaster, 0);
    EXPECT_EQ(places[2].IdNeh, u("P2"));
    // A node alone is given as 0 and its number, here 0 and 121, whereas a section fills both
    // fields. P3, outside all areas, is still imported, with 0 and 0.
    EXPECT_EQ(places[2].Red1, 0);
    EXPECT_EQ(places[2].Red2, 121);
    EXPECT_EQ(places[3].IdNeh, u("P3"));
    EXPECT_EQ(places[3].Red1, 0);
    EXPECT_EQ(places[3].Red2, 0);
    // The identifier 5 was taken: the next free number, in the record too.
    EXPECT_EQ(places[4].IdNeh, u("P5"));
    EXPECT_EQ(places[4].Idt, Pt(6));

    ReopenActive();
    // Point 5 is the one put in by the test and is left as it was. P5 sits at 6, which is free
    // because P6 has no object and gets neither point nor record.
    EXPECT_EQ(PlacePoints(), (QStringList{u("1:P1:11"), u("2:P2:11"), u("3:P3:11"), u("5::"), u("6:P5:11")}));
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(u'|').toStdString();
}

// A damaged or foreign archive whose places have kind 0 (no graphic object):
// each is skipped without a message box, one line of the progress list
// counts them, and the good place goes in.
TEST_F(RzvArchive, PlacesOfKindZeroAreSkippedWithOneLineForAll)
{
    QList<TPackPlace> places{Place(u("P1"), 1, 20, 20, u("strom"))};
    for (int i = 0; i < 300; ++i) {
        TPackPlace p = Place(u("Z%1").arg(i), 100 + i, 20, 20, u("nic"), 0, false);
        // Kind is the part that is wrong here; level and number stay plausible, and 100 to 399
        // don't collide with P1's number 1.
        p.Idt = TGrfIdt::Make(0, 11, 0, 100 + i);
        places << p;
    }
    const QString zip = MakeArchive(ColName(), places, {});
    const auto c = Controller();
    ASSERT_TRUE(c->Actual_Internal(Downloaded(zip), true)) << Shown.join(u'|').toStdString();
    // Only the first three messages are printed on failure, as one box per place would give 300.
    EXPECT_TRUE(Shown.isEmpty()) << Shown.mid(0, 3).join(u'|').toStdString();
    EXPECT_EQ(Prog->Log, QStringList{Format(TImportRZVController::MsgPlacesWithoutObject, {300})});
    const QList<TNehodaRzvRec> imported = Places();
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported[0].IdNeh, u("P1"));
}

TEST_F(RzvArchive, TheClearOptionEmptiesTheKindOnceBeforeItsFirstArchive)
{
    // Point 40 and its record OLD are what the clearing must remove.
    PutActivePoint(11, 40);
    // A point of the level under another specif is not a collision place.
    PutActivePoint(11, 41, 3);
    ReopenActive();
    PutPlaceRecord(u("OLD"), 40);
    const auto c = Controller();
    c->SetClearDestFile(true);
    ASSERT_TRUE(c->Actual_Internal(Downloaded(MakeArchive(ColName(u("a")), {Place(u("A1"), 1, 20, 20)}, {})), true));
    EXPECT_TRUE(c->Cleared());
    // The same controller takes a second archive of the same kind. A1 survives it, which shows
    // that the clearing isn't repeated; a new controller would clear again.
    ASSERT_TRUE(c->Actual_Internal(Downloaded(MakeArchive(ColName(u("b")), {Place(u("B1"), 2, 20, 20)}, {})), true));
    const QList<TNehodaRzvRec> places = Places();
    ASSERT_EQ(places.size(), 2);
    EXPECT_EQ(places[0].IdNeh, u("A1"));
    EXPECT_EQ(places[1].IdNeh, u("B1"));
    ReopenActive();
    EXPECT_EQ(PlacePoints(), (QStringList{u("1:A1:11"), u("2:B1:11"), u("41::")}));
}

TEST_F(RzvArchive, ARefusedObjectInsertDeletesItsRecordAgainAndIsLogged)
{
    // The condition hits only the second place, R2, whose text "sloup" then appears in the log
    // line. The archive as a whole still succeeds, because R1 went in.
    const QString zip = RefuseObjectsAndArchivePlaces(u("NEW.\"Number\" = 2"));
    const auto c = Controller();
    ASSERT_TRUE(c->Actual_Internal(Downloaded(zip), true)) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Prog->Log, QStringList{u("chyba zápisu gr.objektu (sloup)")});
    const QList<TNehodaRzvRec> places = Places();
    ASSERT_EQ(places.size(), 1);
    EXPECT_EQ(places[0].IdNeh, u("R1"));
}

// Places whose every point the active file refuses are no import: the
// archive keeps nothing and its error says so.
TEST_F(RzvArchive, EveryObjectInsertRefusedWritesNothingAndEndsWithAnErrorThatSaysSo)
{
    // Both points have kind 1, so the condition refuses each of them and the message counts 2.
    const QString zip = RefuseObjectsAndArchivePlaces(u("NEW.\"Kind\" < 128"));
    const QStringList before = Dump();
    const auto c = Controller();
    EXPECT_FALSE(c->Actual_Internal(Downloaded(zip), true));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: <B>Import se nezdařil, nebyl zapsán žádný objekt!</B><BR>Objektů, které se "
                                      "nepodařilo zapsat: <I>2</I><BR>Soubor: <I>") +
                                    ColName()))
        << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(u("<BR>Popis chyby: <I>chyba při zápisu záznamu"))) << Shown[0].toStdString();
    EXPECT_TRUE(Places().isEmpty());
    ReopenActive();
    EXPECT_EQ(Dump(), before);
}

TEST_F(RzvArchive, AFailureOfTheStoreRollsTheWholeArchiveBack)
{
    ASSERT_TRUE(Layers->Grf->ActiveFile(false));
    ReopenActive();
    OpenPlaces()->Close();
    QList<TPackPlace> many;
    // Numbers run from F001 to F300, and the 40-character texts make the store grow while the rows
    // are written.
    for (int i = 1; i <= 300; ++i)
        many.append(Place(u("F%1").arg(i, 3, 10, QLatin1Char('0')), i, 20, 20, u("x").repeated(40)));
    const QString zip = MakeArchive(ColName(), many, {});
    const QStringList before = Dump();
    // The size limit is lowered in the middle of the import, at increment 100, so the failure
    // comes when there is already work to roll back.
    Prog->OnIncrement = [this](int N) {
        if (N == 100)
            EngineOf(Layers->Grf->ActiveFile(false)).SetMaxSize(1);
    };
    const auto c = Controller();
    EXPECT_FALSE(c->Actual_Internal(Downloaded(zip), true));
    // The limit is lifted before the store is read again, so it can't disturb the comparison.
    EngineOf(Layers->Grf->ActiveFile(false)).SetMaxSize(0);
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: Zápis do databáze se nezdařil, archiv ") + ColName())) << Shown[0].toStdString();
    ReopenActive();
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(u'|').toStdString();
}

// An archive to be refused: Entries are names with their bytes, AsLink marks them as symbolic
// links, and Reason is a part of the expected message.
struct TUnsafeCase
{
    const char* Name;
    QList<QPair<QByteArray, QByteArray>> Entries;
    bool AsLink;
    const char* Reason;
};

void PrintTo(const TUnsafeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class RzvUnsafeArchive : public RzvArchive, public testing::WithParamInterface<TUnsafeCase>
{
};

TEST_P(RzvUnsafeArchive, IsRefusedWholeAndWritesNothing)
{
    const TUnsafeCase& c = GetParam();
    karbo::test::TempDir outside;
    // The absolute path is known only at run time, so the table carries the word ABSOLUTE and the
    // loop swaps in a file name inside a temporary folder of the test.
    const QByteArray escape = QFile::encodeName(outside.file(u("x")));
    QList<QPair<QByteArray, QByteArray>> entries = c.Entries;
    for (auto& e : entries)
        if (e.first == "ABSOLUTE")
            e.first = escape;
    const QString zip = RawZip(ColName(), entries, c.AsLink);
    const QStringList before = Dump();
    const auto c2 = Controller();
    EXPECT_FALSE(c2->Actual_Internal(Downloaded(zip), true));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].startsWith(u("E: Archiv ") + ColName() + u(" nelze rozbalit: "))) << Shown[0].toStdString();
    EXPECT_TRUE(Shown[0].contains(QString::fromUtf8(c.Reason))) << Shown[0].toStdString();
    EXPECT_EQ(Dump(), before);
    // Looks where an escaping entry could land: at the absolute path, and in Temp itself, one step
    // above a folder unpacked there.
    EXPECT_FALSE(QFileInfo::exists(outside.file(u("x"))));
    EXPECT_FALSE(QFileInfo::exists(Temp + u("x")));
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(u'|').toStdString();
}

const TUnsafeCase unsafeCases[] = {
    {"ParentFolder", {{"karbolinex.sqlite", "a"}, {"../x", "b"}}, false, "mimo cílovou složku"},
    {"AbsolutePath", {{"ABSOLUTE", "b"}}, false, "absolutní cesta"},
    {"Link", {{"x", "/etc/passwd"}}, true, "není soubor"},
};

INSTANTIATE_TEST_SUITE_P(Entries, RzvUnsafeArchive, testing::ValuesIn(unsafeCases),
                         [](const testing::TestParamInfo<TUnsafeCase>& i) { return std::string(i.param.Name); });

TEST(RzvPackage, EntriesThatExpandPastTheLimitAreRefusedBeforeAnyIsWritten)
{
    karbo::test::TempDir dir;
    const QString path = dir.file(u("big.zip"));
    // Two entries of 1.5 GiB of zeros each, as sparse sources: the archive
    // stays small, its directory states the sizes.
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_TRUE(z);
    const QByteArray small(16, 'a');
    for (const char* name : {"a.bin", "b.bin"}) {
        auto* copy = static_cast<char*>(malloc(size_t(small.size())));
        memcpy(copy, small.constData(), size_t(small.size()));
        ASSERT_GE(zip_file_add(z, name, zip_source_buffer(z, copy, zip_uint64_t(small.size()), 1), 0), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
    // Rewrite the stated uncompressed sizes in the central directory to 1.5 GiB.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    int patched = 0;
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0; at = bytes.indexOf("PK\x01\x02", at + 4)) {
        // 0x60000000 is 1,610,612,736 bytes, so the two entries together state 3 GiB while holding
        // 16 bytes each. The size field is 24 bytes into a central directory record, lowest byte
        // first, and is written as 00 00 00 60.
        const quint32 size = 0x60000000u;
        for (int k = 0; k < 4; ++k)
            bytes[at + 24 + k] = char((size >> (8 * k)) & 0xFF);
        ++patched;
    }
    // Exactly two matches show that the signature was found once per entry and not by chance
    // elsewhere. The length is unchanged, so the bytes can be written back over the file.
    ASSERT_EQ(patched, 2);
    f.seek(0);
    f.write(bytes);
    f.close();

    karbo::test::TempDir out;
    QString error;
    EXPECT_FALSE(RzvUnpack(path, out.path(), error));
    EXPECT_TRUE(error.contains(u("limit"))) << error.toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(RzvPackage, PackedFilesComeBackUnpackedUnderTheirNames)
{
    karbo::test::TempDir dir;
    QFile a(dir.file(u("karbolinex.sqlite")));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    a.write(QByteArray(5000, 'k'));
    a.close();
    const QString zip = dir.file(u("STRET2010_QVM_QVM.ZIP"));
    QString error;
    ASSERT_TRUE(RzvPack(zip, {a.fileName()}, error)) << error.toStdString();
    // The file was packed by its full path, yet the entry carries the bare name, which is what
    // lets it unpack into another folder.
    EXPECT_EQ(RzvEntries(zip), QStringList{u("karbolinex.sqlite")});
    // No temporary file stays beside the archive.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    karbo::test::TempDir out;
    ASSERT_TRUE(RzvUnpack(zip, out.path(), error)) << error.toStdString();
    QFile b(out.file(u("karbolinex.sqlite")));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), QByteArray(5000, 'k'));
}

TEST_F(RzvArchive, WithoutAnActiveFileThePlacesNameTheGraphicFile)
{
    const QString zip = MakeArchive(ColName(), {Place(u("A1"), 1, 20, 20)}, {});
    // Cleared only after the archive is made, so the package itself is sound and the missing
    // destination is the sole cause of the error.
    Layers->Grf->ActiveTable.clear();
    const auto c = Controller();
    EXPECT_FALSE(c->Actual_Internal(Downloaded(zip), true));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].startsWith(u("E: ")) && Shown[0].contains(u("Grafický soubor"))) << Shown[0].toStdString();
    EXPECT_TRUE(Places().isEmpty());
    EXPECT_TRUE(TempLeftovers().isEmpty()) << TempLeftovers().join(u'|').toStdString();
}

TEST_F(RzvArchive, ADescriptionTableThatDoesNotOpenNamesTheDescriptionFile)
{
    const QString zip = MakeArchive(AccName(), {}, {Description(u("N1"), 45000)});
    // A table name the store refuses.
    Layers->Grf->ActiveTable = u("MA\"PA");
    const auto c = Controller();
    // With false the import takes the descriptions' way, and the error names their file, not the
    // graphic file as in the test above.
    EXPECT_FALSE(c->Actual_Internal(Downloaded(zip), false));
    ASSERT_EQ(Shown.size(), 1) << Shown.join(u'|').toStdString();
    EXPECT_TRUE(Shown[0].contains(u("Soubor popisu darad"))) << Shown[0].toStdString();
}

} // namespace

} // namespace rzvarchiveimporttest
