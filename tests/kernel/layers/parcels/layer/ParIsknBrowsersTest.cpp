// The parcel layer's value hook of the cadastre tables over the real layer
// and store (each calculated column of a record, with its code table open
// or missing), and the deeds browser it opens: a stale table rebuilt when
// the user agrees, a refusal browsing the old one, the code tables held for
// the browser only, and a rebuild asked for inside the browser.
#include "ParLayerFixture.h"
#include "InterruptingProgress.h"

#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/display/MapInterface.h"
#include "kernel/browsers/gui/BrowserFormSupport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/JpvBrwFile.h"
#include "kernel/layers/parcels/gui/BrIsknOpsub.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/layers/parcels/gui/BrIsknTel.h"
#include "kernel/layers/parcels/gui/BrwJpv.h"
#include "kernel/layers/parcels/gui/FindParDlg.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "support/ShownMessages.h"
#include "support/StandInWorld.h"

#include <QAction>
#include <QScopeGuard>
#include <QComboBox>
#include <QLabel>
#include <QTextEdit>
#include <QToolBar>

#include <gtest/gtest.h>

#include <ostream>

namespace parisknbrowserstest {

using namespace partest;
using karbo::test::WaitFor;
using karbo::test::WhileModal;

// Shared store for the browser and hook tests. The codes inserted here are the ones the tests look
// up, and some they ask for (land kind 9, sheet T9, relation type 77) are absent on purpose.
// Adding such an item, or another sheet, subject or relation, changes expected results further
// down.
class IsknBrowsers : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        WriteIskn();
        Builder.CreateBlock(btDRUPOZ);
        // Land kind 2 is the sole item, so a record with DRUPOZ_KOD 2 gets a name and one with 9
        // finds nothing.
        Builder.Insert(QStringLiteral("DRUPOZ"), {{"KOD", 2}, {"NAZEV", QStringLiteral("orná půda")}});
        Builder.CreateBlock(btTEL);
        Builder.Insert(QStringLiteral("TEL"), {{"ID", "T1"}, {"KATUZE_KOD", ParCad}, {"CISLO_TEL", 101}});
        Builder.CreateBlock(btTYPRAV);
        Builder.Insert(QStringLiteral("TYPRAV"), {{"KOD", "10"}, {"TPR_KOD", 3}, {"NAZEV", QStringLiteral("Věcné břemeno")}});
        Builder.CreateBlock(btTYPBUD);
        Builder.Insert(QStringLiteral("TYPBUD"), {{"KOD", 1}, {"NAZEV", QStringLiteral("rodinný dům")}});
        Builder.CreateBlock(btCHAROS);
        Builder.Insert(QStringLiteral("CHAROS"), {{"KOD", 2}, {"NAZEV", QStringLiteral("fyzická osoba")}});
        Builder.CreateBlock(btOPSUB);
        Builder.InsertOpSub("S1", 2, {{"JMENO", "Jan"}, {"PRIJMENI", QStringLiteral("Novák")}, {"RODNE_CISLO", "8001011234"}});
        Builder.CreateBlock(btVLA);
        // The ownership row joins sheet T1 to subject S1. An owner lookup goes from a record's
        // TEL_ID through it to the name Novák; without it the VLASTNIK columns and the owners
        // dialog would have nobody to show.
        Builder.InsertVla("V1", "T1", "S1", "10", "1", "1");
        Builder.CreateBlock(btJPV);
        // J1 and J2 hang on parcels 1001 and 1002 and make up the two rows that the parcel deeds
        // browser is expected to show.
        Builder.Insert(QStringLiteral("JPV"), {{"ID", "J1"}, {"PAR_ID_K", "1001"}, {"TYPRAV_KOD", "10"}});
        Builder.Insert(QStringLiteral("JPV"), {{"ID", "J2"}, {"PAR_ID_K", "1002"}, {"TYPRAV_KOD", "10"}});
        WriteObj();
        LogInPar();
        // A fatal failure in SetUp keeps googletest from running the test body, which is why the
        // tests may dereference Par() without checking it again.
        ASSERT_TRUE(Par());
    }
    void TearDown() override
    {
        Target.reset();
        ParLayerTest::TearDown();
    }

    // A table of the given stored fields holding one record of Values, read
    // back into Rec.
    void Record(const TidaFields& Fields, const QVariantMap& Values)
    {
        // The counter is static, so tests run in one process get T_1, T_2 and so on and their
        // tables cannot collide by name.
        static int n = 0;
        const QString name = QStringLiteral("T_%1").arg(++n);
        ASSERT_TRUE(World.Ida->TableCreate(World.Session, SysDb, name, QString(), Fields, TidaIndices(),
                                           TidaTableInfo(), false, QString()));
        Table = World.Ida->TableOpen(World.Session, SysDb, name, QString());
        ASSERT_TRUE(Table);
        TidaRecordBuffer rec(Table);
        for (auto v = Values.cbegin(); v != Values.cend(); ++v)
            rec.Set(v.key(), v.value());
        ASSERT_TRUE(Table->RecordAdd(rec.Data()));
        Rec = std::make_unique<TidaRecordBuffer>(Table);
        ASSERT_TRUE(Table->First() && Table->RecordRead(Rec->Data(), true));
    }
    // Passes the handed value in and returns whatever the hook left in it. A result equal to the
    // handed value therefore shows that the hook did not touch the column. Record must have run
    // first, since both Table and Rec are dereferenced.
    QVariant Hook(const QString& Name, const QVariant& Handed)
    {
        QVariant v = Handed;
        Par()->StoredProcedure(*Table, Rec->Data(), 0, v, Name);
        return v;
    }

    // Size matters for the text fields; the numeric ones in the lists below leave it at 0.
    static TidaField F(const char* Name, TidaFieldType Type, uint16_t Size = 0)
    {
        return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, fmData, QString());
    }

    IidaTablePtr Table;
    // Declared after Table, so it is destroyed before the table it was built on.
    std::unique_ptr<TidaRecordBuffer> Rec;
    std::shared_ptr<TLayerPar::TStoredProcTarget> Target;
};

