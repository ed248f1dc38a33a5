/*
 * Stores videos of street and road sections in one IDA table and finds them again by ID, track
 * object or section with direction, lane and date. Open checks, creates or upgrades the table;
 * RecToRecord and RecordToRec convert between tVidFileRec and the record memory. Lookups set an
 * index and seek, which leaves the cursor of FTable on the record that FindInto, WriteFound or a
 * delete then handles, so the order of seek and use matters. Lists go through InRange and
 * ReadRange. StoredProcedure turns stored values into display values and asks IsCalibration, which
 * works on a second handle, FTmpTable.
 */
#include "kernel/layers/video/VidFile.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "kernel/layers/video/VidCalibration.h"
#include "platform/engine/SqlLiterals.h"


using streetnet::Field;

namespace {

// The table's columns in the order of its definition: the record's memory
// is reached by these positions.
enum TVidField : int {
    // The order must match VidFileFields position by position. The calculated IsCalibration takes
    // a place too, 23, so vfCreationTime is 24, the first of the history columns appended at the
    // end. A column inserted in one list only would shift every later value into its neighbour.
    vfID, vfKind, vfLevel, vfSpecif, vfNumber, vfLap1, vfLap2, vfStreetLapName, vfStreetNumber, vfStreetName,
    vfJunction1, vfJunction2, vfRoadLapName, vfRoadNumber, vfLayerType, vfLapLength, vfSavedVideo, vfReferVideo,
    vfVideoFile, vfVideoDirect, vfLaneNumber, vfProvideDate, vfCalibration, vfIsCalibration, vfCreationTime
};

const QString IndexID = QStringLiteral("ID");
const QString IndexIdt = QStringLiteral("Idt");
const QString IndexStreetLap = QStringLiteral("STREETLAP");
const QString IndexRoadLap = QStringLiteral("ROADLAP");

// The street table of the street-network database, whose names the upgrade
// copies.
const QString StreetTableName = QStringLiteral("StreetNet_Str");
// The upgrade rewrites every record of the table in one statement.
constexpr int UpgradeTimeout = 60000;
const QString CreateParams = QStringLiteral("record-engine=variable,block-size=4,init-size=4,grow-size=4");

// The plain checks, without leave to restructure: for a table just created or just upgraded, whose
// layout is already the current one.
TidaTableOpenOptions TestOptions() { return IdaTableChecks(); }

// A missing stream becomes an invalid value, not a value that holds a null pointer, so the column
// is written as null.
QVariant StreamValue(const IStreamPtr& Stream)
{
    return Stream ? QVariant::fromValue(Stream) : QVariant();
}

// The index of a network's section key; empty for another kind.
QString LapIndex(TLayerType Layer)
{
    // Only these two kinds of network have a section key. The empty name for the rest makes
    // InRange and the section lookups give up before they touch the table.
    if (Layer == ltStn)
        return IndexStreetLap;
    if (Layer == ltRdn)
        return IndexRoadLap;
    return QString();
}

// Tells whether a record found by FirstNotBelow still belongs to the section asked for. Any layer
// but ltStn is compared by the road section, so callers first drop the layers for which LapIndex
// is empty.
bool SameLap(const tVidFileRec& Rec, const tVidLap& Lap, TLayerType Layer)
{
    return Layer == ltStn ? tVidLap::Of(Rec.StreetLap) == Lap : tVidLap::Of(Rec.RoadLap) == Lap;
}

// The parts stand in the order of the Idt index: Kind, Level, Specif, Number. A change there needs
// the same change here.
QVariantList IdtKey(const TGrfIdt& Idt)
{
    return {int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number};
}

// The full key of either section index, in its column order: both nodes, direction, lane, date.
// One helper serves streets and roads because the two indices differ only in the node columns.
QVariantList LapKey(const tVidLap& Lap, tVideoDirect Dir, uint8_t Lane, double Date)
{
    return {Lap.Node1, Lap.Node2, int(Dir), int(Lane), Date};
}

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& VidFileFields()
{
    // Built once, on the first call, and then shared by reference. The history columns have to
    // stay last, because they are read and written as a block from vfCreationTime on.
    // IsCalibration is calculated: RecToRecord never writes it and StoredProcedure supplies its
    // value.
    static const TidaFields fields = MakeIdaFields({
        Field("ID", "", idaAutoInc, 0, fmData, "ID"),
        Field("Kind", "", idaByte, 0, fmData, "Druh"),
        Field("Level", "", idaWord16, 0, fmData, "Vrstva"),
        Field("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        Field("Number", "", idaInt32, 0, fmData, "Číslo objektu"),
        Field("Lap1", "", idaInt32, 0, fmData, "Číslo ul.úseku I"),
        Field("Lap2", "", idaInt32, 0, fmData, "Číslo ul.úseku II"),
        Field("StreetLapName", "", idaAnsiString, 100, fmData, "Název uličního úseku"),
        Field("StreetNumber", "", idaInt32, 0, fmData, "Číslo ulice"),
        Field("StreetName", "", idaAnsiString, 64, fmData, "Název ulice"),
        Field("Junction1", "", idaInt32, 0, fmData, "Číslo sil.úseku I"),
        Field("Junction2", "", idaInt32, 0, fmData, "Číslo sil.úseku II"),
        Field("RoadLapName", "", idaAnsiString, 17, fmData, "Název silničního úseku"),
        Field("RoadNumber", "", idaAnsiString, 7, fmData, "Číslo silnice"),
        Field("LayerType", "", idaByte, 0, fmData, "Typ sítě"),
        Field("LapLength", "", idaDouble, 0, fmData, "Délka úseku [m]"),
        Field("SavedVideo", "", idaByte, 0, fmData, "Způsob uložení"),
        Field("ReferVideo", "", idaAnsiString, 150, fmData, "Soubor"),
        Field("VideoFile", "", idaBlob, 0, fmData, "Video soubor"),
        Field("VideoDirect", "", idaByte, 0, fmData, "Směr videa"),
        Field("LaneNumber", "", idaByte, 0, fmData, "Číslo pruhu"),
        Field("ProvideDate", "", idaDateTime, 0, fmData, "Datum pořízení"),
        Field("Calibration", "", idaBlob, 0, fmData, "Kalibrační data"),
        Field("IsCalibration", "", idaBoolean, 0, fmCalculated, "Kalibrace"),
    }) + streetnet::HistoryFields();
    return fields;
}

const TidaIndices& VidFileIndices()
{
    // In StreetLap and RoadLap the two nodes lead, then the direction. This order lets a key of
    // two parts cover a whole section and a key of three parts one direction of it, which
    // RecordsRead, GetLapDir and ExistLap depend on.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("ID"), false, true, false, false),
        TidaIndex::Make(QStringLiteral("Idt"), QStringLiteral("Kind;Level;Specif;Number"),
                        QStringLiteral("Číslo objektu"), false, false, false, false),
        TidaIndex::Make(QStringLiteral("StreetLap"), QStringLiteral("Lap1;Lap2;VideoDirect;LaneNumber;ProvideDate"),
                        QStringLiteral("Číslo ul.úseku"), true, false, false, false),
        TidaIndex::Make(QStringLiteral("RoadLap"),
                        QStringLiteral("Junction1;Junction2;VideoDirect;LaneNumber;ProvideDate"),
                        QStringLiteral("Číslo sil.úseku"), false, false, false, false),
        TidaIndex::Make(QStringLiteral("StreetName"), QStringLiteral("StreetName"), QStringLiteral("Název ulice"),
                        false, false, false, false),
        TidaIndex::Make(QStringLiteral("StreetNumber"), QStringLiteral("StreetNumber"), QStringLiteral(" ulice"),
                        false, false, false, false),
        TidaIndex::Make(QStringLiteral("RoadNumber"), QStringLiteral("RoadNumber"), QStringLiteral("Číslo silnice"),
                        false, false, false, false),
        TidaIndex::Make(QStringLiteral("ReferVideo"), QStringLiteral("ReferVideo"),
                        QStringLiteral("Odkaz na soubor"), false, false, false, false),
    });
    return indices;
}

