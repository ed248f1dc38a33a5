// The user record dialog offscreen over a real store of the embedded server:
// a new account and its password form at the server's login, the rules of
// the general page, the validation, an edit, a removal, a save that fails
// half way, the information mode and the history page.
#include "kernel/users/gui/UserDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/display/MapInterface.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/base/IStream.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/server/AscFixture.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"
#include "kernel/users/gui/RightsFrame.h"
#include "kernel/users/gui/UsersBrowser.h"
#include "DirectoryFixture.h"
#include "UsersStoreFixture.h"
#include "support/ScriptedMessages.h"
#include "support/StoreFile.h"

#include <QDirIterator>
#include <QFileInfo>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace userdlgtest {

using namespace asctest;

// Fixed key of the account that AddPepa writes, so tests can read its rows directly. Accounts
// created through the dialog have no such constant: their identifier comes back from Execute.
constexpr uint32_t PepaId = 50;

// Text as a user types it: the edit is marked modified.
void Type(QLineEdit* Edit, const QString& Text)
{
    // The order matters: QLineEdit::setText resets the modified flag, so the flag has to be set
    // afterwards. Turned round, the dialog would see text that no user typed.
    Edit->setText(Text);
    Edit->setModified(true);
}

// The group that the fixture's store brings along. The dialog lists it as "Dispečeři", and it is
// the first entry of lsbGroups, which the tests select by item(0).
constexpr uint32_t GroupId = karbo::test::UsersStore::GroupId;
const char* const cPepaPassword = "Pepovo heslo 7";

// Fixture of all the tests here. Answer installs a hook in TAplikRes::ExecDialog and has to be
// called before TfrmUser::Execute; the hook then plays the user and leaves its findings in Shown,
// StayedOpen and FocusAfter, which the test reads after Execute has returned. The tests of single
// controls skip the hook and drive a TfrmUser of their own after LoadData.
class UserDlg : public karbo::test::UsersStore
{
protected:
    // Pepa as a stored account with a password of his own.
    void AddPepa(std::function<void(TUserRec&)> Change = {})
    {
        TUserRec rec;
        rec.Common.UserID = PepaId;
        rec.Common.LoginName = QStringLiteral("PEPA");
        rec.Common.Name.First = QStringLiteral("Josef");
        rec.Common.Name.Last = QStringLiteral("Novák");
        rec.Common.Properties.AppPlatforms = TAppPlatforms{apMap};
        rec.History.CreationTime = 45000.5;
        // The history page test expects the name of this user as the one who created the account.
        rec.History.CreationUser = AdminId;
        // Change runs after the defaults and before the write, so a test can override any field
        // set above, for example store an account that is already locked.
        if (Change)
            Change(rec);
        // A failed ASSERT leaves only AddPepa, not the test that called it; the test goes on
        // without the account and fails at its own expectations.
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(rec));
        // The hash goes straight into its column in a second step, once the row of the account
        // exists. The tests that log in as Pepa with cPepaPassword depend on it.
        SetStored(cUsersTable, PepaId, QStringLiteral("HPassword"), PasswordHashMake(QString::fromUtf8(cPepaPassword)));
    }
    // Runs Act on the shown dialog, then presses OK (or Cancel) once, or
    // leaves it open when the validation refuses; Shown tells whether the
    // window was shown at all.
    void Answer(std::function<void(TfrmUser&)> Act, bool Ok = true)
    {
        // Reset here because the hook may never run: the removal test expects exactly that and
        // reads false. StayedOpen and FocusAfter are not reset and keep the values of the last
        // dialog shown.
        Shown = false;
        // Act is copied into the hook, but the lambdas that the tests pass capture their locals by
        // reference. Execute therefore has to run while those locals are still in scope.
        TAplikRes::ExecDialog = [this, Act, Ok](QDialog& d) {
            // The hook receives each dialog run through ExecDialog, also one opened from inside
            // Act while the outer call is still busy. Anything that is not a TfrmUser goes to
            // OtherDialog, or counts as rejected when the test has set none.
            if (!dynamic_cast<TfrmUser*>(&d))
                return OtherDialog ? OtherDialog(d) : int(QDialog::Rejected);
            auto& form = dynamic_cast<TfrmUser&>(d);
            Shown = true;
            // The form is shown without a modal loop of its own, so Act and the click run straight
            // through. Pending events are handled once first, so that Act meets a dialog that is
            // really up.
            form.show();
            QApplication::processEvents();
            if (Act)
                Act(form);
            (Ok ? form.btnOK : form.btnCancel)->click();
            // A result of 0 means that nothing accepted the dialog: OK was refused by the
            // validation, or Cancel was pressed. StayedOpen is thus meaningful only after OK. The
            // caller gets 2 in both cases, which is not QDialog::Accepted (1).
            StayedOpen = form.result() == 0;
            // focusWidget() names the child that last took the focus within this form, even if the
            // window is not the active one, which suits an offscreen run. Without such a child the
            // name stays empty.
            FocusAfter = form.focusWidget() ? form.focusWidget()->objectName() : QString();
            return StayedOpen ? 2 : form.result();
        };
    }
    static QStringList Names(const QListWidget* L)
    {
        QStringList out;
        for (int i = 0; i < L->count(); ++i)
            out << L->item(i)->text();
        return out;
    }
    // Searches the rights tree depth first and returns the first node with this action at the
    // level of a single right, or null. The level has to match too, so a node of another level
    // with the same action name is passed over.
    static TVirtualNode* RightNode(TfrmUser& F, const QString& Name)
    {
        // A std::function rather than auto, because the lambda calls itself and needs a name with
        // a complete type to capture by reference.
        std::function<TVirtualNode*(TVirtualNode*)> walk = [&](TVirtualNode* N) -> TVirtualNode* {
            if (const TRightsNodeData* d = F.RightsFrame->Data(N); d && d->RightAction == Name && d->Level == rlRight)
                return N;
            for (const auto& c : N->Children)
                if (TVirtualNode* hit = walk(c.get()))
                    return hit;
            return nullptr;
        };
        return F.RightsFrame->Root() ? walk(F.RightsFrame->Root()) : nullptr;
    }
    // Asks the tree's own OnGetText handler for the caption of column 0, so the result includes
    // what the handler adds, such as the group in "Tisk mapy (Dispečeři)". The handler has to be
    // assigned.
    static QString NodeText(TfrmUser& F, TVirtualNode* N)
    {
        QString text;
        F.RightsFrame->trvRights->OnGetText(F.RightsFrame->trvRights, N, 0, ttNormal, text);
        return text;
    }

    // Answers the dialogs that the user dialog opens.
    std::function<int(QDialog&)> OtherDialog;
    // Written by the hook of Answer. Expectations placed inside Act are silently skipped when no
    // window appears, so tests that rely on them check Shown or a value that Act has set.
    bool Shown = false;
    bool StayedOpen = false;
    QString FocusAfter;

};

