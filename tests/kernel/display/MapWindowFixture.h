/*
 * Lets a test run a real TMapWindow without the rest of the application. TMapWindowFixture puts
 * its doubles into the registry behind Map, then creates the window, shows it and loads a known
 * view into it. Layers, process control, operating mode and snap manager write to one shared Log,
 * so a test can check the order of steps across them; pointer events and beeps are kept in lists
 * of their own. Shapes are given in pixels of the current view, stored as map coordinates, and
 * read back as pixel colours through Shown.
 */
#pragma once
// A map window in a registry of doubles: layers that fill known rectangles
// in known colours, a dispatcher, snap manager, view control, sound and
// application-server client that record what they are asked, and the real
// paint manager and process control.
#include "kernel/base/MapWindowDrawIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/display/MapCanvasWindow.h"
#include "kernel/display/MapWindow.h"
#include "kernel/display/XorCanvas.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "OverlayDoubles.h"
#include "support/AscDouble.h"

#include <QApplication>
#include <map>
#include <stdexcept>

namespace karbo::test {

struct TShape
{
    TLayerType Layer = ltGrf;
    QString Table;
    int Number = 0;
    // Needs at least one point, because Draw passes Ring[0] to ObjectBegin.
    TDynCoordFArray Ring;
    uint32_t Color = 0;
};

// Every layer type is one of these; the graphic-file one also draws the selection.
class TShapeLayer : public ILayerGRF, public IGrfSelectDraw
{
public:
    // The log is borrowed, not owned, and has to outlive every call that draws through this layer.
    TShapeLayer(TLayerType Type, QStringList* Log) : FType(Type), FLog(Log) {}
    TLayerType GetLayerType() override { return FType; }
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    bool IsIdent(TWinID, const TSnapInfo&) override { return Ident; }
    bool IsActiveFile() override { return ActiveFile; }
    int SelectCount() override { return Selected; }
    // Logs before anything is drawn, so the row count in the entry is what the report held when
    // this layer's turn came. The shapes are filled in list order, and a later one covers an
    // earlier one.
    TReadResult Draw(TTarget, TWinID WinID, IMapCanvas& MapCanvas) override
    {
        // The cast below is unchecked: it relies on the paint manager in Map handing out a
        // TDrawingReportMgr, as the fixture's real TPaintMgr does.
        const auto report = Map->GetPaint()->GetDrawingReport();
        *FLog << QStringLiteral("draw %1 window %2 report %3")
                     .arg(LayerTypeCodes[FType])
                     .arg(WinID)
                     .arg(std::static_pointer_cast<TDrawingReportMgr>(report)->Rows().size());
        // Null for a canvas that does not track objects; the shapes are then filled without the
        // ObjectBegin and ObjectEnd pair around each one.
        auto* window = dynamic_cast<IMapCanvasWindow*>(&MapCanvas);
        for (const TShape& s : Shapes) {
            if (window)
                window->ObjectBegin(FType, s.Table, TGrfIdt::Make(1, 1, 0, s.Number), s.Ring[0]);
            MapCanvas.Brush()->AssignSolid(s.Color);
            MapCanvas.FillPolygons(TLines{s.Ring});
            if (window)
                window->ObjectEnd();
        }
        // Runs after the last shape but before Draw returns, so a test can step in while the
        // painting is still under way.
        if (OnDraw)
            OnDraw();
        return lrOK;
    }
    // Puts the current process title into the log entry, which shows under which process the
    // selection was drawn. Selection shapes are only filled and never announced as objects.
    void DrawSelect(TWinID WinID, IMapCanvas& MapCanvas) override
    {
        *FLog << QStringLiteral("select window %1 in %2").arg(WinID).arg(Map->GetProcessControl()->GetTitle());
        if (OnDrawSelect)
            OnDrawSelect();
        for (const TShape& s : SelectShapes) {
            MapCanvas.Brush()->AssignSolid(s.Color);
            MapCanvas.FillPolygons(TLines{s.Ring});
        }
    }

