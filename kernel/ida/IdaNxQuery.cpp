/*
 * Runs one SQL statement through the embedded engine and offers the rows of its result cursor as a
 * data source. The constructor checks, prepares and executes the statement, then builds the field
 * list and goes to the first row; later calls only move, filter or read that cursor. FStatusPos
 * and FReadRecsStop tie the calls together: single steps, reads and bookmarks first go through
 * Land, and a batch that met the end blocks further batches until the cursor is placed anew.
 * Searches and ranges need keys, which a result set lacks, so they are answered without asking the
 * engine.
 */
#include "kernel/ida/IdaNxQuery.h"
#include "kernel/ida/IdaNxTable.h"

#include "kernel/base/Log.h"

#include <cstring>

namespace {

// The pointer form of the cast gives null for an empty pointer as well as for a database of
// another driver, so both end in the same idaSqlCannotAlloc.
TidaNexusDatabase& NexusDatabaseOf(const IidaDatabasePtr& Database)
{
    auto* db = dynamic_cast<TidaNexusDatabase*>(Database.get());
    if (!db)
        throw EidaException(idaSqlCannotAlloc, 0, QStringLiteral("TidaNexusQuery: not an engine database"));
    return *db;
}

} // namespace

TidaNexusQuery::TidaNexusQuery(const IidaDatabasePtr& Database, const QString& Passwords, const QString& Query,
                               int Timeout, bool ReadOnly)
    : TidaQuery(Database, Passwords, Query, Timeout)
{
    TidaNexusDatabase& db = NexusDatabaseOf(Database);
    // A second statement is refused as such, not reported as a faulty one:
    // the caller tells its user that the command is not allowed.
    if (ReadOnly && SqlHoldsMoreStatements(Query))
        RaiseEngineError(idaSqlCannotPrepare, nxeStatementRefused, QStringLiteral("more than one statement"));
    TnxResult r = TEngineSqlQuery::Prepare(db.EngineDatabase(), Query, Timeout, FCursor);
    if (r != nxOK)
        RaiseEngineError(idaSqlCannotPrepare, r);
    // The prepared statement itself tells whether it writes, so this test has to stand after
    // Prepare and before Execute.
    if (ReadOnly && !FCursor->IsReadOnly()) {
        FCursor.reset();
        RaiseEngineError(idaSqlCannotPrepare, nxeStatementRefused, QStringLiteral("a statement that writes"));
    }
    TidaNexusSession& session = db.NexusSession();
    // Empty parts are dropped but blanks are kept: "a,, b" adds "a" and " b". The passwords go
    // into the engine session, which outlives this query, so they have to be taken out again after
    // the run.
    for (const QString& p : Passwords.split(QLatin1Char(','), Qt::SkipEmptyParts))
        session.GetEngineSession()->PasswordAdd(p);
    // The result is held in r and raised only after ResetPasswords; throwing here would leave this
    // query's passwords in the session.
    r = FCursor->Execute();
    // The session's own table password is all that stays, run or no run.
    session.ResetPasswords();
    if (r != nxOK)
        RaiseEngineError(idaSqlCannotExec, r);
    if (FCursor->HasResult()) {
        FieldsFromDictionary();
        FRowsReaded = GetRecordCount();
        FRowsAffected = 0;
        First();
    } else {
        // The -1 marks a statement without a result set. GetRecordCount also answers -1 when the
        // engine cannot count, so the value alone does not tell the two cases apart.
        FRowsReaded = -1;
        FRowsAffected = static_cast<int>(FCursor->RowsAffected());
    }
    FCanModify = false;
}

