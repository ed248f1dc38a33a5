/*
 * Keeps the selected parcels as records of a temporary table, each with the parcel's number,
 * identifiers and rectangle, and walks them to hand their graphic objects to a callback. The table
 * opens on the first insertion or emptying, together with a second file on the layer's objects,
 * which supplies missing rectangles and the objects for the walk. Single insertions pass the limit
 * check in ReadyToInsert and end in InsertChecked. Lookups set an index and position the table,
 * and deleting and reading then work on that current record. Whole selections are copied, merged
 * and intersected by SQL statements, which report failure through LastError.
 */
#include "kernel/layers/parcels/SelectPlotFile.h"

#include "kernel/base/ChangeStamp.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/IsknRecordRead.h"
#include "kernel/layers/parcels/LayerParCfg.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/ParRegistry.h"
#include "platform/engine/SqlLiterals.h"

#include <cmath>
#include <vector>

const QString tSelectPlotFile::LimitReachedText = QStringLiteral("Dosaženo max. počtu parcel výběru !");

namespace {

// Records fetched by one read in ReadObjectsRect; its buffer is this many times the record size.
constexpr int ReadBatch = 1000;
constexpr int StatementTimeout = 60000;
// One name for applying and removing, so that TRectScope takes off exactly the filter the walk has
// set.
const QString RectFilterName = QStringLiteral("Rect");

using parregistry::ParLayer;

// The layer's limit; 0 without the layer or its settings, so that nothing
// can be selected before the settings are read.
uint32_t maxSelePlots()
{
    const ILayerParPtr layer = ParLayer();
    const auto cfg = layer ? std::dynamic_pointer_cast<ILayerParCfg>(layer->Cfg()) : nullptr;
    const IPileAttribSeleCfgPtr sele = cfg ? cfg->GetSele() : nullptr;
    return sele ? sele->GetMaxSelePlots() : 0;
}

// Id is not written, though fromRecord reads it. The field names have to agree between the two
// functions.
void toRecord(IidaDataSource& T, const tSelectPlotRec& R, void* Rec)
{
    T.SetValue(Rec, QStringLiteral("Number"), R.SelPlot.Number);
    T.SetValue(Rec, QStringLiteral("IsknID"), R.SelPlot.ISKNID);
    T.SetValue(Rec, QStringLiteral("CadNumber"), R.SelPlot.PlotID.CadNumber);
    T.SetValue(Rec, QStringLiteral("Tribe"), R.SelPlot.PlotID.PlotNumber.Tribe);
    T.SetValue(Rec, QStringLiteral("Sap"), R.SelPlot.PlotID.PlotNumber.Sap);
    T.SetValue(Rec, QStringLiteral("Part"), R.SelPlot.PlotID.PlotNumber.Part);
    T.SetValue(Rec, QStringLiteral("KindNum"), uint8_t(R.KindNum));
    T.SetValue(Rec, QStringLiteral("RectY1"), R.Rect.P1.Y);
    T.SetValue(Rec, QStringLiteral("RectX1"), R.Rect.P1.X);
    T.SetValue(Rec, QStringLiteral("RectY2"), R.Rect.P2.Y);
    T.SetValue(Rec, QStringLiteral("RectX2"), R.Rect.P2.X);
}

void fromRecord(IidaDataSource& T, const void* Rec, tSelectPlotRec& R)
{
    const auto v = [&](const char* Field) { return T.GetTrueValue(Rec, QString::fromLatin1(Field)); };
    R.Id = v("Id").toInt();
    R.SelPlot.Number = v("Number").toInt();
    R.SelPlot.ISKNID = v("IsknID").toString();
    R.SelPlot.PlotID.CadNumber = v("CadNumber").toInt();
    R.SelPlot.PlotID.PlotNumber = TPlotNumber::Make(v("Tribe").toUInt(), uint16_t(v("Sap").toUInt()),
                                                    uint8_t(v("Part").toUInt()));
    R.KindNum = tDruhCislovaniPar(v("KindNum").toUInt());
    R.Rect.P1 = TMapCoordI(v("RectY1").toUInt(), v("RectX1").toUInt());
    R.Rect.P2 = TMapCoordI(v("RectY2").toUInt(), v("RectX2").toUInt());
}

// All four corners at zero stand for a rectangle not known yet, which makes InsertChecked look it
// up.
bool rectIsZero(const TMapRectI& R)
{
    return R.P1.Y == 0 && R.P1.X == 0 && R.P2.Y == 0 && R.P2.X == 0;
}

// Takes the key range and the rectangle filter off on every way out of the
// walk, so that a failed or interrupted walk never leaves the next reader of
// the table with a part of the selection.
class TRectScope
{
public:
    explicit TRectScope(IidaDataSource& Table) : FTable(Table) {}
    ~TRectScope()
    {
        // Only what was really applied is undone: the walk calls Ranged and Filtered after the
        // matching call has succeeded.
        if (FRanged)
            FTable.RangeClear();
        if (FFiltered)
            FTable.FilterRemove(RectFilterName);
    }
    TRectScope(const TRectScope&) = delete;
    TRectScope& operator=(const TRectScope&) = delete;
    void Ranged() { FRanged = true; }
    void Filtered() { FFiltered = true; }

private:
    IidaDataSource& FTable;
    bool FRanged = false;
    bool FFiltered = false;
};

// Metres to the whole thousandths the table stores, rounded to the nearest: 12.3456 gives 12346.
int32_t rounded(double Metres)
{
    return int32_t(std::lround(Metres * 1000.0));
}

} // namespace

