#include "kernel/users/GroupsFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/users/TableRecord.h"
#include "kernel/users/UsersTables.h"

#include <vector>

namespace {

const QString cApplicSession = QStringLiteral("applic");
const QString IndexGroupID = QStringLiteral("GroupID");
const QString IndexName = QStringLiteral("Name");
const QString IndexMembershipUser = QStringLiteral("MembershipUser");
const QString IndexMembershipGroup = QStringLiteral("MembershipGroup");
const QString FUserID = QStringLiteral("UserID");
const QString FGroupID = QStringLiteral("GroupID");
constexpr uint32_t MaxID = 0xFFFFFFFFu;

using TTableInfoOf = TidaTableInfo (*)(uint32_t Owner, const QString& AppName);

// The configuration database and the table information of the registry's
// server client; empty owner and name without one.
QString CfgDbName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetCfgDbName() : QString();
}

TidaTableInfo CurrentTableInfo(TTableInfoOf InfoOf)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? InfoOf(asc->GetAppOwner(), asc->GetAppName()) : InfoOf(0, QString());
}

struct TTableKind
{
    const char* Class;
    const QString& Table;
    const TidaFields& (*Fields)();
    const TidaIndices& (*Indices)();
    TTableInfoOf InfoOf;
};

template <class T>
std::shared_ptr<T> AttachByRegistry(const TTableKind& K)
{
    if (!CheckMapInterfaces(QString::fromLatin1(K.Class) + QStringLiteral(".Attach"), cmiIda))
        return nullptr;
    return TIdaFile::Attach<T>(Map->GetIda()->GetSession(cApplicSession), CfgDbName(), K.Table, QString(),
                               K.Fields(), K.Indices(), CurrentTableInfo(K.InfoOf), GroupsOpenOptions());
}

template <class T>
std::shared_ptr<T> OpenByRegistry(const TTableKind& K, bool ShowMsg)
{
    if (!CheckMapInterfaces(QString::fromLatin1(K.Class) + QStringLiteral(".Open"), cmiIda))
        return nullptr;
    TIdaError error;
    std::shared_ptr<T> file =
        TIdaFile::Open<T>(Map->GetIda()->GetSession(cApplicSession), CfgDbName(), K.Table, QString(), K.Fields(),
                          K.Indices(), CurrentTableInfo(K.InfoOf), GroupsOpenOptions(), error);
    if (!file && ShowMsg)
        MessageOpenTableError(CfgDbName(), K.Table, error);
    return file;
}

const TTableKind GroupsKind{"TGroupsFile", cGroupsTable, GroupsFields, GroupsIndices, GroupsTableInfo};
const TTableKind MembershipKind{"TMembershipFile", cMembershipTable, MembershipFields, MembershipIndices,
                                MembershipTableInfo};

bool Same(const QString& A, const char* B)
{
    return A.compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

} // namespace

TidaTableOpenOptions GroupsOpenOptions()
{
    return IdaTableChecks({ooCanRestructure, ooTestApp});
}

// ---------------------------------------------------------------- groups

IGroupsFilePtr TGroupsFile::Attach()
{
    return AttachByRegistry<TGroupsFile>(GroupsKind);
}

IGroupsFilePtr TGroupsFile::Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                   const QString& AppName)
{
    return TIdaFile::Attach<TGroupsFile>(Session, Database, cGroupsTable, QString(), GroupsFields(),
                                         GroupsIndices(), GroupsTableInfo(Owner, AppName), GroupsOpenOptions());
}

IGroupsFilePtr TGroupsFile::Open(bool ShowMsg)
{
    return OpenByRegistry<TGroupsFile>(GroupsKind, ShowMsg);
}

void TGroupsFile::RecToRecord(const TGroupRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    t.SetValue(Record, QStringLiteral("GroupID"), QVariant::fromValue(Rec.GroupID));
    t.SetValue(Record, QStringLiteral("Name"), Rec.Name);
    t.SetValue(Record, QStringLiteral("Description"), Rec.Description);
    t.SetValue(Record, QStringLiteral("CreationDate"), Rec.History.CreationTime);
    t.SetValue(Record, QStringLiteral("CreationUser"), QVariant::fromValue(Rec.History.CreationUser));
    t.SetValue(Record, QStringLiteral("LastUpdate"), Rec.History.UpdateTime);
    t.SetValue(Record, QStringLiteral("UpdateUser"), QVariant::fromValue(Rec.History.UpdateUser));
}

TGroupRec TGroupsFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TGroupRec r;
    r.GroupID = t.GetTrueValue(Record, QStringLiteral("GroupID")).toUInt();
    r.Name = t.GetTrueValue(Record, QStringLiteral("Name")).toString();
    r.Description = t.GetTrueValue(Record, QStringLiteral("Description")).toString();
    r.History.CreationTime = t.GetTrueValue(Record, QStringLiteral("CreationDate")).toDouble();
    r.History.CreationUser = t.GetTrueValue(Record, QStringLiteral("CreationUser")).toUInt();
    r.History.UpdateTime = t.GetTrueValue(Record, QStringLiteral("LastUpdate")).toDouble();
    r.History.UpdateUser = t.GetTrueValue(Record, QStringLiteral("UpdateUser")).toUInt();
    return r;
}

