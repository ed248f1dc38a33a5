/*
 * Stores and looks up parcel-number records in a database table and hands those lying in a
 * rectangle to a caller's routine. Records pass between tPlotRec and the table's raw buffer by
 * field position, so reads and writes first check through HoldsTheList that the open table has the
 * expected columns. The lookups share one table: they switch its active index, and the seeks move
 * its current position, from which Next and the positional RecordRead go on. The record methods
 * take Work() before they look at FTable and hold it until they return.
 */
#include "kernel/layers/parcels/ParFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// The table's columns in the order of its definition.
enum TPlotField : int { pfCadNumber, pfTribe, pfSap, pfPart, pfIsknId, pfY, pfX, pfCharAscent, pfRotation,
                        // The values are used as column numbers, so they must follow PlotLstFields
                        // one for one: pfCadNumber is 0, pfY is 5 and pfJustify is 11. A column
                        // inserted there without its value here would shift every field after it.
                        pfFontStyle, pfFontType, pfJustify };

// These names must match the indices defined in PlotLstIndices. The index ISKNID lies over the
// field ISKN_ID, so the two spellings are not interchangeable.
const QString IndexKey = QStringLiteral("ID");
const QString IndexIsknId = QStringLiteral("ISKNID");
const QString IndexY = QStringLiteral("Y");

// Records fetched at once by a rectangle read.
constexpr int ReadBatch = 1000;

// The values stand in the order of the fields of the index ID: CADNUMBER, TRIBE, SAP, PART.
// CadNumber is signed in tPlotID but its column is idaWord32, hence the cast; it is the same one
// ToRecord makes, so that a key matches what was written.
QVariantList Key(const tPlotID& ID)
{
    return {uint32_t(ID.CadNumber), ID.PlotNumber.Tribe, ID.PlotNumber.Sap, ID.PlotNumber.Part};
}

// Ends what a rectangle read set up, on every path out: the progress run
// once it was opened, the range and the filter.
class TReadScope
{
public:
    explicit TReadScope(IidaTable& Table) : FTable(Table) {}
    ~TReadScope()
    {
        // The flags are set only after the step they stand for has succeeded, so a read that
        // failed earlier does not end a progress run or remove a filter it never set up. The range
        // has no flag and is cleared in each case.
        if (FProgress)
            ProgressDone();
        FTable.RangeClear();
        if (FFiltered)
            FTable.FilterRemove(TParFile::ReadFilterName);
    }
    TReadScope(const TReadScope&) = delete;
    TReadScope& operator=(const TReadScope&) = delete;
    void Filtered() { FFiltered = true; }
    void ProgressOpened() { FProgress = true; }

private:
    IidaTable& FTable;
    bool FFiltered = false;
    bool FProgress = false;
};

} // namespace

// ---------------------------------------------------------------- opening

TidaTableInfo TParFile::TableInfo() { return TidaTableInfo::Make(ftPar, PlotLstVersion, PlotLstRecordSize); }

