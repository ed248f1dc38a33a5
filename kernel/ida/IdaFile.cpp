/*
 * Wraps one database table: opens it through a session, keeps it open or gives it back when idle,
 * and reads, writes and searches its records. BeginWork opens the table if needed and raises
 * FInWork; EndWork lowers it and, for an attached wrapper, starts the idle timer at zero, whose
 * expiry closes the table. The block reads share one pattern: a reused buffer is filled, each
 * record goes to a callback, and its strings and blobs are released before the next block. A
 * failed open is kept in FOpenResult, which answers for the last error while no table is held.
 */
#include "kernel/ida/IdaFile.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaFieldsRead.h"
#include "platform/engine/EngineTypes.h"
#include "platform/engine/SqlLiterals.h"

#include <QScopeGuard>
#include <QTimer>
#include <vector>

namespace {

// Records are read in blocks of this many into one buffer per call, and each
// record's strings and blobs are released after its callback, so that reading
// a large table keeps memory flat.
constexpr int ReadBlock = 1000;
// An attached wrapper gives its table back after this pause without work.
constexpr int AttachIdleMs = 10000;

// A zeroed buffer of Count records of Size bytes.
std::vector<char> RecordBuffer(int Count, int Size)
{
    // Both factors are widened before the multiplication, so a large product does not overflow
    // int, and negative values count as 0. The extra byte keeps the vector non-empty: 1000 records
    // of 40 bytes take 40001, and no records still take 1, so data() points at real memory.
    return std::vector<char>(static_cast<size_t>(std::max(Count, 0)) * static_cast<size_t>(std::max(Size, 0)) + 1,
                             '\0');
}

// Calls Proc for each of the Count records of Buffer (Size bytes apart) and
// releases each record's strings and blobs (Release) right after its call.
// Proc answers false to stop; the records it never saw, after a stop or an
// exception, are released as well. Answers whether all were visited.
template <class R, class P>
bool ForEachRecord(char* Buffer, int Count, int Size, R Release, P Proc)
{
    // Index of the first record not yet handed to Proc. It is raised before the call, so the
    // record in hand belongs to the inner guard alone and nothing is released twice. With Count 5
    // and a stop at the third record, the inner guard releases index 2 and the outer one 3 and 4.
    int pending = 0;
    const auto rest = qScopeGuard([&] {
        for (; pending < Count; ++pending)
            Release(Buffer + static_cast<size_t>(pending) * Size);
    });
    while (pending < Count) {
        void* rec = Buffer + static_cast<size_t>(pending++) * Size;
        const auto release = qScopeGuard([&] { Release(rec); });
        if (!Proc(rec))
            return false;
    }
    return true;
}

} // namespace

TIdaFile::TIdaFile(const IidaSessionPtr& Session, TIdaOpenMode OpenMode, const TIdaFullName& FullName,
                   const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                   TidaTableOpenOptions OpenOptions)
    : FOpenMode(OpenMode)
    , FSession(Session)
    , FDatabaseName(FullName.DatabaseName)
    , FTableName(FullName.TableName)
    , FPassword(FullName.Password)
    , FFields(Fields)
    , FIndices(Indices)
    , FTableInfo(TableInfo)
    , FOpenOptions(OpenOptions)
    , FTimer(std::make_unique<QTimer>())
{
    FTimer->setSingleShot(true);
    // Interval 0 doubles as the mark of a wrapper that keeps its table: EndWork never starts the
    // timer for it. An attached wrapper gets the idle pause.
    FTimer->setInterval(OpenMode == omOpen ? 0 : AttachIdleMs);
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { OnTimerIntervalElapsed(); });
}

// An attached wrapper only asks whether the table exists and leaves the opening to the first
// BeginWork. In the other case the table is opened here, and a failure is thrown, so the caller
// never gets an object whose open was refused.
void TIdaFile::AfterConstruction()
{
    if (FOpenMode == omAttach) {
        FTableExists = false;
        if (FSession) {
            IidaDatabasePtr db = FSession->DatabaseOpen(FDatabaseName);
            FTableExists = db && db->TableExists(FTableName);
        }
        return;
    }
    TIdaError error;
    Open_Internal(error);
    if (error.Number != idaNone)
        throw EidaException(error);
    FTableExists = true;
}

TIdaFile::~TIdaFile()
{
    // Made without Create, the object never ran BeforeDestruction: the table
    // still goes back to its database.
    if (FTable)
        CloseAndNil(FTable);
}

