/*
 * Builds and runs the command module of the graphic-file layer: constant tables describe the
 * design-time commands, the dialogs they open, and the rights that show them. The constructor
 * turns the tables into actions, and SetProperties then makes the actions that depend on the
 * application (one for each database level and company) and places everything in the main menu.
 * RefreshRights decides what is visible. UpdateActions decides what is enabled and why not, and it
 * counts a hidden action as disabled, so it relies on the visibility set before it. Most handlers
 * only open a dialog by its class name or forward to the layer. The graphic selection is a loop
 * instead: dialog, drawing mode, callback, and the dialog again from the next UpdateActions.
 */
#include "kernel/layers/grf/actions/LayerGrfActions.h"

#include "kernel/gui/ShortCutsEdit.h"
#include "kernel/attributes/GrfSelectActions.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/MapOMDRoutines.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/CompanyFile.h"
#include "kernel/controls/ShortCuts.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/TemplateDlg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/objects/ObjArea.h"

#include <QAction>
#include <QPointer>
#include <QMenu>
#include <limits>

// Asked in MoveUserStyles before each style is inserted. An answer of false counts as a failed
// copy, so the whole move is undone; with no function installed every style passes.
std::function<bool(const TGrfIdt&)> TLayerGrfActions::OnStyleCopy;

