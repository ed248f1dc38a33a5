/*
 * Manages the street-network layer's tables from activation to deactivation. Activate attaches the
 * shared tables to members, which the existence, palette and info queries test with Usable before
 * reading, and Deactivate closes them. Other parts get their own freshly opened tables from the
 * functions that return file interfaces, independent of those members. Each user's selections are
 * tables whose names carry the user number; they are deleted at both activation and deactivation.
 * Database and user number are looked up through Map at every call, so they follow its current
 * services.
 */
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/OperatingModes.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/networks/NetLayer.h"
#include "kernel/layers/streets/layer/OmStnConnect.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <optional>

namespace {

// Opens a table of the network database at once through the table class
// TFile, in the default session with Options when Options is given; the
// open error shown when ShowMsg is set. The caller owns the table.
template <class TFile>
auto OpenNetTable(const QString& Database, const QString& Table, bool ShowMsg,
                  std::optional<TidaTableOpenOptions> Options = std::nullopt)
{
    TIdaError error;
    // The pointer type follows from the table class's own Open, so one template serves streets,
    // sections and crossings. It starts out null and stays so when no open is attempted.
    decltype(TFile::Open(Database, Table, error)) file;
    if (!Options) {
        file = TFile::Open(Database, Table, error);
    } else if (!Map || !Map->GetIda()) {
        // The form of Open with options needs a session, which only the manager can name. Without
        // one, an error is set by hand so that the message below has something to report.
        error = TIdaError(idaNotImplemented);
    } else {
        const IAscPtr asc = Map->GetAsc();
        // Without the service the table is opened with owner 0 and no application name instead of
        // failing.
        file = TFile::Open(Map->GetIda()->GetDefaultSession(), Database, Table, asc ? asc->GetAppOwner() : 0,
                           asc ? asc->GetAppName() : QString(), *Options, error);
    }
    if (!file && ShowMsg)
        MessageOpenTableError(Database, Table, error);
    return file;
}

// A user's selection table lives in memory and is made when missing.
TidaTableOpenOptions SelectTableOptions()
{
    return IdaTableChecks({ooCanCreate, ooCanRestructure, ooInMemory});
}

} // namespace

TLayerStn::TLayerStn() : TLayerComm(ltStn) {}

TLayerStn::~TLayerStn() = default;

ILayerConfigPtr TLayerStn::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerStnCfg>();
}

std::shared_ptr<ILayerStnCfg> TLayerStn::GetCfg()
{
    // The cast yields null when the stored configuration is not of this layer's kind, so callers
    // must check the result.
    return std::dynamic_pointer_cast<ILayerStnCfg>(Cfg());
}

// Returns an empty name when Map or its service is absent.
QString TLayerStn::NetDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltStn) : QString();
}

// Without an administration service the user number is 0, so the selection tables are then those
// named with 0, such as <Street0>.
uint32_t TLayerStn::ActiveUserNumber()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

// The number keeps users' selections apart within one database: user 7 gets <Street7>, and the
// sibling functions give <StreetLap7> and <Crossing7>. Opening and deleting both take names from
// these functions, so a changed pattern stays consistent.
QString TLayerStn::SelectStreetTableName(uint32_t User)
{
    return QStringLiteral("<Street%1>").arg(User);
}

QString TLayerStn::SelectStreetLapTableName(uint32_t User)
{
    return QStringLiteral("<StreetLap%1>").arg(User);
}

QString TLayerStn::SelectCrossingTableName(uint32_t User)
{
    return QStringLiteral("<Crossing%1>").arg(User);
}

// --- activation ---------------------------------------------------------------

void TLayerStn::Activate()
{
    const QString caller = QStringLiteral("TLayerStn.Activate");
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // The pile is attached in a session of its own, obtained from the manager, so without a
    // manager this step is skipped while the other tables are still attached.
    if (ida)
        FPileFile = TPileFile::Attach(ida->GetSession(PileSessionName), NetDatabase(), PileTableName, QString(), false);
    FObjFile = TGrfFile::PublicAttach(ltStn, NetDatabase(), ObjTableName, QString());
    FLocationFile = TGrfFile::PublicAttach(ltStn, NetDatabase(), LocationTableName, QString());
    FStreetFile = TStreetFile::Attach(NetDatabase(), StreetTableName);
    FStreetLapFile = TStreetLapFile::Attach(NetDatabase(), StreetLapTableName);
    FCrossingFile = TCrossingFile::Attach(NetDatabase(), CrossingTableName);
    FCodeFile = TCodeFile::Attach(ftStnCodeBook, NetDatabase(), CodeTableName, false);
    // Selections last one login: a run that ended without logging out left
    // its user's selections behind, and they must not reach this login.
    DeleteSelectTables(ActiveUserNumber());

    // The activation classes run last, when the tables are attached and leftover selections have
    // been dealt with, so what they start does not meet an earlier login's selection.
    netlayer::RunActivationClasses(caller, ltStn, omStnConnect,
                                   {ActionModuleClass, IdentFrameClass, ConnectToolBarClass, ConnectModeClass});
}

void TLayerStn::Deactivate()
{
    CloseAndNil(FPileFile);
    CloseAndNil(FObjFile);
    CloseAndNil(FLocationFile);
    CloseAndNil(FStreetFile);
    CloseAndNil(FStreetLapFile);
    CloseAndNil(FCrossingFile);
    CloseAndNil(FCodeFile);
    FTopo.clear();
    // The user number is asked for again here, so deactivation has to run while the departing user
    // is still the active one. Otherwise the names built would belong to another user's
    // selections.
    DeleteSelectTables(ActiveUserNumber());
}