void TIdaFile::BeforeDestruction()
{
    // Stopped first, so the idle timeout cannot close the table a second time during the teardown.
    FTimer->stop();
    if (FTable) {
        const TIdaFullName name = FTable->GetFullName();
        // Its last owner letting the file go is how the table closes: noted
        // for an administrator who follows the tables, not a warning.
        WriteLogLine(mtInf, QStringLiteral("TidaFile.Destroy: Uvolnění neuzavřené tabulky ") +
                                FormatIdaName(name.DatabaseName, name.TableName));
        // An exception must not escape while the object is being destroyed. If BeforeClose throws,
        // FTable is still set, and the destructor then closes it.
        try {
            CloseTable();
        } catch (const std::exception& e) {
            WriteLogLine(mtErr, QStringLiteral("TidaFile.Destroy: ") + QString::fromUtf8(e.what()));
        }
    }
    FSession.reset();
}

// ---------------------------------------------------------------- opening

void TIdaFile::Open_Internal(TIdaError& Error)
{
    Error = TIdaError();
    auto refuse = [&](const QString& text, TidaErrorNumber number) {
        WriteLogLine(mtErr, text);
        Error = TIdaError(number);
    };
    if (FTable)
        return refuse(QStringLiteral("TidaFile.Open_Internal: FTable <> NIL"), idaTblOpened);
    // A running idle timer would close the new table while it is in use. BeginWork stops the timer
    // before it comes here, so only a call by another way can meet this.
    if (FTimer->isActive())
        return refuse(QStringLiteral("TidaFile.Open_Internal: FTimer.Enabled"), idaError);
    if (FDatabaseName.isEmpty())
        return refuse(QStringLiteral("TidaFile.Open_Internal: FDatabaseName = \"\""), idaDbInvalidName);
    if (FTableName.isEmpty())
        return refuse(QStringLiteral("TidaFile.Open_Internal: FTableName = \"\""), idaTblInvalidName);
    if (!FSession)
        return refuse(QStringLiteral("TidaFile.Open_Internal (%1->%2; session is nil)").arg(FDatabaseName, FTableName),
                      idaSessNotFound);

    IidaDatabasePtr db = FSession->DatabaseOpen(FDatabaseName);
    if (!db) {
        WriteLogLine(mtDbg, QStringLiteral("TidaFile.Open_Internal: %1:%2 - %3")
                                .arg(FSession->GetName(), FDatabaseName, FSession->GetLastErrorText()));
        Error = FSession->GetLastError();
        return;
    }
    // This callback and the next one capture the wrapper itself, so the table must not call them
    // once the wrapper is gone.
    TidaStoredProcedure storedProc = [this](const void* Rec, int Field, const QString& FieldName, QVariant& Value) {
        StoredProcedure(Rec, Field, FieldName, Value);
    };
    TidaBeforeRestructureProcedure beforeRestructure = [this](const QString& Session, const QString& Database,
                                                              const QString& Table, const QString& Password,
                                                              TVersion OldVersion) {
        return BeforeRestructure(Session, Database, Table, Password, OldVersion);
    };
    FTable = db->TableOpen(FTableName, FPassword, FFields, FIndices, FTableInfo, FOpenOptions, storedProc,
                           beforeRestructure);
    if (!FTable) {
        WriteLogLine(mtDbg, QStringLiteral("TidaFile.Open_Internal: %1:%2->%3 - %4")
                                .arg(FSession->GetName(), FDatabaseName, FTableName, db->GetLastErrorText()));
        Error = db->GetLastError();
        return;
    }
    FTable->SetShownByValue([this](int Field) { return ShownByValue(Field); });
    if (FTable->GetStateOptions().Contains(soRestructured)) {
        // Cleared before the hook runs, so that only this call of TableRestructured can ask for
        // the repair mark to stay. The hook gets FTable by reference and may empty it, hence the
        // new test below. A RepairDone that fails is only logged, and the opening goes on.
        FKeepRepairPending = false;
        TableRestructured(FTable);
        if (FTable && !FKeepRepairPending && !FTable->RepairDone())
            WriteLogLine(mtErr, QStringLiteral("TidaFile.Open_Internal: %1->%2 - the repair mark stays: %3")
                                    .arg(FDatabaseName, FTableName, FTable->GetLastErrorText()));
    }
    try {
        AfterOpen();
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
    }
}

