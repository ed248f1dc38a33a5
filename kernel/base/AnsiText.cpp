#include "kernel/base/AnsiText.h"

#include <QChar>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// windows-1250, bytes 0x80..0xFF. The five holes of the code page (0x81, 0x83,
// 0x88, 0x90, 0x98) keep the C1 control of their own value, as Windows does.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Code point -> byte for everything below the highest character of the table;
// 0 marks "no byte" (U+0000 itself is handled before the lookup).
constexpr char32_t kReverseLimit = 0x2123;

const std::array<unsigned char, kReverseLimit>& reverseTable()
{
    static const auto table = [] {
        std::array<unsigned char, kReverseLimit> t{};
        for (unsigned b = 1; b < 0x80; ++b)
            t[b] = static_cast<unsigned char>(b);
        for (unsigned k = 0; k < kHighHalf.size(); ++k)
            t[kHighHalf[k]] = static_cast<unsigned char>(0x80 + k);
        return t;
    }();
    return table;
}

template <typename F>
void forEachCodePoint(QStringView s, F&& f)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(u, s[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(u));
        }
    }
}

char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// ---- Czech collation ----
// Primary weights in bands: non-letters, then digits, then the Latin letters
// in Czech order, then every other letter by its folded code point.
constexpr uint32_t kSymbolBand = 0x000000;
constexpr uint32_t kDigitBand = 0x200000;
constexpr uint32_t kLatinBand = 0x300000;
constexpr uint32_t kOtherBand = 0x400000;
constexpr char32_t kCombiningCaron = 0x030C;

// Each Latin letter takes two slots: its own, and the one after it for the
// letter that Czech sorts right behind it (č after c, "ch" after h, ř, š, ž).
uint32_t latinWeight(char32_t lower) { return kLatinBand + (lower - U'a') * 2; }

struct CollationElement
{
    uint32_t primary = 0;
    char32_t base = 0;       // the folded base character (after decomposition)
    int caseBits = 0;        // 1 for each capital in the element, small first
    std::vector<char32_t> marks;
};

std::vector<CollationElement> collationElements(QStringView s)
{
    const QString d = s.toString().normalized(QString::NormalizationForm_D);
    std::vector<CollationElement> out;
    out.reserve(size_t(d.size()));
    forEachCodePoint(d, [&](char32_t c) {
        if (QChar::isMark(c)) {
            if (out.empty())
                out.push_back(CollationElement{kSymbolBand, 0, 0, {}});
            out.back().marks.push_back(c);
            return;
        }
        CollationElement e;
        const char32_t folded = QChar::toCaseFolded(c);
        e.base = folded;
        e.caseBits = (folded != c) ? 1 : 0;
        if (folded >= U'a' && folded <= U'z')
            e.primary = latinWeight(folded);
        else if (QChar::isDigit(c))
            e.primary = kDigitBand + uint32_t(QChar::digitValue(c));
        else if (QChar::isLetter(c))
            e.primary = kOtherBand + folded;
        else
            e.primary = kSymbolBand + c;
        out.push_back(std::move(e));
    });

    // Letters of their own in Czech: c, r, s, z with a caron, and "ch".
    std::vector<CollationElement> merged;
    merged.reserve(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        CollationElement e = std::move(out[i]);
        const bool latin = e.base >= U'a' && e.base <= U'z';
        if (latin && (e.base == U'c' || e.base == U'r' || e.base == U's' || e.base == U'z')) {
            for (auto it = e.marks.begin(); it != e.marks.end(); ++it) {
                if (*it == kCombiningCaron) {
                    e.marks.erase(it);
                    e.primary += 1;
                    break;
                }
            }
        }
        if (latin && e.base == U'c' && e.primary == latinWeight(U'c') && e.marks.empty() &&
            i + 1 < out.size() && out[i + 1].base == U'h' && out[i + 1].marks.empty()) {
            e.primary = latinWeight(U'h') + 1;
            e.caseBits = e.caseBits * 2 + out[i + 1].caseBits;
            ++i;
        }
        merged.push_back(std::move(e));
    }
    return merged;
}

