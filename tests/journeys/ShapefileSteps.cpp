#include "journeys/ShapefileSteps.h"

#include <QFile>

namespace journey {

// Writes the GeoJSON and lets ogr2ogr make a shapefile of it in windows-1250.
bool MakeShapefile(const QString& Dir, const QString& Name, const QByteArray& Json, QString& Error)
{
    const QString json = Dir + u'/' + Name + QStringLiteral(".geojson");
    QFile f(json);
    if (!f.open(QIODevice::WriteOnly) || f.write(Json) != Json.size())
        return Error = QStringLiteral("cannot write ") + json, false;
    f.close();
    const TRunResult r = RunTool(QStringLiteral("ogr2ogr"),
                                 {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), Dir + u'/' + Name + QStringLiteral(".shp"),
                                  json, QStringLiteral("-lco"), QStringLiteral("ENCODING=CP1250")});
    if (r.Code != 0)
        return Error = QStringLiteral("ogr2ogr: ") + r.Err, false;
    return true;
}

TScript ImportShapefile(TJourney& J, QString File, QString* Message)
{
    J.ChooseMenu({QStringLiteral("Nástroje"), QStringLiteral("Aktivní soubor"), QStringLiteral("Importovat"),
                  QStringLiteral("grafiku ze souboru formátu Shapefile ...")});
    QStringList messages;
    auto wizard = RunWizard(J, QStringLiteral("Import ze Shapefile do aktivního souboru"),
                            {{QStringLiteral("cbeSourceFileName"), File}}, &messages);
    co_await wizard;
    *Message = messages.join(QStringLiteral(" | "));
}


} // namespace journey
