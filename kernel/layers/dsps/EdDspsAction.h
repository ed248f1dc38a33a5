#pragma once
// TfrmDsps: the particulars of one DSPS survey action, shown or edited. The
// caller reads and writes the record; the dialog changes only its own copy
// and hands it back when the user confirmed an edit. The kinds of survey
// come from the DSPS layer and the cadastral areas from the cadastral
// layer, each when the layer manager has it. Main thread only.
#include "kernel/base/services/LayerComm.h"
#include "kernel/forms/BaseForm.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
class TcrComboBox;
class TcrComboEdit;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrNumericEdit;

class TfrmDsps : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmDsps(QWidget* Owner = nullptr);
    ~TfrmDsps() override;

    // Shows Rec, read-only unless Edit; true only when the user confirmed
    // an edit, Rec then holding the new values.
    static bool Execute(TDspsDatRec& Rec, bool Edit);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The OK button's work: false, with the dialog staying open, when the
    // name is missing.
    bool Confirm();
    void ChooseCadastre();
    void ClearCadastre();

    TDspsDatRec FRec;
    bool FEdit = false;

    QTabWidget* pgcAkce = nullptr;
    QWidget* tsMain = nullptr;
    QWidget* tsComment = nullptr;
    QWidget* tsHistory = nullptr;
    TcrEdit* edtEc = nullptr;
    TcrEdit* edtNazev = nullptr;
    TcrNumericEdit* edtRok = nullptr;
    TcrDateEdit* edtDatumPrevzeti = nullptr;
    TcrEdit* edtInv = nullptr;
    TcrComboEdit* cmbKat = nullptr;
    QToolButton* sbtKat = nullptr;
    TcrNumericEdit* edtPorCislo = nullptr;
    TcrComboBox* cmbKindLocation = nullptr;
    TcrNumericEdit* edtArchCislo = nullptr;
    TcrDateEdit* edtDatumRealizace = nullptr;
    TcrMemo* CommentEdi = nullptr;
    TcrEdit* UpdateDateEdi = nullptr;
    TcrEdit* CreationDateEdi = nullptr;
    TcrEdit* UpdateUserEdi = nullptr;
    TcrEdit* CreationUserEdi = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void fill();
    // The kinds of survey as code=name lines, in list order.
    QStringList FKinds;
};
