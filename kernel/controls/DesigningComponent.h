#pragma once
// TDesigningComponent: the base of every element placed on a design surface
// (report components, the components of a database mask). The user selects
// it with a click, drags it to move it and drags one of its eight grab
// squares to resize it; with the grid on, a drag goes in whole grid steps and
// the remainder carries over to the next mouse move. The owner moves the other
// selected elements along through BeginMove/Move/EndMove and
// BeginResize/Resize/EndResize, and may take over a mouse action that starts
// on the element (OnSnatchAction), so that a new element can be drawn over an
// old one.
//
// Each component has a TComponentHandler: a transparent sibling widget 2
// pixels larger on every side, stacked directly above the component. The
// handler takes the mouse, paints the grab squares (which so stick out of the
// component) and the dotted frame of a drag; while a drag runs only the
// handler moves, and the component takes the new bounds on release.
// Main thread only, as every widget.
#include "kernel/base/Xml.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class TDesigningComponent;

enum TSelectMode { smSelect, smAdd, smRemove };
// Which grab square (and so which edges) a resize drags.
enum TResizingDirection {
    rdNone,
    rdLeftTop,
    rdCenterTop,
    rdRightTop,
    rdLeftCenter,
    rdRightCenter,
    rdLeftBottom,
    rdCenterBottom,
    rdRightBottom
};
// Grab square k is the square of direction k + 1.
enum TDiamondType {
    dtLeftTop,
    dtCenterTop,
    dtRightTop,
    dtLeftCenter,
    dtRightCenter,
    dtLeftBottom,
    dtCenterBottom,
    dtRightBottom
};
// A grab square as (left, top, right, bottom) with the right and bottom edges
// just past the square, in the handler's own coordinates.
struct TDiamondRect
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TDiamondRect&) const = default;
};
using TDiamondRectArray = std::array<TDiamondRect, 8>;
enum TComponentHandlerAction { chaNone, chaMoving, chaResizing, chaSnatchAction };
enum TSnatchAction { saMouseDown, saMouseMove, saMouseUp };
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

// What a design surface (a mask page, a report band) offers its components:
// placing a child at a position of its z-order, and a counter that holds back
// its own layout while a component is dragged.
class IDesignSurface
{
public:
    virtual ~IDesignSurface() = default;
    // Puts Child at Position among the surface's child widgets in z-order
    // (0 the bottom one), counted after Child is taken out.
    virtual void SetChildOrder(QWidget* Child, int Position) = 0;
    void DisableAlign() { ++FAlignLock; }
    void EnableAlign()
    {
        if (FAlignLock > 0 && --FAlignLock == 0)
            AlignReleased();
    }
    bool AlignDisabled() const { return FAlignLock > 0; }

protected:
    // The last lock is gone: the surface may lay its children out again.
    virtual void AlignReleased() {}

private:
    int FAlignLock = 0;
};

// Moves Child to Position in its parent's z-order (counted without Child);
// the plain widget form of SetChildOrder.
void SetWidgetChildOrder(QWidget* Child, int Position);
// The widget children of Parent, bottom first.
QList<QWidget*> ChildWidgetsInOrder(QWidget* Parent);

