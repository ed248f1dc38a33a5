#pragma once
// The types the video passport shares: the direction of a video against its
// section, the ways a video is kept, and the playlists of the video mode.
// The text form of a direction set is its numeric value (0 to 3); one reader
// and one writer serve the tables, the track objects and the dialogs.
#include "kernel/base/Set.h"
#include "kernel/documents/store/CalibrationRecs.h"
#include "kernel/grffiles/DocumentLinkFile.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class IGrfObject;

// vdForward: the video runs along the section, from its first node to its
// second; vdBack: against it.
enum tVideoDirect : uint8_t { vdForward, vdBack };
using tVideoDirects = TSet<tVideoDirect, 2>;

// svBlob: the video's bytes are in the record's blob; svFileBlob: the blob
// is linked to a file outside the database; svRefer: no blob, the record
// names the file by its full path.
enum tSavedVideo : uint8_t { svBlob, svFileBlob, svRefer };

// "0" to "3": the set's bit value in decimal.
QString VideoDirectsToStr(const tVideoDirects& Value);
// The decimal value of the text (0 when it is not a number), its two lowest
// bits kept: "7" is both directions, "x" none.
tVideoDirects StrToVideoDirects(const QString& Value);

// ---- the video mode's playlists ------------------------------------------

enum TVideoSubMode : uint8_t { vsmViewer, vsmCalibration };

// One video to show: the file to play (a temporary copy, deleted when the
// mode ends, when Temporary), how it was taken and its calibration.
struct TVideoRec
{
    QString URL;
    // The video's reference among the documents; the mode does not use it.
    TDocumentObjectRec DocRec;
    bool Temporary = false;
    tVideoDirect Direct = vdForward;
    uint8_t LaneNumber = 0;
    double ProvideDate = 0; // TDateTime
    TCalibrationRecs Calibration;
    bool Active = false;
};
using TVideoCollection = QList<TVideoRec>;

// A section's line on the map with its videos.
struct TPlaylist
{
    std::shared_ptr<IGrfObject> GrfObject;
    TVideoCollection VideoCollection;
};
using TPlaylistCollection = QList<TPlaylist>;

// What the video mode hands back when it ends: whether it was accepted, the
// active playlist and the active video's length in seconds.
using TVideoModeCallBack = std::function<void(bool Ok, const TPlaylist& aPlaylist, double ActiveVideoDuration)>;
using TVideoBeforeDestroy = std::function<void()>;
