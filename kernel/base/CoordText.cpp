/*
 * Turns map coordinates, lengths and angles into display text, reads typed angles back, and stores
 * points and rectangles as XML. The JTSK formats print the metres of a coordinate directly, while
 * the WGS formats first pass through JtskToWgs84 and then FormatWgsCoord and FormatDegrees.
 * StrToDegrees reads the notations that FormatDegrees writes. The XML writers stamp their element
 * with a version, which the readers check before they take a number from it; when the element
 * cannot be used, the caller's default comes back. No state is kept between calls.
 */
#include "kernel/base/CoordText.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Sjtsk.h"

#include <cmath>
#include <limits>

namespace {

// The -1 doubles as the test for a format outside the JTSK group: callers check the sign before
// they use the result as a number of decimals.
int JtskDecimals(TCoordFormat fmt)
{
    switch (fmt) {
    case cfJTSKmm:
        return 3;
    case cfJTSKcm:
        return 2;
    case cfJTSKdm:
        return 1;
    case cfJTSKm:
        return 0;
    default:
        return -1;
    }
}

// The whole part of a number of degrees for "%d"; what is no number counts 0.
qint64 WholePart(double x)
{
    // The limit keeps the cast inside the range of qint64; a NaN fails the comparison too and so
    // also ends as 0.
    const double t = std::trunc(x);
    return std::fabs(t) < 9e18 ? static_cast<qint64>(t) : 0;
}

// The fraction keeps the sign of x, so -1.25 gives -0.25; an infinity or a NaN gives 0, in step
// with WholePart.
double Frac(double x)
{
    return std::isfinite(x) ? x - std::trunc(x) : 0;
}

// A number under the Czech settings, the text already with decimal commas.
bool ReadNumber(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // NaN as the default tells unreadable text from a typed 0, which a default of 0 could not.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    value = StrToFloatDefDot(t, nan);
    return !std::isnan(value);
}

} // namespace

QString FormatCoord(const TMapCoordF& p, TCoordFormat fmt, const QString& pattern)
{
    const int d = JtskDecimals(fmt);
    if (d >= 0)
        return Format(pattern, {QString(QStringLiteral("Y ") + FloatToStrGrouped(d, false, p.Y) + QStringLiteral(" m")),
                                QString(QStringLiteral("X ") + FloatToStrGrouped(d, false, p.X) + QStringLiteral(" m"))});
    double lat = 0, lon = 0;
    // A failed conversion shows the values the search ended with.
    JtskToWgs84(p, lat, lon);
    switch (fmt) {
    case cfWGSdeg:
        return FormatWgsCoord(0, pattern, lat, lon);
    case cfWGSmin:
        return FormatWgsCoord(1, pattern, lat, lon);
    case cfWGSsec:
        return FormatWgsCoord(2, pattern, lat, lon);
    default:
        return QString();
    }
}

QString FormatCoordM(const TMapCoordF& p, const QString& pattern)
{
    return Format(pattern, {QString(FloatToStrGrouped(3, false, p.Y) + QStringLiteral(" m")), FloatToStrGrouped(3, false, p.X)});
}

QString FormatRect(const TAbscissa& r, TCoordFormat fmt)
{
    const QString pattern = QStringLiteral("[%s, %s]");
    return FormatCoord(r.P1, fmt, pattern) + QStringLiteral(" - ") + FormatCoord(r.P2, fmt, pattern);
}

// Only the two corners reach the text; the Angle of the rectangle is not shown.
QString FormatRect(const TMapRectF& r, TCoordFormat fmt)
{
    return FormatRect(TAbscissa{r.P1, r.P2}, fmt);
}

QString FormatDistance(TCoordFormat fmt, double length)
{
    int d = JtskDecimals(fmt);
    if (d < 0) {
        // A length stays in metres under the WGS formats, which bring no count of metre decimals,
        // so they take 3; an unknown format gives an empty text.
        if (fmt != cfWGSdeg && fmt != cfWGSmin && fmt != cfWGSsec)
            return QString();
        d = 3;
    }
    return Format(QStringLiteral("%s m"), {FloatToStrGrouped(d, false, length)});
}

