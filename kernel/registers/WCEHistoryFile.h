#pragma once
// The events of the objects of one graphic file: the table "<file>_HPKU"
// beside the file's own table, one record per operating or capital event of
// an object, keyed by (type, object, order).
#include "kernel/registers/WCERegisterFile.h"
#include "kernel/registers/WCETypes.h"

class IGrfFile;

inline const QString WCEHistorySuffix = QStringLiteral("_HPKU");
const TidaFields& WCEHistoryFields();
const TidaIndices& WCEHistoryIndices();
const TWizardFields& WCEHistoryWizards();
constexpr int32_t WCEHistoryRecordSize = 169;
inline const TVersion WCEHistoryTableVersion = TVersion::Make(1, 5);

class IWCEHistoryFile : public virtual IidaFile
{
public:
    using IidaFile::RecordNull;
    virtual bool ReadRec(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t aOrder, TWCEHistoryRec& aRec,
                         bool WithBlobs) = 0;
    virtual bool AddRec(const TWCEHistoryRec& Rec) = 0;
    virtual bool WriteRec(const TWCEHistoryRec& Rec) = 0;
    virtual bool DeleteRec(const TWCEHistoryRec& Rec) = 0;
    virtual TWCEHistoryRecs ReadRecs(uint8_t aWCEType, const TGrfIdt& aIdt, bool WithBlobs) = 0;
    virtual bool DeleteRecs(uint8_t aWCEType, const TGrfIdt& aIdt) = 0;
    virtual bool ExistId(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t aOrder) = 0;
    virtual bool ExistIdPrice(uint8_t aWCEType, const TGrfIdt& aIdt, TDateTime aFinishDate,
                              const TWCE_IdPriceRec& aIdPrice) = 0;
    virtual bool ClearDb() = 0;
    virtual void RecordNull(TWCEHistoryRec& Rec) = 0;
    virtual int32_t NewOrder(uint8_t aWCEType, const TGrfIdt& aIdt) = 0;
    virtual double GetSumTotalPrice(uint8_t aWCEType, const TGrfIdt& aIdt) = 0;
    virtual bool UniqueOrder(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t& oOrder, QString& LogText) = 0;
};
using IWCEHistoryFilePtr = std::shared_ptr<IWCEHistoryFile>;

class TWCEHistoryFile : public TWCERegisterFile, public virtual IWCEHistoryFile
{
public:
    using TWCERegisterFile::TWCERegisterFile;
    using IWCEHistoryFile::RecordNull;

    // The history of the graphic-file layer's work file.
    static IWCEHistoryFilePtr Open(TidaTableOpenOptions Options, TIdaError& Error);
    // The history of TableName (the suffix is added) in the work database.
    static IWCEHistoryFilePtr Open(TidaTableOpenOptions Options, const QString& TableName, const QString& Password,
                                   TIdaError& Error);
    // Exactly the named table.
    static IWCEHistoryFilePtr Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                   const QString& SessionName, const QString& DatabaseName,
                                   const QString& TableName, const QString& Password, TIdaError& Error);

    bool ReadRec(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t aOrder, TWCEHistoryRec& aRec,
                 bool WithBlobs) override;
    bool AddRec(const TWCEHistoryRec& Rec) override;
    bool WriteRec(const TWCEHistoryRec& Rec) override;
    bool DeleteRec(const TWCEHistoryRec& Rec) override;
    TWCEHistoryRecs ReadRecs(uint8_t aWCEType, const TGrfIdt& aIdt, bool WithBlobs) override;
    bool DeleteRecs(uint8_t aWCEType, const TGrfIdt& aIdt) override;
    bool ExistId(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t aOrder) override;
    bool ExistIdPrice(uint8_t aWCEType, const TGrfIdt& aIdt, TDateTime aFinishDate,
                      const TWCE_IdPriceRec& aIdPrice) override;
    bool ClearDb() override;
    void RecordNull(TWCEHistoryRec& Rec) override;
    int32_t NewOrder(uint8_t aWCEType, const TGrfIdt& aIdt) override;
    double GetSumTotalPrice(uint8_t aWCEType, const TGrfIdt& aIdt) override;
    bool UniqueOrder(uint8_t aWCEType, const TGrfIdt& aIdt, int32_t& oOrder, QString& LogText) override;

    void RecToRecord(const TWCEHistoryRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TWCEHistoryRec& Rec) const;

    // How many times the existence of an object was asked of the work file.
    int ExistenceQueries() const { return FExistenceQueries; }

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    static QVariantList Key(uint8_t Type, const TGrfIdt& Idt, int32_t Order);
    // The events of the object and type as the range of index "Id".
    bool ApplyObjectRange(uint8_t Type, const TGrfIdt& Idt);
    bool ObjectExists(const TGrfIdt& Idt);

    TGrfIdt FStoredIdt;
    bool FStoredExist = false;
    bool FStoredValid = false;
    std::shared_ptr<IGrfFile> FStoredFile;
    int FExistenceQueries = 0;
};
