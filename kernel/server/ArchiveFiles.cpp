/*
 * Stores the change archive in two tables: one row per action, and the old and new records of each
 * action under the same GroupId. Both classes convert between structures and table rows, looking
 * fields up by name so that older tables lacking some fields still work. Methods that search
 * select the index they need first, and record access runs inside Work or WorkInRange, which the
 * helpers FindGroup, AddRecords, DeleteRange and ReadRange leave to their callers. Ranges over
 * GroupId and Id let the records of an action be read in batches, deleted together, or moved to
 * another action or table within transactions.
 */
#include "kernel/server/ArchiveFiles.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaValuesAdd.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <array>
#include <iterator>
#include <algorithm>
#include <limits>
#include <vector>

const QString cArchiveActTable = QStringLiteral("Archive_Act");
const QString cArchiveDbTable = QStringLiteral("Archive_Db");

const QStringList ArchiveStateTexts = {QString(), QStringLiteral("založit"), QStringLiteral("smazat"),
                                       QStringLiteral("upravit")};

namespace {

// These must match the names declared by Indices() below. "Id" exists in both tables with
// different keys: GroupId for actions, GroupId and Id for records.
const QString IndexId = QStringLiteral("Id");
const QString IndexOriginal = QStringLiteral("Original");
const QString IndexIdt = QStringLiteral("Idt");
// The upper end of the ranges over Id, which is a signed 32-bit field: from {7, 0} to {7, MaxId}
// covers the records of action 7 with an Id of 0 or more.
constexpr int32_t MaxId = std::numeric_limits<int32_t>::max();
// An action written into a table of the older layout, which cannot hold its
// lock, is named so while it is being recorded.
const QString UnfinishedAction = QStringLiteral("nedokončená akce");

// The replaceable source of numbers lives inside the function, so it is built at the first call.
// It is returned by reference because SetArchiveRandom assigns to it.
TArchiveRandom& Random()
{
    static TArchiveRandom random;
    return random;
}

// A source set by SetArchiveRandom has priority. Otherwise the result lies between 0 and MaxId -
// 1, so it also fits the signed field of the older layout; the 0 is sorted out by
// UniqueOriginalId.
uint32_t DrawOriginalId()
{
    if (const TArchiveRandom& r = Random())
        return r();
    return QRandomGenerator::system()->bounded(uint32_t(MaxId));
}

// A table name that starts with a less-than sign opens a temporary table in memory; any other name
// leaves the options as given.
TidaTableOpenOptions OpenOptions(const QString& TableName, TidaTableOpenOptions Options)
{
    if (TableName.startsWith(QLatin1Char('<')))
        Options += TidaTableOpenOptions{ooInMemory, ooTemporary};
    return Options;
}

// For the Open methods, which may restructure a table that differs. The ServerOpen methods leave
// out ooCanRestructure.
const TidaTableOpenOptions FullOpen{ooCanCreate,      ooCanRestructure, ooTestType,   ooTestVersion,
                                    ooTestRecordSize, ooTestFields,     ooTestIndices};

// The defaults keep the tables below short: an entry names just what differs from a plainly shown
// column, and Position stays 0 unless given.
TWizardField W(const char* Name, TWizardVisible Visible = wvShow, int Width = 0,
               TWizardDataType Type = wtUnchanged, const char* LinkIndex = "", TWizardAlignment Align = waDefault,
               TAgregationType Agregation = agList, int Position = 0)
{
    TWizardField f;
    f.Name = QString::fromLatin1(Name);
    f.Visible = Visible;
    f.Width = Width;
    f.DataType = Type;
    f.LinkIndex = QString::fromLatin1(LinkIndex);
    f.Alignment = Align;
    f.Agregation = Agregation;
    f.Position = Position;
    return f;
}

// Fields of a record looked up by name: an older table lacks some of them.
int Field(const IidaDataSource& T, const char* Name) { return T.FieldIndex(QString::fromLatin1(Name)); }

// A field the table lacks is skipped without an error, which is what lets one RecToRecord serve
// both layouts. A misspelled name would be skipped just as silently.
void Set(IidaDataSource& T, void* Rec, const char* Name, const QVariant& Value)
{
    const int f = Field(T, Name);
    if (f >= 0)
        T.SetValue(Rec, f, Value);
}

QVariant Get(IidaDataSource& T, const void* Rec, const char* Name)
{
    const int f = Field(T, Name);
    return f >= 0 ? T.GetTrueValue(Rec, f) : QVariant();
}

} // namespace

void SetArchiveRandom(TArchiveRandom R) { Random() = std::move(R); }

// The state follows from which sides exist: an old record alone means a deletion, a new one alone
// a creation, both an edit, and neither asNone.
TArchiveState ArchiveStateOf(bool HasOld, bool HasNew)
{
    if (HasOld && HasNew)
        return asEdit;
    if (HasOld)
        return asDelete;
    return HasNew ? asCreate : asNone;
}

// ---------------------------------------------------------------- actions

