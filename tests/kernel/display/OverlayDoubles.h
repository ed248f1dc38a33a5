/*
 * Records calls in public lists and counters that a test reads afterwards; nothing reaches a
 * screen. TOverlayRegistry swaps the thread's Map for a new registry holding a TGuiDouble, so code
 * that asks Map for its windows gets the same TMapWindowDouble objects the test placed, with their
 * redraw counters. The registry object must therefore live as long as the code that reads Map, and
 * its destructor puts the old one back. TRecordingCanvas is passed straight to the drawing code,
 * and TFedSource to a location manager, which receives positions through the handler it gave to
 * Start.
 */
#pragma once
// Doubles for the tests of the map overlays: a canvas that records what is
// drawn with the attributes it was drawn with, map windows that count their
// repaints, and a registry whose GUI serves those windows.
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/MapCanvas.h"
#include "kernel/display/LocationMgr.h"
#include "kernel/display/MapInterface.h"
#include "kernel/display/MapProjection.h"

#include <QList>
#include <QStringList>
#include <array>
#include <functional>
#include <stdexcept>

namespace karbo::test {

struct TDrawnString
{
    TMapCoordF Pos;
    float Rotation = 0;
    QString Text;
    TMCFontData Font;
};

struct TDrawnPoint
{
    TMapCoordF Pos;
    uint32_t Color = 0;
    TPointType Type = ptRect;
    TPointSize Size = ps1;
};

struct TDrawnLine
{
    TMapCoordF P1, P2;
    TMCPenData Pen;
};

// 400 x 300 pixels at 96 dpi, 1:1000, turned by Rotation about Center.
class TRecordingCanvas : public TMapCanvas
{
public:
    explicit TRecordingCanvas(float Rotation = 0, const TMapCoordF& Center = {0, 0}, int Width = 400,
                              int Height = 300, double Scale = 1000)
        : TMapCanvas(Width, Height)
    {
        Projection()->SetProjection(96, Center, Scale, Rotation);
    }
    using TMapCanvas::DrawLine;
    using TMapCanvas::FillPolygon;
    using TMapCanvas::FillPolygons;

    // The pen is stored by value at the time of the call, so changing the pen later does not alter
    // lines already recorded.
    void DrawLine(const TMapCoordF& P1, const TMapCoordF& P2) override { Lines.append({P1, P2, Pen()->Data()}); }
    void DrawLine(const TDynCoordFArray& Line) override
    {
        // A polyline of n points leaves n - 1 records: A, B, C gives A-B and B-C. With no point or
        // a single one the loop does not run and nothing is recorded.
        for (qsizetype i = 1; i < Line.size(); ++i)
            Lines.append({Line[i - 1], Line[i], Pen()->Data()});
    }
    void DrawPolygon(const TDynCoordFArray& Line) override { Outlines.append(Line); }
    // Rings are appended flat, so calls with 2 and 1 rings leave 3 entries and no mark of where
    // one call ended.
    void FillPolygons(const TLines& Rings) override { Fills += Rings; }
    // Outlined and filled circles share one list and the radius is dropped, so a test can check
    // where circles are but not their size or kind.
    void DrawCircle(const TMapCoordF& Origin, double) override { Circles.append(Origin); }
    void FillCircle(const TMapCoordF& Origin, double) override { Circles.append(Origin); }
    void DrawString(const TMapCoordF& Pos, float Rotation, float, float, const QString& Text) override
    {
        Strings.append({Pos, Rotation, Text, Font()->Data()});
    }
    void DrawPoint(const TMapCoordF& Pos, uint32_t Color, TPointType Type, TPointSize Size, int, int) override
    {
        Points.append({Pos, Color, Type, Size});
    }
    void DrawImage(const IPicturePtr&, const TMapCoordF&, const TMapCoordF&, const TMapCoordF&, uint32_t, float,
                   float, float, uint8_t) override
    {
    }
    void DrawImage(const IPicturePtr&, const TMapCoordF&) override {}

    // Images are not recorded, so a canvas that received nothing but images still counts as empty.
    bool Empty() const
    {
        return Lines.isEmpty() && Outlines.isEmpty() && Fills.isEmpty() && Circles.isEmpty() && Strings.isEmpty() &&
               Points.isEmpty();
    }
    QStringList Texts() const
    {
        QStringList r;
        for (const TDrawnString& s : Strings)
            r << s.Text;
        return r;
    }
    // Pixel of a map point in this canvas's view.
    TPointF Pixel(const TMapCoordF& P) const { return Projection()->TransformR2WF(P); }

