/*
 * Keeps a web panorama and the running Street View mode in step. Refresh converts the mode's grid
 * point and angle to WGS84 and degrees, launches the web panel with them and logs the showing; the
 * panel's callbacks convert moves and turns back and set them on the mode. These paths reach the
 * mode through Mode(), which gives null unless Street View is the active mode, so a late event
 * from the page changes nothing. The panel lives from DoOnCreate to DoOnDestroy, the access log
 * from ActivateDependentMode to DeactivateDependentMode, and either may be missing when a method
 * runs.
 */
#include "kernel/layers/streetview/TwStreetView.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Sjtsk.h"
#include "kernel/base/WebMapKeys.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/base/services/SoundMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/streetview/OmStreetView.h"
#include "kernel/layers/streetview/StreetViewApiKeyDlg.h"
#include "kernel/layers/streetview/WebGMapsPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <numbers>

namespace {

// The modes that hiding the window ends first, as the view tool bar's
// Street View action does.
const TOperatingModeTypes cModesAbove{omGrfSelect,     omZoom,         omMoveView,      omRotateView,
                                      omScaleView,     omSkewView,     omIdent,         omFollowContour,
                                      omIntersection, omInterpolation, omGeodetic};
constexpr int cHidePictureWidth = 23;
constexpr int cHidePictureHeight = 18;

// Null when there is no Map, so callers test the result before use.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

void Beep(TBeepType Sound)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Sound);
}

} // namespace

