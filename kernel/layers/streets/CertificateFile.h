#pragma once
// The code book of certificates of the street network ("StreetNet_Cer"):
// decrees and approvals, each with its reference number, issuing authority
// and division, description, place and date of issue, notes and history,
// unique by identifier and by reference number within its type. Scanned
// documents are linked to a certificate in the table's documents-link table
// ("<table>_Doc") under the identifier (0, 0, type, Id).
//
// The table opens at once (created when missing, restructured when older)
// and stays open until released. A new certificate is added under the next
// free identifier of its type without ever touching another record: when
// another session took the identifier meanwhile, the next one is taken.
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/streets/CertificateTypes.h"
#include "kernel/layers/streets/StreetNetTables.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

struct TCertificateRec
{
    TCertificateType CertificateType = ctDecree;
    uint32_t Id = 0;
    QString ReferenceNumber; // at most 40 characters stored
    int32_t Authority = 0;   // code of the code list "Authority"
    int32_t Division = 0;    // code of the code list "Division"
    QString Description;     // at most 100 stored
    QString Place;           // at most 100 stored
    double Date = 0;         // TDateTime of the issue
    QString Comment;
    THistoryRec History;

    bool operator==(const TCertificateRec&) const = default;
};
using TCertificateRecs = QList<TCertificateRec>;

inline const QString CertificateTableName = QStringLiteral("StreetNet_Cer");

const TidaFields& CertificateFields();
const TidaIndices& CertificateIndices();
const TWizardFields& CertificateWizards();
constexpr TVersion CertificateTableVersion{2, 1}; // 1.2 (Minor first)
constexpr int32_t CertificateRecordSize = 61;

// The identifier under which a certificate's documents are linked.
TGrfIdt CertificateDocIdt(TCertificateType Type, uint32_t Id);

class ICertificateFile : public virtual IidaFile
{
public:
    // The identifier for the next new certificate of the type: one above the
    // highest, 1 for none; 0 when the table cannot be read.
    virtual uint32_t GetLastId(TCertificateType Type) = 0;
    // Rec is zero but its type and key when nothing is found.
    virtual bool RecordRead(TCertificateType Type, uint32_t Id, TCertificateRec& Rec) = 0;
    virtual bool RecordRead(TCertificateType Type, const QString& ReferenceNumber, TCertificateRec& Rec) = 0;
    // Modifies the certificate of Rec's type and identifier, or adds it.
    virtual bool RecordWrite(const TCertificateRec& Rec) = 0;
    // Adds Rec as a new certificate under Rec.Id, or under the next free
    // identifier when another session took that one meanwhile (Rec.Id then
    // says which); never modifies a record. False when it cannot be added,
    // a reference number taken meanwhile among them.
    virtual bool RecordInsert(TCertificateRec& Rec) = 0;
    virtual bool RecordDelete(TCertificateType Type, uint32_t Id) = 0;
    virtual bool RecordExists(TCertificateType Type, uint32_t Id) = 0;
    virtual bool RecordExists(TCertificateType Type, const QString& ReferenceNumber) = 0;
    // One record per identifier in their order; a missing one is zero but
    // its type and identifier. Always true.
    virtual bool RecordsRead(TCertificateType Type, const QList<uint32_t>& Ids, TCertificateRecs& Recs) = 0;
    // The certificates of the types given; none deletes nothing.
    virtual bool Clear(TCertificateTypes Types) = 0;
    using IidaFile::Clear;
    using IidaFile::RecordDelete;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;
};
using ICertificateFilePtr = std::shared_ptr<ICertificateFile>;

// The Opens need the registry's database manager (and take the owner and
// the application's name from its server client): without it null and
// idaNotImplemented. Any failure of the open comes back in Error. The
// documents-link table is attached in the same session and database.
class TCertificateFile : public TIdaFile, public virtual ICertificateFile
{
public:
    using TIdaFile::TIdaFile;

    static ICertificateFilePtr Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error);
    static ICertificateFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                    uint32_t Owner, const QString& AppName, TidaTableOpenOptions Options,
                                    TIdaError& Error);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    uint32_t GetLastId(TCertificateType Type) override;
    bool RecordRead(TCertificateType Type, uint32_t Id, TCertificateRec& Rec) override;
    bool RecordRead(TCertificateType Type, const QString& ReferenceNumber, TCertificateRec& Rec) override;
    bool RecordWrite(const TCertificateRec& Rec) override;
    bool RecordInsert(TCertificateRec& Rec) override;
    bool RecordDelete(TCertificateType Type, uint32_t Id) override;
    bool RecordExists(TCertificateType Type, uint32_t Id) override;
    bool RecordExists(TCertificateType Type, const QString& ReferenceNumber) override;
    bool RecordsRead(TCertificateType Type, const QList<uint32_t>& Ids, TCertificateRecs& Recs) override;
    bool Clear(TCertificateTypes Types) override;
    bool Clear() override { return TIdaFile::Clear(); }
    using TIdaFile::RecordDelete;
    using TIdaFile::RecordExists;
    using TIdaFile::RecordRead;
    using TIdaFile::RecordWrite;
    // Closes the table, then the documents-link table, which is released.
    void Close() override;

    // Record memory of the table and back, field by field.
    void RecToRecord(const TCertificateRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TCertificateRec& Rec) const;
    const TWizardFields& Wizards() const { return FWizards; }
    const IDocumentLinkFilePtr& DocFile() const { return FDocFile; }

protected:
    // The shown value of a column, by the data type of its browser column.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    bool Find(const QString& Index, const QVariantList& Key, TCertificateRec& Rec);
    bool Seek(const QString& Index, const QVariantList& Key);
    void Opened();

    TWizardFields FWizards;
    IDocumentLinkFilePtr FDocFile;
};
