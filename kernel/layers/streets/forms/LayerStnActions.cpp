/*
 * Builds the street-network commands from two static tables: one ties each action to its captions
 * and an ILayerStn operation, the other ties rights to actions. The constructor creates the
 * actions, Activate hangs them in the menus, and the rights methods decide which of them are
 * offered. Registration and refresh share one predicate, RightAllowed, so the two cannot disagree
 * about a selection the databases rule out. The actions must exist before anything else here
 * touches them, because the member pointers start as null.
 */
#include "kernel/layers/streets/forms/LayerStnActions.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/networks/NetLayers.h"

namespace {

// Serves both as the object name of the module and as the name handed over with its creator, so
// the two stay equal.
const QString ModuleName = QStringLiteral("LayerStnActions");

using netlayers::StnLayer;

} // namespace

using namespace netactions;

TLayerStnActions::TLayerStnActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    using TDef = TCommandDef<TLayerStnActions, ILayerStn>;
    // Each row names the member that holds the action, its object name, two texts and the layer
    // operation to run. A new command needs a row here, a member in the class, a place in Activate
    // and normally an entry in RightDefs.
    static const TDef defs[] = {
        {&TLayerStnActions::A_StnFindStreet, "A_StnFindStreet", "Ulice ...", "Vyhledat ulici", &ILayerStn::FindStreets,
         true},
        {&TLayerStnActions::A_StnFindLap, "A_StnFindLap", "Úseky ...", "Vyhledat uliční úsek ",
         &ILayerStn::FindStreetLaps, true},
        {&TLayerStnActions::A_StnFindCrossing, "A_StnFindCrossing", "Křižovatky ...", "Vyhledat křižovatku",
         &ILayerStn::FindCrossings, true},
        {&TLayerStnActions::A_StnBrwStreet, "A_StnBrwStreet", "Ulice ...", "Seznam ulic", &ILayerStn::BrwStreet, false},
        {&TLayerStnActions::A_StnBrwLap, "A_StnBrwLap", "Úseky ...", "Sezsnam uličních úseků",
         &ILayerStn::BrwStreetLap, false},
        {&TLayerStnActions::A_StnBrwCrossing, "A_StnBrwCrossing", "Křižovatky ...", "Seznam křižovatek",
         &ILayerStn::BrwCrossing, false},
        {&TLayerStnActions::A_StnBrwDocuments, "A_StnBrwDocuments", "Dokumentace ...",
         "Dokumentace připojená k silniční síti", &ILayerStn::DocumentsBrw, false},
        {&TLayerStnActions::A_SelectByStreet, "A_SelectByStreet", "Příslušnost k ulicím ...",
         "Výběr grafických objektů podle příslušnosti k vybraným ulicím uliční sítě", &ILayerStn::SelectByStreet,
         false},
        {&TLayerStnActions::A_SelectByLap, "A_SelectByLap", "Příslušnost k uličním  úsekům ...",
         "Výběr grafických objektů podle příslušnosti k vybraným úsekům uliční sítě", &ILayerStn::SelectByStreetLap,
         false},
        {&TLayerStnActions::A_SelectByCrossing, "A_SelectByCrossing", "Příslušnost k uličním  křižovatkám ...",
         "Výběr grafických objektů podle příslušnosti k vybraným křižovatkám uliční sítě",
         &ILayerStn::SelectByCrossing, false},
    };
    // The layer goes in as the function StnLayer, not as an object, so the module holds no layer
    // pointer taken at construction. This call must precede the RequireData calls below, which
    // pass the action pointers by value.
    AddCommands(*this, defs, LayerTypeCaptions[ltStn], &StnLayer);
    // The searches and the selections read the network's own tables, which
    // come with its import.
    const auto network = [](bool (ILayerStn::*Exists)()) {
        // Exists is captured by copy because the returned check outlives this call. Without a
        // layer the check answers true, so an absent layer is not reported as absent data; only a
        // present layer whose file does not exist gives false.
        return [Exists] {
            const std::shared_ptr<ILayerStn> stn = StnLayer();
            return !stn || (stn.get()->*Exists)();
        };
    };
    const QString what = QStringLiteral("Vrstva ") + LayerTypeCaptions[ltStn];
    // Each selection shares its existence check with the search of the same kind: streets use the
    // street file, laps the lap file and crossings the crossing file. The browsers and the
    // documents command get no such check.
    RequireData(A_SelectByStreet, network(&ILayerStn::ExistsStreetFile), what);
    RequireData(A_SelectByLap, network(&ILayerStn::ExistsStreetLapFile), what);
    RequireData(A_SelectByCrossing, network(&ILayerStn::ExistsCrossingFile), what);
    RequireData(A_StnFindStreet, network(&ILayerStn::ExistsStreetFile), what);
    RequireData(A_StnFindLap, network(&ILayerStn::ExistsStreetLapFile), what);
    RequireData(A_StnFindCrossing, network(&ILayerStn::ExistsCrossingFile), what);
}

