#include "kernel/controls/DesigningComponent.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

TDesigningComponent::TDesigningComponent(QWidget* Parent) : QWidget(Parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TDesigningComponent::SetSelected(bool Value)
{
    if (FSelected == Value)
        return;
    FSelected = Value;
    update();
    if (OnSelectChange)
        OnSelectChange(this, FSelectMode);
}

void TDesigningComponent::SetActive(bool Value)
{
    if (FActive == Value)
        return;
    FActive = Value;
    update();
}

void TDesigningComponent::SetDiamondColor(qint64 Value)
{
    FDiamondColor = Value;
    update();
}

void TDesigningComponent::SetBounds(int Left, int Top, int Width, int Height)
{
    if (Width == 0)
        Width = width();
    if (Height == 0)
        Height = height();
    setGeometry(Left, Top, Width, Height);
    BoundsChanged();
    update();
}

void TDesigningComponent::BeginMove()
{
    FAction = aMove;
}

void TDesigningComponent::Move(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    SetBounds(x() + dx, y() + dy, width(), height());
}

void TDesigningComponent::EndMove()
{
    if (FAction == aMove)
        FAction = aNone;
}

void TDesigningComponent::BeginResize(TResizeDirection Direction)
{
    FAction = aResize;
    FDirection = Direction;
}

void TDesigningComponent::Resize(int dx, int dy)
{
    if (FAction != aResize)
        return;
    QRect r = geometry();
    switch (FDirection) {
    case rdLeftTop:
    case rdLeft:
    case rdLeftBottom:
        r.setLeft(std::min(r.left() + dx, r.right()));
        break;
    case rdRightTop:
    case rdRight:
    case rdRightBottom:
        r.setRight(std::max(r.right() + dx, r.left()));
        break;
    default:
        break;
    }
    switch (FDirection) {
    case rdLeftTop:
    case rdTop:
    case rdRightTop:
        r.setTop(std::min(r.top() + dy, r.bottom()));
        break;
    case rdLeftBottom:
    case rdBottom:
    case rdRightBottom:
        r.setBottom(std::max(r.bottom() + dy, r.top()));
        break;
    default:
        break;
    }
    if (r != geometry())
        SetBounds(r.left(), r.top(), r.width(), r.height());
}

void TDesigningComponent::EndResize()
{
    if (FAction == aResize)
        FAction = aNone;
    FDirection = rdNone;
}

void TDesigningComponent::UpdateHint(THintKind, const QRect&, QString& Text)
{
    Text.clear();
}

void TDesigningComponent::LoadFromXML(const IXmlNodePtr&, int) {}

void TDesigningComponent::SaveToXML(const IXmlNodePtr&) {}

QRect TDesigningComponent::GrabRect(TResizeDirection Direction) const
{
    const int l = 0, r = width() - GrabSize, cx = (width() - GrabSize) / 2;
    const int t = 0, b = height() - GrabSize, cy = (height() - GrabSize) / 2;
    switch (Direction) {
    case rdLeftTop: return {l, t, GrabSize, GrabSize};
    case rdTop: return {cx, t, GrabSize, GrabSize};
    case rdRightTop: return {r, t, GrabSize, GrabSize};
    case rdRight: return {r, cy, GrabSize, GrabSize};
    case rdRightBottom: return {r, b, GrabSize, GrabSize};
    case rdBottom: return {cx, b, GrabSize, GrabSize};
    case rdLeftBottom: return {l, b, GrabSize, GrabSize};
    case rdLeft: return {l, cy, GrabSize, GrabSize};
    case rdNone: break;
    }
    return {};
}

TResizeDirection TDesigningComponent::GrabAt(QPoint Point) const
{
    if (!FSelected)
        return rdNone;
    // Corners first: on a small element they overlap the edge squares.
    for (TResizeDirection d : {rdLeftTop, rdRightTop, rdRightBottom, rdLeftBottom, rdTop, rdRight, rdBottom, rdLeft})
        if (GrabRect(d).contains(Point))
            return d;
    return rdNone;
}

void TDesigningComponent::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    Paint(painter);
    painter.restore();
    if (FSelected)
        DrawGrabSquares(painter);
}

void TDesigningComponent::Paint(QPainter&) {}

void TDesigningComponent::DrawGrabSquares(QPainter& Painter) const
{
    // The control colour keeps red in its low byte.
    QColor colour(Qt::black);
    if (FDiamondColor >= 0)
        colour = QColor(int(FDiamondColor & 0xFF), int((FDiamondColor >> 8) & 0xFF), int((FDiamondColor >> 16) & 0xFF));
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(colour);
    // The active element's squares are solid, the others hollow.
    Painter.setBrush(FActive ? QBrush(colour) : QBrush(Qt::white));
    for (TResizeDirection d : {rdLeftTop, rdTop, rdRightTop, rdRight, rdRightBottom, rdBottom, rdLeftBottom, rdLeft})
        Painter.drawRect(GrabRect(d).adjusted(0, 0, -1, -1));
}

int TDesigningComponent::Snap(int Value) const
{
    if (!FGridUse || FGridSize == 0)
        return Value;
    return int(std::floor(double(Value) / FGridSize + 0.5)) * FGridSize;
}

