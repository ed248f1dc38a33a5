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
// The word the query begins with, and the beginning the run gives it.
constexpr int cSelectWordLength = 6;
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

void TLayerGrfActions::RunSqlQuery(const std::shared_ptr<IXmlDocument>& Template, const QString& Name)
{
    TScreenCursorScope wait(crSQLWait);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    const IXmlNodePtr root = Template ? Template->DocumentElement() : nullptr;
    if (!root) {
        QueryError(QString(), QString(), QStringLiteral("Šablona dotazu není čitelná"));
        return;
    }
    // The first six characters stand for the word SELECT.
    QString query = cRowSelect + root->ReadUniStr(QStringLiteral("Query"), 0, QString()).trimmed().mid(cSelectWordLength);
    QString database = root->ReadUniStr(QStringLiteral("DatabaseName"), 0, QString());
    if (database.isEmpty())
        if (const IAscPtr asc = Map->GetAsc())
            database = asc->GetDbProxy(ltGrf);
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db) {
        QueryError(database, query, session ? session->GetLastErrorText() : ida->GetLastErrorText());
        return;
    }
    const QString passwords = root->ReadUniStr(QStringLiteral("Passwords"), 0, QString());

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
            return;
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
        query = QStringLiteral("SELECT SYSTEM_ROW#, False AS \"Select\",") + query.mid(cRowSelect.size());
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
        return;
    }
    const auto closeResult = qScopeGuard([&result] { result->Close(); });
    const IidaQueryPtr insert =
        db->ExecQuery(passwords, QStringLiteral("INSERT INTO %1 ").arg(SqlQuotedIdent(table)) + query, cQueryTimeout);
    if (!insert) {
        QueryError(database, query, db->GetLastErrorText());
        return;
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
}

void TLayerGrfActions::A_GrfBrwSqlExecute(QObject*)
{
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
    RunSqlQuery(TXmlDocument::CreateFromXml(FSqlQuery.Data), FSqlQuery.Name);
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
