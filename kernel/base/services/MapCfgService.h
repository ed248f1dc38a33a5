#pragma once
// The base of every service that keeps settings in a section of the user's
// configuration.

#include "kernel/base/MapCfgStoragePtr.h"

#include <QString>
#include <memory>

class ICfgReg;
class IRightsReg;

// A service that keeps settings in one section of the user's configuration
// and offers a page of them: what the configuration manager calls on each.
class IMapCfgService
{
public:
    virtual ~IMapCfgService() = default;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        (void)Cfg;
        (void)Section;
    }
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
    {
        (void)Cfg;
        (void)Section;
    }
    virtual void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Reg, const QString& Section,
                                       const QString& Description)
    {
        (void)Reg;
        (void)Section;
        (void)Description;
    }
    // Registers the service's rights when the rights of all modules are
    // registered; most services have none.
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) { (void)Rights; }
};
