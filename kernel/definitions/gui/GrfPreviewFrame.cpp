#include "kernel/definitions/gui/GrfPreviewFrame.h"

#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapServices.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapFurniture.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/CustomPatterns.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjArcShape.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjDimension.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPicture.h"
#include "kernel/objects/ObjPoint.h"
#include "kernel/objects/ObjText.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <typeinfo>

const QString TGrfPreviewFrame::NoPreviewText = QStringLiteral("bez náhledu");
const QString TGrfPreviewFrame::StyleNotFoundText = QStringLiteral("styl nenalezen");
const QString TGrfPreviewFrame::DefinitionNotFoundText = QStringLiteral("definice nenalezena");

namespace {

// Object kinds of the graphic objects.
enum : uint8_t {
    okPoint = 1,
    okLine = 2,
    okArea = 3,
    okText = 4,
    okEllipse = 5,
    okDimension = 6,
    okPicture = 7,
    okGroup = 8,
    okArc = 9,
};
// Kinds of the definitions a sample looks up.
constexpr uint8_t PaletteKind = 130;
constexpr uint8_t LinkTableKind = 133;
constexpr uint8_t PointDefKind = 134;
constexpr uint8_t LineDefKind = 135;
constexpr uint8_t HatchDefKind = 136;

// Semi-axes and picture sides below this count as none.
constexpr double TinySize = 0.0001;
// The automatic scale's margin around the sample's extent.
constexpr double ExtentMargin = 1.2;
// The view scale the automatic extents are measured in.
constexpr double MeasureScale = 100;
// The share of the view that the sample geometry spans, from its middle.
constexpr double SampleShare = 0.4;

// The scale items: scale number and caption, largest first.
struct TScaleItem
{
    int Scale;
    const char* Caption;
};
constexpr std::array<TScaleItem, 10> ScaleItems{{{50000, "1:50000"},
                                                 {20000, "1:20000"},
                                                 {10000, "1:10000"},
                                                 {5000, "1:5000"},
                                                 {2000, "1:2000"},
                                                 {1000, "1:1000"},
                                                 {500, "1:500"},
                                                 {200, "1:200"},
                                                 {100, "1:100"},
                                                 {50, "1: 50"}}};

// The frame of the program's form.
constexpr int FrameWidth = 481;
constexpr int FrameHeight = 226;
constexpr int PreviewPicWidth = 145;
constexpr int PreviewPicHeight = 97;
// Message text size in points.
constexpr int MessageFontSize = 15;

// The scale bar: its place 10 px in from the right and 30 px up from the
// bottom, at most 120 px long, 30 px high, a 0.6 pt pen, 8 px figures on a
// half-transparent white.
constexpr double ScaleBarRight = 10;
constexpr double ScaleBarBottom = 30;
const TMapSize ScaleBarWidth{120, muPixel};
const TMapSize ScaleBarHeight{30, muPixel};
const TMapSize ScaleBarPen{0.6, muPoint};
const TMapSize ScaleBarFont{8, muPixel};
constexpr uint8_t ScaleBarOpacity = 128;

// Marks of the characteristic points: an upright cross of 5 px, white one
// pixel right and down under a black one, so that it shows on any sample.
constexpr uint32_t MarkShadow = 0xFFFFFFFF;
constexpr uint32_t MarkColor = 0xFF000000;

// What the paint service gives when the registry has none.
constexpr uint32_t FallbackBackground = 0xFFE8E8E8;
constexpr uint32_t FallbackError = 0xFFFF0000;
constexpr double FallbackResolution = 96;

IPaintMgrPtr PaintService() { return Map ? Map->GetPaint() : nullptr; }

IGRFCachePtr Cache() { return Map ? Map->GetGRFCache() : nullptr; }

// The active map window's scale; 0 without one.
double ActiveWindowScale()
{
    const IMapGUIPtr Gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr Windows = Gui ? Gui->GetMapWindows() : nullptr;
    const IMapWindowPtr Active = Windows ? Windows->GetActiveWindow() : nullptr;
    const IMapProjectionPtr Projection = Active ? Active->GetProjection() : nullptr;
    return Projection ? Projection->Scale() : 0;
}

// Sets the cache's preview definition for one drawing and puts the previous
// one back, also when the drawing throws.
class TPreviewDefGuard
{
public:
    explicit TPreviewDefGuard(const INVObjectPtr& Def)
    {
        if (!Def)
            return;
        FCache = Cache();
        if (!FCache)
            return;
        FPrevious = FCache->GetPreviewDef();
        FCache->SetPreviewDef(Def);
    }
    ~TPreviewDefGuard()
    {
        if (FCache)
            FCache->SetPreviewDef(FPrevious);
    }
    TPreviewDefGuard(const TPreviewDefGuard&) = delete;
    TPreviewDefGuard& operator=(const TPreviewDefGuard&) = delete;

private:
    IGRFCachePtr FCache;
    INVObjectPtr FPrevious;
};

// The draw configuration of objects without a layer's own: the table set and
// the object settings every graphic file starts with (the empty
// configuration's zero zooms would draw every symbol at no size).
TGrfDrawCfg DefaultDrawCfg(const TIdaFullName& Table)
{
    TGrfDrawCfg D;
    D.Table = Table;
    D.Obj = TGrfFileCfg::DefaultObjectCfg();
    return D;
}

// The draw configuration of the sample: its layer's for its table, or the
// default one with the table's palette and link table.
TGrfDrawCfg SampleDrawCfg(IGrfObject& C)
{
    TGrfDrawCfg D = DefaultDrawCfg(C.GetTable());
    const TLayerType Type = C.GetLayerType();
    if (Type != ltNone) {
        const ILayerMgrPtr Layers = Map ? Map->GetLayers() : nullptr;
        const std::shared_ptr<ILayerComm> Layer = Layers ? Layers->GetLayer(Type) : nullptr;
        if (const ILayerConfigPtr Cfg = Layer ? Layer->Cfg() : nullptr)
            Cfg->GetDrawCfg(C.GetSharingName(), C.GetTable(), D);
    } else if (const IGRFCachePtr c = Cache()) {
        D.Palette = std::dynamic_pointer_cast<IObjPalette>(
            c->CreateDefinition(Type, D.Table, PaletteKind, 0, 0, false));
        D.LinkTable = std::dynamic_pointer_cast<IObjLinkTable>(
            c->CreateDefinition(Type, D.Table, LinkTableKind, 0, 0, false));
    }
    D.Obj.LabelDisplayMode = ldmObject;
    return D;
}

// Whether C's style for D's style theme is nowhere to be found: neither D's
// styles nor its default styles apply it, and the application has not
// registered it. Applying it shapes C as the style says.
bool StyleMissing(IGrfObject& C, const TGrfDrawCfg& D)
{
    if (!D.Styles)
        return false;
    const QString S = C.GetStyle(D.StyleTheme);
    if (S.isEmpty() || D.Styles->StyleApply(S, C) || (D.DefaultStyles && D.DefaultStyles->StyleApply(S, C)))
        return false;
    const ILayerGRFPtr Grf = GrfLayer();
    const IGrfAppInterfacePtr App = Grf ? Grf->GetApp() : nullptr;
    return !App || !App->RegStyleExists(D.StyleTheme, S, C.GetKind());
}

// A definition of the sample: through the styles' link table when the
// sample has a style, else through the link table or in the sample's own
// table.
INVObjectPtr FindDefinition(IGrfObject& C, const TGrfDrawCfg& D, uint8_t Kind, const QString& Link, int32_t Number)
{
    TIdaFullName Table;
    if (D.Styles && C.StyleExists(D.StyleTheme)) {
        if (D.StylesLinkTable)
            Table = Link.isEmpty() ? D.StylesLinkTable->GetTable() : D.StylesLinkTable->LinkTable(Link);
    } else if (Link.isEmpty()) {
        Table = C.GetTable();
    } else if (D.LinkTable) {
        Table = D.LinkTable->LinkTable(Link);
    }
    const IGRFCachePtr c = Cache();
    return c ? c->CreateDefinition(ltGrf, Table, Kind, 0, Number, false) : nullptr;
}

// The rectangle A (along Y) by B (along X) centred on DefOrigin.
TMapRectF Centred(double A, double B)
{
    return TMapRectF{{DefOrigin.Y - A / 2, DefOrigin.X - B / 2}, {DefOrigin.Y + A / 2, DefOrigin.X + B / 2}, 0};
}

TMapRectF ContourRect(IGrfObject& C, IMapProjection& Projection, const TGrfDrawCfg& D)
{
    return LinesRect(C.Contour(Projection, D), 0);
}

bool HasAxes(const IObjArcShape& Shape) { return Shape.GetAxisA() > TinySize && Shape.GetAxisB() > TinySize; }

// The extent that the automatic scale fits, measured at the current view,
// and the units of the scale bar; false when the sample's definition is
// missing. A user line, hatch or symbol is measured as if its units were
// metres, so that one in points or pixels still fits the view.
bool AutoExtent(IGrfObject& C, IMapProjection& Projection, const TGrfDrawCfg& D, TMapRectF& R, TMapUnit& U)
{
    R = TMapRectF{};
    U = muMeter;
    const uint8_t Kind = C.GetKind();
    if (Kind == okPoint) {
        auto* P = dynamic_cast<IObjPoint*>(&C);
        if (!P || !FindDefinition(C, D, PointDefKind, P->GetDefLink(), P->GetDefNumber()))
            return false;
        U = P->GetUnits();
        P->SetUnits(muMeter);
        R = ContourRect(C, Projection, D);
    } else if (Kind == okLine || Kind == okArc) {
        if (auto* L = dynamic_cast<IObjLineDisplay*>(&C)) {
            if (L->GetLineMode() == dmCustom) {
                const auto Def = std::dynamic_pointer_cast<IObjLineDef>(
                    FindDefinition(C, D, LineDefKind, L->GetCustomDefLink(), L->GetCustomDefNumber()));
                if (!Def)
                    return false;
                U = L->GetCustomUnit();
                L->SetCustomUnit(muMeter);
                // Three repeat periods between the start and the end.
                const double Length = L->GetCustomZoomLength() *
                                      (3.0 * Def->GetLength() + Def->GetStartLength() + Def->GetEndLength());
                const double Width = L->GetCustomZoomWidth() * Def->GetWidth();
                R = Centred(Length, Width);
            } else {
                const TMapSize W = L->GetLineWidth();
                const double M = Projection.MapSize(W);
                U = W.Units;
                R = Centred(12 * M, 12 * M);
            }
        }
    } else if (Kind == okArea || Kind == okEllipse) {
        if (auto* A = dynamic_cast<IObjAreaDisplay*>(&C)) {
            if (A->GetFillingMode() == dmCustom) {
                const auto Def = std::dynamic_pointer_cast<IObjHatchDef>(FindDefinition(
                    C, D, HatchDefKind, A->GetCustomFillingDefLink(), A->GetCustomFillingDefNumber()));
                if (!Def)
                    return false;
                U = A->GetCustomFillingUnit();
                A->SetCustomFillingUnit(muMeter);
                // Three tiles each way: the tile's width along Y, its
                // height along X.
                R = Centred(3.0 * Def->GetWidth() * A->GetCustomFillingZoomWidth(),
                            3.0 * Def->GetHeight() * A->GetCustomFillingZoomHeight());
            } else {
                const TMapSize S = A->GetFillingHatchSize();
                const double M = Projection.MapSize(S);
                U = S.Units;
                R = Centred(12 * M, 12 * M);
            }
        }
    } else if (Kind == okText) {
        R = ContourRect(C, Projection, D);
    } else if (Kind == okDimension) {
        if (auto* Dim = dynamic_cast<IObjDimension*>(&C)) {
            const double M = Projection.MapSize(Dim->GetFontHeight());
            R = Centred(10 * M, 10 * M);
        }
    } else if (Kind == okPicture) {
        auto* Pic = dynamic_cast<IObjPicture*>(&C);
        if (Pic && Pic->GetWidth() >= TinySize && Pic->GetHeight() >= TinySize)
            R = ContourRect(C, Projection, D);
        else
            R = Centred(12, 8);
    }
    // An ellipse or arc with both semi-axes shows itself whole.
    if (Kind == okEllipse || Kind == okArc)
        if (auto* Shape = dynamic_cast<IObjArcShape*>(&C); Shape && HasAxes(*Shape)) {
            R = ContourRect(C, Projection, D);
            U = muMeter;
        }
    return true;
}

// An ellipse or arc without a size spans the middle of the view.
void SpanShape(IObjArcShape& Shape, double ViewWidth, double ViewHeight)
{
    Shape.SetOrigin(DefOrigin);
    if (Shape.GetAxisA() < TinySize || Shape.GetAxisB() < TinySize) {
        Shape.SetLockAxes(false);
        Shape.SetAxisB(SampleShare * ViewWidth);
        Shape.SetAxisA(SampleShare * ViewHeight);
    }
}

} // namespace

