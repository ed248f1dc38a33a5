/*
 * Ties the road-network layer to its database tables. Activate attaches the pile, the object file
 * and the three record tables, and Deactivate closes them; in between, these five members are the
 * state that the existence queries, palettes and info text read. The object file is the one these
 * queries can attach anew, while table times are looked up by name without touching the members.
 */
#include "kernel/layers/roads/layer/LayerRdn.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/Asc.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/networks/NetLayer.h"

TLayerRdn::TLayerRdn() : TLayerComm(ltRdn) {}

TLayerRdn::~TLayerRdn() = default;

ILayerConfigPtr TLayerRdn::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerRdnCfg>();
}

std::shared_ptr<ILayerRdnCfg> TLayerRdn::GetCfg()
{
    // The cast gives null when there is no configuration or it lacks this interface; Draw and
    // DrawLevels test for that.
    return std::dynamic_pointer_cast<ILayerRdnCfg>(Cfg());
}

QString TLayerRdn::NetDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltRdn) : QString();
}

IPileFilePtr TLayerRdn::AttachPile()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    return ida ? TPileFile::Attach(ida->GetSession(PileSessionName), NetDatabase(), PileTableName, QString(), false)
               : nullptr;
}

IGrfFilePtr TLayerRdn::AttachObjects()
{
    return TGrfFile::PublicAttach(ltRdn, NetDatabase(), ObjTableName, QString());
}

// --- activation ---------------------------------------------------------------

void TLayerRdn::Activate()
{
    const QString caller = QStringLiteral("TLayerRdn.Activate");
    const QString database = NetDatabase();
    // Null without a map or its data manager. Paint then returns lrError, whereas an attached pile
    // whose table is not made yet gives lrOK.
    FPileFile = AttachPile();
    FObjFile = AttachObjects();
    FRoadFile = TRoadFile::Attach(database, RoadTableName);
    FRoadLapFile = TRoadLapFile::Attach(database, RoadLapTableName);
    FJunctionFile = TJunctionFile::Attach(database, JunctionTableName);

    // Comes after the attachments, so that whatever these classes ask of the layer finds the
    // members already set.
    netlayer::RunActivationClasses(caller, ltRdn, omRdnConnect,
                                   {ActionModuleClass, IdentFrameClass, ConnectToolBarClass, ConnectModeClass});
}

void TLayerRdn::Deactivate()
{
    CloseAndNil(FPileFile);
    CloseAndNil(FObjFile);
    CloseAndNil(FRoadFile);
    CloseAndNil(FRoadLapFile);
    CloseAndNil(FJunctionFile);
}

// --- existence, times, palettes ----------------------------------------------

bool TLayerRdn::ExistsObjFile()
{
    return ObjTableThere();
}

bool TLayerRdn::ObjTableThere()
{
    // Takes the member together with its attach function, so FObjFile may be a different object
    // after this call.
    return TableThere(FObjFile, &TLayerRdn::AttachObjects);
}

bool TLayerRdn::ExistsRoadFile()
{
    // Unlike ObjTableThere, this passes no attach function and looks just at the file Activate
    // attached.
    return Usable(FRoadFile);
}

bool TLayerRdn::ExistsRoadLapFile()
{
    return Usable(FRoadLapFile);
}

bool TLayerRdn::ExistsJunctionFile()
{
    return Usable(FJunctionFile);
}

TDateTime TLayerRdn::TableTime(const QString& TableName)
{
    return netlayer::TableTime(ltRdn, TableName);
}

TDateTime TLayerRdn::ObjFileTime()
{
    return TableTime(ObjTableName);
}

TDateTime TLayerRdn::RoadFileTime()
{
    return TableTime(RoadTableName);
}

TDateTime TLayerRdn::RoadLapFileTime()
{
    return TableTime(RoadLapTableName);
}

TDateTime TLayerRdn::JunctionFileTime()
{
    return TableTime(JunctionTableName);
}

TPalette TLayerRdn::GetDrawPalette()
{
    // The check has to come first, since it may replace FObjFile, which is dereferenced right
    // after it.
    return ObjTableThere() ? netlayer::ObjectsPalette(*FObjFile) : TPalette();
}

TPalette TLayerRdn::DrawPalette(const QString& TableName)
{
    // The pile holds the one palette the layer draws with.
    (void)TableName;
    return Usable(FPileFile) ? FPileFile->GetPalette() : TPalette();
}

QString TLayerRdn::DataFileInfo()
{
    return Usable(FRoadFile) ? FRoadFile->GetAppData(QStringLiteral("Info")) : QString();
}

// --- registration -------------------------------------------------------------

void RegisterLayerRdnClass()
{
    // Registers a creator, not a layer: each call makes a new TLayerRdn, which holds no tables
    // until Activate.
    RegisterLayerClass(ltRdn, [] { return std::make_shared<TLayerRdn>(); });
}
