/*
 * Builds the accident application's commands from a table, hangs them into the main menu, switches
 * them on and off and carries out their triggers. The constructor makes one QAction for each row
 * of ActionDefs and stores it through a pointer to member, so the later steps can address an
 * action by its field. Activate places the actions that the variants call for. RefreshRights sets
 * visibility from RightDefs, and UpdateActions reads that visibility back as one of its tests. The
 * handlers here either call an operation of the application attached to the graphic layer or run a
 * dialog by class name with a QVariantMap of parameters. The settings dialogs edit a copy of the
 * values, which reaches the application's settings only after a confirmed change.
 */
#include "accidents/app/KarbolinexActions.h"

#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/AppVariants.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/MapOMDRoutines.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/ida/IdaIntf.h"

#include <QAction>
#include <QSet>
#include <functional>
#include <optional>

const QString TKarbolinexActions::CommonParamSection = QStringLiteral("Layers\\GRF\\App");
// Serves as the creator's registered name, as the module's object name and as the prefix that
// Caller puts before a handler, so a change here shows in all three places.
const QString TKarbolinexActions::ClassName = QStringLiteral("TKarbolinexActions");

namespace karbolinex_params {
// These texts are the keys of the parameter maps. QVariantMap compares keys with regard to case,
// so a dialog that wrote "txtoutput" would leave the value under "TxtOutput" as it was.
const QString TxtOutput = QStringLiteral("TxtOutput");
const QString TxtFileName = QStringLiteral("TxtFileName");
const QString DbConnects = QStringLiteral("DbConnects");
const QString ActiveCon = QStringLiteral("ActiveCon");
const QString ProtocolCon = QStringLiteral("ProtocolCon");
const QString Database = QStringLiteral("Database");
const QString Table = QStringLiteral("Table");
const QString Password = QStringLiteral("Password");
} // namespace karbolinex_params

// The operating modes by number: 8-18, 20-22, 24-32, 35 and 37-49.
const TOperatingModeTypes TKarbolinexActions::BlockingModes{
    omIdent,      omEditPoint,    omEditLine,      omEditArea,        omEditText,     omEditArc,
    omEditEllipse, omEditDimension, omEditPicture, omEditGroup,       omEquidistantLine,
    omIntersection, omInterpolation, omDropper,
    omPrint,      omCutOut,       omGrfTran,       omGrfAlign,        omStnConnect,   omAdrConnect,
    omRdnConnect, omLgtConnect,   omGrfLabel,
    omCreateByStn,
    omConnect,    omJumper,       omContent,       omMonitoring,      omQxuLap,       omCollision,
    omTrailingCurve, omTrailingSpline, omViewTriangle, omViewExit,    omViewCurve,    omSelectArea,
    omDbUpdate};

