#pragma once
// The map-sheet layer as other parts reach it through the layer manager:
// whether its setice table is there, the setice names, sheet objects built
// from a setice origin and a sheet number, and the sheet search. The layer
// comes with its own library; a program without it has no such layer and
// every caller works without.
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/LayerComm.h"

#include <QString>
#include <cstdint>
#include <memory>

// The scales of the sheet system; the ordinal is stored (the scale byte of
// a sheet, the configuration index and, plus one, the level of sheet
// objects and grid lines).
enum TMapSheetScale : uint8_t { ss50000, ss5000, ss2000, ss1000, ss500, ss250 };
constexpr int MapSheetScaleCount = 6;

// One sheet as the search returns it and a sheet object keeps it.
struct TMapSheetRec
{
    TMapSheetScale Scale = ss50000;
    QString CentName;
    int32_t Number = 0;
    bool operator==(const TMapSheetRec&) const = default;
};

class ILayerMSH : public virtual ILayerComm
{
public:
    // Whether the table of setices exists.
    virtual bool ExistsCentFile() = 0;
    // The name of the setice whose origin is Coord; Default when none.
    virtual QString CentName(const TMapCoordF& Coord, const QString& Default) = 0;
    // The sheet SheetNumber of Scale in the setice at Coord as an object.
    virtual std::shared_ptr<IGrfObject> MapSheetObject(const TMapCoordF& Coord, TMapSheetScale Scale,
                                                       const QString& CentName, int32_t SheetNumber) = 0;
    // The sheet search; true with the chosen sheet in Rec.
    virtual bool Select(TMapSheetRec& Rec) = 0;
};
using ILayerMSHPtr = std::shared_ptr<ILayerMSH>;
