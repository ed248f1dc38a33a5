/*
 * Implements report branches: widgets that hold components, size themselves in millimetres, and
 * load, save, paint and print their contents. Branch settings are kept in fields and pushed to
 * existing components, and ComponentAdd gives the same settings to new ones and connects their
 * callbacks to the branch's. Mouse events and Snatch both feed PointerDown, PointerMove and
 * PointerUp, which share the press point, the current action and the rubber band, so a move or
 * release has meaning only after a press. Depending on that press, a gesture resizes the branch,
 * creates a component or selects components.
 */
#include "kernel/print/ReportBranches.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/AnsiText.h"
#include "kernel/print/CustomReport.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <cmath>

namespace {

const QColor cFrameColor(0x86, 0xA5, 0xB0);
// Grid lines alternate: odd ones are dotted in the first shade, even ones solid in the second.
const QColor cGridOdd(0xE8, 0xEE, 0xF0);
const QColor cGridEven(0xE0, 0xE8, 0xEB);
// A drag of this many pixels or less in either direction is a click.
constexpr int cClickSlack = 3;
// How far pasted components land from the copied ones.
constexpr int cPasteShift = 5;
// Height in pixels of the strip at the bottom edge that resizes the branch; used for hit testing
// and painting alike.
constexpr int cSplitterHeight = 4;


// The rectangle between two points, the second one's pixel outside it.
QRect spanRect(QPoint A, QPoint B)
{
    // Works for a drag in any direction: (10, 20) and (4, 25) give left 4, top 20, width 6, height
    // 5. Equal points give an empty rectangle.
    return QRect(QPoint(std::min(A.x(), B.x()), std::min(A.y(), B.y())),
                 QSize(std::abs(B.x() - A.x()), std::abs(B.y() - A.y())));
}

// Tenths of a millimetre, for comparing printer offsets with margins.
long tenths(double Mm)
{
    // Rounding hides tiny differences: 4.96 mm and 5.04 mm both give 50 and count as equal.
    return std::lround(Mm * 10);
}

} // namespace

TrCustomBranch::TrCustomBranch(TcrCustomReport* Report) : QWidget(nullptr), FReport(Report)
{
    // Qt then sends move events without a pressed button, which PointerMove needs to change the
    // cursor over the splitter.
    setMouseTracking(true);
}

// takeLast unlinks a component before it is deleted, so Forget, called from its destroyed signal,
// finds nothing left to remove.
TrCustomBranch::~TrCustomBranch()
{
    // The components go first, while the list that their destruction
    // updates still exists.
    while (!FComponents.isEmpty())
        delete FComponents.takeLast();
}

void TrCustomBranch::SetSizeMm(TMilimeters Width, TMilimeters Height)
{
    // The millimetres are kept as the reference and the pixels are derived from them, so a change
    // of resolution can recompute the size without adding up rounding errors.
    FMmData.Width = Width;
    FMmData.Height = Height;
    resize(MmToPixels(FDpi.X, Width), MmToPixels(FDpi.Y, Height));
}

void TrCustomBranch::SetrMargins(const TrMargins& Value)
{
    // Kept in millimetres for SetDpi and paintEvent; the widget itself gets pixels.
    FMargins = Value;
    setContentsMargins(MmToPixels(FDpi.X, Value.Left), MmToPixels(FDpi.Y, Value.Top), MmToPixels(FDpi.X, Value.Right),
                       MmToPixels(FDpi.Y, Value.Bottom));
}

void TrCustomBranch::SetResizeable(bool Value)
{
    FResizeable = Value;
    update();
}

QRect TrCustomBranch::SplitterRect() const
{
    return {0, height() - cSplitterHeight, width(), cSplitterHeight};
}

void TrCustomBranch::SetBackgroundColor(uint32_t Value)
{
    // Remembered for components added later as well as passed to those already here. The setters
    // below follow the same pattern.
    FBackgroundColor = Value;
    for (TrCustomComponent* c : FComponents)
        c->SetBackgroundColor(Value);
    update();
}

