// The searches, lists and SQL queries of the graphic-file layer's commands:
// finding the objects of the active file (picked in its browser, selected,
// linked to documents, or through a record of an application database) and
// showing them in the active map window; the lists of the active file, of
// its locks and of the application databases; the user's own SELECT over an
// application database, run into a temporary table that the result browser
// shows.
//
// The browsers and dialogs are pieces of higher libraries, run by class
// name so that the commands work as soon as they are there:
// - "TGrfBrw" with "DataSource" (IidaDataSourcePtr), "Wizards"
//   (TWizardFields), "Name" and "Caption", as a choice with "Select" and
//   "Rec" (void*, a record buffer of the source: the chosen row comes back
//   in it), else browsed with "Execute", "CanEdit" and "MakeSelect"; a
//   graphic file is also named by "Database", "Table" and "Password";
// - "TBrwDocumentSite" with "MultiSelect", "SessionName", "DatabaseName",
//   "TableName", "Password" and "DocTypes" (the mask of document types):
//   the numbers of the chosen documents come back in "DocIds" (a list);
// - "TLockBrw" without parameters.
// Main thread only.
#include "kernel/layers/grf/actions/LayerGrfActions.h"
#include "kernel/base/gui/HintMarkup.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/ToolScale.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/Asc.h"
#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaKeptPasswords.h"
#include "kernel/ida/gui/UserSqlGate.h"
#include "platform/engine/SqlTokenizer.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

#include <algorithm>

namespace {

const QString cApplicSession = QStringLiteral("applic");
const QString cGrfBrw = QStringLiteral("TGrfBrw");
// Queries of the commands may run for up to a minute.
constexpr int cQueryTimeout = 60000;

QString Caller(const char* Handler)
{
    return TLayerGrfActions::ClassName + QLatin1Char('.') + QString::fromLatin1(Handler);
}

QAction* ActionOf(QObject* Sender, QAction* Default)
{
    QAction* a = qobject_cast<QAction*>(Sender);
    return a ? a : Default;
}

void MakeActiveFind(QAction* Action)
{
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveFind(Action);
}

void MakeActiveBrowser(QAction* Action)
{
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveBrowser(Action);
}

// Shows the object in the active map window.
void Locate(const IGrfObjectPtr& Obj)
{
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr)
        loc->Localize(Obj);
}

void RedrawSelect()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    if (const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr)
        windows->RedrawSelect();
}

// The level that follows the first letter of a database action's name; 0
// when the rest is no number.
uint16_t LevelOf(const QObject* Action)
{
    bool ok = false;
    const uint level = Action ? Action->objectName().mid(1).toUInt(&ok) : 0;
    return ok && level <= 0xFFFF ? uint16_t(level) : 0;
}

// The objects of the selection set gathered into one group of the active
// file; null when there are none.
IGrfObjectPtr GroupOf(ILayerGRF& Layer, ISelectFile& Selection, const QString& ProgressCaption)
{
    const auto group = NewMapObject<tObjGroup>();
    group->SetLayerType(ltGrf);
    group->SetTable(Layer.ActiveTable());
    Selection.ReadObjects(pmProgress, ProgressCaption, QString(), [&group](const IGrfObjectPtr& Obj) {
        if (Obj)
            group->ObjectAdd(Obj);
    });
    return group->GetObjectCount() > 0 ? group : nullptr;
}

// The primary database of the level on the active file with what the
// browsers need of it: the application's record of the database and the
// short name of the level. Empty when there is no such database.
struct TLevelDatabase
{
    IDbFilePtr File;
    TGrfAppDatabaseRec Rec;
    QString Caption;
};

TLevelDatabase OpenLevelDatabase(uint16_t Level, bool CanCreate)
{
    TLevelDatabase out;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app)
        return out;
    out.File = app->PrimaryActiveDatabase(Level, CanCreate, true);
    if (!out.File)
        return out;
    out.File->BeforeCallingDbBrowser(Level);
    // The registry's record is read only for a database it lists: its read
    // raises for any other position.
    const int index = app->GetPrimaryDatabaseIndex(Level);
    if (index < 0 || index >= app->GetDatabaseCount()) {
        WriteLogLineFmt(mtErr, QStringLiteral("Databáze vrstvy %d není v seznamu databází aplikace"), {int(Level)});
        out.File->Close();
        out.File.reset();
        return out;
    }
    out.Rec = app->GetDatabaseRec(index);
    if (const IObjLevelsPtr levels = layer->ActiveLevelObj())
        out.Caption = levels->GetLevelShortName(Level, QString(), false);
    return out;
}

} // namespace