// One calculated column: the stored Values of the record, the column asked for, the value handed
// to the hook and the value expected back. Handing in the text "handed" tells a column left alone
// from one that was filled with an empty text.
struct HookCase
{
    const char* Name;
    QVariantMap Values;
    const char* Column;
    QVariant Handed;
    QVariant Expected;
};
// Found by googletest through the namespace of the type, so a failing case is reported by its name
// and not as a dump of bytes.
void PrintTo(const HookCase& c, std::ostream* os) { *os << c.Name; }
class IsknHook : public IsknBrowsers, public testing::WithParamInterface<HookCase>
{
};
TEST_P(IsknHook, FillsTheColumn)
{
    const HookCase& c = GetParam();
    // The same wide field list serves each case; fields that a case does not name are simply not
    // set. There is no field for the DUL code, which DeedWithoutCodeTable relies on.
    Record({F("ID", idaAnsiString, 30), F("KATUZE_KOD", idaWord32), F("KATUZE_NAME", idaAnsiString, 48),
            F("KMENOVE_CISLO_PAR", idaInt32), F("PODDELENI_CISLA_PAR", idaWord16), F("DIL_PARCELY", idaByte),
            F("DRUPOZ_KOD", idaByte), F("TEL_ID", idaAnsiString, 30), F("TYPRAV_KOD", idaAnsiString, 4),
            F("TYPBUD_KOD", idaByte), F("SUBJEKT_CHAROS_KOD", idaByte)},
           c.Values);
    // Starts with no flags set. OpenIsknTables notes here which tables it opened itself, and
    // handing the same flags to CloseIsknTables releases those and leaves tables that were open
    // before.
    TLayerPar::TBlockFlags opened{};
    Par()->OpenIsknTables({btKATUZE, btDRUPOZ, btTEL, btTYPRAV, btTYPBUD, btCHAROS}, opened);
    const QVariant v = Hook(QString::fromLatin1(c.Column), c.Handed);
    Par()->CloseIsknTables(opened);
    // Comparing as text lets cases of different variant types share one check, but it would accept
    // the string "101" for the number 101. The type check below closes that gap for the integer
    // columns.
    EXPECT_EQ(v.toString(), c.Expected.toString());
    if (c.Expected.typeId() == QMetaType::Int) {
        EXPECT_EQ(v.typeId(), QMetaType::Int);
    }
}
// Codes without an item behave differently by column. Land kind 9 leaves "handed" in place,
// relation type 77 replaces "handed" with an empty text, and sheet T9 gives the number 0.
// KATUZE_NAME keeps a stored name and looks one up when the handed value is empty. "Unknown"
// differs from a real column just in its ending, NAZEV for NAME, so names have to match in full,
// though "katuze_name_t" shows that letter case is ignored.
const HookCase HookCases[] = {
    {"AreaNameKept", {{"KATUZE_KOD", ParCad}, {"KATUZE_NAME", "Vlastní"}}, "KATUZE_NAME", "Vlastní", "Vlastní"},
    {"AreaNameLookedUp", {{"KATUZE_KOD", ParCad}}, "KATUZE_NAME", "", QStringLiteral("Hradčany (ISKN)")},
    {"SheetAreaAnyCase", {{"KATUZE_KOD", ParCad}}, "katuze_name_t", QVariant(), QStringLiteral("Hradčany (ISKN)")},
    {"KindArea", {}, "KIND", 3, "Plocha"},
    {"KindNone", {}, "KIND", 0, "???"},
    {"LandKind", {{"DRUPOZ_KOD", 2}}, "DRUPOZ_NAME", QVariant(), QStringLiteral("orná půda")},
    {"LandKindWithoutItem", {{"DRUPOZ_KOD", 9}}, "DRUPOZ_NAME", "handed", "handed"},
    {"SheetNumber", {{"TEL_ID", "T1"}}, "LV", QVariant(), 101},
    {"SheetMissing", {{"TEL_ID", "T9"}}, "LV", QVariant(), 0},
    {"ParcelNumber", {{"KMENOVE_CISLO_PAR", 12}, {"PODDELENI_CISLA_PAR", 3}}, "CISLOPARCELY", QVariant(), "12/3"},
    {"DeedRelationType", {{"TYPRAV_KOD", "10"}}, "JPV_PAR_TYPRAV_NAZEV", QVariant(), QStringLiteral("Věcné břemeno")},
    {"DeedRelationTypeMissing", {{"TYPRAV_KOD", "77"}}, "JPV_JED_TYPRAV_NAZEV", "handed", ""},
    {"DeedBuildingType", {{"TYPBUD_KOD", 1}}, "JPV_BUD_TYPBUD_NAZEV", QVariant(), QStringLiteral("rodinný dům")},
    {"DeedSubjectKind", {{"SUBJEKT_CHAROS_KOD", 2}}, "JPV_BUD_SUBJEKT_CHAROS_NAME", QVariant(),
     QStringLiteral("fyzická osoba")},
    {"DeedWithoutCodeTable", {}, "JPV_PAR_DUL_NAZEV", "handed", "handed"},
    {"Unknown", {{"DRUPOZ_KOD", 2}}, "DRUPOZ_NAZEV", "handed", "handed"},
};
// The case name becomes part of the test name, so googletest requires it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Columns, IsknHook, testing::ValuesIn(HookCases),
                         [](const auto& i) { return std::string(i.param.Name); });

// Calls the hook for the same record before and after the right is registered, then asks for the
// deeds column while the right is still in force. The last step shows that the deeds omit the
// number because of the column and not for want of the right.
TEST_F(IsknBrowsers, OwnersShowBirthNumbersOnlyWithTheRightAndNeverInDeeds)
{
    // TEL_ID is enough here: T1 leads through the ownership row to S1, whose stored birth number
    // is 8001011234.
    Record({F("TEL_ID", idaAnsiString, 30)}, {{"TEL_ID", "T1"}});
    TLayerPar::TBlockFlags opened{};
    Par()->OpenIsknTables({btVLA, btOPSUB}, opened);
    const QString without = Hook(QStringLiteral("VLASTNIK"), QVariant()).toString();
    EXPECT_TRUE(without.contains(QStringLiteral("Novák"))) << without.toStdString();
    // The check uses the first six digits, so it holds whether or not the text puts a separator
    // before the last four.
    EXPECT_FALSE(without.contains(QStringLiteral("800101"))) << without.toStdString();
    // Registered while the tables stay open. The next call must already see the right, so the hook
    // may not settle the question once when the tables are opened.
    World.SysAdmin->RightsReg()->RegisterRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("Info"),
                                                QStringLiteral("RC")},
                                               sgUsers, {QStringLiteral("Nástroje"), QStringLiteral("Parcely"),
                                                         QStringLiteral("Informace"), QStringLiteral("Rodná čísla")});
    const QString with = Hook(QStringLiteral("VLASTNIK"), QVariant()).toString();
    EXPECT_TRUE(with.contains(QStringLiteral("800101"))) << with.toStdString();
    const QString deeds = Hook(QStringLiteral("JPV_PAR_VLASTNIK"), QVariant()).toString();
    EXPECT_TRUE(deeds.contains(QStringLiteral("Novák")));
    EXPECT_FALSE(deeds.contains(QStringLiteral("800101"))) << deeds.toStdString();
    Par()->CloseIsknTables(opened);
}

// ---------------------------------------------------------------- deeds browser

class DeedsBrowser : public IsknBrowsers
{
protected:
    // Installs a progress presenter for the rebuild of the deeds table. It goes in after the base
    // set-up and TearDown takes it out before the base tear-down, the reverse order.
    void SetUp() override
    {
        IsknBrowsers::SetUp();
        FProgress = std::make_unique<TProgressPresenterScope>(std::make_shared<TInterruptingProgress>());
    }
    void TearDown() override
    {
        FProgress.reset();
        IsknBrowsers::TearDown();
    }
    static int Rows(TfrmBrwJpv& B) { return B.IdaBrowser->DataSource()->GetRecordCount(); }
    std::unique_ptr<TProgressPresenterScope> FProgress;
};

// Opens the browser twice. The first opening finds the table stale, asks and rebuilds it; the
// second must find it current and ask nothing, which proves that the rebuild left a table
// recognised as up to date.
TEST_F(DeedsBrowser, StaleTableRebuiltOnYesAndCurrentOneOpensAtOnce)
{
    QStringList asked;
    // Answers yes to each question and records its text, so both the wording and the number of
    // questions can be checked afterwards.
    TMessagePresenterScope answers([&asked](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                            bool, bool&) {
        asked << Msg;
        return true;
    });
    // Starts at a value no browser can report, so a browser that never opened fails the check
    // instead of passing by chance.
    int rows = -1;
    QString caption;
    bool typeCodeTableOpen = false;
    TLayerPar::TBlockFlags before{};
    // DRUPOZ is opened by the test itself, so that closing the browser can be seen to release its
    // own code tables and spare one that somebody else holds.
    Par()->OpenIsknTables({btDRUPOZ}, before);
    // The callback has to be set up before the call that opens the browser, because that call does
    // not return until the modal form is closed. The values are copied out here since the form
    // cannot be used later.
    WhileModal<TfrmBrwJpv>([&](TfrmBrwJpv& B) {
        rows = Rows(B);
        caption = B.windowTitle();
        typeCodeTableOpen = Par()->IsknTable(btTYPRAV) != nullptr;
    });
    Par()->BrowserIsknJpv(joPAR);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Tabulka listin a právních vztahů není aktuální.<br>Přejete si ji "
                                                "aktualizovat ?")});
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(caption, QStringLiteral("Listiny a jiné právní vztahy - PARCELY"));
    EXPECT_TRUE(typeCodeTableOpen);
    // The code tables opened for the browser are released, the one open
    // before stays.
    EXPECT_FALSE(Par()->IsknTable(btTYPRAV));
    EXPECT_TRUE(Par()->IsknTable(btDRUPOZ));
    Par()->CloseIsknTables(before);

    asked.clear();
    rows = -1;
    // Rows is reset above and read again, so the 2 expected below must come from the second
    // opening.
    WhileModal<TfrmBrwJpv>([&](TfrmBrwJpv& B) { rows = Rows(B); });
    Par()->BrowserIsknJpv(joPAR);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
    EXPECT_EQ(rows, 2);
}