// ---------------------------------------------------------------- a new user

TEST_F(UserDlg, ANewUserGetsHisIdentifierFromTheLoginAndTheEmptyPasswordWithTheForcedChange)
{
    bool presetMap = false, presetChange = false, presetForced = false;
    int presetLength = -1;
    QString rating;
    Answer([&](TfrmUser& F) {
        // The presets are copied before anything is typed, since the controls influence each
        // other. They are compared after Execute, where the initial false and -1 would reveal that
        // Act never ran.
        presetMap = F.Platform[0]->isChecked();
        presetChange = F.chbChangePassword->isChecked();
        presetForced = F.chbForcedPassword->isChecked();
        presetLength = F.edtForcedPasswordCount->AsInteger();
        rating = F.edtForcedPasswordCount->toolTip();
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Založení nového uživatele"));
        EXPECT_FALSE(F.edtLoginName->isReadOnly());
        Type(F.edtLoginName, QStringLiteral("Karel"));
        Type(F.cbeName, QStringLiteral("Karel Veselý"));
        // Selecting the entry is not enough: the button moves it to the user's groups. The
        // membership read back from the store below has to be exactly this one group.
        F.lsbGroups->item(0)->setSelected(true);
        F.sbtAddGroups->click();
    });
    uint32_t id = 0;
    ASSERT_TRUE(TfrmUser::Execute(dmNEW, id));
    EXPECT_TRUE(presetMap);
    EXPECT_TRUE(presetChange);
    EXPECT_TRUE(presetForced);
    EXPECT_EQ(presetLength, 8);
    EXPECT_EQ(rating, QStringLiteral("Střední bezpečnost"));

    const TAsc& asc = *Clients[0].Asc;
    // The login was typed as "Karel", yet the identifier equals the one made from "KAREL": letter
    // case plays no part in it. The login itself is stored as typed. The casts are needed because
    // asc is a const reference.
    EXPECT_EQ(id, MakeUserID(const_cast<TAsc&>(asc).GetAppOwner(), const_cast<TAsc&>(asc).GetAppName(),
                             QStringLiteral("KAREL")));
    TUserRec rec;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(id, rec));
    EXPECT_EQ(rec.Common.LoginName, QStringLiteral("Karel"));
    EXPECT_EQ(rec.Common.Name.Last, QStringLiteral("Veselý"));
    EXPECT_EQ(rec.Common.Properties.ForcedPasswordLength, 8);
    // The column is not blank: it holds a hash that the empty password matches. An operating
    // system account differs here, its column stays empty.
    EXPECT_TRUE(PasswordHashCheck(QString(), Stored(cUsersTable, id, QStringLiteral("HPassword")).toString()));
    TCardinalDynArray groups;
    ASSERT_TRUE(Sys->MembershipFile()->ReadGroups(id, groups));
    EXPECT_EQ(groups, TCardinalDynArray{GroupId});
    IRightsObjectPtr set;
    // A right set is written for a new user even though no right was checked in the dialog.
    EXPECT_TRUE(Sys->RightsMgr()->ObjectRead(id, rkUser, set));
    TUserInfoRec info;
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikUser, id, info));
    EXPECT_EQ(info.Name, QStringLiteral("Karel Veselý"));
    // Zero marks an account that still exists; the removal test expects a time above zero in the
    // same field.
    EXPECT_EQ(info.DeleteTime, 0);
    // last() must not be called on an empty list, so this has to be an ASSERT that ends the test.
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_EQ(LogLines().last(), QStringLiteral("založení uživatele Karel Veselý"));

    // The empty password alone is refused; with a new one it logs in.
    bool change = false;
    // The login is refused but change comes back true: the server wants a new password, passed as
    // the third argument. The next call supplies one of 16 characters, above the forced length of
    // 8, and is let in.
    EXPECT_FALSE(ServerLogin(QStringLiteral("karel"), QString(), QString(), change));
    EXPECT_TRUE(change);
    EXPECT_TRUE(ServerLogin(QStringLiteral("karel"), QString(), QStringLiteral("Karlovo heslo 12"), change));
}

TEST_F(UserDlg, ANewOperatingSystemAccountHasNoPasswordThatAnyoneCouldSet)
{
    Answer([&](TfrmUser& F) {
        Type(F.edtLoginName, QStringLiteral("jirka"));
        Type(F.cbeName, QStringLiteral("Jiří Malý"));
        // Checking the system login has to disable the password controls at once; the two
        // expectations after it run before OK is pressed.
        F.chbSystemLogin->setChecked(true);
        EXPECT_FALSE(F.chbChangePassword->isEnabled());
        EXPECT_FALSE(F.edtForcedPasswordCount->isEnabled());
    });
    uint32_t id = 0;
    // No directory is configured here: the check cannot open one and lets it be.
    karbo::test::LdapClientEnvironment env(QStringLiteral("ldap://127.0.0.1:1"), QStringLiteral("dc=nikde,dc=test"),
                                           QString());
    ASSERT_TRUE(TfrmUser::Execute(dmNEW, id));
    EXPECT_TRUE(Stored(cUsersTable, id, QStringLiteral("HPassword")).toString().isEmpty());
    EXPECT_FALSE(Stored(cUsersTable, id, QStringLiteral("ChangePassword")).toBool());
    bool change = false;
    EXPECT_FALSE(ServerLogin(QStringLiteral("jirka"), QString(), QString(), change));
    // Offering a new password worked for the ordinary new account, but must fail here. The column
    // is read once more afterwards, because a refused login must not have stored the offered
    // password either.
    EXPECT_FALSE(ServerLogin(QStringLiteral("jirka"), QString(), QStringLiteral("Převzaté heslo 12"), change));
    EXPECT_TRUE(Stored(cUsersTable, id, QStringLiteral("HPassword")).toString().isEmpty());
}

// ---------------------------------------------------------------- rules

