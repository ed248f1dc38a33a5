/*
 * Keeps many small lists of numbered names in one database table and answers lookups, searches,
 * edits and locks on them. The static creation calls hand the field, index and version definitions
 * to the base class. A typical operation opens a work bracket, tests the shared FTable, picks the
 * index by number or by name, then finds a record or applies a range. Raw records read in blocks
 * pass through ReadBlocks and become TCodeFileRec by field position. Name and Number share the
 * small FCache, which the writing methods drop so that it does not answer with replaced data.
 */
#include "kernel/browsers/CodeFile.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QRandomGenerator>
#include <QScopeGuard>

#include <limits>

namespace {

// CodeCaption spells two of these field names out in its SQL, so a renamed field has to change
// there as well.
const QString FCodeName = QStringLiteral("CodeName");
const QString FCodeCaption = QStringLiteral("CodeCaption");
const QString FNumber = QStringLiteral("Number");
const QString FName = QStringLiteral("Name");
// The index and the field share their text but not their role: SetActiveIndex takes the index
// name, while index keys and filters are built from the field name.
const QString IndexNumber = QStringLiteral("Number");
const QString IndexName = QStringLiteral("Name");
const QString FindNamesFilter = QStringLiteral("FindNames");
const QString FindTextFilter = QStringLiteral("FindText");

// The ends of the stored 32-bit number, negatives included. ApplyListRange takes them as outer
// bounds, FindText rejects numbers beyond them before narrowing, and GetLastNumber uses the upper
// one to see that no next number exists.
constexpr int32_t MinNumber = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxNumber = std::numeric_limits<int32_t>::max();
// Whole lists are read in blocks of this many records.
constexpr int ListBlock = 1000;
// Restructuring and the checks are on in both cases; CanCreate adds just the right to create the
// table.
TidaTableOpenOptions AttachOptions(bool CanCreate)
{
    TidaTableOpenOptions options{ooCanRestructure, ooTestType,     ooTestVersion,
                                 ooTestRecordSize, ooTestFields, ooTestIndices};
    if (CanCreate)
        options.Include(ooCanCreate);
    return options;
}

} // namespace

const QString TCodeFile::NotOpenText = QStringLiteral("soubor neotevřen");

// ---------------------------------------------------------------- lock scope

TCodeFileLock::TCodeFileLock(ICodeFile& File) : FFile(File), FLocked(File.Lock()) {}

// Gives back a granted lock alone. After a refused one, Unlock could close a lock taken elsewhere
// on the same file, since TCodeFile counts its locks together.
TCodeFileLock::~TCodeFileLock()
{
    if (FLocked)
        FFile.Unlock();
}

// ---------------------------------------------------------------- definition

const TidaFields& TCodeFile::Fields()
{
    // The order here is the field number used by RecToRecord, RecordToRec and GetLastNumber:
    // CodeName 0, CodeCaption 1, Number 2, Name 3. A field put in between shifts those positions
    // without a compile error. Select is calculated, so RecToRecord leaves it out.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FCodeName, QString(), idaAnsiString, 32, fmData, QStringLiteral("Název číselníku")),
        TidaField::Make(FCodeCaption, QString(), idaAnsiString, 64, fmData, QStringLiteral("Popis číselníku")),
        TidaField::Make(FNumber, QString(), idaInt32, 0, fmData, QStringLiteral("Číslo")),
        TidaField::Make(FName, QString(), idaAnsiString, 64, fmData, QStringLiteral("Název")),
        TidaField::Make(QStringLiteral("Select"), QString(), idaBoolean, 0, fmCalculated, QStringLiteral("Výběr")),
    });
    return fields;
}

// Both keys begin with CodeName, which lets a seek or a range stay inside one list of the shared
// table. Key values have to be passed in the same order, the code name first and then the number
// or the name.
const TidaIndices& TCodeFile::Indices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexNumber, FCodeName + u';' + FNumber, QStringLiteral("Číslo"), true, true, false, false),
        TidaIndex::Make(IndexName, FCodeName + u';' + FName, QStringLiteral("Název"), false, true, false, false),
    });
    return indices;
}