void TrCustomBranch::SetDpi(const TrDpi& Value)
{
    const TrDpi old = FDpi;
    // Set before the margins are recomputed, because SetrMargins converts with FDpi.
    FDpi = Value;
    // The first resolution given to a branch that had none does not resize it. Later changes do:
    // 50 mm is about 189 pixels at 96 dpi and about 591 at 300 dpi.
    if ((old.X != 0 || old.Y != 0) && (old.X != Value.X || old.Y != Value.Y)) {
        resize(MmToPixels(Value.X, FMmData.Width), MmToPixels(Value.Y, FMmData.Height));
        SetrMargins(FMargins);
    }
    for (TrCustomComponent* c : FComponents)
        c->SetDpi(Value);
}

void TrCustomBranch::SetConflictColor(uint32_t Value)
{
    FConflictColor = Value;
    for (TrCustomComponent* c : FComponents)
        c->SetConflictColor(Value);
}

void TrCustomBranch::SetMonochrome(bool Value)
{
    FMonochrome = Value;
    for (TrCustomComponent* c : FComponents)
        c->SetMonochrome(Value);
}

void TrCustomBranch::SetResolveConflict(bool Value)
{
    FResolveConflict = Value;
    for (TrCustomComponent* c : FComponents)
        c->SetResolveConflict(Value);
}

void TrCustomBranch::SetGridUse(bool Value)
{
    FGridUse = Value;
    for (TrCustomComponent* c : FComponents)
        c->SetGridUse(Value);
    update();
}

void TrCustomBranch::SetGridSize(uint16_t Value)
{
    // In pixels: paintEvent converts it to millimetres for the lines, and PointerUp snaps new
    // components to its multiples.
    FGridSize = Value;
    for (TrCustomComponent* c : FComponents)
        c->SetGridSize(Value);
    update();
}

TrCustomComponent* TrCustomBranch::ComponentAdd(int Type)
{
    // Creates, configures and registers a component. An unknown type gives null, which callers
    // must expect. The settings are passed on before the callbacks are assigned, so applying them
    // reports nothing to the branch's listeners.
    TrCustomComponent* c = CreateReportComponent(this, Type);
    if (!c)
        return nullptr;
    c->setParent(this);
    c->SetBackgroundColor(FBackgroundColor);
    // A branch that has no resolution yet leaves the component at its own.
    if (FDpi.X != 0 || FDpi.Y != 0)
        c->SetDpi(FDpi);
    c->SetConflictColor(FConflictColor);
    c->SetGridUse(FGridUse);
    c->SetGridSize(FGridSize);
    c->SetMonochrome(FMonochrome);
    c->SetResolveConflict(FResolveConflict);

    // The branch's own handler is tested at each call, so it may be assigned or replaced after the
    // component exists.
    c->OnSelectChange = [this](QWidget* Sender, TSelectMode Mode) {
        if (OnBranchComponentSelectChange)
            OnBranchComponentSelectChange(this, static_cast<TrCustomComponent*>(Sender), Mode);
    };
    // A list of the base class, so that the shared group moves take it.
    auto group = [this] { return QList<TDesigningComponent*>(FComponents.cbegin(), FComponents.cend()); };
    // The list is built anew for each event, so components added or removed since are taken into
    // account. Listeners of the branch hear of a move when it is finished, not at each step.
    c->OnMoving = [group](QWidget* Sender, int dx, int dy, bool&) { FollowGroupMoving(group(), Sender, dx, dy); };
    c->OnMoved = [this, group](QWidget* Sender) {
        FollowGroupMoved(group(), Sender);
        if (OnBranchComponentMove)
            OnBranchComponentMove(this, static_cast<TrCustomComponent*>(Sender));
    };
    c->OnResizing = [group](QWidget* Sender, int dx, int dy, TResizingDirection Direction, bool&) {
        FollowGroupResizing(group(), Sender, dx, dy, Direction);
    };
    c->OnResize = [this, group](QWidget* Sender) {
        FollowGroupResized(group(), Sender);
        if (OnBranchComponentResize)
            OnBranchComponentResize(this, static_cast<TrCustomComponent*>(Sender));
    };
    c->OnSnatchAction = [this](QWidget* Sender, TSnatchAction Kind, Qt::MouseButton, Qt::KeyboardModifiers Shift,
                               int X, int Y) {
        auto* component = static_cast<TrCustomComponent*>(Sender);
        // The point is mapped out of the handler's own coordinates before it joins the branch's
        // pointer handling.
        return Snatch(component, Kind, component->Handler()->mapToParent(QPoint(X, Y)), Shift);
    };
    auto data = [this](TrCustomComponent* Component, QVariant& Data) {
        if (OnComponentGetData)
            OnComponentGetData(this, Component, Data);
    };
    // The casts rely on ComponentType matching the class that was created. One callback serves the
    // different kinds because their signatures are the same.
    switch (c->ComponentType()) {
    case rctDbCaption: static_cast<TrDbCaption*>(c)->OnGetFieldCaption = data; break;
    case rctDbData: static_cast<TrDbData*>(c)->OnGetDbData = data; break;
    case rctCanvas:
        static_cast<TrCanvas*>(c)->OnGetCanvasCaption = data;
        static_cast<TrCanvas*>(c)->OnDraw = [this](TrCustomComponent* Component) {
            if (OnBranchComponentDraw)
                OnBranchComponentDraw(this, Component);
        };
        break;
    case rctSysData: static_cast<TrSysData*>(c)->OnGetSysData = data; break;
    default: break;
    }
    FComponents.append(c);
    // Covers a component deleted from elsewhere. By the time Qt emits this signal the derived
    // parts are already gone, so Forget may compare the pointer but must not use the object.
    QObject::connect(c, &QObject::destroyed, this, [this, c] { Forget(c); });
    // Qt hides a widget when its parent is set, so it has to be shown explicitly.
    c->show();
    return c;
}

