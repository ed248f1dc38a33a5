/*
 * Creates the DSPS commands, puts them in the main menu and ties their visibility to the user's
 * rights. The module is made by its class name, which the layer's activation runs, and is
 * registered with the map's GUI once. RefreshRights shows or hides the commands, and UpdateActions
 * then enables the visible ones while no process is running. The commands look up the layer or the
 * database when they run and hand the work to browsers and dialogs; the find command also collects
 * the elements of the chosen action and passes them to the map's localization.
 */
#include "kernel/layers/dsps/LayerDspActions.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/browsers/gui/BrwCodeFile.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/layers/mapbase/DigLevelsDlg.h"

#include <QAction>
#include <QApplication>
#include <QCursor>

namespace {

// At most this many elements of one action are collected for the map.
constexpr uint16_t FindLimit = 2000;

// Name is the key that HasRight is asked with, so it must match the strings used in RefreshRights
// and ActionRight exactly. Description is the text for people and may hold Czech letters.
struct TDspRight
{
    const char* Name;
    const char* Description;
};

// The order is the one the rights administration lists them in.
const TDspRight DspRights[] = {
    {"Tools\\Dsp\\Action\\ShowDat", "Nástroje\\DSPS\\Akce\\Prohlížet záznam"},
    {"Tools\\Dsp\\Action\\EditDat", "Nástroje\\DSPS\\Akce\\Editovat záznam"},
    {"Tools\\Dsp\\Action\\New", "Nástroje\\DSPS\\Akce\\Nová"},
    {"Tools\\Dsp\\Action\\Delete", "Nástroje\\DSPS\\Akce\\Smazat"},
    {"Tools\\Dsp\\Action\\ShowDoc", "Nástroje\\DSPS\\Akce\\Prohlížet dokumentaci"},
    {"Tools\\Dsp\\Action\\EditDoc", "Nástroje\\DSPS\\Akce\\Editovat dokumentaci"},
    {"Tools\\Dsp\\Browser", "Nástroje\\DSPS\\Seznam akcí"},
    {"Tools\\Dsp\\Levels", "Nástroje\\DSPS\\Vrstvy"},
    {"Tools\\Dsp\\CodeFile", "Nástroje\\DSPS\\Číselníky"},
    {"Tools\\Dsp\\Palette", "Nástroje\\DSPS\\Paleta"},
    {"Tools\\Dsp\\Documents", "Nástroje\\DSPS\\Dokumentace"},
    {"Localization\\DspBrw", "Vyhledat\\Akce DSPS"},
};

// The commands ask for the layer at each use and keep no pointer, so they cannot hold on to a
// layer that has been replaced. The result is null without a map or layer manager.
std::shared_ptr<ILayerDsps> dspLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetDsp() : nullptr;
}

bool hasRight(const IRightsMgrPtr& Rights, const char* Name)
{
    // Without a rights manager no right is held, so the commands end up hidden.
    return Rights && Rights->HasRight(QString::fromLatin1(Name));
}

} // namespace

QString DspsDatabase()
{
    // The name is empty when there is no application-server client. The layer and the commands
    // both take the name from here, so they work on the same database.
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltDsp) : QString();
}

QString TLayerDspActions::ActionRight(const QString& Operation)
{
    // ActionRight("EditDoc") gives "Tools\Dsp\Action\EditDoc", the form in which the rights are
    // registered.
    return QStringLiteral("Tools\\Dsp\\Action\\") + Operation;
}

