/*
 * Draws a status bar split into panels, places the widgets the panels hold and turns mouse events
 * and status tips into clicks, menus and hint texts. A panel setter stores its value and calls
 * Changed, which has the bar either repaint that panel or run UpdatePanels. UpdatePanels computes
 * the widths, turns them into the right edges in FEdges and then places the controls and the grip.
 * PartRect reads those edges for painting, hit testing and control placement alike, so a change
 * that affects a width must go through UpdatePanels first. The bar owns the panels; each panel
 * keeps a plain link back to it.
 */
#include "kernel/controls/StatusBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStatusTipEvent>
#include <QToolTip>

#include <algorithm>

// ---- TcrImageList ----

TcrImageList::TcrImageList(int Width, int Height, QObject* Parent)
    : QObject(Parent), FWidth(Width), FHeight(Height)
{
}

// An image of another size is stretched to the list's size without keeping its proportions, so
// that layout can count on one width for all images. The signal goes out after the image is
// stored, because listeners look at Count at once.
int TcrImageList::Add(const QPixmap& Image)
{
    FImages.push_back(Image.size() == QSize(FWidth, FHeight) ? Image : Image.scaled(FWidth, FHeight));
    Q_EMIT Changed();
    return Count() - 1;
}

void TcrImageList::Clear()
{
    // Emptied before the signal, so that a bar laying itself out in response already finds no
    // images.
    FImages.clear();
    Q_EMIT Changed();
}

void TcrImageList::Draw(QPainter& Canvas, int X, int Y, int Index) const
{
    if (Index >= 0 && Index < Count())
        Canvas.drawPixmap(X, Y, FImages[size_t(Index)]);
}

// ---- TStatusPanelPro ----

TStatusPanelPro::TStatusPanelPro(TcrStatusBar* Bar) : FBar(Bar) {}

TStatusPanelPro::~TStatusPanelPro()
{
    // Ends the link made in SetControl, so that the control's later destruction no longer calls
    // the bar on behalf of this panel. The control is not deleted here: it is a child widget of
    // the bar.
    if (FControl && FBar)
        QObject::disconnect(FControl, nullptr, FBar, nullptr);
}

// Found by searching the list, so it stays right after deletions. A panel without a bar gives -1,
// for which PartRect returns an empty rectangle.
int TStatusPanelPro::Index() const { return FBar ? FBar->FPanels->IndexOf(this) : -1; }

// One panel repainted, or all of them laid out again.
void TStatusPanelPro::Changed(bool AllItems)
{
    // The temporary copies in FlipChildren have no bar; for them a change is only stored.
    if (!FBar)
        return;
    if (AllItems)
        FBar->UpdatePanels();
    else
        FBar->UpdatePanel(Index());
}

void TStatusPanelPro::SetText(const QString& Value)
{
    if (FText == Value)
        return;
    FText = Value;
    // The text decides the width only of an auto-width panel. There the panels after it move too
    // and the whole bar is laid out; otherwise repainting this one is enough. Indent, image and
    // font follow the same rule.
    Changed(FAutoWidth);
}

void TStatusPanelPro::SetIndent(int Value)
{
    if (FIndent == Value)
        return;
    FIndent = Value;
    Changed(FAutoWidth);
}

void TStatusPanelPro::SetImageIndex(int Value)
{
    if (FImageIndex == Value)
        return;
    FImageIndex = Value;
    Changed(FAutoWidth);
}

void TStatusPanelPro::SetHint(const QString& Value)
{
    if (FHint == Value)
        return;
    FHint = Value;
    Changed(false);
}

// Limits the width to MinWidth ... MaxWidth; true when that changed it.
bool TStatusPanelPro::Clamp()
{
    // The maximum is applied last and wins over a larger minimum: width 70 with limits 100 and 50
    // becomes 50.
    const int w = std::min(std::max(FWidth, FMinWidth), FMaxWidth);
    if (w == FWidth)
        return false;
    FWidth = w;
    return true;
}

void TStatusPanelPro::SetWidth(int Value)
{
    // ComputeWidths would overwrite a width set by hand on an automatic panel, so the call is
    // ignored.
    if (FWidth == Value || FAutoWidth || FAutoSize)
        return;
    const int old = FWidth;
    FWidth = Value;
    Clamp();
    // The limits may have undone the change: at a maximum of 50, going from 50 to 80 ends at 50
    // again and needs no layout.
    if (FWidth != old)
        Changed(true);
}

