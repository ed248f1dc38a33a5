// The lighting connection mode run by the real dispatcher over the lighting
// layer's real table and pile with an offscreen map window, and its tool
// bar in the real GUI registry: devices chosen by a click and dropped by an
// empty one, "InventoryNumber" written on accepting, the street network's
// automatic connection, the question before a changed device is given up
// (not after the browser's choice), the hint and cursor under the pointer,
// the painted connecting line, and the bar's items, visibility and state.
#include "LgtLayerWorld.h"
#include "../ConnectModeStage.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/lighting/OmLgtConnect.h"
#include "kernel/layers/lighting/TbLgtConnect.h"
#include "kernel/objects/ObjPoint.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <ostream>

namespace lgtconnecttest {
namespace {

using namespace lgtlayerworld;
using connectstage::PaintedAt;
using connectstage::TFinished;

// An application that offers the lighting connection or not.
class TOfferingApp : public IGrfAppInterface
{
public:
    // Read again on every ActionExists call, so a test can flip it while the bar is already
    // registered and see the change at the next refresh.
    bool Offered = true;
    // Only dbaLgtConnect depends on the flag. Every other action is reported as existing, so a
    // hidden bar can be put down to the connection alone.
    bool ActionExists(TDBAction Action) override { return Action != dbaLgtConnect || Offered; }
};

// A graphic-file layer that only names its application.
class TAppOnlyGrf : public ILayerGRF
{
public:
    // Hands out the one shared App, so a change made through the layer's App member is what the
    // next caller of GetApp sees.
    IGrfAppInterfacePtr GetApp() override { return App; }
    std::shared_ptr<TOfferingApp> App = std::make_shared<TOfferingApp>();
};

class LgtConnect : public LgtLayerWorld, public connectstage::TConnectStage
{
protected:
    // Each HasFatalFailure check is needed because a failed ASSERT inside a called function
    // returns from that function only; without the checks the set-up would run on over a
    // half-built world.
    void SetUp() override
    {
        LgtLayerWorld::SetUp();
        if (HasFatalFailure())
            return;
        Begin();
        LogIn();
        if (HasFatalFailure())
            return;
        // The creator has to be registered before RunClassCreator can find the class by name; the
        // mode number travels in the parameter map as a plain int.
        RegisterLgtConnectModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omLgtConnect)}};
        ASSERT_TRUE(RunClassCreator(TOMLgtConnect::ClassName, params, QStringLiteral("test")));
        // The window is shown at the same point where Accident() puts its object, so the object
        // and the clicked places are given in one frame, as offsets from the street network's
        // origin.
        ShowWindow(TMapCoordF(TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 20), 1000);
    }
    // Runs after a failed SetUp too, hence the null checks on Layers and Map. It undoes what was
    // set outside the fixture: the browse function, the class creator, the graphic-file layer and
    // the links held by Map.
    void TearDown() override
    {
        TLayerLgt::Browse() = SavedBrowse;
        EndWindow();
        // Registering null under the same name replaces the creator, so it does not outlast the
        // fixture that registered it.
        RegisterClassCreator(TOMLgtConnect::ClassName, nullptr);
        if (Layers)
            Layers->SetLayer(ltGrf, nullptr);
        LgtLayerWorld::TearDown();
        End();
        if (Map) {
            Map->SetCfg(nullptr);
            Map->SetViewControl(nullptr);
        }
    }

    // The object to connect: a point away from the devices.
    static IGrfObjectPtr Accident()
    {
        // Each call builds a new object with the same identifier and origin. Tests therefore
        // compare GetIdt or GetOrigin with a fresh Accident(), as the pointers would differ.
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 5, 0, 77));
        point->SetOrigin(TMapCoordF(TStreetNetWorld::OriginY + 25, TStreetNetWorld::OriginX + 20));
        // The object starts out with a number of its own, so reading "SZ-001" back after a
        // cancelled mode shows that nothing was written.
        point->SetAppData(QStringLiteral("InventoryNumber"), QStringLiteral("SZ-001"));
        return point;
    }

    // Starts the mode in the starter's order, at device StartAt.
    std::shared_ptr<TOMLgtConnect> Start(const QString& StartAt, bool Empty)
    {
        // The mode must be running before it can be fetched and given its object, its starting
        // number, its callback and the AllowEmpty flag. A null result means activation did not
        // produce a TOMLgtConnect, and callers assert on it.
        Omd->ModeActivate(omLgtConnect, dbaLgtConnect);
        const auto mode = Mode();
        if (!mode)
            return nullptr;
        mode->SetGrfObject(Accident());
        mode->SetInventoryNumber(StartAt);
        // The callback captures the fixture and counts its calls, so a test can tell "not finished
        // yet" (0) from "reported once" (1) as well as read the outcome.
        mode->SetCallBack([this](TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) {
            ++Finished.Calls;
            Finished.Action = Action;
            Finished.Ok = Ok;
            Finished.Obj = Obj;
        });
        mode->SetAllowEmpty(Empty);
        return mode;
    }
    std::shared_ptr<TOMLgtConnect> Mode() const
    {
        // Null when the dispatcher has no such mode running or when the running object is of
        // another class.
        return std::dynamic_pointer_cast<TOMLgtConnect>(Omd->GetRunningMode(omLgtConnect));
    }
    // Device identifiers start at 1 and the array at 0: At(4) reads Devices[3]. ID must be at
    // least 1.
    static TMapCoordF At(int32_t ID) { return PositionOf(Devices[ID - 1]); }
    // Lies 15 in Y and 10 in X from the accident's point; the tests rely on no device being found
    // under it.
    static TMapCoordF Nowhere() { return TMapCoordF(TStreetNetWorld::OriginY + 40, TStreetNetWorld::OriginX + 30); }
    // Gives "-" when no object was reported, which keeps that case apart from an object whose
    // number was written as empty text.
    QString Written() const { return Finished.Obj ? Finished.Obj->GetAppData(QStringLiteral("InventoryNumber")) : u("-"); }

    TFinished Finished;
    // Copied when the fixture is constructed, before a test can replace the browse function, so
    // TearDown restores the value found at the start.
    TLayerLgt::TBrowse SavedBrowse = TLayerLgt::Browse();
};