class TComponentHandler : public QWidget
{
public:
    using TOnSelectChangeEvent = std::function<void(QWidget* Sender, TSelectMode SelectMode)>;
    using TOnMovingEvent = std::function<void(QWidget* Sender, int dx, int dy, bool& Allowed)>;
    using TNotifyEvent = std::function<void(QWidget* Sender)>;
    using TOnResizingEvent =
        std::function<void(QWidget* Sender, int dx, int dy, TResizingDirection Direction, bool& Allowed)>;
    using TOnUpdateHintEvent = std::function<void(QWidget* Sender, const QRect& NewRect,
                                                  TComponentHandlerAction ComponentAction, QString& Hint)>;
    // X, Y in the handler's coordinates.
    using TOnSnatchActionEvent = std::function<bool(QWidget* Sender, TSnatchAction SnatchAction,
                                                    Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>;

    // The margin around the component, in pixels.
    static constexpr int Margin = 2;
    // The mouse cursor's position on the screen, read when a designer starts
    // an action without a mouse event; a seam because the offscreen platform
    // cannot move the real cursor.
    static std::function<QPoint()> CursorPos;

    explicit TComponentHandler(TDesigningComponent* Owner);

    TDesigningComponent* Component() const { return FOwner; }

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // A control colour (red in the low byte); negative: the default, black.
    qint64 DiamondColor() const { return FDiamondColor; }
    void SetDiamondColor(qint64 Value);
    bool GridUse() const { return FGridUse; }
    void SetGridUse(bool Value) { FGridUse = Value; }
    uint16_t GridSize() const { return FGridSize; }
    void SetGridSize(uint16_t Value) { FGridSize = Value; }
    bool Selected() const { return FSelected; }
    void SetSelected(bool Value);
    TSelectMode SelectMode() const { return FSelectMode; }
    void SetSelectMode(TSelectMode Value) { FSelectMode = Value; }

    const TDiamondRectArray& DiamondRects() const { return FDiamondRects; }
    TComponentHandlerAction Action() const { return FAction; }
    TResizingDirection Direction() const { return FDirection; }
    QPoint LastPos() const { return FLastPos; }

    // The handler's bounds deflated by the margin, in parent coordinates.
    QRect ComponentRect() const;
    void SetComponentRect(const QRect& Value);
    int ComponentWidth() const { return width() - 2 * Margin; }
    int ComponentHeight() const { return height() - 2 * Margin; }
    QRect ClientComponentRect() const;

    void SetBounds(int Left, int Top, int Width, int Height);
    // The grab square under a point of the handler; rdNone when none or
    // when not selected. Edges count as inside.
    TResizingDirection HitTest(QPoint Point) const;
    // The cursor shown over a grab square of that direction.
    static Qt::CursorShape CursorOf(TResizingDirection Direction);

    void BeginAction(TComponentHandlerAction Action, TResizingDirection Direction, bool SetMouseCapture);
    void PerformAction(int dx, int dy);
    void EndAction();

    // The current hint (also the tool tip and status tip).
    QString Hint() const { return FHint; }

    TOnSelectChangeEvent OnSelectChange;
    TOnMovingEvent OnMoving;
    TNotifyEvent OnMoved;
    TOnResizingEvent OnRezizing;
    TNotifyEvent OnResize;
    TOnUpdateHintEvent OnUpdateHint;
    TOnSnatchActionEvent OnSnatchAction;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    friend class TDesigningComponent;
    void UpdateDiamonds();
    void SetHintText(const QString& Text);
    QColor Colour() const;

    TDesigningComponent* FOwner;
    bool FActive = false;
    qint64 FDiamondColor = -1;
    bool FGridUse = false;
    uint16_t FGridSize = 0;
    bool FSelected = false;
    TSelectMode FSelectMode = smSelect;
    TDiamondRectArray FDiamondRects{};
    TComponentHandlerAction FAction = chaNone;
    TResizingDirection FDirection = rdNone;
    QPoint FLastPos;
    // The screen position of the mouse event being handled, if any: the
    // cursor position that an action started from it records.
    const QPoint* FEventPos = nullptr;
    // The surface whose layout the running action holds back.
    QPointer<QWidget> FAlignLockedOn;
    QString FHint;
};

class TDesigningComponent : public QWidget
{
    // First, so that the event references below can bind to it.
    QPointer<TComponentHandler> FHandler;

public:
    using TOnSelectChangeEvent = TComponentHandler::TOnSelectChangeEvent;
    using TOnMovingEvent = TComponentHandler::TOnMovingEvent;
    using TNotifyEvent = TComponentHandler::TNotifyEvent;
    using TOnResizingEvent = TComponentHandler::TOnResizingEvent;
    using TOnSnatchActionEvent = TComponentHandler::TOnSnatchActionEvent;

    explicit TDesigningComponent(QWidget* Parent = nullptr);
    ~TDesigningComponent() override;

    TComponentHandler* Handler() const { return FHandler; }

    bool Active() const { return FHandler->Active(); }
    void SetActive(bool Value) { FHandler->SetActive(Value); }
    qint64 DiamondColor() const { return FHandler->DiamondColor(); }
    void SetDiamondColor(qint64 Value) { FHandler->SetDiamondColor(Value); }
    bool GridUse() const { return FHandler->GridUse(); }
    virtual void SetGridUse(bool Value) { FHandler->SetGridUse(Value); }
    uint16_t GridSize() const { return FHandler->GridSize(); }
    virtual void SetGridSize(uint16_t Value) { FHandler->SetGridSize(Value); }
    bool Selected() const { return FHandler->Selected(); }
    void SetSelected(bool Value) { FHandler->SetSelected(Value); }
    TSelectMode SelectMode() const { return FHandler->SelectMode(); }
    void SetSelectMode(TSelectMode Value) { FHandler->SetSelectMode(Value); }

