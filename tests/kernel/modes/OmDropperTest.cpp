// The attribute dropper started by the graphic-file layer over a real store:
// the cursor of each situation and the hints that name the object under the
// pointer, a pick or a fill made only by a press and a release over the
// same object, the right button that fills, picking from the reference
// layer, a level that does not permit the dropper, the edit commands that
// reach the mode below, and the display attributes of one stored point
// given to another in one write. The window's identification image is a
// double that answers the objects placed on it.
#include "GrfTranWorld.h"

#include "kernel/base/services/LayerComm.h"
#include "kernel/controls/Resources.h"
#include "kernel/modes/OmDropper.h"

#include <gtest/gtest.h>
#include <ostream>

namespace omdroppertest {

using namespace grftranworld;

namespace {

// A window whose identification image holds squares of 4 m about the
// objects placed on it; later ones lie on top.
class TQuickWindow : public TRecordingWindow
{
public:
    using TRecordingWindow::TRecordingWindow;
    // Order matters: an entry placed later covers an earlier one at the same place.
    QList<TSnapInfo> Objects;
    TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers) override
    {
        // Walks from the last object to the first, so the topmost hit is returned. The test is 2 m
        // to each side of the origin: a point at (1000, 2000) answers for Y from 998 to 1002 and X
        // from 1998 to 2002, borders included. Objects of layers that the caller did not ask for
        // are passed over.
        for (auto it = Objects.crbegin(); it != Objects.crend(); ++it)
            if (std::fabs(it->Origin.Y - Coord.Y) <= 2 && std::fabs(it->Origin.X - Coord.X) <= 2 &&
                std::find(Layers.begin(), Layers.end(), it->Layer) != Layers.end())
                return *it;
        // A default-made info stands for no object under the pointer.
        return {};
    }
};

// The reference layer: every object identifiable, named by its number.
class TRefLayer : public ILayerComm
{
public:
    // Answers yes for whatever window and object it is asked about, so a refused reference object
    // in a test is the mode's own decision.
    bool IsIdent(TWinID, const TSnapInfo&) override { return true; }
    QString ObjectName(const QString&, const TGrfIdt& Idt) override
    {
        // The object number in the text lets a hint be traced to its object: number 8 gives
        // "referenční 8".
        return QStringLiteral("referenční %1").arg(Idt.Number);
    }
};

// A mode below the dropper that answers the edit commands.
class TBelowMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
    // Both questions are answered yes from the start, so a command that does not arrive was
    // stopped above this mode.
    bool CanUndo() override { return true; }
    void Undo() override { ++Undos; }
    bool CanRedo() override { return true; }
    void Redo() override { ++Redos; }
    // Counted instead of flagged, so a command handed down twice would show as 2.
    int Undos = 0;
    int Redos = 0;
};

// Coordinates are given as (Y, X). Neighbouring places are at least 10 m apart in both directions
// while a square reaches 2 m, so each place hits one object at most and Empty hits none.
const TMapCoordF AtA(1000, 2000);   // point 2, level 1
const TMapCoordF AtB(1010, 2010);   // point 3, level 1
const TMapCoordF AtC(1030, 2030);   // point 5, level 2
const TMapCoordF AtD(1040, 2040);   // point 6, level 9 (not in the file's table)
const TMapCoordF AtRef(1050, 2050); // an object of the reference layer
const TMapCoordF Empty(1080, 2080);

