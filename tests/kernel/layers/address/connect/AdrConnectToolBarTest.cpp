// The address connect tool bar registered with the real GUI registry over
// the running mode: its items and texts, hidden where the application
// offers no address connection, the commands enabled only while the mode is
// on top, the address shown by the names of the street network (the
// cadastre's number without a cadastre layer, the street's number without a
// street-network layer), and the address list choosing the mode's address.
#include "AdrConnectWorld.h"

#include "kernel/app/MapKernelActions.h"
#include "kernel/layers/address/TbAdrConnect.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace adrconnecttoolbartest {

using namespace adrconnectworld;

// Drives the tool bar through a live dispatcher, mode and address table. SetUp registers the
// commands and the bar, loads a fresh configuration and activates the registry. The tests then
// change the mode or the layers, call Idle and read the bar back through its widgets and Shown.
// Texts and enabled states follow a change once Idle has run, so a test that leaves it out reads
// the previous state.
class AdrConnectBar : public AdrConnectWorld
{
protected:
    void SetUp() override
    {
        AdrConnectWorld::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it has to be
        // asked for here before Gui2 is used.
        if (HasFatalFailure())
            return;
        // The application's clear, accept and cancel commands are the
        // kernel's own.
        Gui2->RegisterActionModule<TMapKernelActions>();
        Bar = Gui2->RegisterToolBar<TTBAdrConnect>();
        // A fatal failure in SetUp keeps the test body from running, which lets the tests use Bar
        // without a null check.
        ASSERT_TRUE(Bar);
        Gui2->LoadConfiguration(TMapCfgStorage::Create());
        Gui2->Activate();
    }
    void TearDown() override
    {
        // The browse hook outlives the test: it may still hold a lambda that refers to locals of a
        // finished test body, so it is emptied before the world goes down.
        TLayerAdr::Browse() = {};
        AdrConnectWorld::TearDown();
    }
    void Idle()
    {
        Gui2->RefreshControls();
        Gui2->UpdateControls();
    }
    // The four texts in a fixed order: cadastre, descriptive number, street, orientation number.
    // The expected lists below rely on it.
    QStringList Shown() const
    {
        return {Bar->CadasterEdi->text(), Bar->DescriptiveNumberEdi->text(), Bar->StreetEdi->text(),
                Bar->OrientationNumberEdi->text()};
    }

    // Owned by the GUI registry; this is only a view of it, set in SetUp.
    TTBAdrConnect* Bar = nullptr;
};