TidaTableInfo TVidFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftVidMgr, VidFileTableVersion, VidFileRecordSize, Owner, AppName);
}

TVidFile::~TVidFile() = default;

// The second handle goes before the base closes the main table. Clearing the tried flag lets
// IsCalibration open a handle again after the next opening; otherwise one failed attempt would
// hold for good.
void TVidFile::Close()
{
    FTmpTable.reset();
    FTmpTableTried = false;
    TIdaFile::Close();
}

// ---------------------------------------------------------------- opening

void TVidFile::UpgradeFrom14(const IidaSessionPtr& Session, const QString& Database, const QString& Table)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString streets = SqlQuotedIdent(asc ? asc->GetDbProxy(ltStn) : QString()) + QLatin1Char('.') +
                            SqlQuotedIdent(StreetTableName);
    // Street names are taken from the street table by number, and a number with no match there
    // leaves the name null. The road columns are emptied in the same pass, so after it every
    // record counts as a street video. The names of the street sections are not set here:
    // FillStreetLapNames does that once the table is open again.
    const QString sql =
        QStringLiteral("UPDATE %1 as a SET a.streetname=(SELECT b.name FROM %2 as b WHERE "
                       "(a.streetnumber=b.streetnumber)), a.layertype=4, a.junction1=0, a.junction2=0, "
                       "a.roadnumber='', a.roadlapname=''")
            .arg(SqlQuotedIdent(Table), streets);
    // A failed statement is not reported: the table opens as it is.
    try {
        if (const IidaDatabasePtr db = Session->DatabaseOpen(Database)) {
            const IidaQueryPtr q = db->ExecQuery(QString(), sql, UpgradeTimeout);
            if (!q)
                WriteLogLine(mtDbg, QStringLiteral("TVidFile.Open: ") + db->GetLastErrorText());
        }
    } catch (const std::exception& e) {
        WriteLogLine(mtDbg, QStringLiteral("TVidFile.Open: ") + QString::fromUtf8(e.what()));
    }
}

