// The video mode on the real dispatcher with an offscreen map window, the
// real video layer and its configuration, and a recording double of the
// viewer. The section line runs 400 m straight along X from (1000, 1000).
#include "tests/kernel/layers/video/VideoModeStage.h"

#include "kernel/base/Paths.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

namespace videomodetest {

using vidlayer_fixture::u;

constexpr double LineY = 1000, LineX0 = 1000, LineLength = 400;

// The map coordinate takes Y first and X second. The line runs along X, so Station adds to X and
// Aside to Y: OnLine(250, 0.1) is Y 1000.1, X 1250.
TMapCoordF OnLine(double Station, double Aside = 0)
{
    return TMapCoordF(LineY + Aside, LineX0 + Station);
}

// What the mode asked of the viewer.
class TViewerDouble : public IVideoViewerLink
{
public:
    void UpdateMediaCollection() override { ++Collections; }
    void UpdatePosition(bool) override { ++Positions; }
    bool UseCalibration() const override { return Calibrated; }
    void ShowViewer() override { ++Shown; }
    int Collections = 0, Positions = 0, Shown = 0;
    // Answers UseCalibration; a test sets it before dragging the mark to choose whether the
    // calibration is followed.
    bool Calibrated = true;
};

class VideoModeWorld : public videomodestage::VideoModeStage
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Prepare());
        // Centred on station 200, the middle of the default 400 m line. The test of the following
        // view counts its distances from this centre.
        ShowWindow(OnLine(200), 1000);
        SetVideoViewerLocator([this] { return &Viewer; });
    }
    void TearDown() override { Finish(); }

    // Makes a new line on each call, so a test can hold one and compare it with the copy kept by
    // the mode.
    static IGrfObjectPtr Section(double Length = LineLength)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetElementCount(1);
        line->SetElementCoords(0, TDynCoordFArray{OnLine(0), OnLine(Length)});
        return line;
    }
    static TVideoRec Video(const TCalibrationRecs& Cal, tVideoDirect Direct = vdForward)
    {
        TVideoRec video;
        // The path need not exist: these tests set position and duration by hand and play nothing.
        video.URL = QStringLiteral("/nowhere/clip.ogv");
        video.Direct = Direct;
        video.Calibration = Cal;
        return video;
    }
    // Starts the mode as the identification does: sub-mode, callback and
    // one playlist.
    std::shared_ptr<TOmVideo> Start(TVideoSubMode SubMode, const TCalibrationRecs& Cal,
                                    tVideoDirect Direct = vdForward, double Length = LineLength)
    {
        Omd->ModeActivate(omVideo, dbaNone);
        const auto mode = std::dynamic_pointer_cast<TOmVideo>(Omd->GetRunningMode(omVideo));
        // Null tells the caller that the mode did not start; each test asserts the result before
        // using it.
        if (!mode)
            return nullptr;
        mode->SetSubMode(SubMode);
        Listen(*mode);
        // Adding makes the playlist active, so the duration is set afterwards and belongs to its
        // video. The 60 is what the end_of_video case of the mark drag relies on.
        mode->PlaylistAdd(Section(Length), TVideoCollection{Video(Cal, Direct)});
        mode->SetActiveVideoDuration(60);
        return mode;
    }
    // The ending's callback recorded.
    void Listen(TOmVideo& Mode)
    {
        // Keeps the last ending's arguments and counts the calls, so a test can tell no ending
        // from a refused one. GotDuration starts at -1, which no test passes as a duration.
        Mode.SetCallBack([this](bool Ok, const TPlaylist& Playlist, double Duration) {
            ++Calls;
            GotOk = Ok;
            Got = Playlist;
            GotDuration = Duration;
        });
    }
    void Down(const TMapCoordF& P)
    {
        Omd->PointingDeviceDown(Window->Intf(), P, Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    }
    void Move(const TMapCoordF& P)
    {
        Omd->PointingDeviceMove(Window->Intf(), P, TShiftState{{}, Qt::LeftButton});
    }
    void Up(const TMapCoordF& P)
    {
        // On release the button is named as the cause but is no longer among the pressed ones, as
        // Qt reports it. Down and Move have it in the state.
        Omd->PointingDeviceUp(Window->Intf(), P, Qt::LeftButton, TShiftState{{}, Qt::NoButton});
    }
    // A single move straight to the target, with no steps between, so limits must hold even when
    // the pointer jumps past a neighbour.
    void Drag(const TMapCoordF& From, const TMapCoordF& To)
    {
        Down(From);
        Move(To);
        Up(To);
    }
    // Distances in stored order, not sorted here, so a comparison also catches points that changed
    // places.
    static QList<double> Distances(const TOmVideo& Mode)
    {
        QList<double> result;
        for (const TCalibrationRec& rec : Mode.GetActiveVideo().Calibration)
            result << rec.Distance;
        return result;
    }

    TViewerDouble Viewer;
    int Calls = 0;
    bool GotOk = false;
    TPlaylist Got;
    double GotDuration = -1;
};

