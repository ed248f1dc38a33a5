/*
 * Draws the definition being edited into an image and shows that image in a dockable window.
 * RedrawPreview makes the picture from the active editor dialog and the view settings, while the
 * event filter on the Paint widget copies it to the screen. Menu items and the two attribute
 * dialogs change a setting and then call RedrawPreview; a resize of the widget does the same.
 * DoOnCreate has to run before the configuration methods and UpdateControls, since they use the
 * menu actions it creates without testing them. Settings are read and written under a section
 * named after the editor's kind.
 */
#include "kernel/definitions/editor/TwDefPreview.h"

#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/definitions/editor/ObjDefGUI.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/gui/MapGUI.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

namespace {

// Null when there is no map interface, no GUI or no window of this class, which makes Update do
// nothing.
TTwDefPreview* Registered()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? qobject_cast<TTwDefPreview*>(gui->FindToolWindow(TTwDefPreview::staticMetaObject)) : nullptr;
}

// 0 stands for no GUI. UpdateControls compares the result with 2 and 3, so at 0 both attribute
// items are hidden.
int EditorGuiKind()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    return gui ? gui->GUIKind() : 0;
}

IPaintMgrPtr PaintMgr() { return Map ? Map->GetPaint() : nullptr; }

// The fallback of 96 gives SetProjection a usable resolution when there is no paint manager.
double Resolution()
{
    const IPaintMgrPtr paint = PaintMgr();
    return paint ? paint->GetMonitorResolution() : 96;
}

} // namespace

// Scale denominators: 5000 appears in the menu as 1:5000. The 0 at index 0 makes RedrawPreview fit
// the view to the definition. The number of entries has to agree with ScaleCount, which also sizes
// ScaleMnu.
const double TTwDefPreview::Scales[ScaleCount] = {0, 50000, 20000, 10000, 5000, 2000, 1000, 500, 200, 100, 50};

TTwDefPreview::TTwDefPreview(QWidget* Owner) : TMapToolWindow(Owner) {}

TTwDefPreview::~TTwDefPreview() = default;

