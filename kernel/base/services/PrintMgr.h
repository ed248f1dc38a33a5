#pragma once
// The print manager.
#include "kernel/base/services/MapCfgService.h"

#include <memory>

// Print manager.
class IPrintMgr : public IMapCfgService
{
public:
    virtual ~IPrintMgr() = default;
};
using IPrintMgrPtr = std::shared_ptr<IPrintMgr>;