TEST_F(LgtConnect, TheModeStartsAtTheGivenDeviceWithTheLineToIt)
{
    const auto mode = Start(u("SZ-004"), false);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetInventoryNumber(), u("SZ-004"));
    // Connected() is asserted first because the end of the line is only meaningful with a device.
    ASSERT_TRUE(mode->Connected());
    EXPECT_EQ(mode->Abscissa().P1, Accident()->GetOrigin());
    EXPECT_EQ(mode->Abscissa().P2, At(4));
    EXPECT_TRUE(Omd->CanAccept());
    EXPECT_TRUE(Omd->CanClear());
    EXPECT_TRUE(mode->IsActiveRect());
    const TMapRectF rect = mode->ActiveRect(0);
    // The rectangle has to reach both ends of the line in Y: its upper bound at least to the
    // device, its lower bound at most to the accident. The 1e-9 allows for floating-point
    // rounding.
    EXPECT_GE(rect.P2.Y, At(4).Y - 1e-9);
    EXPECT_LE(rect.P1.Y, Accident()->GetOrigin().Y + 1e-9);
}

TEST_F(LgtConnect, AnUnknownDeviceLeavesNoneAndTheLineAtZero)
{
    const auto mode = Start(u("XX-9"), false);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Connected(), nullptr);
    EXPECT_TRUE(mode->GetInventoryNumber().isEmpty());
    // The requested text is kept as the old identifier although no device was found for it, while
    // GetInventoryNumber reports the device actually held, here none.
    EXPECT_EQ(mode->OldId(), u("XX-9"));
    EXPECT_EQ(mode->Abscissa().P2, TMapCoordF());
    // Neither command is offered: there is nothing to clear, and without AllowEmpty an empty
    // choice cannot be accepted.
    EXPECT_FALSE(Omd->CanAccept());
    EXPECT_FALSE(Omd->CanClear());
}

TEST_F(LgtConnect, OverADeviceTheHintAndCursorSayWhichOne)
{
    const auto mode = Start(u("SZ-001"), false);
    ASSERT_TRUE(mode);
    // Half a unit off the device in Y, so it must be found by nearness and not by an exact match
    // of coordinates.
    MoveTo(TMapCoordF(At(4).Y + 0.5, At(4).X));
    EXPECT_EQ(mode->UnderPointer(), u("SZ-004"));
    EXPECT_EQ(mode->Hint(), u("Připojit k světelnému zařízení SZ-004"));
    const QCursor select = Screen::CursorImage(MapCursor(u("CUR_CROSSSELECT")));
    EXPECT_EQ(Window->cursor().shape(), select.shape());
    // Guards the comparison above: if the select cursor were itself a cross, that check could not
    // tell a changed cursor from an unchanged one.
    EXPECT_NE(select.shape(), Qt::CrossCursor);
    MoveTo(Nowhere());
    EXPECT_TRUE(mode->UnderPointer().isEmpty());
    EXPECT_EQ(mode->Hint(), u("Připojit k světelnému zařízení"));
    EXPECT_EQ(Window->cursor().shape(), Qt::CrossCursor);
}

