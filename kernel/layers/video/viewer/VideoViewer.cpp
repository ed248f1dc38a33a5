/*
 * Builds the video mode's tool window and joins the multimedia player (FPlayer), the running mode
 * (FOMVideo) and the position logic (FSync). DoOnCreate makes the widgets and the player, and
 * ActivateDependentMode then links the mode and starts the timer. Choosing a video sets the mode's
 * active index and hands its URL to the player; the work that needs the opened media waits for
 * PlayerOpenStateChange. From then on each timer tick takes slider and status values from FSync,
 * while player events switch the navigation items. DeactivateDependentMode undoes the links in the
 * reverse direction and empties the tree. A missing player, mode or map is tolerated: the handlers
 * test for it and do nothing or use defaults.
 */
#include "kernel/layers/video/viewer/VideoViewer.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Polyline.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ReadOnlyList.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCursor>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

// One row of the media tree: a video (Top) or one of its properties.
struct TTwVideoViewer::TMediaNode
{
    QString Name;
    // For a video row this is the full address of the file; for a property row it is the
    // property's value, shown after the name and " = ".
    QString Value;
    uint8_t LaneNumber = 0;
    // Filled for video rows; property rows keep the default, and OnGetText shows the date and the
    // lane for Top rows alone.
    TDateTime ProvideDate = 0;
    bool Top = false;
    // Null until the player has delivered the media's properties. A set pointer also marks that
    // the child rows exist, so a second delivery adds nothing.
    std::shared_ptr<TVideoMediaInfo> Media;
};

namespace {

// The view modes stacked above the video mode that its ending finishes first.
const TOperatingModeTypes cModesAbove{omGrfSelect,       omZoom,  omMoveView,  omRotateView,
                                      omScaleView,       omSkewView, omMeasureDistance, omGeodetic,
                                      omPrint,           omCutOut, omStreetView};

// Null while there is no map, so callers test the result before they ask for the active mode.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

// Walks from the map over its layers to the video layer and gives null as soon as one link is
// missing or the layer is of another class. Callers then keep their current or default settings.
ILayerVidCfgPtr VideoCfg()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const auto layer = layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
    return layer ? layer->GetVidCfg() : nullptr;
}

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
// Infinity and NaN give 0, because converting them to int is undefined.
int RoundInt(double Value)
{
    return std::isfinite(Value) ? int(std::nearbyint(Value)) : 0;
}

} // namespace

