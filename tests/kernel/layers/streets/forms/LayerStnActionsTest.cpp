// The street-network layer's commands as a user meets them: the module that
// the real layer's activation brings in, its menu entries, its rights and
// their visibility, each command's layer operation and the tracked-process
// rule.
#include "StnFormsWorld.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerGRF.h"

#include <gtest/gtest.h>

#include <QAction>

namespace stnformstest {
namespace {

// An application whose databases have the wizard columns of Types.
class TWizardApp : public IGrfAppInterface
{
public:
    int GetDatabaseCount() override { return Databases; }
    TWizardDataTypes PrimaryDatabaseWizardTypes() override { return Types; }
    // One database by default, so a test that sets only the columns gets its selections. Setting 0
    // switches them off whatever the columns are.
    int Databases = 1;
    TWizardDataTypes Types;
};

// Stands in for the graphic-file layer, through which the module reaches the application. The
// application is public and shared, so a test can change its columns between two calls.
class TGrfWithApp : public ILayerGRF
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<TWizardApp> App = std::make_shared<TWizardApp>();
};

class TRightsRecorder : public IRightsReg
{
public:
    // The using line below keeps the other overloads of RegisterRight visible, which this override
    // would otherwise hide.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        // Path, description and default groups in one line, so that a list comparison also checks
        // the order. The first one reads Select\SelectByStreet | Výběr\Ulice | 1.
        Lines << Name.join(u("\\")) + u(" | ") + Description.join(u("\\")) + u(" | ") + QString::number(DefaultGroups);
    }
    using IRightsReg::RegisterRight;
    QStringList Lines;
};

// The street-network layer with every command's operation written down.
class TRecordingStn : public TLayerStn
{
public:
    // The three finds also note which find was active at the moment of the call. This shows that
    // the command set it before it started the operation, and not afterwards.
    void FindStreets() override { Calls << u("FindStreets ") + ActiveFind(); }
    void FindStreetLaps() override { Calls << u("FindStreetLaps ") + ActiveFind(); }
    void FindCrossings() override { Calls << u("FindCrossings ") + ActiveFind(); }
    void BrwStreet() override { Calls << u("BrwStreet"); }
    void BrwStreetLap() override { Calls << u("BrwStreetLap"); }
    void BrwCrossing() override { Calls << u("BrwCrossing"); }
    void DocumentsBrw() override { Calls << u("DocumentsBrw"); }
    void SelectByStreet() override { Calls << u("SelectByStreet"); }
    void SelectByStreetLap() override { Calls << u("SelectByStreetLap"); }
    void SelectByCrossing() override { Calls << u("SelectByCrossing"); }
    // The last active find set on the main menu.
    static QString ActiveFind()
    {
        auto* menu = dynamic_cast<TFindRecordingMenu*>(MapMainMenu());
        // A dash stands for no active find, or for a main menu that does not record. A wrong order
        // thus gives a readable difference and not a crash.
        return menu && !menu->FindSet.isEmpty() ? menu->FindSet.last() : u("-");
    }
    QStringList Calls;
};

class LayerStnActionsTest : public StnFormsWorld
{
protected:
    void SetUp() override
    {
        StnFormsWorld::SetUp();
        if (HasFatalFailure())
            return;
        // The graphic layer is in place before a test calls Start, because the module's selections
        // depend on the columns of its application.
        Layers->SetLayer(ltGrf, Grf);
    }
    void TearDown() override
    {
        // Taken out again before the base clears up, in the reverse order of SetUp.
        Layers->SetLayer(ltGrf, nullptr);
        StnFormsWorld::TearDown();
    }
    // The children of a menu item as "tag{action}@position" or
    // "tag(caption)@position".
    static QStringList Children(const IMapMenuItemPtr& Item)
    {
        QStringList out;
        // A null item gives an empty list, so a missing menu fails the comparison and does not
        // crash the loop.
        for (int i = 0; Item && i < Item->ItemCount(); ++i) {
            const IMapMenuItemPtr c = Item->GetItem(i);
            QString text = c->TagName();
            // The entries checked here have no tag, so they begin with the brace, as in
            // {A_SelectByStreet}@15. An entry without an action would show its caption in round
            // brackets.
            text += c->Action() ? u("{") + c->Action()->objectName() + u("}") : u("(") + c->Caption() + u(")");
            out << text + u("@") + QString::number(c->Position());
        }
        return out;
    }
    // One street column and both crossing columns, which is what all three selections need
    // together.
    void AllWizardColumns()
    {
        Grf->App->Types.Include(wtStreet);
        Grf->App->Types.Include(wtCrossing1);
        Grf->App->Types.Include(wtCrossing2);
    }

