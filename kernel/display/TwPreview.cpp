/*
 * Draws a small overview of the map into an image and steers the map windows from it. Rebuild
 * renders the preview layers into FBmp and, alongside, fills FIdent, whose pixels hold numbers
 * that lead into FQuickTable. MouseMove uses them to find the object under the pointer, and
 * MouseUp zooms to it; with no active layer the same events set the view by a click or a dragged
 * rectangle. PaintPaint copies the finished image and adds the changing parts on top. FBmp,
 * FIdent, FPr and FQuickTable describe one rendering and have to be replaced together.
 */
#include "kernel/display/TwPreview.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/Format.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapCanvasWindow.h"
#include "kernel/display/MapProjection.h"
#include "kernel/objects/GrfObject.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// PaintFrames goes through window ids 0 to 3 and labels them 1 to 4.
constexpr int MapWindowCount = 4;
constexpr int RadioGroup = 1;

// The window registered with the GUI registry, if it has one.
TTwPreview* Registered()
{
    // The cast gives null for a window of another class, so Redraw and Update do nothing when
    // there is no such window.
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTwPreview*>(gui->FindToolWindow(TTwPreview::staticMetaObject)) : nullptr;
}

IPaintMgrPtr PaintMgr() { return Map ? Map->GetPaint() : nullptr; }

std::shared_ptr<IMapWindows> MapWindows()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GetMapWindows() : nullptr;
}

// Returns null for ltNone and for a layer that is not available; DoOnCreate then leaves out the
// menu item, and MouseMove drops the active layer.
std::shared_ptr<ILayerComm> LayerOf(TLayerType Type)
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers && Type != ltNone ? layers->GetLayer(Type) : nullptr;
}

// The top byte is the alpha, which fromRgba keeps: 0x0FFF0000 is red at 15 of 255, the faint
// filling of the window frames.
QColor Argb(uint32_t Color) { return QColor::fromRgba(Color); }

// Points at 72 per inch in the pixels of a screen at Dpi.
double PointsToPixels(double Points, double Dpi) { return Points * Dpi / 72.0; }

} // namespace

// The order here is the order of the items in the menu.
const TLayerType TTwPreview::IdentLayers[7] = {ltDst, ltCad, ltMsh, ltSec, ltReg, ltTws, ltVlg};

TTwPreview::TTwPreview(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwPreview::~TTwPreview() = default;

// Paint is a plain widget whose events are handled in eventFilter, so the filter must be installed
// for it to show or react at all. The menu items depend on the layers available at this moment.
void TTwPreview::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Mapový přehled"));
    ImageIndex = Image;
    setMinimumSize(180, 100);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Paint = new QWidget(this);
    Paint->setObjectName(QStringLiteral("Paint"));
    // Without tracking, Qt reports moves only while a button is pressed, and objects could not be
    // found by hovering.
    Paint->setMouseTracking(true);
    // Qt does not erase the widget before painting, which avoids flicker; the covering is left to
    // the image or background fill in PaintPaint.
    Paint->setAttribute(Qt::WA_OpaquePaintEvent);
    Paint->installEventFilter(this);
    layout->addWidget(Paint);

    // An action group is exclusive by default, so checking one item unchecks the previous one; the
    // code elsewhere only ever sets a check.
    FLayerGroup = new QActionGroup(this);
    FLayerGroup->setProperty("GroupIndex", RadioGroup);
    QMenu* menu = TWXPopupMenu();
    menu->addSeparator();
    mniSelfSelection = menu->addAction(QStringLiteral("Vlastní výběr"));
    mniSelfSelection->setObjectName(QStringLiteral("mniSelfSelection"));
    mniSelfSelection->setCheckable(true);
    mniSelfSelection->setChecked(true);
    mniSelfSelection->setProperty("Tag", int(ltNone));
    FLayerGroup->addAction(mniSelfSelection);
    connect(mniSelfSelection, &QAction::triggered, this, [this] { SetActiveLayer(ltNone); });
    for (const TLayerType type : IdentLayers) {
        if (!LayerOf(type))
            continue;
        QAction* item = menu->addAction(LayerTypeCaptions[type]);
        item->setObjectName(QStringLiteral("Ident") + LayerTypeSigns[type]);
        item->setCheckable(true);
        item->setProperty("Tag", int(type));
        FLayerGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, type] { SetActiveLayer(type); });
        IdentItems << item;
    }
}