// ---- searches ------------------------------------------------------------------------------

void TLayerGrfActions::A_GrfFindObjectExecute(QObject* Sender)
{
    MakeActiveFind(ActionOf(Sender, A_GrfFindObject));
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    IGrfObjectPtr obj;
    if (!layer || !layer->Browser(obj))
        return;
    if (obj)
        Locate(obj);
    else
        MessageWarning(QStringLiteral("Grafický objekt nenalezen!"));
}

void TLayerGrfActions::A_GrfFindSelectedExecute(QObject* Sender)
{
    MakeActiveFind(ActionOf(Sender, A_GrfFindSelected));
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    if (!selection)
        return;
    if (const IGrfObjectPtr group = GroupOf(*layer, *selection, QStringLiteral("Vyhledat vybrané")))
        Locate(group);
}

void TLayerGrfActions::A_GrfFindDocumentExecute(QObject* Sender)
{
    MakeActiveFind(ActionOf(Sender, A_GrfFindDocument));
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    const QString database = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName();
    const QString password = layer->ActivePassword();
    const QString documents = table + QStringLiteral("_Doc");

    QVariantMap params{{QStringLiteral("MultiSelect"), true},
                       {QStringLiteral("SessionName"), cApplicSession},
                       {QStringLiteral("DatabaseName"), database},
                       {QStringLiteral("TableName"), documents},
                       {QStringLiteral("Password"), password},
                       {QStringLiteral("DocTypes"), int(AllDocumentTypes)}};
    if (!RunClassCreator(QStringLiteral("TBrwDocumentSite"), params, Caller("A_GrfFindDocumentExecute")))
        return;
    // Only whole numbers reach the query: whatever else the browser handed
    // back is left out.
    QStringList ids;
    for (const QVariant& v : params.value(QStringLiteral("DocIds")).toList()) {
        bool ok = false;
        const qlonglong id = v.toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    if (ids.isEmpty()) {
        MessageWarning(QStringLiteral("Nebyly vybrány žádné dokumenty"));
        return;
    }

    const std::shared_ptr<TSelectFile> selection = TSelectFile::Create();
    selection->Assign(cApplicSession, database, table, password, true);
    // Only the links of the file's own store count: those of other stores
    // carry a site name.
    const QString sql = QStringLiteral("INSERT INTO %1 SELECT 0, Kind, Level, Specif, Number, 1.0 FROM %2 WHERE "
                                       "(DocSite='') and (DocId in(%3))GROUP BY Kind, Level, Specif, Number")
                            .arg(SqlQuotedIdent(selection->GetTableName()),
                                 SqlQuotedIdent(DocumentLinkTableName(documents)), ids.join(QLatin1Char(',')));
    {
        TScreenCursorScope wait(crSQLWait);
        const IidaQueryPtr query = ida->ExecQuery(cApplicSession, database, password, sql, cQueryTimeout);
        if (!query) {
            MessageError(QStringLiteral("Chyba při vykonavání sql dotazu"));
            return;
        }
        query->Close();
    }
    if (selection->Count() == 0) {
        MessageWarning(QStringLiteral("Nenalezen žádný objekt"));
        return;
    }
    if (const IGrfObjectPtr group = GroupOf(*layer, *selection, QStringLiteral("Vyhledat objekty dokumentů")))
        Locate(group);
    else
        MessageWarning(QStringLiteral("Nenalezen žádný objket"));
}

void TLayerGrfActions::A_GrfFindDatabaseExecute(QObject* Sender)
{
    QAction* action = ActionOf(Sender, nullptr);
    MakeActiveFind(action);
    const uint16_t level = LevelOf(action);
    TLevelDatabase db = OpenLevelDatabase(level, false);
    if (!db.File)
        return;
    const auto release = qScopeGuard([&db] { db.File->Close(); });
    const IidaDataSourcePtr source = db.File->GetDataSource();
    if (!source)
        return;
    TidaRecordBuffer rec(source);
    void* data = rec.Data();
    QVariantMap params{{QStringLiteral("Select"), true},
                       {QStringLiteral("DataSource"), QVariant::fromValue(source)},
                       {QStringLiteral("Wizards"), QVariant::fromValue(db.Rec.WizardDef)},
                       {QStringLiteral("Name"), QString(QStringLiteral("Db") + db.Rec.SuffixName)},
                       {QStringLiteral("Caption"), db.Caption},
                       {QStringLiteral("Rec"), QVariant::fromValue(data)}};
    if (!RunClassCreator(cGrfBrw, params, Caller("A_GrfFindDatabaseExecute")))
        return;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return;
    if (const IGrfObjectPtr obj = std::dynamic_pointer_cast<IGrfObject>(file->ObjectRead(db.File->RowIdt(data))))
        Locate(obj);
}

// ---- lists ---------------------------------------------------------------------------------

void TLayerGrfActions::A_GrfBrwObjectExecute(QObject* Sender)
{
    MakeActiveBrowser(ActionOf(Sender, A_GrfBrwObject));
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfFilePtr file = layer ? layer->ActiveFile(true) : nullptr;
    if (!file)
        return;
    // The file is named as well, for a browser that opens it by itself.
    QVariantMap params{{QStringLiteral("Execute"), true},
                       {QStringLiteral("DataSource"), QVariant::fromValue(file->GetDataSource())},
                       {QStringLiteral("Wizards"), QVariant::fromValue(TGrfFile::WizardFields())},
                       {QStringLiteral("Database"), file->GetDatabaseName()},
                       {QStringLiteral("Table"), file->GetTableName()},
                       {QStringLiteral("Password"), file->GetPassword()},
                       {QStringLiteral("Name"), QStringLiteral("GRF")},
                       {QStringLiteral("Caption"), QStringLiteral("Grafický soubor")},
                       {QStringLiteral("CanEdit"), true},
                       {QStringLiteral("MakeSelect"), false}};
    RunClassCreator(cGrfBrw, params, Caller("A_GrfBrwObjectExecute"));
}

void TLayerGrfActions::A_GrfBrwLockExecute(QObject* Sender)
{
    MakeActiveBrowser(ActionOf(Sender, A_GrfBrwLock));
    QVariantMap params;
    RunClassCreator(QStringLiteral("TLockBrw"), params, Caller("A_GrfBrwLockExecute"));
    RedrawSelect();
}

void TLayerGrfActions::A_GrfBrowserDatabaseExecute(QObject* Sender)
{
    QAction* action = ActionOf(Sender, nullptr);
    MakeActiveBrowser(action);
    TLevelDatabase db = OpenLevelDatabase(LevelOf(action), true);
    if (!db.File)
        return;
    {
        const auto release = qScopeGuard([&db] { db.File->Close(); });
        QVariantMap params{{QStringLiteral("Execute"), true},
                           {QStringLiteral("DataSource"), QVariant::fromValue(db.File->GetDataSource())},
                           {QStringLiteral("Wizards"), QVariant::fromValue(db.Rec.WizardDef)},
                           {QStringLiteral("Name"), QString(QStringLiteral("Db") + db.Rec.SuffixName)},
                           {QStringLiteral("Caption"), db.Caption},
                           {QStringLiteral("CanEdit"), true},
                           {QStringLiteral("MakeSelect"), false}};
        RunClassCreator(cGrfBrw, params, Caller("A_GrfBrowserDatabaseExecute"));
    }
    RedrawSelect();
}

// ---- SQL queries ---------------------------------------------------------------------------
//
// The query wizard "TfrmSqlWizard" gets and gives back "Access", "Name" and
// "Data" of the query template. The result browser "TbrwSql" gets
// "MultiSelect" (rows of graphic objects the user may select),
// "DataSource" (the result table), "Wizards", "Caption" and "Name".

namespace {

const QString cSystemRow = QStringLiteral("SYSTEM_ROW#");
const QString cSelectColumn = QStringLiteral("Select");
const QString cRowIndex = QStringLiteral("Row_Index");
// The beginning the run gives the query's result columns.
const QString cRowSelect = QStringLiteral("SELECT SYSTEM_ROW#,");

TidaField SystemRowField()
{
    return TidaField::Make(cSystemRow, QString(), idaInt32, 0, fmData, QStringLiteral("SYSTEM_ROW"));
}

TidaField SelectField()
{
    return TidaField::Make(cSelectColumn, QString(), idaBoolean, 0, fmData, QStringLiteral("Výběr"));
}

TWizardField SystemRowWizard()
{
    TWizardField w;
    w.Name = cSystemRow;
    w.Visible = wvNever;
    w.LinkIndex = cRowIndex;
    w.DefaultIndex = true;
    return w;
}

TWizardField SelectWizard()
{
    TWizardField w;
    w.Name = cSelectColumn;
    w.DataType = wtSelect;
    w.Width = 20;
    w.Agregation = agCase;
    w.Position = 1;
    w.ReadOnly = true;
    return w;
}

// An enumeration's value read from a template; one out of its range
// becomes Default.
template <class T>
T EnumOf(const IXmlNode& Node, const QString& Name, int Count, T Default)
{
    const qint64 v = Node.ReadInteger(Name, 0, Default);
    return v >= 0 && v < Count ? T(v) : Default;
}

TidaField FieldOf(const IXmlNode& Node, int Index)
{
    TidaField f;
    f.Name = Node.ReadUniStr(QStringLiteral("Name"), 0, QStringLiteral("Field") + QString::number(Index));
    f.OldName = Node.ReadUniStr(QStringLiteral("OldName"), 0, QString());
    f.DataType = EnumOf(Node, QStringLiteral("DataType"), IdaFieldTypeCount, idaUnknown);
    f.DataSize = uint16_t(std::clamp<qint64>(Node.ReadInteger(QStringLiteral("DataSize"), 0, 0), 0, 0xFFFF));
    f.Mode = EnumOf(Node, QStringLiteral("Mode"), fmCalculated + 1, fmData);
    f.Caption = Node.ReadUniStr(QStringLiteral("Caption"), 0, QString());
    return f;
}

TWizardField WizardOf(const IXmlNode& Node, int Index)
{
    TWizardField w;
    w.Name = Node.ReadUniStr(QStringLiteral("Name"), 0, QStringLiteral("Wizard") + QString::number(Index));
    w.DataType = EnumOf(Node, QStringLiteral("DataType"), WizardDataTypeCount, wtUnchanged);
    w.Params = Node.ReadUniStr(QStringLiteral("Params"), 0, QString());
    w.Visible = EnumOf(Node, QStringLiteral("Visible"), wvNever + 1, wvShow);
    w.LinkIndex = Node.ReadUniStr(QStringLiteral("LinkIndex"), 0, QString());
    w.DefaultIndex = Node.ReadBoolean(QStringLiteral("DefaultIndex"), 0, false);
    w.SearchConst = Node.ReadUniStr(QStringLiteral("SearchConst"), 0, QString());
    w.Width = int32_t(Node.ReadInteger(QStringLiteral("Width"), 0, 0));
    w.Alignment = EnumOf(Node, QStringLiteral("Alignment"), waCenter + 1, waDefault);
    w.Agregation = EnumOf(Node, QStringLiteral("Agregation"), agInterval + 1, agList);
    w.Position = int32_t(Node.ReadInteger(QStringLiteral("Position"), 0, 0));
    w.ReadOnly = Node.ReadBoolean(QStringLiteral("ReadOnly"), 0, false);
    w.Find = EnumOf(Node, QStringLiteral("Find"), wfContainText + 1, wfNone);
    w.Clip = Node.ReadBoolean(QStringLiteral("Clip"), 0, false);
    w.TablePrefix = Node.ReadUniStr(QStringLiteral("TablePrefix"), 0, QString());
    return w;
}

// Rows of graphic objects: the columns after the row number begin with
// the object's identifier.
bool IsObjectQuery(const TidaFields& Fields)
{
    static const QStringList idt = {QStringLiteral("Kind"), QStringLiteral("Level"), QStringLiteral("Specif"),
                                    QStringLiteral("Number")};
    if (Fields.size() <= idt.size())
        return false;
    for (int i = 0; i < idt.size(); ++i)
        if (Fields.at(i + 1).Name.compare(idt.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The texts are the user's and the database's: they are shown as text,
// never read as markup.
void QueryError(const QString& Database, const QString& Query, const QString& Error)
{
    MessageErrorFmt(QStringLiteral("<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>%s</I><BR>Dotaz: "
                                   "<I>%s</I><BR>Popis chyby: <I>%s</I>"),
                    {Database.toHtmlEscaped(), Query.toHtmlEscaped(), Error.toHtmlEscaped()});
}

// The user's query split at the SELECT of its result columns: the one it
// begins with, or for "WITH ..." the one after the common table
// expressions. Head is what stands before that SELECT, Rest what follows
// the word.
struct TNumberedQuery
{
    QString Head;
    QString Rest;
};

TNumberedQuery NumberedQuery(const QString& Query)
{
    int depth = 0;
    bool first = true;
    for (const TSqlToken& t : SqlTokenize(Query)) {
        if (t.Kind == TSqlTokenKind::Space || t.Kind == TSqlTokenKind::Comment)
            continue;
        if (depth == 0 && t.IsWord(QLatin1StringView("SELECT")))
            return {Query.left(t.Pos), Query.mid(t.Pos + t.Text.size())};
        if (first && !t.IsWord(QLatin1StringView("WITH")))
            break;
        first = false;
        if (t.IsSymbol(QLatin1StringView("(")))
            ++depth;
        else if (t.IsSymbol(QLatin1StringView(")")))
            --depth;
    }
    return {QString(), Query};
}

// The query passes only as one read-only statement, with the passwords the
// login holds; a protected table without one is asked for. A refusal is
// shown as the error of Shown (the text as it would run); a cancelled
// prompt runs nothing.
bool SqlQueryAdmitted(IidaDatabase& Db, const QString& Database, const QString& Query, const QString& Shown,
                      QString& Passwords)
{
    Passwords = TidaKeptPasswords::All();
    QStringList locked;
    QString error = UserSqlRefusal(Db, Query, Passwords, locked);
    if (error.isEmpty() && !locked.isEmpty() && !UserSqlUnlock(Db, Database, Query, locked, Passwords, error) &&
        error.isEmpty())
        return false;
    if (!error.isEmpty()) {
        QueryError(Database, Shown, error);
        return false;
    }
    return true;
}

ITemplateMgrPtr Templates()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetTemplate() : nullptr;
}

QFont ControlFont(const QFont& Base)
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    QFont font = Base;
    font.setPointSize(ToolFontPointSize(cfg ? cfg->GetControlSize() : 100));
    return font;
}

} // namespace

bool TLayerGrfActions::RunSqlQuery(const std::shared_ptr<IXmlDocument>& Template, const QString& Name)
{
    TScreenCursorScope wait(crSQLWait);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return true;
    const IXmlNodePtr root = Template ? Template->DocumentElement() : nullptr;
    if (!root) {
        QueryError(QString(), QString(), QStringLiteral("Šablona dotazu není čitelná"));
        return false;
    }
    const QString text = root->ReadUniStr(QStringLiteral("Query"), 0, QString()).trimmed();
    const TNumberedQuery numbered = NumberedQuery(text);
    QString query = numbered.Head + cRowSelect + numbered.Rest;
    QString database = root->ReadUniStr(QStringLiteral("DatabaseName"), 0, QString());
    if (database.isEmpty())
        if (const IAscPtr asc = Map->GetAsc())
            database = asc->GetDbProxy(ltGrf);
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db) {
        QueryError(database, query, session ? session->GetLastErrorText() : ida->GetLastErrorText());
        return false;
    }
    // The template's own "Passwords" are not read: a template is readable by
    // everyone, so the passwords are the ones this login was given.
    QString passwords;
    if (!SqlQueryAdmitted(*db, database, text, query, passwords))
        return false;

    TidaFields fields;
    if (const IXmlNodePtr list = root->Find(QStringLiteral("Fields"))) {
        fields << SystemRowField();
        for (int i = 0; i < list->ChildCount(); ++i)
            fields << FieldOf(*list->GetChildNodes(i), i);
    } else {
        // Without declared columns the query runs once to tell them.
        const IidaQueryPtr probe = db->ExecQuery(passwords, query, cQueryTimeout);
        if (!probe) {
            QueryError(database, query, db->GetLastErrorText());
            return false;
        }
        for (int i = 0; i < probe->GetFieldCount(); ++i) {
            TidaField f = probe->GetFields(i);
            f.Caption = f.Name;
            fields << f;
        }
        probe->Close();
    }
    const bool objects = IsObjectQuery(fields);
    const bool selectAdded =
        objects && std::none_of(fields.cbegin(), fields.cend(), [](const TidaField& F) { return F.Name == cSelectColumn; });
    if (selectAdded) {
        fields.insert(1, SelectField());
        query = numbered.Head + QStringLiteral("SELECT SYSTEM_ROW#, False AS \"Select\",") + numbered.Rest;
    }

    TWizardFields wizards;
    if (const IXmlNodePtr list = root->Find(QStringLiteral("Wizards"))) {
        wizards << SystemRowWizard();
        if (selectAdded)
            wizards << SelectWizard();
        for (int i = 0; i < list->ChildCount(); ++i)
            wizards << WizardOf(*list->GetChildNodes(i), i);
    } else {
        for (const TidaField& f : fields) {
            TWizardField w;
            w.Name = f.Name;
            wizards << (f.Name == cSystemRow ? SystemRowWizard() : f.Name == cSelectColumn ? SelectWizard() : w);
        }
    }

    const QString table = db->GetUniqueTableName(QStringLiteral("<Sql"), QStringLiteral(">"));
    const TidaIndices indices = MakeIdaIndices({TidaIndex::Make(cRowIndex, cSystemRow, cRowIndex, true, true, false, false)});
    const IidaTablePtr result = db->TableOpen(table, QString(), fields, indices, TidaTableInfo(),
                                              {ooInMemory, ooCanCreate, ooTemporary}, nullptr, nullptr);
    if (!result) {
        MessageOpenError(QStringLiteral("dočasnou tabulku"), database, table, db->GetLastError());
        return false;
    }
    const auto closeResult = qScopeGuard([&result] { result->Close(); });
    // A query that begins with its common table expressions is read as a
    // whole: the insert names its columns only before a plain SELECT.
    const QString source =
        numbered.Head.isEmpty() ? query : QStringLiteral("SELECT * FROM (%1) AS q").arg(query);
    const IidaQueryPtr insert =
        db->ExecQuery(passwords, QStringLiteral("INSERT INTO %1 ").arg(SqlQuotedIdent(table)) + source, cQueryTimeout);
    if (!insert) {
        QueryError(database, query, db->GetLastErrorText());
        return false;
    }
    insert->Close();
    QString caption = QStringLiteral("Sql sestava");
    if (!Name.isEmpty())
        caption += QStringLiteral(" - ") + Name;
    QVariantMap params{{QStringLiteral("MultiSelect"), objects},
                       {QStringLiteral("DataSource"), QVariant::fromValue(IidaDataSourcePtr(result))},
                       {QStringLiteral("Wizards"), QVariant::fromValue(wizards)},
                       {QStringLiteral("Caption"), caption},
                       {QStringLiteral("Name"), QString(QStringLiteral("BrwSql") + Name)}};
    RunClassCreator(QStringLiteral("TbrwSql"), params, Caller("RunSqlQuery"));
    return true;
}

void TLayerGrfActions::A_GrfBrwSqlExecute(QObject*)
{
    // A query that fails as it runs brings the wizard back with the
    // statement as it was written, to be mended.
    for (;;) {
        QVariantMap params{{QStringLiteral("Access"), int(FSqlQuery.Access)},
                           {QStringLiteral("Name"), FSqlQuery.Name},
                           {QStringLiteral("Data"), FSqlQuery.Data}};
        if (!RunClassCreator(QStringLiteral("TfrmSqlWizard"), params, Caller("A_GrfBrwSqlExecute")))
            return;
        const int access = params.value(QStringLiteral("Access")).toInt();
        FSqlQuery.Make(access >= 0 && access < TemplateAccessCount ? TTemplateAccess(access) : tacPrivate,
                       params.value(QStringLiteral("Name")).toString(), params.value(QStringLiteral("Data")).toString());
        // A wizard that defined no query leaves nothing to run.
        if (!SqlQueryDefined())
            return;
        if (RunSqlQuery(TXmlDocument::CreateFromXml(FSqlQuery.Data), FSqlQuery.Name))
            return;
    }
}

bool TLayerGrfActions::SqlMenuVisible() const { return A_GrfBrwSql->isVisible(); }

void TLayerGrfActions::SqlMenuPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    Menu->clear();
    const QFont font = ControlFont(Menu->font());
    if (const ITemplateMgrPtr templates = Templates()) {
        const std::pair<TTemplateAccess, int> groups[] = {{tacCommon, 127}, {tacPrivate, 126}};
        for (const auto& [access, image] : groups) {
            QStringList names;
            templates->ListNames(tmSqlQuery, QString(), access, names);
            for (const QString& name : names) {
                QAction* item = Menu->addAction(name);
                SetActionImage(item, image);
                item->setProperty("Tag", int(access == tacCommon));
                item->setFont(font);
                connect(item, &QAction::triggered, this, [this, item] { SqlTemplateClick(item); });
            }
            Menu->addSeparator();
        }
    }
    // The item runs the wizard under a caption of its own: the action keeps
    // its caption elsewhere.
    QString caption = QStringLiteral("Nový dotaz ...");
    if (SqlQueryDefined())
        caption = QStringLiteral("Upravit %1 ...")
                      .arg(FSqlQuery.Name.isEmpty() ? QStringLiteral("uživatelský dotaz")
                                                    : QStringLiteral("dotaz %1 ").arg(FSqlQuery.Name));
    QAction* wizard = Menu->addAction(caption);
    wizard->setObjectName(A_GrfBrwSql->objectName());
    wizard->setIcon(A_GrfBrwSql->icon());
    wizard->setEnabled(A_GrfBrwSql->isEnabled());
    wizard->setFont(font);
    connect(wizard, &QAction::triggered, A_GrfBrwSql, &QAction::trigger);
}

