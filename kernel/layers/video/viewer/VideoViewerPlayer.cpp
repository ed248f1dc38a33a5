/*
 * Plays a video through Qt Multimedia behind the IVideoViewerPlayer interface and reports it with
 * small integer play states. A panel widget holds the picture and an optional strip of controls;
 * the player class drives a QMediaPlayer, and the strip's buttons and sliders call the same
 * methods as outside callers do. SetURL resets everything and loads the source; the media counts
 * as open once its picture size is known, if need be after a hidden preroll that waits for the
 * first frame, and only then are OnOpened and the automatic start run. Play state changes pass
 * through one function that drops repeats. Winding back is made of timed seeks on a paused player.
 */
#include "kernel/layers/video/viewer/VideoViewerPlayer.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/MediaFailure.h"

#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>

QString VideoDurationString(double Seconds)
{
    const int64_t s = std::isfinite(Seconds) && Seconds > 0 ? int64_t(std::nearbyint(Seconds)) : 0;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

namespace {

// The panel the player lives in: the picture and, in "full" mode, the
// strip of the player's own controls under it.
class TVideoPlayerPanel : public QWidget
{
public:
    explicit TVideoPlayerPanel(QWidget* Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("VideoPlayerPanel"));
        Video = new QVideoWidget(this);
        Video->setObjectName(QStringLiteral("VideoPicture"));
        Strip = new QWidget(this);
        Strip->setObjectName(QStringLiteral("VideoPlayerStrip"));
        Strip->setFixedHeight(IVideoViewerPlayer::ControlStripHeight);
        auto* rows = new QVBoxLayout(Strip);
        rows->setContentsMargins(4, 2, 4, 2);
        Seek = new QSlider(Qt::Horizontal, Strip);
        Seek->setObjectName(QStringLiteral("StripSeek"));
        rows->addWidget(Seek);
        auto* buttons = new QHBoxLayout;
        PlayButton = new QPushButton(QStringLiteral("Přehrát"), Strip);
        PauseButton = new QPushButton(QStringLiteral("Pozastavit"), Strip);
        StopButton = new QPushButton(QStringLiteral("Zastavit"), Strip);
        PlayButton->setObjectName(QStringLiteral("StripPlay"));
        PauseButton->setObjectName(QStringLiteral("StripPause"));
        StopButton->setObjectName(QStringLiteral("StripStop"));
        Volume = new QSlider(Qt::Horizontal, Strip);
        Volume->setObjectName(QStringLiteral("StripVolume"));
        Volume->setRange(0, 100);
        Volume->setFixedWidth(100);
        for (QWidget* w : {static_cast<QWidget*>(PlayButton), static_cast<QWidget*>(PauseButton),
                           static_cast<QWidget*>(StopButton)})
            buttons->addWidget(w);
        buttons->addStretch(1);
        buttons->addWidget(Volume);
        rows->addLayout(buttons);
        Strip->setVisible(false);
    }

    // The strip's visibility changes the area left for the picture, so the layout has to be redone
    // after it.
    void SetFull(bool Value)
    {
        Strip->setVisible(Value);
        Arrange();
    }
    void SetStretch(bool Value)
    {
        Stretch = Value;
        Arrange();
    }
    void SetImageSize(const QSize& Value)
    {
        ImageSize = Value;
        Arrange();
    }

    // The picture fills the area above the strip when stretched (the video
    // widget keeps the aspect), otherwise it has its own size, centred.
    void Arrange()
    {
        // isVisibleTo asks whether the strip would show if the panel did, so the height is right
        // even while the panel itself is still hidden.
        const int strip = Strip->isVisibleTo(this) ? IVideoViewerPlayer::ControlStripHeight : 0;
        const QRect area(0, 0, width(), std::max(0, height() - strip));
        Strip->setGeometry(0, area.height(), width(), strip);
        // In full screen the video widget is a window of its own, and giving it the panel's
        // geometry would disturb that. SetFullScreen calls Arrange again on the way back.
        if (Video->isFullScreen())
            return;
        // An empty size means that the picture's size isn't known yet; the picture then takes the
        // whole area, as if stretched.
        if (Stretch || ImageSize.isEmpty()) {
            Video->setGeometry(area);
            return;
        }
        QRect picture(QPoint(0, 0), ImageSize);
        // A picture larger than the area is cut evenly on all sides: 640x480 in an area of 320x240
        // is placed at -160, -120.
        picture.moveCenter(area.center());
        Video->setGeometry(picture);
    }

    QVideoWidget* Video = nullptr;
    QWidget* Strip = nullptr;
    QSlider* Seek = nullptr;
    QSlider* Volume = nullptr;
    QPushButton* PlayButton = nullptr;
    QPushButton* PauseButton = nullptr;
    QPushButton* StopButton = nullptr;
    bool Stretch = false;
    QSize ImageSize;

protected:
    void resizeEvent(QResizeEvent* Event) override
    {
        QWidget::resizeEvent(Event);
        Arrange();
    }
};

// Both the playback rate of winding forward and the speed that the steps of winding back add up
// to.
constexpr double cWindingRate = 5;
// Winding back moves the paused picture this often, by the winding rate's share of the time.
constexpr int cReverseStepMs = 200;

// Owns the panel, which in turn is the parent of the QMediaPlayer and, through it, of the audio
// output. The connections that capture this use FPlayer or one of the panel's widgets as context,
// so they end with those objects.
class TQtVideoViewerPlayer : public IVideoViewerPlayer
{
public:
    // The initialisers use one another, so they depend on the fields being declared in the order
    // panel, player, audio, guard.
    explicit TQtVideoViewerPlayer(QWidget* Owner)
        : FPanel(new TVideoPlayerPanel(Owner)), FPlayer(new QMediaPlayer(FPanel)), FAudio(new QAudioOutput(FPlayer)),
          FGuard(FPanel)
    {
        FPlayer->setAudioOutput(FAudio);
        FPlayer->setVideoOutput(FPanel->Video);
        QObject::connect(FPlayer, &QMediaPlayer::mediaStatusChanged, FPlayer, [this](QMediaPlayer::MediaStatus S) {
            // The status can reach loaded or buffered more than once for one source; the two flags
            // let only the first pass open the media or begin the preroll.
            if ((S == QMediaPlayer::LoadedMedia || S == QMediaPlayer::BufferedMedia) && !FOpened && !FPrerolling) {
                // A known size, or media with no video at all, has nothing to wait for and opens
                // at once.
                if (!ImageSourceSize().isEmpty() || !FPlayer->hasVideo()) {
                    Opened();
                    return;
                }
                // Without the size in the metadata the first frame tells it:
                // the player is paused on it unseen, and the media counts as
                // open once it has come (or the backend has had its time).
                FPrerolling = true;
                FPlayer->pause();
                FPrerollTimer.start();
            }
        });
        FPrerollTimer.setSingleShot(true);
        // The limit for a backend that delivers no frame: after three seconds the media opens even
        // with its size unknown.
        FPrerollTimer.setInterval(3000);
        QObject::connect(&FPrerollTimer, &QTimer::timeout, FPlayer, [this] { EndPreroll(); });
        QObject::connect(FPlayer, &QMediaPlayer::playbackStateChanged, FPlayer, [this] { NotifyState(); });
        // A file the player cannot decode would stay black without a word.
        QObject::connect(FPlayer, &QMediaPlayer::errorOccurred, FPlayer,
                         [this](QMediaPlayer::Error Error, const QString& Detail) {
                             // Only the first error of a source is told; SetURL clears the flag
                             // for the next one.
                             if (FFailed || Error == QMediaPlayer::NoError)
                                 return;
                             FFailed = true;
                             const QString text = MediaFailureText(FURL, Error, Detail);
                             // The text is made now, while FURL still names the failing file, but
                             // the message is posted so that it appears after the player's signal
                             // handler has returned.
                             QTimer::singleShot(0, FPlayer, [text] { MessageError(text); });
                         });
        QObject::connect(FPanel->Video->videoSink(), &QVideoSink::videoFrameChanged, FPlayer,
                         [this](const QVideoFrame& Frame) {
                             // Only the first usable frame after SetURL is taken, since FFrameSize
                             // is empty just until then. Later frames pass through here without
                             // effect.
                             if (FFrameSize.isEmpty() && Frame.isValid() && !Frame.size().isEmpty()) {
                                 FFrameSize = Frame.size();
                                 FPanel->SetImageSize(ImageSourceSize());
                                 if (FPrerolling)
                                     QTimer::singleShot(0, FPlayer, [this] { EndPreroll(); });
                             }
                         });
        QObject::connect(FPlayer, &QMediaPlayer::positionChanged, FPanel->Seek, [this](qint64 Ms) {
            // While the user holds the slider, playback must not pull it away. The seek itself
            // comes once, on release.
            if (!FPanel->Seek->isSliderDown())
                FPanel->Seek->setValue(int(std::min<qint64>(Ms, INT32_MAX)));
        });
        QObject::connect(FPanel->Seek, &QSlider::sliderReleased, FPlayer,
                         [this] { SetCurrentPosition(FPanel->Seek->value() / 1000.0); });
        QObject::connect(FPanel->PlayButton, &QPushButton::clicked, FPlayer, [this] { Play(); });
        QObject::connect(FPanel->PauseButton, &QPushButton::clicked, FPlayer, [this] { Pause(); });
        QObject::connect(FPanel->StopButton, &QPushButton::clicked, FPlayer, [this] { Stop(); });
        // Set before the connection is made, so that taking over the initial volume doesn't call
        // SetVolume.
        FPanel->Volume->setValue(Volume());
        QObject::connect(FPanel->Volume, &QSlider::valueChanged, FPlayer, [this](int V) { SetVolume(V); });
        FReverseTimer.setInterval(cReverseStepMs);
        QObject::connect(&FReverseTimer, &QTimer::timeout, FPlayer, [this] { ReverseStep(); });
    }
    // The owner may have taken the panel with it already.
    ~TQtVideoViewerPlayer() override { delete FGuard.data(); }

    double CurrentPosition() const override { return FPlayer->position() / 1000.0; }
    // Seconds are rounded to milliseconds, and negative or non-finite values go to the start. The
    // callback gets the position before the seek and the one the player reports right after it.
    // The strip's slider and the steps of winding back come through here too, so they notify as
    // well.
    void SetCurrentPosition(double Seconds) override
    {
        const double old = CurrentPosition();
        FPlayer->setPosition(std::isfinite(Seconds) && Seconds > 0 ? qint64(std::llround(Seconds * 1000)) : 0);
        if (OnPositionChange)
            OnPositionChange(old, CurrentPosition());
    }
    QString StatusText() const override
    {
        switch (PlayState()) {
        case 3:
            return QStringLiteral("Přehrávání");
        case 2:
            return QStringLiteral("Pozastaveno");
        case 4:
            return QStringLiteral("Rychle vpřed");
        case 5:
            return QStringLiteral("Rychle zpět");
        case 10:
            return QStringLiteral("Připraveno");
        default:
            break;
        }
        return QStringLiteral("Zastaveno");
    }
    // Leaves no trace of the previous media: failure, opening, preroll, frame size and winding are
    // all reset before setSource, since the status signals of the new source test these flags. An
    // empty URL unloads the media and gives state 10.
    void SetURL(const QString& URL) override
    {
        FURL = URL;
        FFailed = false;
        FOpened = false;
        FPrerolling = false;
        FPrerollTimer.stop();
        FFrameSize = QSize();
        FRate = 1;
        FReverseTimer.stop();
        FPlayer->setPlaybackRate(1);
        FPlayer->setSource(URL.isEmpty() ? QUrl() : QUrl::fromLocalFile(URL));
        FPanel->SetImageSize(QSize());
        NotifyState();
    }
    QString URL() const override { return FURL; }
    void Play() override { Run(1); }
    void Pause() override
    {
        // Has to come before NotifyState, because a running reverse timer makes the paused player
        // count as winding back.
        EndReverse();
        FPlayer->pause();
        // When winding back, the player is paused already and sends no signal of its own, so the
        // change from 5 to 2 is told from here.
        NotifyState();
    }
    void Stop() override
    {
        FRate = 1;
        FReverseTimer.stop();
        FPlayer->setPlaybackRate(1);
        FPlayer->stop();
        NotifyState();
    }
    void FastForward() override { Run(cWindingRate); }
    // The backends of this Qt refuse a negative rate: winding back steps the
    // paused picture back instead. Asked again while it winds back, it plays on.
    void FastReverse() override
    {
        if (!IsAvailable(QStringLiteral("FastReverse")))
            return;
        if (FReverseTimer.isActive()) {
            Play();
            return;
        }
        FRate = -cWindingRate;
        // Winding forward may have left the rate at 5; the seeks of winding back don't use the
        // playback rate.
        FPlayer->setPlaybackRate(1);
        // Running first, so that the pause is already told as winding back.
        FReverseTimer.start();
        FPlayer->pause();
        // Needed when the player was paused before: pause then changes nothing in it and no signal
        // brings state 5.
        NotifyState();
    }
    // Knows just the two winding commands, and both need a source. Any other name gives false.
    bool IsAvailable(const QString& Name) const override
    {
        return (Name == QLatin1String("FastForward") || Name == QLatin1String("FastReverse")) &&
               !FPlayer->source().isEmpty();
    }
    double DurationMs() const override { return double(FPlayer->duration()); }
    // Zero stands for an unknown rate, whether the metadata lacks it or holds an unusable value.
    double FrameRate() const override
    {
        const QVariant rate = FPlayer->metaData().value(QMediaMetaData::VideoFrameRate);
        const double value = rate.isValid() ? rate.toDouble() : 0;
        return std::isfinite(value) && value > 0 ? value : 0;
    }
    // Tries the media's metadata, then the active video track (the first one when none is active),
    // then the size of the first frame. Empty means not known yet, which is what starts the
    // preroll.
    QSize ImageSourceSize() const override
    {
        QSize meta = FPlayer->metaData().value(QMediaMetaData::Resolution).toSize();
        // Some backends give the size only with the stream's own data.
        const QList<QMediaMetaData> tracks = FPlayer->videoTracks();
        if (meta.isEmpty() && !tracks.isEmpty())
            meta = tracks.value(std::max(0, FPlayer->activeVideoTrack())).value(QMediaMetaData::Resolution).toSize();
        return meta.isEmpty() ? FFrameSize : meta;
    }
    int OpenState() const override { return FOpened ? MediaOpen : 0; }
    QWidget* VideoWidget() const override { return FPanel; }
    // Clamps to 0 to 100 and brings the strip's slider into line. Moving the slider calls this
    // method again, but by then both values agree, so it ends there.
    void SetVolume(int Value) override
    {
        FAudio->setVolume(float(std::clamp(Value, 0, 100)) / 100.0f);
        if (FPanel->Volume->value() != Volume())
            FPanel->Volume->setValue(Volume());
    }
    // Rounded, not cut, so that a percentage survives the trip through float: 35 is stored as
    // about 0.35 and read back as 35.
    int Volume() const override { return int(std::lround(FAudio->volume() * 100)); }
    void SetMuted(bool Value) override { FAudio->setMuted(Value); }
    bool Muted() const override { return FAudio->isMuted(); }
    // Read when the media opens, after OnOpened, so a handler of that callback can still change
    // it. It doesn't start media that is already open.
    void SetAutoStart(bool Value) override { FAutoStart = Value; }
    // The states are 10 without a source, 1 stopped, 2 paused, 3 playing, 4 winding forward and 5
    // winding back. They come from the player's own state together with FRate and the reverse
    // timer, as QMediaPlayer knows nothing of winding.
    int PlayState() const override
    {
        if (FPlayer->source().isEmpty())
            return 10;
        switch (FPlayer->playbackState()) {
        case QMediaPlayer::PlayingState:
            return FRate > 1 ? 4 : (FRate < 0 ? 5 : 3);
        case QMediaPlayer::PausedState:
            // Winding back is a paused player with the timer running; the timer alone tells it
            // from a real pause.
            return FReverseTimer.isActive() ? 5 : 2;
        case QMediaPlayer::StoppedState:
            break;
        }
        return 1;
    }
    void SetFullScreen(bool Value) override
    {
        FPanel->Video->setFullScreen(Value);
        // A refused change is reported as an exception, so on a normal return FullScreen gives the
        // value asked for.
        if (FPanel->Video->isFullScreen() != Value)
            throw Exception(QStringLiteral("The picture cannot change its full-screen state"));
        if (!Value)
            FPanel->Arrange();
    }
    bool FullScreen() const override { return FPanel->Video->isFullScreen(); }
    // Any mode but "full" is stored as "none", so UiMode may return something other than what was
    // set.
    void SetUiMode(const QString& Value) override
    {
        FUiMode = Value == QLatin1String("full") ? Value : QStringLiteral("none");
        FPanel->SetFull(FUiMode == QLatin1String("full"));
    }
    QString UiMode() const override { return FUiMode; }
    // Stretching enlarges the picture's widget, not its proportions: the aspect is kept, and the
    // rest of the area stays empty.
    void SetStretchToFit(bool Value) override
    {
        FPanel->SetStretch(Value);
        FPanel->Video->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    bool StretchToFit() const override { return FPanel->Stretch; }
    void Refresh() override
    {
        FPanel->Arrange();
        FPanel->update();
    }
    // Reads length and attributes asynchronously, without touching the media being played. Done is
    // called at most once, and not at all when the media is invalid or an error comes first. The
    // reader is a child of the panel, so a read still under way ends with it.
    void NewMedia(const QString& URL, std::function<void(const TVideoMediaInfo&)> Done) override
    {
        // Its own player without output, gone once it has read the media.
        auto* reader = new QMediaPlayer(FPanel);
        QObject::connect(reader, &QMediaPlayer::mediaStatusChanged, reader,
                         [reader, Done](QMediaPlayer::MediaStatus S) {
                             if (S == QMediaPlayer::InvalidMedia) {
                                 // deleteLater, since the reader is still sending the signal that
                                 // is being handled.
                                 reader->deleteLater();
                                 return;
                             }
                             if (S != QMediaPlayer::LoadedMedia)
                                 return;
                             TVideoMediaInfo info;
                             info.DurationSec = reader->duration() / 1000.0;
                             const QMediaMetaData meta = reader->metaData();
                             for (const QMediaMetaData::Key key : meta.keys())
                                 info.Attributes.append({QMediaMetaData::metaDataKeyToString(key), meta.stringValue(key)});
                             // Cut off before Done runs, so that no later status or error of this
                             // reader can lead to a second call.
                             QObject::disconnect(reader, nullptr, nullptr, nullptr);
                             reader->deleteLater();
                             if (Done)
                                 Done(info);
                         });
        QObject::connect(reader, &QMediaPlayer::errorOccurred, reader, [reader] { reader->deleteLater(); });
        reader->setSource(QUrl::fromLocalFile(URL));
    }

private:
    void Opened()
    {
        // Set before OnOpened, so that a handler asking for OpenState gets MediaOpen.
        FOpened = true;
        // The slider counts in milliseconds as int, so a longer duration is capped at INT32_MAX.
        FPanel->Seek->setRange(0, int(std::min<qint64>(FPlayer->duration(), INT32_MAX)));
        FPanel->SetImageSize(ImageSourceSize());
        if (OnOpened)
            OnOpened();
        if (FAutoStart)
            Play();
    }
    void EndPreroll()
    {
        // Both the first frame and the timeout lead here; whichever comes second finds the flag
        // down and does nothing. A posted call that arrives after SetURL has cleared the flag is
        // dropped the same way.
        if (!FPrerolling)
            return;
        FPrerolling = false;
        FPrerollTimer.stop();
        // Undoes the preroll's pause, so the media opens stopped at its start. The flag is already
        // down, so state changes are told again from here on.
        FPlayer->stop();
        Opened();
    }
    // Common to playing and winding forward. FRate is set before play, because the player's state
    // signal runs NotifyState, which reads it to choose between 3 and 4.
    void Run(double Rate)
    {
        FReverseTimer.stop();
        FRate = Rate;
        FPlayer->setPlaybackRate(Rate);
        FPlayer->play();
        // Going from rate 1 to 5 while playing leaves the player's own state unchanged, so only
        // this call tells the change.
        NotifyState();
    }
    // Leaves the player paused where it is; it just stops being counted as winding back.
    void EndReverse()
    {
        if (!FReverseTimer.isActive())
            return;
        FReverseTimer.stop();
        FRate = 1;
    }
    // At the start of the media winding back ends, paused on the first picture.
    void ReverseStep()
    {
        // Each step is 5 * 200 = 1000 ms. From 2400 ms the picture goes to 1400, then 400; the
        // next target is -600, so it goes to 0 and the winding ends.
        const qint64 to = FPlayer->position() - qint64(std::llround(cWindingRate * cReverseStepMs));
        if (to <= 0) {
            EndReverse();
            SetCurrentPosition(0);
            NotifyState();
            return;
        }
        SetCurrentPosition(to / 1000.0);
    }
    // The play state told once per change, whoever changed it.
    void NotifyState()
    {
        // The preroll's pause is internal; telling it would show listeners a paused video before
        // the media is open.
        if (FPrerolling)
            return;
        const int state = PlayState();
        if (state == FLastState)
            return;
        // Stored before the callback, so that a handler which calls back into the player is
        // compared with the new state.
        FLastState = state;
        if (OnPlayStateChange)
            OnPlayStateChange(state);
    }

    TVideoPlayerPanel* FPanel;
    QMediaPlayer* FPlayer;
    QAudioOutput* FAudio;
    // Tracks the panel's lifetime, because the parent widget may delete it before this object
    // goes.
    QPointer<QWidget> FGuard;
    QString FURL;
    QString FUiMode = QStringLiteral("none");
    QSize FFrameSize;
    // 1 for normal play, 5 for winding forward, -5 for winding back. The negative value stays here
    // and isn't passed to the QMediaPlayer.
    double FRate = 1;
    // Begins at the state of a player without a source, so nothing is told until that changes.
    int FLastState = 10;
    bool FOpened = false;
    // The player's failure with this file was told already.
    bool FFailed = false;
    bool FAutoStart = false;
    // True from the hidden pause until the first frame or the timeout; state changes are kept
    // quiet meanwhile.
    bool FPrerolling = false;
    QTimer FPrerollTimer;
    QTimer FReverseTimer;
};

} // namespace

// Owner becomes the parent of the panel and may destroy it; the returned pointer owns the player
// object itself.
IVideoViewerPlayerPtr MakeQtVideoViewerPlayer(QWidget* Owner)
{
    return std::make_shared<TQtVideoViewerPlayer>(Owner);
}

// Returns a reference, so assigning to it replaces the way players are made for later callers. The
// static is built at the first call, with the Qt player as its default.
TVideoViewerPlayerFactory& VideoViewerPlayerFactory()
{
    static TVideoViewerPlayerFactory factory = MakeQtVideoViewerPlayer;
    return factory;
}
