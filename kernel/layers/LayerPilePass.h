#pragma once
// What a network layer's pass over its pile does around its own preparation
// of each element: on a map window's canvas each element is bracketed by
// ObjectBegin and ObjectEnd (on every path), so that the window maps drawn
// pixels back to objects; the elements of each level and kind are counted
// into the process control, whose abort stops the pass; and a failed read is
// reported in the window's drawing report.
//
// Main thread only; one pass serves one ReadRect.
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerReadReport.h"

#include <QScopeGuard>

class TLayerPilePass
{
public:
    TLayerPilePass(TLayerType Layer, QString Table, IMapCanvas& MC, TPileElementProc Proc)
        : FLayer(Layer), FTable(std::move(Table)), FWindow(dynamic_cast<IMapCanvasWindow*>(&MC)),
          FProc(std::move(Proc))
    {
    }

    void BeginLevel() { FCount = 0; }

    // Counts E and, unless Prepare (the layer's own preparation of the
    // canvas and the element) answers false, hands it to the pass's caller.
    template <class TPrepare>
    void Element(const IPileElementPtr& E, TPrepare&& Prepare)
    {
        ++FCount;
        IMapCanvasWindow* window = FWindow;
        if (window)
            window->ObjectBegin(FLayer, FTable, E->GetIdt(), E->GetOrigin());
        const auto end = qScopeGuard([window] {
            if (window)
                window->ObjectEnd();
        });
        if (!Prepare(*E))
            return;
        if (FProc)
            FProc(E);
    }

    void AfterLevel(bool& Abort)
    {
        const IProcessControlMgrPtr control = Map ? Map->GetProcessControl() : nullptr;
        if (!control)
            return;
        control->Increment(FCount);
        Abort = control->Aborted();
    }

    // Adds the pile's table name and its last error (what stood in the way
    // when there is no pile) to the drawing report.
    static void ReportError(const QString& Table, const IPileFile* Pile) { ReportLayerReadError(Table, Pile); }

private:
    TLayerType FLayer;
    QString FTable;
    // The canvas as a map window's, told where each element begins and ends.
    IMapCanvasWindow* FWindow;
    TPileElementProc FProc;
    int32_t FCount = 0;
};
