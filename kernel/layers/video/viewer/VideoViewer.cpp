#include "kernel/layers/video/viewer/VideoViewer.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/base/Polyline.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

const QString TTwVideoViewer::ClassName = QStringLiteral("TTwVideoViewer");
const QString TTwVideoViewer::ViewerCaption = QStringLiteral("Prohlížení video souborů");
const QString TTwVideoViewer::CalibrationCaption = QStringLiteral("Kalibrace video souboru");
const QString TTwVideoViewer::NoPlayerWarning =
    QStringLiteral("Windows media player není zřejmě instalován.<br>Vrstva videopasportu nebude pracovat správně.");

namespace {

// The view modes stacked above the video mode that its ending finishes first.
const TOperatingModeTypes cModesAbove{omGrfSelect,       omZoom,  omMoveView,  omRotateView,
                                      omScaleView,       omSkewView, omMeasureDistance, omGeodetic,
                                      omPrint,           omCutOut, omStreetView};

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

ILayerVidCfgPtr VideoCfg()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
    return layer ? layer->GetVidCfg() : nullptr;
}

} // namespace

TTwVideoViewer::TTwVideoViewer(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwVideoViewer::~TTwVideoViewer() = default;

void TTwVideoViewer::DoOnCreate()
{
    TMapToolWindow::DoOnCreate();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* navigation = new QToolBar(this);
    navigation->setObjectName(QStringLiteral("pnlNavigation"));
    const auto item = [this, navigation](const char* Name, const QString& Caption, const QString& Hint) {
        QAction* a = navigation->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        a->setEnabled(false);
        return a;
    };
    mniPlay_Pause = item("mniPlay_Pause", QStringLiteral("Play"), QStringLiteral("Přehrát"));
    mniStop = item("mniStop", QStringLiteral("Stop"), QStringLiteral("Zastavit"));
    mniStepBackward = item("mniStepBackward", QStringLiteral("Step Backward"), QStringLiteral("Krok zpět"));
    mniStepForward = item("mniStepForward", QStringLiteral("Step Forward"), QStringLiteral("Krok vpřed"));
    mniPreviousVideo = item("mniPreviousVideo", QStringLiteral("Previous Video"), QStringLiteral("Předchozí video soubor"));
    mniNextVideo = item("mniNextVideo", QStringLiteral("Next Video"), QStringLiteral("Další video soubor"));
    mniContraView = item("mniContraView", QStringLiteral("Contra View"), QStringLiteral("Protisměrný pohled"));
    mniContraView->setVisible(false);
    connect(mniContraView, &QAction::triggered, this, [this] { mniContraViewClick(); });
    mniMute = item("mniMute", QStringLiteral("Mute"), QStringLiteral("Ztlumit"));
    mniMute->setCheckable(true);
    connect(mniMute, &QAction::triggered, this, [this] { mniMuteClick(); });
    trbAudio = new QSlider(Qt::Horizontal, navigation);
    trbAudio->setObjectName(QStringLiteral("trbAudio"));
    trbAudio->setFixedWidth(100);
    trbAudio->setRange(0, 100);
    trbAudio->setPageStep(10);
    trbAudio->setValue(50);
    trbAudio->setToolTip(QStringLiteral("Hlasitost 50 %"));
    navigation->addWidget(trbAudio);
    connect(trbAudio, &QSlider::valueChanged, this, [this] { trbAudioChange(); });
    connect(mniPlay_Pause, &QAction::triggered, this, [this] { mniPlay_PauseClick(); });
    connect(mniStop, &QAction::triggered, this, [this] {
        if (FPlayer)
            FPlayer->Stop();
    });
    connect(mniStepBackward, &QAction::triggered, this, [this] { mniStepClick(-1); });
    connect(mniStepForward, &QAction::triggered, this, [this] { mniStepClick(1); });
    connect(mniPreviousVideo, &QAction::triggered, this, [this] { mniVideoClick(-1); });
    connect(mniNextVideo, &QAction::triggered, this, [this] { mniVideoClick(1); });
    layout->addWidget(navigation);
    auto* media = new QHBoxLayout;
    FPlayer = VideoViewerPlayerFactory() ? VideoViewerPlayerFactory()(this) : nullptr;
    if (FPlayer && FPlayer->VideoWidget())
        media->addWidget(FPlayer->VideoWidget(), 1);
    else
        media->addStretch(1);
    trvMediaCollection = new QTreeWidget(this);
    trvMediaCollection->setObjectName(QStringLiteral("trvMediaCollection"));
    trvMediaCollection->setColumnCount(4);
    trvMediaCollection->setHeaderLabels({QString(), QStringLiteral("Pořízeno"), QStringLiteral("Pruh"),
                                         QStringLiteral("Název")});
    trvMediaCollection->setTreePosition(3);
    trvMediaCollection->setColumnWidth(0, 15);
    trvMediaCollection->setColumnWidth(1, 53);
    trvMediaCollection->setColumnWidth(2, 34);
    trvMediaCollection->setColumnWidth(3, 94);
    trvMediaCollection->setFixedWidth(200);
    media->addWidget(trvMediaCollection);
    layout->addLayout(media, 1);

    trbVideo = new QSlider(Qt::Horizontal, this);
    trbVideo->setObjectName(QStringLiteral("trbVideo"));
    trbVideo->setEnabled(false);
    layout->addWidget(trbVideo);
    connect(trbVideo, &QSlider::sliderPressed, this, [this] { FSync.SeekBarDown(); });
    connect(trbVideo, &QSlider::sliderMoved, this, [this](int Position) {
        const ILayerVidCfgPtr cfg = VideoCfg();
        FSync.SetContinuousVideoShifting(cfg && cfg->GetVideoViewer().ContinuousVideoShifting);
        FSync.SeekBarMove(Position);
    });
    connect(trbVideo, &QSlider::sliderReleased, this, [this] { FSync.SeekBarUp(trbVideo->value()); });

    auto* buttons = new QHBoxLayout;
    chbUseCalibration = new QCheckBox(QStringLiteral("kalibrovaný průběh"), this);
    chbUseCalibration->setObjectName(QStringLiteral("chbUseCalibration"));
    chbUseCalibration->setChecked(true);
    chbUseCalibration->setVisible(false);
    buttons->addWidget(chbUseCalibration);
    buttons->addStretch(1);
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), this);
    for (QPushButton* b : {sbtOK, sbtCancel, sbtClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(sbtOK, &QPushButton::clicked, this, [] {
        const IMapOMDPtr omd = Omd();
        if (omd && omd->ActiveMode() == omVideo)
            omd->Accept();
    });
    // Both only hide the window; the hiding ends the mode.
    connect(sbtCancel, &QPushButton::clicked, this, [this] { SetToolVisible(false); });
    connect(sbtClose, &QPushButton::clicked, this, [this] { SetToolVisible(false); });

    auto* status = new QHBoxLayout;
    for (size_t i = 0; i < stbVideo.size(); ++i) {
        stbVideo[i] = new QLabel(this);
        if (i < PanelWidths.size())
            stbVideo[i]->setMinimumWidth(PanelWidths[i]);
        status->addWidget(stbVideo[i], i + 1 == stbVideo.size() ? 1 : 0);
    }
    layout->addLayout(status);
    ApplyTexts(TVideoSyncCore::DesignTexts());

    tmrVideo = new QTimer(this);
    tmrVideo->setInterval(500);
    connect(tmrVideo, &QTimer::timeout, this, [this] { tmrVideoTimer(); });

    FSync.SetPlayer(FPlayer.get());
    if (FPlayer) {
        FPlayer->OnOpened = [this] { PlayerOpened(); };
        FPlayer->OnPositionChange = [this](double Old, double New) {
            const TVideoStepState steps = FSync.PlayerPositionChange(Old, New);
            mniStepBackward->setEnabled(steps.Back);
            mniStepForward->setEnabled(steps.Forward);
        };
        FPlayer->OnPlayStateChange = [this](int State) { PlayerPlayStateChange(State); };
    }
}

void TTwVideoViewer::SetProperties()
{
    TMapToolWindow::SetProperties();
    if (ToolWin()) {
        ToolWin()->setWindowTitle(ViewerCaption);
        ToolWin()->Resizeable = true;
    }
    DependentModes = TOperatingModeTypes{omVideo};
    ImageIndex = Image;
}

void TTwVideoViewer::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    const IMapOMDPtr omd = Omd();
    const bool running = omd && omd->ActiveMode() == omVideo;
    if (mniMute) {
        mniMute->setEnabled(running);
        trbAudio->setEnabled(running);
        trvMediaCollection->setEnabled(running);
    }
    if (!running || !FOMVideo || !sbtOK)
        return;
    const bool calibration = FOMVideo->GetSubMode() == vsmCalibration;
    if (ToolWin())
        ToolWin()->setWindowTitle(calibration ? CalibrationCaption : ViewerCaption);
    sbtOK->setVisible(calibration);
    sbtCancel->setVisible(calibration);
    sbtClose->setVisible(!calibration);
}

