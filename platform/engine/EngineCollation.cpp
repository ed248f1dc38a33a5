#include "platform/engine/EngineCollation.h"

#include <array>
#include <cstdint>

namespace {

// Weights of one sorting unit: primary (the letter), secondary (the accent),
// tertiary (the case).
struct TWeight
{
    uint32_t P = 0;
    uint8_t S = 0;
    uint8_t T = 0;
};

constexpr uint32_t PrimaryCH = 1000 + 10 * 9; // right after "h"
constexpr int TableSize = 0x250;              // Latin, Latin-1 and Latin Extended-A/B

struct TLetter
{
    char16_t Ch;
    uint32_t P;
    uint8_t S;
};

// The Czech alphabet: a b c č d e f g h ch i j k l m n o p q r ř s š t u v w x y z ž.
// Letters with accents that are no letters of their own share the primary
// weight of their base letter and differ in the secondary one.
constexpr uint32_t L(int n) { return 1000 + 10 * n; }
const TLetter Letters[] = {
    {u'a', L(0), 0}, {u'á', L(0), 1}, {u'ä', L(0), 2},
    {u'b', L(1), 0},
    {u'c', L(2), 0},
    {u'č', L(3), 0},
    {u'd', L(4), 0}, {u'ď', L(4), 1},
    {u'e', L(5), 0}, {u'é', L(5), 1}, {u'ě', L(5), 2},
    {u'f', L(6), 0},
    {u'g', L(7), 0},
    {u'h', L(8), 0},
    // L(9) is "ch"
    {u'i', L(10), 0}, {u'í', L(10), 1},
    {u'j', L(11), 0},
    {u'k', L(12), 0},
    {u'l', L(13), 0}, {u'ĺ', L(13), 1}, {u'ľ', L(13), 2},
    {u'm', L(14), 0},
    {u'n', L(15), 0}, {u'ň', L(15), 1},
    {u'o', L(16), 0}, {u'ó', L(16), 1}, {u'ô', L(16), 2}, {u'ö', L(16), 3},
    {u'p', L(17), 0},
    {u'q', L(18), 0},
    {u'r', L(19), 0}, {u'ŕ', L(19), 1},
    {u'ř', L(20), 0},
    {u's', L(21), 0},
    {u'š', L(22), 0},
    {u't', L(23), 0}, {u'ť', L(23), 1},
    {u'u', L(24), 0}, {u'ú', L(24), 1}, {u'ů', L(24), 2}, {u'ü', L(24), 3},
    {u'v', L(25), 0},
    {u'w', L(26), 0},
    {u'x', L(27), 0},
    {u'y', L(28), 0}, {u'ý', L(28), 1},
    {u'z', L(29), 0},
    {u'ž', L(30), 0},
};

struct TTable
{
    std::array<TWeight, TableSize> W;
    TTable()
    {
        for (int c = 0; c < TableSize; ++c) {
            QChar ch(static_cast<char16_t>(c));
            QChar lower = ch.toLower();
            TWeight w;
            w.T = (lower != ch) ? 1 : 0;
            bool found = false;
            for (const TLetter& l : Letters)
                if (l.Ch == lower.unicode()) {
                    w.P = l.P;
                    w.S = l.S;
                    found = true;
                    break;
                }
            if (!found) {
                // Other accented Latin letters sort with their base letter.
                QString d = lower.decomposition();
                if (!d.isEmpty() && d.at(0).unicode() >= u'a' && d.at(0).unicode() <= u'z') {
                    for (const TLetter& l : Letters)
                        if (l.Ch == d.at(0).unicode()) {
                            w.P = l.P;
                            w.S = static_cast<uint8_t>(10 + (c & 0x3f));
                            found = true;
                            break;
                        }
                }
            }
            if (!found) {
                if (ch.isDigit())
                    w.P = 500 + static_cast<uint32_t>(c - u'0');
                else if (ch.isSpace())
                    w.P = 100;
                else
                    w.P = 200 + static_cast<uint32_t>(c); // punctuation and the rest, below the digits
                if (w.P >= 500 && !ch.isDigit())
                    w.P = 5000 + static_cast<uint32_t>(c);
            }
            W[c] = w;
        }
    }
};

const TTable& Table()
{
    static const TTable t;
    return t;
}

// Walks a text by sorting units ("ch" is one unit).
class TUnits
{
public:
    explicit TUnits(QStringView s) : FS(s) {}
    bool Next(TWeight& w)
    {
        if (FPos >= FS.size())
            return false;
        char16_t c = FS.at(FPos).unicode();
        if ((c == u'c' || c == u'C') && FPos + 1 < FS.size()) {
            char16_t h = FS.at(FPos + 1).unicode();
            if (h == u'h' || h == u'H') {
                w.P = PrimaryCH;
                w.S = 0;
                w.T = (c == u'C' ? 2 : 0) | (h == u'H' ? 1 : 0);
                FPos += 2;
                return true;
            }
        }
        ++FPos;
        if (c < TableSize) {
            w = Table().W[c];
        } else {
            QChar q(c);
            QChar f = q.toCaseFolded();
            w.P = 0x10000 + f.unicode();
            w.S = 0;
            w.T = (f != q) ? 1 : 0;
        }
        return true;
    }

private:
    QStringView FS;
    qsizetype FPos = 0;
};

template <typename Get>
int CompareLevel(QStringView a, QStringView b, Get get)
{
    TUnits ua(a), ub(b);
    TWeight wa, wb;
    for (;;) {
        bool ha = ua.Next(wa);
        bool hb = ub.Next(wb);
        if (!ha || !hb)
            return ha ? 1 : (hb ? -1 : 0);
        auto va = get(wa), vb = get(wb);
        if (va != vb)
            return va < vb ? -1 : 1;
    }
}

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

int CzechCompare(QStringView a, QStringView b, bool caseSensitive)
{
    if (int r = CompareLevel(a, b, [](const TWeight& w) { return w.P; }))
        return r;
    if (int r = CompareLevel(a, b, [](const TWeight& w) { return w.S; }))
        return r;
    if (caseSensitive) {
        if (int r = CompareLevel(a, b, [](const TWeight& w) { return w.T; }))
            return r;
        return a.compare(b, Qt::CaseSensitive) < 0 ? -1 : (a == b ? 0 : 1);
    }
    int r = a.compare(b, Qt::CaseInsensitive);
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
