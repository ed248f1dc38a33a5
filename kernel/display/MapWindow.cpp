/*
 * Runs one map window: it paints the map into off-screen pictures, shows them on screen, and turns
 * mouse, wheel, touch and key input into calls of the active mode or into changes of the view. The
 * pictures build on each other: RedrawMap fills the map and its identification picture,
 * RedrawSelect adds found and selected objects, and RedrawModes adds the grid and the modes' own
 * drawing to make the cache that paintEvent shows. During a drag, wheel turn or gesture only a
 * distorted copy of the cache is shown; afterwards the projection is set, the map redrawn and the
 * view remembered. Drawing lets events run, so FDrawing, FSelectDrawing and FLoading hold back
 * nested redraws, resizes and closing. Qt positions are logical pixels, while the projection and
 * the pictures use device pixels.
 */
#include "kernel/display/MapWindow.h"
#include "kernel/display/WheelZoom.h"
#include "kernel/display/OmViewModes.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowDrawIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Transformation.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/GridMgr.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapCanvasWindow.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/NavigationMgr.h"
#include "kernel/display/TwPreview.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/forms/MapGUITool.h"
#include "kernel/forms/cfg/MapCfgStorage.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QPointer>
#include <QTimer>
#include <QScopeGuard>
#include <QSettings>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGestureEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QApplication>
#include <map>
#include <QPaintEvent>
#include <QPanGesture>
#include <QPinchGesture>
#include <QWheelEvent>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// One tolerance for metres, radians and zoom factors alike: a move of less than a tenth of a
// millimetre counts as no move.
constexpr double Zero = 0.0001;
// In radians. Within this distance of a quarter turn a trimmed rotation gesture snaps to it.
constexpr double FiveDegrees = 0.0872664626;

// The zero coordinate also stands for "not set": FWheelDown, FClickCoord and the stored view
// centre are tested this way, so a real point at the grid's origin would count as missing.
bool IsZero(const TMapCoordF& P) { return std::abs(P.Y) < Zero && std::abs(P.X) < Zero; }

// Lengths below the tolerance come back as exactly 0.
double Length(const TMapCoordF& P)
{
    const double d = std::hypot(P.Y, P.X);
    return d < Zero ? 0 : d;
}

TMapCoordF Scaled(const TMapCoordF& P, double K) { return {P.Y * K, P.X * K}; }

// Brings an angle in radians into one full turn from 0. A tiny negative angle can round up to the
// full turn itself; GestureRepaint turns that into 0.
double Normalized(double Angle)
{
    constexpr double Full = 2 * std::numbers::pi;
    Angle = std::fmod(Angle, Full);
    // fmod keeps the sign of its first argument: -π/2 is still negative here and becomes 3π/2.
    if (Angle < 0)
        Angle += Full;
    return Angle;
}

QString ShiftText(const TMapCoordF& Move)
{
    return QStringLiteral("dY=%1, dX=%2")
        .arg(FloatToStrF(Move.Y, ffFixed, 15, 3) + QStringLiteral(" m"), FloatToStrF(Move.X, ffFixed, 15, 3));
}

// The modes that draw the selection themselves.
const TOperatingModeTypes SelfSelectModes{
    omEditPoint,     omEditLine,      omEditArea,       omEditText,       omEditArc,        omEditEllipse,
    omEditDimension, omEditPicture,   omEditGroup,      omIntersection,   omInterpolation,  omDropper,
    omGrfTran,       omGrfAlign,      omStnConnect,     omAdrConnect,     omRdnConnect,     omLgtConnect,
    omGrfLabel,      omCreateByStn,   omConnect,        omJumper,         omContent,        omMonitoring,
    omQxuLap,        omCollision,     omTrailingCurve,  omTrailingSpline, omViewTriangle,   omViewExit,
    omViewCurve,     omDbUpdate};

// These accessors give null while there is no Map, so a caller has just the one returned pointer
// to test.
IPaintMgrPtr Paint() { return Map ? Map->GetPaint() : nullptr; }
IProcessControlMgrPtr Process() { return Map ? Map->GetProcessControl() : nullptr; }
IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }
IMapGUIPtr Gui() { return Map ? Map->GetGUI() : nullptr; }
IMapWindowsPtr Windows()
{
    const IMapGUIPtr gui = Gui();
    return gui ? gui->GetMapWindows() : nullptr;
}

// The list of windows forgets Window when it still keeps it under its number.
void LeaveWindows(IMapWindow* Window)
{
    // By now another window may be listed under the same number; without comparing the pointers it
    // would be dropped in place of this one. Both closeEvent and the destructor come here.
    if (const IMapWindowsPtr windows = Windows())
        if (windows->GetWindow(Window->GetWinID()).get() == Window)
            windows->SetWindow(Window->GetWinID(), nullptr);
}

// Not while the program closes.
void TellActive(TWinID WinID)
{
    if (!IsAppState(asClosing))
        if (const IMapWindowsPtr windows = Windows())
            windows->SetActive(WinID);
}

void RefreshControls()
{
    if (const IMapGUIPtr gui = Gui())
        gui->RefreshControls();
}

void UpdateStatus()
{
    if (const IMapGUIPtr gui = Gui())
        if (IMapMainForm* form = gui->GetMainForm())
            form->UpdateStatus();
}

// True while a drawing or another long process is under way, by either of two signs. DrawMapOnce
// starts the process control before it lets events through, so a click or move that arrives in the
// middle of a redraw is dropped by the handlers that ask here.
bool ProcessRuns()
{
    const IProcessControlMgrPtr pc = Process();
    return (pc && pc->GetRunning()) || IsAppState(asProcess);
}

// Runs Handler; an error of the system shows with the handler's name.
template <class F>
void Guarded(const char* Name, F&& Handler)
{
    // Timers and event handlers are called by Qt, whose event loop must not have exceptions thrown
    // through it. Only Exception and what derives from it ends here as a message; another type
    // thrown by Handler passes on.
    try {
        Handler();
    } catch (const Exception& e) {
        MessageError(QString::fromLatin1(Name) + QStringLiteral(": ") + e.Message());
    }
}

} // namespace

// Tolerance is a fraction of the standard scale, and the first one near enough is taken. With
// 0.05, a scale of 970 becomes 1000 (off by 0.03), while 900 is off by 0.1 and comes back
// unchanged.
double RoundToStandardScale(double Tolerance, double Scale)
{
    static constexpr double Standard[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
    for (double s : Standard)
        if (std::abs(1 - Scale / s) < Tolerance)
            return s;
    return Scale;
}

// Milliseconds. Click and hint timing read the time through this replaceable function alone, so
// all the stamps compared with each other come from one source.
std::function<qint64()> TMapWindow::Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
// While another application is in front, the hint timer keeps the quick-info hint hidden.
std::function<bool()> TMapWindow::AppActive = [] {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
};

// The projection starts as a 1 x 1 raster without a view, so paintEvent shows plain background
// until a view is set. The wheel and gesture timers switch themselves off before they repaint:
// that makes them fire once, and keeps them from firing again while the redraw lets events run.
TMapWindow::TMapWindow(QWidget* Parent, TWinID WinID)
    : QWidget(Parent), FWinID(WinID), FPr(TMapProjection::Create(1, 1)),
      FWheelTimer(ApplyDelay, [this](TTimerEx*) {
          FWheelTimer.SetEnabled(false);
          WheelRepaint(QStringLiteral("ovládání kolečkem"));
      }, false),
      FGestureTimer(ApplyDelay, [this](TTimerEx*) {
          FGestureTimer.SetEnabled(false);
          Guarded("TMapWindow.OnGestureTimer", [this] { GestureRepaint(QStringLiteral("ovládání gestem")); });
      }, false)
{
    // The deleter does nothing, because the widget's life is ruled by Qt and not by this pointer.
    // Whoever keeps a copy must let it go before the window is destroyed, since the copy does not
    // keep the window alive.
    FSelf = std::shared_ptr<IMapWindow>(static_cast<IMapWindow*>(this), [](IMapWindow*) {});
    // Window numbers count from 0 inside the program and from 1 in texts for the user.
    setWindowTitle(QStringLiteral("Mapové okno č.%1").arg(int(WinID) + 1));
    // Qt then does not clear the background before painting, so paintEvent has to cover the whole
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt sends moves only while a button is held, and neither the modes nor the
    // hint would follow a free pointer.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(220, 130);
    RefreshCfg();
    FRefreshTimer.setInterval(250);
    connect(&FRefreshTimer, &QTimer::timeout, this, [this] { Guarded("TMapWindow.TimerOnAutoRefresh", [this] { repaint(); }); });
    FFlashingTimer.setInterval(250);
    connect(&FFlashingTimer, &QTimer::timeout, this, [this] { Guarded("TMapWindow.TimerOnFlashing", [this] { OnFlashingTimer(); }); });
    // This timer only polls. The delay before a hint is measured with Clock in HintTimerTimer, so
    // the 100 ms set how exactly that delay is kept, not how long it is.
    FHintTimer.setInterval(100);
    connect(&FHintTimer, &QTimer::timeout, this, [this] { Guarded("TMapWindow.HintTimerTimer", [this] { HintTimerTimer(); }); });
    FHintTimer.start();
    if (qApp)
        qApp->installEventFilter(this);
    if (const IMapGUIPtr gui = Gui())
        if (IMapMainForm* form = gui->GetMainForm())
            if (QWidget* client = form->Control())
                resize(client->size());
}

TMapWindow::~TMapWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The hint is a child of the main form, not of this window, so Qt would not delete it along
    // with the window. Deleting null does nothing.
    delete FHintWindow.data();
    // Skipped while the program closes, so that ending the program does not mark a window that was
    // open as not visible.
    if (!IsAppState(asClosing) && Map)
        if (const ICfgMgrPtr cfgMgr = Map->GetCfg())
            if (const IMapCfgStoragePtr cfg = cfgMgr->GetDyn()) {
                SaveConfiguration(cfg);
                cfg->WriteBoolean(Section(), QStringLiteral("Visible"), false);
            }
    LeaveWindows(this);
}

// ---- geometry --------------------------------------------------------------------------

double TMapWindow::Dpr() const { return devicePixelRatioF(); }

// The raster size in device pixels, including the strip hidden under the bars. At 1.25 device
// pixels per logical one, a window of 800 x 600 with 40 rows covered gives 1000 x 800. Each side
// is at least 1, because an empty size would make null pictures and a projection without a view.
QSize TMapWindow::ClientPixels() const
{
    const double dpr = Dpr();
    return {std::max(1, int(std::lround(width() * dpr))),
            std::max(1, int(std::lround((height() + CoveredStrip()) * dpr)))};
}

