// Numbers reserved for many new objects at once: the graphic file hands out
// the numbers that numbering each object by itself gives, whatever the
// objects take or store in between, and afterwards its identifier lock is
// what numbering one at a time leaves; another client never gets a number
// twice.
#include "GrfFixture.h"

#include <algorithm>
#include <ostream>
#include <tuple>

namespace idtreservationtest {

using namespace grftest;

namespace {

// Two series of numbers of kind 1, level 5: specif codes 0 and 3.
const TGrfIdt A = TGrfIdt::Make(1, 5, 0, 0);
const TGrfIdt B = TGrfIdt::Make(1, 5, 3, 0);

// One step between reserving and giving back: a number asked for Series
// and, when Stored, an object stored under it; or, when Own, an object of
// Series stored under the number Own the caller chose itself.
struct TStep
{
    TGrfIdt Series;
    bool Stored = true;
    int32_t Own = 0;
};

TStep Take(const TGrfIdt& Series)
{
    return {Series, true, 0};
}
TStep AskOnly(const TGrfIdt& Series)
{
    return {Series, false, 0};
}
TStep Own(const TGrfIdt& Series, int32_t Number)
{
    return {Series, true, Number};
}

struct TReservationCase
{
    const char* Name;
    // The file before: stored objects, and the lock's last numbers.
    TGrfIdts Objects;
    TGrfIdts LockNumbers;
    // One entry per new object.
    TGrfIdts Reserved;
    QList<TStep> Steps;
    // The numbers asked, in order.
    QList<int32_t> Numbers;
};

void PrintTo(const TReservationCase& C, std::ostream* Os)
{
    *Os << C.Name;
}

TGrfIdt Numbered(const TGrfIdt& Series, int32_t Number)
{
    return TGrfIdt::Make(Series.Kind, Series.Level, Series.Specif, Number);
}

class IdtReservation : public IdtLockFixture
{
public:
    // The table numbered with a reservation and the one numbered one at a
    // time, both as the case's file before.
    static inline const QString Reserving = QStringLiteral("Mapa");
    static inline const QString OneByOne = QStringLiteral("Druha");