int sign(int64_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

char16_t AnsiByteToChar(unsigned char b)
{
    return b < 0x80 ? char16_t(b) : kHighHalf[b - 0x80];
}

unsigned char CharToAnsiByte(char32_t c, bool* ok)
{
    unsigned char b = 0;
    bool found = c == 0;
    if (!found && c < kReverseLimit) {
        b = reverseTable()[c];
        found = b != 0;
    }
    if (ok)
        *ok = found;
    return found ? b : static_cast<unsigned char>('?');
}

bool IsAnsiText(QStringView s)
{
    bool all = true;
    forEachCodePoint(s, [&](char32_t c) {
        bool ok = false;
        CharToAnsiByte(c, &ok);
        all = all && ok;
    });
    return all;
}

QByteArray AnsiEncode(QStringView s)
{
    // Mostly ASCII (the archive's XML read back): Qt narrows it as it is.
    if (QtPrivate::isAscii(s))
        return s.toLatin1();
    QByteArray out;
    out.reserve(s.size());
    forEachCodePoint(s, [&](char32_t c) { out.append(static_cast<char>(CharToAnsiByte(c))); });
    return out;
}

namespace {
// The place of the first high byte of B's N from I on (N when none): plain
// ASCII is passed over eight bytes at a time.
qsizetype nextHighByte(const unsigned char* B, qsizetype I, qsizetype N)
{
    while (I < N) {
        if (I + 8 <= N) {
            uint64_t word;
            std::memcpy(&word, B + I, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                I += 8;
                continue;
            }
        }
        if (B[I] >= 0x80)
            return I;
        ++I;
    }
    return N;
}
} // namespace

QString AnsiDecode(QByteArrayView bytes)
{
    // Mostly ASCII (the archive's XML): Qt widens the bytes as they are, and
    // only the high ones are looked up.
    const qsizetype n = bytes.size();
    if (n == 0)
        return QString(n, Qt::Uninitialized);
    QString out = QString::fromLatin1(bytes);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    QChar* p = nullptr;
    for (qsizetype i = nextHighByte(b, 0, n); i < n; i = nextHighByte(b, i + 1, n)) {
        if (!p)
            p = out.data();
        p[i] = QChar(kHighHalf[b[i] - 0x80]);
    }
    return out;
}

QByteArray AnsiDecodedUtf8(const QByteArray& Bytes)
{
    // Each high byte's character in UTF-8, two or three bytes (none of them
    // a surrogate, so a text's UTF-8 is that of its characters one after
    // another).
    struct TUtf8
    {
        int Size = 0;
        char Bytes[3] = {};
    };
    static const auto high = [] {
        std::array<TUtf8, 128> t;
        for (size_t k = 0; k < t.size(); ++k) {
            const QByteArray u = QString(QChar(kHighHalf[k])).toUtf8();
            t[k].Size = int(u.size());
            std::memcpy(t[k].Bytes, u.constData(), size_t(u.size()));
        }
        return t;
    }();
    const qsizetype n = Bytes.size();
    const auto* b = reinterpret_cast<const unsigned char*>(Bytes.constData());
    const qsizetype first = nextHighByte(b, 0, n);
    if (first == n)
        return Bytes;
    qsizetype size = n;
    for (qsizetype i = first; i < n; i = nextHighByte(b, i + 1, n))
        size += high[b[i] - 0x80].Size - 1;
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    std::memcpy(p, b, size_t(first));
    p += first;
    for (qsizetype i = first; i < n;) {
        if (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, b + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                std::memcpy(p, &word, sizeof word);
                p += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char c = b[i++];
        if (c < 0x80) {
            *p++ = char(c);
            continue;
        }
        const TUtf8& u = high[c - 0x80];
        p[0] = u.Bytes[0];
        p[1] = u.Bytes[1];
        if (u.Size == 3)
            p[2] = u.Bytes[2];
        p += u.Size;
    }
    return out;
}

QString Utf8OrAnsiDecode(QByteArrayView bytes)
{
    bool ascii = true;
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return AnsiDecode(bytes);
}

QString AnsiUpperCase(const QString& s) { return s.toUpper(); }
QString AnsiLowerCase(const QString& s) { return s.toLower(); }

bool AnsiSameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString UpperCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(asciiUpper(c.unicode()));
    return r;
}

QString LowerCase(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = QChar(asciiLower(c.unicode()));
    return r;
}

int CompareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = asciiUpper(a[i].unicode());
        const char16_t y = asciiUpper(b[i].unicode());
        if (x != y)
            return int(x) - int(y);
    }
    return int(a.size() - b.size());
}