// Returns, in logical pixels, the height that bars brought by a mode take from a maximised window.
// ClientPixels adds it back, so the raster keeps its size and the map its place when such bars
// come and go.
int TMapWindow::CoveredStrip() const
{
    // Only a maximised window reaches down to the bars.
    auto* sub = qobject_cast<QMdiSubWindow*>(Frame());
    QMdiArea* area = sub && sub->isMaximized() ? sub->mdiArea() : nullptr;
    auto* main = area ? qobject_cast<QMainWindow*>(area->window()) : nullptr;
    if (!main || main->centralWidget() != area)
        return 0;
    // The rows of the bottom dock by their top; a row covers the map when
    // every bar in it came with a mode.
    std::map<int, std::pair<int, bool>> rows;
    for (QToolBar* bar : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly)) {
        // A floating bar is a window of its own and takes no room from the dock.
        if (bar->isHidden() || bar->isWindow() || main->toolBarArea(bar) != Qt::BottomToolBarArea)
            continue;
        // A row starts as brought entirely by a mode, and one bar without the property turns that
        // off for good. Two mode bars of 30 and 34 at the same top count as 34; with a permanent
        // bar beside them the row counts as 0.
        const auto [row, fresh] = rows.try_emplace(bar->y(), 0, true);
        row->second.first = std::max(row->second.first, bar->height());
        row->second.second = row->second.second && bar->property(cShownWithModeProperty).toBool();
    }
    int covered = 0;
    for (const auto& [top, row] : rows)
        if (row.second)
            covered += row.first;
    return covered;
}

// Qt's logical position is scaled to device pixels first. While the projection is not valid the
// result is the zero coordinate, which IsZero reads as no point.
TMapCoordF TMapWindow::ToMap(const QPointF& LogicalPos) const
{
    const double dpr = Dpr();
    return FPr->TransformWF2R(TPointF{float(LogicalPos.x() * dpr), float(LogicalPos.y() * dpr)});
}

// Where the upper left corner of the last drawn map lies in the present window. Resizing keeps the
// centre of the view, so the older picture belongs in the middle: 800 pixels in a window of 1000
// start at 100, in a window of 700 at -50.
QPoint TMapWindow::Offsets() const
{
    const QSize client = ClientPixels();
    if (FMapBmp.isNull())
        return {};
    return {(client.width() - FMapBmp.width()) / 2, (client.height() - FMapBmp.height()) / 2};
}

// Passes the paint manager's settings and the present view to a canvas. Window chooses between the
// zoom settings for the window canvas and the render quality for a plain picture canvas.
void TMapWindow::SetupCanvas(IMapCanvas& Canvas, bool Window) const
{
    if (const IPaintMgrPtr paint = Paint()) {
        Canvas.SetBkColor(paint->GetBackgroundColor());
        Canvas.SetErrorColor(paint->GetErrorColor());
        Canvas.SetConflictColor(paint->GetConflictColor());
        Canvas.SetResolveConflict(paint->GetResolveConflict());
        if (Window) {
            Canvas.SetPixelZoom(paint->GetPixelZoom());
            Canvas.SetPointZoom(paint->GetPointZoom());
        } else
            Canvas.SetQuality(paint->GetRenderQuality());
    }
    if (FPr->Assigned())
        Canvas.Projection()->SetProjection(*FPr);
}

// ---- drawing ---------------------------------------------------------------------------

void TMapWindow::RedrawMap()
{
    // Letting the message loop run inside the drawing may bring another
    // redraw (a timer, an action) or a resize: the pictures being drawn into
    // must stay, so the redraw is repeated once afterwards and the resize
    // waits for the end.
    if (FDrawing) {
        FRedrawAgain = true;
        return;
    }
    FDrawing = true;
    try {
        do {
            FRedrawAgain = false;
            DrawMapOnce();
        } while (FRedrawAgain);
    } catch (...) {
        // If the flag stayed set after an exception, later redraws would only be noted and not
        // carried out.
        FDrawing = false;
        FRedrawAgain = false;
        throw;
    }
    // Cleared before the steps below: CloseIfAsked returns at once while it is set. A window that
    // is about to close does not get its waiting resize any more.
    FDrawing = false;
    if (FCloseWhenDrawn) {
        CloseIfAsked();
        return;
    }
    if (FResizePending) {
        FResizePending = false;
        ApplyResize();
    }
    TTwPreview::Update();
}

// One pass of drawing, run by RedrawMap under FDrawing. It drops the old upper pictures and the
// identification table, fits the projection to the present raster, draws the map, and ends with
// RedrawSelect, which builds the upper pictures again.
void TMapWindow::DrawMapOnce()
{
    ++FRedrawCount;
    const IPaintMgrPtr paint = Paint();
    const IProcessControlMgrPtr pc = Process();
    if (Map)
        if (const ISnapMgrPtr snap = Map->GetSnap())
            snap->OutlineClear(FWinID);
    if (paint)
        if (const auto report = paint->GetDrawingReport())
            report->Clear();
    if (pc)
        pc->Start(QStringLiteral("Kreslení - okno č. %1").arg(int(FWinID) + 1));
    // Ends the process and the refresh timer even when the drawing throws; otherwise ProcessRuns
    // could stay true and keep blocking input.
    struct TStop
    {
        TMapWindow* W;
        IProcessControlMgrPtr Pc;
        ~TStop()
        {
            if (Pc)
                Pc->Stop();
            W->StopRefresh();
        }
    } stop{this, pc};
    // Shows once a second what has been drawn so far. This works because the upper pictures are
    // emptied below, so paintEvent falls back to the map picture itself.
    StartAutoRefresh(1000);
    RefreshControls();
    // Waiting events are handled before the window size is read. A redraw asked for here only sets
    // FRedrawAgain, and a resize only FResizePending.
    QCoreApplication::processEvents();

    FSelectBmp = QImage();
    FCacheBmp = QImage();
    FPreview = QImage();
    // The numbers in the identification picture point into this table, so the two are renewed
    // together. With the count at 0, QuickInfo passes over what the old picture still holds.
    FQuickTable.clear();
    FQuickNames.clear();
    FQuickLastName = -1;
    FQuickCount = 0;

    const QSize client = ClientPixels();
    FPr->SetClientWidth(client.width());
    FPr->SetClientHeight(client.height());
    // The size setters only store the numbers. Setting the projection to itself works out the
    // ground size and the factors again for the new raster.
    if (FPr->Assigned())
        FPr->SetProjection(*FPr);
    KeepPicture(FMapBmp, client);
    KeepPicture(FIdentBmp, client);
    FMapBmp.fill(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF);
    // QuickInfo reads a colour of 0 as nothing drawn there, and a colour c as table entry c - 1.
    FIdentBmp.fill(0);
    {
        // The canvas lives only in this block: it has to let go of both pictures before the
        // selection is drawn from a copy of the map.
        TMapCanvasWindow::Ptr canvas = TMapCanvasWindow::Create(
            {twPaint, FWinID}, &FMapBmp, &FIdentBmp, [this](const TSnapInfo& Info) { return AddQuick(Info); });
        SetupCanvas(*canvas, true);
        // From here on strokes may be held back in the canvas. SettleDrawing writes them out for
        // whoever reads the pictures meanwhile, and Flush at the end writes the rest.
        canvas->SetBatchStrokes(true);
        canvas->Clear();
        FDrawingCanvas = canvas.get();
        // Declared after the canvas, so it runs before the canvas is destroyed: FDrawingCanvas
        // does not point to a dead canvas, even when the drawing throws.
        const auto drawn = qScopeGuard([this] { FDrawingCanvas = nullptr; });
        if (paint && FPr->Assigned())
            paint->DrawMap(FWinID, *canvas);
        if (pc)
            pc->StartLayer(QStringLiteral("Vyprázdnění zásobníku"));
        canvas->Flush();
    }
    // Stopped before RedrawSelect, so that the drawing of the selection finds no process running
    // and starts one of its own.
    if (pc)
        pc->Stop();
    // The process has just been stopped; without the reset the destructor of stop would stop it a
    // second time.
    stop.Pc.reset();
    RedrawSelect();
    StopRefresh();
    FocusWindow();
}

void TMapWindow::RedrawSelect()
{
    // What the selection's drawing runs (a progress step that lets events
    // through, a record read for a label) may ask for the selection again:
    // the drawing under way then starts over once done, rather than a second
    // painter taking the picture the first one still paints.
    if (FSelectDrawing) {
        FSelectAgain = true;
        return;
    }
    FSelectDrawing = true;
    const auto drawn = qScopeGuard([this] { FSelectDrawing = false; });
    // A request that keeps coming back while it is served is served a few
    // times, not for ever.
    for (int round = 0; round < 3; ++round) {
        // Cleared before the drawing, so that a request made while it runs can set it again and
        // bring another round. A request made during the third round gets no further one.
        FSelectAgain = false;
        DrawSelectPicture();
        if (!FSelectAgain)
            break;
    }
    RefreshControls();
    RedrawModes();
    // The status bar reads the state that the new picture shows.
    UpdateStatus();
}

// Builds FSelectBmp as a copy of the map with the found and selected objects on top. With nothing
// to draw it stays null, and RedrawModes then starts from the map picture.
void TMapWindow::DrawSelectPicture()
{
    FSelectBmp = QImage();
    FCacheBmp = QImage();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    // The casts give null when the layer or the search does not offer this drawing; its part is
    // then left out.
    const auto grfDraw = std::dynamic_pointer_cast<IGrfSelectDraw>(grf);
    const auto found = std::dynamic_pointer_cast<ILocalizationDraw>(Map ? Map->GetLocalization() : nullptr);
    const bool hasFound = found && found->HasFoundObjects();
    const bool hasSelect = grf && grf->IsActiveFile() && grf->SelectCount() > 0;
    if ((!hasFound && !hasSelect) || FMapBmp.isNull())
        return;
    StartAutoRefresh(1000);
    const IProcessControlMgrPtr pc = Process();
    // A process that was already running belongs to its starter, who also stops it. Only one
    // started here is stopped here.
    const bool own = pc && !pc->GetRunning();
    if (own) {
        pc->Start(QStringLiteral("Rychlá obnova - okno č. %1").arg(int(FWinID) + 1));
        RefreshControls();
    }
    const auto stop = qScopeGuard([this, &pc, own] {
        if (own)
            pc->Stop();
        StopRefresh();
    });
    // Painted as a picture of its own and shown only when whole: whatever
    // replaces the window's pictures meanwhile (a new map, a nested request)
    // leaves the painter's picture alone.
    QImage picture = FMapBmp.copy();
    {
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
        SetupCanvas(*canvas, false);
        if (hasFound) {
            if (pc)
                pc->StartLayer(QStringLiteral("Vyhledané objekty"));
            found->DrawFoundObjects(FWinID, *canvas);
        }
        const IMapOMDPtr omd = Omd();
        // The product of the two sets is their intersection: one running mode out of
        // SelfSelectModes is enough to leave the selection to the modes.
        const bool modesDraw = omd && !(omd->RunningModes() * SelfSelectModes).IsEmpty();
        if (hasSelect && !modesDraw && grfDraw) {
            if (pc)
                pc->StartLayer(QStringLiteral("Vybrané objekty"));
            grfDraw->DrawSelect(FWinID, *canvas);
        }
    }
    FSelectBmp = picture;
    // Without this paintEvent would go on showing an older cache in place of the new selection,
    // because the cache comes first in its choice.
    FCacheBmp = QImage();
}

