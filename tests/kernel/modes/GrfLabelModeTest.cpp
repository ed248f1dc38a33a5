// The label mode on a real graphic file: the graphic-file layer starts it
// for a line with a label, the mode paints the label with its frame, a drag
// on the label moves it and the layer stores the placement the mode hands
// back; a snap puts the label's reference point on the snapped point; the
// undo memory, the clearing and the captions of its steps.
#include "GrfLabelWorld.h"

namespace grflabelmodetest {

using namespace grflabelworld;

using GrfLabelMode = GrfLabelWorld;

TEST_F(GrfLabelMode, ADragOnTheLabelMovesItAndTheAcceptedPlacementIsStoredAndDrawnThere)
{
    const QImage bare = Drawn(false);
    const QPointF was = DifferenceCentre(bare, Drawn(true));
    ASSERT_GE(was.x(), 0) << "the label is not drawn";
    StartOnTheLine();
    const TMapCoordF inside = FarInside(Mode->LabelFrame(), Mode->ActiveCoord());
    QString hint;
    ASSERT_EQ(Mode->HitTest(Window, inside, hint), TGLMovingMode::mmMove)
        << inside.Y << " " << inside.X << " from " << Mode->ActiveCoord().Y << " " << Mode->ActiveCoord().X;
    // The user drags the label 40 m along the map's X axis.
    Mode->PointingDeviceDown(Window, inside, false);
    Mode->PointingDeviceMove(Window, inside + TMapCoordF(0, 20), false);
    Mode->PointingDeviceMove(Window, inside + TMapCoordF(0, 40), false);
    EXPECT_NEAR(Mode->GetMoveX(), 0, 1e-9) << "a drag only shows the label until its release";
    Mode->PointingDeviceUp(Window, inside + TMapCoordF(0, 40), false);
    EXPECT_NEAR(Mode->GetMoveX(), 40, 1e-6);
    EXPECT_NEAR(Mode->GetMoveY(), 0, 1e-6);
    EXPECT_EQ(Mode->UndoCaption(), u("posunout popisku"));
    // "Ukončit režim": accepted, then ended.
    Mode->Accept();
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    EXPECT_NEAR(StoredMove().X, 40, 1e-6);
    const QPointF is = DifferenceCentre(bare, Drawn(true));
    EXPECT_NEAR(std::hypot(is.x() - was.x(), is.y() - was.y()), 40, 3);
}

TEST_F(GrfLabelMode, ACancelledPlacementStoresNothing)
{
    StartOnTheLine();
    Mode->SetMoveY(15);
    // The user confirms the question about the recorded change.
    Answer = true;
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    EXPECT_TRUE(ShownTexts().join(u(" / ")).contains(u("Přerušit umisťování popisky?")))
        << ShownTexts().join(u(" / ")).toStdString();
    EXPECT_NEAR(StoredMove().Y, 0, 1e-9);
}

TEST_F(GrfLabelMode, ASnapPutsTheLabelsReferencePointOnTheSnappedPointAndKeepsItsTurn)
{
    StartOnTheLine();
    Mode->SetRotation(0.5f);
    (void)ModePicture();
    const TMapCoordF before = Mode->ActiveCoord();
    const TMapCoordF target = before + TMapCoordF(12, -7);
    Mode->SnapTo(Window, target, stClick, TSnapInfo());
    EXPECT_EQ(Mode->MovingMode(), TGLMovingMode::mmNone);
    EXPECT_FLOAT_EQ(Mode->GetRotation(), 0.5f);
    (void)ModePicture();
    EXPECT_NEAR(Mode->ActiveCoord().Y, target.Y, 1e-6);
    EXPECT_NEAR(Mode->ActiveCoord().X, target.X, 1e-6);
    EXPECT_EQ(Mode->UndoCaption(), u("posunout výchozí bod popisky"));
}

TEST_F(GrfLabelMode, TheMemoryRecordsOnlyChangesAndANewChangeDropsTheRedoTail)
{
    StartOnTheLine();
    EXPECT_FALSE(Mode->CanUndo());
    EXPECT_FALSE(Mode->CanRedo());
    EXPECT_TRUE(Mode->UndoCaption().isEmpty());
    EXPECT_TRUE(Mode->RedoCaption().isEmpty());
    EXPECT_TRUE(Mode->CanFinish()) << "nothing recorded: no question";
    Mode->SetMoveX(0);
    Mode->SetShow(true);
    EXPECT_EQ(Mode->MemoryCount(), 1) << "equal values record nothing";
    Mode->SetShow(false);
    EXPECT_EQ(Mode->UndoCaption(), u("skrýt popisku"));
    Mode->SetMoveY(2.5);
    Mode->Undo();
    EXPECT_NEAR(Mode->GetMoveY(), 0, 1e-9);
    EXPECT_FALSE(Mode->GetShow());
    EXPECT_TRUE(Mode->CanRedo());
    Mode->SetShow(true);
    EXPECT_FALSE(Mode->CanRedo()) << "the redo tail goes with a new change";
    EXPECT_EQ(Mode->MemoryCount(), 3);
    EXPECT_EQ(Mode->UndoCaption(), u("zobrazit popisku"));
}

TEST_F(GrfLabelMode, TheAttributesBarReachesTheModesObjectAndRecordsThroughItsMemory)
{
    StartOnTheLine();
    // The graphic-attributes tool bar knows the mode only by its interface.
    IOMGrfLabel& asBar = *Mode;
    const IGrfObjectPtr edited = asBar.GetGrfObject();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited, Mode->GetGrfObject());
    edited->SetLabelMove(Theme, TMapCoordF(3, 0));
    asBar.Memory(u("změna atributu Posun"));
    EXPECT_TRUE(Mode->CanUndo());
    EXPECT_EQ(Mode->UndoCaption(), u("změna atributu Posun"));
}

TEST_F(GrfLabelMode, ClearingKeepsATextThatMayNotChangeAndAnUndoBringsTheLabelBack)
{
    StartOnTheLine();
    Mode->SetAllowEditText(false);
    EXPECT_FALSE(Mode->CanClear()) << "no offset, no turn, and the text may not change";
    Mode->SetShow(false);
    EXPECT_FALSE(Mode->CanClear()) << "a hidden label alone is nothing to clear";
    Mode->SetMoveX(3);
    Mode->SetRotation(1);
    ASSERT_TRUE(Mode->CanClear());
    Mode->Clear();
    EXPECT_EQ(Mode->GetText(), u("NNNNNNNN"));
    EXPECT_NEAR(Mode->GetMoveX(), 0, 1e-9);
    EXPECT_FLOAT_EQ(Mode->GetRotation(), 0);
    EXPECT_TRUE(Mode->GetShow());
    EXPECT_EQ(Mode->UndoCaption(), u("výchozí nastavení"));
    Mode->Undo();
    EXPECT_NEAR(Mode->GetMoveX(), 3, 1e-9);
    EXPECT_FLOAT_EQ(Mode->GetRotation(), 1);
    EXPECT_FALSE(Mode->GetShow());
    Mode->SetAllowEditText(true);
    Mode->Redo();
    EXPECT_TRUE(Mode->CanClear()) << "a text that may change can be cleared";
}

} // namespace grflabelmodetest
