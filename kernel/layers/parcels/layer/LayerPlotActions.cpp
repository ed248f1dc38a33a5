/*
 * Builds the parcel commands for the map's menus and toolbar and runs the three long ones: linking
 * parcel graphics to cadastre records, placing definition points and exporting the selected
 * parcels to a graphic file. The commands ask for the parcel layer when they run, so they cope
 * with a layer that is absent or replaced. The long runs write inside one TWriteTransaction and
 * end in CommitOrSay; an early return skips the commit and so keeps the old state. The toolbar
 * finds the module's actions by name and copies the enabled state of its save item from one of
 * them.
 */
#include "kernel/layers/parcels/layer/LayerPlotActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/AreaOps.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/ParFile.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/gui/BrIsknPar.h"
#include "kernel/layers/parcels/layer/SeleLoadPlot.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/layers/parcels/ParRegistry.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>

#include <cmath>
#include <utility>

namespace {

// Besides heading the parcel submenus, this becomes the text of A_ParFindPlot while that action
// stands alone in the find menu.
const QString ParCaption = QStringLiteral("Parcely");

// A run that failed: what failed, why, and what the rollback kept.
void SayFailed(const QString& Failed, const QString& Why, const QString& Kept)
{
    // The three texts fill the %s marks in order: what failed, the reason, what was kept. They
    // land inside HTML markup, so the message is shown as rich text.
    MessageErrorFmt(QStringLiteral("<B>%s</B><BR>Popis chyby: <I>%s</I><BR>%s"), {Failed, Why, Kept});
}

// Commits a run's one step; a commit that fails is rolled back and said
// with the store's reason, read before the rollback clears it.
bool CommitOrSay(TWriteTransaction& Transaction, const QString& Failed, const QString& Kept)
{
    QString why;
    if (Transaction.Commit(&why))
        return true;
    // The reason was filled in by Commit itself, so it is still at hand here although the rollback
    // has already happened.
    SayFailed(Failed, why, Kept);
    return false;
}

// A run over the parcel graphics that broke off (a damaged table under one
// of the layer's names) is rolled back; the user is told, not left guessing.
void SayReadFailed(const QString& Failed, const IGrfFile& Objects, const QString& Kept)
{
    // A failure inside the reading itself leaves no error on the file; the
    // reading wrote its cause to the log.
    SayFailed(Failed,
              Objects.GetLastError().Number != idaNone
                  ? Objects.GetLastErrorStr()
                  : QStringLiteral("čtení parcel se nezdařilo, příčinu uvádí protokol programu"),
              Kept);
}

// Each failed/kept pair serves both ways a run can break, a failed read and a failed commit, so
// the user gets the same promise about the old data in either case.
const QString LinkFailed = QStringLiteral("Propojení hranic parcel s informačními daty se nepodařilo zapsat.");
const QString LinkKept = QStringLiteral("Propojení parcel zůstalo takové, jaké bylo před spuštěním.");
const QString PointsFailed = QStringLiteral("Umístění definičních bodů parcel se nepodařilo zapsat.");
const QString PointsKept = QStringLiteral("Definiční body parcel zůstaly takové, jaké byly před spuštěním.");
// Must stay equal to the caption of A_ParFindPlot in the constructor's table: SetMenuPlot puts
// this text back after the action has carried the short ParCaption.
const QString FindPlotCaption = QStringLiteral("Hranice parcel ...");
const QString SavePlotCaption = QStringLiteral("Uložení vybraných parcel");

using parregistry::Ida;
using parregistry::ParLayer;

// Returns the application's name and hands its owner number back through Owner. Without a map or
// its service the name is empty and Owner is 0, so the caller gets defined values in both cases.
QString AppName(uint32_t& Owner)
{
    Owner = 0;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return QString();
    Owner = asc->GetAppOwner();
    return asc->GetAppName();
}

// Adds a child item for the action and skips a null one. Activate relies on this for actions
// looked up by name, where the lookup may find nothing.
void PlaceAction(const IMapMenuItemPtr& Item, QAction* Action)
{
    if (Action)
        Item->Add(mikItem)->SetAction(Action);
}

// The area objects of level 3, any specif.
const TGrfIdt AreaFrom = TGrfIdt::Make(3, 3, 0, 0);
// The third value is the largest a signed 32-bit integer holds, so with 0 in AreaFrom the pair
// spans the whole non-negative range. The reading callbacks still test Kind for 3 themselves.
const TGrfIdt AreaTo = TGrfIdt::Make(3, 3, 2147483647, 0);

// Reads one attribute of the object as a whole number. A missing, empty or non-numeric text gives
// 0, which ConnectObject treats as "not given": " 12 " gives 12, "12a" gives 0.
int32_t DataInt(const IGrfObject& O, const char* Name)
{
    bool ok = false;
    const int32_t v = O.GetAppData(QString::fromLatin1(Name)).trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The parcel key of the linking run: area, stem in 8, subdivision in 5,
// part in 3 digits and the numbering kind.
QString ParcelKey(int32_t K, int32_t S, int32_t P, int32_t D, int N)
{
    // The zero padding keeps neighbouring fields from running together: stem 1 with subdivision 23
    // must differ from stem 12 with subdivision 3. Area 600016, stem 123, subdivision 4, part 0
    // and kind 1 give 600016 00000123 00004 000 1, written without the spaces. The area needs no
    // padding because it comes first.
    return QString::number(K) + QStringLiteral("%1").arg(S, 8, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(P, 5, 10, QLatin1Char('0')) + QStringLiteral("%1").arg(D, 3, 10, QLatin1Char('0')) +
           QString::number(N);
}

} // namespace

// ---------------------------------------------------------------- TLayerPlotActions

TLayerPlotActions::TLayerPlotActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    const QString tools = QStringLiteral("Nástroje\\Parcely");
    const QString find = QStringLiteral("Vyhledat\\Parcely");
    struct TDef
    {
        // A pointer to the member that receives the created action, so one loop can both create an
        // action and store it in its own field.
        QAction* TLayerPlotActions::*Field;
        // The name is also the key by which the toolbar finds the action, so a change here has to
        // be repeated there.
        const char* Name;
        // Chooses the category the action is listed under: the find commands when true, the tools
        // when false.
        bool Find;
        const char* Caption;
        const char* Hint;
        int Image;
        // Kept as the action's data. The three JPV commands turn it back into a tJpvObject: 0 for
        // parcels, 1 for buildings, 2 for units. The other rows leave it at 0.
        int Tag;
    };
    static const TDef defs[] = {
        {&TLayerPlotActions::A_ParFindPlot, "A_ParFindPlot", true, "Hranice parcel ...",
         "Vyhledat hranice parcel ze seznamu", 460, 0},
        {&TLayerPlotActions::A_PlotBrw, "A_PlotBrw", false, "Seznam parcel...", "Seznam parcel", 459, 0},
        {&TLayerPlotActions::A_SubBrw, "A_SubBrw", false, "Seznam oprávněných subjektů...",
         "Seznam oprávněných subjektů", 455, 0},
        {&TLayerPlotActions::A_ParFindPoint, "A_ParFindPoint", true, "Definiční body ...", "", -1, 0},
        {&TLayerPlotActions::A_TelBrw, "A_TelBrw", false, "Seznam listů vlastnictví ..", "Seznam listů vlastnictví",
         456, 0},
        {&TLayerPlotActions::A_JpvBrw_Par, "A_JpvBrw_Par", false, "Listiny a právní vztahy parcel ...",
         "Seznam listin a právních vztahů parcel", 306, 0},
        {&TLayerPlotActions::A_ClearSelectPar, "A_ClearSelectPar", false, "Zrušit výběr parcel",
         "Zruší výběr parcel", 48, 0},
        {&TLayerPlotActions::A_JpvBrw_Bud, "A_JpvBrw_Bud", false, "Listiny a právní vztahy budov ...",
         "Seznam listin a právních vztahů budov", 466, 1},
        {&TLayerPlotActions::A_JpvBrw_Jed, "A_JpvBrw_Jed", false, "Listiny a právní vztahy jednotek ...",
         "Seznam listin a právních vztahů jednotek", 430, 2},
        {&TLayerPlotActions::A_JpvBrw, "A_JpvBrw", false, "Listiny a právní vztahy", "Seznam listin a právních vztahů",
         454, 0},
        {&TLayerPlotActions::A_ShowSelected, "A_ShowSelected", false, "Zobrazit vybrané parcely",
         "Zobrazí vybrané parcely", 15, 0},
        {&TLayerPlotActions::A_SaveSelePlotGrf, "A_SaveSelePlotGrf", false, "Do grafického souboru ...",
         "Uloží vybrané parcely do grafického souboru", 186, 0},
        {&TLayerPlotActions::A_SaveSelePlot, "A_SaveSelePlot", false, "Do selektivního souboru ...",
         "Uloží vybrané parcely do selektivního souboru", 162, 0},
        {&TLayerPlotActions::A_LoadSelePlot, "A_LoadSelePlot", false, "Nahrání uloženého výběru parcel ...", "", 153,
         0},
        {&TLayerPlotActions::A_ConnectInfoGr, "A_ConnectInfoGr", false,
         "Propojení hranic parcel s informačními daty ...",
         "K informačním datům se hledá a zaznamenává odkaz na grafický popis hranic parcel", 116, 0},
        {&TLayerPlotActions::A_FindingDefPoint, "A_FindingDefPoint", false, "Umístění definičního bodu parcely ...",
         "K ploše parcele se vyhledá umístění definičního bodu", 218, 0},
    };
    // Names are plain ASCII, while captions and hints hold Czech letters in UTF-8 and would come
    // out garbled through fromLatin1.
    for (const TDef& d : defs) {
        QAction* a = AddAction(QString::fromLatin1(d.Name), d.Find ? find : tools, QString::fromUtf8(d.Caption),
                               QString::fromUtf8(d.Hint), d.Image, 0);
        a->setData(d.Tag);
        this->*d.Field = a;
    }
    // Connects an action to a command on the parcel layer. The layer is looked up at the moment of
    // triggering, and the shared pointer holds it until Run returns; with no layer the trigger
    // does nothing. Run is copied into the connection, because this helper is gone once the
    // constructor ends.
    const auto onLayer = [this](QAction* a, auto&& Run) {
        connect(a, &QAction::triggered, this, [Run] {
            if (const ILayerParPtr par = ParLayer())
                Run(*par);
        });
    };
    // Tells the main menu which find command was used last, before the search itself starts. It is
    // captured by value below, since the connections outlive this local.
    const auto activeFind = [](QAction* a) {
        if (IMapMainMenu* menu = MapMainMenu())
            menu->SetActiveFind(a);
    };
    onLayer(A_ParFindPlot, [this, activeFind](ILayerPar& P) {
        activeFind(A_ParFindPlot);
        P.FindPlot();
    });
    onLayer(A_ParFindPoint, [this, activeFind](ILayerPar& P) {
        activeFind(A_ParFindPoint);
        P.FindDefPoint();
    });
    onLayer(A_PlotBrw, [](ILayerPar& P) { P.BrowserIsknPlot(QString(), QString()); });
    onLayer(A_SubBrw, [](ILayerPar& P) { P.BrowserIsknSub(); });
    onLayer(A_TelBrw, [](ILayerPar& P) { P.BrowserIsknTel(); });
    // One handler serves the three kinds of object; the action's own data tells which list to
    // open.
    for (QAction* jpv : {A_JpvBrw_Par, A_JpvBrw_Bud, A_JpvBrw_Jed})
        onLayer(jpv, [jpv](ILayerPar& P) { P.BrowserIsknJpv(tJpvObject(jpv->data().toInt())); });
    onLayer(A_ShowSelected,
            [](ILayerPar& P) { P.LocalizeSelePlots(pmProgress, QStringLiteral("Načítání vybraných parcel")); });
    // These commands are otherwise left enabled; without their tables they
    // would do nothing, so they say why they cannot run.
    RequirePiece(
        A_LoadSelePlot,
        [] {
            const ILayerParPtr par = ParLayer();
            return par && par->ExistIsknPar();
        },
        QStringLiteral("Chybí tabulka parcel katastru nemovitostí (PAR)"));
    for (QAction* jpv : {A_JpvBrw_Par, A_JpvBrw_Bud, A_JpvBrw_Jed})
        RequirePiece(
            jpv,
            [] {
                const ILayerParPtr par = ParLayer();
                return par && par->GetExistIsknJpv();
            },
            QStringLiteral("Chybí tabulka listin katastru nemovitostí (JPV)"));
    // These commands do their own checks of the layer and the selection, so they are connected
    // directly and not through onLayer.
    connect(A_ClearSelectPar, &QAction::triggered, this, [this] { ClearSelectPar(); });
    connect(A_SaveSelePlot, &QAction::triggered, this, [] { TfrmSeleLoadPlot::Save(); });
    connect(A_LoadSelePlot, &QAction::triggered, this, [] { TfrmSeleLoadPlot::Execute(); });
    connect(A_SaveSelePlotGrf, &QAction::triggered, this, [this] { SaveSelePlotGrf(); });
    connect(A_ConnectInfoGr, &QAction::triggered, this, [this] { ConnectInfoGr(); });
    connect(A_FindingDefPoint, &QAction::triggered, this, [this] { FindingDefPoint(); });
}

TLayerPlotActions::~TLayerPlotActions() = default;

// The rights this module registers, with their captions and default groups. In each row path and
// caption have the same number of parts between backslashes, as RegisterRights splits both into
// matching levels. RefreshRights asks for rights by these same paths, so a path must be changed in
// both places. The list is built on the first call and the reference stays valid afterwards.
const QList<TLayerPlotActions::TRightDef>& TLayerPlotActions::RightDefs()
{
    static const QList<TRightDef> defs{
        {"Tools\\Par\\Plot", "Nástroje\\Parcely\\Seznam parcel", sgUsers},
        {"Tools\\Par\\Sub", "Nástroje\\Parcely\\Seznam oprávněných subjektů", sgUsers},
        {"Tools\\Par\\Tel", "Nástroje\\Parcely\\Seznam listů vlastnictví", sgUsers},
        {"Tools\\Par\\Jpv", "Nástroje\\Parcely\\Seznam listin a právních vztahů", sgAdministrators},
        {"Tools\\Par\\FindLotsForSelectedObjects",
         "Nástroje\\Parcely\\Vyhledání parcel zasažených vybranými objekty", sgUsers},
        {"Tools\\Par\\Area", "Nástroje\\Parcely\\Dohledání gr.popisu parcel", sgUsers},
        {"Tools\\Par\\DefPoint", "Nástroje\\Parcely\\Umístění def.bodu parcely", sgUsers},
        {"Tools\\Par\\PrintPar", "Nástroje\\Parcely\\Tisk výpisu parcely", sgGuests},
        {"Tools\\Par\\AktIskn", "Nástroje\\Parcely\\Aktualizace propojení parcelních bodů na data ISKN", sgGuests},
        {"Tools\\Par\\Select", "Nástroje\\Parcely\\Provádět výběr parcel", sgGuests},
        {"Tools\\Par\\Info\\RC", "Nástroje\\Parcely\\Informace o parcele\\RČ ve výpisu parcely", sgAdministrators},
        {"Tools\\Par\\Info\\Doc", "Nástroje\\Parcely\\Informace o parcele\\zápisy ve výpisu parcely",
         sgAdministrators},
        {"Tools\\Par\\ActualJPV", "Nástroje\\Parcely\\Aktualizace seznamu listin", sgAdministrators},
        {"Localization\\Par\\Plot", "Vyhledat\\Parcely\\Hranice parcel", sgUsers},
        {"Localization\\Par\\Point", "Vyhledat\\Parcely\\Definiční body", sgUsers},
    };
    return defs;
}

// Puts the actions into the main menu. Tools gets a parcel submenu, and the find menu gets either
// a submenu with two commands or one direct command, depending on the layer's setting. SetMenuPlot
// later switches between these two forms when the setting changes.
void TLayerPlotActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"))) {
        // The submenu may already be there; then it is extended and its caption is left as it is.
        IMapMenuItemPtr par = tools->GetItem(QStringLiteral("Par"));
        if (!par) {
            par = tools->Add(mikItem, QStringLiteral("Par"));
            par->SetCaption(ParCaption);
        }
        PlaceAction(par, A_PlotBrw);
        PlaceAction(par, A_SubBrw);
        PlaceAction(par, A_TelBrw);
        // This item carries an action and children at once: A_JpvBrw gives it the text and the
        // enabled state, the three children below open the lists.
        const IMapMenuItemPtr jpv = par->Add(mikItem, QStringLiteral("JPV"));
        jpv->SetCaption(A_JpvBrw->text());
        jpv->SetAction(A_JpvBrw);
        PlaceAction(jpv, A_JpvBrw_Par);
        PlaceAction(jpv, A_JpvBrw_Bud);
        PlaceAction(jpv, A_JpvBrw_Jed);
        par->Add(mikSeparator);
        PlaceAction(par, TMapToolBar::AppAction(QStringLiteral("A_Lots")));
        PlaceAction(par, TMapToolBar::AppAction(QStringLiteral("A_ListLots")));
        par->Add(mikSeparator);
        PlaceAction(par, A_LoadSelePlot);
        // The item depends on the toolbar's action: without A_SavePlot neither of the two save
        // commands is placed in this menu.
        if (QAction* savePlot = TMapToolBar::AppAction(QStringLiteral("A_SavePlot"))) {
            const IMapMenuItemPtr save = par->Add(mikItem, QStringLiteral("SavePlot"));
            save->SetCaption(SavePlotCaption);
            save->SetAction(savePlot);
            PlaceAction(save, A_SaveSelePlot);
            PlaceAction(save, A_SaveSelePlotGrf);
        }
        par->Add(mikSeparator);
        for (QAction* a : {A_ShowSelected, A_ClearSelectPar, A_ConnectInfoGr, A_FindingDefPoint})
            PlaceAction(par, a);
    }
    if (const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu"))) {
        const ILayerParPtr layer = ParLayer();
        const auto cfg = layer ? layer->GetCfg() : nullptr;
        const IMapMenuItemPtr par = find->Add(mikItem, QStringLiteral("PAR"), 10);
        // A missing layer or configuration counts as the setting being off, which gives the single
        // direct command.
        if (cfg && cfg->GetShowLstBrw()) {
            par->SetCaption(ParCaption);
            PlaceAction(par, A_ParFindPoint);
            PlaceAction(par, A_ParFindPlot);
        } else {
            // A direct command stands in the find menu without a parent to name the subject, so it
            // takes the general caption in place of its own.
            A_ParFindPlot->setText(ParCaption);
            par->SetAction(A_ParFindPlot);
        }
    }
}

