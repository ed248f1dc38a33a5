/*
 * Draws and drives a button with a glyph or colour box, a caption and a drop-down zone at its
 * right edge that opens a colour popup; a derived button keeps the popup's colours in a palette
 * and shows the chosen entry as its indicator. Mouse, enable and setter code changes FState,
 * FDown, FDragging and FMouseInControl, and paintEvent lays out and draws from them. Buttons of
 * one group keep a single one down by sending a custom event to their sibling widgets. Opening the
 * popup runs through SetDroppedDown, where a handler may refuse, then SelectInPopup, then
 * placement below the button.
 */
#include "kernel/controls/ColorPaletteButton.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <algorithm>

namespace {

QColor col(TColor Color) { return TColorToQColor(Color); }
// The first row below the rectangle. QRect::bottom() is one less: for y 2 and height 6 this gives
// 8, bottom() gives 7.
int bottomOf(const QRect& R) { return R.y() + R.height(); }

// The fixed colours of the button's own flat style.
const QColor FrameColor(160, 150, 131);
const QColor ZoneColor(217, 214, 197);
const QColor DisabledColor(228, 225, 220);

// The caption as it shows: "&&" one ampersand, a single "&" marks the accelerator.
QString shownText(const QString& Caption)
{
    QString s;
    for (int i = 0; i < Caption.size(); ++i) {
        // Skips the ampersand and takes the next character whatever it is, so "A && &B" becomes "A
        // & B". An ampersand at the very end has nothing to mark and is kept.
        if (Caption[i] == QLatin1Char('&') && i + 1 < Caption.size()) {
            ++i;
        }
        s += Caption[i];
    }
    return s;
}

} // namespace

// ---- TButtonGlyph ---------------------------------------------------------------

void TButtonGlyph::SetGlyph(const QImage& Value)
{
    // One fixed pixel format lets StateImage read and write single pixels, including alpha. A null
    // image stays null and clears the glyph.
    FGlyph = Value.convertToFormat(QImage::Format_ARGB32);
    if (!FGlyph.isNull()) {
        const int w = FGlyph.width(), h = FGlyph.height();
        // A strip of square images sets the count by itself: 64x16 gives 4, while 80x16 gives 5,
        // which is over the limit and counts as one wide image. A width that is no multiple of the
        // height leaves the count as it was.
        if (h > 0 && w % h == 0) {
            const int n = w / h;
            FNumGlyphs = n < 5 ? n : 1;
        }
        // The bottom left pixel names the colour that StateImage turns transparent.
        FTransparentColor = FGlyph.pixelColor(0, h - 1);
    }
    // The cached pixmaps must go before the owner is told, or the repaint would show the old
    // picture.
    Invalidate();
    if (OnChange)
        OnChange();
}

// Values below 1 are ignored and values above 4 become 4. ImageSize divides by this count, so it
// must never reach zero.
void TButtonGlyph::SetNumGlyphs(int Value)
{
    if (Value < 1)
        return;
    Value = std::min(Value, 4);
    if (Value == FNumGlyphs)
        return;
    FNumGlyphs = Value;
    Invalidate();
    if (OnChange)
        OnChange();
}

// The size of a single image of the strip. Without a glyph it is 0x0, which layoutContents relies
// on to drop the spacing.
QSize TButtonGlyph::ImageSize() const
{
    if (FGlyph.isNull())
        return QSize(0, 0);
    return QSize(FGlyph.width() / FNumGlyphs, FGlyph.height());
}

// A null pixmap marks a state as not built yet; StateImage rebuilds it on the next request.
void TButtonGlyph::Invalidate()
{
    for (QPixmap& p : FImages)
        p = QPixmap();
}

// Cuts one image out of the strip: in a 64x16 strip of 4, index 2 starts at x = 32.
QImage TButtonGlyph::image(int Index) const
{
    const QSize s = ImageSize();
    return FGlyph.copy(Index * s.width(), 0, s.width(), s.height());
}

