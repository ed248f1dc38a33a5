// The cross test's record tests on a real primary database of the graphic
// file's store, with the columns found by their wizard types: the record's
// object, its items against a real code-book table and company list, and
// its history columns, repaired in the record.
#include "tests/kernel/tools/CrossTestWorld.h"

#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/base/AreaOps.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjPoint.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace crosstestdbtest {

namespace {

using namespace crosstest;

const QString cTable = grftest::Tbl + QStringLiteral("_H");

// The list is built once and shared. SetUp uses it both for opening the table and for the record
// size, and the two have to agree. The columns from "Druh" on are the ones that the wizard fields
// refer to.
const TidaFields& Fields()
{
    static const TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, ""),
                                                   TidaField::Make("Level", "", idaWord16, 0, fmData, ""),
                                                   TidaField::Make("Specif", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Number", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Druh", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Povrch", "", idaInt32, 0, fmData, ""),
                                                   TidaField::Make("Firma", "", idaWord32, 0, fmData, ""),
                                                   TidaField::Make("Opravar", "", idaWord32, 0, fmData, ""),
                                                   TidaField::Make("Zalozeno", "", idaDateTime, 0, fmData, ""),
                                                   TidaField::Make("Zalozil", "", idaWord32, 0, fmData, ""),
                                                   TidaField::Make("Zmeneno", "", idaDateTime, 0, fmData, ""),
                                                   TidaField::Make("Zmenil", "", idaWord32, 0, fmData, "")});
    return fields;
}

// The tests find a column by its wizard type, not by its name, so "Druh" can serve as a code-book
// column in one test and as a region column in another. Params names the code book or company
// list, and the name must be plain Latin-1.
TWizardField Column(const char* Name, TWizardDataType Type, const char* Params = "")
{
    TWizardField w;
    w.Name = QString::fromLatin1(Name);
    w.DataType = Type;
    w.Params = QString::fromLatin1(Params);
    return w;
}

// The using lines make these two members public, so the fixture can hand over the database and the
// columns directly.
class TDbDlg : public TCrossTestDlg
{
public:
    using TCrossTestDlg::FDbFile;
    using TCrossTestDlg::FWizard;
};

