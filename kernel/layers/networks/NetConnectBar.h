#pragma once
// What the connect tool bars of the road and the street network share: the
// labels of a lap ("Úsek", the dot between its two node numbers) and of a
// node, whose items in the bar show the one or the other; the find button
// with its menu of the lap and node lists, each item following its action;
// the bar hidden while the application offers no connection; and the
// network's running connect mode. Each network's bar makes its items and
// edits and shows its mode's target. Main thread only.
#include "kernel/base/DbActionTable.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/MapOMD.h"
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
    static IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }
    // The running mode Mode as TMode; null while it does not run.
    template <class TMode>
    static std::shared_ptr<TMode> RunningMode(TOperatingModeType Mode)
    {
        const IMapOMDPtr omd = Omd();
        return omd ? std::dynamic_pointer_cast<TMode>(omd->GetRunningMode(Mode)) : nullptr;
    }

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
    // Whether the application offers Action; the bar is hidden (and hides
    // now) while it does not.
    bool HideUnlessOffered(TDBAction Action);

private:
    QList<std::pair<QWidget*, QAction*>> FControls;
};
