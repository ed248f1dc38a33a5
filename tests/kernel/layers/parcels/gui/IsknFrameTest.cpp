// The cadastre information of a parcel offscreen over a cadastre of the
// fixture builder on a real store: the territory and parcel texts, the
// building, the owners view, the records page, the printed extract, the
// viewer link, the sheet's parcels handed to the layer, and the layout kept
// in the configuration.
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"

#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/parcels/CadastreFixture.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknOwners.h"
#include "kernel/layers/parcels/IsknRecordRead.h"
#include "kernel/layers/parcels/ParLayerDouble.h"
#include "kernel/layers/parcels/gui/ParInfoUrl.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace isknframetest {

using karbo::test::WhileModal;

// With Granted empty every right is refused, so a test names just the rights it needs.
class TRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override
    {
        // Letter case is ignored, as the right names themselves differ in it: "Par" in two of the
        // constants below, "PAR" in the third.
        for (const QString& g : Granted)
            if (g.compare(RightName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QStringList Granted;
};

// Decides whether birth numbers are shown in full or masked.
const QString RightRC = QStringLiteral("Tools\\Par\\Info\\RC");
// Opens the records page and the records in the extract.
const QString RightDoc = QStringLiteral("Tools\\Par\\Info\\Doc");
// Enables the print button.
const QString RightPrint = QStringLiteral("Tools\\PAR\\PrintPar");

// Stands in for the parcels layer: it notes the table and caption it is handed instead of opening
// a browser, and can look at the table or fail in the middle of the call.
class TSheetLayer : public par_layer_double::TParLayer
{
public:
    void BrowserIsknPlot(const QString& ParTbl, const QString& Caption) override
    {
        Tables << ParTbl;
        Captions << Caption;
        // Called while the frame still waits for the layer, the one moment when the handed table
        // can be examined.
        if (TableSeen)
            TableSeen(ParTbl);
        // Thrown after the name is noted, so the test can still look for the table once the
        // exception has passed.
        if (Raise)
            throw Exception(QStringLiteral("browser failed"));
    }
    using TParLayer::BrowserIsknPlot;
    QStringList Tables;
    QStringList Captions;
    std::function<void(const QString&)> TableSeen;
    bool Raise = false;
};

class TSheetLayers : public ILayerMgr
{
public:
    // Only the parcels layer exists here; any other type gives null.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltPar ? Par : nullptr; }
    std::shared_ptr<TSheetLayer> Par = std::make_shared<TSheetLayer>();
};

QString U(const char* Text) { return QString::fromUtf8(Text); }

// Fixture with the cadastre, the rights and the parcels layer connected to the map. Tests grant
// rights, add rows, then show a parcel by its ID and read the widgets.
class IsknInfo : public CadastreStore
{
protected:
    void SetUp() override
    {
        CadastreStore::SetUp();
        AddAsc();
        Standard();
        StandardOwners();
        // Admin shares the Rights object, so a right added to Granted later, even after a frame
        // was made, counts from then on.
        Admin->UserRights = Rights;
        Map->SetSysAdmin(Admin);
        Map->SetLayers(Layers);
        // Comes after the base builders: it adds rows to BUD, LISTIN, RIZENI and PAR without
        // creating those tables itself.
        BuildInformation();
    }
    void TearDown() override
    {
        // Undoes SetUp before the store goes, so the map does not keep the doubles of a finished
        // test.
        Map->SetLayers(nullptr);
        Map->SetSysAdmin(nullptr);
        CadastreStore::TearDown();
    }

    void BuildInformation()
    {
        CreateBlock(btOBCE);
        Insert("OBCE", {{"KOD", 1100001}, {"OKRESY_KOD", 3701}, {"NAZEV", U("Horní Město")}});
        Insert("OBCE", {{"KOD", 1100003}, {"OKRESY_KOD", 9999}, {"NAZEV", "Lhota"}});
        CreateBlock(btOKRESY);
        Insert("OKRESY", {{"KOD", 3701}, {"NAZEV", "Blansko"}});
        CreateBlock(btZPURVY);
        Insert("ZPURVY", {{"KOD", 1}, {"NAZEV", U("geometricky v S-JTSK")}});
        CreateBlock(btZPVYPO);
        // Parcels 2001 and 2002 both carry land use 5, but only 2002 shows "zahrada"; 2001 shows
        // the sheet of its building in that place.
        Insert("ZPVYPO", {{"KOD", 5}, {"NAZEV", "zahrada"}});
        CreateBlock(btTYPBUD);
        Insert("TYPBUD", {{"KOD", 1}, {"NAZEV", U("budova s číslem popisným")}});
        CreateBlock(btZPVYBU);
        Insert("ZPVYBU", {{"KOD", 6}, {"NAZEV", U("rodinný dům")}});
        CreateBlock(btCASOBC);
        // Building B2 points to 77, which gives "Horní Město, č.p. 44". Building B1 shows its
        // number without a part of municipality.
        Insert("CASOBC", {{"KOD", 77}, {"NAZEV", U("Horní Město")}});
        CreateBlock(btZPOCHN);
        Insert("ZPOCHN", {{"KOD", 4}, {"NAZEV", U("památkově chráněné území")}});
        CreateBlock(btRZO);
        // Ties the protection of code 4 to parcel 2001 alone.
        Insert("RZO", {{"ID", "RZ1"}, {"ZPOCHR_KOD", 4}, {"PAR_ID", "2001"}});
        // B2 stands on T2, the sheet of parcel 2003, which makes 2003 the case of building and
        // land on one sheet.
        Insert("BUD", {{"ID", "B2"}, {"TYPBUD_KOD", 1}, {"CASOBCE_KOD", 77}, {"CISLO_DOMOVNI", 44},
                       {"ZPVYBU_KOD", 6}, {"TEL_ID", "T2"}});
        CreateBlock(btTYPRAV);
        // Types 10, 20 and 30 head the groups of owners. The types with a TPR_KOD belong to the
        // records, and that code leads to their subject in TYPPRE: Z3 goes through 3 to "Zástavní
        // práva".
        Insert("TYPRAV", {{"KOD", "10"}, {"NAZEV", U("Vlastnické právo")}});
        Insert("TYPRAV", {{"KOD", "20"}, {"NAZEV", U("Společné jmění manželů")}});
        Insert("TYPRAV", {{"KOD", "30"}, {"NAZEV", U("Právo hospodařit s majetkem státu")}});
        Insert("TYPRAV", {{"KOD", "Z3"}, {"TPR_KOD", 3}, {"NAZEV", U("Zástavní právo smluvní")}});
        Insert("TYPRAV", {{"KOD", "Z18"}, {"TPR_KOD", 18}, {"NAZEV", U("Předkupní právo")}});
        Insert("TYPRAV", {{"KOD", "J2"}, {"TPR_KOD", 2}, {"NAZEV", U("Věcné břemeno")}});
        Insert("TYPRAV", {{"KOD", "J19"}, {"TPR_KOD", 19}, {"NAZEV", U("Poznámka spornosti")}});
        CreateBlock(btTYPPRE);
        Insert("TYPPRE", {{"KOD", 2}, {"NAZEV", U("Věcná břemena")}});
        Insert("TYPPRE", {{"KOD", 3}, {"NAZEV", U("Zástavní práva")}});
        Insert("TYPPRE", {{"KOD", 18}, {"NAZEV", U("Předkupní práva")}});
        Insert("TYPPRE", {{"KOD", 19}, {"NAZEV", U("Poznámky")}});
        CreateBlock(btJPV);
        // Record IDs and type codes look alike but are not the same thing: record J2 has type Z18,
        // and record J3 has type J2. J1 is the fullest one, with a beneficiary, a proceeding and,
        // through RL, a document.
        InsertJpv("J1", "Z3", 45000.5, "F1", "R1000567");
        InsertJpv("J2", "Z18", 45001.0, "S1", "");
        InsertJpv("J3", "J2", 45002.0, "", "");
        InsertJpv("J4", "J19", 45003.0, "S2", "");
        CreateBlock(btRL);
        // RL joins records with documents: J1 gets L2 and J3 gets L3, while J2 and J4 stay without
        // one.
        Insert("RL", {{"ID", "RL1"}, {"LISTIN_ID", "L2"}, {"JPV_ID", "J1"}});
        Insert("RL", {{"ID", "RL3"}, {"LISTIN_ID", "L3"}, {"JPV_ID", "J3"}});
        CreateBlock(btLDU);
        Insert("LDU", {{"LISTIN_ID", "L2"}, {"DUL_KOD", "D1"}});
        Insert("LDU", {{"LISTIN_ID", "L3"}, {"DUL_KOD", "D1"}});
        CreateBlock(btDUL);
        Insert("DUL", {{"KOD", "D1"}, {"NAZEV", U("zástavní smlouva")}});
        CreateBlock(btTYPLIS);
        Insert("TYPLIS", {{"KOD", 1}, {"NAZEV", "Smlouva"}});
        Insert("LISTIN", {{"ID", "L2"}, {"TYPLIST_KOD", 1}, {"DATUM_VYHOTOVENI", EncodeDate(2016, 3, 5)},
                          {"RIZENI_ID", "R2000123"}});
        // Type 99 has no row in TYPLIS. The document has contents and a proceeding, yet record J3
        // is expected to show neither document nor proceeding.
        Insert("LISTIN", {{"ID", "L3"}, {"TYPLIST_KOD", 99}, {"RIZENI_ID", "R2000123"}});
        // The type is stored with a trailing blank, which must not reach the text: the expected
        // form is V-77/2016-123.
        Insert("RIZENI", {{"ID", "R2000123"}, {"TYPRIZ_KOD", "V "}, {"PORADOVE_CISLO", 77},
                          {"ROK", EncodeDate(2016, 1, 1)}, {"DATUM", EncodeDate(2016, 4, 1)}});

        // 2001: a building on another sheet; 2002: no building, land use
        // set, a municipality without its district; 2003: a building on the
        // same sheet, an area without its municipality; 2004: an unknown
        // area and a building without its record.
        InsertFull("2001", 600001, 321, 4, 2, dcPozemkova, "T1", "a", "B1", 5, 1500);
        InsertFull("2002", 600003, 55, 0, 0, dcStavebni, "T2", "", "", 5, 80);
        InsertFull("2003", 600002, 9, 0, 0, dcStavebni, "T2", "a", "B2", 0, 230);
        InsertFull("2004", 699999, 1, 0, 0, dcPozemkova, "T2", "a", "B9", 0, 10);
    }

    // All records hang on parcel 2001, so showing another parcel has to empty the records page.
    // The description is built from the ID, which lets a test tell which record it reads.
    void InsertJpv(const char* Id, const char* Type, double Date, const char* For, const char* Rizeni)
    {
        Insert("JPV", {{"ID", Id},
                       {"PAR_ID_K", "2001"},
                       {"TYPRAV_KOD", Type},
                       {"DATUM_VZNIKU", Date},
                       {"OPSUB_ID_PRO", For},
                       {"RIZENI_ID_VZNIKU", Rizeni},
                       {"POPIS_PRAVNIHO_VZTAHU", QString(QStringLiteral("Popis ") + QString::fromLatin1(Id))}});
    }

    // Fields not passed in are the same for each parcel, which is why the fill test expects one
    // land kind, one map sheet and one proceeding in all its cases.
    void InsertFull(const char* Id, uint32_t Area, int32_t Tribe, uint16_t Sap, uint8_t Part, uint8_t Kind,
                    const char* Tel, const char* IdentBud, const char* BudId, uint16_t Use, int32_t Size)
    {
        Insert("PAR", {{"ID", Id},
                       {"PAR_TYPE", "PKN"},
                       {"KATUZE_KOD", Area},
                       {"KMENOVE_CISLO_PAR", Tribe},
                       {"PODDELENI_CISLA_PAR", Sap},
                       {"DIL_PARCELY", Part},
                       {"DRUH_CISLOVANI_PAR", Kind},
                       {"TEL_ID", Tel},
                       {"IDENT_BUD", IdentBud},
                       {"BUD_ID", BudId},
                       {"ZPVYPA_KOD", Use},
                       {"VYMERA_PARCELY", Size},
                       {"ZPURVY_KOD", 1},
                       {"DRUPOZ_KOD", 2},
                       {"MAPLIST_KOD", "M1"},
                       {"RIZENI_ID_VZNIKU", "R1000567"}});
    }

    // The stored record of the parcel, as a caller hands it to the frame.
    void ShowParcel(TfrIskn& Frame, const char* Id)
    {
        // The ASSERT lines leave only this helper, not the calling test. After a failure the frame
        // is not filled and the checks of the test still run.
        FParTable = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
        ASSERT_TRUE(FParTable);
        // Frees the record of the previous call. A frame shown earlier still points to that
        // memory, so it must not be filled again except through a new call of this helper.
        FRecord = std::make_unique<TidaRecordBuffer>(FParTable);
        ASSERT_TRUE(iskn::FindFirst(*FParTable, QStringLiteral("ID"), QString::fromLatin1(Id), FRecord->Data()));
        // The frame gets a bare pointer into FRecord, which the fixture owns; it has to be set
        // before DoOnShowFrame reads the parcel.
        Frame.FInPar = FRecord->Data();
        Frame.DoOnShowFrame();
    }

    static QStringList Lines(const QTextEdit* E) { return E->toPlainText().split(u'\n'); }

    std::shared_ptr<TRights> Rights = std::make_shared<TRights>();
    std::shared_ptr<karbo::test::TSysAdminDouble> Admin = std::make_shared<karbo::test::TSysAdminDouble>();
    std::shared_ptr<TSheetLayers> Layers = std::make_shared<TSheetLayers>();
    // Declared before FRecord, so that the buffer is destroyed before the table it was made for.
    IidaTablePtr FParTable;
    std::unique_ptr<TidaRecordBuffer> FRecord;
};

// ---------------------------------------------------------------- the fill

struct TFillCase
{
    const char* Name;
    const char* Id;
    const char* Katastr;
    const char* Obec;
    const char* Okres;
    const char* Number;
    const char* Kind;
    const char* Size;
    const char* Use;
    // Tells whether the building page is visible. It is true for 2004 as well, whose building has
    // no record.
    bool Building;
};
void PrintTo(const TFillCase& C, std::ostream* os) { *os << C.Name; }

class IsknFill : public IsknInfo, public testing::WithParamInterface<TFillCase>
{
};

TEST_P(IsknFill, TheParcelsTextsStandInTheirLabels)
{
    const TFillCase& c = GetParam();
    TfrIskn frame;
    ShowParcel(frame, c.Id);
    EXPECT_EQ(frame.lblKatastr->text(), U(c.Katastr));
    EXPECT_EQ(frame.lblObec->text(), U(c.Obec));
    EXPECT_EQ(frame.lblOkres->text(), U(c.Okres));
    EXPECT_EQ(frame.sttCisPar->text(), U(c.Number));
    EXPECT_EQ(frame.lblDruhCisl->text(), U(c.Kind));
    EXPECT_EQ(frame.sttVymera->text(), U(c.Size));
    EXPECT_EQ(frame.sttDruhPoz->text(), U("orná půda"));
    EXPECT_EQ(frame.sttList->text(), U("Horní Město 1-1"));
    // The expected text comes from the same function that other code may use, so the next line
    // makes sure that the two are not merely both empty.
    EXPECT_EQ(frame.sttRizeni->text(), GetRizeniText(nullptr, QStringLiteral("R1000567")));
    EXPECT_FALSE(frame.sttRizeni->text().isEmpty());
    EXPECT_EQ(frame.sttVyuziti->text(), U(c.Use));
    EXPECT_EQ(frame.PageVisible(frame.sbxBudova), c.Building);
    // Whatever pages are visible, the parcel page is the one in front after a fill.
    EXPECT_EQ(frame.pgcData->currentWidget(), frame.sbxParcela);
    QString id;
    frame.GetId(id);
    EXPECT_EQ(id, QString::fromLatin1(c.Id));
}

// A broken link also blanks what lies behind it: 2003 has no municipality, hence no district
// either. Zero parts of a number are left out, so 55/0-0 reads "55" while 2001 reads "321/4-2". In
// the use column a building on another sheet gives "budova na LV 202" and one on the same sheet
// gives "-".
INSTANTIATE_TEST_SUITE_P(
    Cases, IsknFill,
    testing::Values(
        TFillCase{"WholeTerritoryBuildingElsewhere", "2001", "600001  Horní Město", "1100001  Horní Město",
                  "  3701  Blansko", "321/4-2", "Pozemková parcela ", "1500 m2, geometricky v S-JTSK",
                  "budova na LV 202", true},
        TFillCase{"DistrictMissingLandUse", "2002", "600003  Lhota", "1100003  Lhota", " ??", "55",
                  "Stavební parcela ", "80 m2, geometricky v S-JTSK", "zahrada", false},
        TFillCase{"MunicipalityMissingSameSheet", "2003", "600002  Dolní Újezd", " ??", " ??", "9",
                  "Stavební parcela ", "230 m2, geometricky v S-JTSK", "-", true},
        TFillCase{"AreaMissingBuildingRecordMissing", "2004", " ??", " ??", " ??", "1", "Pozemková parcela ",
                  "10 m2, geometricky v S-JTSK", "", true}),
    [](const testing::TestParamInfo<TFillCase>& I) { return std::string(I.param.Name); });

TEST_F(IsknInfo, TheProtectionAndTheSheetOfTheParcelAreShown)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    EXPECT_EQ(frame.sttOchrana->text(), U("památkově chráněné území"));
    EXPECT_EQ(frame.lblListVl->text(), U("na listu vlastnictví 101"));
    // Sheet T1, the TEL_ID of the parcel, carries the number 101.
    EXPECT_EQ(frame.GetLVPar(), 101);
}

TEST_F(IsknInfo, ABuildingOnAnotherSheetShowsItsOwnSheetAndOwners)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    EXPECT_EQ(frame.GetLVBud(), 202);
    // The parcel's sheet is added here because it differs from the building's; for 2003, on one
    // sheet with its building, the text is just "9".
    EXPECT_EQ(frame.sttParBud->text(), U("321/4-2  LV 101"));
    EXPECT_EQ(frame.sttCastOb->text(), U("č.p. 12"));
    EXPECT_EQ(frame.sttTypBud->text(), U("budova s číslem popisným"));
    EXPECT_EQ(frame.lblVlBud->text(), U("na listu vlastnictví 202"));
    // Sheet 202 (T2): the couple and Marie Nováková.
    EXPECT_EQ(frame.lblPocVlBud->text(), U("( vlastníků: 2 )"));
    EXPECT_TRUE(frame.redBud->toPlainText().contains(U("Nováková")));
    // The cooperative belongs to the parcel's sheet only, so its name here would mean that the
    // wrong owners were filled in.
    EXPECT_FALSE(frame.redBud->toPlainText().contains(U("Zemědělské")));
}