void TLayerGrfActions::SqlTemplateClick(QObject* Sender)
{
    const QAction* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    const TTemplateAccess access = item->property("Tag").toInt() == 1 ? tacCommon : tacPrivate;
    const QString name = item->text();
    const ITemplateMgrPtr templates = Templates();
    if (!templates) {
        MessageError(QStringLiteral("Není aktivní modul šablon"));
        return;
    }
    QString data;
    if (!templates->Read(tmSqlQuery, QString(), access, name, data)) {
        MessageError(QStringLiteral("Chyba při čtení záznamu šablony"));
        return;
    }
    FSqlQuery.Make(access, name, data);
    RunSqlQuery(TXmlDocument::CreateFromXml(data), name);
}

// ---- the documentation archive --------------------------------------------------------------
//
// The archive's tables live in the database of its application module; its
// register of storages is "PelmoInfo", always in the session "applic".

namespace {

const QString cArchiveSession = QStringLiteral("applic");
const QString cPelmoInfo = QStringLiteral("PelmoInfo");

QString ArchiveDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetAppModuleProxy(amPelmo) : QString();
}

QString RunningAppName()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetAppName() : QString();
}

// The register, or the open error shown.
IPelmoInfoFilePtr OpenPelmoInfo(const QString& Database)
{
    TIdaError error;
    IPelmoInfoFilePtr info = TPelmoInfoFile::Open(cArchiveSession, Database, cPelmoInfo, true, error);
    if (!info)
        MessageOpenTableError(Database, cPelmoInfo, error);
    return info;
}