struct TRuleCase
{
    const char* name;
    std::function<void(TfrmUser&)> act;
    // "FPDC" flags of the four policy boxes (forced, history, days, change)
    // and the three counts after act.
    const char* boxes;
    // Expected values of the three count edits, in the order forced length, password history, days
    // of the interval. A cleared rule reads 0.
    int length, history, days;
};
// GoogleTest finds PrintTo through the namespace of the parameter type and prints the case by its
// name; without it a failure would show the raw bytes of the struct.
void PrintTo(const TRuleCase& c, std::ostream* os) { *os << c.name; }

class UserDlgRules : public UserDlg, public testing::WithParamInterface<TRuleCase>
{
};

// Puts the four check boxes into one string at fixed positions, so that a single comparison shows
// the whole policy: "F--C" means forced length and change at login are on, history and interval
// off.
QString Boxes(TfrmUser& F)
{
    QString s;
    s += F.chbForcedPassword->isChecked() ? u'F' : u'-';
    s += F.chbPasswordsCount->isChecked() ? u'P' : u'-';
    s += F.chbDaysCount->isChecked() ? u'D' : u'-';
    s += F.chbChangePassword->isChecked() ? u'C' : u'-';
    return s;
}

TEST_P(UserDlgRules, CascadeThroughTheControls)
{
    TfrmUser form;
    // The mode has to be set before LoadData, which fills the form accordingly; the new user
    // presets checked by the first case come from there. The form is never shown, the controls
    // cascade through their signals alone.
    form.FMode = dmNEW;
    form.LoadData();
    GetParam().act(form);
    EXPECT_EQ(Boxes(form), QString::fromLatin1(GetParam().boxes));
    EXPECT_EQ(form.edtForcedPasswordCount->AsInteger(), GetParam().length);
    EXPECT_EQ(form.edtPasswordsCount->AsInteger(), GetParam().history);
    EXPECT_EQ(form.edtDaysCount->AsInteger(), GetParam().days);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDlgRules,
    testing::Values(
        TRuleCase{"NewUserPreset", [](TfrmUser&) {}, "F--C", 8, 0, 0},
        TRuleCase{"LengthZeroClearsEverything",
                  [](TfrmUser& F) {
                      // The interval is switched on first so that there is something to clear: it
                      // turns on all four boxes. Setting the length to 0 then has to bring every
                      // box and every count down.
                      F.chbDaysCount->setChecked(true);
                      F.edtForcedPasswordCount->SetValue(0);
                  },
                  "----", 0, 0, 0},
        TRuleCase{"IntervalOnAnEmptyPolicy",
                  [](TfrmUser& F) {
                      F.chbForcedPassword->setChecked(false);
                      // The interval pulls in the rules it depends on. From a policy with the
                      // length unchecked, this one click leads to 30 days, a history of 10, a
                      // length of 8 and the change at login.
                      F.chbDaysCount->setChecked(true);
                  },
                  "FPDC", 8, 10, 30},
        TRuleCase{"HistoryUncheckedClearsTheInterval",
                  [](TfrmUser& F) {
                      F.chbDaysCount->setChecked(true);
                      // The dependency also works backwards: without the history the interval goes
                      // too, while the length of 8 and the change at login stay.
                      F.chbPasswordsCount->setChecked(false);
                  },
                  "F--C", 8, 0, 0},
        TRuleCase{"ChangeAtLoginOffChangesNothingElse",
                  [](TfrmUser& F) { F.chbChangePassword->setChecked(false); }, "F---", 8, 0, 0},
        TRuleCase{"ACountAboveZeroChecksItsBox", [](TfrmUser& F) { F.edtPasswordsCount->SetValue(4); }, "FP-C", 8, 4,
                  0}),
    karbo::test::CaseName());

struct TRatingCase
{
    const char* name;
    int length;
    // Red, green and blue without an alpha byte; the test masks the palette colour to match.
    QRgb color;
    const char* hint;
};
void PrintTo(const TRatingCase& c, std::ostream* os) { *os << c.name; }

class UserDlgRating : public UserDlg, public testing::WithParamInterface<TRatingCase>
{
};

TEST_P(UserDlgRating, TheLengthIsRatedByColourAndHint)
{
    TfrmUser form;
    form.FMode = dmNEW;
    form.LoadData();
    form.edtForcedPasswordCount->SetValue(GetParam().length);
    EXPECT_EQ(form.edtForcedPasswordCount->toolTip(), QString::fromUtf8(GetParam().hint));
    // rgb() carries the alpha in its top byte, so an opaque orange reads 0xFFFF8000. The mask
    // leaves 0xFF8000, the form used in the table.
    EXPECT_EQ(form.edtForcedPasswordCount->palette().color(QPalette::Text).rgb() & 0xFFFFFF, GetParam().color);
    EXPECT_EQ(form.chbForcedPassword->isChecked(), GetParam().length > 0);
}

// Lengths 0, 3 and 6 share the same red and are told apart by the hint alone, so both colour and
// hint have to be compared. The new user test finds the hint of length 9 at the preset 8 as well.
INSTANTIATE_TEST_SUITE_P(Cases, UserDlgRating,
                         testing::Values(TRatingCase{"Zero", 0, 0xFF0000, "Nezabezpečeno!"},
                                         TRatingCase{"Three", 3, 0xFF0000, "Velmi nízká bezpečnost!"},
                                         TRatingCase{"Six", 6, 0xFF0000, "Nízká bezpečnost"},
                                         TRatingCase{"Nine", 9, 0xFF8000, "Střední bezpečnost"},
                                         TRatingCase{"Twelve", 12, 0x00FF00, "Vysoká bezpečnost"}),
                         karbo::test::CaseName());

