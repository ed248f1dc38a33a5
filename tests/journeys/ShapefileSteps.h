#pragma once
// What the journeys that bring shapefiles in and take them out do outside
// the program (GDAL's tools write and read the files, through RunTool of
// Journey.h) and in it (the import wizard, through RunWizard).
#include "journeys/Journey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace journey {

// Writes the GeoJSON and lets ogr2ogr make a shapefile of it in windows-1250.
bool MakeShapefile(const QString& Dir, const QString& Name, const QByteArray& Json, QString& Error);

// "Nástroje → Aktivní soubor → Importovat → grafiku ze souboru formátu
// Shapefile ..." with File; the messages it showed, joined by " | ".
TScript ImportShapefile(TJourney& J, QString File, QString* Message);

} // namespace journey
