// The video viewer tool window in the program's GUI registry, on the real
// dispatcher with the real video mode and layer configuration, its player
// a double made through the player factory (a seek jumps at once, opening
// is reported when the test says the media is loaded).
#include "tests/kernel/layers/video/MjpegAvi.h"
#include "tests/kernel/layers/video/VideoModeStage.h"

#include "support/LogCapture.h"

#include "kernel/layers/video/viewer/VideoViewer.h"
#include "kernel/objects/ObjLine.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QThread>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

#include "kernel/base/Exceptions.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"

#include <cmath>

namespace videoviewertest {

using vidlayer_fixture::u;

// Drives the viewer window through its own actions, buttons and timer, and checks the player, the
// mode and the controls afterwards. Most tests use a player double that the factory hands to the
// window: the test starts the mode with a playlist, reports the media as loaded, then triggers
// items and reads the result. The double calls its handlers synchronously, so no waiting is
// needed, but laying out a floating window still needs the event loop to run. The real-media
// fixtures reuse the same setup with the Qt Multimedia player, write a small AVI and poll with a
// time limit. SetUp has to replace the factory before it creates the window, and TearDown puts it
// back.
class TPlayerDouble : public IVideoViewerPlayer
{
public:
    double CurrentPosition() const override { return Position; }
    // Stores the new time before calling the handler, so a handler that asks for the position
    // already sees it. A test writing Position directly raises no event, which imitates time
    // passing during playback.
    void SetCurrentPosition(double Seconds) override
    {
        const double old = Position;
        Position = Seconds;
        if (OnPositionChange)
            OnPositionChange(old, Position);
    }
    QString StatusText() const override { return QStringLiteral("Zastaveno"); }
    // A new address closes the media and returns to time 0, but keeps State, Duration and Rate.
    // After each switch of the video a test has to call Load again to report the new media as
    // open.
    void SetURL(const QString& Value) override
    {
        Url = Value;
        Urls << Value;
        Position = 0;
        Opened = false;
    }
    QString URL() const override { return Url; }
    void Play() override { Set(3); }
    void Pause() override { Set(2); }
    void Stop() override { Set(1); }
    void FastForward() override { Set(4); }
    void FastReverse() override
    {
        // A refused rewind changes nothing and leaves no entry in States, so the log tells a
        // refused command from an executed one.
        if (ReverseAvailable)
            Set(5);
    }
    bool IsAvailable(const QString& Name) const override
    {
        // Answers for the two winding commands only, and for none of them without an address.
        return !Url.isEmpty() && (Name == u("FastForward") || (Name == u("FastReverse") && ReverseAvailable));
    }
    // Without an address the answer is 10 whatever State holds. Otherwise the values follow the
    // commands above: 1 stopped, 2 paused, 3 playing, 4 winding forward, 5 winding back.
    int PlayState() const override { return Url.isEmpty() ? 10 : State; }
    void SetVolume(int Value) override { Volume_ = Value; }
    int Volume() const override { return Volume_; }
    void SetMuted(bool Value) override { Muted_ = Value; }
    bool Muted() const override { return Muted_; }
    void SetAutoStart(bool Value) override { AutoStart = Value; }
    void SetFullScreen(bool Value) override
    {
        // Throws before Full changes, so a refused request leaves the old state in place.
        if (RefuseFullScreen)
            throw Exception(u("refused"));
        Full = Value;
    }
    bool FullScreen() const override { return Full; }
    void SetUiMode(const QString& Value) override { Ui = Value; }
    QString UiMode() const override { return Ui; }
    void SetStretchToFit(bool Value) override { Stretch = Value; }
    bool StretchToFit() const override { return Stretch; }
    void Refresh() override { ++Refreshes; }
    void NewMedia(const QString& Value, std::function<void(const TVideoMediaInfo&)> Done) override
    {
        // Only keeps the callback. The test decides when, and whether, the properties arrive,
        // which makes late answers reproducible.
        Reads.append({Value, std::move(Done)});
    }
    QSize ImageSourceSize() const override { return Image; }
    int OpenState() const override { return Opened ? MediaOpen : 0; }
    int Volume_ = 50;
    bool Muted_ = false;
    bool AutoStart = false;
    bool ReverseAvailable = false;
    bool RefuseFullScreen = false;
    bool Full = false;
    bool Stretch = false;
    int Refreshes = 0;
    QString Ui = u("none");
    QSize Image{160, 120};
    bool Opened = false;
    QList<QPair<QString, std::function<void(const TVideoMediaInfo&)>>> Reads;
    // The properties of every media asked for so far are read.
    void ReadAll(const TVideoMediaInfo& Info)
    {
        // The list is copied and cleared before the callbacks run, so a callback asking for more
        // media appends to an empty list and does not disturb the loop.
        const auto reads = Reads;
        Reads.clear();
        for (const auto& r : reads)
            r.second(Info);
    }
    // The common end of the play commands. State is set before the handler runs, because the
    // handler may ask the player for its state.
    void Set(int Value)
    {
        State = Value;
        States << Value;
        if (OnPlayStateChange)
            OnPlayStateChange(Value);
    }
    int State = 1;
    QList<int> States;
    double DurationMs() const override { return Duration; }
    double FrameRate() const override { return Rate; }
    // The double has no picture of its own, so the window has to work with a null widget here.
    QWidget* VideoWidget() const override { return nullptr; }
    // The media is loaded.
    void Load(double DurationMs, double FrameRate, QSize Size = QSize(160, 120))
    {
        // The values are all in place and Opened is set before OnOpened is called, since the
        // window reads duration, rate and picture size in reply to it.
        Duration = DurationMs;
        Rate = FrameRate;
        Image = Size;
        Opened = true;
        if (OnOpened)
            OnOpened();
    }
    double Position = 0, Duration = 0, Rate = 0;
    QString Url;
    QStringList Urls;
};

// Gives each test a stage with the registered tool window and its player double. Player stays null
// when a derived fixture asks for the real player, so such tests go through Viewer->Player().
class VideoViewer : public videomodestage::VideoModeStage
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Prepare());
        // Kept for TearDown, because the factory is shared beyond this fixture.
        SavedFactory = VideoViewerPlayerFactory();
        if (!RealPlayer())
            VideoViewerPlayerFactory() = [this](QWidget*) -> IVideoViewerPlayerPtr {
                // Each player the factory makes replaces the one remembered here, so Player is the
                // double made last.
                Player = std::make_shared<TPlayerDouble>();
                return Player;
            };
        RegisterVideoViewerClass();
        QVariantMap params;
        // The window comes from its registered creator, and is then looked up in the registry by
        // its meta-object.
        ASSERT_TRUE(RunClassCreator(TTwVideoViewer::ClassName, params, QStringLiteral("test")));
        Viewer = qobject_cast<TTwVideoViewer*>(Gui2->FindToolWindow(TTwVideoViewer::staticMetaObject));
        ASSERT_NE(Viewer, nullptr);
        // As the login does: the registry's windows take their properties.
        Gui2->LoadConfiguration(TMapCfgStorage::Create());
        ShowWindow(TMapCoordF(1000, 1200), 1000);
    }
    // The program's own player on Qt Multimedia instead of the double.
    virtual bool RealPlayer() const { return false; }
    void TearDown() override
    {
        // Clears the creator first, then the stage is finished. The factory goes back last; its
        // lambda holds this fixture's pointer and must not outlive it.
        RegisterClassCreator(TTwVideoViewer::ClassName, nullptr);
        Finish();
        VideoViewerPlayerFactory() = SavedFactory;
    }
    static TVideoRec Video(const QString& Url, const TCalibrationRecs& Cal = {}, bool Active = false)
    {
        TVideoRec v;
        v.URL = Url;
        v.Calibration = Cal;
        v.Active = Active;
        // Every test video gets lane 2, the value looked for in the tree's lane column.
        v.LaneNumber = 2;
        return v;
    }
    // Starts the mode, sets the sub-mode and only then adds the videos on a vertical line of the
    // given length. Returns null when the mode did not come up, so callers assert the result
    // before using it.
    std::shared_ptr<TOmVideo> Start(TVideoSubMode SubMode, const TVideoCollection& Videos, double Length = 400)
    {
        Omd->ModeActivate(omVideo, dbaNone);
        const auto mode = std::dynamic_pointer_cast<TOmVideo>(Omd->GetRunningMode(omVideo));
        if (!mode)
            return nullptr;
        mode->SetSubMode(SubMode);
        auto line = NewMapObject<TObjLine>();
        line->SetElementCount(1);
        line->SetElementCoords(0, TDynCoordFArray{TMapCoordF(1000, 1000), TMapCoordF(1000, 1000 + Length)});
        mode->PlaylistAdd(line, Videos);
        return mode;
    }
    // The panels hold, from 0 to 4, the frames, times, distances, speed and player state.
    QString Panel(int I) const { return Viewer->stbVideo[size_t(I)]->text(); }
    void Configure(const std::function<void(TVideoViewer&)>& Change)
    {
        // Changes a copy and stores it back, so the other settings survive. Tests that need a
        // running window to take the change call UpdateConfiguration afterwards.
        TVideoViewer cfg = Cfg->GetVideoViewer();
        Change(cfg);
        Cfg->SetVideoViewer(cfg);
    }
    // The window's own keys as a fresh configuration would hold them, with
    // the panoramic view and shot given.
    void LoadPanorama(TPanoramicViewType View, TPanoramicShotType Shot, double Ratio = 0)
    {
        const QString section = QStringLiteral("ToolWins\\Map\\TTwVideoViewer");
        auto store = TMapCfgStorage::Create();
        // The window's other keys as they stand: loading them keeps it shown.
        Viewer->SaveConfiguration(store, section);
        store->WriteByte(section, u("PanoramicViewType"), View);
        store->WriteByte(section, u("PanoramicShotType"), Shot);
        store->WriteFloat(section, u("ScrollerRatio"), Ratio);
        Viewer->LoadConfiguration(store, section);
    }
    // The window floats on its own, so that its size is its own: a dock
    // would lay it out. Done before the mode starts, since hiding the
    // window ends the mode.
    void Float()
    {
        // The event loop has to run after the resize so that the floating window has its real size
        // before anything is measured.
        ASSERT_TRUE(Viewer->ToolWin());
        Viewer->ToolWin()->setFloating(true);
        Viewer->ToolWin()->resize(400, 300);
        QCoreApplication::processEvents();
    }
    // The icon number is kept as a dynamic property of the action; an action without it gives 0.
    static int ImageOf(const QAction* Item) { return Item->property("ImageIndex").toInt(); }

    TVideoViewerPlayerFactory SavedFactory;
    std::shared_ptr<TPlayerDouble> Player;
    TTwVideoViewer* Viewer = nullptr;
};

