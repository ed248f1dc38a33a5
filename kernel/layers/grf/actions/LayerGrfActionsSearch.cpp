// The searches and lists of the graphic-file layer's commands: finding the
// objects of the active file (picked in its browser, selected, linked to
// documents, or through a record of an application database) and showing
// them in the active map window, and the lists of the active file, of its
// locks and of the application databases.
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
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QScopeGuard>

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
