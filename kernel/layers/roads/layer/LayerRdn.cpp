#include "kernel/layers/roads/layer/LayerRdn.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/Asc.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerMgr.h"

const QString TLayerRdn::PileTableName = QStringLiteral("RoadNet_Pile");
const QString TLayerRdn::ObjTableName = QStringLiteral("RoadNet_Obj");
const QString TLayerRdn::PileSessionName = QStringLiteral("applic");
const QString TLayerRdn::ActionModuleClass = QStringLiteral("TLayerRdnActions");
const QString TLayerRdn::IdentFrameClass = QStringLiteral("TRdnIdentFrame");
const QString TLayerRdn::ConnectToolBarClass = QStringLiteral("TTbRdnConnect");
const QString TLayerRdn::ConnectModeClass = QStringLiteral("TOmRdnConnect");

TLayerRdn::TLayerRdn() : TLayerComm(ltRdn) {}

TLayerRdn::~TLayerRdn() = default;

ILayerConfigPtr TLayerRdn::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerRdnCfg>();
}

std::shared_ptr<ILayerRdnCfg> TLayerRdn::GetCfg()
{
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
    FPileFile = AttachPile();
    FObjFile = AttachObjects();
    FRoadFile = TRoadFile::Attach(database, RoadTableName);
    FRoadLapFile = TRoadLapFile::Attach(database, RoadLapTableName);
    FJunctionFile = TJunctionFile::Attach(database, JunctionTableName);

    QVariantMap module;
    RunClassCreator(ActionModuleClass, module, caller);
    QVariantMap frame{{QStringLiteral("LayerType"), int(ltRdn)}};
    RunClassCreator(IdentFrameClass, frame, caller);
    // Connecting objects to the network needs objects to connect.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    if (layers && layers->GetGrf()) {
        QVariantMap toolBar;
        RunClassCreator(ConnectToolBarClass, toolBar, caller);
        QVariantMap mode{{QStringLiteral("Mode"), int(omRdnConnect)}};
        RunClassCreator(ConnectModeClass, mode, caller);
    }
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
    return TableThere(FObjFile, &TLayerRdn::AttachObjects);
}

bool TLayerRdn::ExistsRoadFile()
{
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
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetTableTime(asc->GetDbProxy(ltRdn), TableName) : 0;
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
    if (!ObjTableThere())
        return {};
    QString log;
    const IMapObjectPtr obj = FObjFile->ObjectRead(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0), log);
    const auto palette = std::dynamic_pointer_cast<IObjPalette>(obj);
    return palette ? palette->GetPalette() : TPalette();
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
    RegisterLayerClass(ltRdn, [] { return std::make_shared<TLayerRdn>(); });
}