// The pixels afterwards are either the old ones or uninitialised, so the caller has to overwrite
// them all, as DrawMapOnce and RedrawModes do.
void TMapWindow::KeepPicture(QImage& Picture, const QSize& Size)
{
    // A picture of the same size that nothing else holds is drawn over
    // again: a new one costs the memory's first touch page by page, more
    // than the drawing of a small view.
    if (Picture.size() != Size || Picture.format() != QImage::Format_ARGB32_Premultiplied || !Picture.isDetached())
        Picture = QImage(Size, QImage::Format_ARGB32_Premultiplied);
}

// Composes the cache from the last map or selection picture plus the grid, location, navigation,
// report and modes. The map itself is not drawn again, which keeps this cheap enough for resizing
// and for changes in a mode.
void TMapWindow::RedrawModes()
{
    QImage image;
    // Taking the picture out of FCacheBmp leaves it with a single holder, so KeepPicture can use
    // its memory again. Until the new cache is ready, paintEvent falls back to the pictures below
    // it.
    image.swap(FCacheBmp);
    FPreview = QImage();
    if (FMapBmp.isNull())
        return;
    // When this runs inside a map drawing, strokes still held back would be missing from the copy.
    SettleDrawing();
    const IPaintMgrPtr paint = Paint();
    const QPoint d = Offsets();
    KeepPicture(image, ClientPixels());
    const uint32_t background = paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
    const QImage& map = FSelectBmp.isNull() ? FMapBmp : FSelectBmp;
    // The map's picture covers the window and starts from an opaque
    // background: laid over that background it stays as it is, so it is
    // copied instead of composed pixel by pixel.
    if (d.isNull() && map.size() == image.size() && map.format() == image.format() && qAlpha(background) == 255)
        std::memcpy(image.bits(), map.constBits(), size_t(image.sizeInBytes()));
    else {
        image.fill(background);
        QPainter p(&image);
        p.drawImage(d, map);
    }
    {
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
        if (paint) {
            canvas->SetBkColor(paint->GetBackgroundColor());
            canvas->SetErrorColor(paint->GetErrorColor());
            canvas->SetQuality(paint->GetRenderQuality());
        }
        // The grid and the modes draw for the present window size, even where the map picture
        // beneath is older and merely centred.
        if (FPr->Assigned())
            canvas->Projection()->SetProjection(*FPr);
        if (paint) {
            if (const auto grid = paint->GetGrid())
                grid->Draw(FWinID, *canvas);
            if (const auto location = paint->GetLocation())
                location->Draw(FWinID, *canvas);
            if (const auto navigation = paint->GetNavigation())
                navigation->Draw(FWinID, *canvas);
            if (const auto report = paint->GetDrawingReport())
                report->Draw(FWinID, *canvas);
        }
        // Last, so that what the active modes draw lies above the rest.
        if (const IMapOMDPtr omd = Omd())
            omd->WindowPaint(FSelf, *canvas);
    }
    FCacheBmp = image;
    update();
}

// Previews a change of view by distorting the finished cache instead of drawing the map. Move is
// in metres, Rotation in radians, and Zoom above 1 enlarges. Without a cache nothing happens.
void TMapWindow::StretchRefresh(const TMapCoordF& Move, double Rotation, double Zoom)
{
    if (FCacheBmp.isNull())
        return;
    const IPaintMgrPtr paint = Paint();
    const QSize client = ClientPixels();
    TTransformation t;
    const TMapCoordF c = FPr->Center();
    // Zoom and rotation about the centre first, then the move: GestureRepaint combines them in the
    // same order, and another order here would make the view jump when the real redraw follows.
    t.Zoom(c, Zoom, Zoom);
    t.Rotation(c, Rotation);
    t.Move(Move);
    auto target = [&](double x, double y) {
        const TPointF p = FPr->TransformR2WF(t.T(FPr->TransformWF2R(TPointF{float(x), float(y)})));
        return QPointF(p.X, p.Y);
    };
    // Three corners settle an affine mapping. Each goes from the window to the map, through the
    // change, and back to the window. In a window of 1000 x 800, a shift of 50 pixels to the right
    // gives (50,0), (1050,0) and (50,800), hence factors of 1 and an offset of 50.
    const QPointF p0 = target(0, 0), p1 = target(client.width(), 0), p2 = target(0, client.height());
    const double w = client.width(), h = client.height();
    const QTransform tr((p1.x() - p0.x()) / w, (p1.y() - p0.y()) / w, (p2.x() - p0.x()) / h, (p2.y() - p0.y()) / h,
                        p0.x(), p0.y());
    QImage image(client, QImage::Format_ARGB32_Premultiplied);
    image.fill(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(tr);
        p.drawImage(QPointF(0, 0), FCacheBmp);
    }
    // The cache stays as it was, so each preview starts from the sharp picture and distortions do
    // not add up.
    FPreview = image;
    // repaint works at once, so the preview keeps up with the pointer; update would wait for the
    // event loop and merge several steps.
    repaint();
}

// Gives a picture of the projection's raster size, whatever the size of the cache: the area
// outside the cache, or all of it when there is no cache, has the background colour.
void TMapWindow::CopyCacheToBmp(QImage& Bmp) const
{
    const IPaintMgrPtr paint = Paint();
    const QSize client(std::max(1, FPr->ClientWidth()), std::max(1, FPr->ClientHeight()));
    Bmp = QImage(client, QImage::Format_ARGB32_Premultiplied);
    Bmp.fill(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF);
    if (FCacheBmp.isNull())
        return;
    QPainter p(&Bmp);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), FCacheBmp);
}

// Gives the caller a picture of its own, of the projection's raster size, or a null image when
// there is no cache.
QImage TMapWindow::CreateCachedBitmap() const
{
    if (FCacheBmp.isNull())
        return {};
    if (FCacheBmp.width() == FPr->ClientWidth() && FCacheBmp.height() == FPr->ClientHeight())
        return FCacheBmp.copy();
    QImage bmp;
    CopyCacheToBmp(bmp);
    return bmp;
}

void TMapWindow::SetCursor(int16_t Cursor, bool Immediately)
{
    (void)Immediately;
    setCursor(Screen::CursorImage(Cursor));
}

// The reverse of the scaling in ToMap: Client is in device pixels, as the projection gives them,
// while mapToGlobal expects logical ones.
QPoint TMapWindow::ClientToScreen(const QPointF& Client) const
{
    const double dpr = Dpr();
    return mapToGlobal(QPointF(Client.x() / dpr, Client.y() / dpr)).toPoint();
}

void TMapWindow::paintEvent(QPaintEvent*)
{
    Guarded("TMapWindow.PaintPaint", [this] {
        QPainter p(this);
        const IPaintMgrPtr paint = Paint();
        // The strip under the bars that came with a mode is drawn too,
        // unseen, so that the map keeps its place.
        const QRectF target(QPointF(0, 0), QSizeF(ClientPixels()) / Dpr());
        SettleDrawing();
        // The most complete picture at hand. A preview hides the rest; during a map drawing the
        // upper pictures are null and the half-finished map shows.
        const QImage& shown = !FPreview.isNull() ? FPreview
                              : !FCacheBmp.isNull() ? FCacheBmp
                              : !FSelectBmp.isNull() ? FSelectBmp
                                                     : FMapBmp;
        if (!FPr->Assigned() || shown.isNull()) {
            p.fillRect(rect(), QColor::fromRgba(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF));
            return;
        }
        // At equal size the target rectangle shrinks the picture by the device pixel ratio, so one
        // picture pixel falls on one device pixel.
        if (shown.size() == ClientPixels())
            p.drawImage(target, shown, QRectF(shown.rect()));
        else {
            p.fillRect(rect(), QColor::fromRgba(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF));
            p.drawImage(QPointF(0, 0), shown);
        }
        // The contour goes straight onto the widget and into none of the pictures, so a plain
        // repaint is enough to make it vanish.
        if (FFlashingObj && FFlashShow)
            FlashContour(p);
    });
}

void TMapWindow::StartAutoRefresh(int MsRate)
{
    FRefreshTimer.setInterval(MsRate);
    FRefreshTimer.start();
}

void TMapWindow::StopRefresh() { FRefreshTimer.stop(); }

void TMapWindow::FocusWindow()
{
    // Tool bars give up the keyboard: the map window takes it.
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
}

