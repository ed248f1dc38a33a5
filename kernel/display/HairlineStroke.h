#pragma once
// Hairlines onto a 32-bit picture without smoothing: the pixels that the
// raster painter sets for a solid pen of at most one pixel with flat ends,
// written straight into the picture in one exact colour.
//
// The identification picture of a map window repeats every object's stroke
// in the colour that names the object; at full extent that is a million
// small polylines, each with a colour of its own, and the painter's set-up
// per call (pen, span buffers, the stroker) costs many times the few pixels
// such a line sets. Hit tests read single pixels of that picture, so the
// pixels must be the painter's own: the walk below steps along the major
// axis in 26.6 fixed point, rounds the ends to pixel centres, leaves out a
// pixel that the segment before already set and puts in the one that a
// change of direction would otherwise miss, as the painter does.
#include <QPoint>
#include <cstdint>

class QImage;
class QPainter;
class QPen;

// Whether HairlinePolyline draws what Painter would draw with Pen onto
// Image with drawPolyline, in an opaque colour: a raster painter without
// clip, transform or smoothing, drawing over the colours beneath, onto a
// 32-bit ARGB picture, with a solid pen of at most one pixel without figures
// at its ends.
bool HairlineServes(const QImage& Image, const QPainter& Painter, const QPen& Pen);

// Whether the polyline of Count points is one that HairlinePolyline draws:
// open (a polyline that returns to its start is stroked as a closed figure)
// and of two points at least.
bool HairlineOpen(const QPoint* Points, int Count);

// Sets the pixels of the open polyline to Color (ARGB, opaque). Image is
// 32-bit ARGB; pixels outside it are left out.
void HairlinePolyline(QImage& Image, const QPoint* Points, int Count, uint32_t Color);