void TTwVideoViewer::ActivateDependentMode()
{
    TMapToolWindow::ActivateDependentMode();
    const IMapOMDPtr omd = Omd();
    if (omd && omd->ActiveMode() == omVideo) {
        FOMVideo = std::dynamic_pointer_cast<TOmVideo>(omd->GetRunningMode(omVideo));
        FSync.SetMode(FOMVideo.get());
        const ILayerVidCfgPtr cfg = VideoCfg();
        if (cfg && cfg->GetMarkRefreshRate() > 0)
            tmrVideo->setInterval(cfg->GetMarkRefreshRate());
        tmrVideo->start();
    }
    UpdateControls();
}

void TTwVideoViewer::DeactivateDependentMode()
{
    tmrVideo->stop();
    FSync.SetMode(nullptr);
    FOMVideo.reset();
    FillMediaCollection();
    TMapToolWindow::DeactivateDependentMode();
}

void TTwVideoViewer::DoOnHide(QWidget* Host)
{
    TMapToolWindow::DoOnHide(Host);
    const IMapOMDPtr omd = Omd();
    if (omd && omd->GetIsRunning(omVideo) && omd->ModesDeactivate(cModesAbove) && omd->ActiveMode() == omVideo)
        omd->ModeDeactivate(omVideo);
}