namespace {

using TField = QAction* TLayerGrfActions::*;
using THandler = void (TLayerGrfActions::*)(QObject*);

// ORs the modifier bits onto the code of the bare key, so Key(Qt::Key_H, scCtrl) gives Ctrl+H and
// Key(Qt::Key_F2) gives F2 alone.
TShortCut Key(Qt::Key K, TShortCut Modifiers = 0)
{
    return TShortCut(Modifiers | KeySequenceToShortCut(QKeySequence(K)));
}

// One design-time action: its field, name, category, caption, hint, image
// (-1: none), shortcut and handler (null: the action runs nothing yet).
struct TActionDef
{
    // A pointer to member rather than an action, so one constant table serves any module instance.
    // The constructor stores the new action through it.
    TField Field;
    const char* Name;
    const char* Category;
    const char* Caption;
    const char* Hint;
    int Image;
    TShortCut ShortCut;
    // A null handler leaves the action unconnected, and the constructor then marks it as not built
    // unless it is A_GrfSelectExternalDb.
    THandler Execute;
};

// Category paths with "\" between the levels, handed to AddAction. They don't decide the place in
// the main menu, which PlaceInMenu sets separately. The accented texts are decoded as UTF-8 when
// the actions are made.
const char* const cSelect = "Výběr";
const char* const cTools = "Nástroje";
const char* const cActiveFile = "Nástroje\\Aktivní soubor";
const char* const cExport = "Nástroje\\Aktivní soubor\\Exportovat";
const char* const cImport = "Nástroje\\Aktivní soubor\\Importovat";
const char* const cStyles = "Nástroje\\Styly";
const char* const cLists = "Seznamy";
const char* const cFind = "Vyhledat\\Aktivní soubor";

using M = TLayerGrfActions;

// In the declared order of the fields, which is the order of the module's
// action list.
const TActionDef ActionDefs[] = {
    {&M::A_GrfSelectBasic, "A_GrfSelectBasic", cSelect, "Zakladní výběr ...",
     "Výběr grafických objektů podle základních položek: druh, vrstva, status, založení, aktualizace", -1, 0,
     &M::A_GrfSelectBasicExecute},
    {&M::A_GrfSelectGraphic, "A_GrfSelectGraphic", cSelect, "Grafický výběr ...",
     "Výběr grafických objektů vymezením plochy", -1, 0, &M::A_GrfSelectGraphicExecute},
    {&M::A_GrfSelectInternalDb, "A_GrfSelectInternalDb", cSelect, "Výběr podle interních databází ...",
     "Výběr grafických objektů podle interní databáze", -1, 0, &M::A_GrfSelectInternalDbExecute},
    // Kept for its enabled state only: it has no menu place and runs nothing.
    {&M::A_GrfSelectExternalDb, "A_GrfSelectExternalDb", cSelect, "Výběr podle externích databází ...",
     "Výběr grafických objektů podle externí databáze", -1, 0, nullptr},
    {&M::A_GrfSelectLoad, "A_GrfSelectLoad", cSelect, "Nahrání výběru ...",
     "Nahrání výběru grafických objektů za souboru", -1, 0, &M::A_GrfSelectLoadExecute},
    {&M::A_GrfSelectSave, "A_GrfSelectSave", cSelect, "Uložení výběru ...",
     "Uložení výběru grafických objektů do souboru", -1, 0, &M::A_GrfSelectSaveExecute},
    {&M::A_EditObjLevels, "A_EditObjLevels", cActiveFile, "Grafické vrstvy ...", "Nastavení vrstev aktivního souboru",
     26, 0, &M::A_EditObjLevelsExecute},
    {&M::A_EditObjStyles, "A_EditObjStyles", cStyles, "Definice stylů ...", "Definice stylů", 190, 0, &M::A_EditObjStylesExecute},
    {&M::A_EditObjPalette, "A_EditObjPalette", cActiveFile, "Paleta barev ...", "", 123, 0, &M::A_EditObjPaletteExecute},
    {&M::A_EditObjLinkTable, "A_EditObjLinkTable", cActiveFile, "Definiční soubory ...", "", 454, 0, &M::A_EditObjLinkTableExecute},
    {&M::A_EditDefs, "A_EditDefs", cActiveFile, "Editor definic  ...",
     "Definice bodových objektů, uživatelských čar a šraf", 331, 0, &M::A_EditDefsExecute},
    {&M::A_EditGrfAttributes, "A_EditGrfAttributes", cActiveFile, "Editace grafických atributů ...",
     "Hromadná editace grafických atributů", 191, Key(Qt::Key_H, scCtrl), &M::A_EditGrfAttributesExecute},
    {&M::A_GrfFindObject, "A_GrfFindObject", cFind, "Grafické objekty ...", "Vyhledat grafické objekty", -1,
     Key(Qt::Key_F2), &M::A_GrfFindObjectExecute},
    {&M::A_EditCodeBook, "A_EditCodeBook", cTools, "Číselníky interních databází ...", "", 164, 0, &M::A_EditCodeBookExecute},
    {&M::A_ShowFileInfo, "A_ShowFileInfo", cActiveFile, "Informace o souboru", "", 40, 0, &M::A_ShowFileInfoExecute},
    {&M::A_GrfBrwObject, "A_GrfBrwObject", cLists, "Grafické objekty ...", "Seznam grafických objektů", -1, 0,
     &M::A_GrfBrwObjectExecute},
    {&M::A_EditStyleObjPalette, "A_EditStyleObjPalette", cStyles, "Paleta barev ...", "", 123, 0, &M::A_EditStyleObjPaletteExecute},
    {&M::A_EditStyleObjLinkTable, "A_EditStyleObjLinkTable", cStyles, "Definiční soubory ...", "", 454, 0, &M::A_EditStyleObjLinkTableExecute},
    {&M::A_GrfInfoTable, "A_GrfInfoTable", cTools, "Aplikační soubory ...", "Tabulka připojených aplikačních  souborů",
     204, 0, &M::A_GrfInfoTableExecute},
    {&M::A_EditStyleDefs, "A_EditStyleDefs", cStyles, "Editor definic  ...",
     "Definice bodových objektů, uživatelských čar a šraf", 331, 0, &M::A_EditStyleDefsExecute},
    {&M::A_GrfExportToDGN, "A_GrfExportToDGN", cExport, "do souboru DGN ...",
     "Exportovat do souboru DGN (Microstation CAD drawing file)", -1, 0, &M::A_GrfExportToDGNExecute},
    {&M::A_GrfBrwDocuments, "A_GrfBrwDocuments", cLists, "Dokumentace ...",
     "Místní úložiště dokumentace grafického souboru", -1, 0, &M::A_GrfBrwDocumentsExecute},
    {&M::A_GrfExportToGrf, "A_GrfExportToGrf", cExport, "do souboru v interním formátu ...",
     "Export do souboru v interním formátu (pro jiný program Xarn)", -1, 0, &M::A_GrfExportToGrfExecute},
    {&M::A_GrfImportFromDGN, "A_GrfImportFromDGN", cImport, "grafiku ze souboru formátu DGN ...",
     "Import grafiky ze souboru ve formátu DGN", -1, 0, &M::A_GrfImportFromDGNExecute},
    {&M::A_GrfImportFromShp, "A_GrfImportFromShp", cImport, "grafiku ze souboru formátu Shapefile ...",
     "Import grafiky ze souboru ve formátu Shapefile", -1, 0, &M::A_GrfImportFromShpExecute},
    {&M::A_GrfImportFromApp, "A_GrfImportFromApp", cImport, "kompletní import ze souboru aplikace ",
     "Kompletní import grafiky a databází ze souboru aplikace ", -1, 0, &M::A_GrfImportFromAppExecute},
    {&M::A_GrfExportToShp, "A_GrfExportToShp", cExport, "do souboru shapefile ...", "", -1, 0,
     &M::A_GrfExportToShpExecute},
    {&M::A_GrfUpdateDb, "A_GrfUpdateDb", cActiveFile, "Editace interních databází ...",
     "Hromadná editace položek interních databází", -1, 0, &M::A_GrfUpdateDbExecute},
    {&M::A_GrfSelectByGrfAttr, "A_GrfSelectByGrfAttr", cSelect, "Výběr podle grafických atributů ...", "", -1, 0,
     &M::A_GrfSelectByGrfAttrExecute},
    {&M::A_GrfBrwLock, "A_GrfBrwLock", cLists, "Zámky objektů ...", "Zámky grafických objektů", -1, 0,
     &M::A_GrfBrwLockExecute},
    {&M::A_EditObjLinkDbTable, "A_EditObjLinkDbTable", cActiveFile, "Externí databáze ...", "", 161, 0, &M::A_EditObjLinkDbTableExecute},
    {&M::A_GrfSelectByDocuments, "A_GrfSelectByDocuments", cSelect, "Výběr podle dokumentů ...",
     "Výběr grafických objektů podle dokumentace připojené k místnímu úložišti", -1, 0,
     &M::A_GrfSelectByDocumentsExecute},
    {&M::A_CrossTest, "A_CrossTest", cActiveFile, "Křížový test ...", "Křížový test grafiky a databází", 336, 0,
     &M::A_CrossTestExecute},
    {&M::A_GrfFindSelected, "A_GrfFindSelected", cFind, "Vybrané objekty ...",
     "Vyhledat všechny vybrané grafické objekty", -1, 0, &M::A_GrfFindSelectedExecute},
    {&M::A_EditObjFileAccess, "A_EditObjFileAccess", cActiveFile, "Přístup k souboru ...",
     "Nastavení přístupových práv k souboru", 128, 0, &M::A_EditObjFileAccessExecute},
    {&M::A_FastDelete, "A_FastDelete", cActiveFile, "Rychlé odstranění objektů ...",
     "Rychlé odstranění objektů podle druhů a vrstev bez moznosti obnovy a archivace", 463, 0, &M::A_FastDeleteExecute},
    {&M::A_EditObjStyleThemes, "A_EditObjStyleThemes", cStyles, "Témata stylů ...", "Deklarace témat stylů", 506, 0,
     &M::A_EditObjStyleThemesExecute},
    {&M::A_GrfBrwSql, "A_GrfBrwSql", cLists, "Sql dotazování ...",
     "Seznam vyfiltrovaných položek v linkovanýh tabulkách", -1, 0, &M::A_GrfBrwSqlExecute},
    {&M::A_GrfImportFromGrf, "A_GrfImportFromGrf", cImport, "grafiku ze souboru v interním formátu ...",
     "Import grafiky ze souboru v interním formátu", -1, 0, &M::A_GrfImportFromGrfExecute},
    {&M::A_GrfSelectBySize, "A_GrfSelectBySize", cSelect, "Výběr podle výměry a délky ...",
     "Výběr podle výměry a délky grafických objektů ...", -1, 0, &M::A_GrfSelectBySizeExecute},
    {&M::A_GrfSelectByPlot, "A_GrfSelectByPlot", cSelect, "Výběr podle vybraných parcel ...",
     "Výběr grafických objektů průnikem s vybranými parcelami", -1, 0, &M::A_GrfSelectByPlotExecute},
    {&M::A_EditObjLabelThemes, "A_EditObjLabelThemes", cStyles, "Témata popisek ...", "Deklarace témat popisek", 151,
     0, &M::A_EditObjLabelThemesExecute},
    {&M::A_EditObjLinkDocSite, "A_EditObjLinkDocSite", cActiveFile, "Úložiště dokumentace ...", "", 137, 0, &M::A_EditObjLinkDocSiteExecute},
    {&M::A_Pelmo, "A_Pelmo", cTools, "Archiv dokumentace", "Archiv dokumentace společné pro všechny aplikace na serveru",
     137, 0, &M::A_PelmoExecute},
    {&M::A_SyncTest, "A_SyncTest", cActiveFile, "Test synchronizace ...", "", 531, 0, &M::A_SyncTestExecute},
    {&M::A_CodeChanges, "A_CodeChanges", cActiveFile, "Aplikování číselníkových změn",
     "Ve všech zaregistrovaných databázích aktivního souboru \r\nbudou vykonány změny v číselníkových položkách, "
     "\r\nkteré byly dříve nahrány do souboru změn",
     164, 0, &M::A_CodeChangesExecute},
    {&M::A_GrfFindDocument, "A_GrfFindDocument", cFind, "Dokumenty ...", "Vyhledat objekty připojené k dokumentům", -1,
     0, &M::A_GrfFindDocumentExecute},
    {&M::A_GrfImportPointArray, "A_GrfImportPointArray", cImport, "bodové pole ...", "", -1, 0,
     &M::A_GrfImportPointArrayExecute},
    {&M::A_GrfSelectByDocLinks, "A_GrfSelectByDocLinks", cSelect, "Výběr podle vazeb na dokumentaci ...",
     "Výběr grafických objektů podle vazeb na dokumentaci \r\numístěné v místním nebo ve připojených úložištích", -1,
     0, &M::A_GrfSelectByDocLinksExecute},
};

// The piece each action opens, by the class name it runs: without the
// piece the action is disabled with the reason in its hint.
const std::pair<TField, const char*> ActionPieces[] = {
    {&M::A_GrfSelectBasic, "TSelectBasicDlg"},
    {&M::A_GrfSelectGraphic, "TSelectGraphicDlg"},
    {&M::A_GrfSelectBySize, "TSelectBySizeDlg"},
    {&M::A_GrfSelectByGrfAttr, "TfrmSelectByGrfAttr"},
    {&M::A_GrfSelectByPlot, "TSelectByPlotDlg"},
    {&M::A_GrfSelectInternalDb, "TSelectInternalDbDlg"},
    {&M::A_GrfSelectByDocuments, "TSelectByDocuments"},
    {&M::A_GrfSelectByDocLinks, "TSelectByDocLinks"},
    {&M::A_GrfSelectLoad, "TSelectLoadDlg.Load"},
    {&M::A_GrfSelectSave, "TSelectLoadDlg.Save"},
    {&M::A_GrfImportPointArray, "TImportGrfFromTxtDlg"},
    {&M::A_GrfExportToGrf, "TfrmExportToGrf"},
    {&M::A_GrfExportToDGN, "TfrmExportToDGN"},
    {&M::A_GrfImportFromDGN, "TfrmImportDgnToGrf"},
    {&M::A_GrfImportFromGrf, "TfrmImportGrfToGrf"},
    {&M::A_GrfImportFromApp, "TfrmImportApp"},
    {&M::A_GrfImportFromShp, "TfrmImportShpToGrf"},
    {&M::A_EditObjFileAccess, "TObjFileAccessDlg"},
    {&M::A_EditObjLevels, "TObjLevelsDlg"},
    {&M::A_EditObjPalette, "TfrmObjPalette"},
    {&M::A_EditObjLinkTable, "TfrmObjLinkTable"},
    {&M::A_EditObjLinkDbTable, "TfrmObjLinkTable"},
    {&M::A_EditObjLinkDocSite, "TfrmObjLinkTable"},
    {&M::A_EditDefs, "TDefsDlg"},
    {&M::A_EditGrfAttributes, "TfrmGrfAttributes"},
    {&M::A_GrfUpdateDb, "TDbUpdateDlg"},
    {&M::A_CrossTest, "TCrossTestDlg"},
    {&M::A_SyncTest, "TSyncTestDlg"},
    {&M::A_FastDelete, "TFastDeleteDlg"},
    {&M::A_EditObjStyleThemes, "TObjStyleThemesDlg"},
    {&M::A_EditObjLabelThemes, "TObjLabelThemesDlg"},
    {&M::A_EditObjStyles, "TfrmObjStyles"},
    {&M::A_EditStyleObjPalette, "TfrmObjPalette"},
    {&M::A_EditStyleObjLinkTable, "TfrmObjLinkTable"},
    {&M::A_EditStyleDefs, "TDefsDlg"},
    {&M::A_EditCodeBook, "TCodeBookBrw"},
    {&M::A_GrfBrwObject, "TGrfBrw"},
    {&M::A_GrfBrwLock, "TLockBrw"},
    {&M::A_GrfBrwSql, "TfrmSqlWizard"},
    {&M::A_GrfFindDocument, "TBrwDocumentSite"},
    {&M::A_GrfBrwDocuments, "TBrwDocumentSite"},
};

// ---- rights -------------------------------------------------------------------

// When a right is registered.
enum class TRightWhen { Always, PrimaryDb, RegisteredDb, CodeBookMgr };

// One right below a branch: name and caption segments joined by "\".
struct TRightDef
{
    // Path relative to the branch, with as many segments as Caption: "Export\DGN" under
    // "Tools\Grf\ActiveFile" registers a right five segments deep, and its caption path is five
    // deep as well.
    const char* Name;
    const char* Caption;
    TSystemGroup Code;
    // Used as an index into the four-entry lists built by RegisterRights and RefreshRights, so the
    // enumerators and those lists must keep the same order: PrimaryDb is 1 and finds
    // facts.PrimaryDb. A new condition has to be added in all three places.
    TRightWhen When;
};

// A common prefix of names and captions for a group of rights. Both prefixes are split and put
// before the segments of each right.
struct TRightBranch
{
    const char* Name;
    const char* Caption;
    QList<TRightDef> Rights;
};

// The group code handed to RegisterRight with each right: c1 stands for sgUsers in the tables
// below, c2 for sgAdministrators.
constexpr TSystemGroup c1 = sgUsers;
constexpr TSystemGroup c2 = sgAdministrators;
constexpr TRightWhen Always = TRightWhen::Always;

// The branches before the company code books, in registration order; a
// branch without a name holds full names.
const QList<TRightBranch>& RightsBeforeCompanies()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The joined names must match the Right texts of VisibleDefs: branch "Select"
    // with "SelectBasic" is what RefreshRights asks for as "Select\SelectBasic". A name changed in
    // one table alone leaves its command hidden.
    static const QList<TRightBranch> branches = {
        {"Select",
         "Výběr",
         {{"SelectBasic", "Základní výběr", c1, Always},
          {"SelectGraphic", "Grafický výběr", c1, Always},
          {"SelectBySize", "Velikost", c1, Always},
          {"SelectByPlot", "Dle parcel", c1, Always},
          {"SelectByGrfAttr", "Grafické atributy", c1, Always},
          {"SelectInternalDb", "Interní databáze", c1, TRightWhen::PrimaryDb},
          {"SelectByDocuments", "Dokumenty", c1, Always},
          {"SelectByDocLinks", "Vazby na dokumentaci", c1, Always},
          {"SelectLoad", "Nahrání výběru", c1, Always},
          {"SelectSave", "Uložení výběru", c1, Always}}},
        {"Tools\\Grf\\Files",
         "Nástroje\\Aplikační soubory\\Správa souborů",
         {{"InfoTable", "Tabulka připojených souborů", c2, Always},
          {"New", "Vytvořit nový soubor", c2, Always},
          {"Delete", "Smazat soubor", c2, Always},
          {"Rename", "Přejmenovat soubor", c2, Always},
          {"Duplicate", "Zkopírovat soubor", c2, Always},
          {"ChangePassword", "Změna hesla souboru", c2, Always},
          {"Adopt", "Přisvojení souboru", c2, Always},
          {"Db", "Interní databáze", c2, TRightWhen::RegisteredDb},
          {"CodeChanges", "Aplikovat číselníkové změny", c2, TRightWhen::RegisteredDb},
          {"Pack", "Stlačení souboru", c2, Always},
          {"RenewFileInfo", "Přepočet informací", c2, Always}}},
        {"Tools\\Grf\\ActiveFile",
         "Nástroje\\Aplikační soubory\\Aktivní soubor",
         {{"EditObjFileAccess", "Přístup k souboru", c2, Always},
          {"EditObjLevels", "Grafické vrstvy", c1, Always},
          {"EditObjPalette", "Paleta barev", c1, Always},
          {"EditObjLinkTable", "Tabulka definičních souborů", c2, Always},
          {"EditObjLinkDbTable", "Tabulka externích databází", c2, Always},
          {"EditObjLinkDocSite", "Tabulka úložišť dokumentace", c2, Always},
          {"EditDefs", "Definice", c1, Always},
          {"ShowFileInfo", "Informace o souboru", c1, Always},
          {"EditGrfAttributes", "Editace grafických atributů", c1, Always},
          {"GrfUpdateDb", "Editace internich databází", c1, TRightWhen::PrimaryDb},
          {"CodeChanges", "Aplikace číselníkových změn", c1, TRightWhen::RegisteredDb},
          {"FastDelete", "Rychlé mazání", c2, Always},
          {"Export\\Grf", "Export\\Interní formát", c2, Always},
          {"Export\\DGN", "Export\\DGN", c2, Always},
          {"Export\\Shp", "Export\\Shapefile", c2, Always},
          {"Export\\ExtractDocuments", "Export\\Extrakce dokumentů do souborů", c2, Always},
          {"Import\\App", "Import\\Aplikační data", c2, Always},
          {"Import\\AddNewIdt", "Import\\Přidávat nové identidfikátory bez kontroly unikátnosti", c2, Always},
          {"Import\\Grf", "Import\\Interní formát", c2, Always},
          {"Import\\DGN", "Import\\DGN", c2, Always},
          {"Import\\Shp", "Import\\Shapefile", c2, Always},
          {"Import\\PointArray", "Import\\Bodové pole", c2, Always},
          {"CrossTest", "Křížový test", c2, Always},
          {"SyncTest\\Show", "Test synchronizace\\Prohlížet", c2, Always},
          {"SyncTest\\Repair", "Test synchronizace\\Opravit", c2, Always}}},
        {"Tools\\Grf\\Styles",
         "Nástroje\\Aplikační soubory\\Soubor stylů",
         {{"EditObjStyleThemes", "Témata stylů", c2, Always},
          {"EditObjLabelThemes", "Témata popisek", c2, Always},
          {"EditObjStyles\\Edit", "Definice stylů\\Editovat", c1, Always},
          {"EditObjStyles\\SaveToDefault", "Definice stylů\\Uložit jako standard", c2, Always},
          {"EditStyleObjPalette", "Paleta barev", c1, Always},
          {"EditStyleObjLinkTable", "Tabulka definičních souborů", c1, Always},
          {"EditStyleDefs", "Definice", c1, Always}}},
        {"",
         "",
         {{"Tools\\Grf\\CodeBook\\Show", "Nástroje\\Aplikační soubory\\Číselník\\Prohlížet", c1,
           TRightWhen::CodeBookMgr},
          {"Tools\\Grf\\Pelmo\\Show", "Nástroje\\Aplikační soubory\\Archiv dokumentace\\Prohlížet", c1, Always},
          {"Tools\\Grf\\Pelmo\\Edit", "Nástroje\\Aplikační soubory\\Archiv dokumentace\\Editovat", c1, Always},
          {"Tools\\Grf\\Pelmo\\Create", "Nástroje\\Aplikační soubory\\Archiv dokumentace\\Zakládat", c2, Always}}},
    };
    return branches;
}