    void Prepare(const IGrfFilePtr& File, const TReservationCase& C)
    {
        for (const TGrfIdt& idt : C.Objects)
            ASSERT_TRUE(File->ObjectInsert(Point(idt.Level, idt.Specif, idt.Number), false));
        if (C.LockNumbers.isEmpty())
            return;
        auto lock = NewMapObject<TObjIdtLock>();
        lock->SetIdt(LockIdt);
        for (const TGrfIdt& idt : C.LockNumbers)
            lock->SetLastUsedNumber(idt.Kind, idt.Level, idt.Specif, uint32_t(idt.Number));
        ASSERT_TRUE(File->ObjectWrite(lock, false));
    }
    // The numbers the steps asked, each stored as the step says.
    static QList<int32_t> Run(const IGrfFilePtr& File, const QList<TStep>& Steps)
    {
        QList<int32_t> numbers;
        for (const TStep& step : Steps) {
            int32_t number = step.Own;
            if (number == 0) {
                number = Next(File, step.Series);
                numbers << number;
            }
            if (step.Stored) {
                EXPECT_TRUE(File->ObjectInsert(Point(step.Series.Level, step.Series.Specif, number), false))
                    << number;
            }
        }
        return numbers;
    }
    // The lock's entries in the order of their series (the order they were
    // first set in is not kept where another numbering came between); a
    // missing record as one entry of kind 0.
    static TGrfIdts LockEntries(const IGrfFilePtr& File)
    {
        if (!File->ObjectExists(LockIdt))
            return {TGrfIdt::Make(0, 0, 0, -1)};
        TGrfIdts entries = Used(File);
        std::sort(entries.begin(), entries.end(), [](const TGrfIdt& L, const TGrfIdt& R) {
            return std::tie(L.Kind, L.Level, L.Specif) < std::tie(R.Kind, R.Level, R.Specif);
        });
        return entries;
    }
};

class ReservedNumbers : public IdtReservation, public testing::WithParamInterface<TReservationCase>
{
};

TEST_P(ReservedNumbers, AreTheNumbersGivenOneAtATimeAndTheLockEndsAlike)
{
    const TReservationCase& c = GetParam();
    const IGrfFilePtr reserving = OpenFile(Reserving);
    const IGrfFilePtr oneByOne = OpenFile(OneByOne);
    ASSERT_TRUE(reserving && oneByOne);
    Prepare(reserving, c);
    Prepare(oneByOne, c);

    reserving->ReserveIdtNumbers(c.Reserved);
    const QList<int32_t> reserved = Run(reserving, c.Steps);
    reserving->ReleaseIdtNumbers();
    const QList<int32_t> single = Run(oneByOne, c.Steps);

    EXPECT_EQ(reserved, c.Numbers);
    EXPECT_EQ(single, c.Numbers);
    EXPECT_EQ(LockEntries(reserving), LockEntries(oneByOne));
    // Numbering goes on alike in both series.
    for (const TGrfIdt& series : {A, B})
        EXPECT_EQ(Next(reserving, series), Next(oneByOne, series)) << series.Specif;
    EXPECT_EQ(LockEntries(reserving), LockEntries(oneByOne));
    EXPECT_TRUE(Asc->LastKey.isEmpty()) << "no server number asked";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReservedNumbers,
    testing::Values(
        TReservationCase{"Fresh", {}, {}, {A, A, A}, {Take(A), Take(A), Take(A)}, {1, 2, 3}},
        TReservationCase{"TwoSeries", {}, {}, {A, B, A, B}, {Take(A), Take(B), Take(A), Take(B)}, {1, 1, 2, 2}},
        TReservationCase{"AfterStoredObjects", {Numbered(A, 10)}, {}, {A, A}, {Take(A), Take(A)}, {11, 12}},
        TReservationCase{
            "LockAheadOfTheObjects", {Numbered(A, 10)}, {Numbered(A, 40)}, {A, A}, {Take(A), Take(A)}, {41, 42}},
        TReservationCase{"FewerTakenThanReserved", {}, {}, {A, A, A, A}, {Take(A)}, {1}},
        TReservationCase{"NoneTaken", {}, {}, {A, A}, {}, {}},
        TReservationCase{"NoneTakenOfAnExistingLock", {}, {Numbered(B, 5)}, {A, A}, {}, {}},
        TReservationCase{"OneSeriesTakenOfTwo", {}, {Numbered(B, 5)}, {B, A, A}, {Take(A), Take(A)}, {1, 2}},
        TReservationCase{"AskedWithoutStoring", {}, {}, {A, A, A}, {AskOnly(A), AskOnly(A)}, {1, 2}},
        TReservationCase{
            "OwnNumberInsideTheBlock", {}, {}, {A, A, A}, {Take(A), Own(A, 2), Take(A), Take(A)}, {1, 3, 4}},
        TReservationCase{"OwnNumberBeyondTheBlock", {}, {}, {A, A}, {Own(A, 50), Take(A), Take(A)}, {51, 52}},
        TReservationCase{"OwnNumberBelowTheBlock", {Numbered(A, 10)}, {}, {A, A}, {Own(A, 3), Take(A)}, {11}},
        TReservationCase{"MoreAskedThanReserved", {}, {}, {A}, {Take(A), Take(A), Take(A)}, {1, 2, 3}},
        TReservationCase{"UnreservedSeries", {}, {}, {A}, {Take(B), Take(A)}, {1, 1}}),
    [](const testing::TestParamInfo<TReservationCase>& I) { return std::string(I.param.Name); });

// Another client numbering the same series while a reservation is open
// gets numbers after the block, and giving back never lowers the lock below
// what that client was given.
TEST_F(IdtReservation, AnotherClientNumbersAfterTheBlockAndKeepsItsNumbers)
{
    const IGrfFilePtr mine = OpenFile(Reserving);
    const IGrfFilePtr other = OpenFile(Reserving);
    mine->ReserveIdtNumbers({A, A, A});
    EXPECT_EQ(Next(mine, A), 1);
    EXPECT_EQ(Next(other, A), 4);
    EXPECT_EQ(Next(mine, A), 2);
    mine->ReleaseIdtNumbers();
    EXPECT_EQ(Used(mine), (TGrfIdts{Numbered(A, 4)}));
    EXPECT_EQ(Next(other, A), 5);
    EXPECT_EQ(Next(mine, A), 6);
}

TEST_F(IdtReservation, ClosingTheFileGivesBackWhatWasNotTaken)
{
    IGrfFilePtr file = OpenFile(Reserving);
    file->ReserveIdtNumbers({A, A, A});
    EXPECT_EQ(Next(file, A), 1);
    file->Close();
    file.reset();
    file = OpenFile(Reserving);
    EXPECT_EQ(Used(file), (TGrfIdts{Numbered(A, 1)}));
    EXPECT_EQ(Next(file, A), 2);
}

// A new reservation gives back the previous one first.
TEST_F(IdtReservation, ANewReservationEndsThePreviousOne)
{
    const IGrfFilePtr file = OpenFile(Reserving);
    file->ReserveIdtNumbers({A, A, A});
    EXPECT_EQ(Next(file, A), 1);
    file->ReserveIdtNumbers({B});
    EXPECT_EQ(Used(file), (TGrfIdts{Numbered(A, 1), Numbered(B, 1)}));
    EXPECT_EQ(Next(file, A), 2);
    EXPECT_EQ(Next(file, B), 1);
    file->ReleaseIdtNumbers();
    EXPECT_EQ(Used(file), (TGrfIdts{Numbered(A, 2), Numbered(B, 1)}));
}

// A synchronised table keeps asking the application server for each number.
TEST_F(IdtReservation, ASynchronisedTableReservesNothing)
{
    Asc->Synchronised = true;
    Asc->ServerNumber = 77;
    const IGrfFilePtr file = OpenFile(Reserving);
    file->ReserveIdtNumbers({A, A});
    EXPECT_FALSE(file->ObjectExists(LockIdt));
    EXPECT_EQ(Next(file, A), 77);
    EXPECT_EQ(Asc->LastKey, QStringLiteral("Mapa\\B\\5\\0"));
    file->ReleaseIdtNumbers();
    EXPECT_FALSE(file->ObjectExists(LockIdt));
}

} // namespace

} // namespace idtreservationtest
