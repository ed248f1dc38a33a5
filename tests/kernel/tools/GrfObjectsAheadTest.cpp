// The objects of a run read ahead by a second cursor of a real graphic file:
// for every sequence of identifiers asked, each answer must be the object
// the file's own look-up reads (or none where it finds none), and the
// reading must go ahead only where the run asks in order.
#include "tests/kernel/grffiles/GrfFixture.h"

#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/tools/GrfObjectsAhead.h"

#include <functional>
#include <vector>

namespace grfobjectsaheadtest {

namespace {

using grftest::GrfFixture;

// Points of levels 1 and 3 numbered 1..Stored, every fifth number missing on
// level 1, and the file's level list (a definition of kind 128) after them.
constexpr int Stored = 200;

bool IsStored(uint16_t Level, int32_t Number)
{
    return Number >= 1 && Number <= Stored && (Level == 3 || Number % 5 != 0);
}

struct TAheadCase
{
    const char* Name;
    // The identifiers asked, in order.
    std::function<std::vector<TGrfIdt>()> Asked;
    // Whether all of them come from the rows read ahead (no look-up).
    bool AllAhead;
};

void PrintTo(const TAheadCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

TGrfIdt P(uint16_t Level, int32_t Number)
{
    return TGrfIdt::Make(1, Level, 0, Number);
}

std::vector<TGrfIdt> Numbers(uint16_t Level, int32_t From, int32_t To, int32_t Step = 1)
{
    std::vector<TGrfIdt> out;
    for (int32_t n = From; n <= To; n += Step)
        out.push_back(P(Level, n));
    return out;
}

std::vector<TGrfIdt> Join(std::vector<TGrfIdt> A, const std::vector<TGrfIdt>& B)
{
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

const TAheadCase AheadCases[] = {
    {"EveryNumberOfALevel", [] { return Numbers(1, 1, Stored); }, true},
    {"BothLevelsWithNumbersBeyond", [] { return Join(Numbers(1, 0, Stored + 3), Numbers(3, 190, Stored + 5)); },
     true},
    {"TheSameNumberTwice", [] { return std::vector<TGrfIdt>{P(1, 3), P(1, 3), P(1, 4), P(1, 4)}; }, true},
    // Far jumps seek instead of reading what lies between.
    {"JumpsAcrossTheLevels", [] { return std::vector<TGrfIdt>{P(1, 2), P(1, 150), P(3, 7), P(3, 199), P(9, 1)}; },
     true},
    {"NoneBeforeTheFirst", [] { return std::vector<TGrfIdt>{P(0, 1), P(0, 5), P(1, 1)}; }, true},
    {"PastTheLastRow",
     [] { return std::vector<TGrfIdt>{P(1, 1), TGrfIdt::Make(200, 1, 0, 1), TGrfIdt::Make(201, 0, 0, 0)}; }, true},
    // Out of order the rest is looked up, and answers the same.
    {"Backwards", [] { return Join(Numbers(1, 50, 60), Numbers(1, 10, 20)); }, false},
    // Few records of many objects: reading ahead would read more than asked.
    {"EveryFifteenthObject", [] { return Join(Numbers(1, 1, Stored, 15), Numbers(3, 1, Stored, 15)); }, true},
    {"FewOfManyObjects", [] {
         std::vector<TGrfIdt> out;
         for (uint16_t level = 10; level < 410; level += 2)
             out.push_back(P(level, 1));
         return Join(Numbers(1, 1, 2), out);
     },
     false},
};

class GrfObjectsAhead : public GrfFixture, public testing::WithParamInterface<TAheadCase>
{
protected:
    void SetUp() override
    {
        GrfFixture::SetUp();
        File = OpenFile();
        ASSERT_TRUE(File);
        for (uint16_t level : {uint16_t(1), uint16_t(3)})
            for (int32_t n = 1; n <= Stored; ++n) {
                if (IsStored(level, n)) {
                    ASSERT_TRUE(File->ObjectInsert(Point(level, 0, n, 1000 + n, 2000 + level), false));
                }
            }
        // Objects on many levels between, for the runs that ask for few of them.
        for (uint16_t level = 10; level < 410; ++level)
            for (int32_t n = 1; n <= 3; ++n)
                ASSERT_TRUE(File->ObjectInsert(Point(level, 0, n, 1000 + n, 2000 + level), false));
    }
    void TearDown() override
    {
        File.reset();
        GrfFixture::TearDown();
    }
    // The answer of the read-ahead against the file's look-up, as far as a
    // caller sees it: none, or an object of that identifier and data.
    static void ExpectSame(const IMapObjectPtr& Ahead, const IMapObjectPtr& LookedUp, const TGrfIdt& Idt)
    {
        const std::string name = GrfIdtToStr(Idt).toStdString();
        ASSERT_EQ(Ahead != nullptr, LookedUp != nullptr) << name;
        if (!Ahead)
            return;
        EXPECT_TRUE(Ahead->GetIdt() == Idt) << name;
        EXPECT_TRUE(Ahead->SameObject(*LookedUp)) << name;
        EXPECT_EQ(Ahead->GetLayerType(), LookedUp->GetLayerType()) << name;
        EXPECT_EQ(Ahead->GetTable().TableName, LookedUp->GetTable().TableName) << name;
    }
    IGrfFilePtr File;
};

TEST_P(GrfObjectsAhead, AnswersWhatTheLookUpReads)
{
    const TAheadCase& c = GetParam();
    const std::vector<TGrfIdt> asked = c.Asked();
    TGrfObjectsAhead ahead(File);
    int found = 0;
    for (const TGrfIdt& idt : asked) {
        const IMapObjectPtr obj = ahead.Read(idt);
        ExpectSame(obj, File->ObjectRead(idt), idt);
        found += obj ? 1 : 0;
    }
    EXPECT_GT(found, 0);
    if (c.AllAhead)
        EXPECT_EQ(ahead.LookUps(), 0);
    else
        EXPECT_GT(ahead.LookUps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GrfObjectsAhead, testing::ValuesIn(AheadCases),
                         [](const testing::TestParamInfo<TAheadCase>& Info) { return std::string(Info.param.Name); });

// A run that asks in order reads its rows in batches, not one look-up each.
TEST_F(GrfObjectsAhead, ARunInOrderReadsItsRowsInBatches)
{
    TGrfObjectsAhead ahead(File);
    for (const TGrfIdt& idt : Numbers(1, 1, Stored))
        ahead.Read(idt);
    EXPECT_EQ(ahead.LookUps(), 0);
    EXPECT_LE(ahead.Batches(), Stored / TGrfObjectsAhead::BatchRows + 2);
}

// An object the run wrote after its row was read ahead is read as written
// once the run says so.
TEST_F(GrfObjectsAhead, AnObjectWrittenIsReadAnewAfterForget)
{
    TGrfObjectsAhead ahead(File);
    ASSERT_TRUE(ahead.Read(P(1, 1)));
    auto moved = Point(1, 0, 2, 5555, 6666);
    ASSERT_TRUE(File->ObjectReplace(moved, false));
    ASSERT_TRUE(File->ObjectDelete(P(1, 3)));
    ahead.Forget();
    const IMapObjectPtr two = ahead.Read(P(1, 2));
    ASSERT_TRUE(two);
    EXPECT_TRUE(two->SameObject(*File->ObjectRead(P(1, 2))));
    EXPECT_FALSE(ahead.Read(P(1, 3)));
    EXPECT_EQ(ahead.LookUps(), 0);
}

} // namespace

} // namespace grfobjectsaheadtest
