/*
 * Pairs each label or edit with the action the tool bar made for it, and shows or hides it through
 * that action. AddControls fills the pairs, which Show and Shown then search. MakeFind has to run
 * before AddFindButton, which puts the finished FindBtn into the bar.
 */
#include "kernel/layers/networks/NetConnectBar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

bool TNetConnectBar::Shown(QWidget* Control) const
{
    for (const auto& [control, item] : FControls)
        if (control == Control)
            return item->isVisible();
    // A control that never went through AddControls counts as not shown.
    return false;
}

void TNetConnectBar::AddControls(std::initializer_list<QWidget*> Controls)
{
    // QToolBar governs an added widget's visibility by the returned action, so that action is
    // kept.
    for (QWidget* control : Controls)
        FControls.append({control, ToolBar()->addWidget(control)});
}

void TNetConnectBar::Show(QWidget* Control, bool Visible)
{
    for (const auto& [control, item] : FControls)
        if (control == Control)
            item->setVisible(Visible);
}

void TNetConnectBar::MakeFind(QAction* LapAction, QAction* NodeAction, bool StatusTips, int Image)
{
    FindMnu = new QMenu(ToolBar());
    FindMnu->setObjectName(QStringLiteral("FindMnu"));
    LapMnu = FindMnu->addAction(LapAction->text());
    LapMnu->setObjectName(QStringLiteral("LapMnu"));
    CrossMnu = FindMnu->addAction(NodeAction->text());
    CrossMnu->setObjectName(QStringLiteral("CrossMnu"));
    for (auto [item, action] : {std::pair{LapMnu, LapAction}, std::pair{CrossMnu, NodeAction}}) {
        item->setToolTip(action->toolTip());
        if (StatusTips)
            item->setStatusTip(action->statusTip());
        // Choosing runs from item to action, state from action to item, so the two connections do
        // not feed each other.
        connect(item, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::changed, item, [item, action] {
            item->setEnabled(action->isEnabled());
            item->setVisible(action->isVisible());
        });
    }
    FindBtn = NewItem(this, "FindBtn", QStringLiteral("Vyhledat"), QStringLiteral("Vyhledat v seznamu"), Image);
    FindBtn->setMenu(FindMnu);
}

void TNetConnectBar::AddFindButton()
{
    QToolBar* bar = ToolBar();
    bar->addAction(FindBtn);
    // The bar makes the button when the action is added, so it can be looked up only now.
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(FindBtn)))
        button->setPopupMode(QToolButton::InstantPopup);
}

void TNetConnectBar::ShowTarget(int32_t First, int32_t Second, QLineEdit* FirstEdi, QLineEdit* SecondEdi)
{
    // First 12 and Second 34 show a lap with "12" and "34"; 0 and 34 show a node with "34" in
    // FirstEdi and SecondEdi emptied; 0 and 0 show a lap with two zeros.
    const bool lap = First != 0 || Second == 0;
    Show(UsekLab, lap);
    Show(CrossLab, !lap);
    Show(DotLab, lap);
    Show(SecondEdi, lap);
    FirstEdi->setText(QString::number(lap ? First : Second));
    SecondEdi->setText(lap ? QString::number(Second) : QString());
}
