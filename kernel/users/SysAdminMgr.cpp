/*
 * Administers users, groups and their rights over the tables of the configuration database.
 * Activate attaches the tables; DoRegisterRights then fills the registry and reads the logged-in
 * user's set, into which the sets of his groups are merged, and HasRight answers from that merged
 * set. Sets read or written pass through NormalizeRights, which gives them the registry's names in
 * the registry's order, so the registry must be complete before any set is read. The second half
 * names users and groups from the information table, keeps that table up to date, and exports and
 * imports it as XML.
 */
#include "kernel/users/SysAdminMgr.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// The key value of AutoGainRights after the application's name.
const QString cAutoGainRightsKey = QStringLiteral("\\AutoGainRights");

} // namespace

// ---------------------------------------------------------------- rights

TRightsMgr::TRightsMgr(TSysAdminMgr& SysAdmin) : FSysAdmin(SysAdmin) {}

TRightsMgr::~TRightsMgr() = default;

void TRightsMgr::RegisterRight(const QStringList& Name, TSystemGroup DefaultGroups, const QStringList& Description)
{
    FRegistry->RegisterRight(Name, DefaultGroups, Description);
}

TSystemGroup TRightsMgr::GetGroup(const QString& RightName) const
{
    return FRegistry->GetGroup(RightName);
}

// Activate reads this key back, so the setting outlives the session. Without a connection only the
// value in memory changes, and the next Activate overwrites it.
void TRightsMgr::SetAutoGainRights(bool Value)
{
    FAutoGainRights = Value;
    if (const IAscPtr& asc = FSysAdmin.Asc())
        asc->SetKeyValue(asc->GetAppName() + cAutoGainRightsKey, BoolToAnoNe(Value));
}

// Answers from the set that Update merged, without touching a table. Before the first successful
// reading the answer is no, with a line in the log; an Exception raised on the way is logged and
// also means no, so callers need not catch it.
bool TRightsMgr::HasRight(const QString& RightName)
{
    try {
        if (FUserRights)
            return FUserRights->GetRight(RightName);
        WriteLogLineFmt(mtErr,
                        QStringLiteral("Metod: %s.HasRight, Msg: Předčasné použítí metody HasRight - práva nejsou "
                                       "inicializována"),
                        {QStringLiteral("TRightsMgr")});
    } catch (const Exception& e) {
        WriteLogLineFmt(mtErr, QStringLiteral("Metod: %s.HasRight, Msg: %s"),
                        {QStringLiteral("TRightsMgr"), e.Message()});
    }
    return false;
}

// Decides a registered right that the stored set does not mention. For a user the AutoGainRights
// setting alone decides, whatever the right's default group. A group gets it only when its
// identifier is that of a system group: the users' group gains a right whose default is sgGuests
// but not one whose default is sgAdministrators, and a named group gains nothing.
bool TRightsMgr::DefaultRight(const IRightsObject& Set, TSystemGroup DefaultGroup) const
{
    if (Set.GetKind() == rkUser)
        return FAutoGainRights;
    const IAscPtr& asc = FSysAdmin.Asc();
    TSystemGroup group = sgGuests;
    if (!asc || !FindSystemGroup(asc->GetAppOwner(), asc->GetAppName(), Set.GetID(), group))
        return false;
    // Guests < users < administrators: a system group holds the rights of
    // its own default group and of those below.
    return group >= DefaultGroup;
}

// Replaces Obj by a new set with one item for each item of the registry. Stored values are taken
// over, rights missing from the stored set get their default, and stored names that are no longer
// registered drop out. The object passed in is not modified; only the caller's pointer moves to
// the new one. Identifier and kind must be right beforehand, since DefaultRight decides by them.
void TRightsMgr::NormalizeRights(IRightsObjectPtr& Obj)
{
    const TRightsObjectPtr result = TRightsObject::Create();
    result->SetID(Obj->GetID());
    result->SetKind(Obj->GetKind());
    result->SetHistory(Obj->GetHistory());
    result->BeginWrite();
    // Both lists are sorted alike: one walk through the stored set.
    int lastPos = 0;
    for (int i = 0; i < FRegistry->GetCount(); ++i) {
        const QString name = FRegistry->GetActionIdx(i);
        const int j = Obj->IndexOfNextAction(name, lastPos);
        result->Add(name, j >= 0 ? Obj->GetRightIdx(j) : DefaultRight(*Obj, FRegistry->GetGroupIdx(i)));
    }
    // The names were added in the order of the registry, which is sorted already, so no second
    // sort is needed. This holds only after the registry's own EndWrite.
    result->EndWrite(true);
    Obj = result;
}

