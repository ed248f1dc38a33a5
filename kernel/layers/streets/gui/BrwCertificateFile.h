#pragma once
// The browser of the code book of one certificate type of the street
// network (decrees or approvals): to look at, to pick one, and, when the
// caller allows it, to add, edit and delete certificates through the
// certificate dialog and to maintain their linked documents. A deleted
// certificate goes into the archive of changes; a new one is added under
// the next free identifier without touching a certificate another session
// added meanwhile.
//
// Each class operation opens its own copy of the code book, which goes with
// the form. The type is kept apart from the other by a filter on the
// browsed source, removed on every way out. Main thread only.
#include "kernel/browsers/gui/BrowserDlg.h"
#include "kernel/controls/VirtualTree.h"
#include "kernel/layers/streets/CertificateFile.h"

class QAction;

class TBrwCertificateFile : public TBrowserDlg
{
    Q_OBJECT

public:
    explicit TBrwCertificateFile(QWidget* Owner = nullptr);
    ~TBrwCertificateFile() override;

    // Browses the code book of the type; aEditable allows the record and
    // document edits.
    static void Execute(TCertificateType aType, bool aEditable);
    // Lets the user pick a certificate of the type; true with it in aRec.
    static bool Select(TCertificateType aType, TCertificateRec& aRec);

    void InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& ConfigName,
                         const QString& BrowserCaption) override;
    bool InternalSelect(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                        const QString& BrowserName, const QString& ConfigName, const QString& BrowserCaption,
                        void* Rec) override;
    void UpdateControls() override;

    // The tool-bar commands.
    void mniRecordShowClick();
    void mniRecordEditClick();
    void mniRecordAddClick();
    void mniRecordDeleteClick();
    void mniDocumentsShowClick();
    void mniDocumentsEditClick();
    // The grid's picture of a documents column: 137 when the row has
    // documents, else 0; other columns keep theirs.
    void IdaBrowserGetImageIndex(PVirtualNode Node, int Column, int& ImageIndex);

    TCertificateType CertificateType() const { return FCertificateType; }
    bool Editable() const { return FEditable; }
    const ICertificateFilePtr& CertificateFile() const { return FCertificateFile; }

    QAction* mniRecordShow = nullptr;
    QAction* mniRecordEdit = nullptr;
    QAction* mniRecordAdd = nullptr;
    QAction* mniRecordDelete = nullptr;
    QAction* mniDocumentsShow = nullptr;
    QAction* mniDocumentsEdit = nullptr;

private:
    // Checks the right and opens the code book; false, with the reason
    // shown, when the form must not open.
    bool Prepare(TCertificateType aType, bool aEditable);
    // The selected certificate read whole from the code book; false, with
    // the read failure shown under Caption, when there is none.
    bool SelectedCertificate(const QString& Caption, TCertificateRec& Rec);
    void ShowFailure(const QString& Format, const QString& Caption, const QString& Value);
    // Writes Rec (a new one added under a free identifier), then rereads
    // the grid at it; the write failure shown when it cannot.
    void Write(TCertificateRec& Rec, bool New);
    void RereadAt(const TCertificateRec& Rec);
    void ShowDocuments(bool Editable);

    TCertificateType FCertificateType = ctDecree;
    bool FEditable = false;
    ICertificateFilePtr FCertificateFile;
};