const TidaFields& TArchiveActFile::Fields()
{
    // Built once at the first call and then shared. RecToRecord and RecordToRec use these names as
    // plain texts, so a field renamed here has to be renamed there too.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("GroupId", "", idaInt32, 0, fmData, "Číslo akce"),
        TidaField::Make("OriginalServerId", "", idaWord32, 0, fmData, "Původní server"),
        TidaField::Make("OriginalId", "", idaWord32, 0, fmData, "Původní číslo akce"),
        TidaField::Make("DeviceId", "", idaUniString, 13, fmData, "Zařízení"),
        TidaField::Make("User", "", idaWord32, 0, fmData, "Uživatel"),
        TidaField::Make("Lock", "", idaDateTime, 0, fmData, "Zámek akce"),
        TidaField::Make("GrfTableName", "", idaUniString, 64, fmData, "Název grafického souboru"),
        TidaField::Make("GroupName", "", idaUniString, 64, fmData, "Název operace"),
        TidaField::Make("ObjectName", "", idaUniString, 64, fmData, "Název objektu"),
        TidaField::Make("Street", "", idaInt32, 0, fmData, "Ulice"),
        TidaField::Make("UpdateTime", "", idaDateTime, 0, fmData, "Datum a čas provedení"),
        TidaField::Make("RectY1", "", idaWord32, 0, fmData, "Mez Y1"),
        TidaField::Make("RectX1", "", idaWord32, 0, fmData, "Mez X1"),
        TidaField::Make("RectY2", "", idaWord32, 0, fmData, "Mez Y2"),
        TidaField::Make("RectX2", "", idaWord32, 0, fmData, "Mez X2"),
        TidaField::Make("GrfCount", "", idaInt32, 0, fmData, "Objektů změněno"),
        TidaField::Make("DbCount", "", idaInt32, 0, fmData, "Záznamů změneno"),
    });
    return f;
}

const TidaIndices& TArchiveActFile::Indices()
{
    // FreeGroupId depends on "Id" running from the highest GroupId down. "Original" starts with
    // the server and the number, so Find can use these two as a range without knowing the GroupId.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("Id", "GroupId", "Pořadí", true, true, false, true),
        TidaIndex::Make("Original", "OriginalServerId;OriginalId;GroupId", "Původ", false, true, false, false),
        TidaIndex::Make("GroupName", "GroupName;GroupId", "Název operace", false, true, false, false),
        TidaIndex::Make("RectY1", "RectY1", "Meze", false, false, false, false),
    });
    return i;
}

const TWizardFields& TArchiveActFile::Wizards()
{
    static const TWizardFields w = {
        W("GroupId", wvShow, 0, wtUnchanged, "Id"),
        W("OriginalServerId", wvHide, 120, wtUnchanged, "", waLeftJustify, agCase),
        W("OriginalId", wvHide, 0, wtUnchanged, "Original"),
        W("DeviceId", wvHide),
        W("User", wvShow, 120, wtCreationUser, "", waLeftJustify, agCase),
        W("Lock", wvShow, 20, wtUnchanged, "", waDefault, agList, 1),
        W("GrfTableName", wvHide, 0, wtUnchanged, "", waDefault, agCase),
        W("GroupName", wvShow, 150, wtUnchanged, "GroupName", waDefault, agCase),
        W("ObjectName"),
        W("Street", wvShow, 150, wtStreet, "", waLeftJustify, agCase),
        W("UpdateTime", wvShow, 140, wtCreationTime, "", waDefault, agInterval),
        W("RectY1", wvHide, 0, wtRectY1, "RectY1", waDefault, agMin),
        W("RectX1", wvHide, 0, wtRectX1, "", waDefault, agMin),
        W("RectY2", wvHide, 0, wtRectY2, "", waDefault, agMax),
        W("RectX2", wvHide, 0, wtRectX2, "", waDefault, agMax),
        W("GrfCount", wvHide, 0, wtUnchanged, "", waDefault, agSum),
        W("DbCount", wvHide, 0, wtUnchanged, "", waDefault, agSum),
    };
    return w;
}

TidaTableInfo TArchiveActFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftArchiveAct, TVersion::Make(2, 5), 76, Owner, AppName);
}

IArchiveActFilePtr TArchiveActFile::Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                         const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                         bool ErrorMsg)
{
    TIdaError error;
    std::shared_ptr<TArchiveActFile> file =
        TIdaFile::Open<TArchiveActFile>(Session, DatabaseName, TableName, QString(), Fields(), Indices(),
                                        TableInfo(AppOwner, AppName), OpenOptions(TableName, FullOpen), error);
    // The caller gets null in either case; ErrorMsg only decides whether the user is told as well.
    if (!file && ErrorMsg)
        MessageOpenError(QStringLiteral("archiv změn - akce"), DatabaseName, TableName, error);
    return file;
}

