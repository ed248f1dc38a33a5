#pragma once
// What the connect tool bars of the road and the street network share: the
// labels of a lap ("Úsek", the dot between its two node numbers) and of a
// node, whose items in the bar show the one or the other; the find button
// with its menu of the lap and node lists, each item following its action.
// Each network's bar makes its items and edits and shows its mode's target.
// Main thread only.
#include "kernel/layers/ConnectModeParts.h"

#include <QList>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

class TNetConnectBar : public TConnectModeBar
{
public:
    using TConnectModeBar::TConnectModeBar;

    QLabel* UsekLab = nullptr;
    QLabel* CrossLab = nullptr;
    QLabel* DotLab = nullptr;
    QAction* FindBtn = nullptr;
    QMenu* FindMnu = nullptr;
    QAction* LapMnu = nullptr;
    QAction* CrossMnu = nullptr;

    // Whether a label or edit of the bar is shown (by its item in the bar).
    bool Shown(QWidget* Control) const;

protected:
    // The controls' items appended to the bar, remembered for Shown.
    void AddControls(std::initializer_list<QWidget*> Controls);
    void Show(QWidget* Control, bool Visible);
    // FindMnu with the items of the lap list and the node list, each taking
    // its action's hint (and, with StatusTips, its status tip) and following
    // its action's state; FindBtn (with the image Image, -1 for none) opens
    // the menu.
    void MakeFind(QAction* LapAction, QAction* NodeAction, bool StatusTips, int Image);
    // FindBtn appended to the bar, opening its menu at once.
    void AddFindButton();
    // The target in the bar: a lap (First not 0, or both 0) by its two node
    // numbers under "Úsek", else the node Second alone.
    void ShowTarget(int32_t First, int32_t Second, QLineEdit* FirstEdi, QLineEdit* SecondEdi);

private:
    QList<std::pair<QWidget*, QAction*>> FControls;
};
