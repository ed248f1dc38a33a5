#pragma once
// User line and hatch patterns. A line definition (kind 135) holds graphic
// objects drawn along a strip, with start, regular and end sections; a hatch
// definition (kind 136) holds graphic objects in one rectangular cell. Their
// objects lie in the definitions' local frame whose origin is the map point
// (1,000,000, 1,000,000); a line definition runs along the local Y axis.
//
// CustomLine and CustomHatch place transformed copies of those objects along
// polylines or over a grid clipped to an area. They draw nothing: every copy
// goes to the caller's callback, which draws it and may ask to stop. The
// tables themselves belong to the definitions' library; objects reach them
// through the graphic-file cache.
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/NVObject.h"
#include "kernel/objects/ObjPointDefIntf.h"

#include <functional>

class IMapProjection;

// The local frame's origin of line and hatch definitions: DefOrigin.
inline constexpr double DefFrameOrigin = DefOriginCoord;

enum TLineObjPlacement : uint8_t { lopEnd, lopNormal, lopStart };

struct TLineDefRec
{
    QString Name;
    float Width = 0;
    // The regular section, and the start and end sections.
    float Length = 0;
    float StartLength = 0;
    float EndLength = 0;
    bool operator==(const TLineDefRec&) const = default;
};

// One object of a line definition: in which sections it is drawn, in every
// Periode-th regular section (shifted by Shift), and whether it stays whole
// (Instant) instead of being cut at the section's joins.
struct tLineDefObject
{
    TLineObjPlacement Placement = lopNormal;
    uint16_t Periode = 0;
    uint16_t Shift = 0;
    bool Instant = false;
    IGrfObjectPtr Obj;
};

struct THatchDefRec
{
    QString Name;
    float Width = 0;
    float Height = 0;
    float Angle = 0;
    bool operator==(const THatchDefRec&) const = default;
};

// One object of a hatch definition; an infinite one is drawn once per row
// (XInfinity) or column (YInfinity) instead of once per cell.
struct THatchDefObject
{
    bool YInfinity = false;
    bool XInfinity = false;
    IGrfObjectPtr Obj;
};

// A user line definition as the line painter reads it; its number is the
// map object's.
// The per-object accessors of a definition log a bad index at ERR and then
// read the empty record and change nothing.
class IObjLineDef : public virtual IObjDef
{
public:
    static constexpr uint8_t DefinitionKind = 135;
    virtual float GetWidth() const = 0;
    virtual float GetLength() const = 0;
    virtual float GetStartLength() const = 0;
    virtual float GetEndLength() const = 0;
    virtual void SetWidth(float) { RaiseDefAbstract("SetWidth"); }
    virtual void SetLength(float) { RaiseDefAbstract("SetLength"); }
    virtual void SetStartLength(float) { RaiseDefAbstract("SetStartLength"); }
    virtual void SetEndLength(float) { RaiseDefAbstract("SetEndLength"); }
    virtual int ObjectCount() const = 0;
    int GetObjectCount() const override { return ObjectCount(); }
    virtual TLineObjPlacement GetObjectPlacement(int Index) const = 0;
    virtual uint16_t GetObjectPeriode(int Index) const = 0;
    virtual uint16_t GetObjectShift(int Index) const = 0;
    virtual bool GetObjectInstant(int Index) const = 0;
    virtual tLineDefObject GetObjectRec(int) const { RaiseDefAbstract("GetObjectRec"); }
    virtual void SetObjectPlacement(int, TLineObjPlacement) { RaiseDefAbstract("SetObjectPlacement"); }
    virtual void SetObjectPeriode(int, uint16_t) { RaiseDefAbstract("SetObjectPeriode"); }
    virtual void SetObjectShift(int, uint16_t) { RaiseDefAbstract("SetObjectShift"); }
    virtual void SetObjectInstant(int, bool) { RaiseDefAbstract("SetObjectInstant"); }
    virtual TLineDefRec DefRecord() const { RaiseDefAbstract("DefRecord"); }
};
using IObjLineDefPtr = std::shared_ptr<IObjLineDef>;