    // A one-line text naming the component and what it shows.
    virtual QString Description() const = 0;

    // Bounds in the parent's pixels; a width or height of 0 keeps the current
    // one. The handler follows.
    virtual void SetBounds(int Left, int Top, int Width, int Height);

    void BeginMove() { FHandler->BeginAction(chaMoving, rdNone, false); }
    // One step of the current action by (dx, dy) pixels.
    void Move(int dx, int dy) { FHandler->PerformAction(dx, dy); }
    void EndMove() { FHandler->EndAction(); }
    void BeginResize(TResizingDirection Direction) { FHandler->BeginAction(chaResizing, Direction, false); }
    void Resize(int dx, int dy) { FHandler->PerformAction(dx, dy); }
    void EndResize() { FHandler->EndAction(); }
    bool Moving() const { return FHandler->Action() == chaMoving; }
    bool Resizing() const { return FHandler->Action() == chaResizing; }

    // To the top of the parent's z-order with the handler directly above.
    void BringToFront();
    // To the bottom, the handler directly above.
    void SendToBack();

    // The hint of a move (chaMoving) or resize (chaResizing) of the component
    // to NewRect (parent coordinates); empty for any other action.
    virtual void UpdateHint(QWidget* Sender, const QRect& NewRect, TComponentHandlerAction ComponentAction,
                            QString& Hint);
    // The hint shown while moving or resizing ("" when none).
    QString CurrentHint() const { return FHandler->Hint(); }

    virtual void LoadFromXML(const IXmlNodePtr& XMLNode, int FileVersion) = 0;
    virtual void SaveToXML(const IXmlNodePtr& XMLNode) = 0;

    // The popup menu's two commands: "Přesunout dopředu", "Přesunout dozadu".
    QAction* BringToFrontAction() const { return FBringToFront; }
    QAction* SendToBackAction() const { return FSendToBack; }

    // The events live in the handler, which lives as long as the component.
    TOnSelectChangeEvent& OnSelectChange;
    TOnMovingEvent& OnMoving;
    TNotifyEvent& OnMoved;
    TOnResizingEvent& OnResizing;
    TNotifyEvent& OnResize;
    TOnSnatchActionEvent& OnSnatchAction;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    // The component's picture; the default fills the client rectangle with
    // the background colour.
    virtual void Paint(QPainter& Painter);
    // The mouse that reaches the component itself goes to its handler.
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    // Called after every change of the bounds by SetBounds.
    virtual void BoundsChanged() {}

private:
    void ForwardMouse(QMouseEvent* Event);
    void FollowGeometry();

    QAction* FBringToFront = nullptr;
    QAction* FSendToBack = nullptr;
};

// Sets a component's select mode for the time of one change.
class TSelectModeScope
{
public:
    TSelectModeScope(TDesigningComponent* Component, TSelectMode Mode)
        : FComponent(Component), FOld(Component->SelectMode())
    {
        FComponent->SetSelectMode(Mode);
    }
    ~TSelectModeScope() { FComponent->SetSelectMode(FOld); }
    TSelectModeScope(const TSelectModeScope&) = delete;
    TSelectModeScope& operator=(const TSelectModeScope&) = delete;

private:
    TDesigningComponent* FComponent;
    TSelectMode FOld;
};

// The selected components of a surface other than Sender follow its drag:
// each starts the same action and takes the same step, and ends it when the
// dragged one ends.
void FollowGroupMoving(const QList<TDesigningComponent*>& Group, const QWidget* Sender, int dx, int dy);
void FollowGroupMoved(const QList<TDesigningComponent*>& Group, const QWidget* Sender);
void FollowGroupResizing(const QList<TDesigningComponent*>& Group, const QWidget* Sender, int dx, int dy,
                         TResizingDirection Direction);
void FollowGroupResized(const QList<TDesigningComponent*>& Group, const QWidget* Sender);

// Where Rect goes under one of the seven basic alignments (caLeftEdges …
// caAlignToGrid): relative to the active component's bounds, or with its
// left and top on the nearest multiples of GridSize (halves to the even
// multiple; a grid of 0 leaves it). The size never changes.
QRect AlignedBounds(TComponentAlignment Command, const QRect& Rect, const QRect& Active, int GridSize);
// Value on the nearest multiple of GridSize, halves to the even multiple.
int SnapToGrid(int Value, int GridSize);

