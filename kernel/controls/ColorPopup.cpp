/*
 * Lays out, paints and drives the drop-down window of the colour buttons, either as a grid over a
 * handed-in palette or as the picker's named and system colours with a colour comb. LayOutCells
 * computes the rectangles that painting, hit testing and hints then share. Mouse and keys move
 * FHoverIndex, ChooseCell turns a cell into FSelectedIndex, and FinishSelection reports the result
 * to the owner and ends the drop-down. The comb cells are built on demand by BuildCombs and keep
 * their own selection in FCustomIndex.
 */
#include "kernel/controls/ColorPopup.h"

#include "kernel/base/Format.h"
#include "kernel/controls/Resources.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>

// ---- the picker's colour table ------------------------------------------------

const TColorTableEntry ColorTable[PickerColorCount] = {
    {"Černá", RGB(0, 0, 0)},
    {"Hnědá", RGB(153, 51, 0)},
    {"Olivově zelená", RGB(51, 51, 0)},
    {"Tmavozelená", RGB(0, 51, 0)},
    {"Dark Teal", RGB(0, 51, 102)},
    {"Tmavomodrá", RGB(0, 0, 128)},
    {"Indigo", RGB(51, 51, 153)},
    {"Šedá–80%", RGB(51, 51, 51)},
    {"Tmavočervená", RGB(128, 0, 0)},
    {"Oranžová", RGB(255, 102, 0)},
    {"Tmavožlutá", RGB(128, 128, 0)},
    {"Zelená", RGB(0, 128, 0)},
    {"Kachní modř", RGB(0, 128, 128)},
    {"Modrá", RGB(0, 0, 255)},
    {"Modrošedá", RGB(102, 102, 153)},
    {"Šedá–50%", RGB(128, 128, 128)},
    {"Červená", RGB(255, 0, 0)},
    {"Světleoranžová", RGB(255, 153, 0)},
    {"Trávovězelená", RGB(153, 204, 0)},
    {"Mořská zeleň", RGB(51, 153, 102)},
    {"Voda", RGB(51, 204, 204)},
    {"Světlemodrá", RGB(51, 102, 255)},
    {"Fialová", RGB(128, 0, 128)},
    {"Šedá–40%", RGB(150, 150, 150)},
    {"Růžová", RGB(255, 0, 255)},
    {"Zlatá", RGB(255, 204, 0)},
    {"Žlutá", RGB(255, 255, 0)},
    {"Jasnězelená", RGB(0, 255, 0)},
    {"Tyrkysová", RGB(0, 255, 255)},
    {"Obloha", RGB(0, 204, 255)},
    {"Švestka", RGB(153, 51, 102)},
    {"Šedá–25%", RGB(192, 192, 192)},
    {"Světlerůžová", RGB(255, 153, 204)},
    {"Žlutohnědá", RGB(255, 204, 153)},
    {"Světležlutá", RGB(255, 255, 153)},
    {"Světlezelená", RGB(204, 255, 204)},
    {"Světletyrkysová", RGB(204, 255, 255)},
    {"Bleděmodrá", RGB(153, 204, 255)},
    {"Levandulová", RGB(204, 153, 255)},
    {"Bílá", RGB(255, 255, 255)},
    {"systémová barva: posuvník", clScrollBar},
    {"systémová barva: pozadí", clBackground},
    {"systémová barva: aktivní záhlaví okna", clActiveCaption},
    {"systémová barva: neaktivní záhlaví okna", clInactiveCaption},
    {"systémová barva: menu", clMenu},
    {"systémová barva: okno", clWindow},
    {"systémová barva: rám okna", clWindowFrame},
    {"systémová barva: text menu", clMenuText},
    {"systémová barva: text okna", clWindowText},
    {"systémová barva: text záhlaví", clCaptionText},
    {"systémová barva: aktivní okraj", clActiveBorder},
    {"systémová barva: neaktivní okraj", clInactiveBorder},
    {"systémová barva: pracovní plocha aplikace", clAppWorkSpace},
    {"systémová barva: zvýraznění", clHighlight},
    {"systémová barva: zvýrazněný text", clHighlightText},
    {"systémová barva: plocha tlačítka", clBtnFace},
    {"systémová barva: tmavý okraj tlačítka", clBtnShadow},
    {"systémová barva: šedý text", clGrayText},
    {"systémová barva: text tlačítka", clBtnText},
    {"systémová barva: text neaktivního záhlaví", clInactiveCaptionText},
    {"systémová barva: světlý okraj tlačítka", clBtnHighlight},
    {"systémová barva: 3D tmavá", cl3DDkShadow},
    {"systémová barva: 3D světlá", cl3DLight},
    {"systémová barva: info text ", clInfoText},
    {"systémová barva: info pozadí", clInfoBk},
};

// Names are stored as UTF-8 and decoded here; an index outside the table, such as -1, gives an
// empty string instead of a read past the array.
QString ColorTableName(int Index)
{
    if (Index < 0 || Index >= PickerColorCount)
        return QString();
    return QString::fromUtf8(ColorTable[Index].Name);
}

// ---- drawing -------------------------------------------------------------------

namespace {

QColor col(TColor Color) { return TColorToQColor(Color); }

// Rectangles are kept as Qt rectangles; the layout speaks of left, top and
// exclusive right and bottom edges.
QRect ltrb(int Left, int Top, int Right, int Bottom) { return QRect(Left, Top, Right - Left, Bottom - Top); }
// QRect::right() and bottom() name the last pixel, one less than these two: for QRect(0, 0, 10,
// 10) right() is 9 and rightOf gives 10.
int rightOf(const QRect& R) { return R.x() + R.width(); }
int bottomOf(const QRect& R) { return R.y() + R.height(); }

// Rounding to the nearest integer, ties to even (the default rounding mode).
int roundEven(double Value) { return int(std::nearbyint(Value)); }

constexpr double Cos30 = 0.86602540378443864676;

// Draws a one-pixel ring inside R as four filled strips. The bottom and right strips come last, so
// the top right and bottom left corner pixels take the BottomRight colour.
void edgeLines(QPainter& Painter, const QRect& R, const QColor& TopLeft, const QColor& BottomRight)
{
    if (R.width() <= 0 || R.height() <= 0)
        return;
    Painter.fillRect(QRect(R.x(), R.y(), R.width(), 1), TopLeft);
    Painter.fillRect(QRect(R.x(), R.y(), 1, R.height()), TopLeft);
    Painter.fillRect(QRect(R.x(), bottomOf(R) - 1, R.width(), 1), BottomRight);
    Painter.fillRect(QRect(rightOf(R) - 1, R.y(), 1, R.height()), BottomRight);
}

} // namespace

// Draws up to two nested rings. The outer ring, when asked for, takes the edge pixels and shrinks
// the rectangle by one, so the inner ring lies within it; an inner style alone is drawn on the
// very edge of Rect. If raised and sunken are both set for a ring, raised wins.
void DrawEdge3D(QPainter& Painter, const QRect& Rect, int Edges)
{
    QRect r = Rect;
    if (Edges & (elRaisedOuter | elSunkenOuter)) {
        if (Edges & elRaisedOuter)
            edgeLines(Painter, r, col(cl3DLight), col(cl3DDkShadow));
        else
            edgeLines(Painter, r, col(clBtnShadow), col(clBtnHighlight));
        r.adjust(1, 1, -1, -1);
    }
    if (Edges & elRaisedInner)
        edgeLines(Painter, r, col(clBtnHighlight), col(clBtnShadow));
    else if (Edges & elSunkenInner)
        edgeLines(Painter, r, col(cl3DDkShadow), col(cl3DLight));
}

