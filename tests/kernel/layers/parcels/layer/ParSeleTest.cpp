// The parcel layer's choice of cadastre codes for the filter wizard, over
// code tables stored in the parcel database and answered in the offscreen
// multi-selection browser, and the drawing of the parcel selection into map
// windows that record what they were given.
#include "ParLayerFixture.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/browsers/gui/FilterWizardDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/forms/cfg/Progress.h"
#include "InterruptingProgress.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/objects/ObjGroup.h"
#include "support/StandInGrfCache.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace parseletest {

using namespace partest;
using layeradmintest::WhileModal;

// ---------------------------------------------------------------- the code choice

// Marks the rows of the browser at the positions given.
void MarkRows(TbrwMulti& f, const QList<int>& Rows)
{
    // Row positions are those of the root node's children, counted from 0 in the order the browser
    // lists them. A failed assertion leaves this helper alone, so the button click that follows
    // the call in Answer still takes place.
    const auto& children = f.IdaBrowser->RootNode()->Children;
    for (int r : Rows) {
        ASSERT_LT(r, int(children.size()));
        // The tick belongs to the cell in the selection column, not to the row. The checkable flag
        // is asserted before the state is set, so a row that cannot be ticked fails here instead
        // of showing up later as a wrong list of codes.
        const QModelIndex cell = f.IdaBrowser->IndexOf(children[size_t(r)].get(), f.SelectFieldColumn());
        ASSERT_TRUE(f.IdaBrowser->model()->flags(cell).testFlag(Qt::ItemIsUserCheckable));
        f.IdaBrowser->model()->setData(cell, Qt::Checked, Qt::CheckStateRole);
    }
}

// What the browser showed.
struct TShownBrowser
{
    // Stays false until the callback set by Answer has run, which tells "no browser came up" from
    // "a browser came up with an empty caption".
    bool Opened = false;
    QString Caption;
    QString Section;
    // Source names the table whose rows are listed, Target the table that takes the marked ones.
    // The tests use both names after the browser has closed to check that temporary tables are
    // gone.
    QString Source;
    QString Target;
    QStringList SourceFields;
};

// Fixture for one round of a code choice. A test writes a code table, sets an answer with Answer,
// and then calls SelectSpecial, which brings up the browser. What the browser showed is left in
// Shown.
class SpecialSelection : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        WriteParWorld();
        LogInPar({ltPar, ltCad});
    }
    // A code book of the block with codes and names in the fields given.
    void CodeBook(tBlockType Block, const QList<std::pair<QVariant, QString>>& Rows, const char* Code = "KOD",
                  const char* Name = "NAZEV", const TidaFields& Fields = {})
    {
        // With no Fields given the block is created with an empty field list, as the test of the
        // legal relation types relies on for its table without PORADI. Rows are inserted in the
        // order given, and the positions passed to Answer count in that order.
        Builder.CreateBlock(Block, Fields);
        for (const auto& [code, name] : Rows)
            Builder.Insert(BlockTypeToStr(Block), {{Code, code}, {Name, name}});
    }
    // Marks the rows given and confirms (or cancels) the browser.
    void Answer(const QList<int>& Rows, bool Confirm = true)
    {
        // Has to be called before SelectSpecial, because the callback runs while the browser is
        // open inside that call. By then Answer has returned, so Rows and Confirm are captured by
        // copy, while Shown is reached through a pointer to the fixture's member.
        TShownBrowser* shown = &Shown;
        WhileModal<TbrwMulti>([shown, Rows, Confirm](TbrwMulti& f) {
            shown->Opened = true;
            shown->Caption = f.windowTitle();
            shown->Section = f.CfgSection();
            shown->Source = f.IdaBrowser->DataSource()->GetName();
            shown->Target = f.SelectTable()->GetName();
            // Names are appended, not replaced. A test that answers a second browser resets Shown
            // first, or the field names of both browsers would stand in one list.
            for (const TidaField& field : f.IdaBrowser->DataSource()->GetFieldList())
                shown->SourceFields << field.Name;
            // The rows are marked before a cancel too, so a cancelled choice has marks to discard
            // and an empty answer proves that they were dropped.
            MarkRows(f, Rows);
            (Confirm ? f.OkBtn : f.CancelBtn)->click();
        });
    }
    // An empty name counts as no table. A false result therefore tells something about the
    // clean-up once a browser has opened and filled in the name.
    bool TableLeft(const QString& Name)
    {
        return !Name.isEmpty() && World.Ida->TableExists(World.Session, SysDb, Name);
    }
    TShownBrowser Shown;
};

// One field of the filter with the block its codes come from. Code is the value written to the
// code table, Browser the ending of the browser's configuration section after "PAR", and Type the
// exact type the answered code must have.
struct TSpecialCase
{
    const char* Name;
    const char* Field;
    tBlockType Block;
    QVariant Code;
    const char* Browser;
    const char* Caption;
    QMetaType::Type Type;
};
// GoogleTest finds this overload by its name and prints the case name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const TSpecialCase& c, std::ostream* os) { *os << c.Name; }

class SpecialChoices : public SpecialSelection, public testing::WithParamInterface<TSpecialCase>
{
};

