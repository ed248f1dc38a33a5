#pragma once
// TidaManager: the root of the database layer. It keeps the named session
// configurations, turns one into a live session on first use (from a driver
// class registered for the session type, or from a driver library loaded at
// run time), and offers every table operation by session, database and table
// name.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"

#include <QHash>
#include <QLibrary>
#include <QMutex>
#include <QRecursiveMutex>
#include <functional>
#include <memory>

// The two exports of a driver library (C linkage, the program's own types).
using TGetIdaVersion = uint16_t (*)();
using TGetIdaSession = void (*)(TIdaError& Error, IidaManager* Mgr, const QString& Name,
                                TidaConnectionType ConnType, const QString& Host, uint16_t Port,
                                const QString& User, const QString& Password,
                                const QString& TablePassword, const QString& Params,
                                IidaSessionPtr& Session);

class TidaManager : public IidaManager, public std::enable_shared_from_this<TidaManager>
{
public:
    TidaManager();
    ~TidaManager() override;

    // The last error of the calling thread's last operation.
    TIdaError GetLastError() const override;
    QString GetLastErrorText() const override { return IdaErrorToStr(GetLastError()); }
    IidaSessionPtr GetSession(const QString& Name) override { return SessionOpen(Name); }
    int GetSessionCount() const override { return int(FSessions.size()); }
    TidaSessionConfig GetSessionConfig(int Index) override;
    TidaSessionConfig GetSessionConfigByName(const QString& Name) override;
    QString GetDefaultSession() const override { return FDefaultSession; }
    void SetDefaultSession(const QString& Name) override;
    IidaSessionPtr SessionOpen(const QString& Name) override;
    void SessionClose(const QString& Name) override;
    bool SessionAdd(const TidaSessionConfig& Cfg) override;
    bool SessionAdd(const IidaSessionPtr& Sess) override;
    void SessionList(QStringList& List) override;
    bool SessionExists(const QString& Name) override;
    void SessionInfo(const QString& Name, QStringList& Info) override;
    void SessionInfo(int Index, QStringList& Info) override;
    int SessionIndex(const QString& Name) override;
    QString SessionFindByType(TidaSessionType DbType) override;
    void DatabaseList(const QString& SessionName, QStringList& List) override;
    void TableList(const QString& SessionName, const QString& DatabaseName, QStringList& List) override;
    IidaQueryPtr ExecQuery(const QString& Session, const QString& Database, const QString& Passwords,
                           const QString& Query, int Timeout) override;
    IidaTablePtr TableOpen(const QString& Session, const QString& Database, const QString& Table,
                           const QString& Password) override;
    IidaTablePtr TableOpen(const QString& Session, const QString& Database, const QString& Table,
                           const QString& Password, const TidaFields& Fields,
                           const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                           TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                           const TidaBeforeRestructureProcedure& BeforeRestructure) override;
    bool TableCreate(const QString& Session, const QString& Database, const QString& Table,
                     const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                     const TidaTableInfo& TableInfo, bool CanOverwrite, const QString& Params) override;
    IidaTablePtr TableNew(const QString& Session, const QString& Database, const QString& Table,
                          const QString& Password, const TidaFields& Fields,
                          const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                          const QString& CreateParams, TidaTableOpenOptions OpenOptions,
                          const TidaStoredProcedure& StoredProc) override;
    bool TableDelete(const QString& Session, const QString& Database, const QString& Table) override;
    bool TableExists(const QString& Session, const QString& Database, const QString& Table) override;
    bool TableRename(const QString& Session, const QString& Database, const QString& OldName,
                     const QString& NewName) override;
    bool TableChangePassword(const QString& Session, const QString& Database, const QString& Name,
                             const QString& OldPassword, const QString& NewPassword) override;
    bool TableDuplicate(const QString& Session, const QString& Database, const QString& OldName,
                        const QString& NewName, const QString& OldPassword,
                        const QString& NewPassword) override;
    TReadResult TableCopy(const IidaDataSourcePtr& SrcTable, const QString& DestSessionName,
                          const QString& DestDatabaseName, const QString& DestTableName,
                          const QString& DestPassword, uint32_t DestOwner, const QString& DestAppName,
                          bool CanOverwrite, const TidaCopyTableProcedure& CopyProc,
                          void* Cookie) override;
    bool TablePack(const QString& Session, const QString& Database, const QString& Table,
                   const QString& Password) override;
    bool TableEmpty(const QString& Session, const QString& Database, const QString& Table,
                    const QString& Password) override;

    // The library name used for a configuration: DriverDll, or the default of its type.
    static QString DriverLibraryName(const TidaSessionConfig& Cfg);

private:
    struct TSessionEntry
    {
        TidaSessionConfig Config;
        IidaSessionPtr Session;
        std::shared_ptr<QLibrary> Dll; // stays loaded once it has served
    };

    void loadFromLibrary(TSessionEntry& Entry);
    // SessionOpen + DatabaseOpen of the by-name operations; empty on failure
    // with the last error set.
    IidaDatabasePtr openDatabase(const QString& Session, const QString& Database, bool SessionNotFound);

    void SetLastError(const TIdaError& Error);
    // The steps of TableCopy: the destination made like the source and opened
    // exclusively (empty on failure, with the last error set), and the records
    // moved over in batches.
    IidaTablePtr createCopyDestination(const IidaDataSourcePtr& SrcTable, const QString& DestSessionName,
                                       const QString& DestDatabaseName, const QString& DestTableName,
                                       const QString& DestPassword, uint32_t DestOwner, const QString& DestAppName,
                                       bool CanOverwrite);
    TReadResult copyRecords(const IidaDataSourcePtr& SrcTable, const IidaTablePtr& Dest,
                            const TidaCopyTableProcedure& CopyProc, void* Cookie);
    // One operation by names on the database: the database's own answer and
    // last error; false with the opening's error when it cannot be opened.
    bool onDatabase(const QString& Session, const QString& Database, const std::function<bool(IidaDatabase&)>& Call);

    mutable QRecursiveMutex FLock;
    // Every thread that uses the manager sees the errors of its own calls.
    mutable QMutex FErrorLock;
    QHash<TidaThreadId, TIdaError> FLastErrors;
    QList<TSessionEntry> FSessions;
    QString FDefaultSession;
};