// Works by position, not by name, so both sets must come from NormalizeRights under the same
// registry. A group can only add: False for the user and True for the group gives True, while True
// for the user and False for the group stays True. When the counts differ, the log says so and the
// common length is merged.
void TRightsMgr::MergeRights(const IRightsObject& Group, IRightsObject& User)
{
    if (Group.GetCount() != User.GetCount())
        WriteLogLine(mtErr, QStringLiteral("Metod: MergeRights, Msg: Rights are not synchronized!)"));
    const int count = std::min(Group.GetCount(), User.GetCount());
    for (int i = 0; i < count; ++i)
        if (Group.GetRightIdx(i))
            User.SetRightIdx(i, true);
}

// Never returns. The message names the database and table of the file when there is one, and
// otherwise the configuration database and the table name passed in.
void TRightsMgr::RaiseReadError(uint32_t ID, const IidaFilePtr& File, const QString& Table)
{
    const IAscPtr& asc = FSysAdmin.Asc();
    throw EMsg(QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>"
                              "Soubor: <I>%s</I>"),
               {QStringLiteral("Identifikátor uživatele"), QString::number(ID),
                File ? File->GetDatabaseName() : (asc ? asc->GetCfgDbName() : QString()),
                File ? File->GetTableName() : Table});
}

// An identifier of 0 reads the own rights again and posts a message to client 0. The active user's
// identifier reads again without a message, and another user's posts to his client alone, if he is
// connected. The update time moves forward in all three cases.
void TRightsMgr::Update(uint32_t UserID)
{
    const IAscPtr& asc = FSysAdmin.Asc();
    // Every reading is later than the one before, also within one second of
    // the server's clock, so that a cache filled before it asks again.
    const TDateTime server = asc ? asc->ServerTime() : 0;
    // A TDateTime counts days, and a day has 86400000 milliseconds, so the step is one
    // millisecond. If the server reports the same time T twice, the second reading gets T plus one
    // millisecond. A server time of 0 or less falls back to the local clock.
    FUpdateTime = std::max(server > 0 ? server : Now(), FUpdateTime + 1.0 / 86400000.0);

    const uint32_t active = FSysAdmin.ActiveUser();
    if (UserID == 0 || UserID == active) {
        // Dropped before the reading, so that a failure leaves no set and HasRight answers no
        // instead of using the old rights. A failure later, at the membership, leaves the user's
        // own rights without those of his groups.
        FUserRights.reset();
        IRightsObjectPtr own;
        if (!ObjectRead(active, rkUser, own))
            RaiseReadError(active, FFile, cRightsTable);
        FUserRights = own;
        TCardinalDynArray groups;
        const IMembershipFilePtr members = FSysAdmin.MembershipFile();
        if (!members || !members->ReadGroups(active, groups))
            RaiseReadError(active, members, cMembershipTable);
        for (const uint32_t g : groups) {
            IRightsObjectPtr set;
            // A group whose set cannot be read adds nothing and does not stop the others.
            // FUserRights is changed in place, so the rights of all groups read add up.
            if (ObjectRead(g, rkGroup, set))
                MergeRights(*set, *FUserRights);
        }
    }
    if (!asc)
        return;
    if (UserID == 0)
        asc->PostMessage(0, mtUpdateRights, QString());
    else if (UserID != active)
        if (const TClientData c = asc->FindClient(UserID); c.CID != 0)
            asc->PostMessage(c.CID, mtUpdateRights, QString());
}

// Lets the services the map offers enter their rights in the registry. A service that is absent is
// passed over, and the order of the calls does not decide the order of the list, because
// DoRegisterRights sorts it afterwards. A new service with rights of its own needs a line here, or
// its rights stay unregistered unless OnRegister adds them.
void TRightsMgr::RegisterServicesRights()
{
    if (!Map)
        return;
    const IRightsRegPtr reg = FRegistry;
    const auto ask = [&reg](const auto& Service) {
        if (Service)
            Service->RegisterRights(reg);
    };
    ask(Map->GetLayers());
    ask(Map->GetCfg());
    ask(Map->GetDbTools());
    ask(Map->GetSysAdmin());
    ask(Map->GetLocalization());
    ask(Map->GetPaint());
    ask(Map->GetIdent());
    ask(Map->GetGRFCache());
    ask(Map->GetArchive());
    ask(Map->GetViewControl());
    ask(Map->GetPrint());
    ask(Map->GetGUI());
    ask(Map->GetSound());
    ask(Map->GetSnap());
}

// Builds the registry first and reads the rights second. The order matters: Update normalizes
// against the registry, and with an empty one the user's set would come out empty.
void TRightsMgr::DoRegisterRights()
{
    // Filled unsorted and sorted once.
    FRegistry->Clear();
    FRegistry->BeginWrite();
    if (OnRegister)
        OnRegister(*FRegistry);
    RegisterServicesRights();
    FRegistry->EndWrite(false);
    try {
        Update(FSysAdmin.ActiveUser());
    } catch (const EMsg& e) {
        throw EMsg(QStringLiteral("Chyba inicializace práv!<br>Zpráva: %s"), {e.Message()});
    } catch (const Exception& e) {
        throw EMsg(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                   {QStringLiteral("TRightsMgr"), e.Message()});
    }
    // Reached only when Update has not thrown, so a failed reading leaves the manager
    // uninitialized although the registry is filled.
    FInitialized = true;
}

