#include "kernel/layers/lighting/TbLgtConnect.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/layers/lighting/OmLgtConnect.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace {

const QString AcceptHint = QStringLiteral("Potvrzení připojení k světelnému zařízení");
const QString CancelHint = QStringLiteral("Zrušit režim připojení k světelnému zařízení");
const QString ClearHint = QStringLiteral("Vymazat připojení k světelnému zařízení");

} // namespace

TTBLgtConnect::TTBLgtConnect(QWidget* Owner) : TConnectModeBar(Owner, Caption, Image, omLgtConnect)
{
    QToolBar* bar = ToolBar();
    LgtConnectBtn = NewItem(this, "LgtConnectBtn", QStringLiteral("Změna připojení"),
                            QStringLiteral("Připojit k jinému světelnému zařízení"), 152);
    LgtConnectBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    LgtConnectBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    TriggersConnect(LgtConnectBtn);
    A_LgtSelect = NewItem(TBActions, "A_LgtSelect", QStringLiteral("Vyhledat zařízení"),
                          QStringLiteral("Vyhledat světelné zařízení"), 150);
    A_LgtSelect->setProperty("Category", Category);
    A_LgtSelect->setProperty("GroupIndex", 1);
    connect(A_LgtSelect, &QAction::triggered, this, [this] { A_LgtSelectExecute(); });
    ClearBtn = NewItem(this, "ClearBtn", QStringLiteral("Vymazat "), ClearHint, 39);
    AcceptBtn = NewItem(this, "AcceptBtn", QStringLiteral("Potvrzení "), AcceptHint, 1);
    AcceptBtn->setShortcut(QKeySequence(Qt::Key_Return));
    AcceptBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    CancelBtn = NewItem(this, "CancelBtn", QString(), CancelHint, -1);
    // The kernel's commands do the work: clear the mode, accept it, end it.
    FCommands.Connect(this, ClearBtn, AcceptBtn, CancelBtn);

    TBXLabelItem3 = NewLabel(bar, "TBXLabelItem3", QStringLiteral("  Inv. č."));
    InventoryNumberEdi =
        NewEdit(bar, "InventoryNumberEdi", 120, QStringLiteral("Inventářní číslo světelného zařízení"));

    bar->addAction(LgtConnectBtn);
    bar->addWidget(TBXLabelItem3);
    bar->addWidget(InventoryNumberEdi);
    bar->addSeparator()->setObjectName(QStringLiteral("TBXSeparatorItem2"));
    // The list button is the select action itself.
    LapMnu = A_LgtSelect;
    bar->addAction(LapMnu);
    bar->addAction(ClearBtn);
    bar->addSeparator()->setObjectName(QStringLiteral("TBSeparatorItem3"));
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
}

void TTBLgtConnect::Activate()
{
    TConnectModeBar::Activate();
    FConnect = BindAppAction(LgtConnectBtn, DbActionName(dbaLgtConnect), QStringLiteral("Změna připojení"),
                             QStringLiteral("Připojit k jinému světelnému zařízení"));
    FCommands.Bind();
    SetItemHint(AcceptBtn, AcceptHint);
    SetItemHint(CancelBtn, CancelHint);
    SetItemHint(ClearBtn, ClearHint);
}

std::shared_ptr<TOMLgtConnect> TTBLgtConnect::Running()
{
    return RunningMode<TOMLgtConnect>(omLgtConnect);
}

void TTBLgtConnect::UpdateControls()
{
    TConnectModeBar::UpdateControls();
    QToolBar* bar = ToolBar();
    bar->setUpdatesEnabled(false);
    HideUnlessOffered(dbaLgtConnect);
    const bool active = ModeOnTop(omLgtConnect);
    FCommands.Enable(active);
    FollowConnect(LgtConnectBtn);
    const bool editing = active && !IsAppState(asProcess);
    A_LgtSelect->setEnabled(editing);
    InventoryNumberEdi->setEnabled(editing);
    const std::shared_ptr<TOMLgtConnect> mode = Running();
    InventoryNumberEdi->setText(mode ? mode->GetInventoryNumber() : QString());
    bar->setUpdatesEnabled(true);
}

void TTBLgtConnect::A_LgtSelectExecute()
{
    const std::shared_ptr<TOMLgtConnect> mode = Running();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerLgt> lgt = layers ? layers->GetLgt() : nullptr;
    if (!mode || !lgt)
        return;
    QString number = mode->GetInventoryNumber();
    if (lgt->Select(number, 0))
        mode->SetInventoryNumber(number);
}

void RegisterLgtConnectToolBarClass()
{
    RegisterModeToolBarClass(QStringLiteral("TTBLgtConnect"), TTBLgtConnect::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBLgtConnect>(); });
}