    std::shared_ptr<TGrfWithApp> Grf = std::make_shared<TGrfWithApp>();
};

TEST_F(LayerStnActionsTest, TheActivationHangsTheCommandsUnderTheirMenus)
{
    AllWizardColumns();
    Start();
    const IMapMenuItemPtr byStn = Item({u("SelectMnu"), u("SelectByStn")});
    ASSERT_TRUE(byStn);
    EXPECT_EQ(byStn->Caption(), u("Výběr podle uliční sítě"));
    EXPECT_EQ(byStn->Position(), 15);
    // The selections have fixed places, 15 to 17, while the entries of the other two menus carry
    // -1 and so rely on the order in which they were added.
    EXPECT_EQ(Children(byStn),
              (QStringList{u("{A_SelectByStreet}@15"), u("{A_SelectByLap}@16"), u("{A_SelectByCrossing}@17")}));
    const IMapMenuItemPtr tools = Item({u("ToolsMnu"), u("Stn")});
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->Caption(), u("Uliční síť"));
    EXPECT_EQ(tools->Position(), 5);
    EXPECT_EQ(Children(tools), (QStringList{u("{A_StnBrwStreet}@-1"), u("{A_StnBrwLap}@-1"),
                                            u("{A_StnBrwCrossing}@-1"), u("{A_StnBrwDocuments}@-1")}));
    const IMapMenuItemPtr find = Item({u("LocalizationMnu"), u("STN")});
    ASSERT_TRUE(find);
    EXPECT_EQ(find->Caption(), u("Uliční síť"));
    EXPECT_EQ(find->Position(), 5);
    EXPECT_EQ(Children(find),
              (QStringList{u("{A_StnFindStreet}@-1"), u("{A_StnFindLap}@-1"), u("{A_StnFindCrossing}@-1")}));
    // The texts as the user reads them, the misspelt hint and the double
    // blanks included.
    EXPECT_EQ(Module->A_StnBrwLap->toolTip(), u("Sezsnam uličních úseků"));
    EXPECT_EQ(Module->A_StnFindLap->toolTip(), u("Vyhledat uliční úsek "));
    EXPECT_EQ(Module->A_SelectByLap->text(), u("Příslušnost k uličním  úsekům ..."));
    EXPECT_EQ(Module->A_SelectByCrossing->text(), u("Příslušnost k uličním  křižovatkám ..."));
    // A second activation places nothing twice.
    Module->Activate();
    EXPECT_EQ(Children(find).size(), 3);
    EXPECT_EQ(Children(byStn).size(), 3);
}