// ---- paint box ----------------------------------------------------------------------------------

TGrfPreviewPaintBox::TGrfPreviewPaintBox(TGrfPreviewFrame* Frame) : QWidget(Frame), FFrame(Frame)
{
    setObjectName(QStringLiteral("Paint"));
    // The image covers the whole box; nothing to erase under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TGrfPreviewPaintBox::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    FFrame->PaintPaint(Painter);
}

// ---- frame --------------------------------------------------------------------------------------

TGrfPreviewFrame::TGrfPreviewFrame(QWidget* Owner) : TxFrame(Owner)
{
    setObjectName(QStringLiteral("GrfPreviewFrame"));
    resize(FrameWidth, FrameHeight);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Paint = new TGrfPreviewPaintBox(this);
    QPalette Colors = Paint->palette();
    Colors.setColor(QPalette::Window, Colors.color(QPalette::Button));
    Paint->setPalette(Colors);
    Layout->addWidget(Paint);

    PreviewPic = new QLabel(this);
    PreviewPic->setObjectName(QStringLiteral("PreviewPic"));
    PreviewPic->setGeometry(0, 0, PreviewPicWidth, PreviewPicHeight);
    PreviewPic->setScaledContents(true);
    PreviewPic->hide();

    PreviewMnu = new QMenu(this);
    PreviewMnu->setObjectName(QStringLiteral("PreviewMnu"));
    PreviewMnu->setToolTipsVisible(true);
    connect(Paint, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { PreviewMnu->popup(Paint->mapToGlobal(At)); });

    const auto Item = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* Action = new QAction(Caption, this);
        Action->setObjectName(QString::fromLatin1(Name));
        Action->setCheckable(true);
        if (!Hint.isEmpty()) {
            Action->setToolTip(Hint);
            Action->setStatusTip(Hint);
        }
        PreviewMnu->addAction(Action);
        return Action;
    };
    ShowScaleMnu = Item("ShowScaleMnu", QStringLiteral("Zobrazovat měřítko"), QString());
    ShowScaleMnu->setChecked(true);
    ShowLabelMnu = Item("ShowLabelMnu", QStringLiteral("Zobrazovat popisku"), QString());
    ShowLabelMnu->setChecked(true);
    ShowLabelMnu->setVisible(false);
    connect(ShowScaleMnu, &QAction::triggered, this, [this] { Redraw(); });
    connect(ShowLabelMnu, &QAction::triggered, this, [this] { Redraw(); });
    PreviewMnu->addSeparator();

    // Delphi-like radio items: checking one unchecks the rest, unchecking
    // one leaves none checked.
    ModeGroup = new QActionGroup(this);
    ModeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    AutoScaleMnu = Item("AutoScaleMnu", QStringLiteral("Automaticky"),
                        QStringLiteral("Vybere měřítko podle velikosti definice"));
    ViewScaleMnu = Item("ViewScaleMnu", QStringLiteral("Podle mapového okna"),
                        QStringLiteral("Měřítko podle měřítka aktivního mapového okna"));
    for (QAction* Mode : {AutoScaleMnu, ViewScaleMnu}) {
        ModeGroup->addAction(Mode);
        connect(Mode, &QAction::triggered, this, [this, Mode] { ModeClick(Mode); });
    }
    QAction* Sep2 = PreviewMnu->addSeparator();
    Sep2->setObjectName(QStringLiteral("Sep2"));
    for (size_t i = 0; i < ScaleItems.size(); ++i) {
        const TScaleItem& s = ScaleItems[i];
        QAction* Scale = Item(QStringLiteral("Scale%1Mnu").arg(s.Scale).toLatin1().constData(),
                              QString::fromLatin1(s.Caption), QString());
        Scale->setData(s.Scale);
        ModeGroup->addAction(Scale);
        connect(Scale, &QAction::triggered, this, [this, Scale] { ScaleClick(Scale); });
        ScaleMnu[i] = Scale;
    }
}