// Opens the table without ever restructuring it. The first attempt creates or checks the current
// layout; the second passes empty field and index lists and tests only the type, so that an older
// table gets through. Versions 2.4 and 2.5 are then accepted, an older one is refused as outdated
// data and a newer one as an outdated program.
IArchiveActFilePtr TArchiveActFile::ServerOpen(const IidaSessionPtr& Session, const QString& DatabaseName,
                                               const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                               TIdaError& Error)
{
    const TidaTableInfo info = TableInfo(AppOwner, AppName);
    std::shared_ptr<TArchiveActFile> file = TIdaFile::Open<TArchiveActFile>(
        Session, DatabaseName, TableName, QString(), Fields(), Indices(), info,
        OpenOptions(TableName, {ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                                ooTestIndices}),
        Error);
    // An older table does not pass the tests: taken as it is, when it is of
    // the kind, and then judged by its version.
    if (!file)
        file = TIdaFile::Open<TArchiveActFile>(Session, DatabaseName, TableName, QString(), TidaFields(),
                                               TidaIndices(), info, OpenOptions(TableName, {ooTestType}), Error);
    if (!file)
        return nullptr;
    const TVersion version = file->GetTableInfo().Version;
    if (version.ToWord() < TVersion::Make(2, 4).ToWord()) {
        Error = TIdaError(idaTblTestVersionDataFailed);
        return nullptr;
    }
    if (version.ToWord() > TVersion::Make(2, 5).ToWord()) {
        Error = TIdaError(idaTblTestVersionProgramFailed);
        return nullptr;
    }
    // The first attempt may have left its failure here although the second one succeeded, so the
    // caller is given a clean result with the file.
    Error = TIdaError();
    return file;
}

bool TArchiveActFile::OlderLayout() const
{
    // The table's own fields tell: the older layout has no lock.
    return FTable && FTable->FieldIndex(QStringLiteral("Lock")) < 0;
}

void TArchiveActFile::RecToRecord(const TArchiveActRec& Rec, void* Record) const
{
    // The record is filled for the layout the table really has, not the one Fields() describes;
    // OlderLayout is asked once for all the differences below.
    IidaDataSource& t = *FTable;
    const bool older = OlderLayout();
    Set(t, Record, "GroupId", Rec.GroupId);
    Set(t, Record, "OriginalServerId", QVariant::fromValue(Rec.OriginalServerId));
    // The older layout keeps the number signed.
    Set(t, Record, "OriginalId",
        older ? QVariant::fromValue(int32_t(Rec.OriginalId)) : QVariant::fromValue(Rec.OriginalId));
    Set(t, Record, "User", QVariant::fromValue(Rec.User));
    Set(t, Record, "GrfTableName", Rec.GrfTableName);
    // In the older layout the name stands in for the missing lock: while Rec.Lock is set the row
    // carries the placeholder, and a later Write with Lock 0 puts the real name in.
    Set(t, Record, "GroupName", older && Rec.Lock > 0 ? UnfinishedAction : Rec.GroupName);
    Set(t, Record, "ObjectName", Rec.ObjectName);
    Set(t, Record, "Street", Rec.Street);
    Set(t, Record, "UpdateTime", Rec.UpdateTime);
    Set(t, Record, "RectY1", QVariant::fromValue(Rec.Rect.P1.Y));
    Set(t, Record, "RectX1", QVariant::fromValue(Rec.Rect.P1.X));
    Set(t, Record, "RectY2", QVariant::fromValue(Rec.Rect.P2.Y));
    Set(t, Record, "RectX2", QVariant::fromValue(Rec.Rect.P2.X));
    Set(t, Record, "GrfCount", Rec.GrfCount);
    Set(t, Record, "DbCount", Rec.DbCount);
    // The older layout is written without its device and its lock.
    if (!older) {
        Set(t, Record, "DeviceId", Rec.DeviceId);
        Set(t, Record, "Lock", Rec.Lock);
    }
}

TArchiveActRec TArchiveActFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TArchiveActRec r;
    r.GroupId = Get(t, Record, "GroupId").toInt();
    r.OriginalServerId = Get(t, Record, "OriginalServerId").toUInt();
    // Goes through a 64-bit value because the older layout returns the number signed: 3000000000
    // is stored there as -1294967296, and the cast to unsigned restores 3000000000.
    r.OriginalId = uint32_t(Get(t, Record, "OriginalId").toLongLong());
    r.User = Get(t, Record, "User").toUInt();
    r.GrfTableName = Get(t, Record, "GrfTableName").toString();
    r.GroupName = Get(t, Record, "GroupName").toString();
    r.ObjectName = Get(t, Record, "ObjectName").toString();
    r.Street = Get(t, Record, "Street").toInt();
    r.UpdateTime = Get(t, Record, "UpdateTime").toDouble();
    r.Rect.P1.Y = Get(t, Record, "RectY1").toUInt();
    r.Rect.P1.X = Get(t, Record, "RectX1").toUInt();
    r.Rect.P2.Y = Get(t, Record, "RectY2").toUInt();
    r.Rect.P2.X = Get(t, Record, "RectX2").toUInt();
    r.GrfCount = Get(t, Record, "GrfCount").toInt();
    r.DbCount = Get(t, Record, "DbCount").toInt();
    // Empty in the older layout.
    r.DeviceId = Get(t, Record, "DeviceId").toString();
    r.Lock = Get(t, Record, "Lock").toDouble();
    return r;
}

