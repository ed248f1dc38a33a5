/*
 * Converts lengths, points and angles between design units and the map, and takes apart and
 * applies the matrices of cell components. SetUnits comes before the conversions of lengths and
 * points: it derives the metres per design unit they scale by, and a zero there means units not
 * set. Values rounded to 32 bits pass through toInt32, which raises when they do not fit.
 * VlozeniMatice recovers angle, scales and skew from a cell matrix, and the New_ methods carry
 * points, axes and ranges through the result.
 */
#include "kernel/exchange/dgn/DgnSettings.h"

#include <algorithm>

#include "kernel/base/Geometry.h"

#include <cfenv>
#include <cmath>
#include <limits>

// std::round takes halves away from zero, so an exact half is redone on half the value: 2.5 gives
// 2 * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
double DgnRound(double Value)
{
    // nearbyint follows the rounding mode, which the program never leaves
    // at anything but to-nearest-even; say so rather than rely on it.
    const double r = std::round(Value);
    if (std::fabs(Value - std::trunc(Value)) == 0.5)
        return 2.0 * std::round(Value / 2.0);
    return r;
}

namespace {

int32_t toInt32(double Value)
{
    const double r = DgnRound(Value);
    // Negated so that NaN, which fails both comparisons, raises too. The rounded value is tested:
    // 2147483647.4 fits, 2147483647.5 does not.
    if (!(r >= double(std::numeric_limits<int32_t>::min()) && r <= double(std::numeric_limits<int32_t>::max())))
        throw EDgnConvertError(QStringLiteral("Souřadnice %1 je mimo rozsah DGN souboru").arg(Value, 0, 'f', 3));
    return int32_t(r);
}

} // namespace

// Case matters, and a name not listed, an empty one included, counts as metres.
double DgnMasterUnitFactor(const QString& Name)
{
    const QString n = Name.trimmed();
    if (n == QLatin1String("km"))
        return 1000;
    if (n == QLatin1String("m"))
        return 1;
    if (n == QLatin1String("dm"))
        return 0.1;
    if (n == QLatin1String("cm"))
        return 0.01;
    if (n == QLatin1String("mm"))
        return 0.001;
    return 1;
}

void tDgnSettings::SetUnits(const tDgnUnits& Value)
{
    fUnits = Value;
    // Zero is the mark checkUnits looks for, and this branch also avoids dividing by zero. With
    // "m", UorPerSub 10 and SubPerMaster 100 the factor is 1 / 10 / 100 = 0.001 m.
    if (Value.UorPerSub == 0 || Value.SubPerMaster == 0)
        fUnitsMultipilier = 0;
    else
        fUnitsMultipilier = DgnMasterUnitFactor(Value.NameOfMaster) / Value.UorPerSub / Value.SubPerMaster;
}

double tDgnSettings::AngleOffset() const
{
    return CoordKind == ckPositive ? M_PI : 0.0;
}

void tDgnSettings::checkUnits() const
{
    if (fUnitsMultipilier == 0)
        throw EDgnConvertError(QStringLiteral("Jednotky DGN souboru nejsou nastaveny"));
}

double tDgnSettings::ConvertFromMapDist(double D) const
{
    checkUnits();
    return D / fUnitsMultipilier;
}

double tDgnSettings::ConvertToMapDist(double D) const
{
    return D * fUnitsMultipilier;
}

tDgnPoint2d tDgnSettings::ConvertFromMapCoord(const TMapCoordF& M) const
{
    checkUnits();
    const TMapCoordF m = IsDefineCell ? TMapCoordF(M.Y - DgnDefinitionOrigin.Y, M.X - DgnDefinitionOrigin.X) : M;
    // Rounded before the sign, so that both kinds of coordinates meet the
    // same grid; the range is checked on the signed value.
    tDgnPoint2d p;
    // The axes change places: the map's Y becomes the design X. At 0.001 m a unit, 12.3456 m is
    // 12345.6, rounded to 12346, and -12346 under ckNegative.
    p.X = toInt32(DgnRound(m.Y / fUnitsMultipilier) * Sign());
    p.Y = toInt32(DgnRound(m.X / fUnitsMultipilier) * Sign());
    return p;
}

tDgnDoublePoint2d tDgnSettings::ConvertFromMapCoordD(const TMapCoordF& M) const
{
    checkUnits();
    const TMapCoordF m = IsDefineCell ? TMapCoordF(M.Y - DgnDefinitionOrigin.Y, M.X - DgnDefinitionOrigin.X) : M;
    return {m.Y / fUnitsMultipilier * Sign(), m.X / fUnitsMultipilier * Sign()};
}