// Runs the same round for every field in the list below: a code table with a single row, that row
// confirmed, then the caption, the tables, the type of the code and the description checked.
TEST_P(SpecialChoices, OpenTheBlocksCodeBookAndAnswerTypedCodes)
{
    const TSpecialCase& c = GetParam();
    // Map sheets keep their code in ID and their text in OZNACENI_MAPOVEHO_LISTU, where the other
    // blocks use KOD and NAZEV.
    const bool maplis = c.Block == btMAPLIS;
    CodeBook(c.Block, {{c.Code, QStringLiteral("první")}}, maplis ? "ID" : "KOD",
             maplis ? "OZNACENI_MAPOVEHO_LISTU" : "NAZEV");
    Answer({0});
    QVariant value;
    ASSERT_TRUE(Par()->SelectSpecial(QString::fromLatin1(c.Field), value));
    ASSERT_TRUE(Shown.Opened);
    EXPECT_EQ(Shown.Caption, QString::fromUtf8(c.Caption));
    // Just the ending is compared, for example "PAR_ZPVYPO_MULTI" for the land use, so the test
    // does not depend on what stands before it.
    EXPECT_TRUE(Shown.Section.endsWith(QStringLiteral("PAR") + QLatin1String(c.Browser)))
        << Shown.Section.toStdString();
    EXPECT_EQ(Shown.Source, BlockTypeToStr(c.Block));
    // The target's name starts with '<' and the block name, which sets it apart from the stored
    // code table of the same block. The rest of the name is left open.
    EXPECT_TRUE(Shown.Target.startsWith(u'<' + BlockTypeToStr(c.Block))) << Shown.Target.toStdString();
    const QVariantList codes = value.toList();
    ASSERT_EQ(codes.size(), 1);
    // The type is compared apart from the value, since toUInt() below gives 7 for an int as well
    // as for a byte. The widths matter: 70000 and 400123 lie above 65535 and would not fit into
    // UShort.
    EXPECT_EQ(codes[0].typeId(), int(c.Type)) << codes[0].typeName();
    if (c.Type == QMetaType::QString)
        EXPECT_EQ(codes[0].toString(), c.Code.toString());
    else
        EXPECT_EQ(codes[0].toUInt(), c.Code.toUInt());
    // The field and the value passed here are empty, yet the name comes back. The description thus
    // stems from the choice just made, not from the arguments.
    EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), QStringLiteral("první"));
    EXPECT_FALSE(TableLeft(Shown.Target));
}

// Some cases cover how the field name is matched. "drupoz_kod" is in lower case,
// SUBJEKT_CHAROS_KOD must lead to the same block as CHAROS_KOD, and x_DUL_KOD to the same block as
// DUL_KOD.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpecialChoices,
    testing::Values(
        TSpecialCase{"LandUse", "ZPVYPA_KOD", btZPVYPO, 7, "_ZPVYPO_MULTI", "Způsob využití ( ISKN )", QMetaType::UChar},
        TSpecialCase{"LandType", "drupoz_kod", btDRUPOZ, 2, "_DRUPOZ_MULTI", "Druh pozemku ( ISKN )", QMetaType::UChar},
        TSpecialCase{"LegalRelation", "TYPRAV_KOD", btTYPRAV, "A1", "_TYPRAV_MULTI", "Typ právního vztahu ( ISKN )",
                     QMetaType::QString},
        TSpecialCase{"Subject", "CHAROS_KOD", btCHAROS, 3, "_CHAROS_MULTI",
                     "Charakteristika oprávněného subjektu ( ISKN )", QMetaType::UChar},
        TSpecialCase{"SubjectOfAnotherTable", "SUBJEKT_CHAROS_KOD", btCHAROS, 4, "_CHAROS_MULTI",
                     "Charakteristika oprávněného subjektu ( ISKN )", QMetaType::UChar},
        TSpecialCase{"ProceedingSubject", "TPR_KOD", btTYPPRE, 70000, "_TYPPRE_MULTI", "Typ předmětu řízení ( ISKN )",
                     QMetaType::UInt},
        TSpecialCase{"DeedData", "DUL_KOD", btDUL, "D9", "_DUL_MULTI", "Další údaje listin ( ISKN )",
                     QMetaType::QString},
        TSpecialCase{"DeedDataOfOwnColumn", "x_DUL_KOD", btDUL, "D8", "_DUL_MULTI", "Další údaje listin ( ISKN )",
                     QMetaType::QString},
        TSpecialCase{"BuildingType", "TYPBUD_KOD", btTYPBUD, 6, "_TYPBUD_MULTI", "Typ budovy ( ISKN )",
                     QMetaType::UChar},
        TSpecialCase{"MunicipalityPart", "CASOBCE_KOD", btCASOBC, 400123, "_CASOBC_MULTI", "Část obce ( ISKN )",
                     QMetaType::UInt},
        TSpecialCase{"MapSheet", "MAPLIST_KOD", btMAPLIS, "M-17", "_MAPLIS_MULTI", "Označení mapového listu ( ISKN )",
                     QMetaType::QString},
        TSpecialCase{"BuildingUse", "ZPVYBU_KOD", btZPVYBU, 18, "_ZPVYBU_MULTI", "Způsob využití budovy ( ISKN )",
                     QMetaType::UShort},
        TSpecialCase{"UnitType", "TYPJED_KOD", btTYPJED, 2, "_TYPJED_MULTI", "Typ jednotky ( ISKN )",
                     QMetaType::UChar},
        TSpecialCase{"UnitUse", "ZPVYJE_KOD", btZPVYJE, 11, "_ZPVYJE_MULTI", "Způsob využití jednotky ( ISKN )",
                     QMetaType::UShort}),
    [](const auto& i) { return std::string(i.param.Name); });

// Rows 0, 2 and 3 are marked, so row 1 with code 5 must be missing from the answer. The codes 2,
// 10 and 14 and their names come in table order, the names joined by a comma without a space.
TEST_F(SpecialSelection, ThreeLandTypesGiveThreeBytesAndTheirNames)
{
    CodeBook(btDRUPOZ, {{2, QStringLiteral("orná půda")},
                        {5, QStringLiteral("zahrada")},
                        {10, QStringLiteral("lesní pozemek")},
                        {14, QStringLiteral("vodní plocha")}});
    Answer({0, 2, 3});
    QVariant value;
    ASSERT_TRUE(Par()->SelectSpecial(QStringLiteral("DRUPOZ_KOD"), value));
    const QVariantList codes = value.toList();
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes[0], QVariant::fromValue(quint8(2)));
    EXPECT_EQ(codes[1], QVariant::fromValue(quint8(10)));
    EXPECT_EQ(codes[2], QVariant::fromValue(quint8(14)));
    EXPECT_EQ(Par()->SpecialDescription(QStringLiteral("DRUPOZ_KOD"), value),
              QStringLiteral("orná půda,lesní pozemek,vodní plocha"));
}

// The codes here are strings from the ID column, and the description is built from the sheet
// marks, not from the identifiers.
TEST_F(SpecialSelection, MapSheetsAnswerTheirIdentifiersAndMarks)
{
    CodeBook(btMAPLIS, {{"M1", QStringLiteral("Hradčany 1-1")}, {"M2", QStringLiteral("Hradčany 1-2")}}, "ID",
             "OZNACENI_MAPOVEHO_LISTU");
    Answer({0, 1});
    QVariant value;
    ASSERT_TRUE(Par()->SelectSpecial(QStringLiteral("MAPLIST_KOD"), value));
    EXPECT_EQ(value.toList(), (QVariantList{QStringLiteral("M1"), QStringLiteral("M2")}));
    EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), QStringLiteral("Hradčany 1-1,Hradčany 1-2"));
}

