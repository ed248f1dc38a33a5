// The System menu's administration commands: where they stand in the menu,
// who sees them, that they rest while a long process runs, that the
// administration opens for administrators only, and the change of the
// logged-in user's own password against the embedded server.
#include "kernel/users/gui/SysAdminActions.h"

#include "kernel/app/TbMainMenu.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/UserLogin.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersLogFile.h"
#include "kernel/users/gui/SysAdminDlg.h"
#include "support/ShownMessages.h"
#include "support/SysAdminDouble.h"

#include "GuiRegistryFixture.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

namespace sysadminactionstest {

namespace {

// A right counts as granted when its full name is in Granted, so a test grants one by appending
// the name before the rights are refreshed. With the list empty every right is refused.
class TGranted : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    TDateTime GetUpdateTime() override { return 0; }
    QStringList Granted;
};

class TRecordedRights : public IRightsReg
{
public:
    // Flattens one registration into one line, "name path|description path|group number", with the
    // path parts joined by backslashes, so that a test compares a whole registration with a single
    // string.
    void RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description) override
    {
        Lines << Name.join(u'\\') + u'|' + Description.join(u'\\') + u'|' + QString::number(int(DefaultGroups));
    }
    QStringList Lines;
};

// The logged-in user's record as the test sets it.
class TUserDouble : public karbo::test::TSysAdminDouble
{
public:
    // Returns a copy of Rec as it stands at the call, so a test changes who is logged in by
    // writing to Rec before the module asks again.
    TUserRec GetActiveUserRec() override { return Rec; }
    TUserRec Rec;
};

class SysAdminActions : public TGuiRegistryTest
{
protected:
    void SetUp() override
    {
        TGuiRegistryTest::SetUp();
        Admin = std::make_shared<TUserDouble>();
        Map->SetSysAdmin(Admin);
        // The fixture keeps a plain pointer and never deletes the module, which is made and
        // registered through Gui.
        Module = Gui->RegisterActionModule<TSysAdminActions>();
        Rights = std::make_shared<TGranted>();
    }
    void TearDown() override
    {
        // The application state lives outside the fixture, and SysAdminSeen leaves asProcess set
        // when it ends. Without this reset the commands of later tests would start out disabled.
        ResetAppState(asProcess);
        TGuiRegistryTest::TearDown();
    }
    // Brings the module up to date with Rights and Admin->Rec. Both have to be filled before the
    // call, since what is visible and enabled afterwards is worked out from them here.
    void Refresh()
    {
        Module->RefreshRights(Rights);
        Module->UpdateActions();
        Module->DisableMissingPieces();
    }
    std::shared_ptr<TUserDouble> Admin;
    std::shared_ptr<TGranted> Rights;
    TSysAdminActions* Module = nullptr;
};

} // namespace

TEST_F(SysAdminActions, StandInTheSystemMenuWithTheirCaptions)
{
    Gui->RegisterToolBar<TTbMainMenu>();
    Module->Activate();
    const IMapMenuItemPtr system = Gui->MainMenu()->GetItem(QStringLiteral("SystemMnu"));
    ASSERT_NE(system, nullptr);
    // Keyed by position, the map sorts itself, so the keys and captions compared below come in
    // menu order however the items were added: 1.0 the administration, 1.1 the users log, 3.0 the
    // password change. Other items of the menu are passed over, and two commands at one position
    // would overwrite each other and fail the comparison.
    QMap<double, QString> seen;
    for (int i = 0; i < system->ItemCount(); ++i)
        if (QAction* a = system->GetItem(i)->Action();
            a == Module->actShowSysAdmin || a == Module->actChangePassword || a == Module->actUsersLog)
            seen.insert(system->GetItem(i)->Position(), a->text());
    EXPECT_EQ(seen.keys(), (QList<double>{1.0, 1.1, 3.0}));
    EXPECT_EQ(seen.values(), (QStringList{QStringLiteral("Administrace ..."), QStringLiteral("Deník uživatelů  ..."),
                                          QStringLiteral("Změna hesla ...")}));
    EXPECT_EQ(Module->actShowSysAdmin->statusTip(), QStringLiteral("Administrace uživatelských účtů"));
    EXPECT_EQ(Module->actChangePassword->statusTip(), QStringLiteral("Změnit heslo aktivního uživatele"));
}

