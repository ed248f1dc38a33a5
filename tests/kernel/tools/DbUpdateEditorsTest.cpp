// The pickers of the bulk update's level pages on a real level database
// whose fields cover every picker type: doubles stand for the layers of
// other pieces (street and road networks, districts, cadastre, sectors,
// regions, lighting), the code books and the company register are real
// tables of the same store, and the value-entry dialog is answered through
// its seam.
#include "DbUpdateWorld.h"

#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/browsers/gui/CrCodeSet.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/users/StandInUsers.h"

namespace dbupdateeditorstest {

using namespace dbupdatetest;

// Has to equal the Params of Barva, Barvy and BarvyText in PickerFields, because the three code
// book pickers look up their book by that text.
const QString Book = QStringLiteral("Barvy");
// Differs from the book's name on purpose: the code text test expects this caption as the title of
// the dialog, so a page that showed the name instead would fail.
const QString BookCaption = QString::fromUtf8("Číselník barev");
// The same text stands as Params of the field Firma. A company written under another code book
// name would not be found by the picker.
const QString Suppliers = QString::fromUtf8("Dodavatelé");

// The fields of the pickers' level database: the identifier, then one
// field per picker type, the second halves of the pairs after their first.
enum {
    // The values index PickerFields, so their order has to follow the rows of that table. The
    // identifier fields Kind, Level, Specif and Number take 0 to 3, which is why the pickers start
    // at 4; pCodeText, for one, is 6 and names the row BarvyText.
    pCodeBook = 4,
    pCodeSet,
    pCodeText,
    pWard,
    pStreet,
    pStreetName,
    pCadaster,
    pDistrict,
    pSector,
    pCrossing1,
    pCrossing2,
    pJunction1,
    pJunction2,
    pUser,
    pSpecif,
    pLgtCode,
    pSpecial,
    pCompany,
    pRegion,
    pTownship,
    pVillage,
    pStreetNumber,
    pProvider,
    pStreetState,
    pLock,
    // Sizes PickerFields. A new value goes before this one, together with a row at the same place
    // in the table.
    pCount
};

// One row feeds both the database field and its wizard entry, so the two agree in name and
// position.
struct TPickerField
{
    const char* Name;
    TidaFieldType Type;
    int Size;
    TWizardDataType Wizard;
    const char* Params;
};

// Surplus rows do not compile, but a missing one would leave a last row with a null Name, and a
// swapped pair would go unnoticed by the compiler. Keep the rows in step with the enum.
const TPickerField PickerFields[pCount] = {
    {"Kind", idaByte, 0, wtUnchanged, ""},
    {"Level", idaWord16, 0, wtUnchanged, ""},
    {"Specif", idaInt32, 0, wtUnchanged, ""},
    {"Number", idaInt32, 0, wtUnchanged, ""},
    {"Barva", idaInt64, 0, wtCodeBook, "Barvy"},
    {"Barvy", idaInt64, 0, wtCodeSet, "Barvy"},
    {"BarvyText", idaUniString, 40, wtCodeText, "Barvy"},
    {"Obvod", idaInt16, 0, wtWard, ""},
    {"Ulice", idaInt32, 0, wtStreet, ""},
    {"UliceNazev", idaUniString, 40, wtStreetName, ""},
    {"Katastr", idaInt32, 0, wtCadaster, ""},
    {"Cast", idaInt32, 0, wtDistrict, ""},
    {"Oblast", idaInt32, 0, wtSector, ""},
    {"Krizovatka1", idaInt32, 0, wtCrossing1, ""},
    {"Krizovatka2", idaInt32, 0, wtCrossing2, ""},
    {"Uzel1", idaInt32, 0, wtJunction1, ""},
    {"Uzel2", idaInt32, 0, wtJunction2, ""},
    {"Uzivatel", idaWord32, 0, wtUser, ""},
    {"Specifikace", idaInt32, 0, wtGrfSpecif, ""},
    {"Svitidlo", idaInt32, 0, wtLgtCodeFile, "Druh"},
    {"Zvlastni", idaUniString, 20, wtSpecial, "P"},
    {"Firma", idaWord32, 0, wtCompany, "Dodavatelé"},
    {"Kraj", idaInt32, 0, wtRegion, ""},
    {"Okres", idaInt32, 0, wtTownship, ""},
    {"Obec", idaInt32, 0, wtVillage, ""},
    {"CisloUlice", idaInt32, 0, wtStreetNumber, ""},
    {"Spravce", idaInt32, 0, wtStnProvider, ""},
    {"Stav", idaByte, 0, wtStnStreetState, ""},
    {"Zamek", idaInt32, 0, wtLock, ""},
};

inline TidaFields PickerFieldDefs()
{
    TidaFields fields;
    for (const TPickerField& f : PickerFields)
        fields << TidaField::Make(u(f.Name), QString(), f.Type, f.Size, fmData, u(f.Name));
    return fields;
}

inline TWizardFields PickerWizard()
{
    TWizardFields wizard;
    for (int i = 0; i < pCount; ++i) {
        TWizardField w;
        w.Name = QString::fromUtf8(PickerFields[i].Name);
        w.DataType = PickerFields[i].Wizard;
        w.Params = QString::fromUtf8(PickerFields[i].Params);
        // The first four rows are the identifier, which ties a record to its object; the bulk
        // update may not offer them for change.
        w.ReadOnly = i < 4;
        wizard << w;
    }
    return wizard;
}

// ---------------------------------------------------------------- doubles

// Every layer answers a name of the form "<Prefix> <number>" and picks the
// number Pick.
struct TPickAnswers
{
    int32_t Pick = 0;
    int Picks = 0;
};

class TPickStn : public ILayerStn
{
public:
    // Sets Pick to 8 and leaves Picks at 0. Street 8 has a name of its own below, so a pick over a
    // stored 7 can be seen in the text as well as in the record.
    TPickAnswers A{8};
    QString StreetName(int32_t Number, const QString& Default) override
    {
        // Just 7 and 8 have names. Any other number returns the caller's Default.
        return Number == 7 ? u("Hlavní") : Number == 8 ? u("Nádražní") : Default;
    }
    QString StreetName(const TStreetLap& Lap, const QString& Default) override
    {
        // Goes through the number of the lap: 21 - 22 gives 7 and so "Hlavní", while any other lap
        // gives 0 and so Default.
        return StreetName(StreetNumber(Lap), Default);
    }
    // The one lap with a street is the one SelectStreetLap picks. Choosing that crossing pair
    // therefore also leads to street 7. Overriding this overload hides the others of the base,
    // hence the using declaration after it.
    int32_t StreetNumber(const TStreetLap& Lap) override { return Lap == MakeLap(21, 22) ? 7 : 0; }
    using ILayerStn::StreetNumber;
    bool SelectStreet(int32_t& Number) override
    {
        ++A.Picks;
        Number = A.Pick;
        return true;
    }
    // The lap the page passed in as the starting point of the last choice, for the test that types
    // a pair first.
    TStreetLap Started;
    bool SelectStreetLap(TStreetLap& Lap) override
    {
        ++A.Picks;
        // Lap is both input and output, so it has to be copied before the next line overwrites it.
        Started = Lap;
        Lap = MakeLap(21, 22);
        return true;
    }
    // The third entry has a key that is not a number, to show how the page lists an item without
    // one.
    QStringList ProviderList() override { return {u("1=ČEZ"), u("2=E.ON"), u("x=Jiný")}; }
    static TStreetLap MakeLap(int32_t C1, int32_t C2)
    {
        TStreetLap lap;
        lap.Crossing1 = C1;
        lap.Crossing2 = C2;
        return lap;
    }
};

// Answers with both junctions in one call; nothing else in the lap is touched.
class TPickRdn : public ILayerRdn
{
public:
    bool SelectRoadLap(TRoadLap& Lap) override
    {
        Lap.Junction1 = 31;
        Lap.Junction2 = 32;
        return true;
    }
};

// Shared by the layers whose interface names its methods GetName, MultiSelect and Select. Each
// override has to exist in Base, otherwise the instantiation does not compile.
template <class Base>
class TPickArea : public Base
{
public:
    // Pick is 0 until InstallLayers sets it. GetName treats 0 as no area and returns Default, so a
    // double left without a Pick would not show a name.
    TPickAnswers A;
    QString Prefix;
    QString GetName(int32_t Number, const QString& Default) override
    {
        return Number > 0 ? Prefix + u(" ") + QString::number(Number) : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    bool Select(int32_t& Number) override
    {
        ++A.Picks;
        Number = A.Pick;
        return true;
    }
};
// For the interfaces that also declare GetNumber and ExistsDataFile, used here with ILayerCad and
// ILayerVlg. ILayerReg and ILayerTws take the plain TPickArea.
template <class Base>
class TPickAreaSelect : public TPickArea<Base>
{
public:
    int32_t GetNumber(const QString&) override { return -1; }
    bool ExistsDataFile() override { return true; }
};

// Serves two pickers: districts through the template with the Pick set in InstallLayers, wards
// through the methods below with the fixed answer 5.
class TPickDst : public TPickArea<ILayerDst>
{
public:
    QString GetWardName(int16_t Ward, const QString& Default) override
    {
        return Ward > 0 ? u("Obvod ") + QString::number(Ward) : Default;
    }
    bool MultiSelectWard(QList<int16_t>&) override { return false; }
    bool SelectWard(int16_t& Ward) override
    {
        ++A.Picks;
        Ward = 5;
        return true;
    }
};

// Cannot use TPickArea, because this interface calls its naming method Name and not GetName.
class TPickSec : public ILayerSec
{
public:
    QString Name(int32_t Sector, const QString& Default) override
    {
        return Sector > 0 ? u("Oblast ") + QString::number(Sector) : Default;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    bool Select(int32_t& Sector) override
    {
        Sector = 2;
        return true;
    }
};

class TPickLgt : public ILayerLgt
{
public:
    QString GetCodeText(const QString& CodeName, int32_t Number) override
    {
        // The list's name is part of the text, as in "Druh:3", so comparing the text also proves
        // that the page handed over the field's Params.
        return CodeName + u(":") + QString::number(Number);
    }
    bool MutliSelectCodeNumber(const QString&, QList<int32_t>&) override { return false; }
    // The list named in the last choice, read by the light code test.
    QString AskedList;
    bool SelectCodeNumber(const QString& CodeName, int32_t& Number) override
    {
        AskedList = CodeName;
        Number = 6;
        return true;
    }
};

// The specifications as text and the special field "P" of the application.
class TPickApp : public TUpdateApp
{
public:
    // How often the page asked for the text of a value.
    int Named = 0;
    // Makes the page show specifications through GrfSpecifAsText, which the expected "spec 4" and
    // the count in Named rely on.
    int GrfSpecifMode() override { return gsmText; }
    QString GrfSpecifAsText(int64_t Specif) override
    {
        ++Named;
        return u("spec ") + QString::number(Specif);
    }
    bool SelectGrfSpecif(int32_t& Specif) override
    {
        Specif = 9;
        return true;
    }
    QString SpecialDescription(const QString& FieldName, const QString& Key, const QString& Value) override
    {
        ++Named;
        // All three arguments go into the text, so "Zvlastni Equal A" shows that the page passed
        // the field's name, the key Equal and the stored value A.
        return FieldName + u(" ") + Key + u(" ") + Value;
    }
    bool SelectSpecial(const QString& FieldName, const QString& Params, const QString&, QString& Value) override
    {
        // Answers B just for the right field with the right Params. With anything else the "?"
        // would reach the text and the record and fail the comparison.
        Value = FieldName == u("Zvlastni") && Params == u("P") ? u("B") : u("?");
        return true;
    }
};

class TPickAdmin : public TStandInSysAdminMgr
{
public:
    bool SelectUser(uint32_t& UserID) override
    {
        // One of the users SetUp registers, so the page can turn the number into the name
        // "Zelený".
        UserID = 13;
        return true;
    }
};

// ---------------------------------------------------------------- world

class DbUpdateEditors : public DbUpdate
{
public:
    void SetUp() override
    {
        // Comes first because the lines below change Layer and Map, which the base fixture
        // provides.
        DbUpdate::SetUp();
        PickApp = std::make_shared<TPickApp>();
        // The field and wizard definitions are filled in before the application is handed to the
        // layer, so nobody can see it half set up.
        PickApp->FieldDefs = PickerFieldDefs();
        PickApp->WizardDefs = PickerWizard();
        Layer->UpdApp = PickApp;
        // App and PickApp are the same object. The helpers open the database through App, while
        // the tests read Named through PickApp.
        App = PickApp;

        auto admin = std::make_shared<TPickAdmin>();
        // User 11 becomes the active one, 12 is the value stored in the User case and 13 is what
        // SelectUser answers.
        for (auto [id, last] : {std::pair{11u, "Novák"}, std::pair{12u, "Adamová"}, std::pair{13u, "Zelený"}}) {
            TUserRec user;
            user.Common.UserID = id;
            user.Common.LoginName = u(last);
            admin->AddUser(user, sgUsers);
        }
        admin->SetActiveUser(11);
        Map->SetSysAdmin(admin);

        Tools = std::make_shared<TToolsDouble>();
        TIdaError e;
        const ICodeBookMgrPtr books = TCodeBookMgr::Open(grftest::Db, u("CodeBook"), QString(), true, e);
        ASSERT_TRUE(books) << IdaErrorToStr(e).toStdString();
        Tools->CodeBook = books;
        // Keeps what was installed before, for TearDown to put back; the replacement would
        // otherwise outlast the test. The tools and CodeBookThreadMgr then share one manager, so
        // what PutBook writes is seen through both.
        HeldBooks = CodeBookThreadMgr;
        CodeBookThreadMgr = books;
        Tools->Company = TCompanyFile::Open(grftest::Db, u("Company"), QString(), e);
        ASSERT_TRUE(Tools->Company) << IdaErrorToStr(e).toStdString();
        HeldTools = Map->GetDbTools();
        Map->SetDbTools(Tools);
    }
    void TearDown() override
    {
        // The hooks set by the tests capture their local variables by reference. Left in place, a
        // hook would be called after those locals are gone.
        TInputEditDlg::OnShownForTest = nullptr;
        CodeBookThreadMgr = HeldBooks;
        // Also undoes the empty tools that the cases without a layer install. It has to happen
        // before the base TearDown, while Map can still be used.
        Map->SetDbTools(HeldTools);
        DbUpdate::TearDown();
    }

