// The accident statistics of the work graphic file: the statistics tables in
// the work database as a cache of the accident table, computed in one pass
// when missing or older than the accidents, and deleted on request.
//
// A new table is written only after the pass over the accidents completed:
// its creation and its rows are one transaction, so that an interrupted or
// failed computation leaves no table behind that later requests would serve
// as a complete result.
#include "accidents/app/KarbolinexGrfAppInterface.h"

#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <QScopeGuard>

// Serves each statistic as a table of the work database and computes it from the accidents on
// demand. Statistika maps a kind to StatTable, which opens the stored table while it is current
// and otherwise calls StatCompute. There a collector takes in the accidents, and its finished rows
// go into a new table within a transaction. StatClear deletes the tables under the same names, so
// that the next request computes again. No result is kept in memory between calls; the methods
// meet through the session name and the table names from StatTableName.
const QString TKarbolinexGrfAppInterface::StatSession = QStringLiteral("applic");

namespace {

// The levels of the work file's tables that the statistics read.
constexpr uint16_t cLevelUzel = 1;
constexpr uint16_t cLevelUsek = 2;
constexpr uint16_t cLevelNehPol = 10;

IidaManagerPtr Ida()
{
    return Map ? Map->GetIda() : nullptr;
}

// The same description serves opening and creating. Without a server connection the owner is 0 and
// the application name empty.
TidaTableInfo StatTableInfo(TStatKind Kind)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return TidaTableInfo::Make(ftAppDatabase, cStatVersion, StatRecordSize(Kind), asc ? asc->GetAppOwner() : 0,
                               asc ? asc->GetAppName() : QString());
}

// StatTable opens a stored table with CanCreate false, StatCompute creates one with true inside
// its transaction. The manager is used unchecked, so the caller must have made sure of it.
IidaTablePtr OpenStatTable(TStatKind Kind, const QString& Database, const QString& Table, const QString& Password,
                           bool CanCreate)
{
    const IidaManagerPtr ida = Ida();
    TidaTableOpenOptions options = IdaTableChecks();
    if (CanCreate)
        options.Include(ooCanCreate);
    return ida->TableOpen(TKarbolinexGrfAppInterface::StatSession, Database, Table, Password, StatFields(Kind),
                          StatIndices(Kind), StatTableInfo(Kind), options, {}, {});
}

// Whether the stored statistics table is at least as new as the accident
// table, by the server's change times.
bool StatUpToDate(const QString& Database, const QString& Table, const QString& Accidents)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const IidaManagerPtr ida = Ida();
    // With no server to ask for times, or no accident table to compare with, the stored table
    // counts as current and is served as it is.
    if (!asc || !ida->TableExists(TKarbolinexGrfAppInterface::StatSession, Database, Accidents))
        return true;
    // Equal times count as current: with both tables changed at 10:05 the result is kept, with
    // accidents changed at 10:06 it is computed again.
    return asc->GetTableTime(Database, Accidents) <= asc->GetTableTime(Database, Table);
}

} // namespace

TStatPricinaNehody TKarbolinexGrfAppInterface::Pricina(const TNehodaPolRec& Rec)
{
    return StatPricinaNehody(Rec.HlavniPriciny, Rec.DruhNehody);
}

// Result is emptied first, so after a failure the caller does not hold the table of an earlier
// request. False covers an unknown kind, a missing work file, an interrupted pass and a failed
// read or write alike.
bool TKarbolinexGrfAppInterface::Statistika(int Kind, IidaDataSourcePtr& Result)
{
    Result.reset();
    switch (Kind) {
    case skZakladni: Result = ZakladniStatistika(); break;
    case skCasova: Result = CasovaStatistika(); break;
    case skUcastnik: Result = UcastnikStatistika(); break;
    case skSituace: Result = SituaceStatistika(); break;
    case skRed: Result = RedStatistika(); break;
    default: MessageError(QStringLiteral("Není implementováno")); break;
    }
    return Result != nullptr;
}

