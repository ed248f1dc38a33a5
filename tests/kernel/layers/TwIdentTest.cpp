// The identification tool window offscreen, over the real dispatcher and
// mode: the tree of the kinds with frames, the count of all objects, the
// remembered focus and expanded nodes, the frames, hiding, the action and
// its states, and the window's settings.
#include "IdentFixture.h"

#include "kernel/display/MapOperatingMode.h"

#include <QLabel>
#include <QSplitter>
#include <QTreeView>
#include <ostream>

using namespace identtest;

namespace {

// The fourth decimals do not reach the status text: it is expected with three, as in "Y 742
// 809,627 m".
const TMapCoordF At(742809.6271, 1043012.9084);
// Section of Cfg->Dyn where the window itself keeps FocusedNode and the ExpandedNodes keys while
// it runs. The settings that LoadConfiguration and SaveConfiguration handle go to the section
// their caller passes.
const QString Section = QStringLiteral("ToolWins\\TTWIdent");

// A frame that records what the window asks of it.
class TRecFrame : public TIdentFrame
{
public:
    using TIdentFrame::TIdentFrame;
    void Activate() override { ++Activated; }
    void DoOnIdentShow() override { ++Shows; }
    void DoOnIdentHide() override { ++Hides; }
    // A call without an object is recorded as -1, so it stays distinct from a call with an
    // object's number.
    void Update(const std::shared_ptr<IMapObject>& Obj) override { Updates << (Obj ? Obj->GetNumber() : -1); }
    void UpdateControls() override { ++ControlUpdates; }
    int Activated = 0;
    int Shows = 0;
    int Hides = 0;
    int ControlUpdates = 0;
    QList<int> Updates;
};
// Each kind gets a frame class of its own, so the typed accessors of the fixture can cast to it.
// Q_OBJECT in a .cpp file needs the generated TwIdentTest.moc included at its end.
class TGrfFrame : public TRecFrame
{
    Q_OBJECT
public:
    using TRecFrame::TRecFrame;
};
class TAdrFrame : public TRecFrame
{
    Q_OBJECT
public:
    using TRecFrame::TRecFrame;
};

// A mode that may refuse to end.
class TOtherMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    // The dispatcher creates the modes through a factory, so a test steers them by one static flag
    // shared by all instances. The flag outlives a test, hence the reset in SetUp.
    bool CanFinish() override { return Finish; }
    static inline bool Finish = true;
};

// Level, Specif and Number form the node name after the kind: Grf(3, 12, 456) becomes
// "GRF\3\12\456" and stands in the tree as "jméno 456". The leading 2 is not part of the node
// name, but it shows in the layer's work log, as in "2/3/1/2".
IGrfObjectPtr Grf(int Level, int Specif, int Number)
{
    return MakeObject(ltGrf, u("ROADS"), TGrfIdt::Make(2, Level, Specif, Number));
}
// With the level 1 and the specification 0 fixed, Adr(5) has the node name "ADR\1\0\5".
IGrfObjectPtr Adr(int Number) { return MakeObject(ltAdr, u("ADR"), TGrfIdt::Make(1, 1, 0, Number)); }
IGrfObjectPtr Par(int Number) { return MakeObject(ltPar, u("PAR"), TGrfIdt::Make(3, 1, 0, Number)); }

