// The video viewer tool window in the program's GUI registry, on the real
// dispatcher with the real video mode and layer configuration, its player
// a double made through the player factory (a seek jumps at once, opening
// is reported when the test says the media is loaded).
#include "tests/kernel/layers/video/VideoModeStage.h"

#include "support/LogCapture.h"

#include "kernel/layers/video/viewer/VideoViewer.h"
#include "kernel/objects/ObjLine.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>

#include "kernel/base/Exceptions.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"

#include <cmath>

namespace videoviewertest {

using vidlayer_fixture::u;

class TPlayerDouble : public IVideoViewerPlayer
{
public:
    double CurrentPosition() const override { return Position; }
    void SetCurrentPosition(double Seconds) override
    {
        const double old = Position;
        Position = Seconds;
        if (OnPositionChange)
            OnPositionChange(old, Position);
    }
    QString StatusText() const override { return QStringLiteral("Zastaveno"); }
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
        if (ReverseAvailable)
            Set(5);
    }
    bool IsAvailable(const QString& Name) const override
    {
        return !Url.isEmpty() && (Name == u("FastForward") || (Name == u("FastReverse") && ReverseAvailable));
    }
    int PlayState() const override { return Url.isEmpty() ? 10 : State; }
    void SetVolume(int Value) override { Volume_ = Value; }
    int Volume() const override { return Volume_; }
    void SetMuted(bool Value) override { Muted_ = Value; }
    bool Muted() const override { return Muted_; }
    void SetAutoStart(bool Value) override { AutoStart = Value; }
    void SetFullScreen(bool Value) override
    {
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
        const auto reads = Reads;
        Reads.clear();
        for (const auto& r : reads)
            r.second(Info);
    }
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
    QWidget* VideoWidget() const override { return nullptr; }
    // The media is loaded.
    void Load(double DurationMs, double FrameRate, QSize Size = QSize(160, 120))
    {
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

class VideoViewer : public videomodestage::VideoModeStage
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Prepare());
        SavedFactory = VideoViewerPlayerFactory();
        VideoViewerPlayerFactory() = [this](QWidget*) -> IVideoViewerPlayerPtr {
            Player = std::make_shared<TPlayerDouble>();
            return Player;
        };
        RegisterVideoViewerClass();
        QVariantMap params;
        ASSERT_TRUE(RunClassCreator(TTwVideoViewer::ClassName, params, QStringLiteral("test")));
        Viewer = qobject_cast<TTwVideoViewer*>(Gui2->FindToolWindow(TTwVideoViewer::staticMetaObject));
        ASSERT_NE(Viewer, nullptr);
        // As the login does: the registry's windows take their properties.
        Gui2->LoadConfiguration(TMapCfgStorage::Create());
        ShowWindow(TMapCoordF(1000, 1200), 1000);
    }
    void TearDown() override
    {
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
        v.LaneNumber = 2;
        return v;
    }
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
    QString Panel(int I) const { return Viewer->stbVideo[size_t(I)]->text(); }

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
    EXPECT_EQ(mode->GetActiveVideoIndex(), 1);
    EXPECT_EQ(Player->Url, u("/v/b.ogv"));
    Player->Load(4000, 25);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoDuration(), 4);
    EXPECT_EQ(Viewer->Sync().FrameCount(), 100);
    EXPECT_EQ(Viewer->trbVideo->maximum(), 4000);
    EXPECT_EQ(Viewer->MediaChildCount(1), 0) << "the children come once the media is read";
    TVideoMediaInfo info;
    info.DurationSec = 4;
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
    EXPECT_DOUBLE_EQ(Player->Position, 2);
    EXPECT_DOUBLE_EQ(mode->GetActiveVideoPosition(), 2);
    EXPECT_EQ(Panel(0), u(" 50/100 fr  "));
    EXPECT_EQ(Panel(1), u(" 00:00:02:000/00:00:04:000 ms  "));
    EXPECT_EQ(Panel(2), u(" 200,0/400,0 m  "));
    EXPECT_EQ(Panel(3), u(" 360 km/h  "));
    EXPECT_EQ(Panel(4), u(" Zastaveno"));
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
    mode->SetCallBack([&](bool Ok, const TPlaylist&, double) {
        ++calls;
        ok = Ok;
    });
    Viewer->sbtOK->click();
    EXPECT_EQ(Omd->ActiveMode(), omNone);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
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
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Pozastavit"));
    EXPECT_TRUE(Viewer->mniStop->isEnabled());
    EXPECT_FALSE(Viewer->mniStepForward->isEnabled()) << "no steps while playing";
    Viewer->mniPlay_Pause->trigger();
    EXPECT_EQ(Viewer->mniPlay_Pause->toolTip(), u("Přehrát"));
    EXPECT_TRUE(Viewer->mniStepBackward->isEnabled());
    Viewer->mniStop->trigger();
    EXPECT_FALSE(Viewer->mniStop->isEnabled());
    EXPECT_EQ(Player->States, (QList<int>{3, 2, 1}));
}

