/*
 * Converts between the forms of a map sheet: its number within a setice, its rectangle, its
 * printed name and its packed identifier. The tables are indexed by scale and drive all the
 * arithmetic, so their entries must stay in step with each other. MapSheetKey and MapSheetFromKey
 * are inverses and share the key factors below.
 */
#include "kernel/layers/mapsheets/MapSheetNumbering.h"

#include <cmath>
#include <limits>

const std::array<QString, MapSheetScaleCount> MapSheetScaleCaption = {
    QStringLiteral("1:50000 (setice)"), QStringLiteral("1:5000"), QStringLiteral("1:2000"),
    QStringLiteral("1:1000"),           QStringLiteral("1:500"),  QStringLiteral("1:250")};
const std::array<QString, MapSheetScaleCount> MapSheetScaleName = {
    QStringLiteral("1:50000"), QStringLiteral("1:5000"), QStringLiteral("1:2000"),
    QStringLiteral("1:1000"),  QStringLiteral("1:500"),  QStringLiteral("1:250")};
// Size times MapSheetDivision gives 25 000 by 20 000 m in each entry, as 156.25 * 160 and 125 *
// 160 do. All the values are exact as float, so sheet borders carry no rounding error from here.
const std::array<TMapSheetSize, MapSheetScaleCount> MapSheetSize = {
    TMapSheetSize{25000, 20000}, {2500, 2000}, {1250, 1000}, {625, 500}, {312.5f, 250}, {156.25f, 125}};
const std::array<int32_t, MapSheetScaleCount> MapSheetDivision = {1, 10, 20, 40, 80, 160};
const std::array<int32_t, MapSheetScaleCount> MapSheetStep = {160, 16, 8, 4, 2, 1};

namespace {

// Leaves room for the rest of the key, which is at most 5 * 10 000 + 9 999 = 59 999.
constexpr int64_t KeyNumberFactor = 100000;
constexpr int64_t KeyScaleFactor = 10000;
// Each setice grid index takes two decimal digits of the key.
constexpr int64_t GridIndexLimit = 100;

bool ValidScale(int Scale)
{
    return Scale >= 0 && Scale < MapSheetScaleCount;
}

// Indexes the table by Scale, so callers must test ValidScale first.
bool ValidNumber(TMapSheetScale Scale, int64_t Number)
{
    const int64_t d = MapSheetDivision[Scale];
    return Number >= 0 && Number < d * d;
}

} // namespace

// Takes Scale and Number unchecked. Sheet 73 of 1:5 000 has row 73 / 10 = 7 and column 73 % 10 =
// 3, so it starts 17 500 m along Y and 6 000 m along X from Origin.
TMapRectF MapSheetRect(const TMapCoordF& Origin, TMapSheetScale Scale, int32_t Number)
{
    const int32_t d = MapSheetDivision[Scale];
    const double w = MapSheetSize[Scale].Y;
    const double h = MapSheetSize[Scale].X;
    TMapRectF r;
    r.P1 = Origin + TMapCoordF((Number / d) * w, (Number % d) * h);
    r.P2 = r.P1 + TMapCoordF(w, h);
    r.Angle = 0;
    return r;
}

int32_t MapSheetNumber(const TMapCoordF& Coord, TMapSheetScale Scale)
{
    // The negated tests also turn away NaN.
    if (!(Coord.Y >= 0) || !(Coord.X >= 0))
        return -1;
    const int64_t d = MapSheetDivision[Scale];
    const double qy = std::trunc(Coord.Y / MapSheetSize[Scale].Y);
    const double qx = std::trunc(Coord.X / MapSheetSize[Scale].X);
    // Far beyond any map: no whole number of sheets to take the remainder of.
    if (qy >= double(std::numeric_limits<int64_t>::max()) || qx >= double(std::numeric_limits<int64_t>::max()))
        return -1;
    // The remainder drops the whole setices. At 1:5 000, Y = 742 600 gives 297 and then 7, X = 1
    // 046 100 gives 523 and then 3: sheet 73.
    const int64_t iY = int64_t(qy) % d;
    const int64_t iX = int64_t(qx) % d;
    return int32_t(iY * d + iX);
}