// The widgets are made in DoOnCreate, not here. Code that can run earlier, such as resizeEvent or
// TimerActive, therefore tests its pointer first.
TTwVideoViewer::TTwVideoViewer(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwVideoViewer::~TTwVideoViewer() = default;

// Builds the window from the top down: picture and navigation, list, buttons, status line, timer,
// and the player last, because it needs pnlPlayer as its parent. The handlers connected before
// that test FPlayer themselves.
void TTwVideoViewer::DoOnCreate()
{
    TMapToolWindow::DoOnCreate();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(SplitterWidth);
    // Neither pane can be dragged down to nothing; each stops at its minimum width.
    Splitter->setChildrenCollapsible(false);
    layout->addWidget(Splitter, 1);

    pnlMedia = new QWidget(Splitter);
    pnlMedia->setObjectName(QStringLiteral("pnlMedia"));
    pnlMedia->setMinimumWidth(MediaMinWidth);
    auto* media = new QVBoxLayout(pnlMedia);
    media->setContentsMargins(0, 0, 0, 0);
    media->setSpacing(0);
    sbxScroller = new QScrollArea(pnlMedia);
    sbxScroller->setObjectName(QStringLiteral("sbxScroller"));
    sbxScroller->setFrameShape(QFrame::NoFrame);
    // The panel is given the height of the viewport, so there is nothing to scroll vertically; the
    // horizontal bar alone moves across a panorama.
    sbxScroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbxScroller->horizontalScrollBar()->setTracking(true);
    // An ordinary picture fills the area. PlayerOpenStateChange turns this off for a panorama,
    // whose panel must be able to grow wider than the viewport.
    sbxScroller->setWidgetResizable(true);
    pnlPlayer = new QWidget;
    pnlPlayer->setObjectName(QStringLiteral("pnlPlayer"));
    auto* player = new QVBoxLayout(pnlPlayer);
    player->setContentsMargins(0, 0, 0, 0);
    sbxScroller->setWidget(pnlPlayer);
    media->addWidget(sbxScroller, 1);

    pnlNavigation = new QWidget(pnlMedia);
    pnlNavigation->setObjectName(QStringLiteral("pnlNavigation"));
    pnlNavigation->setFixedHeight(NavigationHeight);
    auto* navigation = new QVBoxLayout(pnlNavigation);
    navigation->setContentsMargins(0, 0, 0, 0);
    navigation->setSpacing(0);
    trbVideo = new QSlider(Qt::Horizontal, pnlNavigation);
    trbVideo->setObjectName(QStringLiteral("trbVideo"));
    trbVideo->setFixedHeight(15);
    trbVideo->setCursor(Qt::PointingHandCursor);
    trbVideo->setEnabled(false);
    navigation->addWidget(trbVideo);
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    sbtFullScreen = new QToolButton(pnlNavigation);
    sbtFullScreen->setObjectName(QStringLiteral("sbtFullScreen"));
    sbtFullScreen->setCheckable(true);
    sbtFullScreen->setEnabled(false);
    sbtFullScreen->setToolTip(QStringLiteral("Přepnout do režimu celé obrazovky"));
    sbtFullScreen->setProperty("ImageIndex", 307);
    if (const TAplikRes* res = AplikRes(); res && res->ImagesGUI.Loaded())
        sbtFullScreen->setIcon(res->ImagesGUI.GetIcon(307));
    tools->addWidget(sbtFullScreen);
    tlbVideoAudioNavigation = new QToolBar(pnlNavigation);
    tlbVideoAudioNavigation->setObjectName(QStringLiteral("tlbVideoAudioNavigation"));
    tools->addWidget(tlbVideoAudioNavigation, 1);
    navigation->addLayout(tools);
    media->addWidget(pnlNavigation);

    // Makes one toolbar item, disabled from the start. UpdateControls and the player's events
    // enable it once the video mode is active.
    const auto item = [this](const char* Name, const QString& Caption, const QString& Hint, int Image) {
        QAction* a = tlbVideoAudioNavigation->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        a->setEnabled(false);
        SetActionImage(a, Image);
        return a;
    };
    mniPlay_Pause = item("mniPlay_Pause", QStringLiteral("Play"), QStringLiteral("Přehrát"), 308);
    mniStop = item("mniStop", QStringLiteral("Stop"), QStringLiteral("Zastavit"), 310);
    mniStepBackward = item("mniStepBackward", QStringLiteral("Step Backward"), QStringLiteral("Krok zpět"), 311);
    mniStepForward = item("mniStepForward", QStringLiteral("Step Forward"), QStringLiteral("Krok vpřed"), 312);
    mniFastReverse =
        item("mniFastReverse", QStringLiteral("FastReverse"), QStringLiteral("Rychle převinout zpět"), 313);
    mniFastReverse->setCheckable(true);
    mniFastForward =
        item("mniFastForward", QStringLiteral("FastForward"), QStringLiteral("Rychle převinout vpřed"), 314);
    mniFastForward->setCheckable(true);
    mniPreviousVideo =
        item("mniPreviousVideo", QStringLiteral("Previous Video"), QStringLiteral("Předchozí video soubor"), 315);
    mniNextVideo = item("mniNextVideo", QStringLiteral("Next Video"), QStringLiteral("Další video soubor"), 316);
    tlbVideoAudioNavigation->addSeparator();
    mniThirdPanoramic = item("mniThirdPanoramic", QStringLiteral("Third Panoramic"), QStringLiteral("Jeden pohled"), 539);
    mniTwoThirdsPanoramic =
        item("mniTwoThirdsPanoramic", QStringLiteral("Two Thirds Panoramic"), QStringLiteral("Dva pohledy"), 540);
    mniFullPanoramic = item("mniFullPanoramic", QStringLiteral("Full Panoramic"), QStringLiteral("Panorama"), 541);
    // The group is exclusive by default, so one of the three views is checked at any time after
    // the first has been set below.
    FViewGroup = new QActionGroup(this);
    for (QAction* a : {mniThirdPanoramic, mniTwoThirdsPanoramic, mniFullPanoramic}) {
        a->setCheckable(true);
        a->setVisible(false);
        FViewGroup->addAction(a);
    }
    // The starting choice; LoadConfiguration checks the stored view in its place.
    mniFullPanoramic->setChecked(true);
    tlbVideoAudioNavigation->addSeparator();
    mniLeftShot = item("mniLeftShot", QStringLiteral("Left Shot"), QStringLiteral("Levý záběr"), 543);
    mniStraightShot = item("mniStraightShot", QStringLiteral("Straight Shot"), QStringLiteral("Přímý záběr"), 544);
    mniRightShot = item("mniRightShot", QStringLiteral("RightShot"), QStringLiteral("Pravý záběr"), 545);
    // The tick unchecks all three when the panorama stands between them.
    FShotGroup = new QActionGroup(this);
    FShotGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {mniLeftShot, mniStraightShot, mniRightShot}) {
        a->setCheckable(true);
        a->setVisible(false);
        FShotGroup->addAction(a);
    }
    mniContraView = item("mniContraView", QStringLiteral("Contra View"), QStringLiteral("Protisměrný pohled"), 546);
    mniContraView->setVisible(false);
    tlbVideoAudioNavigation->addSeparator();
    mniMute = item("mniMute", QStringLiteral("Mute"), QStringLiteral("Ztlumit"), 317);
    mniMute->setCheckable(true);
    trbAudio = new QSlider(Qt::Horizontal, tlbVideoAudioNavigation);
    trbAudio->setObjectName(QStringLiteral("trbAudio"));
    trbAudio->setFixedWidth(100);
    trbAudio->setRange(0, 100);
    trbAudio->setPageStep(10);
    // Set before valueChanged is connected further down, so this value does not reach the player.
    // For the same reason the hint with 50 % is written by hand.
    trbAudio->setValue(50);
    trbAudio->setEnabled(false);
    trbAudio->setToolTip(QStringLiteral("Hlasitost 50 %"));
    tlbVideoAudioNavigation->addWidget(trbAudio);

    // QAction::triggered comes from a user's click, not from setChecked. Code that checks an item
    // itself must call the handler as well if it wants the effect, as CheckShot and
    // UpdateConfiguration do.
    connect(mniPlay_Pause, &QAction::triggered, this, [this] { mniPlay_PauseClick(); });
    connect(mniStop, &QAction::triggered, this, [this] {
        if (FPlayer)
            FPlayer->Stop();
    });
    connect(mniStepBackward, &QAction::triggered, this, [this] { mniStepClick(-1); });
    connect(mniStepForward, &QAction::triggered, this, [this] { mniStepClick(1); });
    connect(mniFastReverse, &QAction::triggered, this, [this] { mniFastReverseClick(); });
    connect(mniFastForward, &QAction::triggered, this, [this] { mniFastForwardClick(); });
    connect(mniPreviousVideo, &QAction::triggered, this, [this] { mniVideoClick(-1); });
    connect(mniNextVideo, &QAction::triggered, this, [this] { mniVideoClick(1); });
    connect(mniThirdPanoramic, &QAction::triggered, this, [this] { mniPanoramicViewTypeClick(pvtThird); });
    connect(mniTwoThirdsPanoramic, &QAction::triggered, this, [this] { mniPanoramicViewTypeClick(pvtTwoThirds); });
    connect(mniFullPanoramic, &QAction::triggered, this, [this] { mniPanoramicViewTypeClick(pvtFull); });
    connect(mniLeftShot, &QAction::triggered, this, [this] { mniPanoramicShotTypeClick(pstLeft); });
    connect(mniStraightShot, &QAction::triggered, this, [this] { mniPanoramicShotTypeClick(pstStraight); });
    connect(mniRightShot, &QAction::triggered, this, [this] { mniPanoramicShotTypeClick(pstRight); });
    connect(mniContraView, &QAction::triggered, this, [this] { mniContraViewClick(); });
    connect(mniMute, &QAction::triggered, this, [this] { mniMuteClick(); });
    connect(trbAudio, &QSlider::valueChanged, this, [this] { trbAudioChange(); });
    connect(sbtFullScreen, &QToolButton::clicked, this, [this] { sbtFullScreenClick(); });

    // These three signals belong to dragging the handle. The setValue made by each tick does not
    // raise them, so following the playback never turns into a seek.
    connect(trbVideo, &QSlider::sliderPressed, this, [this] { FSync.SeekBarDown(); });
    connect(trbVideo, &QSlider::sliderMoved, this, [this](int Position) {
        // The setting is read on each move, so a change of the configuration holds without the
        // window being built again.
        FSync.SetContinuousVideoShifting(ViewerCfg().ContinuousVideoShifting);
        FSync.SeekBarMove(Position);
    });
    connect(trbVideo, &QSlider::sliderReleased, this, [this] { FSync.SeekBarUp(trbVideo->value()); });

    trvMediaCollection = new TcrTreeView(Splitter);
    trvMediaCollection->SetName(QStringLiteral("trvMediaCollection"));
    trvMediaCollection->setMinimumWidth(50);
    trvMediaCollection->SetDefaultNodeHeight(19);
    trvMediaCollection->setEnabled(false);
    FHeaderMenu = new TcrTVHeaderPopupMenu(this);
    FHeaderMenu->setObjectName(QStringLiteral("HeaderMenu"));
    FHeaderMenu->SetPopupComponent(trvMediaCollection);
    trvMediaCollection->SetHeaderPopupMenu(FHeaderMenu);
    {
        // The order of the table below gives each column its index. It has to agree with the col
        // constants used by OnGetText and OnGetImageIndex, so a column added or moved here needs
        // the same change there.
        MakeReadOnlyList(*trvMediaCollection);
        TVTHeader& header = trvMediaCollection->Header();
        struct TColumnDef
        {
            const char* Name;
            const char* Caption;
            int Width;
            TAlignment Alignment;
        };
        static const TColumnDef columns[] = {{"Running", "", 15, taLeftJustify},
                                             {"ProvideDate", "Pořízeno", 53, taRightJustify},
                                             {"LaneNumber", "Pruh", 34, taRightJustify},
                                             {"Name", "Název", 94, taLeftJustify}};
        for (const TColumnDef& def : columns) {
            header.Columns().Add();
            TcrTreeViewColumn* column = trvMediaCollection->Column(header.Columns().Count() - 1);
            column->SetName(QString::fromLatin1(def.Name));
            column->SetText(QString::fromUtf8(def.Caption));
            column->SetWidth(def.Width);
            column->SetAlignment(def.Alignment);
        }
        header.SetMainColumn(colName);
    }
    trvMediaCollection->SetImages(GuiImageIcons());
    // A video row fills the date, lane and name columns. A property row writes into the name
    // column alone, for example "Doba trvání = " followed by the duration.
    trvMediaCollection->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                           TVSTTextType, QString& CellText) {
        const auto* data = Sender->GetNodeData<TMediaNode>(Node);
        CellText.clear();
        if (!data)
            return;
        switch (Column) {
        case colProvideDate:
            if (data->Top)
                CellText = FormatDateTime(QStringLiteral("dd.mm.yyyy"), data->ProvideDate);
            break;
        case colLaneNumber:
            if (data->Top)
                CellText = QString::number(data->LaneNumber);
            break;
        case colName:
            CellText = data->Top ? data->Name : data->Name + QStringLiteral(" = ") + data->Value;
            break;
        default:
            break;
        }
    };
    // Marks the row of the active video. The row's index is compared directly with the index in
    // the playlist, which works because FillMediaCollection adds the rows in playlist order.
    trvMediaCollection->OnGetImageIndex = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind,
                                                 int Column, bool&, int& ImageIndex) {
        const auto* data = Sender->GetNodeData<TMediaNode>(Node);
        const int active = FOMVideo ? FOMVideo->GetActiveVideoIndex() : -1;
        if (Column == colRunning && data && data->Top && active >= 0 && Node->Index == active)
            ImageIndex = ActiveVideoImage;
    };
    // Empties the row's strings and drops its share of the media information when the tree frees
    // the node.
    trvMediaCollection->OnFreeNode = [](TCustomVirtualStringTree* Sender, PVirtualNode Node) {
        if (auto* data = Sender->GetNodeData<TMediaNode>(Node)) {
            data->Name.clear();
            data->Value.clear();
            data->Media.reset();
        }
    };
    // A double click on a property row is ignored; a video row passes its own index on, which is
    // also its index in the playlist.
    connect(trvMediaCollection, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& Index) {
        const PVirtualNode node = trvMediaCollection->NodeOf(Index);
        const auto* data = trvMediaCollection->GetNodeData<TMediaNode>(node);
        if (data && data->Top)
            trvMediaCollectionDblClick(node->Index);
    });
    Splitter->addWidget(pnlMedia);
    Splitter->addWidget(trvMediaCollection);
    Splitter->setStretchFactor(0, 1);
    Splitter->setStretchFactor(1, 0);
    // FListWidth remembers the list's wanted width, which resizeEvent applies again later. A drag
    // has to be stored here or the next resize would undo it.
    connect(Splitter, &QSplitter::splitterMoved, this, [this] {
        // With no second size to read, the old width stays.
        FListWidth = Splitter->sizes().value(1, FListWidth);
        SetMinClientWidth();
    });

    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(ButtonsHeight);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->setContentsMargins(4, 2, 4, 2);
    chbUseCalibration = new QCheckBox(QStringLiteral("kalibrovaný průběh"), pnlButtons);
    chbUseCalibration->setObjectName(QStringLiteral("chbUseCalibration"));
    chbUseCalibration->setChecked(true);
    // Hidden until a video with calibration opens in the viewer submode; see
    // PlayerOpenStateChange.
    chbUseCalibration->setVisible(false);
    buttons->addWidget(chbUseCalibration);
    buttons->addStretch(1);
    sbtOK = new QPushButton(QStringLiteral("OK"), pnlButtons);
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), pnlButtons);
    sbtClose = new QPushButton(QStringLiteral("Zavřít"), pnlButtons);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    sbtClose->setObjectName(QStringLiteral("sbtClose"));
    for (QPushButton* b : {sbtOK, sbtCancel, sbtClose})
        buttons->addWidget(b);
    layout->addWidget(pnlButtons);
    // The click counts while the video mode is the active one. With another mode stacked above it
    // nothing is accepted.
    connect(sbtOK, &QPushButton::clicked, this, [] {
        const IMapOMDPtr omd = Omd();
        if (omd && omd->ActiveMode() == omVideo)
            omd->Accept();
    });
    // Both only hide the window; the hiding ends the mode.
    connect(sbtCancel, &QPushButton::clicked, this, [this] { SetToolVisible(false); });
    connect(sbtClose, &QPushButton::clicked, this, [this] { SetToolVisible(false); });

    stbVideoBar = new QWidget(this);
    stbVideoBar->setObjectName(QStringLiteral("stbVideo"));
    stbVideoBar->setFixedHeight(StatusHeight);
    auto* status = new QHBoxLayout(stbVideoBar);
    status->setContentsMargins(0, 0, 0, 0);
    // The last label takes the stretch and so the rest of the line; the others keep the minimum
    // width listed for them, if there is one.
    for (size_t i = 0; i < stbVideo.size(); ++i) {
        stbVideo[i] = new QLabel(stbVideoBar);
        if (i < PanelWidths.size())
            stbVideo[i]->setMinimumWidth(PanelWidths[i]);
        status->addWidget(stbVideo[i], i + 1 == stbVideo.size() ? 1 : 0);
    }
    layout->addWidget(stbVideoBar);
    ApplyTexts(TVideoSyncCore::DesignTexts());

    tmrVideo = new QTimer(this);
    // A starting interval in milliseconds; a positive refresh rate from the layer's configuration
    // replaces it.
    tmrVideo->setInterval(500);
    connect(tmrVideo, &QTimer::timeout, this, [this] { tmrVideoTimer(); });

    // With no factory registered, or one that returns null, the window still opens.
    // UpdateConfiguration then returns false and RefreshCfg shows the warning.
    FPlayer = VideoViewerPlayerFactory() ? VideoViewerPlayerFactory()(pnlPlayer) : nullptr;
    if (FPlayer && FPlayer->VideoWidget())
        player->addWidget(FPlayer->VideoWidget(), 1);
    // FSync gets a plain pointer while the window keeps the ownership, so it must be given again
    // if FPlayer is ever replaced.
    FSync.SetPlayer(FPlayer.get());
    if (FPlayer) {
        FPlayer->OnOpened = [this] { PlayerOpenStateChange(FPlayer->OpenState()); };
        // FSync decides from the old and new position whether a step back or forward is possible.
        // UpdateControls also calls this handler itself to refresh the two items.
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

// Read afresh on each call, so changed settings take effect without being stored here. Without a
// video layer the defaults of TVideoViewer serve.
TVideoViewer TTwVideoViewer::ViewerCfg() const
{
    const ILayerVidCfgPtr cfg = VideoCfg();
    return cfg ? cfg->GetVideoViewer() : TVideoViewer();
}

// The width the list takes from the window, its splitter handle included, or 0 when the list is
// switched off. The sizing code adds it to the width wanted for the picture.
int TTwVideoViewer::ListWidth(const TVideoViewer& Cfg) const
{
    if (!Cfg.ShowList)
        return 0;
    return Splitter->handleWidth() + FListWidth;
}

QSize TTwVideoViewer::ClientSize() const
{
    return size();
}

// Sizes the content, not the frame. A floating host grows by the same difference: content 400 wide
// in a window of 420, asked for 640, gives a window of 660. The minimum size wins over a smaller
// request.
void TTwVideoViewer::SetClientSize(const QSize& Value)
{
    const QSize wanted = Value.expandedTo(minimumSize());
    if (ToolWin() && ToolWin()->isFloating())
        ToolWin()->resize(ToolWin()->size() + (wanted - size()));
    resize(wanted);
}

// The wanted width is stored even when there is no room for it now. The panes are changed only if
// the picture keeps its minimum, so a list squeezed by a narrow window returns to its width when
// the window grows. A value of 30 is stored as 50, the list's minimum.
void TTwVideoViewer::SetListWidth(int Value)
{
    FListWidth = std::max(Value, trvMediaCollection->minimumWidth());
    const int total = Splitter->width() - Splitter->handleWidth();
    if (total >= FListWidth + MediaMinWidth)
        Splitter->setSizes({total - FListWidth, FListWidth});
}

// Brings the items into line with the active mode. It is called repeatedly, so the enabling runs
// when the mode has changed, and the caption and buttons are set on each call.
void TTwVideoViewer::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    try {
        const IMapOMDPtr omd = Omd();
        const TOperatingModeType active = omd ? omd->ActiveMode() : omNone;
        // False also while another mode is stacked above the video mode; the controls then stay
        // disabled until the video mode is on top again.
        const bool running = active == omVideo;
        if (active != FLastActiveMode) {
            if (FPlayer && FPlayer->VideoWidget())
                FPlayer->VideoWidget()->setEnabled(running);
            trvMediaCollection->setEnabled(running);
            mniMute->setEnabled(running);
            trbAudio->setEnabled(running);
            if (running) {
                // All of these are enabled first; PlayerPlayStateChange, UpdateVideoNavigation and
                // UpdateShotItems below then set the items that depend on the state, the playlist
                // and the view.
                for (QAction* a : {mniPlay_Pause, mniThirdPanoramic, mniTwoThirdsPanoramic, mniFullPanoramic,
                                   mniLeftShot, mniStraightShot, mniRightShot, mniContraView})
                    a->setEnabled(true);
                trbVideo->setEnabled(true);
                if (FPlayer) {
                    PlayerPlayStateChange(FPlayer->PlayState());
                    const double position = FPlayer->CurrentPosition();
                    // The same position twice reports no movement but makes the handler work out
                    // the step items again. It comes after PlayerPlayStateChange, which sets them
                    // from the play state alone, so the position has the last word.
                    FPlayer->OnPositionChange(position, position);
                }
                UpdateVideoNavigation();
                UpdateShotItems();
            } else {
                for (QAction* a : {mniPlay_Pause, mniStop, mniStepBackward, mniStepForward, mniFastReverse,
                                   mniFastForward, mniPreviousVideo, mniNextVideo, mniThirdPanoramic,
                                   mniTwoThirdsPanoramic, mniFullPanoramic, mniLeftShot, mniStraightShot,
                                   mniRightShot, mniContraView})
                    a->setEnabled(false);
                trbVideo->setEnabled(false);
                sbtFullScreen->setEnabled(false);
            }
            FLastActiveMode = active;
        }
        // Kept outside the test for a changed mode because it depends on FOMVideo, which is linked
        // separately from the active mode. Calibration shows OK and return; plain viewing shows
        // the single close button.
        if (running && FOMVideo) {
            const bool calibration = FOMVideo->GetSubMode() == vsmCalibration;
            if (ToolWin())
                ToolWin()->setWindowTitle(calibration ? CalibrationCaption : ViewerCaption);
            sbtOK->setVisible(calibration);
            sbtCancel->setVisible(calibration);
            sbtClose->setVisible(!calibration);
        }
    } catch (...) {
        // The registry calls this on idle: a failure must not reach it.
    }
}

