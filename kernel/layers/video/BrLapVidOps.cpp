/*
 * Keeps the records of road and street sections with video in step with the line objects that draw
 * those sections. A record is keyed by section, direction, lane and date, while a track object is
 * shared by the records of one section and carries the set of their directions. Add therefore
 * looks for an existing object before it makes one, and Edit and Delete change the table first and
 * then let TrackUpdate derive the directions from what is left there. CheckVidLaps runs the same
 * deletion in bulk, passing records through a temporary table so that the user sees them before
 * anything goes.
 */
#include "kernel/layers/video/BrLapVidOps.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Paths.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObject.h"
#include "kernel/objects/ObjLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Asks for the default session with GetSession and gives null when there is no map or no database
// manager, so callers test the result before they open a table.
IidaSessionPtr videoSession()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
}

// The video data of Rec by its storage from the file File: the bytes for a
// blob, a link for a linked blob; ReferVideo then keeps only the file name.
// False (nothing changed) when a blob cannot be read.
bool loadVideo(tVidFileRec& Rec, const QString& File)
{
    // The data must be taken from File before ReferVideo is shortened, because Add passes
    // Rec.ReferVideo itself as File and the assignment changes both.
    switch (Rec.SavedVideo) {
    case svBlob:
        Rec.VideoFile = ReadVideoBlob(File);
        if (!Rec.VideoFile)
            return false;
        Rec.ReferVideo = QFileInfo(File).fileName();
        return true;
    case svFileBlob:
        Rec.VideoFile = VideoLinkStream(File);
        Rec.ReferVideo = QFileInfo(File).fileName();
        return true;
    // A plain reference keeps its path as entered: nothing is loaded, and CheckVidLaps later
    // deletes the file by this very path.
    case svRefer:
        break;
    }
    return true;
}

// Picks the key by the record's kind; anything other than ltRdn is written under its street
// section, the same split that VidLapSign makes.
bool writeKeyed(IVidFile& Table, const tVidFileRec& Rec)
{
    if (Rec.LayerType == ltRdn)
        return Table.RecordWrite(Rec.RoadLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Rec, true);
    return Table.RecordWrite(Rec.StreetLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, Rec, true);
}

// Compares only the folder directly above File, after cleaning both paths. With the folder
// /tmp/app, /tmp/app/a.avi is inside but /tmp/app/x/a.avi is not. When the temporary folder cannot
// be had the answer is false, so Edit keeps the file.
bool inAppTempDir(const QString& File)
{
    QString temp;
    try {
        temp = GetAppTempDir();
    } catch (const std::exception&) {
        return false;
    }
    const QString folder = QDir::cleanPath(QFileInfo(File).absolutePath());
    return folder == QDir::cleanPath(temp);
}

} // namespace

IStreamPtr ReadVideoBlob(const QString& File, int64_t MaxSize)
{
    const QFileInfo info(File);
    // The size decides before a byte is read: a file the store cannot hold
    // whole is never loaded, let alone cut.
    if (File.isEmpty() || !info.isFile() || info.size() > MaxSize)
        return nullptr;
    QFile file(File);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = file.readAll();
    // A read shorter than the size measured above gives null, so a partly read file does not end
    // up stored as a whole video.
    if (data.size() != info.size())
        return nullptr;
    return std::make_shared<TMemoryIStream>(data);
}

QString VidLapSign(const tVidFileRec& Rec)
{
    if (Rec.LayerType == ltRdn)
        return QStringLiteral("RDN-%1 - %2").arg(Rec.RoadLap.Junction1).arg(Rec.RoadLap.Junction2);
    return QStringLiteral("STN-%1 - %2").arg(Rec.StreetLap.Crossing1).arg(Rec.StreetLap.Crossing2);
}

TVidLapOps::TVidLapOps(const QString& Database, const QString& Table) : FDatabase(Database), FTable(Table) {}

IVidFilePtr TVidLapOps::OpenTable(const QString& Caption) const
{
    // Starts as "session not found" because TVidFile::Open, which would set the reason, is not
    // called without a session; the message then still has a cause to show.
    TIdaError error(idaSessNotFound);
    IVidFilePtr table;
    if (const IidaSessionPtr session = videoSession())
        table = TVidFile::Open(session, FDatabase, FTable, QString(), error, false);
    if (!table)
        MessageOpenError(Caption, FDatabase, FTable, error);
    return table;
}

