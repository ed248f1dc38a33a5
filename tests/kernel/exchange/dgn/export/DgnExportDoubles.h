#pragma once
// What the design-file export tests stand in with: a run stopped as the
// user's stop button stops it, a writer whose file refuses every write after
// a budget of bytes, an earlier file of the destination's name, and the map
// windows of the program (their numbers and scales).
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/display/MapProjection.h"
#include "kernel/exchange/dgn/export/ExportDGNController.h"
#include "kernel/forms/cfg/Progress.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace dgnexportdoubles {

// Stops the run once Limit objects went.
class TStoppedController : public TExportDGNController
{
public:
    using TExportDGNController::TExportDGNController;
    int Limit = 0;
    int Seen = 0;

protected:
    void SaveObjectCallBack(const IGrfObjectPtr& GrfObj) override
    {
        TExportDGNController::SaveObjectCallBack(GrfObj);
        if (++Seen == Limit)
            ProgressInterrupt();
    }
};

// Refuses every write to the file after Budget bytes.
class TBudgetWriter : public tDgnWriter
{
public:
    using tDgnWriter::tDgnWriter;
    int64_t Budget = 0;

protected:
    int64_t DeviceWrite(const char* Data, int64_t Size) override
    {
        if (Budget < Size)
            return -1;
        Budget -= Size;
        return tDgnWriter::DeviceWrite(Data, Size);
    }
};

// A file of Path holding "earlier".
inline void WriteEarlier(const QString& Path)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("earlier");
}

class TWindow : public IMapWindow
{
public:
    explicit TWindow(TWinID Id = 0, double Scale = 1000) : FId(Id)
    {
        View->SetProjection(96, TMapCoordF(743000, 1043000), Scale, 0);
    }
    std::shared_ptr<TMapProjection> View = std::make_shared<TMapProjection>(100, 100);
    TWinID GetWinID() const override { return FId; }
    IMapProjectionPtr GetProjection() const override { return View; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}

private:
    TWinID FId;
};

class TWindows : public IMapWindows
{
public:
    QMap<int, IMapWindowPtr> Open{{0, std::make_shared<TWindow>()}};
    int ActiveId = 0;
    int Count() const override { return int(Open.size()); }
    IMapWindowPtr GetWindow(TWinID WinID) const override { return Open.value(int(WinID)); }
    IMapWindowPtr GetActiveWindow() const override { return Open.value(ActiveId); }
    void RedrawModes() override {}
};

class TGui : public IMapGUI
{
public:
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
};

} // namespace dgnexportdoubles
