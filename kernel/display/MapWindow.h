#pragma once
// TMapWindow: one view of the map. It owns the view's projection, the
// pictures the layers draw into (the map, the identification picture, the
// copy with highlighted objects and the composed picture shown on screen),
// the memory of earlier views and the quick table that names the object
// under each identification pixel. It draws no layer itself: the paint
// manager draws them onto a window canvas over its pictures.
//
// Pictures are 32-bit premultiplied ARGB in device pixels (client size times
// the device pixel ratio); the projection works in device pixels too. Only
// paintEvent paints on screen: it copies the composed picture.
//
// Wheel steps, drags of the view and touch gestures only transform the
// shown picture until the input pauses; then the view changes with one
// redraw. Main thread only.
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/PictureIntf.h"
#include "kernel/base/TimerEx.h"
#include "kernel/display/PictureHint.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class IMapCanvas;
class TMapCanvasGdi;
class IXORCanvas;
class QSettings;

// The first of the standard scales 1:50 … 1:50 000 from which Scale differs
// by less than Tolerance of that standard scale; else Scale unchanged.
double RoundToStandardScale(double Tolerance, double Scale);

// P held to the screen's horizontal, then vertical axis through From (as Pr
// turns them) when it lies within Tolerance map units of it.
TMapCoordF LockToViewAxes(const IMapProjection& Pr, const TMapCoordF& From, TMapCoordF P, double Tolerance);

// One remembered view.
struct TMapViewRec
{
    QString Caption;
    TMapCoordF Center;
    double Scale = 0;
    float Rotation = 0;
    int IconIndex = 0;
    IPicturePtr Picture;
    bool Zoom = false;
};

// The phases and kinds of a touch gesture as the window takes them.
enum TMapGestureKind : uint8_t { mgZoom, mgPan, mgRotate };
enum TMapGesturePhase : uint8_t { mgBegin, mgUpdate, mgEnd };

class TMapWindow : public QWidget, public IMapWindow
{
    Q_OBJECT
public:
    // The wheel's zoom per step and the delay before pending view changes apply.
    static constexpr double WheelZoom = 1.2;
    static constexpr int ApplyDelay = 1000;
    // The longest press of a middle click (or Ctrl-click) that redraws.
    static constexpr int ClickRedrawMs = 200;
    static constexpr int WheelIcon = 519;
    static constexpr int GestureIcon = 520;
    // The quick table holds at most this many objects.
    static constexpr int QuickTableMax = 1000000;

    TMapWindow(QWidget* Parent, TWinID WinID);
    ~TMapWindow() override;

    // The window as the system sees it; it does not own the window.
    std::shared_ptr<IMapWindow> Intf() const { return FSelf; }

