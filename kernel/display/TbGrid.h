#pragma once
// The grid tool bar: sets the snapping grid of the paint manager, its
// origin and direction through the running mode's active point, and its
// cell width, height and rotation typed into three edits (metres and
// degrees, decimal comma). Every change recomposes the overlays of the open
// map windows. The bar keeps no state: it shows and sets the grid's.
// Main thread only.
#include "kernel/forms/MapToolBar.h"

class IGridMgr;
class QAction;
class QLabel;
class QLineEdit;

class TTbGrid : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbGrid(QWidget* Owner);

    static constexpr int Image = 112;
    static constexpr int RotationImage = 113;
    static const QString Category;
    // The cell sizes the edits take, metres.
    static constexpr double MinCell = 0.01;
    static constexpr double MaxCell = 1000;

    QAction* A_GridOrigin = nullptr;
    QAction* A_GridRotation = nullptr;
    QLineEdit* GridWidthEdi = nullptr;
    QLineEdit* GridHeightEdi = nullptr;
    QLineEdit* GridRotationEdi = nullptr;

    void SetProperties() override;
    void UpdateControls() override;

    // The grid's origin becomes the running mode's active point.
    void A_GridOriginExecute();
    // The grid turns about its origin so that an axis passes through the
    // running mode's active point.
    void A_GridRotationExecute();
    // Each takes its edit's text; a text that is no number, or a cell size
    // outside MinCell..MaxCell, changes nothing, sounds the error and shows
    // the grid's value again.
    void GridWidthEdiValueChange();
    void GridHeightEdiValueChange();
    void GridRotationEdiValueChange();

private:
    // Shows the grid's values in the edits that the user is not typing into.
    void ShowValues(bool Force);
    // A cell size from Edit through Set, or the error.
    void ApplyCell(QLineEdit* Edit, void (IGridMgr::*Set)(double));
};
