#pragma once
// The steps of the journeys in which users draw a line and take it into
// their graphic edit.
#include "journeys/Journey.h"

#include <QByteArray>
#include <QStringList>

struct TMapCoordF;

namespace journey {

// The lines of the journeys that edit many at once lie on a grid of 10 m
// around Y 740 000, X 1 045 000, cColumns to a row.
inline constexpr double cGridY = 740000, cGridX = 1045000;
inline constexpr int cColumns = 60;

// Where the grid's line I starts.
TMapCoordF GridLineStart(int I);

// Count lines of the grid, each 5 m long upwards, as GDAL's GeoJSON in the
// east-north form (for MakeShapefile).
QByteArray GridLines(int Count);

// The journey's installation folder, a Shapefile "linie" of Count lines of
// the grid written there (MakeShapefile); empty with Error where it failed.
QString FolderWithGridLines(TJourney& J, int Count, QString& Error);

// The same person's program as the journey's whose installation is Folder:
// its data, settings and runtime folder; false when it could not be.
bool SameProgramAs(TJourney& J, const QString& Folder);

// The caption of "Úpravy → Zpět" as it reads now, and whether it is offered.
QString UndoOffer();

// User's login with Password on an installation he used before (Login gets
// the messages confirmed on the way), then the graphic file File, once the
// layer display lists it, made active.
TScript LogInWithFileActive(TJourney& J, QString User, QString Password, QString File, QStringList& Login);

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
