#include "IdaFixture.h"

#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <limits>

namespace idaareareadtest {

namespace {

// A table of boxes in groups (G, Sub), each with a rectangle, and the index
// Area whose leading fields are the group.
const TidaFields BoxFields = MakeIdaFields({
    TidaField::Make("Id", "", idaInt32, 0, fmData, "Číslo"),
    TidaField::Make("G", "", idaByte, 0, fmData, "Skupina"),
    TidaField::Make("Sub", "", idaWord16, 0, fmData, "Podskupina"),
    TidaField::Make("X1", "", idaWord32, 0, fmData, ""),
    TidaField::Make("Y1", "", idaWord32, 0, fmData, ""),
    TidaField::Make("X2", "", idaWord32, 0, fmData, ""),
    TidaField::Make("Y2", "", idaWord32, 0, fmData, ""),
});
const TidaIndices BoxIndices = MakeIdaIndices({
    TidaIndex::Make("ById", "Id", "", true, true, false, false),
    TidaIndex::Make("Area", "G;Sub;Y1", "", false, false, false, false),
});

struct TBox
{
    int Id;
    qint64 G, Sub, X1, Y1, X2, Y2;
};

struct TAreaCase
{
    const char* Name;
    // Passes as group and area; narrow and most as the caller would judge
    // them. A filter keeps the boxes of group 2 alone.
    std::vector<TidaAreaPass> Passes;
    TidaAreaOrder Order;
    TidaTableReadingDirection Direction;
    const char* Filter;
};

void PrintTo(const TAreaCase& c, std::ostream* os) { *os << c.Name; }

TidaAreaPass Pass(qint64 G, qint64 Sub, qint64 X1, qint64 Y1, qint64 X2, qint64 Y2, bool Narrow, bool Most,
                  bool Covers = false)
{
    TidaAreaPass p{{G, Sub}, X1, Y1, X2, Y2};
    p.Narrow = Narrow;
    p.Most = Most;
    if (Covers) {
        // Every side of the area open.
        p.X1 = p.Y1 = std::numeric_limits<qint64>::min();
        p.X2 = p.Y2 = std::numeric_limits<qint64>::max();
    }
    return p;
}

template <class C>
class IdaAreaReadOf : public IdaCaseFixture<C>
{
protected:
    void SetUp() override
    {
        IdaCaseFixture<C>::SetUp();
        T = this->Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Boxes"), QString(),
                           BoxFields, BoxIndices, TidaTableInfo(), {ooCanCreate}, nullptr, nullptr);
        ASSERT_TRUE(T);
        Desc = {{{QStringLiteral("G"), 65536}, {QStringLiteral("Sub"), 1}},
                QStringLiteral("X1"),
                QStringLiteral("Y1"),
                QStringLiteral("X2"),
                QStringLiteral("Y2"),
                qint64(1) << 31};
        ASSERT_TRUE(T->SpatialIndexEnsure(Desc));
        // Group 1/1 holds most boxes; equal lower edges make the index's
        // order fall back to the order of writing.
        QRandomGenerator rnd(88);
        for (int i = 0; i < 600; ++i) {
            const qint64 g = i % 5 == 0 ? 2 : 1, sub = i % 7 == 0 ? 2 : 1;
            const qint64 x = rnd.bounded(1000), y = rnd.bounded(100) * 10;
            const TBox b{i + 1, g, sub, x, y, x + rnd.bounded(40), y + rnd.bounded(40)};
            typename IdaCaseFixture<C>::Rec r(T);
            const QVariantList values{b.Id, b.G, b.Sub, b.X1, b.Y1, b.X2, b.Y2};
            for (int f = 0; f < values.size(); ++f)
                T->SetValue(r.data(), f, values[f]);
            ASSERT_TRUE(T->RecordAdd(r.data()));
            Boxes.push_back(b);
        }
    }
    void TearDown() override
    {
        T.reset();
        IdaCaseFixture<C>::TearDown();
    }

