/*
 * Fills a menu module from two static tables: the constructor's table ties each action member to
 * an ILayerRdn operation, and the one in RightDefs ties right paths to those same members. The
 * members start as null and UpdateActions dereferences them, so the constructor's AddCommands call
 * has to come before everything else. Activate then places the actions in the menus, the two
 * rights methods walk the shared rights list, and UpdateActions recomputes the enabled states from
 * the layer's current files.
 */
#include "kernel/layers/roads/forms/LayerRdnActions.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/networks/NetLayers.h"

namespace {

// Serves both as the object name of the module and as the name given at its registration, so the
// two cannot drift apart.
const QString ModuleName = QStringLiteral("LayerRdnActions");
// The road network's place in the find menu.
constexpr double FindMenuPosition = 6;

using netlayers::RdnLayer;

} // namespace

using namespace netactions;

TLayerRdnActions::TLayerRdnActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    using TDef = TCommandDef<TLayerRdnActions, ILayerRdn>;
    // The hints as users have always read them.
    static const TDef defs[] = {
        {&TLayerRdnActions::A_RdnFindRoad, "A_RdnFindRoad", "Silnice ...", "Vyhledat silnici", &ILayerRdn::FindRoad,
         true},
        {&TLayerRdnActions::A_RdnBrwRoad, "A_RdnBrwRoad", "Silnice ...", "Seznam silnic", &ILayerRdn::BrwRoad, false},
        {&TLayerRdnActions::A_RdnFindRoadLap, "A_RdnFindRoadLap", "Úsek ...", "Vyhledat silniční úsek ",
         &ILayerRdn::FindRoadLap, true},
        {&TLayerRdnActions::A_RdnBrwRoadLap, "A_RdnBrwRoadLap", "Úseky ...", "Sezsnam silničních úseků",
         &ILayerRdn::BrwRoadLap, false},
        {&TLayerRdnActions::A_RdnFindJunction, "A_RdnFindJunction", "Uzel ...", "Vyhledat silniční uzel",
         &ILayerRdn::FindJunction, true},
        {&TLayerRdnActions::A_RdnBrwJunction, "A_RdnBrwJunction", "Uzly ...", "Seznam silničních ulů",
         &ILayerRdn::BrwJunction, false},
        {&TLayerRdnActions::A_RdnBrwDocuments, "A_RdnBrwDocuments", "Dokumentace ...",
         "Dokumentace připojená k silniční síti", &ILayerRdn::DocumentsBrw, false},
    };
    // Passes the lookup function and not a layer pointer, so the module keeps no layer of its own
    // that could go stale.
    AddCommands(*this, defs, LayerTypeCaptions[ltRdn], &RdnLayer);
}

