/*
 * Runs the operating mode that ties a video to its road section on the map: a mark shows the
 * distance reached, and calibration points pair distances with video times. Playlists are held as
 * copies, and two indexes select the active video. A press turns the code of HitTest into
 * FVideoAction, which steers the moves and the release that follow. During a drag of the mark or
 * of a point, SetMarkDistance and SetActiveVideoPosition ignore their callers, so viewer and map
 * do not drive each other in circles. The viewer is looked up at each use and may be absent.
 */
#include "kernel/layers/video/VideoMode.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Paths.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/layers/video/LayerVidCfg.h"
#include "kernel/layers/video/VidObjPointCfg.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "kernel/layers/video/VideoSync.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// A function-local static is built on first use, so the locator can be set or asked for during
// start-up without depending on the order in which globals are initialised.
TVideoViewerLocator& Locator()
{
    static TVideoViewerLocator locator;
    return locator;
}

std::shared_ptr<ILayerVID> VideoLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
}

ILayerVidCfgPtr VideoCfg()
{
    const std::shared_ptr<ILayerVID> layer = VideoLayer();
    return layer ? layer->GetVidCfg() : nullptr;
}

IMapWindowPtr ActiveWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows ? windows->GetActiveWindow() : nullptr;
}

// The pick tolerance of the dispatcher's sensitivity, in pixels.
int SensitivityPixels()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Without a dispatcher the normal sensitivity of 5 pixels applies.
    switch (omd ? omd->Sensitivity() : isNormal) {
    case isMostPrecise:
        return 1;
    case isPrecise:
        return 3;
    case isNormal:
        return 5;
    case isImprecise:
        return 10;
    case isMostImprecisse:
        return 15;
    }
    return 5;
}

// Converts the pixel tolerance to map units: 5 pixels of 0.2 units each give 1 unit. Without a
// window or projection it is 0, and the strict comparisons for calibration points and the line in
// HitTest then find nothing.
double Tolerance(const std::shared_ptr<IMapWindow>& MapWin)
{
    const IMapProjectionPtr projection = MapWin ? MapWin->GetProjection() : nullptr;
    return SensitivityPixels() * (projection ? projection->OnePixelSize() : 0);
}

// Whether a file lies inside the application's temporary folder: only such
// files are the mode's to delete, whatever a caller flagged.
bool InAppTempDir(const QString& Path)
{
    const QString tempDir = GetAppTempDir();
    if (tempDir.isEmpty() || Path.isEmpty())
        return false;
    // Both paths are made absolute and cleaned first, so "..", as in "/tmp/app/../x.mpg", is
    // resolved before the comparison.
    const QString dir = QDir::cleanPath(QFileInfo(tempDir).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
    // The added slash keeps a sibling such as "/tmp/app2" from passing as part of "/tmp/app".
    return file.startsWith(dir + QLatin1Char('/'));
}

} // namespace

void SetVideoViewerLocator(TVideoViewerLocator Value)
{
    Locator() = std::move(Value);
}

IVideoViewerLink* FindVideoViewer()
{
    // Null both when no locator was set and when the locator finds no viewer, so callers test the
    // result at each use.
    return Locator() ? Locator()() : nullptr;
}

TOmVideo::TOmVideo(TOperatingModeType ModeType, TDBAction Action) : TOperatingMode(ModeType, Action) {}

void TOmVideo::DoOnCreate()
{
    TOperatingMode::DoOnCreate();
    // The mark must exist before StyleMark, which uses it without a test.
    FMarkObj = NewMapObject<TObjPoint>();
    FMarkObj->SetLayerType(ltVid);
    StyleMark(false);
    FUpdateCount = 0;
    FVideoAction = vaNone;
    FSubMode = vsmViewer;
    FActivePlaylistIndex = -1;
    FActiveVideoIndex = -1;
    FCurrentCalibrationIndex = -1;
}

void TOmVideo::DoOnDestroy()
{
    // Runs before the base class tears down, so the callee still meets a complete mode.
    if (FBeforeDestroy)
        FBeforeDestroy();
    TOperatingMode::DoOnDestroy();
}

