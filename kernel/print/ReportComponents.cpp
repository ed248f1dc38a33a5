/*
 * Positions, edits, draws, saves and loads the pieces of a report template: captions, field
 * captions and values, system values, canvases and pictures. Millimetres are the lasting measure,
 * and the pixel geometry of the widget is derived from them through FDpi; BoundsChanged converts
 * the other way unless a thread flag says the pixels are merely following. Painting and printing
 * both pass through DrawInPoints, which scales the painter to points before the virtual Draw runs,
 * and derived classes draw their content first and the border last. Loading feeds XML values into
 * SetProperties, where an empty value leaves the property alone, and derived loaders run the base
 * loader before their own elements. Values shown at run time come from callbacks asked during
 * drawing, or beforehand by UpdateData when the component sizes itself.
 */
#include "kernel/print/ReportComponents.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/FloatPicture.h"
#include "kernel/base/IStream.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/Variants.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/print/CustomReport.h"
#include "kernel/print/ReportBranches.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <cmath>

namespace {

// Outlines a component on the design surface when its own pen is switched off.
constexpr uint32_t cDesignOutline = 0xFF808080;
// White with zero alpha, so painting with it leaves what lies beneath visible.
constexpr uint32_t cNoFill = 0x00FFFFFF;
constexpr uint32_t cBlack = 0xFF000000;

// Goes through fromRgba because constructing a QColor directly from a QRgb ignores the alpha, and
// cNoFill would then paint solid white.
QColor argb(uint32_t c)
{
    return QColor::fromRgba(c);
}

// An ARGB colour as a classic control colour: red in the low byte, no alpha.
qint64 argbToControl(uint32_t c)
{
    // 0xFF112233 becomes 0x332211: the lowest and third bytes trade places and the alpha is
    // dropped. The result is never negative, which SetBackgroundColor relies on when it compares
    // it with DiamondColor.
    return qint64(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

// Without a primary screen the resolution falls back to 96, so the pixel conversions that follow
// construction do not work with zero.
TrDpi screenDpi()
{
    if (auto* screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {96, 96};
}

Qt::PenStyle dashStyle(int Style)
{
    // The pen style is stored without a range check, so the default matters: a number outside 1..4
    // from a template draws a solid line.
    switch (Style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

Qt::Alignment horizontalAlignment(int Alignment)
{
    // 1 centres, 2 aligns right, and 0 or any other number aligns left.
    return Alignment == 1 ? Qt::AlignHCenter : (Alignment == 2 ? Qt::AlignRight : Qt::AlignLeft);
}

QString dotNumber(double Value)
{
    return FloatToStrDot(8, Value);
}

QString boolText(bool Value)
{
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

// The text of a child element, or a null QVariant when it is missing.
QVariant childText(const IXmlNodePtr& Node, const QString& Name)
{
    // A missing element and an empty one must stay distinguishable: loaders keep the current value
    // for the first in many cases, but apply the second.
    if (!Node)
        return {};
    const IXmlNodePtr child = Node->Find(Name);
    if (!child)
        return {};
    const QVariant v = child->Value();
    // In Qt 6 a variant holding a null string is not itself null, so callers testing isNull still
    // see this element as present.
    return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
}

// ZeroWhenMissing decides what a missing element means: 0.0 overwrites the property, while an
// empty variant makes SetProperties return without a change.
QVariant childNumber(const IXmlNodePtr& Node, const QString& Name, bool ZeroWhenMissing)
{
    const QVariant t = childText(Node, Name);
    if (t.isNull())
        return ZeroWhenMissing ? QVariant(0.0) : QVariant();
    return StrToFloatDefDot(t.toString(), 0);
}

QVariant childBool(const IXmlNodePtr& Node, const QString& Name)
{
    const QVariant t = childText(Node, Name);
    if (t.isNull())
        return {};
    return XmlStrToBool(t.toString(), false);
}

QVariant childUInt(const IXmlNodePtr& Node, const QString& Name)
{
    const QVariant t = childText(Node, Name);
    if (t.isNull())
        return {};
    // Parsed in 64 bits because an opaque colour exceeds a signed 32-bit number: 0xFF000000 is
    // saved as 4278190080, above the limit of 2147483647.
    return QVariant::fromValue<uint>(uint(StrToInt64DefDec(t.toString().trimmed(), 0)));
}

QVariant childInt(const IXmlNodePtr& Node, const QString& Name)
{
    const QVariant t = childText(Node, Name);
    if (t.isNull())
        return {};
    return int(StrToInt64DefDec(t.toString().trimmed(), 0));
}

// A choice given as a whole number, false when it lies outside First..Last:
// a template from elsewhere may hold any number, and a choice that does not
// exist changes nothing rather than ending the reading of the template.
bool choice(const QVariant& v, qint64 First, qint64 Last, qint64& Out)
{
    // The range is tested before the caller narrows the number. Cast to int first, 4294967297
    // would become 1 and pass as a valid choice. Out keeps its old value when the test fails.
    const qint64 n = VarToInt64(v);
    if (n < First || n > Last)
        return false;
    Out = n;
    return true;
}

// Goes by the stored type, not by whether the value converts to a number, so the text "0" is not
// numeric and TrDbData does not hide it as a zero.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isStream(const QVariant& v)
{
    return v.canConvert<IStreamPtr>() && v.typeId() == qMetaTypeId<IStreamPtr>();
}

// A date-time as the platform writes a date value: without a zero date
// part, and without a midnight time part.
QString dateTimeText(TDateTime Value)
{
    // The whole part of the value is the day and the fraction the time. 0.5 gives the time alone,
    // 2.0 the date alone and 2.25 both; 0 has neither part and is written as a date.
    const bool noDate = std::trunc(Value) == 0;
    const bool midnight = TimeOf(Value) == 0;
    if (noDate && !midnight)
        return TimeToStr(Value);
    if (midnight)
        return DateToStr(Value);
    return DateTimeToStr(Value);
}

// The text of a value handed to a component: dates and times as above,
// other values as the run time writes them, Null as empty text.
QString valueToText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return dateTimeText(QDateToDateTime(v.toDate()));
    case QMetaType::QTime:
        return dateTimeText(QTimeToDateTime(v.toTime()));
    case QMetaType::QDateTime:
        return dateTimeText(QDateTimeToDateTime(v.toDateTime()));
    default:
        break;
    }
    // A stream holds a picture and has no text form, so a caption that receives one shows nothing.
    if (isStream(v))
        return QString();
    return VarToStr(v);
}

// The size a picture of Picture pixels takes when fitted into Box pixels
// with its proportions, in points.
QSizeF fittedPoints(QSize Picture, QSize Box, const TrDpi& Dpi)
{
    // The smaller ratio wins so that both sides fit, and it may exceed 1, which enlarges small
    // pictures. A 200 × 100 picture in a 100 × 100 box gets 0.5, hence 100 × 50 pixels, or 75 ×
    // 37.5 points at 96 dpi. The picture's sides are divisors, so callers check beforehand that
    // both are above zero.
    const double scale = std::min(double(Box.width()) / Picture.width(), double(Box.height()) / Picture.height());
    return {PixelsToPoints(RoundEven(scale * Picture.width()), Dpi.X),
            PixelsToPoints(RoundEven(scale * Picture.height()), Dpi.Y)};
}

// An 8 × 8 device-pixel hatch in the colour on 0x00FFFFFF.
QBrush hatchBrush(TrHatchStyle Style, uint32_t Color, const TrDpi& Dpi)
{
    if (Style == rhsSolid)
        return QBrush(argb(Color));
    QImage tile(8, 8, QImage::Format_ARGB32);
    const uint8_t* rows = HatchPattern(Style);
    // The highest bit of a row byte is its leftmost pixel, so a row of 0x81 would colour x = 0 and
    // x = 7. The clear bits become fully transparent pixels rather than white ones.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tile.setPixel(x, y, (rows[y] & (0x80 >> x)) ? Color : cNoFill);
    // DrawInPoints has scaled the painter by Dpi / 72, and the brush transform is its inverse: at
    // 144 dpi the painter doubles and the brush halves, so one tile pixel covers one device pixel.
    QBrush brush(tile);
    // The pattern counts device pixels, whatever the painter's scale.
    if (Dpi.X > 0 && Dpi.Y > 0)
        brush.setTransform(QTransform::fromScale(72 / Dpi.X, 72 / Dpi.Y));
    return brush;
}

// A device whose one pixel is one point, for measuring texts in points.
const QImage& pointDevice()
{
    // Built once, at the first call. QImage keeps its resolution as whole dots per metre, so 72
    // dpi is stored as 2835, which reads back as a logical 72.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(RoundEven(72 / 0.0254));
        i.setDotsPerMeterY(RoundEven(72 / 0.0254));
        return i;
    }();
    return image;
}

// Guards the millimetre record while the pixel bounds follow it.
struct TFlagScope
{
    // The previous value is put back rather than false, so a scope nested in another does not end
    // the outer one early. The destructor also runs when an exception leaves the block.
    bool& Flag;
    bool Old;
    explicit TFlagScope(bool& f) : Flag(f), Old(f) { Flag = true; }
    ~TFlagScope() { Flag = Old; }
};

// Belongs to the thread, not to one component: while it is set, BoundsChanged in the base class
// returns early for whichever component it is called on.
thread_local bool tApplyingMm = false;

} // namespace

// ---------------------------------------------------------------------------
// TrCustomComponent

TrCustomComponent::TrCustomComponent(TrCustomBranch* Owner) : TDesigningComponent(Owner), FOwner(Owner)
{
    // The derived constructors call InitSize after this, and the pixel size given there is turned
    // into millimetres with this resolution.
    FDpi = screenDpi();
}

TrCustomComponent::~TrCustomComponent() = default;

// The default size is in pixels, so the millimetres it stands for depend on the resolution in
// force at construction.
void TrCustomComponent::InitSize(TrComponentType Type)
{
    const QSize size = DefaultComponentSize(Type);
    SetBounds(0, 0, size.width(), size.height());
}

void TrCustomComponent::BoundsChanged()
{
    // Bounds set in pixels (by the mouse, by the branch) become the
    // millimetres the template keeps; bounds that follow the millimetres do
    // not round them back.
    if (tApplyingMm)
        return;
    // Each axis uses its own resolution, because a device may differ across and down. 96 pixels at
    // 96 dpi are 25.4 mm.
    FMmData.Left = PixelsToMm(x(), FDpi.X);
    FMmData.Top = PixelsToMm(y(), FDpi.Y);
    FMmData.Width = PixelsToMm(width(), FDpi.X);
    FMmData.Height = PixelsToMm(height(), FDpi.Y);
}

// Counts up from 1 and takes the first free number, so gaps are reused: with "Popiska 1" and
// "Popiska 3" on the branch the next name is "Popiska 2". Without an owner there is nothing to
// clash with and the number is 1.
QString TrCustomComponent::MakeUniqueName(TrCustomBranch* Owner, const QString& BaseName)
{
    for (int i = 1;; ++i) {
        const QString name = BaseName + QLatin1Char(' ') + QString::number(i);
        if (!Owner || !Owner->ComponentExists(name))
            return name;
    }
}

TPropertyKinds TrCustomComponent::GetPropertyKinds() const
{
    // The set is a range over the order in which TPropertyKind declares its values, so a kind
    // inserted between these two joins it, here and in the derived classes that build on such
    // ranges.
    return PropertyKindRange(pkLeft, pkPenWidth);
}

void TrCustomComponent::SetBackgroundColor(uint32_t Value)
{
    FBackgroundColor = Value;
    // A diamond colour equal to the new background would disappear into it, so it changes to the
    // conflict colour. Negative values are left out of the comparison, as argbToControl yields
    // none.
    if (DiamondColor() >= 0 && DiamondColor() == argbToControl(Value))
        SetDiamondColor(argbToControl(FConflictColor));
    update();
}

// Keeps the millimetres and recomputes the pixels: 25.4 mm goes from 96 pixels at 96 dpi to 192 at
// 192 dpi. FDpi has to be replaced before the four calls, since ApplyMm converts with it. When the
// old resolution was zero on both axes, the geometry stays as it is.
void TrCustomComponent::SetDpi(const TrDpi& Value)
{
    const TrDpi old = FDpi;
    FDpi = Value;
    if ((old.X != 0 || old.Y != 0) && (old.X != Value.X || old.Y != Value.Y)) {
        const TrCustomData mm = FMmData;
        SetProperties(pkLeft, double(mm.Left));
        SetProperties(pkTop, double(mm.Top));
        SetProperties(pkWidth, double(mm.Width));
        SetProperties(pkHeight, double(mm.Height));
    }
}

// Stores the exact millimetres and lets the pixels follow. 10 mm at 96 dpi is about 37.8 pixels; a
// whole number of pixels converted back would no longer be 10, so the flag stops BoundsChanged
// from overwriting the record.
void TrCustomComponent::ApplyMm(TPropertyKind Kind, double Mm)
{
    TFlagScope scope(tApplyingMm);
    // moveLeft and moveTop keep the size, while setWidth and setHeight keep the top-left corner,
    // so each kind changes one of the four measures alone.
    QRect r = geometry();
    switch (Kind) {
    case pkLeft:
        FMmData.Left = TMilimeters(Mm);
        r.moveLeft(MmToPixels(FDpi.X, FMmData.Left));
        break;
    case pkTop:
        FMmData.Top = TMilimeters(Mm);
        r.moveTop(MmToPixels(FDpi.Y, FMmData.Top));
        break;
    case pkWidth:
        FMmData.Width = TMilimeters(Mm);
        r.setWidth(MmToPixels(FDpi.X, FMmData.Width));
        break;
    case pkHeight:
        FMmData.Height = TMilimeters(Mm);
        r.setHeight(MmToPixels(FDpi.Y, FMmData.Height));
        break;
    default:
        return;
    }
    setGeometry(r);
    // Under the flag the base version returns at once, but the call still reaches TrPicture, which
    // has to drop its cached image when the size changes.
    BoundsChanged();
}

QVariant TrCustomComponent::GetProperties(TPropertyKind Kind)
{
    switch (Kind) {
    case pkName: return FComponentName;
    // Position and size are computed from the present pixels, not taken from FMmData, so a value
    // that is not a whole number of pixels comes back slightly different from what was set.
    case pkLeft: return double(PixelsToMm(x(), FDpi.X));
    case pkTop: return double(PixelsToMm(y(), FDpi.Y));
    case pkWidth: return double(PixelsToMm(width(), FDpi.X));
    case pkHeight: return double(PixelsToMm(height(), FDpi.Y));
    case pkAnchorsLeft: return FAnchors.Contains(akLeft);
    case pkAnchorsTop: return FAnchors.Contains(akTop);
    case pkAnchorsRight: return FAnchors.Contains(akRight);
    case pkAnchorsBottom: return FAnchors.Contains(akBottom);
    case pkPenDraw: return FPenData.Draw;
    case pkPenColor: return QVariant::fromValue<uint>(FPenData.Color);
    case pkPenStyle: return FPenData.Style;
    case pkPenWidth: return FPenData.Width;
    default: return {};
    }
}

void TrCustomComponent::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    // Loaders depend on this: a missing element arrives as an empty value and leaves the property
    // as it was.
    if (VarIsEmpty(Value))
        return;
    auto anchor = [&](TrAnchorKind a) {
        if (VarToBool(Value))
            FAnchors.Include(a);
        else
            FAnchors.Exclude(a);
    };
    switch (Kind) {
    case pkName: {
        const QString name = VarToStr(Value);
        if (name == FComponentName)
            break;
        // A name held by a sibling, compared without regard to case, is refused silently and the
        // old name stays. A component loaded or pasted with a taken name therefore keeps the
        // unique one from its constructor. Skipping this component lets a name change in letter
        // case alone.
        if (FOwner)
            for (TrCustomComponent* c : FOwner->Components())
                if (c != this && AnsiSameText(c->ComponentName(), name))
                    return;
        FComponentName = name;
        break;
    }
    case pkLeft:
    case pkTop:
    case pkWidth:
    case pkHeight: ApplyMm(Kind, VarToFloat(Value)); break;
    case pkAnchorsLeft: anchor(akLeft); break;
    case pkAnchorsTop: anchor(akTop); break;
    case pkAnchorsRight: anchor(akRight); break;
    case pkAnchorsBottom: anchor(akBottom); break;
    case pkPenDraw: FPenData.Draw = VarToBool(Value); break;
    case pkPenColor: FPenData.Color = uint32_t(VarToInt64(Value)); break;
    case pkPenStyle: FPenData.Style = int(VarToInt64(Value)); break;
    case pkPenWidth: FPenData.Width = VarToFloat(Value); break;
    default: return;
    }
    update();
}

// The pen width is kept in pixels: 2 pixels at 96 dpi are 1.5 points. With the pen off the answer
// is one pixel, since the design surface still draws an outline and the inner rectangle still
// leaves room for it.
float TrCustomComponent::PenWidthPoints() const
{
    return FPenData.Draw ? PixelsToPoints(RoundEven(FPenData.Width), FDpi.X) : PixelsToPoints(1, FDpi.X);
}

uint32_t TrCustomComponent::PenColor() const
{
    // The order settles the precedence: a colour that matches the background is replaced first,
    // and monochrome then overrides whatever was chosen with black.
    uint32_t c = FPenData.Draw ? FPenData.Color : cDesignOutline;
    if (FResolveConflict && c == FBackgroundColor)
        c = FConflictColor;
    if (FMonochrome)
        c = cBlack;
    return c;
}

// A pen straddles the line it draws, so the rectangle is moved in by half the pen's width to keep
// the border within the bounds. For 96 × 48 pixels at 96 dpi and a pen of 2 pixels, the 72 × 36
// points become 70.5 × 34.5 starting at 0.75. At least one point is taken off the size, even for a
// thinner pen.
QRectF TrCustomComponent::DrawingRect() const
{
    const double w = PenWidthPoints();
    const double m = std::max(w, 1.0);
    return {w / 2, w / 2, PixelsToPoints(width(), FDpi.X) - m, PixelsToPoints(height(), FDpi.Y) - m};
}

// Takes off the inner half of the pen as well, leaving the area the border does not cover. In the
// example of DrawingRect this starts at 1.5 and measures 69 × 33 points.
QRectF TrCustomComponent::InnerRect() const
{
    const double w = PenWidthPoints();
    return DrawingRect().adjusted(w / 2, w / 2, -w / 2, -w / 2);
}

QFont TrCustomComponent::MakeFont(const QString& Name, double Size, TrFontStyles Style, const QPainter& Painter)
{
    QFont font(Name);
    font.setStyleHint(QFont::SansSerif);
    // Qt sizes a font by the device's resolution before the painter's
    // transform; the transform already turns points into pixels.
    const int dpi = Painter.device() ? Painter.device()->logicalDpiY() : 72;
    // 12 points on a 96 dpi device are requested as 9, which Qt turns into 12 units; the painter's
    // scale of 96 / 72 makes these 16 pixels, which is 12 points again. The lower limits keep the
    // size above zero, as Qt demands, and the divisor too.
    font.setPointSizeF(std::max(Size, 0.01) * 72.0 / std::max(dpi, 1));
    font.setBold(Style.Contains(rfsBold));
    font.setItalic(Style.Contains(rfsItalic));
    font.setUnderline(Style.Contains(rfsUnderline));
    font.setStrikeOut(Style.Contains(rfsStrikeout));
    return font;
}

void TrCustomComponent::Draw(QPainter& Painter, TrPrintMode Mode)
{
    // With its pen off a component prints no border, but the design surface draws a dashed outline
    // so that it can still be seen.
    if (Mode != rpmWizard && !FPenData.Draw)
        return;
    QPen pen(argb(PenColor()));
    pen.setWidthF(PenWidthPoints());
    pen.setStyle(dashStyle(FPenData.Draw ? FPenData.Style : 1));
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(5);
    Painter.setPen(pen);
    // TrCustomCaption::Draw may leave its hatch brush set on the painter. Without this line the
    // border rectangle would be filled with it, over the text just drawn.
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(DrawingRect());
}

void TrCustomComponent::DrawInPoints(QPainter& Painter, TrPrintMode Mode)
{
    // A resolution of zero or less gives no usable scale, so nothing is drawn. Code called from
    // here, such as the canvas, may therefore divide by FDpi.
    if (FDpi.X <= 0 || FDpi.Y <= 0)
        return;
    Painter.save();
    // Restored also when a drawing callback raises: the painter goes on
    // drawing the rest of the page.
    const auto restore = qScopeGuard([&Painter] { Painter.restore(); });
    // From here one unit is one point: at 96 dpi 72 units span 96 pixels. The virtual Draw and the
    // rectangles it uses count on this scale.
    Painter.scale(FDpi.X / 72, FDpi.Y / 72);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::TextAntialiasing, true);
    Draw(Painter, Mode);
}

void TrCustomComponent::Paint(QPainter& Painter)
{
    DrawInPoints(Painter, rpmWizard);
}

// The component draws from the origin and ignores its own position, so the caller has to move the
// painter to the component's corner first.
void TrCustomComponent::PrintTo(QPainter* Painter, TrPrintMode Mode)
{
    if (Painter)
        DrawInPoints(*Painter, Mode);
}

void TrCustomComponent::UpdateHint(QWidget*, const QRect& Bounds, TComponentHandlerAction Kind, QString& Text)
{
    // Whole millimetres are shown while the mouse moves in pixels, about 0.26 mm each at 96 dpi,
    // so several neighbouring positions give the same text.
    auto mm = [](int Pixels, double Dpi) { return FormatFloat(QStringLiteral("0"), PixelsToMm(Pixels, Dpi)); };
    if (Kind == chaMoving)
        Text = QStringLiteral("Pozice: ") + mm(Bounds.left(), FDpi.X) + QStringLiteral(", ") + mm(Bounds.top(), FDpi.Y) +
               QStringLiteral(" [mm]");
    else if (Kind == chaResizing)
        Text = QStringLiteral("Rozměry: ") + mm(Bounds.width(), FDpi.X) + QLatin1Char('x') +
               mm(Bounds.height(), FDpi.Y) + QStringLiteral(" [mm]");
    else
        Text.clear();
}

void TrCustomComponent::UpdateAnchors(double dy, double dx)
{
    double paperW = 0, paperH = 0, templW = 0, templH = 0;
    TrMargins margins;
    if (FOwner) {
        margins = FOwner->rMargins();
        if (TcrCustomReport* report = FOwner->Report()) {
            paperW = report->PaperWidth();
            paperH = report->PaperHeight();
            templW = report->TemplateWidth();
            templH = report->TemplateHeight();
        }
    }
    // One axis: the anchors of its two edges, the millimetre position and
    // size, the change of the paper, the paper and template extents and the
    // margins across it; gives the new pixel position and size.
    auto axis = [](bool Near, bool Far, double PosMm, double SizeMm, double Delta, double Paper, double Templ,
                   double Margins, double Dpi, int& Pos, int& Size) {
        // Both edges anchored: the near one stays and the size takes the whole change, so 50 mm
        // grows to 70 when the paper gains 20.
        if (Near && Far) {
            Size = MmToPixels(Dpi, SizeMm + Delta);
        } else if (Far) {
            // Only the far edge anchored: the component keeps its size and moves with that edge.
            Pos = MmToPixels(Dpi, PosMm + Delta);
        } else if (!Near) {
            // Neither edge anchored: the centre keeps its share of the printable extent. With a
            // template of 210 mm, margins of 20, and a component 20 wide at 85, the centre lies at
            // 95 of 190; on paper of 297 mm it goes to 138.5 of 277, so the position is 128.5.
            // With only the near edge anchored no case applies and the pixels stay.
            const double printable = Templ - Margins;
            if (printable != 0) {
                const double pos = (Paper - Margins) * (SizeMm / 2 + PosMm) / printable - SizeMm / 2;
                Pos = MmToPixels(Dpi, pos);
            }
        }
    };
    // Starts from the current pixels, so whatever axis leaves untouched keeps its value.
    QRect r = geometry();
    int left = r.left(), top = r.top(), w = r.width(), h = r.height();
    axis(FAnchors.Contains(akLeft), FAnchors.Contains(akRight), FMmData.Left, FMmData.Width, dx, paperW, templW,
         double(margins.Left) + margins.Right, FDpi.X, left, w);
    axis(FAnchors.Contains(akTop), FAnchors.Contains(akBottom), FMmData.Top, FMmData.Height, dy, paperH, templH,
         double(margins.Top) + margins.Bottom, FDpi.Y, top, h);
    // The pixels move but FMmData keeps the template's layout. dx and dy therefore count from the
    // template, not from the previous call, and repeated calls for different papers do not add up.
    TFlagScope scope(tApplyingMm);
    setGeometry(left, top, w, h);
    BoundsChanged();
}

void TrCustomComponent::SaveToXML(const IXmlNodePtr& Element)
{
    Element->WriteStr(QStringLiteral("name"), FComponentName);
    IXmlNodePtr position = Element->Write(QStringLiteral("position"), QVariant());
    // Written from the pixels, like GetProperties, so the file holds the size as shown rather than
    // the unrounded millimetres.
    position->WriteStr(QStringLiteral("left"), dotNumber(PixelsToMm(x(), FDpi.X)));
    position->WriteStr(QStringLiteral("top"), dotNumber(PixelsToMm(y(), FDpi.Y)));
    IXmlNodePtr size = Element->Write(QStringLiteral("size"), QVariant());
    size->WriteStr(QStringLiteral("width"), dotNumber(PixelsToMm(width(), FDpi.X)));
    size->WriteStr(QStringLiteral("height"), dotNumber(PixelsToMm(height(), FDpi.Y)));
    IXmlNodePtr anchors = Element->Write(QStringLiteral("anchors"), QVariant());
    anchors->WriteStr(QStringLiteral("left"), boolText(FAnchors.Contains(akLeft)));
    anchors->WriteStr(QStringLiteral("top"), boolText(FAnchors.Contains(akTop)));
    anchors->WriteStr(QStringLiteral("right"), boolText(FAnchors.Contains(akRight)));
    anchors->WriteStr(QStringLiteral("bottom"), boolText(FAnchors.Contains(akBottom)));
    Element->WriteStr(QStringLiteral("selected"), boolText(Selected()));
    IXmlNodePtr pen = Element->Write(QStringLiteral("pen"), QVariant());
    pen->WriteStr(QStringLiteral("draw"), boolText(FPenData.Draw));
    pen->WriteStr(QStringLiteral("color"), QString::number(FPenData.Color));
    pen->WriteStr(QStringLiteral("style"), QString::number(FPenData.Style));
    pen->WriteStr(QStringLiteral("width"), dotNumber(FPenData.Width));
}

void TrCustomComponent::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    if (!Element)
        return;
    // Set through the property so that the clash check applies; a missing or taken name leaves the
    // one given by the constructor.
    SetProperties(pkName, childText(Element, QStringLiteral("name")));
    // A missing position element leaves the place alone, but inside an existing one a missing
    // coordinate counts as 0. Size works the same way.
    if (IXmlNodePtr position = Element->Find(QStringLiteral("position"))) {
        SetProperties(pkLeft, childNumber(position, QStringLiteral("left"), true));
        SetProperties(pkTop, childNumber(position, QStringLiteral("top"), true));
    }
    if (IXmlNodePtr size = Element->Find(QStringLiteral("size"))) {
        SetProperties(pkWidth, childNumber(size, QStringLiteral("width"), true));
        SetProperties(pkHeight, childNumber(size, QStringLiteral("height"), true));
    }
    // Anchors are read from version 3 on; for an older template the component keeps those it
    // already has.
    if (Version >= 3)
        if (IXmlNodePtr anchors = Element->Find(QStringLiteral("anchors"))) {
            SetProperties(pkAnchorsLeft, childBool(anchors, QStringLiteral("left")));
            SetProperties(pkAnchorsTop, childBool(anchors, QStringLiteral("top")));
            SetProperties(pkAnchorsRight, childBool(anchors, QStringLiteral("right")));
            SetProperties(pkAnchorsBottom, childBool(anchors, QStringLiteral("bottom")));
        }
    const QVariant selected = childBool(Element, QStringLiteral("selected"));
    // Unlike most properties, a missing mark does not keep the present state: the component ends
    // up deselected.
    SetSelected(selected.isValid() && selected.toBool());
    if (IXmlNodePtr pen = Element->Find(QStringLiteral("pen"))) {
        SetProperties(pkPenDraw, childBool(pen, QStringLiteral("draw")));
        SetProperties(pkPenColor, childUInt(pen, QStringLiteral("color")));
        SetProperties(pkPenStyle, childInt(pen, QStringLiteral("style")));
        SetProperties(pkPenWidth, childNumber(pen, QStringLiteral("width"), true));
    }
}

