#pragma once
// The selection by size: areas, texts, ellipses, pictures and groups of the
// active graphic file whose area lies between two bounds, or lines,
// dimensions, groups and arcs whose length does. The objects are read from
// the file, or only from the current selection when intersecting, measured
// one by one and ending with the selection-result step (SelectResult.h),
// whose combining this dialog has done itself. Reached by the class name
// "TSelectBySizeDlg". Main thread only.
#include "kernel/forms/BaseForm.h"

#include <memory>

class ISelectFile;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class TcrNumericEdit;
class IGrfObject;

// What the size test compares, and its bounds (0: no bound).
struct TSizeBounds
{
    bool Area = true;
    double Min = 0;
    double Max = 0;
};

// Whether Obj passes the size test.
bool SizeAccepted(IGrfObject& Obj, const TSizeBounds& Bounds);
// The condition on the kinds that the measure applies to, on the column of
// Table when one is named.
QString SizeKindCondition(bool Area, const QString& Table = QString());

class TSelectBySizeDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TSelectBySizeDlg(QWidget* Owner = nullptr);
    ~TSelectBySizeDlg() override;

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
    QRadioButton* SizeChk;
    QRadioButton* LengthChk;
    TcrNumericEdit* AreaSizeMinEdi;
    TcrNumericEdit* AreaSizeMaxEdi;
    TcrNumericEdit* LineLengthMinEdi;
    TcrNumericEdit* LineLengthMaxEdi;

    bool DoExecute() override;
    void FormShow();
    void UpdateOkButton();
    void OkBtnClick();
    // The bounds that the controls give.
    TSizeBounds Bounds();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TcrNumericEdit* newEditor(const char* Name, const QString& Hint, QWidget* Parent);
    std::shared_ptr<ISelectFile> FS;
    // The editors tick their radio button only when the user changes them.
    bool FLoading = false;
};
