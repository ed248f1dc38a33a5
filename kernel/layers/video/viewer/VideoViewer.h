#pragma once
// TTwVideoViewer: the dockable tool window that plays the video mode's
// active playlist: the videos listed in a tree with their properties, the
// active one in the player (scrolled as one, two or three thirds of a
// panorama), a seek bar, the transport items (play, stop, steps, winding,
// previous and next video, the panoramic views and shots, the opposite
// direction's video, mute and volume), full screen, "kalibrovaný průběh",
// the ending buttons and a status bar of frame, time, distance, speed and
// the player's state. A timer keeps the mode's mark in step with the player
// while the mode runs; the mode reaches the window as its IVideoViewerLink.
//
// Registered with the GUI registry by its class name. Main thread only.
#include "kernel/base/services/LayerVID.h"
#include "kernel/forms/MapToolWindow.h"
#include "kernel/layers/video/VideoMode.h"
#include "kernel/layers/video/VideoSyncCore.h"
#include "kernel/layers/video/viewer/VideoViewerPlayer.h"

#include <array>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class TcrTreeView;
class TcrTVHeaderPopupMenu;

enum TPanoramicViewType : uint8_t { pvtThird, pvtTwoThirds, pvtFull };
enum TPanoramicShotType : uint8_t { pstLeft, pstStraight, pstRight };

class TTwVideoViewer : public TMapToolWindow, public IVideoViewerLink
{
    Q_OBJECT

public:
    static inline const QString ClassName = QStringLiteral("TTwVideoViewer");
    static inline const QString ViewerCaption = QStringLiteral("Prohlížení video souborů");
    static inline const QString CalibrationCaption = QStringLiteral("Kalibrace video souboru");
    static inline const QString NoPlayerWarning =
        QStringLiteral("Windows media player není zřejmě instalován.<br>Vrstva videopasportu nebude pracovat správně.");
    static inline const QString NotSupported = QStringLiteral("Funkce není podporována.");
    static constexpr int Image = 445;
    static constexpr int ActiveVideoImage = 262;
    static constexpr std::array<int, 4> PanelWidths{113, 147, 86, 55};
    static constexpr int NavigationHeight = 45;
    static constexpr int ButtonsHeight = 33;
    static constexpr int StatusHeight = 19;
    static constexpr int SplitterWidth = 5;
    static constexpr int MediaMinWidth = 50;
    // The columns of the media tree.
    enum { colRunning, colProvideDate, colLaneNumber, colName };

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
    // After the base's keys: the tree's header layout and width,
    // "kalibrovaný průběh", the panoramic view and shot and the scroll ratio.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // False (and an INF line) when the player could not be configured.
    bool UpdateConfiguration();

    // ---- IVideoViewerLink ------------------------------------------------------
    void UpdateMediaCollection() override;
    void UpdatePosition(bool WithCalibration) override;
    bool UseCalibration() const override;
    void ShowViewer() override;

    // One synchronisation tick.
    void tmrVideoTimer();
    // The media is open: its length, rate, section length, panorama, contra
    // video and the window's fitting taken.
    void PlayerOpenStateChange(int State);
    // The transport items by the player's play state.
    void PlayerPlayStateChange(int State);
    void mniPlay_PauseClick();
    void mniFastForwardClick();
    void mniFastReverseClick();
    void mniStepClick(int Direction);
    void mniVideoClick(int Direction);
    void mniPanoramicViewTypeClick(TPanoramicViewType Value);
    void mniPanoramicShotTypeClick(TPanoramicShotType Value);
    // Opens the opposite-direction video at the mark's spot.
    void mniContraViewClick();
    void mniMuteClick();
    void trbAudioChange();
    void sbtFullScreenClick();
    void trvMediaCollectionDblClick(int Index);
    int ContraViewIndex() const { return FContraViewIndex; }
    // Previous and next video enabled by the active video's place.
    void UpdateVideoNavigation();
    // The shot items enabled by the panoramic view.
    void UpdateShotItems();
    // The player's panel and the window's width for a panoramic video.
    void ArrangePanoramicView();
    bool TimerActive() const;
    int TimerInterval() const;
    const IVideoViewerPlayerPtr& Player() const { return FPlayer; }
    TVideoSyncCore& Sync() { return FSync; }
    bool PanoramicVideo() const { return FPanoramicVideo; }
    TPanoramicViewType PanoramicViewType() const { return FPanoramicViewType; }
    TPanoramicShotType PanoramicShotType() const { return FPanoramicShotType; }
    double ScrollerRatio() const { return FScrollerRatio; }
    // The horizontal scroll of the panorama and its range.
    int ScrollPosition() const;
    void SetScrollPosition(int Value);
    int ScrollRange() const;
    // The media tree's rows: the number of top nodes, and a cell's text of
    // top node Top (Child -1) or of its child.
    int MediaNodeCount() const;
    int MediaChildCount(int Top) const;
    QString MediaText(int Top, int Child, int Column) const;
    int MediaImageIndex(int Top) const;