// Runs when another client reports changed rights. While a user other than 0 is active, Update is
// called with his own identifier and posts nothing, so the clients do not answer each other's
// messages without end. A failed reading is shown to the user here and goes no further, and the
// configuration is refreshed in either case.
void TRightsMgr::RightsUpdateReceived()
{
    // A message that comes while no table is attached finds nothing to read.
    if (!FFile)
        return;
    try {
        Update(FSysAdmin.ActiveUser());
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
    if (Map)
        Map->RefreshCfg();
}

void TRightsMgr::Activate()
{
    const IAscPtr& asc = FSysAdmin.Asc();
    // The handler captures this object, so Deactivate must replace it by an empty one before the
    // object goes away.
    if (asc)
        asc->SetReceiveMessage(mtUpdateRights, [this](uint32_t, const QString&) { RightsUpdateReceived(); });
    FInitialized = false;
    // Another user's rights are not this user's until they are read.
    FUserRights.reset();
    FAutoGainRights = asc && AnoNeToBool(asc->GetKeyValue(asc->GetAppName() + cAutoGainRightsKey), false);
    if (asc && FSysAdmin.Ida())
        FFile = TRightsFile::Attach(FSysAdmin.Ida()->GetSession(FSysAdmin.Session()), asc->GetCfgDbName(),
                                    asc->GetAppOwner(), asc->GetAppName());
}

// The handler goes first, so that no message asks for a reading while the table is being closed.
void TRightsMgr::Deactivate()
{
    FInitialized = false;
    if (const IAscPtr& asc = FSysAdmin.Asc())
        asc->SetReceiveMessage(mtUpdateRights, TReceiveMessageEvent());
    if (FFile)
        FFile->Close();
    FFile.reset();
}

// Reads one set and brings it to the registry's form. Identifier 0 needs no table: it starts from
// an empty set, so each right gets its default. Obj is cleared at the start, so the caller's
// earlier set is gone even when the result is false.
bool TRightsMgr::ObjectRead(uint32_t ID, TRightKind Kind, IRightsObjectPtr& Obj)
{
    Obj.reset();
    if (ID != 0) {
        if (!FFile || !FFile->ObjectRead(ID, Obj))
            return false;
    } else {
        Obj = TRightsObject::Create();
    }
    // The kind has to be set before normalizing, because DefaultRight treats users and groups
    // differently.
    Obj->SetKind(Kind);
    NormalizeRights(Obj);
    return true;
}

// Stamps the time and the active user into the caller's own object, then writes a normalized set.
// Without a server time the local clock is used. The result is false without a set or without an
// attached table.
bool TRightsMgr::ObjectWrite(const IRightsObjectPtr& Obj)
{
    if (!Obj)
        return false;
    THistoryRec history = Obj->GetHistory();
    const IAscPtr& asc = FSysAdmin.Asc();
    const TDateTime server = asc ? asc->ServerTime() : 0;
    history.UpdateTime = server > 0 ? server : Now();
    history.UpdateUser = FSysAdmin.ActiveUser();
    Obj->SetHistory(history);
    // This copies the pointer, not the set. NormalizeRights puts a new object behind it, so the
    // caller's items stay as they are.
    IRightsObjectPtr copy = Obj;
    NormalizeRights(copy);
    return FFile && FFile->ObjectWrite(copy);
}

bool TRightsMgr::ObjectDelete(uint32_t ID)
{
    return FFile && FFile->ObjectDelete(ID);
}

bool TRightsMgr::ObjectsRead(const TCardinalDynArray& IDs, TRightKind Kind, TRightsArray& Objs)
{
    Objs.clear();
    if (!FFile || !FFile->ObjectsRead(IDs, Objs))
        return false;
    // Null entries are replaced by empty sets, so after success the caller finds no null in Objs.
    for (IRightsObjectPtr& obj : Objs) {
        if (!obj)
            obj = TRightsObject::Create();
        obj->SetKind(Kind);
        NormalizeRights(obj);
    }
    return true;
}

// Changes one right for many users and groups in a single transaction, so either all the sets are
// stored or none. The sets are read, changed and written one by one, and the first failure ends
// both loops through ok.
bool TRightsMgr::SetJustification(const QString& RightAction, const TCardinalDynArray& Users,
                                  const TCardinalDynArray& Groups, bool Value)
{
    const IidaDatabasePtr db = FSysAdmin.CfgDatabase();
    if (!db || !db->TransactionStart(false))
        return false;
    bool ownChanged = false;
    const auto change = [&](uint32_t ID, TRightKind Kind) {
        IRightsObjectPtr set;
        if (!ObjectRead(ID, Kind, set))
            return false;
        set->SetRight(RightAction, Value);
        if (Kind == rkUser && ID == FSysAdmin.ActiveUser())
            ownChanged = true;
        return ObjectWrite(set);
    };
    bool ok = true;
    for (qsizetype i = 0; ok && i < Users.size(); ++i)
        ok = change(Users[i], rkUser);
    for (qsizetype i = 0; ok && i < Groups.size(); ++i)
        ok = change(Groups[i], rkGroup);
    if (ok && db->TransactionCommit()) {
        // The set in memory follows only after the commit; changed earlier, it would differ from
        // the table after a rollback.
        if (ownChanged && FUserRights)
            FUserRights->SetRight(RightAction, Value);
        return true;
    }
    // A commit that failed may have ended the transaction already, so a rollback is made only
    // while one is in progress.
    if (db->TransactionInProgress())
        db->TransactionRollback();
    return false;
}

bool TRightsMgr::AddJustification(const QString& RightAction, const TCardinalDynArray& Users,
                                  const TCardinalDynArray& Groups)
{
    return SetJustification(RightAction, Users, Groups, true);
}

bool TRightsMgr::DeleteJustification(const QString& RightAction, const TCardinalDynArray& Users,
                                     const TCardinalDynArray& Groups)
{
    return SetJustification(RightAction, Users, Groups, false);
}

// Starts from all identifiers and removes those whose own set does not grant the right. Rights
// that a user has through a group are not counted, because ObjectRead does not merge. If one set
// cannot be read, the whole list is emptied, so false never comes with a partial answer.
bool TRightsMgr::GetJustification(const QString& RightAction, TRightKind Kind, TCardinalDynArray& IDs)
{
    IDs.clear();
    bool ok = false;
    if (Kind == rkUser) {
        const IUsersFilePtr users = FSysAdmin.UsersFile();
        ok = users && users->GetUsers(IDs);
    } else {
        const IGroupsFilePtr groups = FSysAdmin.GroupsFile();
        ok = groups && groups->GetGroups(IDs);
    }
    if (!ok)
        return false;
    // Going backwards keeps the indices still to come valid: removing 6 from 5, 6, 7 moves only
    // the 7, which has been checked already.
    for (qsizetype i = IDs.size() - 1; i >= 0; --i) {
        IRightsObjectPtr set;
        if (!ObjectRead(IDs[i], Kind, set)) {
            IDs.clear();
            return false;
        }
        if (!set->GetRight(RightAction))
            IDs.removeAt(i);
    }
    return true;
}

bool TRightsMgr::GetUsersJustification(const QString& RightAction, TCardinalDynArray& Users)
{
    return GetJustification(RightAction, rkUser, Users);
}

bool TRightsMgr::GetGroupsJustification(const QString& RightAction, TCardinalDynArray& Groups)
{
    return GetJustification(RightAction, rkGroup, Groups);
}

// ---------------------------------------------------------------- administration

TUsersBrowserSelect UsersBrowserSelect;

namespace {

const QString cInterruptQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString cInfoRoot = QStringLiteral("user-info-file");
const QString cInfoElement = QStringLiteral("info");
constexpr int cInfoMajor = 2;
constexpr int cInfoMinor = 0;

// The stored entry needs no new write: the times of update and deletion
// take no part.
bool SameInfo(const TUserInfoRec& A, const TUserInfoRec& B)
{
    // Kind and identifier are not compared, because StoreInfo has just read the stored entry by
    // those two.
    return A.Name == B.Name && A.Description == B.Description && A.Server == B.Server && A.Owner == B.Owner &&
           A.AppName.compare(B.AppName, Qt::CaseInsensitive) == 0 && A.CreateTime == B.CreateTime;
}

// "major.minor" and whatever follows; false when the first two parts are
// no numbers.
bool ParseVersion(const QString& Text, int& Major, int& Minor)
{
    // "2.0" and "2.0.1" both give 2 and 0; "2" and "2.x" are refused.
    const QStringList parts = Text.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    bool okMajor = false;
    bool okMinor = false;
    Major = parts[0].toInt(&okMajor);
    Minor = parts[1].toInt(&okMinor);
    return okMajor && okMinor;
}

void WriteInfoElement(const IXmlNodePtr& Root, const TUserInfoRec& Rec)
{
    // The number of info elements present is the index of the next one: 0 for the first call, 1
    // for the second.
    const IXmlNodePtr info = Root->GetNode(cInfoElement, Root->NameCount(cInfoElement));
    info->WriteInteger(QStringLiteral("kind"), Rec.Kind, QStringLiteral("Druh"),
                       Rec.Kind < UserInfoKindNames.size() ? UserInfoKindNames[Rec.Kind] : QString());
    info->WriteInteger(QStringLiteral("id"), Rec.ID);
    info->WriteUniStr(QStringLiteral("name"), Rec.Name);
    info->WriteUniStr(QStringLiteral("description"), Rec.Description);
    info->WriteInteger(QStringLiteral("server"), Rec.Server);
    info->WriteInteger(QStringLiteral("owner"), Rec.Owner);
    info->WriteUniStr(QStringLiteral("app-name"), Rec.AppName);
    info->WriteDateTime(QStringLiteral("create-time"), Rec.CreateTime);
    info->WriteDateTime(QStringLiteral("update-time"), Rec.UpdateTime);
    info->WriteDateTime(QStringLiteral("delete-time"), Rec.DeleteTime);
}

// The entry of an info element with the defaults of a missing element; the
// kind as it stands, so that the caller can refuse one it does not know.
TUserInfoRec ReadInfoElement(const IXmlNodePtr& Info, qint64& Kind)
{
    TUserInfoRec r;
    Kind = Info->ReadInteger(QStringLiteral("kind"), 0, 0);
    r.Kind = TUserInfoKind(Kind >= 0 && Kind <= uikOperator ? Kind : 0);
    r.ID = uint32_t(Info->ReadInteger(QStringLiteral("id"), 0, 0));
    r.Name = Info->ReadUniStr(QStringLiteral("name"), 0, QStringLiteral("???"));
    r.Description = Info->ReadUniStr(QStringLiteral("description"), 0, QString());
    r.Server = uint32_t(Info->ReadInteger(QStringLiteral("server"), 0, 0));
    r.Owner = uint32_t(Info->ReadInteger(QStringLiteral("owner"), 0, 0));
    r.AppName = Info->ReadUniStr(QStringLiteral("app-name"), 0, QString());
    r.CreateTime = Info->ReadDateTime(QStringLiteral("create-time"), 0, 0);
    r.UpdateTime = Info->ReadDateTime(QStringLiteral("update-time"), 0, 0);
    r.DeleteTime = Info->ReadDateTime(QStringLiteral("delete-time"), 0, 0);
    return r;
}

} // namespace

TSysAdminMgr::TSysAdminMgr(const IidaManagerPtr& Ida, const IAscPtr& Asc, const QString& Session)
    : FIda(Ida), FAsc(Asc), FSession(Session)
{
    FRights = std::make_shared<TRightsMgr>(*this);
}

TSysAdminMgr::~TSysAdminMgr()
{
    // Takes the message handler off the connection while the members it needs still exist.
    if (FActive)
        FRights->Deactivate();
}

IidaTablePtr TSysAdminMgr::OpenTable(const QString& Table)
{
    if (!FIda || !FAsc)
        return nullptr;
    return FIda->TableOpen(FSession, FAsc->GetCfgDbName(), Table, QString());
}

// Identifier 0 gives a blank entry. A user not found under his own kind is looked up among the
// operators, and whoever is still not found gets the entry of UnknownUserInfo, so the caller needs
// no error path.
TUserInfoRec TSysAdminMgr::GetInfo(TUserInfoKind Kind, uint32_t Id)
{
    if (Id == 0)
        return TUserInfoRec();
    TUserInfoRec r;
    if (FInfoFile) {
        if (FInfoFile->RecordRead(Kind, Id, r))
            return r;
        if (Kind == uikUser && FInfoFile->RecordRead(uikOperator, Id, r))
            return r;
    }
    return UnknownUserInfo(Kind, Id);
}

QString TSysAdminMgr::DisplayName(TUserInfoKind Kind, uint32_t ID)
{
    // Only the main thread keeps names: the turns of its loop are what
    // makes them stale.
    QCoreApplication* app = QCoreApplication::instance();
    const bool keep = app && QThread::currentThread() == app->thread();
    // The kind fills the upper 32 bits, so a user and a group with the same number do not meet:
    // kind 1 with identifier 5 gives 4294967301.
    const quint64 key = (quint64(Kind) << 32) | ID;
    if (keep) {
        // A change of the information table since the last name was kept makes the kept names
        // stale before the loop has turned.
        if (FNamesKeptAt != TUsersInfoFile::ChangesMade())
            FNamesKept.clear();
        if (const auto kept = FNamesKept.constFind(key); kept != FNamesKept.cend())
            return *kept;
    }
    const QString name = ReadDisplayName(Kind, ID);
    if (keep) {
        if (!FNamesTurn)
            FNamesTurn = std::make_unique<QObject>();
        // The first name put into an empty cache queues the clearing for the next turn of the
        // event loop. FNamesTurn is the timer's context: once it is destroyed with the manager,
        // the call is dropped and does not reach a dead object.
        if (FNamesKept.isEmpty())
            QTimer::singleShot(0, FNamesTurn.get(), [this] { FNamesKept.clear(); });
        FNamesKeptAt = TUsersInfoFile::ChangesMade();
        FNamesKept.insert(key, name);
    }
    return name;
}

QString TSysAdminMgr::ReadDisplayName(TUserInfoKind Kind, uint32_t ID)
{
    const TUserInfoRec info = GetInfo(Kind, ID);
    QString name = info.Name;
    // A user the information does not name (this account's reading ended
    // with its deletion, say) is named by his session on the server.
    if (Kind == uikUser && FAsc && name == UnknownUserInfo(Kind, ID).Name)
        if (const QString logged = FAsc->FindClient(ID).UserName; !logged.isEmpty())
            return logged;
    const uint32_t own = FAsc ? FAsc->GetAppOwner() : 0;
    // A foreign entry gets its owner's name in brackets. With own owner 3, an entry of owner 7 is
    // extended, while one of owner 3 or 0 keeps its plain name.
    if (info.Owner != 0 && info.Owner != own)
        name += QStringLiteral(" (") + GetInfo(uikOwner, info.Owner).Name + QLatin1Char(')');
    return name;
}

QString TSysAdminMgr::GetUserName(uint32_t UserID)
{
    return DisplayName(uikUser, UserID);
}

QString TSysAdminMgr::GetGroupName(uint32_t GroupID)
{
    return DisplayName(uikGroup, GroupID);
}

bool TSysAdminMgr::GetUsersList(QList<QPair<QString, uint32_t>>& List)
{
    List.clear();
    IidaTablePtr t = OpenTable(cUsersTable);
    if (!t)
        return false;
    // Every user, whatever the last name, as the users table's own list
    // reads them.
    const bool ok = ReadInIndexOrder(t, QStringLiteral("LastName"), [&List](TTableRecord& R) {
        TUserName name;
        name.Prefix = R.Get(QStringLiteral("NamePrefix")).toString();
        name.First = R.Get(QStringLiteral("FirstName")).toString();
        name.Last = R.Get(QStringLiteral("LastName")).toString();
        name.Suffix = R.Get(QStringLiteral("NameSuffix")).toString();
        List.append({name.FullName(), R.Get(QStringLiteral("UserID")).toUInt()});
    });
    // A reading that breaks off may have added rows already; they are removed, so false comes with
    // an empty list.
    if (!ok)
        List.clear();
    return ok;
}

bool TSysAdminMgr::GetUserLogins(QList<QPair<uint32_t, QString>>& List)
{
    List.clear();
    IidaTablePtr t = OpenTable(cUsersTable);
    if (!t)
        return false;
    const bool ok = ReadInIndexOrder(t, QStringLiteral("UserID"), [&List](TTableRecord& R) {
        List.append({R.Get(QStringLiteral("UserID")).toUInt(), R.Get(QStringLiteral("LoginName")).toString()});
    });
    if (!ok)
        List.clear();
    return ok;
}

bool TSysAdminMgr::ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs)
{
    GroupIDs.clear();
    return FMembershipFile && FMembershipFile->ReadGroups(UserID, GroupIDs);
}

