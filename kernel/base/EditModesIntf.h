#pragma once
// What the graphic-file layer sets on the interactive modes that draw, edit,
// connect and label one graphic object for it. The mode classes live with the
// editing subsystems; the layer starts a mode through the dispatcher and
// finds these interfaces by a cast of the running mode (a mode implements
// them beside its operating-mode base). The finishing call is made once,
// when the mode ends, with Ok False when the user cancelled; it may start
// further modes. Main thread only.
#include "kernel/base/DbActions.h"
#include "kernel/base/SmallRecords.h"

#include <QString>

#include <functional>
#include <memory>

class IGrfObject;
struct TRoadLap;
struct TRoadLapInfo;

// The finishing call of an editing, connecting or labelling mode: the action
// the mode was started for, whether the user accepted, and the object as the
// mode hands it back.
using TGrfEditCallBack = std::function<void(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj)>;

// How much of the size of the edited object the edit modes show; stored as
// its ordinal in one byte, shared by every edit mode.
enum TShowSize : uint8_t { ssNone, ssSmall, ssMedium, ssLarge };

// The edit modes of the object kinds (omEditPoint .. omEditGroup) and the
// area mode (omSelectArea).
class IOMEdit
{
public:
    virtual ~IOMEdit() = default;
    virtual std::shared_ptr<IGrfObject> GetGrfObject() = 0;
    virtual void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    virtual void SetCallBack(const TGrfEditCallBack& Value) = 0;
    virtual void SetAllowEditAttributes(bool Value) = 0;
    virtual void SetAllowEditParams(bool Value) = 0;
    virtual void SetAllowMoreElements(bool Value) = 0;
    virtual void SetAllowAcceptObject(bool Value) = 0;
    // Starts the mode's undo memory with the object as it is now.
    virtual void StartMemory() = 0;
    // Selects every member (the group mode; the others ignore it).
    virtual void SelectAll() = 0;

    // What the editing tool bars read and steer. The bodies serve doubles
    // that only record what the layer sets.
    virtual TGrfEditCallBack GetCallBack() const { return {}; }
    virtual bool GetAllowEditAttributes() const { return false; }
    virtual bool GetAllowEditParams() const { return false; }
    virtual bool GetAllowMoreElements() const { return false; }
    virtual bool GetAllowAcceptObject() const { return false; }
    virtual bool GetAllowEmpty() const { return false; }
    virtual void SetAllowEmpty(bool Value) { (void)Value; }
    virtual bool GetAllowSplit() const { return false; }
    virtual void SetAllowSplit(bool Value) { (void)Value; }
    virtual TShowSize GetShowSize() const { return ssNone; }
    virtual void SetShowSize(TShowSize Value) { (void)Value; }
    // Records the current state as the change named Caption; later states
    // are dropped.
    virtual void Memory(const QString& Caption) { (void)Caption; }
};

// The constructions of the point mode: the origin with the symbol's frame,
// or the origin with an auxiliary point that gives the direction.
enum TEditPointMode : uint8_t { epmBasic, epmAlter };

// The point edit mode (omEditPoint), as its tool bar steers it. The setters
// of rotation, zooms and skew record an undo step.
class IOMEditPoint
{
public:
    virtual ~IOMEditPoint() = default;
    virtual void SetMode(TEditPointMode Value) = 0;
    virtual TEditPointMode GetMode() const = 0;
    virtual float GetRotation() const = 0;
    virtual void SetRotation(float Value) = 0;
    virtual float GetXZoom() const = 0;
    virtual void SetXZoom(float Value) = 0;
    virtual float GetYZoom() const = 0;
    virtual void SetYZoom(float Value) = 0;
    virtual float GetSkew() const = 0;
    virtual void SetSkew(float Value) = 0;
    virtual bool GetLockAspect() const = 0;
    virtual void SetLockAspect(bool Value) = 0;
    virtual bool GetAllowSizing() const = 0;
    virtual void SetAllowSizing(bool Value) = 0;
    // Moves a point linked to a street-network crossing onto the crossing.
    virtual void UpdateByStn() = 0;
};

// The constructions of the picture mode: the frame with its handles, or the
// fitting of the picture to the map by three pairs of points.
enum TEditPictureMode : uint8_t { epimBasic, epimMatch };

// The picture edit mode (omEditPicture), as its tool bar steers it. Every
// setter that changes the picture records an undo step.
class IOMEditPicture
{
public:
    virtual ~IOMEditPicture() = default;
    // Unsets the fitting points; no undo step.
    virtual void SetMode(TEditPictureMode Value) = 0;
    virtual TEditPictureMode GetMode() const = 0;
    virtual void SetRotation(float Value) = 0;
    virtual float GetRotation() const = 0;
    virtual QString GetSrcFileName() const = 0;
    virtual float GetWidth() const = 0;
    virtual void SetWidth(float Value) = 0;
    virtual float GetHeight() const = 0;
    virtual void SetHeight(float Value) = 0;
    virtual float GetSkew() const = 0;
    virtual void SetSkew(float Value) = 0;
    virtual bool GetLockAspect() const = 0;
    virtual void SetLockAspect(bool Value) = 0;
    // Loads the raster from the file; a new picture gets a size and rotation
    // from the active map window.
    virtual void LoadPicture(const QString& FileName) = 0;
};

