/*
 * Puts four checkable toggles on a tool bar and keeps them in step with the map windows. A click
 * goes to A_WinSwitchExecute, which closes or opens the window whose zero-based number the action
 * carries as data, and UpdateControls then reads the state back from the map. Window objects are
 * looked up afresh on both paths and never kept, so no stale pointer can outlive a closed window.
 */
#include "kernel/app/TbWinSwitch.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QToolBar>

namespace {

// The switcher's image; the toggles show 52 to 55.
constexpr int cSwitchImage = 52;

// Null when there is no map, no GUI or no window manager; both callers test for it.
IMapWindowsPtr MapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

} // namespace

const QString TTBWinSwitch::Category = QStringLiteral("Okna\\Zobrazit, skrýt");

TTBWinSwitch::TTBWinSwitch(QWidget* Owner) : TMapToolBar(Owner)
{
    for (int n = 0; n < int(A_WinSwitch.size()); ++n) {
        auto* a = new QAction(QStringLiteral("Viditelnost okna č. %1").arg(n + 1), TBActions);
        a->setObjectName(QStringLiteral("A_WinSwitch%1").arg(n));
        a->setData(n);
        a->setCheckable(true);
        // "mopové" is the hint's established wording, kept as users know it.
        const QString hint = QStringLiteral("Zobrazit / skrýt mopové okno č. %1").arg(n + 1);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setProperty("Category", Category);
        SetActionImage(a, cSwitchImage + n);
        // The check follows the window, not the click.
        connect(a, &QAction::triggered, this, [this, a] {
            // Qt has already flipped the check mark when triggered arrives. The refresh after this
            // call sets it from the window again, so a window that did not open leaves its toggle
            // unchecked.
            A_WinSwitchExecute(a);
            UpdateControls();
        });
        A_WinSwitch[size_t(n)] = a;
        ToolBar()->addAction(a);
    }
}

void TTBWinSwitch::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Mapová okna"));
    FDockPos = 1;
    FDockRow = 1;
    ImageIndex = cSwitchImage;
    DefaultVisible = false;
}

void TTBWinSwitch::UpdateControls()
{
    const IMapWindowsPtr windows = MapWindows();
    const bool free = !IsAppState(asProcess);
    for (int n = 0; n < int(A_WinSwitch.size()); ++n) {
        QAction* a = A_WinSwitch[size_t(n)];
        // Without a window manager the toggles show unchecked. setChecked does not emit triggered,
        // so this refresh cannot start another open or close.
        a->setChecked(windows && windows->GetWindow(TWinID(n)));
        a->setEnabled(free);
    }
}

void TTBWinSwitch::A_WinSwitchExecute(QAction* Action)
{
    const IMapWindowsPtr windows = MapWindows();
    if (!windows || !Action)
        return;
    const auto n = TWinID(Action->data().toInt());
    if (const IMapWindowPtr open = windows->GetWindow(n)) {
        open->Close();
        return;
    }
    windows->Open(n);
}
