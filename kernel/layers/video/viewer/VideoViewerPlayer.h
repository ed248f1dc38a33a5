#pragma once
// The player of the video viewer: a media address opened, played, paused,
// stopped and wound, its cached position read and set, its length, frame
// rate, picture size and status text, full screen, its own control strip,
// the fitting of the picture, and the properties of a media read apart.
// The viewer makes it through a factory, so that a test gives a double and
// a machine without a multimedia backend gives none. Main thread only.
#include "kernel/layers/video/VideoSyncCore.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

// The properties of one media, read without playing it.
struct TVideoMediaInfo
{
    double DurationSec = 0;
    // The attributes by name with their values as text, in the media's order.
    QList<QPair<QString, QString>> Attributes;
};

// "mm:ss" of a length in seconds; minutes go on past 59.
QString VideoDurationString(double Seconds);

class IVideoViewerPlayer : public IVideoSyncPlayer
{
public:
    // The height of the player's own control strip under the picture.
    static constexpr int ControlStripHeight = 65;
    // openState of a loaded media.
    static constexpr int MediaOpen = 13;

    // Opens URL (a file path); an empty one clears the player.
    virtual void SetURL(const QString& URL) = 0;
    virtual QString URL() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Winding at five times the pace, forward and back.
    virtual void FastForward() = 0;
    virtual void FastReverse() = 0;
    // "FastForward" and "FastReverse": whether the player can do it now.
    virtual bool IsAvailable(const QString& Name) const = 0;
    // Milliseconds; 0 until known.
    virtual double DurationMs() const = 0;
    // Frames a second from the media's metadata; 0 when it gives none.
    virtual double FrameRate() const = 0;
    // The media's own picture size; empty until known.
    virtual QSize ImageSourceSize() const = 0;
    // MediaOpen once the media is loaded, 0 otherwise.
    virtual int OpenState() const = 0;
    // 0 to 100.
    virtual void SetVolume(int Value) = 0;
    virtual int Volume() const = 0;
    virtual void SetMuted(bool Value) = 0;
    virtual bool Muted() const = 0;
    // Starts playing as soon as a media is loaded.
    virtual void SetAutoStart(bool Value) = 0;
    // 10 without media, 1 stopped, 2 paused, 3 playing, 4 winding forward,
    // 5 winding back.
    virtual int PlayState() const = 0;
    // The picture over the whole screen; throws when the player refuses.
    virtual void SetFullScreen(bool Value) = 0;
    virtual bool FullScreen() const = 0;
    // "full": the player's own strip (play, pause, stop, seek, volume) under
    // the picture; "none": the picture alone.
    virtual void SetUiMode(const QString& Value) = 0;
    virtual QString UiMode() const = 0;
    // The picture scaled to the panel keeping its aspect; otherwise at its
    // own size, centred.
    virtual void SetStretchToFit(bool Value) = 0;
    virtual bool StretchToFit() const = 0;
    // Repaints the picture.
    virtual void Refresh() = 0;
    // Reads the properties of the media at URL with a player of its own;
    // Done runs once they are read, never for a media that cannot be read.
    virtual void NewMedia(const QString& URL, std::function<void(const TVideoMediaInfo&)> Done) = 0;
    // The picture and the strip; owned by the player's owner widget.
    virtual QWidget* VideoWidget() const = 0;
    // Called once per media when it is loaded, and for a jump of the
    // position (a seek), never for the steady advance of playback.
    std::function<void()> OnOpened;
    std::function<void(double OldPosition, double NewPosition)> OnPositionChange;
    std::function<void(int State)> OnPlayStateChange;
};
using IVideoViewerPlayerPtr = std::shared_ptr<IVideoViewerPlayer>;

// Makes the player with its picture inside Owner; null when the
// multimedia backend cannot make one.
using TVideoViewerPlayerFactory = std::function<IVideoViewerPlayerPtr(QWidget* Owner)>;
// The factory in use; by default the Qt Multimedia player.
TVideoViewerPlayerFactory& VideoViewerPlayerFactory();
IVideoViewerPlayerPtr MakeQtVideoViewerPlayer(QWidget* Owner);