// ---------------------------------------------------------------------------
// TrCustomCaption

TrCustomCaption::TrCustomCaption(TrCustomBranch* Owner) : TrCustomComponent(Owner) {}

// The conflict colour is needed only when no pen is drawn, because a border already sets the area
// off from the background. Monochrome comes last and makes the fill transparent, so black text
// does not end up on a dark area.
uint32_t TrCustomCaption::FillColor() const
{
    uint32_t c = FBrushData.Color;
    if (ResolveConflict() && c == BackgroundColor() && !PenData().Draw)
        c = ConflictColor();
    if (Monochrome())
        c = cNoFill;
    return c;
}

// Text the colour of the background matters only when no brush is drawn; otherwise it lies on the
// fill. Monochrome overrides both with black.
uint32_t TrCustomCaption::TextColor() const
{
    uint32_t c = FFontData.Color;
    if (ResolveConflict() && c == BackgroundColor() && !FBrushData.Draw)
        c = ConflictColor();
    if (Monochrome())
        c = cBlack;
    return c;
}

void TrCustomCaption::SetText(const QString& Value)
{
    // An unchanged text costs no measuring or repainting, which matters because UpdateData may
    // hand over the same value repeatedly.
    if (FText == Value)
        return;
    FText = Value;
    AutoSizeToText();
    update();
}

