#pragma once
// The graphic selection: the objects of the active graphic file that lie,
// wholly or by a chosen share, inside a clip area, each stored with its
// share. The area is a city district, a cadastral area, an area of
// influence, bands along a street or a street section, an area object of
// the active file, the areas of the current selection or an area the user
// draws; an option whose layer is missing stays disabled. The dialog's state
// lives in the user's dynamic configuration under its section. Reached by
// the class name "TSelectGraphicDlg" with "Area" (in and out) and
// "EditArea" (out: the user wants to draw the area). Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/attributes/SelectShare.h"

#include <memory>

class IObjArea;
class ISelectFile;
class QComboBox;
class QPushButton;
class QRadioButton;
class QWidget;
class TcrComboEdit;
class TcrNumericEdit;

class TSelectGraphicDlg : public TShareSelectForm
{
    Q_OBJECT

public:
    explicit TSelectGraphicDlg(QWidget* Owner = nullptr);
    ~TSelectGraphicDlg() override;

    // The section of the dialog's state in the dynamic configuration.
    static inline const QString Section = QStringLiteral("TSelectGraphicDlg");

    // Runs the dialog with Area (the drawn area, possibly none); Area then
    // holds the dialog's area and EditArea whether the user wants to draw it.
    static bool Execute(std::shared_ptr<IObjArea>& Area, bool& EditArea);
    static void Register();

    QWidget* Panel1;
    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QWidget* Panel2;
    QRadioButton* NewRad;
    QRadioButton* DisjunctionRad;
    QRadioButton* ConjunctionRad;
    QWidget* Panel3;
    QRadioButton* DistrictChk;
    TcrComboEdit* DistrictEdi;
    QRadioButton* CadasterChk;
    TcrComboEdit* CadasterEdi;
    QRadioButton* RegionChk;
    TcrComboEdit* RegionEdi;
    QRadioButton* StreetChk;
    TcrComboEdit* StreetEdi;
    QRadioButton* StreetLapChk;
    TcrComboEdit* StreetLapEdi;
    QRadioButton* GrfChk;
    TcrComboEdit* GrfEdi;
    QRadioButton* SelectedChk;
    QRadioButton* AreaChk;
    QPushButton* AreaBtn;
    QWidget* Panel4;
    QComboBox* PercentEdi;
    TcrNumericEdit* DistanceEdi;

    void FormShow() override;
    void FormHide() override;
    void OkBtnClick();
    void AreaBtnClick();
    void ChkClick();
    void DistrictEdiButtonClick();
    void CadasterEdiButtonClick();
    void RegionEdiButtonClick();
    void StreetEdiButtonClick();
    void StreetLapEdiButtonClick();
    void GrfEdiButtonClick();
    void UpdateOkButton();

    // The clip area of the ticked option; empty (the error shown) when it
    // has none. False when nothing more is to happen.
    bool BuildLines();
    const TLines& Lines() const { return FLines; }

    std::shared_ptr<IObjArea> FArea;
    bool FEditArea = false;
    int32_t FDistrict = 0;
    int32_t FCadaster = 0;
    int32_t FRegion = 0;
    int32_t FStreet = 0;
    TStreetLap FStreetLap;
    TGrfIdt FGrfIdt;

private:
    TcrComboEdit* newPicker(const char* Name, QWidget* Parent, void (TSelectGraphicDlg::*Click)());
    void showNames();
    TLines FLines;
    std::shared_ptr<ISelectFile> FS;
};
