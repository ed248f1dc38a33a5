// The street connect mode run by the real dispatcher over the network's
// real tables with an offscreen map window: targets chosen by a click and
// dropped by an empty one, the four items written on accepting a lap, a
// crossing or nothing, the automatic connection, the question before a
// changed target is given up, the hints under the pointer, and a lap whose
// numbers are no numbers offered as nothing with one log line.
#include "StnConnectWorld.h"

#include "support/ImageWindowCanvas.h"
#include "support/LogCapture.h"

#include <QImage>

#include <QRegularExpression>

namespace stnconnectmodetest {

using namespace stnconnectworld;
using stnlayertest::PrintTo;

// Reads the four items in one fixed order, street number, both crossings, Gid, so that a test
// compares a whole written result with one list. The object of the callback is read, not the mode,
// because that object is what the caller gets back.
QStringList Items(const IGrfObjectPtr& Obj)
{
    QStringList items;
    for (const char* name : {"StreetNumber", "Crossing1", "Crossing2", "Gid"})
        items << Obj->GetAppData(QLatin1String(name));
    return items;
}

using StnConnect = StnConnectWorld;

TEST_F(StnConnect, TheModeStartsAtTheObjectsLapWithTheConnectingSegment)
{
    // The flags of Start are first the crossings, then the empty target. Both are off here, so the
    // mode runs at its strictest.
    const auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{1, 2}));
    EXPECT_EQ(mode->GetLapInfo().StreetNumber, 7);
    ASSERT_TRUE(mode->Target());
    EXPECT_EQ(mode->Target()->GetIdt(), TStreetNetWorld::LapIdt(0));
    // The segment runs from the object to the nearest point of the lap.
    EXPECT_EQ(mode->Abscissa().P1, Accident()->GetOrigin());
    // The object lies 40 in Y and 20 in X from the origin, and lap 1-2 passes at the origin's X.
    // The perpendicular foot therefore keeps the 40 and loses the 20. The foot is computed, hence
    // a tolerance, while P1 is the object's own origin and is compared exactly.
    EXPECT_NEAR(mode->Abscissa().P2.Y, TStreetNetWorld::OriginY + 40, 1e-6);
    EXPECT_NEAR(mode->Abscissa().P2.X, TStreetNetWorld::OriginX, 1e-6);
    EXPECT_TRUE(Omd->CanAccept());
    EXPECT_TRUE(Omd->CanClear());
    EXPECT_TRUE(mode->IsActiveRect());
    // The given object is kept as a copy.
    EXPECT_NE(mode->GetGrfObject(), nullptr);
}

TEST_F(StnConnect, AnEmptyClickWithAllowEmptyDropsTheTargetAndAcceptWritesZeros)
{
    const auto mode = Start({1, 2}, false, true);
    ASSERT_TRUE(mode);
    Click(Nowhere());
    EXPECT_EQ(mode->Target(), nullptr);
    // Dropping the target must also reset the lap's numbers to the default, since an old street
    // number left behind would be wrong beside the zeros written on accepting.
    EXPECT_EQ(mode->GetLapInfo(), TStreetLapInfo());
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btDeletePoint});
    ASSERT_TRUE(Omd->CanAccept());
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    // The target did change, from lap 1-2 to nothing, yet the question belongs to giving up and
    // not to accepting.
    EXPECT_TRUE(Asked.isEmpty()) << "an accepted mode ends without asking";
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Finished.Action, dbaStnConnect);
    ASSERT_TRUE(Finished.Obj);
    // The object came in with 7, 1, 2, 0. Zeros show that the old connection was overwritten and
    // not merely left alone or blanked.
    EXPECT_EQ(Items(Finished.Obj), (QStringList{"0", "0", "0", "0"}));
}

