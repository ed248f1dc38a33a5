/*
 * Stores, finds and deletes one table row per street section and converts it to and from
 * tStnContourLineRec, height profile included. The table is opened through one shared access
 * object. Each operation on a row then takes Work(), tests FTable, makes the Lap index active
 * where a row must be found, and passes whole rows through a TidaRecordBuffer. The profile travels
 * in the record as a stream; SetProfile and GetProfile convert between that stream and a list of
 * points without touching the table, so a writer must put the stream into the record first.
 */
#include "kernel/layers/streets/StnContourLineFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/StreamValues.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <stdexcept>

using namespace streetnet;

namespace {

// The table's columns in the order of its definition.
enum TStnContourLineField : int {
    // The values are passed as field indexes to SetValue and GetTrueValue, so a column added or
    // moved in StnContourLineFields must be added or moved here too.
    sfCrossing1, sfCrossing2, sfStreetNumber, sfMinAltitude, sfMaxAltitude, sfMaxGradient, sfMaxDownGradient,
    sfSlope, sfSlope15, sfLength3D, sfProfile
};

const QString IndexLap = QStringLiteral("Lap");

// Header of the blob: the format (2 bytes) and the point count (4 bytes);
// each point is Y, X (8 bytes each), Shift and Altitude (2 bytes each).
constexpr int ProfileHeaderSize = 6;
constexpr int ProfilePointSize = 20;

// Handed to the profile's reader and writer as their failure callback. When a blob is decoded, the
// length checks made before the reads keep a short one from getting this far: it gives an empty
// profile instead of an exception.
[[noreturn]] void ProfileShort() { throw std::runtime_error("short profile blob"); }

// Every byte of the stream from its start; empty without one.
QByteArray StreamBytes(const IStreamPtr& Stream)
{
    if (!Stream)
        return {};
    if (TMemoryIStream* m = Stream->AsMemory())
        return m->Data();
    // Another kind of stream may have been read already, so it is rewound; otherwise only the
    // bytes after its current position would be collected. The loop stops at a zero or negative
    // result, so a read that fails midway yields the bytes gathered up to then.
    QByteArray bytes;
    Stream->Seek(0, IStream::STREAM_SEEK_SET);
    char block[4096];
    for (int64_t n; (n = Stream->Read(block, sizeof block)) > 0;)
        bytes.append(block, qsizetype(n));
    return bytes;
}

const TTableAccess<TStnContourLineFile>& Access()
{
    // Built at the first call and then shared by both Open overloads, so they work with the same
    // fields, indices and checks.
    static const TTableAccess<TStnContourLineFile> access{
        TStnContourLineFile::RegistryCaller(), StnContourLineFields(), StnContourLineIndices(),
        &TStnContourLineFile::TableInfo, IdaTableChecks({ooCanRestructure})};
    return access;
}

} // namespace

// ---------------------------------------------------------------- definition

const TidaFields& StnContourLineFields()
{
    // The plain columns take 12 + 4 + 2 + 4 + 1 + 8 = 31 bytes, which leaves 4 of
    // StnContourLineRecordSize (35) for the blob column. A change of columns has to be matched in
    // that constant.
    static const TidaFields fields = MakeIdaFields({
        Field("Crossing1", "", idaInt32, 0, fmData, "Uzel I"),
        Field("Crossing2", "", idaInt32, 0, fmData, "Uzel II"),
        Field("StreetNumber", "", idaInt32, 0, fmData, "Ulice"),
        Field("MinAltitude", "", idaWord16, 0, fmData, "Min. nadmořská výška [m]"),
        Field("MaxAltitude", "", idaWord16, 0, fmData, "Max. nadmořská výška [m]"),
        Field("MaxGradient", "", idaByte, 0, fmData, "Max. stoupání ve směru úseku [°]"),
        Field("MaxDownGradient", "", idaByte, 0, fmData, "Max. klesání ve směru úseku [°]"),
        Field("Slope", "", idaSingle, 0, fmData, "Max. sklon [%]"),
        Field("Slope15", "", idaByte, 0, fmData, "Max. sklon přepočítávaný po 15 m [%]"),
        Field("Length3D", "", idaDouble, 0, fmData, "Délka úseku vypočítaná i s výškou [m]"),
        Field("Profile", "", idaBlob, 0, fmData, "Popis profilu"),
    });
    return fields;
}

const TidaIndices& StnContourLineIndices()
{
    // The searches pass Crossing1 and then Crossing2, in the order of this key. The pair is
    // directed: a section stored as 5, 9 is not found as 9, 5.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexLap, QStringLiteral("Crossing1;Crossing2"), QStringLiteral("Číslo úseku"), true, true,
                        false, false),
        TidaIndex::Make(QStringLiteral("Str"), QStringLiteral("StreetNumber"), QStringLiteral("Číslo ulice"), false,
                        false, false, false),
    });
    return indices;
}

TidaTableInfo TStnContourLineFile::TableInfo(uint32_t Owner, const QString& AppName)
{
    return TidaTableInfo::Make(ftStnContourLine, StnContourLineTableVersion, StnContourLineRecordSize, Owner,
                               AppName);
}