    QWidget* pnlMedia = nullptr;
    QWidget* pnlNavigation = nullptr;
    QSlider* trbVideo = nullptr;
    QToolButton* sbtFullScreen = nullptr;
    QToolBar* tlbVideoAudioNavigation = nullptr;
    QAction* mniPlay_Pause = nullptr;
    QAction* mniStop = nullptr;
    QAction* mniStepBackward = nullptr;
    QAction* mniStepForward = nullptr;
    QAction* mniFastReverse = nullptr;
    QAction* mniFastForward = nullptr;
    QAction* mniPreviousVideo = nullptr;
    QAction* mniNextVideo = nullptr;
    QAction* mniThirdPanoramic = nullptr;
    QAction* mniTwoThirdsPanoramic = nullptr;
    QAction* mniFullPanoramic = nullptr;
    QAction* mniLeftShot = nullptr;
    QAction* mniStraightShot = nullptr;
    QAction* mniRightShot = nullptr;
    QAction* mniContraView = nullptr;
    QAction* mniMute = nullptr;
    QSlider* trbAudio = nullptr;
    QScrollArea* sbxScroller = nullptr;
    QWidget* pnlPlayer = nullptr;
    TcrTreeView* trvMediaCollection = nullptr;
    QSplitter* Splitter = nullptr;
    QWidget* pnlButtons = nullptr;
    QCheckBox* chbUseCalibration = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    QPushButton* sbtClose = nullptr;
    QWidget* stbVideoBar = nullptr;
    std::array<QLabel*, 5> stbVideo{};

    // The window's inner size: what the fitting to the video sets.
    QSize ClientSize() const;
    void SetClientSize(const QSize& Value);
    void SetClientWidth(int Value) { SetClientSize(QSize(Value, ClientSize().height())); }
    // The media tree's width beside the splitter, kept while the window
    // resizes and in the configuration.
    int ListWidthSetting() const { return FListWidth; }
    void SetListWidth(int Value);

protected:
    void moveEvent(QMoveEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    struct TMediaNode;
    void FillMediaCollection();
    void AddMediaNode(const QString& Name, const QString& Address, TDateTime ProvideDate, uint8_t LaneNumber);
    int FirstActiveVideoIndex() const;
    void ShowTick(const TVideoTick& Tick);
    void ApplyTexts(const TVideoStatusTexts& Texts);
    void OpenActiveVideo();
    void ToolWinResize();
    void SetMinClientWidth();
    // The shots follow the panorama's scroll position.
    void FollowShots();
    void CheckShot(TPanoramicShotType Value);
    // The contra switch's choice of shot on the new video.
    void SwapContraShot();
    TVideoViewer ViewerCfg() const;
    int ListWidth(const TVideoViewer& Cfg) const;
    void* MediaNode(int Top, int Child) const;

    IVideoViewerPlayerPtr FPlayer;
    std::shared_ptr<TOmVideo> FOMVideo;
    TVideoSyncCore FSync;
    QTimer* tmrVideo = nullptr;
    TcrTVHeaderPopupMenu* FHeaderMenu = nullptr;
    QActionGroup* FViewGroup = nullptr;
    QActionGroup* FShotGroup = nullptr;
    TOperatingModeType FLastActiveMode = omNone;
    bool FResizeProcessing = false;
    bool FPanoramicVideo = false;
    TPanoramicViewType FPanoramicViewType = pvtFull;
    TPanoramicShotType FPanoramicShotType = pstLeft;
    double FScrollerRatio = 0;
    int FContraViewIndex = -1;
    bool FContraViewPaused = false;
    // The seek waiting for the contra video to open, in metres of the mark;
    // negative: none.
    double FContraSeekMark = -1;
    bool FContraShotPending = false;
    // Bumped whenever the tree is emptied, so that a media read for an
    // earlier tree adds nothing.
    int FMediaGeneration = 0;
    int FListWidth = 200;
};

// Makes the window known by its class name and installs the video mode's
// way to find it.
void RegisterVideoViewerClass();