bool ArchiveAccess(const QString& Database, const QString& Table, QString& Message)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc && asc->SyncTableAccess(Database, Table, false, Message);
}

// A finished text as a warning: never read as a format.
void ArchiveWarning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }

void OpenStorage(const QString& Database, const QString& Table, bool Editable, const char* Handler)
{
    QVariantMap params{{QStringLiteral("SessionName"), cArchiveSession},
                       {QStringLiteral("DatabaseName"), Database},
                       {QStringLiteral("TableName"), Table},
                       {QStringLiteral("Editable"), Editable},
                       {QStringLiteral("Password"), QString()}};
    RunClassCreator(QStringLiteral("TBrwDocumentSite"), params, Caller(Handler));
}

} // namespace

void TLayerGrfActions::PelmoMenuPopup(QMenu* Menu)
{
    if (!Menu)
        return;
    Menu->clear();
    const QFont font = ControlFont(Menu->font());
    const QString database = ArchiveDatabase();
    // A server without an archive has no storages to list and no place for
    // a new one: that is no error of the register.
    QStringList storages;
    if (!database.isEmpty()) {
        const IPelmoInfoFilePtr info = OpenPelmoInfo(database);
        if (!info)
            return;
        storages = info->Tables(RunningAppName());
        info->Close();
    }
    for (const QString& storage : storages) {
        QAction* item = Menu->addAction(storage);
        item->setProperty("Tag", 1);
        item->setFont(font);
        connect(item, &QAction::triggered, this, [this, item] { PelmoStorageClick(item); });
    }
    Menu->addSeparator();
    QAction* create = Menu->addAction(QStringLiteral("Založit nové úložiště ..."));
    SetActionImage(create, 577);
    create->setFont(font);
    QString message = QStringLiteral("Server nemá databázi archivu dokumentace");
    create->setEnabled(!database.isEmpty() && ArchiveAccess(database, cPelmoInfo, message));
    SetHintMarkup(*create, QStringLiteral("%LOGTEXT:") + message + QLatin1Char('\\') + QStringLiteral("Založit"));
    connect(create, &QAction::triggered, this, [this, create] { PelmoCreateClick(create); });
}