    QList<TDrawnLine> Lines;
    TLines Outlines;
    TLines Fills;
    QList<TMapCoordF> Circles;
    QList<TDrawnString> Strings;
    QList<TDrawnPoint> Points;
};

class TMapWindowDouble : public IMapWindow
{
public:
    explicit TMapWindowDouble(TWinID WinID, int Width = 400, int Height = 300)
        : FWinID(WinID), FProjection(TMapProjection::Create(Width, Height))
    {
        // This centre differs from the recording canvas's default of 0, 0, so the same map point
        // falls on different pixels in the two unless the test gives the canvas this centre.
        FProjection->SetProjection(96, TMapCoordF(-740000, -1045000), 1000, 0);
    }
    TWinID GetWinID() const override { return FWinID; }
    IMapProjectionPtr GetProjection() const override { return FProjection; }
    void RedrawMap() override { ++MapRedraws; }
    void RedrawModes() override { ++ModeRedraws; }
    void Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom) override
    {
        Memories.append({Caption, IconIndex, Zoom});
    }

    struct TMemoryRec
    {
        QString Caption;
        int IconIndex;
        TWindowZoom Zoom;
    };
    int MapRedraws = 0;
    int ModeRedraws = 0;
    QList<TMemoryRec> Memories;

private:
    TWinID FWinID;
    IMapProjectionPtr FProjection;
};

class TMapWindowsDouble : public IMapWindows
{
public:
    // An id of 4 or more gives null instead of reading past the array, and so does a lower id with
    // no window placed.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID < 4 ? Windows[WinID] : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override
    {
        // One request adds 1 here and 1 in each placed window; empty slots are skipped.
        ++ModeRedraws;
        for (const auto& w : Windows)
            if (w)
                w->RedrawModes();
    }
    // WinID must be below 4, as the index is not checked. Placing again under the same id replaces
    // the earlier window, and Active is left for the test to set.
    std::shared_ptr<TMapWindowDouble> Place(TWinID WinID)
    {
        auto w = std::make_shared<TMapWindowDouble>(WinID);
        Windows[WinID] = w;
        return w;
    }

    void SetCursor(int16_t Cursor, bool Immediately) override
    {
        // Both lists grow together, so entry i of one belongs to entry i of the other.
        Cursors.append(Cursor);
        CursorsImmediately.append(Immediately);
    }

    std::array<std::shared_ptr<TMapWindowDouble>, 4> Windows;
    IMapWindowPtr Active;
    int ModeRedraws = 0;
    QList<int16_t> Cursors;
    QList<bool> CursorsImmediately;
};

class TGuiDouble : public IMapGUI
{
public:
    void RefreshCfg() override {}
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    int GUIKind() const override { return Kind; }
    void RefreshControls() override { ++ControlRefreshes; }
    std::shared_ptr<TMapWindowsDouble> Windows = std::make_shared<TMapWindowsDouble>();
    int Kind = 0;
    int ControlRefreshes = 0;
};

// A main window that keeps the status texts it is given and tells when its
// status bar is asked to show the state anew.
class TStatusForm : public IMapMainForm
{
public:
    QMainWindow* GetForm() override { return nullptr; }
    QWidget* Control() override { return nullptr; }
    void StatusMessage(const QString& Text) override { Status << Text; }
    void UpdateStatus() override
    {
        // Calling an empty std::function throws std::bad_function_call, so a form without a
        // callback must skip the call.
        if (OnUpdateStatus)
            OnUpdateStatus();
    }
    QStringList Status;
    std::function<void()> OnUpdateStatus;
};

// The thread's registry with a GUI of map-window doubles for the life of the
// object; the registry that was there before comes back afterwards.
class TOverlayRegistry
{
public:
    // The old registry is copied in the initialiser list, before the body overwrites Map. Nested
    // objects of this type must end in reverse order, or the wrong registry is left in Map.
    TOverlayRegistry() : FSaved(Map)
    {
        Map = TMapInterface::Create();
        Map->SetGUI(Gui);
    }
    ~TOverlayRegistry() { Map = FSaved; }
    // A copy would restore the saved registry a second time when it is destroyed.
    TOverlayRegistry(const TOverlayRegistry&) = delete;
    TOverlayRegistry& operator=(const TOverlayRegistry&) = delete;

    TMapWindowsDouble& Windows() { return *Gui->Windows; }

    std::shared_ptr<TGuiDouble> Gui = std::make_shared<TGuiDouble>();

private:
    IMapInterfacePtr FSaved;
};

// A sensor that the test feeds by hand.
class TFedSource : public ILocationSource
{
public:
    bool Start(const THandler& Handler) override
    {
        // Counted before the throw, so failed starts are included. After a throw the handler is
        // unchanged; with StartResult false it is still stored, and Feed delivers until Stop.
        ++Starts;
        if (ThrowOnStart)
            throw std::runtime_error("sensor failed");
        FHandler = Handler;
        return StartResult;
    }
    void Stop() override
    {
        ++Stops;
        FHandler = nullptr;
    }
    bool Running() const { return bool(FHandler); }
    void Feed(double Latitude, double Longitude)
    {
        // Positions fed before Start or after Stop are dropped.
        if (FHandler)
            FHandler(Latitude, Longitude);
    }

    int Starts = 0;
    int Stops = 0;
    bool StartResult = true;
    bool ThrowOnStart = false;

private:
    THandler FHandler;
};

} // namespace karbo::test
