#pragma once
// The texts of display settings: font styles, justifications, line-cap
// zooms, map scales and scale ranges, distances, with the scale rules that go
// with them. QtCore only, so that the configuration store below the display
// library writes scale ranges in the same form as the display shows them.
#include "kernel/base/CanvasTypes.h"

#include <QString>
#include <QVariant>

// The horizontal in the low byte, the vertical in the high byte.
uint16_t MakeJustification(THorzJustification Horz, TVertJustification Vert);
// The width in the low byte, the height in the high byte.
uint16_t MakeLineCapZoom(TMCLineCapWidth Width, TMCLineCapHeight Height);

// "doprostřed, nahoru": the horizontal word, ", ", the vertical word.
QString JustificationToStr(const TJustification& Value);
// "široká, krátká": the width word, ", ", the height word.
QString LineCapZoomToStr(const TMCLineCapZoom& Value);
// The words of the set styles joined by ", " ("" for none).
QString FontStylesToStr(TMapFontStyles Value);
// The letters of the set styles joined by one blank, as a string variant.
QVariant FontStylesToVariant(TMapFontStyles Value);
// A style is set when its letter occurs anywhere in the variant's text.
TMapFontStyles VariantToFontStyles(const QVariant& Value);

// "1 : 25 000" for a scale above 1, "2 : 1" for one up to 1, "" for 0 or less.
QString ScaleToStr(TMapScale Scale);
// Min and Max in the regional number form joined by an em dash.
QString ScaleRangeToStr(const TMapScaleRange& Value);
// The reverse of ScaleRangeToStr: (0, 0) for a text without the dash, 0 for
// a side that is no number.
TMapScaleRange StrToScaleRange(const QString& Text);
// The value held within the bounds of the range that are above 0.
TMapScale LimitToScaleRange(const TMapScaleRange& Range, TMapScale Value);
// The first of the round scales 50 .. 50 000 within Tolerance (relative) of
// Scale, else Scale.
TMapScale SnapToRoundScale(TMapScale Scale, double Tolerance);

// A distance in metres as "12 km", "1,5 km", "250 m", "2,5 m" or "35 cm".
QString DistanceToStr(double Meters);
