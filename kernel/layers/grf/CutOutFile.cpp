/*
 * Maps a cut-out record to a row of a twelve-column table and back, and finds rows by the object's
 * four-part identifier. Attach and Open check the registry first, then hand the same field, index
 * and table descriptions to the base file class. Read, Write and Delete turn the identifier into a
 * key and leave the search to the base class, which calls back with a raw record to convert. The
 * column numbers, the field list and the index must therefore stay in step.
 */
#include "kernel/layers/grf/CutOutFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"

const QString CutOutTableSuffix = QStringLiteral("_Cut");

namespace {

const QString IndexIdt = QStringLiteral("Idt");

// Positions in the list that Fields builds, counted from 0: a field added or moved there must be
// added or moved here too, or values land in the wrong column. Y comes before X.
enum TCutOutColumn {
    ccKind,
    ccLevel,
    ccSpecif,
    ccNumber,
    ccMoveY,
    ccMoveX,
    ccScale,
    ccRotation,
    ccCreationTime,
    ccCreationUser,
    ccUpdateTime,
    ccUpdateUser
};

// The values follow the index's order Kind;Level;Specif;Number: kind 2, level 5, specification 0,
// number 17 give {2, 5, 0, 17}. The casts are the same as in RecToRecord.
QVariantList KeyOf(const TGrfIdt& Idt)
{
    return {int(Idt.Kind), uint(Idt.Level), Idt.Specif, Idt.Number};
}

} // namespace

const TidaFields& TCutOutFile::Fields()
{
    static const TidaFields f = MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("MoveY", "", idaDouble, 0, fmData, "Posun Y"),
        TidaField::Make("MoveX", "", idaDouble, 0, fmData, "Posun X"),
        TidaField::Make("Scale", "", idaDouble, 0, fmData, "Měřítko"),
        TidaField::Make("Rotation", "", idaDouble, 0, fmData, "Natočení"),
        TidaField::Make("CreationTime", "", idaDateTime, 0, fmData, "Datum založení"),
        TidaField::Make("CreationUser", "", idaWord32, 0, fmData, "Založil"),
        TidaField::Make("UpdateTime", "", idaDateTime, 0, fmData, "Datum změny"),
        TidaField::Make("UpdateUser", "", idaWord32, 0, fmData, "Změnil"),
    });
    return f;
}

const TidaIndices& TCutOutFile::Indices()
{
    // The index name must equal IndexIdt, under which every keyed operation looks it up.
    static const TidaIndices i = MakeIdaIndices({
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo objektu", true, true, false, false),
    });
    return i;
}

TidaTableInfo TCutOutFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    // The record size is the sum of the field widths: 1 + 2 + 4 + 4 for the identifier, 4 × 8 for
    // the doubles, 2 × (8 + 4) for the history, together 67. A change of the fields changes it as
    // well.
    return TidaTableInfo::Make(ftCutOut, TVersion::Make(1, 1), TableRecordSize, Owner, AppName);
}

ICutOutFilePtr TCutOutFile::Attach(const QString& DatabaseName, const QString& TableName, bool CanCreate)
{
    // Both ways of opening log under the one name the users of the table know.
    if (!CheckMapInterfaces(QStringLiteral("TCutOutFile.Open"), cmiAsc | cmiIda))
        return nullptr;
    const IAscPtr asc = Map->GetAsc();
    return TIdaFile::Attach<TCutOutFile>(DefaultSession(), DatabaseName, TableName, QString(), Fields(), Indices(),
                                         TableInfo(asc->GetAppOwner(), asc->GetAppName()),
                                         AttachOptions(TableName, CanCreate));
}

ICutOutFilePtr TCutOutFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error)
{
    if (!CheckMapInterfaces(QStringLiteral("TCutOutFile.Open"), cmiAsc | cmiIda)) {
        // TIdaFile::Open, which otherwise receives Error, is not reached on this path, so the
        // reason is set here.
        Error = TIdaError(idaNotImplemented);
        return nullptr;
    }
    const IAscPtr asc = Map->GetAsc();
    return TIdaFile::Open<TCutOutFile>(DefaultSession(), DatabaseName, TableName, QString(), Fields(), Indices(),
                                       TableInfo(asc->GetAppOwner(), asc->GetAppName()),
                                       IdaTableChecks({ooCanCreate, ooCanRestructure}), Error);
}

void TCutOutFile::RecToRecord(const TCutOutRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    t.SetValue(Record, ccKind, int(Rec.Idt.Kind));
    t.SetValue(Record, ccLevel, uint(Rec.Idt.Level));
    t.SetValue(Record, ccSpecif, Rec.Idt.Specif);
    t.SetValue(Record, ccNumber, Rec.Idt.Number);
    t.SetValue(Record, ccMoveY, Rec.Move.Y);
    t.SetValue(Record, ccMoveX, Rec.Move.X);
    t.SetValue(Record, ccScale, Rec.Scale);
    t.SetValue(Record, ccRotation, Rec.Rotation);
    t.SetValue(Record, ccCreationTime, Rec.History.CreationTime);
    t.SetValue(Record, ccCreationUser, QVariant::fromValue(Rec.History.CreationUser));
    t.SetValue(Record, ccUpdateTime, Rec.History.UpdateTime);
    t.SetValue(Record, ccUpdateUser, QVariant::fromValue(Rec.History.UpdateUser));
}

// The narrowing casts fit the byte and 16-bit columns. A value that QVariant cannot convert
// becomes 0.
TCutOutRec TCutOutFile::RecordToRec(const void* Record) const
{
    IidaDataSource& t = *FTable;
    const auto value = [&t, Record](int Column) { return t.GetTrueValue(Record, Column); };
    TCutOutRec r;
    r.Idt = TGrfIdt::Make(uint8_t(value(ccKind).toUInt()), uint16_t(value(ccLevel).toUInt()),
                          value(ccSpecif).toInt(), value(ccNumber).toInt());
    r.Move = TMapCoordF(value(ccMoveY).toDouble(), value(ccMoveX).toDouble());
    r.Scale = value(ccScale).toDouble();
    r.Rotation = value(ccRotation).toDouble();
    r.History.CreationTime = value(ccCreationTime).toDouble();
    r.History.CreationUser = value(ccCreationUser).toUInt();
    r.History.UpdateTime = value(ccUpdateTime).toDouble();
    r.History.UpdateUser = value(ccUpdateUser).toUInt();
    return r;
}

bool TCutOutFile::Read(const TGrfIdt& Idt, TCutOutRec& Rec)
{
    // Rec is assigned only inside the callback, from a fully built record.
    return ReadKey(IndexIdt, KeyOf(Idt), [this, &Rec](const void* Record) { Rec = RecordToRec(Record); });
}

bool TCutOutFile::Write(const TCutOutRec& Rec)
{
    // Key and key columns both come from Rec.Idt, so a record changed to another identifier is
    // stored beside the old one, which needs its own Delete.
    return WriteKey(IndexIdt, KeyOf(Rec.Idt), Rec.Idt, [this, &Rec](void* Record) { RecToRecord(Rec, Record); });
}

bool TCutOutFile::Delete(const TGrfIdt& Idt)
{
    return DeleteKey(IndexIdt, KeyOf(Idt), Idt);
}