const QList<TLayerRdnActions::TRightDef>& TLayerRdnActions::RightDefs()
{
    using A = TLayerRdnActions;
    // Built once, on the first call, and handed out by reference. A row holds the right's key
    // path, its displayed path, the default group and the action it governs. Rows with nullptr
    // have no menu command; ShowRoad, EditRoad, DocumentsEdit and the like are names that
    // TRdnIdentFrame passes for its buttons, so renaming one here means renaming it there too.
    static const QList<TRightDef> defs{
        {Parts({"Tools", "Rdn", "BrwRoad"}), Parts({"Nástroje", "Silniční síť", "Seznam silnic"}), sgGuests,
         &A::A_RdnBrwRoad},
        {Parts({"Tools", "Rdn", "BrwRoadLap"}), Parts({"Nástroje", "Silniční síť", "Seznam úseků"}), sgGuests,
         &A::A_RdnBrwRoadLap},
        {Parts({"Tools", "Rdn", "BrwJunction"}), Parts({"Nástroje", "Silniční síť", "Seznam uzlů"}), sgGuests,
         &A::A_RdnBrwJunction},
        {Parts({"Tools", "Rdn", "DocumentsBrw"}), Parts({"Nástroje", "Silniční síť", "Seznam dokumentace"}), sgGuests,
         &A::A_RdnBrwDocuments},
        {Parts({"Tools", "Rdn", "ShowRoad"}), Parts({"Nástroje", "Silniční síť", "Prohlížet záznamy silnic"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "ShowRoadLap"}), Parts({"Nástroje", "Silniční síť", "Prohlížet záznamy úseků"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "ShowJunction"}), Parts({"Nástroje", "Silniční síť", "Prohlížet záznamy uzlů"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "DocumentsShow"}), Parts({"Nástroje", "Silniční síť", "Prohlížení dokumentace"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "EditRoad"}), Parts({"Nástroje", "Silniční síť", "Editovat jména silnic"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "EditRoadLap"}), Parts({"Nástroje", "Silniční síť", "Editovat záznamy úseků"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "EditJunction"}), Parts({"Nástroje", "Silniční síť", "Editovat záznamy uzlů"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Rdn", "DocumentsEdit"}), Parts({"Nástroje", "Silniční síť", "Editace dokumentace"}),
         sgAdministrators, nullptr},
        {Parts({"Localization", "Rdn", "Road"}), Parts({"Vyhledat", "Silniční síť", "Silnice"}), sgGuests,
         &A::A_RdnFindRoad},
        {Parts({"Localization", "Rdn", "RoadLap"}), Parts({"Vyhledat", "Silniční síť", "Úseky"}), sgGuests,
         &A::A_RdnFindRoadLap},
        {Parts({"Localization", "Rdn", "Junction"}), Parts({"Vyhledat", "Silniční síť", "Uzly"}), sgGuests,
         &A::A_RdnFindJunction},
    };
    return defs;
}

void TLayerRdnActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    // Without a main menu nothing is placed; the actions themselves still exist and UpdateActions
    // can go on setting them.
    if (!menu)
        return;
    const QString caption = LayerTypeCaptions[ltRdn];
    // The tools and find menus are looked up independently, so a missing one does not keep the
    // commands out of the other.
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"))) {
        const IMapMenuItemPtr rdn = SubItem(tools, QStringLiteral("Rdn"), -1, caption);
        for (QAction* a : {A_RdnBrwRoad, A_RdnBrwRoadLap, A_RdnBrwJunction, A_RdnBrwDocuments})
            PlaceAction(rdn, a);
    }
    if (const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu"))) {
        const IMapMenuItemPtr rdn = SubItem(find, LayerTypeSigns[ltRdn], FindMenuPosition, caption);
        for (QAction* a : {A_RdnFindRoad, A_RdnFindRoadLap, A_RdnFindJunction})
            PlaceAction(rdn, a);
    }
}

void TLayerRdnActions::UpdateActions()
{
    const bool free = !IsAppState(asProcess);
    // Fetched anew on each update. With no layer the tests below stop at the null pointer and all
    // seven actions end up disabled.
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    const bool roads = rdn && rdn->ExistsRoadFile();
    const bool laps = rdn && rdn->ExistsRoadLapFile();
    const bool junctions = rdn && rdn->ExistsJunctionFile();
    const bool objects = rdn && rdn->ExistsObjFile();
    // Visibility is part of the condition, so an action hidden for lack of its right is also
    // disabled, even when its tables exist.
    const auto enable = [free](QAction* A, bool Tables) { A->setEnabled(A->isVisible() && free && Tables); };
    enable(A_RdnBrwRoad, roads);
    enable(A_RdnBrwRoadLap, laps);
    enable(A_RdnBrwJunction, junctions);
    // Documents depend on the layer alone, not on the road, lap or junction tables.
    enable(A_RdnBrwDocuments, rdn != nullptr);
    // Finding needs the object file as well as the table. With a road table but no object file,
    // A_RdnBrwRoad is enabled while A_RdnFindRoad is not.
    enable(A_RdnFindRoad, objects && roads);
    enable(A_RdnFindRoadLap, objects && laps);
    enable(A_RdnFindJunction, objects && junctions);
}

void TLayerRdnActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    // The predicate accepts every row, so the whole list is registered; RefreshRights uses the
    // same list and predicate, which keeps both sides in step.
    netactions::RegisterRights(Rights, RightDefs(), [](const TRightDef&) { return true; });
}

void TLayerRdnActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    netactions::RefreshRights(*this, Rights, RightDefs(), [](const TRightDef&) { return true; });
}

void RegisterLayerRdnActions()
{
    RegisterActionModuleCreator<TLayerRdnActions>(TLayerRdnActions::ClassName, ModuleName);
}
