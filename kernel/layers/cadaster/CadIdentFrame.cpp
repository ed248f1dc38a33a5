// The identification frames of the cadastral-area and city-district
// layers: the area an identification found with its name, its former number
// (cadastral areas) or ward (districts), its number and its area in m².
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/cadaster/LayerCad.h"
#include "kernel/objects/ObjArea.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

// SecondName is the part in which the two frames differ, and it also forms the object names:
// "OldNumber" gives lblOldNumber and edtOldNumber. The widgets have this frame as their parent,
// which deletes them.
TAreaIdentFrame::TAreaIdentFrame(QWidget* Owner, const QString& NameHint, const char* SecondName,
                                 const QString& SecondCaption, const QString& SecondHint,
                                 const QString& NumberCaption, const QString& SizeHint)
    : TIdentFrame(Owner)
{
    auto* grid = new QGridLayout();
    const auto label = [this](const QString& Name, const QString& Caption) {
        auto* l = new QLabel(Caption, this);
        l->setObjectName(Name);
        return l;
    };
    // The parameter is generic so that the editor comes back as its own type. edtNumber and
    // edtSize need SetValue() and SetDecimal(), which a common base pointer would hide.
    const auto edit = [this](auto* Edit, const QString& Name, const QString& Hint) {
        Edit->setObjectName(Name);
        Edit->setReadOnly(true);
        Edit->setToolTip(Hint);
        return Edit;
    };
    const QString second = QString::fromLatin1(SecondName);
    lblName = label(QStringLiteral("lblName"), QStringLiteral("Název"));
    lblSecond = label(QStringLiteral("lbl") + second, SecondCaption);
    lblNumber = label(QStringLiteral("lblNumber"), NumberCaption);
    lblSize = label(QStringLiteral("lblSize"), QStringLiteral("Výměra"));
    lblUnits1 = label(QStringLiteral("lblUnits1"), QStringLiteral("[m  ]"));
    // The exponent of m², raised above the units.
    lblUnits2 = label(QStringLiteral("lblUnits2"), QStringLiteral("2"));
    lblUnits2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = lblUnits2->font();
    // Qt returns -1 as the point size of a font that was set in pixels, and scaling that would
    // give an invalid size. Such a font is kept as it is; one of 10 points becomes 7.
    if (small.pointSizeF() > 0) {
        small.setPointSizeF(small.pointSizeF() * 0.7);
        lblUnits2->setFont(small);
    }
    edtName = edit(new TcrEdit(this), QStringLiteral("edtName"), NameHint);
    edtSecond = edit(new TcrEdit(this), QStringLiteral("edt") + second, SecondHint);
    edtNumber = edit(new TcrNumericEdit(this), QStringLiteral("edtNumber"),
                     QStringLiteral("Pořadové číslo grafického objektu"));
    edtSize = edit(new TcrNumericEdit(this), QStringLiteral("edtSize"), SizeHint);
    edtSize->SetDecimal(0);

    grid->addWidget(lblName, 0, 0);
    grid->addWidget(edtName, 0, 1, 1, 3);
    grid->addWidget(lblSecond, 1, 0);
    grid->addWidget(edtSecond, 1, 1, 1, 3);
    grid->addWidget(lblNumber, 2, 0);
    grid->addWidget(edtNumber, 2, 1, 1, 3);
    grid->addWidget(lblSize, 3, 0);
    grid->addWidget(edtSize, 3, 1);
    grid->addWidget(lblUnits1, 3, 2);
    grid->addWidget(lblUnits2, 3, 3);
    // A widget can have one layout only, and Qt refuses a second. If the base class has already
    // set one, the grid is added to it; the cast relies on that layout being a box layout.
    if (layout())
        static_cast<QBoxLayout*>(layout())->addLayout(grid);
    else
        setLayout(grid);
}

void TAreaIdentFrame::ShowArea(const QString& Head, const std::shared_ptr<IMapObject>& MapObject,
                               const std::function<QString(int32_t Number)>& Name,
                               const std::function<QString(int32_t Number)>& Second)
{
    if (HeadPnl)
        HeadPnl->setText(Head);
    // The cast gives null both for a null MapObject and for an object that is not an area, so the
    // early return covers the two cases. MapObject can be dereferenced below without another test.
    const auto area = std::dynamic_pointer_cast<IObjArea>(MapObject);
    if (!area) {
        edtName->clear();
        edtSecond->clear();
        // An invalid QVariant empties the field, whereas 0 would look like a real number or size.
        edtNumber->SetValue(QVariant());
        edtSize->SetValue(QVariant());
        return;
    }
    const int32_t number = MapObject->GetNumber();
    edtNumber->SetValue(number);
    edtName->setText(Name(number));
    edtSecond->setText(Second(number));
    edtSize->SetValue(area->AreaSize());
}

namespace {

ILayerMgrPtr layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

} // namespace

TCadIdentFrame::TCadIdentFrame(QWidget* Owner)
    : TAreaIdentFrame(Owner, QStringLiteral("Název katastru"), "OldNumber", QStringLiteral("Původní č."),
                      QStringLiteral("Původní číslo"), QStringLiteral("Číslo"), QStringLiteral("Plošná výměra katastru"))
{
    // A second pointer to the same editor, not another widget, so what ShowArea() writes to
    // edtSecond appears here.
    edtOldNumber = edtSecond;
}

void TCadIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    // The layer is looked up anew on each update and not kept, so the frame does not hold on to a
    // layer of a closed map.
    const ILayerMgrPtr mgr = layers();
    const std::shared_ptr<ILayerCad> cad = mgr ? mgr->GetCad() : nullptr;
    // The lambdas capture cad by reference. That works because ShowArea() calls them before it
    // returns. Without the layer the texts are empty, but the number and the size still show,
    // since they come from the map object.
    ShowArea(
        LayerElementNames[ltCad], MapObject, [&](int32_t N) { return cad ? cad->GetName(N, QString()) : QString(); },
        [&](int32_t N) { return cad ? QString::number(cad->GetOldNumber(N)) : QString(); });
}

TDstIdentFrame::TDstIdentFrame(QWidget* Owner)
    : TAreaIdentFrame(Owner, QString(), "Ward", QStringLiteral("Obvod"), QStringLiteral("Správní obvod"),
                      QStringLiteral("Poř. číslo"), QString())
{
    edtWard = edtSecond;
}

void TDstIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    const ILayerMgrPtr mgr = layers();
    const std::shared_ptr<ILayerDst> dst = mgr ? mgr->GetDst() : nullptr;
    // The ward is asked for by the number of the district, not of the ward; the layer makes the
    // step from one to the other.
    ShowArea(
        LayerElementNames[ltDst], MapObject, [&](int32_t N) { return dst ? dst->GetName(N, QString()) : QString(); },
        [&](int32_t N) { return dst ? dst->GetDistrictWardName(N, QString()) : QString(); });
}