TEST_F(UserDlg, TheLockDisablesTheSystemLoginAndThePolicyTheSystemLoginOnlyThePolicy)
{
    TfrmUser form;
    form.FMode = dmNEW;
    form.LoadData();
    // All seven controls of the password policy. The count of 7 expected below is the length of
    // this list, so a control added here changes that number too.
    const QList<QWidget*> policy{form.chbForcedPassword, form.edtForcedPasswordCount, form.chbPasswordsCount,
                                 form.edtPasswordsCount, form.chbDaysCount,           form.edtDaysCount,
                                 form.chbChangePassword};
    const auto enabled = [&] {
        int n = 0;
        for (QWidget* w : policy)
            n += w->isEnabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(enabled(), 7);
    form.chbLockAccount->setChecked(true);
    EXPECT_FALSE(form.chbSystemLogin->isEnabled());
    EXPECT_EQ(enabled(), 0);
    // The lock has to be released before the system login is tried; otherwise the zero count at
    // the end would prove nothing about the system login.
    form.chbLockAccount->setChecked(false);
    form.chbSystemLogin->setChecked(true);
    EXPECT_TRUE(form.chbSystemLogin->isEnabled());
    EXPECT_EQ(enabled(), 0);
}

TEST_F(UserDlg, AStoredIntervalWithoutChangeAtLoginComesBackWithIt)
{
    AddPepa([](TUserRec& R) {
        R.Common.Properties.DaysCount = 40;
        R.Common.Properties.ChangePassword = false;
    });
    // An empty Act: the dialog is only opened and confirmed. Whatever differs in the store
    // afterwards comes from loading the record and saving it again.
    Answer({});
    uint32_t id = PepaId;
    ASSERT_TRUE(TfrmUser::Execute(dmEDIT, id));
    const TPropertiesRec p = Sys->UsersFile()->GetProperties(PepaId);
    EXPECT_TRUE(p.ChangePassword);
    // The stored 40 days survive, they are not replaced by the 30 that a fresh interval gets. The
    // missing rules are filled in around them: length 8, history 10 and the change at login.
    EXPECT_EQ(p.DaysCount, 40);
    EXPECT_EQ(p.ForcedPasswordLength, 8);
    EXPECT_EQ(p.PasswordsCount, 10);
}

TEST_F(UserDlg, ThePhoneTakesAPlusOnlyFirstAndTheNumbersOnlyDigits)
{
    TfrmUser form;
    form.FMode = dmNEW;
    form.LoadData();
    // Real key events are sent, since the filter works on typing. The "a" and the "x" are dropped,
    // the first plus is taken because the field is still empty, and the second one is refused
    // behind digits.
    QTest::keyClicks(form.edtPhone, QStringLiteral("a+420 (123)-45x+6"));
    EXPECT_EQ(form.edtPhone->text(), QStringLiteral("+420 (123)-456"));
    form.edtPhone->clear();
    // An opening bracket is accepted inside a number, as above, but not as its first character, so
    // only the 7 remains.
    QTest::keyClicks(form.edtPhone, QStringLiteral("(7"));
    EXPECT_EQ(form.edtPhone->text(), QStringLiteral("7"));
    // The letter is dropped, then the digits 1 to 9 fill the field, and the final 0 no longer
    // fits: nine digits are the limit.
    QTest::keyClicks(form.edtPersonalNumber, QStringLiteral("12a34567890"));
    EXPECT_EQ(form.edtPersonalNumber->text(), QStringLiteral("123456789"));
}

// ---------------------------------------------------------------- validation

struct TCheckCase
{
    const char* name;
    std::function<void(TfrmUser&)> act;
    const char* script; // answers to the questions
    const char* message;
    // Object name of the control that must hold the focus after the refusal, as FocusAfter reports
    // it.
    const char* focus;
    bool own = false; // edits the logged-in administrator
};
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.name; }

class UserDlgChecks : public UserDlg, public testing::WithParamInterface<TCheckCase>
{
};

TEST_P(UserDlgChecks, KeepTheDialogOpenWithTheFocusOnTheCulprit)
{
    AddPepa();
    TScriptedMessages messages;
    // Each character of the script answers one question, in order. An empty script adds no answer,
    // for the cases where the dialog merely states what is wrong.
    for (const char* a = GetParam().script; *a; ++a)
        messages.Script.push_back(*a);
    Answer([&](TfrmUser& F) { GetParam().act(F); });
    uint32_t id = GetParam().own ? AdminId : 0;
    // The administrator's row is read before and after, since the cases marked own edit that very
    // account and a refused save must leave it as it was.
    const QString before = Stored(cUsersTable, AdminId, QStringLiteral("LastName")).toString();
    EXPECT_FALSE(TfrmUser::Execute(GetParam().own ? dmEDIT : dmNEW, id));
    EXPECT_TRUE(StayedOpen);
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.last(), QString::fromUtf8(GetParam().message));
    EXPECT_EQ(FocusAfter, QString::fromLatin1(GetParam().focus));
    EXPECT_EQ(Stored(cUsersTable, AdminId, QStringLiteral("LastName")).toString(), before);
}

// Returns an action for the dialog that fills in login and name. It keeps only the two pointers
// and runs much later, so the arguments have to be string literals or live just as long.
const auto typeNew = [](const char* Login, const char* Name) {
    return [Login, Name](TfrmUser& F) {
        Type(F.edtLoginName, QString::fromUtf8(Login));
        Type(F.cbeName, QString::fromUtf8(Name));
    };
};

// In OwnMapPlatformOff a second platform is checked, so that the rule of at least one platform is
// met and the question about the own account is reached. The duplicates are found regardless of
// letter case: "pepa" meets the stored PEPA, and "dispečeři" the group Dispečeři.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDlgChecks,
    testing::Values(
        TCheckCase{"EmptyLogin", typeNew("", "Karel Veselý"), "", "Přihlašovací jméno musí být vyplněno.",
                   "edtLoginName"},
        TCheckCase{"EmptyName", typeNew("karel", ""), "", "Jméno uživatele musí být vyplněno.", "cbeName"},
        TCheckCase{"NoPlatform",
                   [](TfrmUser& F) {
                       typeNew("karel", "Karel Veselý")(F);
                       // A new user starts with just this platform checked, so clearing it leaves
                       // none.
                       F.Platform[0]->setChecked(false);
                   },
                   "", "Musí být vybrána alespoň jedna platforma,<BR>pro kterou je účet určen.", "Platform0"},
        TCheckCase{"OwnMapPlatformOff", [](TfrmUser& F) { F.Platform[0]->setChecked(false); F.Platform[1]->setChecked(true); },
                   "N",
                   "Je zakázána mapová platforma u aktivního účtu!<BR>Nebude možné ji touto cestou "
                   "povolit.<BR>Pokračovat?",
                   "Platform0", true},
        TCheckCase{"OwnLock", [](TfrmUser& F) { F.chbLockAccount->setChecked(true); }, "N",
                   "Je zablokován aktivní účet!<BR>Nebude možné ho touto cestou odblokovat.<BR>Pokračovat?",
                   "chbLockAccount", true},
        TCheckCase{"ExistingLogin", typeNew("pepa", "Karel Veselý"), "",
                   "Uživatel se zadaným přihlašovacím jménem již existuje.<BR>Zadejte prosím jiné přihlašovací jméno "
                   "uživatele.",
                   "edtLoginName"},
        TCheckCase{"LoginOfAGroup", typeNew("dispečeři", "Karel Veselý"), "",
                   "Přihlašovací jméno je již použito v názvu skupiny uživatelů.<BR>Zadejte prosím jiné přihlašovací "
                   "jméno uživatele.",
                   "edtLoginName"},
        TCheckCase{"ExistingName", typeNew("karel", "Josef Novák"), "",
                   "Uživatel se zadaným jménem již existuje.<BR>Zadejte prosím jiné jméno uživatele.", "cbeName"}),
    karbo::test::CaseName());

