/*
 * Attaches the pile, the action table and the code table of one database and keeps a summary of
 * their content in FInfo, from which the layer's lists are answered. Activate must run first: it
 * attaches the tables, starts listening for changes and only then reads the summary and runs the
 * creators of the commands and the identification frame. Later changes come in through ReloadInfo,
 * which rebuilds the summary, updates the configuration and redefines the display. The record
 * methods pass through to the action table and give false, zero or a default when it is not
 * attached.
 */
#include "kernel/layers/dsps/LayerDsp.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/Asc.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/dsps/BrDsps.h"
#include "kernel/layers/dsps/LayerDspActions.h"
#include "kernel/layers/dsps/LayerDspCfg.h"

#include <algorithm>

using namespace dspstables;

namespace {

// The pile is reached through this session of the database manager.
const QString PileSession = QStringLiteral("applic");

} // namespace

TLayerDsp::TLayerDsp() : TLayerComm(ltDsp) {}

TLayerDsp::~TLayerDsp() = default;

ILayerConfigPtr TLayerDsp::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerDspCfg>();
}

std::shared_ptr<ILayerDspCfg> TLayerDsp::GetCfg()
{
    return std::dynamic_pointer_cast<ILayerDspCfg>(Cfg());
}

QList<TPileType> TLayerDsp::TypesOfKinds(const TPileKindArray& Kinds)
{
    QList<TPileType> types;
    for (uint8_t kind : Kinds) {
        // A kind beyond the table gets the type of entry 0 and never reads past the end. Several
        // kinds can share a type, which is added just once.
        const TPileType t = kind < PileKindTypes.size() ? PileKindTypes[kind] : PileKindTypes[0];
        if (!types.contains(t))
            types << t;
    }
    std::sort(types.begin(), types.end());
    return types;
}

void TLayerDsp::Activate()
{
    const QString database = DspsDatabase();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Without a database manager the pile stays null; the methods that use it test for that.
    FFile = ida ? TPileFile::Attach(ida->GetSession(PileSession), database, PileTable, QString(), true) : nullptr;
    FDatFile = TDspsDatFile::Attach(database, DatTable, true);
    FCodeFile = TCodeFile::Attach(ftDspCodeFile, database, CodeTable, true);
    // Attached tables open at their first use: this one is made now, so that
    // the code-list commands find it.
    if (FCodeFile)
        FCodeFile->Count(KindLocationCode);
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        // The handler holds a weak pointer, so it does not keep the layer alive, and a message
        // that comes after the layer is gone does nothing.
        const std::weak_ptr<TLayerComm> self = weak_from_this();
        asc->SetReceiveMessage(mtUpdateDsps, [self](uint32_t, const QString&) {
            if (const auto layer = std::dynamic_pointer_cast<TLayerDsp>(self.lock()))
                layer->ReloadInfo();
        });
    }
    readInfo();
    // The creators run last, when the tables are attached and the summary is read, so what they
    // create can already ask the layer.
    RunModuleAndFrameCreators(QStringLiteral("TLayerDsp.Activate"), ActionsClass, IdentFrameClass, ltDsp);
}

void TLayerDsp::Deactivate()
{
    // The handler goes first; a message arriving between the closing steps would otherwise start a
    // reload on tables being closed.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->SetReceiveMessage(mtUpdateDsps, TReceiveMessageEvent());
    CloseAndNil(FFile);
    CloseAndNil(FDatFile);
    CloseAndNil(FCodeFile);
}

void TLayerDsp::readInfo()
{
    // Starting from an empty summary means that a table that is not attached leaves its part empty
    // and no old values stay behind.
    FInfo = TLayerDspInfo();
    // Asking for the global info opens the pile, which creates it when missing.
    if (FFile) {
        const TPileFileGlobalInfo info = FFile->GetGlobalInfo();
        FInfo.Rect = info.Rect;
        FInfo.Kinds = info.Kinds;
        FInfo.Types = TypesOfKinds(info.Kinds);
        FInfo.Levels = info.Levels;
    }
    // The action numbers come from the action table and not from the pile, so an action without
    // elements is listed too.
    if (FDatFile)
        FInfo.Actions = FDatFile->Actions();
}

