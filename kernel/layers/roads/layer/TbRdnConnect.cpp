#include "kernel/layers/roads/layer/TbRdnConnect.h"

#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapOMD.h"
#include "kernel/layers/roads/layer/OmRdnConnect.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

const QString TTbRdnConnect::Caption = QStringLiteral("Připojení úseku silniční sítě");

namespace {

constexpr int cFindImage = 150;
constexpr int cAcceptImage = 1;
constexpr int cClearImage = 39;

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

std::shared_ptr<ILayerRdn> Rdn()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetRdn() : nullptr;
}

} // namespace

TTbRdnConnect::TTbRdnConnect(QWidget* Owner) : TConnectModeBar(Owner, Caption, Image, omRdnConnect)
{
    QToolBar* bar = ToolBar();
    RdnConnectBtn = NewItem(this, "RdnConnectBtn", QStringLiteral("Připojit k úseku silniční sítě"),
                            QStringLiteral("Připojit k úseku silniční sítě"), Image);
    RdnConnectBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    connect(RdnConnectBtn, &QAction::triggered, this, [this] {
        if (FConnect)
            FConnect->trigger();
    });
    A_RoadLapSelect = NewItem(TBActions, "A_RoadLapSelect", QStringLiteral("Úsek ..."),
                              QStringLiteral("Vyhledat úsek silniční sítě v seznamu"), -1);
    A_RoadCrossSelect = NewItem(TBActions, "A_RoadCrossSelect", QStringLiteral("Uzel ..."),
                                QStringLiteral("Vyhledat uzel silniční sítě v seznamu"), -1);
    A_RoadLapAccept = NewItem(TBActions, "A_RoadLapAccept", QStringLiteral("Potvrzení připojení"),
                              QStringLiteral("Potvrzení připojení"), cAcceptImage);
    A_RoadLapAccept->setShortcut(QKeySequence(Qt::Key_Return));
    A_RoadLapClear = NewItem(TBActions, "A_RoadLapClear", QStringLiteral("Vymazat připojení"),
                             QStringLiteral("Vymazat připojení"), cClearImage);
    connect(A_RoadLapSelect, &QAction::triggered, this, [this] { A_RoadLapSelectExecute(); });
    connect(A_RoadCrossSelect, &QAction::triggered, this, [this] { A_RoadCrossSelectExecute(); });
    connect(A_RoadLapAccept, &QAction::triggered, this, [this] { A_RoadLapAcceptExecute(); });
    connect(A_RoadLapClear, &QAction::triggered, this, [this] { A_RoadLapClearExecute(); });

    UsekLab = NewLabel(bar, "UsekLab", QStringLiteral(" Úsek "));
    CrossLab = NewLabel(bar, "CrossLab", QStringLiteral(" Uzel"));
    LapNumber1Edi = NewEdit(bar, "LapNumber1Edi", 60);
    DotLab = NewLabel(bar, "DotLab", QStringLiteral(" · "));
    QFont bold = DotLab->font();
    bold.setBold(true);
    DotLab->setFont(bold);
    LapNumber2Edi = NewEdit(bar, "LapNumber2Edi", 60);
    RoadLab = NewLabel(bar, "RoadLab", QStringLiteral(" Silnice"));
    LapNameEdi = NewEdit(bar, "LapNameEdi", 120);

    FindMnu = new QMenu(bar);
    FindMnu->setObjectName(QStringLiteral("FindMnu"));
    LapMnu = FindMnu->addAction(A_RoadLapSelect->text());
    LapMnu->setObjectName(QStringLiteral("LapMnu"));
    CrossMnu = FindMnu->addAction(A_RoadCrossSelect->text());
    CrossMnu->setObjectName(QStringLiteral("CrossMnu"));
    for (auto [item, action] : {std::pair{LapMnu, A_RoadLapSelect}, std::pair{CrossMnu, A_RoadCrossSelect}}) {
        item->setToolTip(action->toolTip());
        connect(item, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::changed, item, [item, action] {
            item->setEnabled(action->isEnabled());
            item->setVisible(action->isVisible());
        });
    }
    FindBtn = NewItem(this, "FindBtn", QStringLiteral("Vyhledat"), QStringLiteral("Vyhledat v seznamu"), cFindImage);
    FindBtn->setMenu(FindMnu);

    bar->addAction(RdnConnectBtn);
    bar->addSeparator();
    for (QWidget* control : QList<QWidget*>{UsekLab, CrossLab, LapNumber1Edi, DotLab, LapNumber2Edi, RoadLab, LapNameEdi})
        FControls.append({control, bar->addWidget(control)});
    bar->addAction(FindBtn);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(FindBtn)))
        button->setPopupMode(QToolButton::InstantPopup);
    bar->addAction(A_RoadLapClear);
    bar->addSeparator();
    bar->addAction(A_RoadLapAccept);
}

