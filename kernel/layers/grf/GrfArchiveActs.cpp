// The archive actions of the objects in hand: the actions of the archive of
// changes that touched the objects, or the objects they were made from (their
// identifier history), shown in the archive-action browser.
//
// The identifiers go into a table held in memory, one row each with the work
// table's name, which the query joins with the archive's record table on its
// identifier index: the statement keeps one size for any number of objects
// (a condition per identifier would outgrow the store's expression depth at
// a few thousand), and neither the name nor an identifier ever becomes SQL
// text. Main thread only.
#include "kernel/layers/grf/LayerGrfEditFrame.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "platform/engine/SqlLiterals.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <unordered_set>

namespace {

// The archive's record table and the action table its browser opens.
const QString ArchiveDbTable = QStringLiteral("Archive_Db");
const QString ArchiveActTable = QStringLiteral("Archive");
const int ArchiveQueryTimeout = 60000;

const TidaFields& IdtFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("TableName", "", idaUniString, 255, fmData, "Tabulka"),
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
    });
    return fields;
}

const TidaIndices& IdtIndices()
{
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Číslo objektu", true, true, false, false),
    });
    return indices;
}

// The wait cursor of a running query, while there is a screen to show it.
class TSqlWaitCursor
{
public:
    TSqlWaitCursor() : FShown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (FShown)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~TSqlWaitCursor()
    {
        if (FShown)
            QGuiApplication::restoreOverrideCursor();
    }
    TSqlWaitCursor(const TSqlWaitCursor&) = delete;
    TSqlWaitCursor& operator=(const TSqlWaitCursor&) = delete;

private:
    bool FShown;
};

bool ActiveMapWindow()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    return windows && windows->GetActiveWindow();
}

// The numbers of the archive actions that touched the identifiers of the
// table; false when the query could not run.
bool ArchiveGroups(const QString& Database, const QString& TableName, const TGrfIdts& Idts, QList<int32_t>& Groups)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    const QString session = ida->GetDefaultSession();
    const IidaSessionPtr s = ida->SessionOpen(session);
    const IidaDatabasePtr db = s ? s->DatabaseOpen(Database) : nullptr;
    const QString idtTable = db ? db->GetUniqueTableName(QStringLiteral("<ArchIdt"), QStringLiteral(">")) : QString();
    if (idtTable.isEmpty())
        return false;
    const IidaTablePtr idts = ida->TableOpen(session, Database, idtTable, QString(), IdtFields(), IdtIndices(),
                                             TidaTableInfo(), {ooInMemory, ooCanCreate, ooTemporary}, nullptr,
                                             nullptr);
    if (!idts)
        return false;
    const auto closeIdts = qScopeGuard([&] { idts->Close(); });
    {
        TidaRecordBuffer row(idts);
        for (const TGrfIdt& idt : Idts) {
            row.Set(QStringLiteral("TableName"), TableName);
            row.Set(QStringLiteral("Kind"), idt.Kind);
            row.Set(QStringLiteral("Level"), idt.Level);
            row.Set(QStringLiteral("Specif"), idt.Specif);
            row.Set(QStringLiteral("Number"), idt.Number);
            if (!idts->RecordAdd(row.Data()))
                return false;
        }
    }
    const QString sql = QStringLiteral("SELECT a.\"GroupId\" FROM %1 a JOIN %2 i ON a.\"Kind\" = i.\"Kind\" AND "
                                       "a.\"Level\" = i.\"Level\" AND a.\"Specif\" = i.\"Specif\" AND "
                                       "a.\"Number\" = i.\"Number\" WHERE upper(a.\"TableName\") = "
                                       "upper(i.\"TableName\") GROUP BY a.\"GroupId\"")
                            .arg(SqlQuotedIdent(ArchiveDbTable), SqlQuotedIdent(idtTable));
    IidaQueryPtr query;
    {
        TSqlWaitCursor wait;
        query = ida->ExecQuery(session, Database, QString(), sql, ArchiveQueryTimeout);
    }
    if (!query)
        return false;
    const auto closeQuery = qScopeGuard([&] { query->Close(); });
    // An empty result has no first record to stand on.
    if (query->GetRecordCount() <= 0)
        return true;
    TidaRecordBuffer rec(query);
    for (bool ok = query->First(); ok; ok = query->Next()) {
        if (!query->RecordRead(rec.Data(), false))
            return false;
        Groups << rec.Get(QStringLiteral("GroupId")).toInt();
    }
    return true;
}

} // namespace

void TLayerGRF::Archive()
{
    if (!ActionPrepared(dbaArchive))
        return;
    if (!ActiveMapWindow())
        return;
    TranGrf = WorkFile(true);
    if (!TranGrf)
        return;
    TGrfIdts idts;
    {
        const auto release = qScopeGuard([this] {
            TranGrf->Close();
            TranGrf.reset();
        });
        std::unordered_set<TGrfIdt, TGrfIdtHash> listed;
        const auto add = [&](const TGrfIdt& Idt) {
            if (!listed.contains(Idt)) {
                listed.insert(Idt);
                idts << Idt;
            }
        };
        WorkObjects(
            pmProgress, QStringLiteral("Zjišťuji čísla akcí"),
            [&](const IGrfObjectPtr& GrfObj) {
                if (!ObjectAccepted(dbaArchive, *GrfObj))
                    return;
                add(GrfObj->GetIdt());
                for (const TGrfIdt& idt : GrfObj->GetIdtHistory())
                    add(idt);
            },
            false);
    }
    const int count = WorkCount();
    const QString database = WorkDatabaseName();
    const QString table = WorkTableName();
    QList<int32_t> groups;
    if (!ArchiveGroups(database, table, idts, groups)) {
        MessageError(QStringLiteral("Archive: Chyba pži vykonávání SQL dotazu"));
        return;
    }
    if (groups.isEmpty()) {
        MessageInfo(QStringLiteral("V archivu nenalezena žádná akce pro vybrané objekty (") +
                           QString::number(count) + QLatin1Char(')'));
        return;
    }
    QStringList numbers;
    for (int32_t group : groups)
        numbers << QString::number(group);
    QVariantMap params;
    params[QStringLiteral("DatabaseName")] = database;
    params[QStringLiteral("TableName")] = ArchiveActTable;
    const QString caption =
        count == 1 && !idts.isEmpty()
            ? QString(QStringLiteral("pro objekt ") + ObjectName(table, idts.first()))
            : QString(QStringLiteral("pro vybrané objekty (") + QString::number(count) + QLatin1Char(')'));
    params[QStringLiteral("Caption")] = caption;
    params[QStringLiteral("Filter")] = QString(QStringLiteral("GroupId in (") + numbers.join(QLatin1Char(',')) +
                                               QLatin1Char(')'));
    RunClassCreator(QStringLiteral("TArchiveActDlg"), params, QStringLiteral("TLayerGRF.Archive"));
}
