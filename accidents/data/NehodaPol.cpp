/*
 * Stores the pedestrians, vehicles and consequences of police accidents in three tables named
 * after the graphic table, each opened as an object bound to one kind. Rows travel as a variant
 * whose alternative must match that kind; an operation asked for another kind answers false, zero
 * or nothing. Single rows are reached by their whole key, while lists, deletion and numbering
 * first narrow the table to one accident. The bulk readers at the end resolve named columns once,
 * prefer the rows as the store holds them, fall back to record buffers, and feed the setters that
 * fill a record by stored position.
 */
#include "accidents/data/NehodaPol.h"

#include "accidents/data/NehodaPolTables.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaStoredRow.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace {

// Rows a stored read of the codes takes at once.
constexpr int cCodesBlock = 1024;

const QString& Suffix(tSouboryPol Soubor)
{
    switch (Soubor) {
    case spChodci: return cNehChodSuffix;
    case spVozidla: return cNehVozSuffix;
    case spNasledky: break;
    }
    return cNehNaslSuffix;
}

// Suffix and EmptyRow take an unlisted value for consequences, so Open has to ask here first;
// otherwise a stray value would attach the consequences table under a kind that no operation
// matches.
bool KnownKind(tSouboryPol Soubor)
{
    return Soubor == spChodci || Soubor == spVozidla || Soubor == spNasledky;
}

// The row number a row of the kind carries in the last field of its key.
int RowNumber(const TSouborPolRow& Row)
{
    if (const auto* c = std::get_if<TChodciNeh>(&Row))
        return c->Id_Chod;
    if (const auto* v = std::get_if<TVozidloNeh>(&Row))
        return v->ID_Vozidla;
    return std::get<TNasledkyNeh>(Row).ID_Nasl;
}

// The variant's alternative decides which ReadRow overload std::visit calls, so a row must be set
// to the table's kind before it is read into.
TSouborPolRow EmptyRow(tSouboryPol Soubor)
{
    switch (Soubor) {
    case spChodci: return TChodciNeh();
    case spVozidla: return TVozidloNeh();
    case spNasledky: break;
    }
    return TNasledkyNeh();
}

} // namespace