TGrfPreviewFrame::~TGrfPreviewFrame() = default;

void TGrfPreviewFrame::Preview(const std::shared_ptr<IGrfObject>& Obj) { Preview(Obj, nullptr); }

void TGrfPreviewFrame::Preview(const std::shared_ptr<IGrfObject>& Obj, const std::shared_ptr<INVObject>& PreviewDef)
{
    FObj = Obj;
    FPreviewDef = PreviewDef;
    Repaint();
}

void TGrfPreviewFrame::Repaint()
{
    Render(CurrentKey());
    Paint->update();
}

void TGrfPreviewFrame::Redraw() { Repaint(); }

void TGrfPreviewFrame::ModeClick(QAction* Item)
{
    Item->setChecked(true);
    Redraw();
}

void TGrfPreviewFrame::ScaleClick(QAction* Item)
{
    FScale = Item->data().toInt();
    Item->setChecked(true);
    Redraw();
}

void TGrfPreviewFrame::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    ShowScaleMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowScale"), true));
    if (FAllowShowLabel)
        ShowLabelMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("ShowLabel"), true));
    ShowLabelMnu->setVisible(FAllowShowLabel);
    FScale = Cfg->ReadInteger(Section, QStringLiteral("Scale"), DefaultScale);
    // A load starts from no mode, so that a stored scale without an item
    // leaves none checked whatever was checked before.
    for (QAction* Mode : ModeGroup->actions())
        Mode->setChecked(false);
    if (auto* Scale = findChild<QAction*>(QStringLiteral("Scale%1Mnu").arg(FScale), Qt::FindDirectChildrenOnly))
        Scale->setChecked(true);
    // In this order, so that the view mode wins over the automatic one and
    // that over the scale item.
    if (Cfg->ReadBoolean(Section, QStringLiteral("AutoScale"), true))
        AutoScaleMnu->setChecked(true);
    if (Cfg->ReadBoolean(Section, QStringLiteral("ViewScale"), false))
        ViewScaleMnu->setChecked(true);
    FKey = TRenderKey();
    Paint->update();
}

