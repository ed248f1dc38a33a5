// The road connect mode and its tool bar at work over the small network of
// RoadNetWriter.h: the road-network layer logged in over its real tables,
// the real dispatcher with the mode registered by its class name, an
// offscreen map window looking at the network, sounds and optional
// questions recorded. Pointer input goes to the dispatcher at map points.
#include "../layer/RdnOpsFixture.h"
#include "../../ConnectModeStage.h"

#include "kernel/layers/roads/RdnDialogClasses.h"
#include "kernel/layers/roads/layer/OmRdnConnect.h"
#include "kernel/layers/roads/layer/TbRdnConnect.h"
#include "kernel/objects/ObjPoint.h"

#include <QLabel>
#include <QLineEdit>

namespace rdnconnecttest {

using namespace rdnlayertest;
using connectstage::PaintedAt;
using connectstage::TFinished;

// Joins two bases: the layer test brings the database and the login, the stage brings the
// dispatcher, the window and the recorded sounds and questions. Both need explicit start and end
// calls, made in SetUp and TearDown.
class RdnConnect : public RdnLayerTest, public connectstage::TConnectStage
{
protected:
    void SetUp() override
    {
        RdnLayerTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // looked for here before the database is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WriteNetwork());
        {
            // A lap with its record but no object.
            TIdaError error;
            // The lap is added and the file closed before LogIn, so the record is already there
            // when the layer opens its tables.
            const IRoadLapFilePtr laps = TRoadLapFile::Open(Db, RoadLapTableName, error);
            ASSERT_TRUE(laps);
            TRoadLapRec lonely;
            lonely.Idt = TGrfIdt::Make(2, 1, 0, 99);
            lonely.RoadLap = LonelyLap;
            lonely.RoadNumber = LonelyRoad;
            ASSERT_TRUE(laps->AddRoadLap(lonely, false));
            laps->Close();
        }
        Begin();
        Rdn = LogIn();
        ASSERT_TRUE(Rdn);
        // The creator must be registered first, because the mode is made from its class name just
        // below.
        RegisterRdnConnectModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omRdnConnect)}};
        ASSERT_TRUE(RunClassCreator(TOmRdnConnect::ClassName, params, QStringLiteral("test")));
        ShowWindow(rdntest::At(2), 100000);
    }
    void TearDown() override
    {
        // Undoes SetUp from the end. GoogleTest calls this even when SetUp failed halfway.
        // Clearing the class creator keeps the mode out of later tests, and the layer is released
        // before the base takes its database down.
        EndWindow();
        RegisterClassCreator(TOmRdnConnect::ClassName, nullptr);
        Rdn.reset();
        RdnLayerTest::TearDown();
        End();
    }

    // The object to connect: a point near junction 2, connected to Start.
    static IGrfObjectPtr Accident(const TRoadLap& Start)
    {
        // Carries values for all four items from the start, so a test can tell values that were
        // overwritten or emptied from ones that were never there.
        auto point = NewMapObject<TObjPoint>();
        point->SetIdt(TGrfIdt::Make(1, 5, 0, 77));
        point->SetOrigin(rdntest::At(2) + TMapCoordF(-3000, 500));
        point->SetAppData(u("RoadNumber"), u("D11"));
        point->SetAppData(u("RoadClass"), u("1"));
        point->SetAppData(u("Junction1"), QString::number(Start.Junction1));
        point->SetAppData(u("Junction2"), QString::number(Start.Junction2));
        return point;
    }
    // Starts the mode as the graphic-file layer's road connection does.
    std::shared_ptr<TOmRdnConnect> Start(const TRoadLap& StartAt, bool Junctions = false, bool Empty = true)
    {
        // The dispatcher starts the mode, which is then fetched back and given its object,
        // starting lap and callback. The result is null if the mode did not start, so tests assert
        // on it first.
        Omd->ModeActivate(omRdnConnect, dbaRdnConnect);
        const auto mode = Mode();
        if (!mode)
            return nullptr;
        mode->SetGrfObject(Accident(StartAt));
        mode->SetRoadLap(StartAt);
        mode->SetCallBack([this](TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) {
            // The calls are counted and not just flagged, so a test can tell one report from two.
            // The count runs on when the mode is started again within a test.
            ++Finished.Calls;
            Finished.Action = Action;
            Finished.Ok = Ok;
            Finished.Obj = Obj;
        });
        mode->SetAllowEmpty(Empty);
        mode->SetAllowJunction(Junctions);
        return mode;
    }
    // Null once the mode no longer runs, which is how the tests see that it has ended.
    std::shared_ptr<TOmRdnConnect> Mode() const
    {
        return std::dynamic_pointer_cast<TOmRdnConnect>(Omd->GetRunningMode(omRdnConnect));
    }
    // The index counts from 0 and is not a junction number: 1 is the lap from junction 2 to 3, and
    // 2 is the lap from 2 to 4.
    static TMapCoordF LapMiddle(size_t Index) { return rdntest::Middle(rdntest::Laps[Index]); }
    // Far enough from the network that nothing is found under the pointer.
    static TMapCoordF Nowhere() { return rdntest::At(2) + TMapCoordF(-9000, 9000); }

    std::shared_ptr<TLayerRdn> Rdn;
    TFinished Finished;
};

