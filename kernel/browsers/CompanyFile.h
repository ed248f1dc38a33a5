#pragma once
// The company register: firms and persons of the application grouped in
// named code books, all in one table. TCompanyFile defines and opens the
// table, brings old data up to date after a restructure, gives display
// values of some columns, and offers typed record operations and lookups by
// identifier, name, person name, public identifier, IČ and birth number.
// One instance serves the thread that made it.
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"

#include <QStringList>

// The stamp text of a company: one line per stated value, each ending CR LF.
QString AsStamp(const TCompanyRec& Rec);

// The display value of a column of a table of firms: a birth number ("RC")
// as six digits, a backslash and four, an item's text by the column's
// "value=text" pairs ("???" for none), a user's name for the stamp users,
// "not implemented" for kinds such tables do not have.
void CompanyColumnValue(const TWizardField& Column, const QString& FieldName, QVariant& Value);

const TidaFields& CompanyFields();
const TidaIndices& CompanyIndices();
const TWizardFields& CompanyWizards();
constexpr TVersion CompanyTableVersion{7, 1}; // 1.7 (Minor first)
constexpr int32_t CompanyRecordSize = 170;

// The code book of banks that the company dialog offers.
const TidaFields& BankFields();
const TidaIndices& BankIndices();
const TWizardFields& BankWizards();
TidaTableInfo BankTableInfo();

class ICompanyFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    using IidaFile::RecordCount;
    using IidaFile::RecordDelete;
    using IidaFile::RecordExists;
    using IidaFile::RecordRead;
    using IidaFile::RecordWrite;

    // By the key index of Rec: Id, else Name, PublicID, IC, RC (the first
    // that is set); false when none is set or nothing was found.
    virtual bool RecordRead(TCompanyRec& Rec, bool WithBlobs) = 0;
    // Adds or replaces; a record with Id 0 gets a new identifier, handed back in Rec.
    virtual bool RecordWrite(TCompanyRec& Rec) = 0;
    virtual bool RecordModify(const TCompanyRec& Rec) = 0;
    virtual bool RecordDelete(const TCompanyRec& Rec) = 0;
    virtual bool RecordExists(const TCompanyRec& Rec) = 0;
    // Records of one code book; 0 when the table is closed.
    virtual int RecordCount(const QString& CodeBookName) = 0;
    virtual bool Clear(const QString& CodeBookName) = 0;
    virtual bool IdExists(const QString& CodeBookName, uint32_t Id) = 0;
    virtual bool NameExists(const QString& CodeBookName, const QString& Name) = 0;
    virtual bool NameExists(const QString& CodeBookName, const QString& Name, bool OnlyActive, uint32_t& Id) = 0;
    virtual bool PersonNameExists(const QString& CodeBookName, const TUserName& PersonName) = 0;
    virtual bool PersonNameExists(const QString& CodeBookName, const TUserName& PersonName, bool OnlyActive,
                                  uint32_t& Id) = 0;
    virtual bool PublicIDExists(const QString& CodeBookName, uint32_t PublicID) = 0;
    virtual bool ICExists(const QString& CodeBookName, const QString& IC) = 0;
    virtual bool ICExists(const QString& CodeBookName, const QString& IC, bool OnlyActive, uint32_t& Id) = 0;
    virtual bool RCExists(const QString& CodeBookName, const QString& RC) = 0;
    virtual bool RCExists(const QString& CodeBookName, const QString& RC, bool OnlyActive, uint32_t& Id) = 0;
    virtual uint32_t GetIdFromName(const QString& CodeBookName, const QString& Name) = 0;
    virtual uint32_t GetIdFromPublicID(const QString& CodeBookName, uint32_t PublicID) = 0;
    virtual uint32_t GetIdFromIC(const QString& CodeBookName, const QString& IC) = 0;
    // NotFound is a format with one argument ("??? (%d)").
    virtual QString GetName(const QString& CodeBookName, uint32_t Id, const QString& NotFound) = 0;
    virtual QString GetNameFromPersonName(const QString& CodeBookName, const TUserName& PersonName,
                                          const QString& NotFound) = 0;
    virtual QString GetNameFromPublicID(const QString& CodeBookName, uint32_t PublicID, const QString& NotFound) = 0;
    virtual QString GetNameFromIC(const QString& CodeBookName, const QString& IC, const QString& NotFound) = 0;
    virtual QString GetNameFromRC(const QString& CodeBookName, const QString& RC, const QString& NotFound) = 0;
    virtual QString GetShortName(const QString& CodeBookName, uint32_t Id, const QString& Default) = 0;
    virtual QString GetPersonName(const QString& CodeBookName, uint32_t Id, const QString& Default) = 0;
    virtual QString GetIC(const QString& CodeBookName, uint32_t Id, const QString& Default) = 0;
    virtual QString GetICFromPublicID(const QString& CodeBookName, uint32_t PublicID, const QString& Default) = 0;
    virtual QString GetICFromName(const QString& CodeBookName, const QString& Name, const QString& Default) = 0;
    virtual uint32_t GetPublicID(const QString& CodeBookName, uint32_t Id) = 0;
    // name=caption of each code book in the table; false when the query could not run.
    virtual bool GetCodeBookList(QStringList* List) = 0;
    // Every record of the code book with its blobs, in identifier order.
    virtual TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption,
                                    const QString& CodeBookName, const QString& Filter, const TRecReadProc& Proc) = 0;
};
using ICompanyFilePtr = std::shared_ptr<ICompanyFile>;