int32_t MapSheetQuadrant(int32_t IY, int32_t IX)
{
    const bool y = IY != 0;
    const bool x = IX != 0;
    if (!x)
        return y ? 1 : 2;
    return y ? 3 : 4;
}

QString MapSheetName(const QString& CentName, TMapSheetScale Scale, int32_t Number)
{
    QString result = CentName;
    // An invalid scale or number yields the bare setice name, just as the whole setice does.
    // ValidScale stands before ValidNumber because the latter indexes a table.
    if (Scale == ss50000 || !ValidScale(Scale) || !ValidNumber(Scale, Number))
        return result;
    const int32_t d = MapSheetDivision[Scale];
    // The sheet's corner counted in 1:250 sheets, so that each pass below can split it with whole
    // numbers.
    const int32_t a = (Number / d) * MapSheetStep[Scale];
    const int32_t b = (Number % d) * MapSheetStep[Scale];
    for (int f = 1; f <= int(Scale); ++f) {
        // Position within the sheet of the next coarser scale. For 1:250 sheet 17 971, a = 112 and
        // b = 51: the first pass gives 7-3, the others the quarters 2, 2, 4 and 4.
        const int32_t c = MapSheetStep[f - 1];
        const int32_t hY = (a % c) / MapSheetStep[f];
        const int32_t hX = (b % c) / MapSheetStep[f];
        if (f == 1)
            result += QLatin1Char(' ') + QString::number(hY) + QLatin1Char('-') + QString::number(hX);
        else {
            if (f == 2)
                result += QLatin1Char('/');
            result += QString::number(MapSheetQuadrant(hY, hX));
        }
    }
    return result;
}

TGrfIdt MapSheetKey(const TMapCoordF& Coord, TMapSheetScale Scale, int32_t Number)
{
    if (!ValidScale(Scale) || !ValidNumber(Scale, Number) || !(Coord.Y >= 0) || !(Coord.X >= 0))
        return TGrfIdt();
    const double gy = std::trunc(Coord.Y / SeticeSizeY);
    const double gx = std::trunc(Coord.X / SeticeSizeX);
    if (gy >= double(GridIndexLimit) || gx >= double(GridIndexLimit))
        return TGrfIdt();
    const int64_t rest = int64_t(Scale) * KeyScaleFactor + int64_t(gy) * GridIndexLimit + int64_t(gx);
    // Sheet 73 of 1:5 000 in the setice with indexes 29 and 52 packs to 7 300 000 + 12 952 = 7 312
    // 952.
    const int64_t packed = int64_t(Number) * KeyNumberFactor + rest;
    TGrfIdt idt;
    idt.Kind = 3;
    idt.Level = uint16_t(Scale + 1);
    // Sheet 21 474 still fits with the largest rest, 2 147 459 999, so the sheet number alone
    // decides the form. Wide numbers are never 0, which lets a non-zero Specif mark that form.
    if (packed <= std::numeric_limits<int32_t>::max()) {
        idt.Specif = 0;
        idt.Number = int32_t(packed);
    } else {
        idt.Specif = Number;
        idt.Number = int32_t(rest);
    }
    return idt;
}

bool MapSheetFromKey(const TGrfIdt& Key, TMapCoordF& Origin, TMapSheetScale& Scale, int32_t& Number)
{
    if (Key.Number < 0 || Key.Specif < 0)
        return false;
    const int64_t key = Key.Number;
    int64_t number = key / KeyNumberFactor;
    const int64_t scale = (key % KeyNumberFactor) / KeyScaleFactor;
    if (!ValidScale(int(scale)))
        return false;
    if (Key.Specif != 0) {
        // The wide form: the sheet number aside, nothing above the scale digit.
        if (number != 0)
            return false;
        number = Key.Specif;
    }
    if (!ValidNumber(TMapSheetScale(scale), number))
        return false;
    // Outputs are written only after the last check. Key 7 312 952 gives number 73, scale 1 and
    // indexes 29 and 52, the origin Y = 725 000, X = 1 040 000.
    Scale = TMapSheetScale(scale);
    Number = int32_t(number);
    Origin.Y = double((key % KeyScaleFactor) / GridIndexLimit) * SeticeSizeY;
    Origin.X = double(key % GridIndexLimit) * SeticeSizeX;
    return true;
}
