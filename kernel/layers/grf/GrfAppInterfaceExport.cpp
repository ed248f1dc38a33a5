// The drawing export's linkage of elements to database tables as the kernel
// gives it to an application that switches MakeDbLink on: the table of a
// level, its fields, the entity number of an element and the cell name.
#include "kernel/layers/grf/GrfAppInterface.h"

#include "kernel/base/DbfName.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"

#include <QFileInfo>

namespace {

// The letter of a linked table's name by object kind.
QChar TableKindLetter(uint8_t Kind)
{
    // Kinds 5 and 7 have no letter of their own, so in one level both fall to X and share a table
    // name.
    switch (Kind) {
    case 1: return QLatin1Char('B');
    case 2: return QLatin1Char('L');
    case 3: return QLatin1Char('P');
    case 4: return QLatin1Char('T');
    case 6: return QLatin1Char('K');
    case 8: return QLatin1Char('U');
    case 9: return QLatin1Char('E');
    default: return QLatin1Char('X');
    }
}

// The code an element's entity number adds to its level * 10, by kind.
uint16_t EntityKindCode(uint8_t Kind)
{
    // Each code is below ten, which keeps the numbers of neighbouring levels apart: level 12 with
    // kind 3 gives 122, level 13 starts at 130. Kinds 1, 5 and 7 add nothing and share the level's
    // round number.
    switch (Kind) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    case 6: return 7;
    case 8: return 9;
    case 9: return 6;
    default: return 0;
    }
}

// File with its extension (from the last "." of the name) replaced by Ext.
QString ChangeExtension(const QString& File, const QString& Ext)
{
    // A dot counts only after the last separator of either style: "data.v1/roads" has its dot at 4
    // and its slash at 7, so the whole path is kept and Ext is appended.
    const qsizetype slash = std::max(File.lastIndexOf(QLatin1Char('/')), File.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = File.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? File.left(dot) : File) + Ext;
}

} // namespace

TGetTblName TGrfAppInterface::GetTblDgnName()
{
    // The callable holds the bare this pointer, so the interface must outlive it. MakeDbLink is
    // asked at each call, not when the callable is handed out.
    return [this](uint8_t Kind, uint16_t Level, const TMSCatlog& Catalog) {
        return GetDgnTableName(Kind, Level, Catalog);
    };
}

TAddStructTbl TGrfAppInterface::GetAddStructTbl()
{
    return [this](TidaFields& Flds, uint8_t Kind, uint16_t Level, const QString& TblName) {
        AddDgnStructTable(Flds, Kind, Level, TblName);
    };
}

TGetNameCell TGrfAppInterface::GetNameCell()
{
    return [this](const std::shared_ptr<IGrfObject>& GrfObj) { return GetDgnNameCell(GrfObj); };
}

TGetEntityNum TGrfAppInterface::GetEntityNum()
{
    return [this](const std::shared_ptr<IGrfObject>& GrfObj, const TMSCatlog& Catalog) {
        return GetDgnEntityNumber(GrfObj, Catalog);
    };
}

QString TGrfAppInterface::GetDgnTableName(uint8_t aKind, uint16_t aLevel, const TMSCatlog& aMSCatlog)
{
    if (!GetMakeDbLink())
        return QString();
    // A record of the level with an empty file name is passed over, so a later record of the same
    // level can still give the table.
    for (const TMSCatlogRec& r : aMSCatlog)
        if (r.LevelNumber == aLevel && !r.DbFileName.isEmpty())
            return ChangeExtension(r.DbFileName, QStringLiteral(".DBF"));
    // Five digits hold any 16-bit level: level 12 with kind 2 gives "00012L.DBF".
    return QStringLiteral("%1").arg(aLevel, 5, 10, QLatin1Char('0')) + TableKindLetter(aKind) +
           QStringLiteral(".DBF");
}

void TGrfAppInterface::AddDgnStructTable(TidaFields& aFlds, uint8_t aKind, uint16_t aLevel, const QString& aTblName)
{
    (void)aTblName;
    if (!GetMakeDbLink() || !GetPrimaryDatabaseExists(aLevel))
        return;
    const std::shared_ptr<IDbFile> db = PrimaryActiveDatabase(aLevel, false, true);
    const IidaDataSourcePtr source = db ? db->GetDataSource() : nullptr;
    if (!source)
        return;
    for (int i = 0; i < source->GetFieldCount(); ++i) {
        TidaField field = source->GetFields(i);
        // Binary and long text fields are dropped before DgnFieldAllowed is asked, so it cannot
        // bring them back; continue moves on to the next field of the loop.
        switch (field.DataType) {
        case idaByteArray:
        case idaBlob:
        case idaPicture:
        case idaUniText:
        case idaAnsiText:
            continue;
        default:
            break;
        }
        if (!DgnFieldAllowed(db, aKind, field, aLevel))
            continue;
        // Renaming comes after DgnFieldAllowed, which therefore sees the source's own field name.
        // The index passed is the position in the source, skipped fields included.
        field.Name = MakeDbfName(field.Name, i);
        aFlds.append(field);
    }
}

uint16_t TGrfAppInterface::GetDgnEntityNumber(const std::shared_ptr<IGrfObject>& aGrfObj, const TMSCatlog& aMSCatlog)
{
    if (!GetMakeDbLink() || !aGrfObj)
        return 0;
    const TGrfIdt idt = aGrfObj->GetIdt();
    for (const TMSCatlogRec& r : aMSCatlog)
        if (r.LevelNumber == idt.Level) {
            // The first record of the level decides: a zero link ends the search and the number is
            // computed from level and kind.
            if (r.DbLink != 0)
                return uint16_t(r.DbLink);
            break;
        }
    return uint16_t(idt.Level * 10 + EntityKindCode(idt.Kind));
}

// Works with MakeDbLink off too, unlike the table name and the entity number. The kind check keeps
// the letter index within 0 to 8.
QString TGrfAppInterface::GetDgnNameCell(const std::shared_ptr<IGrfObject>& GrfObj)
{
    if (!GrfObj)
        return QString();
    const TGrfIdt idt = GrfObj->GetIdt();
    if (idt.Kind < 1 || idt.Kind > 9)
        return QString();
    return GrfKindLetters[idt.Kind - 1] + QString::number(idt.Number);
}

void TGrfAppInterface::DgnFieldValue(const std::shared_ptr<IGrfObject>& GrfObj, const std::shared_ptr<IDbFile>& Table,
                                     QVariant& Value, const QString& FieldName)
{
    // The record of the linked table is the object's row.
    const IidaDataSourcePtr source = Table ? Table->GetDataSource() : nullptr;
    // Value keeps what the caller put in it when the field is unknown or the object's row cannot
    // be read.
    if (!GrfObj || !source || source->FieldIndex(FieldName) < 0)
        return;
    TidaRecordBuffer rec(source);
    if (Table->Read(GrfObj->GetIdt(), rec.Data(), false))
        Value = rec.Get(FieldName);
}