// Fixture that stores four points, lays the matching snap infos on the window double and registers
// the dropper mode. A test calls Start() and then either drives the mode's handlers directly, to
// look at a gesture half way, or uses Click() to go through the dispatcher.
class Dropper : public GrfTranWorld
{
public:
    void SetUp() override
    {
        // The base comes first: the file, the window, the configurations and the layer manager
        // used below are its members.
        GrfTranWorld::SetUp();
        const IGrfFilePtr file = OpenFile(Tbl);
        // Stores one point; an empty Style leaves the point without one. The assertion inside
        // returns from the lambda alone, so after a failed insert the test is marked failed but
        // SetUp runs on.
        const auto point = [&](uint16_t Level, int32_t Number, const TMapCoordF& At, uint16_t Color,
                               const QString& Style) {
            auto p = Point(Level, 0, Number, At.Y, At.X);
            p->Color = Color;
            if (!Style.isEmpty())
                p->SetStyle(Theme(), Style);
            ASSERT_TRUE(file->ObjectInsert(p, false));
        };
        // Points 2 and 3 differ in both colour (3 against 4) and style (set against none), so a
        // transfer from A to B shows in each attribute separately.
        point(1, 2, AtA, 3, cz("Značka"));
        point(1, 3, AtB, 4, QString());
        point(2, 5, AtC, 6, QString());
        point(9, 6, AtD, 7, QString());
        // Takes the identifier and projection of the base's window, so the settings made for that
        // window hold for the double too.
        Window = std::make_shared<TQuickWindow>(CreateWorld::Window, Win()->GetProjection());
        // Level, number and place repeat those of the stored points, because the mode gets the
        // identifier from here and the store is then read by it. The reference object 8 has no row
        // in the file.
        Window->Objects = {Snap(ltGrf, 1, 2, AtA), Snap(ltGrf, 1, 3, AtB), Snap(ltGrf, 2, 5, AtC),
                           Snap(ltGrf, 9, 6, AtD), Snap(ltRef, 1, 8, AtRef)};
        // The mode's cursor changes arrive in Cursors, where the tests read them back.
        Cursors->Active = Window;
        Gui->Windows = Cursors;
        // Identification is switched on for the window in the layer's configuration, the file,
        // kind 1 and the three levels. Taking it from level 1 alone already hides point 2, as a
        // later test shows.
        Cfg->SetIdent(CreateWorld::Window, true);
        FileCfg()->SetIdent(CreateWorld::Window, true);
        FileCfg()->SetKindIdent(1, CreateWorld::Window, true);
        for (uint16_t level : {1, 2, 9})
            FileCfg()->SetLevelCfg(level, CreateWorld::Window, lcIdent, true);
        // Level 2 does not permit the dropper.
        TGrfAppLevelRec signs = Signs;
        // A copy of the base's record with one action taken out, so level 2 differs from the
        // others in the dropper permission and nothing else.
        signs.PermitActions.Exclude(dbaDropper);
        App->Changed[2] = signs;
        TGrfAppLevelRec unnamed = GrfAppDefaultLevelRec(9);
        unnamed.PermitActions.Exclude(dbaDropper);
        App->Changed[9] = unnamed;
        // Kept before the double takes its place, so that TearDown can put the same layer back.
        FSavedRef = Mgr->GetLayer(ltRef);
        Mgr->SetLayer(ltRef, std::make_shared<TRefLayer>());
        // The creator registry outlives the fixture, so the present entry is read before the
        // dropper registers its own under that name.
        FSaved = FindClassCreator(QStringLiteral("TOmDropper"));
        RegisterDropperModeClass();
        // The creator learns from this map which mode it is to serve; Start() counts on this run
        // having succeeded.
        QVariantMap params{{QStringLiteral("Mode"), int(omDropper)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmDropper"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        // The layer goes back while the manager is still there, before the base tears down. The
        // check covers a SetUp that ended before there was a manager.
        if (Mgr)
            Mgr->SetLayer(ltRef, FSavedRef);
        GrfTranWorld::TearDown();
        // Puts the registry entry back, so tests that run later in the process find what was there
        // before.
        RegisterClassCreator(QStringLiteral("TOmDropper"), FSaved);
    }
    // Styles are stored and read under the same theme; without a configuration it falls back to 0.
    int32_t Theme() const { return Cfg ? Cfg->GetActiveStyleTheme() : 0; }
    // Builds the info as an identification would give it, with kind 1 and part 0 in the third
    // place of the identifier. A layer other than ltGrf gets the table name "REF".
    static TSnapInfo Snap(TLayerType Layer, uint16_t Level, int32_t Number, const TMapCoordF& At)
    {
        TSnapInfo info;
        info.Layer = Layer;
        info.TableName = Layer == ltGrf ? Tbl : QStringLiteral("REF");
        info.Idt = TGrfIdt::Make(1, Level, 0, Number);
        info.Origin = At;
        return info;
    }
    // Starts the mode through the layer's command. The result is null when the dispatcher runs no
    // such mode or one of another type, so a test has to assert it before use.
    std::shared_ptr<TOmDropper> Start()
    {
        Layer->Dropper();
        return std::dynamic_pointer_cast<TOmDropper>(Omd->GetRunningMode(omDropper));
    }
    // Opens the file again and reads the row, so the value compared is the stored one. A missing
    // object gives 0, which none of the four points uses.
    uint16_t ColorOf(uint16_t Level, int32_t Number)
    {
        const IGrfObjectPtr obj = OpenFile(Tbl)->ObjectReadGrf(TGrfIdt::Make(1, Level, 0, Number));
        auto* t = dynamic_cast<TTestObj<1>*>(obj.get());
        return t ? t->Color : 0;
    }
    // A missing object gives "?", which keeps it apart from an existing object with an empty
    // style.
    QString StyleOf(uint16_t Level, int32_t Number)
    {
        const IGrfObjectPtr obj = OpenFile(Tbl)->ObjectReadGrf(TGrfIdt::Make(1, Level, 0, Number));
        return obj ? obj->GetStyle(Theme()) : QStringLiteral("?");
    }
    // A press and a release of the left (Shift: with Shift) or the right
    // button through the dispatcher, as the window hands them on.
    void Click(const TMapCoordF& Down, const TMapCoordF& Up, bool Shift = false,
               Qt::MouseButton Button = Qt::LeftButton)
    {
        // One state serves all three calls, and the move is sent even when Up equals Down, so the
        // mode sees the pointer at the release place before the button comes up.
        const TShiftState state = ShiftState(Shift, Button);
        Omd->PointingDeviceDown(Window, Down, Button, state);
        Omd->PointingDeviceMove(Window, Up, state);
        Omd->PointingDeviceUp(Window, Up, Button, state);
    }
    static TShiftState ShiftState(bool Shift, Qt::MouseButton Button)
    {
        TShiftState s;
        if (Shift)
            s.Keys = Qt::ShiftModifier;
        s.Buttons = Button;
        return s;
    }
    static int16_t Cur(const char* Name) { return MapCursor(QString::fromLatin1(Name)); }

    std::shared_ptr<TQuickWindow> Window;

private:
    // What the registry held for the dropper before SetUp.
    TClassCreator FSaved;
    // Shared ownership keeps the replaced layer alive while the double stands in the manager.
    std::shared_ptr<ILayerComm> FSavedRef;
};

// ---- cursors ---------------------------------------------------------------------------------

struct TCursorCase
{
    // Becomes part of the test's name, where GoogleTest takes letters, digits and underscores.
    const char* Name;
    // The press that starts a gesture; none when Press is false.
    bool Press;
    TMapCoordF PressAt;
    bool PressShift;
    // Then the pointer moves here.
    TMapCoordF MoveTo;
    // Kept apart from PressShift, so a row can state Shift for the press and for the move
    // separately.
    bool MoveShift;
    const char* Cursor;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const TCursorCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// Shift chooses between the dropper and the filler family. Without a press, an object that may be
// used adds SELECT; during a gesture the pressed object gives DROP or FILL, and leaving it brings
// back the plain cursor even over another object, as B shows in PickingElsewhere.
const TCursorCase CursorCases[] = {
    {"IdleNothing", false, {}, false, Empty, false, "CUR_DROPPER"},
    {"IdleNothingShift", false, {}, false, Empty, true, "CUR_FILLER"},
    {"IdleOverSource", false, {}, false, AtA, false, "CUR_DROPPERSELECT"},
    {"IdleOverTarget", false, {}, false, AtB, true, "CUR_FILLERSELECT"},
    {"PickingOnThePressedObject", true, AtA, false, AtA, false, "CUR_DROPPERDROP"},
    {"PickingElsewhere", true, AtA, false, AtB, false, "CUR_DROPPER"},
    {"FillingOnThePressedObject", true, AtB, true, AtB, true, "CUR_FILLERFILL"},
    {"FillingElsewhere", true, AtB, true, Empty, true, "CUR_FILLER"},
};

class DropperCursor : public Dropper, public testing::WithParamInterface<TCursorCase>
{
};

TEST_P(DropperCursor, FollowsThePointerAndTheGesture)
{
    const TCursorCase& c = GetParam();
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // Calls the handler directly and sends no release, so the gesture is still running when the
    // cursor is read.
    if (c.Press)
        mode->PointingDeviceDown(Window, c.PressAt, c.PressShift);
    mode->PointingDeviceMove(Window, c.MoveTo, c.MoveShift);
    EXPECT_EQ(Cursors->Cursor, Cur(c.Cursor));
}

INSTANTIATE_TEST_SUITE_P(Situations, DropperCursor, testing::ValuesIn(CursorCases),
                         [](const testing::TestParamInfo<TCursorCase>& Info) { return std::string(Info.param.Name); });

// ---- hints -------------------------------------------------------------------------------------

TEST_F(Dropper, TheHintNamesWhatAClickWouldDo)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    mode->PointingDeviceMove(Window, AtA, false);
    // The expected text is built with the layer's own naming, so it holds however objects are
    // named. The next check rules out that both sides agree merely because the name is empty.
    EXPECT_EQ(mode->Hint(), cz("Naplnit atributy z ") + Layer->ObjectName(Tbl, TGrfIdt::Make(1, 1, 0, 2)));
    EXPECT_FALSE(Layer->ObjectName(Tbl, TGrfIdt::Make(1, 1, 0, 2)).isEmpty());
    mode->PointingDeviceMove(Window, AtB, true);
    EXPECT_EQ(mode->Hint(), cz("Přenést atributy do ") + Layer->ObjectName(Tbl, TGrfIdt::Make(1, 1, 0, 3)));
    mode->PointingDeviceMove(Window, AtC, true);
    // A refused level is named in the hint, and the cursor stays the plain filler, as if no object
    // were there.
    EXPECT_EQ(mode->Hint(), cz("Nelze přenést atributy do vrstvy Doprava\\Značky"));
    EXPECT_EQ(Cursors->Cursor, Cur("CUR_FILLER"));
    mode->PointingDeviceMove(Window, AtD, true);
    EXPECT_EQ(mode->Hint(), cz("Nelze přenést atributy do vrstvy ???"));
    mode->PointingDeviceMove(Window, AtRef, false);
    EXPECT_EQ(mode->Hint(), cz("Naplnit atributy z referenční 8"));
    // The reference layer's objects are no targets.
    mode->PointingDeviceMove(Window, AtRef, true);
    EXPECT_EQ(mode->Hint(), cz("Vybrat objekt pro naplnění (shift/pravé tl. přenesení) atributů"));
    mode->PointingDeviceMove(Window, Empty, false);
    EXPECT_EQ(mode->Hint(), cz("Vybrat objekt pro naplnění (shift/pravé tl. přenesení) atributů"));
}

TEST_F(Dropper, AnObjectTheLayerDoesNotIdentifyInTheWindowIsIgnored)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // Changed after the mode has started: the next pointer move must already go by the new
    // setting.
    FileCfg()->SetLevelCfg(1, CreateWorld::Window, lcIdent, false);
    mode->PointingDeviceMove(Window, AtA, false);
    EXPECT_EQ(mode->Hint(), cz("Vybrat objekt pro naplnění (shift/pravé tl. přenesení) atributů"));
    EXPECT_EQ(Cursors->Cursor, Cur("CUR_DROPPER"));
}

// ---- gestures on the store -------------------------------------------------------------------

TEST_F(Dropper, PickingOnePointThenFillingAnotherGivesItTheAttributesInOneWrite)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // The pick leaves the object's kind, 1, in the user's storage. The default given to the read
    // is 0, so 1 proves that something was written.
    Click(AtA, AtA);
    EXPECT_EQ(UserCfg->Storage->ReadInteger(cz("GrfCreationAttribs\\Map"), cz("LastKind"), 0), 1);
    EXPECT_EQ(mode->MovingMode(), TDropperMovingMode::mmNone);
    // Drops what was logged so far, so the counts below belong to the fill alone.
    App->Calls.clear();
    Click(AtB, AtB, true);
    EXPECT_EQ(ColorOf(1, 3), 3);
    EXPECT_EQ(StyleOf(1, 3), cz("Značka"));
    // The first check wants one call with the dropper's action, the second that no other
    // administration call came with it: colour and style travel in a single write.
    EXPECT_EQ(App->Calls.count(QStringLiteral("dbadmin %1 3").arg(int(dbaDropper))), 1);
    EXPECT_EQ(App->Calls.filter(QStringLiteral("dbadmin")).size(), 1);
    // The picked point keeps its own, and the mode stays for the next one.
    EXPECT_EQ(ColorOf(1, 2), 3);
    EXPECT_EQ(Omd->ActiveMode(), omDropper);
}

