#pragma once
// Code lists: flat lists of numbered names (number, name) kept under a
// code-list name and caption, several lists sharing one table. TCodeFile
// wraps such a table for the layers and dialogs that keep their lists in one:
// lookups both ways with a small memory of recent hits, name searches for
// pickers and incremental search, whole-list reads, writes, the next free
// number, whole-table locks and temporary copies held in memory. Numbers and
// names are each unique within one list; names compare without regard to case.
// Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/Xml.h"
#include "kernel/ida/IdaFile.h"

#include <QStringList>

#include <cstdint>
#include <vector>

// The data fields of one record.
struct TCodeFileRec
{
    QString CodeName;
    QString CodeCaption; // the caption of the whole list, repeated in every record
    int32_t Number = 0;
    QString Name;
};
using TCodeFileRecs = std::vector<TCodeFileRec>;

class ICodeFile;

// Holds the table lock of a code file for a scope: Lock when made, Unlock on
// every way out when the lock was granted.
class TCodeFileLock
{
public:
    explicit TCodeFileLock(ICodeFile& File);
    ~TCodeFileLock();
    TCodeFileLock(const TCodeFileLock&) = delete;
    TCodeFileLock& operator=(const TCodeFileLock&) = delete;

    bool Locked() const { return FLocked; }
    explicit operator bool() const { return FLocked; }

private:
    ICodeFile& FFile;
    bool FLocked;
};

class ICodeFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    using IidaFile::FindText;

    virtual bool Exists(const QString& aCodeName, int32_t aNumber) = 0;
    virtual bool Exists(const QString& aCodeName, const QString& aName) = 0;
    // The stored name, else aDefault; "soubor neotevřen" when the table cannot open.
    virtual QString Name(const QString& aCodeName, int32_t aNumber, const QString& aDefault) = 0;
    // The number of the name (case ignored), else 0.
    virtual int32_t Number(const QString& aCodeName, const QString& aName) = 0;
    virtual int Count(const QString& aCodeName) = 0;
    // By ascending number: "Number=Name" lines, or the names alone.
    virtual void List(const QString& aCodeName, QStringList& Items, bool WithNumbers) = 0;
    // At most Limit names (in name order) that contain or begin with Pattern
    // (case ignored; "%" and "_" match themselves), or all of them for an
    // empty Pattern; without numbers 0 and below when IgnoreNegativeness.
    virtual void FindNames(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode, QStringList& Names,
                           bool WithNumbers, bool IgnoreNegativeness, int Limit) = 0;
    // The same as elements KeyName with the values "id" and "name", added under Node.
    virtual void FindNames(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode,
                           const IXmlNodePtr& Node, const QString& KeyName, bool IgnoreNegativeness, int Limit) = 0;
    // At most MaxCount records for incremental search, handed on one by one:
    // the record of that number when AllowNumbers and Text is a number, else
    // those whose names begin with Text, in name order.
    virtual TReadResult FindText(const QString& CodeBookName, const QString& Text, int MaxCount, bool AllowNumbers,
                                 const TRecReadProc& ReadProcBack) = 0;
    virtual bool Read(const QString& aCodeName, int32_t aNumber, TCodeFileRec& Rec) = 0;
    // By ascending number; true also for an empty list.
    virtual bool ReadAll(const QString& aCodeName, TCodeFileRecs& Recs) = 0;
    // False when the number or the name is in the list already.
    virtual bool Add(const QString& aCodeName, const QString& aCodeCaption, int32_t aNumber, const QString& aName) = 0;
    virtual bool Replace(const QString& aCodeName, const QString& aCodeCaption, int32_t aNumber,
                         const QString& aName) = 0;
    // Replaces the record of that code name and number, or adds it.
    virtual bool Write(const TCodeFileRec& aRec) = 0;
    // Replaces the record of that code name and number; true, writing
    // nothing, when there is none.
    virtual bool Modify(const TCodeFileRec& aRec) = 0;
    // Whether the record was there and is deleted now.
    virtual bool Delete(const QString& aCodeName, int32_t Number) = 0;
    // The highest number of the list + 1, or 1 for an empty list; 0 when the
    // table cannot open or the highest number has no next one.
    virtual int32_t GetLastNumber(const QString& aCodeName) = 0;
    virtual QString CodeCaption(const QString& aCodeName) = 0;
    // Deletes every record of the list.
    virtual bool Clear(const QString& aCodeName) = 0;
    virtual void ClearCache() = 0;
    // Takes the lock on the whole table and keeps the table open until
    // Unlock; false when another holds it or the table cannot open.
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;

    // Lock for the scope; test Locked() before renumbering.
    [[nodiscard]] TCodeFileLock LockScope() { return TCodeFileLock(*this); }
};
using ICodeFilePtr = std::shared_ptr<ICodeFile>;