TTwStreetView::TTwStreetView(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwStreetView::~TTwStreetView() = default;

// A Street View mode that is running while another mode is active counts as none here: the result
// is null, and so is it for a running mode without the IOmStreetView interface.
std::shared_ptr<IOmStreetView> TTwStreetView::Mode()
{
    const IMapOMDPtr omd = Omd();
    if (!omd || omd->ActiveMode() != omStreetView)
        return nullptr;
    return std::dynamic_pointer_cast<IOmStreetView>(omd->GetRunningMode(omStreetView));
}

// Builds the window once: the web panel takes all spare height and the place label only its own.
// The callbacks capture this, so DoOnDestroy has to clear them again.
void TTwStreetView::DoOnCreate()
{
    TMapToolWindow::DoOnCreate();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    WebGMaps = new TWebGMapsPanel(this);
    WebGMaps->Language = QStringLiteral("cs");
    WebGMaps->MapZoom = 18;
    layout->addWidget(WebGMaps, 1);
    lblPlace = new QLabel(this);
    lblPlace->setObjectName(QStringLiteral("lblPlace"));
    layout->addWidget(lblPlace);
    WebGMaps->OnStreetViewMove = [this](double Lat, double Lng, int X, int Y) { WebGMapsStreetViewMove(Lat, Lng, X, Y); };
    WebGMaps->OnStreetViewChange = [this](int Heading, int Pitch, int Zoom) {
        WebGMapsStreetViewChange(Heading, Pitch, Zoom);
    };
    WebGMaps->OnDownloadFinish = [this] { WebGMapsDownloadFinish(); };

    // The hide button's panel is in no layout, so it floats over the web panel, and resizeEvent
    // has to place it.
    pnlHide = new QWidget(this);
    pnlHide->setObjectName(QStringLiteral("pnlHide"));
    pnlHide->setAutoFillBackground(true);
    QPalette palette = pnlHide->palette();
    palette.setColor(QPalette::Window, QColor(QRgb(HidePanelColor)));
    pnlHide->setPalette(palette);
    pnlHide->setFixedSize(HidePanelWidth, HidePanelHeight);
    imgHide = new QLabel(pnlHide);
    imgHide->setObjectName(QStringLiteral("imgHide"));
    // Integer division: (28 - 23) / 2 gives 2, which leaves 2 pixels to the left of the picture
    // and 3 to the right.
    imgHide->setGeometry((HidePanelWidth - cHidePictureWidth) / 2, 4, cHidePictureWidth, cHidePictureHeight);
    imgHide->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click or hover signals; eventFilter picks these events up instead.
    imgHide->installEventFilter(this);
    pnlHide->raise();

    EnsureStreetViewResources();
    // Index 0 is the picture at rest, index 1 the one shown under the mouse; DrawHidePicture takes
    // these indexes.
    LoadResourceBitmap(QStringLiteral("STREETVIEWHIDE"), FHidePictures[0]);
    LoadResourceBitmap(QStringLiteral("STREETVIEWHIGHLIGHTHIDE"), FHidePictures[1]);
}

void TTwStreetView::DoOnDestroy()
{
    // The callbacks go first, so that nothing the page still reports while it is torn down reaches
    // this half-destroyed window. The null pointer afterwards is what UpdateControls, Refresh and
    // WebGMapsDownloadFinish test.
    if (WebGMaps) {
        WebGMaps->OnStreetViewMove = nullptr;
        WebGMaps->OnStreetViewChange = nullptr;
        WebGMaps->OnDownloadFinish = nullptr;
        delete WebGMaps;
        WebGMaps = nullptr;
    }
    FStreetViewAccess.reset();
    TMapToolWindow::DoOnDestroy();
}

// Keeps the button at the right edge: in a window 400 wide it stands at x = 400 - 28 = 372. A
// resize can arrive before DoOnCreate, when there is no button yet.
void TTwStreetView::resizeEvent(QResizeEvent* Event)
{
    TMapToolWindow::resizeEvent(Event);
    if (pnlHide)
        pnlHide->move(width() - HidePanelWidth, HidePanelTop);
}

// Index must be 0 or 1, as the array access is unchecked. A picture that did not load leaves the
// label transparent.
void TTwStreetView::DrawHidePicture(int Index)
{
    if (!imgHide)
        return;
    QPixmap pixmap(cHidePictureWidth, cHidePictureHeight);
    pixmap.fill(Qt::transparent);
    const QImage& picture = FHidePictures[size_t(Index)];
    if (!picture.isNull()) {
        // The painter's scope ends before setPixmap, as a pixmap must not be handed on while it is
        // being painted.
        QPainter painter(&pixmap);
        painter.drawImage(0, 0, picture);
    }
    imgHide->setPixmap(pixmap);
    imgHide->repaint();
}

void TTwStreetView::DoOnShow(QWidget* Host)
{
    TMapToolWindow::DoOnShow(Host);
    // The click that hides the window comes with the mouse over the button, so the highlighted
    // picture would otherwise still be there at the next showing.
    DrawHidePicture(0);
}

void TTwStreetView::DoOnHide(QWidget* Host)
{
    TMapToolWindow::DoOnHide(Host);
    // Only a hide that ends Street View ends the modes above it: the window
    // shown from the tools menu without the mode leaves the user's mode be.
    const IMapOMDPtr omd = Omd();
    // The order of the tests matters: the modes above are ended only when Street View runs, and
    // the active mode is read only after they have gone. If ModesDeactivate returns false, Street
    // View stays on.
    if (omd && omd->GetIsRunning(omStreetView) && omd->ModesDeactivate(cModesAbove) &&
        omd->ActiveMode() == omStreetView)
        omd->ModeDeactivate(omStreetView);
}

void TTwStreetView::SetProperties()
{
    TMapToolWindow::SetProperties();
    if (ToolWin()) {
        ToolWin()->setWindowTitle(QStringLiteral("Street View"));
        ToolWin()->Resizeable = true;
        ToolWin()->setMinimumSize(200, 150);
    }
    DependentModes = TOperatingModeTypes{omStreetView};
    AutoShow = false;
    AutoHide = true;
    DefaultVisible = false;
    ImageIndex = Image;
}

// Hands the panel the current key. The panel reads it in Launch, so a new key takes effect at the
// next showing and does not reload the present one.
void TTwStreetView::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    if (!WebGMaps)
        return;
    const QString key = GetApiKey();
    WebGMaps->APIKey = key;
    WebGMaps->LocationAPIKey = key;
}

void TTwStreetView::ActivateDependentMode()
{
    TMapToolWindow::ActivateDependentMode();
    TIdaError error;
    // The error is not reported to the user; the users of the log test the pointer, so the mode
    // also works without one.
    FStreetViewAccess = TStreetViewAccessFile::Open(error);
}

void TTwStreetView::DeactivateDependentMode()
{
    if (FStreetViewAccess)
        FStreetViewAccess->Close();
    FStreetViewAccess.reset();
    TMapToolWindow::DeactivateDependentMode();
}

void TTwStreetView::MenuPopup()
{
    TMapToolWindow::MenuPopup();
    // Both settings are fixed in SetProperties, so their menu items are hidden once the base class
    // has prepared the menu.
    if (AutoShowMnu)
        AutoShowMnu->setVisible(false);
    if (AutoHideMnu)
        AutoHideMnu->setVisible(false);
}

