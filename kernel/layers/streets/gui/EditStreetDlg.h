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

class QPushButton;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrPage;
class TcrPageControl;
class TcrTimeEdit;

class TEditStreetDlg : public TStnRecordDlg<TStreetRec>
{
    Q_OBJECT

public:
    explicit TEditStreetDlg(QWidget* Owner = nullptr);
    ~TEditStreetDlg() override;

    // Shows Rec, editable when Edit; true with the confirmed values in Rec,
    // false with Rec as it came.
    static bool Execute(TStreetRec& Rec, bool Edit);

    void FormShow() override;
    void LapShtShow();
    void LocalizationShtShow();
    // False, with the reason shown and the dialog kept open, when the name
    // is empty or another street's.
    bool OKBtnClick();

    bool FLaps = false;
    bool FIntersections = false;

    TcrPage* MainSht = nullptr;
    TcrPage* LapSht = nullptr;
    TcrPage* LocalizationSht = nullptr;
    TcrPage* CommentSht = nullptr;
    TcrPage* HistorySht = nullptr;

    TcrEdit* NumberEdi = nullptr;
    TcrEdit* NameEdi = nullptr;
    TcrDateEdit* RiseDateEdi = nullptr;
    TcrMemo* LapsEdi = nullptr;
    TcrMemo* IntersectionEdi = nullptr;
    TcrMemo* CommentEdi = nullptr;
    TcrEdit* CreationUserEdi = nullptr;
    TcrDateEdit* CreationDateEdi = nullptr;
    TcrTimeEdit* tedCreationTime = nullptr;
    TcrEdit* UpdateUserEdi = nullptr;
    TcrDateEdit* UpdateDateEdi = nullptr;
    TcrTimeEdit* tedUpdateTime = nullptr;
};