tSelectPlotFile::~tSelectPlotFile()
{
    FParObjFile.reset();
    if (FFile)
        FFile->Close();
}

void tSelectPlotFile::Touch()
{
    FLastUpdated = NowAfter(FLastUpdated);
}

// Can be called with nothing open, and marks a change even then. The parcel table is let go too,
// so that ParFile opens it afresh for the database of the next selection.
void tSelectPlotFile::Close()
{
    if (FFile)
        FFile->Close();
    FFile.reset();
    FParObjFile.reset();
    FParFile.reset();
    Touch();
}

// Empty while no table is open, so statements take the name only after Open has succeeded.
QString tSelectPlotFile::TableName() const
{
    return FFile ? FFile->GetName() : QString();
}

QString tSelectPlotFile::DatabaseName() const
{
    const IidaDatabasePtr db = FFile ? FFile->GetDatabase() : nullptr;
    return db ? db->GetName() : QString();
}

// Reading takes the stored text away. It comes before the table's own error, which is asked for
// only when nothing is stored, so a second call may give a different text or none.
QString tSelectPlotFile::LastError()
{
    QString result = FLastErr;
    FLastErr.clear();
    // The table says "no error" in words; the selection's users test for text.
    if (result.isEmpty() && FFile && FFile->GetLastError().Number != idaNone)
        result = FFile->GetLastErrorText();
    return result;
}

// Creates the table in the database of the layer's object file. False when there is no map, layer,
// object file or database; only a table that fails to open shows a message here.
bool tSelectPlotFile::Open()
{
    if (!CheckMapInterfaces(QStringLiteral("tSelectPlotFile.Open"), cmiIda))
        return false;
    const ILayerParPtr layer = ParLayer();
    const IGrfFilePtr objFile = layer ? layer->GetParObjFile() : nullptr;
    if (!objFile)
        return false;
    const QString database = objFile->GetDatabaseName();
    const std::shared_ptr<IidaManager> ida = Map->GetIda();
    const QString sessionName = ida->GetDefaultSession();
    const IidaSessionPtr session = ida->SessionOpen(sessionName);
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db)
        return false;
    // Each opening asks for a name not yet in use, so two selections in one database do not share
    // a table. The name therefore changes after Close and must not be remembered across it.
    const QString name = db->GetUniqueTableName(QStringLiteral("<Plot"), QStringLiteral(">"));
    uint32_t owner = 0;
    QString appName;
    if (const IAscPtr asc = Map->GetAsc()) {
        owner = asc->GetAppOwner();
        appName = asc->GetAppName();
    }
    TidaTableInfo info =
        TidaTableInfo::Make(ftSelect, TVersion::Make(1, 0), SelectPlotRecordSize, owner, appName);
    info.Created = Now();
    const IidaTablePtr table =
        ida->TableOpen(sessionName, database, name, QString(), SelectPlotFields(), SelectPlotIndices(), info,
                       {ooInMemory, ooCanCreate, ooTemporary, ooTestVersion, ooTestRecordSize},
                       TidaStoredProcedure(), TidaBeforeRestructureProcedure());
    if (!table) {
        MessageOpenError(QStringLiteral("soubor výběru parcel"), database, name, ida->GetLastError());
        return false;
    }
    TIdaError error;
    const IGrfFilePtr second =
        TGrfFile::FreeOpen(ltPar, sessionName, database, objFile->GetTableName(), objFile->GetPassword(), owner,
                           appName, {}, error);
    if (!second) {
        // Rectangles and the walk need the object file: a selection without
        // it would look open and answer nothing, so it stays closed.
        table->Close();
        return false;
    }
    // The members are set only once both files are open, and Close drops both, so an open FFile
    // comes with an open FParObjFile.
    FFile = table;
    FParObjFile = second;
    Touch();
    return true;
}

