#pragma once
// A parcel layer for the tests of its settings and its selection, which do
// not need the layer's own tables: this double answers what they ask of it
// (the pile and its levels, the palette, the parcel object file, the
// settings), reached through a layer manager that holds only it.
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/parcels/LayerParCfg.h"

#include <memory>

namespace par_layer_double {

class TParLayer : public ILayerPar
{
public:
    bool SelectSpecial(const QString&, QVariant&) override { return false; }
    QString SpecialDescription(const QString&, const QVariant&) override { return QString(); }
    TLayerType GetLayerType() override { return ltPar; }
    ILayerConfigPtr Cfg() override { return Config; }
    bool GetExistsPileFile() override { return PilePresent; }
    QList<uint16_t> ParLevels() override { return Levels; }
    TPalette DrawPalette(const QString&) override { return Palette; }
    IGrfFilePtr GetParObjFile() override { return ObjFile; }

    std::shared_ptr<TLayerParCfg> Config = TLayerParCfg::Create();
    bool PilePresent = false;
    QList<uint16_t> Levels;
    TPalette Palette;
    IGrfFilePtr ObjFile;
};

class TParLayers : public ILayerMgr
{
public:
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) override { return Layer == ltPar ? Par : nullptr; }
    std::shared_ptr<TParLayer> Par = std::make_shared<TParLayer>();
};

} // namespace par_layer_double