// Opens the table that belongs to the layer's working graphic table, in the default session; the
// overload below does the opening.
INehodaPolPtr TNehodaPol::Open(tSouboryPol SouborPol, bool CanCreate, TIdaError& Error)
{
    // Set ahead of the checks, so that an early null return still carries an error.
    Error = TIdaError(idaNotImplemented);
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!layer || !CheckMapInterfaces(QStringLiteral("TNehodaPol.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    if (!session)
        return nullptr;
    return Open(session, layer->WorkDatabaseName(), layer->WorkTableName(), SouborPol, CanCreate, Error);
}

INehodaPolPtr TNehodaPol::Open(const IidaSessionPtr& Session, const QString& Database, const QString& GrfTable,
                               tSouboryPol SouborPol, bool CanCreate, TIdaError& Error)
{
    Error = TIdaError(idaNotImplemented);
    if (!Session || !KnownKind(SouborPol))
        return nullptr;
    TidaTableOpenOptions options = IdaTableChecks();
    if (CanCreate)
        options += TidaTableOpenOptions{ooCanCreate};
    const std::shared_ptr<TNehodaPol> file = TIdaFile::Open<TNehodaPol>(
        Session, Database, GrfTable + Suffix(SouborPol), QString(), SouborPolFieldDef(SouborPol),
        SouborPolIndexDef(SouborPol), SouborPolTableInfo(SouborPol), options, Error);
    // The operations compare the kind they are asked for with this member, so it is set before the
    // object reaches the caller.
    if (file)
        file->FSouborPol = SouborPol;
    return file;
}

// The values follow the fields of the key: code, then row number, with the vehicle between them
// for consequences. Consequence 3 of vehicle 2 gives {code, 2, 3}. The code goes through NehodaId
// here as in ApplyRange, so that keys and ranges are built from the same form.
QVariantList TNehodaPol::Key(const TSouborPolRow& aRec)
{
    if (const auto* c = std::get_if<TChodciNeh>(&aRec))
        return {NehodaId(c->Id), int(c->Id_Chod)};
    if (const auto* v = std::get_if<TVozidloNeh>(&aRec))
        return {NehodaId(v->Id), int(v->ID_Vozidla)};
    const TNasledkyNeh& n = std::get<TNasledkyNeh>(aRec);
    return {NehodaId(n.Id), int(n.ID_Vozidla), int(n.ID_Nasl)};
}

// Reads the row the table stands on, so the caller positions it first, as GetFreeId does with
// Last. When the table cannot deliver the record, Row keeps its former value.
bool TNehodaPol::ReadCurrent(TSouborPolRow& Row)
{
    TidaRecordBuffer buffer(FTable);
    if (!FTable->RecordRead(buffer.Data(), true))
        return false;
    Row = EmptyRow(FSouborPol);
    const TidaFields& fields = FFields;
    return std::visit([&](auto& r) { return ReadRow(fields, buffer.Data(), r); }, Row);
}

// Reads whatever range the caller has applied. Rows handed to Each before a failure are not taken
// back; a caller that needs all or nothing must drop them, as GetRecords does.
bool TNehodaPol::ReadRange(const std::function<void(TSouborPolRow&&)>& Each)
{
    const int count = FTable->GetRecordCount();
    // No rows is a successful read of nothing; a negative count is a failure.
    if (count <= 0)
        return count == 0;
    const TidaFields& fields = FFields;
    bool ok = true;
    const bool read = ReadCountedRecords(count, [&](const void* Rec) {
        TSouborPolRow row = EmptyRow(FSouborPol);
        // The first row that cannot be decoded clears ok, and from then on the remaining rows are
        // neither decoded nor handed over.
        if (ok && std::visit([&](auto& r) { return ReadRow(fields, Rec, r); }, row))
            Each(std::move(row));
        else
            ok = false;
    });
    return read && ok;
}

bool TNehodaPol::FindRow(const QVariantList& Key, TSouborPolRow& Row)
{
    // Work holds the table open until the operation returns; FTable is tested only after it.
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer buffer(FTable);
    if (!FTable->RecordFindF(Key, buffer.Data(), true))
        return false;
    Row = EmptyRow(FSouborPol);
    const TidaFields& fields = FFields;
    return std::visit([&](auto& r) { return ReadRow(fields, buffer.Data(), r); }, Row);
}

template <class TRec>
bool TNehodaPol::ReadOne(tSouboryPol Soubor, const QVariantList& Key, TRec& Rec)
{
    TSouborPolRow row;
    // The kind is compared before std::get below: FindRow fills the alternative of FSouborPol, and
    // taking another type out of it would throw. Rec is left alone when nothing is found.
    if (FSouborPol != Soubor || !FindRow(Key, row))
        return false;
    Rec = std::get<TRec>(row);
    return true;
}

// Narrows the table to one accident, with From and To bounding the row number. Only consequences
// look at the vehicle: vehicle 2 with 0 to 255 gives {id, 2, 0} to {id, 2, 255}. With AllVehicles
// the bounds From and To are not used, because the range then spans every vehicle and row number a
// byte can hold.
bool TNehodaPol::ApplyRange(const QString& Id, uint8_t Id_Voz, bool AllVehicles, int From, int To)
{
    const QString id = NehodaId(Id);
    if (FSouborPol != spNasledky)
        return FTable->RangeApplyF({id, From}, {id, To});
    if (AllVehicles)
        return FTable->RangeApplyF({id, 0, 0}, {id, 255, 255});
    return FTable->RangeApplyF({id, int(Id_Voz), From}, {id, int(Id_Voz), To});
}

bool TNehodaPol::WriteRec(const TSouborPolRow& aRec)
{
    return PutRec(aRec, true);
}

bool TNehodaPol::AddRec(const TSouborPolRow& aRec)
{
    return PutRec(aRec, false);
}

// With Look a row of the same key is overwritten and a missing one added. Without it the search is
// spared, and a key already present is left for RecordAdd to deal with.
bool TNehodaPol::PutRec(const TSouborPolRow& aRec, bool Look)
{
    // The variant's index is compared with the enumeration's value, so the alternatives of
    // TSouborPolRow must stay in the order of tSouboryPol.
    if (aRec.index() != size_t(FSouborPol))
        return false;
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer buffer(FTable);
    const TidaFields& fields = FFields;
    // The buffer is filled before the table is searched: a row that cannot be converted changes
    // nothing, and nothing moves the table between the seek and RecordModify, which rewrites the
    // row just found.
    if (!std::visit([&](const auto& r) { return WriteRow(fields, r, buffer.Data()); }, aRec))
        return false;
    if (Look && FTable->SeekF(Key(aRec), true))
        return FTable->RecordModify(buffer.Data(), true);
    return FTable->RecordAdd(buffer.Data());
}

// Converts all rows into one block before the table is written, so a single row of another kind or
// one that cannot be converted refuses the whole batch with nothing added. An empty list succeeds
// without opening the table.
bool TNehodaPol::AddRecs(const TSouborPolRows& Recs)
{
    if (Recs.empty())
        return true;
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordArray rows(FTable, int(Recs.size()));
    const TidaFields& fields = FFields;
    for (size_t k = 0; k < Recs.size(); ++k)
        if (Recs[k].index() != size_t(FSouborPol) ||
            !std::visit([&](const auto& r) { return WriteRow(fields, r, rows.At(int(k))); }, Recs[k]))
            return false;
    return FTable->RecordsAdd(rows.Data(), int(Recs.size()));
}

// Only the key members of aRec count; its other values are not compared.
bool TNehodaPol::ExistDN(const TSouborPolRow& aRec)
{
    if (aRec.index() != size_t(FSouborPol))
        return false;
    const auto work = Work();
    return FTable && FTable->SeekF(Key(aRec), true);
}

// Answers the number after the highest one in use, without filling gaps: rows 1, 2 and 5 give 6.
// An accident without rows starts at 1, and 0 means that no number can be given. Consequences are
// numbered separately within each vehicle.
uint8_t TNehodaPol::GetFreeId(tSouboryPol SouborPol, const QString& Id, uint8_t Id_Voz)
{
    if (SouborPol != FSouborPol)
        return 0;
    const auto work = WorkInRange();
    if (!FTable)
        return 0;
    // Only the accident's own rows are counted: a count of the whole table
    // at every row would make a large import's cost grow with the square
    // of its size.
    if (!ApplyRange(Id, Id_Voz, false, 0, 255))
        return 0;
    if (FTable->GetRecordCount() <= 0)
        return 1;
    // The range runs in key order, so its last row carries the highest number.
    TSouborPolRow last;
    if (!FTable->Last() || !ReadCurrent(last))
        return 0;
    // Counted as an int, so that after row 255 the result is 256 and is answered as 0 instead of a
    // number that does not fit the key's byte.
    const int next = RowNumber(last) + 1;
    return next > 255 ? 0 : uint8_t(next);
}

void TNehodaPol::DeleteDN(tSouboryPol SouborPol, const QString& Id)
{
    if (SouborPol != FSouborPol)
        return;
    const auto work = WorkInRange();
    if (!FTable)
        return;
    // Pedestrians and vehicles from 1: a row numbered 0 is not an accident's
    // row of its own and stays; consequences go whole.
    if (!ApplyRange(Id, 0, true, 1, 255))
        return;
    // Each deletion makes the next row the first, so First is asked again every time. The count
    // taken beforehand bounds the loop, and a refused deletion ends it.
    for (int count = FTable->GetRecordCount(); count > 0; --count)
        if (!FTable->First() || !FTable->RecordDelete())
            break;
}

// Vehicle 0 stands for all vehicles of the accident; any other number limits consequences to that
// vehicle.
TSouborPolRows TNehodaPol::GetRecords(tSouboryPol SouborPol, const QString& Id, uint8_t Id_Voz)
{
    TSouborPolRows rows;
    if (SouborPol != FSouborPol)
        return rows;
    const auto work = WorkInRange();
    if (!FTable || !ApplyRange(Id, Id_Voz, Id_Voz == 0, 0, 255))
        return rows;
    // Rows collected before a failure are dropped, so a caller gets the complete list or an empty
    // one. An empty list therefore does not tell an accident without rows from a failed read.
    if (!ReadRange([&](TSouborPolRow&& Row) { rows.push_back(std::move(Row)); }))
        return {};
    return rows;
}

// Proc may be empty; the rows are then still read and only the result tells whether all of them
// could be.
bool TNehodaPol::ReadChodci(const QString& Id, const std::function<void(const TChodciNeh&)>& Proc)
{
    if (FSouborPol != spChodci)
        return false;
    const auto work = WorkInRange();
    if (!FTable || !ApplyRange(Id, 0, false, 0, 255))
        return false;
    return ReadRange([&](TSouborPolRow&& Row) {
        if (Proc)
            Proc(std::get<TChodciNeh>(Row));
    });
}

// Index is the number stored in the row's key, not its place in a list, so it need not run without
// gaps.
bool TNehodaPol::ReadChodec(const QString& Id, uint8_t Index, TChodciNeh& Rec)
{
    return ReadOne(spChodci, {NehodaId(Id), int(Index)}, Rec);
}

bool TNehodaPol::ReadVozidlo(const QString& Id, uint8_t Index, TVozidloNeh& Rec)
{
    return ReadOne(spVozidla, {NehodaId(Id), int(Index)}, Rec);
}

bool TNehodaPol::ReadNasledky(const QString& Id, uint8_t Vozidlo, uint8_t Index, TNasledkyNeh& Rec)
{
    return ReadOne(spNasledky, {NehodaId(Id), int(Vozidlo), int(Index)}, Rec);
}

// Field and Stored point into the field lists that ReadDetailRows holds, so a slot is valid only
// during that call.
struct TDetailRow::TSlot
{
    // The column's place among the row's stored values and in a record.
    int Position;
    int Offset;
    const TidaField* Field;
    // The table's field: how a stored row holds it, or null to read records.
    const TidaFieldInfo* Stored;
};

// Slots are numbered in the table's field order, whatever the order in which the columns were
// named. Asking for "Id_Chod" and then "Id" of pedestrians still makes Id slot 0, at position 0.
int TDetailRow::Position(int Slot) const
{
    return (*FSlots)[size_t(Slot)].Position;
}

// FRow decides the source: set, the value comes from the stored row; null, from the record at FRec
// plus the column's offset.
QVariant TDetailRow::Value(int Slot) const
{
    const TSlot& s = (*FSlots)[size_t(Slot)];
    return FRow ? IdaStoredFieldValue(*s.Stored, *FRow) : GetIdaFieldValue(*s.Field, FRec + s.Offset);
}

// Tries the stored number directly, without building a QVariant; what cannot be read so goes
// through Value, where a value that does not convert becomes 0.
int TDetailRow::Int(int Slot) const
{
    int v = 0;
    if (FRow && IdaStoredFieldInt(*(*FSlots)[size_t(Slot)].Stored, *FRow, v))
        return v;
    return Value(Slot).toInt();
}

uint TDetailRow::UInt(int Slot) const
{
    int v = 0;
    if (FRow && IdaStoredFieldInt(*(*FSlots)[size_t(Slot)].Stored, *FRow, v))
        return uint(v);
    return Value(Slot).toUInt();
}

// Remembers the last code, because neighbouring rows often belong to the same accident and need no
// second conversion.
QString TDetailRow::Id(int Slot) const
{
    // Only a text's bytes stand for its value: the same bytes give the same code.
    const int phy = FRow ? (*FSlots)[size_t(Slot)].Stored->PhyIndex : -1;
    if (phy < 0 || !FRow->IsText(phy))
        return NehodaId(Value(Slot).toString());
    int size = 0;
    const char* bytes = FRow->Bytes(phy, size);
    if (FHasLast && bytes && size == FLastBytes.size() && std::memcmp(bytes, FLastBytes.constData(), size_t(size)) == 0)
        return FLastId;
    FLastId = NehodaId(Value(Slot).toString());
    // The bytes are copied, since the row's own memory need not outlast the row. A null pointer is
    // not remembered as a match for the next row.
    FLastBytes = QByteArray(bytes, size);
    FHasLast = bytes != nullptr;
    return FLastId;
}

// One row object is reused for the whole pass, so Each must take what it needs before it returns.
// False before any row means that a column is unknown or holds no stored data.
bool ReadDetailRows(INehodaPol& File, const QStringList& Columns, const std::function<void(const TDetailRow&)>& Each)
{
    const IidaDataSourcePtr source = File.GetDataSource();
    if (!source)
        return false;
    QList<int> read;
    for (const QString& column : Columns) {
        const int f = source->FieldIndex(column);
        if (f < 0)
            return false;
        read << f;
    }
    // The slots keep pointers into this copy, so it has to live until the reading ends.
    const TidaFields fields = source->GetFieldList();
    const TidaFieldsInfo& info = source->GetFieldsInfo();
    // Where each named column lies in a record and among the row's values,
    // found once: the other columns are never looked at.
    std::vector<TDetailRow::TSlot> slots;
    int stored = 0;
    int offset = 0;
    bool storable = true;
    for (int i = 0; i < fields.size(); ++i) {
        const TidaField& f = fields[i];
        // Fields that are not data take no room in a record, so they advance neither counter. With
        // a calculated field between data fields of 4 and 2 bytes, the second data field has
        // position 1 and offset 4.
        if (f.Mode != fmData)
            continue;
        if (Columns.contains(f.Name, Qt::CaseInsensitive)) {
            const TidaFieldInfo* in = i < info.size() ? &info[i] : nullptr;
            // One column that cannot be read as stored sends the whole pass through record
            // buffers.
            storable = storable && in && IdaStoredFieldReadable(*in);
            slots.push_back({stored, offset, &f, in});
        }
        ++stored;
        offset += IdaFieldSize(f);
    }
    // A calculated column passes the name check above but gets no slot, and a name given twice
    // gets only one; either makes the counts differ and refuses the read.
    if (qsizetype(slots.size()) != Columns.size())
        return false;
    TDetailRow row;
    row.FSlots = &slots;
    row.FStoredCount = stored;
    // The rows as the store holds them, where it hands them so and every
    // named column is of a kind read so: the same values without a record
    // buffer or the engine's row between, and only those columns read.
    auto* file = dynamic_cast<TIdaFile*>(&File);
    if (file && storable) {
        bool readStored = false;
        const TReadResult result = file->ReadRecordsStored(
            pmNone, QString(), rdForward,
            [&](const IidaStoredRow& Row) {
                row.FRow = &Row;
                Each(row);
            },
            readStored, nullptr, read);
        // Cleared because Value would otherwise go on reading the stored row, which is gone,
        // instead of the records below.
        row.FRow = nullptr;
        // Once stored rows were read their result is final; going on would hand the same rows to
        // Each again.
        if (readStored)
            return result == lrOK;
    }
    const TRecReadProc proc = [&](void* Rec) {
        row.FRec = static_cast<const char*>(Rec);
        Each(row);
    };
    // Another kind of table reads its rows whole, with the same values.
    if (file)
        return file->ReadRecordsFields(pmNone, QString(), QString(), read, rdForward, proc) == lrOK;
    return File.ReadRecords(pmNone, QString(), QString(), false, rdForward, proc) == lrOK;
}

// The result views the row's own bytes without copying them, so it must be used or copied while
// the row is valid. A value that is present but empty has Null false and a length of 0, which
// keeps it apart from a null.
TStoredCode StoredCode(const IidaStoredRow& Row, int Field)
{
    TStoredCode code;
    if (Row.IsNull(Field))
        return code;
    int size = 0;
    const char* bytes = Row.Bytes(Field, size);
    code.Bytes = std::string_view(bytes ? bytes : "", size_t(bytes ? std::max(size, 0) : 0));
    code.Text = Row.IsText(Field);
    code.Null = false;
    return code;
}

// With Stored false Each was not called and the caller can read in another way. With Stored true a
// false result means that the pass broke off, perhaps after some codes were already handed over.
bool ReadStoredCodesWhere(INehodaPol& File, const QString& Column, int Value,
                          const std::function<void(const TStoredCode&)>& Each, bool& Stored)
{
    Stored = false;
    const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(File.GetDataSource());
    if (!table || !table->CanReadStored())
        return false;
    const int id = table->FieldIndex(QStringLiteral("Id"));
    const int column = table->FieldIndex(Column);
    const TidaFieldsInfo& info = table->GetFieldsInfo();
    if (id < 0 || column < 0 || id >= info.size() || !IdaStoredFieldReadable(info[id]) || info[id].PhyIndex < 0)
        return false;
    const int phy = info[id].PhyIndex;
    const QString filter = QStringLiteral("StoredCodesWhere");
    try {
        // No index between: the rows in the order the store keeps them.
        table->SetActiveIndex(QString());
        // Takes the filter off and brings the primary index back on every way out, including an
        // exception. It catches its own exceptions because one leaving a scope guard's destructor
        // would end the program.
        const auto restore = qScopeGuard([&] {
            try {
                table->FilterRemove(filter);
                table->ActivatePrimaryIndex();
            } catch (const std::exception&) {
                // The table closes with its reader.
            }
        });
        // The column name and number form the condition directly: column X with value 5 gives
        // "X=5".
        if (!table->FilterApply(filter, Column + u'=' + QString::number(Value)))
            return false;
        Stored = true;
        table->First();
        int count = 0;
        const auto take = [&](const IidaStoredRow& Row) { Each(StoredCode(Row, phy)); };
        // The pass can end in two ways: a successful block without rows, or a false answer whose
        // error is then looked at.
        while (table->RecordsReadStoredFields(cCodesBlock, rdForward, {id}, take, count))
            if (count <= 0)
                return true;
        // A read that ends answers false too, without an error.
        const TidaErrorNumber e = table->GetLastError().Number;
        return e == idaNone || e == idaTblEof || e == idaTblBof;
    } catch (const std::exception&) {
        return false;
    }
}

// Each gets one list reused from row to row, as long as the table's stored fields. Only the named
// columns are filled, each at its stored position; the others stay invalid values.
bool ReadDetailColumns(INehodaPol& File, const QStringList& Columns,
                       const std::function<void(const QVariantList&)>& Each)
{
    QVariantList values;
    return ReadDetailRows(File, Columns, [&](const TDetailRow& Row) {
        if (values.isEmpty())
            values.resize(Row.StoredCount());
        for (int k = 0; k < int(Columns.size()); ++k)
            values[Row.Position(k)] = Row.Value(k);
        Each(values);
    });
}

// The members in the order of the stored values that SetValues reads.
bool SetDetailColumn(TChodciNeh& Rec, int Position, const TDetailRow& Row, int Slot)
{
    // Position, the field's place among the stored values, selects the member; Slot only fetches
    // the value. A data field inserted into the table's definition shifts every later case.
    switch (Position) {
    case 0: Rec.Id = Row.Id(Slot); return true;
    case 1: Rec.Id_Chod = uint8_t(Row.UInt(Slot)); return true;
    case 2: Rec.KategorieChod = int16_t(Row.Int(Slot)); return true;
    case 3: Rec.StavChodce = int16_t(Row.Int(Slot)); return true;
    case 4: Rec.ChovaniChodce = int16_t(Row.Int(Slot)); return true;
    case 5: Rec.SituaceNeh = int16_t(Row.Int(Slot)); return true;
    case 6: Rec.Osoba.Pohlavi = int16_t(Row.Int(Slot)); return true;
    case 7: Rec.Osoba.RokNarozeni = uint16_t(Row.UInt(Slot)); return true;
    case 8: Rec.Osoba.StatniPrislus = int16_t(Row.Int(Slot)); return true;
    case 9: Rec.Osoba.PoskytnutiPomoci = int16_t(Row.Int(Slot)); return true;
    case 10: Rec.Osoba.Nasledky = int16_t(Row.Int(Slot)); return true;
    default: return false;
    }
}

bool SetDetailColumn(TVozidloNeh& Rec, int Position, const TDetailRow& Row, int Slot)
{
    TDataVozidlo& d = Rec.DataVozidlo;
    // Runs of neighbouring 16-bit members are reached through pointer tables: position 5 is
    // shorts[3], Charakteristika, and position 13 is after[1], StavRidice. The order in both
    // tables must therefore follow the stored fields. SkodaNaVozidle at position 11 separates them
    // because it keeps the full int.
    int16_t* const shorts[] = {&d.DruhVozidla, &d.VyrobniZnacka, &d.RokVyroby, &d.Charakteristika, &d.Smyk,
                               &d.PoNehode, &d.UnikHmot, &d.ZpusobVyprosteni, &d.SmerJizdy};
    int16_t* const after[] = {&d.KategorieRidice, &d.StavRidice, &d.VnejsiOvlivneni};
    if (Position == 0)
        Rec.Id = Row.Id(Slot);
    else if (Position == 1)
        Rec.ID_Vozidla = uint8_t(Row.UInt(Slot));
    else if (Position >= 2 && Position < 11)
        *shorts[Position - 2] = int16_t(Row.Int(Slot));
    else if (Position == 11)
        d.SkodaNaVozidle = Row.Int(Slot);
    else if (Position >= 12 && Position < 15)
        *after[Position - 12] = int16_t(Row.Int(Slot));
    else
        return false;
    return true;
}

// The key has a vehicle number before the row number, as in Key, and two designation fields
// follow, so the person's members start at 5, not at 6 as for pedestrians. An unknown position
// leaves Rec unchanged and answers false.
bool SetDetailColumn(TNasledkyNeh& Rec, int Position, const TDetailRow& Row, int Slot)
{
    switch (Position) {
    case 0: Rec.Id = Row.Id(Slot); return true;
    case 1: Rec.ID_Vozidla = uint8_t(Row.UInt(Slot)); return true;
    case 2: Rec.ID_Nasl = uint8_t(Row.UInt(Slot)); return true;
    case 3: Rec.OznacOsoby = int16_t(Row.Int(Slot)); return true;
    case 4: Rec.BlizsiOznacOsoby = int16_t(Row.Int(Slot)); return true;
    case 5: Rec.Osoba.Pohlavi = int16_t(Row.Int(Slot)); return true;
    case 6: Rec.Osoba.RokNarozeni = uint16_t(Row.UInt(Slot)); return true;
    case 7: Rec.Osoba.StatniPrislus = int16_t(Row.Int(Slot)); return true;
    case 8: Rec.Osoba.PoskytnutiPomoci = int16_t(Row.Int(Slot)); return true;
    case 9: Rec.Osoba.Nasledky = int16_t(Row.Int(Slot)); return true;
    default: return false;
    }
}