bool SameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareText(a, b) == 0;
}

namespace {

// Where the collation elements of a text may be cut without changing them:
// not inside a surrogate pair, not before a combining mark (it belongs to the
// character before it) and not after a "c" (it may open "ch").
bool elementBoundary(QStringView a, QStringView b, qsizetype At)
{
    if (At == 0)
        return true;
    const char16_t before = a[At - 1].unicode();
    if (before == u'c' || before == u'C' || QChar::isHighSurrogate(before))
        return false;
    for (const QStringView s : {a, b}) {
        if (At >= s.size())
            continue;
        char32_t next = s[At].unicode();
        if (QChar::isLowSurrogate(next))
            return false;
        if (QChar::isHighSurrogate(next) && At + 1 < s.size() && s[At + 1].isLowSurrogate())
            next = QChar::surrogateToUcs4(char16_t(next), s[At + 1].unicode());
        if (QChar::isMark(next))
            return false;
    }
    return true;
}

bool isAscii(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The collation elements of an ASCII text one by one, without allocating:
// no character decomposes and none carries a mark, only "ch" joins two.
struct TAsciiElements
{
    QStringView S;
    qsizetype At = 0;
    uint32_t Primary = 0;
    int CaseBits = 0;

    bool next()
    {
        if (At >= S.size())
            return false;
        const char16_t c = S[At++].unicode();
        const char16_t folded = asciiLower(c);
        CaseBits = folded != c ? 1 : 0;
        if (folded >= u'a' && folded <= u'z') {
            Primary = latinWeight(folded);
            if (folded == u'c' && At < S.size() && asciiLower(S[At].unicode()) == u'h') {
                const char16_t h = S[At++].unicode();
                Primary = latinWeight(U'h') + 1;
                CaseBits = CaseBits * 2 + (h == u'H' ? 1 : 0);
            }
        } else if (c >= u'0' && c <= u'9')
            Primary = kDigitBand + uint32_t(c - u'0');
        else
            Primary = kSymbolBand + c;
        return true;
    }
};

int asciiCzechCompare(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    TAsciiElements ea{a}, eb{b};
    for (;;) {
        const bool moreA = ea.next(), moreB = eb.next();
        if (!moreA || !moreB) {
            if (moreA != moreB)
                return moreA ? 1 : -1;
            break;
        }
        if (ea.Primary != eb.Primary)
            return ea.Primary < eb.Primary ? -1 : 1;
    }
    // The same elements (ASCII carries no marks): only the case is left.
    if (cs == Qt::CaseSensitive) {
        TAsciiElements ca{a}, cb{b};
        while (ca.next() && cb.next())
            if (ca.CaseBits != cb.CaseBits)
                return ca.CaseBits < cb.CaseBits ? -1 : 1;
    }
    return 0;
}

} // namespace

int CzechCompare(QStringView a, QStringView b, Qt::CaseSensitivity cs)
{
    if (a == b)
        return 0;
    // A common beginning gives the same elements on both sides: it decides
    // nothing and is skipped up to a place where elements may be cut.
    qsizetype common = 0;
    const qsizetype shorter = std::min(a.size(), b.size());
    while (common < shorter && a[common] == b[common])
        ++common;
    while (!elementBoundary(a, b, common))
        --common;
    a = a.mid(common);
    b = b.mid(common);
    if (isAscii(a) && isAscii(b))
        return asciiCzechCompare(a, b, cs);

    const auto ea = collationElements(a);
    const auto eb = collationElements(b);
    const size_t n = std::min(ea.size(), eb.size());

    for (size_t i = 0; i < n; ++i)
        if (ea[i].primary != eb[i].primary)
            return sign(int64_t(ea[i].primary) - int64_t(eb[i].primary));
    if (ea.size() != eb.size())
        return ea.size() < eb.size() ? -1 : 1;

    for (size_t i = 0; i < n; ++i) {
        const auto& ma = ea[i].marks;
        const auto& mb = eb[i].marks;
        if (ma != mb)
            return std::lexicographical_compare(ma.begin(), ma.end(), mb.begin(), mb.end()) ? -1 : 1;
    }

    if (cs == Qt::CaseSensitive)
        for (size_t i = 0; i < n; ++i)
            if (ea[i].caseBits != eb[i].caseBits)
                return ea[i].caseBits < eb[i].caseBits ? -1 : 1;
    return 0;
}
