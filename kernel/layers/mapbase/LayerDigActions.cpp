/*
 * Builds the map-base submenu of the tools menu and runs its commands. The constructor creates the
 * actions and connects them once; Activate then places them in a menu that may not exist yet.
 * RefreshRights sets which actions are visible, and UpdateActions derives the enabled state from
 * that visibility, so a change of rights reaches it at the next UpdateActions. Commands that touch
 * loaded data look up the current map-base layer at the time of the call and skip that step when
 * there is none.
 */
#include "kernel/layers/mapbase/LayerDigActions.h"
#include "kernel/layers/LayerMenus.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapMenuIntf.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/gui/ActionModuleCreator.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapbase/DigInfoDlg.h"
#include "kernel/layers/mapbase/DigLevelsDlg.h"
#include "kernel/layers/mapbase/LayerDig.h"

#include <QAction>

std::function<bool(QList<TIdaFullName>& Tables)> TLayerDigActions::ChooseTables;

namespace {

// Looks the layer up afresh on each call, so no pointer outlives a change of map. The result is
// null without a map or a layer manager, or when the map base held there is not a TLayerDIG.
std::shared_ptr<TLayerDIG> DigLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<TLayerDIG>(layers->GetDig()) : nullptr;
}

// A set ChooseTables answers alone and the dialog is not opened. On the dialog path Tables is
// written only after the user confirms, so a cancelled choice leaves the caller's list as it was.
bool ChooseDigTables(QList<TIdaFullName>& Tables)
{
    if (TLayerDigActions::ChooseTables)
        return TLayerDigActions::ChooseTables(Tables);
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    TIdaFullNames chosen;
    if (!TOpenTableDlg::Execute(ida->GetDefaultSession(), TLayerDIG::DigDatabase(), chosen, true, TidaFileTypes(),
                                true))
        return false;
    Tables = chosen;
    return true;
}

} // namespace

TLayerDigActions::TLayerDigActions(QObject* Owner) : TMapActionModule(Owner)
{
    setObjectName(QStringLiteral("LayerDigActions"));
    const QString category = QStringLiteral("Nástroje\\Mapový podklad");
    A_DigPalette = AddAction(QStringLiteral("A_DigPalette"), category, QStringLiteral("Paleta ..."),
                             QStringLiteral("Paleta mapového podkladu"), 123, 0);
    A_DigLevels = AddAction(QStringLiteral("A_DigLevels"), category, QStringLiteral("Vrstvy ..."),
                            QStringLiteral("Vrstvy mapového podkladu"), 26, 0);
    A_DigInfo = AddAction(QStringLiteral("A_DigInfo"), category, QStringLiteral("Tabulka souborů ..."),
                          QStringLiteral("Tabulka připojených souborů mapového podkladu"), 204, 0);
    // Connected here and not in Activate, which can run repeatedly: a second connection would run
    // the command twice for one click.
    connect(A_DigPalette, &QAction::triggered, this, [this] { A_DigPaletteExecute(); });
    connect(A_DigLevels, &QAction::triggered, this, [this] { A_DigLevelsExecute(); });
    connect(A_DigInfo, &QAction::triggered, this, [this] { A_DigInfoExecute(); });
}

void TLayerDigActions::Activate()
{
    IMapMainMenu* menu = MapMainMenu();
    const IMapMenuItemPtr tools = menu ? menu->GetItem(QStringLiteral("ToolsMnu")) : nullptr;
    if (!tools)
        return;
    // Built once however often the layer is activated.
    if (tools->GetItem(QStringLiteral("Dig")))
        return;
    tools->Add(mikItem, QStringLiteral("Dig"), MenuPosition)->SetCaption(QStringLiteral("Mapový podklad"));
    const IMapMenuItemPtr dig = tools->GetItem(QStringLiteral("Dig"));
    if (!dig)
        return;
    for (QAction* action : {A_DigInfo, A_DigPalette, A_DigLevels})
        dig->Add(mikItem, QString(), -1)->SetAction(action);
}

