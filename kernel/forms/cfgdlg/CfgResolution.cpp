/*
 * Reads, edits and writes one screen resolution, and draws two rulers at that resolution to be
 * held against a real one. Typing and dragging meet in the spin box: a drag reports whole steps,
 * the spin box changes, and its signal marks the value as changed, decides whether it may be saved
 * and renders the preview again. The preview is a ready image that painting only copies. Loading
 * takes the same path and puts the change marker right afterwards.
 */
#include "kernel/forms/cfgdlg/CfgResolution.h"

#include "kernel/controls/ValueState.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/forms/cfgdlg/CfgDlgServices.h"
#include "kernel/forms/cfgdlg/CfgPageActions.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>

#include <cmath>

namespace {

const QString ValueKey = QStringLiteral("Value");
constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t White = 0xFFFFFFFF;
// The band of the rulers inside the preview.
constexpr int BandInsetX = 5;
constexpr int BandInsetY = 12;
// Ticks of each ruler, their steps and the steps of the numbered long ones.
constexpr int TickCount = 101;
constexpr double MmStep = 5;      // millimetres
constexpr double PointStep = 36;  // printer's points
constexpr double PointLabel = 72; // printer's points
constexpr double LongTick = 6;    // printer's points
constexpr double ShortTick = 3;   // printer's points
constexpr double LabelHeight = 7; // printer's points

uint32_t ArgbOf(const QColor& Color) { return Color.rgba(); }

} // namespace

// ---- the preview box ------------------------------------------------------------------

TCfgResolutionPaint::TCfgResolutionPaint(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("Paint"));
    setCursor(Qt::SizeHorCursor);
}

void TCfgResolutionPaint::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!Preview.isNull())
        p.drawImage(0, 0, Preview);
}

void TCfgResolutionPaint::mousePressEvent(QMouseEvent* e)
{
    // 0 means no drag: a press at the very left edge starts at 1.
    FDown = std::max(1, int(e->position().x()));
}

void TCfgResolutionPaint::mouseMoveEvent(QMouseEvent* e)
{
    if (FDown == 0 || e->buttons() == Qt::NoButton)
        return;
    // The division below truncates towards zero, so either direction needs five full pixels.
    // Pressed at 100 and moved to 112, delta is 12, steps is 2 and FDown becomes 110, leaving 2
    // pixels towards the next step.
    const int delta = int(e->position().x()) - FDown;
    const int steps = delta / TCfgResolution::DragPixelsPerDpi;
    if (steps == 0)
        return;
    // The rest of a step stays for the next move.
    FDown += steps * TCfgResolution::DragPixelsPerDpi;
    if (OnSteps)
        OnSteps(steps);
}

void TCfgResolutionPaint::mouseReleaseEvent(QMouseEvent*) { FDown = 0; }

// ---- the page -------------------------------------------------------------------------------

