// The street-section routines: sections from text, the labels of crossings
// and sections, the records and the road class to category mapping.
#include "kernel/definitions/StreetLapRoutines.h"

#include <gtest/gtest.h>

#include <functional>

namespace streetlaproutinestest {

namespace {

// The single carriage return that parts the lines of a label. Expected labels are built with it,
// so a line feed in the result would fail.
const QString CR(QChar(13));

// One row of the table below. The call is kept as a function, so the routine runs inside its own
// test and not while the table is being built.
struct StreetCase
{
    const char* name;
    std::function<QString()> run;
    QString result;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StreetCase. It puts the case name into the test output, as the suite is instantiated without a
// name generator.
void PrintTo(const StreetCase& c, std::ostream* os) { *os << c.name; }
class StreetRoutine : public ::testing::TestWithParam<StreetCase>
{
};
TEST_P(StreetRoutine, Gives)
{
    EXPECT_EQ(GetParam().run(), GetParam().result);
}

// Gives both crossings as "12,34". The text is split at the first dash, and a part that is not a
// plain decimal number becomes 0. So "1-2-3" leaves "2-3" as the second part and gives "1,0",
// while "5--6" leaves "-6" and gives "5,-6". Without a dash both crossings are 0.
QString Lap(const QString& Text)
{
    const TStreetLap L = StrToStreetLap(Text);
    return QString::number(L.Crossing1) + u',' + QString::number(L.Crossing2);
}

// The first argument of the label routines is a set of bits: 1 for the first text, 2 for the
// number, 4 for the last text. Thus 5 joins the two texts and skips the number, and 0xF8 | 4 acts
// as 4. A chosen part that is empty adds no separator, so 6 with an empty last text gives "1 234"
// alone. The road class drops its high bit: 141 is 128 + 13 and gives the category of class 13,
// while 255 becomes 127, which is unknown and gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StreetRoutine,
    ::testing::Values(
        StreetCase{"LapBlanksAround", []() -> QString { return Lap(QStringLiteral(" 12 - 34 ")); }, QStringLiteral("12,34")},
        StreetCase{"LapLettersAfterDash", []() -> QString { return Lap(QStringLiteral("12-ab")); }, QStringLiteral("12,0")},
        StreetCase{"LapWithoutDash", []() -> QString { return Lap(QStringLiteral("1234")); }, QStringLiteral("0,0")},
        StreetCase{"LapThreeParts", []() -> QString { return Lap(QStringLiteral("1-2-3")); }, QStringLiteral("1,0")},
        StreetCase{"LapEmptyFirst", []() -> QString { return Lap(QStringLiteral("-7")); }, QStringLiteral("0,7")},
        StreetCase{"LapNegativeSecond", []() -> QString { return Lap(QStringLiteral("5--6")); }, QStringLiteral("5,-6")},
        StreetCase{"LapHexNotANumber", []() -> QString { return Lap(QStringLiteral("$10-0x10")); }, QStringLiteral("0,0")},
        StreetCase{"LapEmptyText", []() -> QString { return Lap(QString()); }, QStringLiteral("0,0")},
        StreetCase{"CrossingNumberOnly",
                   []() -> QString { return ComposeCrossingLabel(6, QStringLiteral("Náměstí"), 1234, QString()); },
                   QStringLiteral("1 234")},
        StreetCase{"CrossingTwoTexts",
                   []() -> QString { return ComposeCrossingLabel(5, QStringLiteral("Náměstí"), 1234, QStringLiteral("Husova")); },
                   QStringLiteral("Náměstí") + CR + QStringLiteral("Husova")},
        StreetCase{"CrossingAllParts",
                   []() -> QString { return ComposeCrossingLabel(7, QStringLiteral("A"), 1234567, QStringLiteral("B")); },
                   QStringLiteral("A") + CR + QStringLiteral("1 234 567") + CR + QStringLiteral("B")},
        StreetCase{"CrossingEmptyFirstText",
                   []() -> QString { return ComposeCrossingLabel(3, QString(), 5, QStringLiteral("B")); }, QStringLiteral("5")},
        StreetCase{"CrossingNoFlags",
                   []() -> QString { return ComposeCrossingLabel(0, QStringLiteral("A"), 5, QStringLiteral("B")); }, QString()},
        StreetCase{"CrossingHighBitsIgnored",
                   []() -> QString { return ComposeCrossingLabel(0xF8 | 4, QStringLiteral("A"), 5, QStringLiteral("B")); },
                   QStringLiteral("B")},
        StreetCase{"CrossingNegativeNumber",
                   []() -> QString { return ComposeCrossingLabel(2, QString(), -12345, QString()); }, QStringLiteral("-12 345")},
        StreetCase{"StreetLapLabel",
                   []() -> QString { return ComposeStreetLapLabel(7, QStringLiteral("Dlouhá"), 1000, QStringLiteral("II/150")); },
                   QStringLiteral("Dlouhá") + CR + QStringLiteral("1 000") + CR + QStringLiteral("II/150")},
        StreetCase{"StreetLapLabelNumberAndEmptyRoad",
                   []() -> QString { return ComposeStreetLapLabel(6, QString(), 999, QString()); }, QStringLiteral("999")},
        StreetCase{"CategoryHighBitIgnored", []() -> QString { return QString::number(RoadClassCategory(141)); },
                   QStringLiteral("3")},
        StreetCase{"CategoryUnknownClass", []() -> QString { return QString::number(RoadClassCategory(14)); },
                   QStringLiteral("0")},
        StreetCase{"CategoryOfEveryClass",
                   []() -> QString {
                       // Collects one digit per class, so the position in the expected string is
                       // the class: position 1 holds 2, the highway category, and position 11
                       // holds 1.
                       QString Out;
                       // The loop runs up to RoadClassCount, so adding a class lengthens the
                       // result and the expected string of 14 digits must grow with it.
                       for (int Class = 0; Class < RoadClassCount; ++Class)
                           Out += QString::number(RoadClassCategory(uint8_t(Class)));
                       return Out;
                   },
                   QStringLiteral("02244433331113")},
        StreetCase{"CategoryOf255", []() -> QString { return QString::number(RoadClassCategory(255)); }, QStringLiteral("0")},
        StreetCase{"CategoryNamesOfAClass",
                   []() -> QString { return RoadClassNames[11] + u'/' + RoadCategoryNames[RoadClassCategory(11)]; },
                   QStringLiteral("Účelová kom. bez veřejného provozu/Účelová komunikace")},
        StreetCase{"CategoryNamesOfHighway",
                   []() -> QString { return RoadClassNames[1] + u'/' + RoadCategoryNames[RoadClassCategory(1)]; },
                   QStringLiteral("Dálnice I.třídy/Dálnice")}));

TEST(StreetLapRecords, MadeWithTheEmptyIdentifier)
{
    // A negative crossing number is kept as given, neither refused nor set to 0.
    const TStreetLap L = MakeStreetLap(12, -3);
    EXPECT_EQ(L.Crossing1, 12);
    EXPECT_EQ(L.Crossing2, -3);
    // The GID is 2 to the power of 32 plus 2. If it were cut to 32 bits anywhere on the way, only
    // 2 would be left and the check below would fail.
    const TStreetLapInfo Info = MakeStreetLapInfo(77, L, 0x100000002LL);
    EXPECT_EQ(Info.StreetNumber, 77);
    EXPECT_EQ(Info.StreetLap, L);
    // No identifier is passed in, so the record must carry the null one.
    EXPECT_TRUE(Info.Idt.IsNull());
    EXPECT_EQ(Info.GID, 0x100000002LL);
    const TStreetLapsInfo All = StreetLapInfoToArray(Info);
    // Fatal on purpose, because the next line reads element 0.
    ASSERT_EQ(All.size(), 1);
    EXPECT_EQ(All[0], Info);
    // A default-made record must come out wholly empty, with no field left uninitialised.
    const TStreetLapInfo Empty;
    EXPECT_TRUE(Empty.StreetLap.IsNull() && Empty.Idt.IsNull() && Empty.StreetNumber == 0 && Empty.GID == 0);
}

} // namespace

} // namespace streetlaproutinestest
