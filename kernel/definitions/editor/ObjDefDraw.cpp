// The editor window's content: the axes, the definition's frame, the objects
// with their order numbers, the grid, the scale bar, the selection and the
// running modes; the snapping outlines fed while drawing; the search for the
// objects under the pointer on an off-screen picture; the pointer input
// routed to the editor's modes; the deferred wheel zoom and drag pan; and
// the status texts.
#include "kernel/base/Format.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Transformation.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/display/WheelZoom.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t Grey = 0xFF808080;
constexpr uint32_t FrameColor = 0xFF000000;
// The zoom of one wheel notch. Notches multiply, so three in one direction make 1.2 * 1.2 * 1.2 =
// 1.728, and opposite notches cancel out.
constexpr double WheelFactor = 1.2;
// Milliseconds without a new step after which OnWheelTimer applies a gesture.
constexpr qint64 GestureDelay = 1000;
// In window pixels: two points no farther apart than this on both axes count as one click in
// FindObjects.
constexpr double SearchThreshold = 3;
constexpr int WheelIcon = 32;

// Asked from the registry on each use rather than kept, because the dialog swaps the services. The
// result can be null, so callers test it.
IMapOMDPtr Omd() { return Map ? Map->GetOMD() : nullptr; }
ISnapMgrPtr Snap() { return Map ? Map->GetSnap() : nullptr; }

// A position in whole millimetres, as the snapping memory keeps it.
TMapCoordI Millimetres(const TMapCoordF& P)
{
    // Metres to millimetres, rounded to nearest: {12.3456, 7.0004} becomes {12346, 7000}.
    return TMapCoordI{uint32_t(std::llround(P.Y * 1000)), uint32_t(std::llround(P.X * 1000))};
}

TDynCoordIArray Millimetres(const TDynCoordFArray& Line)
{
    TDynCoordIArray out;
    out.reserve(Line.size());
    for (const TMapCoordF& p : Line)
        out << Millimetres(p);
    return out;
}

void DrawRect(IMapCanvas& Canvas, const TMapCoordF& P1, const TMapCoordF& P2)
{
    // P1 and P2 are opposite corners in either order. The first vertex is repeated at the end
    // because a polyline does not close itself.
    Canvas.DrawLine(TDynCoordFArray{P1, {P1.Y, P2.X}, P2, {P2.Y, P1.X}, P1});
}

bool Within(int Mode, int From, int To) { return Mode >= From && Mode <= To; }

// The modes that show the selection themselves.
bool ShowsSelection(int Mode)
{
    // DrawDefinition skips its own selection pass for these modes, or the marks would be drawn
    // twice. The numbers left out in between (18, 19, 23 to 25, 33, 34, 36 and 48) get the
    // ordinary marks, so a new mode that paints the selection has to be added here.
    return Within(Mode, 9, 17) || Within(Mode, 20, 22) || Within(Mode, 26, 32) || Mode == 35 ||
           Within(Mode, 37, 47) || Mode == 49;
}

// The part of a hint meant for the status bar.
QString LongHint(const QString& Hint)
{
    // Qt-style hints read "short|long": "Grid|Show the grid" gives "Show the grid". A hint without
    // a bar is used whole.
    const qsizetype bar = Hint.indexOf(u'|');
    return bar < 0 ? Hint : Hint.mid(bar + 1);
}

} // namespace

// ---- drawing ----------------------------------------------------------------------------

bool TObjDefDlg::ShownPlacement(int Index) const
{
    // Only line definitions are split into sections. For points and hatches the cast gives null
    // and every object counts as shown.
    const IObjLineDefPtr line = LineObj();
    return !line || line->GetObjectPlacement(Index) == FLinePlacement;
}

