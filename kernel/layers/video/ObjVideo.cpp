/*
 * Marks the line and point objects of video tracks with the video layer kind and packs a track's
 * section and video directions into generic object storage. The sign of the two store values is
 * what tells a road section from a street one, so the setters and the reader must change together.
 */
#include "kernel/layers/video/ObjVideo.h"

#include "kernel/objects/ObjectFactory.h"

#include <cstdlib>

void TObjVideoLine::Clear()
{
    // The base clears first so that whatever it resets, the video values set below stand last.
    TObjLine::Clear();
    SetLayerType(ltVid);
    SetStatDraw(false);
}

void TObjVideoPoint::Clear()
{
    TObjPoint::Clear();
    SetLayerType(ltVid);
}

void RegisterObjVideoClasses()
{
    // Known by name only: kinds 1 and 2 stay the plain point and line.
    RegisterMapObjectClass<TObjVideoLine>(0);
    RegisterMapObjectClass<TObjVideoPoint>(0);
}

tVideoDirects TrackVideoDirects(const IGrfObject& Obj)
{
    return StrToVideoDirects(Obj.GetAppData(VideoDirectAppData));
}

void SetTrackVideoDirects(IGrfObject& Obj, const tVideoDirects& Value)
{
    Obj.SetAppData(VideoDirectAppData, VideoDirectsToStr(Value));
}

TTrackSection TrackSection(const IGrfObject& Obj)
{
    TTrackSection s;
    const int32_t a = Obj.GetStore1(), b = Obj.GetStore2();
    // One negative value is enough: -12 and 0 give a road section from 12 and 0.
    if (a < 0 || b < 0) {
        s.Layer = ltRdn;
        s.RoadLap = MakeRoadLap(std::abs(a), std::abs(b));
    } else {
        s.Layer = ltStn;
        s.StreetLap = TStreetLap{a, b};
    }
    return s;
}

void SetTrackSection(IGrfObject& Obj, const TStreetLap& Lap)
{
    Obj.SetStore1(Lap.Crossing1);
    Obj.SetStore2(Lap.Crossing2);
}

void SetTrackSection(IGrfObject& Obj, const TRoadLap& Lap)
{
    Obj.SetStore1(-Lap.Junction1);
    Obj.SetStore2(-Lap.Junction2);
}