    // The boxes a full look at every box selects, in the index Area's order
    // (group, lower Y, order of writing), or backward.
    std::vector<int> Expected(const TAreaCase& A) const
    {
        std::vector<TBox> hits;
        for (const TBox& b : Boxes) {
            const bool filtered = A.Filter && b.G != 2;
            if (!filtered && std::any_of(A.Passes.begin(), A.Passes.end(), [&](const TidaAreaPass& p) {
                    return b.G == p.Group[0] && b.Sub == p.Group[1] && b.Y2 >= p.Y1 && b.Y1 <= p.Y2 &&
                           b.X2 >= p.X1 && b.X1 <= p.X2;
                }))
                hits.push_back(b);
        }
        std::stable_sort(hits.begin(), hits.end(), [](const TBox& a, const TBox& b) {
            return std::tie(a.G, a.Sub, a.Y1) < std::tie(b.G, b.Sub, b.Y1);
        });
        std::vector<int> ids;
        for (const TBox& b : hits)
            ids.push_back(b.Id);
        if (A.Direction == rdBackward)
            std::reverse(ids.begin(), ids.end());
        return ids;
    }

    // The identifiers the read gives, batch by batch; Between runs after the
    // first batch.
    std::vector<int> Read(const TAreaCase& A, const std::function<void()>& Between = {})
    {
        TidaAreaRead read;
        read.Spatial = Desc;
        read.OrderIndex = QStringLiteral("Area");
        read.Order = A.Order;
        read.Passes = A.Passes;
        read.Filter = A.Filter ? QString::fromLatin1(A.Filter) : QString();
        read.Direction = A.Direction;
        std::vector<int> ids;
        EXPECT_TRUE(T->AreaReadOpen(read)) << T->GetLastErrorText().toStdString();
        std::vector<char> batch(size_t(T->GetRecordSize()) * 7, 0);
        int count = 0;
        for (int n = 0; T->RecordsRead(batch.data(), 7, count, false, A.Direction) && count > 0; ++n) {
            for (int i = 0; i < count; ++i) {
                void* rec = batch.data() + size_t(i) * size_t(T->GetRecordSize());
                ids.push_back(T->GetTrueValue(rec, 0).toInt());
                T->RecordNull(rec);
            }
            if (n == 0 && Between)
                Between();
        }
        T->AreaReadClose();
        return ids;
    }

