/*
 * Opens the code book table and reads, searches and changes its entries, which are keyed by book
 * name plus number or code. The shorter Open overloads end in the longest one, which gets the
 * session and turns exceptions into an error value. Each table access runs inside a work bracket,
 * and FTable is tested only after the bracket has begun. Lookups of a single content try the cache
 * first and go to the table only on a miss. Methods that change entries empty the cache, so that a
 * later lookup can't return an old content.
 */
#include "kernel/registers/PECodeFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QRandomGenerator>

#include <limits>

namespace {

const QString IndexNumber = QStringLiteral("Number");
const QString IndexCode = QStringLiteral("Code");
const QString Caller = QStringLiteral("TPECodeFile.Open");
// Together with MaxNumber this spans the whole int32 range, so a range built from the two bounds
// leaves out no entry of a book, not even one with a negative number.
constexpr int32_t MinNumber = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxNumber = std::numeric_limits<int32_t>::max();

// Column names are plain Latin-1, while the captions hold Czech letters and have to be decoded as
// UTF-8.
TidaField F(const char* Name, TidaFieldType Type, int Size, const char* Caption, TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString(), Type, Size, Mode, QString::fromUtf8(Caption));
}

TidaTableInfo CodeInfo(TidaFileType FileType, uint32_t Owner, const QString& AppName)
{
    TidaTableInfo info;
    info.FileType = FileType;
    info.Version = PECodeFileTableVersion;
    info.RecordSize = PECodeFileRecordSize;
    info.Owner = Owner;
    info.AppName = AppName;
    return info;
}

// Null when the map lacks the ida or asc interface; the check has to come before Map is used. An
// empty name selects the manager's default session.
IidaSessionPtr CheckedSession(const QString& Session)
{
    if (!CheckMapInterfaces(Caller, cmiIda | cmiAsc))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return ida->GetSession(Session.isEmpty() ? ida->GetDefaultSession() : Session);
}

} // namespace

// Built once, on the first call. RecToRecord and RecordToRec address these columns by name, so a
// renamed column must be changed there too. "Select" is calculated and has no member in
// TPECodeFileRec.
const TidaFields& PECodeFileFields()
{
    static const TidaFields fields = MakeIdaFields({
        F("Name", idaAnsiString, 32, "Název číselníku"),
        F("Caption", idaAnsiString, 64, "Popis číselníku"),
        F("Number", idaInt32, 0, "Číslo"),
        F("Code", idaAnsiString, 15, "Kódová položka"),
        F("Content", idaAnsiString, 255, "Obsah"),
        F("Select", idaBoolean, 0, "Výběr", fmCalculated),
    });
    return fields;
}

// The column order inside each index is the order in which the key lists of Find, Exists and
// ApplyBookRange give their values: the book name first, then the number or the code.
const TidaIndices& PECodeFileIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexNumber, "Name;Number", "Dle kódu", true, true, false, false),
        TidaIndex::Make(IndexCode, "Name;Code", "Dle kódové položky", false, false, false, false),
    });
    return indices;
}

TidaTableOpenOptions PECodeFileOptions(bool CanCreate)
{
    TidaTableOpenOptions o{ooCanRestructure, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields,
                           ooTestIndices};
    if (CanCreate)
        o += TidaTableOpenOptions{ooCanCreate};
    return o;
}

// For "A;B;C" index 1 gives "B" and index 3 gives an empty string. An empty result can therefore
// mean an empty part as well as a missing one.
QString PECodePart(const QString& Content, int Index)
{
    const QStringList parts = Content.split(u';');
    return Index >= 0 && Index < parts.size() ? parts[Index] : QString();
}

// Only the first separator counts: "A;B;C" gives "B;C", and a content without a separator gives an
// empty string, not the whole content.
QString PECodeRest(const QString& Content)
{
    const qsizetype at = Content.indexOf(u';');
    return at < 0 ? QString() : Content.mid(at + 1);
}

// ---------------------------------------------------------------- opening

IPECodeFilePtr TPECodeFile::Open(TidaFileType FileType, const QString& DatabaseName, TIdaError& Error,
                                 const QString& TableName)
{
    return Open(FileType, DatabaseName, Error, PECodeFileOptions(true), TableName);
}

