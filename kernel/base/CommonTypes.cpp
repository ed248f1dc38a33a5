/*
 * Holds the name tables for small enumerated values and turns stationing records, short strings
 * and plain text into bytes and back. An entry's position is its only key, so reordering a table
 * changes meanings. The two binary records have a fixed size whatever their content; their readers
 * throw EConvertError on too few bytes and ignore surplus ones.
 */
#include "kernel/base/CommonTypes.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Exceptions.h"

#include <QtEndian>
#include <bit>

const std::array<QString, 4> PlacementNames = {
    QStringLiteral("doprostřed"), QStringLiteral("vlevo"), QStringLiteral("vpravo"),
    QStringLiteral("vpravo i vlevo")};
const std::array<QString, 3> TrafficDirectionNames = {
    QStringLiteral("oba směry"), QStringLiteral("směr tam"), QStringLiteral("směr zpět")};
const std::array<QString, 3> SortNames = {
    QStringLiteral("netřídit"), QStringLiteral("vzestupně"), QStringLiteral("sestupně")};
const std::array<QString, 3> ModifyModeNames = {
    QStringLiteral("založení"), QStringLiteral("aktualizace"), QStringLiteral("odebrání")};
// This table and the next two run in parallel: index 1 is ".html", "Webová stránka" and
// "text/html". Change them together.
const std::array<QString, 4> TextTypeExtensions = {
    QStringLiteral(".*"), QStringLiteral(".html"), QStringLiteral(".txt"), QStringLiteral(".xml")};
const std::array<QString, 4> TextTypeNames = {
    QStringLiteral("Neznámý"), QStringLiteral("Webová stránka"), QStringLiteral("Prostý text"),
    QStringLiteral("XML dokument")};
const std::array<QString, 4> TextTypeMimeTypes = {
    QStringLiteral("text/unknown"), QStringLiteral("text/html"), QStringLiteral("text/plain"),
    QStringLiteral("text/xml")};

// In all three tables index 0 is false and index 1 is true.
const std::array<QString, 2> BoolNamesCz = {QStringLiteral("Ne"), QStringLiteral("Ano")};
const std::array<QString, 2> BoolNamesEn = {QStringLiteral("false"), QStringLiteral("true")};
const std::array<QString, 2> BoolNamesNum = {QStringLiteral("0"), QStringLiteral("-1")};

QByteArray TStationing::ToBytes() const
{
    // Layout: flag in byte 0, Stat1 in bytes 1-4, Stat2 in bytes 5-8, little-endian on every host.
    // The floats travel as raw bits, so no rounding occurs.
    QByteArray out(StoredSize, '\0');
    out[0] = Swap ? 1 : 0;
    qToLittleEndian(std::bit_cast<uint32_t>(Stat1), out.data() + 1);
    qToLittleEndian(std::bit_cast<uint32_t>(Stat2), out.data() + 5);
    return out;
}

TStationing TStationing::FromBytes(QByteArrayView bytes)
{
    if (bytes.size() < StoredSize)
        throw EConvertError(QStringLiteral("Stationing needs %1 bytes, got %2")
                                .arg(StoredSize)
                                .arg(bytes.size()));
    TStationing s;
    s.Swap = bytes[0] != 0;
    s.Stat1 = std::bit_cast<float>(qFromLittleEndian<uint32_t>(bytes.data() + 1));
    s.Stat2 = std::bit_cast<float>(qFromLittleEndian<uint32_t>(bytes.data() + 5));
    return s;
}

QByteArray ShortStringToBytes(const QString& text, int capacity)
{
    // Cut after encoding, because capacity counts bytes, not characters. It must not exceed 255,
    // the most the length byte holds.
    QByteArray chars = AnsiEncode(text).left(capacity);
    QByteArray out(capacity + 1, '\0');
    out[0] = static_cast<char>(chars.size());
    std::copy(chars.cbegin(), chars.cend(), out.begin() + 1);
    return out;
}

QString ShortStringFromBytes(QByteArrayView bytes, int capacity)
{
    if (bytes.size() < capacity + 1)
        throw EConvertError(QStringLiteral("Short string needs %1 bytes, got %2")
                                .arg(capacity + 1)
                                .arg(bytes.size()));
    // Without the unsigned cast a length of 200 would turn negative. A length beyond capacity is
    // capped: 200 with capacity 20 reads 20 bytes.
    const int len = std::min<int>(static_cast<unsigned char>(bytes[0]), capacity);
    return AnsiDecode(bytes.sliced(1, len));
}

QByteArray StrToAnsiBytes(const QString& S)
{
    return AnsiEncode(S);
}

QByteArray StrToUtf8Bytes(const QString& S)
{
    return S.toUtf8();
}

QString Utf8BytesToStr(const QByteArray& Bytes)
{
    return QString::fromUtf8(Bytes);
}

QString AnsiBytesToStr(QByteArray& Bytes)
{
    if (Bytes.isEmpty())
        return QString();
    char* p = Bytes.data();
    // Changes the caller's array in place and spares the last byte: "a\0b\0" becomes "a\rb\0".
    for (qsizetype i = 0; i + 1 < Bytes.size(); ++i)
        if (p[i] == '\0')
            p[i] = '\r';
    return AnsiDecode(Bytes);
}