TEST_F(StnConnect, WithoutAllowEmptyAnEmptyClickKeepsTheTargetAndNoTargetCannotBeAccepted)
{
    auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    Click(Nowhere());
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{1, 2}));
    // The delete beep sounds although the target stays, so the sound tells of a click on nothing
    // and not of a dropped target.
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btDeletePoint});
    // The clear command drops the target even where an empty click may not. The mode then has
    // nothing to accept, and both the dispatcher and the mode must say so.
    Omd->Clear();
    EXPECT_EQ(mode->Target(), nullptr);
    EXPECT_FALSE(Omd->CanClear());
    EXPECT_FALSE(Omd->CanAccept());
    EXPECT_FALSE(mode->CanAccept());
}

TEST_F(StnConnect, AShiftClickAfterAChangeAsksAndNoKeepsTheMode)
{
    const auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    // The question depends on a changed target, so the test first moves it from lap 1-2 to lap
    // 2-3.
    Click(LapMiddle(2, 3));
    ASSERT_EQ(mode->GetStreetLap(), (TStreetLap{2, 3}));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
    // The refused question comes first because the mode has to survive it: the same mode is then
    // asked again and answered with yes.
    Answer = false;
    Click(Nowhere(), Qt::ShiftModifier);
    EXPECT_EQ(Asked, QStringList{u("Přerušit připojování k úseku liniové sítě?")});
    EXPECT_EQ(Omd->ActiveMode(), omStnConnect);
    EXPECT_EQ(Finished.Calls, 0);
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{2, 3})) << "the shift click chooses nothing";
    Answer = true;
    Click(Nowhere(), Qt::ShiftModifier);
    EXPECT_EQ(Asked.size(), 2);
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
    // The callback still gets an object when the mode is given up, with the items it started with.
    // Lap 2-3 was chosen but must not show up in them.
    EXPECT_EQ(Items(Finished.Obj), (QStringList{"7", "1", "2", "0"})) << "nothing written without accepting";
}

// Counterpart of the test above: the target is still the one Start gave, so there is nothing to
// lose and no question. The callback is called all the same, with Ok false, so the caller learns
// that the mode ended.
TEST_F(StnConnect, AShiftClickWithTheTargetUnchangedEndsWithoutAsking)
{
    ASSERT_TRUE(Start({1, 2}, false, false));
    Click(Nowhere(), Qt::ShiftModifier);
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_FALSE(Finished.Ok);
}

// What a click on a crossing of the network chooses.
struct TCrossingCase
{
    const char* Name;
    bool Crossings;
    // Read only when crossings are allowed. Several laps meet at the place, and the test does not
    // fix which of them wins, so the other case leaves it at its default.
    TStreetLap Chosen;
};

class StnConnectCrossings : public StnConnectWorld, public testing::WithParamInterface<TCrossingCase>
{
};

