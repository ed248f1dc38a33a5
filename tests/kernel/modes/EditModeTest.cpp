// The edit-mode base on the real dispatcher: the undo memory, finishing with
// the question about unsaved changes, the finishing call, acceptance while
// other modes run, snapping and the shared size setting.
#include "EditModeWorld.h"
#include "support/LogCapture.h"

#include <optional>
#include <ostream>

namespace editmodetest {

using namespace editworld;

namespace {

// Adds nothing to EditWorld and only gives the plain tests their own suite name. Each test starts
// a TTestEdit through the dispatcher and usually hands it a point with SetGrfObject. Its Change
// then moves the point, sets the two parameters and records one undo step, and the test compares
// captions, record bytes or recorded calls.
class EditMode : public EditWorld
{
};

// The memory holds states rather than changes: index 0 is the object as handed over and each
// Change adds one entry behind the current index.
TEST_F(EditMode, UndoAndRedoMoveThroughTheCaptions)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    mode->SetGrfObject(Object(7, 1000, 2000));
    EXPECT_FALSE(mode->CanUndo());
    EXPECT_TRUE(mode->UndoCaption().isEmpty());
    mode->Change(QStringLiteral("A"), 1, 0, 1, false);
    mode->Change(QStringLiteral("B"), 1, 0, 2, true);
    mode->Undo();
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("A"));
    EXPECT_EQ(mode->RedoCaption(), QStringLiteral("B"));
    // A new change drops B.
    mode->Change(QStringLiteral("C"), 0, 1, 3, false);
    EXPECT_FALSE(mode->CanRedo());
    EXPECT_TRUE(mode->RedoCaption().isEmpty());
    EXPECT_EQ(mode->UndoCaption(), QStringLiteral("C"));
    // The start, A and C: two changes give three entries, and the dropped B no longer counts.
    EXPECT_EQ(mode->MemoryCount(), 3);
    // Past either end nothing happens.
    mode->Undo();
    mode->Undo();
    // The index is already 0 here, so the bytes and the reload count taken now must survive one
    // more Undo unchanged.
    const QByteArray start = Bytes(mode->GetGrfObject());
    const int reloads = Reloads();
    mode->Undo();
    EXPECT_EQ(mode->MemoryIndex(), 0);
    EXPECT_EQ(Bytes(mode->GetGrfObject()), start);
    EXPECT_EQ(Reloads(), reloads);
    EXPECT_TRUE(mode->UndoCaption().isEmpty());
    mode->Redo();
    mode->Redo();
    mode->Redo();
    EXPECT_EQ(mode->MemoryIndex(), 2);
    EXPECT_TRUE(mode->RedoCaption().isEmpty());
}

TEST_F(EditMode, UndoRestoresTheParametersAndReloadsTheAttributesBar)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    mode->SetGrfObject(Object(7, 1000, 2000));
    mode->Change(QStringLiteral("A"), 1, 0, 4, true);
    mode->Change(QStringLiteral("B"), 1, 0, 5, false);
    const int reloads = Reloads();
    mode->Undo();
    // Undoing B loads the state recorded by A: mode 4, a locked aspect and the position 1000 + 1.
    EXPECT_EQ(mode->ModeParam, 4);
    EXPECT_TRUE(mode->LockAspect_);
    EXPECT_EQ(mode->Point()->Position, TMapCoordF(1001, 2000));
    EXPECT_EQ(Reloads(), reloads + 1);
    mode->Undo();
    // LoadFromMemory falls back to -1 for a missing value, so the 0 shows that the starting state
    // was saved with its parameters too.
    EXPECT_EQ(mode->ModeParam, 0);
    EXPECT_FALSE(mode->LockAspect_);
    mode->Redo();
    mode->Redo();
    EXPECT_EQ(mode->ModeParam, 5);
    // Two undos and two redos, one reload each; the count was taken after both changes, so those
    // play no part.
    EXPECT_EQ(Reloads(), reloads + 4);
}