TEST_F(VideoViewer, ThePlaylistFillsTheTreeAndTheFirstActiveVideoOpens)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv")), Video(u("/v/b.ogv"), {}, true), Video(u("/v/c.ogv"))});
    ASSERT_TRUE(mode);
    ASSERT_TRUE(Player);
    EXPECT_TRUE(Viewer->TimerActive()) << "the timer runs with the mode";
    ASSERT_EQ(Viewer->MediaNodeCount(), 3);
    EXPECT_EQ(Viewer->MediaText(0, -1, TTwVideoViewer::colName), u("a.ogv"));
    EXPECT_EQ(Viewer->MediaText(0, -1, TTwVideoViewer::colLaneNumber), u("2"));
    EXPECT_EQ(Viewer->MediaImageIndex(1), TTwVideoViewer::ActiveVideoImage) << "the active video is marked";
    EXPECT_EQ(Viewer->MediaImageIndex(0), -1);
    // The second video is flagged active, so it opens in place of the first one.
    EXPECT_EQ(mode->GetActiveVideoIndex(), 1);
    EXPECT_EQ(Player->Url, u("/v/b.ogv"));
    Player->Load(4000, 25);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoDuration(), 4);
    EXPECT_EQ(Viewer->Sync().FrameCount(), 100);
    // The seek bar runs in milliseconds, so its maximum is the duration as the player gives it.
    EXPECT_EQ(Viewer->trbVideo->maximum(), 4000);
    EXPECT_EQ(Viewer->MediaChildCount(1), 0) << "the children come once the media is read";
    TVideoMediaInfo info;
    info.DurationSec = 4;
    // One line for the duration and two for the attributes with a value make three children; the
    // empty comment must not add a fourth.
    info.Attributes = {{u("Title"), u("Silnice I/3")}, {u("Comment"), QString()}, {u("Video codec"), u("Theora")}};
    Player->ReadAll(info);
    ASSERT_EQ(Viewer->MediaChildCount(1), 3) << "the empty attribute is left out";
    EXPECT_EQ(Viewer->MediaText(1, 0, TTwVideoViewer::colName), u("Doba trvání = 00:04"));
    EXPECT_EQ(Viewer->MediaText(1, 1, TTwVideoViewer::colName), u("Title = Silnice I/3"));
    EXPECT_EQ(Viewer->MediaText(1, 2, TTwVideoViewer::colName), u("Video codec = Theora"));
    EXPECT_TRUE(Viewer->MediaText(1, 0, TTwVideoViewer::colLaneNumber).isEmpty()) << "children show no lane";
    EXPECT_EQ(Viewer->MediaChildCount(0), 3) << "every video of the list is read";
}

TEST_F(VideoViewer, AnEmptyPlaylistLeavesNoVideoAndAnEmptyTree)
{
    const auto mode = Start(vsmViewer, {});
    ASSERT_TRUE(mode);
    // An index of -1 stands for no active video.
    EXPECT_EQ(mode->GetActiveVideoIndex(), -1);
    EXPECT_EQ(Viewer->MediaNodeCount(), 0);
}

TEST_F(VideoViewer, TheMarkSeeksThePlayerAndTheTickFillsTheStatusBar)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"))});
    ASSERT_TRUE(mode);
    Player->Load(4000, 25);
    EXPECT_EQ(Panel(0), u("  0/0 fr  ")) << "the design texts before the first tick";
    Viewer->tmrVideoTimer();
    EXPECT_EQ(Panel(0), u(" 0/100 fr  "));
    EXPECT_EQ(Panel(2), u(" 0,0/400,0 m  "));
    mode->SetMarkDistance(200);
    Viewer->UpdatePosition(true);
    // 200 m is half of the 400 m section, so the player goes to half of its 4 s. The same call
    // also refreshes the status bar without waiting for the timer.
    EXPECT_DOUBLE_EQ(Player->Position, 2);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoPosition(), 2);
    EXPECT_EQ(Panel(0), u(" 50/100 fr  "));
    EXPECT_EQ(Panel(1), u(" 00:00:02:000/00:00:04:000 ms  "));
    EXPECT_EQ(Panel(2), u(" 200,0/400,0 m  "));
    EXPECT_EQ(Panel(3), u(" 360 km/h  "));
    EXPECT_EQ(Panel(4), u(" Zastaveno"));
    // The seek bar shows the 2 s in milliseconds.
    EXPECT_EQ(Viewer->trbVideo->value(), 2000);
}

TEST_F(VideoViewer, CaptionsAndButtonsFollowTheSubMode)
{
    const auto mode = Start(vsmCalibration, {Video(u("/v/a.ogv"), {{100, 10}})});
    ASSERT_TRUE(mode);
    Viewer->UpdateControls();
    ASSERT_TRUE(Viewer->ToolWin());
    EXPECT_EQ(Viewer->ToolWin()->windowTitle(), u("Kalibrace video souboru"));
    EXPECT_FALSE(Viewer->sbtOK->isHidden());
    EXPECT_TRUE(Viewer->sbtClose->isHidden());
    Player->Load(4000, 25);
    EXPECT_TRUE(Viewer->chbUseCalibration->isHidden()) << "only in the viewer sub-mode";
}

TEST_F(VideoViewer, OkAcceptsTheCalibrationAndTheEndingStopsTheTimerAndClearsThePlayer)
{
    bool ok = false;
    int calls = 0;
    const auto mode = Start(vsmCalibration, {Video(u("/v/a.ogv"), {{100, 10}})});
    ASSERT_TRUE(mode);
    // The callback writes to local variables by reference, so the calibration has to end inside
    // this test, which the click on OK does.
    mode->SetCallBack([&](bool Ok, const TPlaylist&, double) {
        ++calls;
        ok = Ok;
    });
    Viewer->sbtOK->click();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    // Accepting must report once; the ending of the mode may not call back a second time.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    // OK ends the calibration without the question that cancelling asks.
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_FALSE(Viewer->TimerActive());
    EXPECT_EQ(Viewer->MediaNodeCount(), 0);
    EXPECT_TRUE(Player->Url.isEmpty());
}

TEST_F(VideoViewer, HidingDuringACalibrationAsksAndNoShowsTheWindowAgain)
{
    const auto mode = Start(vsmCalibration, {Video(u("/v/a.ogv"), {{100, 10}})});
    ASSERT_TRUE(mode);
    ASSERT_TRUE(Viewer->ToolVisible());
    // The first cancel is answered with no, so the mode, the window and the timer all have to
    // survive it; the second, answered with yes, ends the mode.
    Answer = false;
    Viewer->sbtCancel->click();
    EXPECT_EQ(Asked, QStringList{u("Přerušit kalibraci video souboru?")});
    EXPECT_EQ(Omd->ActiveMode(), omVideo);
    EXPECT_TRUE(Viewer->ToolVisible());
    EXPECT_TRUE(Viewer->TimerActive());
    Answer = true;
    Viewer->sbtCancel->click();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_FALSE(Viewer->TimerActive());
}

