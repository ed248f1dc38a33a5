/*
 * Lets a user select, move, resize and restack widgets on a design surface with the mouse. A
 * component is paired with a handler, a sibling widget that is larger by a margin on every side,
 * takes the mouse events and draws the grips. A press selects and starts an action, the moves
 * change only the handler, and the release copies the handler's rectangle to the component and
 * puts the handler back directly above it. While an action runs the surface's aligning is switched
 * off, so a started action has to be ended. The free functions pass one component's drag on to the
 * other selected ones and compute snapped and aligned positions.
 */
#include "kernel/controls/DesigningComponent.h"

#include "kernel/base/Rounding.h"
#include "kernel/controls/Resources.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

// BeginAction reads this only when no mouse event is being handled. Being an assignable function,
// it lets the pointer position come from somewhere other than the real cursor.
std::function<QPoint()> TComponentHandler::CursorPos = [] { return QCursor::pos(); };

// Qt keeps a parent's child list in stacking order, so the result runs from the bottom widget to
// the top one. Child windows such as dialogs are left out because they do not stack among the
// siblings. A null parent gives an empty list.
QList<QWidget*> ChildWidgetsInOrder(QWidget* Parent)
{
    QList<QWidget*> list;
    if (!Parent)
        return list;
    for (QObject* o : Parent->children())
        if (o->isWidgetType() && !static_cast<QWidget*>(o)->isWindow())
            list.append(static_cast<QWidget*>(o));
    return list;
}

// Position is the index that Child has among its siblings afterwards, 0 being the bottom. Negative
// values count as 0, and values past the end put Child on top.
void SetWidgetChildOrder(QWidget* Child, int Position)
{
    if (!Child || !Child->parentWidget())
        return;
    QList<QWidget*> list = ChildWidgetsInOrder(Child->parentWidget());
    // Child must leave the list before the index is used, or moving it upwards would land one
    // place short. With A, B, C and A going to 1, the rest is B, C; A goes under C and the order
    // becomes B, A, C.
    list.removeOne(Child);
    if (Position < 0)
        Position = 0;
    if (Position >= list.size())
        Child->raise();
    else
        Child->stackUnder(list.at(Position));
}