IVidObjFilePtr TVidLapOps::OpenTrack() const
{
    TIdaError error;
    IVidObjFilePtr track = TVidObjFile::Open(FDatabase, TrackName(), false, error);
    if (!track)
        MessageOpenError(VidMgrTrackCaption, FDatabase, TrackName(), error);
    return track;
}

std::shared_ptr<IGrfObject> TVidLapOps::NetworkObject(const tVidFileRec& Rec)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return nullptr;
    std::shared_ptr<IGrfObject> obj;
    if (Rec.LayerType == ltStn) {
        // A failed lookup gives null whatever it may have left in obj, so callers need to test
        // only the pointer.
        if (const auto stn = layers->GetStn())
            if (!stn->StreetLapObj(Rec.StreetLap, obj))
                obj.reset();
    } else if (Rec.LayerType == ltRdn) {
        if (const auto rdn = layers->GetRdn())
            obj = rdn->RoadlapObj(Rec.RoadLap);
    }
    return obj;
}

bool TVidLapOps::Add(tVidFileRec& Rec) const
{
    const IVidFilePtr table = OpenTable();
    if (!table)
        return false;
    // The video is loaded and the track file opened before anything is written, so a failure of
    // either ends here with both tables untouched.
    if (!loadVideo(Rec, Rec.ReferVideo)) {
        MessageError(QStringLiteral("Chyba zápisu záznamu !"));
        return false;
    }
    const IVidObjFilePtr track = OpenTrack();
    if (!track)
        return false;
    // A default identifier means that no record of this section has a track object yet. A kind
    // other than street or road also keeps the default, and then ends below because NetworkObject
    // has no line for it.
    TGrfIdt idt;
    if (Rec.LayerType == ltStn)
        idt = table->GetLapIdt(tVidLap::Of(Rec.StreetLap), ltStn);
    else if (Rec.LayerType == ltRdn)
        idt = table->GetLapIdt(tVidLap::Of(Rec.RoadLap), ltRdn);

    IGrfObjectPtr obj;
    const bool made = idt == TGrfIdt();
    if (made) {
        const IGrfObjectPtr network = NetworkObject(Rec);
        if (!network) {
            MessageError(QStringLiteral("K úseku nebyl nalezen gr.objekt !"));
            return false;
        }
        // A copy: the network's own object stays as the network has it.
        obj = NewMapObject<TObjVideoLine>();
        obj->Assign(*network);
        // Kind 2, level 1 and specification 0, in the order VidLapIdtOf reads them back; only the
        // number is then replaced by one that is free in the track file.
        idt = TGrfIdt::Make(2, 1, 0, 0);
        idt.Number = track->FreeIdtNumber(idt);
        obj->SetIdt(idt);
        if (Rec.LayerType == ltRdn)
            SetTrackSection(*obj, Rec.RoadLap);
        else
            SetTrackSection(*obj, Rec.StreetLap);
        SetTrackVideoDirects(*obj, tVideoDirects{Rec.VideoDirect});
    } else {
        obj = track->ObjectReadGrf(idt);
        if (!obj) {
            MessageError(QStringLiteral("Chyba zápisu gr.objektu !"));
            return false;
        }
        // The new direction joins those already on the object, because other records of the
        // section still need theirs.
        SetTrackVideoDirects(*obj, TrackVideoDirects(*obj) + Rec.VideoDirect);
    }
    // Set before the record is written, since TrackUpdate later finds the object by the Idt stored
    // in the record.
    Rec.Idt = idt;

    // The object and the record go in together: a refused record takes the
    // new object, or the direction added to an existing one, back with it.
    TWriteTransaction transaction(track->GetDataSource()->GetDatabase());
    if (!track->ObjectWrite(obj, true)) {
        MessageError(QStringLiteral("Chyba zápisu gr.objektu !"));
        return false;
    }
    // The length comes from the object just written; an object that is not a line leaves LapLength
    // as it came.
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(obj))
        Rec.LapLength = line->LineLength();
    // Without a started transaction the write alone decides; with one, success also needs the
    // commit.
    bool written = writeKeyed(*table, Rec);
    if (written && transaction.Started())
        written = transaction.Commit();
    if (!written) {
        if (!transaction.Started() && made) // no transaction to roll back: undo by hand
            track->ObjectDelete(idt);
        MessageError(QStringLiteral("Chyba zápisu záznamu úseku !"));
        return false;
    }
    // The record as stored (its number).
    tVidFileRec stored;
    // Rec.ID is taken over only when the record is found again by its key; otherwise it stays as
    // it was and the result is still true.
    if (Rec.LayerType == ltRdn
            ? table->RecordFind(Rec.RoadLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, stored, false)
            : table->RecordFind(Rec.StreetLap, Rec.VideoDirect, Rec.LaneNumber, Rec.ProvideDate, stored, false))
        Rec.ID = stored.ID;
    return true;
}

