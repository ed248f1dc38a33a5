/*
 * Turns the map rectangle into one line of four numbers and back, refusing text that bounds no
 * area.
 */
#include "platform/appserver/AppServerWorkingRect.h"

#include "kernel/base/CommonRoutines.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

QString WorkingRectToText(const TMapRectF& Rect)
{
    return QStringList{FloatToStrDot(3, Rect.P1.Y), FloatToStrDot(3, Rect.P1.X), FloatToStrDot(3, Rect.P2.Y),
                       FloatToStrDot(3, Rect.P2.X)}
        .join(QLatin1Char(' '));
}

bool WorkingRectFromText(const QString& Text, TMapRectF& Rect)
{
    const QStringList parts = Text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(v[i]))
            return false;
    }
    if (v[0] == v[2] || v[1] == v[3])
        return false;
    // Opposite corners may come in either order: "5 9 1 2" gives the corners (1, 2) and (5, 9).
    Rect = TMapRectF{TMapCoordF(std::min(v[0], v[2]), std::min(v[1], v[3])),
                     TMapCoordF(std::max(v[0], v[2]), std::max(v[1], v[3])), 0};
    return true;
}
