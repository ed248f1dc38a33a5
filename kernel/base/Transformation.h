#pragma once
// The two-dimensional affine transformation that objects apply to their
// coordinates, that modes compose step by step and that the geometry uses for
// turned rectangles and elliptic arcs. A plain value: methods change it in place.
#include "kernel/base/MapTypes.h"

#include <QString>
#include <cstdint>

// The run time's 3x3 matrix of single-precision floats.
struct TMatrix
{
    float m11 = 1, m12 = 0, m13 = 0;
    float m21 = 0, m22 = 1, m23 = 0;
    float m31 = 0, m32 = 0, m33 = 1;
};

// With X the first axis and Y the second:
//   X' = K[0][0]*X + K[0][1]*Y + B[0],  Y' = K[1][0]*X + K[1][1]*Y + B[1].
// Every elementary method appends its map after the current one.
struct TTransformation
{
    double K[2][2] = {{1, 0}, {0, 1}};
    double B[2] = {0, 0};

    void Null();
    bool IsNull() const;
    // All six numbers exactly equal.
    bool Same(const TTransformation& tran) const;
    // Maps P to Origin + Rot(Angle) * Skew(SkewK) * Zoom(ZoomX, ZoomY) * P.
    void Make(const TMapCoordF& origin, double zoomY, double zoomX, double skewK, double angle);
    // The map taking A1, A2, A3 onto B1, B2, B3; unchanged when A1..A3 are collinear.
    void Match(const TMapCoordF& a1, const TMapCoordF& a2, const TMapCoordF& a3, const TMapCoordF& b1,
               const TMapCoordF& b2, const TMapCoordF& b3);
    // This map first, then Tran.
    void Product(const TTransformation& tran);
    // A singular matrix keeps its K; only its translation is replaced.
    void Inversion();
    void Zoom(const TMapCoordF& origin, double zoomY, double zoomX);
    void Skew(const TMapCoordF& origin, double skewK);
    void Rotation(const TMapCoordF& origin, double angle);
    void Move(double moveY, double moveX);
    void Move(const TMapCoordF& move);

    TMapCoordF T(const TMapCoordF& point) const;
    TMapCoordF T(double y, double x) const;
    double TY(const TMapCoordF& point) const;
    double TY(double y, double x) const;
    double TX(const TMapCoordF& point) const;
    double TX(double y, double x) const;

    // The rotation part, 0 < a <= 2*pi: no rotation gives a full turn.
    double Angle() const;
    double Skewed() const;
    double ZoomX() const;
    double ZoomY() const;
    double ZoomXY() const;
    TMatrix Matrix() const;
};

// A point of drawing-exchange files in whole drawing units.
struct tDgnPoint2d
{
    int32_t X = 0;
    int32_t Y = 0;
    bool IsNull() const { return X == 0 && Y == 0; }
};

// The fonts of the drawing export.
enum tDgnFont { dfSTANDARD, dfWORKING, dfFANCY, dfENGINEERING };

// The value's name without its two-letter prefix: "STANDARD", "WORKING", ...
QString DgnFontName(tDgnFont font);
