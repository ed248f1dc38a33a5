// The users page of the administration offscreen over a real store of the
// embedded server: which actions a focused user allows, the browser's
// images, the user dialog's results, the deleted password at the server's
// login, the configuration's export to and import from ".cfg" files, the
// list of users and the page's stored view state.
#include "kernel/users/gui/UsersAdminFrame.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/PasswordHash.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/browsers/gui/BrwMulti.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfgdb/MapCfgFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/gui/UserDlg.h"
#include "UsersStoreFixture.h"
#include "support/ProgressLines.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace usersadminframetest {

// User ids used here must stay clear of 0 and 1, because TStateCase::Focused reads those two as
// "nothing" and "the admin".
constexpr uint32_t PepaId = 50;
constexpr uint32_t JanaId = 51;
const char* const cPepaPassword = "Pepovo heslo 7";

// Opens the users page over the fixture's store and stands in for the person in front of it. Tests
// put users into the store first, then call Open(), focus a row and trigger the page's actions.
// Dialogs are answered through the static hook TAplikRes::ExecDialog, which has to be set before
// the action that opens one is triggered.
class UsersAdmin : public karbo::test::UsersStore
{
protected:
    // The assertion at the end leaves this helper alone when it fails, so the calling test carries
    // on and fails again at its next check.
    void AddUser(uint32_t Id, const char* Login, const char* Last, std::function<void(TUserRec&)> Change = {})
    {
        TUserRec rec;
        rec.Common.UserID = Id;
        rec.Common.LoginName = QString::fromUtf8(Login);
        rec.Common.Name.Last = QString::fromUtf8(Last);
        rec.Common.Properties.AppPlatforms = TAppPlatforms{apMap};
        // Runs after the defaults are filled in, so a test can override any of them, as the
        // SystemLogin case does.
        if (Change)
            Change(rec);
        ASSERT_TRUE(Sys->UsersFile()->RecordWrite(rec));
    }
    TUsersAdminFrame* Open() { return ShowFrame<TUsersAdminFrame>(Host, 900, 500); }
    // Walks the rows in the grid's own order and compares the stored UserID. If no row matches, it
    // returns false and leaves the focus where it was, so callers wrap it in ASSERT_TRUE.
    static bool Focus(TidaBrowser* Grid, uint32_t Id)
    {
        // The buffer is built for this data source; GetRecord() fills it anew for each row, and a
        // row it cannot deliver is passed over.
        const IidaDataSourcePtr source = Grid->DataSource();
        TidaRecordBuffer rec(source);
        for (PVirtualNode n = Grid->GetFirst(); n; n = Grid->GetNext(n))
            if (Grid->GetRecord(n, rec.Data()) && source->GetTrueValue(rec.Data(), QStringLiteral("UserID")).toUInt() == Id) {
                Grid->SetFocusedNode(n);
                return true;
            }
        return false;
    }
    // File dialogs answer File; other dialogs go to Other.
    void AnswerFiles(const QString& File, std::function<int(QDialog&)> Other = {})
    {
        // The dialog is answered without being shown. File and Other are copied into the hook,
        // since it outlives this call, while Proposed is reached through the captured fixture.
        TAplikRes::ExecDialog = [this, File, Other](QDialog& d) {
            if (auto* f = dynamic_cast<TFileDialog*>(&d)) {
                // The name the page suggested has to be read before selectFile() replaces it with
                // the test's own path.
                Proposed = f->FileName();
                f->selectFile(File);
                return int(QDialog::Accepted);
            }
            // Without a handler, a dialog that is not a file dialog is cancelled, so an unexpected
            // one does not hang the test.
            return Other ? Other(d) : int(QDialog::Rejected);
        };
    }
    // Gives a null pointer if Open() does not fill in file; StorePepa() and the import test check
    // for that before using it.
    IMapCfgFilePtr CfgFile()
    {
        IMapCfgFilePtr file;
        TMapCfgFile::Open(false, file);
        return file;
    }
    QString Path(const QString& Name) const { return Temp.filePath(Name); }
    // A file that cannot be opened and an empty one both give an empty array, so a test that
    // expects an empty file must also check that it exists.
    static QByteArray Bytes(const QString& File)
    {
        QFile f(File);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TAplikRes Res;
    std::unique_ptr<QWidget> Host;
    QTemporaryDir Temp;
    QString Proposed;
};

// ------------------------------------------------------------ action states

struct TStateCase
{
    const char* Name;
    int Users;         // 1: the admin alone, 2: the admin and Pepa, 0: Pepa alone
    // The value 1 stands for the logged-in admin and is translated to AdminId in the test body;
    // other values are taken as user ids.
    uint32_t Focused;  // 0: nothing
    bool Edit, Remove, DeletePassword;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the structure.
void PrintTo(const TStateCase& C, std::ostream* Os) { *Os << C.Name; }

class UsersAdminStates : public UsersAdmin, public testing::WithParamInterface<TStateCase>
{
};

TEST_P(UsersAdminStates, FollowTheFocusedUser)
{
    const TStateCase& c = GetParam();
    if (c.Users != 1)
        AddUser(PepaId, "PEPA", "Novák");
    // Pepa is already in the store when the admin goes, so one user remains: the case in which
    // even somebody other than the logged-in user cannot be removed.
    if (c.Users == 0) {
        ASSERT_TRUE(Sys->UsersFile()->RecordDelete(AdminId));
    }
    TUsersAdminFrame* f = Open();
    // Focused 1 becomes AdminId, PepaId (50) passes through unchanged, and 0 stays 0 and leads to
    // the branch that clears the focus.
    const uint32_t focused = c.Focused == 1 ? AdminId : c.Focused;
    if (focused)
        ASSERT_TRUE(Focus(f->brwUsers, focused));
    else
        f->brwUsers->SetFocusedNode(nullptr);
    // Called directly so that the states are up to date before the checks, whatever the focus
    // change itself has triggered.
    f->UpdateActions();
    EXPECT_EQ(f->actEditUser->isEnabled(), c.Edit);
    EXPECT_EQ(f->actConfigureUser->isEnabled(), c.Edit);
    EXPECT_EQ(f->actReportUsers->isEnabled(), c.Edit);
    EXPECT_EQ(f->actRemoveUser->isEnabled(), c.Remove);
    EXPECT_EQ(f->actDeletePassword->isEnabled(), c.DeletePassword);
    // Adding and both imports need no focused user, so they stay enabled in each case, including
    // the one with nothing focused.
    EXPECT_TRUE(f->actAddUser->isEnabled());
    EXPECT_TRUE(f->actImportCfg->isEnabled());
    EXPECT_TRUE(f->actImportFromActiveDirectory->isEnabled());
}

// Editing needs only a focused user. Removing also needs him to be neither the logged-in user nor
// the last one: with two users and Pepa focused it is allowed, with Pepa alone it is not. The case
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsersAdminStates,
    testing::Values(TStateCase{"NothingFocused", 2, 0, false, false, false},
                    TStateCase{"TheLoggedInUser", 2, 1, true, false, true},
                    TStateCase{"AnotherOfTwoUsers", 2, PepaId, true, true, true},
                    TStateCase{"TheLastRemainingUser", 0, PepaId, true, false, true}),
    [](const testing::TestParamInfo<TStateCase>& I) { return std::string(I.param.Name); });

TEST_F(UsersAdmin, AnOperatingSystemAccountsPasswordCannotBeDeleted)
{
    // SystemLogin is the sole difference from an ordinary user, so the disabled password action
    // below can be put down to it, while editing stays allowed.
    AddUser(PepaId, "PEPA", "Novák", [](TUserRec& R) { R.Common.Properties.SystemLogin = true; });
    TUsersAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    f->UpdateActions();
    EXPECT_TRUE(f->actEditUser->isEnabled());
    EXPECT_FALSE(f->actDeletePassword->isEnabled());
}

TEST_F(UsersAdmin, TheListRunsAsItsHeaderShowsAndFindsAUserByPartOfHisLoginOrName)
{
    // The data keeps the possible orders apart. By id or by last name ZDENEK (50, Adámek) would
    // precede BOHUS (51, Kratochvíl); by login BOHUS comes first, which is what the list must
    // show.
    AddUser(PepaId, "ZDENEK", "Adámek");
    AddUser(JanaId, "BOHUS", "Kratochvíl");
    TUsersAdminFrame* f = Open();
    const IidaDataSourcePtr source = f->brwUsers->DataSource();
    TidaRecordBuffer rec(source);
    QStringList logins;
    for (PVirtualNode n = f->brwUsers->GetFirst(); n; n = f->brwUsers->GetNext(n))
        if (f->brwUsers->GetRecord(n, rec.Data()))
            logins << source->GetTrueValue(rec.Data(), QStringLiteral("LoginName")).toString();
    EXPECT_EQ(logins, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("BOHUS"), QStringLiteral("ZDENEK")}))
        << source->GetActiveIndex().toStdString();
    EXPECT_EQ(f->brwUsers->Header().SortColumn(), source->FieldIndex(QStringLiteral("LoginName")))
        << "the arrow stands on the column the rows follow";
    // Typed into "Hledat": part of a name, part of a login, letter case aside.
    for (const auto& [typed, user] : {std::pair{QStringLiteral("kratoch"), JanaId}, std::pair{QStringLiteral("dene"), PepaId},
                                      std::pair{QStringLiteral("bohu"), JanaId},
                                      std::pair{QStringLiteral("ADÁM"), PepaId}}) {
        // Clearing first makes each search start from an empty field, so setText() is a real
        // change each time. The last pair, "ADÁM" for Adámek, also checks that letter case is
        // ignored for an accented letter.
        f->edtFind->clear();
        f->edtFind->setText(typed);
        EXPECT_EQ(f->FocusedUser(), user) << typed.toStdString();
        EXPECT_TRUE(f->edtFind->toolTip().isEmpty());
    }
    // A search without a match reports itself in the field's tool tip, which stayed empty for the
    // successful searches above.
    f->edtFind->setText(QStringLiteral("nikdo"));
    EXPECT_EQ(f->edtFind->toolTip(), QStringLiteral("Žádný uživatel neodpovídá"));
}