TEST_F(Dropper, FillingBeforeAnythingWasPickedChangesNothing)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // There is nothing to transfer yet, so point 3 keeps its colour 4 and no write is asked for.
    Click(AtB, AtB, true);
    EXPECT_EQ(ColorOf(1, 3), 4);
    EXPECT_TRUE(App->Calls.filter(QStringLiteral("dbadmin")).isEmpty());
}

TEST_F(Dropper, AReleaseOverAnotherObjectDoesNothing)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    Click(AtA, AtB);
    // The read falls back to its default 0: the interrupted pick stored no kind.
    EXPECT_EQ(UserCfg->Storage->ReadInteger(cz("GrfCreationAttribs\\Map"), cz("LastKind"), 0), 0);
    EXPECT_EQ(mode->MovingMode(), TDropperMovingMode::mmNone);
    // A proper pick first. Without it the fill below would have nothing to give, and an unchanged
    // colour would prove nothing about the release place.
    Click(AtA, AtA);
    App->Calls.clear();
    Click(AtB, AtA, true);
    EXPECT_EQ(ColorOf(1, 3), 4);
    EXPECT_TRUE(App->Calls.filter(QStringLiteral("dbadmin")).isEmpty());
}

TEST_F(Dropper, TheRightButtonFills)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // With no popup menu on this mode, the right button is free to serve as the fill.
    ASSERT_FALSE(mode->CanPopup());
    Click(AtA, AtA);
    // Shift is false here, so the button alone has to turn the gesture into a fill.
    Click(AtB, AtB, false, Qt::RightButton);
    EXPECT_EQ(ColorOf(1, 3), 3);
}

