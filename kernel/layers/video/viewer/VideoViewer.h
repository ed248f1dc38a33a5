#pragma once
// TTwVideoViewer: the dockable tool window that plays the video mode's
// active playlist: the videos listed in a tree, the active one in the
// player, a seek bar, "kalibrovaný průběh", the ending buttons and a status
// bar of frame, time, distance, speed and the player's state. A timer keeps
// the mode's mark in step with the player while the mode runs; the mode
// reaches the window as its IVideoViewerLink.
//
// Registered with the GUI registry by its class name. Main thread only.
#include "kernel/forms/MapToolWindow.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/VideoSyncCore.h"
#include "kernel/layers/video/viewer/VideoViewerPlayer.h"

#include <array>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QTreeWidget;

class TTwVideoViewer : public TMapToolWindow, public IVideoViewerLink
{
    Q_OBJECT

public:
    static const QString ClassName;        // "TTwVideoViewer"
    static const QString ViewerCaption;    // "Prohlížení video souborů"
    static const QString CalibrationCaption; // "Kalibrace video souboru"
    static const QString NoPlayerWarning;
    static constexpr int Image = 445;
    static constexpr std::array<int, 4> PanelWidths{113, 147, 86, 55};

    explicit TTwVideoViewer(QWidget* Owner);
    ~TTwVideoViewer() override;

    void DoOnCreate() override;
    void DoOnHide(QWidget* Host) override;
    void SetProperties() override;
    void UpdateControls() override;
    void ActivateDependentMode() override;
    void DeactivateDependentMode() override;
    // The timer's interval and the player's settings from the layer's
    // configuration; warns when there is no player.
    void RefreshCfg() override;
    // After the base's keys: the list's width and "kalibrovaný průběh".
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // False (and an INF line) when the player could not be made.
    bool UpdateConfiguration();

    // ---- IVideoViewerLink ------------------------------------------------------
    void UpdateMediaCollection() override;
    void UpdatePosition(bool WithCalibration) override;
    bool UseCalibration() const override;
    void ShowViewer() override;

    // One synchronisation tick.
    void tmrVideoTimer();
    // The media is open: its length, rate and section length taken.
    void PlayerOpened();
    // The transport items by the player's play state.
    void PlayerPlayStateChange(int State);
    void mniPlay_PauseClick();
    void mniStepClick(int Direction);
    void mniVideoClick(int Direction);
    // Opens the opposite-direction video at the mark's spot.
    void mniContraViewClick();
    void mniMuteClick();
    void trbAudioChange();
    int ContraViewIndex() const { return FContraViewIndex; }
    // Previous and next video enabled by the active video's place.
    void UpdateVideoNavigation();
    bool TimerActive() const;
    int TimerInterval() const;
    const IVideoViewerPlayerPtr& Player() const { return FPlayer; }
    TVideoSyncCore& Sync() { return FSync; }

    QAction* mniPlay_Pause = nullptr;
    QAction* mniStop = nullptr;
    QAction* mniStepBackward = nullptr;
    QAction* mniStepForward = nullptr;
    QAction* mniPreviousVideo = nullptr;
    QAction* mniNextVideo = nullptr;
    QAction* mniContraView = nullptr;
    QAction* mniMute = nullptr;
    QSlider* trbAudio = nullptr;
    QTreeWidget* trvMediaCollection = nullptr;
    QCheckBox* chbUseCalibration = nullptr;
    QSlider* trbVideo = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    QPushButton* sbtClose = nullptr;
    std::array<QLabel*, 5> stbVideo{};

private:
    void FillMediaCollection();
    int FirstActiveVideoIndex() const;
    void ShowTick(const TVideoTick& Tick);
    void ApplyTexts(const TVideoStatusTexts& Texts);

    IVideoViewerPlayerPtr FPlayer;
    std::shared_ptr<TOmVideo> FOMVideo;
    TVideoSyncCore FSync;
    QTimer* tmrVideo = nullptr;
    int FContraViewIndex = -1;
    bool FContraViewPaused = false;
    // The seek waiting for the contra video to open, in seconds; negative: none.
    double FContraSeekMark = -1;
};

// Makes the window known by its class name and installs the video mode's
// way to find it.
void RegisterVideoViewerClass();