void TObjDefDlg::SetPanel(int Panel, const QString& Text, int MinWidth)
{
    QLabel* label = FStatusPanels[Panel];
    label->setText(Text);
    // The text's own width plus 10 pixels, but not less than MinWidth. The first panel only gets a
    // minimum and may stretch, while the others are fixed and so shrink again with a shorter text.
    const int width = std::max(MinWidth, label->fontMetrics().horizontalAdvance(Text) + 10);
    if (Panel == 0)
        label->setMinimumWidth(width);
    else
        label->setFixedWidth(width);
}

// Besides drawing, this writes the section name and dimensions into status panel 1, so the text
// follows each repaint.
void TObjDefDlg::DrawFrame(IMapCanvas& Canvas)
{
    const TMapCoordF o = DefOrigin;
    Canvas.Pen()->SetDashStyle(dsDash);
    Canvas.Pen()->SetColor(FrameColor);
    Canvas.Pen()->SetWidth(TMapSize{1, muPixel});
    const QString dims = QStringLiteral(" Rozměry [%.2f , %.2f] m");
    // A line section starts at the origin and runs along Y, with its width centred on the origin's
    // X. The arrow head shows the running direction: for a normal section 6 long and 2 wide, the
    // frame spans Y 0 to 6 and X -1 to 1 from the origin, the tip is at Y 3 and the barbs start at
    // Y 2.6, X -0.2 and 0.2.
    if (const IObjLineDefPtr l = LineObj()) {
        const double w = l->GetWidth();
        QString caption;
        double len = 0, arrow = 0;
        switch (FLinePlacement) {
        case lopEnd:
            caption = QStringLiteral("Zakončení čáry");
            len = l->GetEndLength();
            arrow = l->GetEndLength();
            break;
        case lopStart:
            caption = QStringLiteral("Zahájení čáry");
            len = l->GetStartLength();
            arrow = w / 10;
            break;
        default:
            caption = QStringLiteral("Běžný úsek");
            len = l->GetLength();
            arrow = l->GetLength() / 2;
            break;
        }
        DrawRect(Canvas, {o.Y, o.X - w / 2}, {o.Y + len, o.X + w / 2});
        const TMapCoordF tip{o.Y + arrow, o.X};
        Canvas.DrawLine(TDynCoordFArray{{tip.Y - w / 5, tip.X - w / 10}, tip, {tip.Y - w / 5, tip.X + w / 10}});
        SetPanel(1, Format(QStringLiteral(" %s [%.2f , %.2f] m"), {caption, len, w}));
    } else if (const IObjHatchDefPtr h = HatchObj()) {
        // A hatch cell has the origin in its corner, width along Y and height along X.
        DrawRect(Canvas, o, {o.Y + h->GetWidth(), o.X + h->GetHeight()});
        SetPanel(1, Format(dims, {double(h->GetWidth()), double(h->GetHeight())}));
    } else if (const IObjPointDefPtr p = PointObj()) {
        // The origin lies inside a symbol's frame, and Y grows to the left: Right is subtracted
        // and Left added. With Left 1 and Right 2 the frame spans Y -2 to 1 from the origin, and
        // the panel shows the sum, 3.
        DrawRect(Canvas, {o.Y - p->GetRight(), o.X - p->GetTop()}, {o.Y + p->GetLeft(), o.X + p->GetBottom()});
        SetPanel(1, Format(dims, {double(p->GetLeft() + p->GetRight()), double(p->GetTop() + p->GetBottom())}));
    }
    // The canvas pen is shared with what is drawn next, so the dashes must not stay set.
    Canvas.Pen()->SetDashStyle(dsSolid);
}