void TrCustomCaption::AutoSizeToText()
{
    if (!FAutoSize)
        return;
    // Measured in points: on a device of 72 dots per inch a pixel is a point.
    QFont font(FFontData.Name);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(std::max(FFontData.Size, 0.01));
    font.setBold(FFontData.Style.Contains(rfsBold));
    font.setItalic(FFontData.Style.Contains(rfsItalic));
    font.setUnderline(FFontData.Style.Contains(rfsUnderline));
    font.setStrikeOut(FFontData.Style.Contains(rfsStrikeout));
    const QFontMetricsF metrics(font, &pointDevice());
    const double p = std::max<double>(PenWidthPoints(), 1.0);
    // The huge rectangle keeps the text from wrapping, so lines break only where the text itself
    // has line breaks.
    const QRectF measured = metrics.boundingRect(QRectF(p, p, 1e6, 1e6), int(horizontalAlignment(0) | Qt::AlignTop), FText);
    // The 2 * p covers what DrawingRect and InnerRect take off for the pen, leaving room for the
    // measured text. With a 1-point pen, 40.2 points measured become 41 + 2 = 43.
    const int w = PointsToPixels(Dpi().X, std::ceil(measured.width()) + 2 * p);
    const int h = PointsToPixels(Dpi().Y, std::ceil(measured.height()) + 2 * p);
    const QRect r = geometry();
    // A right-aligned caption keeps its right and bottom edges: at left 100 with width 50, a new
    // width of 30 moves the left to 120 and the right stays at 150. The other alignments keep the
    // top-left corner.
    if (FAlignment == 2)
        SetBounds(r.left() + r.width() - w, r.top() + r.height() - h, w, h);
    else
        SetBounds(r.left(), r.top(), w, h);
}

