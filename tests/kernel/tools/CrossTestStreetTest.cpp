// The cross test's street-network record tests against the real
// street-network layer logged in over the small network of
// StreetNetWorld.h (crossings 1 to 6, sections of the streets 7 "Husova",
// 9 "Nádražní" and 12 "Školní", a localisation area around each section and
// crossing), on a real primary database in the network's store whose
// columns carry the wizard types of the street, its name, both crossings
// and the update stamp.
#include "tests/kernel/layers/streets/layer/StnLayerFixture.h"

#include "kernel/base/services/Asc.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/tools/CrossTestDlg.h"

#include <gtest/gtest.h>

#include <ostream>

namespace crossteststreettest {

namespace {

using stnlayertest::u;
using W = karbo::test::TStreetNetWorld;

const QString cGrfTable = QStringLiteral("Mapa");
const QString cDbTable = QStringLiteral("Mapa_L1");

// Built on the first call and then shared, so the columns the database is opened with and the
// record size computed in SetUp() come from the same list. The first four columns take the parts
// of an object's identifier; the others get their meaning from the wizard types set in SetUp().
const TidaFields& Fields()
{
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Ulice", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("NazevUlice", "", idaUniString, 60, fmData, ""),
                                                   TidaField::Make("K1", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("K2", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Zmeneno", "", idaDateTime, 0, fmData, ""),
                                                   TidaField::Make("Zmenil", "", idaWord32, 0, fmData, "")});
    return fields;
}
const TidaIndices& Indices()
{
    // The index names its columns as text, so these names have to match those in Fields().
    static const TidaIndices indices = MakeIdaIndices(
        {TidaIndex::Make(QStringLiteral("Idt"), "Kind;Level;Specif;Number", "", true, true, false, false)});
    return indices;
}

// Reads the name as Latin-1, which suits the plain ASCII column names used here. Properties other
// than name and type keep their defaults.
TWizardField Column(const char* Name, TWizardDataType Type)
{
    TWizardField w;
    w.Name = QString::fromLatin1(Name);
    w.DataType = Type;
    return w;
}

// Makes two members of the dialog public, so that the fixture can hand over the database and the
// column types directly instead of starting a run.
class TStreetDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FDbFile;
    using TCrossTestDlg::FWizard;
};

// A record's place, street and name before and after a test, the object's
// origin (metres from the network's origin, Y then X), the mode and what
// the test says.
struct TStreetCase
{
    // Also the name of the test instance through CaseName(), so it is limited to letters, digits
    // and underscores and must not repeat within a suite.
    const char* Name;
    TStreetLap Before;
    // Number and name are separate, so a case can make them disagree with each other as well as
    // with the place.
    int32_t Street;
    const char* StreetName;
    double Y, X;
    // "StreetLapMode" of "DbStreetLap", the Boolean of "DbLocationObject".
    int Mode;
    // Also decides what is expected of the stamp: ExpectRecord() wants a new one with trRepair and
    // the starting one with other results.
    TTestResultType Result;
    QString Error;
    QString Repair;
    // In the cases with trOk and trList these are the values from before, which checks that the
    // test left the record alone.
    TStreetLap After;
    int32_t StreetAfter;
    const char* StreetNameAfter;
};
// GoogleTest calls this to describe a failed case, which is then shown by its name and not as a
// dump of bytes.
void PrintTo(const TStreetCase& C, std::ostream* Os)
{
    *Os << C.Name;
}
std::string CaseName(const testing::TestParamInfo<TStreetCase>& Info)
{
    return Info.param.Name;
}

// Gives the three groups of cases one way to work: Judge() puts a case into the record buffer,
// runs a test on it in memory and compares the texts and the record. The fixture does not insert
// the record into the table, so the cases need no cleaning up there.
class CrossTestStreet : public stnlayertest::StnLoggedIn
{
protected:
    void SetUp() override
    {
        StnLoggedIn::SetUp();
        // A fatal assertion in the base's SetUp() leaves that function but not this one. Without
        // this check the database would be opened over a network that was not set up.
        if (HasFatalFailure())
            return;
        TIdaError error;
        Db = TDbFile::Open(W::Db, cGrfTable, cDbTable, QString(), Fields(), Indices(), TWizardFields(),
                           TVersion::Make(1, 0), IdaRecordSize(Fields()), true, error);
        // The lines below use the database. A failure here skips the test body, while TearDown()
        // still runs and can reset the pointers that were not set.
        ASSERT_TRUE(Db) << IdaErrorToStr(error).toStdString();
        Dialog.FDbFile = Db;
        // Ties the columns to their roles. A test that needs a table lacking some column replaces
        // this list before its call; the next test starts with the full list again.
        Dialog.FWizard = {Column("Ulice", wtStreet),       Column("NazevUlice", wtStreetName),
                          Column("K1", wtCrossing1),       Column("K2", wtCrossing2),
                          Column("Zmeneno", wtUpdateTime), Column("Zmenil", wtUpdateUser)};
        // In metres. The section cases rely on it: a point 12.4 m from its section is too far and
        // one at 5 m is near enough.
        Dialog.SetTestParam(u("StreetLapDist"), 10.0);
        // The buffer is built on the database's data source, so it can be made only after the
        // database is open.
        Row = std::make_unique<TidaRecordBuffer>(Db->GetDataSource());
        Row->Set(u("Kind"), 1);
        Row->Set(u("Level"), 1);
        Row->Set(u("Number"), 1);
        // Starting values of the stamp, time 0 and user 12, by which ExpectRecord() recognises
        // whether a test has stamped the record.
        Row->Set(u("Zmeneno"), 0.0);
        Row->Set(u("Zmenil"), 12);
    }
    // Beside the network, section 4 - 5 of "Školní" in the table of
    // sections without a line of its own.
    bool AddNetwork() override
    {
        // The section is known from its record, but there is no line to measure to. The case for 4
        // - 5 in distance mode therefore expects "nenalezen" and not "neexistuje".
        TStreetLapRec rec;
        rec.Idt = TGrfIdt::Make(2, 1, 12, 50);
        rec.StreetNumber = 12;
        rec.StreetLap = {4, 5};
        return Net.AddLap(rec);
    }
    void TearDown() override
    {
        // The buffer goes before the database it was built on. The dialog is a member and outlives
        // TearDown(), so its reference has to be dropped too; otherwise it would hold the database
        // while the base takes down what lies under it.
        Row.reset();
        Dialog.FDbFile.reset();
        Db.reset();
        StnLoggedIn::TearDown();
    }
    // Fills in the place and the street and leaves the stamp columns at their values from SetUp().
    void Place(const TStreetCase& C)
    {
        Row->Set(u("K1"), C.Before.Crossing1);
        Row->Set(u("K2"), C.Before.Crossing2);
        Row->Set(u("Ulice"), C.Street);
        Row->Set(u("NazevUlice"), u(C.StreetName));
    }
    static IGrfObjectPtr PointAt(double Y, double X)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(TGrfIdt::Make(1, 1, 0, 1));
        // The coordinates in the cases are offsets; adding the network's origin to both puts the
        // point in the network's own position on the map.
        p->SetOrigin(TMapCoordF(W::OriginY + Y, W::OriginX + X));
        return p;
    }
    TTestResultType Call(TTestResultType (TCrossTestDlg::*Test)(const QString&, const IGrfObjectPtr&, void*,
                                                                QString&, QString&),
                         const QString& Name, const IGrfObjectPtr& Obj)
    {
        // Emptied here, so a test may make several calls in a row and read the texts of the latest
        // one.
        Error.clear();
        Repair.clear();
        // Hands over the buffer's own data, so what the test changes in the record can be read
        // back through Row.
        return (Dialog.*Test)(Name, Obj, Row->Data(), Error, Repair);
    }
    // Runs the test on the record placed as the case says and checks what
    // it answers and leaves in the record.
    void Judge(TTestResultType (TCrossTestDlg::*Test)(const QString&, const IGrfObjectPtr&, void*, QString&,
                                                      QString&),
               const QString& Name, const IGrfObjectPtr& Obj, const TStreetCase& C)
    {
        // The record must carry the case before the call. The checks after it are expectations and
        // not assertions, so a wrong text does not hide a wrong record.
        Place(C);
        EXPECT_EQ(Call(Test, Name, Obj), C.Result);
        EXPECT_EQ(Error, C.Error);
        EXPECT_EQ(Repair, C.Repair);
        ExpectRecord(C);
    }
    // The record after the test: as the case says, stamped when changed.
    void ExpectRecord(const TStreetCase& C)
    {
        EXPECT_EQ(Row->Get(u("K1")).toInt(), C.After.Crossing1);
        EXPECT_EQ(Row->Get(u("K2")).toInt(), C.After.Crossing2);
        EXPECT_EQ(Row->Get(u("Ulice")).toInt(), C.StreetAfter);
        EXPECT_EQ(Row->Get(u("NazevUlice")).toString(), u(C.StreetNameAfter));
        // A repaired record must carry the active user and a time above zero. Otherwise, also when
        // a problem was listed without a repair, the starting stamp has to be intact.
        if (C.Result == trRepair) {
            EXPECT_EQ(Row->Get(u("Zmenil")).toUInt(), Map->GetSysAdmin()->ActiveUser());
            EXPECT_GT(Row->Get(u("Zmeneno")).toDouble(), 0.0);
        } else {
            EXPECT_EQ(Row->Get(u("Zmenil")).toUInt(), 12u);
            EXPECT_EQ(Row->Get(u("Zmeneno")).toDouble(), 0.0);
        }
    }