void TrCustomBranch::Forget(TrCustomComponent* Component)
{
    // Does nothing when the component has already been taken out of the list, as the destructor
    // and ComponentsRemove do.
    FComponents.removeOne(Component);
}

void TrCustomBranch::ComponentsRemove(TrCustomComponent*& Active, TComponentFilter Filter)
{
    // Decided before anything is deleted, since afterwards the list could no longer tell whether
    // Active was one of its own.
    const bool ours = Active && FComponents.contains(Active);
    // Backwards, so that removing an item does not shift the ones still to be visited.
    for (qsizetype i = FComponents.size() - 1; i >= 0; --i) {
        TrCustomComponent* c = FComponents.at(i);
        const bool pass = Filter == cfAll || (Filter == cfSelect && c->Selected()) ||
                          (Filter == cfUnselect && !c->Selected());
        if (pass) {
            FComponents.removeAt(i);
            delete c;
        }
    }
    if (ours) {
        // Active must not point to a deleted component. It becomes the first selected one that
        // remains, or null if there is none; an Active from another branch is left alone.
        Active = nullptr;
        for (TrCustomComponent* c : FComponents)
            if (c->Selected()) {
                Active = c;
                break;
            }
    }
}

bool TrCustomBranch::ComponentExists(const QString& Name) const
{
    // An empty name never counts as taken, even if a component has no name.
    if (Name.isEmpty())
        return false;
    for (TrCustomComponent* c : FComponents)
        if (AnsiSameText(c->ComponentName(), Name))
            return true;
    return false;
}

void TrCustomBranch::ComponentsSelectAll()
{
    for (TrCustomComponent* c : FComponents) {
        // In smAdd mode a component joins the selection; the mode lasts for this pass of the loop.
        TSelectModeScope mode(c, smAdd);
        c->SetSelected(true);
    }
}

void TrCustomBranch::ComponentsDeselect(TrCustomComponent* Active, bool WithoutActive)
{
    // With WithoutActive set, Active keeps whatever state it has; otherwise it is deselected like
    // the rest.
    for (TrCustomComponent* c : FComponents)
        if (!WithoutActive || c != Active)
            c->SetSelected(false);
}

void TrCustomBranch::ComponentsCopyToClipboard(const IXmlNodePtr& Element)
{
    // The element is written even when nothing is selected, and a paste then finds it empty and
    // adds nothing.
    IXmlNodePtr components = Element->Write(QStringLiteral("components"), QVariant());
    for (TrCustomComponent* c : FComponents)
        if (c->Selected()) {
            IXmlNodePtr node = components->Write(QStringLiteral("component"), QVariant());
            node->WriteAttribute(QStringLiteral("type"), int(c->ComponentType()));
            c->SaveToXML(node);
        }
}

