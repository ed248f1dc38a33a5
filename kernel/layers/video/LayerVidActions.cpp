/*
 * Puts the commands for sections with video and for the video managers into the main menu, decides
 * when they can be used and forwards them to the video layer. The constructor makes and connects
 * the actions, and Activate places them in the menus. RefreshRights sets their visibility from the
 * user's rights, and UpdateActions builds the enabled state on that visibility, so an update has
 * to follow a change of rights. The module keeps no pointer to the layer: a command looks it up
 * when it runs and skips the layer call when there is none.
 */
#include "kernel/layers/video/LayerVidActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/video/LayerVID.h"

#include <QAction>
#include <QApplication>

namespace {

struct TVidRight
{
    // Key path of the right, split at the backslashes when registered. RefreshRights asks for
    // three of these by the same spelling, so a rename here has to be repeated there or the action
    // stays hidden.
    const char* Name;
    // The parts after the group's two ("Nástroje", the layer kind's caption).
    const char* Description;
    // Decides two things in RegisterRights: whether the two group levels go in front of the
    // description, and whether the right is registered with sgUsers or with sgGuests.
    bool Tools;
};

// In the order the rights administration lists them.
const TVidRight VidRights[] = {
    {"Tools\\Vid\\Brw\\View", "Seznam úseků s videopasportem\\Prohlížení seznamu", true},
    {"Tools\\Vid\\Brw\\Add", "Seznam úseků s videopasportem\\Přidat záznam", true},
    {"Tools\\Vid\\Brw\\Edit", "Seznam úseků s videopasportem\\Editovat záznam", true},
    {"Tools\\Vid\\Brw\\Del", "Seznam úseků s videopasportem\\Smazat záznam", true},
    {"Tools\\Vid\\Mgr\\View", "Správa videopasportu\\Prohlížení aktivního správce", true},
    {"Tools\\Vid\\Mgr\\Import", "Správa videopasportu\\Import do aktivního správce", true},
    {"Tools\\Vid\\Mgr\\Del", "Správa videopasportu\\Zrušení správce", true},
    {"Tools\\Vid\\Mgr\\Create", "Správa videopasportu\\Založení správce", true},
    {"Tools\\Vid\\Mgr\\Fill", "Správa videopasportu\\Dávkové naplnění obsahu správce", true},
    {"Tools\\Vid\\Mgr\\Edit", "Správa videopasportu\\Oprava popisu správce", true},
    {"Localization\\LapVidFind", "Vyhledat\\Úseky s videopasportem", false},
};

// Null without a map, a layer manager or a layer under ltVid that implements ILayerVID, so callers
// have to test the result.
std::shared_ptr<ILayerVID> videoLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
}

// Either of the two layers is enough; with neither, the section commands stay disabled.
bool networkPresent()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers && (layers->GetLayer(ltStn) || layers->GetLayer(ltRdn));
}

// A missing rights manager counts as a missing right, so RefreshRights with null hides all three
// actions.
bool hasRight(const IRightsMgrPtr& Rights, const char* Name)
{
    return Rights && Rights->HasRight(QString::fromLatin1(Name));
}

// The command is handed to the main menu as its active find command; with
// the F11 binding of that command off, nothing visible changes.
void handOver(QAction* Action)
{
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveFind(Action);
}

} // namespace

TLayerVidActions::TLayerVidActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    const QString category = QStringLiteral("Nástroje\\Videopasport");
    A_LapVidBrw = AddAction(QStringLiteral("A_LapVidBrw"), category, QStringLiteral("Úseky s videopasportem"),
                            QStringLiteral("Uliční/silniční úseky s videopasportem"), 204, 0);
    A_LapVidMgr = AddAction(QStringLiteral("A_LapVidMgr"), category, QStringLiteral("Správa videopasportu"),
                            QStringLiteral("Správa videopasportu"), 211, 0);
    A_LapVidFind = AddAction(QStringLiteral("A_LapVidFind"), QStringLiteral("Vyhledat"),
                             QStringLiteral("Úseky s videopasportem"),
                             QStringLiteral("Uliční/silniční úseky s videopasportem"), -1, 0);
    RequireClass(A_LapVidBrw, TLayerVID::LapBrowserClass);
    RequireClass(A_LapVidFind, TLayerVID::LapBrowserClass);
    RequireClass(A_LapVidMgr, TLayerVID::MgrBrowserClass);
    connect(A_LapVidBrw, &QAction::triggered, this, [this] { A_LapVidBrwExecute(); });
    connect(A_LapVidMgr, &QAction::triggered, this, [this] { A_LapVidMgrExecute(); });
    connect(A_LapVidFind, &QAction::triggered, this, [this] { A_LapVidFindExecute(); });
}

void TLayerVidActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    const double position = LayerMenuPositions[ltVid];
    // The test for an existing "Vid" item keeps a repeated activation from adding the submenu and
    // its two actions a second time.
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"));
        tools && !tools->GetItem(QStringLiteral("Vid"))) {
        tools->Add(mikItem, QStringLiteral("Vid"), position)->SetCaption(LayerTypeCaptions[ltVid]);
        if (const IMapMenuItemPtr vid = tools->GetItem(QStringLiteral("Vid")))
            for (QAction* action : {A_LapVidBrw, A_LapVidMgr})
                vid->Add(mikItem, QString(), -1)->SetAction(action);
    }
    if (const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu")))
        layermenus::PlaceOnce(*find, A_LapVidFind, position);
}

void TLayerVidActions::UpdateActions()
{
    const bool free = !IsAppState(asProcess);
    const std::shared_ptr<ILayerVID> layer = videoLayer();
    const bool sections = free && layer && layer->ActiveVideoMgr() && networkPresent();
    // The manager browser asks for no active manager, because it is the place where one can be
    // chosen; with the condition of the section commands, a user without a manager could never get
    // one from here.
    A_LapVidMgr->setEnabled(free && A_LapVidMgr->isVisible());
    A_LapVidBrw->setEnabled(sections && A_LapVidBrw->isVisible());
    A_LapVidFind->setEnabled(sections && A_LapVidFind->isVisible());
}

void TLayerVidActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    for (const TVidRight& r : VidRights) {
        // The first row gives the path Tools, Vid, Brw, View and a description of four levels: the
        // two group levels, then the list's caption and the permitted operation. The last row has
        // Tools false and keeps just its own two levels.
        QStringList description;
        if (r.Tools)
            description << QStringLiteral("Nástroje") << LayerTypeCaptions[ltVid];
        description << QString::fromUtf8(r.Description).split(QLatin1Char('\\'));
        Rights->RegisterRight(QString::fromLatin1(r.Name).split(QLatin1Char('\\')),
                              r.Tools ? sgUsers : sgGuests, description);
    }
}

void TLayerVidActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    A_LapVidBrw->setVisible(hasRight(Rights, "Tools\\Vid\\Brw\\View"));
    A_LapVidMgr->setVisible(hasRight(Rights, "Tools\\Vid\\Mgr\\View"));
    A_LapVidFind->setVisible(hasRight(Rights, "Localization\\LapVidFind"));
}

void TLayerVidActions::A_LapVidBrwExecute()
{
    handOver(A_LapVidBrw);
    if (const std::shared_ptr<ILayerVID> layer = videoLayer())
        layer->ShowVideoLap(QString(), true);
}

void TLayerVidActions::A_LapVidMgrExecute()
{
    handOver(A_LapVidMgr);
    // Pending events are handled before the browser opens. Their handlers can change the program's
    // state, so the layer is looked up after this call and not before it.
    QApplication::processEvents();
    if (const std::shared_ptr<ILayerVID> layer = videoLayer())
        layer->ShowVideoMgr();
    // The active manager may have changed, and with it the layer's display
    // and the commands that need an active manager.
    TTwLayerDisplay::Redefine();
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void TLayerVidActions::A_LapVidFindExecute()
{
    handOver(A_LapVidFind);
    const std::shared_ptr<ILayerVID> layer = videoLayer();
    if (!layer)
        return;
    // Three outcomes follow: false from Browser ends the command silently, true without an object
    // gives the warning, and true with an object moves on to the map.
    std::shared_ptr<IGrfObject> found;
    if (!layer->Browser(found))
        return;
    if (!found) {
        MessageWarning(QStringLiteral("Grafický objekt nenalezen!"));
        return;
    }
    if (const ILocalizationMgrPtr location = Map ? Map->GetLocalization() : nullptr)
        location->Localize(found);
}

void RegisterLayerVidActions()
{
    // ClassName has to stay equal to TLayerVID::ActionModuleClass, the name the layer holds for
    // this module.
    RegisterActionModuleCreator<TLayerVidActions>(TLayerVidActions::ClassName, TLayerVidActions::ModuleName);
}