// Copies the configured look to the mark. Without a configuration the mark keeps its present look,
// and only the link may be set. The link is set when a track file is there or when AlwaysLink asks
// for it, as RefreshCfg does.
void TOmVideo::StyleMark(bool AlwaysLink)
{
    const std::shared_ptr<ILayerVID> layer = VideoLayer();
    const auto cfg = std::dynamic_pointer_cast<TLayerVidCfg>(layer ? layer->GetVidCfg() : nullptr);
    const std::shared_ptr<TVidObjPointCfg> mark = cfg ? cfg->MarkCfg() : nullptr;
    if (mark)
        FMarkObj->SetDefNumber(mark->GetDefNumber());
    if (AlwaysLink || (layer && layer->GetTrackFile()))
        FMarkObj->SetDefLink(VideoLinkName);
    if (mark) {
        FMarkObj->SetParameter(QStringLiteral("barva"), QString::number(mark->GetColor()));
        FMarkObj->SetParameter(QStringLiteral("sytost"), QString::number(mark->GetOpacity()));
        const float size = float(mark->GetHeight().Size);
        FMarkObj->SetXZoom(size);
        FMarkObj->SetYZoom(size);
    }
}

void TOmVideo::RefreshCfg()
{
    StyleMark(true);
}

bool TOmVideo::HasActiveVideo() const
{
    return FActivePlaylistIndex >= 0 && FActivePlaylistIndex < FPlaylistCollection.size() &&
           FActiveVideoIndex >= 0 &&
           FActiveVideoIndex < FPlaylistCollection[FActivePlaylistIndex].VideoCollection.size();
}

// Neither overload checks the indexes, so HasActiveVideo must have returned true first. The
// reference points into the lists and must not be kept across an add or a delete.
TVideoRec& TOmVideo::ActiveVideoRef()
{
    return FPlaylistCollection[FActivePlaylistIndex].VideoCollection[FActiveVideoIndex];
}

const TVideoRec& TOmVideo::ActiveVideoRef() const
{
    return FPlaylistCollection[FActivePlaylistIndex].VideoCollection[FActiveVideoIndex];
}

TPlaylist TOmVideo::GetActivePlaylist() const
{
    if (FActivePlaylistIndex < 0 || FActivePlaylistIndex >= FPlaylistCollection.size())
        return TPlaylist();
    return FPlaylistCollection[FActivePlaylistIndex];
}

TVideoRec TOmVideo::GetActiveVideo() const
{
    return HasActiveVideo() ? ActiveVideoRef() : TVideoRec();
}

// Gives the first element of the section's line in the direction of the video, and every distance
// in this mode is measured along it. On a line of 100 m a video with vdBack has its distance 30 at
// 70 m from the line's first vertex. An empty result means no active video or no usable line, so
// callers check for two points.
TDynCoordFArray TOmVideo::SectionCoords() const
{
    if (!HasActiveVideo())
        return {};
    const auto line = std::dynamic_pointer_cast<IObjLine>(FPlaylistCollection[FActivePlaylistIndex].GrfObject);
    if (!line || line->GetElementCount() < 1)
        return {};
    TDynCoordFArray coords = line->GetElementCoords(0);
    if (ActiveVideoRef().Direct == vdBack)
        std::reverse(coords.begin(), coords.end());
    return coords;
}

// Must follow every change to the lists, since it is what brings the indexes back into range. An
// index below 0 becomes 0, and one that is not the last becomes the last: with three videos, -1
// becomes 0, and a further call makes it 2.
void TOmVideo::NormalizeIndexes()
{
    if (FPlaylistCollection.isEmpty()) {
        FActivePlaylistIndex = -1;
        FActiveVideoIndex = -1;
        return;
    }
    const int lastPlaylist = int(FPlaylistCollection.size()) - 1;
    if (FActivePlaylistIndex < 0)
        FActivePlaylistIndex = 0;
    else if (FActivePlaylistIndex != lastPlaylist)
        // Below the last: the newest playlist becomes active; one left past
        // the end by a deletion comes back to the last.
        FActivePlaylistIndex = lastPlaylist;
    // The videos are those of the playlist just chosen, so the playlist index has to be settled
    // first.
    const TVideoCollection& videos = FPlaylistCollection[FActivePlaylistIndex].VideoCollection;
    if (videos.isEmpty()) {
        FActiveVideoIndex = -1;
        return;
    }
    const int lastVideo = int(videos.size()) - 1;
    if (FActiveVideoIndex < 0)
        FActiveVideoIndex = 0;
    else if (FActiveVideoIndex != lastVideo)
        FActiveVideoIndex = lastVideo;
}

