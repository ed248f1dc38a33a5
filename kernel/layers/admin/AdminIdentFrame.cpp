// The identification frames of the administrative layers: the region, the
// district or the municipality an identification found, with its name,
// number and area; a municipality also with its statute.
#include "kernel/layers/admin/LayerAdmin.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/objects/ObjArea.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

TAdminIdentFrame::TAdminIdentFrame(QWidget* Owner, const QString& NameHint, const QString& NumberHint,
                                   const QString& SizeHint)
    : TIdentFrame(Owner)
{
    // The grid is kept in a member because TVlgIdentFrame adds its own rows below these three. The
    // widgets get this frame as parent, so Qt deletes them with it.
    FGrid = new QGridLayout();
    const auto label = [this](const char* Name, const QString& Caption) {
        auto* l = new QLabel(Caption, this);
        l->setObjectName(QString::fromLatin1(Name));
        return l;
    };
    lblName = label("lblName", QStringLiteral("Název"));
    lblNumber = label("lblNumber", QStringLiteral("Číslo"));
    lblSize = label("lblSize", QStringLiteral("Výměra"));
    lblUnits1 = label("lblUnits1", QStringLiteral("[km  ]"));
    // The exponent of km², raised above the units.
    lblUnits2 = label("lblUnits2", QStringLiteral("2"));
    lblUnits2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = lblUnits2->font();
    // Qt returns -1 as the point size of a font that was set in pixels; scaling that would give an
    // invalid size, so such a font is left alone. A 10 point font becomes 7 points.
    if (small.pointSizeF() > 0) {
        small.setPointSizeF(small.pointSizeF() * 0.7);
        lblUnits2->setFont(small);
    }

    edtName = new TcrEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setReadOnly(true);
    edtName->setToolTip(NameHint);
    edtNumber = new TcrNumericEdit(this);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    edtNumber->setReadOnly(true);
    edtNumber->setToolTip(NumberHint);
    edtSize = new TcrNumericEdit(this);
    edtSize->setObjectName(QStringLiteral("edtSize"));
    edtSize->setReadOnly(true);
    edtSize->setToolTip(SizeHint);
    edtSize->SetDecimal(2);

    // Name and number span three columns because the area row needs them separately for the value,
    // the unit and the exponent.
    FGrid->addWidget(lblName, 0, 0);
    FGrid->addWidget(edtName, 0, 1, 1, 3);
    FGrid->addWidget(lblNumber, 1, 0);
    FGrid->addWidget(edtNumber, 1, 1, 1, 3);
    FGrid->addWidget(lblSize, 2, 0);
    FGrid->addWidget(edtSize, 2, 1);
    FGrid->addWidget(lblUnits1, 2, 2);
    FGrid->addWidget(lblUnits2, 2, 3);
    // A widget can have only one layout, so the grid goes into the one the base class may have
    // set. The cast is unchecked and requires that layout to be a box layout; a base class that
    // changes to another kind must change this line too.
    if (layout())
        static_cast<QBoxLayout*>(layout())->addLayout(FGrid);
    else
        setLayout(FGrid);
}

// Fills the part common to the three frames. The heading is set before the object is examined, so
// it appears even when there is nothing to show. An object that is null or not an area clears the
// three edits, which keeps the values of the previous object from staying on the screen.
void TAdminIdentFrame::ShowArea(const QString& Head, const QString& Name, const std::shared_ptr<IMapObject>& MapObject)
{
    if (HeadPnl)
        HeadPnl->setText(Head);
    const auto area = std::dynamic_pointer_cast<IObjArea>(MapObject);
    if (!area) {
        edtName->clear();
        // An invalid QVariant stands for no value, which differs from the number 0.
        edtNumber->SetValue(QVariant());
        edtSize->SetValue(QVariant());
        return;
    }
    edtName->setText(Name);
    edtNumber->SetValue(MapObject->GetNumber());
    // Square metres become square kilometres: 12 345 678 gives 12.345678, and the edit was set to
    // two decimals.
    edtSize->SetValue(area->AreaSize() / 1000000.0);
}

namespace {

// Regions and districts take their name from the first label text of the found object. An object
// that is null or not a graphic object gives an empty name.
QString labelOf(const std::shared_ptr<IMapObject>& MapObject)
{
    const auto obj = std::dynamic_pointer_cast<IGrfObject>(MapObject);
    return obj ? obj->GetLabelText(0) : QString();
}

} // namespace

TRegIdentFrame::TRegIdentFrame(QWidget* Owner)
    : TAdminIdentFrame(Owner, QStringLiteral("Název kraje"), QStringLiteral("Číslo kraje"),
                       QStringLiteral("Plošná výměra kraje"))
{
    setObjectName(QStringLiteral("RegIdentFrame"));
}

void TRegIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    // A null object needs no test here, since labelOf and ShowArea both cope with it.
    ShowArea(LayerElementNames[ltReg], labelOf(MapObject), MapObject);
}

TTwsIdentFrame::TTwsIdentFrame(QWidget* Owner)
    : TAdminIdentFrame(Owner, QStringLiteral("Název okresu"), QStringLiteral("Číslo okresu"),
                       QStringLiteral("Plošná výměra okresu"))
{
    setObjectName(QStringLiteral("TwsIdentFrame"));
}

void TTwsIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    ShowArea(LayerElementNames[ltTws], labelOf(MapObject), MapObject);
}

TVlgIdentFrame::TVlgIdentFrame(QWidget* Owner)
    : TAdminIdentFrame(Owner, QStringLiteral("Název obce"), QStringLiteral("Číslo obce"),
                       QStringLiteral("Plošná výměra obce"))
{
    setObjectName(QStringLiteral("VlgIdentFrame"));
    lblStatute = new QLabel(QStringLiteral("Statut"), this);
    lblStatute->setObjectName(QStringLiteral("lblStatute"));
    edtStatute = new TcrEdit(this);
    edtStatute->setObjectName(QStringLiteral("edtStatute"));
    edtStatute->setReadOnly(true);
    lblEMO = new QLabel(QStringLiteral("obec s pověřeným obecním úřadem"), this);
    lblEMO->setObjectName(QStringLiteral("lblEMO"));
    // Hidden until Update has a record that says otherwise.
    lblEMO->setVisible(false);
    // Rows 3 and 4 continue the base class's grid, which uses rows 0 to 2; another row added there
    // would have to move these.
    FGrid->addWidget(lblStatute, 3, 0);
    FGrid->addWidget(edtStatute, 3, 1, 1, 3);
    FGrid->addWidget(lblEMO, 4, 1, 1, 3);
}

void TVlgIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    // Unlike the other two frames, the name comes from the municipality layer's record, found by
    // the object's number, because the statute flags are needed too. Without the layer the record
    // stays as constructed, while number and area still come from the object.
    TVillageRec rec;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerVlg> vlg = layers ? layers->GetVlg() : nullptr;
    if (vlg && MapObject)
        rec = vlg->GetData(MapObject->GetNumber());
    // The EC flag changes the heading, the Town flag the statute text, and the EMO flag only shows
    // or hides an extra line, so the three can be combined freely.
    ShowArea(rec.EC ? QStringLiteral("Obec s rozšířenou působností") : LayerElementNames[ltVlg], rec.Name,
             MapObject);
    edtStatute->setText(rec.Town ? QStringLiteral("město") : QStringLiteral("obec"));
    lblEMO->setVisible(rec.EMO);
}