void TrCustomBranch::ComponentsPasteFromClipboard(const IXmlNodePtr& Element, int Version)
{
    IXmlNodePtr components = Element ? Element->Find(QStringLiteral("components")) : nullptr;
    if (!components)
        return;
    for (int i = 0; i < components->ChildCount(); ++i) {
        IXmlNodePtr node = components->GetChildNodes(i);
        // The type decides which class is created, so it is read before the component can load the
        // rest. A type that cannot be created is skipped and the remaining ones still load.
        TrCustomComponent* c = ComponentAdd(node->ReadAttribute(QStringLiteral("type"), 0).toInt());
        if (!c)
            continue;
        {
            TSelectModeScope mode(c, smAdd);
            c->LoadFromXML(node, Version);
        }
        // Done after loading, because it shifts the position that came from the XML.
        c->SetBounds(c->x() + cPasteShift, c->y() + cPasteShift, 0, 0);
    }
}

void TrCustomBranch::SaveToXML(const IXmlNodePtr& Element)
{
    auto desc = [](TMilimeters Mm) -> QString { return FloatToStrGrouped(2, false, Mm) + QStringLiteral(" mm"); };
    IXmlNodePtr size = Element->Write(QStringLiteral("size"), QVariant(), QStringLiteral("velikost"));
    // The stored value comes from the widget's pixel size and the description from the millimetre
    // field. The two can differ slightly: at 96 dpi one pixel is about 0.26 mm.
    size->WriteStr(QStringLiteral("width"), FloatToStrDot(8, PixelsToMm(width(), FDpi.X)), QStringLiteral("šířka"),
                   desc(FMmData.Width));
    size->WriteStr(QStringLiteral("height"), FloatToStrDot(8, PixelsToMm(height(), FDpi.Y)), QStringLiteral("výška"),
                   desc(FMmData.Height));
    IXmlNodePtr components = Element->Write(QStringLiteral("components"), QVariant(), QStringLiteral("komponenty"));
    for (qsizetype i = 0; i < FComponents.size(); ++i) {
        IXmlNodePtr node = components->Write(QStringLiteral("component"), QVariant(),
                                             QStringLiteral("komponenta ") + QString::number(i));
        // LoadFromXML needs the type to create the right class; the number in the description
        // above is not read back.
        node->WriteAttribute(QStringLiteral("type"), int(FComponents.at(i)->ComponentType()));
        FComponents.at(i)->SaveToXML(node);
    }
}

void TrCustomBranch::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    if (!Element)
        return;
    // Without a size element the branch keeps its present size; a missing or unreadable number
    // becomes 0.
    if (IXmlNodePtr size = Element->Find(QStringLiteral("size"))) {
        const TMilimeters w = TMilimeters(StrToFloatDefDot(size->ReadStr(QStringLiteral("width"), 0, QStringLiteral("0")), 0));
        const TMilimeters h = TMilimeters(StrToFloatDefDot(size->ReadStr(QStringLiteral("height"), 0, QStringLiteral("0")), 0));
        SetSizeMm(w, h);
    }
    IXmlNodePtr components = Element->Find(QStringLiteral("components"));
    if (!components)
        return;
    // Loaded components are added to those already in the branch, as nothing is cleared first.
    // Entries whose type cannot be created are skipped.
    for (int i = 0; i < components->ChildCount(); ++i) {
        IXmlNodePtr node = components->GetChildNodes(i);
        TrCustomComponent* c = ComponentAdd(node->ReadAttribute(QStringLiteral("type"), 0).toInt());
        if (!c)
            continue;
        TSelectModeScope mode(c, smAdd);
        c->LoadFromXML(node, Version);
    }
}