void TTwDefPreview::DoOnCreate()
{
    if (ToolWin())
        ToolWin()->setWindowTitle(QStringLiteral("Ukázka definice"));
    resize(200, 144);
    setMinimumSize(180, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Paint = new QWidget(this);
    Paint->setObjectName(QStringLiteral("Paint"));
    Paint->setAttribute(Qt::WA_OpaquePaintEvent);
    // Paint is a plain QWidget without a paintEvent of its own; its paint and resize events are
    // handled in eventFilter.
    Paint->installEventFilter(this);
    layout->addWidget(Paint);

    QMenu* menu = TWXPopupMenu();
    menu->addSeparator();
    QMenu* scales = menu->addMenu(QStringLiteral("Měřítko"));
    ShowScaleMnu = scales->addAction(QStringLiteral("Zobrazit"));
    ShowScaleMnu->setObjectName(QStringLiteral("ShowScaleMnu"));
    ShowScaleMnu->setStatusTip(QStringLiteral("Zobrazit měřítko v náhledu"));
    ShowScaleMnu->setCheckable(true);
    ShowScaleMnu->setChecked(true);
    connect(ShowScaleMnu, &QAction::triggered, this, [this] { RedrawPreview(); });
    scales->addSeparator();
    FScaleGroup = new QActionGroup(this);
    FScaleGroup->setExclusive(true);
    for (int i = 0; i < ScaleCount; ++i) {
        const QString caption =
            i == 0 ? QStringLiteral("Automaticky") : QStringLiteral("1:") + QString::number(Scales[i], 'f', 0);
        QAction* item = scales->addAction(caption);
        item->setObjectName(QStringLiteral("Scale") + QString::number(i) + QStringLiteral("Mnu"));
        if (i > 0)
            item->setStatusTip(QStringLiteral("Zobrazit náhled v měřítku ") + caption);
        item->setCheckable(true);
        // CheckScaleItem finds the item for a loaded scale by this value.
        item->setProperty("Tag", Scales[i]);
        item->setProperty("GroupIndex", 1);
        FScaleGroup->addAction(item);
        // Qt emits triggered for a user's choice but not for setChecked, so CheckScaleItem can set
        // the marks without starting a redraw. The index is captured by value because the loop
        // variable is gone when the handler runs.
        connect(item, &QAction::triggered, this, [this, i] {
            SetScale(Scales[i]);
            ScaleMnu[i]->setChecked(true);
        });
        ScaleMnu[i] = item;
    }
    ShowVerticesMnu = menu->addAction(QStringLiteral("Zvýraznit vrcholy"));
    ShowVerticesMnu->setObjectName(QStringLiteral("ShowVerticesMnu"));
    ShowVerticesMnu->setCheckable(true);
    ShowVerticesMnu->setChecked(true);
    connect(ShowVerticesMnu, &QAction::triggered, this, [this] { RedrawPreview(); });
    AreaAttribsMnu = menu->addAction(QStringLiteral("Atributy plochy ..."));
    AreaAttribsMnu->setObjectName(QStringLiteral("AreaAttribsMnu"));
    connect(AreaAttribsMnu, &QAction::triggered, this, [this] { AreaAttribsMnuClick(); });
    LineAttribsMnu = menu->addAction(QStringLiteral("Atributy čáry ..."));
    LineAttribsMnu->setObjectName(QStringLiteral("LineAttribsMnu"));
    connect(LineAttribsMnu, &QAction::triggered, this, [this] { LineAttribsMnuClick(); });
}

void TTwDefPreview::SetProperties()
{
    // The base goes first, so the docking values set below are the ones that remain.
    TMapToolWindow::SetProperties();
    SetDockPlaces(DockAreaBit(2) | DockAreaBit(3));
    FDockRow = 0;
    FDockPos = 0;
    FLastDock = 3;
    SetCurrentDock(3);
    DefaultVisible = true;
    if (ToolWin())
        ToolWin()->Resizeable = true;
}

// Loading and saving both ask for the editor's kind at the moment of the call. The settings
// therefore return to the section they came from only while the kind stays the same in between.
QString TTwDefPreview::KindSection(const QString& Section)
{
    return Section + u'\\' + GuiKindName(EditorGuiKind());
}

void TTwDefPreview::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString s = KindSection(Section);
    // The default 0 means a fitted view, so a first run shows the whole range computed in
    // RedrawPreview instead of a fixed scale.
    FScale = Cfg->ReadFloat(s, QStringLiteral("Scale"), 0);
    ShowScaleMnu->setChecked(Cfg->ReadBoolean(s, QStringLiteral("ShowScale"), true));
    ShowVerticesMnu->setChecked(Cfg->ReadBoolean(s, QStringLiteral("ShowVertices"), true));
    FYZoom = Cfg->ReadFloat(s, QStringLiteral("YZoom"), 1.0);
    FXZoom = Cfg->ReadFloat(s, QStringLiteral("XZoom"), 1.0);
    const uint8_t layout = Cfg->ReadByte(s, QStringLiteral("LineLayout"), uint8_t(llTrim));
    // A byte above llStretched falls back to llTrim, so a damaged setting cannot become an invalid
    // enum value.
    FLineLayout = layout <= llStretched ? TLineLayout(layout) : llTrim;
    FAreaAngle = Cfg->ReadFloat(s, QStringLiteral("AreaAngle"), 0);
    CheckScaleItem();
}

void TTwDefPreview::CheckScaleItem()
{
    // A stored scale the menu does not offer checks no item.
    FScaleGroup->setExclusive(false);
    // Exact comparison of doubles works because the offered scales are whole numbers. A loaded
    // 2000 checks "1:2000" and clears the rest.
    for (QAction* item : ScaleMnu)
        item->setChecked(item->property("Tag").toDouble() == FScale);
    FScaleGroup->setExclusive(true);
}

void TTwDefPreview::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolWindow::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    const QString s = KindSection(Section);
    Cfg->WriteFloat(s, QStringLiteral("Scale"), FScale);
    Cfg->WriteBoolean(s, QStringLiteral("ShowScale"), ShowScaleMnu->isChecked());
    Cfg->WriteBoolean(s, QStringLiteral("ShowVertices"), ShowVerticesMnu->isChecked());
    Cfg->WriteFloat(s, QStringLiteral("YZoom"), FYZoom);
    Cfg->WriteFloat(s, QStringLiteral("XZoom"), FXZoom);
    Cfg->WriteByte(s, QStringLiteral("LineLayout"), uint8_t(FLineLayout));
    // Radians in full: three decimals would turn 45° into 44.977°.
    Cfg->WriteString(s, QStringLiteral("AreaAngle"), QString::number(FAreaAngle, 'g', 17));
}