void TTwPreview::SetProperties()
{
    SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    FDockRow = 0;
    FDockPos = 0;
    FLastDock = 3;
    SetCfgFrame(QStringLiteral("Paint\\PreviewLayers"));
    SetCurrentDock(3);
    DefaultVisible = true;
    if (ToolWin())
        ToolWin()->Resizeable = true;
}

// Looks the stored sign up without regard to case; an unknown sign gives ltNone. The layer is
// assigned directly because setChecked does not emit triggered, so SetActiveLayer does not run
// from here.
void TTwPreview::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    const QString sign = Cfg->ReadString(Section, QStringLiteral("ActiveLayer"), LayerTypeSigns[ltNone]);
    TLayerType loaded = ltNone;
    for (int i = 0; i < LayerTypeCount; ++i)
        if (sign.compare(LayerTypeSigns[size_t(i)], Qt::CaseInsensitive) == 0)
            loaded = TLayerType(i);
    FActiveLayer = loaded;
    for (QAction* item : FLayerGroup->actions())
        if (item->property("Tag").toInt() == int(loaded))
            item->setChecked(true);
}

void TTwPreview::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    // The sign is stored rather than the enum number, so saved settings do not depend on the order
    // of the layer types.
    Cfg->WriteString(Section, QStringLiteral("ActiveLayer"), LayerTypeSigns[FActiveLayer]);
}

void TTwPreview::DoOnShow(QWidget* Host)
{
    TMapToolWindow::DoOnShow(Host);
    Rebuild();
}

void TTwPreview::DoOnHide(QWidget* Host)
{
    TMapToolWindow::DoOnHide(Host);
    // Rebuild tests ToolVisible, so for a hidden window the same call releases the images instead
    // of drawing them.
    Rebuild();
}

void TTwPreview::RefreshCfg()
{
    TMapToolWindow::RefreshCfg();
    Rebuild();
}

void TTwPreview::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    // Compares the real pointer position with the widget, so a highlight is also removed when the
    // pointer is gone but no leave event has cleared it.
    if (FObj && Paint && !Paint->rect().contains(Paint->mapFromGlobal(QCursor::pos())))
        MouseLeave();
}

// Offers just the layers that the preview currently draws, since others leave nothing to point at.
// The item for ltNone is not in IdentItems and stays visible.
void TTwPreview::MenuPopup()
{
    TMapToolWindow::MenuPopup();
    const IPaintMgrPtr paint = PaintMgr();
    const TLayerSet preview = paint ? paint->GetPreviewLayers() : TLayerSet();
    for (QAction* item : IdentItems)
        item->setVisible(preview.Contains(TLayerType(item->property("Tag").toInt())));
}

// Renders the map content again; for a change that affects only the frames, Update is enough and
// much cheaper.
void TTwPreview::Redraw()
{
    if (TTwPreview* window = Registered())
        window->Rebuild();
}

// Repaints from the existing image, so moved window frames appear without drawing the layers
// again.
void TTwPreview::Update()
{
    if (TTwPreview* window = Registered(); window && window->Paint)
        window->Paint->update();
}

void TTwPreview::SetActiveLayer(TLayerType Layer)
{
    FActiveLayer = Layer;
    for (QAction* item : FLayerGroup->actions())
        if (item->property("Tag").toInt() == int(Layer))
            item->setChecked(true);
    // The highlighted object belongs to the former layer. The rebuild is needed because AddQuick
    // records entries of the active layer only, so the old table and FIdent are useless for the
    // new one.
    FObj.reset();
    Rebuild();
}