class TCompanyFile : public TIdaFile, public virtual ICompanyFile
{
public:
    using TIdaFile::TIdaFile;
    using ICompanyFile::Clear;
    using ICompanyFile::RecordCount;
    using ICompanyFile::RecordDelete;
    using ICompanyFile::RecordExists;
    using ICompanyFile::RecordRead;
    using ICompanyFile::RecordWrite;
    using TIdaFile::ReadRecords;

    // On the default session, with the application's owner and name; both
    // need the registry's application-server client and database manager
    // (else null and idaNotImplemented). PublicOpen opens an existing table
    // of the current structure only: it neither creates nor restructures.
    static ICompanyFilePtr Open(const QString& DatabaseName, const QString& TableName, const QString& Password,
                                TIdaError& Error);
    static ICompanyFilePtr PublicOpen(const QString& DatabaseName, const QString& TableName, const QString& Password,
                                      TIdaError& Error);
    static ICompanyFilePtr Open(const QString& Session, const QString& Database, const QString& TableName,
                                const QString& Password, uint32_t Owner, const QString& AppName,
                                TidaTableOpenOptions OpenOptions, TIdaError& Error);
    // Opens at the first operation; null without the registry parts.
    static ICompanyFilePtr Attach(const QString& DatabaseName, const QString& TableName, const QString& Password);
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    bool RecordRead(TCompanyRec& Rec, bool WithBlobs) override;
    bool RecordWrite(TCompanyRec& Rec) override;
    bool RecordModify(const TCompanyRec& Rec) override;
    bool RecordDelete(const TCompanyRec& Rec) override;
    bool RecordExists(const TCompanyRec& Rec) override;
    int RecordCount(const QString& CodeBookName) override;
    int RecordCount() override;
    bool Clear(const QString& CodeBookName) override;
    bool Clear() override;
    bool IdExists(const QString& CodeBookName, uint32_t Id) override;
    bool NameExists(const QString& CodeBookName, const QString& Name) override;
    bool NameExists(const QString& CodeBookName, const QString& Name, bool OnlyActive, uint32_t& Id) override;
    bool PersonNameExists(const QString& CodeBookName, const TUserName& PersonName) override;
    bool PersonNameExists(const QString& CodeBookName, const TUserName& PersonName, bool OnlyActive,
                          uint32_t& Id) override;
    bool PublicIDExists(const QString& CodeBookName, uint32_t PublicID) override;
    bool ICExists(const QString& CodeBookName, const QString& IC) override;
    bool ICExists(const QString& CodeBookName, const QString& IC, bool OnlyActive, uint32_t& Id) override;
    bool RCExists(const QString& CodeBookName, const QString& RC) override;
    bool RCExists(const QString& CodeBookName, const QString& RC, bool OnlyActive, uint32_t& Id) override;
    uint32_t GetIdFromName(const QString& CodeBookName, const QString& Name) override;
    uint32_t GetIdFromPublicID(const QString& CodeBookName, uint32_t PublicID) override;
    uint32_t GetIdFromIC(const QString& CodeBookName, const QString& IC) override;
    QString GetName(const QString& CodeBookName, uint32_t Id, const QString& NotFound) override;
    QString GetNameFromPersonName(const QString& CodeBookName, const TUserName& PersonName,
                                  const QString& NotFound) override;
    QString GetNameFromPublicID(const QString& CodeBookName, uint32_t PublicID, const QString& NotFound) override;
    QString GetNameFromIC(const QString& CodeBookName, const QString& IC, const QString& NotFound) override;
    QString GetNameFromRC(const QString& CodeBookName, const QString& RC, const QString& NotFound) override;
    QString GetShortName(const QString& CodeBookName, uint32_t Id, const QString& Default) override;
    QString GetPersonName(const QString& CodeBookName, uint32_t Id, const QString& Default) override;
    QString GetIC(const QString& CodeBookName, uint32_t Id, const QString& Default) override;
    QString GetICFromPublicID(const QString& CodeBookName, uint32_t PublicID, const QString& Default) override;
    QString GetICFromName(const QString& CodeBookName, const QString& Name, const QString& Default) override;
    uint32_t GetPublicID(const QString& CodeBookName, uint32_t Id) override;
    bool GetCodeBookList(QStringList* List) override;
    TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& CodeBookName,
                            const QString& Filter, const TRecReadProc& Proc) override;

    // Record memory of the table and back, field by field.
    void RecToRecord(const TCompanyRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TCompanyRec& Rec) const;

protected:
    void TableRestructured(IidaTablePtr& Table) override;
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // Index and key values of Rec's key; false when none is set.
    static bool KeyOf(const TCompanyRec& Rec, QString& Index, QVariantList& Key);
    // Reads the record of Key on Index into FScratch; false when there is none.
    bool FindScratch(const QString& Index, const QVariantList& Key);
    // Whether a record has exactly Key on Index.
    bool SeekKey(const QString& Index, const QVariantList& Key);
    bool ExistsOnly(const QString& Index, const QVariantList& Key, bool OnlyActive, uint32_t& Id);
    bool AddWithNewId(TCompanyRec& Rec, void* Record);

    TCompanyRec FScratch;
};