// Links the mode before the timer starts, so the first tick already finds it in FSync.
void TTwVideoViewer::ActivateDependentMode()
{
    TMapToolWindow::ActivateDependentMode();
    const IMapOMDPtr omd = Omd();
    if (omd && omd->ActiveMode() == omVideo) {
        // Null if the running mode is of another class; FSync then gets null too and the handlers
        // treat the mode as absent.
        FOMVideo = std::dynamic_pointer_cast<TOmVideo>(omd->GetRunningMode(omVideo));
        FSync.SetMode(FOMVideo.get());
        const ILayerVidCfgPtr cfg = VideoCfg();
        // A rate of 0 or less leaves the timer at its present interval, 500 ms at first.
        if (cfg && cfg->GetMarkRefreshRate() > 0)
            tmrVideo->setInterval(cfg->GetMarkRefreshRate());
        tmrVideo->start();
    }
    UpdateControls();
}

// Stops the ticks first and takes the plain pointer out of FSync before the window gives up its
// share of the mode. In another order FSync could be left pointing at a mode that is already gone.
void TTwVideoViewer::DeactivateDependentMode()
{
    tmrVideo->stop();
    FSync.SetMode(nullptr);
    FOMVideo.reset();
    // With FOMVideo empty this clears the tree, unloads the player and makes late media
    // information for the old rows void.
    FillMediaCollection();
    TMapToolWindow::DeactivateDependentMode();
}

