#pragma once
// The sheet system of the large-scale state maps in S-JTSK. Its block is the
// setice (the 1:50 000 sheet, 25 km along Y by 20 km along X, origins at
// Y = 25 000 i and X = 20 000 j metres), divided into 10 x 10 sheets of
// 1:5 000, each halved again and again down to 1:250. A sheet is named by
// its setice and its number within it (iY * Division + iX, counted from the
// setice origin); everything else of the map-sheet family computes sheets
// only through the routines here.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/services/LayerMapSheets.h"

#include <QString>
#include <array>
#include <cstdint>

// What the user reads.
extern const std::array<QString, MapSheetScaleCount> MapSheetScaleCaption;
// The suffix of configuration keys.
extern const std::array<QString, MapSheetScaleCount> MapSheetScaleName;
// A sheet's extent along Y and along X in metres.
struct TMapSheetSize
{
    float Y;
    float X;
};
extern const std::array<TMapSheetSize, MapSheetScaleCount> MapSheetSize;
// Sheets of the scale along one side of a setice.
extern const std::array<int32_t, MapSheetScaleCount> MapSheetDivision;
// 1:250 sheets along one side of one sheet of the scale (Division * Step = 160).
extern const std::array<int32_t, MapSheetScaleCount> MapSheetStep;
// The scale whose sheets the preview draws.
constexpr TMapSheetScale MapSheetPreviewScale = ss5000;

// The setice extent in metres.
constexpr double SeticeSizeY = 25000;
constexpr double SeticeSizeX = 20000;

// The rectangle (angle 0) of sheet Number of Scale in the setice at Origin.
TMapRectF MapSheetRect(const TMapCoordF& Origin, TMapSheetScale Scale, int32_t Number);
// The number of the sheet of Scale that holds Coord, within its setice; a
// point on a border belongs to the sheet that begins there. -1 for a point
// outside the grid (a negative coordinate).
int32_t MapSheetNumber(const TMapCoordF& Coord, TMapSheetScale Scale);
// The quarter of a sheet: (1, 0) 1 north-west, (0, 0) 2 north-east, (1, 1) 3
// south-west, (0, 1) 4 south-east; any non-zero index counts as 1.
int32_t MapSheetQuadrant(int32_t IY, int32_t IX);
// "setice", "setice Y-X", "setice Y-X/q" ... "setice Y-X/qqqq" by the scale.
QString MapSheetName(const QString& CentName, TMapSheetScale Scale, int32_t Number);

// The identifier of a sheet object: kind 3, level Scale + 1 and the packed
// key Number * 100 000 + Scale * 10 000 + setice grid indexes (Y * 100 + X)
// in the identifier's Number, Specif 0. The packed value of 1:250 sheets
// numbered 21 475 or more does not fit 32 bits: those sheets carry their
// sheet number in Specif and the rest of the key in Number. A null
// identifier for a number outside the scale or a point outside the grid.
TGrfIdt MapSheetKey(const TMapCoordF& Coord, TMapSheetScale Scale, int32_t Number);
// The setice origin, scale and sheet number of an identifier that
// MapSheetKey made; false (outputs untouched) for one it cannot have made.
bool MapSheetFromKey(const TGrfIdt& Key, TMapCoordF& Origin, TMapSheetScale& Scale, int32_t& Number);