void TStatusPanelPro::SetMinWidth(int Value)
{
    if (FMinWidth == Value)
        return;
    FMinWidth = Value;
    // An auto-size panel takes its share of the bar whatever its limits are. An auto-width panel
    // is laid out even when it is wide enough, because a lower minimum may let it shrink to its
    // text.
    if (!FAutoSize && FWidth < FMinWidth) {
        FWidth = FMinWidth;
        Changed(true);
    } else if (FAutoWidth)
        Changed(true);
}

void TStatusPanelPro::SetMaxWidth(int Value)
{
    if (FMaxWidth == Value)
        return;
    FMaxWidth = Value;
    // The mirror case of SetMinWidth: a higher maximum may let an auto-width panel grow to a text
    // that was cut off.
    if (!FAutoSize && FWidth > FMaxWidth) {
        FWidth = FMaxWidth;
        Changed(true);
    } else if (FAutoWidth)
        Changed(true);
}

void TStatusPanelPro::SetAutoWidth(bool Value)
{
    if (FAutoWidth == Value)
        return;
    FAutoWidth = Value;
    if (Value) {
        // The two automatic modes exclude each other; switching one on switches the other off.
        // Switching auto width off keeps the last computed width, so nothing has to be laid out.
        FAutoSize = false;
        Changed(true);
    }
}

void TStatusPanelPro::SetAutoSize(bool Value)
{
    if (FAutoSize == Value)
        return;
    FAutoSize = Value;
    if (Value) {
        FAutoWidth = false;
        // The share a panel received ignored its limits, so they are enforced once the mode ends:
        // a share of 300 with a maximum of 200 becomes 200.
        Changed(true);
    } else if (Clamp())
        Changed(true);
}

TColor TStatusPanelPro::Color() const { return FParentColor && FBar ? FBar->Color() : FColor; }

void TStatusPanelPro::SetColor(TColor Value)
{
    // Setting the value already stored still counts while the panel follows the bar, because it
    // ends the inheritance. SetBiDiMode works the same way.
    if (FColor == Value && !FParentColor)
        return;
    FColor = Value;
    FParentColor = false;
    Changed(false);
}

void TStatusPanelPro::SetParentColor(bool Value)
{
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    Changed(false);
}

void TStatusPanelPro::SetAlignment(TAlignment Value)
{
    if (FAlignment == Value)
        return;
    FAlignment = Value;
    Changed(false);
}

void TStatusPanelPro::SetBevel(TStatusPanelBevel Value)
{
    if (FBevel == Value)
        return;
    FBevel = Value;
    Changed(false);
}

TStatusBiDiMode TStatusPanelPro::BiDiMode() const { return FParentBiDiMode && FBar ? FBar->BiDiMode() : FBiDiMode; }

void TStatusPanelPro::SetBiDiMode(TStatusBiDiMode Value)
{
    if (FBiDiMode == Value && !FParentBiDiMode)
        return;
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Changed(false);
}

void TStatusPanelPro::SetParentBiDiMode(bool Value)
{
    if (FParentBiDiMode == Value)
        return;
    FParentBiDiMode = Value;
    Changed(false);
}

QFont TStatusPanelPro::Font() const { return FParentFont && FBar ? FBar->font() : FFont; }

void TStatusPanelPro::SetFont(const QFont& Value)
{
    // Fonts are not compared, so each call makes the panel use its own font and triggers a repaint
    // or a layout.
    FFont = Value;
    FParentFont = false;
    Changed(FAutoWidth);
}

void TStatusPanelPro::SetParentFont(bool Value)
{
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    Changed(FAutoWidth);
}

void TStatusPanelPro::SetStyle(TStatusPanelStyle Value)
{
    if (FStyle == Value)
        return;
    FStyle = Value;
    Changed(false);
}