// Places are named by enumerators because At and Nowhere are protected members of the fixture and
// cannot be called where the cases are listed.
enum TPlace { plDevice4, plNowhere };

struct TClickCase
{
    const char* Name;
    bool AllowEmpty;
    TPlace Place;
    bool Shift;
    const char* Device; // the mode's device after the click
    // The whole sequence is compared, so an empty list demands silence.
    QList<TBeepType> Beeps;
    bool Running;
};

// Makes the test framework print the case's name instead of the raw bytes of the structure. It is
// found by argument-dependent lookup, so it must stay in the namespace of TClickCase.
void PrintTo(const TClickCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class LgtConnectClicks : public LgtConnect, public testing::WithParamInterface<TClickCase>
{
};

TEST_P(LgtConnectClicks, TheClickChoosesDropsOrEnds)
{
    const TClickCase& c = GetParam();
    const auto mode = Start(u("SZ-001"), c.AllowEmpty);
    ASSERT_TRUE(mode);
    // The Shift modifier is how these cases produce the secondary click, so the position passed
    // with it does not choose a device.
    Click(c.Place == plDevice4 ? At(4) : Nowhere(), c.Shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(Sound->Beeps, c.Beeps);
    EXPECT_EQ(Omd->ActiveMode() == omLgtConnect, c.Running);
    // The test holds its own shared pointer, so the mode can still be asked for its device after
    // the dispatcher has ended it.
    EXPECT_EQ(mode->GetInventoryNumber(), u(c.Device));
    EXPECT_FALSE(mode->Accepted());
    if (!c.Running) {
        ASSERT_EQ(Finished.Calls, 1);
        EXPECT_FALSE(Finished.Ok);
    }
}

// From SZ-001, a click on device 4 gives SZ-004. A click on an empty place sounds btDeletePoint in
// both cases, but the device goes only with AllowEmpty; without it SZ-001 stays.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LgtConnectClicks,
    testing::Values(TClickCase{"on_a_device", false, plDevice4, false, "SZ-004", {btInsertPoint}, true},
                    TClickCase{"away_keeps_the_device", false, plNowhere, false, "SZ-001", {btDeletePoint}, true},
                    TClickCase{"away_with_allow_empty_drops_it", true, plNowhere, false, "", {btDeletePoint}, true},
                    TClickCase{"secondary_click_ends_the_mode", false, plDevice4, true, "SZ-001", {}, false}),
    [](const testing::TestParamInfo<TClickCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LgtConnect, AnEmptyClickWithAllowEmptyThenAcceptingWritesAnEmptyNumber)
{
    const auto mode = Start(u("SZ-001"), true);
    ASSERT_TRUE(mode);
    Click(Nowhere());
    // No device is held here, yet accepting is possible because the mode was started with
    // AllowEmpty.
    ASSERT_TRUE(Omd->CanAccept());
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Finished.Action, dbaLgtConnect);
    // Empty text differs both from the object's initial "SZ-001" and from the "-" of a missing
    // object, so it proves that a write took place.
    EXPECT_EQ(Written(), QString());
    EXPECT_EQ(Finished.Obj->GetIdt(), Accident()->GetIdt());
}

TEST_F(LgtConnect, AcceptingWritesTheDeviceAndADoubleClickAccepts)
{
    ASSERT_TRUE(Start(u("SZ-001"), false));
    Click(At(4));
    DblClick(At(4));
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Written(), u("SZ-004"));
    // Accepting a changed device raises no question; only giving the change up does.
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(LgtConnect, TheStreetNetworksAutomaticConnectionAcceptsAtTheClick)
{
    Store->Write(QStringLiteral("Layers\\STN"), QStringLiteral("AutoConnect"), true);
    // The value written to the store reaches the layer's configuration through this reload, so it
    // has to come before the click.
    Layers->GetStn()->Cfg()->LoadConfiguration(Store, QStringLiteral("Layers\\STN"));
    ASSERT_TRUE(Start(u("SZ-001"), false));
    Click(At(4));
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Written(), u("SZ-004"));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
}

