#pragma once
// What the browser of sections with video does to one video manager: its
// section table and its own track file ("<table>_OBJ"), whichever manager
// is active, so that one manager's records never get tracks in another's
// file. Adding and editing write the record and its track object in one
// transaction of the video database: a refused record leaves the track file
// as it was. Every failure is shown as its message and ends the operation.
// Main thread only.
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidObjFile.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class IGrfObject;

inline const QString VidMgrFileCaption = QStringLiteral("Soubor správce videa");
inline const QString VidMgrTrackCaption = QStringLiteral("Grafický soubor správce videa");
inline const QString VidLapsCaption = QStringLiteral("Úseky s videopasportem");
inline const QString VidTrackSuffix = QStringLiteral("_OBJ");

// File read whole into a memory stream; null, before anything is read, when
// it is missing, unreadable or larger than MaxSize.
IStreamPtr ReadVideoBlob(const QString& File, int64_t MaxSize = VideoBlobMaxSize);

class TVidLapOps
{
public:
    // The manager Table of Database in the database manager's default session.
    TVidLapOps(const QString& Database, const QString& Table);

    QString Database() const { return FDatabase; }
    QString Table() const { return FTable; }
    QString TrackName() const { return FTable + VidTrackSuffix; }

    // The section table opened anew; null with the open error for Caption shown.
    IVidFilePtr OpenTable(const QString& Caption = VidMgrFileCaption) const;
    // The track file; null with the open error shown.
    IVidObjFilePtr OpenTrack() const;

    // A new record from the video section dialog: its video loaded by its
    // storage, the section's track object made or given the direction, its
    // Idt and LapLength set, written. True with Rec as written.
    bool Add(tVidFileRec& Rec) const;
    // The edited record Edited of the stored Old (read with its data): the
    // video loaded again only when it changed; the track follows a changed
    // direction. True when written.
    bool Edit(const tVidFileRec& Old, const tVidFileRec& Edited) const;
    // Deletes Rec (by ID) and updates its section's track.
    bool Delete(const tVidFileRec& Rec) const;
    // The track of Rec's section after one of its records went or changed
    // direction: the remaining directions written, or the object deleted
    // when none remain.
    static bool TrackUpdate(IVidFile& Table, IVidObjFile& Track, const tVidFileRec& Rec);

    // The section's line from the network layer of Rec's kind; null when
    // there is none.
    static std::shared_ptr<IGrfObject> NetworkObject(const tVidFileRec& Rec);

private:
    QString FDatabase;
    QString FTable;
};

// A stream that makes the store keep only the link to File.
IStreamPtr VideoLinkStream(const QString& File);

// The sign of a section in messages: "STN-1 - 2" or "RDN-10 - 20".
QString VidLapSign(const tVidFileRec& Rec);

// The track identifier of a raw record of a video-section table.
TGrfIdt VidLapIdtOf(IidaDataSource& Source, const void* Record);

// The identifiers (GrfIdtToStr) of Source's records from its first on, in
// its order and under its filter, with the progress "Načítání
// identifikátorů úseků"; a break-off keeps those read so far.
QStringList ReadShownLapIdts(const IidaDataSourcePtr& Source);

// The check of the sections: the records of Shown whose section no longer
// exists in its network collected in an in-memory temporary table of the
// video database; ShowMissing shows them and answers whether to delete
// them; then they go from Ops' table with their tracks (and, when the user
// wants, their referenced files). True when records were deleted.
bool CheckVidLaps(const TVidLapOps& Ops, const IidaDataSourcePtr& Shown,
                  const std::function<bool(const std::shared_ptr<TVidFile>& Missing)>& ShowMissing);
