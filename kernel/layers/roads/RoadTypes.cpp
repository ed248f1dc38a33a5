/*
 * Converts road laps, international road numbers and road numbers between their stored forms and
 * text, and holds the code and caption tables of road classes and junction characters. A road
 * number passes through an eight-byte buffer laid over an identifier's two 32-bit fields, so both
 * conversions must agree on its layout. The tables are indexed by enum value, so their order must
 * follow the enums.
 */
#include "kernel/layers/roads/RoadTypes.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"

namespace {

// The road number's identifier: its kind and level, and how many characters
// of the number fit beside the length byte in Specif and Number.
constexpr uint8_t RoadNumberKind = 2;
constexpr uint16_t RoadNumberLevel = 2;
constexpr int RoadNumberMaxLength = 7;
constexpr int RoadNumberBufferSize = 8;

int32_t LittleEndian32(const uint8_t* Bytes)
{
    // Each byte is widened to unsigned before the shift, since a byte of 128 or more shifted by 24
    // would not fit a signed int.
    return int32_t(uint32_t(Bytes[0]) | uint32_t(Bytes[1]) << 8 | uint32_t(Bytes[2]) << 16 |
                   uint32_t(Bytes[3]) << 24);
}

void PutLittleEndian32(int32_t Value, uint8_t* Bytes)
{
    const uint32_t v = uint32_t(Value);
    for (int i = 0; i < 4; ++i)
        Bytes[i] = uint8_t(v >> (8 * i));
}

} // namespace

TRoadLap MakeRoadLap(int32_t Junction1, int32_t Junction2) { return TRoadLap{Junction1, Junction2}; }

bool SameRoadLap(const TRoadLap& Lap, int32_t Junction1, int32_t Junction2)
{
    return Lap.Junction1 == Junction1 && Lap.Junction2 == Junction2;
}

QString RoadLapToStr(const TRoadLap& Lap)
{
    return QString::number(Lap.Junction1) + QStringLiteral(" - ") + QString::number(Lap.Junction2);
}

TRoadLap StrToRoadLap(const QString& Text)
{
    // "12 - 34" splits at index 3 into 12 and 34. The first dash is always the separator, so "-5"
    // reads as 0 and 5.
    const qsizetype dash = Text.indexOf(u'-');
    if (dash < 0)
        return TRoadLap();
    return MakeRoadLap(StrToIntDefDec(Text.left(dash).trimmed(), 0), StrToIntDefDec(Text.mid(dash + 1).trimmed(), 0));
}

bool RoadLapIsEmpty(const TRoadLap& Lap) { return Lap.Junction1 == 0 && Lap.Junction2 == 0; }

bool RoadLapAssigned(const TRoadLap& Lap) { return !RoadLapIsEmpty(Lap); }

QString RoadLapInterToStr(const TRoadLapInter& Inter)
{
    QString result;
    for (const int16_t road : Inter)
        if (road > 0)
            result += u'E' + QString::number(road) + QStringLiteral(", ");
    // Drops the last separator: {55, 0, 67, 0} builds "E55, E67, " and returns "E55, E67".
    // Chopping an empty text does nothing.
    result.chop(2);
    return result;
}

TGrfIdt RoadNumberToIdt(const QString& RoadNumber)
{
    const QByteArray ansi = StrToAnsiBytes(RoadNumber.left(RoadNumberMaxLength));
    // The length is limited again in bytes, because seven characters may take more than seven
    // bytes in a multi-byte code page.
    const int length = int(std::min<qsizetype>(ansi.size(), RoadNumberMaxLength));
    uint8_t buffer[RoadNumberBufferSize] = {};
    buffer[0] = uint8_t(length);
    for (int i = 0; i < length; ++i)
        buffer[1 + i] = uint8_t(ansi[i]);
    // "35" fills the buffer with 2, 0x33, 0x35 and zeros, giving Specif 0x00353302 and Number 0.
    return TGrfIdt::Make(RoadNumberKind, RoadNumberLevel, LittleEndian32(buffer), LittleEndian32(buffer + 4));
}

QString IdtToRoadNumber(const TGrfIdt& Idt)
{
    uint8_t buffer[RoadNumberBufferSize];
    PutLittleEndian32(Idt.Specif, buffer);
    PutLittleEndian32(Idt.Number, buffer + 4);
    // An identifier from elsewhere may hold any value up to 255 in this byte; the limit keeps the
    // read inside the buffer.
    const int length = std::min<int>(buffer[0], RoadNumberMaxLength);
    QByteArray bytes(reinterpret_cast<const char*>(buffer + 1), length);
    return AnsiBytesToStr(bytes);
}

// The codes also name sections of the layer's stored configuration, so changing one detaches the
// settings saved under it.
const std::array<QString, RdnRoadClassCount> RdnRoadClassCodes = {
    QStringLiteral("Uwn"), QStringLiteral("D"), QStringLiteral("R"),
    QStringLiteral("I"),   QStringLiteral("II"), QStringLiteral("III"),
};

const std::array<QString, RdnRoadClassCount> RdnRoadClassNames = {
    QStringLiteral("Nezařazeno"),        QStringLiteral("Dálnice"),           QStringLiteral("Rychlostní silnice"),
    QStringLiteral("Silnice I. třídy"), QStringLiteral("Silnice II. třídy"), QStringLiteral(" Silnice III. třídy"),
};

// A code is not the enum's number: jcOver is 5 but has code "1", and jcBorder is 14 with code "H".
const std::array<QString, JunctionCharacterCount> JunctionCharacterCodes = {
    QStringLiteral("0"), QStringLiteral("U"), QStringLiteral("R"), QStringLiteral("M"), QStringLiteral("N"),
    QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
    QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("H"),
};

const std::array<QString, JunctionCharacterCount> JunctionCharacterNames = {
    QStringLiteral("Nezadáno"),
    QStringLiteral("Křižovatka úrovňová"),
    QStringLiteral("Křižovatka úrovňová bez křížení"),
    QStringLiteral("Křižovatka mimoúrovňová"),
    QStringLiteral("Křižovatka mimoúrov. bez křížení"),
    QStringLiteral("Zač/konec komunikace"),
    QStringLiteral("Zač/konec přívozu"),
    QStringLiteral("Zač/konec nevybudov. u."),
    QStringLiteral("Zač/konec vojenského prostoru"),
    QStringLiteral("Státní hranice"),
    QStringLiteral("Zač/konec směrového rozdělení"),
    QStringLiteral("Bod jednoznačnosti"),
    QStringLiteral("Bod/změna počtu doprav. směrů"),
    QStringLiteral("Jiný bod"),
    QStringLiteral("Hranice okresu"),
};

int32_t RoadDataInt(const QString& Text)
{
    bool ok = false;
    // Empty text and values outside 32 bits fail here too, where StrToRoadLap would settle for 0.
    const int32_t value = Text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return value;
}
