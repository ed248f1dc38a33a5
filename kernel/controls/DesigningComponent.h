#pragma once
// TDesigningComponent: the base of every element placed on a design surface
// (report components, later the fields of an input mask). The user selects it
// with a click, drags it to move it and drags one of its eight grab squares
// to resize it; with the grid on, the dragged edges land on multiples of the
// grid size. The owner moves the other selected elements along through
// BeginMove/Move/EndMove and BeginResize/Resize/EndResize, and may take over
// a mouse action that starts on the element (OnSnatchAction), so that a new
// element can be drawn over an old one.
//
// The grab squares are drawn inside the element's own rectangle, over what
// the subclass painted: a widget cannot draw outside its bounds, and keeping
// them inside needs no second widget that would have to follow every move.
// Main thread only, as every widget.
#include "kernel/base/Xml.h"

#include <QWidget>
#include <functional>

enum TSelectMode { smSelect, smAdd, smRemove };
// Which edges a resize drags.
enum TResizeDirection {
    rdNone,
    rdLeftTop,
    rdTop,
    rdRightTop,
    rdRight,
    rdRightBottom,
    rdBottom,
    rdLeftBottom,
    rdLeft
};
// What a hint describes: nothing, a move, a resize.
enum THintKind { hkNone = 0, hkMoving = 1, hkResizing = 2 };
// Mouse actions the owner may take over.
enum TSnatchKind { skPress, skMove, skRelease };
enum TComponentFilter { cfAll, cfSelect, cfUnselect };
enum TComponentAlignment {
    caLeftEdges,
    caRightEdges,
    caVerticalCenters,
    caTopEdges,
    caBottomEdges,
    caHorizontalCenters,
    caAlignToGrid,
    caSizeAsParent,
    caCenterVertically,
    caCenterHorizontally,
    caBringToFront,
    caSendToBack
};

class TDesigningComponent : public QWidget
{
public:
    using TNotifyEvent = std::function<void(TDesigningComponent* Sender)>;
    using TSelectChangeEvent = std::function<void(TDesigningComponent* Sender, TSelectMode Mode)>;
    using TMovingEvent = std::function<void(TDesigningComponent* Sender, int dx, int dy)>;
    using TResizingEvent =
        std::function<void(TDesigningComponent* Sender, int dx, int dy, TResizeDirection Direction)>;
    // True when the owner takes the action; Point in the element's coordinates.
    using TSnatchActionEvent = std::function<bool(TDesigningComponent* Sender, TSnatchKind Kind, QPoint Point,
                                                  Qt::MouseButtons Buttons, Qt::KeyboardModifiers Shift)>;

    // The side of a grab square in pixels.
    static constexpr int GrabSize = 5;

    explicit TDesigningComponent(QWidget* Parent = nullptr);

    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    TSelectMode SelectMode() const { return FSelectMode; }
    void SetSelectMode(TSelectMode Value) { FSelectMode = Value; }
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // The grab squares' colour as a control colour (red in the low byte);
    // negative: the default.
    qint64 DiamondColor() const { return FDiamondColor; }
    void SetDiamondColor(qint64 Value);
    bool GridUse() const { return FGridUse; }
    virtual void SetGridUse(bool Value) { FGridUse = Value; }
    uint16_t GridSize() const { return FGridSize; }
    virtual void SetGridSize(uint16_t Value) { FGridSize = Value; }

    // Bounds in the parent's pixels; a width or height of 0 keeps the current one.
    virtual void SetBounds(int Left, int Top, int Width, int Height);

    void BeginMove();
    // Moves by (dx, dy) pixels, as if dragged.
    void Move(int dx, int dy);
    void EndMove();
    void BeginResize(TResizeDirection Direction);
    // Drags the edges of the direction by (dx, dy) pixels.
    void Resize(int dx, int dy);
    void EndResize();
    bool Moving() const { return FAction == aMove; }
    bool Resizing() const { return FAction == aResize; }

    void BringToFront() { raise(); }
    void SendToBack() { lower(); }

    // The hint of a move (hkMoving) or resize (hkResizing) of the element to
    // Bounds; empty by default.
    virtual void UpdateHint(THintKind Kind, const QRect& Bounds, QString& Text);
    // The last hint shown while moving or resizing ("" when none).
    QString CurrentHint() const { return FHint; }

    virtual void LoadFromXML(const IXmlNodePtr& Element, int Version);
    virtual void SaveToXML(const IXmlNodePtr& Element);

    // The grab square under a point of the element, rdNone when none.
    TResizeDirection GrabAt(QPoint Point) const;
    // The eight grab squares in the element's coordinates.
    QRect GrabRect(TResizeDirection Direction) const;

    TSelectChangeEvent OnSelectChange;
    TMovingEvent OnMoving;
    TNotifyEvent OnMoved;
    TResizingEvent OnResizing;
    TNotifyEvent OnResize;
    TSnatchActionEvent OnSnatchAction;

protected:
    void paintEvent(QPaintEvent* Event) override;
    // What the element looks like; the grab squares come over it.
    virtual void Paint(QPainter& Painter);
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    // Called after every change of the bounds by SetBounds, Move or Resize.
    virtual void BoundsChanged() {}
    void DrawGrabSquares(QPainter& Painter) const;

private:
    enum TAction { aNone, aMove, aResize };
    int Snap(int Value) const;
    void ShowHint(THintKind Kind);
    void DragTo(QPoint GlobalPoint);

    bool FSelected = false;
    TSelectMode FSelectMode = smSelect;
    bool FActive = false;
    qint64 FDiamondColor = -1;
    bool FGridUse = false;
    uint16_t FGridSize = 8;
    TAction FAction = aNone;
    TResizeDirection FDirection = rdNone;
    // The drag: where the mouse went down (parent coordinates), the bounds
    // then, and how far the element has been moved or resized so far.
    bool FDragging = false;
    // The owner took the press: the move and release go to it too.
    bool FSnatched = false;
    QPoint FPressPoint;
    QRect FStartBounds;
    QPoint FDone;
    QString FHint;
};