class TwIdent : public IdentFixture
{
protected:
    void SetUp() override
    {
        IdentFixture::SetUp();
        TOtherMode::Finish = true;
        for (TOperatingModeType m : {omMoveView, omIntersection})
            Omd->RegisterMode(m, u("TOtherMode%1").arg(m), [](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                return TOperatingMode::Create<TOtherMode>(M, A);
            });
        // The test owns the window by raw pointer. The properties and the frame classes are set
        // before Activate, because activation makes the frames: a class set later gets no frame
        // from that activation.
        Window = TMapToolWindow::Create<TTWIdent>(nullptr);
        Gui->Window = Window;
        Window->SetProperties();
        // ltPar gets no class here. The tests of kinds without a frame depend on it.
        Window->SetLayerFrame(ltGrf, IdentFrameClassOf<TGrfFrame>());
        Window->SetLayerFrame(ltAdr, IdentFrameClassOf<TAdrFrame>());
        Window->Activate();
    }
    void TearDown() override
    {
        // The base fixture is taken down while the window still exists, and the window is deleted
        // after that. AppState is global, so it is cleared to keep the LongProcess case from
        // reaching the next test.
        IdentFixture::TearDown();
        delete Window;
        AppState = 0;
    }
    // Identification through the window's action and a click.
    std::shared_ptr<IOMIdent> Identify(std::initializer_list<IGrfObjectPtr> Objects)
    {
        // The objects to be found are set before the click that asks for them. The action toggles
        // the mode, so it is triggered only when identification is not active yet; a second
        // trigger would end it. The result is null when the mode does not run.
        Found(Objects);
        if (Omd->ActiveMode() != omIdent)
            Window->A_Ident->trigger();
        Click(At);
        return std::dynamic_pointer_cast<IOMIdent>(Omd->GetRunningMode(omIdent));
    }
    // The cast relies on the class SetUp registered for the kind. The pointer is valid once
    // Window->Activate() has run.
    TGrfFrame* GrfFrame() const { return static_cast<TGrfFrame*>(Window->LayerFrame(ltGrf)); }
    TAdrFrame* AdrFrame() const { return static_cast<TAdrFrame*>(Window->LayerFrame(ltAdr)); }
    QTreeView* Tree() const { return Window->trvLayerElements; }
    QModelIndex Node(int Layer, int Element = -1) const
    {
        // Layer is the row among the kinds shown, not the layer type. A negative Element asks for
        // the kind's own node, otherwise it is the row under that kind.
        const QModelIndex layer = Window->Model()->index(Layer, 0);
        return Element < 0 ? layer : Window->Model()->index(Element, 0, layer);
    }
    QStringList Shown() const { return IdentTreeRows(*Window->Model()); }
    QString Focused() const { return Window->NodeName(Tree()->currentIndex()); }

    TTWIdent* Window = nullptr;
};

TEST_F(TwIdent, KindsWithoutAFrameAreLeftOutButCounted)
{
    const auto omi = Identify({Grf(3, 12, 456), Par(1), Adr(7), Grf(4, 1, 9), Par(2)});
    ASSERT_TRUE(omi);
    // Five objects are found, but the two parcels have no frame class and so no rows. The status
    // text still counts them.
    EXPECT_EQ(Shown(), (QStringList{u("Aplikační soubory"), u("  jméno 456"), u("  jméno 9"), u("Adresní body"),
                                    u("  adresa 7")}));
    EXPECT_EQ(Window->StatusPanel0->text(), u(" Objektů: 5 "));
    EXPECT_EQ(Window->StatusPanel1->text(), u(" Souřadnice [Y 742 809,627 m, X 1 043 012,908 m] "));
    EXPECT_TRUE(Node(0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(Node(0, 0).data(Qt::FontRole).value<QFont>().bold());
    // IndexRole is the position among all objects found, not the row in the tree: Grf(4, 1, 9) is
    // the second row of its kind but the fourth object, so index 3. The node of a kind is no
    // object and has -1.
    EXPECT_EQ(Node(0, 1).data(TIdentTreeModel::IndexRole).toInt(), 3);
    EXPECT_EQ(Node(1, 0).data(TIdentTreeModel::KindRole).toInt(), int(ltAdr));
    EXPECT_EQ(Node(0).data(TIdentTreeModel::IndexRole).toInt(), -1);

    // Only kinds of parcels: an empty tree, the objects still counted.
    Identify({Par(1), Par(2)});
    // The mode keeps running between the two calls, so omi is still the current one. With no row
    // to focus, no object is active.
    EXPECT_EQ(Window->Model()->rowCount(), 0);
    EXPECT_EQ(Window->StatusPanel0->text(), u(" Objektů: 2 "));
    EXPECT_EQ(omi->GetActiveObjIndex(), -1);
}

TEST_F(TwIdent, NothingIdentifiedSaysSo)
{
    // Before the first identification the label reads the same as after one that found nothing.
    EXPECT_EQ(Window->lblIdentInfo->text(), u("Nic neidentifikováno"));
    Identify({Grf(3, 12, 456)});
    EXPECT_EQ(Window->lblIdentInfo->text(), QString());
    Identify({});
    EXPECT_EQ(Window->lblIdentInfo->text(), u("Nic neidentifikováno"));
    EXPECT_EQ(Window->StatusPanel0->text(), u(" Objektů: 0 "));
    EXPECT_EQ(Window->Model()->rowCount(), 0);

    // The mode ends: the window empties.
    Identify({Grf(3, 12, 456)});
    // The mode is active here, so the trigger ends it. The window must then drop the coordinates
    // as well as the objects, and OMI() gives null.
    Window->A_Ident->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omIdent));
    EXPECT_EQ(Window->Model()->rowCount(), 0);
    EXPECT_EQ(Window->StatusPanel0->text(), u(" Objektů: 0 "));
    EXPECT_EQ(Window->StatusPanel1->text(), QString());
    EXPECT_EQ(Window->lblIdentInfo->text(), u("Nic neidentifikováno"));
    EXPECT_FALSE(Window->OMI());
}