// Each entry pairs an identifier path with a caption path of the same depth, a user group and the
// member of the governed action. Entries with a null action are rights that no command of this
// module carries; StnIdentFrame.cpp, for one, asks for DocumentsShow and DocumentsEdit by name.
// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<TLayerStnActions::TRightDef>& TLayerStnActions::RightDefs()
{
    static const QList<TRightDef> defs{
        {Parts({"Select", "SelectByStreet"}), Parts({"Výběr", "Ulice"}), sgUsers, &TLayerStnActions::A_SelectByStreet},
        {Parts({"Select", "SelectByStreetLap"}), Parts({"Výběr", "Uliční úseky"}), sgUsers,
         &TLayerStnActions::A_SelectByLap},
        {Parts({"Select", "SelectByCrossing"}), Parts({"Výběr", "Uliční křižovatky"}), sgUsers,
         &TLayerStnActions::A_SelectByCrossing},
        {Parts({"Tools", "Stn", "BrwStreet"}), Parts({"Nástroje", "Uliční síť", "Seznam ulic"}), sgGuests,
         &TLayerStnActions::A_StnBrwStreet},
        {Parts({"Tools", "Stn", "BrwStreetLap"}), Parts({"Nástroje", "Uliční síť", "Seznam uličních úseků"}),
         sgGuests, &TLayerStnActions::A_StnBrwLap},
        {Parts({"Tools", "Stn", "BrwCrossing"}), Parts({"Nástroje", "Uliční síť", "Seznam křižovatek"}), sgGuests,
         &TLayerStnActions::A_StnBrwCrossing},
        {Parts({"Tools", "Stn", "DocumentsBrw"}), Parts({"Nástroje", "Uliční síť", "Seznam dokumentace"}), sgGuests,
         &TLayerStnActions::A_StnBrwDocuments},
        {Parts({"Tools", "Stn", "ShowStreet"}), Parts({"Nástroje", "Uliční síť", "Prohlížet záznamy ulic"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "ShowStreetLap"}),
         Parts({"Nástroje", "Uliční síť", "Prohlížet záznamy uličních úseků"}), sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "ShowCrossing"}), Parts({"Nástroje", "Uliční síť", "Prohlížet záznamy křižovatek"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "DocumentsShow"}), Parts({"Nástroje", "Uliční síť", "Prohlížení dokumentace"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "EditStreet"}), Parts({"Nástroje", "Uliční síť", "Editovat jména ulic"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "EditStreetLap"}),
         Parts({"Nástroje", "Uliční síť", "Editovat záznamy uličních úseků"}), sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "EditCrossing"}), Parts({"Nástroje", "Uliční síť", "Editovat záznamy křižovatek"}),
         sgAdministrators, nullptr},
        {Parts({"Tools", "Stn", "DocumentsEdit"}), Parts({"Nástroje", "Uliční síť", "Editace dokumentace"}),
         sgAdministrators, nullptr},
        {Parts({"Localization", "Stn", "Street"}), Parts({"Vyhledat", "Uliční síť", "Seznam ulic"}), sgGuests,
         &TLayerStnActions::A_StnFindStreet},
        {Parts({"Localization", "Stn", "StreetLap"}), Parts({"Vyhledat", "Uliční síť", "Uliční úseky"}), sgGuests,
         &TLayerStnActions::A_StnFindLap},
        {Parts({"Localization", "Stn", "Crossing"}), Parts({"Vyhledat", "Uliční síť", "Křižovatky"}), sgGuests,
         &TLayerStnActions::A_StnFindCrossing},
    };
    return defs;
}

