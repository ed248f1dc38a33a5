/*
 * Drives the paint manager's grid from two actions and three number edits. The grid and the
 * running mode are looked up afresh for every command, and a command that misses one it needs does
 * nothing. A typed value goes from editingFinished through parsing and, for cell sizes, a range
 * test to the grid's setter, after which the map windows redraw their overlays. In the other
 * direction ShowValues copies the grid's numbers back into the edits. Angles are radians in the
 * grid and degrees in the edit.
 */
#include "kernel/display/TbGrid.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/OperatingModeIntf.h"
#include "kernel/display/GridMgr.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QWidgetAction>
#include <cmath>
#include <numbers>

namespace {

// Null while there is no Map or no paint manager, so callers test the result before using it.
IGridMgrPtr Grid()
{
    const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
    return paint ? paint->GetGrid() : nullptr;
}

IOperatingModePtr TopMode()
{
    const IMapOMDPtr omd = Map ? Map->GetOMD() : nullptr;
    return omd ? omd->RunningActiveMode() : nullptr;
}

void RedrawWindows()
{
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        if (const IMapWindowsPtr windows = gui->GetMapWindows())
            windows->RedrawModes();
}

void Beep(TBeepType Type)
{
    if (const ISoundMgrPtr sound = Map ? Map->GetSound() : nullptr)
        sound->Beep(Type);
}

// A value as the edits show it: decimal comma, no more than four places
// (a tenth of a millimetre; a rotation kept as a float reads back a few
// millionths of a degree off).
QString ValueText(double Value)
{
    return FloatToStr(std::round(Value * 1e4) / 1e4);
}

// The number in Edit, with the decimal comma; false when it is none.
bool EditValue(const QLineEdit* Edit, double& Value)
{
    // The finiteness test matters to ApplyCell: NaN compares false with both limits and would
    // otherwise pass its range check.
    return TryTextToFloat(Edit->text().trimmed(), Value, QLatin1Char(',')) && std::isfinite(Value);
}

constexpr double DegPerRad = 180 / std::numbers::pi;

} // namespace

const QString TTbGrid::Category = QStringLiteral("Režimy\\Mřížka");

TTbGrid::TTbGrid(QWidget* Owner) : TMapToolBar(Owner)
{
    auto action = [this](const char* Name, const QString& Caption, const QString& Hint, int Group, int Image) {
        auto* a = new QAction(Caption, TBActions);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
        a->setProperty("Category", Category);
        a->setProperty("GroupIndex", Group);
        SetItemImage(a, Image);
        ToolBar()->addAction(a);
        return a;
    };
    A_GridOrigin = action("A_GridOrigin", QStringLiteral("Počátek mřížky"),
                          QStringLiteral("Nastavit počátek mřížky na aktivní bod"), 1, Image);
    connect(A_GridOrigin, &QAction::triggered, this, [this] { A_GridOriginExecute(); });
    A_GridRotation = action("A_GridRotation", QStringLiteral("Směrnice mřížky"),
                            QStringLiteral("Natočit mřížku tak aby osa procházela aktivním bodem"), 2, RotationImage);
    connect(A_GridRotation, &QAction::triggered, this, [this] { A_GridRotationExecute(); });
    ToolBar()->addSeparator();

    auto edit = [this](const char* LabelName, const QString& Label, const char* Name, const QString& Hint) {
        auto* label = new QLabel(Label, ToolBar());
        label->setObjectName(QString::fromLatin1(LabelName));
        label->setContentsMargins(4, 0, 2, 0);
        ToolBar()->addWidget(label);
        auto* e = new QLineEdit(ToolBar());
        e->setObjectName(QString::fromLatin1(Name));
        e->setToolTip(Hint);
        e->setStatusTip(Hint);
        // The edit box stays when the bar docks vertically.
        e->setFixedWidth(60);
        auto* holder = new QWidgetAction(ToolBar());
        holder->setDefaultWidget(e);
        ToolBar()->addAction(holder);
        return e;
    };
    GridWidthEdi = edit("lblWidth", QStringLiteral("Š"), "GridWidthEdi", QStringLiteral("Šířka mřížky [m]"));
    GridHeightEdi = edit("lblHeight", QStringLiteral("V"), "GridHeightEdi", QStringLiteral("Výška mřížky [m]"));
    GridRotationEdi = edit("lblRotation", QStringLiteral("N"), "GridRotationEdi", QStringLiteral("Natočení mřížky [°]"));
    // Placeholders until ShowValues first finds a grid. Setting text from code does not emit
    // editingFinished, so nothing is written to the grid here.
    GridWidthEdi->setText(ValueText(2));
    GridHeightEdi->setText(ValueText(2));
    GridRotationEdi->setText(ValueText(0));
    // editingFinished comes with Return and also when a changed edit loses the focus, so leaving
    // the edit applies its text too.
    connect(GridWidthEdi, &QLineEdit::editingFinished, this, [this] { GridWidthEdiValueChange(); });
    connect(GridHeightEdi, &QLineEdit::editingFinished, this, [this] { GridHeightEdiValueChange(); });
    connect(GridRotationEdi, &QLineEdit::editingFinished, this, [this] { GridRotationEdiValueChange(); });
}