// Fills the rows Y and Y + 1, shadow above highlight. Right is exclusive, and an empty or reversed
// span draws nothing.
void DrawEtchedLine(QPainter& Painter, int Left, int Right, int Y)
{
    if (Right <= Left)
        return;
    Painter.fillRect(QRect(Left, Y, Right - Left, 1), col(clBtnShadow));
    Painter.fillRect(QRect(Left, Y + 1, Right - Left, 1), col(clBtnHighlight));
}

void FrameRect(QPainter& Painter, const QRect& Rect, const QColor& Color)
{
    edgeLines(Painter, Rect, Color, Color);
}

// The brush covers only the interior, since the frame takes the outermost pixel on each side: a 12
// by 12 box gets a 10 by 10 filling.
void DrawRectangle(QPainter& Painter, const QRect& Rect, const QColor& Pen, const QColor& Brush)
{
    if (Rect.width() <= 0 || Rect.height() <= 0)
        return;
    Painter.fillRect(Rect.adjusted(1, 1, -1, -1), Brush);
    FrameRect(Painter, Rect, Pen);
}

// The highlight pattern sets about half of the pixels, so the face colour has to be laid down
// first to show through the others.
void FillDithered(QPainter& Painter, const QRect& Rect)
{
    Painter.fillRect(Rect, col(clBtnFace));
    Painter.fillRect(Rect, QBrush(col(clBtnHighlight), Qt::Dense4Pattern));
}

void DrawNoColorBox(QPainter& Painter, const QRect& Rect)
{
    FrameRect(Painter, Rect, col(clGray));
    const QRect r = Rect.adjusted(1, 1, -1, -1);
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(col(clGray), 2));
    // The pen is 2 pixels wide and would spill past the box at the corners; the clip holds the
    // cross inside Rect, and restore gives the painter its former clip back.
    Painter.setClipRect(Rect);
    // From corner to corner; the second line runs from the top right back to
    // the bottom left.
    Painter.drawLine(QPoint(r.x(), r.y()), QPoint(rightOf(r) - 1, bottomOf(r) - 1));
    Painter.drawLine(QPoint(rightOf(r) - 1, r.y()), QPoint(r.x() - 1, bottomOf(r)));
    Painter.restore();
}

// LayOutCells measures the item texts with this font and the window paints with it. The two must
// stay the same, or a text may not fit the width computed for it.
QFont ColorPopupFont()
{
    QFont font(InstalledFontFamily(QStringLiteral("Tahoma")));
    font.setPointSize(8);
    return font;
}

// ---- TColorPopup -------------------------------------------------------------------

TColorPopup::TColorPopup(TColorPopupOwner* Owner, QWidget* Parent, TColorPopupKind Kind, PButtonPalette Palette)
    : QWidget(Parent, Qt::Popup), FOwner(Owner), FKind(Kind), FPalette(Palette)
{
    // A press outside closes the window and must not reach what lies under
    // it: the owner's own arrow would open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    // Without tracking Qt sends moves only while a button is held, and cells would not light up
    // under a free pointer.
    setMouseTracking(true);
    setFont(ColorPopupFont());
    FSpacing = isPicker() ? 8 : 0;
    // Corners of a hexagon of diameter 1, starting at 90 degrees and stepping by -60: i = 0 gives
    // (0, 0.5), i = 1 about (0.433, 0.25). drawHexagon scales them by the cell size, and
    // BuildCombs uses the same table for the directions of its sectors.
    for (int i = 0; i < 6; ++i) {
        const double theta = (90.0 - 60.0 * i) * M_PI / 180.0;
        FCombCorners[i][0] = 0.5 * std::cos(theta);
        FCombCorners[i][1] = 0.5 * std::sin(theta);
    }
    FCombSize = FRadius / 6;
    // Leaving the application ends the drop-down without a choice. Passing this as the context
    // ends the connection together with the window, so the lambda cannot run on a destroyed
    // object.
    QObject::connect(qobject_cast<QGuiApplication*>(QCoreApplication::instance()),
                     &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
                         if (State != Qt::ApplicationActive && isVisible())
                             FinishSelection(false);
                     });
    LayOutCells();
}

// In the picker this counts the named colours only; LastCell takes the system colours into
// account. A palette's size is read through the pointer at each call, so a palette that grows or
// shrinks needs LayOutCells again before FRowCount fits it.
int TColorPopup::ColorCount() const
{
    if (isPicker())
        return NamedColorCount;
    return FPalette ? int(FPalette->size()) : 0;
}

// The highest index GetCellRect accepts: 39 in the picker, 64 with the system colours shown, and
// -1 for an empty or missing palette.
int TColorPopup::LastCell() const
{
    if (isPicker())
        return FShowSysColors ? PickerColorCount - 1 : NamedColorCount - 1;
    return ColorCount() - 1;
}

// Picker entries may be system colour codes. They are returned unresolved, so that the owner
// receives the code itself and not its present RGB value.
TColor TColorPopup::CellColor(int Index) const
{
    if (isPicker())
        return Index >= 0 && Index < PickerColorCount ? ColorTable[Index].Color : clNone;
    if (Index < 0 || Index >= ColorCount())
        return clNone;
    return ButtonRecColorToTColor((*FPalette)[Index].Color);
}

QString TColorPopup::CellName(int Index) const
{
    if (isPicker())
        return ColorTableName(Index);
    if (Index < 0 || Index >= ColorCount())
        return QString();
    return (*FPalette)[Index].Name;
}

void TColorPopup::SetDefaultText(const QString& Value)
{
    if (FDefaultText == Value)
        return;
    FDefaultText = Value;
    LayOutCells();
}

void TColorPopup::SetCustomText(const QString& Value)
{
    if (FCustomText == Value)
        return;
    FCustomText = Value;
    LayOutCells();
}

void TColorPopup::SetSpacing(int Value)
{
    Value = std::max(Value, 0);
    if (FSpacing == Value)
        return;
    FSpacing = Value;
    update();
}

void TColorPopup::SetColumnCount(int Value)
{
    // A grid needs one column at least.
    if (Value < 1)
        return;
    // In the picker this value does not last: LayOutCells sets it back to 8.
    FColumnCount = Value;
    LayOutCells();
}

void TColorPopup::SetShowSysColors(bool Value)
{
    if (FShowSysColors == Value)
        return;
    FShowSysColors = Value;
    LayOutCells();
}

