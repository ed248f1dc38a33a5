#pragma once
// The player of the video viewer: a media address opened, played, paused
// and stopped, its cached position read and set, its length, frame rate and
// status text, and its picture widget. The viewer makes it through a
// factory, so that a test gives a double and a machine without a multimedia
// backend gives none. Main thread only.
#include "kernel/layers/video/VideoSyncCore.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

class IVideoViewerPlayer : public IVideoSyncPlayer
{
public:
    // Opens URL (a file path); an empty one clears the player.
    virtual void SetURL(const QString& URL) = 0;
    virtual QString URL() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Milliseconds; 0 until known.
    virtual double DurationMs() const = 0;
    // Frames a second from the media's metadata; 0 when it gives none.
    virtual double FrameRate() const = 0;
    // 0 to 100.
    virtual void SetVolume(int Value) = 0;
    virtual void SetMuted(bool Value) = 0;
    // 10 without media, 1 stopped, 2 paused, 3 playing.
    virtual int PlayState() const = 0;
    // The picture; owned by the player's owner widget.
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
