#pragma once
// A registry whose only service is a configuration manager handing out one
// user store: enough for code that keeps its state in the user's store.
#include "kernel/base/MapInterface.h"
#include "support/EmptyRegistry.h"

#include <utility>

class TStoreCfg : public ICfgMgr
{
public:
    explicit TStoreCfg(IMapCfgStoragePtr Store) : FStore(std::move(Store)) {}
    IMapCfgStoragePtr GetDyn() override { return FStore; }

private:
    IMapCfgStoragePtr FStore;
};

class TCfgOnlyRegistry : public TEmptyRegistry
{
public:
    explicit TCfgOnlyRegistry(ICfgMgrPtr Cfg) : FCfg(std::move(Cfg)) {}
    ICfgMgrPtr GetCfg() const override { return FCfg; }
    void SetCfg(const ICfgMgrPtr& Value) override { FCfg = Value; }
    void FreeInterfaces() override { FCfg.reset(); }

private:
    ICfgMgrPtr FCfg;
};