void TDesigningComponent::ShowHint(THintKind Kind)
{
    QString text;
    UpdateHint(Kind, geometry(), text);
    FHint = text;
    setToolTip(text);
    if (!text.isEmpty() && isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height() + 2)), text, this);
}

void TDesigningComponent::mousePressEvent(QMouseEvent* Event)
{
    if (OnSnatchAction && OnSnatchAction(this, skPress, Event->position().toPoint(), Event->buttons(),
                                         Event->modifiers())) {
        FAction = aNone;
        FDragging = false;
        FSnatched = true;
        Event->accept();
        return;
    }
    if (Event->button() != Qt::LeftButton)
        return;
    const QPoint local = Event->position().toPoint();
    const TResizeDirection grab = GrabAt(local);
    if (grab == rdNone) {
        const TSelectMode own = FSelectMode;
        if (Event->modifiers() & Qt::ShiftModifier) {
            FSelectMode = FSelected ? smRemove : smAdd;
            SetSelected(!FSelected);
        } else if (!FSelected) {
            FSelectMode = smSelect;
            SetSelected(true);
        }
        FSelectMode = own;
        if (!FSelected)
            return;
        BeginMove();
    } else {
        BeginResize(grab);
    }
    FDragging = true;
    FPressPoint = mapToParent(local);
    FStartBounds = geometry();
    FDone = {};
    Event->accept();
}

void TDesigningComponent::DragTo(QPoint ParentPoint)
{
    const QPoint d = ParentPoint - FPressPoint;
    const QRect now = geometry();
    if (FAction == aMove) {
        const int dx = Snap(FStartBounds.left() + d.x()) - now.left();
        const int dy = Snap(FStartBounds.top() + d.y()) - now.top();
        if (dx == 0 && dy == 0)
            return;
        Move(dx, dy);
        if (OnMoving)
            OnMoving(this, dx, dy);
        ShowHint(hkMoving);
    } else if (FAction == aResize) {
        const bool left = FDirection == rdLeftTop || FDirection == rdLeft || FDirection == rdLeftBottom;
        const bool right = FDirection == rdRightTop || FDirection == rdRight || FDirection == rdRightBottom;
        const bool top = FDirection == rdLeftTop || FDirection == rdTop || FDirection == rdRightTop;
        const bool bottom = FDirection == rdLeftBottom || FDirection == rdBottom || FDirection == rdRightBottom;
        int dx = 0, dy = 0;
        // The dragged edge lands on the grid; the right and bottom edges
        // are the pixels just past the element.
        if (left)
            dx = Snap(FStartBounds.left() + d.x()) - now.left();
        else if (right)
            dx = Snap(FStartBounds.left() + FStartBounds.width() + d.x()) - (now.left() + now.width());
        if (top)
            dy = Snap(FStartBounds.top() + d.y()) - now.top();
        else if (bottom)
            dy = Snap(FStartBounds.top() + FStartBounds.height() + d.y()) - (now.top() + now.height());
        if (dx == 0 && dy == 0)
            return;
        const QRect before = geometry();
        Resize(dx, dy);
        const QRect after = geometry();
        // What the edges really moved (an element never turns inside out).
        const int rdx = left ? after.left() - before.left() : after.width() - before.width();
        const int rdy = top ? after.top() - before.top() : after.height() - before.height();
        if (OnResizing && (rdx != 0 || rdy != 0))
            OnResizing(this, rdx, rdy, FDirection);
        ShowHint(hkResizing);
    }
}

void TDesigningComponent::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint local = Event->position().toPoint();
    if (FSnatched) {
        if (OnSnatchAction)
            OnSnatchAction(this, skMove, local, Event->buttons(), Event->modifiers());
        return;
    }
    if (!FDragging) {
        switch (GrabAt(local)) {
        case rdLeftTop:
        case rdRightBottom: setCursor(Qt::SizeFDiagCursor); break;
        case rdRightTop:
        case rdLeftBottom: setCursor(Qt::SizeBDiagCursor); break;
        case rdLeft:
        case rdRight: setCursor(Qt::SizeHorCursor); break;
        case rdTop:
        case rdBottom: setCursor(Qt::SizeVerCursor); break;
        case rdNone: setCursor(FSelected ? Qt::SizeAllCursor : Qt::ArrowCursor); break;
        }
        return;
    }
    DragTo(mapToParent(local));
}

void TDesigningComponent::mouseReleaseEvent(QMouseEvent* Event)
{
    if (FSnatched) {
        FSnatched = false;
        if (OnSnatchAction)
            OnSnatchAction(this, skRelease, Event->position().toPoint(), Event->buttons(), Event->modifiers());
        return;
    }
    if (!FDragging)
        return;
    DragTo(mapToParent(Event->position().toPoint()));
    FDragging = false;
    const bool moved = FAction == aMove;
    const bool resized = FAction == aResize;
    EndMove();
    EndResize();
    FHint.clear();
    setToolTip(QString());
    QToolTip::hideText();
    if (moved && OnMoved)
        OnMoved(this);
    if (resized && OnResize)
        OnResize(this);
}
