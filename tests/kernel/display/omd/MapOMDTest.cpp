// The operating-mode dispatcher: registering kinds, the chain of running
// modes with the signals its modes receive, pointer events and commands
// routed to the top mode, snapping, painting, and the settings of "Modes".
#include "kernel/display/omd/MapOMD.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/Messages.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/OverlayDoubles.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/objects/MapObjects.h"
#include "support/CfgRegRecorder.h"
#include "support/LogCapture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

namespace mapomdtest {

namespace {

using namespace karbo::test;

// Decodes a literal as UTF-8. The expected Czech texts hold letters outside Latin-1, so a plain
// Latin-1 wrapper would turn "Výběr" or "Lupa - Editace čáry" into different strings and the
// comparisons would fail.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// What the modes of a test did, one line each: "<name> <what>".
using TLog = std::shared_ptr<QStringList>;

// A mode that records every call the dispatcher makes on it.
class TRecMode : public TOperatingMode
{
public:
    // Log is shared by the modes of a test, so their lines interleave in the real order of calls.
    // Name is the prefix that tells one mode's lines from another's.
    TRecMode(TOperatingModeType Mode, TDBAction Action, TLog Log, QString Name)
        : TOperatingMode(Mode, Action), FLog(std::move(Log)), FName(std::move(Name))
    {
    }
    // Makes the moment of destruction visible in the log, so a test can check that a stopped mode
    // is released and where that falls among the other signals.
    ~TRecMode() override { Rec(QStringLiteral("released")); }

    void LoadConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Rec(QStringLiteral("load ") + Section);
    }
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString& Section) override
    {
        Rec(QStringLiteral("save ") + Section);
    }
    void RefreshCfg() override { Rec(QStringLiteral("refresh")); }
    // Logs the question even when the answer is no, so a refused stop still leaves a "canfinish"
    // line without a "finish" after it.
    bool CanFinish() override
    {
        Rec(QStringLiteral("canfinish"));
        return Finish;
    }
    // The flag separates the two ways of becoming the top mode: "start" for a new mode, "resume"
    // for one uncovered when the mode above it ends. SignalDeactivate splits "finish" and
    // "suspend" in the same way.
    void SignalActivate(bool Started) override { Rec(Started ? u("start") : u("resume")); }
    void SignalDeactivate(bool Finished) override { Rec(Finished ? u("finish") : u("suspend")); }
    TMapCoordF ActiveCoord() override { return Active; }
    TSnapTypes CanSnap() override { return Snaps; }
    bool CanPopup() override { return Popups; }
    bool CanUndo() override { return true; }
    bool CanAccept() override { return true; }
    QString UndoCaption() override { return FName + QStringLiteral(" undo"); }
    void Undo() override { Rec(QStringLiteral("undo")); }
    void Accept() override { Rec(QStringLiteral("accept")); }
    void CopySelect(const std::shared_ptr<IMapObjects>&) override { Rec(QStringLiteral("copy")); }
    void PasteSelect(const std::shared_ptr<IMapObjects>& List) override
    {
        Rec(QStringLiteral("paste %1").arg(List->GetCount()));
    }
    void PointingDeviceMove(const IMapWindowPtr& W, const TMapCoordF&, bool S) override { Ev("move", W, S); }
    void PointingDeviceDown(const IMapWindowPtr& W, const TMapCoordF&, bool S) override { Ev("down", W, S); }
    void PointingDeviceUp(const IMapWindowPtr& W, const TMapCoordF&, bool S) override { Ev("up", W, S); }
    // The line is logged before OnClick runs, so whatever the callback makes the dispatcher do
    // comes after "click" in the log. The callback may throw or stop this very mode.
    void PointingDeviceClick(const IMapWindowPtr& W, const TMapCoordF&, bool S) override
    {
        Ev("click", W, S);
        // An empty std::function throws std::bad_function_call when it is called, and a test that
        // sets no callback leaves it empty.
        if (OnClick)
            OnClick();
    }
    void PointingDeviceDblClick(const IMapWindowPtr& W, const TMapCoordF&, bool S) override { Ev("dblclick", W, S); }
    void PointingDeviceEnter(const IMapWindowPtr& W) override { Ev("enter", W, false); }
    void PointingDeviceLeave(const IMapWindowPtr& W) override { Ev("leave", W, false); }
    void Popup(const IMapWindowPtr& W, const TMapCoordF&) override { Ev("popup", W, false); }
    // Records which source won, "snapgrid" for the grid and "snapclick" for other types, and keeps
    // the snapped coordinate.
    void SnapTo(const IMapWindowPtr& W, const TMapCoordF& RP, TSnapType Type, const TSnapInfo&) override
    {
        Ev(Type == stGrid ? "snapgrid" : "snapclick", W, false);
        SnappedAt = RP;
        // Asks the dispatcher for its outline from inside the call, because the number of lines it
        // offers can differ during a snap and after it. The value -1 means no dispatcher was set.
        OutlinesAtSnap = Omd ? int(Omd->SnapOutline().size()) : -1;
    }
    // The line is logged before the throw, so the log shows a failing paint as well.
    void WindowPaint(const IMapWindowPtr&, IMapCanvas&) override
    {
        Rec(QStringLiteral("paint"));
        if (ThrowInPaint)
            throw Exception(QStringLiteral("paint failed"));
    }
    // One line whose two ends are both the active point. It has no length, but it makes the mode
    // contribute exactly one entry that a test can count.
    TLines SnapOutline() override { return {TDynCoordFArray{Active, Active}}; }

    bool Finish = true;
    bool Popups = false;
    bool ThrowInPaint = false;
    TSnapTypes Snaps;
    TMapCoordF Active;
    TMapCoordF SnappedAt;
    int OutlinesAtSnap = -1;
    std::function<void()> OnClick;
    TMapOMD* Omd = nullptr;

private:
    void Rec(const QString& What) { FLog->append(FName + QLatin1Char(' ') + What); }
    // Builds the event lines: the window number follows "w", -1 stands for a null window, and "
    // shift" appears only when the flag is set. For mode m2, Ev("down", window 1, true) gives "m2
    // down w1 shift".
    void Ev(const char* What, const IMapWindowPtr& W, bool Shift)
    {
        Rec(QStringLiteral("%1 w%2%3")
                .arg(QLatin1String(What))
                .arg(W ? int(W->GetWinID()) : -1)
                .arg(Shift ? QStringLiteral(" shift") : QString()));
    }

    TLog FLog;
    QString FName;
};

// Records the calls about dependent tools with the kind as a number, so starting omZoom leaves
// "show 2" and stopping omIdent leaves "hide 8".
class TToolsGui : public TGuiDouble
{
public:
    void ShowDependedTools(TOperatingModeType Mode) override { Tools << QStringLiteral("show %1").arg(Mode); }
    void HideDependedTools(TOperatingModeType Mode) override { Tools << QStringLiteral("hide %1").arg(Mode); }
    IMapMainForm* GetMainForm() override { return &Form; }
    TStatusForm Form;
    QStringList Tools;
};

class TDynCfg : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

class TSoundDouble : public ISoundMgr
{
public:
    void Beep(TBeepType BT) override { Beeps << int(BT); }
    QList<int> Beeps;
};