void TTbGrid::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Mřížka"));
    SetDockPlaces(DockAreaBit(0) | DockAreaBit(1));
    FDockPos = 2;
    FDockRow = 1;
    ImageIndex = Image;
    DefaultVisible = false;
}

void TTbGrid::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IOperatingModePtr top = TopMode();
    const TMapCoordF active = top ? top->ActiveCoord() : TMapCoordF();
    const bool origin = !IsAppState(asProcess) && !active.IsNull();
    A_GridOrigin->setEnabled(origin);
    const IGridMgrPtr grid = Grid();
    // A direction needs two distinct points, so the origin must be set and differ from the active
    // point. The grid is tested first because the rest of the expression calls it.
    A_GridRotation->setEnabled(origin && grid && !grid->GetOrigin().IsNull() && grid->GetOrigin() != active);
    // Unforced, so that a refresh arriving while the user types does not replace the half-written
    // number.
    ShowValues(false);
}

void TTbGrid::ShowValues(bool Force)
{
    const IGridMgrPtr grid = Grid();
    if (!grid)
        return;
    const auto show = [Force](QLineEdit* Edit, double Value) {
        if (Force || !Edit->hasFocus())
            Edit->setText(ValueText(Value));
    };
    show(GridWidthEdi, grid->GetWidth());
    show(GridHeightEdi, grid->GetHeight());
    // A quarter turn stored as a float comes to about 90.0000025 degrees here; ValueText rounds it
    // to 90.
    show(GridRotationEdi, double(grid->GetRotation()) * DegPerRad);
}

void TTbGrid::A_GridOriginExecute()
{
    const IOperatingModePtr top = TopMode();
    const IGridMgrPtr grid = Grid();
    if (!top || !grid)
        return;
    // The point is not tested here: UpdateControls enables the action only while the active point
    // is not null.
    grid->SetOrigin(top->ActiveCoord());
    RedrawWindows();
}

void TTbGrid::A_GridRotationExecute()
{
    const IOperatingModePtr top = TopMode();
    const IGridMgrPtr grid = Grid();
    if (!top || !grid)
        return;
    const TMapCoordF o = grid->GetOrigin();
    // Reference point for the angle, 1000 towards smaller Y from the origin with the same X:
    // origin Y 5000, X 2000 gives Y 4000, X 2000. Only its direction counts, not the distance.
    const TMapCoordF r(o.Y - 1000, o.X);
    grid->SetRotation(AngleOf3Points(r, o, top->ActiveCoord(), true));
    RedrawWindows();
    // Forced, because an edit holding the focus would otherwise keep the angle from before the
    // turn.
    ShowValues(true);
}

// Shared by width and height, which differ only in the setter passed as Set. Both limits are
// themselves accepted: "2,5" is set as 2.5, while "0,005" lies under MinCell and is refused.
void TTbGrid::ApplyCell(QLineEdit* Edit, void (IGridMgr::*Set)(double))
{
    const IGridMgrPtr grid = Grid();
    if (!grid)
        return;
    double v = 0;
    // A cell of no size would divide by zero in the grid's snapping and drawing.
    if (!EditValue(Edit, v) || v < MinCell || v > MaxCell) {
        Beep(btError);
        // After Return the edit still has the focus, so only a forced refresh replaces the refused
        // text.
        ShowValues(true);
        return;
    }
    ((*grid).*Set)(v);
    RedrawWindows();
}

void TTbGrid::GridWidthEdiValueChange()
{
    ApplyCell(GridWidthEdi, &IGridMgr::SetWidth);
}

void TTbGrid::GridHeightEdiValueChange()
{
    ApplyCell(GridHeightEdi, &IGridMgr::SetHeight);
}

void TTbGrid::GridRotationEdiValueChange()
{
    const IGridMgrPtr grid = Grid();
    if (!grid)
        return;
    // Unlike a cell size, the angle has no range test; any finite number is passed on, negative or
    // above 360 included.
    double v = 0;
    if (!EditValue(GridRotationEdi, v)) {
        Beep(btError);
        ShowValues(true);
        return;
    }
    // Degrees to radians: 90 / 57.2958 gives 1.5708.
    grid->SetRotation(float(v / DegPerRad));
    RedrawWindows();
}