TEST_F(IsknInfo, ABuildingOnTheSameSheetRepeatsTheParcelsOwners)
{
    TfrIskn frame;
    ShowParcel(frame, "2003");
    EXPECT_EQ(frame.sttVyuziti->text(), QStringLiteral("-"));
    EXPECT_EQ(frame.sttParBud->text(), QStringLiteral("9"));
    EXPECT_EQ(frame.sttCastOb->text(), U("Horní Město, č.p. 44"));
    EXPECT_EQ(frame.sttVyuzBud->text(), U("rodinný dům"));
    // Two empty views would be equal too, which the next line rules out.
    EXPECT_EQ(frame.redBud->toPlainText(), frame.redVlast->toPlainText());
    EXPECT_FALSE(frame.redBud->toPlainText().isEmpty());
    EXPECT_EQ(frame.lblPocVlBud->text(), frame.lblPocVlPar->text());
}

TEST_F(IsknInfo, AMissingBuildingRecordShowsNoHouseNumberAndSheetZero)
{
    TfrIskn frame;
    ShowParcel(frame, "2004");
    EXPECT_EQ(frame.sttCastOb->text(), U("bez čp/če"));
    EXPECT_EQ(frame.GetLVBud(), 0);
    EXPECT_EQ(frame.lblVlBud->text(), U("na listu vlastnictví 0"));
}