// The candidate still equals the starting lap, so there is nothing to lose and no question. The
// callback is called all the same, with Ok false.
TEST_F(RdnConnect, LeavingAtOnceWithTheObjectsOwnLapAsksNothing)
{
    const auto mode = Start({1, 2});
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->Candidate());
    EXPECT_EQ(mode->RoadLap(), (TRoadLap{1, 2}));
    EXPECT_TRUE(Omd->ModeDeactivate(omRdnConnect));
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
    EXPECT_EQ(Finished.Action, dbaRdnConnect);
}

TEST_F(RdnConnect, AnotherLapClickedAsksBeforeLeaving)
{
    const auto mode = Start({1, 2});
    ASSERT_TRUE(mode);
    Click(LapMiddle(1));
    EXPECT_EQ(mode->RoadLap(), (TRoadLap{2, 3}));
    EXPECT_EQ(Sound->Beeps, (QList<TBeepType>{btInsertPoint}));
    // Answer is the reply given to the recorded question. A refusal keeps the mode running and
    // reports nothing, so after both attempts the callback has run just once.
    Answer = false;
    EXPECT_FALSE(Omd->ModeDeactivate(omRdnConnect));
    EXPECT_EQ(Asked, QStringList{u("Přerušit připojování k úseku uliční sítě?")});
    EXPECT_TRUE(Mode());
    Answer = true;
    EXPECT_TRUE(Omd->ModeDeactivate(omRdnConnect));
    EXPECT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
}

TEST_F(RdnConnect, AfterClearingNothingIsAsked)
{
    const auto mode = Start({1, 2});
    ASSERT_TRUE(mode);
    Click(LapMiddle(1));
    // An empty lap drops the candidate. Although the mode began with lap 1-2 and another was
    // clicked since, leaving then needs no confirmation.
    mode->SetRoadLap(TRoadLap{});
    EXPECT_FALSE(mode->Candidate());
    EXPECT_TRUE(Omd->ModeDeactivate(omRdnConnect));
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(RdnConnect, ALapWithoutObjectGivesNoCandidateAndLeavingAsks)
{
    // The lap is in the table but has no object to show, so the mode ends up without a candidate.
    // Unlike after clearing, leaving does ask here.
    const auto mode = Start(LonelyLap);
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->Candidate());
    EXPECT_EQ(mode->RoadLap(), TRoadLap{});
    Answer = true;
    EXPECT_TRUE(Omd->ModeDeactivate(omRdnConnect));
    EXPECT_EQ(Asked.size(), 1);
}

// Junction 4 is also the end of lap 2-4, so the same point gives the lap or the junction depending
// on the setting. A junction is written as a lap whose first number is 0, as in {0, 4}.
TEST_F(RdnConnect, JunctionsAreOfferedOnlyWhenAllowed)
{
    auto mode = Start({1, 2}, false);
    ASSERT_TRUE(mode);
    MoveTo(rdntest::At(4));
    EXPECT_EQ(mode->UnderPointer().RoadLap, (TRoadLap{2, 4}));
    EXPECT_EQ(mode->Hint(), u("Vybrat silniční úsek 125 (uzel 2 - uzel 4)"));
    MoveTo(Nowhere());
    EXPECT_EQ(mode->Hint(), u("Vybrat silniční úsek "));
    // Switched while the mode runs. The next pointer move already works by the new setting.
    mode->SetAllowJunction(true);
    MoveTo(rdntest::At(4));
    EXPECT_EQ(mode->UnderPointer().RoadLap, (TRoadLap{0, 4}));
    EXPECT_EQ(mode->Hint(), u("Vybrat silniční kžižovatku 4 ()"));
    MoveTo(Nowhere());
    EXPECT_EQ(mode->Hint(), u("Vybrat silniční úsek nebo křižovatku"));
    // A click there with empty connections allowed drops the candidate.
    Click(Nowhere());
    EXPECT_FALSE(mode->Candidate());
    EXPECT_EQ(Sound->Beeps.last(), btDeletePoint);
}

