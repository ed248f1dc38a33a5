/*
 * Keeps reminders in three tables: the reminders themselves, each user's read state of them, and
 * the links from graphic objects to them, joined by the reminder's Id. A method typically takes a
 * work guard, checks that the table is there, activates the index its key is built for, and then
 * seeks or applies a range. Writes and deletions of states and links are also handed to the
 * archive. The reminder file reads the other two tables only to fill calculated columns. Deleting
 * a reminder here leaves its states and links, which have their own deletions by Id.
 */
#include "kernel/registers/ReminderFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <deque>
#include <limits>

namespace {

// The same index name can mean different keys: "Id" is the reminder's Id alone in the reminder
// table, but the object's four parts plus the Id in the link table. "Ident" is the Id alone in
// both the state and the link table.
const QString IndexId = QStringLiteral("Id");
const QString IndexUsr = QStringLiteral("Usr");
const QString IndexUS = QStringLiteral("US");
const QString IndexIdent = QStringLiteral("Ident");
// The upper bound of the Id ranges; together with a lower bound of 0 or 1 it takes in every Id
// that the key's leading parts allow.
constexpr uint32_t MaxId = std::numeric_limits<uint32_t>::max();
const QString Caller = QStringLiteral("TReminderFile.Open");

TidaField F(const char* Name, TidaFieldType Type, int Size, TidaFieldMode Mode, const char* Caption)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, uint16_t(Size), Mode,
                           QString::fromUtf8(Caption));
}

TidaTableInfo Info(int32_t RecordSize)
{
    return TWCERegisterFile::RegisterTableInfo(TVersion::Make(1, 0), RecordSize);
}

// Null before the map or its database manager exists; the callers test for it and fail quietly.
IidaManager* Ida()
{
    return Map && Map->GetIda() ? Map->GetIda().get() : nullptr;
}

QString DefaultSession()
{
    IidaManager* ida = Ida();
    return ida ? ida->GetDefaultSession() : QString();
}

IidaSessionPtr SessionOf(const QString& Name)
{
    IidaManager* ida = Ida();
    return ida ? ida->GetSession(Name.isEmpty() ? ida->GetDefaultSession() : Name) : nullptr;
}

// The common open of the state and link tables. It gives null both without a session and after a
// failed open, with the reason in Error.
template <class T>
std::shared_ptr<T> OpenTable(const QString& Session, const QString& Database, const QString& Table,
                             const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                             int32_t RecordSize, TidaTableOpenOptions Options, TIdaError& Error)
{
    // Set beforehand, so that the return without a session also leaves an error; TIdaFile::Open is
    // not reached then.
    Error = TIdaError(idaNotImplemented);
    const IidaSessionPtr session = SessionOf(Session);
    if (!session)
        return nullptr;
    return TIdaFile::Open<T>(session, Database, Table, Password, Fields, Indices, Info(RecordSize), Options, Error);
}

IArchiveMgrPtr Archive()
{
    return Map ? Map->GetArchive() : nullptr;
}

// One change of a user-state or link record for the archive (the caller
// holds the action).
void Report(const IidaTablePtr& Table, const void* OldRec, const void* NewRec)
{
    // A null OldRec stands for an added record and a null NewRec for a deleted one, as WriteOrAdd
    // and DeleteFound pass them. Without an archive the change is simply not reported.
    if (const IArchiveMgrPtr archive = Archive())
        archive->MemoryDb(Table, TGrfIdt(), OldRec, NewRec);
}

// The values follow the field order of the link table's index "Id". With the Id last, the keys for
// 0 and MaxId enclose all links of one object and none of another.
QVariantList IdtKey(const TGrfIdt& Idt, uint32_t Id)
{
    return {int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number, QVariant::fromValue(Id)};
}

// Modifies the record of Key in the active index, else adds it; reported.
bool WriteOrAdd(const IidaTablePtr& Table, const QVariantList& Key, const std::function<void(void*)>& Fill)
{
    // Holds the record as it was before the change, which the archive needs. The lookup also makes
    // the found record the current one, and RecordModify then works on it.
    TidaRecordBuffer old(Table);
    const bool exists = Table->RecordFindF(Key, old.Data(), true);
    TidaRecordBuffer rec(Table);
    // The new buffer is not a copy of the old record, so Fill has to set every stored field, the
    // key fields included.
    Fill(rec.Data());
    if (!(exists ? Table->RecordModify(rec.Data(), true) : Table->RecordAdd(rec.Data())))
        return false;
    Report(Table, exists ? old.Data() : nullptr, rec.Data());
    return true;
}

// Deletes the record of Key in the active index, which the caller has to set first. False also
// when there is no such record, so a second deletion of the same key fails.
bool DeleteFound(const IidaTablePtr& Table, const QVariantList& Key)
{
    TidaRecordBuffer old(Table);
    if (!Table->RecordFindF(Key, old.Data(), true))
        return false;
    // The old contents were read by the lookup above; after this step they exist only in the
    // buffer, from which the archive gets them.
    if (!Table->RecordDelete())
        return false;
    Report(Table, old.Data(), nullptr);
    return true;
}