// Attach has no way to return an error code, so the tests to be made on the later opening are
// fixed here; callers of Open choose their own.
TidaTableOpenOptions TParFile::AttachOptions()
{
    return {ooCanRestructure, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
}

IPARFilePtr TParFile::Attach(const QString& DatabaseName, const QString& TableName)
{
    if (!CheckMapInterfaces(QStringLiteral("TParFile.Attach"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    return TIdaFile::Attach<TParFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                      PlotLstFields(), PlotLstIndices(), TableInfo(), AttachOptions());
}

IPARFilePtr TParFile::Open(const QString& DatabaseName, const QString& TableName, TIdaError& Error,
                           TidaTableOpenOptions OpenOptions)
{
    // Error is set to a failure first, so that the early return below already reports one. It is
    // cleared only once a file object exists; otherwise it keeps what TIdaFile::Open left in it.
    Error = TIdaError(idaError);
    if (!CheckMapInterfaces(QStringLiteral("TParFile.Open"), cmiIda))
        return nullptr;
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    std::shared_ptr<TParFile> file =
        TIdaFile::Open<TParFile>(ida->GetSession(ida->GetDefaultSession()), DatabaseName, TableName, QString(),
                                 PlotLstFields(), PlotLstIndices(), TableInfo(), OpenOptions, Error);
    if (file)
        Error = TIdaError();
    return file;
}

// ---------------------------------------------------------------- records

bool TParFile::HoldsTheList()
{
    if (!FTable)
        return false;
    const TidaFields& expected = PlotLstFields();
    // Only the leading columns are compared, so a table with further columns behind them still
    // passes. Names may differ in case, but a different type or a swapped order fails, since
    // either would make the access by position wrong.
    bool holds = FTable->GetFieldCount() >= expected.size();
    for (int i = 0; holds && i < expected.size(); ++i) {
        const TidaField f = FTable->GetFields(i);
        holds = f.Name.compare(expected[i].Name, Qt::CaseInsensitive) == 0 && f.DataType == expected[i].DataType;
    }
    if (!holds)
        WriteLogLine(mtErr, QStringLiteral("Tabulka %1 nemá pole seznamu parcelních čísel, jak je program čte; "
                                           "je poškozená nebo z jiné verze.")
                                .arg(FTable->GetName()));
    return holds;
}

// Needs a Record buffer of this table's size and a table that has passed HoldsTheList. FromRecord
// is the counterpart; a field added to one must be added to the other.
void TParFile::ToRecord(const tPlotRec& Rec, void* Record)
{
    IidaDataSource& t = *FTable;
    t.SetValue(Record, pfCadNumber, uint32_t(Rec.PlotID.CadNumber));
    t.SetValue(Record, pfTribe, Rec.PlotID.PlotNumber.Tribe);
    t.SetValue(Record, pfSap, Rec.PlotID.PlotNumber.Sap);
    t.SetValue(Record, pfPart, Rec.PlotID.PlotNumber.Part);
    t.SetValue(Record, pfIsknId, Rec.ISKN_ID);
    t.SetValue(Record, pfY, Rec.Point.Y);
    t.SetValue(Record, pfX, Rec.Point.X);
    t.SetValue(Record, pfCharAscent, Rec.CharAscent);
    t.SetValue(Record, pfRotation, Rec.Rotation);
    t.SetValue(Record, pfFontStyle, Rec.FontStyle);
    t.SetValue(Record, pfFontType, uint8_t(Rec.FontType));
    t.SetValue(Record, pfJustify, Rec.Justify.Both());
}

void TParFile::FromRecord(const void* Record, tPlotRec& Rec)
{
    IidaDataSource& t = *FTable;
    auto u = [&](int f) { return t.GetTrueValue(Record, f).toUInt(); };
    // Undoes the cast of ToRecord: a CadNumber of -1 is stored as 4294967295 and comes back as -1.
    Rec.PlotID.CadNumber = int32_t(u(pfCadNumber));
    Rec.PlotID.PlotNumber = TPlotNumber::Make(u(pfTribe), uint16_t(u(pfSap)), uint8_t(u(pfPart)));
    Rec.ISKN_ID = t.GetTrueValue(Record, pfIsknId).toString();
    Rec.Point = TMapCoordI(u(pfY), u(pfX));
    Rec.CharAscent = t.GetTrueValue(Record, pfCharAscent).toInt();
    Rec.Rotation = t.GetTrueValue(Record, pfRotation).toFloat();
    Rec.FontStyle = uint8_t(u(pfFontStyle));
    Rec.FontType = TdpFontType(u(pfFontType));
    Rec.Justify = TJustification::FromBoth(uint16_t(u(pfJustify)));
}

// Leaves ID as the active index and, when it returns true, the table standing on the record found.
// RecordWrite and RecordDelete rely on that position.
bool TParFile::SeekKey(const tPlotID& ID)
{
    FTable->SetActiveIndex(IndexKey);
    return FTable->SeekF(Key(ID), true);
}

bool TParFile::RecordRead(const tPlotID& ID, tPlotRec& Rec)
{
    const auto work = Work();
    if (!HoldsTheList())
        return false;
    FTable->SetActiveIndex(IndexKey);
    TidaRecordBuffer record(FTable);
    // On a miss the method returns before FromRecord, so Rec keeps what the caller had in it.
    if (!FTable->RecordFindF(Key(ID), record.Data(), true))
        return false;
    FromRecord(record.Data(), Rec);
    return true;
}

// Sets no index of its own: which record is read depends on the position, and its order on the
// index, that earlier calls left behind.
bool TParFile::RecordRead(tPlotRec& Rec)
{
    const auto work = Work();
    if (!HoldsTheList())
        return false;
    TidaRecordBuffer record(FTable);
    if (!FTable->RecordRead(record.Data(), true))
        return false;
    FromRecord(record.Data(), Rec);
    return true;
}

bool TParFile::RecordRead(const QString& ISKNID, tPlotRec& Rec)
{
    const auto work = Work();
    if (!HoldsTheList())
        return false;
    FTable->SetActiveIndex(IndexIsknId);
    TidaRecordBuffer record(FTable);
    if (!FTable->RecordFindF({ISKNID}, record.Data(), true))
        return false;
    FromRecord(record.Data(), Rec);
    return true;
}

bool TParFile::RecordWrite(const tPlotRec& Rec)
{
    const auto work = Work();
    if (!HoldsTheList())
        return false;
    TidaRecordBuffer record(FTable);
    ToRecord(Rec, record.Data());
    // The record is found by the key in Rec, so changing a parcel's number and writing it does not
    // rename the old record: 12/3 written again as 12/4 adds a second one unless 12/4 exists. The
    // seek must come directly before RecordModify, which works on the current record.
    if (SeekKey(Rec.PlotID))
        return FTable->RecordModify(record.Data(), true);
    return FTable->RecordAdd(record.Data());
}

bool TParFile::RecordDelete(const tPlotID& ID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The deletion runs only after a successful seek; without that condition it would hit whatever
    // record happened to be current.
    return SeekKey(ID) && FTable->RecordDelete();
}

bool TParFile::RecordDelete(const QString& ISKNID)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIsknId);
    return FTable->SeekF({ISKNID}, true) && FTable->RecordDelete();
}

bool TParFile::RecordExist(const tPlotID& ID)
{
    const auto work = Work();
    // Not a pure query: the seek changes the active index and may move the position, so calling
    // this in the middle of a First/Next walk disturbs the walk.
    return FTable && SeekKey(ID);
}

bool TParFile::Clear()
{
    const auto work = Work();
    return FTable && FTable->Clear();
}

bool TParFile::Next()
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The result tells only that there was a table to move in, not that another record followed.
    FTable->Next();
    return true;
}

