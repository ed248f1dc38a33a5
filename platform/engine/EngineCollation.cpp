#include "platform/engine/EngineCollation.h"

#include "kernel/base/AnsiText.h"

namespace {

bool LikeImpl(QStringView t, qsizetype ti, QStringView p, qsizetype pi, QChar esc)
{
    while (pi < p.size()) {
        QChar pc = p.at(pi);
        if (!esc.isNull() && pc == esc && pi + 1 < p.size()) {
            if (ti >= t.size() || t.at(ti) != p.at(pi + 1))
                return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (pc == u'%') {
            while (pi < p.size() && p.at(pi) == u'%')
                ++pi;
            if (pi == p.size())
                return true;
            for (qsizetype k = ti; k <= t.size(); ++k)
                if (LikeImpl(t, k, p, pi, esc))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (pc != u'_' && pc != t.at(ti))
            return false;
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

} // namespace

int EngineTextCompare(QStringView a, QStringView b, bool caseSensitive)
{
    if (a == b)
        return 0;
    if (int r = CzechCompare(a, b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
        return r;
    // Texts the collation cannot tell apart are still ordered, so that equal
    // keys are exactly the texts that differ in case only (or not at all).
    int r = a.compare(b, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool LikeMatch(QStringView text, QStringView pattern, QChar escape, bool caseSensitive)
{
    if (caseSensitive)
        return LikeImpl(text, 0, pattern, 0, escape);
    QString t = text.toString().toCaseFolded();
    QString p = pattern.toString().toCaseFolded();
    QChar e = escape.isNull() ? escape : escape.toCaseFolded();
    return LikeImpl(t, 0, p, 0, e);
}
