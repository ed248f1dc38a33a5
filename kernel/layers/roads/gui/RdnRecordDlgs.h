#pragma once
// The record dialogs of the road network: a junction, a road lap and a road,
// shown modally to look at or, in edit mode, to change the comment (and a
// junction's character). Further pages are computed when they are first
// shown: the arms of a junction, the street-network laps of a road lap, the
// laps of a road, and the areas in which the object lies. The caller hands
// in a copy of the record and writes it itself when the dialog was
// confirmed; the dialogs write no table.
//
// Everything they ask of other subsystems goes through the registry (the
// layers, the server's client, the system administration) and is left out
// where it is missing. Main thread only.
#include "kernel/layers/roads/tables/JunctionFile.h"
#include "kernel/layers/roads/tables/RoadFile.h"
#include "kernel/layers/roads/tables/RoadLapFile.h"
#include "kernel/layers/streets/gui/StnRecordDlg.h"

#include <QPushButton>
#include <functional>

class TcrCheckBox;
class TcrComboBox;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;
class TcrPage;

// What all three have: their size, with OK closing the dialog when Ok agrees.
template <class TRec>
class TRdnRecordDlg : public TStnRecordDlg<TRec>
{
public:
    using TStnRecordDlg<TRec>::TStnRecordDlg;

protected:
    void Finish(const std::function<bool()>& Ok) { this->LayOutClosing(480, 400, Ok); }
};

class TJunctionDlg : public TRdnRecordDlg<TJunctionRec>
{
    Q_OBJECT

public:
    explicit TJunctionDlg(QWidget* Owner = nullptr);
    ~TJunctionDlg() override;
    // Shows Rec, editable when Edit; true with the confirmed values in Rec,
    // false with Rec as it came.
    static bool Execute(TJunctionRec& Rec, bool Edit);
    void FormShow() override;
    void LapShtShow();
    void LocalizationShtShow();
    // False, with the warning shown and the dialog kept on "Hlavní", while
    // the character is "Nezadáno".
    bool OKBtnClick();

    TcrPage* LapSht = nullptr;
    TcrPage* LocalizationSht = nullptr;
    TcrEdit* NumberEdi = nullptr;
    TcrEdit* NameEdi = nullptr;
    TcrComboBox* CharacterEdi = nullptr;
};

class TRoadLapDlg : public TRdnRecordDlg<TRoadLapRec>
{
    Q_OBJECT

public:
    explicit TRoadLapDlg(QWidget* Owner = nullptr);
    ~TRoadLapDlg() override;
    static bool Execute(TRoadLapRec& Rec, bool Edit);
    void FormShow() override;
    void LapShtShow();
    void LocalizationShtShow();
    bool OKBtnClick();

    TcrPage* ParametrySht = nullptr;
    TcrPage* LapSht = nullptr;
    TcrPage* LocalizationSht = nullptr;
    TcrEdit* Junction1Edi = nullptr;
    TcrEdit* Junction2Edi = nullptr;
    TcrEdit* RoadNameEdi = nullptr;
    TcrEdit* RoadNumberEdi = nullptr;
    TcrEdit* RoadCharEdi = nullptr;
    TcrEdit* RoadDirectionEdi = nullptr;
    TcrComboBox* RoadClassEdi = nullptr;
    TcrEdit* InterEdi = nullptr;
    TcrNumericEdit* MapLengthEdi = nullptr;
    TcrNumericEdit* LengthEdi = nullptr;
    TcrCheckBox* StatIncludeEdi = nullptr;
    TcrNumericEdit* RoadOrderEdi = nullptr;
    TcrNumericEdit* Stat1Edi = nullptr;
    TcrNumericEdit* Stat2Edi = nullptr;
    TcrCheckBox* StatSwapEdi = nullptr;
};

class TRoadDlg : public TRdnRecordDlg<TRoadRec>
{
    Q_OBJECT

public:
    explicit TRoadDlg(QWidget* Owner = nullptr);
    ~TRoadDlg() override;
    static bool Execute(TRoadRec& Rec, bool Edit);
    void FormShow() override;
    void LapShtShow();
    void IntersectionShtShow();
    bool OKBtnClick();

    TcrPage* LapSht = nullptr;
    TcrPage* IntersectionSht = nullptr;
    TcrEdit* NumberEdi = nullptr;
    TcrComboBox* RoadClassEdi = nullptr;
    TcrNumericEdit* LengthStatEdi = nullptr;
    TcrNumericEdit* LengthTotalEdi = nullptr;
    TcrNumericEdit* LengthMapEdi = nullptr;
};

// Registers the three dialogs under their class names (RdnDialogClasses.h).
void RegisterRdnRecordDialogs();
