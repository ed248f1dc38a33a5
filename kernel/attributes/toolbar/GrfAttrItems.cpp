/*
 * Builds the tool-bar items that offer colours or entries in a button's drop-down menu. In the
 * colour item a grid widget holds the selected cell and asks the item for colours through
 * callbacks; the item turns cells into indexes and asks OnGetColorInfo. A click runs from the grid
 * to PaletteChanged, which redraws the button's icon, and on to RaiseChange, which closes the menu
 * and calls OnChange. The own-colour item adds a no-change cell and keeps the two choices
 * exclusive. FChanging marks changes made by code, which stay silent; the drop-down item, in
 * contrast, reports those as well.
 */
#include "kernel/attributes/toolbar/GrfAttrItems.h"

#include "kernel/base/Format.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/Resources.h"

#include <QActionGroup>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>

namespace {

// Every size of the items: a base size scaled by the control size, rounded
// down as the other tool-bar controls are.
int Scaled(int Base, int ControlSize) { return Base * ControlSize / 100; }

// The grid needs a whole number of rows for every colour.
int RowsFor(int Count, int Columns) { return Columns <= 0 || Count <= 0 ? 0 : (Count + Columns - 1) / Columns; }

const QColor FrameGrey(128, 128, 128);

} // namespace

// The top byte of the colour is dropped and the rest written as six hexadecimal digits: index 3,
// name "Les" and 0xFF123456 give "Barva (3 - Les $123456)".
QString GrfAttrColorHint(int Index, const QString& Name, uint32_t Color)
{
    return QStringLiteral("Barva (") + QString::number(Index) + QStringLiteral(" - ") + Name + QStringLiteral(" ") +
           Format(QStringLiteral("%s%.6x"), {QStringLiteral("$"), int(Color & 0x00FFFFFFu)}) + QStringLiteral(")");
}

// Shared by the no-change cell and the button's icon, so the mark is the same in both. The
// caller's pen is restored at the end.
void DrawGrfAttrNoChangeCross(QPainter& Painter, const QRect& Rect)
{
    Painter.save();
    Painter.setPen(QPen(FrameGrey, 2));
    Painter.drawLine(Rect.topLeft(), Rect.bottomRight());
    Painter.drawLine(QPoint(Rect.right() - 1, Rect.top()), QPoint(Rect.left() - 1, Rect.bottom()));
    Painter.restore();
}

// ---------------------------------------------------------------- the grid

TGrfAttrColorPalette::TGrfAttrColorPalette(QWidget* Parent) : QWidget(Parent) { setMouseTracking(true); }

// Negative counts become 0, which leaves a grid without cells. The size hint depends on both
// counts, so the layout is told as well as the painting. The selected cell is not touched.
void TGrfAttrColorPalette::SetGrid(int ColCount, int RowCount)
{
    FColCount = std::max(ColCount, 0);
    FRowCount = std::max(RowCount, 0);
    updateGeometry();
    update();
}

void TGrfAttrColorPalette::SetControlSize(int Value)
{
    FControlSize = Value;
    updateGeometry();
    update();
}

// Cells are square: 12 pixels at control size 100, 18 at 150. Very small control sizes round down
// to 0, a case CellAt tests for.
QSize TGrfAttrColorPalette::CellSize() const
{
    const int side = Scaled(12, FControlSize);
    return {side, side};
}

// Silent: OnChange comes from ClickCell, so code can set the cell without reporting a choice.
void TGrfAttrColorPalette::SetSelected(const QPoint& Cell)
{
    FSelected = Cell;
    update();
}