// ---- insertion ---------------------------------------------------------------

struct TInsertCase
{
    const char* Name;
    // Both are stations in metres along the line.
    double Mark, Click;
    bool Inserts;
};
void PrintTo(const TInsertCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoModeInsert : public VideoModeWorld, public ::testing::WithParamInterface<TInsertCase>
{
};

TEST_P(VideoModeInsert, APointIsInsertedOnlyOnTheStretchOfTheMark)
{
    const TInsertCase& c = GetParam();
    // Points at 100 and 300 cut the line into three stretches: before 100, between them, and after
    // 300. A click counts only in the stretch where the mark stands.
    const auto mode = Start(vsmCalibration, {{100, 10}, {300, 30}});
    ASSERT_TRUE(mode);
    mode->SetMarkDistance(c.Mark);
    // A new point takes this position as its time, so 17.5 must come back in it although neither
    // neighbour has it.
    mode->SetActiveVideoPosition(17.5);
    // A little beside the line: the station is the foot of the perpendicular.
    const TMapCoordF at = OnLine(c.Click, 0.1);
    int index = -1;
    // HitTest answers 3 where a click would insert a point and 0 where nothing is hit. It runs
    // before the press, as the press changes the points.
    EXPECT_EQ(mode->HitTest(Window->Intf(), at, index), c.Inserts ? 3 : 0);
    Down(at);
    Up(at);
    const TCalibrationRecs cal = mode->GetActiveVideo().Calibration;
    if (!c.Inserts) {
        EXPECT_EQ(cal.size(), 2);
        return;
    }
    ASSERT_EQ(cal.size(), 3);
    // The inserted point becomes the selected one, so its index is asked of the mode and not
    // assumed: 1 for the click at 250, 2 for the one at 399.
    const int i = mode->CurrentCalibrationIndex();
    ASSERT_GE(i, 0);
    EXPECT_NEAR(cal[i].Distance, c.Click, 1e-6);
    EXPECT_DOUBLE_EQ(cal[i].Time, 17.5);
    EXPECT_TRUE(std::is_sorted(cal.begin(), cal.end(),
                               [](const TCalibrationRec& A, const TCalibrationRec& B) { return A.Distance < B.Distance; }));
    EXPECT_EQ(mode->VideoAction(), vaNone);
}

// With the mark at 200, a click at 250 shares its stretch, while 50 and 350 lie beyond the points
// at 100 and 300. With the mark at 350 the last stretch is open, so 399, a metre short of the
// line's end, inserts.
INSTANTIATE_TEST_SUITE_P(Stretches, VideoModeInsert,
                         ::testing::Values(TInsertCase{"between_at_250", 200, 250, true},
                                           TInsertCase{"before_first_at_50", 200, 50, false},
                                           TInsertCase{"after_last_at_350", 200, 350, false},
                                           TInsertCase{"mark_beyond_last_at_400", 350, 399, true}));

// ---- dragging a calibration point ------------------------------------------------

struct TDragCase
{
    const char* Name;
    double To, Expected;
};
void PrintTo(const TDragCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoModePointDrag : public VideoModeWorld, public ::testing::WithParamInterface<TDragCase>
{
};

TEST_P(VideoModePointDrag, ADraggedPointReachesButDoesNotPassItsNeighbours)
{
    const auto mode = Start(vsmCalibration, {{100, 10}, {200, 20}, {300, 30}});
    ASSERT_TRUE(mode);
    Drag(OnLine(200), OnLine(GetParam().To));
    // The dragged point keeps its index even at a limit, because it never passes a neighbour.
    EXPECT_EQ(mode->CurrentCalibrationIndex(), 1);
    EXPECT_EQ(Distances(*mode), (QList<double>{100, GetParam().Expected, 300}));
}

// A limit is the neighbour's own distance, so two points may share one: dragging to 50 gives 100,
// 100, 300 and dragging to 320 gives 100, 300, 300.
INSTANTIATE_TEST_SUITE_P(Ends, VideoModePointDrag,
                         ::testing::Values(TDragCase{"to_50_stops_at_100", 50, 100},
                                           TDragCase{"to_320_stops_at_300", 320, 300},
                                           TDragCase{"to_250_moves", 250, 250}));

TEST_F(VideoModeWorld, ADoubleClickOnTheOnlyPointLeavesNoPointAndNoSelection)
{
    const auto mode = Start(vsmCalibration, {{100, 10}});
    ASSERT_TRUE(mode);
    // The first click selects the point, so the deletion also has a selection to clear. An index
    // left at 0 would point into an empty list.
    Down(OnLine(100));
    Up(OnLine(100));
    ASSERT_EQ(mode->CurrentCalibrationIndex(), 0);
    Omd->PointingDeviceDblClick(Window->Intf(), OnLine(100), Qt::LeftButton, TShiftState{{}, Qt::LeftButton});
    EXPECT_TRUE(mode->GetActiveVideo().Calibration.isEmpty());
    EXPECT_EQ(mode->CurrentCalibrationIndex(), -1);
}

// ---- dragging the mark -----------------------------------------------------------

struct TMarkCase
{
    const char* Name;
    TCalibrationRecs Cal;
    bool Calibrated;
    double To, Expected;
};
void PrintTo(const TMarkCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoModeMarkDrag : public VideoModeWorld, public ::testing::WithParamInterface<TMarkCase>
{
};

TEST_P(VideoModeMarkDrag, TheMarkSnapsByTheCalibrationWhenItIsFollowed)
{
    const TMarkCase& c = GetParam();
    Viewer.Calibrated = c.Calibrated;
    const auto mode = Start(vsmViewer, c.Cal);
    ASSERT_TRUE(mode);
    mode->SetMarkDistance(120);
    int index = -1;
    // Hit kind 1 is the mark. The check makes sure the drag below takes hold of it and not of
    // something else near station 120.
    ASSERT_EQ(mode->HitTest(Window->Intf(), OnLine(120), index), 1);
    Drag(OnLine(120), OnLine(c.To));
    EXPECT_NEAR(mode->GetMarkDistance(), c.Expected, 1e-6);
    EXPECT_EQ(mode->VideoAction(), vaNone);
}

// Equal times at 100 and 200 mean the picture stands still there, so the mark goes to the nearer
// end: 140 to 100, 160 to 200, and the tie at 150 to the lower. In end_of_video the point at 300
// has time 60, the whole duration, so nothing lies past it. In start_of_video the point at 100 has
// time 0, so nothing lies before it.
INSTANTIATE_TEST_SUITE_P(
    Snaps, VideoModeMarkDrag,
    ::testing::Values(TMarkCase{"standstill_140_to_100", {{100, 10}, {200, 10}}, true, 140, 100},
                      TMarkCase{"standstill_160_to_200", {{100, 10}, {200, 10}}, true, 160, 200},
                      TMarkCase{"standstill_150_to_100", {{100, 10}, {200, 10}}, true, 150, 100},
                      TMarkCase{"unchecked_stays_140", {{100, 10}, {200, 10}}, false, 140, 140},
                      TMarkCase{"end_of_video_stops_350", {{100, 5}, {300, 60}}, true, 350, 300},
                      TMarkCase{"start_of_video_stops_50", {{100, 0}, {300, 30}}, true, 50, 100}));

TEST_F(VideoModeWorld, TheViewerFollowsTheDragOnlyWithContinuousShifting)
{
    const auto mode = Start(vsmViewer, {});
    ASSERT_TRUE(mode);
    mode->SetMarkDistance(120);
    const auto moves = [&] {
        Down(OnLine(120));
        // Counted from after the press until before the release, so updates caused by either of
        // them do not enter the result.
        const int before = Viewer.Positions;
        Move(OnLine(150));
        const int during = Viewer.Positions - before;
        Up(OnLine(150));
        // Puts the mark back at 120, where the next run presses again.
        mode->SetMarkDistance(120);
        return during;
    };
    TVideoViewer viewer = Cfg->GetVideoViewer();
    viewer.ContinuousVideoShifting = false;
    Cfg->SetVideoViewer(viewer);
    EXPECT_EQ(moves(), 0);
    // The same running mode gets the new setting, so the option has to take effect without a
    // restart.
    viewer.ContinuousVideoShifting = true;
    Cfg->SetVideoViewer(viewer);
    EXPECT_EQ(moves(), 1);
}

TEST_F(VideoModeWorld, AVideoAgainstTheSectionMeasuresFromItsFarEnd)
{
    const auto mode = Start(vsmViewer, {}, vdBack);
    ASSERT_TRUE(mode);
    // A backward video starts at the far end of the line: distance 100 on 400 m is station 300,
    // that is X 1300.
    mode->SetMarkDistance(100);
    QImage image(400, 300, QImage::Format_ARGB32);
    karbo::test::TImageWindowCanvas canvas(&image);
    // The image covers only 40 m about station 200, so the mark at station 300 is off it. That is
    // why its origin is checked and not its pixels.
    canvas.Projection()->SetProjection(254, OnLine(200), 1000, 0);
    mode->WindowPaint(Window->Intf(), canvas);
    const TMapCoordF at = mode->MarkObj()->GetOrigin();
    EXPECT_NEAR(at.X, LineX0 + 300, 1e-6);
    EXPECT_NEAR(at.Y, LineY, 1e-6);
}

// ---- position and mark written by the viewer -----------------------------------

TEST_F(VideoModeWorld, ThePositionTimesTheSelectedPointOnlyWhileTheMarkStandsOnIt)
{
    const auto mode = Start(vsmCalibration, {{100, 10}, {300, 30}});
    ASSERT_TRUE(mode);
    // Clicking the point selects it and brings the mark onto it, the state in which a written
    // position goes into the point's time.
    Down(OnLine(100));
    Up(OnLine(100));
    ASSERT_EQ(mode->CurrentCalibrationIndex(), 0);
    const double before = mode->GetActiveVideoPosition();
    mode->SetActiveVideoPosition(12.5);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideo().Calibration[0].Time, 12.5);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoPosition(), before) << "timing a point does not move the position";
    // The mark leaves the point: the selection goes, the position is taken.
    mode->SetMarkDistance(150);
    EXPECT_EQ(mode->CurrentCalibrationIndex(), -1);
    mode->SetActiveVideoPosition(14);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoPosition(), 14);
    // The point keeps 12.5: once it is no longer selected, position 14 must not reach it.
    EXPECT_DOUBLE_EQ(mode->GetActiveVideo().Calibration[0].Time, 12.5);
}