// Hands each record of the table's current range to Each (in a buffer of
// the table) until Each returns false; true also for an empty range.
bool ForEachInRange(const IidaTablePtr& Table, bool WithBlobs, const std::function<bool(const void*)>& Each)
{
    if (Table->GetRecordCount() <= 0)
        return true;
    TidaRecordBuffer rec(Table);
    for (bool more = Table->First(); more; more = Table->Next()) {
        if (!Table->RecordRead(rec.Data(), WithBlobs))
            return false;
        // Stopping early is the caller's choice and still counts as success; only a failed read
        // gives false.
        if (!Each(rec.Data()))
            break;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- definitions

const TidaFields& ReminderFields()
{
    // The fmCalculated columns are not stored: StoredProcedure works out their values when asked.
    // A new fmData field has to be added to RecToRecord and RecordToRec as well, or its value is
    // lost between the record and the structure.
    static const TidaFields fields = MakeIdaFields({
        F("Id", idaWord32, 0, fmData, "Identifikátor"),
        F("Dat", idaDate, 0, fmData, "Datum připomenutí"),
        F("Content", idaAnsiString, 255, fmData, "Obsah připomínky"),
        F("Comment", idaAnsiText, 0, fmData, "Poznámka"),
        F("CreationTime", idaDateTime, 0, fmData, "Datum založení"),
        F("CreationUser", idaWord32, 0, fmData, "Založil"),
        F("UpdateTime", idaDateTime, 0, fmData, "Datum změny"),
        F("UpdateUser", idaWord32, 0, fmData, "Změnil"),
        F("Documents", idaInt32, 0, fmCalculated, "Připojené dokumenty"),
        F("ObjExist", idaBoolean, 0, fmCalculated, "Existence objektu"),
        F("Read", idaAnsiString, 255, fmCalculated, "Přečteno - uživatelé"),
        F("UnRead", idaAnsiString, 255, fmCalculated, "Nepřečteno - uživatelé"),
        F("AppName", idaAnsiString, 30, fmCalculated, "Aplikace"),
        F("Status", idaByte, 0, fmData, "Status"),
    });
    return fields;
}

const TidaIndices& ReminderIndices()
{
    // "DatD" and "DatA" order the same field and differ only in the last flag, which makes the
    // first one descending.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "Id", "Identifikátor", true, true, false, false),
        TidaIndex::Make("DatD", "Dat", "Datum připomenutí sestupně", false, false, false, true),
        TidaIndex::Make("DatA", "Dat", "Datum připomenutí vzestupně", false, false, false, false),
    });
    return indices;
}

const TWizardFields& ReminderWizards()
{
    static const TWizardFields wizards = [] {
        struct TColumn
        {
            const char* Name;
            TWizardDataType Type;
            TWizardVisible Visible;
            const char* LinkIndex;
            int Width;
            TAgregationType Agregation;
            int Position;
            bool ReadOnly;
            const char* Params;
        };
        const TColumn columns[] = {
            {"Id", wtUnchanged, wvNever, "", 0, agList, 0, true, ""},
            {"Dat", wtUnchanged, wvShow, "DatD", 0, agList, 0, false, ""},
            {"Content", wtUnchanged, wvShow, "", 0, agList, 0, false, ""},
            {"Comment", wtUnchanged, wvShow, "", 0, agList, 0, false, ""},
            {"CreationTime", wtCreationTime, wvHide, "", 0, agInterval, 0, false, ""},
            {"CreationUser", wtCreationUser, wvHide, "", 0, agCase, 0, false, ""},
            {"UpdateTime", wtUpdateTime, wvHide, "", 0, agInterval, 0, false, ""},
            {"UpdateUser", wtUpdateUser, wvHide, "", 0, agCase, 0, false, ""},
            {"Documents", wtDocuments, wvShow, "", 20, agSum, 1, true, ""},
            {"ObjExist", wtUnchanged, wvNever, "", 20, agList, 2, true, ""},
            {"Read", wtUnchanged, wvShow, "", 150, agList, 0, true, ""},
            {"UnRead", wtUnchanged, wvShow, "", 150, agList, 0, true, ""},
            {"AppName", wtUnchanged, wvShow, "", 100, agList, 0, true, ""},
            {"Status", wtItems, wvNever, "", 100, agList, 0, true, "\"0=Nepřečteno\",\"1=Přečteno\""},
        };
        TWizardFields out;
        // Params goes through UTF-8 because the Status items contain Czech letters; the column and
        // index names are plain ASCII, so Latin-1 is enough for them.
        for (const TColumn& c : columns)
            out.append(TWizardField::Make(QString::fromLatin1(c.Name), c.Type, QString::fromUtf8(c.Params),
                                          c.Visible, QString::fromLatin1(c.LinkIndex), false, QString(), c.Width,
                                          waDefault, c.Agregation, c.Position, c.ReadOnly, wfNone, false,
                                          QString()));
        return out;
    }();
    return wizards;
}

