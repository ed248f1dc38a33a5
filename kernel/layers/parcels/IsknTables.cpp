/*
 * Builds the field, index and column lists of the cadastre's tables from constant definition rows,
 * and trims such lists to what a given table stores. A request by block passes through Def; one by
 * table name is first turned into a block by StrToBlockType, except for the parcel type table,
 * whose rows are written out here. An unknown block or name gives an empty list, not an error.
 */
#include "kernel/layers/parcels/IsknTables.h"

#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/IsknDefinitionRows.h"

#include <cmath>

using namespace iskn;

namespace iskn {

// Captions are read as UTF-8 because they hold Czech letters that Latin-1 lacks.
TidaField MakeField(const TFieldRow& r)
{
    return TidaField::Make(QString::fromLatin1(r.Name), QString(), r.Type, r.Size, r.Mode,
                           QString::fromUtf8(r.Caption));
}

TidaIndex MakeIndex(const TIndexRow& r)
{
    return TidaIndex::Make(QString::fromLatin1(r.Name), QString::fromLatin1(r.Definition), QString::fromUtf8(r.Caption),
                           (r.Flags & ixPrimary) != 0, (r.Flags & ixUnique) != 0, (r.Flags & ixCase) != 0, false);
}

TWizardField MakeColumn(const TColumnRow& r)
{
    TWizardField c;
    c.Name = QString::fromLatin1(r.Name);
    c.DataType = r.DataType;
    c.Visible = r.Visible;
    c.LinkIndex = QString::fromLatin1(r.Index);
    c.DefaultIndex = r.DefaultIndex;
    c.Width = r.Width;
    c.Alignment = r.Alignment;
    c.Agregation = r.Agregation;
    c.Position = r.Position;
    c.ReadOnly = r.ReadOnly;
    return c;
}

namespace {

// Keeps the order of the rows, which matters because AddSelectColumn, GetColumnsForTable and
// GetExistingFields cut lists by position.
template <typename List, typename Row, typename Make>
List MakeAll(std::span<const Row> Rows, Make One)
{
    List list;
    for (const Row& r : Rows)
        list << One(r);
    return list;
}

} // namespace

TidaFields MakeFields(std::span<const TFieldRow> Rows) { return MakeAll<TidaFields>(Rows, MakeField); }
TidaIndices MakeIndexes(std::span<const TIndexRow> Rows) { return MakeAll<TidaIndices>(Rows, MakeIndex); }
TWizardFields MakeColumns(std::span<const TColumnRow> Rows) { return MakeAll<TWizardFields>(Rows, MakeColumn); }

} // namespace iskn

namespace {

const QString ParcelTypeTable = QStringLiteral("TYP_PARCELY");
const QString SelectName = QStringLiteral("Select");

// The definition of a block kind as stored in a byte, null for btNone and
// beyond the last block.
const TBlockDef* Def(uint8_t Block)
{
    // The high bit is masked off, so 0x85 finds the same block as 5. Blocks count from 1 and the
    // array from 0: block 5 is element 4.
    const uint8_t b = Block & 0x7F;
    if (b == btNone || b > IsknBlockCount)
        return nullptr;
    return &BlockDefs()[b - 1];
}

bool HasField(const TidaFields& Fields, const QString& Name)
{
    for (const TidaField& f : Fields)
        if (AnsiSameText(f.Name, Name))
            return true;
    return false;
}

} // namespace

TCurrency DoubleToCurrency(double Value)
{
    // nearbyint under the default rounding mode rounds halves to even.
    const double scaled = std::nearbyint(Value * 10000.0);
    // Tested before the cast, which is undefined for a value out of range. The limit lies just
    // under the largest signed 64-bit integer, about 9.22e18.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return 0;
    return static_cast<TCurrency>(scaled);
}

// ---------------------------------------------------------------- vocabulary

QString BlockTypeToStr(tBlockType Block)
{
    // The bound is tested on the unmasked value; otherwise Def would drop the high bit and could
    // name a block for a value beyond the last one.
    const TBlockDef* d = Block <= IsknBlockCount ? Def(Block) : nullptr;
    return d ? QString::fromLatin1(d->Table) : QString();
}

tBlockType StrToBlockType(const QString& Text)
{
    if (Text.isEmpty())
        return btNone;
    for (int b = btKATUZE; b <= IsknBlockCount; ++b)
        if (AnsiSameText(Text, QString::fromLatin1(BlockDefs()[b - 1].Table)))
            return tBlockType(b);
    return btNone;
}

QString BlockTypeCaption(tBlockType Block)
{
    const TBlockDef* d = Block <= IsknBlockCount ? Def(Block) : nullptr;
    return d ? QString::fromUtf8(d->Caption) : QString();
}

QString DruhCislovaniParToStr(tDruhCislovaniPar Kind)
{
    switch (Kind) {
    case dcStavebni: return QStringLiteral("Stavební parcela");
    case dcPozemkova: return QStringLiteral("Pozemková parcela");
    default: return QString();
    }
}

int DruhCislovaniParToInt(tDruhCislovaniPar Kind) { return int(Kind); }

bool IsDruhCislovaniPar(uint8_t Value) { return Value <= dcPozemkova; }

// ---------------------------------------------------------------- definitions