TEST_F(VideoModeWorld, WhileThePointerDragsTheMarkThePlayerIsNotHeard)
{
    const auto mode = Start(vsmViewer, {});
    ASSERT_TRUE(mode);
    mode->SetMarkDistance(120);
    mode->SetActiveVideoPosition(3);
    Down(OnLine(120));
    ASSERT_EQ(mode->VideoAction(), vaVideoShifting);
    // Both writes come as from a playing viewer. If they were taken, the mark would jump away from
    // the pointer, so position 3 and distance 120 must stay until the release.
    mode->SetActiveVideoPosition(9);
    mode->SetMarkDistance(300);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoPosition(), 3);
    EXPECT_NEAR(mode->GetMarkDistance(), 120, 1e-6);
    // Ends the drag, so that the fixture is not taken down in the middle of one.
    Up(OnLine(120));
}

TEST_F(VideoModeWorld, TheViewFollowsAMarkLeavingItsCentreAheadAlongTheLine)
{
    // The line is 4000 m long so that the marks at 2000 and 3900 lie on it, far outside the first
    // view.
    const auto mode = Start(vsmViewer, {}, vdForward, 4000);
    ASSERT_TRUE(mode);
    const IMapProjectionPtr pr = Window->Intf()->GetProjection();
    const TMapCoordF centre = pr->Center();
    mode->SetMarkDistance(210); // inside the view: nothing moves
    EXPECT_NEAR(pr->Center().X, centre.X, 1e-6);
    Cfg->SetAutoShiftView(true);
    // Station 205 is 5 m from the centre, so even with the option on the view has no reason to
    // move.
    mode->SetMarkDistance(205);
    EXPECT_NEAR(pr->Center().X, centre.X, 1e-6) << "inside the central 95 %";
    // Far ahead: the view is re-centred on the stretch ahead of the mark.
    const double limit = 0.95 * 0.95 * RectSizeX(pr->Rect());
    const double step = 10 * pr->OnePixelSize();
    const double d = 2000;
    double grown = 0;
    // The stretch ahead grows by ten pixels until it exceeds the limit, so it is the first
    // multiple of the step above it. With a limit of 90.25 and a step of 1 it would be 91, and the
    // centre would lie 45.5 m ahead of the mark.
    while (grown <= limit)
        grown += step;
    mode->SetMarkDistance(d);
    EXPECT_NEAR(pr->Center().X, LineX0 + d + grown / 2, 1e-3);
    EXPECT_NEAR(pr->Center().Y, LineY, 1e-3);
    // The state of a running view command must not stay set after the view has moved by itself.
    EXPECT_FALSE(IsAppState(asViewCommand));
    Cfg->SetAutoShiftView(false);
    const TMapCoordF moved = pr->Center();
    mode->SetMarkDistance(3900);
    EXPECT_NEAR(pr->Center().X, moved.X, 1e-6) << "with the option off the view stays";
}

