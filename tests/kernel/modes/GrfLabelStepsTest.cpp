// The label mode's steps on the layer's labelled line: each setter with the
// caption it records (and nothing for an equal value), the undo memory over
// every part of the label, the question on leaving with its remembered
// answer, the drags of the reference point (with the trim) and of the
// label's turn, a click and a release without a press, what a clearing may
// do, the acceptance with its flag for the text and its callback, and a
// placement moved and turned, accepted and stored under the active theme.
#include "GrfLabelWorld.h"
#include "support/ScriptedMessages.h"

#include "kernel/base/Transformation.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/objects/GrfRoutines.h"

#include <functional>
#include <numbers>
#include <ostream>

namespace grflabelstepstest {

using namespace grflabelworld;

constexpr double Pi = std::numbers::pi;

// The dispatcher with its Trim option in the test's hand.
class TTrimOmd : public TMapOMD
{
public:
    // Off at first, so drags keep small components until a test switches it on.
    bool Trim = false;
    bool GetTrim() override { return Trim; }
};

// Adds to the label world a configuration of its own, a dispatcher whose trim the test controls,
// and scripted answers to questions. TearDown ends a mode left running before it takes these away.
class GrfLabelSteps : public GrfLabelWorld
{
public:
    void SetUp() override
    {
        GrfLabelWorld::SetUp();
        // The user's settings, where a switched-off question keeps its answer.
        FSavedCfg = Map->GetCfg();
        // A fresh configuration for each test, so that an answer remembered in one does not
        // silence the question in another.
        Map->SetCfg(std::make_shared<grfcreate::TUserCfg>());
        ResetOptionalMsgs();
        Trimmed = std::make_shared<TTrimOmd>();
        // Omd and Trimmed share one object: the world works through Omd, while Trimmed keeps the
        // derived type so that a test can set Trim.
        Omd = Trimmed;
        Map->SetOMD(Omd);
        // The new dispatcher needs its own registration of the mode. The creator also stores the
        // mode it makes in Mode, through which the tests reach it.
        Omd->RegisterMode(omGrfLabel, u("TOMGrfLabel"), [this](TOperatingModeType M, TDBAction A) {
            Mode = TOperatingMode::Create<TOMGrfLabel>(M, A);
            return IOperatingModePtr(Mode);
        });
        // Answers questions from Script and collects their wording in Texts, so a test can tell
        // both what was asked and that nothing was.
        Messages = std::make_unique<TScriptedMessages>();
    }
    void TearDown() override
    {
        // A test may finish with the mode running and changes recorded. The scripted yes lets it
        // end, so this must come before Messages is released.
        if (Omd && Omd->ActiveMode() == omGrfLabel) {
            Messages->Script = {'Y'};
            Omd->ModeDeactivate(omGrfLabel);
        }
        Messages.reset();
        ResetOptionalMsgs();
        Map->SetCfg(FSavedCfg);
        GrfLabelWorld::TearDown();
    }
    // The label's state as the mode reads it.
    struct TState
    {
        QString Text;
        // Offset added to the object's origin in map coordinates, Y first as in TMapCoordF.
        double MoveY, MoveX;
        // In radians, while the caption of the step shows degrees.
        float Rotation;
        bool Show;
        // Stands for the whole label display: the tests using TState change just the height, and
        // other display settings are not compared.
        double DisplayHeight;
    };
    // Needs a started mode. The height is read from the edited object, the other parts through the
    // mode's own getters.
    TState State() const
    {
        return {Mode->GetText(),     Mode->GetMoveY(), Mode->GetMoveX(),
                Mode->GetRotation(), Mode->GetShow(),  Mode->GetGrfObject()->GetLabelDisplay().Height.Size};
    }
    // Uses EXPECT throughout, so one run reports all the parts that differ; Where names the step
    // in the output.
    static void ExpectState(const TState& Got, const TState& Want, const char* Where)
    {
        EXPECT_EQ(Got.Text, Want.Text) << Where;
        EXPECT_NEAR(Got.MoveY, Want.MoveY, 1e-9) << Where;
        EXPECT_NEAR(Got.MoveX, Want.MoveX, 1e-9) << Where;
        EXPECT_FLOAT_EQ(Got.Rotation, Want.Rotation) << Where;
        EXPECT_EQ(Got.Show, Want.Show) << Where;
        EXPECT_NEAR(Got.DisplayHeight, Want.DisplayHeight, 1e-9) << Where;
    }
    // Five pixels expressed in map units, so it follows the window's scale: with a pixel of 1 m it
    // is 5 m.
    double Tolerance() const { return 5 * Window->GetProjection()->OnePixelSize(); }