TEST_F(LayerStnActionsTest, TheRightsAreRegisteredInOrderAndTheSelectionsOnlyWithTheirColumns)
{
    AllWizardColumns();
    Start();
    auto reg = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(reg);
    // The number at the end is the default group value handed over with the right. The three
    // selections come first, which the shortened lists below depend on.
    const QStringList expected{
        u("Select\\SelectByStreet | Výběr\\Ulice | 1"),
        u("Select\\SelectByStreetLap | Výběr\\Uliční úseky | 1"),
        u("Select\\SelectByCrossing | Výběr\\Uliční křižovatky | 1"),
        u("Tools\\Stn\\BrwStreet | Nástroje\\Uliční síť\\Seznam ulic | 0"),
        u("Tools\\Stn\\BrwStreetLap | Nástroje\\Uliční síť\\Seznam uličních úseků | 0"),
        u("Tools\\Stn\\BrwCrossing | Nástroje\\Uliční síť\\Seznam křižovatek | 0"),
        u("Tools\\Stn\\DocumentsBrw | Nástroje\\Uliční síť\\Seznam dokumentace | 0"),
        u("Tools\\Stn\\ShowStreet | Nástroje\\Uliční síť\\Prohlížet záznamy ulic | 2"),
        u("Tools\\Stn\\ShowStreetLap | Nástroje\\Uliční síť\\Prohlížet záznamy uličních úseků | 2"),
        u("Tools\\Stn\\ShowCrossing | Nástroje\\Uliční síť\\Prohlížet záznamy křižovatek | 2"),
        u("Tools\\Stn\\DocumentsShow | Nástroje\\Uliční síť\\Prohlížení dokumentace | 2"),
        u("Tools\\Stn\\EditStreet | Nástroje\\Uliční síť\\Editovat jména ulic | 2"),
        u("Tools\\Stn\\EditStreetLap | Nástroje\\Uliční síť\\Editovat záznamy uličních úseků | 2"),
        u("Tools\\Stn\\EditCrossing | Nástroje\\Uliční síť\\Editovat záznamy křižovatek | 2"),
        u("Tools\\Stn\\DocumentsEdit | Nástroje\\Uliční síť\\Editace dokumentace | 2"),
        u("Localization\\Stn\\Street | Vyhledat\\Uliční síť\\Seznam ulic | 0"),
        u("Localization\\Stn\\StreetLap | Vyhledat\\Uliční síť\\Uliční úseky | 0"),
        u("Localization\\Stn\\Crossing | Vyhledat\\Uliční síť\\Křižovatky | 0"),
    };
    EXPECT_EQ(reg->Lines, expected);

    // Without street or crossing columns no selection right exists.
    Grf->App->Types = {};
    auto none = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(none);
    // Leaving out the first three of the 18 lines takes away just the selections. The other 15 do
    // not depend on the columns.
    EXPECT_EQ(none->Lines, expected.mid(3));
    // Street columns alone give the street selection only.
    Grf->App->Types.Include(wtStreetNumber);
    auto street = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(street);
    ASSERT_FALSE(street->Lines.isEmpty());
    EXPECT_EQ(street->Lines.first(), expected.first());
    // 18 less 2 is 16: the street selection and the 15 independent rights. The two that need
    // crossings are missing.
    EXPECT_EQ(street->Lines.size(), expected.size() - 2);
    // An application without databases has none.
    Grf->App->Databases = 0;
    auto noDb = std::make_shared<TRightsRecorder>();
    Module->RegisterRights(noDb);
    EXPECT_EQ(noDb->Lines, expected.mid(3));
}

struct TVisibilityCase
{
    const char* Name;
    QStringList Granted;
    // The columns the application is given before the start; the fixture begins with none.
    QList<TWizardDataType> Columns;
    QStringList Visible; // the module's visible actions in their order
};

// GoogleTest finds this by the type of its argument, and PrintToStringParamName below makes the
// test's name from it. Names may therefore hold only letters, digits and underscores, and must
// differ from each other.
void PrintTo(const TVisibilityCase& C, std::ostream* os)
{
    *os << C.Name;
}

class LayerStnActionsVisibility : public LayerStnActionsTest, public testing::WithParamInterface<TVisibilityCase>
{
};

TEST_P(LayerStnActionsVisibility, EachCommandShowsByItsRightAndCondition)
{
    const TVisibilityCase& c = GetParam();
    for (TWizardDataType t : c.Columns)
        Grf->App->Types.Include(t);
    // The rights are granted before the start, and RefreshRights then applies them to the module,
    // which is there only after Start.
    Rights->Granted = QSet<QString>(c.Granted.begin(), c.Granted.end());
    Start();
    Module->RefreshRights(Rights);
    QStringList visible;
    // Walking through the module's own list keeps its order, so the expected names must be written
    // in that order and not in the order of the granted rights.
    for (QAction* a : Module->Actions)
        if (a->isVisible())
            visible << a->objectName();
    EXPECT_EQ(visible, c.Visible);
}

// A selection needs both its right and its columns: the first case has columns without rights, the
// fifth rights without columns. In the last one the single crossing column is too little for laps
// and crossings alike, while the street number is enough for streets.
INSTANTIATE_TEST_SUITE_P(
    Rights, LayerStnActionsVisibility,
    testing::Values(
        TVisibilityCase{"NoRights", {}, {wtStreet, wtCrossing1, wtCrossing2}, {}},
        TVisibilityCase{"BrowseStreetsWithoutFindingThem",
                        {u("Tools\\Stn\\BrwStreet")},
                        {},
                        {u("A_StnBrwStreet")}},
        TVisibilityCase{"FindRightsIgnoreCase",
                        {u("localization\\stn\\street"), u("LOCALIZATION\\STN\\CROSSING")},
                        {},
                        {u("A_StnFindStreet"), u("A_StnFindCrossing")}},
        TVisibilityCase{"SelectionsWithTheirColumns",
                        {u("Select\\SelectByStreet"), u("Select\\SelectByStreetLap"), u("Select\\SelectByCrossing")},
                        {wtStreet, wtCrossing1, wtCrossing2},
                        {u("A_SelectByStreet"), u("A_SelectByLap"), u("A_SelectByCrossing")}},
        TVisibilityCase{"SelectionsWithoutColumns",
                        {u("Select\\SelectByStreet"), u("Select\\SelectByStreetLap"), u("Select\\SelectByCrossing")},
                        {},
                        {}},
        TVisibilityCase{"OneCrossingColumnIsNotEnough",
                        {u("Select\\SelectByStreet"), u("Select\\SelectByStreetLap"), u("Select\\SelectByCrossing")},
                        {wtStreetNumber, wtCrossing1},
                        {u("A_SelectByStreet")}}),
    testing::PrintToStringParamName());