void TGrfPreviewFrame::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    Cfg->WriteBoolean(Section, QStringLiteral("ShowScale"), ShowScaleMnu->isChecked());
    if (FAllowShowLabel)
        Cfg->WriteBoolean(Section, QStringLiteral("ShowLabel"), ShowLabelMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("AutoScale"), AutoScaleMnu->isChecked());
    Cfg->WriteBoolean(Section, QStringLiteral("ViewScale"), ViewScaleMnu->isChecked());
    Cfg->WriteInteger(Section, QStringLiteral("Scale"), FScale);
}

void TGrfPreviewFrame::SetPreviewPicture(const QImage& Image)
{
    PreviewPic->setPixmap(QPixmap::fromImage(Image));
    FKey = TRenderKey();
    Paint->update();
}

QImage TGrfPreviewFrame::PreviewPicture() const { return PreviewPic->pixmap().toImage(); }

TGrfPreviewFrame::TRenderKey TGrfPreviewFrame::CurrentKey() const
{
    TRenderKey Key;
    Key.Width = Paint->width();
    Key.Height = Paint->height();
    const IPaintMgrPtr PaintMgr = PaintService();
    Key.BackgroundColor = PaintMgr ? PaintMgr->GetBackgroundColor() : FallbackBackground;
    Key.ErrorColor = PaintMgr ? PaintMgr->GetErrorColor() : FallbackError;
    Key.Resolution = PaintMgr ? PaintMgr->GetMonitorResolution() : FallbackResolution;
    if (ViewScaleMnu->isChecked())
        Key.ViewScale = ActiveWindowScale();
    return Key;
}

