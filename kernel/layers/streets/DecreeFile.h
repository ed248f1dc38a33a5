#pragma once
// The lists of certificates of the street sections: per section the ordered
// identifiers of its decrees of each type (TDecreeFile, "StreetNet_Dcr") and
// of its approvals (TApprovalFile, "StreetNet_Apr"). A list is one range of
// the table's key, read, replaced and deleted in one call of the database
// layer each; a replaced list is deleted and added in one transaction, so a
// failure keeps the old list. Changes go into the archive of changes when
// the registry has one.
//
// Both tables open at once (created when missing, restructured when older)
// and stay open until released. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/streets/CertificateTypes.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

using TCertificateIds = QList<uint32_t>;

struct TDecreeRec
{
    TGrfIdt Idt;
    TDecreeType DecreeType = dtCategory;
    int32_t Order = 0;
    uint32_t Id = 0;
};

struct TApprovalRec
{
    TGrfIdt Idt;
    int32_t Order = 0;
    uint32_t Id = 0;
};

inline const QString DecreeTableName = QStringLiteral("StreetNet_Dcr");
inline const QString ApprovalTableName = QStringLiteral("StreetNet_Apr");

const TidaFields& DecreeFields();
const TidaIndices& DecreeIndices();
const TWizardFields& DecreeWizards();
const TidaFields& ApprovalFields();
const TidaIndices& ApprovalIndices();
const TWizardFields& ApprovalWizards();
constexpr TVersion DecreeTableVersion{1, 1};   // 1.1 (Minor first)
constexpr TVersion ApprovalTableVersion{0, 1}; // 1.0
constexpr int32_t DecreeRecordSize = 20;
constexpr int32_t ApprovalRecordSize = 19;

class IDecreeFile : public virtual IidaFile
{
public:
    virtual bool RecordExists(const TGrfIdt& Idt, TDecreeType DecreeType) = 0;
    virtual bool RecordAdd(const TDecreeRec& Rec) = 0;
    // The list in its order; true and empty for a section without one.
    virtual bool RecordsRead(const TGrfIdt& Idt, TDecreeType DecreeType, TCertificateIds& Ids) = 0;
    // Replaces the list; false, with the old list kept, when it cannot.
    virtual bool RecordsWrite(const TGrfIdt& Idt, TDecreeType DecreeType, const TCertificateIds& Ids) = 0;
    virtual bool RecordsDelete(const TGrfIdt& Idt, TDecreeType DecreeType) = 0;
    // The lists of the types given; none deletes nothing.
    virtual bool Clear(TDecreeTypes Types) = 0;
    using IidaFile::Clear;
    using IidaFile::RecordExists;
};
using IDecreeFilePtr = std::shared_ptr<IDecreeFile>;

class IApprovalFile : public virtual IidaFile
{
public:
    virtual bool RecordAdd(const TApprovalRec& Rec) = 0;
    virtual bool RecordsRead(const TGrfIdt& Idt, TCertificateIds& Ids) = 0;
    virtual bool RecordsWrite(const TGrfIdt& Idt, const TCertificateIds& Ids) = 0;
    virtual bool RecordsDelete(const TGrfIdt& Idt) = 0;
};
using IApprovalFilePtr = std::shared_ptr<IApprovalFile>;

namespace streetnet {

// What the two list tables share: a list is the range of the key that
// begins with Prefix (the section's identifier, and the decree type) and
// ends with the order. Record fills a record of the table for the prefix,
// an order and an identifier.
class TCertificateListFile : public TIdaFile
{
public:
    using TIdaFile::TIdaFile;

protected:
    bool ListExists(const QVariantList& Prefix);
    bool ListRead(const QVariantList& Prefix, TCertificateIds& Ids);
    bool ListWrite(const QVariantList& Prefix, const TCertificateIds& Ids);
    bool ListDelete(const QVariantList& Prefix);
    virtual void Record(const QVariantList& Prefix, int32_t Order, uint32_t Id, void* Rec) = 0;
    // Adds a new list's records (Count of them, one after another) in one
    // call of the database layer.
    virtual bool AddRecords(const void* Recs, int Count);

private:
    bool ApplyRange(const QVariantList& Prefix);
    // Deletes the list of the applied range, its records read into Old
    // first (a buffer of whole records); false when the read or the delete
    // failed.
    bool DeleteRange(std::vector<char>& Old, int& OldCount);
    void Archive(const std::vector<char>& Old, int OldCount, const std::vector<char>& New, int NewCount);
};

} // namespace streetnet

// The Opens need the registry's database manager (and take the owner and
// the application's name from its server client): without it null and
// idaNotImplemented. Any failure of the open comes back in Error.
class TDecreeFile : public streetnet::TCertificateListFile, public virtual IDecreeFile
{
public:
    using TCertificateListFile::TCertificateListFile;

    static IDecreeFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    static IDecreeFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                               uint32_t Owner, const QString& AppName, TidaTableOpenOptions Options,
                               TIdaError& Error);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    bool RecordExists(const TGrfIdt& Idt, TDecreeType DecreeType) override;
    bool RecordAdd(const TDecreeRec& Rec) override;
    bool RecordsRead(const TGrfIdt& Idt, TDecreeType DecreeType, TCertificateIds& Ids) override;
    bool RecordsWrite(const TGrfIdt& Idt, TDecreeType DecreeType, const TCertificateIds& Ids) override;
    bool RecordsDelete(const TGrfIdt& Idt, TDecreeType DecreeType) override;
    bool Clear(TDecreeTypes Types) override;
    bool Clear() override { return TIdaFile::Clear(); }
    using TIdaFile::RecordExists;

protected:
    // A table older than 1.1 had no order: every list gets order 0.
    void TableRestructured(IidaTablePtr& Table) override;
    void Record(const QVariantList& Prefix, int32_t Order, uint32_t Id, void* Rec) override;
};

class TApprovalFile : public streetnet::TCertificateListFile, public virtual IApprovalFile
{
public:
    using TCertificateListFile::TCertificateListFile;

    static IApprovalFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    static IApprovalFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                 uint32_t Owner, const QString& AppName, TidaTableOpenOptions Options,
                                 TIdaError& Error);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    bool RecordAdd(const TApprovalRec& Rec) override;
    bool RecordsRead(const TGrfIdt& Idt, TCertificateIds& Ids) override;
    bool RecordsWrite(const TGrfIdt& Idt, const TCertificateIds& Ids) override;
    bool RecordsDelete(const TGrfIdt& Idt) override;
    bool Clear() override { return TIdaFile::Clear(); }

protected:
    void Record(const QVariantList& Prefix, int32_t Order, uint32_t Id, void* Rec) override;
};
