/*
 * Packs names of up to six characters into 32 bits as base-40 digits, unpacks them, and handles
 * single bits of byte buffers. Packing and unpacking share one weight table, so letters, digits,
 * "$", "." and "_" survive the round trip, though lower case returns as capitals and a blank as
 * "_".
 */
#include "kernel/base/Radix50.h"

int CharToRadix50(QChar C)
{
    const char16_t c = C.toUpper().unicode();
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 1;
    if (c == u'$')
        return 27;
    if (c == u'.')
        return 28;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 30;
    return 29;
}

QChar Radix50ToChar(int Code)
{
    if (Code >= 1 && Code <= 26)
        return QChar(u'A' + Code - 1);
    if (Code == 27)
        return QChar(u'$');
    if (Code == 28)
        return QChar(u'.');
    if (Code == 29)
        return QChar(u'_');
    if (Code >= 30 && Code <= 39)
        return QChar(u'0' + Code - 30);
    return QChar(u' ');
}

namespace {
constexpr double radixWeights[6] = {1600.0 * 65536, 40.0 * 65536, 65536, 1600, 40, 1};
}

int32_t StrToRadix50(const QString& Name)
{
    double sum = 0;
    for (int i = 0; i < 6 && i < Name.size(); ++i)
        sum += CharToRadix50(Name.at(i)) * radixWeights[i];
    // Six codes of 39 give 4194302463, which still fits 32 bits. "U" alone is 21 * 104857600 =
    // 2202009600, above the signed range, and becomes -2092957696 with the same bits.
    if (sum > 2147483647.0)
        sum -= 4294967296.0;
    return int32_t(int64_t(sum));
}

QString Radix50ToStr(int32_t Value)
{
    uint32_t v = uint32_t(Value);
    QString out;
    for (double w : radixWeights) {
        const uint32_t weight = uint32_t(w);
        const uint32_t code = v / weight;
        v -= code * weight;
        // Shorter names leave their low places 0, so the first 0 marks the end.
        if (code == 0)
            break;
        out.append(Radix50ToChar(int(code)));
    }
    return out;
}

void SetBufferBit(uint8_t* Buffer, int LastIndex, int Bit, bool Value)
{
    // With LastIndex -1 every bit is rejected.
    if (!Buffer || Bit < 0 || Bit > (LastIndex + 1) * 8 - 1)
        return;
    const uint8_t mask = uint8_t(1u << (Bit % 8));
    if (Value)
        Buffer[Bit / 8] |= mask;
    else
        Buffer[Bit / 8] &= uint8_t(~mask);
}

bool GetBufferBit(const uint8_t* Buffer, int LastIndex, int Bit)
{
    if (!Buffer || Bit < 0 || Bit > (LastIndex + 1) * 8 - 1)
        return false;
    return (Buffer[Bit / 8] >> (Bit % 8)) & 1;
}