// The fixture's dialog is never shown: its test methods are called directly on one record buffer,
// and the result, the two texts and the changed columns are checked.
class CrossTestDb : public CrossTestWorld
{
protected:
    void SetUp() override
    {
        // The base comes first, because the lines below already use its SysAdmin and Map.
        CrossTestWorld::SetUp();
        RegisterGrfObjectClasses();
        // These are the users that can be found; the history test uses 77, 78 and 99 as numbers
        // that cannot.
        SysAdmin->UserNames = {{5, u("Správce")}, {11, u("Novák")}, {12, u("Dvořák")}};
        TIdaError error;
        Db = TDbFile::Open(grftest::Db, grftest::Tbl, cTable, QString(), Fields(), DbIndices(), TWizardFields(),
                           TVersion::Make(1, 0), IdaRecordSize(Fields()), true, error);
        // A failed assertion here ends SetUp and gtest skips the test itself, but TearDown still
        // runs, so it has to cope with members that were never set.
        ASSERT_TRUE(Db) << IdaErrorToStr(error).toStdString();
        Tools = std::make_shared<TToolsDouble>();
        Tools->CodeBook = TCodeBookMgr::Open(grftest::Db, u("CodeBook"), QString(), true, error);
        ASSERT_TRUE(Tools->CodeBook) << IdaErrorToStr(error).toStdString();
        // The book "druhy" gets the single code 1, so 0 is an undefined value in it. No book "nic"
        // is written.
        TCodeBookRec item;
        item.CodeBookName = u("druhy");
        item.CodeBookCaption = item.CodeBookName;
        item.Code = 1;
        item.Text = u("les");
        item.Active = true;
        ASSERT_TRUE(Tools->CodeBook->Write(item));
        Tools->Company = TCompanyFile::Open(grftest::Db, u("Firmy"), QString(), error);
        ASSERT_TRUE(Tools->Company) << IdaErrorToStr(error).toStdString();
        // The list "dodavatele" gets the single company 7, and the list "prazdny" gets none.
        TCompanyRec company;
        company.CodeBookName = u("dodavatele");
        company.CodeBookCaption = company.CodeBookName;
        company.Id = 7;
        company.Name = u("ACME");
        company.Active = true;
        ASSERT_TRUE(Tools->Company->RecordWrite(company));
        Map->SetDbTools(Tools);
        Dialog.FDbFile = Db;
        // One code-book column and one company column point to a list without entries. With this
        // wizard the code-book and company tests therefore always have at least one finding, for
        // "Povrch" or for "Opravar".
        Dialog.FWizard = {Column("Druh", wtCodeBook, "druhy"),     Column("Povrch", wtCodeBook, "nic"),
                          Column("Firma", wtCompany, "dodavatele"), Column("Opravar", wtCompany, "prazdny"),
                          Column("Zalozeno", wtCreationTime),       Column("Zalozil", wtCreationUser),
                          Column("Zmeneno", wtUpdateTime),          Column("Zmenil", wtUpdateUser)};
        // Repairs are made in this buffer, and the tests read them back from it with Get().
        Row = std::make_unique<TidaRecordBuffer>(Db->GetDataSource());
        Set(u("Kind"), 1);
        Set(u("Level"), 1);
        Set(u("Number"), 1);
        Object = std::dynamic_pointer_cast<IGrfObject>(IMapObjectPtr(NewMapObject<TObjPoint>()));
    }
    void TearDown() override
    {
        // The order runs from user to owner: the row made from the database's data source, the
        // dialog's reference and the map's tools are released before the tools and the database
        // themselves.
        Row.reset();
        Dialog.FDbFile.reset();
        Map->SetDbTools(nullptr);
        Tools.reset();
        Db.reset();
        CrossTestWorld::TearDown();
        // SetUp registered the graphic object classes, so the test classes are registered again
        // for the tests that follow.
        grftest::RegisterTestClasses();
    }
    void Set(const QString& Column, const QVariant& Value) { Row->Set(Column, Value); }
    QVariant Get(const QString& Column) { return Row->Get(Column); }
    // The area test of that name on the record.
    TTestResultType Area(const QString& Test, const IGrfObjectPtr& Obj)
    {
        // Both texts are emptied first, so that what a test compares comes from this call alone.
        Error.clear();
        Repair.clear();
        return Dialog.TestDbArea(Test, Obj, Row->Data(), Error, Repair);
    }
    // The test method is passed as a member pointer, as these tests share one signature. It gets
    // an empty test name; tests that depend on their name go through Area() instead.
    TTestResultType Call(TTestResultType (TCrossTestDlg::*Test)(const QString&, const IGrfObjectPtr&, void*,
                                                                QString&, QString&),
                         const IGrfObjectPtr& Obj)
    {
        Error.clear();
        Repair.clear();
        return (Dialog.*Test)(QString(), Obj, Row->Data(), Error, Repair);
    }

    IDbFilePtr Db;
    std::shared_ptr<TToolsDouble> Tools;
    TDbDlg Dialog;
    std::unique_ptr<TidaRecordBuffer> Row;
    IGrfObjectPtr Object;
    QString Error, Repair;
};

TEST_F(CrossTestDb, ARecordWithoutItsObjectIsToBeDeleted)
{
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbObject, nullptr), trDelete);
    EXPECT_EQ(Error, u("neexistuje grafický objekt"));
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbObject, Object), trOk);
    EXPECT_TRUE(Error.isEmpty());
}

TEST_F(CrossTestDb, CodedItemsAreLookedUpInTheirCodeBooksZeroIncluded)
{
    // Code 1 is in its book, so only "Povrch" is reported, and that for its missing book, whatever
    // its value is.
    Set(u("Druh"), 1);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbCodeBook, Object), trList);
    EXPECT_EQ(Error, u("číselník nic k položce Povrch neexistuje"));
    // Zero is looked up like any other code and is not taken as "not filled in". The two findings
    // are joined by a semicolon in the order of the wizard's columns.
    Set(u("Druh"), 0);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbCodeBook, Object), trList);
    EXPECT_EQ(Error, u("hodnota 0 položky Druh není definována v číselníku druhy; číselník nic k položce Povrch "
                       "neexistuje"));
    // The same record would still have both findings, but without its object it passes here; that
    // case belongs to TestDbObject.
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbCodeBook, nullptr), trOk) << "without its object";
}

