/*
 * Turns the map's value types into plain entries of the configuration store and back. Compound
 * values such as coordinates, rectangles and colours are spread over several entries whose keys
 * are Ident plus a suffix, while sizes, scale ranges, angle formats and window checks each take
 * one entry. Each read hands its default to the base store's read or falls back to it itself, and
 * each write must produce the form that its read parses.
 */
#include "kernel/forms/cfg/MapCfgStorage.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DisplayTexts.h"
#include "kernel/base/Format.h"

namespace {

// These suffixes are shared by the reads and the writes. Changing one cuts off the values already
// stored under the old key.
const QString KeyY = QStringLiteral("\\Y");
const QString KeyX = QStringLiteral("\\X");
const QString KeyY1 = QStringLiteral("\\Y1");
const QString KeyX1 = QStringLiteral("\\X1");
const QString KeyY2 = QStringLiteral("\\Y2");
const QString KeyX2 = QStringLiteral("\\X2");
const QString KeyAngle = QStringLiteral("\\Angle");
const QString KeyColor = QStringLiteral(".Color");
const QString KeyName = QStringLiteral(".Name");

// The digits of the windows when all four are checked.
const QString AllWindows = QStringLiteral("0123");
constexpr int SizeDecimals = 3;

} // namespace

TMapCoordF TMapCfgStorage::ReadMapCoord(const QString& Section, const QString& Ident, const TMapCoordF& Default) const
{
    TMapCoordF result;
    // Each part passes its own default, so Y and X are looked up independently of each other.
    result.Y = ReadFloat(Section, Ident + KeyY, Default.Y);
    result.X = ReadFloat(Section, Ident + KeyX, Default.X);
    return result;
}

void TMapCfgStorage::WriteMapCoord(const QString& Section, const QString& Ident, const TMapCoordF& Value)
{
    WriteFloat(Section, Ident + KeyY, Value.Y);
    WriteFloat(Section, Ident + KeyX, Value.X);
}

TMapRectF TMapCfgStorage::ReadMapRect(const QString& Section, const QString& Ident, const TMapRectF& Default) const
{
    TMapRectF result;
    result.P1.Y = ReadFloat(Section, Ident + KeyY1, Default.P1.Y);
    result.P1.X = ReadFloat(Section, Ident + KeyX1, Default.P1.X);
    result.P2.Y = ReadFloat(Section, Ident + KeyY2, Default.P2.Y);
    result.P2.X = ReadFloat(Section, Ident + KeyX2, Default.P2.X);
    // The angle field is a float, so the value read is narrowed to it.
    result.Angle = static_cast<float>(ReadFloat(Section, Ident + KeyAngle, Default.Angle));
    return result;
}

void TMapCfgStorage::WriteMapRect(const QString& Section, const QString& Ident, const TMapRectF& Value)
{
    WriteFloat(Section, Ident + KeyY1, Value.P1.Y);
    WriteFloat(Section, Ident + KeyX1, Value.P1.X);
    WriteFloat(Section, Ident + KeyY2, Value.P2.Y);
    WriteFloat(Section, Ident + KeyX2, Value.P2.X);
    WriteFloat(Section, Ident + KeyAngle, Value.Angle);
}

TMapScaleRange TMapCfgStorage::ReadMapScaleRange(const QString& Section, const QString& Ident,
                                                 const TMapScaleRange& Default) const
{
    // The default goes through the same text form as a stored range, so both are parsed in one
    // way.
    return StrToScaleRange(ReadString(Section, Ident, ScaleRangeToStr(Default)));
}

void TMapCfgStorage::WriteMapScaleRange(const QString& Section, const QString& Ident, const TMapScaleRange& Value)
{
    WriteString(Section, Ident, ScaleRangeToStr(Value));
}

QString TMapCfgStorage::MapSizeToStr(const TMapSize& Value)
{
    // The unit indexes the table of signs, so a value beyond its end is written as metres instead
    // of reading outside the table.
    const int unit = Value.Units < MapUnitSigns.size() ? Value.Units : muMeter;
    return FloatToStrDot(SizeDecimals, Value.Size) + QLatin1Char(' ') + MapUnitSigns[unit];
}

TMapSize TMapCfgStorage::ReadMapSize(const QString& Section, const QString& Ident, const TMapSize& Default) const
{
    // The default is also turned into text and parsed again, so it comes back with no more than
    // the stored decimals.
    return StrToMapSize(ReadString(Section, Ident, MapSizeToStr(Default)));
}

