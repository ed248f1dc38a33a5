// The handlers of the editors and tools of the active file, of the styles
// file and of the code books. An action may run through its shortcut or
// the actions registry while its menu item is out of date, so the handlers
// that guard a file check again what enabled the action: the user's right,
// then the application's file access for the tool or action, then the
// synchronisation access of the table. The first check that refuses shows
// its warning and the handler ends.
//
// Editors that live above this library run by their class names; the
// passwords are handed on and never shown. Nothing here catches what an
// editor raises: it reaches whoever ran the action.
#include "kernel/layers/grf/actions/LayerGrfActions.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/gui/BrwCompanyFile.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/GrfAppInterfaceStore.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/GrfDrawCfg.h"

#include <QAction>

namespace {

using M = TLayerGrfActions;

const QString cStyles = QStringLiteral("Styles");

QString u(const char* Text) { return QString::fromUtf8(Text); }

// A finished text as a warning: never read as a format.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }

bool HasUserRight(const QString& Name)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

// The user's right, or its refusal shown.
bool RightGiven(const QString& Name, const QString& Refusal)
{
    if (HasUserRight(Name))
        return true;
    Warning(Refusal);
    return false;
}

// The synchronisation access of a table, or the server's refusal shown.
// Without a server client nothing may be checked, and nothing is allowed,
// as the enabling of the actions has it.
bool AccessGiven(const QString& Database, const QString& Table, bool Control)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    QString message;
    if (asc->SyncTableAccess(Database, Table, Control, message))
        return true;
    Warning(message.toHtmlEscaped());
    return false;
}

QString GrfDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

TLayerGRFPtr Layer() { return std::dynamic_pointer_cast<TLayerGRF>(GrfLayer()); }

QString Caller(const char* Handler)
{
    return TLayerGrfActions::ClassName + QLatin1Char('.') + QString::fromLatin1(Handler);
}

// Runs an editor by its class name; its answer (true: something changed).
bool RunEditor(const char* ClassName, const char* Handler, QVariantMap Params = QVariantMap())
{
    return RunClassCreator(QString::fromLatin1(ClassName), Params, Caller(Handler));
}

// The database, table and password of a file for an editor.
QVariantMap FileParams(const QString& Database, const QString& Table, const QString& Password)
{
    return {{QStringLiteral("DatabaseName"), Database},
            {QStringLiteral("TableName"), Table},
            {QStringLiteral("Password"), Password}};
}

QVariantMap ActiveFileParams(ILayerGRF& Layer)
{
    return FileParams(Layer.ActiveDatabaseName(), Layer.ActiveTableName(), Layer.ActivePassword());
}

// The key under which an editor's class-name entry asks the command's
// right again itself.
void NameRight(QVariantMap& Params, const QString& Right) { Params.insert(QStringLiteral("Right"), Right); }

// What the application must allow of the active file before its editor.
enum class TFileCheck { None, Tool, AnyAction };
// Which table's synchronisation access is checked.
enum class TAccessOn { Active, ActiveControl, Work, None };

// The checks of one file editor.
struct TFileGuard
{
    const char* Right;
    const char* Refusal;
    TFileCheck Check;
    int Value; // the tool (TFileAccessTools) or the action (TDBAction)
    TAccessOn Access;
};

const QString cActiveFileRights = QStringLiteral("Tools\\Grf\\ActiveFile\\");

// The chain of checks; true when the editor may open. Without the layer
// there is no active file, and nothing to say.
bool Allowed(const TFileGuard& G, const std::shared_ptr<ILayerGRF>& Layer)
{
    if (!Layer)
        return false;
    if (!RightGiven(cActiveFileRights + u(G.Right), u(G.Refusal)))
        return false;
    const IGrfAppInterfacePtr app = Layer->GetApp();
    const QString table = Layer->ActiveTableName();
    QString message;
    if (G.Check == TFileCheck::Tool && !(app && app->FileAccessTool(table, G.Value, message))) {
        Warning(message.toHtmlEscaped());
        return false;
    }
    if (G.Check == TFileCheck::AnyAction &&
        !(app && app->FileAccessAnyAction(table, TDBAction(G.Value), message))) {
        Warning(message.toHtmlEscaped());
        return false;
    }
    switch (G.Access) {
    case TAccessOn::Active:
        return AccessGiven(Layer->ActiveDatabaseName(), table, false);
    case TAccessOn::ActiveControl:
        return AccessGiven(Layer->ActiveDatabaseName(), table, true);
    case TAccessOn::Work:
        // The palette is written into the work file, which a pushed work
        // file makes another than the active one.
        return AccessGiven(Layer->WorkDatabaseName(), Layer->WorkTableName(), false);
    case TAccessOn::None:
        break;
    }
    return true;
}