// Kind 2 shows the line item and kind 3 the area item; with another kind neither is shown.
void TTwDefPreview::UpdateControls()
{
    TMapToolWindow::UpdateControls();
    const int kind = EditorGuiKind();
    LineAttribsMnu->setVisible(kind == 2);
    AreaAttribsMnu->setVisible(kind == 3);
}

void TTwDefPreview::Activate()
{
    TMapToolWindow::Activate();
    RedrawPreview();
}

void TTwDefPreview::Update()
{
    if (TTwDefPreview* window = Registered())
        window->RedrawPreview();
}

// Does not touch the menu's check marks; the menu handler checks its own item, and loading uses
// CheckScaleItem.
void TTwDefPreview::SetScale(double Scale)
{
    FScale = Scale;
    RedrawPreview();
}

// The picture is built in a local image and replaces FPicture at the end, so an early return or an
// exception while drawing leaves the previous one in place.
void TTwDefPreview::RedrawPreview()
{
    TObjDefDlg* dlg = ActiveObjDefDlg;
    const IObjDefPtr def = dlg ? dlg->Obj() : nullptr;
    if (!def || FYZoom == 0 || FXZoom == 0 || !Paint)
        return;
    // A widget not laid out yet can have a size of 0, and a QImage of size 0 would be null and
    // could not be drawn on.
    const int width = std::max(1, Paint->width());
    const int height = std::max(1, Paint->height());
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&picture);
    const IMapProjectionPtr pr = canvas->Projection();
    if (FScale != 0) {
        pr->SetProjection(Resolution(), DefOrigin, FScale, 0);
    } else {
        // The extents for a fitted view: the full size of a point symbol, two lengths plus both
        // ends of a line, two tiles of a hatch each way. A line of length 10 with ends of 3 and 3
        // gives 26.
        double ey = 0, ex = 0;
        if (const IObjPointDefPtr p = dlg->PointObj()) {
            ey = p->GetLeft() + p->GetRight();
            ex = p->GetTop() + p->GetBottom();
        } else if (const IObjLineDefPtr l = dlg->LineObj()) {
            ey = ex = 2.0 * l->GetLength() + l->GetStartLength() + l->GetEndLength();
        } else if (const IObjHatchDefPtr h = dlg->HatchObj()) {
            ey = 2.0 * h->GetWidth();
            ex = 2.0 * h->GetHeight();
        }
        // Half the extent times 1.1 on both sides of DefOrigin leaves a margin of a tenth: an
        // extent of 26 gives -14.3 to +14.3, 28.6 in all.
        const TMapRectF r{{DefOrigin.Y - 0.55 * ey, DefOrigin.X - 0.55 * ex},
                          {DefOrigin.Y + 0.55 * ey, DefOrigin.X + 0.55 * ex},
                          0};
        pr->SetProjection(Resolution(), r, TMapScaleRange{0, 0});
    }
    // A view that could not be set (an empty definition) draws on a clear
    // picture only.
    const IPaintMgrPtr paint = PaintMgr();
    canvas->SetBkColor(paint ? paint->GetBackgroundColor() : 0xFFFFFFFF);
    canvas->SetErrorColor(paint ? paint->GetErrorColor() : 0xFFFF0000);
    canvas->Clear();
    canvas->SetQuality(rqBest);
    if (pr->Assigned() && std::isfinite(pr->Scale()) && pr->Scale() > 0) {
        dlg->Preview(*canvas, ShowVerticesMnu->isChecked(), FYZoom, FXZoom, FLineLayout, float(FAreaAngle));
        if (ShowScaleMnu->isChecked()) {
            // The bar is placed in map coordinates, so the pixel margins are converted by the
            // projection first: 20 pixels from P1 along Y, and 30 pixels short of the view's
            // height along X. In a picture 200 pixels high that is pixel 170.
            const TMapRectF view = pr->BoundingRect();
            const double px20 = pr->MapSize(20, muPixel);
            const double px30 = pr->MapSize(30, muPixel);
            const TMapCoordF anchor{view.P1.Y + px20, view.P1.X + pr->ViewHeight() - px30};
            DrawScale(*canvas, muMeter, anchor, TMapSize{150, muPixel}, TMapSize{30, muPixel},
                      TMapSize{0.6, muPoint}, TMapSize{6, muPoint}, 128);
        }
    }
    // 0 tells readers of PictureScale that the picture has no valid view.
    FPictureScale = pr->Assigned() ? pr->Scale() : 0;
    FPicture = picture;
    Paint->update();
}

