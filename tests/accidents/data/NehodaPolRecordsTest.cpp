// The police accident rows in memory: the injury extent of an accident, the
// identification code as its single-byte field holds it, and the rows'
// journey through a record buffer of the database layer.
#include "accidents/data/NehodaPolRecords.h"
#include "kernel/base/AnsiText.h"
#include "kernel/ida/IdaRecord.h"
#include "tests/accidents/data/AppVarsScope.h"
#include "tests/accidents/data/NehodaPolSamples.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace nehodapolrecordstest {

namespace {

// One parameter row holds the counts of killed, seriously and lightly injured and the extent code
// they must give. The serious count 2 with the light count 5, for example, must give 2.
struct TRozsahCase
{
    const char* Name;
    int16_t Usmrceno, TezceZraneno, LehceZraneno;
    int Rozsah;
};

void PrintTo(const TRozsahCase& c, std::ostream* os)
{
    *os << c.Name;
}

class InjuryExtent : public testing::TestWithParam<TRozsahCase>
{
};

TEST_P(InjuryExtent, IsTheWorstConsequence)
{
    const TRozsahCase& c = GetParam();
    // The rule is checked twice, through the static function on bare counts and through the member
    // on a filled record, so the two cannot drift apart.
    EXPECT_EQ(TNehodaPolRec::GetRozsahZraneni(c.Usmrceno, c.TezceZraneno, c.LehceZraneno), c.Rozsah);
    TNehodaPolRec rec;
    rec.Usmrceno = c.Usmrceno;
    rec.TezceZraneno = c.TezceZraneno;
    rec.LehceZraneno = c.LehceZraneno;
    EXPECT_EQ(rec.GetRozsahZraneni(), c.Rozsah);
}

// The first positive count decides, in the order killed, serious, light, giving 1, 2 or 3. With
// all three at zero the extent is 4. When none is positive but one is negative it is 0. A negative
// count does not stop the search: -1 killed with 3 lightly injured still gives 3.
INSTANTIATE_TEST_SUITE_P(Cases, InjuryExtent,
                         testing::Values(TRozsahCase{"Killed", 1, 0, 0, 1},
                                         TRozsahCase{"KilledBeforeInjured", 2, 3, 4, 1},
                                         TRozsahCase{"Serious", 0, 2, 5, 2},
                                         TRozsahCase{"Light", 0, 0, 3, 3},
                                         TRozsahCase{"Nobody", 0, 0, 0, 4},
                                         TRozsahCase{"NegativeSerious", 0, -1, 0, 0},
                                         TRozsahCase{"NegativeLight", 0, 0, -2, 0},
                                         TRozsahCase{"NegativeKilledLight", -1, 0, 3, 3}),
                         [](const testing::TestParamInfo<TRozsahCase>& i) { return std::string(i.param.Name); });

// Given and Held are UTF-8 literals of the code before and after it passes through its field.
struct TIdCase
{
    const char* Name;
    const char* Given;
    const char* Held;
};

void PrintTo(const TIdCase& c, std::ostream* os)
{
    *os << c.Name;
}

class AccidentId : public testing::TestWithParam<TIdCase>
{
};

TEST_P(AccidentId, IsHeldAsItsSingleByteField)
{
    const TIdCase& c = GetParam();
    EXPECT_EQ(NehodaId(QString::fromUtf8(c.Given)), QString::fromUtf8(c.Held));
    // A row written and read back holds the same.
    TChodciNeh row;
    row.Id = QString::fromUtf8(c.Given);
    TChodciNeh back;
    // A refused value list ends the test here, since the comparison below would only look at a
    // default row.
    ASSERT_TRUE(back.SetValues(row.Values()));
    EXPECT_EQ(back.Id, QString::fromUtf8(c.Held));
}

// The limit is 15 single-byte characters, not UTF-8 bytes: the 18 characters of TooLong are cut to
// 15, and CzechTooLong loses its Š but keeps Ř as the fifteenth. In NoByte the one character
// without a byte in the code page becomes a single question mark, so the length stays 5.
INSTANTIATE_TEST_SUITE_P(Cases, AccidentId,
                         testing::Values(TIdCase{"Plain", "010105000123", "010105000123"},
                                         TIdCase{"Czech", "Čř-ŽĚ-ůš", "Čř-ŽĚ-ůš"},
                                         TIdCase{"NoByte", "01日05", "01?05"},
                                         TIdCase{"TooLong", "0123456789ABCDEFGH", "0123456789ABCDE"},
                                         TIdCase{"Empty", "", ""},
                                         TIdCase{"FullLength", "0123456789ABCDE", "0123456789ABCDE"},
                                         TIdCase{"CzechTooLong", "0123456789ABCDŘŠ", "0123456789ABCDŘ"}),
                         [](const testing::TestParamInfo<TIdCase>& i) { return std::string(i.param.Name); });

// Every character of plain ASCII, alone and at the end of a code of the
// whole length or beyond it, is held as the code page holds it.
TEST(AccidentIdAscii, EveryCharacterIsHeldAsTheCodePageHoldsIt)
{
    // The prefixes are 0, 14 and 15 characters long. The tested character thus stands alone, takes
    // the last place that fits, or is the sixteenth and has to be cut off.
    for (char16_t c = 0; c < 0x80; ++c)
        for (const QString& prefix : {QString(), QStringLiteral("01234567890123"), QStringLiteral("012345678901234")}) {
            // Appending a QChar keeps character 0 as a real part of the string, where a C string
            // would end at it.
            const QString id = prefix + QChar(c);
            // The expected value encodes first, cuts the bytes and decodes last, so the limit
            // applies to bytes of the code page. The character is printed as a number because many
            // of these have no visible form.
            EXPECT_EQ(NehodaId(id), AnsiDecode(AnsiEncode(id).left(cNehodaIdLength))) << int(c) << " " << prefix.size();
        }
}

// ---- rows through a record buffer ----

// A record buffer laid out by Fields that releases its texts at the end.
class TBuffer
{
public:
    // The bytes start at zero so that the destructor walks over defined content even when a test
    // stops before WriteRow has filled the record. The field list is kept as a copy, so the
    // caller's list need not outlive the buffer.
    explicit TBuffer(const TidaFields& Fields) : FFields(Fields), FData(size_t(IdaRecordSize(Fields)), 0) {}
    ~TBuffer()
    {
        // Stored fields lie one behind the other, so place moves on by the size of each. Fields of
        // another mode take no room in the record, and counting them would shift every later
        // release to a wrong position.
        char* place = FData.data();
        for (const TidaField& f : FFields) {
            if (f.Mode != fmData)
                continue;
            NullIdaField(f, place);
            place += IdaFieldSize(f);
        }
    }
    void* Data() { return FData.data(); }

private:
    TidaFields FFields;
    std::vector<char> FData;
};

// Eleven characters, one of them outside ASCII, stay below the limit of 15. The code therefore
// comes back unchanged while still passing through the code page.
const QString cId = QStringLiteral("0101050001Ř");

TEST(NehodaPolRows, AnAccidentTravelsThroughARecordBuffer)
{
    // Declared first, the scope is destroyed last, after the buffer and the records of the test.
    const TAppVarsScope vars;
    const TidaFields fields = tNehodaPolDef::Fields();
    const TNehodaPolRec n = SampleAccident(cId);
    TBuffer buffer(fields);
    ASSERT_TRUE(WriteRow(fields, n, buffer.Data()));
    TNehodaPolRec back;
    ASSERT_TRUE(ReadRow(fields, buffer.Data(), back));
    EXPECT_EQ(back, n);
    // The value lists are compared as well, so the check does not rest on the record's operator==
    // alone.
    EXPECT_EQ(back.Values(), n.Values());
}

TEST(NehodaPolRows, EveryRecordHasOneValuePerStoredField)
{
    const TAppVarsScope vars;
    // Counts the fields that take part in a record; the comparison adds 0 or 1 for each. The count
    // is a qsizetype to match what size() of a value list returns.
    const auto stored = [](const TidaFields& Fields) {
        qsizetype n = 0;
        for (const TidaField& f : Fields)
            n += f.Mode == fmData;
        return n;
    };
    // Values are matched to stored fields by position, so a record with one value too many or too
    // few would put the following values into the wrong fields. Default records are enough, as
    // only the lengths are compared.
    EXPECT_EQ(TNehodaPolRec().Values().size(), stored(tNehodaPolDef::Fields()));
    EXPECT_EQ(TChodciNeh().Values().size(), stored(SouborPolFieldDef(spChodci)));
    EXPECT_EQ(TVozidloNeh().Values().size(), stored(SouborPolFieldDef(spVozidla)));
    EXPECT_EQ(TNasledkyNeh().Values().size(), stored(SouborPolFieldDef(spNasledky)));
    EXPECT_EQ(TSpojNehodaPolRec().Values().size(), stored(TSpojNehodaPolRec::GetFieldDef()));
    EXPECT_EQ(TAnalNehodaPolRec().Values().size(), stored(tNehodaPolDef::AnalFields()));
}

TEST(NehodaPolRows, AnAnalysisRowKeepsEveryPart)
{
    const TAppVarsScope vars;
    TAnalNehodaPolRec a;
    a.NehodaZakl = SampleAccident(cId);
    a.Usek = TUsekAnal{QStringLiteral("Vinohradská"), QStringLiteral("Škrétova"), QStringLiteral("Italská"), 420, 18000};
    a.PricinaNeh = pnPREDNOST;
    a.DatumNeh = 45123;
    a.CasNeh = 0.5;
    a.DenNeh = dtST;
    a.MesicNeh = msCERVENEC;
    // One running number fills the repeated parts, so a swap of two persons or vehicles breaks the
    // comparison. The first pedestrian gets 1, 2, 3, 1951 and 4, the second starts at 6. With
    // three pedestrians the first vehicle gets type 16 and damage 17000, and its first person
    // starts at 18.
    int v = 1;
    for (tChodNehAnal& c : a.ChodciNeh) {
        c = tChodNehAnal{int16_t(v), int16_t(v + 1), uint8_t(v + 2), uint16_t(1950 + v), int16_t(v + 3), soVINIKCHOD};
        v += 5;
    }
    for (tVozNehAnal& z : a.VozNeh) {
        z.DruhVozidla = int16_t(v++);
        z.SkodaNaVozidle = 1000 * v++;
        z.Ucastnik = ucTRAMVAJ;
        for (tOsobaNehAnal& o : z.OsobyVoz) {
            o = tOsobaNehAnal{int16_t(v), int16_t(v + 1), uint16_t(1960 + v), int16_t(v + 2), uint8_t(v + 3),
                              soPOSKOZENY};
            v += 4;
        }
    }
    const TidaFields fields = tNehodaPolDef::AnalFields();
    TBuffer buffer(fields);
    ASSERT_TRUE(WriteRow(fields, a, buffer.Data()));
    TAnalNehodaPolRec back;
    ASSERT_TRUE(ReadRow(fields, buffer.Data(), back));
    EXPECT_EQ(back, a);
}

TEST(NehodaPolRows, AValueListTooShortIsRefused)
{
    QVariantList values = SampleAccident(cId).Values();
    // One value less is the smallest shortfall, and the joined record, which needs still more
    // values, must refuse the same list.
    values.removeLast();
    TNehodaPolRec n;
    EXPECT_FALSE(n.SetValues(values));
    TSpojNehodaPolRec s;
    EXPECT_FALSE(s.SetValues(values));
    // The record pointer is null, so the length has to be checked before anything is written.
    EXPECT_FALSE(WriteRowValues(tNehodaPolDef::Fields(), values, nullptr));
}

} // namespace

} // namespace nehodapolrecordstest
