/*
 * Keeps databases in process memory and serves them through the session, database, table and query
 * interfaces. Everything lives in one shared store: database name to table name to table data,
 * both names folded to upper case. A session hands out databases, and those hand out tables and
 * queries. A table cursor works directly on the shared rows, while a query fills its own rows or
 * appends to a table. Both share one templated cursor, which walks a cached list of row ids, the
 * view, rebuilt after rows, index, range or filters change. Records are byte buffers holding
 * handles to text and blobs, so copying and dropping them goes through helpers that duplicate or
 * null those handles.
 */
#include "MemDriver.h"

#include "kernel/base/AnsiText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

namespace memdrv {

// The store is a function-local static, built on the first call and shared by every session, so
// separate sessions see the same tables.
Store& TheStore()
{
    static Store s;
    return s;
}

// Drops the databases with their tables. Table data is held by shared pointer, so a table that
// somebody still holds lives on until that holder lets go, but it can no longer be found by name.
void ResetStore() { TheStore().Databases.clear(); }

// Records are plain bytes, so destroying the vectors alone would leave the text and blob handles
// in them unreleased. Offsets are summed from the field sizes in declaration order, which is the
// layout the rows are stored in.
TableData::~TableData()
{
    for (auto& [id, rec] : Rows) {
        int offset = 0;
        for (const TidaField& f : Fields) {
            NullIdaField(f, rec.data() + offset);
            offset += IdaFieldSize(f);
        }
    }
}

namespace {
// Nulls one record's fields and with them the handles it owns. Needed before a buffer is erased,
// replaced or abandoned; the buffer itself stays allocated.
void nullRecord(const TidaFields& fields, char* rec)
{
    int offset = 0;
    for (const TidaField& f : fields) {
        NullIdaField(f, rec + offset);
        offset += IdaFieldSize(f);
    }
}
} // namespace

// ---- session ------------------------------------------------------------------------

MemSession::MemSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                       const QString& Host, uint16_t Port, const QString& User,
                       const QString& Password, const QString& TablePassword, const QString& Params)
    : TidaSession(Mgr, Name, ConnectionType, Host, Port, User, Password, TablePassword, Params)
{
    // Host, port and similar settings have no meaning for a store inside the process, so any other
    // connection type is refused at construction.
    if (ConnectionType != ctLocalServer)
        throw EidaException(idaConnTypeNotSupported, 0, Name);
    // Same value that RegisterMemDriver registers this class under; keep the two in step.
    FType = stSqLite;
}

bool MemSession::DatabaseCreate(const QString& Name, const QVariantList&)
{
    // operator[] inserts an empty database if the name is new and leaves an existing one with its
    // tables untouched, so creating twice succeeds and loses nothing.
    TheStore().Databases[Name.toUpper()];
    return true;
}

bool MemSession::DatabaseDelete(const QString& Name)
{
    return TheStore().Databases.remove(Name.toUpper()) > 0;
}

// The names come back as the store's keys, in upper case, not as the caller first spelled them.
void MemSession::DatabaseList(QStringList& List) { List = TheStore().Databases.keys(); }

bool MemSession::DatabaseExists(const QString& Name)
{
    return TheStore().Databases.contains(Name.toUpper());
}

void MemSession::DatabaseInfo(const QString& Name, QStringList& Info)
{
    Info = QStringList{QStringLiteral("NAME=") + Name};
}

bool MemSession::ValidTableName(const QString& TableName)
{
    // A double quote is barred because the query patterns in MemQuery use it to delimit table
    // names; a name containing one could never be matched there.
    return !TableName.isEmpty() && !TableName.contains(u'"');
}

IidaDatabasePtr MemSession::NewDatabase(const IidaSessionPtr& Session, const QString& Name)
{
    // The check has to be made here: MemDatabase looks itself up with operator[], which would
    // quietly add an empty database for an unknown name.
    if (!TheStore().Databases.contains(Name.toUpper()))
        throw EidaException(idaDbUnknown, 0, Name);
    return std::make_shared<MemDatabase>(Session, Name);
}

// ---- database -------------------------------------------------------------------------

MemDatabase::MemDatabase(const IidaSessionPtr& Session, const QString& Name) : TidaDatabase(Session, Name) {}

// Returns a null pointer when the table is missing; the other methods rely on that to tell whether
// a table exists. Upper-casing both names makes lookup case-insensitive, so "Orders" and "ORDERS"
// are one table.
TableDataPtr MemDatabase::Find(const QString& Name) const
{
    return TheStore().Databases[FName.toUpper()].value(Name.toUpper());
}