namespace {

using M = TKarbolinexActions;
using TField = QAction* TKarbolinexActions::*;
using THandler = void (TKarbolinexActions::*)();

// One row describes one action completely: the field that receives it, its texts and its handler.
// A new command needs a row here besides its field in the class, because the constructor creates
// actions from this table alone.
struct TActionDef
{
    // A pointer to member rather than a QAction pointer: the table is static while the actions
    // belong to a module instance, so the field is resolved with this->* when a module exists.
    TField Field;
    // Read as Latin-1, while Caption and Hint are read as UTF-8. Keep the name plain ASCII and put
    // accented letters only into the texts.
    const char* Name;
    const char* Caption;
    const char* Hint;
    THandler Execute; // null: the action runs nothing yet
};

// In the order of the module's list.
const TActionDef ActionDefs[] = {
    {&M::A_BrwQxuLap, "A_BrwQxuLap", "Úseky QXU ...", "Úseky silniční sítě tvořící úsek QXU", &M::A_BrwQxuLapExecute},
    {&M::A_ImportIntenzit, "A_ImportIntenzit", "ze souboru dopravních intenzit ... ", "Importovat soubor intenzit z DBF",
     &M::A_ImportIntenzitExecute},
    {&M::A_ImportNehodyPol, "A_ImportNehodyPol", "ze souboru z policejního prezidia ...", "",
     &M::A_ImportNehodyPolExecute},
    {&M::A_ImportNehodyRzv, "A_ImportNehodyRzv", "ze souboru z oddělení dopravních darad ...", "",
     &M::A_ImportNehodyRzvExecute},
    {&M::A_BrwPopNeh, "A_BrwPopNeh", "Popis darad RZV ...", "Popis darad RZV", &M::A_BrwPopNehExecute},
    {&M::A_ExportSlope, "A_ExportSlope", "export sítě QXU s daty sklonu ...", "", &M::A_ExportSlopeExecute},
    {&M::A_MakeStnContourLine, "A_MakeStnContourLine", "Vytvoření průsečíků s vrstevnicemi",
     "Vytvoření popisu průsečíků úseků s vrstevnicemi", &M::A_MakeStnContourLineExecute},
    {&M::A_ImportZefu, "A_ImportZefu", "x Import pro ZEFU", "", &M::A_ImportZefuExecute},
    {&M::A_ExportMSTxt, "A_ExportMSTxt", "Textový výstup místa střetu ...", "", &M::A_ExportMSTxtExecute},
    {&M::A_ExportProt, "A_ExportProt", "export míst střetu a protokolů pro externí uživatele ...", "",
     &M::A_ExportProtExecute},
    {&M::A_SetDb, "A_SetDb", "Přístup k databázi darad ...", "", &M::A_SetDbExecute},
    {&M::A_SetProt, "A_SetProt", "Přístup k databázi protokolů ...", "", &M::A_SetProtExecute},
    {&M::A_ExportVIRud, "A_ExportVIRud", "export míst střetu do centrální databáze ...", "", &M::A_ExportVIRudExecute},
    {&M::A_ExportToArchive, "A_ExportToArchive", "export míst střetu do archivu ...", "",
     &M::A_ExportToArchiveExecute},
    {&M::A_ImportFromArchive, "A_ImportFromArchive", "Import míst střetu z archivu ...", "",
     &M::A_ImportFromArchiveExecute},
    {&M::A_BrwAnalUsek, "A_BrwAnalUsek", "Úseky ...", "Analýza dat nad úseky redukované sítě",
     &M::A_BrwAnalUsekExecute},
    {&M::A_BrwAnalUzel, "A_BrwAnalUzel", "Uzly ...", "Analýza dat nad uzly redukované sítě",
     &M::A_BrwAnalUzelExecute},
    {&M::A_BrwAnalNeh, "A_BrwAnalNeh", "Nehody policie ...", "Analýza dat nad nehodami", &M::A_BrwAnalNehExecute},
    {&M::A_MergeAccident, "A_MergeAccident", "Spojit nehody do aktivního souboru ...",
     "Sloučení dat darad fo aktivního souboru", &M::A_MergeAccidentExecute},
    {&M::A_BrwAnalNehOut, "A_BrwAnalNehOut", "Nehody mimo sledovanou síť ...",
     "Analýza dat nad nehodami mimo sledovanou síť", &M::A_BrwAnalNehOutExecute},
};
// Ties the table to the 20 command actions declared in the class. An action without a row would
// keep a null field, which Activate, UpdateActions and RefreshRights would then dereference.
static_assert(std::size(ActionDefs) == 20);

// ---- rights -----------------------------------------------------------------------

// Which variants a right belongs to.
enum class TWhen { Always, Slope, Rzv, NeitherRzvNorZefu };

// One row serves two steps: RegisterRightsCls announces Name, Caption and Code, and RefreshRights
// asks for the same Name. Sharing the row keeps the two from drifting apart.
struct TRightDef
{
    TField Field;
    const char* Name;
    const char* Caption;
    TSystemGroup Code;
    TWhen When;
};

constexpr TSystemGroup c1 = sgUsers;
constexpr TSystemGroup c2 = sgAdministrators;

// The rights in registration order; the analysis browsers and the slope
// export have none.
const TRightDef RightDefs[] = {
    {&M::A_BrwQxuLap, "Brw\\QxuLap", "Seznamy\\Redukované úseky", c1, TWhen::Always},
    {&M::A_BrwPopNeh, "Brw\\PopNeh", "Seznamy\\Popis darad RZV", c1, TWhen::Always},
    {&M::A_ImportIntenzit, "Tools\\Grf\\Import\\Intenzity", "Nástroje\\Aplikační soubory\\Import\\Intenzity", c2,
     TWhen::Always},
    {&M::A_ImportNehodyPol, "Tools\\Grf\\Import\\NehodyPol",
     "Nástroje\\Aplikační soubory\\Import\\Nehody z policejního prezidia", c2, TWhen::Always},
    {&M::A_ImportNehodyRzv, "Tools\\Grf\\Import\\NehodyRzv",
     "Nástroje\\Aplikační soubory\\Import\\Nehody z oddělení dopravních darad", c2, TWhen::Always},
    {&M::A_MakeStnContourLine, "Tools\\MakeStnContourLine",
     "Nástroje\\Vytvoření popisu průsečíků úseků s vrstevnicemi", c1, TWhen::Slope},
    {&M::A_ExportMSTxt, "Settings\\ParamRZV\\ExportMSTxt",
     "Nastavení\\Parametry programu\\Textový výstup místa střetu", c2, TWhen::Rzv},
    {&M::A_SetDb, "Settings\\ParamRZV\\SetDb", "Nastavení\\Parametry programu\\Přístup k databázi darad", c2,
     TWhen::Rzv},
    {&M::A_SetProt, "Settings\\ParamRZV\\SetProt", "Nastavení\\Parametry programu\\Přístup k databázi protokolů", c2,
     TWhen::Rzv},
    {&M::A_ExportVIRud, "Tools\\Grf\\ActiveFile\\Export\\ExportVIRud",
     "Nástroje\\Aplikační soubory\\Aktivní soubor\\Export\\Export míst střetu do centrální databáze", c1, TWhen::Rzv},
    {&M::A_ImportFromArchive, "Tools\\Grf\\ActiveFile\\Import\\ImportFromArchive",
     "Nástroje\\Aplikační soubory\\Aktivní soubor\\Import\\Import míst střetu z archivu", c1, TWhen::Rzv},
    {&M::A_ExportToArchive, "Tools\\Grf\\ActiveFile\\Export\\ExportToArchive",
     "Nástroje\\Aplikační soubory\\Aktivní soubor\\Export\\Export míst střetu do archivu", c1, TWhen::Rzv},
    {&M::A_ExportProt, "Tools\\Grf\\ActiveFile\\Export\\ExportProt",
     "Nástroje\\Aplikační soubory\\Aktivní soubor\\Export\\Export MS a protokolů pro externí uživatele", c2,
     TWhen::Rzv},
    {&M::A_MergeAccident, "Tools\\MergeAccident", "Nástroje\\Spojení darad", c2, TWhen::NeitherRzvNorZefu},
};

// Whether the rights of When belong to the variants set now.
bool Applies(TWhen When)
{
    switch (When) {
    case TWhen::Always:
        return true;
    case TWhen::Slope:
        return AppVariantSlopeExport();
    case TWhen::Rzv:
        return AppVariantRzv();
    case TWhen::NeitherRzvNorZefu:
        return !AppVariantRzv() && !AppVariantZefu();
    }
    // The four cases above all return, so this is reached only by a value outside the enumeration,
    // and such a right counts as not belonging.
    return false;
}

QString Caller(const char* Handler)
{
    // Caller("A_SetDb") gives "TKarbolinexActions.A_SetDb".
    return TKarbolinexActions::ClassName + QLatin1Char('.') + QString::fromLatin1(Handler);
}

// Runs a dialog or browser of another library by its class name.
bool RunPiece(const char* ClassName, const char* Handler, QVariantMap& Params)
{
    // Params goes on by reference. EditRzvParams relies on this: it reads the dialog's answer from
    // the same map it filled.
    return RunClassCreator(QString::fromLatin1(ClassName), Params, Caller(Handler));
}

// For pieces that take no parameters. Whatever the piece leaves in the map is dropped with it.
bool RunPiece(const char* ClassName, const char* Handler)
{
    QVariantMap params;
    return RunPiece(ClassName, Handler, params);
}

// The accident operations of the layer's application; null while another
// application is attached.
std::shared_ptr<IDaradGrfAppInterface> DaradApp()
{
    const ILayerGRFPtr layer = GrfLayer();
    // The cast gives null both for a missing application and for one of another type, so callers
    // have a single case to test. The result shares ownership, which keeps the application alive
    // for as long as the caller holds it.
    return layer ? std::dynamic_pointer_cast<IDaradGrfAppInterface>(layer->GetApp()) : nullptr;
}

// Runs one operation of the accident application.
void OnApp(void (IDaradGrfAppInterface::*Operation)())
{
    // Without the accident application the command ends silently; no message is shown from here.
    if (const auto app = DaradApp())
        ((*app).*Operation)();
}

// An export dialog over the active graphic file, opened with its database,
// table and password. Without an active file the layer's own question for
// it reports what is missing.
void ExportDialog(const char* ClassName, const char* Handler)
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    if (!layer->IsActiveFile()) {
        // The command ends after this call whatever it brings about, so the export dialog is not
        // opened in the same run.
        layer->ActiveFile(true);
        return;
    }
    using namespace karbolinex_params;
    QVariantMap params{{Database, layer->ActiveDatabaseName()},
                       {Table, layer->ActiveTableName()},
                       {Password, layer->ActivePassword()}};
    RunPiece(ClassName, Handler, params);
}

