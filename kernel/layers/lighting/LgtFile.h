#pragma once
// The register of lighting devices, table "Lighting" (TLgtFile, ILgtFile):
// one record per lamp with its inventory number (unique: the key of users
// and of connections), its position in S-JTSK millimetres, the rotation of
// its symbol, three coded attributes of the lighting code list and the
// number and name of its cadastral area and street. The lighting layer
// attaches it; its browser columns serve the device browser and the text
// search; the value hook shows the codes as texts, the cadastre by name and
// the position in metres and in WGS 84.
//
// Names reach the renaming statements only through the database layer's
// quoting, and a rename brings every record of the number to the name, not
// only when the first one differs.
//
// Main thread only: the table reads the thread's service registry and an
// attached table closes itself on a timer of that thread.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/ida/IdaFile.h"

#include <QString>
#include <cstdint>
#include <memory>

inline const QString LightingTableName = QStringLiteral("Lighting");

class ILgtFile : public virtual IidaFile
{
public:
    using IidaFile::Clear;
    // By identifier (primary index) or by inventory number; Rec is emptied
    // first, so a failed read leaves it empty.
    virtual bool RecordRead(int32_t ID, TLightingRec& Rec) = 0;
    virtual bool RecordRead(const QString& InventoryNumber, TLightingRec& Rec) = 0;
    // Replaces the whole record of the same inventory number (its identifier
    // included) or adds it.
    virtual bool RecordWrite(const TLightingRec& Rec) = 0;
    virtual bool RecordDelete(const QString& InventoryNumber) = 0;
    // Every device (those Filter lets through when it is not empty) in
    // inventory-number order, each record image handed to Proc, which must
    // not use this table; lrAbort when the user interrupted the progress.
    virtual TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const TRecReadProc& Proc,
                                    const QString& Filter) = 0;
    // Brings the names of every device of that area or street to Name.
    virtual void UpdateCadasterName(int32_t CadNumber, const QString& CadName) = 0;
    virtual void UpdateStreetName(int32_t StreetNumber, const QString& StreetName) = 0;
};
using ILgtFilePtr = std::shared_ptr<ILgtFile>;

class TLgtFile : public TIdaFile, public virtual ILgtFile
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::Clear;
    using TIdaFile::RecordRead;
    using TIdaFile::RecordWrite;
    using TIdaFile::RecordDelete;

    static constexpr TVersion TableVersion{4, 3}; // 3.4 (Minor first)
    static constexpr int32_t TableRecordSize = 48;
    // Records per block of ReadRecords.
    static constexpr int ReadBlock = 1000;
    // The time-out of the renaming statements, in ms.
    static constexpr int StatementTimeout = 60000;
    static inline const QString ReadFilterName = QStringLiteral("Lgt");
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    // Without owner and application name unless Open fills them in.
    static TidaTableInfo TableInfo();
    static TidaTableOpenOptions OpenOptions();

    // Opened at the first operation on the database service's default
    // session; null (with the registry's log line) without that service.
    static ILgtFilePtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once on the named session (created when CanCreate); never
    // raises: a failure is in Error (idaNotImplemented without the service).
    static void Open(const QString& SessionName, const QString& DatabaseName, ILgtFilePtr& File, TIdaError& Error,
                     bool CanCreate, const QString& TableName = LightingTableName);

    bool RecordRead(int32_t ID, TLightingRec& Rec) override;
    bool RecordRead(const QString& InventoryNumber, TLightingRec& Rec) override;
    bool RecordWrite(const TLightingRec& Rec) override;
    bool RecordDelete(const QString& InventoryNumber) override;
    TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const TRecReadProc& Proc,
                            const QString& Filter) override;
    void UpdateCadasterName(int32_t CadNumber, const QString& CadName) override;
    void UpdateStreetName(int32_t StreetNumber, const QString& StreetName) override;

    // The device of a record image of this table (as ReadRecords hands it).
    TLightingRec RecordToRec(const void* Record) const;
    void RecToRecord(const TLightingRec& Rec, void* Record) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    // Runs one renaming statement on the table's database; a test records it.
    virtual void ExecuteStatement(const QString& Sql);

private:
    // Body (answering true or false) with Index active inside the table's
    // work; false when the table is not open. The primary index is back after.
    template <class TBody>
    bool OnIndex(const QString& Index, TBody&& Body);
    bool Find(const QString& Index, const QVariant& Key, TLightingRec& Rec);
    void UpdateName(const QString& NameField, const QString& NumberField, int32_t Number, const QString& Name);
};
using TLgtFilePtr = std::shared_ptr<TLgtFile>;
