/*
 * Builds a grid with a name field and a size field, both read-only, and refills them from the
 * object being identified. The constructor creates the fields once, and Update overwrites their
 * contents on each call. The layer type given at construction chooses the object name and the
 * heading, so one class serves several layers.
 */
#include "kernel/layers/thematic/ThemIdentFrame.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/objects/ObjArea.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

TThemIdentFrame::TThemIdentFrame(TLayerType Layer, QWidget* Owner) : TIdentFrame(Owner), FLayer(Layer)
{
    setObjectName(LayerTypeSigns[Layer] + QStringLiteral("IdentFrame"));
    resize(236, 129);
    auto* grid = new QGridLayout();
    edtName = new ExtEdits::TFlatExtEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setReadOnly(true);
    edtSize = new TcrNumericEdit(this);
    edtSize->setObjectName(QStringLiteral("edtSize"));
    edtSize->SetNumberType(ntFloat);
    edtSize->SetDecimal(2);
    edtSize->SetDisplayFormat(ffNumber);
    edtSize->SetReadOnly(true);
    auto* unit = new QLabel(QStringLiteral("[m  ]"), this);
    unit->setObjectName(QStringLiteral("lblUnit"));
    // The raised "2" sits in the gap the unit label leaves for it.
    auto* power = new QLabel(QStringLiteral("<sup>2</sup>"), this);
    power->setObjectName(QStringLiteral("lblPower"));
    power->setTextFormat(Qt::RichText);
    auto* unitRow = new QHBoxLayout();
    unitRow->setSpacing(0);
    unitRow->addWidget(unit);
    unitRow->addWidget(power);
    grid->addWidget(new QLabel(QStringLiteral("Název"), this), 0, 0);
    grid->addWidget(edtName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Výměra"), this), 1, 0);
    grid->addWidget(edtSize, 1, 1);
    grid->addLayout(unitRow, 1, 2);
    // A widget holds one layout only, so a layout already set by the base class takes the grid in.
    // The cast relies on that layout being a box layout.
    if (layout())
        static_cast<QBoxLayout*>(layout())->addLayout(grid);
    else
        setLayout(grid);
}

void TThemIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    if (HeadPnl)
        HeadPnl->setText(IdentElementCaption(FLayer));
    const auto area = std::dynamic_pointer_cast<IObjArea>(MapObject);
    // A null object ends here too, as the cast of null is null. Both fields are reset so that the
    // previous object's values do not stay under the new heading.
    if (!area) {
        edtName->clear();
        edtSize->SetValue(QVariant());
        return;
    }
    edtName->setText(area->GetLabelText(0));
    edtSize->SetValue(area->AreaSize());
}
