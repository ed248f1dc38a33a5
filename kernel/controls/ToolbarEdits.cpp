/*
 * Gives toolbar edits and combo boxes a flat look whose frame and button react to focus and the
 * mouse. The numeric edit keeps a number beside its text: setting it rewrites the text, and
 * reading it parses the text, limits the result and writes it back. The combo box lets QComboBox
 * paint first and then draws its own button and frame over it, from flags that the mouse, focus
 * and popup handlers maintain. Its read-only state is enforced in each input handler and, for the
 * inner edit, in an event filter.
 */
#include "kernel/controls/ToolbarEdits.h"

#include "kernel/base/CommonRoutines.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QWidgetAction>

#include <cmath>
#include <limits>

// --- TPlusEdit97, TNumEdit97 ---------------------------------------------------

TPlusEdit97::TPlusEdit97(QWidget* Parent) : ExtEdits::TPlusEdit(Parent) { SetFlat(true); }

TNumEdit97::TNumEdit97(QWidget* Parent) : TPlusEdit97(Parent) { SetValue(0); }

double TNumEdit97::Limit(double Value) const
{
    // Equal bounds switch the limit off. With bounds 1 and 10, 12 becomes 10; with 0 and 0, 12
    // stays 12.
    if (FMinValue == FMaxValue)
        return Value;
    if (Value < FMinValue)
        return FMinValue;
    if (Value > FMaxValue)
        return FMaxValue;
    return Value;
}

void TNumEdit97::showValue() { setText(FloatToStrF(FValue, FDisplayFormat, 15, FDecimal)); }

void TNumEdit97::SetValue(double Value)
{
    FValue = Limit(Value);
    showValue();
}

// Reading has side effects: the parsed number is limited, stored and shown again. Digits that the
// display format leaves out are therefore gone from FValue after a read.
double TNumEdit97::Value()
{
    // In currency format the number comes from FValue rather than from the formatted text.
    const QString source =
        FDisplayFormat == ffCurrency ? FloatToStrF(FValue, ffGeneral, 15, 0) : text();
    // Characters that cannot belong to a number are dropped, so "12 kg" is read as 12.
    QString kept;
    for (const QChar c : source)
        if (c == u'+' || c == u',' || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == u'E' ||
            c == u'e')
            kept += c;
    double v = 0;
    // Text that does not parse, or is not finite, counts as the lower bound.
    if (!TryTextToFloat(kept, v, FormatSettings().DecimalSeparator) || !std::isfinite(v))
        v = FMinValue;
    SetValue(v);
    return FValue;
}

void TNumEdit97::SetDisplayFormat(TFloatFormat Value)
{
    FDisplayFormat = Value;
    showValue();
}

void TNumEdit97::SetDecimal(int Value)
{
    FDecimal = std::clamp(Value, 0, 255);
    showValue();
}

int TNumEdit97::AsInteger()
{
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double v = std::nearbyint(Value());
    // Checked before the cast, because converting a double outside the range of int is undefined.
    // Such a value gives 0, not the nearest limit.
    if (!std::isfinite(v) || v < double(std::numeric_limits<int>::min()) ||
        v > double(std::numeric_limits<int>::max()))
        return 0;
    return int(v);
}

void TNumEdit97::focusOutEvent(QFocusEvent* e)
{
    TPlusEdit97::focusOutEvent(e);
    // Called for its side effect: the text the user leaves behind is replaced by the limited,
    // formatted number.
    if (LeavesTheControl(e))
        Value();
}

// --- frames ----------------------------------------------------------------