    IDbFilePtr Db;
    TStreetDlg Dialog;
    std::unique_ptr<TidaRecordBuffer> Row;
    QString Error, Repair;
};

// ---- the street section or crossing of the record --------------------------------------

class CrossTestStreetLap : public CrossTestStreet, public testing::WithParamInterface<TStreetCase>
{
};

TEST_P(CrossTestStreetLap, ThePlaceMustExistAndLieNearTheObject)
{
    const TStreetCase& c = GetParam();
    // 0 asks whether the place exists, 1 measures how far the object lies from it.
    Dialog.SetTestParam(u("StreetLapMode"), c.Mode);
    Judge(&TCrossTestDlg::TestDbStreetLap, u("DbStreetLap"), PointAt(c.Y, c.X), c);
}

// A place is a pair of crossings, with 0 first for a single crossing; 0 - 0 is reported as a
// section. Section 5 - 6 runs at X = 100 near Y = 150, so (150, 103) is 3 m away and within the
// limit of 10, while (150, 112.4) is 12.4 m away. A repair also sets the street: going from 1 - 3
// to 5 - 6 turns street 7 into 9. A reversed or doubled pair is put right from its own numbers,
// even at (900, 900), far from the network.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTestStreetLap,
    testing::Values(
        TStreetCase{"existing_section", {1, 2}, 7, "Husova", 900, 900, 0, trOk, QString(), QString(), {1, 2}, 7,
                    "Husova"},
        TStreetCase{"none_repaired_to_the_section_within_the_distance", {0, 0}, 0, "", 50, 1, 0, trRepair,
                    u("uliční úsek 0 - 0 neexistuje"), u("opraveno na 1 - 2"), {1, 2}, 7, "Husova"},
        // Far from every section: no nearest section is looked for.
        TStreetCase{"reversed_section", {2, 1}, 0, "", 900, 900, 0, trRepair, u("uliční úsek 2 - 1 existuje otočený"),
                    u("opraveno na 1 - 2"), {1, 2}, 7, "Husova"},
        TStreetCase{"missing_section_none_near", {1, 3}, 7, "Husova", 900, 900, 0, trList,
                    u("uliční úsek 1 - 3 neexistuje"), u("oprava nenalezena"), {1, 3}, 7, "Husova"},
        TStreetCase{"missing_section_repaired_to_the_nearest", {1, 3}, 7, "Husova", 150, 103, 0, trRepair,
                    u("uliční úsek 1 - 3 neexistuje"), u("opraveno na 5 - 6"), {5, 6}, 9, "Nádražní"},
        TStreetCase{"too_far_in_the_distance_mode", {5, 6}, 9, "Nádražní", 150, 112.4, 1, trList,
                    u("objekt leží 12,4 m od uličního úseku 5 - 6"), u("oprava nenalezena"), {5, 6}, 9, "Nádražní"},
        TStreetCase{"near_enough_in_the_distance_mode", {5, 6}, 9, "Nádražní", 150, 105, 1, trOk, QString(), QString(),
                    {5, 6}, 9, "Nádražní"},
        TStreetCase{"section_without_its_line_in_the_distance_mode", {4, 5}, 12, "Školní", 900, 900, 1, trList,
                    u("uliční úsek 4 - 5 nenalezen"), u("oprava nenalezena"), {4, 5}, 12, "Školní"},
        TStreetCase{"far_in_the_existence_mode", {5, 6}, 9, "Nádražní", 150, 112.4, 0, trOk, QString(), QString(),
                    {5, 6}, 9, "Nádražní"},
        TStreetCase{"crossing_written_twice", {3, 3}, 7, "Husova", 900, 900, 0, trRepair,
                    u("nesprávný formát čísla křižovatky 3 - 3"), u("opraveno na 0 - 3"), {0, 3}, 7, "Husova"},
        TStreetCase{"existing_crossing", {0, 3}, 7, "Husova", 900, 900, 0, trOk, QString(), QString(), {0, 3}, 7,
                    "Husova"},
        TStreetCase{"missing_crossing", {0, 8}, 7, "Husova", 900, 900, 0, trList, u("křižovatka 8 neexistuje"),
                    u("křižovatka 8 neexistuje - nutno opravit ručně"), {0, 8}, 7, "Husova"}),
    CaseName);