const TFileGuard FileAccessGuard{"EditObjFileAccess", "Nemáte oprávnění k editaci přístupu k aplikačnímu souboru",
                                 TFileCheck::None, 0, TAccessOn::ActiveControl};
const TFileGuard LevelsGuard{"EditObjLevels", "Nemáte oprávnění k editaci vrstev aplikačního souboru",
                             TFileCheck::Tool, fanLevels, TAccessOn::Active};
const TFileGuard PaletteGuard{"EditObjPalette", "Nemáte oprávnění k editaci palety aplikačního souboru",
                              TFileCheck::Tool, fanPalette, TAccessOn::Work};
const TFileGuard LinkTableGuard{"EditObjLinkTable",
                                "Nemáte oprávnění k editaci tabulky připojených souborů aplikačního souboru",
                                TFileCheck::Tool, fanLinkTable, TAccessOn::Active};
const TFileGuard LinkDbTableGuard{"EditObjLinkDbTable",
                                  "Nemáte oprávnění k editaci tabulky externích databází aplikačního souboru",
                                  TFileCheck::Tool, fanLinkDbTable, TAccessOn::Active};
const TFileGuard LinkDocSiteGuard{"EditObjLinkDocSite",
                                  "Nemáte oprávnění k editaci tabulky úložišť dokumentace aplikačního souboru",
                                  TFileCheck::Tool, fanLinkDocSite, TAccessOn::Active};
const TFileGuard DefsGuard{"EditDefs", "Nemáte oprávnění k editaci definic aplikačního souboru", TFileCheck::Tool,
                           fanDef, TAccessOn::Active};
const TFileGuard GrfAttributesGuard{"EditGrfAttributes", "Nemáte oprávnění k hromadné editaci grqafických atributů",
                                    TFileCheck::AnyAction, dbaGrfEdit, TAccessOn::Active};
const TFileGuard UpdateDbGuard{"GrfUpdateDb", "Nemáte oprávnění k hromadné editaci databází", TFileCheck::AnyAction,
                               dbaDbEdit, TAccessOn::Active};
const TFileGuard CodeChangesGuard{"CodeChanges", "Nemáte oprávnění k aplikování číselníkových změn",
                                  TFileCheck::None, 0, TAccessOn::Active};
const TFileGuard CrossTestGuard{"CrossTest", "Nemáte oprávnění k provádění křížového testu", TFileCheck::Tool,
                                fanCrossTest, TAccessOn::Active};
const TFileGuard SyncTestGuard{"SyncTest\\Show", "Nemáte oprávnění k provádění testu synchronizace",
                               TFileCheck::Tool, fanSyncTest, TAccessOn::None};
const TFileGuard FastDeleteGuard{"FastDelete", "Nemáte oprávnění k rychlému mazání objektů", TFileCheck::AnyAction,
                                 dbaDelete, TAccessOn::None};

// Whether the active table is synchronised; false, with the failure of the
// question shown, when the server could not answer.
bool SyncTableKnown(ILayerGRF& Layer, bool& Exists)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return false;
    QString message;
    Exists = false;
    if (asc->SyncTableExists(Layer.ActiveDatabaseName(), Layer.ActiveTableName(), Exists, message))
        return true;
    Warning(message.toHtmlEscaped());
    return false;
}

// An editor of the active file after its checks; its answer (false also
// when a check refused).
bool RunFileEditor(const TFileGuard& Guard, const char* ClassName, const char* Handler)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!Allowed(Guard, layer))
        return false;
    QVariantMap params = ActiveFileParams(*layer);
    NameRight(params, cActiveFileRights + u(Guard.Right));
    return RunEditor(ClassName, Handler, params);
}

// A link table editor of the active file.
void RunLinkTableEditor(const TFileGuard& Guard, const char* LinkType, const char* Handler)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!Allowed(Guard, layer))
        return;
    QVariantMap params = ActiveFileParams(*layer);
    params.insert(QStringLiteral("LinkType"), QString::fromLatin1(LinkType));
    NameRight(params, cActiveFileRights + u(Guard.Right));
    RunEditor("TfrmObjLinkTable", Handler, params);
}

// An editor of the styles table of the graphic database, after its access;
// its entry asks the command's right "Tools\Grf\Styles\" + Right.
void RunStylesEditor(const char* ClassName, const char* Right, const char* Handler, QVariantMap Extra = QVariantMap())
{
    const QString database = GrfDatabase();
    if (!AccessGiven(database, cStyles, false))
        return;
    QVariantMap params = FileParams(database, cStyles, QString());
    params.insert(Extra);
    NameRight(params, QStringLiteral("Tools\\Grf\\Styles\\") + u(Right));
    RunEditor(ClassName, Handler, params);
}