// Works in two passes: all records are first read into memory, then written back one by one.
// RecordWrite seeks by ID and so moves the cursor, which would disturb a First and Next walk still
// in progress.
void TVidFile::FillStreetLapNames()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (!stn)
        return;
    tVidFileRecs recs;
    {
        const auto work = Work();
        if (!FTable)
            return;
        FTable->SetActiveIndex(IndexID);
        TidaRecordBuffer record(FTable);
        for (bool more = FTable->First(); more; more = FTable->Next()) {
            // A failed read ends the walk, but the records collected so far still get their names.
            // Blobs are left out, as they are in the write below.
            if (!FTable->RecordRead(record.Data(), false))
                break;
            tVidFileRec rec;
            RecordToRec(record.Data(), rec);
            // The same buffer serves every record, so it is emptied before the next read.
            FTable->RecordNull(record.Data());
            recs << rec;
        }
    }
    for (tVidFileRec& rec : recs) {
        QString name;
        // A section the street layer cannot name keeps the name it has; an empty answer never
        // overwrites it.
        stn->StreetLapName(rec.StreetLap, false, name);
        if (name.isEmpty())
            continue;
        rec.StreetLapName = name;
        RecordWrite(rec.ID, rec, false);
    }
}

// Returns the open table or null with the reason in Error. An existing table is opened with leave
// to restructure and, when it comes from a version 1.0 to 1.4, upgraded; a missing one is created
// only if CanCreate is set. Exceptions end as an Error as well, so callers need only test for
// null.
IVidFilePtr TVidFile::Open(const IidaSessionPtr& Session, const QString& Database, const QString& Table,
                           const QString& Desc, TIdaError& Error, bool CanCreate)
{
    Error = TIdaError();
    if (!Session) {
        WriteLogLineFmt(mtWrn, QStringLiteral("TVidFile.Open failed (%s->%s; session is nil)"), {Database, Table});
        Error = TIdaError(idaSessNotFound);
        return nullptr;
    }
    // Each failure inside the try block that deserves a log line ends here: the error is handed to
    // the caller, a warning is written and null returned.
    auto failed = [&](const TIdaError& e) -> IVidFilePtr {
        Error = e;
        WriteLogLineFmt(mtWrn, QStringLiteral("TVidFile.Open failed (%s:%s->%s; %s)"),
                        {Session->GetName(), Database, Table, IdaErrorToStr(e)});
        return nullptr;
    };
    try {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        TidaTableInfo info = TableInfo(asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString());
        info.Created = Now();
        info.Comment = Desc;
        const IidaDatabasePtr db = Session->DatabaseOpen(Database);
        if (!db)
            return failed(Session->GetLastError().Number != idaNone ? Session->GetLastError()
                                                                    : TIdaError(idaDbUnknown));
        if (db->TableExists(Table)) {
            // The version is read before the table is opened, since that open may restructure the
            // table to the current definition and the old number is needed afterwards to decide on
            // the upgrade.
            TidaTableInfo stored;
            const TVersion version = db->TableInfo(Table, QString(), stored) ? stored.Version : TVersion();
            TIdaError e;
            std::shared_ptr<TVidFile> file = TIdaFile::Open<TVidFile>(
                Session, Database, Table, QString(), VidFileFields(), VidFileIndices(), info,
                IdaTableChecks({ooCanRestructure}), e);
            if (!file)
                return failed(e);
            // Versions 1.0 to 1.4 qualify, 1.5 and 2.0 do not. If the version could not be read it
            // is null and the upgrade is left out, so its statement never runs over a table of
            // unknown age.
            if (version.NotNull() && version.Major == 1 && version.Minor < 5) {
                // The handle is let go before the statement rewrites the whole table, and a new
                // one is opened after it. From here on a failure to reopen fails the whole Open.
                file.reset();
                UpgradeFrom14(Session, Database, Table);
                file = TIdaFile::Open<TVidFile>(Session, Database, Table, QString(), VidFileFields(), VidFileIndices(),
                                                info, TestOptions(), e);
                if (!file)
                    return failed(e);
                file->FillStreetLapNames();
            }
            return file;
        }
        // A missing table is an expected answer when creation is not wanted, so Error is set
        // without the warning that failed would log.
        if (!CanCreate) {
            Error = TIdaError(idaTblOpened);
            return nullptr;
        }
        if (!db->TableCreate(Table, QString(), VidFileFields(), VidFileIndices(), info, false, CreateParams))
            return failed(TIdaError(idaTblCreate, db->GetLastError().DbResult, db->GetLastErrorText()));
        TIdaError e;
        std::shared_ptr<TVidFile> file = TIdaFile::Open<TVidFile>(Session, Database, Table, QString(), VidFileFields(),
                                                                  VidFileIndices(), info, TestOptions(), e);
        if (!file)
            return failed(e);
        return file;
    } catch (const std::exception& e) {
        return failed(ExceptionToIdaError(e));
    }
}

