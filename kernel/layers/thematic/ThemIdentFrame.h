#pragma once
// The identified water or green area in the identification window: its
// name and its surface area in square metres.
#include "kernel/base/AppServerTypes.h"
#include "kernel/layers/TwIdent.h"

namespace ExtEdits {
class TFlatExtEdit;
}
class TcrNumericEdit;
class QLabel;

class TThemIdentFrame : public TIdentFrame
{
    Q_OBJECT
public:
    TThemIdentFrame(TLayerType Layer, QWidget* Owner);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    ExtEdits::TFlatExtEdit* edtName = nullptr;
    TcrNumericEdit* edtSize = nullptr;

private:
    const TLayerType FLayer;
};

class TWtrIdentFrame : public TThemIdentFrame
{
    Q_OBJECT
public:
    explicit TWtrIdentFrame(QWidget* Owner = nullptr) : TThemIdentFrame(ltWtr, Owner) {}
};

class TGrnIdentFrame : public TThemIdentFrame
{
    Q_OBJECT
public:
    explicit TGrnIdentFrame(QWidget* Owner = nullptr) : TThemIdentFrame(ltGrn, Owner) {}
};
