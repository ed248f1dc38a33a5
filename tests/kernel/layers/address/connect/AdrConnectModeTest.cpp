// The address connect mode run by the real dispatcher over the address
// layer's real table and pile with an offscreen map window: addresses chosen
// by a click and dropped by an empty one, "AddressId" written on accepting,
// the automatic connection of the street network, double clicks, the
// question before a changed address is given up, the hints under the
// pointer and the painted connecting line.
#include "AdrConnectWorld.h"

#include <ostream>

namespace adrconnectmodetest {

using namespace adrconnectworld;

using AdrConnect = AdrConnectWorld;

TEST_F(AdrConnect, TheModeStartsAtTheGivenAddressWithTheLineToItsPoint)
{
    const auto mode = Start(2, false);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetAddressId(), 2);
    ASSERT_TRUE(mode->Connected());
    // The line runs from the object being connected to the address point. The active rectangle
    // must take in both ends, with 1e-9 left for rounding.
    EXPECT_EQ(mode->Abscissa().P1, Accident()->GetOrigin());
    EXPECT_EQ(mode->Abscissa().P2, At(2));
    EXPECT_TRUE(Omd->CanAccept());
    EXPECT_TRUE(Omd->CanClear());
    EXPECT_TRUE(mode->IsActiveRect());
    const TMapRectF rect = mode->ActiveRect(0);
    EXPECT_LE(rect.P1.Y, At(2).Y + 1e-9);
    EXPECT_GE(rect.P2.Y, Accident()->GetOrigin().Y - 1e-9);
}

TEST_F(AdrConnect, AnAddressThatDoesNotExistLeavesNoPointAndTheLineAtZero)
{
    const auto mode = Start(999, false);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->Connected(), nullptr);
    EXPECT_EQ(mode->GetAddressId(), 0);
    // The number asked for is kept as the old one, although no point was found and the current
    // address is 0.
    EXPECT_EQ(mode->OldId(), 999);
    EXPECT_EQ(mode->Abscissa().P1, TMapCoordF());
    EXPECT_EQ(mode->Abscissa().P2, TMapCoordF());
    EXPECT_FALSE(Omd->CanAccept()) << "without an address and without AllowEmpty";
    EXPECT_FALSE(Omd->CanClear());
}

// One click of the user and what it leaves.
enum TPlace { plAddress2, plNowhere };

struct TClickCase
{
    const char* Name;
    // Passed to Start; it decides whether the mode may be left with no address, which is then
    // number 0.
    bool AllowEmpty;
    TPlace Place;
    bool Shift;
    int32_t Address; // the mode's address after the click
    QList<TBeepType> Beeps;
    // Whether the mode is still active after the click. When it isn't, the call-back must have
    // come once, with Ok false.
    bool Running;
};

void PrintTo(const TClickCase& C, std::ostream* Os) { *Os << C.Name; }

class AdrConnectClicks : public AdrConnectWorld, public testing::WithParamInterface<TClickCase>
{
};

