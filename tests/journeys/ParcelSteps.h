#pragma once
// Steps of the journeys through the parcel layer's commands.
#include "journeys/Journey.h"
#include "kernel/base/MapTypes.h"

#include <QString>

namespace journey {

// A fresh installation's start: the notice of the administrator's first
// password confirmed, until the login dialog is shown (the land register's
// load may put its tables in before the login).
TScript UntilTheFirstLoginDialog(TJourney& J);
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

// The cadastre's parcel table of the small area (partest's parcels) in
// Database, every parcel not yet linked with its graphics, as the land
// register's load leaves it.
void WriteSmallParTable(const QString& Database);
// The parcel layer's identification switched on in its row of the display
// tree, the zoom mode ended (its menu item again) to the identification
// mode, and a click at At; Identified gets the texts of the
// identification window once they hold Text.
TScript IdentifyParcel(TJourney& J, TMapCoordF At, QString Text, QStringList& Identified);

} // namespace journey