const QList<TRightBranch>& RightsAfterCompanies()
{
    // Registered after the company code books. "Brw\GrfDb" and "Localization\Grf\Db" have no row
    // in VisibleDefs; they govern the run-time database actions through BrwDbRight and LocDbRight.
    static const QList<TRightBranch> branches = {
        {"",
         "",
         {{"Brw\\GrfObject", "Seznamy\\Grafické objekty", c1, Always},
          {"Brw\\GrfDb", "Seznamy\\Připojené databáze", c1, Always},
          {"Brw\\GrfDocuments", "Seznamy\\Dokumentace", c1, Always},
          {"Brw\\GrfLock\\View", "Seznamy\\Zámky\\Prohlížet", c2, Always},
          {"Brw\\GrfLock\\UnlockAllUsers", "Seznamy\\Zámky\\Odemykat zámky všech uživatelů", c2, Always},
          {"Brw\\GrfSql", "Seznamy\\Sql dotazování", c2, Always},
          {"Localization\\Grf\\Object", "Vyhledat\\Aplikační soubory\\Grafické objekty", c1, Always},
          {"Localization\\Grf\\Selected", "Vyhledat\\Aplikační soubory\\Vybrané objekty", c1, Always},
          {"Localization\\Grf\\Document", "Vyhledat\\Aplikační soubory\\Dokumenty", c1, Always},
          {"Localization\\Grf\\Db", "Vyhledat\\Aplikační soubory\\Připojené databáze", c1,
           TRightWhen::RegisteredDb}}},
    };
    return branches;
}

// Kept as segments because the company's name is appended as a fifth one. RefreshRights joins the
// same list to form the name it asks for, so both sides have to start from these constants.
const QStringList CompaniesShow = {QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Companies"),
                                   QStringLiteral("Show")};
const QStringList CompaniesEdit = {QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Companies"),
                                   QStringLiteral("Edit")};
const QStringList CompaniesShowCaption = {QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory"),
                                          QStringLiteral("Číselníky firem"), QStringLiteral("Prohlížet")};
const QStringList CompaniesEditCaption = {QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory"),
                                          QStringLiteral("Číselníky firem"), QStringLiteral("Editovat")};

// The segments of a "\"-joined path; none for an empty one.
QStringList Segments(const char* Path)
{
    // Splitting an empty string would give a list holding one empty segment, and a branch without
    // a name would then start its paths with an empty level. The test returns no segments instead.
    const QString text = QString::fromUtf8(Path);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\\'));
}

void RegisterBranches(IRightsReg& Rights, const QList<TRightBranch>& Branches, const QList<bool>& When)
{
    // A right whose condition does not hold is not registered at all. When is indexed by the value
    // of TRightWhen and must hold an entry for each of its four values.
    for (const TRightBranch& branch : Branches)
        for (const TRightDef& r : branch.Rights)
            if (When.at(int(r.When)))
                Rights.RegisterRight(Segments(branch.Name) + Segments(r.Name), r.Code,
                                     Segments(branch.Caption) + Segments(r.Caption));
}

// ---- visibility -----------------------------------------------------------------

// A design-time action shown by one right, with the application's
// condition and the action the application must permit (dbaNone: none).
struct TVisibleDef
{
    // The action whose visibility the row decides. A_GrfSelectExternalDb is the one design-time
    // action without a row, so RefreshRights leaves its visibility alone.
    TField Field;
    // The full joined name of a registered right. HasRight is asked for exactly this text.
    const char* Right;
    // Repeats the condition under which the right is registered, so a command is also hidden while
    // its right is absent from the tree.
    TRightWhen When;
    // With an action here the command also needs GetActionPermited of the application, and without
    // an application it stays hidden. WritesFile reads the same field.
    TDBAction Permit;
};

// One row for one action: WritesFile stops at the first row of a field, and RefreshRights would
// let the last one win.
const TVisibleDef VisibleDefs[] = {
    {&M::A_GrfSelectBasic, "Select\\SelectBasic", Always, dbaNone},
    {&M::A_GrfSelectGraphic, "Select\\SelectGraphic", Always, dbaNone},
    {&M::A_GrfSelectBySize, "Select\\SelectBySize", Always, dbaNone},
    {&M::A_GrfSelectByGrfAttr, "Select\\SelectByGrfAttr", Always, dbaNone},
    {&M::A_GrfSelectByPlot, "Select\\SelectByPlot", Always, dbaNone},
    {&M::A_GrfSelectByDocuments, "Select\\SelectByDocuments", Always, dbaNone},
    {&M::A_GrfSelectByDocLinks, "Select\\SelectByDocLinks", Always, dbaNone},
    {&M::A_GrfSelectLoad, "Select\\SelectLoad", Always, dbaNone},
    {&M::A_GrfSelectSave, "Select\\SelectSave", Always, dbaNone},
    {&M::A_GrfSelectInternalDb, "Select\\SelectInternalDb", TRightWhen::PrimaryDb, dbaNone},
    {&M::A_GrfInfoTable, "Tools\\Grf\\Files\\InfoTable", Always, dbaNone},
    {&M::A_GrfImportFromApp, "Tools\\Grf\\ActiveFile\\Import\\App", Always, dbaAppImport},
    {&M::A_GrfImportFromGrf, "Tools\\Grf\\ActiveFile\\Import\\Grf", Always, dbaGrfImport},
    {&M::A_GrfImportFromDGN, "Tools\\Grf\\ActiveFile\\Import\\DGN", Always, dbaDgnImport},
    {&M::A_GrfImportFromShp, "Tools\\Grf\\ActiveFile\\Import\\Shp", Always, dbaShpImport},
    {&M::A_GrfImportPointArray, "Tools\\Grf\\ActiveFile\\Import\\PointArray", Always, dbaNone},
    {&M::A_GrfExportToGrf, "Tools\\Grf\\ActiveFile\\Export\\Grf", Always, dbaNone},
    {&M::A_GrfExportToDGN, "Tools\\Grf\\ActiveFile\\Export\\DGN", Always, dbaNone},
    {&M::A_GrfExportToShp, "Tools\\Grf\\ActiveFile\\Export\\Shp", Always, dbaNone},
    {&M::A_EditGrfAttributes, "Tools\\Grf\\ActiveFile\\EditGrfAttributes", Always, dbaNone},
    {&M::A_GrfUpdateDb, "Tools\\Grf\\ActiveFile\\GrfUpdateDb", TRightWhen::PrimaryDb, dbaNone},
    {&M::A_CodeChanges, "Tools\\Grf\\ActiveFile\\CodeChanges", TRightWhen::RegisteredDb, dbaNone},
    {&M::A_FastDelete, "Tools\\Grf\\ActiveFile\\FastDelete", Always, dbaNone},
    {&M::A_CrossTest, "Tools\\Grf\\ActiveFile\\CrossTest", Always, dbaNone},
    {&M::A_SyncTest, "Tools\\Grf\\ActiveFile\\SyncTest\\Show", Always, dbaNone},
    {&M::A_EditObjFileAccess, "Tools\\Grf\\ActiveFile\\EditObjFileAccess", Always, dbaNone},
    {&M::A_EditObjLevels, "Tools\\Grf\\ActiveFile\\EditObjLevels", Always, dbaNone},
    {&M::A_EditObjPalette, "Tools\\Grf\\ActiveFile\\EditObjPalette", Always, dbaNone},
    {&M::A_EditObjLinkTable, "Tools\\Grf\\ActiveFile\\EditObjLinkTable", Always, dbaNone},
    {&M::A_EditObjLinkDbTable, "Tools\\Grf\\ActiveFile\\EditObjLinkDbTable", Always, dbaNone},
    {&M::A_EditObjLinkDocSite, "Tools\\Grf\\ActiveFile\\EditObjLinkDocSite", Always, dbaNone},
    {&M::A_EditDefs, "Tools\\Grf\\ActiveFile\\EditDefs", Always, dbaNone},
    {&M::A_ShowFileInfo, "Tools\\Grf\\ActiveFile\\ShowFileInfo", Always, dbaNone},
    {&M::A_EditObjStyleThemes, "Tools\\Grf\\Styles\\EditObjStyleThemes", Always, dbaNone},
    {&M::A_EditObjLabelThemes, "Tools\\Grf\\Styles\\EditObjLabelThemes", Always, dbaNone},
    {&M::A_EditStyleObjPalette, "Tools\\Grf\\Styles\\EditStyleObjPalette", Always, dbaNone},
    {&M::A_EditStyleObjLinkTable, "Tools\\Grf\\Styles\\EditStyleObjLinkTable", Always, dbaNone},
    {&M::A_EditStyleDefs, "Tools\\Grf\\Styles\\EditStyleDefs", Always, dbaNone},
    {&M::A_EditObjStyles, "Tools\\Grf\\Styles\\EditObjStyles\\Edit", Always, dbaNone},
    {&M::A_EditCodeBook, "Tools\\Grf\\CodeBook\\Show", TRightWhen::CodeBookMgr, dbaNone},
    {&M::A_Pelmo, "Tools\\Grf\\Pelmo\\Show", Always, dbaNone},
    {&M::A_GrfBrwObject, "Brw\\GrfObject", Always, dbaNone},
    {&M::A_GrfBrwDocuments, "Brw\\GrfDocuments", Always, dbaNone},
    {&M::A_GrfBrwSql, "Brw\\GrfSql", Always, dbaNone},
    {&M::A_GrfBrwLock, "Brw\\GrfLock\\View", Always, dbaNone},
    {&M::A_GrfFindObject, "Localization\\Grf\\Object", Always, dbaNone},
    {&M::A_GrfFindSelected, "Localization\\Grf\\Selected", Always, dbaNone},
    {&M::A_GrfFindDocument, "Localization\\Grf\\Document", Always, dbaNone},
};

