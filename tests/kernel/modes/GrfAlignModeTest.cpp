// The align mode over squares in the layer's world: its rules toggled and
// cleared, when it may be accepted and when leaving it asks, the
// application's check of every moved copy with its first refusal shown, the
// end callback, its overlay rendered offscreen (the moved squares, the
// dashed outline, the last square's star and corner crosses, translucent
// grey while another mode runs above it, the count text above the drawing
// limit), and the alignment started by the graphic-file layer on a real
// store: accepted, the squares are stored where the rules put them;
// cancelled, they stay and are unlocked.
#include "GrfAlignWorld.h"

#include "kernel/display/MapProjection.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QColor>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>

namespace grfalignmodetest {

using namespace grfalignworld;

const QString Question = QString::fromUtf8("Přerušit zarovnání/rozmístění grafických objektů?");

class GrfAlignMode : public GrfAlignWorld
{
public:
    static TMapCoordF CentreOf(const TMapObjects& Objects, int Index)
    {
        const auto s = std::dynamic_pointer_cast<TTranSquare>(Objects.GetObject(Index));
        return s ? s->Position : TMapCoordF();
    }
};

TEST_F(GrfAlignMode, ARuleChosenTwiceSwitchesOffAndWithoutRulesNothingIsAcceptedNorAsked)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->Active());
    EXPECT_FALSE(mode->CanAccept());
    EXPECT_FALSE(mode->CanClear());
    mode->SetHorzAlign(haArrangeLeft);
    EXPECT_EQ(mode->GetHorzAlign(), haArrangeLeft);
    EXPECT_TRUE(mode->CanAccept());
    EXPECT_TRUE(mode->CanClear());
    mode->SetHorzAlign(haAlignRight);
    EXPECT_EQ(mode->GetHorzAlign(), haAlignRight);
    mode->SetHorzAlign(haAlignRight);
    EXPECT_EQ(mode->GetHorzAlign(), haNone);
    mode->SetVertAlign(vaArrangeBottom);
    EXPECT_EQ(mode->GetVertAlign(), vaArrangeBottom);
    mode->SetVertAlign(vaArrangeBottom);
    EXPECT_EQ(mode->GetVertAlign(), vaNone);
    EXPECT_FALSE(mode->CanAccept());
    EXPECT_FALSE(Omd->CanAccept());
    // Nothing chosen: leaving asks nothing and hands back no acceptance.
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfAlign));
    EXPECT_TRUE(Msgs().Texts.isEmpty());
    EXPECT_EQ(AlignEnded.Calls, 1);
    EXPECT_EQ(AlignEnded.Action, dbaAlign);
    EXPECT_FALSE(AlignEnded.Ok);
}

TEST_F(GrfAlignMode, ClearResetsBothRules)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    mode->SetHorzAlign(haAlignCenter);
    mode->SetVertAlign(vaAlignCenter);
    ASSERT_TRUE(Omd->CanClear());
    Omd->Clear();
    EXPECT_EQ(mode->GetHorzAlign(), haNone);
    EXPECT_EQ(mode->GetVertAlign(), vaNone);
    EXPECT_FALSE(mode->CanClear());
}

TEST_F(GrfAlignMode, WithoutAnActiveWindowNothingCanBeAccepted)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    mode->SetVertAlign(vaAlignTop);
    Cursors->HasActive = false;
    EXPECT_FALSE(mode->CanAccept());
    Cursors->HasActive = true;
    EXPECT_TRUE(mode->CanAccept());
}

TEST_F(GrfAlignMode, AcceptedTheCallbackGetsTheRulesAndTheRectanglesOnce)
{
    const auto objects = Squares({TMapCoordF(1005, 2005), TMapCoordF(1012, 2015), TMapCoordF(1035, 2010)});
    const auto mode = StartAlign(objects);
    ASSERT_TRUE(mode);
    mode->SetHorzAlign(haArrangeLeft);
    mode->SetVertAlign(vaAlignBottom);
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_TRUE(Msgs().Texts.isEmpty());
    ASSERT_EQ(AlignEnded.Calls, 1);
    EXPECT_TRUE(AlignEnded.Ok);
    EXPECT_EQ(AlignEnded.Align.HorzAlign, haArrangeLeft);
    EXPECT_EQ(AlignEnded.Align.VertAlign, vaAlignBottom);
    EXPECT_NEAR(AlignEnded.Align.RectLast.P2.Y, 1040, 1e-9);
    EXPECT_NEAR(AlignEnded.Align.RectFirst.P2.Y, 1010, 1e-9);
    // The mode moved nothing itself.
    EXPECT_EQ(CentreOf(*objects, 1), TMapCoordF(1012, 2015));
}

