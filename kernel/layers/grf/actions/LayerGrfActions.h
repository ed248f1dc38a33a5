#pragma once
// The commands through which the user reaches the graphic-file layer from
// the main menu: the selections over the active file, the tools of the
// active file and of the styles file, the code books and company code
// books, the lists, the searches, the SQL queries and the documentation
// archive. The GUI registry makes the module when the layer activates,
// registers its actions, asks it for its rights, shows its actions by the
// user's rights and keeps its SQL query template in the user's desktop.
//
// Every action is owned by the module and sits in its action list; the
// module frees them with itself. Main thread only.
#include "kernel/gui/MapGUI.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/TemplateIntf.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class IObjArea;
class IGrfAppInterface;
class IXmlDocument;
class QMenu;

class TLayerGrfActions : public TMapActionModule
{
    Q_OBJECT

public:
    explicit TLayerGrfActions(QObject* Owner = nullptr);
    ~TLayerGrfActions() override;

    // The design-time actions, in their declared order.
    QAction* A_GrfSelectBasic = nullptr;
    QAction* A_GrfSelectGraphic = nullptr;
    QAction* A_GrfSelectInternalDb = nullptr;
    QAction* A_GrfSelectExternalDb = nullptr;
    QAction* A_GrfSelectLoad = nullptr;
    QAction* A_GrfSelectSave = nullptr;
    QAction* A_EditObjLevels = nullptr;
    QAction* A_EditObjStyles = nullptr;
    QAction* A_EditObjPalette = nullptr;
    QAction* A_EditObjLinkTable = nullptr;
    QAction* A_EditDefs = nullptr;
    QAction* A_EditGrfAttributes = nullptr;
    QAction* A_GrfFindObject = nullptr;
    QAction* A_EditCodeBook = nullptr;
    QAction* A_ShowFileInfo = nullptr;
    QAction* A_GrfBrwObject = nullptr;
    QAction* A_EditStyleObjPalette = nullptr;
    QAction* A_EditStyleObjLinkTable = nullptr;
    QAction* A_GrfInfoTable = nullptr;
    QAction* A_EditStyleDefs = nullptr;
    QAction* A_GrfExportToDGN = nullptr;
    QAction* A_GrfBrwDocuments = nullptr;
    QAction* A_GrfExportToGrf = nullptr;
    QAction* A_GrfImportFromDGN = nullptr;
    QAction* A_GrfImportFromShp = nullptr;
    QAction* A_GrfImportFromApp = nullptr;
    QAction* A_GrfExportToShp = nullptr;
    QAction* A_GrfUpdateDb = nullptr;
    QAction* A_GrfSelectByGrfAttr = nullptr;
    QAction* A_GrfBrwLock = nullptr;
    QAction* A_EditObjLinkDbTable = nullptr;
    QAction* A_GrfSelectByDocuments = nullptr;
    QAction* A_CrossTest = nullptr;
    QAction* A_GrfFindSelected = nullptr;
    QAction* A_EditObjFileAccess = nullptr;
    QAction* A_FastDelete = nullptr;
    QAction* A_EditObjStyleThemes = nullptr;
    QAction* A_GrfBrwSql = nullptr;
    QAction* A_GrfImportFromGrf = nullptr;
    QAction* A_GrfSelectBySize = nullptr;
    QAction* A_GrfSelectByPlot = nullptr;
    QAction* A_EditObjLabelThemes = nullptr;
    QAction* A_EditObjLinkDocSite = nullptr;
    QAction* A_Pelmo = nullptr;
    QAction* A_SyncTest = nullptr;
    QAction* A_CodeChanges = nullptr;
    QAction* A_GrfFindDocument = nullptr;
    QAction* A_GrfImportPointArray = nullptr;
    QAction* A_GrfSelectByDocLinks = nullptr;

    // Set when the user has finished drawing a selection area: the next
    // idle update runs the graphic selection again.
    bool FSelectGraphicAutoRun = false;
    // The area drawn for the graphic selection; null when none.
    std::shared_ptr<IObjArea> FSelectGraphicArea;

    // A run-time action of one application database (null for a database
    // bound to no level) and whether the user holds its right, which only
    // RefreshRights sets.
    struct TGrfDbAction
    {
        QAction* Action = nullptr;
        bool HasRight = false;
        // The level of the database, kept from the registry when the action
        // was made.
        uint16_t Level = 0;
    };
    // One list action and one search action per application database, in
    // the order of the application's database registry.
    QList<TGrfDbAction> FBrw;
    QList<TGrfDbAction> FLoc;
    // One action per company code book of the application.
    QList<QAction*> FCompany;
    // The current SQL query template; empty Data: no query was defined.
    TTemplateCfg FSqlQuery;
    bool SqlQueryDefined() const { return !FSqlQuery.Data.isEmpty(); }

