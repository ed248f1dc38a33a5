/*
 * Keeps calibration points, pairs of distance and video time, as blobs, as records of a point
 * table and as whole numbers in a frame table. Both tables open through one template, which takes
 * the session from the map's manager and reports failures as an error value. One byte layout, two
 * little-endian doubles, serves the blobs and also the table stream that holds the section's
 * length and the video's duration. Frame records are derived from the points by the frame rate,
 * with repeated frames moved apart before they replace the table's contents. The frame table's own
 * session is added on first demand, before the table is opened.
 */
#include "kernel/layers/video/VidCalibration.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Rounding.h"
#include "kernel/base/services/Asc.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaNxDriver.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "platform/engine/Engine.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <cstring>
#include <vector>

using streetnet::Field;

namespace {

// One point's stored size: two doubles.
constexpr int64_t PointSize = 16;

// The bits are copied through an integer so that the stored order is little-endian on every host;
// Bytes needs room for 8 bytes and no alignment.
void PutDouble(double Value, unsigned char* Bytes)
{
    quint64 bits;
    std::memcpy(&bits, &Value, sizeof bits);
    qToLittleEndian(bits, Bytes);
}

// Distance comes first, at byte 0, and Time at byte 8. Blobs already stored depend on this order,
// as does the stream of RecordsAdd.
QByteArray PointBytes(const TCalibrationRec& Rec)
{
    unsigned char bytes[PointSize];
    PutDouble(Rec.Distance, bytes);
    PutDouble(Rec.Time, bytes + 8);
    return QByteArray(reinterpret_cast<const char*>(bytes), PointSize);
}

// Compares bits, not values: 0.0 and -0.0 count as different, while a NaN equals a NaN of the same
// bits. No tolerance is applied, so distances that differ in the last bit are two points.
bool SamePoint(const TCalibrationRec& A, const TCalibrationRec& B)
{
    return std::memcmp(&A.Distance, &B.Distance, sizeof(double)) == 0 &&
           std::memcmp(&A.Time, &B.Time, sizeof(double)) == 0;
}

// Without a map or its service the owner is 0 and the name empty, so a table can still be
// described.
std::pair<uint32_t, QString> AppOwner()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return {asc ? asc->GetAppOwner() : 0, asc ? asc->GetAppName() : QString()};
}