// Clears the whole rendering first, so the early return for a hidden or empty widget leaves a
// consistent empty state, which PaintPaint shows as plain background.
void TTwPreview::Rebuild()
{
    FBmp = QImage();
    FIdent = QImage();
    FPr.reset();
    FQuickTable.clear();
    if (!Paint || !ToolVisible() || Paint->width() <= 0 || Paint->height() <= 0) {
        if (Paint)
            Paint->update();
        return;
    }
    const QSize size = Paint->size();
    FBmp = QImage(size, QImage::Format_ARGB32_Premultiplied);
    FIdent = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // Zero means no object: MouseMove subtracts 1 from the pixel value and gets -1. FBmp needs no
    // such fill, because the canvas clears it to the background.
    FIdent.fill(0);
    FPr = TMapProjection::Create(size.width(), size.height());
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const IPaintMgrPtr paint = PaintMgr();
    const double dpi = paint ? paint->GetMonitorResolution() : 96;
    // Fits the working rectangle into the widget; without the service an empty rectangle is
    // passed.
    FPr->SetProjection(dpi, asc ? asc->GetWorkingRect() : TMapRectF(), TMapScaleRange{});
    const uint32_t background = paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
    {
        // The canvas holds pointers to both images, so its block ends before they are used for
        // painting. It calls AddQuick for the index of what it draws.
        TMapCanvasWindow::Ptr canvas = TMapCanvasWindow::Create(
            {twPreview, 0}, &FBmp, &FIdent, [this](const TSnapInfo& Info) { return AddQuick(Info); });
        // The canvas gets the same projection as FPr; the mouse handlers convert through FPr, so a
        // difference would shift positions against the picture.
        canvas->Projection()->SetProjection(*FPr);
        canvas->SetBkColor(background);
        if (paint)
            canvas->SetErrorColor(paint->GetErrorColor());
        canvas->Clear(background);
        if (paint)
            paint->DrawPreview(*canvas, paint->GetPreviewLayers());
        canvas->Flush();
    }
    Paint->update();
}

// Returns the index of the new entry, or -1 for something that is not to be identified. The first
// entry has index 0, which MouseMove expects as the pixel value 1.
int TTwPreview::AddQuick(const TSnapInfo& Info)
{
    if (Info.Layer == ltNone || Info.Layer != FActiveLayer)
        return -1;
    // Capacity grows from 10 by doubling, so a drawing with many objects causes few reallocations.
    // These move the entries, so pointers into the table must not be kept across a call.
    if (FQuickTable.size() == FQuickTable.capacity())
        FQuickTable.reserve(std::max<size_t>(FQuickTable.capacity() * 2, 10));
    FQuickTable.push_back(Info);
    return int(FQuickTable.size()) - 1;
}

// Returning true ends the handling of an event here, while resize and leave are also passed to the
// base class. Painting from a filter is allowed because it runs inside the widget's own paint
// event.
bool TTwPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != Paint)
        return TMapToolWindow::eventFilter(Watched, Event);
    switch (Event->type()) {
    case QEvent::Paint:
        PaintPaint();
        return true;
    case QEvent::Resize:
        // Resizes while the program starts or ends come before any view.
        if (!IsAppState(0) && !IsAppState(1))
            Rebuild();
        break;
    case QEvent::MouseButtonPress:
        MouseDown(*static_cast<QMouseEvent*>(Event));
        return true;
    case QEvent::MouseMove:
        MouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        MouseUp(*static_cast<QMouseEvent*>(Event));
        return true;
    case QEvent::Leave:
        MouseLeave();
        break;
    default:
        break;
    }
    return TMapToolWindow::eventFilter(Watched, Event);
}

// Layers the output from bottom to top: the stored image, the highlight and window frames, then
// the rubber band. None of the additions touch FBmp, so removing them takes only a repaint.
void TTwPreview::PaintPaint()
{
    QPainter painter(Paint);
    const IPaintMgrPtr paint = PaintMgr();
    const uint32_t background = paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
    if (!Map || !Map->GetGUI())
        return;
    // PaintFrames and RubberPolygon use FPr without testing it, so they may be reached only past
    // this check.
    if (!FPr || !FPr->Assigned() || FBmp.isNull()) {
        painter.fillRect(Paint->rect(), Argb(background));
        return;
    }
    painter.drawImage(0, 0, FBmp);
    PaintFrames(painter);
    if (FDown) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(RubberPolygon());
    }
}

