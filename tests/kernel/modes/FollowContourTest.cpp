// The follow-contour mode as the program runs it: the real snapping manager
// with a fixture of outlines in the active window (a square of four lines
// with a tail at one corner), over the real line and area edit modes (see
// EditLineWorld.h) and the measuring mode; its tool bar in the GUI registry.
#include "EditLineWorld.h"

#include "kernel/base/Geometry.h"
#include "kernel/display/SnapMgr.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/app/MapKernelActions.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/modes/OmFollowContour.h"
#include "kernel/modes/TbFollowContour.h"

#include <QAction>
#include <QImage>

#include <gtest/gtest.h>

namespace followcontourtest {

using namespace editlineworld;

QString u(const char* Text) { return QString::fromUtf8(Text); }

// The snapping manager takes its outlines in integer coordinates, so both ends are converted here.
TDynCoordIArray Segment(const TMapCoordF& A, const TMapCoordF& B) { return {CoordFToI(A), CoordFToI(B)}; }

// Compares each axis on its own with a tolerance of 1e-6, tight enough to tell a rounded
// coordinate from one that is 0.0004 off.
bool Near(const TMapCoordF& A, const TMapCoordF& B) { return std::abs(A.Y - B.Y) < 1e-6 && std::abs(A.X - B.X) < 1e-6; }

// Adds the area edit mode, the follow mode and a snapping manager holding five segments to the
// line editing world. Its tests click beside a segment and examine the line that the mode
// collects.
class Follow : public LineMode
{
public:
    void SetUp() override
    {
        LineMode::SetUp();
        // The creator has to be registered before it can be run by name; running it with the
        // "Mode" parameter makes the mode known so that the dispatcher can activate it.
        RegisterEditAreaModeClass();
        QVariantMap area{{QStringLiteral("Mode"), int(omEditArea)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMEditArea"), area, QStringLiteral("test")));
        RegisterFollowContourModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omFollowContour)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOMFollowContour"), params, QStringLiteral("test")));
        Map->SetSnap(Snap);
        const TWinID id = Win()->GetWinID();
        // Incremented before use, so the five objects get the numbers 1 to 5 and no two outlines
        // share an identity.
        int number = 0;
        const auto add = [&](const TMapCoordF& A, const TMapCoordF& B) {
            Snap->ObjectAdd(id, TSnapInfo{ltNone, QStringLiteral("Lines"), TGrfIdt::Make(2, 1, 0, ++number), A});
            Snap->OutlineAdd(id, Segment(A, B), false);
        };
        // The four sides close a ring, and the tail leaves it at C44. Three segments meet there,
        // so a walk arriving along one has two ways on; at the other corners only one way leads
        // on.
        add(C00, C40);
        add(C40, C44);
        add(C44, C04);
        add(C04, C00);
        add(C44, Tail);
    }
    void TearDown() override
    {
        // Takes the manager away from the map and clears the two creators registered in SetUp
        // before the base world is dismantled.
        Map->SetSnap(nullptr);
        RegisterClassCreator(QStringLiteral("TOMFollowContour"), nullptr);
        RegisterClassCreator(QStringLiteral("TOMEditArea"), nullptr);
        LineMode::TearDown();
    }
    // Returns null if the dispatcher has no such mode running. The follow mode takes over the line
    // of the mode below when it starts, so a test has to call LineWith() first.
    std::shared_ptr<TOMFollowContour> StartFollow(bool GoFar)
    {
        Omd->ModeActivate(omFollowContour, dbaNone);
        auto f = std::dynamic_pointer_cast<TOMFollowContour>(Omd->GetRunningMode(omFollowContour));
        if (f)
            f->SetGoFar(GoFar);
        return f;
    }
    // The square's corners (Y, X) and the tail's end.
    static inline const TMapCoordF C00{1000, 2000}, C40{1040, 2000}, C44{1040, 2040}, C04{1000, 2040},
        Tail{1060, 2060};
    std::shared_ptr<TSnapMgr> Snap = std::make_shared<TSnapMgr>();
};

// Writes the points with three decimals, both for failure traces and to compare a whole line
// before and after a call.
QString Show(const TDynCoordFArray& Line)
{
    QStringList r;
    for (const TMapCoordF& p : Line)
        r << QStringLiteral("(%1 %2)").arg(p.Y, 0, 'f', 3).arg(p.X, 0, 'f', 3);
    return r.join(QLatin1Char(' '));
}

TEST_F(Follow, FarFromInsideTheFigureWalksItsBoundaryOnce)
{
    LineWith({});
    const auto f = StartFollow(true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetLineCount(), 0);
    // The point lies 2 m from the side between C00 and C40 and at least 20 m from the other sides,
    // so the outline picked is unambiguous.
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    const TDynCoordFArray line = f->Line();
    SCOPED_TRACE(Show(line).toStdString());
    // Four corners and the return to the starting point make at least five points.
    ASSERT_GE(line.size(), 5);
    // Every point on the square, never out along the tail.
    for (const TMapCoordF& p : line) {
        // The tail's end (1060, 2060) lies 20 m beyond the square on both axes and fails all four
        // comparisons.
        const bool onSquare = std::abs(p.Y - 1000) < 1e-6 || std::abs(p.Y - 1040) < 1e-6 ||
                              std::abs(p.X - 2000) < 1e-6 || std::abs(p.X - 2040) < 1e-6;
        EXPECT_TRUE(onSquare);
        EXPECT_FALSE(Near(p, Tail));
    }
    // All four corners, and the walk came back to where it started.
    for (const TMapCoordF& c : {C00, C40, C44, C04})
        EXPECT_TRUE(std::any_of(line.begin(), line.end(), [&](const TMapCoordF& p) { return Near(p, c); }));
    EXPECT_EQ(f->UndoCaption(), u("zahájit následování"));
    // The ring is closed, so no candidate is left to choose.
    EXPECT_EQ(f->GetSolCount(), 0);
}

TEST_F(Follow, StepByStepStopsAtTheJunctionWithItsCandidates)
{
    LineWith({});
    const auto f = StartFollow(false);
    ASSERT_NE(f, nullptr);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    SCOPED_TRACE(Show(f->Line()).toStdString());
    ASSERT_GE(f->GetLineCount(), 2);
    // The walk stops at the corner with the tail: two ways on.
    ASSERT_EQ(f->GetSolCount(), 2);
    // Whichever way round the walk goes, C44 is the only corner with a choice and therefore the
    // place where it stops.
    EXPECT_TRUE(Near(f->Line().last(), C44));
    EXPECT_EQ(f->GetSolIndex(), 0);
    EXPECT_EQ(f->PaintHint(), u("následovat 1 linii ze 2 (shift - nová výchozí linie)"));
    // Pointing towards the tail selects the branch to it.
    const int toTail = Near(f->Solutions()[0].P2, Tail) ? 0 : 1;
    // The point is the middle of the tail, between (1040, 2040) and (1060, 2060).
    f->PointingDeviceMove(Win(), {1050, 2050}, false);
    EXPECT_EQ(f->GetSolIndex(), toTail);
    f->Left();
    EXPECT_EQ(f->GetSolIndex(), 0);
    // A second call at the first candidate stays at 0; the selection does not wrap round. Right()
    // stops in the same way at 1, the last of two.
    f->Left();
    EXPECT_EQ(f->GetSolIndex(), 0);
    f->Right();
    EXPECT_EQ(f->GetSolIndex(), 1);
    f->Right();
    EXPECT_EQ(f->GetSolIndex(), 1);
    // Going on along the tail ends in its dead end.
    while (f->GetSolIndex() != toTail)
        f->Left();
    const int before = f->GetLineCount();
    f->Go();
    EXPECT_EQ(f->UndoCaption(), u("následuj linii"));
    EXPECT_TRUE(Near(f->Line().last(), Tail));
    // The tail is a single segment, so the step adds just its end point.
    EXPECT_EQ(f->GetLineCount(), before + 1);
    // Undo recomputes the candidates and keeps the index.
    f->Right();
    f->Undo();
    EXPECT_EQ(f->GetSolCount(), 2);
    EXPECT_TRUE(Near(f->Line().last(), C44));
}

TEST_F(Follow, AKeptIndexThatNamesNoCandidateDoesNothing)
{
    // The line mode's line runs along the square's side towards its corner
    // C04, from where one way leads on.
    LineWith({TDynCoordFArray{{1000, 2020}, {1000, 2030}}});
    const auto f = StartFollow(false);
    // The two points of the edited line are already there before the first click.
    ASSERT_EQ(f->GetLineCount(), 2);
    // The last argument is true to begin a new starting line; with false, the click would go on
    // from the line taken over.
    f->PointingDeviceDown(Win(), {1020, 2002}, true);
    ASSERT_EQ(f->GetSolCount(), 2);
    f->Right();
    ASSERT_EQ(f->GetSolIndex(), 1);
    // Back to the line taken over: one candidate, the index kept past it.
    f->Undo();
    ASSERT_EQ(f->GetSolCount(), 1);
    // With one candidate the valid index is 0, so 1 points past the list. Go() and the plain click
    // below must check this before reading the candidate.
    ASSERT_EQ(f->GetSolIndex(), 1);
    const QString line = Show(f->Line());
    f->Go();
    f->PointingDeviceDown(Win(), {1030, 2030}, false);
    EXPECT_EQ(Show(f->Line()), line);
    // Nothing was recorded: the step undone is still there to redo.
    EXPECT_EQ(f->RedoCaption(), u("zahájit následování"));
}

TEST_F(Follow, AClickWithNoOutlineNearBeepsAndChangesNothing)
{
    // An empty manager replaces the one filled in SetUp, so the same click that works in the other
    // tests finds no outline.
    Map->SetSnap(std::make_shared<TSnapMgr>());
    LineWith({});
    const auto f = StartFollow(true);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    EXPECT_EQ(f->GetLineCount(), 0);
    EXPECT_EQ(Sound->Beeps.count(btError), 1);
    EXPECT_FALSE(f->CanUndo());
}

TEST_F(Follow, DeletingTheLastLineOfTwoPointsEmptiesIt)
{
    LineWith({});
    const auto f = StartFollow(false);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    // Shortens the line to its last segment. The next deletion has to remove both points, since
    // one point alone is no line.
    while (f->GetLineCount() > 2)
        f->DeleteLastLine();
    f->DeleteLastLine();
    EXPECT_EQ(f->GetLineCount(), 0);
    // The line is already empty here, and the caption is still expected to be that of Clear().
    f->Clear();
    EXPECT_EQ(f->UndoCaption(), u("vymazat celou čáru"));
}

TEST_F(Follow, TheLineGoesBackToTheLineModeRoundedAndWithoutRepeats)
{
    // Two equal points, each 0.0004 off the whole metre. They have to come back as one point at
    // (1000, 2000), and Near() would reject the 0.0004 if it were not rounded away.
    const auto line = LineWith({TDynCoordFArray{{1000.0004, 2000}, {1000.0004, 2000}}});
    ASSERT_NE(line, nullptr);
    const auto f = StartFollow(false);
    ASSERT_NE(f, nullptr);
    // The line mode's line is taken over.
    ASSERT_EQ(f->GetLineCount(), 2);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    const int followed = f->GetLineCount();
    // The line is handed to the mode below when the follow mode ends, so the result can be read
    // only after this call.
    Omd->ModeDeactivate(omFollowContour);
    const TLines elements = Line(line)->GetElements();
    ASSERT_FALSE(elements.isEmpty());
    const TDynCoordFArray back = elements.last();
    // At least the repeated first point is gone, so fewer points come back than were followed.
    EXPECT_LT(back.size(), followed);
    for (int i = 0; i + 1 < back.size(); ++i)
        EXPECT_FALSE(Near(back[i], back[i + 1]));
    EXPECT_TRUE(Near(back.first(), {1000, 2000}));
}

TEST_F(Follow, TheAreaModeGetsTheRingWithoutItsClosingRepeat)
{
    Omd->ModeActivate(omEditArea, dbaCreate);
    const auto area = Omd->GetRunningMode(omEditArea);
    ASSERT_NE(area, nullptr);
    const auto f = StartFollow(true);
    ASSERT_NE(f, nullptr);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    const TDynCoordFArray walked = f->Line();
    ASSERT_GE(walked.size(), 5);
    Omd->ModeDeactivate(omFollowContour);
    const auto elements = std::dynamic_pointer_cast<IOMEditElements>(area);
    ASSERT_NE(elements, nullptr);
    // The ring is read from the area mode itself, after the hand-over. The walk had at least five
    // points with its closing repeat; without it at least four remain.
    const TDynCoordFArray ring = elements->GetFollowContour();
    SCOPED_TRACE(Show(ring).toStdString());
    ASSERT_GE(ring.size(), 4);
    EXPECT_FALSE(Near(ring.first(), ring.last()));
    for (int i = 0; i + 1 < ring.size(); ++i)
        EXPECT_FALSE(Near(ring[i], ring[i + 1]));
    // The hand-over is a step in the area mode's own history, so the user can undo it there.
    EXPECT_EQ(area->UndoCaption(), u("následovat linii"));
}

TEST_F(Follow, OverAnotherModeNothingIsTakenOrHandedBack)
{
    Omd->ModeActivate(omZoom, dbaNone);
    const auto f = StartFollow(true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetLineCount(), 0);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    EXPECT_GT(f->GetLineCount(), 0);
    // The walk holds points, but the zoom mode cannot receive a line; ending the follow mode must
    // succeed all the same.
    EXPECT_TRUE(Omd->ModeDeactivate(omFollowContour));
}

TEST_F(Follow, TheReducedDrawingWarningShowsOnceAndNeverAgainWhenSwitchedOff)
{
    QStringList shown;
    // Plays the check box of the message. The presenter captures it by reference, so changing it
    // later in the test changes the next answer.
    bool tick = false;
    const TMessagePresenterScope messages([&](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int,
                                              bool, bool, bool& Checked) {
        shown << Msg;
        Checked = tick;
        return true;
    });
    LineWith({});
    const auto f = StartFollow(false);
    const TWinID id = Win()->GetWinID();
    // The flag belongs to one window and is set by hand here to make the follow believe that the
    // outlines are simplified.
    Snap->SetOutlineReduced(id, true);
    f->PointingDeviceDown(Win(), {1020, 2002}, true);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(u("Následovaná linie nebude obsahovat všechny detaily.")));
    // The follow that warned also cleared the flag, so each warning below needs it set again.
    EXPECT_FALSE(Snap->GetOutlineReduced(id));
    // Not reduced any more: no warning for the next follow.
    f->Go();
    EXPECT_EQ(shown.size(), 1);
    // Reduced again, and this time the user switches the warning off.
    tick = true;
    Snap->SetOutlineReduced(id, true);
    f->PointingDeviceDown(Win(), {1020, 2002}, true);
    // The tick takes effect only after this message has been shown, so the count still rises from
    // 1 to 2.
    EXPECT_EQ(shown.size(), 2);
    Snap->SetOutlineReduced(id, true);
    // The flag is set once more, so only the tick given before can be what keeps the message away.
    f->PointingDeviceDown(Win(), {1020, 2002}, true);
    EXPECT_EQ(shown.size(), 2);
}

// A progress display that records its caption and interrupts the run at
// its second step, as the user's button would.
class TInterruptingDialog : public IProgressDialog
{
public:
    // The list is not owned. It belongs to the presenter, so it can still be read after the dialog
    // is gone.
    explicit TInterruptingDialog(QStringList* Captions) : FCaptions(Captions) {}
    void ProgressInit(TProgressMode, int, const QString& Caption, const QString& TerminateMsg) override
    {
        *FCaptions << Caption << TerminateMsg;
    }
    void ProgressDone() override { *FCaptions << QStringLiteral("done"); }
    void ProgressMessage(const QString&) override {}
    bool ProgressMessagesExists() const override { return false; }
    void ProgressMessagesClear() override {}
    void ProgressIncrement(int) override
    {
        // Testing for equality interrupts the run once, at the second step; further steps would
        // not ask again.
        if (++FSteps == 2)
            ::ProgressInterrupt();
    }
    void ProgressSetTo(int) override {}
    void ProgressUpdate() override {}

private:
    QStringList* FCaptions;
    int FSteps = 0;
};

class TInterruptingPresenter : public TProgressPresenter
{
public:
    // Each dialog writes into the presenter's one list, so the entries of successive runs would
    // follow one another.
    std::unique_ptr<IProgressDialog> CreateDialog() override
    {
        return std::make_unique<TInterruptingDialog>(&Captions);
    }
    QStringList Captions;
};

TEST_F(Follow, AnInterruptedWalkKeepsThePointsSoFar)
{
    // Answers yes to the question whether the run should really be interrupted; a no would let the
    // walk go on.
    const TMessagePresenterScope yes([](TAniDialogType, TMsgAlign, const QString&, const QString&, int, bool, bool,
                                        bool&) { return true; });
    auto presenter = std::make_shared<TInterruptingPresenter>();
    const TProgressPresenterScope scope(presenter);
    LineWith({});
    const auto f = StartFollow(true);
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    SCOPED_TRACE(Show(f->Line()).toStdString());
    // Two entries come from the start of the progress, the caption and the question, and at least
    // one from its end.
    ASSERT_GE(presenter->Captions.size(), 3);
    // The count of five is the four sides and the tail.
    EXPECT_EQ(presenter->Captions[0], u("Vyhledávám linii mezi 5 úsečkami"));
    EXPECT_EQ(presenter->Captions[1], u("Chcete skutečně přerušit průběh?"));
    EXPECT_EQ(presenter->Captions.last(), QStringLiteral("done"));
    // An interrupted run has to close its progress level too, or later runs would count as nested.
    EXPECT_EQ(ProgressDepth(), 0);
    // Two steps of the walk: the start and the corners reached so far.
    EXPECT_GE(f->GetLineCount(), 2);
    // Five points would be the full way round, so fewer prove that the walk was cut short.
    EXPECT_LT(f->GetLineCount(), 5);
    EXPECT_EQ(f->UndoCaption(), u("zahájit následování"));
}

TEST_F(Follow, GoFarIsKeptInTheModesSection)
{
    const auto f = StartFollow(false);
    const auto cfg = TMapCfgStorage::Create();
    f->SaveConfiguration(cfg, QStringLiteral("OperatingModes\\TOMFollowContour"));
    // Read with the default true, so false can only come from the value that was saved.
    EXPECT_FALSE(cfg->ReadBoolean(QStringLiteral("OperatingModes\\TOMFollowContour"), QStringLiteral("GoFar"), true));
    f->SetGoFar(true);
    f->LoadConfiguration(cfg, QStringLiteral("OperatingModes\\TOMFollowContour"));
    EXPECT_FALSE(f->GetGoFar());
    // The storage is empty and the flag was false just before, so true here is the default that
    // loading falls back to.
    f->LoadConfiguration(TMapCfgStorage::Create(), QStringLiteral("S"));
    EXPECT_TRUE(f->GetGoFar());
}

TEST_F(Follow, PaintsTheLineAndTheCandidatesAndNamesThem)
{
    LineWith({});
    const auto f = StartFollow(false);
    EXPECT_EQ(f->PaintHint(), u("vybrat výchozí linii (klikněte vlevo od směru následování)"));
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    ASSERT_EQ(f->GetSolCount(), 2);
    const IMapProjectionPtr pr = Win()->GetProjection();
    // Each call paints into a new grey image, so the suspended drawing below is not laid over the
    // first one. The canvas gets the window's projection so that its pixels match those computed
    // with pr.
    const auto paint = [&] {
        QImage image(pr->ClientWidth(), pr->ClientHeight(), QImage::Format_ARGB32);
        image.fill(0xFF404040);
        karbo::test::TImageWindowCanvas canvas(&image);
        canvas.Projection()->SetProjection(*pr);
        f->WindowPaint(Win(), canvas);
        return image;
    };
    const QImage image = paint();
    EXPECT_EQ(f->Hint(), u("následovat 1 linii ze 2 (shift - nová výchozí linie)"));
    const auto colourAt = [&](const QImage& I, const TMapCoordF& P) {
        const TPointF p = pr->TransformR2WF(P);
        return QColor::fromRgba(I.pixel(int(std::lround(p.X)), int(std::lround(p.Y))));
    };
    // The two candidates from the corner: the selected one yellow, the
    // other white.
    const TAbscissa selected = f->Solutions()[0], other = f->Solutions()[1];
    // Sampled at 30 % of the length, away from the corner where the two candidates meet and their
    // colours would mix. On the tail this is the point (1046, 2046).
    const QColor s = colourAt(image, InterpolateCoord(selected.P1, selected.P2, 0.3));
    // The thinner white line covers no pixel whole: its brightest one.
    QColor o = colourAt(image, InterpolateCoord(other.P1, other.P2, 0.3));
    {
        const TPointF p = pr->TransformR2WF(InterpolateCoord(other.P1, other.P2, 0.3));
        // Looks at the 3 × 3 pixels about the computed point and keeps the lightest, since the
        // thin pen may fall between pixel centres.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = QColor::fromRgba(image.pixel(int(std::lround(p.X)) + dx, int(std::lround(p.Y)) + dy));
                if (c.lightness() > o.lightness())
                    o = c;
            }
    }
    EXPECT_TRUE(s.red() > 200 && s.green() > 200 && s.blue() < 100) << s.name().toStdString();
    // White, blended with the grey where the thin pen covers part of a pixel.
    EXPECT_TRUE(o.red() == o.green() && o.green() == o.blue() && o.red() > 0x80) << o.name().toStdString();
    // Suspended: the same colours at alpha 0x50 over the grey.
    Omd->ModeActivate(omZoom, dbaNone);
    EXPECT_FALSE(f->Active());
    const QColor faint = colourAt(paint(), InterpolateCoord(selected.P1, selected.P2, 0.3));
    // Alpha 0x50 is 80 of 255: a red of 255 over the grey's 64 gives about 64 + 191 * 80 / 255 =
    // 124, which lies between the two limits.
    EXPECT_LT(faint.red(), 200);
    EXPECT_GT(faint.red(), 0x40);
}

