#pragma once
// The value records in which the whole system speaks of positions and sizes on
// the map: S-JTSK coordinates in metres, stored Y before X as that grid orders
// them, rectangles, segments and sizes with a unit, and the captions under
// which their enumerations appear in dialogs.
#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// A single-precision point in the drawing order X, Y.
struct TPointF
{
    float X = 0;
    float Y = 0;
};

struct TMapCoordF
{
    double Y = 0;
    double X = 0;

    constexpr TMapCoordF() = default;
    constexpr TMapCoordF(double y, double x) : Y(y), X(x) {}

    TMapCoordF& Make(double y, double x)
    {
        Y = y;
        X = x;
        return *this;
    }
    void Null() { Y = X = 0; }
    // Null within a tenth of a millimetre in each component.
    bool IsNull() const;
    bool NotNull() const { return !IsNull(); }
    TMapCoordF Scale(double k) const { return {Y * k, X * k}; }
    TPointF asPointF() const { return {static_cast<float>(X), static_cast<float>(Y)}; }

    friend TMapCoordF operator+(const TMapCoordF& a, const TMapCoordF& b) { return {a.Y + b.Y, a.X + b.X}; }
    friend TMapCoordF operator-(const TMapCoordF& a, const TMapCoordF& b) { return {a.Y - b.Y, a.X - b.X}; }
    friend TMapCoordF operator-(const TMapCoordF& a) { return {-a.Y, -a.X}; }
    // Equal when each component differs by strictly less than 0.0001.
    friend bool operator==(const TMapCoordF& a, const TMapCoordF& b);
    friend bool operator!=(const TMapCoordF& a, const TMapCoordF& b) { return !(a == b); }
};

// Millimetres of the national grid as unsigned integers.
struct TMapCoordI
{
    uint32_t Y = 0;
    uint32_t X = 0;

    constexpr TMapCoordI() = default;
    constexpr TMapCoordI(uint32_t y, uint32_t x) : Y(y), X(x) {}

    TMapCoordI& Make(uint32_t y, uint32_t x)
    {
        Y = y;
        X = x;
        return *this;
    }
    void Null() { Y = X = 0; }
    bool IsNull() const { return Y == 0 && X == 0; }
    bool NotNull() const { return !IsNull(); }

    // Component-wise in 32-bit wrap-around arithmetic.
    friend TMapCoordI operator+(const TMapCoordI& a, const TMapCoordI& b) { return {a.Y + b.Y, a.X + b.X}; }
    friend TMapCoordI operator-(const TMapCoordI& a, const TMapCoordI& b) { return {a.Y - b.Y, a.X - b.X}; }
    friend TMapCoordI operator-(const TMapCoordI& a) { return {0u - a.Y, 0u - a.X}; }
    friend bool operator==(const TMapCoordI& a, const TMapCoordI& b) { return a.Y == b.Y && a.X == b.X; }
    friend bool operator!=(const TMapCoordI& a, const TMapCoordI& b) { return !(a == b); }
};

enum TMapUnit : uint8_t { muMeter, muPoint, muPixel, muDynamic };
enum TMapAngleFormat { afDeg, afRad, afGrad };
enum TSettingMapAngleFormat { safCommon, safDeg, safRad, safGrad };
enum TCoordFormat { cfJTSKmm, cfJTSKcm, cfJTSKdm, cfJTSKm, cfWGSdeg, cfWGSmin, cfWGSsec };

// Stored packed in 9 bytes: the double, then the unit's byte.
struct TMapSize
{
    double Size = 0;
    TMapUnit Units = muMeter;

    friend TMapSize operator*(const TMapSize& s, double k) { return {s.Size * k, s.Units}; }
    friend TMapSize operator/(const TMapSize& s, double k) { return {s.Size / k, s.Units}; }
    friend bool operator==(const TMapSize&, const TMapSize&) = default;
};

// Stored packed in 3 bytes.
struct TMapSizeI
{
    uint16_t Size = 0;
    TMapUnit Units = muMeter;
    friend bool operator==(const TMapSizeI&, const TMapSizeI&) = default;
};

struct TMapSpread
{
    double Point = 0;
    double Text = 0;
    double LineStyle = 0;
};

struct TMapRectI
{
    TMapCoordI P1;
    TMapCoordI P2;
};

// Two corners in a frame turned by Angle; Angle 0 is axis-parallel.
struct TMapRectF
{
    TMapCoordF P1;
    TMapCoordF P2;
    float Angle = 0;
};
using pMapRectF = TMapRectF*;

// The number of a map window, 0 to 3 (the kernel has at most four map
// windows); some callers set bit 128 on it, which names the same window.
using TWinID = uint8_t;
constexpr int WinIDCount = 4;
// One flag per map window, indexed by the window's number.
using TWindowCheck = std::array<bool, WinIDCount>;
// The index of a window's entry in a per-window array: the number with bit
// 128 cleared. False (and Index untouched) for a number that names no window.
inline bool WinIDIndex(int WinID, int& Index)
{
    const int i = WinID & ~128;
    if (i < 0 || i >= WinIDCount)
        return false;
    Index = i;
    return true;
}

struct TAbscissa
{
    TMapCoordF P1;
    TMapCoordF P2;
};

using TDynCoordFArray = QList<TMapCoordF>;
using TDynCoordIArray = QList<TMapCoordI>;
using TLines = QList<TDynCoordFArray>;
using TLinesI = QList<TDynCoordIArray>;
using TAbscisses = QList<TAbscissa>;

// A window on coordinates that live in a buffer owned by somebody else; never
// allocated at its full size.
using TCoordFArray = TMapCoordF[65536];
using pCoordArray = TMapCoordF*;

extern const std::array<QString, 4> MapUnitNames;
extern const std::array<QString, 4> MapUnitSigns;
extern const std::array<QString, 3> MapAngleFormatNames;
extern const std::array<QString, 3> MapAngleFormatSigns;
extern const std::array<QString, 4> SettingMapAngleFormatNames;
extern const std::array<QString, 7> CoordFormatNames;
