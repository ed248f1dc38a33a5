#pragma once
// What the drawing reads of the area and map-base layers do around each
// pile element of their own: on a map window's canvas the element is
// bracketed by ObjectBegin and ObjectEnd (on every path), so that the window
// maps drawn pixels back to objects; the elements of each level and kind are
// counted into the process control after it, and its abort stops the read
// and is kept, so that the read can answer lrAborted. Their identification
// takes the object of each element found the same way and counts it alike.
//
// Main thread only; one count serves one ReadRect.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/objects/PilePoint.h"

#include <QScopeGuard>

class TPileDrawCount
{
public:
    explicit TPileDrawCount(IMapCanvas& MC) : FWindow(dynamic_cast<IMapCanvasWindow*>(&MC)) {}

    // The canvas as a map window's; null on another canvas.
    IMapCanvasWindow* Window() const { return FWindow; }
    bool Aborted() const { return FAborted; }

    void BeginLevel() { FCount = 0; }

    // Counts one element and opens its bracket; the bracket closes when the
    // answer goes.
    [[nodiscard]] auto Element(TLayerType Layer, const QString& Table, const TGrfIdt& Idt, const TMapCoordF& Origin)
    {
        ++FCount;
        IMapCanvasWindow* window = FWindow;
        if (window)
            window->ObjectBegin(Layer, Table, Idt, Origin);
        return qScopeGuard([window] {
            if (window)
                window->ObjectEnd();
        });
    }

    void AfterLevel(bool& Stop)
    {
        const IProcessControlMgrPtr control = Map ? Map->GetProcessControl() : nullptr;
        if (!control)
            return;
        control->Increment(FCount);
        if (control->Aborted()) {
            Stop = true;
            FAborted = true;
        }
    }

    // The object of an element found under a click: a point (Point) as its
    // group where the canvas has a projection, otherwise the element's
    // graphic object; null when it gives none.
    static IMapObjectPtr IdentObject(IMapCanvas& MC, const IPileElementPtr& E, bool Point)
    {
        IMapObjectPtr object;
        const IMapProjectionPtr projection = MC.Projection();
        if (Point && projection)
            if (const auto* point = dynamic_cast<const IPilePoint*>(E.get()))
                object = point->AsGrfGroup(*projection);
        if (!object)
            object = E->AsGrfObject();
        return object;
    }

    // Counts one element of an identification; the process control's abort
    // interrupts it.
    static void IdentCounted()
    {
        if (const IProcessControlMgrPtr control = Map ? Map->GetProcessControl() : nullptr) {
            control->Increment(1);
            if (control->Aborted())
                ProgressInterrupt();
        }
    }

private:
    IMapCanvasWindow* FWindow;
    int32_t FCount = 0;
    bool FAborted = false;
};
