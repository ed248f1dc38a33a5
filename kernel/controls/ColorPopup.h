#pragma once
// The window that a colour button drops down under itself: an optional
// default item, a grid of colour cells (a palette's entries, or the named and
// system colours of the picker), an optional custom item that expands the
// window to a colour comb with a gray row and an intensity slider. It is a Qt
// popup: while it is open it has the mouse and the keyboard, and a press
// outside it closes it without a choice.
#include "kernel/controls/ColorProfile.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>

// ---- palettes of colour buttons ---------------------------------------------

// A palette entry: the colour in RGB order (red in bits 16-23, green 8-15,
// blue 0-7: the reverse byte order of TColor) and its name.
struct TColorButtonRec
{
    uint32_t Color = 0;
    QString Name;
    friend bool operator==(const TColorButtonRec&, const TColorButtonRec&) = default;
};
using TButtonPalette = QList<TColorButtonRec>;
using PButtonPalette = TButtonPalette*;

// The two byte orders of a colour. Only the three colour bytes cross over:
// the high byte of a palette entry (graphic files keep opacity there) must
// never turn a plain colour into a system colour, and a TColor given here is
// taken as plain RGB.
constexpr TColor ButtonRecColorToTColor(uint32_t Color)
{
    return ((Color >> 16) & 0xFFu) | (Color & 0xFF00u) | ((Color & 0xFFu) << 16);
}
constexpr uint32_t TColorToButtonRecColor(TColor Color)
{
    return ((Color >> 16) & 0xFFu) | (Color & 0xFF00u) | ((Color & 0xFFu) << 16);
}

// ---- the picker's colour table ------------------------------------------------

struct TColorTableEntry
{
    const char* Name;  // UTF-8
    TColor Color;
};
constexpr int NamedColorCount = 40;
constexpr int PickerColorCount = NamedColorCount + SystemColorCount;
// 0..39 the named colours (5 rows of 8), 40..64 the system colours 0..24
// stored as system-colour values.
extern const TColorTableEntry ColorTable[PickerColorCount];
QString ColorTableName(int Index);

// ---- small drawing routines shared by the colour buttons ----------------------

// 3D edges, combinable: the outer and the inner line of a frame.
enum TEdgeLine { elRaisedOuter = 1, elSunkenOuter = 2, elRaisedInner = 4, elSunkenInner = 8 };
constexpr int elRaised = elRaisedOuter | elRaisedInner;
constexpr int elEtched = elSunkenOuter | elRaisedInner;
// Draws the edges inside Rect (outer line first) around all four sides.
void DrawEdge3D(QPainter& Painter, const QRect& Rect, int Edges);
// A horizontal etched line (shadow, then highlight below) from Left to Right
// (exclusive) at Y.
void DrawEtchedLine(QPainter& Painter, int Left, int Right, int Y);
// A rectangle as the platform drew one: a 1-pixel outline in Pen just inside
// Rect and the inside filled with Brush.
void DrawRectangle(QPainter& Painter, const QRect& Rect, const QColor& Pen, const QColor& Brush);
// A 1-pixel frame just inside Rect.
void FrameRect(QPainter& Painter, const QRect& Rect, const QColor& Color);
// The face of a pressed toggle: clBtnFace dithered with clBtnHighlight.
void FillDithered(QPainter& Painter, const QRect& Rect);
// The box of "no colour": framed in gray, crossed in gray with a 2-pixel pen.
void DrawNoColorBox(QPainter& Painter, const QRect& Rect);
// The font of the drop-down's texts: Tahoma 8 points where installed.
QFont ColorPopupFont();

// ---- the drop-down window ------------------------------------------------------

struct TRGB
{
    float Red = 0;
    float Green = 0;
    float Blue = 0;
};

struct TCombEntry
{
    QPoint Position;
    uint32_t Color = 0;  // red in the low byte
};
using TCombArray = QList<TCombEntry>;

enum TSelectionMode { smNone, smColor, smBW, smRamp };

enum class TColorPopupKind { Palette, Picker };

// What the drop-down asks of the button that owns it.
class TColorPopupOwner
{
public:
    virtual ~TColorPopupOwner() = default;
    // The button itself, for placement.
    virtual QWidget* PopupOwnerWidget() = 0;
    // A palette cell was chosen (palette variant).
    virtual void PopupChooseIndex(int Index) = 0;
    // A colour was chosen: a picker cell's colour or a comb colour.
    virtual void PopupChooseColor(TColor Color) = 0;
    virtual void DoDefaultSelect() = 0;
    virtual void SetDroppedDown(bool Value) = 0;
    virtual bool PopupShowHint() const = 0;
    virtual QString PopupHint() const = 0;
    // The button's OnHint for the items (Cell -3 or -2) and for nothing (-1).
    virtual void PopupHintEvent(int Cell, QString& Hint) = 0;
};

// Cell indices besides the colour cells.
constexpr int ciNone = -1;
constexpr int ciCustom = -2;
constexpr int ciDefault = -3;

class TColorPopup : public QWidget
{
public:
    TColorPopup(TColorPopupOwner* Owner, QWidget* Parent, TColorPopupKind Kind, PButtonPalette Palette = nullptr);

    TColorPopupKind Kind() const { return FKind; }
    void SetPalette(PButtonPalette Palette) { FPalette = Palette; }

    // Computes every rectangle and the collapsed window size.
    void LayOutCells();
    // Places the window below (or above) the owner on the owner's screen and
    // shows it.
    void PlaceBelowOwner();

