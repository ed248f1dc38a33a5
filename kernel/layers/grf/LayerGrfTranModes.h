#pragma once
// What the graphic-file layer needs of the transformation mode and of the
// align mode: the layer hands each the locked objects with their drawing
// configuration and the rectangles around them, and the mode answers through
// its finishing call with the transformation the user made (transformation)
// or with the alignment chosen (align). The layer moves each aligned object
// by the same computation that the align mode shows (GrfAlign.h). Main
// thread only.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfTranModesIntf.h"
#include "kernel/base/MapProjectionIntf.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Transformation.h"
#include "kernel/objects/GrfAlign.h"
#include "kernel/objects/GrfDrawCfg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/MapObjects.h"

#include <functional>

using TGrfAlignCallBack = std::function<void(TDBAction Action, bool Ok, const TGrfAlign& Align)>;

class IOMGrfAlign
{
public:
    virtual ~IOMGrfAlign() = default;
    virtual void SetCallBack(const TGrfAlignCallBack& Value) = 0;
    // The objects, their drawing configuration, and the rectangles around
    // all of them, around the first and around the last.
    virtual void Assign(const IMapObjectsPtr& Objects, const TGrfDrawCfg& Cfg, const TMapRectF& Rect,
                        const TMapRectF& RectFirst, const TMapRectF& RectLast) = 0;
    virtual void SetAllowAcceptObject(bool Value) = 0;

    // What the align tool bar reads and chooses. Choosing the rule in force
    // switches it off. A mode that offers no choice keeps these answers:
    // no rule, every choice ignored.
    virtual TGrfAlignCallBack GetCallBack() const { return {}; }
    virtual TGrfHorzAlign GetHorzAlign() const { return haNone; }
    virtual void SetHorzAlign(TGrfHorzAlign Value) { (void)Value; }
    virtual TGrfVertAlign GetVertAlign() const { return vaNone; }
    virtual void SetVertAlign(TGrfVertAlign Value) { (void)Value; }
    virtual bool GetAllowAcceptObject() const { return false; }
};

// The creation-by-network mode: it makes the objects along the sections and
// crossings the user picks from the template GrfObject and hands each to
// OnDatabaseCreation to write (false with the reason when not written); the
// objects the user removes go to OnDeleteObjects.
using TCreateByStnSave = std::function<bool(const IGrfObjectPtr& Obj, QString& Msg)>;
using TCreateByStnDelete = std::function<void(const TGrfIdts& Idts)>;

class IOMCreateByStn
{
public:
    virtual ~IOMCreateByStn() = default;
    virtual void SetGrfObject(const IGrfObjectPtr& Value) = 0;
    virtual void SetOnDatabaseCreation(const TCreateByStnSave& Value) = 0;
    virtual void SetOnDeleteObjects(const TCreateByStnDelete& Value) = 0;
};

// The equidistant-line mode: lines parallel to SourceObject, each handed to
// the finishing call as it is made.
using TEquidistantCallBack = std::function<void(TDBAction Action, bool Ok, const IGrfObjectPtr& Obj)>;

class IOMEquidistantLine
{
public:
    virtual ~IOMEquidistantLine() = default;
    virtual void SetSourceObject(const IGrfObjectPtr& Value) = 0;
    virtual void SetCallBack(const TEquidistantCallBack& Value) = 0;
    virtual void SetAllowAcceptObject(bool Value) = 0;
};

// Every open map window redraws its selection overlay.
void RedrawAllSelect();