void TTwPreview::PaintFrames(QPainter& Painter)
{
    const IPaintMgrPtr paint = PaintMgr();
    const uint32_t background = paint ? paint->GetBackgroundColor() : 0xFFFFFFFF;
    const double dpi = Paint->logicalDpiX() > 0 ? Paint->logicalDpiX() : 96;
    if (FObj) {
        // The object is drawn on a transparent image of its own and laid over the map, so the
        // highlight disappears with the next repaint after FObj is reset.
        QImage layer(FBmp.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(0);
        {
            TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&layer);
            canvas->Projection()->SetProjection(*FPr);
            canvas->SetBkColor(background);
            FObj->Draw(*canvas, dmIdent);
            // The strokes have to be in the image before it is drawn to the widget, hence the
            // flush and the end of the canvas block.
            canvas->FlushStrokes();
        }
        Painter.drawImage(0, 0, layer);
    }
    const auto windows = MapWindows();
    if (!windows)
        return;
    const IMapWindowPtr active = windows->GetActiveWindow();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    for (TWinID n = 0; n < MapWindowCount; ++n) {
        const IMapWindowPtr window = windows->GetWindow(n);
        const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
        if (!pr || !pr->Assigned())
            continue;
        const bool isActive = window == active;
        const int w = pr->ClientWidth(), h = pr->ClientHeight();
        QPolygonF corners;
        for (const QPoint& c : {QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h)}) {
            // Each corner goes from window pixels to map coordinates and on to preview pixels, so
            // a turned window appears as a turned frame. The corners run around the window, which
            // makes 0 and 2 opposite ones.
            const TPointF p = FPr->TransformR2WF(pr->TransformW2R(c));
            corners << QPointF(p.X, p.Y);
        }
        const QRectF bounds = corners.boundingRect();
        const TPointF centre = FPr->TransformR2WF(pr->Center());
        const QPointF mid(centre.X, centre.Y);

        // The frame: the window's client corners, or two circles where the
        // view is too small to show its shape.
        QPen pen(Argb(0xFFFF0000));
        // At 96 dpi the active window gets 1.2 * 96 / 72 = 1.6 pixels and the others 0.8.
        pen.setWidthF(PointsToPixels(isActive ? 1.2 : 0.6, dpi));
        pen.setCapStyle(Qt::FlatCap);
        Painter.setPen(pen);
        Painter.setBrush(Argb(0x0FFF0000));
        if (bounds.width() < 5 && bounds.height() < 5) {
            const QPointF c = (corners[0] + corners[2]) / 2;
            Painter.drawEllipse(c, 4, 4);
            Painter.drawEllipse(c, 1, 1);
        } else
            Painter.drawPolygon(corners);

        // The window's number over a box of the background, turned with the view.
        QFont font(InstalledFontFamily(QStringLiteral("Tahoma")));
        font.setPointSize(12);
        font.setBold(isActive);
        const QString label = QString::number(n + 1) + QLatin1Char('.');
        QPainterPath text;
        // The number is turned into a path so that its real bounds are known for the box and for
        // centring.
        text.addText(0, 0, font, label);
        const QRectF box = text.boundingRect();
        Painter.save();
        // A frame under 10 pixels wide would be covered by its number, so the label starts at the
        // lower left corner of the bounds; in a wider frame it is centred on the view.
        if (bounds.width() < 10) {
            Painter.translate(bounds.left(), bounds.bottom());
            Painter.rotate(-pr->Rotation());
            Painter.translate(-box.left(), -box.bottom());
        } else {
            // Painter transforms act on the drawing in reverse order: the box is first centred on
            // the origin, then rotated, and last moved to its place. Another order would swing the
            // label around a different point.
            Painter.translate(mid);
            Painter.rotate(-pr->Rotation());
            Painter.translate(-box.center());
        }
        Painter.fillRect(box, Argb(background));
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(Argb(0xFFFF0000));
        Painter.drawPath(text);
        Painter.restore();
    }
}