    // Places the actions in the main menu and makes the actions of the
    // application's databases and company code books anew; moves the user
    // styles into their own table while that table is missing.
    void SetProperties() override;
    // Enables the actions by the program's state and the access checks of
    // the active file, writes the reason of each check into the hints of the
    // actions that depend on it, shows the database actions by the levels
    // of the work file and runs a scheduled graphic selection.
    void UpdateActions() override;

    // The SQL query template from Section + "\SqlQuery".
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    // The module's part of the rights tree, in the order of its branches.
    void RegisterRights(const IRightsRegPtr& Rights) override;
    // Shows each action by its right and the application's conditions, and
    // sets HasRight of the per-database actions; changes nothing else.
    void RefreshRights(const IRightsMgrPtr& Rights) override;

    // The execution handlers built so far; each takes the action.
    void A_GrfSelectBasicExecute(QObject* Sender);
    void A_GrfSelectBySizeExecute(QObject* Sender);
    void A_GrfSelectByGrfAttrExecute(QObject* Sender);
    void A_GrfSelectByPlotExecute(QObject* Sender);
    void A_GrfSelectInternalDbExecute(QObject* Sender);
    void A_GrfSelectByDocumentsExecute(QObject* Sender);
    void A_GrfSelectByDocLinksExecute(QObject* Sender);
    void A_GrfSelectLoadExecute(QObject* Sender);
    void A_GrfSelectSaveExecute(QObject* Sender);
    void A_GrfInfoTableExecute(QObject* Sender);
    void A_ShowFileInfoExecute(QObject* Sender);
    void A_GrfBrwDocumentsExecute(QObject* Sender);
    void A_GrfExportToGrfExecute(QObject* Sender);
    void A_GrfExportToDGNExecute(QObject* Sender);
    void A_GrfExportToShpExecute(QObject* Sender);
    void A_GrfImportFromAppExecute(QObject* Sender);
    void A_GrfImportFromGrfExecute(QObject* Sender);
    void A_GrfImportFromDGNExecute(QObject* Sender);
    void A_GrfImportFromShpExecute(QObject* Sender);
    void A_GrfImportPointArrayExecute(QObject* Sender);
    void A_PelmoExecute(QObject* Sender);
    // The editors and tools of the active file, the styles file and the
    // code books. A handler that guards a file checks again what enabled
    // its action (the user's right, the application's file access, the
    // synchronisation access of the table); the first check that refuses
    // shows its warning and the handler ends.
    void A_EditObjFileAccessExecute(QObject* Sender);
    void A_EditObjLevelsExecute(QObject* Sender);
    void A_EditObjPaletteExecute(QObject* Sender);
    void A_EditObjLinkTableExecute(QObject* Sender);
    void A_EditObjLinkDbTableExecute(QObject* Sender);
    // Edits the list of the document stores that the active file's
    // document links reach; the list is written inside one archive step.
    void A_EditObjLinkDocSiteExecute(QObject* Sender);
    void A_EditDefsExecute(QObject* Sender);
    void A_EditGrfAttributesExecute(QObject* Sender);
    void A_GrfUpdateDbExecute(QObject* Sender);
    void A_CodeChangesExecute(QObject* Sender);
    void A_CrossTestExecute(QObject* Sender);
    void A_SyncTestExecute(QObject* Sender);
    void A_FastDeleteExecute(QObject* Sender);
    void A_EditObjStyleThemesExecute(QObject* Sender);
    void A_EditObjLabelThemesExecute(QObject* Sender);
    void A_EditObjStylesExecute(QObject* Sender);
    void A_EditStyleObjPaletteExecute(QObject* Sender);
    void A_EditStyleObjLinkTableExecute(QObject* Sender);
    void A_EditStyleDefsExecute(QObject* Sender);
    void A_EditCodeBookExecute(QObject* Sender);
    // Every company action: the company code book at the action's "Tag",
    // editable only when it is not read-only and the user may edit it.
    void A_EditCompanyExecute(QObject* Sender);
    // Clears the schedule and offers the graphic selection over the active
    // file with the area drawn last.
    void A_GrfSelectGraphicExecute(QObject* Sender);
    // Lets the user draw the area of the graphic selection, starting from Area.
    void StartSelectArea(const std::shared_ptr<IObjArea>& Area);
    // The end of the drawing: the dialog opens again at the next update.
    void SelectAreaDone(bool Ok, const std::shared_ptr<IGrfObject>& Obj);
    // The searches; each makes its action the main menu's active search and
    // shows what it found in the active map window.
    void A_GrfFindObjectExecute(QObject* Sender);
    void A_GrfFindSelectedExecute(QObject* Sender);
    void A_GrfFindDocumentExecute(QObject* Sender);
    // The search through the primary database of the level that follows
    // the first letter of the action's name ("L" + level).
    void A_GrfFindDatabaseExecute(QObject* Sender);
    // The lists; each but the database list of another module makes its
    // action the main menu's active list.
    void A_GrfBrwObjectExecute(QObject* Sender);
    void A_GrfBrwLockExecute(QObject* Sender);
    // The list of the primary database of the level in the action's name
    // ("B" + level).
    void A_GrfBrowserDatabaseExecute(QObject* Sender);
    // The SQL queries: the wizard over the current query, the submenu of the
    // stored queries, a stored query's item, and the run of a query template
    // into a temporary table shown in the result browser.
    void A_GrfBrwSqlExecute(QObject* Sender);
    bool SqlMenuVisible() const;
    void SqlMenuPopup(QMenu* Menu);
    void SqlTemplateClick(QObject* Sender);
    // False after an error of the query, which was shown.
    bool RunSqlQuery(const std::shared_ptr<IXmlDocument>& Template, const QString& Name);

