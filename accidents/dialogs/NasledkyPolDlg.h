#pragma once
// TfrmNasl: one person of a vehicle of a police accident (item 59) shown
// read-only. Main thread only.
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/forms/BaseForm.h"

class QPushButton;
class TcrCodeBook;
class TcrNumericEdit;

class TfrmNasl : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmNasl(QWidget* Owner = nullptr);
    ~TfrmNasl() override;

    // Shows the person modally and frees the dialog; an unexpected error is
    // reported as every dialog reports it.
    static void Execute(const TNasledkyNeh& Rec);

    // The person into the controls and the caption.
    void Fill(const TNasledkyNeh& Rec);

    TcrCodeBook* cmbOznacOsoby;
    TcrCodeBook* cmbBlizsiOznacOs;
    TcrCodeBook* cmbPohlavi;
    TcrNumericEdit* edtRok;
    TcrCodeBook* cmbStatPr;
    TcrCodeBook* cmbPrvniPomoc;
    TcrCodeBook* cmbNasledky;
    QPushButton* btnNavrat;
};
