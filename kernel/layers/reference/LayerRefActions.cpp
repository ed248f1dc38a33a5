/*
 * Adds the tools menu command for the table of attached reference files and declares the rights of
 * these files. RegisterLayerRefActions() makes the module's class known to the creator registry,
 * the constructor builds the action, and triggering it opens the dialog. Activate() works in two
 * steps: the caption is set at once, the layer's own entries follow from the event loop. The
 * rights come from the one static table, which RegisterRights() walks row by row.
 */
#include "kernel/layers/reference/LayerRefActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/layers/reference/RefFilesDlg.h"

#include <QAction>
#include <QTimer>

namespace {

// The rights of the reference files, as the rights administration lists
// them. The import from design files is registered as "DGN" while its
// checks ask for "Dgn": right names compare without regard to case.
struct TRefRight
{
    const char* Name;
    const char* Description;
    // Handed to the registry as a TSystemGroup, so the number has to be a valid value of that
    // enumeration.
    int Groups;
};

const TRefRight RefRights[] = {
    {"Tools\\Ref\\Table", "Nástroje\\Referenční soubory\\Tabulka připojených souborů", 1},
    {"Tools\\Ref\\Import\\Grf", "Nástroje\\Referenční soubory\\Import\\Interní formát", 1},
    {"Tools\\Ref\\Import\\DGN", "Nástroje\\Referenční soubory\\Import\\DGN", 1},
    {"Tools\\Ref\\Import\\Shp", "Nástroje\\Referenční soubory\\Import\\Shapefile", 1},
    {"Tools\\Ref\\Delete", "Nástroje\\Referenční soubory\\Smazat soubor", 1},
    {"Tools\\Ref\\EditObjLinkDbTable", "Nástroje\\Referenční soubory\\Editovat tabulku externích databází", 2},
    {"Tools\\Ref\\EditObjPalette", "Nástroje\\Referenční soubory\\Editovat paletu barev", 2},
    {"Tools\\Ref\\RenewFileInfo", "Nástroje\\Referenční soubory\\Přepočítat systémovou entitu", 1},
};

// Gives null without a map, without a layer manager, or when the layer under ltRef is not a
// TLayerRef, so callers have to test the result.
std::shared_ptr<TLayerRef> RefLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef)) : nullptr;
}

} // namespace

TLayerRefActions::TLayerRefActions(QObject* Owner)
    : TToolsCommandModule(Owner, TRefFilesDlg::RightTable, MenuPosition)
{
    setObjectName(QStringLiteral("LayerRefActions"));
    A_RefTable = Command(AddAction(QStringLiteral("A_RefTable"), QStringLiteral("Nástroje"),
                                   QStringLiteral("Referenční soubory ..."),
                                   QStringLiteral("Tabulka připojených referenčních souborů"), 204, 0),
                         [this] { A_RefTableExecute(); });
}

void TLayerRefActions::Activate()
{
    TToolsCommandModule::Activate();
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    if (const IMapMenuItemPtr find = menu->GetItem(QStringLiteral("LocalizationMnu")))
        if (const IMapMenuItemPtr ref = find->GetItem(LayerTypeSigns[ltRef]))
            ref->SetCaption(QStringLiteral("Referenční soubory"));
    // The entries rebuild the main menu, which is not done from inside the
    // activation's own handling of it.
    QTimer::singleShot(0, [] {
        // The layer is looked up when the timer fires. The lambda captures nothing, so it stays
        // valid even if this module or the map has gone by then.
        if (const std::shared_ptr<TLayerRef> layer = RefLayer())
            layer->UpdateLocalizationActions();
    });
}

void TLayerRefActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    // Descriptions hold Czech letters and are decoded as UTF-8; the right names are plain ASCII,
    // for which Latin-1 is enough.
    for (const TRefRight& r : RefRights)
        Rights->RegisterRight(QString::fromLatin1(r.Name), QString::fromUtf8(r.Description), TSystemGroup(r.Groups));
}

void TLayerRefActions::A_RefTableExecute()
{
    TRefFilesDlg::Execute();
}

void RegisterLayerRefActions()
{
    RegisterActionModuleCreator<TLayerRefActions>(TLayerRefActions::ClassName, QStringLiteral("LayerRefActions"));
}
