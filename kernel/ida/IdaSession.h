#pragma once
// The abstract middle of the database layer: a session is one connection of a
// driver and hands out databases by name; a database creates tables and
// queries and runs the table operations and transactions. A driver derives
// both and fills in the pure virtual methods; Boolean operations answer
// false and keep the reason in FLastError.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"

#include <QMutex>
#include <QRecursiveMutex>
#include <functional>

class TidaDatabase;

class TidaSession : public IidaSession, public std::enable_shared_from_this<TidaSession>
{
public:
    // The constructor of a driver's session: it connects and sets FType, and
    // raises EidaException when it cannot.
    using TFactory = std::function<IidaSessionPtr(
        IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
        const QString& Host, uint16_t Port, const QString& User, const QString& Password,
        const QString& TablePassword, const QString& Params)>;

    TidaSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                const QString& Host, uint16_t Port, const QString& User, const QString& Password,
                const QString& TablePassword, const QString& Params);
    ~TidaSession() override;

    // Registers a driver's session class for a session type (modulo 128); a
    // registered class wins over any driver library.
    static void Register(TidaSessionType ssType, TFactory Factory);
    template <class T>
    static void Register(TidaSessionType ssType)
    {
        Register(ssType, [](IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                            const QString& Host, uint16_t Port, const QString& User,
                            const QString& Password, const QString& TablePassword,
                            const QString& Params) -> IidaSessionPtr {
            return std::make_shared<T>(Mgr, Name, ConnectionType, Host, Port, User, Password,
                                       TablePassword, Params);
        });
    }
    static void Unregister(TidaSessionType ssType);
    static TFactory RegisteredClass(TidaSessionType ssType);

    QString GetName() const override { return FName; }
    bool IsNexus3() const override { return FType == stNexus3; }
    TIdaError GetLastError() const override { return FLastError; }
    QString GetLastErrorText() const override { return IdaErrorToStr(FLastError); }
    TidaSessionType GetType() const override { return FType; }
    TidaConnectionType GetConnectionType() const override { return FConnectionType; }
    TidaThreadId GetThreadId() const override { return FThreadId; }
    IidaDatabasePtr GetDatabase(const QString& Name) override { return DatabaseOpen(Name); }
    void SetOnProgress(const TIdaOnProgress& Value) override { FOnProgress = Value; }
    TIdaOnProgress GetOnProgress() const override { return FOnProgress; }
    IidaDatabasePtr DatabaseOpen(const QString& Name) override;
    bool DatabaseClose(const QString& Name) override;
    void Close() override;
    // Number of databases in the open list.
    int DatabaseCount() const;

protected:
    // The driver's database class: constructs one of its databases.
    virtual IidaDatabasePtr NewDatabase(const IidaSessionPtr& Session, const QString& Name) = 0;

    QString FName;
    TidaSessionType FType = stNexus1;
    TidaConnectionType FConnectionType = ctTCP;
    TidaThreadId FThreadId = 0;
    TIdaError FLastError;
    TIdaOnProgress FOnProgress;

private:
    mutable QMutex FDatabasesLock;
    QList<IidaDatabasePtr> FDatabases;
};

class TidaDatabase : public IidaDatabase, public std::enable_shared_from_this<TidaDatabase>
{
public:
    TidaDatabase(const IidaSessionPtr& Session, const QString& Name);

    QString GetName() const override { return FName; }
    IidaSessionPtr GetSession() const override { return FSession; }
    TIdaError GetLastError() const override { return FLastError; }
    QString GetLastErrorText() const override { return IdaErrorToStr(FLastError); }
    IidaQueryPtr ExecQuery(const QString& Passwords, const QString& Query, int Timeout) override;
    bool QueryTest(const QString& Passwords, const QString& Query, TidaQueryTest& Info) override;
    IidaQueryPtr ExecReadOnlyQuery(const QString& Passwords, const QString& Query, int Timeout) override;
    IidaTablePtr TableOpen(const QString& Name, const QString& Password, const TidaFields& Fields,
                           const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                           TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                           const TidaBeforeRestructureProcedure& BeforeRestructure) override;
    void ReferenceClose() override;
    bool TableDuplicate(const QString& OldName, const QString& NewName, const QString& OldPassword,
                        const QString& NewPassword) override;
    QString GetUniqueTableName(const QString& Prefix, const QString& Suffix) override;

    int ReferenceCount() const { return FReferenceCount; }
    // Counts one more table or query that will call ReferenceClose.
    void ReferenceOpen() { ++FReferenceCount; }

    // The driver's table class: constructs (opens, creates, restructures) a
    // table and raises EidaException when it cannot.
    virtual IidaTablePtr NewTable(const QString& Name, const QString& Password,
                                  const TidaFields& Fields, const TidaIndices& Indices,
                                  const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions,
                                  const TidaStoredProcedure& StoredProc,
                                  const TidaBeforeRestructureProcedure& BeforeRestructure) = 0;
    // The driver's query class: prepares and runs the statement.
    virtual IidaQueryPtr NewQuery(const QString& Passwords, const QString& Query, int Timeout) = 0;
    // The driver's preparation without a run (raises EidaException); the
    // base refuses, for drivers whose store cannot tell.
    virtual TidaQueryTest TestQuery(const QString& Passwords, const QString& Query);
    // The same for a statement that must only read; a driver without a
    // store that can tell refuses every statement.
    virtual IidaQueryPtr NewReadOnlyQuery(const QString& Passwords, const QString& Query, int Timeout);

protected:
    IidaDatabasePtr Self() { return shared_from_this(); }
    // Make's query, counted as open; null with the last error (and a log
    // line naming Caller) when it raises.
    IidaQueryPtr RunQuery(const QString& Caller, const QString& Query, const std::function<IidaQueryPtr()>& Make);

    IidaSessionPtr FSession;
    QString FName;
    TIdaError FLastError;
    int FReferenceCount = 0;
};
