#pragma once
// The snap tool bar: one button per snap mode of the snapping manager and
// one that forces a snap of the running mode's active point. A first click
// on a mode chooses it for the next snap only; a second click makes it the
// standing mode. The bar keeps no state: it shows and sets the snapping
// manager's. Main thread only.
#include "kernel/base/SnapTypes.h"
#include "kernel/forms/MapToolBar.h"

#include <array>

class QAction;

class TTbSnap : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbSnap(QWidget* Owner);

    static constexpr int Image = 516;
    static const QString Category;
    // The hint of A_SnapMake's button, longer than the action's.
    static const QString MakeButtonHint;

    // One action per snap mode, in the order of TSnapMode (the mode is also
    // each action's data).
    std::array<QAction*, SnapModeCount> ModeActions{};
    QAction* A_SnapPoint = nullptr;
    QAction* A_SnapNearest = nullptr;
    QAction* A_SnapCenter = nullptr;
    QAction* A_SnapLine = nullptr;
    QAction* A_SnapCross = nullptr;
    QAction* A_SnapOrigin = nullptr;
    QAction* A_SnapIntersection = nullptr;
    QAction* A_SnapInterpolation = nullptr;
    QAction* A_SnapMake = nullptr;

    // The images of a mode's button: the first while it is not the mode of
    // the next snap, the second while it is.
    static std::array<int, 2> ModeImages(TSnapMode Mode);

    void SetProperties() override;
    void UpdateControls() override;

    // The mode becomes the standing one when it already is the mode of the
    // next snap, else the mode of the next snap.
    void ModeExecute(TSnapMode Mode);
    void A_SnapPointExecute() { ModeExecute(smPoint); }
    void A_SnapNearestExecute() { ModeExecute(smNearest); }
    void A_SnapCenterExecute() { ModeExecute(smCenter); }
    void A_SnapLineExecute() { ModeExecute(smLine); }
    void A_SnapCrossExecute() { ModeExecute(smCross); }
    void A_SnapOriginExecute() { ModeExecute(smOrigin); }
    void A_SnapIntersectionExecute() { ModeExecute(smIntersection); }
    void A_SnapInterpolationExecute() { ModeExecute(smInterpolation); }
    // Snaps the running mode's active point in the active window.
    void A_SnapMakeExecute();

private:
    void ShowMakeButtonHint();
};
