// The road-lap routines: road laps from and to text, empty and assigned
// laps, the international road numbers of a record, and road numbers packed
// into graphic identifiers against bytes worked out by hand.
#include "kernel/layers/roads/RoadTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace roadtypestest {

namespace {

// Runs a table of cases through a single parameterised test. Each case holds a name, a function
// that calls the routine and the text it should give. The small helpers turn laps, identifiers and
// flags into text, so one string comparison serves every kind of result.
QString Lap(const TRoadLap& L) { return QString::number(L.Junction1) + u',' + QString::number(L.Junction2); }

// Kind and level print in decimal, the two 32-bit words as eight padded hex digits. The words hold
// the eight-byte buffer with the lowest byte first, so the bytes 02 44 31 00 read as 00314402.
QString Idt(const TGrfIdt& I)
{
    return QStringLiteral("%1/%2/%3/%4")
        .arg(I.Kind)
        .arg(I.Level)
        .arg(uint32_t(I.Specif), 8, 16, QLatin1Char('0'))
        .arg(uint32_t(I.Number), 8, 16, QLatin1Char('0'));
}

// Some cases join two results, so "truefalse" means the first check held and the second didn't.
QString Bool(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

struct RoadCase
{
    const char* Name;
    // Called in the test body, so the routine runs there and not while the static table is being
    // built.
    std::function<QString()> Run;
    QString Expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoadCase; failures then show the case name.
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.Name; }

class RoadRoutine : public testing::TestWithParam<RoadCase>
{
};

TEST_P(RoadRoutine, Gives)
{
    EXPECT_EQ(GetParam().Run(), GetParam().Expected);
}

// The lap cases fix how bad input degrades. Text without a dash gives 0,0, not 12,0. "7-8-9" is
// split at the first dash, and the rest, "8-9", is no number, so the lap is 7,0. In identifiers
// the lowest byte of the first word is the length: 0x43424109 claims nine, yet only the seven
// bytes after it are read, giving "ABCDEFG".
const RoadCase RoadCases[] = {
    {"StrToRoadLapTrimsBlanks", []() -> QString { return Lap(StrToRoadLap(QStringLiteral(" 12 - 34 "))); }, "12,34"},
    {"StrToRoadLapWithoutDashIsEmpty", []() -> QString { return Lap(StrToRoadLap(QStringLiteral("12"))); }, "0,0"},
    {"StrToRoadLapNotANumberIsZero", []() -> QString { return Lap(StrToRoadLap(QStringLiteral("a - 5"))); }, "0,5"},
    {"StrToRoadLapFirstDashOnly", []() -> QString { return Lap(StrToRoadLap(QStringLiteral("7-8-9"))); }, "7,0"},
    {"RoadLapToStr", []() -> QString { return RoadLapToStr(MakeRoadLap(12, 34)); }, "12 - 34"},
    {"RoadLapToStrRoundTrips", []() -> QString { return Lap(StrToRoadLap(RoadLapToStr(MakeRoadLap(5, 9)))); }, "5,9"},
    {"EmptyLap", []() -> QString { return Bool(RoadLapIsEmpty(TRoadLap())) + Bool(RoadLapAssigned(TRoadLap())); }, "truefalse"},
    {"OneJunctionAssigned",
     []() -> QString { return Bool(RoadLapIsEmpty(MakeRoadLap(0, 3))) + Bool(RoadLapAssigned(MakeRoadLap(0, 3))); },
     "falsetrue"},
    {"SameRoadLapInOrder", []() -> QString { return Bool(SameRoadLap(MakeRoadLap(12, 34), 12, 34)); }, "true"},
    {"SameRoadLapReversed", []() -> QString { return Bool(SameRoadLap(MakeRoadLap(12, 34), 34, 12)); }, "false"},
    {"InterSkipsZeroAndNegative", []() -> QString { return RoadLapInterToStr({0, 55, -1, 0}); }, "E55"},
    {"InterTwoRoads", []() -> QString { return RoadLapInterToStr({55, 442, 0, 0}); }, "E55, E442"},
    {"InterNone", []() -> QString { return RoadLapInterToStr({0, 0, -5, 0}); }, ""},
    {"InterAllFour", []() -> QString { return RoadLapInterToStr({1, 2, 3, 32767}); }, "E1, E2, E3, E32767"},
    // Buffer 02 'D' '1' 00 | 00 00 00 00.
    {"RoadNumberD1", []() -> QString { return Idt(RoadNumberToIdt(QStringLiteral("D1"))); }, "2/2/00314402/00000000"},
    // Buffer 04 'I' '/' '3' | '5' 00 00 00.
    {"RoadNumberI35", []() -> QString { return Idt(RoadNumberToIdt(QStringLiteral("I/35"))); }, "2/2/332f4904/00000035"},
    // Nine characters keep seven; "Č" is C8 in windows-1250:
    // buffer 07 C8 '1' '2' | '3' '4' '5' '6'.
    {"RoadNumberKeepsSeven", []() -> QString { return Idt(RoadNumberToIdt(QStringLiteral("Č12345678"))); },
     "2/2/3231c807/36353433"},
    {"RoadNumberEmpty", []() -> QString { return Idt(RoadNumberToIdt(QString())); }, "2/2/00000000/00000000"},
    {"IdtToRoadNumberD1", []() -> QString { return IdtToRoadNumber(TGrfIdt::Make(2, 2, 0x00314402, 0)); }, "D1"},
    {"IdtToRoadNumberI35", []() -> QString { return IdtToRoadNumber(TGrfIdt::Make(2, 2, 0x332F4904, 0x35)); }, "I/35"},
    {"IdtToRoadNumberSeven", []() -> QString { return IdtToRoadNumber(RoadNumberToIdt(QStringLiteral("Č12345678"))); },
     "Č123456"},
    // A length above seven reads seven bytes.
    {"IdtToRoadNumberLengthCapped", []() -> QString { return IdtToRoadNumber(TGrfIdt::Make(2, 2, 0x43424109, 0x47464544)); },
     "ABCDEFG"},
    // Buffer 03 'A' 00 'B': the inner NUL reads as a carriage return.
    {"IdtToRoadNumberInnerNul", []() -> QString { return IdtToRoadNumber(TGrfIdt::Make(2, 2, 0x42004103, 0)); }, "A\rB"},
};
// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, RoadRoutine, testing::ValuesIn(RoadCases),
                         [](const testing::TestParamInfo<RoadCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace roadtypestest