TEST_F(UsersAdmin, TheCaptionTheStatusAndTheThirtyFourColumns)
{
    AddUser(PepaId, "PEPA", "Novák");
    TUsersAdminFrame* f = Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Správa uživatelů"));
    // The leading space is part of the text. The count of 2 is the fixture's admin plus Pepa.
    EXPECT_EQ(f->StatusText(), QStringLiteral(" Počet uživatelů: 2"));
    EXPECT_EQ(f->brwUsers->DataSource()->GetFieldCount() >= 34, true);
    // The positions 0, 14 and 15 matter beyond the display: CellImage() and the grid's image event
    // are given the column by number, so moving a field would shift the images.
    EXPECT_EQ(f->brwUsers->DataSource()->GetFields(0).Name, QStringLiteral("ActiveUser"));
    EXPECT_EQ(f->brwUsers->DataSource()->GetFields(14).Name, QStringLiteral("IsMember"));
    EXPECT_EQ(f->brwUsers->DataSource()->GetFields(15).Name, QStringLiteral("IndividualRights"));
}

// ------------------------------------------------------------------ images

TEST_F(UsersAdmin, TheStateImagesMarkTheActiveUserAMemberAndIndividualRights)
{
    AddUser(PepaId, "PEPA", "Novák");
    ASSERT_TRUE(Sys->MembershipFile()->WriteGroups(PepaId, {GroupId}));
    StoreRights(PepaId, rkUser, {{"Mapa\\Export", true}});
    TUsersAdminFrame* f = Open();
    const IidaDataSourcePtr source = f->brwUsers->DataSource();
    TidaRecordBuffer rec(source);
    // The searches below pass a user id as the key, so the index over UserID has to be the active
    // one first.
    source->SetActiveIndex(QStringLiteral("UserID"));
    ASSERT_TRUE(source->RecordFindF({QVariant::fromValue(AdminId)}, rec.Data(), false));
    EXPECT_EQ(TUsersAdminFrame::CellImage(source, rec.Data(), 0), 70);
    ASSERT_TRUE(source->RecordFindF({QVariant::fromValue(PepaId)}, rec.Data(), false));
    // In the ActiveUser column a user who is not logged in gets 0, not -1; -1 is the answer for a
    // column without a state image, such as column 1 below.
    EXPECT_EQ(TUsersAdminFrame::CellImage(source, rec.Data(), 0), 0);
    EXPECT_EQ(TUsersAdminFrame::CellImage(source, rec.Data(), 14), 127);
    EXPECT_EQ(TUsersAdminFrame::CellImage(source, rec.Data(), 15), 201);
    EXPECT_EQ(TUsersAdminFrame::CellImage(source, rec.Data(), 1), -1);
    // Through the grid's own image event, as the page paints it.
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    bool ghosted = false;
    // Starting from -1 shows that the 127 was set by the event handler and was not there
    // beforehand.
    int image = -1;
    f->brwUsers->OnGetImageIndex(f->brwUsers, f->brwUsers->FocusedNode(), ikState, 14, ghosted, image);
    EXPECT_EQ(image, 127);
}

