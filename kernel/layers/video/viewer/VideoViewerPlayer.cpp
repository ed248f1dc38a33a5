#include "kernel/layers/video/viewer/VideoViewerPlayer.h"

#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>

namespace {

class TQtVideoViewerPlayer : public IVideoViewerPlayer
{
public:
    explicit TQtVideoViewerPlayer(QWidget* Owner)
        : FPlayer(new QMediaPlayer(Owner)), FAudio(new QAudioOutput(FPlayer)), FVideo(new QVideoWidget(Owner))
    {
        FPlayer->setAudioOutput(FAudio);
        FPlayer->setVideoOutput(FVideo);
        QObject::connect(FPlayer, &QMediaPlayer::mediaStatusChanged, FPlayer, [this](QMediaPlayer::MediaStatus S) {
            if (S == QMediaPlayer::LoadedMedia && !FOpened) {
                FOpened = true;
                if (OnOpened)
                    OnOpened();
            }
        });
        QObject::connect(FPlayer, &QMediaPlayer::playbackStateChanged, FPlayer, [this] {
            if (OnPlayStateChange)
                OnPlayStateChange(PlayState());
        });
    }
    ~TQtVideoViewerPlayer() override
    {
        delete FPlayer;
        delete FVideo;
    }
    double CurrentPosition() const override { return FPlayer->position() / 1000.0; }
    void SetCurrentPosition(double Seconds) override
    {
        const double old = CurrentPosition();
        FPlayer->setPosition(std::isfinite(Seconds) && Seconds > 0 ? qint64(std::llround(Seconds * 1000)) : 0);
        if (OnPositionChange)
            OnPositionChange(old, CurrentPosition());
    }
    QString StatusText() const override
    {
        switch (FPlayer->playbackState()) {
        case QMediaPlayer::PlayingState:
            return QStringLiteral("Přehrávání");
        case QMediaPlayer::PausedState:
            return QStringLiteral("Pozastaveno");
        case QMediaPlayer::StoppedState:
            break;
        }
        return QStringLiteral("Zastaveno");
    }
    void SetURL(const QString& URL) override
    {
        FURL = URL;
        FOpened = false;
        FPlayer->setSource(URL.isEmpty() ? QUrl() : QUrl::fromLocalFile(URL));
    }
    QString URL() const override { return FURL; }
    void Play() override { FPlayer->play(); }
    void Pause() override { FPlayer->pause(); }
    void Stop() override { FPlayer->stop(); }
    double DurationMs() const override { return double(FPlayer->duration()); }
    double FrameRate() const override
    {
        const QVariant rate = FPlayer->metaData().value(QMediaMetaData::VideoFrameRate);
        const double value = rate.isValid() ? rate.toDouble() : 0;
        return std::isfinite(value) && value > 0 ? value : 0;
    }
    QWidget* VideoWidget() const override { return FVideo; }
    void SetVolume(int Value) override { FAudio->setVolume(float(std::clamp(Value, 0, 100)) / 100.0f); }
    void SetMuted(bool Value) override { FAudio->setMuted(Value); }
    int PlayState() const override
    {
        if (FPlayer->source().isEmpty())
            return 10;
        switch (FPlayer->playbackState()) {
        case QMediaPlayer::PlayingState:
            return 3;
        case QMediaPlayer::PausedState:
            return 2;
        case QMediaPlayer::StoppedState:
            break;
        }
        return 1;
    }

private:
    QMediaPlayer* FPlayer;
    QAudioOutput* FAudio;
    QVideoWidget* FVideo;
    QString FURL;
    bool FOpened = false;
};

} // namespace

IVideoViewerPlayerPtr MakeQtVideoViewerPlayer(QWidget* Owner)
{
    return std::make_shared<TQtVideoViewerPlayer>(Owner);
}

TVideoViewerPlayerFactory& VideoViewerPlayerFactory()
{
    static TVideoViewerPlayerFactory factory = MakeQtVideoViewerPlayer;
    return factory;
}
