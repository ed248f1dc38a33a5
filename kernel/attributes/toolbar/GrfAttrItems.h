#pragma once
// The three items of the graphic-attributes tool bar that a plain QToolBar
// does not offer: the colour chooser whose drop-down is the grid of a graphic
// file's palette, the same chooser with a "neměnit" cell for own colours, and
// the drop-down button of a few image entries of which one is chosen (the
// display modes of outlines and fillings).
//
// Each item is a QWidgetAction whose widget is a tool button; the drop-down
// is the button's menu. Sizes follow the control size CS (a percentage) with
// integer arithmetic, as the other tool-bar controls do. A value set by code
// raises no change of the colour items; the drop-down item raises its change
// for a choice by code and by click alike. Main thread only.
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>

#include <functional>

class QActionGroup;
class QMenu;
class QPainter;

// The hint of a palette cell: "Barva (" index " - " name " $" + six
// upper-case hexadecimal digits of the colour's low 24 bits ")".
QString GrfAttrColorHint(int Index, const QString& Name, uint32_t Color);
// The grey cross of an own colour that is not changed, drawn inside Rect.
void DrawGrfAttrNoChangeCross(QPainter& Painter, const QRect& Rect);

// The grid of colour cells of the drop-down. A cell is (column, row); the
// selection (-1, -1) is none.
class TGrfAttrColorPalette : public QWidget
{
public:
    explicit TGrfAttrColorPalette(QWidget* Parent = nullptr);

    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    void SetGrid(int ColCount, int RowCount);
    int ControlSize() const { return FControlSize; }
    void SetControlSize(int Value);
    // Width and height of a cell: 12 × CS / 100.
    QSize CellSize() const;
    QPoint Selected() const { return FSelected; }
    // Selects a cell by code: no change is raised.
    void SetSelected(const QPoint& Cell);

    // The colour of a cell: false for a cell without colour.
    std::function<bool(int Col, int Row, QString& Name, uint32_t& Color)> OnCellInfo;
    std::function<QString(int Col, int Row)> OnCellHint;
    // The user chose a cell.
    std::function<void()> OnChange;

    // The cell under a point of the widget; (-1, -1) outside every cell.
    QPoint CellAt(const QPoint& Pos) const;
    // What a click on the cell does: selects it and raises the change; a
    // cell without colour is not taken.
    void ClickCell(const QPoint& Cell);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    int FColCount = 0;
    int FRowCount = 0;
    int FControlSize = 100;
    QPoint FSelected{-1, -1};
};

// The single "neměnit" cell of the own-colour chooser.
class TGrfAttrOwnColorPalette : public QWidget
{
public:
    explicit TGrfAttrOwnColorPalette(QWidget* Parent = nullptr);

    int Width() const { return FWidth; }
    void SetWidth(int Value);
    int ControlSize() const { return FControlSize; }
    void SetControlSize(int Value);
    // Width FWidth, height 12 × CS / 100.
    QSize CellSize() const;
    bool IsSelected() const { return FSelected; }
    void SetSelected(bool Value);
    std::function<void()> OnChange;
    // A click on the cell: selects it and raises the change.
    void ClickCell();
    QSize sizeHint() const override;
    static QString Hint() { return QStringLiteral("Neměnit"); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int FWidth = 0;
    int FControlSize = 100;
    bool FSelected = false;
};

// The tool-bar item that shows the chosen colour and drops the palette down.
class TGrfAttrComboColorPalette : public QWidgetAction
{
public:
    // Index, name to fill, colour (TColor order) to fill.
    using TGetColorInfoEvent =
        std::function<void(TGrfAttrComboColorPalette* Item, int Index, QString& Name, uint32_t& Color)>;

    explicit TGrfAttrComboColorPalette(QObject* Parent);

    QToolButton* Button() const { return FButton; }
    QMenu* DropDown() const { return FMenu; }
    TGrfAttrColorPalette* Palette() const { return FPalette; }