// Hiding the window ends the video mode. The conditions are tested from left to right: the modes
// above are asked to finish only if the video mode runs, and it is ended only if that succeeded
// and it is now on top. Otherwise it goes on running.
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
    if (TCustomIniFile* ini = Cfg->GetIniFileObject())
        trvMediaCollection->LoadHeaderLayout(ini, Section);
    // A stored width below the list's minimum is ignored and the present one stays.
    const int width = Cfg->ReadInteger(Section, QStringLiteral("trvMediaCollection\\Width"), FListWidth);
    if (width >= trvMediaCollection->minimumWidth())
        SetListWidth(width);
    chbUseCalibration->setChecked(
        Cfg->ReadBoolean(Section, QStringLiteral("chbUseCalibration\\Checked"), chbUseCalibration->isChecked()));
    const uint8_t view = Cfg->ReadByte(Section, QStringLiteral("PanoramicViewType"), FPanoramicViewType);
    // The byte is checked before the cast, so a value outside the enumeration falls back to the
    // full panorama. The shot below is treated alike and falls back to the left one.
    FPanoramicViewType = view <= pvtFull ? TPanoramicViewType(view) : pvtFull;
    (FPanoramicViewType == pvtThird       ? mniThirdPanoramic
     : FPanoramicViewType == pvtTwoThirds ? mniTwoThirdsPanoramic
                                          : mniFullPanoramic)
        ->setChecked(true);
    const uint8_t shot = Cfg->ReadByte(Section, QStringLiteral("PanoramicShotType"), FPanoramicShotType);
    FPanoramicShotType = shot <= pstRight ? TPanoramicShotType(shot) : pstLeft;
    // The ratio is the scroll range divided by the scroll position. Zero, negative and non-finite
    // values all become 0, which stands for the left edge.
    const double ratio = Cfg->ReadFloat(Section, QStringLiteral("ScrollerRatio"), FScrollerRatio);
    FScrollerRatio = std::isfinite(ratio) && ratio > 0 ? ratio : 0;
    UpdateShotItems();
}

// Writes the same keys that LoadConfiguration reads; a key renamed on one side loses its setting.
void TTwVideoViewer::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    if (TCustomIniFile* ini = Cfg->GetIniFileObject())
        trvMediaCollection->SaveHeaderLayout(ini, Section);
    Cfg->WriteInteger(Section, QStringLiteral("trvMediaCollection\\Width"), FListWidth);
    Cfg->WriteBoolean(Section, QStringLiteral("chbUseCalibration\\Checked"), chbUseCalibration->isChecked());
    Cfg->WriteByte(Section, QStringLiteral("PanoramicViewType"), FPanoramicViewType);
    Cfg->WriteByte(Section, QStringLiteral("PanoramicShotType"), FPanoramicShotType);
    Cfg->WriteFloat(Section, QStringLiteral("ScrollerRatio"), FScrollerRatio);
}

void TTwVideoViewer::RefreshCfg()
{
    TMapToolWindow::RefreshCfg();
    const ILayerVidCfgPtr cfg = VideoCfg();
    if (cfg && cfg->GetMarkRefreshRate() > 0)
        tmrVideo->setInterval(cfg->GetMarkRefreshRate());
    // False means that there is no player or that a call on it threw; the cause is in the log.
    if (!UpdateConfiguration())
        MessageWarning(NoPlayerWarning);
}