TCfgResolution::TCfgResolution(QWidget* Owner) : TCfgFrame(Owner)
{
    SetCaption(QStringLiteral("Kalibrace rozlišení obrazovky"));
    HeadPnl->setText(GetCaption());
    resize(560, 400);
    AddCacheActions(Actions);

    auto* caption = new QLabel(QStringLiteral("Rozlišení obrazovky"), this);
    caption->setGeometry(30, 40, 130, 21);
    ResolutionChg = new TValueState(this);
    ResolutionChg->setObjectName(QStringLiteral("ResolutionChg"));
    ResolutionChg->setGeometry(8, 42, 16, 16);
    ResolutionEdi = new QSpinBox(this);
    ResolutionEdi->setObjectName(QStringLiteral("ResolutionEdi"));
    // Wider than the accepted 10 to 500, so a number can be typed digit by digit: 120 passes
    // through 1, for which valueChanged disables the marker, then 12 and 120, which enable it
    // again.
    ResolutionEdi->setRange(1, 9999);
    ResolutionEdi->setGeometry(165, 40, 70, 21);
    auto* dpi = new QLabel(QStringLiteral("dpi"), this);
    dpi->setGeometry(240, 40, 30, 21);

    auto* hint = new QLabel(
        QStringLiteral("Rozlišení je třeba kalibrovat pro Váš monitor, aby mohl systém správně zobrazovat jednotky "
                       "zadané v metrech a tiskařských bodech. Přiložte pravítko na monitor a nastavte rozlišení tak, "
                       "aby se zobrazené pravítko krylo se skutečným.\n"
                       "Pozor! Pokud vyberete takové rozlišení monitoru, které neodpovídá jeho rozměrům, nebudou "
                       "přepočty správně fungovat pro svislou osu. \n"
                       "(1 bod = 1/72 palce = 0,353 mm)"),
        this);
    hint->setObjectName(QStringLiteral("HintLbl"));
    hint->setWordWrap(true);
    hint->setGeometry(8, 70, 540, 110);

    auto* group = new QGroupBox(QStringLiteral(" Měřítko "), this);
    group->setObjectName(QStringLiteral("ScaleGrp"));
    group->setGeometry(8, 190, 540, 120);
    Paint = new TCfgResolutionPaint(group);
    Paint->setGeometry(40, 20, 490, 90);
    auto* cm = new QLabel(QStringLiteral("cm"), group);
    cm->setGeometry(6, 30, 30, 16);
    auto* points = new QLabel(QStringLiteral("bodů"), group);
    points->setGeometry(6, 80, 34, 16);

    // Connected after setRange, which lifts the spin box's initial 0 to 1; with the connection
    // already made, that would mark a change while the page is being built.
    connect(ResolutionEdi, &QSpinBox::valueChanged, this, [this](int Value) { valueChanged(Value); });
    Paint->OnSteps = [this](int Steps) { ResolutionEdi->setValue(ResolutionEdi->value() + Steps); };
}

void TCfgResolution::resizeEvent(QResizeEvent* e)
{
    TCfgFrame::resizeEvent(e);
    repaintPreview();
}

void TCfgResolution::showValue(const IMapCfgStoragePtr& Cfg)
{
    const double value = Cfg->ReadFloat(GetSection(), ValueKey, CfgServices::ScreenResolution());
    FUpdating = true;
    ResolutionEdi->setValue(int(std::lround(value)));
    FUpdating = false;
    // setValue emits nothing when the number stays the same, so this direct call refreshes the
    // marker's enabled state and the preview in any case. FUpdating is false again by now, so the
    // call also marks the value as changed.
    valueChanged(ResolutionEdi->value());
}

void TCfgResolution::Load(const IMapCfgStoragePtr& Cfg)
{
    showValue(Cfg);
    // Has to follow showValue, which leaves the marker changed.
    ResolutionChg->SetChanged(false);
    ResolutionChg->SetEquivalent(Cfg->KeyExists(GetSection(), ValueKey));
}

void TCfgResolution::Default(const IMapCfgStoragePtr& Cfg)
{
    // Shows the same stored value or fallback as Load, but leaves it marked, so Save writes it
    // when it is within range.
    showValue(Cfg);
    ResolutionChg->SetChanged(true);
}

void TCfgResolution::Select() { ResolutionChg->SetChanged(true); }

void TCfgResolution::Save(const IMapCfgStoragePtr& Cfg)
{
    // Both conditions count: valueChanged disables the marker outside 10 to 500, so a changed
    // value such as 600 is not written even if Save runs without Validate.
    if (ResolutionChg->Changed() && ResolutionChg->Enabled())
        Cfg->WriteFloat(GetSection(), ValueKey, ResolutionEdi->value());
}

bool TCfgResolution::Validate(QWidget*& Focus, QString& Msg)
{
    const int value = ResolutionEdi->value();
    // An unmarked value passes even when out of range, because Save would not write it. Focus and
    // Msg are set only on refusal.
    if (!ResolutionChg->Changed() || (value >= MinResolution && value <= MaxResolution))
        return true;
    Focus = ResolutionEdi;
    Msg = QStringLiteral("Rozlišení obrazovky musí být od %1 do %2 dpi.").arg(MinResolution).arg(MaxResolution);
    return false;
}

void TCfgResolution::valueChanged(int Value)
{
    const bool valid = Value >= MinResolution && Value <= MaxResolution;
    ResolutionChg->SetEnabled(valid);
    if (!FUpdating)
        ResolutionChg->SetChanged(true);
    if (valid)
        repaintPreview();
}