// Walks from the map through the layer manager and the graphic layer to the application; a missing
// link anywhere, or an application with no database, gives false. Nothing is cached, so a later
// call reflects databases that have changed since.
bool TLayerStnActions::SelectionAllowed(TSelectionKind Kind)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    if (!app || app->GetDatabaseCount() <= 0)
        return false;
    const TWizardDataTypes types = app->PrimaryDatabaseWizardTypes();
    // One of the two columns is enough for a street. A lap or a crossing needs both crossing
    // columns: with wtCrossing1 alone the street test is not reached and the result is false.
    if (Kind == skStreet)
        return types.Contains(wtStreet) || types.Contains(wtStreetNumber);
    return types.Contains(wtCrossing1) && types.Contains(wtCrossing2);
}

// Compares member pointers, not QAction objects, so the answer does not depend on whether the
// actions have been created.
int TLayerStnActions::SelectionOf(QAction* TLayerStnActions::*Action) const
{
    if (Action == &TLayerStnActions::A_SelectByStreet)
        return skStreet;
    if (Action == &TLayerStnActions::A_SelectByLap)
        return skLap;
    if (Action == &TLayerStnActions::A_SelectByCrossing)
        return skCrossing;
    // A null member pointer, as in the rights without an action, also ends here and so counts as
    // no selection.
    return -1;
}

// Does nothing without a main menu. Each of the three parent menus is looked up on its own, so one
// that is missing drops only its own commands.
void TLayerStnActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    const double position = LayerMenuPositions[ltStn];
    const QString caption = LayerTypeCaptions[ltStn];
    if (const IMapMenuItemPtr select = menu->GetItem(QStringLiteral("SelectMnu"))) {
        const IMapMenuItemPtr byStn =
            SubItem(select, QStringLiteral("SelectByStn"), 15, QStringLiteral("Výběr podle uliční sítě"));
        // The selections carry explicit positions 15 to 17, which give their order; the other two
        // menus pass -1 for every action and rely on the order of the lists below.
        PlaceAction(byStn, A_SelectByStreet, 15);
        PlaceAction(byStn, A_SelectByLap, 16);
        PlaceAction(byStn, A_SelectByCrossing, 17);
    }
    if (const IMapMenuItemPtr tools = menu->GetItem(QStringLiteral("ToolsMnu"))) {
        const IMapMenuItemPtr stn = SubItem(tools, QStringLiteral("Stn"), position, caption);
        for (QAction* a : {A_StnBrwStreet, A_StnBrwLap, A_StnBrwCrossing, A_StnBrwDocuments})
            PlaceAction(stn, a, -1);
    }
    if (const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu"))) {
        const IMapMenuItemPtr stn = SubItem(find, LayerTypeSigns[ltStn], position, caption);
        for (QAction* a : {A_StnFindStreet, A_StnFindLap, A_StnFindCrossing})
            PlaceAction(stn, a, -1);
    }
}

// Enabling builds on visibility, so it has to run again after the rights change what is shown. A
// visible action is disabled while asProcess is set and comes back with the next call after it is
// cleared.
void TLayerStnActions::UpdateActions()
{
    const bool process = IsAppState(asProcess);
    for (QAction* a : Actions)
        a->setEnabled(a->isVisible() && !process);
}

// The cast to TSelectionKind is reached only for 0 to 2, since -1 already ends the expression with
// true. For A_SelectByLap the index is 1, so the result is that of SelectionAllowed(skLap).
bool TLayerStnActions::RightAllowed(const TRightDef& Right) const
{
    const int selection = SelectionOf(Right.Action);
    return selection < 0 || SelectionAllowed(TSelectionKind(selection));
}

void TLayerStnActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    // The namespace must be written out: inside the class the member RegisterRights hides the free
    // function of the same name, in spite of the using directive.
    netactions::RegisterRights(Rights, RightDefs(), [this](const TRightDef& R) { return RightAllowed(R); });
}

// Applies the same table and predicate as the registration, so a selection the databases do not
// allow is treated alike in both.
void TLayerStnActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    netactions::RefreshRights(*this, Rights, RightDefs(), [this](const TRightDef& R) { return RightAllowed(R); });
}

// Has to run before the module can be created by its class name.
void RegisterLayerStnActions()
{
    RegisterActionModuleCreator<TLayerStnActions>(TLayerStnActions::ClassName, ModuleName);
}
