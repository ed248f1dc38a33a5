#pragma once
// The parcel layer as the filter wizard and the company dialog reach it. The
// layer comes with its own subsystem; until then the layer manager holds none
// and every caller works without.
#include "kernel/base/services/LayerComm.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

class IGrfFile;
class IObjPalette;

class ILayerPar : public ILayerComm
{
public:
    // A parcel choice for a special column of the filter; true with the
    // chosen value, which may be a list of values.
    virtual bool SelectSpecial(const QString& FieldName, QVariant& Value) = 0;
    // The description of such a value.
    virtual QString SpecialDescription(const QString& FieldName, const QVariant& Value) = 0;

    // The layer's parcel pile "Plot_Pile" is present, and the levels it
    // holds (1 numbers, 2 line boundaries, 3 areas, 4 buildings).
    virtual bool ExistsPileFile() { return false; }
    virtual QList<uint16_t> PileLevels() { return {}; }
    // The colours the layer draws with; null when it has none.
    virtual std::shared_ptr<IObjPalette> GetDrawPalette() { return nullptr; }
    // The layer's parcel object graphic file "Plot_Obj"; null when absent.
    virtual std::shared_ptr<IGrfFile> ParObjFile() { return nullptr; }
};
using ILayerParPtr = std::shared_ptr<ILayerPar>;
