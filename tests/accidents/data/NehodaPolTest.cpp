// The detail tables of the police accidents through TNehodaPol on a real
// store: the stand-in world's database with a graphic-file layer whose work
// table is "MAPA" of that database, as the accident dialog and browser open
// them.
#include "accidents/data/NehodaPol.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/ida/IdaRecord.h"
#include "platform/engine/SqlLiterals.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "tests/accidents/data/AccidentStore.h"
#include "tests/accidents/data/NehodaPolSamples.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>

namespace nehodapoltest {

namespace {

// The two codes differ in their last digit and in the letter Ř, so cOther serves as a close
// neighbour that queries and deletions for cId must leave alone.
const QString cId = QStringLiteral("0101050001Ř");
const QString cOther = QStringLiteral("0101050002");

// Supplies only the database and table names, which the fixture fills in. There is no application
// behind it, so GetApp returns null.
class TWorkLayer : public ILayerGRF
{
public:
    QString Db;
    QString Table;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    QString WorkDatabaseName() override { return Db; }
    QString WorkTableName() override { return Table; }
};

using TLayers = TGrfOnlyLayers<TWorkLayer>;

class NehodaPolTest : public TAccidentStoreTest
{
protected:
    void SetUp() override
    {
        // The base has to run first, because Db, Grf and Map come from it. The layer gets its
        // names before Map receives it.
        TAccidentStoreTest::SetUp();
        Layers->Grf->Db = Db;
        Layers->Grf->Table = Grf;
        Map->SetLayers(Layers);
    }

    // Opens with leave to create. A failure is recorded but does not end the test, so callers
    // still have to assert the pointer before using it.
    INehodaPolPtr Open(tSouboryPol Soubor)
    {
        TIdaError error;
        INehodaPolPtr t = TNehodaPol::Open(Soubor, true, error);
        EXPECT_TRUE(t) << IdaErrorToStr(error).toStdString();
        return t;
    }
    static TChodciNeh Pedestrian(const QString& Id, uint8_t No)
    {
        TChodciNeh c = SamplePedestrian(Id);
        c.Id_Chod = No;
        // The category follows the number, 70 for pedestrian 7, so rows differ outside their key
        // too.
        c.KategorieChod = int16_t(No * 10);
        return c;
    }
    static TVozidloNeh Vehicle(const QString& Id, uint8_t No)
    {
        TVozidloNeh v = SampleVehicle(Id);
        v.ID_Vozidla = No;
        return v;
    }
    static TNasledkyNeh Consequence(const QString& Id, uint8_t Vehicle, uint8_t Person)
    {
        // Everything but the key depends on Person alone. The same person number in two vehicles
        // gives rows that differ only in ID_Vozidla.
        TNasledkyNeh n = SampleConsequence(Id, Person);
        n.ID_Vozidla = Vehicle;
        return n;
    }
    // The key numbers of rows, in the order given.
    static std::vector<std::pair<int, int>> Keys(const TSouborPolRows& Rows)
    {
        // Consequences give the pair of vehicle and person. Pedestrians and vehicles have a single
        // number, which goes second behind a 0, so all three kinds can be compared with the same
        // type of list.
        std::vector<std::pair<int, int>> keys;
        for (const TSouborPolRow& r : Rows) {
            if (const auto* n = std::get_if<TNasledkyNeh>(&r))
                keys.emplace_back(n->ID_Vozidla, n->ID_Nasl);
            else if (const auto* c = std::get_if<TChodciNeh>(&r))
                keys.emplace_back(0, c->Id_Chod);
            else
                keys.emplace_back(0, std::get<TVozidloNeh>(r).ID_Vozidla);
        }
        return keys;
    }

