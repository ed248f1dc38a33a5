#pragma once
// The location search.
#include "kernel/base/services/MapCfgService.h"

#include <cstdint>
#include <memory>

// Location search: shows an object or a place in the map.
class ILocalizationMgr : public IMapCfgService
{
public:
    virtual ~ILocalizationMgr() = default;
    // The greatest number of objects one layer's text search collects.
    virtual int32_t GetFindTextMax() { return 20; }
};
using ILocalizationMgrPtr = std::shared_ptr<ILocalizationMgr>;