// Besides filling Record, a successful search leaves the table on the row found. Write and Delete
// rely on that, since RecordModify and RecordDelete are given no key.
bool TArchiveActFile::FindGroup(int32_t GroupId, void* Record)
{
    FTable->SetActiveIndex(IndexId);
    FTable->RecordNull(Record);
    return FTable->RecordFindF({GroupId}, Record, false);
}

// Adds the action or replaces the one with the same GroupId, so writing it twice leaves one row.
// The new record has its own buffer because the search fills the other with the row already
// stored.
bool TArchiveActFile::Write(const TArchiveActRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer old(FTable);
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    if (FindGroup(Rec.GroupId, old.Data()))
        return FTable->RecordModify(rec.Data(), false);
    return FTable->RecordAdd(rec.Data());
}

bool TArchiveActFile::Delete(int32_t GroupId)
{
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer old(FTable);
    return FindGroup(GroupId, old.Data()) && FTable->RecordDelete();
}

// Rec is reset before the search, so after a false it holds defaults and nothing of an earlier
// action.
bool TArchiveActFile::Read(int32_t GroupId, TArchiveActRec& Rec)
{
    Rec = TArchiveActRec();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FindGroup(GroupId, rec.Data()))
        return false;
    Rec = RecordToRec(rec.Data());
    return true;
}

// Looks an action up by where it came from. The key gives only the first two fields of the index,
// so the range can hold several actions; the first in index order is returned.
bool TArchiveActFile::Find(uint32_t OriginalServerId, uint32_t OriginalId, TArchiveActRec& Rec)
{
    Rec = TArchiveActRec();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexOriginal);
    // The key must have the form in which RecToRecord stored the number, so for the older layout
    // it is made signed here as well.
    const QVariantList key = {QVariant::fromValue(OriginalServerId),
                              OlderLayout() ? QVariant::fromValue(int32_t(OriginalId))
                                            : QVariant::fromValue(OriginalId)};
    if (!FTable->RangeApplyF(key, key) || !FTable->First())
        return false;
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordRead(rec.Data(), false))
        return false;
    Rec = RecordToRec(rec.Data());
    return true;
}

// Joins each record with the name, user, time and origin of its action. The result has the same
// length and order as Recs: a record whose action cannot be read is kept, with those fields at
// their defaults. The action is read anew for each record, even when neighbours share it.
TArchiveDbHistoryRecs TArchiveActFile::DbHistory(const TArchiveDbRecs& Recs)
{
    TArchiveDbHistoryRecs history;
    history.reserve(Recs.size());
    const auto work = Work();
    for (const TArchiveDbRec& r : Recs) {
        TArchiveDbHistoryRec h;
        h.GroupId = uint32_t(r.GroupId);
        h.Id = r.Id;
        h.State = r.State;
        h.OldRec = r.OldRec;
        h.NewRec = r.NewRec;
        TArchiveActRec act;
        if (Read(r.GroupId, act)) {
            h.GroupName = act.GroupName;
            h.User = act.User;
            h.UpdateTime = act.UpdateTime;
            h.OriginalServerId = act.OriginalServerId;
            h.OriginalId = int32_t(act.OriginalId);
        }
        history.append(h);
    }
    return history;
}

// Gives the highest number plus one, for example 42 when the highest is 41, and 1 for an empty
// table. Gaps left by deleted actions are not filled. 0 means that the table could not be read.
// The number is not reserved: until a row is written, another call returns the same one.
int32_t TArchiveActFile::FreeGroupId()
{
    const auto work = Work();
    if (!FTable)
        return 0;
    // The primary index runs downward: its first row is the highest number.
    FTable->SetActiveIndex(IndexId);
    if (FTable->GetRecordCount() == 0)
        return 1;
    TidaRecordBuffer rec(FTable);
    if (!FTable->First() || !FTable->RecordRead(rec.Data(), false))
        return 0;
    return Get(*FTable, rec.Data(), "GroupId").toInt() + 1;
}

uint32_t TArchiveActFile::UniqueOriginalId(uint32_t OriginalServer)
{
    const auto work = Work();
    if (!FTable)
        return 0;
    // Draws until a number is neither 0, which is the failure result, nor found for this server. A
    // source set by SetArchiveRandom must therefore reach a free number at some point, or the loop
    // does not end. The number counts as used only once an action with it is written.
    for (;;) {
        const uint32_t n = DrawOriginalId();
        TArchiveActRec used;
        if (n != 0 && !Find(OriginalServer, n, used))
            return n;
    }
}

// ---------------------------------------------------------------- records

