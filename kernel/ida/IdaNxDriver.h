#pragma once
// The driver of the embedded engine (session type stNexus4): session,
// database and table on the engine layer of platform/engine.
#include "kernel/ida/IdaTable.h"
#include "kernel/ida/IdaValuesAdd.h"
#include "platform/engine/Engine.h"

#include <functional>
#include <vector>

// ---- engine results ----------------------------------------------------------
// The layer's error number for an engine result code.
TidaErrorNumber EngineResultToIdaError(TnxResult Code);
// Raises EidaException for a non-zero code: the number from the table, the
// code as DbResult and the engine's text as Info.
void CheckEngineResult(TnxResult Code);
// Raises EidaException with Number and EngineResult; Info is Text when given,
// else the engine's text for the code (empty for 0).
[[noreturn]] void RaiseEngineError(TidaErrorNumber Number, TnxResult EngineResult, const QString& Text = QString());
// The TIdaError of an engine result (idaNone for 0).
TIdaError EngineResultError(TnxResult Code);

// ---- temporary tables register -------------------------------------------------
// The list "TempFiles" of the user's settings: session\database\table items of
// temporary tables still to be deleted.
void TempTableAdd(const QString& Session, const QString& Database, const QString& Table);
void TempTableRemove(const QString& Session, const QString& Database, const QString& Table);
void DeleteTempTables(IidaManager& Manager);
QStringList TempTableList();

// ---- session ---------------------------------------------------------------------
class IidaRequestConnection;
class IidaRequestHandler;

class TidaNexusSession : public TidaSession
{
public:
    TidaNexusSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                     const QString& Host, uint16_t Port, const QString& User, const QString& Password,
                     const QString& TablePassword, const QString& Params);
    ~TidaNexusSession() override;

    // Registers the class for stNexus4 with the manager's class registry.
    static void RegisterDriver();

    TidaConnectionTypes GetConnectionTypes() override;
    bool DatabaseCreate(const QString& Name, const QVariantList& Params) override;
    bool DatabaseDelete(const QString& Name) override;
    void DatabaseList(QStringList& List) override;
    bool DatabaseExists(const QString& Name) override;
    void DatabaseInfo(const QString& Name, QStringList& Info) override;
    bool ValidTableName(const QString& TableName) override;
    bool ProcessRequest(uint32_t MsgID, uint32_t Timeout, const void* RequestData, uint32_t RequestDataLen,
                        IStreamPtr& Reply, TIdaError& Error) override;

    uint32_t GetBatchBlockSize() const { return FBatchBlockSize; }
    const std::shared_ptr<TEngineSession>& GetEngineSession() const { return FSession; }
    // The engine runs inside the program (the only kind there is so far).
    bool IsLocalEngine() const { return true; }
    void ResetPasswords();
    qint64 MaxRAM() const { return FMaxRAM; }

protected:
    IidaDatabasePtr NewDatabase(const IidaSessionPtr& Session, const QString& Name) override;

private:
    TIdaError ConnectLocalServer(const QString& Params);
    TIdaError ConnectServer(const QString& Host, uint16_t Port, const QString& User, const QString& Password,
                            const QString& Params);
    // A session of an application server on a database server: its
    // requests go to Handler, which logs it in.
    TIdaError ConnectServerRequests(const std::shared_ptr<IidaRequestHandler>& Handler, const QString& Host,
                                    uint16_t Port, const QString& Params);

    std::shared_ptr<TEngineSession> FSession;
    uint32_t FBatchBlockSize = 0;
    QString FTablePassword;
    qint64 FMaxRAM = 0;
    // The connection to the server of a ctLocalCOM session, or of an
    // application server's ctTCP session.
    std::shared_ptr<IidaRequestConnection> FRequests;
};

// ---- database ----------------------------------------------------------------
class TidaNexusDatabase : public TidaDatabase
{
public:
    TidaNexusDatabase(const IidaSessionPtr& Session, const QString& Name);

    TEngineDatabase& GetEngineDatabase() { return *FDatabase; }
    const std::shared_ptr<TEngineDatabase>& EngineDatabase() const { return FDatabase; }
    TidaNexusSession& NexusSession() const;

