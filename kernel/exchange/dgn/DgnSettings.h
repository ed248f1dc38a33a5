#pragma once
// Working units of a design file and the conversions between its units of
// resolution and the map (metres, S-JTSK axes, radians); the transformation
// of shared-cell components. Rounding halves to even throughout.
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapTypes.h"
#include "kernel/exchange/dgn/DgnFile.h"

#include <array>

// A conversion asked of settings whose units were never set, or a map
// coordinate that no 32-bit design coordinate can hold.
KARBO_DECLARE_EXCEPTION(EDgnConvertError, Exception)

struct tDgnUnits
{
    uint32_t MasterPerDesign = 0;
    uint32_t UorPerSub = 0;
    uint32_t SubPerMaster = 0;
    QString NameOfSub;
    QString NameOfMaster;
};

enum TCoordKind { ckPositive, ckNegative };

// The origin about which point-symbol definitions are drawn.
inline constexpr TMapCoordF DgnDefinitionOrigin{1000000.0, 1000000.0};
constexpr double DgnAngleUnitsPerDegree = 360000.0;

// Halves to even, as every design-file conversion rounds.
double DgnRound(double Value);

class tDgnSettings
{
public:
    bool Threedimensional = false;
    tDgnDoublePoint3d GlobalOrigin;
    TCoordKind CoordKind = ckPositive;
    uint16_t AttrLinkageSize = 0;
    bool IsDefineCell = false;
    TMapCoordF ImportMove;
    double ImportZoom = 1.0;
    double HeightKoefTxt = 0.75;
    double WidthKoefTxt = 0.5;
    double MoveYKoefTxt = 0.1;
    double MoveXKoefTxt = 0.1;

    const tDgnUnits& Units() const { return fUnits; }
    // Stores the units and sets the metres per unit of resolution.
    void SetUnits(const tDgnUnits& Value);
    double UnitsMultipilier() const { return fUnitsMultipilier; }

    double Sign() const { return CoordKind == ckPositive ? 1.0 : -1.0; }
    double AngleOffset() const;

    double ConvertFromMapDist(double D) const;
    double ConvertToMapDist(double D) const;
    // Raises EDgnConvertError for a value that leaves the 32-bit range.
    tDgnPoint2d ConvertFromMapCoord(const TMapCoordF& M) const;
    tDgnDoublePoint2d ConvertFromMapCoordD(const TMapCoordF& M) const;
    TMapCoordF ConvertToMapCoord(const tDgnPoint2d& P) const;
    TMapCoordF ConvertToMapCoord(const tDgnDoublePoint2d& P) const;
    // An element's range as a map rectangle, its corners ordered.
    TMapRectF ConvertToMapRect(const tDgnRange& R) const;
    double ConvertToMapAngle(int32_t A) const;
    int32_t ConvertFromMapAngle(double A) const;
    static double ConvertToAngle(int32_t A);
    static int32_t ConvertFromAngle(double A);
    // A sweep kept as sign and magnitude.
    static double ConvertSweepAngleToMap(int32_t S);

private:
    void checkUnits() const;
    tDgnUnits fUnits;
    double fUnitsMultipilier = 0;
};

// The metres of one master unit of that name (blanks around it ignored).
double DgnMasterUnitFactor(const QString& Name);

using MATRIX = std::array<std::array<double, 3>, 3>;
using tMatrix2x2 = std::array<std::array<double, 2>, 2>;

// The transformation of cell components: points are row vectors (x, y, 1)
// times Matice, about the reference point Ref.
class tDgnTrans
{
public:
    tDgnTrans();

    MATRIX Matice;
    double FAngle = 0;
    tDgnPoint2d Ref;
    double FKoefX = 1.0;
    double FKoefY = 1.0;
    double FSkew = 0;

    void New_Point2D(double& Xi, double& Yi) const;
    void New_Point2D(int32_t& Xi, int32_t& Yi) const;
    double New_OsaX(double Ox) const;
    double New_OsaY(double Oy) const;
    int32_t New_OsaX(int32_t Ox) const;
    int32_t New_OsaY(int32_t Oy) const;
    void New_Range(tDgnRange& Range) const;
    void Shift_SharedCell(const tDgnPoint2d& Origin);
    // Decomposes a cell matrix into angle, scales and skew.
    void VlozeniMatice(const tMatrix2x2& TrMat, const tDgnPoint2d& Origin);
};

MATRIX IdentityMatrix();
void MatrixRotate(MATRIX& M, double Angle);
void MatrixSkew(MATRIX& M, double K);
void MatrixScale(MATRIX& M, double S0, double S1);
tMatrix2x2 MakeCellMatrix(double Skew, double S0, double S1, double Angle);
