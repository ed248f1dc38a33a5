#pragma once
// TDbFile: an attribute table, in which an application keeps its own data
// about the graphic objects of one graphic file of the same database: one
// row per object, keyed by the object's identifier, with columns that the
// application defines. The row begins with the columns Kind (byte), Level
// (16-bit), Specif (32-bit) and Number (32-bit), so that the first 11 bytes
// of a row are the object's identifier, and the primary index "Idt" runs
// over them; Open refuses any other layout.
//
// The file shares the graphic file's document links, records every change
// of a row in the change archive, reads or counts the rows of the objects of
// a selection, and answers the display values of its special browser
// columns. Rows are passed as record buffers of the table's record size.
//
// Main thread only, like every table wrapper; it uses the thread's registry.
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaFile.h"

#include <functional>
#include <memory>

class IDbFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;

    // The table name of the graphic file whose objects the rows describe.
    virtual QString GetGrfTableName() const = 0;
    // The identifier in the first columns of a row read from the table.
    virtual TGrfIdt RowIdt(const void* Rec) = 0;
    // A row for the identifier exists.
    virtual bool Exists(const TGrfIdt& Idt) = 0;
    // Reads the row into Rec (zero-filled first, and so left when there is
    // no row).
    virtual bool Read(const TGrfIdt& Idt, void* Rec, bool WithBlobs) = 0;
    // Replaces the row of Rec's identifier, or adds it.
    virtual bool Write(const void* Rec) = 0;
    // Replaces the row that the caller read whole as OldRec (as stored, with
    // its blobs) by NewRec, like Write, without reading the row again. A
    // NewRec of another identifier, or a row no longer stored, is written as
    // Write writes it.
    virtual bool Rewrite(const void* OldRec, const void* NewRec)
    {
        (void)OldRec;
        return Write(NewRec);
    }
    // Adds the row of an identifier the caller knows to have none yet, which
    // spares the look-up for an old row; false, writing nothing, when there
    // is one after all. A table without a way of its own writes it as any row.
    virtual bool Insert(const void* Rec) { return Write(Rec); }
    // Insert of Count rows side by side in Recs (each the table's record
    // size), in one statement of the store: all of them, or none when one is
    // refused (the table's last error says why); then the caller writes
    // them one by one to tell which. A table without a way of its own
    // writes none and says false.
    virtual bool InsertMany(const void* Recs, int Count)
    {
        (void)Recs;
        return Count <= 0;
    }
    virtual bool Delete(const TGrfIdt& Idt) = 0;
    // Deletes the rows from MinIdt to MaxIdt (all four parts of each bound);
    // like Clear, not archived.
    virtual bool Clear(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt) = 0;
    // The row as XML text; empty when there is none.
    virtual QString ReadXml(const TGrfIdt& Idt) = 0;
    // Called before a database browser opens for a level.
    virtual void BeforeCallingDbBrowser(uint16_t Level) = 0;
    // The rows of the objects in the selection table SelName of the same
    // database; 0 when the count cannot be made.
    virtual int RecordCountSel(const QString& SelName) = 0;
    // The rows of the objects of the selection, in the selection's order;
    // objects without a row are skipped. The result is the selection read's.
    virtual TReadResult ReadRecordsSel(TProgressMode Progress, const QString& ProgressCaption,
                                       const ISelectFilePtr& SeleF, const QString& Filter, bool WithBlobs,
                                       const TRecReadProc& ReadProc) = 0;
};
using IDbFilePtr = std::shared_ptr<IDbFile>;