// --------------------------------------------------------- delete password

TEST_F(UsersAdmin, NoToTheQuestionKeepsThePassword)
{
    AddUser(PepaId, "PEPA", "Novák");
    // The form is kept in a variable so that the stored value can be compared with exactly what
    // was written.
    const QString form = PasswordHashMake(QString::fromUtf8(cPepaPassword));
    SetStored(cUsersTable, PepaId, QStringLiteral("HPassword"), form);
    TUsersAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    TScriptedMessages messages;
    messages.Script = {'N'};
    f->actDeletePassword->trigger();
    // Comparing with a list of one entry also proves that no second message followed the refused
    // question.
    EXPECT_EQ(messages.Texts, QStringList{QStringLiteral("Chcete vymazat heslo vybraného uživatele?")});
    EXPECT_EQ(Stored(cUsersTable, PepaId, QStringLiteral("HPassword")).toString(), form);
}

TEST_F(UsersAdmin, YesLetsTheUserInWithTheEmptyPasswordOnlyTogetherWithANewOne)
{
    AddUser(PepaId, "PEPA", "Novák");
    SetStored(cUsersTable, PepaId, QStringLiteral("HPassword"), PasswordHashMake(QString::fromUtf8(cPepaPassword)));
    TUsersAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    TScriptedMessages messages;
    messages.Script = {'Y'};
    f->actDeletePassword->trigger();
    // The question comes first and the result second; the size is asserted before Texts[1] is
    // read.
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(messages.Texts[1], QStringLiteral("Heslo bylo vymazáno."));
    // The password is written to the store at once, yet the page does not count this as a change,
    // unlike adding, editing or removing a user.
    EXPECT_FALSE(f->Changed());
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_EQ(LogLines().last(), QStringLiteral("Heslo uživatele PEPA bylo vymazáno"));
    // The three logins go from refusal to success. The old password fails; the empty one alone
    // fails too but sets change, asking for a new password; the empty one together with a new
    // password is accepted. The order matters, since the last login gives Pepa a password again.
    bool change = false;
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QString::fromUtf8(cPepaPassword), QString(), change));
    EXPECT_FALSE(ServerLogin(QStringLiteral("PEPA"), QString(), QString(), change));
    EXPECT_TRUE(change);
    EXPECT_TRUE(ServerLogin(QStringLiteral("PEPA"), QString(), QStringLiteral("Nove Pepovo heslo 9"), change));
    // The administrator's own password is untouched.
    EXPECT_TRUE(ServerLogin(QStringLiteral("ADMIN"), QString::fromUtf8(asctest::cAdminPassword), QString(), change));
}

