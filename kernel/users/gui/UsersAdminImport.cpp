// The takeover of users from an earlier installation, part of the users page.
#include "kernel/users/gui/UsersAdminFrame.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/Asc.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/users/GroupsFile.h"
#include "kernel/users/RightsObj.h"
#include "kernel/users/SysAdminMgr.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"

#include <QFileInfo>
#include <QHash>

namespace {

// Every table access of the import names this one session: opening the source folder, filling the
// working copies, and attaching the membership and group files to them.
const QString cLocalSession = QStringLiteral("local");
// The four placeholders are filled in order with the kind of table, the folder, the table name and
// the error text. The question asks whether to stop, so a yes ends the import and a no goes on
// without that table.
const QString cOpenQuestion = QStringLiteral("<B>Nepodařilo se otevřít %s ...</B><BR>Databáze: <I>%s</I><BR>Soubor: "
                                             "<I>%s</I><BR>Popis chyby: <I>%s</I><BR>Chcete přerušit import uživatelů?");

// A message of the import: the first text, the name in double quotation
// marks and the second text.
QString Quoted(const QString& First, const QString& Name, const QString& Second)
{
    // Both texts bring their own spacing, so a caller passing "Soubor " and " není číselník
    // uživatelů!" gets the quoted name set apart by single spaces.
    return First + u'"' + Name + u'"' + Second;
}

// The copies of an earlier installation's tables in the temporary database,
// deleted again whatever happens.
class TWorkingCopies
{
public:
    TWorkingCopies(const IidaManagerPtr& Ida, const QString& Database) : FIda(Ida), FDatabase(Database) {}
    ~TWorkingCopies()
    {
        // Runs on every way out of the import, early returns and exceptions included. Tables
        // opened from the copies have to be released by then, which is why the object is declared
        // ahead of them.
        for (const QString& table : FTables)
            FIda->TableDelete(cLocalSession, FDatabase, table);
    }
    // A second instance would delete the same tables again, possibly while the first one still
    // works with them.
    TWorkingCopies(const TWorkingCopies&) = delete;
    TWorkingCopies& operator=(const TWorkingCopies&) = delete;

    // Copies the table of the source database over an older copy; a table
    // that cannot be read leaves no copy, which shows when it is opened.
    void Copy(const QString& SourceDatabase, const QString& Table, uint32_t Owner, const QString& AppName)
    {
        // Noted before anything is copied, so that a copy which breaks off halfway is still
        // deleted by the destructor.
        FTables << Table;
        // An older copy goes first, even before the source is known to exist. Otherwise a table
        // missing from the source would be mistaken for the leftover of a previous run.
        if (FIda->TableExists(cLocalSession, FDatabase, Table))
            FIda->TableDelete(cLocalSession, FDatabase, Table);
        if (!FIda->TableExists(cLocalSession, SourceDatabase, Table))
            return;
        const IidaTablePtr source = FIda->TableOpen(cLocalSession, SourceDatabase, Table, QString());
        if (source)
            FIda->TableCopy(source, cLocalSession, FDatabase, Table, QString(), Owner, AppName, true, nullptr, nullptr);
    }
    // The copy as a plain table; null, with Error, when there is none.
    IidaTablePtr Open(const QString& Table, TIdaError& Error)
    {
        // The caller passes one error variable for several tables in turn, so a failure of the
        // table before must not linger in it.
        Error = TIdaError();
        if (!FIda->TableExists(cLocalSession, FDatabase, Table)) {
            Error = TIdaError(idaTblUnknown);
            return nullptr;
        }
        IidaTablePtr t = FIda->TableOpen(cLocalSession, FDatabase, Table, QString());
        if (!t)
            Error = FIda->GetLastError();
        return t;
    }
    const QString& Database() const { return FDatabase; }

private:
    IidaManagerPtr FIda;
    QString FDatabase;
    QStringList FTables;
};

// A value of the record, or an empty one when the table has no such column.
QVariant Column(const IidaTablePtr& Table, const void* Rec, const QString& Name)
{
    // The empty value converts to 0, false or an empty text, so a table lacking SystemLogin, say,
    // yields ordinary accounts with that flag off.
    return Table->FieldIndex(Name) >= 0 ? Table->GetValue(Rec, Name) : QVariant();
}

// One row of the source rights table, kept in memory under its old identifier. Users and groups
// are both looked up there.
struct TSourceRights
{
    QString Data;
    THistoryRec History;
};

} // namespace