// One frame is filled twice, first from a parcel with building and records, then from one with
// neither, so anything not cleared between the fills shows up.
TEST_F(IsknInfo, NothingOfTheParcelShownBeforeStays)
{
    Rights->Granted << RightDoc;
    TfrIskn frame;
    ShowParcel(frame, "2001");
    // Without this and the next check the test could pass merely because the first parcel had
    // shown nothing.
    ASSERT_TRUE(frame.PageVisible(frame.sbxJPV));
    ASSERT_EQ(frame.GetLVBud(), 202);
    ShowParcel(frame, "2002");
    EXPECT_FALSE(frame.PageVisible(frame.sbxBudova));
    EXPECT_FALSE(frame.PageVisible(frame.sbxJPV));
    EXPECT_EQ(frame.GetLVBud(), 0);
    EXPECT_TRUE(frame.GetZapisVla().isEmpty());
    EXPECT_TRUE(frame.redBud->toPlainText().isEmpty());
    THtmlReport report(QStringLiteral("Výpis parcely"));
    // The extract is a second way out for leftovers, so it is checked apart from the widgets.
    frame.BuildExtract(report);
    EXPECT_FALSE(report.Body().contains(QStringLiteral("<h2><u><b>Budova</u></b></h2>")));
    EXPECT_FALSE(report.Body().join(u'\n').contains(U("Zápisy")));
}