// Only the outermost call tells the viewer, so a caller that brackets several additions causes one
// update. The counter is set back to 0 so that an unmatched call cannot hold back later updates.
void TOmVideo::EndUpdate()
{
    --FUpdateCount;
    if (FUpdateCount <= 0) {
        FUpdateCount = 0;
        if (IVideoViewerLink* viewer = FindVideoViewer())
            viewer->UpdateMediaCollection();
    }
}

int TOmVideo::PlaylistAdd(const TPlaylist& aPlaylist)
{
    return PlaylistAdd(aPlaylist.GrfObject, aPlaylist.VideoCollection);
}

int TOmVideo::PlaylistAdd(const std::shared_ptr<IGrfObject>& aGrfObject, const TVideoCollection& aVideoCollection)
{
    BeginUpdate();
    TPlaylist playlist;
    // The section object is duplicated as well, so the playlist keeps its own geometry; a null
    // object stays null and leaves the playlist without a line.
    playlist.GrfObject = aGrfObject ? aGrfObject->DuplicateGrf() : nullptr;
    // QList copies on write: detach every list now so that an edit here
    // never shows in the caller's lists, nor theirs here.
    for (const TVideoRec& video : aVideoCollection) {
        TVideoRec copy = video;
        copy.Calibration = TCalibrationRecs(video.Calibration.cbegin(), video.Calibration.cend());
        playlist.VideoCollection.append(copy);
    }
    FPlaylistCollection.append(playlist);
    NormalizeIndexes();
    const int index = int(FPlaylistCollection.size()) - 1;
    EndUpdate();
    return index;
}

void TOmVideo::LogIndexError(const char* Method, int Index)
{
    WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.%s, Msg: Index out of bounds - Index: %s"),
                    {ClassName, QString::fromLatin1(Method), QString::number(Index)});
}

void TOmVideo::PlaylistDelete(int aPlaylistIndex)
{
    BeginUpdate();
    // A wrong index is logged and changes nothing, but EndUpdate still runs, which keeps the
    // counter balanced.
    if (aPlaylistIndex < 0 || aPlaylistIndex >= FPlaylistCollection.size()) {
        LogIndexError("PlaylistDelete", aPlaylistIndex);
    } else {
        FPlaylistCollection.removeAt(aPlaylistIndex);
        NormalizeIndexes();
    }
    EndUpdate();
}

int TOmVideo::VideoAdd(int aPlaylistIndex, const TVideoRec& aVideoRec)
{
    BeginUpdate();
    // Stays -1 when the playlist index is wrong; otherwise it becomes the position of the new
    // video in its playlist.
    int result = -1;
    if (aPlaylistIndex < 0 || aPlaylistIndex >= FPlaylistCollection.size()) {
        LogIndexError("VideoAdd", aPlaylistIndex);
    } else {
        TVideoRec copy = aVideoRec;
        copy.Calibration = TCalibrationRecs(aVideoRec.Calibration.cbegin(), aVideoRec.Calibration.cend());
        TVideoCollection& videos = FPlaylistCollection[aPlaylistIndex].VideoCollection;
        videos.append(copy);
        result = int(videos.size()) - 1;
        NormalizeIndexes();
    }
    EndUpdate();
    return result;
}

void TOmVideo::VideoDelete(int aPlaylistIndex, int aVideoIndex)
{
    BeginUpdate();
    if (aPlaylistIndex < 0 || aPlaylistIndex >= FPlaylistCollection.size()) {
        LogIndexError("VideoDelete", aPlaylistIndex);
    } else if (TVideoCollection& videos = FPlaylistCollection[aPlaylistIndex].VideoCollection;
               aVideoIndex < 0 || aVideoIndex >= videos.size()) {
        LogIndexError("VideoDelete", aVideoIndex);
    } else {
        videos.removeAt(aVideoIndex);
        NormalizeIndexes();
    }
    EndUpdate();
}