namespace {

// The screen position of the mouse event being handled, for the actions that
// start from it; cleared when the handling ends.
class TEventPosScope
{
public:
    // Keeps the address of Pos, not a copy, so Pos must outlive the scope. The mouse handlers
    // declare the point before the scope for that reason.
    TEventPosScope(const QPoint*& Slot, const QPoint& Pos) : FSlot(Slot) { FSlot = &Pos; }
    // The slot goes back to null and not to its former value, so scopes on one slot must not be
    // nested.
    ~TEventPosScope() { FSlot = nullptr; }

private:
    const QPoint*& FSlot;
};

bool dragsLeft(TResizingDirection d)
{
    return d == rdLeftTop || d == rdLeftCenter || d == rdLeftBottom;
}
bool dragsRight(TResizingDirection d)
{
    return d == rdRightTop || d == rdRightCenter || d == rdRightBottom;
}
bool dragsTop(TResizingDirection d)
{
    return d == rdLeftTop || d == rdCenterTop || d == rdRightTop;
}
bool dragsBottom(TResizingDirection d)
{
    return d == rdLeftBottom || d == rdCenterBottom || d == rdRightBottom;
}

// The direction after the dragged edges crossed the opposite ones.
TResizingDirection mirrored(TResizingDirection d, bool Horizontal, bool Vertical)
{
    // A dragged side stays dragged unless its axis crossed, in which case the opposite side takes
    // over. For rdLeftTop with only Horizontal set, left becomes false, right true and top stays
    // true, which gives rdRightTop. An axis that the direction does not drag stays undragged
    // whatever its flag says.
    const bool left = dragsLeft(d) ? !Horizontal : (dragsRight(d) ? Horizontal : false);
    const bool right = dragsRight(d) ? !Horizontal : (dragsLeft(d) ? Horizontal : false);
    const bool top = dragsTop(d) ? !Vertical : (dragsBottom(d) ? Vertical : false);
    const bool bottom = dragsBottom(d) ? !Vertical : (dragsTop(d) ? Vertical : false);
    if (top)
        return left ? rdLeftTop : right ? rdRightTop : rdCenterTop;
    if (bottom)
        return left ? rdLeftBottom : right ? rdRightBottom : rdCenterBottom;
    return left ? rdLeftCenter : right ? rdRightCenter : rdNone;
}

// The integer quotient towards zero times the divisor.
int gridStep(int Distance, int Grid)
{
    // C++ division cuts towards zero, so both drag directions behave alike: with a grid of 8, 13
    // gives 8 and -13 gives -8. Grid must not be 0.
    return Grid * (Distance / Grid);
}

const QIcon& menuIcon(const QString& Name)
{
    // The two icons are loaded once and shared by every component. If loading fails the icon stays
    // null, so the menu entry has no picture and the next call tries again. Any name other than
    // BRINGTOFRONT uses the second slot.
    static QIcon front, back;
    QIcon& icon = Name == QLatin1String("BRINGTOFRONT") ? front : back;
    if (icon.isNull()) {
        QImage image;
        if (LoadResourceBitmap(Name, image))
            icon = QIcon(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

// ---------------------------------------------------------------------------
// TComponentHandler

TComponentHandler::TComponentHandler(TDesigningComponent* Owner) : QWidget(Owner->parentWidget()), FOwner(Owner)
{
    // Without tracking, Qt sends moves only while a button is down, and the cursor could not
    // change when the pointer merely passes over a grip.
    setMouseTracking(true);
    // Qt then leaves the background unerased, so the component underneath stays visible through
    // the handler.
    setAttribute(Qt::WA_NoSystemBackground);
    FSelectMode = smSelect;
    UpdateDiamonds();
}

void TComponentHandler::SetActive(bool Value)
{
    FActive = Value;
    update();
}

void TComponentHandler::SetDiamondColor(qint64 Value)
{
    FDiamondColor = Value;
    update();
}

// The event fires only on a real change and after the flag is set. It passes FSelectMode, so a
// caller must set the mode first, as mousePressEvent does. A plain press on a component that is
// already selected reports nothing.
void TComponentHandler::SetSelected(bool Value)
{
    if (FSelected == Value)
        return;
    FSelected = Value;
    update();
    if (OnSelectChange)
        OnSelectChange(FOwner, FSelectMode);
}

// The rectangle is in the parent's coordinates, the same ones as the component's geometry, and can
// be compared with it directly. During a drag it runs ahead of the component.
QRect TComponentHandler::ComponentRect() const
{
    return QRect(x() + Margin, y() + Margin, width() - 2 * Margin, height() - 2 * Margin);
}

void TComponentHandler::SetComponentRect(const QRect& Value)
{
    SetBounds(Value.left() - Margin, Value.top() - Margin, Value.width() + 2 * Margin, Value.height() + 2 * Margin);
}

// The same area as ComponentRect, but in the handler's own coordinates, as painting needs it.
QRect TComponentHandler::ClientComponentRect() const
{
    return QRect(Margin, Margin, width() - 2 * Margin, height() - 2 * Margin);
}

// Negative sizes are cut to 0, while the position is taken as it is. The grips are computed
// afterwards from the size the widget really has, so geometry changes should come through here or
// the grips stay at their old places.
void TComponentHandler::SetBounds(int Left, int Top, int Width, int Height)
{
    setGeometry(Left, Top, std::max(Width, 0), std::max(Height, 0));
    UpdateDiamonds();
}

void TComponentHandler::UpdateDiamonds()
{
    // Grips are 5 pixel squares whose right and bottom values lie one past the last painted pixel.
    // For a handler of 100 by 60, the middle top grip runs from 48 to 53 across and the right
    // bottom one from 95 to 100 across and 55 to 60 down.
    const int W = width(), H = height(), w2 = W / 2, h2 = H / 2;
    FDiamondRects[dtLeftTop] = {0, 0, 5, 5};
    FDiamondRects[dtCenterTop] = {w2 - 2, 0, w2 + 3, 5};
    FDiamondRects[dtRightTop] = {W - 5, 0, W, 5};
    FDiamondRects[dtLeftCenter] = {0, h2 - 2, 5, h2 + 3};
    FDiamondRects[dtRightCenter] = {W - 5, h2 - 2, W, h2 + 3};
    FDiamondRects[dtLeftBottom] = {0, H - 5, 5, H};
    FDiamondRects[dtCenterBottom] = {w2 - 2, H - 5, w2 + 3, H};
    FDiamondRects[dtRightBottom] = {W - 5, H - 5, W, H};
}

TResizingDirection TComponentHandler::HitTest(QPoint Point) const
{
    if (!FSelected)
        return rdNone;
    // Grip k stands for the direction with the value k + 1, so the grip indexes and
    // TResizingDirection must keep the same order. Both ends of the comparison are inclusive,
    // which makes the sensitive area one pixel wider and higher than the painted square. Where
    // grips overlap on a very small handler, the lowest index wins.
    for (int k = 0; k < 8; ++k) {
        const TDiamondRect& r = FDiamondRects[size_t(k)];
        if (r.Left <= Point.x() && Point.x() <= r.Right && r.Top <= Point.y() && Point.y() <= r.Bottom)
            return TResizingDirection(k + 1);
    }
    return rdNone;
}

Qt::CursorShape TComponentHandler::CursorOf(TResizingDirection Direction)
{
    switch (Direction) {
    case rdLeftTop:
    case rdRightBottom: return Qt::SizeFDiagCursor;
    case rdCenterTop:
    case rdCenterBottom: return Qt::SizeVerCursor;
    case rdRightTop:
    case rdLeftBottom: return Qt::SizeBDiagCursor;
    case rdLeftCenter:
    case rdRightCenter: return Qt::SizeHorCursor;
    case rdNone: break;
    }
    return Qt::ArrowCursor;
}

void TComponentHandler::BeginAction(TComponentHandlerAction Action, TResizingDirection Direction,
                                    bool SetMouseCapture)
{
    // Repeating the running action changes nothing: the start position stays, and so does the
    // direction, which PerformAction may have mirrored since.
    if (Action == FAction)
        return;
    FAction = Action;
    FDirection = Direction;
    // While an event is handled its own position is used, because the real cursor may already have
    // moved on and the first step would lose that distance.
    FLastPos = FEventPos ? *FEventPos : CursorPos();
    raise();
    // The capture is Qt's implicit grab of the pressed button; without a
    // press (a designer's BeginMove) there is nothing to grab.
    (void)SetMouseCapture;
    // The surface is locked once per action. The locked widget is remembered so that EndAction
    // unlocks that one, even if the handler has been given another parent in between.
    if (auto* surface = dynamic_cast<IDesignSurface*>(parentWidget()); surface && FAlignLockedOn.isNull()) {
        surface->DisableAlign();
        FAlignLockedOn = parentWidget();
    }
    update();
}

// dx and dy are the distance since the last step, not since the press. Only the handler changes
// here; the component keeps its bounds until EndAction.
void TComponentHandler::PerformAction(int dx, int dy)
{
    if (FAction == chaMoving) {
        SetBounds(x() + dx, y() + dy, width(), height());
    } else if (FAction == chaResizing) {
        // Reads the geometry afresh on each call, so the second pass of a crossing drag builds on
        // the result of the first. Dragging a left or top edge changes position and size by
        // opposite amounts, which keeps the far edge in place.
        auto apply = [this](TResizingDirection d, int ddx, int ddy) {
            const int L = x(), T = y(), W = width(), H = height();
            switch (d) {
            case rdLeftTop: SetBounds(L + ddx, T + ddy, W - ddx, H - ddy); break;
            case rdCenterTop: SetBounds(L, T + ddy, W, H - ddy); break;
            case rdRightTop: SetBounds(L, T + ddy, W + ddx, H - ddy); break;
            case rdLeftCenter: SetBounds(L + ddx, T, W - ddx, H); break;
            case rdRightCenter: SetBounds(L, T, W + ddx, H); break;
            case rdLeftBottom: SetBounds(L + ddx, T, W - ddx, H + ddy); break;
            case rdCenterBottom: SetBounds(L, T, W, H + ddy); break;
            case rdRightBottom: SetBounds(L, T, W + ddx, H + ddy); break;
            case rdNone: break;
            }
        };
        const int CW = ComponentWidth(), CH = ComponentHeight();
        // The comparison is strict: a component 40 wide whose left edge is dragged by exactly 40
        // collapses to width 0 and keeps its direction; only 41 or more mirrors it.
        const bool overX = (dragsLeft(FDirection) && dx > CW) || (dragsRight(FDirection) && dx < -CW);
        const bool overY = (dragsTop(FDirection) && dy > CH) || (dragsBottom(FDirection) && dy < -CH);
        if (overX || overY) {
            // The dragged edge first collapses the component onto the
            // opposite edge, steps one pixel past it, and the rest of the
            // drag goes on with the mirrored square.
            int firstX = dx, restX = 0, offX = 0, firstY = dy, restY = 0, offY = 0;
            // An axis that does not cross spends its whole distance in the first pass and has 0
            // left for the second.
            if (overX) {
                const bool left = dragsLeft(FDirection);
                firstX = left ? CW : -CW;
                offX = left ? -1 : 1;
                restX = left ? dx - CW : dx + CW;
            }
            if (overY) {
                const bool top = dragsTop(FDirection);
                firstY = top ? CH : -CH;
                offY = top ? -1 : 1;
                restY = top ? dy - CH : dy + CH;
            }
            // Take a component at x 100 with width 40 and the left edge dragged by 50. The first
            // pass moves it to x 140 with width 0, the offset to 139, and the remaining 10 widen
            // it to the right. It then covers pixels 139 to 148, sharing pixel 139 with its old
            // right edge.
            apply(FDirection, firstX, firstY);
            SetBounds(x() + offX, y() + offY, width(), height());
            FDirection = mirrored(FDirection, overX, overY);
            apply(FDirection, restX, restY);
        } else {
            apply(FDirection, dx, dy);
        }
    }
    QString hint;
    // TDesigningComponent installs its own UpdateHint here, so the texts below apply only when the
    // event is empty.
    if (OnUpdateHint) {
        OnUpdateHint(FOwner, ComponentRect(), FAction, hint);
    } else if (FAction == chaMoving) {
        const QRect r = ComponentRect();
        hint = QStringLiteral("Pozice: %1, %2 [px]").arg(r.left()).arg(r.top());
    } else if (FAction == chaResizing) {
        hint = QStringLiteral("Rozměry: %1x%2 [px]").arg(ComponentWidth()).arg(ComponentHeight());
    }
    SetHintText(hint);
}

void TComponentHandler::SetHintText(const QString& Text)
{
    FHint = Text;
    setToolTip(Text);
    setStatusTip(Text);
    // The parent's tool tip and status tip are overwritten too, and the empty text at the end of
    // an action clears them. A surface therefore cannot keep texts of its own there across a drag.
    if (QWidget* p = parentWidget()) {
        p->setToolTip(Text);
        p->setStatusTip(Text);
    }
}

void TComponentHandler::EndAction()
{
    // A release without a running action, such as that of the right button, ends here and leaves
    // the component's bounds alone.
    if (FAction == chaNone)
        return;
    const QRect r = ComponentRect();
    // This is the step that applies the drag to the component. A side collapsed to 0 counts as
    // "keep" in SetBounds, so the component then retains its old size there and the handler is
    // fitted around it again.
    FOwner->SetBounds(r.left(), r.top(), r.width(), r.height());
    SetHintText(QString());
    if (auto* surface = dynamic_cast<IDesignSurface*>(parentWidget())) {
        QList<QWidget*> controls = ChildWidgetsInOrder(parentWidget());
        // The handler must not count itself when the place is looked up. With A, the component and
        // B left, the component has index 1 and the handler asks for 2, between the component and
        // B. This undoes the raise in BeginAction.
        controls.removeOne(this);
        const qsizetype i = controls.indexOf(FOwner);
        if (i >= 0)
            surface->SetChildOrder(this, int(i) + 1);
    }
    if (QWidget* locked = FAlignLockedOn.data()) {
        // Cleared before the surface is told, so that whatever EnableAlign sets off no longer
        // finds a lock recorded.
        FAlignLockedOn.clear();
        if (auto* surface = dynamic_cast<IDesignSurface*>(locked))
            surface->EnableAlign();
    }
    FDirection = rdNone;
    FAction = chaNone;
    update();
}

// A negative value is drawn black. Otherwise the low three bytes are used: 0x102030 gives red
// 0x30, green 0x20 and blue 0x10.
QColor TComponentHandler::Colour() const
{
    if (FDiamondColor < 0)
        return QColor(Qt::black);
    // The control colour keeps red in its low byte.
    return QColor(int(FDiamondColor & 0xFF), int((FDiamondColor >> 8) & 0xFF), int((FDiamondColor >> 16) & 0xFF));
}

void TComponentHandler::paintEvent(QPaintEvent*)
{
    // A snatched action draws neither grips nor frame. An idle handler shows its grips, and moving
    // or resizing shows only the dotted outline of the new bounds.
    if (!FSelected || FAction == chaSnatchAction)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = Colour();
    if (FAction == chaNone) {
        painter.setPen(QPen(colour, 1, Qt::SolidLine));
        painter.setBrush(FActive ? colour : QColor(0xC0, 0xC0, 0xC0));
        // A rectangle's outline covers the pixels from left to right − 1.
        for (const TDiamondRect& r : FDiamondRects)
            painter.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
    } else {
        painter.setPen(QPen(colour, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const QRect c = ClientComponentRect();
        painter.drawRect(QRect(c.left(), c.top(), c.width() - 1, c.height() - 1));
    }
}

void TComponentHandler::mousePressEvent(QMouseEvent* Event)
{
    const QPoint global = Event->globalPosition().toPoint();
    TEventPosScope scope(FEventPos, global);
    Event->accept();
    // Selection happens for every button, so a right click selects the component as well. Shift
    // toggles it, and the mode is set before SetSelected because the event reports it.
    if (Event->modifiers() & Qt::ShiftModifier) {
        FSelectMode = FSelected ? smRemove : smAdd;
        SetSelected(!FSelected);
    } else {
        FSelectMode = smSelect;
        SetSelected(true);
    }
    if (Event->button() != Qt::LeftButton)
        return;
    const QPoint local = Event->position().toPoint();
    // The event gets the first say on a left press. If it returns true it owns the whole drag: the
    // moves and the release go to it and the component is neither moved nor resized.
    if (OnSnatchAction &&
        OnSnatchAction(FOwner, saMouseDown, Event->button(), Event->modifiers(), local.x(), local.y())) {
        BeginAction(chaSnatchAction, rdNone, true);
        return;
    }
    const TResizingDirection d = HitTest(local);
    BeginAction(d != rdNone ? chaResizing : chaMoving, d, true);
}

void TComponentHandler::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint local = Event->position().toPoint();
    switch (FAction) {
    case chaNone: setCursor(CursorOf(HitTest(local))); return;
    case chaSnatchAction:
        // The button is given as a constant because a Qt move event names no button of its own,
        // and mousePressEvent starts actions only with the left one.
        if (OnSnatchAction)
            OnSnatchAction(FOwner, saMouseMove, Qt::LeftButton, Event->modifiers(), local.x(), local.y());
        return;
    case chaMoving:
    case chaResizing: break;
    }
    // Global coordinates are needed because the handler moves along with the pointer, which would
    // distort distances measured inside it.
    const QPoint c = Event->globalPosition().toPoint();
    int dx = c.x() - FLastPos.x(), dy = c.y() - FLastPos.y();
    // A grid of 0 is no grid: there is no step to snap to.
    if (FGridUse && FGridSize > 0) {
        // The last position advances only by the snapped step, so the rest is carried over. With a
        // grid of 8, a move of 13 gives a step of 8, and the remaining 5 count towards the next
        // one. Distances are snapped, not positions: a component at 3 goes to 11.
        dx = gridStep(dx, FGridSize);
        dy = gridStep(dy, FGridSize);
        FLastPos += QPoint(dx, dy);
    } else {
        FLastPos = c;
    }
    bool allowed = true;
    if (FAction == chaMoving) {
        if (OnMoving)
            OnMoving(FOwner, dx, dy, allowed);
    } else if (OnRezizing) {
        OnRezizing(FOwner, dx, dy, FDirection, allowed);
    }
    // A refused step is dropped for good, since the last position has already moved past it.
    if (allowed)
        PerformAction(dx, dy);
}

void TComponentHandler::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint global = Event->globalPosition().toPoint();
    TEventPosScope scope(FEventPos, global);
    // EndAction resets the action, so it is saved first. The events below fire afterwards and find
    // the component with its final bounds.
    const TComponentHandlerAction was = FAction;
    EndAction();
    const QPoint local = Event->position().toPoint();
    switch (was) {
    case chaMoving:
        if (OnMoved)
            OnMoved(FOwner);
        break;
    case chaResizing:
        if (OnResize)
            OnResize(FOwner);
        break;
    case chaSnatchAction:
        if (OnSnatchAction)
            OnSnatchAction(FOwner, saMouseUp, Event->button(), Event->modifiers(), local.x(), local.y());
        break;
    case chaNone: break;
    }
}

// ---------------------------------------------------------------------------
// TDesigningComponent

TDesigningComponent::TDesigningComponent(QWidget* Parent)
    : QWidget(Parent), FHandler(new TComponentHandler(this)), OnSelectChange(FHandler->OnSelectChange),
      OnMoving(FHandler->OnMoving), OnMoved(FHandler->OnMoved), OnResizing(FHandler->OnRezizing),
      OnResize(FHandler->OnResize), OnSnatchAction(FHandler->OnSnatchAction)
{
    // The hint goes through the component's UpdateHint, with the rectangle taken from the handler.
    FHandler->OnUpdateHint = [this](QWidget* Sender, const QRect& NewRect, TComponentHandlerAction Action,
                                    QString& Hint) { UpdateHint(Sender, NewRect, Action, Hint); };
    FHandler->SetComponentRect(geometry());
    // The actions belong to the handler and are destroyed with it. They are added to the handler
    // and not the component because the handler lies on top and receives the right click.
    FBringToFront = new QAction(menuIcon(QStringLiteral("BRINGTOFRONT")), QStringLiteral("Přesunout dopředu"), FHandler);
    FSendToBack = new QAction(menuIcon(QStringLiteral("SENDTOBACK")), QStringLiteral("Přesunout dozadu"), FHandler);
    QObject::connect(FBringToFront, &QAction::triggered, FHandler, [this] { BringToFront(); });
    QObject::connect(FSendToBack, &QAction::triggered, FHandler, [this] { SendToBack(); });
    FHandler->addAction(FBringToFront);
    FHandler->addAction(FSendToBack);
    FHandler->setContextMenuPolicy(Qt::ActionsContextMenu);
}

TDesigningComponent::~TDesigningComponent()
{
    // The surface may have destroyed the handler first, as one of its children.
    delete FHandler.data();
}

void TDesigningComponent::SetBounds(int Left, int Top, int Width, int Height)
{
    // A width or height of 0 means that the present one is kept, so a component cannot be given a
    // zero size this way.
    if (Width == 0)
        Width = width();
    if (Height == 0)
        Height = height();
    setGeometry(Left, Top, Width, Height);
    if (FHandler)
        FHandler->SetComponentRect(geometry());
    BoundsChanged();
}

void TDesigningComponent::BringToFront()
{
    if (FHandler)
        FHandler->raise();
    raise();
    // Raising the component has just put it above its handler, which has to be on top again to
    // receive the mouse.
    if (FHandler)
        FHandler->raise();
}

void TDesigningComponent::SendToBack()
{
    // The handler goes first and the component under it: the handler ends
    // directly above.
    if (FHandler)
        FHandler->lower();
    lower();
}

// NewRect is used instead of the component's own geometry, which still holds the old bounds while
// the drag runs.
void TDesigningComponent::UpdateHint(QWidget*, const QRect& NewRect, TComponentHandlerAction ComponentAction,
                                     QString& Hint)
{
    if (ComponentAction == chaMoving)
        Hint = QStringLiteral("Pozice: %1, %2 [px]").arg(NewRect.left()).arg(NewRect.top());
    else if (ComponentAction == chaResizing)
        Hint = QStringLiteral("Rozměry: %1x%2 [px]").arg(NewRect.width()).arg(NewRect.height());
    else
        Hint.clear();
}

// Carries geometry changes that bypass SetBounds, such as those made by a layout, over to the
// handler.
void TDesigningComponent::FollowGeometry()
{
    // While a drag runs the handler leads and the component stays behind.
    if (FHandler && FHandler->Action() == chaNone && FHandler->ComponentRect() != geometry())
        FHandler->SetComponentRect(geometry());
}

bool TDesigningComponent::event(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::ParentChange:
        // The handler must remain a sibling of the component, as both rectangles are in the
        // parent's coordinates. Qt hides a widget when its parent changes, hence the explicit
        // show.
        if (FHandler && parentWidget() && FHandler->parentWidget() != parentWidget()) {
            FHandler->setParent(parentWidget());
            FHandler->SetComponentRect(geometry());
            if (!isHidden())
                FHandler->show();
        }
        break;
    // The handler is not a child of the component, so Qt does not show or hide the two together;
    // these two cases do.
    case QEvent::ShowToParent:
        if (FHandler && FHandler->parentWidget())
            FHandler->show();
        break;
    case QEvent::HideToParent:
        if (FHandler)
            FHandler->hide();
        break;
    case QEvent::Move:
    case QEvent::Resize: FollowGeometry(); break;
    case QEvent::FontChange:
    case QEvent::EnabledChange: update(); break;
    default: break;
    }
    return QWidget::event(Event);
}

void TDesigningComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void TDesigningComponent::Paint(QPainter& Painter)
{
    Painter.fillRect(rect(), palette().window());
}

void TDesigningComponent::ForwardMouse(QMouseEvent* Event)
{
    if (!FHandler)
        return;
    // The position is shifted by the offset between the two widgets: the component's corner (0, 0)
    // arrives at the handler as (Margin, Margin) when the two are in step. The global position is
    // unchanged, so the drag distances stay right.
    const QPointF local = Event->position() + QPointF(geometry().topLeft() - FHandler->geometry().topLeft());
    QMouseEvent forwarded(Event->type(), local, Event->globalPosition(), Event->button(), Event->buttons(),
                          Event->modifiers());
    QCoreApplication::sendEvent(FHandler, &forwarded);
    Event->setAccepted(forwarded.isAccepted());
}

// After a press on the component Qt also delivers the moves and the release to it, so the three
// kinds have to be forwarded together or an action would start without ending.
void TDesigningComponent::mousePressEvent(QMouseEvent* Event)
{
    ForwardMouse(Event);
}

void TDesigningComponent::mouseMoveEvent(QMouseEvent* Event)
{
    ForwardMouse(Event);
}

void TDesigningComponent::mouseReleaseEvent(QMouseEvent* Event)
{
    ForwardMouse(Event);
}

// dx and dy are one step of the sender's drag. The sender is skipped because it performs its own
// step. BeginMove comes before Move because PerformAction changes no bounds without a running
// action.
void FollowGroupMoving(const QList<TDesigningComponent*>& Group, const QWidget* Sender, int dx, int dy)
{
    for (TDesigningComponent* c : Group)
        if (c != Sender && c->Selected()) {
            c->BeginMove();
            c->Move(dx, dy);
        }
}

// Only components selected at this moment are ended, so the selection must not change between the
// first step and this call, or one that left it would stay in its action.
void FollowGroupMoved(const QList<TDesigningComponent*>& Group, const QWidget* Sender)
{
    for (TDesigningComponent* c : Group)
        if (c != Sender && c->Selected())
            c->EndMove();
}

// The distance is passed on unscaled: with the right edge dragged by 5, components 40 and 80 wide
// become 45 and 85.
void FollowGroupResizing(const QList<TDesigningComponent*>& Group, const QWidget* Sender, int dx, int dy,
                         TResizingDirection Direction)
{
    for (TDesigningComponent* c : Group)
        if (c != Sender && c->Selected()) {
            c->BeginResize(Direction);
            c->Resize(dx, dy);
        }
}

void FollowGroupResized(const QList<TDesigningComponent*>& Group, const QWidget* Sender)
{
    for (TDesigningComponent* c : Group)
        if (c != Sender && c->Selected())
            c->EndResize();
}

// Rounds a position to a nearby multiple of the grid, unlike gridStep, which cuts a distance
// towards zero: with a grid of 8, 13 gives 16 here and 8 there. A grid of 0 or less returns the
// value unchanged and avoids the division.
int SnapToGrid(int Value, int GridSize)
{
    if (GridSize <= 0)
        return Value;
    return int(RoundDecimalsHalfEven(double(Value) / GridSize, 0)) * GridSize;
}

// Returns the new place of Rect relative to Active; the size stays the same. Commands not listed
// return Rect as it is, and aligning to the grid ignores Active.
QRect AlignedBounds(TComponentAlignment Command, const QRect& Rect, const QRect& Active, int GridSize)
{
    int left = Rect.left(), top = Rect.top();
    const int w = Rect.width(), h = Rect.height();
    switch (Command) {
    case caLeftEdges: left = Active.left(); break;
    // Computed from the width because QRect::right() is one less than left plus width. With Active
    // at 100 and 40 wide, a component 25 wide goes to 115, and both end at 140.
    case caRightEdges: left = Active.left() + Active.width() - w; break;
    // Vertical centring changes the top and horizontal centring the left. The halves are cut
    // separately: with Active at top 10 and height 50, a component 21 high goes to 10 + 25 - 10 =
    // 25.
    case caVerticalCenters: top = Active.top() + Active.height() / 2 - h / 2; break;
    case caTopEdges: top = Active.top(); break;
    case caBottomEdges: top = Active.top() + Active.height() - h; break;
    case caHorizontalCenters: left = Active.left() + Active.width() / 2 - w / 2; break;
    case caAlignToGrid:
        left = SnapToGrid(left, GridSize);
        top = SnapToGrid(top, GridSize);
        break;
    default: break;
    }
    return QRect(left, top, w, h);
}