const TidaFields& UserReminderFields()
{
    // One record per user and reminder. Status tells whether that user has read it, so the same
    // reminder can be read for one user and unread for another.
    static const TidaFields fields = MakeIdaFields({
        F("User", idaWord32, 0, fmData, "Uživatel"),
        F("Id", idaWord32, 0, fmData, "Identifikátor"),
        F("Status", idaByte, 0, fmData, "Status"),
    });
    return fields;
}

const TidaIndices& UserReminderIndices()
{
    // Each index serves one way of asking: "Usr" finds a single state or all of a user's, "US" a
    // user's reminders of one status, and "Ident" all the users of one reminder.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexUsr, "User;Id", "Dle uživatele", true, true, false, false),
        TidaIndex::Make(IndexUS, "User;Status", "Dle uživatele a statusu", false, false, false, false),
        TidaIndex::Make(IndexIdent, "Id", "Identifikátor", false, false, false, false),
    });
    return indices;
}

const TidaFields& LinkReminderFields()
{
    // A link has no data besides its key: it either exists or it does not.
    static const TidaFields fields = MakeIdaFields({
        F("Kind", idaByte, 0, fmData, "Druh"),
        F("Level", idaWord16, 0, fmData, "Vrstva"),
        F("Specif", idaInt32, 0, fmData, "Specifikace"),
        F("Number", idaInt32, 0, fmData, "Číslo objektu"),
        F("Id", idaWord32, 0, fmData, "Identifikátor"),
    });
    return fields;
}

const TidaIndices& LinkReminderIndices()
{
    // "Id" answers which reminders an object has, "Ident" the reverse, which objects a reminder
    // hangs on.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexId, "Kind;Level;Specif;Number;Id", "Dle Idt", true, true, false, false),
        TidaIndex::Make(IndexIdent, "Id", "Identifikátor", false, false, false, false),
    });
    return indices;
}

TidaTableOpenOptions ReminderOpenOptions()
{
    return IdaTableChecks({ooCanCreate, ooCanRestructure});
}

TidaTableOpenOptions ReminderCopyOptions()
{
    return IdaTableChecks({ooInMemory, ooCanCreate, ooTemporary, ooTestApp});
}

// ---------------------------------------------------------------- routines

QString ReminderDatabaseName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return QString();
    // A database set for the reminder module itself takes precedence; otherwise the reminders lie
    // in the graphic files' database.
    const QString module = asc->GetAppModuleProxy(amREM);
    return module.isEmpty() ? asc->GetDbProxy(ltGrf) : module;
}

QString ReminderTodayLiteral()
{
    // Month and day are padded to two digits, as the SQL date literal needs: month 3 and day 5 end
    // in "-03-05".
    int y = 0, m = 0, d = 0;
    DecodeDate(Date(), y, m, d);
    return QStringLiteral("DATE '") + QDate(y, m, d).toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

uint32_t ReminderActiveUser()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // User 0 stands for no administration service; the counting queries then look for the states
    // of user 0.
    return admin ? admin->GetActiveUserRec().Common.UserID : 0;
}

namespace {

// Gives -1 when the count could not be found out, and 0 when the reminder table does not exist
// yet, so callers can tell a failure from having no reminders.
int CountReminders(const QString& Query)
{
    IidaManager* ida = Ida();
    if (!ida)
        return -1;
    const QString session = ida->GetDefaultSession();
    const QString database = ReminderDatabaseName();
    if (!ida->TableExists(session, database, ReminderTableName))
        return 0;
    const IidaQueryPtr query = ida->ExecQuery(session, database, QString(), Query, 60000);
    if (!query)
        return -1;
    return query->GetRecordCount();
}

// The bracket after WHERE is left open behind the user number, so whatever is appended must begin
// by closing it. For user 7 the text ends in "(Usr.User=7", and the callers go on with ") and
// (...". The join gives one row for each state record of the user whose reminder exists, so the
// number of rows is the number of reminders.
QString CountHead()
{
    return QStringLiteral("SELECT Id FROM \"Reminders\" as Rem JOIN \"Reminders_Usr\" as Usr USING(\"ID\") "
                          "WHERE (Usr.User=") +
           QString::number(ReminderActiveUser());
}

} // namespace

int CountTodayReminders()
{
    // The status is not asked, so reminders already read are counted too.
    return CountReminders(CountHead() + QStringLiteral(") and (Rem.Dat=") + ReminderTodayLiteral() + u')');
}