TEST_F(CrossTestDb, CompaniesAreLookedUpInTheirListsButZeroIsNoCompany)
{
    // Zero raises nothing for "Firma". "Opravar" is reported although the test never sets it,
    // because its list is empty.
    Set(u("Firma"), 0);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbCompany, Object), trList);
    EXPECT_EQ(Error, u("číselník firem prazdny k položce Opravar není naplněn"));
    Set(u("Firma"), 8);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbCompany, Object), trList);
    EXPECT_EQ(Error, u("hodnota 8 položky Firma není definována v číselníku firem dodavatele; číselník firem "
                       "prazdny k položce Opravar není naplněn"));
    // The wizard is cut down to one column, since "Opravar" would otherwise keep the result at
    // trList even with the known company 7.
    Dialog.FWizard = {Column("Firma", wtCompany, "dodavatele")};
    Set(u("Firma"), 7);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbCompany, Object), trOk) << Error.toStdString();
}

TEST_F(CrossTestDb, TheHistoryNamesEveryGapAndStampsTheUpdateAlways)
{
    // The repaired dates are compared with this value exactly, which needs a server double that
    // gives the same time on each call.
    const double now = Map->GetAsc()->ServerTime();
    const uint32_t active = Map->GetSysAdmin()->ActiveUser();
    // Each of the four columns has a gap of its own, two zero dates and two unknown users, and the
    // error lists them in the order of the wizard's columns.
    Set(u("Zalozeno"), 0.0);
    Set(u("Zalozil"), 77);
    Set(u("Zmeneno"), 0.0);
    Set(u("Zmenil"), 78);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbHistory, Object), trRepair);
    EXPECT_EQ(Error, u("datum tvorby nezadán; tvořitel 77 nenalezen; datum aktualizace nezadán; aktualizující 78 "
                       "nenalezen"));
    EXPECT_EQ(Repair, u("opraveno"));
    EXPECT_EQ(Get(u("Zalozeno")).toDouble(), now);
    EXPECT_EQ(Get(u("Zalozil")).toUInt(), active);
    EXPECT_EQ(Get(u("Zmeneno")).toDouble(), now);
    EXPECT_EQ(Get(u("Zmenil")).toUInt(), active);

    // Only the update user unknown: the creation stays, the update is stamped.
    Set(u("Zalozeno"), 44000.5);
    // User 11 is known and both dates are filled in, so 99 is the only gap.
    Set(u("Zalozil"), 11);
    Set(u("Zmeneno"), 44001.5);
    Set(u("Zmenil"), 99);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbHistory, Object), trRepair);
    EXPECT_EQ(Error, u("aktualizující 99 nenalezen"));
    EXPECT_EQ(Get(u("Zalozeno")).toDouble(), 44000.5);
    EXPECT_EQ(Get(u("Zalozil")).toUInt(), 11u);
    // The date 44001.5 was no gap, yet it is replaced: a repair stamps the update time and user
    // together.
    EXPECT_EQ(Get(u("Zmeneno")).toDouble(), now);
    EXPECT_EQ(Get(u("Zmenil")).toUInt(), active);

    // A complete history passes; columns the database lacks are not asked.
    Set(u("Zmenil"), 12);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbHistory, Object), trOk) << Error.toStdString();
    Dialog.FWizard = {Column("Zmenil", wtUpdateUser)};
    // This zero date was a gap in the first part; now the wizard has no creation column, so nobody
    // looks at it.
    Set(u("Zalozeno"), 0.0);
    EXPECT_EQ(Call(&TCrossTestDlg::TestDbHistory, Object), trOk) << Error.toStdString();
}

// Two regions side by side, 1 west of 2, each a square of 1 000 m.
class TRegions : public TRegDouble
{
public:
    // The corners start at (Y, X) and are not closed by repeating the first. Region n gets X from
    // 2000 + 1000 * (n - 1): region 1 spans 2000 to 3000 and region 2 spans 3000 to 4000, both
    // with Y from 1000 to 2000.
    static TDynCoordFArray Square(double Y, double X)
    {
        return {TMapCoordF(Y, X), TMapCoordF(Y, X + 1000), TMapCoordF(Y + 1000, X + 1000), TMapCoordF(Y + 1000, X)};
    }
    bool ExistsRegion(int32_t Number) override { return Number == 1 || Number == 2; }
    std::shared_ptr<IObjArea> GetObject(int32_t Number) override
    {
        if (!ExistsRegion(Number))
            return nullptr;
        auto a = NewMapObject<tObjArea>();
        a->SetIdt(TGrfIdt::Make(3, 1, 0, Number));
        a->SetElements({Square(1000, 2000 + 1000 * (Number - 1))});
        return a;
    }
    // Region 1 is tried first, so a point that both squares accept belongs to it. The result 0
    // means no region.
    int32_t Locate(const TMapCoordF& Coord) override
    {
        for (int32_t n : {1, 2})
            if (CoordInArea(Coord, Square(1000, 2000 + 1000 * (n - 1))))
                return n;
        return 0;
    }
};

