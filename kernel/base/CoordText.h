#pragma once
// Texts of coordinates, lengths and angles for the status bar, dialogs and
// reports, the reading of typed angles, and the XML elements of a coordinate
// and a rectangle.
#include "kernel/base/MapTypes.h"
#include "kernel/base/Xml.h"

// Pattern (two "%s") filled with the Y and the X text.
QString FormatCoord(const TMapCoordF& p, TCoordFormat fmt, const QString& pattern);
QString FormatCoordM(const TMapCoordF& p, const QString& pattern);
QString FormatRect(const TMapRectF& r, TCoordFormat fmt);
QString FormatRect(const TAbscissa& r, TCoordFormat fmt);
QString FormatDistance(TCoordFormat fmt, double length);
QString FormatAngle(TMapAngleFormat fmt, int decimals, bool withUnit, double angle);
TMapAngleFormat SettingToMapAngleFormat(TSettingMapAngleFormat setting, TMapAngleFormat common);
// Mode 0 decimal degrees, 1 degrees and minutes, 2 degrees, minutes and seconds.
QString FormatDegrees(int mode, double degrees);
QString FormatWgsCoord(int mode, const QString& pattern, double latitude, double longitude);
// Decimal degrees from decimal or degree-minute-second text; 0 when unreadable.
double StrToDegrees(const QString& text);
void SplitDegrees(double value, double& degrees, double& minutes);
void SplitDegreesMinSec(double value, double& degrees, double& minutes, double& seconds);
TMapUnit StrToMapUnit(const QString& text);

IXmlNodePtr XmlWriteCoord(const IXmlNodePtr& node, const QString& name, const TMapCoordF& p,
                          const QString& caption);
TMapCoordF XmlReadCoord(const IXmlNodePtr& node, const QString& name, int index, const TMapCoordF& def);
IXmlNodePtr XmlWriteRect(const IXmlNodePtr& node, const QString& name, const TMapRectF& r, const QString& caption);
TMapRectF XmlReadRect(const IXmlNodePtr& node, const QString& name, int index, const TMapRectF& def);
