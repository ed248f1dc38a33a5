/*
 * Keeps names and details of users, servers, owners and the like in a shared table and turns
 * stored numbers into display text. Attach and Open bind a file object to the table, using the
 * field, index and option functions here, and give it the server client that Synchronize later
 * informs. Typed reads and writes look records up by kind and identifier and convert between
 * TUserInfoRec and the table's raw buffer. Table work runs inside a Work() scope, with FTable
 * tested after entering it. Writes and deletes then leave that scope, move a program-wide change
 * counter and notify the server if they succeeded.
 */
#include "kernel/users/UsersInfoFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/users/UsersColumns.h"

#include <atomic>

using namespace userscolumns;

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-scope const would be private to this source file.
const QString cUsersInfoTable = QStringLiteral("UsersInfo");

namespace {

const QString cApplicSession = QStringLiteral("applic");
// Serves both as the index name given to SetActiveIndex and as the field name read in
// StoredProcedure, so index and field have to keep the same name.
const QString IndexID = QStringLiteral("ID");

IAscPtr RegistryAsc()
{
    return Map ? Map->GetAsc() : nullptr;
}

QString InfoDatabase(const IAscPtr& Asc)
{
    return Asc ? Asc->GetAppModuleProxy(amCommonUserInfo) : QString();
}

// Without a server client the table description carries owner 0 and no application name, so a file
// can still be attached.
TidaTableInfo InfoOf(const IAscPtr& Asc)
{
    return Asc ? UsersInfoTableInfo(Asc->GetAppOwner(), Asc->GetAppName()) : UsersInfoTableInfo(0, QString());
}

} // namespace

const TidaFields& UsersInfoFields()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The names are the link to RecToRecord, RecordToRec, the indices and the wizard columns,
    // which address fields by text; a renamed field has to change there too, and the compiler will
    // not notice a miss.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("ID", "UserId", idaWord32, 0, fmData, "Identifikátor"),
        TidaField::Make("Name", "", idaAnsiString, 80, fmData, "Jméno"),
        TidaField::Make("Description", "", idaAnsiString, 60, fmData, "Popis"),
        TidaField::Make("Server", "", idaWord32, 0, fmData, "Server"),
        TidaField::Make("Owner", "OwnerId", idaWord32, 0, fmData, "Vlastník"),
        TidaField::Make("AppName", "", idaAnsiString, 30, fmData, "Název aplikace"),
        TidaField::Make("CreateTime", "", idaDateTime, 0, fmData, "Založeno"),
        TidaField::Make("UpdateTime", "", idaDateTime, 0, fmData, "Aktualizováno"),
        TidaField::Make("DeleteTime", "", idaDateTime, 0, fmData, "Odebráno"),
        Calc("Select", idaBoolean, "Výběr"),
        Calc("ActiveUser", idaBoolean, "Aktivní uživatel"),
    });
    return f;
}

const TidaIndices& UsersInfoIndices()
{
    // The ID index starts with Kind because an identifier identifies a record only within its
    // kind: user 7 and server 7 are two records. FindStored and RecordExists pass their key values
    // in this same order.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("ID", "Kind;ID", "Druh", true, true, false, false),
        TidaIndex::Make("Name", "Name", "Jméno", false, false, false, false),
    });
    return i;
}

const TWizardFields& UsersInfoWizards()
{
    static const TWizardFields w = {
        W("Kind", wvShow, 20, wtUnchanged, "ID", false, waLeftJustify, 3),
        W("ID", wvHide, 120),
        W("Name", wvShow, 100, wtUnchanged, "Name", true),
        W("Description", wvShow, 150),
        W("Server", wvShow, 120, wtUnchanged, "", false, waLeftJustify),
        W("Owner", wvShow, 120, wtUnchanged, "", false, waLeftJustify),
        W("AppName", wvShow, 120),
        W("CreateTime", wvHide, 0),
        W("UpdateTime", wvHide, 0),
        W("DeleteTime", wvShow, 20, wtUnchanged, "", false, waDefault, 4),
        W("Select", wvNever, 20, wtSelect, "", false, waDefault, 1, true),
        W("ActiveUser", wvShow, 21, wtUnchanged, "", false, waCenter, 2, true),
    };
    return w;
}

TidaTableOpenOptions UsersInfoOpenOptions()
{
    // Several applications share the table: no test of the application.
    return IdaTableChecks({ooCanCreate, ooCanRestructure});
}

TidaTableInfo UsersInfoTableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftUsersInfo, TVersion::Make(1, 5), 49, Owner, AppName);
}

// ---------------------------------------------------------------- creation

IUsersInfoFilePtr TUsersInfoFile::Attach()
{
    const IAscPtr asc = RegistryAsc();
    // The client is tested first, which also covers a null Map, since RegistryAsc() then returns
    // null. The interface check has to come before Map->GetIda() is used.
    if (!asc || !CheckMapInterfaces(QStringLiteral("TUsersInfoFile.Attach"), cmiIda))
        return nullptr;
    return Attach(Map->GetIda()->GetSession(cApplicSession), InfoDatabase(asc), asc);
}