// Brings the find menu in line with the current setting. Whether the item has children shows which
// form it has now, so the menu is rebuilt just when form and setting disagree, and repeated calls
// cost nothing.
void TLayerPlotActions::SetMenuPlot()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr find = menu ? menu->GetItem(QStringLiteral("LocalizationMnu")) : nullptr;
    const IMapMenuItemPtr par = find ? find->GetItem(QStringLiteral("PAR")) : nullptr;
    if (!par)
        return;
    const ILayerParPtr layer = ParLayer();
    const auto cfg = layer ? layer->GetCfg() : nullptr;
    const bool list = cfg && cfg->GetShowLstBrw();
    if (list && par->ItemCount() == 0) {
        // The item stops being a command before it gets children, and the action gets its own
        // caption back because it now sits below a heading.
        par->SetAction(nullptr);
        par->SetCaption(ParCaption);
        A_ParFindPlot->setText(FindPlotCaption);
        PlaceAction(par, A_ParFindPoint);
        PlaceAction(par, A_ParFindPlot);
        menu->Build();
    } else if (!list && par->ItemCount() > 0) {
        // The way back: the children go first, then the item itself takes over the find command
        // under the general caption.
        par->Clear();
        A_ParFindPlot->setText(ParCaption);
        par->SetAction(A_ParFindPlot);
        menu->Build();
    }
}