void TMapWindow::DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                            bool Refresh)
{
    // Adds an object to the finished map without redrawing the map. ocPlain touches the map
    // picture only, ocIdentifiable also makes a quick table entry, and the remaining kind uses the
    // window canvas without making an entry. With Refresh false a caller can draw several objects
    // and have the upper pictures rebuilt by the last one.
    if (FMapBmp.isNull() || FIdentBmp.isNull() || !Draw)
        return;
    SettleDrawing();
    {
        std::shared_ptr<TMapCanvasGdi> canvas;
        if (Canvas == ocPlain)
            canvas = TMapCanvasGdi::CreateFromImage(&FMapBmp);
        else
            canvas = TMapCanvasWindow::Create({twPaint, FWinID}, &FMapBmp, &FIdentBmp,
                                              Canvas == ocIdentifiable
                                                  ? TAddQuickProc([this](const TSnapInfo& Info) { return AddQuick(Info); })
                                                  : TAddQuickProc([](const TSnapInfo&) { return -1; }));
        const IPaintMgrPtr paint = Paint();
        if (paint) {
            canvas->SetBkColor(paint->GetBackgroundColor());
            canvas->SetErrorColor(paint->GetErrorColor());
        }
        if (FPr->Assigned()) {
            const IMapProjectionPtr pr = canvas->Projection();
            pr->SetProjection(*FPr);
            // After a resize the map picture keeps the size of the last
            // redraw, centred in the window: the object goes where that
            // picture shows its place, not where the resized view would.
            if (FMapBmp.size() != ClientPixels()) {
                pr->SetClientWidth(FMapBmp.width());
                pr->SetClientHeight(FMapBmp.height());
                pr->SetProjection(FPr->ClientDpi(), FPr->Center(), FPr->Scale(), FPr->Rotation());
            }
        }
        canvas->SetQuality(Quality == lrqStandard ? rqStandard
                           : Quality == lrqBest   ? rqBest
                           : paint                ? paint->GetRenderQuality()
                                                  : rqStandard);
        Draw(*canvas);
    }
    if (Refresh) {
        // The selection and cache pictures are copies of the map taken before this object, so they
        // have to be built again to show it.
        RedrawSelect();
        FocusWindow();
    }
}

// Writes the strokes that a running map drawing still holds back into its pictures. Code that
// reads or draws on the map or identification picture while events run inside the drawing calls
// this first; with no drawing under way it does nothing.
void TMapWindow::SettleDrawing() const
{
    if (FDrawingCanvas)
        FDrawingCanvas->FlushStrokes();
}

// The canvas receives the address of FCacheBmp itself, not a copy, so it must not be used after
// the window is gone. Null while there is no view or no cache to draw on.
std::shared_ptr<IXORCanvas> TMapWindow::GetXorCanvas()
{
    if (!FPr->Assigned() || FCacheBmp.isNull())
        return nullptr;
    return std::make_shared<TXorCanvas>(&FCacheBmp, FPr, this);
}

void TMapWindow::RefreshCfg()
{
    // Uses of gestures are asked for by number: 0 is panning, 1 zooming and 2 rotating. A pinch
    // yields both of the latter, so either one is enough to grab it.
    const IMapOMDPtr omd = Omd();
    const bool pan = omd && omd->GetGestureUse(0);
    const bool pinch = omd && (omd->GetGestureUse(1) || omd->GetGestureUse(2));
    if (pan)
        grabGesture(Qt::PanGesture);
    else
        ungrabGesture(Qt::PanGesture);
    if (pinch)
        grabGesture(Qt::PinchGesture);
    else
        ungrabGesture(Qt::PinchGesture);
}

// ---- quick identification ---------------------------------------------------------------

int TMapWindow::AddQuick(const TSnapInfo& Info)
{
    // Once the table is full, further objects get -1 and no entry. The entry number plus 1 must
    // fit into the 24 colour bits that QuickInfo reads, which is the upper limit for
    // QuickTableMax.
    if (FQuickCount >= QuickTableMax)
        return -1;
    // The name of the entry before, most often the very same text.
    int& name = FQuickLastName;
    // Two strings that share one buffer are equal without comparing a character, which is the
    // usual case when objects of one table follow each other.
    const auto same = [&Info](const QString& Name) {
        return (Name.constData() == Info.TableName.constData() && Name.size() == Info.TableName.size()) ||
               Name == Info.TableName;
    };
    if (name < 0 || !same(FQuickNames[name])) {
        // Each name is stored once and entries hold its position: objects from tables A, A and B
        // give the names A, B and the positions 0, 0, 1.
        name = int(FQuickNames.indexOf(Info.TableName));
        if (name < 0) {
            FQuickNames.append(Info.TableName);
            name = int(FQuickNames.size()) - 1;
        }
    }
    FQuickTable.push_back({Info.Layer, name, Info.Idt, Info.Origin});
    // The old count is the index of the entry just added, so FQuickCount stays equal to the size
    // of the table.
    return FQuickCount++;
}

// Index is not checked here; QuickInfo passes only numbers from 0 to FQuickCount - 1.
TSnapInfo TMapWindow::QuickEntry(int Index) const
{
    const TQuickEntry& e = FQuickTable[size_t(Index)];
    return TSnapInfo{e.Layer, FQuickNames[e.Name], e.Idt, e.Origin};
}

// Finds the object near a map point by searching a square of the identification picture. A pixel
// scores its distance minus 100 for each place its layer stands further back in Layers, and the
// lowest score wins. An object of the third layer at distance 6 scores -194 and beats one of the
// first layer at distance 1. On a tie the pixel met first stays. The result has the layer ltNone
// or its default when nothing fits.
TSnapInfo TMapWindow::QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers)
{
    TSnapInfo result;
    if (!FPr->Assigned() || FIdentBmp.isNull())
        return result;
    // A pointer moved while the map is drawn reads what is drawn so far.
    SettleDrawing();
    const TPointF pf = FPr->TransformR2WF(Coord);
    const QPoint d = Offsets();
    // The identification picture has the size of the last redraw, so the centring offset is taken
    // off to get its own pixels.
    const int x = int(std::lround(pf.X)) - d.x(), y = int(std::lround(pf.Y)) - d.y();
    const IMapOMDPtr omd = Omd();
    const int r = SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    double best = 0;
    bool found = false;
    // The largest bonus a layer can bring, used to skip pixels early. With three layers it is 200:
    // when the best score is -190, a pixel at distance 12 could reach no better than -188.
    const double lastLayerBonus = Layers.empty() ? 0 : 100.0 * double(Layers.size() - 1);
    for (int py = std::max(0, y - r); py <= std::min(FIdentBmp.height() - 1, y + r); ++py) {
        const auto* line = reinterpret_cast<const QRgb*>(FIdentBmp.constScanLine(py));
        for (int px = std::max(0, x - r); px <= std::min(FIdentBmp.width() - 1, x + r); ++px) {
            // The alpha byte is masked off; the entry number is in the lower 24 bits.
            const int c = int(line[px] & 0xFFFFFF);
            if (c < 1 || c > FQuickCount)
                continue;
            const double distance = std::hypot(px - x, py - y);
            // No layer can make this pixel win: its entry is not looked at.
            if (found && distance - lastLayerBonus >= best)
                continue;
            if (FQuickTable[size_t(c - 1)].Layer == ltNone)
                continue;
            const TSnapInfo info = QuickEntry(c - 1);
            const auto at = std::find(Layers.begin(), Layers.end(), info.Layer);
            if (at == Layers.end())
                continue;
            const double score = distance - 100.0 * double(at - Layers.begin());
            if (found && score >= best)
                continue;
            const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(info.Layer) : nullptr;
            // Asked last and only for a pixel that would win, because it is a call into the layer
            // that would otherwise be made for pixel after pixel.
            if (!layer || !layer->IsIdent(FWinID, info))
                continue;
            best = score;
            result = info;
            found = true;
        }
    }
    return result;
}

// ---- view memory -------------------------------------------------------------------------

void TMapWindow::Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom)
{
    // Adds the present view to the history behind stepping back and forward. FIndex is the entry
    // now shown. The small picture is taken from the cache, so the callers redraw the map first.
    const IViewControlMgrPtr vc = Map ? Map->GetViewControl() : nullptr;
    const int steps = vc ? vc->GetMemorySteps() : 0;
    // Makes room by dropping the oldest views. With 10 steps and FIndex at 10, one entry goes and
    // the new one lands at 10 again: the present view and ten before it.
    while (!FMemory.empty() && FIndex >= steps) {
        FMemory.erase(FMemory.begin());
        --FIndex;
    }
    if (Zoom == wzClear)
        for (TMapViewRec& v : FMemory)
            v.Zoom = false;
    ++FIndex;
    // Views ahead of the present one are cut off. With five entries and FIndex at 2, the new view
    // overwrites entry 3 and entry 4 is dropped.
    FMemory.resize(size_t(FIndex + 1));
    TMapViewRec& v = FMemory[size_t(FIndex)];
    v = TMapViewRec{Caption, FPr->Center(), FPr->Scale(), FPr->Rotation(), IconIndex, nullptr, Zoom == wzMark};
    if (vc && vc->GetMemoryPictures() && !FCacheBmp.isNull()) {
        const IGdiPicturePtr picture = TGdiPicture::Create();
        picture->LoadFromImage(FCacheBmp);
        // The factor brings the longer side to 200 pixels: 1000 x 800 becomes 200 x 160.
        picture->Resize(200.0 / std::max(FCacheBmp.width(), FCacheBmp.height()), itJpeg, 85);
        v.Picture = picture;
    }
}

QString TMapWindow::ViewCaption(int Index) const
{
    // A caption names the action that led to its entry, so a step back is labelled by the entry it
    // leaves. With FIndex at 3, step 1 reads entry 4, but step -1 reads entry 3 and step -2 entry
    // 2.
    const int i = Index >= 0 ? FIndex + Index : FIndex + Index + 1;
    return i >= 0 && i < int(FMemory.size()) ? FMemory[size_t(i)].Caption : QString();
}

int TMapWindow::ViewIconIndex(int Index) const
{
    const int i = Index >= 0 ? FIndex + Index : FIndex + Index + 1;
    return i >= 0 && i < int(FMemory.size()) ? FMemory[size_t(i)].IconIndex : -1;
}

IPicturePtr TMapWindow::ViewPicture(int Index) const
{
    // Unlike the caption, the picture shows the view a step arrives at: with FIndex at 3, step -1
    // gives the picture of entry 2.
    const int i = FIndex + Index;
    return i >= 0 && i < int(FMemory.size()) ? FMemory[size_t(i)].Picture : nullptr;
}

// Returns the step for ViewTo that leads to the view before the latest marked zoom, or 0 when
// there is none. With FIndex at 5 and entry 3 marked, the result is -3, which is entry 2. Entry 0
// is not tested because no view comes before it.
int TMapWindow::LastZoomIndex() const
{
    for (int i = FIndex; i >= 1; --i)
        if (FMemory[size_t(i)].Zoom)
            return i - 1 - FIndex;
    return 0;
}

// Moves within the history without adding to it, so the entries ahead stay available for stepping
// forward again. Steps outside the history are ignored. Where no resolution is known yet, 96 is
// used.
void TMapWindow::ViewTo(int Index)
{
    const int i = FIndex + Index;
    if (i < 0 || i >= int(FMemory.size()))
        return;
    FIndex = i;
    const TMapViewRec& v = FMemory[size_t(i)];
    FPr->SetProjection(FPr->ClientDpi() > 0 ? FPr->ClientDpi() : 96, v.Center, v.Scale, v.Rotation);
    RedrawMap();
}