void TStatusPanelPro::SetControl(QWidget* Value)
{
    if (FControl == Value)
        return;
    // The previous control must stop reporting to the bar before the pointer to it is replaced.
    if (FControl && FBar)
        QObject::disconnect(FControl, nullptr, FBar, nullptr);
    FControl = Value;
    if (!Value || !FBar)
        return;
    // A control sits in one panel at most. Without this, two panels would both set its geometry
    // and the last one laid out would win.
    for (auto& other : FBar->FPanels->FItems)
        if (other.get() != this && other->FControl == Value)
            other->FControl = nullptr;
    // setParent hides a widget, hence the show() below. The bar becomes its owner and deletes it
    // along with its other children.
    Value->setParent(FBar);
    // The lambda holds the bar and not the panel, since the panel may be deleted before the
    // control; the bar then searches the panels it still has.
    QObject::connect(Value, &QObject::destroyed, FBar, [bar = FBar](QObject* Obj) { bar->ControlRemoved(Obj); });
    Value->show();
    UpdateControlBounds();
}

QString TStatusPanelPro::DisplayName() const
{
    return FText.isEmpty() ? QStringLiteral("TStatusPanelPro") : FText;
}

// Writes the fields directly, because setters such as SetColor would clear the parent flags and
// each could start a layout; one Changed at the end covers them all. The bar and the control stay
// the target's own, as a widget cannot sit in two panels. The popup menu is shared, not
// duplicated.
void TStatusPanelPro::Assign(const TStatusPanelPro& Source)
{
    FText = Source.FText;
    FAutoSize = Source.FAutoSize;
    FAutoWidth = Source.FAutoWidth;
    FMinWidth = Source.FMinWidth;
    FMaxWidth = Source.FMaxWidth;
    FWidth = Source.FWidth;
    FColor = Source.FColor;
    FParentColor = Source.FParentColor;
    FAlignment = Source.FAlignment;
    FBevel = Source.FBevel;
    FBiDiMode = Source.FBiDiMode;
    FParentBiDiMode = Source.FParentBiDiMode;
    FFont = Source.FFont;
    FParentFont = Source.FParentFont;
    FStyle = Source.FStyle;
    FHint = Source.FHint;
    FImageIndex = Source.FImageIndex;
    FPopupMenu = Source.FPopupMenu;
    OnClick = Source.OnClick;
    OnDblClick = Source.OnDblClick;
    Changed(true);
}

void TStatusPanelPro::UpdateControlBounds()
{
    if (!FControl || !FBar)
        return;
    // The rectangle stays empty in simple mode and for a panel that has no visible part, which
    // makes the control vanish without hide() being called. Leaving simple mode gives it its place
    // back.
    QRect r;
    if (!FBar->SimplePanel()) {
        r = FBar->PartRect(Index());
        if (!r.isEmpty())
            r.adjust(TcrStatusBar::PartGap / 2, TcrStatusBar::VertBorder / 2, -TcrStatusBar::PartGap / 2,
                     -TcrStatusBar::VertBorder / 2);
    }
    FControl->setGeometry(r);
}

// ---- TStatusPanelsPro ----

TStatusPanelPro* TStatusPanelsPro::Add()
{
    // The list owns the panel, and the returned pointer holds until Delete, Clear or Assign.
    // Adding more panels does not move it, as each is allocated on its own.
    FItems.push_back(std::make_unique<TStatusPanelPro>(FStatusBar));
    FStatusBar->UpdatePanels();
    return FItems.back().get();
}

void TStatusPanelsPro::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The bar remembers the panel under the mouse by address. If it were kept past the erase, the
    // next mouse release would call OnClick on a deleted panel.
    if (FStatusBar->FMousePanel == FItems[size_t(Index)].get())
        FStatusBar->FMousePanel = nullptr;
    FItems.erase(FItems.begin() + Index);
    FStatusBar->UpdatePanels();
}

void TStatusPanelsPro::Clear()
{
    FStatusBar->FMousePanel = nullptr;
    FItems.clear();
    FStatusBar->UpdatePanels();
}

int TStatusPanelsPro::IndexOf(const TStatusPanelPro* Panel) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Panel)
            return int(i);
    return -1;
}

void TStatusPanelsPro::Assign(const TStatusPanelsPro& Source)
{
    // Assigning the list to itself would empty the source before it is copied.
    if (&Source == this)
        return;
    FStatusBar->FMousePanel = nullptr;
    FItems.clear();
    for (const auto& p : Source.FItems) {
        FItems.push_back(std::make_unique<TStatusPanelPro>(FStatusBar));
        // The panel is already in the list here, so its Changed lays out the bar with the panels
        // added so far. The final UpdatePanels is still needed for an empty Source.
        FItems.back()->Assign(*p);
    }
    FStatusBar->UpdatePanels();
}

// ---- TcrStatusBar ----

