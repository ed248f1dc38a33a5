#pragma once
// What the web map service journeys do as a user: connect a service of the
// tests' own server in "WMS ..." and switch the layer on in the display tree.
#include "journeys/Journey.h"
#include "kernel/layers/wms/LayerWmsCfg.h"

#include <QString>

namespace journey {

// The WMS layer's settings, once the layer manager made the layer.
TLayerWmsCfgPtr WmsLayerCfg();

// "Nástroje" → "WMS ...", "Přidat" with Url, the dialog confirmed; Caption
// gets the service's caption as the dialog listed it.
TScript ConnectWmsService(TJourney& J, QString Url, QString& Caption);

// The layer's drawing switch in the display tree, clicked and taken.
TScript SwitchWmsLayerOn(TJourney& J);

} // namespace journey
