#pragma once
// Geometry that the canvases share: hatch fills of the 24 hatch styles, dashed
// lines split into single dashes, multi-ring areas joined into one path, and
// multi-line text laid out by the font's justification. Nothing here draws:
// every piece goes to a sink. All coordinates are map coordinates.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/MapTypes.h"

#include <QString>
#include <functional>

class IMapCanvas;

using TLinesSink = std::function<void(const TLines& Lines)>;
using TTextLineSink = std::function<void(const TMapCoordF& Point, const QString& Line)>;

// At most this many grid cells (columns times rows) are hatched in one call;
// a larger grid is an error written to the log.
constexpr qint64 MaxHatchCells = 4000000;
// At most this many repetitions of a dash pattern along one line; a longer
// line goes to the sink whole.
constexpr qint64 MaxDashRepetitions = 1000000;

// Fills Areas with the hatch of Style in a grid of cells SizeY by SizeX
// metres, moved by MoveY, MoveX and turned by Angle about the origin: bands
// go to AreaSink, lines and dashes to LineSink, each piece on its own; hsSolid
// hands the areas to AreaSink unchanged. Cells below 0.0001 m give nothing.
// An error (too many cells among them) goes to the log as "Hatch: ..."; the
// pieces handed on before it stay with the sinks.
void HatchFill(const TLines& Areas, TMCHatchStyle Style, const TLinesSink& LineSink, double SizeY, double SizeX,
               double MoveY, double MoveX, float Angle, const TLinesSink& AreaSink);

// The dash lengths of a style in units of the line width, dash and gap
// alternating; empty for dsSolid.
QList<float> DashPattern(TMCDashStyle Style);

// Hands each dash of the lines to Sink on its own; Unit is the line width in
// metres. dsSolid, or a width that is not positive, hands the lines whole.
void SplitDashes(const TLines& Lines, TMCDashStyle Style, const TLinesSink& Sink, double Unit);

// The rings of an area (outer ring and holes) as one closed path that runs
// out over the joints and back, so that an alternate fill gives the area.
TDynCoordFArray JoinPolygonRings(const TLines& Rings);

// Splits Text at line breaks and hands each non-empty line with the map point
// of its top-left corner, measured with the canvas's current font and placed
// by its justification about Anchor.
void LayoutTextLines(IMapCanvas& Canvas, const TMapCoordF& Anchor, const QString& Text, float Rotation,
                     float Proportion, float Skew, const TTextLineSink& Sink);

// The lines of a text, split at CR LF, LF or CR.
QStringList TextLines(const QString& Text);