// Answers (-1, -1) for a point outside the cells. The test for less than 1 is needed because
// integer division rounds toward zero: (0 - 1) / 13 is 0 and would name the first column.
QPoint TGrfAttrColorPalette::CellAt(const QPoint& Pos) const
{
    const QSize cell = CellSize();
    // Cells stand one pixel apart inside a margin of one pixel.
    if (cell.isEmpty() || Pos.x() < 1 || Pos.y() < 1)
        return {-1, -1};
    // With cells of 12 the step is 13: x = 14 gives 13 / 13 = 1, the second column. The gap pixel
    // at x = 13 gives 0 and so belongs to the cell on its left.
    const int col = (Pos.x() - 1) / (cell.width() + 1);
    const int row = (Pos.y() - 1) / (cell.height() + 1);
    if (col >= FColCount || row >= FRowCount)
        return {-1, -1};
    return {col, row};
}

void TGrfAttrColorPalette::ClickCell(const QPoint& Cell)
{
    QString name;
    uint32_t color = 0;
    // OnCellInfo serves here as a test that the cell holds a colour; the name and colour it
    // returns are not used. Places after the last colour ignore the click.
    if (Cell.x() < 0 || Cell.y() < 0 || !OnCellInfo || !OnCellInfo(Cell.x(), Cell.y(), name, color))
        return;
    // Selected before OnChange, so the handler already reads the new cell.
    SetSelected(Cell);
    if (OnChange)
        OnChange();
}

// One step per cell plus the leading margin: 8 columns of 12 pixels take 8 * 13 + 1 = 105.
QSize TGrfAttrColorPalette::sizeHint() const
{
    const QSize cell = CellSize();
    return {FColCount * (cell.width() + 1) + 1, FRowCount * (cell.height() + 1) + 1};
}

// The colours are asked for again at each painting and none are kept here, so a repaint is enough
// to show changed ones. Cells without a colour stay blank.
void TGrfAttrColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSize cell = CellSize();
    for (int row = 0; row < FRowCount; ++row)
        for (int col = 0; col < FColCount; ++col) {
            QString name;
            uint32_t color = 0;
            if (!OnCellInfo || !OnCellInfo(col, row, name, color))
                continue;
            const QRect r(1 + col * (cell.width() + 1), 1 + row * (cell.height() + 1), cell.width(), cell.height());
            p.fillRect(r, TColorToQColor(TColor(color & 0x00FFFFFFu)));
            p.setPen(FSelected == QPoint(col, row) ? palette().color(QPalette::Highlight) : FrameGrey);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is
            // reduced to keep the frame inside the cell.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
}

void TGrfAttrColorPalette::mouseReleaseEvent(QMouseEvent* e)
{
    // A release outside the cells arrives as (-1, -1), which ClickCell ignores.
    if (e->button() == Qt::LeftButton)
        ClickCell(CellAt(e->position().toPoint()));
}

// One widget holds all the cells, so the tooltip is worked out from the pointer's position instead
// of the widget's fixed text. Returning true stops the default handling.
bool TGrfAttrColorPalette::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QPoint cell = CellAt(help->pos());
        // Testing x is enough, as CellAt makes both parts negative together.
        if (cell.x() >= 0 && OnCellHint)
            QToolTip::showText(help->globalPos(), OnCellHint(cell.x(), cell.y()), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// ---------------------------------------------------------------- the own cell

TGrfAttrOwnColorPalette::TGrfAttrOwnColorPalette(QWidget* Parent) : QWidget(Parent)
{
    setToolTip(Hint());
}

void TGrfAttrOwnColorPalette::SetWidth(int Value)
{
    FWidth = Value;
    updateGeometry();
}

void TGrfAttrOwnColorPalette::SetControlSize(int Value)
{
    FControlSize = Value;
    updateGeometry();
}

// The width is set from outside to fit the menu; the height follows the control size like a grid
// cell's.
QSize TGrfAttrOwnColorPalette::CellSize() const { return {FWidth, Scaled(12, FControlSize)}; }

void TGrfAttrOwnColorPalette::SetSelected(bool Value)
{
    FSelected = Value;
    update();
}

// Marks the cell before reporting, so the handler finds it selected. Clicking a cell that is
// already selected reports again.
void TGrfAttrOwnColorPalette::ClickCell()
{
    SetSelected(true);
    if (OnChange)
        OnChange();
}

// Adds a margin of one pixel on each side.
QSize TGrfAttrOwnColorPalette::sizeHint() const { return CellSize() + QSize(2, 2); }

void TGrfAttrOwnColorPalette::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSize cell = CellSize();
    // The square at the left holds the cross; the words follow it.
    const QRect square(1, 1, cell.height(), cell.height());
    p.setPen(FSelected ? palette().color(QPalette::Highlight) : FrameGrey);
    p.drawRect(square.adjusted(0, 0, -1, -1));
    DrawGrfAttrNoChangeCross(p, square.adjusted(1, 1, -2, -2));
    QFont font(QStringLiteral("Tahoma"));
    // Kept at 1 or more, because Qt refuses a point size of 0, which small control sizes would
    // round down to.
    font.setPointSize(std::max(1, Scaled(9, FControlSize)));
    p.setFont(font);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(square.right() + 10, 2, width(), height()), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("neměnit"));
}