int CountUnreadReminders(bool aSince)
{
    // Both directions include today. With unread reminders for yesterday, today and tomorrow each
    // of the two counts is 2, so their sum would take today's twice.
    return CountReminders(CountHead() + QStringLiteral(") AND (Usr.Status=0") +
                          (aSince ? QStringLiteral(") and (Rem.Dat>=") : QStringLiteral(") and (Rem.Dat<=")) +
                          ReminderTodayLiteral() + u')');
}

// ---------------------------------------------------------------- reminders

IReminderFilePtr TReminderFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error,
                                     const QString& Password)
{
    IReminderFilePtr intf;
    Open(DatabaseName, TableName, intf, Error, ReminderOpenOptions(), Password);
    return intf;
}

bool TReminderFile::Open(const QString& DatabaseName, const QString& TableName, IReminderFilePtr& Intf,
                         TIdaError& Error, TidaTableOpenOptions Options, const QString& Password)
{
    // Cleared first, so that a failed open cannot leave the caller with the file of an earlier
    // one.
    Intf.reset();
    const auto file = OpenRegister<TReminderFile>(Caller, ReminderSession, DatabaseName, TableName, Password,
                                                  ReminderFields(), ReminderIndices(), Info(ReminderRecordSize),
                                                  Options, Error);
    if (!file)
        return false;
    // The file is usable without the document links: StoredProcedure tests the pointer and shows 0
    // documents when it is null.
    file->FDocFile = TDocumentLinkFile::Attach(ReminderSession, DatabaseName, ReminderDocTableName, QString());
    Intf = file;
    return true;
}

void TReminderFile::RecToRecord(const TReminderRec& R, void* Record) const
{
    FTable->SetValue(Record, QStringLiteral("Id"), QVariant::fromValue(R.Id));
    // Only the day goes into the field, without a time of day; the counting queries compare it
    // with a pure date literal.
    FTable->SetValue(Record, QStringLiteral("Dat"), DateOf(R.Date));
    FTable->SetValue(Record, QStringLiteral("Content"), R.Content);
    FTable->SetValue(Record, QStringLiteral("Comment"), R.Comment);
    FTable->SetValue(Record, QStringLiteral("CreationTime"), R.History.CreationTime);
    FTable->SetValue(Record, QStringLiteral("CreationUser"), QVariant::fromValue(R.History.CreationUser));
    FTable->SetValue(Record, QStringLiteral("UpdateTime"), R.History.UpdateTime);
    FTable->SetValue(Record, QStringLiteral("UpdateUser"), QVariant::fromValue(R.History.UpdateUser));
    FTable->SetValue(Record, QStringLiteral("Status"), int(R.Status));
}

void TReminderFile::RecordToRec(const void* Record, TReminderRec& R) const
{
    // An empty field converts to 0 or to an empty text, so such a record still fills the whole
    // structure.
    const auto v = [&](const char* Name) { return FTable->GetTrueValue(Record, QString::fromLatin1(Name)); };
    R.Id = v("Id").toUInt();
    R.Date = v("Dat").toDouble();
    R.Content = v("Content").toString();
    R.Comment = v("Comment").toString();
    R.History.CreationTime = v("CreationTime").toDouble();
    R.History.CreationUser = v("CreationUser").toUInt();
    R.History.UpdateTime = v("UpdateTime").toDouble();
    R.History.UpdateUser = v("UpdateUser").toUInt();
    R.Status = uint8_t(v("Status").toUInt());
}

// The caller must hold the work guard and have checked FTable. Besides filling Record, a hit makes
// the record current, which the RecordModify or RecordDelete that follows relies on.
bool TReminderFile::Find(uint32_t aId, void* Record)
{
    FTable->SetActiveIndex(IndexId);
    return FTable->RecordFindF({QVariant::fromValue(aId)}, Record, true);
}

bool TReminderFile::RecordRead(uint32_t aId, TReminderRec& aRec)
{
    // Emptied before anything can fail, so that after false the caller holds a default record and
    // not the previous one's values.
    aRec = TReminderRec();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!Find(aId, rec.Data()))
        return false;
    RecordToRec(rec.Data(), aRec);
    return true;
}

// Proposes the number after the highest Id in the table: with 1, 2 and 7 stored it gives 8, and
// the gaps are not filled. A return of 0 means failure, which is also what the addition wraps to
// when the highest Id is MaxId.
uint32_t TReminderFile::NextId()
{
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexId);
    if (!FTable->RangeApplyF({QVariant::fromValue(1u)}, {QVariant::fromValue(MaxId)}))
        return 0;
    TidaRecordBuffer rec(FTable);
    // With nothing stored there is no last record and the numbering starts at 1.
    if (!FTable->Last() || !FTable->RecordRead(rec.Data(), false))
        return 1;
    RecordToRec(rec.Data(), tmpRec);
    return tmpRec.Id + 1;
}