TEST_P(AdrConnectClicks, TheClickChoosesDropsOrEnds)
{
    const TClickCase& c = GetParam();
    const auto mode = Start(1, c.AllowEmpty);
    ASSERT_TRUE(mode);
    Click(c.Place == plAddress2 ? At(2) : Nowhere(), c.Shift ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(Sound->Beeps, c.Beeps);
    EXPECT_EQ(Omd->ActiveMode() == omAdrConnect, c.Running);
    // The test's own pointer keeps the mode object alive after the dispatcher has ended it, so its
    // address can still be read.
    EXPECT_EQ(mode->GetAddressId(), c.Address);
    EXPECT_EQ(mode->Accepted(), false);
    EXPECT_TRUE(Asked.isEmpty()) << "the address the mode began with ends it without asking";
    if (!c.Running) {
        ASSERT_EQ(Finished.Calls, 1);
        EXPECT_FALSE(Finished.Ok);
    }
}

// Each case starts at address 1. A click away sounds the delete beep in both cases, but the
// address drops to 0 only with AllowEmpty. A shift click on address 2 ends the mode at address 1
// without a beep, so the place clicked is not taken.
INSTANTIATE_TEST_SUITE_P(
    Clicks, AdrConnectClicks,
    testing::Values(TClickCase{"on_an_address", false, plAddress2, false, 2, {btInsertPoint}, true},
                    TClickCase{"away_keeps_the_address", false, plNowhere, false, 1, {btDeletePoint}, true},
                    TClickCase{"away_with_allow_empty_drops_it", true, plNowhere, false, 0, {btDeletePoint}, true},
                    TClickCase{"shift_ends_the_mode", false, plAddress2, true, 1, {}, false}),
    [](const testing::TestParamInfo<TClickCase>& Info) { return std::string(Info.param.Name); });

TEST_F(AdrConnect, TheHintNamesTheAddressUnderThePointerWithinTheTolerance)
{
    const auto mode = Start(1, false);
    ASSERT_TRUE(mode);
    // At 1:1000 five pixels (the normal tolerance) are about 1.3 m.
    MoveTo(TMapCoordF(At(2).Y + 1, At(2).X));
    EXPECT_EQ(mode->UnderPointer(), 2);
    EXPECT_EQ(mode->Hint(), u("Připojit k adrese") + Adr->ObjectName(*Adr->GetAddressObject(2)));
    EXPECT_TRUE(mode->Hint().contains(u("Nádražní"))) << mode->Hint().toStdString();
    // 3 m is beyond the 1.3 m of the normal tolerance, whereas the 1 m before was within it. The
    // hint falls back to its bare beginning.
    MoveTo(TMapCoordF(At(2).Y + 3, At(2).X));
    EXPECT_EQ(mode->UnderPointer(), 0);
    EXPECT_EQ(mode->Hint(), u("Připojit k adrese"));
    const IMapCfgStoragePtr modes = TMapCfgStorage::Create();
    // The coarsest setting takes fifteen pixels, three times the normal five, so about 3.9 m at
    // this scale, and the same 3 m now reach the address.
    modes->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), isMostImprecisse);
    Omd->LoadConfiguration(modes, QString());
    // The pointer is moved again because the address under it is looked up on a move.
    MoveTo(TMapCoordF(At(2).Y + 3, At(2).X));
    EXPECT_EQ(mode->UnderPointer(), 2) << "fifteen pixels reach it";
}

TEST_F(AdrConnect, AcceptingWritesTheAddressAndTheCallBackGetsTheObject)
{
    const auto mode = Start(1, false);
    ASSERT_TRUE(mode);
    // The click only changes the mode's address from 1 to 3; the object gets its "AddressId" with
    // Accept.
    Click(At(3));
    ASSERT_TRUE(Omd->CanAccept());
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_TRUE(Asked.isEmpty()) << "an accepted mode ends without asking";
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Finished.Action, dbaAdrConnect);
    ASSERT_TRUE(Finished.Obj);
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("AddressId")), QStringLiteral("3"));
    EXPECT_EQ(Finished.Obj->GetIdt(), Accident()->GetIdt());
}

TEST_F(AdrConnect, WithAllowEmptyNoAddressIsAcceptedAsZero)
{
    const auto mode = Start(1, true);
    ASSERT_TRUE(mode);
    Omd->Clear();
    EXPECT_EQ(mode->GetAddressId(), 0);
    EXPECT_EQ(mode->OldId(), 0) << "clearing is setting address 0";
    ASSERT_TRUE(Omd->CanAccept());
    Omd->Accept();
    ASSERT_EQ(Finished.Calls, 1);
    // No address is written as the text 0, not as an empty value.
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("AddressId")), QStringLiteral("0"));
}

TEST_F(AdrConnect, ADoubleClickAcceptsWithoutAskingCanAcceptAndAShiftDoubleClickDoesNothing)
{
    const auto mode = Start(0, false);
    ASSERT_TRUE(mode);
    ASSERT_FALSE(Omd->CanAccept());
    // The shift double click is tried first, because the plain one ends the mode.
    DblClick(Nowhere(), Qt::ShiftModifier);
    EXPECT_EQ(Omd->ActiveMode(), omAdrConnect);
    EXPECT_EQ(Finished.Calls, 0);
    // Nothing is under the pointer and CanAccept is false, yet the double click accepts, and the
    // address 0 is written to the object.
    DblClick(Nowhere());
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("AddressId")), QStringLiteral("0"));
}