bool MemDatabase::TableCreate(const QString& Name, const QString& Password, const TidaFields& Fields,
                              const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                              bool CanOverwrite, const QString& Params)
{
    FLastError = TIdaError();
    if (Find(Name) && !CanOverwrite) {
        FLastError = TIdaError(idaTblExists, 13060, Name);
        return false;
    }
    if (Fields.isEmpty()) {
        FLastError = TIdaError(idaTblInvalidFieldDef, 0, Name);
        return false;
    }
    // An index definition is a list of field names parted by semicolons. Case, surrounding blanks
    // and empty parts don't matter: "id; Name;" is checked as id and Name. All checks run before
    // anything is stored, so a failed create leaves an existing table as it was.
    for (const TidaIndex& idx : Indices)
        for (const QString& part : idx.Definition.split(u';', Qt::SkipEmptyParts)) {
            const bool known = std::any_of(Fields.begin(), Fields.end(), [&](const TidaField& f) {
                return SameText(f.Name, part.trimmed());
            });
            if (!known) {
                FLastError = TIdaError(idaTblInvalidIndexDef, 0, idx.Name);
                return false;
            }
        }
    auto data = std::make_shared<TableData>();
    data->Fields = Fields;
    data->Indices = Indices;
    data->Info = TableInfo;
    // The size is worked out from the fields, whatever the caller put into TableInfo, because
    // record buffers must fit the real layout.
    data->Info.RecordSize = IdaRecordSize(Fields);
    data->Password = Password;
    data->Params = Params;
    // With CanOverwrite this replaces the pointer, not the contents. Holders of the old pointer
    // keep the old rows, which are freed when the last of them goes.
    TheStore().Databases[FName.toUpper()][Name.toUpper()] = data;
    return true;
}

bool MemDatabase::TableDelete(const QString& Name)
{
    FLastError = TIdaError();
    TableDataPtr t = Find(Name);
    if (!t) {
        FLastError = TIdaError(idaTblUnknown, 10024, Name);
        return false;
    }
    // Opened is counted up by the MemTable constructor and down by its Close, so a table can't be
    // deleted while a cursor stands on it.
    if (t->Opened > 0) {
        FLastError = TIdaError(idaTblOpened, 10031, Name);
        return false;
    }
    TheStore().Databases[FName.toUpper()].remove(Name.toUpper());
    return true;
}

// There is nothing to compact in memory; the call only reports whether the table exists.
bool MemDatabase::TablePack(const QString& Name, const QString&)
{
    FLastError = Find(Name) ? TIdaError() : TIdaError(idaTblUnknown, 10024, Name);
    return FLastError.Number == idaNone;
}

bool MemDatabase::TableEmpty(const QString& Name, const QString&)
{
    TableDataPtr t = Find(Name);
    if (!t) {
        FLastError = TIdaError(idaTblUnknown, 10024, Name);
        return false;
    }
    // Handles must be nulled before clear(), which frees only the bytes around them.
    for (auto& [id, rec] : t->Rows)
        nullRecord(t->Fields, rec.data());
    t->Rows.clear();
    FLastError = TIdaError();
    return true;
}

void MemDatabase::TableList(QStringList& List)
{
    List.clear();
    for (const TableDataPtr& t : TheStore().Databases[FName.toUpper()])
        (void)t;
    List = TheStore().Databases[FName.toUpper()].keys();
}

bool MemDatabase::TableExists(const QString& Name) { return Find(Name) != nullptr; }

// Only the key changes; the same data object is moved, so its rows and open count carry over. A
// missing source is reported ahead of a taken target. Because keys are upper case, renaming
// "Items" to "ITEMS" finds the table itself as the target and is refused as already existing.
bool MemDatabase::TableRename(const QString& OldName, const QString& NewName)
{
    TableDataPtr t = Find(OldName);
    if (!t || Find(NewName)) {
        FLastError = t ? TIdaError(idaTblExists, 13060, NewName) : TIdaError(idaTblUnknown, 10024, OldName);
        return false;
    }
    auto& db = TheStore().Databases[FName.toUpper()];
    db.remove(OldName.toUpper());
    db[NewName.toUpper()] = t;
    FLastError = TIdaError();
    return true;
}

bool MemDatabase::TableChangePassword(const QString& Name, const QString& OldPassword,
                                      const QString& NewPassword)
{
    TableDataPtr t = Find(Name);
    if (!t || t->Password != OldPassword) {
        FLastError = t ? TIdaError(idaTblInvalidPassword, 10015, Name) : TIdaError(idaTblUnknown, 10024, Name);
        return false;
    }
    t->Password = NewPassword;
    FLastError = TIdaError();
    return true;
}

bool MemDatabase::TableInfo(const QString& Table, const QString&, TidaTableInfo& Info)
{
    TableDataPtr t = Find(Table);
    if (!t) {
        FLastError = TIdaError(idaTblUnknown, 10024, Table);
        return false;
    }
    Info = t->Info;
    return true;
}

bool MemDatabase::TableParams(const QString& Table, const QString&, QString& Params)
{
    TableDataPtr t = Find(Table);
    if (!t) {
        FLastError = TIdaError(idaTblUnknown, 10024, Table);
        return false;
    }
    Params = t->Params;
    return true;
}

IidaTablePtr MemDatabase::NewTable(const QString& Name, const QString& Password, const TidaFields& Fields,
                                   const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                                   TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                                   const TidaBeforeRestructureProcedure&)
{
    // A missing table is created only on request with ooCanCreate. An existing one is opened as it
    // is, and the definitions passed in serve at most for the optional checks in the MemTable
    // constructor.
    if (!Find(Name)) {
        if (!OpenOptions.Contains(ooCanCreate))
            throw EidaException(idaTblUnknown, 10024, Name);
        if (!TableCreate(Name, Password, Fields, Indices, TableInfo, false, QString()))
            throw EidaException(FLastError);
    }
    return std::make_shared<MemTable>(Self(), Name, Password, Fields, Indices, TableInfo, OpenOptions,
                                      StoredProc);
}