void TObjDefDlg::DrawGrid(IMapCanvas& Canvas)
{
    const IMapProjectionPtr pr = Canvas.Projection();
    const ISnapMgrPtr snap = Snap();
    // The grid is announced as an object of its own before its points are added, in the same order
    // DrawDefinition uses for the definition's objects.
    if (snap) {
        TSnapInfo grid;
        grid.Layer = ltGrf;
        grid.TableName = QStringLiteral("Mřížka");
        grid.Origin = DefOrigin;
        snap->ObjectAdd(0, grid);
    }
    // Also protects the division below from a zero pixel size.
    if (GridSize <= 0 || pr->OnePixelSize() <= 0)
        return;
    // Grid step in pixels. With a 0.1 m grid, a pixel of 0.004 m gives 25 and crosses, 0.01 m
    // gives 10 and dots, and 0.03 m gives about 3.3 and no grid.
    const double spacing = GridSize / pr->OnePixelSize();
    // A grid this dense would only grey the picture: neither drawn nor snapped to.
    if (spacing <= 4)
        return;
    const bool cross = spacing > 20;
    const bool use = A_GridUse->isChecked() && snap;
    const TMapRectF view = pr->BoundingRect();
    const TMapCoordF o = DefOrigin;
    // Grid indices are counted from the definition's origin, so the points stay put when the view
    // moves. A view from -0.25 to 0.37 with step 0.1 gives -2 to 3. Truncating towards zero may
    // add a row just outside the view but does not lose a visible one.
    const long long i1 = std::llround(std::trunc((view.P1.Y - o.Y) / GridSize));
    const long long i2 = std::llround(std::trunc((view.P2.Y - o.Y) / GridSize));
    const long long j1 = std::llround(std::trunc((view.P1.X - o.X) / GridSize));
    const long long j2 = std::llround(std::trunc((view.P2.X - o.X) / GridSize));
    for (long long i = i1; i <= i2; ++i)
        for (long long j = j1; j <= j2; ++j) {
            // Multiplied from the origin each time, so rounding errors do not add up across the
            // view.
            const TMapCoordF p{o.Y + double(i) * GridSize, o.X + double(j) * GridSize};
            Canvas.DrawPoint(p, Grey, cross ? ptCross : ptFullRect, cross ? ps3 : ps1, 0, 0);
            // A one-vertex outline makes each grid point a snapping target.
            if (use)
                snap->OutlineAdd(0, TDynCoordIArray{Millimetres(p)}, false);
        }
}

void TObjDefDlg::DrawScaleBar(IMapCanvas& Canvas)
{
    const IMapProjectionPtr pr = Canvas.Projection();
    const TMapCoordF c = pr->Center();
    const double px30 = pr->MapSize(30, muPixel);
    // The anchor is given as an offset from the view's centre at double size. It is moved to the
    // centre, turned against the view's rotation and halved, so a height less 60 pixels ends as
    // half the height less 30, a margin of 30 pixels.
    TTransformation t;
    t.Move(c);
    t.Rotation(c, -pr->Rotation());
    t.Zoom(c, 0.5, 0.5);
    const TMapCoordF anchor = t.T(TMapCoordF{pr->ViewHeight() - 2 * px30, -pr->ViewWidth() + px30 / 2});
    DrawScale(Canvas, muMeter, anchor, TMapSize{150, muPixel}, TMapSize{30, muPixel}, TMapSize{0.6, muPoint},
              TMapSize{8, muPixel}, 0);
}