class TSnapDouble : public ISnapMgr
{
public:
    // Stands in for the search among layers. Throw is looked at before Found, and Info and Snapped
    // are left untouched when nothing is found. A hit lies one unit further on both axes, so (10,
    // 20) becomes (11, 21) and can't be mistaken for the input point.
    bool Snap(TWinID, const std::shared_ptr<IMapProjection>&, const TMapCoordF& RP, TSnapInfo& Info,
              TMapCoordF& Snapped) override
    {
        if (Throw)
            throw Exception(QStringLiteral("snap failed"));
        if (!Found)
            return false;
        Info.Layer = ltGrf;
        Snapped = TMapCoordF(RP.Y + 1, RP.X + 1);
        return true;
    }
    bool Found = false;
    bool Throw = false;
};

class TPaintDouble : public IPaintMgr
{
public:
    std::shared_ptr<IGridMgr> GetGrid() const override { return Grid; }
    std::shared_ptr<TGridMgr> Grid = std::make_shared<TGridMgr>();
};

// A registry with the doubles, a dispatcher in it and three registered kinds.
class MapOMD : public ::testing::Test
{
protected:
    // The doubles go into the registry before any mode is started. Window 1 is the one the tests
    // pass with events, while window 2 is the active one. They differ on purpose: "w1" or "w2" in
    // the log then tells which of the two the dispatcher handed to the mode.
    void SetUp() override
    {
        Map->SetGUI(Gui);
        Map->SetCfg(Cfg);
        Map->SetSound(Sound);
        Map->SetSnap(SnapMgr);
        Map->SetPaint(Paint);
        Map->SetOMD(Omd);
        Window = Gui->Windows->Place(1);
        Gui->Windows->Place(2);
        Gui->Windows->Active = Gui->Windows->Windows[2];
        Register(omZoom, QStringLiteral("TOMZoom"));
        Register(omIdent, QStringLiteral("TOMIdent"));
        Register(omEditLine, QStringLiteral("TOMEditLine"));
    }

    // Registers a factory that builds recording modes. They are named m1, m2 and so on in order of
    // creation, whatever their kind, so Made is also the number of modes built so far.
    void Register(TOperatingModeType Mode, const QString& ClassName)
    {
        Omd->RegisterMode(Mode, ClassName, [this](TOperatingModeType M, TDBAction A) {
            auto mode = TOperatingMode::Create<TRecMode>(M, A, Log, QStringLiteral("m%1").arg(++Made));
            // A plain pointer, as the dispatcher holds its running modes and a shared one back to
            // it would form a cycle.
            mode->Omd = Omd.get();
            // Prepare is read at creation time: it shapes modes started after it was set, and it
            // runs before the dispatcher has received the mode, thus before "load" and "start".
            if (Prepare)
                Prepare(*mode);
            return mode;
        });
    }
    // The static cast holds because the factories given to Register build TRecMode objects. With
    // no mode running there is nothing to dereference.
    std::shared_ptr<TRecMode> Top() { return std::static_pointer_cast<TRecMode>(Omd->RunningActiveMode()); }
    // Returns the lines and empties the log, so the next check sees only what happened since.
    // Tests also call it for that effect alone, to drop the lines of their setup.
    QStringList TakeLog()
    {
        const QStringList r = *Log;
        Log->clear();
        return r;
    }

    TOverlayRegistry Reg;
    std::shared_ptr<TToolsGui> Gui = std::make_shared<TToolsGui>();
    std::shared_ptr<TDynCfg> Cfg = std::make_shared<TDynCfg>();
    std::shared_ptr<TSoundDouble> Sound = std::make_shared<TSoundDouble>();
    std::shared_ptr<TSnapDouble> SnapMgr = std::make_shared<TSnapDouble>();
    std::shared_ptr<TPaintDouble> Paint = std::make_shared<TPaintDouble>();
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TMapWindowDouble> Window;
    // The modes keep their own reference to this list. It is declared after Omd and so destroyed
    // before it, yet a mode still running at the end of a test can write its "released" line.
    TLog Log = std::make_shared<QStringList>();
    std::function<void(TRecMode&)> Prepare;
    int Made = 0;
};

// Captures every message dialog's text.
struct TMessages
{
    // Declared before Scope, so the list exists before the callback is installed and is destroyed
    // after it. The callback captures this, so an object of this type must stay where it was made.
    QStringList Texts;
    TMessagePresenterScope Scope{[this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool,
                                        bool, bool&) {
        Texts << Msg;
        return true;
    }};
};

// The position in the table is the numeric value of the kind, so a kind inserted in the middle
// would shift the captions behind it and fail here.
TEST(MapOMDCaptions, AllFiftyTwoKindsAgainstTheirTable)
{
    const char* captions[] = {
        "žádný", "Výběr", "Lupa", "Posun výřezu", "Natočení výřezu", "Zvětšení / zmenšení výřezu",
        "Naklopení výřezu do prostoru", "Měření", "Identifikace", "Editace bodu", "Editace čáry",
        "Editace plochy", "Editace textu", "Editace oblouku", "Editace elipsy", "Editace kóty",
        "Editace obrázku", "Editace skupiny", "Tvorba ekvidistanty", "Následování kresby",
        "Konstrukce průniku", "Interpolace", "Přenos atributů", "Geodetické funkce", "Tisk", "Mapový výřez",
        "Grafická transformace", "Zarovnat, rozmístit", "Připojení k uliční síti", "Připojení k adrese",
        "Připojení k silniční síti", "Připojení k světelným zařízením", "Umístění textové popisky", "Video",
        "Testování průniků", "Tvorba podle uliční sítě", "Street View", "Spojení s prvkem",
        "Rozdělení objektu", "Obsah chráničky", "Monitorování aktuální situace",
        "Připojení úseku QXU k uliční síti", "Vyhodnocování kolizí akce", "Vlečný oblouk", "Vlečná křivka",
        "Rozhledový na křižovatce", "Rozhled na sjezdu", "Rozhledový v oblouku", "Výběr plochy",
        "Grafické aplikování databáze", "Tvorba korektní parcely", "Volba souřadnice"};
    // An assertion, not an expectation: with fewer captions than kinds the loop below would read
    // past the end of the array.
    ASSERT_EQ(std::size(captions), size_t(OperatingModeTypeCount));
    for (unsigned i = 0; i < OperatingModeTypeCount; ++i)
        EXPECT_EQ(OperatingModeCaption(TOperatingModeType(i)), u(captions[i])) << i;
    // Ties three names to their numbers, which the loop can't do as it goes by number alone:
    // "Lupa" is entry 2, "Umístění textové popisky" entry 32 and "Volba souřadnice" the last, 51.
    EXPECT_EQ(unsigned(omZoom), 2u);
    EXPECT_EQ(unsigned(omGrfLabel), 32u);
    EXPECT_EQ(unsigned(OmSetLocation), 51u);
    // The first value past the table gives an empty caption instead of an error.
    EXPECT_EQ(OperatingModeCaption(TOperatingModeType(52)), QString());
    EXPECT_EQ(DbActionCaption(dbaGrfEdit), u("Grafická editace"));
    EXPECT_EQ(DbActionName(dbaRdnConnect), u("A_RdnConnect"));
    EXPECT_EQ(DbActionCaption(dbaEditREM), u("Editace připomínek"));
    EXPECT_EQ(DbActionCaption(dbaNone), QString());
    EXPECT_EQ(DbActionCaption(dbaApp1), QString());
}