TEST_F(SpecialSelection, LegalRelationTypesAreBrowsedWithTheFieldsTheStoredTableHas)
{
    // The stored table of the long list holds the order field; the short
    // one of the fixture does not.
    for (bool withOrder : {false, true}) {
        SCOPED_TRACE(withOrder ? "with PORADI" : "without PORADI");
        if (withOrder) {
            // The first pass has created TYPRAV with the short field list. It has to go before
            // CodeBook creates the table again with the fields of the long list.
            ASSERT_TRUE(World.Ida->TableDelete(World.Session, SysDb, QStringLiteral("TYPRAV")));
        }
        CodeBook(btTYPRAV, {{"A1", QStringLiteral("Vlastnické právo")}, {"B2", QStringLiteral("Věcné břemeno")}},
                 "KOD", "NAZEV", withOrder ? GetIsknFields(btTYPRAV, IsknLongListVersion) : TidaFields());
        // Without the reset, the field names of the first pass would remain in SourceFields and
        // mix with those of the second.
        Shown = {};
        Answer({1});
        QVariant value;
        ASSERT_TRUE(Par()->SelectSpecial(QStringLiteral("TYPRAV_KOD"), value));
        // The browser has to follow the fields of the stored table: PORADI is listed in the second
        // pass and absent in the first, and the choice answers "B2" in both.
        EXPECT_EQ(Shown.SourceFields.contains(QStringLiteral("PORADI")), withOrder) << Shown.SourceFields.join(u' ').toStdString();
        EXPECT_EQ(value.toList(), QVariantList{QStringLiteral("B2")});
        EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), QStringLiteral("Věcné břemeno"));
        EXPECT_FALSE(TableLeft(Shown.Target));
    }
}

TEST_F(SpecialSelection, AreasComeFromTheAreaPicker)
{
    // Adds a second area beside ParCad, which the fixture's world already holds. The two rows
    // marked below are thus ParCad and 600002, in this order. No code table is written by this
    // test.
    Builder.InsertKatuze(600002, "Dolní Újezd");
    Answer({0, 1});
    QVariant value;
    ASSERT_TRUE(Par()->SelectSpecial(QStringLiteral("KATUZE_KOD_PUV"), value));
    const QVariantList codes = value.toList();
    ASSERT_EQ(codes.size(), 2);
    EXPECT_EQ(codes[0], QVariant::fromValue(quint32(ParCad)));
    EXPECT_EQ(codes[1], QVariant::fromValue(quint32(600002)));
    EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), QStringLiteral("Hradčany (ISKN),Dolní Újezd"));
}

TEST_F(SpecialSelection, ParcelTypesAreListedFromTheBuiltInTypes)
{
    // The expected values are taken from the code book itself, so the test holds whatever types it
    // lists. At least two are required because row 1 is marked and the second map entry is read
    // below.
    QMap<uint8_t, QString> kinds;
    tIsknCodebook::GetTypParcelyLst(kinds);
    ASSERT_GE(kinds.size(), 2);
    Answer({1});
    QVariant value;
    ASSERT_TRUE(Par()->SelectSpecial(QStringLiteral("TYP_PARCELY"), value));
    EXPECT_EQ(Shown.Caption, QStringLiteral("Typ parcely ( ISKN )"));
    EXPECT_TRUE(Shown.Section.endsWith(QStringLiteral("PAR_TYP_PARCELY_MULTI"))) << Shown.Section.toStdString();
    // No stored block lies behind this list, so the source is a temporary table too. That is why
    // both the source and the target are checked for having been removed at the end.
    EXPECT_TRUE(Shown.Source.startsWith(QStringLiteral("<TYP_PARCELY"))) << Shown.Source.toStdString();
    EXPECT_TRUE(Shown.Target.startsWith(QStringLiteral("<TYP_PARCELY_MULTI"))) << Shown.Target.toStdString();
    // QMap iterates in ascending key order, so the second entry matches row 1 as long as the
    // browser lists the types by ascending code.
    const auto second = std::next(kinds.cbegin());
    EXPECT_EQ(value.toList(), QVariantList{QVariant::fromValue(quint8(second.key()))});
    EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), second.value());
    EXPECT_FALSE(TableLeft(Shown.Source));
    EXPECT_FALSE(TableLeft(Shown.Target));
}

// A successful choice comes first, so that value and description are filled. The cancelled one
// must then clear both; with nothing chosen before, their being empty would prove little.
TEST_F(SpecialSelection, ACancelledChoiceAnswersNothingAndLeavesNoTable)
{
    CodeBook(btDRUPOZ, {{2, QStringLiteral("orná půda")}, {5, QStringLiteral("zahrada")}});
    Answer({0});
    QVariant value;
    ASSERT_TRUE(Par()->SelectSpecial(QStringLiteral("DRUPOZ_KOD"), value));
    ASSERT_FALSE(Par()->SpecialDescription(QString(), QVariant()).isEmpty());

    // Forgets the first browser, so that Opened and Target below can come from the cancelled one
    // alone.
    Shown = {};
    Answer({0, 1}, false);
    EXPECT_FALSE(Par()->SelectSpecial(QStringLiteral("DRUPOZ_KOD"), value));
    EXPECT_TRUE(Shown.Opened);
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), QString());
    EXPECT_FALSE(TableLeft(Shown.Target));
}

TEST_F(SpecialSelection, AnUnknownFieldOrAMissingCodeBookOpensNothing)
{
    // Starts as a valid value, so the check below shows that a refused field clears the argument
    // and does not merely leave it alone. No Answer is set, as neither call is to open a browser.
    QVariant value = 5;
    EXPECT_FALSE(Par()->SelectSpecial(QStringLiteral("VYMERA_PARCELY"), value));
    EXPECT_FALSE(value.isValid());
    // No ZPVYJE table in the parcel database.
    EXPECT_FALSE(Par()->SelectSpecial(QStringLiteral("ZPVYJE_KOD"), value));
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(Par()->SpecialDescription(QString(), QVariant()), QString());
}