// ---- playlists -------------------------------------------------------------------

TEST_F(VideoModeWorld, AnAddedPlaylistIsACopyAndBecomesActive)
{
    const auto mode = Start(vsmCalibration, {{100, 10}});
    ASSERT_TRUE(mode);
    TVideoCollection videos{Video({{50, 5}}), Video({{70, 7}})};
    const IGrfObjectPtr line = Section();
    // Start has already added one playlist, so the counter is read here to see the effect of this
    // call alone. For the same reason the new index is 1.
    const int collections = Viewer.Collections;
    EXPECT_EQ(mode->PlaylistAdd(line, videos), 1);
    EXPECT_EQ(Viewer.Collections, collections + 1);
    EXPECT_EQ(mode->GetActivePlaylistIndex(), 1);
    EXPECT_NE(mode->GetActivePlaylist().GrfObject, line);
    // Checked both ways: a change in the mode's copy must not reach the caller's list, and a later
    // change in the caller's list must not reach the mode.
    mode->PlaylistCollection()[1].VideoCollection[0].Calibration[0].Distance = 99;
    EXPECT_DOUBLE_EQ(videos[0].Calibration[0].Distance, 50);
    videos[1].Calibration[0].Distance = 1;
    EXPECT_DOUBLE_EQ(mode->PlaylistCollection()[1].VideoCollection[1].Calibration[0].Distance, 70);
}