TMapSize TMapCfgStorage::StrToMapSize(const QString& Text)
{
    TMapSize result;
    const qsizetype blank = Text.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return result;
    // For "2.5 pt" the blank is at 3: the left part gives 2.5 and the rest, "pt", is the unit. A
    // number that cannot be parsed gives 0.
    result.Size = StrToFloatDefDot(Text.left(blank), 0);
    const QString unit = Text.mid(blank + 1);
    for (size_t i = 0; i < MapUnitSigns.size(); ++i) {
        // The position in the table is the unit's ordinal, so the order of the signs must match
        // the enumeration. Case does not matter, but a second blank would stay in the unit and
        // prevent a match.
        if (SameText(unit, MapUnitSigns[i])) {
            result.Units = static_cast<TMapUnit>(i);
            break;
        }
    }
    return result;
}

void TMapCfgStorage::WriteMapSize(const QString& Section, const QString& Ident, const TMapSize& Value)
{
    WriteString(Section, Ident, MapSizeToStr(Value));
}

TMapAngleFormat TMapCfgStorage::ReadMapAngleFormat(const QString& Section, const QString& Ident,
                                                   TMapAngleFormat Default) const
{
    // The cast to an unsigned byte turns -1 into 255, which the single upper bound then rejects.
    const auto ordinal = static_cast<uint8_t>(ReadInteger(Section, Ident, Default));
    // afGrad is the highest ordinal accepted. A format added after it would read as Default until
    // this bound is moved.
    return ordinal <= afGrad ? static_cast<TMapAngleFormat>(ordinal) : Default;
}

TSettingMapAngleFormat TMapCfgStorage::ReadMapAngleFormat(const QString& Section, const QString& Ident,
                                                          TSettingMapAngleFormat Default) const
{
    const auto ordinal = static_cast<uint8_t>(ReadInteger(Section, Ident, Default));
    // The same check as for the other enumeration, with its own upper bound; the type of Default
    // selects the overload.
    return ordinal <= safGrad ? static_cast<TSettingMapAngleFormat>(ordinal) : Default;
}

void TMapCfgStorage::WriteMapAngleFormat(const QString& Section, const QString& Ident, TMapAngleFormat Value)
{
    WriteInteger(Section, Ident, Value);
}

void TMapCfgStorage::WriteMapAngleFormat(const QString& Section, const QString& Ident, TSettingMapAngleFormat Value)
{
    WriteInteger(Section, Ident, Value);
}

TWindowCheck TMapCfgStorage::ReadMapWindowCheck(const QString& Section, const QString& Ident, bool Default) const
{
    const QString text = ReadString(Section, Ident, Default ? AllWindows : QString());
    TWindowCheck result{};
    // Window i is checked when its digit occurs anywhere in the text: "013" checks 0, 1 and 3 and
    // leaves 2 off. The order of the digits and other characters have no effect.
    for (size_t i = 0; i < result.size(); ++i)
        result[i] = text.contains(AllWindows[i]);
    return result;
}

void TMapCfgStorage::WriteMapWindowCheck(const QString& Section, const QString& Ident, const TWindowCheck& Value)
{
    QString text;
    // Going up through the windows gives ascending digits. With no window checked, an empty text
    // is written.
    for (size_t i = 0; i < Value.size(); ++i) {
        if (Value[i])
            text += AllWindows[i];
    }
    WriteString(Section, Ident, text);
}

TPaletteRec TMapCfgStorage::ReadPaletteColor(const QString& Section, const QString& Ident,
                                             const TPaletteRec& Default) const
{
    TPaletteRec result;
    try {
        result.Color = ReadLongWord(Section, Ident + KeyColor, Default.Color);
    } catch (const EConvertError&) {
        // A colour is read back in full or not at all: a damaged text must
        // not end the loading of the whole configuration.
        result.Color = Default.Color;
    }
    // The name is read outside the try block, so a damaged colour does not lose the stored name.
    result.Name = ReadString(Section, Ident + KeyName, Default.Name);
    return result;
}

void TMapCfgStorage::WritePaletteColor(const QString& Section, const QString& Ident, const TPaletteRec& Value)
{
    // The colour is written as an unsigned number, the form that ReadLongWord takes back.
    WriteLongWord(Section, Ident + KeyColor, Value.Color);
    WriteString(Section, Ident + KeyName, Value.Name);
}
