#pragma once
// The services that the per-thread registry (MapInterface.h) hands out, as
// abstract classes. Each is declared here, at the lowest folder that reaches
// it, and implemented by its own subsystem; every declaration holds only the
// operations that code below that subsystem calls, and grows with them. The
// database manager (IidaManager) is declared by the database layer.
//
// QtCore only: the user-interface services are reached through these
// declarations without pulling a widget header into the lower libraries.
#include "kernel/base/AppServerTypes.h"

#include <memory>

class IidaManager;

// One map layer.
class ILayerComm
{
public:
    virtual ~ILayerComm() = default;
};

// Layer manager: the layers of the program by their type.
class ILayerMgr
{
public:
    virtual ~ILayerMgr() = default;
    // The layer of that type; null when the program has none.
    virtual std::shared_ptr<ILayerComm> GetLayer(TLayerType Layer) = 0;
};

// Paint manager: draws the map of a window.
class IPaintMgr
{
public:
    virtual ~IPaintMgr() = default;
};

// Configuration manager of the logged-in user.
class ICfgMgr
{
public:
    virtual ~ICfgMgr() = default;
};

// Identification manager: the objects under the pointer.
class IIdentMgr
{
public:
    virtual ~IIdentMgr() = default;
};

// Database tools: code books, companies, templates and the lock manager.
class IDbToolsMgr
{
public:
    virtual ~IDbToolsMgr() = default;
};

// Archive of changes with undo and redo. A type of its own, never converted
// into the database tools although both stand side by side in the registry.
class IArchiveMgr
{
public:
    virtual ~IArchiveMgr() = default;
};

// Cache of graphic-file definition records and open files.
class IGRFCache
{
public:
    virtual ~IGRFCache() = default;
};

// System administration: users, groups and the logged-in user.
class ISysAdminMgr
{
public:
    virtual ~ISysAdminMgr() = default;
};

// Control of tracked long processes.
class IProcessControlMgr
{
public:
    virtual ~IProcessControlMgr() = default;
};

// Location search: shows an object or a place in the map.
class ILocalizationMgr
{
public:
    virtual ~ILocalizationMgr() = default;
};

// View control: zoom steps, view memory and view limits.
class IViewControlMgr
{
public:
    virtual ~IViewControlMgr() = default;
};

// Registry of the user interface: main form, menus, tool bars, tool windows
// and map windows.
class IMapGUI
{
public:
    virtual ~IMapGUI() = default;
    // Takes over a changed configuration or changed rights.
    virtual void RefreshCfg() = 0;
};

// Operating-mode dispatcher.
class IMapOMD
{
public:
    virtual ~IMapOMD() = default;
    // Takes over a changed configuration or changed rights.
    virtual void RefreshCfg() = 0;
};

// Print manager.
class IPrintMgr
{
public:
    virtual ~IPrintMgr() = default;
};

// Snapping manager.
class ISnapMgr
{
public:
    virtual ~ISnapMgr() = default;
};

// Sound manager.
class ISoundMgr
{
public:
    virtual ~ISoundMgr() = default;
};

// Application-server client.
class IAsc
{
public:
    virtual ~IAsc() = default;
};

using ILayerMgrPtr = std::shared_ptr<ILayerMgr>;
using IPaintMgrPtr = std::shared_ptr<IPaintMgr>;
using ICfgMgrPtr = std::shared_ptr<ICfgMgr>;
using IIdentMgrPtr = std::shared_ptr<IIdentMgr>;
using IDbToolsMgrPtr = std::shared_ptr<IDbToolsMgr>;
using IArchiveMgrPtr = std::shared_ptr<IArchiveMgr>;
using IGRFCachePtr = std::shared_ptr<IGRFCache>;
using ISysAdminMgrPtr = std::shared_ptr<ISysAdminMgr>;
using IProcessControlMgrPtr = std::shared_ptr<IProcessControlMgr>;
using ILocalizationMgrPtr = std::shared_ptr<ILocalizationMgr>;
using IViewControlMgrPtr = std::shared_ptr<IViewControlMgr>;
using IMapGUIPtr = std::shared_ptr<IMapGUI>;
using IMapOMDPtr = std::shared_ptr<IMapOMD>;
using IPrintMgrPtr = std::shared_ptr<IPrintMgr>;
using ISnapMgrPtr = std::shared_ptr<ISnapMgr>;
using ISoundMgrPtr = std::shared_ptr<ISoundMgr>;
using IAscPtr = std::shared_ptr<IAsc>;
