/*
 * Asks for an area and a three-part parcel number, in either the graphic or the cadastre world.
 * The Execute overloads all end in Run, which sets FIskn, FCisDruh and ChosenCad before the show
 * and reads the results after confirmation. BeforeExecute resets the fields from those settings,
 * crcCadButtonClick puts the chosen area into FPlotID, and OkBtnClick adds the number from the
 * edits. FPlotID is therefore complete only once OkBtnClick has passed its check.
 */
#include "kernel/layers/parcels/gui/FindParDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/gui/KatuzeSelect.h"
#include "kernel/layers/parcels/gui/ParDialogParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Null when there is no map, no layer manager or no layer of this type; crcCadButtonClick answers
// that with a beep.
std::shared_ptr<ILayerCad> CadLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return std::dynamic_pointer_cast<ILayerCad>(layers ? layers->GetLayer(ltCad) : nullptr);
}

bool Run(bool Iskn, bool CisDruh, int32_t Cad, tPlotID& aPlotID, tDruhCislovaniPar* Kind)
{
    return TxForm::ExecuteWith<TfrmFindPar>(
        [&](TfrmFindPar& D) {
            D.FIskn = Iskn;
            D.FCisDruh = CisDruh;
            D.ChosenCad = Cad;
        },
        [&](TfrmFindPar& D) {
            aPlotID = D.PlotID();
            // Null for the overloads that do not ask for the kind.
            if (Kind)
                *Kind = D.ChosenKind();
        });
}

} // namespace

TfrmFindPar::TfrmFindPar(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmFindPar"));
    setWindowTitle(QStringLiteral("Hledání parcely"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    crcCad = ParAreaEdit(this, [this] { crcCadButtonClick(); });
    // These maxima keep the casts in OkBtnClick lossless: 64000 fits the 16-bit Sap (up to 65535),
    // 255 the 8-bit Part and 2147483640 the 32-bit Tribe.
    numKmen = ParNumberEdit(this, "numKmen", 2147483640, 0);
    numPod = ParNumberEdit(this, "numPod", 64000, 0);
    numDil = ParNumberEdit(this, "numDil", 255, 3);
    cmbDruh = new QComboBox(this);
    cmbDruh->setObjectName(QStringLiteral("cmbDruh"));
    const auto row = [&](int Row, const char* Caption, QWidget* Control) {
        auto* label = new QLabel(QString::fromUtf8(Caption), this);
        label->setBuddy(Control);
        grid->addWidget(label, Row, 0);
        grid->addWidget(Control, Row, 1);
    };
    row(0, "Katastr :", crcCad);
    grid->addWidget(new QLabel(QStringLiteral("Parcelní číslo "), this), 1, 0, 1, 2);
    row(2, "Kmen :", numKmen);
    row(3, "Podlomení :", numPod);
    row(4, "Díl :", numDil);
    row(5, "Druh :", cmbDruh);
    ParDialogButtons(*this, *grid, 6, OkBtn, CancelBtn, [this] { OkBtnClick(); });
}

bool TfrmFindPar::Execute(tPlotID& aPlotID) { return Run(false, false, 0, aPlotID, nullptr); }

bool TfrmFindPar::Execute(int32_t KatuzeKod, tPlotID& aPlotID) { return Run(true, false, KatuzeKod, aPlotID, nullptr); }

bool TfrmFindPar::Execute(int32_t KatuzeKod, tPlotID& aPlotID, tDruhCislovaniPar& DruhCisPar)
{
    return Run(true, true, KatuzeKod, aPlotID, &DruhCisPar);
}

bool TfrmFindPar::Execute(tPlotID& aPlotID, tDruhCislovaniPar& DruhCisPar)
{
    return Execute(0, aPlotID, DruhCisPar);
}

void TfrmFindPar::BeforeExecute()
{
    cmbDruh->clear();
    for (tDruhCislovaniPar kind : {dcStavebni, dcPozemkova})
        cmbDruh->addItem(DruhCislovaniParToStr(kind), DruhCislovaniParToInt(kind));
    cmbDruh->setCurrentIndex(cmbDruh->findData(DruhCislovaniParToInt(dcPozemkova)));
    // Drops the values of an earlier show, then takes the caller's area, so a fixed area passes
    // the check in OkBtnClick without the user choosing it.
    FPlotID = tPlotID();
    FPlotID.CadNumber = ChosenCad;
    cmbDruh->setEnabled(FIskn && FCisDruh);
    crcCad->clear();
    crcCad->setFocus();
    if (FIskn && ChosenCad != 0) {
        crcCad->setText(tIsknCodebook::GetText(btKATUZE, nullptr, ChosenCad, QString()));
        crcCad->setReadOnly(true);
        numKmen->setFocus();
    }
    // The graphic world has no kind: the disabled combo box is left empty, and ChosenKind then
    // gives dcPozemkova.
    if (!FIskn)
        cmbDruh->setCurrentIndex(-1);
}

void TfrmFindPar::crcCadButtonClick()
{
    if (FIskn) {
        tKatuze area;
        if (!SelectKatuze(area))
            return;
        FPlotID.CadNumber = int32_t(area.Kod);
        crcCad->setText(area.Nazev);
        return;
    }
    const std::shared_ptr<ILayerCad> cad = CadLayer();
    if (!cad || !cad->ExistsDataFile()) {
        SystemBeep();
        return;
    }
    // Offers the current area to the layer's selection; working on a copy keeps FPlotID unchanged
    // when Select returns false.
    int32_t number = FPlotID.CadNumber;
    if (!cad->Select(number))
        return;
    FPlotID.CadNumber = number;
    crcCad->setText(cad->GetName(number, QString()));
}

void TfrmFindPar::OkBtnClick()
{
    if (FPlotID.CadNumber == 0) {
        MessageInfo(NoAreaText);
        return;
    }
    FPlotID.PlotNumber.Tribe = uint32_t(numKmen->Value().toLongLong());
    FPlotID.PlotNumber.Sap = uint16_t(numPod->Value().toUInt());
    FPlotID.PlotNumber.Part = uint8_t(numDil->Value().toUInt());
    done(1);
}

tDruhCislovaniPar TfrmFindPar::ChosenKind() const
{
    // An empty combo box gives an invalid QVariant, whose toInt is 0; testing isValid first keeps
    // it from matching a kind whose number is 0.
    const QVariant data = cmbDruh->currentData();
    return data.isValid() && data.toInt() == DruhCislovaniParToInt(dcStavebni) ? dcStavebni : dcPozemkova;
}
