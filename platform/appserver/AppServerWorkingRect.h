#pragma once
// The working rectangle of the application: the territory its map covers.
// Map windows without a remembered view open on it, and typed points outside
// it are refused. The server keeps it among its values as text; a data
// folder without one gets the whole country (SjtskCountryRect).
#include "kernel/base/MapTypes.h"

#include <QString>

// The stored text of a rectangle: "Y1 X1 Y2 X2" in metres, "." as the
// decimal separator.
QString WorkingRectToText(const TMapRectF& Rect);
// False, and Rect untouched, for a text that is not four finite numbers of a
// rectangle with an area.
bool WorkingRectFromText(const QString& Text, TMapRectF& Rect);
