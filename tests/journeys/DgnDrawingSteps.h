#pragma once
// A small design-file drawing laid byte by byte as another system writes
// it, and its import into the active file through the DGN wizard, as the
// journeys that bring drawings in do.
#include "journeys/Journey.h"

#include "kernel/exchange/dgn/DgnFixtures.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace journey {

// The drawing lies around Y 740 000, X 1 045 000 of the national grid, in
// millimetres: the program's seed makes a unit of resolution a millimetre.
constexpr int32_t cY0 = 740000000, cX0 = 1045000000;

// A line string (4) or a shape (6) on Level, laid byte by byte as the
// design format has it: the element header, the display header, the
// vertex count and the vertices in units of resolution. A Link above zero
// appends the DMRS linkage of MicroStation's dBase link (the entity and
// the MSLINK of the element's record) and sets the attribute bit of the
// properties.
QByteArray Element(int Kind, int Level, const QList<dgnfixtures::TPt>& P, int Entity = 0, int Link = 0);

// The drawing as another system writes it, element by element: two line
// strings on level 5 and a shape on level 7 after the seed's type control
// block, then the end of the design. Linked gives element n the record n
// of the street entity 10.
bool WriteDrawing(const QString& Path, QString& Error, bool Linked = false);

// "Nástroje → Aktivní soubor → Importovat → grafiku ze souboru formátu DGN
// ..." with Drawing, every page taken as it comes with what it offers; the
// messages of the run's progress go to Summary. The offer to show what was
// imported is noted in ShowOffer and declined. Ends when the wizard has
// closed (a wizard left open after a run that imported nothing is closed
// with Escape).
TScript ImportDgnIntoActiveFile(TJourney& J, QString Drawing, QStringList& Summary, QString& ShowOffer);

} // namespace journey