TEST_F(CrossTestStreet, ARecordWithoutItsObjectOrCrossingColumnsIsNotLookedAt)
{
    // Section 1 - 3 does not exist, as the cases above show, so a test that looked at it would
    // report it.
    Row->Set(u("K1"), 1);
    Row->Set(u("K2"), 3);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbStreetLap, u("DbStreetLap"), nullptr), trOk);
    // Without the column of the second crossing the place is incomplete, and both tests let the
    // record pass although (50, 1) is within reach of section 1 - 2.
    Dialog.FWizard = {Column("Ulice", wtStreet), Column("K1", wtCrossing1)};
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbStreetLap, u("DbStreetLap"), PointAt(50, 1)), trOk);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbLocationObject, u("DbLocationObject"), PointAt(50, 1)), trOk);
    EXPECT_TRUE(Error.isEmpty());
    EXPECT_EQ(Row->Get(u("K2")).toInt(), 3);
}

// ---- the localisation area of the record's place ---------------------------------------

class CrossTestLocation : public CrossTestStreet, public testing::WithParamInterface<TStreetCase>
{
};

TEST_P(CrossTestLocation, TheObjectMustLieInTheAreaOfItsPlace)
{
    const TStreetCase& c = GetParam();
    // This parameter is a Boolean where the section test takes a number: false asks for existence
    // alone, true for the object to lie in the area of its place.
    Dialog.SetTestParam(u("DbLocationObject"), c.Mode != 0);
    Judge(&TCrossTestDlg::TestDbLocationObject, u("DbLocationObject"), PointAt(c.Y, c.X), c);
}