// Remembered is the node name stored before the click, Objects are in the order found, Focused is
// the node expected to be current, and Active is its index in Objects.
struct TFocusCase
{
    const char* Name;
    const char* Remembered;
    std::vector<IGrfObjectPtr> Objects;
    const char* Focused;
    int Active;
};
// Lets GoogleTest print a failing case by its name instead of by the bytes of the struct.
void PrintTo(const TFocusCase& C, std::ostream* Os) { *Os << C.Name; }

class TwIdentFocus : public TwIdent, public ::testing::WithParamInterface<TFocusCase>
{
};

TEST_P(TwIdentFocus, TheRememberedNodeChoosesTheFocusedElement)
{
    const TFocusCase& c = GetParam();
    // The name is stored before the mode starts, so the first identification already finds it
    // there.
    Cfg->Dyn->WriteString(Section, u("FocusedNode"), u(c.Remembered));
    // Found takes a braced list, while the case holds a vector. The empty call clears the results
    // and the loop adds the objects one by one.
    Found({});
    for (const IGrfObjectPtr& o : c.Objects)
        Ident->Found.Add(o);
    Window->A_Ident->trigger();
    Click(At);
    const auto omi = Window->OMI();
    ASSERT_TRUE(omi);
    EXPECT_EQ(Focused(), u(c.Focused));
    EXPECT_EQ(omi->GetActiveObjIndex(), c.Active);
    // The frame of the focused kind shows that object.
    const IGrfObjectPtr active = omi->GetObj(c.Active);
    ASSERT_TRUE(active);
    // Both registered frame classes derive from TRecFrame, so the cast holds for whichever kind is
    // active.
    auto* frame = static_cast<TRecFrame*>(Window->LayerFrame(active->GetLayerType()));
    ASSERT_TRUE(frame);
    // Only the last update counts, as filling the tree may pass through other nodes first.
    EXPECT_EQ(frame->Updates.last(), active->GetNumber());
    EXPECT_FALSE(frame->isHidden());
    // The update does not count as the user's choice.
    EXPECT_EQ(Cfg->Dyn->ReadString(Section, u("FocusedNode"), u("?")), u(c.Remembered));
}