// Statements the driver knows: SELECT * FROM "t" [ORDER BY nothing] and
// INSERT INTO "a" SELECT * FROM "b".
IidaQueryPtr MemDatabase::NewQuery(const QString& Passwords, const QString& Query, int Timeout)
{
    return std::make_shared<MemQuery>(Self(), Passwords, Query, Timeout);
}

// ---- cursor ---------------------------------------------------------------------------------

template <class Base>
const std::vector<uint64_t>& MemCursor<Base>::view()
{
    // The view holds the ids of the rows that pass range, area and filters, in index order. It is
    // built on demand and reused until invalidate(), so any code that changes rows or one of those
    // conditions has to invalidate, or the cursor keeps walking stale ids.
    if (FViewValid)
        return FView;
    FView.clear();
    for (auto& [id, rec] : rows())
        if (passes(rec.data()))
            FView.push_back(id);
    if (const TidaIndexInfo* idx = this->FindIndexInfo(this->FActiveIndex)) {
        auto& r = rows();
        // A stable sort keeps rows with equal keys in the order rows() yielded them. With no
        // active index the sort is skipped and that order stands for the whole view.
        std::stable_sort(FView.begin(), FView.end(), [&](uint64_t a, uint64_t b) {
            for (const TidaFieldInfo& f : idx->Fields) {
                int c = CompareIdaFieldValues(f.Def, r[a].data() + f.LogOffset,
                                              r[b].data() + f.LogOffset, idx->Def.CaseSensitive);
                if (idx->Def.Descending)
                    c = -c;
                if (c)
                    return c < 0;
            }
            return false;
        });
    }
    FViewValid = true;
    return FView;
}

// Compares a stored record with a key buffer of the same record layout, over the leading
// FieldCount fields of the active index. Zero or less means all fields, and a larger count is cut
// to the index size. The sign follows index order, not value order: with a descending index,
// stored 5 against key 3 gives a negative result because 5 comes first. Without an index
// everything counts as equal.
template <class Base>
int MemCursor<Base>::keyCompare(const char* Stored, const void* Key, int FieldCount)
{
    const TidaIndexInfo* idx = this->FindIndexInfo(this->FActiveIndex);
    if (!idx)
        return 0;
    const int n = FieldCount <= 0 ? int(idx->Fields.size()) : std::min<int>(FieldCount, idx->Fields.size());
    for (int i = 0; i < n; ++i) {
        const TidaFieldInfo& f = idx->Fields[i];
        int c = CompareIdaFieldValues(f.Def, Stored + f.LogOffset,
                                      static_cast<const char*>(Key) + f.LogOffset, idx->Def.CaseSensitive);
        if (idx->Def.Descending)
            c = -c;
        if (c)
            return c;
    }
    return 0;
}

// Decides whether a record belongs in the view. Range, area and filters must all agree. The range
// bounds are inclusive and, through keyCompare, meant in index order, so with a descending index
// the low bound is the larger value.
template <class Base>
bool MemCursor<Base>::passes(const char* Rec)
{
    if (FRange && (keyCompare(Rec, FRangeLo.data(), FRangeLoCount) < 0
                   || keyCompare(Rec, FRangeHi.data(), FRangeHiCount) > 0))
        return false;
    if (!FAreaPasses.empty()) {
        const auto value = [&](const QString& Field) { return this->GetTrueValue(Rec, Field).toLongLong(); };
        // A record meets a pass when its group fields equal the pass's values and its box overlaps
        // the pass's box, edges included. For a pass with X 10 to 20, a record spanning 20 to 30
        // still meets it (30 >= 10 and 20 <= 20), one spanning 21 to 30 doesn't. Meeting one pass
        // is enough.
        const auto meets = [&](const TidaAreaPass& P) {
            for (int i = 0; i < FAreaDesc.Group.size() && i < P.Group.size(); ++i)
                if (value(FAreaDesc.Group[i].Field) != P.Group[i])
                    return false;
            return value(FAreaDesc.Y2) >= P.Y1 && value(FAreaDesc.Y1) <= P.Y2 && value(FAreaDesc.X2) >= P.X1 &&
                   value(FAreaDesc.X1) <= P.X2;
        };
        if (std::none_of(FAreaPasses.begin(), FAreaPasses.end(), meets))
            return false;
    }
    for (const TidaFilterInfo& f : this->FFilters) {
        // Understands a single comparison, field = value or field <> value, with optional quotes
        // around either side. Static, so the pattern is compiled once and not for each record.
        static const QRegularExpression re(QStringLiteral("^\\s*\"?(\\w+)\"?\\s*(=|<>)\\s*'?([^']*)'?\\s*$"));
        const auto m = re.match(f.Definition);
        const int field = this->FieldIndex(m.captured(1));
        // A filter whose field can't be found rejects nothing; the remaining filters still apply.
        if (field < 0)
            continue;
        const QString value = this->GetTrueValue(Rec, field).toString();
        const bool eq = value.compare(m.captured(3), Qt::CaseInsensitive) == 0;
        // Values are compared as text, ignoring case. For City <> 'Rome' and a record holding
        // ROME, eq is true while the operator isn't "=", so the two differ and the record is
        // rejected.
        if (eq != (m.captured(2) == QStringLiteral("=")))
            return false;
    }
    return true;
}