// Takes the position reported for the video. What it does depends on the action in progress: it
// may set the time of the selected calibration point, store the position or ignore it.
void TOmVideo::SetActiveVideoPosition(double Value)
{
    switch (FVideoAction) {
    case vaNone:
        if (FSubMode == vsmCalibration && FCurrentCalibrationIndex >= 0) {
            if (HasActiveVideo() && FCurrentCalibrationIndex < ActiveVideoRef().Calibration.size()) {
                TCalibrationRec& point = ActiveVideoRef().Calibration[FCurrentCalibrationIndex];
                // The time belongs to the point only while the mark stands on it; with the mark
                // elsewhere the report is dropped.
                if (SameVideoReal(FMarkDistance, point.Distance)) {
                    point.Time = Value;
                    RedrawModesAndControls();
                }
            }
            // With a calibration point selected, FActiveVideoPosition is not updated here, whether
            // or not the point took the time.
            return;
        }
        [[fallthrough]];
    case vaCalibrationCreate:
        if (FActiveVideoPosition != Value)
            FActiveVideoPosition = Value;
        return;
    // During a drag the mouse decides, so positions reported meanwhile must not overwrite
    // anything.
    case vaVideoShifting:
    case vaCalibrationShifting:
        return;
    }
}

void TOmVideo::SetMarkDistance(double Value)
{
    // Calls from outside are ignored during any mouse action; the pointing methods therefore write
    // FMarkDistance directly.
    if (FVideoAction != vaNone)
        return;
    if (FSubMode == vsmCalibration && FCurrentCalibrationIndex >= 0 && HasActiveVideo() &&
        FCurrentCalibrationIndex < ActiveVideoRef().Calibration.size() &&
        !SameVideoReal(ActiveVideoRef().Calibration[FCurrentCalibrationIndex].Distance, Value)) {
        // Moving the mark off the selected point drops the selection, so later positions no longer
        // change that point's time.
        FCurrentCalibrationIndex = -1;
        RedrawModesAndControls();
    }
    if (Value == FMarkDistance)
        return;
    FMarkDistance = Value;
    FollowMark(Value);
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    // Redraws only while this mode is the active one and no view command is running, since such a
    // command draws the map itself.
    if (omd && omd->ActiveMode() == FModeType && !IsAppState(asViewCommand))
        RedrawModesAndControls();
}

// Shifts the view when the mark leaves it, placing the stretch ahead in the window at unchanged
// scale and rotation. The asViewCommand state set around the shift also stops this method from
// being entered again while it redraws.
void TOmVideo::FollowMark(double D)
{
    const ILayerVidCfgPtr cfg = VideoCfg();
    if (!cfg || !cfg->GetAutoShiftView() || IsAppState(asViewCommand))
        return;
    const IMapWindowPtr window = ActiveWindow();
    const IMapProjectionPtr projection = window ? window->GetProjection() : nullptr;
    const TDynCoordFArray line = SectionCoords();
    if (!projection || line.size() < 2)
        return;
    const TMapCoordF p = PolylinePointAt(line, D, 0);
    const float rotation = projection->Rotation();
    // A margin of the window counts as outside, so the view shifts before the mark reaches the
    // edge.
    const TMapRectF view = ScaleRectF(projection->Rect(), 0.95);
    if (CoordInRect(p, view))
        return;
    const double limitY = 0.95 * RectSizeY(view), limitX = 0.95 * RectSizeX(view);
    const double length = PolylineLength(line);
    const double step = 10 * projection->OnePixelSize();
    TMapRectF grown = MakeRectF(p, rotation);
    double s = D;
    // Grows a rectangle forward from the mark until it fills the view or the line ends. In a
    // window 1000 units wide the limit is 902.5; along a straight level line with steps of 10 it
    // stops at 910, so the new centre lies 455 ahead and the mark is still inside the 950 wide
    // view. The test of step prevents an endless loop when the pixel size is 0.
    while (step > 0 && s < length && RectSizeY(grown) <= limitY && RectSizeX(grown) <= limitX) {
        s = std::min(s + step, length);
        grown = ExtendRectByCoord(grown, PolylinePointAt(line, s, 0));
    }
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    SetAppState(asViewCommand);
    projection->SetProjection(paint ? paint->GetMonitorResolution() : projection->ClientDpi(), RectCentre(grown),
                              projection->Scale(), rotation);
    window->RedrawMap();
    ResetAppState(asViewCommand);
}