// The statement is not run again: Cursor brings the result, so no passwords are passed and the
// counts are taken over from Source. With a null Cursor the object has no fields, and NoResult
// stops its moves and reads.
TidaNexusQuery::TidaNexusQuery(const TidaNexusQuery& Source, std::unique_ptr<TEngineSqlQuery> Cursor)
    : TidaQuery(Source.FDatabase, QString(), Source.FQuery, Source.GetTimeout())
{
    FCursor = std::move(Cursor);
    FRowsAffected = Source.FRowsAffected;
    FRowsReaded = Source.FRowsReaded;
    FCanModify = Source.FCanModify;
    if (FCursor && FCursor->HasResult()) {
        FieldsFromDictionary();
        First();
    }
}

TidaNexusQuery::~TidaNexusQuery() = default;

// Lays the fields out one after another in the caller's record. With a 4-byte field, one of
// unknown type and an 8-byte field, the kept ones get Index 0 and 1 and offsets 0 and 4, and the
// record is 12 bytes long. IdaFieldInfoOfEngine still gets the engine's positions 0 and 2.
void TidaNexusQuery::FieldsFromDictionary()
{
    const TnxDictionary& d = FCursor->Dictionary();
    TidaFieldsInfo list;
    int offset = 0;
    FHasBlobs = false;
    for (int i = 0; i < d.Fields.size(); ++i) {
        if (EngineToIdaFieldType(d.Fields[i].Type) == idaUnknown)
            continue;
        TidaFieldInfo f = IdaFieldInfoOfEngine(d.Fields[i], i);
        f.Index = f.LogIndex = static_cast<int>(list.size());
        f.LogOffset = offset;
        offset += f.LogSize;
        switch (f.Def.DataType) {
        case idaBlob:
        case idaPicture:
        case idaUniText:
        case idaAnsiText:
            FHasBlobs = true;
            break;
        default:
            break;
        }
        list.append(f);
    }
    FFields = list;
    FIndices.clear();
    FRecordSize = offset;
}

// True means the caller has to stop, with idaTblUnknown already set as the last error.
bool TidaNexusQuery::NoResult()
{
    if (FCursor && FCursor->HasResult())
        return false;
    FLastError = TIdaError(idaTblUnknown);
    CheckLastError();
    return true;
}

bool TidaNexusQuery::Fail(TidaErrorNumber Number, TnxResult Code)
{
    return SetError(EngineReadError(Number, Code));
}

// The cursor holds the current value, so a duplicate takes over what SetTimeout last set, not what
// the constructor was given.
int TidaNexusQuery::GetTimeout() const { return FCursor && FCursor->HasResult() ? FCursor->Timeout() : 0; }

void TidaNexusQuery::SetTimeout(int Value)
{
    if (FCursor && FCursor->HasResult())
        FCursor->SetTimeout(Value);
}

// Gives 0 without a result set and -1 when the engine fails to count.
int TidaNexusQuery::GetRecordCount()
{
    if (!FCursor || !FCursor->HasResult())
        return 0;
    qint64 n = 0;
    if (FCursor->RecordCount(n) != nxOK)
        return -1;
    return static_cast<int>(n);
}

void TidaNexusQuery::SetActiveIndex(const QString& Value)
{
    if (!Value.isEmpty())
        throw Exception(QStringLiteral("TidaNexusQuery.SetActiveIndex: No such index (%1)").arg(Value));
}

TidaDataSet* TidaNexusQuery::GetDataSet()
{
    if (!FCursor || !FCursor->HasResult()) {
        FLastError = TIdaError(idaTblEmpty);
        return nullptr;
    }
    return TidaQuery::GetDataSet();
}

int TidaNexusQuery::GetBookmarkSize() { return FCursor && FCursor->HasResult() ? FCursor->BookmarkSize() : 0; }

// A failure is both kept in FLastError and thrown on. The copying constructor is private, which
// std::make_shared cannot reach, hence the plain new.
IidaDataSourcePtr TidaNexusQuery::Duplicate()
{
    FLastError = TIdaError();
    try {
        std::shared_ptr<TidaNexusQuery> copy(
            new TidaNexusQuery(*this, FCursor ? FCursor->Duplicate() : nullptr));
        // The copy closes like any query: count it so the database stays listed.
        if (auto* db = dynamic_cast<TidaDatabase*>(FDatabase.get()))
            db->ReferenceOpen();
        return copy;
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
        throw;
    }
}