// Puts the settings into the player and the controls, and takes volume and muting over from the
// player. Any standard exception is logged and reported as false.
bool TTwVideoViewer::UpdateConfiguration()
{
    try {
        // Thrown so that a missing player takes the same path as a failing one: log, then false.
        if (!FPlayer)
            throw Exception(QStringLiteral("TTwVideoViewer.UpdateConfiguration: no multimedia player"));
        const TVideoViewer cfg = ViewerCfg();
        // With vvoApp the window's own bar drives the player and the player's controls are hidden;
        // otherwise it is the other way round, so two sets of controls are not shown together.
        if (cfg.Operating == vvoApp) {
            pnlNavigation->setVisible(true);
            FPlayer->SetUiMode(QStringLiteral("none"));
        } else {
            FPlayer->SetUiMode(QStringLiteral("full"));
            pnlNavigation->setVisible(false);
        }
        FPlayer->SetStretchToFit(cfg.StretchToFit);
        FPlayer->SetAutoStart(cfg.AutoPlay);
        // A step in time units can be converted at once. Any other unit waits for opened media,
        // and PlayerOpenStateChange sets a step in frames once it has passed the frame rate to
        // FSync.
        if (cfg.Step.Units == suTime || FPlayer->OpenState() == IVideoViewerPlayer::MediaOpen)
            trbVideo->setPageStep(FSync.StepPage(cfg.Step));
        ArrangePanoramicView();
        {
            // Without the blocker the new value would go straight back to the player through
            // valueChanged. The handler is called once by hand afterwards, which also renews the
            // hint.
            const QSignalBlocker block(trbAudio);
            trbAudio->setValue(FPlayer->Volume());
        }
        trbAudioChange();
        // setChecked does not raise triggered, so mniMuteClick is called to set the icon and the
        // hint. It reads the check mark, so the mark has to be set first.
        mniMute->setChecked(FPlayer->Muted());
        mniMuteClick();
        trvMediaCollection->setVisible(cfg.ShowList);
        FPlayer->Refresh();
        return true;
    } catch (const std::exception& e) {
        WriteLogLine(mtInf, ExceptionText(e));
    }
    return false;
}

// Null-tolerant, because the timer exists only after DoOnCreate; the same goes for TimerInterval.
bool TTwVideoViewer::TimerActive() const
{
    return tmrVideo && tmrVideo->isActive();
}

int TTwVideoViewer::TimerInterval() const
{
    return tmrVideo ? tmrVideo->interval() : 0;
}

// With several videos flagged the first wins: false, true, true gives 1. Without a flagged one the
// answer is 0, for an empty playlist too, so the caller tests for emptiness itself.
int TTwVideoViewer::FirstActiveVideoIndex() const
{
    const TVideoCollection videos = FOMVideo ? FOMVideo->GetActivePlaylist().VideoCollection : TVideoCollection();
    for (int i = 0; i < videos.size(); ++i)
        if (videos[i].Active)
            return i;
    return 0;
}

// Rebuilds the tree from the active playlist, chooses the active video and opens it. Without a
// mode it leaves the tree empty and the player without media.
void TTwVideoViewer::FillMediaCollection()
{
    trvMediaCollection->BeginUpdate();
    trvMediaCollection->Clear();
    // Makes the pending NewMedia callbacks of the previous content void, since each one compares
    // the generation it was started with.
    ++FMediaGeneration;
    if (!FOMVideo) {
        trvMediaCollection->EndUpdate();
        if (FPlayer)
            FPlayer->SetURL(QString());
        return;
    }
    const TVideoCollection videos = FOMVideo->GetActivePlaylist().VideoCollection;
    // The rows must keep the playlist's order: icons, double clicks and media callbacks find a
    // video by its row index.
    for (const TVideoRec& video : videos)
        AddMediaNode(QFileInfo(video.URL).fileName(), video.URL, video.ProvideDate, video.LaneNumber);
    if (videos.isEmpty())
        FOMVideo->SetActiveVideoIndex(-1);
    else
        FOMVideo->SetActiveVideoIndex(FirstActiveVideoIndex());
    trvMediaCollection->EndUpdate();
    if (!videos.isEmpty())
        OpenActiveVideo();
}

// Adds the video's row at once and its property rows later, when the player has read the media.
// Without a player the row stays without children.
void TTwVideoViewer::AddMediaNode(const QString& Name, const QString& Address, TDateTime ProvideDate,
                                  uint8_t LaneNumber)
{
    TMediaNode top;
    top.Name = Name;
    top.Value = Address;
    top.ProvideDate = ProvideDate;
    top.LaneNumber = LaneNumber;
    top.Top = true;
    const PVirtualNode node = trvMediaCollection->AddChild(trvMediaCollection->RootNode());
    // The callback keeps this index and not the node, because the tree may have been cleared and
    // the node freed before it runs.
    const int index = node->Index;
    node->Data = top;
    if (!FPlayer)
        return;
    const int generation = FMediaGeneration;
    // Becomes null when the window is destroyed, so a callback that comes after that does nothing.
    const QPointer<TTwVideoViewer> self(this);
    // The children come once the media's properties are read.
    FPlayer->NewMedia(Address, [self, generation, index](const TVideoMediaInfo& Info) {
        if (!self || self->FMediaGeneration != generation)
            return;
        TcrTreeView* tree = self->trvMediaCollection;
        // Walks to the row by its index. The generation test above guarantees that the tree has
        // not been filled anew since the index was taken.
        PVirtualNode parent = tree->GetFirstChild(tree->RootNode());
        for (int i = 0; parent && i < index; ++i)
            parent = tree->GetNextSibling(parent);
        auto* data = tree->GetNodeData<TMediaNode>(parent);
        // Media already set means that the children are there, so a repeated callback does not
        // double them.
        if (!data || data->Media)
            return;
        data->Media = std::make_shared<TVideoMediaInfo>(Info);
        tree->BeginUpdate();
        TMediaNode child;
        child.Name = QStringLiteral("Doba trvání");
        child.Value = VideoDurationString(Info.DurationSec);
        tree->AddChild(parent)->Data = child;
        // Attributes without a value get no row; the duration above is added in any case and comes
        // first.
        for (const auto& [name, value] : Info.Attributes) {
            if (value.isEmpty())
                continue;
            child.Name = name;
            child.Value = value;
            tree->AddChild(parent)->Data = child;
        }
        tree->EndUpdate();
    });
}

// Finds a row by position, with Child below 0 standing for the video row itself. Past the last row
// the walk ends with null. The result is a PVirtualNode passed as void*, and the callers cast it
// back.
void* TTwVideoViewer::MediaNode(int Top, int Child) const
{
    PVirtualNode node = trvMediaCollection->GetFirstChild(trvMediaCollection->RootNode());
    for (int i = 0; node && i < Top; ++i)
        node = trvMediaCollection->GetNextSibling(node);
    if (node && Child >= 0) {
        node = trvMediaCollection->GetFirstChild(node);
        for (int i = 0; node && i < Child; ++i)
            node = trvMediaCollection->GetNextSibling(node);
    }
    return node;
}

int TTwVideoViewer::MediaNodeCount() const
{
    return trvMediaCollection->RootNodeCount();
}

int TTwVideoViewer::MediaChildCount(int Top) const
{
    const auto node = static_cast<PVirtualNode>(MediaNode(Top, -1));
    return node ? trvMediaCollection->ChildCount(node) : 0;
}

// An empty text for a row that does not exist; MediaChildCount gives 0 and MediaImageIndex -1 in
// the same case.
QString TTwVideoViewer::MediaText(int Top, int Child, int Column) const
{
    const auto node = static_cast<PVirtualNode>(MediaNode(Top, Child));
    return node ? trvMediaCollection->Text(node, Column) : QString();
}

int TTwVideoViewer::MediaImageIndex(int Top) const
{
    const auto node = static_cast<PVirtualNode>(MediaNode(Top, -1));
    return node ? trvMediaCollection->GetNodeImageIndex(node, colRunning, ikNormal) : -1;
}

// Hands the active video's address to the player. The active index must be set before, as the
// address is looked up through it; the repaint then moves the running mark to the new row.
void TTwVideoViewer::OpenActiveVideo()
{
    if (FPlayer && FOMVideo)
        FPlayer->SetURL(FOMVideo->GetActiveVideo().URL);
    trvMediaCollection->viewport()->update();
}