IStnContourLineFilePtr TStnContourLineFile::Open(const QString& DatabaseName, const QString& TableName,
                                                 TIdaError& Error)
{
    return OpenWithAsc(Access(), DatabaseName, TableName, Error);
}

IStnContourLineFilePtr TStnContourLineFile::Open(const QString& SessionName, const QString& DatabaseName,
                                                 TIdaError& Error, TidaTableOpenOptions Options,
                                                 const QString& AppName, uint32_t Owner, const QString& TableName)
{
    // The access object takes its arguments in another order than this overload: the table name
    // comes third, and the owner stands before the application name.
    return Access().Open(SessionName, DatabaseName, TableName, Owner, AppName, Options, Error);
}

// ---------------------------------------------------------------- profile blob

QByteArray StnContourLineProfileBytes(const tPointContourLine& Profile)
{
    // Two points give 6 + 2 * 20 = 46 bytes; an empty profile still gives the 6-byte header, with
    // count 0. The order of the writes is the stored format, and StnContourLineProfileFromBytes
    // must read in the same order.
    const IStreamPtr stream = NewMemoryIStream();
    TStreamWriter w(*stream, &ProfileShort);
    w.U16(StnContourLineProfileFormat);
    w.I32(int32_t(Profile.size()));
    for (const tPointContourLineRec& p : Profile) {
        w.F64(p.Point.Y);
        w.F64(p.Point.X);
        w.U16(p.Shift);
        w.U16(p.Altitude);
    }
    return stream->AsMemory()->Data();
}

tPointContourLine StnContourLineProfileFromBytes(const QByteArray& Bytes)
{
    tPointContourLine profile;
    if (Bytes.size() < ProfileHeaderSize)
        return profile;
    const IStreamPtr stream = NewMemoryIStream(Bytes);
    TStreamReader r(*stream, &ProfileShort);
    if (r.U16() != StnContourLineProfileFormat)
        return profile;
    // A 46-byte blob has 40 bytes left here: count 2 needs 40 and passes, count 3 needs 60 and
    // gives an empty profile. The product is taken in 64 bits because a large stored count times
    // 20 would overflow 32.
    const int32_t count = r.I32();
    // The count comes from stored data: it must fit the blob before anything
    // is read or allocated.
    if (count <= 0 || int64_t(count) * ProfilePointSize > r.Left())
        return profile;
    profile.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        tPointContourLineRec p;
        p.Point.Y = r.F64();
        p.Point.X = r.F64();
        p.Shift = r.U16();
        p.Altitude = r.U16();
        profile.append(p);
    }
    return profile;
}

IStreamPtr TStnContourLineFile::SetProfile(const tPointContourLine& Profile)
{
    return NewMemoryIStream(StnContourLineProfileBytes(Profile));
}

tPointContourLine TStnContourLineFile::GetProfile(const IStreamPtr& Stream)
{
    // A null stream becomes an empty byte array, which is shorter than the header and so decodes
    // to an empty profile.
    return StnContourLineProfileFromBytes(StreamBytes(Stream));
}

// ---------------------------------------------------------------- record memory

void TStnContourLineFile::RecToRecord(const tStnContourLineRec& Rec, void* Record) const
{
    // FTable is used unchecked here and in RecordToRec; the callers test it first.
    IidaDataSource& t = *FTable;
    t.SetValue(Record, sfCrossing1, Rec.StreetLap.Crossing1);
    t.SetValue(Record, sfCrossing2, Rec.StreetLap.Crossing2);
    t.SetValue(Record, sfStreetNumber, Rec.StreetNumber);
    t.SetValue(Record, sfMinAltitude, uint(Rec.MinAltitude));
    t.SetValue(Record, sfMaxAltitude, uint(Rec.MaxAltitude));
    t.SetValue(Record, sfMaxGradient, uint(Rec.MaxGradient));
    t.SetValue(Record, sfMaxDownGradient, uint(Rec.MaxDownGradien));
    t.SetValue(Record, sfSlope, Rec.Slope);
    t.SetValue(Record, sfSlope15, uint(Rec.Slope15));
    t.SetValue(Record, sfLength3D, Rec.Length3D);
    // Without a profile the blob column stays as the new buffer has it.
    if (Rec.Profile)
        t.SetValue(Record, sfProfile, QVariant::fromValue(Rec.Profile));
}

void TStnContourLineFile::RecordToRec(const void* Record, tStnContourLineRec& Rec) const
{
    IidaDataSource& t = *FTable;
    // The small unsigned columns are read as uint and narrowed to their record type by the caller
    // of this lambda.
    auto u = [&](int f) { return t.GetTrueValue(Record, f).toUInt(); };
    Rec.StreetLap.Crossing1 = t.GetTrueValue(Record, sfCrossing1).toInt();
    Rec.StreetLap.Crossing2 = t.GetTrueValue(Record, sfCrossing2).toInt();
    Rec.StreetNumber = t.GetTrueValue(Record, sfStreetNumber).toInt();
    Rec.MinAltitude = uint16_t(u(sfMinAltitude));
    Rec.MaxAltitude = uint16_t(u(sfMaxAltitude));
    Rec.MaxGradient = uint8_t(u(sfMaxGradient));
    Rec.MaxDownGradien = uint8_t(u(sfMaxDownGradient));
    Rec.Slope = t.GetTrueValue(Record, sfSlope).toFloat();
    Rec.Slope15 = uint8_t(u(sfSlope15));
    Rec.Length3D = t.GetTrueValue(Record, sfLength3D).toDouble();
    const IStreamPtr blob = t.GetTrueValue(Record, sfProfile).value<IStreamPtr>();
    // The record keeps its own copy: the buffer's blob goes with the buffer.
    Rec.Profile = blob ? NewMemoryIStream(StreamBytes(blob)) : nullptr;
}