TEST_F(IsknInfo, WithoutTheParcelTableTheFrameStaysEmptyAndSilent)
{
    // The table goes before the frame is shown, so the frame has a record pointer but no table to
    // read it with.
    ASSERT_TRUE(Ida->SessionOpen(Session)->DatabaseOpen(Db)->TableDelete(QStringLiteral("PAR")));
    TShownMessages shown;
    TfrIskn frame;
    // A zeroed block in place of a stored record. The pointer is not null, so it is the lack of
    // the table that keeps the frame empty.
    static const char record[4096] = {};
    frame.FInPar = record;
    frame.DoOnShowFrame();
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_EQ(frame.sttCisPar->text(), QString());
    EXPECT_EQ(frame.lblKatastr->text(), QString());
    QString id;
    frame.GetId(id);
    EXPECT_EQ(id, QString());
}

// ---------------------------------------------------------------- owners

TEST_F(IsknInfo, TheOwnersViewGroupsTheRightsWithTheHeaderAndRule)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    const QStringList lines = Lines(frame.redVlast);
    ASSERT_GE(lines.size(), 3);
    // The title takes 15 characters and 43 blanks follow, so "Identifikátor" starts at index 58,
    // the column where the check below expects the firm's number. Another 13 + 10 characters put
    // "Podíl" at 81.
    const QString header = QStringLiteral(" Název a adresa") + QString(43, u' ') + U("Identifikátor") +
                           QString(10, u' ') + U("Podíl ");
    EXPECT_EQ(lines[0], header);
    // The rule is two dashes longer than the header: 87 characters give 89.
    EXPECT_EQ(lines[1], QString(header.size() + 2, QChar(0x2014)));
    // Finds whole lines only, so the type name must stand alone on its line; -1 means that it is
    // not there.
    const int t30 = int(lines.indexOf(U("Právo hospodařit s majetkem státu")));
    const int t10 = int(lines.indexOf(U("Vlastnické právo")));
    const int t20 = int(lines.indexOf(U("Společné jmění manželů")));
    // Checking t30 is enough: the next two comparisons then force t10 and t20 to be found as well.
    ASSERT_GE(t30, 0);
    EXPECT_LT(t30, t10);
    EXPECT_LT(t10, t20);
    // The first line of the header is italic; a type name bold and blue.
    const QTextBlock first = frame.redVlast->document()->firstBlock();
    EXPECT_TRUE(first.begin().fragment().charFormat().fontItalic());
    // The line index doubles as the block number, since the plain text has one line for each block
    // here.
    const QTextBlock type = frame.redVlast->document()->findBlockByNumber(t30);
    EXPECT_EQ(type.begin().fragment().charFormat().foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(type.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // S1, F1 and the couple; the relation of a missing subject is not counted.
    EXPECT_EQ(frame.lblPocVlPar->text(), U("( vlastníků: 3 )"));
    const QString firm = lines[t30 + 1];
    EXPECT_TRUE(firm.startsWith(U(" Zemědělské družstvo Lhota")));
    EXPECT_EQ(firm.indexOf(U("IČ: 00001234")), 58);
    EXPECT_EQ(lines[t30 + 2], QStringLiteral("    Lhota,25001"));
}

TEST_F(IsknInfo, BirthNumbersShowOnlyWithTheRight)
{
    // Two frames are used, so the second one, made after the right is granted, cannot profit from
    // or suffer by the text of the first.
    TfrIskn masked;
    ShowParcel(masked, "2001");
    EXPECT_TRUE(masked.redVlast->toPlainText().contains(U("RČ: ------/----")));
    EXPECT_FALSE(masked.redVlast->toPlainText().contains(U("800101/1234")));
    Rights->Granted << RightRC;
    TfrIskn shown;
    ShowParcel(shown, "2001");
    EXPECT_TRUE(shown.redVlast->toPlainText().contains(U("RČ: 800101/1234")));
}

TEST_F(IsknInfo, AHalfShareEndsAtColumn86AndAWholeOneIsNotShown)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    const QStringList lines = Lines(frame.redVlast);
    const auto novak = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains(U("Novák")); });
    ASSERT_NE(novak, lines.end());
    // The share is pushed to the right edge, so it is checked by its end and by the line length,
    // not by a start column.
    EXPECT_TRUE(novak->endsWith(QStringLiteral(" 1/2")));
    // The header puts "Podíl" at 81 to 85, so a line of 86 characters ends right below its last
    // letter.
    EXPECT_EQ(novak->size(), 86);
    TfrIskn sheet2;
    ShowParcel(sheet2, "2003");
    EXPECT_FALSE(sheet2.redVlast->toPlainText().contains(QStringLiteral("1/1")));
}

TEST_F(IsknInfo, FirmsShowTheirBusinessNumberPaddedAndTheSupplement)
{
    // A firm without a business number, which has to come out as eight zeros and not as a gap.
    InsertOpSub("F3", 3, {{"NAZEV", U("Spolek bez IČ")}});
    TfrIskn frame;
    tVlaIds ids;
    // The last two values of each entry are 0, and no share follows the number: the expected lines
    // end right after it.
    ids << tVlaId{QStringLiteral("F2"), QStringLiteral("10"), 0, 0} << tVlaId{QStringLiteral("F3"), QStringLiteral("10"), 0, 0};
    uint16_t count = 0;
    // The view is filled directly from the list, with no parcel shown before.
    frame.NaplnitVlastniky(frame.redVlast, ids, count);
    EXPECT_EQ(count, 2);
    const QStringList lines = Lines(frame.redVlast);
    // The name with its blank has 11 characters and 47 blanks follow, again index 58. The number
    // 231 is padded to eight digits and the supplement 007 added after a hyphen.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Obec Lhota") + QString(47, u' ') + U("IČ: 00000231-007")))
        << lines.join(u'|').toStdString();
    // Here 14 characters and 44 blanks lead to the same index 58.
    EXPECT_TRUE(lines.contains(U(" Spolek bez IČ") + QString(44, u' ') + U("IČ: 00000000")))
        << lines.join(u'|').toStdString();
    // One blank line between two persons, none after the last.
    EXPECT_EQ(lines.count(QStringLiteral(" ")), 1);
}