bool TTbRdnConnect::Shown(QWidget* Control) const
{
    for (const auto& [control, item] : FControls)
        if (control == Control)
            return item->isVisible();
    return false;
}

void TTbRdnConnect::Activate()
{
    TConnectModeBar::Activate();
    FConnect = AppAction(DbActionName(dbaRdnConnect));
    if (FConnect)
        RdnConnectBtn->setIcon(FConnect->icon());
}

std::shared_ptr<TOmRdnConnect> TTbRdnConnect::Running()
{
    const IMapOMDPtr omd = Omd();
    return omd ? std::dynamic_pointer_cast<TOmRdnConnect>(omd->GetRunningMode(omRdnConnect)) : nullptr;
}

void TTbRdnConnect::UpdateControls()
{
    TConnectModeBar::UpdateControls();
    QToolBar* bar = ToolBar();
    bar->setUpdatesEnabled(false);
    const bool offered = Offered(dbaRdnConnect);
    Hidden = !offered;
    if (!offered && ToolVisible())
        SetToolVisible(false);
    const IMapOMDPtr omd = Omd();
    const bool active = omd && omd->ActiveMode() == omRdnConnect && !IsAppState(asProcess);
    const std::shared_ptr<TOmRdnConnect> mode = Running();
    A_RoadLapAccept->setEnabled(active && mode && mode->CanAcceptRoadLap());
    A_RoadLapSelect->setEnabled(active);
    A_RoadLapClear->setEnabled(active);
    for (QLineEdit* edit : {LapNumber1Edi, LapNumber2Edi, LapNameEdi})
        edit->setEnabled(active);
    A_RoadCrossSelect->setVisible(mode && mode->GetAllowJunction());
    if (FConnect)
        RdnConnectBtn->setEnabled(FConnect->isEnabled());
    const auto show = [this](QWidget* Control, bool Visible) {
        for (const auto& [control, item] : FControls)
            if (control == Control)
                item->setVisible(Visible);
    };
    if (!mode) {
        for (QLineEdit* edit : {LapNumber1Edi, LapNumber2Edi, LapNameEdi})
            edit->clear();
    } else {
        const TRoadLapInfo info = mode->RoadLapInfo();
        const bool lap = info.RoadLap.Junction1 != 0 || info.RoadLap.Junction2 == 0;
        show(UsekLab, lap);
        show(CrossLab, !lap);
        show(DotLab, lap);
        show(LapNumber2Edi, lap);
        LapNumber1Edi->setText(QString::number(lap ? info.RoadLap.Junction1 : info.RoadLap.Junction2));
        LapNumber2Edi->setText(lap ? QString::number(info.RoadLap.Junction2) : QString());
        LapNameEdi->setText(info.RoadNumber);
    }
    bar->setUpdatesEnabled(true);
}

void TTbRdnConnect::A_RoadLapSelectExecute()
{
    const std::shared_ptr<TOmRdnConnect> mode = Running();
    const std::shared_ptr<ILayerRdn> rdn = Rdn();
    if (!mode || !rdn)
        return;
    TRoadLap lap = mode->RoadLap();
    if (rdn->SelectRoadLap(lap))
        mode->SetRoadLap(lap);
}

void TTbRdnConnect::A_RoadCrossSelectExecute()
{
    const std::shared_ptr<TOmRdnConnect> mode = Running();
    const std::shared_ptr<ILayerRdn> rdn = Rdn();
    if (!mode || !rdn)
        return;
    int32_t junction = mode->RoadLap().Junction2;
    if (rdn->SelectJunction(junction))
        mode->SetRoadLap(MakeRoadLap(0, junction));
}

void TTbRdnConnect::A_RoadLapAcceptExecute()
{
    if (const std::shared_ptr<TOmRdnConnect> mode = Running())
        mode->AcceptRoadLap();
}

void TTbRdnConnect::A_RoadLapClearExecute()
{
    if (const std::shared_ptr<TOmRdnConnect> mode = Running())
        mode->SetRoadLap(TRoadLap{});
}