// Counts the rows in the view, so range and filters reduce the result. A closed cursor gives -1,
// which keeps it apart from an empty one.
template <class Base>
int MemCursor<Base>::GetRecordCount()
{
    if (!this->CheckOpen())
        return -1;
    return int(view().size());
}

template <class Base>
void MemCursor<Base>::SetActiveIndex(const QString& Value)
{
    // An empty name is allowed and means no index. An unknown name throws before any state is
    // touched.
    if (!Value.isEmpty() && !this->FindIndexInfo(Value))
        throw Exception(QStringLiteral("TidaNexusTable.SetActiveIndex: No such index (%1)").arg(Value));
    this->FActiveIndex = Value;
    // The position is a subscript into the view and means nothing once the order changes, hence
    // the rebuild and the return to the start.
    invalidate();
    First();
}

template <class Base>
bool MemCursor<Base>::First()
{
    if (!this->CheckOpen())
        return false;
    // Places the cursor before the first row without entering it. FAdjusted false tells land() to
    // step onto a row at the next access, in the direction kept in FDirection. Last() is the
    // mirror image, starting one past the end.
    FPos = -1;
    FAdjusted = false;
    FDirection = rdForward;
    return this->SetError(view().empty() ? TIdaError(idaTblEmpty) : TIdaError());
}

template <class Base>
bool MemCursor<Base>::Last()
{
    if (!this->CheckOpen())
        return false;
    FPos = int(view().size());
    FAdjusted = false;
    FDirection = rdBackward;
    return this->SetError(view().empty() ? TIdaError(idaTblEmpty) : TIdaError());
}

// Completes a pending First() or Last() by stepping onto the outermost row, once. After First() on
// three rows FPos goes from -1 to 0, so a read returns row 0 and a Next() goes on to row 1.
// Methods that act on the current row call this first.
template <class Base>
bool MemCursor<Base>::land()
{
    if (!this->CheckOpen())
        return false;
    if (!FAdjusted) {
        FPos += FDirection == rdForward ? 1 : -1;
        FAdjusted = true;
    }
    // The view may have shrunk since FPos was set. The limits -1 and size are both valid resting
    // places, before the first and after the last row.
    FPos = std::clamp(FPos, -1, int(view().size()));
    return true;
}

template <class Base>
bool MemCursor<Base>::Next()
{
    if (!land())
        return false;
    // At the end FPos parks one past the last row and stays there however often Next() is called,
    // so a following Prior() returns to the last row. Prior() does the same at -1.
    if (FPos + 1 >= int(view().size())) {
        FPos = int(view().size());
        return this->SetError(TIdaError(idaTblEof));
    }
    ++FPos;
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::Prior()
{
    if (!land())
        return false;
    if (FPos - 1 < 0) {
        FPos = -1;
        return this->SetError(TIdaError(idaTblBof));
    }
    --FPos;
    return this->SetError(TIdaError());
}

// Steps one row at a time, backwards for a negative Count, and stops at the first failure, leaving
// the cursor parked at that end. A Count of 0 succeeds without moving.
template <class Base>
bool MemCursor<Base>::Move(int Count)
{
    for (int i = 0; i < std::abs(Count); ++i)
        if (!(Count > 0 ? Next() : Prior()))
            return false;
    return true;
}

template <class Base>
bool MemCursor<Base>::Seek(const void* Rec, bool SearchEqual, int FieldCount, TidaTableReadingDirection)
{
    if (!this->CheckOpen())
        return false;
    // Keys are compared through the active index, and keyCompare calls everything equal without
    // one, so the first row would match any key.
    if (!this->FindIndexInfo(this->FActiveIndex))
        return this->SetError(TIdaError(idaTblNoIndex, 0, this->FActiveIndex));
    const auto& v = view();
    // Walks the view from its start, so range and filters limit what can be found. With keys 3, 5,
    // 8 and a search for 6, SearchEqual reports no record, while the inexact search stops at 8,
    // the first row after the key. A failed search leaves the position alone.
    for (int i = 0; i < int(v.size()); ++i) {
        const int c = keyCompare(rows()[v[i]].data(), Rec, FieldCount);
        if (c == 0 || (!SearchEqual && c > 0)) {
            FPos = i;
            FAdjusted = true;
            return this->SetError(TIdaError());
        }
    }
    this->FLastError = TIdaError(idaTblNoRecord);
    return false;
}

template <class Base>
bool MemCursor<Base>::SeekF(const QVariantList& Fields, bool SearchEqual)
{
    // The key is built as a full record because keyCompare reads it at record offsets. It may own
    // text handles, so it is nulled after the search, with the result saved beforehand.
    std::vector<char> key(size_t(std::max(this->FRecordSize, 1)), 0);
    this->RecordSetIndexFields(key.data(), Fields, QString());
    const bool ok = Seek(key.data(), SearchEqual, int(Fields.size()), rdForward);
    this->RecordNull(key.data());
    return ok;
}

template <class Base>
bool MemCursor<Base>::RecordFind(void* Rec, bool WithBlobs, int FieldCount)
{
    return Seek(Rec, true, FieldCount, rdForward) && RecordRead(Rec, WithBlobs);
}

template <class Base>
bool MemCursor<Base>::RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs)
{
    return SeekF(Fields, true) && RecordRead(Rec, WithBlobs);
}