namespace {

// The colours of a ring: sunken is dark at the top left and light at the bottom right, raised is
// the reverse, and the others use one colour all round.
enum TRing { rSunken, rRaisedInner, rBtnFace, rWindow, rBlack };

// One 1-pixel ring along the edge of R.
void ring(QPainter& P, const QRect& R, TRing Kind)
{
    // The inner ring of a rectangle two pixels wide or high has nothing left to draw.
    if (R.width() <= 0 || R.height() <= 0)
        return;
    QColor topLeft, bottomRight;
    switch (Kind) {
    case rSunken:
        topLeft = TColorToQColor(clBtnShadow);
        bottomRight = TColorToQColor(clBtnHighlight);
        break;
    case rRaisedInner:
        topLeft = TColorToQColor(clBtnHighlight);
        bottomRight = TColorToQColor(clBtnShadow);
        break;
    case rBtnFace:
        topLeft = bottomRight = TColorToQColor(clBtnFace);
        break;
    case rWindow:
        topLeft = bottomRight = TColorToQColor(clWindow);
        break;
    case rBlack:
        topLeft = bottomRight = Qt::black;
        break;
    }
    // The bottom and right lines run the full length, while the top and left ones stop a pixel
    // short. The top right and bottom left corners thus take the bottom right colour, whichever
    // pair is drawn first.
    P.setPen(bottomRight);
    P.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    P.drawLine(R.right(), R.top(), R.right(), R.bottom());
    P.setPen(topLeft);
    P.drawLine(R.left(), R.top(), R.right() - 1, R.top());
    P.drawLine(R.left(), R.top(), R.left(), R.bottom() - 1);
}

void rings(QPainter& P, const QRect& R, TRing Outer, TRing Inner)
{
    ring(P, R, Outer);
    ring(P, R.adjusted(1, 1, -1, -1), Inner);
}

} // namespace

// Draws a frame two pixels thick. The mouse-interactive styles are first resolved to a plain style
// by Active, so the second switch deals with plain styles only; Active has no effect on the
// others.
void DrawNCStyleFrame(QPainter& Painter, const QRect& Rect, TNCStyle Style, bool Active, bool Enabled)
{
    switch (Style) {
    case stNormal:
        return;
    case stMouseInteractive_1:
        Style = Active ? stSoftEdge : stFlat;
        break;
    case stMouseInteractive_2:
        Style = Active ? stFlat : stNoEdge;
        break;
    case stMouseInteractive_3:
        Style = Active ? stSoftEdge : stNoEdge;
        break;
    default:
        break;
    }
    switch (Style) {
    case stSoftEdge:
        if (Enabled)
            rings(Painter, Rect, rSunken, rBtnFace);
        else
            rings(Painter, Rect, rBtnFace, rWindow);
        break;
    case stNoEdge:
        rings(Painter, Rect, rBtnFace, rWindow);
        break;
    case stFramed:
        rings(Painter, Rect, rBlack, Enabled ? rWindow : rBtnFace);
        break;
    case stFlat:
        rings(Painter, Rect, Enabled ? rSunken : rBtnFace, rWindow);
        break;
    default:
        break;
    }
}

// --- TComboBox97 -------------------------------------------------------------

namespace {

// Asks the owner for the height on every size hint, so a changed ItemHeight takes effect at the
// next layout without a copy to keep in step.
class TFixedHeightDelegate : public QStyledItemDelegate
{
public:
    explicit TFixedHeightDelegate(TComboBox97* Owner) : QStyledItemDelegate(Owner), FOwner(Owner) {}
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(Option, Index);
        s.setHeight(FOwner->ItemHeight());
        return s;
    }

private:
    TComboBox97* FOwner;
};

} // namespace

TComboBox97::TComboBox97(QWidget* Parent) : QComboBox(Parent)
{
    setItemDelegate(new TFixedHeightDelegate(this));
    FButtonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(width(), 19);
    // As after loading: the items as high as the font's text.
    FItemHeight = fontMetrics().height();
    applyColors();
}

void TComboBox97::SetBorderStyle97(TNCStyle Value)
{
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    update();
}

void TComboBox97::SetMouseBehaviour(TM97Behaviour Value)
{
    FMouseBehaviour = Value;
    update();
}

void TComboBox97::SetReadOnly(bool Value)
{
    if (FReadOnly == Value)
        return;
    FReadOnly = Value;
    update();
}