class TDbFile : public TIdaFile, public virtual IDbFile
{
public:
    // The attribute table DbTableName of the default session, created when
    // missing with CanCreate, restructured when older, and checked for its
    // type, version, application, record size, columns and indices. Null
    // with Error filled when it cannot be opened.
    static IDbFilePtr Open(const QString& Database, const QString& GrfTableName, const QString& DbTableName,
                           const QString& Password, const TidaFields& Fields, const TidaIndices& Indices,
                           const TWizardFields& Wizards, TVersion Version, int RecordSize, bool CanCreate,
                           TIdaError& Error);
    // The same in the named session with the given options.
    static IDbFilePtr Open(const QString& SessionName, const QString& Database, const QString& GrfTableName,
                           const QString& DbTableName, const QString& Password, const TidaFields& Fields,
                           const TidaIndices& Indices, const TWizardFields& Wizards, TVersion Version,
                           int RecordSize, TidaTableOpenOptions OpenOptions, TIdaError& Error);
    // The options of the first form: restructured when older, checked, and
    // created when missing with CanCreate.
    static TidaTableOpenOptions OpenOptions(bool CanCreate);
    // The same, the instance made by Make (a subclass's Create<T>), for the
    // opening of a descendant.
    using TMakeDbFile = std::function<std::shared_ptr<TDbFile>(
        const IidaSessionPtr& Session, const TIdaFullName& FullName, const TidaFields& Fields,
        const TidaIndices& Indices, const TidaTableInfo& Info, TidaTableOpenOptions OpenOptions,
        const QString& GrfTableName, const TWizardFields& Wizards)>;
    static IDbFilePtr OpenWith(const TMakeDbFile& Make, const QString& SessionName, const QString& Database,
                               const QString& GrfTableName, const QString& DbTableName, const QString& Password,
                               const TidaFields& Fields, const TidaIndices& Indices, const TWizardFields& Wizards,
                               TVersion Version, int RecordSize, TidaTableOpenOptions OpenOptions,
                               TIdaError& Error);
    // The maker of T's instances for OpenWith.
    template <class T>
    static TMakeDbFile MakerOf()
    {
        return [](const IidaSessionPtr& Session, const TIdaFullName& FullName, const TidaFields& Fields,
                  const TidaIndices& Indices, const TidaTableInfo& Info, TidaTableOpenOptions Options,
                  const QString& GrfTable, const TWizardFields& Wizards) -> std::shared_ptr<TDbFile> {
            return Create<T>(Session, FullName, Fields, Indices, Info, Options, GrfTable, Wizards);
        };
    }
    // The header of an attribute table: the owner, application name and
    // creation time of the registry's server client when there is one.
    static TidaTableInfo TableInfo(TVersion Version, int RecordSize);
    // Empty when Fields and Indices have the layout of an attribute table,
    // else what is wrong.
    static QString LayoutError(const TidaFields& Fields, const TidaIndices& Indices);

    // Constructs T (TDbFile or a subclass with this constructor), opens the
    // table at once and attaches the graphic file's document links.
    template <class T = TDbFile>
    static std::shared_ptr<T> Create(const IidaSessionPtr& Session, const TIdaFullName& FullName,
                                     const TidaFields& Fields, const TidaIndices& Indices,
                                     const TidaTableInfo& Info, TidaTableOpenOptions OpenOptions,
                                     const QString& GrfTableName, const TWizardFields& Wizards)
    {
        std::shared_ptr<T> file = TIdaFile::Create<T>(Session, omOpen, FullName, Fields, Indices, Info, OpenOptions);
        file->FGrfTableName = GrfTableName;
        file->FWizards = Wizards;
        file->AttachDocFile();
        return file;
    }

    using TIdaFile::TIdaFile;

    using TIdaFile::Clear;
    QString GetGrfTableName() const override { return FGrfTableName; }
    TGrfIdt RowIdt(const void* Rec) override;
    bool Exists(const TGrfIdt& Idt) override;
    bool Read(const TGrfIdt& Idt, void* Rec, bool WithBlobs) override;
    bool Write(const void* Rec) override;
    bool Rewrite(const void* OldRec, const void* NewRec) override;
    bool Insert(const void* Rec) override;
    bool InsertMany(const void* Recs, int Count) override;
    bool Delete(const TGrfIdt& Idt) override;
    bool Clear(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt) override;
    QString ReadXml(const TGrfIdt& Idt) override;
    void BeforeCallingDbBrowser(uint16_t Level) override { (void)Level; }
    int RecordCountSel(const QString& SelName) override;
    TReadResult ReadRecordsSel(TProgressMode Progress, const QString& ProgressCaption, const ISelectFilePtr& SeleF,
                               const QString& Filter, bool WithBlobs, const TRecReadProc& ReadProc) override;
    void Close() override;

    // The value of the last column whose browser type is a street or a
    // street number; 0 when there is none.
    virtual int32_t GetStreet(const void* Rec);

    // The statement RecordCountSel runs for the tables given.
    static QString CountSelSql(const QString& TableName, const QString& SelName);

protected:
    // Writes NewRec over the record the table's cursor stands on, which the
    // caller has just found and read whole (with its blobs) into OldRec by
    // any index; the change goes to the archive. False when the table
    // refuses it.
    bool RewriteFound(const void* OldRec, const void* NewRec);
    // The display values of the special browser columns of a row.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    uint64_t ShownByValue(int FieldIndex) override;

    QString FGrfTableName;
    TWizardFields FWizards;
    IDocumentLinkFilePtr FDocFile;

private:
    void AttachDocFile();
    // Writes the identifier into the first columns of a row.
    void SetRowIdt(void* Rec, const TGrfIdt& Idt);
    // Records one change in the archive, when the registry holds one.
    void Archive(const TGrfIdt& Idt, const void* OldRec, const void* NewRec, const void* StreetRec);
};