void TTwVideoViewer::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const int width = Cfg->ReadInteger(Section, QStringLiteral("trvMediaCollection\\Width"), trvMediaCollection->width());
    if (width > 0)
        trvMediaCollection->setFixedWidth(width);
    chbUseCalibration->setChecked(
        Cfg->ReadBoolean(Section, QStringLiteral("chbUseCalibration\\Checked"), chbUseCalibration->isChecked()));
}

void TTwVideoViewer::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteInteger(Section, QStringLiteral("trvMediaCollection\\Width"), trvMediaCollection->width());
    Cfg->WriteBoolean(Section, QStringLiteral("chbUseCalibration\\Checked"), chbUseCalibration->isChecked());
}

void TTwVideoViewer::RefreshCfg()
{
    TMapToolWindow::RefreshCfg();
    const ILayerVidCfgPtr cfg = VideoCfg();
    if (cfg && cfg->GetMarkRefreshRate() > 0)
        tmrVideo->setInterval(cfg->GetMarkRefreshRate());
    if (!UpdateConfiguration())
        MessageWarning(NoPlayerWarning);
}

bool TTwVideoViewer::UpdateConfiguration()
{
    if (!FPlayer) {
        WriteLogLine(mtInf, QStringLiteral("TTwVideoViewer.UpdateConfiguration: no multimedia player"));
        return false;
    }
    const ILayerVidCfgPtr cfg = VideoCfg();
    const TVideoViewer viewer = cfg ? cfg->GetVideoViewer() : TVideoViewer();
    trbVideo->setPageStep(FSync.StepPage(viewer.Step));
    trvMediaCollection->setVisible(viewer.ShowList);
    return true;
}

bool TTwVideoViewer::TimerActive() const
{
    return tmrVideo && tmrVideo->isActive();
}

int TTwVideoViewer::TimerInterval() const
{
    return tmrVideo ? tmrVideo->interval() : 0;
}

int TTwVideoViewer::FirstActiveVideoIndex() const
{
    const TVideoCollection videos = FOMVideo ? FOMVideo->GetActivePlaylist().VideoCollection : TVideoCollection();
    for (int i = 0; i < videos.size(); ++i)
        if (videos[i].Active)
            return i;
    return 0;
}