// ---------------------------------------------------- configuration export

TEST(UsersAdminFileName, ALoginNeverPointsIntoAnotherFolder)
{
    // Kind 0, the whole configuration, adds no suffix; another kind adds a hyphen and its sign, so
    // 6 gives "-GRF".
    EXPECT_EQ(TUsersAdminFrame::ExportFileName(QStringLiteral("PEPA"), 0), QStringLiteral("PEPA.cfg"));
    EXPECT_EQ(TUsersAdminFrame::ExportFileName(QStringLiteral("PEPA"), 6), QStringLiteral("PEPA-GRF.cfg"));
    EXPECT_EQ(TUsersAdminFrame::ExportFileName(QStringLiteral("a/b"), 0), QStringLiteral("a_b.cfg"));
    // The backslash becomes an underscore, while the dots may stay because they are no longer a
    // path step of their own. A login that is nothing but ".." has its dots replaced as well.
    EXPECT_EQ(TUsersAdminFrame::ExportFileName(QStringLiteral("..\\x"), 24), QStringLiteral(".._x-SAP.cfg"));
    EXPECT_EQ(TUsersAdminFrame::ExportFileName(QStringLiteral(".."), 0), QStringLiteral("__.cfg"));
    EXPECT_EQ(TUsersAdminFrame::KindCaption(1), QStringLiteral("Mapový podklad"));
    EXPECT_EQ(TUsersAdminFrame::KindSign(24), QStringLiteral("SAP"));
}

class UsersAdminCfg : public UsersAdmin
{
protected:
    // Gives Pepa a configuration in which each export has something to keep and something to leave
    // out: a general section, a layer section with one below it, and a second layer section. The
    // accented values and the fraction 2.5 are there to test the file's encoding and decimal
    // separator.
    void StorePepa()
    {
        AddUser(PepaId, "PEPA", "Novák");
        const auto cfg = TMapCfgStorage::Create();
        cfg->WriteString(QStringLiteral("Main"), QStringLiteral("Barva"), QStringLiteral("Žlutá"));
        cfg->WriteFloat(QStringLiteral("Main"), QStringLiteral("Měřítko"), 2.5);
        cfg->WriteString(QStringLiteral("Layers\\GRF"), QStringLiteral("Soubor"), QStringLiteral("a.grf"));
        cfg->WriteString(QStringLiteral("Layers\\GRF\\Styl"), QStringLiteral("Tloušťka"), QStringLiteral("3"));
        cfg->WriteString(QStringLiteral("Layers\\RAS"), QStringLiteral("Soubor"), QStringLiteral("b.tif"));
        // The dynamic part is a storage of its own, written in the same record; the export must
        // omit it and the import must leave it alone.
        const auto dyn = TMapCfgStorage::Create();
        dyn->WriteString(QStringLiteral("Okna"), QStringLiteral("Pozice"), QStringLiteral("10"));
        const IMapCfgFilePtr file = CfgFile();
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Write(PepaId, cfg, dyn));
    }
    // Runs the export submenu's item of Kind with the file dialog answered.
    void Export(TUsersAdminFrame* F, int Kind, const QString& File)
    {
        // Must come before the trigger, because the action asks for the file while trigger() is
        // still running.
        AnswerFiles(File);
        // The submenu is filled here by hand, since the test never pops it up.
        F->BuildExportMenu();
        // Separators must be skipped explicitly: they normally carry no data, an empty QVariant
        // converts to 0, and 0 is also the kind of the item that exports everything.
        for (QAction* a : F->mnuExport->actions())
            if (!a->isSeparator() && a->data().toInt() == Kind) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no item " << Kind;
    }
};

TEST_F(UsersAdminCfg, AllOfItGoesToTheLoginsFileInWindows1250WithCrLf)
{
    StorePepa();
    TUsersAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    TScriptedMessages messages;
    Export(f, 0, Path(QStringLiteral("PEPA.cfg")));
    EXPECT_EQ(Proposed, QStringLiteral("PEPA.cfg"));
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Export konfigurace uživatele úspěšně dokončen.")))
        << messages.Texts.join(u'|').toStdString();
    const QByteArray bytes = Bytes(Path(QStringLiteral("PEPA.cfg")));
    EXPECT_TRUE(bytes.contains("[Main]\r\n"));
    // In Windows-1250 the byte 8E is "Ž" and E1 is "á", so this is "Žlutá" in one byte per letter;
    // UTF-8 would take two for each of them.
    EXPECT_TRUE(bytes.contains("Barva=\x8Elut\xE1\r\n")) << bytes.toStdString();
    // The number is written with a point, not with the comma usual in Czech. The key is left out
    // of the check because its name has accented letters.
    EXPECT_TRUE(bytes.contains("=2.5\r\n"));
    EXPECT_TRUE(bytes.contains("[Layers\\RAS]"));
    EXPECT_FALSE(bytes.contains("Okna")) << "the dynamic part stays home";
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    // Sorted blocks separated by one empty line.
    EXPECT_LT(bytes.indexOf("[Layers\\GRF]"), bytes.indexOf("[Main]"));
    EXPECT_TRUE(bytes.contains("\r\n\r\n["));
}