// Tells what lies under the point: 1 the mark, 2 a calibration point with its position in Index, 3
// a place for a new point, 0 nothing. The viewer submode yields only 0 or 1. Calibration points
// are tested before the line, as they lie on it and would otherwise be taken for free places.
int TOmVideo::HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P, int& Index) const
{
    Index = -1;
    if (!HasActiveVideo())
        return 0;
    const TDynCoordFArray line = SectionCoords();
    if (line.size() < 2)
        return 0;
    const double tolerance = Tolerance(MapWin);
    if (FSubMode == vsmViewer) {
        const IMapProjectionPtr projection = MapWin ? MapWin->GetProjection() : nullptr;
        const TMapCoordF at = PolylinePointAt(line, FMarkDistance, 0);
        const float rotation = PolylineAngleAt(line, FMarkDistance);
        TDynCoordFArray outline;
        if (projection) {
            // The mark is placed as WindowPaint places it, so its outline matches what is drawn.
            FMarkObj->SetOrigin(at);
            FMarkObj->SetRotation(rotation);
            outline = FMarkObj->Border(*projection);
        }
        TMapRectF rect;
        if (outline.size() > 1) {
            rect = LinesRect(TLines{outline}, rotation);
        } else {
            // A mark without a symbol (no definition to draw it by) is
            // picked within the tolerance of its place.
            rect = InflateRectF(MakeRectF(at, rotation), tolerance, tolerance);
        }
        return CoordInRect(P, rect) ? 1 : 0;
    }
    const TCalibrationRecs& cal = ActiveVideoRef().Calibration;
    for (qsizetype i = 0; i < cal.size(); ++i) {
        const TMapCoordF at = PolylinePointAt(line, cal[i].Distance, 0);
        double d = std::hypot(P.Y - at.Y, P.X - at.X);
        if (d < 0.0001)
            d = 0;
        // The first point within the tolerance wins, even when a later one is nearer.
        if (d < tolerance) {
            Index = int(i);
            return 2;
        }
    }
    const double s = ConstrainDistance(StationOnLine(P, line));
    // The calibration interval of a distance: 0 at or before the first
    // point, i within [Di-1, Di], n at or beyond the last.
    const auto sameInterval = [&cal](double A, double B) {
        // cal must not be empty here; the caller tests isEmpty first.
        const qsizetype n = cal.size();
        if (A <= cal[0].Distance && B <= cal[0].Distance)
            return true;
        if (A >= cal[n - 1].Distance && B >= cal[n - 1].Distance)
            return true;
        for (qsizetype i = 1; i < n; ++i) {
            const double lo = cal[i - 1].Distance, hi = cal[i].Distance;
            // Both ends belong to the interval. With points at 10, 50 and 90 and the mark at 30, a
            // click at 40 is accepted and one at 60 is not, while a mark at exactly 50 allows both
            // sides.
            if (A >= lo && A <= hi && B >= lo && B <= hi)
                return true;
        }
        return false;
    };
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        if (DistanceToAbscissa(P, line[i], line[i + 1]) < tolerance) {
            if (cal.isEmpty() || sameInterval(s, FMarkDistance))
                return 3;
        }
    }
    return 0;
}