// Builds the picture of a state on first use and keeps it in FImages. The returned reference is
// the cache slot itself, so Invalidate empties it under a caller who still holds it.
const QPixmap& TButtonGlyph::StateImage(TButtonState State)
{
    QPixmap& cached = FImages[State];
    if (!cached.isNull() || FGlyph.isNull())
        return cached;
    int index = int(State);
    // A state without an image of its own borrows the first one. The pressed state uses its own
    // image only from three images up.
    if (index >= FNumGlyphs || (State == bsDown && FNumGlyphs < 3))
        index = 0;
    const QRgb transparent = FTransparentColor.rgb();
    QImage result;
    // With a single image there is no disabled picture to cut out, so one is made from the shape
    // of the first.
    if (State == bsDisabled && FNumGlyphs < 2) {
        // Embossed from the first image: its shape in the highlight colour one
        // pixel down and right, and in the shadow colour in place.
        const QImage source = image(0);
        result = QImage(source.size(), QImage::Format_ARGB32);
        result.fill(Qt::transparent);
        const QRgb light = col(clBtnHighlight).rgb(), shadow = col(clBtnShadow).rgb();
        for (int pass = 0; pass < 2; ++pass) {
            // The highlight goes first so that the shadow covers it where they overlap. A shape
            // pixel at (3,3) lights (4,4) in the first pass and darkens (3,3) in the second; in
            // the reverse order the highlight would wipe out the shadow inside the shape.
            const int d = pass == 0 ? 1 : 0;
            for (int y = 0; y < source.height(); ++y)
                for (int x = 0; x < source.width(); ++x)
                    if ((source.pixel(x, y) | 0xFF000000u) != (transparent | 0xFF000000u) && x + d < result.width() &&
                        y + d < result.height())
                        result.setPixel(x + d, y + d, pass == 0 ? light : shadow);
        }
    } else {
        result = image(index);
        // A supplied disabled image is drawn in pure white and mid grey, which are swapped for the
        // button highlight and shadow colours. Because those colours end up in the cached pixmap,
        // a palette change has to invalidate it.
        const bool ownDisabled = State == bsDisabled;
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                // Alpha is forced to opaque on both sides, so the match looks at red, green and
                // blue alone.
                const QRgb p = result.pixel(x, y) | 0xFF000000u;
                if (p == (transparent | 0xFF000000u))
                    result.setPixel(x, y, 0);
                else if (ownDisabled && p == qRgb(255, 255, 255))
                    result.setPixel(x, y, col(clBtnHighlight).rgb());
                else if (ownDisabled && p == qRgb(128, 128, 128))
                    result.setPixel(x, y, col(clBtnShadow).rgb());
            }
    }
    cached = QPixmap::fromImage(result);
    return cached;
}

// ---- group notification ------------------------------------------------------------