// ---- the tool bar ----------------------------------------------------------------------------

class FollowBar : public Follow
{
public:
    void SetUp() override
    {
        Follow::SetUp();
        // A plain base mode under this type is enough, because the bar's enabled state depends on
        // which mode is active and not on what that mode does.
        Omd->RegisterMode(omGeodetic, QStringLiteral("TGeodeticDouble"), [](TOperatingModeType M, TDBAction A) {
            return TOperatingMode::Create<TOperatingMode>(M, A);
        });
        Main = std::make_unique<TMapMainForm>();
        AppGui = std::make_shared<TMapGUI>(Main.get());
        // The registry shares the fixture's windows, so switching HasActive off in a test is seen
        // by the bar.
        AppGui->SetMapWindows(Gui->Windows);
        Map->SetGUI(AppGui);
        Commands = AppGui->RegisterActionModule<TMapKernelActions>();
        Bar = AppGui->RegisterToolBar<TTbFollowContour>();
        AppGui->LoadConfiguration(TMapCfgStorage::Create());
        AppGui->Activate();
        Idle();
    }
    void TearDown() override
    {
        // Ends the modes from the top down while the bar and its GUI still exist. The loop also
        // stops when a mode refuses to end, as it would otherwise run for ever.
        while (Omd->ActiveMode() != omNone && Omd->ModeDeactivate(Omd->ActiveMode())) {
        }
        Follow::TearDown();
        AppGui.reset();
        Main.reset();
    }
    void Idle()
    {
        AppGui->RefreshControls();
        AppGui->UpdateControls();
    }
    // The image number is kept as a dynamic property of the action; an action without it gives 0.
    static int ImageOf(const QAction* A) { return A->property("ImageIndex").toInt(); }
    std::unique_ptr<TMapMainForm> Main;
    std::shared_ptr<TMapGUI> AppGui;
    TMapKernelActions* Commands = nullptr;
    TTbFollowContour* Bar = nullptr;
};