IUsersInfoFilePtr TUsersInfoFile::Attach(const IidaSessionPtr& Session, const QString& Database,
                                         const IAscPtr& Asc)
{
    auto file = TIdaFile::Attach<TUsersInfoFile>(Session, Database, cUsersInfoTable, QString(),
                                                 UsersInfoFields(), UsersInfoIndices(), InfoOf(Asc),
                                                 UsersInfoOpenOptions());
    // Synchronize does nothing until this is set; a null Asc therefore gives a file that works
    // locally and notifies nobody.
    file->SetAsc(Asc);
    return file;
}

IUsersInfoFilePtr TUsersInfoFile::Open(bool ShowMsg)
{
    TIdaError error;
    const QString database = InfoDatabase(RegistryAsc());
    IUsersInfoFilePtr file = Open(cApplicSession, database, cUsersInfoTable, UsersInfoOpenOptions(), error);
    if (!file && ShowMsg)
        MessageOpenTableError(database, cUsersInfoTable, error);
    return file;
}

IUsersInfoFilePtr TUsersInfoFile::Open(const QString& SessionName, const QString& DatabaseName,
                                       const QString& TableName, TidaTableOpenOptions aOpenOptions,
                                       TIdaError& aError)
{
    // Set before the first return, so a caller that gets null from the interface check still has
    // an error to show; Open(bool) passes it on to its message.
    aError = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TUsersInfoFile.Open"), cmiIda))
        return nullptr;
    const IAscPtr asc = RegistryAsc();
    auto file = TIdaFile::Open<TUsersInfoFile>(Map->GetIda()->GetSession(SessionName), DatabaseName, TableName,
                                               QString(), UsersInfoFields(), UsersInfoIndices(), InfoOf(asc),
                                               aOpenOptions, aError);
    if (file)
        file->SetAsc(asc);
    return file;
}

// ---------------------------------------------------------------- records

void TUsersInfoFile::RecToRecord(const TUserInfoRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    // Fields are set by name on the caller's buffer; nothing reaches the table until RecordModify
    // or RecordAdd. Select and ActiveUser are left out because they are calculated, not part of
    // TUserInfoRec.
    auto set = [&](const char* Field, const QVariant& Value) { t.SetValue(Record, QLatin1String(Field), Value); };
    set("Kind", uint(Rec.Kind));
    set("ID", QVariant::fromValue(Rec.ID));
    set("Name", Rec.Name);
    set("Description", Rec.Description);
    set("Server", QVariant::fromValue(Rec.Server));
    set("Owner", QVariant::fromValue(Rec.Owner));
    set("AppName", Rec.AppName);
    set("CreateTime", Rec.CreateTime);
    set("UpdateTime", Rec.UpdateTime);
    set("DeleteTime", Rec.DeleteTime);
}

void TUsersInfoFile::RecordToRec(const void* Record, TUserInfoRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // The stored numbers are needed here: a name such as StoredProcedure puts in place of Server
    // would come out of toUInt() as 0.
    auto get = [&](const char* Field) { return t.GetTrueValue(Record, QLatin1String(Field)); };
    Rec = TUserInfoRec();
    Rec.Kind = TUserInfoKind(get("Kind").toUInt());
    Rec.ID = get("ID").toUInt();
    Rec.Name = get("Name").toString();
    Rec.Description = get("Description").toString();
    Rec.Server = get("Server").toUInt();
    Rec.Owner = get("Owner").toUInt();
    Rec.AppName = get("AppName").toString();
    Rec.CreateTime = get("CreateTime").toDouble();
    Rec.UpdateTime = get("UpdateTime").toDouble();
    Rec.DeleteTime = get("DeleteTime").toDouble();
}

// Leaves the ID index active and, when found, the record in Rec. The caller must already be inside
// Work() with FTable not null, as neither is checked here.
bool TUsersInfoFile::FindStored(TUserInfoKind Kind, uint32_t ID, void* Rec)
{
    FTable->SetActiveIndex(IndexID);
    return FTable->RecordFindF({uint(Kind), QVariant::fromValue(ID)}, Rec, false);
}

bool TUsersInfoFile::RecordRead(TUserInfoKind Kind, uint32_t ID, TUserInfoRec& Rec)
{
    // Cleared before anything can fail, so on false the caller holds a default record rather than
    // values from an earlier read.
    Rec = TUserInfoRec();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FindStored(Kind, ID, rec.Data()))
        return false;
    RecordToRec(rec.Data(), Rec);
    return true;
}

namespace {
// One counter for the whole program, shared by all TUsersInfoFile objects.
std::atomic<uint64_t> infoChanges{0};
} // namespace

// Meant for comparing two readings: a name cached at 5 is suspect once this returns 6. The count
// does not tell which record changed.
uint64_t TUsersInfoFile::ChangesMade() { return infoChanges.load(); }