QEvent::Type TButtonPressedEvent::EventType()
{
    // The static registers the type once. Without it every call would return a new number, and
    // event() would never recognise the message.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// ---- TColorButtonBase -----------------------------------------------------------

TColorButtonBase::TColorButtonBase(QWidget* Parent, TColorPopupKind Kind) : QWidget(Parent)
{
    FColorPopup = new TColorPopup(this, this, Kind);
    // The callback captures this button, which is why the destructor clears it.
    FGlyph.OnChange = [this] { update(); };
    resize(45, 19);
    setMouseTracking(true);
    updateOpacity();
}

TColorButtonBase::~TColorButtonBase()
{
    // Cut first, so that no glyph change during teardown can call update() on a half-destroyed
    // widget. The popup is deleted here while the button's members still exist.
    FGlyph.OnChange = nullptr;
    delete FColorPopup;
}

void TColorButtonBase::updateOpacity()
{
    // The attribute promises Qt that painting covers every pixel. A button that is neither flat
    // nor transparent takes the filling branch of paintEvent in every state; an idle flat
    // transparent one fills nothing and would show stale pixels if the promise were made.
    setAttribute(Qt::WA_OpaquePaintEvent, !FFlat && !FTransparent);
}

void TColorButtonBase::SetCaption(const QString& Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    // The old accelerator is released before a new one is grabbed, or both keys would stay bound
    // to the button. An id of 0 means that none is held.
    if (FShortcutId)
        releaseShortcut(FShortcutId);
    FShortcutId = 0;
    // "&Red" yields Alt+R; a caption with only "&&" yields an empty sequence and no shortcut.
    const QKeySequence mnemonic = QKeySequence::mnemonic(Value);
    if (!mnemonic.isEmpty())
        FShortcutId = grabShortcut(mnemonic);
    update();
}

void TColorButtonBase::SetAllowAllUp(bool Value)
{
    if (FAllowAllUp == Value)
        return;
    FAllowAllUp = Value;
    // The siblings copy this flag from the event, so setting it on one button sets it for the
    // whole group.
    updateExclusive();
}

void TColorButtonBase::SetColorWidth(int Value)
{
    if (FColorWidth != Value) {
        FColorWidth = Value;
        update();
    }
}

void TColorButtonBase::SetColorHeight(int Value)
{
    if (FColorHeight != Value) {
        FColorHeight = Value;
        update();
    }
}

void TColorButtonBase::SetDefaultText(const QString& Value)
{
    FColorPopup->SetDefaultText(Value);
    if (FDroppedDown) {
        FColorPopup->update();
        FColorPopup->PlaceBelowOwner();
    }
}

void TColorButtonBase::SetDown(bool Value)
{
    // A button outside any group cannot stay down.
    if (FGroupIndex == 0)
        Value = false;
    if (Value == FDown)
        return;
    // In a group that must keep one button down, the down button cannot be raised from here. It
    // rises when a sibling goes down and its event reaches event(), which changes FDown directly.
    if (FDown && !FAllowAllUp)
        return;
    // Stored before updateExclusive, because the event carries FDown to the siblings.
    FDown = Value;
    if (Value) {
        FState = bsExclusive;
        update();
        updateExclusive();
    } else {
        FState = bsUp;
        update();
    }
}

void TColorButtonBase::SetDropDownArrowColor(TColor Value)
{
    FDropDownArrowColor = Value;
    update();
}

void TColorButtonBase::SetDropDownWidth(int Value)
{
    FDropDownWidth = Value;
    update();
}

void TColorButtonBase::SetFlat(bool Value)
{
    FFlat = Value;
    updateOpacity();
    update();
}

void TColorButtonBase::SetGlyph(const QImage& Value) { FGlyph.SetGlyph(Value); }

void TColorButtonBase::SetGroupIndex(int Value)
{
    if (FGroupIndex == Value)
        return;
    FGroupIndex = Value;
    // Joining a group while down raises the button that was down there, and passes on this
    // button's FAllowAllUp.
    updateExclusive();
}

void TColorButtonBase::SetIndicatorBorder(TIndicatorBorder Value)
{
    if (FIndicatorBorder != Value) {
        FIndicatorBorder = Value;
        update();
    }
}

void TColorButtonBase::SetLayout(TButtonLayout Value)
{
    if (FLayout != Value) {
        FLayout = Value;
        update();
    }
}

void TColorButtonBase::SetMargin(int Value)
{
    // -1 asks layoutContents to work out the margin; anything lower is refused.
    if (Value < -1 || Value == FMargin)
        return;
    FMargin = Value;
    update();
}

void TColorButtonBase::SetNumGlyphs(int Value) { FGlyph.SetNumGlyphs(Value); }

void TColorButtonBase::SetSpacing(int Value)
{
    if (FSpacing != Value) {
        FSpacing = Value;
        update();
    }
}

void TColorButtonBase::SetTransparent(bool Value)
{
    FTransparent = Value;
    updateOpacity();
    update();
}

void TColorButtonBase::SetHint(const QString& Value) { FHint = Value; }

void TColorButtonBase::SetDroppedDown(bool Value)
{
    if (FDroppedDown == Value)
        return;
    bool allowed = true;
    // The handler is asked for opening and closing alike, before any state changes, so a refusal
    // leaves nothing to undo.
    if (OnDropChanging)
        OnDropChanging(this, allowed);
    if (!allowed)
        return;
    // Set before the popup is shown or hidden, so a nested call with the same value returns at the
    // first check.
    FDroppedDown = Value;
    if (Value) {
        FState = bsDown;
        // The current colour is marked before the popup appears, since a selection changed while
        // it was closed was not passed on.
        SelectInPopup();
        FColorPopup->PlaceBelowOwner();
    } else {
        FState = bsUp;
        FColorPopup->hide();
    }
    if (OnDropChanged)
        OnDropChanged(this);
    update();
}

void TColorButtonBase::Click()
{
    if (OnClick)
        OnClick(this);
}

void TColorButtonBase::DoDefaultSelect()
{
    if (OnDefaultSelect)
        OnDefaultSelect(this);
}

void TColorButtonBase::PopupHintEvent(int Cell, QString& Hint)
{
    if (OnHint)
        OnHint(this, Cell, Hint);
}

void TColorButtonBase::updateExclusive()
{
    // Group 0 means no group, and a button without a parent has no siblings to tell.
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        if (child == this || !child->isWidgetType())
            continue;
        TButtonPressedEvent e(FGroupIndex, this, FDown, FAllowAllUp);
        // sendEvent delivers at once, so the event can live on the stack and the siblings have
        // settled when the loop ends. Every sibling widget receives it, not only buttons; the
        // registered type keeps it from being mistaken for another event.
        QCoreApplication::sendEvent(child, &e);
    }
}