    // The documentation archive shared by the applications of the server:
    // its submenu (the storages of the running application, then the
    // creation of a new one), a storage opened in the document site
    // browser, and a new storage registered and opened.
    void PelmoMenuPopup(QMenu* Menu);
    void PelmoStorageClick(QObject* Sender);
    void PelmoCreateClick(QObject* Sender);
    // Whether the logged-in user has the right of that name.
    static bool UserHasRight(const QString& Name);
    // The archive's submenu, filled each time it opens.
    QMenu* PelmoMenu() const { return FPelmoMenu; }

    // The tag of a submenu of the database actions: Letter and the ELF hash
    // of the segment's windows-1250 bytes in decimal.
    static QString SegmentTag(QChar Letter, const QString& Segment);
    // The table of the user styles in the configuration database.
    static inline const QString PrivateStylesTable = QStringLiteral("PrivateStyles");
    // Moves the user styles (the style tables of kind 132 with a number
    // above 0) from "Styles" of the graphic database into "PrivateStyles"
    // of the configuration database while that table is missing. The copy
    // is one transaction of the configuration database; the styles leave
    // "Styles" only after it committed all of them. A failed copy leaves
    // "Styles" whole and no "PrivateStyles", so the next load tries again.
    // True when the styles are in their own table.
    static bool MoveUserStyles();
    // Called before each style table is written into "PrivateStyles"; false
    // fails that write. Lets a test make the copy fail half way.
    static std::function<bool(const TGrfIdt& Idt)> OnStyleCopy;

    // The class names of the dialogs and browsers that the actions open;
    // an action whose class nobody registered stays disabled.
    static QStringList RequiredClasses();

    // The key below the module's section that holds the SQL query template.
    static inline const QString SqlQueryKey = QStringLiteral("SqlQuery");
    // The registered name of the module's class.
    static inline const QString ClassName = QStringLiteral("TLayerGrfActions");

private:
    // What the application offers, as the rights depend on it.
    struct TAppFacts
    {
        std::shared_ptr<IGrfAppInterface> App;
        bool PrimaryDb = false;
        bool RegisteredDb = false;
        bool CodeBookMgr = false;
        bool CompanyFile = false;
    };
    static TAppFacts AppFacts();

    // The run-time actions of the last SetProperties, freed by the next.
    void FreeRunTimeActions();
    // Makes a run-time action owned and listed by the module and registered
    // with the GUI actions.
    QAction* AddRunTimeAction(const QString& Name, const QString& Category, const QString& Caption,
                              const QString& Hint, TShortCut ShortCut);
    // The database actions of one menu branch into Items.
    void PlaceDatabaseActions(const IMapMenuItemPtr& Branch, QChar Letter, QList<TGrfDbAction>& Items);
    void PlaceCompanies(const IMapMenuItemPtr& Tools, double Base);
    void PlaceInMenu();
    // The menu these actions were placed in last: items without a tag are
    // added only once to the same menu.
    std::weak_ptr<IMapMenuItem> FPlacedIn;
    QMenu* FPelmoMenu = nullptr;
};

// Registers the class name "TLayerGrfActions": the module, made once in the
// registry's GUI when the graphic-file layer activates.
void RegisterLayerGrfActions();