// Calls the event handlers and edit commands on an empty chain. They must return quietly: no
// drawing, no sound, no mode built, and the queries answer false, empty or none.
TEST_F(MapOMD, WithoutARunningModeEverythingIsNeutral)
{
    TRecordingCanvas canvas;
    // Shift and the right button are both down, so the move below also enters the right-button
    // case, which has rules of its own when a mode is running.
    const TShiftState shift{Qt::ShiftModifier, Qt::RightButton};
    Omd->PointingDeviceMove(Window, {1, 1}, shift);
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Omd->PointingDeviceDown(Window, {1, 1}, b, shift);
        Omd->PointingDeviceUp(Window, {1, 1}, b, shift);
        Omd->PointingDeviceClick(Window, {1, 1}, b, shift);
        Omd->PointingDeviceDblClick(Window, {1, 1}, b, shift);
    }
    Omd->PointingDeviceEnter(Window);
    Omd->PointingDeviceLeave(Window);
    Omd->WindowPaint(Window, canvas);
    Omd->DeleteSelect();
    Omd->CopySelect();
    Omd->CutSelect();
    Omd->Undo();
    Omd->Accept();
    Omd->MakeMouseSnap();
    EXPECT_TRUE(canvas.Empty());
    EXPECT_FALSE(Omd->CanDeleteSelect() || Omd->CanCutSelect() || Omd->CanCopySelect() || Omd->CanPasteSelect() ||
                 Omd->CanUndo() || Omd->CanRedo() || Omd->CanSelectAll() || Omd->CanUnselectAll() ||
                 Omd->CanInvertSelect() || Omd->CanAccept() || Omd->CanClear());
    EXPECT_EQ(Omd->UndoCaption(), QString());
    EXPECT_EQ(Omd->RedoCaption(), QString());
    EXPECT_EQ(Omd->Hint(), QString());
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(Omd->ActiveAction(), dbaNone);
    EXPECT_EQ(Omd->RunningModesStr(), QString());
    EXPECT_TRUE(Omd->SnapOutline().isEmpty());
    // With a running mode, a right button that finds nothing to snap to gives an error beep.
    // Without a mode the same press stays silent.
    EXPECT_TRUE(Sound->Beeps.isEmpty());
    EXPECT_EQ(Made, 0);
}

TEST_F(MapOMD, RegisteringTheSameClassTwiceRaisesAnotherClassReplaces)
{
    // Caught by hand, because EXPECT_THROW checks the type but not the text. FAIL returns from the
    // test, so a registration that passes can't go unnoticed.
    try {
        Register(omZoom, QStringLiteral("TOMZoom"));
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u("Error: mode already registered."));
    }
    // A different class name for the same kind replaces the entry. The new name also ends up in
    // the section the mode loads from, which is how the log shows which factory was used.
    Register(omZoom, QStringLiteral("TOMZoom2"));
    Omd->ModeActivate(omZoom, dbaNone);
    EXPECT_TRUE(TakeLog().contains(u("m1 load OperatingModes\\TOMZoom2")));
}

// The graphic selection's resting rule asks this before it starts a mode.
TEST_F(MapOMD, AModeIsRegisteredOnlyOnceItHasAFactory)
{
    EXPECT_TRUE(Omd->IsModeRegistered(omZoom));
    EXPECT_TRUE(Omd->IsModeRegistered(omIdent));
    EXPECT_FALSE(Omd->IsModeRegistered(omGrfSelect));
    // An empty factory is accepted without an exception, but the kind still counts as not
    // registered, since nothing could be built from it.
    Omd->RegisterMode(omGrfSelect, QStringLiteral("TOMGrfSelect"), TOperatingModeFactory());
    EXPECT_FALSE(Omd->IsModeRegistered(omGrfSelect));
    // Another class name takes the replacing path, and with a real factory the answer changes.
    // Asking has built no mode, as Made is still 0.
    Register(omGrfSelect, QStringLiteral("TOMGrfSelect2"));
    EXPECT_TRUE(Omd->IsModeRegistered(omGrfSelect));
    EXPECT_EQ(Made, 0);
}

// Follows one chain up to two modes and back to none, checking the order of signals together with
// the tools, redraws and cursors that go with them.
TEST_F(MapOMD, StartingAndStoppingSendTheSignalsInOrder)
{
    Omd->ModeActivate(omZoom, dbaNone);
    // The settings are loaded before the start signal, so a mode can rely on them in
    // SignalActivate.
    EXPECT_EQ(TakeLog(), (QStringList{u("m1 load OperatingModes\\TOMZoom"), u("m1 start")}));
    EXPECT_EQ(Gui->Tools, QStringList{u("show 2")});
    Omd->ModeActivate(omIdent, dbaNone);
    // The lower mode is suspended before the new one loads and starts, so two modes are not active
    // at once.
    EXPECT_EQ(TakeLog(), (QStringList{u("m1 suspend"), u("m2 load OperatingModes\\TOMIdent"), u("m2 start")}));
    EXPECT_EQ(Window->ModeRedraws, 2);
    // Only the difference caused by the stop is checked; how many refreshes the two starts made is
    // left open.
    const int refreshes = Gui->ControlRefreshes;

    EXPECT_TRUE(Omd->ModeDeactivate(omIdent));
    // The stopped mode is asked, finished, saved and released before the lower one resumes. Saving
    // comes after "finish", so changes made while finishing are stored too.
    EXPECT_EQ(TakeLog(), (QStringList{u("m2 canfinish"), u("m2 finish"), u("m2 save OperatingModes\\TOMIdent"),
                                      u("m2 released"), u("m1 resume")}));
    EXPECT_EQ(Gui->Tools.last(), u("hide 8"));
    EXPECT_EQ(Window->ModeRedraws, 3);
    EXPECT_EQ(Gui->ControlRefreshes, refreshes + 1);
    // A mode is still running, so the cursors are left alone.
    EXPECT_TRUE(Gui->Windows->Cursors.isEmpty());

    EXPECT_TRUE(Omd->ModeDeactivate(omZoom));
    EXPECT_EQ(TakeLog(), (QStringList{u("m1 canfinish"), u("m1 finish"), u("m1 save OperatingModes\\TOMZoom"),
                                      u("m1 released")}));
    // The last stop gives every window its default cursor back.
    EXPECT_EQ(Gui->Windows->Cursors, QList<int16_t>{0});
    EXPECT_EQ(Omd->ActiveMode(), omNone);
}