void TColorButtonBase::updateTracking()
{
    // The rectangle test alone would also hold when another widget covers the button, hence
    // underMouse(). For a button that is not flat or not enabled the flag is left as it is.
    if (FFlat && isEnabled())
        FMouseInControl = rect().contains(mapFromGlobal(QCursor::pos())) && underMouse();
}

bool TColorButtonBase::event(QEvent* e)
{
    if (e->type() == TButtonPressedEvent::EventType()) {
        auto* pressed = static_cast<TButtonPressedEvent*>(e);
        // Other groups are ignored. The receiver raises itself without SetDown, which would refuse
        // when the group does not allow all buttons up.
        if (pressed->GroupIndex == FGroupIndex && pressed->Sender != this) {
            if (pressed->Down && FDown) {
                FDown = false;
                FState = bsUp;
                update();
            }
            FAllowAllUp = pressed->AllowAllUp;
        }
        return true;
    }
    if (e->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(e);
        if (shortcut->shortcutId() == FShortcutId && isEnabled() && isVisible()) {
            Click();
            return true;
        }
    }
    return QWidget::event(e);
}

// ---- painting ---------------------------------------------------------------------------

void TColorButtonBase::layoutContents(const QRect& Client, QPoint Offset)
{
    // The drop-down zone is kept out of the space in which glyph and caption are centred.
    const QSize clientSize(Client.width() - FDropDownWidth, Client.height());
    const bool noGlyph = FGlyph.IsEmpty();
    // Without a glyph the colour box stands beside the caption, and its width is reserved here.
    const int W = noGlyph ? FColorWidth : 0;
    TButtonLayout layout = FLayout;
    if (layoutDirection() == Qt::RightToLeft) {
        if (layout == blGlyphLeft)
            layout = blGlyphRight;
        else if (layout == blGlyphRight)
            layout = blGlyphLeft;
    }
    const QSize glyph = FGlyph.ImageSize();
    QSize text(0, 0);
    if (!FCaption.isEmpty()) {
        const QFontMetrics fm(font());
        // Measured without the accelerator marks, since drawText does not draw them as characters.
        text = QSize(fm.horizontalAdvance(shownText(FCaption)), fm.height());
    }
    QPoint glyphPos, textPos;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    if (horizontal) {
        // The added 1 rounds an odd remainder up: height 17 with a glyph of 14 gives a top of 2.
        glyphPos.setY((clientSize.height() - glyph.height() + 1) / 2);
        textPos.setY((clientSize.height() - text.height() + 1) / 2);
    } else {
        glyphPos.setX((clientSize.width() - glyph.width() + 1) / 2);
        textPos.setX((clientSize.width() - text.width() - W + 1) / 2);
    }
    int spacing = FSpacing, margin = FMargin;
    // With only one of the two parts there is no gap to keep. This also replaces an automatic
    // spacing of -1.
    if (text.width() == 0 || glyph.width() == 0)
        spacing = 0;
    const int free = horizontal ? clientSize.width() - glyph.width() - text.width() - W
                                : clientSize.height() - glyph.height() - text.height();
    // With 60 pixels, a glyph of 16 and a text of 20, 24 are free. Margin and spacing both -1 give
    // 8 each; a spacing of 4 gives a margin of 10, so the glyph starts at 10 and the text at 30; a
    // margin of 6 with spacing -1 gives a gap of 9, and 9 remain after the text.
    if (margin == -1) {
        if (spacing == -1) {
            margin = free / 3;
            spacing = margin;
        } else {
            margin = (free - spacing + 1) / 2;
        }
    } else if (spacing == -1) {
        spacing = (free - margin) / 2;
    }
    switch (layout) {
    case blGlyphLeft:
        glyphPos.setX(margin);
        textPos.setX(W + margin + glyph.width() + spacing);
        break;
    case blGlyphRight:
        glyphPos.setX(clientSize.width() - margin - glyph.width());
        textPos.setX(W + glyphPos.x() - spacing - text.width());
        break;
    case blGlyphTop:
        glyphPos.setY(margin);
        textPos.setY(glyph.height() + margin + spacing);
        break;
    case blGlyphBottom:
        glyphPos.setY(clientSize.height() - margin - glyph.height());
        textPos.setY(glyphPos.y() - spacing - text.height());
        break;
    }
    // So far the positions were relative to the client area; the offset shifts glyph and caption
    // while the button is pressed.
    glyphPos += Client.topLeft() + Offset;
    textPos += Client.topLeft() + Offset;
    FGlyphRect = QRect(glyphPos, glyph);
    FTextRect = QRect(textPos, text);
    if (noGlyph) {
        QRect r(Client.x(), Client.y(), Client.width() - FDropDownWidth - 2, Client.height());
        r.adjust(2, 2, -2, -2);
        r.setWidth(FColorWidth);
        // Centred while r still has its full height, so setHeight must come after. At a button
        // height of 19 the inset area starts at 3 and is 13 high; a box of 9 then starts at 3 + 2
        // = 5. The box is placed from Client and does not move with the pressed offset.
        r.moveTop(r.y() + (r.height() - FColorHeight) / 2);
        r.setHeight(FColorHeight);
        FIndicatorRect = r;
    } else {
        // With a glyph the indicator is a bar of 6 pixels under the caption and as wide as it. If
        // it would come closer than 2 pixels to the lower edge it is moved up, over the caption if
        // need be; the 3 allows for QRect's inclusive bottom.
        QRect r(FTextRect.x(), bottomOf(FTextRect), FTextRect.width(), 6);
        if (bottomOf(r) > bottomOf(Client) - 2)
            r.moveBottom(bottomOf(Client) - 3);
        FIndicatorRect = r;
    }
}