// Owner and AppName are where the creation calls differ: Attach passes those of the application,
// the shorter Open and OpenTemp pass 0 and an empty name, and the longer Open passes what its
// caller gave.
TidaTableInfo TCodeFile::TableInfo(TidaFileType FileType, uint32_t Owner, const QString& AppName)
{
    TidaTableInfo info;
    info.FileType = FileType;
    info.Version = TableVersion;
    info.RecordSize = TableRecordSize;
    info.Owner = Owner;
    info.AppName = AppName;
    return info;
}

// ---------------------------------------------------------------- creation

ICodeFilePtr TCodeFile::Attach(TidaFileType FileType, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate)
{
    if (!CheckMapInterfaces(QStringLiteral("TCodeFile.Attach"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return TIdaFile::Attach<TCodeFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                       Fields(), Indices(), TableInfo(FileType, asc->GetAppOwner(), asc->GetAppName()),
                                       AttachOptions(CanCreate));
}

ICodeFilePtr TCodeFile::Open(TidaFileType FileType, const QString& DatabaseName, const QString& TableName,
                             bool CanCreate, TIdaError& Error)
{
    // Set before the interface test, so that the early return already carries an error. An
    // exception caught below replaces it with its own translation.
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCodeFile.Open"), cmiIda))
        return nullptr;
    try {
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        return TIdaFile::Open<TCodeFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName,
                                         QString(), Fields(), Indices(), TableInfo(FileType, 0, QString()),
                                         AttachOptions(CanCreate), Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// For callers that choose the session themselves. OpenOptions goes on as given; unlike in the
// shorter Open, no checks are added here.
ICodeFilePtr TCodeFile::Open(TidaFileType FileType, const QString& Session, const QString& DatabaseName,
                             const QString& TableName, uint32_t Owner, const QString& AppName,
                             TidaTableOpenOptions OpenOptions, TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCodeFile.Open"), cmiIda))
        return nullptr;
    try {
        return TIdaFile::Open<TCodeFile>(Map->GetIda()->GetSession(Session), DatabaseName, TableName, QString(),
                                         Fields(), Indices(), TableInfo(FileType, Owner, AppName), OpenOptions,
                                         Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

ICodeFilePtr TCodeFile::OpenTemp(TidaFileType FileType, const QString& DatabaseName, const QString& TablePrefix,
                                 TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!CheckMapInterfaces(QStringLiteral("TCodeFile.OpenTemp"), cmiIda))
        return nullptr;
    try {
        IidaSessionPtr session;
        // Fills session along with the name, and the table has to be opened in that same session.
        // An empty name ends the call with Error as it was left there.
        const QString name = TIdaFile::UniqueTempTableName(*Map->GetIda(), DatabaseName, TablePrefix, session, Error);
        if (name.isEmpty())
            return nullptr;
        // The name is a fresh one, so the table does not exist yet and ooCanCreate is required.
        return TIdaFile::Open<TCodeFile>(session, DatabaseName, name, QString(), Fields(), Indices(),
                                         TableInfo(FileType, 0, QString()),
                                         {ooInMemory, ooCanCreate, ooTemporary, ooTestType, ooTestVersion,
                                          ooTestRecordSize, ooTestFields, ooTestIndices},
                                         Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// ---------------------------------------------------------------- record memory

void TCodeFile::RecToRecord(const TCodeFileRec& Rec, void* Record) const
{
    // Needs an open FTable, so it is called inside a work bracket. The positions mirror those in
    // RecordToRec; a change to one belongs in the other.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, 0, Rec.CodeName);
    t.SetValue(Record, 1, Rec.CodeCaption);
    t.SetValue(Record, 2, Rec.Number);
    t.SetValue(Record, 3, Rec.Name);
}

// Takes the values out into a record of its own, which outlives the buffer that ReadBlocks empties
// and fills again. It works through FTable and so needs the table open, as it is during a FindText
// callback.
TCodeFileRec TCodeFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    TCodeFileRec rec;
    rec.CodeName = t.GetTrueValue(Record, 0).toString();
    rec.CodeCaption = t.GetTrueValue(Record, 1).toString();
    rec.Number = t.GetTrueValue(Record, 2).toInt();
    rec.Name = t.GetTrueValue(Record, 3).toString();
    return rec;
}

// ---------------------------------------------------------------- reading

int TCodeFile::ReadBlocks(int Block, bool OneBlock, const std::function<void(void* Record)>& Each)
{
    // A limit of 0 or less reads nothing; it does not mean "no limit".
    if (Block <= 0)
        return 0;
    const size_t size = size_t(FTable->GetRecordSize());
    // Room for the whole block is taken at once, so a Limit or MaxCount given by a caller also
    // sets the memory used.
    std::vector<char> buffer(size * size_t(Block) + 1, 0);
    // Starts at the top of the index, range and filter in force, so callers set these up
    // beforehand. A callback must not change them while further blocks are to come.
    FTable->First();
    int total = 0;
    int count = 0;
    while (FTable->RecordsRead(buffer.data(), Block, count, true, rdForward) && count > 0) {
        // Stays on the record in hand until that one is released. If Each throws at index 3 of 10,
        // done is still 3 and the guard releases 3 to 9; after a full pass it equals count and the
        // guard has nothing to do.
        int done = 0;
        // Records not handed on (after an exception) are released as well.
        const auto release = qScopeGuard([&] {
            for (; done < count; ++done)
                FTable->RecordNull(buffer.data() + size * size_t(done));
        });
        for (; done < count; ++done) {
            void* rec = buffer.data() + size * size_t(done);
            // The record memory is good for the length of this call, so a callback that wants to
            // keep data has to copy it out.
            Each(rec);
            FTable->RecordNull(rec);
        }
        // A short block does not end the loop; the next read does, by failing or by giving no
        // records. A failed read therefore looks like the end of the data.
        total += count;
        if (OneBlock)
            break;
    }
    return total;
}

// The bounds take in negative numbers and 0, so the range is the whole list. It leaves the number
// index active, which is why List and ReadAll come out by number.
bool TCodeFile::ApplyListRange(const QString& aCodeName)
{
    FTable->SetActiveIndex(IndexNumber);
    return FTable->RangeApplyF({aCodeName, MinNumber}, {aCodeName, MaxNumber});
}

// Seeks in the table and passes FCache by, so it also sees changes that a remembered lookup would
// miss.
bool TCodeFile::Exists(const QString& aCodeName, int32_t aNumber)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    return FTable->SeekF({aCodeName, aNumber}, true);
}

bool TCodeFile::Exists(const QString& aCodeName, const QString& aName)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexName);
    return FTable->SeekF({aCodeName, aName}, true);
}

// Only records found in the table are remembered: a miss remembered with the
// caller's default would answer the next caller with the wrong default, and
// a name missed by Number would claim number 0.
QString TCodeFile::Name(const QString& aCodeName, int32_t aNumber, const QString& aDefault)
{
    // A hit is answered without opening a bracket or touching the table. Changes made elsewhere
    // therefore stay unseen until ClearCache or a write through this object.
    for (const TCodeFileRec& r : FCache)
        if (r.Number == aNumber && SameText(r.CodeName, aCodeName))
            return r.Name;
    const auto work = Work();
    if (!FTable)
        return NotOpenText;
    FTable->SetActiveIndex(IndexNumber);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({aCodeName, aNumber}, rec.Data(), false))
        return aDefault;
    const TCodeFileRec found = RecordToRec(rec.Data());
    CacheAdd(found);
    return found.Name;
}

// The answer is 0 for a missing name, for a table that cannot open and for a stored number 0
// alike.
int32_t TCodeFile::Number(const QString& aCodeName, const QString& aName)
{
    for (const TCodeFileRec& r : FCache)
        if (SameText(r.Name, aName) && SameText(r.CodeName, aCodeName))
            return r.Number;
    const auto work = Work();
    if (!FTable)
        return 0;
    FTable->SetActiveIndex(IndexName);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({aCodeName, aName}, rec.Data(), false))
        return 0;
    // The stored record, not the name as asked: a later Name of its number
    // answers the name as it is written in the list.
    const TCodeFileRec found = RecordToRec(rec.Data());
    CacheAdd(found);
    return found.Number;
}

// Puts Rec at place 0, where the lookups look first. Rec must not refer into FCache, since
// elements are moved there before Rec is copied. With A, B, C remembered, adding D gives D, B, C,
// A; once 100 are held, A overwrites a place drawn from 1 to 99 instead.
void TCodeFile::CacheAdd(const TCodeFileRec& Rec)
{
    if (FCache.empty()) {
        FCache.push_back(Rec);
        return;
    }
    // The former first moves away to make room at the front: to a new last
    // place while the memory grows, later over a random one of the others.
    if (int(FCache.size()) < CacheLimit)
        FCache.push_back(std::move(FCache.front()));
    else
        // Places 1 to the last: place 0 is the former first itself, which
        // would be lost under the new one.
        FCache[size_t(1 + QRandomGenerator::global()->bounded(CacheLimit - 1))] = std::move(FCache.front());
    FCache.front() = Rec;
}

void TCodeFile::ClearCache() { FCache.clear(); }

int TCodeFile::Count(const QString& aCodeName)
{
    const auto work = WorkInRange();
    if (!FTable || !ApplyListRange(aCodeName))
        return 0;
    // A negative count becomes 0, the same answer as for an empty list.
    return std::max(FTable->GetRecordCount(), 0);
}

void TCodeFile::List(const QString& aCodeName, QStringList& Items, bool WithNumbers)
{
    // Emptied before the table is tested, so that a failed call leaves no lines of an earlier one.
    Items.clear();
    const auto work = WorkInRange();
    if (!FTable || !ApplyListRange(aCodeName))
        return;
    ReadBlocks(ListBlock, false, [&](void* Record) {
        const TCodeFileRec r = RecordToRec(Record);
        Items << (WithNumbers ? QString::number(r.Number) + u'=' + r.Name : r.Name);
    });
}

// The pattern is made a literal first and gets its wildcards afterwards; in the other order they
// would be matched as plain characters. "Pra" gives Pra% for names that begin with it and %Pra%
// for names that contain it.
QString TCodeFile::NameFilter(const QString& Pattern, TMatchMode FindMode)
{
    if (Pattern.isEmpty())
        return {};
    QString like = SqlLikeLiteral(Pattern) + u'%';
    if (FindMode == mmContains)
        like.prepend(u'%');
    else if (FindMode != mmStartsWith)
        return {};
    return SqlLikeNoCase(FName, like);
}

// Serves both forms of FindNames. The range keeps to one list, the filter narrows it by name, and
// a single block is read. Limit is counted before the sign test: if three of ten records read have
// numbers of 0 or below, IgnoreNegativeness hands on seven.
void TCodeFile::FindNamesEach(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode,
                              bool IgnoreNegativeness, int Limit, const std::function<void(const TCodeFileRec&)>& Each)
{
    const auto work = WorkInRange();
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexName);
    // Bounds of the code name alone cover whatever name follows in the key.
    if (!FTable->RangeApplyF({aCodeName}, {aCodeName}))
        return;
    const QString filter = NameFilter(Pattern, FindMode);
    bool filtered = false;
    // Declared after work, so it runs first on leaving and takes the filter off while the bracket
    // is still open. The flag is set inside the condition below, so a filter that was refused is
    // not removed.
    const auto unfilter = qScopeGuard([&] {
        if (filtered)
            FTable->FilterRemove(FindNamesFilter);
    });
    // A filter that cannot be applied finds nothing rather than everything.
    if (!filter.isEmpty() && !(filtered = FTable->FilterApply(FindNamesFilter, filter)))
        return;
    ReadBlocks(Limit, true, [&](void* Record) {
        const TCodeFileRec r = RecordToRec(Record);
        if (!IgnoreNegativeness || r.Number > 0)
            Each(r);
    });
}

void TCodeFile::FindNames(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode, QStringList& Names,
                          bool WithNumbers, bool IgnoreNegativeness, int Limit)
{
    Names.clear();
    FindNamesEach(aCodeName, Pattern, FindMode, IgnoreNegativeness, Limit, [&](const TCodeFileRec& r) {
        Names << (WithNumbers ? QString::number(r.Number) + u'=' + r.Name : r.Name);
    });
}

void TCodeFile::FindNames(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode,
                          const IXmlNodePtr& Node, const QString& KeyName, bool IgnoreNegativeness, int Limit)
{
    if (!Node)
        return;
    FindNamesEach(aCodeName, Pattern, FindMode, IgnoreNegativeness, Limit, [&](const TCodeFileRec& r) {
        const IXmlNodePtr item = Node->Write(KeyName, QVariant());
        item->Write(QStringLiteral("id"), r.Number);
        item->Write(QStringLiteral("name"), r.Name);
    });
}

// Text is tried as a number first and as the beginning of a name otherwise. With AllowNumbers "12"
// becomes the range 12 to 12, which holds at most one record; without it the names beginning with
// 12 are sought.
TReadResult TCodeFile::FindText(const QString& CodeBookName, const QString& Text, int MaxCount, bool AllowNumbers,
                                const TRecReadProc& ReadProcBack)
{
    const auto work = WorkInRange();
    if (!FTable)
        return lrError;
    bool filtered = false;
    const auto unfilter = qScopeGuard([&] {
        if (filtered)
            FTable->FilterRemove(FindTextFilter);
    });
    // Marks text that is no number. It lies far outside the stored 32 bits, so it cannot be
    // mistaken for a number in the table.
    constexpr int64_t NoNumber = std::numeric_limits<int64_t>::max();
    const int64_t number = AllowNumbers ? StrToInt64DefDec(Text, NoNumber) : NoNumber;
    if (number != NoNumber) {
        // A number beyond the stored 32 bits names no record.
        if (number < MinNumber || number > MaxNumber)
            return lrOK;
        FTable->SetActiveIndex(IndexNumber);
        if (!FTable->RangeApplyF({CodeBookName, int32_t(number)}, {CodeBookName, int32_t(number)}))
            return lrError;
    } else {
        // The names that begin with Text, whatever follows: a range up to
        // Text + "ŽŽŽ" would miss names going on with a character that sorts
        // after "Ž", and in Czech order the names beginning with "C" are not
        // one run of the index ("ch" sorts after "h").
        FTable->SetActiveIndex(IndexName);
        if (!FTable->RangeApplyF({CodeBookName}, {CodeBookName}))
            return lrError;
        const QString filter = NameFilter(Text, mmStartsWith);
        if (!filter.isEmpty() && !(filtered = FTable->FilterApply(FindTextFilter, filter)))
            return lrError;
    }
    // The answer is lrOK even when nothing matched; a caller learns of hits from its callback.
    ReadBlocks(MaxCount, true, ReadProcBack);
    return lrOK;
}

// Rec is reset first, so after a false answer it holds empty fields, not old values. The record
// comes from the table and is not remembered in FCache.
bool TCodeFile::Read(const QString& aCodeName, int32_t aNumber, TCodeFileRec& Rec)
{
    Rec = TCodeFileRec();
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({aCodeName, aNumber}, rec.Data(), true))
        return false;
    Rec = RecordToRec(rec.Data());
    return true;
}

bool TCodeFile::ReadAll(const QString& aCodeName, TCodeFileRecs& Recs)
{
    Recs.clear();
    const auto work = WorkInRange();
    if (!FTable || !ApplyListRange(aCodeName))
        return false;
    ReadBlocks(ListBlock, false, [&](void* Record) { Recs.push_back(RecordToRec(Record)); });
    return true;
}

// ---------------------------------------------------------------- writing

bool TCodeFile::Add(const QString& aCodeName, const QString& aCodeCaption, int32_t aNumber, const QString& aName)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // Dropped whatever the outcome of the write; later lookups simply read the table again.
    FCache.clear();
    FTable->SetActiveIndex(IndexNumber);
    TidaRecordBuffer rec(FTable);
    RecToRecord({aCodeName, aCodeCaption, aNumber, aName}, rec.Data());
    // No search is made beforehand: a number or name already in the list makes this call fail.
    return FTable->RecordAdd(rec.Data());
}

