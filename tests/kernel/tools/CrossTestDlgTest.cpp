// The cross-test dialog: its registry of standard tests and the conditions
// of the conditional ones, the panels, the scope and result buttons, the
// count label, the page menus, the test parameters, the stored settings and
// a derived dialog in place of the base.
#include "CrossTestWorld.h"

#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QMenu>

namespace crosstestdlgtest {

using namespace crosstest;

// The registry as the table of standard tests lays it out.
struct TExpectedTest
{
    // The registered key of the test. The dialog's widgets are named from it (UseGrfRect,
    // ActionGrfBody, PanelAppDb) and so are its stored settings (GrfRect\Use), so a renamed test
    // loses its stored flag.
    const char* Name;
    // Decides the page that counts the test and the menu that switches it. ttGrf and ttGrfRec
    // share the first page, but the menu of that page reaches ttGrf only.
    TTestType Type;
    // Chooses the word shown beside the test: taDelete gives "smazat", taRepair gives "opravit"
    // and taList gives a dash.
    TTestActionType Action;
    const char* Description;
    const char* Hint;
};

// The row order is part of the expectation, because the tests compare the registry with this table
// index by index. It holds 30 rows: 13 of ttDb, 3 of ttGrfRec, 11 of ttGrf and 3 of ttDoc. The
// page counts expected further down follow from these numbers, so a new row changes them too.
const TExpectedTest AllTests[] = {
    {"DbObject", ttDb, taDelete, "Grafický objekt", "Test existence grafického objektu"},
    {"DbStreetLap", ttDb, taRepair, "Úseky uliční sítě", "Test existence / vzdálenosti k úseku uliční sítě"},
    {"DbLocationObject", ttDb, taRepair, "Lokalizační výřezy uliční sítě",
     "Test existence / průniku s lokalizačním výřezem uliční sítě"},
    {"DbStreetNumber", ttDb, taRepair, "Číslo ulice", "Test správnosti čísla ulice podle čísla uličního úseku"},
    {"DbCadaster", ttDb, taRepair, "Katastr", "Test existence / průniku s katastrem"},
    {"DbDistrict", ttDb, taRepair, "Městská část", "Test existence / průniku s městskou částí"},
    {"DbSector", ttDb, taRepair, "Oblast vlivu", "Test existence / průniku s oblastí vlivu"},
    {"DbCodeBook", ttDb, taList, "Číselníkové položky", "Test správnosti naplnění číselníkových položek"},
    {"DbCompany", ttDb, taList, "Číselník firem", "Test existence záznamu firmy"},
    {"DbRegion", ttDb, taRepair, "Kraj", "Test existence / průniku s krajem"},
    {"DbTownship", ttDb, taRepair, "Okres", "Test existence / průniku s okresem"},
    {"DbVillage", ttDb, taRepair, "Obec", "Test existence / průniku s obcí"},
    {"DbHistory", ttDb, taRepair, "Historie",
     "Test existence tvořitele, editora (oprava nenalezených na aktuálního uživatele, aktuální čas)"},
    {"GrfKindlevel", ttGrfRec, taDelete, "Druh, Vrstva", "Test existence druhu objektu a mapové vrstvy"},
    {"GrfRect", ttGrfRec, taDelete, "Meze", "Test zda se objekt nalézá uvnitř pracovních mezí"},
    {"GrfBody", ttGrfRec, taRepair, "Verze, tělo objetu", "Test zda je objekt správné verze, a zda jej lze načíst"},
    {"GrfStyle", ttGrf, taRepair, "Styly", "Test zda styl zapsaný v objektu je aktuální"},
    {"GrfLabel", ttGrf, taRepair, "Popisky", "Test zda popiska zapsaná v objektu je aktuální"},
    {"GrfDefs", ttGrf, taList, "Definice bodů, čar a šraf",
     "Test zda existuje definice bodového objektu, uživatelské čáry, šrafy"},
    {"GrfDisplay", ttGrf, taRepair, "Zobrazovací atributy", "Test zobrazovacích atributů (barva v paletě ...)"},
    {"GrfDescription", ttGrf, taList, "Atributy tvaru", "Test atributů tvaru (korektnost linií, ploch ...)"},
    {"GrfCrossingArea", ttGrf, taList, "Křížení/dotyk v ploše", "Test křížení nebo dotyku v popisu plochy"},
    {"GrfRemDuplPoints", ttGrf, taRepair, "Totožné body v popisu plochy/linie",
     "Test na totožné body v popisu plochy či v popisu linie"},
    {"GrfIntersection", ttGrf, taList, "Průniky",
     "Nalezne průniky mezi objekty stejného druhu a vrstvy (skupiny jsou ignorovány)"},
    {"GrfMultiElements", ttGrf, taList, "Složené objekty", "Nalezne objekty linie a plochy složené z více prvků"},
    {"GrfHistory", ttGrf, taList, "Historie",
     "Test existence tvořitele, editora (oprava nenalezených na aktuálního uživatele, aktuální čas)"},
    {"GrfPrimaryDatabase", ttGrf, taList, "Primární databáze", "Test existence záznamu v primární databázi"},
    {"DocLinkRepair", ttDoc, taRepair, "Vyhledání dokumentu",
     "Obnoví vazbu na dokument vyhledaný ve všech připojených úložištích"},
    {"DocLinkExists", ttDoc, taDelete, "Vazba s dokumentem", "Odebere vazbu na nenalezený dokument"},
    {"DocObject", ttDoc, taDelete, "Vazba s grafikou", "Odebere vazbu na nenalezený objekt"},
};

// Fixture for the dialog tests. A test first provides the layers and tools it needs and only then
// creates the dialog, because the conditional tests are registered according to what is there at
// that moment.
class CrossTestDlg : public CrossTestWorld
{
public:
    // Every layer, file and tool that a conditional test asks for.
    void ProvideAll()
    {
        auto stn = std::make_shared<TStnDouble>();
        // Each of the three flags stands for one condition: Obj brings DbStreetLap, Location
        // brings DbLocationObject and Crossing brings DbStreetNumber.
        stn->Obj = stn->Location = stn->Crossing = true;
        CrossLayers->Stn = stn;
        CrossLayers->Others[ltCad] = std::make_shared<TCadDouble>();
        CrossLayers->Others[ltDst] = std::make_shared<TDstDouble>();
        CrossLayers->Others[ltSec] = std::make_shared<TSecDouble>();
        CrossLayers->Others[ltReg] = std::make_shared<TRegDouble>();
        CrossLayers->Others[ltTws] = std::make_shared<TTwsDouble>();
        CrossLayers->Others[ltVlg] = std::make_shared<TVlgDouble>();
        auto tools = std::make_shared<TToolsDouble>();
        // Real tables of the store: the code books and the company register.
        TIdaError error;
        tools->CodeBook = TCodeBookMgr::Open(grftest::Db, u("CodeBook"), QString(), true, error);
        // A failed assertion returns from ProvideAll at once, so the map gets the tools only after
        // both tables have opened.
        ASSERT_TRUE(tools->CodeBook) << IdaErrorToStr(error).toStdString();
        tools->Company = TCompanyFile::Open(grftest::Db, u("Company"), QString(), error);
        ASSERT_TRUE(tools->Company) << IdaErrorToStr(error).toStdString();
        Map->SetDbTools(tools);
    }
    void TearDown() override
    {
        // The map is reached without a fixture object, so the tools are taken off it here, before
        // the base class tears down the rest. A test that follows then does not find the code
        // books of this one.
        Map->SetDbTools(nullptr);
        CrossTestWorld::TearDown();
    }