// Counting has a side effect: an empty selection is closed here, and its table name is gone
// afterwards. A failed count comes back as -1 and leaves the table open.
int tSelectPlotFile::Count()
{
    if (!FFile)
        return 0;
    const int count = FFile->GetRecordCount();
    if (count == 0) {
        Close();
        return 0;
    }
    return count < 0 ? -1 : count;
}

bool tSelectPlotFile::Empty()
{
    // A table just opened is new and has nothing to clear, so the result of Open is the answer.
    if (!FFile)
        return Open();
    if (FFile->GetRecordCount() <= 0)
        return true;
    return FFile->Clear();
}

// Opens the table on demand, then compares the count with the limit. With a limit of 200, the
// 200th parcel still passes at a count of 199 and the next is refused. A limit of 0 refuses even
// the first.
bool tSelectPlotFile::ReadyToInsert()
{
    if (!FFile && !Open())
        return false;
    // The sign is tested before the cast below: -1 as uint32_t is 4294967295 and would look like a
    // full selection.
    const int count = FFile->GetRecordCount();
    // A failed count (-1) counts as below the limit.
    if (count >= 0 && uint32_t(count) >= maxSelePlots()) {
        FLastErr = LimitReachedText;
        return false;
    }
    return true;
}

bool tSelectPlotFile::Insert(const tSelectPlotRec& aPlotRec)
{
    return ReadyToInsert() && InsertChecked(aPlotRec);
}

// Does not check the limit or open the table, so the caller must have passed ReadyToInsert. The
// record is taken by value because its rectangle may be filled in here.
bool tSelectPlotFile::InsertChecked(tSelectPlotRec Rec)
{
    // The rectangle comes from the parcel's graphic object, found by its identifier. When the
    // object is not found, the record is still added, with the zero rectangle.
    if (rectIsZero(Rec.Rect) && FParObjFile)
        if (const IidaDataSourcePtr source = FParObjFile->GetDataSource()) {
            TidaRecordBuffer obj(source);
            const TGrfIdt idt = PlotIdt(Rec.SelPlot.Number);
            // The key given to the search below has to follow the fields of this index: kind,
            // level, specif, number.
            source->SetActiveIndex(QStringLiteral("Idt"));
            if (source->RecordFindF({idt.Kind, idt.Level, idt.Specif, idt.Number}, obj.Data(), false)) {
                // The stored thousandths, not the values as the browsers show them.
                const auto at = [&](const char* Field) {
                    return source->GetTrueValue(obj.Data(), QString::fromLatin1(Field)).toUInt();
                };
                Rec.Rect.P1 = TMapCoordI(at("RectY1"), at("RectX1"));
                Rec.Rect.P2 = TMapCoordI(at("RectY2"), at("RectX2"));
            }
        }
    TidaRecordBuffer rec(FFile);
    toRecord(*FFile, Rec, rec.Data());
    const bool added = FFile->RecordAdd(rec.Data());
    // The stamp moves only when a record was really added, so a refused insertion does not look
    // like a change.
    if (added)
        Touch();
    return added;
}