TMapCoordF tDgnSettings::ConvertToMapCoord(const tDgnPoint2d& P) const
{
    return ConvertToMapCoord(tDgnDoublePoint2d{double(P.X), double(P.Y)});
}

TMapCoordF tDgnSettings::ConvertToMapCoord(const tDgnDoublePoint2d& P) const
{
    checkUnits();
    const double k = fUnitsMultipilier * ImportZoom * Sign();
    if (IsDefineCell)
        return {P.X * k + DgnDefinitionOrigin.Y, P.Y * k + DgnDefinitionOrigin.X};
    // ImportMove is added after scaling, so it is in metres and is not zoomed: P.X 5000,
    // GlobalOrigin.X 1000, k 0.001 and ImportMove.Y 10 give a map Y of 14.
    return {(P.X - GlobalOrigin.X) * k + ImportMove.Y, (P.Y - GlobalOrigin.Y) * k + ImportMove.X};
}

double tDgnSettings::ConvertToMapAngle(int32_t A) const
{
    return NormalizeAngle(-AngleOffset() - A / DgnAngleUnitsPerDegree * M_PI / 180.0);
}

// Undoes ConvertToMapAngle: subtracting its -AngleOffset - a from AngleOffset leaves a plus twice
// the offset, which is zero or one full turn.
int32_t tDgnSettings::ConvertFromMapAngle(double A) const
{
    return toInt32(NormalizeAngle(AngleOffset() - A) * 180.0 / M_PI * DgnAngleUnitsPerDegree);
}

double tDgnSettings::ConvertToAngle(int32_t A)
{
    return A / DgnAngleUnitsPerDegree * M_PI / 180.0;
}

int32_t tDgnSettings::ConvertFromAngle(double A)
{
    return toInt32(A * DgnAngleUnitsPerDegree * 180.0 / M_PI);
}

double tDgnSettings::ConvertSweepAngleToMap(int32_t S)
{
    // The top bit alone is the sign, unlike two's complement: 32400000 is 90 degrees, and the same
    // bits with the top one set are -90 degrees.
    const uint32_t s = uint32_t(S);
    const uint32_t hi = s >> 16, lo = s & 0xFFFF;
    const double magnitude = ConvertToAngle(int32_t((hi & 0x7FFF) * 65536u + lo));
    const double value = (hi & 0x8000) ? -magnitude : magnitude;
    if (value == 0)
        return 0;
    return (value < 0 ? -1.0 : 1.0) * NormalizeAngle(std::fabs(value));
}

// ---------------------------------------------------------------------------

MATRIX IdentityMatrix()
{
    MATRIX m{};
    m[0][0] = m[1][1] = m[2][2] = 1.0;
    return m;
}

tDgnTrans::tDgnTrans() : Matice(IdentityMatrix()) {}

void tDgnTrans::New_Point2D(double& Xi, double& Yi) const
{
    // Both differences are taken before Xi is overwritten, since the second sum needs the old X.
    const double dx = Xi - Ref.X, dy = Yi - Ref.Y;
    const auto& M = Matice;
    Xi = Ref.X + dx * M[0][0] + dy * M[1][0] + M[2][0];
    Yi = Ref.Y + dx * M[0][1] + dy * M[1][1] + M[2][1];
}

void tDgnTrans::New_Point2D(int32_t& Xi, int32_t& Yi) const
{
    double x = Xi, y = Yi;
    New_Point2D(x, y);
    Xi = toInt32(x);
    Yi = toInt32(y);
}

double tDgnTrans::New_OsaX(double Ox) const
{
    return FKoefX == 1.0 ? Ox : Ox * FKoefX;
}

double tDgnTrans::New_OsaY(double Oy) const
{
    return FKoefY == 1.0 ? Oy : Oy * FKoefY;
}

int32_t tDgnTrans::New_OsaX(int32_t Ox) const
{
    return toInt32(New_OsaX(double(Ox)));
}

int32_t tDgnTrans::New_OsaY(int32_t Oy) const
{
    return toInt32(New_OsaY(double(Oy)));
}