const TidaFields& TArchiveDbFile::Fields()
{
    // The fields marked fmCalculated are not stored, so no code here sets them. The stored ones
    // are repeated in cDbRecFields in the same order; a change to one list needs the other, and
    // RecRow, changed as well.
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("GroupId", "", idaInt32, 0, fmData, "Číslo skupiny"),
        TidaField::Make("Act_User", "", idaAnsiText, 0, fmCalculated, "Uživatel"),
        TidaField::Make("Act_GroupName", "", idaAnsiText, 0, fmCalculated, "Název operace"),
        TidaField::Make("Act_UpdateTime", "", idaDateTime, 0, fmCalculated, "Datum a čas provedení"),
        TidaField::Make("Id", "", idaInt32, 0, fmData, "Pořadí"),
        TidaField::Make("TableName", "", idaAnsiString, 64, fmData, "Tabulka"),
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh objektu"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva objektu"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace objektu"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo objektu"),
        TidaField::Make("ObjectName", "", idaAnsiText, 0, fmCalculated, "Jméno objektu"),
        TidaField::Make("GrfObject", "", idaBoolean, 0, fmData, "Grafický objekt"),
        TidaField::Make("State", "", idaByte, 0, fmData, "Stav záznamu"),
        TidaField::Make("OldRec", "", idaAnsiText, 0, fmData, "Starý záznam"),
        TidaField::Make("NewRec", "", idaAnsiText, 0, fmData, "Nový záznam"),
    });
    return f;
}

const TidaIndices& TArchiveDbFile::Indices()
{
    // "Id" leads with GroupId, so the records of one action lie together and in the order of Id,
    // which the batch reading needs. "Idt" finds an object's records across all actions and is not
    // unique, as an object can change many times.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("Id", "GroupId;Id", "Pořadí", true, true, false, false),
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Pořadí", false, false, false, false),
    });
    return i;
}

const TWizardFields& TArchiveDbFile::Wizards()
{
    static const TWizardFields w = {
        W("GroupId"),
        W("Act_User", wvShow, 120),
        W("Act_GroupName", wvShow, 200),
        W("Act_UpdateTime"),
        W("Id", wvShow, 0, wtUnchanged, "Id"),
        W("TableName"),
        W("Kind", wvHide, 0, wtGrfKind, "", waLeftJustify, agCase),
        W("Level", wvHide, 0, wtGrfLevel, "", waDefault, agCase),
        W("Specif", wvHide, 0, wtGrfSpecif),
        W("Number", wvHide, 0, wtGrfNumber),
        W("ObjectName", wvShow, 250),
        W("GrfObject", wvShow, 20, wtUnchanged, "", waDefault, agList, 2),
        W("State", wvShow, 20, wtUnchanged, "", waDefault, agList, 3),
        W("OldRec", wvNever),
        W("NewRec", wvNever),
    };
    return w;
}

TidaTableInfo TArchiveDbFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftArchiveDb, TVersion::Make(2, 1), 33, Owner, AppName);
}

IArchiveDbFilePtr TArchiveDbFile::Open(const IidaSessionPtr& Session, const QString& DatabaseName,
                                       const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                       bool ErrorMsg)
{
    // The error stays local: the caller learns of a failure from the null result and, if ErrorMsg
    // is set, the user from the message.
    TIdaError error;
    std::shared_ptr<TArchiveDbFile> file =
        TIdaFile::Open<TArchiveDbFile>(Session, DatabaseName, TableName, QString(), Fields(), Indices(),
                                       TableInfo(AppOwner, AppName), OpenOptions(TableName, FullOpen), error);
    if (!file && ErrorMsg)
        MessageOpenError(QStringLiteral("archiv změn - záznamy"), DatabaseName, TableName, error);
    return file;
}

IArchiveDbFilePtr TArchiveDbFile::ServerOpen(const IidaSessionPtr& Session, const QString& DatabaseName,
                                             const QString& TableName, const QString& AppName, uint32_t AppOwner,
                                             TIdaError& Error)
{
    // Unlike the actions, the records get a single attempt, with neither the version nor the
    // indices tested.
    return TIdaFile::Open<TArchiveDbFile>(
        Session, DatabaseName, TableName, QString(), Fields(), Indices(), TableInfo(AppOwner, AppName),
        OpenOptions(TableName, {ooCanCreate, ooTestType, ooTestRecordSize, ooTestFields}), Error);
}

namespace {
// The fields of an archive row that RecToRecord sets, in its order.
constexpr std::array<const char*, 11> cDbRecFields = {"GroupId", "Id",        "TableName", "Kind",   "Level", "Specif",
                                                      "Number",  "GrfObject", "State",     "OldRec", "NewRec"};
} // namespace

