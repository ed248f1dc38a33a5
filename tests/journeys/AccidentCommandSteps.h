#pragma once
// Steps of the journeys that run the accident application's long commands
// over an office's accidents: the variant set up, a big police file around
// the view, a node of the reduced network drawn by hand, the cross test
// that localises the accidents to it.
#include "journeys/Journey.h"
#include "journeys/PoliceFiles.h"

#include "kernel/base/MapTypes.h"

namespace journey {

// The administrator's "/setup Variable" before the first start (as
// "zefu=true"); false when the setup failed.
bool SetUpVariant(const char* Variable);

// The middle of the active map window's view.
TMapCoordF ViewMiddle();

// A police file in the text form of the variant that reads the detail
// files, its main file alone: Count accidents on a grid of 5 m, 250 a row,
// "K1" on, around the middle of the view.
TImportFiles AccidentsAroundTheView(TJourney& J, const QString& Stem, int Count);

// The node Number of the reduced network drawn by hand in the middle of the
// view (the variant's group "Redukovaná liniová síť"), zoomed in first.
TScript DrawNodeInTheView(TJourney& J, int Number);

// "Nástroje → Aktivní soubor → Křížový test ...": every object, on the page
// "Primární databáze" the localisation of the accidents to the reduced
// network switched on, "Opravit / smazat", "Testovat". Ends once the run is
// started; the dialog stays.
TScript StartLocalisationRepair(TJourney& J);
extern const QString CrossTestCaption;

} // namespace journey