    QList<TShape> Shapes;
    QList<TShape> SelectShapes;
    bool Ident = true;
    bool ActiveFile = false;
    // Set independently of SelectShapes: a test that wants the window to see a selection has to
    // set this count as well as the shapes.
    int Selected = 0;
    std::function<void()> OnDraw;
    // Runs inside DrawSelect before the selection is drawn.
    std::function<void()> OnDrawSelect;

private:
    TLayerType FType;
    QStringList* FLog;
};

class TShapeLayerMgr : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override
    {
        // Uses find and not operator[], which would insert an empty entry for a layer that was
        // merely asked about.
        const auto it = Layers.find(Layer);
        return it == Layers.end() ? nullptr : it->second;
    }
    std::shared_ptr<ILayerGRF> GetGrf() override
    {
        const auto it = Layers.find(ltGrf);
        return it == Layers.end() ? nullptr : it->second;
    }
    TLayerArray GetDrawOrder(TWinID) override { return Order; }

    std::map<TLayerType, std::shared_ptr<TShapeLayer>> Layers;
    // Kept beside the map because the map sorts by layer type, while drawing must follow the order
    // chosen by the test.
    TLayerArray Order;
};

// The process control telling its steps.
class TToldProcess : public TProcessControlMgr
{
public:
    explicit TToldProcess(QStringList* Log) : TProcessControlMgr([] { return int64_t(1); }), FLog(Log) {}
    // Like the other two overrides, logs first and then calls the base, so the entry precedes
    // anything the base step sets off.
    void Start(const QString& Title) override
    {
        *FLog << QStringLiteral("start ") + Title;
        TProcessControlMgr::Start(Title);
    }
    void StartLayer(const QString& Name) override
    {
        *FLog << QStringLiteral("step ") + Name;
        TProcessControlMgr::StartLayer(Name);
    }
    void Stop() override
    {
        *FLog << QStringLiteral("stop");
        TProcessControlMgr::Stop();
    }

private:
    QStringList* FLog;
};

struct TPointerCall
{
    QString Kind;
    TMapCoordF P;
    // Stays NoButton for moves, which carry no button.
    Qt::MouseButton Button = Qt::NoButton;
    TShiftState Shift;
};

class TRecordingOmd : public IMapOMD
{
public:
    explicit TRecordingOmd(QStringList* Log) : FLog(Log) {}
    void RefreshCfg() override {}
    bool GetTrim() override { return Trim; }
    TSensitivity Sensitivity() override { return Sense; }
    TOperatingModeTypes RunningModes() override { return Running; }
    QString Hint() override { return QStringLiteral("Vyber bod"); }
    bool GetGestureUse(int) override { return Gestures; }
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>&, const TMapCoordF& RP, TShiftState Shift) override
    {
        // Throws before the call is recorded, so a failed move leaves no entry in Calls.
        if (ThrowOnMove)
            throw EMsg(QStringLiteral("mód selhal"));
        Calls.append({QStringLiteral("move"), RP, Qt::NoButton, Shift});
    }
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>&, const TMapCoordF& RP, Qt::MouseButton Button,
                            TShiftState Shift) override
    {
        Calls.append({QStringLiteral("down"), RP, Button, Shift});
    }
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>&, const TMapCoordF& RP, Qt::MouseButton Button,
                          TShiftState Shift) override
    {
        Calls.append({QStringLiteral("up"), RP, Button, Shift});
    }
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>&, const TMapCoordF& RP, Qt::MouseButton Button,
                             TShiftState Shift) override
    {
        Calls.append({QStringLiteral("click"), RP, Button, Shift});
    }
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>&, const TMapCoordF& RP, Qt::MouseButton Button,
                                TShiftState Shift) override
    {
        Calls.append({QStringLiteral("dblclick"), RP, Button, Shift});
    }
    // Goes to the shared log and not to Calls, because what matters is its place among the layer
    // and selection entries.
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas&) override
    {
        *FLog << QStringLiteral("modes window %1").arg(MapWin->GetWinID());
    }
    // Reduces the recorded calls to their kinds in order of arrival, so a whole gesture can be
    // compared with one list such as move, down, up, click.
    QStringList Kinds() const
    {
        QStringList r;
        for (const TPointerCall& c : Calls)
            r << c.Kind;
        return r;
    }

    bool Trim = true;
    bool Gestures = true;
    bool ThrowOnMove = false;
    TSensitivity Sense = isNormal;
    TOperatingModeTypes Running;
    QList<TPointerCall> Calls;