IidaTablePtr TKarbolinexGrfAppInterface::ZakladniStatistika() { return StatTable(skZakladni); }
IidaTablePtr TKarbolinexGrfAppInterface::CasovaStatistika() { return StatTable(skCasova); }
IidaTablePtr TKarbolinexGrfAppInterface::UcastnikStatistika() { return StatTable(skUcastnik); }
IidaTablePtr TKarbolinexGrfAppInterface::SituaceStatistika() { return StatTable(skSituace); }
IidaTablePtr TKarbolinexGrfAppInterface::RedStatistika() { return StatTable(skRed); }

void TKarbolinexGrfAppInterface::StatClear()
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Ida();
    if (!layer || !ida)
        return;
    const QString database = layer->WorkDatabaseName();
    const QString work = layer->WorkTableName();
    // Without a work file there is no name from which to build the table names.
    if (work.isEmpty())
        return;
    // The cast relies on the kinds being numbered from 0 without gaps; a new kind needs the next
    // number to be cleared here too.
    for (int k = 0; k < StatKindCount; ++k) {
        const QString table = StatTableName(TStatKind(k), work);
        // A table that is not there has nothing to forget.
        if (ida->TableExists(StatSession, database, table))
            ida->TableDelete(StatSession, database, table);
    }
}

// Decides between cache and computation. A current table is opened, an outdated one deleted and
// computed again, a missing one computed at once. A current table that fails to open is reported
// and gives null, without a new computation.
IidaTablePtr TKarbolinexGrfAppInterface::StatTable(TStatKind Kind)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Ida();
    if (!layer || !ida)
        return nullptr;
    const QString database = layer->WorkDatabaseName();
    const QString work = layer->WorkTableName();
    const QString password = layer->WorkPassword();
    if (work.isEmpty()) {
        // The layer tells the user that there is no work file.
        layer->WorkFile(true);
        return nullptr;
    }
    const QString table = StatTableName(Kind, work);
    if (ida->TableExists(StatSession, database, table)) {
        // The accident table alone is compared. A change in the detail tables or the road network
        // does not outdate a stored result; StatClear forces a new pass in that case.
        if (StatUpToDate(database, table, work + cNehPolSuffix)) {
            const IidaTablePtr stored = OpenStatTable(Kind, database, table, password, false);
            if (!stored)
                MessageOpenTableError(database, table, ida->GetLastError());
            return stored;
        }
        // The accidents changed since: the results go, the outcome aside.
        ida->TableDelete(StatSession, database, table);
    }
    return StatCompute(Kind, database, work, password);
}