TEST_F(UsersAdminCfg, ALayerKindKeepsOnlyItsSectionAndTheOnesBelow)
{
    StorePepa();
    TUsersAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    TScriptedMessages messages;
    Export(f, 6, Path(QStringLiteral("PEPA-GRF.cfg")));
    EXPECT_EQ(Proposed, QStringLiteral("PEPA-GRF.cfg"));
    const QByteArray bytes = Bytes(Path(QStringLiteral("PEPA-GRF.cfg")));
    EXPECT_TRUE(bytes.contains("[Layers\\GRF]"));
    EXPECT_TRUE(bytes.contains("[Layers\\GRF\\Styl]"));
    EXPECT_FALSE(bytes.contains("[Main]"));
    EXPECT_FALSE(bytes.contains("[Layers\\RAS]"));
    // A kind Pepa never configured gives an empty file.
    Export(f, 22, Path(QStringLiteral("PEPA-WMS.cfg")));
    // Checked separately because Bytes() would return an empty array for a missing file as well.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("PEPA-WMS.cfg"))));
    EXPECT_TRUE(Bytes(Path(QStringLiteral("PEPA-WMS.cfg"))).trimmed().isEmpty());
}

// ---------------------------------------------------- configuration import

TEST_F(UsersAdminCfg, ImportReplacesKeysOfTheFileAndKeepsTheRestAndTheDynamicPart)
{
    StorePepa();
    AddUser(JanaId, "JANA", "Malá");
    const QString file = Path(QStringLiteral("in.cfg"));
    {
        // The inner block closes the file before the import reads it. The literal written below is
        // split after \x8C because a hexadecimal escape takes in as many hex digits as follow, and
        // the "e" of "erven" is one.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // A UTF-8 file with its byte-order mark reads as the ANSI one would.
        out.write("\xEF\xBB\xBF[Main]\r\nBarva=\xC4\x8C" "erven\xC3\xA1\r\n\r\n[Nov\xC3\xA1]\r\nKl\xC3\xAD\xC4\x8D=1\r\n");
    }
    TUsersAdminFrame* f = Open();
    bool listed = false;
    // The import asks twice: for the file and for the users who are to get it. The second dialog
    // is recognised by its type and has its whole list selected; listed proves that it really
    // appeared.
    AnswerFiles(file, [&](QDialog& d) {
        auto* list = dynamic_cast<TbrwMulti*>(&d);
        if (!list)
            return int(QDialog::Rejected);
        listed = true;
        list->mniSelectAllClick();
        return int(QDialog::Accepted);
    });
    TScriptedMessages messages;
    f->actImportCfg->trigger();
    EXPECT_TRUE(listed);
    EXPECT_FALSE(messages.Texts.contains(QStringLiteral("Chyba při importu konfigurace!")))
        << messages.Texts.join(u'|').toStdString();
    const IMapCfgFilePtr cfg = CfgFile();
    ASSERT_TRUE(cfg);
    const auto pepa = TMapCfgStorage::Create();
    const auto pepaDyn = TMapCfgStorage::Create();
    ASSERT_TRUE(cfg->Read(PepaId, pepa, pepaDyn));
    EXPECT_EQ(pepa->ReadString(QStringLiteral("Main"), QStringLiteral("Barva"), QString()), QStringLiteral("Červená"));
    // This section is in Pepa's stored configuration but not in the file, so finding it shows that
    // the import merges into the record and does not replace it.
    EXPECT_EQ(pepa->ReadString(QStringLiteral("Layers\\GRF"), QStringLiteral("Soubor"), QString()),
              QStringLiteral("a.grf"));
    // A section unknown to the record is added, and its accented section and key names survive the
    // reading of the UTF-8 file.
    EXPECT_EQ(pepa->ReadString(QStringLiteral("Nová"), QStringLiteral("Klíč"), QString()), QStringLiteral("1"));
    EXPECT_EQ(pepaDyn->ReadString(QStringLiteral("Okna"), QStringLiteral("Pozice"), QString()), QStringLiteral("10"));
    // Jana had no record: she gets one holding the file.
    const auto jana = TMapCfgStorage::Create();
    // Passing nullptr reads the configuration proper without asking for the dynamic part.
    ASSERT_TRUE(cfg->Read(JanaId, jana, nullptr));
    EXPECT_EQ(jana->ReadString(QStringLiteral("Main"), QStringLiteral("Barva"), QString()), QStringLiteral("Červená"));
    // Nothing of Pepa's older configuration may slip into Jana's record, though both were written
    // in the same run.
    EXPECT_FALSE(jana->ExistsSection(QStringLiteral("Layers\\GRF")));
    EXPECT_FALSE(f->Changed());
}