void TIdaFile::CloseTable()
{
    if (!FTable)
        return;
    // Runs while FTable is still open, so BeforeClose can use the table; with no table open it is
    // not called at all.
    BeforeClose();
    CloseAndNil(FTable);
}

// Each call needs one EndWork, even when the open failed, because the count rises either way.
// While FOpenResult holds an error the open is not tried again here, so a table that cannot be
// opened does not cost a new attempt with every operation.
void TIdaFile::BeginWork()
{
    // Must come before the open, which refuses to run while the timer is active.
    FTimer->stop();
    if (!FTable && FOpenResult.Number == idaNone) {
        TIdaError error;
        Open_Internal(error);
        FOpenResult = error;
    }
    ++FInWork;
}

// Nested work counts down 2, 1, 0, and only the step to 0 starts the idle pause. A call without
// its BeginWork is logged and leaves the count at 0, so it cannot upset later pairs.
void TIdaFile::EndWork()
{
    if (FInWork <= 0) {
        WriteLogLine(mtErr, QStringLiteral("TidaFile.EndWork: FInWork <= 0 in table ") + FTableName);
        return;
    }
    --FInWork;
    // A timer with interval 0 would fire as soon as the event loop ran and close a table meant to
    // stay open.
    if (FInWork == 0 && FTimer->interval() != 0)
        FTimer->start();
}

// The timer is single-shot, so after this call nothing closes the table until an EndWork starts
// the pause anew. Work still in progress keeps the table open and is only logged.
void TIdaFile::OnTimerIntervalElapsed()
{
    if (FInWork < 1) {
        CloseTable();
        return;
    }
    WriteLogLine(mtErr, QStringLiteral("TidaFile.OnTimerIntervalElapsed: FInWork > 0 in table ") + FTableName);
}

bool TIdaFile::IdleTimerActive() const { return FTimer->isActive(); }
int TIdaFile::IdleTimerInterval() const { return FTimer->interval(); }

// Closes at once, whatever FInWork says. A later BeginWork opens the table again as long as
// FOpenResult holds no error.
void TIdaFile::Close()
{
    FTimer->stop();
    CloseTable();
}

// Takes no work of its own, so the table must already be open, or the answer is false. Each sees
// all Count records or none of them, because it is called only when the whole read succeeded; a
// Count of 0 or less succeeds without touching the table.
bool TIdaFile::ReadCountedRecords(int Count, const std::function<void(const void* Rec)>& Each)
{
    if (!FTable)
        return false;
    if (Count <= 0)
        return true;
    const size_t size = size_t(FTable->GetRecordSize());
    std::vector<char> buffer(size * size_t(Count), 0);
    FTable->First();
    const bool ok = FTable->RecordsReadAll(buffer.data(), Count, true, rdForward);
    for (int i = 0; i < Count; ++i) {
        void* rec = buffer.data() + size * size_t(i);
        if (ok)
            Each(rec);
        // Done after a failed read as well, since some records may have received strings or blobs
        // before the failure. The buffer itself frees only the raw bytes.
        FTable->RecordNull(rec);
    }
    return ok;
}

// ---------------------------------------------------------------- hooks

bool TIdaFile::BeforeRestructure(const QString&, const QString&, const QString&, const QString&, TVersion)
{
    return true;
}

void TIdaFile::TableRestructured(IidaTablePtr&) {}

void TIdaFile::StoredProcedure(const void*, int, const QString&, QVariant&) {}

uint64_t TIdaFile::ShownByValue(int) { return 0; }

// ---------------------------------------------------------------- properties

QString TIdaFile::GetSessionName() const { return FSession ? FSession->GetName() : QString(); }

TIdaFullName TIdaFile::GetFullName() const { return MakeIdaFullName(FDatabaseName, FTableName, FPassword); }

TidaTableInfo TIdaFile::GetTableInfo()
{
    const auto work = Work();
    // Without a table the getters answer with an empty value, which looks the same as a real empty
    // one; GetLastError tells the two apart.
    return FTable ? FTable->GetTableInfo() : TidaTableInfo();
}

void TIdaFile::SetTableInfo(const TidaTableInfo& Value)
{
    const auto work = Work();
    if (FTable)
        FTable->SetTableInfo(Value);
}

TidaTableStateOptions TIdaFile::GetStateOptions()
{
    const auto work = Work();
    return FTable ? FTable->GetStateOptions() : TidaTableStateOptions();
}