// ---------------------------------------------------------------- operations

bool TStnContourLineFile::Find(const TStreetLap& Lap, void* Record, bool WithBlobs)
{
    // The two search values belong to the columns of this index, so it must be active before the
    // search. The caller already holds Work() and has tested FTable.
    FTable->SetActiveIndex(IndexLap);
    return FTable->RecordFindF({Lap.Crossing1, Lap.Crossing2}, Record, WithBlobs);
}

bool TStnContourLineFile::ReadRec(const TStreetLap& Lap, tStnContourLineRec& Rec, bool WithBlobs)
{
    // Cleared before anything can fail, so after a false result Rec holds the requested key and
    // default figures, never those of an earlier row.
    Rec = tStnContourLineRec();
    Rec.StreetLap = Lap;
    // Taken before FTable is tested and held until the function returns, so that the test and the
    // use of the table fall under the same guard.
    const auto work = Work();
    if (!FTable)
        return false;
    TidaRecordBuffer record(FTable);
    if (!Find(Lap, record.Data(), WithBlobs))
        return false;
    RecordToRec(record.Data(), Rec);
    return true;
}

bool TStnContourLineFile::ReadProfile(const TStreetLap& Lap, tPointContourLine& Profile)
{
    Profile.clear();
    tStnContourLineRec rec;
    // The blob must be asked for here, as the profile is decoded from it. True with an empty
    // Profile means that the row exists but has no readable profile; false means that no row was
    // read.
    if (!ReadRec(Lap, rec, true))
        return false;
    Profile = GetProfile(rec.Profile);
    return true;
}

bool TStnContourLineFile::ReadRec_Profile(const TStreetLap& Lap, tStnContourLineRec& Rec, tPointContourLine& Profile)
{
    Profile.clear();
    if (!ReadRec(Lap, Rec, true))
        return false;
    // Rec keeps its stream as well, so the caller gets the profile both encoded and as points.
    Profile = GetProfile(Rec.Profile);
    return true;
}

bool TStnContourLineFile::AddRec(const tStnContourLineRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // There is no search for the key beforehand: a duplicate is left for RecordAdd to refuse.
    TidaRecordBuffer record(FTable);
    RecToRecord(Rec, record.Data());
    return FTable->RecordAdd(record.Data());
}

bool TStnContourLineFile::WriteRec(const tStnContourLineRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexLap);
    TidaRecordBuffer record(FTable);
    RecToRecord(Rec, record.Data());
    // The seek decides between the two calls and makes the found row current for RecordModify, so
    // nothing that moves the table's position may come between them.
    if (FTable->SeekF({Rec.StreetLap.Crossing1, Rec.StreetLap.Crossing2}, true))
        return FTable->RecordModify(record.Data(), true);
    return FTable->RecordAdd(record.Data());
}

bool TStnContourLineFile::DeleteRec(const tStnContourLineRec& Rec)
{
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexLap);
    // RecordDelete takes no key and works on the current row, so a failed seek must return before
    // it. Only the key in Rec matters; its figures are not compared.
    if (!FTable->SeekF({Rec.StreetLap.Crossing1, Rec.StreetLap.Crossing2}, true))
        return false;
    return FTable->RecordDelete();
}

bool TStnContourLineFile::ExistLap(const TStreetLap& Lap)
{
    const auto work = Work();
    if (!FTable)
        return false;
    // The check changes the active index and seeks in the table, so a caller cannot count on its
    // earlier position afterwards.
    FTable->SetActiveIndex(IndexLap);
    return FTable->SeekF({Lap.Crossing1, Lap.Crossing2}, true);
}

bool TStnContourLineFile::ClearDb() { return Clear(); }

// Lets go of the profile stream only; the key and the figures stay as they were.
void TStnContourLineFile::RecordNull(tStnContourLineRec& Rec) { Rec.Profile.reset(); }

// ---------------------------------------------------------------- value hook

void TStnContourLineFile::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    (void)Rec, (void)FieldIndex;
    // Only the street number is replaced, whatever the case of the column's name; other columns
    // keep their value.
    if (FieldName.compare(QLatin1StringView("StreetNumber"), Qt::CaseInsensitive) != 0)
        return;
    // The map, its layers and the street layer may each be missing. Number 42 then becomes the
    // text "42" instead of the street's name, so Value ends as text either way.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
    if (stn)
        Value = stn->StreetName(Value.toInt(), QString());
    else
        Value = QString::number(Value.toInt());
}
