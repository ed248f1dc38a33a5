#include "kernel/forms/UserLogin.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/UserSettings.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "support/AscDouble.h"
#include "support/EmptyRegistry.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <functional>

namespace userlogintest {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// ---- a registry with nothing but an application-server client -------------

// The client of an application of that name, its title the same name.
std::shared_ptr<karbo::test::TAscDouble> NewAsc(const QString& AppName)
{
    auto asc = std::make_shared<karbo::test::TAscDouble>();
    asc->AppName = AppName;
    asc->Title = AppName;
    return asc;
}

class TAscOnlyRegistry : public TEmptyRegistry
{
public:
    explicit TAscOnlyRegistry(IAscPtr Asc) : FAsc(std::move(Asc)) {}
    IAscPtr GetAsc() const override { return FAsc; }
    void SetAsc(const IAscPtr& Value) override { FAsc = Value; }
    void FreeInterfaces() override { FAsc.reset(); }

private:
    IAscPtr FAsc;
};

// ---- driving the dialog ----------------------------------------------------

const QString WarnEmptyName = u("Přihlašovací jméno musí být vyplněno!<BR>Zadejte prosím údaje znovu.");
const QString WarnSamePassword = u("Původní a nové heslo se shodují!<BR>Zadejte prosím nové heslo znovu.");
const QString WarnMismatch = u("Nové heslo a jeho potvrzení se neshodují!<BR>Zadejte prosím potvrzení hesla znovu.");
const QString WarnEmptyNew = u("Nové heslo musí být vyplněno!<BR>Zadejte prosím nové heslo znovu.");

// Types the text into the edit key by key, as a user would.
void typeText(QWidget* Edit, const QString& Text)
{
    for (const QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Edit, &release);
    }
}

class LoginDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ConfigDir());
        FPreviousExec = TAplikRes::ExecDialog;
        FPreviousMap = Map;
        Map.reset();
        FMessages = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                Kinds << Kind;
                return true;
            });
    }
    void TearDown() override
    {
        FMessages.reset();
        Map = FPreviousMap;
        TAplikRes::ExecDialog = FPreviousExec;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    QString ConfigDir() const { return FHome.file(QStringLiteral("config")); }
    // The stored login name of the application, null when there is none.
    QVariant StoredName(const QString& AppName) const
    {
        return OpenUserSettings()->value(TfrmAppLogin::LoginSettingsName(AppName) + QStringLiteral("/LoginName"));
    }
    // The program's own settings file, spelled out here rather than asked of
    // the program: organisation "Xarn", the executable's name.
    QString ProgramSettingsFile() const
    {
        return ConfigDir() + QStringLiteral("/Xarn/") + ExeName() + QStringLiteral(".conf");
    }
    // Every file below the test's home.
    QStringList FilesInHome() const
    {
        QStringList files;
        QDirIterator it(FHome.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    }
    QString ExeName() const { return GetExeFileName(); }

    // Runs Execute; Script acts on the dialog while it is on screen. The
    // dialog's own result is what the modal run gives back.
    bool Run(TUserLoginRec& Rec, bool ChangeLoginName, bool ChangePassword,
             const std::function<void(TfrmAppLogin&)>& Script, TMsgType StateType = mtInf,
             const QString& StateMsg = QString())
    {
        TAplikRes::ExecDialog = [&](QDialog& d) {
            auto& form = dynamic_cast<TfrmAppLogin&>(d);
            form.show();
            QCoreApplication::processEvents();
            Script(form);
            if (form.isVisible())
                form.reject();
            return form.result();
        };
        return TfrmAppLogin::Execute(Rec, StateType, StateMsg, ChangeLoginName, ChangePassword);
    }

    karbo::test::TempDir FHome;
    QStringList Shown;
    QList<TAniDialogType> Kinds;

private:
    std::function<int(QDialog&)> FPreviousExec;
    IMapInterfacePtr FPreviousMap;
    std::unique_ptr<TMessagePresenterScope> FMessages;
};

// ---- the three callers' forms ------------------------------------------------

struct FlagsCase
{
    const char* name;
    bool changeLoginName;
    bool changePassword;
    const char* caption;
    bool nameReadOnly;
    bool panelShown;
    int height;
};
void PrintTo(const FlagsCase& c, std::ostream* os) { *os << c.name; }

class LoginFlags : public LoginDialogTest, public ::testing::WithParamInterface<FlagsCase>
{
};

TEST_P(LoginFlags, CaptionNameAndPanelFollowTheFlags)
{
    const FlagsCase& c = GetParam();
    TUserLoginRec rec;
    rec.LoginName = QStringLiteral("NOVAK");
    bool ran = false;
    const bool ok = Run(rec, c.changeLoginName, c.changePassword, [&](TfrmAppLogin& f) {
        ran = true;
        EXPECT_EQ(f.windowTitle(), u(c.caption));
        EXPECT_EQ(f.edtLoginName->isReadOnly(), c.nameReadOnly);
        EXPECT_EQ(f.pnlNewPassword->isVisible(), c.panelShown);
        EXPECT_EQ(f.height(), c.height);
        EXPECT_EQ(f.width(), 334);
        // The buttons stay at the bottom, inside the smaller form too.
        EXPECT_LE(f.sbtOK->geometry().bottom(), c.height);
        EXPECT_GT(f.sbtOK->geometry().top(), f.edtPassword->geometry().bottom());
        EXPECT_EQ(f.sbtCancel->text(), u("Konec"));
        EXPECT_EQ(f.sbtCancel->toolTip(), u("Program bude ukončen"));
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ok);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, LoginFlags,
    ::testing::Values(FlagsCase{"login", true, false, "Přihlášení uživatele", false, false, 172},
                      FlagsCase{"lock", false, false, "Odemknout program", true, false, 172},
                      FlagsCase{"password_change", true, true, "Změna hesla uživatele", true, true, 233},
                      FlagsCase{"lock_with_change", false, true, "Odemknout program", true, true, 233}),
    [](const ::testing::TestParamInfo<FlagsCase>& i) { return std::string(i.param.name); });

// ---- the state message ---------------------------------------------------------

struct StateCase
{
    const char* name;
    TMsgType type;
    QRgb rgb;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class LoginState : public LoginDialogTest, public ::testing::WithParamInterface<StateCase>
{
};

TEST_P(LoginState, MessageInTheColourOfItsKind)
{
    const StateCase& c = GetParam();
    TUserLoginRec rec;
    const QString msg = u("Neplatné heslo <b>uživatele</b>");
    Run(
        rec, true, false,
        [&](TfrmAppLogin& f) {
            EXPECT_EQ(f.StatusPnl->text(), msg);
            // The server's text is shown as it came, not read as mark-up.
            EXPECT_EQ(f.StatusPnl->textFormat(), Qt::PlainText);
            EXPECT_EQ(f.StatusPnl->palette().color(QPalette::WindowText).rgb(), c.rgb);
            EXPECT_TRUE(f.StatusPnl->font().bold());
        },
        c.type, msg);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoginState,
                         ::testing::Values(StateCase{"sec_red", mtSec, qRgb(255, 0, 0)},
                                           StateCase{"err_maroon", mtErr, qRgb(128, 0, 0)},
                                           StateCase{"wrn_navy", mtWrn, qRgb(0, 0, 128)},
                                           StateCase{"inf_black", mtInf, qRgb(0, 0, 0)},
                                           StateCase{"dbg_grey", mtDbg, qRgb(128, 128, 128)}),
                         [](const ::testing::TestParamInfo<StateCase>& i) { return std::string(i.param.name); });

// ---- focus and the remembered login name ----------------------------------------

TEST_F(LoginDialogTest, FirstStartFocusesTheEmptyLoginName)
{
    TUserLoginRec rec;
    Run(rec, true, false, [&](TfrmAppLogin& f) {
        EXPECT_TRUE(f.edtLoginName->text().isEmpty());
        EXPECT_EQ(f.focusWidget(), f.edtLoginName);
    });
}

TEST_F(LoginDialogTest, RememberedNameIsSuggestedAndFocusGoesToThePassword)
{
    const QString settingsFile = ProgramSettingsFile();

    // Cancel checks nothing and writes nothing.
    TUserLoginRec rec;
    EXPECT_FALSE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        f.edtLoginName->setText(QStringLiteral("NOVAK"));
        f.sbtCancel->click();
        EXPECT_FALSE(f.isVisible());
    }));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(rec.LoginName.isEmpty());
    EXPECT_FALSE(QFile::exists(settingsFile)) << "reading the name must not create the settings";

    EXPECT_TRUE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        f.edtLoginName->setText(QStringLiteral("NOVAK"));
        f.edtPassword->setText(QStringLiteral("x"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(rec.LoginName, QStringLiteral("NOVAK"));
    EXPECT_EQ(StoredName(ExeName()).toString(), QStringLiteral("NOVAK"));

    TUserLoginRec next;
    Run(next, true, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.edtLoginName->text(), QStringLiteral("NOVAK"));
        EXPECT_EQ(f.focusWidget(), f.edtPassword);
    });

    // The caller's name wins over the remembered one.
    TUserLoginRec given;
    given.LoginName = QStringLiteral("DVORAK");
    Run(given, false, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.edtLoginName->text(), QStringLiteral("DVORAK"));
        EXPECT_EQ(f.focusWidget(), f.edtPassword);
    });
    EXPECT_EQ(StoredName(ExeName()).toString(), QStringLiteral("NOVAK")) << "only OK writes the name";
}