// Copies a record so that the target owns handles of its own; copying the handle bytes would leave
// two records sharing one string or stream. Without WithBlobs, blob fields become 0 while plain
// text is still copied. Handles already in Dest are overwritten, not released, so pass a buffer
// that holds none.
template <class Base>
void MemCursor<Base>::copyOut(const char* Src, void* Dest, bool WithBlobs)
{
    char* d = static_cast<char*>(Dest);
    for (const TidaFieldInfo& f : this->FFields) {
        if (f.Ignore)
            continue;
        if (IdaIsRefType(f.Def.DataType)) {
            uint32_t h;
            std::memcpy(&h, Src + f.LogOffset, 4);
            uint32_t n = 0;
            if (WithBlobs || !IdaIsBlobType(f.Def.DataType))
                n = IdaIsStreamType(f.Def.DataType) ? IdaRefs::NewStream(IdaRefs::Stream(h))
                                                    : IdaRefs::NewString(IdaRefs::String(h));
            std::memcpy(d + f.LogOffset, &n, 4);
        } else {
            std::memcpy(d + f.LogOffset, Src + f.LogOffset, f.LogSize);
        }
    }
}

template <class Base>
bool MemCursor<Base>::RecordRead(void* Rec, bool WithBlobs)
{
    if (!land())
        return false;
    if (!onRecord())
        return this->SetError(TIdaError(idaTblNoRecord));
    copyOut(current(), Rec, WithBlobs);
    if (FOnCursorChange)
        FOnCursorChange(Rec);
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::RecordReadBlobs(void* Rec, const QStringList& BlobFields)
{
    if (!land())
        return false;
    if (!onRecord())
        return this->SetError(TIdaError(idaTblNoRecord));
    for (const QString& name : BlobFields) {
        const int i = this->FieldIndex(name);
        if (i < 0)
            continue;
        // The old value in the caller's record is nulled first so its handle isn't lost. Rec must
        // therefore be a valid record, unlike the target of copyOut. Unknown field names are
        // skipped.
        this->RecordNullField(Rec, i);
        this->SetValue(Rec, i, this->GetTrueValue(current(), i));
    }
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                                  TidaTableReadingDirection Direction)
{
    RecRead = 0;
    if (!land())
        return false;
    char* p = static_cast<char*>(Recs);
    // The cursor moves past each record it copies, so repeated calls continue where the last one
    // stopped. With five rows and RecCount 2 after First(), calls yield 2, 2 and 1 records, and
    // the fourth reports the end. A short block is a success; only an empty one is an error.
    while (RecRead < RecCount && onRecord()) {
        copyOut(current(), p + qsizetype(RecRead) * this->FRecordSize, WithBlobs);
        ++RecRead;
        FPos += Direction == rdForward ? 1 : -1;
    }
    if (RecRead == 0)
        return this->SetError(TIdaError(Direction == rdForward ? idaTblEof : idaTblBof));
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::GetBookmark(QByteArray& Bookmark)
{
    if (!land())
        return false;
    if (!onRecord())
        return this->SetError(TIdaError(idaTblNoRecord));
    // The bookmark is the row's id as eight raw bytes, not its position, so it still finds the row
    // after a change of index or filter. SetToBookmark reports no record if the row is gone or
    // currently excluded from the view.
    const uint64_t id = currentId();
    Bookmark = QByteArray(reinterpret_cast<const char*>(&id), 8);
    return true;
}

template <class Base>
bool MemCursor<Base>::SetToBookmark(const QByteArray& Bookmark)
{
    if (!this->CheckOpen() || Bookmark.size() != 8)
        return false;
    uint64_t id;
    std::memcpy(&id, Bookmark.constData(), 8);
    const auto& v = view();
    const auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end())
        return this->SetError(TIdaError(idaTblNoRecord));
    FPos = int(it - v.begin());
    FAdjusted = true;
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2)
{
    if (!this->CheckOpen())
        return false;
    if (!this->FindIndexInfo(this->FActiveIndex))
        return this->SetError(TIdaError(idaTblNoIndex, 0, this->FActiveIndex));
    // Only fixed-size key parts are kept by bytes; text keys keep their references alive.
    RangeClear();
    // RangeClear above has already released the previous bounds; assigning over them directly
    // would drop their handles.
    FRangeLo.assign(size_t(this->FRecordSize), 0);
    FRangeHi.assign(size_t(this->FRecordSize), 0);
    // The bounds are full copies, so the caller may null its key records right after the call, as
    // RangeApplyF does.
    this->RecordCopy(Rec1, FRangeLo.data(), true);
    this->RecordCopy(Rec2, FRangeHi.data(), true);
    FRangeLoCount = FieldCount1;
    FRangeHiCount = FieldCount2;
    FRange = true;
    invalidate();
    First();
    // First() reports an empty view as an error. A range without rows is still a valid range, so
    // that error is replaced by success here; FilterApply does the same.
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2)
{
    std::vector<char> lo(size_t(std::max(this->FRecordSize, 1)), 0), hi(lo.size(), 0);
    this->RecordSetIndexFields(lo.data(), Fields1, QString());
    this->RecordSetIndexFields(hi.data(), Fields2, QString());
    const bool ok = RangeApply(lo.data(), hi.data(), int(Fields1.size()), int(Fields2.size()));
    this->RecordNull(lo.data());
    this->RecordNull(hi.data());
    return ok;
}

template <class Base>
void MemCursor<Base>::RangeClear()
{
    // The bounds are empty vectors when no range was set, and nulling needs a full record. This
    // makes clearing twice harmless.
    if (!FRangeLo.empty())
        this->RecordNull(FRangeLo.data());
    if (!FRangeHi.empty())
        this->RecordNull(FRangeHi.data());
    FRangeLo.clear();
    FRangeHi.clear();
    FRange = false;
    invalidate();
}

template <class Base>
bool MemCursor<Base>::FilterApply(const QString& Name, const QString& Definition)
{
    if (!this->CheckOpen())
        return false;
    this->FilterInfoAdd(TidaFilterInfo{Name, uint32_t(this->FFilters.size() + 1), Definition});
    invalidate();
    First();
    return this->SetError(TIdaError());
}

template <class Base>
bool MemCursor<Base>::FilterRemove(const QString& Name)
{
    this->FilterInfoDelete(Name);
    invalidate();
    return true;
}

template <class Base>
void MemCursor<Base>::Close()
{
    // Range bounds own handles and are released before the base class closes.
    if (!this->IsClosed())
        RangeClear();
    Base::Close();
}

// ---- table ------------------------------------------------------------------------------------

MemTable::MemTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
                   const TidaFields& Fields, const TidaIndices&, const TidaTableInfo& TableInfo,
                   TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc)
    : MemCursor<TidaTable>(Database, Name, Password, StoredProc)
{
    auto* db = static_cast<MemDatabase*>(Database.get());
    FData = db->Find(Name);
    if (!FData)
        throw EidaException(idaTblUnknown, 10024, Name);
    // A table stored with an empty password opens with any password given.
    if (!FData->Password.isEmpty() && FData->Password != Password)
        throw EidaException(idaTblInvalidPassword, 10015, Name);
    // Refused if another cursor holds the table exclusively, or if exclusive use is asked for
    // while any cursor is open. All these checks come before the counter goes up, so a refused
    // open leaves the shared state unchanged.
    if (FData->Exclusive || (OpenOptions.Contains(ooExclusive) && FData->Opened > 0))
        throw EidaException(idaTblNotExclusive, 10253, Name);
    if (OpenOptions.Contains(ooTestType) && TableInfo.FileType != FData->Info.FileType)
        throw EidaException(idaTblTestTypeFailed, 0, Name);
    if (OpenOptions.Contains(ooTestFields) && !Fields.isEmpty() && Fields != FData->Fields)
        throw EidaException(idaTblTestStructureField, 0, Name);
    // The layout comes from the stored table, not from the arguments, since the rows were written
    // with it.
    SetDefinitions(FData->Fields, FData->Indices);
    FAuthenticVersion = FData->Info.Version;
    if (OpenOptions.Contains(ooReadOnly))
        FStateOptions.Include(soReadOnly);
    if (OpenOptions.Contains(ooExclusive)) {
        FStateOptions.Include(soExclusive);
        FData->Exclusive = FOwnsExclusive = true;
    }
    ++FData->Opened;
    if (!OpenOptions.Contains(ooNoSetPrimaryIndex))
        FActiveIndex = GetPrimaryIndexName();
}

