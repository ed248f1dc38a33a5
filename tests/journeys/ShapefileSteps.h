#pragma once
// What the journeys that bring shapefiles in do outside the program (GDAL's
// ogr2ogr writes them) and in it (the imports through their wizards, into
// the active file and into a new reference file).
#include "journeys/Journey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace journey {

// Writes the GeoJSON and lets ogr2ogr make a shapefile of it in windows-1250.
bool MakeShapefile(const QString& Dir, const QString& Name, const QByteArray& Json, QString& Error);

// "Nástroje → Aktivní soubor → Importovat → grafiku ze souboru formátu
// Shapefile ..." with File; the messages it showed, joined by " | ".
TScript ImportShapefile(TJourney& J, QString File, QString* Message);

// "Nástroje → Referenční soubory ...", in its table "Soubor → Importovat →
// ze souboru formátu Shapefile ...": Shp typed, the parameters taken as
// offered, the reference file named Name, "Dokončit"; the summary read into
// Summary and confirmed, the attachment agreed to, the table closed.
TScript ImportReferenceShapefile(TJourney& J, QString Shp, QString Name, QString* Summary);

} // namespace journey