TEST_F(LayerStnActionsTest, AnApplicationWithoutStreetColumnsHasNoSelectionsInTheMenu)
{
    // All three rights are granted, so the missing columns are the only thing left that can hide
    // the selections.
    Rights->Granted = {u("Select\\SelectByStreet"), u("Select\\SelectByStreetLap"), u("Select\\SelectByCrossing")};
    Start();
    Module->RefreshRights(Rights);
    Menu->Build();
    // The menu works out its own visibility after it is built. The actions are looked at only
    // then, because this pass must not bring back what the module has hidden.
    Menu->UpdateVisibility();
    for (QAction* a : {Module->A_SelectByStreet, Module->A_SelectByLap, Module->A_SelectByCrossing})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
}

TEST_F(LayerStnActionsTest, EachCommandRunsItsLayerOperation)
{
    // The layer of this test writes its operations down.
    RegisterLayerClass(ltStn, [] { return std::make_shared<TRecordingStn>(); });
    AllWizardColumns();
    // The rights are taken from the module's own table, so a right added there later is granted
    // here without touching the test.
    for (const TLayerStnActions::TRightDef& r : TLayerStnActions::RightDefs())
        Rights->Granted << r.Path.join(u("\\"));
    Start();
    // RefreshRights and then UpdateActions bring the actions to the state a user would meet before
    // they are triggered.
    Module->RefreshRights(Rights);
    Module->UpdateActions();
    auto stn = std::dynamic_pointer_cast<TRecordingStn>(Layers->GetStn());
    ASSERT_TRUE(stn);
    for (QAction* a : Module->Actions)
        a->trigger();
    // One call for each action in the module's order: finds, lists, documents, selections. A
    // command wired to a neighbour's operation, or to none, shifts or shortens this list.
    EXPECT_EQ(stn->Calls, (QStringList{u("FindStreets A_StnFindStreet"), u("FindStreetLaps A_StnFindLap"),
                                       u("FindCrossings A_StnFindCrossing"), u("BrwStreet"), u("BrwStreetLap"),
                                       u("BrwCrossing"), u("DocumentsBrw"), u("SelectByStreet"),
                                       u("SelectByStreetLap"), u("SelectByCrossing")}));
    // Only the three finds set the active find.
    EXPECT_EQ(Menu->FindSet, (QStringList{u("A_StnFindStreet"), u("A_StnFindLap"), u("A_StnFindCrossing")}));
}

TEST_F(LayerStnActionsTest, ATrackedProcessDisablesEveryCommandUntilTheNextIdle)
{
    AllWizardColumns();
    Rights->Granted = {u("Select\\SelectByStreet"), u("Select\\SelectByStreetLap"), u("Select\\SelectByCrossing"),
                       u("Tools\\Stn\\BrwStreet"), u("Tools\\Stn\\BrwStreetLap"), u("Tools\\Stn\\BrwCrossing"),
                       u("Tools\\Stn\\DocumentsBrw"), u("Localization\\Stn\\Street"),
                       u("Localization\\Stn\\StreetLap"), u("Localization\\Stn\\Crossing")};
    Start();
    Module->RefreshRights(Rights);
    Module->UpdateActions();
    // Every command must be enabled first, or the disabled state checked later could have had
    // another reason.
    for (QAction* a : Module->Actions)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    // The registry's idle pass.
    SetAppState(asProcess);
    RealGui->RefreshControls();
    RealGui->UpdateControls();
    for (QAction* a : Module->Actions)
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // The checks above are EXPECTs and do not leave the test when they fail, so the state is taken
    // back in any case. The commands are checked again only after another full pass.
    ResetAppState(asProcess);
    RealGui->RefreshControls();
    RealGui->UpdateControls();
    for (QAction* a : Module->Actions)
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

} // namespace
} // namespace stnformstest
