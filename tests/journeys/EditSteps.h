#pragma once
// The steps of the journeys in which users draw a line and take it into
// their graphic edit.
#include "journeys/Journey.h"

#include <QStringList>

struct TMapCoordF;

namespace journey {

// The line edit mode runs.
bool EditingLine();

// The administrator's first login, in which he adds NOVAK (AdministratorAddsNovak),
// and his line across the middle of the view (At gets it), from 30 m below
// it to 30 m above, of a level of his own ("100 Místní data\Linie") in the
// application's file, drawn by hand at 1 : 10 000. Ends when it is written.
TScript AdministratorAddsNovakAndDrawsALine(TJourney& J, TMapCoordF& At);

// The running line edit ended through "Režimy → Ukončit reřim"; each
// message his program shows on the way is noted in Told and confirmed.
// Ends when the mode has ended.
TScript EndTheLineEdit(TJourney& J, QStringList& Told);

} // namespace journey
