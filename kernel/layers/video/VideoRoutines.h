#pragma once
// The routines beside the video-section table: the import's reading of a
// video file's name, a road section's road number, the video mode's
// playlist from records, the video layer's line routines and the drawing
// configuration of the track objects.
//
// Main thread only: they read the thread's service registry.
#include "kernel/base/MapTypes.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VideoTypes.h"

#include <QString>

class IObjLine;
struct TGrfDrawCfg;

// What VidFileRecFromFileName answers.
enum TVidFileNameResult : int {
    vnOk = 0,
    vnWrongLength = 1,
    vnWrongNumbers = 2,
    vnNoSection = 3,
    vnWrongDate = 4
};

// A video file's name (its extension dropped) read into Rec for the
// network Layer (ltStn or ltRdn): 24 to 27 characters, the two node numbers
// at 3 to 10 and 11 to 18, the year and month at 19 to 24, with 27
// characters the day at 25 and 26, and the lane in the last character of a
// 25- or 27-character name. With the layer manager the section is looked up
// in its network, the nodes as written first, then swapped (the video runs
// against the section: vdBack); Rec carries the section's own node order,
// its street or road number and a street section's names (StreetLapNames).
int VidFileRecFromFileName(const QString& FileName, TLayerType Layer, tVidFileRec& Rec);

// The road number of the road-network layer's record of the section; empty
// without the layer or the section.
QString RoadLapRoadNumber(const TRoadLap& Lap);

// The playlist of the records: a video kept in the table is copied into
// the temporary folder (re-read by its ID from the active manager's table)
// and flagged Temporary; a referred one is played from its path. A record
// whose copy fails, or of another kind of keeping, is left out.
void VideoCollectionFromRecs(const tVidFileRecs& Recs, TVideoCollection& Collection);
// A free name for a copy of Stored in Folder: its last name component only
// (a stored name never leads out of the folder), with "_1", "_2"... before
// the extension while the name is taken.
QString VideoTempFileName(const QString& Folder, const QString& Stored);

// The single element of a line that does not lie wholly inside Rect cut to
// its first piece inside Rect; other lines are left as they are.
void ClipVideoLine(IObjLine& Line, const TMapRectF& Rect);
// The point halfway along the first element and half of its length; for a
// zero length the null point, HalfLength left as it was.
void VideoLineMiddle(IObjLine& Line, double& HalfLength, TMapCoordF& Point);

// The drawing configuration of the track objects: the video layer's for
// the link "VIDEO" and its open track file, else the empty one with the
// definition table "VIDEO_DEF" of the video database and the default
// colours when that table exists.
void VideoDrawCfg(TGrfDrawCfg& Cfg);

// The video-section table of the active video manager, without creation;
// null when no manager is active or the table does not open.
IVidFilePtr OpenActiveVidFile();
inline const QString VideoDefTableName = QStringLiteral("VIDEO_DEF");
inline const QString VideoLinkName = QStringLiteral("VIDEO");
