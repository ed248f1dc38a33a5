/*
 * Builds the bar's actions and fields and links them to the road connect mode. The handlers fetch
 * the running mode anew and do nothing without one; choices from the browsers and the clearing go
 * through SetRoadLap, confirmation through AcceptRoadLap. In the other direction UpdateControls
 * reads the mode and sets what is enabled, visible and shown. No pointer to the mode is kept, so
 * its end needs no notice here.
 */
#include "kernel/layers/roads/layer/TbRdnConnect.h"

#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/roads/layer/OmRdnConnect.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

namespace {

constexpr int cFindImage = 150;
constexpr int cAcceptImage = 1;
constexpr int cClearImage = 39;

using netlayers::RdnLayer;

} // namespace

TTbRdnConnect::TTbRdnConnect(QWidget* Owner) : TNetConnectBar(Owner, Caption, Image, omRdnConnect)
{
    QToolBar* bar = ToolBar();
    RdnConnectBtn = NewItem(this, "RdnConnectBtn", QStringLiteral("Připojit k úseku silniční sítě"),
                            QStringLiteral("Připojit k úseku silniční sítě"), Image);
    RdnConnectBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    TriggersConnect(RdnConnectBtn);
    A_RoadLapSelect = NewItem(TBActions, "A_RoadLapSelect", QStringLiteral("Úsek ..."),
                              QStringLiteral("Vyhledat úsek silniční sítě v seznamu"), -1);
    A_RoadCrossSelect = NewItem(TBActions, "A_RoadCrossSelect", QStringLiteral("Uzel ..."),
                                QStringLiteral("Vyhledat uzel silniční sítě v seznamu"), -1);
    A_RoadLapAccept = NewItem(TBActions, "A_RoadLapAccept", QStringLiteral("Potvrzení připojení"),
                              QStringLiteral("Potvrzení připojení"), cAcceptImage);
    // Key_Return is the main Enter key; Qt reports the keypad's as Key_Enter. Since a disabled
    // action does not react to its shortcut, Return triggers this one only while UpdateControls
    // has it enabled.
    A_RoadLapAccept->setShortcut(QKeySequence(Qt::Key_Return));
    A_RoadLapClear = NewItem(TBActions, "A_RoadLapClear", QStringLiteral("Vymazat připojení"),
                             QStringLiteral("Vymazat připojení"), cClearImage);
    // Passing this as the context object makes Qt drop the connection when the bar is destroyed,
    // so the lambda cannot run on a dead bar.
    connect(A_RoadLapSelect, &QAction::triggered, this, [this] { A_RoadLapSelectExecute(); });
    connect(A_RoadCrossSelect, &QAction::triggered, this, [this] { A_RoadCrossSelectExecute(); });
    connect(A_RoadLapAccept, &QAction::triggered, this, [this] { A_RoadLapAcceptExecute(); });
    connect(A_RoadLapClear, &QAction::triggered, this, [this] { A_RoadLapClearExecute(); });

    UsekLab = NewLabel(bar, "UsekLab", QStringLiteral(" Úsek "));
    CrossLab = NewLabel(bar, "CrossLab", QStringLiteral(" Uzel"));
    LapNumber1Edi = NewEdit(bar, "LapNumber1Edi", 60);
    DotLab = NewLabel(bar, "DotLab", QStringLiteral(" · "));
    // The label's own font is copied and changed, so that family and size stay and only the weight
    // differs.
    QFont bold = DotLab->font();
    bold.setBold(true);
    DotLab->setFont(bold);
    LapNumber2Edi = NewEdit(bar, "LapNumber2Edi", 60);
    RoadLab = NewLabel(bar, "RoadLab", QStringLiteral(" Silnice"));
    LapNameEdi = NewEdit(bar, "LapNameEdi", 120);

    // Both browse actions must already exist here, as their pointers are passed by value.
    MakeFind(A_RoadLapSelect, A_RoadCrossSelect, false, cFindImage);

    // A tool bar shows its items in the order they are added, so these lines, not the creation
    // order above, set the layout.
    bar->addAction(RdnConnectBtn);
    bar->addSeparator();
    AddControls({UsekLab, CrossLab, LapNumber1Edi, DotLab, LapNumber2Edi, RoadLab, LapNameEdi});
    AddFindButton();
    bar->addAction(A_RoadLapClear);
    bar->addSeparator();
    bar->addAction(A_RoadLapAccept);
}