private:
    QStringList* FLog;
};

class TToldSnap : public ISnapMgr
{
public:
    explicit TToldSnap(QStringList* Log) : FLog(Log) {}
    void OutlineClear(TWinID WinId) override { *FLog << QStringLiteral("outline clear %1").arg(WinId); }

private:
    QStringList* FLog;
};

// Answers from public fields, so a test can change the zoom range or the memory settings between
// two actions of the window; the view range stays at its default.
class TViewControlDouble : public IViewControlMgr
{
public:
    TMapScaleRange GetZoomScaleRange() override { return ZoomRange; }
    TMapScaleRange GetViewScaleRange() override { return {}; }
    int32_t GetMemorySteps() override { return Steps; }
    bool GetMemoryPictures() override { return Pictures; }
    TMapScaleRange ZoomRange;
    int Steps = 5;
    bool Pictures = false;
};

class TSoundDouble : public ISoundMgr
{
public:
    void Beep(TBeepType BT) override { Beeps.append(BT); }
    QList<TBeepType> Beeps;
};

class TCfgMgrDouble : public ICfgMgr
{
public:
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
    // One storage for the life of the double: what is written through GetDyn can be read back by a
    // later call or by the test.
    std::shared_ptr<TMapCfgStorage> Dyn = TMapCfgStorage::Create();
};

class TGuiWithForm : public TGuiDouble
{
public:
    // Hands out the address of a member, so the pointer is valid only while this double lives and
    // must not be deleted.
    IMapMainForm* GetMainForm() override { return &Form; }
    TStatusForm Form;
};

// Opaque colours in the 0xAARRGGBB layout of QRgb, so they compare directly with what Shown
// returns.
inline constexpr uint32_t White = 0xFFFFFFFF;
inline constexpr uint32_t Red = 0xFFFF0000;
inline constexpr uint32_t Blue = 0xFF0000FF;
inline constexpr uint32_t Green = 0xFF00FF00;
inline const TMapCoordF Home{-740000, -1045000};

// Works on the shared Map and AppState, so two fixtures must not be alive at the same time. Member
// order matters too: members are built from top to bottom and destroyed in reverse.
struct TMapWindowFixture
{
    TOverlayRegistry Registry;
    // Declared ahead of the doubles that are given its address.
    QStringList Log;
    std::shared_ptr<TGuiWithForm> Gui = std::make_shared<TGuiWithForm>();
    std::shared_ptr<TShapeLayerMgr> Layers = std::make_shared<TShapeLayerMgr>();
    std::shared_ptr<TToldProcess> Process = std::make_shared<TToldProcess>(&Log);
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    std::shared_ptr<TRecordingOmd> Omd = std::make_shared<TRecordingOmd>(&Log);
    std::shared_ptr<TToldSnap> Snap = std::make_shared<TToldSnap>(&Log);
    std::shared_ptr<TViewControlDouble> View = std::make_shared<TViewControlDouble>();
    std::shared_ptr<TSoundDouble> Sound = std::make_shared<TSoundDouble>();
    std::shared_ptr<TCfgMgrDouble> CfgMgr = std::make_shared<TCfgMgrDouble>();
    std::shared_ptr<karbo::test::TAscDouble> Asc = std::make_shared<karbo::test::TAscDouble>();
    // Stays null until the constructor body has filled the registry, because the window is to find
    // its services there.
    std::unique_ptr<TMapWindow> Window;