TEST_F(UsersAdminCfg, AnUnreadableFileIsAnErrorAndWritesNothing)
{
    StorePepa();
    TUsersAdminFrame* f = Open();
    // No file of this name is created in the temporary folder, so opening it has to fail. Users
    // are still chosen if the list comes up, so that an empty choice cannot be the reason why
    // nothing is written.
    AnswerFiles(Path(QStringLiteral("chybi.cfg")), [](QDialog& d) {
        if (auto* list = dynamic_cast<TbrwMulti*>(&d)) {
            list->mniSelectAllClick();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    TScriptedMessages messages;
    f->actImportCfg->trigger();
    // last() must not be called on an empty list, hence an assertion that stops the test.
    ASSERT_FALSE(messages.Texts.isEmpty());
    EXPECT_EQ(messages.Texts.last(), QStringLiteral("Chyba při importu konfigurace!"));
    const auto pepa = TMapCfgStorage::Create();
    ASSERT_TRUE(CfgFile()->Read(PepaId, pepa, nullptr));
    EXPECT_EQ(pepa->ReadString(QStringLiteral("Main"), QStringLiteral("Barva"), QString()), QStringLiteral("Žlutá"));
}

// ------------------------------------------------------------- the report

TEST_F(UsersAdmin, TheListOfUsersNumbersItsRowsAndMarksTheCellsWithTheirImages)
{
    AddUser(PepaId, "PEPA", "Novák");
    ASSERT_TRUE(Sys->MembershipFile()->WriteGroups(PepaId, {GroupId}));
    TUsersAdminFrame* f = Open();
    THtmlReport report(QStringLiteral("Seznam uživatelů"));
    f->BuildReport(report);
    const QString page = report.Body().join(u'\n');
    EXPECT_TRUE(page.startsWith(QStringLiteral("<h1>Seznam uživatelů</h1>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<th nowrap>č.</th>")));
    // The admin and Pepa make two rows, so the numbering has to reach 2.
    EXPECT_TRUE(page.contains(QStringLiteral("<th valign=\"top\" nowrap>2</th>")));
    // Column 0 of the grid is the active user's, 14 the membership.
    EXPECT_TRUE(page.contains(QStringLiteral("src=\"img100.png\" alt=\"img100.png\" align=\"\"")) ||
                page.contains(QStringLiteral("src=\"img200.png\" alt=\"img200.png\" align=\"\"")))
        << page.toStdString();
    // The report carries its images as files next to the page; the names are collected to find the
    // membership image. Either row number is accepted, so the check does not depend on which of
    // the two users is listed first.
    QStringList files;
    for (const THtmlReportFile& file : report.Files())
        files << file.Name;
    EXPECT_TRUE(files.contains(QStringLiteral("img21414.png")) || files.contains(QStringLiteral("img11414.png")))
        << files.join(u',').toStdString();
}

// ------------------------------------------------- view state and keys

TEST_F(UsersAdmin, TheFocusedUserComesBackWithoutAnyPasswordForm)
{
    AddUser(PepaId, "PEPA", "Novák");
    SetStored(cUsersTable, PepaId, QStringLiteral("HPassword"), PasswordHashMake(QString::fromUtf8(cPepaPassword)));
    const auto cfg = TMapCfgStorage::Create();
    {
        // The first page stays inside this block, so what the second page knows about the focus
        // can come only from cfg.
        TUsersAdminFrame* f = Open();
        ASSERT_TRUE(Focus(f->brwUsers, PepaId));
        f->SaveConfiguration(cfg, QStringLiteral("SysAdmin"));
    }
    // The page stores its state under the section it is given plus its own class name, so
    // LoadConfiguration() must be passed the same "SysAdmin".
    const QString section = QStringLiteral("SysAdmin\\TUsersAdminFrame");
    EXPECT_FALSE(cfg->ReadString(section, QStringLiteral("ActiveIndex"), QString()).isEmpty());
    const QString xml = cfg->ReadString(section, QStringLiteral("RecordXml"), QString());
    EXPECT_FALSE(xml.isEmpty());
    EXPECT_FALSE(xml.contains(QStringLiteral("PEPA"))) << "the key only";
    EXPECT_FALSE(xml.contains(QStringLiteral("$"))) << xml.toStdString();
    TUsersAdminFrame* again = Open();
    again->LoadConfiguration(cfg, QStringLiteral("SysAdmin"));
    EXPECT_EQ(again->FocusedUser(), PepaId);
}

TEST_F(UsersAdmin, TheShortcutsLiveOnlyWhileThePageIsShown)
{
    TUsersAdminFrame* f = Open();
    // The show and hide handlers are called directly, as they are what sets and clears the
    // shortcuts.
    f->DoOnShow();
    EXPECT_EQ(f->actEditUser->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(f->actAddUser->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(f->actRemoveUser->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(f->actReportUsers->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    f->DoOnHide();
    for (QAction* a : {f->actEditUser, f->actAddUser, f->actRemoveUser, f->actReportUsers})
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
}

// ------------------------------------------- the user dialog from the page

TEST_F(UsersAdmin, AddingEditingAndRemovingThroughTheUserDialogMarkThePageAndStandOnTheRecord)
{
    AddUser(PepaId, "PEPA", "Novák");
    TUsersAdminFrame* f = Open();
    // The hook below captures this by reference, so changing the text before each trigger changes
    // what is typed into the dialog without setting the hook again.
    QString description = QStringLiteral("Nový");
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto* form = dynamic_cast<TfrmUser*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        // Shown and given a round of events first, so that whatever the dialog does on appearing
        // is finished before the fields are filled.
        form->show();
        QApplication::processEvents();
        // The login can be typed only for a new user; when an existing one is edited the field is
        // read-only, so this tells the two uses of the dialog apart.
        if (!form->edtLoginName->isReadOnly()) {
            form->edtLoginName->setText(QStringLiteral("KAREL"));
            // Setting a line edit's text from code clears its modified flag; setting the flag
            // again makes the change look typed.
            form->edtLoginName->setModified(true);
            form->cbeName->setText(QStringLiteral("Karel Veselý"));
            form->cbeName->setModified(true);
        }
        form->edtDescription->setText(description);
        form->edtDescription->setModified(true);
        form->btnOK->click();
        // The dialog is not run by exec(), so the result left by the OK button is handed back in
        // its place. If OK did not accept the input, the page sees a cancelled dialog.
        return form->result();
    };
    f->actAddUser->trigger();
    TAsc& asc = *Clients[0].Asc;
    // The id is derived from the application's owner, its name and the login, so the test can work
    // out the new user's id without reading it from the page.
    const uint32_t karel = MakeUserID(asc.GetAppOwner(), asc.GetAppName(), QStringLiteral("KAREL"));
    ASSERT_TRUE(Sys->UsersFile()->RecordExists(karel));
    EXPECT_TRUE(f->Changed());
    EXPECT_EQ(f->FocusedUser(), karel) << "the browser stands on the new user";

    // An individual right stored meanwhile shows once the user is edited.
    f->SetChanged(false);
    // Written straight to the store behind the page's back, so the image checked below can appear
    // only if editing refreshes the row.
    StoreRights(PepaId, rkUser, {{"Mapa\\Export", true}});
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    description = QStringLiteral("Upravený");
    f->actEditUser->trigger();
    EXPECT_TRUE(f->Changed());
    EXPECT_EQ(f->FocusedUser(), PepaId);
    EXPECT_EQ(Sys->UsersFile()->GetDescription(PepaId), QStringLiteral("Upravený"));
    bool ghosted = false;
    int image = -1;
    f->brwUsers->OnGetImageIndex(f->brwUsers, f->brwUsers->FocusedNode(), ikState, 15, ghosted, image);
    EXPECT_EQ(image, 201);

    // Editing oneself: the logged-in user's record is read again.
    ASSERT_TRUE(Focus(f->brwUsers, AdminId));
    description = QStringLiteral("Správce systému");
    f->actEditUser->trigger();
    // The session holds its own record of the logged-in user; it would keep the old description if
    // the page did not have it read again.
    EXPECT_EQ(Sys->GetActiveUserRec().Common.Description, QStringLiteral("Správce systému"));

    // Removing: the question, then the user is gone and the page marked.
    f->SetChanged(false);
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    TScriptedMessages messages;
    // One answer is enough, for the question before the removal.
    messages.Script = {'Y'};
    f->actRemoveUser->trigger();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Chcete odebrat uživatele Novák (PEPA)?")))
        << messages.Texts.join(u'|').toStdString();
    EXPECT_FALSE(Sys->UsersFile()->RecordExists(PepaId));
    EXPECT_TRUE(f->Changed());
    // The focus must leave the removed user, or the actions would go on working with an id that is
    // no longer stored.
    EXPECT_NE(f->FocusedUser(), PepaId);
}

TEST_F(UsersAdmin, AFailedWriteOfTheDeletedPasswordKeepsTheStoredForm)
{
    AddUser(PepaId, "PEPA", "Novák");
    const QString form = PasswordHashMake(QString::fromUtf8(cPepaPassword));
    SetStored(cUsersTable, PepaId, QStringLiteral("HPassword"), form);
    TUsersAdminFrame* f = Open();
    ASSERT_TRUE(Focus(f->brwUsers, PepaId));
    // The log may already have lines from the set-up, so the test compares the count before and
    // after instead of expecting an empty log.
    const int logLines = int(LogLines().size());
    // Has to follow SetStored(), whose own write to this table must still succeed.
    RefuseUpdates(cUsersTable);
    TScriptedMessages messages;
    messages.Script = {'Y'};
    f->actDeletePassword->trigger();
    ASSERT_EQ(messages.Texts.size(), 2);
    EXPECT_EQ(messages.Texts[1], QStringLiteral("Nepodařilo se zapsat záznam uživatele!"));
    EXPECT_EQ(Stored(cUsersTable, PepaId, QStringLiteral("HPassword")).toString(), form);
    EXPECT_EQ(LogLines().size(), logLines) << "nothing was deleted, nothing is logged";
}

// ---------------------------------- configuration import: who and how far

class TCountingCfg : public ICfgMgr
{
public:
    void LoadConfiguration(bool Dyn) override { Loads << Dyn; }
    // Keeps the argument of each call in order, so one comparison checks both how often the
    // configuration was loaded and which part.
    QList<bool> Loads;
};
// A map without windows: both getters return null, and the object merely counts the redraws asked
// for.
class TCountingWindows : public IMapWindows
{
public:
    IMapWindowPtr GetWindow(TWinID) const override { return nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return nullptr; }
    void RedrawModes() override { ++Redraws; }
    int Redraws = 0;
};
class TCountingGui : public IMapGUI
{
public:
    void RefreshCfg() override { ++Refreshes; }
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    // Held under its concrete type so that a test can read Redraws, while GetMapWindows() hands
    // out the same object as the interface; the count therefore adds up over repeated calls.
    std::shared_ptr<TCountingWindows> Windows = std::make_shared<TCountingWindows>();
    int Refreshes = 0;
};

class UsersAdminCfgImport : public UsersAdminCfg
{
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the users and Pepa's configuration are written
        // to the store next.
        UsersAdminCfg::SetUp();
        StorePepa();
        AddUser(JanaId, "JANA", "Malá");
        File = Path(QStringLiteral("in.cfg"));
        // A local object, so the file is closed when SetUp() ends and is complete before a test
        // imports it. Its text has no byte-order mark and uses the Windows-1250 byte E1 for "á",
        // unlike the UTF-8 file of the earlier import test.
        QFile out(File);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("[Main]\r\nBarva=Modr\xE1\r\n");
    }
    // The import with every user of the list chosen.
    void ImportIntoAll(TUsersAdminFrame* F)
    {
        // The file goes to the admin, Pepa and Jana alike; who is then left out is up to the page,
        // not to the selection.
        AnswerFiles(File, [](QDialog& d) {
            auto* list = dynamic_cast<TbrwMulti*>(&d);
            if (!list)
                return int(QDialog::Rejected);
            list->mniSelectAllClick();
            return int(QDialog::Accepted);
        });
        F->actImportCfg->trigger();
    }
    // Reads the store afresh on each call. A user without a record gives a null string, which
    // differs from both colours, so he counts as not written.
    QString Colour(uint32_t Id)
    {
        const auto cfg = TMapCfgStorage::Create();
        if (!CfgFile()->Read(Id, cfg, nullptr))
            return QString();
        return cfg->ReadString(QStringLiteral("Main"), QStringLiteral("Barva"), QString());
    }
    QString File;
};

TEST_F(UsersAdminCfgImport, TheLoggedInUsersRunningConfigurationIsReloadedAndTheMapWindowsRedrawn)
{
    const auto cfg = std::make_shared<TCountingCfg>();
    const auto gui = std::make_shared<TCountingGui>();
    Map->SetCfg(cfg);
    Map->SetGUI(gui);
    TUsersAdminFrame* f = Open();
    TScriptedMessages messages;
    ImportIntoAll(f);
    EXPECT_EQ(Colour(AdminId), QStringLiteral("Modrá"));
    // Three users receive the file, but just one of them is logged in here, so a single load with
    // Dyn false is expected.
    EXPECT_EQ(cfg->Loads, QList<bool>{false}) << "the configuration proper only, once";
    // The number of refreshes is left open, whereas the reload above and the redraw below must
    // happen exactly once.
    EXPECT_GE(gui->Refreshes, 1);
    EXPECT_EQ(gui->Windows->Redraws, 1);
}

TEST_F(UsersAdminCfgImport, AUserConnectedOnAnotherClientIsLeftOut)
{
    // Kept in a variable to the end of the test so that Pepa is still connected while the import
    // runs.
    const auto pepa = SecondClient(PepaId, QStringLiteral("PEPA"), QString::fromUtf8(cPepaPassword));
    ASSERT_TRUE(pepa);
    // The server tells the clients of the new login at their next poll.
    Clients[0].Asc->PollMessages();
    TUsersAdminFrame* f = Open();
    TScriptedMessages messages;
    ImportIntoAll(f);
    EXPECT_EQ(Colour(PepaId), QStringLiteral("Žlutá")) << "his running program keeps its configuration";
    // Leaving Pepa out must not stop the run: Jana, chosen in the same list, still gets the file.
    EXPECT_EQ(Colour(JanaId), QStringLiteral("Modrá"));
}

TEST_F(UsersAdminCfgImport, AnInterruptionAfterTheFirstUserWritesOnlyHimAndSaysSo)
{
    auto interrupting = std::make_shared<karbo::test::TInterruptingLines>(1);
    // Puts the interrupting presenter in place for the rest of the test, so it has to be created
    // before the import starts.
    TProgressPresenterScope scope(interrupting);
    TUsersAdminFrame* f = Open();
    TScriptedMessages messages;
    ImportIntoAll(f);
    // The order in which users are processed is not assumed, so the test counts those with the new
    // colour. Beforehand Pepa has "Žlutá" and Jana no configuration, and exactly one of the three
    // may have changed.
    int written = 0;
    for (uint32_t id : {AdminId, PepaId, JanaId})
        written += Colour(id) == QStringLiteral("Modrá") ? 1 : 0;
    EXPECT_EQ(written, 1);
    ASSERT_FALSE(interrupting->Lines.isEmpty());
    EXPECT_TRUE(interrupting->Lines.last().endsWith(QStringLiteral("Import konfigurace přerušen.")))
        << interrupting->Lines.join(u'\n').toStdString();
    // An interrupted run must not report success as well, neither before nor after the line about
    // the interruption.
    EXPECT_FALSE(interrupting->Lines.join(u'\n').contains(QStringLiteral("úspěšně")));
}

} // namespace usersadminframetest