// Whether the action of Field is permitted as a database action that
// changes the file.
bool WritesFile(TField Field)
{
    // Only the rows of the four file imports name an action, so only these can give true, and then
    // only if the record of the action asks for read and write access. A field whose row holds
    // dbaNone, or that has no row, gives false.
    for (const TVisibleDef& v : VisibleDefs)
        if (v.Field == Field)
            return v.Permit != dbaNone && DbActionRec(v.Permit).FileAcces == dafReadWrite;
    return false;
}

// One right covers all database lists and one covers all database searches; there is no right for
// a single level.
const QString BrwDbRight = QStringLiteral("Brw\\GrfDb");
const QString LocDbRight = QStringLiteral("Localization\\Grf\\Db");

// ---- execution -------------------------------------------------------------------

QString Caller(const char* Handler)
{
    // Gives the class name, a dot and the handler's name, which RunClassCreator receives as the
    // caller.
    return TLayerGrfActions::ClassName + QLatin1Char('.') + QString::fromLatin1(Handler);
}

// Runs a dialog of another piece by its class name.
void RunDialog(const QString& ClassName, const char* Handler, QVariantMap Params = QVariantMap())
{
    // Params is a copy, so whatever the dialog writes into the map is lost here, and so is the
    // result of the call. Handlers that need either one call RunClassCreator themselves with their
    // own map.
    RunClassCreator(ClassName, Params, Caller(Handler));
}

// Gives the concrete layer for operations the handlers call on TLayerGRF. The result is null both
// without a layer and when the layer is of another class, so callers test it.
TLayerGRFPtr Layer() { return std::dynamic_pointer_cast<TLayerGRF>(GrfLayer()); }

// Runs an operation of the graphic-file layer, when there is one.
void OnLayer(void (ILayerGRF::*Operation)())
{
    // The local shared pointer keeps the layer alive until the operation returns, even if the
    // layer is replaced meanwhile. Without a layer the command does nothing.
    if (const std::shared_ptr<ILayerGRF> layer = GrfLayer())
        ((*layer).*Operation)();
}

} // namespace

// ---- the module --------------------------------------------------------------------

TLayerGrfActions::TLayerGrfActions(QObject* Owner) : TMapActionModule(Owner)
{
    // The same text that RegisterLayerGrfActions passes to FindActionModule before it registers a
    // module; the two have to stay equal.
    setObjectName(QStringLiteral("LayerGrfActions"));
    // This loop must come first: the steps after it use the action fields, which have no value
    // from the table until their row has been handled.
    for (const TActionDef& d : ActionDefs) {
        QAction* a = AddAction(QString::fromUtf8(d.Name), QString::fromUtf8(d.Category), QString::fromUtf8(d.Caption),
                               QString::fromUtf8(d.Hint), d.Image, d.ShortCut);
        // The rest of the class uses these fields without a null test, so each design-time action
        // needs its row in ActionDefs.
        this->*d.Field = a;
        // Whether the command writes is worked out once, here, and captured. When it does and the
        // identification cannot be ended, the handler is not called. The module is the context of
        // the connection, so the connection ends with the module.
        if (d.Execute)
            connect(a, &QAction::triggered, this, [this, a, Execute = d.Execute, Writes = WritesFile(d.Field)] {
                // A running identification gives way to a command that writes.
                if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr; Writes && omd && !EndIdentification(*omd))
                    return;
                (this->*Execute)(a);
            });
        else if (d.Field != &M::A_GrfSelectExternalDb)
            MarkNotBuilt(a);
    }
    // The archive's command is its submenu: the storages are known only
    // when it opens.
    FPelmoMenu = new QMenu();
    // The menu is filled each time it is about to show, so it holds no stale storages between
    // openings.
    connect(FPelmoMenu, &QMenu::aboutToShow, this, [this] { PelmoMenuPopup(FPelmoMenu); });
    A_Pelmo->setMenu(FPelmoMenu);
    // The class name here and the one the handler runs are separate texts and have to match, or
    // the action would be enabled for one piece and open another. One piece may serve several
    // actions, as TfrmObjLinkTable does for four.
    for (const auto& [field, className] : ActionPieces)
        RequireClass(this->*field, QString::fromLatin1(className));
    // The selections by documents read the link table of the active file's
    // document store, which the first link makes.
    const auto documentLinks = [] {
        // Answers true without a layer or an active file, so the missing link table is given as
        // the reason only when there is a file to look in. For an active table "Town" the name is
        // derived from "Town_Doc" by DocumentLinkTableName.
        const ILayerGRFPtr layer = GrfLayer();
        return !layer || !layer->IsActiveFile() ||
               TableHasData(layer->ActiveDatabaseName(),
                            DocumentLinkTableName(layer->ActiveTableName() + QStringLiteral("_Doc")));
    };
    for (QAction* a : {A_GrfSelectByDocuments, A_GrfSelectByDocLinks})
        RequireData(a, documentLinks, QStringLiteral("Vazba aktivního souboru na dokumenty"));
}

// The menu was created without a parent, and QAction::setMenu does not take ownership, so it has
// to be deleted here.
TLayerGrfActions::~TLayerGrfActions() { delete FPelmoMenu; }

QStringList TLayerGrfActions::RequiredClasses()
{
    // Names come in the order of their first row and without repeats: the four rows of
    // TfrmObjLinkTable give one entry. The list is taken from the same table as the constructor's
    // requirements, so the two cannot drift apart.
    QStringList names;
    for (const auto& [field, className] : ActionPieces)
        if (!names.contains(QString::fromLatin1(className)))
            names << QString::fromLatin1(className);
    return names;
}

void TLayerGrfActions::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // The template is read under the section's SqlQueryKey, the same path SaveConfiguration
    // writes; a change of one needs the other, or the stored queries are not found again.
    FSqlQuery = TTemplateDlg::LoadCfg(Cfg, Section + QLatin1Char('\\') + SqlQueryKey, tmSqlQuery, QString());
}

void TLayerGrfActions::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TTemplateDlg::SaveCfg(Cfg, Section + QLatin1Char('\\') + SqlQueryKey, FSqlQuery);
}

// Collects in one place what decides which rights and commands make sense. RegisterRights,
// RefreshRights and PlaceCompanies each take a new snapshot, because the application behind the
// layer can change between the calls.
TLayerGrfActions::TAppFacts TLayerGrfActions::AppFacts()
{
    TAppFacts facts;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    facts.App = layer ? layer->GetApp() : nullptr;
    // Without an application interface both database facts keep their initial values, since there
    // is nothing to count.
    if (facts.App) {
        facts.PrimaryDb = facts.App->GetPrimaryDatabaseCount() > 0;
        facts.RegisteredDb = facts.App->GetDatabaseCount() > 0;
    }
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    // The two managers do not depend on the application: they come from the database tools of the
    // map, and only their presence is recorded.
    facts.CodeBookMgr = tools && tools->GetCodeBook();
    facts.CompanyFile = tools && tools->GetCompanyFile();
    return facts;
}

// Fills the rights tree in a fixed order: the branches before the companies, the rights of each
// company, and the branches after them.
void TLayerGrfActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    const TAppFacts facts = AppFacts();
    // Indexed by TRightWhen.
    const QList<bool> when = {true, facts.PrimaryDb, facts.RegisteredDb, facts.CodeBookMgr};
    RegisterBranches(*Rights, RightsBeforeCompanies(), when);
    // Without an application there are no company rights, while the fixed branches are still
    // registered as far as their conditions hold.
    const int companies = facts.App ? facts.App->GetCompanyCount() : 0;
    for (int i = 0; i < companies; ++i) {
        const TAppCompanyRec company = facts.App->GetCompany(i);
        // The caption is one segment of the rights tree: a backslash in it
        // would make the caption path deeper than the name, and the
        // registry refuses such a right.
        QString caption = company.Caption;
        caption.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Name and caption are both five segments deep: the four constant ones and the company. A
        // caption "North\South" becomes "North/South" and stays one segment.
        Rights->RegisterRight(CompaniesShow + QStringList{company.Name}, c1,
                              CompaniesShowCaption + QStringList{caption});
        // A read-only company code book gets the Show right alone, so the tree offers no editing
        // that could be granted for it.
        if (!company.ReadOnly)
            Rights->RegisterRight(CompaniesEdit + QStringList{company.Name}, c2,
                                  CompaniesEditCaption + QStringList{caption});
    }
    RegisterBranches(*Rights, RightsAfterCompanies(), when);
}

// Sets the visibility of the design-time and company actions from the rights. For the database
// actions it only stores the right, because their visibility also depends on the levels of the
// active file. It has to run again after SetProperties, which replaces the run-time actions.
void TLayerGrfActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const TAppFacts facts = AppFacts();
    const QList<bool> when = {true, facts.PrimaryDb, facts.RegisteredDb, facts.CodeBookMgr};
    // Without a rights manager every question is answered with false, so all the commands decided
    // here are hidden rather than shown.
    const auto has = [&Rights](const QString& Name) { return Rights && Rights->HasRight(Name); };
    for (const TVisibleDef& v : VisibleDefs) {
        // A row with an action needs the application's consent: without an application the four
        // file imports are hidden even if the user holds their rights. Rows with dbaNone pass this
        // test at once.
        const bool permitted = v.Permit == dbaNone || (facts.App && facts.App->GetActionPermited(v.Permit));
        (this->*v.Field)->setVisible(when.at(int(v.When)) && permitted && has(QString::fromUtf8(v.Right)));
    }
    // The index in FCompany is the index of the company in the application, as PlaceCompanies
    // filled it. That is how the action finds its name here.
    for (int i = 0; i < FCompany.size(); ++i) {
        if (!FCompany.at(i))
            continue;
        const QString name = facts.App ? facts.App->GetCompany(i).Name : QString();
        // Needs the company file as well as the right. For a company named "Builders" the right
        // asked for is "Tools\Grf\Companies\Show\Builders". The Edit right plays no part in
        // showing the command.
        FCompany.at(i)->setVisible(facts.CompanyFile && has(JoinPath(CompaniesShow + QStringList{name})));
    }
    // Only the flag is stored. UpdateActions joins it with the existence of the level in the file
    // and then sets the visibility. Entries without an action belong to databases without a level.
    for (TGrfDbAction& d : FBrw)
        if (d.Action)
            d.HasRight = has(BrwDbRight);
    for (TGrfDbAction& d : FLoc)
        if (d.Action)
            d.HasRight = has(LocDbRight);
}