void TrCustomBranch::PrintTo(QPainter* Painter, TrPrintMode Mode)
{
    if (!Painter)
        return;
    // Components print in list order, so a later one covers an earlier one where they overlap.
    for (TrCustomComponent* c : FComponents) {
        Painter->save();
        // Undoes the translation and clipping at the end of each pass, so the next component
        // starts from the branch's origin.
        const auto restore = qScopeGuard([Painter] { Painter->restore(); });
        // An auto-sized data component fits its data before it is placed.
        if (c->ComponentType() == rctDbData)
            static_cast<TrDbData*>(c)->UpdateData();
        else if (c->ComponentType() == rctSysData)
            static_cast<TrSysData*>(c)->UpdateData();
        Painter->translate(c->x(), c->y());
        // The rectangle starts at 0, 0 because the painter has already been moved to the
        // component. Intersecting keeps a clip set by the caller in force.
        Painter->setClipRect(QRect(0, 0, c->width(), c->height()), Qt::IntersectClip);
        c->PrintTo(Painter, Mode);
    }
}

void TrCustomBranch::UpdateAnchors(double dy, double dx)
{
    // The millimetre size itself is not changed, so the differences count from it and do not add
    // up: with 20 mm, a dy of 5 gives 25, and a later dy of 0 gives 20 again.
    resize(MmToPixels(FDpi.X, FMmData.Width + dx), MmToPixels(FDpi.Y, FMmData.Height + dy));
    for (TrCustomComponent* c : FComponents)
        c->UpdateAnchors(dy, dx);
}