    // ---- IMapWindow -----------------------------------------------------------------
    TWinID GetWinID() const override { return FWinID; }
    QString GetCaption() const { return windowTitle(); }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    void RedrawMap() override;
    void RedrawSelect() override;
    void RedrawModes() override;
    // Shows the composed picture moved, turned and zoomed about the centre
    // as the pending change will move the view; draws no layer.
    void StretchRefresh(const TMapCoordF& Move, double Rotation, double Zoom);
    void Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom) override;
    void FocusWindow() override;
    // Marks of the modes XORed over the composed picture; null before the
    // first redraw.
    std::shared_ptr<IXORCanvas> GetXorCanvas();
    // The dispatcher's gesture switches (0 drag, 1 zoom, 2 rotate) decide
    // which touch gestures the window takes.
    void RefreshCfg() override;
    TSnapInfo QuickInfo(const TMapCoordF& Coord, const TLayerArray& Layers) override;

    // With SetProjection false only the client size goes to the projection.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, bool SetProjection,
                           const TMapRectF* InitRect = nullptr) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override;
    QString Section() const { return QStringLiteral("Windows\\%1").arg(FWinID); }
    // The bounds and the maximised state of the window (or of the MDI
    // sub-window holding it) under Section(). Without a stored state the
    // only window of its MDI area opens maximised.
    void SavePlacement(QSettings& Store) const;
    void RestorePlacement(QSettings& Store);
    // Closes the window (its MDI sub-window when it has one); Store, when
    // given, keeps its placement.
    void Close(QSettings* Store);
    // Closes the window, its placement kept in the placement store when it
    // has one.
    void Close() override;
    // Opens the store of the window's placement; unset, a window keeps no
    // placement.
    using TPlacementStore = std::function<std::unique_ptr<QSettings>()>;
    void SetPlacementStore(const TPlacementStore& Store) { FPlacementStore = Store; }
    // The stored placement comes back; without one the only window of its MDI
    // area is maximised.
    void RestorePlacement();

    int PrevCount() const override { return FIndex; }
    int NextCount() const override { return int(FMemory.size()) - FIndex - 1; }
    QString ViewCaption(int Index) const override;
    IPicturePtr ViewPicture(int Index) const;
    int ViewIconIndex(int Index) const override;
    int LastZoomIndex() const override;
    void ViewTo(int Index) override;
    const std::vector<TMapViewRec>& Views() const { return FMemory; }

    // Draws one object into the map picture without drawing the layers;
    // Draw paints it on the canvas given. Refresh: the highlights and the
    // screen follow at once.
    void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                    bool Refresh) override;

    // Count 0 flashes until StopFlashing.
    void StartFlashing(const TFlashContour& Contour, int Count, int Interval) override;
    void StopFlashing();
    bool Flashing() const { return FFlashingTimer.isActive(); }
    // One tick of the flashing timer: on even phases the contour shows.
    void OnFlashingTimer();

    // Shows cursor number Cursor (the screen cursor numbers) over the window.
    // Qt shows a widget's new cursor at once, without waiting for the
    // pointer to move, so Immediately asks for nothing more.
    void SetCursor(int16_t Cursor, bool Immediately) override;
    // A point in the projection's pixels (device pixels) of the window as a
    // point of the screen.
    QPoint ClientToScreen(const QPointF& Client) const;
    // Bmp becomes a picture of the projection's client size with the
    // composed picture drawn into it at (0, 0); before the first redraw it
    // holds only the background colour.
    void CopyCacheToBmp(QImage& Bmp) const;
    // A copy of the composed picture at the projection's client size; null
    // before the first redraw.
    QImage CreateCachedBitmap() const;
    const QImage& MapBmp() const { return FMapBmp; }
    const QImage& IdentBmp() const { return FIdentBmp; }
    const QImage& SelectBmp() const { return FSelectBmp; }
    int QuickCount() const { return FQuickCount; }
    TSnapInfo QuickEntry(int Index) const;
    // Appends a copy of Info to the quick table: its index, or -1 once the
    // table is full.
    int AddQuick(const TSnapInfo& Info);

    // The pointer position and the dispatcher's hint, as the status bar reads it.
    QString HintText() const { return FHintText; }

    // A touch gesture: Location in client pixels, Distance between the
    // fingers, Angle of the rotation in radians (counter-clockwise).
    void Gesture(TMapGestureKind Kind, TMapGesturePhase Phase, const QPointF& Location, double Distance,
                 double Angle);

    // The delayed appliers of the wheel, drag and gesture changes.
    TTimerEx& WheelTimer() { return FWheelTimer; }
    TTimerEx& GestureTimer() { return FGestureTimer; }
    int WheelCount() const { return FWheelCount; }
    // How many times the layers were drawn, and whether they are being drawn
    // now (the message loop runs inside a redraw).
    int RedrawCount() const { return FRedrawCount; }
    bool IsDrawing() const { return FDrawing; }

    // The clock of presses and of the quick-info hint; tests replace it
    // (milliseconds).
    static std::function<qint64()> Clock;
    // Whether the program is the active application (the hint shows only
    // then); tests replace it.
    static std::function<bool()> AppActive;

    // ---- quick-info hint ----
    // Once the pointer has rested 500 ms over an object in the selection or
    // identification mode, a hint window beside it names the object and its
    // documents; several pictures page by the wheel or as a slide show.
    // One tick of the hint timer (every 100 ms).
    void HintTimerTimer();
    // Builds the hint for the pointer's position and shows the hint window.
    void HintReload();
    // Every pointer move: the hint stays while the pointer stays over the
    // same object.
    void HintTrack(const TMapCoordF& P);
    void HintHide();
    // A copy of the hint's state: what the hint window shows.
    TWindowHint GetWindowHint() const { return FHint; }
    // The hint window shown; null when none is.
    TPictureHint* HintWindow() const { return FHintWindow; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void keyReleaseEvent(QKeyEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void CloseIfAsked();
    bool event(QEvent* Event) override;
    // A pop-up (a menu, a list, a tip) that closes over the window has its
    // place painted again from the window's picture: a window system that
    // does not tell the window what was uncovered would keep the pop-up's
    // pixels on the map.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // One drawing of the found and the selected objects over the map
    // picture into FSelectBmp.
    void DrawSelectPicture();
    QWidget* Frame() const;
    QString PlacementKey() const;
    // The only window of its MDI area fills it.
    void MaximiseIfOnly();
    QSize ClientPixels() const;
    // The height (logical pixels) of the bottom dock's rows that hold only
    // bars that came with a mode: they lie over this window's lower edge,
    // and the view goes on under them, so the map does not move when such
    // a bar appears or goes. 0 unless the window is maximised.
    int CoveredStrip() const;
    double Dpr() const;
    TMapCoordF ToMap(const QPointF& LogicalPos) const;
    QPoint Offsets() const;
    void DrawMapOnce();
    // Every stroke of a redraw under way is in FMapBmp and FIdentBmp.
    void SettleDrawing() const;
    void ApplyResize();
    void StartAutoRefresh(int MsRate);
    void StopRefresh();
    void SetupCanvas(IMapCanvas& Canvas, bool Window) const;
    void FlashContour(QPainter& Painter) const;

    void PointerDown(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift, bool Double);
    void PointerMove(const QPointF& Pos, const TShiftState& Shift);
    void PointerUp(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift);
    void WheelStep(const QPointF& Pos, bool Up);
    void WheelRepaint(const QString& Caption);
    void GestureRepaint(const QString& Caption);
    void ReplayMove();
    // The wheel pages the hint's pictures (Step +1 next, -1 previous).
    void HintPage(int Step);
    void SetHint(const TMapCoordF& P);
    bool InputAllowed() const;
    TMapCoordF LockToAxes(const TMapCoordF& From, TMapCoordF P) const;
    void Status(const QString& Text) const;
    // Picture of the size that is drawn over again, or a new one.
    static void KeepPicture(QImage& Picture, const QSize& Size);

    std::shared_ptr<IMapWindow> FSelf;
    TWinID FWinID;
    IMapProjectionPtr FPr;
    QImage FMapBmp;
    QImage FIdentBmp;
    // The canvas drawing FMapBmp during a redraw: its strokes still out on
    // the drawing thread are drawn before the window shows the picture or
    // anything else reads or draws on it (SettleDrawing).
    TMapCanvasGdi* FDrawingCanvas = nullptr;
    QImage FSelectBmp;
    QImage FCacheBmp;
    // The selection's picture is being drawn; a request for it came
    // meanwhile.
    bool FSelectDrawing = false;
    bool FSelectAgain = false;
    std::vector<TMapViewRec> FMemory;
    int FIndex = -1;
    // The quick table: an entry per object drawn, its table's name kept once
    // among the names of the drawing (a redraw enters every object of the
    // view, nearly all of one or a few tables).
    struct TQuickEntry
    {
        TLayerType Layer;
        int Name;
        TGrfIdt Idt;
        TMapCoordF Origin;
    };
    std::vector<TQuickEntry> FQuickTable;
    QStringList FQuickNames;
    int FQuickLastName = -1;
    int FQuickCount = 0;

    QTimer FRefreshTimer;
    QTimer FFlashingTimer;
    int FFlashingTag = 0;
    // The contour shows until the next tick.
    bool FFlashShow = false;
    TFlashContour FFlashingObj;
    // A stretched preview shown instead of the composed picture.
    QImage FPreview;

    // A redraw runs; a nested one and resizes wait for its end.
    bool FDrawing = false;
    bool FRedrawAgain = false;
    bool FResizePending = false;
    bool FResizeSettling = false;
    // A close asked for while a redraw or the loading of the view lets the
    // message loop run: the window is still in use, so it closes after.
    bool FCloseWhenDrawn = false;
    int FLoading = 0;
    int FRedrawCount = 0;

    TMapCoordF FClickCoord;
    qint64 FClickTime = 0;
    TShiftState FShift;
    QPointF FLastPos;
    bool FWheel = false;
    int FWheelCount = 0;
    double FWheelDelta = 0;
    TTimerEx FWheelTimer;
    TMapCoordF FWheelMove;
    TMapCoordF FWheelDown;
    bool FGesture = false;
    TTimerEx FGestureTimer;
    TMapCoordF FGestureMove;
    double FGestureZoom = 1;
    double FGestureRotate = 0;
    TMapCoordF FGestureDown;
    double FGestureDistance = 0;
    // The touchpad gesture being summed: its kind (-1 none), scale and angle.
    int FNativeKind = -1;
    double FNativeScale = 1;
    double FNativeAngle = 0;
    QString FHintText;
    TPlacementStore FPlacementStore;
    TWindowHint FHint;
    QTimer FHintTimer;
    QPointer<TPictureHint> FHintWindow;
    // The hint is being built: the picture's read lets the message loop run,
    // and its own process must not hide the hint it builds.
    bool FHintReloading = false;
};

// Every open map window draws its map layers anew.
void RedrawMapWindows();