// The point (150, 0) lies in the area of section 2 - 3, (-8, -8) in that of crossing 1 and (-500,
// -500) in none. A repair takes the place whose area holds the object, so 1 - 3 at (150, 0)
// becomes 2 - 3, and crossing 8 at (-8, -8) becomes 0 - 1 and receives street 7 with its name.
// Outside the areas there is nothing to take, and the record is listed unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTestLocation,
    testing::Values(
        // Existence: where the object lies does not matter while the place exists.
        TStreetCase{"existing_section_object_elsewhere", {1, 2}, 7, "Husova", 150, 0, 0, trOk, QString(), QString(),
                    {1, 2}, 7, "Husova"},
        TStreetCase{"missing_section_located", {1, 3}, 7, "Husova", 150, 0, 0, trRepair,
                    u("uliční úsek 1 - 3 neexistuje"), u("opraveno na 2 - 3"), {2, 3}, 7, "Husova"},
        TStreetCase{"missing_crossing_nowhere", {0, 8}, 7, "Husova", -500, -500, 0, trList,
                    u("křižovatka 8 neexistuje"), u("nelze opravit"), {0, 8}, 7, "Husova"},
        TStreetCase{"missing_crossing_in_a_crossings_area", {0, 8}, 0, "", -8, -8, 0, trRepair,
                    u("křižovatka 8 neexistuje"), u("opraveno na 0 - 1"), {0, 1}, 7, "Husova"},
        // Intersection: the area holding the object must be the record's.
        TStreetCase{"other_area", {1, 2}, 7, "Husova", 150, 0, 1, trRepair,
                    u("objekt neleží v lokalizačním výřezu 1 - 2"), u("opraveno na 2 - 3"), {2, 3}, 7, "Husova"},
        TStreetCase{"own_area", {2, 3}, 7, "Husova", 150, 0, 1, trOk, QString(), QString(), {2, 3}, 7, "Husova"},
        TStreetCase{"own_crossing_area", {0, 1}, 7, "Husova", -8, -8, 1, trOk, QString(), QString(), {0, 1}, 7,
                    "Husova"},
        TStreetCase{"in_no_area", {1, 2}, 7, "Husova", -500, -500, 1, trList,
                    u("objekt neleží v žádném lokalizačním výřezu"), u("nelze opravit"), {1, 2}, 7, "Husova"}),
    CaseName);

