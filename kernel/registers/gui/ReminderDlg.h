#pragma once
// TReminderDlg: the record of one reminder shown, created or edited: its
// date, text and note, who created and last changed it, and its documents.
// It works on the caller's record and writes no table. Main thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/registers/ReminderFile.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QAction;
class QWidget;
class TcrDateEdit;
class TcrEdit;
class TcrMemo;
class TcrTimeEdit;

class TReminderDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TReminderDlg(QWidget* Owner = nullptr);
    ~TReminderDlg() override;

    // Runs the dialog on aRec; true, with the confirmed record in aRec, on OK.
    static bool Execute(TMaskActionType aActionType, TReminderRec& aRec);
    // Shows the stored reminder aId read-only.
    static void View(uint32_t aId);

    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;
    // Enables the document item when the reminder has documents.
    void UpdateDocumentItem();

    // The checks of OK in their order; false, with the dialog kept open,
    // after the first that fails.
    bool FormCloseQuery();
    void mniDocumentsShowClick();

    TMaskActionType FActionType = matShow;
    TReminderRec FRec;

    QTabWidget* pgcReminder = nullptr;
    QWidget* sbxCommon = nullptr;
    QWidget* sbxComment = nullptr;
    QWidget* sbxHistory = nullptr;
    QLabel* lblDate = nullptr;
    TcrDateEdit* dedDate = nullptr;
    QLabel* lblCislo = nullptr;
    TcrEdit* edtContent = nullptr;
    TcrMemo* memComment = nullptr;
    TcrEdit* edtCreationUserName = nullptr;
    TcrDateEdit* dedCreationTime = nullptr;
    TcrTimeEdit* tedCreationTime = nullptr;
    QLabel* lblUpdateUserName = nullptr;
    TcrEdit* edtUpdateUserName = nullptr;
    QLabel* lblLastUpdate = nullptr;
    TcrDateEdit* dedUpdateTime = nullptr;
    TcrTimeEdit* tedUpdateTime = nullptr;
    TcrEdit* edtAppName = nullptr;
    QPushButton* sbtClose = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;
    QToolBar* tlbTools = nullptr;
    QAction* mniDocumentsShow = nullptr;

private:
    bool refuse(QWidget* Field, const QString& Text);
    void showUpdateGroup(bool Visible);
};