TEST_F(VideoViewer, PlayPauseAndStopSetTheItemsAndTheirHints)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"))});
    ASSERT_TRUE(mode);
    Player->Load(4000, 25);
    Viewer->mniPlay_Pause->trigger();
    // The hint names what the next click does, so it reads as pause while playing and as play once
    // paused.
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Pozastavit"));
    EXPECT_TRUE(Viewer->mniStop->isEnabled());
    EXPECT_FALSE(Viewer->mniStepForward->isEnabled()) << "no steps while playing";
    Viewer->mniPlay_Pause->trigger();
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Přehrát"));
    EXPECT_TRUE(Viewer->mniStepBackward->isEnabled());
    Viewer->mniStop->trigger();
    EXPECT_FALSE(Viewer->mniStop->isEnabled());
    // Each trigger reached the player exactly once, in the order played, paused, stopped.
    EXPECT_EQ(Player->States, (QList<int>{3, 2, 1}));
}

TEST_F(VideoViewer, AStepMovesThePlayerByTheConfiguredFrames)
{
    // The step is configured before the mode starts.
    TVideoViewer cfg = Cfg->GetVideoViewer();
    cfg.Step = TVideoStep{5, suFrame};
    Cfg->SetVideoViewer(cfg);
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"))});
    ASSERT_TRUE(mode);
    Player->Load(4000, 25);
    Player->Position = 1;
    Viewer->mniStepForward->trigger();
    // Five frames at 25 a second are 0.2 s: from 1 s forward to 1.2 s, then two steps back to 0.8
    // s. The tolerance covers the rounding of the repeated additions.
    EXPECT_NEAR(Player->Position, 1.2, 1e-12);
    Viewer->mniStepBackward->trigger();
    Viewer->mniStepBackward->trigger();
    EXPECT_NEAR(Player->Position, 0.8, 1e-12);
}

TEST_F(VideoViewer, PreviousAndNextSwitchThePlayersVideo)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv")), Video(u("/v/b.ogv"))});
    ASSERT_TRUE(mode);
    // The first video has no previous one and the last no next one, so each switch in a list of
    // two swaps which item is enabled.
    EXPECT_FALSE(Viewer->mniPreviousVideo->isEnabled());
    EXPECT_TRUE(Viewer->mniNextVideo->isEnabled());
    Viewer->mniNextVideo->trigger();
    EXPECT_EQ(Player->Url, u("/v/b.ogv"));
    EXPECT_EQ(mode->GetActiveVideoIndex(), 1);
    EXPECT_TRUE(Viewer->mniPreviousVideo->isEnabled());
    EXPECT_FALSE(Viewer->mniNextVideo->isEnabled());
    Viewer->mniPreviousVideo->trigger();
    EXPECT_EQ(Player->Url, u("/v/a.ogv"));
}

TEST_F(VideoViewer, TheTimerRunsAtTheMarksRefreshRate)
{
    // Set before the start, and taken as the timer's interval unchanged.
    Cfg->SetMarkRefreshRate(40);
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"))});
    ASSERT_TRUE(mode);
    EXPECT_TRUE(Viewer->TimerActive());
    EXPECT_EQ(Viewer->TimerInterval(), 40);
}

TEST_F(VideoViewer, WithoutAPlayerTheConfigurationWarns)
{
    // Replaced only for the second window created below; the fixture's own window already has its
    // player.
    VideoViewerPlayerFactory() = [](QWidget*) { return IVideoViewerPlayerPtr(); };
    auto* viewer = TMapToolWindow::Create<TTwVideoViewer>(nullptr);
    // The window has no parent and is not in the registry, so the test owns it and frees it here.
    std::unique_ptr<TTwVideoViewer> owned(viewer);
    karbo::test::LogCapture log;
    // Without a player the update reports failure and writes one information line. The question to
    // the user is counted after RefreshCfg, and the two calls together ask just once.
    EXPECT_FALSE(viewer->UpdateConfiguration());
    EXPECT_EQ(log.Lines(mtInf).size(), 1);
    viewer->RefreshCfg();
    EXPECT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked.value(0).startsWith(u("Windows media player není zřejmě instalován.")));
}

TEST_F(VideoViewer, TheListsWidthAndTheCalibrationCheckComeBack)
{
    const QString section = QStringLiteral("ToolWins\\Map\\TTwVideoViewer");
    auto store = TMapCfgStorage::Create();
    Viewer->SetListWidth(230);
    Viewer->chbUseCalibration->setChecked(false);
    Viewer->SaveConfiguration(store, section);
    EXPECT_EQ(store->ReadInteger(section, u("trvMediaCollection\\Width"), 0), 230);
    EXPECT_FALSE(store->ReadBoolean(section, u("chbUseCalibration\\Checked"), true));
    // Both values are moved away from the saved ones, otherwise a load that does nothing would
    // pass.
    Viewer->SetListWidth(200);
    Viewer->chbUseCalibration->setChecked(true);
    Viewer->LoadConfiguration(store, section);
    EXPECT_EQ(Viewer->ListWidthSetting(), 230);
    EXPECT_FALSE(Viewer->chbUseCalibration->isChecked());
}

TEST_F(VideoViewer, TheContraViewOpensTheOppositeVideoAtTheSameSpotAndStaysPaused)
{
    TVideoViewer cfg = Cfg->GetVideoViewer();
    cfg.ContraViewDateInterval = 5;
    cfg.ContraViewDistance = 20;
    Cfg->SetVideoViewer(cfg);
    TVideoRec forward = Video(u("/v/forward.ogv"), {}, true);
    // The two dates lie one day apart, inside the configured interval of 5, and the directions are
    // opposite; that makes the second video the contra view of the first.
    forward.ProvideDate = 45000;
    TVideoRec back = Video(u("/v/back.ogv"));
    back.Direct = vdBack;
    back.ProvideDate = 45001;
    const auto mode = Start(vsmViewer, {forward, back}, 500);
    ASSERT_TRUE(mode);
    Player->Load(50000, 25);
    ASSERT_EQ(Viewer->ContraViewIndex(), 1);
    EXPECT_TRUE(Viewer->mniContraView->isVisible());
    mode->SetMarkDistance(120);
    Player->Pause();
    Viewer->mniContraView->trigger();
    EXPECT_EQ(Player->Url, u("/v/back.ogv"));
    EXPECT_EQ(mode->GetActiveVideoIndex(), 1);
    // Imitates a player that falls back to stopped when new media opens. The value is written
    // directly, so the window hears nothing of it and must restore the pause from what it
    // remembered.
    Player->State = 1;
    Player->Load(50000, 25);
    // 500 - 120 - 20 = 360 m, and at 10 m/s that is 36 s.
    EXPECT_DOUBLE_EQ(Player->Position, 36) << "360 m of 500 m seen from the other end, of a 50 s video";
    EXPECT_EQ(Player->State, 2) << "a paused player stays paused";
    EXPECT_EQ(Viewer->ContraViewIndex(), 0) << "the contra video finds its own contra";
}

TEST_F(VideoViewer, VolumeAndMuteReachThePlayerWithTheirHints)
{
    EXPECT_FALSE(Viewer->mniMute->isEnabled()) << "only while the mode runs";
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    EXPECT_TRUE(Viewer->mniMute->isEnabled());
    // 50 is the double's initial volume, so the hint shows the player's value before the bar was
    // ever moved.
    EXPECT_EQ(Viewer->trbAudio->toolTip(), u("Hlasitost 50 %"));
    Viewer->trbAudio->setValue(70);
    EXPECT_EQ(Player->Volume_, 70);
    EXPECT_EQ(Viewer->trbAudio->toolTip(), u("Hlasitost 70 %"));
    Viewer->mniMute->trigger();
    EXPECT_TRUE(Player->Muted_);
    EXPECT_EQ(Viewer->mniMute->toolTip(), u("Zvuk"));
    Viewer->mniMute->trigger();
    EXPECT_FALSE(Player->Muted_);
    EXPECT_EQ(Viewer->mniMute->toolTip(), u("Ztlumit"));
}

TEST_F(VideoViewer, TheModeFindsTheWindowAsItsViewer)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"), {{100, 10}})});
    ASSERT_TRUE(mode);
    // The cast turns the window's pointer into a pointer to its interface base, the type that the
    // lookup returns.
    EXPECT_EQ(FindVideoViewer(), static_cast<IVideoViewerLink*>(Viewer));
    Viewer->chbUseCalibration->setChecked(false);
    EXPECT_FALSE(FindVideoViewer()->UseCalibration());
}