TEST_F(AdrConnectBar, TheBarIsSetUpAsTheAddressConnectBar)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Připojení adresy"));
    EXPECT_EQ(Bar->ImageIndex, 363);
    EXPECT_FALSE(Bar->DefaultVisible);
    EXPECT_EQ(Bar->DependentModes, TOperatingModeTypes{omAdrConnect});
    // Compared as a whole, so an added left or right dock place fails as well as a missing one.
    EXPECT_EQ(Bar->DockPlaces(), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    EXPECT_EQ(Bar->TBXLabelItem3->text(), u(" Katastr"));
    EXPECT_EQ(Bar->GIDLab->text(), u(" č.p."));
    EXPECT_EQ(Bar->StreetLab->text(), u(" Ulice"));
    EXPECT_EQ(Bar->DotLab->text(), u(" č.o."));
    EXPECT_EQ(Bar->DescriptiveNumberEdi->toolTip(), u("Číslo popisné"));
    EXPECT_EQ(Bar->OrientationNumberEdi->toolTip(), u("Číslo orientační"));
    EXPECT_EQ(Bar->CadasterEdi->width(), 120);
    EXPECT_EQ(Bar->OrientationNumberEdi->width(), 50);
    EXPECT_EQ(Bar->AdrConnectBtn->text(), u("Změna adresy"));
    EXPECT_EQ(Bar->AdrConnectBtn->toolTip(), u("Připojit k jiné adrese"));
    EXPECT_EQ(Bar->A_AdrSelect->text(), u("Vyhledat adresu"));
    EXPECT_EQ(Bar->A_AdrSelect->toolTip(), u("Vyhledat adresu v seznamu"));
    EXPECT_EQ(Bar->A_AdrSelect->property("Category").toString(), u("Režimy\\Připojení adresy"));
    EXPECT_EQ(Bar->ClearBtn->text(), u("Vymazat připojení k úseku"));
    EXPECT_EQ(Bar->ClearBtn->toolTip(), u("Vymazat připojení k adrese"));
    EXPECT_EQ(Bar->AcceptBtn->text(), u("Potvrzení úseku"));
    EXPECT_EQ(Bar->AcceptBtn->toolTip(), u("Potvrzení adresy"));
    EXPECT_EQ(Bar->AcceptBtn->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(Bar->CancelBtn->toolTip(), u("Zrušit režim připojení k adrese"));
    // The colours of the two numbers.
    EXPECT_EQ(Bar->GIDLab->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Bar->DotLab->palette().color(QPalette::WindowText), QColor(Qt::blue));
}

TEST_F(AdrConnectBar, TheBarIsHiddenUnlessTheApplicationOffersTheConnection)
{
    Idle();
    EXPECT_TRUE(Bar->Hidden) << "no graphic-file layer";
    const auto grf = OfferConnection();
    // The application starts with Offered set, so it is cleared before the first Idle with the
    // layer. The later flips change just the flag, which shows that the bar asks again on refresh
    // and keeps no earlier answer.
    grf->App->Offered = false;
    Idle();
    EXPECT_TRUE(Bar->Hidden);
    grf->App->Offered = true;
    Idle();
    EXPECT_FALSE(Bar->Hidden);
}

TEST_F(AdrConnectBar, TheControlsWorkOnlyWhileTheModeIsOnTopAndShowItsAddress)
{
    // With the connection offered, the disabled controls below can be put down to the missing mode
    // and not to a hidden bar.
    OfferConnection();
    Idle();
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled());
    EXPECT_FALSE(Bar->A_AdrSelect->isEnabled());
    EXPECT_EQ(Shown(), (QStringList{"", "", "", ""}));
    // Address 1 with an empty result not allowed; the second argument decides the state of the
    // accept command after clearing.
    const auto mode = Start(1, false);
    ASSERT_TRUE(mode);
    Idle();
    EXPECT_TRUE(Bar->AcceptBtn->isEnabled());
    EXPECT_TRUE(Bar->CancelBtn->isEnabled());
    EXPECT_TRUE(Bar->ClearBtn->isEnabled());
    EXPECT_TRUE(Bar->A_AdrSelect->isEnabled());
    EXPECT_TRUE(Bar->StreetEdi->isEnabled());
    // The street's name comes from the street network ("Husova"), not from
    // the address table ("Husova stará"); without a cadastre layer its
    // number stands.
    EXPECT_EQ(Shown(), (QStringList{"100", "1234", "Husova", "5b"}));
    // The command acts on the mode at once, so the address is already 0 before Idle; the controls
    // follow after it.
    Bar->ClearBtn->trigger();
    EXPECT_EQ(mode->GetAddressId(), 0);
    Idle();
    EXPECT_FALSE(Bar->ClearBtn->isEnabled());
    EXPECT_FALSE(Bar->AcceptBtn->isEnabled()) << "nothing to accept";
    EXPECT_EQ(Shown(), (QStringList{"", "", "", ""}));
    // The mode is still on top after clearing, so a click at the place of address 3 gives it an
    // address again.
    Click(At(3));
    Idle();
    EXPECT_EQ(Shown(), (QStringList{"100", "7a", u("Nádražní"), "5"}));
    // A disabled action ignores trigger(), which would make the checks below fail for a misleading
    // reason.
    ASSERT_TRUE(Bar->AcceptBtn->isEnabled());
    Bar->AcceptBtn->trigger();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    // The object started with AddressId "1" (see Accident), so "3" proves that accepting wrote the
    // chosen address into it.
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("AddressId")), QStringLiteral("3"));
    Idle();
    EXPECT_EQ(Shown(), (QStringList{"", "", "", ""}));
    EXPECT_FALSE(Bar->StreetEdi->isEnabled());
}

TEST_F(AdrConnectBar, WithoutTheStreetNetworkTheStreetsNumberIsShown)
{
    ASSERT_TRUE(Start(2, false));
    // Taken away after the mode has started but before Idle, so the street text is worked out on
    // refresh. With the layer gone the stored street number 9 stands in for the name.
    Layers->SetLayer(ltStn, nullptr);
    Idle();
    EXPECT_EQ(Shown(), (QStringList{"100", "12", "9", ""}));
}

TEST_F(AdrConnectBar, TheAddressListChoosesTheModesAddress)
{
    const auto mode = Start(1, false);
    ASSERT_TRUE(mode);
    Idle();
    // Stays -1 if the list is never opened.
    int32_t started = -1;
    int32_t choose = 3;
    // Stands in for the address list: it gets the source and a record buffer already holding the
    // mode's address, and answers true with the chosen record in the buffer or false for a cancel.
    // Locals are captured by reference, so changing choose later steers the next opening.
    TLayerAdr::Browse() = [&](const IidaDataSourcePtr& Source, void* Rec) {
        started = Source->GetTrueValue(Rec, u("ID")).toInt();
        if (choose == 0)
            return false;
        // The search value is matched against the active index, so the ID index has to be active
        // before looking up 3.
        Source->SetActiveIndex(u("ID"));
        return Source->RecordFindF({choose}, Rec, false);
    };
    Bar->A_AdrSelect->trigger();
    EXPECT_EQ(started, 1) << "the list opens at the mode's address";
    EXPECT_EQ(mode->GetAddressId(), 3);
    // The connecting line moves with the address: its second point lies at the new one.
    EXPECT_EQ(mode->Abscissa().P2, At(3));
    choose = 0;
    Bar->A_AdrSelect->trigger();
    EXPECT_EQ(mode->GetAddressId(), 3) << "a cancelled list changes nothing";
}

} // namespace adrconnecttoolbartest