TEST_F(SysAdminActions, TheUsersLogIsARightOfTheAdministratorsByDefault)
{
    auto reg = std::make_shared<TRecordedRights>();
    Module->RegisterRights(reg);
    // Comparing with a list of one line also proves that the module registers no other right.
    EXPECT_EQ(reg->Lines, QStringList{QStringLiteral("SystemMnu\\UsersLog|Systém\\Deník uživatelů|") +
                                      QString::number(int(sgAdministrators))});
}

// Who is logged in and what he is granted, and which commands he sees.
struct TSeenCase
{
    const char* Name;
    bool Administrator;
    bool SystemLogin;
    bool LogRight;
    // The expected visibility of the administration, the password change and the users log. Admin
    // serves twice: it is also the expected enabled state of the administration.
    bool Admin, Password, Log;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// message instead of its raw bytes.
void PrintTo(const TSeenCase& C, std::ostream* Os) { *Os << C.Name; }

class SysAdminSeen : public SysAdminActions, public testing::WithParamInterface<TSeenCase>
{
};

TEST_P(SysAdminSeen, EachCommandIsSeenByWhomItServes)
{
    const TSeenCase& c = GetParam();
    Admin->Rec.Common.Properties.Administrator = c.Administrator;
    Admin->Rec.Common.Properties.SystemLogin = c.SystemLogin;
    if (c.LogRight)
        Rights->Granted << QStringLiteral("SystemMnu\\UsersLog");
    Refresh();
    EXPECT_EQ(Module->actShowSysAdmin->isVisible(), c.Admin);
    EXPECT_EQ(Module->actChangePassword->isVisible(), c.Password);
    EXPECT_EQ(Module->actUsersLog->isVisible(), c.Log);
    EXPECT_EQ(Module->actShowSysAdmin->isEnabled(), c.Admin);
    // From here the same user is looked at during a long process. Only UpdateActions is called,
    // not the whole Refresh, so the commands must go disabled without the rights being read again,
    // including those the case had enabled a moment before.
    SetAppState(asProcess);
    Module->UpdateActions();
    EXPECT_FALSE(Module->actShowSysAdmin->isEnabled());
    EXPECT_FALSE(Module->actChangePassword->isEnabled());
    EXPECT_FALSE(Module->actUsersLog->isEnabled());
}

// LogWithdrawn differs from Administrator only in the missing log right and loses only the log, so
// that command hangs on the right and not on being an administrator. SystemAccount differs from
// PlainUser only in SystemLogin and loses the password change.
INSTANTIATE_TEST_SUITE_P(Cases, SysAdminSeen,
                         testing::Values(TSeenCase{"Administrator", true, false, true, true, true, true},
                                         TSeenCase{"PlainUser", false, false, false, false, true, false},
                                         TSeenCase{"SystemAccount", false, true, false, false, false, false},
                                         TSeenCase{"LogWithdrawn", true, false, false, true, true, false}),
                         [](const testing::TestParamInfo<TSeenCase>& I) { return std::string(I.param.Name); });

TEST_F(SysAdminActions, TheAdministrationOpensForAnAdministratorOnly)
{
    TAdminFrameRegistryScope frames;
    int opened = 0;
    // The dialog runs its own loop: it is closed as the user would, once shown.
    QTimer closer;
    closer.setInterval(10);
    // The timer also ticks inside the dialog's own loop, which is what lets the test reach a
    // dialog while the call that opened it has not returned. Each tick that finds the dialog
    // visible counts once, and the click closes it, so one opening gives one count.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TfrmSysAdmin*>(w); d && d->isVisible()) {
                ++opened;
                d->sbtClose->click();
            }
    });
    closer.start();
    // The refused case goes first because opened is never set back: it must still be 0 here and
    // exactly 1 after the administrator's call.
    Admin->Rec.Common.Properties.Administrator = false;
    Module->actShowSysAdminExecute();
    // Nothing blocks when the dialog is refused, so pending events are handled here to give a due
    // tick its chance to find a dialog shown without a loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);
    Admin->Rec.Common.Properties.Administrator = true;
    Module->actShowSysAdminExecute();
    EXPECT_EQ(opened, 1);
}

