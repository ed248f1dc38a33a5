#pragma once
// TIdaFile: the base of every application table wrapper. One wrapper stands
// for one table of one database of a session, with a fixed definition that
// the subclass supplies. It opens the table on demand, keeps it open while
// work is in progress (BeginWork/EndWork), can give it back after a pause of
// idleness, and offers the record operations that all wrappers share.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"

#include <functional>
#include <memory>
#include <utility>

class QTimer;

enum TIdaOpenMode { omOpen, omAttach };

// What every wrapper answers; subclass interfaces add their own operations.
class IidaFile
{
public:
    virtual ~IidaFile() = default;

    virtual QString GetSessionName() const = 0;
    virtual QString GetDatabaseName() const = 0;
    virtual QString GetTableName() const = 0;
    virtual QString GetPassword() const = 0;
    virtual TIdaFullName GetFullName() const = 0;
    virtual TidaTableInfo GetTableInfo() = 0;
    virtual void SetTableInfo(const TidaTableInfo& Value) = 0;
    virtual TidaTableStateOptions GetStateOptions() = 0;
    virtual TVersion GetAuthenticVersion() = 0;
    virtual IidaDataSourcePtr GetDataSource() = 0;
    virtual TIdaError GetLastError() const = 0;
    virtual QString GetLastErrorStr() const = 0;
    virtual TIdaError GetOpenResult() const = 0;
    virtual QString GetAppData(const QString& Name) = 0;
    virtual void SetAppData(const QString& Name, const QString& Value) = 0;
    virtual bool GetTableExists() const = 0;
    virtual void Close() = 0;
    virtual TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                    bool WithBlobs, TidaTableReadingDirection Direction,
                                    const TRecReadProc& Proc) = 0;
    virtual TReadResult ReadRecordsSql(const QString& SQLCondition, int Limit, int TimeOut,
                                       const TRecReadProc& ReadProc) = 0;
    virtual TReadResult FindText(const QString& Text, const TWizardFields& Wizards, int MaxCount,
                                 bool WithBlobs, const TRecReadProc& ReadProcBack) = 0;
    virtual bool RecordExists(const void* Rec) = 0;
    virtual bool RecordRead(void* Rec) = 0;
    virtual bool RecordWrite(const void* Rec) = 0;
    virtual bool RecordDelete(const void* Rec) = 0;
    virtual void RecordNull(void* Rec) = 0;
    virtual bool Clear() = 0;
    virtual int RecordSize() = 0;
    virtual int RecordCount() = 0;
};
using IidaFilePtr = std::shared_ptr<IidaFile>;

// Whether File's database has lost its connection to its server, as the
// failed operation just before leaves its last answer: nothing more can be
// written nor committed there, and whoever went on would only fail and log
// row after row.
bool IdaConnectionLost(IidaFile* File);

class TIdaFile : public TidaDataObject, public virtual IidaFile
{
public:
    // The default session of Ida and a free name "<Prefix...>" for a
    // temporary table in its database DatabaseName; an empty name with Error
    // when the database is unknown or no name is free.
    static QString UniqueTempTableName(IidaManager& Ida, const QString& DatabaseName, const QString& TablePrefix,
                                       IidaSessionPtr& Session, TIdaError& Error);

    // The creation routines make an instance of T (TIdaFile or a subclass
    // with the same constructor). Open opens the table at once and reports a
    // failure through Error and a null result; Attach opens it at the first
    // operation and reports nothing.
    template <class T = TIdaFile>
    static std::shared_ptr<T> Open(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                                   const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                                   const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions,
                                   TIdaError& Error)
    {
        Error = TIdaError();
        try {
            return CreateByNames<T>(Session, omOpen, Database, Table, Password, Fields, Indices, TableInfo,
                                    OpenOptions);
        } catch (const std::exception& e) {
            Error = ExceptionToIdaError(e);
            return nullptr;
        }
    }

    template <class T = TIdaFile>
    static std::shared_ptr<T> Attach(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                                     const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                                     const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions)
    {
        return CreateByNames<T>(Session, omAttach, Database, Table, Password, Fields, Indices, TableInfo,
                                OpenOptions);
    }

    template <class T = TIdaFile>
    static std::shared_ptr<T> CreateByNames(const IidaSessionPtr& Session, TIdaOpenMode OpenMode,
                                            const QString& Database, const QString& Table, const QString& Password,
                                            const TidaFields& Fields, const TidaIndices& Indices,
                                            const TidaTableInfo& TableInfo, TidaTableOpenOptions OpenOptions)
    {
        return Create<T>(Session, OpenMode, MakeIdaFullName(Database, Table, Password), Fields, Indices, TableInfo,
                         OpenOptions);
    }

