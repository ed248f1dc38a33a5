#include "kernel/app/MapLogin.h"

#include "support/ShownMessages.h"
#include "kernel/base/MapInterface.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapInterface.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/SysAdminMgr.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace loginlooptest {

namespace {

// The login loop alone, with "admin" as the first command-line argument.
class TLoopOnly : public TMapLogin
{
public:
    using TMapLogin::Init_User;
    QString CommandLineLoginName() const override { return QStringLiteral("admin"); }
};

// What the login dialog was shown at one attempt.
struct TShownDialog
{
    QString LoginName;
    QString Password;
    QString Status;
};

class LoginLoop : public asctest::AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.file(QStringLiteral("config")));
        FSavedMap = Map;
        FSavedExec = TAplikRes::ExecDialog;
        FSavedFlag = LoginNameFromCommandLine;
        NewClient();
        Map = std::make_shared<TMapInterface>();
        Map->SetAsc(Clients.back().Asc);
        Sys = std::make_shared<TSysAdminMgr>(Clients.back().Ida, Clients.back().Asc);
        Map->SetSysAdmin(Sys);
    }
    void TearDown() override
    {
        Map = FSavedMap;
        TAplikRes::ExecDialog = FSavedExec;
        LoginNameFromCommandLine = FSavedFlag;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        AscFixture::TearDown();
    }
    // Answers each login dialog with the next password of Passwords under
    // the name "admin"; past the end, cancels.
    void Answer(const QStringList& Passwords)
    {
        TAplikRes::ExecDialog = [this, Passwords](QDialog& d) {
            auto& f = dynamic_cast<TfrmAppLogin&>(d);
            f.show();
            QCoreApplication::processEvents();
            Dialogs.push_back({f.edtLoginName->text(), f.edtPassword->text(), f.StatusPnl->text()});
            if (Dialogs.size() > size_t(Passwords.size())) {
                f.reject();
                return f.result();
            }
            f.edtLoginName->setText(QStringLiteral("admin"));
            f.edtPassword->setText(Passwords.at(int(Dialogs.size()) - 1));
            f.sbtOK->click();
            if (f.isVisible())
                f.reject();
            return f.result();
        };
    }

    std::shared_ptr<TSysAdminMgr> Sys;
    std::vector<TShownDialog> Dialogs;
    TShownMessages Messages;

private:
    IMapInterfacePtr FSavedMap;
    std::function<int(QDialog&)> FSavedExec;
    bool FSavedFlag = true;
};

} // namespace

TEST_F(LoginLoop, TheFirstAttemptUsesTheCommandLineNameAndTheRetryPasses)
{
    LoginNameFromCommandLine = true;
    Answer({QStringLiteral("špatné heslo"), QString::fromUtf8(asctest::cAdminPassword)});
    TLoopOnly login;
    login.Init_User();
    // The silent first attempt as ADMIN without a password was refused, so
    // the dialog opened with that name, and without an error: the user has
    // typed nothing yet.
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[0].LoginName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Dialogs[0].Password.isEmpty());
    EXPECT_TRUE(Dialogs[0].Status.isEmpty()) << Dialogs[0].Status.toStdString();
    // The wrong password was refused with a text of the server, and the
    // dialog does not bring the password back.
    EXPECT_FALSE(Dialogs[1].Status.isEmpty());
    EXPECT_TRUE(Dialogs[1].Password.isEmpty());
    EXPECT_NE(Sys->ActiveUser(), 0u);
    EXPECT_EQ(Sys->GetActiveUserRec().Common.LoginName.toUpper(), QStringLiteral("ADMIN"));
    for (const QString& m : Messages.Texts)
        EXPECT_FALSE(m.contains(QStringLiteral("špatné heslo"))) << m.toStdString();
    EXPECT_FALSE(LoginNameFromCommandLine);
}

TEST_F(LoginLoop, ALaterLoginStartsWithAnEmptyName)
{
    LoginNameFromCommandLine = false;
    Answer({QString::fromUtf8(asctest::cAdminPassword)});
    TLoopOnly login;
    login.Init_User();
    ASSERT_EQ(Dialogs.size(), 1u);
    EXPECT_TRUE(Dialogs[0].LoginName.isEmpty());
    EXPECT_NE(Sys->ActiveUser(), 0u);
}