bool TCodeFile::Replace(const QString& aCodeName, const QString& aCodeCaption, int32_t aNumber,
                        const QString& aName)
{
    return Write({aCodeName, aCodeCaption, aNumber, aName});
}

// The find tells whether the record exists and also makes it the current one, on which
// RecordModify works. It fills old because rec already holds the new values. Number is part of the
// key, so a record passed with a changed number counts as another one and the former stays.
bool TCodeFile::WriteRec(const TCodeFileRec& aRec, bool AddMissing)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FCache.clear();
    FTable->SetActiveIndex(IndexNumber);
    TidaRecordBuffer old(FTable);
    TidaRecordBuffer rec(FTable);
    RecToRecord(aRec, rec.Data());
    if (FTable->RecordFindF({aRec.CodeName, aRec.Number}, old.Data(), false))
        return FTable->RecordModify(rec.Data(), true);
    return !AddMissing || FTable->RecordAdd(rec.Data());
}

bool TCodeFile::Write(const TCodeFileRec& aRec) { return WriteRec(aRec, true); }

bool TCodeFile::Modify(const TCodeFileRec& aRec) { return WriteRec(aRec, false); }

// RecordDelete takes no key and removes the record the find stopped at, so nothing may move the
// table between the two. FCache is dropped after success, as a failed delete has changed nothing.
bool TCodeFile::Delete(const QString& aCodeName, int32_t Number)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexNumber);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({aCodeName, Number}, rec.Data(), false) || !FTable->RecordDelete())
        return false;
    FCache.clear();
    return true;
}

