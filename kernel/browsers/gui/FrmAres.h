#pragma once
// The list of subjects that a lookup in the business register found: a
// sortable tree of names, company numbers, addresses and further columns
// that the header menu shows; the user picks one subject. The tree's column
// layout is kept with the dialog's placement.
#include "kernel/browsers/AresData.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/BaseForm.h"

class QPushButton;

class TfrmAres : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmAres(QWidget* Owner = nullptr);
    ~TfrmAres() override;

    // Shows the subjects; true with the one the user confirmed in aSubject.
    // An error of the dialog is shown to the user and gives false.
    static bool Execute(const TAresSubjects& aSubjects, tSubData& aSubject);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The column numbers, in the order the tree shows them at first.
    enum TColumn { colName, colICO, colAdresa, colOkres, colPravniForma, colInsolvence };

    TcrTreeView* tvAres = nullptr;
    TcrTVHeaderPopupMenu* HeaderMenu = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnClose = nullptr;

    TAresSubjects FSubjects;
    tSubData FSubject;

private:
    QString CellText(const tSubData& Data, int Column) const;
};