TEST_F(LoginLoop, CancellingTheDialogAborts)
{
    LoginNameFromCommandLine = false;
    Answer({});
    TLoopOnly login;
    EXPECT_THROW(login.Init_User(), EAbort);
    EXPECT_EQ(Sys->ActiveUser(), 0u);
}

namespace {

// The whole login on the embedded server, with the connection file of the
// test; the steps of the services that the registry lacks find nothing.
class TWholeLogin : public TMapLogin
{
protected:
    void Init_Connection() override
    {
        FAscFileName = AscFile;
        TMapLogin::Init_Connection();
    }

public:
    static QString AscFile;
};
QString TWholeLogin::AscFile;

} // namespace

TEST_F(LoginLoop, CancelAtTheLoginRunsTheLogoutBeforeTheAbortGoesOn)
{
    Clients.back().Asc->Disconnect();
    TWholeLogin::AscFile = Dir.file(QStringLiteral("karbolinex.asc"));
    QFile f(TWholeLogin::AscFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\naddress=<dll>\nport=8403\n");
    f.close();
    auto saved = MapLoginClass;
    MapLoginClass = [] { return std::make_unique<TWholeLogin>(); };
    LoginNameFromCommandLine = false;
    bool connectedAtDialog = false;
    TAplikRes::ExecDialog = [&](QDialog&) {
        connectedAtDialog = Map->GetAsc()->OwnCID() != 0;
        return int(QDialog::Rejected);
    };
    EXPECT_THROW(TMapLogin::Login(), EAbort);
    MapLoginClass = saved;
    EXPECT_TRUE(connectedAtDialog);
    // The logout disconnected again.
    EXPECT_EQ(Map->GetAsc()->OwnCID(), 0);
    EXPECT_FALSE(IsAppState(0));
    EXPECT_TRUE(Messages.Texts.isEmpty()) << Messages.Texts.join(u'|').toStdString();
}

namespace {

class TMapGUIStep : public TMapLogin
{
public:
    using TMapLogin::Done_MapGUI;
    using TMapLogin::Init_MapGUI;
};

} // namespace

TEST_F(LoginLoop, RestructuresOfTheDefaultSessionReportToTheMainWindowUntilTheLogout)
{
    Map->SetIda(Clients.back().Ida);
    const QString name = Clients.back().Ida->GetDefaultSession();
    ASSERT_FALSE(name.isEmpty());
    struct TCall
    {
        QString Caption;
        int Total, Count;
    };
    std::vector<TCall> calls;
    auto saved = LoginRestructProcess;
    LoginRestructProcess = [&](bool& Abort, const QString& Caption, int32_t Total, int32_t Count) {
        calls.push_back({Caption, Total, Count});
        Abort = Count == 7;
    };
    TMapGUIStep().Init_MapGUI();
    const IidaSessionPtr session = Clients.back().Ida->SessionOpen(name);
    ASSERT_TRUE(session->GetOnProgress());
    bool abort = false;
    session->GetOnProgress()(abort, QStringLiteral("Restrukturalizace tabulky Obce na ver. 1.2"), 3, 10);
    EXPECT_FALSE(abort);
    session->GetOnProgress()(abort, QStringLiteral("Restrukturalizace tabulky Obce na ver. 1.2"), 7, 10);
    EXPECT_TRUE(abort);
    ASSERT_EQ(calls.size(), 2u);
    // The session passes its position before its total; the main window
    // takes the total first.
    EXPECT_EQ(calls[0].Total, 10);
    EXPECT_EQ(calls[0].Count, 3);
    EXPECT_EQ(calls[1].Caption, QStringLiteral("Restrukturalizace tabulky Obce na ver. 1.2"));
    TMapGUIStep().Done_MapGUI();
    EXPECT_FALSE(session->GetOnProgress());
    LoginRestructProcess = saved;
}

} // namespace loginlooptest