// Close() can already have been called by then; its IsClosed() test keeps the open count from
// dropping twice.
MemTable::~MemTable() { MemTable::Close(); }

bool MemTable::AreaReadOpen(const TidaAreaRead& Read)
{
    if (!CheckOpen())
        return false;
    if (Read.Passes.empty())
        return SetError(TIdaError(idaError));
    // This ends in First(), which builds and caches a view while the new area isn't set yet. That
    // is why invalidate() is called again below: without a filter nothing else would discard that
    // view.
    SetActiveIndex(Read.OrderIndex);
    FAreaDesc = Read.Spatial;
    FAreaPasses = Read.Passes;
    if (!Read.Filter.isEmpty() && !FilterApply(AreaFilterName, Read.Filter))
        return false;
    invalidate();
    if (Read.Direction == rdForward)
        First();
    else
        Last();
    return SetError(TIdaError());
}

void MemTable::AreaReadClose()
{
    FAreaPasses.clear();
    TidaTable::AreaReadClose();
    invalidate();
}

void MemTable::Close()
{
    // Has to run before the base Close(), since IsClosed() would afterwards hide that this cursor
    // still counts as open. Only the cursor that took exclusive use gives it back.
    if (!IsClosed() && FData) {
        --FData->Opened;
        if (FOwnsExclusive)
            FData->Exclusive = false;
    }
    MemCursor<TidaTable>::Close();
}

TidaTableInfo MemTable::GetTableInfo() { return FData->Info; }

bool MemTable::SetTableInfo(const TidaTableInfo& Value)
{
    FData->Info = Value;
    return true;
}

QString MemTable::GetTableParams() { return FData->Params; }