bool TVidLapOps::Edit(const tVidFileRec& Old, const tVidFileRec& Edited) const
{
    const IVidFilePtr table = OpenTable();
    if (!table)
        return false;
    // A reference has no data in the store, so it counts as unchanged even with a new path. A
    // stored blob holds just a name such as a.avi, so picking /video/a.avi differs from it and the
    // file is loaded again, while the untouched name matches and the stored data stay.
    const bool unchanged = Edited.SavedVideo == svRefer ||
                           (Edited.SavedVideo == Old.SavedVideo && AnsiSameText(Edited.ReferVideo, Old.ReferVideo));
    TWriteTransaction transaction(table->GetDataSource()->GetDatabase());
    bool written = false;
    if (unchanged) {
        written = table->RecordWrite(Old.ID, Edited, false);
        // The streams are compared by their bytes, since two stream objects may hold the same
        // calibration. An edited record without a calibration goes on with an empty list of
        // points.
        if (written && IStreamToBytes(Edited.Calibration) != IStreamToBytes(Old.Calibration)) {
            int kind = 0;
            TCalibrationRecs points;
            if (Edited.Calibration)
                CalibrationRecsFromStream(Edited.Calibration, kind, points);
            written = table->CalibrationWrite(Edited, points);
        }
    } else {
        tVidFileRec rec;
        // The stored record is read and only the fields the user can edit are laid over it, so its
        // section, Idt and length are written back as they were.
        if (table->RecordFind(Old.ID, rec, true)) {
            rec.SavedVideo = Edited.SavedVideo;
            rec.LaneNumber = Edited.LaneNumber;
            rec.VideoDirect = Edited.VideoDirect;
            rec.ProvideDate = Edited.ProvideDate;
            rec.History = Edited.History;
            rec.ReferVideo = QFileInfo(Edited.ReferVideo).fileName();
            // Takes the path from Edited, because rec.ReferVideo has just been cut to the bare
            // file name.
            if (loadVideo(rec, Edited.ReferVideo)) {
                written = table->RecordWrite(Old.ID, rec, true);
                // The file is removed only once its bytes are in the record; a linked blob goes on
                // needing its file, so it is left alone.
                if (written && rec.SavedVideo == svBlob && inAppTempDir(Edited.ReferVideo))
                    QFile::remove(Edited.ReferVideo);
            }
        }
    }
    if (!written) {
        MessageError(QStringLiteral("Chyba uložení záznamu !"));
        return false;
    }
    // Must follow the record write, because TrackUpdate reads the directions back from the table.
    // Old supplies the section and the Idt of the object.
    if (Edited.VideoDirect != Old.VideoDirect) {
        if (const IVidObjFilePtr track = OpenTrack())
            TrackUpdate(*table, *track, Old);
    }
    if (transaction.Started() && !transaction.Commit()) {
        MessageError(QStringLiteral("Chyba uložení záznamu !"));
        return false;
    }
    return true;
}

bool TVidLapOps::Delete(const tVidFileRec& Rec) const
{
    TIdaError error(idaSessNotFound);
    IVidFilePtr table;
    if (const IidaSessionPtr session = videoSession())
        table = TVidFile::Open(session, FDatabase, FTable, QString(), error, false);
    // One message serves both failures: a table that did not open reports the open error, an
    // opened one its own last error.
    if (!table || !table->RecordDelete(Rec.ID)) {
        MessageOpenError(VidMgrFileCaption, FDatabase, FTable, table ? table->GetLastError() : error);
        return false;
    }
    // Only after the record is gone, or its direction would still be counted as present.
    if (const IVidObjFilePtr track = OpenTrack())
        TrackUpdate(*table, *track, Rec);
    return true;
}