    // Constructs T, then runs the opening part of the creation once the whole
    // object exists, so that the subclass's hooks take part in it. The last
    // reference runs BeforeDestruction before the object goes.
    template <class T = TIdaFile>
    static std::shared_ptr<T> Create(const IidaSessionPtr& Session, TIdaOpenMode OpenMode,
                                     const TIdaFullName& FullName, const TidaFields& Fields,
                                     const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                                     TidaTableOpenOptions OpenOptions)
    {
        std::shared_ptr<T> file(new T(Session, OpenMode, FullName, Fields, Indices, TableInfo, OpenOptions),
                                [](T* p) {
                                    p->BeforeDestruction();
                                    delete p;
                                });
        file->AfterConstruction();
        return file;
    }

    TIdaFile(const IidaSessionPtr& Session, TIdaOpenMode OpenMode, const TIdaFullName& FullName,
             const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
             TidaTableOpenOptions OpenOptions);
    ~TIdaFile() override;

    QString GetSessionName() const override;
    QString GetDatabaseName() const override { return FDatabaseName; }
    QString GetTableName() const override { return FTableName; }
    QString GetPassword() const override { return FPassword; }
    TIdaFullName GetFullName() const override;
    TidaTableInfo GetTableInfo() override;
    void SetTableInfo(const TidaTableInfo& Value) override;
    TidaTableStateOptions GetStateOptions() override;
    TVersion GetAuthenticVersion() override;
    IidaDataSourcePtr GetDataSource() override;
    TIdaError GetLastError() const override;
    QString GetLastErrorStr() const override;
    TIdaError GetOpenResult() const override { return FOpenResult; }
    QString GetAppData(const QString& Name) override;
    void SetAppData(const QString& Name, const QString& Value) override;
    bool GetTableExists() const override { return FTableExists; }
    void Close() override;
    TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                            bool WithBlobs, TidaTableReadingDirection Direction, const TRecReadProc& Proc) override;
    // Reads every record of Source (any data source) in blocks, with progress.
    static TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption,
                                   const IidaDataSourcePtr& Source, const QString& Filter, bool WithBlobs,
                                   TidaTableReadingDirection Direction, const TRecReadProc& Proc);
    // As ReadRecords without blobs, with only the fields numbered in Fields
    // (as FieldIndex numbers them) read: every other field of the records
    // handed to Proc is empty, as after RecordNull, so such a record is no
    // record to write back. Spares the store reading and converting fields
    // that a pass over many records never looks at.
    TReadResult ReadRecordsFields(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                  const QList<int>& Fields, TidaTableReadingDirection Direction,
                                  const TRecReadProc& Proc);
    // Every row of the table as its store holds it (IidaTable::RecordsReadStored),
    // in the order of the primary index, without record buffers: each handed
    // to Proc while the store reads it (Proc copies what it keeps, must not
    // use this file and reads a field by its PhyIndex, IdaStoredFieldValue),
    // the progress counted row by row after each block; AfterBlock, when given, runs
    // after each block's rows outside the store's statement, for what must
    // not run inside it (writes, the user interface). Stored tells whether
    // the table reads so; when it does not (another store, fields hidden
    // from the reader) nothing is read and the caller reads through the
    // records. Fields, when given (as FieldIndex numbers them), are the only
    // ones the store reads besides the key: every other field is NULL.
    TReadResult ReadRecordsStored(TProgressMode Progress, const QString& ProgressCaption,
                                  TidaTableReadingDirection Direction,
                                  const std::function<void(const IidaStoredRow&)>& Proc, bool& Stored,
                                  const std::function<void()>& AfterBlock = nullptr, const QList<int>& Fields = {});
    TReadResult ReadRecordsSql(const QString& SQLCondition, int Limit, int TimeOut,
                               const TRecReadProc& ReadProc) override;
    TReadResult FindText(const QString& Text, const TWizardFields& Wizards, int MaxCount, bool WithBlobs,
                         const TRecReadProc& ReadProcBack) override;
    bool RecordExists(const void* Rec) override;
    bool RecordRead(void* Rec) override;
    bool RecordWrite(const void* Rec) override;
    bool RecordDelete(const void* Rec) override;
    void RecordNull(void* Rec) override;
    bool Clear() override;
    int RecordSize() override;
    int RecordCount() override;

    // The SQL statement ReadRecordsSql runs for a condition and a limit.
    static QString ReadRecordsSqlText(const QString& TableName, const QString& SQLCondition, int Limit);

    // For tests and diagnostics: the work counter and whether the idle-close
    // timer is running, and a tick of it delivered at once.
    int InWork() const { return FInWork; }
    bool IdleTimerActive() const;
    int IdleTimerInterval() const;
    void OnTimerIntervalElapsed();