IidaDatabasePtr TSysAdminMgr::CfgDatabase()
{
    if (!FIda || !FAsc)
        return nullptr;
    const IidaSessionPtr session = FIda->GetSession(FSession);
    return session ? session->DatabaseOpen(FAsc->GetCfgDbName()) : nullptr;
}

// Ends an earlier activation first, so the old tables are closed before new ones are attached. No
// rights are read here: the rights manager only attaches its table, and DoRegisterRights has to
// follow before HasRight can say yes.
void TSysAdminMgr::Activate(uint32_t UserID)
{
    if (FActive)
        Deactivate();
    if (FIda && FAsc) {
        const IidaSessionPtr session = FIda->GetSession(FSession);
        const QString cfg = FAsc->GetCfgDbName();
        const uint32_t owner = FAsc->GetAppOwner();
        const QString app = FAsc->GetAppName();
        FUsersFile = TUsersFile::Attach(session, cfg, owner, app);
        FInfoFile = TUsersInfoFile::Attach(session, FAsc->GetAppModuleProxy(amCommonUserInfo), FAsc);
        // The log table uses the default session, unlike the others. weak_from_this does not keep
        // the manager alive and is empty unless a shared_ptr already owns it, so Activate does not
        // belong in the constructor.
        FUsersLogFile = TUsersLogFile::Attach(FIda->GetSession(FIda->GetDefaultSession()), FAsc, weak_from_this());
        FGroupsFile = TGroupsFile::Attach(session, cfg, owner, app);
        FMembershipFile = TMembershipFile::Attach(session, cfg, owner, app);
    }
    // Who is named how depends on the tables attached and the installation.
    FNamesKept.clear();
    FActive = true;
    FRights->Activate();
    FActiveUser = TUserRec();
    // A reading that fails may have filled part of the record, so it is set back to a blank one.
    if (FUsersFile && !FUsersFile->RecordRead(UserID, FActiveUser))
        FActiveUser = TUserRec();
}