QVariant TrCustomCaption::GetProperties(TPropertyKind Kind)
{
    switch (Kind) {
    case pkAutoSize: return FAutoSize;
    case pkAlignment: return FAlignment;
    case pkBrushDraw: return FBrushData.Draw;
    case pkBrushColor: return QVariant::fromValue<uint>(FBrushData.Color);
    case pkBrushStyle: return int(FBrushData.Style);
    case pkFontColor: return QVariant::fromValue<uint>(FFontData.Color);
    case pkFontName: return FFontData.Name;
    case pkFontStyle: return int(FontStylesToByte(FFontData.Style));
    case pkFontSize: return FFontData.Size;
    default: return TrCustomComponent::GetProperties(Kind);
    }
}

void TrCustomCaption::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (VarIsEmpty(Value))
        return;
    qint64 n = 0;
    switch (Kind) {
    case pkAutoSize: FAutoSize = VarToBool(Value); break;
    case pkAlignment:
        // An alignment outside 0..2 is ignored and the present one stays.
        if (choice(Value, 0, 2, n))
            FAlignment = int(n);
        break;
    case pkBrushDraw: FBrushData.Draw = VarToBool(Value); break;
    case pkBrushColor: FBrushData.Color = uint32_t(VarToInt64(Value)); break;
    case pkBrushStyle:
        if (choice(Value, 0, HatchStyleCount - 1, n))
            FBrushData.Style = TrHatchStyle(n);
        break;
    case pkFontColor: FFontData.Color = uint32_t(VarToInt64(Value)); break;
    case pkFontName: FFontData.Name = VarToStr(Value); break;
    case pkFontStyle:
        if (choice(Value, 0, 255, n))
            FFontData.Style = ByteToFontStyles(uint8_t(n));
        break;
    case pkFontSize: FFontData.Size = VarToFloat(Value); break;
    default: TrCustomComponent::SetProperties(Kind, Value); break;
    }
    // The first switch stores the value; this one measures again for the kinds that affect the
    // size. The pen belongs here because its width is part of the margin around the text. Colours
    // and brush do not alter the size.
    switch (Kind) {
    case pkPenDraw:
    case pkPenWidth:
    case pkAutoSize:
    case pkAlignment:
    case pkFontName:
    case pkFontStyle:
    case pkFontSize: AutoSizeToText(); break;
    default: break;
    }
    update();
}

