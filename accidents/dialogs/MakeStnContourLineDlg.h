#pragma once
// The builder of the sections' height profiles: for every section of the
// reduced network (a line object of level 2 of the work file with its record
// in the accident database) the points where it crosses the contour lines of
// the street-network database's file "ContourLine", completed by the heights
// of its end nodes, and the figures derived from them, written as the table
// "StnContourLine" into a folder the user picks (replacing the table of an
// earlier run). The run reports into a progress window with a log, which is
// shown at its end; it can be interrupted.
//
// Registered by class name "TMakeStnContourLineDlg", which the accident
// commands run. Main thread only.
#include "kernel/gui/ProgressService.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/streets/StnContourLineFile.h"

#include <QList>
#include <functional>
#include <memory>

class IDaradDbFile;
class IGrfFile;
class IGrfObject;
class QGroupBox;
class QLabel;
class QPushButton;
class TcrComboEdit;
class TcrRadioButton;
class TcrSpinEdit;

class TMakeStnContourLineDlg : public TxForm
{
    Q_OBJECT

public:
    static const QString Caption;          // "Vytvoření popisu prusečíků úseků a vrstevnic"
    static const QString ContourTableName; // "ContourLine"
    static const QString LocalSession;     // "local"

    explicit TMakeStnContourLineDlg(QWidget* Owner = nullptr);
    ~TMakeStnContourLineDlg() override;

    // Shows the dialog; true when it closed with OK (OK runs, Návrat closes).
    static bool Execute();
    static void Register();

    // The progress window of a run; tests replace it.
    static std::function<IProgressPtr()> MakeProgress;
    // The folder dialog of the directory edit: the chosen folder, empty when
    // none was chosen; tests replace it.
    static std::function<QString(QWidget*, const QString&)> SelectFolder;

    void FormShow();
    void AllObjectsRadClick();
    void FormClick();
    void OKBtnClick();

    // The run over the sections and one section of it.
    void CyklusZpracovaniUseku();
    void ZpracujSTNObject(const std::shared_ptr<IGrfObject>& Obj);
    // The height of a node at P from the contours within 100 m; 0 for none.
    uint16_t VratVyskuKrizovatky(const TMapCoordF& P);

    TcrComboEdit* dreVystup = nullptr;
    QGroupBox* grpZpracovat = nullptr;
    TcrRadioButton* SelectedObjectsRad = nullptr;
    TcrRadioButton* AllObjectsRad = nullptr;
    QLabel* lbPocet = nullptr;
    QGroupBox* grpVrstvy = nullptr;
    TcrSpinEdit* edLv1m = nullptr;
    TcrSpinEdit* edLv5m = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    int32_t NLap = 0;
    int32_t ZLap = 0;
    tStreetLapContourLineRec StreetLapContourLine;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Log(const QString& Text);
    QList<uint16_t> ContourLevels() const;
    // The contour objects of the two levels whose rectangle meets Rect.
    void ReadContours(const TMapRectF& Rect, const std::function<void(const std::shared_ptr<IGrfObject>&)>& Each);
    // Completes the profile by the heights of the section's end nodes.
    void VyskaKrizovatek(const TMapCoordF& S, const TMapCoordF& E);

    IProgressPtr FProgress;
    std::shared_ptr<IGrfFile> FContourLine;
    IStnContourLineFilePtr FStnContourLine;
    std::shared_ptr<IDaradDbFile> SrcDb;
    QList<std::shared_ptr<IGrfObject>> VrstevniceObjs;
    bool FShown = false;
    bool FInterrupted = false;
};
