/*
 * Decides when two map coordinates count as equal or as null, and holds the dialog captions, where
 * each table follows the order of its enumeration in MapTypes.h, so a new or moved enumerator
 * needs the same change here.
 */
#include "kernel/base/MapTypes.h"

#include <cmath>

namespace {
constexpr double CoordTolerance = 0.0001;
}

bool TMapCoordF::IsNull() const
{
    // A NaN component fails the comparison, so such a coordinate counts as not null.
    return std::fabs(Y) < CoordTolerance && std::fabs(X) < CoordTolerance;
}

bool operator==(const TMapCoordF& a, const TMapCoordF& b)
{
    // Not transitive: Y values 0, 0.00006 and 0.00012 match pairwise as neighbours, yet the first
    // and last differ.
    return std::fabs(a.Y - b.Y) < CoordTolerance && std::fabs(a.X - b.X) < CoordTolerance;
}

const std::array<QString, 4> MapUnitNames = {QStringLiteral("metry"), QStringLiteral("body"),
                                             QStringLiteral("pixely"), QStringLiteral("dynamic")};
const std::array<QString, 4> MapUnitSigns = {QStringLiteral("m"), QStringLiteral("pt"), QStringLiteral("px"),
                                             QStringLiteral("dn")};
const std::array<QString, 3> MapAngleFormatNames = {QStringLiteral("ve stupních"), QStringLiteral("v radiánech"),
                                                    QStringLiteral("v gradech")};
const std::array<QString, 3> MapAngleFormatSigns = {QStringLiteral("°"), QStringLiteral("rad"),
                                                    QStringLiteral("g")};
// One entry longer than MapAngleFormatNames: safCommon takes index 0, so degrees are 1 here but 0
// there.
const std::array<QString, 4> SettingMapAngleFormatNames = {QStringLiteral("společný"), QStringLiteral("ve stupních"),
                                                           QStringLiteral("v radiánech"),
                                                           QStringLiteral("v gradech")};
const std::array<QString, 7> CoordFormatNames = {
    QStringLiteral("JTSK na milimetry"), QStringLiteral("JTSK na centimetry"), QStringLiteral("JTSK na decimetry"),
    QStringLiteral("JTSK na metry"),     QStringLiteral("WGS84 ve stupních"),  QStringLiteral("WGS84 v minutách"),
    QStringLiteral("WGS84 ve vteřinách")};
