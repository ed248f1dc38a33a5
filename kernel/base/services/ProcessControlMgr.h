#pragma once
// Control of the one tracked long process.

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// Called at every display update of a running process with the abort
// request, which it may set.
using TOnProcessUpdate = std::function<void(bool& Abort)>;

// Control of one tracked long process at a time (drawing, identification):
// its title, the layer being processed with its count of objects, the time
// each layer took and the user's abort request. Its owner calls Start, then
// per layer StartLayer and Increment, testing Aborted between layers, and
// Stop at the end whatever happened; a nested user starts and stops a
// process only when none runs. The bodies here are those of a registry
// without process control: nothing runs, nothing is aborted.
class IProcessControlMgr
{
public:
    virtual ~IProcessControlMgr() = default;
    // A process runs and the user asked to abort it.
    virtual bool Aborted() { return false; }
    virtual QString GetActiveLayerName() { return QString(); }
    virtual int32_t GetLayerCount() { return 0; }
    // The sums over the finished layers of the last process.
    virtual int32_t GetTotalCount() { return 0; }
    virtual double GetTotalTime() { return 0; }
    virtual bool GetRunning() { return false; }
    // The request of the user to stop the running process.
    virtual bool GetAbort() { return false; }
    virtual void SetAbort(bool Value) { (void)Value; }
    virtual TOnProcessUpdate GetOnUpdate() { return {}; }
    virtual void SetOnUpdate(const TOnProcessUpdate& Value) { (void)Value; }
    virtual QString GetTitle() { return QString(); }
    virtual void Start(const QString& Title) { (void)Title; }
    // Outside a process StartLayer and Increment do nothing.
    virtual void StartLayer(const QString& LayerName) { (void)LayerName; }
    virtual void Increment(int32_t Step) { (void)Step; }
    virtual void Stop() {}
    // Shows the times of the last process per layer.
    virtual void Info() {}
};
using IProcessControlMgrPtr = std::shared_ptr<IProcessControlMgr>;