// Both mistakes are shown to the user as a message instead of an exception, and the chain stays as
// it was.
TEST_F(MapOMD, UnregisteredKindAndStoppingAKindNotOnTop)
{
    const TMessages messages;
    Omd->ModeActivate(omMoveView, dbaNone);
    // The caption of the kind is put into the message. Nothing else may have happened by then: no
    // mode built, no tools shown, no redraw.
    EXPECT_EQ(messages.Texts, QStringList{u("TMapOMD: Mód není registrován (Posun výřezu).")});
    EXPECT_EQ(Made, 0);
    EXPECT_TRUE(Gui->Tools.isEmpty());
    EXPECT_EQ(Window->ModeRedraws, 0);

    Omd->ModeActivate(omIdent, dbaNone);
    TakeLog();
    // The zoom isn't running here at all. The call answers false, sends the running mode no signal
    // and leaves it on top.
    EXPECT_FALSE(Omd->ModeDeactivate(omZoom));
    EXPECT_EQ(messages.Texts.last(), u("Pokus o deaktivaci neaktivního módu (Lupa)."));
    EXPECT_TRUE(TakeLog().isEmpty());
    EXPECT_EQ(Omd->ActiveMode(), omIdent);
}

// ModesDeactivate works from the top down and gives up at the first refusal. Modes stopped before
// that point are not started again.
TEST_F(MapOMD, AModeThatRefusesToFinishStopsModesDeactivate)
{
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->ModeActivate(omIdent, dbaNone);
    // The top is m2 at this moment; the mode started next becomes m3 and keeps the default, which
    // agrees to finish.
    Top()->Finish = false;
    Omd->ModeActivate(omEditLine, dbaNone);
    TakeLog();
    EXPECT_FALSE(Omd->ModesDeactivate(TOperatingModeTypes{omZoom, omIdent, omEditLine}));
    EXPECT_EQ(Omd->ActiveMode(), omIdent);
    // m3 is stopped completely and m2 resumes before it is asked in its turn. Its refusal ends the
    // walk, so m1 is not asked and has no line here.
    EXPECT_EQ(TakeLog(), (QStringList{u("m3 canfinish"), u("m3 finish"), u("m3 save OperatingModes\\TOMEditLine"),
                                      u("m3 released"), u("m2 resume"), u("m2 canfinish")}));
    // Kinds outside the set are not stopped; nothing to stop is success.
    EXPECT_TRUE(Omd->ModesDeactivate(TOperatingModeTypes{omZoom}));
    EXPECT_EQ(Omd->ActiveMode(), omIdent);
}

// The chain from bottom to top is zoom, line editing, zoom. Having the same kind twice shows which
// of the two each getter picks.
TEST_F(MapOMD, TheGettersOnAThreeModeChain)
{
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->ModeActivate(omEditLine, dbaGrfEdit);
    Omd->ModeActivate(omZoom, dbaTran);
    EXPECT_TRUE(Omd->GetIsFirst(omZoom));
    EXPECT_FALSE(Omd->GetIsFirst(omEditLine));
    EXPECT_TRUE(Omd->GetIsRunning(omEditLine));
    EXPECT_FALSE(Omd->GetIsRunning(omIdent));
    // The upper of two zoom modes answers.
    EXPECT_EQ(Omd->GetRunningMode(omZoom), Omd->RunningActiveMode());
    EXPECT_EQ(Omd->GetActionMode(omZoom), dbaTran);
    EXPECT_EQ(Omd->GetActionMode(omIdent), dbaNone);
    // Next means the mode above, previous the one below. The upper zoom has nothing above it, so
    // this answer comes from the bottom one.
    EXPECT_EQ(Omd->GetNextMode(omZoom), omEditLine);
    EXPECT_EQ(Omd->GetNextMode(omEditLine), omZoom);
    EXPECT_EQ(Omd->GetNextMode(omIdent), omNone);
    EXPECT_EQ(Omd->GetPreviousMode(omEditLine), omZoom);
    // The bottom zoom has nothing below, the upper one has the edit mode.
    EXPECT_EQ(Omd->GetPreviousMode(omZoom), omEditLine);
    const IOperatingModePtr edit = Omd->GetRunningMode(omEditLine);
    EXPECT_EQ(Omd->GetRunningPreviousMode(Omd->RunningActiveMode().get()), edit);
    // Two steps down from the edit mode: the first reaches the bottom zoom, the second leaves the
    // chain and gives null.
    EXPECT_EQ(Omd->GetRunningPreviousMode(Omd->GetRunningPreviousMode(edit.get()).get()), nullptr);
    EXPECT_EQ(Omd->ActiveAction(), dbaTran);
    // A set, so the two zooms count once, while their different actions both appear in the next
    // set.
    EXPECT_TRUE(Omd->RunningModes() == (TOperatingModeTypes{omZoom, omEditLine}));
    EXPECT_TRUE(Omd->RunningActions() == (TDBActions{dbaNone, dbaGrfEdit, dbaTran}));
    // Listed from the bottom up. A mode with an action shows the caption of the action in place of
    // its own: "Lupa" has none, the other two show dbaGrfEdit and dbaTran.
    EXPECT_EQ(Omd->RunningModesStr(), u("Lupa - Grafická editace - Transformace"));
    // The flag is kept per mode. Setting it reaches the top mode and leaves the edit mode below as
    // it was.
    Omd->SetActiveModeShift(true);
    EXPECT_TRUE(Omd->GetActiveModeShift());
    EXPECT_FALSE(edit->GetShift());

    ASSERT_TRUE(Omd->ModeDeactivate(omZoom));
    EXPECT_EQ(Omd->ActiveAction(), dbaGrfEdit);
    EXPECT_EQ(Omd->GetNextMode(omEditLine), omNone);
}

// A part without a caption is dropped together with its separator, so no " - " is left at the
// start, at the end or doubled in the middle.
TEST_F(MapOMD, RunningModesStrSkipsEmptyParts)
{
    Omd->ModeActivate(omIdent, dbaApp3); // an application action without a caption yet
    // The action's empty caption is used as it is; there is no fallback to the caption of the
    // kind, or "Identifikace" would appear.
    EXPECT_EQ(Omd->RunningModesStr(), QString());
    Omd->ModeActivate(omZoom, dbaNone);
    EXPECT_EQ(Omd->RunningModesStr(), u("Lupa"));
    Omd->ModeActivate(omEditLine, dbaApp4);
    Omd->ModeActivate(omIdent, dbaNone);
    // Four modes run, with the parts empty, "Lupa", empty, "Identifikace". Two remain, joined by
    // one separator.
    EXPECT_EQ(Omd->RunningModesStr(), u("Lupa - Identifikace"));
}