// The collision-place settings of the accident application; null without
// it.
tRzvParam* RzvParams(const std::shared_ptr<IDaradGrfAppInterface>& App)
{
    TCfgRec* cfg = App ? App->GetCfg() : nullptr;
    // The pointer leads into the application's own settings, not to a copy: writing through it
    // changes them at once. It holds no ownership, so the caller has to keep App alive while using
    // it.
    return cfg ? &cfg->RZVParam : nullptr;
}

// ---- menus --------------------------------------------------------------------------

// The kernel's items of the main menu reached by tag paths. A missing item
// is reported once, at the first tag of the path that is missing.
class TMenuPlaces
{
public:
    explicit TMenuPlaces(IMapMainMenu& Menu) : FMenu(Menu) {}

    IMapMenuItemPtr Item(const QStringList& Path)
    {
        // Path must hold at least one tag, since first() requires a list that is not empty.
        IMapMenuItemPtr item = FMenu.GetItem(Path.first());
        qsizetype depth = 1;
        // The counter is advanced after each lookup, even one that failed, so on leaving the loop
        // the first depth tags include the missing one. For ToolsMnu, GrfActiveFile, GrfImport
        // without a GrfActiveFile, the lookup of tag 1 gives null, depth becomes 2 and the warning
        // names "ToolsMnu\GrfActiveFile". If ToolsMnu itself is missing, the loop is not entered
        // and depth stays 1.
        for (; item && depth < Path.size(); ++depth)
            item = item->GetItem(Path.at(depth));
        if (!item) {
            const QString missing = Path.mid(0, depth).join(QLatin1Char('\\'));
            // The import and export menus share their first two tags, so a missing GrfActiveFile
            // gives the same text for both and is logged once.
            if (!FWarned.contains(missing)) {
                FWarned << missing;
                WriteLogLine(mtWrn, Caller("Activate") + QStringLiteral(": v hlavním menu chybí položka ") + missing);
            }
        }
        return item;
    }

private:
    // Held by reference, so the menu must outlive this object; Activate keeps it as a local for
    // one build of the menus.
    IMapMainMenu& FMenu;
    QSet<QString> FWarned;
};