// Looks for another row with the same key in any unique or primary index, honouring each index's
// case rule. Except is the id of the row being modified, which would otherwise clash with itself.
// It scans the stored rows rather than the view, so rows hidden by a filter count too.
bool MemTable::duplicatesKey(const char* Rec, uint64_t Except)
{
    for (const TidaIndexInfo& idx : FIndices) {
        if (!idx.Def.Unique && !idx.Def.Primary)
            continue;
        for (auto& [id, rec] : FData->Rows) {
            if (id == Except)
                continue;
            bool same = true;
            for (const TidaFieldInfo& f : idx.Fields)
                if (CompareIdaFieldValues(f.Def, rec.data() + f.LogOffset, Rec + f.LogOffset,
                                          idx.Def.CaseSensitive)) {
                    same = false;
                    break;
                }
            if (same)
                return true;
        }
    }
    return false;
}

// Writes a caller's record into a row buffer with handles of its own. Fresh marks a zeroed buffer.
// On a buffer that already holds a row, WithBlobs false leaves the blobs as they are, so a caller
// who read the record without them doesn't wipe them. The old handle in Dest is nulled before the
// new one goes in.
void MemTable::store(std::vector<char>& Dest, const void* Rec, bool WithBlobs, bool Fresh)
{
    const char* s = static_cast<const char*>(Rec);
    for (const TidaFieldInfo& f : FFields) {
        if (f.Ignore)
            continue;
        char* d = Dest.data() + f.LogOffset;
        if (IdaIsRefType(f.Def.DataType)) {
            if (!Fresh && !WithBlobs && IdaIsBlobType(f.Def.DataType))
                continue;
            uint32_t h;
            std::memcpy(&h, s + f.LogOffset, 4);
            NullIdaField(f.Def, d);
            const uint32_t n = IdaIsStreamType(f.Def.DataType) ? IdaRefs::NewStream(IdaRefs::Stream(h))
                                                               : IdaRefs::NewString(IdaRefs::String(h));
            std::memcpy(d, &n, 4);
        } else {
            std::memcpy(d, s + f.LogOffset, f.LogSize);
        }
    }
}

bool MemTable::RecordAdd(const void* Rec)
{
    if (!CheckOpen())
        return false;
    if (FStateOptions.Contains(soReadOnly))
        return SetError(TIdaError(idaTblCannotWriteRecord, 0, FName));
    std::vector<char> rec(size_t(FRecordSize), 0);
    store(rec, Rec, true, true);
    for (const TidaFieldInfo& f : FFields)
        if (f.Def.DataType == idaAutoInc) {
            // Replaces whatever the caller put in the field. Rec itself isn't changed, so the
            // number is seen only by reading the row back. It is drawn before the key check, so a
            // rejected record uses one up.
            const uint32_t n = FData->NextAutoInc++;
            std::memcpy(rec.data() + f.LogOffset, &n, 4);
        }
    // Passing 0 as the id to skip relies on no stored row having that id.
    if (duplicatesKey(rec.data(), 0)) {
        nullRecord(GetFieldList(), rec.data());
        return SetError(TIdaError(idaTblCannotWriteRecord, 8711, FName));
    }
    const uint64_t id = FData->NextId++;
    FData->Rows.emplace(id, std::move(rec));
    invalidate();
    const auto& v = view();
    // Stands on the new row. If range or filter exclude it, find() returns the end and the cursor
    // is left after the last row.
    FPos = int(std::find(v.begin(), v.end(), id) - v.begin());
    FAdjusted = true;
    return SetError(TIdaError());
}

// Stops at the first record that fails; the ones added before it stay in the table.
bool MemTable::RecordsAdd(const void* Recs, int RecCount)
{
    for (int i = 0; i < RecCount; ++i)
        if (!RecordAdd(static_cast<const char*>(Recs) + qsizetype(i) * FRecordSize))
            return false;
    return true;
}

bool MemTable::RecordModify(const void* Rec, bool WithBlobs)
{
    if (!land())
        return false;
    if (!onRecord())
        return SetError(TIdaError(idaTblNoRecord));
    const uint64_t id = currentId();
    std::vector<char> rec(size_t(FRecordSize), 0);
    // The change is made on a full copy, blobs included, and swapped in only after the key check.
    // A rejected change therefore leaves the stored row intact, and only the copy has to be
    // nulled.
    copyOut(FData->Rows[id].data(), rec.data(), true);
    store(rec, Rec, WithBlobs, false);
    if (duplicatesKey(rec.data(), id)) {
        nullRecord(GetFieldList(), rec.data());
        return SetError(TIdaError(idaTblCannotWriteRecord, 8711, FName));
    }
    nullRecord(GetFieldList(), FData->Rows[id].data());
    FData->Rows[id] = std::move(rec);
    invalidate();
    const auto& v = view();
    // A changed key can move the row within the index order, so it is looked up again by id.
    FPos = int(std::find(v.begin(), v.end(), id) - v.begin());
    return SetError(TIdaError());
}

bool MemTable::RecordDelete()
{
    if (!land())
        return false;
    if (!onRecord())
        return SetError(TIdaError(idaError, 8710, FName));
    const uint64_t id = currentId();
    nullRecord(GetFieldList(), FData->Rows[id].data());
    FData->Rows.erase(id);
    invalidate();
    // FPos keeps its value while the view shrinks: deleting position 2 of five rows leaves 2
    // pointing at the former row 3. After deleting the last row it equals the new size, past the
    // end.
    FAdjusted = true; // stands on the record that followed
    return SetError(TIdaError());
}