TcrStatusBar::TcrStatusBar(QWidget* Parent) : QWidget(Parent), FPanels(std::make_unique<TStatusPanelsPro>(this))
{
    // Qt no longer erases the background, so paintEvent must fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and the panel under the mouse
    // would go stale.
    setMouseTracking(true);
    setFixedHeight(19);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FGrip = new QSizeGrip(this);
    FGrip->hide();
    // setFont can send FontChange at once, and event() answers with UpdatePanels, which uses the
    // panels and the grip. Both must exist before this line.
    setFont(QToolTip::font());
    WatchWindow();
}

TcrStatusBar::~TcrStatusBar()
{
    // Child widgets are deleted later, in the base class destructor, when the panels are already
    // gone. A connection left in place would then run ControlRemoved on a destroyed list.
    for (auto& p : FPanels->FItems)
        if (p->FControl)
            QObject::disconnect(p->FControl, nullptr, this, nullptr);
    if (FImages)
        QObject::disconnect(FImages, nullptr, this, nullptr);
    FPanels.reset();
}

void TcrStatusBar::SetPanels(const TStatusPanelsPro& Value) { FPanels->Assign(Value); }

void TcrStatusBar::SetSimpleText(const QString& Value)
{
    if (FSimpleText == Value)
        return;
    FSimpleText = Value;
    update();
}

void TcrStatusBar::SetSimplePanel(bool Value)
{
    if (FSimplePanel == Value)
        return;
    FSimplePanel = Value;
    // The edges are kept up to date in simple mode as well, so switching only has to collapse or
    // restore the controls.
    for (auto& p : FPanels->FItems)
        p->UpdateControlBounds();
    update();
}

void TcrStatusBar::SetSizeGrip(bool Value)
{
    if (FSizeGrip == Value)
        return;
    FSizeGrip = Value;
    UpdatePanels();
}

void TcrStatusBar::SetUseSystemFont(bool Value)
{
    if (FUseSystemFont == Value)
        return;
    FUseSystemFont = Value;
    if (Value)
        setFont(QToolTip::font());
    UpdatePanels();
}

void TcrStatusBar::SetBarFont(const QFont& Value)
{
    // Cleared first, so that a later change of the application font does not replace Value.
    FUseSystemFont = false;
    setFont(Value);
    UpdatePanels();
}

void TcrStatusBar::SetAutoHint(bool Value)
{
    FAutoHint = Value;
    // The bar gets ParentChange only when its own parent changes, not when an ancestor moves to
    // another window. Asking again here catches that case. The filter stays installed with hints
    // off; eventFilter tests FAutoHint itself.
    WatchWindow();
}

void TcrStatusBar::SetAutoHintPanelIndex(int Value)
{
    // An index without a panel is ignored, so the panels must be added first. Together with the
    // reset in UpdatePanels this keeps the index valid for ExecuteAction.
    if (Value >= 0 && Value < FPanels->Count())
        FAutoHintPanelIndex = Value;
}

void TcrStatusBar::SetImages(TcrImageList* Value)
{
    if (FImages == Value)
        return;
    if (FImages)
        QObject::disconnect(FImages, nullptr, this, nullptr);
    FImages = Value;
    if (Value) {
        connect(Value, &TcrImageList::Changed, this, [this] {
            // The test is for an index and not for an existing image: after Clear the image is
            // gone, yet the auto-width panel that made room for it must shrink. Other panels keep
            // their widths and only need repainting.
            const bool relayout = std::any_of(FPanels->FItems.begin(), FPanels->FItems.end(),
                                              [](const auto& p) { return p->FAutoWidth && p->FImageIndex >= 0; });
            if (relayout)
                UpdatePanels();
            else
                update();
        });
        connect(Value, &QObject::destroyed, this, [this] {
            // Must come before UpdatePanels, which would otherwise ask the dying list for its
            // count and width.
            FImages = nullptr;
            UpdatePanels();
        });
    }
    UpdatePanels();
}

void TcrStatusBar::SetColor(TColor Value)
{
    if (FColor == Value)
        return;
    FColor = Value;
    update();
}

void TcrStatusBar::SetBiDiMode(TStatusBiDiMode Value)
{
    if (FBiDiMode == Value)
        return;
    FBiDiMode = Value;
    UpdatePanels();
}

int TcrStatusBar::AvailableWidth() const { return width() - (FSizeGrip ? GripWidth : 0); }