void TGrfAttrOwnColorPalette::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        ClickCell();
}

// ---------------------------------------------------------------- the colour item

TGrfAttrComboColorPalette::TGrfAttrComboColorPalette(QObject* Parent) : QWidgetAction(Parent)
{
    // Created without a parent: setDefaultWidget below hands the button to this action and the
    // palette to the menu's action, and the menu is a child of the button.
    FButton = new QToolButton();
    FButton->setPopupMode(QToolButton::InstantPopup);
    FButton->setAutoRaise(true);
    FMenu = new QMenu(FButton);
    FButton->setMenu(FMenu);
    FPalette = new TGrfAttrColorPalette();
    FPalette->SetGrid(8, 1);
    FPalette->OnCellInfo = [this](int Col, int Row, QString& Name, uint32_t& Color) {
        return CellColorInfo(Col, Row, Name, Color);
    };
    FPalette->OnCellHint = [this](int Col, int Row) { return CellHint(Col, Row); };
    FPalette->OnChange = [this] { PaletteChanged(); };
    FPaletteAction = new QWidgetAction(FMenu);
    FPaletteAction->setDefaultWidget(FPalette);
    FMenu->addAction(FPaletteAction);
    setDefaultWidget(FButton);
    // The button does not follow the action by itself, so its state and tooltip are copied over.
    // The icon is redrawn because a disabled item looks different. Repaint sets it on the button,
    // not on the action, so changed is not raised again from there.
    connect(this, &QAction::changed, this, [this] {
        FButton->setEnabled(isEnabled());
        FButton->setToolTip(toolTip());
        Repaint();
    });
    Repaint();
}

// The selected cell keeps its column and row, so the index it stands for changes with the columns:
// (1, 1) is 9 in a grid of 8 and 11 in one of 10. Set the columns before the colour index.
void TGrfAttrComboColorPalette::SetColCount(int Value)
{
    const int cols = std::max(Value, 0);
    FPalette->SetGrid(cols, RowsFor(FColorCount, cols));
}

// The rows are worked out again here and in SetColCount, so the two can be called in either order.
// 20 colours in 8 columns take 3 rows, the last with 4 colours and 4 blank places.
void TGrfAttrComboColorPalette::SetColorCount(int Value)
{
    FColorCount = std::max(Value, 0);
    FPalette->SetGrid(FPalette->ColCount(), RowsFor(FColorCount, FPalette->ColCount()));
}

// Counts row by row: cell (3, 2) in 8 columns is 3 + 2 * 8 = 19. No cell is -1.
int TGrfAttrComboColorPalette::IndexOfCell(const QPoint& Cell) const
{
    if (Cell.x() < 0 || Cell.y() < 0)
        return -1;
    return Cell.x() + Cell.y() * FPalette->ColCount();
}

int TGrfAttrComboColorPalette::ColorIndex() const { return IndexOfCell(FPalette->Selected()); }

