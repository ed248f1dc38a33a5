#pragma once
// The parcel layer's frame of the identification window while the parcel
// information frame is not there: the identified parcel object by its name
// (area, boundary, number or building with the cadastral area and the
// parcel number), so that the window lists and shows the parcels.
#include "kernel/layers/TwIdent.h"

class QLabel;

class TParNameFrame : public TIdentFrame
{
    Q_OBJECT
public:
    explicit TParNameFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    QLabel* lblName = nullptr;
};