// May be called without a preceding Activate: files that are null are passed over, and the rights
// are released only while active.
void TSysAdminMgr::Deactivate()
{
    FNamesKept.clear();
    const auto release = [](auto& File) {
        if (File)
            File->Close();
        File.reset();
    };
    release(FUsersFile);
    release(FInfoFile);
    release(FUsersLogFile);
    release(FGroupsFile);
    release(FMembershipFile);
    if (FActive)
        FRights->Deactivate();
    FActive = false;
}

void TSysAdminMgr::UpdateActiveUser()
{
    // Read into a local record, so that a failed reading keeps the current one.
    TUserRec r;
    if (FUsersFile && FUsersFile->RecordRead(FActiveUser.Common.UserID, r))
        FActiveUser = r;
}

TUserInfoRec TSysAdminMgr::UserInfo(const TUserInfoRec& Common, const TUserRec& User)
{
    TUserInfoRec r = Common;
    r.Kind = uikUser;
    r.ID = User.Common.UserID;
    r.Name = User.Common.Name.FullName();
    r.Description = User.Common.Description;
    r.CreateTime = User.History.CreationTime;
    return r;
}

bool TSysAdminMgr::StoreUserInfo(const TUserRec& User)
{
    // CommonInfo and StoreInfo use these two pointers without testing them, so each caller has to
    // test first.
    if (!FInfoFile || !FAsc)
        return false;
    return StoreInfo(UserInfo(CommonInfo(), User));
}