void TTwStreetView::Refresh()
{
    const std::shared_ptr<IOmStreetView> mode = Mode();
    if (!mode || !WebGMaps)
        return;
    const TMapCoordF place = mode->GetInfoCoord();
    double latitude = 0, longitude = 0;
    JtskToWgs84(place, latitude, longitude);
    // Everything from here to StreetViewVisible must be set before Launch, which builds the
    // address and the page from these fields.
    WebGMaps->MapDefaultLatitude = latitude;
    WebGMaps->MapDefaultLongitude = longitude;
    WebGMaps->StreetViewDefaultLatitude = latitude;
    WebGMaps->StreetViewDefaultLongitude = longitude;
    WebGMaps->StreetViewHeading = TOmStreetView::HeadingDegrees(mode->GetInfoAngle());
    WebGMaps->StreetViewVisible = true;
    // The beep is for a desktop browser that did not open. When the web engine is used, a failed
    // launch shows only as the panel's text.
    if (!WebGMaps->Launch() && WebGMaps->InBrowser())
        Beep(btError);
    if (lblPlace)
        lblPlace->setText(QStringLiteral("%1, %2 · %3° · klíč %4")
                              .arg(QString::number(latitude, 'f', 7), QString::number(longitude, 'f', 7))
                              .arg(WebGMaps->StreetViewHeading)
                              .arg(TfrmStreetViewApiKey::MaskKey(WebGMaps->APIKey)));
    // The showing is logged whatever Launch returned.
    if (FStreetViewAccess)
        FStreetViewAccess->RecordAdd();
    if (!ToolVisible())
        SetToolVisible(true);
}

bool TTwStreetView::ToGrid(double Latitude, double Longitude, TMapCoordF& P)
{
    return Wgs84ToJtsk(P, Latitude, Longitude) && !TOmStreetView::IsNullCoord(P);
}

void TTwStreetView::WebGMapsStreetViewMove(double Latitude, double Longitude, int X, int Y)
{
    (void)X, (void)Y;
    const std::shared_ptr<IOmStreetView> mode = Mode();
    TMapCoordF p;
    if (mode && ToGrid(Latitude, Longitude, p))
        mode->SetInfoCoord(p);
}

// Degrees to radians for the mode: a heading of 90 becomes about 1.5708. Refresh goes the other
// way through HeadingDegrees.
void TTwStreetView::WebGMapsStreetViewChange(int Heading, int Pitch, int Zoom)
{
    (void)Pitch, (void)Zoom;
    if (const std::shared_ptr<IOmStreetView> mode = Mode())
        mode->SetInfoAngle(float(Heading * std::numbers::pi / 180.0));
}

void TTwStreetView::WebGMapsDownloadFinish()
{
    const std::shared_ptr<IOmStreetView> mode = Mode();
    double latitude = 0, longitude = 0;
    TMapCoordF p;
    // CurrentLocation has to come before the zero tests because it fills the two values. A zero in
    // either one counts as no location, and the mode then keeps its place.
    if (mode && WebGMaps && WebGMaps->CurrentLocation(latitude, longitude) && latitude != 0 && longitude != 0 &&
        ToGrid(latitude, longitude, p))
        mode->SetInfoCoord(p);
}

void TTwStreetView::imgHideClick()
{
    SetToolVisible(false);
}

void TTwStreetView::imgHideMouseEnter()
{
    DrawHidePicture(1);
}

void TTwStreetView::imgHideMouseLeave()
{
    DrawHidePicture(0);
}

// The release of the mouse button is consumed here; entering and leaving also go on to the base
// class, as do the events of other objects.
bool TTwStreetView::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == imgHide) {
        switch (Event->type()) {
        case QEvent::MouseButtonRelease:
            imgHideClick();
            return true;
        case QEvent::Enter:
            imgHideMouseEnter();
            break;
        case QEvent::Leave:
            imgHideMouseLeave();
            break;
        default:
            break;
        }
    }
    return TMapToolWindow::eventFilter(Watched, Event);
}

// The creator may run repeatedly: a window that is already registered is left alone and still
// gives true. Only a missing GUI gives false.
void RegisterStreetViewToolWindowClass()
{
    RegisterClassCreator(TTwStreetView::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        if (!gui->FindToolWindow(TTwStreetView::staticMetaObject))
            gui->RegisterToolWindow<TTwStreetView>();
        return true;
    });
}