bool tSelectPlotFile::InsertFromPar(const QString& IsknId, const tPar& Par, const tPlotID& Plot,
                                    tDruhCislovaniPar Kind)
{
    // A parcel without a graphic object cannot be shown as selected.
    if (Par.Id_Ent == 0)
        return false;
    // The rectangle is left to InsertChecked, as the parcel record passed in is used here only for
    // its number.
    tSelectPlotRec rec;
    rec.SelPlot.Number = int32_t(Par.Id_Ent);
    rec.SelPlot.ISKNID = IsknId;
    rec.SelPlot.PlotID = Plot;
    rec.KindNum = Kind;
    return InsertChecked(rec);
}

// Opened at the first need and kept until Close. Null while the selection has no table, since the
// database name comes from it.
IIsknParFilePtr tSelectPlotFile::ParFile()
{
    // Opening the table for every parcel would cost more than the insertion.
    if (!FParFile && FFile)
        FParFile = TIsknParFile::Open3(DatabaseName());
    return FParFile;
}

bool tSelectPlotFile::Insert(const QString& Value)
{
    // Comes before ParFile because it opens the selection's table, without which ParFile has no
    // database to look in. It also spares the parcel search when the selection is full.
    if (!ReadyToInsert())
        return false;
    const IIsknParFilePtr par = ParFile();
    tPar rec;
    if (!par || !par->GetParRec(Value, rec, ikPAR))
        return false;
    const tPlotID plot{int32_t(rec.Katuze_Kod),
                       TPlotNumber::Make(uint32_t(rec.Kmenove_Cislo_Par), rec.Poddeleni_Cisla_Par, rec.Dil_Parcely)};
    return InsertFromPar(Value, rec, plot, tDruhCislovaniPar(rec.Druh_Cislovani_Par));
}

// The number and kind are stored as the caller gave them; the parcel record found supplies the
// identifier and the object number.
bool tSelectPlotFile::Insert(const tPlotID& aPlot, tDruhCislovaniPar aKindNum)
{
    if (!ReadyToInsert())
        return false;
    const IIsknParFilePtr par = ParFile();
    tPar rec;
    if (!par || !par->GetParRec(aPlot, rec, uint8_t(aKindNum), false))
        return false;
    return InsertFromPar(rec.ID, rec, aPlot, aKindNum);
}

// Looks for an exact key and, when it is found, leaves the table on that record. Delete and
// ReadRecord rely on this position, so nothing may move the table between the search and their own
// step. The active index stays changed afterwards.
bool tSelectPlotFile::SeekOn(const QString& Index, const QVariantList& Key)
{
    if (!FFile)
        return false;
    FFile->SetActiveIndex(Index);
    return FFile->SeekF(Key, true);
}

void tSelectPlotFile::Delete(const QString& Value)
{
    // Exists is false without a table, so FFile is not touched then; when true, it has made the
    // record to delete the current one.
    if (Exists(Value) && FFile->RecordDelete())
        Touch();
}

// aRec is written only on success; on false it keeps what the caller had in it.
bool tSelectPlotFile::ReadRecord(const QString& Value, tSelectPlotRec& aRec)
{
    if (!Exists(Value))
        return false;
    TidaRecordBuffer rec(FFile);
    if (!FFile->RecordRead(rec.Data(), false))
        return false;
    fromRecord(*FFile, rec.Data(), aRec);
    return true;
}

bool tSelectPlotFile::Exists(int32_t Value)
{
    return SeekOn(QStringLiteral("Number"), {Value});
}

bool tSelectPlotFile::Exists(const QString& Value)
{
    return SeekOn(QStringLiteral("IsknId"), {Value});
}

bool tSelectPlotFile::Exists(const tPlotID& Value)
{
    if (!FFile)
        return false;
    FFile->SetActiveIndex(QStringLiteral("Plot"));
    // The numbering kind is the key's last field: the first key not below
    // the number with kind 0 is the number's first record of either kind.
    if (!FFile->SeekF({Value.CadNumber, Value.PlotNumber.Tribe, Value.PlotNumber.Sap, Value.PlotNumber.Part, 0},
                      false))
        return false;
    TidaRecordBuffer rec(FFile);
    if (!FFile->RecordRead(rec.Data(), false))
        return false;
    tSelectPlotRec found;
    fromRecord(*FFile, rec.Data(), found);
    // The search may stop at a later parcel, so the number is compared. With Sap 1 and 3 stored
    // under one Tribe, asking for Sap 2 lands on 3 and is answered false.
    return found.SelPlot.PlotID == Value;
}