// The table of T opened in the named session with Options; null with Error.
template <class T>
std::shared_ptr<T> OpenIn(const QString& SessionName, const QString& Database, const QString& Table,
                          const TidaFields& Fields, const TidaIndices& Indices, TidaTableOpenOptions Options,
                          TIdaError& Error)
{
    // Set before the first check, because a failed interface check returns at once and the caller
    // would otherwise see no reason.
    Error = TIdaError(idaNotImplemented);
    // Must precede the use of Map below, which is dereferenced without a test of its own.
    if (!CheckMapInterfaces(QStringLiteral("TCalibrationFile.Open"), cmiIda))
        return nullptr;
    // Exceptions thrown while the session or the table is opened end here: the caller gets null
    // and the translated error.
    try {
        const IidaSessionPtr session = Map->GetIda()->SessionOpen(SessionName);
        if (!session) {
            Error = TIdaError(idaSessNotFound);
            return nullptr;
        }
        const auto [owner, app] = AppOwner();
        return TIdaFile::Open<T>(session, Database, Table, QString(), Fields, Indices, T::TableInfo(owner, app),
                                 Options, Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// The store's engine serving the older format in a store file of its own,
// so that its tables never meet the engine's own tables of the same folder.
class TCalibrationFF1Session : public TidaNexusSession
{
public:
    // The base constructor builds the session first; the type and the store's file name are then
    // replaced before anyone can open a table through it. The engine session may be null, in which
    // case just the type is set.
    TCalibrationFF1Session(IidaManager* Mgr, const QString& Name, TidaConnectionType ConnectionType,
                           const QString& Host, uint16_t Port, const QString& User, const QString& Password,
                           const QString& TablePassword, const QString& Params)
        : TidaNexusSession(Mgr, Name, ConnectionType, Host, Port, User, Password, TablePassword, Params)
    {
        FType = stFF1;
        if (GetEngineSession())
            GetEngineSession()->SetStoreFileName(CalibrationFF1StoreFileName);
    }
};

} // namespace

// A cheap test made before opening: false means that the folder surely has no store file, true
// merely that a table is possible. Every doubtful case therefore answers true.
bool CalibrationStoreMayHold(const QString& Folder)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const auto nexus = std::dynamic_pointer_cast<TidaNexusSession>(ida ? ida->SessionOpen(CalibrationLocalSession)
                                                                       : nullptr);
    const std::shared_ptr<TEngineSession> engine = nexus ? nexus->GetEngineSession() : nullptr;
    // A server's schemas and the session's own names are the session's to
    // answer; a folder on the disk holds its store file or no table.
    QString aliasPath;
    // The file test makes sense just for an absolute folder on a local engine. No engine, a
    // server, a relative path or a name that the session resolves itself leaves the question open.
    if (!engine || engine->Server() || !QDir::isAbsolutePath(Folder) || engine->OwnAliasPath(Folder, aliasPath))
        return true;
    return QFileInfo::exists(QDir(Folder).filePath(engine->StoreFileName()));
}

// ---------------------------------------------------------------- arrays

void CalibrationRecsFromBlob(const IStreamPtr& Stream, TCalibrationRecs& Recs)
{
    Recs.clear();
    if (!Stream)
        return;
    // Seeking to the end yields the size; the stream must then be rewound, since the points are
    // read from the current position.
    const int64_t size = Stream->Seek(0, IStream::STREAM_SEEK_END);
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    if (size < PointSize)
        return;
    // The division drops an incomplete tail: 40 bytes give 2 points and the last 8 bytes are
    // ignored. Fewer than 16 bytes have already left Recs empty.
    CalibrationRecsRead(*Stream, size / PointSize, Recs);
}

// An empty array succeeds with a null stream, which CalibrationRecsFromBlob reads back as an empty
// array. Callers must therefore judge success by the result, not by the stream.
bool CalibrationRecsToBlob(const TCalibrationRecs& Recs, IStreamPtr& Stream)
{
    Stream.reset();
    if (Recs.isEmpty())
        return true;
    QByteArray bytes;
    bytes.reserve(qsizetype(Recs.size() * PointSize));
    for (const TCalibrationRec& r : Recs)
        bytes += PointBytes(r);
    auto stream = std::make_shared<TMemoryIStream>();
    const int64_t written = stream->Write(bytes.constData(), bytes.size());
    // Writing leaves the position at the end; the rewind lets the receiver read from the first
    // point.
    stream->Seek(0, IStream::STREAM_SEEK_SET);
    Stream = stream;
    // A short write returns false although Stream is already set.
    return written == bytes.size();
}

// Keeps the first of equal points and the order of the rest: A, B, A becomes A, B. Each point is
// compared with all those kept so far, so the time grows with the square of the count.
void CalibrationRecsUnique(TCalibrationRecs& Recs)
{
    TCalibrationRecs unique;
    for (const TCalibrationRec& r : Recs)
        if (std::none_of(unique.cbegin(), unique.cend(), [&](const TCalibrationRec& u) { return SamePoint(u, r); }))
            unique << r;
    Recs = unique;
}

// Order matters: the same points in another sequence are not equal.
bool CalibrationRecsEqual(const TCalibrationRecs& A, const TCalibrationRecs& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i)
        if (!SamePoint(A[i], B[i]))
            return false;
    return true;
}

// ---------------------------------------------------------------- the tables of points

void TCalibrationPoint::Fill(TidaRecordBuffer& Record, const TCalibrationRec& Rec)
{
    Record.Set(QStringLiteral("Distance"), Rec.Distance);
    Record.Set(QStringLiteral("Time"), Rec.Time);
}

