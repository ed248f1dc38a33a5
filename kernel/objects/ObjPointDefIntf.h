#pragma once
// IObjPointDef: a point definition (kind 134) as point objects reach it
// through the graphic-file cache: a small drawing of graphic objects around
// the definition centre (1,000,000, 1,000,000), with parameters that fill
// texts of its parts and its extent from that centre. Declared here, below
// the definition tables' library that implements it, because point objects
// draw their symbols through it.
//
// A definition handed out by the cache is shared: callers read it and never
// change it; they change a Duplicate (a deep copy) instead.
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/NVObject.h"

class IObjPointDef : public virtual INVObject
{
public:
    virtual int GetObjectCount() const = 0;
    // The part at Ind (0 .. GetObjectCount() - 1), the definition's own
    // object; null for a bad index.
    virtual IGrfObjectPtr GetObjects(int Ind) const = 0;
    // Fills the parameter Name with InstValue in the parts that show it.
    virtual void ParameterApply(const QString& Name, const QString& InstValue) = 0;
    // The extent from the centre, in definition units, each measured
    // outwards: Left towards growing Y, Right towards falling Y, Top towards
    // falling X, Bottom towards growing X.
    virtual float GetLeft() const = 0;
    virtual float GetRight() const = 0;
    virtual float GetTop() const = 0;
    virtual float GetBottom() const = 0;
};
using IObjPointDefPtr = std::shared_ptr<IObjPointDef>;

// The definition centre: a part at this point lies on the point's origin.
inline constexpr double PointDefOrigin = 1000000.0;