bool TVidLapOps::TrackUpdate(IVidFile& Table, IVidObjFile& Track, const tVidFileRec& Rec)
{
    tVideoDirects dirs;
    if (Rec.LayerType == ltStn)
        Table.GetLapDir(tVidLap::Of(Rec.StreetLap), ltStn, dirs);
    else if (Rec.LayerType == ltRdn)
        Table.GetLapDir(tVidLap::Of(Rec.RoadLap), ltRdn, dirs);
    else
        return true;
    // With two records in opposite directions, deleting the first leaves one direction and the
    // object is rewritten; deleting the second leaves none and the object goes too.
    if (dirs.IsEmpty()) {
        if (!Track.ObjectDelete(Rec.Idt)) {
            MessageError(QStringLiteral("Chyba mazání grafického záznamu !"));
            return false;
        }
        return true;
    }
    const IGrfObjectPtr obj = Track.ObjectReadGrf(Rec.Idt);
    if (!obj) {
        MessageError(QStringLiteral("Grafický objekt úseku nenalezen !"));
        return false;
    }
    // Replaces the whole set, unlike Add, which extends it; that is how a direction no record has
    // any more disappears.
    SetTrackVideoDirects(*obj, dirs);
    if (!Track.ObjectReplace(obj, true)) {
        MessageError(QStringLiteral("Chyba aktualizace grafického záznamu !"));
        return false;
    }
    return true;
}

// ---- the browser's lists ------------------------------------------------------------------

TGrfIdt VidLapIdtOf(IidaDataSource& Source, const void* Record)
{
    // Kind is narrowed to 8 bits and Level to 16, the widths TGrfIdt::Make is given.
    return TGrfIdt::Make(uint8_t(Source.GetTrueValue(Record, QStringLiteral("Kind")).toUInt()),
                         uint16_t(Source.GetTrueValue(Record, QStringLiteral("Level")).toUInt()),
                         Source.GetTrueValue(Record, QStringLiteral("Specif")).toInt(),
                         Source.GetTrueValue(Record, QStringLiteral("Number")).toInt());
}