TEST_P(StnConnectCrossings, ACrossingIsOfferedOnlyWhenAllowed)
{
    const TCrossingCase& c = GetParam();
    const auto mode = Start({1, 2}, c.Crossings, false);
    ASSERT_TRUE(mode);
    // The pointer is moved before the click because the hint and the lap under the pointer are
    // checked first, at the very place that is clicked later.
    MoveTo(CrossingAt(3));
    QString expected;
    if (c.Crossings) {
        ASSERT_TRUE(Stn->CrossingName(3, cncBoth, expected));
        expected = u("Vybrat uliční křižovatku ") + expected;
    } else {
        // One of the laps that meet there.
        EXPECT_TRUE(mode->Hint().startsWith(u("Vybrat uliční úsek "))) << mode->Hint().toStdString();
        // A crossing is held as a lap whose first number is 0, so crossing 3 is 0-3. A first
        // number other than 0 therefore tells a lap.
        EXPECT_NE(mode->UnderPointer().StreetLap.Crossing1, 0);
    }
    // Without crossings the expected text stays empty and the exact comparison is left out. The
    // beginning of the hint was checked above.
    if (!expected.isEmpty()) {
        EXPECT_EQ(mode->Hint(), expected);
    }
    Click(CrossingAt(3));
    if (c.Crossings) {
        EXPECT_EQ(mode->GetStreetLap(), c.Chosen);
    } else {
        EXPECT_NE(mode->GetStreetLap().Crossing1, 0) << "a lap, never the crossing";
        EXPECT_NE(mode->GetStreetLap(), (TStreetLap{0, 3}));
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, StnConnectCrossings,
                         testing::Values(TCrossingCase{"crossings_allowed", true, {0, 3}},
                                         TCrossingCase{"laps_only", false, {}}),
                         CaseName<TCrossingCase>);

// The items a finished connection writes.
struct TItemsCase
{
    const char* Name;
    bool Crossings;
    bool Empty;
    // Where the user clicks, relative to the extras west of the network; no
    // place: an empty spot.
    bool Somewhere;
    // Offset in Y from the extras' corner, with X at 0. The lap runs from 0 to 100, so 50 hits its
    // middle, and the crossing lies at 200. Unused for the empty spot.
    double DY;
    QStringList Items;
};

class StnConnectItems : public StnConnectWorld, public testing::WithParamInterface<TItemsCase>
{
};

TEST_P(StnConnectItems, AcceptingWritesTheTargetsFourItems)
{
    const TItemsCase& c = GetParam();
    const auto mode = Start({1, 2}, c.Crossings, c.Empty);
    ASSERT_TRUE(mode);
    const TMapCoordF at = c.Somewhere ? Far(c.DY, 0) : Nowhere();
    // The single click chooses the target and the double click at the same place accepts it, as a
    // user's hand does it. With an empty spot the click drops the target first, which needs the
    // Empty flag.
    Click(at);
    DblClick(at);
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Items(Finished.Obj), c.Items);
}

// A crossing writes its main street as the street number, 0 as the first crossing and its own
// number as the second: 9, 0, 32. Both ids are longer than 32 bits, so a narrowing on the way
// would show in the last item.
INSTANTIATE_TEST_SUITE_P(
    Targets, StnConnectItems,
    testing::Values(TItemsCase{"lap", false, false, true, 50, {"12", "30", "31", "123456789012"}},
                    TItemsCase{"crossing", true, false, true, 200, {"9", "0", "32", "9876543210123"}},
                    TItemsCase{"no_target", false, true, false, 0, {"0", "0", "0", "0"}}),
    CaseName<TItemsCase>);

TEST_F(StnConnect, AutomaticConnectionAcceptsAtTheClick)
{
    // The setting is stored and loaded before the mode starts. The single click below then
    // finishes the connection, with no accept and no double click.
    Store->Write(Section, QStringLiteral("AutoConnect"), true);
    Cfg()->LoadConfiguration(Store, Section);
    ASSERT_TRUE(Start({1, 2}, false, false));
    Click(LapMiddle(2, 3));
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    ASSERT_EQ(Finished.Calls, 1);
    EXPECT_TRUE(Finished.Ok);
    EXPECT_EQ(Items(Finished.Obj), (QStringList{"7", "2", "3", "0"}));
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btInsertPoint});
}

TEST_F(StnConnect, TheHintNamesWhatIsUnderThePointer)
{
    auto mode = Start({1, 2}, true, false);
    ASSERT_TRUE(mode);
    QString lapName;
    // The expected name comes from the layer itself, so the test checks how the mode builds the
    // hint and not how a lap is named.
    ASSERT_TRUE(Stn->StreetLapName({2, 3}, true, lapName));
    MoveTo(LapMiddle(2, 3));
    EXPECT_EQ(mode->Hint(), u("Vybrat uliční úsek ") + lapName);
    EXPECT_EQ(mode->UnderPointer().StreetLap, (TStreetLap{2, 3}));
    MoveTo(Nowhere());
    EXPECT_EQ(mode->Hint(), u("Vybrat uliční úsek nebo křižovatku"));
    EXPECT_EQ(mode->UnderPointer(), TStreetLapInfo());
    // The switch acts on the running mode. The pointer is moved once more so that the hint read
    // afterwards belongs to the new setting. The blank at the end of the shorter text is part of
    // it.
    mode->SetAllowCrossings(false);
    MoveTo(Nowhere());
    EXPECT_EQ(mode->Hint(), u("Vybrat uliční úsek "));
}