// Each undo and redo gives a new instance: a holder of the old one must read
// the object again, and changing it does not change the memory.
TEST_F(EditMode, UndoingAllGivesTheStartByteForByte)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    const auto caller = Object(7, 1000, 2000);
    const QByteArray callerBytes = Bytes(caller);
    mode->SetGrfObject(caller);
    const QByteArray start = Bytes(mode->GetGrfObject());
    mode->Change(QStringLiteral("A"), 2.5, -1, 1, false);
    // Set without a Memory call of its own, so it enters the memory only with the next change, B.
    mode->GetGrfObject()->SetAttributeByKind(akPointOwnOutlineColor, 9);
    mode->Change(QStringLiteral("B"), 0, 3, 2, true);
    mode->Change(QStringLiteral("C"), -7, 0.125, 3, false);
    const QByteArray end = Bytes(mode->GetGrfObject());
    // Without this guard the comparisons below would also pass if the changes had left the object
    // as it was.
    ASSERT_NE(start, end);
    while (mode->CanUndo())
        mode->Undo();
    EXPECT_EQ(Bytes(mode->GetGrfObject()), start);
    // A change to the restored instance leaves the memory's state alone.
    mode->Point()->Position = TMapCoordF(1, 1);
    // Stepping away and back loads the first state again, so the comparison reads the memory and
    // not the instance moved just above.
    mode->Redo();
    mode->Undo();
    EXPECT_EQ(Bytes(mode->GetGrfObject()), start);
    while (mode->CanRedo())
        mode->Redo();
    EXPECT_EQ(Bytes(mode->GetGrfObject()), end);
    EXPECT_EQ(Bytes(caller), callerBytes);
    EXPECT_NE(mode->GetGrfObject().get(), caller.get());
}

// ---- finishing -------------------------------------------------------------------