TEST_F(DeedsBrowser, RefusalBrowsesTheOldTable)
{
    // An empty table is not current.
    TIdaError e;
    // Opening the table once and closing it leaves it present but without rows. The cadastre holds
    // two relations, so a browser showing 0 rows proves that the old table was shown and not
    // rebuilt.
    TJpvBrwFile::Open(joPAR, SysDb, true, e, nullptr)->Close();
    TMessagePresenterScope no([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) {
        return false;
    });
    int rows = -1;
    WhileModal<TfrmBrwJpv>([&](TfrmBrwJpv& B) { rows = Rows(B); });
    Par()->BrowserIsknJpv(joPAR);
    EXPECT_EQ(rows, 0);
}

// The browser is left through its own refresh command and comes up again over the rebuilt table.
// The list collects the row count of each showing in order: 2 for J1 and J2, then 3 once J3 is in.
TEST_F(DeedsBrowser, RebuildAskedForInsideTheBrowserShowsItAgain)
{
    TMessagePresenterScope yes([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) {
        return true;
    });
    QList<int> shown;
    WhileModal<TfrmBrwJpv>([&](TfrmBrwJpv& B) {
        shown << Rows(B);
        // The cadastre gains a relation meanwhile.
        Builder.Insert(QStringLiteral("JPV"), {{"ID", "J3"}, {"PAR_ID_K", "2003"}, {"TYPRAV_KOD", "10"}});
        // Set up before the click, as the click leads to the second browser and its callback must
        // be waiting by then.
        WhileModal<TfrmBrwJpv>([&](TfrmBrwJpv& Again) { shown << Rows(Again); });
        B.tbxRefreshTblClick();
    });
    Par()->BrowserIsknJpv(joPAR);
    EXPECT_EQ(shown, (QList<int>{2, 3}));
}

} // namespace parisknbrowserstest

// ---------------------------------------------------------------- ownership sheets

namespace parisknbrowserstest {

// Adds sheet 7 in area 12 and sheet 5 in the main area to the sheet 101 of the base set-up. Sheet
// 5 is inserted last, so a list in order of insertion cannot be mistaken for one in order of
// number.
class SheetBrowser : public IsknBrowsers
{
protected:
    void SetUp() override
    {
        IsknBrowsers::SetUp();
        Builder.InsertKatuze(12, "Bubeneč");
        Builder.Insert(QStringLiteral("TEL"), {{"ID", "T2"}, {"KATUZE_KOD", 12}, {"CISLO_TEL", 7}});
        Builder.Insert(QStringLiteral("TEL"), {{"ID", "T3"}, {"KATUZE_KOD", ParCad}, {"CISLO_TEL", 5}});
    }
    // Reads the top-level rows in the order shown and takes the stored number of each, so the
    // result checks both content and sorting.
    static QList<int> Sheets(TfrmBrIsknTel& B)
    {
        QList<int> numbers;
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            numbers << B.IdaBrowser->DataSource()
                           ->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("CISLO_TEL"))
                           .toInt();
        return numbers;
    }
    // Returns -1 when no row has the focus, a value that no sheet of the fixture has.
    static int FocusedSheet(TfrmBrIsknTel& B)
    {
        TidaBrowserRow* row = B.IdaBrowser->Row(B.IdaBrowser->FocusedNode());
        return row ? B.IdaBrowser->DataSource()->GetTrueValue(row->Record.data(), QStringLiteral("CISLO_TEL")).toInt()
                   : -1;
    }
    // Does what a user does in the area combo: picks the item, then runs the handler of the
    // closing list, which applies the restriction. Code 0 stands for the item of all areas and
    // lifts it.
    static void ChooseArea(TfrmBrIsknTel& B, uint32_t Code)
    {
        SelectAreaComboCode(B.tbxCad, Code);
        B.tbxCadCloseUp();
    }
};

// The order expected is 5, 101, 7: by area first and by number within the area. Area 12 comes last
// although Bubeneč sorts before Hradčany, so the rows do not follow the area's name, while the
// items of the combo do.
TEST_F(SheetBrowser, ListsTheSheetsByAreaWithTheAreasName)
{
    QList<int> sheets;
    QString caption;
    QString index;
    QString areaName;
    QStringList items;
    WhileModal<TfrmBrIsknTel>([&](TfrmBrIsknTel& B) {
        sheets = Sheets(B);
        caption = B.windowTitle();
        index = B.IdaBrowser->DataSource()->GetActiveIndex();
        TidaBrowserRow* row = B.IdaBrowser->Row(B.IdaBrowser->RootNode()->Children.front().get());
        // The area's name is a calculated column and is read with GetValue, unlike the stored
        // sheet number, which the helpers read with GetTrueValue.
        areaName = B.IdaBrowser->DataSource()->GetValue(row->Record.data(), QStringLiteral("KATUZE_NAME_T")).toString();
        for (int i = 0; i < B.tbxCad->count(); ++i)
            items << B.tbxCad->itemText(i);
    });
    Par()->BrowserIsknTel();
    EXPECT_EQ(sheets, (QList<int>{5, 101, 7}));
    EXPECT_EQ(caption, QStringLiteral("Seznam listů vlastnictví"));
    EXPECT_EQ(index, QStringLiteral("TEL_UK1"));
    EXPECT_EQ(areaName, QStringLiteral("Hradčany (ISKN)"));
    EXPECT_EQ(items, (QStringList{QStringLiteral(" - vše - "), QStringLiteral("Bubeneč"), QStringLiteral("Hradčany (ISKN)")}));
    // The code table opened for the browser is released.
    EXPECT_FALSE(Par()->IsknTable(btKATUZE));
}

// The user's desktop storage, where the browsers keep their state.
class TDynCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    // Hands out the same storage on each call; that is what lets a second browser find what the
    // first one saved.
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// Opens the browser twice over one storage. The area left chosen at the first close, ParCad, must
// come back as the combo's value and as the restriction of the list.
TEST_F(SheetBrowser, AreaRestrictsTheListAndIsKeptForTheNextOpening)
{
    const ICfgMgrPtr saved = Map->GetCfg();
    Map->SetCfg(std::make_shared<TDynCfg>());
    // The guard puts the old configuration back on every way out of the test. It captures saved by
    // reference, so saved has to be declared before it.
    const auto restore = qScopeGuard([&saved] { Map->SetCfg(saved); });
    QList<int> restricted;
    QList<int> all;
    WhileModal<TfrmBrIsknTel>([&](TfrmBrIsknTel& B) {
        ChooseArea(B, 12);
        restricted = Sheets(B);
        ChooseArea(B, 0);
        all = Sheets(B);
        // The last choice before closing is the one to be kept. It differs from both earlier ones,
        // so neither area 12 nor the full list could pass for it.
        ChooseArea(B, ParCad);
    });
    Par()->BrowserIsknTel();
    EXPECT_EQ(restricted, QList<int>{7});
    EXPECT_EQ(all, (QList<int>{5, 101, 7}));
    QList<int> again;
    uint32_t tag = 0;
    WhileModal<TfrmBrIsknTel>([&](TfrmBrIsknTel& B) {
        again = Sheets(B);
        tag = B.AreaTag();
    });
    Par()->BrowserIsknTel();
    EXPECT_EQ(tag, uint32_t(ParCad));
    EXPECT_EQ(again, (QList<int>{5, 101}));
}

