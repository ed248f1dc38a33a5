/*
 * Reaches the services of the global Map one step at a time and tests each step for null, so a
 * browser running without the registry or one of its managers gets a null pointer, an empty text
 * or false. The counter functions go to the record counter instead and are tied together by the
 * request number that the start call sets, which the caller keeps for the result and the stop. No
 * manager is kept here: it is looked up again on each call.
 */
#include "kernel/browsers/gui/BrowserServices.h"

#include "kernel/base/MapInterface.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/RecordCounter.h"
#include "kernel/forms/templates/TemplateFile.h"

IMapCfgStoragePtr BrowserUserStore()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

void BrowserCounterStart(int& Id, const IidaDataSourcePtr& Source,
                         const std::function<void(const IidaDataSourcePtr& DataSource)>& OnRange)
{
    const TIdaFullName name = Source->GetFullName();
    // The count reaches the table where the source found it.
    const IidaDatabasePtr database = Source->GetDatabase();
    // A source without a database passes a null session.
    RecordCounterActivate(Id, name.DatabaseName, name.TableName, Source->GetPassword(), Source->GetActiveIndex(),
                          Source->GetFilterList(), OnRange, database ? database->GetSession() : nullptr);
}

void BrowserCounterStop(int Id)
{
    if (Id > 0)
        RecordCounterDeactivate(Id);
}

void BrowserCounterResult(int Id, QString& RecordCount, QString& FiltredRecordCount)
{
    RecordCounterResult(Id, RecordCount, FiltredRecordCount);
}

int BrowserCountValue(QString Text, bool* Known)
{
    // Counts are grouped with a plain or a no-break space, and toInt accepts neither between
    // digits: "1 500" first becomes "1500" and then 1500.
    Text.remove(QLatin1Char(' '));
    Text.remove(QChar(0x00A0));
    bool ok = false;
    const int value = Text.toInt(&ok);
    if (Known)
        *Known = ok;
    return ok ? value : 0;
}

QString BrowserUserFilterName() { return cRecordCounterUserFilter; }

IidaTablePtr BrowserOpenTemplateTable(QString& Database, TIdaError& Error)
{
    // Both outputs are reset first, so nothing of an earlier call is left in them. After the early
    // return below Database is still empty, while after a failed open it names the database that
    // was tried.
    Database.clear();
    Error = TIdaError();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!asc || !ida) {
        Error = TIdaError(idaNotSupported);
        return nullptr;
    }
    Database = asc->GetAppModuleProxy(amTemplate);
    const IidaTablePtr table =
        ida->TableOpen(ida->GetDefaultSession(), Database, TTemplateFile::CommonTableName, QString(),
                       TTemplateFile::Fields(), TTemplateFile::Indices(), TTemplateFile::TableInfo(),
                       IdaTableChecks({ooCanCreate, ooCanRestructure}),
                       nullptr, nullptr);
    // The error is fetched straight after the failed open, before another call on the manager can
    // replace it.
    if (!table)
        Error = ida->GetLastError();
    return table;
}

QString BrowserUserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString();
}

bool BrowserHasRight(const QString& RightName)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(RightName);
}

namespace {

std::shared_ptr<ICodeBookMgr> codeBooks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetCodeBook() : nullptr;
}

} // namespace

bool BrowserCodeBookText(const QString& CodeBookName, int64_t Code, QString& Text)
{
    const std::shared_ptr<ICodeBookMgr> books = codeBooks();
    if (!books)
        return false;
    try {
        // Text is assigned after GetText has returned, so a throw leaves the caller's value as it
        // was.
        Text = books->GetText(CodeBookName, Code);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

bool BrowserCodeBookSearch(const QString& CodeBookName, const QString& Text, int64_t& Code)
{
    const std::shared_ptr<ICodeBookMgr> books = codeBooks();
    return books && books->SearchNumber(CodeBookName, Text, Code);
}