QString FormatAngle(TMapAngleFormat fmt, int decimals, bool withUnit, double angle)
{
    // Rounds to a multiple of the step: with 2 decimals the step is 0.01, so 12.347 becomes 1234.7
    // steps, then 1235, then 12.35.
    const double step = std::pow(10.0, -decimals);
    const double v = std::nearbyint(RadToAngleFormat(fmt, angle) / step) * step;
    QString text = FloatToStr(v);
    // The range test also guards the index into the table of signs.
    if (withUnit && fmt >= afDeg && fmt <= afGrad)
        text += QLatin1Char(' ') + MapAngleFormatSigns[fmt];
    return text;
}

TMapAngleFormat SettingToMapAngleFormat(TSettingMapAngleFormat setting, TMapAngleFormat common)
{
    switch (setting) {
    case safDeg:
        return afDeg;
    case safRad:
        return afRad;
    case safGrad:
        return afGrad;
    default:
        return common;
    }
}

QString FormatDegrees(int mode, double x)
{
    switch (mode) {
    case 0:
        return Format(QStringLiteral("%0.9f°"), {x});
    case 1:
        return Format(QStringLiteral("%d° %0.7f'"), {WholePart(x), Frac(x) * 60});
    case 2:
        // The seconds come from the fraction of x in minutes: 50.2575 is 3015.45 minutes, whose
        // 0.45 gives 27 seconds, while 0.2575 * 60 = 15.45 gives the 15 minutes.
        return Format(QStringLiteral("%d° %2d' %2.5f''"), {WholePart(x), WholePart(Frac(x) * 60), Frac(x * 60) * 60});
    default:
        return QString();
    }
}

QString FormatWgsCoord(int mode, const QString& pattern, double latitude, double longitude)
{
    return Format(pattern,
                  {QString(QStringLiteral("N ") + FormatDegrees(mode, latitude)),
                   QString(QStringLiteral("E ") + FormatDegrees(mode, longitude))});
}

double StrToDegrees(const QString& text)
{
    // Either decimal mark may be typed; ReadNumber expects commas, so dots are changed first.
    QString t = text;
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    double result = 0;
    const qsizetype deg = t.indexOf(QChar(0x00B0));
    if (deg < 0)
        return ReadNumber(t, result) ? result : 0;
    if (!ReadNumber(t.left(deg), result))
        return 0;
    QString rest = t.mid(deg + 1);
    const qsizetype min = rest.indexOf(QLatin1Char('\''));
    if (min < 0)
        return result;
    double minutes = 0;
    if (!ReadNumber(rest.left(min), minutes))
        return 0;
    // For 50°15'27'' the parts are 50, 15 / 60 = 0.25 and 27 / 3600 = 0.0075, together 50.2575.
    // Text that ends after the minutes returns the sum so far.
    const double degrees = result;
    result = degrees + minutes / 60;
    rest = rest.mid(min + 1);
    const qsizetype twoQuotes = rest.indexOf(QStringLiteral("''"));
    const qsizetype doubleQuote = rest.indexOf(QLatin1Char('"'));
    // A mark that is missing has position -1, so the maximum picks the one that was found and
    // stays negative when neither is there.
    const qsizetype sec = std::max(twoQuotes, doubleQuote);
    if (sec < 0)
        return result;
    double seconds = 0;
    if (!ReadNumber(rest.left(sec), seconds))
        return 0;
    if (!rest.mid(sec + 2).trimmed().isEmpty())
        return 0;
    return degrees + minutes / 60 + seconds / 3600;
}

void SplitDegrees(double value, double& degrees, double& minutes)
{
    degrees = std::trunc(value);
    minutes = Frac(value) * 60000 / 1000;
}

// Splits twice, since minutes divide into seconds as degrees do into minutes: 50.2575 gives 50 and
// 15.45, and 15.45 gives 15 and 27. A negative value makes its nonzero parts negative.
void SplitDegreesMinSec(double value, double& degrees, double& minutes, double& seconds)
{
    double m = 0;
    SplitDegrees(value, degrees, m);
    SplitDegrees(m, minutes, seconds);
}