void TLayerGrfActions::PelmoStorageClick(QObject* Sender)
{
    const QAction* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    if (!UserHasRight(QStringLiteral("Tools\\Grf\\Pelmo\\Show"))) {
        ArchiveWarning(QStringLiteral("Nemáte právo prohlížet úložiště archivu dokumentů"));
        return;
    }
    const QString database = ArchiveDatabase();
    const QString storage = item->text();
    QString message;
    const bool access = ArchiveAccess(database, storage, message);
    // A storage that may not be written still opens, for reading.
    if (!access)
        OptionalWarningMsg(QStringLiteral("Dokumenty nelze editovat"),
                           QStringLiteral("Dokumenty nelze editovat<br>") + message.toHtmlEscaped());
    OpenStorage(database, storage, access && UserHasRight(QStringLiteral("Tools\\Grf\\Pelmo\\Edit")),
                "PelmoStorageClick");
}

void TLayerGrfActions::PelmoCreateClick(QObject*)
{
    if (!UserHasRight(QStringLiteral("Tools\\Grf\\Pelmo\\Create"))) {
        ArchiveWarning(QStringLiteral("Nemáte právo zakládat úložiště archivu dokumentů"));
        return;
    }
    QString name;
    if (!TInputEditDlg::Execute(QStringLiteral("Založit nové úložiště"), QStringLiteral("Název"), 200, name, 250,
                                ipRequired))
        return;
    name = name.trimmed();
    const QString database = ArchiveDatabase();
    if (database.isEmpty()) {
        ArchiveWarning(QStringLiteral("Server nemá databázi archivu dokumentace"));
        return;
    }
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    // The name becomes a table of the archive: only a name the database
    // takes as a table name goes any further.
    const IidaSessionPtr session = ida->SessionOpen(cArchiveSession);
    if (!session || !session->ValidTableName(name)) {
        const QString reason = session ? session->GetLastErrorText() : ida->GetLastErrorText();
        ArchiveWarning(!reason.isEmpty() && session && session->GetLastError().Number != idaNone
                           ? reason
                           : QStringLiteral("Neplatný název tabulky: ") + name);
        return;
    }
    // A storage keeps its documents in the tables of its name and of its
    // name with "P" and "T".
    for (const QString& table : QStringList{name, name + QLatin1Char('P'), name + QLatin1Char('T')})
        if (ida->TableExists(cArchiveSession, database, table)) {
            ArchiveWarning(QStringLiteral("Tabulka ") + name + QStringLiteral(" již existuje!"));
            return;
        }
    QString message;
    if (!ArchiveAccess(database, cPelmoInfo, message)) {
        ArchiveWarning(message);
        return;
    }
    {
        const IPelmoInfoFilePtr info = OpenPelmoInfo(database);
        if (!info)
            return;
        const TArchiveMemoryBlock memory(QStringLiteral("Založení nového úložiště archivu dokumentace"), {database});
        if (!info->Write(name, RunningAppName()))
            MessageError(QStringLiteral("Chyba při zápisu práva"));
        info->Close();
    }
    OpenStorage(database, name, true, "PelmoCreateClick");
}
