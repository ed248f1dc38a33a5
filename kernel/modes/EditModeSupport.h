#pragma once
// The small helpers the line and the area edit modes share for their marks,
// cursors and labels: mark sizes by the dispatcher's sensitivity, the
// window's XOR canvas, cursors by name, the length label's text and the
// coordinate format of the status texts. Main thread only.
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/MapOMDTypes.h"
#include "kernel/base/MapTypes.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class IMapCanvas;
class IMapWindow;
class IXORCanvas;

namespace EditModeSupport {

// Mark sizes by the dispatcher's sensitivity.
inline constexpr std::array<TPointSize, 5> SmallSizes = {ps3, ps3, ps3, ps5, ps7};
inline constexpr std::array<TPointSize, 5> FirstSizes = {ps5, ps5, ps5, ps7, ps11};
inline constexpr std::array<TPointSize, 5> VertexSizes = {ps9, ps9, ps9, ps13, ps17};
inline constexpr std::array<TPointSize, 5> CrossSizes = {ps11, ps11, ps11, ps15, ps19};

// The dispatcher's sensitivity, isNormal without a dispatcher or for a value
// the size tables do not cover.
TSensitivity Sensitivity();
// The XOR canvas of a map window; null for any other window.
std::shared_ptr<IXORCanvas> XorCanvasOf(const std::shared_ptr<IMapWindow>& MapWin);
// The map cursor of the given resource name.
int16_t Cursor(const char* Name);
// Both coordinates within the geometric tolerance.
bool SameCoord(const TMapCoordF& A, const TMapCoordF& B);
// Element E is one of Elements.
bool Exists(const TLines& Elements, int E);
// A length in metres, grouped with one decimal: "1 234,5 m".
QString LengthText(double Length);
// The configured coordinate format; cfJTSKmm without a configuration.
TCoordFormat CoordFormat();
// A pen of the given dash, width and colour without line caps and with flat
// dash ends, as the edit modes draw their outlines and frames.
TMCPenData PlainPen(TMCDashStyle Dash, TMapSize Width, uint32_t Color);
// The screen position of the map point RP in MapWin (a pop-up menu opens
// there); its client position for a window that is not on the screen.
QPoint ScreenPoint(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP);

// The label font of the show-size setting ShowSize, centred, in the label
// colour.
void AssignLabelFont(IMapCanvas& MC, TShowSize ShowSize);
// Text at At turned by Angle in Color, on a box of the canvas background.
void PaintLabel(IMapCanvas& MC, const TMapCoordF& At, double Angle, const QString& Text, uint32_t Color);
// The length of every segment of Elements written along it where it fits
// with a margin, and the running total of all segments so far beside the end
// of every segment long enough on screen: on the side away from the next
// vertex, red at the last segment of an element. With Closed the segment
// back to the first vertex counts and a ring of two vertices shows no total.
// False, painting nothing, when the canvas has no pixel size.
bool PaintSegmentSizes(IMapCanvas& MC, const TLines& Elements, bool Closed, TShowSize ShowSize);

} // namespace EditModeSupport