bool TUsersInfoFile::RecordWrite(const TUserInfoRec& Rec)
{
    bool written = false;
    {
        const auto work = Work();
        if (!FTable)
            return false;
        TidaRecordBuffer rec(FTable);
        // The lookup decides between modifying and adding, so callers need not know whether the
        // record exists. Modifying reuses the buffer the lookup filled; adding starts from a
        // separate one, so nothing of the lookup gets into the new record.
        if (FindStored(Rec.Kind, Rec.ID, rec.Data())) {
            RecToRecord(Rec, rec.Data());
            written = FTable->RecordModify(rec.Data(), false);
        } else {
            TidaRecordBuffer added(FTable);
            RecToRecord(Rec, added.Data());
            written = FTable->RecordAdd(added.Data());
        }
    }
    // Moved before Synchronize, so code that runs during the notification already sees the new
    // count. An attempt the table refused is counted as well, which at worst makes a cached name
    // be fetched again; the early return without a table is not counted.
    ++infoChanges;
    // Runs after the Work() scope has ended. Added and modified records are both reported as
    // taModify.
    if (written)
        Synchronize(taModify, Rec.Kind, Rec.ID);
    return written;
}

bool TUsersInfoFile::RecordWrite(const void* Rec)
{
    TUserInfoRec r;
    {
        // The table is needed only to decode the raw record. The scope closes before the typed
        // overload is called, which enters Work() itself and does the counting and notifying.
        const auto work = Work();
        if (!FTable || !Rec)
            return false;
        RecordToRec(Rec, r);
    }
    return RecordWrite(r);
}

bool TUsersInfoFile::RecordDelete(TUserInfoKind Kind, uint32_t ID)
{
    bool deleted = false;
    {
        const auto work = Work();
        if (!FTable)
            return false;
        TidaRecordBuffer rec(FTable);
        // RecordDelete() takes no key and acts on the record FindStored has just located, so the
        // order matters; the && keeps it from running when nothing was found.
        deleted = FindStored(Kind, ID, rec.Data()) && FTable->RecordDelete();
    }
    ++infoChanges;
    if (deleted)
        Synchronize(taRemove, Kind, ID);
    return deleted;
}

bool TUsersInfoFile::RecordExists(TUserInfoKind Kind, uint32_t ID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    // Only seeks, so unlike RecordRead it needs no record buffer.
    return FTable->SeekF({uint(Kind), QVariant::fromValue(ID)}, true);
}

bool TUsersInfoFile::RecordsRead(TUserInfoRecArray& Recs)
{
    Recs.clear();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    // An empty table has no first record to read.
    if (FTable->GetRecordCount() == 0)
        return true;
    TidaRecordBuffer rec(FTable);
    for (bool more = FTable->First(); more; more = FTable->Next()) {
        if (!FTable->RecordRead(rec.Data(), false)) {
            // A failed read drops what was collected so far, so false never comes with a partial
            // list that could be taken for the whole table.
            Recs.clear();
            return false;
        }
        TUserInfoRec r;
        RecordToRec(rec.Data(), r);
        Recs.append(r);
    }
    return true;
}

// Returns nothing on purpose of its callers: by now the table has changed, and a server refusal
// leads to a message without altering their result.
void TUsersInfoFile::Synchronize(TSyncTableAction Action, TUserInfoKind Kind, uint32_t ID)
{
    if (!FAsc)
        return;
    QString error;
    if (!FAsc->SyncUserInfoUpdate(Action, Kind, ID, error))
        MessageError(QStringLiteral("<b>Synchronizace</b><br>") + error);
}

// ---------------------------------------------------------------- display

void TUsersInfoFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    // Value arrives holding the field's content and is replaced by what is to be shown; fields not
    // named below pass through unchanged.
    if (!FTable || !Rec)
        return;
    const ISysAdminMgrPtr sys = Map ? Map->GetSysAdmin() : nullptr;
    if (Same(FieldName, "Kind")) {
        const uint kind = Value.toUInt();
        // A kind beyond the name list keeps its number, which also guards the array access.
        if (kind < UserInfoKindNames.size())
            Value = UserInfoKindNames[kind];
    } else if (Same(FieldName, "Server")) {
        const uint32_t id = Value.toUInt();
        // Without the administration manager the name comes from UnknownUserInfo, so the column
        // still gets a text for the identifier.
        Value = sys ? sys->GetInfo(uikServer, id).Name : UnknownUserInfo(uikServer, id).Name;
    } else if (Same(FieldName, "Owner")) {
        const uint32_t id = Value.toUInt();
        Value = sys ? sys->GetInfo(uikOwner, id).Name : UnknownUserInfo(uikOwner, id).Name;
    } else if (Same(FieldName, "ActiveUser")) {
        // Calculated from the record's Kind and ID, not from the incoming Value. Testing sys first
        // protects the later calls. The final test matters when nobody is active: ActiveUser() is
        // then 0, and a user record with ID 0 would otherwise be marked.
        Value = sys && FTable->GetTrueValue(Rec, QStringLiteral("Kind")).toUInt() == uikUser &&
                FTable->GetTrueValue(Rec, IndexID).toUInt() == sys->ActiveUser() && sys->ActiveUser() != 0;
    }
}