protected:
    // Brackets of every access to FTable: the table is opened by the first
    // BeginWork and stays open until the matching EndWork.
    void BeginWork();
    void EndWork();

    // One bracket as a scope: BeginWork when it is made, EndWork when it
    // ends. A scope made with an action runs the action first, while the
    // table is still held (to clear a range or put an index back).
    template <typename TBeforeEnd>
    class TWorkScope
    {
    public:
        TWorkScope(TIdaFile& File, TBeforeEnd BeforeEnd) : FFile(File), FBeforeEnd(std::move(BeforeEnd))
        {
            FFile.BeginWork();
        }
        ~TWorkScope()
        {
            FBeforeEnd();
            FFile.EndWork();
        }
        TWorkScope(const TWorkScope&) = delete;
        TWorkScope& operator=(const TWorkScope&) = delete;

    private:
        TIdaFile& FFile;
        TBeforeEnd FBeforeEnd;
    };
    struct TNoAction
    {
        void operator()() const {}
    };
    struct TClearRange
    {
        TIdaFile* File;
        void operator()() const
        {
            if (File->FTable)
                File->FTable->RangeClear();
        }
    };
    [[nodiscard]] TWorkScope<TNoAction> Work() { return TWorkScope<TNoAction>(*this, TNoAction()); }
    template <typename TBeforeEnd>
    [[nodiscard]] TWorkScope<TBeforeEnd> Work(TBeforeEnd BeforeEnd)
    {
        return TWorkScope<TBeforeEnd>(*this, std::move(BeforeEnd));
    }
    // The usual scope of a ranged read: the range goes when the work ends.
    [[nodiscard]] TWorkScope<TClearRange> WorkInRange() { return TWorkScope<TClearRange>(*this, TClearRange{this}); }

    // Reads Count records from the first of the current range in one block,
    // blobs included, and hands each to Each in order; false, with nothing
    // handed on, when the block read fails. For reads of a counted range.
    bool ReadCountedRecords(int Count, const std::function<void(const void* Rec)>& Each);

    // File as an Open made it, or null when its table did not open (missing
    // or refused): no wrapper that would answer from an empty cache as if
    // the table were empty. Error then takes the open's result, or Fallback
    // where that result reports no error.
    template <class T>
    static std::shared_ptr<T> OpenedOrNull(std::shared_ptr<T> File, TIdaError& Error,
                                           TidaErrorNumber Fallback = idaNone)
    {
        if (!File || File->FTable)
            return File;
        Error = File->GetOpenResult();
        if (Error.Number == idaNone)
            Error = TIdaError(Fallback);
        return nullptr;
    }

    // Hooks of the subclasses.
    virtual void AfterOpen() {}
    virtual void BeforeClose() {}
    virtual bool BeforeRestructure(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                   const QString& Password, TVersion OldVersion);
    // Runs after an open that restructured the table, and again at every
    // later open until it returns without an exception and without calling
    // KeepRepairPending: the repair of a restructured table is never lost.
    virtual void TableRestructured(IidaTablePtr& Table);
    // Called by TableRestructured when its repair did not complete.
    void KeepRepairPending() { FKeepRepairPending = true; }
    virtual void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value);
    // StoredProcedure's word on field FieldIndex's shown form (TidaShownByValue):
    // 0, asked at every record, unless a subclass knows better.
    virtual uint64_t ShownByValue(int FieldIndex);

    virtual void AfterConstruction();
    virtual void BeforeDestruction();

    TIdaOpenMode FOpenMode;
    int FInWork = 0;
    IidaSessionPtr FSession;
    QString FDatabaseName;
    QString FTableName;
    QString FPassword;
    TidaFields FFields;
    TidaIndices FIndices;
    TidaTableInfo FTableInfo;
    TidaTableOpenOptions FOpenOptions;
    TIdaError FOpenResult;
    IidaTablePtr FTable;
    bool FTableExists = false;
    bool FKeepRepairPending = false;

private:
    // Reads the records of Source through BlockRead (a block of records into
    // the buffer, false at the end), with progress and the filter for the
    // time of the read.
    using TBlockRead = std::function<bool(void* Recs, int RecCount, int& RecRead)>;
    static TReadResult ReadBlocks(TProgressMode Progress, const QString& ProgressCaption,
                                  const IidaDataSourcePtr& Source, const QString& Filter,
                                  TidaTableReadingDirection Direction, const TBlockRead& BlockRead,
                                  const TRecReadProc& Proc);
    // Runs Read on the table within a work bracket, in its primary order.
    TReadResult ReadOwnRecords(const std::function<TReadResult()>& Read);
    void Open_Internal(TIdaError& Error);
    void CloseTable();
    std::unique_ptr<QTimer> FTimer;
};