TEST_F(CrossTestDb, AnAreaNumberMustExistAndInTheIntersectionModeHoldTheObject)
{
    CrossLayers->Others[ltReg] = std::make_shared<TRegions>();
    // "Druh" now holds a region number. The update columns are listed too, because a repair also
    // stamps the record, which the check of "Zmenil" relies on.
    Dialog.FWizard = {Column("Druh", wtRegion), Column("Zmeneno", wtUpdateTime), Column("Zmenil", wtUpdateUser)};
    const uint32_t active = Map->GetSysAdmin()->ActiveUser();
    // A small area inside region 2.
    auto inTwo = NewMapObject<tObjArea>();
    inTwo->SetIdt(TGrfIdt::Make(3, 1, 0, 1));
    // Y runs from 1400 to 1420 and X from 3400 to 3420, which is well inside region 2 and clear of
    // region 1.
    inTwo->SetElements({{TMapCoordF(1400, 3400), TMapCoordF(1400, 3420), TMapCoordF(1420, 3420), TMapCoordF(1420, 3400)}});
    // This is the same object under another type, so changing the elements of inTwo later moves it
    // as well.
    const IGrfObjectPtr object = inTwo;

    // Existence: region 1 exists, wherever the object lies.
    Set(u("Druh"), 1);
    EXPECT_EQ(Area(u("DbRegion"), object), trOk) << Error.toStdString();
    EXPECT_TRUE(Error.isEmpty());
    Set(u("Druh"), 3);
    // User 12 is known but is not the active one, so the stamp left by the repair can be seen.
    Set(u("Zmenil"), 12);
    EXPECT_EQ(Area(u("DbRegion"), object), trRepair);
    EXPECT_EQ(Error, u("kraj 3 neexistuje"));
    // The repair does not clear the number: it puts in the region where the object lies, here 2.
    EXPECT_EQ(Repair, u("opraveno na 2"));
    EXPECT_EQ(Get(u("Druh")).toInt(), 2);
    EXPECT_EQ(Get(u("Zmenil")).toUInt(), active);

    // Intersection: the object must lie in the region named.
    Dialog.SetTestParam(u("DbRegion"), true);
    Set(u("Druh"), 1);
    EXPECT_EQ(Area(u("DbRegion"), object), trRepair);
    EXPECT_EQ(Error, u("objekt neleží v kraji 1"));
    EXPECT_EQ(Get(u("Druh")).toInt(), 2);
    // The repaired record passes the same test, so a repair does not ask for another one.
    EXPECT_EQ(Area(u("DbRegion"), object), trOk) << Error.toStdString();

    // Outside every region: repaired to 0.
    inTwo->SetElements({{TMapCoordF(9000, 9000), TMapCoordF(9000, 9010), TMapCoordF(9010, 9010)}});
    Set(u("Druh"), 5);
    EXPECT_EQ(Area(u("DbRegion"), object), trRepair);
    EXPECT_EQ(Repair, u("opraveno na 0"));
    EXPECT_EQ(Get(u("Druh")).toInt(), 0);
    CrossLayers->Others.remove(ltReg);
}

TEST_F(CrossTestDb, TheAreaTestsModeIsKeptUnderTheTestsName)
{
    CrossLayers->Others[ltReg] = std::make_shared<TRegions>();
    {
        // The inner block destroys the dialog before the configuration is read, so the choice must
        // have been stored by then.
        TShownDialog<> shown;
        auto* intersection = shown->findChild<QRadioButton*>(u("Int1DbRegion"));
        ASSERT_TRUE(intersection);
        EXPECT_FALSE(intersection->isChecked());
        intersection->click();
        EXPECT_TRUE(shown->TestParam(u("DbRegion")).toBool());
    }
    // The default is false, so the value can be true only if it was really written.
    EXPECT_TRUE(Map->GetCfg()->GetDyn()->ReadBoolean(u("Forms\\TCrossTestDlg"), u("DbRegion"), false));
    TShownDialog<> again;
    EXPECT_TRUE(again->TestParam(u("DbRegion")).toBool());
    EXPECT_TRUE(again->findChild<QRadioButton*>(u("Int1DbRegion"))->isChecked());
    CrossLayers->Others.remove(ltReg);
}