// One row of the routing table: what the top mode receives.
struct TRouteCase
{
    // Also becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* Name;
    int Kind; // 0 plain, 1 pops up, 2 snaps on click
    const char* Event;
    // The button of the event. For a move it is the one held down meanwhile, and Qt::NoButton
    // means none.
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Keys;
    // The whole log after the event, so an unexpected extra call fails the row just as a lacking
    // one does.
    QStringList Expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it in its output. Without it a
// failing row would be printed as raw bytes.
void PrintTo(const TRouteCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

// TEST_P needs a fixture that is both a test and a source of parameters; the second base adds
// GetParam to the fixture above.
class MapOMDRouting : public MapOMD, public ::testing::WithParamInterface<TRouteCase>
{
};

// Runs one row: starts two modes, sends a single event through the dispatcher and compares the
// log. An m1 line would mean the event also reached the mode below.
TEST_P(MapOMDRouting, TheTopModeReceives)
{
    const TRouteCase& c = GetParam();
    // Applied to both modes, so a mix-up between the top mode and the one below can't hide behind
    // different abilities.
    Prepare = [&](TRecMode& M) {
        M.Popups = c.Kind == 1;
        if (c.Kind == 2)
            M.Snaps = TSnapTypes{stClick};
    };
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->ModeActivate(omIdent, dbaNone);
    TakeLog();
    // A snap would succeed in every row. Rows whose mode doesn't snap therefore show that the
    // dispatcher asks CanSnap first and not merely that no target was found.
    SnapMgr->Found = true;
    const QString event = QLatin1String(c.Event);
    const TMapCoordF rp(10, 20);
    // The button of the event is also reported as held. Qt::NoButton has to become an empty set of
    // buttons for plain moves.
    const TShiftState shift{c.Keys, c.Button == Qt::NoButton ? Qt::MouseButtons() : Qt::MouseButtons(c.Button)};
    // The names must match those in the table. A word not listed here falls through to the last
    // branch and is sent as a leave.
    if (event == u("move"))
        Omd->PointingDeviceMove(Window, rp, shift);
    else if (event == u("down"))
        Omd->PointingDeviceDown(Window, rp, c.Button, shift);
    else if (event == u("up"))
        Omd->PointingDeviceUp(Window, rp, c.Button, shift);
    else if (event == u("click"))
        Omd->PointingDeviceClick(Window, rp, c.Button, shift);
    else if (event == u("dblclick"))
        Omd->PointingDeviceDblClick(Window, rp, c.Button, shift);
    else if (event == u("enter"))
        Omd->PointingDeviceEnter(Window);
    else
        Omd->PointingDeviceLeave(Window);
    EXPECT_EQ(TakeLog(), c.Expected);
}

// The expected log of rows in which the dispatcher swallows the event.
const QStringList None;

// The right button depends on the mode. A plain mode gets it as a shifted event. One with a popup
// gets nothing until the click, which opens the popup. One that snaps does so on the press, and
// its other right-button events are dropped. The middle button passes for down and up but not for
// clicks. "w2" marks events delivered with the active window instead of the one passed in: right
// clicks, popups, enter and leave. The last argument names the tests after the rows.
INSTANTIATE_TEST_SUITE_P(
    Table, MapOMDRouting,
    ::testing::Values(
        TRouteCase{"MovePlain", 0, "move", Qt::NoButton, {}, {u("m2 move w1")}},
        TRouteCase{"MoveShiftKey", 0, "move", Qt::NoButton, Qt::ShiftModifier, {u("m2 move w1 shift")}},
        TRouteCase{"MoveCtrlIsNoShift", 0, "move", Qt::LeftButton, Qt::ControlModifier, {u("m2 move w1")}},
        TRouteCase{"MoveRightPlain", 0, "move", Qt::RightButton, {}, {u("m2 move w1 shift")}},
        TRouteCase{"MoveRightPopup", 1, "move", Qt::RightButton, {}, None},
        TRouteCase{"MoveRightSnap", 2, "move", Qt::RightButton, {}, None},
        TRouteCase{"DownLeft", 0, "down", Qt::LeftButton, {}, {u("m2 down w1")}},
        TRouteCase{"DownLeftPopup", 1, "down", Qt::LeftButton, Qt::ShiftModifier, {u("m2 down w1 shift")}},
        TRouteCase{"DownMiddle", 0, "down", Qt::MiddleButton, {}, {u("m2 down w1")}},
        TRouteCase{"DownRightPlain", 0, "down", Qt::RightButton, {}, {u("m2 down w1 shift")}},
        TRouteCase{"DownRightPopup", 1, "down", Qt::RightButton, {}, None},
        TRouteCase{"DownRightSnap", 2, "down", Qt::RightButton, {}, {u("m2 snapclick w1")}},
        TRouteCase{"UpLeft", 0, "up", Qt::LeftButton, Qt::ShiftModifier, {u("m2 up w1 shift")}},
        TRouteCase{"UpMiddle", 2, "up", Qt::MiddleButton, {}, {u("m2 up w1")}},
        TRouteCase{"UpRightPlain", 0, "up", Qt::RightButton, {}, {u("m2 up w1 shift")}},
        TRouteCase{"UpRightPopup", 1, "up", Qt::RightButton, {}, None},
        TRouteCase{"UpRightSnap", 2, "up", Qt::RightButton, {}, None},
        TRouteCase{"ClickLeft", 0, "click", Qt::LeftButton, {}, {u("m2 click w1")}},
        TRouteCase{"ClickMiddle", 0, "click", Qt::MiddleButton, {}, None},
        TRouteCase{"ClickRightPlain", 0, "click", Qt::RightButton, {}, {u("m2 click w2 shift")}},
        TRouteCase{"ClickRightPopup", 1, "click", Qt::RightButton, {}, {u("m2 popup w2")}},
        TRouteCase{"ClickRightSnap", 2, "click", Qt::RightButton, {}, None},
        TRouteCase{"DblClickLeft", 1, "dblclick", Qt::LeftButton, {}, {u("m2 dblclick w1")}},
        TRouteCase{"DblClickMiddle", 0, "dblclick", Qt::MiddleButton, {}, None},
        TRouteCase{"DblClickRightPlain", 0, "dblclick", Qt::RightButton, {}, {u("m2 dblclick w2 shift")}},
        TRouteCase{"DblClickRightPopup", 1, "dblclick", Qt::RightButton, {}, None},
        TRouteCase{"DblClickRightSnap", 2, "dblclick", Qt::RightButton, {}, None},
        TRouteCase{"EnterGoesWithActiveWindow", 0, "enter", Qt::NoButton, {}, {u("m2 enter w2")}},
        TRouteCase{"LeaveGoesWithActiveWindow", 0, "leave", Qt::NoButton, {}, {u("m2 leave w2")}}),
    [](const ::testing::TestParamInfo<TRouteCase>& I) { return std::string(I.param.Name); });

// No key is held and the button is the left one, so the "shift" in the log can come only from the
// flag set on the mode.
TEST_F(MapOMD, TheModesStickyShiftShiftsTheLeftButton)
{
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->SetActiveModeShift(true);
    TakeLog();
    Omd->PointingDeviceClick(Window, {1, 1}, Qt::LeftButton, {});
    EXPECT_EQ(TakeLog(), QStringList{u("m1 click w1 shift")});
}

// An Exception thrown by a mode ends in the log and neither reaches the caller nor stops a mode.
// Painting and clicking are both tried, on different modes of one chain.
TEST_F(MapOMD, AnErrorInAHandlerIsLoggedOnceAndTheChainStays)
{
    const LogCapture log;
    Omd->ModeActivate(omZoom, dbaNone);
    Top()->ThrowInPaint = true;
    // Set after the zoom was started, so only the second mode gets a click that throws.
    Prepare = [](TRecMode& M) { M.OnClick = [] { throw Exception(QStringLiteral("click failed")); }; };
    Omd->ModeActivate(omIdent, dbaNone);
    TRecordingCanvas canvas;
    Omd->WindowPaint(Window, canvas);
    Omd->PointingDeviceClick(Window, {1, 1}, Qt::LeftButton, {});
    // One line per failure, with the name of the handler in front of the exception's text.
    EXPECT_EQ(log.Lines(mtErr), (QStringList{u("TMapOMD.PointingDevicePaint: paint failed"),
                                             u("TMapOMD.PointingDeviceClick: click failed")}));
    EXPECT_EQ(Omd->ActiveMode(), omIdent);
    EXPECT_EQ(Omd->RunningModesStr(), u("Lupa - Identifikace"));
    // Errors that are not ours go on.
    Top()->OnClick = [] { throw std::runtime_error("foreign"); };
    EXPECT_THROW(Omd->PointingDeviceClick(Window, {1, 1}, Qt::LeftButton, {}), std::runtime_error);
}

// The handler takes its own mode off the chain. If the dispatcher didn't hold a reference for the
// length of the call, the mode and the callback inside it would be destroyed while still running.
TEST_F(MapOMD, AModeThatStopsItselfInItsClickSurvivesTheCall)
{
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->ModeActivate(omIdent, dbaNone);
    // Weak, because the callback is stored in the mode itself: a shared pointer captured there
    // would keep the mode alive for good.
    std::weak_ptr<TRecMode> ident = Top();
    Top()->OnClick = [this, ident] {
        Omd->ModeDeactivate(omIdent);
        // The mode is still alive while its handler runs.
        EXPECT_FALSE(ident.expired());
        Omd->ModeActivate(omEditLine, dbaNone);
    };
    TakeLog();
    Omd->PointingDeviceClick(Window, {1, 1}, Qt::LeftButton, {});
    // The dispatcher's reference is gone once the click has returned, so nothing keeps the stopped
    // mode.
    EXPECT_TRUE(ident.expired());
    EXPECT_EQ(Omd->RunningModesStr(), u("Lupa - Editace čáry"));
    const QStringList log = TakeLog();
    // Not only released, but last of all: the signals of the new edit mode, started inside the
    // handler, come before it.
    EXPECT_EQ(log.indexOf(u("m2 released")), log.size() - 1);
}

// The new mode has to be built before the running one is touched. Suspending first would leave the
// zoom suspended with nothing above it when the factory throws.
TEST_F(MapOMD, AThrowingConstructorLeavesTheChainAsItWas)
{
    Omd->ModeActivate(omZoom, dbaNone);
    // A different class name, so it replaces the working factory from SetUp instead of raising as
    // a duplicate.
    Omd->RegisterMode(omIdent, QStringLiteral("TOMBroken"),
                      [](TOperatingModeType, TDBAction) -> IOperatingModePtr {
                          throw Exception(QStringLiteral("no memory"));
                      });
    TakeLog();
    // Unlike an unregistered kind, which is reported in a message, the factory's exception reaches
    // the caller.
    EXPECT_THROW(Omd->ModeActivate(omIdent, dbaNone), Exception);
    EXPECT_TRUE(TakeLog().isEmpty()); // the zoom was never suspended
    EXPECT_EQ(Omd->RunningModesStr(), u("Lupa"));
    EXPECT_EQ(Omd->GetPreviousMode(omZoom), omNone);
}

// Modes paint from the bottom up, so the top one draws over the others, and the mark of the active
// point comes after them.
TEST_F(MapOMD, PaintingRunsEveryModeThenMarksTheActivePoint)
{
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->ModeActivate(omIdent, dbaNone);
    TakeLog();
    TRecordingCanvas canvas;
    Omd->WindowPaint(Window, canvas);
    EXPECT_EQ(TakeLog(), (QStringList{u("m1 paint"), u("m2 paint")}));
    EXPECT_TRUE(canvas.Points.isEmpty()); // (0, 0) has no mark

    Top()->Active = TMapCoordF(-1045000, -740000);
    Omd->WindowPaint(Window, canvas);
    // The canvas is the one used before and still had no points, so all three come from this
    // second paint. Stopping here on a wrong count keeps the indexes below valid.
    ASSERT_EQ(canvas.Points.size(), 3);
    // The order matters as later points cover earlier ones: the white star lies under the two blue
    // ones and serves as an edge against dark maps.
    EXPECT_EQ(canvas.Points[0].Color, 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Points[1].Color, 0xFF000080u);
    EXPECT_EQ(canvas.Points[2].Color, 0xFF000080u);
    for (const TDrawnPoint& p : canvas.Points) {
        EXPECT_EQ(p.Type, ptStar);
        EXPECT_EQ(p.Size, ps13);
        EXPECT_TRUE(p.Pos == Top()->Active);
    }
}

// Checks the mark as pixels, which also shows the small offsets between its three stars that the
// colours alone can't.
TEST_F(MapOMD, TheActivePointMarkOnARenderedImage)
{
    const auto cfg = TMapCfgStorage::Create();
    // The size of the mark follows the sensitivity: ps13 at the default, ps19 at this widest
    // setting.
    cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), isMostImprecisse);
    Omd->LoadConfiguration(cfg, QString());
    Omd->ModeActivate(omZoom, dbaNone);
    // One map metre per pixel; the map point (Y, X) falls on pixel
    // (50 - Y, 50 + X), so the active point is pixel (30, 30).
    QImage image(101, 101, QImage::Format_ARGB32);
    // A colour the mark doesn't use, so an untouched pixel can be told from a blue and from a
    // white one.
    image.fill(0xFF00FF00);
    TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
    canvas->Projection()->SetProjection(0.0254, {0, 0}, 1, 0);
    canvas->SetQuality(rqStandard);
    Top()->Active = TMapCoordF(20, -20);
    Omd->WindowPaint(Window, *canvas);
    // The canvas is let go before the pixels are read, so its drawing into the image is over.
    canvas.reset();
    const QRgb blue = 0xFF000080, white = 0xFFFFFFFF, back = 0xFF00FF00;
    EXPECT_EQ(image.pixel(30, 30), blue);
    // ps19: the diagonals reach nine pixels out; the white star one pixel
    // to the right shows only where the blue ones do not cover it.
    EXPECT_EQ(image.pixel(21, 21), blue);
    EXPECT_EQ(image.pixel(39, 39), blue);
    // The second blue star is centred one pixel lower, at (30, 31), so its diagonal ends at (39,
    // 40).
    EXPECT_EQ(image.pixel(39, 40), blue); // the lower blue star
    // The white star is centred at (31, 30) and its upper right arm ends at (40, 21), where
    // neither blue star reaches.
    EXPECT_EQ(image.pixel(40, 21), white);
    // Ten pixels out from the blue centre, one past the end of the arm. The next line checks the
    // same for the white star.
    EXPECT_EQ(image.pixel(20, 20), back);
    EXPECT_EQ(image.pixel(41, 20), back);
}