TEST_F(SheetBrowser, FindPositionsAtTheSheet)
{
    int focused = 0;
    WhileModal<TfrmBrIsknTel>([&](TfrmBrIsknTel& B) {
        // Sheet 7 is the last row of the list, so a focus resting on the first row would not
        // satisfy the check.
        B.FindSheet(12, 7);
        focused = FocusedSheet(B);
    });
    Par()->BrowserIsknTel();
    EXPECT_EQ(focused, 7);
}

// Uses two sheets for the two outcomes: 101 has an owner, whose dialog is read while it is open,
// and 5 has no parcels, so its command ends in a message. The single text expected at the end also
// shows that the owners command reported nothing.
TEST_F(SheetBrowser, OwnersAndParcelsOfTheFocusedSheet)
{
    TShownMessages shown;
    QString lv;
    QString area;
    QString owners;
    WhileModal<TfrmBrIsknTel>([&](TfrmBrIsknTel& B) {
        B.FindSheet(ParCad, 101);
        // The owners dialog is modal as well, so its callback is set up before the command that
        // opens it.
        WhileModal<TfrmVlaLV>([&](TfrmVlaLV& D) {
            lv = D.sttLV->text();
            area = D.sttKat->text();
            owners = D.redVlast->toPlainText();
        });
        B.tbxOpSubClick();
        B.FindSheet(ParCad, 5);
        B.tbxParLVClick();
    });
    Par()->BrowserIsknTel();
    EXPECT_EQ(lv, QStringLiteral("101"));
    EXPECT_EQ(area, QStringLiteral(" Hradčany (ISKN)"));
    EXPECT_TRUE(owners.contains(QStringLiteral("Novák"))) << owners.toStdString();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Na listu vlastnictví nebyly nalezeny parcely.")});
}

// With the TEL table gone the call is expected to end in a message and open no browser, so no
// modal callback is set up.
TEST_F(SheetBrowser, MissingSheetTableIsReported)
{
    ASSERT_TRUE(World.Ida->TableDelete(World.Session, SysDb, QStringLiteral("TEL")));
    TShownMessages shown;
    Par()->BrowserIsknTel();
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba otevření souboru: TEL !")});
}

} // namespace parisknbrowserstest

// ---------------------------------------------------------------- entitled subjects

namespace parisknbrowserstest {

// Two subjects for two outcomes: S1 holds sheet T1, on which parcel 1001 is placed here, and S2
// holds no sheet, so looking for its parcels finds none.
class SubjectBrowser : public IsknBrowsers
{
protected:
    void SetUp() override
    {
        IsknBrowsers::SetUp();
        Builder.InsertOpSub("S2", 3, {{"NAZEV", QStringLiteral("  Obec Lhota ")}});
        // Parcel 1001 lies on sheet T1, which S1 holds.
        IidaTablePtr par = World.Ida->TableOpen(World.Session, SysDb, QStringLiteral("PAR"), QString());
        ASSERT_TRUE(par);
        TidaRecordBuffer rec(par);
        // The search also reads the record into the buffer, so the change below alters TEL_ID and
        // writes the other fields back as they were.
        ASSERT_TRUE(par->RecordFindF({QStringLiteral("1001")}, rec.Data(), true));
        rec.Set(QStringLiteral("TEL_ID"), QStringLiteral("T1"));
        ASSERT_TRUE(par->RecordModify(rec.Data(), true));
        par->Close();
    }
    // Moves the focus to the row with the given ID. If there is no such row the focus stays where
    // it was, so callers must name a subject that is in the list.
    static void Focus(TBrowserDlg& B, const char* Id)
    {
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(),
                                                         QStringLiteral("ID")) == QLatin1String(Id))
                B.IdaBrowser->SetFocusedNode(node.get());
    }
    // Counts the tables of the store whose names begin with the prefix of the temporary parcel
    // tables; 0 means that none was left behind.
    int TempTables()
    {
        QStringList tables;
        World.Ida->TableList(World.Session, SysDb, tables);
        int n = 0;
        for (const QString& t : tables)
            n += t.startsWith(QLatin1String("<_Par")) ? 1 : 0;
        return n;
    }
};

// The number of columns has to come from the table as it is stored and not from a fixed list: the
// same browser shows 32 for the first OPSUB and 34 once the table is recreated with two more
// fields.
TEST_F(SubjectBrowser, ColumnsFollowTheStoredTable)
{
    int columns = 0;
    QString caption;
    WhileModal<TfrmBrIsknOpsub>([&](TfrmBrIsknOpsub& B) {
        columns = int(B.IdaBrowser->Wizards().size());
        caption = B.windowTitle();
    });
    Par()->BrowserIsknSub();
    EXPECT_EQ(columns, 32);
    EXPECT_EQ(caption, QStringLiteral("Seznam oprávnených subjektů"));

    // An OPSUB of the later format, with its two further fields.
    ASSERT_TRUE(World.Ida->TableDelete(World.Session, SysDb, QStringLiteral("OPSUB")));
    Builder.CreateBlock(btOPSUB, GetIsknFields(btOPSUB, IsknLongListVersion));
    Builder.InsertOpSub("S1", 2, {{"JMENO", "Jan"}, {"PRIJMENI", QStringLiteral("Novák")}});
    columns = 0;
    WhileModal<TfrmBrIsknOpsub>([&](TfrmBrIsknOpsub& B) { columns = int(B.IdaBrowser->Wizards().size()); });
    Par()->BrowserIsknSub();
    EXPECT_EQ(columns, 34);
}

// The selection starts with parcel 1002, which does not belong to S1. Reading the count while the
// parcel list is open shows that the selection is emptied before the list appears, and reading it
// again at the end shows that closing does not bring it back.
TEST_F(SubjectBrowser, ParcelsOfTheSubjectEmptyTheSelectionAndTheTemporaryTableGoes)
{
    ShowAll();
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1002"))) << Par()->SelectPlotFile()->LastError().toStdString();
    ASSERT_EQ(Par()->SelectPlotFile()->Count(), 1);
    TShownMessages shown;
    QString caption;
    QStringList parcels;
    int selectedMeanwhile = -1;
    WhileModal<TfrmBrIsknOpsub>([&](TfrmBrIsknOpsub& B) {
        Focus(B, "S1");
        WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& P) {
            caption = P.windowTitle();
            for (const auto& node : P.IdaBrowser->RootNode()->Children)
                parcels << P.IdaBrowser->DataSource()
                               ->GetTrueValue(P.IdaBrowser->Row(node.get())->Record.data(), QStringLiteral("ID"))
                               .toString();
            selectedMeanwhile = Par()->SelectPlotFile()->Count();
        });
        B.tbxParSubClick();
        // S2 has no parcels, so no further list opens; the command ends in the message checked
        // below.
        Focus(B, "S2");
        B.tbxParSubClick();
    });
    Par()->BrowserIsknSub();
    EXPECT_EQ(caption, QStringLiteral("Parcely oprávněného subjektu:  Jan Novák"));
    EXPECT_EQ(parcels, QStringList{"1001"});
    EXPECT_EQ(selectedMeanwhile, 0);
    EXPECT_EQ(Par()->SelectPlotFile()->Count(), 0);
    EXPECT_EQ(TempTables(), 0);
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("K subjektu nebyly nalezeny parcely.")});
}

// Names are trimmed before use: " Obec " gives "Obec", and "Jan " with " Novák" gives "Jan Novák"
// with one space. When the first name is missing, the last name stands alone with no leading
// space.
TEST(SubjectName, BusinessNameElseFirstAndLastNames)
{
    EXPECT_EQ(TfrmBrIsknOpsub::SubjectName(QStringLiteral(" Obec "), QStringLiteral("Jan"), QStringLiteral("Novák")),
              QStringLiteral("Obec"));
    EXPECT_EQ(TfrmBrIsknOpsub::SubjectName(QString(), QStringLiteral("Jan "), QStringLiteral(" Novák")),
              QStringLiteral("Jan Novák"));
    EXPECT_EQ(TfrmBrIsknOpsub::SubjectName(QString(), QString(), QStringLiteral("Novák")), QStringLiteral("Novák"));
}

} // namespace parisknbrowserstest