// ---- configuration and life --------------------------------------------------------------

void TMapWindow::LoadConfiguration(const IMapCfgStoragePtr& Cfg, bool SetProjection,
                                   const TMapRectF* InitRect)
{
    // A close that arrives while events run during loading has to wait, because the caller still
    // uses the window. The guard below lowers the count on the early return and on an exception
    // too, and then carries out a waiting close.
    ++FLoading;
    const auto loaded = qScopeGuard([this] {
        --FLoading;
        CloseIfAsked();
    });
    // Lets a pending layout give the window its size before that size is read.
    QCoreApplication::processEvents();
    const QSize client = ClientPixels();
    FPr->SetClientWidth(client.width());
    FPr->SetClientHeight(client.height());
    if (!SetProjection)
        return;
    const IPaintMgrPtr paint = Paint();
    const double dpi = paint ? paint->GetMonitorResolution() : 96;
    if (InitRect) {
        const IViewControlMgrPtr vc = Map ? Map->GetViewControl() : nullptr;
        FPr->SetProjection(dpi, *InitRect, vc ? vc->GetViewScaleRange() : TMapScaleRange{});
    } else {
        const QString sec = Section();
        const TMapCoordF center = Cfg ? Cfg->ReadMapCoord(sec, QStringLiteral("Proj\\Center"), {}) : TMapCoordF();
        // A scale of 0 or less, or no number at all, would give no view: the
        // window opens on the working rectangle as without a stored view.
        double scale = 1000;
        // A missing or blank entry keeps 1:1000, while text that is not a number gives NaN and is
        // refused below.
        if (Cfg && !Cfg->ReadString(sec, QStringLiteral("Proj\\Scale"), QString()).trimmed().isEmpty())
            scale = Cfg->ReadFloat(sec, QStringLiteral("Proj\\Scale"), std::nan(""));
        // The form !(scale > 0) is true for NaN as well, which scale <= 0 would let through.
        if (IsZero(center) || !(scale > 0) || !std::isfinite(scale)) {
            const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
            if (asc) {
                const TMapRectF w = asc->GetWorkingRect();
                const TMapCoordF mid{(w.P1.Y + w.P2.Y) / 2, (w.P1.X + w.P2.X) / 2};
                // Half the size plus 5 percent: a working rectangle 1000 m wide gives 525 m to
                // either side of its middle, a margin of 25 m.
                const double hy = std::abs(w.P2.Y - w.P1.Y) * 1.05 / 2, hx = std::abs(w.P2.X - w.P1.X) * 1.05 / 2;
                TMapRectF r;
                r.P1 = {mid.Y - hy, mid.X - hx};
                r.P2 = {mid.Y + hy, mid.X + hx};
                FPr->SetProjection(dpi, r, TMapScaleRange{});
            }
        } else {
            // Cfg is not null here: without it the centre is zero and the branch above is taken.
            const double rotation = Cfg->ReadFloat(sec, QStringLiteral("Proj\\Rotation"), 0);
            FPr->SetProjection(dpi, center, scale, float(rotation));
        }
    }
    RedrawMap();
    Memory(QStringLiteral("zapamatovaný výřez"), 0, wzClear);
}

// A view that was not set yet is written with scale 0, which LoadConfiguration takes as no stored
// view.
void TMapWindow::SaveConfiguration(const IMapCfgStoragePtr& Cfg)
{
    if (!Cfg)
        return;
    const QString sec = Section();
    Cfg->WriteMapCoord(sec, QStringLiteral("Proj\\Center"), FPr->Center());
    Cfg->WriteFloat(sec, QStringLiteral("Proj\\Scale"), FPr->Scale());
    Cfg->WriteFloat(sec, QStringLiteral("Proj\\Rotation"), FPr->Rotation());
}

QString TMapWindow::PlacementKey() const
{
    // QSettings separates groups by "/" only.
    return QString(Section()).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/');
}

// In an MDI area the subwindow carries the position, the maximised state and the closing, so
// placement works on it; otherwise on the window itself.
QWidget* TMapWindow::Frame() const
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return sub;
    return const_cast<TMapWindow*>(this);
}

void TMapWindow::SavePlacement(QSettings& Store) const
{
    const QWidget* frame = Frame();
    // For a maximised window the geometry to return to is saved, not the one that fills the area.
    const QRect r = frame->isMaximized() ? frame->normalGeometry() : frame->geometry();
    const QString key = PlacementKey();
    Store.setValue(key + QStringLiteral("Left"), r.left());
    Store.setValue(key + QStringLiteral("Top"), r.top());
    Store.setValue(key + QStringLiteral("Width"), r.width());
    Store.setValue(key + QStringLiteral("Height"), r.height());
    // 3 maximised, 1 normal, as the window system numbers show states.
    Store.setValue(key + QStringLiteral("ShowCmd"), frame->isMaximized() ? 3 : 1);
}

void TMapWindow::RestorePlacement(QSettings& Store)
{
    QWidget* frame = Frame();
    const QString key = PlacementKey();
    if (!Store.contains(key + QStringLiteral("ShowCmd"))) {
        MaximiseIfOnly();
        return;
    }
    const int w = Store.value(key + QStringLiteral("Width"), 0).toInt();
    const int h = Store.value(key + QStringLiteral("Height"), 0).toInt();
    // Set before maximising, so that the frame knows which size to go back to. An entry without a
    // positive width and height is ignored.
    if (w > 0 && h > 0)
        frame->setGeometry(Store.value(key + QStringLiteral("Left"), 0).toInt(),
                           Store.value(key + QStringLiteral("Top"), 0).toInt(), w, h);
    if (Store.value(key + QStringLiteral("ShowCmd"), 1).toInt() == 3)
        frame->showMaximized();
}

// The placement is saved while the frame still has it. The close itself may still be refused or
// put off by closeEvent.
void TMapWindow::Close(QSettings* Store)
{
    if (Store)
        SavePlacement(*Store);
    Frame()->close();
}

void TMapWindow::Close()
{
    const std::unique_ptr<QSettings> store = FPlacementStore ? FPlacementStore() : nullptr;
    Close(store.get());
}

void TMapWindow::RestorePlacement()
{
    if (const std::unique_ptr<QSettings> store = FPlacementStore ? FPlacementStore() : nullptr)
        RestorePlacement(*store);
    else
        MaximiseIfOnly();
}

void TMapWindow::MaximiseIfOnly()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(Frame());
    if (sub && sub->mdiArea() && sub->mdiArea()->subWindowList().size() == 1)
        sub->showMaximized();
}

void TMapWindow::CloseIfAsked()
{
    if (!FCloseWhenDrawn || FDrawing || FLoading > 0)
        return;
    // Cleared before the close is queued, so that a further call in the meantime does not queue
    // another one.
    FCloseWhenDrawn = false;
    // Closed from a queued call: the caller of the redraw or of the loading
    // still uses the window when it returns.
    QTimer::singleShot(0, Frame(), [frame = QPointer<QWidget>(Frame())] {
        if (frame)
            frame->close();
    });
}

// During drawing or loading, code further up the call stack still works with this window, so the
// close is refused now and repeated by CloseIfAsked. During another process it is refused with a
// beep and not remembered.
void TMapWindow::closeEvent(QCloseEvent* Event)
{
    if (FDrawing || FLoading > 0) {
        Event->ignore();
        FCloseWhenDrawn = true;
        return;
    }
    if (IsAppState(asProcess)) {
        Event->ignore();
        if (Map)
            if (const ISoundMgrPtr sound = Map->GetSound())
                sound->Beep(btError);
    } else {
        Event->accept();
        // Taken off the list at once, because the object itself may be destroyed only later.
        LeaveWindows(this);
    }
    RefreshControls();
}

void TMapWindow::resizeEvent(QResizeEvent*)
{
    if (IsAppState(asStarting) || IsAppState(asClosing) || isMinimized())
        return;
    if (FDrawing) {
        FResizePending = true;
        return;
    }
    ApplyResize();
    // A bar docked at the bottom gets its place in the same layout pass that
    // shrinks this window, possibly after it: the size is taken again once
    // the pass is over.
    if (!FResizeSettling) {
        // Allows one queued check at a time, however many resize events arrive in a row.
        FResizeSettling = true;
        QTimer::singleShot(0, this, [self = QPointer<TMapWindow>(this)] {
            if (!self)
                return;
            self->FResizeSettling = false;
            if (self->FDrawing)
                self->FResizePending = true;
            else if (self->ClientPixels() != QSize(self->FPr->ClientWidth(), self->FPr->ClientHeight()))
                self->ApplyResize();
        });
    }
}

// Keeps the centre, scale and rotation and works out the ground covered. At 96 dpi and 1:1000 a
// width of 960 pixels covers 254 m, and 1920 pixels cover 508 m. The map is not redrawn: the old
// picture is centred, and its surroundings stay background until the next map redraw.
void TMapWindow::ApplyResize()
{
    const QSize client = ClientPixels();
    FPr->SetClientWidth(client.width());
    FPr->SetClientHeight(client.height());
    if (FPr->Assigned()) {
        FPr->SetProjection(FPr->ClientDpi(), FPr->Center(), FPr->Scale(), FPr->Rotation());
        RedrawModes();
    }
}

// ---- flashing ------------------------------------------------------------------------------

void TMapWindow::StartFlashing(const TFlashContour& Contour, int Count, int Interval)
{
    FFlashingObj = Contour;
    FFlashingTimer.setInterval(Interval);
    // Each flash takes two ticks, one shown and one hidden. Three flashes start at 6: ticks 6, 4
    // and 2 show the contour, 5, 3 and 1 hide it, and at 0 the flashing stops. -1 means without
    // end.
    FFlashingTag = Count == 0 ? -1 : Count * 2;
    FFlashingTimer.start();
}

void TMapWindow::StopFlashing()
{
    FFlashingObj = nullptr;
    FFlashingTimer.stop();
    FFlashingTag = 0;
    FFlashShow = false;
    update();
}

void TMapWindow::OnFlashingTimer()
{
    // An endless flash counts down from -1 and never reaches 0; odd and even
    // ticks still alternate.
    FFlashShow = FFlashingTag % 2 == 0;
    repaint();
    --FFlashingTag;
    // Starting again from -2 keeps the endless countdown from reaching the lowest int.
    if (FFlashingTag == 0)
        StopFlashing();
    else if (FFlashingTag < -1000000)
        FFlashingTag = -2;
}