bool TReminderFile::AssignNewId(uint32_t& Id, QString& ErrorText)
{
    const uint32_t next = NextId();
    int32_t number = 0;
    // The table's own proposal is only an input here; the number that SyncNumber hands back
    // becomes the Id. On failure Id stays as it was and ErrorText goes to the caller.
    if (!SyncNumber(FTableName, int32_t(next), number, ErrorText))
        return false;
    Id = uint32_t(number);
    return true;
}

// Decides by the Id. A known one is modified, an unknown one other than 0 is added under that very
// Id, and 0 gets a new number first. The work guard is held throughout while NextId and _RecordAdd
// take their own, so the guards have to nest.
bool TReminderFile::RecordWrite(TReminderRec& aRec)
{
    FAssignError.clear();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer old(FTable);
    // The contents read into the buffer are not used further; the lookup is there to find out
    // whether the record exists and to make it current for the modification.
    if (aRec.Id != 0 && Find(aRec.Id, old.Data())) {
        TidaRecordBuffer rec(FTable);
        RecToRecord(aRec, rec.Data());
        return FTable->RecordModify(rec.Data(), true);
    }
    if (aRec.Id == 0) {
        uint32_t id = 0;
        // A number of 0 is refused as well, because 0 marks a reminder that has no Id yet.
        if (!AssignNewId(id, FAssignError) || id == 0)
            return false;
        // Passed back to the caller through aRec before the record is added, so the Id stays set
        // even if adding fails, and a repeated write uses it again.
        aRec.Id = id;
    }
    return _RecordAdd(aRec);
}

bool TReminderFile::RecordDelete(uint32_t aId)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    // Removes the reminder alone; the users' states and the object links go by RecordsDeleteForId
    // of their own files.
    return Find(aId, rec.Data()) && FTable->RecordDelete();
}

bool TReminderFile::_RecordAdd(const TReminderRec& aRec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // Set again because finding a new number or another method may have left the table on a
    // different index or range.
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    RecToRecord(aRec, rec.Data());
    return FTable->RecordAdd(rec.Data());
}

bool TReminderFile::_RecordModify(const TReminderRec& aRec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer old(FTable);
    // Unlike RecordWrite this never adds: an unknown Id is a failure.
    if (!Find(aRec.Id, old.Data()))
        return false;
    TidaRecordBuffer rec(FTable);
    RecToRecord(aRec, rec.Data());
    return FTable->RecordModify(rec.Data(), true);
}

bool TReminderFile::_RecordDelete(const TReminderRec& aRec)
{
    // Only the Id matters; the other fields of aRec are not compared with the stored record.
    return RecordDelete(aRec.Id);
}

bool TReminderFile::RecordExists(uint32_t aId)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    return FTable->SeekF({QVariant::fromValue(aId)}, true);
}

// Gives one record per asked Id in the same order, so the two lists can be walked side by side. If
// 4 is stored and 9 is not, the second record is a default one with just Id 9 set; the return
// value does not tell them apart.
bool TReminderFile::RecordsRead(const TReminderIds& aIds, TReminderRecs& aRecs)
{
    aRecs.clear();
    for (uint32_t id : aIds) {
        TReminderRec r;
        if (!RecordRead(id, r))
            r.Id = id;
        aRecs.append(r);
    }
    return true;
}

// Works out one calculated column of the given record into Value. The names are compared without
// regard to case. The first branches handle the columns that need the other tables or the user
// administration; the rest is decided by the column's wizard type.
void TReminderFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    if (!FTable)
        return;
    const auto is = [&](const char* Name) { return SameText(FieldName, QString::fromLatin1(Name)); };
    try {
        const uint32_t id = FTable->GetTrueValue(Rec, QStringLiteral("Id")).toUInt();
        if (is("ObjExist")) {
            // Stays false when the link table cannot be opened, the same as for a reminder without
            // links.
            Value = false;
            if (!FLinkTried) {
                // Marked before the attempt, so a failed open is not repeated for every record
                // shown. A link table that appears later is therefore not noticed by this object.
                FLinkTried = true;
                TIdaError error;
                QString database, table;
                FLinkReminderFile = TLinkReminderFile::OpenWork(error, database, table);
            }
            if (FLinkReminderFile)
                Value = FLinkReminderFile->ExistAnyObjectForId(id);
        } else if (is("AppName")) {
            const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
            // The application is that of the user who created the reminder, not of the one looking
            // at it.
            const uint32_t creator = FTable->GetTrueValue(Rec, QStringLiteral("CreationUser")).toUInt();
            Value = admin ? admin->GetInfo(uikUser, creator).AppName : QString();
        } else if (is("Read") || is("UnRead")) {
            Value = QString();
            // Opened on first use and kept. Unlike the link file above, a failed open is tried
            // again at the next value.
            if (!FUserReminderFile) {
                TIdaError error;
                FUserReminderFile = TUserReminderFile::Open(FDatabaseName, UserReminderTableName, error, QString());
            }
            TReminderIds users;
            if (FUserReminderFile &&
                FUserReminderFile->ReadUsersByStatus(id, is("Read") ? tsr_Read : tsr_UnRead, users)) {
                QStringList names;
                for (uint32_t user : users)
                    names << UserName(user);
                // Two users give "first; second"; without any the text stays empty.
                Value = names.join(QStringLiteral("; "));
            }
        } else {
            for (const TWizardField& column : FWizards) {
                if (!SameText(column.Name, FieldName))
                    continue;
                try {
                    if (column.DataType == wtDocuments)
                        Value = FDocFile ? FDocFile->CountDocs(ReminderDocIdt(id), AllDocumentTypes,
                                                               QStringLiteral("*"))
                                         : 0;
                    else
                        CompanyColumnValue(column, FieldName, Value);
                } catch (const std::exception&) {
                    // A failure in a single column is shown in its own cell and is not logged; it
                    // does not reach the outer handler.
                    Value = QStringLiteral("Error!");
                }
                break;
            }
        }
    } catch (const std::exception& e) {
        // An exception must not end the display of the table, so it is only logged; Value keeps
        // whatever it held at that moment.
        WriteLogLine(mtErr, QStringLiteral("TReminderFile.StoredProcedure: Chyba při konverzi položky ") + FieldName +
                                QStringLiteral(" v souboru ") + FTableName + QStringLiteral(" - ") +
                                QString::fromUtf8(e.what()));
    }
}