namespace {
// An archive row's values in the order of cDbRecFields, by their kind, as
// IdaRecordsAddRows takes them.
TidaAddValue Image(const QString& Text, const QByteArray& Xml)
{
    // The bytes take precedence when both forms are given. RecordToRec fills only the texts, so
    // records that were read from a table and are written again go in as text.
    return Xml.isEmpty() ? TidaAddValue::Text(Text) : TidaAddValue::AnsiBytes(Xml);
}

TidaAddRow RecRow(const TArchiveDbRec& Rec)
{
    using V = TidaAddValue;
    // The position is the only link between a value and its field: RecToRecord pairs values[i]
    // with Fields[i]. Swapping two entries here without swapping them in cDbRecFields would write
    // them into each other's fields.
    return {V::Int(Rec.GroupId),     V::Int(Rec.Id),        V::Text(Rec.TableName), V::Int(Rec.Idt.Kind),
            V::Int(Rec.Idt.Level),   V::Int(Rec.Idt.Specif), V::Int(Rec.Idt.Number), V::Of(Rec.GrfObject),
            V::Int(Rec.State),       Image(Rec.OldRec, Rec.OldXml), Image(Rec.NewRec, Rec.NewXml)};
}

// Whether the table's stored fields are those of cDbRecFields, in order.
bool StoredFieldsAre(IidaTable& Table, const std::array<int, 11>& Fields)
{
    // With the fields as TArchiveDbFile::Fields() lists them, the calculated ones take up
    // positions 1 to 3 and 10, so the stored ones must be found at 0, 4 to 9 and 11 to 14.
    const TidaFieldsInfo& info = Table.GetFieldsInfo();
    size_t k = 0;
    for (qsizetype i = 0; i < info.size(); ++i) {
        if (info[i].Def.Mode != fmData)
            continue;
        // Refuses a stored field that is unknown or out of order. A field the table lacks was
        // looked up as a negative number and matches no position, so it fails here or in the final
        // count.
        if (k >= Fields.size() || Fields[k] != int(i))
            return false;
        ++k;
    }
    return k == Fields.size();
}
} // namespace

void TArchiveDbFile::RecToRecord(const TArchiveDbRec& Rec, void* Record, const TDbRecFields& Fields) const
{
    // Used for tables of another layout: the values are made in full, and those without a field in
    // this table are left out.
    const TidaAddRow values = RecRow(Rec);
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i] >= 0)
            FTable->SetValue(Record, Fields[i], values[i].ToVariant());
}

TArchiveDbRec TArchiveDbFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TArchiveDbRec r;
    r.GroupId = Get(t, Record, "GroupId").toInt();
    r.Id = Get(t, Record, "Id").toInt();
    r.TableName = Get(t, Record, "TableName").toString();
    r.Idt = TGrfIdt::Make(uint8_t(Get(t, Record, "Kind").toUInt()), uint16_t(Get(t, Record, "Level").toUInt()),
                          Get(t, Record, "Specif").toInt(), Get(t, Record, "Number").toInt());
    r.GrfObject = Get(t, Record, "GrfObject").toBool();
    const uint state = Get(t, Record, "State").toUInt();
    // A stored number above asEdit is not a known state and is read as asNone instead of being
    // cast to a value outside the enumeration.
    r.State = state <= asEdit ? TArchiveState(state) : asNone;
    r.OldRec = Get(t, Record, "OldRec").toString();
    r.NewRec = Get(t, Record, "NewRec").toString();
    return r;
}

// The caller must hold Work(). Count may be larger than the list and is then cut to its size;
// nothing to add counts as success. The rows are handed over in a single call, either as bare
// values or as one block of record buffers.
bool TArchiveDbFile::AddRecords(const TArchiveDbRecs& Recs, int Count)
{
    if (!FTable)
        return false;
    Count = std::min(Count, int(Recs.size()));
    if (Count <= 0)
        return true;
    // The fields are looked up by name once for all the rows: an older
    // table lacks some of them.
    TDbRecFields fields;
    for (size_t f = 0; f < fields.size(); ++f)
        fields[f] = Field(*FTable, cDbRecFields[f]);
    // A table of this layout takes the rows as their values, without a
    // record buffer between (two copies of each text fewer), and its numbers
    // and texts without a variant around each.
    if (StoredFieldsAre(*FTable, fields)) {
        std::vector<TidaAddRow> rows(static_cast<size_t>(Count));
        for (int i = 0; i < Count; ++i)
            rows[size_t(i)] = RecRow(Recs[i]);
        return IdaRecordsAddRows(*FTable, rows);
    }
    const size_t size = size_t(FTable->GetRecordSize());
    // The records lie one after another, zeroed, as RecordsAdd expects them: with a record size of
    // 40, row 3 starts at byte 120.
    std::vector<char> buffer(size * size_t(Count), 0);
    // Nulls every row on each way out, including a failed add. Being declared after the buffer,
    // the guard runs before the buffer's memory is freed.
    const auto release = qScopeGuard([&] {
        for (int i = 0; i < Count; ++i)
            FTable->RecordNull(buffer.data() + size * size_t(i));
    });
    for (int i = 0; i < Count; ++i)
        RecToRecord(Recs[i], buffer.data() + size * size_t(i), fields);
    return FTable->RecordsAdd(buffer.data(), Count);
}

bool TArchiveDbFile::RecordsAdd(const TArchiveDbRecs& Recs, int Count)
{
    if (Count <= 0)
        return true;
    const auto work = Work();
    return AddRecords(Recs, Count);
}