TidaFields GetIsknFields(uint8_t Block, uint16_t Version)
{
    TidaFields fields;
    const TBlockDef* d = Def(Block);
    if (!d)
        return fields;
    const bool longLists = Version >= IsknLongListVersion;
    for (const TFieldRow& r : d->Fields)
        if (longLists || !r.Long)
            fields << MakeField(r);
    return fields;
}

TidaFields AddSelectField(const TidaFields& Fields)
{
    TidaFields result = Fields;
    result << MakeField(Calc("Select", idaPicture, "Výběr"));
    return result;
}

TidaFields GetIsknTableFields(uint8_t Block, bool AddSelect)
{
    // Version 0 asks for the list without the Long rows. An unknown block stays empty instead of
    // gaining a lone Select field.
    const TidaFields fields = GetIsknFields(Block, 0);
    return AddSelect && !fields.isEmpty() ? AddSelectField(fields) : fields;
}

TidaFields GetIsknTableFieldsByName(const QString& Table, bool AddSelect)
{
    if (!AnsiSameText(Table, ParcelTypeTable))
        return GetIsknTableFields(StrToBlockType(Table), AddSelect);
    const TidaFields fields = MakeFields({Field("KOD", idaByte, "Kód"), Text("NAZEV", 60, "Popis typu")});
    return AddSelect ? AddSelectField(fields) : fields;
}

TidaIndices GetIsknIndexes(uint8_t Block)
{
    const TBlockDef* d = Def(Block);
    return d ? MakeIndexes(d->Indexes) : TidaIndices();
}

TidaIndices GetIsknTableIndexesByName(const QString& Table)
{
    if (!AnsiSameText(Table, ParcelTypeTable))
        return GetIsknIndexes(StrToBlockType(Table));
    return MakeIndexes({Key("KOD", "Kód"), By("NAZEV", "Název typu")});
}

TidaFields GetOpsubFields(int FieldCount)
{
    // Picks a version on either side of the limit: the base count gives the list without Long
    // rows, any other count the full one.
    return GetIsknFields(btOPSUB, FieldCount == OpSubBaseFieldCount ? IsknLongListVersion - 1 : IsknLongListVersion + 1);
}

TWizardFields GetIsknColumns(tBlockType Block)
{
    const TBlockDef* d = Block <= IsknBlockCount ? Def(Block) : nullptr;
    return d ? MakeColumns(d->Columns) : TWizardFields();
}

TWizardFields GetOpsubColumns(int FieldCount)
{
    TWizardFields columns = GetIsknColumns(btOPSUB);
    // Relies on these two columns standing last in the rows and on 32 coming before them; a column
    // added to the rows changes what is cut.
    if (FieldCount == OpSubBaseFieldCount)
        columns.resize(32); // without MESTSKA_CAST and CP_CE
    return columns;
}

TWizardField SelectColumn()
{
    return MakeColumn({.Name = "Select", .Visible = wvShow, .Width = 20, .DataType = wtSelect, .Agregation = agCase,
                       .Position = 1, .ReadOnly = true});
}

// Last is a position, not a count: Last 4 on ten columns gives the first five and then Select. A
// negative Last gives an empty list, without Select too.
TWizardFields AddSelectColumn(const TWizardFields& Columns, int Last)
{
    TWizardFields result;
    if (Last < 0)
        return result;
    result = Columns.mid(0, std::min<qsizetype>(Last + 1, Columns.size()));
    result << SelectColumn();
    return result;
}

// The order comes from the table's fields, not from Columns. A field with no column among
// positions 0 to Last is passed over.
TWizardFields GetColumnsForTable(const IidaDataSource& Table, const TWizardFields& Columns, int Last)
{
    TWizardFields result;
    const qsizetype count = std::min<qsizetype>(Last + 1, Columns.size());
    for (const TidaField& f : Table.GetFieldList())
        for (qsizetype i = 0; i < count; ++i)
            if (AnsiSameText(Columns[i].Name, f.Name)) {
                result << Columns[i];
                break;
            }
    return result;
}

TWizardFields GetColumnsFromTable(const IidaDataSource& Table)
{
    TWizardFields result;
    const TidaIndices indexes = Table.GetIndexList();
    for (const TidaField& f : Table.GetFieldList()) {
        // A string column gets three times the field's size as its width, so size 60 gives 180;
        // the other types keep the default width.
        TWizardField c;
        if (AnsiSameText(f.Name, SelectName))
            c = SelectColumn();
        else if (f.DataType == idaAnsiString)
            c.Width = 3 * f.DataSize;
        c.Name = f.Name;
        for (const TidaIndex& i : indexes)
            if (AnsiSameText(i.Name, f.Name)) {
                c.LinkIndex = i.Name;
                break;
            }
        result << c;
    }
    return result;
}

// The result follows the order of Fields, not the stored one. A calculated field stays although
// the table may lack it; the others need a stored field of the same name.
TidaFields GetExistingFields(const IidaDataSource& Table, const TidaFields& Fields, int Last)
{
    TidaFields result;
    const TidaFields stored = Table.GetFieldList();
    const qsizetype count = std::min<qsizetype>(Last + 1, Fields.size());
    for (qsizetype i = 0; i < count; ++i)
        if (Fields[i].Mode == fmCalculated || HasField(stored, Fields[i].Name))
            result << Fields[i];
    return result;
}