// The street-network connection mode (omStnConnect). The object handed back
// carries "StreetNumber", "Crossing1", "Crossing2" and "GID".
class IOMStnConnect
{
public:
    virtual ~IOMStnConnect() = default;
    virtual void SetAllowModeObjects(bool Value) = 0;
    virtual void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    virtual void SetCallBack(const TGrfEditCallBack& Value) = 0;
    // The section the mode starts at (zeros: none).
    virtual void SetStreetLap(const TStreetLap& Value) = 0;
    virtual void SetAllowCrossings(bool Value) = 0;
    // The user may finish without a connection.
    virtual void SetAllowEmpty(bool Value) = 0;
};

// The address connection mode (omAdrConnect). The object handed back carries
// "AddressId" ("0": no address).
class IOMAdrConnect
{
public:
    virtual ~IOMAdrConnect() = default;
    // The getters' bodies serve doubles that keep nothing.
    virtual std::shared_ptr<IGrfObject> GetGrfObject() const { return nullptr; }
    // Keeps a duplicate of Value.
    virtual void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    virtual TGrfEditCallBack GetCallBack() const { return {}; }
    virtual void SetCallBack(const TGrfEditCallBack& Value) = 0;
    // The connected address (0: none).
    virtual int32_t GetAddressId() const { return 0; }
    // The address the mode starts at (0: none).
    virtual void SetAddressId(int32_t Value) = 0;
    virtual bool GetCreation() const { return false; }
    virtual void SetCreation(bool Value) = 0;
    virtual bool GetAllowEmpty() const { return false; }
    virtual void SetAllowEmpty(bool Value) = 0;
};

// The label placing mode (omGrfLabel): the object handed back carries the
// label placement.
class IOMGrfLabel
{
public:
    virtual ~IOMGrfLabel() = default;
    virtual void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    virtual void SetCallBack(const TGrfEditCallBack& Value) = 0;
    // The user may rewrite the label text too; the object handed back then
    // carries "AllowEditLabelText" as "-1" ("0" otherwise). The body serves
    // doubles that do not look at it.
    virtual void SetAllowEditText(bool Value) { (void)Value; }
    // What the graphic-attributes tool bar edits of the label mode: its
    // object and its undo memory. The bodies serve doubles without either.
    virtual std::shared_ptr<IGrfObject> GetGrfObject() { return nullptr; }
    virtual void Memory(const QString& Caption) { (void)Caption; }
};

// The road-network connection mode (omRdnConnect). The object handed back
// carries "RoadNumber", "RoadClass", "Junction1" and "Junction2" (an empty
// "Junction1": no connection).
class IOMRdnConnect
{
public:
    virtual ~IOMRdnConnect() = default;
    // The object being connected (a duplicate of the one handed in).
    virtual std::shared_ptr<IGrfObject> GetGrfObject() const { return nullptr; }
    virtual void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    virtual TGrfEditCallBack GetCallBack() const { return {}; }
    virtual void SetCallBack(const TGrfEditCallBack& Value) = 0;
    // The candidate's road, class and junctions (a junction as (0, number));
    // empty without a candidate.
    virtual void GetRoadLapInfo(TRoadLapInfo& Info) const { (void)Info; }
    virtual void GetRoadLap(TRoadLap& Lap) const { (void)Lap; }
    // The road section the mode starts at (zeros: none).
    virtual void SetRoadLap(const TRoadLap& Value) = 0;
    virtual bool GetCreation() const { return false; }
    virtual void SetCreation(bool Value) { (void)Value; }
    virtual bool GetAllowJunction() const { return false; }
    virtual void SetAllowJunction(bool Value) { (void)Value; }
    virtual bool GetAllowEmpty() const { return false; }
    virtual void SetAllowEmpty(bool Value) = 0;
    virtual bool CanAcceptRoadLap() { return false; }
    virtual void AcceptRoadLap() {}
    virtual void RejectRoadLap() {}
};

// The public-lighting connection mode (omLgtConnect). The object handed back
// carries "InventoryNumber" (empty: no device).
class IOMLgtConnect
{
public:
    virtual ~IOMLgtConnect() = default;
    virtual void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) = 0;
    // The device the mode starts at (empty: none).
    virtual void SetInventoryNumber(const QString& Value) = 0;
    virtual void SetCallBack(const TGrfEditCallBack& Value) = 0;
    virtual void SetAllowEmpty(bool Value) = 0;
};