int TcrStatusBar::TextWidth(const QFont& Font, const QString& Text) const
{
    return QFontMetrics(Font).horizontalAdvance(Text);
}

// An index beyond the list counts as no image. Layout and drawing both ask here, so no room is
// reserved for an image that is not drawn.
bool TcrStatusBar::HasImage(const TStatusPanelPro* Panel) const
{
    return FImages && Panel->FImageIndex >= 0 && Panel->FImageIndex < FImages->Count();
}

// Works in two passes: fixed and auto-width panels take their widths first, then the auto-size
// panels divide what is left. With 500 available and panels of 100 and 80, two auto-size panels
// get 320 / 2 = 160 each.
void TcrStatusBar::ComputeWidths()
{
    const int n = std::min(FPanels->Count(), MaxParts);
    int avail = AvailableWidth();
    int autoCount = 0;
    for (int i = 0; i < n; ++i) {
        TStatusPanelPro* p = FPanels->Items(i);
        if (p->FAutoSize) {
            ++autoCount;
            continue;
        }
        if (p->FAutoWidth) {
            // The text starts a pixel past its indent, inside the panel's
            // one-pixel frame and short of the gap to the next part: a width
            // of the text and its two indents alone cut off its last letter.
            int w = TextWidth(p->Font(), p->FText) + 2 * p->FIndent + 2 + PartGap + 1;
            // The 2 pixels are the space DrawPanel leaves between image and text. A 16-pixel image
            // therefore adds 18 to the width.
            if (HasImage(p))
                w += FImages->Width() + 2;
            if (w < p->FMinWidth)
                w = p->FMinWidth;
            else if (w > p->FMaxWidth)
                w = p->FMaxWidth;
            p->FWidth = w;
        }
        avail -= p->FWidth;
    }
    // Besides saving the second pass, this keeps the division below from dividing by zero.
    if (autoCount == 0)
        return;
    // When the other panels already exceed the bar, the share is negative and is raised to 0
    // below. A remainder of the division falls to the last panel, which is drawn to the end of the
    // bar.
    const int share = avail / autoCount;
    for (int i = 0; i < n; ++i)
        if (FPanels->Items(i)->FAutoSize)
            FPanels->Items(i)->FWidth = std::max(share, 0);
}

// The one place where FEdges is rebuilt. Widths of 100, 50 and 70 give the edges 100, 150 and -1,
// where -1 stands for the right end of the bar, whatever width the last panel has. The order
// matters: the controls are placed from the new edges.
void TcrStatusBar::UpdatePanels()
{
    FEdges.clear();
    const int n = std::min(FPanels->Count(), MaxParts);
    if (n > 0) {
        ComputeWidths();
        int sum = 0;
        for (int i = 0; i < n - 1; ++i) {
            sum += FPanels->Items(i)->FWidth;
            FEdges.push_back(sum);
        }
    }
    FEdges.push_back(-1);
    // Goes over all panels, also those past MaxParts: they have no edge, and their controls must
    // collapse.
    for (auto& p : FPanels->FItems)
        p->UpdateControlBounds();
    // Panels may have been removed since the index was set, and ExecuteAction uses it without a
    // check.
    if (FAutoHintPanelIndex >= FPanels->Count())
        FAutoHintPanelIndex = 0;
    UpdateGrip();
    update();
}

void TcrStatusBar::UpdatePanel(int Index)
{
    if (Index >= 0)
        update(PartRect(Index));
}

QRect TcrStatusBar::PartRect(int Index) const
{
    // The list can be ahead of the edges, as when a panel was just added and the layout has not
    // run yet. Such a panel has an empty rectangle.
    if (Index < 0 || Index >= std::min(FPanels->Count(), MaxParts) || Index >= int(FEdges.size()))
        return {};
    const int left = Index == 0 ? 0 : FEdges[size_t(Index) - 1];
    // With the edges 100, 150 and -1 in a bar 400 wide, part 1 runs from 100 to 150 less PartGap
    // and part 2 from 150 to 400. A part that starts beyond the bar comes out empty.
    const int right = FEdges[size_t(Index)] < 0 ? width() : FEdges[size_t(Index)] - PartGap;
    if (right <= left)
        return {};
    return QRect(left, VertBorder, right - left, height() - VertBorder);
}