// Only chooses the file and hands its name on; the takeover itself is in ImportFromAppFile, which
// can thus run without the dialog. A cancelled dialog changes nothing.
void TUsersAdminFrame::actImportFromAppExecute()
{
    TAplikRes* res = AplikRes();
    if (!res)
        return;
    TFileDialog* dialog = res->OpenDialog();
    dialog->SetDefaultExt(QStringLiteral("ffd"));
    dialog->SetFilter(QStringLiteral("NexusDB database files (*.nx3;*.nx1)|*.nx3; *.nx1|FlashFiler Files "
                                     "(*.ffd)|*.ffd|All files (*.*)|*.*"));
    dialog->SetOptions(TOpenOptions{ofFileMustExist});
    // Clears the proposed name, so that the dialog does not open with one left in it.
    dialog->SetFileName(QString());
    if (!dialog->Execute())
        return;
    const QString fileName = dialog->FileName();
    const QString suffix = QFileInfo(fileName).suffix();
    const QString ext = suffix.isEmpty() ? QString() : u'.' + suffix;
    if (ext.contains(QStringLiteral(".NX"))) {
        MessageErrorFmt(QStringLiteral("Nepodporovaný formát souboru *%s!"), {ext});
        return;
    }
    ImportFromAppFile(fileName);
}