// Removes the action's records from FromId on, that one included. The caller must hold Work() and
// have checked the table.
bool TArchiveDbFile::DeleteRange(int32_t GroupId, int32_t FromId)
{
    // The table's clear keeps to the range: the whole range in one go.
    FTable->SetActiveIndex(IndexId);
    // The order matters: Clear is reached only once the range is in place, because without one it
    // would not be confined to this action. The range is then lifted whatever the outcome, so
    // later searches see the whole table again.
    const bool ok = FTable->RangeApplyF({GroupId, FromId}, {GroupId, MaxId}) && FTable->Clear();
    FTable->RangeClear();
    return ok;
}

bool TArchiveDbFile::Delete(int32_t GroupId, int32_t FromId)
{
    const auto work = Work();
    return FTable && DeleteRange(GroupId, FromId);
}

// Appends up to MaxCount records from FromId on, in the order of Id. The limit applies to the size
// of Recs, so the list should come in empty. No matching record gives true with nothing added,
// which the callers take as the end; false is kept for a failure. The caller must hold Work().
bool TArchiveDbFile::ReadRange(int32_t GroupId, int32_t FromId, int MaxCount, TArchiveDbRecs& Recs)
{
    FTable->SetActiveIndex(IndexId);
    // Set up before the range is applied, so that the range is also lifted after a failed apply or
    // read.
    const auto range = qScopeGuard([&] { FTable->RangeClear(); });
    if (!FTable->RangeApplyF({GroupId, FromId}, {GroupId, MaxId}))
        return false;
    TidaRecordBuffer rec(FTable);
    for (bool more = FTable->First(); more && int(Recs.size()) < MaxCount; more = FTable->Next()) {
        FTable->RecordNull(rec.Data());
        if (!FTable->RecordRead(rec.Data(), true))
            return false;
        Recs.append(RecordToRec(rec.Data()));
    }
    return true;
}

// Collects the records of the given objects in one table, over all actions. The result follows the
// order of Idts, and an object listed twice is reported twice. The index covers only the object's
// identity, so the table name is compared row by row. An object whose range cannot be applied adds
// nothing.
TArchiveDbRecs TArchiveDbFile::DbHistory(const TGrfIdts& Idts, const QString& TableName)
{
    TArchiveDbRecs recs;
    const auto work = WorkInRange();
    if (!FTable)
        return recs;
    FTable->SetActiveIndex(IndexIdt);
    TidaRecordBuffer rec(FTable);
    for (const TGrfIdt& idt : Idts) {
        const QVariantList key = {uint(idt.Kind), uint(idt.Level), idt.Specif, idt.Number};
        if (!FTable->RangeApplyF(key, key))
            continue;
        // The name is compared whole, as a value: no character of it is a
        // pattern, and a quote in it is just a quote.
        for (bool more = FTable->First(); more; more = FTable->Next()) {
            FTable->RecordNull(rec.Data());
            if (!FTable->RecordRead(rec.Data(), true))
                break;
            if (SameText(Get(*FTable, rec.Data(), "TableName").toString(), TableName))
                recs.append(RecordToRec(rec.Data()));
        }
        FTable->RangeClear();
    }
    return recs;
}

// Passes the records of one action to ReadProc one at a time, in the given direction. It stays
// within a single range for the whole reading, unlike the batch form below.
TReadResult TArchiveDbFile::ReadActionRecs(TProgressMode Progress, const QString& ProgressCaption, int32_t GroupId,
                                           TidaTableReadingDirection Direction, const TDbRecProc& ReadProc)
{
    const auto work = WorkInRange();
    if (!FTable)
        return lrError;
    FTable->SetActiveIndex(IndexId);
    if (!FTable->RangeApplyF({GroupId, 0}, {GroupId, MaxId}))
        return lrError;
    return TIdaFile::ReadRecords(Progress, ProgressCaption, FTable, QString(), true, Direction,
                                 [&](void* Rec) { ReadProc(RecordToRec(Rec)); });
}

