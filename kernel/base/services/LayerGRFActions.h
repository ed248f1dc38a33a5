#pragma once
// The graphic actions of the graphic-file layer that the application
// interface runs once the caller accepted them (TGrfAppInterface::
// ActionExecute). A layer offers them by deriving from this interface
// beside ILayerGRF; a layer that does not runs no action. Each runs the
// whole action on the objects in hand, with its own dialogs and messages.
// The bodies here do nothing, so that a layer offers what it has built.
// Main thread only.
#include "kernel/base/DbActions.h"

#include <memory>

class IGrfObject;

class ILayerGRFActions
{
public:
    virtual ~ILayerGRFActions() = default;
    virtual void GrfCreation(TDBAction Action) { (void)Action; }
    virtual void AutoCreation() {}
    virtual void CreationByStn() {}
    virtual void Dropper() {}
    virtual void GrfEditation() {}
    virtual void Equidistant() {}
    virtual void Duplicate() {}
    virtual void Transformation() {}
    virtual void Align() {}
    virtual void PlaceLabel() {}
    virtual void StnConnect() {}
    virtual void AdrConnect() {}
    virtual void RdnConnect() {}
    virtual void LgtConnect() {}
    virtual void Cut() {}
    virtual void Copy() {}
    virtual void AppPaste() {}
    virtual void GrfPaste() {}
    virtual void Delete() {}
    virtual void Group() {}
    virtual void Ungroup() {}
    virtual void Convert() {}
    virtual void Reduce() {}
    virtual void Archive() {}
    virtual void Info() {}
    virtual void DbShow() {}
    virtual void DbHistory() {}
    // True when the object was written back.
    virtual bool DbEditation() { return false; }
    virtual void DocumentsShow() {}
    virtual void DocumentsEdit() {}
    virtual void Situation() {}
    virtual void Lock() {}
    virtual void Unlock() {}
    // The database record of an object that Action created (Creation) or
    // changed (Update), with the layer's own dialogs; Ok tells whether the
    // action was accepted.
    virtual void DatabaseCreation(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Action, (void)Ok, (void)Obj;
    }
    virtual void DatabaseUpdate(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj)
    {
        (void)Action, (void)Ok, (void)Obj;
    }
};