// A hidden action is kept disabled as well, so the right checked in RefreshRights also governs
// whether the command can be triggered.
void TLayerDigActions::UpdateActions()
{
    const bool idle = !IsAppState(asProcess);
    for (QAction* action : {A_DigPalette, A_DigLevels, A_DigInfo})
        action->setEnabled(action->isVisible() && idle);
}

// The first argument is the key that RefreshRights later asks for, the second the path shown to
// administrators. The keys for import, export and deletion have no action in this module.
void TLayerDigActions::RegisterRights(const IRightsRegPtr& Rights)
{
    if (!Rights)
        return;
    const QString base = QStringLiteral("Nástroje\\Mapový podklad\\");
    Rights->RegisterRight(RightInfo, base + QStringLiteral("Připojené soubory"), sgUsers);
    Rights->RegisterRight(RightPalette, base + QStringLiteral("Paleta barev"), sgUsers);
    Rights->RegisterRight(RightLevels, base + QStringLiteral("Vrstvy"), sgUsers);
    Rights->RegisterRight(RightImport, base + QStringLiteral("Soubory\\Import"), sgUsers);
    Rights->RegisterRight(RightExport, base + QStringLiteral("Soubory\\Export"), sgUsers);
    Rights->RegisterRight(RightDelete, base + QStringLiteral("Soubory\\Smazat"), sgUsers);
}

// Without a rights manager the three actions are hidden.
void TLayerDigActions::RefreshRights(const IRightsMgrPtr& Rights)
{
    A_DigInfo->setVisible(Rights && Rights->HasRight(RightInfo));
    A_DigPalette->setVisible(Rights && Rights->HasRight(RightPalette));
    A_DigLevels->setVisible(Rights && Rights->HasRight(RightLevels));
}

void TLayerDigActions::A_DigInfoExecute()
{
    TDigInfoDlg::Execute();
}

void TLayerDigActions::A_DigLevelsExecute()
{
    TDigLevelsDlg::ExecuteDig();
}

void TLayerDigActions::A_DigPaletteExecute()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The text under "Right" repeats the value of RightPalette, so the two must be changed
    // together.
    QVariantMap params{{QStringLiteral("LayerType"), int(ltDig)},
                       {QStringLiteral("DatabaseName"), asc ? asc->GetCfgDbName() : QString()},
                       {QStringLiteral("TableName"), TLayerDIG::PaletteTableName},
                       {QStringLiteral("Password"), QString()},
                       {QStringLiteral("Right"), QStringLiteral("Tools\\Dig\\Palette")}};
    RunClassCreator(QStringLiteral("TfrmObjPalette"), params, QStringLiteral("TLayerDigActions.A_DigPaletteExecute"));
    // Reread whatever the editor answered: another user may have changed
    // the palette meanwhile, and the layer should show what is stored.
    if (const std::shared_ptr<TLayerDIG> layer = DigLayer())
        layer->LoadPalette();
}

// The choice comes before the question because the question states the number of tables: for three
// it ends in "(3)?". An empty choice stops before anything is asked.
void TLayerDigActions::A_DigDeleteExecute()
{
    QList<TIdaFullName> tables;
    if (!ChooseDigTables(tables) || tables.isEmpty())
        return;
    if (!ProgressOptionalQuestion(DeleteQuestionKey, QStringLiteral("Opravdu smazat soubory mapového podkladu (") +
                                                         QString::number(tables.size()) + QStringLiteral(")?")))
        return;
    if (const std::shared_ptr<TLayerDIG> layer = DigLayer())
        layer->FileDelete(tables);
}

// The class name equals TLayerDIG::ActionModuleClass; if the two texts differed, the module could
// not be found by that name.
void RegisterLayerDigActions()
{
    RegisterActionModuleCreator<TLayerDigActions>(TLayerDigActions::ClassName, QStringLiteral("LayerDigActions"));
}
