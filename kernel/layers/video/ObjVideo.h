#pragma once
// The graphic objects of the video passport: the track line of a section
// with video (TObjVideoLine) and the point form of a track
// (TObjVideoPoint). A track object keeps its section in the two store
// values, a street section's crossings as they are and a road section's
// junctions negated, and the directions with video in the application
// data "VIDEODIRECT" as the decimal text of the set.
#include "kernel/base/SmallRecords.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/video/VideoTypes.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"

class IObjVideoLine : public virtual IObjLine
{
};
using IObjVideoLinePtr = std::shared_ptr<IObjVideoLine>;

class IObjVideoPoint : public virtual IObjPoint
{
};
using IObjVideoPointPtr = std::shared_ptr<IObjVideoPoint>;

class TObjVideoLine : public TObjLine, public virtual IObjVideoLine
{
public:
    QString ClassName() const override { return QStringLiteral("TObjVideoLine"); }
    // The line's own clearing, then layer kind ltVid and no stationing drawn.
    void Clear() override;
};

class TObjVideoPoint : public TObjPoint, public virtual IObjVideoPoint
{
public:
    QString ClassName() const override { return QStringLiteral("TObjVideoPoint"); }
    // The point's own clearing, then layer kind ltVid.
    void Clear() override;
};

// Registers both classes in the object factory by their class names.
void RegisterObjVideoClasses();

inline const QString VideoDirectAppData = QStringLiteral("VIDEODIRECT");

// The directions with video of a track object ("VIDEODIRECT"; none when
// missing or not a number), and their writing.
tVideoDirects TrackVideoDirects(const IGrfObject& Obj);
void SetTrackVideoDirects(IGrfObject& Obj, const tVideoDirects& Value);

// The section of a track object: a road section (Layer ltRdn, junctions
// the absolute store values) when either store value is negative, else a
// street section (ltStn, crossings the store values).
struct TTrackSection
{
    TLayerType Layer = ltStn;
    TStreetLap StreetLap;
    TRoadLap RoadLap;
};
TTrackSection TrackSection(const IGrfObject& Obj);
void SetTrackSection(IGrfObject& Obj, const TStreetLap& Lap);
void SetTrackSection(IGrfObject& Obj, const TRoadLap& Lap);
