// The graphic selection mode over a real graphic file of a store of the
// embedded engine, drawn by the graphic-file layer with its real
// configuration in an offscreen map window of half a metre a pixel, with the
// real identification service and the layer's real selection set; the mode's
// pointer handlers get the window and map points as the dispatcher hands
// them on. The application, the dispatcher's sensitivity and the archive are
// doubles; questions are answered by the test.
#include "kernel/layers/grf/LayerGrfDrawFixture.h"

#include "kernel/app/MapGUI.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/ident/IdentMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/modes/OmGrfSelect.h"
#include "kernel/modes/TbObjectTool.h"
#include "kernel/server/StandInServer.h"
#include "support/ProgressLines.h"
#include "support/SelectionNumbers.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <ostream>

namespace omgrfselecttest {

namespace {

using namespace grftest;

// The dispatcher as the mode and the pick ask it.
class TSensitiveOmd : public IMapOMD
{
public:
    TSensitivity Value = isNormal;
    TSensitivity Sensitivity() override { return Value; }
    void RefreshCfg() override {}
};

// The open map windows: the one real window of the test.
class TOneWindow : public IMapWindows
{
public:
    IMapWindowPtr Window;
    int SelectRedraws = 0;
    QList<int16_t> Cursors;
    // The window made by the fixture has the identifier 0; any other identifier gets null.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Window : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Window; }
    void RedrawModes() override {}
    void RedrawSelect() override
    {
        // Counted first and then handed to the real window, so a test can check the number while
        // the drawing takes place as well.
        ++SelectRedraws;
        if (Window)
            Window->RedrawSelect();
    }
    // Keeps every cursor in order; a test reads the last one.
    void SetCursor(int16_t Cursor, bool) override { Cursors << Cursor; }
};

// The application: acceptance by a table of answers, object names by number.
class TSelectApp : public TDrawApp
{
public:
    // Actions to be turned down, as integers. A test fills this set, and Asked records each
    // question in order, repeats included.
    QSet<int> Refused;
    QList<int> Asked;
    bool AcceptAction(TDBAction Action, QString& LogText) override
    {
        // The question is logged before it is answered, so refused ones are recorded too. An empty
        // log text means acceptance: the result is derived from the text, so the two cannot
        // disagree.
        Asked << int(Action);
        LogText = Refused.contains(int(Action)) ? QStringLiteral("nelze") : QString();
        return LogText.isEmpty();
    }
    // This and the two answers below let everything through, so a refusal in these tests comes
    // from AcceptAction.
    bool PrepareAction(TDBAction, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
    bool AcceptObject(TDBAction, IGrfObject&, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
    bool DbAdmin(TDBAction, IGrfObjectPtr&, QString& LogText) override
    {
        LogText.clear();
        return true;
    }
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        return QStringLiteral("linie %1").arg(MapObject->GetIdt().Number);
    }
    QString ObjectNameFictive(const TGrfIdt& Idt) override { return QStringLiteral("fiktivní %1").arg(Idt.Number); }
};

// The process control as a recorder of its steps.
class TStepsProcess : public TProcess
{
public:
    // All steps go into one list, which keeps the order between titles, layers and the stop.
    QStringList Lines;
    void Start(const QString& Title) override { Lines << QStringLiteral("start ") + Title; }
    void StartLayer(const QString& Name) override { Lines << QStringLiteral("step ") + Name; }
    void Stop() override { Lines << QStringLiteral("stop"); }
};

// An archive with one step to take back and none to repeat.
class TOneStepArchive : public TStandInArchiveMgr
{
public:
    // The single state of the archive: at 0 there is a step to undo, and after one Undo the
    // answers of CanUndo and CanRedo swap.
    int Undone = 0;
    bool CanUndo() override { return Undone == 0; }
    bool CanRedo() override { return Undone > 0; }
    void Undo() override { ++Undone; }
    QString UndoCaption() override { return QStringLiteral("Vymazání objektů"); }
};

// Given as (Y, X). The three places lie farther apart than the 2.5 m tolerance, so a click at one
// cannot reach the objects of another.
inline const TMapCoordF Here(1000, 950);
inline const TMapCoordF Elsewhere(1040, 950);
inline const TMapCoordF Empty(930, 1060);
// Three lines close together at Here, one at Elsewhere, an area apart.
inline const TGrfIdt Near1 = TGrfIdt::Make(2, 1, 0, 1);
// The last number is what the tests compare. It runs from 1 to 5 across lines and the area without
// repeating, so a number alone identifies an object.
inline const TGrfIdt Near2 = TGrfIdt::Make(2, 1, 0, 2);
inline const TGrfIdt Near3 = TGrfIdt::Make(2, 1, 0, 3);
inline const TGrfIdt Apart = TGrfIdt::Make(2, 1, 0, 4);
inline const TGrfIdt Square = TGrfIdt::Make(3, 1, 0, 5);

// Fixture with one file of five objects shown in a real window. Tests call the mode's handlers
// directly through Gesture() and compare the selection by object numbers.
class GrfSelectMode : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        // A fatal assertion in the base's SetUp returns from that function alone, so it has to be
        // asked for here before its members are used.
        if (HasFatalFailure())
            return;
        // The same object under two types: the base works with Process, while the tests read the
        // recorded lines through Recorder.
        Recorder = std::make_shared<TStepsProcess>();
        Process = Recorder;
        Map->SetProcessControl(Process);
        SelectApp = std::make_shared<TSelectApp>();
        Grf->SetApp(SelectApp);
        MakeFile(u("PICK"), {Line(Near1, 999.5, LineColor), Line(Near2, 1000, LineColor),
                             Line(Near3, 1000.5, LineColor), Line(Apart, 1040, LineColor),
                             Area(Square, AreaColor)});
        // The file has to be in the configuration before its own settings can be reached, and it
        // is made the active one because the mode's selecting works on the active file.
        Cfg->FileAdd(true, u("PICK"), QString());
        FileCfg(u("PICK"))->SetDraw(0, true);
        FileCfg(u("PICK"))->SetIdent(0, true);
        Cfg->SetActiveFileIndex(0);
        Mgr->SetDrawOrder(0, {ltGrf});
        Paint->SetBackgroundColor(Background);
        // The mode and the tests share this set: the mode changes it through the layer, and
        // Selected() reads it back.
        Grf->SetSelectFile(TSelectFile::Create());
        Grf->WorkActivate(SelectWorkName, QString(), QString(), TGrfIdt());
        Map->SetIdent(std::make_shared<TIdentMgr>());
        Map->SetOMD(Omd);
        Main = std::make_unique<TMapMainForm>();
        // The interface gets a plain pointer to the form, so the form has to outlive it.
        Gui = std::make_shared<TMapGUI>(Main.get());
        Gui->SetMapWindows(Windows);
        Map->SetGUI(Gui);
        Map->SetArchive(Archive);
        // Every question is answered yes and its text kept, so no dialog can block a test.
        Questions = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                (void)Kind;
                Shown << Msg;
                return true;
            });
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        AppState = 0;
        // Identifier 0 is the one used in the configuration calls above and in TOneWindow.
        Window = std::make_unique<TMapWindow>(nullptr, 0);
        // 200 m over 400 pixels: the tolerance of 5 pixels is 2.5 m.
        Window->resize(400, 400);
        Window->show();
        // 200 m shown over 400 pixels makes 0.5 m a pixel. The assertion below guards this, since
        // the drag lengths in the tests are chosen by it.
        const TMapRectF rect{{900, 900}, {1100, 1100}, 0};
        Window->LoadConfiguration(TMapCfgStorage::Create(), true, &rect);
        Window->RedrawMap();
        // Handed to the window list when the map is already drawn, so redraws counted by the list
        // start with the tests.
        Windows->Window = Window->Intf();
        ASSERT_EQ(Window->GetProjection()->OnePixelSize(), 0.5);
        // Made directly and not through a dispatcher, as the one set here just reports a
        // sensitivity.
        Mode = TOperatingMode::Create<TOMGrfSelect>(omGrfSelect, dbaNone);
    }
    void TearDown() override
    {
        // Goes roughly backwards through SetUp: the mode before the window it draws in, the window
        // list's reference before the window itself, and the interface before the form it points
        // to.
        Mode.reset();
        SetAppState(1);
        Windows->Window.reset();
        Window.reset();
        // Back to the value SetUp gave it before making the window, so the closing state does not
        // stay behind.
        AppState = 0;
        ProgressScope.reset();
        Questions.reset();
        Map->SetArchive(nullptr);
        Map->SetGUI(nullptr);
        Gui.reset();
        Main.reset();
        Map->SetOMD(nullptr);
        Map->SetIdent(nullptr);
        LayerGrfDraw::TearDown();
    }

    IMapWindowPtr Win() const { return Window->Intf(); }
    // Reads the layer's set anew on each call, so it shows the state after the last gesture.
    QSet<int32_t> Selected() const { return SelectionNumbers(Grf->SelectFile()); }
    void Preselect(const TGrfIdts& Idts)
    {
        // Replaces the previous selection instead of adding to it; the test of inverting relies on
        // this after selecting all.
        Grf->SelectFile()->Make(Idts);
    }
    // A press at P, the pointer moved to Q, the release there.
    void Gesture(const TMapCoordF& P, const TMapCoordF& Q, bool Shift)
    {
        // A click, with equal points, is sent without a move in between. With different points one
        // move comes before the release, as in a drag.
        Mode->PointingDeviceDown(Win(), P, Shift);
        if (!(P.X == Q.X && P.Y == Q.Y))
            Mode->PointingDeviceMove(Win(), Q, Shift);
        Mode->PointingDeviceUp(Win(), Q, Shift);
    }

    std::shared_ptr<TStepsProcess> Recorder;
    std::shared_ptr<TSelectApp> SelectApp;
    // GoogleTest makes a new fixture for each test, so these doubles start with fresh counters
    // every time.
    std::shared_ptr<TSensitiveOmd> Omd = std::make_shared<TSensitiveOmd>();
    std::shared_ptr<TOneWindow> Windows = std::make_shared<TOneWindow>();
    std::shared_ptr<TOneStepArchive> Archive = std::make_shared<TOneStepArchive>();
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> Gui;
    std::unique_ptr<TMapWindow> Window;
    std::unique_ptr<TMessagePresenterScope> Questions;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
    // Texts of the questions that were answered, in order.
    QStringList Shown;
    std::shared_ptr<TOMGrfSelect> Mode;
};

