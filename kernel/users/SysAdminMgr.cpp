#include "kernel/users/SysAdminMgr.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"

#include <algorithm>

namespace {

// The key value of AutoGainRights after the application's name.
const QString cAutoGainRightsKey = QStringLiteral("\\AutoGainRights");

// Field of the record with that key in Index; invalid when there is none.
// Texts of unbounded length are read only WithBlobs.
QVariant Lookup(const IidaTablePtr& Table, const QString& Index, const QVariant& Key, const QString& Field,
                bool WithBlobs = false)
{
    if (!Table)
        return {};
    Table->SetActiveIndex(Index);
    TTableRecord r(Table);
    return Table->RecordFindF({Key}, r.Data(), WithBlobs) ? r.Get(Field) : QVariant();
}

TUserRec ReadUserRec(TTableRecord& R)
{
    TUserRec u;
    u.Common.UserID = R.Get(QStringLiteral("UserID")).toUInt();
    u.Common.LoginName = R.Get(QStringLiteral("LoginName")).toString();
    u.Common.Name.Prefix = R.Get(QStringLiteral("NamePrefix")).toString();
    u.Common.Name.First = R.Get(QStringLiteral("FirstName")).toString();
    u.Common.Name.Last = R.Get(QStringLiteral("LastName")).toString();
    u.Common.Name.Suffix = R.Get(QStringLiteral("NameSuffix")).toString();
    u.Common.PersonalNumber = R.Get(QStringLiteral("PersonalNumber")).toUInt();
    u.Common.Description = R.Get(QStringLiteral("Description")).toString();
    u.Common.Department.Number = uint16_t(R.Get(QStringLiteral("DepartmentNumber")).toUInt());
    u.Common.Department.Name = R.Get(QStringLiteral("DepartmentName")).toString();
    u.Common.Contact.Phone = R.Get(QStringLiteral("Phone")).toString();
    u.Common.Contact.Email = R.Get(QStringLiteral("Email")).toString();
    TPropertiesRec& p = u.Common.Properties;
    p.Administrator = R.Get(QStringLiteral("Administrator")).toBool();
    p.SystemLogin = R.Get(QStringLiteral("SystemLogin")).toBool();
    p.ForcedPasswordLength = uint8_t(R.Get(QStringLiteral("ForcedPasswordLength")).toUInt());
    p.PasswordsCount = uint16_t(R.Get(QStringLiteral("PasswordsCount")).toUInt());
    p.ChangePassword = R.Get(QStringLiteral("ChangePassword")).toBool();
    p.DaysCount = uint16_t(R.Get(QStringLiteral("DaysCount")).toUInt());
    p.AccountLock = R.Get(QStringLiteral("AccountLocks")).toUInt() != 0;
    p.LastChangePassword = R.Get(QStringLiteral("LockTime")).toDouble();
    p.WrongLoginCount = uint8_t(R.Get(QStringLiteral("WrongLoginCount")).toUInt());
    p.LastLoginTime = R.Get(QStringLiteral("LastLoginTime")).toDouble();
    u.History.CreationTime = R.Get(QStringLiteral("CreationDate")).toDouble();
    u.History.CreationUser = R.Get(QStringLiteral("CreationUser")).toUInt();
    u.History.UpdateTime = R.Get(QStringLiteral("LastUpdate")).toDouble();
    u.History.UpdateUser = R.Get(QStringLiteral("UpdateUser")).toUInt();
    // The stored password form stays with the server's tables.
    return u;
}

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

void TRightsMgr::SetAutoGainRights(bool Value)
{
    FAutoGainRights = Value;
    if (const IAscPtr& asc = FSysAdmin.Asc())
        asc->SetKeyValue(asc->GetAppName() + cAutoGainRightsKey, BoolToAnoNe(Value));
}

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
    result->EndWrite(true);
    Obj = result;
}

void TRightsMgr::MergeRights(const IRightsObject& Group, IRightsObject& User)
{
    if (Group.GetCount() != User.GetCount())
        WriteLogLine(mtErr, QStringLiteral("Metod: MergeRights, Msg: Rights are not synchronized!)"));
    const int count = std::min(Group.GetCount(), User.GetCount());
    for (int i = 0; i < count; ++i)
        if (Group.GetRightIdx(i))
            User.SetRightIdx(i, true);
}

void TRightsMgr::RaiseReadError(uint32_t ID, const IidaFilePtr& File, const QString& Table)
{
    const IAscPtr& asc = FSysAdmin.Asc();
    throw EMsg(QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>"
                              "Soubor: <I>%s</I>"),
               {QStringLiteral("Identifikátor uživatele"), QString::number(ID),
                File ? File->GetDatabaseName() : (asc ? asc->GetCfgDbName() : QString()),
                File ? File->GetTableName() : Table});
}

