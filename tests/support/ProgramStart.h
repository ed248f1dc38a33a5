#pragma once
// The program's entry run in a test's process on the test's own folders:
// the runtime folder (the single-instance lock), the temporary folder, the
// user's settings, a connection file naming the embedded server with its
// data in Folder/data, the start-up log, and the administrator's first
// password from the environment. Everything it changes for the process
// (environment, settings path, start-up globals, the application's name and the login's name rule, the modal dialogs' seam and
// the start-up hooks) is put back when the object ends; the test sets the
// hooks and the seam it needs in between.
#include "kernel/app/MapInit.h"
#include "kernel/app/MapLogin.h"
#include "kernel/base/Paths.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/UserLogin.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

class TProgramStartScope
{
public:
    TProgramStartScope(const QString& Folder, const QByteArray& AdminPassword) : FFolder(Folder)
    {
        const QString run = File(QStringLiteral("run"));
        QDir().mkpath(run);
        QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
        qputenv("KARBOLINEX_ADMIN_PASSWORD", AdminPassword);
        qputenv("TMPDIR", Folder.toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, File(QStringLiteral("config")));
        ConnectionFileOverride = File(QStringLiteral("karbolinex.asc"));
        QFile f(ConnectionFileOverride);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Connection]\naddress=<dll>\nport=8403\ndata-path=" + File(QStringLiteral("data")).toUtf8() + "\n");
        f.close();
        StartupLogFileName = File(QStringLiteral("karbolinex.log"));
        // The name the program logs in under, which the server's tables were
        // made for, rather than the test binary's.
        MapAppName = QStringLiteral("Karbolinex");
    }
    ~TProgramStartScope()
    {
        TAplikRes::ExecDialog = FSaved.Exec;
        StartupHooks = FSaved.Hooks;
        ConnectionFileOverride.clear();
        StartupLogFileName.clear();
        ProgramArguments.clear();
        LoginNameFromCommandLine = FSaved.LoginName;
        MapAppName = FSaved.AppName;
        qputenv("XDG_RUNTIME_DIR", FSaved.Runtime);
        qputenv("KARBOLINEX_ADMIN_PASSWORD", FSaved.Password);
        qputenv("TMPDIR", FSaved.Tmp);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        AppState = 0;
    }
    TProgramStartScope(const TProgramStartScope&) = delete;
    TProgramStartScope& operator=(const TProgramStartScope&) = delete;

    QString File(const QString& Name) const { return FFolder + QLatin1Char('/') + Name; }

private:
    QString FFolder;
    struct
    {
        QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
        QByteArray Password = qgetenv("KARBOLINEX_ADMIN_PASSWORD");
        QByteArray Tmp = qgetenv("TMPDIR");
        std::function<int(QDialog&)> Exec = TAplikRes::ExecDialog;
        TStartupHooks Hooks = StartupHooks;
        bool LoginName = LoginNameFromCommandLine;
        QString AppName = MapAppName;
    } FSaved;
};

// The password that a test's installation with the first password First has
// after its first login: the server demands a new one then.
inline QString ChangedFirstPassword(const QString& First) { return First + QStringLiteral("-2"); }

// The passwords changed at a first login, by the installation (its
// connection file) and the password the test gives.
inline QHash<QString, QString>& ChangedPasswords()
{
    static QHash<QString, QString> changed;
    return changed;
}

// The login dialog answered as a person would: Password typed and confirmed.
// When the dialog asks for a new password (the first login of an
// installation), ChangedFirstPassword(Password) is given, and every later
// dialog of that installation is answered with it in Password's place. The
// dialog's result (rejected when the login kept it open).
inline int AnswerLogin(TfrmAppLogin& Login, const QString& Password)
{
    Login.show();
    QCoreApplication::processEvents();
    const QString key = ConnectionFileOverride + QLatin1Char('\n') + Password;
    if (Login.pnlNewPassword && Login.pnlNewPassword->isVisible()) {
        const QString changed = ChangedFirstPassword(Password);
        Login.edtPassword->setText(Password);
        Login.edtNewPassword->setText(changed);
        Login.edtConfirmNewPassword->setText(changed);
        ChangedPasswords().insert(key, changed);
    } else {
        Login.edtPassword->setText(ChangedPasswords().value(key, Password));
    }
    Login.sbtOK->click();
    if (Login.isVisible())
        Login.reject();
    return Login.result();
}
