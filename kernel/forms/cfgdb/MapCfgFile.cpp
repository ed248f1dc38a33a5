/*
 * Keeps the settings of each user in a database table, as a record found by user id that holds two
 * blobs and the creation and update stamps. Open checks the interfaces, opens a session and hands
 * back the file object. Read, Write, Delete and Exists first take the object returned by Work()
 * and hold it to the end of the call, then answer false when there is no table. Read and Write
 * accept a null storage, which leaves that blob out of the call.
 */
#include "kernel/forms/cfgdb/MapCfgFile.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStreams.h"


#include <vector>

namespace {

// These names serve the field definitions, the index and the record access alike, so a change here
// alters the table's definition too.
const QString FieldUserId = QStringLiteral("UserId");
const QString FieldCfgData = QStringLiteral("CfgData");
const QString FieldDynData = QStringLiteral("DynData");
const QString FieldCreationTime = QStringLiteral("CreationTime");
const QString FieldCreationUser = QStringLiteral("CreationUser");
const QString FieldUpdateTime = QStringLiteral("UpdateTime");
const QString FieldUpdateUser = QStringLiteral("UpdateUser");

// Loads a storage from a blob of the record, or empties it for an empty blob.
// A blob that is no stored form of a storage would load only in part, as if
// the user had chosen the missing settings: it loads as empty, with one
// error line, so that the user starts from the defaults.
void LoadStorage(TidaRecordBuffer& Rec, const QString& Field, const IMapCfgStoragePtr& Storage, uint32_t UserID)
{
    if (!Storage)
        return;
    const IStreamPtr stream = Rec.Get(Field).value<IStreamPtr>();
    if (!stream) {
        Storage->Clear();
        return;
    }
    // The check needs the whole content, so the blob is read out first and the storage then loads
    // from a new stream over the same bytes.
    const QByteArray bytes = IdaStreamContent(stream);
    if (!TCfgStorage::IsStoredForm(bytes)) {
        WriteLogLineFmt(mtErr, QStringLiteral("TMapCfgFile.Read: %s of user %d is damaged (%d bytes); read as empty"),
                        {Field, int64_t(UserID), int64_t(bytes.size())});
        Storage->Clear();
        return;
    }
    Storage->LoadFromStream(NewMemoryIStream(bytes));
}

} // namespace

const QString TMapCfgFile::TableName = QStringLiteral("Config");

const TidaFields& TMapCfgFile::Fields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FieldUserId, QString(), idaWord32, 0, fmData, QString()),
        TidaField::Make(FieldCfgData, QString(), idaBlob, 0, fmData, QString()),
        TidaField::Make(FieldDynData, QString(), idaBlob, 0, fmData, QString()),
        TidaField::Make(FieldCreationTime, QString(), idaDateTime, 0, fmData, QStringLiteral("Datum založení")),
        TidaField::Make(FieldCreationUser, QString(), idaWord32, 0, fmData, QStringLiteral("Založil")),
        TidaField::Make(FieldUpdateTime, QString(), idaDateTime, 0, fmData, QStringLiteral("Datum aktualizace")),
        TidaField::Make(FieldUpdateUser, QString(), idaWord32, 0, fmData, QStringLiteral("Aktualizoval")),
    });
    return fields;
}

const TidaIndices& TMapCfgFile::Indices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("User"), FieldUserId, QString(), true, true, false, false),
    });
    return indices;
}

void TMapCfgFile::Open(bool ShowMsg, IMapCfgFilePtr& File, bool CanCreate)
{
    // Cleared first, so that every early return or failure leaves the caller with an empty File
    // and not an older one.
    File.reset();
    if (!CheckMapInterfaces(QStringLiteral("TMapCfgFile.Open"), cmiIda | cmiAsc))
        return;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IAscPtr asc = Map->GetAsc();

    const TidaTableInfo info =
        TidaTableInfo::Make(TableType, TableVersion, TableRecordSize, asc->GetAppOwner(), asc->GetAppName());
    const QString database = asc->GetCfgDbName();

    // Filled by TIdaFile::Open when there is a session, otherwise from the manager's last error,
    // so that the message below can report either failure.
    TIdaError error;
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    if (session) {
        File = TIdaFile::Open<TMapCfgFile>(
            session, database, TableName, QString(), Fields(), Indices(), info,
            CanCreate ? IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestApp})
                      : IdaTableChecks({ooCanRestructure, ooTestApp}),
            error);
    } else {
        error = ida->GetLastError();
    }
    if (!File && ShowMsg)
        MessageOpenTableError(database, TableName, error);
}

bool TMapCfgFile::seekUser(uint32_t UserID)
{
    return FTable && FTable->SeekF({QVariant::fromValue(UserID)}, true);
}

// False means no table or no record, and the storages keep what they held. True comes back even
// when a blob was empty or damaged, because LoadStorage has then emptied that storage.
bool TMapCfgFile::Read(uint32_t UserID, const IMapCfgStoragePtr& CfgData, const IMapCfgStoragePtr& DynData)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({QVariant::fromValue(UserID)}, rec.Data(), true))
        return false;
    LoadStorage(rec, FieldCfgData, CfgData, UserID);
    LoadStorage(rec, FieldDynData, DynData, UserID);
    return true;
}

bool TMapCfgFile::Write(uint32_t UserID, const IMapCfgStoragePtr& CfgData, const IMapCfgStoragePtr& DynData)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    // RecordFind is handed no other key than this buffer, so the user id must be in it first.
    rec.Set(FieldUserId, QVariant::fromValue(UserID));
    // Read whole, so that a part not given keeps its stored content.
    const bool found = FTable->RecordFind(rec.Data(), true, 0);
    // For a user already stored, a call with only DynData leaves CfgData and the creation stamps
    // as RecordFind read them, and the record is written back whole.
    if (CfgData)
        rec.Set(FieldCfgData, QVariant::fromValue(CfgData->SaveToStream()));
    if (DynData)
        rec.Set(FieldDynData, QVariant::fromValue(DynData->SaveToStream()));

    // Unlike Open, this works without the interfaces: the local clock replaces the server time and
    // the stamped user is 0. The stamps name the active user, who may differ from the UserID whose
    // settings are written.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr;
    const TDateTime time = asc ? asc->ServerTime() : Now();
    const uint32_t user = sysAdmin ? sysAdmin->ActiveUser() : 0;
    if (!found) {
        rec.Set(FieldCreationTime, time);
        rec.Set(FieldCreationUser, QVariant::fromValue(user));
    }
    rec.Set(FieldUpdateTime, time);
    rec.Set(FieldUpdateUser, QVariant::fromValue(user));
    return found ? FTable->RecordModify(rec.Data(), true) : FTable->RecordAdd(rec.Data());
}

bool TMapCfgFile::Delete(uint32_t UserID)
{
    const auto work = Work();
    // The seek must come first, since RecordDelete takes no key and acts on the record found; a
    // user without a record gives false.
    return seekUser(UserID) && FTable->RecordDelete();
}

bool TMapCfgFile::Exists(uint32_t UserID)
{
    const auto work = Work();
    return seekUser(UserID);
}