TEST_F(VideoModeWorld, OutOfRangeIndexesAreLoggedAndChangeNothing)
{
    const auto mode = Start(vsmViewer, {});
    ASSERT_TRUE(mode);
    // Capturing begins after the start, so the list below holds only what the three refused calls
    // write.
    karbo::test::LogCapture log;
    mode->PlaylistDelete(3);
    EXPECT_EQ(mode->VideoAdd(-1, Video({})), -1);
    // Playlist 0 exists and video 5 does not, so the message names the video index.
    mode->VideoDelete(0, 5);
    EXPECT_EQ(log.Lines(), (QStringList{u("Metod: TOmVideo.PlaylistDelete, Msg: Index out of bounds - Index: 3"),
                                        u("Metod: TOmVideo.VideoAdd, Msg: Index out of bounds - Index: -1"),
                                        u("Metod: TOmVideo.VideoDelete, Msg: Index out of bounds - Index: 5")}));
    EXPECT_EQ(mode->PlaylistCollection().size(), 1);
    EXPECT_EQ(mode->PlaylistCollection()[0].VideoCollection.size(), 1);
}

TEST_F(VideoModeWorld, DeletingTheActiveLastElementLeavesValidIndexes)
{
    const auto mode = Start(vsmViewer, {});
    ASSERT_TRUE(mode);
    // The added video becomes active, so the deletion that follows removes the active last element
    // and the index has to fall back to 0.
    EXPECT_EQ(mode->VideoAdd(0, Video({})), 1);
    EXPECT_EQ(mode->GetActiveVideoIndex(), 1);
    mode->VideoDelete(0, 1);
    EXPECT_EQ(mode->GetActiveVideoIndex(), 0);
    // A playlist without videos becomes active as well, and -1 then stands for no active video.
    mode->PlaylistAdd(Section(), {});
    EXPECT_EQ(mode->GetActivePlaylistIndex(), 1);
    EXPECT_EQ(mode->GetActiveVideoIndex(), -1);
    // Back on the first playlist the video index must recover from -1 to 0. Deleting that playlist
    // too leaves both at -1.
    mode->PlaylistDelete(1);
    EXPECT_EQ(mode->GetActivePlaylistIndex(), 0);
    EXPECT_EQ(mode->GetActiveVideoIndex(), 0);
    mode->PlaylistDelete(0);
    EXPECT_EQ(mode->GetActivePlaylistIndex(), -1);
    EXPECT_EQ(mode->GetActiveVideoIndex(), -1);
}

