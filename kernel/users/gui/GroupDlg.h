#pragma once
// The group record dialog: one group of users created, edited or removed
// with its description, members, rights and history stamps.
//
// A save is one transaction of the configuration database: the group
// record, its members and its right set either all land or none does. The
// users-information record and the users-log line follow the commit.
//
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QString>
#include <memory>

class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QTimeEdit;
class QWidget;
class TcrEdit;
class TcrPageControl;
class TRightsFrame;
class TSysAdminMgr;
class IGroupsFile;
class IidaFile;

class TfrmGroup : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmGroup(QWidget* Owner = nullptr);
    ~TfrmGroup() override;

    // Creates (dmNEW), edits or removes the group; true after OK with the
    // identifier (the new one after dmNEW) in GroupID. A removal asks its
    // question without showing the window.
    static bool Execute(TModifyMode Mode, uint32_t& GroupID);

    bool DoExecute() override;
    int ShowModal();

    TModifyMode FMode = dmNEW;
    uint32_t FGroupID = 0;
    double FCreationTime = 0;
    uint32_t FCreationUser = 0;
    // Set by every move between the member lists, never cleared.
    bool PerformUpdate = false;

    TcrPageControl* pgcGroupInfo = nullptr;
    TcrEdit* edtName = nullptr;
    TcrEdit* edtDescription = nullptr;
    QListWidget* lsbIsMember = nullptr;
    QListWidget* lsbUsers = nullptr;
    QPushButton* sbtAddUsers = nullptr;
    QPushButton* sbtRemoveUsers = nullptr;
    QWidget* pnlButtons = nullptr;
    TRightsFrame* RightsFrame = nullptr;
    TcrEdit* edtCreationUserName = nullptr;
    QDateEdit* dedCreationDate = nullptr;
    QTimeEdit* tedCreationDate = nullptr;
    TcrEdit* edtUpdateUserName = nullptr;
    QDateEdit* dedLastUpdate = nullptr;
    QTimeEdit* tedLastUpdate = nullptr;
    // The widgets of the update row, shown only for an updated record.
    QList<QWidget*> UpdateRow;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The identifiers of the lsbIsMember entries in list order.
    QList<uint32_t> Members() const;
    void sbtAddUsersClick();
    void sbtRemoveUsersClick();
    // The validation of closing with OK; false keeps the dialog open.
    bool FormCloseQuery();

    void LoadData();
    void SaveData();

protected:
    virtual void LoadData_Common();
    virtual void SaveData_Common();
    virtual void LoadData_Membership();
    virtual void SaveData_Membership();
    virtual void LoadData_Rights();
    virtual void SaveData_Rights();

    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildGeneralPage(QWidget* Page);
    void BuildMembersPage(QWidget* Page);
    void BuildHistoryPage(QWidget* Page);
    void FormShow();
    QWidget* EditFocus() const;
    void MoveSelected(QListWidget* From, QListWidget* To);
    void UpdateButtons();
    void LayoutMembers();
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void SaveInfoAndLog();
    [[noreturn]] void RaiseRecordError(const QString& Fmt, const std::shared_ptr<IidaFile>& File) const;
    double CurrentTime() const;

    std::shared_ptr<TSysAdminMgr> FAdmin;
    std::shared_ptr<IGroupsFile> FGroupsFile;
    QWidget* FMembersPage = nullptr;
    QLabel* FUsersLabel = nullptr;
    QString FName;
    QString FDescription;
};