    IidaTablePtr T;
    TidaSpatialIndexDesc Desc;
    std::vector<TBox> Boxes;
};

using IdaAreaRead = IdaAreaReadOf<TAreaCase>;

TEST_P(IdaAreaRead, GivesWhatALookAtEveryRecordSelects)
{
    const TAreaCase& c = Case();
    const std::vector<int> expected = Expected(c);
    ASSERT_FALSE(expected.empty());
    std::vector<int> got = Read(c);
    if (c.Order == aoStore) {
        std::sort(got.begin(), got.end());
        std::vector<int> sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(got, sorted);
    } else
        EXPECT_EQ(got, expected);
    // The read leaves the table as it was: the primary index, no filter.
    EXPECT_EQ(T->GetActiveIndex(), QStringLiteral("ById"));
    EXPECT_EQ(T->GetFilterCount(), 0);
    EXPECT_EQ(T->GetRecordCount(), int(Boxes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdaAreaRead,
    testing::Combine(
        IdaDrivers(),
        testing::Values(
            TAreaCase{"narrowForward", {Pass(1, 1, 100, 100, 250, 300, true, true)}, aoIndex, rdForward, nullptr},
            TAreaCase{"narrowBackward", {Pass(1, 1, 100, 100, 250, 300, true, true)}, aoIndex, rdBackward, nullptr},
            TAreaCase{"wideWalk", {Pass(1, 1, 0, 0, 900, 990, false, true)}, aoIndex, rdForward, nullptr},
            TAreaCase{"severalNarrow",
                      {Pass(1, 2, 0, 0, 400, 500, true, false), Pass(2, 1, 300, 200, 700, 600, true, false),
                       Pass(1, 1, 500, 500, 600, 600, true, true)},
                      aoIndex, rdForward, nullptr},
            TAreaCase{"filtered",
                      {Pass(1, 2, 0, 0, 1000, 1000, false, false), Pass(2, 1, 0, 0, 1000, 1000, false, false)},
                      aoIndex, rdForward, "G = 2"},
            TAreaCase{"storeScan", {Pass(1, 1, 0, 0, 1040, 1040, false, true)}, aoStore, rdForward, nullptr},
            TAreaCase{"storeScanBackward", {Pass(1, 1, 200, 0, 1040, 800, false, true)}, aoStore, rdBackward,
                      nullptr},
            TAreaCase{"storeNarrow", {Pass(2, 1, 200, 200, 400, 400, true, false)}, aoStore, rdForward, nullptr},
            TAreaCase{"storeWalk", {Pass(2, 2, 0, 0, 1040, 1040, false, false)}, aoStore, rdForward, nullptr},
            // Areas open on every side: the group alone selects.
            TAreaCase{"storeCovers", {Pass(1, 1, 0, 0, 100, 100, false, true, true)}, aoStore, rdForward, nullptr},
            TAreaCase{"coversFiltered",
                      {Pass(1, 1, 0, 0, 100, 100, false, true, true), Pass(2, 1, 0, 0, 1040, 1040, false, true, true)},
                      aoStore, rdForward, "G = 2"},
            TAreaCase{"coversBesideArea",
                      {Pass(1, 2, 0, 0, 300, 300, false, false, true), Pass(2, 2, 0, 0, 300, 300, false, false)},
                      aoIndex, rdForward, nullptr})),
    IdaCaseName<TAreaCase>);

// A write of the same store between two batches of a read: the rest of the
// read shows it, as a read started after it would.
enum TAreaWrite { awDelete, awAdd, awMoveOut };

struct TWriteCase
{
    const char* Name;
    TAreaCase Read;
    TAreaWrite What;
};

void PrintTo(const TWriteCase& c, std::ostream* os) { *os << c.Name; }

using IdaAreaReadWrite = IdaAreaReadOf<TWriteCase>;

TEST_P(IdaAreaReadWrite, TheRestOfTheReadShowsAWriteBetweenBatches)
{
    const TWriteCase& c = Case();
    const std::vector<int> before = Expected(c.Read);
    ASSERT_GT(before.size(), 40u);
    // The box written lies well after the first batch in the read's order.
    const int target = before[30];
    auto box = std::find_if(Boxes.begin(), Boxes.end(), [&](const TBox& b) { return b.Id == target; });
    ASSERT_NE(box, Boxes.end());
    IidaTablePtr other = Mgr->TableOpen(QStringLiteral("test"), QStringLiteral("data"), QStringLiteral("Boxes"),
                                        QString(), BoxFields, BoxIndices, TidaTableInfo(), {}, nullptr, nullptr);
    ASSERT_TRUE(other);
    const auto write = [&] {
        Rec r(other);
        if (c.What == awAdd) {
            // Beside the target: the same group and lower edge, written last.
            TBox b = *box;
            b.Id = 5000;
            const QVariantList values{b.Id, b.G, b.Sub, b.X1, b.Y1, b.X2, b.Y2};
            for (int f = 0; f < values.size(); ++f)
                other->SetValue(r.data(), f, values[f]);
            EXPECT_TRUE(other->RecordAdd(r.data())) << other->GetLastErrorText().toStdString();
            Boxes.push_back(b);
            return;
        }
        ASSERT_TRUE(other->SeekF({target}, true)) << other->GetLastErrorText().toStdString();
        if (c.What == awDelete) {
            EXPECT_TRUE(other->RecordDelete()) << other->GetLastErrorText().toStdString();
            Boxes.erase(box);
            return;
        }
        ASSERT_TRUE(other->RecordRead(r.data(), false));
        box->X1 = 2000;
        box->X2 = 2010;
        other->SetValue(r.data(), 3, box->X1);
        other->SetValue(r.data(), 5, box->X2);
        EXPECT_TRUE(other->RecordModify(r.data(), false)) << other->GetLastErrorText().toStdString();
    };
    const std::vector<int> got = Read(c.Read, write);
    const std::vector<int> after = Expected(c.Read);
    EXPECT_NE(after, before);
    EXPECT_EQ(got, after);
    // The next read sees the store as it is now.
    EXPECT_EQ(Read(c.Read), after);
}

// The engine's store alone: the memory double keeps no records for two
// handles of one table written and read by turns.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdaAreaReadWrite,
    testing::Combine(
        testing::Values(TIdaDriver::Engine),
        testing::Values(
            TWriteCase{"deleteAhead",
                       {"", {Pass(1, 1, 0, 0, 600, 700, true, true)}, aoIndex, rdForward, nullptr},
                       awDelete},
            TWriteCase{"addAhead", {"", {Pass(1, 1, 0, 0, 600, 700, true, true)}, aoIndex, rdForward, nullptr}, awAdd},
            TWriteCase{"moveOutAhead",
                       {"", {Pass(1, 1, 0, 0, 600, 700, true, true)}, aoIndex, rdForward, nullptr},
                       awMoveOut},
            TWriteCase{"deleteAheadBackward",
                       {"", {Pass(1, 1, 0, 0, 600, 700, true, true)}, aoIndex, rdBackward, nullptr},
                       awDelete})),
    IdaCaseName<TWriteCase>);

} // namespace

} // namespace idaareareadtest
