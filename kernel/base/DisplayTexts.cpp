/*
 * Turns display settings into the words, numbers and packed codes that the interface and the
 * stored configuration use, and reads some of them back. Words come from name tables indexed by
 * the enumerations, and numbers go through the regional formatting routines. Scale ranges and font
 * styles have a writer and a reader that must agree on the dash or the letters used. The scale and
 * distance routines are plain calculations without state.
 */
#include "kernel/base/DisplayTexts.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"

#include <cmath>

namespace {

// No number contains it, so it parts the two ends of a scale range.
const QChar ScaleRangeDash(0x2014);
const QString WordSeparator = QStringLiteral(", ");

double RegionalNumberOrZero(const QString& Text)
{
    double value = 0;
    return TryTextToFloat(Text, value, FormatSettings().DecimalSeparator) ? value : 0;
}

} // namespace

uint16_t MakeJustification(THorzJustification Horz, TVertJustification Vert)
{
    return TJustification{Horz, Vert}.Both();
}

uint16_t MakeLineCapZoom(TMCLineCapWidth Width, TMCLineCapHeight Height)
{
    return TMCLineCapZoom{Width, Height}.Both();
}

QString JustificationToStr(const TJustification& Value)
{
    return HorzJustificationShortNames[Value.Horz] + WordSeparator + VertJustificationShortNames[Value.Vert];
}

QString LineCapZoomToStr(const TMCLineCapZoom& Value)
{
    return LineCapWidthNames[Value.Width] + WordSeparator + LineCapHeightNames[Value.Height];
}

QString FontStylesToStr(TMapFontStyles Value)
{
    QStringList words;
    // Walks the enumeration by number, so the styles must stay contiguous from fsBold to
    // fsStrikeOut and in the order of the name and letter tables.
    for (int s = fsBold; s <= fsStrikeOut; ++s)
        if (Value.Contains(static_cast<TMapFontStyle>(s)))
            words << FontStyleNames[s];
    return words.join(WordSeparator);
}

QVariant FontStylesToVariant(TMapFontStyles Value)
{
    QStringList codes;
    for (int s = fsBold; s <= fsStrikeOut; ++s)
        if (Value.Contains(static_cast<TMapFontStyle>(s)))
            codes << FontStyleLetters[s];
    return QVariant(codes.join(QLatin1Char(' ')));
}

TMapFontStyles VariantToFontStyles(const QVariant& Value)
{
    const QString text = Value.toString();
    TMapFontStyles result;
    // The search is case-sensitive and ignores whatever stands between the letters, so the blanks
    // written by FontStylesToVariant are not needed for reading.
    for (int s = fsBold; s <= fsStrikeOut; ++s)
        if (text.contains(FontStyleLetters[s]))
            result.Include(static_cast<TMapFontStyle>(s));
    return result;
}

QString ScaleToStr(TMapScale Scale)
{
    if (Scale > 1)
        return QStringLiteral("1 : ") + FloatToStrGrouped(0, false, std::round(Scale));
    // Enlargements are inverted before rounding: 0.5 gives 1 / 0.5 = 2, shown as "2 : 1". Exactly
    // 1 also comes here and gives "1 : 1".
    if (Scale > 0)
        return FloatToStrGrouped(0, false, std::round(1 / Scale)) + QStringLiteral(" : 1");
    return QString();
}

QString ScaleRangeToStr(const TMapScaleRange& Value)
{
    return FloatToStr(Value.Min) + ScaleRangeDash + FloatToStr(Value.Max);
}

TMapScaleRange StrToScaleRange(const QString& Text)
{
    TMapScaleRange result;
    // Only the first dash splits the text; both sides are then read independently, so one
    // unreadable side does not spoil the other.
    const qsizetype dash = Text.indexOf(ScaleRangeDash);
    if (dash >= 0) {
        result.Min = RegionalNumberOrZero(Text.left(dash));
        result.Max = RegionalNumberOrZero(Text.mid(dash + 1));
    }
    return result;
}

TMapScale LimitToScaleRange(const TMapScaleRange& Range, TMapScale Value)
{
    if (Range.Min > 0 && Value <= Range.Min)
        Value = Range.Min;
    // Tested after the minimum, so the maximum wins if the two bounds cross.
    if (Range.Max > 0 && Value >= Range.Max)
        Value = Range.Max;
    return Value;
}

TMapScale SnapToRoundScale(TMapScale Scale, double Tolerance)
{
    static const double RoundScales[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000};
    // The tolerance is relative to the round scale and exclusive: 1020 at 0.03 deviates by 0.02
    // from 1000 and becomes 1000. The list ascends, so with a wide tolerance the smaller scale
    // wins.
    for (double round : RoundScales)
        if (std::fabs(1 - Scale / round) < Tolerance)
            return round;
    return Scale;
}

QString DistanceToStr(double Meters)
{
    // The magnitude picks the unit and the decimals, while the signed value is printed: -1500 is
    // treated as kilometres and formatted from -1.5.
    const double d = std::fabs(Meters);
    // One decimal while the unit's whole number is still small.
    if (d >= 1000)
        return FloatToStrGrouped(d >= 10000 ? 0 : 1, false, Meters / 1000) + QStringLiteral(" km");
    if (d >= 1)
        return FloatToStrGrouped(d >= 10 ? 0 : 1, false, Meters) + QStringLiteral(" m");
    return FloatToStrGrouped(0, false, Meters * 100) + QStringLiteral(" cm");
}
