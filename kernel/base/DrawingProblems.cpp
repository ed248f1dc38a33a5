#include "kernel/base/DrawingProblems.h"

#include "kernel/base/Log.h"

#include <QSet>

namespace {
struct TSink
{
    std::function<void(const QString&)> Show;
    // What this pass has shown: one object that fails on every redraw, or
    // many that fail alike, show their text once.
    QSet<QString> Shown;
};
TSink& Sink()
{
    static TSink sink;
    return sink;
}
} // namespace

void ReportDrawingProblem(const QString& Text)
{
    WriteLogLine(mtErr, Text);
    TSink& s = Sink();
    if (s.Show && !s.Shown.contains(Text)) {
        s.Shown.insert(Text);
        s.Show(Text);
    }
}

TDrawingProblemScope::TDrawingProblemScope(std::function<void(const QString&)> Sink_)
    : FSaved(std::exchange(Sink().Show, std::move(Sink_))), FSavedShown(std::exchange(Sink().Shown, {}))
{
}

TDrawingProblemScope::~TDrawingProblemScope()
{
    Sink().Show = std::move(FSaved);
    Sink().Shown = std::move(FSavedShown);
}
