#pragma once
// What the identification panel's tests share: the identified track as the
// identification hands it over, the calibration stored for a video, and a
// rights manager granting the rights it is told.
#include "kernel/base/services/RightsMgr.h"
#include "kernel/layers/video/LayerVID.h"
#include "kernel/layers/video/ObjVideo.h"
#include "kernel/layers/video/VidCalibration.h"
#include "kernel/layers/video/VidFile.h"

#include <QSet>
#include <gtest/gtest.h>

namespace vidident_support {

// The track object Number, as a copy carrying the directions Dirs.
inline IGrfObjectPtr IdentifiedTrack(TLayerVID& Layer, int32_t Number, const char* Dirs)
{
    IGrfObjectPtr obj = Layer.GetVidObj(TGrfIdt::Make(2, 1, 0, Number));
    EXPECT_TRUE(obj);
    if (obj && Dirs)
        obj->SetAppData(VideoDirectAppData, QString::fromLatin1(Dirs));
    return obj;
}

// The calibration stored in File for the video of section 10-20.
inline TCalibrationRecs StoredCalibrationOf(const IVidFilePtr& File, tVideoDirect Dir, uint8_t Lane, double Date)
{
    tVidFileRec r;
    EXPECT_TRUE(File && File->RecordFind(TStreetLap{10, 20}, Dir, Lane, Date, r, true));
    TCalibrationRecs recs;
    CalibrationRecsFromBlob(r.Calibration, recs);
    return recs;
}

class TGrantedRights : public IRightsMgr
{
public:
    bool HasRight(const QString& RightName) override { return Granted.contains(RightName); }
    using IRightsMgr::HasRight;
    TDateTime GetUpdateTime() override { return 1; }
    QSet<QString> Granted;
};

} // namespace vidident_support
