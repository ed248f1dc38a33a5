#pragma once
// The parcel layer as the filter wizard and the company dialog reach it. The
// layer comes with its own subsystem; until then the layer manager holds none
// and every caller works without.
#include "kernel/base/services/LayerComm.h"

#include <QString>
#include <QVariant>

class ILayerPar : public ILayerComm
{
public:
    // A parcel choice for a special column of the filter; true with the
    // chosen value, which may be a list of values.
    virtual bool SelectSpecial(const QString& FieldName, QVariant& Value) = 0;
    // The description of such a value.
    virtual QString SpecialDescription(const QString& FieldName, const QVariant& Value) = 0;
};
