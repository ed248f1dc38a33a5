/*
 * Logs each problem as an error, then passes it to one process-wide sink, which a scope object
 * replaces and its destructor puts back, so scopes must nest.
 */
#include "kernel/display/DrawingProblems.h"

#include "kernel/base/Log.h"

namespace {
std::function<void(const QString&)>& Sink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

void ReportDrawingProblem(const QString& Text)
{
    WriteLogLine(mtErr, Text);
    if (Sink())
        Sink()(Text);
}

TDrawingProblemScope::TDrawingProblemScope(std::function<void(const QString&)> Sink_)
    : FSaved(std::exchange(Sink(), std::move(Sink_)))
{
}

TDrawingProblemScope::~TDrawingProblemScope() { Sink() = std::move(FSaved); }