// Selects without raising OnChange. The value is not compared with the colour count; beyond it
// Color answers 0 and ColorName an empty string.
void TGrfAttrComboColorPalette::SetColorIndex(int Value)
{
    if (Value == ColorIndex())
        return;
    const QScopedValueRollback<bool> changing(FChanging, true);
    const int cols = FPalette->ColCount();
    // The reverse of IndexOfCell: 19 in 8 columns is (3, 2). Without columns there is nothing to
    // divide by, so the selection is cleared.
    FPalette->SetSelected(Value < 0 || cols <= 0 ? QPoint(-1, -1) : QPoint(Value % cols, Value / cols));
    Repaint();
}

// 0 is also the answer when nothing is selected, so ask ColorIndex to tell that from a colour
// whose value is 0. The cast is needed because CellColorInfo is not const: it passes the item to
// the handler.
uint32_t TGrfAttrComboColorPalette::Color() const
{
    const QPoint cell = FPalette->Selected();
    QString name;
    uint32_t color = 0;
    if (cell.x() >= 0 && const_cast<TGrfAttrComboColorPalette*>(this)->CellColorInfo(cell.x(), cell.y(), name, color))
        return color;
    return 0;
}

QString TGrfAttrComboColorPalette::ColorName() const
{
    const QPoint cell = FPalette->Selected();
    QString name;
    uint32_t color = 0;
    if (cell.x() >= 0 && const_cast<TGrfAttrComboColorPalette*>(this)->CellColorInfo(cell.x(), cell.y(), name, color))
        return name;
    return {};
}

// The grid gets the size first, because RenderImage reads it from there.
void TGrfAttrComboColorPalette::SetControlSize(int Value)
{
    FPalette->SetControlSize(Value);
    Repaint();
}

bool TGrfAttrComboColorPalette::CellColorInfo(int Col, int Row, QString& Name, uint32_t& Color)
{
    const int index = Col + Row * FPalette->ColCount();
    // The column has its own test: column 8 of row 0 in a grid of 8 would otherwise pass for the
    // first cell of row 1.
    if (index < 0 || index >= FColorCount || Col >= FPalette->ColCount())
        return false;
    // Both results are cleared first, so a handler that sets nothing, or none at all, leaves an
    // empty name and colour 0. The cell still counts as valid.
    Name.clear();
    Color = 0;
    if (OnGetColorInfo)
        OnGetColorInfo(this, index, Name, Color);
    return true;
}

QString TGrfAttrComboColorPalette::CellHint(int Col, int Row)
{
    QString name;
    uint32_t color = 0;
    CellColorInfo(Col, Row, name, color);
    return GrfAttrColorHint(Col + Row * FPalette->ColCount(), name, color);
}

// Draws the button's picture from the current choice: a framed colour, or the cross when the index
// is -1. InMenu shrinks the square by 2 pixels on each side. A disabled item shows an edge and no
// colour.
QImage TGrfAttrComboColorPalette::RenderImage(bool InMenu) const
{
    const int cs = FPalette->ControlSize();
    const int side = Scaled(16, cs);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const int square = Scaled(12, cs);
    // Centres the square: at control size 100 a square of 12 in a picture of 16 starts at 2.
    QRect r((side - square) / 2, (side - square) / 2, square, square);
    if (isEnabled()) {
        if (InMenu)
            r.adjust(2, 2, -2, -2);
        p.setPen(FrameGrey);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // One pixel short on the right and bottom, as the cross needs it; the colour fill adds
        // that pixel back. At size 100 the frame lies on pixels 2 and 13 and the fill covers 3 to
        // 12.
        const QRect inside = r.adjusted(1, 1, -2, -2);
        if (ColorIndex() == -1)
            DrawGrfAttrNoChangeCross(p, inside);
        else
            p.fillRect(inside.adjusted(0, 0, 1, 1), TColorToQColor(TColor(Color() & 0x00FFFFFFu)));
    } else {
        // The etched edge of a disabled item: shadow above and left, light
        // below and right, one pixel larger to the right and bottom.
        const QRect e = r.adjusted(0, 0, 1, 1);
        p.setPen(FButton->palette().color(QPalette::Dark));
        p.drawLine(e.topLeft(), e.topRight());
        p.drawLine(e.topLeft(), e.bottomLeft());
        p.setPen(FButton->palette().color(QPalette::Light));
        p.drawLine(e.bottomLeft(), e.bottomRight());
        p.drawLine(e.topRight(), e.bottomRight());
    }
    return image;
}