TEST_F(StnConnect, TheConnectingSegmentIsPaintedGreyWhileThereIsATarget)
{
    const auto mode = Start({1, 2}, false, true);
    ASSERT_TRUE(mode);
    const TAbscissa segment = mode->Abscissa();
    // The ends are 40, 20 and 40, 0 from the origin, so the middle is 40, 10. It lies off the lap
    // and off the object, where only the segment should paint. The constructor takes Y before X.
    const TMapCoordF middle((segment.P1.Y + segment.P2.Y) / 2, (segment.P1.X + segment.P2.X) / 2);
    const uint32_t painted = PaintedAt(*mode, Window->Intf(), middle);
    EXPECT_NE(painted, 0xFFFFFFFFu);
    // Equal red, green and blue make a grey, and the bound below 0xD0 keeps a nearly white pixel
    // from passing as one.
    EXPECT_EQ(qRed(painted), qGreen(painted));
    EXPECT_EQ(qGreen(painted), qBlue(painted));
    EXPECT_LT(qRed(painted), 0xD0) << std::hex << painted;
    Omd->Clear();
    // The same pixel turning white proves that the grey came from the segment and not from the
    // background.
    EXPECT_EQ(PaintedAt(*mode, Window->Intf(), middle), 0xFFFFFFFFu) << "no segment without a target";
}

// The mode's own error lines.
QStringList ModeErrors(const karbo::test::LogCapture& Log)
{
    // Other parts may log errors too, so only lines that begin with the mode's class name are
    // counted. The failure messages below print the unfiltered list.
    return Log.Lines(mtErr).filter(QRegularExpression(QStringLiteral("^TOmStnConnect: ")));
}

TEST_F(StnConnect, ALapWhoseNumbersAreNoNumbersIsNotOfferedUnderThePointerAndLoggedOnce)
{
    karbo::test::LogCapture log;
    const auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    // The middle of the damaged line, which runs from 0 to 100 in Y at X -100. Two moves and a
    // click meet the same object, and still just one line may be logged.
    const TMapCoordF damaged = Far(50, -100);
    MoveTo(damaged);
    MoveTo(damaged);
    Click(damaged);
    // The click acts as one on an empty spot: a delete beep, and the old target stays because an
    // empty target is not allowed.
    EXPECT_EQ(mode->GetStreetLap(), (TStreetLap{1, 2})) << "nothing was under the pointer";
    EXPECT_EQ(mode->UnderPointer(), TStreetLapInfo());
    EXPECT_EQ(Sound->Beeps, QList<TBeepType>{btDeletePoint});
    const QStringList lines = ModeErrors(log);
    ASSERT_EQ(lines.size(), 1) << log.Lines(mtErr).join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(u("'x'"))) << lines[0].toStdString();
    EXPECT_TRUE(Asked.isEmpty()) << "no dialog from damaged data";
}

TEST_F(StnConnect, ALapWhoseNumbersAreNoNumbersIsNoTargetAndLoggedOnce)
{
    karbo::test::LogCapture log;
    const auto mode = Start({1, 2}, false, false);
    ASSERT_TRUE(mode);
    // Here the damaged lap is set directly, without the pointer, so the mode must refuse it on
    // this way as well. The second call checks that the line is not repeated.
    mode->SetStreetLap(DamagedLap);
    mode->SetStreetLap(DamagedLap);
    EXPECT_EQ(mode->Target(), nullptr);
    EXPECT_EQ(mode->GetLapInfo(), TStreetLapInfo());
    const QStringList lines = ModeErrors(log);
    ASSERT_EQ(lines.size(), 1) << log.Lines(mtErr).join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(u("1/12/41"))) << lines[0].toStdString();
    EXPECT_FALSE(Omd->CanAccept());
    // Finishing asks (the target differs from the one given) and never raises.
    Answer = true;
    EXPECT_TRUE(Omd->ModeDeactivate(omStnConnect));
    EXPECT_EQ(Asked.size(), 1);
}

} // namespace stnconnectmodetest