void TLayerDsp::ReloadInfo()
{
    // Closed, the pile reopens with the global info another client wrote.
    if (FFile)
        FFile->Close();
    readInfo();
    // The level tree and the drawn flags follow the new actions and codes;
    // the display window shows the new tree.
    if (const std::shared_ptr<ILayerDspCfg> cfg = GetCfg())
        cfg->Update();
    TTwLayerDisplay::Redefine();
}

void TLayerDsp::RecalcGlobalInfo()
{
    // Both recalculations must be finished before ReloadInfo, which closes the pile and reads the
    // new values back.
    if (FFile)
        FFile->RecalcGlobalInfo(pmProgress, QStringLiteral("Přepočítat společné informace"));
    if (FDatFile)
        FDatFile->RecalcActions();
    ReloadInfo();
}

bool TLayerDsp::ExistsObjFile()
{
    const QString database = DspsDatabase();
    return TableThere(FFile, [&database] {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        return ida ? TPileFile::Attach(ida->GetSession(PileSession), database, PileTable, QString(), true) : nullptr;
    });
}

bool TLayerDsp::ExistsDatFile()
{
    return FDatFile && FDatFile->TableExists();
}

int32_t TLayerDsp::LastActionNumber()
{
    return FDatFile ? FDatFile->LastFreeNumber() : 0;
}

bool TLayerDsp::ActionExists(int32_t Id)
{
    return FDatFile && FDatFile->RecordExists(Id);
}

bool TLayerDsp::EcExists(const QString& Ec)
{
    return FDatFile && FDatFile->EcExists(Ec);
}

bool TLayerDsp::ActionDatDelete(int32_t Id)
{
    return FDatFile && FDatFile->RecordDelete(Id);
}

void TLayerDsp::noteAction(int32_t Id)
{
    // A record can be found in the table while its number is still absent from the summary, for
    // example one added since the last reload. With 3 and 7 known, reading action 5 gives 3, 5, 7;
    // a known number changes nothing.
    if (FInfo.Actions.contains(Id))
        return;
    FInfo.Actions << Id;
    std::sort(FInfo.Actions.begin(), FInfo.Actions.end());
}

bool TLayerDsp::ActionDatRead(int32_t Id, TDspsDatRec& Rec)
{
    if (!FDatFile || !FDatFile->RecordRead(Id, Rec))
        return false;
    noteAction(Rec.Id);
    return true;
}

bool TLayerDsp::ActionDatRead(const QString& Ec, TDspsDatRec& Rec)
{
    if (!FDatFile || !FDatFile->RecordRead(Ec, Rec))
        return false;
    // The number is taken from the record that was read, since the caller knew only the registry
    // number.
    noteAction(Rec.Id);
    return true;
}

bool TLayerDsp::ActionDatWrite(const TDspsDatRec& Rec)
{
    // Writing does not touch FInfo; a new number gets there through a later read of the record or
    // a reload.
    return FDatFile && FDatFile->RecordWrite(Rec);
}

QString TLayerDsp::KindLocationName(int32_t Code, const QString& Default)
{
    return FCodeFile ? FCodeFile->Name(KindLocationCode, Code, Default) : Default;
}

QStringList TLayerDsp::KindLocationList()
{
    QStringList items;
    if (FCodeFile)
        FCodeFile->List(KindLocationCode, items, true);
    return items;
}

void TLayerDsp::Browser()
{
    TfrmBrDsps::Execute();
}

bool TLayerDsp::SelectAction(int32_t& Id)
{
    TDspsDatRec rec;
    if (!TfrmBrDsps::Select(rec))
        return false;
    // Id is assigned only after a selection, so on cancel the caller's value is unchanged.
    Id = rec.Id;
    return true;
}

void RegisterLayerDspClass()
{
    // The layer has to be owned by a shared_ptr, because Activate takes a weak pointer to itself
    // for the message handler.
    RegisterLayerClass(ltDsp, [] { return std::make_shared<TLayerDsp>(); });
}
