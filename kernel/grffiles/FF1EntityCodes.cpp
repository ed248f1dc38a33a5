/*
 * Converts Specif texts to the 32-bit numbers kept for them, and numbers to five-character texts
 * and back. FF1SpecifNumber is the entry that chooses among the conversions by kind, caller's
 * encoding, flag and content. The byte-based conversions go through the system's code page first,
 * so their results depend on the encoded bytes and not on the UTF-16 characters.
 */
#include "kernel/grffiles/FF1EntityCodes.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/ElfHash.h"

#include <QByteArray>
#include <algorithm>
#include <climits>

namespace {

const QString czechLetters = QStringLiteral("ÁÄÉÍÓÔÖÚÜÝáäéíóôöúüýČčĎďĚěĹĺĽľŇňŔŕŘřŠšŤťŮůŽž");

bool accepted(QChar C)
{
    const char16_t c = C.unicode();
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    return QStringLiteral("*+-./@_").contains(C) || czechLetters.contains(C);
}

// Inverting the top bit makes the signed numbers sort as the unsigned bytes do. "A" alone gives 41
// 00 00 00, inverted C1 00 00 00, which is -1056964608.
int32_t bigEndianInverted(const QByteArray& Bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | (i < Bytes.size() ? uint8_t(Bytes[i]) : 0u);
    return int32_t(v ^ 0x80000000u);
}

} // namespace

QString FF1SavedSpecif(const QString& Specif)
{
    const QByteArray bytes = AnsiEncode(Specif);
    QString out = QStringLiteral("%1").arg(bytes.size(), 3, 10, QLatin1Char('0'));
    for (const char c : bytes)
        out += QStringLiteral("%1").arg(uint8_t(c), 3, 10, QLatin1Char('0'));
    return out;
}

QString FF1OldSpecif(const QString& Specif)
{
    QString out;
    for (const QChar c : Specif)
        if (accepted(c))
            out += c;
    return out;
}

QString FF1EncodeNumberSpecif(int32_t Number)
{
    // For 5 the bytes are 80 00 00 05 (hexadecimal). The last three are raised to 31, 31 and 36,
    // their flags are 2 + 4 + 8 = 14, and the fifth byte is 45.
    const uint32_t v = uint32_t(Number) ^ 0x80000000u;
    QByteArray bytes(5, '\0');
    uint8_t flags = 0;
    for (int i = 0; i < 4; ++i) {
        auto b = uint8_t(v >> (8 * (3 - i)));
        if (b < 32) {
            b = uint8_t(b + 31);
            flags |= uint8_t(1u << i);
        }
        bytes[i] = char(b);
    }
    bytes[4] = char(31 + flags);
    return AnsiDecode(bytes);
}

int32_t FF1DecodeNumberSpecif(const QString& Specif)
{
    QByteArray bytes = AnsiEncode(Specif);
    // A shorter text has no flags, and its bytes count as they are.
    if (bytes.size() >= 5) {
        const int flags = uint8_t(bytes[4]) - 31;
        // A flagged byte was raised by 31 from below 32, so it is 31 or
        // more: lowering only those above 31 would keep a raised 0.
        for (int i = 0; i < 5; ++i)
            if (flags >= 0 && (flags >> i) & 1 && uint8_t(bytes[i]) >= 31)
                bytes[i] = char(uint8_t(bytes[i]) - 31);
    }
    return bigEndianInverted(bytes);
}

int32_t FF1StreetSpecif(const QString& Specif) { return bigEndianInverted(AnsiEncode(Specif)); }

int32_t FF1SpecifNumber(uint8_t Kind, bool EncodedNumber, const QString& Specif, const tEncodeGrSpecif& Encode,
                        QString& OldSpecif)
{
    OldSpecif.clear();
    if (Kind == 249) {
        OldSpecif = FF1OldSpecif(Specif);
        return FF1StreetSpecif(Specif);
    }
    if (Encode)
        return Encode(Specif);
    if (EncodedNumber)
        return FF1DecodeNumberSpecif(Specif);
    if (!Specif.isEmpty() && std::all_of(Specif.begin(), Specif.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        bool ok = false;
        const qlonglong v = Specif.toLongLong(&ok);
        // Digits too large for 32 bits, such as "9999999999", fall through to the hash, as an
        // empty text does.
        if (ok && v <= INT32_MAX)
            return int32_t(v);
    }
    OldSpecif = FF1OldSpecif(Specif);
    return int32_t(ElfHash(AnsiEncode(Specif)));
}