QPolygonF TTwPreview::RubberPolygon() const
{
    const auto windows = MapWindows();
    const IMapWindowPtr active = windows ? windows->GetActiveWindow() : nullptr;
    const IMapProjectionPtr pr = active ? active->GetProjection() : nullptr;
    const float rotation = pr ? pr->Rotation() : 0;
    // FRect is not normalized, so these are the press point and the current point, in whichever
    // direction the drag went.
    const TMapCoordF a = FPr->TransformW2R(FRect.topLeft());
    const TMapCoordF b = FPr->TransformW2R(QPoint(FRect.right(), FRect.bottom()));
    // The rectangle as the active window would show it: its sides along
    // the window's edges.
    TMapRectF r = LinesRect(TLines{TDynCoordFArray{a, b}}, -rotation);
    r.Angle = rotation;
    QPolygonF polygon;
    for (const TMapCoordF& c : MapRectToCoords(r)) {
        const TPointF p = FPr->TransformR2WF(c);
        polygon << QPointF(p.X, p.Y);
    }
    return polygon;
}

// FHint keeps the plain text, and the coordinate suffix goes only into the tooltip. MouseMove
// passes FHint back in on later moves, so storing the suffix there would append it again and
// again.
void TTwPreview::SetPaintHint(const QString& Text, const QPoint& P)
{
    FHint = Text;
    QString hint = FHint;
    if (FPr && FPr->Assigned()) {
        const TMapCoordF c = FPr->TransformW2R(P);
        hint += QStringLiteral("%COORD:") + FloatToStr(c.Y) + QLatin1Char(';') + FloatToStr(c.X);
    }
    Paint->setToolTip(hint);
}

QString TTwPreview::PaintHint() const { return Paint ? Paint->toolTip() : QString(); }

void TTwPreview::MouseDown(const QMouseEvent& Event)
{
    if (Event.button() == Qt::LeftButton) {
        const QPoint p = Event.position().toPoint();
        // Left and top keep the press point, right and bottom follow the pointer. Starting with
        // equal corners lets MouseUp recognise a click.
        FRect = QRect(p, p);
        FRect.setRight(p.x());
        FRect.setBottom(p.y());
        FDown = true;
    } else
        FDown = false;
}

void TTwPreview::MouseMove(const QPoint& P)
{
    // The active layer may come from the configuration or have gone since it was chosen; without
    // it the window falls back to choosing a view.
    if (FActiveLayer != ltNone && !LayerOf(FActiveLayer))
        FActiveLayer = ltNone;
    if (FActiveLayer != ltNone) {
        Paint->unsetCursor();
        int index = -1;
        // The pointer can be outside the image, for instance while a button is held, and reading a
        // pixel there is invalid.
        if (FIdent.rect().contains(P))
            index = int(FIdent.pixel(P) & 0xFFFFFF) - 1;
        const TSnapInfo* entry = index >= 0 && index < int(FQuickTable.size()) ? &FQuickTable[size_t(index)] : nullptr;
        const QString caption = LayerTypeCaptions[FActiveLayer];
        // While the pointer stays on the same object the one already held is kept, which avoids
        // fetching it and repainting on each move.
        if (!entry || !FObj || FObj->GetIdt() != entry->Idt) {
            const auto layer = LayerOf(FActiveLayer);
            FObj = entry && layer ? layer->GetObject(entry->Idt) : nullptr;
            if (FObj) {
                if (const TCursor select = MapCursor(QStringLiteral("CUR_SELECT")))
                    Paint->setCursor(Screen::CursorImage(select));
                FHint = QStringLiteral("Vyhledat ") + caption + QStringLiteral(": ") +
                        layer->ObjectName(entry->TableName, entry->Idt);
            } else
                FHint = QStringLiteral("Vyhledat ") + caption;
            Paint->update();
        }
    } else {
        Paint->setCursor(Qt::CrossCursor);
        FHint = QStringLiteral("kliknutím nebo tažením myši určit výřez");
        if (FDown) {
            FRect.setRight(P.x());
            FRect.setBottom(P.y());
            Paint->update();
        }
    }
    // Runs on each move, because the coordinate in the tooltip changes even when the text does
    // not.
    SetPaintHint(FHint, P);
}

