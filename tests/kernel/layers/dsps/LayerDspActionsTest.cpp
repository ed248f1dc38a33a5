// The DSPS commands of the main menu: their captions, their rights in the
// administration's order, visibility by right and state by the tracked long
// process, their places in the program's own main menu, and the search of
// one action's drawing through a stand-in DSPS layer.
#include "DspsFixture.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjectFactory.h"
#include "support/ActionRights.h"
#include "support/ShownMessages.h"

#include <QAction>

namespace layerdspactionstest {

// Decodes a narrow literal as UTF-8, so the Czech captions below compare equal to the program's
// own texts.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

using karbo::test::TRights;
using karbo::test::TRightsRecord;

// A DSPS layer whose action list answers what the test says.
class TFindingDsp : public TDspDouble
{
public:
    // Zero stands for a cancelled choice: SelectAction then returns false. A test sets another
    // number to play the user picking that action.
    int32_t Chosen = 0;
    // Left null, it plays an action that has no drawing. FindAction returns it for whatever number
    // it is asked.
    std::shared_ptr<IGrfObject> Found;
    // One pair for each FindAction call, the action's number and the object limit, so a test can
    // tell both that the search ran and with what arguments.
    QList<std::pair<int32_t, int>> Asked;
    bool SelectAction(int32_t& Id) override
    {
        // Cleared before the choice is looked at, so a refused choice leaves 0 in the caller's
        // variable and not an older number.
        Id = 0;
        if (Chosen == 0)
            return false;
        Id = Chosen;
        return true;
    }
    std::shared_ptr<IGrfObject> FindAction(int32_t Id, uint16_t MaxObjs) override
    {
        Asked.append({Id, MaxObjs});
        return Found;
    }
};

// Captions grows with each call, so a second, unwanted call would show as an extra entry; Last
// keeps just the latest object.
class TRecordingLocalization : public ILocalizationMgr
{
public:
    QStringList Captions;
    std::shared_ptr<IGrfObject> Last;
    void Localize(const QString& Caption, const std::shared_ptr<IGrfObject>& Obj) override
    {
        Captions << Caption;
        Last = Obj;
    }
};

class DspActions : public DspsWorld
{
protected:
    // The application state is set through a free function and outlives a test's own objects.
    // Clearing asProcess here, before the base class tears down, also covers a test that leaves
    // early on a failed ASSERT, so the next test does not start with its commands disabled.
    void TearDown() override
    {
        ResetAppState(asProcess);
        DspsWorld::TearDown();
    }
};

// Each action is flattened to "name: caption | hint" and the whole list compared at once. The
// palette has an empty hint, hence its text ending in "| ".
TEST_F(DspActions, TheActionsCarryTheirCaptionsAndHints)
{
    TLayerDspActions a;
    QStringList texts;
    for (QAction* x : {a.A_DspBrowser, a.A_DspPalette, a.A_DspLevels, a.A_DspFind, a.A_DspCodeFile,
                       a.A_DspDocumentation})
        texts << x->objectName() + u(": ") + x->text() + u(" | ") + x->statusTip();
    EXPECT_EQ(texts, (QStringList{u("A_DspBrowser: Seznam akcí ... | Seznam akcí DSPS"),
                                  u("A_DspPalette: Paleta ... | "),
                                  u("A_DspLevels: Vrstvy ... | Vrstvy DSPS"),
                                  u("A_DspFind: Akce DSPS ... | Vyhledat akci DSPS"),
                                  u("A_DspCodeFile: Správa číselníku ... | Správa číselníku pro akce DSPS"),
                                  u("A_DspDocumentation: Dokumentace ... | Dokumentace akcí DSPS")}));
}

// The comparison is of the whole ordered list, so a right that is moved, added or dropped fails it
// just as a changed caption or group does.
TEST_F(DspActions, TwelveRightsAreRegisteredInOrderWithGroupZero)
{
    TLayerDspActions a;
    const auto record = std::make_shared<TRightsRecord>();
    a.RegisterRights(record);
    EXPECT_EQ(record->Lines, (QStringList{
                                 u("Tools\\Dsp\\Action\\ShowDat = Nástroje|DSPS|Akce|Prohlížet záznam @0"),
                                 u("Tools\\Dsp\\Action\\EditDat = Nástroje|DSPS|Akce|Editovat záznam @0"),
                                 u("Tools\\Dsp\\Action\\New = Nástroje|DSPS|Akce|Nová @0"),
                                 u("Tools\\Dsp\\Action\\Delete = Nástroje|DSPS|Akce|Smazat @0"),
                                 u("Tools\\Dsp\\Action\\ShowDoc = Nástroje|DSPS|Akce|Prohlížet dokumentaci @0"),
                                 u("Tools\\Dsp\\Action\\EditDoc = Nástroje|DSPS|Akce|Editovat dokumentaci @0"),
                                 u("Tools\\Dsp\\Browser = Nástroje|DSPS|Seznam akcí @0"),
                                 u("Tools\\Dsp\\Levels = Nástroje|DSPS|Vrstvy @0"),
                                 u("Tools\\Dsp\\CodeFile = Nástroje|DSPS|Číselníky @0"),
                                 u("Tools\\Dsp\\Palette = Nástroje|DSPS|Paleta @0"),
                                 u("Tools\\Dsp\\Documents = Nástroje|DSPS|Dokumentace @0"),
                                 u("Localization\\DspBrw = Vyhledat|Akce DSPS @0"),
                             }));
}

using karbo::test::TRightCase;

class DspActionRight : public DspActions, public testing::WithParamInterface<TRightCase>
{
};

// Granting a single right and then walking through all of the object's actions checks both sides:
// the matching action appears and the others stay hidden.
TEST_P(DspActionRight, AnActionIsShownExactlyWithItsRight)
{
    TLayerDspActions a;
    const auto rights = std::make_shared<TRights>();
    rights->Granted = {u(GetParam().Right)};
    a.RefreshRights(rights);
    for (QAction* x : a.Actions)
        EXPECT_EQ(x->isVisible(), x->objectName() == u(GetParam().Action)) << x->objectName().toStdString();
    // Null rights come after a granted one on purpose: the action that was just visible has to be
    // hidden again.
    a.RefreshRights(nullptr);
    for (QAction* x : a.Actions)
        EXPECT_FALSE(x->isVisible()) << x->objectName().toStdString();
}

// The "documents" case grants its right in lower case, unlike the spelling it is registered under,
// and still expects the action to be shown.
INSTANTIATE_TEST_SUITE_P(Rights, DspActionRight,
                         testing::Values(TRightCase{"browser", "Tools\\Dsp\\Browser", "A_DspBrowser"},
                                         TRightCase{"palette", "Tools\\Dsp\\Palette", "A_DspPalette"},
                                         TRightCase{"levels", "Tools\\Dsp\\Levels", "A_DspLevels"},
                                         TRightCase{"codeFile", "Tools\\Dsp\\CodeFile", "A_DspCodeFile"},
                                         TRightCase{"documents", "tools\\dsp\\documents", "A_DspDocumentation"},
                                         TRightCase{"find", "Localization\\DspBrw", "A_DspFind"}));

TEST_F(DspActions, ActionsAreDisabledWhileATrackedProcessRunsButTheSearchIsLeftAlone)
{
    TLayerDspActions a;
    const auto rights = std::make_shared<TRights>();
    rights->Granted = {u("Tools\\Dsp\\Browser"), u("Tools\\Dsp\\Levels"), u("Localization\\DspBrw")};
    a.RefreshRights(rights);
    // Set by hand against its granted right: if UpdateActions touched the search, it would come
    // back enabled. The same is tried the other way round below, enabled by hand while a process
    // runs.
    a.A_DspFind->setEnabled(false);
    a.UpdateActions();
    EXPECT_TRUE(a.A_DspBrowser->isEnabled());
    EXPECT_TRUE(a.A_DspLevels->isEnabled());
    // No process runs yet; the palette is disabled because its right is not among the three
    // granted.
    EXPECT_FALSE(a.A_DspPalette->isEnabled());
    EXPECT_FALSE(a.A_DspFind->isEnabled());
    a.A_DspFind->setEnabled(true);
    SetAppState(asProcess);
    a.UpdateActions();
    EXPECT_FALSE(a.A_DspBrowser->isEnabled());
    EXPECT_FALSE(a.A_DspLevels->isEnabled());
    EXPECT_TRUE(a.A_DspFind->isEnabled());
}

// The form, the GUI and the main menu have to stand before Activate, which puts the commands into
// that menu.
TEST_F(DspActions, TheCommandsSitInTheToolsSubmenuAndTheLocationMenu)
{
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    gui->RegisterToolBar<TTbMainMenu>();
    {
        // The inner block destroys the actions while the menu and the form still exist.
        TLayerDspActions a;
        a.Activate();
        // A second activation must add nothing; the two counts of 1 below depend on this repeated
        // call.
        a.Activate();
        const IMapMenuItemPtr tools = gui->MainMenu()->GetItem(QStringLiteral("ToolsMnu"));
        ASSERT_TRUE(tools);
        // Counted by caption over the whole menu, since a lookup by name hands back one item and
        // would not reveal a duplicate.
        int dspItems = 0;
        for (int i = 0; i < tools->ItemCount(); ++i)
            dspItems += tools->GetItem(i)->Caption() == u("DSPS");
        EXPECT_EQ(dspItems, 1);
        const IMapMenuItemPtr dsp = tools->GetItem(QStringLiteral("Dsp"));
        ASSERT_TRUE(dsp);
        EXPECT_EQ(dsp->Caption(), u("DSPS"));
        // An item without an action would enter the list as "-", so the comparison also proves
        // that the submenu holds nothing besides these five commands.
        QStringList names;
        for (int i = 0; i < dsp->ItemCount(); ++i)
            names << (dsp->GetItem(i)->Action() ? dsp->GetItem(i)->Action()->objectName() : u("-"));
        EXPECT_EQ(names, (QStringList{u("A_DspBrowser"), u("A_DspPalette"), u("A_DspLevels"), u("A_DspCodeFile"),
                                      u("A_DspDocumentation")}));
        const IMapMenuItemPtr find = gui->MainMenu()->GetItem(QStringLiteral("LocalizationMnu"));
        ASSERT_TRUE(find);
        int found = 0;
        for (int i = 0; i < find->ItemCount(); ++i)
            found += find->GetItem(i)->Action() == a.A_DspFind;
        EXPECT_EQ(found, 1);
    }
    // The GUI was built on a raw pointer to the form, so the map lets go of it first, then the
    // test's own reference is dropped, and the form goes last.
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
}

// Chosen stays 0, so SelectAction returns false and the command must end there: no search, no
// message and nothing to locate.
TEST_F(DspActions, ACancelledChoiceSearchesNothing)
{
    const auto dsp = std::make_shared<TFindingDsp>();
    Layers->Dsp = dsp;
    const auto loc = std::make_shared<TRecordingLocalization>();
    Map->SetLocalization(loc);
    TShownMessages shown;
    TLayerDspActions a;
    a.A_DspFindExecute();
    EXPECT_TRUE(dsp->Asked.isEmpty());
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_TRUE(loc->Captions.isEmpty());
}

// Found stays null while action 12 is chosen. The search is asked once, with a limit of 2000
// objects, and its empty answer leads to the message instead of the location service.
TEST_F(DspActions, AnActionWithoutDrawingShowsTheInformationAndNothingIsLocated)
{
    const auto dsp = std::make_shared<TFindingDsp>();
    dsp->Chosen = 12;
    Layers->Dsp = dsp;
    const auto loc = std::make_shared<TRecordingLocalization>();
    Map->SetLocalization(loc);
    TShownMessages shown;
    TLayerDspActions a;
    a.A_DspFindExecute();
    EXPECT_EQ(dsp->Asked, (QList<std::pair<int32_t, int>>{{12, 2000}}));
    EXPECT_EQ(shown.Texts, QStringList{u("K akci 12 nenalezen grafický popis !")});
    EXPECT_TRUE(loc->Captions.isEmpty());
}

TEST_F(DspActions, FoundElementsReachTheLocationServiceUnderTheCaption)
{
    const auto dsp = std::make_shared<TFindingDsp>();
    dsp->Chosen = 7;
    // The object group is registered before the factory is asked for an object. The ASSERT below
    // matters because a null Found would send the command down the path of an action without
    // drawing.
    RegisterObjGroup();
    dsp->Found = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(8));
    ASSERT_TRUE(dsp->Found);
    Layers->Dsp = dsp;
    const auto loc = std::make_shared<TRecordingLocalization>();
    Map->SetLocalization(loc);
    TShownMessages shown;
    TLayerDspActions a;
    a.A_DspFindExecute();
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_EQ(loc->Captions, QStringList{u("objekty akce DSPS (7)")});
    // Shared pointers compare by address, so this demands the very object the layer returned, not
    // an equal one.
    EXPECT_EQ(loc->Last, dsp->Found);
}

} // namespace layerdspactionstest