// Both values form the key, in the order of the index "Distance;Time"; two points at one distance
// with different times have different keys.
QVariantList TCalibrationPoint::Key(const TCalibrationRec& Rec)
{
    return {Rec.Distance, Rec.Time};
}

// The numbers 0 and 1 are positions in CalibrationFileFields, so reordering the fields there
// requires the same change here.
TCalibrationRec TCalibrationPoint::Read(IidaTable& Table, const void* Rec)
{
    return TCalibrationRec{Table.GetTrueValue(Rec, 0).toDouble(), Table.GetTrueValue(Rec, 1).toDouble()};
}

// The whole key of the table is the frame.
void TCalibrationFramePoint::Fill(TidaRecordBuffer& Record, const TCalibrationRecFFD& Rec)
{
    Record.Set(QStringLiteral("FRAME"), Rec.Frame);
    Record.Set(QStringLiteral("VZDALENOST"), Rec.Vzdalenost);
}

QVariantList TCalibrationFramePoint::Key(const TCalibrationRecFFD& Rec)
{
    return {Rec.Frame};
}

// Positions again, this time those of CalibrationFileFFDFields: the frame, then the distance.
TCalibrationRecFFD TCalibrationFramePoint::Read(IidaTable& Table, const void* Rec)
{
    return TCalibrationRecFFD{Table.GetTrueValue(Rec, 0).toInt(), Table.GetTrueValue(Rec, 1).toInt()};
}

// ---------------------------------------------------------------- the calibration table

const TidaFields& CalibrationFileFields()
{
    // Built on the first call and shared afterwards; the reference stays valid until the program
    // ends.
    static const TidaFields fields = MakeIdaFields({
        Field("Distance", "", idaDouble, 0, fmData, "Vzdálenost"),
        Field("Time", "", idaDouble, 0, fmData, "Čas"),
    });
    return fields;
}

const TidaIndices& CalibrationFileIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("CalibrationPoint"), QStringLiteral("Distance;Time"),
                        QStringLiteral("Kalibrační bod"), true, true, false, false),
    });
    return indices;
}

TidaTableInfo TCalibrationFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftUndetermined, TVersion::Make(1, 0), 16, Owner, AppName);
}

ICalibrationFilePtr TCalibrationFile::Open(const QString& aSession, const QString& aDatabaseName,
                                           const QString& aTableName, bool RO, TIdaError& aError)
{
    // Creation and restructuring are requested even for a read-only opening, which just adds its
    // own option.
    TidaTableOpenOptions options = IdaTableChecks({ooCanCreate, ooCanRestructure});
    if (RO)
        options.Include(ooReadOnly);
    return OpenIn<TCalibrationFile>(aSession, aDatabaseName, aTableName, CalibrationFileFields(),
                                    CalibrationFileIndices(), options, aError);
}

// The points go in first, and the stream with length and duration is written just when all of them
// were accepted. A false result can thus come from either step.
bool TCalibrationFile::RecordsAdd(const TCalibrationRecs& aRecs, double DistanceLap, double VideoTime)
{
    // Held to the end of the method, so that it covers both the records and the stream.
    const auto work = Work();
    if (!FTable || !AddAll(aRecs))
        return false;
    // The section's length and the video's duration, laid out as one point.
    QByteArray data = PointBytes(TCalibrationRec{DistanceLap, VideoTime});
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return FTable->TableStreamWrite(CalibrationVideoParam, buffer);
}

bool TCalibrationFile::ReadVideoParam(double& DistanceLap, double& VideoTime)
{
    const auto work = Work();
    if (!FTable)
        return false;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A stream shorter than one point is refused; anything beyond the first 16 bytes is not read.
    if (!FTable->TableStreamRead(CalibrationVideoParam, buffer) || data.size() < PointSize)
        return false;
    // The stream's two doubles are laid out as one point.
    TMemoryIStream stream(data);
    TCalibrationRecs param;
    if (!CalibrationRecsRead(stream, 1, param))
        return false;
    // Assigned after every check has passed, so on failure the caller's values stay as they were.
    DistanceLap = param.first().Distance;
    VideoTime = param.first().Time;
    return true;
}