// The running height ends up as the top of the custom item and then of the combs, so the blocks
// must stay in this order. GetCellRect and HitTest repeat the gaps used here (2 margins above the
// cells without a default item, 3 before the system cells); a change to them has to be made in all
// three places.
void TColorPopup::LayOutCells()
{
    const int M = FMargin, S = FSpacing, B = FBoxSize;
    if (isPicker())
        FColumnCount = 8;
    const int C = FColumnCount;
    int W = 0, H = 0;
    if (hasDefault() || hasCustom()) {
        const QFontMetrics fm(ColorPopupFont());
        // W allows for the wider of the two texts. Once the default item has widened the window,
        // the custom item cannot widen it again, so the default rectangle, set first, stays right.
        W = std::max(fm.horizontalAdvance(FDefaultText), fm.horizontalAdvance(FCustomText)) + 2 * M;
        H = fm.height() + 4 * M + 2;
    }
    // Rounds up: 40 named colours in 8 columns give (40 + 7) / 8 = 5 rows, and the same formula
    // below gives 4 rows for 25 system colours.
    FRowCount = (ColorCount() + C - 1) / C;
    int width = 2 * M + B * C + 2 * S;
    int height = FRowCount * B + 4 * M;
    // With 8 columns the comb's radius is 3.5 cells; a cell size of 18, for example, gives 8 * 18
    // * 7 / 16 = 63. The division stays last, as an earlier one would cut off the fraction too
    // soon.
    FRadius = C * B * 7 / 16;
    // The added half pushes the size upwards so that neighbouring comb cells meet without gaps; a
    // radius of 63 with 7 levels, for example, gives 63 / 6 + 0.5 = 11. A single level divides by
    // 1 and not by 0.
    FCombSize = roundEven(double(FRadius) / std::max(FLevels - 1, 1) + 0.5);
    if (hasDefault()) {
        width = std::max(width, W);
        FDefaultTextRect = ltrb(M + S, 2 * M, M + (width - 2 * M) - S, 2 * M + H);
        height += isPicker() ? H + 2 * M : H;
    } else {
        FDefaultTextRect = QRect();
    }
    if (isPicker() && FShowSysColors) {
        FSysRowCount = (SystemColorCount + C - 1) / C;
        height += FSysRowCount * B + 2 * M;
    } else {
        FSysRowCount = 0;
    }
    if (hasCustom()) {
        width = std::max(width, W);
        const int T = height;
        FCustomTextRect = ltrb(M + S, T, M + (width - 2 * M) - S, T + H);
        // A square as large as a cell's swatch, moved to the right end of the custom item and
        // centred in its height. It shows the colour picked in the comb.
        const QRect square = ltrb(M + 1, M + 1, B - M - 1, B - M - 1);
        FCustomColorRect = square.translated(rightOf(FCustomTextRect) - B - M,
                                             FCustomTextRect.y() + (H - bottomOf(square) - M - 1) / 2);
        height += H + 2 * M;
    } else {
        FCustomTextRect = QRect();
        FCustomColorRect = QRect();
    }
    // In the picker, the rectangles from here on lie below the collapsed window. They are computed
    // in any case, but the pointer reaches them only after PlaceBelowOwner has made the window
    // taller, which is why the press and move handlers need no test for an open comb.
    FColorCombRect = ltrb(M + S, height, M + S + 2 * FRadius, height + 2 * FRadius);
    // The gray row starts 4 pixels inside the colour comb's rectangle, so one point can lie in
    // both; CombCellAt and driveComb ask the gray row first.
    FBWCombRect = ltrb(FColorCombRect.x(), bottomOf(FColorCombRect) - 4,
                       roundEven(Cos30 * FCombSize * 17 / 2) + 6 * FCombSize,
                       bottomOf(FColorCombRect) + 2 * FCombSize);
    FSliderRect = ltrb(rightOf(FColorCombRect), FColorCombRect.y() + FCombSize, rightOf(FColorCombRect) + 20,
                       bottomOf(FColorCombRect) - FCombSize);
    FWindowRect = QRect(0, 0, width, height);
    // This puts the window back to its collapsed height even when the comb is open, so a caller
    // that changes an open drop-down has to follow with PlaceBelowOwner.
    resize(width, height);
    update();
}

// Sizes, positions and shows the window. It is also called while the window is open, when choosing
// the custom item needs room for the comb. The wanted place is right below the owner, one pixel
// further left; without an owner it starts from the global origin on the primary screen.
void TColorPopup::PlaceBelowOwner()
{
    const int hc = FSelectedIndex == ciCustom ? ExpandedHeight() : bottomOf(FWindowRect);
    // The old bottom frame becomes interior when the window grows, so its strip is repainted.
    update(ltrb(0, bottomOf(FWindowRect) - 3, FWindowRect.width(), bottomOf(FWindowRect)));
    QWidget* owner = FOwner ? FOwner->PopupOwnerWidget() : nullptr;
    QPoint pt;
    int ownerTop = 0;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (owner) {
        pt = owner->mapToGlobal(QPoint(-1, owner->height()));
        ownerTop = owner->mapToGlobal(QPoint(0, 0)).y();
        if (owner->screen())
            screen = owner->screen();
    }
    // The screen that holds the button, on every monitor alike.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    int left = pt.x(), top = pt.y();
    const int w = FWindowRect.width();
    // A window that reaches too low first moves up to the screen's bottom edge; if that puts its
    // top above the owner's, it goes wholly above the owner. With the screen ending at 1000, a
    // button from 900 to 925 and a height of 200, top goes from 925 to 800 and then to 700.
    if (top + hc > bottomOf(area)) {
        top = bottomOf(area) - hc;
        if (top < ownerTop)
            top = ownerTop - hc;
    }
    // The left limit is applied last, so a window wider than the screen keeps its left side
    // visible.
    left = std::min(left, rightOf(area) - w);
    left = std::max(left, area.x());
    setGeometry(left, top, w, hc);
    // Qt forgets this when the popup closes.
    setAttribute(Qt::WA_NoMouseReplay);
    if (!isVisible())
        show();
    raise();
}

// The two text items lie outside the grid, so their code stands for both row and column, and
// GetIndex reads such a pair back.
void TColorPopup::GetCellRowCol(int Index, int& Row, int& Col) const
{
    if ((Index == ciCustom && hasCustom()) || (Index == ciDefault && hasDefault())) {
        Row = Index;
        Col = Index;
        return;
    }
    // Truncating division: -1 comes out as row 0, column -1.
    Row = Index / FColumnCount;
    Col = Index % FColumnCount;
}

// The inverse of GetCellRowCol, and also the test whether a grid position exists: positions beyond
// the cells give ciNone. System rows continue the row numbers after the named ones. With 8
// columns, row 5, column 2 is index 42, while row 8, column 1 has offset 25, past the last of the
// 25 system colours, and so gives ciNone.
int TColorPopup::GetIndex(int Row, int Col) const
{
    if ((Row == ciCustom || Col == ciCustom) && hasCustom())
        return ciCustom;
    if ((Row == ciDefault || Col == ciDefault) && hasDefault())
        return ciDefault;
    const int C = FColumnCount;
    if (Col < 0 || Col >= C || Row < 0)
        return ciNone;
    if (!isPicker()) {
        if (Row >= FRowCount)
            return ciNone;
        const int i = Row * C + Col;
        return i < ColorCount() ? i : ciNone;
    }
    if (Row < FRowCount) {
        const int i = Row * C + Col;
        return i < NamedColorCount ? i : ciNone;
    }
    if (FShowSysColors && Row - FRowCount < FSysRowCount) {
        const int offset = (Row - FRowCount) * C + Col;
        return offset < SystemColorCount ? NamedColorCount + offset : ciNone;
    }
    return ciNone;
}