// ---------------------------------------------------------------- the browsers at a glance

namespace parisknbrowserstest {

// One way of opening a browser together with what the form must show: its class, configuration
// section, caption and table. Open is a function because the layer's calls take different
// arguments.
struct GlanceCase
{
    const char* Name;
    std::function<void(TLayerPar&)> Open;
    const char* Form;
    const char* Section;
    const char* Caption;
    const char* Table;
};
void PrintTo(const GlanceCase& c, std::ostream* os) { *os << c.Name; }
class BrowsersAtAGlance : public IsknBrowsers, public testing::WithParamInterface<GlanceCase>
{
};
TEST_P(BrowsersAtAGlance, OpenTheirTableInTheirForm)
{
    const GlanceCase& c = GetParam();
    // The base set-up does not create these two tables itself. They are made here without records,
    // for the cases that browse the deeds of buildings and units.
    Builder.CreateBlock(btBUD);
    Builder.CreateBlock(btJED);
    // Agrees to the rebuild that the deeds cases ask about; the progress presenter below serves
    // that same rebuild.
    TMessagePresenterScope yes([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool, bool&) {
        return true;
    });
    const TProgressPresenterScope progress(std::make_shared<TInterruptingProgress>());
    QString form;
    QString section;
    QString caption;
    QString table;
    // Waits for the common base class, so one callback serves the different forms. The actual
    // class is then read from the meta object.
    WhileModal<TBrowserDlg>([&](TBrowserDlg& B) {
        form = QString::fromLatin1(B.metaObject()->className());
        section = B.CfgSection();
        caption = B.windowTitle();
        table = B.IdaBrowser->DataSource()->GetName();
    });
    c.Open(*Par());
    EXPECT_EQ(form, QString::fromLatin1(c.Form));
    // The section is the case's name under a common prefix, so sheets are kept under
    // Browser\PAR_TEL. Users' saved settings hang on these names, and changing one would lose
    // them.
    EXPECT_EQ(section, QStringLiteral("Browser\\") + QString::fromLatin1(c.Section));
    EXPECT_EQ(caption, QString::fromUtf8(c.Caption));
    EXPECT_EQ(table, QString::fromLatin1(c.Table));
}
// An empty caption falls back to the standard one, while "Moje" replaces it. Listing and choosing
// parcels share form, section and table, so they share saved settings too. The deeds have one form
// but a section and a table for each kind of object.
const GlanceCase GlanceCases[] = {
    {"Parcels", [](TLayerPar& L) { L.BrowserIsknPlot(QString(), QString()); }, "TfrmBrIsknPar", "PAR_PAR",
     "Seznam parcel ( ISKN )", "PAR"},
    {"ParcelsUnderACaption", [](TLayerPar& L) { L.BrowserIsknPlot(QStringLiteral("PAR"), QStringLiteral("Moje")); },
     "TfrmBrIsknPar", "PAR_PAR", "Moje", "PAR"},
    {"ParcelChoice", [](TLayerPar& L) { tPar p; L.BrowserIsknPlot(p, false, QString()); }, "TfrmBrIsknPar",
     "PAR_PAR", "Seznam parcel ( ISKN )", "PAR"},
    {"Subjects", [](TLayerPar& L) { L.BrowserIsknSub(); }, "TfrmBrIsknOpsub", "PAR_OPSUB",
     "Seznam oprávnených subjektů", "OPSUB"},
    {"Sheets", [](TLayerPar& L) { L.BrowserIsknTel(); }, "TfrmBrIsknTel", "PAR_TEL", "Seznam listů vlastnictví", "TEL"},
    {"DeedsOfParcels", [](TLayerPar& L) { L.BrowserIsknJpv(joPAR); }, "TfrmBrwJpv", "PAR_JPV_PAR",
     "Listiny a jiné právní vztahy - PARCELY", "_JPV_BRW_PAR"},
    {"DeedsOfBuildings", [](TLayerPar& L) { L.BrowserIsknJpv(joBUD); }, "TfrmBrwJpv", "PAR_JPV_BUD",
     "Listiny a jiné právní vztahy - BUDOVY", "_JPV_BRW_BUD"},
    {"DeedsOfUnits", [](TLayerPar& L) { L.BrowserIsknJpv(joJED); }, "TfrmBrwJpv", "PAR_JPV_JED",
     "Listiny a jiné právní vztahy - JEDNOTKY", "_JPV_BRW_JED"},
};
INSTANTIATE_TEST_SUITE_P(Operations, BrowsersAtAGlance, testing::ValuesIn(GlanceCases),
                         [](const auto& i) { return std::string(i.param.Name); });

} // namespace parisknbrowserstest

// ---------------------------------------------------------------- cadastre parcels

