#pragma once
// The dBase driver (session type stDBF): a database is a folder, a table one
// ".dbf" file in it (TDbfFile). There are no indices, ranges, SQL or
// transactions; those calls answer idaNotSupported.
//
// Values do not travel in the record buffers: GetTrueValue reads the field
// of the file's current record, and SetValue collects values until
// RecordAdd or RecordModify writes them; nulling the buffer they were set
// for abandons them, so that a record given up before its write leaves
// nothing to the next one. A table name is a file name in the
// folder and nothing else: a name that would reach outside it is refused.
#include "kernel/ida/IdaTable.h"
#include "kernel/ida/dbf/DbfFile.h"

#include <map>
#include <memory>

// The information texts of the driver's two errors of its own.
extern const QString DbfTypeNotSupportedText; // "Datový typ %s není podporován"
extern const QString DbfNoIndexText;          // "práce s indexy není podporována"

// The dBase field type that a created file gives a field of the layer's
// type; false for a type that a dBase table does not take.
bool DbfFieldTypeOf(TidaFieldType Type, TDbfFieldType& Out);
// The layer's type of a field that an opened file holds; idaUnknown for a
// field that the field information leaves out.
TidaFieldType IdaFieldTypeOfDbf(TDbfFieldType Type);
// Whether a table name names a file of the folder and nothing else.
bool DbfValidTableName(const QString& Name);

class IidaDBFDatabase
{
public:
    virtual ~IidaDBFDatabase() = default;
    virtual QString GetDbPath() const = 0;
};

class IidaDBFTable
{
public:
    virtual ~IidaDBFTable() = default;
    // How texts in the file are coded: UTF-8, or windows-1250 (over the
    // code page that the file says).
    virtual void SetUTF8Coding(bool Value) = 0;
    virtual bool GetUTF8Coding() const = 0;
    virtual void SetAnsiCoding(bool Value) = 0;
    virtual bool GetAnsiCoding() const = 0;
    // Texts cut to their field since the table was opened.
    virtual int GetCutCount() const = 0;
    // Records written while held reach the file's header once, when the
    // hold ends or the table closes (TDbfFile::SetHeaderHeld).
    virtual void SetHeaderHeld(bool Value) = 0;
    // The errno of the first write that did not reach the file since the
    // table was opened, its close included (TDbfFile::WriteErrno); 0 while
    // every one has.
    virtual int GetWriteErrno() const = 0;
};

// The errno of the first write of a dBase table that did not reach its file
// (IidaDBFTable::GetWriteErrno); 0 for none, and for a table of another
// driver.
template <class T>
int DbfWriteErrno(const std::shared_ptr<T>& Table)
{
    const auto* dbf = dynamic_cast<const IidaDBFTable*>(Table.get());
    return dbf ? dbf->GetWriteErrno() : 0;
}

class TidaDBFSession : public TidaSession
{
public:
    TidaDBFSession(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                   const QString& Host, uint16_t Port, const QString& User, const QString& Password,
                   const QString& TablePassword, const QString& Params);

    // Registers the class for stDBF and stBDE with the layer's class registry.
    static void RegisterDriver();

    TidaConnectionTypes GetConnectionTypes() override;
    bool DatabaseCreate(const QString& Name, const QVariantList& Params) override;
    bool DatabaseDelete(const QString& Name) override;
    void DatabaseList(QStringList& List) override;
    bool DatabaseExists(const QString& Name) override;
    void DatabaseInfo(const QString& Name, QStringList& Info) override;
    bool ValidTableName(const QString& TableName) override;
    bool ProcessRequest(uint32_t, uint32_t, const void*, uint32_t, IStreamPtr&, TIdaError& Error) override;

protected:
    IidaDatabasePtr NewDatabase(const IidaSessionPtr& Session, const QString& Name) override;

private:
    std::map<QString, QString> FDbList; // name in upper case -> folder
};

class TidaDBFDatabase : public TidaDatabase, public IidaDBFDatabase
{
public:
    TidaDBFDatabase(const IidaSessionPtr& Session, const QString& Name);

    QString GetDbPath() const override { return FDbPath; }
    // The file of a table: Name with the extension ".dbf" in the folder
    // (an existing ".DBF" of that name when there is no ".dbf").
    QString TablePath(const QString& Name) const;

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
    void TransactionMarkCorrupted() override {}
    bool TransactionInProgress() override;
    bool TableInfo(const QString& Table, const QString& Password, TidaTableInfo& Info) override;
    bool TableParams(const QString& Table, const QString& Password, QString& Params) override;
    IidaTablePtr NewTable(const QString& Name, const QString& Password, const TidaFields& Fields,
                          const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                          TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                          const TidaBeforeRestructureProcedure& BeforeRestructure) override;
    IidaQueryPtr NewQuery(const QString& Passwords, const QString& Query, int Timeout) override;

private:
    bool notSupported();
    // False with idaTblInvalidName for a name that is not a file of the folder.
    bool checkName(const QString& Name);