void TLayerStn::DeleteSelectTables(uint32_t User)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    const QString session = ida->GetDefaultSession();
    const QString database = NetDatabase();
    // Existence is tested first because a user who selected nothing may have no such table, which
    // is no error. A failed deletion is only logged, and the loop goes on to the remaining tables.
    for (const QString& table :
         {SelectCrossingTableName(User), SelectStreetLapTableName(User), SelectStreetTableName(User)})
        if (ida->TableExists(session, database, table) && !ida->TableDelete(session, database, table))
            WriteLogLineFmt(mtErr, QStringLiteral("TLayerStn: the selection table %s of %s cannot be deleted"),
                            {table, database});
}

// --- existence, times, palettes ----------------------------------------------

bool TLayerStn::ExistsPileFile()
{
    // Existence here and in the similar queries below means that the attached table is usable now.
    // Nothing is opened by asking, so before activation or after deactivation the answer does not
    // come from disk.
    return Usable(FPileFile);
}

bool TLayerStn::ExistsObjFile()
{
    return Usable(FObjFile);
}

bool TLayerStn::ExistsOwnLabels()
{
    // The usability test must come first, since the right-hand side dereferences the pointer. Own
    // labels count as present when the pile's level list contains their level.
    return Usable(FPileFile) && FPileFile->GetGlobalInfo().Levels.contains(OwnLabelLevel);
}

bool TLayerStn::ExistsLocationFile()
{
    return Usable(FLocationFile);
}

bool TLayerStn::ExistsStreetFile()
{
    return Usable(FStreetFile);
}

bool TLayerStn::ExistsStreetLapFile()
{
    return Usable(FStreetLapFile);
}

bool TLayerStn::ExistsCrossingFile()
{
    return Usable(FCrossingFile);
}

TDateTime TLayerStn::TableTime(const QString& TableName)
{
    return netlayer::TableTime(ltStn, TableName);
}

TDateTime TLayerStn::ObjFileTime()
{
    return TableTime(ObjTableName);
}

TDateTime TLayerStn::StreetFileTime()
{
    return TableTime(StreetTableName);
}

TDateTime TLayerStn::StreetLapFileTime()
{
    return TableTime(StreetLapTableName);
}

TPalette TLayerStn::GetDrawPalette()
{
    // This palette comes from the objects table, unlike DrawPalette, which reads the pile's.
    // Either returns a default palette when its table is not usable.
    return Usable(FObjFile) ? netlayer::ObjectsPalette(*FObjFile) : TPalette();
}

TPalette TLayerStn::DrawPalette(const QString& TableName)
{
    // The pile holds the one palette the layer draws with, whichever table
    // the caller names.
    (void)TableName;
    return Usable(FPileFile) ? FPileFile->GetPalette() : TPalette();
}

QString TLayerStn::DataFileInfo()
{
    // The text is stored with the street table as application data under the key "Info"; without a
    // usable street table the result is empty.
    return Usable(FStreetFile) ? FStreetFile->GetAppData(QStringLiteral("Info")) : QString();
}

// --- tables for other parts ----------------------------------------------------

std::shared_ptr<IStreetLapFile> TLayerStn::StreetLapFile(bool ShowMessages)
{
    // Each call opens the table anew instead of handing out the attached member, so the caller's
    // table does not depend on Deactivate closing that member.
    return OpenNetTable<TStreetLapFile>(NetDatabase(), StreetLapTableName, ShowMessages);
}

std::shared_ptr<IStreetFile> TLayerStn::StreetFile(bool ShowMessages)
{
    return OpenNetTable<TStreetFile>(NetDatabase(), StreetTableName, ShowMessages);
}

std::shared_ptr<ICrossingFile> TLayerStn::CrossingFile(bool ShowMessages)
{
    return OpenNetTable<TCrossingFile>(NetDatabase(), CrossingTableName, ShowMessages);
}

std::shared_ptr<IStreetLapFile> TLayerStn::SelectStreetLapFile(bool ShowMessages)
{
    // The options let the open create a missing selection table, so asking for a selection that
    // was never made gives an empty table. The name is built from the user active at the call, so
    // a pointer kept across a change of user still refers to the former user's selection.
    return OpenNetTable<TStreetLapFile>(NetDatabase(), SelectStreetLapTableName(ActiveUserNumber()), ShowMessages,
                                        SelectTableOptions());
}

std::shared_ptr<IStreetFile> TLayerStn::SelectStreetFile(bool ShowMessages)
{
    return OpenNetTable<TStreetFile>(NetDatabase(), SelectStreetTableName(ActiveUserNumber()), ShowMessages,
                                     SelectTableOptions());
}

std::shared_ptr<ICrossingFile> TLayerStn::SelectCrossingFile(bool ShowMessages)
{
    return OpenNetTable<TCrossingFile>(NetDatabase(), SelectCrossingTableName(ActiveUserNumber()), ShowMessages,
                                       SelectTableOptions());
}

int TLayerStn::GetSelectStreetLapCount()
{
    // Counting goes through the same open, so it can create an empty selection table as a side
    // effect. Messages are off, and a failed open counts as 0, which callers cannot tell from an
    // empty selection.
    const std::shared_ptr<IStreetLapFile> select = SelectStreetLapFile(false);
    return select ? select->RecordCount() : 0;
}

int TLayerStn::GetSelectStreetCount()
{
    const std::shared_ptr<IStreetFile> select = SelectStreetFile(false);
    return select ? select->RecordCount() : 0;
}

// --- registration -------------------------------------------------------------

void RegisterLayerStnClass()
{
    // Registers a factory, not an instance: each call of it makes a new layer object, and no table
    // is touched until that object is activated.
    RegisterLayerClass(ltStn, [] { return std::make_shared<TLayerStn>(); });
    // The connect mode that the layer's activation registers with the
    // dispatcher.
    RegisterStnConnectModeClass();
}