// ---- menu places and run-time actions ------------------------------------------------

namespace {

const QString cDbListCategory = QStringLiteral("Seznamy\\Aplikační databáze");
const QString cDbFindCategory = QStringLiteral("Vyhledat\\Aktivní soubor\\Aplikační databáze");

// The child of that tag under Parent, added at Position when it is missing,
// so that placing the actions again finds the places made before.
IMapMenuItemPtr Place(const IMapMenuItemPtr& Parent, const QString& Tag, double Position = -1)
{
    // For an item that exists already, Position is not used, so it stays where it was first put.
    if (const IMapMenuItemPtr item = Parent->GetItem(Tag))
        return item;
    return Parent->Add(mikItem, Tag, Position);
}

// A submenu of the module's own, emptied when it was made before.
IMapMenuItemPtr Submenu(const IMapMenuItemPtr& Parent, const QString& Tag, double Position, const QString& Caption)
{
    const IMapMenuItemPtr item = Place(Parent, Tag, Position);
    // Emptying the submenu is what lets its callers add untagged items and separators on each
    // placement without doubling them.
    item->Clear();
    item->SetCaption(Caption);
    return item;
}

void PlaceAction(const IMapMenuItemPtr& Parent, QAction* Action, double Position = -1, const QString& Tag = QString())
{
    // Unlike Place this adds an item without looking for an earlier one, even when a tag is given.
    // The parent must have just been emptied, or the call must be made only on the first
    // placement; otherwise the command appears twice.
    Parent->Add(mikItem, Tag, Position)->SetAction(Action);
}

void AddSeparator(const IMapMenuItemPtr& Parent, double Position = -1) { Parent->Add(mikSeparator, QString(), Position); }

} // namespace

// Makes a tag from the text of a submenu: the letter followed by the decimal hash of its ANSI
// bytes. The same text gives the same tag on every placement, so the group is found again, and the
// letter tells the groups of the lists from those of the searches.
QString TLayerGrfActions::SegmentTag(QChar Letter, const QString& Segment)
{
    return QString(Letter) + QString::number(ElfHash(StrToAnsiBytes(Segment)));
}

// Removes what the last placement made, before the lists are filled for the new application. The
// actions are deleted at once, not later, so this must not be reached from the triggered signal of
// one of them.
void TLayerGrfActions::FreeRunTimeActions()
{
    QList<QAction*> old;
    // Entries of databases without a level have a null action and are passed over; the same holds
    // for empty places in FCompany.
    for (const TGrfDbAction& d : FBrw + FLoc)
        if (d.Action)
            old << d.Action;
    for (QAction* a : FCompany)
        if (a)
            old << a;
    for (QAction* a : old) {
        // Taken out of the module's own list first, so that the list does not keep a pointer to a
        // deleted action.
        Actions.removeOne(a);
        // A freed action leaves the GUI actions by itself.
        delete a;
    }
    // The lists are cleared after the deletion, so RefreshRights and UpdateActions find no entries
    // until new actions are made.
    FBrw.clear();
    FLoc.clear();
    FCompany.clear();
}

// Makes an action after the module is already in use, without an image, and registers it with the
// actions of the GUI by itself.
QAction* TLayerGrfActions::AddRunTimeAction(const QString& Name, const QString& Category, const QString& Caption,
                                            const QString& Hint, TShortCut ShortCut)
{
    QAction* a = TMapActionModule::AddAction(Name, Category, Caption, Hint, -1, ShortCut);
    // Without a GUI, or when it has no action list, the registration is skipped and the action is
    // still returned usable.
    if (IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (IMapActions* actions = gui->GetActions())
            actions->RegisterAction(a);
    return a;
}

// Makes one action for each database that belongs to a level and hangs it under submenus taken
// from the level's name. Items gets an entry for every database, so index i means the same
// database here, in UpdateActions and in the application.
void TLayerGrfActions::PlaceDatabaseActions(const IMapMenuItemPtr& Branch, QChar Letter, QList<TGrfDbAction>& Items)
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const int count = app ? app->GetDatabaseCount() : 0;
    // Replaces the whole list with empty entries. The actions of the previous list must have been
    // freed before, since no pointer to them remains here. Without an application the list becomes
    // empty.
    Items = QList<TGrfDbAction>(count);
    // The letter also chooses the kind: 'H' makes list commands, and the other caller's 'G' makes
    // search commands.
    const bool list = Letter == QLatin1Char('H');
    for (int i = 0; i < count; ++i) {
        const TGrfAppDatabaseRec db = app->GetDatabaseRec(i);
        // A database with level number 0 gets no command. Its entry keeps a null action, which the
        // loops over the list test for, and the later indexes do not shift.
        if (db.LevelNumber == 0)
            continue;
        // The number serves as the caption when the application does not know the level or its
        // record cannot be read.
        QString name = QString::number(db.LevelNumber);
        if (app->GetLevelIndex(db.LevelNumber) >= 0) {
            TGrfAppLevelRec level;
            if (app->GetLevelRec(app->GetLevelIndex(db.LevelNumber), level))
                name = level.Name;
        }
        IMapMenuItemPtr current = Branch;
        // Each "\" in the level's name opens one submenu. "Nets\Water\Pipes" is cut at 4, giving
        // the group "Nets" and the rest "Water\Pipes", then at 5, giving "Water" and "Pipes". The
        // loop ends and "Pipes ..." is the command inside Nets, Water. A name without "\" goes
        // straight under Branch.
        for (int cut = name.indexOf(QLatin1Char('\\')); cut >= 0; cut = name.indexOf(QLatin1Char('\\'))) {
            const QString segment = name.left(cut);
            name = name.mid(cut + 1);
            const QString tag = SegmentTag(Letter, segment);
            // A group made by an earlier database is reused, so "Nets\Water" and "Nets\Gas" share
            // one "Nets". In the lists menu, which is not emptied, this also finds the groups of
            // the previous placement.
            IMapMenuItemPtr next = current->GetItem(tag);
            if (!next) {
                next = current->Add(mikItem, tag, -1);
                next->SetCaption(segment);
            }
            current = next;
        }
        const QString level = QString::number(db.LevelNumber);
        // Level 12 gives the action "B12" for the list and "L12" for the search, so the two kinds
        // never share a name. Only the list command takes the shortcut of the database record; the
        // search gets none.
        QAction* a = list ? AddRunTimeAction(QStringLiteral("B") + level, cDbListCategory, name + QStringLiteral(" ..."),
                                             QStringLiteral("Seznam objektů podle databáze z vrstvy ") + name,
                                             TextToShortCut(db.ShortCut))
                          : AddRunTimeAction(QStringLiteral("L") + level, cDbFindCategory, name + QStringLiteral(" ..."),
                                             QStringLiteral("Vyhledat objekt podle databáze z vrstvy ") + name, 0);
        // One connection serves both kinds; the action itself is passed on, which lets the handler
        // tell which database was meant.
        connect(a, &QAction::triggered, this, [this, a, list] {
            list ? A_GrfBrowserDatabaseExecute(a) : A_GrfFindDatabaseExecute(a);
        });
        // Placing again finds the item of the earlier action by its name.
        Place(current, a->objectName())->SetAction(a);
        // The level is stored for the test in UpdateActions whether the active file has it.
        // HasRight is not set here: RefreshRights fills it, so it has to run after the placement.
        Items[i].Action = a;
        Items[i].Level = db.LevelNumber;
    }
}

// A single company becomes a direct command in the tools menu; any other count gives a submenu.
// Both forms use the same tagged item, so a change of application turns one into the other in
// place. Without a company file nothing is made and FCompany stays empty.
void TLayerGrfActions::PlaceCompanies(const IMapMenuItemPtr& Tools, double Base)
{
    const TAppFacts facts = AppFacts();
    if (!facts.CompanyFile)
        return;
    const int count = facts.App ? facts.App->GetCompanyCount() : 0;
    const QString tag = QStringLiteral("Companies");
    const auto make = [this](const TAppCompanyRec& Company, const QString& Category, const QString& Caption,
                             int Index) {
        // The name carries the company's own name, and the "Tag" property its index in the
        // application's list of companies.
        QAction* a = AddRunTimeAction(QStringLiteral("A_Company_") + Company.Name, Category, Caption, QString(), 0);
        a->setProperty("Tag", Index);
        connect(a, &QAction::triggered, this, [this, a] { A_EditCompanyExecute(a); });
        return a;
    };
    if (count == 1) {
        const TAppCompanyRec company = facts.App->GetCompany(0);
        QAction* a = make(company, QString::fromUtf8(cTools),
                          QStringLiteral("Číselník firem - ") + company.Caption + QStringLiteral(" ..."), 0);
        IMapMenuItemPtr item = Place(Tools, tag, Base + 0.6);
        // On an earlier placement this item may have been the submenu of several companies. Its
        // children have to go before it becomes a command.
        item->Clear();
        item->SetAction(a);
        FCompany = {a};
        return;
    }
    const IMapMenuItemPtr submenu = Place(Tools, tag, Base + 0.6);
    submenu->Clear();
    // The opposite change: an item that was the command of a single company must give up its
    // action before it serves as a submenu.
    if (submenu->Action())
        submenu->SetAction(nullptr);
    submenu->SetCaption(QStringLiteral("Číselníky firem"));
    // Sized in advance so that each action sits at the index of its company, which RefreshRights
    // uses to look up the name.
    FCompany = QList<QAction*>(count, nullptr);
    for (int i = 0; i < count; ++i) {
        const TAppCompanyRec company = facts.App->GetCompany(i);
        QAction* a = make(company, QStringLiteral("Nástroje\\Číselníky firem"), company.Caption + QStringLiteral(" ..."), i);
        PlaceAction(submenu, a);
        FCompany[i] = a;
    }
}

// The order matters: the old run-time actions are freed while FBrw, FLoc and FCompany still point
// to them, since PlaceInMenu overwrites those lists. The result of moving the styles is not used,
// so a failed move does not undo the menu.
void TLayerGrfActions::SetProperties()
{
    FreeRunTimeActions();
    PlaceInMenu();
    MoveUserStyles();
}