// ---------------------------------------------------------------- user states

IUserReminderFilePtr TUserReminderFile::Open(const QString& DatabaseName, const QString& TableName,
                                             TIdaError& Error, const QString& Password)
{
    // The empty session name makes SessionOf take the default session, whereas the reminder table
    // is opened in ReminderSession.
    return OpenTable<TUserReminderFile>(QString(), DatabaseName, TableName, Password, UserReminderFields(),
                                        UserReminderIndices(), UserReminderRecordSize, ReminderOpenOptions(), Error);
}

bool TUserReminderFile::ExistId(uint32_t aUser, uint32_t aId)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUsr);
    return FTable->SeekF({QVariant::fromValue(aUser), QVariant::fromValue(aId)}, true);
}

// Appends one field of every record in the range to Out. The caller sets the range and empties the
// list beforehand.
bool TUserReminderFile::ReadRange(const QString& Field, TReminderIds& Out)
{
    return ForEachInRange(FTable, false, [&](const void* Rec) {
        Out.append(FTable->GetTrueValue(Rec, Field).toUInt());
        return true;
    });
}

bool TUserReminderFile::RecordsRead(uint32_t aUser, TReminderIds& aIds)
{
    aIds.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUsr);
    // The first key part is fixed and the second runs from 0 to MaxId, so for user 7 the range
    // holds all of user 7's states and none of user 8's.
    return FTable->RangeApplyF({QVariant::fromValue(aUser), 0}, {QVariant::fromValue(aUser), QVariant::fromValue(MaxId)}) &&
           ReadRange(QStringLiteral("Id"), aIds);
}

bool TUserReminderFile::RecordsReadByStatus(uint32_t aUser, uint8_t aStatus, TReminderIds& aIds)
{
    aIds.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUS);
    // The same key at both ends leaves exactly the records with this user and this status.
    const QVariantList key{QVariant::fromValue(aUser), int(aStatus)};
    return FTable->RangeApplyF(key, key) && ReadRange(QStringLiteral("Id"), aIds);
}

bool TUserReminderFile::ReadUsersByStatus(uint32_t aId, uint8_t aStatus, TReminderIds& aUsers)
{
    aUsers.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIdent);
    if (!FTable->RangeApplyF({QVariant::fromValue(aId)}, {QVariant::fromValue(aId)}))
        return false;
    return ForEachInRange(FTable, false, [&](const void* Rec) {
        // The index orders by the reminder's Id alone, so the range holds its users of every
        // status and the status has to be tested record by record.
        if (FTable->GetTrueValue(Rec, QStringLiteral("Status")).toUInt() == aStatus)
            aUsers.append(FTable->GetTrueValue(Rec, QStringLiteral("User")).toUInt());
        return true;
    });
}

bool TUserReminderFile::WriteRec(const TUserReminderRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The key that follows is (User, Id) and fits only this index. Writing a pair that already
    // exists changes its Status and does not add a second record.
    FTable->SetActiveIndex(IndexUsr);
    return WriteOrAdd(FTable, {QVariant::fromValue(Rec.User), QVariant::fromValue(Rec.Id)}, [&](void* r) {
        FTable->SetValue(r, QStringLiteral("User"), QVariant::fromValue(Rec.User));
        FTable->SetValue(r, QStringLiteral("Id"), QVariant::fromValue(Rec.Id));
        FTable->SetValue(r, QStringLiteral("Status"), int(Rec.Status));
    });
}