// ---------------------------------------------------------------- limits

// A field of the dialog at its limit and one character past it: typed
// where the edit takes no more, refused at OK with the field and its limit
// named where the column lies behind a whole name.
struct TLimitCase
{
    const char* name;
    const char* edit;    // the control typed into
    int limit;
    bool past;           // one character more than the limit
    // Null also stands for an edit that is typed one past its limit: it drops the last character,
    // and the dialog then saves.
    const char* refusal; // the message, or null when the dialog saves
};
void PrintTo(const TLimitCase& c, std::ostream* os) { *os << c.name; }

class UserDlgLimits : public UserDlg, public testing::WithParamInterface<TLimitCase>
{
protected:
    // The text typed: the part measured has Length characters.
    static QString Text(const QString& Edit, int Length)
    {
        // A letter outside ASCII, which takes two bytes in UTF-8. Twenty of them still have to
        // pass a limit of 20, so the limit counts characters and not bytes.
        const QString part(Length, u'ř');
        if (Edit == QStringLiteral("cbeName.First"))
            return part + QStringLiteral(" Nováková");
        if (Edit == QStringLiteral("cbeName.Last"))
            return QStringLiteral("Marie ") + part;
        // The full stop belongs to the title and counts towards its length. For a limit of 20 that
        // gives 19 letters and the stop; the title after the name is built the same way.
        if (Edit == QStringLiteral("cbeName.Prefix"))
            return QString(Length - 1, u'ř') + QStringLiteral(". Marie Nováková");
        if (Edit == QStringLiteral("cbeName.Suffix"))
            return QStringLiteral("Marie Nováková ") + QString(Length - 1, u'ř') + u'.';
        // Typed key by key: letters a keyboard has.
        return QString(Length, Edit == QStringLiteral("edtPhone") ? u'7' : u'z');
    }
};

TEST_P(UserDlgLimits, AreHeldAsOneTypesOrRefusedAtOkWithTheFieldNamed)
{
    const TLimitCase& c = GetParam();
    const QString edit = QString::fromLatin1(c.edit);
    const QString text = Text(edit, c.limit + (c.past ? 1 : 0));
    TScriptedMessages messages;
    QString typed;
    Answer([&](TfrmUser& F) {
        // Login and name are valid from the start, so that only the field under test can decide
        // whether the dialog saves.
        Type(F.edtLoginName, QStringLiteral("marie"));
        Type(F.cbeName, QStringLiteral("Marie Nováková"));
        if (edit.startsWith(QStringLiteral("cbeName"))) {
            Type(F.cbeName, text);
            typed = F.cbeName->text();
        } else {
            auto* e = F.findChild<QLineEdit*>(edit);
            // Inside the lambda an ASSERT ends only the lambda. The hook would still press OK, and
            // typed would stay empty.
            ASSERT_TRUE(e) << c.edit;
            // The login edit already contains "marie"; without clearing, these five characters
            // would use up part of the limit of 30.
            e->clear();
            QTest::keyClicks(e, text);
            // Read back from the edit rather than taken from text: with 31 letters typed into the
            // login, the edit holds 30, and the store is compared with those.
            typed = e->text();
        }
    });
    uint32_t id = 0;
    const bool saved = TfrmUser::Execute(dmNEW, id);
    if (c.refusal) {
        EXPECT_FALSE(saved);
        EXPECT_TRUE(StayedOpen);
        ASSERT_FALSE(messages.Texts.isEmpty());
        EXPECT_EQ(messages.Texts.last(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(FocusAfter, QStringLiteral("cbeName"));
        // GetUserID yields 0 for a login it does not find, so the refused name left no account
        // behind.
        EXPECT_EQ(Sys->UsersFile()->GetUserID(QStringLiteral("marie")), 0u) << "nothing stored";
        return;
    }
    ASSERT_TRUE(saved) << messages.Texts.join(u'|').toStdString();
    TUserRec rec;
    ASSERT_TRUE(Sys->UsersFile()->RecordRead(id, rec));
    if (!edit.startsWith(QStringLiteral("cbeName"))) {
        // The edit took the limit, no more, and the store all of it.
        EXPECT_EQ(typed.size(), c.limit);
        // Any edit name not listed in this chain is compared with the e-mail address. A limit case
        // for another control needs a branch of its own here.
        const QString stored = edit == QStringLiteral("edtLoginName")        ? rec.Common.LoginName
                               : edit == QStringLiteral("edtDescription")    ? rec.Common.Description
                               : edit == QStringLiteral("edtDepartmentName") ? rec.Common.Department.Name
                               : edit == QStringLiteral("edtPhone")          ? rec.Common.Contact.Phone
                                                                             : rec.Common.Contact.Email;
        EXPECT_EQ(stored, typed);
        return;
    }
    // One name: the store's, the information's and the log's.
    TUserName name;
    // The expected parts come from splitting the typed text with the same Decompose, so the test
    // does not repeat its rules. The information record and the log are then compared with the
    // full name put together from the stored parts.
    name.Decompose(typed);
    EXPECT_EQ(rec.Common.Name, name);
    TUserInfoRec info;
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikUser, id, info));
    EXPECT_EQ(info.Name, rec.Common.Name.FullName());
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_EQ(LogLines().last(), QStringLiteral("založení uživatele ") + rec.Common.Name.FullName());
}