TEST_F(LgtConnect, CancellingAfterAnotherDeviceAsksAndNoKeepsTheMode)
{
    ASSERT_TRUE(Start(u("SZ-001"), false));
    Click(At(4));
    Answer = false;
    // With the answer "no", deactivation reports false, the mode stays active and the callback is
    // not called. The same call with "yes" then ends it with Ok false.
    EXPECT_FALSE(Omd->ModeDeactivate(omLgtConnect));
    EXPECT_EQ(Asked, QStringList{u("Přerušit přesměrování světelného zařízení?")});
    EXPECT_EQ(Omd->ActiveMode(), omLgtConnect);
    EXPECT_EQ(Finished.Calls, 0);
    Answer = true;
    EXPECT_TRUE(Omd->ModeDeactivate(omLgtConnect));
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
    EXPECT_EQ(Written(), u("SZ-001")) << "nothing written without accepting";
}

TEST_F(LgtConnect, TheConnectingLineIsPaintedGreyWhileThereIsADevice)
{
    const auto mode = Start(u("SZ-004"), true);
    ASSERT_TRUE(mode);
    // Copied by value, so the middle point worked out from it still serves after Clear has removed
    // the device.
    const TAbscissa line = mode->Abscissa();
    const TMapCoordF middle((line.P1.Y + line.P2.Y) / 2, (line.P1.X + line.P2.X) / 2);
    const uint32_t painted = PaintedAt(*mode, Window->Intf(), middle, 2);
    EXPECT_NE(painted, 0xFFFFFFFFu);
    // Equal red, green and blue mean grey; the limit of 0xD0 (208 of 255) then demands a tone
    // clearly darker than the white background.
    EXPECT_EQ(qRed(painted), qGreen(painted));
    EXPECT_EQ(qGreen(painted), qBlue(painted));
    EXPECT_LT(qRed(painted), 0xD0) << std::hex << painted;
    Omd->Clear();
    EXPECT_TRUE(mode->GetInventoryNumber().isEmpty());
    EXPECT_EQ(PaintedAt(*mode, Window->Intf(), middle, 2), 0xFFFFFFFFu) << "no line without a device";
}

// ---- the tool bar -------------------------------------------------------------------

class LgtConnectBar : public LgtConnect
{
protected:
    void SetUp() override
    {
        LgtConnect::SetUp();
        if (HasFatalFailure())
            return;
        Gui2->RegisterActionModule<TMapKernelActions>();
        Bar = Gui2->RegisterToolBar<TTBLgtConnect>();
        // SetUp stops here if no bar was made, since the tests dereference Bar without checking
        // it.
        ASSERT_TRUE(Bar);
        Gui2->LoadConfiguration(TMapCfgStorage::Create());
        Gui2->Activate();
    }
    // Does by hand the refresh and update of the controls. Tests call it after each change, before
    // they look at visibility, texts or enabled states.
    void Idle()
    {
        Gui2->RefreshControls();
        Gui2->UpdateControls();
    }
    // Returns the layer so that the caller can switch App->Offered later; TearDown takes the layer
    // out of the manager again.
    std::shared_ptr<TAppOnlyGrf> OfferConnection()
    {
        auto grf = std::make_shared<TAppOnlyGrf>();
        Layers->SetLayer(ltGrf, grf);
        return grf;
    }

    // A plain pointer obtained from the registry; the fixture does not delete it.
    TTBLgtConnect* Bar = nullptr;
};

TEST_F(LgtConnectBar, TheBarsItemsAndTheirTexts)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Připojení světelného zařízení"));
    EXPECT_EQ(Bar->ImageIndex, 492);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_EQ(Bar->DependentModes, TOperatingModeTypes{omLgtConnect});
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    EXPECT_EQ(Bar->TBXLabelItem3->text(), u("  Inv. č."));
    EXPECT_EQ(Bar->InventoryNumberEdi->width(), 120);
    EXPECT_TRUE(Bar->InventoryNumberEdi->isReadOnly());
    EXPECT_EQ(Bar->InventoryNumberEdi->toolTip(), u("Inventářní číslo světelného zařízení"));
    EXPECT_EQ(Bar->LgtConnectBtn->text(), u("Změna připojení"));
    EXPECT_EQ(Bar->LgtConnectBtn->toolTip(), u("Připojit k jinému světelnému zařízení"));
    EXPECT_EQ(Bar->A_LgtSelect->text(), u("Vyhledat zařízení"));
    EXPECT_EQ(Bar->A_LgtSelect->toolTip(), u("Vyhledat světelné zařízení"));
    EXPECT_EQ(Bar->A_LgtSelect->property("Category").toString(), u("Režimy\\Připojení světelného zařízení"));
    EXPECT_EQ(Bar->LapMnu, Bar->A_LgtSelect);
    // The trailing space belongs to the button texts, as the two leading ones do to the label, and
    // the comparison is exact.
    EXPECT_EQ(Bar->ClearBtn->text(), u("Vymazat "));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), u("Vymazat připojení k světelnému zařízení"));
    EXPECT_EQ(Bar->AcceptBtn->text(), u("Potvrzení "));
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), u("Potvrzení připojení k světelnému zařízení"));
    EXPECT_EQ(Bar->AcceptBtn->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(Bar->CancelBtn->toolTip(), u("Zrušit režim připojení k světelnému zařízení"));
}