TLayerDspActions::TLayerDspActions(QObject* Owner) : TMapActionModule(Owner)
{
    // RegisterLayerDspActions looks for the module under this same name; if the two differed, it
    // would not find the existing module.
    setObjectName(QStringLiteral("LayerDspActions"));
    const QString category = QStringLiteral("Nástroje\\DSPS");
    A_DspBrowser = AddAction(QStringLiteral("A_DspBrowser"), category, QStringLiteral("Seznam akcí ..."),
                             QStringLiteral("Seznam akcí DSPS"), -1, 0);
    A_DspPalette = AddAction(QStringLiteral("A_DspPalette"), category, QStringLiteral("Paleta ..."), QString(), 123, 0);
    A_DspLevels = AddAction(QStringLiteral("A_DspLevels"), category, QStringLiteral("Vrstvy ..."),
                            QStringLiteral("Vrstvy DSPS"), 26, 0);
    A_DspFind = AddAction(QStringLiteral("A_DspFind"), QStringLiteral("Vyhledat"), QStringLiteral("Akce DSPS ..."),
                          QStringLiteral("Vyhledat akci DSPS"), -1, 0);
    A_DspCodeFile = AddAction(QStringLiteral("A_DspCodeFile"), category, QStringLiteral("Správa číselníku ..."),
                              QStringLiteral("Správa číselníku pro akce DSPS"), -1, 0);
    A_DspDocumentation = AddAction(QStringLiteral("A_DspDocumentation"), category, QStringLiteral("Dokumentace ..."),
                                   QStringLiteral("Dokumentace akcí DSPS"), 137, 0);
    // Both open the action list, in its list and its selection form.
    RequireClass(A_DspBrowser, ActionListClass);
    RequireClass(A_DspFind, ActionListClass);
    connect(A_DspBrowser, &QAction::triggered, this, [this] { A_DspBrowserExecute(); });
    connect(A_DspPalette, &QAction::triggered, this, [this] { A_DspPaletteExecute(); });
    connect(A_DspLevels, &QAction::triggered, this, [this] { A_DspLevelsExecute(); });
    connect(A_DspFind, &QAction::triggered, this, [this] { A_DspFindExecute(); });
    connect(A_DspCodeFile, &QAction::triggered, this, [this] { A_DspCodeFileExecute(); });
    connect(A_DspDocumentation, &QAction::triggered, this, [this] { A_DspDocumentationExecute(); });
}

void TLayerDspActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    const double position = LayerMenuPositions[ltDsp];
    // The submenu is built only when it is not there yet, so activating again does not add the
    // commands twice.
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu")); tools && !tools->GetItem(QStringLiteral("Dsp"))) {
        tools->Add(mikItem, QStringLiteral("Dsp"), position)->SetCaption(LayerTypeCaptions[ltDsp]);
        // The submenu is fetched again by its name, and the items go in the order of this list.
        if (const IMapMenuItemPtr dsp = tools->GetItem(QStringLiteral("Dsp")))
            for (QAction* action : {A_DspBrowser, A_DspPalette, A_DspLevels, A_DspCodeFile, A_DspDocumentation})
                dsp->Add(mikItem, QString(), -1)->SetAction(action);
    }
    if (const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu"))) {
        // The item is added without a name, so an earlier one can be recognised only by its
        // action. The search stops at the first match, and the command is added only when none is
        // found.
        bool placed = false;
        for (int i = 0; i < find->ItemCount() && !placed; ++i)
            placed = find->GetItem(i)->Action() == A_DspFind;
        if (!placed)
            find->Add(mikItem, QString(), position)->SetAction(A_DspFind);
    }
}

void TLayerDspActions::UpdateActions()
{
    const bool idle = !IsAppState(asProcess);
    // Visibility is decided by the rights in RefreshRights, so a command the user may not run
    // stays disabled even when the program is idle.
    for (QAction* action : {A_DspBrowser, A_DspLevels, A_DspPalette, A_DspCodeFile, A_DspDocumentation})
        action->setEnabled(action->isVisible() && idle);
}

void TLayerDspActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    // The descriptions are decoded as UTF-8 because of their Czech letters; the names are plain
    // ASCII, for which Latin-1 is enough.
    for (const TDspRight& r : DspRights)
        Rights->RegisterRight(QString::fromLatin1(r.Name), QString::fromUtf8(r.Description), TSystemGroup(0));
}

void TLayerDspActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    // The strings repeat the names in DspRights. A name that differed from the registered one
    // would ask for a right nobody can be given, and the command would stay hidden.
    A_DspBrowser->setVisible(hasRight(Rights, "Tools\\Dsp\\Browser"));
    A_DspPalette->setVisible(hasRight(Rights, "Tools\\Dsp\\Palette"));
    A_DspLevels->setVisible(hasRight(Rights, "Tools\\Dsp\\Levels"));
    A_DspCodeFile->setVisible(hasRight(Rights, "Tools\\Dsp\\CodeFile"));
    A_DspDocumentation->setVisible(hasRight(Rights, "Tools\\Dsp\\Documents"));
    A_DspFind->setVisible(hasRight(Rights, "Localization\\DspBrw"));
}