TEST_F(VideoViewer, WindingForwardAndBackGiveTheirPlayStatesAndItems)
{
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25);
    EXPECT_TRUE(Viewer->mniFastForward->isEnabled());
    EXPECT_FALSE(Viewer->mniFastReverse->isEnabled()) << "the player refuses winding back";
    Viewer->mniFastForward->trigger();
    EXPECT_EQ(Player->State, 4);
    EXPECT_TRUE(Viewer->mniFastForward->isChecked());
    EXPECT_FALSE(Viewer->mniFastReverse->isChecked());
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Pozastavit"));
    EXPECT_EQ(ImageOf(Viewer->mniPlay_Pause), 309);
    EXPECT_FALSE(Viewer->mniStepForward->isEnabled());
    EXPECT_TRUE(Viewer->sbtFullScreen->isEnabled());
    Viewer->mniFastForward->trigger();
    EXPECT_EQ(Player->State, 3) << "winding forward again returns to playing";
    EXPECT_FALSE(Viewer->mniFastForward->isChecked());
    // The flag alone tells the window nothing. The item is enabled once the next change of the
    // play state makes the window ask again, which the following trigger causes.
    Player->ReverseAvailable = true;
    Viewer->mniFastForward->trigger();
    EXPECT_TRUE(Viewer->mniFastReverse->isEnabled());
    Viewer->mniFastReverse->trigger();
    EXPECT_EQ(Player->State, 5);
    EXPECT_TRUE(Viewer->mniFastReverse->isChecked());
    EXPECT_FALSE(Viewer->mniFastForward->isChecked());
    Viewer->mniPlay_Pause->trigger();
    // Ignored commands must not reach the player at all, which the list of states at the end
    // confirms.
    EXPECT_EQ(Player->State, 5) << "play and pause leave winding back alone";
    Viewer->mniFastForward->trigger();
    EXPECT_EQ(Player->State, 5) << "so does winding forward";
    Viewer->mniStop->trigger();
    Viewer->mniFastForward->trigger();
    Viewer->mniPlay_Pause->trigger();
    EXPECT_EQ(Player->State, 2) << "winding forward pauses";
    EXPECT_FALSE(Viewer->mniFastForward->isChecked());
    EXPECT_EQ(ImageOf(Viewer->mniPlay_Pause), 308);
    // Forward 4, forward again 3, forward 4, back 5, stop 1, forward 4, pause 2. The play and
    // forward clicks made during the rewind are missing, as they should be.
    EXPECT_EQ(Player->States, (QList<int>{4, 3, 4, 5, 1, 4, 2}));
}

TEST_F(VideoViewer, WithoutMediaOnlyPlayIsOffered)
{
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25);
    Player->Play();
    // Clearing the address directly makes PlayState answer 10 although State is still 3. No event
    // is raised by that, so the handler is called by hand.
    Player->Url.clear();
    Viewer->PlayerPlayStateChange(Player->PlayState());
    EXPECT_TRUE(Viewer->mniPlay_Pause->isEnabled());
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Přehrát"));
    for (const QAction* a : {Viewer->mniStop, Viewer->mniStepBackward, Viewer->mniStepForward,
                             Viewer->mniFastForward, Viewer->mniFastReverse})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(Viewer->trbVideo->isEnabled());
    EXPECT_FALSE(Viewer->sbtFullScreen->isEnabled());
}

TEST_F(VideoViewer, FullScreenLeftThroughThePlayerBringsTheButtonUpOnTheNextTick)
{
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25);
    Player->Play();
    ASSERT_TRUE(Viewer->sbtFullScreen->isEnabled());
    Viewer->sbtFullScreen->click();
    EXPECT_TRUE(Player->Full);
    EXPECT_EQ(Player->Ui, u("full"));
    EXPECT_TRUE(Viewer->sbtFullScreen->isChecked());
    Viewer->tmrVideoTimer();
    EXPECT_TRUE(Viewer->sbtFullScreen->isChecked()) << "still in full screen";
    // Written without an event, as when the user leaves full screen inside the player; the window
    // can find out only by asking on its tick.
    Player->Full = false;
    Viewer->tmrVideoTimer();
    EXPECT_FALSE(Viewer->sbtFullScreen->isChecked());
    // Leaving full screen also takes the player's own controls away again, since the window's
    // navigation is in use.
    EXPECT_EQ(Player->Ui, u("none"));
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(VideoViewer, FullScreenThatThePlayerRefusesTellsTheUser)
{
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25);
    Player->Play();
    Player->RefuseFullScreen = true;
    Viewer->sbtFullScreen->click();
    // The exception from the player must end in this one message and not escape from the click.
    EXPECT_EQ(Asked, QStringList{u("Funkce není podporována.")});
    EXPECT_FALSE(Player->Full);
    EXPECT_FALSE(Viewer->sbtFullScreen->isChecked()) << "the button does not stay down";
}

TEST_F(VideoViewer, ThePlayersOwnControlsHideTheNavigationAndTheSettingsReachThePlayer)
{
    Configure([](TVideoViewer& c) {
        c.Operating = vvoWMP;
        c.StretchToFit = true;
        c.AutoPlay = true;
        c.ShowList = false;
    });
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    // Volume and mute are changed behind the window's back, so the bar and the mute item can be
    // right only if the update reads them from the player.
    Player->Volume_ = 30;
    Player->Muted_ = true;
    // The settings go to the player, while volume and mute come from it. True means that a player
    // was there to configure.
    ASSERT_TRUE(Viewer->UpdateConfiguration());
    EXPECT_TRUE(Viewer->pnlNavigation->isHidden());
    EXPECT_EQ(Player->Ui, u("full"));
    EXPECT_TRUE(Player->Stretch);
    EXPECT_TRUE(Player->AutoStart);
    EXPECT_TRUE(Viewer->trvMediaCollection->isHidden());
    EXPECT_EQ(Viewer->trbAudio->value(), 30) << "the bar takes the player's volume";
    EXPECT_EQ(Viewer->trbAudio->toolTip(), u("Hlasitost 30 %"));
    EXPECT_TRUE(Viewer->mniMute->isChecked());
    EXPECT_EQ(Viewer->mniMute->toolTip(), u("Zvuk"));
    // 318 is the icon that goes with the muted state.
    EXPECT_EQ(ImageOf(Viewer->mniMute), 318);
    Configure([](TVideoViewer& c) {
        c.Operating = vvoApp;
        c.ShowList = true;
    });
    ASSERT_TRUE(Viewer->UpdateConfiguration());
    EXPECT_FALSE(Viewer->pnlNavigation->isHidden());
    EXPECT_EQ(Player->Ui, u("none"));
    EXPECT_FALSE(Viewer->trvMediaCollection->isHidden());
}

// Fitting the window to the video: the picture's height plus the panels
// around it, and its width plus the list.
struct FitCase
{
    const char* Name;
    TVideoViewerOperating Operating;
    bool ShowList;
    QSize Image;
    // Height of everything below or above the picture. With the player's own controls the 45 of
    // the hidden navigation panel drops out and the 65 of the player's strip comes in, while 33 +
    // 19 stay.
    int ExtraHeight;
};