TUserInfoRec TSysAdminMgr::CommonInfo() const
{
    TUserInfoRec common;
    common.Server = FAsc->ServerId();
    common.Owner = FAsc->GetAppOwner();
    common.AppName = FAsc->GetAppName();
    common.UpdateTime = FAsc->ServerTime();
    common.DeleteTime = 0;
    return common;
}

// Writes only when the entry is missing or differs in a field SameInfo compares. An equal entry
// counts as success and keeps its older update time.
bool TSysAdminMgr::StoreInfo(const TUserInfoRec& Rec)
{
    TUserInfoRec stored;
    if (FInfoFile->RecordRead(Rec.Kind, Rec.ID, stored) && SameInfo(stored, Rec))
        return true;
    return FInfoFile->RecordWrite(Rec);
}

void TSysAdminMgr::UploadInfo()
{
    if (!FUsersFile || !FGroupsFile || !FInfoFile || !FAsc)
        return;
    TUserRecArray users;
    TGroupRecArray groups;
    FUsersFile->RecordsRead(users);
    FGroupsFile->RecordsRead(groups);
    // The two extra steps are the server and the owner: 10 users and 3 groups make 15.
    ProgressInit(pmProgress, int(users.size() + groups.size() + 2), QStringLiteral("Aktualizuji informace"),
                 cInterruptQuestion);
    TProgressDoneGuard done;
    const TUserInfoRec common = CommonInfo();
    // One entry stored and counted; false when the user broke the run off.
    const auto store = [this](const TUserInfoRec& Rec) {
        StoreInfo(Rec);
        ProgressIncrement(1);
        return !ProgressInterrupted();
    };
    for (const TUserRec& u : std::as_const(users))
        if (!store(UserInfo(common, u)))
            return;
    for (const TGroupRec& g : std::as_const(groups)) {
        TUserInfoRec r = common;
        r.Kind = uikGroup;
        r.ID = g.GroupID;
        r.Name = g.Name;
        r.Description = g.Description;
        r.CreateTime = g.History.CreationTime;
        if (!store(r))
            return;
    }
    TUserInfoRec server = common;
    server.Kind = uikServer;
    server.ID = FAsc->ServerId();
    server.Name = FAsc->ServerName();
    server.AppName.clear();
    server.CreateTime = FAsc->EnrollDate();
    server.UpdateTime = FAsc->ServerTime();
    if (!store(server))
        return;
    TUserInfoRec owner = common;
    owner.Kind = uikOwner;
    owner.ID = FAsc->GetAppOwner();
    owner.Name = FAsc->GetAppOwnerName();
    owner.AppName.clear();
    // An owner's entry has no owner itself; with 0 here, ReadDisplayName puts no name in brackets
    // after it.
    owner.Owner = 0;
    owner.CreateTime = 0;
    store(owner);
}