// ---------------------------------------------------------------- the frame table

const TidaFields& CalibrationFileFFDFields()
{
    static const TidaFields fields = MakeIdaFields({
        Field("FRAME", "", idaInt32, 0, fmData, ""),
        Field("VZDALENOST", "", idaInt32, 0, fmData, ""),
    });
    return fields;
}

const TidaIndices& CalibrationFileFFDIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(QStringLiteral("FRAME"), QStringLiteral("FRAME"), QStringLiteral("Frame"), true, true, false,
                        false),
    });
    return indices;
}

TidaTableInfo TCalibrationFileFFD::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftUndetermined, TVersion::Make(1, 0), 8, Owner, AppName);
}

// Safe to repeat: an existing session is kept as it is. A failed addition returns false, with the
// reason left in the manager's last error.
bool EnsureCalibrationFFSession(IidaManager& Ida)
{
    if (Ida.SessionExists(CalibrationFFSession))
        return true;
    // The class is registered before SessionAdd, which is given a configuration of this type; a
    // class registered earlier for the type is left in place.
    if (!TidaSession::RegisteredClass(stFF1))
        TidaSession::Register<TCalibrationFF1Session>(stFF1);
    TidaSessionConfig cfg;
    cfg.Name = CalibrationFFSession;
    cfg.DBType = stFF1;
    cfg.ConnType = ctLocalServer;
    // The driver the session's record names; the engine serves it here.
    cfg.DriverDll = QStringLiteral("ida_ff3_single.dll");
    cfg.AutoStart = true;
    return Ida.SessionAdd(cfg);
}

ICalibrationFileFFDPtr TCalibrationFileFFD::Open(const QString& aSession, const QString& aDatabaseName,
                                                 const QString& aTableName, TIdaError& aError)
{
    // Just the built-in session, its name compared without regard to case, is added on demand; any
    // other must be obtainable by name. Without a map this step is skipped and OpenIn reports the
    // failure.
    if (Map && Map->GetIda() && aSession.compare(CalibrationFFSession, Qt::CaseInsensitive) == 0 &&
        !EnsureCalibrationFFSession(*Map->GetIda())) {
        aError = Map->GetIda()->GetLastError();
        return nullptr;
    }
    return OpenIn<TCalibrationFileFFD>(aSession, aDatabaseName, aTableName, CalibrationFileFFDFields(),
                                       CalibrationFileFFDIndices(),
                                       IdaTableChecks({ooCanCreate, ooCanRestructure, ooTestApp}), aError);
}

// Frame is the rate times the time, and the distance loses its fraction too. At 25 frames per
// second, times 0.40 and 0.41 give 10 and 10.25, both frame 10, although the frame alone is the
// table's key.
TCalibrationRecFFDs CalibrationRecsToFFD(const TCalibrationRecs& Recs, double FrameRate)
{
    TCalibrationRecFFDs out;
    out.reserve(Recs.size());
    for (const TCalibrationRec& r : Recs)
        out << TCalibrationRecFFD{int32_t(RoundDecimalsHalfEven(FrameRate * r.Time, 0)),
                                  int32_t(RoundDecimalsHalfEven(r.Distance, 0))};
    // Each frame pushes later equal ones up by one, and the pushed values are compared again in
    // the following rounds. Frames 10, 10, 10 become 10, 11, 11 and then 10, 11, 12; the distances
    // stay with their points.
    for (qsizetype j = 0; j < out.size(); ++j)
        for (qsizetype k = j + 1; k < out.size(); ++k)
            if (out[k].Frame == out[j].Frame)
                ++out[k].Frame;
    return out;
}

// The conversion works on a copy, so Recs keeps its exact times and distances.
bool CalibrationWriteFFD(ICalibrationFileFFD& File, const TCalibrationRecs& Recs, double FrameRate)
{
    return File.RecordsReplace(CalibrationRecsToFFD(Recs, FrameRate));
}
