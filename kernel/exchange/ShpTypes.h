#pragma once
// The fixed forms of a shapefile record and the small routines around them:
// shape type codes, the coordinate conversion between the map (S-JTSK in
// positive metres) and a shapefile (S-JTSK in the signed east-north form of
// other GIS programs, or WGS84 degrees), and the declarations of the
// attribute table that an export writes beside its shapefiles.
//
// A record in the main file is an 8-byte header (record number and content
// length in 16-bit words, both big-endian) and a content that starts with
// the little-endian 32-bit shape type; everything after the shape type is
// little-endian. Stored forms are read and written field by field.
//
// Plain values and functions: any thread.
#include "kernel/base/IdaDefs.h"
#include "kernel/base/MapTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// ---- shape types ----------------------------------------------------------------------

using TShpKind = int32_t;
enum : TShpKind {
    skNullShape = 0,
    skPoint = 1,
    skPolyLine = 3,
    skPolygon = 5,
    skMultiPoint = 8,
    skPointZ = 11,
    skPolyLineZ = 13,
    skPolygonZ = 15,
    skMultiPointZ = 18,
    skPointM = 21,
    skPolyLineM = 23,
    skPolygonM = 25,
    skMultiPointM = 28,
    skMultiPatch = 31,
};

// The kinds of files an export writes, one per geometry; their names end in
// the suffix of ShpFileTypeSuffix.
enum TShpFileType { sftPoint, sftPolyline, sftPolygon };

// How a file holds its coordinates and in which unit S-JTSK values are.
enum TCoordType { ctJTSK, ctWGS };
enum TUnitOfMeasureType { uomtMetre, uomtCentimetre, uomtMillimetre };

// The geometries of ShpTypeToGeometry.
enum : int { sgNone = 0, sgPoint = 1, sgLine = 2, sgArea = 3 };

// "Point", "PolyLineZ", ...; "NullShape", "MultiPatch", "None" for a code
// without a class.
QString ShpTypeName(TShpKind Kind);
// 1 point, 2 line, 3 area, 0 for a code without a class.
int ShpTypeToGeometry(TShpKind Kind);
// The file type whose ordinal this is: PolyLine 1, Polygon 2, anything else 0.
int ShpTypeToFileType(TShpKind Kind);
// "_point", "_polyline", "_polygon".
QString ShpFileTypeSuffix(TShpFileType Type);

// ---- records --------------------------------------------------------------------------

struct TShpCoord
{
    double X = 0;
    double Y = 0;
    friend bool operator==(const TShpCoord&, const TShpCoord&) = default;
};

struct TShpRect
{
    TShpCoord Pmin;
    TShpCoord Pmax;
    friend bool operator==(const TShpRect&, const TShpRect&) = default;
};

struct TShpMeasureRange
{
    double Mmin = 0;
    double Mmax = 0;
    friend bool operator==(const TShpMeasureRange&, const TShpMeasureRange&) = default;
};

struct TShpZRange
{
    double Zmin = 0;
    double Zmax = 0;
    friend bool operator==(const TShpZRange&, const TShpZRange&) = default;
};

// A 32-bit integer kept in memory in the big-endian order of the file.
struct TbeoLongInt
{
    uint8_t Bytes[4] = {0, 0, 0, 0};

    int32_t Value() const;
    void SetValue(int32_t V);
    friend bool operator==(const TbeoLongInt&, const TbeoLongInt&) = default;
};

// The record header and the shape type: the first 12 bytes of a record.
struct TShpElmHdrRec
{
    static constexpr int Size = 12;

    TbeoLongInt Number;
    // The content length in 16-bit words, the shape type included.
    TbeoLongInt CntLength;
    TShpKind ShpKind = skNullShape;

    // The 12 bytes as the file holds them.
    QByteArray ToBytes() const;
    // From the first 12 bytes of Data; false (and Hdr untouched) when Data
    // is shorter.
    static bool FromBytes(const QByteArray& Data, TShpElmHdrRec& Hdr);
    friend bool operator==(const TShpElmHdrRec&, const TShpElmHdrRec&) = default;
};

// The content of a record after its shape type.
using TShpElmCnt = QByteArray;

struct TShpElmCntPoint
{
    TShpCoord Coord;
};

struct TShpElmCntPointM
{
    TShpCoord Coord;
    double Measure = 0;
};

struct TShpElmCntPointZ
{
    TShpCoord Coord;
    double Z = 0;
    double Measure = 0;
};

// Parts holds the index of the first point of each part.
struct TShpElmCntPolyLine
{
    TShpRect Rect;
    int32_t PartCount = 0;
    int32_t CoordCount = 0;
    QList<int32_t> Parts;
    QList<TShpCoord> Coords;
};
using TShpElmCntPolygon = TShpElmCntPolyLine;

struct TShpElmCntPolyLineM : TShpElmCntPolyLine
{
    TShpMeasureRange MeasureRange;
    QList<double> MeasureArray;
};
using TShpElmCntPolygonM = TShpElmCntPolyLineM;

struct TShpElmCntPolyLineZ : TShpElmCntPolyLine
{
    TShpZRange ZRange;
    QList<double> ZArray;
    TShpMeasureRange MeasureRange;
    QList<double> MeasureArray;
};
using TShpElmCntPolygonZ = TShpElmCntPolyLineZ;

struct TShpElmCntMultiPoint
{
    TShpRect Rect;
    int32_t CoordCount = 0;
    QList<TShpCoord> Coords;
};

struct TShpElmCntMultiPointM : TShpElmCntMultiPoint
{
    TShpMeasureRange MeasureRange;
    QList<double> MeasureArray;
};

struct TShpElmCntMultiPointZ : TShpElmCntMultiPoint
{
    TShpZRange ZRange;
    QList<double> ZArray;
    TShpMeasureRange MeasureRange;
    QList<double> MeasureArray;
};

// ---- coordinates ----------------------------------------------------------------------

// File to map. WGS84 goes through the national grid conversion (X the
// longitude, Y the latitude) and ignores the unit; S-JTSK is map Y = -X and
// map X = -Y in the file's unit. False, with the null coordinate, where the
// WGS84 conversion has no answer (outside 40-60 N, 5-25 E).
bool ShpToMapCoord(const TShpCoord& C, TCoordType CoordType, TUnitOfMeasureType UoM, TMapCoordF& P);
// The same with the null coordinate as the only sign of failure.
TMapCoordF ShpToMapCoord(const TShpCoord& C, TCoordType CoordType, TUnitOfMeasureType UoM);
// Map to file; written files are always in metres.
TShpCoord MapToShpCoord(const TMapCoordF& P, TCoordType CoordType);
// The sign change swaps the corners: the file's Pmax is the map's P1.
TMapRectF ShpToMapRect(const TShpRect& R, TCoordType CoordType, TUnitOfMeasureType UoM);
TShpRect MapToShpRect(const TMapRectF& R, TCoordType CoordType);

// ---- the attribute table of an export -------------------------------------------------

// Kind, Level, Specif, Number and Gid.
const TidaFields& ShpAttrFields();
// Idt over Kind;Level;Specif;Number (primary, unique) and Gid.
const TidaIndices& ShpAttrIndices();
// The browser columns of the same fields.
const TWizardFields& ShpAttrWizardFields();