TEST_F(AdrConnect, TheStreetNetworksAutomaticConnectionAcceptsAtTheClick)
{
    Store->Write(QStringLiteral("Layers\\STN"), QStringLiteral("AutoConnect"), true);
    // The setting belongs to the street layer and is read from the store here, so this has to come
    // before the click that depends on it.
    Layers->GetStn()->Cfg()->LoadConfiguration(Store, QStringLiteral("Layers\\STN"));
    ASSERT_TRUE(Start(1, false));
    // A single click is enough: it takes address 2, writes it and ends the mode, with no call of
    // Accept.
    Click(At(2));
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("AddressId")), QStringLiteral("2"));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
}

TEST_F(AdrConnect, LeavingAfterAChangeAsksAndNoKeepsTheMode)
{
    const auto mode = Start(1, false);
    ASSERT_TRUE(mode);
    Click(At(2));
    // Answer is what the scripted user replies. With No the deactivation returns false, the mode
    // stays active and the call-back is not called, so the same mode can be left again below.
    Answer = false;
    EXPECT_FALSE(Omd->ModeDeactivate(omAdrConnect));
    EXPECT_EQ(Asked, QStringList{u("Přerušit přesměrování adresy?")});
    EXPECT_EQ(Omd->ActiveMode(), omAdrConnect);
    EXPECT_EQ(Finished.Calls, 0);
    Answer = true;
    EXPECT_TRUE(Omd->ModeDeactivate(omAdrConnect));
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
    // The call-back gets the object even when the change is given up, still with the address 1 it
    // had at the start.
    EXPECT_EQ(Finished.Obj->GetAppData(QStringLiteral("AddressId")), QStringLiteral("1"))
        << "nothing written without accepting";
}

TEST_F(AdrConnect, ASwitchedOffQuestionUsesItsStoredAnswer)
{
    const auto mode = Start(1, false);
    ASSERT_TRUE(mode);
    Click(At(2));
    // The user ticks "do not ask again" and answers Yes (No is disabled
    // while it is ticked).
    Presenter.reset();
    // The old scope is reset first, because a plain assignment would construct the new one while
    // the old still exists and destroy the old one afterwards.
    Presenter = std::make_unique<TMessagePresenterScope>(
        [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool& Checked) {
            Asked << Msg;
            // Passed by reference, so this is how the ticked box gets back to the program, which
            // then keeps the answer Yes.
            Checked = true;
            return true;
        });
    EXPECT_TRUE(Omd->ModeDeactivate(omAdrConnect));
    EXPECT_EQ(Asked.size(), 1);
    // A second run with a changed address: without the stored answer it would ask again and Asked
    // would grow to 2.
    const auto again = Start(1, false);
    ASSERT_TRUE(again);
    Click(At(3));
    EXPECT_TRUE(Omd->ModeDeactivate(omAdrConnect));
    EXPECT_EQ(Asked.size(), 1) << "answered from the store";
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    // One call for each of the two runs; answering from the store does not skip the call-back.
    EXPECT_EQ(Finished.Calls, 2);
}

TEST_F(AdrConnect, TheConnectingLineIsPaintedGreyWhileThereIsAnAddress)
{
    const auto mode = Start(3, true);
    ASSERT_TRUE(mode);
    const TAbscissa line = mode->Abscissa();
    // Half way along the line, away from the object and the address point at its ends.
    const TMapCoordF middle((line.P1.Y + line.P2.Y) / 2, (line.P1.X + line.P2.X) / 2);
    const uint32_t painted = PaintedAt(*mode, Window->Intf(), middle, 2);
    EXPECT_NE(painted, 0xFFFFFFFFu);
    // Not white means that something was painted; equal red, green and blue make it grey, and the
    // limit of 0xD0 keeps out a shade close to the white ground.
    EXPECT_EQ(qRed(painted), qGreen(painted));
    EXPECT_EQ(qGreen(painted), qBlue(painted));
    EXPECT_LT(qRed(painted), 0xD0) << std::hex << painted;
    // Start allowed an empty address, so clearing leaves 0, and the same spot must come out white
    // when the mode is painted again.
    Omd->Clear();
    EXPECT_EQ(PaintedAt(*mode, Window->Intf(), middle, 2), 0xFFFFFFFFu) << "no line without an address";
}

} // namespace adrconnectmodetest