TVersion TIdaFile::GetAuthenticVersion()
{
    const auto work = Work();
    return FTable ? FTable->GetAuthenticVersion() : TVersion();
}

// Holding the returned pointer does not count as work. A caller that uses an attached table for
// longer than the idle pause needs its own BeginWork and EndWork around that use.
IidaDataSourcePtr TIdaFile::GetDataSource()
{
    const auto work = Work();
    return FTable;
}

// Does not open the table, so asking for the error cannot change it. FOpenResult is seen only
// while no table is held.
TIdaError TIdaFile::GetLastError() const { return FTable ? FTable->GetLastError() : FOpenResult; }

QString TIdaFile::GetLastErrorStr() const
{
    return FTable ? FTable->GetLastErrorText() : IdaErrorToStr(FOpenResult);
}

QString TIdaFile::GetAppData(const QString& Name)
{
    const auto work = Work();
    return FTable ? FTable->GetCommentValue(Name) : QString();
}

void TIdaFile::SetAppData(const QString& Name, const QString& Value)
{
    const auto work = Work();
    if (FTable)
        FTable->SetCommentValue(Name, Value);
}

// ---------------------------------------------------------------- records

bool TIdaFile::RecordExists(const void* Rec)
{
    const auto work = Work();
    return FTable && FTable->Seek(Rec, true, 0, rdForward);
}

bool TIdaFile::RecordRead(void* Rec)
{
    const auto work = Work();
    return FTable && FTable->RecordFind(Rec, true, 0);
}

bool TIdaFile::RecordWrite(const void* Rec)
{
    const auto work = Work();
    return FTable && FTable->RecordWrite(Rec);
}

bool TIdaFile::RecordDelete(const void* Rec)
{
    const auto work = Work();
    // RecordDelete of the table takes no record and works on the one Seek has just found, so the
    // order of the conditions matters. A record that is not there gives false and nothing is
    // deleted.
    return FTable && FTable->Seek(Rec, true, 0, rdForward) && FTable->RecordDelete();
}

void TIdaFile::RecordNull(void* Rec)
{
    const auto work = Work();
    if (FTable)
        FTable->RecordNull(Rec);
}

bool TIdaFile::Clear()
{
    const auto work = Work();
    return FTable && FTable->Clear();
}

int TIdaFile::RecordSize()
{
    const auto work = Work();
    return FTable ? FTable->GetRecordSize() : 0;
}

int TIdaFile::RecordCount()
{
    const auto work = Work();
    return FTable ? FTable->GetRecordCount() : 0;
}

// ---------------------------------------------------------------- reading

TReadResult TIdaFile::ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                  bool WithBlobs, TidaTableReadingDirection Direction, const TRecReadProc& Proc)
{
    // FTable is read inside the lambda, after ReadOwnRecords has taken the work and checked the
    // table. Read any earlier, it could still be null in an attached wrapper.
    return ReadOwnRecords(
        [&] { return ReadRecords(Progress, ProgressCaption, FTable, Filter, WithBlobs, Direction, Proc); });
}

// Proc may rely only on the fields listed in Fields: the others are empty from a source that can
// skip them and filled from one that reads whole records.
TReadResult TIdaFile::ReadRecordsFields(TProgressMode Progress, const QString& ProgressCaption,
                                        const QString& Filter, const QList<int>& Fields,
                                        TidaTableReadingDirection Direction, const TRecReadProc& Proc)
{
    return ReadOwnRecords([&] {
        IidaDataSource& source = *FTable;
        return ReadBlocks(
            Progress, ProgressCaption, FTable, Filter, Direction,
            [&](void* Recs, int RecCount, int& RecRead) {
                return IdaRecordsReadFields(source, Recs, RecCount, RecRead, Fields, Direction);
            },
            Proc);
    });
}