bool MemTable::Clear()
{
    if (!CheckOpen())
        return false;
    for (auto& [id, rec] : FData->Rows)
        nullRecord(GetFieldList(), rec.data());
    FData->Rows.clear();
    invalidate();
    First();
    return SetError(TIdaError());
}

void MemTable::TableStreamList(QStringList& List)
{
    List.clear();
    for (auto it = FData->Streams.begin(); it != FData->Streams.end(); ++it)
        List.append(it.key());
}

bool MemTable::TableStreamRead(const QString& Name, QIODevice& Stream)
{
    if (!FData->Streams.contains(Name))
        return SetError(TIdaError(idaTblCannotReadBlob, 0, Name));
    Stream.write(FData->Streams[Name]);
    return true;
}

bool MemTable::TableStreamWrite(const QString& Name, QIODevice& Stream)
{
    // Reads from the device's current position to its end and replaces any stream of that name.
    // Streams belong to the shared table data, so other cursors on the table see them.
    FData->Streams[Name] = Stream.readAll();
    return true;
}

bool MemTable::TableStreamDelete(const QString& Name) { return FData->Streams.remove(Name) > 0; }

bool MemTable::TableChangePassword(const QString& NewPassword)
{
    FData->Password = NewPassword;
    return true;
}

// Needs no index, unlike Seek: it walks the view and compares values as text, so the number 7
// matches the string "7". Surplus entries in the longer list are ignored. If nothing matches, the
// position stays.
bool MemTable::Locate(const QStringList& Fields, const QVariantList& Values, bool CaseSensitiv)
{
    if (!CheckOpen())
        return false;
    const auto& v = view();
    for (int i = 0; i < int(v.size()); ++i) {
        bool all = true;
        for (int k = 0; k < Fields.size() && k < Values.size() && all; ++k) {
            const QVariant got = GetTrueValue(FData->Rows[v[i]].data(), Fields[k]);
            all = got.toString().compare(Values[k].toString(),
                                         CaseSensitiv ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
        }
        if (all) {
            FPos = i;
            FAdjusted = true;
            return SetError(TIdaError());
        }
    }
    return SetError(TIdaError(idaTblNoRecord));
}

// ---- query ------------------------------------------------------------------------------------------

MemQuery::MemQuery(const IidaDatabasePtr& Database, const QString& Passwords, const QString& Query, int Timeout)
    : MemCursor<TidaQuery>(Database, Passwords, Query, Timeout)
{
    auto* db = static_cast<MemDatabase*>(Database.get());
    static const QRegularExpression select(
        QStringLiteral("^\\s*SELECT \\* FROM \"([^\"]+)\"\\s*;?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT INTO \"([^\"]+)\" SELECT \\* FROM \"([^\"]+)\"\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = select.match(Query); m.hasMatch()) {
        TableDataPtr t = db->Find(m.captured(1));
        if (!t)
            throw EidaException(idaSqlCannotPrepare, 10024, m.captured(1));
        // Must come before the copying, because it sets up the record size and field list that
        // copyOut works with.
        SetDefinitions(t->Fields, {});
        for (auto& [id, rec] : t->Rows) {
            std::vector<char> copy(size_t(FRecordSize), 0);
            // The result is a snapshot with its own handles; later changes to the table don't show
            // in it.
            copyOut(rec.data(), copy.data(), true);
            FRows.emplace(id, std::move(copy));
        }
        FRowsReaded = int(FRows.size());
    } else if (const auto m2 = insert.match(Query); m2.hasMatch()) {
        TableDataPtr dest = db->Find(m2.captured(1)), src = db->Find(m2.captured(2));
        if (!dest || !src)
            throw EidaException(idaSqlCannotExec, 10024, Query);
        SetDefinitions(src->Fields, {});
        for (auto& [id, rec] : src->Rows) {
            // Copies are laid out by the source's fields and stored as they are, so both tables
            // need the same layout. Each row gets a new id from the target, which then owns the
            // copy and its handles.
            std::vector<char> copy(size_t(FRecordSize), 0);
            copyOut(rec.data(), copy.data(), true);
            dest->Rows.emplace(dest->NextId++, std::move(copy));
            ++FRowsAffected;
        }
        // The source's definitions were only needed for copying; a statement that inserts has no
        // result fields.
        SetDefinitions({}, {});
    } else {
        throw EidaException(idaSqlCannotPrepare, 0, Query);
    }
}

MemQuery::~MemQuery()
{
    // The result rows are the query's own copies, so their handles have to be nulled here.
    for (auto& [id, rec] : FRows)
        RecordNull(rec.data());
    MemQuery::Close();
}

// The member templates are defined only in this source file, so both variants are instantiated
// here, after the definitions. A cursor over another base class needs its own line, or its members
// will be missing at link time.
template class MemCursor<TidaTable>;
template class MemCursor<TidaQuery>;

void RegisterMemDriver() { TidaSession::Register<MemSession>(stSqLite); }

} // namespace memdrv
