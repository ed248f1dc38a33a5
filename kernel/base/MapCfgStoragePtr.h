#pragma once
// The configuration storage of the map kernel as the interfaces below the
// configuration library pass it on: by name, without its definition, so that
// every place spells the shared pointer the same way.
#include <memory>

class IMapCfgStorage;
using IMapCfgStoragePtr = std::shared_ptr<IMapCfgStorage>;