TEST_F(IsknInfo, ACoupleShowsBothPartnersInItalicsWithOneAddress)
{
    // The partners get different towns, so the test can tell whose address is printed: Praha, that
    // of the second one.
    InsertOpSub("S5", 2, {{"JMENO", "Jana"}, {"PRIJMENI", U("Kaňková")}, {"OBEC", "Brno"}});
    InsertOpSub("S6", 2, {{"JMENO", "Karel"}, {"PRIJMENI", U("Kaněk")}, {"OBEC", "Praha"}});
    // The couple has no name of its own, only the IDs of its two partners.
    InsertOpSub("C2", 1, {{"ID_JE_1_PARTNER_BSM", "S5"}, {"ID_JE_2_PARTNER_BSM", "S6"}});
    TfrIskn frame;
    uint16_t count = 0;
    frame.NaplnitVlastniky(frame.redVlast, {tVlaId{QStringLiteral("C2"), QStringLiteral("20"), 1, 1}}, count);
    EXPECT_EQ(count, 1);
    const QStringList lines = Lines(frame.redVlast);
    // The view writes a plain n for the soft one, so Kaňková is searched as "Kankov". Given a
    // regular expression, indexOf has to match the whole line, hence the ".*" at the end.
    const int first = int(lines.indexOf(QRegularExpression(QStringLiteral("    Kankov.*"))));
    ASSERT_GE(first, 0) << lines.join(u'|').toStdString();
    // The n in this name is a plain one followed by ě, so nothing is replaced.
    EXPECT_TRUE(lines[first + 1].startsWith(QStringLiteral("    Kaněk Karel")));
    EXPECT_EQ(lines[first + 2], QStringLiteral("    Praha"));
    EXPECT_FALSE(frame.redVlast->toPlainText().contains(QStringLiteral("Brno")));
    // The code 0x0148 is the letter ň; it may not occur anywhere in the view.
    EXPECT_FALSE(frame.redVlast->toPlainText().contains(QChar(0x0148)));
    for (int i : {first, first + 1})
        EXPECT_TRUE(frame.redVlast->document()->findBlockByNumber(i).begin().fragment().charFormat().fontItalic());
    // The line with SJM stands directly above the partners, who are indented by four blanks
    // against its one.
    EXPECT_TRUE(lines[first - 1].startsWith(QStringLiteral(" SJM")));
}

// ---------------------------------------------------------------- records

TEST_F(IsknInfo, WithoutTheDocumentRightThereIsNoRecordsPage)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    EXPECT_FALSE(frame.PageVisible(frame.sbxJPV));
    EXPECT_TRUE(frame.GetZapisVla().isEmpty());
    EXPECT_TRUE(frame.GetZapisJiny().isEmpty());
}

TEST_F(IsknInfo, RecordsSplitByTheirSubjectAndCarryDocumentsAndProceedings)
{
    Rights->Granted << RightDoc;
    TfrIskn frame;
    ShowParcel(frame, "2001");
    ASSERT_TRUE(frame.PageVisible(frame.sbxJPV));
    // Sizes are asserted, not just expected, because the lines below index into both lists.
    ASSERT_EQ(frame.GetZapisVla().size(), 2);
    ASSERT_EQ(frame.GetZapisJiny().size(), 2);
    // The subject of the type decides the list: 3 and 18 go to the first, 2 and 19 to the second.
    // Having a beneficiary does not matter, as J4 has S2 and still ends in the second.
    EXPECT_EQ(frame.GetZapisVla()[0].TypRav_Kod, QStringLiteral("Z3"));
    EXPECT_EQ(frame.GetZapisVla()[1].TypRav_Kod, QStringLiteral("Z18"));
    EXPECT_EQ(frame.GetZapisJiny()[0].TypRav_Kod, QStringLiteral("J2"));
    EXPECT_EQ(frame.GetZapisJiny()[1].TypRav_Kod, QStringLiteral("J19"));
    const TfrIskn::tZapisRec& z = frame.GetZapisVla()[0];
    EXPECT_EQ(z.Nazev, U("Zástavní právo smluvní"));
    EXPECT_EQ(z.Predmet, U("Zástavní práva"));
    EXPECT_EQ(z.Popis, QStringLiteral("Popis J1"));
    EXPECT_EQ(z.Opravneni.Subjekt, U("Zemědělské družstvo Lhota"));
    EXPECT_EQ(z.Opravneni.Adresa, QStringLiteral("Lhota,25001"));
    EXPECT_EQ(z.Opravneni.ID, U("IČ: 00001234"));
    // Put together from four tables: "Smlouva" from TYPLIS, "zástavní smlouva" from DUL, the first
    // date from document L2 and the second from DATUM of its proceeding R2000123.
    EXPECT_EQ(z.Listina, U("Smlouva zástavní smlouva ze dne 5.3.2016. Právní účinky vkladu práva ke dni 1.4.2016."));
    // Type V, number 77 and the year of ROK; the last part agrees with the end of the ID R2000123,
    // as 567 below does with R1000567.
    EXPECT_EQ(z.RizeniLst, QStringLiteral("V-77/2016-123"));
    EXPECT_EQ(z.RizeniJpv, QStringLiteral("V-1234/2015-567"));
    // J3's document has no type name: no document, no proceedings.
    const TfrIskn::tZapisRec& noType = frame.GetZapisJiny()[0];
    // Document L3 has proceeding R2000123, but with its type unknown both texts stay empty. The
    // third is empty because J3 was stored without a proceeding.
    EXPECT_EQ(noType.Listina, QString());
    EXPECT_EQ(noType.RizeniLst, QString());
    EXPECT_EQ(noType.RizeniJpv, QString());
    // This grid holds the two records of the first list only.
    EXPECT_EQ(frame.grdJPV->rowCount(), 2);
    // The half in 45000.5 is noon, so the time part of the cell is tested along with the date.
    EXPECT_EQ(frame.grdJPV->item(0, 0)->text(), QStringLiteral(" ") + FormatDateTime("dd.mm.yyyy  hh:nn", 45000.5) +
                                                    QStringLiteral(" "));
    // The proceeding of the document comes first, then that of the record, in a single cell.
    EXPECT_EQ(frame.grdJPV->item(0, 6)->text(), QStringLiteral(" V-77/2016-123, V-1234/2015-567"));
    EXPECT_EQ(frame.grdJPV->horizontalHeaderItem(4)->text(), U("Oprávnění pro"));
    EXPECT_EQ(frame.grdJPV->columnWidth(4), 250);
    // The grids have their own default widths, 255 here against 250 in the other one.
    EXPECT_EQ(frame.grdList->columnWidth(4), 255);
}