// ---------------------------------------------------------------- record memory

void TVidFile::RecToRecord(const tVidFileRec& Rec, void* Record) const
{
    IidaDataSource& t = *FTable;
    t.SetValue(Record, vfID, QVariant::fromValue(Rec.ID));
    t.SetValue(Record, vfKind, int(Rec.Idt.Kind));
    t.SetValue(Record, vfLevel, int(Rec.Idt.Level));
    t.SetValue(Record, vfSpecif, Rec.Idt.Specif);
    t.SetValue(Record, vfNumber, Rec.Idt.Number);
    t.SetValue(Record, vfLap1, Rec.StreetLap.Crossing1);
    t.SetValue(Record, vfLap2, Rec.StreetLap.Crossing2);
    t.SetValue(Record, vfStreetLapName, Rec.StreetLapName);
    t.SetValue(Record, vfStreetNumber, Rec.StreetNumber);
    t.SetValue(Record, vfStreetName, Rec.StreetName);
    t.SetValue(Record, vfJunction1, Rec.RoadLap.Junction1);
    t.SetValue(Record, vfJunction2, Rec.RoadLap.Junction2);
    t.SetValue(Record, vfRoadLapName, Rec.RoadLapName);
    t.SetValue(Record, vfRoadNumber, Rec.RoadNumber);
    t.SetValue(Record, vfLayerType, int(Rec.LayerType));
    t.SetValue(Record, vfLapLength, Rec.LapLength);
    t.SetValue(Record, vfSavedVideo, int(Rec.SavedVideo));
    t.SetValue(Record, vfReferVideo, Rec.ReferVideo);
    t.SetValue(Record, vfVideoFile, StreamValue(Rec.VideoFile));
    t.SetValue(Record, vfVideoDirect, int(Rec.VideoDirect));
    t.SetValue(Record, vfLaneNumber, int(Rec.LaneNumber));
    t.SetValue(Record, vfProvideDate, Rec.ProvideDate);
    t.SetValue(Record, vfCalibration, StreamValue(Rec.Calibration));
    streetnet::WriteHistory(t, Record, vfCreationTime, Rec.History);
}

// Fills Rec anew from the record memory, so nothing of its former contents remains. The numbers
// have to be the stored ones: StoredProcedure shows captions for LayerType and VideoDirect, and a
// caption converted by toInt would give 0.
void TVidFile::RecordToRec(const void* Record, tVidFileRec& Rec) const
{
    IidaDataSource& t = *FTable;
    auto i = [&](int f) { return t.GetTrueValue(Record, f).toInt(); };
    auto u = [&](int f) { return t.GetTrueValue(Record, f).toUInt(); };
    auto s = [&](int f) { return t.GetTrueValue(Record, f).toString(); };
    // A column that holds no stream gives a null pointer, the counterpart of StreamValue on the
    // way in.
    auto stream = [&](int f) {
        const QVariant v = t.GetTrueValue(Record, f);
        return v.canConvert<IStreamPtr>() ? v.value<IStreamPtr>() : IStreamPtr();
    };
    Rec = tVidFileRec();
    Rec.ID = u(vfID);
    Rec.Idt = TGrfIdt::Make(uint8_t(u(vfKind)), uint16_t(u(vfLevel)), i(vfSpecif), i(vfNumber));
    Rec.StreetLap = TStreetLap{i(vfLap1), i(vfLap2)};
    Rec.StreetLapName = s(vfStreetLapName);
    Rec.StreetNumber = i(vfStreetNumber);
    Rec.StreetName = s(vfStreetName);
    Rec.RoadLap = MakeRoadLap(i(vfJunction1), i(vfJunction2));
    Rec.RoadLapName = s(vfRoadLapName);
    Rec.RoadNumber = s(vfRoadNumber);
    Rec.LayerType = TLayerType(u(vfLayerType));
    Rec.LapLength = t.GetTrueValue(Record, vfLapLength).toDouble();
    Rec.SavedVideo = tSavedVideo(u(vfSavedVideo));
    Rec.ReferVideo = s(vfReferVideo);
    Rec.VideoFile = stream(vfVideoFile);
    Rec.VideoDirect = tVideoDirect(u(vfVideoDirect));
    Rec.LaneNumber = uint8_t(u(vfLaneNumber));
    Rec.ProvideDate = t.GetTrueValue(Record, vfProvideDate).toDouble();
    Rec.Calibration = stream(vfCalibration);
    streetnet::ReadHistory(t, Record, vfCreationTime, Rec.History);
}

// ---------------------------------------------------------------- positioning

bool TVidFile::SeekKey(const QString& Index, const QVariantList& Key)
{
    if (!FTable)
        return false;
    FTable->SetActiveIndex(Index);
    return FTable->SeekF(Key, true);
}

// All five parts must match, the date included: a video of the same section, direction and lane
// taken at another date is not found.
bool TVidFile::SeekLap(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate)
{
    return SeekKey(IndexStreetLap, LapKey(tVidLap::Of(Lap), VideoDirect, LaneNumber, aDate));
}