// The order is the layering: fill, then text, then border. DrawnText is virtual and may ask a
// callback for a fresh value, so it is called once per drawing and its result kept.
void TrCustomCaption::Draw(QPainter& Painter, TrPrintMode Mode)
{
    const QRectF inner = InnerRect();
    if (FBrushData.Draw) {
        Painter.setPen(Qt::NoPen);
        Painter.setBrush(hatchBrush(FBrushData.Style, FillColor(), Dpi()));
        Painter.drawRect(inner);
    }
    const QString text = DrawnText();
    if (!text.isEmpty()) {
        Painter.setFont(MakeFont(FFontData.Name, FFontData.Size, FFontData.Style, Painter));
        Painter.setPen(argb(TextColor()));
        Painter.drawText(inner, int(horizontalAlignment(FAlignment) | Qt::AlignTop | Qt::TextWordWrap), text);
    }
    TrCustomComponent::Draw(Painter, Mode);
}

void TrCustomCaption::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomComponent::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("auto_size"), boolText(FAutoSize));
    Element->WriteStr(QStringLiteral("alignment"), QString::number(FAlignment));
    IXmlNodePtr brush = Element->Write(QStringLiteral("brush"), QVariant());
    brush->WriteStr(QStringLiteral("draw"), boolText(FBrushData.Draw));
    brush->WriteStr(QStringLiteral("color"), QString::number(FBrushData.Color));
    brush->WriteStr(QStringLiteral("style"), QString::number(int(FBrushData.Style)));
    IXmlNodePtr font = Element->Write(QStringLiteral("font"), QVariant());
    font->WriteStr(QStringLiteral("color"), QString::number(FFontData.Color));
    font->WriteStr(QStringLiteral("name"), FFontData.Name);
    font->WriteStr(QStringLiteral("size"), dotNumber(FFontData.Size));
    IXmlNodePtr style = font->Write(QStringLiteral("style"), QVariant());
    style->WriteStr(QStringLiteral("bold"), boolText(FFontData.Style.Contains(rfsBold)));
    style->WriteStr(QStringLiteral("italic"), boolText(FFontData.Style.Contains(rfsItalic)));
    style->WriteStr(QStringLiteral("underline"), boolText(FFontData.Style.Contains(rfsUnderline)));
    style->WriteStr(QStringLiteral("strikeout"), boolText(FFontData.Style.Contains(rfsStrikeout)));
}

