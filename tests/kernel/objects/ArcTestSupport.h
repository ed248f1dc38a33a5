#pragma once
// Helpers of the arc and ellipse tests.
#include <QString>

namespace arctest {

// A number as the description lines give it: up to three decimals,
// trailing zeros dropped, a decimal comma (values below a thousand).
inline QString Decimals3(double v)
{
    QString t = QString::number(v, 'f', 3);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

} // namespace arctest