bool TGroupsFile::ReadBy(const QString& Index, const QVariant& Key, TGroupRec& Rec)
{
    Rec = TGroupRec();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({Key}, rec.Data(), false))
        return false;
    Rec = RecordToRec(rec.Data());
    return true;
}

bool TGroupsFile::SeekBy(const QString& Index, const QVariant& Key)
{
    FTable->SetActiveIndex(Index);
    return FTable->SeekF({Key}, true);
}

bool TGroupsFile::RecordRead(uint32_t GroupID, TGroupRec& GroupRec)
{
    return ReadBy(IndexGroupID, QVariant::fromValue(GroupID), GroupRec);
}

bool TGroupsFile::RecordRead(const QString& Name, TGroupRec& Rec)
{
    return ReadBy(IndexName, Name, Rec);
}

bool TGroupsFile::RecordWrite(const TGroupRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    if (SeekBy(IndexGroupID, QVariant::fromValue(Rec.GroupID)))
        return FTable->RecordModify(rec.Data(), false);
    return FTable->RecordAdd(rec.Data());
}

bool TGroupsFile::RecordDelete(uint32_t GroupID)
{
    const auto work = Work();
    return FTable && SeekBy(IndexGroupID, QVariant::fromValue(GroupID)) && FTable->RecordDelete();
}

bool TGroupsFile::RecordExists(uint32_t GroupID)
{
    const auto work = Work();
    return FTable && SeekBy(IndexGroupID, QVariant::fromValue(GroupID));
}

bool TGroupsFile::RecordExists(const QString& Name)
{
    const auto work = Work();
    return FTable && SeekBy(IndexName, Name);
}

bool TGroupsFile::ReadAll(const std::function<void(const TGroupRec& Rec)>& Each)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexGroupID);
    if (!FTable->RangeApplyF({0u}, {MaxID}))
        return false;
    const int count = FTable->GetRecordCount();
    if (count < 0)
        return false;
    return ReadCountedRecords(count, [&](const void* Rec) { Each(RecordToRec(Rec)); });
}

bool TGroupsFile::RecordsRead(TGroupRecArray& Recs)
{
    Recs.clear();
    const bool ok = ReadAll([&Recs](const TGroupRec& R) { Recs.append(R); });
    if (!ok)
        Recs.clear();
    return ok;
}

bool TGroupsFile::GetGroups(TCardinalDynArray& GroupIDArray)
{
    GroupIDArray.clear();
    const bool ok = ReadAll([&GroupIDArray](const TGroupRec& R) { GroupIDArray.append(R.GroupID); });
    if (!ok)
        GroupIDArray.clear();
    return ok;
}

uint32_t TGroupsFile::GetGroupID(const QString& Name)
{
    TGroupRec r;
    return RecordRead(Name, r) ? r.GroupID : 0;
}

QString TGroupsFile::GetName(uint32_t GroupID)
{
    TGroupRec r;
    return RecordRead(GroupID, r) ? r.Name : QString();
}

QString TGroupsFile::GetDescription(uint32_t GroupID)
{
    TGroupRec r;
    return RecordRead(GroupID, r) ? r.Description : QString();
}

bool TGroupsFile::GetGroupsList(QStringList* List)
{
    if (!List)
        return false;
    List->clear();
    const auto work = Work();
    if (!FTable)
        return false;
    // Every group in name order, whatever its name: no upper bound that a
    // name could sort after.
    const bool ok = ReadInIndexOrder(FTable, IndexName, [&](TTableRecord& Rec) {
        const TGroupRec r = RecordToRec(Rec.Data());
        List->append(r.Name + u'=' + QString::number(r.GroupID));
    });
    if (!ok)
        List->clear();
    return ok;
}

void TGroupsFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (!FTable || !Rec || !(Same(FieldName, "CreationUser") || Same(FieldName, "UpdateUser")))
        return;
    if (const ISysAdminMgrPtr sys = Map ? Map->GetSysAdmin() : nullptr)
        Value = sys->GetUserName(FTable->GetTrueValue(Rec, FieldName).toUInt());
}

// ---------------------------------------------------------------- membership

IMembershipFilePtr TMembershipFile::Attach()
{
    return AttachByRegistry<TMembershipFile>(MembershipKind);
}

IMembershipFilePtr TMembershipFile::Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                           const QString& AppName)
{
    return TIdaFile::Attach<TMembershipFile>(Session, Database, cMembershipTable, QString(), MembershipFields(),
                                             MembershipIndices(), MembershipTableInfo(Owner, AppName),
                                             GroupsOpenOptions());
}

