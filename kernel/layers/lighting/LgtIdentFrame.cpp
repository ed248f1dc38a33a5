/*
 * Builds a read-only grid of captioned fields and fills it from the record of the identified
 * lighting device. The constructor creates the widgets once and Update only rewrites their texts,
 * so the same frame serves one device after another. Each update goes from the map to its layers,
 * to the lighting layer and to the record under the map object's number, and a missing link leads
 * to an empty record instead of an early exit. The registration at the end lets the identification
 * window receive the frame through a class creator.
 */
#include "kernel/layers/lighting/LgtIdentFrame.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/lighting/LayerLgt.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace {

// The name is not tested: an empty one still yields the number in parentheses after a leading
// space.
QString NameAndNumber(const QString& Name, int32_t Number)
{
    return Name + QStringLiteral(" (") + FloatToStrGrouped(3, false, Number) + u')';
}

} // namespace

TLgtIdentFrame::TLgtIdentFrame(QWidget* Owner) : TIdentFrame(Owner)
{
    auto* grid = new QGridLayout();
    int row = 0;
    // Label and Edit are references to the frame's members, so each call sets two of them and
    // takes the next grid row; the order of the calls below is the order on screen. The frame is
    // the Qt parent of both widgets and deletes them.
    const auto pair = [&](QLabel*& Label, const char* LabelName, const char* Caption, TcrEdit*& Edit,
                          const char* EditName) {
        Label = new QLabel(QString::fromUtf8(Caption), this);
        Label->setObjectName(QString::fromLatin1(LabelName));
        Edit = new TcrEdit(this);
        Edit->setReadOnly(true);
        Edit->setObjectName(QString::fromLatin1(EditName));
        Label->setBuddy(Edit);
        grid->addWidget(Label, row, 0);
        grid->addWidget(Edit, row, 1);
        ++row;
    };
    pair(lblDescDeviceType, "lblDescDeviceType", "Typ zařízení", edtDescDeviceType, "edtDescDeviceType");
    pair(lblInventoryNumber, "lblInventoryNumber", "Inventární číslo", edtInventoryNumber, "edtInventoryNumber");
    pair(lblDescPoleType, "lblDescPoleType", "Typ stožáru", edtDescPoleType, "edtDescPoleType");
    pair(lblDescAcquisitionType, "lblDescAcquisitionType", "Typ pořízení", edtDescAcquisitionType,
         "edtDescAcquisitionType");
    pair(lblStreetName, "lblStreetName", "Ulice", edtStreetName, "edtStreetName");
    pair(lblCoord, "lblCoord", "Souřadnice", edtCoord, "edtCoord");
    pair(lblCadName, "lblCadName", "Katastr", edtCadName, "edtCadName");
    // Index 1 puts the grid after the first item of the layout the base class made; the cast gives
    // null when that layout is missing or is not a box.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertLayout(1, grid);
}

void TLgtIdentFrame::Update(const std::shared_ptr<IMapObject>& MapObject)
{
    if (HeadPnl)
        HeadPnl->setText(LayerElementNames[ltLgt]);
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerLgt> layer = layers ? layers->GetLgt() : nullptr;
    // Without a layer or an object the default record is shown, so nothing of the previously
    // identified device stays in the fields.
    const TLightingRec rec = layer && MapObject ? layer->GetData(MapObject->GetNumber()) : TLightingRec();
    edtInventoryNumber->setText(rec.InventoryNumber);
    // The text doubles as the tooltip, which keeps a long code text readable in a narrow field.
    // Without the layer both are set empty.
    const auto code = [&](TcrEdit* Edit, const QString& CodeName, int32_t Number) {
        const QString text = layer ? layer->GetCodeText(CodeName, Number) : QString();
        Edit->setText(text);
        Edit->setToolTip(text);
    };
    code(edtDescDeviceType, TLayerLgt::DeviceTypeCode, rec.DeviceType);
    code(edtDescPoleType, TLayerLgt::PoleTypeCode, rec.PoleType);
    code(edtDescAcquisitionType, TLayerLgt::AcquisitionTypeCode, rec.AcquisitionType);
    edtStreetName->setText(NameAndNumber(rec.StreetName, rec.StreetNumber));
    edtCadName->setText(NameAndNumber(rec.CadName, rec.CadNumber));
    // The record holds whole millimetres and the formatter gets metres: 743512345 becomes
    // 743512.345. The divisor is a floating-point number so that the millimetres survive. Y goes
    // first, then X.
    edtCoord->setText(FormatCoord(TMapCoordF(rec.Coord.Y / 1000.0, rec.Coord.X / 1000.0), cfJTSKmm,
                                  QStringLiteral("[%s, %s]")));
}

void RegisterLgtIdentFrameClass()
{
    // The window is looked up at each call, not at registration, so registering before the window
    // exists does no harm. A call without "LayerType" counts as one for lighting; another layer or
    // no window answers false and changes nothing.
    RegisterClassCreator(TLgtIdentFrame::ClassName, [](QVariantMap& Params) {
        TTWIdent* window = TTWIdent::Find();
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltLgt)).toInt());
        if (!window || layer != ltLgt)
            return false;
        window->SetLayerFrame(ltLgt, IdentFrameClassOf<TLgtIdentFrame>());
        return true;
    });
}