void TrCustomCaption::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomComponent::LoadFromXML(Element, Version);
    if (!Element)
        return;
    SetProperties(pkAutoSize, childBool(Element, QStringLiteral("auto_size")));
    if (Version >= 3)
        SetProperties(pkAlignment, childInt(Element, QStringLiteral("alignment")));
    if (IXmlNodePtr brush = Element->Find(QStringLiteral("brush"))) {
        SetProperties(pkBrushDraw, childBool(brush, QStringLiteral("draw")));
        SetProperties(pkBrushColor, childUInt(brush, QStringLiteral("color")));
        SetProperties(pkBrushStyle, childInt(brush, QStringLiteral("style")));
    }
    // Starts empty and is applied at the end in any case, so a template without a font or style
    // element clears the style, where most other missing elements keep the present value.
    TrFontStyles styles;
    if (IXmlNodePtr font = Element->Find(QStringLiteral("font"))) {
        SetProperties(pkFontColor, childUInt(font, QStringLiteral("color")));
        SetProperties(pkFontName, childText(font, QStringLiteral("name")));
        SetProperties(pkFontSize, childNumber(font, QStringLiteral("size"), true));
        if (IXmlNodePtr style = font->Find(QStringLiteral("style"))) {
            const TrFontStyle each[] = {rfsBold, rfsItalic, rfsUnderline, rfsStrikeout};
            const char* names[] = {"bold", "italic", "underline", "strikeout"};
            for (int i = 0; i < 4; ++i)
                if (childBool(style, QString::fromLatin1(names[i])).toBool())
                    styles.Include(each[i]);
        }
    }
    // The four flags are applied together, so an automatically sized caption is measured once for
    // them.
    SetProperties(pkFontStyle, int(FontStylesToByte(styles)));
}

// ---------------------------------------------------------------------------
// TrCaption

TrCaption::TrCaption(TrCustomBranch* Owner) : TrCustomCaption(Owner)
{
    InitSize(rctCaption);
    SetComponentName(MakeUniqueName(Owner, QStringLiteral("Popiska")));
}

TPropertyKinds TrCaption::GetPropertyKinds() const
{
    return PropertyKindRange(pkLeft, pkFontSize) + TPropertyKinds{pkCaption};
}

QVariant TrCaption::GetProperties(TPropertyKind Kind)
{
    if (Kind == pkCaption)
        return FText;
    return TrCustomCaption::GetProperties(Kind);
}

void TrCaption::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (Kind == pkCaption) {
        // SetText already measures and repaints, so the general path is skipped.
        if (!VarIsEmpty(Value))
            SetText(VarToStr(Value));
        return;
    }
    TrCustomCaption::SetProperties(Kind, Value);
}

void TrCaption::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomCaption::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("caption"), FText);
}

void TrCaption::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomCaption::LoadFromXML(Element, Version);
    const QVariant text = childText(Element, QStringLiteral("caption"));
    // A missing caption empties the text. It is read after the font, pen and alignment, so
    // automatic sizing measures the final text with its final look.
    SetProperties(pkCaption, text.isValid() ? text : QVariant(QString()));
}

// ---------------------------------------------------------------------------
// Database components

TPropertyKinds TrCustomDbComponent::GetPropertyKinds() const
{
    return PropertyKindRange(pkLeft, pkFontSize) + TPropertyKinds{pkDbFieldName};
}

QVariant TrCustomDbComponent::GetProperties(TPropertyKind Kind)
{
    if (Kind == pkDbFieldName)
        return FFieldName;
    return TrCustomCaption::GetProperties(Kind);
}

void TrCustomDbComponent::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (Kind == pkDbFieldName) {
        if (!VarIsEmpty(Value)) {
            // No measuring here: the text drawn comes from a callback, not from the name of the
            // field.
            FFieldName = VarToStr(Value);
            update();
        }
        return;
    }
    TrCustomCaption::SetProperties(Kind, Value);
}

void TrCustomDbComponent::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomCaption::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("field_name"), FFieldName);
}

void TrCustomDbComponent::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomCaption::LoadFromXML(Element, Version);
    const QVariant name = childText(Element, QStringLiteral("field_name"));
    SetProperties(pkDbFieldName, name.isValid() ? name : QVariant(QString()));
}

TrDbCaption::TrDbCaption(TrCustomBranch* Owner) : TrCustomDbComponent(Owner)
{
    InitSize(rctDbCaption);
    SetComponentName(MakeUniqueName(Owner, QStringLiteral("Popis databázové položky")));
}

QString TrDbCaption::DrawnText()
{
    // Assigns FText directly instead of calling SetText, because this runs during painting and
    // SetText would resize the component and request another paint. Without a callback the last
    // text is drawn.
    if (OnGetFieldCaption) {
        QVariant v;
        OnGetFieldCaption(this, v);
        FText = valueToText(v);
    }
    return FText;
}

TrDbData::TrDbData(TrCustomBranch* Owner) : TrCustomDbComponent(Owner)
{
    InitSize(rctDbData);
    SetComponentName(MakeUniqueName(Owner, QStringLiteral("Databázová položka")));
}

TPropertyKinds TrDbData::GetPropertyKinds() const
{
    return TrCustomDbComponent::GetPropertyKinds() + TPropertyKinds{pkDbDataShowZero};
}

QVariant TrDbData::GetProperties(TPropertyKind Kind)
{
    if (Kind == pkDbDataShowZero)
        return FShowZero;
    return TrCustomDbComponent::GetProperties(Kind);
}

void TrDbData::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (Kind == pkDbDataShowZero) {
        if (!VarIsEmpty(Value)) {
            FShowZero = VarToBool(Value);
            update();
        }
        return;
    }
    TrCustomDbComponent::SetProperties(Kind, Value);
}

QString TrDbData::ValueText(const QVariant& Value) const
{
    // Hides numeric zeros alone: 0 and 0.0 become a single space, while 0.004 and the text "0" are
    // written as they are.
    if (!FShowZero && isNumeric(Value) && Value.toDouble() == 0)
        return QStringLiteral(" ");
    return valueToText(Value);
}

// Fits the size to the current value ahead of drawing, because Draw takes a new text without
// resizing. Without automatic sizing there is nothing to prepare, and a picture does not change
// the bounds.
void TrDbData::UpdateData()
{
    if (!AutoSize() || !OnGetDbData)
        return;
    QVariant v;
    OnGetDbData(this, v);
    if (!isStream(v))
        SetText(ValueText(v));
}