namespace parisknbrowserstest {

// Works on five parcels: four in the main area and 1099, alone in area 12 and without graphics.
// The expected counts of 5, 4 and 1 below follow from that split.
class ParcelBrowser : public IsknBrowsers
{
protected:
    void SetUp() override
    {
        IsknBrowsers::SetUp();
        // The record counter of the program, counting on its own connection.
        TRecordCounter::TServices services;
        services.NewRegistry = [] { return IMapInterfacePtr(TMapInterface::Create()); };
        RecordCounterInstall(std::make_shared<TRecordCounter>(services));
        Builder.Insert(QStringLiteral("PAR"), {{"ID", "1099"}, {"KATUZE_KOD", 12}, {"KMENOVE_CISLO_PAR", 99},
                                               {"DRUH_CISLOVANI_PAR", dcPozemkova}});
        Builder.InsertKatuze(12, "Bubeneč");
        ShowAll();
    }
    void TearDown() override
    {
        // The counter is taken out first, so that it no longer counts in a store that the base
        // tear-down is about to remove.
        RecordCounterInstall(nullptr);
        IsknBrowsers::TearDown();
    }
    // Returns null when the parcel is not in the list. The node belongs to the browser, so it must
    // not be kept past a reload of the list.
    static TVirtualNode* Node(TBrowserDlg& B, const char* Id)
    {
        for (const auto& node : B.IdaBrowser->RootNode()->Children)
            if (B.IdaBrowser->DataSource()->GetTrueValue(B.IdaBrowser->Row(node.get())->Record.data(),
                                                         QStringLiteral("ID")) == QLatin1String(Id))
                return node.get();
        return nullptr;
    }
    static QStringList Ids(TBrowserDlg& B) { return BrowserIds(B); }
};

// Covers both directions: the checks shown at opening come from the selection, and changing a
// check changes the selection. 1099 has no check box at all, because a parcel without graphics
// cannot be selected.
TEST_F(ParcelBrowser, ChecksFollowTheSelection)
{
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1002")));
    TShownMessages shown;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        // An ASSERT inside the callback leaves the callback alone; the rest of the test still runs
        // and the failure is recorded.
        ASSERT_TRUE(B.SelePlot());
        TVirtualNode* selected = Node(B, "1002");
        TVirtualNode* other = Node(B, "1001");
        TVirtualNode* without = Node(B, "1099");
        ASSERT_TRUE(selected && other && without);
        EXPECT_EQ(selected->CheckType, ctCheckBox);
        EXPECT_EQ(selected->CheckState, csCheckedNormal);
        EXPECT_EQ(other->CheckState, csUncheckedNormal);
        EXPECT_EQ(without->CheckType, ctNone);
        // Setting the state from code does not run the handler, so it is called by hand
        // afterwards, just as a click would change the state first and report it second.
        other->CheckState = csCheckedNormal;
        B.IdaBrowserChecked(other);
        selected->CheckState = csUncheckedNormal;
        B.IdaBrowserChecked(selected);
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_TRUE(Par()->SelectPlotFile()->Exists(QStringLiteral("1001")));
    EXPECT_FALSE(Par()->SelectPlotFile()->Exists(QStringLiteral("1002")));
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
}

TEST_F(ParcelBrowser, SelectAllUnderTheAreaAndDeselectAll)
{
    int afterAll = -1;
    int afterNone = -1;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        // The counter delivers its number some time after the form opens, and selecting all
        // refuses to work until the number is known, so the test waits for it.
        ASSERT_TRUE(WaitFor([&B] { return B.RecordCount() >= 0; }));
        B.SelectAllMnuClick();
        afterAll = Par()->SelectPlotFile()->Count();
        B.DeselectAllMnuClick();
        afterNone = Par()->SelectPlotFile()->Count();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    // 1099 has no graphics.
    EXPECT_EQ(afterAll, 4);
    EXPECT_EQ(afterNone, 0);
}

TEST_F(ParcelBrowser, AreaRestrictsTheList)
{
    QStringList restricted;
    QStringList all;
    bool enabledOnOtherIndex = true;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        // The area restriction is tied to this index. Changing to the ID index further down
        // disables the combo and brings all five parcels back.
        B.IdaBrowser->ChangeIndex(QStringLiteral("PAR_PK"));
        ASSERT_TRUE(SelectAreaComboCode(B.tbxCad, 12));
        B.tbxCadCloseUp();
        restricted = Ids(B);
        // Another index disables the restriction and removes the range.
        B.IdaBrowser->ChangeIndex(QStringLiteral("ID"));
        enabledOnOtherIndex = B.tbxCad->isEnabled();
        all = Ids(B);
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_EQ(restricted, QStringList{"1099"});
    EXPECT_FALSE(enabledOnOtherIndex);
    EXPECT_EQ(all.size(), 5);
}

// The second argument decides whether a parcel without graphics may be returned. With false, OK on
// 1099 gives a message and leaves the form open, and 2003 is then accepted; with true, 1099 is
// returned at once.
TEST_F(ParcelBrowser, ChoiceNeedsGraphicsUnlessAlwaysReturned)
{
    TShownMessages shown;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        B.IdaBrowser->SetFocusedNode(Node(B, "1099"));
        B.OkBtnClickPar();
        // The refused OK must not have closed the form, otherwise the second choice would be made
        // in a form already gone.
        EXPECT_TRUE(B.isVisible());
        B.IdaBrowser->SetFocusedNode(Node(B, "2003"));
        B.OkBtnClickPar();
    });
    tPar chosen;
    EXPECT_TRUE(Par()->BrowserIsknPlot(chosen, false, QString()));
    EXPECT_EQ(chosen.ID, QStringLiteral("2003"));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("K parcele není znám grafický popis.")});

    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        B.IdaBrowser->SetFocusedNode(Node(B, "1099"));
        B.OkBtnClickPar();
    });
    EXPECT_TRUE(Par()->BrowserIsknPlot(chosen, true, QString()));
    EXPECT_EQ(chosen.ID, QStringLiteral("1099"));
}

// The filter leaves 2003 as the only parcel with main number 13. The callback chooses nothing, so
// the call returns false. Both variables start with values opposite to those expected, so a
// callback that never ran would fail the test.
TEST_F(ParcelBrowser, ChoiceUnderAFilterWithoutTheSelectionColumn)
{
    QStringList ids;
    bool selePlot = true;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        ids = Ids(B);
        selePlot = B.SelePlot();
    });
    tPar chosen;
    EXPECT_FALSE(Par()->BrowserIsknPlot(chosen, false, QStringLiteral("KMENOVE_CISLO_PAR = 13")));
    EXPECT_EQ(ids, QStringList{"2003"});
    EXPECT_FALSE(selePlot);
}

// Gives an empty text when no row has the focus, which matches no parcel.
static QString FocusedId(TBrowserDlg& B)
{
    TidaBrowserRow* row = B.IdaBrowser->Row(B.IdaBrowser->FocusedNode());
    return row ? B.IdaBrowser->DataSource()->GetTrueValue(row->Record.data(), QStringLiteral("ID")).toString()
               : QString();
}

