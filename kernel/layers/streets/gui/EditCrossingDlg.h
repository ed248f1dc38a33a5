#pragma once
// The record dialog of one crossing of the street network: its number,
// name and streets, its arms (the sections that meet there), the city
// district and cadastre it lies in, the areas its point falls into, a
// comment and its history. The caller (the street-network layer) hands in a
// copy of the record and writes it itself when the dialog was confirmed.
// The arms and the areas are asked for when their page is first shown.
//
// Everything it asks of other subsystems goes through the registry (the
// layers, the server's client, the system administration) and is left out
// where it is missing. Main thread only.
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/gui/StnRecordDlg.h"

class TcrComboEdit;
class TcrEdit;
class TcrMemo;
class TcrPage;

class TEditCrossingDlg : public TStnRecordDlg<TCrossingRec>
{
    Q_OBJECT

public:
    explicit TEditCrossingDlg(QWidget* Owner = nullptr);
    ~TEditCrossingDlg() override;

    // Shows Rec, editable when Edit; true with the confirmed values in Rec,
    // false with Rec as it came.
    static bool Execute(TCrossingRec& Rec, bool Edit);

    void FormShow() override;
    void LapsShtShow();
    void LocalizationShtShow();
    void CadasterEdiButtonClick();
    void DistrictEdiButtonClick();
    void OKBtnClick();

    TcrPage* LapsSht = nullptr;
    TcrPage* LocalizationSht = nullptr;

    TcrEdit* NumberEdi = nullptr;
    TcrEdit* NameEdi = nullptr;
    TcrEdit* StreetsEdi = nullptr;
    TcrComboEdit* DistrictEdi = nullptr;
    TcrComboEdit* CadasterEdi = nullptr;
};