// The navigation is set second because filling the tree chooses the active index it depends on.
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
    // The test for -1 is needed: with no active video, -1 would still be below count - 1 for any
    // playlist that is not empty. With three videos, index 0 allows next alone and index 2
    // previous alone.
    mniNextVideo->setEnabled(index != -1 && index < count - 1);
}

// Sets the navigation items from the player's state. The handlers show some of the numbers: 2 is
// paused, 4 is fast forward and 5 fast reverse.
void TTwVideoViewer::PlayerPlayStateChange(int State)
{
    // The item shows what a click would do, so while the video runs it carries the pause icon and
    // hint.
    const auto playImage = [this](bool Playing) {
        SetActionImage(mniPlay_Pause, Playing ? 309 : 308);
        mniPlay_Pause->setToolTip(Playing ? QStringLiteral("Pozastavit") : QStringLiteral("Přehrát"));
    };
    switch (State) {
    case 1:
        playImage(false);
        mniStop->setEnabled(false);
        mniStepBackward->setEnabled(false);
        mniStepForward->setEnabled(true);
        mniFastReverse->setChecked(false);
        mniFastForward->setChecked(false);
        sbtFullScreen->setEnabled(false);
        break;
    case 2:
        playImage(false);
        mniStepBackward->setEnabled(true);
        mniStepForward->setEnabled(true);
        mniFastReverse->setChecked(false);
        mniFastForward->setChecked(false);
        sbtFullScreen->setEnabled(true);
        break;
    case 3:
    case 4:
    case 5:
        playImage(true);
        mniStop->setEnabled(true);
        mniStepBackward->setEnabled(false);
        mniStepForward->setEnabled(false);
        // Checks follow the player's state, also when the run was started or ended by something
        // other than the item. setChecked does not call the click handlers.
        mniFastReverse->setChecked(State == 5);
        mniFastForward->setChecked(State == 4);
        sbtFullScreen->setEnabled(true);
        // Completes a change to the contra video made while paused: the new video is paused as
        // soon as it runs. A mark of 0 or more means that the seek is still due, and pausing waits
        // for it. The flag is cleared before Pause, so a state change raised inside that call
        // finds it off.
        if (FContraViewPaused && FContraSeekMark < 0 && FPlayer) {
            FContraViewPaused = false;
            FPlayer->Pause();
        }
        break;
    case 10:
        trbVideo->setEnabled(false);
        mniPlay_Pause->setEnabled(true);
        playImage(false);
        mniStop->setEnabled(false);
        mniStepBackward->setEnabled(false);
        mniStepForward->setEnabled(false);
        mniFastReverse->setChecked(false);
        mniFastForward->setChecked(false);
        sbtFullScreen->setEnabled(false);
        break;
    // Other states leave the items above as they are, but the two availability questions after the
    // switch are still asked.
    default:
        break;
    }
    mniFastReverse->setEnabled(FPlayer && FPlayer->IsAvailable(QStringLiteral("FastReverse")));
    mniFastForward->setEnabled(FPlayer && FPlayer->IsAvailable(QStringLiteral("FastForward")));
}

// Starts from states 1, 2 and 10 and pauses from 3 and 4. The icon is not touched here; it changes
// when the player reports its new state.
void TTwVideoViewer::mniPlay_PauseClick()
{
    if (!FPlayer)
        return;
    const int state = FPlayer->PlayState();
    if (state == 1 || state == 2 || state == 10)
        FPlayer->Play();
    else if (state == 3 || state == 4)
        FPlayer->Pause();
}

// Works as a switch: the first click starts the fast run, and a click in state 4 returns to normal
// play.
void TTwVideoViewer::mniFastForwardClick()
{
    if (!FPlayer)
        return;
    const int state = FPlayer->PlayState();
    if (state == 1 || state == 2 || state == 3)
        FPlayer->FastForward();
    else if (state == 4)
        FPlayer->Play();
    // The item checks itself on a click; the play state decides.
    mniFastForward->setChecked(FPlayer->PlayState() == 4);
}

void TTwVideoViewer::mniFastReverseClick()
{
    if (FPlayer)
        FPlayer->FastReverse();
    mniFastReverse->setChecked(FPlayer && FPlayer->PlayState() == 5);
}

// Direction is -1 or 1 and the step comes from the configuration. At 12 s with a step of 0.5 s, a
// step back asks the player for 11.5 s.
void TTwVideoViewer::mniStepClick(int Direction)
{
    if (!FPlayer)
        return;
    FPlayer->SetCurrentPosition(FPlayer->CurrentPosition() + Direction * FSync.StepSeconds(ViewerCfg().Step));
}

// Passes the item's check mark to the player, so whoever calls it from code must set the mark
// first.
void TTwVideoViewer::mniMuteClick()
{
    const bool muted = mniMute->isChecked();
    if (FPlayer)
        FPlayer->SetMuted(muted);
    SetActionImage(mniMute, muted ? 318 : 317);
    mniMute->setToolTip(muted ? QStringLiteral("Zvuk") : QStringLiteral("Ztlumit"));
}

void TTwVideoViewer::trbAudioChange()
{
    if (FPlayer)
        FPlayer->SetVolume(trbAudio->value());
    trbAudio->setToolTip(QStringLiteral("Hlasitost %1 %").arg(trbAudio->value()));
    // Shown at once while the user moves the bar, not for a configuration.
    if (trbAudio->isVisible() && trbAudio->underMouse())
        QToolTip::showText(QCursor::pos(), trbAudio->toolTip(), trbAudio);
}

// Shows the player's own controls while the full screen lasts, since the window's bar is not part
// of it. tmrVideoTimer restores the hidden controls and the button when the player has left the
// full screen.
void TTwVideoViewer::sbtFullScreenClick()
{
    if (!FPlayer)
        return;
    try {
        FPlayer->SetUiMode(QStringLiteral("full"));
        FPlayer->SetFullScreen(true);
        if (FPlayer->PlayState() == 2) {
            // A paused picture is drawn again once the screen has changed.
            const std::weak_ptr<IVideoViewerPlayer> player = FPlayer;
            // The weak pointer keeps a pending shot from prolonging the player's life, and with
            // this as its context the shot is dropped if the window goes first.
            QTimer::singleShot(10, this, [player] {
                if (const auto p = player.lock())
                    p->Refresh();
            });
        }
    } catch (const std::exception&) {
        sbtFullScreen->setChecked(false);
        MessageInfo(NotSupported);
    }
}

// Changes to the video taken in the other direction, at the same spot of the road. Here the state
// is noted and the video opened; PlayerOpenStateChange does the seek, the shot and the pause.
void TTwVideoViewer::mniContraViewClick()
{
    if (!FOMVideo || !FPlayer || FContraViewIndex < 0 ||
        FContraViewIndex >= FOMVideo->GetActivePlaylist().VideoCollection.size())
        return;
    trvMediaCollection->BeginUpdate();
    // Must be read before the new video is opened, because opening changes the play state.
    FContraViewPaused = FPlayer->PlayState() == 2;
    // The seek and the choice of shot wait for the contra video to open.
    FContraSeekMark = FOMVideo->GetMarkDistance();
    // The left and right shots are exchanged only when the video being left is a panorama.
    FContraShotPending = FPanoramicVideo;
    FOMVideo->SetActiveVideoIndex(FContraViewIndex);
    OpenActiveVideo();
    UpdateVideoNavigation();
    trvMediaCollection->EndUpdate();
}

// Makes the double-clicked video active. An index outside the playlist is ignored, since the list
// may no longer match the mode.
void TTwVideoViewer::trvMediaCollectionDblClick(int Index)
{
    if (!FOMVideo || Index < 0 || Index >= FOMVideo->GetActivePlaylist().VideoCollection.size())
        return;
    trvMediaCollection->BeginUpdate();
    FOMVideo->SetActiveVideoIndex(Index);
    OpenActiveVideo();
    UpdateVideoNavigation();
    trvMediaCollection->EndUpdate();
}