// ---------------------------------------------------------------- selected parcels

// A recording canvas that also notes the objects erased.
class TSeleCanvas : public layeradmintest::TRecordingCanvas
{
public:
    using layeradmintest::TRecordingCanvas::TRecordingCanvas;
    // Notes the erased object in the same list as the drawn ones, so that TSeleWindow::DrawObject
    // sees an erasure as a new entry too.
    void ObjectErase(TLayerType Layer, const QString& Table, const TGrfIdt& Idt) override
    {
        layeradmintest::TRecordingCanvas::ObjectErase(Layer, Table, Idt);
        Idts << Idt;
    }
};

// A map window that draws what it is given on a recording canvas of its
// view and notes it, with its selection redraws and focus, in a shared log.
class TSeleWindow : public IMapWindow
{
public:
    // FCanvas draws into FImage, whose address it takes here, so FImage must stay declared before
    // FCanvas. Log is kept as a reference and has to outlive the window.
    TSeleWindow(TWinID Id, const TMapCoordF& Centre, double Scale, QStringList& Log)
        : FId(Id), FCanvas(&FImage, Centre, Scale), FLog(Log)
    {
    }
    TWinID GetWinID() const override { return FId; }
    IMapProjectionPtr GetProjection() const override { return FCanvas.Projection(); }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    // Entries begin with the window's number, as in "0 redraw". All windows write to one list, so
    // a test can check the order of draws, redraws and focus changes.
    void RedrawSelect() override { FLog << QStringLiteral("%1 redraw").arg(FId); }
    void FocusWindow() override { FLog << QStringLiteral("%1 focus").arg(FId); }
    void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality, bool Refresh) override
    {
        // The canvas collects objects over its whole life. Just the entries added by this call go
        // to Drawn: with 3 known before and 5 after, those at 3 and 4 are copied.
        const int before = int(FCanvas.Idts.size());
        Draw(FCanvas);
        for (int i = before; i < int(FCanvas.Idts.size()); ++i)
            Drawn << FCanvas.Idts[i].Number;
        Canvases << Canvas;
        Refreshes << Refresh;
        FLog << QStringLiteral("%1 draw").arg(FId);
    }
    QList<int32_t> Drawn;
    QList<TObjectCanvas> Canvases;
    QList<bool> Refreshes;

private:
    TWinID FId;
    QImage FImage{400, 400, QImage::Format_ARGB32};
    // Mutable because the const GetProjection has to ask the canvas for its projection.
    mutable TSeleCanvas FCanvas;
    QStringList& FLog;
};

class TSeleWindows : public IMapWindows
{
public:
    // A slot that no test has filled holds a null pointer and is handed out as such. The drawing
    // therefore has to cope with numbers below 4 that have no window.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID < 4 ? Windows[WinID] : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Windows[0]; }
    void RedrawModes() override {}
    std::array<std::shared_ptr<TSeleWindow>, 4> Windows;
};

class TSeleGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    std::shared_ptr<TSeleWindows> Windows = std::make_shared<TSeleWindows>();
};

// The process runs the drawing reports, broken off after Limit steps.
class TSeleProcess : public IProcessControlMgr
{
public:
    void Start(const QString& Title) override { Log << QStringLiteral("start ") + Title; }
    void StartLayer(const QString& Name) override { Log << QStringLiteral("step ") + Name; }
    void Increment(int32_t Step) override { Steps += Step; }
    void Stop() override { Log << QStringLiteral("stop"); }
    // A negative Limit never breaks off. With Limit 10 and steps of one, the answer turns true
    // once the tenth step has been counted.
    bool Aborted() override { return Limit >= 0 && Steps >= Limit; }
    // Kept apart from the log of the windows, so the reports can be compared as a whole list.
    QStringList Log;
    int Steps = 0;
    int Limit = -1;
};

class TSeleLocalization : public ILocalizationMgr
{
public:
    // Caption and object are appended together, so an index into Captions is valid in Objects as
    // well.
    void Localize(const QString& Caption4p, const std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Captions << Caption4p;
        Objects << GrfObj;
    }
    QStringList Captions;
    QList<std::shared_ptr<IGrfObject>> Objects;
};


// The whole map of the fixture at 1:2000 (800 m across).
const TMapCoordF WholeMap(700300, 1040100);
// Parcel 12/3 alone at 1:200 (80 m across).
const TMapCoordF FirstParcel(700050, 1040050);
// Nothing of the map.
const TMapCoordF Elsewhere(900000, 1200000);

