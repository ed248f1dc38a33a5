#pragma once
// The login dialog: the one dialog through which a user identifies to the
// program. The login at start-up, the lock of the running program and the
// user's own password change open it through Execute; it checks the entries
// for consistency, remembers the last login name per application in the
// user's settings and hands the entries back. Whether they are right is for
// the caller and the application server to decide.
//
// Passwords travel only in the returned record: they are never logged, put
// into a message or an exception, or stored, and the fields are emptied when
// the dialog closes. Main thread only.
#include "kernel/base/Log.h"
#include "kernel/base/UserRecords.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TcrEdit;

class TfrmAppLogin : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAppLogin(QWidget* Owner = nullptr);
    ~TfrmAppLogin() override;

    // Shows the dialog modally (through the resource module's modal seam)
    // with StateMsg in the colour of StateType. ChangeLoginName lets the user
    // edit the login name; ChangePassword asks for a new password with its
    // confirmation. True when the user confirmed with OK: Rec then holds the
    // login name and the password, and the new password only for a password
    // change. An unexpected error is reported and gives false.
    // OwnAccount (with ChangePassword and without ChangeLoginName): the
    // logged-in user changes his own password; the caption says so, and
    // his name stays read-only.
    static bool Execute(TUserLoginRec& Rec, TMsgType StateType, const QString& StateMsg, bool ChangeLoginName,
                        bool ChangePassword, bool OwnAccount = false);

    // The colour in which the state message of that kind is shown.
    static QColor StateColor(TMsgType StateType);
    // The application's name: that of the application-server client in the
    // service registry, else the executable's name.
    static QString LoginAppName();
    // The group of the program's settings that keeps "LoginName" for the
    // application of that name (two applications keep their own last
    // logins); earlier versions named a settings file of their own so.
    static QString LoginSettingsName(const QString& AppName);

    // The client height with and without the new-password panel.
    static constexpr int FullClientHeight = 233;
    static constexpr int ClientWidth = 334;
    static constexpr int NewPasswordPanelHeight = 61;

    QLabel* Image1 = nullptr;
    QLabel* lblAppName = nullptr;
    QLabel* StatusPnl = nullptr;
    QLabel* lblLoginName = nullptr;
    TcrEdit* edtLoginName = nullptr;
    QLabel* lblPassword = nullptr;
    TcrEdit* edtPassword = nullptr;
    QWidget* pnlNewPassword = nullptr;
    QLabel* lblNewPassword = nullptr;
    TcrEdit* edtNewPassword = nullptr;
    QLabel* lblConfirmNewPassword = nullptr;
    TcrEdit* edtConfirmNewPassword = nullptr;
    QPushButton* sbtOK = nullptr;
    QPushButton* sbtCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // OK runs the checks first and closes only when they pass; every close
    // takes the entries out of the fields.
    void done(int r) override;

private:
    // The checks of OK in their order; false keeps the dialog open.
    bool FormCloseQuery();
    void FormShow();
    // Empties the password fields.
    void ClearPasswords();
    void SetClientHeight(int Height);
    // Over the middle of the main window, when the program shows one.
    void CentreOnMainForm();

    bool FChangeLoginName = false;
    bool FChangePassword = false;
    bool FOwnAccount = false;
    // The entries taken out of the fields when the dialog closed with OK
    // after its checks passed.
    TUserLoginRec FEntries;
    bool FConfirmed = false;
};