QRect TcrStatusBar::PanelRect(int Index) const
{
    QRect r = PartRect(Index);
    if (r.isEmpty())
        return r;
    // Leaves out the one-pixel bevel. The last part also ends before the grip, so its text is not
    // drawn beneath it; the extra 1 is there because QRect::right() is the last pixel inside.
    r.adjust(1, 1, -1, -1);
    if (FSizeGrip && Index == std::min(FPanels->Count(), MaxParts) - 1)
        r.setRight(std::min(r.right(), width() - 1 - GripWidth));
    return r;
}

// The gaps between parts and the border above them belong to no panel; there the result is null
// and the callers fall back to the bar's own handlers, hint and menu.
TStatusPanelPro* TcrStatusBar::PanelAt(const QPoint& Pos) const
{
    for (int i = 0; i < FPanels->Count(); ++i)
        if (PartRect(i).contains(Pos))
            return FPanels->Items(i);
    return nullptr;
}

void TcrStatusBar::UpdateGrip()
{
    // The grip only makes sense in a window the user can resize.
    QWidget* w = window();
    // A fixed-size window has equal minimum and maximum sizes. The test runs at each layout, so a
    // window fixed later loses the grip only at the next one.
    const bool sizeable = w != this && w->minimumSize() != w->maximumSize();
    FGrip->setVisible(FSizeGrip && sizeable);
    FGrip->setGeometry(width() - GripWidth, 0, GripWidth, height());
}

void TcrStatusBar::WatchWindow()
{
    QWidget* w = window();
    if (FWatchedWindow == w)
        return;
    // Only one window is filtered at a time; otherwise a bar moved to a new window would go on
    // showing the tips of the old one.
    if (FWatchedWindow)
        FWatchedWindow->removeEventFilter(this);
    FWatchedWindow = w != this ? w : nullptr;
    if (FWatchedWindow)
        FWatchedWindow->installEventFilter(this);
}

bool TcrStatusBar::DoHint()
{
    if (!OnHint)
        return false;
    OnHint(this);
    return true;
}

// Shows a status tip, unless an OnHint handler exists, which then takes over the display entirely.
// An empty tip, which Qt sends when the mouse leaves a control, clears the text. The result is
// true in both cases.
bool TcrStatusBar::ExecuteAction(const QString& HintText)
{
    if (!FAutoHint)
        return false;
    if (!DoHint()) {
        QString text = HintText;
        // The bar shows a single line. Each of the two characters becomes a space, so a "\r\n"
        // pair leaves two.
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (FSimplePanel || FPanels->Count() == 0)
            SetSimpleText(text);
        else
            FPanels->Items(FAutoHintPanelIndex)->SetText(text);
    }
    return true;
}

void TcrStatusBar::FlipChildren(bool)
{
    const int n = FPanels->Count();
    if (FSimplePanel || n == 0)
        return;
    const int firstWidth = FPanels->Items(0)->FWidth;
    // The last panel is drawn to the end of the bar whatever its FWidth says, so its visible width
    // is what the others leave. Widths 100, 50 and 70 with 400 available become 250, 50 and 100
    // after the flip.
    int lastWidth = AvailableWidth();
    for (int i = 0; i < n - 1; ++i)
        lastWidth -= FPanels->Items(i)->FWidth;
    std::vector<std::unique_ptr<TStatusPanelPro>> copies;
    for (int i = n - 1; i >= 0; --i) {
        // Copies are taken first, since assigning in place would overwrite panels still to be
        // read. They have no bar, so filling them starts no layout. The real panels keep their
        // addresses and only swap contents.
        copies.push_back(std::make_unique<TStatusPanelPro>(nullptr));
        copies.back()->Assign(*FPanels->Items(i));
    }
    for (int i = 0; i < n; ++i) {
        FPanels->Items(i)->Assign(*copies[size_t(i)]);
    }
    // Set after the loop, because the assignments bring the stored widths along. With a single
    // panel the second line wins and it fills the bar.
    FPanels->Items(n - 1)->FWidth = firstWidth;
    FPanels->Items(0)->FWidth = lastWidth;
    UpdatePanels();
}

void TcrStatusBar::ControlRemoved(QObject* Control)
{
    // The object is being destroyed, so its address is only compared and never used to reach it.
    for (auto& p : FPanels->FItems)
        if (p->FControl == Control)
            p->FControl = nullptr;
}