TEST_F(LoginDialogTest, NameIsKeptPerApplicationOfTheServerClient)
{
    Map = std::make_shared<TAscOnlyRegistry>(NewAsc(u("Nehody Praha")));
    TUserLoginRec rec;
    EXPECT_TRUE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.lblAppName->text(), u("Nehody Praha"));
        f.edtLoginName->setText(QStringLiteral("NOVAK"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(StoredName(u("Nehody Praha")).toString(), QStringLiteral("NOVAK"));
    EXPECT_FALSE(StoredName(ExeName()).isValid());

    // A registry without a client: the executable's name.
    Map = std::make_shared<TAscOnlyRegistry>(nullptr);
    Run(rec, true, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.lblAppName->text(), ExeName());
        EXPECT_EQ(f.edtLoginName->text(), QStringLiteral("NOVAK")) << "the caller's name";
    });
    TUserLoginRec empty;
    Run(empty, true, false, [&](TfrmAppLogin& f) { EXPECT_TRUE(f.edtLoginName->text().isEmpty()); });
}

TEST_F(LoginDialogTest, ApplicationNameCannotLeadTheSettingsOutOfTheirFolder)
{
    Map = std::make_shared<TAscOnlyRegistry>(NewAsc(u("../../uniklo")));
    TUserLoginRec rec;
    EXPECT_TRUE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.lblAppName->text(), u("../../uniklo"));
        f.edtLoginName->setText(QStringLiteral("NOVAK"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(TfrmAppLogin::LoginSettingsName(u("../../uniklo")), u(".._.._uniklo"));
    EXPECT_EQ(StoredName(u("../../uniklo")).toString(), QStringLiteral("NOVAK"));
    EXPECT_EQ(OpenUserSettings()->childGroups(), QStringList{u(".._.._uniklo")}) << "one group, not nested ones";
    EXPECT_EQ(FilesInHome(), QStringList{ProgramSettingsFile()});
}

// A new user's first login writes the program's one settings file, whatever
// the server calls the application, and the next start suggests the name.
TEST_F(LoginDialogTest, AFirstLoginWritesOnlyTheProgramsSettingsFile)
{
    ASSERT_EQ(OpenUserSettings()->fileName(), ProgramSettingsFile());
    ASSERT_TRUE(FilesInHome().isEmpty());
    Map = std::make_shared<TAscOnlyRegistry>(NewAsc(u("Karbolinex")));
    TUserLoginRec rec;
    EXPECT_TRUE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        f.edtLoginName->setText(u("Nováková"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(FilesInHome(), QStringList{ProgramSettingsFile()});

    TUserLoginRec next;
    Run(next, true, false, [&](TfrmAppLogin& f) { EXPECT_EQ(f.edtLoginName->text(), u("Nováková")); });
    EXPECT_EQ(StoredName(u("Karbolinex")).toString(), u("Nováková"));
}

// Earlier versions kept the name in a file named for the application: it is
// suggested while the program's settings have none, and after the next OK the
// program's settings alone decide.
TEST_F(LoginDialogTest, TheNameOfTheFormerFileIsTakenOver)
{
    Map = std::make_shared<TAscOnlyRegistry>(NewAsc(u("Karbolinex")));
    const QString formerFile = ConfigDir() + QStringLiteral("/Xarn/Karbolinex.conf");
    {
        QSettings former(formerFile, QSettings::NativeFormat);
        former.setValue(QStringLiteral("LoginName"), u("DVOŘÁK"));
    }
    TUserLoginRec rec;
    EXPECT_FALSE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.edtLoginName->text(), u("DVOŘÁK"));
        EXPECT_EQ(f.focusWidget(), f.edtPassword);
        f.sbtCancel->click();
    }));
    EXPECT_FALSE(QFile::exists(ProgramSettingsFile())) << "reading the former name writes nothing";

    EXPECT_TRUE(Run(rec, true, false, [&](TfrmAppLogin& f) {
        EXPECT_EQ(f.edtLoginName->text(), u("DVOŘÁK"));
        f.sbtOK->click();
    }));
    EXPECT_EQ(StoredName(u("Karbolinex")).toString(), u("DVOŘÁK"));
    {
        QSettings former(formerFile, QSettings::NativeFormat);
        former.setValue(QStringLiteral("LoginName"), u("STARY"));
    }
    TUserLoginRec next;
    Run(next, true, false, [&](TfrmAppLogin& f) { EXPECT_EQ(f.edtLoginName->text(), u("DVOŘÁK")); });

    // Another application of the server has no name of its own yet and
    // takes over nothing of this one's.
    Map = std::make_shared<TAscOnlyRegistry>(NewAsc(u("Nehody Praha")));
    TUserLoginRec other;
    Run(other, true, false, [&](TfrmAppLogin& f) { EXPECT_TRUE(f.edtLoginName->text().isEmpty()); });
}