// ---------------------------------------------------------------- gestures

struct TGestureCase
{
    const char* Name;
    // The selection before the gesture; empty means that the set is left as SetUp made it.
    QList<TGrfIdt> Before;
    // The press and the release (map points); Press unset: no press at all.
    TMapCoordF Press;
    // Compared with Press by its distance: up to the tolerance the gesture counts as a click,
    // beyond it as a rectangle.
    TMapCoordF Release;
    bool Shift;
    // The numbers expected at the end. In the toggling case 1 and 4 are selected and the rectangle
    // takes in 1, 2 and 3: 1 goes out, 2 and 3 come in, 4 is untouched, which leaves 2, 3 and 4.
    QSet<int32_t> After;
};
// Makes a failed case show its name in the output.
void PrintTo(const TGestureCase& c, std::ostream* os) { *os << c.Name; }

class GrfSelectGesture : public GrfSelectMode, public testing::WithParamInterface<TGestureCase>
{
};

TEST_P(GrfSelectGesture, LeavesExactlyTheseInTheSelection)
{
    const TGestureCase& c = GetParam();
    if (!c.Before.isEmpty())
        Preselect(TGrfIdts(c.Before.begin(), c.Before.end()));
    // Zero coordinates mean that no press was given. That is unambiguous here, as the map shown
    // runs from 900 to 1100.
    if (c.Press.X == 0 && c.Press.Y == 0)
        Mode->PointingDeviceUp(Win(), c.Release, c.Shift);
    else
        Gesture(c.Press, c.Release, c.Shift);
    EXPECT_EQ(Selected(), c.After);
    // Whatever the gesture was, the mode must not believe the button is still held, or the next
    // move would go on with a drag.
    EXPECT_FALSE(Mode->GetDown());
}