bool TTwDefPreview::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Paint) {
        // Returning true keeps the event from the widget itself, also when there is no picture
        // yet. A resize is not consumed: the picture is remade in the new size and the event goes
        // on to the base.
        if (Event->type() == QEvent::Paint) {
            if (!FPicture.isNull()) {
                QPainter painter(Paint);
                if (!painter.isActive())
                    WriteLogLineFmt(mtErr, QStringLiteral("%s: DrawCachedBitmap error"),
                                    {QString::fromLatin1(metaObject()->className())});
                else
                    painter.drawImage(0, 0, FPicture);
            }
            return true;
        }
        if (Event->type() == QEvent::Resize)
            RedrawPreview();
    }
    return TMapToolWindow::eventFilter(Watched, Event);
}

bool TTwDefPreview::LineAttribsMnuClick()
{
    // The dialog edits local copies, so cancelling leaves the settings as they were. For a line
    // the width is FXZoom and the length FYZoom; the area dialog pairs width with FYZoom instead.
    // The lower limit of 0.01 keeps out the zoom of 0 at which RedrawPreview stops drawing.
    double width = FXZoom, length = FYZoom;
    uint8_t layout = uint8_t(FLineLayout);
    TInputEditDlg dlg(this);
    dlg.AddFloat(QStringLiteral("Zvětšení šířky"), 60, width, 2, 0.01, 100, 0.1, QStringLiteral("x"), 0);
    dlg.AddFloat(QStringLiteral("Zvětšení délky"), 60, length, 2, 0.01, 100, 0.1, QStringLiteral("x"), 0);
    dlg.AddCombo(QStringLiteral("Rozvržení čáry"), 120, layout,
                 {QStringLiteral("oříznutá"), QStringLiteral("přizpůsobená"), QStringLiteral("natažená")}, 0);
    if (!dlg.Execute(QStringLiteral("Atributy ukázkové čáry")))
        return false;
    FXZoom = width;
    FYZoom = length;
    FLineLayout = layout <= llStretched ? TLineLayout(layout) : llTrim;
    RedrawPreview();
    return true;
}

bool TTwDefPreview::AreaAttribsMnuClick()
{
    double width = FYZoom, height = FXZoom;
    // The member is in radians and the dialog in whole degrees: 0.7854 shows as 45. Confirming
    // stores the rounded angle, so a loaded 45.3° becomes 45° even if the user did not change it.
    int32_t degrees = int32_t(std::lround(FAreaAngle * 180 / std::numbers::pi));
    TInputEditDlg dlg(this);
    dlg.AddFloat(QStringLiteral("Zvětšení šířky"), 60, width, 2, 0.01, 100, 0.1, QStringLiteral("x"), 0);
    dlg.AddFloat(QStringLiteral("Zvětšení výšky"), 60, height, 2, 0.01, 100, 0.1, QStringLiteral("x"), 0);
    dlg.AddInteger(QStringLiteral("Natočení"), 60, degrees, 0, 360, 5, QStringLiteral("°"), 0);
    if (!dlg.Execute(QStringLiteral("Atributy ukázkové plochy")))
        return false;
    FYZoom = width;
    FXZoom = height;
    FAreaAngle = degrees * std::numbers::pi / 180;
    RedrawPreview();
    return true;
}

void RegisterDefPreviewToolWindow()
{
    // The creator reports false when there is no GUI to register the window with.
    RegisterClassCreator(QStringLiteral("TTwDefPreview"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        return gui && gui->RegisterToolWindow<TTwDefPreview>();
    });
}