QStringList ReadShownLapIdts(const IidaDataSourcePtr& Source)
{
    QStringList idts;
    if (!Source)
        return idts;
    ProgressInit(pmProgress, Source->GetRecordCount(), QStringLiteral("Načítání identifikátorů úseků"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    TidaRecordBuffer record(Source);
    for (bool more = Source->First(); more; more = Source->Next()) {
        if (ProgressInterrupted())
            break;
        // A record that cannot be read ends the walk like a break-off does, and the identifiers
        // gathered until then are returned.
        if (!Source->RecordRead(record.Data(), false))
            break;
        idts << GrfIdtToStr(VidLapIdtOf(*Source, record.Data()));
        ProgressIncrement(1);
    }
    return idts;
}

namespace {

// Whether Rec's section is gone from its network; sections of a network
// that is not there, and of other kinds, are not tested.
bool lapMissing(const tVidFileRec& Rec)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (!layers)
        return false;
    if (Rec.LayerType == ltStn) {
        const auto stn = layers->GetStn();
        // A layer that is not there must not count as a missing section, or all its records would
        // be offered for deletion.
        return stn && !stn->StreetLapExists(Rec.StreetLap);
    }
    if (Rec.LayerType == ltRdn) {
        const auto rdn = layers->GetRdn();
        return rdn && !rdn->RoadLapExists(Rec.RoadLap);
    }
    return false;
}

// The table gets the field and index definitions of a video table, so raw records can be copied
// into it and decoded by RecordToRec. Null when there is no session, database or free name.
std::shared_ptr<TVidFile> openMissingTable(const QString& Database)
{
    const IidaSessionPtr session = videoSession();
    const IidaDatabasePtr db = session ? session->GetDatabase(Database) : nullptr;
    const QString name = db ? db->GetUniqueTableName(QStringLiteral("<_DELMGR"), QStringLiteral(">")) : QString();
    if (name.isEmpty())
        return nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    TIdaError error;
    return TIdaFile::Open<TVidFile>(session, Database, name, QString(), VidFileFields(), VidFileIndices(),
                                    TVidFile::TableInfo(asc ? asc->GetAppOwner() : 0,
                                                        asc ? asc->GetAppName() : QString()),
                                    IdaTableChecks({ooInMemory, ooCanCreate, ooTemporary}), error);
}

// Deletes a referenced video file; only a regular file, never what a link points at.
bool deleteVideoFile(const QString& File)
{
    const QFileInfo info(File);
    return info.isFile() && !info.isSymLink() && QFile::remove(File);
}

} // namespace

bool CheckVidLaps(const TVidLapOps& Ops, const IidaDataSourcePtr& Shown,
                  const std::function<bool(const std::shared_ptr<TVidFile>& Missing)>& ShowMissing)
{
    const std::shared_ptr<TVidFile> missing = openMissingTable(Ops.Database());
    // Two views of one table: missing decodes records, missingTable adds them raw and walks them.
    const auto missingTable = missing ? std::dynamic_pointer_cast<IidaTable>(missing->GetDataSource()) : nullptr;
    if (!missingTable || !Shown) {
        MessageError(QStringLiteral("Chyba založení dočasného spouboru !"));
        return false;
    }
    const auto drop = qScopeGuard([&missing] { missing->Close(); });
    {
        // The inner block ends the first progress before the dialog with the found records opens.
        ProgressInit(pmProgress, Shown->GetRecordCount(), QStringLiteral("Průběh kontroly úseků"),
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        TProgressDoneGuard done;
        TidaRecordBuffer record(Shown);
        for (bool more = Shown->First(); more; more = Shown->Next()) {
            // Breaking off stops only the search; the records found so far are still shown.
            if (ProgressInterrupted())
                break;
            if (!Shown->RecordRead(record.Data(), false))
                break;
            tVidFileRec rec;
            missing->RecordToRec(record.Data(), rec);
            // The raw record is copied whole, its ID included, and the deletion below finds the
            // original by that ID.
            if (lapMissing(rec) && !missingTable->RecordAdd(record.Data()))
                ProgressError(QStringLiteral("Chyba zápisu záznamu úseku: ") + VidLapSign(rec));
            ProgressIncrement(1);
        }
    }
    if (missingTable->GetRecordCount() == 0) {
        MessageInfo(QStringLiteral("Neexistující úseky videopasportu nebyly nalezeny."));
        return false;
    }
    if (!ShowMissing || !ShowMissing(missing))
        return false;
    QCoreApplication::processEvents();
    const IVidFilePtr table = Ops.OpenTable(VidLapsCaption);
    if (!table)
        return false;
    const IVidObjFilePtr track = Ops.OpenTrack();
    if (!track)
        return false;
    const bool withFiles = MessageQuestion(QStringLiteral("Se záznamy úseků odstranit i odkazované videosoubory ?"));
    ProgressInit(pmProgress, missingTable->GetRecordCount(), QStringLiteral("Průběh mazání nenalezených úseků"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    TProgressDoneGuard done;
    TidaRecordBuffer record(missingTable);
    // The walk goes by the primary index, whichever one was active when the dialog closed.
    missingTable->ActivatePrimaryIndex();
    for (bool more = missingTable->First(); more; more = missingTable->Next()) {
        if (ProgressInterrupted())
            break;
        if (!missingTable->RecordRead(record.Data(), false))
            break;
        tVidFileRec rec;
        missing->RecordToRec(record.Data(), rec);
        // The record goes first so that TrackUpdate no longer sees its direction. A record that
        // cannot be deleted is reported, its track and file are kept, and the loop goes on.
        if (table->RecordDelete(rec.ID)) {
            TVidLapOps::TrackUpdate(*table, *track, rec);
            // Only for svRefer does ReferVideo hold the entered path; the other storages keep a
            // bare file name, which does not locate a file.
            if (withFiles && rec.SavedVideo == svRefer && !deleteVideoFile(rec.ReferVideo))
                ProgressError(QStringLiteral("Chyba mazání videosouboru: ") + rec.ReferVideo);
        } else {
            ProgressError(QStringLiteral("Chyba mazání úseku: ") + VidLapSign(rec));
        }
        ProgressIncrement(1);
    }
    // True once the deletion pass has run, even if it was broken off or some records failed.
    return true;
}
