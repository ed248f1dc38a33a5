/*
 * Lays out the tool bar of the mode that connects an object to a lighting device and links its
 * controls to the running mode. The bar keeps no connection state of its own: the field's text and
 * the selection command both ask for the running mode each time. A device picked from the layer's
 * selection is passed to the mode, which holds the connected device.
 */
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

TTBLgtConnect::TTBLgtConnect(QWidget* Owner) : TPointConnectBar(Owner, Caption, Image, omLgtConnect, dbaLgtConnect)
{
    QToolBar* bar = ToolBar();
    const QString connectCaption = QStringLiteral("Změna připojení");
    const QString connectHint = QStringLiteral("Připojit k jinému světelnému zařízení");
    LgtConnectBtn = NewItem(this, "LgtConnectBtn", connectCaption, connectHint, 152);
    // With this context Ctrl+U reacts only while the focus is in a widget holding the action or in
    // one of that widget's children, so it does not take the key from the rest of the application.
    LgtConnectBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    LgtConnectBtn->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    MakeConnectButton(LgtConnectBtn, connectCaption, connectHint);
    A_LgtSelect = NewItem(TBActions, "A_LgtSelect", QStringLiteral("Vyhledat zařízení"),
                          QStringLiteral("Vyhledat světelné zařízení"), 150);
    A_LgtSelect->setProperty("Category", Category);
    A_LgtSelect->setProperty("GroupIndex", 1);
    connect(A_LgtSelect, &QAction::triggered, this, [this] { A_LgtSelectExecute(); });
    // The three groups are clear, accept and cancel, each with its caption, its hint and a number;
    // cancel has an empty caption.
    MakeModeItems({QStringLiteral("Vymazat "), ClearHint, 39}, {QStringLiteral("Potvrzení "), AcceptHint, 1},
                  {QString(), CancelHint, -1});

    TBXLabelItem3 = NewLabel(bar, "TBXLabelItem3", QStringLiteral("  Inv. č."));
    InventoryNumberEdi =
        NewEdit(bar, "InventoryNumberEdi", 120, QStringLiteral("Inventářní číslo světelného zařízení"));

    // A tool bar shows its items in the order they are added, so the label has to come right
    // before the field it describes.
    bar->addAction(LgtConnectBtn);
    bar->addWidget(TBXLabelItem3);
    bar->addWidget(InventoryNumberEdi);
    AddModeItems(A_LgtSelect);
}

std::shared_ptr<TOMLgtConnect> TTBLgtConnect::Running()
{
    return RunningMode<TOMLgtConnect>(omLgtConnect);
}

void TTBLgtConnect::ShowMode(bool Editing)
{
    // Editing governs only whether the field can be used; the number is refreshed in either case,
    // and is emptied when no mode is running.
    InventoryNumberEdi->setEnabled(Editing);
    const std::shared_ptr<TOMLgtConnect> mode = Running();
    InventoryNumberEdi->setText(mode ? mode->GetInventoryNumber() : QString());
}

void TTBLgtConnect::A_LgtSelectExecute()
{
    const std::shared_ptr<TOMLgtConnect> mode = Running();
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerLgt> lgt = layers ? layers->GetLgt() : nullptr;
    if (!mode || !lgt)
        return;
    // The variable carries the connected number into Select and the chosen one out of it. The mode
    // is changed only when Select answers true, so a declined selection keeps the present
    // connection.
    QString number = mode->GetInventoryNumber();
    if (lgt->Select(number, 0))
        mode->SetInventoryNumber(number);
}

void RegisterLgtConnectToolBarClass()
{
    // The callback creates nothing at registration; the bar is registered with whichever TMapGUI
    // is handed in when the callback runs.
    RegisterModeToolBarClass(QStringLiteral("TTBLgtConnect"), TTBLgtConnect::staticMetaObject,
                             [](TMapGUI& Gui) { Gui.RegisterToolBar<TTBLgtConnect>(); });
}