// Works in two stages. First the source tables are copied, opened and checked, and every return in
// that stage leaves this application's tables untouched. Then each source user is converted and
// stored in a transaction of his own, along with the groups he belongs to and their rights. The
// old identifiers serve only to find rows in the copies; what is stored gets new ones made from
// the owner, the application name and the login or group name.
void TUsersAdminFrame::ImportFromAppFile(const QString& FileName)
{
    const auto admin = std::dynamic_pointer_cast<TSysAdminMgr>(Map ? Map->GetSysAdmin() : nullptr);
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Returns without a message when a needed service or file is absent. The code below relies on
    // this and uses these pointers unchecked; the configuration database is not among them and is
    // tested where a transaction starts.
    if (!admin || !ida || !asc || !admin->UsersFile() || !admin->GroupsFile() || !admin->MembershipFile() ||
        !admin->RightsMgr() || !admin->RightsMgr()->RightsFile())
        return;
    const QString tempDir = GetAppTempDir();
    if (tempDir.isEmpty()) {
        MessageError(QStringLiteral("Nepodařilo se vytvořit dočasný adresář aplikace!"));
        return;
    }
    const uint32_t owner = asc->GetAppOwner();
    const QString appName = asc->GetAppName();
    // The earlier installation's configuration database is the folder of
    // its store; its tables are copied so that nothing there is touched.
    const QString sourceDb = QFileInfo(FileName).absolutePath();
    // Must stay declared before the tables, membership and groups below. Locals are destroyed in
    // reverse order, so those let go of the copies before this object deletes them.
    TWorkingCopies copies(ida, tempDir);
    for (const QString& table : {cUsersTable, cRightsTable, cMembershipTable, cGroupsTable})
        copies.Copy(sourceDb, table, owner, appName);

    TIdaError error;
    // The users table is the one that cannot be done without, so its failure ends the import at
    // once. For the other three the administrator is asked.
    const IidaTablePtr users = copies.Open(cUsersTable, error);
    if (!users) {
        MessageOpenError(QStringLiteral("tabulku uživatelů"), tempDir, cUsersTable, error);
        return;
    }
    // True means the administrator chose to stop, and the caller returns. False means the import
    // continues with that table left out.
    const auto refused = [&](const QString& What, const QString& Table, const TIdaError& Error) {
        return MessageQuestionFmt(cOpenQuestion, {What, tempDir, Table, IdaErrorToStr(Error)});
    };
    // Tells a rights table that was left out from one that merely lacks a row. Only the latter is
    // reported for a user or group.
    bool rightsOpen = false;
    QHash<uint32_t, TSourceRights> sourceRights;
    if (const IidaTablePtr rights = copies.Open(cRightsTable, error)) {
        rightsOpen = true;
        TTableRecord rec(rights);
        if (rights->GetRecordCount() > 0)
            for (bool more = rights->First(); more; more = rights->Next())
                if (rights->RecordRead(rec.Data(), true)) {
                    TSourceRights r;
                    r.Data = Column(rights, rec.Data(), QStringLiteral("Data")).toString();
                    r.History.CreationTime = Column(rights, rec.Data(), QStringLiteral("CreationTime")).toDouble();
                    r.History.CreationUser = Column(rights, rec.Data(), QStringLiteral("CreationUser")).toUInt();
                    r.History.UpdateTime = Column(rights, rec.Data(), QStringLiteral("UpdateTime")).toDouble();
                    r.History.UpdateUser = Column(rights, rec.Data(), QStringLiteral("UpdateUser")).toUInt();
                    // Should an identifier occur twice, the row read later replaces the earlier
                    // one.
                    sourceRights.insert(Column(rights, rec.Data(), QStringLiteral("ID")).toUInt(), r);
                }
    } else if (refused(QStringLiteral("tabulku práv"), cRightsTable, error)) {
        return;
    }
    const IidaSessionPtr local = ida->GetSession(cLocalSession);
    IMembershipFilePtr membership;
    // The opened table is dropped again at once; this call only finds out whether the copy can be
    // opened and, if not, puts the reason in error for the question below.
    if (copies.Open(cMembershipTable, error))
        membership = TMembershipFile::Attach(local, tempDir, owner, appName);
    if (!membership && refused(QStringLiteral("tabulku členství ve skupinách"), cMembershipTable, error))
        return;
    IGroupsFilePtr groups;
    if (copies.Open(cGroupsTable, error))
        groups = TGroupsFile::Attach(local, tempDir, owner, appName);
    if (!groups && refused(QStringLiteral("tabulku skupin uživatelů"), cGroupsTable, error))
        return;

    const auto has = [&](const char* Name) { return users->FieldIndex(QLatin1String(Name)) >= 0; };
    // The source may hold the name in one column or spread over up to four. With a single column
    // the text is split by Decompose further down, and the separate columns are ignored.
    const bool singleName = has("Name");
    // Only these columns are required, and of the separate name columns one is enough. Others,
    // such as SystemLogin or MapPlatforms, may be missing and then read as false or 0.
    if (!has("UserID") || !has("LoginName") ||
        !(singleName || has("NamePrefix") || has("FirstName") || has("LastName") || has("NameSuffix")) ||
        !has("PersonalNumber") || !has("Description") || !has("Administrator")) {
        MessageError(Quoted(QStringLiteral("Soubor "), FileName, QStringLiteral(" není číselník uživatelů!")));
        return;
    }

    const IUsersFilePtr usersFile = admin->UsersFile();
    const IGroupsFilePtr groupsFile = admin->GroupsFile();
    const IMembershipFilePtr membershipFile = admin->MembershipFile();
    const IRightsFilePtr rightsFile = admin->RightsMgr()->RightsFile();
    const IidaDatabasePtr db = admin->CfgDatabase();
    const uint32_t activeUser = admin->ActiveUser();
    // A source set of that identifier as a set to store; an empty one when
    // the copy has none (NotRead says so).
    const auto rightsOf = [&](uint32_t OldID, uint32_t NewID, TRightKind Kind, const THistoryRec& History,
                              bool& NotRead) {
        // Without a rights table the set stays empty and NotRead false, since the administrator
        // has already agreed to go on without rights. With the table open but no row for OldID,
        // the set is just as empty but NotRead is true.
        auto set = TRightsObject::Create();
        NotRead = false;
        if (rightsOpen) {
            const auto found = sourceRights.constFind(OldID);
            if (found != sourceRights.constEnd())
                set->SetText(found->Data);
            else
                NotRead = true;
        }
        set->SetID(NewID);
        set->SetKind(Kind);
        set->SetHistory(History);
        return set;
    };
    // Shared by the normal end and the exception path. Users stored before an interruption or
    // failure are already committed, so the change mark, the uploaded information and the browser
    // have to be refreshed in both cases.
    const auto finish = [&] {
        ProgressDone();
        SetChanged(true);
        admin->UploadInfo();
        usersFile->UpdateIndividualRights(0);
        brwUsers->RereadRecords();
        UpdateActions();
    };

    ProgressInit(pmProgress, users->GetRecordCount(), QStringLiteral("Import uživatelů"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    try {
        TTableRecord rec(users);
        users->SetActiveIndex(users->GetPrimaryIndexName());
        for (bool more = users->GetRecordCount() > 0 && users->First(); more; more = users->Next()) {
            // A record that cannot be read is passed over without a message, yet still counts as a
            // step of the progress below.
            if (users->RecordRead(rec.Data(), true)) {
                const auto value = [&](const char* Name) { return Column(users, rec.Data(), QLatin1String(Name)); };
                TUserRec user;
                TCommonRec& c = user.Common;
                c.LoginName = value("LoginName").toString();
                // The source identifier is not carried over. It is kept apart in oldID, because
                // the source memberships and rights are filed under it.
                c.UserID = MakeUserID(owner, appName, c.LoginName);
                if (singleName) {
                    c.Name.Decompose(value("Name").toString());
                } else {
                    c.Name.Prefix = value("NamePrefix").toString();
                    c.Name.First = value("FirstName").toString();
                    c.Name.Last = value("LastName").toString();
                    c.Name.Suffix = value("NameSuffix").toString();
                }
                // Read as a 64-bit value and then narrowed, so a number the source holds as signed
                // keeps its bits: -1 becomes 4294967295.
                c.PersonalNumber = uint32_t(value("PersonalNumber").toLongLong());
                c.Description = value("Description").toString();
                TPropertiesRec& p = c.Properties;
                p.Administrator = value("Administrator").toBool();
                p.SystemLogin = value("SystemLogin").toBool();
                p.ForcedPasswordLength = uint8_t(value("ForcedPasswordLength").toUInt());
                p.PasswordsCount = uint16_t(value("PasswordsCount").toUInt());
                p.DaysCount = uint16_t(value("DaysCount").toUInt());
                // Not taken from the source. It matches the password step below, where the same
                // flag decides between removing and resetting the password.
                p.ChangePassword = !p.SystemLogin;
                p.AppPlatforms = TAppPlatforms::FromMask(value("MapPlatforms").toUInt());
                // The history records the takeover, with the present server time and the active
                // user, rather than the source's own dates. Group rights stored along with this
                // user get the same history.
                user.History.CreationTime = asc->ServerTime();
                user.History.CreationUser = activeUser;
                const uint32_t oldID = value("UserID").toUInt();
                // Copied before the fields are shortened, so that messages name the user as the
                // source does.
                const QString login = c.LoginName;
                // The earlier table's texts may be longer than ours hold:
                // cut once, here, and said.
                for (const TUserFieldTooLong& t : FitUserFields(c))
                    ProgressWarning(Quoted(QStringLiteral("Uživatel "), login,
                                           QStringLiteral(": ") + t.Text() + QStringLiteral(" Uloženo zkrácené.")));

                // A user whose identifier is already here is skipped whole and silently: his data,
                // password, rights and memberships stay as they are. Repeating an interrupted
                // import therefore adds only those still absent.
                if (!usersFile->RecordExists(c.UserID)) {
                    // Everything of one user is one transaction: a failure
                    // leaves nothing of him behind.
                    QStringList failures;
                    // A missing database or a refused start leaves ok false. All writing steps are
                    // then skipped and the user is reported as not imported.
                    const bool started = db && db->TransactionStart(false);
                    bool ok = started;
                    // When the membership table was left out, the user is still imported, with no
                    // groups written for him.
                    if (ok && membership) {
                        TCardinalDynArray list;
                        // A failed read is reported at once but does not stop the user; he is
                        // stored without memberships. Failed writes, by contrast, clear ok and
                        // undo him altogether.
                        if (!membership->ReadGroups(oldID, list)) {
                            ProgressError(Quoted(QStringLiteral("Nepodařilo se načíst členství ve skupinách uživatele "),
                                                 login, QStringLiteral("!")));
                        } else {
                            for (qsizetype i = 0; ok && i < list.size(); ++i) {
                                TGroupRec group;
                                if (!groups || !groups->RecordRead(list[i], group))
                                    continue;
                                const uint32_t oldGroup = group.GroupID;
                                group.GroupID = MakeGroupID(owner, appName, group.Name);
                                // The list is translated in place, so that WriteGroups below
                                // receives identifiers of this application.
                                list[i] = group.GroupID;
                                // A group already present keeps its own record and rights, and the
                                // user is merely made its member. So the first user to bring a new
                                // group creates it, and later ones find it. If that first user is
                                // rolled back, the group goes with him and the next member creates
                                // it again.
                                if (groupsFile->RecordExists(group.GroupID))
                                    continue;
                                if (!groupsFile->RecordWrite(group)) {
                                    failures << Quoted(QStringLiteral("Nepodařilo se zapsat skupinu uživatelů "),
                                                       group.Name, QStringLiteral("!"));
                                    ok = false;
                                    break;
                                }
                                bool notRead = false;
                                const IRightsObjectPtr set =
                                    rightsOf(oldGroup, group.GroupID, rkGroup, user.History, notRead);
                                if (notRead)
                                    ProgressError(Quoted(QStringLiteral("Nepodařilo se načíst práva skupiny uživatelů "),
                                                         group.Name, QStringLiteral("!")));
                                // Written even when the source had no rights for the group; it
                                // then starts with an empty set, and the error above says so.
                                if (!rightsFile->ObjectWrite(set)) {
                                    failures << Quoted(QStringLiteral("Nepodařilo se zapsat práva skupiny uživatelů "),
                                                       group.Name, QStringLiteral("!"));
                                    // Ends the loop too, through the test of ok in its condition.
                                    ok = false;
                                }
                            }
                            if (ok && !membershipFile->WriteGroups(c.UserID, list)) {
                                failures << Quoted(QStringLiteral("Nepodařilo se zapsat členství ve skupinách uživatele "),
                                                   login, QStringLiteral("!"));
                                ok = false;
                            }
                        }
                    }
                    if (ok) {
                        bool notRead = false;
                        // Looked up under the old identifier but stored under the new one and
                        // marked as a user's set, where the groups above use rkGroup.
                        const IRightsObjectPtr set = rightsOf(oldID, c.UserID, rkUser, user.History, notRead);
                        if (notRead)
                            ProgressError(Quoted(QStringLiteral("Nepodařilo se načíst práva uživatele "), login,
                                                 QStringLiteral("!")));
                        if (!rightsFile->ObjectWrite(set)) {
                            failures << Quoted(QStringLiteral("Nepodařilo se zapsat práva uživatele "), login,
                                               QStringLiteral("!"));
                            ok = false;
                        }
                    }
                    // The stored forms of the earlier installation are never
                    // taken over: an operating-system account gets none, any
                    // other the empty password with a change demanded.
                    if (ok)
                        ok = usersFile->RecordWrite(user) &&
                             (p.SystemLogin ? usersFile->PasswordRemove(c.UserID) : usersFile->PasswordReset(c.UserID));
                    if (ok)
                        ok = db->TransactionCommit();
                    // Catches a failed step as well as a failed commit. Testing started first
                    // keeps a transaction that was not begun here from being rolled back, and also
                    // ensures that db is not null.
                    if (started && db->TransactionInProgress())
                        db->TransactionRollback();
                    if (!ok) {
                        // The collected texts are shown only now, after the rollback, followed by
                        // the line saying that the user was not imported.
                        for (const QString& f : failures)
                            ProgressError(f);
                        ProgressError(Quoted(QStringLiteral("Uživatele "), login,
                                             QStringLiteral(" se nepodařilo importovat !")));
                    }
                }
            }
            ProgressIncrement(1);
            // Asked only between users, when no transaction of this import is open. Those stored
            // so far remain.
            if (ProgressInterrupted()) {
                ProgressWarning(QStringLiteral("Import uživatelů přerušen."));
                break;
            }
        }
        // Success is announced only when nothing else was reported; a single warning about a
        // shortened field is enough to suppress it.
        if (!ProgressMessagesExist())
            ProgressInfo(QStringLiteral("Import uživatelů úspěšně dokončen."));
    } catch (...) {
        // The page is brought up to date before the exception travels on to the caller.
        finish();
        throw;
    }
    finish();
}