bool TSysAdminMgr::ExportInfoFile(const QString& FileName)
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(cInfoRoot);
    const IXmlNodePtr root = doc->DocumentElement();
    // ImportInfoFile accepts exactly this pair of numbers, so raising either one makes it refuse
    // files exported before.
    root->WriteAttribute(QStringLiteral("version"), QStringLiteral("%1.%2").arg(cInfoMajor).arg(cInfoMinor));
    TUserInfoRecArray recs;
    if (!FInfoFile || !FInfoFile->RecordsRead(recs))
        return false;
    ProgressInit(pmProgress, int(recs.size()), QStringLiteral("Export informací"), cInterruptQuestion);
    TProgressDoneGuard done;
    for (const TUserInfoRec& r : std::as_const(recs)) {
        WriteInfoElement(root, r);
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
    // Also after an interruption, with the records written so far; a file
    // that cannot be saved leaves the older one as it was.
    return doc->SaveToFile(FileName);
}

// Checks the root element and the version before anything is written. After that, entries are
// taken one by one: a bad one gives a warning and the run goes on. The result is true even after
// warnings or an interruption, and entries already written stay.
bool TSysAdminMgr::ImportInfoFile(const QString& FileName)
{
    const auto doc = std::make_shared<TXmlDocument>();
    if (!doc->LoadFromFile(FileName) || !doc->DocumentElement() || doc->DocumentElement()->Name() != cInfoRoot) {
        MessageError(QStringLiteral("Neznámý typ souboru!"));
        return false;
    }
    const IXmlNodePtr root = doc->DocumentElement();
    int major = 0;
    int minor = 0;
    if (!ParseVersion(root->ReadAttribute(QStringLiteral("version"), QString()).toString(), major, minor) ||
        major != cInfoMajor || minor != cInfoMinor) {
        MessageError(QStringLiteral("Nesprávná verze informačního souboru!"));
        return false;
    }
    const int count = root->NameCount(cInfoElement);
    ProgressInit(pmProgress, count, QStringLiteral("Import informací"), cInterruptQuestion);
    TProgressDoneGuard done;
    for (int i = 0; i < count; ++i) {
        qint64 kind = 0;
        const TUserInfoRec r = ReadInfoElement(root->Find(cInfoElement, i), kind);
        // The raw number is tested because ReadInfoElement has already turned an unknown kind into
        // 0; a test of r.Kind would let the entry through as kind 0.
        if (kind < 0 || kind > uikOperator)
            ProgressWarning(QStringLiteral("Informace neznámého druhu %1 s identifikátorem %2 nebyla importována")
                                .arg(kind)
                                .arg(r.ID));
        else if (!FInfoFile || !FInfoFile->RecordWrite(r))
            ProgressWarning(QStringLiteral("Informaci druhu %1 s identifikátorem %2 nelze zapsat%3")
                                .arg(kind)
                                .arg(r.ID)
                                .arg(FInfoFile ? QStringLiteral(": ") + FInfoFile->GetLastErrorStr() : QString()));
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
    return true;
}

// UserID is both the user to start from and the result; it changes only when the function returns
// true. The users table is opened anew for the list instead of using FUsersFile.
bool TSysAdminMgr::SelectUser(uint32_t& UserID)
{
    if (!FIda || !FAsc)
        return false;
    TIdaError error;
    const std::shared_ptr<TUsersFile> users = TIdaFile::Open<TUsersFile>(
        FIda->GetSession(FSession), FAsc->GetCfgDbName(), cUsersTable, QString(), UsersFileFields(), UsersIndices(),
        UsersTableInfo(FAsc->GetAppOwner(), FAsc->GetAppName()), UsersOpenOptions(), error);
    if (!users) {
        MessageOpenTableError(FAsc->GetCfgDbName(), cUsersTable, error);
        return false;
    }
    const IidaDataSourcePtr source = users->GetDataSource();
    if (!source || !UsersBrowserSelect)
        return false;
    // The list opens at the user's record (its key in whatever index the
    // list shows), or at a record of the identifier alone when he is gone.
    TidaRecordBuffer rec(source);
    // The search uses the active index, so this one must be set before a key made of the
    // identifier alone can match.
    source->SetActiveIndex(QStringLiteral("UserID"));
    if (!source->RecordFindF({QVariant::fromValue(UserID)}, rec.Data(), false)) {
        // Emptied first, so that the buffer holds nothing but the identifier.
        source->RecordNull(rec.Data());
        source->SetValue(rec.Data(), QStringLiteral("UserID"), QVariant::fromValue(UserID));
    }
    if (!UsersBrowserSelect(source, UsersWizards(), QStringLiteral("TbrwUsers"), QStringLiteral("Users"),
                            QStringLiteral("Seznam uživatelů"), rec.Data()))
        return false;
    UserID = source->GetTrueValue(rec.Data(), QStringLiteral("UserID")).toUInt();
    return true;
}