TEST_F(Dropper, AnObjectOfTheReferenceLayerIsPickedButNeverFilled)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // The press is sent directly so that the running gesture can be inspected before its release.
    mode->PointingDeviceDown(Window, AtRef, false);
    EXPECT_EQ(mode->MovingMode(), TDropperMovingMode::mmDrop);
    EXPECT_EQ(mode->PressedObject().Layer, ltRef);
    mode->PointingDeviceUp(Window, AtRef, false);
    // The same object with Shift starts no gesture at all; the refusal comes at the press.
    mode->PointingDeviceDown(Window, AtRef, true);
    EXPECT_EQ(mode->MovingMode(), TDropperMovingMode::mmNone);
}

TEST_F(Dropper, ALevelWithoutTheDropperCannotBeFilled)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    Click(AtA, AtA);
    // Refused at the press although attributes have been picked. The release then finds no gesture
    // to finish, and point 5 keeps its colour 6.
    mode->PointingDeviceDown(Window, AtC, true);
    EXPECT_EQ(mode->MovingMode(), TDropperMovingMode::mmNone);
    EXPECT_EQ(Cursors->Cursor, Cur("CUR_FILLER"));
    mode->PointingDeviceUp(Window, AtC, true);
    EXPECT_EQ(ColorOf(2, 5), 6);
}

