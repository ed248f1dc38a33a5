#pragma once
// The dialog of the descriptive fields of one or several document heads of
// one store: topic, caption, document date and time, comment, and for one
// document also its type, stored name, size and history. With several
// documents a field is written into every head only when the user changed
// it; the marker beside each field tells whether the documents agree in
// it. The dialog changes only the heads it is given (and creates a topic
// typed anew); the caller writes the heads into the store. Main thread
// only.
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/forms/BaseForm.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TcrComboBox;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrTimeEdit;
class TValueState;

extern const QString cBaseTopicCaption; // "Základní téma"

class TfrmDocument : public TxForm
{
    Q_OBJECT

public:
    TfrmDocument();
    ~TfrmDocument() override;

    // Shows Recs modally (read-only unless Edit); true when the user
    // confirmed, Recs then holding the changed heads. An empty Recs is a
    // user error.
    static bool Execute(bool Edit, const IDocumentSiteFilePtr& DocSite, TDocumentSiteRecs& Recs,
                        const QString& aCaption);

    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    const TDocumentSiteRecs& Recs() const { return FRecs; }

    QTabWidget* pgcDocument = nullptr;
    QWidget* shtGeneral = nullptr;
    QWidget* shtHistory = nullptr;
    TcrComboBox* ediTopic = nullptr;
    TcrEdit* ediCaption = nullptr;
    TcrDateEdit* ediAcquisitionDate = nullptr;
    TcrTimeEdit* ediAcquisitionTime = nullptr;
    TcrMemo* ediComment = nullptr;
    TcrComboBox* ediDocType = nullptr;
    TcrEdit* ediSize = nullptr;
    TcrEdit* ediSite = nullptr;
    TcrEdit* ediName = nullptr;
    TValueState* chgTopic = nullptr;
    TValueState* chgCaption = nullptr;
    TValueState* chgAcquisition = nullptr;
    TValueState* chgComment = nullptr;
    TcrEdit* edtCreationUserName = nullptr;
    TcrEdit* edtUpdateUserName = nullptr;
    TcrDateEdit* dedCreationTime = nullptr;
    TcrDateEdit* dedUpdateTime = nullptr;
    TcrTimeEdit* tedCreationTime = nullptr;
    TcrTimeEdit* tedUpdateTime = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;

private:
    void Fill();
    bool FEdit = false;
    IDocumentSiteFilePtr FDocSite;
    TDocumentSiteRecs FRecs;
    // While the form fills its controls, their changes are no user's.
    bool FFilling = false;
};