TEST_F(GrfAlignMode, LeavingAfterAChoiceAsksAndARememberedAnswerAsksNoMore)
{
    ResetOptionalMsgs();
    auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    mode->SetHorzAlign(haAlignLeft);
    Msgs().Script = {'N'};
    EXPECT_FALSE(Omd->ModeDeactivate(omGrfAlign));
    EXPECT_EQ(Msgs().Texts, QStringList{Question});
    EXPECT_EQ(Omd->ActiveMode(), omGrfAlign);
    EXPECT_EQ(AlignEnded.Calls, 0);
    // Yes with the box ticked: it ends unaccepted, and the answer stays.
    Msgs().Script = {'Y'};
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfAlign));
    EXPECT_EQ(AlignEnded.Calls, 1);
    EXPECT_FALSE(AlignEnded.Ok);
    mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    mode->SetVertAlign(vaAlignTop);
    Msgs().Texts.clear();
    Msgs().Script = {'N'};
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfAlign));
    EXPECT_TRUE(Msgs().Texts.isEmpty());
    ResetOptionalMsgs();
}

// The application refuses the second object, and shows where it would go.
class TRefusingApp : public TRecordingApp
{
public:
    QList<TMapCoordF> Asked;
    bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        Calls << QStringLiteral("changes %1 %2").arg(int(Action)).arg(GrfObj.GetIdt().Number);
        if (auto* s = dynamic_cast<TTranSquare*>(&GrfObj))
            Asked << s->Position;
        if (GrfObj.GetIdt().Number != 2)
            return true;
        LogText = cz("Objekt 2 nelze zarovnat.");
        return false;
    }
};

TEST_F(GrfAlignMode, AcceptAsksTheApplicationForEveryMovedCopyAndStopsAtTheFirstRefusal)
{
    auto refusing = std::make_shared<TRefusingApp>();
    Layer->SetApp(refusing);
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    mode->SetAllowAcceptObject(true);
    mode->SetHorzAlign(haAlignLeft);
    Omd->Accept();
    EXPECT_EQ(refusing->Calls.count(QStringLiteral("changes %1 1").arg(int(dbaAlign))), 1);
    EXPECT_EQ(refusing->Calls.count(QStringLiteral("changes %1 2").arg(int(dbaAlign))), 1);
    EXPECT_EQ(refusing->Calls.count(QStringLiteral("changes %1 3").arg(int(dbaAlign))), 0);
    // The copies asked about are moved: every left edge to 1040.
    ASSERT_EQ(refusing->Asked.size(), 2);
    EXPECT_NEAR(refusing->Asked[0].Y, 1035, 1e-9);
    EXPECT_NEAR(refusing->Asked[1].Y, 1035, 1e-9);
    EXPECT_NEAR(refusing->Asked[1].X, 2015, 1e-9);
    EXPECT_TRUE(Msgs().Texts.contains(cz("Objekt 2 nelze zarovnat.")));
    EXPECT_FALSE(mode->Ok());
    EXPECT_EQ(Omd->ActiveMode(), omGrfAlign);
    EXPECT_EQ(AlignEnded.Calls, 0);
    // Without the check the acceptance needs nobody.
    mode->SetAllowAcceptObject(false);
    refusing->Calls.clear();
    Omd->Accept();
    EXPECT_TRUE(refusing->Calls.filter(QStringLiteral("changes")).isEmpty());
    EXPECT_EQ(AlignEnded.Calls, 1);
    EXPECT_TRUE(AlignEnded.Ok);
}

// ---- painting ------------------------------------------------------------------------------

class GrfAlignPaint : public GrfAlignWorld, public TModePicture
{
public:
    void SetUp() override
    {
        GrfAlignWorld::SetUp();
        StartPictures(Win());
    }
    void TearDown() override
    {
        EndPictures();
        GrfAlignWorld::TearDown();
    }
    void Paint(const std::shared_ptr<TOmGrfAlign>& Mode) { PaintMode(*Mode, Win()); }
    // Dark slate grey (47, 79, 79), however thin and light the line is
    // drawn: green and blue alike and above red.
    static bool Slate(const QColor& C)
    {
        return C.green() - C.red() >= 3 && std::abs(C.green() - C.blue()) <= 2 && C.red() < 250;
    }
};

TEST_F(GrfAlignPaint, TheSquaresShowWhereTheRulesPutThemWithTheOutlineAndTheLastOnesMarks)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    mode->SetHorzAlign(haArrangeLeft);
    Paint(mode);
    // The middle square spread to the left edge 1025 (centre 1020), no
    // longer at its own place; the first and the last stay.
    EXPECT_TRUE(Blue(At(TMapCoordF(1021.5, 2016.5))));
    EXPECT_FALSE(Blue(At(TMapCoordF(1008.5, 2016.5))));
    EXPECT_TRUE(Blue(At(TMapCoordF(1006.5, 2006.5))));
    EXPECT_GT(CountNear(TMapCoordF(1035, 2010), 4, Blue), 20);
    // The dashed dark slate outline around the moved squares, the star at
    // the last one's centre and the crosses at its corners.
    EXPECT_GT(Count(Slate), 20);
    EXPECT_GT(CountNear(TMapCoordF(1035, 2010), 3, Black), 4);
    for (const TMapCoordF& corner : {TMapCoordF(1030, 2005), TMapCoordF(1040, 2015)})
        EXPECT_GT(CountNear(corner, 3, Black), 2) << corner.Y << " " << corner.X;
    // Far from everything the image stays white.
    EXPECT_EQ(At(TMapCoordF(1100, 2100)), QColor(Qt::white));
}