void TComboBox97::SetItemHeight(int Value)
{
    FItemHeight = std::max(1, Value);
    // Laying the list out again makes it ask the delegate for the new height.
    if (view())
        view()->doItemsLayout();
}

// setPalette causes a palette change event, which changeEvent passes over, so this does not call
// itself again.
void TComboBox97::applyColors()
{
    QPalette p = palette();
    p.setColor(QPalette::Base, TColorToQColor(isEnabled() ? clWindow : clBtnFace));
    setPalette(p);
}

// Decides whether the frame is drawn as active. Focus always counts. The mouse alone counts only
// while no other edit or combo box of these classes has the focus, unless the behaviour is
// mbEasyStyle. No focus widget at all leaves the mouse in charge.
bool TComboBox97::Active() const
{
    if (hasFocus())
        return true;
    if (!FMouseInControl)
        return false;
    QWidget* active = QApplication::focusWidget();
    const bool editOfTheBars = qobject_cast<const QWidget*>(active) &&
                               (dynamic_cast<TPlusEdit97*>(active) || dynamic_cast<TComboBox97*>(active));
    return !editOfTheBars || FMouseBehaviour == mbEasyStyle;
}

// The order is the priority: read-only keeps the button flat even with focus, and pressed wins
// over raised.
TComboBox97::TButtonState TComboBox97::ButtonState() const
{
    if (FReadOnly)
        return bsFlat;
    if (FButtonDown || FDroppedDown)
        return bsPressed;
    if (hasFocus() || (FMouseInControl && FMouseBehaviour == mbEasyStyle))
        return bsRaised;
    return bsFlat;
}

QRect TComboBox97::ButtonRect() const
{
    QRect r = rect().adjusted(2, 2, -2, -2);
    // QRect::right() is the last pixel inside, hence the + 1. In a box 100 wide with a button
    // width of 17, r ends at 97 and the button runs from 81 to 97.
    r.setLeft(r.right() + 1 - FButtonWidth);
    return r;
}

void TComboBox97::paintEvent(QPaintEvent* e)
{
    QComboBox::paintEvent(e);
    // stNormal keeps the look QComboBox has just painted, button included.
    if (FBorderStyle == stNormal)
        return;
    QPainter p(this);
    const QRect b = ButtonRect();
    p.fillRect(b, TColorToQColor(clBtnFace));
    const TButtonState state = ButtonState();
    switch (state) {
    case bsPressed:
        ring(p, b.adjusted(1, 0, 0, 0), rSunken);
        break;
    case bsRaised:
        ring(p, b, rRaisedInner);
        break;
    case bsFlat:
        p.setPen(TColorToQColor(clWindow));
        // With a one-pixel pen drawRect covers one pixel more than the given width and height; the
        // adjustment keeps the outline inside the button.
        if (isEnabled())
            p.drawRect(b.adjusted(0, 0, -1, -1));
        else
            p.drawLine(b.topLeft(), b.bottomLeft());
        break;
    }
    // The arrow moves a pixel right and down with the pressed button.
    const int shift = state == bsPressed ? 1 : 0;
    const int cx = b.left() + b.width() / 2 + shift;
    const int cy = b.top() + b.height() / 2 + shift;
    const QPoint arrow[3] = {QPoint(cx - 2, cy), QPoint(cx + 2, cy), QPoint(cx, cy + 2)};
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(arrow, 3);
    p.setBrush(Qt::NoBrush);
    DrawNCStyleFrame(p, rect(), FBorderStyle, Active(), isEnabled());
}

// A new font replaces any item height set before with the height of its text.
void TComboBox97::changeEvent(QEvent* e)
{
    QComboBox::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        SetItemHeight(fontMetrics().height());
    else if (e->type() == QEvent::EnabledChange)
        applyColors();
}

void TComboBox97::enterEvent(QEnterEvent* e)
{
    FMouseInControl = true;
    QComboBox::enterEvent(e);
    if (!FDroppedDown)
        update();
}