namespace {

// The password change over a real embedded server: the administrator logged
// in, the login dialog answered through its modal seam.
class SysAdminPassword : public asctest::AscFixture
{
protected:
    void SetUp() override
    {
        AscFixture::SetUp();
        // Sends the user's native settings into the fixture's directory, away from those of the
        // person running the tests. Qt applies the path only to settings objects created after
        // this call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir.file(QStringLiteral("config")));
        // The three globals are saved before anything here replaces them and before the assertion
        // below can end SetUp early. GoogleTest runs TearDown even then, and it would otherwise
        // put back empty values.
        FSavedMap = Map;
        FSavedExec = TAplikRes::ExecDialog;
        FSavedAgain = SysAdminLoginAgain;
        TAsc& asc = NewClient();
        Map = std::make_shared<TMapInterface>();
        Map->SetAsc(Clients.back().Asc);
        Map->SetIda(Clients.back().Ida);
        Sys = std::make_shared<TSysAdminMgr>(Clients.back().Ida, Clients.back().Asc);
        Map->SetSysAdmin(Sys);
        // LoginAdmin gives the user's id, and 0 means that the login failed. The fatal assertion
        // then keeps the test body from running without an active user.
        const uint32_t id = LoginAdmin(asc);
        ASSERT_NE(id, 0u);
        Sys->Activate(id);
        SysAdminLoginAgain = [this] { ++LoginsAgain; };
    }
    void TearDown() override
    {
        // This hook and ExecDialog hold lambdas that capture the fixture, so both must be put back
        // before it is destroyed. The module is released while Map is still the one it worked
        // with.
        SysAdminLoginAgain = FSavedAgain;
        Module.reset();
        Map = FSavedMap;
        TAplikRes::ExecDialog = FSavedExec;
        // QSettings has no way to ask for the path it had before, so the usual location is set
        // again instead of a saved one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        AscFixture::TearDown();
    }
    // Each change dialog gets the next old password of Olds (and the new
    // one) and a login name typed over the shown one; past the end, cancels.
    void Answer(const QStringList& Olds, const QString& New)
    {
        // The lists are captured by value because the hook runs long after Answer has returned.
        // The reference cast throws when any dialog other than the login one arrives, which fails
        // the test.
        TAplikRes::ExecDialog = [this, Olds, New](QDialog& d) {
            auto& f = dynamic_cast<TfrmAppLogin&>(d);
            f.show();
            QCoreApplication::processEvents();
            // Taken before anything is typed, so the entry holds what the program itself put into
            // the dialog.
            Shown.push_back({f.windowTitle(), f.edtLoginName->text(), f.StatusPnl->text(),
                             f.edtLoginName->ReadOnly()});
            // The current dialog is already in Shown. With two old passwords the first dialog has
            // size 1 and takes entry 0, the second size 2 and entry 1, and a third, 3 > 2, is
            // cancelled. With none, the very first is cancelled.
            if (Shown.size() > size_t(Olds.size())) {
                f.reject();
                return f.result();
            }
            f.edtLoginName->setText(QStringLiteral("JINY"));
            f.edtPassword->setText(Olds.at(int(Shown.size()) - 1));
            f.edtNewPassword->setText(New);
            f.edtConfirmNewPassword->setText(New);
            f.sbtOK->click();
            // The OK button may leave the dialog open when it does not accept the input. Rejecting
            // it then gives the caller a definite result.
            if (f.isVisible())
                f.reject();
            return f.result();
        };
    }
    // Asks the server itself by logging in as ADMIN over the test's client, so the callers log
    // that client out first.
    bool Accepts(const QString& Password)
    {
        uint32_t id = 0;
        TMsgType type = mtDbg;
        QString msg;
        bool change = false;
        TAsc& asc = *Clients.back().Asc;
        const bool ok = asc.Login(QStringLiteral("ADMIN"), Password, QString(), id, type, msg, change);
        return ok;
    }