// The choice goes from the closest match to the loosest. For "GRF\3\12\456" the exact node wins;
// failing that, the first element of the same kind and level: Grf(4, 12, 456) is passed over for
// its level and Grf(3, 5, 7) at index 1 is taken before Grf(3, 9, 9). Without a node of that kind,
// or with an empty name, the first element gets the focus, even if a graphic file follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwIdentFocus,
    ::testing::Values(
        TFocusCase{"TheElementItself", "GRF\\3\\12\\456", {Adr(5), Grf(3, 1, 1), Grf(3, 12, 456)}, "GRF\\3\\12\\456", 2},
        TFocusCase{"TheSameLevel", "GRF\\3\\12\\456", {Grf(4, 12, 456), Grf(3, 5, 7), Grf(3, 9, 9)}, "GRF\\3\\5\\7", 1},
        TFocusCase{"NoGrfNode", "GRF\\3\\12\\456", {Adr(5), Adr(6)}, "ADR\\1\\0\\5", 0},
        TFocusCase{"AnEmptyName", "", {Adr(5), Grf(3, 12, 456)}, "ADR\\1\\0\\5", 0},
        TFocusCase{"CaseIgnored", "grf\\3\\12\\456", {Grf(3, 1, 1), Grf(3, 12, 456)}, "GRF\\3\\12\\456", 1}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(TwIdent, TheUsersFocusIsRememberedAndActivatesTheObject)
{
    const auto omi = Identify({Grf(3, 12, 456), Adr(5), Grf(3, 1, 2)});
    // A change of the current index outside an update counts as the user's choice: it is stored,
    // activates the object and swaps the visible frame.
    Tree()->setCurrentIndex(Node(1, 0));
    EXPECT_EQ(Cfg->Dyn->ReadString(Section, u("FocusedNode"), QString()), u("ADR\\1\\0\\5"));
    // The index follows the order found, where Adr(5) is second, although its node is the first
    // row of the second kind.
    EXPECT_EQ(omi->GetActiveObjIndex(), 1);
    // An address is no graphic file, so the graphic layer is given an empty identity, which takes
    // away its previous highlighted element.
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident   0/0/0/0"));
    EXPECT_TRUE(GrfFrame()->isHidden());
    EXPECT_FALSE(AdrFrame()->isHidden());
    EXPECT_EQ(AdrFrame()->Updates.last(), 5);

    Tree()->setCurrentIndex(Node(0, 1));
    EXPECT_EQ(omi->GetActiveObjIndex(), 2);
    EXPECT_EQ(Layers->Grf->Work.last(), u("on ident ROADS pw-ROADS 2/3/1/2"));
    EXPECT_TRUE(AdrFrame()->isHidden());
    EXPECT_FALSE(GrfFrame()->isHidden());

    // A layer node: no object, the frame hides, the label asks for an element.
    Tree()->setCurrentIndex(Node(0));
    // The node name of a kind is stored without a level, here "GRF". The next identification can
    // therefore match by kind alone and takes Grf(3, 1, 2), the first of its two graphic files,
    // although Adr(8) was found before it.
    EXPECT_EQ(omi->GetActiveObjIndex(), -1);
    EXPECT_TRUE(GrfFrame()->isHidden());
    EXPECT_EQ(Window->lblIdentInfo->text(), u("Vyberte prvek vrstvy 'Aplikační soubory' pro podrobné informace"));
    EXPECT_EQ(Cfg->Dyn->ReadString(Section, u("FocusedNode"), QString()), u("GRF"));

    // The next identification focuses the remembered kind's first element.
    Identify({Adr(8), Grf(3, 1, 2), Grf(5, 5, 5)});
    EXPECT_EQ(Focused(), u("GRF\\3\\1\\2"));
}

TEST_F(TwIdent, ExpandedStatesAreKeptPerNode)
{
    Identify({Grf(3, 12, 456), Adr(5)});
    EXPECT_TRUE(Tree()->isExpanded(Node(0)));
    EXPECT_TRUE(Tree()->isExpanded(Node(1)));
    // Nodes open by default, and opening them while filling the tree stores nothing. A key appears
    // only once the user collapses or expands a node.
    EXPECT_FALSE(Cfg->Dyn->KeyExists(Section, u("ExpandedNodes\\GRF")));
    Tree()->collapse(Node(1));
    // The default passed is the opposite of the expected value, so a key that was never written
    // fails the check. The read after expand does the same with false.
    EXPECT_FALSE(Cfg->Dyn->ReadBoolean(Section, u("ExpandedNodes\\ADR"), true));
    // The focus goes to the first element of the graphic files; the
    // addresses stay collapsed.
    Identify({Grf(1, 1, 1), Adr(6)});
    EXPECT_EQ(Focused(), u("GRF\\1\\1\\1"));
    EXPECT_TRUE(Tree()->isExpanded(Node(0)));
    EXPECT_FALSE(Tree()->isExpanded(Node(1)));
    Tree()->expand(Node(1));
    EXPECT_TRUE(Cfg->Dyn->ReadBoolean(Section, u("ExpandedNodes\\ADR"), false));
}

TEST_F(TwIdent, HidingEndsTheModeOnlyWhenTheItemIsChecked)
{
    Identify({Grf(3, 12, 456)});
    // Shown by the identification, as "Zobrazit okno při identifikaci" says.
    ASSERT_TRUE(Window->ToolVisible());
    EXPECT_EQ(GrfFrame()->Shows, 1);
    // The frame hears of the hiding in both halves of the test. The menu item decides only whether
    // the mode ends with it.
    Window->mniDeactivateOnHide->setChecked(false);
    Window->SetToolVisible(false);
    EXPECT_TRUE(Omd->GetIsRunning(omIdent));
    EXPECT_EQ(GrfFrame()->Hides, 1);

    // The mode still runs after the first hiding, so the window comes back with its frame, and the
    // second hiding raises the count to 2.
    Window->SetToolVisible(true);
    Window->mniDeactivateOnHide->setChecked(true);
    Window->SetToolVisible(false);
    EXPECT_FALSE(Omd->GetIsRunning(omIdent));
    EXPECT_EQ(GrfFrame()->Hides, 2);
}

TEST_F(TwIdent, TheWindowShowsOnIdentificationOnlyWhenAsked)
{
    Window->mniShowOnInfo->setChecked(false);
    Identify({Grf(3, 12, 456)});
    EXPECT_FALSE(Window->ToolVisible());
    Window->mniShowOnInfo->setChecked(true);
    // The mode is already running, so a further click is enough: the item is read at each
    // identification and not just when the mode starts.
    Click(At);
    EXPECT_TRUE(Window->ToolVisible());
}

TEST_F(TwIdent, TheActionStopsAMoveViewModeFirstAndNothingMoreWhenItRefuses)
{
    Omd->ModeActivate(omMoveView, dbaNone);
    Window->A_Ident->trigger();
    EXPECT_FALSE(Omd->GetIsRunning(omMoveView));
    EXPECT_EQ(Omd->ActiveMode(), omIdent);
    // Ending identification leaves no mode active. The move-view mode that was stopped for it does
    // not come back.
    Window->A_Ident->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);

    Omd->ModeActivate(omMoveView, dbaNone);
    // When the running mode refuses to finish, the action must leave everything as it was: move
    // view stays active and identification does not start.
    TOtherMode::Finish = false;
    Window->A_Ident->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omMoveView);
    EXPECT_FALSE(Omd->GetIsRunning(omIdent));
    // The mode left running may finish again once the test is taken down.
    TOtherMode::Finish = true;
}