    // Created with the fixture and therefore ready when SetUp fills it in.
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
};

struct TOpenCase
{
    const char* Name;
    tSouboryPol Soubor;
    const char* Suffix;
    int RecordSize;
};

void PrintTo(const TOpenCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaPolOpen : public NehodaPolTest, public testing::WithParamInterface<TOpenCase>
{
};

// Without leave to create, a missing table is an error and no table; with
// it the table is made beside the layer's work table with its header.
TEST_P(NehodaPolOpen, CreatesOnlyWhenAllowed)
{
    const TOpenCase& c = GetParam();
    TIdaError error;
    // This must come before the creating call below, as only now is the table still missing.
    EXPECT_FALSE(TNehodaPol::Open(c.Soubor, false, error));
    EXPECT_NE(error.Number, idaNone);

    const INehodaPolPtr t = TNehodaPol::Open(c.Soubor, true, error);
    ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
    // The same error object was set by the failed attempt, so this also shows that a successful
    // open resets it.
    EXPECT_EQ(error.Number, idaNone);
    EXPECT_EQ(t->SouborPol(), c.Soubor);
    EXPECT_EQ(t->GetTableName(), Grf + QString::fromUtf8(c.Suffix));
    EXPECT_EQ(t->GetDatabaseName(), Db);
    EXPECT_EQ(t->RecordSize(), c.RecordSize);
    const TidaTableInfo info = StoredInfo(Grf + QString::fromUtf8(c.Suffix));
    EXPECT_EQ(info.Version.ToWord(), TVersion::Make(1, 0).ToWord());
    EXPECT_EQ(info.Comment, QStringLiteral("Popis darad"));
    EXPECT_EQ(info.RecordSize, c.RecordSize);
    EXPECT_EQ(info.FileType, ftAppDatabase);

    // Now that it exists, it opens without leave to create.
    t->Close();
    EXPECT_TRUE(TNehodaPol::Open(c.Soubor, false, error)) << IdaErrorToStr(error).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, NehodaPolOpen,
                         testing::Values(TOpenCase{"Pedestrians", spChodci, "_NehChod", 23},
                                         TOpenCase{"Vehicles", spVozidla, "_NehVoz", 33},
                                         TOpenCase{"Consequences", spNasledky, "_NehNasl", 20}),
                         [](const testing::TestParamInfo<TOpenCase>& i) { return std::string(i.param.Name); });

TEST_F(NehodaPolTest, WithoutLayerNothingOpens)
{
    Map->SetLayers(nullptr);
    TIdaError error;
    // Creating is allowed here, yet the open must fail: the database and table names come from the
    // layer.
    EXPECT_FALSE(TNehodaPol::Open(spChodci, true, error));
    EXPECT_NE(error.Number, idaNone);
}

TEST_F(NehodaPolTest, FreeIdFollowsTheHighestPedestrianOfTheAccident)
{
    const INehodaPolPtr t = Open(spChodci);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetFreeId(spChodci, cId, 0), 1) << "empty table";
    // Number 7 of the other accident must not influence cId, which still starts at 1. For cOther
    // itself the next number is 8, the highest plus one and not the first gap.
    ASSERT_TRUE(t->WriteRec(Pedestrian(cOther, 7)));
    EXPECT_EQ(t->GetFreeId(spChodci, cId, 0), 1) << "accident without pedestrians";
    ASSERT_TRUE(t->WriteRec(Pedestrian(cId, 1)));
    ASSERT_TRUE(t->WriteRec(Pedestrian(cId, 2)));
    EXPECT_EQ(t->GetFreeId(spChodci, cId, 0), 3);
    EXPECT_EQ(t->GetFreeId(spChodci, cOther, 0), 8);
    // A kind that is not the table's has no free number here.
    EXPECT_EQ(t->GetFreeId(spVozidla, cId, 0), 0);
}

// The last argument selects the vehicle. After persons 1 to 3 of vehicle 1, vehicle 2 still starts
// at 1 while vehicle 1 goes on with 4.
TEST_F(NehodaPolTest, FreeIdOfConsequencesIsPerVehicle)
{
    const INehodaPolPtr t = Open(spNasledky);
    ASSERT_TRUE(t);
    for (uint8_t p : {1, 2, 3})
        ASSERT_TRUE(t->WriteRec(Consequence(cId, 1, p)));
    EXPECT_EQ(t->GetFreeId(spNasledky, cId, 2), 1);
    ASSERT_TRUE(t->WriteRec(Consequence(cId, 2, 1)));
    EXPECT_EQ(t->GetFreeId(spNasledky, cId, 2), 2);
    EXPECT_EQ(t->GetFreeId(spNasledky, cId, 1), 4);
}

// Row numbers are bytes: after 255 there is no free number, never a
// wrapped 0 + 1.
TEST_F(NehodaPolTest, NoFreeIdAfterRow255)
{
    const INehodaPolPtr t = Open(spVozidla);
    ASSERT_TRUE(t);
    // The counter is an int because a byte could never exceed 255 and the loop would not end.
    for (int i = 1; i <= 255; ++i)
        ASSERT_TRUE(t->WriteRec(Vehicle(cId, uint8_t(i)))) << i;
    // Zero means that no number is left. The full accident does not affect the other one, which
    // still gets 1.
    EXPECT_EQ(t->GetFreeId(spVozidla, cId, 0), 0);
    EXPECT_EQ(t->GetFreeId(spVozidla, cOther, 0), 1);
}

TEST_F(NehodaPolTest, DeleteLeavesOtherAccidentsAndRowZero)
{
    const INehodaPolPtr t = Open(spVozidla);
    ASSERT_TRUE(t);
    // Rows 1 and 255 are the two ends of the range that is deleted, and row 0 lies just outside
    // it.
    for (uint8_t i : {0, 1, 2, 255})
        ASSERT_TRUE(t->WriteRec(Vehicle(cId, i)));
    ASSERT_TRUE(t->WriteRec(Vehicle(cOther, 1)));
    t->DeleteDN(spVozidla, cId);
    EXPECT_EQ(Keys(t->GetRecords(spVozidla, cId, 0)), (std::vector<std::pair<int, int>>{{0, 0}}));
    TVozidloNeh other;
    EXPECT_TRUE(t->ReadVozidlo(cOther, 1, other));
    EXPECT_EQ(other, Vehicle(cOther, 1));
    // The two rows left are row 0 of cId and vehicle 1 of the other accident.
    EXPECT_EQ(t->RecordCount(), 2);
    // Another kind deletes nothing here.
    t->DeleteDN(spChodci, cOther);
    EXPECT_EQ(t->RecordCount(), 2);
}

TEST_F(NehodaPolTest, DeleteOfConsequencesTakesEveryVehicle)
{
    const INehodaPolPtr t = Open(spNasledky);
    ASSERT_TRUE(t);
    // Vehicle 0 is among them on purpose: its person 1 must go as well, unlike row 0 in the
    // vehicle table. The gap at vehicle 2 must not end the deletion early.
    for (uint8_t v : {0, 1, 3})
        ASSERT_TRUE(t->WriteRec(Consequence(cId, v, 1)));
    ASSERT_TRUE(t->WriteRec(Consequence(cOther, 1, 1)));
    t->DeleteDN(spNasledky, cId);
    EXPECT_TRUE(t->GetRecords(spNasledky, cId, 0).empty());
    EXPECT_EQ(t->RecordCount(), 1);
}

TEST_F(NehodaPolTest, ConsequencesOfAllVehiclesComeByVehicleAndNumber)
{
    const INehodaPolPtr t = Open(spNasledky);
    ASSERT_TRUE(t);
    // Written out of order, and another accident between.
    ASSERT_TRUE(t->WriteRec(Consequence(cId, 2, 2)));
    ASSERT_TRUE(t->WriteRec(Consequence(cOther, 1, 1)));
    ASSERT_TRUE(t->WriteRec(Consequence(cId, 1, 3)));
    ASSERT_TRUE(t->WriteRec(Consequence(cId, 2, 1)));
    ASSERT_TRUE(t->WriteRec(Consequence(cId, 1, 1)));
    // Vehicle 0 as the last argument asks for the consequences of all vehicles, whereas 2 further
    // down limits them to that vehicle.
    const TSouborPolRows all = t->GetRecords(spNasledky, cId, 0);
    EXPECT_EQ(Keys(all), (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 1}, {2, 2}}));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(std::get<TNasledkyNeh>(all[3]), Consequence(cId, 2, 2));
    EXPECT_EQ(Keys(t->GetRecords(spNasledky, cId, 2)), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    EXPECT_TRUE(t->GetRecords(spNasledky, QStringLiteral("none"), 0).empty());
    TNasledkyNeh one;
    ASSERT_TRUE(t->ReadNasledky(cId, 1, 3, one));
    EXPECT_EQ(one, Consequence(cId, 1, 3));
    // Person 2 lies in the gap between 1 and 3. The read must fail and not settle for the next
    // row.
    EXPECT_FALSE(t->ReadNasledky(cId, 1, 2, one));
}

TEST_F(NehodaPolTest, WritingAnExistingKeyReplacesTheRow)
{
    const INehodaPolPtr t = Open(spChodci);
    ASSERT_TRUE(t);
    TChodciNeh c = Pedestrian(cId, 1);
    ASSERT_TRUE(t->WriteRec(c));
    EXPECT_TRUE(t->ExistDN(c));
    // Only fields outside the key change, so the second write has to land on the same row and the
    // count stays at 1.
    c.StavChodce = 99;
    c.Osoba.RokNarozeni = 1955;
    ASSERT_TRUE(t->WriteRec(c));
    EXPECT_EQ(t->RecordCount(), 1);
    TChodciNeh read;
    ASSERT_TRUE(t->ReadChodec(cId, 1, read));
    EXPECT_EQ(read, c);
    QList<TChodciNeh> handed;
    ASSERT_TRUE(t->WriteRec(Pedestrian(cId, 2)));
    ASSERT_TRUE(t->WriteRec(Pedestrian(cOther, 1)));
    EXPECT_TRUE(t->ReadChodci(cId, [&](const TChodciNeh& r) { handed << r; }));
    // The first row must be the changed one. The other accident's pedestrian 1 is not handed over.
    EXPECT_EQ(handed, (QList<TChodciNeh>{c, Pedestrian(cId, 2)}));
}

// A row laid out for another detail table never reaches this one.
TEST_F(NehodaPolTest, RowsOfAnotherKindAreRefused)
{
    const INehodaPolPtr t = Open(spChodci);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->WriteRec(Vehicle(cId, 1)));
    EXPECT_FALSE(t->ExistDN(Vehicle(cId, 1)));
    EXPECT_EQ(t->RecordCount(), 0);
    TVozidloNeh v;
    // Reading goes by the kind of the row as well: the pedestrian table must answer a question
    // about vehicles with failure or an empty list.
    EXPECT_FALSE(t->ReadVozidlo(cId, 1, v));
    EXPECT_TRUE(t->GetRecords(spVozidla, cId, 0).empty());
}