    struct TShown
    {
        QString Title, Name, State;
        bool ReadOnly;
    };
    std::shared_ptr<TSysAdminMgr> Sys;
    // Made with the fixture object, before SetUp runs, so its constructor still meets the previous
    // Map and not the one of this test.
    std::unique_ptr<TSysAdminActions> Module = std::make_unique<TSysAdminActions>();
    std::vector<TShown> Shown;
    TShownMessages Messages;
    int LoginsAgain = 0;

private:
    IMapInterfacePtr FSavedMap;
    std::function<int(QDialog&)> FSavedExec;
    std::function<void()> FSavedAgain;
};

} // namespace

TEST_F(SysAdminPassword, AWrongOldPasswordIsRefusedInTheDialogAndTheRightOneChangesIt)
{
    const QString right = QString::fromUtf8(asctest::cAdminPassword);
    const QString fresh = QStringLiteral("Nové heslo 2");
    Answer({QStringLiteral("špatné heslo"), right}, fresh);
    Module->actChangePasswordExecute();
    // Exactly two dialogs: one refused, one accepted, and none after the success. The assertion is
    // fatal because both entries are read below.
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0].Title, QStringLiteral("Změna hesla uživatele"));
    EXPECT_EQ(Shown[0].Name, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Shown[0].ReadOnly);
    EXPECT_EQ(Shown[0].State, QStringLiteral("Zadejte staré a 2x nové heslo"));
    // The server's refusal comes back into the dialog, the name is still the
    // active user's although something else was typed over it.
    EXPECT_NE(Shown[1].State, Shown[0].State);
    EXPECT_FALSE(Shown[1].State.isEmpty());
    EXPECT_EQ(Shown[1].Name, QStringLiteral("ADMIN"));
    EXPECT_TRUE(Messages.Texts.contains(QStringLiteral("Heslo bylo změněno."))) << Messages.Texts.join(u'|').toStdString();
    EXPECT_EQ(LoginsAgain, 0);
    // The users log has the change, the newest entry first.
    IidaManager& ida = *Clients.back().Ida;
    IidaTablePtr t = ida.TableOpen(ida.GetDefaultSession(), Clients.back().Asc->GetCfgDbName(), cUsersLogTable, QString());
    ASSERT_TRUE(t);
    TTableRecord r(t);
    QStringList lines;
    // Reads the log from first to last into the one record buffer and keeps each entry as
    // "message/user id", so that the text and the user it belongs to are checked together.
    for (bool more = t->First(); more; more = t->Next()) {
        ASSERT_TRUE(t->RecordRead(r.Data(), false));
        lines << r.Get(QStringLiteral("Msg")).toString() + u'/' + QString::number(r.Get(QStringLiteral("UserID")).toUInt());
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("změna hesla/") + QString::number(Sys->ActiveUser())))
        << lines.join(u'|').toStdString();
    Clients.back().Asc->Logout();
    // The old password is tried first: being refused, it needs no logout before the new one is
    // tried on the same client.
    EXPECT_FALSE(Accepts(right));
    EXPECT_TRUE(Accepts(fresh));
}

TEST_F(SysAdminPassword, ACancelledChangeChangesNothing)
{
    // With no old passwords to give, the first dialog is cancelled at once. A count of 1 then
    // shows that cancelling ends the change and does not ask again.
    Answer({}, QString());
    Module->actChangePasswordExecute();
    EXPECT_EQ(Shown.size(), 1u);
    EXPECT_FALSE(Messages.Texts.contains(QStringLiteral("Heslo bylo změněno.")));
    Clients.back().Asc->Logout();
    EXPECT_TRUE(Accepts(QString::fromUtf8(asctest::cAdminPassword)));
}

} // namespace sysadminactionstest