void TrCustomBranch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    // The frame over the background.
    p.setPen(QPen(cFrameColor, 1, Qt::DotLine));
    p.setBrush(QColor::fromRgba(FBackgroundColor));
    // The outline needs one pixel beyond the given size, so w - 1 and h - 1 keep it inside the
    // widget.
    p.drawRect(0, 0, w - 1, h - 1);
    // The millimetre grid.
    if (FGridUse) {
        // The grid size in pixels is rounded to whole millimetres: 8 pixels at 96 dpi is 2.12 mm
        // and gives a step of 2. One pixel gives 0, and then no grid is drawn, which also avoids
        // the division by zero below.
        const int step = RoundEven(PixelsToMm(FGridSize, FDpi.X));
        if (step > 0) {
            const int nx = RoundEven(PixelsToMm(w - 2, FDpi.X)) / step;
            for (int k = 1; k <= nx; ++k) {
                p.setPen(k % 2 ? QPen(cGridOdd, 1, Qt::DotLine) : QPen(cGridEven, 1, Qt::SolidLine));
                // Each line is computed from its own number, so rounding does not build up across
                // the branch.
                const int x = MmToPixels(FDpi.X, double(k) * step);
                p.drawLine(x, 1, x, h - 1);
            }
            const int ny = RoundEven(PixelsToMm(h - 2, FDpi.Y)) / step;
            for (int k = 1; k <= ny; ++k) {
                p.setPen(k % 2 ? QPen(cGridOdd, 1, Qt::DotLine) : QPen(cGridEven, 1, Qt::SolidLine));
                const int y = MmToPixels(FDpi.Y, double(k) * step);
                p.drawLine(1, y, w - 1, y);
            }
        }
    }
    // Where the printer cannot print, inside the template's margins.
    if (FReport) {
        const TrMargins offset = FReport->PrinterProperties().Offset;
        const double offsets[4] = {offset.Left, offset.Top, offset.Right, offset.Bottom};
        const double margins[4] = {FMargins.Left, FMargins.Top, FMargins.Right, FMargins.Bottom};
        // A side is marked when the printer's offset exceeds the margin: with an offset of 5 mm
        // and a margin of 3 mm the line runs 2 mm inside the edge. A side not shown has a distance
        // of 0, so the neighbouring lines run on to that edge.
        bool shown[4];
        int d[4];
        for (int i = 0; i < 4; ++i) {
            shown[i] = tenths(offsets[i]) > tenths(margins[i]);
            d[i] = shown[i] ? MmToPixels(FDpi.X, offsets[i] - margins[i]) : 0;
        }
        p.setPen(QPen(Qt::red, 1, Qt::DashLine));
        if (shown[0])
            p.drawLine(d[0], h - d[3], d[0], d[1]);
        if (shown[1])
            p.drawLine(d[0], d[1], w - d[2], d[1]);
        if (shown[2])
            p.drawLine(w - d[2], d[1], w - d[2], h - d[3]);
        if (shown[3])
            p.drawLine(w - d[2], h - d[3], d[0], h - d[3]);
    }
    if (FResizeable) {
        p.setPen(QPen(cFrameColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(SplitterRect().adjusted(0, 0, -1, -1));
    }
    p.setPen(cFrameColor);
    p.drawText(QRect(3, h - 20, std::max(w - 3, 0), 20), Qt::AlignLeft | Qt::AlignTop, DesignCaption());
    // The rubber band, drawn again on every move (the repaint erases the old one).
    if (!FBand.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(FBand.adjusted(0, 0, -1, -1));
    }
}

void TrCustomBranch::PointerDown(QPoint Point)
{
    FPress = Point;
    // The splitter strip comes first, so a press there neither creates a component nor starts a
    // selection.
    if (FResizeable && SplitterRect().contains(Point)) {
        FAction = rbaBranchSplit;
        return;
    }
    FTask = QRect(Point, QSize(0, 0));
    // The handler sets the type of component to create through the reference. If it stays rctNone,
    // the drag selects instead.
    FTaskType = rctNone;
    if (OnBranchBeforeComponentCreate)
        OnBranchBeforeComponentCreate(this, FTaskType);
    FAction = rbaComponentTask;
}

void TrCustomBranch::PointerMove(QPoint Point)
{
    if (FAction == rbaComponentTask) {
        // Measured from the press point each time; the branch repaints only when the band has
        // really changed.
        const QRect band = spanRect(FPress, Point);
        if (band != FBand) {
            FBand = band;
            update();
        }
    } else if (FAction == rbaBranchSplit) {
        update();
    } else {
        // The cursor follows the splitter only while no gesture is in progress.
        setCursor(FResizeable && SplitterRect().contains(Point) ? Qt::SizeVerCursor : Qt::ArrowCursor);
    }
}

void TrCustomBranch::PointerUp(QPoint Point, Qt::KeyboardModifiers Shift)
{
    // The action is cleared at once, so each return below leaves the branch idle.
    const TrBranchAction action = FAction;
    FAction = rbaNone;
    if (action == rbaBranchSplit) {
        // The height changes by the distance dragged and stops at 0: pressed at 98 and released at
        // 118, a height of 100 becomes 120.
        const int h = std::max(0, height() + Point.y() - FPress.y());
        resize(width(), h);
        // The millimetres must follow, or the next change of resolution would bring back the old
        // height.
        FMmData.Height = PixelsToMm(h, FDpi.Y);
        update();
        return;
    }
    if (action != rbaComponentTask)
        return;
    QRect rect;
    // Both directions must exceed the slack, so a drag of 50 by 2 pixels still counts as a click
    // and gives an empty rectangle at the press point.
    if (std::abs(Point.x() - FPress.x()) > cClickSlack && std::abs(Point.y() - FPress.y()) > cClickSlack)
        rect = spanRect(FPress, Point);
    else
        rect = QRect(FPress, QSize(0, 0));
    FBand = QRect();
    update();
    if (FTaskType != rctNone) {
        // Snaps the corner down to the grid and keeps the size: with a grid of 5, a left edge of
        // 23 moves to 20.
        if (FGridUse && FGridSize > 0)
            rect.moveTo(rect.left() - rect.left() % FGridSize, rect.top() - rect.top() % FGridSize);
        TrCustomComponent* c = ComponentAdd(FTaskType);
        if (!c)
            return;
        // The component has its bounds before the handler hears of it, and it is selected last,
        // after the handler has run.
        c->SetBounds(rect.left(), rect.top(), rect.width(), rect.height());
        if (OnBranchAfterComponentCreate)
            OnBranchAfterComponentCreate(this, c);
        c->SetSelected(true);
        return;
    }
    // A rectangle of no size (a click) meets nothing.
    const QRect& select = rect;
    // Without Shift the old selection is dropped first, except for an active component inside the
    // rectangle, which stays selected throughout. With Shift the new ones are simply added.
    if (!(Shift & Qt::ShiftModifier)) {
        TrCustomComponent* active = GetActiveComponent ? GetActiveComponent() : nullptr;
        for (TrCustomComponent* c : FComponents)
            if (!(c == active && c->geometry().intersects(select)))
                c->SetSelected(false);
    }
    for (TrCustomComponent* c : FComponents)
        if (c->geometry().intersects(select)) {
            TSelectModeScope mode(c, smAdd);
            c->SetSelected(true);
        }
}

bool TrCustomBranch::Snatch(TrCustomComponent*, TSnatchAction Kind, QPoint here, Qt::KeyboardModifiers Shift)
{
    // Offers the branch a mouse action that began on a component. True means the branch has taken
    // it; without a creation handler it is left to the component.
    if (!OnBranchBeforeComponentCreate)
        return false;
    switch (Kind) {
    case saMouseDown:
        PointerDown(here);
        // Taken only when a component is to be created on top of this one. Otherwise the action
        // started by PointerDown is cancelled, so that later moves are not treated as part of it.
        if (FAction == rbaComponentTask && FTaskType != rctNone)
            return true;
        FAction = rbaNone;
        return false;
    case saMouseMove: PointerMove(here); return true;
    case saMouseUp: PointerUp(here, Shift); return true;
    }
    return false;
}

void TrCustomBranch::mousePressEvent(QMouseEvent* Event)
{
    // Other buttons start no gesture, and their release does not end one.
    if (Event->button() == Qt::LeftButton)
        PointerDown(Event->position().toPoint());
}

void TrCustomBranch::mouseMoveEvent(QMouseEvent* Event)
{
    PointerMove(Event->position().toPoint());
}

void TrCustomBranch::mouseReleaseEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton)
        PointerUp(Event->position().toPoint(), Event->modifiers());
}