// The detail rows read column by column from the store against the records
// made by SetValues of the same rows read whole through record buffers, with
// the columns not asked for left empty: codes of plain ASCII and others, too
// long, empty and missing, rows of one accident in a row, numbers beyond the
// width of their fields, negative and NULL.
struct TColumnsCase
{
    const char* Name;
    tSouboryPol Soubor;
    QStringList Columns;
};

void PrintTo(const TColumnsCase& c, std::ostream* os)
{
    *os << c.Name;
}

class NehodaPolColumns : public NehodaPolTest, public testing::WithParamInterface<TColumnsCase>
{
protected:
    // A null result counts as failure, and the statement is printed with the store's error text.
    bool Exec(const QString& Sql)
    {
        const bool done = World.Ida->ExecQuery(World.Session, Db, QString(), Sql, 0) != nullptr;
        EXPECT_TRUE(done) << Sql.toStdString() << ": " << World.Ida->GetLastErrorText().toStdString();
        return done;
    }
    // The rows as SetValues makes them of each whole row's values, the
    // columns not named left empty.
    template <class TRec>
    static std::vector<TRec> Whole(INehodaPol& T, const QStringList& Columns)
    {
        std::vector<TRec> rows;
        const TidaFields fields = T.GetDataSource()->GetFieldList();
        EXPECT_EQ(T.ReadRecords(pmNone, QString(), QString(), false, rdForward,
                                [&](void* Rec) {
                                    // The list holds one value per stored field, in field order.
                                    // That is why v advances only on fmData fields, while f runs
                                    // over all of them.
                                    QVariantList values = ReadRowValues(fields, Rec);
                                    qsizetype v = 0;
                                    for (const TidaField& f : fields) {
                                        if (f.Mode != fmData)
                                            continue;
                                        // Values not asked for are emptied but not removed, since
                                        // SetValues refuses a list that is too short. Names are
                                        // compared without regard to case.
                                        if (!Columns.contains(f.Name, Qt::CaseInsensitive))
                                            values[v] = QVariant();
                                        ++v;
                                    }
                                    TRec r;
                                    EXPECT_TRUE(r.SetValues(values));
                                    rows.push_back(r);
                                }),
                  lrOK);
        return rows;
    }
    template <class TRec>
    void Compare(INehodaPol& T, const QStringList& Columns)
    {
        std::vector<TRec> read;
        ASSERT_TRUE(ReadDetailRecords<TRec>(T, Columns, [&](TRec&& R) { read.push_back(std::move(R)); }));
        const std::vector<TRec> whole = Whole<TRec>(T, Columns);
        // The loop below indexes both lists by the length of one, so equal lengths have to be
        // established first.
        ASSERT_EQ(read.size(), whole.size());
        // Guards against a comparison that passes because hardly any rows were read; the caller
        // inserts 40.
        ASSERT_GT(read.size(), 8u);
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_TRUE(read[i] == whole[i]) << "row " << i << " " << whole[i].Id.toStdString();
    }
};