// Reads the last record of the list's range on the number index, so one read gives the highest
// number: for 3, 7 and 12 the answer is 13, and gaps such as 4 are not filled.
int32_t TCodeFile::GetLastNumber(const QString& aCodeName)
{
    // This step takes back the range and the index, as a range left on would hide the other lists
    // from later calls.
    const auto work = Work([this] {
        if (FTable) {
            FTable->RangeClear();
            FTable->ActivatePrimaryIndex();
        }
    });
    if (!FTable || !ApplyListRange(aCodeName))
        return 0;
    // The last of an empty range reads nothing.
    TidaRecordBuffer rec(FTable);
    if (!FTable->Last() || !FTable->RecordRead(rec.Data(), false))
        return 1;
    const int32_t last = FTable->GetTrueValue(rec.Data(), 2).toInt();
    // The highest number has no next one.
    return last < MaxNumber ? last + 1 : 0;
}

// The caption is repeated in the records of a list, so grouping folds them to one row per distinct
// caption and the first row answers. Should captions differ within a list, the query does not fix
// which comes first.
QString TCodeFile::CodeCaption(const QString& aCodeName)
{
    const auto work = Work();
    const IidaDatabasePtr db = FTable ? FTable->GetDatabase() : nullptr;
    if (!db)
        return {};
    const IidaQueryPtr q =
        db->ExecQuery(FPassword,
                      QStringLiteral("SELECT CodeName, CodeCaption FROM ") + SqlQuotedIdent(FTableName) +
                          QStringLiteral(" WHERE CodeName = ") + SqlQuotedStr(aCodeName) +
                          QStringLiteral(" GROUP BY CodeName, CodeCaption"),
                      60000);
    if (!q || !q->First())
        return {};
    TidaRecordBuffer rec(q);
    if (!q->RecordRead(rec.Data(), false))
        return {};
    return q->GetTrueValue(rec.Data(), FCodeCaption).toString();
}

