/*
 * Shows the identified parcel object as one line of selectable text, which the parcel layer
 * composes at each Update.
 */
#include "kernel/layers/parcels/layer/ParNameFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/objects/MapObject.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QBoxLayout>
#include <QLabel>

TParNameFrame::TParNameFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    lblName = new QLabel(this);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setToolTip(QStringLiteral("Název identifikovaného objektu parcel"));
    lblName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label is placed only when the base frame has a box layout; the stretch keeps it at the
    // top.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->addWidget(lblName);
        box->addStretch();
    }
}

void TParNameFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    HeadPnl->setText(LayerTypeCaptions[ltPar]);
    const auto par = parregistry::ParLayer();
    // Without an object or a parcel layer the line is emptied, so the previous name does not stay.
    lblName->setText(MapObject && par ? par->ObjectName(*MapObject) : QString());
}