// 4 pixels of drag are 2 m, below the 2.5 m of the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrfSelectGesture,
    testing::Values(
        TGestureCase{"click_takes_the_object_under_the_pointer", {}, Elsewhere, Elsewhere, false, {4}},
        TGestureCase{"click_replaces_the_selection", {Near1, Square}, Elsewhere, Elsewhere, false, {4}},
        TGestureCase{"short_drag_is_a_click", {}, Elsewhere, TMapCoordF(Elsewhere.Y + 2, Elsewhere.X), false, {4}},
        TGestureCase{"long_drag_takes_what_lies_inside", {}, TMapCoordF(990, 930), TMapCoordF(1045, 970), false,
                     {1, 2, 3, 4}},
        TGestureCase{"shift_drag_toggles", {Near1, Apart}, TMapCoordF(990, 930), TMapCoordF(1010, 970), true, {2, 3, 4}},
        TGestureCase{"plain_click_on_empty_map_clears", {Apart, Square}, Empty, Empty, false, {}},
        TGestureCase{"shift_click_on_empty_map_keeps", {Apart, Square}, Empty, Empty, true, {4, 5}},
        TGestureCase{"release_without_press_does_nothing", {Apart}, TMapCoordF(), Here, false, {4}}),
    [](const testing::TestParamInfo<TGestureCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfSelectMode, RepeatedClicksWalkTheOverlappingObjects)
{
    QList<int32_t> walked;
    // Each click replaces the selection by one object, and a repeated click at the same place has
    // to move on to the next of the overlapping ones.
    for (int i = 0; i < 3; ++i) {
        Gesture(Here, Here, false);
        const QSet<int32_t> now = Selected();
        ASSERT_EQ(now.size(), 1);
        walked << *now.begin();
    }
    // Three clicks at one place give three different objects of those lying there.
    EXPECT_EQ(QSet<int32_t>(walked.begin(), walked.end()), (QSet<int32_t>{1, 2, 3}));
}

