#pragma once
// The two lists of users for choosing: the users table ("Seznam uživatelů")
// for one or several users, and the shared user information ("Informační
// seznam") for several entries of given kinds. Users that may not be chosen
// are shown disabled. Several are chosen into an in-memory copy of the
// table's structure that vanishes with the list; the copy of the users never
// holds their password forms.
//
// Main thread only.
#include "kernel/base/UserRecords.h"
#include "kernel/browsers/gui/BrwMulti.h"

#include <QList>
#include <cstdint>

class TbrwUsers : public TbrwMulti
{
    Q_OBJECT

public:
    explicit TbrwUsers(QWidget* Owner = nullptr);

    // One user; aUser is where the list starts and, when confirmed, the
    // chosen one.
    static bool Select(uint32_t& aUser);
    // Several users; aUsers is the initial selection and, when confirmed,
    // the result in identifier order. A disabled user keeps his state: one
    // of the initial selection is returned, another never.
    static bool MultiSelect(QList<uint32_t>& aUsers);
    static bool MultiSelect(QList<uint32_t>& aUsers, const QList<uint32_t>& aDisabledUsers);

    // The image of a cell of the users list; 0 for none, -1 for a column
    // without images of its own.
    static int CellImage(const IidaDataSourcePtr& Source, const void* Rec, const QString& Field);

    QList<uint32_t> FDisabledUsers;
};

class TbrwUsersInfoDlg : public TbrwMulti
{
    Q_OBJECT

public:
    explicit TbrwUsersInfoDlg(QWidget* Owner = nullptr);

    // Several entries of one kind; aIDs is the initial selection and the
    // result.
    static bool MultiSelect(TUserInfoKind aUserInfoKind, QList<uint32_t>& aIDs);
    // Several users, those of aDisabledUsers disabled.
    static bool MultiSelectUser(QList<uint32_t>& aIDs, const QList<uint32_t>& aDisabledUsers);

    // The kind filter "BrwUsersInfo" on the source and the selection while
    // the base's step runs.
    void InternalMultiExecute(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                              const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                              const QString& BrowserCaption) override;
    bool InternalMultiSelect(const IidaDataSourcePtr& DataSource, const IidaDataSourcePtr& SelectDataSource,
                             const TWizardFields& Wizards, const QString& BrowserName, const QString& ConfigName,
                             const QString& BrowserCaption) override;

    // The filter's definition for the shown kinds; empty for all five.
    static QString KindFilter(const TUserInfoKinds& Kinds);
    // The state image of a cell of the list; -1 for a column without one.
    static int CellImage(const IidaDataSourcePtr& Source, const void* Rec, const QString& Field, uint32_t ActiveUser);

    TUserInfoKinds FUserInfoKinds;
    QList<uint32_t> FDisabledUsers;
};

// The dialog "Úprava jména": a person's name in four parts, the titles
// offered from lists but typed freely, at most 20 characters each.
class TfrmUserNameDlg : public TxForm
{
    Q_OBJECT

public:
    explicit TfrmUserNameDlg(QWidget* Owner = nullptr);

    static bool Execute(TUserName& aUserName);

    // The modal show goes through the resource module's seam.
    bool DoExecute() override;
    void BeforeExecute() override;
    bool ExecuteResult(int ModalResult) override;

    static QStringList PrefixTitles();
    static QStringList SuffixTitles();

    class TcrComboBox* cmbNamePrefix = nullptr;
    class TcrEdit* edtFirstName = nullptr;
    class TcrEdit* edtLastName = nullptr;
    class TcrComboBox* cmbNameSuffix = nullptr;
    class QPushButton* btnOK = nullptr;
    class QPushButton* btnCancel = nullptr;

    TUserName FUserName;
};