void TColorButtonBase::paintEvent(QPaintEvent*)
{
    // Brings FState in line with the enabled flag before anything is drawn from it. A press under
    // way is dropped, so its release does not click.
    if (!isEnabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
    QPainter painter(this);
    painter.setFont(font());
    const QColor brush = isEnabled() ? col(clWindow) : DisabledColor;
    QRect client = rect();
    const QRect zone(width() - FDropDownWidth, 0, FDropDownWidth, height());
    const bool pressed = FState == bsDown || FState == bsExclusive;
    if (pressed || !FFlat || (FMouseInControl && isEnabled())) {
        painter.fillRect(client, brush);
        FrameRect(painter, client, FrameColor);
        DrawRectangle(painter, zone, FrameColor, ZoneColor);
    } else if (!FTransparent) {
        // An idle flat button shows no frame and no zone.
        painter.fillRect(client, col(clBtnFace));
    }
    // Keeps the contents off the one pixel frame.
    client.adjust(1, 1, -1, -1);
    // A press in the drop-down zone opens the popup without pushing the contents in.
    const QPoint offset = pressed && !FDropDownZone ? QPoint(1, 1) : QPoint(0, 0);
    // Drawn after the background and before the contents, so that the pattern lies behind glyph
    // and caption.
    if (FState == bsExclusive && !FMouseInControl)
        FillDithered(painter, client);
    layoutContents(client, offset);

    if (!FGlyph.IsEmpty()) {
        const QPixmap& image = FGlyph.StateImage(FState);
        // The transparent pixels would otherwise show the window colour filled above. A button
        // held down skips this to let its dithered pattern through.
        if (!FTransparent && FState != bsExclusive)
            painter.fillRect(FGlyphRect, col(clBtnFace));
        painter.drawPixmap(FGlyphRect.topLeft(), image);
    }
    if (!FCaption.isEmpty()) {
        const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        // The same embossing as for the glyph: highlight one pixel down and right, then shadow in
        // place over it.
        if (FState == bsDisabled) {
            painter.setPen(col(clBtnHighlight));
            painter.drawText(FTextRect.translated(1, 1), flags, FCaption);
            painter.setPen(col(clBtnShadow));
        } else {
            painter.setPen(palette().color(QPalette::ButtonText));
        }
        painter.drawText(FTextRect, flags, FCaption);
    }

    // The indicator: the entry's colour, or the crossed box of no colour.
    QRect r = FIndicatorRect;
    QColor fill;
    // The fill colour is set only when the call returns true.
    if (!IndicatorColor(fill)) {
        DrawNoColorBox(painter, r);
    } else {
        switch (FIndicatorBorder) {
        case ibNone:
            painter.fillRect(r, fill);
            break;
        case ibFlat:
            DrawRectangle(painter, r, col(clBtnShadow), fill);
            break;
        case ibSunken:
        case ibRaised:
            DrawEdge3D(painter, r, FIndicatorBorder == ibSunken ? elSunkenOuter : elRaisedInner);
            painter.fillRect(r.adjusted(1, 1, -1, -1), fill);
            break;
        }
    }

    // The arrow points up while the drop-down is open after a press in the
    // zone, or while the button is held down after a press outside it.
    const QColor arrow = isEnabled() ? col(FDropDownArrowColor) : col(clBtnShadow);
    // Puts the tip, at x0 + 6, on the middle of the zone. A zone at x 32, 13 wide, has its middle
    // at 38, so x0 is 32 and the base runs from 36 to 40.
    const int x0 = zone.x() + zone.width() / 2 - 6, y0 = zone.y() + zone.height() / 2 - 1;
    const bool up = (FDroppedDown && FDropDownZone) || (FState == bsDown && !FDropDownZone);
    QPolygon triangle;
    if (up)
        triangle << QPoint(x0 + 4, y0 + 2) << QPoint(x0 + 8, y0 + 2) << QPoint(x0 + 6, y0);
    else
        triangle << QPoint(x0 + 4, y0) << QPoint(x0 + 8, y0) << QPoint(x0 + 6, y0 + 2);
    painter.setPen(isEnabled() ? QPen(arrow) : QPen(Qt::NoPen));
    painter.setBrush(arrow);
    painter.drawPolygon(triangle);
}

// ---- mouse ---------------------------------------------------------------------------------

void TColorButtonBase::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled())
        return;
    const QPoint p = e->position().toPoint();
    // Kept after the release as well: painting uses it to choose the arrow's direction and the
    // pressed offset.
    FDropDownZone = inZone(p.x());
    if (FDropDownZone) {
        if (!FDroppedDown) {
            repaint();
            SetDroppedDown(true);
        }
        // With no drag begun, the release of this press neither clicks nor toggles.
        FDragging = false;
    } else if (OnClick) {
        // Without a click handler a press outside the zone does nothing at all, so a grouped
        // button does not toggle with the mouse either.
        if (!FDown) {
            FState = bsDown;
            repaint();
        }
        FDragging = true;
    }
}