// Sets the enabled state of the commands from the tables the layer has and from whether a long
// process is running. It relies on RefreshRights having set the visibility, since a hidden action
// is also disabled here.
void TLayerPlotActions::UpdateActions()
{
    const ILayerParPtr layer = ParLayer();
    const bool busy = IsAppState(asProcess);
    const auto set = [busy](QAction* a, bool Condition) { a->setEnabled(a->isVisible() && !busy && Condition); };
    const bool par = layer && layer->ExistIsknPar();
    for (QAction* a : {A_PlotBrw, A_ParFindPlot, A_ConnectInfoGr, A_FindingDefPoint})
        set(a, par);
    set(A_SubBrw, layer && layer->ExistIsknSub());
    set(A_TelBrw, layer && layer->ExistIsknTel());
    set(A_JpvBrw, layer && layer->GetExistIsknJpv());
    const auto cfg = layer ? layer->GetCfg() : nullptr;
    // With the setting off, A_ParFindPoint has no place in the find menu, so its state is left
    // alone. When it is on, either of the two point sources is enough.
    if (cfg && cfg->GetShowLstBrw())
        set(A_ParFindPoint, layer->ExistsLstFile() || layer->GetExistsPileFile());
    // RefreshRights shows or hides the selection commands together by one right, so the visibility
    // of this one stands for the four set below.
    if (A_ClearSelectPar->isVisible()) {
        const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
        const double time = sele ? double(sele->LastUpdated()) : 0;
        // The selection is counted again just when its update time differs from the one
        // remembered; otherwise the earlier answer in FEnabled is reused. This keeps frequent
        // updates from asking for the count each time. No selection gives time 0 and, once
        // evaluated, a disabled state.
        if (!(time == FLastUpdate)) {
            FEnabled = sele && sele->Count() > 0;
            FLastUpdate = time;
        }
        for (QAction* a : {A_ClearSelectPar, A_ShowSelected, A_SaveSelePlot, A_SaveSelePlotGrf})
            a->setEnabled(!busy && FEnabled);
    }
}

void TLayerPlotActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (!Rights)
        return;
    // Splits both texts at the backslash: the path Tools\Par\Plot becomes the three levels Tools,
    // Par and Plot, with three caption levels beside them.
    for (const TRightDef& r : RightDefs())
        Rights->RegisterRight(QString::fromUtf8(r.Path).split(u'\\'), r.DefaultGroup,
                              QString::fromUtf8(r.Caption).split(u'\\'));
}

// Shows or hides the commands by the user's rights. Without a rights manager they are all hidden,
// because the helper then answers no to each question.
void TLayerPlotActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const auto has = [&Rights](const char* Right) { return Rights && Rights->HasRight(QString::fromUtf8(Right)); };
    A_PlotBrw->setVisible(has("Tools\\Par\\Plot"));
    A_SubBrw->setVisible(has("Tools\\Par\\Sub"));
    A_TelBrw->setVisible(has("Tools\\Par\\Tel"));
    A_JpvBrw->setVisible(has("Tools\\Par\\Jpv"));
    const bool select = has("Tools\\Par\\Select");
    for (QAction* a : {A_ClearSelectPar, A_ShowSelected, A_LoadSelePlot, A_SaveSelePlot, A_SaveSelePlotGrf})
        a->setVisible(select);
    const ILayerParPtr layer = ParLayer();
    // The right alone is not enough here: the layer must also have its list of definition points,
    // as the command would have nothing to search.
    A_ParFindPoint->setVisible(layer && layer->GetParLstFile() && has("Localization\\Par\\Point"));
    A_ParFindPlot->setVisible(has("Localization\\Par\\Plot"));
    A_ConnectInfoGr->setVisible(has("Tools\\Par\\Area"));
    A_FindingDefPoint->setVisible(has("Tools\\Par\\DefPoint"));
}