TEST_P(NehodaPolColumns, EqualTheRecordsOfTheRowsReadWhole)
{
    const TColumnsCase& c = GetParam();
    const INehodaPolPtr t = Open(c.Soubor);
    ASSERT_TRUE(t);
    const QString table = t->GetTableName();
    // Every field of every row: the row's number beyond a byte's range in
    // some, NULL in others, negative in others; codes of every sort.
    const QString ids = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 40), "
        "r(x, id) AS (SELECT x, CASE x % 8 WHEN 0 THEN 'N' || (x / 3) WHEN 1 THEN 'Ř' || (x / 3) WHEN 2 THEN "
        "'0123456789ABCDEFGH' || (x / 3) WHEN 3 THEN '' WHEN 4 THEN 'ŘŘŘŘŘŘŘŘŘŘŘŘŘŘŘŘ' || (x / 3) WHEN 5 THEN NULL "
        "ELSE 'N' || (x / 3) END FROM c) ");
    // Row 1 gets -1000, row 2 70002, row 3 111, row 4 148 and row 5 NULL, and the pattern repeats
    // every five rows. The values above 70000 do not fit 16 bits, so both ways of reading must
    // narrow them alike.
    const QString number = QStringLiteral("CASE x % 5 WHEN 0 THEN NULL WHEN 1 THEN -x * 1000 WHEN 2 THEN 70000 + x "
                                          "ELSE x * 37 END");
    QStringList names, values;
    const TidaFields fields = t->GetDataSource()->GetFieldList();
    for (const TidaField& f : fields) {
        if (f.Mode != fmData)
            continue;
        // The name is added before its value is chosen, so a size of 2 means the second stored
        // column. An Id_ column there gets x, which is 1 to 40 and unique. A later one gets x % 3
        // and may repeat.
        names << SqlQuotedIdent(f.Name);
        // The key's numbers keep the rows apart.
        if (f.Name == u"Id")
            values << QStringLiteral("id");
        else if (f.Name.startsWith(u"Id_"))
            values << (names.size() == 2 ? QStringLiteral("x") : QStringLiteral("x % 3"));
        else
            values << number;
    }
    // The codes come from x / 3 in whole numbers, so neighbours can share one: rows 6 and 7 both
    // get N2. All four places are filled in one pass, so the percent signs inside the inserted SQL
    // are not taken for places.
    ASSERT_TRUE(Exec(QStringLiteral("INSERT INTO %1 (%2) %3 SELECT %4 FROM r")
                         .arg(SqlQuotedIdent(table), names.join(u", "), ids, values.join(u", "))));
    // The record type must fit the table that was opened, because SetValues reads the values by
    // position.
    switch (c.Soubor) {
    case spChodci: Compare<TChodciNeh>(*t, c.Columns); break;
    case spVozidla: Compare<TVozidloNeh>(*t, c.Columns); break;
    case spNasledky: Compare<TNasledkyNeh>(*t, c.Columns); break;
    }
}