TEST_F(RdnConnect, ShiftDoubleClickDoesNothingAndShiftClickRejects)
{
    const auto mode = Start({1, 2});
    ASSERT_TRUE(mode);
    MoveTo(LapMiddle(1));
    // A double click without Shift would accept. With Shift it must neither end the mode nor call
    // back, whereas the single Shift click below ends it with Ok false.
    DblClick(LapMiddle(1), Qt::ShiftModifier);
    EXPECT_TRUE(Mode());
    EXPECT_EQ(Finished.Calls, 0);
    Click(LapMiddle(1), Qt::ShiftModifier);
    EXPECT_FALSE(Mode());
    EXPECT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
}

TEST_F(RdnConnect, AcceptingCopiesTheFourValuesOrEmptiesThem)
{
    auto mode = Start({1, 2});
    ASSERT_TRUE(mode);
    MoveTo(LapMiddle(2));
    Click(LapMiddle(2));
    DblClick(LapMiddle(2));
    // Fatal, because the returned object is used next and is set only once the callback has run.
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    ASSERT_TRUE(Finished.Obj);
    EXPECT_EQ(Finished.Obj->GetAppData(u("RoadNumber")), u("125"));
    EXPECT_EQ(Finished.Obj->GetAppData(u("RoadClass")), QString::number(int(rcMotorWay2)));
    EXPECT_EQ(Finished.Obj->GetAppData(u("Junction1")), u("2"));
    EXPECT_EQ(Finished.Obj->GetAppData(u("Junction2")), u("4"));

    // The second run starts from an empty lap with empty connections allowed. The object comes
    // with D11 and class 1, so finding all four items empty proves that accepting cleared them.
    mode = Start(TRoadLap{});
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->CanAcceptRoadLap());
    mode->AcceptRoadLap();
    ASSERT_EQ(Finished.Calls, 2);
    EXPECT_TRUE(Finished.Ok);
    for (const char* item : {"RoadNumber", "RoadClass", "Junction1", "Junction2"})
        EXPECT_TRUE(Finished.Obj->GetAppData(u(item)).isEmpty()) << item;
}

TEST_F(RdnConnect, AcceptingNeedsTheRunningModeAndACandidateUnlessEmptyIsAllowed)
{
    const auto mode = Start(TRoadLap{}, false, false);
    ASSERT_TRUE(mode);
    EXPECT_FALSE(mode->CanAcceptRoadLap());
    mode->SetRoadLap({2, 3});
    EXPECT_TRUE(mode->CanAcceptRoadLap());
    // Built by hand and never started by the dispatcher. Empty connections are allowed in it, so
    // the only thing left to forbid accepting is that it is not the running mode.
    TOmRdnConnect idle(omRdnConnect, dbaRdnConnect);
    idle.SetAllowEmpty(true);
    Omd->ModeDeactivate(omRdnConnect);
    EXPECT_FALSE(idle.CanAcceptRoadLap());
}

TEST_F(RdnConnect, TheActiveRectangleAndThePaintedLink)
{
    // Without an object and a candidate there is nothing to draw, so the rectangle is null.
    TOmRdnConnect empty(omRdnConnect, dbaRdnConnect);
    EXPECT_FALSE(empty.IsActiveRect());
    EXPECT_TRUE(RectFIsNull(empty.ActiveRect(0)));
    const auto mode = Start({1, 2});
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->IsActiveRect());
    const TMapRectF rect = mode->ActiveRect(0);
    // The rectangle has to reach over the whole height of the lap, from junction 1 up to junction
    // 2, and not just over the link.
    EXPECT_LE(rect.P1.Y, rdntest::At(1).Y);
    EXPECT_GE(rect.P2.Y, rdntest::At(2).Y);
    // The link from the object to the nearest point of the lap, with the disc there.
    const TAbscissa link = mode->Abscissa();
    EXPECT_EQ(link.P1, rdntest::At(2) + TMapCoordF(-3000, 500));
    EXPECT_NEAR(link.P2.X, rdntest::At(2).X, 1e-6);
    // The object lies 3000 to the side of junction 2 and 500 above it. The link's far end is
    // expected on the junction's X, 3000 below it.
    EXPECT_NEAR(link.P2.Y, rdntest::At(2).Y - 3000, 1e-6);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(PaintedAt(*mode, Window->Intf(), link.P2, 2) & 0xFFFFFFu, 0x808080u);
}

