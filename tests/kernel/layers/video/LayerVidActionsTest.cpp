// The video passport's commands: captions and images, the eleven rights in
// the administration's order, visibility by right, enabling by the active
// manager, the network layers and the tracked long process, the places in
// the program's own main menu, and the search through a stand-in layer.
#include "VideoFixture.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/LayerVidActions.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "support/ActionRights.h"
#include "support/ShownMessages.h"

#include <QAction>

namespace vidactions_test {

// Reads the literals as UTF-8, which the Czech captions with their accented letters need.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

using karbo::test::TRights;
using karbo::test::TRightsRecord;

// The layer as the commands reach it.
class TActLayer : public ILayerVID
{
public:
    ILayerVidCfgPtr GetVidCfg() override { return Cfg; }
    // Follows the configured name, so a test makes a manager active just by filling Cfg->Active.
    bool ActiveVideoMgr() override { return !Cfg->Active.isEmpty(); }
    // Logs the manager name and the view flag in one string: name PRAHA1 with viewing allowed
    // gives "lap:PRAHA1+", and an empty name gives "lap:+".
    void ShowVideoLap(const QString& MgrName, bool AllowView) override { Calls << u("lap:") + MgrName + (AllowView ? u("+") : u("-")); }
    void ShowVideoMgr() override { Calls << u("managers"); }
    // The returned flag and the object are set independently. A test can therefore play a
    // cancelled selection, a selection without an object and a selection with one.
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override
    {
        Calls << u("browser");
        GrfObj = Found;
        return Picked;
    }
    std::shared_ptr<TVidCfg> Cfg = std::make_shared<TVidCfg>();
    QStringList Calls;
    bool Picked = false;
    std::shared_ptr<IGrfObject> Found;
};

class TRecordingLocalization : public ILocalizationMgr
{
public:
    QList<std::shared_ptr<IGrfObject>> Located;
    // Keeps the located objects instead of moving a map view, so a test can check both their
    // number and their identity.
    void Localize(const std::shared_ptr<IGrfObject>& Obj) override { Located << Obj; }
};

class VidActions : public VideoStore
{
protected:
    void SetUp() override
    {
        VideoStore::SetUp();
        Layer = std::make_shared<TActLayer>();
        Layers->SetLayer(ltVid, Layer);
    }
    void TearDown() override
    {
        // The application state outlives a single test, and the enabling case with a running
        // process sets it without clearing it. Resetting it here works also after a failed
        // assertion.
        ResetAppState(asProcess);
        VideoStore::TearDown();
    }
    std::shared_ptr<TActLayer> Layer;
};

TEST_F(VidActions, TheActionsCarryTheirCaptionsHintsCategoriesAndImages)
{
    TLayerVidActions a;
    QStringList texts;
    // Turns each action into one line of name, caption, hint, category and image. An action
    // without an ImageIndex property gets -1, as the search command does.
    for (QAction* x : a.Actions)
        texts << x->objectName() + u(": ") + x->text() + u(" | ") + x->statusTip() + u(" | ") +
                     x->property("Category").toString() + u(" | ") +
                     QString::number(x->property("ImageIndex").isValid() ? x->property("ImageIndex").toInt() : -1);
    EXPECT_EQ(texts, (QStringList{
                         u("A_LapVidBrw: Úseky s videopasportem | Uliční/silniční úseky s videopasportem | "
                           "Nástroje\\Videopasport | 204"),
                         u("A_LapVidMgr: Správa videopasportu | Správa videopasportu | Nástroje\\Videopasport | 211"),
                         u("A_LapVidFind: Úseky s videopasportem | Uliční/silniční úseky s videopasportem | Vyhledat | -1"),
                     }));
    // None of the commands may claim a keyboard shortcut.
    for (QAction* x : a.Actions)
        EXPECT_TRUE(x->shortcut().isEmpty()) << x->objectName().toStdString();
}

TEST_F(VidActions, ElevenRightsAreRegisteredInOrderWithTheirGroupsAndDescriptions)
{
    TLayerVidActions a;
    const auto record = std::make_shared<TRightsRecord>();
    a.RegisterRights(record);
    // Each line reads name = description parts @ group. The ten rights under Tools are in group 1
    // and the search right is in group 0. Comparing whole lists fixes the order as well, so a
    // right inserted in the middle breaks this test.
    EXPECT_EQ(record->Lines,
              (QStringList{
                  u("Tools\\Vid\\Brw\\View = Nástroje|Videopasport|Seznam úseků s videopasportem|Prohlížení seznamu @1"),
                  u("Tools\\Vid\\Brw\\Add = Nástroje|Videopasport|Seznam úseků s videopasportem|Přidat záznam @1"),
                  u("Tools\\Vid\\Brw\\Edit = Nástroje|Videopasport|Seznam úseků s videopasportem|Editovat záznam @1"),
                  u("Tools\\Vid\\Brw\\Del = Nástroje|Videopasport|Seznam úseků s videopasportem|Smazat záznam @1"),
                  u("Tools\\Vid\\Mgr\\View = Nástroje|Videopasport|Správa videopasportu|Prohlížení aktivního správce @1"),
                  u("Tools\\Vid\\Mgr\\Import = Nástroje|Videopasport|Správa videopasportu|Import do aktivního správce @1"),
                  u("Tools\\Vid\\Mgr\\Del = Nástroje|Videopasport|Správa videopasportu|Zrušení správce @1"),
                  u("Tools\\Vid\\Mgr\\Create = Nástroje|Videopasport|Správa videopasportu|Založení správce @1"),
                  u("Tools\\Vid\\Mgr\\Fill = Nástroje|Videopasport|Správa videopasportu|Dávkové naplnění obsahu správce @1"),
                  u("Tools\\Vid\\Mgr\\Edit = Nástroje|Videopasport|Správa videopasportu|Oprava popisu správce @1"),
                  u("Localization\\LapVidFind = Vyhledat|Úseky s videopasportem @0"),
              }));
    // The second part is the layer kind's caption.
    EXPECT_EQ(LayerTypeCaptions[ltVid], u("Videopasport"));
}

using karbo::test::TRightCase;

class VidActionRight : public VidActions, public testing::WithParamInterface<TRightCase>
{
};

// Grants a single right and expects exactly the matching action to be visible. The managers case
// spells its right in lower case and must still match. The none case grants a right that shows no
// command, and its action name "-" equals no object name, so everything is expected hidden.
TEST_P(VidActionRight, AnActionIsShownExactlyWithItsRight)
{
    TLayerVidActions a;
    const auto rights = std::make_shared<TRights>();
    rights->Granted = {u(GetParam().Right)};
    a.RefreshRights(rights);
    for (QAction* x : a.Actions)
        EXPECT_EQ(x->isVisible(), x->objectName() == u(GetParam().Action)) << x->objectName().toStdString();
    // Without a rights object nothing is shown, not even the action that was visible a moment ago.
    a.RefreshRights(nullptr);
    for (QAction* x : a.Actions)
        EXPECT_FALSE(x->isVisible()) << x->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Rights, VidActionRight,
                         testing::Values(TRightCase{"browse", "Tools\\Vid\\Brw\\View", "A_LapVidBrw"},
                                         TRightCase{"managers", "tools\\vid\\mgr\\view", "A_LapVidMgr"},
                                         TRightCase{"find", "Localization\\LapVidFind", "A_LapVidFind"},
                                         TRightCase{"none", "Tools\\Vid\\Mgr\\Create", "-"}));

// One combination of conditions with the expected state of the three commands. Browsing and
// searching need both an active manager and a street or road layer, while managing needs neither.
// A running process disables all three, and a hidden action is disabled without affecting the
// other two.
struct TEnableCase
{
    const char* Name;
    bool Active;
    TLayerType Network; // ltNone: none
    bool Process;
    const char* Hidden; // an action hidden by its right, or null
    bool Brw, Mgr, Find;
};

void PrintTo(const TEnableCase& c, std::ostream* os)
{
    *os << c.Name;
}

class VidActionEnabling : public VidActions, public testing::WithParamInterface<TEnableCase>
{
};

TEST_P(VidActionEnabling, TheActionsFollowTheManagerTheNetworkTheProcessAndTheirVisibility)
{
    const TEnableCase& c = GetParam();
    if (c.Active)
        Layer->Cfg->Active = u("PRAHA1");
    // One network layer is enough: the street case and the road case each install just their own
    // and expect the same result.
    if (c.Network == ltStn)
        Layers->SetLayer(ltStn, std::make_shared<TVidStn>());
    if (c.Network == ltRdn)
        Layers->SetLayer(ltRdn, std::make_shared<TVidRdn>());
    if (c.Process)
        SetAppState(asProcess);
    TLayerVidActions a;
    for (QAction* x : a.Actions) {
        // Sets the visibility directly in place of going through the rights, so the case depends
        // on UpdateActions alone.
        x->setVisible(!c.Hidden || x->objectName() != u(c.Hidden));
        // Flips the state the constructor left, so an expectation cannot be met by a value that
        // UpdateActions simply never touched.
        x->setEnabled(!x->isEnabled());
    }
    a.UpdateActions();
    EXPECT_EQ(a.A_LapVidBrw->isEnabled(), c.Brw);
    EXPECT_EQ(a.A_LapVidMgr->isEnabled(), c.Mgr);
    EXPECT_EQ(a.A_LapVidFind->isEnabled(), c.Find);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VidActionEnabling,
    testing::Values(TEnableCase{"all", true, ltStn, false, nullptr, true, true, true},
                    TEnableCase{"roads", true, ltRdn, false, nullptr, true, true, true},
                    TEnableCase{"noManager", false, ltStn, false, nullptr, false, true, false},
                    TEnableCase{"noNetwork", true, ltNone, false, nullptr, false, true, false},
                    TEnableCase{"process", true, ltStn, true, nullptr, false, false, false},
                    TEnableCase{"hiddenManagers", true, ltStn, false, "A_LapVidMgr", true, false, true},
                    TEnableCase{"hiddenFind", true, ltStn, false, "A_LapVidFind", true, true, false}));

TEST_F(VidActions, TheCommandsSitInTheToolsSubmenuAndTheLocationMenu)
{
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    gui->RegisterToolBar<TTbMainMenu>();
    {
        TLayerVidActions a;
        a.Activate();
        // The second activation must not add the items again; the counts of 1 below for the
        // submenu and the search command check that.
        a.Activate();
        const IMapMenuItemPtr tools = gui->MainMenu()->GetItem(QStringLiteral("ToolsMnu"));
        ASSERT_TRUE(tools);
        // Counts by caption over the whole Tools menu, since looking up the key Vid would return
        // one item even if there were two.
        int vidItems = 0;
        for (int i = 0; i < tools->ItemCount(); ++i)
            vidItems += tools->GetItem(i)->Caption() == u("Videopasport");
        EXPECT_EQ(vidItems, 1);
        const IMapMenuItemPtr vid = tools->GetItem(QStringLiteral("Vid"));
        ASSERT_TRUE(vid);
        EXPECT_EQ(vid->Caption(), u("Videopasport"));
        EXPECT_DOUBLE_EQ(vid->Position(), 4.0);
        ASSERT_EQ(vid->ItemCount(), 2);
        EXPECT_EQ(vid->GetItem(0)->Action(), a.A_LapVidBrw);
        EXPECT_EQ(vid->GetItem(1)->Action(), a.A_LapVidMgr);
        const IMapMenuItemPtr find = gui->MainMenu()->GetItem(QStringLiteral("LocalizationMnu"));
        ASSERT_TRUE(find);
        int found = 0;
        // The location menu holds other commands too, so the item is recognised by its action and
        // not by its index.
        for (int i = 0; i < find->ItemCount(); ++i)
            if (find->GetItem(i)->Action() == a.A_LapVidFind) {
                ++found;
                EXPECT_DOUBLE_EQ(find->GetItem(i)->Position(), 4.0);
            }
        EXPECT_EQ(found, 1);
    }
    // The map lets go of the GUI first, then the GUI is released, then the form. The GUI was built
    // on a raw pointer to the form and must not outlive it. The actions are already gone, as their
    // block has ended.
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
}

TEST_F(VidActions, TheBrowseCommandsOpenTheActiveManagersSectionsAndTheManagers)
{
    TLayerVidActions a;
    a.A_LapVidBrwExecute();
    a.A_LapVidMgrExecute();
    // The entry "lap:+" records an empty manager name with viewing allowed: the command names no
    // manager itself.
    EXPECT_EQ(Layer->Calls, (QStringList{u("lap:+"), u("managers")}));
}

TEST_F(VidActions, TheSearchLocatesWarnsOrDoesNothing)
{
    // The object classes have to be registered before CreateMapObjectByKind further down can make
    // the object to be found.
    RegisterGrfObjectClasses();
    const auto loc = std::make_shared<TRecordingLocalization>();
    Map->SetLocalization(loc);
    TLayerVidActions a;
    {
        TShownMessages shown;
        a.A_LapVidFindExecute();
        EXPECT_TRUE(shown.Texts.isEmpty());
        EXPECT_TRUE(loc->Located.isEmpty());
    }
    Layer->Picked = true;
    {
        TShownMessages shown;
        // Something was picked but no object came with it. That is the one outcome of the three
        // that warns the user.
        a.A_LapVidFindExecute();
        EXPECT_EQ(shown.Texts, QStringList{u("Grafický objekt nenalezen!")});
        EXPECT_TRUE(loc->Located.isEmpty());
    }
    Layer->Found = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(2));
    ASSERT_TRUE(Layer->Found);
    {
        TShownMessages shown;
        a.A_LapVidFindExecute();
        EXPECT_TRUE(shown.Texts.isEmpty());
        ASSERT_EQ(loc->Located.size(), 1);
        // The very object handed out by the browser is located, not a copy of it.
        EXPECT_EQ(loc->Located[0], Layer->Found);
    }
    // The browser was opened in all three runs, including the two that located nothing.
    EXPECT_EQ(Layer->Calls.count(u("browser")), 3);
}

TEST_F(VidActions, TheClassNameBringsTheModuleInOnce)
{
    auto main = std::make_unique<TMapMainForm>();
    auto gui = std::make_shared<TMapGUI>(main.get());
    Map->SetGUI(gui);
    RegisterLayerVidActions();
    QVariantMap params;
    EXPECT_TRUE(RunClassCreator(TLayerVID::ActionModuleClass, params, u("test")));
    // Running the creator again must succeed as well, although the module is already there.
    EXPECT_TRUE(RunClassCreator(TLayerVID::ActionModuleClass, params, u("test")));
    EXPECT_TRUE(gui->FindActionModule(TLayerVidActions::ModuleName));
    int modules = 0;
    for (QObject* child : gui->children())
        modules += child->objectName() == TLayerVidActions::ModuleName;
    // This count looks just for a duplicate among the GUI's direct children; that the module
    // exists is checked through FindActionModule above.
    EXPECT_LE(modules, 1);
    // Removes the global registration, so later tests do not bring the module in by its class
    // name.
    RegisterClassCreator(TLayerVID::ActionModuleClass, {});
    Map->SetGUI(nullptr);
    gui.reset();
    main.reset();
}

} // namespace vidactions_test
