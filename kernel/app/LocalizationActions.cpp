/*
 * Builds the search menu from the tables of layer types and carries out its commands. Each
 * searchable type gets an action that carries the type's number; when it is triggered, the number
 * leads to the layer, the layer's browser yields an object, and the localization service shows it.
 * RefreshRights sets which layer commands are visible and UpdateActions enables them from that, so
 * rights have to be refreshed first. The services are looked up anew at each use, and where one is
 * missing the command does nothing.
 */
#include "kernel/app/LocalizationActions.h"

#include "kernel/app/LoginPieces.h"
#include "kernel/app/MapMainForm.h"
#include "kernel/base/LayerSearch.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/objects/MapObjects.h"

#include <QAction>

namespace {

const QString cCategory = QStringLiteral("Vyhledat");
// The first function key's code among the shortcuts.
constexpr TShortCut cF1 = 0x70;

// Asked for at each use and not kept, so an action made before the layer manager exists still
// finds it later.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

ILocalizationMgrPtr Localization() { return Map ? Map->GetLocalization() : nullptr; }

// Tells the main menu which search was used last; without a main menu it does nothing.
void MakeActiveFind(QAction* Action)
{
    if (IMapMainMenu* menu = MapMainMenu())
        menu->SetActiveFind(Action);
}

bool HasFound()
{
    // No service, no list of found objects and an empty list all count as nothing found.
    const ILocalizationMgrPtr loc = Localization();
    const auto found = loc ? loc->GetObj() : nullptr;
    return found && found->GetCount() > 0;
}

} // namespace

TLocalizationActions::TLocalizationActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("LocalizationActions"));
    for (int t = 0; t < LayerTypeCount; ++t) {
        const auto layer = TLayerType(t);
        // A skipped type leaves its FActions slot null, so every loop over the array has to test
        // the slot before using it.
        if (!LocalizableLayerTypes.Contains(layer))
            continue;
        // The table holds the number of the function key, or 0 for no shortcut. Key number 3 gives
        // 0x70 + 3 - 1 = 0x72, the third function key. Zero has to be caught apart, as it would
        // give 0x6F, the code just before the first function key.
        const uint8_t key = LayerSearchFunctionKeys[t];
        QAction* a = AddAction(QStringLiteral("A_Locate_") + LayerTypeCodes[t], cCategory,
                               LayerTypeCaptions[t] + QStringLiteral(" ..."),
                               QStringLiteral("Vyhledat objekt z vrstvy ") + LayerTypeCaptions[t], -1,
                               key ? TShortCut(cF1 + key - 1) : TShortCut(0));
        // LayerSearchExecute reads this number back to find the layer, so it has to stay the index
        // of the type.
        a->setData(t);
        // Hidden until a layer of the type is known to exist.
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { LayerSearchExecute(a); });
        // The test fails only for a layer that exists and holds no data. A missing layer passes,
        // because RefreshRights already hides its command.
        RequireData(a, [layer] {
            const ILayerMgrPtr layers = Layers();
            const std::shared_ptr<ILayerComm> l = layers ? layers->GetLayer(layer) : nullptr;
            return !l || l->HasData();
        }, QStringLiteral("Vrstva ") + LayerTypeCaptions[t]);
        FActions[t] = a;
    }
    A_LocClear = AddAction(QStringLiteral("A_LocClear"), cCategory, QStringLiteral("Zapomenout vyhledané objekty"),
                           QStringLiteral("Vyprázdnt paměť vyhledaných objektů"), -1, 0);
    A_LocShow = AddAction(QStringLiteral("A_LocShow"), cCategory,
                          QStringLiteral("Přesunout výřez na vyhledané objekty"),
                          QStringLiteral("Přesune výřez mapy na vyhledané objekty"), -1, 0);
    A_LocCoordJtsk = AddAction(QStringLiteral("A_LocCoordJtsk"), cCategory, QStringLiteral("JTSK ..."),
                               QStringLiteral("Najít souřadnici zadanou v JTSK"), -1, 0);
    A_LocCoordWGS84 = AddAction(QStringLiteral("A_LocCoordWGS84"), cCategory, QStringLiteral("WGS 84 ..."),
                                QStringLiteral("Najít souřadnici zadanou v WGS 84"), -1, 0);
    connect(A_LocClear, &QAction::triggered, this, &TLocalizationActions::A_LocClearExecute);
    connect(A_LocShow, &QAction::triggered, this, &TLocalizationActions::A_LocShowExecute);
    connect(A_LocCoordJtsk, &QAction::triggered, this, &TLocalizationActions::A_LocCoordJtskExecute);
    connect(A_LocCoordWGS84, &QAction::triggered, this, &TLocalizationActions::A_LocCoordWGS84Execute);
    // Evaluated when the requirement is checked, not here, so a localization service that arrives
    // later is taken into account.
    const auto searching = [] { return bool(Localization()); };
    const QString noSearch = QStringLiteral("Vyhledávání není k dispozici");
    for (QAction* a : {A_LocClear, A_LocShow, A_LocCoordJtsk, A_LocCoordWGS84})
        RequirePiece(a, searching, noSearch);
}

QString TLocalizationActions::SearchRight(TLayerType Layer)
{
    // Registration and check both build the name here. Changing the prefix or a type's code makes
    // it a different right.
    return QStringLiteral("Localization\\") + LayerTypeCodes[Layer];
}

void TLocalizationActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr find = menu ? menu->GetItem(QStringLiteral("LocalizationMnu")) : nullptr;
    if (!find)
        return;
    // The entries are added in the order of the types, but each brings its own position from
    // LayerMenuPositions.
    for (int t = 0; t < LayerTypeCount; ++t)
        if (FActions[t])
            find->Add(mikItem, LayerTypeCodes[t], LayerMenuPositions[t])->SetAction(FActions[t]);
    // The coordinate searches sit in a submenu of their own, whose positions 1 and 2 are separate
    // from the 100 to 103 used in the search menu itself.
    const IMapMenuItemPtr coords = find->Add(mikItem, QString(), 100);
    coords->SetCaption(QStringLiteral("Vyhledat souřadnici"));
    coords->Add(mikItem, QString(), 1)->SetAction(A_LocCoordJtsk);
    coords->Add(mikItem, QString(), 2)->SetAction(A_LocCoordWGS84);
    find->Add(mikSeparator, QString(), 101);
    find->Add(mikItem, QString(), 102)->SetAction(A_LocClear);
    find->Add(mikItem, QString(), 103)->SetAction(A_LocShow);
}

void TLocalizationActions::UpdateActions()
{
    const bool free = !IsAppState(asProcess);
    const ILayerMgrPtr layers = Layers();
    // Without a layer manager the set is empty, which disables all layer commands.
    const TLayerSet active = layers ? layers->ActiveLayers() : TLayerSet();
    for (int t = 0; t < LayerTypeCount; ++t)
        if (QAction* a = FActions[t])
            a->setEnabled(free && a->isVisible() && active.Contains(TLayerType(t)));
    // Nothing to forget or to show while the list of found objects is empty.
    A_LocClear->setEnabled(free && HasFound());
    // Copies the state set on the line above, so the two lines must keep their order.
    A_LocShow->setEnabled(A_LocClear->isEnabled());
    // The coordinate searches need no layer, so just a running process disables them here.
    A_LocCoordJtsk->setEnabled(free);
    A_LocCoordWGS84->setEnabled(free);
}

void TLocalizationActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    const ILayerMgrPtr layers = Layers();
    // Without a localization service no layer counts as excluded; the other conditions still
    // apply.
    const ILocalizationMgrPtr location = Localization();
    const TLayerSet excluded = location ? location->ExcludedLayers() : TLayerSet();
    // A command is visible when its layer exists, is not excluded and the user holds the right.
    // Whether the layer is active is left to UpdateActions, so an inactive layer's command is
    // shown but disabled.
    for (int t = 0; t < LayerTypeCount; ++t)
        if (QAction* a = FActions[t])
            a->setVisible(layers && layers->GetLayer(TLayerType(t)) && !excluded.Contains(TLayerType(t)) && Rights &&
                          Rights->HasRight(SearchRight(TLayerType(t))));
}

void TLocalizationActions::RegisterRights(const IRightsRegPtr& Rights)
{
    const ILayerMgrPtr layers = Layers();
    if (!Rights || !layers)
        return;
    // Rights are registered just for the layers active at the time of the call, a stricter test
    // than the mere existence that RefreshRights asks for.
    const TLayerSet active = layers->ActiveLayers();
    for (int t = 0; t < LayerTypeCount; ++t)
        if (FActions[t] && active.Contains(TLayerType(t)))
            Rights->RegisterRight(SearchRight(TLayerType(t)), QStringLiteral("Vyhledat\\") + LayerTypeCaptions[t],
                                  sgGuests);
}

void TLocalizationActions::LayerSearchExecute(QAction* Action)
{
    if (!Action)
        return;
    // Done before the browser opens, so the command becomes the active search even if no object is
    // picked.
    MakeActiveFind(Action);
    const ILayerMgrPtr layers = Layers();
    const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(TLayerType(Action->data().toInt())) : nullptr;
    if (!layer)
        return;
    std::shared_ptr<IGrfObject> found;
    // Two results differ here: false ends the command without a word, while true with no object
    // brings the warning below.
    if (!layer->Browser(found))
        return;
    if (!found) {
        MessageWarningFmt(QStringLiteral("Grafický objekt nenalezen!"), {});
        return;
    }
    if (const ILocalizationMgrPtr loc = Localization())
        loc->Localize(found);
}

void TLocalizationActions::A_LocCoordJtskExecute()
{
    MakeActiveFind(A_LocCoordJtsk);
    if (const ILocalizationMgrPtr loc = Localization())
        loc->LocateJtsk();
}

void TLocalizationActions::A_LocCoordWGS84Execute()
{
    MakeActiveFind(A_LocCoordWGS84);
    if (const ILocalizationMgrPtr loc = Localization())
        loc->LocateWgs84();
}

void TLocalizationActions::A_LocClearExecute()
{
    const ILocalizationMgrPtr loc = Localization();
    // The list is emptied in place and stays with the service.
    if (const auto found = loc ? loc->GetObj() : nullptr)
        found->Clear();
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    // The windows are redrawn even if there was no list to clear, so that no highlighted object
    // stays on the screen.
    if (const auto windows = gui ? gui->GetMapWindows() : nullptr)
        windows->RedrawSelect();
}

void TLocalizationActions::A_LocShowExecute()
{
    if (const ILocalizationMgrPtr loc = Localization())
        loc->ShowLocalized();
}

void RegisterLocalizationActions()
{
    RegisterLoginGuiPiece(QStringLiteral("TLocalizationActions"), [] {
        // Runs at login. Without a TMapGUI the module is not created at all.
        if (TMapGUI* gui = MapGUI())
            gui->RegisterActionModule<TLocalizationActions>();
    });
}
