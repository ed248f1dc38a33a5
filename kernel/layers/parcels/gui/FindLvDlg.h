#pragma once
// "Hledání listu vlastnictví": a cadastral area of the cadastre and an
// ownership-sheet number. The area confirmed last is kept for the whole
// program run and offered again by the next dialog; a cancelled dialog
// leaves it as it was.
//
// Main thread only.
#include "kernel/forms/BaseForm.h"

#include <cstdint>

class QPushButton;
class TcrComboEdit;
class TcrNumericEdit;

class TfrmFindLV : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmFindLV(QWidget* Owner = nullptr);

    static inline const QString NoAreaText = QStringLiteral("Katastr nebyl zadán !");

    // True when the user confirmed; CadNumber and LV are set only then.
    static bool Execute(uint32_t& CadNumber, int32_t& LV);
    // The area confirmed last in this run; 0 before the first.
    static uint32_t LastCadNumber();
    // Back to the start of a run (tests).
    static void ResetLastCadNumber();

    void BeforeExecute() override;
    void crcCadButtonClick();
    void OkBtnClick();
    uint32_t CadNumber() const { return FCadNumber; }

    TcrComboEdit* crcCad = nullptr;
    TcrNumericEdit* numLV = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void ShowArea();
    uint32_t FCadNumber = 0;
};