void TTbRdnConnect::Activate()
{
    TConnectModeBar::Activate();
    FConnect = AppAction(DbActionName(dbaRdnConnect));
    // When the application has no such action, the button keeps the image given in the
    // constructor.
    if (FConnect)
        RdnConnectBtn->setIcon(FConnect->icon());
}

std::shared_ptr<TOmRdnConnect> TTbRdnConnect::Running() { return RunningMode<TOmRdnConnect>(omRdnConnect); }

void TTbRdnConnect::UpdateControls()
{
    TConnectModeBar::UpdateControls();
    QToolBar* bar = ToolBar();
    // Painting is held back while several controls change, to avoid flicker. It is switched on
    // again in the last line, so an early return added in between would leave the bar frozen.
    bar->setUpdatesEnabled(false);
    HideUnlessOffered(dbaRdnConnect);
    const IMapOMDPtr omd = Omd();
    // The mode must be the active one and the application must not be in the asProcess state;
    // otherwise the actions and fields are greyed.
    const bool active = omd && omd->ActiveMode() == omRdnConnect && !IsAppState(asProcess);
    const std::shared_ptr<TOmRdnConnect> mode = Running();
    A_RoadLapAccept->setEnabled(active && mode && mode->CanAcceptRoadLap());
    A_RoadLapSelect->setEnabled(active);
    A_RoadLapClear->setEnabled(active);
    for (QLineEdit* edit : {LapNumber1Edi, LapNumber2Edi, LapNameEdi})
        edit->setEnabled(active);
    // Offered by the mode's permission alone, so it can be visible while the other actions are
    // disabled.
    A_RoadCrossSelect->setVisible(mode && mode->GetAllowJunction());
    FollowConnect(RdnConnectBtn);
    // Without a mode the fields are emptied, so the last connection does not stay on show.
    if (!mode) {
        for (QLineEdit* edit : {LapNumber1Edi, LapNumber2Edi, LapNameEdi})
            edit->clear();
    } else {
        const TRoadLapInfo info = mode->RoadLapInfo();
        // A junction arrives as (0, number), a lap with both numbers set.
        ShowTarget(info.RoadLap.Junction1, info.RoadLap.Junction2, LapNumber1Edi, LapNumber2Edi);
        LapNameEdi->setText(info.RoadNumber);
    }
    bar->setUpdatesEnabled(true);
}

void TTbRdnConnect::A_RoadLapSelectExecute()
{
    const std::shared_ptr<TOmRdnConnect> mode = Running();
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    if (!mode || !rdn)
        return;
    // The current lap goes in as the browser's starting value and comes back as the chosen one. If
    // the browser answers false, the candidate stays as it was.
    TRoadLap lap = mode->RoadLap();
    if (rdn->SelectRoadLap(lap))
        mode->SetRoadLap(lap);
}

void TTbRdnConnect::A_RoadCrossSelectExecute()
{
    const std::shared_ptr<TOmRdnConnect> mode = Running();
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    if (!mode || !rdn)
        return;
    // For a lap (12, 15) the browser starts from junction 15. Choosing 20 gives the key (0, 20),
    // whose zero makes SetRoadLap look for a junction instead of a lap.
    int32_t junction = mode->RoadLap().Junction2;
    if (rdn->SelectJunction(junction))
        mode->SetRoadLap(MakeRoadLap(0, junction));
}

// There is no test of CanAcceptRoadLap here; the action's enabled state, set in UpdateControls,
// stands for it.
void TTbRdnConnect::A_RoadLapAcceptExecute()
{
    if (const std::shared_ptr<TOmRdnConnect> mode = Running())
        mode->AcceptRoadLap();
}

void TTbRdnConnect::A_RoadLapClearExecute()
{
    // Changes the mode's key and candidate only; the edited object's items are not touched before
    // AcceptRoadLap.
    if (const std::shared_ptr<TOmRdnConnect> mode = Running())
        mode->SetRoadLap(TRoadLap{});
}