// Limits a dragged distance to places that suit the calibration. Outside the calibration submode
// this applies only if a viewer is there and uses the calibration; without a drag the distance
// comes back unchanged.
double TOmVideo::ConstrainDistance(double X) const
{
    if (!HasActiveVideo())
        return X;
    const TCalibrationRecs& cal = ActiveVideoRef().Calibration;
    const IVideoViewerLink* viewer = FSubMode == vsmCalibration ? nullptr : FindVideoViewer();
    if (cal.isEmpty() || (FSubMode != vsmCalibration && !(viewer && viewer->UseCalibration())))
        return X;
    double result = X;
    if (FVideoAction == vaVideoShifting) {
        // Keeps the mark out of stretches without video. Take points (10 m, 0 s), (50 m, 20 s),
        // (60 m, 20 s) and (90 m, 40 s) in a video of 40 s: 5 becomes 10 and 95 becomes 90.
        // Between 50 and 60 the time stands still, so 53 goes to 50, 57 to 60 and the middle, 55,
        // to 50.
        for (qsizetype i = 0; i < cal.size(); ++i) {
            const double di = cal[i].Distance, ti = cal[i].Time;
            if (X > di && SameVideoReal(ti, FActiveVideoDuration))
                result = di;
            if (X <= di && i == 0 && ti == 0)
                result = di;
            if (i > 0 && ti == cal[i - 1].Time && cal[i - 1].Distance < X && X < di)
                result = X - cal[i - 1].Distance <= di - X ? cal[i - 1].Distance : di;
        }
    } else if (FVideoAction == vaCalibrationShifting && FCurrentCalibrationIndex >= 0 &&
               FCurrentCalibrationIndex < cal.size()) {
        const int c = FCurrentCalibrationIndex;
        // A point may reach its neighbours but not pass them, which keeps the list ordered by
        // distance. With points at 10, 50 and 90, dragging the middle one to 95 leaves it at 90.
        if (c > 0 && X <= cal[c - 1].Distance)
            result = cal[c - 1].Distance;
        if (c + 1 < cal.size() && X >= cal[c + 1].Distance)
            result = cal[c + 1].Distance;
    }
    return result;
}

void TOmVideo::SignalActivate(bool Started)
{
    if (!Started)
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            gui->RefreshControls();
}

void TOmVideo::SignalDeactivate(bool Finished)
{
    TOperatingMode::SignalDeactivate(Finished);
    // The files and the callback wait for the final end; a mode that is merely interrupted keeps
    // both.
    if (!Finished)
        return;
    for (const TPlaylist& playlist : FPlaylistCollection)
        for (const TVideoRec& video : playlist.VideoCollection)
            if (video.Temporary && InAppTempDir(video.URL))
                QFile::remove(video.URL);
    if (FCallBack)
        FCallBack(FOK, GetActivePlaylist(), FActiveVideoDuration);
}

bool TOmVideo::CanFinish()
{
    // Only a calibration not yet confirmed with OK needs the question. When the user declines to
    // break off, the viewer is brought back and the mode goes on.
    if (FSubMode != vsmCalibration || FOK)
        return true;
    if (ShowOptionalQuestion(BreakQuestionKey, BreakQuestionText, false))
        return true;
    if (IVideoViewerLink* viewer = FindVideoViewer())
        viewer->ShowViewer();
    return false;
}

void TOmVideo::PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    switch (FVideoAction) {
    case vaNone: {
        int index = -1;
        const int code = HitTest(MapWin, RP, index);
        const char* cursor = nullptr;
        switch (code) {
        case 1:
            cursor = "CUR_CROSSMOVE";
            FHint = QStringLiteral("posunout video značku");
            break;
        case 2:
            // The selected point can be dragged and gets the move cursor; another one is first
            // selected by the press.
            if (index == FCurrentCalibrationIndex) {
                cursor = "CUR_CROSSMOVE";
                FHint = QStringLiteral("posunout kalibrační bod");
            } else {
                cursor = "CUR_CROSSSELECT";
                FHint = QStringLiteral("vybrat kalibrační bod");
            }
            break;
        case 3:
            cursor = "CUR_CROSSINSERT";
            FHint = QStringLiteral("vložit nový kalibrační bod");
            break;
        default:
            FHint.clear();
            break;
        }
        SetWindowsCursor(cursor ? MapCursor(QString::fromLatin1(cursor)) : int16_t(crDefault), false);
        return;
    }
    case vaVideoShifting: {
        // Written directly because SetMarkDistance ignores calls while an action is in progress.
        FMarkDistance = ConstrainDistance(StationOnLine(RP, SectionCoords()));
        const ILayerVidCfgPtr cfg = VideoCfg();
        // Without continuous shifting the viewer is told only once, when the button is released.
        if (cfg && cfg->GetVideoViewer().ContinuousVideoShifting)
            if (IVideoViewerLink* viewer = FindVideoViewer())
                viewer->UpdatePosition(true);
        RedrawModesAndControls();
        return;
    }
    case vaCalibrationShifting:
        if (HasActiveVideo() && FCurrentCalibrationIndex >= 0 &&
            FCurrentCalibrationIndex < ActiveVideoRef().Calibration.size()) {
            // FCurrentCalibrationIndex stays valid during the drag because the limits prevent a
            // change of order.
            const double d = ConstrainDistance(StationOnLine(RP, SectionCoords()));
            ActiveVideoRef().Calibration[FCurrentCalibrationIndex].Distance = d;
            RedrawModesAndControls();
        }
        return;
    case vaCalibrationCreate:
        return;
    }
}