// Puts the parcel layer to work on map windows, a progress report and a localisation that record
// their calls. A test first sets its views with Windows, then selects and draws, and reads the
// results from W, Log, Process and Localization.
class SelectedParcels : public ParLayerTest
{
protected:
    void SetUp() override
    {
        ParLayerTest::SetUp();
        WriteParWorld();
        LogInPar({ltPar, ltCad});
        ShowAll();
        // Layer and selection drawing are switched on for all four windows, so a test that expects
        // nothing in a window has to switch one of them off itself or move the view.
        for (TWinID w = 0; w < 4; ++w) {
            ParCfg()->SetDraw(w, true);
            ParCfg()->SetPlotSeleAreaDraw(w, true);
        }
        Map->SetPaint(std::make_shared<layeradmintest::TReportPaint>());
        Map->SetGRFCache(std::make_shared<TStandInGrfCache>());
        Map->SetGUI(Gui);
        Map->SetProcessControl(Process);
        Map->SetLocalization(Localization);
    }
    void TearDown() override
    {
        // The map must let go of these objects before the fixture ends: the windows held by Gui
        // write to Log, which is a member of this fixture.
        Map->SetGUI(nullptr);
        Map->SetProcessControl(nullptr);
        Map->SetLocalization(nullptr);
        ParLayerTest::TearDown();
    }
    void Windows(std::initializer_list<std::pair<TMapCoordF, double>> Views)
    {
        // Windows are numbered in the order of the views, from 0 up to at most 3, since the array
        // has four slots. Slots beyond the views given stay null.
        TWinID id = 0;
        for (const auto& [centre, scale] : Views) {
            Gui->Windows->Windows[id] = std::make_shared<TSeleWindow>(id, centre, scale, Log);
            ++id;
        }
    }
    // Dereferences the slot directly, so it may be used just for a window that Windows has
    // created.
    TSeleWindow& W(int Id) { return *Gui->Windows->Windows[size_t(Id)]; }
    // Takes parcel identifiers, not object numbers. In the fixture's world "1001", "1002" and
    // "1004" belong to the objects 1, 2 and 4, and "2003" to object 3.
    void Select(const QStringList& Ids)
    {
        for (const QString& id : Ids)
            ASSERT_TRUE(Par()->SelectPlotFile()->Insert(id)) << Par()->SelectPlotFile()->LastError().toStdString();
    }
    // Count more parcel objects, small squares in a row above the
    // fixture's parcels, all selected (and only they).
    void ManySelected(int Count)
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(SysDb, TLayerPar::ObjTableName, QString(), false, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        for (int n = 1; n <= Count; ++n) {
            // Squares of 4 m with a gap of 1 m between them. For Count 100 the last one spans
            // 700495 to 700499, well inside the WholeMap view at 1:2000, which reaches from 699900
            // to 700700. A much larger Count would run out of that view.
            const double y = 700000 + 5 * (n - 1);
            const TParcel p{1000 + n, uint32_t(n), 0, 2, {admintest::Ring(admintest::TSquare{y, 1040300, y + 4, 1040304})},
                            ""};
            ASSERT_TRUE(file->ObjectInsert(ParcelObject(p), false));
        }
        file->Close();
        // The limit of selected parcels is raised above Count before the inserts, so that it does
        // not cut the selection short.
        ParCfg()->GetSele()->SetMaxSelePlots(uint32_t(Count) + 10);
        for (int n = 1; n <= Count; ++n) {
            tSelectPlotRec rec;
            // Number and identifier are both set by hand, because this helper writes area objects
            // but no parcel rows from which an identifier could be resolved. Numbers from 1001 on
            // keep clear of the low object numbers of the fixture's parcels.
            rec.SelPlot.Number = 1000 + n;
            rec.SelPlot.ISKNID = QStringLiteral("P%1").arg(n);
            ASSERT_TRUE(Par()->SelectPlotFile()->Insert(rec)) << Par()->SelectPlotFile()->LastError().toStdString();
        }
        // Equality also proves that nothing had been selected before, which the tests counting
        // exactly 100 draws rely on.
        ASSERT_EQ(Par()->SelectPlotFile()->Count(), Count);
    }

    // Declared before Gui, so it is destroyed after it; the windows in Gui hold a reference to
    // this list.
    QStringList Log;
    std::shared_ptr<TSeleGui> Gui = std::make_shared<TSeleGui>();
    std::shared_ptr<TSeleProcess> Process = std::make_shared<TSeleProcess>();
    std::shared_ptr<TSeleLocalization> Localization = std::make_shared<TSeleLocalization>();
};

struct TSeleLookCase
{
    const char* Name;
    bool FillingUse;
};
void PrintTo(const TSeleLookCase& c, std::ostream* os) { *os << c.Name; }

class SelectionLook : public SelectedParcels, public testing::WithParamInterface<TSeleLookCase>
{
};

