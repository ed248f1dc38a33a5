#pragma once
// "Hledání parcely": a cadastral area and a parcel number (stem,
// subdivision, part), optionally with the numbering kind. In the graphic
// world the areas come from the cadastral-areas layer and the dialog starts
// without an area; in the cadastre world they come from the cadastre's
// KATUZE, and an area handed in by the caller is fixed.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <cstdint>

class QComboBox;
class QPushButton;
class TcrComboEdit;
class TcrNumericEdit;

class TfrmFindPar : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmFindPar(QWidget* Owner = nullptr);

    static inline const QString NoAreaText = QStringLiteral("Katastr nebyl zadán !");

    // True when the user confirmed; the out values are set only then.
    // The graphic parcels of the layer.
    static bool Execute(tPlotID& aPlotID);
    // The cadastre, within the area handed in (0: the user picks one).
    static bool Execute(int32_t KatuzeKod, tPlotID& aPlotID);
    // The same with the numbering kind asked.
    static bool Execute(int32_t KatuzeKod, tPlotID& aPlotID, tDruhCislovaniPar& DruhCisPar);
    static bool Execute(tPlotID& aPlotID, tDruhCislovaniPar& DruhCisPar);

    void BeforeExecute() override;
    void crcCadButtonClick();
    void OkBtnClick();
    // The kind chosen in cmbDruh; dcPozemkova when none is.
    tDruhCislovaniPar ChosenKind() const;
    const tPlotID& PlotID() const { return FPlotID; }

    // The world and the area handed in, set before the show.
    bool FIskn = false;
    bool FCisDruh = false;
    int32_t ChosenCad = 0;

    TcrComboEdit* crcCad = nullptr;
    TcrNumericEdit* numKmen = nullptr;
    TcrNumericEdit* numPod = nullptr;
    TcrNumericEdit* numDil = nullptr;
    QComboBox* cmbDruh = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    tPlotID FPlotID;
};
