// The rows of the reduced-network tables in memory: the traffic intensities
// that the statistics and the labels use, and the way a row goes into a
// record buffer of the database layer and back, value by value.
#include "accidents/data/RedNetDefs.h"
#include "accidents/data/RedNetRecords.h"
#include "kernel/ida/IdaRecord.h"
#include "tests/accidents/data/AppVarsScope.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace rednetrecordstest {

namespace {

struct TIntensityCase
{
    const char* Name;
    // Cars, slow vehicles, all vehicles of one direction or of a node.
    int32_t Osobni, Pomala, Celkem;
    int32_t Expected;
};

void PrintTo(const TIntensityCase& c, std::ostream* os)
{
    *os << c.Name;
}

class SectionIntensity : public testing::TestWithParam<TIntensityCase>
{
};

TEST_P(SectionIntensity, CountsCarsAndSlowVehiclesElseAllVehicles)
{
    const TIntensityCase& c = GetParam();
    TUsekRec s;
    s.Tam[iOsobni] = c.Osobni;
    s.Tam[iPomala] = c.Pomala;
    s.Tam[iVoz] = c.Celkem;
    // Other categories never count.
    s.Tam[iLnv] = 70;
    s.Tam[iBus] = 9;
    EXPECT_EQ(s.IntenzitaTam(), c.Expected);
    EXPECT_EQ(s.IntenzitaZpet(), 0);
    // The same rule over the other direction and over a node.
    TUsekRec back;
    back.Zpet = s.Tam;
    EXPECT_EQ(back.IntenzitaZpet(), c.Expected);
    TUzelRec node;
    node.Intenzit = s.Tam;
    EXPECT_EQ(node.IntenzitaCelkem(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionIntensity,
                         testing::Values(TIntensityCase{"NoneCountedTakesAll", 0, 0, 500, 500},
                                         TIntensityCase{"CarsCounted", 10, 0, 500, 10},
                                         TIntensityCase{"CarsAndSlow", 10, 5, 500, 15},
                                         TIntensityCase{"SlowOnly", 0, 7, 500, 7},
                                         TIntensityCase{"NothingAtAll", 0, 0, 0, 0}),
                         [](const testing::TestParamInfo<TIntensityCase>& i) { return std::string(i.param.Name); });

TEST(SectionIntensityTotal, AddsBothDirections)
{
    TUsekRec s;
    s.Tam[iOsobni] = 300;
    s.Tam[iPomala] = 20;
    s.Zpet[iVoz] = 1000;
    EXPECT_EQ(s.IntenzitaTam(), 320);
    EXPECT_EQ(s.IntenzitaZpet(), 1000);
    EXPECT_EQ(s.IntenzitaCelkem(), 1320);
}

// A record buffer of the table's layout, released at the end.
class TBuffer
{
public:
    explicit TBuffer(const TidaFields& Fields) : FFields(Fields), FBytes(size_t(IdaRecordSize(Fields)), 0) {}
    ~TBuffer()
    {
        char* place = FBytes.data();
        for (const TidaField& f : FFields) {
            NullIdaField(f, place);
            place += IdaFieldSize(f);
        }
    }
    void* Data() { return FBytes.data(); }

private:
    TidaFields FFields;
    std::vector<char> FBytes;
};

// A section goes into a buffer of the section table and comes back whole;
// the stored values sit where the table's fields say.
TEST(RedNetRows, ASectionTravelsThroughARecordBuffer)
{
    TAppVarsScope vars;
    const TidaFields fields = tUsekDef::UsekFieldDef();
    TUsekRec s;
    s.Idt = TGrfIdt::Make(2, 2, 0, 41);
    s.Red1 = 5;
    s.Red2 = 7;
    s.Length = 312;
    s.Ulice = QStringLiteral("Žitná");
    s.Zacatek = QStringLiteral("Ječná");
    s.Konec = QStringLiteral("Václavské náměstí");
    for (int t = iOsobni; t <= iVoz; ++t) {
        s.Tam[TIntenzitaType(t)] = 100 + t;
        s.Zpet[TIntenzitaType(t)] = 200 + t;
    }
    s.Comment = QStringLiteral("jednosměrka");
    s.History = THistoryRec{45000.5, 3, 45001.25, 4};
    TBuffer buffer(fields);
    ASSERT_TRUE(WriteRow(fields, s, buffer.Data()));
    // By the layout: identifier in 11 bytes, then Red1 and Red2.
    const auto* bytes = static_cast<const unsigned char*>(buffer.Data());
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[11], 5);
    EXPECT_EQ(bytes[15], 7);
    TUsekRec back;
    ASSERT_TRUE(ReadRow(fields, buffer.Data(), back));
    EXPECT_EQ(back.Values(), s.Values());
    EXPECT_EQ(back.Ulice, QStringLiteral("Žitná"));
    EXPECT_EQ(back.Zpet[iVoz], 207);
    EXPECT_EQ(back.History, s.History);
}

// Each record carries exactly the stored fields of its table.
TEST(RedNetRows, EveryRecordHasOneValuePerStoredField)
{
    TAppVarsScope vars;
    auto stored = [](const TidaFields& f) {
        qsizetype n = 0;
        for (const TidaField& x : f)
            n += x.Mode == fmData ? 1 : 0;
        return n;
    };
    EXPECT_EQ(TUzelRec().Values().size(), stored(tUzelDef::UzelFieldDef()));
    EXPECT_EQ(TUsekRec().Values().size(), stored(tUsekDef::UsekFieldDef()));
    EXPECT_EQ(TUzelLokRec().Values().size(), stored(tUzelLokDef::UzelFieldDef()));
    EXPECT_EQ(TUsekLokRec().Values().size(), stored(tUsekLokDef::UsekFieldDef()));
    EXPECT_EQ(TUzelAnalRec().Values().size(), stored(tUzelDef::UzelFieldDefAnal()));
    EXPECT_EQ(TUsekAnalRec().Values().size(), stored(tUsekDef::UsekFieldDefAnal()));
}

TEST(RedNetRows, AnAnalysisNodeKeepsItsSumsAndCounts)
{
    TAppVarsScope vars;
    const TidaFields fields = tUzelDef::UzelFieldDefAnal();
    TUzelAnalRec a;
    a.Uzel.Idt = TGrfIdt::Make(1, 1, 0, 8);
    a.Uzel.Red = 12;
    a.Uzel.NameCr1 = QStringLiteral("Husova");
    a.Nehody.PocetDarad = 6;
    a.Nehody.RelNeh = 1.75;
    a.Nehody.Prednost2 = 2;
    a.Nehody.Stuj = 1;
    a.Cyklo = 3;
    a.Nemotor = 65535;
    TBuffer buffer(fields);
    ASSERT_TRUE(WriteRow(fields, a, buffer.Data()));
    TUzelAnalRec back;
    ASSERT_TRUE(ReadRow(fields, buffer.Data(), back));
    EXPECT_EQ(back.Values(), a.Values());
    EXPECT_EQ(back.Nehody.RelNeh, 1.75);
    EXPECT_EQ(back.Nemotor, 65535);
}

// A row of another table's layout is refused, never half written.
TEST(RedNetRows, AValueListOfAnotherLengthIsRefused)
{
    TAppVarsScope vars;
    const TidaFields fields = tUsekLokDef::UsekFieldDef();
    TBuffer buffer(fields);
    EXPECT_FALSE(WriteRow(fields, TUzelLokRec(), buffer.Data()));
    TUsekLokRec r;
    EXPECT_FALSE(r.SetValues({1, 2}));
}

} // namespace

} // namespace rednetrecordstest