    // Every layer of other pieces, or none.
    void InstallLayers()
    {
        // Call this before OpenPage, since the page decides on opening whether a picker is
        // enabled. Stn and Lgt are members because tests read Started and AskedList from them
        // afterwards.
        Stn = std::make_shared<TPickStn>();
        UpdLayers->Stn = Stn;
        Dst = std::make_shared<TPickDst>();
        auto cad = std::make_shared<TPickAreaSelect<ILayerCad>>();
        cad->Prefix = u("Katastr");
        // Like the other picks below, different from the value stored in the matching case (here
        // 100), so that a pick that did nothing cannot pass.
        cad->A.Pick = 200;
        Dst->Prefix = u("Část");
        Dst->A.Pick = 20;
        auto reg = std::make_shared<TPickArea<ILayerReg>>();
        reg->Prefix = u("Kraj");
        reg->A.Pick = 2;
        auto tws = std::make_shared<TPickArea<ILayerTws>>();
        tws->Prefix = u("Okres");
        tws->A.Pick = 3;
        auto vlg = std::make_shared<TPickAreaSelect<ILayerVlg>>();
        vlg->Prefix = u("Obec");
        vlg->A.Pick = 4;
        Lgt = std::make_shared<TPickLgt>();
        UpdLayers->Others = {{ltDst, Dst}, {ltCad, cad},         {ltSec, std::make_shared<TPickSec>()},
                             {ltReg, reg}, {ltTws, tws},         {ltVlg, vlg},
                             {ltLgt, Lgt}, {ltRdn, std::make_shared<TPickRdn>()}};
    }