QStringList Names(std::initializer_list<const char*> Names)
{
    QStringList names;
    for (const char* n : Names)
        names << QString::fromLatin1(n);
    return names;
}

// The names come from the definitions and not from an open table, as the parameters are made
// before a fixture has set up any store. Fields of every mode are listed, and Whole looks only at
// the stored ones.
QStringList AllColumns(tSouboryPol Soubor)
{
    QStringList names;
    for (const TidaField& f : SouborPolFieldDef(Soubor))
        names << f.Name;
    return names;
}

// Each kind is read with all its columns and with a selection. The narrow selections show that a
// column finds its own member when its neighbours are missing: one leaves out the code, another
// asks for the single column VnejsiOvlivneni.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NehodaPolColumns,
    testing::Values(
        TColumnsCase{"PedestriansEvery", spChodci, AllColumns(spChodci)},
        TColumnsCase{"PedestriansOfTheAnalysis", spChodci,
                     Names({"Id", "KategorieChod", "PohlaviChod", "RokNarozeniChod", "NasledkyChod"})},
        TColumnsCase{"PedestriansWithoutTheCode", spChodci, Names({"Id_Chod", "NasledkyChod"})},
        TColumnsCase{"VehiclesEvery", spVozidla, AllColumns(spVozidla)},
        TColumnsCase{"VehiclesOfTheStatistic", spVozidla,
                     Names({"Id", "Id_Vozidla", "DruhVozidla", "Charakteristika", "SkodaNaVozidle"})},
        TColumnsCase{"VehiclesTheLastOnly", spVozidla, Names({"VnejsiOvlivneni"})},
        TColumnsCase{"ConsequencesEvery", spNasledky, AllColumns(spNasledky)},
        TColumnsCase{"ConsequencesOfTheStatistic", spNasledky,
                     Names({"Id", "Id_Vozidla", "Id_Nasl", "PohlaviOsoby", "RokNarozeniOsoby", "NasledkyOsoby"})}),
    [](const testing::TestParamInfo<TColumnsCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace nehodapoltest