// Calls CallBack for the graphic object of each selected parcel, within Rect if one is given.
// Nothing selected is a success, and so is a walk the callback has stopped. A parcel whose object
// cannot be read is passed over.
TReadResult tSelectPlotFile::ReadObjectsRect(const TSelePlotReadProc& CallBack, void* Cookie, const TMapRectF& Rect)
{
    if (!CallBack || !FFile || FFile->GetRecordCount() <= 0)
        return lrOK;
    if (!FParObjFile)
        return lrError;
    IidaTable& table = *FFile;
    table.SetActiveIndex(QStringLiteral("Rect"));
    TRectScope scope(table);
    // A rectangle with all four values within 0.0001 of zero means none was given, and the whole
    // selection is walked.
    const bool rectSet = std::fabs(Rect.P1.Y) >= 0.0001 || std::fabs(Rect.P1.X) >= 0.0001 ||
                         std::fabs(Rect.P2.Y) >= 0.0001 || std::fabs(Rect.P2.X) >= 0.0001;
    if (rectSet) {
        // A parcel's key is its lower edge: one that starts below the
        // rectangle may still reach into it, by at most the widest parcel.
        const IGrfSystemInfoPtr info = FParObjFile->GetSystemInfo();
        const double width = info ? info->GetObjWidth(3, 3) : 0;
        // With the lower edge at 100 and the widest parcel 30, the range starts at 70, so a parcel
        // from 80 to 120 is found. With the edge at 20 the start would be -10 and is raised to 0.
        const double lower = Rect.P1.Y - width > 0 ? Rect.P1.Y - width : 0;
        if (!table.RangeApplyF({TParFile::CoordBound(lower)}, {TParFile::CoordBound(Rect.P2.Y)}))
            return lrError;
        scope.Ranged();
        // The range only narrows the walk by the lower edge; this filter tests the real overlap in
        // both axes. Touching edges count as overlap. The bounds are in stored thousandths: 100.5
        // becomes 100500.
        const QString filter =
            Format(QStringLiteral("(RectY2>=%d) and (RectY1<=%d) and (RectX2>=%d) and (RectX1<=%d)"),
                   {rounded(Rect.P1.Y), rounded(Rect.P2.Y), rounded(Rect.P1.X), rounded(Rect.P2.X)});
        if (!table.FilterApply(RectFilterName, filter))
            return lrError;
        scope.Filtered();
    }
    table.First();
    table.SetExceptionOnError(false);
    bool stop = false;
    const size_t size = size_t(table.GetRecordSize());
    // One block for the whole batch, with record i starting at size * i; it is reused by each
    // read.
    std::vector<char> buffer(size * ReadBatch, 0);
    int count = 0;
    while (!stop && table.RecordsRead(buffer.data(), ReadBatch, count, false, rdForward) && count > 0) {
        for (int i = 0; i < count; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            // The number is taken out before RecordNull clears the record.
            const int32_t number = table.GetTrueValue(rec, QStringLiteral("Number")).toInt();
            table.RecordNull(rec);
            // Continues instead of breaking, so that the remaining records of the batch still go
            // through RecordNull after the callback has asked to stop.
            if (stop)
                continue;
            if (const IGrfObjectPtr obj = FParObjFile->ObjectReadGrf(PlotIdt(number))) {
                obj->SetLayerType(ltPar);
                CallBack(obj, Cookie, stop);
            }
        }
    }
    return lrOK;
}

// ---- statements on stored selections -------------------------------------------------------