TEST_F(GrfSelectMode, TheProcessSearchesThenWritesAndStops)
{
    Gesture(TMapCoordF(990, 930), TMapCoordF(1045, 970), false);
    // What the search itself reports may come between; these come in order.
    const QStringList expected = {u("start Výběr"), u("step Hledání objektů"), u("step Zápis objektů"), u("stop")};
    // Index of the next expected line. It moves on when that line is met and other lines are
    // skipped, so reaching the end of the list proves the order without forbidding reports in
    // between.
    qsizetype at = 0;
    for (const QString& line : std::as_const(Recorder->Lines))
        if (at < expected.size() && line == expected.at(at))
            ++at;
    EXPECT_EQ(at, expected.size()) << Recorder->Lines.join(u'|').toStdString();
    // The match above would allow lines after the stop; this check does not.
    EXPECT_EQ(Recorder->Lines.last(), u("stop"));
    EXPECT_GE(Windows->SelectRedraws, 1);
}

TEST_F(GrfSelectMode, AnAbortStopsTheTogglingAfterTheCurrentObject)
{
    Process->AbortAt = 1;
    Gesture(TMapCoordF(990, 930), TMapCoordF(1045, 970), true);
    EXPECT_EQ(Selected().size(), 1);
}

// ---------------------------------------------------------------- the rubber band

TEST_F(GrfSelectMode, TheBandIsDrawnByExclusiveOrAndErasedToTheSameBytes)
{
    // The reference picture, taken before the press, to which the map has to return exactly.
    const QImage before = Window->CreateCachedBitmap();
    ASSERT_FALSE(before.isNull());
    Mode->PointingDeviceDown(Win(), TMapCoordF(950, 950), false);
    // Below the tolerance nothing is drawn.
    Mode->PointingDeviceMove(Win(), TMapCoordF(951, 950), false);
    // The move was 1 m, two pixels, which is under the tolerance of five.
    EXPECT_EQ(Window->CreateCachedBitmap(), before);
    Mode->PointingDeviceMove(Win(), TMapCoordF(1000, 1020), false);
    const QImage drawn = Window->CreateCachedBitmap();
    EXPECT_NE(drawn, before);
    // The band's corner pixel is changed, a pixel inside it is not.
    const QPoint corner = Window->GetProjection()->TransformR2W(TMapCoordF(1000, 1020));
    // The middle between the press at (950, 950) and the corner at (1000, 1020), well away from
    // the edges: the band is an outline without a filling.
    const QPoint inside = Window->GetProjection()->TransformR2W(TMapCoordF(975, 985));
    EXPECT_NE(drawn.pixel(corner), before.pixel(corner));
    EXPECT_EQ(drawn.pixel(inside), before.pixel(inside));
    // Painting the same band a second time inverts the same pixels back. This works as long as the
    // rectangle painted is the one last drawn.
    Mode->PaintDragRect(Win());
    EXPECT_EQ(Window->CreateCachedBitmap(), before);
}