bool TUserReminderFile::RecordsWrite(uint32_t aUser, const TReminderIds& aIds)
{
    bool result = false;
    // A state that already exists is set back to unread, so a reminder the user has read shows as
    // new again.
    for (uint32_t id : aIds)
        result = WriteRec({aUser, id, tsr_UnRead});
    return result;
}

bool TUserReminderFile::DeleteRec(const TUserReminderRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUsr);
    // The Status in Rec plays no part; the pair is deleted whether it was read or not.
    return DeleteFound(FTable, {QVariant::fromValue(Rec.User), QVariant::fromValue(Rec.Id)});
}

namespace {

// Reads the records of the table's current range, deletes them at once and
// reports them as one array; true also for an empty range.
bool DeleteWholeRange(const IidaTablePtr& Table)
{
    // A deque does not move its elements when it grows at the end, so the buffers stay where they
    // were created and need not be movable.
    std::deque<TidaRecordBuffer> stored;
    if (Table->GetRecordCount() > 0)
        for (bool more = Table->First(); more; more = Table->Next()) {
            stored.emplace_back(Table);
            // All records are read before the first deletion; a failed read therefore leaves the
            // table untouched.
            if (!Table->RecordRead(stored.back().Data(), true))
                return false;
        }
    if (stored.empty())
        return true;
    const IidaDatabasePtr db = Table->GetDatabase();
    // A transaction is started only if none is running. Inside a caller's transaction a failure is
    // just returned, and undoing the deletions is left to that caller.
    const bool own = db && !db->TransactionInProgress();
    if (own && !db->TransactionStart(false))
        return false;
    bool ok = true;
    // Each deletion shrinks the range, so the next record to delete is again the first one. With
    // three records the count goes 3, 2, 1, 0; stepping with Next would move on from a record that
    // is gone.
    while (ok && Table->GetRecordCount() > 0)
        ok = Table->First() && Table->RecordDelete();
    if (own) {
        if (!ok || !db->TransactionCommit()) {
            // A failed commit may already have ended the transaction, so the rollback is done only
            // while one is still open.
            if (db->TransactionInProgress())
                db->TransactionRollback();
            return false;
        }
    } else if (!ok) {
        return false;
    }
    // Comes after the commit, so that deletions which were rolled back never get into the archive.
    if (const IArchiveMgrPtr archive = Archive()) {
        QList<const void*> olds;
        for (TidaRecordBuffer& rec : stored)
            olds.append(rec.Data());
        // The pointers lead into the stored buffers, which must live until this call returns. The
        // empty list of new records marks the whole array as deletions.
        archive->MemoryDbArray(Table, TGrfIdt(), olds, {});
    }
    return true;
}

} // namespace

bool TUserReminderFile::RecordsDelete(uint32_t aUser)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexUsr);
    return FTable->RangeApplyF({QVariant::fromValue(aUser), 0}, {QVariant::fromValue(aUser), QVariant::fromValue(MaxId)}) &&
           DeleteWholeRange(FTable);
}

bool TUserReminderFile::RecordsDeleteForId(uint32_t aId)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    // Takes the states of all users of this reminder; RecordsDelete above goes the other way and
    // takes all reminders of one user.
    FTable->SetActiveIndex(IndexIdent);
    return FTable->RangeApplyF({QVariant::fromValue(aId)}, {QVariant::fromValue(aId)}) && DeleteWholeRange(FTable);
}

// ---------------------------------------------------------------- object links

ILinkReminderFilePtr TLinkReminderFile::Open(const QString& SessionName, const QString& DatabaseName,
                                             const QString& TableName, const QString& Password, TIdaError& Error)
{
    return OpenTable<TLinkReminderFile>(SessionName, DatabaseName, TableName, Password, LinkReminderFields(),
                                        LinkReminderIndices(), LinkReminderRecordSize, ReminderOpenOptions(), Error);
}

ILinkReminderFilePtr TLinkReminderFile::OpenWork(TIdaError& Error, QString& Database, QString& Table)
{
    // Covers the return below, where no open is attempted.
    Error = TIdaError(idaNotImplemented);
    const ILayerGRFPtr grf = GrfLayer();
    Database = grf ? grf->WorkDatabaseName() : QString();
    // Database and Table are filled even when the open is then refused, so the caller can still
    // name them in a message.
    Table = grf ? grf->WorkTableName() + LinkReminderSuffix : LinkReminderSuffix;
    // The layer's table name is tested and not Table, which is never empty because the suffix is
    // always in it.
    if (!grf || Database.isEmpty() || grf->WorkTableName().isEmpty())
        return nullptr;
    return Open(DefaultSession(), Database, Table, grf->WorkPassword(), Error);
}

bool TLinkReminderFile::ExistId(const TGrfIdt& aIdt, uint32_t aId)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    return FTable->SeekF(IdtKey(aIdt, aId), true);
}

