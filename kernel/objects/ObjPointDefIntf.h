#pragma once
// IObjDef: what point, line and hatch definitions (kinds 134, 135, 136) have
// in common: a name, a list of graphic objects in the definition frame around
// DefOrigin, editing of that list and whole-definition transformations.
//
// IObjPointDef: a point definition as point objects reach it through the
// graphic-file cache: a small drawing of graphic objects around DefOrigin,
// with parameters that set chosen attributes of its parts and its extent
// from that centre. Declared here, below the definition tables' library that
// implements it, because point objects draw their symbols through it.
//
// A definition handed out by the cache is shared: callers read it and never
// change it; they change a Duplicate (a deep copy) instead.
//
// Doubles of the drawing tests give only what drawing reads; the editing
// operations of such a double raise EAbstractError.
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/NVObject.h"

#include <QList>

class IPilePointDef;

// The definition frame's reference point, (Y 1,000,000, X 1,000,000): a part
// at this point lies on the point's origin, on a line's axis at a section's
// beginning, or at a hatch tile's corner. Y grows towards the left of a
// symbol, X downwards.
inline constexpr double DefOriginCoord = 1000000.0;
inline constexpr TMapCoordF DefOrigin{DefOriginCoord, DefOriginCoord};
// The same point under the names the drawing side knows it by.
inline constexpr double PointDefOrigin = DefOriginCoord;

class IObjDef : public virtual INVObject
{
public:
    virtual QString GetDefName() const { RaiseDefAbstract("GetDefName"); }
    virtual void SetDefName(const QString&) { RaiseDefAbstract("SetDefName"); }
    // Point: Left + Right and Top + Bottom; line: Width and Length; hatch:
    // Width and Height.
    virtual float DefWidth() const { RaiseDefAbstract("DefWidth"); }
    virtual float DefHeight() const { RaiseDefAbstract("DefHeight"); }

    virtual int GetObjectCount() const = 0;
    // The part at Index (0 .. GetObjectCount() - 1), the definition's own
    // object; null for a bad index.
    virtual IGrfObjectPtr GetObjects(int Index) const = 0;
    // New entries are empty. A negative count, and every bad index below,
    // is logged at ERR and changes nothing.
    virtual void SetObjectCount(int) { RaiseDefAbstract("SetObjectCount"); }
    virtual void SetObjects(int, const IGrfObjectPtr&) { RaiseDefAbstract("SetObjects"); }
    // Appends; an empty Obj adds nothing.
    virtual void ObjectAdd(const IGrfObjectPtr&) { RaiseDefAbstract("ObjectAdd"); }
    // Index must be an existing position (appending is ObjectAdd).
    virtual void ObjectInsert(const IGrfObjectPtr&, int) { RaiseDefAbstract("ObjectInsert"); }
    virtual void ObjectDelete(int) { RaiseDefAbstract("ObjectDelete"); }
    virtual void ObjectSwap(int, int) { RaiseDefAbstract("ObjectSwap"); }
    virtual void ObjectBringToFirst(int) { RaiseDefAbstract("ObjectBringToFirst"); }
    virtual void ObjectBringToLast(int) { RaiseDefAbstract("ObjectBringToLast"); }
    // Bit k set when an object of kind k (k <= 15) is present.
    virtual uint32_t GetIncludedKinds() const { RaiseDefAbstract("GetIncludedKinds"); }
    virtual void ChangePalette(const TPalette&, const TPalette&) { RaiseDefAbstract("ChangePalette"); }
    // Whole-definition transformations about DefOrigin; each kind says how
    // its extents follow.
    virtual void Resize(double, double) { RaiseDefAbstract("Resize"); }
    virtual void Rotate90() { RaiseDefAbstract("Rotate90"); }
    virtual void Rotate180() { RaiseDefAbstract("Rotate180"); }
    virtual void Rotate270() { RaiseDefAbstract("Rotate270"); }
    virtual void FlipHorizontal() { RaiseDefAbstract("FlipHorizontal"); }
    virtual void FlipVertical() { RaiseDefAbstract("FlipVertical"); }

protected:
    [[noreturn]] void RaiseDefAbstract(const char* Operation) const
    {
        throw EAbstractError(ClassName() + QStringLiteral(".") + QLatin1String(Operation)
                             + QStringLiteral(": Abstract Error"));
    }
};
using IObjDefPtr = std::shared_ptr<IObjDef>;

struct TPointDefRec
{
    QString Name;
    // Extents from DefOrigin in metres, each measured outwards.
    float Left = 5;
    float Right = 5;
    float Top = 5;
    float Bottom = 5;
    bool operator==(const TPointDefRec&) const = default;
};

// One target of a parameter: an attribute of one part.
struct TPointParamTarget
{
    int32_t ObjIndex = 0;
    TGrfAttrKind AttrKind = akNone;
    bool operator==(const TPointParamTarget&) const = default;
};
// A parameter parsed: its targets in order, all of one value type.
using TPointParamDef = QList<TPointParamTarget>;

class IObjPointDef : public virtual IObjDef
{
public:
    // Fills the parameter Name with InstValue in the parts that show it.
    virtual void ParameterApply(const QString& Name, const QString& InstValue) = 0;
    // The extent from the centre, in definition units, each measured
    // outwards: Left towards growing Y, Right towards falling Y, Top towards
    // falling X, Bottom towards growing X.
    virtual float GetLeft() const = 0;
    virtual float GetRight() const = 0;
    virtual float GetTop() const = 0;
    virtual float GetBottom() const = 0;
    virtual void SetLeft(float) { RaiseDefAbstract("SetLeft"); }
    virtual void SetRight(float) { RaiseDefAbstract("SetRight"); }
    virtual void SetTop(float) { RaiseDefAbstract("SetTop"); }
    virtual void SetBottom(float) { RaiseDefAbstract("SetBottom"); }
    virtual TPointDefRec DefRecord() const { RaiseDefAbstract("DefRecord"); }

    // Parameters: entries "name=targets", targets "index.AttributeName"
    // joined by ";".
    virtual int DefParamCount() const { RaiseDefAbstract("DefParamCount"); }
    // The name part of entry Index; empty for a bad index.
    virtual QString GetParameterName(int) const { RaiseDefAbstract("GetParameterName"); }
    // The valid targets of Name; each faulty one is skipped and reported.
    virtual TPointParamDef GetParameter(const QString&) const { RaiseDefAbstract("GetParameter"); }
    virtual void SetParameter(const QString&, const TPointParamDef&) { RaiseDefAbstract("SetParameter"); }
    // The value type of the first valid target; atNone without one.
    virtual TGrfAttrType GetParameterType(const QString&) const { RaiseDefAbstract("GetParameterType"); }
    virtual void ParametersClear() { RaiseDefAbstract("ParametersClear"); }
    // The extents from the parts' bounding rectangle.
    virtual void CalcBounds() { RaiseDefAbstract("CalcBounds"); }
    // The parts as pile elements, in a pile point definition of this number.
    virtual std::shared_ptr<IPilePointDef> AsPile() const { RaiseDefAbstract("AsPile"); }
};
using IObjPointDefPtr = std::shared_ptr<IObjPointDef>;