void TGrfPreviewFrame::PaintPaint(QPainter& Painter)
{
    const TRenderKey Key = CurrentKey();
    if (!(Key == FKey)) {
        try {
            Render(Key);
        } catch (const std::exception& e) {
            // A paint event cannot report; the log keeps what went wrong and
            // the box shows the background.
            WriteLogLineFmt(mtErr, QStringLiteral("%s: %s"),
                            {ClassNameOf(typeid(TGrfPreviewFrame)), QString::fromUtf8(e.what())});
        }
    }
    DrawCachedBitmap(Painter);
}

bool TGrfPreviewFrame::DrawCachedBitmap(QPainter& Painter)
{
    if (!Painter.isActive() || FBitmap.isNull()) {
        WriteLogLineFmt(mtErr, QStringLiteral("%s: DrawCachedBitmap error"), {ClassNameOf(typeid(TGrfPreviewFrame))});
        return false;
    }
    Painter.drawImage(0, 0, FBitmap);
    return true;
}

void TGrfPreviewFrame::Render(const TRenderKey& Key)
{
    FKey = Key;
    FShownMessage.clear();
    FShownScale = 0;
    FShownExtent = TMapRectF{};
    FShownUnits = muMeter;
    if (Key.Width <= 0 || Key.Height <= 0) {
        FBitmap = QImage();
        return;
    }
    FBitmap = QImage(Key.Width, Key.Height, QImage::Format_ARGB32_Premultiplied);
    FBitmap.fill(QColor::fromRgb(Key.BackgroundColor).rgb());
    if (!FObj) {
        DrawMessage(Key, NoPreviewText);
        MakeOpaque(Key);
        return;
    }
    try {
        const TPreviewDefGuard Guard(FPreviewDef);
        DrawSample(Key);
    } catch (...) {
        // What it shows is not what the settings say: the next paint tries
        // again.
        FKey = TRenderKey();
        throw;
    }
    MakeOpaque(Key);
}