TEST_F(IsknInfo, RowHeightsGrowWithWrappedTextAndFollowTheColumnWidths)
{
    Rights->Granted << RightDoc;
    TfrIskn frame;
    // Given a size and shown first, so that the widths and heights measured below come from a real
    // layout.
    frame.resize(1400, 700);
    frame.show();
    ShowParcel(frame, "2001");
    // The records page is brought to the front before its rows are measured, as the parcel page is
    // current after a fill.
    frame.pgcData->setCurrentWidget(frame.sbxJPV);
    const int wide = frame.grdJPV->rowHeight(0);
    EXPECT_GT(wide, 4);
    frame.grdJPV->setColumnWidth(5, 40);
    // Emitted by hand in place of a mouse click on the header; the new height is read only after
    // this signal.
    Q_EMIT frame.grdJPV->horizontalHeader()->sectionClicked(5);
    const int narrow = frame.grdJPV->rowHeight(0);
    EXPECT_GT(narrow, wide) << "the document text wraps in a narrow column";
    // The other grid keeps its heights.
    const int other = frame.grdList->rowHeight(0);
    Q_EMIT frame.grdJPV->horizontalHeader()->sectionClicked(5);
    // A click on one grid's header must leave the rows of the other alone.
    EXPECT_EQ(frame.grdList->rowHeight(0), other);
}

// ---------------------------------------------------------------- the extract

// Every "<" opens a tag of a known name and every "&" an entity: a value
// from the data cannot have slipped in unescaped.
QString LexicalHtmlError(const QString& Page)
{
    // Lower-case names from a fixed list, with attributes in double quotes: <font face="courier
    // new"> passes, <script> does not. Kept static so that the pattern is built once.
    static const QRegularExpression tag(
        QStringLiteral("^</?(h1|h2|p|u|b|i|hr|br|font|table|tr|th|td)( [a-z]+=\"[^\"<>]*\")*>"));
    static const QRegularExpression entity(QStringLiteral("^&(nbsp|lt|gt|amp|quot|apos|#[0-9]+);"));
    for (int i = 0; i < Page.size(); ++i) {
        // Only 80 characters from the bracket are looked at, so a longer tag would be reported
        // too.
        if (Page[i] == u'<' && !tag.match(Page.mid(i, 80)).hasMatch())
            return QStringLiteral("tag at ") + Page.mid(i, 30);
        // Ten characters are enough for the entities in the list; a bare & followed by a blank is
        // reported.
        if (Page[i] == u'&' && !entity.match(Page.mid(i, 10)).hasMatch())
            return QStringLiteral("entity at ") + Page.mid(i, 30);
        if (Page[i] == u'>' && (i == 0 || Page.lastIndexOf(u'<', i) < Page.lastIndexOf(u'>', i - 1)))
            return QStringLiteral("stray > at ") + Page.mid(std::max(0, i - 20), 30);
    }
    // An empty string means that nothing was found; the tests compare with it.
    return QString();
}

TEST_F(IsknInfo, TheExtractFollowsTheLineSequenceWithBuildingAndRecords)
{
    Rights->Granted << RightDoc;
    TfrIskn frame;
    ShowParcel(frame, "2001");
    THtmlReport report(QStringLiteral("Výpis parcely"));
    frame.BuildExtract(report);
    const QStringList& b = report.Body();
    // The count of these blanks varies from label to label, two for the district and four for the
    // municipality, and is part of the expected text.
    const QString nb = QStringLiteral("&nbsp;");
    // Each tag, label and value is an entry of its own in the body. A tag added or left out would
    // shift everything after it, so the start is compared entry by entry.
    const QStringList head = {QStringLiteral("<h1>Výpis parcely</h1>"), "<p>", U("<h2><u><b>Území</u></b></h2>"),
                              "<hr>", "<p>", "Okres: ", "<b>" + nb.repeated(2) + "  3701  Blansko</b>", "</p>", "<p>",
                              "Obec: ", U("<b>") + nb.repeated(4) + U("1100001  Horní Město</b>"), "</p>", "<p>",
                              "Katastr: ", U("<b>") + nb.repeated(2) + U("600001  Horní Město</b>"), "</p>", "<hr>",
                              "</p>", "<p>", "<h2><u><b>Parcela</u></b></h2>", "<hr>", "<p>", U("Číslo parcely: "),
                              "<b>" + nb.repeated(5) + "321/4-2</b>", "</p>", "<p>", U("Výměra: ")};
    ASSERT_GE(b.size(), head.size());
    EXPECT_EQ(b.mid(0, head.size()), head);
    // The entries that follow are checked by their distance from this label: the value is at +1,
    // the closing tag at +2 and the line break at +3.
    const int list = int(b.indexOf(U("Řízení vzniku: ")));
    ASSERT_GT(list, 0);
    EXPECT_EQ(b[list + 2], QStringLiteral("</p>"));
    EXPECT_EQ(b[list + 3], QStringLiteral("<br>"));
    EXPECT_EQ(b[list + 5], U("Oprávněné osoby: "));
    EXPECT_EQ(b[list + 6], U("<b>") + nb.repeated(2) + U("na listu vlastnictví 101</b>"));
    EXPECT_EQ(b[list + 8], QStringLiteral("<font face=\"courier new\">"));
    const int building = int(b.indexOf(QStringLiteral("<h2><u><b>Budova</u></b></h2>")));
    // indexOf gives -1 for a text not found, so each comparison in this rising chain proves both
    // that the heading is there and that it comes after the one before.
    ASSERT_GT(building, list);
    // As after the Parcela heading, the first label stands three entries below.
    EXPECT_EQ(b[building + 3], U("Část obce, budova: "));
    EXPECT_EQ(b[building + 4], U("<b>") + nb + U("č.p. 12</b>"));
    const int onParcel = int(b.indexOf(U("Na parcele: ")));
    EXPECT_EQ(b[onParcel + 1], U("<b>") + nb.repeated(14) + U("321/4-2  LV 101</b>"));
    const int records = int(b.indexOf(U("<h2><u><b>Zápisy</u></b></h2>")));
    ASSERT_GT(records, building);
    const int restrict = int(b.indexOf(U("<u>Omezení vlastnického práva</u>")));
    const int other = int(b.indexOf(U("<u>Jiné zápisy</u>")));
    ASSERT_GT(restrict, records);
    ASSERT_GT(other, restrict);
    EXPECT_EQ(b[other - 2], QStringLiteral("<br>"));
    // With records the extract closes with a rule; without the right, as the next test shows, it
    // ends with a closed paragraph.
    EXPECT_EQ(b.last(), QStringLiteral("<hr>"));
    EXPECT_TRUE(b.contains(U("Smlouva zástavní smlouva ze dne 5.3.2016. Právní účinky vkladu práva ke dni 1.4.2016.")));
    const QString page = report.PageLines().join(u'\n');
    // Run over the whole body, so markup characters from any value would be found, not just those
    // searched by name.
    EXPECT_EQ(LexicalHtmlError(b.join(u'\n')), QString());
    EXPECT_FALSE(page.isEmpty());
}