// Gives an empty rectangle for whatever is not on show, and invalidateCell relies on that to skip
// it.
QRect TColorPopup::GetCellRect(int Index) const
{
    if (Index == ciCustom)
        return hasCustom() ? FCustomTextRect : QRect();
    if (Index == ciDefault)
        return hasDefault() ? FDefaultTextRect : QRect();
    if (Index < 0 || Index > LastCell())
        return QRect();
    int row, col;
    GetCellRowCol(Index, row, col);
    const int M = FMargin, B = FBoxSize;
    const int left = col * B + M + FSpacing;
    // The row number already runs on through the system rows, so for those cells only the gap of 3
    // margins is left to add.
    int top = hasDefault() ? bottomOf(FDefaultTextRect) + row * B : row * B + 2 * M;
    if (isPicker() && Index >= NamedColorCount)
        top += 3 * M;
    return QRect(left, top, B, B);
}

int TColorPopup::HitTest(QPoint P) const
{
    if (hasCustom() && FCustomTextRect.contains(P))
        return ciCustom;
    if (hasDefault() && FDefaultTextRect.contains(P))
        return ciDefault;
    // The cell whose rectangle holds the point: the grid's origin is where
    // the first cell starts, and a candidate must really hold the point.
    const int B = FBoxSize;
    const int x = P.x() - (FMargin + FSpacing);
    int y = P.y() - (hasDefault() ? bottomOf(FDefaultTextRect) : 2 * FMargin);
    // Has to come before the divisions: they truncate towards zero, so a point one pixel left of
    // the grid would otherwise land in column 0.
    if (x < 0 || y < 0)
        return ciNone;
    int row = y / B;
    if (isPicker() && FShowSysColors && row >= FRowCount) {
        // From here y counts from the first system row. A negative value lies in the gap between
        // the two groups, which belongs to no cell.
        y -= FRowCount * B + 3 * FMargin;
        if (y < 0)
            return ciNone;
        row = FRowCount + y / B;
    }
    const int index = GetIndex(row, x / B);
    if (index < 0 || !GetCellRect(index).contains(P))
        return ciNone;
    return index;
}

// ---- combs ------------------------------------------------------------------------

namespace {

// Packs red into the lowest byte, then green, then blue, the order in which HintAt unpacks them.
// {1, 0.5, 0} gives red 255, green 128 (127.5 goes to the even neighbour) and blue 0.
uint32_t rgbToColor(const TRGB& C)
{
    auto byte = [](float v) { return uint32_t(std::clamp(roundEven(double(v) * 255.0), 0, 255)); };
    return byte(C.Red) | (byte(C.Green) << 8) | (byte(C.Blue) << 16);
}

TRGB lerp(const TRGB& A, const TRGB& B, float T)
{
    return {A.Red + T * (B.Red - A.Red), A.Green + T * (B.Green - A.Green), A.Blue + T * (B.Blue - A.Blue)};
}

} // namespace

