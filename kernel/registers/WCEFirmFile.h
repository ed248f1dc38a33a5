/*
 * Declares the firm record, the accessors for its table's fields, indices and wizards, and the
 * file class that moves firms between the two. Callers obtain an IWCEFirmFilePtr from one of the
 * Open overloads and from then on deal in TWCEFirmRec values and integer identifiers. RecToRecord
 * and RecordToRec form the bridge to the table's raw record memory. Shared ownership through the
 * pointer decides how long the file object lives.
 */
#pragma once
// The firms of the event register ("FIRMY_PKU"): suppliers, contractors and
// persons that prices, legislative documents and events name by their
// identifier. Its documents are linked in "FIRMY_PKU_DC" under the
// identifier (0, 0, 0, Id).
#include "kernel/base/UserRecords.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/registers/WCERegisterFile.h"

// A default-constructed record is inactive, has identifier 0 and type ctNone, so a caller has to
// set at least these when they matter.
struct TWCEFirmRec
{
    bool Active = false;
    int32_t Id = 0;
    TCompanyType Type = TCompanyType::ctNone;
    QString IC;
    QString DIC;
    QString Nazev;
    QString ShortName;
    TUserName PersonName;
    QString RC;
    QString IdDataBox;
    QString Ulice;
    QString DescriptiveNumber;
    QString OrientationNumber;
    QString POBox;
    QString Village;
    QString District;
    QString PSC;
    QString Country;
    QString Phone_1;
    QString Phone_2;
    QString Fax;
    QString Email_1;
    QString Email_2;
    QString URL;
    TBankConnection Bank;
    QString Comment;
    THistoryRec History;
    // Compares member by member, History included: two records that differ only in their creation
    // or update stamps are unequal.
    bool operator==(const TWCEFirmRec&) const = default;
};

inline const QString WCEFirmTableName = QStringLiteral("FIRMY_PKU");
const TidaFields& WCEFirmFields();
const TidaIndices& WCEFirmIndices();
const TWizardFields& WCEFirmWizards();
constexpr int32_t WCEFirmRecordSize = 146;
inline const TVersion WCEFirmTableVersion = TVersion::Make(1, 2);

class IWCEFirmFile : public virtual IidaFile
{
public:
    using IidaFile::RecordNull;
    virtual bool ReadRec(int32_t aId, TWCEFirmRec& aRec, bool WithBlobs) = 0;
    virtual bool AddRec(const TWCEFirmRec& Rec) = 0;
    virtual bool WriteRec(const TWCEFirmRec& Rec, bool aUseArchiv, bool aUseMemoryBeginEnd) = 0;
    virtual bool DeleteRec(const TWCEFirmRec& Rec) = 0;
    virtual bool ExistId(int32_t aId) = 0;
    virtual bool ExistNazev(const QString& aNazev) = 0;
    virtual bool ExistIC(const QString& aIC) = 0;
    virtual bool ExistDIC(const QString& aDIC) = 0;
    virtual int32_t LastNewId() = 0;
    virtual bool UniqueId(int32_t& oId, QString& LogText) = 0;
    virtual int32_t FirstFreeId(int32_t StartId) = 0;
    virtual QString GetNazev(int32_t aId) = 0;
    virtual bool ClearDb() = 0;
    // Declaring this overload would hide the inherited RecordNull functions; the using-declaration
    // at the top of the class keeps both forms callable.
    virtual void RecordNull(TWCEFirmRec& Rec) = 0;
};
using IWCEFirmFilePtr = std::shared_ptr<IWCEFirmFile>;

class TWCEFirmFile : public TWCERegisterFile, public virtual IWCEFirmFile
{
public:
    using TWCERegisterFile::TWCERegisterFile;
    using IWCEFirmFile::RecordNull;

    // The application's table in the database the server client names for
    // the graphic-file layer, in the default session.
    static IWCEFirmFilePtr Open(TidaTableOpenOptions Options, TIdaError& Error);
    static IWCEFirmFilePtr Open(TidaTableOpenOptions Options, const QString& DatabaseName, const QString& TableName,
                                const QString& Password, TIdaError& Error);
    // Session, database, table and TableInfo all come from the caller here, so nothing in the
    // signature depends on the application's own firm table.
    static IWCEFirmFilePtr Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                const QString& Password, TIdaError& Error);

    bool ReadRec(int32_t aId, TWCEFirmRec& aRec, bool WithBlobs) override;
    bool AddRec(const TWCEFirmRec& Rec) override;
    bool WriteRec(const TWCEFirmRec& Rec, bool aUseArchiv, bool aUseMemoryBeginEnd) override;
    bool DeleteRec(const TWCEFirmRec& Rec) override;
    bool ExistId(int32_t aId) override;
    bool ExistNazev(const QString& aNazev) override;
    bool ExistIC(const QString& aIC) override;
    bool ExistDIC(const QString& aDIC) override;
    int32_t LastNewId() override;
    bool UniqueId(int32_t& oId, QString& LogText) override;
    int32_t FirstFreeId(int32_t StartId) override;
    QString GetNazev(int32_t aId) override;
    bool ClearDb() override;
    // Declaring this override hides the other RecordNull overloads again, which is why the
    // using-declaration is repeated in this class.
    void RecordNull(TWCEFirmRec& Rec) override;

    // Record memory of the table and back, field by field.
    void RecToRecord(const TWCEFirmRec& Rec, void* Record) const;
    // The void pointer carries neither type nor size, so the caller must pass memory laid out for
    // this very table.
    void RecordToRec(const void* Record, TWCEFirmRec& Rec) const;
    // The firm's identifier in its document links.
    static TGrfIdt DocIdt(int32_t Id) { return TGrfIdt::Make(0, 0, 0, Id); }

protected:
    // The table pointer comes by reference, so an override is able to replace it and not just use
    // it.
    void TableRestructured(IidaTablePtr& Table) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
};