    explicit TMapWindowFixture(TWinID WinID = 0, float Rotation = 0, QSize Size = {400, 300})
    {
        // Clears whatever application state an earlier test left in the global.
        AppState = 0;
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Map->SetProcessControl(Process);
        Map->SetPaint(Paint);
        Map->SetOMD(Omd);
        Map->SetSnap(Snap);
        Map->SetViewControl(View);
        Map->SetSound(Sound);
        Map->SetCfg(CfgMgr);
        Map->SetAsc(Asc);
        // Gives every pixel that no shape covers a known colour to compare with.
        Paint->SetBackgroundColor(White);
        Window = std::make_unique<TMapWindow>(nullptr, WinID);
        // The raster gets its size before the configuration is loaded, so the view is set up for
        // the final window.
        Window->resize(Size);
        Window->show();
        auto cfg = TMapCfgStorage::Create();
        // The keys sit under the window's own section, so the same code serves any WinID. The
        // storage is local to the constructor and separate from the one in CfgMgr.
        cfg->WriteMapCoord(Window->Section(), QStringLiteral("Proj\\Center"), Home);
        cfg->WriteFloat(Window->Section(), QStringLiteral("Proj\\Scale"), 1000);
        cfg->WriteFloat(Window->Section(), QStringLiteral("Proj\\Rotation"), Rotation);
        Window->LoadConfiguration(cfg, true);
        // Drops the entries made by showing the window and loading the view, so a test's log
        // starts with its own first action. Only Log is cleared, not Omd->Calls or Sound->Beeps.
        Log.clear();
    }
    ~TMapWindowFixture()
    {
        // The window is destroyed here, while the services are still registered and the
        // application state is set, and not later with the members. The state then returns to 0
        // for the next fixture.
        AppState = 0;
        SetAppState(1); // the window of a test is not closed by its user
        Window.reset();
        AppState = 0;
    }
    // Creates the layer on first use and adds it to the drawing order only then, so repeated calls
    // neither replace it nor draw it twice. Asking for layer A and then B draws B over A.
    TShapeLayer& Layer(TLayerType Type)
    {
        auto& l = Layers->Layers[Type];
        if (!l) {
            l = std::make_shared<TShapeLayer>(Type, &Log);
            Layers->Order.push_back(Type);
        }
        return *l;
    }
    // Uses the projection at the moment of the call. The point is then fixed to the map: after a
    // pan or zoom it appears at another pixel, which Pixel can tell.
    TMapCoordF At(double U, double V) const
    {
        return Window->GetProjection()->TransformWF2R(TPointF{float(U), float(V)});
    }
    TPointF Pixel(const TMapCoordF& P) const { return Window->GetProjection()->TransformR2WF(P); }
    // The rectangle of pixels (U0, V0)-(U1, V1) of the current view, on the map.
    TShape Rect(TLayerType Layer, const QString& Table, int Number, double U0, double V0, double U1, double V1,
                uint32_t Color) const
    {
        // Each corner is converted separately, so in a rotated view the ring is turned on the map
        // and still covers the same pixels. The first corner is repeated to close the ring: (10,
        // 20)-(50, 40) gives (10, 20), (50, 20), (50, 40), (10, 40), (10, 20).
        return {Layer, Table, Number, {At(U0, V0), At(U1, V0), At(U1, V1), At(U0, V1), At(U0, V0)}, Color};
    }
    void Add(const TShape& Shape) { Layer(Shape.Layer).Shapes << Shape; }
    // Asks the window for a bitmap on every call, so it reflects the state at that moment; U
    // counts across and V down.
    uint32_t Shown(int U, int V) const { return Window->CreateCachedBitmap().pixel(U, V); }
};

} // namespace karbo::test