// ---- the checks of OK -------------------------------------------------------------

TEST_F(LoginDialogTest, EmptyNameIsRefusedAndNoNewPasswordWithoutAChange)
{
    TUserLoginRec rec;
    const bool ok = Run(rec, true, false, [&](TfrmAppLogin& f) {
        f.edtPassword->setText(QStringLiteral("tajne"));
        // Enter in the password field confirms, as OK does.
        f.edtPassword->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(f.edtPassword, &enter);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Shown, QStringList{WarnEmptyName});
        EXPECT_EQ(Kinds, QList<TAniDialogType>{dtWRN});
        EXPECT_EQ(f.focusWidget(), f.edtLoginName);
        EXPECT_EQ(f.edtPassword->text(), QStringLiteral("tajne")) << "the password stays for the next try";

        f.edtLoginName->setText(QStringLiteral("NOVAK"));
        // Hidden fields are not a password change.
        f.edtNewPassword->setText(QStringLiteral("jine"));
        f.edtConfirmNewPassword->setText(QStringLiteral("jine"));
        f.sbtOK->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(Shown.size(), 1);
    EXPECT_EQ(rec.LoginName, QStringLiteral("NOVAK"));
    EXPECT_EQ(rec.Password, QStringLiteral("tajne"));
    EXPECT_TRUE(rec.NewPassword.isEmpty());
}

TEST_F(LoginDialogTest, EmptyNameAndSamePasswordsGiveBothWarningsThenAnEmptyNewPasswordIsRefused)
{
    TUserLoginRec rec;
    rec.NewPassword = QStringLiteral("stare-z-minula");
    const bool ok = Run(rec, true, true, [&](TfrmAppLogin& f) {
        f.edtPassword->setText(QStringLiteral("abc"));
        f.edtNewPassword->setText(QStringLiteral("abc"));
        f.edtConfirmNewPassword->setText(QStringLiteral("abc"));
        f.sbtOK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Shown, (QStringList{WarnEmptyName, WarnSamePassword}));
        EXPECT_TRUE(f.edtNewPassword->text().isEmpty());
        EXPECT_TRUE(f.edtConfirmNewPassword->text().isEmpty());
        EXPECT_EQ(f.edtPassword->text(), QStringLiteral("abc"));
        EXPECT_EQ(f.focusWidget(), f.edtNewPassword);

        // The two emptied fields agree, but an empty new password is no change.
        Shown.clear();
        f.edtLoginName->setText(QStringLiteral("NOVAK"));
        f.sbtOK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Shown, QStringList{WarnEmptyNew});
        EXPECT_EQ(f.focusWidget(), f.edtNewPassword);

        Shown.clear();
        f.edtNewPassword->setText(QStringLiteral("def"));
        f.edtConfirmNewPassword->setText(QStringLiteral("def"));
        f.sbtOK->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_EQ(rec.LoginName, QStringLiteral("NOVAK"));
    EXPECT_EQ(rec.Password, QStringLiteral("abc"));
    EXPECT_EQ(rec.NewPassword, QStringLiteral("def"));
}

TEST_F(LoginDialogTest, MismatchedConfirmationClearsTheConfirmationOnly)
{
    TUserLoginRec rec;
    rec.LoginName = QStringLiteral("NOVAK");
    Run(rec, true, true, [&](TfrmAppLogin& f) {
        f.edtPassword->setText(QStringLiteral("abc"));
        f.edtNewPassword->setText(QStringLiteral("def"));
        f.edtConfirmNewPassword->setText(QStringLiteral("deg"));
        f.sbtOK->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(Shown, QStringList{WarnMismatch});
        EXPECT_EQ(f.edtNewPassword->text(), QStringLiteral("def"));
        EXPECT_TRUE(f.edtConfirmNewPassword->text().isEmpty());
        EXPECT_EQ(f.focusWidget(), f.edtConfirmNewPassword);
    });
    EXPECT_EQ(rec.LoginName, QStringLiteral("NOVAK")) << "a cancelled dialog leaves the record";
}

// ---- passwords go nowhere but to the caller ------------------------------------------

// True when a file under Dir holds Text in UTF-8 or UTF-16.
bool AnyFileHolds(const QString& Dir, const QString& Text)
{
    const QByteArray utf8 = Text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
    QDirIterator it(Dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        if (data.contains(utf8) || data.contains(utf16))
            return true;
    }
    return false;
}

TEST_F(LoginDialogTest, TypedPasswordsAreMaskedCannotBeCopiedAndAreNeverWrittenAnywhere)
{
    const QString password = QStringLiteral("Heslo-123");
    const QString newPassword = QStringLiteral("Nove-456");
    karbo::test::TempDir temp;
    const QByteArray previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    karbo::test::LogCapture log;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("sentinel"));

    TUserLoginRec rec;
    rec.LoginName = QStringLiteral("NOVAK");
    const bool ok = Run(rec, true, true, [&](TfrmAppLogin& f) {
        for (TcrEdit* edit : {f.edtPassword, f.edtNewPassword, f.edtConfirmNewPassword}) {
            edit->setFocus();
            typeText(edit, password);
            EXPECT_EQ(edit->text(), password);
            EXPECT_EQ(edit->displayText(), QString(password.size(), QChar(0x00D7)));
            edit->selectAll();
            edit->copy();
            edit->selectAll();
            QKeyEvent copyKey(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
            QCoreApplication::sendEvent(edit, &copyKey);
            edit->selectAll();
            QKeyEvent cutKey(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
            QCoreApplication::sendEvent(edit, &cutKey);
            // Cut may take the text out of the field, never into the clipboard.
            EXPECT_EQ(clipboard->text(), QStringLiteral("sentinel"));
            edit->setText(QString());
            typeText(edit, password);
            EXPECT_FALSE(edit->dragEnabled());
        }
        EXPECT_EQ(clipboard->text(), QStringLiteral("sentinel"));

        f.sbtOK->click();
        EXPECT_EQ(Shown, QStringList{WarnSamePassword});
        typeText(f.edtNewPassword, newPassword);
        typeText(f.edtConfirmNewPassword, newPassword);
        QPointer<TcrEdit> fields[] = {f.edtPassword, f.edtNewPassword, f.edtConfirmNewPassword};
        f.sbtOK->click();
        EXPECT_FALSE(f.isVisible());
        for (const QPointer<TcrEdit>& field : fields)
            EXPECT_TRUE(field->text().isEmpty()) << "the fields are emptied when the dialog closes";
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(rec.Password, password);
    EXPECT_EQ(rec.NewPassword, newPassword);

    // The warning reached the log, the passwords did not.
    QStringList logged;
    for (TMsgType kind : {mtSec, mtErr, mtWrn, mtInf, mtDbg})
        logged << log.Lines(kind);
    EXPECT_TRUE(logged.contains(WarnSamePassword));
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
        EXPECT_FALSE(line.contains(newPassword)) << line.toStdString();
    }
    for (const QString& msg : Shown)
        EXPECT_FALSE(msg.contains(password) || msg.contains(newPassword));
    EXPECT_EQ(StoredName(ExeName()).toString(), QStringLiteral("NOVAK"));
    for (const QString& dir : {ConfigDir(), temp.path()}) {
        EXPECT_FALSE(AnyFileHolds(dir, password)) << dir.toStdString();
        EXPECT_FALSE(AnyFileHolds(dir, newPassword)) << dir.toStdString();
    }
    if (previousTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTmp);
}

// ---- unexpected errors ----------------------------------------------------------------

TEST_F(LoginDialogTest, UnexpectedErrorIsReportedAfterTheDialogIsFreed)
{
    QPointer<QDialog> dialog;
    bool freedBeforeMessage = false;
    TMessagePresenterScope scope(
        [&](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            Shown << Msg;
            Kinds << Kind;
            freedBeforeMessage = dialog.isNull();
            return true;
        });
    TAplikRes::ExecDialog = [&](QDialog& d) -> int {
        dialog = &d;
        throw EConvertError(u("'x' není platné číslo"));
    };
    TUserLoginRec rec;
    rec.LoginName = QStringLiteral("NOVAK");
    rec.Password = QStringLiteral("Heslo-123");
    EXPECT_FALSE(TfrmAppLogin::Execute(rec, mtInf, QString(), true, false));
    EXPECT_EQ(Shown, QStringList{u("<B>Neočekávaná chyba v modulu TfrmAppLogin!</B><BR>Zpráva : 'x' není platné číslo")});
    EXPECT_EQ(Kinds, QList<TAniDialogType>{dtERR});
    EXPECT_TRUE(freedBeforeMessage);
    EXPECT_EQ(rec.LoginName, QStringLiteral("NOVAK"));
    EXPECT_FALSE(StoredName(ExeName()).isValid());
}

// The program's own banner picture fills the top of the dialog.
TEST_F(LoginDialogTest, BannerIsDrawnAcrossTheTop)
{
    TUserLoginRec rec;
    Run(rec, true, false, [&](TfrmAppLogin& f) {
        const QPixmap banner = f.Image1->pixmap();
        ASSERT_FALSE(banner.isNull());
        EXPECT_EQ(banner.size(), QSize(334, 40));
        const QImage image = banner.toImage();
        // The picture, not a plain fill: the left end is dark blue, the right light.
        EXPECT_NE(image.pixel(2, 2), image.pixel(250, 2));
        EXPECT_EQ(f.lblAppName->geometry(), f.Image1->geometry());
        EXPECT_TRUE(f.lblAppName->font().italic());
        EXPECT_EQ(f.lblAppName->font().pointSize(), 20);
    });
}

} // namespace

} // namespace userlogintest
