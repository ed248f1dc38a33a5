#pragma once
// The street-network layer logged in over the small network of
// StreetNetWorld.h, created by the real layer manager, with its
// configuration loaded from a real store and a map window that the test
// makes active. Tests add their own records before LogIn, which attaches
// the tables.
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "support/StreetNetWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace stnlayertest {

using karbo::test::TStreetNetWorld;

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// A map window that only tells its number.
class TNumberedWindow : public IMapWindow
{
public:
    explicit TNumberedWindow(TWinID Id) : FId(Id) {}
    TWinID GetWinID() const override { return FId; }
    IMapProjectionPtr GetProjection() const override { return nullptr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}

private:
    TWinID FId;
};

class TActiveWindows : public IMapWindows
{
public:
    IMapWindowPtr GetWindow(TWinID WinID) const override
    {
        return Active && Active->GetWinID() == WinID ? Active : nullptr;
    }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    IMapWindowPtr Active;
};

class TWindowsGui : public IMapGUI
{
public:
    void RefreshCfg() override {}
    IMapWindowsPtr GetMapWindows() override { return Windows; }
    std::shared_ptr<TActiveWindows> Windows = std::make_shared<TActiveWindows>();
};

// The street-network layer that the manager creates and activates at login.
inline std::shared_ptr<TLayerStn> CreateStnLayer(TLayerMgr& Layers)
{
    TLayerSet layers;
    layers.Include(ltStn);
    Layers.CreateLayers(layers, nullptr);
    Layers.InitLayers();
    return std::dynamic_pointer_cast<TLayerStn>(Layers.GetStn());
}

class StnLayerTest : public testing::Test
{
protected:
    static inline const QString Section = QStringLiteral("Layers\\STN");
    static inline const QString LapSection = QStringLiteral("Layers\\STN\\Streetlap");
    static inline const QString CrossingSection = QStringLiteral("Layers\\STN\\Crossing");

    void SetUp() override
    {
        ASSERT_TRUE(Net.Start());
        RegisterLayerStnClass();
        Layers = std::make_shared<TLayerMgr>();
        Map->SetLayers(Layers);
        Map->SetGUI(Gui);
        ASSERT_TRUE(Net.WriteNetwork());
    }
    void TearDown() override
    {
        if (Layers)
            Layers->FreeLayers();
        Layers.reset();
        if (Map)
            Map->SetGUI(nullptr);
        RegisterLayerClass(ltStn, nullptr);
    }

    // The layer the manager creates and activates at login, its
    // configuration loaded from Store.
    std::shared_ptr<TLayerStn> LogIn()
    {
        const std::shared_ptr<TLayerStn> stn = CreateStnLayer(*Layers);
        if (stn)
            Cfg()->LoadConfiguration(Store, Section);
        return stn;
    }
    std::shared_ptr<TLayerStnCfg> Cfg() const
    {
        const auto stn = std::dynamic_pointer_cast<TLayerStn>(Layers->GetStn());
        return stn ? std::dynamic_pointer_cast<TLayerStnCfg>(stn->GetCfg()) : nullptr;
    }
    // Makes window Id the active map window; no window when Id is negative.
    void ActivateWindow(int Id)
    {
        Gui->Windows->Active = Id < 0 ? nullptr : std::make_shared<TNumberedWindow>(TWinID(Id));
    }

    TStreetNetWorld Net;
    std::shared_ptr<TLayerMgr> Layers;
    std::shared_ptr<TWindowsGui> Gui = std::make_shared<TWindowsGui>();
    IMapCfgStoragePtr Store = TMapCfgStorage::Create();
};

// The layer logged in over the network and the records AddNetwork adds.
class StnLoggedIn : public StnLayerTest
{
protected:
    void SetUp() override
    {
        StnLayerTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AddNetwork());
        Stn = LogIn();
        ASSERT_TRUE(Stn);
    }
    virtual bool AddNetwork() { return true; }

    std::shared_ptr<TLayerStn> Stn;
};

// Every case of a table prints as its name.
template <class TCase>
    requires requires(const TCase& c) { std::string(c.Name); }
void PrintTo(const TCase& C, std::ostream* os)
{
    *os << C.Name;
}

template <class TCase>
std::string CaseName(const testing::TestParamInfo<TCase>& Info)
{
    return Info.param.Name;
}

} // namespace stnlayertest
