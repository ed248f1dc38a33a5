/*
 * The getters copy a shared pointer out of its slot, so a caller shares ownership and its service
 * outlives a later change of the registry for as long as that copy lives. The setters go through
 * Replace, which fills the slot before it lets the old service go; a null value empties the slot.
 * Holds checks several slots at once against a flag mask. Nothing here locks, in keeping with one
 * registry per thread.
 */
#pragma once
// TMapInterface: the service registry of one thread. It stores one reference
// per service and has no logic beyond storing, handing out and releasing them
// and forwarding a configuration refresh.
#include "kernel/base/MapInterface.h"

#include <utility>

class TMapInterface : public IMapInterface
{
public:
    TMapInterface() = default;
    // Services still set are released in the order of the fields below.
    ~TMapInterface() override;
    // A copied registry would share ownership of the services and keep them alive after this one
    // has let them go.
    TMapInterface(const TMapInterface&) = delete;
    TMapInterface& operator=(const TMapInterface&) = delete;

    static IMapInterfacePtr Create() { return std::make_shared<TMapInterface>(); }

    // Null while no service is set, so callers test the result before they use it. The same holds
    // for the other getters.
    std::shared_ptr<IidaManager> GetIda() const override { return FIDA; }
    void SetIda(const std::shared_ptr<IidaManager>& Value) override { Replace(FIDA, Value); }
    ILayerMgrPtr GetLayers() const override { return FLayers; }
    void SetLayers(const ILayerMgrPtr& Value) override { Replace(FLayers, Value); }
    IPaintMgrPtr GetPaint() const override { return FPaint; }
    void SetPaint(const IPaintMgrPtr& Value) override { Replace(FPaint, Value); }
    ICfgMgrPtr GetCfg() const override { return FCfg; }
    void SetCfg(const ICfgMgrPtr& Value) override { Replace(FCfg, Value); }
    IIdentMgrPtr GetIdent() const override { return FIdent; }
    void SetIdent(const IIdentMgrPtr& Value) override { Replace(FIdent, Value); }
    IDbToolsMgrPtr GetDbTools() const override { return FDbTools; }
    void SetDbTools(const IDbToolsMgrPtr& Value) override { Replace(FDbTools, Value); }
    IArchiveMgrPtr GetArchive() const override { return FArchive; }
    void SetArchive(const IArchiveMgrPtr& Value) override { Replace(FArchive, Value); }
    IGRFCachePtr GetGRFCache() const override { return FGRFCache; }
    void SetGRFCache(const IGRFCachePtr& Value) override { Replace(FGRFCache, Value); }
    ISysAdminMgrPtr GetSysAdmin() const override { return FSysAdmin; }
    void SetSysAdmin(const ISysAdminMgrPtr& Value) override { Replace(FSysAdmin, Value); }
    IProcessControlMgrPtr GetProcessControl() const override { return FProcessControl; }
    void SetProcessControl(const IProcessControlMgrPtr& Value) override { Replace(FProcessControl, Value); }
    ILocalizationMgrPtr GetLocalization() const override { return FLocalization; }
    void SetLocalization(const ILocalizationMgrPtr& Value) override { Replace(FLocalization, Value); }
    IViewControlMgrPtr GetViewControl() const override { return FViewControl; }
    void SetViewControl(const IViewControlMgrPtr& Value) override { Replace(FViewControl, Value); }
    IMapGUIPtr GetGUI() const override { return FGUI; }
    void SetGUI(const IMapGUIPtr& Value) override { Replace(FGUI, Value); }
    IMapOMDPtr GetOMD() const override { return FOMD; }
    void SetOMD(const IMapOMDPtr& Value) override { Replace(FOMD, Value); }
    ISnapMgrPtr GetSnap() const override { return FSnap; }
    void SetSnap(const ISnapMgrPtr& Value) override { Replace(FSnap, Value); }
    IPrintMgrPtr GetPrint() const override { return FPrint; }
    void SetPrint(const IPrintMgrPtr& Value) override { Replace(FPrint, Value); }
    ISoundMgrPtr GetSound() const override { return FSound; }
    void SetSound(const ISoundMgrPtr& Value) override { Replace(FSound, Value); }
    IAscPtr GetAsc() const override { return FASC; }
    void SetAsc(const IAscPtr& Value) override { Replace(FASC, Value); }

    // True when every requested slot is filled. A term whose flag is absent passes, so a mask of 0
    // gives true, while cmiIda | cmiPaint with FPaint empty gives false whatever FIDA holds. A bit
    // outside the four tested here has no effect.
    bool Holds(uint8_t Flags) const override
    {
        return (!(Flags & cmiIda) || FIDA) && (!(Flags & cmiAsc) || FASC) && (!(Flags & cmiPaint) || FPaint) &&
               (!(Flags & cmiGRFCache) || FGRFCache);
    }

    void FreeInterfaces() override;
    void RefreshCfg() override;

private:
    // The old service may end inside the release and look at the registry:
    // the slot already holds the new value by then.
    template <class T>
    static void Replace(std::shared_ptr<T>& Slot, const std::shared_ptr<T>& Value)
    {
        // The exchange empties the slot before it reads Value, so Value must not refer to the slot
        // itself. The getters return copies, so handing a getter's result back to its setter keeps
        // the service.
        std::shared_ptr<T> old = std::exchange(Slot, Value);
        old.reset();
    }
    // Goes through Replace, so a service that ends here and asks the registry for itself already
    // gets null.
    template <class T>
    static void Release(std::shared_ptr<T>& Slot)
    {
        Replace(Slot, std::shared_ptr<T>());
    }

    // The language destroys members from the last to the first, the reverse of the order named at
    // the destructor. That order therefore needs explicit releases, and the place of a field in
    // this list matters.
    std::shared_ptr<IidaManager> FIDA;
    ILayerMgrPtr FLayers;
    IPaintMgrPtr FPaint;
    IIdentMgrPtr FIdent;
    IDbToolsMgrPtr FDbTools;
    IArchiveMgrPtr FArchive;
    IGRFCachePtr FGRFCache;
    ICfgMgrPtr FCfg;
    ISysAdminMgrPtr FSysAdmin;
    IProcessControlMgrPtr FProcessControl;
    ILocalizationMgrPtr FLocalization;
    IViewControlMgrPtr FViewControl;
    IMapGUIPtr FGUI;
    IMapOMDPtr FOMD;
    IPrintMgrPtr FPrint;
    ISnapMgrPtr FSnap;
    ISoundMgrPtr FSound;
    IAscPtr FASC;
};
