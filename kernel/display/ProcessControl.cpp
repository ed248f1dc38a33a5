#include "kernel/display/ProcessControl.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/forms/HtmlReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <ctime>

namespace {

constexpr int64_t NanosPerSecond = 1000000000;
// The display is brought up to date at most this often.
constexpr int64_t UpdateInterval = NanosPerSecond / 10;

int64_t MonotonicNanos()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    // Never 0, which marks "no layer open".
    return timer.nsecsElapsed() + 1;
}

// The monotonic clock to a tick of the system's timer (a few milliseconds),
// read at a fraction of the cost of the exact one: enough to space the
// display's updates, which are asked for with every object drawn.
int64_t CoarseNanos()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return int64_t(t.tv_sec) * NanosPerSecond + t.tv_nsec + 1;
}

QString Html(int Decimals, double Value)
{
    return FloatToStrGrouped(Decimals, false, Value).replace(QLatin1Char(' '), QStringLiteral("&nbsp"));
}

} // namespace

TProcessControlMgr::TProcessControlMgr(TClock Clock)
    : FClock(Clock ? Clock : TClock(&MonotonicNanos)), FUpdateClock(Clock ? std::move(Clock) : TClock(&CoarseNanos))
{
}

int32_t TProcessControlMgr::GetTotalCount()
{
    int32_t total = 0;
    for (const TProcessLayerRec& l : FLayers)
        total += l.Count;
    return total;
}

double TProcessControlMgr::GetTotalTime()
{
    double total = 0;
    for (const TProcessLayerRec& l : FLayers)
        total += l.Time;
    return total;
}

void TProcessControlMgr::Start(const QString& Title)
{
    SetAppState(asProcess);
    Screen::SetCursor(crHourGlass);
    FRunning = true;
    FAbort = false;
    FTitle = Title;
    FLayers.clear();
    FLayerName.clear();
    FLayerCount = 0;
    FLayerStartTime = 0;
}

void TProcessControlMgr::CloseLayer()
{
    if (FLayerStartTime != 0)
        FLayers.append({FLayerName, FLayerCount, double(FClock() - FLayerStartTime) / NanosPerSecond});
    FLayerName.clear();
    FLayerCount = 0;
    FLayerStartTime = 0;
}

void TProcessControlMgr::StartLayer(const QString& LayerName)
{
    if (!FRunning)
        return;
    CloseLayer();
    FLayerName = LayerName;
    FLayerCount = 0;
    UpdateDisplay();
    // Read after the update, so that the update is not counted in the layer's time.
    FLayerStartTime = FClock();
}

void TProcessControlMgr::Increment(int32_t Step)
{
    if (!FRunning)
        return;
    FLayerCount += Step;
    UpdateDisplay();
}

void TProcessControlMgr::Stop()
{
    CloseLayer();
    FRunning = false;
    ResetAppState(asProcess);
    Screen::SetCursor(crDefault);
    // The end is shown without running the events that wait: the process is
    // no longer marked as running, so a close or a logout among them would be
    // let through and take away the window whose drawing still returns
    // through this call. They run as soon as the caller is back in the loop.
    ShowDisplay();
    FLastUpdate = FUpdateClock();
    FUpdated = true;
}

void TProcessControlMgr::ShowDisplay()
{
    if (FOnUpdate)
        FOnUpdate(FAbort);
    if (OnRefreshWindow)
        OnRefreshWindow();
}

void TProcessControlMgr::UpdateDisplay()
{
    if (FUpdated && FUpdateClock() - FLastUpdate < UpdateInterval)
        return;
    ShowDisplay();
    // The progress window's commands ("Přerušit") run here during a process.
    QCoreApplication::processEvents();
    // Counted from the end of this update, however long it took.
    FLastUpdate = FUpdateClock();
    FUpdated = true;
}

void TProcessControlMgr::FillInfo(THtmlReport& Report) const
{
    Report.Add(QStringLiteral("<h1>") + FTitle + QStringLiteral("</h1>"));
    Report.Add(QStringLiteral("<table align=\"center\">"));
    Report.Add(QStringLiteral("<tr><th>Vrstva</th><th>počet objektů</th><th>čas [sec]</th></tr>"));
    int32_t count = 0;
    double time = 0;
    for (const TProcessLayerRec& l : FLayers) {
        count += l.Count;
        time += l.Time;
        if (l.Count > 0 || l.Time > 0.0005)
            Report.Add(QStringLiteral("<tr><td>") + l.Name + QStringLiteral("</td><td align=\"right\">") +
                       Html(0, l.Count) + QStringLiteral("</td><td align=\"right\">") + Html(3, l.Time) +
                       QStringLiteral("</td></tr>"));
    }
    Report.Add(QStringLiteral("<tr><th align=\"left\">Celkem</th><th align=\"right\">") + Html(0, count) +
               QStringLiteral("</th><th align=\"right\">") + Html(3, time) + QStringLiteral("</th></tr>"));
    Report.Add(QStringLiteral("</table>"));
    if (FAbort)
        Report.Add(QStringLiteral("<p><b>Přerušeno uživatelem!</b></p>"));
}

void TProcessControlMgr::Info()
{
    THtmlReport report(QStringLiteral("Časový průběh"));
    FillInfo(report);
    report.Show();
}