bool TLinkReminderFile::ExistAnyObjectForId(uint32_t aId)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIdent);
    // Tells only that a link is stored; the object it names is not looked up. Counting the range
    // is enough, so no record is read.
    return FTable->RangeApplyF({QVariant::fromValue(aId)}, {QVariant::fromValue(aId)}) &&
           FTable->GetRecordCount() > 0;
}

bool TLinkReminderFile::RecordsRead(const TGrfIdt& aIdt, TReminderIds& aIds)
{
    aIds.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // Runs over the last key part alone, from Id 0 to MaxId under the same object; an object
    // without links gives an empty list and true.
    if (!FTable->RangeApplyF(IdtKey(aIdt, 0), IdtKey(aIdt, MaxId)))
        return false;
    return ForEachInRange(FTable, false, [&](const void* Rec) {
        aIds.append(FTable->GetTrueValue(Rec, QStringLiteral("Id")).toUInt());
        return true;
    });
}

bool TLinkReminderFile::WriteRec(const TLinkReminderRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // All the fields belong to the key, so writing an existing link again leaves the same record
    // and not a duplicate.
    return WriteOrAdd(FTable, IdtKey(Rec.Idt, Rec.Id), [&](void* r) {
        FTable->SetValue(r, QStringLiteral("Kind"), int(Rec.Idt.Kind));
        FTable->SetValue(r, QStringLiteral("Level"), int(Rec.Idt.Level));
        FTable->SetValue(r, QStringLiteral("Specif"), Rec.Idt.Specif);
        FTable->SetValue(r, QStringLiteral("Number"), Rec.Idt.Number);
        FTable->SetValue(r, QStringLiteral("Id"), QVariant::fromValue(Rec.Id));
    });
}

bool TLinkReminderFile::RecordsWrite(const TGrfIdt& aIdt, const TReminderIds& aIds)
{
    bool result = false;
    for (uint32_t id : aIds)
        result = WriteRec({aIdt, id});
    return result;
}

bool TLinkReminderFile::DeleteRec(const TLinkReminderRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    return DeleteFound(FTable, IdtKey(Rec.Idt, Rec.Id));
}

bool TLinkReminderFile::RecordsDelete(const TGrfIdt& aIdt)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    // Unlinks the object from all its reminders; the reminders and the users' states stay.
    return FTable->RangeApplyF(IdtKey(aIdt, 0), IdtKey(aIdt, MaxId)) && DeleteWholeRange(FTable);
}

bool TLinkReminderFile::RecordsDeleteForId(uint32_t aId)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIdent);
    return FTable->RangeApplyF({QVariant::fromValue(aId)}, {QVariant::fromValue(aId)}) && DeleteWholeRange(FTable);
}

// Adds the source's links to the destination. The source keeps its own, and links the destination
// already has remain.
bool TLinkReminderFile::CopyAllRecords(const TGrfIdt& aSrcIdt, const TGrfIdt& aDestIdt)
{
    TReminderIds ids;
    // The Ids are collected in full before the first write, since reading and writing go through
    // the same table and its one active index and range.
    if (!RecordsRead(aSrcIdt, ids))
        return false;
    // The empty list is settled here because RecordsWrite returns false for it, while a source
    // without links is no failure.
    return ids.isEmpty() || RecordsWrite(aDestIdt, ids);
}

// Only builds a list and writes nothing. The object's own Ids come first and new ones follow in
// their given order, each once: with 3 and 5 linked, the input 5, 8, 8 gives 3, 5, 8.
TReminderIds TLinkReminderFile::MergeRecordsToDA(const TGrfIdt& aIdt, const TReminderIds& aSrcIds)
{
    TReminderIds out;
    RecordsRead(aIdt, out);
    for (uint32_t id : aSrcIds)
        if (!out.contains(id))
            out.append(id);
    return out;
}

bool TLinkReminderFile::AnyRecord()
{
    // Asks about the table as a whole, not about one object or reminder.
    return RecordCount() > 0;
}

// Calls Each for every object linked to the reminder, while the work guard is still held. Each
// returns false to stop the walk, and the result is then still true; false means that the range or
// a read failed.
bool TLinkReminderFile::ReadObjectsForId(uint32_t Id, const std::function<bool(const TGrfIdt& Idt)>& Each)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIdent);
    if (!FTable->RangeApplyF({QVariant::fromValue(Id)}, {QVariant::fromValue(Id)}))
        return false;
    return ForEachInRange(FTable, false, [&](const void* Rec) {
        const auto v = [&](const char* Name) { return FTable->GetTrueValue(Rec, QString::fromLatin1(Name)); };
        // Kind and Level are narrowed back to the 8 and 16 bits they are stored with, so nothing
        // is cut off.
        return Each(TGrfIdt::Make(uint8_t(v("Kind").toUInt()), uint16_t(v("Level").toUInt()), v("Specif").toInt(),
                                  v("Number").toInt()));
    });
}
