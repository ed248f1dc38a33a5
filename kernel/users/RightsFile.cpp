#include "kernel/users/RightsFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <vector>

namespace {

const QString cApplicSession = QStringLiteral("applic");
const QString IndexID = QStringLiteral("ID");
const QString FilterObjectsRead = QStringLiteral("ObjectsRead");
constexpr uint32_t MaxID = 0xFFFFFFFFu;

// The configuration database and the table information of the registry's
// server client; empty owner and name without one.
IAscPtr RegistryAsc()
{
    return Map ? Map->GetAsc() : nullptr;
}

QString CfgDbName()
{
    const IAscPtr asc = RegistryAsc();
    return asc ? asc->GetCfgDbName() : QString();
}

TidaTableInfo CurrentTableInfo()
{
    const IAscPtr asc = RegistryAsc();
    return asc ? RightsTableInfo(asc->GetAppOwner(), asc->GetAppName()) : RightsTableInfo(0, QString());
}

} // namespace

TJustificationArray MakeJustifications(const TCardinalDynArray& Users, const TCardinalDynArray& Groups,
                                       TRightValidity Validity)
{
    TJustificationArray result;
    result.reserve(Users.size() + Groups.size());
    for (const uint32_t id : Users)
        result.append(TJustificationRec{id, rkUser, Validity});
    for (const uint32_t id : Groups)
        result.append(TJustificationRec{id, rkGroup, Validity});
    return result;
}

void MakeJustifications(const TCardinalDynArray& Users, const TCardinalDynArray& Groups, TRightValidity Validity,
                        TJustificationArray& Result)
{
    Result = MakeJustifications(Users, Groups, Validity);
}

void SplitJustifications(const TJustificationArray& Justifications, TCardinalDynArray& Users,
                         TCardinalDynArray& Groups)
{
    Users.clear();
    Groups.clear();
    for (const TJustificationRec& j : Justifications)
        (j.Kind == rkGroup ? Groups : Users).append(j.ID);
}

TidaTableOpenOptions RightsOpenOptions()
{
    return IdaTableChecks({ooCanRestructure, ooTestApp});
}

// ---------------------------------------------------------------- creation

IRightsFilePtr TRightsFile::Attach()
{
    if (!CheckMapInterfaces(QStringLiteral("TRightsFile.Attach"), cmiIda))
        return nullptr;
    return TIdaFile::Attach<TRightsFile>(Map->GetIda()->GetSession(cApplicSession), CfgDbName(), cRightsTable,
                                         QString(), RightsFields(), RightsIndices(), CurrentTableInfo(),
                                         RightsOpenOptions());
}

IRightsFilePtr TRightsFile::Attach(const IidaSessionPtr& Session, const QString& Database, uint32_t Owner,
                                   const QString& AppName)
{
    return TIdaFile::Attach<TRightsFile>(Session, Database, cRightsTable, QString(), RightsFields(),
                                         RightsIndices(), RightsTableInfo(Owner, AppName), RightsOpenOptions());
}