// The application name and owner come from the asc service, so the interfaces are checked here
// before Map is asked for it. The empty session name leads to the default session.
IPECodeFilePtr TPECodeFile::Open(TidaFileType FileType, const QString& DatabaseName, TIdaError& Error,
                                 TidaTableOpenOptions Options, const QString& TableName)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(Caller, cmiIda | cmiAsc))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    // Session and database names are both strings and stand at opposite ends of the argument list;
    // swapping them would still compile.
    return Open(FileType, QString(), Error, Options, asc->GetAppName(), asc->GetAppOwner(), TableName,
                DatabaseName);
}

IPECodeFilePtr TPECodeFile::Open(TidaFileType FileType, const QString& SessionName, TIdaError& Error,
                                 TidaTableOpenOptions Options, const QString& AppName, uint32_t Owner,
                                 const QString& TableName, const QString& DatabaseName)
{
    // Set before anything can fail, so that a return without a session still leaves an error for
    // the caller to see.
    Error = TIdaError(idaNotImplemented);
    try {
        const IidaSessionPtr session = CheckedSession(SessionName);
        if (!session)
            return nullptr;
        return TIdaFile::Open<TPECodeFile>(session, DatabaseName, TableName, QString(), PECodeFileFields(),
                                           PECodeFileIndices(), CodeInfo(FileType, Owner, AppName), Options, Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// Opens with creation switched off, so a database without the table yields no new empty one; the
// tests and restructuring stay on.
IPECodeFilePtr TPECodeFile::OpenForRegister(const QString& DatabaseName, TIdaError& Error)
{
    return Open(ftUndetermined, DatabaseName, Error, PECodeFileOptions(false), PECodeFileTable);
}

// ---------------------------------------------------------------- record memory

void TPECodeFile::RecToRecord(const TPECodeFileRec& Rec, void* Record) const
{
    FTable->SetValue(Record, QStringLiteral("Name"), Rec.Name);
    FTable->SetValue(Record, QStringLiteral("Caption"), Rec.Caption);
    FTable->SetValue(Record, QStringLiteral("Number"), Rec.Number);
    FTable->SetValue(Record, QStringLiteral("Code"), Rec.Code);
    FTable->SetValue(Record, QStringLiteral("Content"), Rec.Content);
}

// Overwrites every member of Rec, so nothing the caller put there before survives a successful
// read.
void TPECodeFile::RecordToRec(const void* Record, TPECodeFileRec& Rec) const
{
    Rec.Name = FTable->GetTrueValue(Record, QStringLiteral("Name")).toString();
    Rec.Caption = FTable->GetTrueValue(Record, QStringLiteral("Caption")).toString();
    Rec.Number = FTable->GetTrueValue(Record, QStringLiteral("Number")).toInt();
    Rec.Code = FTable->GetTrueValue(Record, QStringLiteral("Code")).toString();
    Rec.Content = FTable->GetTrueValue(Record, QStringLiteral("Content")).toString();
}

// ---------------------------------------------------------------- cache

void TPECodeFile::Remember(const TPECodeFileRec& Rec)
{
    // Position 0 holds the newest entry. Below the limit the old first entry is copied to the end
    // and its place is overwritten: with A stored, adding B gives B, A, and adding C then gives C,
    // A, B.
    if (FCache.isEmpty()) {
        FCache.append(Rec);
        return;
    }
    if (FCache.size() < CacheSize) {
        FCache.append(FCache.first());
    } else {
        // A full cache of 100 entries draws a position from 0 to 98, and the old first entry
        // replaces the one found there. Drawing 0 simply drops the old first entry. The clamp
        // keeps the index valid when FRandom returns something outside the range.
        const int bound = CacheSize - 1;
        int at = FRandom ? FRandom(bound) : int(QRandomGenerator::global()->bounded(bound));
        at = std::clamp(at, 0, bound - 1);
        FCache[at] = FCache.first();
    }
    FCache[0] = Rec;
}

void TPECodeFile::ClearCache()
{
    FCache.clear();
}

// ---------------------------------------------------------------- reading

bool TPECodeFile::Find(const QString& Index, const QVariantList& Key, TPECodeFileRec& Rec)
{
    // Needs an open table and a work bracket held by the caller. Rec is written only when the
    // record is found, which lets Content preset it with the default.
    FTable->SetActiveIndex(Index);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF(Key, rec.Data(), false))
        return false;
    RecordToRec(rec.Data(), Rec);
    return true;
}

bool TPECodeFile::Exists(const QString& Name, int32_t Number)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    return FTable->SeekF({Name, Number}, true);
}

void TPECodeFile::Content(const QString& Name, int32_t Number, QString& Value, const QString& Default)
{
    // The cache is searched before any work bracket begins, so a hit doesn't touch the table.
    // Names are compared without regard to case.
    Value = Default;
    for (const TPECodeFileRec& c : std::as_const(FCache))
        if (c.Number == Number && SameText(c.Name, Name)) {
            Value = c.Content;
            return;
        }
    // Preset for the case that nothing is found: the default is then remembered as the content
    // under this name and number, and the next lookup is answered from the cache.
    TPECodeFileRec rec{Name, QString(), Number, QString(), Default};
    {
        const auto work = Work();
        if (FTable && Find(IndexNumber, {Name, Number}, rec))
            Value = rec.Content;
    }
    Remember(rec);
}

void TPECodeFile::Content(const QString& Name, const QString& Code, QString& Value, const QString& Default)
{
    Value = Default;
    for (const TPECodeFileRec& c : std::as_const(FCache))
        if (c.Code == Code && SameText(c.Name, Name)) {
            Value = c.Content;
            return;
        }
    TPECodeFileRec rec{Name, QString(), 0, Code, Default};
    {
        const auto work = Work();
        if (FTable && Find(IndexCode, {Name, Code}, rec))
            Value = rec.Content;
    }
    Remember(rec);
}

// Limits the table to one book, in order of number. The caller holds a WorkInRange bracket and has
// tested FTable.
bool TPECodeFile::ApplyBookRange(const QString& Name)
{
    FTable->SetActiveIndex(IndexNumber);
    return FTable->RangeApplyF({Name, MinNumber}, {Name, MaxNumber});
}

void TPECodeFile::List(const QString& Name, QStringList& Items, bool WithNumbers)
{
    Items.clear();
    const auto work = WorkInRange();
    if (!FTable || !ApplyBookRange(Name))
        return;
    TIdaFile::ReadRecords(pmNone, QString(), FTable, QString(), false, rdForward, [&](void* Record) {
        TPECodeFileRec r;
        RecordToRec(Record, r);
        // With numbers an entry 5 with the content Land becomes "5=Land"; without them just
        // "Land".
        Items << (WithNumbers ? QString::number(r.Number) + u'=' + r.Content : r.Content);
    });
}

bool TPECodeFile::Read(const QString& Name, int32_t Number, TPECodeFileRec& Rec)
{
    Rec = TPECodeFileRec();
    const auto work = Work();
    return FTable && Find(IndexNumber, {Name, Number}, Rec);
}

bool TPECodeFile::Read(const QString& Name, const QString& Code, TPECodeFileRec& Rec)
{
    Rec = TPECodeFileRec();
    const auto work = Work();
    return FTable && Find(IndexCode, {Name, Code}, Rec);
}

// False can also come after some records have been read, so Recs is complete only when the result
// is true. A book without entries isn't told apart by Recs alone.
bool TPECodeFile::ReadAll(const QString& Name, TPECodeFileRecs& Recs)
{
    Recs.clear();
    const auto work = WorkInRange();
    if (!FTable || !ApplyBookRange(Name))
        return false;
    const TReadResult r =
        TIdaFile::ReadRecords(pmNone, QString(), FTable, QString(), false, rdForward, [&](void* Record) {
            TPECodeFileRec rec;
            RecordToRec(Record, rec);
            Recs.append(rec);
        });
    return r == lrOK;
}

// Returns the next free number, not the last used one: entries 1, 2 and 7 give 8. Gaps aren't
// filled, and a book without entries, or no open table, gives 1.
int32_t TPECodeFile::GetLastNumber(const QString& Name)
{
    const auto work = WorkInRange();
    if (!FTable)
        return 1;
    int32_t result = 1;
    if (ApplyBookRange(Name) && FTable->Last()) {
        TidaRecordBuffer rec(FTable);
        if (FTable->RecordRead(rec.Data(), false)) {
            TPECodeFileRec r;
            RecordToRec(rec.Data(), r);
            // Confirms that the record read belongs to the requested book before its number is
            // used.
            if (SameText(r.Name, Name))
                result = r.Number + 1;
        }
    }
    FTable->SetActiveIndex(IndexNumber);
    return result;
}

void TPECodeFile::CodeCaption(const QString& Name, QString& Caption)
{
    Caption.clear();
    const auto work = Work();
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (!db)
        return;
    // The caption is stored with each entry of a book, so grouping folds equal rows into one. If
    // entries carry different captions, the first row returned decides.
    const IidaQueryPtr q = db->ExecQuery(FPassword,
                                         QStringLiteral("SELECT Name, Caption FROM ") + SqlQuotedIdent(FTableName) +
                                             QStringLiteral(" WHERE Name = ") + SqlQuotedStr(Name) +
                                             QStringLiteral(" GROUP BY Name, Caption"),
                                         60000);
    if (!q || !q->First())
        return;
    TidaRecordBuffer rec(q);
    if (q->RecordRead(rec.Data(), false))
        Caption = q->GetTrueValue(rec.Data(), QStringLiteral("Caption")).toString();
}

// ---------------------------------------------------------------- writing

bool TPECodeFile::Add(const QString& Name, const QString& Caption, const QString& Content, const QString& Code,
                      int32_t Number)
{
    ClearCache();
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer rec(FTable);
    RecToRecord({Name, Caption, Number, Code, Content}, rec.Data());
    return FTable->RecordAdd(rec.Data());
}

bool TPECodeFile::Replace(const QString& Name, const QString& Caption, const QString& Content, int32_t Number)
{
    return Write({Name, Caption, Number, QString(), Content});
}

// Adds or changes, depending on whether name and number are already there. The seek also makes the
// found record the current one, which RecordModify then overwrites with all stored members of Rec.
bool TPECodeFile::Write(const TPECodeFileRec& Rec)
{
    ClearCache();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    if (FTable->SeekF({Rec.Name, Rec.Number}, true))
        return FTable->RecordModify(rec.Data(), false);
    return FTable->RecordAdd(rec.Data());
}

bool TPECodeFile::Modify(const TPECodeFileRec& Rec)
{
    ClearCache();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    // A missing entry counts as success and nothing is added; that is the difference from Write.
    if (!FTable->SeekF({Rec.Name, Rec.Number}, true))
        return true;
    TidaRecordBuffer rec(FTable);
    RecToRecord(Rec, rec.Data());
    return FTable->RecordModify(rec.Data(), false);
}

bool TPECodeFile::Delete(const QString& Name, int32_t Number)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    if (!FTable->SeekF({Name, Number}, true))
        return false;
    // The cache is emptied only once the entry is known to exist; a failed seek changes nothing,
    // so the remembered entries still hold.
    ClearCache();
    return FTable->RecordDelete();
}

bool TPECodeFile::Clear(const QString& Name)
{
    ClearCache();
    const auto work = WorkInRange();
    // The order matters: Clear runs only after the range to this book has been applied, and a
    // failed range ends the chain before it.
    return FTable && ApplyBookRange(Name) && FTable->Clear();
}

bool TPECodeFile::Clear()
{
    ClearCache();
    return TIdaFile::Clear();
}

bool TPECodeFile::Lock()
{
    // The bracket is opened by hand because it must outlive this method. On failure it is closed
    // here, so the caller calls Unlock only after a true result, once for each successful Lock.
    BeginWork();
    if (FTable && FTable->TableLockAcquire()) {
        // The bracket, and with it the open table, lasts until Unlock.
        ++FLocks;
        return true;
    }
    EndWork();
    return false;
}

void TPECodeFile::Unlock()
{
    // A call without a matching Lock does nothing, so it can't close a bracket opened by someone
    // else.
    if (FLocks <= 0)
        return;
    --FLocks;
    if (FTable)
        FTable->TableLockRelease();
    EndWork();
}