void TcrStatusBar::paintEvent(QPaintEvent*)
{
    QPainter canvas(this);
    canvas.fillRect(rect(), TColorToQColor(FColor));
    canvas.setFont(font());
    if (FSimplePanel) {
        canvas.setPen(TColorToQColor(clWindowText));
        const QRect r = rect().adjusted(2, VertBorder, -(FSizeGrip ? GripWidth : 0), 0);
        const Qt::Alignment align =
            (FBiDiMode == bdRightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        canvas.drawText(r, int(align), FSimpleText);
        return;
    }
    const QColor shadow = TColorToQColor(clBtnShadow);
    const QColor light = TColorToQColor(clBtnHighlight);
    const int n = std::min(FPanels->Count(), MaxParts);
    for (int i = 0; i < n; ++i) {
        TStatusPanelPro* p = FPanels->Items(i);
        const QRect part = PartRect(i);
        if (part.isEmpty())
            continue;
        if (p->FBevel != pbNone) {
            // A dark top and left edge with a light bottom and right one looks sunken; the swapped
            // colours look raised.
            const bool lowered = p->FBevel == pbLowered;
            canvas.setPen(lowered ? shadow : light);
            canvas.drawLine(part.topLeft(), part.topRight());
            canvas.drawLine(part.topLeft(), part.bottomLeft());
            canvas.setPen(lowered ? light : shadow);
            canvas.drawLine(part.bottomLeft(), part.bottomRight());
            canvas.drawLine(part.topRight(), part.bottomRight());
        }
        const QRect r = PanelRect(i);
        if (r.isEmpty())
            continue;
        // DrawPanel changes the font, the pen and the layout direction. The restore keeps them,
        // and the clip that cuts off long text, from reaching the next panel.
        canvas.save();
        canvas.setClipRect(r);
        canvas.setFont(font());
        canvas.setBrush(TColorToQColor(FColor));
        DrawPanel(canvas, p, r);
        canvas.restore();
    }
}

void TcrStatusBar::DrawPanel(QPainter& Canvas, TStatusPanelPro* Panel, const QRect& Rect)
{
    // An owner-drawn panel without a handler is drawn like any other.
    if (Panel->FStyle == psOwnerDraw && OnDrawPanel) {
        OnDrawPanel(this, Panel, Rect);
        return;
    }
    const bool rtl = Panel->BiDiMode() == bdRightToLeft;
    TAlignment align = Panel->FAlignment;
    if (rtl && align != taCenter)
        align = align == taLeftJustify ? taRightJustify : taLeftJustify;
    // Leftwards means that x marks the right end of the remaining content: the image comes first
    // and the text ends to its left.
    const bool leftwards = align == taRightJustify || (align == taCenter && rtl);
    const int imageWidth = HasImage(Panel) ? FImages->Width() : 0;
    const int textWidth = TextWidth(Canvas.font(), Panel->FText);
    const int rectWidth = Rect.width();
    int x;
    switch (align) {
    case taLeftJustify:
        x = Rect.left() + Panel->FIndent + 1;
        break;
    case taRightJustify:
        x = Rect.left() + rectWidth - imageWidth - Panel->FIndent - 1;
        // In a rectangle starting at 0 and 100 wide, with a 16-pixel image, indent 2 and a text 30
        // wide, the image lands at 81 and the text runs from 49 to 79. Left-justified, the image
        // is at 3 and the text starts at 21.
        break;
    default:
        x = rtl ? Rect.left() + (textWidth + imageWidth + rectWidth) / 2 - imageWidth
                : Rect.left() + (rectWidth - textWidth - imageWidth) / 2;
    }
    Canvas.fillRect(Rect, TColorToQColor(Panel->Color()));
    if (imageWidth > 0) {
        FImages->Draw(Canvas, x, Rect.top() + (Rect.height() - FImages->Height()) / 2, Panel->FImageIndex);
        x = leftwards ? x - 2 : x + imageWidth + 2;
    }
    if (Panel->FText.isEmpty())
        return;
    Canvas.setFont(Panel->Font());
    const QFontMetrics fm(Canvas.font());
    if (leftwards)
        x -= fm.horizontalAdvance(Panel->FText);
    const int y = Rect.top() + (Rect.height() - fm.height()) / 2;
    Canvas.setPen(TColorToQColor(clWindowText));
    Canvas.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // drawText takes the baseline and not the top of the text, hence the added ascent.
    Canvas.drawText(x, y + fm.ascent(), Panel->FText);
}

void TcrStatusBar::resizeEvent(QResizeEvent*)
{
    // The last panel and the auto-size shares depend on the bar's width. OnResize runs afterwards,
    // so its handler sees the new layout.
    UpdatePanels();
    if (OnResize)
        OnResize(this);
}

bool TcrStatusBar::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::ToolTip: {
        if (!FShowHint)
            return true;
        auto* he = static_cast<QHelpEvent*>(Event);
        TStatusPanelPro* p = PanelAt(he->pos());
        // The panel's own hint goes before the bar's, which also serves the gaps between panels.
        const QString text = p && !p->FHint.isEmpty() ? p->FHint : FHint;
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(he->globalPos(), text, this);
        return true;
    }
    case QEvent::ParentChange:
        WatchWindow();
        UpdateGrip();
        break;
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
        // Only the application's font change sets the font again. Doing so for FontChange, which
        // setFont itself causes, would undo any font set on the bar.
        if (FUseSystemFont && Event->type() == QEvent::ApplicationFontChange)
            setFont(QToolTip::font());
        UpdatePanels();
        break;
    case QEvent::StatusTip:
        // Tips from the bar and its own children arrive here on their way up. Returning true stops
        // them before the window, so that the event filter does not handle them again.
        if (FAutoHint) {
            ExecuteAction(static_cast<QStatusTipEvent*>(Event)->tip());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

// Status tips of the window's controls and actions travel up to the window,
// where the bar picks them up as hints.
bool TcrStatusBar::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == FWatchedWindow && Event->type() == QEvent::StatusTip && FAutoHint) {
        ExecuteAction(static_cast<QStatusTipEvent*>(Event)->tip());
        // The window no longer sees the tip; a QMainWindow would otherwise show it in its own
        // status bar too.
        return true;
    }
    return QWidget::eventFilter(Watched, Event);
}

