#pragma once
// Problems met while drawing (a hatch that could not be built, a scale bar
// in an unknown unit) never stop the drawing and never open a dialog: they
// go to the log and, while a map window's layers are drawn, to that window's
// drawing report, which shows them on the map. Main thread only.
#include <QSet>
#include <QString>
#include <functional>

// An error line in the log, and a line of the drawing report of the window
// being drawn, if any; a text already shown in the same scope is only
// logged.
void ReportDrawingProblem(const QString& Text);

// While it lives, the problems reported go to Sink as well (the scope
// before it comes back afterwards).
class TDrawingProblemScope
{
public:
    explicit TDrawingProblemScope(std::function<void(const QString&)> Sink);
    ~TDrawingProblemScope();
    TDrawingProblemScope(const TDrawingProblemScope&) = delete;
    TDrawingProblemScope& operator=(const TDrawingProblemScope&) = delete;

private:
    std::function<void(const QString&)> FSaved;
    QSet<QString> FSavedShown;
};