bool TVidFile::SeekLap(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate)
{
    return SeekKey(IndexRoadLap, LapKey(tVidLap::Of(Lap), VideoDirect, LaneNumber, aDate));
}

// Reads the record under the cursor, so a seek or a step must have succeeded first and FTable must
// be open. A BlobFields list that is not empty decides alone which blobs are read and WithBlobs is
// then ignored. On failure aRec keeps its old contents.
bool TVidFile::FindInto(tVidFileRec& aRec, bool WithBlobs, const QStringList& BlobFields)
{
    TidaRecordBuffer record(FTable);
    const bool read = BlobFields.isEmpty() ? FTable->RecordRead(record.Data(), WithBlobs)
                                           : FTable->RecordReadBlobs(record.Data(), BlobFields);
    if (!read)
        return false;
    RecordToRec(record.Data(), aRec);
    return true;
}

// Reads the first record whose key is equal to or above Key, which may already belong to the next
// section. With sections (5, 7) and (5, 9) stored, a search for (5, 8) gives a record of (5, 9),
// so callers have to compare the section themselves. FTable must be open.
bool TVidFile::FirstNotBelow(const QString& Index, const QVariantList& Key, tVidFileRec& aRec)
{
    FTable->SetActiveIndex(Index);
    return FTable->SeekF(Key, false) && FindInto(aRec, false);
}

// ---------------------------------------------------------------- existence

bool TVidFile::RecordExist(const TGrfIdt& Idt)
{
    const auto work = Work();
    return SeekKey(IndexIdt, IdtKey(Idt));
}

// Leaves the cursor of the table it searched on the record, aTbl if given and FTable otherwise.
// RecordFind by ID reads from that position.
bool TVidFile::RecordExist(uint32_t Id, const IidaTablePtr& aTbl)
{
    const auto work = Work();
    const IidaTablePtr table = aTbl ? aTbl : FTable;
    if (!table)
        return false;
    table->SetActiveIndex(IndexID);
    return table->SeekF({QVariant::fromValue(Id)}, true);
}

bool TVidFile::RecordExist(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate)
{
    const auto work = Work();
    return SeekLap(Lap, VideoDirect, LaneNumber, aDate);
}

bool TVidFile::RecordExist(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate)
{
    const auto work = Work();
    return SeekLap(Lap, VideoDirect, LaneNumber, aDate);
}

// ---------------------------------------------------------------- writes

bool TVidFile::AddRec(const tVidFileRec& aRec)
{
    tVidFileRec rec = aRec;
    // The table numbers a new video itself.
    rec.ID = 0;
    TidaRecordBuffer record(FTable);
    RecToRecord(rec, record.Data());
    // RecToRecord has put 0 into the column; it has to be null for the automatic numbering to fill
    // it. The new number is not passed back to the caller.
    FTable->RecordNullField(record.Data(), vfID);
    return FTable->RecordAdd(record.Data());
}

// Adds aRec if nothing was found, otherwise replaces the record under the cursor, so no step may
// come between the seek and this call. With blobs the old record is deleted and a new one added,
// which gives the video a new ID; without them it is changed in place and keeps its ID. FTable
// must be open, which each caller tests first.
bool TVidFile::WriteFound(bool Found, const tVidFileRec& aRec, bool WithBlobs)
{
    if (!Found)
        return AddRec(aRec);
    if (WithBlobs) {
        // The old video goes only together with the new one's arrival: a
        // refused add must not lose it.
        TWriteTransaction transaction(FTable);
        if (!transaction.Started())
            return false;
        // Leaving here skips Commit, and it is the uncommitted transaction that has to bring the
        // deleted record back when the add is refused.
        if (!FTable->RecordDelete() || !AddRec(aRec))
            return false;
        return transaction.Commit();
    }
    TidaRecordBuffer found(FTable);
    if (!FTable->RecordRead(found.Data(), false))
        return false;
    tVidFileRec rec = aRec;
    // The record may have been found by section or object, so the ID in aRec can be another one or
    // 0. The found record's own ID is put in, and the modify keeps the video's identity.
    rec.ID = FTable->GetTrueValue(found.Data(), vfID).toUInt();
    TidaRecordBuffer record(FTable);
    RecToRecord(rec, record.Data());
    return FTable->RecordModify(record.Data(), false);
}

// Id alone picks the record, the ID inside aRec has no effect. An unknown Id adds the video under
// a number the table assigns, not under Id.
bool TVidFile::RecordWrite(uint32_t Id, const tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    return WriteFound(FTable->SeekF({QVariant::fromValue(Id)}, true), aRec, WithBlobs);
}

// The key arguments pick the video to replace and aRec says what is stored. If aRec carries
// another section, lane or date, the found video moves there.
bool TVidFile::RecordWrite(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                           const tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    return WriteFound(SeekLap(Lap, VideoDirect, LaneNumber, aDate), aRec, WithBlobs);
}