void PrintTo(const FitCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerFit : public VideoViewer, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(VideoViewerFit, TheWindowTakesTheVideosSize)
{
    const FitCase c = GetParam();
    Configure([&](TVideoViewer& v) {
        v.Operating = c.Operating;
        v.ShowList = c.ShowList;
        // The same in each row; the rows vary only the controls, the list and the picture.
        v.WindowlessVideo = true;
    });
    Float();
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    ASSERT_TRUE(Viewer->UpdateConfiguration());
    Player->Load(4000, 25, c.Image);
    // The new size is laid out by the event loop, so it is measured only afterwards.
    QCoreApplication::processEvents();
    // A hidden list takes its splitter along, so then nothing is added to the width.
    const int list = c.ShowList ? TTwVideoViewer::SplitterWidth + Viewer->ListWidthSetting() : 0;
    // For 320 x 240 without the list this gives 320 x 337 with the window's controls, since 45 +
    // 33 + 19 = 97, and 320 x 357 with the player's strip, since 33 + 19 + 65 = 117.
    EXPECT_EQ(Viewer->ClientSize(), QSize(c.Image.width() + list, c.Image.height() + c.ExtraHeight));
}

INSTANTIATE_TEST_SUITE_P(Fits, VideoViewerFit,
                         ::testing::Values(FitCase{"OwnControls", vvoApp, false, QSize(320, 240), 45 + 33 + 19},
                                           FitCase{"OwnControlsWithList", vvoApp, true, QSize(320, 240), 45 + 33 + 19},
                                           FitCase{"PlayersStrip", vvoWMP, false, QSize(320, 240), 33 + 19 + 65},
                                           FitCase{"PlayersStripWithList", vvoWMP, true, QSize(352, 288),
                                                   33 + 19 + 65}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct PanoramaCase
{
    const char* Name;
    QSize Image;
    bool Panoramic;
};

void PrintTo(const PanoramaCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerPanorama : public VideoViewer, public ::testing::WithParamInterface<PanoramaCase>
{
};

TEST_P(VideoViewerPanorama, ThePictureShapeDecidesTheViewAndShotItems)
{
    const PanoramaCase c = GetParam();
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    // The shape is known only once the media is open, so the items are checked after Load.
    Player->Load(4000, 25, c.Image);
    EXPECT_EQ(Viewer->PanoramicVideo(), c.Panoramic);
    for (const QAction* a : {Viewer->mniThirdPanoramic, Viewer->mniTwoThirdsPanoramic, Viewer->mniFullPanoramic,
                             Viewer->mniLeftShot, Viewer->mniStraightShot, Viewer->mniRightShot})
        EXPECT_EQ(a->isVisible(), c.Panoramic) << a->objectName().toStdString();
    EXPECT_EQ(Viewer->sbxScroller->widgetResizable(), !c.Panoramic) << "a panorama scrolls, a video fills";
}

// The ratios of width to height are 4.5 and 6 for a panorama, and 3.9, 7 and 1.33 for an ordinary
// video, so both a lower and an upper limit are tested. A picture of 0 x 0 has no ratio and must
// count as ordinary without dividing by its height.
INSTANTIATE_TEST_SUITE_P(Shapes, VideoViewerPanorama,
                         ::testing::Values(PanoramaCase{"FourAndAHalf", QSize(720, 160), true},
                                           PanoramaCase{"ThreePointNine", QSize(624, 160), false},
                                           PanoramaCase{"Seven", QSize(1120, 160), false},
                                           PanoramaCase{"Six", QSize(960, 160), true},
                                           PanoramaCase{"Ordinary", QSize(160, 120), false},
                                           PanoramaCase{"NoPicture", QSize(0, 0), false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct ShotItemsCase
{
    const char* Name;
    TPanoramicViewType View;
    bool Left, Straight, Right;
};

void PrintTo(const ShotItemsCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerShotItems : public VideoViewer, public ::testing::WithParamInterface<ShotItemsCase>
{
};

TEST_P(VideoViewerShotItems, TheViewEnablesItsShots)
{
    const ShotItemsCase c = GetParam();
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    // A ratio of 4.5 makes the video a panorama, without which the view items are hidden.
    Player->Load(4000, 25, QSize(720, 160));
    (c.View == pvtThird ? Viewer->mniThirdPanoramic
     : c.View == pvtTwoThirds ? Viewer->mniTwoThirdsPanoramic
                              : Viewer->mniFullPanoramic)
        ->trigger();
    EXPECT_EQ(Viewer->PanoramicViewType(), c.View);
    EXPECT_EQ(Viewer->mniLeftShot->isEnabled(), c.Left);
    EXPECT_EQ(Viewer->mniStraightShot->isEnabled(), c.Straight);
    EXPECT_EQ(Viewer->mniRightShot->isEnabled(), c.Right);
}

// A view of one third can show each of the three thirds. Two thirds reach only the left or the
// right end, and the full view leaves nothing to choose.
INSTANTIATE_TEST_SUITE_P(Views, VideoViewerShotItems,
                         ::testing::Values(ShotItemsCase{"Third", pvtThird, true, true, true},
                                           ShotItemsCase{"TwoThirds", pvtTwoThirds, true, false, true},
                                           ShotItemsCase{"Full", pvtFull, false, false, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(VideoViewer, APanoramaShowsItsThirdsAndTheShotsScrollToThem)
{
    // A known view and shot are loaded first, so the test does not depend on the defaults.
    LoadPanorama(pvtThird, pstLeft);
    Float();
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25, QSize(720, 160));
    QCoreApplication::processEvents();
    const int height = Viewer->sbxScroller->viewport()->height();
    ASSERT_GT(height, 0);
    const int panel = Viewer->pnlPlayer->width();
    // A picture lower than the panel is shown at its own width, a higher one
    // is scaled to the panel's height.
    EXPECT_EQ(panel, height > 160 ? 720 : int(std::nearbyint(height / 160.0 * 720)));
    EXPECT_EQ(Viewer->ClientSize().width(),
              int(std::nearbyint(panel / 3.0)) + TTwVideoViewer::SplitterWidth + Viewer->ListWidthSetting())
        << "one third of the panorama beside the list";
    const int range = Viewer->ScrollRange();
    // Enough range for the three positions to be clearly apart; with a range near 0 the checks
    // below would pass without any scrolling.
    ASSERT_GT(range, 30);
    Viewer->mniRightShot->trigger();
    // The division comes first and is a whole-number one: a range of 100 gives 33 * 2 = 66, where
    // 100 * 2 / 3 would also be 66 but 101 would give 66 against 67.
    EXPECT_EQ(Viewer->ScrollPosition(), range / 3 * 2);
    EXPECT_EQ(Viewer->PanoramicShotType(), pstRight);
    Viewer->mniStraightShot->trigger();
    EXPECT_EQ(Viewer->ScrollPosition(), range / 3);
    Viewer->mniLeftShot->trigger();
    EXPECT_EQ(Viewer->ScrollPosition(), 0);
}

// The shot items follow the panorama's scroll position within 3 pixels of
// its thirds.
struct FollowCase
{
    // One scroll position, given as a third of the range plus some pixels, and the shot item the
    // tick has to check there.
    const char* Name;
    TPanoramicViewType View;
    int Third;  // 0, 1 or 2: which third the position is near
    int Offset; // pixels from it
    const char* Checked; // the checked shot item, or ""
};

void PrintTo(const FollowCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerFollow : public VideoViewer, public ::testing::WithParamInterface<FollowCase>
{
};

TEST_P(VideoViewerFollow, TheTickChecksTheShotOfThePosition)
{
    const FollowCase c = GetParam();
    LoadPanorama(pvtThird, pstLeft);
    Float();
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25, QSize(720, 160));
    QCoreApplication::processEvents();
    int range = Viewer->ScrollRange();
    // Thirds of more than 20 pixels keep the zones of 3 pixels around them from touching, and keep
    // a third minus 3 above zero.
    ASSERT_GT(range, 60);
    if (c.View == pvtTwoThirds) {
        Viewer->mniTwoThirdsPanoramic->trigger();
        QCoreApplication::processEvents();
        // Another view lays the panorama out again, so the range is read anew before the thirds
        // are computed.
        range = Viewer->ScrollRange();
        ASSERT_GT(range, 30);
    }
    // Checked on purpose beforehand: the rows that expect no item pass only if the tick really
    // clears it.
    Viewer->mniStraightShot->setChecked(true);
    const int r = range / 3;
    Viewer->SetScrollPosition(c.Third * r + c.Offset);
    // Guards against a scroll bar that limits the value, since the tick would then judge another
    // position than the row means.
    ASSERT_EQ(Viewer->ScrollPosition(), c.Third * r + c.Offset);
    Viewer->tmrVideoTimer();
    ASSERT_EQ(Omd->ActiveMode(), omVideo);
    QStringList checked;
    for (const QAction* a : {Viewer->mniLeftShot, Viewer->mniStraightShot, Viewer->mniRightShot})
        if (a->isChecked())
            checked << a->objectName();
    // Joining the names catches two checked items as well as a wrong one; an empty text means that
    // none is checked.
    EXPECT_EQ(checked.join(u(",")), QString::fromLatin1(c.Checked));
    const int p = c.Third * r + c.Offset;
    if (p > 0) {
        // The position is kept as range over position, independent of the window's size: with a
        // range of 300 and a position of 103 the ratio is about 2.91.
        EXPECT_DOUBLE_EQ(Viewer->ScrollerRatio(), double(range) / p);
    } else {
        EXPECT_DOUBLE_EQ(Viewer->ScrollerRatio(), 0) << "position 0 keeps no ratio";
    }
}

// Offsets 3 and 4 lie on the two sides of the limit. The first third is the straight shot in the
// one-third view but the right shot in the two-thirds view.
INSTANTIATE_TEST_SUITE_P(
    Positions, VideoViewerFollow,
    ::testing::Values(FollowCase{"StartIsLeft", pvtThird, 0, 0, "mniLeftShot"},
                      FollowCase{"ThreeIsLeft", pvtThird, 0, 3, "mniLeftShot"},
                      FollowCase{"FourIsNone", pvtThird, 0, 4, ""},
                      FollowCase{"ThirdMinusThreeIsStraight", pvtThird, 1, -3, "mniStraightShot"},
                      FollowCase{"ThirdPlusThreeIsStraight", pvtThird, 1, 3, "mniStraightShot"},
                      FollowCase{"ThirdPlusFourIsNone", pvtThird, 1, 4, ""},
                      FollowCase{"ThirdOfTwoThirdsIsRight", pvtTwoThirds, 1, 0, "mniRightShot"},
                      FollowCase{"ThirdPlusFourOfTwoThirdsIsNone", pvtTwoThirds, 1, 4, ""},
                      FollowCase{"StartOfTwoThirdsIsLeft", pvtTwoThirds, 0, 1, "mniLeftShot"},
                      FollowCase{"TwoThirdsIsRight", pvtThird, 2, -2, "mniRightShot"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct ContraShotCase
{
    const char* Name;
    TPanoramicViewType View;
    TPanoramicShotType Shot;
    // Matters when the shot is straight in the two-thirds view, where that shot has no position of
    // its own; the checked item then says which side is being shown.
    const char* CheckedBefore; // the shot item the position had checked
    TPanoramicShotType After;
    int AfterThirds; // the position afterwards in thirds of the range
};

void PrintTo(const ContraShotCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerContraShot : public VideoViewer, public ::testing::WithParamInterface<ContraShotCase>
{
};

TEST_P(VideoViewerContraShot, TheOppositeVideoSwapsLeftAndRight)
{
    const ContraShotCase c = GetParam();
    Configure([](TVideoViewer& v) {
        v.ContraViewDateInterval = 5;
        v.ContraViewDistance = 20;
    });
    TVideoRec forward = Video(u("/v/forward.ogv"), {}, true);
    // One day apart and in opposite directions, so each video qualifies as the other's contra
    // view.
    forward.ProvideDate = 45000;
    TVideoRec back = Video(u("/v/back.ogv"));
    back.Direct = vdBack;
    back.ProvideDate = 45001;
    LoadPanorama(pvtThird, pstLeft);
    Float();
    const auto mode = Start(vsmViewer, {forward, back}, 500);
    ASSERT_TRUE(mode);
    Player->Load(50000, 25, QSize(720, 160));
    QCoreApplication::processEvents();
    ASSERT_GT(Viewer->ScrollRange(), 30);
    // The straight shot is taken in the third view; the view changes after.
    (c.Shot == pstLeft ? Viewer->mniLeftShot : c.Shot == pstStraight ? Viewer->mniStraightShot : Viewer->mniRightShot)
        ->trigger();
    (c.View == pvtThird ? Viewer->mniThirdPanoramic : Viewer->mniTwoThirdsPanoramic)->trigger();
    // Changing the view must leave the chosen shot as it was, or the row would start from another
    // case than it names.
    ASSERT_EQ(Viewer->PanoramicShotType(), c.Shot);
    QCoreApplication::processEvents();
    // Sets the checks that a tick would have set from the position, so the row does not depend on
    // where the view scrolled.
    for (QAction* a : {Viewer->mniLeftShot, Viewer->mniStraightShot, Viewer->mniRightShot})
        a->setChecked(a->objectName() == QLatin1String(c.CheckedBefore));
    ASSERT_EQ(Viewer->ContraViewIndex(), 1);
    ASSERT_EQ(Omd->ActiveMode(), omVideo);
    Viewer->mniContraView->trigger();
    // The switch closed the media, so the new video is reported as loaded, with the same panoramic
    // shape, before the shot can be arranged.
    Player->Load(50000, 25, QSize(720, 160));
    QCoreApplication::processEvents();
    const int range = Viewer->ScrollRange();
    EXPECT_EQ(Viewer->PanoramicShotType(), c.After);
    // A right shot stands at two thirds of the range, a left one at 0. The range is read after the
    // switch, as the panel was laid out again.
    EXPECT_EQ(Viewer->ScrollPosition(), c.AfterThirds == 0 ? 0 : range / 3 * c.AfterThirds);
}

// Left and right trade places because the opposite video looks the other way. A straight shot in
// the two-thirds view follows its checked item: checked left becomes right, checked right becomes
// left.
INSTANTIATE_TEST_SUITE_P(
    Shots, VideoViewerContraShot,
    ::testing::Values(ContraShotCase{"LeftBecomesRight", pvtThird, pstLeft, "mniLeftShot", pstRight, 2},
                      ContraShotCase{"RightBecomesLeft", pvtThird, pstRight, "mniRightShot", pstLeft, 0},
                      ContraShotCase{"StraightTwoThirdsCheckedLeft", pvtTwoThirds, pstStraight, "mniLeftShot",
                                     pstRight, 2},
                      ContraShotCase{"StraightTwoThirdsCheckedRight", pvtTwoThirds, pstStraight, "mniRightShot",
                                     pstLeft, 0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(VideoViewer, ThePanoramaKeysAndTheHeaderLayoutComeBackAndRatioZeroIsTheStart)
{
    const QString section = QStringLiteral("ToolWins\\Map\\TTwVideoViewer");
    LoadPanorama(pvtThird, pstLeft);
    Float();
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, 25, QSize(720, 160));
    QCoreApplication::processEvents();
    const int range = Viewer->ScrollRange();
    ASSERT_GT(range, 30);
    Viewer->mniTwoThirdsPanoramic->trigger();
    Viewer->mniRightShot->trigger();
    QCoreApplication::processEvents();
    const int wider = Viewer->ScrollRange();
    ASSERT_GT(wider, 10);
    // About the middle, so the saved place is neither the start nor the position of a shot.
    Viewer->SetScrollPosition(wider / 2);
    Viewer->tmrVideoTimer();
    const double ratio = Viewer->ScrollerRatio();
    // The half is a whole number, so an odd range does not give exactly 2: 101 / 50 is 2.02.
    EXPECT_DOUBLE_EQ(ratio, double(wider) / (wider / 2));
    Viewer->trvMediaCollection->Header().Columns()[TTwVideoViewer::colProvideDate]->SetWidth(71);
    auto store = TMapCfgStorage::Create();
    Viewer->SaveConfiguration(store, section);
    // The default of 9 is none of the views or shots, so a key that was not written shows up as a
    // failure.
    EXPECT_EQ(store->ReadByte(section, u("PanoramicViewType"), 9), pvtTwoThirds);
    EXPECT_EQ(store->ReadByte(section, u("PanoramicShotType"), 9), pstRight);
    // The tolerance leaves room for the precision lost when the ratio is stored.
    EXPECT_NEAR(store->ReadFloat(section, u("ScrollerRatio"), -1), ratio, 1e-3);

    // Width and view are changed after saving, so the checks below can hold only if the load
    // brings them back.
    Viewer->trvMediaCollection->Header().Columns()[TTwVideoViewer::colProvideDate]->SetWidth(53);
    Viewer->mniFullPanoramic->trigger();
    Viewer->LoadConfiguration(store, section);
    EXPECT_EQ(Viewer->trvMediaCollection->Header().Columns()[TTwVideoViewer::colProvideDate]->Width(), 71);
    EXPECT_EQ(Viewer->PanoramicViewType(), pvtTwoThirds);
    EXPECT_TRUE(Viewer->mniTwoThirdsPanoramic->isChecked());
    EXPECT_FALSE(Viewer->mniStraightShot->isEnabled()) << "the shot items follow the loaded view";
    EXPECT_EQ(Viewer->PanoramicShotType(), pstRight);
    // Loading restores the ratio; arranging the view is what turns it into a scroll position
    // again. One pixel of rounding is allowed.
    Viewer->ArrangePanoramicView();
    EXPECT_NEAR(Viewer->ScrollPosition(), Viewer->ScrollRange() / ratio, 1) << "the position comes back by the ratio";

    store->WriteFloat(section, u("ScrollerRatio"), 0);
    Viewer->LoadConfiguration(store, section);
    Viewer->ArrangePanoramicView();
    EXPECT_EQ(Viewer->ScrollPosition(), 0) << "a ratio of 0 is the start, never a division";
}

TEST_F(VideoViewer, ADoubleClickOnAVideoOpensIt)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv")), Video(u("/v/b.ogv")), Video(u("/v/c.ogv"))});
    ASSERT_TRUE(mode);
    Viewer->trvMediaCollectionDblClick(2);
    EXPECT_EQ(mode->GetActiveVideoIndex(), 2);
    EXPECT_EQ(Player->Url, u("/v/c.ogv"));
    EXPECT_EQ(Viewer->MediaImageIndex(2), TTwVideoViewer::ActiveVideoImage);
    EXPECT_FALSE(Viewer->mniNextVideo->isEnabled());
    EXPECT_TRUE(Viewer->mniPreviousVideo->isEnabled());
    // The list has rows 0 to 2, so 7 lies outside it.
    Viewer->trvMediaCollectionDblClick(7);
    EXPECT_EQ(mode->GetActiveVideoIndex(), 2) << "a row that is no video changes nothing";
}

TEST_F(VideoViewer, AMediaReadForAnEarlierListAddsNothing)
{
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    ASSERT_EQ(Player->Reads.size(), 1);
    // Keeps the callbacks of the first reading. The list is then rebuilt, which asks for the same
    // file again and makes these answers outdated.
    auto stale = Player->Reads;
    Player->Reads.clear();
    Viewer->UpdateMediaCollection();
    TVideoMediaInfo info;
    info.DurationSec = 75;
    for (const auto& r : stale)
        r.second(info);
    // An outdated answer must not land in the new node, although that node has the same row and
    // file.
    EXPECT_EQ(Viewer->MediaChildCount(0), 0);
    Player->ReadAll(info);
    // Just one child, the duration: 75 s are written as 01:15, and the late answers added no
    // second copy.
    ASSERT_EQ(Viewer->MediaChildCount(0), 1);
    EXPECT_EQ(Viewer->MediaText(0, 0, TTwVideoViewer::colName), u("Doba trvání = 01:15"));
}

struct PageCase
{
    const char* Name;
    TVideoStep Step;
    double Rate;
    int Page;
    double StepSeconds;
};

void PrintTo(const PageCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerPage : public VideoViewer, public ::testing::WithParamInterface<PageCase>
{
};

TEST_P(VideoViewerPage, TheStepSetsTheSeekBarsPageAndMovesThePlayer)
{
    const PageCase c = GetParam();
    Configure([&](TVideoViewer& v) { v.Step = c.Step; });
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    Player->Load(4000, c.Rate);
    // The page depends on the frame rate as well as on the configured step, so the window is
    // updated after the media is loaded.
    ASSERT_TRUE(Viewer->UpdateConfiguration());
    EXPECT_EQ(Viewer->trbVideo->pageStep(), c.Page);
    Player->Position = 1;
    // Steps are not offered while playing. The pause also runs the play state handler, which
    // brings the step items up to date.
    Player->Pause();
    Viewer->mniStepForward->trigger();
    EXPECT_NEAR(Player->Position, 1 + c.StepSeconds, 1e-12);
}

// Five frames at 25 a second are 0.2 s, a page of 200 ms. With a rate of 0 the 250 frames count as
// 250 ms, the same as a step given by time.
INSTANTIATE_TEST_SUITE_P(Steps, VideoViewerPage,
                         ::testing::Values(PageCase{"FiveFrames", TVideoStep{5, suFrame}, 25, 200, 0.2},
                                           PageCase{"QuarterSecond", TVideoStep{250, suTime}, 25, 250, 0.25},
                                           PageCase{"FramesOfUnknownRate", TVideoStep{250, suFrame}, 0, 250, 0.25}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The real player on the machine's multimedia backend, offscreen, with a
// video the test writes itself.
class VideoViewerRealMedia : public VideoViewer
{
protected:
    // SetUp then leaves the factory alone, so the window makes its real player and the fixture's
    // Player remains null.
    bool RealPlayer() const override { return true; }
    // Runs the event loop until Done holds or the backend has had long
    // enough; the media is read on the backend's own threads.
    static bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 15000)
    {
        QElapsedTimer clock;
        clock.start();
        // The condition is checked before the clock, so one that already holds succeeds at once.
        // Each round runs events for up to 20 ms and then sleeps 5 ms to leave the backend's
        // threads some time.
        while (!Done()) {
            if (clock.elapsed() > Milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }
    // A missing backend skips, unless the run says the media must play.
    static bool MediaRequired() { return qEnvironmentVariableIntValue("KARBO_REQUIRE_MEDIA") == 1; }
};

TEST_F(VideoViewerRealMedia, AnAviOpensWithItsLengthAndPropertiesAndSeeks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u("clip.avi"));
    ASSERT_TRUE(mjpegavi::WriteMjpegAvi(path, 64, 48, 5, 10)) << "2 s of 64 x 48 at 5 frames a second";
    const auto mode = Start(vsmViewer, {Video(path)});
    ASSERT_TRUE(mode);
    const IVideoViewerPlayerPtr player = Viewer->Player();
    if (!player) {
        // FAIL leaves the test, so the skip below is reached only when media is not required.
        if (MediaRequired())
            FAIL() << "Qt Multimedia made no player";
        GTEST_SKIP() << "Qt Multimedia made no player on this machine";
    }
    if (!WaitFor([&] { return player->OpenState() == IVideoViewerPlayer::MediaOpen; })) {
        if (MediaRequired())
            FAIL() << "the multimedia backend did not open a Motion-JPEG AVI offscreen";
        GTEST_SKIP() << "the multimedia backend did not open a Motion-JPEG AVI offscreen";
    }
    // The backend's length may differ by a little more than one frame of 200 ms. The later checks
    // use the player's own length for that reason.
    EXPECT_NEAR(player->DurationMs(), 2000, 250);
    EXPECT_NEAR(mode->GetActiveVideoDuration(), player->DurationMs() / 1000, 1e-9);
    EXPECT_EQ(Viewer->trbVideo->maximum(), int(std::nearbyint(player->DurationMs())));
    EXPECT_TRUE(Viewer->trbVideo->isEnabled());
    // The backend may not know the rate and then gives 0, which is accepted.
    if (player->FrameRate() > 0) {
        EXPECT_NEAR(player->FrameRate(), 5, 0.01);
    }
    EXPECT_TRUE(WaitFor([&] { return !player->ImageSourceSize().isEmpty(); }, 5000));
    EXPECT_EQ(player->ImageSourceSize(), QSize(64, 48)) << "from the metadata or the first frame";
    EXPECT_FALSE(Viewer->PanoramicVideo());

    ASSERT_TRUE(WaitFor([&] { return Viewer->MediaChildCount(0) > 0; })) << "the media's properties are read";
    EXPECT_EQ(Viewer->MediaText(0, 0, TTwVideoViewer::colName), u("Doba trvání = 00:02"));
    EXPECT_GE(Viewer->MediaChildCount(0), 2) << "the media's attributes follow its length";
    // Child 0 is the duration, so the attributes start at 1.
    for (int i = 1; i < Viewer->MediaChildCount(0); ++i) {
        const QString text = Viewer->MediaText(0, i, TTwVideoViewer::colName);
        RecordProperty("attribute" + std::to_string(i), text.toStdString());
        const qsizetype at = text.indexOf(u(" = "));
        // Above 0 and not just found, so the attribute's name in front of the separator is not
        // empty either.
        EXPECT_GT(at, 0) << text.toStdString();
        // The separator has three characters, so the value starts at + 3.
        EXPECT_FALSE(text.mid(at + 3).isEmpty()) << "an empty attribute is left out: " << text.toStdString();
    }

    // The mark in the middle of the 400 m section seeks to the middle.
    mode->SetMarkDistance(200);
    Viewer->UpdatePosition(true);
    // Half of the duration and milliseconds into seconds in one division: 2000 ms give 1 s.
    const double middle = player->DurationMs() / 2000;
    EXPECT_TRUE(WaitFor([&] { return std::abs(player->CurrentPosition() - middle) < 0.05; }, 5000))
        << "the player stands at " << player->CurrentPosition() << " s";
    EXPECT_NEAR(mode->GetActiveVideoPosition(), middle, 0.05);

    // Winding back from the middle steps the picture back to the start and
    // pauses there; the map's mark follows.
    EXPECT_TRUE(player->IsAvailable(u("FastReverse")));
    // Unlike the double by default, the real player offers winding back, so the item is enabled.
    EXPECT_TRUE(Viewer->mniFastReverse->isEnabled());
    Viewer->mniFastReverse->trigger();
    EXPECT_EQ(player->PlayState(), 5);
    EXPECT_TRUE(Viewer->mniFastReverse->isChecked());
    EXPECT_FALSE(Viewer->mniStepBackward->isEnabled());
    EXPECT_EQ(player->StatusText(), u("Rychle zpět"));
    // Waits for real movement first; the pause awaited next then has to come from reaching the
    // start.
    EXPECT_TRUE(WaitFor([&] { return player->CurrentPosition() < middle - 0.3; }, 5000))
        << "the player stands at " << player->CurrentPosition() << " s";
    EXPECT_TRUE(WaitFor([&] { return player->PlayState() == 2; }, 5000)) << "paused at the start";
    EXPECT_EQ(player->CurrentPosition(), 0);
    EXPECT_FALSE(Viewer->mniFastReverse->isChecked());
    // The mode's position is written by the tick, so one is run by hand before it is read.
    Viewer->tmrVideoTimer();
    EXPECT_NEAR(mode->GetActiveVideoPosition(), 0, 0.05);
    // Asked again while it winds back, it plays on.
    player->SetCurrentPosition(middle);
    Viewer->mniFastReverse->trigger();
    ASSERT_EQ(player->PlayState(), 5);
    // The second request during the rewind switches to playing and does not start another rewind.
    Viewer->mniFastReverse->trigger();
    EXPECT_TRUE(WaitFor([&] { return player->PlayState() == 3; }, 5000));
    EXPECT_FALSE(Viewer->mniFastReverse->isChecked());
    Viewer->mniPlay_Pause->trigger();
    EXPECT_TRUE(WaitFor([&] { return player->PlayState() == 2; }, 5000));

    // The winding items drive the real player through its play states.
    Viewer->mniFastForward->trigger();
    EXPECT_TRUE(WaitFor([&] { return player->PlayState() == 4; }, 5000));
    EXPECT_TRUE(Viewer->mniFastForward->isChecked());
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Pozastavit"));
    Viewer->mniPlay_Pause->trigger();
    // The real player changes its state in its own time, so each command is followed by a wait
    // before the items are checked.
    EXPECT_TRUE(WaitFor([&] { return player->PlayState() == 2; }, 5000));
    EXPECT_FALSE(Viewer->mniFastForward->isChecked());
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Přehrát"));
    Viewer->mniStop->trigger();
    EXPECT_TRUE(WaitFor([&] { return player->PlayState() == 1; }, 5000));
    EXPECT_FALSE(Viewer->mniStop->isEnabled());
}

TEST_F(VideoViewerRealMedia, ThePlayersStripFullScreenAndThePictureFollowTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u("clip.avi"));
    ASSERT_TRUE(mjpegavi::WriteMjpegAvi(path, 64, 48, 5, 10));
    Configure([](TVideoViewer& v) {
        v.Operating = vvoWMP;
        v.StretchToFit = false;
    });
    // As a floating window it can fit itself to the video; the height needed for picture and strip
    // is checked below.
    Float();
    const auto mode = Start(vsmViewer, {Video(path)});
    ASSERT_TRUE(mode);
    const IVideoViewerPlayerPtr player = Viewer->Player();
    // The null check stands first, so the wait never touches a player that was not made.
    if (!player || !WaitFor([&] { return player->OpenState() == IVideoViewerPlayer::MediaOpen; })) {
        if (MediaRequired())
            FAIL() << "the multimedia backend did not open a Motion-JPEG AVI offscreen";
        GTEST_SKIP() << "the multimedia backend did not open a Motion-JPEG AVI offscreen";
    }
    ASSERT_TRUE(Viewer->UpdateConfiguration());
    QCoreApplication::processEvents();
    QWidget* panel = player->VideoWidget();
    ASSERT_TRUE(panel);
    auto* strip = panel->findChild<QWidget*>(u("VideoPlayerStrip"));
    auto* picture = panel->findChild<QWidget*>(u("VideoPicture"));
    // Both parts are looked up by object name inside the player's panel; renaming them in the
    // player would break this test.
    ASSERT_TRUE(strip && picture);
    ASSERT_GE(panel->height(), 65 + 48) << "room for the picture above the strip";
    EXPECT_TRUE(strip->isVisibleTo(panel));
    // The strip takes the lowest 65 pixels over the whole width of the panel.
    EXPECT_EQ(strip->geometry(), QRect(0, panel->height() - 65, panel->width(), 65));
    EXPECT_EQ(picture->size(), QSize(64, 48)) << "unstretched, the picture keeps its own size";
    EXPECT_NEAR(picture->geometry().center().x(), panel->width() / 2, 1);
    // Centred in the part above the strip, not in the whole panel; one pixel is allowed for
    // whole-number halves.
    EXPECT_NEAR(picture->geometry().center().y(), (panel->height() - 65) / 2, 1);

    Configure([](TVideoViewer& v) {
        v.Operating = vvoApp;
        v.StretchToFit = true;
    });
    ASSERT_TRUE(Viewer->UpdateConfiguration());
    QCoreApplication::processEvents();
    EXPECT_FALSE(strip->isVisibleTo(panel));
    EXPECT_EQ(picture->geometry(), panel->rect()) << "stretched, the picture takes the panel";

    Viewer->mniPlay_Pause->trigger();
    // The full-screen button is usable only with the media running, so playing has to begin first.
    ASSERT_TRUE(WaitFor([&] { return player->PlayState() == 3; }, 5000));
    ASSERT_TRUE(Viewer->sbtFullScreen->isEnabled());
    Viewer->sbtFullScreen->click();
    // A question recorded here means the player refused, which depends on the platform; the
    // message is checked and the rest is skipped.
    if (!Asked.isEmpty()) {
        EXPECT_EQ(Asked, QStringList{u("Funkce není podporována.")});
        GTEST_SKIP() << "this platform refuses a full-screen window";
    }
    EXPECT_TRUE(player->FullScreen());
    EXPECT_EQ(player->UiMode(), u("full"));
    player->SetFullScreen(false); // as the user leaves it in the player
    Viewer->tmrVideoTimer();
    EXPECT_FALSE(Viewer->sbtFullScreen->isChecked());
    EXPECT_EQ(player->UiMode(), u("none"));
    QCoreApplication::processEvents();
    // In full screen the picture is taken out of the panel, so leaving it has to give the picture
    // its old parent back.
    EXPECT_EQ(picture->parentWidget(), panel) << "the picture is back in its panel";
}

struct RealShapeCase
{
    const char* Name;
    QSize Image;
    bool Panoramic;
};

void PrintTo(const RealShapeCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

class VideoViewerRealShape : public VideoViewerRealMedia, public ::testing::WithParamInterface<RealShapeCase>
{
};

TEST_P(VideoViewerRealShape, TheDecodedPictureDecidesThePanorama)
{
    const RealShapeCase c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u("shape.avi"));
    // Three frames are enough, as only the shape of the decoded picture matters here.
    ASSERT_TRUE(mjpegavi::WriteMjpegAvi(path, c.Image.width(), c.Image.height(), 5, 3));
    const auto mode = Start(vsmViewer, {Video(path)});
    ASSERT_TRUE(mode);
    const IVideoViewerPlayerPtr player = Viewer->Player();
    if (!player || !WaitFor([&] { return player->OpenState() == IVideoViewerPlayer::MediaOpen; })) {
        if (MediaRequired())
            FAIL() << "the multimedia backend did not open a Motion-JPEG AVI offscreen";
        GTEST_SKIP() << "the multimedia backend did not open a Motion-JPEG AVI offscreen";
    }
    EXPECT_EQ(player->ImageSourceSize(), c.Image);
    EXPECT_EQ(Viewer->PanoramicVideo(), c.Panoramic);
    EXPECT_EQ(Viewer->mniLeftShot->isVisible(), c.Panoramic);
    // Opening alone must not start the video, which is in the stopped state 1.
    EXPECT_EQ(player->PlayState(), 1) << "opened, not playing";
}

// The ratios are 4.5, 3.9 and 7: one inside the limits for a panorama, one below and one above,
// now taken from a decoded picture and not from the double.
INSTANTIATE_TEST_SUITE_P(Shapes, VideoViewerRealShape,
                         ::testing::Values(RealShapeCase{"Panorama720x160", QSize(720, 160), true},
                                           RealShapeCase{"Narrow624x160", QSize(624, 160), false},
                                           RealShapeCase{"Wide1120x160", QSize(1120, 160), false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace videoviewertest

namespace videoviewerplayertest {

// The program's own player on Qt Multimedia: without media it reports no
// media and never takes a position that is not a number.
TEST(VideoViewerQtPlayer, WithoutMediaItIsReadyAndRefusesAnInvalidPosition)
{
    // Declared before the player, so it is destroyed after it; the player was made for this
    // widget.
    QWidget owner;
    const IVideoViewerPlayerPtr player = MakeQtVideoViewerPlayer(&owner);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->PlayState(), 10);
    EXPECT_NE(player->VideoWidget(), nullptr);
    // A value that is not a number compares false with everything, so an ordinary range check
    // could let it through; the position has to stay at 0.
    player->SetCurrentPosition(std::nan(""));
    EXPECT_DOUBLE_EQ(player->CurrentPosition(), 0);
    // Rate and duration are 0 without media, the value that the code using them takes as unknown.
    EXPECT_DOUBLE_EQ(player->FrameRate(), 0);
    EXPECT_DOUBLE_EQ(player->DurationMs(), 0);
}

} // namespace videoviewerplayertest