// The first four flags set up the state. Ident serves twice: it starts the mode, and it is also
// the expected checked state and picks the expected image. Enabled is a result only.
struct TStateCase
{
    const char* Name;
    bool ActiveWindow;
    bool Process;
    bool Intersection;
    bool Ident;
    bool Enabled;
};
void PrintTo(const TStateCase& C, std::ostream* Os) { *Os << C.Name; }

class TwIdentStates : public TwIdent, public ::testing::WithParamInterface<TStateCase>
{
};

TEST_P(TwIdentStates, TheActionIsEnabledAndCheckedByTheModes)
{
    const TStateCase& c = GetParam();
    // Intersection is started before identification, so in IdentOverIntersection the
    // identification is the mode on top.
    if (c.Intersection)
        Omd->ModeActivate(omIntersection, dbaNone);
    if (c.Ident)
        Omd->ModeActivate(omIdent, dbaNone);
    if (!c.ActiveWindow)
        Gui->Windows->Active = nullptr;
    if (c.Process)
        SetAppState(2);
    // The states of the action are worked out on this call, so it comes after all the changes
    // above.
    Window->UpdateControls();
    EXPECT_TRUE(Window->A_Ident->isVisible());
    EXPECT_EQ(Window->A_Ident->isEnabled(), c.Enabled);
    // Checked follows the running mode even when the action is disabled: LongProcess expects both
    // at once.
    EXPECT_EQ(Window->A_Ident->isChecked(), c.Ident);
    EXPECT_EQ(Window->A_Ident->property("ImageIndex").toInt(), c.Ident ? 295 : 24);
}

// The action needs an active map window and no long process. A running intersection disables it
// too, unless identification already runs over it, since the user must still be able to end that.
INSTANTIATE_TEST_SUITE_P(Cases, TwIdentStates,
                         ::testing::Values(TStateCase{"Idle", true, false, false, false, true},
                                           TStateCase{"IdentRuns", true, false, false, true, true},
                                           TStateCase{"NoActiveWindow", false, false, false, false, false},
                                           TStateCase{"LongProcess", true, true, false, true, false},
                                           TStateCase{"IntersectionRuns", true, false, true, false, false},
                                           TStateCase{"IdentOverIntersection", true, false, true, true, true}),
                         [](const auto& I) { return std::string(I.param.Name); });