void TcrStatusBar::mousePressEvent(QMouseEvent* Event)
{
    FMousePanel = PanelAt(Event->position().toPoint());
    FPressed = Event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(Event);
}

void TcrStatusBar::mouseMoveEvent(QMouseEvent* Event)
{
    TStatusPanelPro* p = PanelAt(Event->position().toPoint());
    if (p != FMousePanel && FShowHint)
        QToolTip::hideText();
    // Updated during a drag as well, so the click goes to the panel where the button is released
    // and not to the one where it was pressed.
    FMousePanel = p;
    QWidget::mouseMoveEvent(Event);
}

void TcrStatusBar::mouseReleaseEvent(QMouseEvent* Event)
{
    const bool click = FPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
    // Cleared before the handlers run, so a handler that opens a dialog leaves no pressed state
    // behind.
    FPressed = false;
    if (click) {
        if (FMousePanel && FMousePanel->OnClick)
            FMousePanel->OnClick(FMousePanel);
        else if (OnClick)
            OnClick(this);
    }
    QWidget::mouseReleaseEvent(Event);
}

void TcrStatusBar::mouseDoubleClickEvent(QMouseEvent* Event)
{
    FMousePanel = PanelAt(Event->position().toPoint());
    if (FMousePanel && FMousePanel->OnDblClick)
        FMousePanel->OnDblClick(FMousePanel);
    else if (OnDblClick)
        OnDblClick(this);
    // The base class answers a double click by calling mousePressEvent, which sets FPressed again.
    // The second release therefore counts as a click too, and OnClick runs both before and after
    // OnDblClick.
    QWidget::mouseDoubleClickEvent(Event);
}

void TcrStatusBar::contextMenuEvent(QContextMenuEvent* Event)
{
    TStatusPanelPro* p = PanelAt(Event->pos());
    if (p && p->OnContextPopup) {
        bool handled = false;
        // The handler gets bar coordinates, while the menu below opens at the global position.
        // Setting handled suppresses both the panel's menu and the bar's.
        p->OnContextPopup(p, Event->pos(), handled);
        if (handled)
            return;
    }
    QMenu* menu = p && p->FPopupMenu ? p->FPopupMenu.data() : FPopupMenu.data();
    if (!menu)
        return;
    // Panels can share a menu, so the direction is set each time it opens. The bar's own menu
    // keeps the direction it has.
    if (p && p->FPopupMenu)
        menu->setLayoutDirection(p->BiDiMode() == bdRightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    menu->popup(Event->globalPos());
}