// Without an active layer it sets the view from the rectangle or the clicked point; otherwise it
// shows the object found by MouseMove. All of this needs a valid FPr to convert pixels.
void TTwPreview::MouseUp(const QMouseEvent& Event)
{
    if (Event.button() != Qt::LeftButton || !FPr || !FPr->Assigned())
        return;
    const auto windows = MapWindows();
    if (!windows)
        return;
    const IPaintMgrPtr paint = PaintMgr();
    const double dpi = paint ? paint->GetMonitorResolution() : 96;
    if (FActiveLayer == ltNone) {
        // The left button was not pressed here, or another button has cancelled the drag.
        if (!FDown)
            return;
        FDown = false;
        Paint->update();
        QPoint a = FRect.topLeft(), b(FRect.right(), FRect.bottom());
        IMapWindowPtr window = windows->GetActiveWindow();
        // Different corners mean a drag. One from (40, 30) to (40, 80) is widened to 1 by 50
        // pixels, because a rectangle without width has no area to fit.
        if (a != b) {
            // A line is still a view: one pixel across.
            if (a.x() == b.x())
                b.rx() += 1;
            if (a.y() == b.y())
                b.ry() += 1;
            float rotation = 0;
            // An open window keeps its rotation; a newly opened one is shown with rotation 0.
            if (window) {
                if (const IMapProjectionPtr pr = window->GetProjection())
                    rotation = pr->Rotation();
            } else
                window = windows->Open(0);
            const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
            if (!pr)
                return;
            const TMapCoordF p1 = FPr->TransformW2R(a), p2 = FPr->TransformW2R(b);
            TMapRectF r = LinesRect(TLines{TDynCoordFArray{p1, p2}}, -rotation);
            r.Angle = rotation;
            pr->SetProjection(dpi, r, TMapScaleRange{});
            window->RedrawMap();
            window->Memory(QStringLiteral("výřez podle přehledu"), 0, wzClear);
        } else {
            const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
            if (!pr)
                return;
            // A click changes only the centre and keeps resolution, scale and rotation. Unlike a
            // drag it opens no window, since there would be no scale to keep.
            pr->SetProjection(pr->ClientDpi(), FPr->TransformW2R(a), pr->Scale(), pr->Rotation());
            window->RedrawMap();
            window->Memory(QStringLiteral("přesunout podle přehledu"), 0, wzClear);
        }
        return;
    }
    if (!FObj)
        return;
    IMapWindowPtr window = windows->GetActiveWindow();
    if (!window)
        window = windows->Open(0);
    const IMapProjectionPtr pr = window ? window->GetProjection() : nullptr;
    if (!pr)
        return;
    // A copy of the pointer keeps the object alive for the flashing callback, which can still be
    // in use after MouseLeave has reset FObj.
    const std::shared_ptr<IGrfObject> obj = FObj;
    const float rotation = pr->Rotation();
    TMapRectF r = LinesRect(obj->Contour(*pr), -rotation);
    // Enlarges the rectangle by the factor 1.05, so the object does not touch the edges of the
    // view.
    r = ScaleRectF(r, 1.05);
    r.Angle = rotation;
    pr->SetProjection(dpi, r, TMapScaleRange{});
    window->RedrawMap();
    window->Memory(QStringLiteral("výřez podle přehledu"), 0, wzClear);
    // The contour is worked out for the projection passed to the callback, so it does not depend
    // on the one used above.
    window->StartFlashing([obj](IMapProjection& Projection) { return obj->Contour(Projection); }, 3, 250);
}

// Leaves early when nothing is highlighted, so UpdateControls can call it often without causing
// repaints.
void TTwPreview::MouseLeave()
{
    if (!FObj)
        return;
    FObj.reset();
    if (Paint) {
        Paint->setToolTip(QString());
        Paint->update();
    }
}
