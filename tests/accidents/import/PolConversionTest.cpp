// The rules that turn police texts into accident values: numbers, decimal
// numbers with either separator, the time items of both forms, two-digit
// years (the clock pinned to 2024), the node and locality rules and the
// point from the coordinate columns.
#include "accidents/data/NehodaPolRecords.h"
#include "accidents/import/PolConversion.h"
#include "kernel/base/DateTime.h"

#include <QMap>
#include <QTimeZone>

#include <functional>
#include <gtest/gtest.h>

namespace polconversiontest {


QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// 2024-06-15 00:00 of a day, as the stored date-time number.
double day()
{
    TDateTime d = 0;
    TryEncodeDate(2024, 6, 15, d);
    return d;
}

// A time of day as "hh:nn" and the precision's name.
QString timeText(double Cas, tCasPresnost P)
{
    const double minutes = (Cas - day()) * 24 * 60;
    const int m = int(std::lround(minutes));
    const char* names[] = {"minuta", "hodina", "den"};
    return QString::asprintf("%02d:%02d ", m / 60, m % 60) + u(names[P]);
}

QString detailTime(const char* Text, double Cas = day())
{
    tCasPresnost p = cpMinuta;
    ParseTime(u(Text), Cas, p);
    return Cas == 0 ? u("0 ") + QString::number(p) : timeText(Cas, p);
}

QString pair(const TNehodaPolRec& R)
{
    return QString::number(R.Red1) + u(",") + QString::number(R.Red2);
}

QString point(const QMap<QString, QString>& Cells)
{
    const TMapCoordF p = PolDetailPoint([&](const char* c) { return Cells.value(u(c)); },
                                        [&](const char* c) { return Cells.contains(u(c)); });
    return QString::number(p.X) + u(",") + QString::number(p.Y);
}

struct TCase
{
    const char* Name;
    std::function<QString()> Run;
    const char* Expected;
};

void PrintTo(const TCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TCase cases[] = {
    {"Cas2560KeepsMidnight", []() -> QString { return timeText(SingleFileTime(day(), u("2560")), cpMinuta); }, "00:00 minuta"},
    {"Cas1345AddsTheTime", []() -> QString { return timeText(SingleFileTime(day(), u("1345")), cpMinuta); }, "13:45 minuta"},
    {"Cas905AddsTheTime", []() -> QString { return timeText(SingleFileTime(day(), u("905")), cpMinuta); }, "09:05 minuta"},
    // No time of a day never moves the accident to another hour or day.
    {"Cas2460KeepsMidnight", []() -> QString { return timeText(SingleFileTime(day(), u("2460")), cpMinuta); }, "00:00 minuta"},
    {"Cas1275IsTheHour", []() -> QString { return timeText(SingleFileTime(day(), u("1275")), cpMinuta); }, "12:00 minuta"},
    {"CasNegativeKeepsMidnight", []() -> QString { return timeText(SingleFileTime(day(), u("-130")), cpMinuta); }, "00:00 minuta"},
    {"CasNoNumberKeepsMidnight", []() -> QString { return timeText(SingleFileTime(day(), u("12:30")), cpMinuta); }, "00:00 minuta"},
    {"P2b2560IsADay", []() -> QString { return detailTime("2560"); }, "00:00 den"},
    {"P2b1375IsAnHour", []() -> QString { return detailTime("1375"); }, "13:00 hodina"},
    {"P2b905IsAMinute", []() -> QString { return detailTime("905"); }, "09:05 minuta"},
    {"P2bNullIsADay", []() -> QString { return detailTime("null"); }, "00:00 den"},
    {"P2bNotANumberIsADay", []() -> QString { return detailTime("12:30"); }, "00:00 den"},
    {"P2bWithoutADateIsADay", []() -> QString { return detailTime("1200", 0); }, "0 2"},
    {"P38WithCommaAndPointAreEqual",
     []() -> QString { return QString::number(ParseFloat(u("12,5"))) + u("=") + QString::number(ParseFloat(u("12.5"))); },
     "12.5=12.5"},
    {"FloatNullAndNoNumberAreZero",
     []() -> QString { return QString::number(ParseFloat(u("NULL"))) + u(",") + QString::number(ParseFloat(u("x1"))); }, "0,0"},
    {"NodeRuleMovesTheNodeToRed2",
     []() -> QString {
         TNehodaPolRec r;
         r.DruhKomunikace = 4;
         r.Red1 = ParseInt(u("1234"));
         r.Red2 = ParseInt(u(""));
         ApplyNodeRule(r);
         return pair(r);
     },
     "0,1234"},
    {"NodeRuleLeavesASection",
     []() -> QString {
         TNehodaPolRec r;
         r.DruhKomunikace = 5;
         r.Red1 = 15;
         ApplyNodeRule(r);
         return pair(r);
     },
     "15,0"},
    {"Node7000IsOutsideTheTown",
     []() -> QString {
         TNehodaPolRec r;
         r.Red2 = 7000;
         ApplyLocalityRule(r, true, 1);
         return QString::number(r.Lokalita);
     },
     "2"},
    {"Node6999IsInTheTown",
     []() -> QString {
         TNehodaPolRec r;
         r.Red1 = 6999;
         ApplyLocalityRule(r, true, 2);
         return QString::number(r.Lokalita);
     },
     "1"},
    {"NoNodeTakesP5a",
     []() -> QString {
         TNehodaPolRec r;
         r.Lokalita = 2;
         ApplyLocalityRule(r, true, 1);
         return QString::number(r.Lokalita);
     },
     "1"},
    {"NoNodeAndNoP5aKeepsTheLocality",
     []() -> QString {
         TNehodaPolRec r;
         r.Lokalita = 2;
         ApplyLocalityRule(r, false, 1);
         return QString::number(r.Lokalita);
     },
     "2"},
    {"ZeroFTakesDAndE", []() -> QString { return point({{u("f"), u("0")}, {u("g"), u("1000")}, {u("d"), u("500")}, {u("e"), u("700")}}); },
     "500,700"},
    {"NegativeFAndGAreTakenAbsolute", []() -> QString { return point({{u("f"), u("-600,5")}, {u("g"), u("-1100")}}); },
     "600.5,1100"},
    {"MissingDTakesAAndB",
     []() -> QString { return point({{u("f"), u("0")}, {u("g"), u("0")}, {u("a"), u("3")}, {u("b"), u("4")}}); }, "3,4"},
    {"TwoDigitYear30IsLastCentury", []() -> QString { return QString::number(TwoDigitYear(30)); }, "1930"},
    {"TwoDigitYear24IsThisYear", []() -> QString { return QString::number(TwoDigitYear(24)); }, "2024"},
    {"TwoDigitYear0Is2000", []() -> QString { return QString::number(TwoDigitYear(0)); }, "2000"},
    {"EmptyP47Is2000", []() -> QString { return QString::number(PolYear(u(""), false)); }, "2000"},
    {"EmptyP33dIsZero", []() -> QString { return QString::number(PolYear(u(""), true)); }, "0"},
    {"FullYearStaysAsWritten", []() -> QString { return QString::number(PolYear(u("1985"), true)); }, "1985"},
    {"P14IsStoredInHundredths", []() -> QString { return QString::number(ParseHundredths(u("123"))); }, "12300"},
    {"HundredthsBeyond32BitsAreZero", []() -> QString { return QString::number(ParseHundredths(u("21474837"))); }, "0"},
    {"IntNoValueAndNoNumberAreZero",
     []() -> QString { return QString::number(ParseInt(u("2147483647"))) + u(",") + QString::number(ParseInt(u("1a"))); }, "0,0"},
    {"Int16BeyondTheFieldIsZero",
     []() -> QString { return QString::number(ParseInt16(u("40000"))) + u(",") + QString::number(ParseInt16(u("-7"))); }, "0,-7"},
};

class PolConversionRules : public testing::TestWithParam<TCase>
{
protected:
    // Noon of a day of 2024 in the zone the dates are read in.
    TScopedClock FClock{QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc())};
};

TEST_P(PolConversionRules, GiveTheStoredValue)
{
    EXPECT_EQ(GetParam().Run(), u(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Police, PolConversionRules, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<TCase>& i) { return std::string(i.param.Name); });

} // namespace polconversiontest
