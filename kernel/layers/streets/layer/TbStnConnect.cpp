/*
 * Builds the bar and keeps it in step with the running street connect mode. Its command items
 * trigger a bound application command; accept, cancel and clear call the mode dispatcher directly
 * while none is bound. The constructor wires the items, Activate binds them by command name, and
 * UpdateControls reads the mode again to set states and texts. FBoundItems and FBound are parallel
 * arrays indexed by the bi constants. The two choosers pass their result back through the mode's
 * SetStreetLap.
 */
#include "kernel/layers/streets/layer/TbStnConnect.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/streets/layer/OmStnConnect.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace {

// The bound items, in the order of FBoundItems.
enum : size_t { biConnect, biAccept, biCancel, biClear };

using netlayers::StnLayer;

} // namespace

TTbStnConnect::TTbStnConnect(QWidget* Owner) : TNetConnectBar(Owner, Caption, Image, omStnConnect)
{
    QToolBar* bar = ToolBar();
    StnConnectBtn = NewItem(this, "StnConnectBtn", QStringLiteral("Připojit k úseku uliční sítě"),
                            QStringLiteral("Připojit k úseku uliční sítě"), -1);
    A_StreetLapSelect = NewItem(TBActions, "A_StreetLapSelect", QStringLiteral("Úsek ..."),
                                QStringLiteral("Vyhledat úsek uliční sítě v seznamu"), -1);
    A_StreetCrossSelect = NewItem(TBActions, "A_StreetCrossSelect", QStringLiteral("Křižovatku ..."),
                                  QStringLiteral("Vyhledat křižovatku uliční sítě v seznamu"), -1);
    connect(A_StreetLapSelect, &QAction::triggered, this, [this] { A_StreetLapSelectExecute(); });
    connect(A_StreetCrossSelect, &QAction::triggered, this, [this] { A_StreetCrossSelectExecute(); });
    ClearBtn = NewItem(this, "ClearBtn", QStringLiteral("Vymazat připojení k úseku"),
                       QStringLiteral("Vymazat připojení k úseku"), -1);
    AcceptBtn = NewItem(this, "AcceptBtn", QStringLiteral("Potvrzení úseku"), QStringLiteral("Potvrzení úseku"), -1);
    CancelBtn = NewItem(this, "CancelBtn", QStringLiteral("Zrušit"), QStringLiteral("Zrušit"), -1);
    // The order must match the bi constants, or Bind and UpdateControls would pair items with the
    // wrong commands.
    FBoundItems = {StnConnectBtn, AcceptBtn, CancelBtn, ClearBtn};
    // Until an application command is bound, each item does the command's
    // work itself.
    connect(StnConnectBtn, &QAction::triggered, this, [this] {
        // Starting a connection has no direct substitute, so the item does nothing while unbound.
        if (FBound[biConnect])
            FBound[biConnect]->trigger();
    });
    connect(AcceptBtn, &QAction::triggered, this, [this] {
        // FBound holds QPointers, which turn null when the application's action is destroyed;
        // testing at each click brings the direct path back in that case.
        if (FBound[biAccept]) {
            // The dispatcher is asked again here because the enabled state dates from the last
            // UpdateControls.
            FBound[biAccept]->trigger();
        } else if (const IMapOMDPtr omd = Omd(); omd && omd->CanAccept()) {
            // The dispatcher ends the mode it accepted.
            omd->Accept();
        }
    });
    connect(CancelBtn, &QAction::triggered, this, [this] {
        if (FBound[biCancel])
            FBound[biCancel]->trigger();
        else if (const IMapOMDPtr omd = Omd())
            omd->ModeDeactivate(omStnConnect);
    });
    connect(ClearBtn, &QAction::triggered, this, [this] {
        if (FBound[biClear])
            FBound[biClear]->trigger();
        else if (const IMapOMDPtr omd = Omd(); omd && omd->CanClear())
            omd->Clear();
    });

    UsekLab = NewLabel(bar, "UsekLab", QStringLiteral(" Úsek "));
    CrossLab = NewLabel(bar, "CrossLab", QStringLiteral(" Křižovatka"));
    Crossing1Edi = NewEdit(bar, "Crossing1Edi", 60);
    DotLab = NewLabel(bar, "DotLab", QStringLiteral(" · "));
    Crossing2Edi = NewEdit(bar, "Crossing2Edi", 60);
    StreetLab = NewLabel(bar, "StreetLab", QStringLiteral(" Ulice "));
    LapNameEdi = NewEdit(bar, "LapNameEdi", 160);
    GIDLab = NewLabel(bar, "GIDLab", QStringLiteral(" GID"));
    GidEdi = NewEdit(bar, "GidEdi", 110);

    // The two choosers are handed over here and are not added to the bar one by one below.
    MakeFind(A_StreetLapSelect, A_StreetCrossSelect, true, -1);

    bar->addAction(StnConnectBtn);
    bar->addSeparator();
    AddControls({UsekLab, CrossLab, Crossing1Edi, DotLab, Crossing2Edi, StreetLab, LapNameEdi, GIDLab, GidEdi});
    AddFindButton();
    bar->addAction(ClearBtn);
    bar->addSeparator();
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);
}