// Fills both lists and then keeps them; either one being empty causes a full rebuild, which is how
// SetCenterIntensity asks for new colours. The colour cells form rings, the centre first and then
// 6 * k cells on ring k, so 7 levels would make 1 + 6 * 21 = 127. FCustomIndex refers to positions
// in these lists, so a new building order changes what a stored index means.
void TColorPopup::BuildCombs()
{
    if (!FColorCombs.isEmpty() && !FBWCombs.isEmpty())
        return;
    if (FLevels < 1)
        FLevels = 1;
    const int n = FLevels;
    const TRGB c = FCenterColor;
    static const TRGB corners[6] = {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    FColorCombs.clear();
    FColorCombs.append({QPoint(0, 0), rgbToColor(c)});
    // The table's corners lie 0.5 from the middle, so the corners of the outermost ring end up
    // Cos30 * FRadius away from it, about 54.6 for a radius of 63.
    const double L = Cos30 * 2 * FRadius;
    for (int j = 0; j < 6; ++j) {
        const int j1 = (j + 1) % 6;
        // The corner vector's Y is the position's X: sector 0 starts right
        // of the centre and the sectors run clockwise on the screen.
        const double px0 = L * FCombCorners[j][1], py0 = L * FCombCorners[j][0];
        const double px1 = L * FCombCorners[j1][1], py1 = L * FCombCorners[j1][0];
        // Starts at 1 because the centre is already in the list. With a single level the loop does
        // not run, so n - 1 is not used as a zero divisor.
        for (int k = 1; k < n; ++k) {
            const double f = double(k) / (n - 1);
            const double sx = f * px0, sy = f * py0, ex = f * px1, ey = f * py1;
            const TRGB startColor = lerp(c, corners[j], float(f));
            const TRGB endColor = lerp(c, corners[j1], float(f));
            // m stops short of k: the end of this side is the first cell of the next sector, and
            // including it would put the corner cells into the list twice.
            for (int m = 0; m < k; ++m) {
                const double t = double(m) / k;
                const QPoint pos(roundEven(sx + t * (ex - sx)), roundEven(sy + t * (ey - sy)));
                FColorCombs.append({pos, rgbToColor(lerp(startColor, endColor, float(t)))});
            }
        }
    }
    FBWCombs.clear();
    const int C = FCombSize;
    const int h = roundEven(Cos30 * C / 2);
    const int d = roundEven((std::sin(M_PI / 6) + 1) * C / 2);
    const int y0 = (C / 4) * 3;
    FBWCombs.append({QPoint(C, C), RGB(255, 255, 255)});
    for (int i = 1; i <= 15; ++i) {
        // The grays fall in steps of 15, from 225 for i = 1 to 15 for i = 15, between the white
        // cell before the loop and the black one after it. Even cells sit lower than odd ones by
        // d, so the two lines interlock.
        const int g = 15 * (16 - i);
        const int y = (i % 2 == 1) ? y0 : roundEven(y0 + d);
        FBWCombs.append({QPoint(roundEven(3.0 * C + h * (i - 1)), y), RGB(g, g, g)});
    }
    FBWCombs.append({QPoint(roundEven(3.0 * C + 16 * h + C), C), RGB(0, 0, 0)});
}

// The value is clamped to 0 to 1, black to white. Only colours depend on it, not the number or
// places of the cells, so FCustomIndex keeps naming the same place and CustomColor then reads that
// cell's new colour.
void TColorPopup::SetCenterIntensity(float Value)
{
    Value = std::clamp(Value, 0.0f, 1.0f);
    FCenterIntensity = Value;
    FCenterColor = {Value, Value, Value};
    FColorCombs.clear();
    update();
}

// FCustomIndex is one-based and signed: 5 means FColorCombs[4], -1 the white cell that begins the
// gray row, and 0 no cell. For 0 the result is 0, which is also black, so callers test
// FCustomIndex first.
TColor TColorPopup::CustomColor() const
{
    const_cast<TColorPopup*>(this)->BuildCombs();
    if (FCustomIndex > 0 && FCustomIndex <= FColorCombs.size())
        return FColorCombs[FCustomIndex - 1].Color;
    if (FCustomIndex < 0 && -FCustomIndex <= FBWCombs.size())
        return FBWCombs[-FCustomIndex - 1].Color;
    return 0;
}

// Colour cells are stored relative to the comb's middle and gray ones relative to their
// rectangle's top left corner. When the combs move down, for instance to make room for the system
// colours, the lists stay valid.
QPoint TColorPopup::colorCombCentre(int I) const
{
    return QPoint(FColorCombRect.x() + FRadius, FColorCombRect.y() + FRadius) + FColorCombs[I].Position;
}

QPoint TColorPopup::bwCombCentre(int I) const { return FBWCombRect.topLeft() + FBWCombs[I].Position; }

namespace {

bool within(QPoint A, QPoint B, int R)
{
    const int dx = A.x() - B.x(), dy = A.y() - B.y();
    return dx * dx + dy * dy <= R * R;
}

} // namespace

// Answers in the code of FCustomIndex without changing the selection. The circle used for a colour
// cell passes through the hexagon's corners and so covers it; where circles of neighbours overlap,
// the earlier cell in the list wins.
int TColorPopup::CombCellAt(QPoint P) const
{
    const_cast<TColorPopup*>(this)->BuildCombs();
    if (FBWCombRect.contains(P))
        for (int i = 0; i < FBWCombs.size(); ++i)
            if (within(P, bwCombCentre(i), bwCellSize(i) == FCombSize ? FCombSize / 2 : FCombSize))
                return -(i + 1);
    if (FColorCombRect.contains(P))
        for (int i = 0; i < FColorCombs.size(); ++i)
            if (within(P, colorCombCentre(i), FCombSize / 2))
                return i + 1;
    return 0;
}

void TColorPopup::setCustomCell(int Value)
{
    if (FCustomIndex == Value)
        return;
    FCustomIndex = Value;
    update(FColorCombRect);
    update(FBWCombRect);
    // The square in the custom item shows the picked colour too, so it is repainted with the
    // combs.
    update(FCustomColorRect);
}

// The three handlers share FSelectionMode as a lock: the part in which a drag begins owns it until
// the button is released. A ramp drag then checks only the horizontal position, so it may run past
// the top or bottom of the ramp. Without the left button the ramp just claims the point, which
// keeps driveComb from asking the other handlers.
bool TColorPopup::handleSlider(QPoint P, bool Left)
{
    const bool answers = (FSelectionMode == smNone && FSliderRect.contains(P)) ||
                         (FSelectionMode == smRamp && P.x() >= FSliderRect.x() && P.x() < rightOf(FSliderRect));
    if (!answers)
        return false;
    if (Left) {
        FSelectionMode = smRamp;
        // The top is white and the bottom black: on a ramp 200 pixels high, a press 50 pixels
        // below its top gives 1 - 50 / 200 = 0.75. Values beyond the ends are clamped by
        // SetCenterIntensity.
        SetCenterIntensity(1.0f - float(P.y() - FSliderRect.y()) / float(FSliderRect.height()));
        // The marker reaches 3 pixels above and below its tip, so the strip to repaint is taller
        // than the ramp.
        update(ltrb(FSliderRect.x() + 10, FSliderRect.y() - 3, rightOf(FSliderRect), bottomOf(FSliderRect) + 3));
        update(FColorCombRect);
        update(FCustomColorRect);
    }
    return true;
}

bool TColorPopup::handleBWComb(QPoint P, bool Left)
{
    if (!FBWCombRect.contains(P) || (FSelectionMode != smNone && FSelectionMode != smBW))
        return false;
    BuildCombs();
    for (int i = 0; i < FBWCombs.size(); ++i) {
        // The white and black end cells, 0 and 16, answer within twice the radius of the 15 grays
        // between them.
        if (!within(P, bwCombCentre(i), (i == 0 || i == 16) ? FCombSize : FCombSize / 2))
            continue;
        if (Left) {
            FSelectionMode = smBW;
            setCustomCell(-(i + 1));
        }
        return true;
    }
    return false;
}

// Any is true for the right button as well, which the ramp and the gray row do not act on. A drag
// that began in one of those two does not pick colours when it passes over the comb.
bool TColorPopup::handleColorComb(QPoint P, bool Any)
{
    if (!FColorCombRect.contains(P) || FSelectionMode == smBW || FSelectionMode == smRamp)
        return false;
    BuildCombs();
    for (int i = 0; i < FColorCombs.size(); ++i) {
        if (!within(P, colorCombCentre(i), FCombSize / 2))
            continue;
        if (Any) {
            FSelectionMode = smColor;
            setCustomCell(i + 1);
        }
        return true;
    }
    return false;
}

bool TColorPopup::driveComb(QPoint P, Qt::MouseButton Button, Qt::MouseButtons Held)
{
    const bool left = Button == Qt::LeftButton || (Held & Qt::LeftButton);
    const bool any = left || Button == Qt::RightButton || (Held & Qt::RightButton);
    // The first handler that claims the point ends the chain. The order decides who gets the strip
    // shared by the gray row and the colour comb.
    return handleSlider(P, left) || handleBWComb(P, left) || handleColorComb(P, any);
}

// ---- hover, choice, finish -----------------------------------------------------------

void TColorPopup::invalidateCell(int Index)
{
    const QRect r = GetCellRect(Index);
    if (!r.isEmpty())
        update(r);
}

// An index past the cells on show counts as no hover. The old cell is invalidated before the new
// index is stored, and the new cell after it, so both are repainted.
void TColorPopup::SetHoverIndex(int Value)
{
    if (isPicker()) {
        if ((Value >= NamedColorCount && !FShowSysColors) || Value >= PickerColorCount)
            Value = ciNone;
    } else if (Value >= ColorCount()) {
        Value = ciNone;
    }
    if (Value == FHoverIndex)
        return;
    invalidateCell(FHoverIndex);
    FHoverIndex = Value;
    invalidateCell(FHoverIndex);
}

// ciNone leaves the selection as it is; mouseReleaseEvent counts on this when a release on the
// comb finds no cell. Choosing the custom item does not end the drop-down, the window only grows
// to show the comb.
void TColorPopup::ChooseCell(int Index)
{
    if (Index == ciNone)
        return;
    invalidateCell(FSelectedIndex);
    invalidateCell(Index);
    FSelectedIndex = Index;
    if (Index == ciCustom)
        PlaceBelowOwner();
}

// The choice is reported before the owner leaves its dropped state. The picker button may
// therefore call SelectColor back on this window from inside PopupChooseColor, so FSelectedIndex
// can change while this method runs.
void TColorPopup::FinishSelection(bool Accept)
{
    if (!FOwner)
        return;
    if (Accept) {
        if (FSelectedIndex >= 0) {
            if (isPicker())
                FOwner->PopupChooseColor(CellColor(FSelectedIndex));
            else
                FOwner->PopupChooseIndex(FSelectedIndex);
        } else if (FSelectedIndex == ciCustom) {
            // A custom item without a picked comb cell has no colour to report, so the drop-down
            // just ends.
            if (FCustomIndex != 0)
                FOwner->PopupChooseColor(CustomColor());
        } else {
            // Reached for the default item and for no selection alike, so Enter with nothing
            // hovered selects the default.
            FOwner->DoDefaultSelect();
        }
    }
    FOwner->SetDroppedDown(false);
}

// ---- painting -------------------------------------------------------------------------

void TColorPopup::drawHexagon(QPainter& Painter, QPoint Centre, int Size, const QColor& Fill, bool Outline)
{
    QPolygon hex;
    // Size is the distance between opposite corners, since the corners in the table lie 0.5 from
    // the middle.
    for (int i = 0; i < 6; ++i)
        hex << QPoint(roundEven(Centre.x() + Size * FCombCorners[i][0]),
                      roundEven(Centre.y() + Size * FCombCorners[i][1]));
    Painter.save();
    if (Outline) {
        // XOR with white inverts what lies below, so the outline shows on black and on white cells
        // alike. Fill plays no part in this case.
        Painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        Painter.setPen(QPen(Qt::white, 2));
        Painter.setBrush(Qt::NoBrush);
    } else {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Fill);
    }
    Painter.drawPolygon(hex);
    Painter.restore();
}