// Starts the action that the following moves and the release carry on. Pressing on the mark only
// sets the action; a calibration point is selected as well, and a free place on the line gets a
// new point at once.
void TOmVideo::PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    int index = -1;
    const int code = HitTest(MapWin, RP, index);
    // The code is cast straight to the enumeration, so the numbering of TVideoAction and the
    // results of HitTest must change together.
    FVideoAction = TVideoAction(code);
    IVideoViewerLink* viewer = FindVideoViewer();
    if (code == 2) {
        FCurrentCalibrationIndex = index;
        FMarkDistance = ActiveVideoRef().Calibration[index].Distance;
        if (viewer)
            viewer->UpdatePosition(true);
        RedrawModesAndControls();
    } else if (code == 3) {
        const double t = StationOnLine(RP, SectionCoords());
        if (viewer)
            viewer->UpdatePosition(true);
        TCalibrationRecs& cal = ActiveVideoRef().Calibration;
        // The binary search needs the points in order of distance. With 10, 50 and 90, a click at
        // 60 gives place 2; a distance equal to an existing one goes after it.
        const auto at = std::upper_bound(cal.begin(), cal.end(), t,
                                         [](double D, const TCalibrationRec& R) { return D < R.Distance; });
        const qsizetype place = at - cal.begin();
        cal.insert(place, TCalibrationRec{t, FActiveVideoPosition});
        FCurrentCalibrationIndex = int(place);
    }
}

void TOmVideo::PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)MapWin;
    (void)Shift;
    IVideoViewerLink* viewer = FindVideoViewer();
    switch (FVideoAction) {
    case vaNone:
        return;
    case vaVideoShifting:
        FMarkDistance = ConstrainDistance(StationOnLine(RP, SectionCoords()));
        // Reset before the viewer is told, because reports that come back during UpdatePosition
        // would be ignored while the drag is still marked as running.
        FVideoAction = vaNone;
        if (viewer)
            viewer->UpdatePosition(true);
        RedrawModesAndControls();
        return;
    case vaCalibrationShifting:
        // Applies the release position too, since the last move may have been reported elsewhere.
        if (HasActiveVideo() && FCurrentCalibrationIndex >= 0 &&
            FCurrentCalibrationIndex < ActiveVideoRef().Calibration.size())
            ActiveVideoRef().Calibration[FCurrentCalibrationIndex].Distance =
                ConstrainDistance(StationOnLine(RP, SectionCoords()));
        FVideoAction = vaNone;
        RedrawModesAndControls();
        return;
    case vaCalibrationCreate:
        FMarkDistance = StationOnLine(RP, SectionCoords());
        // Here the action stays set during the call: under vaCalibrationCreate a reported position
        // goes to FActiveVideoPosition, from which the new point's time is taken next. With vaNone
        // the selected point would be handled instead.
        if (viewer)
            viewer->UpdatePosition(true);
        if (HasActiveVideo() && FCurrentCalibrationIndex >= 0 &&
            FCurrentCalibrationIndex < ActiveVideoRef().Calibration.size())
            ActiveVideoRef().Calibration[FCurrentCalibrationIndex].Time = FActiveVideoPosition;
        RedrawModesAndControls();
        FVideoAction = vaNone;
        return;
    }
}