void AddSeparator(const IMapMenuItemPtr& Parent)
{
    Parent->Add(mikSeparator, QString(), -1);
}

void PlaceAction(const IMapMenuItemPtr& Parent, const char* Tag, QAction* Action)
{
    Parent->Add(mikItem, QString::fromLatin1(Tag), -1)->SetAction(Action);
}

} // namespace

// ---- the module ----------------------------------------------------------------------------

TKarbolinexActions::TKarbolinexActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ClassName);
    for (const TActionDef& d : ActionDefs) {
        QAction* a = AddAction(QString::fromLatin1(d.Name), QString(), QString::fromUtf8(d.Caption),
                               QString::fromUtf8(d.Hint), -1, 0);
        // The member access d.Field binds tighter than ->*, so this assigns to the field that the
        // row names.
        this->*d.Field = a;
        if (d.Execute)
            connect(a, &QAction::triggered, this, [this, Execute = d.Execute] { (this->*Execute)(); });
    }
    // Commands that open a dialog or browser of another library by its class
    // name stay disabled, with the reason in their hint, while the program
    // has no such class.
    const std::pair<QAction* M::*, const char*> pieces[] = {
        {&M::A_ExportSlope, "TfrmExportSlope"},       {&M::A_MakeStnContourLine, "TMakeStnContourLineDlg"},
        {&M::A_ExportProt, "TfrmExportMS"},           {&M::A_ExportMSTxt, "TfrmTextOut"},
        {&M::A_SetDb, "TfrmPristupDb"},               {&M::A_SetProt, "TfrmProtDb"},
        {&M::A_BrwAnalUsek, "TfrmBrwAnalUsek"},       {&M::A_BrwAnalUzel, "TfrmBrwAnalUzel"},
        {&M::A_BrwAnalNeh, "TfrmBrwAnalNeh"},         {&M::A_BrwAnalNehOut, "TfrmBrwAnalUzelMimo"},
        {&M::A_MergeAccident, "TfrmMergeAcc"},
    };
    // The names in this list have to match those the handlers pass when they run the piece.
    // A_BrwAnalNehOut, for example, is checked against "TfrmBrwAnalUzelMimo", the name its handler
    // uses. A mismatch would test one class and run another.
    for (const auto& [field, className] : pieces)
        RequireClass(this->*field, QString::fromLatin1(className));
    // The application opens the link table's browser by its class name.
    RequireClass(A_BrwQxuLap, QStringLiteral("TQxuLapBrw"));
    // The RZV import's wizard, registered by the import's library.
    RequireClass(A_ImportNehodyRzv, QStringLiteral("TImportNehodyRZVDlg"));
}

TKarbolinexActions::~TKarbolinexActions() = default;

TKarbolinexActions* TKarbolinexActions::CreateBatch(QObject* Owner)
{
    // The constructor registers nothing: only the GUI registry's
    // RegisterActionModule does, and the batch run never calls it.
    return new TKarbolinexActions(Owner);
}

void TKarbolinexActions::Register()
{
    // One module however often the application is activated.
    RegisterActionModuleCreator<TKarbolinexActions>(ClassName, ClassName);
    KarbolinexActionsRegisterRightsCls = &TKarbolinexActions::RegisterRightsCls;
}

