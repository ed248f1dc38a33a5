#pragma once
// The code books of the outside records system that the asset register
// reads: one table "CodeFile_PECO" holding the entries of every code book
// under its name, with a small memory of recent lookups that every write
// empties.
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>

inline const QString PECodeFileTable = QStringLiteral("CodeFile_PECO");
// The register's own code lists in the kernel's code-list table.
inline const QString PECodeListTable = QStringLiteral("CodeFile_PE");
inline const QString PEKindTitleDeedList = QStringLiteral("KindTitleDeed");
inline const QString PETransferList = QStringLiteral("Transfer");

struct TPECodeFileRec
{
    QString Name;
    QString Caption;
    int32_t Number = 0;
    QString Code;
    QString Content;
    bool operator==(const TPECodeFileRec&) const = default;
};
using TPECodeFileRecs = QList<TPECodeFileRec>;

const TidaFields& PECodeFileFields();
const TidaIndices& PECodeFileIndices();
constexpr int32_t PECodeFileRecordSize = 20;
inline const TVersion PECodeFileTableVersion = TVersion::Make(1, 0);
// Every check and restructuring, and creation when asked.
TidaTableOpenOptions PECodeFileOptions(bool CanCreate);
// The part Index (from 0) of a content whose parts are separated by ";".
QString PECodePart(const QString& Content, int Index);
// What follows the first ";" of a content.
QString PECodeRest(const QString& Content);

class IPECodeFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    virtual bool Exists(const QString& Name, int32_t Number) = 0;
    virtual void Content(const QString& Name, int32_t Number, QString& Value, const QString& Default) = 0;
    virtual void List(const QString& Name, QStringList& Items, bool WithNumbers) = 0;
    virtual bool Read(const QString& Name, int32_t Number, TPECodeFileRec& Rec) = 0;
    virtual bool Read(const QString& Name, const QString& Code, TPECodeFileRec& Rec) = 0;
    virtual bool ReadAll(const QString& Name, TPECodeFileRecs& Recs) = 0;
    virtual bool Add(const QString& Name, const QString& Caption, const QString& Content, const QString& Code,
                     int32_t Number) = 0;
    virtual bool Replace(const QString& Name, const QString& Caption, const QString& Content, int32_t Number) = 0;
    virtual bool Write(const TPECodeFileRec& Rec) = 0;
    virtual bool Modify(const TPECodeFileRec& Rec) = 0;
    virtual bool Delete(const QString& Name, int32_t Number) = 0;
    virtual int32_t GetLastNumber(const QString& Name) = 0;
    virtual void CodeCaption(const QString& Name, QString& Caption) = 0;
    virtual bool Clear(const QString& Name) = 0;
    virtual void ClearCache() = 0;
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
};
using IPECodeFilePtr = std::shared_ptr<IPECodeFile>;

class TPECodeFile : public TIdaFile, public virtual IPECodeFile
{
public:
    using TIdaFile::TIdaFile;
    using IPECodeFile::Clear;

    static constexpr int CacheSize = 100;

    static IPECodeFilePtr Open(TidaFileType FileType, const QString& DatabaseName, TIdaError& Error,
                               const QString& TableName);
    static IPECodeFilePtr Open(TidaFileType FileType, const QString& DatabaseName, TIdaError& Error,
                               TidaTableOpenOptions Options, const QString& TableName);
    static IPECodeFilePtr Open(TidaFileType FileType, const QString& SessionName, TIdaError& Error,
                               TidaTableOpenOptions Options, const QString& AppName, uint32_t Owner,
                               const QString& TableName, const QString& DatabaseName);
    // How the register's dialogs and pickers open the code books of its
    // database: never created.
    static IPECodeFilePtr OpenForRegister(const QString& DatabaseName, TIdaError& Error);

    bool Exists(const QString& Name, int32_t Number) override;
    void Content(const QString& Name, int32_t Number, QString& Value, const QString& Default) override;
    // By code: the cache by name (case ignored) and code (exact), then index "Code".
    void Content(const QString& Name, const QString& Code, QString& Value, const QString& Default);
    void List(const QString& Name, QStringList& Items, bool WithNumbers) override;
    bool Read(const QString& Name, int32_t Number, TPECodeFileRec& Rec) override;
    bool Read(const QString& Name, const QString& Code, TPECodeFileRec& Rec) override;
    bool ReadAll(const QString& Name, TPECodeFileRecs& Recs) override;
    bool Add(const QString& Name, const QString& Caption, const QString& Content, const QString& Code,
             int32_t Number) override;
    bool Replace(const QString& Name, const QString& Caption, const QString& Content, int32_t Number) override;
    bool Write(const TPECodeFileRec& Rec) override;
    bool Modify(const TPECodeFileRec& Rec) override;
    bool Delete(const QString& Name, int32_t Number) override;
    int32_t GetLastNumber(const QString& Name) override;
    void CodeCaption(const QString& Name, QString& Caption) override;
    bool Clear(const QString& Name) override;
    bool Clear() override;
    void ClearCache() override;
    bool Lock() override;
    void Unlock() override;

    // The remembered entries, most recent first.
    const TPECodeFileRecs& Cache() const { return FCache; }
    // The position a full cache gives up, from 0 to Bound - 1 (random unless set).
    void SetRandomPosition(std::function<int(int Bound)> Random) { FRandom = std::move(Random); }

    void RecToRecord(const TPECodeFileRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TPECodeFileRec& Rec) const;

private:
    bool ApplyBookRange(const QString& Name);
    bool Find(const QString& Index, const QVariantList& Key, TPECodeFileRec& Rec);
    void Remember(const TPECodeFileRec& Rec);

    TPECodeFileRecs FCache;
    std::function<int(int)> FRandom;
    int FLocks = 0;
};
