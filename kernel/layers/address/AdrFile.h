#pragma once
// The table of address points, "Address" (TAdrFile, IADRFile): one record
// per building address with its position, its cadastral territory and
// descriptive number, and its street and orientation number. The address
// layer attaches it and reads every address through it; the browser and the
// find dialog show and search it; the number part of an address becomes
// the label text through AdrNumberToStr.
//
// The store sorts the text keys by the Czech collation ("ch" after "h"), so
// the searches range on the leading numeric key fields only and match a
// specification, a letter or a name prefix by comparing its characters
// without regard to case; names reach the statements only through the
// database layer's quoting.
//
// Main thread only: the table reads the thread's service registry and an
// attached table closes itself on a timer of that thread.
#include "kernel/base/AddressTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/ida/IdaFile.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The word shown after "Číslo " for each kind of descriptive number;
// empty for a kind outside them.
const QString& DNKindWord(int Kind);

// The label text of a number part (see the formats above).
QString AdrNumberToStr(const TAdrNumberRec& Number, TAdrDisplayFormat Format);

inline const QString AddressTableName = QStringLiteral("Address");
constexpr TVersion AdrTableVersion{3, 3};
constexpr int32_t AdrRecordSize = 43;

const TidaFields& AdrFields();
const TidaIndices& AdrIndices();
const TWizardFields& AdrWizards();

class IADRFile : public virtual IidaFile
{
public:
    // False, with Rec cleared, when there is no address of that number.
    virtual bool RecordRead(int32_t ID, TAddressRec& Rec) = 0;
    // Overwrites the address of the same ID or inserts it.
    virtual bool RecordWrite(const TAddressRec& Rec) = 0;
    virtual bool RecordDelete(int32_t ID) = 0;
    using IidaFile::Clear;
    // The addresses of a cadastral territory, in the order of descriptive
    // number, specification and kind: all of them for DescriptiveNumber 0,
    // only those of DNSpecs (case aside) when it is given. False when none.
    virtual bool FindByCad(int32_t CadNumber, uint16_t DescriptiveNumber, const QString& DNSpecs,
                           TAddressRecArray& Result) = 0;
    // The addresses of a street, by orientation number and letter likewise.
    virtual bool FindByStreet(int32_t StreetNumber, uint16_t OrientationNumber, QChar ONSequence,
                              TAddressRecArray& Result) = 0;
    // By name prefixes and numbers (empty or 0: any); true when the
    // statement ran, also without rows.
    virtual bool Find(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs,
                      const QString& StreetName, uint16_t OrientationNumber, const QString& ONSequence,
                      TAddressRecArray& Result) = 0;
    // A typed address such as "Lidická 12/5a": at most MaxCount addresses in
    // street-name order, each handed to ReadProc.
    virtual TReadResult FindText(const QString& Text, int MaxCount, const TAddressReadProc& ReadProc) = 0;
    // The names of a cadastre's or a street's addresses brought to Name;
    // nothing is written when every address carries it already.
    virtual bool UpdateCadasterName(int32_t CadNumber, const QString& CadName) = 0;
    virtual bool UpdateStreetName(int32_t StreetNumber, const QString& StreetName) = 0;
};
using IADRFilePtr = std::shared_ptr<IADRFile>;

class TAdrFile : public TIdaFile, public virtual IADRFile
{
public:
    using TIdaFile::TIdaFile;
    using TIdaFile::Clear;
    using TIdaFile::RecordRead;
    using TIdaFile::RecordWrite;
    using TIdaFile::RecordDelete;

    static QString RegistryCaller() { return QStringLiteral("TAdrFile.Open"); }
    static TidaTableInfo TableInfo();
    // The table of the database service's default session, opened at the
    // first operation; null when the registry or its database service is
    // missing.
    static IADRFilePtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once (created when CanCreate); never raises: a failure is
    // in Error (idaNotImplemented without the registry's database service).
    static IADRFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                            bool CanCreate, TIdaError& Error);

    bool RecordRead(int32_t ID, TAddressRec& Rec) override;
    bool RecordWrite(const TAddressRec& Rec) override;
    bool RecordDelete(int32_t ID) override;
    bool FindByCad(int32_t CadNumber, uint16_t DescriptiveNumber, const QString& DNSpecs,
                   TAddressRecArray& Result) override;
    bool FindByStreet(int32_t StreetNumber, uint16_t OrientationNumber, QChar ONSequence,
                      TAddressRecArray& Result) override;
    bool Find(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs, const QString& StreetName,
              uint16_t OrientationNumber, const QString& ONSequence, TAddressRecArray& Result) override;
    TReadResult FindText(const QString& Text, int MaxCount, const TAddressReadProc& ReadProc) override;
    using TIdaFile::FindText;
    bool UpdateCadasterName(int32_t CadNumber, const QString& CadName) override;
    bool UpdateStreetName(int32_t StreetNumber, const QString& StreetName) override;

    // The condition of Find for its criteria (empty: all).
    static QString FindCondition(const QString& CadName, uint16_t DescriptiveNumber, const QString& DNSpecs,
                                 const QString& StreetName, uint16_t OrientationNumber, const QString& ONSequence);
    // The filter FindText sets for Text; empty when nothing is searched.
    static QString FindTextFilter(const QString& Text);
    // The time-out of the statements, in ms.
    static constexpr int StatementTimeout = 60000;

    void RecToRecord(const TAddressRec& Rec, void* Record) const;
    TAddressRec RecordToRec(const void* Record) const;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    // Reads the records of the current range in index order, those that
    // Keep lets through into Result.
    void ReadRange(const std::function<bool(const TAddressRec&)>& Keep, TAddressRecArray& Result);
    bool UpdateName(const QString& Index, const QString& NameField, const QString& NumberField, int32_t Number,
                    const QString& Name);
};