// Undo, copy and accept reach only the top mode, while refreshing the settings goes to every
// running mode, from the bottom up.
TEST_F(MapOMD, EditCommandsGoToTheTopMode)
{
    Omd->ModeActivate(omZoom, dbaNone);
    Omd->ModeActivate(omIdent, dbaNone);
    TakeLog();
    EXPECT_TRUE(Omd->CanUndo());
    EXPECT_FALSE(Omd->CanRedo());
    EXPECT_EQ(Omd->UndoCaption(), u("m2 undo"));
    Omd->Undo();
    Omd->CopySelect(); // nothing copied: the clipboard stays as it is
    Omd->RefreshCfg();
    EXPECT_EQ(TakeLog(), (QStringList{u("m2 undo"), u("m2 copy"), u("m1 refresh"), u("m2 refresh")}));
    // Accepting also ends the mode: it gets "accept" first and is then stopped, which brings the
    // zoom back to the top.
    Omd->Accept();
    EXPECT_EQ(TakeLog().first(), u("m2 accept"));
    EXPECT_EQ(Omd->ActiveMode(), omZoom);
}

// The clipboard belongs to QGuiApplication, so the test is skipped when the runner has only a core
// application.
TEST_F(MapOMD, PastingGoesThroughTheClipboardAndABadReadShowsItsText)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "no clipboard without a GUI application";
    const TMessages messages;
    Prepare = [](TRecMode& M) { M.Active = TMapCoordF(1, 1); };
    Omd->ModeActivate(omZoom, dbaNone);
    TakeLog();
    // No objects on the clipboard: the mode gets the empty list.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain text"));
    Omd->PasteSelect();
    EXPECT_EQ(TakeLog(), QStringList{u("m1 paste 0")});
    EXPECT_TRUE(messages.Texts.isEmpty());
    // Five objects announced, none there: the reader's error is shown and
    // the mode gets nothing.
    auto* data = new QMimeData;
    // The length is given explicitly, since the data contains zero bytes and a constructor that
    // measures the string would stop at the first one.
    data->setData(TMapObjects::ClipFormat(), QByteArray("\x05\x00\x00\x00", 4));
    // The clipboard takes ownership of the data, so it isn't deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    Omd->PasteSelect();
    EXPECT_TRUE(TakeLog().isEmpty());
    // Guards the index on the next line. The wording belongs to the reader, so only the presence
    // of some text is required.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_FALSE(messages.Texts[0].isEmpty());
}