void TGrfAttrComboColorPalette::Repaint()
{
    ++FRepaints;
    const QImage image = RenderImage();
    FButton->setIcon(QIcon(QPixmap::fromImage(image)));
    // The icon size follows the picture, so the button does not scale it down.
    FButton->setIconSize(image.size());
}

// The icon is brought up to date first, so the handler called next sees the button in its new
// state.
void TGrfAttrComboColorPalette::PaletteChanged()
{
    Repaint();
    RaiseChange();
}

void TGrfAttrComboColorPalette::RaiseChange()
{
    if (FChanging)
        return;
    // A click on a widget placed inside a menu does not close the menu, so it is hidden here,
    // before the handler runs.
    FMenu->hide();
    if (OnChange)
        OnChange();
}

// ---------------------------------------------------------------- the own-colour item

TGrfAttrComboOwnColorPalette::TGrfAttrComboOwnColorPalette(QObject* Parent) : TGrfAttrComboColorPalette(Parent)
{
    FOwnColorPalette = new TGrfAttrOwnColorPalette();
    FOwnColorPalette->SetControlSize(FPalette->ControlSize());
    FOwnColorPalette->OnChange = [this] { OwnChanged(); };
    auto* ownAction = new QWidgetAction(FMenu);
    ownAction->setDefaultWidget(FOwnColorPalette);
    // The no-change cell and a separator stand above the grid.
    FMenu->insertAction(FPaletteAction, ownAction);
    FMenu->insertSeparator(FPaletteAction);
    FPalette->SetSelected({-1, -1});
}

void TGrfAttrComboOwnColorPalette::SetColCount(int Value)
{
    const int n = std::max(Value, 0);
    // Copies the grid's present control size, so that size has to be set before the columns.
    FOwnColorPalette->SetControlSize(FPalette->ControlSize());
    // For 8 columns at control size 100 this is 8 * 16 + 8 + 2 = 138.
    FOwnColorPalette->SetWidth(n * Scaled(16, FPalette->ControlSize()) + n + 2);
    TGrfAttrComboColorPalette::SetColCount(Value);
}

// -1 stands both for the no-change cell and for nothing chosen; IsSelected of the own cell tells
// the two apart.
int TGrfAttrComboOwnColorPalette::ColorIndex() const
{
    if (FOwnColorPalette->IsSelected())
        return -1;
    return TGrfAttrComboColorPalette::ColorIndex();
}

void TGrfAttrComboOwnColorPalette::SetColorIndex(int Value)
{
    // With nothing chosen neither -1 nor any colour is the current value:
    // the no-change cell is then chosen like any other.
    const bool nothing = !FOwnColorPalette->IsSelected() && FPalette->Selected().x() < 0;
    if (!nothing && Value == ColorIndex())
        return;
    const QScopedValueRollback<bool> changing(FChanging, true);
    // Just one of the two widgets may show a choice, so each branch clears the other. A value
    // below -1 clears both and leaves nothing chosen.
    if (Value == -1) {
        FOwnColorPalette->SetSelected(true);
        FPalette->SetSelected({-1, -1});
    } else {
        const int cols = FPalette->ColCount();
        FPalette->SetSelected(Value < 0 || cols <= 0 ? QPoint(-1, -1) : QPoint(Value % cols, Value / cols));
        FOwnColorPalette->SetSelected(false);
    }
    Repaint();
}