IMembershipFilePtr TMembershipFile::Open(bool ShowMsg)
{
    return OpenByRegistry<TMembershipFile>(MembershipKind, ShowMsg);
}

bool TMembershipFile::AddMember(uint32_t UserID, uint32_t GroupID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    rec.Set(FUserID, QVariant::fromValue(UserID));
    rec.Set(FGroupID, QVariant::fromValue(GroupID));
    return FTable->RecordAdd(rec.Data());
}

bool TMembershipFile::RemoveMember(uint32_t UserID, uint32_t GroupID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexMembershipUser);
    return FTable->SeekF({QVariant::fromValue(UserID), QVariant::fromValue(GroupID)}, true) && FTable->RecordDelete();
}

bool TMembershipFile::IsMember(uint32_t UserID, uint32_t GroupID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexMembershipUser);
    return FTable->SeekF({QVariant::fromValue(UserID), QVariant::fromValue(GroupID)}, true);
}

bool TMembershipFile::InRange(const QString& Index, uint32_t ID, const std::function<bool()>& Use)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    if (!FTable->RangeApplyF({QVariant::fromValue(ID), 0u}, {QVariant::fromValue(ID), MaxID}))
        return false;
    return Use();
}

bool TMembershipFile::IsMember(uint32_t UserID)
{
    return InRange(IndexMembershipUser, UserID, [this] { return FTable->GetRecordCount() > 0; });
}

bool TMembershipFile::HasMembers(uint32_t GroupID)
{
    return InRange(IndexMembershipGroup, GroupID, [this] { return FTable->GetRecordCount() > 0; });
}

bool TMembershipFile::ReadRange(const QString& Index, uint32_t ID, const QString& Field, TCardinalDynArray& IDs)
{
    IDs.clear();
    const bool ok = InRange(Index, ID, [&] {
        const int count = FTable->GetRecordCount();
        return count <= 0 || ReadCountedRecords(count, [&](const void* Rec) {
                   IDs.append(FTable->GetTrueValue(Rec, Field).toUInt());
               });
    });
    if (!ok)
        IDs.clear();
    return ok;
}

bool TMembershipFile::ReadGroups(uint32_t UserID, TCardinalDynArray& GroupIDArray)
{
    return ReadRange(IndexMembershipUser, UserID, FGroupID, GroupIDArray);
}

bool TMembershipFile::ReadUsers(uint32_t GroupID, TCardinalDynArray& UserIDArray)
{
    return ReadRange(IndexMembershipGroup, GroupID, FUserID, UserIDArray);
}

bool TMembershipFile::RemoveRange(const QString& Index, uint32_t ID)
{
    return InRange(Index, ID, [this] { return FTable->Clear(); });
}

bool TMembershipFile::RemoveGroups(uint32_t UserID)
{
    return RemoveRange(IndexMembershipUser, UserID);
}

bool TMembershipFile::RemoveUsers(uint32_t GroupID)
{
    return RemoveRange(IndexMembershipGroup, GroupID);
}

bool TMembershipFile::ReplaceRange(const QString& Index, uint32_t ID, const TMembershipArray& Pairs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    const IidaDatabasePtr db = FTable->GetDatabase();
    if (!db || !db->TransactionStart(false))
        return false;
    bool ok = RemoveRange(Index, ID);
    if (ok && !Pairs.isEmpty()) {
        const size_t size = size_t(FTable->GetRecordSize());
        std::vector<char> buffer(size * size_t(Pairs.size()), 0);
        for (qsizetype i = 0; i < Pairs.size(); ++i) {
            void* rec = buffer.data() + size * size_t(i);
            FTable->SetValue(rec, FUserID, QVariant::fromValue(Pairs[i].UserID));
            FTable->SetValue(rec, FGroupID, QVariant::fromValue(Pairs[i].GroupID));
        }
        ok = FTable->RecordsAdd(buffer.data(), int(Pairs.size()));
        for (qsizetype i = 0; i < Pairs.size(); ++i)
            FTable->RecordNull(buffer.data() + size * size_t(i));
    }
    if (ok && db->TransactionCommit())
        return true;
    if (db->TransactionInProgress())
        db->TransactionRollback();
    return false;
}

bool TMembershipFile::WriteGroups(uint32_t UserID, const TCardinalDynArray& GroupIDArray)
{
    TMembershipArray pairs;
    for (const uint32_t g : GroupIDArray)
        pairs.append({UserID, g});
    return ReplaceRange(IndexMembershipUser, UserID, pairs);
}

bool TMembershipFile::WriteUsers(uint32_t GroupID, const TCardinalDynArray& UserIDArray)
{
    TMembershipArray pairs;
    for (const uint32_t u : UserIDArray)
        pairs.append({u, GroupID});
    return ReplaceRange(IndexMembershipGroup, GroupID, pairs);
}