// Each part of the name has a pair of cases: 20 characters are saved, 21 are refused with both
// numbers in the message. For the plain edits the case past the limit expects a save, because the
// edit itself keeps the extra character out.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDlgLimits,
    testing::Values(TLimitCase{"FirstNameAtItsLimit", "cbeName.First", 20, false, nullptr},
                    TLimitCase{"FirstNamePastIt", "cbeName.First", 20, true,
                               "Křestní jméno smí mít nejvýše 20 znaků (zadáno 21)."},
                    TLimitCase{"LastNameAtItsLimit", "cbeName.Last", 20, false, nullptr},
                    TLimitCase{"LastNamePastIt", "cbeName.Last", 20, true, "Příjmení smí mít nejvýše 20 znaků (zadáno 21)."},
                    TLimitCase{"TitleBeforeAtItsLimit", "cbeName.Prefix", 20, false, nullptr},
                    TLimitCase{"TitleBeforePastIt", "cbeName.Prefix", 20, true,
                               "Titul před jménem smí mít nejvýše 20 znaků (zadáno 21)."},
                    TLimitCase{"TitleAfterAtItsLimit", "cbeName.Suffix", 20, false, nullptr},
                    TLimitCase{"TitleAfterPastIt", "cbeName.Suffix", 20, true,
                               "Titul za jménem smí mít nejvýše 20 znaků (zadáno 21)."},
                    TLimitCase{"LoginAtItsLimit", "edtLoginName", 30, false, nullptr},
                    TLimitCase{"LoginPastIt", "edtLoginName", 30, true, nullptr},
                    TLimitCase{"DescriptionPastIt", "edtDescription", 50, true, nullptr},
                    TLimitCase{"DepartmentPastIt", "edtDepartmentName", 50, true, nullptr},
                    TLimitCase{"PhonePastIt", "edtPhone", 17, true, nullptr},
                    TLimitCase{"EmailPastIt", "edtEmail", 50, true, nullptr}),
    karbo::test::CaseName());

TEST_F(UserDlg, ANameChosenInTheNameDialogIsCheckedForDuplicatesToo)
{
    AddPepa();
    TScriptedMessages messages;
    Answer([&](TfrmUser& F) {
        Type(F.edtLoginName, QStringLiteral("karel"));
        // The name dialog answers with Pepa's name.
        OtherDialog = [](QDialog& d) {
            // The dialog is never shown. Its edits are found by their object names and filled, and
            // the 1 returned stands for QDialog::Accepted, so the caller takes the name over.
            for (QLineEdit* e : d.findChildren<QLineEdit*>()) {
                if (e->objectName() == QLatin1String("edtFirstName"))
                    e->setText(QStringLiteral("Josef"));
                if (e->objectName() == QLatin1String("edtLastName"))
                    e->setText(QStringLiteral("Novák"));
            }
            return 1;
        };
        F.cbeNameButtonClick();
        // The name arrived without typing, so the edit is not marked modified. A check for
        // duplicates that looked at this flag alone would let the second Josef Novák through.
        EXPECT_FALSE(F.cbeName->isModified());
    });
    uint32_t id = 0;
    EXPECT_FALSE(TfrmUser::Execute(dmNEW, id));
    EXPECT_TRUE(StayedOpen);
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.last(),
              QStringLiteral("Uživatel se zadaným jménem již existuje.<BR>Zadejte prosím jiné jméno uživatele."));
}

TEST_F(UserDlg, ASystemLoginAbsentFromTheDirectoryAsksWithTheLoginAndTheDomain)
{
    karbo::test::SlapdServer server(karbo::test::DirectoryLdif());
    ASSERT_TRUE(server.Started()) << server.Error().toStdString();
    // Points the directory client at the test server. The object has to exist before Execute and
    // outlive it, since the check of the login takes place while the dialog is saving.
    karbo::test::LdapClientEnvironment env(server.PlainUri(), QLatin1String(karbo::test::SlapdServer::Base),
                                           server.CaFile());
    TScriptedMessages messages;
    messages.Script = {'N'};
    Answer([&](TfrmUser& F) {
        typeNew("karel", "Karel Veselý")(F);
        F.chbSystemLogin->setChecked(true);
    });
    uint32_t id = 0;
    EXPECT_FALSE(TfrmUser::Execute(dmNEW, id));
    // Exactly one message: the question comes once and the answer N ends the save without a
    // further one. The ASSERT also protects first() from an empty list.
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(messages.Texts.first(),
              QStringLiteral("Uživatel s přihlašovacím jménem \"karel\" má zaškrtnuto \"Přihlásit pomocí účtu "
                             "operačního systému\", ale není obsažen v seznamu Active Directory domény "
                             "karbo.test.<br>Přesto uložit?"));
    EXPECT_EQ(FocusAfter, QStringLiteral("edtLoginName"));

    // A login the directory knows (in another letter case) asks nothing.
    messages.Texts.clear();
    Answer([&](TfrmUser& F) {
        typeNew("Novak", "Jan Novák z adresáře")(F);
        F.chbSystemLogin->setChecked(true);
    });
    ASSERT_TRUE(TfrmUser::Execute(dmNEW, id));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(u'|').toStdString();
}

// ---------------------------------------------------------------- edit

TEST_F(UserDlg, AnEditKeepsTheLoginTheHiddenPlatformsAndTheRightSetsCreation)
{
    // The account has two platforms besides the map. The edit does not touch them, and both have
    // to be in the record after the save.
    AddPepa([](TUserRec& R) {
        R.Common.Properties.AppPlatforms = TAppPlatforms{apMap, apShare, apService};
    });
    StoreRights(PepaId, rkUser, {{"Mapa\\Export", true}});
    IRightsObjectPtr before;
    ASSERT_TRUE(Sys->RightsMgr()->ObjectRead(PepaId, rkUser, before));
    Answer([&](TfrmUser& F) {
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Oprava údajů uživatele"));
        EXPECT_TRUE(F.edtLoginName->isReadOnly());
        EXPECT_TRUE(F.chbAdministrator->isEnabled());
        // Plain setText leaves the edit unmodified, unlike Type. The description still has to
        // reach the store, so saving it must not depend on the modified flag.
        F.edtDescription->setText(QStringLiteral("Dispečer"));
    });
    uint32_t id = PepaId;
    ASSERT_TRUE(TfrmUser::Execute(dmEDIT, id));
    EXPECT_EQ(id, PepaId);
    const TPropertiesRec p = Sys->UsersFile()->GetProperties(PepaId);
    EXPECT_TRUE(p.AppPlatforms.Contains(apShare));
    EXPECT_TRUE(p.AppPlatforms.Contains(apService));
    EXPECT_EQ(Sys->UsersFile()->GetDescription(PepaId), QStringLiteral("Dispečer"));
    IRightsObjectPtr after;
    ASSERT_TRUE(Sys->RightsMgr()->ObjectRead(PepaId, rkUser, after));
    // The right set is written again by the save, but who created it and when has to stay as first
    // stored.
    EXPECT_EQ(after->GetHistory().CreationTime, before->GetHistory().CreationTime);
    EXPECT_EQ(after->GetHistory().CreationUser, before->GetHistory().CreationUser);
    EXPECT_TRUE(after->GetRight(QStringLiteral("Mapa\\Export")));
    // His own password form is his still.
    bool change = false;
    EXPECT_TRUE(ServerLogin(QStringLiteral("pepa"), QString::fromUtf8(cPepaPassword), QString(), change));
    EXPECT_EQ(LogLines().last(), QStringLiteral("aktualizace uživatele Josef Novák"));
}