void TrGroupHeaderBranch::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    // The base class loads the size and the components; the group's own values follow.
    TrCustomBranch::LoadFromXML(Element, Version);
    if (!Element)
        return;
    Condition = Element->ReadStr(QStringLiteral("condition"), 0, QString());
    // Anything but "True", in whatever case, counts as false, and so does a missing value.
    StartNewPage = Element->ReadStr(QStringLiteral("start_new_page"), 0, QString()).compare(
                       QStringLiteral("True"), Qt::CaseInsensitive) == 0;
    ReprintOnNewPage = Element->ReadStr(QStringLiteral("reprint_on_new_page"), 0, QString())
                           .compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void TrGroupHeaderBranch::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomBranch::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("condition"), Condition);
    // Written as the words that LoadFromXML compares with.
    Element->WriteStr(QStringLiteral("start_new_page"), StartNewPage ? QStringLiteral("True") : QStringLiteral("False"));
    Element->WriteStr(QStringLiteral("reprint_on_new_page"),
                      ReprintOnNewPage ? QStringLiteral("True") : QStringLiteral("False"));
}

TrCustomBranch* CreateReportBranch(TcrCustomReport* Report, int Type)
{
    // The base constructor gives a branch no parent widget, so the caller has to place or delete
    // it. rbtNone and unknown types give null.
    switch (Type) {
    case rbtPageHeader: return new TrPageHeaderBranch(Report);
    case rbtDetail: return new TrDetailBranch(Report);
    case rbtPageFooter: return new TrPageFooterBranch(Report);
    case rbtTitle: return new TrTitleBranch(Report);
    case rbtSummary: return new TrSummaryBranch(Report);
    case rbtGroupHeader: return new TrGroupHeaderBranch(Report);
    case rbtGroupFooter: return new TrGroupFooterBranch(Report);
    default: return nullptr;
    }
}

QString BranchTypeName(int Type)
{
    // rbtNone has a name although no branch can be created for it; an unknown type gives an empty
    // string.
    switch (Type) {
    case rbtNone: return QStringLiteral("None");
    case rbtPageHeader: return QStringLiteral("Hlavička stránky");
    case rbtDetail: return QStringLiteral("Detail");
    case rbtPageFooter: return QStringLiteral("Pata stránky");
    case rbtTitle: return QStringLiteral("Titulek");
    case rbtSummary: return QStringLiteral("Sumář");
    case rbtGroupHeader: return QStringLiteral("Hlavička skupiny");
    case rbtGroupFooter: return QStringLiteral("Pata skupiny");
    default: return QString();
    }
}