TEST_F(TwIdent, VisibleFramesFollowTheControlUpdates)
{
    Identify({Grf(3, 12, 456)});
    // The identification may already have updated the frame, so only the difference is checked.
    // The hidden address frame must get no update at all.
    const int before = GrfFrame()->ControlUpdates;
    Window->UpdateControls();
    EXPECT_EQ(GrfFrame()->ControlUpdates, before + 1);
    EXPECT_EQ(AdrFrame()->ControlUpdates, 0);
}

TEST_F(TwIdent, FramesAreMadeOnceAtActivationAndLaterClassesNot)
{
    EXPECT_EQ(GrfFrame()->Activated, 1);
    EXPECT_EQ(GrfFrame()->HeadPnl->text(), u("Název elementu mapové vrstvy"));
    // A second activation keeps the existing frames and does not activate them again.
    Window->Activate();
    EXPECT_EQ(GrfFrame()->Activated, 1);
    // GetLayerFrame gives the registered class and LayerFrame the frame made from it. After
    // activation a new class is stored, but no frame exists for it; ltCad has not even a class.
    Window->SetLayerFrame(ltPar, IdentFrameClassOf<TGrfFrame>());
    EXPECT_TRUE(Window->GetLayerFrame(ltPar));
    EXPECT_FALSE(Window->LayerFrame(ltPar));
    EXPECT_FALSE(Window->GetLayerFrame(ltCad));
}

TEST_F(TwIdent, ADoubleClickShowsTheElementInTheMap)
{
    Identify({Grf(3, 12, 456), Grf(3, 1, 2)});
    Tree()->setCurrentIndex(Node(0, 1));
    // The signal is emitted directly, so the current node has to be set by hand first, as a real
    // double click would do.
    Q_EMIT Tree()->doubleClicked(Node(0, 1));
    EXPECT_EQ(Localization->Localized, QList<int>{2});
    Tree()->setCurrentIndex(Node(0));
    // The node of a kind has no object to show, so the list keeps its single entry.
    Q_EMIT Tree()->doubleClicked(Node(0));
    EXPECT_EQ(Localization->Localized, QList<int>{2});
}

TEST_F(TwIdent, PropertiesAndSettings)
{
    EXPECT_EQ(Window->ToolWin()->windowTitle(), u("Informace k identifikaci"));
    EXPECT_EQ(Window->ImageIndex, 24);
    EXPECT_FALSE(Window->DefaultVisible);
    EXPECT_FALSE(Window->AutoShow);
    EXPECT_TRUE(Window->DependentModes.Contains(omIdent));
    EXPECT_EQ(Window->CfgFrame(), u("Modes\\Ident"));
    EXPECT_EQ(Window->A_Ident->text(), u("Identifikace"));
    EXPECT_EQ(Window->A_Ident->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(Window->A_Ident->property("Category").toString(), u("Režimy\\Identifikace"));

    Window->SetToolVisible(true);
    const auto cfg = TMapCfgStorage::Create();
    const QString sect = u("ToolWins\\Map\\TTWIdent");
    cfg->WriteInteger(sect, u("trvLayerElements\\Width"), 120);
    // DeactivateOnHide is left out on purpose of the check below: a missing key leaves that item
    // checked.
    cfg->WriteBoolean(sect, u("ShowOnInfo"), false);
    Window->LoadConfiguration(cfg, sect);
    EXPECT_FALSE(Window->mniShowOnInfo->isChecked());
    EXPECT_TRUE(Window->mniDeactivateOnHide->isChecked());
    EXPECT_EQ(Window->trvLayerElements->width(), 120);
    Window->mniDeactivateOnHide->setChecked(false);
    const auto saved = TMapCfgStorage::Create();
    Window->SaveConfiguration(saved, sect);
    // The defaults passed here differ from the values expected, so a setting that was not saved
    // cannot pass unnoticed.
    EXPECT_FALSE(saved->ReadBoolean(sect, u("ShowOnInfo"), true));
    EXPECT_FALSE(saved->ReadBoolean(sect, u("DeactivateOnHide"), true));
    EXPECT_EQ(saved->ReadInteger(sect, u("trvLayerElements\\Width"), 0), 120);
}

} // namespace

#include "TwIdentTest.moc"