bool tSelectPlotFile::Exec(const QString& Sql)
{
    // Turns both a failed statement and an exception into false with the text in FLastErr, so
    // callers can chain calls with &&. Without a map or a table it is false with no text.
    try {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        if (!ida || !FFile)
            return false;
        if (!ida->ExecQuery(ida->GetDefaultSession(), DatabaseName(), QString(), Sql, StatementTimeout)) {
            FLastErr = ida->GetLastErrorText();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        FLastErr = QString::fromUtf8(e.what());
        return false;
    }
}

// All or nothing: the numbers are gathered in a local list and handed over only when the reading
// is complete, so on false the caller's list is empty.
bool tSelectPlotFile::ReadNumbers(QList<int32_t>& Numbers)
{
    Numbers.clear();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !FFile)
        return false;
    try {
        const IidaQueryPtr query =
            ida->ExecQuery(ida->GetDefaultSession(), DatabaseName(), QString(),
                           QStringLiteral("SELECT number FROM %1").arg(SqlQuotedIdent(TableName())), StatementTimeout);
        if (!query) {
            FLastErr = ida->GetLastErrorText();
            return false;
        }
        const int total = query->GetRecordCount();
        QList<int32_t> read;
        if (total > 0 && query->First()) {
            TidaRecordBuffer rec(query);
            do {
                if (!query->RecordRead(rec.Data(), false))
                    break;
                read << query->GetTrueValue(rec.Data(), 0).toInt();
            } while (query->Next());
        }
        // A record that could not be read ends the loop early and shows here: 119 numbers read of
        // 120 is a failure, not a shorter selection.
        if (read.size() < total)
            return false;
        Numbers = read;
        return true;
    } catch (const std::exception& e) {
        FLastErr = QString::fromUtf8(e.what());
        return false;
    }
}

bool tSelectPlotFile::Assign(const QString& aTblName)
{
    // Emptying and copying are one step: a copy that fails must not leave
    // the user with an empty selection instead of the one they had, so the
    // emptying is the transaction's own statement, not Empty.
    if (!FFile && !Open())
        return false;
    const IidaDatabasePtr db = FFile->GetDatabase();
    const bool transaction = db && db->TransactionStart(false);
    if (!transaction) {
        FLastErr = db ? db->GetLastErrorText() : QString();
        return false;
    }
    // The second statement runs only if the first succeeded. SELECT * copies by position, so the
    // source table must have the same fields in the same order.
    const bool done = Exec(QStringLiteral("DELETE FROM %1").arg(SqlQuotedIdent(TableName()))) &&
                      Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                               .arg(SqlQuotedIdent(TableName()), SqlQuotedIdent(aTblName)));
    if (done && db->TransactionCommit())
        return true;
    // After a failed statement Exec has already stored the reason; only a failed commit still
    // needs its text, taken before the rollback can replace it.
    if (done)
        FLastErr = db->GetLastErrorText();
    db->TransactionRollback();
    return false;
}

// Adds the records of the other table whose isknid is not selected yet: A, B merged with B, C
// gives A, B, C. Records already present stay as they are. Unlike Assign, it does not open a
// missing table.
bool tSelectPlotFile::Integration(const QString& aTblName)
{
    if (!FFile)
        return false;
    const QString self = SqlQuotedIdent(TableName());
    // %1 stands twice and is replaced in both places. Both names go into one arg call, so a
    // percent sequence inside the first name is not taken for a place marker.
    return Exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE isknid not in (SELECT isknid FROM %1)")
                    .arg(self, SqlQuotedIdent(aTblName)));
}

// Keeps only the parcels that are in the other table too, and reports the object numbers of those
// taken out. With 1, 2, 3 selected and 2, 3, 4 in the other table, 2 and 3 stay and aNumbers holds
// 1.
bool tSelectPlotFile::Intersection(const QString& aTblName, QList<int32_t>& aNumbers)
{
    aNumbers.clear();
    if (!FFile)
        return false;
    QList<int32_t> before, after;
    // The numbers have to be read before the deletion; afterwards the table no longer tells which
    // parcels were there.
    ReadNumbers(before);
    const QString self = SqlQuotedIdent(TableName());
    if (!Exec(QStringLiteral("DELETE FROM %1 WHERE isknid not in (SELECT isknid FROM %2)")
                  .arg(self, SqlQuotedIdent(aTblName))))
        return false;
    ReadNumbers(after);
    // The difference of the two lists, in the order of the first reading.
    for (const int32_t n : before)
        if (!after.contains(n))
            aNumbers << n;
    return true;
}