// ---------------------------------------------------------------- moving

void TidaNexusQuery::Land() { FStatusPos.Land(*FCursor); }

bool TidaNexusQuery::ToEnd(bool Forward)
{
    if (!CheckOpen() || NoResult())
        return false;
    FLastError = TIdaError();
    Forward ? FCursor->SetToBegin() : FCursor->SetToEnd();
    // The direction points away from the end just reached: forward after First, backward after
    // Last. Clearing FReadRecsStop lets batches run again.
    FStatusPos = {false, Forward ? rdForward : rdBackward};
    FReadRecsStop = false;
    return CheckLastError();
}

bool TidaNexusQuery::Step(bool Forward)
{
    if (!CheckOpen() || NoResult())
        return false;
    FLastError = TIdaError();
    Land();
    const TnxResult r = Forward ? FCursor->Next() : FCursor->Prior();
    if (r != nxOK)
        return Fail(Forward ? idaTblEof : idaTblBof, r);
    return CheckLastError();
}

bool TidaNexusQuery::First() { return ToEnd(true); }
bool TidaNexusQuery::Last() { return ToEnd(false); }
bool TidaNexusQuery::Next() { return Step(true); }
bool TidaNexusQuery::Prior() { return Step(false); }

// The sign of Count chooses the direction: Move(-3) calls Prior up to three times, and Move(0)
// only lands. The first step that fails ends the loop, and the steps already made are not taken
// back.
bool TidaNexusQuery::Move(int Count)
{
    if (!CheckOpen() || NoResult())
        return false;
    FLastError = TIdaError();
    Land();
    for (int i = 0; i < std::abs(Count); ++i)
        if ((Count > 0 ? FCursor->Next() : FCursor->Prior()) != nxOK)
            return false;
    return true;
}

// A result set has no keys: every search finds nothing.
bool TidaNexusQuery::NoKeys()
{
    FLastError = TIdaError(idaTblNoRecord);
    return CheckLastError();
}

bool TidaNexusQuery::Seek(const void*, bool, int, TidaTableReadingDirection) { return NoKeys(); }
bool TidaNexusQuery::SeekF(const QVariantList&, bool) { return NoKeys(); }
bool TidaNexusQuery::RecordFind(void*, bool, int) { return NoKeys(); }
bool TidaNexusQuery::RecordFindF(const QVariantList&, void*, bool) { return NoKeys(); }

// ---------------------------------------------------------------- reading

bool TidaNexusQuery::ReadCurrent(void* Rec, bool WithBlobs, const QStringList& BlobFields)
{
    if (!CheckOpen() || NoResult())
        return false;
    FLastError = TIdaError();
    Land();
    TnxValues row;
    const TnxResult r = FCursor->RecordGet(row);
    if (r != nxOK)
        return Fail(idaTblNoRecord, r);
    // Rec is filled by the offsets of FFields, so the caller's buffer must follow the layout made
    // in FieldsFromDictionary.
    IdaRecordFromEngine(FFields, row, Rec, WithBlobs, BlobFields);
    return CheckLastError();
}

bool TidaNexusQuery::RecordRead(void* Rec, bool WithBlobs) { return ReadCurrent(Rec, WithBlobs, {}); }

bool TidaNexusQuery::RecordReadBlobs(void* Rec, const QStringList& BlobFields)
{
    return ReadCurrent(Rec, false, BlobFields);
}