    std::shared_ptr<TTrimOmd> Trimmed;
    std::unique_ptr<TScriptedMessages> Messages;

private:
    // The configuration found in SetUp, given back to Map in TearDown.
    ICfgMgrPtr FSavedCfg;
};

// ---- setters -------------------------------------------------------------------------------

struct TSetterCase
{
    const char* Name;
    // Must differ from the state StartOnTheLine leaves, or no step would be recorded.
    std::function<void(TOMGrfLabel&)> Change;
    // The same value again: nothing recorded.
    std::function<void(TOMGrfLabel&)> Same;
    const char* Caption;
};

// GoogleTest finds this by its name and prints the case's name in failures instead of the raw
// bytes of the structure.
void PrintTo(const TSetterCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// The second function of each row repeats the starting state: text NNNNNNNN, zero offsets, no
// turn, shown. Captions use a decimal comma, and the turn is given in degrees: 30.5 * Pi / 180,
// about 0.532 radians, has to read 30,5.
const TSetterCase SetterCases[] = {
    {"Text", [](TOMGrfLabel& M) { M.SetText(u("Hlavní")); }, [](TOMGrfLabel& M) { M.SetText(u("NNNNNNNN")); },
     "změnit text na Hlavní"},
    {"MoveX", [](TOMGrfLabel& M) { M.SetMoveX(2.5); }, [](TOMGrfLabel& M) { M.SetMoveX(0); },
     "posunout X na 2,5"},
    {"MoveY", [](TOMGrfLabel& M) { M.SetMoveY(-1.25); }, [](TOMGrfLabel& M) { M.SetMoveY(0); },
     "posunout Y na -1,25"},
    {"Rotation", [](TOMGrfLabel& M) { M.SetRotation(float(30.5 * Pi / 180)); },
     [](TOMGrfLabel& M) { M.SetRotation(0); }, "natočit na 30,5 °"},
    {"Hide", [](TOMGrfLabel& M) { M.SetShow(false); }, [](TOMGrfLabel& M) { M.SetShow(true); },
     "skrýt popisku"},
};

class GrfLabelSetter : public GrfLabelSteps, public testing::WithParamInterface<TSetterCase>
{
};

TEST_P(GrfLabelSetter, RecordsItsCaptionAndAnEqualValueRecordsNothing)
{
    StartOnTheLine();
    // The memory begins with one entry, the starting state, so a count of 1 means that nothing was
    // recorded and there is nothing to undo.
    GetParam().Same(*Mode);
    EXPECT_EQ(Mode->MemoryCount(), 1);
    EXPECT_FALSE(Mode->CanUndo());
    GetParam().Change(*Mode);
    EXPECT_EQ(Mode->MemoryCount(), 2);
    EXPECT_EQ(Mode->UndoCaption(), u(GetParam().Caption));
    GetParam().Change(*Mode);
    EXPECT_EQ(Mode->MemoryCount(), 2) << "the new value again is an equal one";
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Setters, GrfLabelSetter, testing::ValuesIn(SetterCases),
                         [](const testing::TestParamInfo<TSetterCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfLabelSteps, ShowingAHiddenLabelRecordsItsOwnCaption)
{
    StartOnTheLine();
    // Hidden first, because showing a label that is already shown would record nothing.
    Mode->SetShow(false);
    Mode->SetShow(true);
    EXPECT_EQ(Mode->UndoCaption(), u("zobrazit popisku"));
}

// ---- memory ----------------------------------------------------------------------------------

TEST_F(GrfLabelSteps, UndoAndRedoBringBackEveryPartOfTheLabel)
{
    StartOnTheLine();
    Mode->SetAllowEditText(true);
    const TState start = State();
    EXPECT_EQ(Mode->MemoryCount(), 1);
    EXPECT_TRUE(Mode->CanFinish());
    EXPECT_TRUE(Messages->Texts.isEmpty()) << "nothing recorded: no question";
    // From here six steps are recorded: text, both offsets, turn, display and hiding. With the
    // starting state that makes seven entries, and the loops below walk the whole way back and
    // forward.
    Mode->SetText(u("Obchvat"));
    Mode->SetMoveY(4);
    Mode->SetMoveX(-3);
    Mode->SetRotation(1.25f);
    // A change of the label display is recorded by whoever makes it, as the
    // attributes bar does.
    TTextCfg display = Mode->GetGrfObject()->GetLabelDisplay();
    display.Height.Size = display.Height.Size + 7;
    Mode->GetGrfObject()->SetLabelDisplay(display);
    // Comes after SetLabelDisplay, so that the entry holds the new height; setting the display on
    // the object is not a recorded step by itself.
    Mode->Memory(u("změna písma"));
    Mode->SetShow(false);
    const TState end = State();
    EXPECT_EQ(end.DisplayHeight, start.DisplayHeight + 7);
    while (Mode->CanUndo())
        Mode->Undo();
    ExpectState(State(), start, "all undone");
    EXPECT_TRUE(Mode->UndoCaption().isEmpty());
    // With everything undone, the next redo is the first change made, not the last.
    EXPECT_EQ(Mode->RedoCaption(), u("změnit text na Obchvat"));
    while (Mode->CanRedo())
        Mode->Redo();
    ExpectState(State(), end, "all redone");
    // Outside their answers undo and redo do nothing.
    Mode->Redo();
    ExpectState(State(), end, "a redo too many");
    // The index counts from zero, so at the end of the memory it is one less than the count.
    EXPECT_EQ(Mode->MemoryIndex(), Mode->MemoryCount() - 1);
}

TEST_F(GrfLabelSteps, LeavingWithChangesAsksAndARememberedAnswerIsUsed)
{
    StartOnTheLine();
    Mode->SetMoveX(6);
    // A no keeps the mode: the deactivation reports false and the mode stays on top.
    Messages->Script = {'N'};
    EXPECT_FALSE(Omd->ModeDeactivate(omGrfLabel));
    EXPECT_EQ(Messages->Texts, QStringList{u("Přerušit umisťování popisky?")});
    EXPECT_EQ(Omd->ActiveMode(), omGrfLabel);
    // Yes with the box ticked: the placement is dropped and the answer kept.
    Messages->Script = {'Y'};
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    EXPECT_NEAR(StoredMove().X, 0, 1e-9);
    Mode.reset();
    StartOnTheLine();
    Mode->SetMoveX(7);
    Messages->Texts.clear();
    // A no that must stay unused. If the question came up again, its text would be collected and
    // the mode would refuse to end, so both checks below would notice.
    Messages->Script = {'N'};
    EXPECT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    EXPECT_TRUE(Messages->Texts.isEmpty());
    // The remembered yes drops the placement just as the spoken one did.
    EXPECT_NEAR(StoredMove().X, 0, 1e-9);
}

// ---- drags -----------------------------------------------------------------------------------

TEST_F(GrfLabelSteps, ADragOfTheReferencePointPutsItExactlyOnTheRelease)
{
    StartOnTheLine();
    const TMapCoordF reference = Mode->ActiveCoord();
    QString hint;
    // Half a metre off in both directions still counts as the reference point, not as the label or
    // its turn.
    ASSERT_EQ(Mode->HitTest(Window, reference + TMapCoordF(0.5, 0.5), hint), TGLMovingMode::mmOrigin);
    EXPECT_EQ(hint, u("posunout výchozí bod popisky"));
    // Pressed a little beside it: the point itself follows the pointer.
    const TMapCoordF target = reference + TMapCoordF(-17.25, 23.5);
    // The press lies (0.5, 0.5) beside the point. Moving by the pointer's path alone would end at
    // reference + (-17.75, 23); the test wants the release itself, reference + (-17.25, 23.5).
    Mode->PointingDeviceDown(Window, reference + TMapCoordF(0.5, 0.5), false);
    Mode->PointingDeviceMove(Window, target, false);
    Mode->PointingDeviceUp(Window, target, false);
    (void)ModePicture();
    EXPECT_NEAR(Mode->ActiveCoord().Y, target.Y, 1e-6);
    EXPECT_NEAR(Mode->ActiveCoord().X, target.X, 1e-6);
    EXPECT_EQ(Mode->UndoCaption(), u("posunout výchozí bod popisky"));
}

TEST_F(GrfLabelSteps, WithTheTrimAnOffsetComponentWithinTheToleranceBecomesZero)
{
    StartOnTheLine();
    // A place in the frame away from the reference point, so that the press takes the label and
    // not the point.
    const TMapCoordF inside = FarInside(Mode->LabelFrame(), Mode->ActiveCoord());
    // Three pixels, 0.6 of the five allowed: inside the tolerance, yet large enough to be told
    // from zero.
    const double small = 0.6 * Tolerance();
    Trimmed->Trim = true;
    Mode->PointingDeviceDown(Window, inside, false);
    Mode->PointingDeviceMove(Window, inside + TMapCoordF(20, small), false);
    Mode->PointingDeviceUp(Window, inside + TMapCoordF(20, small), false);
    EXPECT_NEAR(Mode->GetMoveY(), 20, 1e-6);
    // The narrow limit asks for a real zero, not merely a smaller remainder. The Y component of 20
    // is beyond the tolerance and stays whole.
    EXPECT_NEAR(Mode->GetMoveX(), 0, 1e-12);
    // Without it the small component stays.
    Trimmed->Trim = false;
    (void)ModePicture();
    // The label has moved by 20 along Y, so the old point may no longer lie in its frame.
    const TMapCoordF again = FarInside(Mode->LabelFrame(), Mode->ActiveCoord());
    Mode->PointingDeviceDown(Window, again, false);
    Mode->PointingDeviceMove(Window, again + TMapCoordF(0, small), false);
    Mode->PointingDeviceUp(Window, again + TMapCoordF(0, small), false);
    EXPECT_NEAR(Mode->GetMoveX(), small, 1e-6);
}

TEST_F(GrfLabelSteps, ADragAwayFromTheLabelTurnsItAboutItsReferencePoint)
{
    StartOnTheLine();
    const TMapCoordF reference = Mode->ActiveCoord();
    // Far enough along X to miss both the label and its reference point; a press there means
    // turning.
    const TMapCoordF from = reference + TMapCoordF(0, 60);
    QString hint;
    ASSERT_EQ(Mode->HitTest(Window, from, hint), TGLMovingMode::mmRotation);
    // The pointer goes a quarter turn about the reference point.
    TTransformation quarter;
    // The pointer's path is made with the program's own rotation, so the expected angle has its
    // sign without the test assuming a direction.
    quarter.Rotation(reference, Pi / 2);
    const TMapCoordF to = quarter.T(from);
    Mode->PointingDeviceDown(Window, from, false);
    Mode->PointingDeviceMove(Window, to, false);
    Mode->PointingDeviceUp(Window, to, false);
    // The turn is kept as a float, hence a wider limit than for the offsets.
    EXPECT_NEAR(Mode->GetRotation(), Pi / 2, 1e-5);
    EXPECT_EQ(Mode->UndoCaption(), u("natočit popisku"));
    // The offset stays: the label turns where it is.
    EXPECT_NEAR(Mode->GetMoveY(), 0, 1e-9);
    EXPECT_NEAR(Mode->GetMoveX(), 0, 1e-9);
}

TEST_F(GrfLabelSteps, AClickWithoutMovementRecordsAStepThatChangesNothing)
{
    StartOnTheLine();
    const TState before = State();
    const TMapCoordF inside = FarInside(Mode->LabelFrame(), Mode->ActiveCoord());
    Mode->PointingDeviceDown(Window, inside, false);
    Mode->PointingDeviceUp(Window, inside, false);
    // The release records a step even when the pointer has not moved: the starting state and this
    // one make two entries.
    EXPECT_EQ(Mode->MemoryCount(), 2);
    EXPECT_EQ(Mode->UndoCaption(), u("posunout popisku"));
    ExpectState(State(), before, "after the click");
    Mode->Undo();
    ExpectState(State(), before, "after its undo");
}

TEST_F(GrfLabelSteps, AReleaseWithoutAPressChangesNothing)
{
    StartOnTheLine();
    const TState before = State();
    // No PointingDeviceDown came before, so there is no drag that the move and the release could
    // continue or record.
    Mode->PointingDeviceMove(Window, Mode->ActiveCoord() + TMapCoordF(30, 30), false);
    Mode->PointingDeviceUp(Window, Mode->ActiveCoord() + TMapCoordF(30, 30), false);
    EXPECT_EQ(Mode->MemoryCount(), 1);
    ExpectState(State(), before, "after the release");
}

// ---- clearing ---------------------------------------------------------------------------------

struct TClearCase
{
    const char* Name;
    bool AllowEditText;
    QString Text;
    TMapCoordF Move;
    float Rotation;
    bool Show;
    // The expected answer of CanClear for this combination.
    bool CanClear;
};

void PrintTo(const TClearCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

// A text counts when it may be edited: A gives true with editing allowed and false without. An
// offset of 0.0002 counts while 0.00005 in both directions is taken as none. Hiding alone is
// nothing to clear, but a turned label can be cleared even when hidden.
const TClearCase ClearCases[] = {
    {"NothingSet", true, QString(), TMapCoordF(), 0, true, false},
    {"HiddenWithoutAnything", false, u("A"), TMapCoordF(), 0, false, false},
    {"FixedText", false, u("A"), TMapCoordF(), 0, true, false},
    {"EditableText", true, u("A"), TMapCoordF(), 0, true, true},
    {"OffsetY", false, QString(), TMapCoordF(0.0002, 0), 0, true, true},
    {"OffsetBelowTheNull", false, QString(), TMapCoordF(0.00005, 0.00005), 0, true, false},
    {"OffsetX", false, QString(), TMapCoordF(0, -3), 0, true, true},
    {"Turned", false, QString(), TMapCoordF(), 0.1f, false, true},
};

class GrfLabelClear : public GrfLabelSteps, public testing::WithParamInterface<TClearCase>
{
};

TEST_P(GrfLabelClear, CanClearWhenThereIsSomethingToTakeBack)
{
    const TClearCase& c = GetParam();
    StartOnTheLine();
    const IGrfObjectPtr obj = Mode->GetGrfObject();
    // Set on the object directly, past the mode's setters and its memory, so the answer has to
    // come from the label's present state and not from recorded steps.
    obj->SetLabelText(Theme, c.Text);
    obj->SetLabelMove(Theme, c.Move);
    obj->SetLabelRotation(Theme, c.Rotation);
    obj->SetLabelShow(Theme, c.Show);
    Mode->SetAllowEditText(c.AllowEditText);
    EXPECT_EQ(Mode->CanClear(), c.CanClear);
}

INSTANTIATE_TEST_SUITE_P(Labels, GrfLabelClear, testing::ValuesIn(ClearCases),
                         [](const testing::TestParamInfo<TClearCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfLabelSteps, ClearResetsTheDisplayAndOneUndoBringsItBack)
{
    StartOnTheLine();
    Mode->SetAllowEditText(true);
    TTextCfg display = Mode->GetGrfObject()->GetLabelDisplay();
    // Away from the default on purpose, so that the reset to it can be seen.
    display.Height.Size = DefaultLabelDisplay.Height.Size + 3;
    Mode->GetGrfObject()->SetLabelDisplay(display);
    Mode->Memory(u("změna písma"));
    Mode->SetMoveY(5);
    // Holds the text, the offset of 5 and the raised height together, all of which one undo has to
    // return.
    const TState before = State();
    Mode->Clear();
    EXPECT_TRUE(Mode->GetText().isEmpty()) << "the text may change: it goes";
    EXPECT_NEAR(Mode->GetGrfObject()->GetLabelDisplay().Height.Size, DefaultLabelDisplay.Height.Size, 1e-9);
    // The clearing leaves no coordinate of the former reference point behind.
    EXPECT_TRUE(Mode->ActiveCoord().IsNull());
    Mode->Undo();
    ExpectState(State(), before, "after the undo of the clearing");
}

// ---- painting ----------------------------------------------------------------------------------

TEST_F(GrfLabelSteps, AHiddenLabelIsStillDrawnButFaintly)
{
    // A label large enough to be seen: 8 m high, by the object's display.
    TGrfObjectCfg objects = Roads->GetObjectCfg();
    // The display is taken from the object; otherwise the height set below would not affect the
    // drawing.
    objects.LabelDisplayMode = ldmObject;
    Roads->SetObjectCfg(objects);
    StartOnTheLine();
    TTextCfg display = Mode->GetGrfObject()->GetLabelDisplay();
    display.Height = TMapSize{8, muMeter};
    Mode->GetGrfObject()->SetLabelDisplay(display);
    const QImage shown = ModePicture();
    Mode->SetShow(false);
    const QImage hidden = ModePicture();
    // An empty text gives the picture without the label, against which the faint pixels are
    // measured.
    Mode->GetGrfObject()->SetLabelText(Theme, QString());
    const QImage none = ModePicture();
    // The text's pixels: where the shown and the hidden label differ.
    int faint = 0, darkWhenShown = 0, darkWhenHidden = 0;
    // Counts pixels that differ between shown and hidden and are light without the label. One with
    // grey 40 shown, 200 hidden and 255 without text adds to darkWhenShown and to faint, but not
    // to darkWhenHidden.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            // Away from the line and the frame, which both pictures draw.
            if (shown.pixel(x, y) == hidden.pixel(x, y) || qGray(none.pixel(x, y)) < 160)
                continue;
            darkWhenShown += qGray(shown.pixel(x, y)) < 160;
            darkWhenHidden += qGray(hidden.pixel(x, y)) < 160;
            faint += hidden.pixel(x, y) != none.pixel(x, y);
        }
    // Proves that the label was painted at all; without it the zero expected next could come from
    // empty pictures.
    EXPECT_GT(darkWhenShown, 10);
    EXPECT_EQ(darkWhenHidden, 0);
    EXPECT_GT(faint, 10);
}

struct TDisplayCase
{
    const char* Name;
    // Says whether the label's display comes from the file's configuration or from the object.
    TLabelDisplayMode Mode;
};

void PrintTo(const TDisplayCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class GrfLabelDisplay : public GrfLabelSteps, public testing::WithParamInterface<TDisplayCase>
{
};

TEST_P(GrfLabelDisplay, TheLabelStandsAtTheOffsetPlusTheDisplaysMoveAlongItsTurn)
{
    // The display's own move, 4 and -2 of its height's units, taken from
    // the configuration or from the object.
    TTextCfg display = DefaultLabelDisplay;
    // The turn comes from the object, so the display's own move has to follow the angle set on the
    // mode.
    display.Rotation = srObject;
    display.MoveY = 4;
    display.MoveX = -2;
    TGrfObjectCfg objects = Roads->GetObjectCfg();
    objects.LabelDisplayMode = GetParam().Mode;
    // In the object's case the configuration keeps the default display, so the expected move can
    // come just from the object.
    objects.LabelCfg = GetParam().Mode == ldmCfg ? display : DefaultLabelDisplay;
    Roads->SetObjectCfg(objects);
    StartOnTheLine();
    // Possible only now, as the edited object is reached through the started mode.
    if (GetParam().Mode == ldmObject)
        Mode->GetGrfObject()->SetLabelDisplay(display);
    Mode->SetMoveY(3);
    Mode->SetMoveX(7);
    Mode->SetRotation(0.5f);
    (void)ModePicture();
    const IMapProjectionPtr pr = Window->GetProjection();
    TTransformation turn;
    turn.Rotation(TMapCoordF(), double(0.5f));
    // The expected move: 4 and -2 converted from the height's units to map units, then turned by
    // 0.5 radians. Turning keeps its length; if the conversion gave 4 and -2 metres, that would be
    // about 4.47 m.
    const TMapCoordF shift = turn.T(pr->MapSize(4, display.Height.Units), pr->MapSize(-2, display.Height.Units));
    const TMapCoordF origin = Mode->GetGrfObject()->GetOrigin();
    // The user's offset of 3 and 7 is added unturned; the angle applies to the display's move
    // alone.
    EXPECT_NEAR(Mode->ActiveCoord().Y, origin.Y + 3 + shift.Y, 1e-6);
    EXPECT_NEAR(Mode->ActiveCoord().X, origin.X + 7 + shift.X, 1e-6);
    // Guards the two checks above: with a shift near zero they would pass even if the display's
    // move were ignored.
    EXPECT_GT(std::hypot(shift.Y, shift.X), 0.5) << "the display's move counts";
}

INSTANTIATE_TEST_SUITE_P(Modes, GrfLabelDisplay,
                         testing::Values(TDisplayCase{"FromTheConfiguration", ldmCfg},
                                         TDisplayCase{"FromTheObject", ldmObject}),
                         [](const testing::TestParamInfo<TDisplayCase>& Info) { return std::string(Info.param.Name); });

// ---- acceptance --------------------------------------------------------------------------------

struct TAcceptCase
{
    const char* Name;
    bool AllowEditText;
    // The text expected in the object's application data: -1 when the label text may be edited, 0
    // when not.
    const char* Flag;
};

void PrintTo(const TAcceptCase& Case, std::ostream* Os)
{
    *Os << Case.Name;
}

class GrfLabelAccept : public GrfLabelSteps, public testing::WithParamInterface<TAcceptCase>
{
};

TEST_P(GrfLabelAccept, MarksTheTextFlagDrawsBodyAndLabelsAndHandsTheObjectBack)
{
    StartOnTheLine();
    struct TCall
    {
        int Count = 0;
        TDBAction Action = dbaNone;
        bool Ok = false;
        IGrfObjectPtr Obj;
    } call;
    // The test takes the result itself, so it can check the action, the flag and the object the
    // mode hands over.
    Mode->SetCallBack([&call](TDBAction A, bool Ok, const IGrfObjectPtr& O) {
        ++call.Count;
        call.Action = A;
        call.Ok = Ok;
        call.Obj = O;
    });
    Mode->SetAllowEditText(GetParam().AllowEditText);
    Mode->SetMoveY(3);
    (void)ModePicture();
    // Label drawing on the object is off while the mode paints, and Accept has to switch it on
    // again before the object goes back.
    EXPECT_FALSE(Mode->GetGrfObject()->GetLabelDraw()) << "the mode draws the label itself";
    Mode->Accept();
    EXPECT_TRUE(Mode->Ok());
    const IGrfObjectPtr obj = Mode->GetGrfObject();
    EXPECT_EQ(obj->GetAppData(u("AllowEditLabelText")), u(GetParam().Flag));
    EXPECT_TRUE(obj->GetBodyDraw());
    EXPECT_TRUE(obj->GetLabelDraw());
    // A change is recorded, yet accepting it removes the reason to ask; the empty Texts below
    // confirm that no question came.
    EXPECT_TRUE(Mode->CanFinish());
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    EXPECT_TRUE(Messages->Texts.isEmpty());
    EXPECT_EQ(call.Count, 1);
    EXPECT_EQ(call.Action, dbaPlaceLabel);
    EXPECT_TRUE(call.Ok);
    // Compares pointers: the callback gets the object that was edited, not a copy.
    EXPECT_EQ(call.Obj, obj);
}

INSTANTIATE_TEST_SUITE_P(Flags, GrfLabelAccept,
                         testing::Values(TAcceptCase{"TextMayChange", true, "-1"},
                                         TAcceptCase{"TextFixed", false, "0"}),
                         [](const testing::TestParamInfo<TAcceptCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfLabelSteps, AMovedAndTurnedPlacementAcceptedIsStoredUnderTheActiveTheme)
{
    StartOnTheLine();
    Mode->SetMoveY(-12.5);
    Mode->SetMoveX(8);
    Mode->SetRotation(0.75f);
    Mode->Accept();
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    // Read from the opened file, so the checks concern the stored row and not the object the mode
    // held.
    const IGrfFilePtr file = OpenFile(u("ROADS"));
    const IGrfObjectPtr line = file->ObjectReadGrf(LineIdt);
    // Closed before the assertion, so a missing line does not leave the test with the file still
    // open.
    file->Close();
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->GetLabelMove(Theme).Y, -12.5, 1e-6);
    EXPECT_NEAR(line->GetLabelMove(Theme).X, 8, 1e-6);
    EXPECT_NEAR(line->GetLabelRotation(Theme), 0.75, 1e-6);
    // Moving and turning must leave the text as it was.
    EXPECT_EQ(line->GetLabelText(Theme), u("NNNNNNNN"));
    EXPECT_FALSE(Grf->IsStepPending());
}

TEST_F(GrfLabelSteps, ACancelledPlacementAfterChangesLeavesTheRowAsItWas)
{
    StartOnTheLine();
    Mode->SetMoveY(9);
    Mode->SetRotation(2);
    // Confirms the question about the recorded changes, so the mode ends without handing over a
    // placement to store.
    Messages->Script = {'Y'};
    ASSERT_TRUE(Omd->ModeDeactivate(omGrfLabel));
    const IGrfFilePtr file = OpenFile(u("ROADS"));
    const IGrfObjectPtr line = file->ObjectReadGrf(LineIdt);
    file->Close();
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->GetLabelMove(Theme).Y, 0, 1e-9);
    EXPECT_NEAR(line->GetLabelRotation(Theme), 0, 1e-9);
    // Cancelling must not leave a step of the layer open either.
    EXPECT_FALSE(Grf->IsStepPending());
    // The object is free for the next placement.
    Mode.reset();
    StartOnTheLine();
}

} // namespace grflabelstepstest
