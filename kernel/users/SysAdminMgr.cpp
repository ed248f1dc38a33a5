#include "kernel/users/SysAdminMgr.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"

#include <algorithm>

namespace {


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

bool TRightsMgr::HasRight(const QString& RightName)
{
    if (!FUserRights) {
        WriteLogLine(mtErr, QStringLiteral("Metod: TRightsMgr.HasRight, Msg: Předčasné použítí metody HasRight - "
                                           "práva nejsou inicializována"));
        return false;
    }
    const int i = FRegistry->IndexOfAction(RightName);
    if (i < 0 || i >= FUserRights->size()) {
        MessageError(QStringLiteral("Právo \"") + RightName + QStringLiteral(" \" není definováno!"));
        return false;
    }
    return FUserRights->at(i);
}

IRightsFilePtr TRightsMgr::RightsFile()
{
    const IAscPtr& asc = FSysAdmin.Asc();
    if (!FRightsFile && asc && FSysAdmin.Ida())
        FRightsFile = TRightsFile::Attach(FSysAdmin.Ida()->GetSession(FSysAdmin.Session()), asc->GetCfgDbName(),
                                          asc->GetAppOwner(), asc->GetAppName());
    return FRightsFile;
}

IRightsObjectPtr TRightsMgr::ReadSet(uint32_t ID)
{
    const IRightsFilePtr file = RightsFile();
    IRightsObjectPtr set;
    if (!file || !file->ObjectRead(ID, set))
        return nullptr;
    return set;
}

void TRightsMgr::RaiseReadError(const QString& Caption, uint32_t ID, const QString& Table)
{
    const IAscPtr& asc = FSysAdmin.Asc();
    throw EMsg(QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>%s: <I>%s</I><BR>Databáze: <I>%s</I><BR>"
                              "Soubor: <I>%s</I>"),
               {Caption, QString::number(ID), asc ? asc->GetCfgDbName() : QString(), Table});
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
        const IRightsObjectPtr own = ReadSet(active);
        if (!own)
            RaiseReadError(QStringLiteral("Identifikátor uživatele"), active, cRightsTable);
        const bool autoGain = asc && asc->GetKeyValue(asc->GetAppName() + QStringLiteral("\\AutoGainRights"))
                                         == QStringLiteral("Ano");
        const int count = FRegistry->GetCount();
        // The value a set gives a right: its own item, else the default.
        const auto valueIn = [](const IRightsObject& Set, const QString& Name, bool Default) {
            const int at = Set.IndexOfAction(Name);
            return at < 0 ? Default : Set.GetRightIdx(at);
        };
        QList<bool> granted(count, false);
        for (int i = 0; i < count; ++i)
            granted[i] = valueIn(*own, FRegistry->GetActionIdx(i), autoGain);
        QList<uint32_t> groups;
        if (!FSysAdmin.ReadGroups(active, groups))
            RaiseReadError(QStringLiteral("Identifikátor uživatele"), active, cMembershipTable);
        for (uint32_t g : groups) {
            const IRightsObjectPtr set = ReadSet(g);
            if (!set)
                continue; // a group without a stored set grants nothing
            TSystemGroup system = sgGuests;
            const bool isSystem = asc && FindSystemGroup(asc->GetAppOwner(), asc->GetAppName(), g, system);
            for (int i = 0; i < count; ++i) {
                const bool byDefault = isSystem && system >= FRegistry->GetGroupIdx(i);
                if (valueIn(*set, FRegistry->GetActionIdx(i), byDefault))
                    granted[i] = true;
            }
        }
        FUserRights = granted;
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
    FUserRights.reset();
    // Filled unsorted and sorted once.
    FRegistry->Clear();
    FRegistry->BeginWrite();
    if (OnRegister)
        OnRegister(*this);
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
}

void TRightsMgr::Activate()
{
    FUserRights.reset();
    if (const IAscPtr& asc = FSysAdmin.Asc())
        asc->SetReceiveMessage(mtUpdateRights, [this](uint32_t, const QString&) {
            try {
                Update(FSysAdmin.ActiveUser());
            } catch (const Exception& e) {
                MessageError(e.Message());
            }
            if (Map)
                Map->RefreshCfg();
        });
}

void TRightsMgr::Deactivate()
{
    FUserRights.reset();
    if (const IAscPtr& asc = FSysAdmin.Asc())
        asc->SetReceiveMessage(mtUpdateRights, TReceiveMessageEvent());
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
    // Every user, whatever the last name: no range that a name could sort
    // after, as the users table's own list reads it.
    t->SetActiveIndex(QStringLiteral("LastName"));
    TTableRecord r(t);
    for (bool more = t->First(); more; more = t->Next()) {
        if (!t->RecordRead(r.Data(), false)) {
            List.clear();
            return false;
        }
        const TUserRec user = ReadUserRec(r);
        List.append({user.Common.Name.FullName(), user.Common.UserID});
    }
    return true;
}

QString TSysAdminMgr::GetGroupName(uint32_t GroupID)
{
    if (GroupID == 0)
        return {};
    return Lookup(OpenTable(cGroupsTable), QStringLiteral("GroupID"), GroupID, QStringLiteral("Name")).toString();
}

bool TSysAdminMgr::ReadGroups(uint32_t UserID, QList<uint32_t>& GroupIDs)
{
    GroupIDs.clear();
    IidaTablePtr t = OpenTable(cMembershipTable);
    if (!t)
        return false;
    t->SetActiveIndex(QStringLiteral("MembershipUser"));
    if (!t->RangeApplyF({UserID}, {UserID}))
        return false;
    TTableRecord r(t);
    for (bool more = t->First(); more; more = t->Next())
        if (t->RecordRead(r.Data(), false))
            GroupIDs << r.Get(QStringLiteral("GroupID")).toUInt();
    std::sort(GroupIDs.begin(), GroupIDs.end());
    return true;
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