void TColorPopup::drawCombArea(QPainter& Painter)
{
    BuildCombs();
    Painter.fillRect(QRect(0, FColorCombRect.y(), width(),
                           FColorCombRect.height() + FBWCombRect.height() + 2 * FMargin),
                     col(clBtnFace));
    for (int i = 0; i < FColorCombs.size(); ++i)
        drawHexagon(Painter, colorCombCentre(i), FCombSize, col(FColorCombs[i].Color), false);
    // Drawn after all the colour cells, because a neighbour painted later would cover part of the
    // outline.
    if (FCustomIndex > 0 && FCustomIndex <= FColorCombs.size())
        drawHexagon(Painter, colorCombCentre(FCustomIndex - 1), FCombSize, QColor(), true);
    for (int i = 0; i < FBWCombs.size(); ++i)
        drawHexagon(Painter, bwCombCentre(i), bwCellSize(i), col(FBWCombs[i].Color), false);
    if (FCustomIndex < 0 && -FCustomIndex <= FBWCombs.size())
        drawHexagon(Painter, bwCombCentre(-FCustomIndex - 1), bwCellSize(-FCustomIndex - 1), QColor(), true);
    // The ramp: white at the top to black at the bottom, and the marker.
    const int h = FSliderRect.height() - 1;
    // The test of h also guards the division. With h = 100, the line at j = 25 gets 75 * 255 /
    // 100, rounded to 191.
    for (int j = 0; j <= h && h > 0; ++j) {
        const int g = roundEven(double(h - j) * 255 / h);
        Painter.fillRect(QRect(FSliderRect.x(), FSliderRect.y() + j, 10, 1), QColor(g, g, g));
    }
    const int x = FSliderRect.x();
    // Runs opposite to handleSlider: intensity 1 puts the marker's tip at the top line, 0 at the
    // last one.
    const int y = FSliderRect.y() + roundEven(h * (1.0 - FCenterIntensity));
    Painter.save();
    Painter.setPen(Qt::black);
    Painter.setBrush(Qt::black);
    Painter.drawPolygon(QPolygon({QPoint(x + 11, y), QPoint(x + 16, y - 3), QPoint(x + 16, y + 3)}));
    Painter.restore();
}

void TColorPopup::drawCustomItem(QPainter& Painter)
{
    QRect r = FCustomTextRect;
    Painter.fillRect(r, col(clBtnFace));
    DrawEtchedLine(Painter, r.x(), rightOf(r), r.y() - 2 * FMargin);
    r.adjust(1, 0, -1, 0);
    const bool selected = FSelectedIndex == ciCustom, hovered = FHoverIndex == ciCustom;
    // Selected but not hovered, the item has the dithered face of a button that stays down; under
    // the pointer the face turns plain while the sunken edge remains.
    if (selected && !hovered)
        FillDithered(Painter, r);
    else
        Painter.fillRect(r, col(clBtnFace));
    if (selected || (hovered && FHeld))
        DrawEdge3D(Painter, r, elSunkenOuter);
    else if (hovered)
        DrawEdge3D(Painter, r, elRaisedInner);
    Painter.setPen(col(clBtnText));
    Painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, FCustomText);
    if (FCustomIndex != 0)
        DrawRectangle(Painter, FCustomColorRect, col(clGray), col(CustomColor()));
    else
        FrameRect(Painter, FCustomColorRect, col(clBtnShadow));
}

void TColorPopup::drawDefaultItem(QPainter& Painter)
{
    const bool selected = FSelectedIndex == ciDefault, hovered = FHoverIndex == ciDefault;
    QRect r = FDefaultTextRect;
    if (!isPicker()) {
        // The last 4 pixels of the item are kept free for the separating line. In a palette no
        // selection stands for no colour, so this item carries the selection frame when
        // FSelectedIndex is ciNone.
        r.setHeight(r.height() - 4);
        if (FSelectedIndex == ciNone || hovered)
            DrawRectangle(Painter, r, col(clHighlight), col(hovered && FHeld ? clBtnShadow : clBtnFace));
        Painter.fillRect(QRect(r.x(), bottomOf(r) + FMargin, r.width(), 1), col(clBtnShadow));
        Painter.setPen(col(clWindowText));
        Painter.drawText(ltrb(r.x() + FBoxSize + 2 * FMargin, r.y(), rightOf(r), bottomOf(r)),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                         FDefaultText);
        DrawNoColorBox(Painter, QRect(r.x() + FMargin + 1, r.y() + (r.height() - 12) / 2, 12, 12));
        return;
    }
    Painter.fillRect(r, col(clBtnFace));
    r.adjust(1, 1, -1, -1);
    Painter.fillRect(r, col(selected && !hovered ? clBtnHighlight : clBtnFace));
    if (selected || (hovered && FHeld))
        DrawEdge3D(Painter, r, elSunkenOuter);
    else if (hovered)
        DrawEdge3D(Painter, r, elRaisedInner);
    const int m = FMargin + 1;
    FrameRect(Painter, r.adjusted(m, m, -m, -m), col(clBtnShadow));
    Painter.setPen(col(clBtnText));
    Painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, FDefaultText);
}

void TColorPopup::drawCell(QPainter& Painter, int Index)
{
    const QRect r = GetCellRect(Index);
    const bool selected = Index == FSelectedIndex, hovered = Index == FHoverIndex;
    const int m = FMargin + 1;
    // The swatch stays a margin and a pixel inside the cell, which leaves the selection frame or
    // the 3D edge visible around it.
    const QRect swatch = r.adjusted(m, m, -m, -m);
    if (!isPicker()) {
        TColor fill = selected ? clBtnFace : clWindow;
        if (hovered)
            fill = FHeld ? clBtnShadow : clBtnFace;
        if (selected || hovered)
            DrawRectangle(Painter, r, col(clHighlight), col(fill));
        else
            Painter.fillRect(r, col(fill));
    } else {
        Painter.fillRect(r, col(selected && !hovered ? clBtnHighlight : clBtnFace));
        if (selected || (hovered && FHeld))
            DrawEdge3D(Painter, r, elSunkenOuter);
        else if (hovered)
            DrawEdge3D(Painter, r, elRaisedInner);
    }
    DrawRectangle(Painter, swatch, col(clGray), col(CellColor(Index)));
}

void TColorPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.fillRect(rect(), col(isPicker() ? clBtnFace : clWindow));
    BuildCombs();
    if (hasDefault())
        drawDefaultItem(painter);
    for (int i = 0; i < ColorCount(); ++i)
        drawCell(painter, i);
    if (isPicker() && FShowSysColors) {
        // Between the named and the system colours, in the middle of the gap.
        const int top0 = hasDefault() ? bottomOf(FDefaultTextRect) : 2 * FMargin;
        DrawEtchedLine(painter, FMargin + FSpacing, width() - FMargin - FSpacing,
                       top0 + FRowCount * FBoxSize + FMargin);
        for (int i = NamedColorCount; i < PickerColorCount; ++i)
            drawCell(painter, i);
    }
    if (hasCustom())
        drawCustomItem(painter);
    if (FSelectedIndex == ciCustom)
        drawCombArea(painter);
    // The outer edge has to come last: drawCombArea fills the whole width of the window and would
    // wipe out its sides.
    if (isPicker())
        DrawEdge3D(painter, rect(), elRaised);
    else
        FrameRect(painter, rect(), Qt::black);
}

// ---- input ------------------------------------------------------------------------------

void TColorPopup::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    SetHoverIndex(HitTest(p));
    // A move reports no changed button, hence Qt::NoButton, and the held buttons decide. While the
    // pointer is over a cell or a text item the combs do not follow it.
    if (FHoverIndex == ciNone && rect().contains(p) && (e->buttons() & Qt::LeftButton))
        driveComb(p, Qt::NoButton, e->buttons());
    // Only a tip that is already open follows the pointer; the first one comes from the ToolTip
    // event.
    if (QToolTip::isVisible())
        showHint(p);
}

void TColorPopup::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton) {
        // A popup window also receives presses made outside it; such a press cancels.
        if (!rect().contains(p)) {
            FinishSelection(false);
            return;
        }
        FHeld = true;
        // The press comes where the mouse hovers; a press without a move
        // before it still lands on its cell.
        SetHoverIndex(HitTest(p));
        if (FHoverIndex != ciNone)
            invalidateCell(FHoverIndex);
        else
            driveComb(p, Qt::LeftButton, e->buttons());
    } else if (e->button() == Qt::RightButton) {
        if (!rect().contains(p)) {
            FinishSelection(false);
            return;
        }
        if (HitTest(p) == ciNone)
            driveComb(p, Qt::RightButton, e->buttons());
    }
}

void TColorPopup::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && FSelectionMode == smColor) {
        // A right-button drag in the colour comb ends here; left as it was,
        // the slider and the gray row would not answer again until a left
        // release.
        FSelectionMode = smNone;
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    FHeld = false;
    // Saved before the reset, because the decision to finish depends on the part in which the drag
    // began.
    const TSelectionMode mode = FSelectionMode;
    FSelectionMode = smNone;
    const int cell = HitTest(p);
    // True for a release on a comb cell after one has been picked. HitTest usually finds no cell
    // there, so ChooseCell changes nothing and the custom item stays selected.
    const bool onComb = FSelectedIndex == ciCustom && FCustomIndex != 0 && CombCellAt(p) != 0;
    if (cell != ciNone || onComb) {
        ChooseCell(cell);
        // Finishes after a pick in either comb, or on a colour cell or the default item. A click
        // on the custom item itself only opens the comb, and a ramp drag released on the ramp
        // leaves the window open, so that a colour can still be picked at the new intensity.
        if ((FSelectedIndex == ciCustom && (mode == smColor || mode == smBW)) ||
            (FSelectedIndex != ciNone && FSelectedIndex != ciCustom)) {
            FinishSelection(true);
            return;
        }
    }
    update();
}

namespace {

// The letter after a single "&" of a caption, upper case; null when none.
QChar accelerator(const QString& Text)
{
    // The last character is not tried, since no letter can follow it. A doubled ampersand stands
    // for a plain one and is skipped as a pair: R&&D &Barva gives B.
    for (int i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != QLatin1Char('&'))
            continue;
        if (Text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return Text[i + 1].toUpper();
    }
    return QChar();
}

bool isAccelerator(const QKeyEvent* e, const QString& Text)
{
    const QChar a = accelerator(Text);
    if (a.isNull())
        return false;
    if (!e->text().isEmpty() && e->text()[0].toUpper() == a)
        return true;
    // With Alt held an event may carry no text. Qt's key codes for A to Z equal the upper-case
    // letters, so the comparison still works for them.
    return e->key() == int(a.unicode());
}

} // namespace

void TColorPopup::keyPressEvent(QKeyEvent* e) { handleKey(e); }

void TColorPopup::handleKey(QKeyEvent* e)
{
    if (e->modifiers() & Qt::AltModifier) {
        if (hasDefault() && isAccelerator(e, FDefaultText)) {
            ChooseCell(ciDefault);
            FinishSelection(true);
            e->accept();
            return;
        }
        if (FSelectedIndex != ciCustom && hasCustom() && isAccelerator(e, FCustomText)) {
            ChooseCell(ciCustom);
            e->accept();
            return;
        }
        e->ignore();
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // These keys accept what is hovered, not an earlier selection; the arrow keys move the
        // hover only.
        FSelectedIndex = FHoverIndex;
        FinishSelection(true);
        e->accept();
        return;
    case Qt::Key_Escape:
        FinishSelection(false);
        e->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        break;
    default:
        e->ignore();
        return;
    }
    // The arrows start from the hovered cell, or else from the selected one. An index of -1
    // becomes row 0, column -1, so Right then steps to cell 0.
    const int current = FHoverIndex != ciNone ? FHoverIndex : FSelectedIndex;
    int r, c;
    GetCellRowCol(current, r, c);
    int last = LastCell(), lastRow, lastCol;
    // LastCell is -1 for an empty palette; using 0 instead keeps the pair inside the number range
    // of the grid, and GetIndex then answers ciNone for it.
    GetCellRowCol(std::max(last, 0), lastRow, lastCol);
    // The fallbacks in the order the keys try them.
    auto toLast = [&] { r = lastRow; c = lastCol; };
    auto toFirst = [&] { r = 0; c = 0; };
    // This helper and the next take their item if it is offered and otherwise run the given
    // fallback, so nested calls form a chain.
    auto toCustomElse = [&](auto Else) {
        if (hasCustom()) { r = c = ciCustom; } else Else();
    };
    auto toDefaultElse = [&](auto Else) {
        if (hasDefault()) { r = c = ciDefault; } else Else();
    };
    // The text items close the grid to a ring. Left and Up go from the start of the grid to the
    // default item, the custom item and then the last cell; Right and Down go from its end to the
    // custom item, the default item and then the first cell. Items that are not offered are passed
    // over.
    const bool onDefault = r == ciDefault, onCustom = r == ciCustom;
    switch (e->key()) {
    case Qt::Key_Left:
        if (onDefault)
            toCustomElse(toLast);
        else if (onCustom)
            toLast();
        else if (c > 0)
            --c;
        else if (r > 0) {
            // Needs no test of the target: only a group's last row can be short, and the 40 named
            // colours fill theirs. In 8 columns, row 1, column 0 goes to row 0, column 7.
            --r;
            c = FColumnCount - 1;
        } else
            toDefaultElse([&] { toCustomElse(toLast); });
        break;
    case Qt::Key_Up:
        if (onDefault)
            toCustomElse(toLast);
        else if (onCustom)
            toLast();
        else if (r > 0)
            --r;
        else
            toDefaultElse([&] { toCustomElse(toLast); });
        break;
    case Qt::Key_Right:
        if (onDefault)
            toFirst();
        else if (onCustom)
            toDefaultElse(toFirst);
        else {
            ++c;
            if (c >= FColumnCount) {
                c = 0;
                ++r;
            }
            // In the picker, the step from index 39 lands on row 5, column 0. That is the first
            // system colour, 40, when those are shown; otherwise it is no cell and the text items
            // are tried.
            if (GetIndex(r, c) == ciNone)
                toCustomElse([&] { toDefaultElse(toFirst); });
        }
        break;
    // A short last row matters here. With system colours shown, index 57 is row 7, column 1, and
    // the row below holds index 64 alone, so Down goes on to the text items.
    case Qt::Key_Down:
        if (onDefault)
            toFirst();
        else if (onCustom)
            toDefaultElse(toFirst);
        else if (GetIndex(r + 1, c) >= 0)
            ++r;
        else
            toCustomElse([&] { toDefaultElse(toFirst); });
        break;
    }
    SetHoverIndex(GetIndex(r, c));
    e->accept();
}

