/*
 * Gives each test a new configuration, an empty in-memory starting point for its keys and a
 * street-network layer whose answers the test can set. SetUp puts the registry into the global
 * Map, through which the layer double is reached. Tests fill the double through Stn() and the keys
 * through Store or WriteStyle, and then load. TearDown undoes both globals, Map and
 * PileAttrServices, so the next test does not inherit them.
 */
#pragma once
// The street-network configuration over a real configuration store and the
// real pile-attribute services; the street-network layer is a double with
// its code list of communication types, its palette and the presence of its
// object table and own labels.
#include "kernel/base/PileAttrIntf.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/PileAttrDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/layers/streets/cfg/LayerStnCfg.h"
#include "support/EmptyRegistry.h"

#include <gtest/gtest.h>

namespace stncfgtest {

inline QString u(const char* s) { return QString::fromUtf8(s); }

inline const QString Section = QStringLiteral("Layers\\STN");
inline const TWindowCheck All{true, true, true, true};
// Value-initialised, so all four windows are off.
inline const TWindowCheck None{};

class TStnDouble : public ILayerStn
{
public:
    TLayerType GetLayerType() override { return ltStn; }
    QStringList CommunicationTypeList() override { return Types; }
    bool ExistsObjFile() override { return ObjFile; }
    bool ExistsOwnLabels() override { return OwnLabels; }
    TPalette DrawPalette(const QString&) override { return Palette; }
    QStringList Types;
    bool ObjFile = true;
    bool OwnLabels = true;
    TPalette Palette;
};

class TStnLayers : public ILayerMgr
{
public:
    // Any layer other than the street network is reported as absent.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltStn ? Stn : nullptr; }
    std::shared_ptr<ILayerStn> GetStn() override { return Stn; }
    std::shared_ptr<TStnDouble> Stn = std::make_shared<TStnDouble>();
};

class TStnRegistry : public TEmptyRegistry
{
public:
    ILayerMgrPtr GetLayers() const override { return Layers; }
    std::shared_ptr<TStnLayers> Layers = std::make_shared<TStnLayers>();
};

// The width is taken in points; fields not set here keep the defaults of TPileAttr.
inline TPileAttr style(TMCDashStyle Style, double Width, TPaletteColor Color, TOpacity Opacity)
{
    TPileAttr a;
    a.LineStyle = Style;
    a.LineWidth = {Width, muPoint};
    a.LineColor = Color;
    a.LineOpacity = Opacity;
    return a;
}

class LayerStnCfgBase : public testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the installation below replaces it, so that TearDown can put it back.
        FSavedServices = PileAttrServices;
        InstallPileAttrServices();
        Registry = std::make_shared<TStnRegistry>();
        // The same object is held twice: Map serves the program's code, Registry keeps the
        // concrete type that Stn() needs.
        Map = Registry;
        Cfg = TLayerConfig::Create<TLayerStnCfg>();
        Store = TMapCfgStorage::Create();
    }
    void TearDown() override
    {
        Map.reset();
        PileAttrServices = FSavedServices;
    }
    TStnDouble& Stn() { return *Registry->Layers->Stn; }
    void WriteStyle(const QString& Sub, int Key, const TPileAttr& Attr)
    {
        // Key 5 is written as Style5, the name under which loading looks for it.
        PileAttrServices->WritePileAttrToCfg(Store, Section + Sub, QStringLiteral("Style") + QString::number(Key),
                                             Attr);
    }

    std::shared_ptr<TStnRegistry> Registry;
    TLayerStnCfgPtr Cfg;
    IMapCfgStoragePtr Store;

private:
    IPileAttrServicesPtr FSavedServices;
};

} // namespace stncfgtest