    // Gives the registered names in registry order, so that a comparison of two lists checks both
    // the content and the order.
    static QStringList Names(const TCrossTestDlg& Dialog)
    {
        QStringList names;
        for (const TCrossTest& t : Dialog.Tests())
            names << t.Name;
        return names;
    }
};

TEST_F(CrossTestDlg, EveryStandardTestIsRegisteredInTheTablesOrderWithItsTexts)
{
    // Has to come before Init. Without the layers and tools only 2 of the 13 database tests would
    // be registered, and the size check below would fail.
    ProvideAll();
    TCrossTestDlg dialog;
    dialog.Init();
    // Stops the test when the sizes differ, because the loop indexes both lists with the same i
    // and would read past the end of a shorter registry.
    ASSERT_EQ(dialog.Tests().size(), qsizetype(std::size(AllTests)));
    for (size_t i = 0; i < std::size(AllTests); ++i) {
        const TCrossTest& t = dialog.Tests()[qsizetype(i)];
        const TExpectedTest& e = AllTests[i];
        SCOPED_TRACE(e.Name);
        EXPECT_EQ(t.Name, u(e.Name));
        EXPECT_EQ(t.TestType, e.Type);
        EXPECT_EQ(t.ActionType, e.Action);
        EXPECT_EQ(t.Description, u(e.Description));
        EXPECT_EQ(t.Hint, u(e.Hint));
        // Registration alone switches nothing on. No settings were stored in this test, so the
        // flag is still in its initial state.
        EXPECT_FALSE(t.Use);
    }
}

// One condition of registration: what the case provides, and the tests it
// brings.
struct TCondition
{
    // Also becomes the name of the test case, so it must be unique within the suite and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* Label;
    // A function and not ready data, because the suite's values are built outside a running test,
    // while the layers and tables can be provided only once the fixture is set up.
    std::function<void(CrossTestDlg&)> Provide;
    // The conditional tests expected in addition to the unconditional ones. An empty list says
    // that the provided thing alone is not enough.
    QStringList Brings;
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the raw
// bytes of the structure.
void PrintTo(const TCondition& C, std::ostream* os)
{
    *os << C.Label;
}

class CrossTestDlgCondition : public CrossTestDlg, public testing::WithParamInterface<TCondition>
{
};

TEST_P(CrossTestDlgCondition, ATestIsOfferedExactlyWhenItsLayerFileOrToolIsThere)
{
    // Without any of them only the unconditional tests are there.
    const QStringList always{u("DbObject"), u("DbHistory")};
    // Runs before the dialog is created, for the same reason as ProvideAll elsewhere: Init looks
    // at the layers and tools once it registers the tests.
    GetParam().Provide(*this);
    TCrossTestDlg dialog;
    dialog.Init();
    const QStringList names = Names(dialog);
    for (const TExpectedTest& e : AllTests) {
        const QString name = u(e.Name);
        // Only names with the Db prefix can be conditional, less the two listed above. In the case
        // "street_objects" DbStreetLap must therefore be there, DbCadaster must be missing, and
        // GrfStyle must be there whatever the case provides.
        const bool conditional = name.startsWith(u("Db")) && !always.contains(name);
        EXPECT_EQ(names.contains(name), !conditional || GetParam().Brings.contains(name)) << e.Name;
    }
    // The order stays the table's.
    QStringList ordered;
    // Builds the expected list from the table by leaving out what is not registered. As it can
    // hold only table names, and each of them once, the comparison also fails on a doubled test or
    // on one the table does not know.
    for (const TExpectedTest& e : AllTests)
        if (names.contains(u(e.Name)))
            ordered << u(e.Name);
    EXPECT_EQ(names, ordered);
}

// Gives a street layer with just the chosen parts, so that each of the three street tests can be
// tied to its own flag.
std::shared_ptr<TStnDouble> Stn(bool Obj, bool Location, bool Crossing)
{
    auto stn = std::make_shared<TStnDouble>();
    stn->Obj = Obj;
    stn->Location = Location;
    stn->Crossing = Crossing;
    return stn;
}

// Each case provides one thing, so a condition tied to the wrong layer shows up as one test too
// many and one too few. Two cases check that presence alone does not suffice: a street layer with
// all its flags off, and tools into which no code book or company table was put, bring nothing.
INSTANTIATE_TEST_SUITE_P(
    Conditions, CrossTestDlgCondition,
    testing::Values(
        TCondition{"nothing", [](CrossTestDlg&) {}, {}},
        TCondition{"streets_without_files", [](CrossTestDlg& W) { W.CrossLayers->Stn = Stn(false, false, false); }, {}},
        TCondition{"street_objects", [](CrossTestDlg& W) { W.CrossLayers->Stn = Stn(true, false, false); },
                   {u("DbStreetLap")}},
        TCondition{"street_locations", [](CrossTestDlg& W) { W.CrossLayers->Stn = Stn(false, true, false); },
                   {u("DbLocationObject")}},
        TCondition{"street_crossings", [](CrossTestDlg& W) { W.CrossLayers->Stn = Stn(false, false, true); },
                   {u("DbStreetNumber")}},
        TCondition{"cadastre",
                   [](CrossTestDlg& W) { W.CrossLayers->Others[ltCad] = std::make_shared<TCadDouble>(); },
                   {u("DbCadaster")}},
        TCondition{"districts",
                   [](CrossTestDlg& W) { W.CrossLayers->Others[ltDst] = std::make_shared<TDstDouble>(); },
                   {u("DbDistrict")}},
        TCondition{"sectors",
                   [](CrossTestDlg& W) { W.CrossLayers->Others[ltSec] = std::make_shared<TSecDouble>(); },
                   {u("DbSector")}},
        TCondition{"regions",
                   [](CrossTestDlg& W) { W.CrossLayers->Others[ltReg] = std::make_shared<TRegDouble>(); },
                   {u("DbRegion")}},
        TCondition{"townships",
                   [](CrossTestDlg& W) { W.CrossLayers->Others[ltTws] = std::make_shared<TTwsDouble>(); },
                   {u("DbTownship")}},
        TCondition{"villages",
                   [](CrossTestDlg& W) { W.CrossLayers->Others[ltVlg] = std::make_shared<TVlgDouble>(); },
                   {u("DbVillage")}},
        TCondition{"code_books_and_companies",
                   [](CrossTestDlg& W) {
                       // Reuses the opening of the real tables. The layers that come with it are
                       // dropped again below, otherwise the case would bring their tests as well.
                       W.ProvideAll();
                       // Only the tools stay.
                       W.CrossLayers->Stn.reset();
                       W.CrossLayers->Others.clear();
                   },
                   {u("DbCodeBook"), u("DbCompany")}},
        TCondition{"tools_without_code_books",
                   [](CrossTestDlg&) { Map->SetDbTools(std::make_shared<TToolsDouble>()); }, {}}),
    [](const testing::TestParamInfo<TCondition>& I) { return std::string(I.param.Label); });

// A derived dialog that adds a graphic test whose method it does not have.
class TUnbuiltTestDlg : public TCrossTestDlg
{
public:
    // The settings section is formed from this name, as in Forms\TAllTestsDlg, so a derived dialog
    // with its own name does not share stored flags with the base.
    QString DialogClassName() const override { return u("TUnbuiltTestDlg"); }

protected:
    void FormCreate() override
    {
        // The base goes first, so that the standard tests are already registered and the added one
        // comes after them.
        TCrossTestDlg::FormCreate();
        // The last argument is the method that judges an object. It is left empty here, and this
        // is what makes the dialog show the test disabled.
        AddTest(ttGrf, u("AppUnbuilt"), u("Test bez metody"), u("Test, jehož metoda chybí"), taList, {}, {}, {}, {});
    }
};

TEST_F(CrossTestDlg, ATestWithoutItsMethodIsShownDisabledAndCannotBeSwitchedOn)
{
    TShownDialog<TUnbuiltTestDlg> shown;
    auto* box = shown->findChild<QCheckBox*>(u("UseAppUnbuilt"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isEnabled());
    // On a disabled button Qt's click() does nothing, so neither the box nor the flag behind it
    // may change.
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(shown->Tests()[shown->TestIndex(u("AppUnbuilt"))].Use);
    // Neither does the page's menu switch it on.
    shown->GrfSelectAllMnu->trigger();
    // The menu sets flags from code and not by clicking, so it has to skip a test without a method
    // by itself. The flag and the box are both checked because they could drift apart.
    EXPECT_FALSE(shown->Tests()[shown->TestIndex(u("AppUnbuilt"))].Use);
    EXPECT_FALSE(box->isChecked());
    // A test with its method is enabled, bold navy, its action at the right.
    auto* history = shown->findChild<QCheckBox*>(u("UseGrfHistory"));
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->isEnabled());
    EXPECT_TRUE(history->font().bold());
    auto* action = shown->findChild<QLabel*>(u("ActionGrfKindlevel"));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), u("smazat"));
    // The deleting action stands out in red. The colour is read from the label's palette, so it
    // has to be set there for this check to pass.
    EXPECT_EQ(action->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(shown->findChild<QLabel*>(u("ActionGrfBody"))->text(), u("opravit"));
    EXPECT_EQ(shown->findChild<QLabel*>(u("ActionGrfHistory"))->text(), u("-"));
}

TEST_F(CrossTestDlg, WithoutASelectionOnlyAllObjectsAndANewSelectionCanBeChosen)
{
    {
        // The inner block closes this dialog before the selection is made. The dialog below is
        // then a new one, which finds the selection already in place when it is shown.
        TShownDialog<> shown;
        EXPECT_TRUE(shown->AllObjectsRad->isChecked());
        EXPECT_TRUE(shown->NewRad->isChecked());
        EXPECT_FALSE(shown->SelectedObjectsRad->isEnabled());
        EXPECT_FALSE(shown->DisjunctionRad->isEnabled());
        EXPECT_FALSE(shown->ConjunctionRad->isEnabled());
    }
    WriteLevels();
    AddPoint(1, 1);
    auto selection = TSelectFile::Create();
    selection->Assign(u("Local"), grftest::Db, grftest::Tbl, QString(), false);
    // One selected object is enough to enable the scope and the two ways of combining the result
    // with the existing selection. The scope button even becomes the initial choice in place of
    // AllObjectsRad.
    selection->Insert(TGrfIdt::Make(1, 1, 0, 1), 1);
    Grf->Selection = selection;
    TShownDialog<> shown;
    EXPECT_TRUE(shown->SelectedObjectsRad->isChecked());
    EXPECT_TRUE(shown->SelectedObjectsRad->isEnabled());
    EXPECT_TRUE(shown->DisjunctionRad->isEnabled());
    EXPECT_TRUE(shown->ConjunctionRad->isEnabled());
}

// A derived dialog that gives every standard test a method (as the pieces
// of the tests do) and adds one test of its own to each page.
class TAllTestsDlg : public TCrossTestDlg
{
public:
    // Keeps the flags and the limit of this dialog in a section of their own. The last dialog test
    // relies on it when it checks that the section of the base stays untouched.
    QString DialogClassName() const override { return u("TAllTestsDlg"); }
    QStringList Called;

protected:
    void FormCreate() override
    {
        // Must run first, because the loop below walks FTest, which the base fills with the
        // standard tests.
        TCrossTestDlg::FormCreate();
        // Only the tests without a method get one, and those the dialog already has keep theirs.
        // Without this the boxes of the rest would stay disabled and the page counts could not be
        // tested by clicking. The lambdas capture the dialog, which itself holds the list they are
        // stored in, so they do not outlive it.
        for (TCrossTest& t : FTest)
            if (!t.OnTestObject)
                t.OnTestObject = [this](const QString& Name, const IGrfObjectPtr&, void*, QString&, QString&) {
                    Called << Name;
                    return trOk;
                };
        const auto own = [this](const QString& Name, const IGrfObjectPtr&, void*, QString&, QString&) {
            Called << Name;
            return trOk;
        };
        // Both own tests are appended to the end of the one registry, AppGrf after DocObject and
        // AppDb after AppGrf. They come last on their pages only because each page takes its tests
        // in registry order.
        AddTest(ttGrf, u("AppGrf"), u("Test aplikace"), u("Vlastní test aplikace"), taList, {}, {}, {}, own);
        // The two lambdas load and store the test's parameter, and the method comes last.
        AddTest(ttDb, u("AppDb"), u("Záznam aplikace"), u("Vlastní test záznamu"), taRepair, {},
                [this](const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                    // The key lies beside the Use flag of the same test, as AppDb\Limit. The
                    // default of 5 applies while nothing is stored, so the parameter is set after
                    // loading in either case.
                    SetTestParam(Name, Cfg->ReadInteger(Section, Name + u("\\Limit"), 5));
                },
                [this](const QString& Name, const IMapCfgStoragePtr& Cfg, const QString& Section) {
                    // Reads the parameter back as a whole number, because toInt() gives 0 for a
                    // missing or unreadable value. The loading above prevents that by setting it
                    // first.
                    Cfg->WriteInteger(Section, Name + u("\\Limit"), TestParam(Name).toInt());
                },
                own);
    }
};

TEST_F(CrossTestDlg, TheCountLabelAndTheTestButtonFollowTheShownPage)
{
    ProvideAll();
    TShownDialog<TAllTestsDlg> shown;
    EXPECT_EQ(shown->PageControl->ActivePageIndex(), 0);
    // 15 is the 3 record tests, the 11 graphic tests and the dialog's own AppGrf. The record tests
    // count here even though the page's menu does not switch them.
    EXPECT_EQ(shown->CountLbl->text(), u("Vybráno: 0 / 15"));
    EXPECT_FALSE(shown->OkBtn->isEnabled());
    shown.Page(1);
    // Use clicks the boxes and so toggles them. The same call further down switches both tests off
    // again.
    shown.Use({u("DbObject"), u("DbHistory")});
    // The total is the 13 standard database tests and AppDb. It needs ProvideAll, since most of
    // the 13 are conditional.
    EXPECT_EQ(shown->CountLbl->text(), u("Vybráno: 2 / 14"));
    EXPECT_TRUE(shown->OkBtn->isEnabled());
    // "Výběr" shows no count and cannot run.
    shown.Page(3);
    EXPECT_TRUE(shown->CountLbl->text().isEmpty());
    EXPECT_FALSE(shown->OkBtn->isEnabled());
    shown.Page(2);
    // The documentation page counts its own 3 tests, none of them switched on. The two database
    // tests that are on do not carry over, so the button is disabled here.
    EXPECT_EQ(shown->CountLbl->text(), u("Vybráno: 0 / 3"));
    EXPECT_FALSE(shown->OkBtn->isEnabled());
    shown.Page(1);
    // The flags survive a change of page: both database tests are still on, so returning to their
    // page enables the button without a click.
    EXPECT_TRUE(shown->OkBtn->isEnabled());
    // A click that switches the last test off disables the button again.
    shown.Use({u("DbObject"), u("DbHistory")});
    EXPECT_EQ(shown->CountLbl->text(), u("Vybráno: 0 / 14"));
    EXPECT_FALSE(shown->OkBtn->isEnabled());
}

TEST_F(CrossTestDlg, TheStandardDatabasePageCountsThirteenTests)
{
    // Also needed by FormCreate below, which looks up DbCadaster by name. The test is registered
    // only when its layer is there.
    ProvideAll();
    // Two standard tests given methods, no own tests.
    class TTwoDlg : public TCrossTestDlg
    {
    protected:
        void FormCreate() override
        {
            // The lookup by name works only after the base has registered the tests. The two get a
            // method so that their boxes are enabled and can be clicked.
            TCrossTestDlg::FormCreate();
            for (const char* name : {"DbObject", "DbCadaster"})
                FTest[TestIndex(u(name))].OnTestObject = [](const QString&, const IGrfObjectPtr&, void*, QString&,
                                                            QString&) { return trOk; };
        }
    };
    TShownDialog<TTwoDlg> shown;
    shown.Page(1);
    shown.Use({u("DbObject"), u("DbCadaster")});
    // The total is that of the whole page and not of the clicked tests, and it is one less than
    // with TAllTestsDlg, which adds AppDb.
    EXPECT_EQ(shown->CountLbl->text(), u("Vybráno: 2 / 13"));
}

TEST_F(CrossTestDlg, ThePageMenusSwitchTheirKindOnlyAndLeaveTheRecordTests)
{
    // With all layers there and a method for each test, no box is disabled, so a test that stays
    // off was left out by the menu and not for want of a method.
    ProvideAll();
    TShownDialog<TAllTestsDlg> shown;
    // A record test is switched on by hand first. It has to stay on through all the menu commands
    // below, while GrfKindlevel, of the same kind, has to stay off.
    shown.Use({u("GrfRect")});
    shown->GrfSelectAllMnu->trigger();
    for (const TCrossTest& t : shown->Tests()) {
        const bool expected = t.TestType == ttGrf || t.Name == u("GrfRect");
        EXPECT_EQ(t.Use, expected) << t.Name.toStdString();
        // The flag and its box are compared with the same expectation, so a menu that changed only
        // one of them would fail here.
        EXPECT_EQ(shown->findChild<QCheckBox*>(u("Use") + t.Name)->isChecked(), expected) << t.Name.toStdString();
    }
    shown->GrfDeselectAllMnu->trigger();
    // Switching off leaves the record tests alone just as switching on does, so GrfRect is still
    // on.
    EXPECT_TRUE(shown->Tests()[shown->TestIndex(u("GrfRect"))].Use);
    EXPECT_FALSE(shown->Tests()[shown->TestIndex(u("GrfHistory"))].Use);
    EXPECT_FALSE(shown->Tests()[shown->TestIndex(u("GrfKindlevel"))].Use);
    shown->DbSelectAllMnu->trigger();
    shown->DocSelectAllMnu->trigger();
    // After the graphic tests were switched off above, the tests that are on are those of the
    // database and documentation pages and GrfRect.
    for (const TCrossTest& t : shown->Tests())
        EXPECT_EQ(t.Use, t.TestType == ttDb || t.TestType == ttDoc || t.Name == u("GrfRect"))
            << t.Name.toStdString();
    shown->DbDeselectAllMnu->trigger();
    // Reads as: no database test is on. The other kinds are not judged here.
    for (const TCrossTest& t : shown->Tests())
        EXPECT_TRUE(t.TestType != ttDb || !t.Use) << t.Name.toStdString();
    shown->DocDeselectAllMnu->trigger();
    EXPECT_FALSE(shown->Tests()[shown->TestIndex(u("DocObject"))].Use);
    // The menu items carry their captions and hints.
    EXPECT_EQ(shown->GrfSelectAllMnu->text(), u("Zapnout testy"));
    EXPECT_EQ(shown->DocDeselectAllMnu->toolTip(), u("Vypnout všechny testy dokumentace"));
}

TEST_F(CrossTestDlg, ParametersAreFoundWithoutRegardToCaseAndOverwritten)
{
    TCrossTestDlg dialog;
    // Starts with a valid value, so that the check below proves that a missing parameter clears
    // the variable instead of leaving the old 42 in it.
    QVariant value(42);
    dialog.GetTestParam(u("DbStreetLap"), value);
    EXPECT_FALSE(value.isValid());
    dialog.SetTestParam(u("DbStreetLap"), 10.5);
    dialog.SetTestParam(u("DbCadaster"), true);
    // The lower-case name meets the entry stored above and replaces 10.5 with 25.0. A second entry
    // would let the read below find either of them.
    dialog.SetTestParam(u("dbstreetlap"), 25.0);
    dialog.GetTestParam(u("DBSTREETLAP"), value);
    EXPECT_EQ(value.toDouble(), 25.0);
    EXPECT_EQ(dialog.TestParam(u("DbCadaster")).toBool(), true);
    // The option buttons store their test's parameter from the fifth character.
    QRadioButton on;
    // The first four characters, "Int1", are dropped and the rest, "DbDistrict", names the test. A
    // button with a prefix of another length would store its value under a wrong name.
    on.setObjectName(u("Int1DbDistrict"));
    QRadioButton off;
    off.setObjectName(u("Int0DbDistrict"));
    // No Init was called on this dialog, so the parameters do not depend on the test being
    // registered.
    dialog.IntersectionSet(&on);
    EXPECT_EQ(dialog.TestParam(u("DbDistrict")), QVariant(true));
    dialog.IntersectionReset(&off);
    EXPECT_EQ(dialog.TestParam(u("DbDistrict")), QVariant(false));
}

TEST_F(CrossTestDlg, PageAndUseFlagsComeBackTheModesDoNotAndTheArchiveIsAlwaysOn)
{
    const QString section = u("Forms\\TCrossTestDlg");
    {
        // The block ends the first showing, and by then the settings are stored. They are read
        // straight from the storage before a second dialog is opened.
        TShownDialog<> shown;
        EXPECT_TRUE(shown->chbUseArchive->isChecked());
        EXPECT_FALSE(shown->chbUseArchive->isEnabled());
        EXPECT_TRUE(shown->ListChk->isChecked());
        shown.Use({u("GrfHistory"), u("GrfRect")});
        shown->RepairChk->setChecked(true);
        shown.Page(3);
        // Even a box cleared from code is checked again at the next showing.
        shown->chbUseArchive->setChecked(false);
    }
    const IMapCfgStoragePtr cfg = Cfg->Dyn;
    // The default of -1 is not a page, so a missing key could not pass for the stored 3. The reads
    // below likewise use a default opposite to the expected value.
    EXPECT_EQ(cfg->ReadInteger(section, u("ActivePageIndex"), -1), 3);
    EXPECT_TRUE(cfg->ReadBoolean(section, u("GrfHistory\\Use"), false));
    EXPECT_TRUE(cfg->ReadBoolean(section, u("GrfRect\\Use"), false));
    // A test that is off is stored too, as an explicit false, and is not just left out.
    EXPECT_TRUE(cfg->KeyExists(section, u("GrfKindlevel\\Use")));
    EXPECT_FALSE(cfg->ReadBoolean(section, u("GrfKindlevel\\Use"), true));
    EXPECT_TRUE(cfg->ReadBoolean(section, u("Repair"), false));
    // Checking RepairChk took the default ListChk off, so the stored modes are Repair on and List
    // off.
    EXPECT_FALSE(cfg->ReadBoolean(section, u("List"), true));
    EXPECT_FALSE(cfg->ReadBoolean(section, u("Select"), true));
    // The cleared box is stored as it was, and yet the next dialog shows it checked. The stored
    // value is therefore not what decides the box.
    EXPECT_FALSE(cfg->ReadBoolean(section, u("UseArchive"), true));

    TShownDialog<> again;
    EXPECT_EQ(again->PageControl->ActivePageIndex(), 3);
    EXPECT_TRUE(again->Tests()[again->TestIndex(u("GrfHistory"))].Use);
    EXPECT_TRUE(again->findChild<QCheckBox*>(u("UseGrfRect"))->isChecked());
    // A test stored as off comes back off, beside the two that come back on.
    EXPECT_FALSE(again->Tests()[again->TestIndex(u("GrfBody"))].Use);
    // The modes start with the form's defaults.
    EXPECT_TRUE(again->ListChk->isChecked());
    EXPECT_FALSE(again->RepairChk->isChecked());
    EXPECT_TRUE(again->chbUseArchive->isChecked());
    EXPECT_FALSE(again->chbUseArchive->isEnabled());
}

TEST_F(CrossTestDlg, ADerivedDialogInPlaceOfTheBaseAddsItsTestsAfterTheStandardOnesAndKeepsItsOwnSettings)
{
    // The application replaces the entry with its dialog.
    const TClassCreator kernel = FindClassCreator(TCrossTestDlg::ClassName);
    // Replaces the creator under the name of the base, so a caller that asks for the base dialog
    // gets the derived one. The kernel's creator is kept and put back below.
    RegisterClassCreator(TCrossTestDlg::ClassName, [](QVariantMap&) { return TCrossTestDlg::Execute<TAllTestsDlg>(); });
    QStringList seen;
    const auto previous = TAplikRes::ExecDialog;
    // Takes the place of the modal run: it shows the dialog, works with it and hides it, so
    // nothing waits for a user. For a dialog of another class it returns at once and leaves the
    // list empty, which the assertion after the run reports.
    TAplikRes::ExecDialog = [&seen](QDialog& D) {
        auto* dlg = dynamic_cast<TAllTestsDlg*>(&D);
        if (!dlg)
            return int(QDialog::Rejected);
        D.show();
        for (const TCrossTest& t : dlg->Tests())
            seen << t.Name;
        // Switch the application's database test on and set its limit.
        dlg->PageControl->SetTabIndex(1);
        // The click needs the box enabled, which it is because AppDb was added with a method.
        dlg->findChild<QCheckBox*>(u("UseAppDb"))->click();
        // Differs from the default of 5, so that the 9 read later can only come from the storage.
        dlg->SetTestParam(u("AppDb"), 9);
        D.hide();
        return int(QDialog::Rejected);
    };
    QVariantMap params;
    RunClassCreator(TCrossTestDlg::ClassName, params, u("A_CrossTestExecute"));
    // The hook and the creator are both put back before the first ASSERT, which would leave the
    // test and let the replacements reach the tests that follow.
    TAplikRes::ExecDialog = previous;
    RegisterClassCreator(TCrossTestDlg::ClassName, kernel);

    ASSERT_FALSE(seen.isEmpty()) << "the derived dialog did not open";
    // Each page's own test comes after the standard ones of the page.
    EXPECT_GT(seen.indexOf(u("AppGrf")), seen.indexOf(u("GrfPrimaryDatabase")));
    // DocObject is the last of the standard tests, so this also shows that own tests stand behind
    // the whole registry and not in the middle of it.
    EXPECT_GT(seen.indexOf(u("AppDb")), seen.indexOf(u("DocObject")));
    const IMapCfgStoragePtr cfg = Cfg->Dyn;
    EXPECT_TRUE(cfg->ReadBoolean(u("Forms\\TAllTestsDlg"), u("AppDb\\Use"), false));
    EXPECT_EQ(cfg->ReadInteger(u("Forms\\TAllTestsDlg"), u("AppDb\\Limit"), 0), 9);
    EXPECT_EQ(cfg->ReadInteger(u("Forms\\TAllTestsDlg"), u("ActivePageIndex"), -1), 1);
    // The section of the base must stay without the key, even though the dialog was opened under
    // the name of the base.
    EXPECT_FALSE(cfg->KeyExists(u("Forms\\TCrossTestDlg"), u("ActivePageIndex")));
    // Its panel stands below the standard panels of its page.
    TShownDialog<TAllTestsDlg> shown;
    // No layers are provided here, but DbHistory is one of the unconditional tests, so its panel
    // is there to compare with.
    QWidget* own = shown->findChild<QWidget*>(u("PanelAppDb"));
    QWidget* last = shown->findChild<QWidget*>(u("PanelDbHistory"));
    ASSERT_TRUE(own && last);
    EXPECT_EQ(own->parentWidget(), shown->DbScrollBox);
    auto* layout = shown->DbScrollBox->layout();
    // The position in the layout is compared and not the coordinates, so the check does not depend
    // on the size of the panels.
    EXPECT_GT(layout->indexOf(own), layout->indexOf(last));
    // The new dialog loaded the limit through the reading lambda of AppDb, which completes the
    // round trip of the 9.
    EXPECT_EQ(shown->TestParam(u("AppDb")).toInt(), 9);
}

} // namespace crosstestdlgtest