void TKarbolinexActions::Activate()
{
    // The captions follow the variants of this activation.
    const bool zefu = AppVariantZefu();
    // The variants are read once into locals, so the whole menu is built from one consistent set.
    const bool rzv = AppVariantRzv();
    const bool slope = AppVariantSlopeExport();
    // These two captions are the ones the zefu branch below replaces. They are first put back to
    // the table's texts, because an earlier activation may have run in that variant.
    for (const TActionDef& d : ActionDefs)
        if (d.Field == &M::A_BrwQxuLap || d.Field == &M::A_ImportNehodyPol) {
            (this->*d.Field)->setText(QString::fromUtf8(d.Caption));
            (this->*d.Field)->setToolTip(QString::fromUtf8(d.Hint));
            (this->*d.Field)->setStatusTip(QString::fromUtf8(d.Hint));
        }
    if (zefu) {
        A_BrwQxuLap->setText(QStringLiteral("Úseky redukované sítě ..."));
        A_BrwQxuLap->setToolTip(QStringLiteral("Úseky silniční sítě tvořící úsek redukované sítě"));
        A_BrwQxuLap->setStatusTip(A_BrwQxuLap->toolTip());
        A_ImportNehodyPol->setText(QStringLiteral("ze souborů policie ..."));
    }

    // The captions above are refreshed at every activation, the rest runs once. Without a main
    // menu FActivated stays false, so a later activation can still build the entries.
    IMapMainMenu* menu = MapMainMenu();
    // The entries are appended once: a second activation would double them.
    if (!menu || FActivated)
        return;
    // Set before the places are looked up: a menu item that is missing now is not tried again by a
    // later activation of this module.
    FActivated = true;
    TMenuPlaces places(*menu);
    const QString browsersTag = QStringLiteral("BrowsersMnu");
    const QString toolsTag = QStringLiteral("ToolsMnu");

    if (const IMapMenuItemPtr browsers = places.Item({browsersTag})) {
        AddSeparator(browsers);
        PlaceAction(browsers, "BrwQxuLap", A_BrwQxuLap);
        // The accidents item is found by its caption, not by a tag. If it is absent, the entry is
        // left out without the warning that places.Item would write.
        if (!zefu && !rzv)
            if (const IMapMenuItemPtr accidents = browsers->FindItemByCaption(QStringLiteral("Nehody"))) {
                AddSeparator(accidents);
                PlaceAction(accidents, "BrwPopNeh", A_BrwPopNeh);
            }
        // This submenu is made in every variant with the first two analysis browsers; the zefu
        // variant adds the two accident browsers below them.
        const IMapMenuItemPtr anal = browsers->Add(mikItem, QStringLiteral("BrwAnal"), -1);
        anal->SetCaption(QStringLiteral("Analýza dat"));
        PlaceAction(anal, "BrwAnalUzel", A_BrwAnalUzel);
        PlaceAction(anal, "BrwAnalUsek", A_BrwAnalUsek);
        if (zefu) {
            AddSeparator(anal);
            PlaceAction(anal, "BrwAnalNeh", A_BrwAnalNeh);
            PlaceAction(anal, "BrwAnalNehOut", A_BrwAnalNehOut);
        }
        // Called after the analysis submenu has been added, and only for zefu, so the statistics
        // actions stay null in the other variants.
        if (zefu)
            BuildStatMenu(browsers);
    }

    if (const IMapMenuItemPtr import = places.Item({toolsTag, QStringLiteral("GrfActiveFile"), QStringLiteral("GrfImport")})) {
        // The rzv variant is decided first: if rzv and zefu were both set, the archive import
        // would be the only entry added here.
        if (rzv) {
            PlaceAction(import, "ImportFromArchive", A_ImportFromArchive);
        } else {
            PlaceAction(import, "ImportIntenzity", A_ImportIntenzit);
            PlaceAction(import, "ImportNehodyPol", A_ImportNehodyPol);
            if (!zefu)
                PlaceAction(import, "ImportNehodyRZV", A_ImportNehodyRzv);
        }
    }

    // The variants are tested before the menu is looked up, so a program without these exports
    // logs no warning about a missing export menu. Both variants share one separator, added before
    // either one's entries.
    if (slope || rzv)
        if (const IMapMenuItemPtr exportMenu =
                places.Item({toolsTag, QStringLiteral("GrfActiveFile"), QStringLiteral("GrfExport")})) {
            AddSeparator(exportMenu);
            if (slope)
                PlaceAction(exportMenu, "ExportSlope", A_ExportSlope);
            if (rzv) {
                PlaceAction(exportMenu, "ExportVIRud", A_ExportVIRud);
                PlaceAction(exportMenu, "ExportToArchive", A_ExportToArchive);
                PlaceAction(exportMenu, "ExportProt", A_ExportProt);
            }
        }

    if (slope)
        if (const IMapMenuItemPtr tools = places.Item({toolsTag})) {
            AddSeparator(tools);
            PlaceAction(tools, "MakeStnContourLine", A_MakeStnContourLine);
        }

    if (rzv)
        if (const IMapMenuItemPtr settings = places.Item({QStringLiteral("SettingsMnu")})) {
            AddSeparator(settings);
            const IMapMenuItemPtr params = settings->Add(mikItem, QStringLiteral("ParamRZV"), -1);
            params->SetCaption(QStringLiteral("Parametry programu"));
            PlaceAction(params, "ExportMSTxt", A_ExportMSTxt);
            PlaceAction(params, "SetDb", A_SetDb);
            PlaceAction(params, "SetProt", A_SetProt);
        }

    // The same condition as TWhen::NeitherRzvNorZefu, so the command appears in the menu in
    // exactly those variants where its right is registered.
    if (!rzv && !zefu)
        if (const IMapMenuItemPtr tools = places.Item({toolsTag})) {
            AddSeparator(tools);
            PlaceAction(tools, "MergeAccident", A_MergeAccident);
        }
    // The ZEFU import has no place in the menus.
}

// ---- enabling ------------------------------------------------------------------------------