// Can be called repeatedly. Own submenus are emptied and filled again, tagged items are found
// again, and untagged items in shared menus are added only on the first placement.
void TLayerGrfActions::PlaceInMenu()
{
    IMapMainMenu* menu = MapMainMenu();
    // Leaving here also means that no database or company actions are made, because they are
    // created as part of the placement.
    if (!menu)
        return;
    const IMapMenuItemPtr select = menu->GetItem(QStringLiteral("SelectMnu"));
    const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"));
    const IMapMenuItemPtr lists = menu->GetItem(QStringLiteral("BrowsersMnu"));
    const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu"));
    // All four main branches must exist before anything is added, so the menu is not left half
    // filled.
    if (!select || !tools || !lists || !find)
        return;
    // The items without a tag cannot be found again: they are placed once.
    const bool first = FPlacedIn.lock() != select;
    // Only a weak reference is kept, so the module does not hold a discarded menu alive. When the
    // main menu is rebuilt the stored item differs from the new one, and the untagged items are
    // placed again.
    FPlacedIn = select;
    // The place of this layer in the shared menus. The module's items there use offsets from 0.1
    // to 0.9, so if the base were 3 they would lie from 3.1 to 3.9.
    const double b = LayerMenuPositions[ltGrf];

    // Positions are fractional so that a command can be put between two others without
    // renumbering: the selection by size at 12.5 lies between 12 and 13. The selection menu is
    // shared and not emptied, hence the guard.
    if (first) {
        AddSeparator(select, 10);
        PlaceAction(select, A_GrfSelectBasic, 11);
        PlaceAction(select, A_GrfSelectGraphic, 12);
        PlaceAction(select, A_GrfSelectBySize, 12.5);
        PlaceAction(select, A_GrfSelectByGrfAttr, 13);
        PlaceAction(select, A_GrfSelectByPlot, 13.5);
        PlaceAction(select, A_GrfSelectInternalDb, 14);
        PlaceAction(select, A_GrfSelectByDocuments, 14.5);
        PlaceAction(select, A_GrfSelectByDocLinks, 14.6);
        AddSeparator(select, 20);
        PlaceAction(select, A_GrfSelectLoad, 21);
        PlaceAction(select, A_GrfSelectSave, 22);
        PlaceAction(tools, A_GrfInfoTable, b + 0.1);
    }

    // Everything below this submenu is built again on each placement. The import and export
    // submenus have just been removed with the other children, so Submenu makes them anew.
    const IMapMenuItemPtr active = Submenu(tools, QStringLiteral("GrfActiveFile"), b + 0.2, QStringLiteral("Aktivní soubor"));
    AddSeparator(active);
    const IMapMenuItemPtr import = Submenu(active, QStringLiteral("GrfImport"), -1, QStringLiteral("Importovat"));
    const IMapMenuItemPtr exportMenu = Submenu(active, QStringLiteral("GrfExport"), -1, QStringLiteral("Exportovat"));
    AddSeparator(active);
    PlaceAction(active, A_EditGrfAttributes);
    PlaceAction(active, A_GrfUpdateDb, -1, QStringLiteral("GrfUpdateDb"));
    for (QAction* a : {A_CodeChanges, A_FastDelete, A_CrossTest, A_SyncTest})
        PlaceAction(active, a);
    AddSeparator(active);
    for (QAction* a : {A_EditObjFileAccess, A_EditObjLevels, A_EditObjPalette, A_EditObjLinkTable, A_EditObjLinkDbTable,
                       A_EditObjLinkDocSite, A_EditDefs, A_ShowFileInfo})
        PlaceAction(active, a);

    // The import of the application's own files names the application; the
    // design-time texts are kept so that placing again appends it once.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString appName = asc ? asc->GetAppName() : QString();
    // The row is looked up again because the action no longer holds the plain texts after the
    // first placement. The stored caption ends with a space, so the application's name can be
    // appended directly.
    for (const TActionDef& d : ActionDefs)
        if (d.Field == &M::A_GrfImportFromApp) {
            A_GrfImportFromApp->setText(QString::fromUtf8(d.Caption) + appName);
            A_GrfImportFromApp->setToolTip(QString::fromUtf8(d.Hint) + appName);
            // Copied from the tool tip, so it has to follow the line that sets it.
            A_GrfImportFromApp->setStatusTip(A_GrfImportFromApp->toolTip());
        }
    PlaceAction(import, A_GrfImportFromApp);
    AddSeparator(import);
    for (QAction* a : {A_GrfImportFromGrf, A_GrfImportFromDGN, A_GrfImportFromShp, A_GrfImportPointArray})
        PlaceAction(import, a);
    PlaceAction(exportMenu, A_GrfExportToGrf, -1, QStringLiteral("GrfExportToGrf"));
    PlaceAction(exportMenu, A_GrfExportToDGN, -1, QStringLiteral("GrfExportToDGN"));
    PlaceAction(exportMenu, A_GrfExportToShp, -1, QStringLiteral("GrfExportToShp"));

    // The tools menu itself is not emptied, so its untagged separator is guarded like the untagged
    // commands.
    if (first)
        AddSeparator(tools, b + 0.9);
    const IMapMenuItemPtr styles = Submenu(tools, QStringLiteral("GrfStyles"), b + 0.3, QStringLiteral("Styly"));
    AddSeparator(styles);
    for (QAction* a : {A_EditObjLabelThemes, A_EditObjStyleThemes, A_EditObjStyles, A_EditStyleObjPalette,
                       A_EditStyleObjLinkTable, A_EditStyleDefs})
        PlaceAction(styles, a);
    if (first) {
        PlaceAction(tools, A_EditCodeBook, b + 0.5);
        // The archive's submenu is filled by its own handler when it opens.
        PlaceAction(tools, A_Pelmo, b + 0.6);
    }
    // Outside the guard because the companies depend on the application: their item has a tag and
    // is found again.
    PlaceCompanies(tools, b);

    lists->SetCaption(QStringLiteral("Seznamy"));
    // These items and the query submenu have no tag, and the lists menu is not emptied, so a
    // second pass would double them.
    if (first) {
        for (QAction* a : {A_GrfBrwObject, A_GrfBrwDocuments, A_GrfBrwLock})
            PlaceAction(lists, a);
        // The stored queries fill this submenu through their own handlers.
        const IMapMenuItemPtr sql = lists->Add(mikItem);
        sql->SetCaption(QStringLiteral("SQL dotazování"));
        sql->SetOnVisible([this] { return SqlMenuVisible(); });
        sql->SetOnPopup([this](QMenu* Menu) { SqlMenuPopup(Menu); });
        AddSeparator(lists);
    }
    // Called on each placement although the lists menu keeps its items: the groups and commands of
    // databases have tags and receive the newly made actions.
    PlaceDatabaseActions(lists, u'H', FBrw);

    // The search submenu is emptied first, so its three fixed commands need no guard and the
    // database searches below them are built from nothing.
    const IMapMenuItemPtr search = Submenu(find, QStringLiteral("GRF"), b, QStringLiteral("Aktivní soubor"));
    PlaceAction(search, A_GrfFindObject);
    PlaceAction(search, A_GrfFindSelected);
    PlaceAction(search, A_GrfFindDocument);
    AddSeparator(search);
    PlaceDatabaseActions(search, u'G', FLoc);
}

// ---- user styles -------------------------------------------------------------------------

namespace {

const QString cStylesTable = QStringLiteral("Styles");

// The style tables of users: kind 132 with a number above 0, in the order
// of their identifiers.
QList<IMapObjectPtr> UserStyles(IGrfFile& File)
{
    QList<IMapObjectPtr> out;
    // The two limits span the full range of the last two identifier parts, and the numbers run
    // from 0 to 0xFFFF, so the read covers each identifier of this kind. Number 0 is inside the
    // range and is dropped by the test in the callback.
    constexpr int32_t lo = std::numeric_limits<int32_t>::min();
    constexpr int32_t hi = std::numeric_limits<int32_t>::max();
    File.ReadObjects(pmNone, QString(), TGrfIdt::Make(TObjStyles::Kind, 0, lo, lo),
                     TGrfIdt::Make(TObjStyles::Kind, 0xFFFF, hi, hi), QString(),
                     TMapReadProc([&out](const IMapObjectPtr& Obj) {
                         if (Obj && Obj->GetIdt().Kind == TObjStyles::Kind && Obj->GetIdt().Number > 0)
                             out << Obj;
                     }));
    return out;
}

// Null when the map, the manager, the session or the database is missing. MoveUserStyles tests the
// result before it starts a transaction.
IidaDatabasePtr DatabaseOf(const QString& Name)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
    return session ? session->GetDatabase(Name) : nullptr;
}

} // namespace

// Moves the users' styles from "Styles" to a table of their own in the configuration database. The
// existence of that table is the sign that the move was done, which is why a failed copy deletes
// it again. Returns true when the separate table is there to be used, even if the originals could
// not be removed.
bool TLayerGrfActions::MoveUserStyles()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!ida || !asc)
        return false;
    const QString cfgDb = asc->GetCfgDbName();
    const QString grfDb = asc->GetDbProxy(ltGrf);
    // An existing table ends the work at once, so later calls cost one question and touch no
    // styles.
    if (ida->TableExists(ida->GetDefaultSession(), cfgDb, PrivateStylesTable))
        return true;
    TIdaError error;
    // The table is known to be missing here, so this call with true makes it. The source further
    // down is opened with false and only after its existence is confirmed.
    const IGrfFilePtr target = TGrfFile::Open(cfgDb, PrivateStylesTable, QString(), true, error);
    if (!target) {
        MessageOpenError(QStringLiteral("uživatelské styly"), cfgDb, PrivateStylesTable, error);
        return false;
    }
    TIdaError sourceError;
    const IGrfFilePtr source = ida->TableExists(ida->GetDefaultSession(), grfDb, cStylesTable)
                                   ? TGrfFile::Open(grfDb, cStylesTable, QString(), false, sourceError)
                                   : nullptr;
    // Without a styles table there is nothing to move: the new table stays.
    if (!source)
        return true;
    // Taken once, before anything is written. The same list drives the copying, the final count
    // and the deletion, so nothing that was not copied is deleted.
    const QList<IMapObjectPtr> styles = UserStyles(*source);
    if (styles.isEmpty())
        return true;

    const IidaDatabasePtr cfg = DatabaseOf(cfgDb);
    // Each later step runs only while copied is still true. The first failure, including a missing
    // database, therefore falls through to the clean-up below.
    bool copied = cfg && cfg->TransactionStart(false);
    // The hook is asked before the insert. With three styles and a refusal of the second, one
    // insert has been made, the loop stops and the commit is skipped.
    for (qsizetype i = 0; copied && i < styles.size(); ++i)
        copied = (!OnStyleCopy || OnStyleCopy(styles.at(i)->GetIdt())) && target->ObjectInsert(styles.at(i), false);
    copied = copied && cfg->TransactionCommit();
    // What was committed is read back: the styles leave "Styles" only when
    // every one of them arrived.
    copied = copied && UserStyles(*target).size() == styles.size();
    if (!copied) {
        // A failure before the commit leaves the transaction open, and it is rolled back. If only
        // the count after the commit is wrong, no transaction is running, and the deletion of the
        // table removes the copies.
        if (cfg && cfg->TransactionInProgress())
            cfg->TransactionRollback();
        // The text is fetched before the file is closed, and the file is closed before its table
        // is deleted.
        const QString error = target->GetLastErrorStr();
        target->Close();
        // Without the table the next load tries the move again.
        ida->TableDelete(ida->GetDefaultSession(), cfgDb, PrivateStylesTable);
        WriteLogLine(mtErr, QStringLiteral("Uživatelské styly nelze přesunout do tabulky %1: %2")
                                .arg(PrivateStylesTable, error));
        return false;
    }
    // A second transaction, on the other database, begun only after the copies were committed and
    // counted. An interruption between the two leaves the styles in both tables rather than in
    // neither.
    const IidaDatabasePtr grf = DatabaseOf(grfDb);
    bool deleted = grf && grf->TransactionStart(false);
    // Deletes by the identifiers of the copied styles. A style with number 0 was never in the list
    // and stays in "Styles".
    for (qsizetype i = 0; deleted && i < styles.size(); ++i)
        deleted = source->ObjectDelete(styles.at(i)->GetIdt());
    deleted = deleted && grf->TransactionCommit();
    if (!deleted) {
        if (grf && grf->TransactionInProgress())
            grf->TransactionRollback();
        // The copies are in their own table already; the originals stay as
        // well, and the user's styles are read from their own table.
        WriteLogLine(mtWrn, QStringLiteral("Uživatelské styly zůstaly i v tabulce %1: %2")
                                .arg(cStylesTable, source->GetLastErrorStr()));
    }
    // Also reached after a failed deletion: the separate table is complete, and trying again would
    // be prevented by its existence anyway.
    return true;
}