void TMapWindow::FlashContour(QPainter& Painter) const
{
    QElapsedTimer started;
    started.start();
    // The contour is asked for again on each painting, so it follows the present view. The caller
    // must have checked that FFlashingObj is set, as paintEvent does.
    const TLines lines = FFlashingObj(*FPr);
    const double dpr = Dpr();
    Painter.save();
    Painter.setPen(QPen(QColor(255, 0, 0), 4 / dpr));
    Painter.setBrush(Qt::NoBrush);
    for (const TDynCoordFArray& line : lines) {
        if (line.size() < 2)
            continue;
        // The time includes working out the contour. Lines left after 200 ms are skipped, since
        // this runs inside the painting and would otherwise hold up the ticks.
        if (started.elapsed() > 200)
            break;
        QPolygonF poly;
        for (const TMapCoordF& p : line) {
            const TPointF w = FPr->TransformR2WF(p);
            poly << QPointF(w.X / dpr, w.Y / dpr);
        }
        Painter.drawPolyline(poly);
    }
    Painter.restore();
}

// ---- input ---------------------------------------------------------------------------------

namespace {

TShiftState ShiftOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons) { return {Keys, Buttons}; }

// Ctrl or the middle button means that the view is being dragged; moves and releases made with
// them are kept from the modes.
bool DragKeys(const TShiftState& Shift)
{
    return Shift.Keys.testFlag(Qt::ControlModifier) || Shift.Buttons.testFlag(Qt::MiddleButton);
}

} // namespace

// Also assures the pointer handlers that Omd() is not null, which is why they use it without a
// test of their own.
bool TMapWindow::InputAllowed() const { return AppState == 0 && Omd() != nullptr; }

void TMapWindow::Status(const QString& Text) const
{
    if (const IMapGUIPtr gui = Gui())
        if (IMapMainForm* form = gui->GetMainForm())
            form->StatusMessage(Text);
}

void TMapWindow::SetHint(const TMapCoordF& P)
{
    const IMapOMDPtr omd = Omd();
    FHintText = (omd ? omd->Hint() : QString()) + QStringLiteral("%COORD:") + FloatToStr(P.Y) + QStringLiteral(";") +
                FloatToStr(P.X);
    setStatusTip(FHintText);
}

// Pulls P onto a line through From that runs along the window's width or height, when P is nearer
// to it than Tolerance metres. Without rotation, From (0,0), P (100,0.5) and a tolerance of 1 give
// (100,0). A point near both lines ends at From itself.
TMapCoordF LockToViewAxes(const IMapProjection& Pr, const TMapCoordF& From, TMapCoordF P, double Tolerance)
{
    // The screen's axes on the map, exactly as the projection turns them.
    const TMapCoordF o = Pr.TransformWF2R(TPointF{0, 0});
    for (const TPointF& axis : {TPointF{1000, 0}, TPointF{0, 1000}}) {
        const TMapCoordF a = Pr.TransformWF2R(axis) - o;
        const double len = std::hypot(a.Y, a.X);
        // A projection without a view gives the zero coordinate for both points; the axis then has
        // no direction and is skipped.
        if (len <= 0)
            continue;
        const TMapCoordF u = Scaled(a, 1 / len);
        const TMapCoordF v = P - From;
        // The foot of the perpendicular: the offset from From is multiplied with the unit vector,
        // and the result is laid off along the axis.
        const TMapCoordF q = From + Scaled(u, v.Y * u.Y + v.X * u.X);
        if (Length(P - q) < Tolerance)
            P = q;
    }
    return P;
}

TMapCoordF TMapWindow::LockToAxes(const TMapCoordF& From, TMapCoordF P) const
{
    const IMapOMDPtr omd = Omd();
    // Twice the snapping radius, converted from pixels to metres: 5 pixels at 0.25 m each give 2.5
    // m.
    const double tol = SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * FPr->OnePixelSize() * 2;
    return LockToViewAxes(*FPr, From, P, tol);
}

// Notes where and when a button went down, then either starts dragging the view (Ctrl with the
// left button, or the middle button) or hands the press to the active mode.
void TMapWindow::PointerDown(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift, bool Double)
{
    HintHide();
    if (!InputAllowed() || ProcessRuns())
        return;
    FLastPos = Pos;
    FocusWindow();
    FClickCoord = ToMap(Pos);
    FClickTime = Clock();
    if ((Shift.Keys.testFlag(Qt::ControlModifier) && Button == Qt::LeftButton) || Button == Qt::MiddleButton) {
        // Taking off the pending move continues it without a jump. After wheel steps that moved
        // the view by 30 m, a press at 100 sets the start to 70, so the first drag event at 100
        // again yields 30.
        FWheelDown = FClickCoord - FWheelMove;
        FWheel = true;
        // A delayed repaint from earlier wheel steps must not fire in the middle of the drag.
        // PointerUp starts the timer again when steps are waiting.
        FWheelTimer.SetEnabled(false);
    }
    // FWheel is also true while wheel steps wait for their repaint: the picture shown is then only
    // a preview, and a click on it does not go to the mode.
    if (!FWheel && !FGesture) {
        const IMapOMDPtr omd = Omd();
        if (Double)
            omd->PointingDeviceDblClick(FSelf, FClickCoord, Button, Shift);
        else
            omd->PointingDeviceDown(FSelf, FClickCoord, Button, Shift);
        SetHint(FClickCoord);
        // Asked for again, because the mode's handler may have moved the keyboard focus elsewhere.
        FocusWindow();
    }
}

void TMapWindow::PointerMove(const QPointF& Pos, const TShiftState& Shift)
{
    if (!InputAllowed() || ProcessRuns())
        return;
    // Kept for ReplayMove, which repeats this move after the view has changed under a resting
    // pointer.
    FLastPos = Pos;
    FShift = Shift;
    TMapCoordF p = ToMap(Pos);
    // A move over the window means the pointer is in it, even where the
    // window system sent no enter.
    FHint.MouseIn = true;
    HintTrack(p);
    // FWheel with a set start point is a drag with the button held. FWheel alone means wheel steps
    // waiting for their repaint, and then the move goes neither to the view nor to the mode.
    if (FWheel && !IsZero(FWheelDown)) {
        const IMapOMDPtr omd = Omd();
        // After wheel steps the move also contains the shift made by zooming about the pointer,
        // which must not be pulled onto an axis.
        if (omd->GetTrim() && FWheelCount == 0)
            p = LockToAxes(FWheelDown, p);
        FWheelMove = p - FWheelDown;
        StretchRefresh(FWheelMove, 0, std::pow(WheelZoom, FWheelCount));
        Status(QStringLiteral("Tažením posunout o ") + ShiftText(FWheelMove));
    } else if (!FWheel && !FGesture && !DragKeys(Shift)) {
        Omd()->PointingDeviceMove(FSelf, p, Shift);
        SetHint(p);
    }
}

void TMapWindow::PointerUp(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift)
{
    HintHide();
    if (!InputAllowed())
        return;
    FLastPos = Pos;
    // Marks the button as released, in the case where a mode gets the event as well.
    FWheelDown = TMapCoordF();
    if (FWheel) {
        // With wheel steps waiting, more may follow, so the delay runs first; a pure drag is
        // repainted at once.
        if (FWheelCount != 0)
            FWheelTimer.SetEnabled(true);
        else
            WheelRepaint(QStringLiteral("posunout myší"));
    } else if (!FGesture && !DragKeys(Shift) && Button != Qt::MiddleButton && !IsZero(FClickCoord)) {
        const TMapCoordF p = ToMap(Pos);
        const IMapOMDPtr omd = Omd();
        // The mode gets the release at the place of the release, and after it the click at the
        // place of the press.
        omd->PointingDeviceUp(FSelf, p, Button, Shift);
        omd->PointingDeviceClick(FSelf, FClickCoord, Button, Shift);
        SetHint(p);
        FocusWindow();
        // A later release without a press of its own then sends nothing to the mode.
        FClickCoord = TMapCoordF();
        RefreshControls();
    }
}

// Adds one wheel step to the pending change and shows a preview only. The map is redrawn when the
// timer runs out, so that a quick series of steps costs one redraw.
void TMapWindow::WheelStep(const QPointF& Pos, bool Up)
{
    FWheel = true;
    if (IsZero(FWheelDown)) {
        // Off and on again restarts the delay, so it counts from the latest step. While a drag
        // button is held the timer is left alone and the release takes care of it.
        FWheelTimer.SetEnabled(false);
        FWheelTimer.SetEnabled(true);
    }
    const TMapCoordF p = ToMap(Pos);
    FWheelCount += Up ? 1 : -1;
    FWheelMove = WheelStepMove(FPr->Center(), FWheelMove, p, Up, WheelZoom);
    const double z = std::pow(WheelZoom, FWheelCount);
    StretchRefresh(FWheelMove, 0, z);
    // z above 1 enlarges, so it divides the scale denominator: 1:1000 with z = 2 is shown as
    // 1:500.
    Status(QStringLiteral("Kolečkem měřítko na 1:") + QString::number(std::llround(FPr->Scale() / z)));
}

// Turns the pending drag and wheel steps into a real view, redraws the map and remembers the view.
// Reached from the timer or directly from PointerUp.
void TMapWindow::WheelRepaint(const QString& Caption)
{
    // A drag button pressed and released on the spot redraws the map, provided it was short; a
    // longer hold without a move does nothing.
    if (IsZero(FWheelMove) && FWheelCount == 0) {
        if (Clock() - FClickTime < ClickRedrawMs)
            RedrawMap();
    } else {
        const double z = std::pow(WheelZoom, FWheelCount);
        const IViewControlMgrPtr vc = Map ? Map->GetViewControl() : nullptr;
        const double scale = LimitToScaleRange(vc ? vc->GetZoomScaleRange() : TMapScaleRange{}, FPr->Scale() / z);
        const IPaintMgrPtr paint = Paint();
        // Where the zoom range held the scale, the point under the pointer
        // still stays under it.
        FPr->SetProjection(paint ? paint->GetMonitorResolution() : FPr->ClientDpi(),
                           WheelViewCenter(FPr->Center(), FWheelMove, z, FPr->Scale() / scale), scale,
                           FPr->Rotation());
        const QSize client = ClientPixels();
        FPr->SetClientWidth(client.width());
        FPr->SetClientHeight(client.height());
        RedrawMap();
        Memory(Caption, WheelIcon, wzIgnore);
    }
    // Reset after the redraw, since the new view is worked out from these values. ReplayMove comes
    // last: PointerMove would pass nothing to the mode while FWheel is set.
    FWheel = false;
    FWheelMove = TMapCoordF();
    FWheelCount = 0;
    FWheelDelta = 0;
    ReplayMove();
}