bool TParFile::First()
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->First();
    return true;
}

QString TParFile::GetISKNID(const tPlotID& ID)
{
    tPlotRec rec;
    // An empty result can also mean a record that was found but has no identifier; use RecordExist
    // to tell the two apart.
    return RecordRead(ID, rec) ? rec.ISKN_ID : QString();
}

// ---------------------------------------------------------------- rectangle read

uint32_t TParFile::CoordBound(double Metres)
{
    // The fields are unsigned: a view reaching past the grid's origin (or
    // its far end) is held to the range, so that it still reads what lies
    // inside it instead of wrapping round.
    const double mm = std::nearbyint(Metres * 1000.0);
    // Written as a negation so that a NaN, for which every comparison is false, also gives 0 along
    // with negative values.
    if (!(mm > 0))
        return 0;
    // Tested before the cast, because converting a double outside the target's range is undefined.
    // For example 1234.5678 m gives 1234568, while 5000000 m is held to 4294967295.
    if (mm >= double(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(mm);
}

TReadResult TParFile::ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                                  const TRecReadProc& Proc)
{
    const auto work = Work();
    if (!HoldsTheList())
        return lrError;
    // An exception (of the store or of Proc) passes on; the scope ends the
    // run, the range and the filter on its way out.
    TReadScope scope(*FTable);
    {
        if (FTable->IndexIndex(IndexY) < 0)
            return lrError;
        FTable->SetActiveIndex(IndexY);
        // The index narrows the read to the band of Y, and the filter below then drops the records
        // of that band whose X lies outside. P1 must hold the lower values, since the corners are
        // not sorted here.
        if (!FTable->RangeApplyF({CoordBound(MapRect.P1.Y)}, {CoordBound(MapRect.P2.Y)}))
            return lrError;
        const QString condition = QStringLiteral("(X>=%1) and (X<=%2)")
                                      .arg(CoordBound(MapRect.P1.X))
                                      .arg(CoordBound(MapRect.P2.X));
        if (!FTable->FilterApply(ReadFilterName, condition))
            return lrError;
        scope.Filtered();
        FTable->First();
        // The count is asked for only when progress is shown; otherwise the total is passed as 0.
        ProgressInit(Progress, Progress != pmNone ? FTable->GetRecordCount() : 0, ProgressCaption,
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        scope.ProgressOpened();
        const size_t size = size_t(FTable->GetRecordSize());
        // One buffer serves all batches; records lie in it end to end, record i starting at size *
        // i. With a record size of 35 it takes 35000 bytes.
        std::vector<char> buffer(size * ReadBatch, 0);
        int count = 0;
        while (FTable->RecordsRead(buffer.data(), ReadBatch, count, false, rdForward) && count > 0) {
            bool interrupted = false;
            for (int i = 0; i < count; ++i) {
                void* record = buffer.data() + size * size_t(i);
                if (!interrupted) {
                    tPlotRec rec;
                    FromRecord(record, rec);
                    // Proc gets the address of a local that ends with this pass, so it must copy
                    // what it wants to keep.
                    Proc(&rec);
                    // Asked after Proc, so the record at which the user interrupts has already
                    // been handed over.
                    interrupted = ProgressInterrupted();
                }
                // The loop does not break on an interruption: the rest of the batch is no longer
                // handed to Proc, but each of its records still has to go through RecordNull
                // before the buffer is left or filled again.
                FTable->RecordNull(record);
            }
            if (interrupted)
                return lrAbort;
        }
        return lrOK;
    }
}