// Both sources could answer: with a grid of 2 by 2 the point (10, 20) lies on a node. The result
// (11, 21) is the one from the layer search.
TEST_F(MapOMD, TheLayerSnapWinsOverTheGrid)
{
    Prepare = [](TRecMode& M) { M.Snaps = TSnapTypes{stClick}; };
    Omd->ModeActivate(omEditLine, dbaNone);
    Paint->Grid->SetWindowSnap(1, true);
    Paint->Grid->SetWidth(2);
    Paint->Grid->SetHeight(2);
    SnapMgr->Found = true;
    TakeLog();
    Omd->PointingDeviceDown(Window, {10, 20}, Qt::RightButton, {});
    EXPECT_EQ(TakeLog(), QStringList{u("m1 snapclick w1")});
    EXPECT_TRUE(Top()->SnappedAt == TMapCoordF(11, 21));
    // The name in the status text comes from the layer that the search put into its result.
    EXPECT_EQ(Gui->Form.Status, QStringList{u("Příchyt k vrstvě Aplikační soubory")});
    EXPECT_EQ(Sound->Beeps, QList<int>{btSnap});
}

// The layer search finds nothing here, so the outcome depends on the grid alone.
TEST_F(MapOMD, TheGridSnapsWithinTheSensitivitysPixels)
{
    Prepare = [](TRecMode& M) { M.Snaps = TSnapTypes{stClick}; };
    Omd->ModeActivate(omEditLine, dbaNone);
    Paint->Grid->SetWidth(100);
    Paint->Grid->SetHeight(100);
    // Distances are given in pixels of the window, so the limits are tested at the same place
    // whatever its scale is.
    const double px = Window->GetProjection()->OnePixelSize();
    // Both coordinates are multiples of 100, the spacing of the grid, so this is exactly a node.
    const TMapCoordF node(-1045000, -740000);
    // Grid off for the window: nothing but the error beep.
    Omd->PointingDeviceDown(Window, node, Qt::RightButton, {});
    EXPECT_EQ(Sound->Beeps, QList<int>{btError});
    Paint->Grid->SetWindowSnap(1, true);
    TakeLog();
    // Exactly on a node: always.
    Omd->PointingDeviceDown(Window, node, Qt::RightButton, {});
    EXPECT_EQ(TakeLog(), QStringList{u("m1 snapgrid w1")});
    EXPECT_TRUE(Top()->SnappedAt == node);
    EXPECT_EQ(Gui->Form.Status, QStringList{u("Příchyt k mřížce")});
    // Normal sensitivity: within 5 pixels, not at 6.
    Omd->PointingDeviceDown(Window, TMapCoordF(node.Y, node.X + 4.5 * px), Qt::RightButton, {});
    EXPECT_EQ(TakeLog(), QStringList{u("m1 snapgrid w1")});
    Omd->PointingDeviceDown(Window, TMapCoordF(node.Y, node.X + 6 * px), Qt::RightButton, {});
    EXPECT_TRUE(TakeLog().isEmpty());
    // Two errors only, from the press with the grid off and the one 6 pixels away. The two grid
    // snaps between them added no sound, unlike a snap to a layer.
    EXPECT_EQ(Sound->Beeps, (QList<int>{btError, btError}));
    // The widest sensitivity: 15 pixels.
    const auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), isMostImprecisse);
    // The new limit holds for the mode that is already running; it needn't be started again.
    Omd->LoadConfiguration(cfg, QString());
    Omd->PointingDeviceDown(Window, TMapCoordF(node.Y, node.X + 14 * px), Qt::RightButton, {});
    EXPECT_EQ(TakeLog(), QStringList{u("m1 snapgrid w1")});
    // At 14 pixels the point is within the wider limit, so no third error beep is added.
    EXPECT_EQ(Sound->Beeps.size(), 2);
}

// MakeMouseSnap starts from the mode's active point and uses the active window. It works though
// this mode lists no snap types, which a right-button snap needs.
TEST_F(MapOMD, MakeMouseSnapOffersNoOutlineWhileItRunsAndRestoresTheCursor)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        GTEST_SKIP() << "no cursor without a GUI application";
    Prepare = [](TRecMode& M) { M.Active = TMapCoordF(5, 5); };
    Omd->ModeActivate(omEditLine, dbaNone);
    EXPECT_EQ(Omd->SnapOutline().size(), 1);
    SnapMgr->Found = true;
    TakeLog();
    Omd->MakeMouseSnap();
    EXPECT_EQ(TakeLog(), QStringList{u("m1 snapclick w2")});
    EXPECT_TRUE(Top()->SnappedAt == TMapCoordF(6, 6));
    // Offering the outline during this search would let the mode snap to its own active point, so
    // the dispatcher returns none for that time.
    EXPECT_EQ(Top()->OutlinesAtSnap, 0);
    // A snap by the right button offers the outline.
    Top()->Snaps = TSnapTypes{stClick};
    Omd->PointingDeviceDown(Window, {5, 5}, Qt::RightButton, {});
    EXPECT_EQ(Top()->OutlinesAtSnap, 1);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SnapMgr->Throw = true;
    // The exception reaches the caller, so the cursor and the outline must be restored on the way
    // out too. The checks that follow fail if this is done only after a normal return.
    EXPECT_THROW(Omd->MakeMouseSnap(), Exception);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Omd->SnapOutline().size(), 1);
}

