/*
 * Shows the snapping manager's two settings, the standing mode and the mode of the next snap, on
 * one row of buttons, and changes them by click. One table indexed by TSnapMode supplies names,
 * captions, groups and images, and the same index links table row, action and mode. A click goes
 * to ModeExecute, which changes the manager and then has UpdateControls redraw the marks from it.
 */
#include "kernel/display/TbSnap.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {

// The texts are UTF-8 and are decoded as such when the actions are made. Image serves an idle or
// standing mode, OnceImage the mode of the next snap.
struct TModeItem
{
    const char* Name;
    const char* Caption;
    const char* Hint;
    int Group;
    int Image;
    int OnceImage;
};

// By TSnapMode.
const std::array<TModeItem, SnapModeCount> ModeItems = {{
    {"A_SnapPoint", "Příchyt na bod", "Příchyt na bod objektu", 1, 85, 92},
    {"A_SnapNearest", "Příchyt na nejbližší bod", "Příchyt na nejbližší bod čáry objektu", 4, 86, 93},
    {"A_SnapCenter", "Příchyt na střed čáry", "Příchyt na střed čáry objektu", 2, 87, 94},
    {"A_SnapLine", "Příchyt na čáru", "Příchyt na čáru objektu", 0, 88, 95},
    {"A_SnapCross", "Příchyt na křížení", "Příchyt na křížení dvou čar objektů", 0, 89, 96},
    // The caption's "objetu" is the established wording users know.
    {"A_SnapOrigin", "Příchyt na střed objetu", "", 0, 248, 249},
    {"A_SnapIntersection", "Příchyt na konstrukci průsečíku", "Příchyt na konstrukci průsečíku", 3, 90, 97},
    {"A_SnapInterpolation", "Příchyt na vložený bod ", "Přichyt na bod vložený mezi dva zadané body", 0, 91, 98},
}};

IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

ISnapMgrPtr Snap()
{
    return Map ? Map->GetSnap() : nullptr;
}

} // namespace

const QString TTbSnap::Category = QStringLiteral("Režimy\\Příchyt");
const QString TTbSnap::MakeButtonHint = QStringLiteral("Vynutit příchyt aktivního prvku");

std::array<int, 2> TTbSnap::ModeImages(TSnapMode Mode)
{
    const TModeItem& item = ModeItems[size_t(Mode)];
    return {item.Image, item.OnceImage};
}

TTbSnap::TTbSnap(QWidget* Owner) : TMapToolBar(Owner)
{
    // m is at once the table row, the TSnapMode value and the action's data, so a new mode needs
    // its row at the enum's position.
    for (unsigned m = 0; m < SnapModeCount; ++m) {
        const TModeItem& item = ModeItems[m];
        auto* a = new QAction(QString::fromUtf8(item.Caption), TBActions);
        a->setObjectName(QString::fromLatin1(item.Name));
        a->setToolTip(QString::fromUtf8(item.Hint));
        a->setStatusTip(QString::fromUtf8(item.Hint));
        a->setProperty("Category", Category);
        a->setProperty("GroupIndex", item.Group);
        a->setData(m);
        a->setCheckable(true);
        SetItemImage(a, item.Image);
        const auto mode = TSnapMode(m);
        // The check marks follow the snapping manager, never the click.
        connect(a, &QAction::triggered, this, [this, mode] { ModeExecute(mode); });
        ModeActions[m] = a;
        ToolBar()->addAction(a);
    }
    // Second names for the same action objects, looked up by mode.
    A_SnapPoint = ModeActions[smPoint];
    A_SnapNearest = ModeActions[smNearest];
    A_SnapCenter = ModeActions[smCenter];
    A_SnapLine = ModeActions[smLine];
    A_SnapCross = ModeActions[smCross];
    A_SnapOrigin = ModeActions[smOrigin];
    A_SnapIntersection = ModeActions[smIntersection];
    A_SnapInterpolation = ModeActions[smInterpolation];

    A_SnapMake = new QAction(QStringLiteral("A_SnapMake"), TBActions);
    A_SnapMake->setObjectName(QStringLiteral("A_SnapMake"));
    A_SnapMake->setToolTip(QStringLiteral("Vynutit příchyt "));
    A_SnapMake->setStatusTip(QStringLiteral("Vynutit příchyt "));
    A_SnapMake->setProperty("Category", Category);
    SetItemImage(A_SnapMake, Image);
    connect(A_SnapMake, &QAction::triggered, this, [this] { A_SnapMakeExecute(); });
    ToolBar()->addSeparator();
    ToolBar()->addAction(A_SnapMake);
    ShowMakeButtonHint();
}

void TTbSnap::ShowMakeButtonHint()
{
    // The button takes the action's hint at every change of the action.
    if (QWidget* button = ToolBar()->widgetForAction(A_SnapMake))
        button->setToolTip(MakeButtonHint);
}

void TTbSnap::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Příchyt"));
    FDockPos = 3;
    FDockRow = 1;
    ImageIndex = Image;
    DefaultVisible = false;
    SetCfgFrame(QStringLiteral("Modes\\Snap"));
}

void TTbSnap::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    // Snapping is unavailable during a process and while the intersection mode runs, on top or
    // not.
    const bool enabled = !IsAppState(asProcess) && !(omd && omd->RunningModes().Contains(omIntersection));
    const ISnapMgrPtr snap = Snap();
    for (unsigned m = 0; m < SnapModeCount; ++m) {
        QAction* a = ModeActions[m];
        const bool once = snap && snap->GetSnapOnce() == TSnapMode(m);
        // Two buttons can be checked together. With smPoint standing and smLine chosen for the
        // next snap, the first shows image 85 and the second 95. A mode that is both shows its
        // OnceImage.
        a->setChecked(once || (snap && snap->GetSnapMode() == TSnapMode(m)));
        SetItemImage(a, once ? ModeItems[m].OnceImage : ModeItems[m].Image);
        a->setEnabled(enabled);
    }
    bool activeWindow = false;
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            activeWindow = windows->GetActiveWindow() != nullptr;
    const IOperatingModePtr top = omd ? omd->RunningActiveMode() : nullptr;
    // Forcing a snap also needs a window and a top mode that can snap on a click.
    A_SnapMake->setEnabled(enabled && activeWindow && top && top->CanSnap().Contains(stClick));
    // Comes last, because enabling the action above may have given the button the action's shorter
    // hint again.
    ShowMakeButtonHint();
}

void TTbSnap::ModeExecute(TSnapMode Mode)
{
    if (const ISnapMgrPtr snap = Snap()) {
        // With another mode pending, the first click on smLine calls SetSnapOnce(smLine); the
        // second finds it there and calls SetSnapMode(smLine). A standing mode that is not pending
        // becomes pending when clicked.
        if (snap->GetSnapOnce() == Mode)
            snap->SetSnapMode(Mode);
        else
            snap->SetSnapOnce(Mode);
    }
    // Runs even without a manager, because the click itself has already flipped the action's check
    // mark.
    UpdateControls();
}

void TTbSnap::A_SnapMakeExecute()
{
    if (const IMapOMDPtr omd = Omd())
        omd->MakeMouseSnap();
}