void TTwVideoViewer::FillMediaCollection()
{
    trvMediaCollection->clear();
    if (!FOMVideo) {
        if (FPlayer)
            FPlayer->SetURL(QString());
        return;
    }
    const TVideoCollection videos = FOMVideo->GetActivePlaylist().VideoCollection;
    for (const TVideoRec& video : videos) {
        auto* node = new QTreeWidgetItem(trvMediaCollection);
        node->setText(1, FormatDateTime(QStringLiteral("dd.mm.yyyy"), video.ProvideDate));
        node->setTextAlignment(1, Qt::AlignRight);
        node->setText(2, QString::number(video.LaneNumber));
        node->setTextAlignment(2, Qt::AlignRight);
        node->setText(3, QFileInfo(video.URL).fileName());
        node->setData(3, Qt::UserRole, video.URL);
    }
    if (videos.isEmpty()) {
        FOMVideo->SetActiveVideoIndex(-1);
        return;
    }
    FOMVideo->SetActiveVideoIndex(FirstActiveVideoIndex());
    if (FPlayer)
        FPlayer->SetURL(FOMVideo->GetActiveVideo().URL);
}

void TTwVideoViewer::UpdateMediaCollection()
{
    FillMediaCollection();
    UpdateVideoNavigation();
}

void TTwVideoViewer::UpdateVideoNavigation()
{
    const int index = FOMVideo ? FOMVideo->GetActiveVideoIndex() : -1;
    const int count = FOMVideo ? int(FOMVideo->GetActivePlaylist().VideoCollection.size()) : 0;
    mniPreviousVideo->setEnabled(index > 0);
    mniNextVideo->setEnabled(index != -1 && index < count - 1);
}

void TTwVideoViewer::PlayerPlayStateChange(int State)
{
    const bool playing = State == 3;
    mniPlay_Pause->setEnabled(true);
    mniPlay_Pause->setToolTip(playing ? QStringLiteral("Pozastavit") : QStringLiteral("Přehrát"));
    mniStop->setEnabled(State == 2 || playing);
    mniStepBackward->setEnabled(State == 2);
    mniStepForward->setEnabled(State == 1 || State == 2);
    if (State == 10)
        trbVideo->setEnabled(false);
}

void TTwVideoViewer::mniPlay_PauseClick()
{
    if (!FPlayer)
        return;
    const int state = FPlayer->PlayState();
    if (state == 1 || state == 2 || state == 10)
        FPlayer->Play();
    else if (state == 3)
        FPlayer->Pause();
}

void TTwVideoViewer::mniStepClick(int Direction)
{
    const ILayerVidCfgPtr cfg = VideoCfg();
    if (!FPlayer || !cfg)
        return;
    FPlayer->SetCurrentPosition(FPlayer->CurrentPosition() + Direction * FSync.StepSeconds(cfg->GetVideoViewer().Step));
}

void TTwVideoViewer::mniMuteClick()
{
    const bool muted = mniMute->isChecked();
    if (FPlayer)
        FPlayer->SetMuted(muted);
    mniMute->setToolTip(muted ? QStringLiteral("Zvuk") : QStringLiteral("Ztlumit"));
}

void TTwVideoViewer::trbAudioChange()
{
    if (FPlayer)
        FPlayer->SetVolume(trbAudio->value());
    trbAudio->setToolTip(QStringLiteral("Hlasitost %1 %").arg(trbAudio->value()));
}

void TTwVideoViewer::mniContraViewClick()
{
    if (!FOMVideo || !FPlayer || FContraViewIndex < 0 ||
        FContraViewIndex >= FOMVideo->GetActivePlaylist().VideoCollection.size())
        return;
    FContraViewPaused = FPlayer->PlayState() == 2;
    FContraSeekMark = FOMVideo->GetMarkDistance();
    FOMVideo->SetActiveVideoIndex(FContraViewIndex);
    FPlayer->SetURL(FOMVideo->GetActiveVideo().URL);
    UpdateVideoNavigation();
}

void TTwVideoViewer::mniVideoClick(int Direction)
{
    if (!FOMVideo || !FPlayer)
        return;
    const int index = FOMVideo->GetActiveVideoIndex() + Direction;
    if (index < 0 || index >= FOMVideo->GetActivePlaylist().VideoCollection.size())
        return;
    FOMVideo->SetActiveVideoIndex(index);
    FPlayer->SetURL(FOMVideo->GetActiveVideo().URL);
    UpdateVideoNavigation();
}