TEST_F(Dropper, APressWhileAGestureRunsIsIgnored)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    mode->PointingDeviceDown(Window, AtA, false);
    // Taken alone this press would start a fill of point 3. Both the kind of gesture and the
    // pressed object must stay those of the first press.
    mode->PointingDeviceDown(Window, AtB, true);
    EXPECT_EQ(mode->MovingMode(), TDropperMovingMode::mmDrop);
    EXPECT_EQ(mode->PressedObject().Idt.Number, 2);
}

// ---- the mode's life --------------------------------------------------------------------------

TEST_F(Dropper, UndoAndRedoReachTheModeBelow)
{
    // Filled by the creator below when the dispatcher makes the mode, which gives the test access
    // to its counters.
    std::shared_ptr<TBelowMode> below;
    Omd->RegisterMode(omGrfSelect, QStringLiteral("TBelowMode"),
                      [&below](TOperatingModeType M, TDBAction A) -> IOperatingModePtr {
                          below = TOperatingMode::Create<TBelowMode>(M, A);
                          return below;
                      });
    // Activated before the dropper, so that it lies under it when the commands are given.
    Omd->ModeActivate(omGrfSelect, dbaNone);
    ASSERT_TRUE(below);
    const auto mode = Start();
    ASSERT_TRUE(mode);
    ASSERT_EQ(Omd->ActiveMode(), omDropper);
    // The flag that lets the commands pass on; each is then given once to the dispatcher and must
    // be counted once below.
    EXPECT_TRUE(mode->GetInheritedActions());
    ASSERT_TRUE(Omd->CanUndo());
    Omd->Undo();
    ASSERT_TRUE(Omd->CanRedo());
    Omd->Redo();
    EXPECT_EQ(below->Undos, 1);
    EXPECT_EQ(below->Redos, 1);
}

