/*
 * Keeps the map base's attached pile tables in memory: an entry with an opened read cache for each
 * table in use, the merged levels, kinds and types of them all, and the drawing palette. Activate
 * loads this state and subscribes to the update message; Deactivate drops the table entries and
 * the subscription. Each change of DigInfo leads to OnUpdateInfo, which rebuilds the entries from
 * scratch and then refreshes the configuration and the display. FileDelete changes the table under
 * its lock and ends with the same refresh.
 */
#include "kernel/layers/mapbase/LayerDig.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/objects/PileInfo.h"
#include "kernel/objects/PileTypes.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// Sorting must come first, because std::unique drops only equal neighbours: 5, 1, 5 becomes 1, 5,
// 5 and then 1, 5.
template <class T>
void sortUnique(QList<T>& List)
{
    std::sort(List.begin(), List.end());
    List.erase(std::unique(List.begin(), List.end()), List.end());
}

} // namespace

TLayerDIG::TLayerDIG() : TLayerComm(ltDig) {}

TLayerDIG::~TLayerDIG() = default;

ILayerConfigPtr TLayerDIG::CreateLayerConfig()
{
    return TLayerConfig::Create<TLayerDigCfg>();
}

ILayerDigCfgPtr TLayerDIG::GetCfg()
{
    return std::dynamic_pointer_cast<ILayerDigCfg>(Cfg());
}

// An index outside the list gives a default entry instead of failing. Indexes count the tables in
// use, not the rows of DigInfo, and change with a reload.
TDigInfo TLayerDIG::GetInfo(int Index)
{
    return Index >= 0 && Index < FDigInfo.size() ? FDigInfo[Index] : TDigInfo();
}

QString TLayerDIG::DigDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltDig) : QString();
}

// All tables are drawn with the one palette of the layer, whatever the name.
TPalette TLayerDIG::DrawPalette(const QString& TableName)
{
    (void)TableName;
    return FPalette;
}

// --- activation ---------------------------------------------------------------

void TLayerDIG::Activate()
{
    LoadInfoTable();
    LoadPalette();
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        // The handler holds the layer weakly: it neither keeps it alive nor touches it once it is
        // gone. This needs the layer to be owned by a shared_ptr, as RegisterLayerDigClass creates
        // it.
        const std::weak_ptr<TLayerComm> self = weak_from_this();
        asc->SetReceiveMessage(mtUpdateDigInfo, [self](uint32_t Sender, const QString& Data) {
            if (const auto layer = std::dynamic_pointer_cast<TLayerDIG>(self.lock()))
                layer->OnUpdateInfo(Sender, Data);
        });
        FReceiving = true;
    }
    RunModuleAndFrameCreators(QStringLiteral("TLayerDIG.Activate"), ActionModuleClass, IdentFrameClass, ltDig);
}

void TLayerDIG::Deactivate()
{
    ClearInfoTable();
    // Only a subscription made by Activate is taken back, and the flag is reset even when the
    // service no longer exists.
    if (FReceiving)
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            asc->SetReceiveMessage(mtUpdateDigInfo, nullptr);
    FReceiving = false;
}

// --- the attached files ---------------------------------------------------------

TDigInfoFilePtr TLayerDIG::OpenInfoTable(bool ShowMsg)
{
    TIdaError error;
    TDigInfoFilePtr file = TDigInfoFile::Open(error);
    if (!file && ShowMsg) {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        MessageOpenError(InfoTableSubject, asc ? asc->GetCfgDbName() : QString(), TDigInfoFile::TableName, error);
    }
    return file;
}

// On success the caller owns both the lock and the open table and must release the one and close
// the other. On null nothing remains locked or open, and Info must not be used.
TDigInfoFilePtr TLayerDIG::OpenInfoTableLocked(IidaTablePtr& Info)
{
    const TDigInfoFilePtr table = OpenInfoTable(true);
    if (!table)
        return nullptr;
    Info = table->Table();
    if (!Info || !Info->TableLockAcquire()) {
        MessageWarning(LockedWarning);
        table->Close();
        return nullptr;
    }
    return table;
}

void TLayerDIG::ClearInfoTable()
{
    // The read caches are closed explicitly before their entries go.
    for (TDigInfo& info : FDigInfo)
        if (info.ReadCache)
            info.ReadCache->Close();
    FDigInfo.clear();
    FLevels.clear();
    FKinds.clear();
    FTypes.clear();
}