    QString FDbName; // upper case
    QString FDbPath;
};

class TidaDBFTable : public TidaTable, public IidaDBFTable
{
public:
    TidaDBFTable(const IidaDatabasePtr& Database, const QString& Name, const QString& Password,
                 const TidaFields& Fields, const TidaIndices& Indices, const TidaTableInfo& TableInfo,
                 TidaTableOpenOptions OpenOptions, const TidaStoredProcedure& StoredProc,
                 const TidaBeforeRestructureProcedure& BeforeRestructure);
    ~TidaDBFTable() override;

    using TidaDataSource::GetTrueValue;
    using TidaDataSource::SetValue;

    void SetUTF8Coding(bool Value) override { FTable.SetUTF8Coding(Value); }
    bool GetUTF8Coding() const override { return FTable.UTF8Coding(); }
    void SetAnsiCoding(bool Value) override { FTable.SetAnsiCoding(Value); }
    bool GetAnsiCoding() const override { return FTable.AnsiCoding(); }
    int GetCutCount() const override { return FTable.CutCount(); }
    void SetHeaderHeld(bool Value) override { FTable.SetHeaderHeld(Value); }
    int GetWriteErrno() const override { return FTable.WriteErrno(); }
    // Whether a field of a blob type is among the fields.
    bool HasBlobs() const { return FHasBlobs; }

    void Close() override;
    int GetRecordCount() override;
    int GetBookmarkSize() override;
    TidaTableInfo GetTableInfo() override;
    bool SetTableInfo(const TidaTableInfo& Value) override;
    QString GetTableParams() override;
    void SetActiveIndex(const QString& Value) override;
    TRecReadProc GetOnCursorChange() const override { return FOnCursorChange; }
    void SetOnCursorChange(const TRecReadProc& Value) override { FOnCursorChange = Value; }
    int GetTimeout() const override { return 0; }
    void SetTimeout(int Value) override;

    bool First() override;
    bool Last() override;
    bool Next() override;
    bool Prior() override;
    bool Move(int Count) override;
    bool Seek(const void* Rec, bool SearchEqual, int FieldCount, TidaTableReadingDirection Direction) override;
    bool SeekF(const QVariantList& Fields, bool SearchEqual) override;
    bool RecordFind(void* Rec, bool WithBlobs, int FieldCount) override;
    bool RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs) override;
    bool RecordRead(void* Rec, bool WithBlobs) override;
    bool RecordReadBlobs(void* Rec, const QStringList& BlobFields) override;
    bool RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs,
                     TidaTableReadingDirection Direction) override;
    bool GetBookmark(QByteArray& Bookmark) override;
    bool SetToBookmark(const QByteArray& Bookmark) override;
    bool RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2) override;
    bool RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2) override;
    void RangeClear() override;
    bool FilterApply(const QString& Name, const QString& Definition) override;
    bool FilterRemove(const QString& Name) override;

    QVariant GetTrueValue(const void* Rec, int Field) override;
    bool ValuesFromBytes() const override { return false; }
    void SetValue(void* Rec, int Field, const QVariant& Value) override;
    void RecordNull(void* Rec) const override;

    bool RecordAdd(const void* Rec) override;
    bool RecordsAdd(const void* Recs, int RecCount) override;
    bool RecordModify(const void* Rec, bool WithBlobs) override;
    bool RecordDelete() override;
    bool Clear() override;

    void TableStreamList(QStringList& List) override;
    bool TableStreamRead(const QString& Name, QIODevice& Stream) override;
    bool TableStreamWrite(const QString& Name, QIODevice& Stream) override;
    bool TableStreamDelete(const QString& Name) override;

    bool TableLockAcquire() override;
    bool TableLockRelease() override;
    TidaLockType TableIsLocked() override;
    bool TableChangePassword(const QString& NewPassword) override;
    bool RecordLockAcquire() override;
    bool RecordLockRelease() override;
    TidaLockType RecordIsLocked() override;
    bool Locate(const QStringList& Fields, const QVariantList& Values, bool CaseSensitiv) override;

private:
    bool notSupported();
    // Moves the cursor by Move; an exception becomes Failure.
    template <class F>
    bool move(F Move, TidaErrorNumber Failure);
    bool write(bool Append);

    TDbfFile FTable;
    QByteArray FRecBuf;
    bool FHasBlobs = false;
    bool FLocked = false;
    // The values collected for the next write and the buffer they were set for.
    mutable std::map<int, QVariant> FRecValue;
    mutable const void* FRecOwner = nullptr;
    TRecReadProc FOnCursorChange;
};
