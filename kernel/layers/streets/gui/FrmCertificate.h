#pragma once
// The dialog of one certificate of the street network's code book (a decree
// or an approval): shown read-only, edited or created on three pages (the
// common data, the note, the history). It asks the user's rights, stamps a
// new or changed certificate with the user and the server's time, refuses an
// empty or taken reference number and an empty or invalid date of issue
// before it lets the user confirm, and shows the documents linked to the
// certificate. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/layers/streets/CertificateFile.h"

#include <QStringList>

class QAction;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QWidget;
class TcrComboBox;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrTimeEdit;

// The street network's database, as the server client names it; empty
// without the client.
QString StreetNetDatabase();
// The site types the certificates' documents are kept in: the local one.
inline constexpr uint32_t CertificateDocSites = 1;

class TfrmCertificate : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmCertificate(QWidget* Owner = nullptr);
    ~TfrmCertificate() override;

    // Shows, edits or creates aRec; true with the confirmed values in aRec.
    static bool Execute(TMaskActionType aActionType, TCertificateRec& aRec);
    // Shows the certificate of that type and identifier from the code book.
    static void View(TCertificateType aType, uint32_t aId);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    // The right the action asks for; empty for actions without a check.
    QString RightName() const;
    void UpdateControls();
    // The checks of OK, in order; false after the first failing one, its
    // warning shown, the first page active and its control focused.
    bool FormCloseQuery();
    void mniDocumentsShowClick();

    TMaskActionType FActionType = matShow;
    TCertificateRec FRec;

    QTabWidget* pgcCertificate = nullptr;
    QWidget* sbxCommon = nullptr;
    QWidget* sbxComment = nullptr;
    QWidget* sbxHistory = nullptr;
    TcrEdit* edtReferenceNumber = nullptr;
    TcrDateEdit* dedDate = nullptr;
    TcrComboBox* edAuthority = nullptr;
    TcrComboBox* edDivision = nullptr;
    TcrEdit* edtPlace = nullptr;
    TcrEdit* edtDescription = nullptr;
    TcrMemo* memComment = nullptr;
    QLabel* lblCreationUser = nullptr;
    QLabel* lblCreationTime = nullptr;
    QLabel* lblUpdateUser = nullptr;
    QLabel* lblUpdateTime = nullptr;
    TcrEdit* edtCreationUserName = nullptr;
    TcrEdit* edtUpdateUserName = nullptr;
    TcrDateEdit* dedCreationTime = nullptr;
    TcrDateEdit* dedUpdateTime = nullptr;
    TcrTimeEdit* tedCreationTime = nullptr;
    TcrTimeEdit* tedUpdateTime = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    QToolBar* tlbTools = nullptr;
    QAction* mniDocumentsShow = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // Opens the documents-link table and enables the documents' item.
    void FormShow();
    // A failed check: the warning, the first page, the control focused.
    bool Refuse(const QString& Text, QWidget* Control);
};