TEST_F(VideoViewer, AStepMovesThePlayerByTheConfiguredFrames)
{
    TVideoViewer cfg = Cfg->GetVideoViewer();
    cfg.Step = TVideoStep{5, suFrame};
    Cfg->SetVideoViewer(cfg);
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"))});
    ASSERT_TRUE(mode);
    Player->Load(4000, 25);
    Player->Position = 1;
    Viewer->mniStepForward->trigger();
    EXPECT_NEAR(Player->Position, 1.2, 1e-12);
    Viewer->mniStepBackward->trigger();
    Viewer->mniStepBackward->trigger();
    EXPECT_NEAR(Player->Position, 0.8, 1e-12);
}

TEST_F(VideoViewer, PreviousAndNextSwitchThePlayersVideo)
{
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv")), Video(u("/v/b.ogv"))});
    ASSERT_TRUE(mode);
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
    Cfg->SetMarkRefreshRate(40);
    const auto mode = Start(vsmViewer, {Video(u("/v/a.ogv"))});
    ASSERT_TRUE(mode);
    EXPECT_TRUE(Viewer->TimerActive());
    EXPECT_EQ(Viewer->TimerInterval(), 40);
}

TEST_F(VideoViewer, WithoutAPlayerTheConfigurationWarns)
{
    VideoViewerPlayerFactory() = [](QWidget*) { return IVideoViewerPlayerPtr(); };
    auto* viewer = TMapToolWindow::Create<TTwVideoViewer>(nullptr);
    std::unique_ptr<TTwVideoViewer> owned(viewer);
    karbo::test::LogCapture log;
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
    Player->State = 1;
    Player->Load(50000, 25);
    EXPECT_DOUBLE_EQ(Player->Position, 36) << "360 m of 500 m seen from the other end, of a 50 s video";
    EXPECT_EQ(Player->State, 2) << "a paused player stays paused";
    EXPECT_EQ(Viewer->ContraViewIndex(), 0) << "the contra video finds its own contra";
}

TEST_F(VideoViewer, VolumeAndMuteReachThePlayerWithTheirHints)
{
    EXPECT_FALSE(Viewer->mniMute->isEnabled()) << "only while the mode runs";
    ASSERT_TRUE(Start(vsmViewer, {Video(u("/v/a.ogv"))}));
    EXPECT_TRUE(Viewer->mniMute->isEnabled());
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
    EXPECT_EQ(FindVideoViewer(), static_cast<IVideoViewerLink*>(Viewer));
    Viewer->chbUseCalibration->setChecked(false);
    EXPECT_FALSE(FindVideoViewer()->UseCalibration());
}

} // namespace videoviewertest

namespace videoviewerplayertest {

// The program's own player on Qt Multimedia: without media it reports no
// media and never takes a position that is not a number.
TEST(VideoViewerQtPlayer, WithoutMediaItIsReadyAndRefusesAnInvalidPosition)
{
    QWidget owner;
    const IVideoViewerPlayerPtr player = MakeQtVideoViewerPlayer(&owner);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->PlayState(), 10);
    EXPECT_NE(player->VideoWidget(), nullptr);
    player->SetCurrentPosition(std::nan(""));
    EXPECT_DOUBLE_EQ(player->CurrentPosition(), 0);
    EXPECT_DOUBLE_EQ(player->FrameRate(), 0);
    EXPECT_DOUBLE_EQ(player->DurationMs(), 0);
}

} // namespace videoviewerplayertest