namespace {

// The conditions of the enabling rules, each asked at most once per update
// and only when a rule gets that far.
class TConditions
{
public:
    bool Idle()
    {
        // The optional tells "not asked yet" from an answer of false, so a negative answer is
        // remembered as well and not asked again for the next action.
        if (!FIdle)
            FIdle = !IsAppState(asProcess);
        return *FIdle;
    }
    bool FileOK()
    {
        // Layer() has to come first: it fetches FLayer, and the && keeps a null layer from being
        // dereferenced.
        if (!FFileOK)
            FFileOK = Layer() && FLayer->IsActiveFile();
        return *FFileOK;
    }
    bool ModesFree()
    {
        if (!FModesFree) {
            // Without a map or its mode manager no mode counts as running, and the commands are
            // free to start.
            const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
            // The identification only reads: the command ends it as it
            // starts (RunAfterIdentification).
            FModesFree = !omd || (omd->RunningModes() * TKarbolinexActions::BlockingModes - omIdent).IsEmpty();
            // Fetched only on a refusal. omd cannot be null here, because a null manager has
            // already given true.
            if (!*FModesFree)
                FModes = omd->RunningModesStr();
        }
        return *FModesFree;
    }
    // The running modes that keep the commands from starting.
    QString Modes() const { return FModes; }
    bool Local()
    {
        if (!FLocal)
            FLocal = AppServerInProcess();
        return *FLocal;
    }
    bool NotArchive()
    {
        // A missing layer gives false too, which would read as "the file is an archive". The rules
        // therefore list FileOK before NotArchive, so that a missing file is reported as such. The
        // comparison ignores letter case: "ARCHIV" is the archive as well.
        if (!FNotArchive)
            FNotArchive = Layer() && !AnsiSameText(FLayer->ActiveTableName(), QStringLiteral("Archiv"));
        return *FNotArchive;
    }

private:
    bool Layer()
    {
        // A separate flag is needed because FLayer may be null after asking; testing the pointer
        // alone would repeat the question for each condition.
        if (!FLayerAsked) {
            FLayer = GrfLayer();
            FLayerAsked = true;
        }
        return FLayer != nullptr;
    }
    bool FLayerAsked = false;
    ILayerGRFPtr FLayer;
    std::optional<bool> FIdle;
    std::optional<bool> FFileOK;
    std::optional<bool> FModesFree;
    QString FModes;
    std::optional<bool> FLocal;
    std::optional<bool> FNotArchive;
};

// Local and Remote are opposites taken from one remembered answer, so within one update they
// cannot both hold.
enum class TTest { Idle, Visible, FileOK, ModesFree, Local, Remote, NotArchive };

// What a person reads in the hint of a command whose test T failed.
QString RefusalReason(TTest T, const TConditions& C)
{
    switch (T) {
    case TTest::Idle: return TMapActionModule::BusyReason;
    case TTest::Visible: return QStringLiteral("Nemáte právo na tuto funkci!");
    case TTest::FileOK: return TMapActionModule::NoActiveFileReason;
    // The text is there because ModesFree has just failed on the same C, and that failure is what
    // fills it.
    case TTest::ModesFree: return TMapActionModule::ModesRunningReason(C.Modes());
    case TTest::Local: return QStringLiteral("Funkce je k dispozici jen s místním aplikačním serverem!");
    case TTest::Remote: return QStringLiteral("Funkce je k dispozici jen se vzdáleným aplikačním serverem!");
    case TTest::NotArchive: return QStringLiteral("Aktivní soubor je archiv!");
    }
    return {};
}

// Enables the action when every test holds, asked left to right up to the
// first that fails; the hint of a disabled one says which failed.
void Enable(QAction* Action, TConditions& C, std::initializer_list<TTest> Tests)
{
    // An empty list of tests would leave this true and enable the action.
    bool ok = true;
    for (const TTest t : Tests) {
        switch (t) {
        case TTest::Idle:
            ok = C.Idle();
            break;
        case TTest::Visible:
            // This is where the rights enter: RefreshRights hides an action whose right is
            // missing, and a hidden action is also disabled here.
            ok = Action->isVisible();
            break;
        case TTest::FileOK:
            ok = C.FileOK();
            break;
        case TTest::ModesFree:
            ok = C.ModesFree();
            break;
        case TTest::Local:
            ok = C.Local();
            break;
        case TTest::Remote:
            ok = !C.Local();
            break;
        case TTest::NotArchive:
            ok = C.NotArchive();
            break;
        }
        if (!ok) {
            TMapActionModule::SetReasonHint(*Action, RefusalReason(t, C));
            // Stands outside the switch and so leaves the loop, unlike the breaks of the cases.
            // The later tests are not asked, and the hint keeps the first reason.
            break;
        }
    }
    // An empty reason takes back the one that an earlier update may have left in the hint.
    if (ok)
        TMapActionModule::SetReasonHint(*Action, QString());
    Action->setEnabled(ok);
}

} // namespace