    void PutBook()
    {
        // Code 3 is left out so that a code and its row differ: "modrá" is code 4 but row 2. A
        // test that mixed up the two would fail.
        for (auto [code, text] : {std::pair{1, "červená"}, std::pair{2, "zelená"}, std::pair{4, "modrá"}}) {
            TCodeBookRec rec;
            rec.CodeBookName = Book;
            rec.CodeBookCaption = BookCaption;
            rec.Code = code;
            rec.Order = code;
            rec.Text = u(text);
            rec.Active = true;
            ASSERT_TRUE(Tools->CodeBook->Write(rec));
        }
    }

    // An object of level 2 with its record, the fields given set.
    void AddPicked(int32_t Number, const QMap<int, QVariant>& Values)
    {
        // The object has to exist on level 2 beside its record; the four fields set below repeat
        // its identity, the same one that TGrfIdt::Make(1, 2, 0, 1) names for number 1.
        AddPoint(2, Number);
        const IDbFilePtr db = App->PrimaryActiveDatabase(2, true, false);
        // ASSERT leaves just this helper, not the test that called it, which is also why the
        // helper returns void.
        ASSERT_TRUE(db);
        TidaRecordBuffer rec(db->GetDataSource());
        rec.Set(u("Kind"), 1);
        rec.Set(u("Level"), 2);
        rec.Set(u("Specif"), 0);
        rec.Set(u("Number"), Number);
        for (auto it = Values.begin(); it != Values.end(); ++it)
            rec.Set(u(PickerFields[it.key()].Name), it.value());
        ASSERT_TRUE(db->Write(rec.Data()));
    }
    QVariant Stored(int32_t Number, int Field) { return Value(2, Number, u(PickerFields[Field].Name)); }

