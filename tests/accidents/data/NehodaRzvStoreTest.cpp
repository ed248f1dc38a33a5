// The collision places of the RZV source and the descriptions of their
// accidents on a real store: the database of the stand-in world in a
// temporary folder, the two tables opened the way the accident application
// opens them, with a recording archive of changes in the registry.
#include "accidents/data/NehodaRzv.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/base/MapInterface.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "support/ArchiveRecorder.h"
#include "support/FileSizeLimit.h"
#include "support/StoreFile.h"
#include "tests/accidents/data/AccidentStore.h"

#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace nehodarzvstoretest {

namespace {

using karbo::test::TArchiveRecorder;

// Tables are named by these two constants throughout; the header cases repeat the names as plain
// literals for the stored information.
const QString cRzv = QStringLiteral("MAPA_NehRzv");
const QString cPopis = QStringLiteral("MAPA_PopRzv");

// Identifiers differ in Number alone. StoredPlace searches with the same Kind 1, Level 11 and
// Specif 0 written out again, so the two must be changed together.
TGrfIdt Idt(int32_t Number)
{
    TGrfIdt i;
    i.Kind = 1;
    i.Level = 11;
    i.Specif = 0;
    i.Number = Number;
    return i;
}

// Derives the values from the number, so that rows can be told apart: Place(7, ...) has Red1 107,
// Red2 207, PorCisNeh 1007 and Zakres true. An Exported of 0, the default, makes a place that
// counts as not exported.
TNehodaRzvRec Place(int32_t Number, const QString& IdNeh, TDateTime Exported = 0)
{
    TNehodaRzvRec r;
    r.Idt = Idt(Number);
    r.Red1 = 100 + Number;
    r.Red2 = 200 + Number;
    r.StreetLap = {10, 11};
    r.Street = 77;
    r.IdNeh = IdNeh;
    r.PorCisNeh = uint32_t(1000 + Number);
    r.Zakres = Number % 2 == 1;
    // The Czech letters here and below make a comparison with the stored row cover the conversion
    // of text as well.
    r.Vina = QStringLiteral("řidičem motorového vozidla");
    r.Skoda = QStringLiteral("Škoda 20 000 Kč");
    r.DatumNeh = EncodeDateTime(2010, 3, 5, 14, 30, 0, 0);
    r.SpecMista = QStringLiteral("Žižkov, křižovatka");
    r.Dat_Export = Exported;
    r.History.CreationUser = 5;
    return r;
}

// A filled description, so that a read which leaves a field out shows up as a difference. StavNeh
// starts at 3; the archive test changes it to 4 and looks for both values.
tNehodaPopisRec Description(const QString& IdNeh)
{
    tNehodaPopisRec r;
    r.IdNeh = IdNeh;
    r.GrfObj = true;
    r.DatumNeh = EncodeDate(2010, 3, 5);
    r.Pricina = QStringLiteral("nepřiměřená rychlost");
    r.SPZ = QStringLiteral("1A2 3456");
    r.StavNeh = 3;
    // The line break and the accented letters have to survive the idaAnsiText field unchanged.
    r.Popis = QStringLiteral("Řidič nezvládl řízení.\nDlouhý popis nehody přes více řádků.");
    return r;
}

// Base of all the tests below: it puts a recorder in the place of the change archive and offers
// ways to open the tables and to look at stored rows without going through the class under test.
class NehodaRzvStore : public TAccidentStoreTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, because nothing in this class creates the Map used below.
        TAccidentStoreTest::SetUp();
        // A new recorder for each test, held by the map and by the fixture together: the map's
        // side fills Rows, the tests read and clear them.
        Archive = std::make_shared<TArchiveRecorder>();
        Map->SetArchive(Archive);
    }

    IidaSessionPtr Session() { return World.Ida->GetSession(World.Session); }

    // Opens the collision places and creates the table when it is missing, which is what the true
    // stands for. A failure is recorded with its text but does not stop the test, and null is
    // returned, so callers assert the result before using it.
    INehodaRZVPtr OpenRzv()
    {
        TIdaError error;
        INehodaRZVPtr f = TNehodaRZV::Open(Session(), Db, cRzv, true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    // The same for the descriptions; here too the caller has to check for null.
    INehodaPopisPtr OpenPopis()
    {
        TIdaError error;
        INehodaPopisPtr f = TNehodaPopis::Open(Session(), Db, cPopis, true, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    // The stored collision place of the identifier, read beside the class.
    TNehodaRzvRec StoredPlace(const INehodaRZVPtr& F, int32_t Number)
    {
        TNehodaRzvRec r;
        // The row is fetched through the table beneath the interface, so a mistake in the class's
        // own reading could not hide one in its writing.
        const auto table = std::dynamic_pointer_cast<IidaTable>(F->GetDataSource());
        EXPECT_TRUE(table);
        if (!table)
            return r;
        TidaRecordBuffer rec(table);
        // The values of the search below go by the fields of the active index, Kind, Level, Specif
        // and Number in that order, so Idt has to be active before it.
        table->SetActiveIndex(QStringLiteral("Idt"));
        // A number that is not stored fails the test here; this helper is meant for places known
        // to exist.
        EXPECT_TRUE(table->RecordFindF({1u, 11u, 0, Number}, rec.Data(), true));
        EXPECT_TRUE(ReadRow(tNehodaRzvDef::Fields(), rec.Data(), r));
        return r;
    }
    // Makes the store refuse every change of a stored row of Table, as a
    // full disk would, beside the engine.
    void RefuseUpdates(const QString& Table)
    {
        // RAISE(ABORT) undoes the statement that fired the trigger and reports an error. It is
        // tied to UPDATE, so rows can still be read and added. The trigger has a fixed name, so a
        // second call on the same database would clash with the first.
        karbo::test::StoreFileExec(World.DatabaseDir(Db),
                                   QStringLiteral("CREATE TRIGGER \"NoUpdate\" BEFORE UPDATE ON \"%1\" "
                                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                       .arg(Table));
    }

    // The entries pile up over a test; tests that count them exactly either clear Rows first or
    // compare with a size noted before.
    std::shared_ptr<TArchiveRecorder> Archive;
};

// ---- the tables as created ----

struct THeaderCase
{
    const char* Name;
    // Returns the common file interface, so that two classes with different interfaces fit into
    // one list of cases.
    std::function<IidaFilePtr(const IidaSessionPtr&, const QString& Db, TIdaError&)> Open;
    const char* Table;
    uint16_t Minor;
    const char* Comment;
    int RecordSize;
    int FieldCount;
};

void PrintTo(const THeaderCase& c, std::ostream* os)
{
    *os << c.Name;
}

// NehodaRzvStore is a test fixture already, so only the parameter interface is added;
// TestWithParam would bring in a second test base.
class NehodaRzvHeaders : public NehodaRzvStore, public testing::WithParamInterface<THeaderCase>
{
};

// Creates the table by opening it, checks the open file, then the information stored with the
// table, and at last opens it once more.
TEST_P(NehodaRzvHeaders, AreCreatedWithVersionCommentSizeAndTheServerClientsApplication)
{
    const THeaderCase& c = GetParam();
    TIdaError error;
    IidaFilePtr f = c.Open(Session(), Db, error);
    ASSERT_TRUE(f) << IdaErrorToStr(error).toStdString();
    EXPECT_EQ(f->RecordSize(), c.RecordSize);
    EXPECT_EQ(f->GetDataSource()->GetFieldCount(), c.FieldCount);
    // Closed first, so that the stored information is read without the file still open here.
    f->Close();
    const TidaTableInfo info = StoredInfo(QString::fromUtf8(c.Table));
    EXPECT_EQ(info.Version.ToWord(), TVersion::Make(1, c.Minor).ToWord());
    EXPECT_EQ(info.Comment, QString::fromUtf8(c.Comment));
    EXPECT_EQ(info.RecordSize, c.RecordSize);
    EXPECT_EQ(info.FileType, ftAppDatabase);
    EXPECT_EQ(info.Owner, World.Asc->GetAppOwner());
    EXPECT_EQ(info.AppName, World.Asc->GetAppName());
    // Without this the comparison above would also pass with both names empty.
    EXPECT_FALSE(info.AppName.isEmpty());
    // Opened again it passes every test of its layout.
    f = c.Open(Session(), Db, error);
    EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Tables, NehodaRzvHeaders,
    testing::Values(THeaderCase{"CollisionPlaces",
                                [](const IidaSessionPtr& s, const QString& db, TIdaError& e) -> IidaFilePtr {
                                    // The lambda states its return type because Open gives a more
                                    // special pointer, which is converted to IidaFilePtr here.
                                    return TNehodaRZV::Open(s, db, cRzv, true, e);
                                },
                                "MAPA_NehRzv", 4, "Místa střetu", 132, 35},
                    THeaderCase{"Descriptions",
                                [](const IidaSessionPtr& s, const QString& db, TIdaError& e) -> IidaFilePtr {
                                    return TNehodaPopis::Open(s, db, cPopis, true, e);
                                },
                                "MAPA_PopRzv", 1, "Popis darad", 62, 16}),
    [](const testing::TestParamInfo<THeaderCase>& i) { return std::string(i.param.Name); });

// ---- opening that fails ----

struct TOpenFailCase
{
    const char* Name;
    bool Rzv;       // the collision places, else the descriptions
    // Doubles as the permission to create the table, see the test below.
    bool NoSession; // opened without a session
    TidaErrorNumber Expected;
};

void PrintTo(const TOpenFailCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaRzvOpenFails : public NehodaRzvStore, public testing::WithParamInterface<TOpenFailCase>
{
};

// Both ways of failing must leave a null interface, a definite error number and no table behind.
TEST_P(NehodaRzvOpenFails, GivesTheErrorAndNoInterface)
{
    const TOpenFailCase& c = GetParam();
    const IidaSessionPtr session = c.NoSession ? nullptr : Session();
    TIdaError error;
    // NoSession is passed as the create flag as well. With a session, creation is forbidden and
    // the missing table gives idaTblOpened; without one, creation is allowed and the call still
    // has to stop at idaSessNotFound. The bool conversions bring the two pointer types to one type
    // for the conditional.
    const bool opened = c.Rzv ? bool(TNehodaRZV::Open(session, Db, cRzv, c.NoSession, error))
                              : bool(TNehodaPopis::Open(session, Db, cPopis, c.NoSession, error));
    EXPECT_FALSE(opened);
    EXPECT_EQ(error.Number, c.Expected) << IdaErrorToStr(error).toStdString();
    // Nothing was made.
    const IidaDatabasePtr db = Session()->DatabaseOpen(Db);
    // Opened through the fixture's own session, since the session of the case may be null.
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->TableExists(c.Rzv ? cRzv : cPopis));
}

INSTANTIATE_TEST_SUITE_P(Cases, NehodaRzvOpenFails,
                         testing::Values(TOpenFailCase{"PlacesMissingNotCreated", true, false, idaTblOpened},
                                         TOpenFailCase{"DescriptionsMissingNotCreated", false, false, idaTblOpened},
                                         TOpenFailCase{"PlacesWithoutSession", true, true, idaSessNotFound},
                                         TOpenFailCase{"DescriptionsWithoutSession", false, true, idaSessNotFound}),
                         [](const testing::TestParamInfo<TOpenFailCase>& i) { return std::string(i.param.Name); });

// ---- restructuring ----

// A collision-place table of version 1.3 (the reduced-network nodes still
// under their old names, no export date) is brought to the current layout
// by opening it; the rows keep their values.
TEST_F(NehodaRzvStore, AnOlderTableIsRestructuredAndKeepsItsOrdinals)
{
    // The old layout is derived from the current one: Dat_Export is dropped, and Red1 and Red2 get
    // back the names Qxu1 and Qxu2 kept in OldName. A later change of the definition therefore
    // flows into this old table too.
    TidaFields old;
    for (TidaField f : tNehodaRzvDef::Fields()) {
        if (f.Name == QStringLiteral("Dat_Export"))
            continue;
        if (!f.OldName.isEmpty())
            f.Name = f.OldName;
        // The old name is now the real one, so the old table must not carry a rename of its own.
        f.OldName.clear();
        old << f;
    }
    TidaIndices oldIndices;
    for (TidaIndex i : tNehodaRzvDef::Indices()) {
        if (i.Name == QStringLiteral("DAT_EXPORT"))
            continue;
        // Only the definition changes, Red1;Red2 into Qxu1;Qxu2; the index keeps its name Red1.
        // The definitions have to follow the renamed fields, or they would name fields the old
        // table does not have.
        i.Definition.replace(QStringLiteral("Red"), QStringLiteral("Qxu"));
        oldIndices << i;
    }
    // 124 is the current 132 less the eight bytes of the dropped export date.
    TidaTableInfo info = TidaTableInfo::Make(ftAppDatabase, TVersion::Make(1, 3), 124, World.Asc->GetAppOwner(),
                                             World.Asc->GetAppName());
    info.Comment = cNehodaRzvComment;
    {
        const IidaDatabasePtr db = Session()->DatabaseOpen(Db);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->TableCreate(cRzv, QString(), old, oldIndices, info, false, QString()))
            << db->GetLastErrorText().toStdString();
        // Opened with the old fields and indexes, because the rows below are written under the old
        // names.
        const IidaTablePtr t = db->TableOpen(cRzv, QString(), old, oldIndices, info, {}, nullptr, nullptr);
        ASSERT_TRUE(t) << db->GetLastErrorText().toStdString();
        for (int n : {1, 2}) {
            TidaRecordBuffer rec(t);
            rec.Set(QStringLiteral("Kind"), 1u);
            rec.Set(QStringLiteral("Level"), 11u);
            rec.Set(QStringLiteral("Number"), n);
            // Written as Qxu1 and expected back as Red1: row 1 gets 501, row 2 gets 502.
            rec.Set(QStringLiteral("Qxu1"), 500 + n);
            rec.Set(QStringLiteral("IDNeh"), QStringLiteral("WDLO-%1/2010").arg(40 + n));
            rec.Set(QStringLiteral("PorCisNeh"), uint32_t(40 + n));
            ASSERT_TRUE(t->RecordAdd(rec.Data())) << t->GetLastErrorText().toStdString();
        }
        // The old table is closed, and the database let go at the end of the block, before the
        // class opens it for restructuring.
        t->Close();
    }
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    // Shows that the open went through the restructuring and did not just accept the old layout.
    EXPECT_TRUE(f->GetStateOptions().Contains(soRestructured));
    for (int n : {1, 2}) {
        const TNehodaRzvRec r = StoredPlace(f, n);
        EXPECT_EQ(r.PorCisNeh, uint32_t(40 + n)) << n;
        EXPECT_EQ(r.Red1, 500 + n) << n;
        EXPECT_EQ(r.IdNeh, QStringLiteral("WDLO-%1/2010").arg(40 + n)) << n;
        // The added field reads as 0 in old rows, the value that Place uses for a place not yet
        // exported.
        EXPECT_EQ(r.Dat_Export, 0.0) << n;
    }
    // Closed before the stored version is read; it must have moved from 1.3 to the current one.
    f->Close();
    EXPECT_EQ(StoredInfo(cRzv).Version.ToWord(), cNehodaRzvVersion.ToWord());
}

// ---- collision places ----

TEST_F(NehodaRzvStore, NotExportedPlacesAreCountedUntilTheirExport)
{
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    const TDateTime exported = EncodeDate(2011, 1, 2);
    // Places 1 to 3 carry a date and 4 and 5 do not, hence the count of 2, and of 1 once place 4
    // has been stamped.
    for (int n = 1; n <= 5; ++n)
        ASSERT_TRUE(f->RecordAdd(Place(n, QStringLiteral("WDLO-%1/2010").arg(n), n <= 3 ? exported : 0)));
    EXPECT_EQ(f->NotExportCount(), 2u);
    // The adds above have filled the archive, so the size is noted here and compared after the
    // stamp.
    const int archived = int(Archive->Rows.size());
    ASSERT_TRUE(f->WriteExportDate(Idt(4), EncodeDate(2012, 6, 7)));
    EXPECT_EQ(f->NotExportCount(), 1u);
    EXPECT_EQ(StoredPlace(f, 4).Dat_Export, EncodeDate(2012, 6, 7));
    EXPECT_EQ(int(Archive->Rows.size()), archived) << "an export date is no change the user takes back";
    // No place has number 99; the call reports that and adds nothing by itself.
    EXPECT_FALSE(f->WriteExportDate(Idt(99), exported));
    EXPECT_TRUE(f->ExistsMS(QStringLiteral("WDLO-3/2010")));
    EXPECT_FALSE(f->ExistsMS(QStringLiteral("WDLO-9/2010")));
}

// The export dates of a whole run at once: every place given gets the date
// exactly (the time of day included), the others keep theirs, nothing goes to
// the archive; a place that is not stored refuses the whole step.
TEST_F(NehodaRzvStore, TheExportDatesOfARunAreSetTogetherOrNotAtAll)
{
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    const TDateTime earlier = EncodeDate(2011, 1, 2);
    // Odd numbers get the earlier date and even ones none, so 600 of the 1200 places count as not
    // exported.
    for (int n = 1; n <= 1200; ++n)
        ASSERT_TRUE(f->RecordAdd(Place(n, QStringLiteral("WDLO-%1/2010").arg(n), n % 2 ? earlier : 0)));
    QList<TGrfIdt> run;
    // The run goes downwards from 1200 to 2, so it is not in index order, and it leaves out place
    // 1, which must keep its date.
    for (int n = 1200; n >= 2; --n)
        run.append(Idt(n));
    // Place 7 now stands in the run twice: 1200 entries for 1199 places. A repeated identifier
    // must not be taken for a missing place.
    run.append(Idt(7));
    // Number 5 is stored, but with Specif 0. With Specif 3 the identifier is unknown, so matching
    // by number alone would wrongly accept it.
    TGrfIdt other = Idt(5);
    other.Specif = 3;
    // The fraction is about 02:57:46.67, a time with no whole second, so rounding anywhere on the
    // way would break the exact comparison below.
    const TDateTime now = EncodeDate(2012, 6, 7) + 0.123456789;
    const int archived = int(Archive->Rows.size());

    QString why;
    // The unknown identifier is appended to a copy, which leaves run itself usable for the step
    // that succeeds.
    EXPECT_FALSE(f->WriteExportDates(QList<TGrfIdt>(run) << other, now, &why));
    EXPECT_EQ(why, QStringLiteral("některé z exportovaných míst střetu již v tabulce %1 není").arg(f->GetTableName()));
    // Still 600: the 1200 good entries ahead of the unknown one left no date behind.
    EXPECT_EQ(f->NotExportCount(), 600u);
    EXPECT_EQ(StoredPlace(f, 2).Dat_Export, 0.0);

    // The refused step stamped nothing; the one that writes stamps the
    // table's change time (once, for all its rows) and leaves the store's
    // stamping as it was.
    const auto stamping = [&] {
        // Gives one row of two parts divided by a bar: the store's triggers, name and text in
        // order of name, and the change time of this table.
        return karbo::test::StoreFileRows(
            World.DatabaseDir(Db),
            QStringLiteral("SELECT (SELECT group_concat(name || ' ' || sql, ';') FROM (SELECT name, sql FROM "
                           "sqlite_master WHERE type = 'trigger' ORDER BY name)), c.changed FROM \"nx$changes\" c "
                           "JOIN \"nx$tables\" t ON t.id = c.table_id WHERE t.name = '%1'")
                .arg(f->GetTableName()));
    };
    const QStringList before = stamping();
    ASSERT_EQ(before.size(), 1);
    // The store's clock moves on past the adds' millisecond.
    QThread::msleep(3);
    ASSERT_TRUE(f->WriteExportDates(run, now));
    EXPECT_EQ(f->NotExportCount(), 0u);
    // Place 3 had the earlier date and is overwritten; 2, 700 and 1200 had none.
    for (int n : {2, 3, 700, 1200})
        EXPECT_EQ(StoredPlace(f, n).Dat_Export, now) << n;
    EXPECT_EQ(StoredPlace(f, 1).Dat_Export, earlier);
    EXPECT_EQ(int(Archive->Rows.size()), archived);
    const QStringList after = stamping();
    ASSERT_EQ(after.size(), 1);
    // The triggers have to be the same, name and text, after the step as before it.
    EXPECT_EQ(after[0].section(u'|', 0, 0), before[0].section(u'|', 0, 0));
    // Guards the comparison above, which would also hold if both lists of triggers were empty.
    EXPECT_TRUE(after[0].section(u'|', 0, 0).contains(QStringLiteral("nx$c")));
    EXPECT_GT(after[0].section(u'|', 1, 1).toLongLong(), before[0].section(u'|', 1, 1).toLongLong());
}

// A store that refuses the dates (its disk full) says why, read before the
// rollback clears the store's own reason, and no date changes.
TEST_F(NehodaRzvStore, ExportDatesTheStoreRefusesSayWhyAndChangeNothing)
{
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    QList<TGrfIdt> run;
    for (int n = 1; n <= 300; ++n) {
        ASSERT_TRUE(f->RecordAdd(Place(n, QStringLiteral("WDLO-%1/2010").arg(n), 0)));
        run.append(Idt(n));
    }
    QString why;
    {
        // The limit is confined to this block, so the checks after it and the second attempt run
        // without it.
        karbo::test::TFileSizeLimit full(4096);
        ASSERT_TRUE(full.Set());
        EXPECT_FALSE(f->WriteExportDates(run, EncodeDate(2012, 6, 7), &why));
    }
    EXPECT_FALSE(why.isEmpty());
    // The text is Czech for "no error"; getting it would mean that the reason was asked for too
    // late.
    EXPECT_NE(why, QStringLiteral("bez chyby"));
    EXPECT_EQ(f->NotExportCount(), 300u) << why.toStdString();
    // A place from the middle of the run, to show that no part of it was kept.
    EXPECT_EQ(StoredPlace(f, 150).Dat_Export, 0.0);
    // The same interface and the same run work once there is room again, so the refused attempt
    // must not leave a transaction open.
    ASSERT_TRUE(f->WriteExportDates(run, EncodeDate(2012, 6, 7), &why)) << why.toStdString();
    EXPECT_EQ(f->NotExportCount(), 0u);
}

// Places added together: the very rows, column by column as the store holds
// them, and the archive entries of adding them one after the other.
TEST_F(NehodaRzvStore, PlacesAddedTogetherAreStoredAsAddedOneByOne)
{
    TIdaError error;
    const INehodaRZVPtr single = OpenRzv();
    // A second table with the same layout in the same database; one is filled row by row, the
    // other in one call, and then they are compared.
    const INehodaRZVPtr together = TNehodaRZV::Open(Session(), Db, QStringLiteral("SPOLU_NehRzv"), true, error);
    ASSERT_TRUE(single && together);
    QList<TNehodaRzvRec> places;
    for (int n = 1; n <= 130; ++n) {
        // Every third place has an export date with a time of day, 43 of the 130, so both kinds of
        // row occur in the batch.
        TNehodaRzvRec r = Place(n, QStringLiteral("WDLO-%1/2010").arg(n), n % 3 ? 0 : EncodeDate(2011, 1, 2) + 0.3);
        // One empty text among filled ones, to show that both ways store an empty value alike.
        if (n == 5)
            r.Skoda.clear();
        places << r;
    }
    for (const TNehodaRzvRec& r : places)
        ASSERT_TRUE(single->RecordAdd(r));
    // The entries of the single adds are kept as a copy, and the recorder is emptied for those of
    // the batch.
    const QList<karbo::test::TArchivedRow> singly = Archive->Rows;
    Archive->Rows.clear();
    ASSERT_TRUE(together->RecordsAdd(places));

    // The row number comes first, because the query sorts by its first column. Comparing it too
    // means that the batch must number its rows as single adds do.
    QStringList columns{QStringLiteral("\"nx$rid\"")};
    for (const TidaField& f : tNehodaRzvDef::Fields())
        if (f.Mode == fmData)
            columns << u'"' + f.Name + u'"';
    // Puts the storage type before the value, so that a null, an empty text, a 0 and a 0.0 are
    // told apart. The row number becomes text this way as well and sorts as text, which is the
    // same for both tables.
    for (QString& c : columns)
        c = QStringLiteral("typeof(%1) || ':' || quote(%1)").arg(c);
    const auto rows = [&](const QString& Table) {
        return karbo::test::StoreFileRows(World.DatabaseDir(Db), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY 1")
                                                                    .arg(columns.join(QStringLiteral(", ")), Table));
    };
    const QStringList stored = rows(cRzv);
    // Without the fixed count, two empty results would pass as equal.
    ASSERT_EQ(stored.size(), 130);
    EXPECT_EQ(rows(QStringLiteral("SPOLU_NehRzv")), stored);
    // Asserted, since the loop below uses one index for both lists.
    ASSERT_EQ(Archive->Rows.size(), singly.size());
    for (qsizetype k = 0; k < singly.size(); ++k) {
        EXPECT_EQ(Archive->Rows[k].Idt, singly[k].Idt);
        // An added row has no earlier state, so the entry holds a new record alone.
        EXPECT_FALSE(Archive->Rows[k].OldRec);
        ASSERT_TRUE(Archive->Rows[k].NewRec && singly[k].NewRec);
        EXPECT_EQ(*Archive->Rows[k].NewRec, *singly[k].NewRec);
    }

    // A place stored already refuses the whole batch.
    Archive->Rows.clear();
    // places[7] is the place numbered 8, already stored. It stands between two new places, so
    // number 200 has to be undone again and 201 must not get in.
    const QList<TNehodaRzvRec> again{Place(200, QStringLiteral("A")), places[7], Place(201, QStringLiteral("B"))};
    EXPECT_FALSE(together->RecordsAdd(again));
    EXPECT_EQ(rows(QStringLiteral("SPOLU_NehRzv")), stored);
    EXPECT_TRUE(Archive->Rows.isEmpty());
    together->Close();
}

// RecordWrite adds a place whose identifier is not found. That must leave one archive entry, not
// one for a failed rewrite and another for the add.
TEST_F(NehodaRzvStore, WritingAnUnknownPlaceAddsItWithOneArchiveEntry)
{
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    const TNehodaRzvRec rec = Place(7, QStringLiteral("WDLO-7/2010"));
    ASSERT_TRUE(f->RecordWrite(rec));
    EXPECT_EQ(StoredPlace(f, 7), rec);
    ASSERT_EQ(Archive->Rows.size(), 1);
    EXPECT_EQ(Archive->Rows[0].TableName, cRzv);
    EXPECT_EQ(Archive->Rows[0].Idt, rec.Idt);
    // No old record marks the entry as an addition; a rewrite carries both.
    EXPECT_FALSE(Archive->Rows[0].OldRec);
    ASSERT_TRUE(Archive->Rows[0].NewRec);
    EXPECT_EQ(Archive->Rows[0].NewRec->value(QStringLiteral("IDNeh")).toString(), rec.IdNeh);
}

TEST_F(NehodaRzvStore, RewritingAKnownPlaceArchivesOldAndNew)
{
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    TNehodaRzvRec rec = Place(7, QStringLiteral("WDLO-7/2010"));
    ASSERT_TRUE(f->RecordAdd(rec));
    // Drops the entry of the add, so that the rewrite's own entry is the first.
    Archive->Rows.clear();
    rec.Vina = QStringLiteral("chodcem");
    rec.PorCisNeh = 8;
    // The identifier is unchanged, so the stored row is found and rewritten; the entry must then
    // hold the values from before and after.
    ASSERT_TRUE(f->RecordWrite(rec));
    EXPECT_EQ(StoredPlace(f, 7), rec);
    ASSERT_EQ(Archive->Rows.size(), 1);
    ASSERT_TRUE(Archive->Rows[0].OldRec && Archive->Rows[0].NewRec);
    EXPECT_EQ(Archive->Rows[0].OldRec->value(QStringLiteral("Vina")).toString(),
              QStringLiteral("řidičem motorového vozidla"));
    EXPECT_EQ(Archive->Rows[0].NewRec->value(QStringLiteral("Vina")).toString(), QStringLiteral("chodcem"));
    EXPECT_EQ(Archive->Rows[0].NewRec->value(QStringLiteral("PorCisNeh")).toUInt(), 8u);
}

// The archive must not get an entry for a change that the store refused.
TEST_F(NehodaRzvStore, AFailedRewriteLeavesTheRowAndTheArchive)
{
    const INehodaRZVPtr f = OpenRzv();
    ASSERT_TRUE(f);
    const TNehodaRzvRec stored = Place(7, QStringLiteral("WDLO-7/2010"));
    ASSERT_TRUE(f->RecordAdd(stored));
    // The trigger is put in beside the engine while the table is closed, and the table is opened
    // again afterwards.
    f->Close();
    Archive->Rows.clear();
    RefuseUpdates(cRzv);
    const INehodaRZVPtr g = OpenRzv();
    ASSERT_TRUE(g);
    TNehodaRzvRec changed = stored;
    changed.Vina = QStringLiteral("chodcem");
    // The place is known, so this takes the path of the update, which the trigger refuses; the
    // failure must reach the caller.
    EXPECT_FALSE(g->RecordWrite(changed));
    EXPECT_EQ(StoredPlace(g, 7), stored);
    EXPECT_TRUE(Archive->Rows.isEmpty());
}

// ---- descriptions ----

TEST_F(NehodaRzvStore, AnUnknownDescriptionReadsAsEmpty)
{
    const INehodaPopisPtr f = OpenPopis();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->RecordAdd(Description(QStringLiteral("WDLO-1/2010"))));
    // Filled beforehand, so that values left over from an earlier accident would be seen if the
    // failed read did not clear the record.
    tNehodaPopisRec r = Description(QStringLiteral("left over"));
    EXPECT_FALSE(f->RecordRead(QStringLiteral("WDLO-2/2010"), r));
    EXPECT_EQ(r, tNehodaPopisRec());
    EXPECT_FALSE(f->AccidentExists(QStringLiteral("WDLO-2/2010")));
    EXPECT_TRUE(f->AccidentExists(QStringLiteral("WDLO-1/2010")));
}

TEST_F(NehodaRzvStore, ADescriptionIsWrittenWithItsTextAndArchivedWithoutIdentifier)
{
    const INehodaPopisPtr f = OpenPopis();
    ASSERT_TRUE(f);
    tNehodaPopisRec rec = Description(QStringLiteral("WDLO-1/2010"));
    // One call serves both cases: the first write finds no such number and adds, the second finds
    // it and rewrites.
    ASSERT_TRUE(f->RecordWrite(rec)); // unknown: added
    tNehodaPopisRec back;
    ASSERT_TRUE(f->RecordRead(rec.IdNeh, back));
    EXPECT_EQ(back, rec);
    rec.Popis = QStringLiteral("Jiný popis");
    rec.StavNeh = 4;
    ASSERT_TRUE(f->RecordWrite(rec)); // known: rewritten
    ASSERT_TRUE(f->RecordRead(rec.IdNeh, back));
    EXPECT_EQ(back, rec);
    // Still one row, so the second write replaced the first and did not add beside it.
    EXPECT_EQ(f->RecordCount(), 1);
    ASSERT_EQ(Archive->Rows.size(), 2);
    // Descriptions have no graphic identifier; their entries carry a default one, for the addition
    // as for the rewrite.
    EXPECT_EQ(Archive->Rows[0].Idt, TGrfIdt());
    EXPECT_FALSE(Archive->Rows[0].OldRec);
    ASSERT_TRUE(Archive->Rows[1].OldRec && Archive->Rows[1].NewRec);
    EXPECT_EQ(Archive->Rows[1].Idt, TGrfIdt());
    // The old record holds the 3 from Description, the new one the 4 set above, so the old state
    // was taken before the row was overwritten.
    EXPECT_EQ(Archive->Rows[1].OldRec->value(QStringLiteral("StavNeh")).toUInt(), 3u);
    EXPECT_EQ(Archive->Rows[1].NewRec->value(QStringLiteral("StavNeh")).toUInt(), 4u);
    EXPECT_TRUE(f->Clear());
    EXPECT_EQ(f->RecordCount(), 0);
}

} // namespace

} // namespace nehodarzvstoretest