void TKarbolinexActions::UpdateActions()
{
    using T = TTest;
    // One object for the whole update: the actions share its answers, and the next update starts
    // with fresh ones.
    TConditions c;
    // The order decides which reason is shown when several tests fail. A busy program without an
    // active file reports that it is busy, because Idle is asked before FileOK.
    const std::initializer_list<TTest> data = {T::Idle, T::Visible, T::FileOK, T::ModesFree};
    // Needs no active file and is not held back by running modes, unlike the commands that use the
    // list above.
    Enable(A_BrwQxuLap, c, {T::Idle, T::Visible});
    if (AppVariantSlopeExport())
        Enable(A_MakeStnContourLine, c, data);
    if (AppVariantRzv()) {
        for (QAction* a : {A_ExportMSTxt, A_SetDb, A_SetProt, A_ExportProt})
            Enable(a, c, data);
        // The central export requires the application server in this process, the two archive
        // transfers a remote one, so they are not enabled together. The server is asked about
        // before the file, so the wrong kind of server is the reason shown even when no file is
        // active.
        Enable(A_ExportVIRud, c, {T::Idle, T::Visible, T::Local, T::FileOK, T::NotArchive, T::ModesFree});
        for (QAction* a : {A_ImportFromArchive, A_ExportToArchive})
            Enable(a, c, {T::Idle, T::Visible, T::Remote, T::FileOK, T::NotArchive, T::ModesFree});
    }
    if (AppVariantZefu()) {
        for (QAction* a : {A_BrwAnalUsek, A_BrwAnalUzel, A_BrwAnalNeh, A_BrwAnalNehOut})
            Enable(a, c, data);
    } else if (!AppVariantRzv()) {
        // Reached only when neither zefu nor rzv is set, in line with the menu entry and the right
        // of this command.
        Enable(A_MergeAccident, c, data);
    }
}

// ---- rights ----------------------------------------------------------------------------------

void TKarbolinexActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    // A right outside the active variants leaves its action visible, one inside them is decided by
    // the user. Without rzv, A_SetDb stays visible unasked; with rzv it needs
    // "Settings\ParamRZV\SetDb". A null Rights counts as having none, so the actions whose rights
    // apply are hidden.
    for (const TRightDef& r : RightDefs)
        (this->*r.Field)
            ->setVisible(!Applies(r.When) || (Rights && Rights->HasRight(QString::fromLatin1(r.Name))));
}

void TKarbolinexActions::RegisterRightsCls(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    // Goes by the same Applies as RefreshRights, so as long as the variants stay the same, a right
    // asked for there has been offered here.
    for (const TRightDef& r : RightDefs)
        if (Applies(r.When))
            Rights->RegisterRight(QString::fromLatin1(r.Name), QString::fromUtf8(r.Caption), r.Code);
}

// ---- handlers ----------------------------------------------------------------------------------

void TKarbolinexActions::A_BrwQxuLapExecute() { OnApp(&IDaradGrfAppInterface::BrowseQxuLap); }
void TKarbolinexActions::A_ImportIntenzitExecute() { OnApp(&IDaradGrfAppInterface::ImportIntenzity); }
void TKarbolinexActions::A_ImportNehodyPolExecute() { OnApp(&IDaradGrfAppInterface::ImportNehodyPol); }
void TKarbolinexActions::A_ImportNehodyRzvExecute() { OnApp(&IDaradGrfAppInterface::ImportNehodyRzv); }
void TKarbolinexActions::A_BrwPopNehExecute() { OnApp(&IDaradGrfAppInterface::BrowsePopisDarad); }
void TKarbolinexActions::A_ImportZefuExecute() { OnApp(&IDaradGrfAppInterface::ImportZefu); }

void TKarbolinexActions::A_ExportSlopeExecute()
{
    const ILayerGRFPtr layer = GrfLayer();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    // Looked for in the work database, the same one that A_MakeStnContourLineExecute hands to its
    // dialog. The export dialog itself is then opened over the active file.
    const QString table = QStringLiteral("StnContourLine");
    if (!ida->TableExists(ida->GetDefaultSession(), layer->WorkDatabaseName(), table)) {
        MessageWarningFmt(QStringLiteral("Soubor (%s) s daty sklonu nebyl nalezen.<br>Export nemůže být proveden."),
                          {table});
        return;
    }
    // The active file is checked only inside this call, so a missing slope table is reported
    // before a missing active file.
    ExportDialog("TfrmExportSlope", "A_ExportSlope");
}

void TKarbolinexActions::A_MakeStnContourLineExecute()
{
    const ILayerGRFPtr layer = GrfLayer();
    // The layer reports a missing work file itself.
    if (!layer || !layer->WorkFile(true))
        return;
    using namespace karbolinex_params;
    // The same three keys as in ExportDialog, but filled from the work file instead of the active
    // one.
    QVariantMap params{{Database, layer->WorkDatabaseName()},
                       {Table, layer->WorkTableName()},
                       {Password, layer->WorkPassword()}};
    RunPiece("TMakeStnContourLineDlg", "A_MakeStnContourLine", params);
}

void TKarbolinexActions::A_ExportProtExecute() { ExportDialog("TfrmExportMS", "A_ExportProt"); }