TEST_F(GrfAlignPaint, WhileAnotherModeRunsAboveTheDecorationsAreTranslucentGrey)
{
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    Omd->ModeActivate(omZoom, dbaNone);
    ASSERT_FALSE(mode->Active());
    Paint(mode);
    EXPECT_EQ(Count(Slate), 0);
    EXPECT_EQ(CountNear(TMapCoordF(1040, 2015), 2, Black), 0);
    EXPECT_GT(CountNear(TMapCoordF(1040, 2015), 3, LightGrey), 2);
}

TEST_F(GrfAlignPaint, TheDrawingSettingChoosesBodiesOrOutlines)
{
    Cfg->SetDrawEditedObject(deoHide);
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    Paint(mode);
    EXPECT_EQ(Count(Blue), 0);
    EXPECT_GT(Count(LightGrey), 20);
    Cfg->SetDrawEditedObject(deoBasic);
    Paint(mode);
    EXPECT_GT(Count(Blue), 100);
}

TEST_F(GrfAlignPaint, AboveTheDrawingLimitACountStandsInForTheSquares)
{
    Cfg->SetMaxDrawEditedCount(2);
    const auto mode = StartThreeAligned();
    ASSERT_TRUE(mode);
    ASSERT_TRUE(mode->AboveDrawLimit());
    Paint(mode);
    EXPECT_EQ(Count(Blue), 0);
    EXPECT_TRUE(Strings.contains(cz("Objektů: 3"))) << Strings.join(QLatin1Char('|')).toStdString();
    // The outline is the rectangle around all of them.
    EXPECT_GT(Count(Slate), 20);
}

TEST_F(GrfAlignPaint, AnEmptyRectanglePaintsNothing)
{
    Omd->ModeActivate(omGrfAlign, dbaAlign);
    const auto mode = std::dynamic_pointer_cast<TOmGrfAlign>(Omd->GetRunningMode(omGrfAlign));
    ASSERT_TRUE(mode);
    Paint(mode);
    EXPECT_EQ(Count([](const QColor& C) { return C != QColor(Qt::white); }), 0);
}

// ---- started by the layer on a real store --------------------------------------------------

class GrfAlignLayer : public GrfAlignWorld
{
public:
    void SetUp() override
    {
        GrfAlignWorld::SetUp();
        StoreThree();
    }
    std::shared_ptr<TOmGrfAlign> Running() const
    {
        return std::dynamic_pointer_cast<TOmGrfAlign>(Omd->GetRunningMode(omGrfAlign));
    }
};

TEST_F(GrfAlignLayer, ThreeSquaresDistributedAndAcceptedAreStoredWhereTheRulesPutThem)
{
    Layer->Align();
    const auto mode = Running();
    ASSERT_TRUE(mode) << Msgs().Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(mode->GetAllowAcceptObject());
    EXPECT_EQ(LockTable->Count(), 3);
    mode->SetHorzAlign(haArrangeLeft);
    mode->SetVertAlign(vaAlignTop);
    App->Calls.clear();
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    // Left edges 1010, 1025, 1040: centres 1005, 1020, 1035; every top at
    // the last one's 2005: centres at 2010.
    const std::array<TMapCoordF, 3> want = {TMapCoordF(1005, 2010), TMapCoordF(1020, 2010), TMapCoordF(1035, 2010)};
    for (int32_t n = 1; n <= 3; ++n) {
        EXPECT_NEAR(StoredSquare(n).Y, want[size_t(n - 1)].Y, 1e-3) << n;
        EXPECT_NEAR(StoredSquare(n).X, want[size_t(n - 1)].X, 1e-3) << n;
        EXPECT_EQ(App->Calls.count(QStringLiteral("changes %1 %2").arg(int(dbaAlign)).arg(n)), 1) << n;
    }
    EXPECT_EQ(LockTable->Count(), 0);
    EXPECT_EQ(Standin->Depth(), 0);
}

TEST_F(GrfAlignLayer, CancelledAfterAChoiceLeavesTheStoreAsItWasAndUnlocked)
{
    Layer->Align();
    const auto mode = Running();
    ASSERT_TRUE(mode);
    mode->SetHorzAlign(haAlignRight);
    Msgs().Script = {'Y'};
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfAlign));
    EXPECT_TRUE(Msgs().Texts.contains(Question));
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_EQ(StoredSquare(n), StoredAt[size_t(n - 1)]) << n;
    EXPECT_EQ(App->Calls.count(QStringLiteral("dbadmin %1 1").arg(int(dbaAlign))), 0);
    EXPECT_EQ(LockTable->Count(), 0);
    ResetOptionalMsgs();
}

} // namespace grfalignmodetest
