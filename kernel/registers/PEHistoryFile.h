#pragma once
// The asset-register history of the objects of one graphic file: the table
// "<file>_HPE" beside the file's own table, one record per receipt, issue,
// price change, improvement or other change of an object, keyed by
// (object, order).
#include "kernel/registers/PETypes.h"
#include "kernel/registers/WCERegisterFile.h"

inline const QString PEHistorySuffix = QStringLiteral("_HPE");
const TidaFields& PEHistoryFields();
const TidaIndices& PEHistoryIndices();
const TWizardFields& PEHistoryWizards();
constexpr int32_t PEHistoryRecordSize = 213;
inline const TVersion PEHistoryTableVersion = TVersion::Make(1, 2);
// What the browsers and the batch setting open with: a missing table is
// created and an older one restructured.
TidaTableOpenOptions PEHistoryBrowseOptions();
// What the event dialog's duplicate check opens with: never created.
TidaTableOpenOptions PEHistoryCheckOptions();

class IPEHistoryFile : public virtual IidaFile
{
public:
    using IidaFile::RecordNull;
    virtual bool ReadRec(const TGrfIdt& aIdt, int32_t aOrder, bool WithBlobs, TPEHistoryRec& aRec) = 0;
    virtual bool AddRec(const TPEHistoryRec& Rec, bool ArchiveBlock, bool Archive) = 0;
    virtual bool WriteRec(const TPEHistoryRec& Rec, bool Archive) = 0;
    virtual bool DeleteRec(const TPEHistoryRec& Rec, bool Archive) = 0;
    virtual bool DeleteRecs(const TGrfIdt& aIdt, bool Archive) = 0;
    virtual bool ExistId(const TGrfIdt& aIdt, int32_t aOrder) = 0;
    virtual bool ExistIdReq(const QString& aIdReq) = 0;
    virtual bool ExistPEType(const TGrfIdt& aIdt, uint8_t aPEType) = 0;
    virtual bool ClearDb() = 0;
    virtual void RecordNull(TPEHistoryRec& Rec) = 0;
    virtual int32_t NewOrder(const TGrfIdt& aIdt) = 0;
    virtual int32_t LastPEType_Order(const TGrfIdt& aIdt, uint8_t& aPEType) = 0;
    virtual bool UniqueOrder(const TGrfIdt& aIdt, int32_t& oOrder, QString& ErrorText) = 0;
};
using IPEHistoryFilePtr = std::shared_ptr<IPEHistoryFile>;

class TPEHistoryFile : public TWCERegisterFile, public virtual IPEHistoryFile
{
public:
    using TWCERegisterFile::TWCERegisterFile;
    using IPEHistoryFile::RecordNull;

    // The history of the graphic-file layer's work file.
    static IPEHistoryFilePtr Open(TidaTableOpenOptions Options, TIdaError& Error);
    // The history of TableName (the suffix is added) in the work database.
    static IPEHistoryFilePtr Open(TidaTableOpenOptions Options, const QString& TableName, TIdaError& Error,
                                  const QString& Password);
    // Exactly the named table.
    static IPEHistoryFilePtr Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo, TIdaError& Error,
                                  const QString& Password, const QString& TableName, const QString& DatabaseName,
                                  const QString& SessionName);

    bool ReadRec(const TGrfIdt& aIdt, int32_t aOrder, bool WithBlobs, TPEHistoryRec& aRec) override;
    bool AddRec(const TPEHistoryRec& Rec, bool ArchiveBlock, bool Archive) override;
    bool WriteRec(const TPEHistoryRec& Rec, bool Archive) override;
    bool DeleteRec(const TPEHistoryRec& Rec, bool Archive) override;
    bool DeleteRecs(const TGrfIdt& aIdt, bool Archive) override;
    bool ExistId(const TGrfIdt& aIdt, int32_t aOrder) override;
    bool ExistIdReq(const QString& aIdReq) override;
    bool ExistPEType(const TGrfIdt& aIdt, uint8_t aPEType) override;
    bool ClearDb() override;
    void RecordNull(TPEHistoryRec& Rec) override;
    int32_t NewOrder(const TGrfIdt& aIdt) override;
    int32_t LastPEType_Order(const TGrfIdt& aIdt, uint8_t& aPEType) override;
    bool UniqueOrder(const TGrfIdt& aIdt, int32_t& oOrder, QString& ErrorText) override;

    void RecToRecord(const TPEHistoryRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TPEHistoryRec& Rec) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // The events of the object as the range of index "Id"; the last one
    // read into Rec. False when the object has none.
    bool LastOfObject(const TGrfIdt& Idt, TPEHistoryRec& Rec);
    bool Insert(TPEHistoryRec Rec, bool ArchiveBlock, bool Archive);
};