IRightsFilePtr TRightsFile::Open(bool ShowMsg)
{
    if (!CheckMapInterfaces(QStringLiteral("TRightsFile.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    TIdaError error;
    IRightsFilePtr file = TIdaFile::Open<TRightsFile>(ida->GetSession(ida->GetDefaultSession()), CfgDbName(),
                                                      cRightsTable, QString(), RightsFields(), RightsIndices(),
                                                      CurrentTableInfo(), RightsOpenOptions(), error);
    if (!file && ShowMsg)
        MessageOpenTableError(CfgDbName(), cRightsTable, error);
    return file;
}

// ---------------------------------------------------------------- record memory

void TRightsFile::RecToRecord(const TTableRightsRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    t.SetValue(Record, QStringLiteral("ID"), QVariant::fromValue(Rec.ID));
    t.SetValue(Record, QStringLiteral("Data"), Rec.Data);
    t.SetValue(Record, QStringLiteral("CreationTime"), Rec.History.CreationTime);
    t.SetValue(Record, QStringLiteral("CreationUser"), QVariant::fromValue(Rec.History.CreationUser));
    t.SetValue(Record, QStringLiteral("UpdateTime"), Rec.History.UpdateTime);
    t.SetValue(Record, QStringLiteral("UpdateUser"), QVariant::fromValue(Rec.History.UpdateUser));
}

TTableRightsRec TRightsFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TTableRightsRec r;
    r.ID = t.GetTrueValue(Record, QStringLiteral("ID")).toUInt();
    r.Data = t.GetTrueValue(Record, QStringLiteral("Data")).toString();
    r.History.CreationTime = t.GetTrueValue(Record, QStringLiteral("CreationTime")).toDouble();
    r.History.CreationUser = t.GetTrueValue(Record, QStringLiteral("CreationUser")).toUInt();
    r.History.UpdateTime = t.GetTrueValue(Record, QStringLiteral("UpdateTime")).toDouble();
    r.History.UpdateUser = t.GetTrueValue(Record, QStringLiteral("UpdateUser")).toUInt();
    return r;
}

IRightsObjectPtr TRightsFile::MakeObject(const TTableRightsRec& Rec)
{
    auto obj = TRightsObject::Create();
    obj->SetID(Rec.ID);
    obj->SetText(Rec.Data);
    obj->SetHistory(Rec.History);
    return obj;
}

bool TRightsFile::FindID(uint32_t ID, void* Record)
{
    FTable->SetActiveIndex(IndexID);
    return FTable->RecordFindF({QVariant::fromValue(ID)}, Record, true);
}

// ---------------------------------------------------------------- objects

bool TRightsFile::ObjectRead(uint32_t ID, IRightsObjectPtr& Obj)
{
    Obj.reset();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FindID(ID, rec.Data()))
        return false;
    Obj = MakeObject(RecordToRec(rec.Data()));
    return true;
}

bool TRightsFile::ObjectWrite(const IRightsObjectPtr& Obj)
{
    const auto work = Work();
    if (!FTable || !Obj)
        return false;
    TTableRightsRec r;
    r.ID = Obj->GetID();
    r.Data = Obj->GetText();
    r.History = Obj->GetHistory();
    TidaRecordBuffer rec(FTable);
    RecToRecord(r, rec.Data());
    FTable->SetActiveIndex(IndexID);
    if (FTable->SeekF({QVariant::fromValue(r.ID)}, true))
        return FTable->RecordModify(rec.Data(), true);
    return FTable->RecordAdd(rec.Data());
}

bool TRightsFile::ObjectDelete(uint32_t ID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    return FTable->SeekF({QVariant::fromValue(ID)}, true) && FTable->RecordDelete();
}

bool TRightsFile::ObjectsRead(const TCardinalDynArray& aIDs, TRightsArray& aObjects)
{
    aObjects = TRightsArray(aIDs.size());
    // "ID in ()" is no condition: nothing to read.
    if (aIDs.isEmpty())
        return true;
    // Whatever happens below, neither the filter nor the range stays on the
    // table for its next user.
    const auto work = Work([this] {
        if (FTable) {
            FTable->FilterRemove(FilterObjectsRead);
            FTable->RangeClear();
        }
    });
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    if (!FTable->RangeApplyF({0u}, {MaxID}))
        return false;
    if (!FTable->FilterApply(FilterObjectsRead,
                             QStringLiteral("ID in (%1)").arg(ArrayToStrCardinal(aIDs, QStringLiteral(",")))))
        return false;
    const int count = FTable->GetRecordCount();
    if (count < 0)
        return false;
    if (count == 0)
        return true;
    const size_t size = size_t(FTable->GetRecordSize());
    std::vector<char> buffer(size * size_t(count), 0);
    FTable->First();
    int done = 0;
    while (done < count) {
        int got = 0;
        const bool ok = FTable->RecordsRead(buffer.data(), count - done, got, true, rdForward);
        for (int i = 0; i < got; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            if (ok) {
                const TTableRightsRec r = RecordToRec(rec);
                const int at = ArrayIndexOfCardinal(aIDs, r.ID);
                if (at >= 0 && !aObjects[at])
                    aObjects[at] = MakeObject(r);
            }
            FTable->RecordNull(rec);
        }
        if (!ok || got <= 0)
            return false;
        done += got;
    }
    return true;
}