// Painting has side effects others depend on: it refills the snapping memory, drops hidden objects
// from the selection and updates status panels 1 and 2. Later layers cover earlier ones: axes and
// frame, objects, grid, scale bar, selection, running mode.
void TObjDefDlg::DrawDefinition(IMapCanvas& Canvas)
{
    if (!FObj)
        return;
    const IMapProjectionPtr pr = Canvas.Projection();
    // The axes through the origin across the whole view.
    const TMapRectF view = pr->BoundingRect();
    Canvas.Pen()->SetDashStyle(dsSolid);
    Canvas.Pen()->SetColor(Grey);
    Canvas.Pen()->SetWidth(TMapSize{1, muPixel});
    Canvas.DrawLine(TMapCoordF{DefOrigin.Y, view.P1.X}, TMapCoordF{DefOrigin.Y, view.P2.X});
    Canvas.DrawLine(TMapCoordF{view.P1.Y, DefOrigin.X}, TMapCoordF{view.P2.Y, DefOrigin.X});
    DrawFrame(Canvas);

    const ISnapMgrPtr snap = Snap();
    // Emptied before the loop refills it. Without this, outlines of moved or deleted objects would
    // remain from the previous painting.
    if (snap)
        snap->OutlineClear(0);
    for (int i = 0; i < FObj->GetObjectCount(); ++i) {
        const IGrfObjectPtr o = FObj->GetObjects(i);
        // Skipped before the snapping part as well, so an object held by a running mode, or one of
        // another line section, offers no outline to snap to.
        if (!o || FJustEdited.contains(i) || !ShownPlacement(i))
            continue;
        o->Draw(Canvas, FDrawCfg, dmNormal);
        if (snap) {
            TSnapInfo info;
            info.Layer = ltGrf;
            info.TableName = FDrawCfg.Table.TableName;
            info.Idt = o->GetIdt();
            info.Origin = o->GetOrigin();
            snap->ObjectAdd(0, info);
            // Contours are taken for the current projection, which is why they are collected anew
            // with each drawing.
            for (const TDynCoordFArray& line : o->Contour(*pr, FDrawCfg))
                snap->OutlineAdd(0, Millimetres(line), false);
        }
        if (A_LabelShow->isChecked()) {
            Canvas.Font()->Assign(QStringLiteral("tahoma"), TMapSize{12, muPixel}, TMapFontStyles(),
                                  TJustification{jhCenter, jvCenter}, Grey);
            // Numbers start at 1, like those in the selection text below, and are turned against
            // the view so they stay upright.
            Canvas.DrawString(o->GetOrigin(), -pr->Rotation(), 1, 0, QString::number(i + 1) + u'.');
        }
    }
    // Grid points are fed to the snapping service only from DrawGrid, so a hidden grid is not
    // snapped to even when its use is switched on.
    if (A_GridShow->isChecked())
        DrawGrid(Canvas);
    if (A_ScaleShow->isChecked())
        DrawScaleBar(Canvas);
    // After a change of the line section shown, objects of the other sections leave the selection
    // here, keeping the order of the rest. This has to precede the selection marks and the
    // selection text.
    if (LineObj())
        FSelect.erase(std::remove_if(FSelect.begin(), FSelect.end(), [this](int i) { return !ShownPlacement(i); }),
                      FSelect.end());
    // A second pass over the objects, so the marks are not covered by objects drawn later. Without
    // a mode dispatcher the selection is still marked.
    const IMapOMDPtr omd = Omd();
    if (!omd || !ShowsSelection(omd->ActiveMode()))
        for (int i : FSelect)
            if (const IGrfObjectPtr o = FObj->GetObjects(i))
                o->Draw(Canvas, FDrawCfg, dmSelect);
    if (omd && FGui)
        omd->WindowPaint(FGui->Windows().GetActiveWindow(), Canvas);

    QString selection;
    if (FSelect.size() == 1) {
        const IGrfObjectPtr o = FObj->GetObjects(FSelect.first());
        selection = QStringLiteral(" Vybrán objekt ") + (o ? GrfKindNames[o->GetKind()] : QString()) +
                    QStringLiteral(" č. ") + QString::number(FSelect.first() + 1);
    } else if (FSelect.size() > 1)
        selection = QStringLiteral(" Vybráno ") + Format(QStringLiteral("%.0n"), {double(FSelect.size())}) +
                    QStringLiteral(" objektů");
    // With nothing selected the text is empty and clears the panel.
    SetPanel(2, selection);
}

// ---- object search ------------------------------------------------------------------------