// After a change of view or of the Shift key the resting pointer means another map point or
// another action, so the last move is sent again as if it had just happened.
void TMapWindow::ReplayMove()
{
    Guarded("TMapWindow.FormMouseMove", [this] { PointerMove(FLastPos, FShift); });
}

// Works on two levels: FGestureMove, FGestureRotate and FGestureZoom hold finished gestures that
// wait for the redraw, while s, g and h hold the present one. Distance and Angle are totals since
// the gesture's beginning, not steps, so each update is worked out afresh and replaces the last.
// An update changes only the preview; the end adds the present part to the waiting one.
void TMapWindow::Gesture(TMapGestureKind Kind, TMapGesturePhase Phase, const QPointF& Location, double Distance,
                         double Angle)
{
    if (ProcessRuns())
        return;
    TMapCoordF p = ToMap(Location);
    if (Phase == mgBegin) {
        FGesture = true;
        FGestureDown = p;
        FGestureDistance = Distance;
        // A gesture that starts before the delay is over joins the waiting ones, and a single
        // redraw serves them all.
        FGestureTimer.SetEnabled(false);
        return;
    }
    const IMapOMDPtr omd = Omd();
    const bool trim = omd && omd->GetTrim();
    const TMapCoordF c = FPr->Center();
    TTransformation t;
    t.Zoom(c, FGestureZoom, FGestureZoom);
    t.Rotation(c, FGestureRotate);
    t.Move(FGestureMove);
    TMapCoordF s;
    double g = 0, h = 1;
    switch (Kind) {
    case mgZoom: {
        // Without a usable starting distance the factor stays 1 instead of dividing by zero.
        if (FGestureDistance > Zero)
            h = Distance / FGestureDistance;
        // Trimming ignores changes of less than a tenth and settles on standard scales. From
        // 1:1000, a factor of 1.95 means about 1:513, which is within 5 percent of 1:500, so h
        // becomes 2.
        if (trim) {
            if (std::abs(h - 1) < 0.1)
                h = 1;
            const double scale = RoundToStandardScale(0.05, FPr->Scale() / FGestureZoom / h);
            h = FPr->Scale() / FGestureZoom / scale;
            // A pending change that comes back near where it began ends there.
            if (std::abs(FGestureZoom * h - 1) < 0.05)
                h = 1 / FGestureZoom;
        }
        t.Zoom(FGestureDown, h, h);
        // The zoom goes about the place of the gesture, but StretchRefresh zooms about the centre,
        // so the difference is passed as a move. Doubling about a point 10 m to one side of the
        // centre moves the centre 10 m to the other side.
        s = (t.T(c) - c) - FGestureMove;
        Status(QStringLiteral("Gesto zvětšit měřítko na 1:") +
               QString::number(std::llround(FPr->Scale() / FGestureZoom / h)));
        break;
    }
    case mgPan:
        // The axis starts where the waiting move began, so the whole shift is straight and not
        // only its last part. With a waiting rotation or zoom the move is not a pure shift and
        // stays unlocked.
        if (trim && std::abs(FGestureRotate) < Zero && std::abs(FGestureZoom - 1) < Zero)
            p = LockToAxes(FGestureDown - FGestureMove, p);
        s = p - FGestureDown;
        Status(QStringLiteral("Gesto posunout o ") + ShiftText(FGestureMove + s));
        break;
    case mgRotate: {
        // The view's rotation counts the opposite way to the angle of the gesture.
        g = -Angle;
        if (trim) {
            const double quarter = std::numbers::pi / 2;
            const double r = Normalized(FPr->Rotation() + FGestureRotate + g);
            // The nearest quarter turn, 0 to 4; Normalized makes the fourth one 0 again. A result
            // of 87 degrees snaps to 90.
            const double k = std::round(r / quarter);
            if (std::abs(r - k * quarter) < FiveDegrees) {
                const double target = Normalized(k * quarter);
                // remainder picks the shorter way round. From 350 degrees, a turn to 358 snaps to
                // 0, and g becomes +10 degrees rather than -350.
                g = std::remainder(target - FPr->Rotation() - FGestureRotate, 2 * std::numbers::pi);
            }
            // A turn that comes back near where the waiting rotation began cancels it.
            if (std::abs(FGestureRotate + g) < FiveDegrees && std::abs(FGestureRotate) >= FiveDegrees)
                g = -FGestureRotate;
        }
        t.Rotation(FGestureDown, g);
        s = (t.T(c) - c) - FGestureMove;
        const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
        Status(QStringLiteral("Gesto natočit na ") +
               FormatAngle(cfg ? cfg->GetAngleFormat() : afDeg, 1, true,
                           Normalized(FPr->Rotation() + FGestureRotate + g)));
        break;
    }
    }
    StretchRefresh(FGestureMove + s, FGestureRotate + g, FGestureZoom * h);
    if (Phase == mgEnd) {
        FGesture = false;
        FGestureMove = FGestureMove + s;
        FGestureRotate += g;
        FGestureZoom *= h;
        FGestureTimer.SetEnabled(false);
        // Restarted from the end of the latest gesture; when the delay is over GestureRepaint
        // applies the sum.
        FGestureTimer.SetEnabled(true);
    }
}

// Makes the sum of the waiting gestures the new view, redraws and remembers it. When they cancel
// each other out there is no redraw, only the reset.
void TMapWindow::GestureRepaint(const QString& Caption)
{
    const bool moved = std::abs(FGestureMove.Y) >= Zero || std::abs(FGestureMove.X) >= Zero;
    if (moved || std::abs(FGestureRotate) > Zero || std::abs(FGestureZoom - 1) > Zero) {
        const TMapCoordF c = FPr->Center();
        TTransformation t;
        t.Zoom(c, FGestureZoom, FGestureZoom);
        t.Rotation(c, FGestureRotate);
        t.Move(FGestureMove);
        // The new centre is the point that the change carries onto the old centre, hence the
        // inverse. When the map was moved by 50 m, the centre goes 50 m the other way.
        t.Inversion();
        const IViewControlMgrPtr vc = Map ? Map->GetViewControl() : nullptr;
        const double scale =
            LimitToScaleRange(vc ? vc->GetZoomScaleRange() : TMapScaleRange{}, FPr->Scale() / FGestureZoom);
        double rotation = Normalized(FPr->Rotation() + FGestureRotate);
        // A rotation a hair above 0 or below a full turn is rounding left over from snapping; as 0
        // the view is truly unrotated.
        if (rotation < 1e-8 || 2 * std::numbers::pi - rotation < 1e-8)
            rotation = 0;
        const IPaintMgrPtr paint = Paint();
        FPr->SetProjection(paint ? paint->GetMonitorResolution() : FPr->ClientDpi(), t.T(c), scale, float(rotation));
        const QSize client = ClientPixels();
        FPr->SetClientWidth(client.width());
        FPr->SetClientHeight(client.height());
        RedrawMap();
        Memory(Caption, GestureIcon, wzIgnore);
    }
    FGesture = false;
    FGestureMove = TMapCoordF();
    FGestureRotate = 0;
    FGestureZoom = 1;
    ReplayMove();
}

void TMapWindow::mousePressEvent(QMouseEvent* Event)
{
    Guarded("TMapWindow.FormMouseDown", [&] {
        PointerDown(Event->position(), Event->button(), ShiftOf(Event->modifiers(), Event->buttons()), false);
    });
}

// Qt sends this event in place of the second press, so the second press reaches PointerDown only
// from here.
void TMapWindow::mouseDoubleClickEvent(QMouseEvent* Event)
{
    Guarded("TMapWindow.FormMouseDown", [&] {
        PointerDown(Event->position(), Event->button(), ShiftOf(Event->modifiers(), Event->buttons()), true);
    });
}

void TMapWindow::mouseMoveEvent(QMouseEvent* Event)
{
    Guarded("TMapWindow.FormMouseMove",
            [&] { PointerMove(Event->position(), ShiftOf(Event->modifiers(), Event->buttons())); });
}

void TMapWindow::mouseReleaseEvent(QMouseEvent* Event)
{
    Guarded("TMapWindow.FormMouseUp", [&] {
        PointerUp(Event->position(), Event->button(), ShiftOf(Event->modifiers(), Event->buttons()));
    });
}

void TMapWindow::wheelEvent(QWheelEvent* Event)
{
    if (AppState != 0)
        return;
    Event->accept();
    if (FGesture || ProcessRuns())
        return;
    // While the hint shows several pictures the wheel pages them instead.
    const bool page = FHintWindow && FHint.Docs.size() >= 2 && !FWheel;
    // The tilted view takes the wheel as its enlargement.
    const IMapOMDPtr omd = Omd();
    const auto skew = std::dynamic_pointer_cast<IOMSkewView>(omd ? omd->RunningActiveMode() : nullptr);
    // Touchpads send parts of a step: they are summed to whole steps.
    FWheelDelta += Event->angleDelta().y();
    // Qt reports 120 for one notch of a usual wheel. Three parts of 50 make one step and leave 30
    // for the next event; the loops also handle an event that holds several steps.
    while (FWheelDelta >= 120) {
        FWheelDelta -= 120;
        if (page)
            HintPage(-1);
        else if (skew)
            skew->WheelUp();
        else
            WheelStep(Event->position(), true);
    }
    while (FWheelDelta <= -120) {
        FWheelDelta += 120;
        if (page)
            HintPage(1);
        else if (skew)
            skew->WheelDown();
        else
            WheelStep(Event->position(), false);
    }
}

void TMapWindow::keyPressEvent(QKeyEvent* Event)
{
    if (!ProcessRuns() && Event->key() == Qt::Key_Control) {
        FHintText = QStringLiteral("Tažením posunout mapový výřez");
        setStatusTip(FHintText);
    }
    const Qt::KeyboardModifiers keys = Event->modifiers();
    // Shift changes what a move means to a mode, so the mode is told at once and not only when the
    // pointer next moves.
    if (keys.testFlag(Qt::ShiftModifier) != FShift.Keys.testFlag(Qt::ShiftModifier)) {
        FShift.Keys = keys;
        ReplayMove();
    }
    QWidget::keyPressEvent(Event);
}

void TMapWindow::keyReleaseEvent(QKeyEvent* Event)
{
    const Qt::KeyboardModifiers keys = Event->modifiers();
    if (keys.testFlag(Qt::ShiftModifier) != FShift.Keys.testFlag(Qt::ShiftModifier)) {
        FShift.Keys = keys;
        ReplayMove();
    }
    QWidget::keyReleaseEvent(Event);
}