TEST_F(FollowBar, UsableOverLineEditingButNotOverTheGeodeticMode)
{
    EXPECT_EQ(Bar->ToolBar()->windowTitle(), u("Následování linie"));
    EXPECT_EQ(Bar->ImageIndex, 239);
    EXPECT_TRUE(Bar->DependentModes.Contains(omFollowContour));
    // No mode at all: usable.
    EXPECT_TRUE(Bar->A_FollowGoFar->isEnabled());
    LineWith({});
    Idle();
    EXPECT_TRUE(Bar->A_FollowSelect->isEnabled());
    Omd->ModeActivate(omGeodetic, dbaNone);
    Idle();
    EXPECT_FALSE(Bar->A_FollowGoFar->isEnabled());
    EXPECT_FALSE(Bar->A_FollowSelect->isEnabled());
    Omd->ModeDeactivate(omGeodetic);
    // The line mode would allow following again, so the missing active window alone disables the
    // button.
    Gui->Windows->HasActive = false;
    Idle();
    EXPECT_FALSE(Bar->A_FollowGoFar->isEnabled());
}

TEST_F(FollowBar, TheStartButtonsToggleAndCarryTheirFlavourAndKeys)
{
    LineWith({});
    Bar->A_FollowGoFar->trigger();
    Idle();
    auto f = std::dynamic_pointer_cast<TOMFollowContour>(Omd->GetRunningMode(omFollowContour));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->GetGoFar());
    EXPECT_TRUE(Bar->A_FollowGoFar->isChecked());
    EXPECT_EQ(ImageOf(Bar->A_FollowGoFar), 296);
    // The image shows the state: the select button has 240 while the other flavour runs and 297
    // once it runs itself.
    EXPECT_EQ(ImageOf(Bar->A_FollowSelect), 240);
    // Ctrl+F belongs to the running flavour and Ctrl+Space to the other one, so the keys change
    // places when the flavour is switched.
    EXPECT_EQ(Bar->A_FollowGoFar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(Bar->A_FollowSelect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Space));
    // The other flavour switches without ending the mode.
    Bar->A_FollowSelect->trigger();
    Idle();
    ASSERT_TRUE(Omd->GetIsRunning(omFollowContour));
    EXPECT_FALSE(f->GetGoFar());
    EXPECT_EQ(ImageOf(Bar->A_FollowSelect), 297);
    EXPECT_EQ(Bar->A_FollowSelect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    // The branch buttons follow the candidates.
    f->PointingDeviceDown(Win(), {1020, 2002}, false);
    Idle();
    EXPECT_TRUE(Bar->A_FollowGo->isEnabled());
    // Of two candidates the first is selected, so there is nothing further left and one step to
    // the right.
    EXPECT_FALSE(Bar->A_FollowLeftSolution->isEnabled());
    EXPECT_TRUE(Bar->A_FollowRightSolution->isEnabled());
    EXPECT_TRUE(Bar->A_FollowDeleteLatsPoint->isEnabled());
    Bar->A_FollowRightSolution->trigger();
    EXPECT_EQ(f->GetSolIndex(), 1);
    // The same flavour again ends it.
    f.reset();
    Bar->A_FollowSelect->trigger();
    Idle();
    EXPECT_FALSE(Omd->GetIsRunning(omFollowContour));
    // After the end, Ctrl+F stays with the flavour used last and the other button has no key.
    EXPECT_EQ(Bar->A_FollowSelect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(Bar->A_FollowGoFar->shortcut(), QKeySequence());
}

TEST_F(FollowBar, GoFarIsKeptInTheBarsSectionOfTheUsersStorage)
{
    const QString section = QStringLiteral("ToolBars\\Map\\TTbFollowContour");
    // The first call starts the step-by-step flavour and the second ends it, which leaves false as
    // the bar's remembered choice with no mode running.
    Bar->Start(false);
    Bar->Start(false);
    // The storage passed in is a fresh one that is not looked at again; the value is expected in
    // the user's own storage.
    Bar->SaveConfiguration(TMapCfgStorage::Create(), section);
    EXPECT_FALSE(UserCfg->Storage->ReadBoolean(section, TTbFollowContour::KeyGoFar, true));
    UserCfg->Storage->WriteBoolean(section, TTbFollowContour::KeyGoFar, true);
    // The storage passed in is empty, so true has to come from the value just written to the
    // user's storage.
    Bar->LoadConfiguration(TMapCfgStorage::Create(), section);
    EXPECT_TRUE(Bar->GoFar());
}

} // namespace followcontourtest
