#pragma once
// What the journeys that bring shapefiles in and take them out do outside
// the program (GDAL's tools write and read the files) and in it (the import
// and export wizards, page by page).
#include "journeys/Journey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace journey {

// How a tool outside the program ended and what it wrote.
struct TRunResult
{
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs Program with Args to its end (two minutes at most).
TRunResult RunTool(const QString& Program, const QStringList& Args);

// Writes the GeoJSON and lets ogr2ogr make a shapefile of it in windows-1250.
bool MakeShapefile(const QString& Dir, const QString& Name, const QByteArray& Json, QString& Error);

// Goes through a wizard of the import and export dialogs as a person does:
// on each page the edits named in Typed (object name, text) get their text
// once they show, then "Další" or "Dokončit"; each message shown on the way
// is read (into Messages) and confirmed. Ends when the wizard has closed.
TScript RunWizard(TJourney& J, QString Title, QList<std::pair<QString, QString>> Typed, QStringList* Messages,
                  std::function<void(QWidget* Wizard)> OnPage = {});

// "Nástroje → Aktivní soubor → Importovat → grafiku ze souboru formátu
// Shapefile ..." with File; the messages it showed, joined by " | ".
TScript ImportShapefile(TJourney& J, QString File, QString* Message);

} // namespace journey
