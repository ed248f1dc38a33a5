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

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

TcrNumericEdit* NumberEdit(QWidget* Owner, const char* Name, int Max, int Digits)
{
    auto* e = new TcrNumericEdit(Owner);
    e->setObjectName(QLatin1String(Name));
    e->SetNumberType(ntInteger);
    e->SetMinValue(0);
    e->SetMaxValue(Max);
    if (Digits > 0)
        e->setMaxLength(Digits);
    e->SetValue(0);
    return e;
}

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
    crcCad = new TcrComboEdit(this);
    crcCad->setObjectName(QStringLiteral("crcCad"));
    crcCad->setToolTip(QStringLiteral("Katastr"));
    crcCad->SetAllowUserInput(false);
    crcCad->setMinimumWidth(220);
    crcCad->OnButtonClick = [this](QObject*) { crcCadButtonClick(); };
    numKmen = NumberEdit(this, "numKmen", 2147483640, 0);
    numPod = NumberEdit(this, "numPod", 64000, 0);
    numDil = NumberEdit(this, "numDil", 255, 3);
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
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 6, 0, 1, 2);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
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
    const QVariant data = cmbDruh->currentData();
    return data.isValid() && data.toInt() == DruhCislovaniParToInt(dcStavebni) ? dcStavebni : dcPozemkova;
}