void TGrfPreviewFrame::MakeOpaque(const TRenderKey& Key)
{
    // An opaque image without an alpha channel is copied by the paints
    // pixel for pixel, without blending; a translucent background shows the
    // box's own colour through.
    if (qAlpha(Key.BackgroundColor) == 255) {
        FBitmap.convertTo(QImage::Format_RGB32);
        return;
    }
    QImage Opaque(FBitmap.size(), QImage::Format_RGB32);
    Opaque.fill(Paint->palette().color(QPalette::Window));
    QPainter(&Opaque).drawImage(0, 0, FBitmap);
    FBitmap = std::move(Opaque);
}

void TGrfPreviewFrame::DrawMessage(const TRenderKey& Key, const QString& Text)
{
    FShownMessage = Text;
    FShownScale = 0;
    QPainter Painter(&FBitmap);
    // The service's colour without its alpha: the box is opaque.
    Painter.fillRect(FBitmap.rect(), QColor(qRed(Key.BackgroundColor), qGreen(Key.BackgroundColor),
                                             qBlue(Key.BackgroundColor)));
    QFont Font = font();
    Font.setPointSize(MessageFontSize);
    Painter.setFont(Font);
    Painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    Painter.drawText(FBitmap.rect(), Qt::AlignCenter | Qt::TextSingleLine, Text);
}