TEST_F(LgtConnectBar, TheBarIsHiddenUnlessTheApplicationDeclaresTheConnection)
{
    Idle();
    EXPECT_TRUE(Bar->Hidden) << "no graphic-file layer";
    const auto grf = OfferConnection();
    // The layer now exists but its application declines the action, which must hide the bar just
    // as a missing layer does.
    grf->App->Offered = false;
    Idle();
    EXPECT_TRUE(Bar->Hidden);
    grf->App->Offered = true;
    Idle();
    EXPECT_FALSE(Bar->Hidden);
}

TEST_F(LgtConnectBar, TheControlsWorkOnlyWhileTheModeRunsAndShowItsDevice)
{
    OfferConnection();
    Idle();
    EXPECT_TRUE(Bar->InventoryNumberEdi->text().isEmpty());
    EXPECT_FALSE(Bar->A_LgtSelect->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    const auto mode = Start(u("SZ-002"), false);
    ASSERT_TRUE(mode);
    Idle();
    EXPECT_EQ(Bar->InventoryNumberEdi->text(), u("SZ-002"));
    EXPECT_TRUE(Bar->A_LgtSelect->isEnabled());
    EXPECT_TRUE(Bar->AcceptBtn->isEnabled());
    EXPECT_TRUE(Bar->ClearBtn->isEnabled());
    EXPECT_TRUE(Bar->CancelBtn->isEnabled());
    // Clearing leaves the mode running without a device, so the field empties and the clear button
    // goes off until the next click picks a device.
    Bar->ClearBtn->trigger();
    Idle();
    EXPECT_TRUE(Bar->InventoryNumberEdi->text().isEmpty());
    EXPECT_FALSE(Bar->ClearBtn->isEnabled());
    Click(At(4));
    Idle();
    EXPECT_EQ(Bar->InventoryNumberEdi->text(), u("SZ-004"));
    Bar->AcceptBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(Written(), u("SZ-004"));
    Idle();
    EXPECT_TRUE(Bar->InventoryNumberEdi->text().isEmpty());
    EXPECT_FALSE(Bar->A_LgtSelect->isEnabled());
}

TEST_F(LgtConnectBar, ADeviceChosenInTheBrowserBecomesTheModesAndCancellingDoesNotAsk)
{
    const auto mode = Start(u("SZ-001"), false);
    ASSERT_TRUE(mode);
    QString started;
    QString choose = u("SZ-003");
    // The function refers to local variables of this test, so it must not outlive it; TearDown
    // puts the saved one back. Returning false plays a browser closed without a choice.
    TLayerLgt::Browse() = [&](const IidaDataSourcePtr& Source, const TWizardFields&, void* Rec) {
        // The record arrives already filled with the mode's present device, which is where the
        // browser would open.
        started = Source->GetTrueValue(Rec, u("InventoryNumber")).toString();
        if (choose.isEmpty())
            return false;
        // The search value is an inventory number, so that index has to be active before the
        // record is looked up.
        Source->SetActiveIndex(u("InventoryNumber"));
        return Source->RecordFindF({choose}, Rec, false);
    };
    Bar->A_LgtSelect->trigger();
    EXPECT_EQ(started, u("SZ-001"));
    EXPECT_EQ(mode->GetInventoryNumber(), u("SZ-003"));
    EXPECT_EQ(mode->Abscissa().P2, At(3));
    // With nothing to choose, the second run returns false and SZ-003 must remain.
    choose.clear();
    Bar->A_LgtSelect->trigger();
    EXPECT_EQ(mode->GetInventoryNumber(), u("SZ-003"));
    EXPECT_TRUE(Omd->ModeDeactivate(omLgtConnect));
    EXPECT_TRUE(Asked.isEmpty()) << "the browser's choice is the mode's own";
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
}

} // namespace
} // namespace lgtconnecttest