// Direction is -1 or 1 and the ends do not wrap round: with three videos and index 2, the next one
// would be 3 and nothing happens.
void TTwVideoViewer::mniVideoClick(int Direction)
{
    if (!FOMVideo || !FPlayer)
        return;
    const int index = FOMVideo->GetActiveVideoIndex() + Direction;
    if (index < 0 || index >= FOMVideo->GetActivePlaylist().VideoCollection.size())
        return;
    trvMediaCollection->BeginUpdate();
    FOMVideo->SetActiveVideoIndex(index);
    OpenActiveVideo();
    UpdateVideoNavigation();
    trvMediaCollection->EndUpdate();
}

// Finishes what had to wait for opened media: duration, line length, panorama, contra video,
// window size and a pending contra change. Other open states, and openings after the mode has
// ended, are ignored.
void TTwVideoViewer::PlayerOpenStateChange(int State)
{
    if (State != IVideoViewerPlayer::MediaOpen || !FOMVideo || !FPlayer)
        return;
    try {
        trbVideo->setEnabled(true);
        mniPlay_Pause->setEnabled(true);
        PlayerPlayStateChange(FPlayer->PlayState());
        const TVideoRec video = FOMVideo->GetActiveVideo();
        chbUseCalibration->setVisible(FOMVideo->GetSubMode() == vsmViewer && !video.Calibration.isEmpty());
        const double durationMs = FPlayer->DurationMs();
        // The player counts in milliseconds and the mode in seconds: 90000 becomes 90.
        FOMVideo->SetActiveVideoDuration(durationMs / 1000);
        const auto line = std::dynamic_pointer_cast<IObjLine>(FOMVideo->GetActivePlaylist().GrfObject);
        // A playlist whose object is not a line, or has no element, gives the length 0. Otherwise
        // the first element's coordinates are measured.
        const double length = line && line->GetElementCount() > 0 ? PolylineLength(line->GetElementCoords(0)) : 0;
        // Has to precede the calls to StepPage, Duration and ContraViewPosition below, which work
        // on the media given here.
        FSync.SetMedia(durationMs, FPlayer->FrameRate(), length);
        const QSize image = FPlayer->ImageSourceSize();
        // Whole-number division drops the fraction: 3840 by 720 gives 5 and counts as a panorama,
        // 1920 by 1080 gives 1 and does not. The limits 4 to 6 thus admit ratios from 4 up to just
        // below 7, and an unknown height gives 0.
        const int aspect = image.height() > 0 ? image.width() / image.height() : 0;
        FPanoramicVideo = aspect >= 4 && aspect <= 6;
        const TVideoViewer cfg = ViewerCfg();
        // The search gives -1 when the playlist holds no matching video; the contra item is then
        // hidden as well as disabled.
        FContraViewIndex = FindContraVideo(FOMVideo->GetActivePlaylist().VideoCollection,
                                           FOMVideo->GetActiveVideoIndex(), cfg.ContraViewDateInterval);
        mniContraView->setVisible(FContraViewIndex != -1);
        mniContraView->setEnabled(FContraViewIndex != -1);
        if (cfg.Step.Units == suFrame)
            trbVideo->setPageStep(FSync.StepPage(cfg.Step));
        trbVideo->setMaximum(RoundInt(FSync.Duration()));
        // For a panorama ArrangePanoramicView sizes the panel itself; a resizable widget would be
        // squeezed back to the viewport and leave nothing to scroll.
        sbxScroller->setWidgetResizable(!FPanoramicVideo);
        for (QAction* a :
             {mniThirdPanoramic, mniTwoThirdsPanoramic, mniFullPanoramic, mniLeftShot, mniStraightShot, mniRightShot})
            a->setVisible(FPanoramicVideo);
        // Fits the window to the picture's own size plus the bars around it. With the window's own
        // navigation a panorama leaves the width alone, because ArrangePanoramicView derives it
        // from the chosen view.
        if (cfg.WindowlessVideo && !image.isEmpty()) {
            const int list = ListWidth(cfg);
            QSize client = ClientSize();
            if (cfg.Operating == vvoApp) {
                client.setHeight(image.height() + NavigationHeight + ButtonsHeight + StatusHeight);
                if (!FPanoramicVideo)
                    client.setWidth(image.width() + list);
            } else {
                // The navigation bar is hidden in this case, so the height of the player's own
                // control strip takes its place.
                client.setHeight(image.height() + ButtonsHeight + StatusHeight + IVideoViewerPlayer::ControlStripHeight);
                client.setWidth(image.width() + list);
            }
            SetClientSize(client);
        }
        // Comes before the contra part because SwapContraShot scrolls by the range that this
        // arrangement creates.
        ArrangePanoramicView();
        if (FContraSeekMark >= 0) {
            // The contra video opens at the mark's spot seen from its own end.
            FPlayer->SetCurrentPosition(FSync.ContraViewPosition(FContraSeekMark, cfg.ContraViewDistance, durationMs));
            // Cleared once used, so that the next ordinary opening does not seek and
            // PlayerPlayStateChange no longer waits.
            FContraSeekMark = -1;
            if (FContraShotPending)
                SwapContraShot();
            FContraShotPending = false;
            if (FContraViewPaused) {
                FPlayer->Pause();
                FContraViewPaused = false;
            }
        }
    } catch (const std::exception& e) {
        // A player call that failed ends the handler.
        WriteLogLine(mtInf, ExceptionText(e));
    }
}

// The full panorama already shows everything, so no shot can be chosen. Two thirds offer left and
// right, and the single view offers the straight shot as well.
void TTwVideoViewer::UpdateShotItems()
{
    mniLeftShot->setEnabled(FPanoramicViewType != pvtFull);
    mniStraightShot->setEnabled(FPanoramicViewType == pvtThird);
    mniRightShot->setEnabled(FPanoramicViewType != pvtFull);
}

void TTwVideoViewer::mniPanoramicViewTypeClick(TPanoramicViewType Value)
{
    FPanoramicViewType = Value;
    UpdateShotItems();
    ArrangePanoramicView();
}

int TTwVideoViewer::ScrollPosition() const
{
    return sbxScroller->horizontalScrollBar()->value();
}

void TTwVideoViewer::SetScrollPosition(int Value)
{
    sbxScroller->horizontalScrollBar()->setValue(Value);
}

int TTwVideoViewer::ScrollRange() const
{
    return sbxScroller->horizontalScrollBar()->maximum();
}

void TTwVideoViewer::mniPanoramicShotTypeClick(TPanoramicShotType Value)
{
    FPanoramicShotType = Value;
    const int range = ScrollRange();
    // The steps are whole-number thirds of the range, the same that FollowShots looks for: with a
    // range of 900 the shots stand at 0, 300 and 600.
    SetScrollPosition(Value == pstLeft ? 0 : (Value == pstStraight ? range / 3 : range / 3 * 2));
    // The window's next arrangement keeps the chosen shot.
    const int p = ScrollPosition();
    // The bar's actual position is used, not the requested one. Range 900 and position 300 give 3;
    // position 0 gives 0, which also avoids the division by zero.
    FScrollerRatio = p > 0 ? double(range) / p : 0;
}

// Checking the item does not raise triggered, so the scrolling is called for explicitly.
void TTwVideoViewer::CheckShot(TPanoramicShotType Value)
{
    (Value == pstLeft ? mniLeftShot : Value == pstStraight ? mniStraightShot : mniRightShot)->setChecked(true);
    mniPanoramicShotTypeClick(Value);
}