TEST_P(SelectionLook, AnAreaTakesTheSelectionAttributes)
{
    // The values differ from one another, for instance opacities of 128, 200 and 50 and colours 7,
    // 9 and 11, so an attribute copied to the wrong place is noticed.
    TPileAttr a;
    a.LineStyle = dsDash;
    a.LineWidth = TMapSize{2.5, muPoint};
    a.LineColor = 7;
    a.LineOpacity = 128;
    a.FillingUse = GetParam().FillingUse;
    a.FillingStyle = hsSimpleCross;
    a.FillingSize = TMapSize{3, muMeter};
    a.FillingAngle = 30;
    a.FillingFgColor = 9;
    a.FillingFgOpacity = 200;
    a.FillingBgColor = 11;
    a.FillingBgOpacity = 50;
    ParCfg()->GetSele()->SetCfg(a);
    const auto area = ParcelObject(Parcels()[0]);
    // Switched on beforehand, so that in the case without filling the final dmNone can come from
    // SetDisplaySeleObj alone.
    area->SetFillingMode(dmStandard);
    Par()->SetDisplaySeleObj(area);
    EXPECT_EQ(area->GetOutlineMode(), dmStandard);
    EXPECT_EQ(area->GetOutlineDashStyle(), dsDash);
    EXPECT_EQ(area->GetOutlineWidth(), a.LineWidth);
    EXPECT_EQ(area->GetOutlineColor(), 7u);
    EXPECT_EQ(area->GetOutlineOpacity(), 128);
    if (a.FillingUse) {
        EXPECT_EQ(area->GetFillingMode(), dmStandard);
        EXPECT_EQ(area->GetFillingHatchStyle(), hsSimpleCross);
        EXPECT_EQ(area->GetFillingHatchSize(), a.FillingSize);
        EXPECT_FLOAT_EQ(area->GetFillingHatchAngle(), 30);
        EXPECT_EQ(area->GetFillingFgColor(), 9u);
        EXPECT_EQ(area->GetFillingFgOpacity(), 200);
        EXPECT_EQ(area->GetFillingBgColor(), 11u);
        EXPECT_EQ(area->GetFillingBgOpacity(), 50);
    } else
        EXPECT_EQ(area->GetFillingMode(), dmNone);

    // A line keeps its own look.
    auto line = NewMapObject<TObjLine>();
    line->SetIdt(TGrfIdt::Make(2, 2, 0, 1));
    line->SetLineColor(3);
    line->SetLineWidth(TMapSize{1, muPoint});
    Par()->SetDisplaySeleObj(line);
    EXPECT_EQ(line->GetLineColor(), 3u);
    EXPECT_EQ(line->GetLineWidth(), (TMapSize{1, muPoint}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectionLook,
                         testing::Values(TSeleLookCase{"WithFilling", true}, TSeleLookCase{"WithoutFilling", false}),
                         [](const auto& i) { return std::string(i.param.Name); });

TEST_F(SelectedParcels, APointKeepsItsOwnLook)
{
    auto point = NewMapObject<TObjPoint>();
    point->SetIdt(TGrfIdt::Make(1, 3, 0, 1));
    tPointDisplay d = point->GetDisplay();
    // Two values are set explicitly, so a point look replaced by the selection's would differ from
    // d in the comparison.
    d.DefNumber = 17;
    d.ZoomWidth = 2;
    point->SetDisplay(d);
    Par()->SetDisplaySeleObj(point);
    EXPECT_TRUE(SamePointDisplay(point->GetDisplay(), d));
}

TEST_F(SelectedParcels, OneParcelIsDrawnInTheWindowsThatShowIt)
{
    // Three of the four slots are filled. The first view shows the whole map, the second covers 80
    // m around parcel 1, and the third shows no parcel at all.
    Windows({{WholeMap, 2000}, {FirstParcel, 200}, {Elsewhere, 2000}});
    Par()->DrawSelePlot(1, dmNormal);
    EXPECT_EQ(W(0).Drawn, QList<int32_t>{1});
    EXPECT_EQ(W(1).Drawn, QList<int32_t>{1});
    EXPECT_TRUE(W(2).Drawn.isEmpty());
    EXPECT_EQ(W(0).Canvases, QList<TObjectCanvas>{ocIdentifiable});
    // A single parcel refreshes its window at once, unlike the drawing of the whole selection,
    // which passes false for each object and redraws in steps.
    EXPECT_EQ(W(0).Refreshes, QList<bool>{true});

    // Parcel 14's first part lies outside window 1's view.
    Par()->DrawSelePlot(4, dmErase);
    // Drawn is a history, not the present content of the window: erasing parcel 4 adds an entry,
    // and the canvas kind tells it from a normal draw.
    EXPECT_EQ(W(0).Drawn, (QList<int32_t>{1, 4}));
    EXPECT_EQ(W(0).Canvases.last(), ocErase);
    EXPECT_EQ(W(1).Drawn, QList<int32_t>{1});
}

TEST_F(SelectedParcels, AParcelOutsideEveryViewOrWithoutAnAreaIsNotDrawn)
{
    Windows({{FirstParcel, 200}, {Elsewhere, 2000}});
    Par()->DrawSelePlot(4, dmNormal);
    // No area object has the number 99, so there is nothing to draw and the call must pass without
    // effect.
    Par()->DrawSelePlot(99, dmNormal);
    EXPECT_TRUE(W(0).Drawn.isEmpty());
    EXPECT_TRUE(W(1).Drawn.isEmpty());
    // An empty log means more than no drawing: the windows were not redrawn or given the focus
    // either.
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(SelectedParcels, WindowsWithoutTheLayerOrItsSelectionDrawNothing)
{
    // All three views are the same, so the differing results can stem from nothing but the two
    // switches, one turned off in window 0 and the other in window 1.
    Windows({{WholeMap, 2000}, {WholeMap, 2000}, {WholeMap, 2000}});
    ParCfg()->SetDraw(0, false);
    ParCfg()->SetPlotSeleAreaDraw(1, false);
    Par()->DrawSelePlot(2, dmNormal);
    EXPECT_TRUE(W(0).Drawn.isEmpty());
    EXPECT_TRUE(W(1).Drawn.isEmpty());
    EXPECT_EQ(W(2).Drawn, QList<int32_t>{2});
}

TEST_F(SelectedParcels, ByIdentifierTheSelectionsRecordNamesTheParcel)
{
    Windows({{WholeMap, 2000}});
    // The parcel exists but is not in the selection yet. The object number is looked up in the
    // selection's record, so before Select there is none to draw.
    Par()->DrawSelePlot(QStringLiteral("1002"), dmNormal);
    EXPECT_TRUE(W(0).Drawn.isEmpty()) << "not selected";
    Select({QStringLiteral("1002")});
    Par()->DrawSelePlot(QStringLiteral("1002"), dmErase);
    EXPECT_EQ(W(0).Drawn, QList<int32_t>{2});
    EXPECT_EQ(W(0).Canvases, QList<TObjectCanvas>{ocErase});
}

TEST_F(SelectedParcels, AllSelectedAreDrawnPerWindowAndRedrawnEveryFortyObjects)
{
    ManySelected(100);
    Windows({{WholeMap, 2000}});
    Par()->DrawSelePlots(dmNormal);
    ASSERT_EQ(W(0).Drawn.size(), 100);
    EXPECT_EQ(W(0).Refreshes.count(true), 0) << "the window is refreshed in steps, not per object";
    // The positions of the redraws among the drawings.
    QList<int> redrawnAfter;
    int draws = 0;
    for (const QString& e : Log) {
        if (e == QLatin1String("0 draw"))
            ++draws;
        else if (e == QLatin1String("0 redraw"))
            redrawnAfter << draws;
    }
    // With 100 objects the redraws come after 40 and 80, and a last one after 100 covers the
    // remaining 20. Each is paired with a focus call, hence three of those.
    EXPECT_EQ(redrawnAfter, (QList<int>{40, 80, 100}));
    EXPECT_EQ(Log.count(QStringLiteral("0 focus")), 3);
    // Titles count windows from 1, so the window with number 0 is reported as "č. 1".
    EXPECT_EQ(Process->Log, (QStringList{QStringLiteral("start Kreslení - okno č. 1"),
                                         QStringLiteral("step Kresba selektovaných parcel"), QStringLiteral("stop")}));
    EXPECT_EQ(Process->Steps, 100);
}

TEST_F(SelectedParcels, ABreakInTheFirstWindowLeavesTheOthersUntouched)
{
    ManySelected(100);
    Windows({{WholeMap, 2000}, {WholeMap, 2000}, {WholeMap, 2000}, {WholeMap, 2000}});
    // Well below the 40 objects of a redraw step, so the redraw checked below can come from the
    // break alone.
    Process->Limit = 10;
    Par()->DrawSelePlots(dmNormal);
    EXPECT_EQ(W(0).Drawn.size(), 10);
    // What was drawn before the break is still brought to the screen: the log ends with a redraw
    // and the focus of window 0.
    EXPECT_EQ(Log.mid(Log.size() - 2), (QStringList{QStringLiteral("0 redraw"), QStringLiteral("0 focus")}));
    for (int w = 1; w < 4; ++w)
        EXPECT_TRUE(W(w).Drawn.isEmpty()) << "window " << w;
    // The report is closed in spite of the break, and exactly once, as no report is begun for the
    // other windows.
    EXPECT_EQ(Process->Log.count(QStringLiteral("stop")), 1);
}

TEST_F(SelectedParcels, EachWindowDrawsOnlyTheSelectedParcelsInItsView)
{
    Windows({{WholeMap, 2000}, {FirstParcel, 200}});
    Select({QStringLiteral("1001"), QStringLiteral("1004")});
    Par()->DrawSelePlots(dmNormal);
    // Sorted before the comparison, because the order in which the selected parcels are drawn is
    // not part of what is tested.
    QList<int32_t> whole = W(0).Drawn;
    std::sort(whole.begin(), whole.end());
    EXPECT_EQ(whole, (QList<int32_t>{1, 4}));
    EXPECT_EQ(W(1).Drawn, QList<int32_t>{1});
    EXPECT_EQ(Process->Log.count(QStringLiteral("start Kreslení - okno č. 2")), 1);
}

TEST_F(SelectedParcels, TheGroupHoldsEverySelectedAreaWithTheSelectionLook)
{
    // Starts from the current attributes and changes the line colour alone, which then serves as
    // the mark that the selection's look was applied to the areas.
    TPileAttr a = ParCfg()->GetSele()->GetCfg();
    a.LineColor = 13;
    ParCfg()->GetSele()->SetCfg(a);
    Select({QStringLiteral("1001"), QStringLiteral("2003")});
    auto presenter = std::make_shared<partest::TInterruptingProgress>();
    // Makes the presenter the one that shows progress until the end of the test; it counts the
    // steps and keeps the texts it was given.
    TProgressPresenterScope scope(presenter);
    const auto group = Par()->GetPlotSeleGroup(pmProgress, QStringLiteral("Průběh"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetLayerType(), ltPar);
    QList<int32_t> numbers;
    for (const auto& obj : group->GetObjects()) {
        numbers << obj->GetIdt().Number;
        const auto area = std::dynamic_pointer_cast<IObjArea>(obj);
        ASSERT_TRUE(area);
        EXPECT_EQ(area->GetOutlineColor(), 13u);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (QList<int32_t>{1, 3}));
    // One step for each selected parcel, so two here.
    EXPECT_EQ(presenter->Count, 2);
    EXPECT_EQ(presenter->Caption, QStringLiteral("Průběh"));
    EXPECT_EQ(presenter->Question, QStringLiteral("Chcete skutečně přerušit průběh?"));
}

TEST_F(SelectedParcels, AnInterruptedGroupIsEmptyAndTheLocalisationSaysSo)
{
    Select({QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("2003")});
    auto presenter = std::make_shared<partest::TInterruptingProgress>();
    // Breaks off at the first of three parcels. The group is still returned, not null, but what
    // had been gathered is dropped.
    presenter->Limit = 1;
    TProgressPresenterScope scope(presenter);
    const auto group = Par()->GetPlotSeleGroup(pmProgress, QStringLiteral("Průběh"));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetObjectCount(), 0);

    // The count starts afresh, so the second call is interrupted by its own first step. An empty
    // group is reported with the same message as parcels without objects, and the localisation is
    // not called.
    presenter->Steps = 0;
    TShownMessages shown;
    Par()->LocalizeSelePlots(pmProgress, QStringLiteral("Průběh"));
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Grafický popis parcel nebyl nalezen !")});
    EXPECT_TRUE(Localization->Captions.isEmpty());
}

TEST_F(SelectedParcels, SelectedParcelsAreLocalisedAsOneGroup)
{
    TShownMessages shown;
    // An empty selection ends silently. This differs from a selection whose parcels have no
    // objects, which brings up a message in the test below.
    Par()->LocalizeSelePlots(pmNone, QString());
    EXPECT_TRUE(shown.Texts.isEmpty()) << "nothing selected, nothing said";
    EXPECT_TRUE(Localization->Captions.isEmpty());

    Select({QStringLiteral("1001"), QStringLiteral("1002")});
    Par()->LocalizeSelePlots(pmNone, QString());
    EXPECT_TRUE(shown.Texts.isEmpty());
    // Two parcels give a single entry, so they were passed on as one object. The assertion also
    // guards the access to Objects[0] in the next step.
    ASSERT_EQ(Localization->Captions, QStringList{QStringLiteral("grafický popis parcel")});
    const auto group = std::dynamic_pointer_cast<IObjGroup>(Localization->Objects[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetObjectCount(), 2);
}

TEST_F(SelectedParcels, SelectedParcelsWithoutObjectsCannotBeLocalised)
{
    // A selected parcel whose area object is not in "Plot_Obj".
    tSelectPlotRec rec;
    rec.SelPlot.Number = 77;
    rec.SelPlot.ISKNID = QStringLiteral("7777");
    ASSERT_TRUE(Par()->SelectPlotFile()->Insert(rec)) << Par()->SelectPlotFile()->LastError().toStdString();
    TShownMessages shown;
    Par()->LocalizeSelePlots(pmNone, QString());
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Grafický popis parcel nebyl nalezen !")});
    EXPECT_TRUE(Localization->Captions.isEmpty());
}

} // namespace parseletest

// ---------------------------------------------------------------- the filter wizard

namespace parseletest {

// The application interface with its default conditions, beside the real
// layers of the manager.
class TDefaultApp : public IGrfAppInterface
{
};

// Hands the wizard an application interface in which nothing is overridden, so the interface's own
// default conditions apply.
class TDefaultGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<TDefaultApp> App = std::make_shared<TDefaultApp>();
};

// Replaces the graphic layer and passes every GetLayer call on to the real manager. The wizard
// therefore reaches the real parcel layer and its choice of codes.
class TWizardLayers : public ILayerMgr
{
public:
    explicit TWizardLayers(ILayerMgrPtr Real) : FReal(std::move(Real)) {}
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override { return FReal->GetLayer(Type); }
    ILayerGRFPtr GetGrf() override { return Grf; }
    std::shared_ptr<TDefaultGrf> Grf = std::make_shared<TDefaultGrf>();

private:
    ILayerMgrPtr FReal;
};

// Fixture that runs the code choice from the filter wizard: ticking the land type's condition
// opens the browser, and the marked codes end up in the condition and in the filter text.
class ParcelFilter : public SpecialSelection
{
protected:
    void SetUp() override
    {
        SpecialSelection::SetUp();
        CodeBook(btDRUPOZ, {{2, QStringLiteral("orná půda")},
                            {5, QStringLiteral("zahrada")},
                            {10, QStringLiteral("lesní pozemek")},
                            {14, QStringLiteral("vodní plocha")}});
        // Parcels of every land type, two of type 5.
        int id = 3000;
        // Gives 3001 type 2, 3002 type 5, 3003 type 10, 3004 type 14 and 3005 type 5. A filter on
        // 2, 10 and 14 has to leave out 3002 and 3005.
        for (int type : {2, 5, 10, 14, 5}) {
            ++id;
            Builder.Insert(QStringLiteral("PAR"), {{"ID", QString::number(id)},
                                                   {"PAR_TYPE", "PKN"},
                                                   {"KATUZE_KOD", ParCad},
                                                   {"KMENOVE_CISLO_PAR", id},
                                                   {"DRUH_CISLOVANI_PAR", dcPozemkova},
                                                   {"DRUPOZ_KOD", type}});
        }
        // Kept for two uses: the wrapper passes its calls on to it, and TearDown puts it back into
        // the map.
        FRealLayers = Map->GetLayers();
        Map->SetLayers(std::make_shared<TWizardLayers>(FRealLayers));
        Table = World.Ida->TableOpen(World.Session, SysDb, QStringLiteral("PAR"), QString());
        ASSERT_TRUE(Table);
        Dialog = std::make_unique<TFilterWizardDlg>();
        // One column per field, as the browser hands them over.
        const TWizardFields columns = GetIsknColumns(btPAR);
        TWizardFields wizards;
        // The wizard list is built in the order of the table's fields. A field starts with just
        // its name and takes the full column description when one matches, regardless of case;
        // without a match the bare name stays.
        for (const TidaField& f : Table->GetFieldList()) {
            TWizardField w;
            w.Name = f.Name;
            for (const TWizardField& c : columns)
                if (c.Name.compare(f.Name, Qt::CaseInsensitive) == 0)
                    w = c;
            wizards << w;
        }
        Dialog->SetFields(Table->GetFieldList(), wizards);
        Dialog->LoadTemplateData(QString());
    }
    void TearDown() override
    {
        // The dialog was given the table's fields and works with the replaced layer manager, so it
        // goes first, before the table is closed and the real manager returns. The table is tested
        // for null, as SetUp may have stopped at opening it.
        Dialog.reset();
        if (Table)
            Table->Close();
        Map->SetLayers(FRealLayers);
        SpecialSelection::TearDown();
    }
    // Setting the check state opens the browser and returns after it has closed, so Answer must
    // have been called before.
    void Tick()
    {
        PVirtualNode n = Dialog->FindNode(QStringLiteral("DRUPOZ_KOD"), QStringLiteral("Equal"));
        ASSERT_TRUE(n) << "no condition of the land type";
        Dialog->Tree->SetCheckState(n, csCheckedNormal);
    }
    // A missing node counts as not ticked, so the test of the cancelled choice does not crash on
    // it.
    bool Ticked()
    {
        PVirtualNode n = Dialog->FindNode(QStringLiteral("DRUPOZ_KOD"), QStringLiteral("Equal"));
        return n && Dialog->Tree->CheckState(n) == csCheckedNormal;
    }
    // Expects the condition's node to exist, which Tick asserts beforehand. The reference belongs
    // to the dialog and is valid no longer than it.
    const TFilterNodeData& Data()
    {
        return Dialog->NodeData(Dialog->FindNode(QStringLiteral("DRUPOZ_KOD"), QStringLiteral("Equal")))->Data;
    }

    IidaTablePtr Table;
    std::unique_ptr<TFilterWizardDlg> Dialog;

private:
    ILayerMgrPtr FRealLayers;
};

TEST_F(ParcelFilter, ThreeLandTypesFilterTheParcelsOfThoseTypes)
{
    TShownMessages messages;
    Answer({0, 2, 3});
    Tick();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
    ASSERT_TRUE(Shown.Opened);
    EXPECT_EQ(Shown.Caption, QStringLiteral("Druh pozemku ( ISKN )"));
    EXPECT_TRUE(Ticked());
    // Value holds the codes for the filter, Text the names shown to the user, both joined by
    // commas in the order of the marked rows.
    EXPECT_EQ(Data().Value, QStringLiteral("2,10,14"));
    EXPECT_EQ(Data().Text, QStringLiteral("= orná půda,lesní pozemek,vodní plocha"));
    const QString filter = Dialog->FilterEdi->toPlainText();
    // The text before the list of codes is left open apart from the field name. Three codes must
    // give one "in" list, not three comparisons.
    EXPECT_TRUE(filter.contains(QStringLiteral("DRUPOZ_KOD")) && filter.endsWith(QStringLiteral(" in (2,10,14)")))
        << filter.toStdString();
    // The text is not just compared but applied to the real table, which shows that the database
    // accepts it and finds the right parcels.
    ASSERT_TRUE(Table->FilterApply(QStringLiteral("wizard"), filter)) << Table->GetLastErrorText().toStdString();
    QStringList ids;
    TidaRecordBuffer rec(Table);
    for (bool more = Table->First(); more; more = Table->Next())
        if (Table->RecordRead(rec.Data(), false))
            ids << Table->GetTrueValue(rec.Data(), QStringLiteral("ID")).toString();
    // Sorted so that the result does not depend on the order in which the table returns its
    // records. Any other parcel of type 2, 10 or 14 in PAR would show up here as an extra
    // identifier.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("3001"), QStringLiteral("3003"), QStringLiteral("3004")}));
}

TEST_F(ParcelFilter, ACancelledChoiceLeavesTheConditionUnticked)
{
    // The row is marked but the browser cancelled, so the condition has to fall back to unticked
    // and the filter text must stay empty.
    Answer({0}, false);
    Tick();
    EXPECT_TRUE(Shown.Opened);
    EXPECT_FALSE(Ticked());
    EXPECT_EQ(Dialog->FilterEdi->toPlainText(), QString());
    EXPECT_FALSE(TableLeft(Shown.Target));
}

} // namespace parseletest
