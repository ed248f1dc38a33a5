#pragma once
// The service registry: one object per thread through which every kernel
// service is reached, held in the thread-local Map. The registry stores one
// reference to each service and nothing else; releasing that reference is
// what ends a service. TMapInterface (kernel/display) implements it.
//
// The main thread's registry serves the whole user interface; a worker thread
// that needs the database builds its own, with only Ida and Asc set. Services
// of one thread are used on that thread only, so nothing here is locked.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapServices.h"

#include <QString>
#include <cstdint>
#include <memory>

// Flags of Holds and CheckMapInterfaces: the services a caller is about to use.
enum : uint8_t {
    cmiAsc = 1,
    cmiIda = 2,
    cmiPaint = 4,
    cmiGRFCache = 8,
};

class IMapInterface
{
public:
    virtual ~IMapInterface() = default;

    // Each getter returns the stored reference (null when empty); each setter
    // replaces it, releasing the old one, and a null value clears the slot.
    // Other subsystems depend on this order of the slots.
    virtual std::shared_ptr<IidaManager> GetIda() const = 0;
    virtual void SetIda(const std::shared_ptr<IidaManager>& Value) = 0;
    virtual ILayerMgrPtr GetLayers() const = 0;
    virtual void SetLayers(const ILayerMgrPtr& Value) = 0;
    virtual IPaintMgrPtr GetPaint() const = 0;
    virtual void SetPaint(const IPaintMgrPtr& Value) = 0;
    virtual ICfgMgrPtr GetCfg() const = 0;
    virtual void SetCfg(const ICfgMgrPtr& Value) = 0;
    virtual IIdentMgrPtr GetIdent() const = 0;
    virtual void SetIdent(const IIdentMgrPtr& Value) = 0;
    virtual IDbToolsMgrPtr GetDbTools() const = 0;
    virtual void SetDbTools(const IDbToolsMgrPtr& Value) = 0;
    virtual IArchiveMgrPtr GetArchive() const = 0;
    virtual void SetArchive(const IArchiveMgrPtr& Value) = 0;
    virtual IGRFCachePtr GetGRFCache() const = 0;
    virtual void SetGRFCache(const IGRFCachePtr& Value) = 0;
    virtual ISysAdminMgrPtr GetSysAdmin() const = 0;
    virtual void SetSysAdmin(const ISysAdminMgrPtr& Value) = 0;
    virtual IProcessControlMgrPtr GetProcessControl() const = 0;
    virtual void SetProcessControl(const IProcessControlMgrPtr& Value) = 0;
    virtual ILocalizationMgrPtr GetLocalization() const = 0;
    virtual void SetLocalization(const ILocalizationMgrPtr& Value) = 0;
    virtual IViewControlMgrPtr GetViewControl() const = 0;
    virtual void SetViewControl(const IViewControlMgrPtr& Value) = 0;
    virtual IMapGUIPtr GetGUI() const = 0;
    virtual void SetGUI(const IMapGUIPtr& Value) = 0;
    virtual IMapOMDPtr GetOMD() const = 0;
    virtual void SetOMD(const IMapOMDPtr& Value) = 0;
    virtual ISnapMgrPtr GetSnap() const = 0;
    virtual void SetSnap(const ISnapMgrPtr& Value) = 0;
    virtual IPrintMgrPtr GetPrint() const = 0;
    virtual void SetPrint(const IPrintMgrPtr& Value) = 0;
    virtual ISoundMgrPtr GetSound() const = 0;
    virtual void SetSound(const ISoundMgrPtr& Value) = 0;
    virtual IAscPtr GetAsc() const = 0;
    virtual void SetAsc(const IAscPtr& Value) = 0;

    // Whether the services named by Flags (cmiAsc, cmiIda, cmiPaint,
    // cmiGRFCache) are all set, without handing out references to them: a
    // redraw asks for every object it draws.
    virtual bool Holds(uint8_t Flags) const
    {
        return (!(Flags & cmiIda) || GetIda()) && (!(Flags & cmiAsc) || GetAsc()) &&
               (!(Flags & cmiPaint) || GetPaint()) && (!(Flags & cmiGRFCache) || GetGRFCache());
    }

    // Releases every service but the view control, which goes with the
    // registry itself, so that it is the last service to end.
    virtual void FreeInterfaces() = 0;
    // Forwards a changed configuration or changed rights to the user
    // interface, then to the operating modes.
    virtual void RefreshCfg() = 0;
};
using IMapInterfacePtr = std::shared_ptr<IMapInterface>;

// The registry of the calling thread; empty until the thread's start-up
// step creates one, and in every thread that never does.
extern thread_local IMapInterfacePtr Map;

// The graphic-file layer of the thread's registry; null without a registry,
// its layer manager or that layer.
std::shared_ptr<ILayerGRF> GrfLayer();

// Application-state flags, one byte for the whole process (not per thread),
// written and read on the main thread only. Flags 5 to 7 are free; a number
// above 7 is ignored.
enum TAppStateFlag : int {
    asStarting = 0,    // start-up or login runs
    asClosing = 1,     // the program closes or the user logs out
    asProcess = 2,     // a tracked process runs
    asViewCommand = 3, // a view command runs
    asLoginAgain = 4,  // the logout of a user change
};
extern uint8_t AppState;
bool IsAppState(int Flag);
void SetAppState(int Flag);
void ResetAppState(int Flag);

// True when the thread's registry exists and holds the services named by
// Flags. Checks the registry, then Ida, Asc, Paint and GRFCache; at the first
// one missing writes Caller and the reason to the log as an error and
// returns False. Never shows a dialog.
bool CheckMapInterfaces(const QString& Caller, uint8_t Flags);

// True when the thread's registry and its layer manager exist and the layer
// manager holds a layer of that type.
bool LayerExists(TLayerType LayerType);
// Whether the photo tool bar and its settings exist: the application
// variable "MgrDoc" of the server client is "true" in any case, and the
// program has a graphic-file layer to attach the photos to.
bool IsMgrDocEnabled();
