/*
 * Declares the legislative record, the interface callers work with and the class that implements
 * it on the register base. Callers get a shared pointer to the interface from one of the Open
 * overloads, then read and change whole records keyed by Id. The constants and list functions
 * describe the table to Open and to the selection wizards.
 */
#pragma once
// The legislative documents of the event register ("LEGISLAT_PKU"): the
// numbered laws, decrees and contracts that events rest on, each with its
// designation, type, processing date and the firm concerned. Their
// documents are linked in "LEGISLAT_PKU_DC" under (0, 0, 0, Id).
#include "kernel/base/DateTime.h"
#include "kernel/base/UserRecords.h"
#include "kernel/registers/WCERegisterFile.h"

// Equality compares every member, History included, so two records that differ only in their time
// stamps are unequal. A new member also needs a field, a place in DataFields and a line in both
// translators.
struct TWCELegislativeRec
{
    int32_t Id = 0;
    QString Specif;
    int32_t Firm = 0;
    int32_t Typ = 0;
    // Passed to the table as a plain number of type TDateTime; a default record holds 0 here.
    TDateTime Datum = 0;
    QString Comment;
    THistoryRec History;
    bool operator==(const TWCELegislativeRec&) const = default;
};

inline const QString WCELegislativeTableName = QStringLiteral("LEGISLAT_PKU");
inline const QString WCELegislativeTypeCodeBook = QStringLiteral("PKUTYPLEGISLATIV");
const TidaFields& WCELegislativeFields();
const TidaIndices& WCELegislativeIndices();
const TWizardFields& WCELegislativeWizards();
// Goes with the version below into the table info used for opening. A change of the stored fields
// has to be reflected in both.
constexpr int32_t WCELegislativeRecordSize = 52;
inline const TVersion WCELegislativeTableVersion = TVersion::Make(1, 0);

// The using line keeps the inherited RecordNull visible; the overload for TWCELegislativeRec would
// otherwise hide it from callers of this interface.
class IWCELegislativeFile : public virtual IidaFile
{
public:
    using IidaFile::RecordNull;
    virtual bool ReadRec(int32_t aId, TWCELegislativeRec& aRec, bool WithBlobs) = 0;
    virtual bool AddRec(const TWCELegislativeRec& Rec) = 0;
    // Always archived in a block of its own.
    virtual bool WriteRec(const TWCELegislativeRec& Rec) = 0;
    // The links and orphaned documents go with the record.
    virtual bool DeleteRec(const TWCELegislativeRec& Rec) = 0;
    virtual bool ExistId(int32_t aId) = 0;
    virtual bool ExistSpecif(const QString& aSpecif) = 0;
    virtual int32_t LastNewNum() = 0;
    virtual bool UniqueId(int32_t& oId, QString& LogText) = 0;
    // StartNum is handed on to the search for a free number over the Id index.
    virtual int32_t FirstFreeNum(int32_t StartNum) = 0;
    virtual bool ClearDb() = 0;
    virtual void RecordNull(TWCELegislativeRec& Rec) = 0;
    virtual void OpenFirm() = 0;
    virtual QString GetNameFirm(int32_t Firm) = 0;
};
using IWCELegislativeFilePtr = std::shared_ptr<IWCELegislativeFile>;

class TWCELegislativeFile : public TWCERegisterFile, public virtual IWCELegislativeFile
{
public:
    using TWCERegisterFile::TWCERegisterFile;
    using IWCELegislativeFile::RecordNull;

    // The three overloads form a chain, each filling in what its caller left out, so a change in
    // the last one affects all of them.
    static IWCELegislativeFilePtr Open(TidaTableOpenOptions Options, TIdaError& Error);
    static IWCELegislativeFilePtr Open(TidaTableOpenOptions Options, const QString& DatabaseName,
                                       const QString& TableName, const QString& Password, TIdaError& Error);
    static IWCELegislativeFilePtr Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                       const QString& SessionName, const QString& DatabaseName,
                                       const QString& TableName, const QString& Password, TIdaError& Error);

    bool ReadRec(int32_t aId, TWCELegislativeRec& aRec, bool WithBlobs) override;
    bool AddRec(const TWCELegislativeRec& Rec) override;
    bool WriteRec(const TWCELegislativeRec& Rec) override;
    bool DeleteRec(const TWCELegislativeRec& Rec) override;
    bool ExistId(int32_t aId) override;
    bool ExistSpecif(const QString& aSpecif) override;
    int32_t LastNewNum() override;
    bool UniqueId(int32_t& oId, QString& LogText) override;
    int32_t FirstFreeNum(int32_t StartNum) override;
    bool ClearDb() override;
    void RecordNull(TWCELegislativeRec& Rec) override;
    void OpenFirm() override;
    QString GetNameFirm(int32_t Firm) override;

    // Both translators go through FTable without checking it, so they may be called only while the
    // table is open.
    void RecToRecord(const TWCELegislativeRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TWCELegislativeRec& Rec) const;
    // The three zeros leave Id as the only distinguishing part: document 17 is (0, 0, 0, 17).
    static TGrfIdt DocIdt(int32_t Id) { return TGrfIdt::Make(0, 0, 0, Id); }

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
};