// Takes the selection off the map and then empties it. The erasing comes first, while the
// selection still holds the parcels whose marks have to disappear; the controls are refreshed
// last, so they meet the empty selection.
void TLayerPlotActions::ClearSelectPar()
{
    const ILayerParPtr layer = ParLayer();
    if (!layer)
        return;
    {
        TScreenCursorScope wait(crHourGlass);
        layer->DrawSelePlots(dmErase);
    }
    if (const ISelectPlotFilePtr sele = layer->SelectPlotFile())
        sele->Clear();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

// ---------------------------------------------------------------- linking the parcel graphics

void TLayerPlotActions::ConnectObject(IGrfObject& O, IidaTable& T, std::set<QString>& Made)
{
    // Links one graphic object to its parcel record by writing the object's number to ID_ENT. It
    // first looks the record up by the ISKN identifier stored on the object; failing that, it
    // searches by the parcel number on the object under both kinds of numbering. A record that
    // already has a link keeps it, so the first object read wins.
    bool found = false;
    int32_t K = 0, S = 0, P = 0, D = 0;
    // One buffer of the table's record size, reused for each record read below and for writing the
    // changed record back.
    std::vector<char> rec(size_t(T.GetRecordSize()), 0);
    const QString isknId = O.GetAppData(QStringLiteral("ID_ISKN")).trimmed();
    if (!isknId.isEmpty()) {
        // Each of the two searches sets the index it needs, because the previous object may have
        // left the other one active.
        T.SetActiveIndex(QStringLiteral("ID"));
        if (T.RecordFindF({isknId}, rec.data(), false)) {
            K = T.GetTrueValue(rec.data(), QStringLiteral("KATUZE_KOD")).toInt();
            S = T.GetTrueValue(rec.data(), QStringLiteral("KMENOVE_CISLO_PAR")).toInt();
            P = T.GetTrueValue(rec.data(), QStringLiteral("PODDELENI_CISLA_PAR")).toInt();
            D = T.GetTrueValue(rec.data(), QStringLiteral("DIL_PARCELY")).toInt();
            // A record without an area or a stem number is not accepted as a match; the search
            // then goes on with the numbers stored on the object.
            found = K > 0 && S != 0;
        }
    }
    int N = dcPozemkova;
    if (!found) {
        T.SetActiveIndex(QStringLiteral("PAR_PK"));
        // Overwrites whatever the identifier search may have left in these variables, so values
        // from a rejected record do not get into the second search.
        K = DataInt(O, "CadNumber");
        S = DataInt(O, "Tribe");
        P = DataInt(O, "Sap");
        D = DataInt(O, "Part");
        N = DataInt(O, "KindNumber");
        if (N == 0)
            N = dcPozemkova;
    }
    // Counts objects looked at, including those without a parcel number that are left on the next
    // line. The total shown to the user can therefore be larger than the number of links written.
    ++FRed;
    if (S == 0 && P == 0 && D == 0)
        return;
    const int32_t number = O.GetIdt().Number;
    // A record found by its identifier is linked as it is.
    if (found) {
        // ConnectInfoGr set this column to 0 at the start, so a non-zero value means an earlier
        // object of the same run took the record.
        if (T.GetTrueValue(rec.data(), QStringLiteral("ID_ENT")).toInt() == 0) {
            T.SetValue(rec.data(), QStringLiteral("ID_ENT"), number);
            if (T.RecordModify(rec.data(), false))
                ++FRep;
        }
        return;
    }
    bool tried1 = false, tried2 = false;
    // Tries the object's own numbering kind first and then the other one. Kind dcStavebni goes on
    // to dcPozemkova and the reverse; a kind that is neither goes through both afterwards. The two
    // flags end the loop after three passes at the latest.
    for (;;) {
        tried1 = tried1 || N == dcStavebni;
        tried2 = tried2 || N == dcPozemkova;
        const QString key = ParcelKey(K, S, P, D, N);
        // Made remembers keys whose range held a linked record or gave a match, so further objects
        // with the same number skip the table search. A key whose range gave neither is not
        // remembered and is searched again.
        if (Made.find(key) == Made.end()) {
            bool ranged = false;
            // The range is as narrow as the known numbers allow. With a part it is the exact key;
            // with a subdivision it covers parts 0 to 255 of it; with the stem alone it covers
            // subdivisions 0 to 65535. The last two reach beyond the wanted parcel, so the records
            // are compared exactly below.
            if (D != 0)
                ranged = T.RangeApplyF({K, S, P, D, N}, {K, S, P, D, N});
            else if (P != 0)
                ranged = T.RangeApplyF({K, S, P, 0}, {K, S, P, 255});
            else
                ranged = T.RangeApplyF({K, S, 0, 0}, {K, S, 65535, 0});
            if (ranged) {
                // Narrows the range further to records of type PKN. The filter is set after the
                // range and taken off again before it, and neither may remain for the next pass or
                // object.
                T.FilterApply(QStringLiteral("PKN"), QStringLiteral("PAR_TYPE='PKN'"));
                for (bool more = T.First(); more; more = T.Next()) {
                    if (!T.RecordRead(rec.data(), false))
                        break;
                    // A linked record is passed over and not overwritten, but the search goes on:
                    // with stem 120 alone, 120/1 may be linked while 120 itself is still free.
                    if (T.GetTrueValue(rec.data(), QStringLiteral("ID_ENT")).toInt() != 0) {
                        Made.insert(key);
                        continue;
                    }
                    const int kind = T.GetTrueValue(rec.data(), QStringLiteral("DRUH_CISLOVANI_PAR")).toInt();
                    // Keeps the wider ranges honest: a search for stem 120 with no subdivision
                    // also meets 120/1 and must not link it. The kind has to be the one being
                    // tried in this pass.
                    if (T.GetTrueValue(rec.data(), QStringLiteral("PODDELENI_CISLA_PAR")).toInt() == P &&
                        T.GetTrueValue(rec.data(), QStringLiteral("DIL_PARCELY")).toInt() == D &&
                        (kind == dcStavebni || kind == dcPozemkova) && kind == N) {
                        Made.insert(key);
                        T.SetValue(rec.data(), QStringLiteral("ID_ENT"), number);
                        if (T.RecordModify(rec.data(), false))
                            ++FRep;
                        found = true;
                        // One object links one record. Leaving at once also avoids stepping on
                        // through the range after the record under the cursor was changed.
                        break;
                    }
                }
                // Reached after a match, after a failed read and at the end of the range alike,
                // which is why the loop above uses break and not return.
                T.FilterRemove(QStringLiteral("PKN"));
                T.RangeClear();
            }
        }
        if (found || (tried1 && tried2))
            return;
        // If dcPozemkova has been tried, dcStavebni is what remains; otherwise dcPozemkova comes
        // next.
        N = tried2 ? dcStavebni : dcPozemkova;
    }
}

// Renews the links between parcel graphics and cadastre records. It clears the old links, reads
// the area objects one by one through ConnectObject and commits the result as a whole. True means
// the new links are stored; a refusal, an interruption or an error gives false.
bool TLayerPlotActions::ConnectInfoGr()
{
    const ILayerParPtr layer = ParLayer();
    const IidaManagerPtr ida = Ida();
    if (!layer || !ida)
        return false;
    // Asked before anything is opened for writing, so a refusal leaves no trace.
    if (!MessageQuestion(QStringLiteral(
            "Proběhne dohledání a propojení grafického popisu parcely s její informací.<br>Operace může být časově "
            "náročná a doporučujeme ji nepřerušovat.<br>Přejete si operaci zahájit ?")))
        return false;
    const IGrfFilePtr objects = layer->GetParObjFile();
    const QString database = IsknDatabaseName();
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    if (!db || !objects)
        return false;
    // The server reads the pile's time from the store itself, which it
    // cannot while this run writes: it is asked first.
    TDateTime pileTime = 0;
    if (layer->GetExistsPileFile())
        if (const IAscPtr asc = Map->GetAsc())
            pileTime = asc->GetTableTime(database, QStringLiteral("Plot_Pile"));
    // The reset and every link are one step: a run that does not complete
    // leaves the links as they were.
    TWriteTransaction transaction(db);
    {
        TScreenCursorScope wait(crSQLWait);
        // Clearing the links first gives ID_ENT its meaning for this run: 0 is a record still
        // free, anything else was linked by this run. Without it ConnectObject would take old
        // links for new ones and skip them.
        db->ExecQuery(QString(),
                      QStringLiteral("UPDATE %1 SET id_ent=0").arg(SqlQuotedIdent(BlockTypeToStr(btPAR))), 60000);
    }
    // The result of the query shows up in the database's last error. Returning here leaves the
    // transaction uncommitted.
    if (db->GetLastError().Number != idaNone) {
        MessageErrorFmt(QStringLiteral("Chyba při nulování položky tabulky (%s)<BR>%s"),
                        {db->GetLastErrorText(), LinkKept});
        return false;
    }
    TIdaError error;
    const IIsknParFilePtr par =
        TIsknParFile::Open(database, error, nullptr, BlockTypeToStr(btPAR), {ooCanRestructure, ooTestType});
    // ConnectObject needs ranges, filters and record buffers, which belong to the table interface,
    // so the parcel file's data source has to be such a table.
    const auto table = par ? std::dynamic_pointer_cast<IidaTable>(par->GetDataSource()) : nullptr;
    if (!table) {
        MessageOpenError(QStringLiteral("soubor parcel"), database, BlockTypeToStr(btPAR), error);
        return false;
    }
    // Declared after the transaction, so on an early return the table is closed before the
    // transaction object is destroyed.
    const auto close = qScopeGuard([&par] { par->Close(); });
    // Both counters belong to one run and have to start from zero, as the module lives on between
    // runs.
    FRed = 0;
    FRep = 0;
    std::set<QString> made;
    table->SetActiveIndex(QStringLiteral("PAR_PK"));
    bool interrupted = false;
    const TReadResult result = objects->ReadObjects(
        pmProgress, QStringLiteral("Hledání grafického popisu parcel"), AreaFrom, AreaTo, QString(),
        [&](const IGrfObjectPtr& O) {
            // The callback has no way to stop the reading, so after an interruption it lets the
            // remaining objects pass without touching the table.
            if (interrupted || !O || O->GetIdt().Kind != 3)
                return;
            ConnectObject(*O, *table, made);
            if (ProgressInterrupted())
                interrupted = true;
        });
    // Broken off by the user: taken back without a word, as asked.
    if (interrupted || result == lrAbort)
        return false;
    if (result != lrOK) {
        SayReadFailed(LinkFailed, *objects, LinkKept);
        return false;
    }
    // A time the server cannot tell (it says so itself) is not stored.
    if (pileTime > 0)
        WriteGrfInfo(*table, pileTime);
    if (!CommitOrSay(transaction, LinkFailed, LinkKept))
        return false;
    MessageInfoFmt(QStringLiteral("Nalezen grafický popis parcel: %d<br>Zapsán odkaz na grafický popis parcel: %d"),
                   {int(FRed), int(FRep)});
    return true;
}

// ---------------------------------------------------------------- definition points

void TLayerPlotActions::DefPointOf(IGrfObject& O, IPARFile& List, IIsknParFile& Par)
{
    // Works out the definition point of one parcel and adds it to the list. A parcel without a
    // number, an ISKN identifier or a point is reported and skipped, and the run goes on with the
    // next one. FindingDefPoint has made sure of the layer before the reading starts.
    const ILayerParPtr layer = ParLayer();
    tPlotID id;
    layer->GetPlotId(O, id);
    if (id.CadNumber == 0 && id.PlotNumber.Tribe == 0 && id.PlotNumber.Sap == 0 && id.PlotNumber.Part == 0) {
        ProgressWarning(QStringLiteral("V objektu parcely nenalezeno číslo: ") + GrfIdtToStr(O.GetIdt()));
        return;
    }
    // The object's own kind of numbering is not consulted; land numbering is tried first and
    // building numbering after it, so if both exist the land parcel wins.
    QString isknId = Par.GetISKNPlotID(id, dcPozemkova);
    if (isknId.isEmpty())
        isknId = Par.GetISKNPlotID(id, dcStavebni);
    const QString number = PlotNumberToStr(id.PlotNumber);
    if (isknId.isEmpty()) {
        ProgressWarning(QStringLiteral("K parcele nenalezeno ID ISKN: (%1) %2").arg(id.CadNumber).arg(number));
        return;
    }
    TMapCoordF point;
    if (const auto* area = dynamic_cast<IObjArea*>(&O))
        FindAreaInnerPoint(area->GetElements(), 50, point);
    // A point within 0.0001 of the origin on both axes counts as not found. One coordinate near
    // zero is still accepted, as the test needs both.
    if (std::fabs(point.X) < 0.0001 && std::fabs(point.Y) < 0.0001) {
        ProgressWarning(QStringLiteral("K parcele nanalezeno umístění: (%1) %2").arg(id.CadNumber).arg(number));
        return;
    }
    tPlotRec rec;
    rec.PlotID = id;
    rec.ISKN_ID = isknId;
    // Coordinates are stored as whole thousandths, rounded to the nearest: 1234.5678 becomes
    // 1234568. A 32-bit integer holds values up to about 2147483 units this way.
    rec.Point.Y = int32_t(std::lround(point.Y * 1000));
    rec.Point.X = int32_t(std::lround(point.X * 1000));
    rec.Rotation = 0;
    if (!List.RecordWrite(rec))
        ProgressError(QStringLiteral("Chyba uložení umístění: (%1) %2").arg(id.CadNumber).arg(number));
}

// Computes the list of definition points anew. The old list is emptied, its browse copy is dropped
// and DefPointOf fills in a point for each area object, all within one transaction. The parcel
// file is opened to look up identifiers, the list to be written.
bool TLayerPlotActions::FindingDefPoint()
{
    const ILayerParPtr layer = ParLayer();
    const IidaManagerPtr ida = Ida();
    if (!layer || !ida)
        return false;
    if (!MessageQuestion(QStringLiteral("Výpočet umístění definičního bodu parcely.<br>Operace může být časově "
                                        "náročná a doporučujeme ji nepřerušovat.<br>Přejete si operaci zahájit ?")))
        return false;
    const QString database = IsknDatabaseName();
    const IGrfFilePtr objects = layer->GetParObjFile();
    if (!objects)
        return false;
    TIdaError error;
    const IIsknParFilePtr par =
        TIsknParFile::Open(database, error, nullptr, BlockTypeToStr(btPAR), {ooCanRestructure, ooTestType});
    if (!par) {
        MessageOpenError(QStringLiteral("soubor parcel"), database, BlockTypeToStr(btPAR), error);
        return false;
    }
    const auto closePar = qScopeGuard([&par] { par->Close(); });
    // The layer's own handle has to go first, because the list is opened with exclusive access
    // just below.
    if (const IPARFilePtr own = layer->GetParLstFile())
        own->Close();
    const IPARFilePtr list = TParFile::Open(
        database, PlotLstTableName, error,
        {ooExclusive, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices});
    if (!list) {
        MessageOpenError(QStringLiteral("soubor definičních bodů"), database, PlotLstTableName, error);
        return false;
    }
    const auto closeList = qScopeGuard([&list] { list->Close(); });
    const IidaSessionPtr session = ida->SessionOpen(ida->GetDefaultSession());
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    // Emptying, the browse copy and the new points are one step: a run that
    // does not complete leaves the old list and its browse copy.
    TWriteTransaction transaction(db);
    {
        TScreenCursorScope wait(crHourGlass);
        if (!list->Clear()) {
            MessageError(QStringLiteral("Chyba vyprazdňování tabulky definičních bodů."));
            return false;
        }
    }
    const QString browse = QStringLiteral("_Plot_Brw");
    // The layer gives up its browse table before it is deleted, so that it does not go on using a
    // table that has disappeared.
    layer->ReleaseBrowseTable();
    if (db && db->TableExists(browse))
        db->TableDelete(browse);
    bool interrupted = false;
    const TReadResult result = objects->ReadObjects(pmProgress, QStringLiteral("Umístění definičního bodu parcel"),
                                                    AreaFrom, AreaTo, QString(), [&](const IGrfObjectPtr& O) {
                                                        if (interrupted || !O || O->GetIdt().Kind != 3)
                                                            return;
                                                        DefPointOf(*O, *list, *par);
                                                        if (ProgressInterrupted())
                                                            interrupted = true;
                                                    });
    // Broken off by the user: taken back without a word, as asked.
    if (interrupted || result == lrAbort)
        return false;
    if (result != lrOK) {
        SayReadFailed(PointsFailed, *objects, PointsKept);
        return false;
    }
    return CommitOrSay(transaction, PointsFailed, PointsKept);
}

// ---------------------------------------------------------------- export of the selected parcels

bool TLayerPlotActions::SaveSelePlotGrf()
{
    // Writes the selected parcels to a graphic file, local or in a database, which the user names.
    // An existing table of that name is replaced. The palette and the level list go in first, then
    // the parcels, and the commit comes after the file is closed.
    const ILayerParPtr layer = ParLayer();
    const IidaManagerPtr ida = Ida();
    const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
    if (!layer || !ida || !sele)
        return false;
    TidaConnectionType kind = ctLocalServer;
    QString name;
    if (!TfrmSeleSave::Execute(kind, name))
        return false;
    QString session, database, table;
    // For a local target the folder is the database and the file name the table: /data/vyber.grf
    // gives /data and vyber. With several dots just the last suffix goes, so a.b.grf gives a.b.
    // Otherwise the name is split as a full table name and the default session is used.
    if (kind == ctLocalServer) {
        const QFileInfo file(name);
        session = QStringLiteral("local");
        database = file.absolutePath();
        table = file.completeBaseName();
    } else {
        const TIdaFullName full = StrToIdaFullName(name);
        session = ida->GetDefaultSession();
        database = full.DatabaseName;
        table = full.TableName;
    }
    const IidaSessionPtr sess = ida->SessionOpen(session);
    const IidaDatabasePtr db = sess ? sess->DatabaseOpen(database) : nullptr;
    if (!db) {
        // The session, not the manager, knows why its database did not
        // open (a full disk, a folder without rights).
        MessageOpenTableError(database, table, sess ? sess->GetLastError() : ida->GetLastError());
        return false;
    }
    // The old table goes only together with a new one that opened.
    TWriteTransaction transaction(db);
    // Remembered before the deletion, because the message after a failed commit depends on it: the
    // old file stayed as it was, or nothing was left behind.
    const bool existed = db->TableExists(table);
    if (existed)
        db->TableDelete(table);
    uint32_t owner = 0;
    // Fetched in a statement of its own: AppName fills owner, and within one argument list the
    // order of evaluation would not be certain.
    const QString app = AppName(owner);
    TIdaError error;
    IGrfFilePtr out;
    // The flag makes one opening fail as if the output were not available. The exchange resets it
    // at the same time, so the following run opens its file normally.
    if (std::exchange(FailNextOpen, false))
        error = TIdaError(idaError, 0, QStringLiteral("Výstupní soubor nelze otevřít"));
    else
        out = TGrfFile::FreeOpen(ltGrf, session, database, table, QString(), owner, app,
                                 {ooCanCreate, ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices},
                                 error);
    if (!out) {
        MessageOpenTableError(database, table, error);
        return false;
    }
    // Covers an early exit between here and the explicit close near the end, which switches this
    // guard off first so the file is not closed twice.
    auto close = qScopeGuard([&out] { out->Close(); });
    // A missing palette, like a missing level list below, is a reason for a warning and not for
    // giving up the export.
    if (!out->ObjectInsert(std::dynamic_pointer_cast<IMapObject>(layer->GetDrawPalette()), false))
        MessageWarning(QStringLiteral("Chyba při zápisu palety do výstupního souboru !"));
    auto levels = NewMapObject<TObjLevels>();
    levels->SetLayerType(ltPar);
    // The same level number that AreaFrom and AreaTo use to read the parcel areas.
    levels->AddLevel(3, QStringLiteral("Hranice parcel"));
    if (!out->ObjectInsert(levels, false))
        MessageWarning(QStringLiteral("Chyba při vrstev do výstupního souboru !"));
    ProgressInit(pmProgress, sele->Count(), QStringLiteral("Výstup parcel do grafického souboru"), ProgressQuestion);
    {
        // Ends the progress display when the block is left, before the file is closed and the
        // commit may show a message.
        const auto done = qScopeGuard([] { ProgressDone(); });
        sele->ReadObjectsRect(
            [&](const IGrfObjectPtr& Obj, void*, bool& Stop) {
                if (!Obj)
                    return;
                // The display settings of the selected object are applied before it is added, so
                // that they are part of what goes to the file.
                layer->SetDisplaySeleObj(Obj);
                if (!out->ObjectAdd(Obj, true)) {
                    Obj->SetLayerType(ltPar);
                    ProgressError(QStringLiteral("Chyba uložení parcely: ") + layer->ObjectName(*Obj));
                }
                ProgressIncrement(1);
                // Stop ends the reading of the selection. Unlike the two runs above, this one then
                // goes on to close the file and commit what was written so far.
                if (ProgressInterrupted())
                    Stop = true;
            },
            nullptr, TMapRectF());
    }
    // Closing writes the file's own records; they belong to the same step.
    close.dismiss();
    out->Close();
    return CommitOrSay(transaction,
                       QStringLiteral("Vybrané parcely se nepodařilo uložit do grafického souboru %1 (%2).")
                           .arg(table, database),
                       existed ? QStringLiteral("Soubor zůstal beze změny, jak byl před výstupem.")
                               : QStringLiteral("Nic z výstupu nezůstalo zapsáno."));
}

// ---------------------------------------------------------------- TTbParTool

TTbParTool::TTbParTool(QWidget* Owner) : TMapToolBar(Owner)
{
    // TLayerPlotActions::Activate looks this action up by its name to build the save item in the
    // menu, and both share one caption.
    A_SavePlot = NewItem(TBActions, "A_SavePlot", SavePlotCaption,
                         QStringLiteral("Uložení vybraných parcel do selektivního nebo grafického souboru"), 154);
}

void TTbParTool::SetProperties()
{
    // The base class sets its own values first; the lines below then replace them for this
    // toolbar.
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Nástroje pro parcely"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    SetCurrentDock(0);
    FDockPos = 2;
    FDockRow = 0;
    ImageIndex = 306;
    DefaultVisible = false;
    SetShrinkable(true);
}

void TTbParTool::Activate()
{
    TMapToolBar::Activate();
    for (const char* name : {"A_PlotBrw", "A_SubBrw", "A_TelBrw"})
        AddActionItem(QLatin1String(name));
    AddSeparator();
    AddActionItem(QStringLiteral("A_Lots"));
    AddActionItem(QStringLiteral("A_ListLots"));
    AddSeparator();
    AddActionItem(QStringLiteral("A_LoadSelePlot"));
    // The submenu is filled by SavePlotPopup through the callback, which reads FActSaveToSele when
    // it is called. That is why the member may be assigned later in this method.
    AddActionSubmenu(QStringLiteral("A_SavePlot"), [this](QMenu* Menu) { SavePlotPopup(Menu); });
    AddSeparator();
    AddActionItem(QStringLiteral("A_Showselected"));
    AddActionItem(QStringLiteral("A_ClearSelectPar"));
    // The controls are brought up to date when the toolbar appears, so its buttons do not show a
    // state from the time it was hidden.
    connect(ToolBar(), &QToolBar::visibilityChanged, this, [](bool Visible) {
        if (Visible)
            if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
                gui->RefreshControls();
    });
    FActSaveToSele = AppAction(QStringLiteral("A_SaveSelePlot"));
}

void TTbParTool::SavePlotPopup(QMenu* Menu)
{
    // Emptying the menu first lets it be filled repeatedly without doubled entries. The actions
    // belong to the module and not to the menu, so clear does not delete them.
    Menu->clear();
    if (FActSaveToSele)
        Menu->addAction(FActSaveToSele);
    if (QAction* grf = AppAction(QStringLiteral("A_SaveSelePlotGrf")))
        Menu->addAction(grf);
}

void TTbParTool::UpdateControls()
{
    TMapToolBar::UpdateControls();
    // UpdateActions gives both export commands the same enabled state, so the state of one is
    // enough for the common button. Without that action the button is disabled.
    if (A_SavePlot->isVisible())
        A_SavePlot->setEnabled(FActSaveToSele && FActSaveToSele->isEnabled());
}

void TTbParTool::RefreshRights(const IRightsMgrPtr& Rights)
{
    TMapToolBar::RefreshRights(Rights);
    // Uses the right constant of TLayerPlotActions so that button and commands depend on one
    // definition; without a rights manager the button is hidden.
    A_SavePlot->setVisible(Rights && Rights->HasRight(TLayerPlotActions::SelectRight));
}

// Returns the toolbar registered in the map window, or null when there is no window or no such
// toolbar yet.
TTbParTool* TTbParTool::Registered()
{
    TMapGUI* gui = MapGUI();
    return gui ? dynamic_cast<TTbParTool*>(gui->FindToolBar(TTbParTool::staticMetaObject)) : nullptr;
}

// ---------------------------------------------------------------- registration

void RegisterLayerPlotActions()
{
    // Makes the module and the toolbar known by name, so they can be created later on request.
    // Nothing is created at this point.
    RegisterActionModuleCreator<TLayerPlotActions>(TLayerPlotActions::ClassName, TLayerPlotActions::ModuleName);
    RegisterClassCreator(QStringLiteral("TTbParTool"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // A repeated request finds the existing toolbar and still reports success, so there is one
        // toolbar per map window. False means there is no map window to hold it.
        if (!gui->FindToolBar(TTbParTool::staticMetaObject))
            gui->RegisterToolBar<TTbParTool>();
        return true;
    });
    // Gives the parcel browser the toolbar's class description, so it can refer to the toolbar
    // without depending on its type.
    TfrmBrIsknPar::ParToolBarClass = &TTbParTool::staticMetaObject;
}