void TMapWindow::enterEvent(QEnterEvent* Event)
{
    FHint.MouseIn = true;
    Guarded("TMapWindow.PaintMouseEnter", [this] {
        if (const IMapOMDPtr omd = Omd())
            omd->PointingDeviceEnter(FSelf);
    });
    QWidget::enterEvent(Event);
}

void TMapWindow::leaveEvent(QEvent* Event)
{
    FHint.MouseIn = false;
    Guarded("TMapWindow.PaintMouseLeave", [this] {
        if (const IMapOMDPtr omd = Omd())
            omd->PointingDeviceLeave(FSelf);
    });
    QWidget::leaveEvent(Event);
}

// Installed on the application, so it sees the events of all its objects and tests the cheapest
// condition first. When a popup or tooltip of another top-level window disappears over the map,
// the part it covered is painted again. The event itself is passed on untouched.
bool TMapWindow::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::Hide && Watched->isWidgetType() && isVisible()) {
        const auto* popup = static_cast<QWidget*>(Watched);
        if (popup->isWindow() && (popup->windowType() == Qt::Popup || popup->windowType() == Qt::ToolTip) &&
            popup->window() != window()) {
            const QPoint origin = mapToGlobal(QPoint(0, 0));
            const QRect covered = popup->frameGeometry().intersected(QRect(origin, size()));
            if (!covered.isEmpty())
                update(covered.translated(-origin));
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

bool TMapWindow::event(QEvent* Event)
{
    // The list of windows learns which one is active (an MDI child from its frame).
    if (Event->type() == QEvent::WindowActivate)
        TellActive(FWinID);
    if (Event->type() == QEvent::ParentChange)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates Old, Qt::WindowStates New) {
                // The signal also comes for maximising and the like, so only the change from
                // inactive to active is reported.
                if (New.testFlag(Qt::WindowActive) && !Old.testFlag(Qt::WindowActive))
                    TellActive(FWinID);
            });
    // Thin glue: the platform's gestures become the window's own.
    if (Event->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(Event);
        auto phase = [](Qt::GestureState s) {
            // A cancelled gesture counts as ended, so FGesture does not stay set.
            return s == Qt::GestureStarted ? mgBegin : s == Qt::GestureUpdated ? mgUpdate : mgEnd;
        };
        const IMapOMDPtr omd = Omd();
        if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
            const QPointF at = mapFromGlobal(pinch->centerPoint());
            const TMapGesturePhase ph = phase(pinch->state());
            // Updates without a change of angle are left out, but the beginning and the end go
            // through regardless, because Gesture needs both to open and close its state.
            if (omd && omd->GetGestureUse(2) &&
                (pinch->changeFlags().testFlag(QPinchGesture::RotationAngleChanged) || ph != mgUpdate))
                Gesture(mgRotate, ph, at, 1, pinch->totalRotationAngle() * std::numbers::pi / 180);
            if (omd && omd->GetGestureUse(1))
                Gesture(mgZoom, ph, at, pinch->totalScaleFactor(), 0);
        }
        if (auto* pan = static_cast<QPanGesture*>(ge->gesture(Qt::PanGesture)))
            Gesture(mgPan, phase(pan->state()), mapFromGlobal(QCursor::pos()), 0, 0);
        Event->accept();
        return true;
    }
    if (Event->type() == QEvent::NativeGesture) {
        // Touchpads report steps: their sum is the gesture so far.
        auto* ne = static_cast<QNativeGestureEvent*>(Event);
        const IMapOMDPtr omd = Omd();
        const QPointF at = ne->position();
        switch (ne->gestureType()) {
        case Qt::BeginNativeGesture:
            FNativeKind = -1;
            FNativeScale = 1;
            FNativeAngle = 0;
            break;
        case Qt::ZoomNativeGesture:
        case Qt::RotateNativeGesture: {
            const bool zoom = ne->gestureType() == Qt::ZoomNativeGesture;
            if (!omd || !omd->GetGestureUse(zoom ? 1 : 2))
                break;
            const TMapGestureKind kind = zoom ? mgZoom : mgRotate;
            // The kind changed within one touch: the earlier gesture is ended with its own sum, so
            // that its part is kept, and the new kind begins from nothing.
            if (FNativeKind != int(kind)) {
                if (FNativeKind >= 0)
                    Gesture(TMapGestureKind(FNativeKind), mgEnd, at, FNativeScale, FNativeAngle);
                FNativeKind = int(kind);
                FNativeScale = 1;
                FNativeAngle = 0;
                Gesture(kind, mgBegin, at, 1, 0);
            }
            // Scale steps multiply and angle steps add: two steps of 0.1 give a factor of 1.21.
            // The angle arrives in degrees and is summed in radians.
            if (zoom)
                FNativeScale *= 1 + ne->value();
            else
                FNativeAngle += ne->value() * std::numbers::pi / 180;
            Gesture(kind, mgUpdate, at, FNativeScale, FNativeAngle);
            break;
        }
        case Qt::EndNativeGesture:
            if (FNativeKind >= 0)
                Gesture(TMapGestureKind(FNativeKind), mgEnd, at, FNativeScale, FNativeAngle);
            FNativeKind = -1;
            break;
        default:
            break;
        }
        Event->accept();
        return true;
    }
    return QWidget::event(Event);
}

// ---- quick-info hint -------------------------------------------------------------------------

void TMapWindow::HintTimerTimer()
{
    // Building a hint may let events run, and this timer must not start a second one inside the
    // first.
    if (FHintReloading)
        return;
    const IMapGUIPtr gui = Gui();
    IMapMainForm* form = gui ? gui->GetMainForm() : nullptr;
    // While a preview is on screen, the identification picture does not match what the user sees,
    // so no hint is offered.
    const bool pending = FWheel || FGesture || FWheelTimer.Enabled() || FGestureTimer.Enabled();
    if (ProcessRuns() || pending || !FHint.MouseIn || !AppActive() || (form && form->ToolHintShowing())) {
        HintHide();
        return;
    }
    const qint64 now = Clock();
    const IMapOMDPtr omd = Omd();
    const TWindowHintCfg cfg = omd ? omd->GetWindowHint() : TWindowHintCfg();
    if (!FHintWindow) {
        if (now - FHint.LastMove >= 500) {
            FHint.DocIndex = 0;
            FHint.SlideShow = cfg.SlideShow;
            // When nothing is found under the pointer, the next search comes after another 500 ms
            // and not at the next tick.
            FHint.LastMove = now;
            Guarded("TMapWindow.HintReload", [this] { HintReload(); });
        }
    } else if (FHint.SlideShow && FHint.Docs.size() >= 2 &&
               now - FHint.ShowTime >= qint64(std::llround(cfg.SlideShowInterval * 1000))) {
        FHint.DocIndex = (FHint.DocIndex + 1) % int(FHint.Docs.size());
        FHint.LastMove = now;
        Guarded("TMapWindow.HintReload", [this] { HintReload(); });
    }
}

// Looks up the object at the last pointer position and shows its hint. Only the identification and
// selection modes allow this, each by its own setting. An early return leaves a hint that is
// already on screen as it is.
void TMapWindow::HintReload()
{
    const IMapOMDPtr omd = Omd();
    if (!omd)
        return;
    const TWindowHintCfg cfg = omd->GetWindowHint();
    const TOperatingModeType top = omd->ActiveMode();
    const bool select = top == omGrfSelect && cfg.UseInSelect;
    if (!select && !(top == omIdent && cfg.UseInIdent))
        return;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    FHint.Info = QuickInfo(FHint.LastPos, layers ? layers->GetDrawOrder(FWinID) : TLayerArray());
    // The selection mode picks only graphic objects: only they get a hint there.
    if (FHint.Info.Layer == ltNone || (select && FHint.Info.Layer != ltGrf))
        return;
    {
        FHintReloading = true;
        struct TDone
        {
            bool& Flag;
            // Also clears the flag when building the hint throws; otherwise the timer would show
            // no more hints.
            ~TDone() { Flag = false; }
        } done{FHintReloading};
        BuildWindowHint(FHint, cfg);
    }
    const TPointF w = FPr->TransformR2WF(FHint.LastPos);
    const QPoint at = ClientToScreen(QPointF(w.X, w.Y));
    // The old hint is removed only once the contents of the new one are ready.
    delete FHintWindow.data();
    const IMapGUIPtr gui = Gui();
    IMapMainForm* form = gui ? gui->GetMainForm() : nullptr;
    FHintWindow = new TPictureHint(form ? form->GetForm() : nullptr);
    FHintWindow->ActivateHint(at, TPictureHint::WindowHintTag + QString::number(int(FWinID)));
    // Taken after the building, so that the time for the slide show counts from when the picture
    // became visible.
    FHint.ShowTime = Clock();
}

// Notes the time and place of the move. A visible hint stays while the pointer is on the same
// object and goes as soon as the layer, table or identifier differs.
void TMapWindow::HintTrack(const TMapCoordF& P)
{
    FHint.LastMove = Clock();
    FHint.LastPos = P;
    if (!FHintWindow)
        return;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const TSnapInfo info = QuickInfo(P, layers ? layers->GetDrawOrder(FWinID) : TLayerArray());
    if (info.Layer != FHint.Info.Layer || info.TableName != FHint.Info.TableName || info.Idt != FHint.Info.Idt)
        HintHide();
}

void TMapWindow::HintHide()
{
    // Hiding starts the wait for the next hint anew.
    FHint.LastMove = Clock();
    FHint.Picture.reset();
    delete FHintWindow.data();
}

void TMapWindow::HintPage(int Step)
{
    const int count = int(FHint.Docs.size());
    if (count == 0)
        return;
    FHint.SlideShow = false;
    // Adding count keeps the result from going negative: with three pictures, a step back from 0
    // gives 2. Paging by hand also ends the slide show.
    FHint.DocIndex = ((FHint.DocIndex + Step) % count + count) % count;
    FHint.LastMove = Clock();
    Guarded("TMapWindow.HintReload", [this] { HintReload(); });
}

// Each window is fetched just before its turn, because the redraw of one lets events run that may
// close another.
void RedrawMapWindows()
{
    if (const IMapWindowsPtr windows = Windows())
        for (int id = 0; id < WinIDCount; ++id)
            if (const IMapWindowPtr window = windows->GetWindow(TWinID(id)))
                window->RedrawMap();
}