class IObjHatchDef : public virtual IObjDef
{
public:
    static constexpr uint8_t DefinitionKind = 136;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    // Radians.
    virtual float GetAngle() const = 0;
    virtual void SetWidth(float) { RaiseDefAbstract("SetWidth"); }
    virtual void SetHeight(float) { RaiseDefAbstract("SetHeight"); }
    virtual void SetAngle(float) { RaiseDefAbstract("SetAngle"); }
    virtual int ObjectCount() const = 0;
    int GetObjectCount() const override { return ObjectCount(); }
    virtual bool GetObjectXInfinity(int Index) const = 0;
    virtual bool GetObjectYInfinity(int Index) const = 0;
    virtual THatchDefObject GetObjectRec(int) const { RaiseDefAbstract("GetObjectRec"); }
    virtual void SetObjectXInfinity(int, bool) { RaiseDefAbstract("SetObjectXInfinity"); }
    virtual void SetObjectYInfinity(int, bool) { RaiseDefAbstract("SetObjectYInfinity"); }
    virtual THatchDefRec DefRecord() const { RaiseDefAbstract("DefRecord"); }
};
using IObjHatchDefPtr = std::shared_ptr<IObjHatchDef>;

// Objects drawn as curves (ellipses, arcs) offer their segmented form, an
// area or a line with their display, so that a pattern can cut them.
class IGrfSegmentedForm
{
public:
    virtual ~IGrfSegmentedForm() = default;
    virtual IGrfObjectPtr SegmentedForm() = 0;
};

// Receives one produced object; setting Abort ends the run at once.
using TCustomCallback = std::function<void(const IGrfObjectPtr& Obj, bool& Abort)>;

// Places the line definition along every polyline. Closed polylines are
// rings (their closing segment is implied; a repeated first point is
// allowed). ZoomLength and ZoomWidth are map metres per definition unit.
// Positions are computed along the whole polyline, so the pattern's phase
// does not depend on the view; when Visible is given, only sections whose
// objects touch it are produced. Checks are logged at ERR; an error while
// placing is reported as a drawing problem ("CustomLine: Neznámá chyba - ").
void CustomLine(IMapProjection& Projection, const QList<TLines>& Lines, const IObjLineDefPtr& Def,
                const TCustomCallback& Callback, bool Closed, TLineLayout Layout, double ZoomLength,
                double ZoomWidth, const TMapRectF* Visible = nullptr);

// Fills the area (rings, odd-even) with the hatch definition's cells in a
// grid turned by the definition's angle plus Angle. Objects of cells partly
// inside are clipped to the area; cells touching it only at a corner get
// none. When Visible is given, only the cells that meet it are filled (the
// grid stays where it is). Checks are logged at ERR; an error while placing
// is reported as a drawing problem ("CustomHatch: ").
void CustomHatch(IMapProjection& Projection, const QList<TLines>& Area, const IObjHatchDefPtr& Def,
                 const TCustomCallback& Callback, float Angle, double ZoomWidth, double ZoomHeight, double MoveY,
                 double MoveX, const TMapRectF* Visible = nullptr);

// ---- the drawing side shared by the object classes ----

// The user definition of Kind (135 line, 136 hatch) and Number in Table,
// from the graphic-file cache; null without a table, number or cache, or
// when the table has none.
INVObjectPtr FindUserDefinition(TLayerType Layer, const TIdaFullName& Table, uint8_t Kind, int32_t Number);

// The user definition (IObjLineDef or IObjHatchDef) that a display's link
// and number refer to under Cfg, for Obj's layer kind, with the draw
// configuration of its table's objects in DC; null when there is none.
template <typename TDef>
std::shared_ptr<TDef> UserDefinition(IGrfObject& Obj, const TGrfDrawCfg& Cfg, const QString& StyleName,
                                     const QString& Link, int32_t Number, const TOwnAttribs& OwnAttribs,
                                     TGrfDrawCfg& DC)
{
    const TIdaFullName Table = GetDefTable(Cfg, StyleName, Link);
    auto Def = std::dynamic_pointer_cast<TDef>(
        FindUserDefinition(Obj.GetLayerType(), Table, TDef::DefinitionKind, Number));
    if (Def)
        Obj.GetDrawCfgForTable(Cfg, OwnAttribs, Table, !StyleName.isEmpty(), DC);
    return Def;
}

// The callback that draws each produced object on MC with the definition's
// draw configuration: it takes the drawing object's layer kind and the own
// attributes, and, while a process runs, counts and asks whether to stop.
TCustomCallback DefinitionObjectPainter(IMapCanvas& MC, const TGrfDrawCfg& DC, TDrawMode Mode, TLayerType Layer,
                                        const TOwnAttribs& OwnAttribs);

// CustomBegin (Kind) on a window canvas for the life of the scope.
class TCustomBracket
{
public:
    TCustomBracket(IMapCanvas& MC, uint8_t Kind);
    ~TCustomBracket();
    TCustomBracket(const TCustomBracket&) = delete;
    TCustomBracket& operator=(const TCustomBracket&) = delete;

private:
    class IMapCanvasWindow* FWindow;
};