namespace crosstestdlgtest {

TEST_F(CrossTestDlg, ATestIsSwitchedOnByAClickOfTheMouseOnItsBox)
{
    TShownDialog<> shown;
    auto* box = shown->findChild<QCheckBox*>(u("UseGrfRect"));
    ASSERT_TRUE(box);
    // Lets the pending layout and show events run, so that the positions measured below are final.
    QApplication::processEvents();
    ASSERT_TRUE(box->isVisible());
    // The box lies inside nested panels, so its corner is mapped to the dialog's coordinates
    // before it is compared with the dialog's rectangle.
    const QRect inDialog(box->mapTo(&shown.Dialog, QPoint(0, 0)), box->size());
    EXPECT_TRUE(shown.Dialog.rect().contains(inDialog.center())) << inDialog.x() << "," << inDialog.y();
    // Asks which widget lies topmost at a point 8 pixels from the left edge of the box, at half
    // its height. A label or panel covering the box would be found instead and would take the
    // user's click.
    QWidget* hit = shown.Dialog.childAt(inDialog.topLeft() + QPoint(8, box->height() / 2));
    EXPECT_EQ(hit, box) << (hit ? hit->objectName().toStdString() : std::string("nothing"));
    // Right of its short caption, where the box's width still reaches.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    // The mouse event goes through the box's own hit test, which click() from code bypasses, so
    // this also proves that the box answers at its centre.
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(shown->Tests()[shown->TestIndex(u("GrfRect"))].Use);
    EXPECT_TRUE(shown->OkBtn->isEnabled());
}

} // namespace crosstestdlgtest
