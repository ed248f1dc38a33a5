#pragma once
// The user record dialog: one account created, edited or removed with its
// password policy, lock, platforms, group memberships, individual rights
// and history stamps. It never shows or edits a password.
//
// A save is one transaction of the configuration database: the user
// record, his password form (a new account's only), memberships, right set
// and, on removal, his configuration record either all land or none does.
// The users-information record and the users-log line follow the commit.
//
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/UserRecords.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TcrComboEdit;
class TcrEdit;
class TcrPageControl;
class TcrSpinEdit;
class TRightsFrame;
class TSysAdminMgr;
class IUsersFile;
struct TVirtualNode;

class TfrmUser : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmUser(QWidget* Owner = nullptr);
    ~TfrmUser() override;

    // Creates (dmNEW), edits or removes the user; true after OK with the
    // identifier (the new one after dmNEW) in UserID. A removal asks its
    // question without showing the window.
    static bool Execute(TModifyMode Mode, uint32_t& UserID);
    // Shows the user read-only; nothing is written however it closes.
    static void Execute(uint32_t UserID);

    bool DoExecute() override;
    int ShowModal();

    TModifyMode FMode = dmNEW;
    bool FInfo = false;
    uint32_t FUserID = 0;
    TUserRec FUserRec;
    bool GroupsChange = false;

    TcrPageControl* pgcUserInfo = nullptr;
    // Obecné
    TcrEdit* edtLoginName = nullptr;
    TcrComboEdit* cbeName = nullptr;
    TcrEdit* edtPersonalNumber = nullptr;
    TcrEdit* edtDescription = nullptr;
    TcrEdit* edtDepartmentNumber = nullptr;
    TcrEdit* edtDepartmentName = nullptr;
    TcrEdit* edtPhone = nullptr;
    TcrEdit* edtEmail = nullptr;
    QCheckBox* Platform[4] = {};
    QCheckBox* chbLockAccount = nullptr;
    QCheckBox* chbSystemLogin = nullptr;
    QCheckBox* chbForcedPassword = nullptr;
    TcrSpinEdit* edtForcedPasswordCount = nullptr;
    QCheckBox* chbPasswordsCount = nullptr;
    TcrSpinEdit* edtPasswordsCount = nullptr;
    QCheckBox* chbDaysCount = nullptr;
    TcrSpinEdit* edtDaysCount = nullptr;
    QCheckBox* chbChangePassword = nullptr;
    // Členství ve skupinách: entries "name=identifier".
    QListWidget* lsbIsMember = nullptr;
    QListWidget* lsbGroups = nullptr;
    QPushButton* sbtAddGroups = nullptr;
    QPushButton* sbtRemoveGroups = nullptr;
    // Nastavení práv
    TRightsFrame* RightsFrame = nullptr;
    QCheckBox* chbAdministrator = nullptr;
    // Historie
    TcrEdit* edtCreationUserName = nullptr;
    TcrEdit* edtCreationTime = nullptr;
    TcrEdit* edtUpdateUserName = nullptr;
    TcrEdit* edtUpdateTime = nullptr;
    TcrEdit* edtLastLoginTime = nullptr;
    TcrEdit* edtLastChangePassword = nullptr;
    QPushButton* sbtDeletePasswordHistory = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The identifiers of the lsbIsMember entries in list order.
    QList<uint32_t> MemberGroups() const;
    void sbtAddGroupsClick();
    void sbtRemoveGroupsClick();
    void cbeNameButtonClick();
    void sbtDeletePasswordHistoryClick();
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

    void done(int r) override;

private:
    void BuildGeneralPage(class QWidget* Page);
    void BuildMembershipPage(class QWidget* Page);
    void BuildRightsPage(class QWidget* Page);
    void BuildHistoryPage(class QWidget* Page);
    void FormShow();
    // Where an edit starts: by the page shown.
    QWidget* EditFocus() const;
    void PageChanged();
    void LockRule();
    void ForcedPasswordClick();
    void PasswordsCountClick();
    void DaysCountClick();
    void ChangePasswordClick();
    void ForcedPasswordCountChange();
    void MoveSelected(QListWidget* From, QListWidget* To);
    void UpdateGroupButtons();
    // Mixed instead of unchecked for a right that a member group holds.
    void ApplyGroupRights();
    bool MemberGroupHolds(TVirtualNode* Node) const;
    // Writes what follows the commit: the information record and the log.
    void SaveInfoAndLog();
    // The record errors of the dialog: caption "Identifikátor uživatele".
    [[noreturn]] void RaiseRecordError(const QString& Fmt, const std::shared_ptr<class IidaFile>& File) const;
    double CurrentTime() const;

    std::shared_ptr<TSysAdminMgr> FAdmin;
    std::shared_ptr<IUsersFile> FUsersFile;
    // The name as loaded, to find out whether it changed.
    TUserName FLoadedName;
    bool FApplyingGroupRights = false;
    // "Vymazat historii hesel" was used: the save clears the stored history.
    bool FClearHistory = false;
    // The lock the save changes: +1 locked, -1 unlocked, 0 as it was.
    int FLockChange = 0;
};