QList<int> TObjDefDlg::HitTestObjects(IMapCanvas& Canvas, const TMapRectF& Rect) const
{
    QList<int> found;
    if (!FObj)
        return found;
    // Runs backwards because the last drawn object is on top. Each object is drawn as a mask and
    // tested before the next one, so the answer belongs to that object alone.
    for (int i = FObj->GetObjectCount() - 1; i >= 0; --i) {
        const IGrfObjectPtr o = FObj->GetObjects(i);
        if (!o || !ShownPlacement(i))
            continue;
        o->Draw(Canvas, FDrawCfg, dmMask);
        if (Canvas.TestIdent(Rect) && !found.contains(i))
            found << i;
    }
    return found;
}

QList<int> TObjDefDlg::FindObjects(const IMapProjection& Projection, const TMapCoordF& P1,
                                   const TMapCoordF& P2) const
{
    // A picture without any pixels cannot be drawn on, so nothing is found.
    if (!FObj || Projection.ClientWidth() <= 0 || Projection.ClientHeight() <= 0)
        return {};
    QImage picture(Projection.ClientWidth(), Projection.ClientHeight(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
    // The off-screen canvas takes over the caller's view, so line widths and symbol sizes match
    // what the user sees.
    canvas->Projection()->SetProjection(Projection);
    const TPointF w1 = Projection.TransformR2WF(P1);
    const TPointF w2 = Projection.TransformR2WF(P2);
    TMapRectF rect;
    // More than 3 pixels on either axis makes a rectangle, whose corners are sorted because it may
    // be dragged in any direction.
    if (std::abs(w1.X - w2.X) > SearchThreshold || std::abs(w1.Y - w2.Y) > SearchThreshold)
        rect = {{std::min(P1.Y, P2.Y), std::min(P1.X, P2.X)}, {std::max(P1.Y, P2.Y), std::max(P1.X, P2.X)}};
    else {
        const IMapOMDPtr omd = Omd();
        // A click searches a square around P1 and ignores P2. If the sensitivity is 4 pixels and a
        // pixel is 0.01 m, it reaches 0.04 m to each side.
        const double r = SensitivityGridPixels(omd ? omd->Sensitivity() : isNormal) * Projection.OnePixelSize();
        rect = {{P1.Y - r, P1.X - r}, {P1.Y + r, P1.X + r}};
    }
    return HitTestObjects(*canvas, rect);
}

QList<int> TObjDefDlg::FindObjects(const TMapCoordF& P1, const TMapCoordF& P2) const
{
    const IMapProjectionPtr pr = FGui ? Window().GetProjection() : nullptr;
    return pr ? FindObjects(*pr, P1, P2) : QList<int>();
}

// ---- pointer input ----------------------------------------------------------------------

TMapCoordF TObjDefDlg::ToMap(const QPointF& Pos) const
{
    // Needs a window with a projection; neither is tested here.
    return Window().GetProjection()->TransformWF2R(TPointF{float(Pos.x()), float(Pos.y())});
}

void TObjDefDlg::PaintMouseDown(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift, bool Double)
{
    const TMapCoordF p = ToMap(Pos);
    // The middle button, or the left one with Ctrl, begins a pan instead of a click.
    if (Button == Qt::MiddleButton || (Button == Qt::LeftButton && Shift.Keys.testFlag(Qt::ControlModifier))) {
        FWheelDown = p;
        FWheel = true;
        FWheelTime = CurrentMSecs();
    }
    // A pending gesture changes the projection only when OnWheelTimer applies it. Until then
    // clicks are dropped, since their positions would still be computed in the old view.
    if (FWheel)
        return;
    FClickCoord = p;
    FClickDown = true;
    if (const IMapOMDPtr omd = Omd()) {
        // Qt sends press, release, double click, release, so a mode receives down, up, click,
        // double click, up, click.
        if (Double)
            omd->PointingDeviceDblClick(FGui->Windows().GetActiveWindow(), p, Button, Shift);
        else
            omd->PointingDeviceDown(FGui->Windows().GetActiveWindow(), p, Button, Shift);
    }
}

void TObjDefDlg::PaintMouseMove(const QPointF& Pos, const TShiftState& Shift)
{
    const TMapCoordF p = ToMap(Pos);
    const bool drag = Shift.Buttons.testFlag(Qt::MiddleButton) ||
                      (Shift.Buttons.testFlag(Qt::LeftButton) && Shift.Keys.testFlag(Qt::ControlModifier));
    // Only a drag that began with a press in the panel pans.
    if (drag && FWheel && (FWheelDown.Y != 0 || FWheelDown.X != 0)) {
        FWheelTime = CurrentMSecs();
        // Each step adds only the distance since the previous one: a press at Y 100 moved to 103
        // and then 105 gives 3 and then 5. The time is renewed too, so the view is not applied in
        // the middle of a steady drag.
        FWheelMove = TMapCoordF{FWheelMove.Y + p.Y - FWheelDown.Y, FWheelMove.X + p.X - FWheelDown.X};
        FWheelDown = p;
        Window().StretchRefresh(std::pow(WheelFactor, FWheelCount), 0, FWheelMove);
    }
    if (FWheel)
        return;
    PaintPnl->setStatusTip(Format(QStringLiteral("Souřadnice: [%0:.3f m, %1:.3f m]"),
                                  {p.Y - DefOrigin.Y, p.X - DefOrigin.X}));
    DisplayHint(PaintPnl->statusTip());
    if (const IMapOMDPtr omd = Omd())
        omd->PointingDeviceMove(FGui->Windows().GetActiveWindow(), p, Shift);
}

void TObjDefDlg::PaintMouseUp(const QPointF& Pos, Qt::MouseButton Button, const TShiftState& Shift)
{
    // Cleared before the early return, because a zero position is what tells PaintMouseMove that
    // no pan is being dragged. The gesture itself stays pending for the timer.
    FWheelDown = TMapCoordF();
    if (FWheel || !FClickDown)
        return;
    FClickDown = false;
    if (const IMapOMDPtr omd = Omd()) {
        const IMapWindowPtr win = FGui->Windows().GetActiveWindow();
        // The release is reported where it happened, but the click where the button went down, so
        // a small slip of the hand does not shift the point entered.
        omd->PointingDeviceUp(win, ToMap(Pos), Button, Shift);
        omd->PointingDeviceClick(win, FClickCoord, Button, Shift);
    }
}

void TObjDefDlg::MouseWheel(const QPointF& Pos, bool Towards)
{
    // Zooming with a button held would change the view under a running click or drag.
    if (FClickDown)
        return;
    const IMapProjectionPtr pr = Window().GetProjection();
    if (!pr->Assigned())
        return;
    FWheel = true;
    FWheelTime = CurrentMSecs();
    FWheelCount += Towards ? 1 : -1;
    // The move is accumulated over the whole gesture, and the refresh gets the total factor and
    // move, since the projection still holds the view from before the first notch.
    FWheelMove = WheelStepMove(pr->Center(), FWheelMove, ToMap(Pos), Towards, WheelFactor);
    Window().StretchRefresh(std::pow(WheelFactor, FWheelCount), 0, FWheelMove);
}

void TObjDefDlg::OnWheelTimer()
{
    if (!FWheel || CurrentMSecs() - FWheelTime <= GestureDelay)
        return;
    FWheel = false;
    const IMapProjectionPtr pr = Window().GetProjection();
    // A press without a drag leaves no move and no notches, so it causes no redraw and no step in
    // the view memory.
    if (std::abs(FWheelMove.Y) >= 0.0001 || std::abs(FWheelMove.X) >= 0.0001 || FWheelCount != 0) {
        const double f = std::pow(WheelFactor, FWheelCount);
        const IPaintMgrPtr paint = Map ? Map->GetPaint() : nullptr;
        const double dpi = paint ? paint->GetMonitorResolution() : pr->ClientDpi();
        // Centre and scale are both derived from the old view. Two notches towards the user give f
        // = 1.44, so a scale of 1000 becomes about 694.
        pr->SetProjection(dpi, WheelViewCenter(pr->Center(), FWheelMove, f), pr->Scale() / f, pr->Rotation());
        Window().RedrawMap();
        Window().Memory(QStringLiteral("ovládání kolečkem"), WheelIcon, wzIgnore);
    }
    // Reset even when nothing was applied, so the next gesture starts from zero.
    FWheelMove = TMapCoordF();
    FWheelCount = 0;
}

// ---- status texts -----------------------------------------------------------------------

void TObjDefDlg::ShowMessage(const QString& Text)
{
    FMsgText = Text;
    // Starting a running QTimer restarts it, so a new message gets its full time.
    MsgTimer->start();
    DisplayHint();
}

void TObjDefDlg::MsgTimerTimer()
{
    // Must be cleared before DisplayHint, which would otherwise show the message again.
    FMsgText.clear();
    MsgTimer->stop();
    DisplayHint();
}

void TObjDefDlg::DisplayHint(const QString& Hint)
{
    const IMapOMDPtr omd = Omd();
    QString text = LongHint(Hint.isEmpty() && omd ? omd->Hint() : Hint);
    // A message outranks any hint while it lasts, so pointer moves do not wipe it out.
    if (!FMsgText.isEmpty())
        text = FMsgText;
    static const QString viewTo = QStringLiteral("%VIEWTO:");
    static const QString logText = QStringLiteral("%LOGTEXT:");
    // A negative step is an undo of the view and others a redo: "%VIEWTO:-2" shows "2. Zpět "
    // followed by the view's caption.
    if (text.startsWith(viewTo)) {
        const int n = text.mid(viewTo.size()).trimmed().toInt();
        text = FGui ? QString::number(std::abs(n)) + QStringLiteral(". ") +
                          (n < 0 ? QStringLiteral("Zpět ") : QStringLiteral("Znovu ")) + Window().ViewCaption(n)
                    : QString();
    } else if (text.startsWith(logText)) {
        text = text.mid(logText.size());
        // "%LOGTEXT:a\b\c" shows "c"; a text without a backslash stays whole.
        const qsizetype slash = text.lastIndexOf(u'\\');
        if (slash >= 0)
            text = text.mid(slash + 1);
    }
    SetPanel(0, u' ' + text, 300);
}

// ---- the panel's input --------------------------------------------------------------------

void TMyPanel::mousePressEvent(QMouseEvent* Event)
{
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->PaintMouseDown(Event->position(), Event->button(),
                                        TShiftState{Event->modifiers(), Event->buttons()}, false);
}

void TMyPanel::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->PaintMouseDown(Event->position(), Event->button(),
                                        TShiftState{Event->modifiers(), Event->buttons()}, true);
}

void TMyPanel::mouseMoveEvent(QMouseEvent* Event)
{
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->PaintMouseMove(Event->position(), TShiftState{Event->modifiers(), Event->buttons()});
}

void TMyPanel::mouseReleaseEvent(QMouseEvent* Event)
{
    // On a release Qt's buttons() no longer contains the released button, so it is passed
    // separately.
    if (ActiveObjDefDlg)
        ActiveObjDefDlg->PaintMouseUp(Event->position(), Event->button(),
                                      TShiftState{Event->modifiers(), Event->buttons()});
}

void TMyPanel::wheelEvent(QWheelEvent* Event)
{
    // Always taken; a turn away from the user is a positive delta.
    Event->accept();
    if (!ActiveObjDefDlg)
        return;
    // Qt reports 120 for one notch. Three events of 50 sum to 150, which gives one step and keeps
    // 30 for the next event; a single 360 gives three steps.
    FWheelDelta += Event->angleDelta().y();
    while (FWheelDelta >= 120) {
        FWheelDelta -= 120;
        ActiveObjDefDlg->MouseWheel(Event->position(), false);
    }
    while (FWheelDelta <= -120) {
        FWheelDelta += 120;
        ActiveObjDefDlg->MouseWheel(Event->position(), true);
    }
}