// Starts from an empty state, so a table that cannot be opened leaves the layer with no files
// rather than outdated ones. A failed read is only logged, and the rows at hand are still
// processed.
void TLayerDIG::LoadInfoTable()
{
    ClearInfoTable();
    const TDigInfoFilePtr table = OpenInfoTable(true);
    if (!table)
        return;
    TDigInfoRows rows;
    if (!table->ReadAll(rows))
        WriteLogLineFmt(mtErr, QStringLiteral("TLayerDIG.LoadInfoTable: %s: %s"),
                        {TDigInfoFile::TableName, table->GetLastErrorStr()});
    table->Close();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(PileSessionName) : nullptr;
    const QString database = DigDatabase();
    for (const TDigInfoRow& row : rows) {
        // Rows not in use stay in the table but add neither an entry nor levels and kinds.
        if (!row.Use)
            continue;
        TDigInfo info;
        info.TableName = row.TableName;
        info.Id = row.Id;
        info.Use = row.Use;
        // Stored thousandths become metres; dividing by 1000.0 keeps the fraction, so 650123456
        // gives 650123.456.
        info.Info.Rect.P1 = TMapCoordF(row.RectY1 / 1000.0, row.RectX1 / 1000.0);
        info.Info.Rect.P2 = TMapCoordF(row.RectY2 / 1000.0, row.RectX2 / 1000.0);
        info.Info.Kinds = LettersToPileKinds(row.Kinds);
        info.Info.Levels = TDigInfoFile::ParseLevels(row.Levels, row.TableName);
        sortUnique(info.Info.Levels);
        info.Info.Count = row.Count;
        // Without a session the entry is still listed, just without a read cache, so users of
        // ReadCache must expect null.
        if (session)
            info.ReadCache = TPileFile::Attach(session, database, row.TableName, QString(), false);
        FDigInfo << info;
        FLevels << info.Info.Levels;
        FKinds << info.Info.Kinds;
    }
    sortUnique(FLevels);
    sortUnique(FKinds);
    // The bound keeps an unknown kind from reading past PileKindTypes. Several kinds may share a
    // type, hence the contains test.
    for (uint8_t kind : FKinds)
        if (kind < PileKindCount && !FTypes.contains(PileKindTypes[kind]))
            FTypes << PileKindTypes[kind];
}

void TLayerDIG::LoadPalette()
{
    FPalette.clear();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    IPileFilePtr file;
    if (ida && asc) {
        TIdaError error;
        file = TPileFile::Open(ida->GetSession(PileSessionName), asc->GetCfgDbName(), PaletteTableName, QString(),
                               true, error);
    }
    // The file object can exist although its table does not. In that case, as when opening fails,
    // the default palette is used.
    if (file && file->GetTableExists()) {
        FPalette = file->GetPalette();
        file->Close();
    } else {
        if (file)
            file->Close();
        SetDefaultPalette(FPalette);
    }
}

// The sender and the data do not matter, as everything is read anew. The entries are loaded first,
// because the configuration and the display are to work with the new state. The palette is not
// reloaded.
void TLayerDIG::OnUpdateInfo(uint32_t Sender, const QString& Data)
{
    (void)Sender, (void)Data;
    LoadInfoTable();
    if (const ILayerDigCfgPtr cfg = GetCfg())
        cfg->Update();
    TTwLayerDisplay::Redefine();
}

void TLayerDIG::FileDelete(const QList<TIdaFullName>& Tables)
{
    IidaTablePtr info;
    const TDigInfoFilePtr table = OpenInfoTableLocked(info);
    if (!table)
        return;
    // Whatever happens below, the lock goes, the table closes and every
    // client (this one too) learns of the change.
    const auto done = qScopeGuard([this, &info, &table] {
        // Unlocking and closing precede the refresh, since OnUpdateInfo opens the same table
        // again.
        info->TableLockRelease();
        table->Close();
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            asc->PostMessage(0, mtUpdateDigInfo, QString());
        OnUpdateInfo(0, QString());
    });
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    QStringList failed;
    for (const TIdaFullName& name : Tables) {
        // A table already missing from the database needs no deletion and only loses its row.
        const bool exists = ida && ida->TableExists(PileSessionName, name.DatabaseName, name.TableName);
        if (exists && !ida->TableDelete(PileSessionName, name.DatabaseName, name.TableName)) {
            // The row stays: without it the table would be left in the
            // database with nothing that lists it.
            failed << name.TableName + QStringLiteral(": ") + ida->GetLastErrorText();
            continue;
        }
        table->DeleteRow(name.TableName);
    }
    // Failures are gathered and shown once at the end, so one table that cannot be deleted does
    // not stop the rest.
    if (!failed.isEmpty())
        MessageWarning(QStringLiteral("Nepodařilo se smazat tabulky mapového podkladu:<Br>") +
                       failed.join(QStringLiteral("<Br>")));
}

// --- registration -------------------------------------------------------------

void RegisterLayerDigClass()
{
    RegisterLayerClass(ltDig, [] { return std::make_shared<TLayerDIG>(); });
}