void TTwVideoViewer::PlayerOpened()
{
    if (!FOMVideo || !FPlayer)
        return;
    trbVideo->setEnabled(true);
    PlayerPlayStateChange(FPlayer->PlayState());
    const TVideoRec video = FOMVideo->GetActiveVideo();
    chbUseCalibration->setVisible(FOMVideo->GetSubMode() == vsmViewer && !video.Calibration.isEmpty());
    const double durationMs = FPlayer->DurationMs();
    FOMVideo->SetActiveVideoDuration(durationMs / 1000);
    const auto line = std::dynamic_pointer_cast<IObjLine>(FOMVideo->GetActivePlaylist().GrfObject);
    const double length = line && line->GetElementCount() > 0 ? PolylineLength(line->GetElementCoords(0)) : 0;
    FSync.SetMedia(durationMs, FPlayer->FrameRate(), length);
    trbVideo->setMaximum(int(std::nearbyint(FSync.Duration())));
    const ILayerVidCfgPtr cfg = VideoCfg();
    const TVideoViewer viewer = cfg ? cfg->GetVideoViewer() : TVideoViewer();
    FContraViewIndex = FindContraVideo(FOMVideo->GetActivePlaylist().VideoCollection, FOMVideo->GetActiveVideoIndex(),
                                       viewer.ContraViewDateInterval);
    mniContraView->setVisible(FContraViewIndex != -1);
    mniContraView->setEnabled(FContraViewIndex != -1);
    if (FContraSeekMark >= 0) {
        // The contra video opens at the mark's spot seen from its own end.
        FPlayer->SetCurrentPosition(FSync.ContraViewPosition(FContraSeekMark, viewer.ContraViewDistance, durationMs));
        FContraSeekMark = -1;
        if (FContraViewPaused) {
            FPlayer->Pause();
            FContraViewPaused = false;
        }
    }
    if (QTreeWidgetItem* node = trvMediaCollection->topLevelItem(FOMVideo->GetActiveVideoIndex());
        node && node->childCount() == 0) {
        auto* child = new QTreeWidgetItem(node);
        const int64_t s = int64_t(std::nearbyint(durationMs / 1000));
        child->setText(3, QStringLiteral("Doba trvání"));
        child->setText(1, QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10,
                                                                                          QLatin1Char('0')));
    }
}

void TTwVideoViewer::ApplyTexts(const TVideoStatusTexts& Texts)
{
    const std::array<const QString*, 5> texts{&Texts.Frames, &Texts.Times, &Texts.Distances, &Texts.Speed,
                                              &Texts.State};
    for (size_t i = 0; i < stbVideo.size(); ++i)
        stbVideo[i]->setText(*texts[i]);
}

void TTwVideoViewer::ShowTick(const TVideoTick& Tick)
{
    if (!FSync.VideoShifting())
        trbVideo->setValue(Tick.SeekBarPosition);
    ApplyTexts(Tick.Texts);
}

void TTwVideoViewer::tmrVideoTimer()
{
    FSync.SetUseCalibration(chbUseCalibration->isChecked());
    ShowTick(FSync.Tick());
}

void TTwVideoViewer::UpdatePosition(bool WithCalibration)
{
    FSync.SetUseCalibration(chbUseCalibration->isChecked());
    ShowTick(FSync.UpdatePosition(WithCalibration));
}

bool TTwVideoViewer::UseCalibration() const
{
    return chbUseCalibration && chbUseCalibration->isChecked();
}

void TTwVideoViewer::ShowViewer()
{
    SetToolVisible(true);
}

void RegisterVideoViewerClass()
{
    RegisterClassCreator(TTwVideoViewer::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolWindow(TTwVideoViewer::staticMetaObject))
            gui->RegisterToolWindow<TTwVideoViewer>();
        return true;
    });
    SetVideoViewerLocator([]() -> IVideoViewerLink* {
        TMapGUI* gui = MapGUI();
        return gui ? qobject_cast<TTwVideoViewer*>(gui->FindToolWindow(TTwVideoViewer::staticMetaObject)) : nullptr;
    });
}
