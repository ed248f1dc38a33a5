// A time of day stored through a record comes back as the same whole
// millisecond, whichever way the caller computed its double: the fraction of
// a date and time (as the police import makes "0038") lies just below it.
#include "NxFixture.h"
#include "kernel/base/DateTime.h"

#include <cmath>
#include <ostream>

namespace idanxtimetest {

namespace {

using nxtest::NxFixture;

const TidaFields TimeFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("Hour", "", idaTime, 0, fmData, "Čas"),
});
const TidaIndices TimeIndices = MakeIdaIndices({TidaIndex::Make("ById", "Id", "Podle čísla", true, true, false, false)});

constexpr double MsPerDay = 86400000.0;

struct TTimeForm
{
    const char* Name;
    // The double of minute M of the day as a caller computes it.
    double (*Make)(int M);
};

void PrintTo(const TTimeForm& Form, std::ostream* Os) { *Os << Form.Name; }

const TTimeForm Forms[] = {
    {"MinutesOfADay", [](int M) { return M / 1440.0; }},
    {"SecondsOfADay", [](int M) { return M * 60 / 86400.0; }},
    {"FractionOfADateAndTime", [](int M) { return (45000.0 + M / 1440.0) - 45000.0; }},
};

class IdaNxTime : public NxFixture, public testing::WithParamInterface<TTimeForm>
{
};

TEST_P(IdaNxTime, EveryMinuteOfTheDayReadsBackWhole)
{
    IidaTablePtr t = Mgr->TableOpen(QStringLiteral("Local"), QStringLiteral("Data"), QStringLiteral("Times"),
                                    QString(), TimeFields, TimeIndices, TidaTableInfo(), {ooCanCreate}, nullptr,
                                    nullptr);
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    for (int m = 0; m < 1440; ++m) {
        Rec r(t);
        t->SetValue(r.data(), "Id", m);
        t->SetValue(r.data(), "Hour", GetParam().Make(m));
        ASSERT_TRUE(t->RecordAdd(r.data())) << t->GetLastErrorText().toStdString();
    }
    t->SetActiveIndex(QStringLiteral("ById"));
    QStringList wrong;
    int read = 0;
    for (bool more = t->First(); more; more = t->Next()) {
        Rec r(t);
        ASSERT_TRUE(t->RecordRead(r.data(), false));
        const int m = t->GetValue(r.data(), "Id").toInt();
        const double ms = t->GetValue(r.data(), "Hour").toDouble() * MsPerDay;
        // Whole to far below a millisecond, not one millisecond early.
        if (std::fabs(ms - m * 60000.0) > 1e-3)
            wrong << QStringLiteral("%1:%2 → %3 ms")
                         .arg(m / 60)
                         .arg(m % 60, 2, 10, QLatin1Char('0'))
                         .arg(ms - m * 60000.0);
        ++read;
    }
    EXPECT_EQ(read, 1440);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " times off, first " << wrong.value(0).toStdString();
}

TEST_F(NxFixture, ThirtyEightMinutesPastMidnightIsNotThirtySevenFiftyNine)
{
    IidaTablePtr t = Mgr->TableOpen(QStringLiteral("Local"), QStringLiteral("Data"), QStringLiteral("Times"),
                                    QString(), TimeFields, TimeIndices, TidaTableInfo(), {ooCanCreate}, nullptr,
                                    nullptr);
    ASSERT_TRUE(t) << Mgr->GetLastErrorText().toStdString();
    const double stored = (45000.0 + 38 / 1440.0) - 45000.0;
    // The double lies below the millisecond: a truncating read loses it.
    ASSERT_LT(stored * MsPerDay, 2280000.0);
    {
        Rec r(t);
        t->SetValue(r.data(), "Id", 1);
        t->SetValue(r.data(), "Hour", stored);
        ASSERT_TRUE(t->RecordAdd(r.data())) << t->GetLastErrorText().toStdString();
    }
    ASSERT_TRUE(t->First());
    Rec r(t);
    ASSERT_TRUE(t->RecordRead(r.data(), false));
    int hour = -1, min = -1, sec = -1, msec = -1;
    DecodeTime(t->GetValue(r.data(), "Hour").toDouble(), hour, min, sec, msec);
    EXPECT_EQ(QStringLiteral("%1:%2:%3.%4")
                  .arg(hour)
                  .arg(min, 2, 10, QLatin1Char('0'))
                  .arg(sec, 2, 10, QLatin1Char('0'))
                  .arg(msec, 3, 10, QLatin1Char('0')),
              QStringLiteral("0:38:00.000"));
}

INSTANTIATE_TEST_SUITE_P(Forms, IdaNxTime, testing::ValuesIn(Forms),
                         [](const testing::TestParamInfo<TTimeForm>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace idanxtimetest