// The counterpart of the tests that wait for the counter. An unknown count is reported as -1,
// which is different from an empty list's 0, and selecting all then warns and leaves the selection
// empty.
TEST_F(ParcelBrowser, SelectAllBeforeTheCountIsKnownWarnsAndSelectsNothing)
{
    TShownMessages shown;
    int count = 0;
    int known = 0;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        // No counter tick has run yet: the panel shows no number.
        known = B.RecordCount();
        B.SelectAllMnuClick();
        count = Par()->SelectPlotFile()->Count();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_EQ(known, -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Chyba při zjišťování počtu parcel pro výběr !")});
}

TEST_F(ParcelBrowser, TheCountFollowsWhatTheCounterShowsUnderTheArea)
{
    int all = -1;
    int area = -1;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        ASSERT_TRUE(WaitFor([&B] { return B.RecordCount() >= 0; }));
        all = B.RecordCount();
        B.IdaBrowser->ChangeIndex(QStringLiteral("PAR_PK"));
        ASSERT_TRUE(SelectAreaComboCode(B.tbxCad, ParCad));
        B.tbxCadCloseUp();
        // Waits for the exact number. Waiting for a count of at least 0, as above, could be met by
        // the old 5 before the counter has caught up with the restriction.
        ASSERT_TRUE(WaitFor([&B] { return B.RecordCount() == 4; }));
        area = B.RecordCount();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_EQ(all, 5);
    EXPECT_EQ(area, 4);
}

// Walks from two selected parcels down to none. After the first uncheck the view stays on with one
// row; after the last there is nothing left to show, so the browser goes back to all five parcels
// and turns its switch off by itself.
TEST_F(ParcelBrowser, OnlySelectedShowsTheSelectionAndTheLastUncheckReturnsToTheFullList)
{
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1002")));
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1004")));
    TShownMessages shown;
    QStringList selected;
    QStringList afterFirst;
    QStringList afterLast;
    bool allChecked = false;
    bool switchAfterFirst = false;
    bool switchAfterLast = true;
    bool selectAllOffered = true;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        ASSERT_TRUE(B.tbxSelePar->isEnabled());
        B.tbxSelePar->trigger();
        ASSERT_TRUE(B.ShowingSelected());
        selected = Ids(B);
        allChecked = Node(B, "1002")->CheckState == csCheckedNormal && Node(B, "1004")->CheckState == csCheckedNormal;
        selectAllOffered = B.SelectAllMnu->isEnabled();
        TVirtualNode* first = Node(B, "1002");
        first->CheckState = csUncheckedNormal;
        B.IdaBrowserChecked(first);
        // The list is given time to follow the uncheck, since it need not have been reloaded when
        // the handler returns.
        ASSERT_TRUE(WaitFor([&] { return Ids(B).size() == 1; }));
        afterFirst = Ids(B);
        switchAfterFirst = B.tbxSelePar->isChecked();
        // Looked up only now, because the list has changed since the first uncheck.
        TVirtualNode* last = Node(B, "1004");
        last->CheckState = csUncheckedNormal;
        B.IdaBrowserChecked(last);
        ASSERT_TRUE(WaitFor([&] { return !B.ShowingSelected(); }));
        afterLast = Ids(B);
        switchAfterLast = B.tbxSelePar->isChecked();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_EQ(selected, (QStringList{"1002", "1004"}));
    EXPECT_TRUE(allChecked);
    EXPECT_FALSE(selectAllOffered);
    EXPECT_EQ(afterFirst, QStringList{"1004"});
    EXPECT_TRUE(switchAfterFirst);
    EXPECT_EQ(afterLast.size(), 5);
    EXPECT_FALSE(switchAfterLast);
    EXPECT_EQ(Par()->SelectPlotFile()->Count(), 0);
    EXPECT_TRUE(shown.Texts.isEmpty()) << shown.Texts.join(u'|').toStdString();
}

// Opens the browser three times. Closing with the switch on already shows the full list again, yet
// the switch itself is remembered: the second opening starts with it on and lists 1001 alone, and
// the third, with an empty selection, starts with it off and lists all five.
TEST_F(ParcelBrowser, SwitchOnAtCloseShowsTheFullListAndIsKeptForTheNextOpening)
{
    const ICfgMgrPtr saved = Map->GetCfg();
    Map->SetCfg(std::make_shared<TDynCfg>());
    const auto restore = qScopeGuard([&saved] { Map->SetCfg(saved); });
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1001")));
    QStringList atClose;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        B.tbxSelePar->trigger();
        ASSERT_EQ(Ids(B), QStringList{"1001"});
        B.reject();
        // Read after reject, while the form object still exists, to catch the state it is closed
        // in.
        atClose = Ids(B);
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_EQ(atClose.size(), 5);
    QStringList again;
    bool switchOn = false;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        again = Ids(B);
        switchOn = B.tbxSelePar->isChecked();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_TRUE(switchOn);
    EXPECT_EQ(again, QStringList{"1001"});

    // With the selection empty the kept switch cannot apply.
    Par()->SelectPlotFile()->Clear();
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        again = Ids(B);
        switchOn = B.tbxSelePar->isChecked();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_FALSE(switchOn);
    EXPECT_EQ(again.size(), 5);
}

// A report service, so that the browser's report commands are there.
class TNoReports : public IFastReport
{
public:
    void Preview(const QString&, const TTemplateCfg&, const TfrReportArgs&) override {}
    bool Design(const QString&, TTemplateCfg&, const TfrReportArgs&) override { return false; }
};

// Searches twice, once through the dialog and once directly. The kind of numbering is part of the
// key: 13 among the building parcels leads to 2003, and 12/4 among the land parcels leads to 1002.
TEST_F(ParcelBrowser, FindPositionsAtTheParcelOfTheNumberAndKind)
{
    // Installing a service returns the one that was there before, and the guard hands it back at
    // the end.
    const IFastReportPtr reports = SetFastReport(std::make_shared<TNoReports>());
    const auto restore = qScopeGuard([&reports] { SetFastReport(reports); });
    QString building;
    QString land;
    bool findOffered = false;
    bool findOnOtherIndex = true;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        // The search needs the index ordered by area and number. Once the index is changed to ID
        // at the end, the command is disabled.
        B.IdaBrowser->ChangeIndex(QStringLiteral("PAR_PK"));
        // Starts on a parcel that is neither of the two results, so each check proves that the
        // focus really moved.
        B.IdaBrowser->SetFocusedNode(Node(B, "1001"));
        findOffered = B.sbtFind->isEnabled();
        // The chosen area is the one the search keeps.
        ASSERT_TRUE(SelectAreaComboCode(B.tbxCad, ParCad));
        B.tbxCadCloseUp();
        WhileModal<TfrmFindPar>([](TfrmFindPar& D) {
            EXPECT_TRUE(D.crcCad->isReadOnly());
            D.numKmen->SetValue(13);
            // The item is found by the number stored with it and not by its position, so the order
            // of the combo's items does not matter.
            D.cmbDruh->setCurrentIndex(D.cmbDruh->findData(DruhCislovaniParToInt(dcStavebni)));
            D.OkBtn->click();
        });
        B.sbtFindClick();
        building = FocusedId(B);
        B.FindParcel(tPlotID{ParCad, TPlotNumber::Make(12, 4, 0)}, dcPozemkova);
        land = FocusedId(B);
        B.IdaBrowser->ChangeIndex(QStringLiteral("ID"));
        findOnOtherIndex = B.sbtFind->isEnabled();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_TRUE(findOffered);
    EXPECT_EQ(building, QStringLiteral("2003"));
    EXPECT_EQ(land, QStringLiteral("1002"));
    EXPECT_FALSE(findOnOtherIndex);
}

// The removal has to reach the temporary list and the selection but not the PAR table. The
// callback is set up first and runs when Select opens the form further down.
TEST_F(ParcelBrowser, RemoveTakesTheParcelOutOfTheTemporaryListAndTheSelection)
{
    QString table;
    ASSERT_TRUE(MakeParTempTable({QStringLiteral("1001"), QStringLiteral("1002")}, table));
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(QStringLiteral("1001")));
    TShownMessages shown;
    QStringList after;
    bool visible = false;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        visible = B.tbxRemove->isVisible();
        B.IdaBrowser->SetFocusedNode(Node(B, "1001"));
        B.tbxRemoveClick();
        after = Ids(B);
    });
    // A temporary list someone chooses a parcel from.
    TIdaError opened;
    const IIsknParFilePtr list = TIsknParFile::Open(SysDb, opened, nullptr, table, {ooInMemory, ooTestType});
    ASSERT_TRUE(list);
    // Built on the list's own data source, so that the buffer has the layout of the records Select
    // may write into it.
    TidaRecordBuffer chosen(list->GetDataSource());
    TfrmBrIsknPar::Select(list->GetDataSource(), list->GetParColumns(), QStringLiteral("PAR_TEST"),
                          QStringLiteral("Seznam"), chosen.Data(), false, false);
    list->Close();
    EXPECT_TRUE(visible);
    EXPECT_EQ(after, QStringList{"1002"});
    ASSERT_FALSE(shown.Texts.isEmpty());
    // The first message is the question about the removal, naming parcel 1001 by its full number
    // 11/12/3.
    EXPECT_EQ(shown.Texts[0], QStringLiteral("Chcete vyjmout vybranou parcelu?<BR>Par.č.: <I>11/12/3<I><BR>"));
    EXPECT_FALSE(Par()->SelectPlotFile()->Exists(QStringLiteral("1001")));
    // The cadastre itself keeps the parcel.
    TIdaError e;
    // The cadastre is opened afresh and read-only, so the check reads the stored table and cannot
    // change it.
    const IIsknParFilePtr par = TIsknParFile::Open(SysDb, e, nullptr, QString(), {ooReadOnly, ooTestType});
    ASSERT_TRUE(par);
    tPar p;
    EXPECT_TRUE(par->GetParRec(QStringLiteral("1001"), p, ikPAR));
    par->Close();
}

// Covers the two cases where the command must stay hidden: plain browsing, and choosing from the
// cadastre's own table. Both flags start as true, so a callback that did not run would be noticed.
TEST_F(ParcelBrowser, RemoveIsOnlyForATemporaryListInSelectMode)
{
    bool browsing = true;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) { browsing = B.tbxRemove->isVisible(); });
    Par()->BrowserIsknPlot(QString(), QString());
    bool choosingFromPar = true;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) { choosingFromPar = B.tbxRemove->isVisible(); });
    tPar chosen;
    Par()->BrowserIsknPlot(chosen, false, QString());
    EXPECT_FALSE(browsing);
    EXPECT_FALSE(choosingFromPar);
}

// A GUI whose parcel tool bar is a plain tool bar, shown or not, counting
// the refreshes it is asked for.
class TBarGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    void RefreshControls() override { ++Refreshes; }
    // Compares the address of the meta object, so only a request for exactly QToolBar finds the
    // bar; the test names that class as the parcel tool bar's.
    QObject* FindToolBar(const QMetaObject& Class) override
    {
        return &Class == &QToolBar::staticMetaObject ? &Bar : nullptr;
    }
    QToolBar Bar;
    int Refreshes = 0;
};

