#pragma once
// The state that a creation's label step and a graphic editing keep across
// the mode that finishes them: the object's temporary lock, the work entry
// pushed for the mode, and for the label step the application's action
// bracket with the archive step. TranGrf and TranDb of the layer stay open
// beside it. Whoever ends the step (the mode's finishing call, a refusal
// after the lock, the layer's Deactivate) ends all of it, so that no lock
// waits for its expiry and no bracket stays open. Main thread only.
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/layers/grf/LayerGrfEditFrame.h"

#include <memory>

struct TLayerGRF::TPendingStep
{
    // The object as the step took it.
    IGrfObjectPtr Obj;
    // The lock of the object, held while Locked.
    QString LockDatabase;
    QString LockTable;
    TGrfIdt LockIdt;
    bool Locked = false;
    // The work entry pushed for the mode; empty when none is.
    QString WorkName;
    // The label step's bracket and archive step; null for an editing.
    std::unique_ptr<TEditOperation> Operation;
};

// Helpers shared by creation, editing and the dropper.
namespace grfedit {

// The section of the user's configuration with the creation attributes of
// each kind and "LastKind".
extern const QString CreationAttribsSection;
// The section of one kind's attributes.
QString CreationAttribsKindSection(uint8_t Kind);
// Stores the object's attributes as the creation attributes of its kind and
// its kind as "LastKind".
void SaveCreationAttribs(const IGrfObjectPtr& Obj);
// The four application data of a street-network localisation.
void WriteStreetLocation(IGrfObject& Obj, const TStreetLapInfo& Info);
void ClearStreetLocation(IGrfObject& Obj);
// The nearest crossing (when CrossingsFirst) or street section within the
// distance "StnDist" of the object (10 when absent or not a number), which
// is removed from the object, into Info (empty when nothing is near). False,
// with the error shown, when a lap of the network holds no number where one
// belongs: the object cannot be placed then.
bool NearStreetLocation(ILayerStnLocation& Stn, const IGrfObjectPtr& Obj, bool CrossingsFirst, TStreetLapInfo& Info);
// The street-network layer's localisation; null without the layer.
std::shared_ptr<ILayerStnLocation> StnLocation();
// Whether the street-network layer's configuration connects without
// confirmation.
bool StnAutoConnect();
// Whether a connection to the street network is to be confirmed by the
// user but the network holds nothing to confirm: no automatic connection,
// and neither street laps nor (when Crossings) crossings. A connection mode
// could then only be cancelled.
bool StnUnconnectable(bool Crossings);
// Tells the user that the street network has no data yet and how the object
// is connected later, and writes the object's localisation as none.
void WriteUnconnected(IGrfObject& Obj);
// The active map window; null when none is active.
IMapWindowPtr ActiveWindow();
// The active window redraws its selection overlay.
void RedrawActiveSelect();
// The mode dispatcher; null when the registry has none.
IMapOMDPtr Omd();
// The lock manager; null when there is none.
ILockMgrPtr Locks();
// An application's or the lock manager's text escaped for a message.
QString Html(const QString& Text);
// A finished mark-up text as an error or a warning dialog.
void ShowError(const QString& Text);
void ShowWarning(const QString& Text);
// The modes that a creation or an editing stops before it starts its own.
TOperatingModeTypes BreakableModes();

} // namespace grfedit
