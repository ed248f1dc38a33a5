#pragma once
// The configuration manager of the logged-in user, and the desktop storage's
// INI view that windows keep their placement in.
#include "kernel/base/DocumentCfg.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/PictureIntf.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class ICfgReg;
class IRightsReg;
class TCustomIniFile;

// The INI view of the logged-in user's desktop storage, in which windows keep
// their placement; null while no configuration manager is active.
inline TCustomIniFile* DesktopIniFile = nullptr;
// The application's part of the configuration, handed the storage and the
// section "App" while the configuration manager loads, saves or registers
// its pages.
using TOnLoadConfiguration = std::function<void(const IMapCfgStoragePtr& Cfg, const QString& Section)>;
using TOnSaveConfiguration = std::function<void(const IMapCfgStoragePtr& Cfg, const QString& Section)>;
using TOnRegisterConfiguration =
    std::function<void(const std::shared_ptr<ICfgReg>& Reg, const QString& Section, const QString& Description)>;

// Told wherever what the configuration keeps has changed (a file attached,
// detached or switched, a layer of the display tree switched or moved): the
// active configuration manager stores it shortly after, so that a crash, a
// kill or a lost connection loses nothing the user set up. Empty while no
// manager is active.
inline std::function<void()> ConfigurationChangedHook;
inline void ConfigurationChanged()
{
    if (ConfigurationChangedHook)
        ConfigurationChangedHook();
}

// Configuration manager of the logged-in user.
class ICfgMgr
{
public:
    virtual ~ICfgMgr() = default;
    // The logged-in user's own configuration store, kept between runs; null
    // while no user's configuration is loaded.
    virtual IMapCfgStoragePtr GetDyn() { return nullptr; }
    // Attach to and detach from the logged-in user.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Reads the user's configuration and hands it to every service, and
    // stores it; with Dyn also the desktop (the window layout).
    virtual void LoadConfiguration(bool Dyn) { (void)Dyn; }
    virtual void SaveConfiguration(bool Dyn) { (void)Dyn; }
    // The user's formats of coordinates and angles in texts.
    virtual TCoordFormat GetCoordFormat() { return cfJTSKmm; }
    virtual TMapAngleFormat GetAngleFormat() { return afDeg; }
    // The size of the controls in percent; 100 is the size the forms are
    // designed for.
    virtual int32_t GetControlSize() { return 100; }
    // Opens the configuration editor for that user at the page named
    // StartFrame; true when the user confirmed it.
    virtual bool EditCfg(uint32_t UserID, const QString& StartFrame)
    {
        (void)UserID;
        (void)StartFrame;
        return false;
    }
    // The rights and the configuration pages the manager registers.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg) { (void)Reg; }
    // The desktop flags of the environment: empty the stored desktop at the
    // next login ("DeleteOnce"), store it at logout ("Save").
    virtual bool GetDesktopDeleteOnce() { return false; }
    virtual bool GetDesktopSave() { return true; }
    virtual void SetDesktopDeleteOnce(bool Value) { (void)Value; }
    virtual void SetDesktopSave(bool Value) { (void)Value; }
    // The JPEG quality (0..100) and the document module's settings.
    virtual TJpegQuality GetJpegQuality() { return 85; }
    virtual TDocumentCfg GetDocument() { return {}; }
    // The application's hooks, each called with the section "App".
    virtual TOnLoadConfiguration GetOnLoad() { return {}; }
    virtual void SetOnLoad(const TOnLoadConfiguration& Value) { (void)Value; }
    virtual TOnSaveConfiguration GetOnSave() { return {}; }
    virtual void SetOnSave(const TOnSaveConfiguration& Value) { (void)Value; }
    virtual TOnRegisterConfiguration GetOnRegister() { return {}; }
    virtual void SetOnRegister(const TOnRegisterConfiguration& Value) { (void)Value; }
    // Opens the configuration editor for those users at the page whose
    // section is StartFrame; true when the user confirmed it.
    virtual bool EditCfg(const TCardinalDynArray& Users, const QString& StartFrame)
    {
        (void)Users;
        (void)StartFrame;
        return false;
    }
};
using ICfgMgrPtr = std::shared_ptr<ICfgMgr>;
