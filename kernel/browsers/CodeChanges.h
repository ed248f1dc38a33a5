#pragma once
// TCodeChanges: the change log of one code book or code list being
// renumbered. The code-book browser, the company browser and the graphic-file
// layer write which old code became which new code, so that data still
// holding old codes can be translated later. One table per renumbered list
// (names beginning with "_CHG_"), open for as long as the object lives.
#include "kernel/base/DateTime.h"
#include "kernel/ida/IdaFile.h"

#include <cstdint>
#include <vector>

struct TCodeChangesRec
{
    QString CodeName;
    int32_t Id = 0; // the running number of the change within its code name, from 1
    int64_t OldCode = 0;
    int64_t NewCode = 0;
    QString Text;
    TDateTime UpdateTime = 0; // the application server's time
    uint32_t UpdateUser = 0;
};
using TCodeChangesRecs = std::vector<TCodeChangesRec>;

class ICodeChanges : public virtual IidaFile
{
public:
    virtual bool Write(const QString& CodeName, int64_t OldCode, int64_t NewCode, const QString& Text) = 0;
    // By ascending Id; empty for an unknown code name.
    virtual TCodeChangesRecs Read(const QString& CodeName) = 0;
    virtual bool Exists(const QString& CodeName) = 0;
};
using ICodeChangesPtr = std::shared_ptr<ICodeChanges>;

class TCodeChanges : public TIdaFile, public virtual ICodeChanges
{
public:
    using TIdaFile::TIdaFile;

    static constexpr TidaFileType TableType = ftCodeChanges;
    static constexpr TVersion TableVersion{0, 2}; // 2.0 (Minor first)
    static constexpr int32_t TableRecordSize = 40;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo();

    // On the default session of the thread's database manager; SessionName
    // and Password are not used (the table has none). idaNotImplemented
    // without the registry or its database manager.
    static ICodeChangesPtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                const QString& Password, bool CanCreate, TIdaError& Error);
    // The same on a session of the caller's.
    static ICodeChangesPtr Open(const IidaSessionPtr& Session, const QString& DatabaseName, const QString& TableName,
                                bool CanCreate, TIdaError& Error);

    // The next Id is read and the change added in one write transaction, so
    // that two writers of one log never take the same Id; a writer that
    // still meets the other's key draws again once.
    bool Write(const QString& CodeName, int64_t OldCode, int64_t NewCode, const QString& Text) override;
    TCodeChangesRecs Read(const QString& CodeName) override;
    bool Exists(const QString& CodeName) override;

private:
    // Adds Rec under the last Id of its code name + 1, inside the caller's transaction.
    bool AddNext(TCodeChangesRec& Rec);
    void RecordToItem(const void* Rec, TCodeChangesRec& Item);
};