TEST_F(Dropper, TheSelectionIsRepaintedWhenTheModeStartsAndEndsOnly)
{
    const auto mode = Start();
    ASSERT_TRUE(mode);
    // One repaint belongs to the start. A pick and a fill add none, and ending the mode brings the
    // count to 2.
    EXPECT_EQ(Window->SelectRedraws, 1);
    Click(AtA, AtA);
    Click(AtB, AtB, true);
    EXPECT_EQ(Window->SelectRedraws, 1);
    ASSERT_TRUE(Omd->ModeDeactivate(omDropper));
    EXPECT_EQ(Window->SelectRedraws, 2);
}

TEST(DropperObjects, TheSameObjectHasTheSameLayerTableWithoutCaseAndIdentifier)
{
    TSnapInfo a;
    a.Layer = ltGrf;
    a.TableName = QStringLiteral("Silnice");
    a.Idt = TGrfIdt::Make(1, 1, 0, 4);
    TSnapInfo b = a;
    // Letter case and origin both differ from a, yet the object is the same: the place where it
    // was hit takes no part in the comparison.
    b.TableName = QStringLiteral("SILNICE");
    b.Origin = TMapCoordF(5, 5);
    EXPECT_TRUE(TOmDropperBase::SameDropperObject(a, b));
    b.Layer = ltSgf;
    EXPECT_FALSE(TOmDropperBase::SameDropperObject(a, b));
    // Copied afresh before each change, so every negative check differs from a in one property.
    b = a;
    b.Idt.Number = 5;
    EXPECT_FALSE(TOmDropperBase::SameDropperObject(a, b));
    b = a;
    b.TableName = QStringLiteral("Silnice2");
    EXPECT_FALSE(TOmDropperBase::SameDropperObject(a, b));
}

} // namespace

} // namespace omdroppertest