bool TVidFile::RecordWrite(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                           const tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    return WriteFound(SeekLap(Lap, VideoDirect, LaneNumber, aDate), aRec, WithBlobs);
}

// Of all videos of the track object only the found one is replaced: the
// other videos of the section stay.
bool TVidFile::RecordWrite(const TGrfIdt& Idt, const tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    return WriteFound(SeekKey(IndexIdt, IdtKey(Idt)), aRec, WithBlobs);
}

// Changes the calibration of an existing video and nothing else; of aRec only the ID is used, and
// an unknown ID gives false instead of a new record. The record is fetched and modified with its
// blobs, so that the video file goes back unchanged with the new calibration.
bool TVidFile::CalibrationWrite(const tVidFileRec& aRec, const TCalibrationRecs& Cal)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    TidaRecordBuffer record(FTable);
    if (!FTable->RecordFindF({QVariant::fromValue(aRec.ID)}, record.Data(), true))
        return false;
    // No points means no calibration: the column is set to null, and IsCalibration then answers
    // false.
    if (Cal.isEmpty()) {
        FTable->SetValue(record.Data(), vfCalibration, QVariant());
    } else {
        IStreamPtr stream;
        // The record is not yet modified at this point, so points that cannot be converted leave
        // the stored calibration as it was.
        if (!CalibrationRecsToBlob(Cal, stream))
            return false;
        FTable->SetValue(record.Data(), vfCalibration, QVariant::fromValue(stream));
    }
    return FTable->RecordModify(record.Data(), true);
}

// ---------------------------------------------------------------- reads

bool TVidFile::RecordFind(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                          tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    return SeekLap(Lap, VideoDirect, LaneNumber, aDate) && FindInto(aRec, WithBlobs);
}

bool TVidFile::RecordFind(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                          tVidFileRec& aRec, const QStringList& BlobFields)
{
    const auto work = Work();
    return SeekLap(Lap, VideoDirect, LaneNumber, aDate) && FindInto(aRec, false, BlobFields);
}

bool TVidFile::RecordFind(const TRoadLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate,
                          tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    return SeekLap(Lap, VideoDirect, LaneNumber, aDate) && FindInto(aRec, WithBlobs);
}

bool TVidFile::RecordFind(const TGrfIdt& Idt, tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    return SeekKey(IndexIdt, IdtKey(Idt)) && FindInto(aRec, WithBlobs);
}

bool TVidFile::RecordFind(uint32_t Id, tVidFileRec& aRec, const QStringList& BlobFields, const IidaTablePtr& aTbl)
{
    const auto work = Work();
    const IidaTablePtr table = aTbl ? aTbl : FTable;
    // RecordExist does the seek and leaves the cursor on the record for the read below. It takes
    // its own Work() while this one is held, so the guard has to allow nesting.
    if (!table || !RecordExist(Id, table))
        return false;
    TidaRecordBuffer record(table);
    if (!table->RecordReadBlobs(record.Data(), BlobFields))
        return false;
    RecordToRec(record.Data(), aRec);
    return true;
}

bool TVidFile::RecordFind(uint32_t Id, tVidFileRec& aRec, bool WithBlobs)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    return FTable->SeekF({QVariant::fromValue(Id)}, true) && FindInto(aRec, WithBlobs);
}

// Reads wherever the cursor stands, without a seek. It is the reading step of a walk in which
// First and Next place the cursor.
bool TVidFile::RecordRead(tVidFileRec& aRec, bool WithBlob)
{
    const auto work = Work();
    return FTable && FindInto(aRec, WithBlob);
}

bool TVidFile::RecordReadBlobs(tVidFileRec& aRec, const QStringList& Blobs)
{
    const auto work = Work();
    return FTable && FindInto(aRec, false, Blobs);
}

void TVidFile::RecordNull(tVidFileRec& aRec)
{
    aRec = tVidFileRec();
}

// Calls Read only with FTable open and the range applied, and tells the caller nothing when it
// does not. Callers therefore empty their result first, and an empty result covers both no records
// and no access.
void TVidFile::InRange(const QString& Index, const QVariantList& Low, const QVariantList& High,
                       const std::function<void()>& Read)
{
    if (Index.isEmpty())
        return;
    const auto work = WorkInRange();
    if (!FTable)
        return;
    FTable->SetActiveIndex(Index);
    if (FTable->RangeApplyF(Low, High))
        Read();
}

void TVidFile::ReadRange(const QString& Index, const QVariantList& Low, const QVariantList& High,
                         const QString& Filter, const std::function<void(int Count)>& Read)
{
    // The order counts: range, then filter, then the record count, so that Count holds only what
    // passes both. Read is not called for zero records or for a filter that is refused. The filter
    // has a name of its own, and its removal leaves the one set by FilterApply in place.
    InRange(Index, Low, High, [&] {
        const QString filterName = QStringLiteral("TVidFile.RecordsRead");
        const bool filtered = !Filter.isEmpty();
        if (filtered && !FTable->FilterApply(filterName, Filter))
            return;
        if (const int count = FTable->GetRecordCount(); count > 0)
            Read(count);
        if (filtered)
            FTable->FilterRemove(filterName);
    });
}