// ---- enabling ----------------------------------------------------------------------------

void TLayerGrfActions::UpdateActions()
{
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    const bool busy = IsAppState(asProcess);
    // Can be true only with a mode manager present, which is why its text of running modes is read
    // below without another test. Modes outside BlockingModes do not count as editing.
    const bool editing = omd && !(omd->RunningModes() * TGrfSelectActions::BlockingModes).IsEmpty();
    const bool activeFile = !busy && layer && layer->IsActiveFile();
    // The condition of commands that work on the active file: a file is active, no process is
    // running and no blocking mode is on.
    const bool ready = activeFile && !editing;
    // Like ready but without an active file, for commands that concern the styles, the code books
    // or the table of files.
    const bool free = !busy && !editing;
    const QString table = layer ? layer->ActiveTableName() : QString();
    const QString database = layer ? layer->ActiveDatabaseName() : QString();
    // Shared by the checks below: each clears it and leaves its own message, and withReason
    // prefers it to the general state. It keeps the text of the check that ran last, so a check
    // has to stand directly before, or inside, the call that shows its message.
    QString reason;
    // Why a command that needs the active file or no running mode is greyed.
    const QString stateReason = busy      ? BusyReason
                                : editing ? ModesRunningReason(omd->RunningModesStr())
                                : !activeFile ? NoActiveFileReason
                                              : QString();

    // A greyed command says why, in its own words or in those of the state;
    // an enabled one shows its own hint alone.
    const auto enable = [&stateReason](QAction* A, bool Condition) {
        // A hidden action is disabled as well, so its shortcut does not run it.
        A->setEnabled(A->isVisible() && Condition);
        SetReasonHint(*A, A->isEnabled() ? QString() : stateReason);
    };
    // Condition is evaluated before the body runs, so a check written inside the argument has
    // already set the reason that is read here.
    const auto withReason = [&reason, &stateReason](QAction* A, bool Condition) {
        A->setEnabled(A->isVisible() && Condition);
        SetReasonHint(*A, A->isEnabled() ? QString() : !reason.isEmpty() ? reason : stateReason);
    };
    // Each check starts from an empty reason and leaves its message there.
    const auto tool = [&](int Tool) {
        // Clearing first keeps the message of an earlier command from being shown for this one.
        // Without an application the answer is no with an empty reason, and the hint falls back to
        // the general state.
        reason.clear();
        return app && app->FileAccessTool(table, Tool, reason);
    };
    const auto anyAction = [&](TDBAction Action) {
        reason.clear();
        return app && app->FileAccessAnyAction(table, Action, reason);
    };
    const auto accept = [&](TDBAction Action) {
        reason.clear();
        return app && app->AcceptAction(Action, reason);
    };
    // Asks for the rights to a table on the synchronisation side. Control is true only for the
    // command that edits the access to the file; the other commands pass false.
    const auto access = [&](const QString& Database, const QString& Table, bool Control) {
        reason.clear();
        return asc && asc->SyncTableAccess(Database, Table, Control, reason);
    };
    // Whether the active table is synchronised; Known: the server answered.
    bool syncKnown = false;
    const auto synchronised = [&]() {
        // False has two meanings: the table is not synchronised, or the question could not be
        // answered. Callers that need the difference read syncKnown afterwards.
        reason.clear();
        bool exists = false;
        syncKnown = asc && asc->SyncTableExists(database, table, exists, reason);
        return syncKnown && exists;
    };

    for (QAction* a : {A_GrfSelectBasic, A_GrfSelectGraphic, A_GrfSelectBySize, A_GrfSelectByPlot,
                       A_GrfSelectByGrfAttr, A_GrfSelectInternalDb, A_GrfSelectExternalDb, A_GrfSelectByDocuments,
                       A_GrfSelectByDocLinks, A_GrfSelectLoad})
        enable(a, ready);
    // Saving a selection also needs at least one selected object.
    enable(A_GrfSelectSave, ready && layer && layer->SelectCount() > 0);

    const bool sync = synchronised();
    // Fast deletion needs a certain no. A synchronised table is refused with the text below, and
    // when the server did not answer the command is greyed too, with the message left by the
    // query.
    const bool notSynchronised = syncKnown && !sync;
    if (syncKnown && sync)
        reason = QStringLiteral("Rychlé mazání objektů není možné u synchronizované tabulky");
    // The tool check stands last because it clears the reason. When notSynchronised is false the
    // evaluation stops before it, and the message set above survives to be shown.
    withReason(A_FastDelete, ready && notSynchronised && A_FastDelete->isVisible() && tool(fanFastDelete));
    enable(A_GrfInfoTable, free);

    const std::pair<QAction*, TDBAction> imports[] = {{A_GrfImportFromApp, dbaAppImport},
                                                      {A_GrfImportFromGrf, dbaGrfImport},
                                                      {A_GrfImportFromDGN, dbaDgnImport},
                                                      {A_GrfImportFromShp, dbaShpImport}};
    // The application's answer alone decides here; ready is not part of the condition. The
    // visibility is tested first, so hidden imports do not ask the application.
    for (const auto& [a, action] : imports)
        withReason(a, a->isVisible() && accept(action));
    // Enabled whenever it is visible; its dialog receives its own checks from the handler.
    enable(A_GrfImportPointArray, true);
    for (QAction* a : {A_GrfExportToGrf, A_GrfExportToDGN, A_GrfExportToShp})
        enable(a, ready);

    // Used by the next line while the reason still belongs to it. The following access check
    // overwrites the reason, so the two must not be exchanged.
    const bool control = access(database, table, true);
    withReason(A_EditObjFileAccess, ready && control);
    const bool allowed = access(database, table, false);
    const std::pair<QAction*, int> tools[] = {{A_EditObjLevels, fanLevels},       {A_EditObjPalette, fanPalette},
                                              {A_EditObjLinkTable, fanLinkTable}, {A_EditObjLinkDbTable, fanLinkDbTable},
                                              {A_EditObjLinkDocSite, fanLinkDocSite}, {A_EditDefs, fanDef},
                                              {A_CrossTest, fanCrossTest}};
    // If access to the table was denied, the evaluation stops before tool, so the message of the
    // access check stays and each of these commands shows it. Only when access is granted does the
    // tool check put its own message there.
    for (const auto& [a, t] : tools)
        withReason(a, a->isVisible() && ready && allowed && tool(t));
    enable(A_ShowFileInfo, ready);
    withReason(A_EditGrfAttributes, A_EditGrfAttributes->isVisible() && ready && allowed && anyAction(dbaGrfEdit));
    withReason(A_GrfUpdateDb, A_GrfUpdateDb->isVisible() && ready && allowed && anyAction(dbaDbEdit));
    withReason(A_CodeChanges, ready && allowed);

    // Asked again because the checks in between have replaced the reason, and this command needs
    // the message of its own question if the server does not answer.
    const bool syncNow = synchronised();
    // The test compares with the server's copy: a file without one says so,
    // in the words the command itself would use.
    if (syncKnown && !syncNow)
        reason = QStringLiteral("Tabulka ") + table + QStringLiteral(" není předmětem sdílení");
    withReason(A_SyncTest, A_SyncTest->isVisible() && ready && syncNow && tool(fanSyncTest));

    const QString grfDatabase = asc ? asc->GetDbProxy(ltGrf) : QString();
    // The style commands concern the "Styles" table of the graphic database, not the active file,
    // so they are judged by access to that table and by free. A_EditObjStyles is the exception:
    // free alone decides it.
    const bool stylesAccess = access(grfDatabase, QStringLiteral("Styles"), false);
    withReason(A_EditObjStyleThemes, free && stylesAccess);
    withReason(A_EditObjLabelThemes, free && stylesAccess);
    withReason(A_EditObjStyles, free);
    for (QAction* a : {A_EditStyleObjPalette, A_EditStyleObjLinkTable, A_EditStyleDefs})
        withReason(a, free && stylesAccess);

    const IDbToolsMgrPtr dbTools = Map ? Map->GetDbTools() : nullptr;
    bool codeBook = false;
    // The access query is made only for a visible command. When it is hidden or there is no code
    // book manager, codeBook stays false.
    if (A_EditCodeBook->isVisible()) {
        const ICodeBookMgrPtr books = dbTools ? dbTools->GetCodeBook() : nullptr;
        codeBook = books && access(books->GetDatabaseName(), books->GetTableName(), false) && free;
    }
    withReason(A_EditCodeBook, codeBook);
    enable(A_Pelmo, free);
    for (QAction* a : {A_GrfBrwObject, A_GrfBrwDocuments, A_GrfBrwLock, A_GrfBrwSql})
        enable(a, ready);

    const ICompanyFilePtr companies = dbTools ? dbTools->GetCompanyFile() : nullptr;
    // Asked once for all companies, since they share one table in the graphic database. The
    // message of this check is then the reason shown on each of the commands.
    const bool companyAccess = companies && access(grfDatabase, companies->GetTableName(), false);
    for (QAction* a : FCompany)
        if (a)
            withReason(a, companyAccess);

    enable(A_GrfFindObject, ready);
    enable(A_GrfFindDocument, ready);
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    enable(A_GrfFindSelected, ready && selection && selection->Count() > 0);

    // Set by SelectAreaDone when the drawing of an area ends. The dialog is opened from here,
    // outside the callback of the drawing mode, and the handler clears the flag first.
    if (FSelectGraphicAutoRun)
        A_GrfSelectGraphicExecute(A_GrfSelectGraphic);

    const IObjLevelsPtr levels = layer ? layer->WorkLevelObj() : nullptr;
    const int databases = app ? app->GetDatabaseCount() : 0;
    // The submenus of the level groups show while one of their lists does:
    // a list that the new application file brings shows its group at once.
    bool shownChanged = false;
    // Compares before setting, and the |= keeps an earlier change, so one changed list is enough
    // to refresh the submenus at the end.
    const auto show = [&shownChanged](QAction* A, bool Visible) {
        shownChanged |= A->isVisible() != Visible;
        A->setVisible(Visible);
    };
    // Bounded by both lists as well as by the application's count: the application may already
    // have changed while the lists are still those of the last placement.
    for (int i = 0; i < databases && i < FBrw.size() && i < FLoc.size(); ++i) {
        if (QAction* a = FBrw.at(i).Action) {
            // Needs both the right and the level in the active file. With the right granted but
            // level 12 absent, the command of level 12 is hidden, and enable then disables it.
            show(a, FBrw.at(i).HasRight && levels && levels->GetLevelExists(FBrw.at(i).Level));
            enable(a, ready);
        }
        if (QAction* a = FLoc.at(i).Action) {
            show(a, FLoc.at(i).HasRight && levels && levels->GetLevelExists(FLoc.at(i).Level));
            // A search stays available while a blocking mode runs, unlike the list above, which
            // needs ready.
            enable(a, activeFile);
        }
    }
    // The menu is updated only after a real change, because this method runs often.
    if (shownChanged)
        if (IMapMainMenu* menu = MapMainMenu())
            menu->UpdateVisibility();
}