TEST_F(UserDlg, AnUnlockStartsTheWrongLoginsAnewAndIsLogged)
{
    AddPepa([](TUserRec& R) {
        R.Common.Properties.AccountLock = true;
        R.Common.Properties.WrongLoginCount = 10;
    });
    Answer([&](TfrmUser& F) { F.chbLockAccount->setChecked(false); });
    uint32_t id = PepaId;
    ASSERT_TRUE(TfrmUser::Execute(dmEDIT, id));
    const TPropertiesRec p = Sys->UsersFile()->GetProperties(PepaId);
    EXPECT_FALSE(p.AccountLock);
    EXPECT_EQ(p.WrongLoginCount, 0) << "the ones that locked it would lock it again at the next";
    // The last log entry names the account by its login, while creation, update and removal use
    // the full name.
    EXPECT_EQ(LogLines().last(), QStringLiteral("odblokování účtu PEPA"));
    bool change = false;
    EXPECT_TRUE(ServerLogin(QStringLiteral("pepa"), QString::fromUtf8(cPepaPassword), QString(), change));
}

TEST_F(UserDlg, NobodyChangesHisOwnAdministratorFlag)
{
    // Closed by Cancel, which makes Execute return false. The expectation about the flag sits
    // inside the action, so Shown is checked at the end to prove that it ran.
    Answer([&](TfrmUser& F) { EXPECT_FALSE(F.chbAdministrator->isEnabled()); }, false);
    uint32_t id = AdminId;
    EXPECT_FALSE(TfrmUser::Execute(dmEDIT, id));
    EXPECT_TRUE(Shown);
}

TEST_F(UserDlg, ARightHeldThroughAMemberGroupStaysMixedUntilTheGroupGoes)
{
    AddPepa();
    ASSERT_TRUE(Sys->MembershipFile()->WriteGroups(PepaId, {GroupId}));
    // Neither right is granted to Pepa himself. The group grants the first one, which therefore
    // shows as mixed with the group's name behind it, and not the second, which is plainly
    // unchecked.
    StoreRights(PepaId, rkUser, {{"Mapa\\Tisk", false}, {"Mapa\\Export", false}});
    TfrmUser form;
    form.FMode = dmEDIT;
    form.FUserID = PepaId;
    form.LoadData();
    EXPECT_EQ(Names(form.lsbIsMember), QStringList{QStringLiteral("Dispečeři")});
    TVirtualNode* print = RightNode(form, QStringLiteral("Mapa\\Tisk"));
    TVirtualNode* exportRight = RightNode(form, QStringLiteral("Mapa\\Export"));
    ASSERT_NE(print, nullptr);
    ASSERT_NE(exportRight, nullptr);
    EXPECT_EQ(print->CheckState, csMixedNormal);
    EXPECT_EQ(NodeText(form, print), QStringLiteral("Tisk mapy (Dispečeři)"));
    EXPECT_EQ(exportRight->CheckState, csUncheckedNormal);
    // Checked by the user and unchecked again: back to mixed, not below.
    form.RightsFrame->trvRights->SetCheckState(print, csCheckedNormal);
    // With the group still granting the right, mixed is the lowest state the node can reach: the
    // tree is asked for unchecked and has to settle on mixed.
    form.RightsFrame->trvRights->SetCheckState(print, csUncheckedNormal);
    EXPECT_EQ(print->CheckState, csMixedNormal);

    form.lsbIsMember->item(0)->setSelected(true);
    form.sbtRemoveGroupsClick();
    EXPECT_TRUE(form.GroupsChange);
    // Removing the group only raises GroupsChange. Turning to this page brings the rights up to
    // date with the remaining groups and takes the flag down again.
    form.pgcUserInfo->SetActivePageIndex(2);
    EXPECT_FALSE(form.GroupsChange);
    // The node is looked up anew and not reused. The tree owns its nodes, so a pointer taken
    // before the refresh may no longer be valid.
    print = RightNode(form, QStringLiteral("Mapa\\Tisk"));
    EXPECT_EQ(print->CheckState, csUncheckedNormal);
    EXPECT_EQ(NodeText(form, print), QStringLiteral("Tisk mapy"));
}

// ---------------------------------------------------------------- removal