void TrDbData::Draw(QPainter& Painter, TrPrintMode Mode)
{
    // Without a callback the method ends here, so neither the border nor the background is drawn.
    if (!OnGetDbData)
        return;
    QVariant v;
    OnGetDbData(this, v);
    if (isStream(v)) {
        // Drops the text of an earlier value, so it is not left over beside the picture.
        FText.clear();
        TGdiPicture picture;
        picture.LoadFromStream(v.value<IStreamPtr>());
        // The image pointer comes from the local picture, which has to live until the drawing is
        // done. The checks on the sides protect the division in fittedPoints.
        if (const QImage* image = picture.Image(); image && !picture.IsEmpty() && image->width() > 0 &&
                                                   image->height() > 0) {
            const QSizeF size = fittedPoints(image->size(), this->size(), Dpi());
            Painter.drawImage(QRectF(QPointF(0, 0), size), *image);
        }
    } else {
        // Stored without SetText, since resizing or asking for a repaint has no place inside a
        // paint.
        FText = ValueText(v);
    }
    TrCustomCaption::Draw(Painter, Mode);
}

void TrDbData::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomDbComponent::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("show_zero"), boolText(FShowZero));
}

void TrDbData::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomDbComponent::LoadFromXML(Element, Version);
    // Read from version 4 on; an older template leaves the setting as it was.
    if (Version >= 4)
        SetProperties(pkDbDataShowZero, childBool(Element, QStringLiteral("show_zero")));
}

// ---------------------------------------------------------------------------
// TrSysData

TrSysData::TrSysData(TrCustomBranch* Owner) : TrCustomCaption(Owner)
{
    InitSize(rctSysData);
    SetComponentName(MakeUniqueName(Owner, QStringLiteral("Systémová proměnná")));
}

TPropertyKinds TrSysData::GetPropertyKinds() const
{
    return PropertyKindRange(pkLeft, pkFontSize) + TPropertyKinds{pkSysDataType};
}

QVariant TrSysData::GetProperties(TPropertyKind Kind)
{
    if (Kind == pkSysDataType)
        return int(FDataType);
    return TrCustomCaption::GetProperties(Kind);
}

void TrSysData::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (Kind == pkSysDataType) {
        // The limits are the two ends of the accepted types, so a type declared outside them would
        // be ignored here until the range is widened.
        if (qint64 n = 0; !VarIsEmpty(Value) && choice(Value, sdtDate, sdtActiveUserName, n)) {
            FDataType = TSysDataType(n);
            update();
        }
        return;
    }
    TrCustomCaption::SetProperties(Kind, Value);
}

QString TrSysData::DrawnText()
{
    // As in TrDbCaption, the value goes straight into FText, because a resize must not start from
    // within a paint.
    if (OnGetSysData) {
        QVariant v;
        OnGetSysData(this, v);
        FText = valueToText(v);
    }
    return FText;
}

void TrSysData::UpdateData()
{
    // Asks for the value only when the size depends on it; DrawnText asks again at drawing time.
    if (!AutoSize() || !OnGetSysData)
        return;
    QVariant v;
    OnGetSysData(this, v);
    SetText(valueToText(v));
}

void TrSysData::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomCaption::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("data_type"), QString::number(int(FDataType)));
}

void TrSysData::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomCaption::LoadFromXML(Element, Version);
    SetProperties(pkSysDataType, childInt(Element, QStringLiteral("data_type")));
}

// ---------------------------------------------------------------------------
// TrCanvas

TrCanvas::TrCanvas(TrCustomBranch* Owner) : TrCustomComponent(Owner)
{
    InitSize(rctCanvas);
    SetComponentName(MakeUniqueName(Owner, QStringLiteral("Kreslící plocha")));
}

TPropertyKinds TrCanvas::GetPropertyKinds() const
{
    return PropertyKindRange(pkLeft, pkPenWidth) + TPropertyKinds{pkCanvasName};
}

QVariant TrCanvas::GetProperties(TPropertyKind Kind)
{
    if (Kind == pkCanvasName)
        return FCanvasName;
    return TrCustomComponent::GetProperties(Kind);
}

void TrCanvas::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (Kind == pkCanvasName) {
        if (!VarIsEmpty(Value)) {
            FCanvasName = VarToStr(Value);
            update();
        }
        return;
    }
    TrCustomComponent::SetProperties(Kind, Value);
}

void TrCanvas::Draw(QPainter& Painter, TrPrintMode Mode)
{
    // Lends the painter to the OnDraw handler, which is passed only the component and so needs it
    // from here.
    FDrawHDC = &Painter;
    // The design surface shows the canvas by its caption; the application's own drawing runs in
    // the other modes only.
    if (Mode == rpmWizard) {
        QString caption;
        if (OnGetCanvasCaption) {
            QVariant v;
            OnGetCanvasCaption(this, v);
            caption = valueToText(v);
        }
        const bool unnamed = caption.isEmpty();
        if (unnamed)
            caption = QStringLiteral("Bez identifikátoru");
        const QRectF inner = InnerRect();
        double size = 24;
        QFont font = MakeFont(QStringLiteral("Tahoma"), size, {}, Painter);
        // The largest size from 24 points down whose caption fits the
        // inner rectangle; never below 9 points.
        while (size > 9) {
            // MakeFont has already allowed for the device's resolution, so the measured size is in
            // points and compares directly with the inner rectangle. At 9 points the loop ends
            // without measuring, and the caption is drawn even if it is too large.
            const QSizeF measured = QFontMetricsF(font, Painter.device()).boundingRect(caption).size();
            if (measured.width() <= inner.width() && measured.height() <= inner.height())
                break;
            size -= 1;
            font = MakeFont(QStringLiteral("Tahoma"), size, {}, Painter);
        }
        FLastCaptionSize = size;
        Painter.setFont(font);
        Painter.setPen(unnamed ? QColor(0xFF, 0x26, 0x00, 128) : QColor(0x86, 0xA5, 0xB0, 128));
        const QPointF centre = DrawingRect().center();
        // A box far larger than the component keeps the caption centred on it without the text
        // rectangle cutting it off, even when the caption is wider than the component.
        const QRectF box(centre.x() - 1e5, centre.y() - 1e5, 2e5, 2e5);
        Painter.drawText(box, Qt::AlignCenter, caption);
    } else if (OnDraw) {
        // The application draws in device pixels from the component's corner.
        Painter.save();
        // Cancels the scale set by DrawInPoints: at 96 dpi 0.75 times 96 / 72 is 1. The restore
        // after the handler brings the points back, which the border below needs.
        Painter.scale(72 / Dpi().X, 72 / Dpi().Y);
        OnDraw(this);
        Painter.restore();
    }
    TrCustomComponent::Draw(Painter, Mode);
    FDrawHDC = nullptr;
}

void TrCanvas::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomComponent::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("canvas_name"), FCanvasName);
}

void TrCanvas::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomComponent::LoadFromXML(Element, Version);
    const QVariant name = childText(Element, QStringLiteral("canvas_name"));
    SetProperties(pkCanvasName, name.isValid() ? name : QVariant(QString()));
}

// ---------------------------------------------------------------------------
// TrPicture

TrPicture::TrPicture(TrCustomBranch* Owner) : TrCustomComponent(Owner), FPicture(TGdiPicture::Create())
{
    InitSize(rctPicture);
    SetComponentName(MakeUniqueName(Owner, QStringLiteral("Obrázek")));
}