    int ColCount() const { return FPalette->ColCount(); }
    // Columns n and rows ⌈ColorCount / n⌉; 0 gives an empty grid.
    virtual void SetColCount(int Value);
    int ColorCount() const { return FColorCount; }
    void SetColorCount(int Value);
    // The index of the selected cell; -1 for none.
    virtual int ColorIndex() const;
    // Selects the cell of the index by code (no change raised) and repaints.
    virtual void SetColorIndex(int Value);
    // The selected cell's colour and name (0 and empty without one).
    uint32_t Color() const;
    QString ColorName() const;
    bool IsDropDown() const { return true; }
    void SetControlSize(int Value);
    int ControlSize() const { return FPalette->ControlSize(); }

    std::function<void()> OnChange;
    TGetColorInfoEvent OnGetColorInfo;

    // The colour and the name of a cell; false for a cell without colour
    // (beyond the colour count nothing is asked).
    bool CellColorInfo(int Col, int Row, QString& Name, uint32_t& Color);
    QString CellHint(int Col, int Row);
    // The image on the tool bar, 16 × CS / 100 square: the colour in a grey
    // frame, a grey cross for -1, an etched square when disabled. InMenu
    // draws the smaller square of a menu entry.
    QImage RenderImage(bool InMenu = false) const;
    // Repaints the button's image.
    void Repaint();
    // How many times the item was repainted (an item set to its own value
    // is not).
    int RepaintCount() const { return FRepaints; }

protected:
    // The change of the colour grid; own variant clears its cell first.
    virtual void PaletteChanged();
    void RaiseChange();
    int IndexOfCell(const QPoint& Cell) const;

    bool FChanging = false;
    int FColorCount = 0;
    QToolButton* FButton = nullptr;
    QMenu* FMenu = nullptr;
    TGrfAttrColorPalette* FPalette = nullptr;
    QWidgetAction* FPaletteAction = nullptr;
    int FRepaints = 0;
};

// The same chooser with the "neměnit" cell, a separator and the grid.
class TGrfAttrComboOwnColorPalette : public TGrfAttrComboColorPalette
{
public:
    explicit TGrfAttrComboOwnColorPalette(QObject* Parent);

    TGrfAttrOwnColorPalette* OwnPalette() const { return FOwnColorPalette; }
    // The own cell gets the width of n cells and their gaps.
    void SetColCount(int Value) override;
    // -1 when the own cell is chosen.
    int ColorIndex() const override;
    void SetColorIndex(int Value) override;

protected:
    void PaletteChanged() override;

private:
    void OwnChanged();
    TGrfAttrOwnColorPalette* FOwnColorPalette = nullptr;
};

// The drop-down button of image entries, one of them chosen.
class TGrfAttrDropDownItem : public QWidgetAction
{
public:
    using TGetImageIndexEvent = std::function<void(QObject* Sender, int Index, int& ImageIndex)>;

    explicit TGrfAttrDropDownItem(QObject* Parent);

    QToolButton* Button() const { return FButton; }
    QMenu* DropDown() const { return FMenu; }
    int Count() const { return FCount; }
    // Appends Value entries (a second write appends again).
    void SetCount(int Value);
    int EntryCount() const;
    QAction* Entry(int Index) const;
    int ItemIndex() const { return FItemIndex; }
    // Chooses the entry at Index, as a click on it does.
    void SetItemIndex(int Value);
    // The image shown on the item (the last answer of OnGetImageIndex).
    int ImageIndex() const { return FImageIndex; }

    TGetImageIndexEvent OnGetImageIndex;
    std::function<void()> OnChange;

private:
    void Choose(int Index);
    void RefreshEntryImages();

    int FCount = 0;
    int FItemIndex = -1;
    int FImageIndex = 0;
    QToolButton* FButton = nullptr;
    QMenu* FMenu = nullptr;
    QActionGroup* FGroup = nullptr;
};