// Ties one item to an application command. A non-empty Hint wins over the command's own texts; an
// empty one takes them over. Index is not checked and must be one of the bi constants.
void TTbStnConnect::Bind(size_t Index, const QString& ActionName, const QString& Hint)
{
    QAction* item = FBoundItems[Index];
    FBound[Index] = AppAction(ActionName);
    // When the command is not found, the item keeps the icon it had, and FBound stays null so that
    // the click handlers see it as unbound.
    if (FBound[Index]) {
        item->setIcon(FBound[Index]->icon());
        if (Hint.isEmpty()) {
            item->setToolTip(FBound[Index]->toolTip());
            item->setStatusTip(FBound[Index]->statusTip());
        }
    }
    // Applied with or without a command, so the fixed texts show in both cases.
    if (!Hint.isEmpty()) {
        item->setToolTip(Hint);
        item->setStatusTip(Hint);
    }
}

void TTbStnConnect::Activate()
{
    // Every activation looks the commands up again and replaces the earlier pointers.
    TConnectModeBar::Activate();
    Bind(biConnect, DbActionName(dbaStnConnect), QString());
    Bind(biAccept, QStringLiteral("A_AcceptMode"), QStringLiteral("Potvrzení úseku"));
    Bind(biCancel, QStringLiteral("A_CancelMode"), QString());
    Bind(biClear, QStringLiteral("A_ClearMode"), QStringLiteral("Vymazat připojení k úseku"));
}

std::shared_ptr<TOmStnConnect> TTbStnConnect::Running() { return RunningMode<TOmStnConnect>(omStnConnect); }

void TTbStnConnect::UpdateControls()
{
    TConnectModeBar::UpdateControls();
    QToolBar* bar = ToolBar();
    // Holds back repainting while many controls change. An early return before updates are enabled
    // again would leave the bar frozen.
    bar->setUpdatesEnabled(false);
    HideUnlessOffered(dbaStnConnect);
    const IMapOMDPtr omd = Omd();
    const bool active = omd && omd->ActiveMode() == omStnConnect;
    // Choosing and editing also need the application to be out of the asProcess state, whereas
    // accept, cancel and clear depend only on the mode being active.
    const bool editing = active && !IsAppState(asProcess);
    const std::shared_ptr<TOmStnConnect> mode = Running();
    // The connect item is left out because it starts the mode and so must be usable while the mode
    // is not active.
    for (size_t k : {biAccept, biCancel, biClear}) {
        const QPointer<QAction>& bound = FBound[k];
        // A bound command decides for itself. Unbound, cancel passes both brackets and is enabled,
        // while accept and clear follow CanAccept and CanClear.
        const bool commandEnabled = bound ? bound->isEnabled() : (k != biAccept || (omd && omd->CanAccept())) &&
                                                                    (k != biClear || (omd && omd->CanClear()));
        FBoundItems[k]->setEnabled(commandEnabled && active);
    }
    // While unbound, the item keeps its present enabled state.
    if (FBound[biConnect])
        StnConnectBtn->setEnabled(FBound[biConnect]->isEnabled());
    A_StreetLapSelect->setEnabled(editing);
    A_StreetCrossSelect->setEnabled(editing);
    // Follows the mode's own setting, and is hidden when no mode runs.
    A_StreetCrossSelect->setVisible(mode && mode->GetAllowCrossings());
    for (QLineEdit* edit : {Crossing1Edi, Crossing2Edi, LapNameEdi})
        edit->setEnabled(editing);
    if (mode) {
        // All zeros when the mode has no target, which also hides the two GID controls below.
        const TStreetLapInfo info = mode->GetLapInfo();
        // A crossing arrives as 0 and its number, for example 0 and 17; a lap has a first number
        // other than 0.
        ShowTarget(info.StreetLap.Crossing1, info.StreetLap.Crossing2, Crossing1Edi, Crossing2Edi);
        const std::shared_ptr<ILayerStn> stn = StnLayer();
        // The mode holds only the street's number; the name comes from the layer, and the field is
        // blank without one.
        LapNameEdi->setText(stn ? stn->StreetName(info.StreetNumber, QString()) : QString());
        Show(GIDLab, info.GID != 0);
        Show(GidEdi, info.GID != 0);
        GidEdi->setText(info.GID != 0 ? FloatToStrGrouped(0, false, double(info.GID)) : QString());
    } else {
        for (QLineEdit* edit : {Crossing1Edi, Crossing2Edi, LapNameEdi})
            edit->clear();
    }
    bar->setUpdatesEnabled(true);
}

void TTbStnConnect::A_StreetLapSelectExecute()
{
    const std::shared_ptr<TOmStnConnect> mode = Running();
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!mode || !stn)
        return;
    // Goes in as the current target to position the list and comes back as the choice; when the
    // selection returns false the mode is left alone.
    TStreetLap lap = mode->GetStreetLap();
    if (stn->SelectStreetLap(lap))
        mode->SetStreetLap(lap);
}

void TTbStnConnect::A_StreetCrossSelectExecute()
{
    const std::shared_ptr<TOmStnConnect> mode = Running();
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    if (!mode || !stn)
        return;
    // Crossing2 is the crossing's own number or a lap's second one, so with lap {5, 8} as target
    // the list starts from crossing 8.
    int32_t crossing = mode->GetStreetLap().Crossing2;
    if (stn->SelectCrossing(crossing))
        mode->SetStreetLap(TStreetLap{0, crossing});
}