TPropertyKinds TrPicture::GetPropertyKinds() const
{
    return PropertyKindRange(pkLeft, pkPenWidth) + TPropertyKinds{pkPictureData, pkPictureProportional};
}

QVariant TrPicture::GetProperties(TPropertyKind Kind)
{
    switch (Kind) {
    case pkPictureData: {
        // The caller gets a new stream with its own bytes, so reading or changing it does not
        // touch the picture; an empty picture gives a stream without data. The cast relies on the
        // constructor creating a TGdiPicture.
        IStreamPtr stream = NewMemoryIStream(FPicture->IsEmpty() ? QByteArray()
                                                                : static_cast<TGdiPicture&>(*FPicture).SaveToBytes());
        return QVariant::fromValue(stream);
    }
    case pkPictureProportional: return FProportional;
    case pkPictureTransparent: return FTransparent;
    default: return TrCustomComponent::GetProperties(Kind);
    }
}

void TrPicture::SetProperties(TPropertyKind Kind, const QVariant& Value)
{
    if (VarIsEmpty(Value))
        return;
    switch (Kind) {
    case pkPictureData:
        // A stream or a byte array replaces the picture; a null stream or a value of another type
        // ends in Clear.
        if (isStream(Value) && Value.value<IStreamPtr>())
            FPicture->LoadFromStream(Value.value<IStreamPtr>());
        else if (Value.typeId() == QMetaType::QByteArray)
            static_cast<TGdiPicture&>(*FPicture).LoadFromBytes(Value.toByteArray());
        else
            FPicture->Clear();
        // The cache holds the old picture already scaled, so it must go whenever the picture or
        // its proportions change.
        FCache = QImage();
        break;
    case pkPictureProportional:
        FProportional = VarToBool(Value);
        FCache = QImage();
        break;
    case pkPictureTransparent: FTransparent = VarToBool(Value); break;
    // Returns directly because the base class does its own repaint.
    default: TrCustomComponent::SetProperties(Kind, Value); return;
    }
    update();
}

void TrPicture::BoundsChanged()
{
    // The cached image is made for one pixel size, so a new size makes it useless. The base call
    // then keeps the millimetres in step.
    FCache = QImage();
    TrCustomComponent::BoundsChanged();
}

void TrPicture::Draw(QPainter& Painter, TrPrintMode Mode)
{
    const QImage* image = FPicture->IsEmpty() ? nullptr : FPicture->Image();
    if (image && image->width() > 0 && image->height() > 0) {
        const QSizeF size = FProportional ? fittedPoints(image->size(), this->size(), Dpi())
                                          : QSizeF(PixelsToPoints(width(), Dpi().X), PixelsToPoints(height(), Dpi().Y));
        if (Mode == rpmWizard) {
            // Scaling is done once into an image of the component's pixel size, and later paints
            // copy that until the picture, its proportions or the bounds change. Zero sides are
            // skipped because QPainter cannot draw on an empty image.
            if (FCache.isNull() && width() > 0 && height() > 0) {
                FCache = QImage(this->size(), QImage::Format_ARGB32_Premultiplied);
                FCache.fill(Qt::transparent);
                QPainter cache(&FCache);
                cache.setRenderHint(QPainter::SmoothPixmapTransform);
                // This painter works in plain pixels, so the size in points is converted back: 75
                // points at 96 dpi are 100 pixels.
                cache.drawImage(QRectF(0, 0, size.width() * Dpi().X / 72, size.height() * Dpi().Y / 72), *image);
            }
            if (!FCache.isNull())
                Painter.drawImage(QRectF(0, 0, PixelsToPoints(FCache.width(), Dpi().X),
                                         PixelsToPoints(FCache.height(), Dpi().Y)),
                                  FCache);
        } else {
            // Output scales the original image rather than the screen-sized cache, so it keeps the
            // detail a printer can show. The save and restore confine the smoothing hint to this
            // picture.
            Painter.save();
            Painter.setRenderHint(QPainter::SmoothPixmapTransform);
            Painter.drawImage(QRectF(QPointF(0, 0), size), Monochrome() ? MonochromeImage(*image) : *image);
            Painter.restore();
        }
    }
    TrCustomComponent::Draw(Painter, Mode);
}

void TrPicture::SaveToXML(const IXmlNodePtr& Element)
{
    TrCustomComponent::SaveToXML(Element);
    Element->WriteStr(QStringLiteral("data"),
                      FPicture->IsEmpty() ? QString()
                                          : EncodeBinToText(static_cast<TGdiPicture&>(*FPicture).SaveToBytes()));
    Element->WriteStr(QStringLiteral("proportional"), boolText(FProportional));
    Element->WriteStr(QStringLiteral("transparent"), boolText(FTransparent));
}

void TrPicture::LoadFromXML(const IXmlNodePtr& Element, int Version)
{
    TrCustomComponent::LoadFromXML(Element, Version);
    const QVariant data = childText(Element, QStringLiteral("data"));
    // A template without picture data clears the picture, while missing flags below leave theirs
    // unchanged.
    if (data.isValid())
        SetProperties(pkPictureData, QVariant::fromValue(NewMemoryIStream(DecodeTextToBytes(data.toString()))));
    else
        SetProperties(pkPictureData, QVariant::fromValue(IStreamPtr()));
    SetProperties(pkPictureProportional, childBool(Element, QStringLiteral("proportional")));
    SetProperties(pkPictureTransparent, childBool(Element, QStringLiteral("transparent")));
}

// ---------------------------------------------------------------------------

TrCustomComponent* CreateReportComponent(TrCustomBranch* Owner, int Type)
{
    // The report's own factory is asked first and may replace a built-in type or add new ones;
    // when it returns null the built-in classes are tried.
    if (Owner && Owner->Report() && Owner->Report()->ComponentFactory)
        if (TrCustomComponent* own = Owner->Report()->ComponentFactory(Owner, Type))
            return own;
    switch (Type) {
    case rctCaption: return new TrCaption(Owner);
    case rctDbCaption: return new TrDbCaption(Owner);
    case rctDbData: return new TrDbData(Owner);
    case rctCanvas: return new TrCanvas(Owner);
    case rctSysData: return new TrSysData(Owner);
    case rctPicture: return new TrPicture(Owner);
    default: return nullptr;
    }
}

QSize DefaultComponentSize(TrComponentType Type)
{
    // Pixels, which at 96 dpi are about 91 × 51 mm for a canvas or picture and 30 × 4 mm for the
    // text components.
    return Type == rctCanvas || Type == rctPicture ? QSize(343, 191) : QSize(114, 15);
}

QImage MonochromeImage(const QImage& Image)
{
    // ARGB32 lets each line be read as QRgb values whose colours are not multiplied by the alpha.
    // Writing through scanLine detaches the copy, so the caller's image stays as it was.
    QImage out = Image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // The three channels are weighted equally, and the power of 2.5 darkens the middle
            // tones: a grey of 128 gives about 0.497 and ends as 44, while white gives 0.99 and
            // ends as 249. The alpha is carried over.
            const double grey = std::min(1.0, 0.33 * (qRed(p) + qGreen(p) + qBlue(p)) / 255.0);
            const int v = RoundEven(std::pow(grey, 2.5) * 255);
            line[x] = qRgba(v, v, v, qAlpha(p));
        }
    }
    return out;
}