void RunThemesEditor(const char* ClassName, const char* Handler, void (ILayerGrfCfg::*UpdateActive)(),
                     const std::function<void()>& ToolBarUpdate)
{
    if (!RunEditor(ClassName, Handler))
        return;
    TTwLayerDisplay::Redefine();
    if (ToolBarUpdate)
        ToolBarUpdate();
    if (const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg())
        ((*cfg).*UpdateActive)();
}

} // namespace

bool TLayerGrfActions::UserHasRight(const QString& Name) { return HasUserRight(Name); }

void TLayerGrfActions::A_EditObjFileAccessExecute(QObject*)
{
    RunFileEditor(FileAccessGuard, "TObjFileAccessDlg", "A_EditObjFileAccessExecute");
}

void TLayerGrfActions::A_EditObjLevelsExecute(QObject*)
{
    if (!RunFileEditor(LevelsGuard, "TObjLevelsDlg", "A_EditObjLevelsExecute"))
        return;
    // New levels change what the active file's display offers.
    if (const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg()) {
        if (const IGrfFileCfgPtr fileCfg = cfg->GetActiveFileCfg())
            fileCfg->Update();
        cfg->UpdateActiveLevel();
    }
    if (const std::shared_ptr<ILayerGRF> layer = GrfLayer())
        layer->WorkUpdate();
    TTwLayerDisplay::Redefine();
    if (const auto& update = LayerGrfToolBarHooks().ActiveLevelUpdateData)
        update();
}

void TLayerGrfActions::A_EditObjPaletteExecute(QObject*)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!Allowed(PaletteGuard, layer))
        return;
    QVariantMap params = ActiveFileParams(*layer);
    params.insert(QStringLiteral("LayerType"), int(ltGrf));
    NameRight(params, cActiveFileRights + u(PaletteGuard.Right));
    RunEditor("TfrmObjPalette", "A_EditObjPaletteExecute", params);
}

void TLayerGrfActions::A_EditObjLinkTableExecute(QObject*)
{
    RunLinkTableEditor(LinkTableGuard, "linDef", "A_EditObjLinkTableExecute");
}

void TLayerGrfActions::A_EditObjLinkDbTableExecute(QObject*)
{
    RunLinkTableEditor(LinkDbTableGuard, "linDb", "A_EditObjLinkDbTableExecute");
}

void TLayerGrfActions::A_EditObjLinkDocSiteExecute(QObject*)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (!Allowed(LinkDocSiteGuard, layer))
        return;
    const QString database = layer->ActiveDatabaseName();
    const QString table = layer->ActiveTableName() + QStringLiteral("_Doc");
    TIdaError error;
    const IDocumentLinkFilePtr links =
        TDocumentLinkFile::Open(QStringLiteral("applic"), database, table, layer->ActivePassword(), true, error);
    if (!links) {
        MessageOpenTableError(database, table, error);
        return;
    }
    QVariantMap params{{QStringLiteral("LinkType"), QStringLiteral("linDocSite")},
                       {QStringLiteral("DatabaseName"), database},
                       {QStringLiteral("LinkTable"), QVariant::fromValue(links->ReadLinkTable())}};
    NameRight(params, cActiveFileRights + u(LinkDocSiteGuard.Right));
    if (!RunEditor("TfrmObjLinkTable", "A_EditObjLinkDocSiteExecute", params))
        return;
    // The archive step closes also when the write raises.
    const TGrfAppArchiveChange change(QStringLiteral("změna tabulky připojené dokumentace"), database);
    if (!links->WriteLinkTable(params.value(QStringLiteral("LinkTable")).value<IObjLinkTablePtr>()))
        MessageError(QStringLiteral("Chyba při zápisu tabulky připojené dokumentace"));
}

void TLayerGrfActions::A_EditDefsExecute(QObject*)
{
    RunFileEditor(DefsGuard, "TDefsDlg", "A_EditDefsExecute");
}

void TLayerGrfActions::A_EditGrfAttributesExecute(QObject*)
{
    RunFileEditor(GrfAttributesGuard, "TfrmGrfAttributes", "A_EditGrfAttributesExecute");
}

void TLayerGrfActions::A_GrfUpdateDbExecute(QObject*)
{
    if (Allowed(UpdateDbGuard, GrfLayer()))
        RunEditor("TDbUpdateDlg", "A_GrfUpdateDbExecute");
}

void TLayerGrfActions::A_CodeChangesExecute(QObject*)
{
    const TLayerGRFPtr layer = Layer();
    if (Allowed(CodeChangesGuard, layer))
        layer->FileCodeChanges(layer->ActiveTableName());
}