void TColorButtonBase::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (!FDragging)
        return;
    // A button already down keeps its look during the drag; another one follows the pointer in and
    // out, showing whether a release would click.
    const TButtonState state = FDown ? bsExclusive : (inside(e->position().toPoint()) ? bsDown : bsUp);
    if (state != FState) {
        FState = state;
        update();
    }
}

void TColorButtonBase::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    if (!FDragging || e->button() != Qt::LeftButton)
        return;
    FDragging = false;
    const bool in = inside(e->position().toPoint());
    if (FGroupIndex == 0) {
        FState = bsUp;
        FMouseInControl = false;
        if (in)
            update();
    } else if (in) {
        // The request may be refused: clicking the down button of a group that needs one leaves it
        // down.
        SetDown(!FDown);
        if (FDown)
            update();
    } else {
        // The release was outside. A button that was not down has already been set to bsUp by the
        // move that left it.
        if (FDown)
            FState = bsExclusive;
        update();
    }
    // Called once the new state is in place, so the handler reads the final FDown. It must not
    // delete the button, because the hover state is still updated afterwards.
    if (in)
        Click();
    updateTracking();
}

void TColorButtonBase::mouseDoubleClickEvent(QMouseEvent* e)
{
    QWidget::mouseDoubleClickEvent(e);
    // Reported only for a button that is held down in its group.
    if (FDown && OnDblClick)
        OnDblClick(this);
}