// A rotation can make each corner an extreme, so all four are moved and the bounds taken anew: x
// 0..10, y 0..2 turned by 90 degrees about (0, 0) becomes x -2..0, y 0..10.
void tDgnTrans::New_Range(tDgnRange& Range) const
{
    double xs[4] = {double(Range.xLow), double(Range.xLow), double(Range.xHigh), double(Range.xHigh)};
    double ys[4] = {double(Range.yLow), double(Range.yHigh), double(Range.yHigh), double(Range.yLow)};
    for (int i = 0; i < 4; ++i)
        New_Point2D(xs[i], ys[i]);
    Range.xLow = toInt32(std::min({xs[0], xs[1], xs[2], xs[3]}));
    Range.xHigh = toInt32(std::max({xs[0], xs[1], xs[2], xs[3]}));
    Range.yLow = toInt32(std::min({ys[0], ys[1], ys[2], ys[3]}));
    Range.yHigh = toInt32(std::max({ys[0], ys[1], ys[2], ys[3]}));
}

// Must follow VlozeniMatice, which overwrites Ref and the whole matrix, the third row set here
// included.
void tDgnTrans::Shift_SharedCell(const tDgnPoint2d& Origin)
{
    Ref = {0, 0};
    Matice[2][0] = Origin.X;
    Matice[2][1] = Origin.Y;
}

void tDgnTrans::VlozeniMatice(const tMatrix2x2& TrMat, const tDgnPoint2d& Origin)
{
    Ref = Origin;
    MATRIX T = IdentityMatrix();
    T[0][0] = TrMat[0][0];
    T[0][1] = TrMat[0][1];
    T[1][0] = TrMat[1][0];
    T[1][1] = TrMat[1][1];
    if (std::fabs(T[0][0]) <= 0.0001)
        FAngle = T[1][0] > 0 ? 3 * M_PI / 2 : M_PI / 2;
    else
        FAngle = NormalizeAngle(std::atan2(T[0][0], T[1][0]) - M_PI / 2);
    // Turning T back by FAngle leaves the scales on the diagonal and skew times r11 beside them.
    // MakeCellMatrix(0.5, 2, 3, pi/2) has the rows (0, 3) and (-2, -1.5); from these come the
    // angle pi/2, r00 = 2, r01 = 1.5, r11 = 3 and the skew 0.5 again.
    const double c = std::cos(FAngle), s = std::sin(FAngle);
    // R = rotation x T, of its 2 x 2 parts only.
    const double r00 = c * T[0][0] + -s * T[1][0];
    const double r01 = c * T[0][1] + -s * T[1][1];
    const double r11 = s * T[0][1] + c * T[1][1];
    FKoefY = r00;
    FKoefX = r11;
    FSkew = std::fabs(r11) <= 0.0001 ? 0 : r01 / r11;
    Matice = T;
}

namespace {

MATRIX multiply(const MATRIX& A, const MATRIX& B)
{
    MATRIX r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += A[i][k] * B[k][j];
    return r;
}

} // namespace

// The new matrix is multiplied in from the right, so for row vectors it acts after what M already
// holds. MatrixSkew and MatrixScale do the same, and swapping the calls in MakeCellMatrix would
// give a matrix VlozeniMatice splits differently.
void MatrixRotate(MATRIX& M, double Angle)
{
    MATRIX a = IdentityMatrix();
    a[0][0] = std::cos(Angle);
    a[0][1] = std::sin(Angle);
    a[1][0] = -std::sin(Angle);
    a[1][1] = std::cos(Angle);
    M = multiply(M, a);
}

void MatrixSkew(MATRIX& M, double K)
{
    MATRIX a = IdentityMatrix();
    a[0][1] = K;
    M = multiply(M, a);
}

void MatrixScale(MATRIX& M, double S0, double S1)
{
    MATRIX a = IdentityMatrix();
    a[0][0] = S0;
    a[1][1] = S1;
    M = multiply(M, a);
}

tMatrix2x2 MakeCellMatrix(double Skew, double S0, double S1, double Angle)
{
    MATRIX m = IdentityMatrix();
    MatrixRotate(m, Angle);
    MatrixSkew(m, Skew);
    MatrixScale(m, S0, S1);
    return {{{m[0][0], m[0][1]}, {m[1][0], m[1][1]}}};
}

TMapRectF tDgnSettings::ConvertToMapRect(const tDgnRange& R) const
{
    const TMapCoordF a = ConvertToMapCoord(tDgnPoint2d{R.xLow, R.yLow});
    const TMapCoordF b = ConvertToMapCoord(tDgnPoint2d{R.xHigh, R.yHigh});
    TMapRectF r;
    // Under ckNegative the low design corner becomes the high map corner, hence the ordering by
    // min and max.
    r.P1 = TMapCoordF(std::min(a.Y, b.Y), std::min(a.X, b.X));
    r.P2 = TMapCoordF(std::max(a.Y, b.Y), std::max(a.X, b.X));
    return r;
}