void TComboBox97::leaveEvent(QEvent* e)
{
    FMouseInControl = false;
    QComboBox::leaveEvent(e);
    if (!FDroppedDown)
        update();
}

void TComboBox97::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    update();
}

void TComboBox97::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    update();
}

void TComboBox97::showPopup()
{
    if (FReadOnly)
        return;
    // Set before the popup opens so that a repaint during the call already shows the button
    // pressed. While it is set, entering and leaving with the mouse cause no repaint.
    FDroppedDown = true;
    QComboBox::showPopup();
    update();
}

void TComboBox97::hidePopup()
{
    FDroppedDown = false;
    QComboBox::hidePopup();
    update();
}

void TComboBox97::keyPressEvent(QKeyEvent* e)
{
    // Accepting the event without acting on it keeps the selection and stops the key from going on
    // to the parent.
    if (FReadOnly) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void TComboBox97::keyReleaseEvent(QKeyEvent* e)
{
    if (FReadOnly) {
        e->accept();
        return;
    }
    QComboBox::keyReleaseEvent(e);
}

void TComboBox97::mousePressEvent(QMouseEvent* e)
{
    if (FReadOnly) {
        // A read-only box only takes the focus.
        if (isEnabled())
            setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    if (e->button() == Qt::LeftButton && ButtonRect().contains(e->position().toPoint())) {
        FButtonDown = true;
        update();
    }
    QComboBox::mousePressEvent(e);
}

void TComboBox97::mouseReleaseEvent(QMouseEvent* e)
{
    // Released before the read-only test, so a box made read-only between press and release does
    // not keep its button down.
    if (FButtonDown) {
        FButtonDown = false;
        update();
    }
    if (FReadOnly) {
        e->accept();
        return;
    }
    QComboBox::mouseReleaseEvent(e);
}

void TComboBox97::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (FReadOnly) {
        if (isEnabled())
            setFocus(Qt::MouseFocusReason);
        e->accept();
        return;
    }
    QComboBox::mouseDoubleClickEvent(e);
}

void TComboBox97::wheelEvent(QWheelEvent* e)
{
    if (FReadOnly) {
        e->accept();
        return;
    }
    QComboBox::wheelEvent(e);
}

// A child may still be under construction when this event arrives, so its type is not tested here;
// eventFilter compares it with lineEdit() later.
void TComboBox97::childEvent(QChildEvent* e)
{
    // The inner edit of an editable box comes and goes with the editable
    // state: every child is watched, the filter acts on the edit only.
    if (e->type() == QEvent::ChildAdded && e->child())
        e->child()->installEventFilter(this);
    QComboBox::childEvent(e);
}

// Keeps a read-only inner edit from changing. A left press passes through, so the cursor can still
// be placed. Without an inner edit lineEdit() is null and matches no watched object.
bool TComboBox97::eventFilter(QObject* Watched, QEvent* Event)
{
    if (FReadOnly && Watched == lineEdit()) {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // Composed text arrives without ordinary key presses, so blocking the keys alone would let
        // it in.
        case QEvent::InputMethod:
        case QEvent::Wheel:
            return true;
        case QEvent::MouseButtonDblClick:
            if (isEnabled())
                lineEdit()->setFocus(Qt::MouseFocusReason);
            return true;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton) {
                if (isEnabled())
                    lineEdit()->setFocus(Qt::MouseFocusReason);
                return true;
            }
            break;
        // The menu can also be asked for from the keyboard, with no right press to stop.
        case QEvent::ContextMenu:
            return true;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(Watched, Event);
}

// The action belongs to the bar and takes ownership of Control, so the caller must not delete the
// control. Use the returned action to show or hide it, since the bar goes by the action's
// visibility.
QWidgetAction* AddToToolBar(QToolBar* Bar, QWidget* Control)
{
    auto* action = new QWidgetAction(Bar);
    action->setDefaultWidget(Control);
    Bar->addAction(action);
    return action;
}