void TColorPopup::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    // Losing the focus to another popup has its own reason code and does not end the drop-down
    // here.
    if (isVisible() && e->reason() != Qt::PopupFocusReason && FOwner)
        FOwner->SetDroppedDown(false);
}

void TColorPopup::closeEvent(QCloseEvent* e)
{
    // Qt closes a popup on its own (another popup, the application going
    // away): the owner learns that it is no longer dropped down.
    e->accept();
    if (FOwner && isVisible())
        FOwner->SetDroppedDown(false);
}

// ---- hints ------------------------------------------------------------------------------

bool TColorPopup::HintAt(QPoint P, THintInfo& Info)
{
    // The result says whether hints apply at all; true may come with an empty text, which showHint
    // treats as nothing to show. Area is the region in which the tip stays valid: the whole cell
    // for a cell's name, a single pixel where the text may differ at the next point.
    Info = THintInfo();
    if (!FOwner || !FOwner->PopupShowHint())
        return false;
    const int cell = HitTest(P);
    if (cell >= 0) {
        Info.Text = CellName(cell);
        Info.Area = GetCellRect(cell);
        return true;
    }
    if (cell == ciCustom || cell == ciDefault) {
        QString hint;
        FOwner->PopupHintEvent(cell, hint);
        if (!hint.isEmpty()) {
            Info.Text = hint;
            Info.Area = GetCellRect(cell);
        } else {
            Info.Text = FOwner->PopupHint();
            Info.Area = QRect(P, QSize(1, 1));
        }
        return true;
    }
    Info.Area = QRect(P, QSize(1, 1));
    if (FSelectedIndex == ciCustom && FSliderRect.contains(P)) {
        Info.Text = Format(QStringLiteral("Intenzita: %d%%"), {roundEven(double(FCenterIntensity) * 100)});
        Info.Pos = QPoint(rightOf(FSliderRect), P.y() - 8);
        Info.Area = QRect(FSliderRect.x(), P.y(), FSliderRect.width(), 0);
        Info.HideTime = 5000;
        return true;
    }
    if (FSelectedIndex == ciCustom && (FBWCombRect.contains(P) || FColorCombRect.contains(P))) {
        // While the left button is held the tip describes the picked cell, which need not be the
        // one under the pointer.
        const int comb = FHeld ? FCustomIndex : CombCellAt(P);
        if (comb != 0) {
            // CustomColor reads FCustomIndex, so the index is lent for this one call and put back
            // at once. Nothing is repainted in between, and the selection is not disturbed.
            const int saved = FCustomIndex;
            FCustomIndex = comb;
            const TColor c = CustomColor();
            FCustomIndex = saved;
            // Red is the lowest byte: 0x0080FF reads R: 255, G: 128, B: 0.
            Info.Text = Format(QStringLiteral("R: %d, G: %d, B: %d"),
                               {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)});
            Info.HideTime = 5000;
            return true;
        }
    }
    QString hint;
    FOwner->PopupHintEvent(ciNone, hint);
    Info.Text = hint;
    return true;
}

void TColorPopup::showHint(QPoint P)
{
    THintInfo info;
    if (!HintAt(P, info) || info.Text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // A Pos left at (0, 0) counts as not set, and the tip goes to the pointer.
    const QPoint at = info.Pos.isNull() ? P : info.Pos;
    QToolTip::showText(mapToGlobal(at), info.Text, this, info.Area, info.HideTime);
}

bool TColorPopup::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        showHint(static_cast<QHelpEvent*>(e)->pos());
        // Returning here keeps QWidget from showing a tip of its own.
        return true;
    }
    return QWidget::event(e);
}

// ---- the picker's colour lookup --------------------------------------------------------

void TColorPopup::SelectColor(TColor Color)
{
    // Looks for a cell in a fixed order: a shown system colour by its code, then the named colours
    // by RGB, then for a plain colour the system cells by their present RGB, and last the combs.
    // It sets the state only, and the caller repaints. A match among the cells leaves FCustomIndex
    // as it was.
    FCurrentColor = Color;
    if (Color == clNone) {
        FSelectedIndex = ciNone;
        return;
    }
    if (Color == clDefault) {
        FSelectedIndex = ciDefault;
        return;
    }
    if (FShowSysColors && IsSystemColor(Color))
        for (int i = NamedColorCount; i < PickerColorCount; ++i)
            if (ColorTable[i].Color == Color) {
                FSelectedIndex = i;
                return;
            }
    // A system colour without a cell of its own on show is compared by its RGB value from here on.
    const TColor rgb = ColorToRGB(Color);
    for (int i = 0; i < NamedColorCount; ++i)
        if (ColorTable[i].Color == rgb) {
            FSelectedIndex = i;
            return;
        }
    if (FShowSysColors && !IsSystemColor(Color))
        for (int i = NamedColorCount; i < PickerColorCount; ++i)
            if (ColorToRGB(ColorTable[i].Color) == rgb) {
                FSelectedIndex = i;
                return;
            }
    // The comb colours depend on the centre intensity, so a colour found at one setting may be
    // missing at another.
    BuildCombs();
    FCustomIndex = 0;
    FSelectedIndex = ciNone;
    // The gray row goes first: RGB(225, 225, 225), if no cell had it, is the second entry and
    // gives FCustomIndex -2. A colour found nowhere leaves ciNone and 0.
    for (int i = 0; i < FBWCombs.size(); ++i)
        if (FBWCombs[i].Color == rgb) {
            FSelectedIndex = ciCustom;
            FCustomIndex = -(i + 1);
            return;
        }
    for (int i = 0; i < FColorCombs.size(); ++i)
        if (FColorCombs[i].Color == rgb) {
            FSelectedIndex = ciCustom;
            FCustomIndex = i + 1;
            return;
        }
}