namespace {

// Runs a settings dialog over the values Fill takes from the collision-place
// settings. When the dialog confirms and Same finds its answer different,
// Store puts the answer into the settings and they go to every user; a
// cancelled dialog or an unchanged answer stores nothing.
void EditRzvParams(const char* Dialog, const char* Handler, const std::function<QVariantMap(const tRzvParam&)>& Fill,
                   const std::function<bool(const QVariantMap&, const tRzvParam&)>& Same,
                   const std::function<void(const QVariantMap&, tRzvParam&)>& Store)
{
    // Held until the end of the function, because p points into this application's settings.
    const auto app = DaradApp();
    tRzvParam* p = RzvParams(app);
    if (!p)
        return;
    // The dialog works on this map and not on the settings, so a cancelled dialog has nothing to
    // undo.
    QVariantMap params = Fill(*p);
    // Same is asked only after a confirmed dialog, as the || stops at the first true part.
    if (!RunPiece(Dialog, Handler, params) || Same(params, *p))
        return;
    Store(params, *p);
    // Gets the section name and no values, so Store must have changed the settings before this
    // call.
    app->SetCommonParam(TKarbolinexActions::CommonParamSection);
}

} // namespace

void TKarbolinexActions::A_ExportMSTxtExecute()
{
    using namespace karbolinex_params;
    // Inside the three functions a bare TxtOutput or TxtFileName is the key of the map, while
    // P.TxtOutput and P.TxtFileName are the stored settings.
    EditRzvParams(
        "TfrmTextOut", "A_ExportMSTxt",
        [](const tRzvParam& P) { return QVariantMap{{TxtOutput, P.TxtOutput}, {TxtFileName, P.TxtFileName}}; },
        // A file name that differs in letter case only names the same file.
        [](const QVariantMap& A, const tRzvParam& P) {
            // Both parts must match to count as unchanged. With the same flag, "Out.txt" against
            // "OUT.TXT" stores nothing; if the flag differs, the name is stored too, in its new
            // spelling.
            return A.value(TxtOutput).toBool() == P.TxtOutput &&
                   AnsiSameText(A.value(TxtFileName).toString(), P.TxtFileName);
        },
        [](const QVariantMap& A, tRzvParam& P) {
            P.TxtOutput = A.value(TxtOutput).toBool();
            P.TxtFileName = A.value(TxtFileName).toString();
        });
}

void TKarbolinexActions::A_SetDbExecute()
{
    using namespace karbolinex_params;
    EditRzvParams(
        "TfrmPristupDb", "A_SetDb",
        [](const tRzvParam& P) {
            // The list of connections is a type of the application, so it has to be wrapped with
            // fromValue; the name of the active one converts to QVariant by itself.
            return QVariantMap{{DbConnects, QVariant::fromValue(P.DbConnects)}, {ActiveCon, P.ActiveCon}};
        },
        [](const QVariantMap& A, const tRzvParam& P) {
            return SameConnections(A.value(DbConnects).value<TConnectionRecs>(), P.DbConnects,
                                   A.value(ActiveCon).toString(), P.ActiveCon);
        },
        [](const QVariantMap& A, tRzvParam& P) {
            // value<TConnectionRecs>() gives a default-constructed list when the key is missing or
            // holds another type. The dialog therefore has to leave both keys in the map, or a
            // confirmed answer would replace the stored connections with that default.
            P.DbConnects = A.value(DbConnects).value<TConnectionRecs>();
            P.ActiveCon = A.value(ActiveCon).toString();
        });
}

void TKarbolinexActions::A_SetProtExecute()
{
    using namespace karbolinex_params;
    EditRzvParams(
        "TfrmProtDb", "A_SetProt",
        [](const tRzvParam& P) { return QVariantMap{{ProtocolCon, QVariant::fromValue(P.ProtocolCon)}}; },
        [](const QVariantMap& A, const tRzvParam& P) {
            // The answer must come back as a TConnectionRec under the same key; any other type
            // reads as a default record and is compared as such.
            return SameConnection(A.value(ProtocolCon).value<TConnectionRec>(), P.ProtocolCon);
        },
        [](const QVariantMap& A, tRzvParam& P) { P.ProtocolCon = A.value(ProtocolCon).value<TConnectionRec>(); });
}

namespace {

// Runs the piece once a running identification has ended: these commands
// work over the active file's data, not over what was identified.
void RunAfterIdentification(const char* ClassName, const char* Handler)
{
    // The counterpart of ModesFree, which lets a command start while omIdent runs. If the
    // identification does not end, the command is given up; without a map or mode manager there is
    // nothing to end and the piece runs at once.
    if (const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr; omd && !EndIdentification(*omd))
        return;
    RunPiece(ClassName, Handler);
}

} // namespace

void TKarbolinexActions::A_BrwAnalUsekExecute() { RunAfterIdentification("TfrmBrwAnalUsek", "A_BrwAnalUsek"); }
void TKarbolinexActions::A_BrwAnalUzelExecute() { RunAfterIdentification("TfrmBrwAnalUzel", "A_BrwAnalUzel"); }
void TKarbolinexActions::A_BrwAnalNehExecute() { RunAfterIdentification("TfrmBrwAnalNeh", "A_BrwAnalNeh"); }
void TKarbolinexActions::A_BrwAnalNehOutExecute()
{
    RunAfterIdentification("TfrmBrwAnalUzelMimo", "A_BrwAnalNehOut");
}
void TKarbolinexActions::A_MergeAccidentExecute() { RunAfterIdentification("TfrmMergeAcc", "A_MergeAccident"); }