// The grid has already taken its cell. The own cell must be cleared before the base class goes on,
// because ColorIndex answers -1 for as long as that cell is selected.
void TGrfAttrComboOwnColorPalette::PaletteChanged()
{
    if (!FChanging) {
        const QScopedValueRollback<bool> changing(FChanging, true);
        FOwnColorPalette->SetSelected(false);
    }
    TGrfAttrComboColorPalette::PaletteChanged();
}

void TGrfAttrComboOwnColorPalette::OwnChanged()
{
    if (FChanging)
        return;
    {
        // The block ends before RaiseChange, which would return without reporting while FChanging
        // is still set.
        const QScopedValueRollback<bool> changing(FChanging, true);
        FPalette->SetSelected({-1, -1});
    }
    Repaint();
    RaiseChange();
}

// ---------------------------------------------------------------- the drop-down item

TGrfAttrDropDownItem::TGrfAttrDropDownItem(QObject* Parent) : QWidgetAction(Parent)
{
    FButton = new QToolButton();
    FButton->setPopupMode(QToolButton::InstantPopup);
    FButton->setAutoRaise(true);
    FMenu = new QMenu(FButton);
    FButton->setMenu(FMenu);
    FGroup = new QActionGroup(FMenu);
    FGroup->setExclusive(true);
    // Pictures are asked for each time the menu opens, so they can follow settings changed in the
    // meantime.
    connect(FMenu, &QMenu::aboutToShow, this, [this] { RefreshEntryImages(); });
    setDefaultWidget(FButton);
    connect(this, &QAction::changed, this, [this] {
        FButton->setEnabled(isEnabled());
        FButton->setToolTip(toolTip());
    });
}

// Adds entries without removing earlier ones, so it is meant for one call per item. Each entry
// starts with image 0 until OnGetImageIndex supplies another.
void TGrfAttrDropDownItem::SetCount(int Value)
{
    FCount = Value;
    for (int i = 0; i < Value; ++i) {
        QAction* entry = FMenu->addAction(QString());
        entry->setCheckable(true);
        FGroup->addAction(entry);
        SetActionImage(entry, 0);
        // The position is looked up at the moment of the click, not captured, so it stays right if
        // the menu's actions are moved later.
        connect(entry, &QAction::triggered, this, [this, entry] { Choose(int(FMenu->actions().indexOf(entry))); });
    }
}

int TGrfAttrDropDownItem::EntryCount() const { return int(FMenu->actions().size()); }

// An index out of range gives null, which Choose takes as nothing to do.
QAction* TGrfAttrDropDownItem::Entry(int Index) const
{
    const QList<QAction*> entries = FMenu->actions();
    return Index >= 0 && Index < entries.size() ? entries[Index] : nullptr;
}

// Takes the same way as a click, so OnChange is raised here too, even for the entry already
// chosen.
void TGrfAttrDropDownItem::SetItemIndex(int Value) { Choose(Value); }

void TGrfAttrDropDownItem::Choose(int Index)
{
    QAction* entry = Entry(Index);
    if (!entry)
        return;
    // setChecked does not emit triggered, so Choose is not entered again; the exclusive group
    // unchecks the previous entry.
    entry->setChecked(true);
    FItemIndex = Index;
    if (OnGetImageIndex) {
        // Starts from the present image, so a handler that leaves it alone keeps the button's
        // picture.
        int image = FImageIndex;
        OnGetImageIndex(entry, Index, image);
        FImageIndex = image;
        // The shared images reach a button through an action of its own.
        SetActionImage(this, image);
        FButton->setIcon(icon());
    }
    if (OnChange)
        OnChange();
}

// Gives each entry its own picture and leaves FImageIndex alone, so opening the menu does not
// change the button. Here the image starts from 0, not from the current one.
void TGrfAttrDropDownItem::RefreshEntryImages()
{
    if (!OnGetImageIndex)
        return;
    for (int i = 0; i < EntryCount(); ++i) {
        int image = 0;
        OnGetImageIndex(Entry(i), i, image);
        SetActionImage(Entry(i), image);
    }
}
