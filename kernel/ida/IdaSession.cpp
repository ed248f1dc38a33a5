/*
 * Implements the driver-independent half of sessions and databases: finding a driver's factory by
 * session type, the list of open databases, and the error handling around the driver's
 * NewDatabase, NewTable and NewQuery. Those methods raise; the public calls around them catch,
 * keep the error in FLastError and answer null or false. A listed database and its session hold
 * each other by shared pointer, so the pair lives until the database leaves the list, through
 * DatabaseClose, Close or the last ReferenceClose of its tables and queries.
 */
#include "kernel/ida/IdaSession.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/ida/IdaRoutines.h"
#include "platform/engine/EngineTypes.h"

#include <QRandomGenerator>
#include <QThread>
#include <array>

TidaThreadId IdaCurrentThreadId() { return reinterpret_cast<TidaThreadId>(QThread::currentThreadId()); }

namespace {
struct ClassRegistry
{
    QMutex Lock;
    std::array<TidaSession::TFactory, IdaSessionTypeCount> Slots;
};
// Built on first use, so a driver may register from a static initializer, whatever the order in
// which units are initialized.
ClassRegistry& registry()
{
    static ClassRegistry r;
    return r;
}
// Types 128 apart share a slot: 0 and 128 both give 0, so the later registration replaces the
// earlier one.
int slotOf(TidaSessionType t) { return int(t) % 128; }
} // namespace

// ---- TidaSession ------------------------------------------------------------

TidaSession::TidaSession(IidaManager*, const QString& Name, TidaConnectionType ConnectionType,
                         const QString&, uint16_t, const QString&, const QString&, const QString&,
                         const QString&)
    : FName(Name), FConnectionType(ConnectionType), FThreadId(IdaCurrentThreadId())
{
}

TidaSession::~TidaSession()
{
    QMutexLocker lock(&FDatabasesLock);
    if (!FDatabases.isEmpty()) {
        WriteLogLine(mtErr, QStringLiteral("TidaSession.Destroy: FDatabases.Count <> 0"));
        FDatabases.clear();
    }
}

void TidaSession::Register(TidaSessionType ssType, TFactory Factory)
{
    const int slot = slotOf(ssType);
    if (slot >= IdaSessionTypeCount)
        return;
    QMutexLocker lock(&registry().Lock);
    registry().Slots[slot] = std::move(Factory);
}

void TidaSession::Unregister(TidaSessionType ssType) { Register(ssType, nullptr); }

TidaSession::TFactory TidaSession::RegisteredClass(TidaSessionType ssType)
{
    const int slot = slotOf(ssType);
    if (slot >= IdaSessionTypeCount)
        return nullptr;
    QMutexLocker lock(&registry().Lock);
    // A copy is returned, so the factory can run outside the lock; it is empty when the slot is,
    // and calling an empty one throws std::bad_function_call.
    return registry().Slots[slot];
}

IidaDatabasePtr TidaSession::DatabaseOpen(const QString& Name)
{
    FLastError = TIdaError();
    {
        QMutexLocker lock(&FDatabasesLock);
        for (const IidaDatabasePtr& db : FDatabases)
            if (AnsiCompareText(db->GetName(), Name) == 0)
                return db;
    }
    try {
        // The lock is not held here: FDatabasesLock is not recursive, and a driver's constructor
        // that called DatabaseCount or DatabaseClose would block on it. shared_from_this throws
        // unless a shared_ptr already owns the session, which ends as null with idaError.
        IidaDatabasePtr db = NewDatabase(shared_from_this(), Name);
        QMutexLocker lock(&FDatabasesLock);
        FDatabases.append(db);
        return db;
    } catch (...) {
        FLastError = CurrentExceptionToIdaError();
        return nullptr;
    }
}

bool TidaSession::DatabaseClose(const QString& Name)
{
    IidaDatabasePtr gone; // released after the lock
    QMutexLocker lock(&FDatabasesLock);
    for (int i = 0; i < FDatabases.size(); ++i)
        if (AnsiCompareText(FDatabases[i]->GetName(), Name) == 0) {
            gone = FDatabases.takeAt(i);
            return true;
        }
    return false;
}

void TidaSession::Close()
{
    // Declared before the lock and so destroyed after it: the databases go with the mutex free,
    // even when one of them calls the session or drops the last reference to it. Swapping the two
    // lines would undo this.
    QList<IidaDatabasePtr> gone;
    QMutexLocker lock(&FDatabasesLock);
    gone.swap(FDatabases);
}

int TidaSession::DatabaseCount() const
{
    QMutexLocker lock(&FDatabasesLock);
    return int(FDatabases.size());
}

// ---- TidaDatabase -----------------------------------------------------------

TidaDatabase::TidaDatabase(const IidaSessionPtr& Session, const QString& Name)
    : FSession(Session), FName(Name)
{
}

IidaQueryPtr TidaDatabase::RunQuery(const QString& Caller, const QString& Query,
                                    const std::function<IidaQueryPtr()>& Make)
{
    // Cleared on each call, so that idaNone after ExecQuery means the statement ran;
    // TableDuplicate relies on this.
    FLastError = TIdaError();
    try {
        IidaQueryPtr q = Make();
        // Counted only after Make has returned, so a failed query owes no ReferenceClose.
        ++FReferenceCount;
        return q;
    } catch (const std::exception& e) {
        FLastError = ExceptionToIdaError(e);
        WriteLogLineFmt(FLastError.DbResult == nxeAborted ? mtInf : mtErr, QStringLiteral("%s: %s (query: %s)"),
                        {Caller, ExceptionText(e), Query});
        return nullptr;
    }
}