// ---- execution handlers ----------------------------------------------------------------

void TLayerGrfActions::A_GrfSelectBasicExecute(QObject*)
{
    RunDialog(QStringLiteral("TSelectBasicDlg"), "A_GrfSelectBasicExecute");
}

void TLayerGrfActions::A_GrfSelectBySizeExecute(QObject*)
{
    RunDialog(QStringLiteral("TSelectBySizeDlg"), "A_GrfSelectBySizeExecute");
}

void TLayerGrfActions::A_GrfSelectByGrfAttrExecute(QObject*)
{
    RunDialog(QStringLiteral("TfrmSelectByGrfAttr"), "A_GrfSelectByGrfAttrExecute");
}

void TLayerGrfActions::A_GrfSelectByPlotExecute(QObject*)
{
    RunDialog(QStringLiteral("TSelectByPlotDlg"), "A_GrfSelectByPlotExecute");
}

void TLayerGrfActions::A_GrfSelectInternalDbExecute(QObject*)
{
    // No level is required: every level with a database may be chosen.
    RunDialog(QStringLiteral("TSelectInternalDbDlg"), "A_GrfSelectInternalDbExecute",
              {{QStringLiteral("RequiredLevels"), QVariantList()}});
}

void TLayerGrfActions::A_GrfSelectByDocumentsExecute(QObject*)
{
    RunDialog(QStringLiteral("TSelectByDocuments"), "A_GrfSelectByDocumentsExecute");
}

void TLayerGrfActions::A_GrfSelectByDocLinksExecute(QObject*)
{
    RunDialog(QStringLiteral("TSelectByDocLinks"), "A_GrfSelectByDocLinksExecute");
}

void TLayerGrfActions::A_GrfSelectLoadExecute(QObject*)
{
    QVariantMap params;
    // When the creator returns false the selection is taken as unchanged, and neither the mask
    // hook nor the display is refreshed.
    if (!RunClassCreator(QStringLiteral("TSelectLoadDlg.Load"), params, Caller("A_GrfSelectLoadExecute")))
        return;
    // The tool bar part may not have installed its hook; an empty function is skipped. The display
    // is updated in either case.
    if (const auto& hook = LayerGrfToolBarHooks().ActiveDrawMaskUpdateData)
        hook();
    TTwLayerDisplay::UpdateData();
}

void TLayerGrfActions::A_GrfSelectSaveExecute(QObject*)
{
    QVariantMap params;
    // The same rule as for loading: without success nothing is refreshed. The display is then
    // redefined rather than only updated, as the set of saved names has changed.
    if (!RunClassCreator(QStringLiteral("TSelectLoadDlg.Save"), params, Caller("A_GrfSelectSaveExecute")))
        return;
    // A new saved selection is a new name in the mask lists.
    if (const auto& hook = LayerGrfToolBarHooks().ActiveDrawMaskUpdateData)
        hook();
    TTwLayerDisplay::Redefine();
}

void TLayerGrfActions::A_GrfInfoTableExecute(QObject*)
{
    // This and the next two handlers need the concrete layer class, so they go through Layer; the
    // exports and imports below use the interface.
    if (const TLayerGRFPtr layer = Layer())
        layer->InfoBrowse();
}

void TLayerGrfActions::A_ShowFileInfoExecute(QObject*)
{
    if (const TLayerGRFPtr layer = Layer())
        layer->FileInfo(layer->ActiveTableName());
}

void TLayerGrfActions::A_GrfBrwDocumentsExecute(QObject*)
{
    if (const TLayerGRFPtr layer = Layer())
        layer->DocumentsBrw();
}

// The exports and imports pass a member function of the interface to OnLayer, which does nothing
// when there is no layer.
void TLayerGrfActions::A_GrfExportToGrfExecute(QObject*) { OnLayer(&ILayerGRF::ExportToGrf); }
void TLayerGrfActions::A_GrfExportToDGNExecute(QObject*) { OnLayer(&ILayerGRF::ExportToDGN); }
void TLayerGrfActions::A_GrfExportToShpExecute(QObject*) { OnLayer(&ILayerGRF::ExportToShp); }
void TLayerGrfActions::A_GrfImportFromAppExecute(QObject*) { OnLayer(&ILayerGRF::ImportFromApp); }
void TLayerGrfActions::A_GrfImportFromGrfExecute(QObject*) { OnLayer(&ILayerGRF::ImportFromGrf); }
void TLayerGrfActions::A_GrfImportFromDGNExecute(QObject*) { OnLayer(&ILayerGRF::ImportFromDGN); }
void TLayerGrfActions::A_GrfImportFromShpExecute(QObject*) { OnLayer(&ILayerGRF::ImportFromShp); }

void TLayerGrfActions::A_GrfImportPointArrayExecute(QObject*)
{
    // Both checks of the primary databases are on.
    RunDialog(QStringLiteral("TImportGrfFromTxtDlg"), "A_GrfImportPointArrayExecute",
              {{QStringLiteral("aTestovatExistenciPrimarniDB"), true},
               {QStringLiteral("aZakazVrstvySPrimarniDB"), true}});
}

// First step of a loop: the dialog may ask for an area to be drawn, StartSelectArea starts the
// drawing, SelectAreaDone keeps the result, and UpdateActions calls this method again with it.
void TLayerGrfActions::A_GrfSelectGraphicExecute(QObject*)
{
    // Cleared before the dialog opens. UpdateActions can run while the dialog is shown, and with
    // the flag still set it would open a second one.
    FSelectGraphicAutoRun = false;
    const std::shared_ptr<ILayerGRF> layer = GrfLayer();
    if (layer && layer->ActiveFile(true)) {
        QVariantMap params;
        // The area drawn in the last round, or null when the command was started afresh.
        params.insert(QStringLiteral("Area"), QVariant::fromValue(FSelectGraphicArea));
        RunClassCreator(QStringLiteral("TSelectGraphicDlg"), params, Caller("A_GrfSelectGraphicExecute"));
        // The dialog answers through the same map: EditArea asks for drawing, and Area then holds
        // the shape to start from. A missing entry reads as false, so a closed or failed dialog
        // ends the loop.
        if (params.value(QStringLiteral("EditArea")).toBool())
            StartSelectArea(params.value(QStringLiteral("Area")).value<std::shared_ptr<IObjArea>>());
    }
    // The area serves one opening only; it is dropped also when there is no active file. A drawing
    // started above got its shape from the map and does not need this field.
    FSelectGraphicArea.reset();
}

// Starts the drawing mode for the selection area and returns without waiting for it; the result
// comes later through the callback.
void TLayerGrfActions::StartSelectArea(const std::shared_ptr<IObjArea>& Area)
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    if (!omd)
        return;
    omd->ModeActivate(omSelectArea, dbaNone);
    // The mode is fetched back after its activation. If it did not start or is not an editor, the
    // cast gives null and the request ends here, with no callback set.
    const IOperatingModePtr editor = omd->GetRunningMode(omSelectArea);
    const auto edit = std::dynamic_pointer_cast<IOMEdit>(editor);
    if (!edit)
        return;
    // The area the dialog had is where the drawing starts.
    if (Area && Area->GetElementCount() > 0)
        edit->SetGrfObject(Area);
    // The drawing can outlast the module, so the callback holds a guarded pointer that turns null
    // when the module is destroyed, instead of this.
    const QPointer<TLayerGrfActions> self(this);
    edit->SetCallBack([self](TDBAction, bool Ok, const std::shared_ptr<IGrfObject>& Obj) {
        if (self)
            self->SelectAreaDone(Ok, Obj);
    });
    // The drawing may be finished with nothing drawn, and the area may consist of several
    // elements.
    edit->SetAllowEmpty(true);
    edit->SetAllowMoreElements(true);
    // Map needs no test here, because the mode manager used above was obtained from it. The redraw
    // shows the starting area at once.
    if (const IMapGUIPtr gui = Map->GetGUI())
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            windows->RedrawModes();
}

// Called for a finished and for a cancelled drawing alike. In both cases the dialog comes back,
// after a cancellation without an area.
void TLayerGrfActions::SelectAreaDone(bool Ok, const std::shared_ptr<IGrfObject>& Obj)
{
    // The next idle update opens the dialog again, with the drawn area.
    FSelectGraphicAutoRun = true;
    // Reset first, so a cancelled drawing or an object that is not an area leaves null rather than
    // the previous shape.
    FSelectGraphicArea.reset();
    // A duplicate is kept because the object belongs to the drawing mode, which may change or drop
    // it after the callback.
    if (Ok && Obj)
        if (const auto area = std::dynamic_pointer_cast<IObjArea>(Obj->Duplicate()))
            FSelectGraphicArea = area;
}

// The archive's commands live in the submenu that its menu item opens.
void TLayerGrfActions::A_PelmoExecute(QObject*) {}

// Puts the creation of the module under its class name, so the layer can have it made without
// knowing the class. Nothing is created until that name is run.
void RegisterLayerGrfActions()
{
    RegisterClassCreator(TLayerGrfActions::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        // Without a GUI there is nowhere to register the module; false tells the caller that it
        // was not made.
        if (!gui)
            return false;
        // One module however often the layer is activated.
        if (!gui->FindActionModule(QStringLiteral("LayerGrfActions")))
            gui->RegisterActionModule<TLayerGrfActions>();
        return true;
    });
}