TEST_F(RdnConnect, TheToolBarShowsALapAJunctionOrNothing)
{
    auto* bar = Gui2->RegisterToolBar<TTbRdnConnect>();
    ASSERT_TRUE(bar);
    Gui2->LoadConfiguration(TMapCfgStorage::Create());
    Gui2->Activate();
    EXPECT_EQ(bar->ToolBar()->windowTitle(), u("Připojení úseku silniční sítě"));
    EXPECT_EQ(bar->DependentModes, TOperatingModeTypes{omRdnConnect});
    // No mode is running yet, so the fields are empty. At the end of the test a running mode
    // without a candidate shows 0 instead.
    bar->UpdateControls();
    EXPECT_TRUE(bar->LapNumber1Edi->text().isEmpty());
    EXPECT_TRUE(bar->LapNameEdi->text().isEmpty());
    const auto mode = Start({2, 3}, true);
    ASSERT_TRUE(mode);
    bar->UpdateControls();
    EXPECT_TRUE(bar->Shown(bar->UsekLab));
    EXPECT_FALSE(bar->Shown(bar->CrossLab));
    EXPECT_EQ(bar->LapNumber1Edi->text(), u("2"));
    EXPECT_EQ(bar->LapNumber2Edi->text(), u("3"));
    EXPECT_EQ(bar->LapNameEdi->text(), u("D11"));
    EXPECT_TRUE(bar->A_RoadCrossSelect->isVisible());
    EXPECT_TRUE(bar->A_RoadLapAccept->isEnabled());
    // For a junction the bar uses its first number field, although the number is the second of the
    // pair: {0, 4} shows 4 and hides the other field.
    mode->SetRoadLap({0, 4});
    bar->UpdateControls();
    EXPECT_FALSE(bar->Shown(bar->UsekLab));
    EXPECT_TRUE(bar->Shown(bar->CrossLab));
    EXPECT_FALSE(bar->Shown(bar->LapNumber2Edi));
    EXPECT_EQ(bar->LapNumber1Edi->text(), u("4"));
    // A junction candidate is the connection the mode began with: leaving asks nothing.
    EXPECT_EQ(mode->RoadLap(), (TRoadLap{0, 4}));
    // The clear action empties the candidate and the fields follow.
    bar->A_RoadLapClear->trigger();
    bar->UpdateControls();
    EXPECT_FALSE(mode->Candidate());
    EXPECT_EQ(bar->LapNumber1Edi->text(), u("0"));
}

TEST_F(RdnConnect, ThePicksOfTheToolBarSetTheCandidate)
{
    auto* bar = Gui2->RegisterToolBar<TTbRdnConnect>();
    ASSERT_TRUE(bar);
    // Takes the place of the browser registered under this class name. Writing into the parameters
    // and returning true acts as the user's pick.
    TClassDouble laps(RoadLapBrwClass, [](QVariantMap& P) {
        P[RdnParamJunction1] = 2;
        P[RdnParamJunction2] = 4;
        return true;
    });
    TClassDouble junctions(JunctionBrwClass, [](QVariantMap& P) {
        // The lap 2-4 picked just before is the candidate by now, and its second junction is what
        // the junction browser is opened with.
        EXPECT_EQ(P.value(RdnParamJunctionNumber).toInt(), 4);
        P[RdnParamJunctionNumber] = 3;
        return true;
    });
    const auto mode = Start({1, 2}, true);
    ASSERT_TRUE(mode);
    bar->A_RoadLapSelectExecute();
    EXPECT_EQ(mode->RoadLap(), (TRoadLap{2, 4}));
    // Runs holds the parameters as they came in, so this is junction 1 of the starting lap and not
    // the 2 written by the double.
    EXPECT_EQ(laps.Runs[0].value(RdnParamJunction1).toInt(), 1);
    bar->A_RoadCrossSelectExecute();
    EXPECT_EQ(mode->RoadLap(), (TRoadLap{0, 3}));
}

} // namespace rdnconnecttest