bool TidaDatabase::QueryTest(const QString& Passwords, const QString& Query, TidaQueryTest& Info)
{
    FLastError = TIdaError();
    Info = TidaQueryTest();
    try {
        Info = TestQuery(Passwords, Query);
        return true;
    } catch (const std::exception& e) {
        FLastError = ExceptionToIdaError(e);
        return false;
    }
}

TidaQueryTest TidaDatabase::TestQuery(const QString&, const QString&)
{
    throw EidaException(idaSqlCannotPrepare, 0, QStringLiteral("Databáze neumí ověřit dotaz bez jeho provedení"));
}

IidaQueryPtr TidaDatabase::ExecQuery(const QString& Passwords, const QString& Query, int Timeout)
{
    return RunQuery(QStringLiteral("ExecQuery"), Query, [&] { return NewQuery(Passwords, Query, Timeout); });
}

IidaQueryPtr TidaDatabase::ExecReadOnlyQuery(const QString& Passwords, const QString& Query, int Timeout)
{
    return RunQuery(QStringLiteral("ExecReadOnlyQuery"), Query,
                    [&] { return NewReadOnlyQuery(Passwords, Query, Timeout); });
}

IidaQueryPtr TidaDatabase::NewReadOnlyQuery(const QString&, const QString&, int)
{
    throw EidaException(idaSqlCannotPrepare, nxeStatementRefused,
                        QStringLiteral("the driver cannot tell a statement that only reads"));
}

bool IdaStatementRefused(const TIdaError& Error)
{
    // Both parts are needed: the base TestQuery raises the same idaSqlCannotPrepare with DbResult
    // 0, which is no refusal of the statement.
    return Error.Number == idaSqlCannotPrepare && Error.DbResult == nxeStatementRefused;
}

IidaTablePtr TidaDatabase::TableOpen(const QString& Name, const QString& Password,
                                     const TidaFields& Fields, const TidaIndices& Indices,
                                     const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions,
                                     const TidaStoredProcedure& StoredProc,
                                     const TidaBeforeRestructureProcedure& BeforeRestructure)
{
    FLastError = TIdaError();
    try {
        IidaTablePtr t = NewTable(Name, Password, Fields, Indices, TableInfo, OpenOptions, StoredProc,
                                  BeforeRestructure);
        ++FReferenceCount;
        return t;
    } catch (const std::exception& e) {
        FLastError = ExceptionToIdaError(e);
        // Many tables are optional, and a fresh file has none of them yet:
        // the caller, who knows whether it needs the table, tells the user.
        // A missing table is noted, and so is a table of another type where
        // the caller asked for the type: both answer a probe (the table of
        // attached files tries every table of the database). Any other
        // failure is a warning, except an open that the caller stopped on
        // purpose (a background count dropped by its window).
        const bool answer = FLastError.DbResult == nxeNoSuchTable || FLastError.Number == idaTblTestTypeFailed ||
                            FLastError.DbResult == nxeAborted;
        WriteLogLineFmt(answer ? mtInf : mtWrn, QStringLiteral("TableOpen: %s (name: %s)"), {ExceptionText(e), Name});
        return nullptr;
    }
}

void TidaDatabase::ReferenceClose()
{
    --FReferenceCount;
    // With a table and a query open the count is 2; closing one leaves 1 and the database stays
    // listed, closing the other gives 0 and removes it, so the next DatabaseOpen of that name
    // builds a new object.
    if (FReferenceCount <= 0 && FSession) {
        // The session's list may hold the last other reference: keep this
        // object alive until the call has returned.
        auto keep = shared_from_this();
        FSession->DatabaseClose(FName);
    }
}

bool TidaDatabase::TableDuplicate(const QString& OldName, const QString& NewName,
                                  const QString& OldPassword, const QString& NewPassword)
{
    // The open source table counts as a reference too, so closing the INSERT query below does not
    // bring the count to zero and take the database off the list midway.
    IidaTablePtr old = TableOpen(OldName, OldPassword, {}, {}, {}, {}, nullptr, nullptr);
    if (!old)
        return false;
    const TidaFields fields = old->GetFieldList();
    const TidaIndices indices = old->GetIndexList();
    const TidaTableInfo info = old->GetTableInfo();
    bool ok = TableCreate(NewName, NewPassword, fields, indices, info, true, QString());
    if (ok) {
        // The statement touches both tables, so both passwords go in as a comma list: "a" and "b"
        // give "a,b", and an empty one adds no comma.
        QString passwords = OldPassword;
        if (!OldPassword.isEmpty() && !NewPassword.isEmpty())
            passwords += u',';
        passwords += NewPassword;
        // The engine copies the records itself; SELECT * fits because the new table was created
        // from the old one's field list.
        IidaQueryPtr q = ExecQuery(passwords,
                                   QStringLiteral("INSERT INTO ") + SqlQuotedIdent(NewName)
                                       + QStringLiteral(" SELECT * FROM ") + SqlQuotedIdent(OldName)
                                       + u';',
                                   60000);
        if (q)
            q->Close();
        ok = FLastError.Number == idaNone;
    }
    old->Close();
    return ok;
}

QString TidaDatabase::GetUniqueTableName(const QString& Prefix, const QString& Suffix)
{
    QRandomGenerator rnd(quint32(QDateTime::currentMSecsSinceEpoch()));
    for (;;) {
        // bounded(10000) gives 0 to 9999, padded to four digits: prefix "tmp", number 7 and suffix
        // "x" make "tmp0007x". The name is tested, not reserved, so it stays free only until
        // someone creates it.
        const QString candidate =
            Prefix + QString::number(rnd.bounded(10000)).rightJustified(4, u'0') + Suffix;
        if (!TableExists(candidate))
            return candidate;
    }
}
