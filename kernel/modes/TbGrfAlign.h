#pragma once
// The align tool bar ("Zarovnání / rozmístění"): starts and ends the align
// mode for the graphic-file layer's working set, chooses its horizontal and
// vertical rule (the rule in force chosen again switches it off), cycles
// the way edited objects are drawn, and clears, accepts or cancels through
// the kernel's commands. It keeps no state of its own: the rules are read
// from and written to the running align mode, found through the
// dispatcher. Main thread only.
#include "kernel/forms/MapToolBar.h"
#include "kernel/modes/EditToolBars.h"
#include "kernel/objects/GrfAlign.h"

#include <array>

class IOMGrfAlign;

class TTBGrfAlign : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTBGrfAlign(QWidget* Owner);

    static const QString Category;
    static constexpr int Image = 56;

    QAction* A_GrfAlignLeftEdges = nullptr;
    QAction* A_GrfAlignHorzCenters = nullptr;
    QAction* A_GrfAlignRightEdges = nullptr;
    QAction* A_GrfArrangeLeftEdges = nullptr;
    QAction* A_GrfArrangeHorzCenters = nullptr;
    QAction* A_GrfArrangeRightEdges = nullptr;
    QAction* A_GrfAlignTopEdges = nullptr;
    QAction* A_GrfAlignVertCenters = nullptr;
    QAction* A_GrfAlignBottomEdges = nullptr;
    QAction* A_GrfArrangeTopEdges = nullptr;
    QAction* A_GrfArrangeVertCenters = nullptr;
    QAction* A_GrfArrangeBottomEdges = nullptr;
    QAction* A_GrfAlignDrawObject = nullptr;

    QAction* AlignBtn = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;

    // Ends the modes that cannot run below an alignment, then ends a running
    // align mode (the button toggles) or has the layer start one.
    void A_GrfAlignExecute();
    // The twelve rules, each chosen on the running align mode.
    void SetHorz(TGrfHorzAlign Rule);
    void SetVert(TGrfVertAlign Rule);
    void A_GrfAlignDrawObjectExecute();

    // The running align mode (on top or not); null without one.
    static IOMGrfAlign* Running();

private:
    struct THorzItem
    {
        QAction* Item;
        TGrfHorzAlign Rule;
    };
    struct TVertItem
    {
        QAction* Item;
        TGrfVertAlign Rule;
    };
    std::array<THorzItem, 6> FHorz{};
    std::array<TVertItem, 6> FVert{};
    // The kernel's commands behind ClearBtn, AcceptBtn and CancelBtn.
    TModeCommandItems FCommands;
};

// Registers the tool bar's class by its name: the graphic-file layer's
// activation then registers the bar with the application's GUI registry.
void RegisterGrfAlignToolBarClass();