// Recs must hold RecCount records of GetRecordSize() bytes each. With 25 rows and RecCount 10 the
// batches bring 10, 10 and 5 rows; once one reports the end, the next call returns false without
// asking the engine. RecRead stays 0 on every failure.
bool TidaNexusQuery::RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                                 TidaTableReadingDirection Direction)
{
    RecRead = 0;
    if (!CheckOpen() || NoResult())
        return false;
    FLastError = TIdaError();
    if (FReadRecsStop)
        return false;
    const bool forward = Direction == rdForward;
    FStatusPos.BeginBatch(*FCursor, forward);
    std::vector<TnxValues> rows;
    bool atEnd = false;
    auto* db = dynamic_cast<TidaNexusDatabase*>(FDatabase.get());
    TnxResult r = FCursor->ReadBatch(RecCount, forward, rows, atEnd, db ? NexusBatchCutOff(db->NexusSession()) : 0);
    // An empty batch that the engine calls a success is turned into an end, so the caller never
    // gets true with no rows.
    if (r == nxOK && rows.empty())
        r = forward ? nxeEOF : nxeBOF;
    if (r == nxeEOF || r == nxeBOF)
        return Fail(forward ? idaTblEof : idaTblBof, r);
    if (r != nxOK)
        return Fail(idaError, r);
    IdaRecordsFromEngine(FFields, rows, Recs, GetRecordSize(), WithBlobs);
    if (atEnd)
        FReadRecsStop = true;
    FStatusPos.Direction = Direction;
    RecRead = static_cast<int>(rows.size());
    return CheckLastError();
}

bool TidaNexusQuery::GetBookmark(QByteArray& Bookmark)
{
    Bookmark.clear();
    if (!FCursor || !FCursor->HasResult())
        return false;
    // Landing first makes the bookmark name the row that a single read would deliver now.
    Land();
    return FCursor->GetBookmark(Bookmark) == nxOK;
}

bool TidaNexusQuery::SetToBookmark(const QByteArray& Bookmark)
{
    if (!FCursor || !FCursor->HasResult() || FCursor->SetToBookmark(Bookmark) != nxOK)
        return false;
    FStatusPos.Adjusted = true;
    FReadRecsStop = false;
    return true;
}

bool TidaNexusQuery::RangeApply(const void*, const void*, int, int)
{
    throw Exception(QStringLiteral("TidaNexusQuery.RangeApply: no active index"));
}

bool TidaNexusQuery::RangeApplyF(const QVariantList&, const QVariantList&)
{
    throw Exception(QStringLiteral("TidaNexusQuery.RangeApplyF: no active index"));
}

void TidaNexusQuery::RangeClear() { FLastError = TIdaError(); }

// ---------------------------------------------------------------- filters

bool TidaNexusQuery::FilterApply(const QString& Name, const QString& Definition)
{
    if (!CheckOpen() || NoResult())
        return false;
    FLastError = TIdaError();
    // A filter of the same name is replaced: the old one goes first, so an empty Definition
    // amounts to a removal. FilterID is read before FilterInfoDelete, because f points to the
    // entry being deleted.
    if (const TidaFilterInfo* f = FindFilterInfo(Name)) {
        const TnxResult r = FCursor->RemoveFilter(f->FilterID);
        FilterInfoDelete(Name);
        if (r != nxOK)
            return SetError(EngineResultError(r));
    }
    if (Definition.isEmpty())
        return CheckLastError();
    quint32 id = 0;
    const TnxResult r = FCursor->AddFilter(Definition, id);
    if (r != nxOK)
        return SetError(EngineResultError(r));
    TidaFilterInfo info;
    info.Name = Name;
    info.FilterID = id;
    FilterInfoAdd(info);
    FStatusPos = {false, rdForward};
    FReadRecsStop = false;
    return CheckLastError();
}

bool TidaNexusQuery::FilterRemove(const QString& Name)
{
    if (!CheckOpen() || NoResult())
        return false;
    // FilterRemoveBy is given the engine's part as a function; nxOK becomes an empty error there,
    // which stands for success.
    return FilterRemoveBy(Name,
                          [this](uint32_t FilterID) { return EngineResultError(FCursor->RemoveFilter(FilterID)); });
}