class TCodeFile : public TIdaFile, public virtual ICodeFile
{
public:
    using TIdaFile::TIdaFile;
    using ICodeFile::Clear;
    using TIdaFile::FindText;

    static constexpr TVersion TableVersion{2, 1}; // 1.2 (Minor first)
    static constexpr int32_t TableRecordSize = 16;
    // The answer of Name when the table cannot open.
    static const QString NotOpenText;
    // The most recent lookups kept.
    static constexpr int CacheLimit = 100;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo(TidaFileType FileType, uint32_t Owner, const QString& AppName);

    // The creation routines need the thread's registry with the database
    // manager (Attach also the application-server client, for the owner and
    // name of the application written into a new table); without it they
    // answer null and Error stays idaNotImplemented. Attach opens the table
    // at the first operation and gives it back after a pause; the others
    // open it at once.
    static ICodeFilePtr Attach(TidaFileType FileType, const QString& DatabaseName, const QString& TableName,
                               bool CanCreate);
    static ICodeFilePtr Open(TidaFileType FileType, const QString& DatabaseName, const QString& TableName,
                             bool CanCreate, TIdaError& Error);
    static ICodeFilePtr Open(TidaFileType FileType, const QString& Session, const QString& DatabaseName,
                             const QString& TableName, uint32_t Owner, const QString& AppName,
                             TidaTableOpenOptions OpenOptions, TIdaError& Error);
    // A new table held in memory ("<" TablePrefix ... ">") of the default
    // session's database, for a multiple choice; it goes with the object.
    static ICodeFilePtr OpenTemp(TidaFileType FileType, const QString& DatabaseName, const QString& TablePrefix,
                                 TIdaError& Error);

    bool Exists(const QString& aCodeName, int32_t aNumber) override;
    bool Exists(const QString& aCodeName, const QString& aName) override;
    QString Name(const QString& aCodeName, int32_t aNumber, const QString& aDefault) override;
    int32_t Number(const QString& aCodeName, const QString& aName) override;
    int Count(const QString& aCodeName) override;
    void List(const QString& aCodeName, QStringList& Items, bool WithNumbers) override;
    void FindNames(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode, QStringList& Names,
                   bool WithNumbers, bool IgnoreNegativeness, int Limit) override;
    void FindNames(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode, const IXmlNodePtr& Node,
                   const QString& KeyName, bool IgnoreNegativeness, int Limit) override;
    TReadResult FindText(const QString& CodeBookName, const QString& Text, int MaxCount, bool AllowNumbers,
                         const TRecReadProc& ReadProcBack) override;
    bool Read(const QString& aCodeName, int32_t aNumber, TCodeFileRec& Rec) override;
    bool ReadAll(const QString& aCodeName, TCodeFileRecs& Recs) override;
    bool Add(const QString& aCodeName, const QString& aCodeCaption, int32_t aNumber, const QString& aName) override;
    bool Replace(const QString& aCodeName, const QString& aCodeCaption, int32_t aNumber,
                 const QString& aName) override;
    bool Write(const TCodeFileRec& aRec) override;
    bool Modify(const TCodeFileRec& aRec) override;
    bool Delete(const QString& aCodeName, int32_t Number) override;
    int32_t GetLastNumber(const QString& aCodeName) override;
    QString CodeCaption(const QString& aCodeName) override;
    bool Clear(const QString& aCodeName) override;
    bool Clear() override;
    void ClearCache() override;
    bool Lock() override;
    void Unlock() override;

    // A record of the table (as FindText hands it on) as its data fields.
    TCodeFileRec RecordToRec(const void* Record) const;
    // For tests and diagnostics: the remembered lookups, the newest first.
    const TCodeFileRecs& Cache() const { return FCache; }

protected:
    void TableRestructured(IidaTablePtr& Table) override;

private:
    // The filter condition of a name search, or empty for none.
    static QString NameFilter(const QString& Pattern, TMatchMode FindMode);
    // Reads from the first record of the current view in blocks of Block
    // records (only the first block when OneBlock) and hands each to Each in
    // order; the number read.
    int ReadBlocks(int Block, bool OneBlock, const std::function<void(void* Record)>& Each);
    // The range of one whole list on the index of numbers.
    bool ApplyListRange(const QString& aCodeName);
    // The records of a name search, handed to Each in name order.
    void FindNamesEach(const QString& aCodeName, const QString& Pattern, TMatchMode FindMode,
                       bool IgnoreNegativeness, int Limit, const std::function<void(const TCodeFileRec&)>& Each);
    void RecToRecord(const TCodeFileRec& Rec, void* Record) const;
    // The record of aRec's code name and number replaced; a missing one is
    // added when AddMissing, else the answer is true with nothing written.
    bool WriteRec(const TCodeFileRec& aRec, bool AddMissing);
    void CacheAdd(const TCodeFileRec& Rec);

    TCodeFileRecs FCache;
    // Locks granted and not yet given back, each holding a work bracket.
    int FLocks = 0;
};