TEST_F(IsknInfo, TheExtractHasNoRecordsWithoutTheRight)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    THtmlReport report(QStringLiteral("Výpis parcely"));
    frame.BuildExtract(report);
    EXPECT_FALSE(report.Body().join(u'\n').contains(U("Zápisy")));
    EXPECT_EQ(report.Body().last(), QStringLiteral("</p>"));
}

TEST_F(IsknInfo, ValuesFromTheDataAreEscapedAndThePrintedPartnerKeepsTheSoftN)
{
    // With the records included, their texts are put through the lexical check as well.
    Rights->Granted << RightDoc;
    InsertOpSub("S5", 2, {{"JMENO", "Jana"}, {"PRIJMENI", U("Kaňková")}});
    // The address holds <, > and &, so escaping is tested outside the names too.
    InsertOpSub("S6", 2, {{"JMENO", "Karel"}, {"PRIJMENI", "Kaněk"}, {"OBEC", "Praha <1> & okolí"}});
    InsertOpSub("C2", 1, {{"ID_JE_1_PARTNER_BSM", "S5"}, {"ID_JE_2_PARTNER_BSM", "S6"}});
    InsertOpSub("F9", 3, {{"NAZEV", "<script>A & B</script>"}, {"ICO", 42}});
    // The couple and the firm are added to T1 before the parcel is shown, because the owners are
    // read during the fill.
    InsertVla("V8", "T1", "C2", "20");
    InsertVla("V9", "T1", "F9", "10");
    Insert("TYPRAV", {{"KOD", "40"}, {"NAZEV", "Typ <x>"}});
    TfrIskn frame;
    ShowParcel(frame, "2001");
    THtmlReport report(QStringLiteral("Výpis parcely"));
    frame.BuildExtract(report);
    const QString body = report.Body().join(u'\n');
    EXPECT_FALSE(body.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(body.contains(QStringLiteral("&lt;script&gt;A &amp; B&lt;/script&gt;")));
    EXPECT_TRUE(body.contains(QStringLiteral("Praha &lt;1&gt; &amp; okolí")));
    EXPECT_TRUE(body.contains(U("Kaňková")));
    EXPECT_TRUE(body.contains(QStringLiteral("<br><i>") + QStringLiteral("&nbsp;").repeated(4) +
                              QStringLiteral("&nbsp;Kaňková Jana")))
        << body.toStdString();
    EXPECT_EQ(LexicalHtmlError(body), QString());
    // The view replaces the soft n, the print does not.
    EXPECT_FALSE(frame.redVlast->toPlainText().contains(U("Kaňková")));
}

TEST_F(IsknInfo, TheShareOfThePrintEndsAtCharacter81)
{
    // Gives the firm F2 a third of sheet T1, the only share of 1/3 the test puts there itself.
    InsertVla("V10", "T1", "F2", "10", "1", "3");
    TfrIskn frame;
    ShowParcel(frame, "2001");
    THtmlReport report(QStringLiteral("Výpis parcely"));
    frame.BuildExtract(report);
    const auto line = std::find_if(report.Body().begin(), report.Body().end(),
                                   [](const QString& l) { return l.contains(QStringLiteral("Obec Lhota")); });
    ASSERT_NE(line, report.Body().end());
    // The number starts at 58 and has 16 characters; four blanks and the three of "1/3" follow,
    // which makes 81. The view would carry on to 86.
    EXPECT_TRUE(line->endsWith(U("IČ: 00000231-007&nbsp;&nbsp;&nbsp;&nbsp;1/3"))) << line->toStdString();
    // The line is written after one leading entity.
    EXPECT_EQ(DecodeXmlEntities(*line).size(), 1 + 81);
}

TEST_F(IsknInfo, PrintingShowsTheReportAndNeedsTheRight)
{
    TfrIskn frame;
    ShowParcel(frame, "2001");
    // The button is set during the fill, which is why the parcel is shown again once the right is
    // granted.
    EXPECT_FALSE(frame.sbtTisk->isEnabled());
    Rights->Granted << RightPrint;
    ShowParcel(frame, "2001");
    EXPECT_TRUE(frame.sbtTisk->isEnabled());
    // The hook is shared by all reports, and the replacement holds references to locals of this
    // test, so the old one has to be put back before the test ends.
    const auto saved = THtmlReport::ShowWindow;
    QString title;
    QByteArray page;
    THtmlReport::ShowWindow = [&](const QString& Title, const QString& FileName, const QStringList&) {
        title = Title;
        // Read during the call, so the test does not depend on the file being there afterwards.
        QFile f(FileName);
        if (f.open(QIODevice::ReadOnly))
            page = f.readAll();
    };
    frame.sbtTisk->click();
    THtmlReport::ShowWindow = saved;
    EXPECT_EQ(title, QStringLiteral("Výpis parcely"));
    EXPECT_TRUE(page.contains("<h1>"));
}

// ---------------------------------------------------------------- viewer

TEST_F(IsknInfo, TheViewerLinkFormsTheAddressWithTheIdentifierEncoded)
{
    // An ID with a blank and an ampersand, both of which have a meaning of their own in an
    // address.
    Insert("PAR", {{"ID", "20 01&x"}, {"KATUZE_KOD", 600001}, {"KMENOVE_CISLO_PAR", 700}});
    auto cfg = TMapCfgStorage::Create();
    cfg->WriteString(QStringLiteral("Par"), QStringLiteral("InfoParURL"),
                     QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=%s"));
    // The address is loaded into the layer's configuration, from where the frame gets it, so this
    // comes before the parcel is shown.
    Layers->Par->Config->LoadConfiguration(cfg, QStringLiteral("Par"));
    QList<QUrl> opened;
    // Collects the address instead of starting a browser; true reports it as opened.
    const TParInfoOpener saved = SetParInfoOpener([&opened](const QUrl& Url) {
        opened << Url;
        return true;
    });
    TfrIskn frame;
    ShowParcel(frame, "20 01&x");
    EXPECT_TRUE(frame.urlRen->isEnabled());
    // The right button follows the link too; the next test uses the left one.
    QTest::mouseClick(frame.urlRen, Qt::RightButton);
    // Restored before the ASSERT below, which would leave the test at once and keep the
    // replacement in place.
    SetParInfoOpener(saved);
    ASSERT_EQ(opened.size(), 1);
    // The blank becomes %20 and the ampersand %26; unencoded, the & would cut the ID short and
    // start another parameter.
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://nahlizenidokn.cuzk.cz/ZobrazObjekt.aspx?typ=parcela&id=20%2001%26x"));
}

TEST_F(IsknInfo, AnEmptyViewerAddressDisablesTheLink)
{
    auto cfg = TMapCfgStorage::Create();
    cfg->WriteString(QStringLiteral("Par"), QStringLiteral("InfoParURL"), QString());
    Layers->Par->Config->LoadConfiguration(cfg, QStringLiteral("Par"));
    int calls = 0;
    const TParInfoOpener saved = SetParInfoOpener([&calls](const QUrl&) { return ++calls, true; });
    TfrIskn frame;
    ShowParcel(frame, "2001");
    EXPECT_FALSE(frame.urlRen->isEnabled());
    // The click goes to a disabled link, so the opener must not be called even once.
    QTest::mouseClick(frame.urlRen, Qt::LeftButton);
    SetParInfoOpener(saved);
    EXPECT_EQ(calls, 0);
}

// ---------------------------------------------------------------- the sheet's parcels

TEST_F(IsknInfo, ASheetWithoutParcelsSaysSo)
{
    // The building stands on sheet T3, which holds no parcel.
    Insert("BUD", {{"ID", "B3"}, {"CISLO_DOMOVNI", 3}, {"TEL_ID", "T3"}});
    // The parcel itself lies on T1, so the message below can only be about the building's sheet.
    InsertFull("2005", 600001, 900, 0, 0, dcPozemkova, "T1", "a", "B3", 0, 1);
    TShownMessages shown;
    TfrIskn frame;
    ShowParcel(frame, "2005");
    frame.sbtLVBud->click();
    EXPECT_EQ(shown.Texts, QStringList{U("Na listu vlastnictví nebyly nalezeny parcely.")});
    // With nothing to list, the layer is not called at all.
    EXPECT_TRUE(Layers->Par->Tables.isEmpty());
}

TEST_F(IsknInfo, TheSheetsParcelsReachTheLayerAndTheTableIsGoneAfterwards)
{
    const IidaDatabasePtr db = Ida->SessionOpen(Session)->DatabaseOpen(Db);
    bool existed = false;
    // Looks the table up by name from inside the layer's call, when it must exist and have rows.
    Layers->Par->TableSeen = [&](const QString& Name) {
        const IidaTablePtr t = Ida->TableOpen(Session, Db, Name, QString());
        existed = t && t->GetRecordCount() > 0;
    };
    TfrIskn frame;
    ShowParcel(frame, "2001");
    frame.sbtLVPar->click();
    ASSERT_EQ(Layers->Par->Captions, QStringList{U("Parcely listu vlastnictví:  101")});
    EXPECT_TRUE(existed);
    // The name noted by the layer no longer opens a table, so the frame deleted it after the call
    // returned.
    EXPECT_FALSE(Ida->TableOpen(Session, Db, Layers->Par->Tables[0], QString()));
    // The building's button lists the building's sheet.
    frame.sbtLVBud->click();
    ASSERT_EQ(Layers->Par->Captions.size(), 2);
    EXPECT_EQ(Layers->Par->Captions[1], U("Parcely listu vlastnictví:  202"));
}

TEST_F(IsknInfo, TheTableIsDeletedAlsoWhenTheBrowserRaises)
{
    Layers->Par->Raise = true;
    TfrIskn frame;
    ShowParcel(frame, "2001");
    // Called directly and not through click(), as Qt does not support exceptions thrown through
    // its signal delivery.
    EXPECT_THROW(frame.sbtLVBud1Click(1), Exception);
    // Shows that the layer was really reached before the failure, and guards the index below.
    ASSERT_EQ(Layers->Par->Tables.size(), 1);
    EXPECT_FALSE(Ida->TableOpen(Session, Db, Layers->Par->Tables[0], QString()));
}

// ---------------------------------------------------------------- configuration and the dialog

TEST_F(IsknInfo, ThePanelHeightAndTheColumnWidthsRoundTrip)
{
    auto cfg = TMapCfgStorage::Create();
    {
        // Lives in its own block, so the first frame is gone before the second one loads what it
        // saved.
        TfrIskn frame;
        for (int c = 0; c < 7; ++c) {
            // Each column of each grid gets its own width, so a mix-up would show: column 3 here
            // is 63, column 6 of the other grid 86.
            frame.grdJPV->setColumnWidth(c, 60 + c);
            frame.grdList->setColumnWidth(c, 80 + c);
        }
        // The size is set first because setSizes shares out the space the splitter already has.
        frame.splJPV->resize(300, 400);
        frame.splJPV->setSizes({250, 150});
        frame.SaveConfiguration(cfg, QStringLiteral("frmIskn"));
    }
    EXPECT_EQ(cfg->ReadInteger(QStringLiteral("frmIskn\\grdJPV"), QStringLiteral("HdrW3"), 0), 63);
    EXPECT_EQ(cfg->ReadInteger(QStringLiteral("frmIskn\\grdList"), QStringLiteral("HdrW6"), 0), 86);
    // The default of -1 would give away a value that was never written.
    const int height = cfg->ReadInteger(QStringLiteral("frmIskn\\pnlJine"), QStringLiteral("Height"), -1);
    // The exact height depends on the splitter's handle and layout, so only its being positive is
    // checked here; the value itself is compared after the second save.
    EXPECT_GT(height, 0);
    TfrIskn again;
    again.LoadConfiguration(cfg, QStringLiteral("frmIskn"));
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(again.grdJPV->columnWidth(c), 60 + c);
        EXPECT_EQ(again.grdList->columnWidth(c), 80 + c);
    }
    // Saved into an empty storage, so the height found there can only come from the second frame
    // and not from the first save.
    auto back = TMapCfgStorage::Create();
    again.SaveConfiguration(back, QStringLiteral("frmIskn"));
    EXPECT_EQ(back->ReadInteger(QStringLiteral("frmIskn\\pnlJine"), QStringLiteral("Height"), -1), height);
}

TEST_F(IsknInfo, TheDialogShowsTheParcelAndClosesOnEscape)
{
    FParTable = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
    ASSERT_TRUE(FParTable);
    // The dialog works on this buffer, which stays alive because Execute returns only after the
    // dialog has closed.
    TidaRecordBuffer rec(FParTable);
    ASSERT_TRUE(iskn::FindFirst(*FParTable, QStringLiteral("ID"), QStringLiteral("2001"), rec.Data()));
    // If the dialog never opened, the checks inside the handler would not run and nothing would
    // fail; this flag makes that visible.
    bool seen = false;
    bool closed = false;
    WhileModal<TfrmIskn>([&](TfrmIskn& D) {
        seen = true;
        EXPECT_EQ(D.windowTitle(), U("Výpis parcely z ISKN"));
        // The date is shown just as the text given to Execute.
        EXPECT_EQ(D.frIskn->lblDataKeDni->text(), QStringLiteral("01.02.2024"));
        EXPECT_EQ(D.frIskn->sttCisPar->text(), QStringLiteral("321/4-2"));
        // The false given as the last argument of Execute switches off both sheet buttons.
        EXPECT_FALSE(D.frIskn->sbtLVPar->isEnabled());
        EXPECT_FALSE(D.frIskn->sbtLVBud->isEnabled());
        QTest::keyClick(&D, Qt::Key_Escape);
        // Read inside the handler, while the dialog still exists.
        closed = !D.isVisible();
    });
    TfrmIskn::Execute(rec.Data(), QStringLiteral("01.02.2024"), false);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(closed);
}

} // namespace isknframetest