void TCfgResolution::repaintPreview()
{
    const int value = ResolutionEdi->value();
    if (value < MinResolution || value > MaxResolution || Paint->width() <= 0 || Paint->height() <= 0)
        return;
    Paint->Preview = RenderPreview(Paint->size(), value);
    Paint->update();
}

QImage TCfgResolution::RenderPreview(const QSize& Size, double Dpi)
{
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    // The canvas paints on the image until it is freed.
    const std::function<void()> draw = [&] {
        const TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
        // One map metre is one millimetre of the screen.
        const IMapProjectionPtr pr = canvas->Projection();
        pr->SetProjection(Dpi, TMapCoordF{0, 0}, 1000, 0);
        const auto at = [&pr](double X, double Y) { return pr->TransformWF2R(TPointF{float(X), float(Y)}); };
        const double pxPerMm = Dpi / 25.4;
        // At 96 dpi a point is 1.333 pixels, so ticks 36 points apart are 48 pixels apart, and the
        // numbers 0, 72 and 144 stand 96 pixels, one inch, apart.
        const double pxPerPoint = Dpi / 72;

        // QImage does not initialise its pixels, so the background has to be painted before the
        // early return below.
        canvas->Clear(ArgbOf(QApplication::palette().color(QPalette::Button)));
        const double left = BandInsetX, right = Size.width() - BandInsetX;
        const double top = BandInsetY, bottom = Size.height() - BandInsetY;
        // Leaves only the lambda, so the image still comes back, with just the background. This
        // happens for sizes up to 10 pixels wide or 24 high.
        if (right <= left || bottom <= top)
            return;
        canvas->Pen()->Assign(dsSolid, TMapSize{0, muPixel}, White, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
                              lcwStandard, lchStandard, lcsCenter, dcFlat);
        canvas->Brush()->AssignSolid(White);
        canvas->FillPolygon(TDynCoordFArray{at(left, top), at(right, top), at(right, bottom), at(left, bottom)});

        canvas->Pen()->Assign(dsSolid, TMapSize{1, muPixel}, Black, lcNone, lcwStandard, lchStandard, lcsCenter, lcNone,
                              lcwStandard, lchStandard, lcsCenter, dcFlat);
        // One ruler: Count ticks Step pixels apart from the band's right end
        // leftwards, hanging from Base down (Down) or standing up; every
        // LabelEvery-th tick is long and numbered with Label(i).
        const auto ruler = [&](double Step, double Base, bool Down, int LabelEvery,
                               const std::function<int(int)>& Label) {
            const double sign = Down ? 1 : -1;
            canvas->Font()->Assign(QStringLiteral("Arial"), TMapSize{LabelHeight, muPoint}, {},
                                   {jhCenter, Down ? jvTop : jvBottom}, Black);
            canvas->DrawLine(TDynCoordFArray{at(left, Base), at(right, Base)});
            // Ticks stop at the left end of the band or at TickCount. At 96 dpi in a band 480
            // pixels wide, 5 mm is about 18.9 pixels, so i runs from 0 to 25; at 10 dpi it is
            // about 1.97 pixels and the cap ends the ruler at 500 mm.
            for (int i = 0; i < TickCount; ++i) {
                // Each position is computed from the right end, so rounding errors do not add up
                // from tick to tick.
                const double x = right - i * Step;
                if (x < left)
                    break;
                const bool isLong = i % LabelEvery == 0;
                const double length = (isLong ? LongTick : ShortTick) * pxPerPoint;
                canvas->DrawLine(TDynCoordFArray{at(x, Base), at(x, Base + sign * length)});
                // At 96 dpi a long tick is 6 points, or 8 pixels, so its number is placed 9 pixels
                // from Base, just past the tick's end.
                if (isLong)
                    canvas->DrawString(at(x, Base + sign * (length + 1)), 0, 1, 0, QString::number(Label(i)));
            }
        };
        // Millimetres above, numbered in whole centimetres.
        ruler(MmStep * pxPerMm, top + 1, true, 2, [](int i) { return i / 2; });
        // Printer's points below, numbered every 72.
        ruler(PointStep * pxPerPoint, bottom - 1, false, int(PointLabel / PointStep),
              [](int i) { return int(i * PointStep); });
    };
    draw();
    return image;
}