void TVidFile::RecordsRead(const tVidLap& Lap, TLayerType aLayer, const tVideoDirects& aDir, tVidFileRecs& aRecs,
                           const QString& aFilter, bool WithBlobs)
{
    aRecs.clear();
    // A direction of its own limits the range to it; otherwise every
    // direction, lane and date of the section.
    QVariantList low{Lap.Node1, Lap.Node2};
    // One direction makes a key of three parts, such as (5, 7, vdBack); none or both leave (5, 7),
    // which covers the whole section. The same partial key serves as lower and upper bound.
    if (aDir.Count() == 1)
        low << int(aDir.Contains(vdBack) ? vdBack : vdForward);
    // The result is all or nothing: records gather in a local list and reach aRecs only if as many
    // were read as counted. Without blobs both streams are also dropped, so no caller takes them
    // for loaded data.
    ReadRange(LapIndex(aLayer), low, low, aFilter, [&](int count) {
        if (!WithBlobs) {
            tVidFileRecs recs;
            if (ReadCountedRecords(count, [&](const void* Rec) {
                    tVidFileRec r;
                    RecordToRec(Rec, r);
                    r.VideoFile.reset();
                    r.Calibration.reset();
                    recs << r;
                }) && recs.size() == count)
                aRecs = recs;
        } else {
            // The calibration travels with each video; its bytes do not.
            tVidFileRecs recs;
            // Next is called between records only, for a count of 3 twice. A step after the last
            // record would fail, clear ok and throw away a complete list.
            bool ok = FTable->First();
            for (int i = 0; ok && i < count; ++i) {
                tVidFileRec r;
                ok = FindInto(r, false, {VidBlobCalibration});
                if (ok)
                    recs << r;
                if (ok && i + 1 < count)
                    ok = FTable->Next();
            }
            if (ok && recs.size() == count)
                aRecs = recs;
        }
    });
}

void TVidFile::RecordsRead(const TGrfIdt& Idt, tVidFileRecs& aRecs, const QString& aFilter, bool WithBlobs)
{
    aRecs.clear();
    ReadRange(IndexIdt, IdtKey(Idt), IdtKey(Idt), aFilter, [&](int count) {
        tVidFileRecs recs;
        const size_t size = size_t(FTable->GetRecordSize());
        // One zeroed block holds all the records side by side: with 3 records of 500 bytes it has
        // 1500 bytes and the third starts at 1000. The zeros give RecordNull defined memory even
        // where a failed read has filled nothing.
        std::vector<char> buffer(size * size_t(count), 0);
        FTable->First();
        const bool ok = FTable->RecordsReadAll(buffer.data(), count, WithBlobs, rdForward);
        for (int i = 0; i < count; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            if (ok) {
                tVidFileRec r;
                RecordToRec(rec, r);
                recs << r;
            }
            // Every record is emptied, also after a failed read, because the vector frees only its
            // bytes and knows nothing of what the fields refer to.
            FTable->RecordNull(rec);
        }
        if (ok)
            aRecs = recs;
    });
}

// The filter stays on the table after the call, so that First and Next walk only the videos that
// pass it.
bool TVidFile::FilterApply(const QString& Definition)
{
    const auto work = Work();
    return FTable && FTable->FilterApply(QStringLiteral("TVidFile.FilterApply"), Definition);
}

bool TVidFile::First()
{
    const auto work = Work();
    return FTable && FTable->First();
}

bool TVidFile::Next()
{
    const auto work = Work();
    return FTable && FTable->Next();
}

// ---------------------------------------------------------------- deletes

bool TVidFile::RecordDelete(const TGrfIdt& Idt)
{
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexIdt);
    // Clear must not be reached without the range, or it would empty the whole table.
    if (!FTable->RangeApplyF(IdtKey(Idt), IdtKey(Idt)))
        return false;
    // The table's clear keeps to the range.
    return FTable->Clear();
}

bool TVidFile::RecordDelete(uint32_t Id)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexID);
    return FTable->SeekF({QVariant::fromValue(Id)}, true) && FTable->RecordDelete();
}

bool TVidFile::RecordDelete(const TStreetLap& Lap, tVideoDirect VideoDirect, uint8_t LaneNumber, double aDate)
{
    const auto work = Work();
    return SeekLap(Lap, VideoDirect, LaneNumber, aDate) && FTable->RecordDelete();
}

// ---------------------------------------------------------------- sections

void TVidFile::GetLapDir(const tVidLap& Lap, TLayerType aLayer, tVideoDirects& aDir)
{
    aDir.Clear();
    InRange(LapIndex(aLayer), {Lap.Node1, Lap.Node2}, {Lap.Node1, Lap.Node2}, [&] {
        TidaRecordBuffer record(FTable);
        // Every video of the section is visited, but repeated directions fall together in the set.
        // If a read fails, the directions found so far remain.
        for (bool more = FTable->First(); more; more = FTable->Next()) {
            if (!FTable->RecordRead(record.Data(), false))
                break;
            aDir.Include(tVideoDirect(FTable->GetTrueValue(record.Data(), vfVideoDirect).toUInt()));
            FTable->RecordNull(record.Data());
        }
    });
}