// ---- the street number and name ---------------------------------------------------------

class CrossTestStreetNumber : public CrossTestStreet, public testing::WithParamInterface<TStreetCase>
{
};

// Place and street are compared within the record, so the zero coordinates and mode of these cases
// are not used.
TEST_P(CrossTestStreetNumber, TheNumberAndNameAreThoseOfThePlacesStreet)
{
    // The test does not need the record's object.
    Judge(&TCrossTestDlg::TestDbStreetNumber, u("DbStreetNumber"), nullptr, GetParam());
}

// The place decides over the number, and the number over the name. Number 99 or 9 on section 1 - 2
// becomes 7, and the name is set with it. A wrong name beside the right number is listed without a
// repair, as with "Husovo", while a difference in case alone passes and stays as written. Crossing
// 5 lies on street 12 as well, through section 4 - 5, but its main street is 9, so 12 is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossTestStreetNumber,
    testing::Values(
        TStreetCase{"the_sections_street", {1, 2}, 7, "Husova", 0, 0, 0, trOk, QString(), QString(), {1, 2}, 7,
                    "Husova"},
        TStreetCase{"name_in_other_case", {1, 2}, 7, "HUSOVA", 0, 0, 0, trOk, QString(), QString(), {1, 2}, 7,
                    "HUSOVA"},
        TStreetCase{"the_crossings_main_street", {0, 5}, 9, "Nádražní", 0, 0, 0, trOk, QString(), QString(), {0, 5},
                    9, "Nádražní"},
        TStreetCase{"unknown_number", {1, 2}, 99, "", 0, 0, 0, trRepair, u("číslo ulice 99 nenalezeno v číselníku"),
                    u("opraveno na 7"), {1, 2}, 7, "Husova"},
        TStreetCase{"number_of_another_street", {1, 2}, 9, "Nádražní", 0, 0, 0, trRepair,
                    u("číslo ulice 9 neodpovídá úseku 1 - 2"), u("opraveno na 7"), {1, 2}, 7, "Husova"},
        TStreetCase{"name_written_differently", {1, 2}, 7, "Husovo", 0, 0, 0, trList,
                    u("název ulice Husovo nesouhlasí s číslem  ulice 7"), u("oprava nenalezena"), {1, 2}, 7,
                    "Husovo"},
        TStreetCase{"not_the_crossings_main_street", {0, 5}, 12, "Školní", 0, 0, 0, trRepair,
                    u("číslo ulice 12 neodpovídá úseku 0 - 5"), u("opraveno na 9"), {0, 5}, 9, "Nádražní"}),
    CaseName);

TEST_F(CrossTestStreet, WithoutCrossingColumnsAnUnknownStreetIsLeftToTheUser)
{
    // The street column has the type wtStreetNumber here and wtStreet in SetUp(); the test accepts
    // both.
    Dialog.FWizard = {Column("Ulice", wtStreetNumber), Column("NazevUlice", wtStreetName),
                      Column("Zmenil", wtUpdateUser)};
    // In the cases above the section supplied the right number for 99. Without crossing columns
    // there is no place to derive it from, so the number has to stay as it is.
    Row->Set(u("Ulice"), 99);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbStreetNumber, u("DbStreetNumber"), nullptr), trList);
    EXPECT_EQ(Error, u("číslo ulice 99 nenalezeno v číselníku"));
    EXPECT_EQ(Repair, u("opravit ručně"));
    EXPECT_EQ(Row->Get(u("Ulice")).toInt(), 99);
    // A known street with its name passes without any place.
    Row->Set(u("Ulice"), 12);
    Row->Set(u("NazevUlice"), u("Školní"));
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbStreetNumber, u("DbStreetNumber"), nullptr), trOk) << Error.toStdString();
    // Without a street column there is nothing to test.
    Dialog.FWizard = {Column("K1", wtCrossing1), Column("K2", wtCrossing2)};
    // Puts the unknown number back, so that the pass is due to the missing column and not to a
    // valid street.
    Row->Set(u("Ulice"), 99);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbStreetNumber, u("DbStreetNumber"), nullptr), trOk);
}

} // namespace

} // namespace crossteststreettest
