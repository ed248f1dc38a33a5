#pragma once
// The application record that the server sends at connect: titles, the
// configuration database, the database behind each layer kind and module,
// the owner data and the application variables.
#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/Xml.h"

#include <QStringList>
#include <QMap>
#include <array>

class TApplicationData
{
public:
    QString AppTitle;
    QString WndTitle;
    QString DefaultAppTableName;
    QString CfgDbName;
    uint32_t AppOwner = 0;
    QString AppOwnerName;
    TMapRectF WorkingRect;
    std::array<QString, LayerTypeCount> DbProxy;
    QMap<TAppModule, QString> ModuleProxy;
    // "name=value" lines.
    QStringList AppVars;
    // When the installation was enrolled (TDateTime; 0 when not told).
    double EnrollDate = 0;

    QString GetDbProxy(TLayerType Layer) const { return DbProxy[size_t(Layer)]; }
    // The module's own database; that of the graphic files when it has none.
    QString GetAppModuleProxy(TAppModule Module) const;
    QString GetAppvar(const QString& Name) const;
    // Writes the record into Node and reads it back; a missing key gives its
    // default, never an error. Only the layer kinds that have a database in
    // the record travel.
    void SaveToXml(const IXmlNodePtr& Node) const;
    void LoadFromXml(const IXmlNodePtr& Node);
};
