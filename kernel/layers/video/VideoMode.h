#pragma once
// TOmVideo: the map operating mode that accompanies the video viewer. It
// keeps the playlists to show (a section line with its videos), which
// playlist and video are active, and a mark on the section line at the
// place the video shows. In the viewer sub-mode the user drags the mark and
// the video follows; in the calibration sub-mode the active video's
// calibration points are drawn with their distance and time and can be
// selected, dragged, inserted and deleted. When the mode ends it hands the
// active playlist back to its starter.
//
// Distances are metres along the oriented section line: the section's line
// from its first vertex, reversed for a video taken against the section, so
// that they grow in the direction the camera travelled.
//
// The viewer is reached through IVideoViewerLink, found by the locator the
// viewer's window installs; without one every call to it does nothing.
// Main thread only.
#include "kernel/display/MapOperatingMode.h"
#include "kernel/layers/video/VideoTypes.h"

#include <functional>
#include <memory>

class IObjPoint;

// What the video mode asks of the video viewer tool window.
class IVideoViewerLink
{
public:
    virtual ~IVideoViewerLink() = default;
    // The active playlist's videos listed again and the active one opened.
    virtual void UpdateMediaCollection() = 0;
    // The player brought to the time of the mode's mark.
    virtual void UpdatePosition(bool Force) = 0;
    // "kalibrovaný průběh" is checked: the viewer follows the calibration.
    virtual bool UseCalibration() const = 0;
    // The viewer's window shown again (a refused ending).
    virtual void ShowViewer() = 0;
};

// How the mode finds the viewer; the viewer's window installs one, tests a
// double. An empty locator (the default) finds none.
using TVideoViewerLocator = std::function<IVideoViewerLink*()>;
void SetVideoViewerLocator(TVideoViewerLocator Locator);
IVideoViewerLink* FindVideoViewer();

// What a pressed pointer is doing.
enum TVideoAction : uint8_t { vaNone, vaVideoShifting, vaCalibrationShifting, vaCalibrationCreate };

class IOmVideo
{
public:
    virtual ~IOmVideo() = default;
    virtual TVideoSubMode GetSubMode() const = 0;
    virtual void SetSubMode(TVideoSubMode Value) = 0;
    virtual TPlaylistCollection& PlaylistCollection() = 0;
    virtual void SetPlaylistCollection(const TPlaylistCollection& Value) = 0;
    virtual int GetActivePlaylistIndex() const = 0;
    virtual void SetActivePlaylistIndex(int Value) = 0;
    virtual TPlaylist GetActivePlaylist() const = 0;
    virtual int GetActiveVideoIndex() const = 0;
    virtual void SetActiveVideoIndex(int Value) = 0;
    virtual TVideoRec GetActiveVideo() const = 0;
    virtual double GetActiveVideoDuration() const = 0;
    virtual void SetActiveVideoDuration(double Value) = 0;
    virtual double GetActiveVideoPosition() const = 0;
    virtual void SetActiveVideoPosition(double Value) = 0;
    virtual double GetMarkDistance() const = 0;
    virtual void SetMarkDistance(double Value) = 0;
    virtual TVideoModeCallBack GetCallBack() const = 0;
    virtual void SetCallBack(const TVideoModeCallBack& Value) = 0;
    virtual TVideoBeforeDestroy GetBeforeDestroy() const = 0;
    virtual void SetBeforeDestroy(const TVideoBeforeDestroy& Value) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual int PlaylistAdd(const TPlaylist& aPlaylist) = 0;
    virtual int PlaylistAdd(const std::shared_ptr<IGrfObject>& aGrfObject, const TVideoCollection& aVideoCollection) = 0;
    virtual void PlaylistDelete(int aPlaylistIndex) = 0;
    virtual int VideoAdd(int aPlaylistIndex, const TVideoRec& aVideoRec) = 0;
    virtual void VideoDelete(int aPlaylistIndex, int aVideoIndex) = 0;
};
using IOmVideoPtr = std::shared_ptr<IOmVideo>;

class TOmVideo : public TOperatingMode, public IOmVideo
{
public:
    static inline const QString ClassName = QStringLiteral("TOmVideo");
    static inline const QString BreakQuestionKey = QStringLiteral("Tvorba/editace\\Přerušení kalibrace video souboru");
    static inline const QString BreakQuestionText = QStringLiteral("Přerušit kalibraci video souboru?");
    static constexpr uint32_t PointColor = 0xFF0000FFu;
    static constexpr uint32_t SelectedPointColor = 0xFFFF0000u;

