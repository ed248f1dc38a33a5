/*
 * Implements the map's service registry with slots that read as empty and ignore what is set, so
 * that code under test can run with just the services a test supplies. One macro writes the getter
 * and setter of a slot and is undefined again at the end, so it does not reach the including
 * files.
 */
#pragma once
// A service registry whose slots are all empty and keep nothing; a test
// derives from it and overrides the one or two slots it fills.
#include "kernel/base/MapInterface.h"

// Ida, for example, becomes GetIda and SetIda. Setting a service and reading it back still gives
// an empty value, so a derived class must override the getter to supply one.
#define KARBO_EMPTY_SLOT(Name, Type)                                                                                   \
    Type Get##Name() const override { return {}; }                                                                    \
    void Set##Name(const Type&) override {}

class TEmptyRegistry : public IMapInterface
{
public:
    KARBO_EMPTY_SLOT(Ida, std::shared_ptr<IidaManager>)
    KARBO_EMPTY_SLOT(Layers, ILayerMgrPtr)
    KARBO_EMPTY_SLOT(Paint, IPaintMgrPtr)
    KARBO_EMPTY_SLOT(Cfg, ICfgMgrPtr)
    KARBO_EMPTY_SLOT(Ident, IIdentMgrPtr)
    KARBO_EMPTY_SLOT(DbTools, IDbToolsMgrPtr)
    KARBO_EMPTY_SLOT(Archive, IArchiveMgrPtr)
    KARBO_EMPTY_SLOT(GRFCache, IGRFCachePtr)
    KARBO_EMPTY_SLOT(SysAdmin, ISysAdminMgrPtr)
    KARBO_EMPTY_SLOT(ProcessControl, IProcessControlMgrPtr)
    KARBO_EMPTY_SLOT(Localization, ILocalizationMgrPtr)
    KARBO_EMPTY_SLOT(ViewControl, IViewControlMgrPtr)
    KARBO_EMPTY_SLOT(GUI, IMapGUIPtr)
    KARBO_EMPTY_SLOT(OMD, IMapOMDPtr)
    KARBO_EMPTY_SLOT(Snap, ISnapMgrPtr)
    KARBO_EMPTY_SLOT(Print, IPrintMgrPtr)
    KARBO_EMPTY_SLOT(Sound, ISoundMgrPtr)
    KARBO_EMPTY_SLOT(Asc, IAscPtr)
    void FreeInterfaces() override {}
    void RefreshCfg() override {}
};

#undef KARBO_EMPTY_SLOT