void TTwVideoViewer::SwapContraShot()
{
    // Seen from the other direction the left of the road is on the right.
    if (FPanoramicShotType == pstLeft)
        CheckShot(pstRight);
    else if (FPanoramicShotType == pstRight)
        CheckShot(pstLeft);
    else if (FPanoramicViewType == pvtTwoThirds) {
        // The last clicked shot is the straight one here, which the two-thirds view does not
        // offer. The check marks, which FollowShots keeps in step with the scroll bar, tell which
        // side is showing.
        if (mniLeftShot->isChecked())
            CheckShot(pstRight);
        else if (mniRightShot->isChecked())
            CheckShot(pstLeft);
    }
}

// Sizes the panel to the whole panorama and the window to the part of it that the chosen view
// shows. An ordinary video is left to the resizable scroll area.
void TTwVideoViewer::ArrangePanoramicView()
{
    if (!FPanoramicVideo)
        return;
    const TVideoViewer cfg = ViewerCfg();
    // With the player's own controls the panel fills the visible area, so the picture is not cut
    // into shots and not scrolled.
    if (cfg.Operating == vvoWMP) {
        pnlPlayer->resize(sbxScroller->width(), sbxScroller->viewport()->height());
        return;
    }
    // At least 1, so that a collapsed viewport does not give a panel without height.
    const int height = std::max(1, sbxScroller->viewport()->height());
    const bool open = FPlayer && FPlayer->OpenState() == IVideoViewerPlayer::MediaOpen;
    const QSize image = FPlayer ? FPlayer->ImageSourceSize() : QSize();
    // Three cases: a picture lower than the viewport keeps its own width unless stretching is on;
    // another open picture is scaled by height, so 3840 by 720 in 360 gives 1920; without an open
    // picture 16 to 3 is assumed, which gives 1920 for 360 too.
    int width = 0;
    if (open && image.height() > 0 && image.height() < height && !cfg.StretchToFit)
        width = image.width();
    else if (open && image.height() > 0)
        width = RoundInt(double(height) / image.height() * image.width());
    else
        width = RoundInt(height / 3.0 * 16);
    pnlPlayer->resize(width, height);
    const int k = FPanoramicViewType == pvtThird ? 1 : (FPanoramicViewType == pvtTwoThirds ? 2 : 3);
    // One, two or three thirds of the panel: 1920 in the single view asks for 640 plus the list.
    // The scrolling follows last, because the range depends on both widths; a range of 1280 and a
    // ratio of 3 give position 427.
    SetClientWidth(RoundInt(width / 3.0 * k) + ListWidth(cfg));
    // A ratio of 0 stands for the position 0.
    SetScrollPosition(FScrollerRatio > 0 ? RoundInt(ScrollRange() / FScrollerRatio) : 0);
}

// Follows the scroll bar on each tick: stores the ratio for the next arrangement and checks the
// item of the shot that is showing.
void TTwVideoViewer::FollowShots()
{
    const int range = ScrollRange();
    const int p = ScrollPosition();
    FScrollerRatio = p > 0 ? double(range) / p : 0;
    const int r = range / 3;
    // Three pixels of tolerance on both sides, so 297 to 303 count as 300.
    const auto near = [p](int At) { return At - 3 <= p && p <= At + 3; };
    // The left edge is tested first. One third along means the straight shot in the single view
    // but the right one in the two-thirds view; any place between the shots clears all three
    // marks.
    if (0 <= p && p <= 3)
        mniLeftShot->setChecked(true);
    else if (near(r) && FPanoramicViewType == pvtThird)
        mniStraightShot->setChecked(true);
    else if (near(r) && FPanoramicViewType == pvtTwoThirds)
        mniRightShot->setChecked(true);
    else if (near(2 * r))
        mniRightShot->setChecked(true);
    else
        for (QAction* a : {mniLeftShot, mniStraightShot, mniRightShot})
            a->setChecked(false);
}

// The minimum grows and shrinks with the list, so the picture keeps its own minimum whether the
// list is shown or not.
void TTwVideoViewer::SetMinClientWidth()
{
    setMinimumWidth(pnlMedia->minimumWidth() + ListWidth(ViewerCfg()));
}

void TTwVideoViewer::ToolWinResize()
{
    // Arranging a panorama resizes the window, which raises resizeEvent and leads back here; the
    // flag stops that second round.
    if (FResizeProcessing)
        return;
    FResizeProcessing = true;
    try {
        ArrangePanoramicView();
        SetMinClientWidth();
        if (FPlayer)
            FPlayer->Refresh();
    } catch (...) {
        // Without this reset an exception would leave the flag on, and later resizes would be
        // ignored.
        FResizeProcessing = false;
        throw;
    }
    FResizeProcessing = false;
}

void TTwVideoViewer::moveEvent(QMoveEvent* Event)
{
    TMapToolWindow::moveEvent(Event);
    if (FPlayer)
        FPlayer->Refresh();
}

void TTwVideoViewer::resizeEvent(QResizeEvent* Event)
{
    TMapToolWindow::resizeEvent(Event);
    // Covers a resize that comes before DoOnCreate has built the list.
    if (trvMediaCollection) {
        // The list keeps its width; the picture takes the rest.
        SetListWidth(FListWidth);
        ToolWinResize();
    }
}

void TTwVideoViewer::ApplyTexts(const TVideoStatusTexts& Texts)
{
    // The order here is the order of the labels in the status line, and the loop takes as many
    // entries as there are labels; a new label needs its text here too.
    const std::array<const QString*, 5> texts{&Texts.Frames, &Texts.Times, &Texts.Distances, &Texts.Speed,
                                              &Texts.State};
    for (size_t i = 0; i < stbVideo.size(); ++i)
        stbVideo[i]->setText(*texts[i]);
}

void TTwVideoViewer::ShowTick(const TVideoTick& Tick)
{
    // While the user is moving the bar the tick must not pull it back to the playback position;
    // the texts go on changing.
    if (!FSync.VideoShifting())
        trbVideo->setValue(Tick.SeekBarPosition);
    ApplyTexts(Tick.Texts);
}

void TTwVideoViewer::tmrVideoTimer()
{
    // Read on each tick, so a click on the check box takes effect with the next one.
    FSync.SetUseCalibration(chbUseCalibration->isChecked());
    ShowTick(FSync.Tick());
    const TVideoViewer cfg = ViewerCfg();
    // Leaving the full screen is found by polling: the button is still checked but the player is
    // no longer in full screen. The player's controls are then hidden again, as this setup uses
    // the window's own bar.
    if (sbtFullScreen->isChecked() && cfg.Operating == vvoApp && FPlayer && !FPlayer->FullScreen()) {
        FPlayer->SetUiMode(QStringLiteral("none"));
        sbtFullScreen->setChecked(false);
    }
    // Shots exist for a panorama under the window's own controls; otherwise there is no scroll
    // position to follow.
    if (FPanoramicVideo && cfg.Operating == vvoApp)
        FollowShots();
}

// The same display as a tick but on demand, with the caller deciding about the calibration; the
// check box is passed on first so that FSync has its present state.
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

// Registers the way to create the window and the way to find it. Neither touches the GUI here;
// both ask for it when they are called.
void RegisterVideoViewerClass()
{
    RegisterClassCreator(TTwVideoViewer::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // The window class is registered once; a repeated call finds it and still returns true.
        // False means that there is no GUI yet.
        if (!gui->FindToolWindow(TTwVideoViewer::staticMetaObject))
            gui->RegisterToolWindow<TTwVideoViewer>();
        return true;
    });
    // Looks the window up on each call instead of keeping a pointer, and gives null without a GUI
    // or a registered window, so callers must test the result.
    SetVideoViewerLocator([]() -> IVideoViewerLink* {
        TMapGUI* gui = MapGUI();
        return gui ? qobject_cast<TTwVideoViewer*>(gui->FindToolWindow(TTwVideoViewer::staticMetaObject)) : nullptr;
    });
}