bool TCodeFile::Clear(const QString& aCodeName)
{
    const auto work = WorkInRange();
    // Leaving when the range fails is vital: FTable->Clear without it would empty the other lists
    // too.
    if (!FTable || !ApplyListRange(aCodeName))
        return false;
    // The table's Clear takes only what the range shows.
    FCache.clear();
    return FTable->Clear();
}

bool TCodeFile::Clear()
{
    const auto work = Work();
    if (!FTable)
        return false;
    FCache.clear();
    return FTable->Clear();
}

// ---------------------------------------------------------------- locks

bool TCodeFile::Lock()
{
    // A bare BeginWork, since the bracket has to outlive this method when the lock is granted.
    // Granted locks are counted: two leave FLocks at 2 with two brackets open, and two calls of
    // Unlock undo them.
    BeginWork();
    if (FTable && FTable->TableLockAcquire()) {
        // The bracket stays open, and with it the table, until Unlock.
        ++FLocks;
        return true;
    }
    EndWork();
    return false;
}

void TCodeFile::Unlock()
{
    // Only a granted lock holds a bracket to close.
    if (FLocks <= 0)
        return;
    --FLocks;
    // The table lock goes back before the bracket closes, because the bracket is what keeps the
    // table open. The bracket is closed even if FTable is gone.
    if (FTable)
        FTable->TableLockRelease();
    EndWork();
}

// ---------------------------------------------------------------- versions

void TCodeFile::TableRestructured(IidaTablePtr& Table)
{
    // The base class has its turn first. The versions are then compared major before minor: with
    // 1.2 as the current one, 1.1 and 0.9 bring the warning and 1.2 does not.
    TIdaFile::TableRestructured(Table);
    const TVersion old = Table->GetAuthenticVersion();
    if (old.Major < TableVersion.Major || (old.Major == TableVersion.Major && old.Minor < TableVersion.Minor))
        // The name goes in as an argument, so that a percent sign in it is shown as it is.
        MessageWarningFmt(QStringLiteral("Tabulka %s je příliš zastaralá - je potřeba ji nahradit!"),
                          {TVarRec(Table->GetName())});
}