TReadResult TArchiveDbFile::ReadActionRecs(TProgressMode Progress, const QString& ProgressCaption, int32_t GroupId,
                                           int32_t FromDbId, int MaxCount, const TDbRecsProc& ReadProc)
{
    // A MaxCount of 0 would make each batch empty, and an empty batch means the end, so it is
    // refused as an error.
    const auto work = Work();
    if (!FTable || MaxCount <= 0)
        return lrError;
    FTable->SetActiveIndex(IndexId);
    int total = 0;
    // This range serves only to count the rows for the progress display and is lifted again, as
    // ReadRange applies its own for each batch.
    if (FTable->RangeApplyF({GroupId, FromDbId}, {GroupId, MaxId}))
        total = FTable->GetRecordCount();
    FTable->RangeClear();
    ProgressInit(Progress, total, ProgressCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
    const auto done = qScopeGuard([] { ProgressDone(); });
    int32_t from = FromDbId;
    // Each round starts after the last Id received, so gaps in the numbering do no harm. With
    // MaxCount 100 and records 1 to 250 the batches are 1 to 100, 101 to 200 and 201 to 250; the
    // short third one ends the loop. With exactly 200 records, a further empty read ends it.
    for (;;) {
        TArchiveDbRecs batch;
        if (!ReadRange(GroupId, from, MaxCount, batch))
            return lrError;
        if (batch.isEmpty())
            return lrOK;
        ReadProc(batch);
        ProgressIncrement(int(batch.size()));
        // Asked only after ReadProc has had the batch, so an interruption falls between two
        // batches and what was already passed on stays passed on.
        if (ProgressInterrupted())
            return lrAbort;
        // The test for MaxId also keeps the addition below from overflowing.
        if (batch.last().Id == MaxId || int(batch.size()) < MaxCount)
            return lrOK;
        from = batch.last().Id + 1;
    }
}

bool TArchiveDbFile::Find(int32_t GroupId, int32_t Id, TArchiveDbRec& Rec)
{
    Rec = TArchiveDbRec();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexId);
    TidaRecordBuffer rec(FTable);
    FTable->RecordNull(rec.Data());
    if (!FTable->RecordFindF({GroupId, Id}, rec.Data(), true))
        return false;
    Rec = RecordToRec(rec.Data());
    return true;
}

// Moves all records of action OldId into Dest under NewId, keeping each record's Id. They are
// copied in batches first and deleted from the source only when the copy is complete. The progress
// is shown, but an interruption is not asked for, so the move either finishes or fails.
bool TArchiveDbFile::ActMove(int32_t OldId, int32_t NewId, const IArchiveDbFilePtr& Dest)
{
    // The move needs the other table's AddRecords and FTable, which the interface does not offer.
    // A null Dest also ends here, since the cast of a null pointer is null.
    auto* dest = dynamic_cast<TArchiveDbFile*>(Dest.get());
    if (!dest)
        return false;
    // Both tables are held until the end. The guards below are declared later and so run earlier,
    // which means a rollback happens while both are still held.
    const auto work = Work();
    const auto destWork = dest->Work();
    if (!FTable || !dest->FTable)
        return false;
    const IidaDatabasePtr db = FTable->GetDatabase();
    const IidaDatabasePtr destDb = dest->FTable->GetDatabase();
    if (!db || !destDb)
        return false;
    // Tables of one database share its transactions: the move is one.
    const bool oneDatabase = db == destDb || (SameText(GetSessionName(), dest->GetSessionName()) &&
                                              SameText(GetDatabaseName(), dest->GetDatabaseName()));
    if (!destDb->TransactionStart(false))
        return false;
    // Only this move's own level is taken back: a caller's transaction
    // around it stays the caller's.
    bool ownLevel = true;
    // Covers every return from here on. The flag is needed because TransactionInProgress alone
    // could still be true after this move's commit, through a transaction the caller has open.
    const auto rollback = qScopeGuard([&] {
        if (ownLevel && destDb->TransactionInProgress())
            destDb->TransactionRollback();
    });
    FTable->SetActiveIndex(IndexId);
    int total = 0;
    if (FTable->RangeApplyF({OldId, 0}, {OldId, MaxId}))
        total = FTable->GetRecordCount();
    FTable->RangeClear();
    ProgressInit(pmProgress, total, QString::number(OldId));
    const auto done = qScopeGuard([] { ProgressDone(); });
    int32_t from = 0;
    for (;;) {
        TArchiveDbRecs batch;
        if (!ReadRange(OldId, from, MoveBatch, batch))
            return false;
        if (batch.isEmpty())
            break;
        // Taken before the batch is handed on; the Id values do not change, only the GroupId does.
        from = batch.last().Id + 1;
        for (TArchiveDbRec& r : batch)
            r.GroupId = NewId;
        if (!dest->AddRecords(batch, int(batch.size())))
            return false;
        ProgressIncrement(int(batch.size()));
        if (int(batch.size()) < MoveBatch || from <= 0)
            break;
    }
    // The deletion belongs to the same transaction as the copy, so if either it or the commit
    // fails, the guard takes both back and the source keeps its records.
    if (oneDatabase) {
        if (!DeleteRange(OldId, 0) || !destDb->TransactionCommit())
            return false;
        ownLevel = false;
        return true;
    }
    // Two databases: every record is in the destination before the source
    // lets any go; a source that keeps them leaves the copy uncommitted.
    if (!db->TransactionStart(false))
        return false;
    // The source's transaction is taken back here by hand, as the guard looks after the
    // destination only.
    if (!DeleteRange(OldId, 0)) {
        db->TransactionRollback();
        return false;
    }
    // The destination is committed first. A failure between the two commits then leaves the
    // records in both places, whereas the opposite order could leave them in neither.
    if (!destDb->TransactionCommit()) {
        db->TransactionRollback();
        return false;
    }
    // The copy is final from here on, so the guard must not act even if the source's commit fails
    // and the result is false.
    ownLevel = false;
    return db->TransactionCommit();
}
