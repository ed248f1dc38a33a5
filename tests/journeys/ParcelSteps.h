#pragma once
// Steps of the journeys through the parcel layer's commands.
#include "journeys/Journey.h"
#include "kernel/base/MapTypes.h"

#include <QString>

namespace journey {

// Until the parcel layer is up with the cadastre's parcel table.
TScript UntilTheCadastre(TJourney& J);
// "Nástroje → Parcely → Propojení hranic parcel s informačními daty ...",
// its question (its text into Question, when given) answered Yes; ends
// once the run has been started.
TScript StartTheLink(TJourney& J, QString* Question = nullptr);
// The same run to its end: the counts (a word on the pile's time before
// them, confirmed) read into Counts and closed. The run may take up to
// TimeoutMs.
TScript LinkTheGraphics(TJourney& J, QString& Counts, int TimeoutMs = TJourney::DefaultTimeoutMs,
                        QString* Question = nullptr);

// The scale of the active map window; 0 without one.
double ActiveScale();
// Narrows the active map window with rubber bands of the zoom mode (chosen
// from "Režimy") about Centre until its scale is Scale or finer; the zoom
// mode is left running.
TScript ZoomOnto(TJourney& J, TMapCoordF Centre, double Scale);
// The parcel layer's identification switched on in its row of the display
// tree, the zoom mode ended (its menu item again) to the identification
// mode, and a click at At; Identified gets the texts of the
// identification window once they hold Text.
TScript IdentifyParcel(TJourney& J, TMapCoordF At, QString Text, QStringList& Identified);

} // namespace journey