    const QString& DefaultText() const { return FDefaultText; }
    void SetDefaultText(const QString& Value);
    const QString& CustomText() const { return FCustomText; }
    void SetCustomText(const QString& Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    int ColumnCount() const { return FColumnCount; }
    void SetColumnCount(int Value);
    bool ShowSysColors() const { return FShowSysColors; }
    void SetShowSysColors(bool Value);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int Value) { FSelectedIndex = Value; }
    int HoverIndex() const { return FHoverIndex; }
    void SetCurrentColor(TColor Value) { FCurrentColor = Value; }

    int Margin() const { return FMargin; }
    int BoxSize() const { return FBoxSize; }
    int RowCount() const { return FRowCount; }
    int SysRowCount() const { return FSysRowCount; }
    int Radius() const { return FRadius; }
    int CombSize() const { return FCombSize; }
    int Levels() const { return FLevels; }
    void SetLevels(int Value) { FLevels = Value; FColorCombs.clear(); }
    const QRect& WindowRect() const { return FWindowRect; }
    const QRect& DefaultTextRect() const { return FDefaultTextRect; }
    const QRect& CustomTextRect() const { return FCustomTextRect; }
    const QRect& CustomColorRect() const { return FCustomColorRect; }
    const QRect& ColorCombRect() const { return FColorCombRect; }
    const QRect& BWCombRect() const { return FBWCombRect; }
    const QRect& SliderRect() const { return FSliderRect; }
    // The window height when expanded.
    int ExpandedHeight() const { return FBWCombRect.y() + FBWCombRect.height() + 2 * FMargin; }

    // Colour cells: the palette's entry count, or 40 named colours.
    int ColorCount() const;
    // The last cell of keyboard navigation.
    int LastCell() const;
    // The cell's colour as TColor (a picker system cell gives its system-colour value).
    TColor CellColor(int Index) const;
    QString CellName(int Index) const;

    void GetCellRowCol(int Index, int& Row, int& Col) const;
    int GetIndex(int Row, int Col) const;
    // The cell's rectangle; empty for indices without one.
    QRect GetCellRect(int Index) const;
    // The cell whose rectangle holds the point; -2/-3 for the items, -1 in
    // the gaps and margins.
    int HitTest(QPoint P) const;

    // The combs, built when empty.
    void BuildCombs();
    const TCombArray& ColorCombs() const { return FColorCombs; }
    const TCombArray& BWCombs() const { return FBWCombs; }
    TRGB CenterColor() const { return FCenterColor; }
    float CenterIntensity() const { return FCenterIntensity; }
    // Sets the comb's centre to that gray intensity (0..1) and discards the comb.
    void SetCenterIntensity(float Value);
    int CustomIndex() const { return FCustomIndex; }
    void SetCustomIndex(int Value) { FCustomIndex = Value; }
    // The colour of the chosen comb cell (0 when none is chosen).
    TColor CustomColor() const;
    TSelectionMode SelectionMode() const { return FSelectionMode; }
    // The comb cell near a point: colour-comb cell i gives i + 1, gray cell i
    // gives -(i + 1), nothing 0.
    int CombCellAt(QPoint P) const;

    void SetHoverIndex(int Value);
    void ChooseCell(int Index);
    void FinishSelection(bool Accept);

    // The hint the window shows at a point: false when hints are refused.
    struct THintInfo
    {
        QString Text;
        QRect Area;
        QPoint Pos;
        int HideTime = -1;
    };
    bool HintAt(QPoint P, THintInfo& Info);

    // Picker variant: selects the cell (or comb cell) of a colour, as the
    // picker button does on opening.
    void SelectColor(TColor Color);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool isPicker() const { return FKind == TColorPopupKind::Picker; }
    bool hasDefault() const { return !FDefaultText.isEmpty(); }
    bool hasCustom() const { return !FCustomText.isEmpty(); }
    void invalidateCell(int Index);
    void drawCell(QPainter& Painter, int Index);
    void drawDefaultItem(QPainter& Painter);
    void drawCustomItem(QPainter& Painter);
    void drawCombArea(QPainter& Painter);
    void drawHexagon(QPainter& Painter, QPoint Centre, int Size, const QColor& Fill, bool Outline);
    QPoint colorCombCentre(int I) const;
    QPoint bwCombCentre(int I) const;
    int bwCellSize(int I) const { return (I == 0 || I == 16) ? 2 * FCombSize : FCombSize; }
    // The comb answers a press or a drag; false when nothing answered.
    bool driveComb(QPoint P, Qt::MouseButton Button, Qt::MouseButtons Held);
    bool handleSlider(QPoint P, bool Left);
    bool handleBWComb(QPoint P, bool Left);
    bool handleColorComb(QPoint P, bool Any);
    void setCustomCell(int Value);
    void showHint(QPoint P);
    void handleKey(QKeyEvent* e);

    TColorPopupOwner* FOwner;
    TColorPopupKind FKind;
    QString FDefaultText;
    QString FCustomText;
    TColor FCurrentColor = clNone;
    int FMargin = 2;
    int FSpacing = 0;
    int FColumnCount = 8;
    int FRowCount = 0;
    int FSysRowCount = 0;
    int FBoxSize = 18;
    int FSelectedIndex = ciNone;
    int FHoverIndex = ciNone;
    QRect FWindowRect;
    QRect FCustomTextRect;
    QRect FDefaultTextRect;
    QRect FColorCombRect;
    QRect FBWCombRect;
    QRect FSliderRect;
    QRect FCustomColorRect;
    bool FShowSysColors = false;
    int FCombSize = 11;
    int FLevels = 7;
    TCombArray FBWCombs;
    TCombArray FColorCombs;
    double FCombCorners[6][2];
    TRGB FCenterColor{1, 1, 1};
    float FCenterIntensity = 1.0f;
    int FCustomIndex = 0;
    int FRadius = 66;
    TSelectionMode FSelectionMode = smNone;
    PButtonPalette FPalette = nullptr;
    bool FHeld = false;  // the left button is down on the window
};
