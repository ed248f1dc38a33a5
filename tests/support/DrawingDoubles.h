// A classic guard rather than #pragma once, as in TestSupport.h: test
// headers of several folders include this one.
#ifndef KARBO_TESTS_SUPPORT_DRAWINGDOUBLES_H
#define KARBO_TESTS_SUPPORT_DRAWINGDOUBLES_H
// The services a layer's drawing reports to, as the drawing tests read them:
// a paint service with a real drawing report, and a process control that
// counts the steps and stops the drawing after a given number of them.
// Header only: the including test binary links the display library.
#include "kernel/base/services/PaintMgr.h"
#include "kernel/base/services/ProcessControlMgr.h"
#include "kernel/display/DrawingReport.h"

#include <memory>

namespace karbo::test {

class TReportingPaint : public IPaintMgr
{
public:
    std::shared_ptr<TDrawingReportMgr> Report = std::make_shared<TDrawingReportMgr>();
    std::shared_ptr<IDrawingReportMgr> GetDrawingReport() const override { return Report; }
};

class TCountingProcess : public IProcessControlMgr
{
public:
    void Increment(int32_t Step) override
    {
        Steps += Step;
        ++Calls;
    }
    // Aborted once AbortAfter steps were counted; never when it is negative.
    bool Aborted() override { return AbortAfter >= 0 && Calls >= AbortAfter; }
    int Steps = 0;
    int Calls = 0;
    int AbortAfter = -1;
};

} // namespace karbo::test

#endif // KARBO_TESTS_SUPPORT_DRAWINGDOUBLES_H