// Each change of the selection asks for one refresh while the bar is shown: one after the check, a
// second after deselecting all. With the bar hidden no refresh is asked for, but the selection
// must still change.
TEST_F(ParcelBrowser, AShownParcelToolBarIsRefreshedAfterSelectionChanges)
{
    const IMapGUIPtr saved = Map->GetGUI();
    const auto gui = std::make_shared<TBarGui>();
    Map->SetGUI(gui);
    // A static member that outlives the test, so the guard has to set it back to null as well as
    // restore the GUI.
    TfrmBrIsknPar::ParToolBarClass = &QToolBar::staticMetaObject;
    const auto restore = qScopeGuard([&saved] {
        Map->SetGUI(saved);
        TfrmBrIsknPar::ParToolBarClass = nullptr;
    });
    gui->Bar.show();
    int afterCheck = -1;
    bool shown = false;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        shown = B.ParToolBarShown();
        TVirtualNode* n = Node(B, "1001");
        n->CheckState = csCheckedNormal;
        B.IdaBrowserChecked(n);
        afterCheck = gui->Refreshes;
        B.DeselectAllMnuClick();
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_TRUE(shown);
    EXPECT_EQ(afterCheck, 1);
    EXPECT_EQ(gui->Refreshes, 2);

    gui->Bar.hide();
    gui->Refreshes = 0;
    WhileModal<TfrmBrIsknPar>([&](TfrmBrIsknPar& B) {
        shown = B.ParToolBarShown();
        TVirtualNode* n = Node(B, "1001");
        n->CheckState = csCheckedNormal;
        B.IdaBrowserChecked(n);
    });
    Par()->BrowserIsknPlot(QString(), QString());
    EXPECT_FALSE(shown);
    EXPECT_EQ(gui->Refreshes, 0);
    // Deselecting all had emptied the selection earlier, so finding 1001 here shows that the check
    // made under the hidden bar took effect.
    EXPECT_TRUE(Par()->SelectPlotFile()->Exists(QStringLiteral("1001")));
}

struct CountCase
{
    const char* Name;
    const char* Panel;
    int Count;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.Name; }

class ShownRecordCount : public testing::TestWithParam<CountCase>
{
};

// The number runs from the colon to a slash, if there is one, and its grouping spaces are dropped:
// " Počet záznamů: 10 001 / 12 000" gives 10001, the filtered count and not the total. Question
// marks, a missing colon or an empty text give -1, so a true 0 stays distinguishable from an
// unknown count.
TEST_P(ShownRecordCount, IsTheNumberAfterTheColon)
{
    EXPECT_EQ(TfrmBrIsknPar::ParseRecordCount(QString::fromUtf8(GetParam().Panel)), GetParam().Count);
}

INSTANTIATE_TEST_SUITE_P(Panels, ShownRecordCount,
                         testing::Values(CountCase{"Plain", " Počet záznamů: 12", 12},
                                         CountCase{"Grouped", " Počet záznamů: 12 000", 12000},
                                         CountCase{"Filtered", " Počet záznamů: 7 / 300", 7},
                                         CountCase{"GroupedFiltered", " Počet záznamů: 10 001 / 12 000", 10001},
                                         CountCase{"Counting", " Počet záznamů: ???", -1},
                                         CountCase{"CountingFiltered", " Počet záznamů: ??? / 12", -1},
                                         CountCase{"NoColon", "12", -1}, CountCase{"Empty", "", -1},
                                         CountCase{"Zero", " Počet záznamů: 0", 0}),
                         [](const auto& i) { return std::string(i.param.Name); });

// Listing and choosing report the missing table with different texts, and choosing also returns
// false. The message list is not cleared in between, so the second text is found at index 1.
TEST_F(ParcelBrowser, MissingParcelTableIsReported)
{
    ASSERT_TRUE(World.Ida->TableDelete(World.Session, SysDb, QStringLiteral("PAR")));
    TShownMessages shown;
    Par()->BrowserIsknPlot(QString(), QString());
    ASSERT_EQ(shown.Texts.size(), 1);
    EXPECT_TRUE(shown.Texts[0].contains(QStringLiteral("data parcel"))) << shown.Texts[0].toStdString();
    tPar chosen;
    EXPECT_FALSE(Par()->BrowserIsknPlot(chosen, false, QString()));
    ASSERT_EQ(shown.Texts.size(), 2);
    EXPECT_TRUE(shown.Texts[1].contains(QStringLiteral("soubor parcel"))) << shown.Texts[1].toStdString();
}

} // namespace parisknbrowserstest

// ---------------------------------------------------------------- an area search's list

namespace parisknbrowserstest {

// Columns start hidden and with a link index. A column that ends up shown, or one without a link
// index, must then owe it to AdjustSpecialColumns.
TWizardField Column(const char* Name, TWizardVisible Visible = wvHide)
{
    TWizardField c;
    c.Name = QString::fromLatin1(Name);
    c.Visible = Visible;
    c.LinkIndex = QStringLiteral("IDX");
    return c;
}

// Here the column RIZENI_ID_ZANIKU is present and is turned into the sheet number CIS_LV in its
// place, so the list keeps its nine columns even though 20 fields are given. The SELECT column
// gets position 1 and KATUZE_KOD position 2, and LV, shown at first, is never shown afterwards.
TEST(SpecialColumns, ShowTheOverlapAndPutTheNumberFirst)
{
    TWizardFields c = {Column("ID"),          Column("RIZENI_ID_VZNIKU"), Column("RIZENI_ID_ZANIKU"),
                       Column("KATUZE_KOD"),  Column("KMENOVE_CISLO_PAR"), Column("PRUNIK_VYMERA"),
                       Column("STREET"),      Column("SELECT"),           Column("LV", wvShow)};
    TLayerPar::AdjustSpecialColumns(c, 20);
    ASSERT_EQ(c.size(), 9) << "the proceeding's column became the sheet number";
    EXPECT_TRUE(c[0].LinkIndex.isEmpty());
    EXPECT_EQ(c[2].Name, QStringLiteral("CIS_LV"));
    EXPECT_EQ(c[2].Visible, wvShow);
    EXPECT_EQ(c[2].Position, 8);
    EXPECT_EQ(c[3].Position, 2);
    EXPECT_EQ(c[4].Position, 5);
    EXPECT_EQ(c[5].Visible, wvShow);
    EXPECT_EQ(c[6].Visible, wvShow);
    EXPECT_EQ(c[7].Position, 1);
    EXPECT_EQ(c[8].Visible, wvNever);
}

// Without that column the sheet number is added when there are more fields than columns. With 3
// columns and 4 fields it is inserted behind RIZENI_ID_VZNIKU, at index 2, and KATUZE_KOD moves to
// index 3. If RIZENI_ID_VZNIKU is missing too, it goes to the end.
TEST(SpecialColumns, SheetNumberBehindTheCreatingProceedingOrLast)
{
    TWizardFields behind = {Column("ID"), Column("RIZENI_ID_VZNIKU"), Column("KATUZE_KOD")};
    TLayerPar::AdjustSpecialColumns(behind, 4);
    ASSERT_EQ(behind.size(), 4);
    EXPECT_EQ(behind[1].Name, QStringLiteral("RIZENI_ID_VZNIKU"));
    EXPECT_EQ(behind[2].Name, QStringLiteral("CIS_LV"));
    EXPECT_EQ(behind[2].Visible, wvShow);
    EXPECT_EQ(behind[2].Position, 8);
    EXPECT_EQ(behind[3].Name, QStringLiteral("KATUZE_KOD"));

    TWizardFields last = {Column("ID"), Column("KATUZE_KOD")};
    TLayerPar::AdjustSpecialColumns(last, 3);
    ASSERT_EQ(last.size(), 3);
    EXPECT_EQ(last[2].Name, QStringLiteral("CIS_LV"));

    // As many fields as columns: nothing grows.
    TWizardFields same = {Column("ID"), Column("KATUZE_KOD")};
    TLayerPar::AdjustSpecialColumns(same, 2);
    EXPECT_EQ(same.size(), 2);
}

} // namespace parisknbrowserstest
