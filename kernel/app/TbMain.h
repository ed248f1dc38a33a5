#pragma once
// The main tool bar: the buttons of the basic view and edit modes, docked
// at the left edge, followed by the buttons of the graphic-file layer's
// actions that the action table marks for it. The buttons are bound to the
// actions of the GUI registry by name; a name nobody registered gives no
// button. Filled once, when the GUI registry activates. Main thread only.
#include "kernel/forms/MapToolBar.h"

class QToolButton;

class TTbMain : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbMain(QWidget* Owner);

    // The buttons of the geodetic construction and of contour following,
    // which other tools reach; null while their actions do not exist.
    QToolButton* BtnGeodetic = nullptr;
    QToolButton* BtnFollowContour = nullptr;

    void SetProperties() override;
    void Activate() override;
};