// ---------------------------------------------------------------- whole selections

TEST_F(GrfSelectMode, SelectAllTakesGraphicObjectsOnlyAndInvertAndUnselectFollow)
{
    // The file has objects to select and nothing is selected yet, so one command is offered and
    // the other is not.
    EXPECT_TRUE(Mode->CanSelectAll());
    EXPECT_FALSE(Mode->CanUnselectAll());
    Mode->SelectAll();
    // The levels and the palette (kinds from 128) stay out.
    EXPECT_EQ(Selected(), (QSet<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Mode->CanUnselectAll());
    EXPECT_TRUE(Mode->IsActiveRect());
    // Narrows the selection to 1 and 4, so that inverting has to give the remaining 2, 3 and 5.
    Preselect({Near1, Apart});
    Mode->InvertSelect();
    EXPECT_EQ(Selected(), (QSet<int32_t>{2, 3, 5}));
    Mode->UnselectAll();
    EXPECT_TRUE(Selected().isEmpty());
    // At least one repaint for each of the three commands: select all, invert and unselect.
    EXPECT_GE(Windows->SelectRedraws, 3);
}

TEST_F(GrfSelectMode, WithoutAnActiveFileTheWholeSelectionsDoNothing)
{
    Preselect({Apart});
    Cfg->SetActiveFileIndex(-1);
    ASSERT_FALSE(Grf->IsActiveFile());
    // Taken after the preparation, so that any later difference comes from the three commands.
    const int redraws = Windows->SelectRedraws;
    Mode->SelectAll();
    Mode->InvertSelect();
    Mode->UnselectAll();
    EXPECT_EQ(Windows->SelectRedraws, redraws);
    // A release changes nothing either.
    Gesture(Elsewhere, Elsewhere, false);
    Mode->UpdateHint(0);
    EXPECT_EQ(Mode->Hint(), u("Není aktivní soubor"));
}

// ---------------------------------------------------------------- hints

struct THintCase
{
    const char* Name;
    // How many objects to select beforehand. The count decides the wording: one object is named,
    // two to four and five or more take different Czech plural forms, and large counts are grouped
    // by thousands.
    int Selected;
    // Where the pointer moves (no move when unset), and the shift flag.
    TMapCoordF Pointer;
    bool Shift;
    // Compared letter for letter, so upper and lower case count.
    const char* Hint;
};
void PrintTo(const THintCase& c, std::ostream* os) { *os << c.Name; }

class GrfSelectHint : public GrfSelectMode, public testing::WithParamInterface<THintCase>
{
};

TEST_P(GrfSelectHint, Reads)
{
    const THintCase& c = GetParam();
    TGrfIdts idts;
    // A single object must be a real one, since its name appears in the hint. For more, made-up
    // numbers from 100 on will do: the hint shows how many there are and does not need their rows.
    if (c.Selected == 1)
        idts << Apart;
    else
        for (int i = 0; i < c.Selected; ++i)
            idts << TGrfIdt::Make(2, 1, 0, 100 + i);
    if (!idts.isEmpty())
        Preselect(idts);
    // A row without a pointer place asks for the hint directly, in window 0, so no object under
    // the pointer can influence the text.
    if (c.Pointer.X != 0)
        Mode->PointingDeviceMove(Win(), c.Pointer, c.Shift);
    else
        Mode->UpdateHint(0);
    EXPECT_EQ(Mode->Hint(), u(c.Hint));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GrfSelectHint,
    testing::Values(THintCase{"one_selected", 1, {}, false, "Vybráno: linie 4"},
                    THintCase{"three_selected", 3, {}, false, "Vybrány 3 objekty"},
                    THintCase{"four_selected", 4, {}, false, "Vybrány 4 objekty"},
                    THintCase{"five_selected", 5, {}, false, "Vybráno 5 objektů"},
                    THintCase{"grouped_count", 12345, {}, false, "Vybráno 12 345 objektů"},
                    THintCase{"over_an_object", 0, Elsewhere, false, "Vybrat: linie 4"},
                    THintCase{"over_an_object_with_shift", 0, Elsewhere, true, "Přidat: linie 4"},
                    THintCase{"over_nothing", 0, Empty, false, "Kliknutím nebo tažením vybrat objekty"},
                    THintCase{"over_nothing_with_shift", 0, Empty, true, "Kliknutím nebo tažením přidat objekty"}),
    [](const testing::TestParamInfo<THintCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfSelectMode, StartsWithItsOwnHint)
{
    // The hint set when the mode is made begins with a small letter; the one for a pointer over
    // empty map begins with a capital. The texts are otherwise the same, so the comparison tells
    // them apart by that letter.
    EXPECT_EQ(Mode->Hint(), u("kliknutím nebo tažením vybrat objekty"));
}

TEST_F(GrfSelectMode, AnObjectTheApplicationHidesFromIdentificationIsNoObject)
{
    // The object is still in the file and under the pointer; the application's veto alone must
    // make the mode treat the place as empty map, in the found object, the hint and the cursor.
    SelectApp->VetoIdent = true;
    Mode->PointingDeviceMove(Win(), Elsewhere, false);
    EXPECT_NE(Mode->GetInfo().Layer, ltGrf);
    EXPECT_EQ(Mode->Hint(), u("Kliknutím nebo tažením vybrat objekty"));
    EXPECT_EQ(Windows->Cursors.last(), crDefault);
}

// ---------------------------------------------------------------- commands

struct TCanCase
{
    const char* Name;
    // A pointer to the member function under test, so one test body serves all four commands.
    bool (TOMGrfSelect::*Can)();
    // The action that the question must pass to the application.
    TDBAction Action;
};
void PrintTo(const TCanCase& c, std::ostream* os) { *os << c.Name; }

class GrfSelectCan : public GrfSelectMode, public testing::WithParamInterface<TCanCase>
{
};

TEST_P(GrfSelectCan, FollowsTheApplicationsAcceptance)
{
    const TCanCase& c = GetParam();
    // The plain pointer is needed because std::shared_ptr has no ->* operator.
    EXPECT_TRUE((Mode.get()->*c.Can)());
    // Checked before the second call, so the list must hold exactly one question with the right
    // action.
    EXPECT_EQ(SelectApp->Asked, QList<int>{int(c.Action)});
    // The same question with the opposite answer shows that the result is the application's and is
    // asked for anew.
    SelectApp->Refused.insert(int(c.Action));
    EXPECT_FALSE((Mode.get()->*c.Can)());
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfSelectCan,
                         testing::Values(TCanCase{"delete", &TOMGrfSelect::CanDeleteSelect, dbaDelete},
                                         TCanCase{"cut", &TOMGrfSelect::CanCutSelect, dbaCut},
                                         TCanCase{"copy", &TOMGrfSelect::CanCopySelect, dbaCopy},
                                         TCanCase{"paste", &TOMGrfSelect::CanPasteSelect, dbaAppPaste}),
                         [](const testing::TestParamInfo<TCanCase>& Info) { return std::string(Info.param.Name); });

TEST_F(GrfSelectMode, DeleteReachesTheLayerAndTheRowsAreGone)
{
    Preselect({Near1, Apart});
    Mode->DeleteSelect();
    // Opened after the deletion, so the checks look at the stored rows and not at what is drawn.
    // Objects 2 and 5 were not selected and must remain.
    IGrfFilePtr file = OpenFile(u("PICK"));
    EXPECT_FALSE(file->ObjectExists(Near1));
    EXPECT_FALSE(file->ObjectExists(Apart));
    EXPECT_TRUE(file->ObjectExists(Near2));
    EXPECT_TRUE(file->ObjectExists(Square));
}

TEST_F(GrfSelectMode, CopyAndCutReachTheLayersClipboard)
{
    // The clipboard is shared by the whole process; without clearing it, data left by an earlier
    // step could pass for the result of this one.
    QGuiApplication::clipboard()->clear();
    Preselect({Apart});
    Mode->CopySelect(nullptr);
    // The data belong to the clipboard, so this pointer must not be used after the clipboard is
    // cleared again below.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_TRUE(copied->hasFormat(TLayerGRF::ClipFormat()));
    EXPECT_TRUE(OpenFile(u("PICK"))->ObjectExists(Apart));
    QGuiApplication::clipboard()->clear();
    Preselect({Square});
    // The cut must do both halves: put the layer's format on the clipboard and remove the row,
    // whereas the copy above left its row in place.
    Mode->CutSelect(nullptr);
    const QMimeData* cut = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->hasFormat(TLayerGRF::ClipFormat()));
    EXPECT_FALSE(OpenFile(u("PICK"))->ObjectExists(Square));
}

TEST_F(GrfSelectMode, UndoAndRedoAreTheArchivesAndNothingWithoutOne)
{
    EXPECT_TRUE(Mode->CanUndo());
    EXPECT_FALSE(Mode->CanRedo());
    EXPECT_EQ(Mode->UndoCaption(), u("Vymazání objektů"));
    // With nothing to repeat there is no caption either.
    EXPECT_EQ(Mode->RedoCaption(), QString());
    // Moves the archive's counter from 0 to 1, which by its rule makes the redo available.
    Mode->Undo();
    EXPECT_EQ(Archive->Undone, 1);
    EXPECT_TRUE(Mode->CanRedo());

    // An archive that keeps no steps answers neutrally.
    Map->SetArchive(std::make_shared<TStandInArchiveMgr>());
    EXPECT_FALSE(Mode->CanUndo());
    EXPECT_FALSE(Mode->CanRedo());
    EXPECT_EQ(Mode->UndoCaption(), QString());
    Mode->Undo();
    Mode->Redo();
    // Now with no archive at all: the mode has to answer the same neutral way without one to ask.
    Map->SetArchive(nullptr);
    EXPECT_FALSE(Mode->CanUndo());
    EXPECT_EQ(Mode->RedoCaption(), QString());
}

TEST_F(GrfSelectMode, ActiveRectIsTheSelectionsExtent)
{
    // With an empty selection there is no extent to offer.
    EXPECT_FALSE(Mode->IsActiveRect());
    Preselect({Apart});
    EXPECT_TRUE(Mode->IsActiveRect());
    const TMapRectF r = Mode->ActiveRect(0);
    EXPECT_NEAR(r.P1.Y, 1040, 1e-6);
    EXPECT_NEAR(r.P1.X, 920, 1e-6);
    EXPECT_NEAR(r.P2.X, 980, 1e-6);
}

// ---------------------------------------------------------------- the context menu

TEST_F(GrfSelectMode, WithoutTheObjectToolBarARightClickDoesNothing)
{
    Preselect({Apart});
    // Makes sure of the precondition: SetUp registers no tool bars, and the menu belongs to this
    // one.
    ASSERT_FALSE(Gui->FindToolBar(TTbObjectTool::staticMetaObject));
    Mode->Popup(Win(), Elsewhere);
    EXPECT_EQ(Selected(), QSet<int32_t>{4});
}

TEST_F(GrfSelectMode, ARightClickOpensTheToolBarsMenuAtThePointerAndKeepsTheSelection)
{
    // Registered with the interface, which is where the mode looks for the bar when it is asked
    // for its menu.
    auto* bar = Gui->RegisterToolBar<TTbObjectTool>();
    bar->SetProperties();
    Preselect({Apart});
    Mode->Popup(Win(), Elsewhere);
    // Popup has returned while the menu is open, so it does not wait for a choice.
    ASSERT_TRUE(bar->TBXActionPopupMenu->isVisible());
    // From map to window pixels to screen, since a menu's position is given in screen coordinates.
    const QPointF client(Window->GetProjection()->TransformR2WF(Elsewhere).X,
                         Window->GetProjection()->TransformR2WF(Elsewhere).Y);
    const QPoint expected = Window->ClientToScreen(client);
    // Accepts a menu that starts at the pointer or one whose area covers it, because Qt may shift
    // a popup to keep it on the screen. The position is printed on failure.
    EXPECT_TRUE(bar->TBXActionPopupMenu->geometry().contains(expected) ||
                bar->TBXActionPopupMenu->pos() == expected)
        << bar->TBXActionPopupMenu->pos().x() << "," << bar->TBXActionPopupMenu->pos().y();
    // Closed here so that no open popup remains when the window and the form are taken down.
    bar->TBXActionPopupMenu->hide();
    EXPECT_EQ(Selected(), QSet<int32_t>{4});
}

} // namespace

} // namespace omgrfselecttest