IidaTablePtr TKarbolinexGrfAppInterface::StatCompute(TStatKind Kind, const QString& Database,
                                                    const QString& WorkTable, const QString& Password)
{
    // Everything is read and collected in memory before the transaction starts, so a long pass
    // keeps no transaction open and an interruption has nothing to undo. The outdated table is
    // expected to be deleted by now.
    const IidaManagerPtr ida = Ida();
    const IDaradDbFilePtr accidents =
        std::dynamic_pointer_cast<IDaradDbFile>(PrimaryWorkDatabase(cLevelNehPol, false, true));
    if (!accidents)
        return nullptr;
    // Declared ahead of the collector, which gets the address of details, so that they outlive it.
    // For kinds that need neither they are passed on empty.
    TStatDetails details;
    TStatRedNames names;
    IDaradDbFilePtr nodes;
    IDaradDbFilePtr sections;
    if (Kind == skUcastnik) {
        const IidaSessionPtr session = ida->GetSession(StatSession);
        INehodaPolPtr tables[3];
        // The order has to match the arguments of Load below, and each suffix names the table in
        // the message when its own open fails.
        const std::pair<tSouboryPol, const QString*> kinds[] = {
            {spChodci, &cNehChodSuffix}, {spVozidla, &cNehVozSuffix}, {spNasledky, &cNehNaslSuffix}};
        for (int i = 0; i < 3; ++i) {
            TIdaError error;
            tables[i] = TNehodaPol::Open(session, Database, WorkTable, kinds[i].first, false, error);
            if (!tables[i]) {
                MessageOpenTableError(Database, WorkTable + *kinds[i].second, error);
                return nullptr;
            }
        }
        // Set once all three tables are open, so the guard needs no null test. It runs at the end
        // of this branch, before the accidents are read, and from then on the details have to
        // suffice.
        const auto close = qScopeGuard([&] {
            for (const INehodaPolPtr& t : tables)
                t->Close();
        });
        if (!details.Load(*tables[0], *tables[1], *tables[2])) {
            MessageError(QStringLiteral("Chyba při čtení tabulek popisu darad"));
            return nullptr;
        }
    } else if (Kind == skRed) {
        // Without the network the places keep their numbers and go unnamed.
        nodes = std::dynamic_pointer_cast<IDaradDbFile>(PrimaryWorkDatabase(cLevelUzel, false, false));
        sections = std::dynamic_pointer_cast<IDaradDbFile>(PrimaryWorkDatabase(cLevelUsek, false, false));
        // The function holds its own reference to the file and so keeps it alive for as long as
        // names may be looked up.
        if (nodes)
            names.Uzel = [nodes](int32_t Red) { return nodes->Uzel(Red); };
        if (sections)
            names.Usek = [sections](int32_t Red1, int32_t Red2) { return sections->Usek(Red1, Red2); };
    }

    const std::unique_ptr<TStatCollector> collector = StatCollector(Kind, &details, names);
    const TReadResult read = StatReadAccidents(*accidents, Kind, *collector, pmProgress);
    // An interruption ends without a message, a read error with one. Neither has changed the
    // database.
    if (read == lrAbort)
        return nullptr;
    if (read != lrOK) {
        MessageError(QStringLiteral("Chyba při čtení tabulky: ") + accidents->GetTableName() + QStringLiteral(" - ") +
                     accidents->GetLastErrorStr());
        return nullptr;
    }
    // Has to follow the last accident and precede Rows.
    collector->Finish();
    const QList<QVariantList> rows = collector->Rows();

    const QString table = StatTableName(Kind, WorkTable);
    const IidaSessionPtr session = ida->GetSession(StatSession);
    const IidaDatabasePtr db = session ? session->GetDatabase(Database) : nullptr;
    if (!db || !db->TransactionStart(false)) {
        // Without a database object there is no error of its own to show, so the manager's last
        // error stands in.
        MessageOpenTableError(Database, table, db ? db->GetLastError() : ida->GetLastError());
        return nullptr;
    }
    // Remains false until the commit has succeeded, so that a failed open, a refused row and a
    // failed commit all end in the rollback below.
    bool committed = false;
    // The local reference to the new table is declared after this guard and therefore released
    // before it runs, so the function no longer holds the table when it is rolled back and
    // deleted.
    const auto rollback = qScopeGuard([&] {
        if (committed)
            return;
        db->TransactionRollback();
        // A store that kept the new table through the rollback loses it here.
        if (ida->TableExists(StatSession, Database, table))
            ida->TableDelete(StatSession, Database, table);
    });
    const IidaTablePtr stat = OpenStatTable(Kind, Database, table, Password, true);
    if (!stat) {
        MessageOpenTableError(Database, table, ida->GetLastError());
        return nullptr;
    }
    const TidaFields statFields = stat->GetFieldList();
    {
        TidaRecordBuffer rec(stat);
        // With no rows the loop does nothing and an empty table is committed, which later requests
        // then serve as the stored answer.
        for (const QVariantList& row : rows)
            if (!WriteRowValues(statFields, row, rec.Data()) || !stat->RecordAdd(rec.Data())) {
                MessageError(QStringLiteral("Chyba zápisu záznamu do tabulky ") + table + QStringLiteral(" - ") +
                             stat->GetLastErrorText());
                return nullptr;
            }
    }
    if (!db->TransactionCommit()) {
        MessageError(QStringLiteral("Chyba zápisu tabulky ") + table + QStringLiteral(" - ") + db->GetLastErrorText());
        return nullptr;
    }
    committed = true;
    return stat;
}
