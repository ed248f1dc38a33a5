#pragma once
// What the search menu needs of the layer types beside their codes, captions
// (AppServerTypes.h) and menu positions (MapMenuIntf.h): which types it
// searches and the function key of each type's search.
#include "kernel/base/AppServerTypes.h"

#include <array>
#include <cstdint>

// The layer types whose objects the search menu finds, one command each.
extern const TLayerSet LocalizableLayerTypes;
// The function key (1 to 12) of each layer type's search; 0 for none.
extern const std::array<uint8_t, LayerTypeCount> LayerSearchFunctionKeys;