void TLayerDspActions::A_DspBrowserExecute()
{
    if (const std::shared_ptr<ILayerDsps> layer = dspLayer())
        layer->Browser();
}

void TLayerDspActions::A_DspPaletteExecute()
{
    // The palette is created by its class name, so these keys are all it learns about the layer;
    // the database is looked up at the moment of the command.
    QVariantMap params{{QStringLiteral("LayerType"), int(ltDsp)},
                       {QStringLiteral("DatabaseName"), DspsDatabase()},
                       {QStringLiteral("TableName"), dspstables::PileTable},
                       {QStringLiteral("Password"), QString()},
                       {QStringLiteral("Right"), QStringLiteral("Tools\\Dsp\\Palette")}};
    RunClassCreator(QStringLiteral("TfrmObjPalette"), params, QStringLiteral("TLayerDspActions.A_DspPaletteExecute"));
}

void TLayerDspActions::A_DspLevelsExecute()
{
    TDigLevelsDlg::ExecuteDsps();
}

void TLayerDspActions::A_DspFindExecute()
{
    const std::shared_ptr<ILayerDsps> layer = dspLayer();
    if (!layer)
        return;
    int32_t action = 0;
    // Cancelling the selection ends the command without a message.
    if (!layer->SelectAction(action))
        return;
    std::shared_ptr<IGrfObject> found;
    {
        // The block limits the wait cursor to the search. The destructor restores it also when
        // FindAction throws, and in the normal case before a message or the map's localization
        // follows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct TRestore
        {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } restore;
        // The limit is passed on as the largest number of objects, so an action with 3000 elements
        // is not collected whole.
        found = layer->FindAction(action, FindLimit);
    }
    // An action can have a record and no elements. For action 15 the message then begins "K akci
    // 15", and the map is left as it is.
    if (!found) {
        MessageInfo(QStringLiteral("K akci ") + QString::number(action) + QStringLiteral(" nenalezen grafický popis !"));
        return;
    }
    // The text names what was found; for action 15 it is "objekty akce DSPS (15)". Without a
    // localization manager the elements found are dropped.
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr)
        loc->Localize(QStringLiteral("objekty akce DSPS (") + QString::number(action) + u')', found);
}

void TLayerDspActions::A_DspCodeFileExecute()
{
    // The code table holds several lists; this command opens the one under KindLocationCode, the
    // same that the layer's KindLocationName and KindLocationList read.
    TBrwCodeFile::Execute(ftDspCodeFile, DspsDatabase(), dspstables::CodeTable, dspstables::KindLocationCode,
                          QStringLiteral("Druh zaměření"), true);
}

void TLayerDspActions::A_DspDocumentationExecute()
{
    const IRightsMgrPtr rights = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->Rights() : nullptr;
    // The right decides only whether the documents can be edited. Without it, or without a rights
    // manager, the browser still opens for reading.
    const bool editable = rights && rights->HasRight(ActionRight(QStringLiteral("EditDoc")));
    TDocumentSiteObjects objects;
    // The document browser knows objects by their identifier, whose Number is taken here as the
    // action number. Both callbacks capture nothing and look up the layer at each call, so they
    // stay usable after this method has returned.
    objects.ExistObject = [](const TGrfIdt& Idt) {
        const std::shared_ptr<ILayerDsps> layer = dspLayer();
        return layer && layer->ActionExists(Idt.Number);
    };
    objects.GetObject = [](const TGrfIdt& Idt) -> std::shared_ptr<IGrfObject> {
        const std::shared_ptr<ILayerDsps> layer = dspLayer();
        // A missing layer gives a null object, and the number of elements is limited as in the
        // find command.
        return layer ? layer->FindAction(Idt.Number, FindLimit) : nullptr;
    };
    ExecuteBrwDocumentSite(QStringLiteral("applic"), DspsDatabase(), editable, QString(), dspstables::DocTable,
                           objects);
}

void RegisterLayerDspActions()
{
    RegisterClassCreator(TLayerDspActions::ClassName, [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        // Without a GUI there is nowhere to put the commands, and the creator reports failure.
        if (!gui)
            return false;
        // Running the creator again finds the module and adds no second set of commands; the
        // result is still true.
        if (!gui->FindActionModule(QStringLiteral("LayerDspActions")))
            gui->RegisterActionModule<TLayerDspActions>();
        return true;
    });
}