TEST_F(UserDlg, ARemovalAsksWithoutAWindowAndTakesEverythingOfTheUser)
{
    AddPepa();
    ASSERT_TRUE(Sys->MembershipFile()->WriteGroups(PepaId, {GroupId}));
    StoreRights(PepaId, rkUser, {{"Mapa\\Export", true}});
    IMapCfgFilePtr cfg;
    TMapCfgFile::Open(false, cfg);
    ASSERT_TRUE(cfg);
    auto storage = TMapCfgStorage::Create();
    storage->WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    ASSERT_TRUE(cfg->Write(PepaId, storage, nullptr));
    // Released before the dialog runs, so that the removal does not meet a configuration file
    // still held open here. It is opened again for the check at the end.
    cfg.reset();

    TScriptedMessages messages;
    messages.Script = {'N'};
    // Installed merely to notice a window: the question of a removal goes through the messages, so
    // Shown has to stay false.
    Answer({});
    uint32_t id = PepaId;
    // Execute returns true although the answer was N. The return value therefore does not tell
    // whether the user was removed, only the store does.
    EXPECT_TRUE(TfrmUser::Execute(dmDELETE, id));
    EXPECT_FALSE(Shown);
    EXPECT_EQ(id, PepaId);
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Chcete odebrat uživatele Josef Novák (PEPA)?")});
    EXPECT_TRUE(Sys->UsersFile()->RecordExists(PepaId));

    messages.Script = {'Y'};
    EXPECT_TRUE(TfrmUser::Execute(dmDELETE, id));
    EXPECT_FALSE(Shown);
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(PepaId));
    // Starts with an entry on purpose: the list can be empty afterwards only if ReadGroups has
    // cleared it.
    TCardinalDynArray groups{1};
    ASSERT_TRUE(Sys->MembershipFile()->ReadGroups(PepaId, groups));
    EXPECT_TRUE(groups.isEmpty());
    EXPECT_FALSE(Stored(cRightsTable, PepaId, QStringLiteral("ID")).isValid());
    TMapCfgFile::Open(false, cfg);
    ASSERT_TRUE(cfg);
    EXPECT_FALSE(cfg->Exists(PepaId));
    TUserInfoRec info;
    // The information record outlives the account. It is still readable and carries the time of
    // the removal.
    ASSERT_TRUE(Sys->InfoFile()->RecordRead(uikUser, PepaId, info));
    EXPECT_GT(info.DeleteTime, 0);
    EXPECT_EQ(LogLines().last(), QStringLiteral("odebrání uživatele Josef Novák"));
}

TEST_F(UserDlg, AFailedMembershipWriteLeavesNoPartOfTheSave)
{
    // The membership table refuses every new row, as a store that fails
    // under the write would.
    ASSERT_TRUE(Table(cMembershipTable));
    RefuseInserts(cMembershipTable);
    TScriptedMessages messages;
    Answer([&](TfrmUser& F) {
        typeNew("karel", "Karel Veselý")(F);
        F.lsbGroups->item(0)->setSelected(true);
        // Without a group to add, no membership row would be inserted and the refusal set up above
        // would never take effect.
        F.sbtAddGroups->click();
    });
    uint32_t id = 0;
    EXPECT_FALSE(TfrmUser::Execute(dmNEW, id));
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_TRUE(messages.Texts.last().startsWith(QStringLiteral("<B>Záznam se nepodařilo zapsat!</B>")));
    EXPECT_TRUE(messages.Texts.last().contains(QStringLiteral("Soubor: <I>Membership</I>")))
        << messages.Texts.last().toStdString();
    const TAsc& asc = *Clients[0].Asc;
    // Execute leaves id at 0 after the failure, so the identifier that the account would have had
    // is computed here to look for leftovers.
    const uint32_t karel = MakeUserID(const_cast<TAsc&>(asc).GetAppOwner(), const_cast<TAsc&>(asc).GetAppName(),
                                      QStringLiteral("karel"));
    // The message names Membership as the table that failed. Neither the user nor his right set
    // may remain: the save takes effect as a whole or not at all.
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(karel));
    EXPECT_FALSE(Stored(cRightsTable, karel, QStringLiteral("ID")).isValid());
    EXPECT_EQ(id, 0u);
}

// ---------------------------------------------------------------- information and history

TEST_F(UserDlg, TheInformationModeShowsReadOnlyAndWritesNothing)
{
    AddPepa();
    const QStringList logBefore = LogLines();
    Answer([&](TfrmUser& F) {
        EXPECT_EQ(F.windowTitle(), QStringLiteral("Rušení záznamu uživatele"));
        EXPECT_TRUE(F.btnOK->isHidden());
        EXPECT_TRUE(F.edtLoginName->isReadOnly());
        EXPECT_TRUE(F.edtDescription->isReadOnly());
        EXPECT_FALSE(F.Platform[0]->isEnabled());
        EXPECT_FALSE(F.sbtAddGroups->isEnabled());
        // click() works on a hidden button too. Together with the click that Answer adds
        // afterwards, this shows that OK changes nothing in this mode, even if it is reached.
        F.btnOK->click();
    });
    // The overload without a mode opens the information window. It is given the identifier by
    // value, and its outcome is seen in the store and the log.
    TfrmUser::Execute(PepaId);
    EXPECT_TRUE(Shown);
    EXPECT_TRUE(Sys->UsersFile()->RecordExists(PepaId));
    EXPECT_EQ(LogLines(), logBefore);
}

TEST_F(UserDlg, TheHistoryPageAndTheClearingOfThePasswordHistory)
{
    AddPepa();
    TfrmUser fresh;
    fresh.FMode = dmEDIT;
    fresh.FUserID = PepaId;
    fresh.LoadData();
    EXPECT_EQ(fresh.edtLastLoginTime->text(), QStringLiteral("Dosud nepřihlášen"));
    EXPECT_EQ(fresh.edtLastChangePassword->text(), QStringLiteral("Dosud nezměněno"));
    EXPECT_EQ(fresh.edtCreationUserName->text(), Sys->GetUserName(AdminId));

    // Dates in the program's own form, whatever the system's language.
    SetStored(cUsersTable, PepaId, QStringLiteral("LastLoginTime"), EncodeDate(2026, 12, 28) + 0.5);
    // A second form, because the first one was filled before the login time was stored. The day 28
    // cannot be mistaken for a month, so the order of day and month is certain.
    TfrmUser dated;
    dated.FMode = dmEDIT;
    dated.FUserID = PepaId;
    dated.LoadData();
    EXPECT_TRUE(dated.edtLastLoginTime->text().startsWith(QStringLiteral("28.12.2026")))
        << dated.edtLastLoginTime->text().toStdString();

    // The content is arbitrary. The test asks only whether a history exists, never what is in it.
    SetStored(cUsersTable, PepaId, QStringLiteral("PasswordHistory"),
              QVariant::fromValue(NewMemoryIStream(QByteArray("earlier forms"))));
    ASSERT_TRUE(Sys->UsersFile()->PasswordHistoryExists(PepaId));
    bool enabled = false;
    Answer([&](TfrmUser& F) {
        enabled = F.sbtDeletePasswordHistory->isEnabled();
        F.sbtDeletePasswordHistory->click();
        EXPECT_FALSE(F.sbtDeletePasswordHistory->isEnabled());
    });
    uint32_t id = PepaId;
    ASSERT_TRUE(TfrmUser::Execute(dmEDIT, id));
    // Checked outside the action: had the dialog not come up, enabled would still be false and the
    // test would fail here.
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(Sys->UsersFile()->PasswordHistoryExists(PepaId));
}

} // namespace userdlgtest