// The options of the street-network tests: the mode and distance of
// "DbStreetLap" under its own keys, the mode of "DbLocationObject" under
// the test's name, read back by the next dialog.
TEST_F(CrossTestDb, TheStreetNetworkTestsOptionsAreKeptUnderTheirKeys)
{
    auto stn = std::make_shared<TStnDouble>();
    stn->Obj = stn->Location = stn->Crossing = true;
    CrossLayers->Stn = stn;
    const QString section = u("Forms\\TCrossTestDlg");
    {
        TShownDialog<> shown;
        // Without stored values the mode is 0, existence only, and the distance is 10.
        EXPECT_EQ(shown->TestParam(u("StreetLapMode")).toInt(), 0);
        EXPECT_EQ(shown->TestParam(u("StreetLapDist")).toDouble(), 10.0);
        auto* existence = shown->findChild<QRadioButton*>(u("StreetLapMode0"));
        auto* distance = shown->findChild<QRadioButton*>(u("StreetLapMode1"));
        auto* edit = shown->findChild<TcrNumericEdit*>(u("StreetLapDistEdi"));
        ASSERT_TRUE(existence && distance && edit);
        EXPECT_TRUE(existence->isChecked());
        EXPECT_EQ(existence->text(), u("existuje"));
        EXPECT_EQ(distance->text(), u("vzdálenost"));
        EXPECT_EQ(distance->toolTip(), u("testuje se existence a vzdálenost středu objektu k uličnímu úseku"));
        EXPECT_EQ(edit->toolTip(), u("testovaná vzdálenost k uličnímu úseku [m]"));
        EXPECT_EQ(edit->geometry().left(), 180);
        EXPECT_EQ(edit->geometry().width(), 50);
        distance->click();
        EXPECT_EQ(shown->TestParam(u("StreetLapMode")).toInt(), 1);
        edit->setFocus();
        // The old number is selected first, so that the typed one replaces it instead of being
        // added to it.
        edit->selectAll();
        // The decimal sign typed is a comma, and the parameter must read 25.5.
        QTest::keyClicks(edit, u("25,5"));
        EXPECT_DOUBLE_EQ(shown->TestParam(u("StreetLapDist")).toDouble(), 25.5);
        auto* intersection = shown->findChild<QRadioButton*>(u("Int1DbLocationObject"));
        ASSERT_TRUE(intersection);
        intersection->click();
        EXPECT_TRUE(shown->TestParam(u("DbLocationObject")).toBool());
    }
    const IMapCfgStoragePtr dyn = Map->GetCfg()->GetDyn();
    // The key carries the test's name as a prefix, which the dialog's own parameter name lacks.
    // The default 9 is neither of the two modes, so a missing key is noticed.
    EXPECT_EQ(dyn->ReadByte(section, u("DbStreetLap\\StreetLapMode"), 9), 1);
    EXPECT_DOUBLE_EQ(dyn->ReadFloat(section, u("DbStreetLap\\StreetLapDist"), 0), 25.5);
    EXPECT_TRUE(dyn->ReadBoolean(section, u("DbLocationObject"), false));
    // The new dialog can have these values only from the configuration. Both the parameters and
    // the controls are checked, as either could be restored without the other.
    TShownDialog<> again;
    EXPECT_EQ(again->TestParam(u("StreetLapMode")).toInt(), 1);
    EXPECT_DOUBLE_EQ(again->TestParam(u("StreetLapDist")).toDouble(), 25.5);
    EXPECT_TRUE(again->findChild<QRadioButton*>(u("StreetLapMode1"))->isChecked());
    EXPECT_EQ(again->findChild<TcrNumericEdit*>(u("StreetLapDistEdi"))->Value().toDouble(), 25.5);
    EXPECT_TRUE(again->findChild<QRadioButton*>(u("Int1DbLocationObject"))->isChecked());
    CrossLayers->Stn.reset();
}

} // namespace

} // namespace crosstestdbtest