    // The dialog with the values read, on the page of level 2.
    std::unique_ptr<TProbeDlg> OpenPage(bool Read = true)
    {
        // May be null, and is then returned as it is, so each test asserts the pointer before
        // using it.
        auto dialog = Open(Read);
        if (dialog)
            dialog->SelectNode(0);
        return dialog;
    }
    // Finds the editor by the prefix ED, the level and the field's index. The tests assert the
    // result, as a field may have no editor of this kind.
    static TcrComboEdit* Picker(TDbUpdateDlg& Dialog, int Field)
    {
        return Editor<TcrComboEdit>(Dialog, u("ED"), 2, Field);
    }

    std::shared_ptr<TPickApp> PickApp;
    std::shared_ptr<TToolsDouble> Tools;
    std::shared_ptr<TPickStn> Stn;
    std::shared_ptr<TPickDst> Dst;
    std::shared_ptr<TPickLgt> Lgt;
    IDbToolsMgrPtr HeldTools;
    std::shared_ptr<IReadCodeBookMgr> HeldBooks;
};

// ---------------------------------------------------------------- the table

struct TPickerCase
{
    const char* Name;
    int Field;
    // False leads to the branch for a disabled picker. Text and Picked are not read there, and
    // Before has to survive the run.
    bool WithLayer;
    QVariant Before;  // the record's value
    QString Text;     // the text shown with the values read
    QString Picked;   // the text after a pick
    QVariant Written; // the value the run stores
};
// Found by googletest through the namespace of TPickerCase; without it a failing case would be
// printed as raw bytes.
void PrintTo(const TPickerCase& C, std::ostream* Os) { *Os << C.Name; }

class DbUpdatePickers : public DbUpdateEditors, public testing::WithParamInterface<TPickerCase>
{
};

TEST_P(DbUpdatePickers, APickerShowsTheNamePicksAndWritesTheNumber)
{
    const TPickerCase& c = GetParam();
    if (c.WithLayer)
        InstallLayers();
    else
        Map->SetDbTools(std::make_shared<TToolsDouble>());
    // The second halves are filled for every case so that the pairs have something to show:
    // crossing 5 with 6 gives "5 - 6", junction 3 with 4 gives "3 - 4". The other cases do not
    // look at them.
    AddPicked(1, {{c.Field, c.Before}, {pCrossing2, 6}, {pJunction2, 4}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    TcrComboEdit* e = Picker(*dialog, c.Field);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->isEnabled(), c.WithLayer);
    // A disabled picker stays empty even though the record holds a value.
    EXPECT_EQ(e->text(), c.WithLayer ? c.Text : QString());
    if (!c.WithLayer) {
        // Disabled, it says why, and its button does nothing.
        EXPECT_TRUE(e->toolTip().contains(u("není k dispozici"))) << e->toolTip().toStdString();
        EXPECT_EQ(e->placeholderText(), e->toolTip());
        e->Button()->Click();
        EXPECT_FALSE(State(*dialog, 2, c.Field)->Changed());
        // Marked by its state box alone, it still gives nothing to write.
        QTest::mouseClick(State(*dialog, 2, c.Field), Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(State(*dialog, 2, c.Field)->Changed());
        dialog->StartBtnClick();
        EXPECT_EQ(Stored(1, c.Field), c.Before);
        return;
    }
    // Typing into the text does not mark the row; a pick does.
    QTest::keyClicks(e, u("x"));
    EXPECT_FALSE(State(*dialog, 2, c.Field)->Changed());
    // The run can be started by the button just when some row is marked, so typed text alone must
    // leave it disabled.
    EXPECT_FALSE(dialog->StartBtn->isEnabled());
    e->Button()->Click();
    EXPECT_EQ(e->text(), c.Picked);
    EXPECT_TRUE(State(*dialog, 2, c.Field)->Changed());
    EXPECT_TRUE(dialog->StartBtn->isEnabled());
    dialog->StartBtnClick();
    EXPECT_EQ(Stored(1, c.Field), c.Written);
}

// In the cases with a layer the pick differs from the stored value, so text and record must both
// change: Street starts at 7 "Hlavní", picks 8 "Nádražní" and stores 8. The company picker with a
// register has a test of its own below.
INSTANTIATE_TEST_SUITE_P(
    Cases, DbUpdatePickers,
    testing::Values(
        TPickerCase{"Ward", pWard, true, 3, u("Obvod 3"), u("Obvod 5"), 5},
        TPickerCase{"WardWithoutLayer", pWard, false, 3, {}, {}, 3},
        TPickerCase{"Street", pStreet, true, 7, u("Hlavní"), u("Nádražní"), 8},
        TPickerCase{"StreetWithoutLayer", pStreet, false, 7, {}, {}, 7},
        TPickerCase{"StreetNumber", pStreetNumber, true, 7, u("Hlavní"), u("Nádražní"), 8},
        TPickerCase{"Cadaster", pCadaster, true, 100, u("Katastr 100"), u("Katastr 200"), 200},
        TPickerCase{"CadasterWithoutLayer", pCadaster, false, 100, {}, {}, 100},
        TPickerCase{"District", pDistrict, true, 10, u("Část 10"), u("Část 20"), 20},
        TPickerCase{"Sector", pSector, true, 1, u("Oblast 1"), u("Oblast 2"), 2},
        TPickerCase{"SectorWithoutLayer", pSector, false, 1, {}, {}, 1},
        TPickerCase{"Region", pRegion, true, 1, u("Kraj 1"), u("Kraj 2"), 2},
        TPickerCase{"Township", pTownship, true, 1, u("Okres 1"), u("Okres 3"), 3},
        TPickerCase{"Village", pVillage, true, 1, u("Obec 1"), u("Obec 4"), 4},
        TPickerCase{"VillageWithoutLayer", pVillage, false, 1, {}, {}, 1},
        TPickerCase{"User", pUser, true, 12u, u("Adamová"), u("Zelený"), 13u},
        TPickerCase{"SpecifAsText", pSpecif, true, 4, u("spec 4"), u("spec 9"), 9},
        TPickerCase{"LightCode", pLgtCode, true, 3, u("Druh:3"), u("Druh:6"), 6},
        TPickerCase{"LightCodeWithoutLayer", pLgtCode, false, 3, {}, {}, 3},
        TPickerCase{"Special", pSpecial, true, u("A"), u("Zvlastni Equal A"), u("Zvlastni Equal B"), u("B")},
        TPickerCase{"Crossing", pCrossing1, true, 5, u("5 - 6"), u("21 - 22"), 21},
        TPickerCase{"CrossingWithoutLayer", pCrossing1, false, 5, {}, {}, 5},
        TPickerCase{"Junction", pJunction1, true, 3, u("3 - 4"), u("31 - 32"), 31},
        TPickerCase{"JunctionWithoutLayer", pJunction1, false, 3, {}, {}, 3},
        TPickerCase{"CompanyWithoutRegister", pCompany, false, 7u, {}, {}, 7u}));

// ---------------------------------------------------------------- others

TEST_F(DbUpdateEditors, AnUnknownCompanyShowsItsIdentifierAndAKnownOneItsName)
{
    TCompanyRec known;
    known.CodeBookName = Suppliers;
    known.Name = u("Stavby a.s.");
    known.Active = true;
    ASSERT_TRUE(Tools->Company->RecordWrite(known));
    // The identifier is usable only after the write above, which is why the record is added to the
    // object further down and not before.
    ASSERT_GT(known.Id, 0u);
    ASSERT_EQ(Tools->Company->GetName(Suppliers, known.Id, u("??? (%d)")), known.Name);
    AddPicked(1, {{pCompany, 7u}});
    AddPicked(2, {{pCompany, known.Id}});
    {
        auto dialog = OpenPage();
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(Picker(*dialog, pCompany));
        EXPECT_TRUE(Picker(*dialog, pCompany)->isEnabled());
        // 7 stands for a company the register does not hold, so the name falls back to the pattern
        // with the number in it.
        EXPECT_EQ(Picker(*dialog, pCompany)->text(), u("??? (7)"));
        ASSERT_EQ(dialog->Company().size(), 1u);
        EXPECT_EQ(dialog->Company()[0].Id, 7u);
        EXPECT_EQ(dialog->Company()[0].CodeBookName, Suppliers);
        // The picker's Tag matches the position of its entry in Company(), here the first and only
        // one.
        EXPECT_EQ(Picker(*dialog, pCompany)->property("Tag").toInt(), 0);
        dialog->reject();
    }
    // The first record read is the one shown.
    const IDbFilePtr db = App->PrimaryActiveDatabase(2, false, false);
    // With object 1's record gone, the record of object 2 is the first one read and its company is
    // shown.
    ASSERT_TRUE(db->Delete(TGrfIdt::Make(1, 2, 0, 1)));
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(Stored(2, pCompany).toUInt(), known.Id);
    EXPECT_EQ(Picker(*dialog, pCompany)->text(), u("Stavby a.s."));
}

TEST_F(DbUpdateEditors, TheLightCodePickerAsksItsCodeListAndKeepsTheEntry)
{
    InstallLayers();
    AddPicked(1, {{pLgtCode, 3}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    TcrComboEdit* e = Picker(*dialog, pLgtCode);
    ASSERT_TRUE(e);
    ASSERT_EQ(dialog->LgtCodeFile().size(), 1u);
    EXPECT_EQ(dialog->LgtCodeFile()[0].CodeName, u("Druh"));
    EXPECT_EQ(dialog->LgtCodeFile()[0].Number, 3);
    // A click into the text opens the choice as the button does.
    QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Lgt->AskedList, u("Druh"));
    // The entry behind the picker has to follow the pick from 3 to 6, as it holds the number and
    // the text is merely its name.
    EXPECT_EQ(dialog->LgtCodeFile()[0].Number, 6);
    EXPECT_TRUE(State(*dialog, 2, pLgtCode)->Changed());
}

TEST_F(DbUpdateEditors, AStreetWritesItsNameAndACrossingPairItsStreet)
{
    InstallLayers();
    AddPicked(1, {{pStreet, 7}, {pStreetName, u("Hlavní")}, {pCrossing1, 5}, {pCrossing2, 6}});
    AddPicked(2, {{pStreet, 7}, {pStreetName, u("Hlavní")}, {pCrossing1, 5}, {pCrossing2, 6}});
    {
        auto dialog = OpenPage();
        ASSERT_TRUE(dialog);
        // The names and the second crossing have no row of their own.
        EXPECT_FALSE(State(*dialog, 2, pStreetName));
        EXPECT_FALSE(State(*dialog, 2, pCrossing2));
        EXPECT_FALSE(State(*dialog, 2, pJunction2));
        Picker(*dialog, pStreet)->Button()->Click();
        dialog->StartBtnClick();
    }
    // The street was picked once, yet both records have to carry the number and the name that
    // belongs to it.
    for (int32_t n : {1, 2}) {
        EXPECT_EQ(Stored(n, pStreet).toInt(), 8) << n;
        EXPECT_EQ(Stored(n, pStreetName).toString(), u("Nádražní")) << n;
    }
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    TcrComboEdit* crossing = Picker(*dialog, pCrossing1);
    ASSERT_TRUE(crossing);
    // The pair typed is where the choice starts.
    crossing->setText(u("5 - 9"));
    crossing->Button()->Click();
    // The record holds 5 - 6, so a start at 5 - 9 proves that the pair was taken from the text.
    EXPECT_EQ(Stn->Started, TPickStn::MakeLap(5, 9));
    EXPECT_EQ(crossing->text(), u("21 - 22"));
    dialog->StartBtnClick();
    for (int32_t n : {1, 2}) {
        EXPECT_EQ(Stored(n, pCrossing1).toInt(), 21) << n;
        EXPECT_EQ(Stored(n, pCrossing2).toInt(), 22) << n;
        // The first run left street 8 here. The picked lap 21 - 22 belongs to street 7, so the
        // crossing pair brings back 7 and "Hlavní" and also fills the street number, which
        // AddPicked never set.
        EXPECT_EQ(Stored(n, pStreet).toInt(), 7) << n;
        EXPECT_EQ(Stored(n, pStreetNumber).toInt(), 7) << n;
        EXPECT_EQ(Stored(n, pStreetName).toString(), u("Hlavní")) << n;
    }
}

TEST_F(DbUpdateEditors, AJunctionPairWritesBothJunctions)
{
    InstallLayers();
    AddPicked(1, {{pJunction1, 3}, {pJunction2, 4}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    Picker(*dialog, pJunction1)->Button()->Click();
    dialog->StartBtnClick();
    EXPECT_EQ(Stored(1, pJunction1).toInt(), 31);
    // The second junction has no row of its own and can get 32 only through the picker of the
    // first.
    EXPECT_EQ(Stored(1, pJunction2).toInt(), 32);
}

TEST_F(DbUpdateEditors, ARowWithoutEditorNeverChangesTheRecord)
{
    InstallLayers();
    AddPicked(1, {{pLock, 77}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(State(*dialog, 2, pLock));
    // The row has a state box but no widget to take a value from, so marking it must not write an
    // empty or zero value over 77.
    EXPECT_FALSE(dialog->findChild<QWidget*>(TDbUpdateDlg::EditorName(u("ED"), 2, pLock)));
    QTest::mouseClick(State(*dialog, 2, pLock), Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(State(*dialog, 2, pLock)->Changed());
    dialog->StartBtnClick();
    EXPECT_EQ(Stored(1, pLock).toInt(), 77);
}

TEST_F(DbUpdateEditors, NetworkItemListsAndStreetStatesAreOffered)
{
    InstallLayers();
    const QStringList held = StreetLapStateTexts;
    // Replaced before the page opens, as the list of states is filled from it, and put back at the
    // end for the other tests.
    StreetLapStateTexts = {u("0=Nezařazen"), u("1=Výborný"), u("2=Dobrý")};
    AddPicked(1, {{pProvider, 2}, {pStreetState, 1}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    auto* provider = Editor<QComboBox>(*dialog, u("ED"), 2, pProvider);
    auto* state = Editor<QComboBox>(*dialog, u("ED"), 2, pStreetState);
    ASSERT_TRUE(provider && state);
    EXPECT_EQ(provider->count(), 3);
    // A numeric key is shown before the name, so "1=ČEZ" becomes "1. ČEZ", while "x=Jiný" shows
    // just "Jiný". The states are listed without their numbers.
    EXPECT_EQ(provider->itemText(0), u("1. ČEZ"));
    EXPECT_EQ(provider->itemText(2), u("Jiný"));
    EXPECT_EQ(provider->currentText(), u("2. E.ON"));
    EXPECT_EQ(state->count(), 3);
    EXPECT_EQ(state->currentText(), u("Výborný"));
    provider->setCurrentIndex(0);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the test has to
    // emit it for the page to notice the change.
    Q_EMIT provider->activated(0);
    state->setCurrentIndex(2);
    Q_EMIT state->activated(2);
    dialog->StartBtnClick();
    // The stored value is the key of the item and not its index: index 0 is provider 1.
    EXPECT_EQ(Stored(1, pProvider).toInt(), 1);
    EXPECT_EQ(Stored(1, pStreetState).toInt(), 2);
    StreetLapStateTexts = held;
}

TEST_F(DbUpdateEditors, ProvidersNeedTheStreetNetwork)
{
    AddPicked(1, {{pProvider, 2}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    auto* provider = Editor<QComboBox>(*dialog, u("ED"), 2, pProvider);
    ASSERT_TRUE(provider);
    EXPECT_FALSE(provider->isEnabled());
    // The list comes from the street network, so without that layer it is empty although the
    // record holds provider 2.
    EXPECT_EQ(provider->count(), 0);
    EXPECT_TRUE(provider->toolTip().contains(u("uliční sítě"))) << provider->toolTip().toStdString();
}

TEST_F(DbUpdateEditors, TheCodeBookAndCodeSetEditorsStartAtTheStoredCodes)
{
    PutBook();
    // A code set keeps code n as bit n: codes 1 and 4 give 2 + 16 = 18.
    AddPicked(1, {{pCodeBook, 2}, {pCodeSet, (1 << 1) | (1 << 4)}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    auto* book = Editor<TcrCodeBook>(*dialog, u("ED"), 2, pCodeBook);
    auto* set = Editor<TcrCodeSet>(*dialog, u("ED"), 2, pCodeSet);
    ASSERT_TRUE(book && set);
    EXPECT_EQ(book->Code(), 2);
    EXPECT_EQ(book->currentText(), u("zelená"));
    EXPECT_EQ(set->CodeSet(), (1 << 1) | (1 << 4));
    EXPECT_EQ(set->height(), 92);
    // The code set takes four rows: the code text's row follows.
    auto* text = Picker(*dialog, pCodeText);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->y(), set->y() + 4 * 24);
    // A pick from the list marks the row; the run stores the code.
    book->DropDown();
    const int blue = book->findText(u("modrá"));
    // findText returns -1 when the text is not in the list, and an index of -1 would clear the
    // choice instead of picking blue.
    ASSERT_GE(blue, 0);
    book->setCurrentIndex(blue);
    Q_EMIT book->activated(blue);
    EXPECT_TRUE(State(*dialog, 2, pCodeBook)->Changed());
    // Checking an item of the set marks its row too.
    PVirtualNode green = nullptr;
    // Looks the item up by its code, so the test does not depend on the order of the nodes; nodes
    // without data are passed over.
    for (PVirtualNode node = set->GetFirst(); node; node = set->GetNext(node))
        if (set->NodeData(node) && set->NodeData(node)->Code == 2)
            green = node;
    ASSERT_TRUE(green);
    set->SetCheckState(green, csCheckedNormal);
    EXPECT_TRUE(State(*dialog, 2, pCodeSet)->Changed());
    dialog->StartBtnClick();
    EXPECT_EQ(Stored(1, pCodeBook).toLongLong(), 4);
    // Checking green adds bit 2 to the stored codes: 18 + 4 = 22.
    EXPECT_EQ(Stored(1, pCodeSet).toLongLong(), (1 << 1) | (1 << 2) | (1 << 4));
}

TEST_F(DbUpdateEditors, TheCodeTextPickerTicksTheStoredCodesAndStoresTheTickedOnes)
{
    PutBook();
    AddPicked(1, {{pCodeText, u(";1;4;")}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    TcrComboEdit* e = Picker(*dialog, pCodeText);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->text(), u("červená; modrá"));
    QList<bool> ticks;
    QString caption;
    // Cancel changes nothing.
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
        // Runs while the picker's dialog is open and has to close it, because Click returns only
        // after that. The ticks are collected one per row, in the order of the codes 1, 2 and 4.
        ticks.clear();
        for (int r = 0; r < d.RowCount(); ++r)
            ticks << qobject_cast<QCheckBox*>(d.RowControl(r))->isChecked();
        caption = d.windowTitle();
        d.CancelBtn()->click();
    };
    e->Button()->Click();
    EXPECT_EQ(ticks, (QList<bool>{true, false, true}));
    EXPECT_EQ(caption, BookCaption);
    EXPECT_FALSE(State(*dialog, 2, pCodeText)->Changed());
    EXPECT_EQ(e->text(), u("červená; modrá"));
    // OK with green ticked and blue unticked.
    TInputEditDlg::OnShownForTest = [](TInputEditDlg& d) {
        // Row 1 is code 2 and row 2 is code 4, so the stored ";1;4;" turns into ";1;2;".
        qobject_cast<QCheckBox*>(d.RowControl(1))->setChecked(true);
        qobject_cast<QCheckBox*>(d.RowControl(2))->setChecked(false);
        d.OkBtn()->click();
    };
    e->Button()->Click();
    EXPECT_EQ(e->text(), u("červená; zelená"));
    EXPECT_TRUE(State(*dialog, 2, pCodeText)->Changed());
    dialog->StartBtnClick();
    EXPECT_EQ(Stored(1, pCodeText).toString(), u(";1;2;"));
}

TEST_F(DbUpdateEditors, TheCodeTextPickerOfAnEmptyCodeBookDoesNothing)
{
    AddPicked(1, {{pCodeText, u(";1;")}});
    auto dialog = OpenPage();
    ASSERT_TRUE(dialog);
    int shown = 0;
    TInputEditDlg::OnShownForTest = [&](TInputEditDlg& d) {
        ++shown;
        // Should the dialog open after all, cancelling it lets the test fail on the count instead
        // of waiting for an answer.
        d.CancelBtn()->click();
    };
    Picker(*dialog, pCodeText)->Button()->Click();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(State(*dialog, 2, pCodeText)->Changed());
}

TEST_F(DbUpdateEditors, WithoutValuesReadEveryPickerStartsEmpty)
{
    InstallLayers();
    AddPicked(1, {{pWard, 3}, {pStreet, 7}, {pCrossing1, 5}, {pSpecif, 4}});
    auto dialog = OpenPage(false);
    ASSERT_TRUE(dialog);
    for (int f : {pWard, pStreet, pCrossing1, pSpecif, pLgtCode, pSpecial}) {
        ASSERT_TRUE(Picker(*dialog, f)) << f;
        EXPECT_TRUE(Picker(*dialog, f)->text().isEmpty()) << f;
        // No stored values were compared, so the row may not claim that the records agree.
        EXPECT_FALSE(State(*dialog, 2, f)->Equivalent()) << f;
    }
    // Nothing read, so the application is not asked to name a value.
    EXPECT_EQ(PickApp->Named, 0);
}

} // namespace dbupdateeditorstest