// Stored false together with lrOK means that Proc saw nothing and the caller has to read the
// records another way. Direction sets both the starting end and the way of reading, and an empty
// Fields asks for all fields.
TReadResult TIdaFile::ReadRecordsStored(TProgressMode Progress, const QString& ProgressCaption,
                                        TidaTableReadingDirection Direction,
                                        const std::function<void(const IidaStoredRow&)>& Proc, bool& Stored,
                                        const std::function<void()>& AfterBlock, const QList<int>& Fields)
{
    Stored = false;
    return ReadOwnRecords([&] {
        if (!FTable->CanReadStored())
            return lrOK;
        Stored = true;
        IidaTable& table = *FTable;
        ProgressInit(Progress, table.GetRecordCount(), ProgressCaption,
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        const auto finish = qScopeGuard([] { ProgressDone(); });
        if (Direction == rdForward)
            table.First();
        else
            table.Last();
        for (;;) {
            int count = 0;
            if (Fields.isEmpty() ? !table.RecordsReadStored(ReadBlock, Direction, Proc, count)
                                 : !table.RecordsReadStoredFields(ReadBlock, Direction, Fields, Proc, count)) {
                // A read that ends answers false too, without an error.
                const TidaErrorNumber e = table.GetLastError().Number;
                return e == idaNone || e == idaTblEof || e == idaTblBof ? lrOK : lrError;
            }
            // A read that succeeds without rows has to end the loop, which would otherwise go
            // round forever.
            if (count <= 0)
                return lrOK;
            // Called once for each block that held rows, before the progress is counted, so it
            // also runs for the block in which the user interrupts.
            if (AfterBlock)
                AfterBlock();
            // Counted row by row, as the records' read counts them.
            for (int k = 0; k < count; ++k) {
                ProgressIncrement(1);
                // Proc has already had the whole block here. An interruption noticed at row 300 of
                // 1000 still means that all 1000 rows were handed over.
                if (ProgressInterrupted())
                    return lrAbort;
            }
        }
    });
}

// The work is held for the whole read, so the idle timeout cannot close the table even if a
// callback lets events run. An exception that reaches this point is logged and becomes lrError.
TReadResult TIdaFile::ReadOwnRecords(const std::function<TReadResult()>& Read)
{
    const auto work = Work();
    if (!FTable)
        return lrError;
    try {
        // The active index may be another one, since FindText leaves the index of its last range
        // active.
        FTable->ActivatePrimaryIndex();
        return Read();
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TIdaFile.Records: ") + QString::fromUtf8(e.what()) + QStringLiteral(" (") +
                                FDatabaseName + QStringLiteral("->") + FTableName + u')');
        return lrError;
    }
}

namespace {
// Raises the source's last error when a range or filter was refused.
void ApplyOrFail(IidaDataSource& Source, bool Applied)
{
    // A source may refuse without setting an error; idaError then stands in, so the exception
    // never carries idaNone.
    if (!Applied)
        throw EidaException(Source.GetLastError().Number != idaNone ? Source.GetLastError() : TIdaError(idaError));
}
} // namespace

// Reads a source given by the caller, so it takes no work and leaves the active index as it is;
// keeping Source open is the caller's part.
TReadResult TIdaFile::ReadRecords(TProgressMode Progress, const QString& ProgressCaption,
                                  const IidaDataSourcePtr& Source, const QString& Filter, bool WithBlobs,
                                  TidaTableReadingDirection Direction, const TRecReadProc& Proc)
{
    if (!Source)
        return lrError;
    return ReadBlocks(
        Progress, ProgressCaption, Source, Filter, Direction,
        [&](void* Recs, int RecCount, int& RecRead) {
            return Source->RecordsRead(Recs, RecCount, RecRead, WithBlobs, Direction);
        },
        Proc);
}

// Proc gets a pointer into the shared buffer, valid only during the call: the record's strings and
// blobs are released right after it and the next block overwrites the bytes. With 2500 records the
// blocks hold 1000, 1000 and 500.
TReadResult TIdaFile::ReadBlocks(TProgressMode Progress, const QString& ProgressCaption,
                                 const IidaDataSourcePtr& Source, const QString& Filter,
                                 TidaTableReadingDirection Direction, const TBlockRead& BlockRead,
                                 const TRecReadProc& Proc)
{
    try {
        const int size = Source->GetRecordSize();
        std::vector<char> buffer = RecordBuffer(ReadBlock, size);
        ProgressInit(Progress, Source->GetRecordCount(), ProgressCaption,
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        const bool filtered = !Filter.isEmpty();
        // Set up before the filter is applied, so the filter and the progress are cleared on every
        // way out, including a refused filter, an interruption and an exception from Proc.
        const auto finish = qScopeGuard([&] {
            if (filtered)
                Source->FilterRemove(QStringLiteral("ReadRecords"));
            ProgressDone();
        });
        if (filtered)
            ApplyOrFail(*Source, Source->FilterApply(QStringLiteral("ReadRecords"), Filter));
        // Positioned only after the filter is on, so that the reading starts within the filtered
        // records.
        if (Direction == rdForward)
            Source->First();
        else
            Source->Last();
        int count = 0;
        while (BlockRead(buffer.data(), ReadBlock, count)) {
            const bool all = ForEachRecord(
                buffer.data(), count, size, [&](void* rec) { Source->RecordNullDynFields(rec); },
                [&](void* rec) {
                    Proc(rec);
                    ProgressIncrement(1);
                    // Tested after Proc, so the record in hand is always finished. A stop here
                    // makes ForEachRecord release the rest of the block unseen.
                    return !ProgressInterrupted();
                });
            if (!all)
                return lrAbort;
        }
        return lrOK;
    } catch (const std::exception& e) {
        const TIdaFullName name = Source->GetFullName();
        WriteLogLine(mtErr, QStringLiteral("TidaDataSource.ReadRecords: ") + QString::fromUtf8(e.what()) + QStringLiteral(" (") +
                                FormatIdaName(name.DatabaseName, name.TableName) + u')');
        return lrError;
    }
}

// The keyword is added only where it is lacking, in any letter case: "Id=5" becomes "WHERE Id=5",
// "where Id=5" stays as it is, and an empty condition stays empty.
QString TIdaFile::ReadRecordsSqlText(const QString& TableName, const QString& SQLCondition, int Limit)
{
    const QString condition = SQLCondition.isEmpty() || SQLCondition.toUpper().contains(QStringLiteral("WHERE"))
                                  ? SQLCondition
                                  : QStringLiteral("WHERE ") + SQLCondition;
    return SqlSelectTopFrom(Limit, QStringLiteral("Source"), TableName, condition);
}

TReadResult TIdaFile::ReadRecordsSql(const QString& SQLCondition, int Limit, int TimeOut,
                                     const TRecReadProc& ReadProc)
{
    IidaQueryPtr query;
    {
        // The work covers only the making of the query. The records are then read from the query
        // itself, so ReadProc runs after this scope has let the table go.
        const auto work = Work();
        if (!FTable)
            return lrError;
        IidaDatabasePtr db = FTable->GetDatabase();
        if (db)
            query = db->ExecQuery(QString(), ReadRecordsSqlText(FTableName, SQLCondition, Limit), TimeOut);
    }
    if (!query)
        return lrError;
    // Also closes the query when ReadProc throws; such an exception is not caught here and reaches
    // the caller.
    const auto closeQuery = qScopeGuard([&] { CloseAndNil(query); });
    const int size = query->GetRecordSize();
    std::vector<char> buffer = RecordBuffer(ReadBlock, size);
    query->First();
    int count = 0;
    while (query->RecordsRead(buffer.data(), ReadBlock, count, true, rdForward))
        ForEachRecord(buffer.data(), count, size, [&](void* rec) { query->RecordNull(rec); },
                      [&](void* rec) {
                          ReadProc(rec);
                          return true;
                      });
    return lrOK;
}

// Searches the columns one after another, each with its own limit of MaxCount. With MaxCount 50
// and three columns ReadProcBack can be called 150 times, and a record that matches in two columns
// can be handed over twice.
TReadResult TIdaFile::FindText(const QString& Text, const TWizardFields& Wizards, int MaxCount, bool WithBlobs,
                               const TRecReadProc& ReadProcBack)
{
    const auto work = Work();
    if (!FTable)
        return lrError;
    try {
        const int size = FTable->GetRecordSize();
        std::vector<char> buffer = RecordBuffer(MaxCount, size);
        const QString filterName = QStringLiteral("FindText");
        for (const TWizardField& w : Wizards) {
            // Both flags belong to one column and are set only after a successful apply, so the
            // guard undoes just what this column has put on the table.
            bool ranged = false, filtered = false;
            // A failing column must not leave its range or filter on the table.
            const auto restore = qScopeGuard([&] {
                if (ranged)
                    FTable->RangeClear();
                else if (filtered)
                    FTable->FilterRemove(filterName);
            });
            // A range or filter that cannot be applied fails the search:
            // the table would otherwise hand out every record as a hit.
            auto range = [&](const QVariant& from, const QVariant& to) {
                // The bounds of a range are values of the active index, so the index has to be
                // chosen first.
                FTable->SetActiveIndex(w.LinkIndex);
                ApplyOrFail(*FTable, FTable->RangeApplyF({from}, {to}));
                ranged = true;
            };
            auto filter = [&](const QString& condition) {
                ApplyOrFail(*FTable, FTable->FilterApply(filterName, condition));
                filtered = true;
            };
            // The text the user typed reaches the condition only as a quoted
            // literal, and its "%" and "_" only as themselves: an equal text
            // "%" finds the records that hold "%", not every record.
            auto like = [&](const QString& before, const QString& after) {
                // Live wildcards come only from before and after: none for an equal text, one
                // behind for a beginning, one on each side for a contained text.
                filter(SqlLikeNoCase(w.Name, before + SqlLikeLiteral(Text) + after));
            };
            switch (w.Find) {
            case wfNone:
                continue;
            case wfEqualNumber: {
                // Parsing with two different defaults shows whether the text is a number: "12"
                // gives 12 both times, while "abc" gives 0 and then 1. The texts "0" and "1" still
                // pass as numbers.
                const int32_t n = StrToIntDefDec(Text, 0);
                if (n != StrToIntDefDec(Text, 1))
                    continue;  // not a decimal number
                if (!w.LinkIndex.isEmpty())
                    range(n, n);
                else
                    filter(w.Name + u'=' + QString::number(n));
                break;
            }
            case wfEqualText:
                if (!w.LinkIndex.isEmpty())
                    range(Text, Text);
                else
                    like(QString(), QString());
                break;
            case wfStartText:
                // No index range: in Czech order the texts that begin with "C"
                // are not one run ("ch" sorts after "h"), and a bound such as
                // Text + "ŽŽŽ" misses texts going on with a character sorting
                // after it.
                like(QString(), QStringLiteral("%"));
                break;
            case wfContainText:
                like(QStringLiteral("%"), QStringLiteral("%"));
                break;
            }
            FTable->First();
            int count = 0;
            // A single read of at most MaxCount records, with no second block. With MaxCount 0 or
            // less the buffer has no room for a record, so nothing is read.
            if (MaxCount > 0 && FTable->RecordsRead(buffer.data(), MaxCount, count, WithBlobs, rdForward))
                ForEachRecord(buffer.data(), count, size, [&](void* rec) { FTable->RecordNullDynFields(rec); },
                              [&](void* rec) {
                                  ReadProcBack(rec);
                                  return true;
                              });
        }
        return lrOK;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TIdaFile.FindText: ") + QString::fromUtf8(e.what()) + QStringLiteral(" (") +
                                FDatabaseName + QStringLiteral("->") + FTableName + u')');
        FOpenResult = TIdaError(idaError);
        return lrError;
    }
}

// An empty result means failure, with the reason in Error; on success Error is left untouched.
// Session is set in either case and is null when the default session could not be had.
QString TIdaFile::UniqueTempTableName(IidaManager& Ida, const QString& DatabaseName, const QString& TablePrefix,
                                      IidaSessionPtr& Session, TIdaError& Error)
{
    Session = Ida.GetSession(Ida.GetDefaultSession());
    const IidaDatabasePtr db = Session ? Session->GetDatabase(DatabaseName) : nullptr;
    if (!db) {
        Error = Session ? Session->GetLastError() : Ida.GetLastError();
        // A failure must not come back looking like success, so a missing error number is
        // replaced, here and for the name below.
        if (Error.Number == idaNone)
            Error = TIdaError(idaDbUnknown);
        return {};
    }
    // For the prefix "Tmp" the database is asked with "<Tmp" and ">".
    const QString name = db->GetUniqueTableName(u'<' + TablePrefix, QStringLiteral(">"));
    if (name.isEmpty()) {
        Error = db->GetLastError();
        if (Error.Number == idaNone)
            Error = TIdaError(idaTblInvalidName);
    }
    return name;
}

bool IdaConnectionLost(IidaFile* File)
{
    // A write that failed for the loss answers with its own kind and the
    // store's code of the loss.
    const auto lost = [](const TIdaError& E) { return E.Number == idaConnLost || E.DbResult == nxeConnectionLost; };
    if (!File)
        return false;
    // The file's own error is looked at first, because GetDataSource takes work and may open the
    // table. A source that is not an IidaTable has no database to ask and gives false.
    if (lost(File->GetLastError()))
        return true;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File->GetDataSource());
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    return db && lost(db->GetLastError());
}