void TLayerGrfActions::A_CrossTestExecute(QObject*)
{
    if (Allowed(CrossTestGuard, GrfLayer()))
        RunEditor("TCrossTestDlg", "A_CrossTestExecute");
}

void TLayerGrfActions::A_SyncTestExecute(QObject*)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    bool synchronised = false;
    if (!Allowed(SyncTestGuard, layer) || !SyncTableKnown(*layer, synchronised))
        return;
    if (!synchronised) {
        Warning(QStringLiteral("Tabulka ") + layer->ActiveTableName().toHtmlEscaped() +
                QStringLiteral(" není předmětem sdílení"));
        return;
    }
    // The test runs also when only the repair is refused; the access is
    // asked quietly, as its refusal only takes the repair away.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    QString message;
    const bool repair =
        asc && asc->SyncTableAccess(layer->ActiveDatabaseName(), layer->ActiveTableName(), false, message) &&
        HasUserRight(QStringLiteral("Tools\\Grf\\ActiveFile\\SyncTest\\Repair"));
    RunEditor("TSyncTestDlg", "A_SyncTestExecute", {{QStringLiteral("Repair"), repair}});
}

void TLayerGrfActions::A_FastDeleteExecute(QObject*)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    bool synchronised = false;
    if (!Allowed(FastDeleteGuard, layer) || !SyncTableKnown(*layer, synchronised))
        return;
    if (synchronised) {
        Warning(QStringLiteral("Rychlé mazání objektů není možné u synchronizované tabulky"));
        return;
    }
    const TIdaFullName table = layer->ActiveTable();
    RunEditor("TFastDeleteDlg", "A_FastDeleteExecute",
              FileParams(table.DatabaseName, table.TableName, table.Password));
}

void TLayerGrfActions::A_EditObjStyleThemesExecute(QObject*)
{
    RunThemesEditor("TObjStyleThemesDlg", "A_EditObjStyleThemesExecute", &ILayerGrfCfg::UpdateActiveStyleTheme,
                    LayerGrfToolBarHooks().ActiveStyleThemeUpdateData);
}

void TLayerGrfActions::A_EditObjLabelThemesExecute(QObject*)
{
    RunThemesEditor("TObjLabelThemesDlg", "A_EditObjLabelThemesExecute", &ILayerGrfCfg::UpdateActiveLabelTheme,
                    LayerGrfToolBarHooks().ActiveLabelThemeUpdateData);
}

void TLayerGrfActions::A_EditObjStylesExecute(QObject*)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = GrfAppLayerCfg();
    QVariantMap params = FileParams(GrfDatabase(), cStyles, QString());
    params.insert(QStringLiteral("StyleTheme"), cfg ? cfg->GetActiveStyleTheme() : 0);
    RunEditor("TfrmObjStyles", "A_EditObjStylesExecute", params);
}

void TLayerGrfActions::A_EditStyleObjPaletteExecute(QObject*)
{
    RunStylesEditor("TfrmObjPalette", "EditStyleObjPalette", "A_EditStyleObjPaletteExecute",
                    {{QStringLiteral("LayerType"), int(ltGrf)}});
}

void TLayerGrfActions::A_EditStyleObjLinkTableExecute(QObject*)
{
    RunStylesEditor("TfrmObjLinkTable", "EditStyleObjLinkTable", "A_EditStyleObjLinkTableExecute",
                    {{QStringLiteral("LinkType"), QStringLiteral("linDef")}});
}

void TLayerGrfActions::A_EditStyleDefsExecute(QObject*)
{
    RunStylesEditor("TDefsDlg", "EditStyleDefs", "A_EditStyleDefsExecute");
}

void TLayerGrfActions::A_EditCodeBookExecute(QObject*)
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    const ICodeBookMgrPtr books = tools ? tools->GetCodeBook() : nullptr;
    if (!books) {
        Warning(QStringLiteral("Databázový číselník neincializován"));
        return;
    }
    if (AccessGiven(books->GetDatabaseName(), books->GetTableName(), false))
        RunEditor("TCodeBookBrw", "A_EditCodeBookExecute");
}

void TLayerGrfActions::A_EditCompanyExecute(QObject* Sender)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const auto* action = qobject_cast<QAction*>(Sender);
    if (!app || !action)
        return;
    const int index = action->property("Tag").toInt();
    if (index < 0 || index >= app->GetCompanyCount())
        return;
    const TAppCompanyRec company = app->GetCompany(index);
    // A read-only code book opens read-only whatever the rights.
    const bool editable =
        !company.ReadOnly && HasUserRight(QStringLiteral("Tools\\Grf\\Companies\\Edit\\") + company.Name);
    TBrwCompanyFile::Execute(company.Name, editable);
}