// Compares without regard to case in enumeration order, so the first matching sign wins. Unknown
// text gives metres and cannot be told from a real metre sign.
TMapUnit StrToMapUnit(const QString& text)
{
    for (int u = muMeter; u <= muDynamic; ++u)
        if (text.compare(MapUnitSigns[u], Qt::CaseInsensitive) == 0)
            return TMapUnit(u);
    return muMeter;
}

namespace {

// The "ver" written here must agree with the one that FindVersioned accepts, or the readers refuse
// the element.
IXmlNodePtr WriteVersioned(const IXmlNodePtr& node, const QString& name, const QVariant& value, const QString& caption,
                           const QString& description)
{
    IXmlNodePtr child = node->Write(name, value, caption, description);
    child->SetAttributes(QStringLiteral("ver"), 1);
    child->SetAttributes(QStringLiteral("format"), QStringLiteral("JTSK"));
    return child;
}

void WriteNumber(const IXmlNodePtr& node, const QString& name, double value)
{
    node->Write(name, FloatToStrDot(3, value));
}

// A missing or unreadable number counts as 0; it does not make the caller fall back to its
// default.
double ReadNumber(const IXmlNodePtr& node, const QString& name)
{
    return StrToFloatDefDot(node->ReadStr(name, 0, QString()), 0);
}

// The child of a known version, or null after telling the user.
IXmlNodePtr FindVersioned(const IXmlNodePtr& node, const QString& name, int index, const char* who)
{
    if (!node)
        return {};
    IXmlNodePtr child = node->Find(name, index);
    if (!child)
        return {};
    bool ok = false;
    // An element without the attribute counts as version 0 and is refused with the message,
    // whereas a null node or a missing element gives null silently.
    const int ver = child->GetAttributesDef(QStringLiteral("ver"), 0).toInt(&ok);
    if (!ok || ver != 1) {
        MessageError(QString::fromUtf8(who) + QStringLiteral(": Neznáná verze XML dat"));
        return {};
    }
    return child;
}

} // namespace

IXmlNodePtr XmlWriteCoord(const IXmlNodePtr& node, const QString& name, const TMapCoordF& p, const QString& caption)
{
    IXmlNodePtr child =
        WriteVersioned(node, name, QVariant(), caption, FormatCoord(p, cfJTSKmm, QStringLiteral("[%s, %s]")));
    WriteNumber(child, QStringLiteral("y"), p.Y);
    WriteNumber(child, QStringLiteral("x"), p.X);
    return child;
}

TMapCoordF XmlReadCoord(const IXmlNodePtr& node, const QString& name, int index, const TMapCoordF& def)
{
    const IXmlNodePtr child = FindVersioned(node, name, index, "XmlReadCoord");
    if (!child)
        return def;
    return {ReadNumber(child, QStringLiteral("y")), ReadNumber(child, QStringLiteral("x"))};
}

IXmlNodePtr XmlWriteRect(const IXmlNodePtr& node, const QString& name, const TMapRectF& r, const QString& caption)
{
    IXmlNodePtr child = WriteVersioned(node, name, QString(), caption, FormatRect(r, cfJTSKmm));
    WriteNumber(child, QStringLiteral("y1"), r.P1.Y);
    WriteNumber(child, QStringLiteral("x1"), r.P1.X);
    WriteNumber(child, QStringLiteral("y2"), r.P2.Y);
    WriteNumber(child, QStringLiteral("x2"), r.P2.X);
    return child;
}

TMapRectF XmlReadRect(const IXmlNodePtr& node, const QString& name, int index, const TMapRectF& def)
{
    const IXmlNodePtr child = FindVersioned(node, name, index, "XmlReadRect");
    if (!child)
        return def;
    // The angle is not among the stored numbers, so it is taken from the default even when the
    // element is read.
    return {{ReadNumber(child, QStringLiteral("y1")), ReadNumber(child, QStringLiteral("x1"))},
            {ReadNumber(child, QStringLiteral("y2")), ReadNumber(child, QStringLiteral("x2"))},
            def.Angle};
}
