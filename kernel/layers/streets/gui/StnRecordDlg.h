#pragma once
// The frame of the network's record dialogs (street, section, crossing):
// pages over a row of buttons ending with OK and "Návrat", and a copy of the
// record, editable when FEdit, whose controls FormShow fills each time the
// program shows the dialog. The caller writes the record itself when the
// dialog was confirmed. Main thread only.
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <functional>

class QPushButton;
class QShowEvent;
class QWidget;
class TcrPageControl;

// What does not depend on the record.
class TStnRecordForm : public TxForm
{
public:
    explicit TStnRecordForm(QWidget* Owner);

    // The modal show through the program's seam of dialogs.
    bool DoExecute() override;
    virtual void FormShow() = 0;

    TcrPageControl* PageControl = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Makes OK (the default button) and "Návrat" (which cancels), then the
    // buttons that Extra makes, and lays the pages out above a row of those
    // extra buttons followed by OK and "Návrat"; the dialog gets the size
    // Width x Height.
    void LayOut(const std::function<QList<QWidget*>()>& Extra, int Width, int Height);
};

template <class TRec>
class TStnRecordDlg : public TStnRecordForm
{
public:
    using TStnRecordForm::TStnRecordForm;

    TRec FRec;
    bool FEdit = false;

protected:
    // Runs a new dialog T on a copy of Rec, editable when Edit; true with
    // the dialog's record in Rec when it was confirmed.
    template <class T>
    static bool ExecuteRecord(TRec& Rec, bool Edit)
    {
        return ExecuteWith<T>(
            [&](T& Form) {
                Form.FRec = Rec;
                Form.FEdit = Edit;
            },
            [&](T& Form) { Rec = Form.FRec; });
    }
};