TGrfIdt TVidFile::GetLapIdt(const tVidLap& Lap, TLayerType aLayer)
{
    const QString index = LapIndex(aLayer);
    if (index.isEmpty())
        return TGrfIdt();
    const auto work = Work();
    tVidFileRec rec;
    // The zeros for direction, lane and date make the lowest key of the section, so the seek meets
    // its first video in index order. An empty section leads to a record of a later one, which the
    // comparison below turns into an empty identifier.
    if (!FTable || !FirstNotBelow(index, {Lap.Node1, Lap.Node2, 0, 0, 0.0}, rec))
        return TGrfIdt();
    return SameLap(rec, Lap, aLayer) ? rec.Idt : TGrfIdt();
}

bool TVidFile::ExistLap(const tVidLap& Lap, TLayerType aLayer, tVideoDirect aDir)
{
    const QString index = LapIndex(aLayer);
    if (index.isEmpty())
        return false;
    const auto work = Work();
    tVidFileRec rec;
    // The seek starts at the lowest lane and date of aDir. If the section has videos only in a
    // higher direction, it lands on one of those, so the direction must be compared as well as the
    // section.
    return FTable && FirstNotBelow(index, {Lap.Node1, Lap.Node2, int(aDir), 0, 0.0}, rec) &&
           rec.VideoDirect == aDir && SameLap(rec, Lap, aLayer);
}

bool TVidFile::ExistLap(const tVidLap& Lap, TLayerType aLayer)
{
    const QString index = LapIndex(aLayer);
    if (index.isEmpty())
        return false;
    const auto work = Work();
    tVidFileRec rec;
    return FTable && FirstNotBelow(index, {Lap.Node1, Lap.Node2}, rec) && SameLap(rec, Lap, aLayer);
}

// ---------------------------------------------------------------- display values

bool TVidFile::IsCalibration(const void* Rec)
{
    // The second handle is opened on the first question and then kept. The seek moves its cursor
    // and not that of FTable, whose record is just being shown. A failed attempt is not repeated
    // for each further record; until Close the answer is then false.
    if (!FTmpTable && !FTmpTableTried) {
        FTmpTableTried = true;
        try {
            const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
            const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
            const IidaDatabasePtr db = session ? session->DatabaseOpen(FDatabaseName) : nullptr;
            if (db)
                FTmpTable = db->TableOpen(FTableName, FPassword, FFields, FIndices, FTableInfo,
                                          IdaTableChecks({ooTestApp}), TidaStoredProcedure(),
                                          TidaBeforeRestructureProcedure());
        } catch (const std::exception&) {
            FTmpTable.reset();
        }
    }
    if (!FTmpTable)
        return false;
    const QVariant id = FTable ? FTable->GetTrueValue(Rec, vfID) : QVariant();
    FTmpTable->SetActiveIndex(IndexID);
    if (!FTmpTable->SeekF({id}, true))
        return false;
    TidaRecordBuffer record(FTmpTable);
    // Only the calibration blob is asked for, so showing a list does not load the video files.
    if (!FTmpTable->RecordReadBlobs(record.Data(), {VidBlobCalibration}))
        return false;
    const QVariant calibration = FTmpTable->GetTrueValue(record.Data(), vfCalibration);
    return calibration.canConvert<IStreamPtr>() && calibration.value<IStreamPtr>() != nullptr;
}

// Value arrives with the stored value and leaves with the one to show. Names are compared in lower
// case, and a column not listed here passes unchanged.
void TVidFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)FieldIndex;
    const QString name = FieldName.toLower();
    if (name == QLatin1StringView("layertype")) {
        const int kind = Value.toInt();
        // A number outside the table of captions stays as it is, which also keeps the array index
        // in bounds.
        if (kind >= 0 && kind < LayerTypeCount)
            Value = LayerTypeCaptions[size_t(kind)];
    } else if (name == QLatin1StringView("videodirect")) {
        const int dir = Value.toInt();
        // A missing value also converts to 0, so the forward caption is given only to a value that
        // is really there.
        if (Value.isValid() && dir == vdForward)
            Value = QStringLiteral("ve směru úseku");
        else if (dir == vdBack)
            Value = QStringLiteral("proti směru úseku");
    } else if (name == QLatin1StringView("creationuser") || name == QLatin1StringView("updateuser")) {
        streetnet::CommonValue(name, Value);
    } else if (name == QLatin1StringView("laplength")) {
        // A half goes to the even digit: 0.125 is shown as 0.12 and 0.375 as 0.38. A missing
        // length stays missing and does not turn into 0.
        if (Value.isValid())
            Value = RoundDecimalsHalfEven(Value.toDouble(), 2);
    } else if (name == QLatin1StringView("iscalibration")) {
        Value = IsCalibration(Rec);
    }
}