void TOmVideo::PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift)
{
    (void)Shift;
    if (FSubMode != vsmCalibration)
        return;
    int index = -1;
    if (HitTest(MapWin, RP, index) != 2)
        return;
    // HitTest returns 2 only with an active video and a valid index, so no further check is
    // needed.
    ActiveVideoRef().Calibration.removeAt(index);
    // Removal shifts the positions behind it, so the old selection could mean another point.
    FCurrentCalibrationIndex = -1;
}

QString TOmVideo::CalibrationLabel(const TCalibrationRec& Rec)
{
    // Times are kept in seconds and the stamp takes milliseconds: 3.2 s gives 3200, and 0 is
    // raised to 1.
    const double ms = std::max(1.0, std::nearbyint(Rec.Time * 1000));
    return QStringLiteral("%1 m (%2 s)")
        .arg(FormatFloat(QStringLiteral("0.0"), Rec.Distance), VideoTimeStamp(ms));
}

void TOmVideo::WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC)
{
    (void)MapWin;
    if (!HasActiveVideo())
        return;
    const TDynCoordFArray line = SectionCoords();
    if (line.size() < 2)
        return;
    // The mark's place is worked out anew at each paint, so a changed distance needs only a
    // redraw.
    FMarkObj->SetOrigin(PolylinePointAt(line, FMarkDistance, 0));
    FMarkObj->SetRotation(PolylineAngleAt(line, FMarkDistance));
    TGrfDrawCfg drawCfg;
    const std::shared_ptr<ILayerVID> layer = VideoLayer();
    if (const ILayerVidCfgPtr cfg = layer ? layer->GetVidCfg() : nullptr) {
        const auto track = layer->GetTrackFile();
        // A layer without a track file passes an empty name.
        cfg->GetDrawCfg(QString(), track ? track->GetFullName() : TIdaFullName(), drawCfg);
    }
    FMarkObj->Draw(MC, drawCfg, dmNormal);
    if (FSubMode != vsmCalibration)
        return;
    const IMapProjectionPtr& projection = MC.Projection();
    const double px = projection ? projection->OnePixelSize() : 0;
    // Tied to the pixel size, so the circles look equally large at every scale.
    const double radius = 4.5 * px;
    // Turning against the map's rotation keeps the labels level on the screen.
    const float upright = projection ? -projection->Rotation() : 0.0f;
    const TCalibrationRecs& cal = ActiveVideoRef().Calibration;
    for (qsizetype i = 0; i < cal.size(); ++i) {
        const TMapCoordF at = PolylinePointAt(line, cal[i].Distance, 0);
        // The selected point gets its label here, but its circle waits until after the loop.
        if (i != FCurrentCalibrationIndex) {
            MC.Brush()->AssignSolid(PointColor);
            MC.FillCircle(at, radius);
        }
        MC.Font()->Assign(QStringLiteral("Arial"), TMapSize{12, muPixel}, {}, TJustification{jhLeft, jvTop},
                          0xFF000000u);
        MC.DrawString(at, upright, 1, 0, CalibrationLabel(cal[i]));
    }
    // Drawn last so that neighbouring circles and labels do not cover the selected point.
    if (FCurrentCalibrationIndex >= 0 && FCurrentCalibrationIndex < cal.size()) {
        MC.Brush()->AssignSolid(SelectedPointColor);
        MC.FillCircle(PolylinePointAt(line, cal[FCurrentCalibrationIndex].Distance, 0), radius);
    }
}

// Registers in two steps: a creator is stored under the class name, and when run it registers the
// mode under the number given in "Mode". A missing parameter reads as 0. Without a dispatcher the
// creator reports false and registers nothing.
void RegisterVideoModeClass()
{
    RegisterClassCreator(TOmVideo::ClassName, [](QVariantMap& Params) {
        const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
        if (!omd)
            return false;
        omd->RegisterMode(TOperatingModeType(Params.value(QStringLiteral("Mode")).toInt()), TOmVideo::ClassName,
                          [](TOperatingModeType Mode, TDBAction Action) -> IOperatingModePtr {
                              return TOperatingMode::Create<TOmVideo>(Mode, Action);
                          });
        return true;
    });
}