void TGrfPreviewFrame::DrawSample(const TRenderKey& Key)
{
    const IGrfObjectPtr C = FObj->DuplicateGrf();
    if (!C)
        return DrawMessage(Key, NoPreviewText);
    TGrfDrawCfg D = SampleDrawCfg(*C);

    TMapCanvasGdi::Ptr K = TMapCanvasGdi::CreateFromImage(&FBitmap);
    K->SetBkColor(Key.BackgroundColor);
    K->SetErrorColor(Key.ErrorColor);
    K->Clear();
    K->SetQuality(rqBest);

    if (StyleMissing(*C, D)) {
        K.reset();
        return DrawMessage(Key, StyleNotFoundText);
    }

    // Placement of the kinds with one origin.
    const uint8_t Kind = C->GetKind();
    switch (Kind) {
    case okPoint:
        if (auto* P = dynamic_cast<IObjPoint*>(C.get()))
            P->SetOrigin(DefOrigin);
        break;
    case okEllipse:
    case okArc:
        if (auto* Shape = dynamic_cast<IObjArcShape*>(C.get()))
            Shape->SetOrigin(DefOrigin);
        break;
    case okText:
        if (auto* T = dynamic_cast<IObjTextEx*>(C.get()))
            T->SetOrigin(DefOrigin);
        if (auto* T = dynamic_cast<IObjText*>(C.get()); T && T->GetText().isEmpty())
            T->SetText(QStringLiteral("Text"));
        break;
    case okPicture:
        if (auto* Pic = dynamic_cast<IObjPicture*>(C.get())) {
            Pic->SetOrigin(DefOrigin);
            const IPicturePtr Own = Pic->GetPicture();
            const QImage Sample = PreviewPicture();
            if (Own && Own->IsEmpty() && !Sample.isNull())
                if (auto* Gdi = dynamic_cast<IGdiPicture*>(Own.get()))
                    Gdi->LoadFromBitmap(Sample);
        }
        break;
    default:
        break;
    }

    if (C->GetLabelText(D.LabelTheme).isEmpty())
        C->SetLabelText(D.LabelTheme, QStringLiteral("popiska"));
    C->SetLabelDraw(FAllowShowLabel && ShowLabelMnu->isChecked());

    IMapProjection& Pr = *K->Projection();
    Pr.SetProjection(Key.Resolution, DefOrigin, FScale, 0);
    TMapUnit U = muMeter;
    if (AutoScaleMnu->isChecked()) {
        Pr.SetProjection(Key.Resolution, DefOrigin, MeasureScale, 0);
        TMapRectF R;
        if (!AutoExtent(*C, Pr, D, R, U)) {
            K.reset();
            return DrawMessage(Key, DefinitionNotFoundText);
        }
        FShownExtent = R;
        Pr.SetProjection(Key.Resolution, ScaleRectF(R, ExtentMargin), TMapScaleRange{0, 0});
    } else if (ViewScaleMnu->isChecked() && Key.ViewScale > 0) {
        Pr.SetProjection(Key.Resolution, DefOrigin, Key.ViewScale, 0);
    }
    FShownScale = Pr.Scale();
    FShownUnits = U;

    // The sample geometry spans the middle of the view.
    const double VW = Pr.ViewWidth();
    const double VH = Pr.ViewHeight();
    const double dY = SampleShare * VW;
    const double dX = SampleShare * VH;
    TDynCoordFArray Marks;
    switch (Kind) {
    case okPoint:
        if (auto* P = dynamic_cast<IObjPoint*>(C.get()))
            Marks << P->GetOrigin();
        break;
    case okLine:
        if (auto* L = dynamic_cast<IObjLine*>(C.get())) {
            L->ClearDescription();
            L->ElementAdd({TMapCoordF(DefOrigin.Y - dY, DefOrigin.X), TMapCoordF(DefOrigin.Y + dY, DefOrigin.X)});
            Marks = L->GetElementCoords(0);
        }
        break;
    case okArea:
        if (auto* A = dynamic_cast<IObjArea*>(C.get())) {
            A->ClearDescription();
            A->SetElements(
                {{TMapCoordF(DefOrigin.Y - dY, DefOrigin.X - dX), TMapCoordF(DefOrigin.Y - dY, DefOrigin.X + dX),
                  TMapCoordF(DefOrigin.Y + dY, DefOrigin.X + dX), TMapCoordF(DefOrigin.Y + dY, DefOrigin.X - dX)}});
            Marks = A->GetElementCoords(0);
        }
        break;
    case okText:
        Marks << C->GetOrigin();
        break;
    case okEllipse:
    case okArc:
        if (auto* Shape = dynamic_cast<IObjArcShape*>(C.get())) {
            SpanShape(*Shape, VW, VH);
            Marks << DefOrigin;
        }
        break;
    case okDimension:
        if (auto* Dim = dynamic_cast<IObjDimension*>(C.get())) {
            const TMapCoordF B(DefOrigin.Y - dY, DefOrigin.X + 0.5 * dX);
            Dim->SetPointA(TMapCoordF(DefOrigin.Y + dY, DefOrigin.X + 0.5 * dX));
            Dim->SetPointB(B);
            Dim->SetPointC(B);
            Dim->SetLeaderDistance(float(dX));
            Marks << Dim->GetPointA() << Dim->GetPointB();
        }
        break;
    case okPicture:
        if (auto* Pic = dynamic_cast<IObjPicture*>(C.get())) {
            if (Pic->GetWidth() < TinySize || Pic->GetHeight() < TinySize) {
                double W = 2 * dY;
                double H = 2 * dX;
                // Shortened to the sample picture's proportions.
                const double Aspect = double(PreviewPic->height()) / PreviewPic->width();
                if (Aspect > H / W)
                    W = H / Aspect;
                else
                    H = W * Aspect;
                Pic->SetWidth(float(W));
                Pic->SetHeight(float(H));
            }
            Marks << C->GetOrigin();
        }
        break;
    default:
        break;
    }

    if (Kind != okGroup)
        C->Draw(*K, D, dmNormal);
    for (const TMapCoordF& M : Marks) {
        K->DrawPoint(M, MarkShadow, ptCross, ps5, 1, 1);
        K->DrawPoint(M, MarkColor, ptCross, ps5, 0, 0);
    }

    if (ShowScaleMnu->isChecked()) {
        // From the view's corner of least Y and X: Y grows to the left and
        // X downwards, so this is in from the right and up from the bottom.
        const TMapRectF B = Pr.BoundingRect();
        const double Px = Pr.OnePixelSize();
        const TMapCoordF At(B.P1.Y + ScaleBarRight * Px, B.P1.X + (Pr.ClientHeight() - ScaleBarBottom) * Px);
        DrawScale(*K, U, At, ScaleBarWidth, ScaleBarHeight, ScaleBarPen, ScaleBarFont, ScaleBarOpacity);
    }
}