    bool TableCreate(const QString& Name, const QString& Password, const TidaFields& Fields,
                     const TidaIndices& Indices, const TidaTableInfo& TableInfo, bool CanOverwrite,
                     const QString& Params) override;
    bool TableRestructure(const QString& Name, const QString& Password, const TidaFields& NewFields,
                          const TidaIndices& NewIndices, TVersion NewVersion, const QString& FieldMapping) override;
    bool TableDelete(const QString& Name) override;
    bool TablePack(const QString& Name, const QString& Password) override;
    bool TableEmpty(const QString& Name, const QString& Password) override;
    void TableList(QStringList& List) override;
    bool TableExists(const QString& Name) override;
    bool TableRename(const QString& OldName, const QString& NewName) override;
    bool TableChangePassword(const QString& Name, const QString& OldPassword, const QString& NewPassword) override;
    bool TransactionStart(bool Snapshot) override;
    bool TransactionCommit() override;
    void TransactionRollback() override;
    void TransactionMarkCorrupted() override;
    bool TransactionInProgress() override;
    int TransactionWatch(const std::shared_ptr<TTransactionWatch>& Watch) override;
    bool TableInfo(const QString& Table, const QString& Password, TidaTableInfo& Info) override;
    bool TableParams(const QString& Table, const QString& Password, QString& Params) override;
    IidaTablePtr NewTable(const QString& Name, const QString& Password, const TidaFields& Fields,
                          const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                          TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                          const TidaBeforeRestructureProcedure& BeforeRestructure) override;
    IidaQueryPtr NewQuery(const QString& Passwords, const QString& Query, int Timeout) override;
    TidaQueryTest TestQuery(const QString& Passwords, const QString& Query) override;
    IidaQueryPtr NewReadOnlyQuery(const QString& Passwords, const QString& Query, int Timeout) override;

    // The engine dictionary of the definitions (raises EidaException).
    static TnxDictionary BuildDataDictionary(const TidaFields& Fields, const TidaIndices& Indices,
                                             const QString& RecordEngine, int BlockSize, int InitSize,
                                             int GrowSize);

private:
    std::shared_ptr<TEngineDatabase> FDatabase;
};

// Records between the layer's layout (Fields) and the engine's values, shared
// by tables and query results. Blob and text-blob fields travel only with
// WithBlobs (or, when read, when named in BlobFields). A value that does not
// fit raises EidaException idaTblMapping.
// What a record converted for the engine is for: a record to write refuses a
// text longer than its field (idaTblMapping); a key or range cuts it to the field.
enum TIdaRecordPurpose { rpWrite, rpKey };
void IdaRecordToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, const void* Rec, TnxValues& Out,
                       bool WithBlobs, TIdaRecordPurpose Purpose);
// A record to write given as the values of its stored fields in order (as
// IidaTable::RecordsAddValues takes them): the engine values that the record
// written from them converts to, without the record. Raises idaTblMapping
// when the count of values differs or a value does not fit its field.
void IdaValuesToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, const QVariantList& Values,
                       TnxValues& Out, bool WithBlobs);
// The same of a row whose values are given by their kind.
void IdaAddRowToEngine(const TidaFieldsInfo& Fields, int EngineFieldCount, const TidaAddRow& Values, TnxValues& Out,
                       bool WithBlobs);
// With Only (one flag per engine field) the fields not flagged are left
// empty without looking at their values.
void IdaRecordFromEngine(const TidaFieldsInfo& Fields, const TnxValues& In, void* Rec, bool WithBlobs,
                         const QStringList& BlobFields = {}, const QVector<bool>* Only = nullptr);

// Converts a batch of engine rows into consecutive records of RecordSize bytes.
void IdaRecordsFromEngine(const TidaFieldsInfo& Fields, const std::vector<TnxValues>& Rows, void* Recs,
                          int RecordSize, bool WithBlobs, const QVector<bool>* Only = nullptr);

// Where a driver cursor (a table's or a result set's) stands between calls.
// After First, Last or a batch the engine cursor stands in a gap next to the
// current record; a move or a read first lands it on the record in the reading
// direction (Adjusted), and a batch first steps back so that it begins with
// the record the cursor stood on.
struct TNxStatusPos
{
    bool Adjusted = false;
    TidaTableReadingDirection Direction = rdForward;

    template <class C>
    void Land(C& Cursor)
    {
        if (Adjusted)
            return;
        if (Direction == rdForward)
            Cursor.Next();
        else
            Cursor.Prior();
        Adjusted = true;
    }
    template <class C>
    void BeginBatch(C& Cursor, bool Forward)
    {
        if (!Adjusted)
            return;
        if (Forward)
            Cursor.Prior();
        else
            Cursor.Next();
        Adjusted = false;
    }
};

// The field information of an engine field (PhyIndex its number in the
// dictionary); Index, LogIndex and LogOffset are left to the caller.
TidaFieldInfo IdaFieldInfoOfEngine(const TnxFieldDesc& Field, int PhyIndex);

// Field types between the layer and the engine.
TnxFieldType IdaToEngineFieldType(TidaFieldType T);
TidaFieldType EngineToIdaFieldType(TnxFieldType T);
