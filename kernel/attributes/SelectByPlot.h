#pragma once
// The selection by land plots: the objects of the active graphic file that
// the plots selected in the parcel layer cover by the chosen share, each
// stored once with the share the plots cover. Reached by the class name
// "TSelectByPlotDlg"; without a parcel layer nothing opens. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/attributes/SelectShare.h"

#include <memory>

class ISelectFile;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

class TSelectByPlotDlg : public TShareSelectForm
{
    Q_OBJECT

public:
    explicit TSelectByPlotDlg(QWidget* Owner = nullptr);
    ~TSelectByPlotDlg() override;

    static inline const QString Section = QStringLiteral("TSelectByPlotDlg");

    static bool Execute();
    static void Register();

    QWidget* Panel1;
    QPushButton* CancelBtn;
    QPushButton* OkBtn;
    QWidget* Panel2;
    QRadioButton* NewRad;
    QRadioButton* DisjunctionRad;
    QRadioButton* ConjunctionRad;
    QWidget* Panel3;
    QLabel* Label5;
    QLabel* PocetParcelLb;
    QPushButton* BrwPlotBtn;
    QWidget* Panel4;
    QLabel* Label1;
    QComboBox* crComboBox2;
    QComboBox* PercentEdi;

    void FormShow() override;
    void FormHide() override;
    void BrwPlotBtnClick();
    void OkBtnClick();
    // Shows the number of selected plots; OK needs one.
    void UpdateCount();

private:
    void setRunning(bool Running);
    TLines FLines;
    std::shared_ptr<ISelectFile> FS;
};