// ---- ending ----------------------------------------------------------------------

TEST_F(VideoModeWorld, AnUnacceptedCalibrationAsksAndNoKeepsTheModeWithTheViewerShown)
{
    const auto mode = Start(vsmCalibration, {{100, 10}});
    ASSERT_TRUE(mode);
    // The question about breaking off will be answered no, so deactivating returns false and the
    // mode stays active.
    Answer = false;
    EXPECT_FALSE(Omd->ModeDeactivate(omVideo));
    EXPECT_EQ(Asked, QStringList{u("Přerušit kalibraci video souboru?")});
    EXPECT_EQ(Viewer.Shown, 1);
    EXPECT_EQ(Omd->ActiveMode(), omVideo);
    // The callback belongs to a real ending; a refused one must not hand anything back.
    EXPECT_EQ(Calls, 0);
}

TEST_F(VideoModeWorld, AcceptingHandsBackTheEditedPlaylistAndDeletesOnlyTemporaryFilesOfOurs)
{
    const QString tempDir = GetAppTempDir();
    ASSERT_FALSE(tempDir.isEmpty());
    // The application's temporary folder may not exist yet, and the file could not be created
    // without it.
    QDir().mkpath(tempDir);
    const QString ours = QDir(tempDir).filePath(QStringLiteral("video-mode-test.ogv"));
    QTemporaryDir elsewhere;
    const QString users = QDir(elsewhere.path()).filePath(QStringLiteral("users.ogv"));
    for (const QString& path : {ours, users}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Start is not used here, as it adds one playlist with a single video, while this test needs
    // two flagged files side by side.
    Omd->ModeActivate(omVideo, dbaNone);
    const auto mode = std::dynamic_pointer_cast<TOmVideo>(Omd->GetRunningMode(omVideo));
    ASSERT_TRUE(mode);
    mode->SetSubMode(vsmCalibration);
    Listen(*mode);
    TVideoRec a = Video({{100, 10}, {300, 30}});
    a.URL = ours;
    a.Temporary = true;
    TVideoRec b = Video({});
    b.URL = users;
    b.Temporary = true;
    mode->PlaylistAdd(Section(), {a, b});
    // Dragging edits the active video, so the one with calibration points is made active first;
    // the other has none to drag.
    mode->SetActiveVideoIndex(0);
    mode->SetActiveVideoDuration(42);
    // Moves the second point from 300 to 250, clear of its neighbour at 100. The same 250 must
    // then appear in the playlist given to the callback.
    Drag(OnLine(300), OnLine(250));
    Omd->Accept();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    // Accepting is a finished calibration, so the question asked when one is broken off must not
    // appear.
    EXPECT_TRUE(Asked.isEmpty());
    ASSERT_EQ(Calls, 1);
    EXPECT_TRUE(GotOk);
    EXPECT_DOUBLE_EQ(GotDuration, 42);
    ASSERT_EQ(Got.VideoCollection.size(), 2);
    EXPECT_NEAR(Got.VideoCollection[0].Calibration[1].Distance, 250, 1e-6);
    EXPECT_FALSE(QFile::exists(ours));
    EXPECT_TRUE(QFile::exists(users)) << "a flagged file outside the temporary folder stays";
}

// ---- painting --------------------------------------------------------------------

TEST_F(VideoModeWorld, CalibrationPointsAreBlueTheSelectedOneRedWithTheirLabels)
{
    const auto mode = Start(vsmCalibration, {{100, 10}, {110, 11.25}});
    ASSERT_TRUE(mode);
    // Selects the second point before painting, which gives one point of each colour in the same
    // image.
    Down(OnLine(110));
    Up(OnLine(110));
    ASSERT_EQ(mode->CurrentCalibrationIndex(), 1);
    QImage image(400, 300, QImage::Format_ARGB32);
    image.fill(0xFFFFFFFFu);
    QPoint blue, red;
    {
        // The canvas goes out of scope at the end of this block, so painting on the image is over
        // before its pixels are read.
        karbo::test::TImageWindowCanvas canvas(&image);
        // 0.1 m a pixel about the two points.
        canvas.Projection()->SetProjection(254, OnLine(105), 1000, 0);
        blue = canvas.Projection()->TransformR2W(OnLine(100));
        red = canvas.Projection()->TransformR2W(OnLine(110));
        mode->WindowPaint(Window->Intf(), canvas);
    }
    // Up and left of each centre, inside the circle and away from its label.
    EXPECT_EQ(image.pixel(blue + QPoint(-2, -2)), TOmVideo::PointColor);
    EXPECT_EQ(image.pixel(red + QPoint(-2, -2)), TOmVideo::SelectedPointColor);
    EXPECT_EQ(image.pixel(blue + QPoint(-8, -8)), 0xFFFFFFFFu) << "nine pixels across";
    EXPECT_EQ(TOmVideo::CalibrationLabel({100, 10}), u("100,0 m (00:00:10:000 s)"));
    // The distance is rounded to one decimal and written with a comma, 130.25 to 130,3. The time
    // is rounded to milliseconds, 13.2504 s to 13:250.
    EXPECT_EQ(TOmVideo::CalibrationLabel({130.25, 13.2504}), u("130,3 m (00:00:13:250 s)"));
}

} // namespace videomodetest