void TRightsMgr::Update(uint32_t UserID)
{
    const IAscPtr& asc = FSysAdmin.Asc();
    // Every reading is later than the one before, also within one second of
    // the server's clock, so that a cache filled before it asks again.
    const TDateTime server = asc ? asc->ServerTime() : 0;
    FUpdateTime = std::max(server > 0 ? server : Now(), FUpdateTime + 1.0 / 86400000.0);

    const uint32_t active = FSysAdmin.ActiveUser();
    if (UserID == 0 || UserID == active) {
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
    FInitialized = true;
}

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

void TRightsMgr::Deactivate()
{
    FInitialized = false;
    if (const IAscPtr& asc = FSysAdmin.Asc())
        asc->SetReceiveMessage(mtUpdateRights, TReceiveMessageEvent());
    if (FFile)
        FFile->Close();
    FFile.reset();
}

bool TRightsMgr::ObjectRead(uint32_t ID, TRightKind Kind, IRightsObjectPtr& Obj)
{
    Obj.reset();
    if (ID != 0) {
        if (!FFile || !FFile->ObjectRead(ID, Obj))
            return false;
    } else {
        Obj = TRightsObject::Create();
    }
    Obj->SetKind(Kind);
    NormalizeRights(Obj);
    return true;
}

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
    for (IRightsObjectPtr& obj : Objs) {
        if (!obj)
            obj = TRightsObject::Create();
        obj->SetKind(Kind);
        NormalizeRights(obj);
    }
    return true;
}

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
        if (ownChanged && FUserRights)
            FUserRights->SetRight(RightAction, Value);
        return true;
    }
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

TSysAdminMgr::TSysAdminMgr(const IidaManagerPtr& Ida, const IAscPtr& Asc, const QString& Session)
    : FIda(Ida), FAsc(Asc), FSession(Session)
{
    FRights = std::make_shared<TRightsMgr>(*this);
}

TSysAdminMgr::~TSysAdminMgr()
{
    if (FActiveUser != 0)
        FRights->Deactivate();
}

IidaTablePtr TSysAdminMgr::OpenTable(const QString& Table)
{
    if (!FIda || !FAsc)
        return nullptr;
    return FIda->TableOpen(FSession, FAsc->GetCfgDbName(), Table, QString());
}

QString TSysAdminMgr::GetUserName(uint32_t UserID)
{
    if (UserID == 0)
        return {};
    return Lookup(OpenTable(cUsersTable), QStringLiteral("UserID"), UserID, QStringLiteral("LoginName")).toString();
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
        const TUserRec user = ReadUserRec(R);
        List.append({user.Common.Name.FullName(), user.Common.UserID});
    });
    if (!ok)
        List.clear();
    return ok;
}

QString TSysAdminMgr::GetGroupName(uint32_t GroupID)
{
    if (GroupID == 0)
        return {};
    const IGroupsFilePtr groups = GroupsFile();
    return groups ? groups->GetName(GroupID) : QString();
}

bool TSysAdminMgr::ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs)
{
    GroupIDs.clear();
    const IMembershipFilePtr members = MembershipFile();
    return members && members->ReadGroups(UserID, GroupIDs);
}

IidaDatabasePtr TSysAdminMgr::CfgDatabase()
{
    if (!FIda || !FAsc)
        return nullptr;
    const IidaSessionPtr session = FIda->GetSession(FSession);
    return session ? session->DatabaseOpen(FAsc->GetCfgDbName()) : nullptr;
}

template <class TFile, class TPtr>
TPtr& TSysAdminMgr::Attached(TPtr& File)
{
    if (!File && FIda && FAsc)
        File = TFile::Attach(FIda->GetSession(FSession), FAsc->GetCfgDbName(), FAsc->GetAppOwner(), FAsc->GetAppName());
    return File;
}

IUsersFilePtr TSysAdminMgr::UsersFile()
{
    return Attached<TUsersFile>(FUsersFile);
}

IGroupsFilePtr TSysAdminMgr::GroupsFile()
{
    return Attached<TGroupsFile>(FGroupsFile);
}

IMembershipFilePtr TSysAdminMgr::MembershipFile()
{
    return Attached<TMembershipFile>(FMembershipFile);
}

void TSysAdminMgr::Activate(uint32_t UserID)
{
    Deactivate();
    IidaTablePtr t = OpenTable(cUsersTable);
    if (!t)
        return;
    t->SetActiveIndex(QStringLiteral("UserID"));
    TTableRecord r(t);
    if (!t->RecordFindF({UserID}, r.Data(), false))
        return;
    FActiveUserRec = ReadUserRec(r);
    FActiveUser = UserID;
    FRights->Activate();
}

void TSysAdminMgr::Deactivate()
{
    if (FActiveUser != 0)
        FRights->Deactivate();
    FActiveUser = 0;
    FActiveUserRec = TUserRec();
}
