/*
 * Builds street-section records from plain values, reads a section from its text form and composes
 * the labels of crossings and sections. Both public label functions pass through ComposeLabel, so
 * the two kinds of label follow the same rules.
 */
#include "kernel/definitions/StreetLapRoutines.h"

#include "kernel/base/CommonRoutines.h"

TStreetLap MakeStreetLap(int32_t Crossing1, int32_t Crossing2) { return TStreetLap{Crossing1, Crossing2}; }

TStreetLapInfo MakeStreetLapInfo(int32_t StreetNumber, const TStreetLap& Lap, int64_t GID)
{
    TStreetLapInfo Info;
    Info.StreetNumber = StreetNumber;
    Info.StreetLap = Lap;
    Info.GID = GID;
    return Info;
}

TStreetLapsInfo StreetLapInfoToArray(const TStreetLapInfo& Info) { return TStreetLapsInfo{Info}; }

TStreetLap StrToStreetLap(const QString& Text)
{
    // Only the first dash divides, so a leading minus counts as the divider: "12-34" gives 12 and
    // 34, but "-5-7" gives 0 and 0, as the left side is empty and "5-7" is no integer.
    const qsizetype Dash = Text.indexOf(u'-');
    if (Dash < 0)
        return TStreetLap();
    return MakeStreetLap(StrToIntDefDec(Text.left(Dash).trimmed(), 0),
                         StrToIntDefDec(Text.mid(Dash + 1).trimmed(), 0));
}

namespace {

QString ComposeLabel(uint8_t Flags, const QString& Text, int32_t Number, const QString& Text2)
{
    QString Result;
    // The return is added only between two non-empty parts, so an empty part leaves no blank line:
    // flags 7 with "A", 12 and an empty second text give "A", a return and "12".
    const auto Append = [&Result](const QString& Part) {
        if (!Result.isEmpty() && !Part.isEmpty())
            Result += QChar(13);
        Result += Part;
    };
    if (Flags & LabelText)
        Append(Text);
    if (Flags & LabelNumber)
        Append(FloatToStrGrouped(3, false, Number));
    if (Flags & LabelText2)
        Append(Text2);
    return Result;
}

} // namespace

QString ComposeCrossingLabel(uint8_t Flags, const QString& Text, int32_t Number, const QString& Text2)
{
    return ComposeLabel(Flags, Text, Number, Text2);
}

QString ComposeStreetLapLabel(uint8_t Flags, const QString& Text, int32_t Number, const QString& Text2)
{
    return ComposeLabel(Flags, Text, Number, Text2);
}