void TColorButtonBase::enterEvent(QEnterEvent* e)
{
    QWidget::enterEvent(e);
    if (FFlat && isEnabled() && !FMouseInControl) {
        FMouseInControl = true;
        repaint();
    }
}

void TColorButtonBase::leaveEvent(QEvent* e)
{
    QWidget::leaveEvent(e);
    // During a drag the hover look stays; the release recomputes it through updateTracking.
    if (FFlat && FMouseInControl && isEnabled() && !FDragging) {
        FMouseInControl = false;
        update();
    }
}

void TColorButtonBase::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    switch (e->type()) {
    case QEvent::EnabledChange:
        // The same choice as in paintEvent, made at once so that FState is right before the next
        // paint.
        FState = isEnabled() ? (FDown && FGroupIndex != 0 ? bsExclusive : bsUp) : bsDisabled;
        FGlyph.Invalidate();
        updateTracking();
        update();
        break;
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
        FGlyph.Invalidate();
        update();
        break;
    default:
        break;
    }
}

// ---- TColorPaletteButton -----------------------------------------------------------

TColorPaletteButton::TColorPaletteButton(QWidget* Parent) : TColorButtonBase(Parent, TColorPopupKind::Palette)
{
    // The palette starts with one black, unnamed entry. SetPaletteCount refuses counts below 1, so
    // it never becomes empty.
    FPalette.append(TColorButtonRec{0, QString()});
    FColorPopup->SetPalette(&FPalette);
    FColorPopup->LayOutCells();
}

void TColorPaletteButton::SetColorIndex(int Value)
{
    if (FColorIndex == Value)
        return;
    // Any value is stored. One outside the palette stands for no colour: IndicatorColor returns
    // false and the crossed box is drawn.
    FColorIndex = Value;
    update();
    // A closed popup needs no update, because SetDroppedDown selects the entry when it opens.
    if (FDroppedDown) {
        FColorPopup->SetSelectedIndex(Value >= 0 && Value < PaletteCount() ? Value : ciNone);
        FColorPopup->update();
    }
    if (OnChange)
        OnChange(this);
}

void TColorPaletteButton::SetPaletteCount(int Value)
{
    if (Value < 1 || Value == PaletteCount())
        return;
    // Added entries are black (the high byte is no part of the colour) and
    // unnamed.
    while (PaletteCount() < Value)
        FPalette.append(TColorButtonRec{0xFF000000u, QString()});
    // Only shrinking is left to do here, since the loop has already added missing entries.
    FPalette.resize(Value);
    // The cells are laid out for the new count before the index is corrected, as SetColorIndex may
    // select and repaint in an open popup.
    FColorPopup->LayOutCells();
    // A colour index that no longer names an entry becomes no colour.
    if (FColorIndex >= Value)
        SetColorIndex(-1);
}

uint32_t TColorPaletteButton::GetPaletteColor(int Index) const
{
    // An index outside the palette gives 0, the same value as the initial black entry, so a caller
    // who must tell them apart has to check the index.
    return Index >= 0 && Index < PaletteCount() ? FPalette[Index].Color : 0;
}

void TColorPaletteButton::SetPaletteColor(int Index, uint32_t Value)
{
    if (Index >= 0 && Index < PaletteCount())
        FPalette[Index].Color = Value;
}

QString TColorPaletteButton::GetPaletteName(int Index) const
{
    return Index >= 0 && Index < PaletteCount() ? FPalette[Index].Name : QString();
}

void TColorPaletteButton::SetPaletteName(int Index, const QString& Value)
{
    if (Index >= 0 && Index < PaletteCount())
        FPalette[Index].Name = Value;
}

bool TColorPaletteButton::IndicatorColor(QColor& Fill) const
{
    if (FColorIndex < 0 || FColorIndex >= PaletteCount())
        return false;
    Fill = col(ButtonRecColorToTColor(FPalette[FColorIndex].Color));
    return true;
}

void TColorPaletteButton::SelectInPopup()
{
    // An index outside the palette is turned into ciNone, so the popup is not given a cell that
    // does not exist.
    FColorPopup->SetSelectedIndex(FColorIndex >= 0 && FColorIndex < PaletteCount() ? FColorIndex : ciNone);
}
