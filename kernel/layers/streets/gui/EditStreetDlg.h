#pragma once
// The record dialog of one street of the network: its number, name, the
// day it came into being, a comment and its history, with the street's laps
// and their lengths and the administrative areas the street runs through.
// The caller hands in a copy of the record and writes it itself when the
// dialog was confirmed. The laps and the areas are asked for when their
// page is first shown.
//
// Everything it asks of other subsystems goes through the registry (the
// layers, the server's client, the system administration) and is left out
// where it is missing. Main thread only.
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/gui/StnRecordDlg.h"

class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrPage;

class TEditStreetDlg : public TStnRecordDlg<TStreetRec>
{
    Q_OBJECT

public:
    explicit TEditStreetDlg(QWidget* Owner = nullptr);
    ~TEditStreetDlg() override;

    // Shows Rec, editable when Edit; true with the confirmed values in Rec,
    // false with Rec as it came.
    static bool Execute(TStreetRec& Rec, bool Edit);
    // The refusal of a day the date edit cannot read.
    static inline const QString InvalidRiseDateText =
        QStringLiteral("Datum zavedení komunikace je neplatné.<BR>Zadejte prosím datum znovu!");

    void FormShow() override;
    void LapShtShow();
    void LocalizationShtShow();
    // False, with the reason shown and the dialog kept open, when the name
    // is empty or another street's, or the date cannot be read.
    bool OKBtnClick();

    TcrPage* LapSht = nullptr;
    TcrPage* LocalizationSht = nullptr;

    TcrEdit* NumberEdi = nullptr;
    TcrEdit* NameEdi = nullptr;
    TcrDateEdit* RiseDateEdi = nullptr;
};