struct TFinishCase
{
    // Also serves as the suffix of the generated test name, so it must be unique and made of
    // letters and digits.
    const char* Name;
    bool Change;        // a change is recorded
    bool Accepted;      // Accept ran before the end
    const char* Script; // answers to the question
    bool Quiet;         // the message routines run quietly
    bool Placed;        // the object can be accepted
    bool AppAdmits;     // the application accepts the changes
    bool Ends;          // the mode ends
    bool CallOk;        // the finishing call's Ok (when it ends)
    int Questions;      // questions asked
    // Text that must be among the messages; when it is empty the test looks for no warning, and
    // does not claim that none was shown.
    const char* Warning;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const TFinishCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

// The columns follow the fields of TFinishCase. The row Quiet has a "Y" ready but expects no
// question, and its mode stays. YesRefused and YesIncomplete answer "Y" as well and still stay,
// one because the application refuses, the other because the object is not placed. CallOk is not
// looked at in rows where the mode stays.
const TFinishCase FinishCases[] = {
    {"NoChange", false, false, "", false, true, true, true, false, 0, ""},
    {"Accepted", true, true, "", false, true, true, true, true, 0, ""},
    {"Cancel", true, false, "C", false, true, true, false, false, 1, ""},
    {"Quiet", true, false, "Y", true, true, true, false, false, 0, ""},
    {"No", true, false, "N", false, true, true, true, false, 1, ""},
    {"YesAccepted", true, false, "Y", false, true, true, true, true, 1, ""},
    {"YesRefused", true, false, "Y", false, true, false, false, false, 1, "Změny nelze uložit"},
    {"YesIncomplete", true, false, "Y", false, false, true, false, false, 1, "Objekt není úplný a nelze uložit"},
};

// Refuses the changes with a text the application chooses.
class TRefusingApp : public TRecordingApp
{
public:
    bool AdmitChanges = true;
    // The base runs first, but its result is dropped and its LogText overwritten, so AdmitChanges
    // alone decides.
    bool AcceptChanges(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        TRecordingApp::AcceptChanges(Action, GrfObj, LogText);
        LogText = AdmitChanges ? QString() : QStringLiteral("Změny nelze uložit");
        return AdmitChanges;
    }
};

// Replaces the layer's application with one whose answer each case sets; the rest of the world is
// that of EditWorld.
class Finishing : public EditWorld, public ::testing::WithParamInterface<TFinishCase>
{
public:
    void SetUp() override
    {
        EditWorld::SetUp();
        Refusing = std::make_shared<TRefusingApp>();
        Refusing->Records = Records;
        Layer->SetApp(Refusing);
    }
    void TearDown() override
    {
        QuietMode = false;
        // Refusing is a member and outlives TearDown, so without this reset it would keep its hold
        // on Records while the base is taken down.
        Refusing->Records.reset();
        EditWorld::TearDown();
    }
    std::shared_ptr<TRefusingApp> Refusing;
};

// Runs one row: prepares the object, optionally changes and accepts it, then asks the dispatcher
// to end the mode and checks the result, the finishing call, the messages and whether the mode
// survived.
TEST_P(Finishing, AsksAndEndsAsTheUserAnswers)
{
    const TFinishCase& c = GetParam();
    TScriptedMessages messages;
    for (const char* a = c.Script; *a; ++a)
        messages.Script.push_back(*a);
    Refusing->AdmitChanges = c.AppAdmits;
    auto mode = Start();
    ASSERT_TRUE(mode);
    // IsActiveRect counts the position (0, 0) as not placed, which makes the object incomplete.
    mode->SetGrfObject(Object(7, c.Placed ? 1000 : 0, c.Placed ? 2000 : 0));
    // Makes acceptance ask the application; without it AdmitChanges would have no effect on the
    // outcome.
    mode->SetAllowAcceptObject(true);
    int calls = 0;
    bool ok = false;
    mode->SetCallBack([&](TDBAction Action, bool Ok, const IGrfObjectPtr& Obj) {
        ++calls;
        ok = Ok;
        EXPECT_EQ(Action, dbaGrfEdit);
        EXPECT_EQ(Obj, mode->GetGrfObject());
    });
    // An unplaced object is moved by (0, 0): the step is recorded, but the object stays unplaced.
    if (c.Change)
        mode->Change(QStringLiteral("A"), 0, c.Placed ? 1 : 0, 1, false);
    if (c.Accepted)
        mode->Accept();
    // Quiet only around the ending, so the setup above and the checks below run in the normal
    // mode.
    QuietMode = c.Quiet;
    const bool ended = Omd->ModeDeactivate(omEditPoint);
    QuietMode = false;
    EXPECT_EQ(ended, c.Ends);
    EXPECT_EQ(Omd->RunningActiveMode() == nullptr, c.Ends);
    // The finishing call comes exactly once when the mode ends and not at all when it stays.
    EXPECT_EQ(calls, c.Ends ? 1 : 0);
    if (c.Ends) {
        EXPECT_EQ(ok, c.CallOk);
    }
    // In the main application the object's own name.
    const QString name = mode->GetGrfObject()->GetObjectName();
    ASSERT_FALSE(name.isEmpty());
    const QString question = QStringLiteral("Chcete uložit změny v objektu ") + name + QLatin1Char('?');
    // Counts only the exact question, so a warning shown after the answer does not add to it.
    EXPECT_EQ(int(messages.Texts.count(question)), c.Questions) << messages.Texts.join(QLatin1Char('|')).toStdString();
    if (*c.Warning) {
        EXPECT_TRUE(messages.Texts.contains(QString::fromUtf8(c.Warning)))
            << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    if (!c.Ends) {
        // The mode still runs with its changes.
        EXPECT_EQ(Omd->RunningActiveMode(), mode);
        EXPECT_TRUE(mode->CanUndo());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Finishing, ::testing::ValuesIn(FinishCases),
                         [](const ::testing::TestParamInfo<TFinishCase>& I) { return std::string(I.param.Name); });

TEST_F(EditMode, TheDefinitionEditorNamesTheObjectByKindAndNumber)
{
    // A GUI kind other than the main application's 0 changes how the question names the object:
    // kind and number, here 12, instead of its own name.
    Kinded->Kind = 1;
    TScriptedMessages messages;
    messages.Script = {'C'};
    auto mode = Start();
    ASSERT_TRUE(mode);
    mode->SetGrfObject(Object(12, 1000, 2000));
    mode->Change(QStringLiteral("A"), 1, 0, 1, false);
    EXPECT_FALSE(Omd->ModeDeactivate(omEditPoint));
    EXPECT_EQ(messages.Texts, QStringList{cz("Chcete uložit změny v objektu Bod č. 12?")});
}

// ---- the finishing call -------------------------------------------------------------------

TEST_F(EditMode, TheCallBackGetsTheLabelDrawFromBeforeEditing)
{
    // Both values are needed: the edited copy has its labels off in either case, so only true
    // shows that the earlier value is put back.
    for (bool labels : {true, false}) {
        auto mode = Start();
        ASSERT_TRUE(mode);
        auto caller = Object(7, 1000, 2000);
        caller->SetLabelDraw(labels);
        mode->SetGrfObject(caller);
        // Drawn without labels while edited.
        EXPECT_FALSE(mode->GetGrfObject()->GetLabelDraw());
        EXPECT_TRUE(mode->GetGrfObject()->GetAttributeApplyStyle());
        // Empty until the call comes, which tells a missing call from a handed-over false.
        std::optional<bool> handed;
        mode->SetCallBack([&](TDBAction, bool, const IGrfObjectPtr& Obj) { handed = Obj->GetLabelDraw(); });
        ASSERT_TRUE(Omd->ModeDeactivate(omEditPoint));
        ASSERT_TRUE(handed.has_value());
        EXPECT_EQ(*handed, labels);
    }
}

// The object comes from the mode's own DoOnCreate, since SetGrfObject is not called.
TEST_F(EditMode, AModeNeverGivenAnObjectHandsOverItsOwn)
{
    auto mode = Start(dbaCreate);
    ASSERT_TRUE(mode);
    IGrfObjectPtr handed;
    // Starts as true so that the false checked below can only come from the finishing call.
    bool ok = true;
    mode->SetCallBack([&](TDBAction, bool Ok, const IGrfObjectPtr& Obj) {
        handed = Obj;
        ok = Ok;
    });
    ASSERT_TRUE(Omd->ModeDeactivate(omEditPoint));
    ASSERT_TRUE(handed);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(handed->GetLabelDraw());
    // Bound to the active graphic file of the layer.
    EXPECT_EQ(handed->GetLayerType(), ltGrf);
    EXPECT_EQ(handed->GetTable().TableName, Layer->ActiveTable().TableName);
    EXPECT_EQ(handed->GetKind(), 1);
}

// A change is recorded and would normally raise the question; accepting first ends the mode with
// Ok and no message.
TEST_F(EditMode, AcceptThroughTheDispatcherEndsWithoutAQuestion)
{
    TScriptedMessages messages;
    auto mode = Start();
    ASSERT_TRUE(mode);
    mode->SetGrfObject(Object(7, 1000, 2000));
    mode->SetAllowAcceptObject(true);
    bool ok = false;
    mode->SetCallBack([&](TDBAction, bool Ok, const IGrfObjectPtr&) { ok = Ok; });
    mode->Change(QStringLiteral("A"), 1, 0, 1, false);
    ASSERT_TRUE(mode->CanAccept());
    Omd->Accept();
    EXPECT_TRUE(ok);
    EXPECT_FALSE(Omd->RunningActiveMode());
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_TRUE(App->Calls.contains(QStringLiteral("changes %1 7").arg(int(dbaGrfEdit))));
}

TEST_F(EditMode, WithoutAskingTheApplicationTheObjectIsAccepted)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    mode->SetGrfObject(Object(7, 1000, 2000));
    mode->Accept();
    EXPECT_TRUE(mode->GetOk());
    // The entries are joined because contains on a list matches whole entries only, while here no
    // entry may hold the word even as a part.
    EXPECT_FALSE(App->Calls.join(QLatin1Char('|')).contains(QStringLiteral("changes")));
}

// ---- acceptance, markers, snapping, size setting ---------------------------------------------

TEST_F(EditMode, NothingIsAcceptedWhileAViewModeRunsOnTop)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    mode->SetGrfObject(Object(7, 1000, 2000));
    EXPECT_TRUE(mode->CanAccept());
    EXPECT_EQ(mode->ActiveColor(0xFF000000), 0xFF000000u);
    Omd->ModeActivate(omZoom, dbaNone);
    EXPECT_FALSE(mode->CanAccept());
    // Suspended: every marker is grey.
    EXPECT_EQ(mode->ActiveColor(0xFF000000), EditInactiveColor);
    ASSERT_TRUE(Omd->ModeDeactivate(omZoom));
    EXPECT_TRUE(mode->CanAccept());
    EXPECT_EQ(mode->ActiveColor(0xFF000000), 0xFF000000u);
    // An object without a placed geometry cannot be accepted.
    mode->SetGrfObject(Object(7, 0, 0));
    EXPECT_FALSE(mode->CanAccept());
    EXPECT_FALSE(mode->CanClear());
}

TEST_F(EditMode, SnapsEveryKindButUnknownAndGrid)
{
    auto mode = Start();
    ASSERT_TRUE(mode);
    const TSnapTypes types = mode->CanSnap();
    int byte = 0;
    for (unsigned t = 0; t < SnapTypeCount; ++t)
        if (types.Contains(TSnapType(t)))
            byte |= 1 << t;
    // Each kind sets the bit of its ordinal: 250 is binary 11111010, so kinds 0 and 2 are missing
    // and 1 and 3 to 7 are present.
    EXPECT_EQ(byte, 250);
}

TEST_F(EditMode, TheSizeSettingOfOneModeIsReadByTheNext)
{
    auto first = Start();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetShowSize(), ssNone);
    first->SetShowSize(ssLarge);
    ASSERT_TRUE(Omd->ModeDeactivate(omEditPoint));
    // The setting goes to the user configuration as a number, ssLarge as 3, and the next mode gets
    // it from there.
    EXPECT_EQ(UserCfg->Storage->ReadByte(QStringLiteral("OperatingModes"), QStringLiteral("ShowSize"), 0), 3);
    auto next = Start();
    ASSERT_TRUE(next);
    // The first mode is still held here, so the two addresses cannot coincide and the value was
    // not read from the same instance.
    EXPECT_NE(next, first);
    EXPECT_EQ(next->GetShowSize(), ssLarge);
}

TEST_F(EditMode, AStoredSizeAboveLargeReadsAsNone)
{
    // One above the 3 stored for ssLarge; written before Start so that the new mode meets it.
    UserCfg->Storage->WriteByte(QStringLiteral("OperatingModes"), QStringLiteral("ShowSize"), 4);
    karbo::test::LogCapture log;
    auto mode = Start();
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->GetShowSize(), ssNone);
    // Keeps only the warnings that mention ShowSize, so unrelated ones cannot disturb the count;
    // the bad value must be reported exactly once.
    const QStringList lines = log.Lines(mtWrn).filter(QStringLiteral("ShowSize"));
    EXPECT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
}

} // namespace

} // namespace editmodetest