// Covers the values without any stored keys, the way through save and load, and a stored
// sensitivity that is out of range.
TEST_F(MapOMD, ConfigurationDefaultsRoundTripAndABadSensitivity)
{
    EXPECT_EQ(Omd->Sensitivity(), isNormal);
    EXPECT_TRUE(Omd->GetTrim());
    const auto empty = TMapCfgStorage::Create();
    Omd->LoadConfiguration(empty, QString());
    EXPECT_EQ(Omd->Sensitivity(), isNormal);
    EXPECT_TRUE(Omd->GetTrim());
    EXPECT_TRUE(Omd->GetWindowHint() == TWindowHintCfg());
    EXPECT_EQ(Omd->GetWindowHint().FontName, u("Tahoma"));
    EXPECT_TRUE(Omd->GetGestureUse(0) && Omd->GetGestureUse(1) && Omd->GetGestureUse(2));
    // There are three gestures, 0 to 2. An index past them answers false instead of reading beyond
    // them.
    EXPECT_FALSE(Omd->GetGestureUse(3));

    TWindowHintCfg hint;
    hint.UseInIdent = false;
    hint.FontName = u("Arial");
    hint.FontSize = 14;
    hint.MaxWidth = 250;
    hint.SlideShowInterval = 2.5;
    Omd->SetWindowHint(hint);
    const auto cfg = TMapCfgStorage::Create();
    cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), isImprecise);
    cfg->WriteBoolean(QStringLiteral("Modes"), QStringLiteral("Trim"), false);
    cfg->WriteBoolean(QStringLiteral("Modes\\Gestures"), QStringLiteral("GestureUse1"), false);
    TMapOMD other;
    other.LoadConfiguration(cfg, QString());
    // Set after loading, as loading reads the hint as well and would overwrite it.
    other.SetWindowHint(hint);
    // A fresh storage, so what the third dispatcher loads can come only from what the second one
    // saved, not from the keys written by hand above.
    const auto saved = TMapCfgStorage::Create();
    other.SaveConfiguration(saved, QString());
    TMapOMD back;
    back.LoadConfiguration(saved, QString());
    EXPECT_EQ(back.Sensitivity(), isImprecise);
    EXPECT_FALSE(back.GetTrim());
    EXPECT_TRUE(back.GetWindowHint() == hint);
    EXPECT_TRUE(back.GetGestureUse(0));
    EXPECT_FALSE(back.GetGestureUse(1));
    // The default of 0 differs from the expected 2.5, so the check passes only if the key was
    // really stored under this section.
    EXPECT_EQ(saved->ReadFloat(QStringLiteral("Modes\\WindowHint"), QStringLiteral("SlideShowInterval"), 0), 2.5);

    const LogCapture log;
    // The settings page offers five choices with the default 2, so 9 is no valid one. The
    // dispatcher had isImprecise before; it falls back to normal instead of keeping that, and logs
    // one warning.
    cfg->WriteByte(QStringLiteral("Modes"), QStringLiteral("Sensitivity"), 9);
    back.LoadConfiguration(cfg, QString());
    EXPECT_EQ(back.Sensitivity(), isNormal);
    EXPECT_EQ(log.Lines(mtWrn).size(), 1);
}

// The saved fixture holds what the dispatcher wrote and registered when its
// keys were still written out by hand in load and save; every value in it is
// away from its default.
TEST_F(MapOMD, LoadsSavesAndRegistersItsKeysAsTheSavedFixture)
{
    QFile fixture(QStringLiteral(":/omd/omd-sections.txt"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray saved = fixture.readAll();
    const auto cfg = TMapCfgStorage::Create();
    // The fixture text is turned into sections and loaded, and the result is saved, registered and
    // compared byte for byte. A key lost in either direction would come out changed or absent.
    cfg->SetStrings(FixtureSections(QString::fromUtf8(saved)));
    TMapOMD omd;
    omd.LoadConfiguration(cfg, QString());
    EXPECT_EQ(StoredAndRegistered(omd, QString(), QString()).toUtf8(), saved);
}

// Registers the settings pages and compares their places, titles and controls. A renamed key or a
// changed default would show here as a different line.
TEST_F(MapOMD, TheThreePages)
{
    const auto reg = std::make_shared<TCfgRegRecorder>();
    // Neither "x" nor "y" appears in the frames below: the pages have fixed sections and titles of
    // their own.
    Omd->RegisterConfiguration(reg, QStringLiteral("x"), QStringLiteral("y"));
    // Stops the test on a wrong count, as the frames are indexed from 0 to 2 below.
    ASSERT_EQ(reg->GetRegFrames().size(), 3);
    const TRegisterFrames frames = reg->GetRegFrames();
    EXPECT_EQ(frames[0].Section, u("Modes"));
    EXPECT_EQ(frames[0].Description, u("Režimy"));
    EXPECT_EQ(frames[0].Caption, u("Režimy"));
    EXPECT_EQ(frames[1].Section, u("Modes\\WindowHint"));
    EXPECT_EQ(frames[1].Description, u("Režimy\\Rychlá nápověda"));
    EXPECT_EQ(frames[1].Caption, u("Rychlá nápověda mapového okna"));
    EXPECT_EQ(frames[2].Section, u("Modes\\Gestures"));
    EXPECT_EQ(frames[2].Description, u("Režimy\\Gesta"));
    EXPECT_EQ(frames[2].Caption, u("Gesta dotytkového zařízení"));
    // A line gives the control and its position, the key, the label and the hint, then what
    // belongs to the type of control, with the default last. Here the 2 counts from zero and
    // selects "normální".
    EXPECT_EQ(RecordPage(frames[0]),
              (QStringList{u("Radio 0,0 | Sensitivity | Citlivost | Citlivost ukazovátka (myš, dotykové zažízení) v "
                             "režimech | velmi přesná/přesná/normální/široká/nejširší | 2"),
                           u("Check 1,0 | Trim | Automaticky přichytit | Automatické přichytávání k výchozím "
                             "hodnotám v režimech | true")}));
    // The ranges hold the values of the round trip above: 14 lies in 4..20, 250 in 100..1000 and
    // 2.5 in 1..60.
    EXPECT_EQ(RecordPage(frames[1]),
              (QStringList{u("Check 0,0 | UseInSelect | Použít v režimu výběru |  | true"),
                           u("Check 1,0 | UseInIdent | Použít v režimu identifikace |  | true"),
                           u("FontName 2,0 | FontName | Font |  | Tahoma"),
                           u("Numeric 3,0 | FontSize | Velikost |  | 4..20 | step 1 | w60 | [px] | 10"),
                           u("Check 5,0 | ShowPicture | Zobrazit obrázky |  | true"),
                           u("Numeric 6,0 | MaxWidth | Max velikost |  | 100..1000 | step 10 | w80 | [px] | 400"),
                           u("Check 7,0 | SlideShow | Automaticky načítat další obrázky |  | true"),
                           u("Float 8,0 | SlideShowInterval | Interval načítání |  | 1..60 | step 1 | 1 dec | w80 | "
                             "[s] | 3")}));
    // The number at the end of each key is the index that GetGestureUse takes.
    EXPECT_EQ(RecordPage(frames[2]), (QStringList{u("Check 0,0 | GestureUse0 | tažení |  | true"),
                                                  u("Check 1,0 | GestureUse1 | zvětšování |  | true"),
                                                  u("Check 2,0 | GestureUse2 | natáčení |  | true")}));
}

} // namespace

} // namespace mapomdtest
