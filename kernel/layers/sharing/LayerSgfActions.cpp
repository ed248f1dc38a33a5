/*
 * Puts the command for managing sharings into the tools menu and turns the layer's find entry into
 * a submenu. The constructor makes the action, Activate places it, RefreshRights shows or hides
 * it, and UpdateActions enables it according to that visibility. The entries of the submenu are
 * made by the layer, which Activate and RefreshRights ask for them.
 */
#include "kernel/layers/sharing/LayerSgfActions.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/layers/LayerMenus.h"
#include "kernel/layers/sharing/LayerSgfIntf.h"
#include "kernel/layers/sharing/SharingTableDlg.h"

#include <QAction>

// The same path registers the right and queries it, so both uses must stay equal. RightCaption
// names its levels one for one.
const QStringList TLayerSgfActions::RightPath = {QStringLiteral("Tools"), QStringLiteral("Sgf"),
                                                 QStringLiteral("EditSharing")};
const QStringList TLayerSgfActions::RightCaption = {QStringLiteral("Nástroje"), QStringLiteral("Sdílené soubory"),
                                                    QStringLiteral("Editovat sdílení")};

namespace {

const QString ModuleName = QStringLiteral("LayerSgfActions");
constexpr int EditSharingImage = 204;

ILayerSgfPtr sgfLayer()
{
    // Null when the map, the layer manager or the layer is absent; the callers then skip the menu
    // update.
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSgf>(layers->GetLayer(ltSgf)) : nullptr;
}

} // namespace

TLayerSgfActions::TLayerSgfActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(ModuleName);
    A_EditSharing = AddAction(QStringLiteral("A_EditSharing"), QStringLiteral("Nástroje"),
                              QStringLiteral("Správa sdílených souborů ..."),
                              QStringLiteral("Správa sdílených souborů"), EditSharingImage, 0);
    connect(A_EditSharing, &QAction::triggered, this, [] { TSharingTableDlg::Execute(); });
}

void TLayerSgfActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    if (!menu)
        return;
    layermenus::PlaceInToolsMenu(*menu, A_EditSharing);
    if (const IMapMenuItemPtr item = layermenus::FindMenuEntry(*menu, ltSgf)) {
        // The find menu's general entry of the layer becomes the submenu of
        // its shared files: one entry per file instead of a command that
        // would first ask which file.
        if (item->Action() && item->ItemCount() == 0)
            item->SetAction(nullptr);
        item->SetCaption(LayerTypeCaptions[ltSgf]);
        // Shown only while the layer has put shared files into it.
        const std::weak_ptr<IMapMenuItem> weak = item;
        item->SetOnVisible([weak] {
            const IMapMenuItemPtr shown = weak.lock();
            return shown && shown->ItemCount() > 0;
        });
    }
    // Comes last, as the layer fills the item prepared above.
    if (const ILayerSgfPtr layer = sgfLayer())
        layer->UpdateLocalizationActions();
}

void TLayerSgfActions::UpdateActions()
{
    // A hidden command stays disabled as well, so visibility must be settled by RefreshRights
    // first.
    A_EditSharing->setEnabled(A_EditSharing->isVisible() && !IsAppState(asProcess));
}

void TLayerSgfActions::RegisterRights(const IRightsRegPtr& Rights)
{
    TMapActionModule::RegisterRights(Rights);
    if (Rights)
        Rights->RegisterRight(RightPath, sgAdministrators, RightCaption);
}

void TLayerSgfActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    // Without a rights manager the command is hidden.
    A_EditSharing->setVisible(Rights && Rights->HasRight(RightPath));
    if (const ILayerSgfPtr layer = sgfLayer())
        layer->UpdateLocalizationActions();
}

void RegisterLayerSgfActions()
{
    // The class name must equal TLayerSgf::ActionModuleClass, by which the layer starts the
    // module.
    RegisterActionModuleCreator<TLayerSgfActions>(TLayerSgfActions::ClassName, ModuleName);
}
