// Reports over the records of the objects in hand: the report templates of
// the primary database of the first object's level fill the object tool
// bar's report menu, and a template picked there runs over the primary
// records of the selected objects, gathered into a table of the engine's
// memory in the work database by one INSERT … SELECT that joins the
// selection set with the primary table. The templates are the template
// manager's, in the group "Db" + the database's suffix.
//
// Nothing is written to a permanent table; the memory table goes when the
// report output releases it. The three table names are quoted as
// identifiers, so a name holding a double quote stays one name.
//
// Main thread only.
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/grf/LayerGrfReports.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/DbFile.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QMenu>

#include <array>
#include <utility>

namespace {

// The statement may wait a minute for other writers of the work database.
constexpr int ReportTimeout = 60000;
// The menu's images by access: private, common, none for factory ones.
constexpr std::array<int, TemplateAccessCount> AccessImages{126, 127, -1};

TGrfReportOutput InstalledOutput;

ITemplateMgrPtr Templates()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

QString TemplateGroup(const TGrfAppDatabaseRec& Rec)
{
    return QStringLiteral("Db") + Rec.SuffixName;
}

} // namespace

TGrfReportOutput SetGrfReportOutput(TGrfReportOutput Output)
{
    std::swap(InstalledOutput, Output);
    return Output;
}

void TLayerGRF::ReportPopup(QMenu* Menu)
{
    if (!Menu || WorkCount() == 0)
        return;
    const uint16_t level = WorkFirstIdt().Level;
    const int index = FAppInterface->GetPrimaryDatabaseIndex(level);
    if (index < 0) {
        MessageError(QStringLiteral("Vrstva ") + QString::number(level) + QStringLiteral(" neobsahuje primární databázi"));
        return;
    }
    const QString group = TemplateGroup(FAppInterface->GetDatabaseRec(index));
    Menu->clear();
    const ITemplateMgrPtr templates = Templates();
    if (!templates)
        return;
    for (const TTemplateAccess access : {tacFactory, tacCommon, tacPrivate}) {
        QStringList names;
        templates->ListNames(tmFastReport, group, access, names);
        for (const QString& name : std::as_const(names)) {
            QAction* item = Menu->addAction(name);
            item->setProperty("Tag", int(access));
            if (AccessImages[access] >= 0)
                SetActionImage(item, AccessImages[access]);
            QObject::connect(item, &QAction::triggered, item, [this, item] { ReportItemClick(item); });
        }
        Menu->addSeparator();
    }
}

void TLayerGRF::ReportItemClick(QAction* Sender)
{
    if (Sender)
        Report(TTemplateAccess(Sender->property("Tag").toInt()), Sender->text());
}

void TLayerGRF::Report(TTemplateAccess Access, const QString& Name)
{
    const uint16_t level = WorkFirstIdt().Level;
    const int index = FAppInterface->GetPrimaryDatabaseIndex(level);
    if (index < 0) {
        MessageError(QStringLiteral("Vrstva ") + QString::number(level) + QStringLiteral(" neobsahuje primární databázi"));
        return;
    }
    const TGrfAppDatabaseRec dbRec = FAppInterface->GetDatabaseRec(index);
    const QString group = TemplateGroup(dbRec);
    TTemplateCfg templateCfg;
    templateCfg.Make(Access, Name, QString());
    const ITemplateMgrPtr templates = Templates();
    if (!templates || !templates->Read(tmFastReport, group, templateCfg)) {
        MessageError(QStringLiteral("Chyba při čtení záznamu šablony ") + Name.toHtmlEscaped());
        return;
    }
    const std::shared_ptr<IDbFile> primary = FAppInterface->PrimaryActiveDatabase(level, true, true);
    if (!primary)
        return;
    // The memory table joins only tables of its own session: that of the
    // selection set, the application's session of the work database.
    const ISelectFilePtr select = SelectFile();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString sessionName = select ? select->GetSessionName() : QString();
    const IidaSessionPtr session = ida && !sessionName.isEmpty() ? ida->GetSession(sessionName) : nullptr;
    const QString database = WorkDatabaseName();
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db)
        return;
    const QString password = WorkPassword();
    const QString tempName = db->GetUniqueTableName(QStringLiteral("<") + WorkTableName(), QStringLiteral(">"));
    TidaTableOpenOptions options;
    options.Include(ooInMemory);
    options.Include(ooCanCreate);
    options.Include(ooTemporary);
    const IidaTablePtr temp = ida->TableOpen(sessionName, database, tempName, password, dbRec.FieldDef,
                                             dbRec.IndexDef, TidaTableInfo(), options, {}, {});
    if (!temp) {
        MessageOpenError(QStringLiteral("soubor výběru"), database, tempName, ida->GetLastError());
        return;
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 SELECT source.* FROM %2 AS sel LEFT JOIN %3 AS source ON "
                       "(source.Kind = sel.Kind) AND (source.Level = sel.Level) AND (source.Specif = sel.Specif) "
                       "AND (source.Number = sel.Number) WHERE (not source.Kind is null)")
            .arg(SqlQuotedIdent(tempName), SqlQuotedIdent(select->GetTableName()),
                 SqlQuotedIdent(primary->GetTableName()));
    {
        const TScreenCursorScope cursor(crSQLWait);
        ida->ExecQuery(sessionName, database, password, sql, ReportTimeout);
    }
    if (!(ida->GetLastError() == TIdaError())) {
        MessageError(QStringLiteral("Chyba při vykonávání SQL"));
        return;
    }
    temp->First();
    QString caption;
    const IGRFCachePtr cache = Map->GetGRFCache();
    if (const auto levels = cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                                        ltGrf, database, ActiveTableName(), ActivePassword(), 128, 0, 0, false))
                                  : nullptr)
        caption = levels->GetLevelShortName(level, QString(), false);
    if (InstalledOutput)
        InstalledOutput({temp, dbRec.WizardDef, templateCfg, caption, group});
}