    TOmVideo(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOmVideo ------------------------------------------------------------
    TVideoSubMode GetSubMode() const override { return FSubMode; }
    void SetSubMode(TVideoSubMode Value) override { FSubMode = Value; }
    TPlaylistCollection& PlaylistCollection() override { return FPlaylistCollection; }
    void SetPlaylistCollection(const TPlaylistCollection& Value) override { FPlaylistCollection = Value; }
    int GetActivePlaylistIndex() const override { return FActivePlaylistIndex; }
    void SetActivePlaylistIndex(int Value) override { FActivePlaylistIndex = Value; }
    TPlaylist GetActivePlaylist() const override;
    int GetActiveVideoIndex() const override { return FActiveVideoIndex; }
    void SetActiveVideoIndex(int Value) override { FActiveVideoIndex = Value; }
    TVideoRec GetActiveVideo() const override;
    double GetActiveVideoDuration() const override { return FActiveVideoDuration; }
    void SetActiveVideoDuration(double Value) override { FActiveVideoDuration = Value; }
    double GetActiveVideoPosition() const override { return FActiveVideoPosition; }
    void SetActiveVideoPosition(double Value) override;
    double GetMarkDistance() const override { return FMarkDistance; }
    void SetMarkDistance(double Value) override;
    TVideoModeCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TVideoModeCallBack& Value) override { FCallBack = Value; }
    TVideoBeforeDestroy GetBeforeDestroy() const override { return FBeforeDestroy; }
    void SetBeforeDestroy(const TVideoBeforeDestroy& Value) override { FBeforeDestroy = Value; }
    void BeginUpdate() override { ++FUpdateCount; }
    void EndUpdate() override;
    int PlaylistAdd(const TPlaylist& aPlaylist) override;
    int PlaylistAdd(const std::shared_ptr<IGrfObject>& aGrfObject, const TVideoCollection& aVideoCollection) override;
    void PlaylistDelete(int aPlaylistIndex) override;
    int VideoAdd(int aPlaylistIndex, const TVideoRec& aVideoRec) override;
    void VideoDelete(int aPlaylistIndex, int aVideoIndex) override;

    // ---- the operating mode -------------------------------------------------
    void RefreshCfg() override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    bool CanFinish() override;
    // Marks the ending as accepted; the dispatcher then ends the mode.
    void Accept() override { FOK = true; }
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- what the viewer and the tests read ----------------------------------
    TVideoAction VideoAction() const { return FVideoAction; }
    int CurrentCalibrationIndex() const { return FCurrentCalibrationIndex; }
    void SetCurrentCalibrationIndex(int Value) { FCurrentCalibrationIndex = Value; }
    bool Ok() const { return FOK; }
    const std::shared_ptr<IObjPoint>& MarkObj() const { return FMarkObj; }
    // The active playlist's line, reversed for a video against the section;
    // empty without an active playlist and video.
    TDynCoordFArray SectionCoords() const;
    // 0 nothing, 1 the mark, 2 calibration point Index, 3 a place to insert.
    int HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& P, int& Index) const;
    double ConstrainDistance(double X) const;
    // The label of a calibration point: "100,0 m (00:00:10:000 s)".
    static QString CalibrationLabel(const TCalibrationRec& Rec);

protected:
    void DoOnCreate() override;
    void DoOnDestroy() override;

private:
    bool HasActiveVideo() const;
    TVideoRec& ActiveVideoRef();
    const TVideoRec& ActiveVideoRef() const;
    void NormalizeIndexes();
    void StyleMark(bool AlwaysLink);
    void FollowMark(double D);
    static void LogIndexError(const char* Method, int Index);

    std::shared_ptr<IObjPoint> FMarkObj;
    int FUpdateCount = 0;
    TVideoAction FVideoAction = vaNone;
    bool FOK = false;
    TVideoSubMode FSubMode = vsmViewer;
    TPlaylistCollection FPlaylistCollection;
    int FActivePlaylistIndex = -1;
    int FActiveVideoIndex = -1;
    int FCurrentCalibrationIndex = -1;
    double FActiveVideoDuration = 0;
    double FActiveVideoPosition = 0;
    double FMarkDistance = 0;
    TVideoModeCallBack FCallBack;
    TVideoBeforeDestroy FBeforeDestroy;
};
using TOmVideoPtr = std::shared_ptr<TOmVideo>;

// Makes the mode known by its class name: the call with the parameter
// "Mode" registers it with the dispatcher under that number.
void RegisterVideoModeClass();
