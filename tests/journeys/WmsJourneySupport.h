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

// The button of an enabled action on a shown tool bar of the main window.
QWidget* MainBarButton(const QString& Name);

// The drop-down menu named Name while it is open.
QWidget* OpenMenu(const QString& Name);

// The view tool bar's scale menu opened by its arrow, Scale typed into
// "Vlastní" and taken with Enter: the map shows 1 : Scale.
TScript ShowScale(TJourney& J, double Scale);

// "Překreslit" of the view tool bar: the tree's switches change settings,
// the map is drawn anew by the user.
TScript Repaint(TJourney& J);

} // namespace journey
