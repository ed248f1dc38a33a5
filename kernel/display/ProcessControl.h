#pragma once
// The process control: one tracked long process at a time (drawing the
// layers of a map window, identifying objects). While it runs the
// application-state flag 2 is set, which disables the commands of tool bars
// and action modules, the screen shows the hourglass, and at most every
// 0.1 s the display is brought up to date: the owner's update handler, the
// progress window, and the pending events of the application (so that the
// window's "Přerušit" can run). The times per layer are kept after the
// process so that Info can report them. Main thread only.
#include "kernel/base/MapServices.h"

#include <QList>
#include <functional>

class THtmlReport;

// A finished layer of the process: its caption, its objects and seconds.
struct TProcessLayerRec
{
    QString Name;
    int32_t Count = 0;
    double Time = 0;
};

class TProcessControlMgr : public IProcessControlMgr
{
public:
    // Nanoseconds of a monotonic clock; tests pin it.
    using TClock = std::function<int64_t()>;
    // Clock empty: the machine's monotonic clock.
    explicit TProcessControlMgr(TClock Clock = {});

    bool Aborted() override { return FRunning && FAbort; }
    QString GetActiveLayerName() override { return FLayerName; }
    int32_t GetLayerCount() override { return FLayerCount; }
    int32_t GetTotalCount() override;
    double GetTotalTime() override;
    bool GetRunning() override { return FRunning; }
    bool GetAbort() override { return FAbort; }
    void SetAbort(bool Value) override { FAbort = Value; }
    TOnProcessUpdate GetOnUpdate() override { return FOnUpdate; }
    void SetOnUpdate(const TOnProcessUpdate& Value) override { FOnUpdate = Value; }
    QString GetTitle() override { return FTitle; }
    void Start(const QString& Title) override;
    void StartLayer(const QString& LayerName) override;
    void Increment(int32_t Step) override;
    void Stop() override;
    // The report "Časový průběh" of the last process.
    void Info() override;

    const QList<TProcessLayerRec>& Layers() const { return FLayers; }
    // Writes the report's body: the title, the table of the layers that
    // counted objects or took more than 0.0005 s, the totals, and whether
    // the user aborted.
    void FillInfo(THtmlReport& Report) const;

    // Brings the progress window up to date at every display update; the
    // window installs it and removes it (empty) when it goes.
    std::function<void()> OnRefreshWindow;

private:
    // Appends the current layer, when one is open, and clears it.
    void CloseLayer();
    // Nothing within 0.1 s of the last update; lets the waiting events run.
    void UpdateDisplay();
    // Calls the update handler and the progress window's refresh.
    void ShowDisplay();

    TClock FClock;
    // The clock that spaces the display's updates: the machine's coarse
    // one, or the clock given.
    TClock FUpdateClock;
    QString FTitle;
    QList<TProcessLayerRec> FLayers;
    QString FLayerName;
    int32_t FLayerCount = 0;
    int64_t FLayerStartTime = 0; // 0: no layer open
    bool FAbort = false;
    bool FRunning = false;
    TOnProcessUpdate FOnUpdate;
    // When the display was last brought up to date; none yet at first.
    int64_t FLastUpdate = 0;
    bool FUpdated = false;
};
